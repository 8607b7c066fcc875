#pragma once
// Database tests of the data layer: a WebConfig.ini for the test's schema (password scrambled as the setup page writes
// it), a fresh process pool on it, and a portal context whose browser sessions the test threads play.
#include "ContextoTeste.h"
#include "PgTeste.h"
#include "Texto.h"
#include "uEncrypt.h"
#include "uPoolConexao.h"
#include "wDebugPortal.h"

#include <fstream>
#include <optional>

class PoolTeste : public PgTeste
{
protected:
    void SetUp() override
    {
        PgTeste::SetUp();
        if (HasFatalFailure())
            return;
        // A schema shared by test programs running at once names the folder of each of them: the process tells them
        // apart, so that one's cleanup does not take the other's log folder away.
        pasta = std::filesystem::temp_directory_path() / ("qx_" + esquema + "_" + std::to_string(getpid()));
        std::filesystem::create_directories(pasta);
        escreverIni(parametros());
        getDebug().configurar("C", pasta);
        instalacao.emplace(contexto);
        ContextoTeste::entrar("cookie-secreto-de-teste-0001");
        pool = &TPoolConexao::getInstancia(true);
        pool->setRelogio([this] { return agora; });
    }

    void TearDown() override
    {
        if (pool)
            TPoolConexao::getInstancia(true); // closes the test's connections before the schema goes
        instalacao.reset();
        PgTeste::TearDown();
        if (!pasta.empty())
            std::filesystem::remove_all(pasta);
    }

    void escreverIni(const TParametrosConexao& p, const std::string& banco = "", const std::string& extra = "")
    {
        arquivoIni = pasta / "WebConfig.ini";
        std::ofstream ini(arquivoIni);
        ini << "[" << p.database << "]\n"
            << "servidor=" << p.servidor << "\nporta=" << p.porta << "\nusuario=" << p.usuario
            << "\nschema=" << p.esquema
            << "\nsenha=" << AnsiParaUtf8(Criptografar(Utf8ParaAnsi(p.senha), getChaveCripto())) << "\n"
            << (banco.empty() ? "" : "banco=" + banco + "\n") << extra << "debug=C\n";
        ini.close();
        setConnectionFile(arquivoIni);
    }

    std::string debugLog() const
    {
        std::ifstream in(pasta / "DEBUG.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    void avancar(int segundos) { agora = agora + segundos / SecsPerDay; }

    std::filesystem::path pasta, arquivoIni;
    ContextoTeste contexto;
    std::optional<TInstalacaoContextoPortal> instalacao;
    TPoolConexao* pool = nullptr;
    TDateTime agora = EncodeDateTime(2026, 1, 5, 9, 0, 0);
};
