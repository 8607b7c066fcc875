#pragma once
// Database tests of the shared services: a catalogue of the tables they read and write (declared as the suite
// declares them), made real in the test's schema by the schema generator, a fresh pool on that schema, a session
// played by the test and the server's clock stopped at a day the test chooses.
#include "PoolTeste.h"
#include "uCompetenciaFolha.h"
#include "uCompetenciaPonto.h"
#include "uSessaoDados.h"

#include <memory>
#include <string>

class SessaoDadosTeste : public ISessaoDados
{
public:
    std::string modulo = "RH";
    bool requisicao = true;
    TUsuarioSessao atual, maxNivel;

    std::string getSiglaModuloAtual() override { return modulo; }
    bool emRequisicao() override { return requisicao; }
    TUsuarioSessao getAtualUser() override { return atual; }
    TUsuarioSessao getMaxLevelUser() override { return maxNivel; }
    ICompetencia* getCompetenciaFolha(bool criar) override
    {
        if (!folha && criar)
            folhaPropria = std::make_unique<TCompetenciaFolha>(false);
        return folha;
    }
    void setCompetenciaFolha(ICompetencia* c) override { folha = c; }
    ICompetencia* getCompetenciaPonto(bool criar) override
    {
        if (!ponto && criar)
            pontoProprio = std::make_unique<TCompetenciaPonto>(false);
        return ponto;
    }
    void setCompetenciaPonto(ICompetencia* c) override { ponto = c; }
    // The session ends: what it created goes (and clears its own registration).
    void encerrarCompetencias()
    {
        folhaPropria.reset();
        pontoProprio.reset();
    }

    ICompetencia* folha = nullptr;
    ICompetencia* ponto = nullptr;
    std::unique_ptr<TCompetenciaFolha> folhaPropria;
    std::unique_ptr<TCompetenciaPonto> pontoProprio;
};

class ServicosDb : public PoolTeste
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs statements on the test's own connection (not the pool's).
    void sql(const std::string& comandos) { c->Execute(comandos); }
    std::string valor(const std::string& consulta);
    int contar(const std::string& consulta) { return std::stoi(valor("select count(*) from (" + consulta + ") x")); }

    std::unique_ptr<TADOConnection> c;
    SessaoDadosTeste sessao;
    TDateTime hoje = EncodeDateTime(2024, 3, 15, 10, 30, 0);
};
