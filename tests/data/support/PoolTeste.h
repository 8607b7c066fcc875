#pragma once
// Database tests of the data layer: a WebConfig.ini for the test's schema (password scrambled as the setup page writes
// it), a fresh process pool on it, and browser sessions played by the test threads.
#include "PgTeste.h"
#include "Texto.h"
#include "uEncrypt.h"
#include "uPoolConexao.h"
#include "wDebugPortal.h"

#include <fstream>
#include <mutex>
#include <set>

// The calling thread's browser session is whatever the test set for it; sessions listed as gone are invalid.
class SessoesTeste : public ISessaoPool
{
public:
    static void entrar(const std::string& chave) { atual() = chave; }
    std::string sessaoAtual() override { return atual(); }
    bool sessaoValida(const std::string& chave) override
    {
        std::lock_guard trava(fTrava);
        return !fEncerradas.count(chave);
    }
    void encerrar(const std::string& chave)
    {
        std::lock_guard trava(fTrava);
        fEncerradas.insert(chave);
    }

private:
    static std::string& atual()
    {
        thread_local std::string chave;
        return chave;
    }
    std::mutex fTrava;
    std::set<std::string> fEncerradas;
};

class PoolTeste : public PgTeste
{
protected:
    void SetUp() override
    {
        PgTeste::SetUp();
        if (HasFatalFailure())
            return;
        pasta = std::filesystem::temp_directory_path() / ("qx_" + esquema);
        std::filesystem::create_directories(pasta);
        escreverIni(parametros());
        getDebug().configurar("C", pasta);
        setSessaoPool(&sessoes);
        SessoesTeste::entrar("cookie-secreto-de-teste-0001");
        pool = &TPoolConexao::getInstancia(true);
        pool->setRelogio([this] { return agora; });
    }

    void TearDown() override
    {
        if (pool)
            TPoolConexao::getInstancia(true); // closes the test's connections before the schema goes
        setSessaoPool(nullptr);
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
    SessoesTeste sessoes;
    TPoolConexao* pool = nullptr;
    TDateTime agora = EncodeDateTime(2026, 1, 5, 9, 0, 0);
};
