#pragma once
// The running portal server on a real schema: the pages registered as the program's start-up registers them (the
// portal is a static library and the tests name nothing of the pages) and the portal's own server controller.
#include "../../data/support/PoolTeste.h"
#include "ADOConnection.h"
#include "IWServer.h"
#include "wPaginasPortal.h"
#include "wServerController.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

class ServidorPortalDb : public PoolTeste
{
protected:
    bool comCatalogo() override { return true; }

    void SetUp() override
    {
        PoolTeste::SetUp();
        if (HasFatalFailure())
            return;
        conexao = conectar();
        conexao->Execute("insert into portal_configuracao (id, diretorioCache) values (1, '" +
                         (pasta / "cache").string() + "')");
        // The portal installs its own context at start-up.
        instalacao.reset();
        registrarPaginasPortal();
        registrarServidorPortal();
        TIWServerOptions opcoes;
        opcoes.filesDir = QX_FILES_DIR;
        // Every browser of a test comes from one address, and a test that opens each page with each kind of session
        // opens hundreds, many of one login: the address and the login get the limit of the whole server, and so do
        // the sessions nobody logged in to and the address's new sessions at once.
        opcoes.maxSessionsPerLogin = opcoes.maxSessions;
        opcoes.newSessionsBurstPerAddress = opcoes.maxSessions;
        opcoes.maxAnonymousSessions = opcoes.maxSessions;
        opcoes.maxAnonymousSessionsPerAddress = opcoes.maxSessions;
        ASSERT_TRUE(GetExtensionVersion(opcoes));
    }

    void TearDown() override
    {
        TerminateExtension();
        TIWServerControllerBase::SetServerControllerClass({});
        TIWServer::SetMainForm(paginaInicialAnterior);
        setComandosSessao({});
        conexao.reset();
        PoolTeste::TearDown();
    }

    std::unique_ptr<TADOConnection> conexao;
    std::string paginaInicialAnterior = TIWServer::MainForm();
};
