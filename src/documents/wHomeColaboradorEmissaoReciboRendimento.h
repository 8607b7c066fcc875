#pragma once
// The employee's annual income statements: one row per released calendar year (from the year of admission on) and
// registration of the employee's CPF that had payroll income in it, and the statement of a row printed as PDF. The
// list is built from the session's own person and CPF; a click names a row of that list, never a person or a year.
#include "wModeloHomeColaborador.h"

#include <memory>
#include <string>

class TDataSet;
class TIWDBGridRH;
class TIWLabelRH;
struct TIWGridCell;

class TWebHomeColaboradorEmissaoRendimentos : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaboradorEmissaoRendimentos(TIWApplication& app);
    ~TWebHomeColaboradorEmissaoRendimentos() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void abreConsultaPortal();
    void consultarRendimentos();
    void criarTabelaTemp();
    // The configured responsible person's name, cut to 100 characters, or the default when none is configured.
    std::string getNomeResponsavel(const std::string& respDefault) const;
    void imprimirClick(TIWControl* sender);
    // Prints the statement of the list row with that id; an id the list does not hold does nothing.
    void imprimirRecibo(const std::string& idRendimento);

    TDataSet& rendimentos() const { return *tmpRendimentos; }

    TIWDBGridRH* dbgAnos;
    std::unique_ptr<TDataSource> dsRendimentos;
    std::unique_ptr<TDataSource> dsConfigPortal;

protected:
    std::string pontoAcesso() const override { return "rel_rendimentos"; }

private:
    void dbgAnosRenderCell(TIWGridCell& cell, int aRow, int aCol);
    bool modeloConfigurado() const;
    bool centralizada() const;

    std::unique_ptr<TDataSet> tmpRendimentos;
    std::unique_ptr<TDataSet> qryConfigPortal;
};
