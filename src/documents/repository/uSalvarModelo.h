#pragma once
// Saving a template into the repository, with its bookkeeping: kind, folder, size, time, who created and who last
// changed it, the form class, file name and module it is tied to. A system report is never overwritten: neither its
// template nor its bookkeeping change. The open and save checks of the template dialog and its module pick.
#include "uListaItensRelatorio.h"

#include <optional>
#include <string>

struct TModeloSalvo
{
    std::string nome;
    int idGrupo = kPastaRaiz;
    int tipo = kTipoRelatorio;
    std::string dados;       // the template as stored, byte for byte
    std::string modulo;      // empty: all modules (NULL)
    std::string formulario;  // empty keeps what the row holds
    std::string nomeArquivo; // empty keeps what the row holds
    std::string usuario;     // the login that saves
};

enum class TResultadoSalvar
{
    Inserido,
    Atualizado,
    Vazio,          // an empty template writes nothing
    SistemaRecusado // "Não é possível substituir um relatório de sistema"
};

inline constexpr const char* kMsgSubstituirSistema = "Não é possível substituir um relatório de sistema";

// One transaction under the repository's lock; `id` receives the row's id when written.
TResultadoSalvar salvarModeloRepositorio(TADOConnection& conexao, const TModeloSalvo& modelo, int* id = nullptr);

// The stored template of an item, byte for byte; nullopt when there is no such row or it holds no template.
std::optional<std::string> lerModeloRepositorio(TADOConnection& conexao, int idRelatorio);

// The module after a pick in the dialog's combo: position 0 ("Todos") empties it; another position keeps the current
// code when the picked text is its description, else takes the code of the picked text (which may be empty).
std::string moduloAposEscolha(const std::string& moduloAtual, int posicao, const std::string& textoEscolhido);
// The combo's entries: "Todos" and the description of each module code given, in order.
std::vector<std::string> entradasModulo(const std::vector<std::string>& codigos);
// The entry to select for a module code: 0 ("Todos") when it has no description among the entries.
int posicaoModulo(const std::vector<std::string>& entradas, const std::string& codigo);

// Whether the open or save dialog may close with the name typed: an open needs an entry of the dialog's kind with
// that name ("Item não encontrado: <name>"); a save over a system report is refused and over another item asks to
// replace it.
bool confirmarFechamento(TppDsgExpWrapper& repositorio, const TppItemList& lista, bool salvar, const std::string& nome,
                         int tipo);
TDialogoRepositorio dialogoItemNaoEncontrado(const std::string& nome);
TDialogoRepositorio dialogoSubstituirExistente(const std::string& nome);
