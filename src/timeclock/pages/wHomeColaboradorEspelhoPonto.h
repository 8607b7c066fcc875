#pragma once
// The employee's own time-clock mirror for one released clock competence: the days with their punches, hours and
// hour-bank amounts, the period's totals, the hour-bank summary, an irregularity filter and the mirror's print. The
// person is always the session's employee login; the competences are those released to the portal in which any
// registration of his CPF belonged to a punch group.
#include "DataSet.h"
#include "uPaginaEspelho.h"
#include "wModeloHomeColaborador.h"
#include "wRedirecionamento.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TIWComboboxRH;
class TIWDBGridRH;
class TIWDrawDbListRH;
class TIWLabelRH;
class TIWLinkRH;
struct TIWGridCell;

class TWebHomeColaboradorEspelhoPonto : public TWebModeloHomeColaborador, public IAlvoAtalhoEspelho
{
public:
    explicit TWebHomeColaboradorEspelhoPonto(TIWApplication& app);
    ~TWebHomeColaboradorEspelhoPonto() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    // The competence of that key ("32019" for March 2019) when the list holds it.
    void SetIdPeriodo(int valor) override;
    void DBLookupComboBoxPeriodoChange();
    void cmbIrregularidadeChange();
    void lnkImprimirEspelhoClick();
    void dbgEspelhoPontoRenderCell(TIWGridCell& cell, int aRow, int aCol);
    void dbgEspelhoPontoHTMLHeadCol(int aCol, TIWHTMLTag& tag);

    TIWComboboxRH* DBLookupComboBoxPeriodo;
    TIWComboboxRH* cmbIrregularidade;
    TIWLabelRH* lblDataInicio;
    TIWLabelRH* lblDataFim;
    TIWDBGridRH* dbgEspelhoPonto;
    TIWLabelRH* lblTotalHorasTrab;
    TIWLabelRH* lblTotalExtras;
    TIWLabelRH* lblTotalFaltas;
    TIWDrawDbListRH* dblBancoHoras;
    TIWLinkRH* lnkImprimirEspelho;

    // The key of the competence shown (0: none).
    int chavePeriodo() const;
    TDataSet* espelho() const;

protected:
    std::string pontoAcesso() const override { return "espelho_ponto"; }

private:
    void filtrarEspelho(int chave);
    // Positions the competence list on the key; false when it does not hold it.
    bool localizarPeriodo(int chave);

    TPainelEspelho painel;
    int fIdPeriodo = 0;

    std::unique_ptr<TDataSet> qryPeriodo;
    // The competence keys behind the combo's items, in the list's order.
    std::vector<int> chavesPeriodo;
};
