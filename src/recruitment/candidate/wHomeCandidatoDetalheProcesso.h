#pragma once
// A selection process as the candidate reads it: the open-process detail (stages, vacancy, the position's and the
// family's requirements, and whether and why the candidate may enrol), the enrolment page, the candidate's own
// enrolments and the read-only detail of one of them. The process is always one of the rows a page of the area
// rendered for the session's candidate, passed on by the server; nothing of it comes from the browser.
#include "wHomeCandidato.h"

#include <array>
#include <memory>

class TIWEditRH;

class TWebHomeCandidatoDetalheProcesso : public TWebModeloHomeCandidato
{
public:
    explicit TWebHomeCandidatoDetalheProcesso(TIWApplication& app);
    ~TWebHomeCandidatoDetalheProcesso() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void setFormOrigemClass(const std::string& classe) { formOrigem = classe; }
    const std::string& getFormOrigem() const { return formOrigem; }
    void preencherDadosProcesso();
    void lnkVoltarClick();
    void lnkParticiparProcessoClick();

    std::string formOrigem;
    int32_t fIdProcesso = 0;

    TIWLabelRH *lblNome, *lblPeriodo, *lblQtdVagasDetalhe, *lblResponsavel, *lblStatusProcesso, *lblConuntEtapas,
        *lblNomeCargo, *lblEscolaridadeCargo, *lblMesexperienciaCargo, *lblNomeFamiliaCargo, *lblInfoProcesso,
        *txtObservacao, *txtDescricaoCargo, *txtDescricaoResumidaCargo, *txtAtividadesCargo, *txtResponsabilidadeCargo,
        *txtDescricaoFamilia;
    TIWDBGridRH* dbgEtapas;
    std::array<TIWDBGridRH*, 8> dbgSecoes{};
    TIWLinkRH *lnkVoltar, *lnkParticiparProcesso, *lnkDetalheVaga;
    std::unique_ptr<TDialogoVaga> dialogo;

private:
    std::unique_ptr<TDataSource> dsProcesso, dsEtapasProcesso;
    std::unique_ptr<TExADOQuery> processo, etapas;
    std::array<std::unique_ptr<TDataSource>, 8> dsSecoes;
    std::array<std::unique_ptr<TExADOQuery>, 8> secoes;
};

class TWebHomeCandidatoParticiparProcesso : public TWebModeloHomeCandidato
{
public:
    explicit TWebHomeCandidatoParticiparProcesso(TIWApplication& app);

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void lnkParticiparProcessoClick();
    void lnkCancelarClick();

    int32_t fIdProcesso = 0;
    // Where the detail's "Voltar" led: the reopened detail keeps it.
    std::string formOrigem;

    TIWEditRH* txtIndicacao;
    TIWLinkRH *lnkParticiparProcesso, *lnkCancelar;
    TIWLabelRH* lblNomeProcesso;

private:
    void reabrirDetalhe();
};

class TWebHomeCandidatoProcessos : public TWebModeloHomeCandidato
{
public:
    explicit TWebHomeCandidatoProcessos(TIWApplication& app);
    ~TWebHomeCandidatoProcessos() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void consultarProcessos();
    void clickDetalhes(TIWControl* sender);

    TIWLabelRH* lblCountCandProc;
    TIWDBGridRH* dbgCandProcessos;

protected:
    TGuardaPagina guarda() const override;

private:
    std::unique_ptr<TDataSource> dsCandProcessos;
    std::unique_ptr<TExADOQuery> inscricoes;
};

class TWebHomeCandidatoDetalheProcessoCandidato : public TWebModeloHomeCandidato
{
public:
    explicit TWebHomeCandidatoDetalheProcessoCandidato(TIWApplication& app);
    ~TWebHomeCandidatoDetalheProcessoCandidato() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void preencherDadosProcesso();

    int32_t fIdProcesso = 0;

    TIWLabelRH *lblNome, *lblDescProcesso, *lblPeriodo, *lblQtdVagasDetalhe, *lblResponsavel, *lblStatusProcesso,
        *lblConuntEtapas, *txtObservacao;
    TIWDBGridRH* dbgEtapas;
    TIWLinkRH *lnkVoltar, *lnkDetalheVaga;
    std::unique_ptr<TDialogoVaga> dialogo;

protected:
    TGuardaPagina guarda() const override;

private:
    std::unique_ptr<TDataSource> dsProcesso, dsEtapasProcesso;
    std::unique_ptr<TExADOQuery> processo, etapas;
};
