#pragma once
// The time-clock pages on the running portal: the portal's server with the time-clock pages and the PDF viewers
// registered, test logins,
// and rows written with fillers for the mandatory columns the test does not care about.
#include "LinhaTeste.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoTeste.h"
#include "wPaginasDocumentos.h"
#include "wPaginasPonto.h"

#include <map>
#include <string>

class PaginaPontoDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarPaginasPonto();
        // The PDF viewers the prints open.
        registrarPaginasDocumentos();
        registrarRotasTeste();
    }
    void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*conexao, esquema, tabela, valores);
    }
    // A browser with the login of loginTeste() at that level ("colaborador", "gestor").
    NavegadorSessao entrar(const std::string& tipo = "colaborador")
    {
        NavegadorSessao b;
        EXPECT_EQ(b.entrar(tipo), "logado");
        return b;
    }
    // The page the event answers with (or, after a redirect, the page shown next).
    static std::string depoisDe(NavegadorSessao& b, const TIWResponse& resposta)
    {
        return resposta.body.empty() ? b.get() : resposta.body;
    }
    std::string um(const std::string& sql) { return conexao->executar(sql).valor(0, 0); }
};
