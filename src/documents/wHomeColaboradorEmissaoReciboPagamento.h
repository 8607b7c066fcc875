#pragma once
// The employee's payslips: those of open processes and every released one, of each registration that shares the
// logged-in CPF, printed as a PDF into the viewer page. A print takes the process and the person from the row of
// the page's own list and checks them again against the login when it prints; the shortcut
// "/colab/recibo/<month>/<year>/<process>" prints the payslip it names the same way.
#include "uImpressaoReciboPagamento.h"
#include "wModeloHomeColaborador.h"
#include "wRedirecionamento.h"

#include <memory>
#include <string>

class TIWDBGridRH;
class TIWLabelRH;
struct TIWGridCell;

class TWebHomeColaboradorEmissaoReciboPagamento : public TWebModeloHomeColaborador, public IAlvoAtalhoRecibo
{
public:
    explicit TWebHomeColaboradorEmissaoReciboPagamento(TIWApplication& app);
    ~TWebHomeColaboradorEmissaoReciboPagamento() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void consultarNovosRecibos();
    void consultarRecibosAnteriores();
    void ImprimirClick(TIWControl* sender);
    bool configurarRelatorioPadrao();
    void ImprimirRecibo(int idProcesso, TDataSet& dataSet, bool historico);

    void setParametrosAtalho(const std::string& mes_, const std::string& ano_, const std::string& processo_) override;
    bool imprimirReciboAtalho() override;

    // "Março/2024 - Folha mensal" for the row the list stands on.
    std::string getCompetenciaProcesso(TDataSet& ds) const;

    TIWDBGridRH* dbgRecibosAtuais;
    TIWDBGridRH* dbgRecibosAnteriores;
    std::unique_ptr<TDataSource> dsRecibosAtuais;
    std::unique_ptr<TDataSource> dsRecibosAnteriores;

    std::string tipoPessoa;
    bool dadosHistoricos = false;
    std::string mes, ano, processo;

protected:
    std::string pontoAcesso() const override { return "rel_recibo_pagamento"; }

private:
    void renderCell(TDataSet* ds, TIWGridCell& cell, int aRow, int aCol);
    // Whether the login may print this person's payslip of this process now.
    bool podeImprimir(int idProcesso, int idPessoa) const;
    std::string cpfColaborador() const;

    std::unique_ptr<TExADOQuery> qryRecibosAtuais;
    std::unique_ptr<TExADOQuery> qryRecibosAnteriores;
    TImpressaoReciboPagamento fImpressao;
};
