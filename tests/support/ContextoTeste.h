#pragma once
// A portal context played by the test: the calling thread's browser session key (set per thread), sessions the test
// ended, the session's module, users and competences, a stopped clock, and the notices raised, kept for the test to
// read. Install it with TInstalacaoContextoPortal for the test's lifetime; the guard removes it again, so no test
// leaves it behind for the next.
#include "uContextoPortal.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ContextoTeste : public IContextoPortal
{
public:
    // The calling thread's browser session; empty: the thread serves no request.
    static void entrar(const std::string& chave) { chaveAtual() = chave; }
    void encerrar(const std::string& chave)
    {
        std::lock_guard trava(fTrava);
        fEncerradas.insert(chave);
    }

    // False plays a thread outside any request: no user, module "RH", no competence.
    bool requisicao = true;
    std::string modulo = "RH";
    TUsuarioSessao atual, maxNivel;
    // The session's competences, and how one is made when asked to create it (none: never created).
    ICompetencia* folha = nullptr;
    ICompetencia* ponto = nullptr;
    std::function<std::unique_ptr<ICompetencia>()> criarFolha, criarPonto;
    // "Now"; none asks the database server.
    std::function<TDateTime()> relogio;

    // The session ends: what it created goes (and clears its own registration).
    void encerrarCompetencias()
    {
        encerrar(folha, folhaPropria);
        encerrar(ponto, pontoPropria);
    }

    std::vector<TAviso> retirarAvisos()
    {
        std::lock_guard trava(fTrava);
        return std::exchange(fAvisos, {});
    }

    bool emRequisicao() override { return requisicao; }
    std::string getChaveSessao() override { return chaveAtual(); }
    bool sessaoValida(const std::string& chave) override
    {
        std::lock_guard trava(fTrava);
        return !fEncerradas.count(chave);
    }
    TUsuarioSessao getAtualUser() override { return requisicao ? atual : TUsuarioSessao{}; }
    TUsuarioSessao getMaxLevelUser() override { return requisicao ? maxNivel : TUsuarioSessao{}; }
    std::string getSiglaModuloAtual() override { return requisicao ? modulo : "RH"; }
    ICompetencia* getCompetenciaFolha(bool criar) override
    {
        return competencia(folha, folhaPropria, criarFolha, criar);
    }
    void setCompetenciaFolha(ICompetencia* c) override
    {
        if (requisicao)
            folha = c;
    }
    ICompetencia* getCompetenciaPonto(bool criar) override
    {
        return competencia(ponto, pontoPropria, criarPonto, criar);
    }
    void setCompetenciaPonto(ICompetencia* c) override
    {
        if (requisicao)
            ponto = c;
    }
    void avisar(const TAviso& aviso) override
    {
        std::lock_guard trava(fTrava);
        fAvisos.push_back(aviso);
    }
    TDateTime getDataHoraServidor() override { return relogio ? relogio() : IContextoPortal::getDataHoraServidor(); }
    TDateTime getDataServidorMostrada() override
    {
        return relogio ? DateOf(relogio()) : IContextoPortal::getDataServidorMostrada();
    }

private:
    static void encerrar(ICompetencia*& daSessao, std::unique_ptr<ICompetencia>& propria)
    {
        if (daSessao == propria.get())
            daSessao = nullptr;
        propria.reset();
    }
    static std::string& chaveAtual()
    {
        thread_local std::string chave;
        return chave;
    }
    ICompetencia* competencia(ICompetencia*& daSessao, std::unique_ptr<ICompetencia>& propria,
                              const std::function<std::unique_ptr<ICompetencia>()>& criar, bool criarSeNula)
    {
        if (!requisicao)
            return nullptr;
        if (!daSessao && criarSeNula && criar)
        {
            propria = criar();
            daSessao = propria.get();
        }
        return daSessao;
    }

    std::mutex fTrava;
    std::set<std::string> fEncerradas;
    std::vector<TAviso> fAvisos;
    std::unique_ptr<ICompetencia> folhaPropria, pontoPropria;
};
