#pragma once
// The logged-in employee's vacations released to the portal, newest acquisition period first; the period of a
// calculated vacation prints its receipt as a PDF, shown in the employee's PDF viewer, and the issue is logged.
#include "wModeloHomeColaborador.h"

#include <memory>

class TDataSet;
class TIWDBGridRH;
class TIWHTMLTag;
struct TIWGridCell;

class TWebHomeColaboradorEmissaoReciboFerias : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaboradorEmissaoReciboFerias(TIWApplication& app);
    ~TWebHomeColaboradorEmissaoReciboFerias() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void dbgReciboFeriasRenderCell(TIWGridCell& cell, int aRow, int aCol);
    void dbgReciboFeriasHTMLHeadCol(int aCol, TIWHTMLTag& tag);
    void imprimirClick(TIWControl* sender);
    // Prints the vacation when it is one of the employee's own, released and calculated.
    void imprimirRecibo(int idFerias);

    TIWDBGridRH* dbgReciboFerias;
    std::unique_ptr<TDataSource> dsReciboFerias;
    std::unique_ptr<TDataSource> dsConfigPortal;
    std::unique_ptr<TDataSet> vtRecibo;
    std::unique_ptr<TDataSet> vtFerias;
    std::unique_ptr<TDataSet> vtBases;

protected:
    std::string pontoAcesso() const override { return "rel_recibo_ferias"; }

private:
    void carregar();

    std::unique_ptr<TExADOQuery> qryReciboFerias;
    std::unique_ptr<TExADOQuery> qryConfigPortal;
};
