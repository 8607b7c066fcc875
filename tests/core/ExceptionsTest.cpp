/*
 * Checks which exception messages may be shown to the user. Each case throws from a lambda,
 * paraOUsuario catches it and asks EBaseException::mensagemDoSistema, and the answer is compared
 * with the one in the table. The cases cover the system's own text, text marked external, library
 * errors, and wrappers built over each of these.
 */
#include "uExceptions.h"

#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <string>

namespace
{

bool paraOUsuario(const std::function<void()>& lancar)
{
    try
    {
        lancar();
    }
    catch (const std::exception& e)
    {
        // The catch by reference keeps the real type of the exception; a copy as std::exception
        // would lose the origin it carries.
        return EBaseException::mensagemDoSistema(e);
    }
    // The failure is recorded explicitly because false alone would pass for the cases that expect
    // false.
    ADD_FAILURE() << "nada foi lançado";
    return false;
}

} // namespace

// Whether a message may reach the user is settled by who wrote it; a wrapper inherits the verdict of the text it
// repeats.
TEST(Excecoes, OnlyTheSystemsOwnTextIsForTheUser)
{
    const std::runtime_error biblioteca("could not translate host name \"db\"");
    const EBaseException externa("ERROR: syntax error at or near \"from\"", TOrigemMensagem::omExterna);
    const EBaseException sistema("Senha inválida.");
    struct Caso
    {
        const char* nome;
        std::function<void()> lancar;
        bool paraOUsuario;
    };
    // Having a library error as cause is not enough to hide a message: the connection error stays
    // visible because its text does not repeat the cause, while "Detalhes: " followed by the
    // library's text is hidden.
    const Caso casos[] = {
        {"mensagem do sistema", [] { throw EBaseException("Senha inválida."); }, true},
        {"subclasse do sistema", [] { throw EArgumentoInvalido("A lista de valores deve ser informada"); }, true},
        {"texto de fora", [&] { throw externa; }, false},
        {"erro de biblioteca", [&] { throw biblioteca; }, false},
        {"falta de memória", [] { throw std::bad_alloc(); }, false},
        {"texto próprio sobre um erro de biblioteca",
         [&] { throw EConnectionException("Falha tentando conectar-se ao banco de dados.", biblioteca); }, true},
        {"texto que repete o de uma biblioteca",
         [&] { throw EBaseException(std::string("Detalhes: ") + biblioteca.what(), biblioteca); }, false},
        {"texto que repete um texto de fora",
         [&] { throw EKV9Exception(std::string("Falha ao criar a view: ") + externa.what(), externa); }, false},
        {"texto que repete uma mensagem do sistema",
         [&] { throw EBaseException(std::string("Detalhes: ") + sistema.what(), sistema); }, true},
        {"envoltório de um envoltório que repete texto de fora",
         [&] {
             // The verdict must pass through two levels. meio is destroyed before the handler
             // runs, so the outer exception cannot rely on a reference to it.
             const EBaseException meio(std::string("Detalhes: ") + externa.what(), externa);
             throw EBaseException(std::string("Falha: ") + meio.what(), meio);
         },
         false},
        {"erro interno sem texto", [] { throw EBaseException("Sem conexão.", std::runtime_error("")); }, true},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(paraOUsuario(caso.lancar), caso.paraOUsuario) << caso.nome;
}
