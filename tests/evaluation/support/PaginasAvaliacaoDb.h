#pragma once
// The running portal with the evaluation area's pages registered, and the test logins of sessao_gestor allowed one
// access point, as employee and as manager.
#include "support/ServidorPortalDb.h"
#include "support/SessaoGestor.h"
#include "support/SessaoTeste.h"
#include "wPaginasAvaliacao.h"

#include <initializer_list>
#include <string>
#include <utility>

class PaginasAvaliacaoDb : public ServidorPortalDb
{
protected:
    explicit PaginasAvaliacaoDb(std::string ponto) : fPonto(std::move(ponto)) {}

    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarPaginasAvaliacao();
        sessao_gestor::registrar();
        sessao_gestor::pontosGestor() = {fPonto};
        sessao_gestor::pontosColaborador() = {fPonto};
    }

private:
    std::string fPonto;
};

// The performance evaluation's pages as the browser gets them, through the test routes, on a schema that holds what
// the test's `dados()` writes. The pieces below write the rows every such test has: people, evaluation 1 and its pairs
// of evaluator and evaluated.
class AvaliacaoDesempenhoPaginaDb : public PaginasAvaliacaoDb
{
protected:
    // A pair of evaluation 1's matrix, of weight 1; `gestorAvaliador` marks an evaluator who is the evaluated's manager.
    struct Par
    {
        int id;
        int avaliador;
        int avaliado;
        int statusResposta;
        bool gestorAvaliador;
    };

    AvaliacaoDesempenhoPaginaDb() : PaginasAvaliacaoDb("aval_desempenho") {}

    // The SQL statements of the test's rows.
    virtual std::string dados() const = 0;

    void SetUp() override
    {
        PaginasAvaliacaoDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarRotasTeste();
        conexao->Execute(dados());
    }

    // Active employees, each with its id as its code.
    static std::string pessoas(std::initializer_list<std::pair<int, std::string>> lista)
    {
        std::string sql = "insert into pessoas (id, codigo, nome, tipoPessoa, inativo) values ";
        const char* separador = "";
        for (const auto& [id, nome] : lista)
        {
            sql += separador;
            sql += "(" + std::to_string(id) + ", '" + std::to_string(id) + "', '" + nome + "', 'F', '0')";
            separador = ", ";
        }
        return sql + ";";
    }

    // Evaluation 1, "Ciclo anual", open until 2099, its results by weight and the averages' grades shown to the
    // manager; `colunas` gives further columns with their values as SQL.
    static std::string avaliacao(std::initializer_list<std::pair<std::string, std::string>> colunas = {})
    {
        std::string nomes = "id, nome, tipoAvaliacao, status, dataLimite, dataCarregamento, tipoCalculoIndividual, "
                            "tipoCalculoMedia, gestorExibirNotasMedia";
        std::string valores = "1, 'Ciclo anual', '3', 'I', '2099-12-31', '2024-03-01', 'P', 'P', '1'";
        for (const auto& [nome, valor] : colunas)
        {
            nomes += ", " + nome;
            valores += ", " + valor;
        }
        return "insert into avaliacoes_desempenho (" + nomes + ") values (" + valores + ");";
    }

    static std::string pares(std::initializer_list<Par> lista)
    {
        std::string sql = "insert into avaliacao_matriz_pessoas (id, idAvaliacao, idPessoaAvaliador, idPessoaAvaliado, "
                          "pesoAvaliador, statusResposta, gestorAvaliador, gestorAvaliado, registroUsuario) values ";
        const char* separador = "";
        for (const Par& p : lista)
        {
            sql += separador;
            sql += "(" + std::to_string(p.id) + ", 1, " + std::to_string(p.avaliador) + ", " +
                   std::to_string(p.avaliado) + ", 1, " + std::to_string(p.statusResposta) + ", '" +
                   (p.gestorAvaliador ? "1" : "0") + "', '0', '0')";
            separador = ", ";
        }
        return sql + ";";
    }
};
