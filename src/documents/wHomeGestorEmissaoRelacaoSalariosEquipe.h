#pragma once
// The manager's list of his team members' current salaries as PDF: of all his teams or of the chosen one, in the
// chosen order, optionally grouped by team with a page per team. The members come from the manager's own teams on
// the server; the browser names only a position in the team combo.
#include "wModeloHomeGestor.h"

#include <memory>
#include <string>
#include <vector>

class TDataSet;
class TIWCheckboxRH;
class TIWComboboxRH;
class TIWLabelRH;
class TIWLinkRH;
class TStrings;

class TWebHomeGestorEmissaoRelacaoSalariosEquipe : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorEmissaoRelacaoSalariosEquipe(TIWApplication& app);
    ~TWebHomeGestorEmissaoRelacaoSalariosEquipe() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void PutOrdenacao(TIWComboboxRH& tipos);
    void cmbEquipesChange();
    void chkQuebrarEquipeAsyncClick();
    bool Validar();
    void lnkImprimirClick();
    // The order of the list for the order combo's index, with the team first when grouping by team.
    static std::string ordenacao(int indice, bool quebrarEquipe);

    TIWComboboxRH* cmbOrdenacao;
    TIWComboboxRH* cmbEquipes;
    TIWLabelRH* lblEquipe;
    TIWCheckboxRH* chkQuebrarEquipe;
    TIWCheckboxRH* chkSaltarPagina;
    TIWLinkRH* lnkImprimir;
    std::unique_ptr<TDataSource> dsConfigPortal;

protected:
    TGuardaPagina guarda() const override;

private:
    // The choices of the last print of the session. Every event renders the whole page again, so they are read when
    // the page is made (also when "Voltar" makes it again), not at each render, which would undo a click.
    void lerEscolhas();
    // The team of the combo's item, or 0 for "all".
    int32_t equipeEscolhida() const;

    std::unique_ptr<TDataSet> qryConfigPortal;
    // The team ids behind the combo's items, after its empty choice.
    std::vector<int32_t> idsEquipes;
};
