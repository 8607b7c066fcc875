#pragma once
// The employee's benefits: those he holds, those of the company he may ask for (the fixed filters and each benefit's
// concession formula), and the month whose benefit movements he wants to see.
#include "wModeloHomeColaborador.h"

class TIWComboboxRH;
class TIWDBGridRH;
class TIWLinkRH;
class TStrings;
struct TIWGridCell;

class TwebHomeColaboradorListaBeneficios : public TWebModeloHomeColaborador
{
public:
    explicit TwebHomeColaboradorListaBeneficios(TIWApplication& app);
    ~TwebHomeColaboradorListaBeneficios() override;
    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void lnkVerMovimentacaoClick();
    void LoadComboBox();

    TIWDBGridRH *dbgBenColaborador, *dbgBenEmpresa;
    TIWComboboxRH* cmbCompetenciaColab;
    TIWLinkRH* lnkVerMovimentacao;

protected:
    std::string pontoAcesso() const override { return "beneficios"; }

private:
    void dbgBenColaboradorRenderCell(TIWGridCell& cell, int aRow, int aCol);
    void dbgBenEmpresaRenderCell(TIWGridCell& cell, int aRow, int aCol);
    void textTipoBeneficio(TField& sender, std::string& text);
    static void textSimNao(TField& sender, std::string& text, const std::string& coluna);
    // The competence the selector stands on (0: none).
    int32_t competenciaEscolhida() const;

    std::unique_ptr<TDataSource> dsBenColaborador, dsBenEmpresa;
    std::unique_ptr<TExADOQuery> qryBenColaborador, tmpBenEmpresa;
    std::unique_ptr<TStrings> tiposBeneficio;
    std::unique_ptr<TExADOQuery> dados;
};
