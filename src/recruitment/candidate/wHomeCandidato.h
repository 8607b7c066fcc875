#pragma once
// The candidate's home (profile header and the open processes with a magnifier for the vacancy) and the list of open
// processes; the vacancy dialog they share with the process details. A process name opens the process detail.
#include "wModeloHomeCandidato.h"

#include <memory>

class TDataSet;
class TIWBootstrapModalRH;
class TIWDBGridRH;
class TIWDBImageRH;
class TIWImage;
class TIWLabelRH;
struct TIWGridCell;

// The vacancy dialog of a page: its region, labels and extra-field grid, filled from a vacancy row.
class TDialogoVaga
{
public:
    explicit TDialogoVaga(TWebModelo& pagina);
    ~TDialogoVaga();

    // Loads the vacancy of the requisition (and its extra fields when `colunaExtras` is on in the configuration).
    void carregar(int32_t idRequisicao, const std::string& colunaExtras);
    bool carregado() const { return vaga != nullptr; }
    // Fills the labels from the vacancy; adds the page's start-up calls of the blocks it opens.
    void preencher(bool naHome, bool descricaoDupla);
    TExADOQuery* dadosVaga() const { return vaga.get(); }

    TIWBootstrapModalRH* regionVagas;
    TIWLabelRH *lblData, *lblQtdVagas, *lblTipoColaborador, *lblHorarioTrabalho, *lblValorRemunaracao,
        *lblDataPrevAdmissao, *lblRemuneracao, *lblEscolaridadeMinima, *lblCargo, *lblFuncao, *lblHierarquia,
        *lblDepartamento, *lblCaptionFamiliaCargo, *lblDescricaoRequisicao;
    TIWDBGridRH* dbgCamposAdicionais;

private:
    TWebModelo& fPagina;
    std::unique_ptr<TDataSource> dsVaga, dsCamposAdicionais;
    std::unique_ptr<TExADOQuery> vaga;
    std::unique_ptr<TDataSet> extras;
};

class TWebHomeCandidato : public TWebModeloHomeCandidato
{
public:
    explicit TWebHomeCandidato(TIWApplication& app);
    ~TWebHomeCandidato() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void DetalhesClick(TIWControl* sender);
    void clickDetalhes(TIWControl* sender);

    TIWDBImageRH* imgCandFoto;
    TIWImage* lnkImgCoverCand;
    TIWLabelRH *lblPrimeiroNome, *lblSegundoNome, *lblCPF, *lblEscolaridade, *lblAreaInteresse, *lblCargos,
        *lblConuntProcesso, *lblCPFMobile, *lblEscolaridadeMobile, *lblAreaInteresseMobile, *lblCargosMobile,
        *lblConuntProcessoMobile;
    TIWDBGridRH* dbgProcessos;
    std::unique_ptr<TDialogoVaga> dialogo;

private:
    void dbgProcessosRenderCell(TIWGridCell& cell, int aRow, int aCol);
    std::unique_ptr<TDataSource> dsProcessos;
    std::unique_ptr<TExADOQuery> processos;
};

class TWebHomeCandidatoListaProcesso : public TWebModeloHomeCandidato
{
public:
    explicit TWebHomeCandidatoListaProcesso(TIWApplication& app);
    ~TWebHomeCandidatoListaProcesso() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void consultarProcessos();
    void clickDetalhes(TIWControl* sender);

    TIWDBGridRH* dbgProcessos;
    TIWLabelRH* lblConuntProcesso;

protected:
    TGuardaPagina guarda() const override;

private:
    void dbgProcessosRenderCell(TIWGridCell& cell, int aRow, int aCol);
    std::unique_ptr<TDataSource> dsProcessos;
    std::unique_ptr<TExADOQuery> processos;
};

// Opens the process detail for a process of the rows a page rendered, with the page "Voltar" returns to.
void abrirDetalheProcesso(int32_t idProcesso, const std::string& classeOrigem);
// A process's status description ("ProcStatus" of the lists).
void mostrarStatusProcesso(TExADOQuery& processos, const char* campo = "ProcStatus", const char* origem = "status");
