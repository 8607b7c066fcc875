#pragma once
// The payroll's current competence: the earliest month with an open payroll process (of one payment group, when
// given). Each session keeps one, created on first use.
#include "uCompetencia.h"

class TCompetenciaFolha : public TCompetencia
{
public:
    // `enviaMessage` has the same effect as none. Stands as the session's payroll competence while the session has
    // none, and loads the current competence.
    explicit TCompetenciaFolha(bool atualizaCompetencia, bool enviaMessage = false);
    // The same, loading the given competence at once (0: the current one) instead of the current one first.
    struct TCarregar
    {
        int32_t idCompetencia;
    };
    explicit TCompetenciaFolha(TCarregar carregar, bool atualizaCompetencia = false);
    // The same for a given competence (not 0), with whether it has history rows for `processos` and an open payroll
    // process, in one statement on `conexao`; it then answers isCompetenciaAtual from what it read. For writing one
    // statement that may read its history.
    struct TCarregarComHistorico
    {
        int32_t idCompetencia;
        const std::vector<std::string>* processos;
        TADOConnection& conexao;
    };
    explicit TCompetenciaFolha(TCarregarComHistorico carregar);
    ~TCompetenciaFolha() override;

    // 0 loads the current competence.
    void setCompetencia(int32_t idCompetencia);
    // The group decides only while the competence is undefined: the present id is loaded again.
    void setGrupoPagamento(int32_t idGrupo);
    int32_t getGrupoPagamento() const { return fGrupoPagamento; }
    bool isCompetenciaAtual(TADOConnection* conexao) override;

private:
    // Stands as the session's payroll competence while the session has none.
    void ocuparSessao();
    bool fAtualizaCompetencia;
    int32_t fGrupoPagamento = 0;
};

// The calling session's payroll competence, created on first use; none outside a request.
TCompetenciaFolha* getCompetenciaFolha();
