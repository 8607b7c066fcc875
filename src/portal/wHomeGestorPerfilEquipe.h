#pragma once
// The manager's team members in a grid, of all his teams or of the chosen one, with their situation in the current
// month; a name opens the member's profile.
#include "wModeloHomeGestor.h"

#include <memory>

class TFuncionariosSituacoes;
class TIWComboboxRH;
class TIWDBGridRH;
class TIWLabelRH;
class TStrings;
struct TIWGridCell;

class TWebHomeGestorPerfilEquipe : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorPerfilEquipe(TIWApplication& app);
    ~TWebHomeGestorPerfilEquipe() override;

    void IWAppFormCreate() override;
    void CarregarColaboradores() override;
    void cmbEquipesChange();
    void textTipoColab(TField& sender, std::string& text, bool displayText);
    void textSituacaoColab(TField& sender, std::string& text, bool displayText);
    void dbgEquipeRenderCell(TIWGridCell& cell, int aRow, int aCol);
    void dbgEquipeHTMLHeadCol(int aCol, TIWHTMLTag& tag);
    void lnkGridEditar(TIWControl* sender);

    std::unique_ptr<TDataSource> dsEquipe;
    TIWLabelRH* lblCountEquipe;
    TIWDBGridRH* dbgEquipe;
    TIWComboboxRH* cmbEquipes;

protected:
    TGuardaPagina guarda() const override;

private:
    TIWDBImageRH& foto();

    std::unique_ptr<TFuncionariosSituacoes> funcionariosSituacoes;
    std::unique_ptr<TStrings> tiposPessoa;
    std::unique_ptr<TDataSet> qryEquipe;
    // The team ids behind the combo's items, after its empty choice.
    std::vector<int32_t> idsEquipes;
};
