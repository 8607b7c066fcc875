#pragma once
// The résumé's desired positions: the salary expectation and the area of interest on the candidate's row, and the
// positions he wants (cand_cargosPretendidos), each picked in a search window of positions with a description of his
// own, or a whole family of positions picked in a search window of families. The positions are edited in memory and
// written when the step saves.
#include "Currency.h"
#include "uJanelaPesquisa.h"
#include "wPassoListaCandidato.h"

#include <map>
#include <optional>

class TIWLabelRH;
class TIWMemoRH;

class TwebCadastroCandidatoPretensoesCargos : public TPassoListaCandidato
{
public:
    explicit TwebCadastroCandidatoPretensoesCargos(TIWApplication& app);

    void IWAppFormRender() override;
    bool validar() override;
    void getup() override;
    void load() override;
    void setup() override;

    void lnkSelecionarCargoClick();
    void lnkPesquisarCargosAsyncClick();
    void adicionarCargo();
    void lnkSelecionarFamiliaCargoClick();
    void lnkPesquisarFamiliaCargosAsyncClick();
    void cargaFamilia();
    void lnkAdicionarClick();
    void lnkExcluirCargo(TIWControl* sender);

    TIWEditRH* txtPretencaoSalarial;
    TIWLabelRH* lblValor;
    TIWLabelRH* lblErroSalario;
    TIWComboboxRH* cmbAreaInteresse;
    TIWLabelRH* lblArea;
    TIWEditRH* txtNomeCargo;
    TIWEditRH* txtNomeFamiliaCargo;
    TIWLinkRH* lnkSelecionarCargo;
    TIWLinkRH* lnkSelecionarFamiliaCargo;
    TIWMemoRH* txtDescricao;
    TJanelaPesquisa regionCargos;
    TJanelaPesquisa regionFamiliaCargos;

    bool MontarQuery = false;
    std::string codCargo;
    std::string codCargoFamilia;

protected:
    std::string pontoAcessoPasso() const override { return "cadastro_pretencao_cargo"; }
    std::vector<std::string> colunasGravadas() const override { return {"codCargo", "descCargo"}; }
    void lerNomesGrade() override;

private:
    void dbgCargosPretendidosRenderCell(TIWGridCell& cell, int aRow, int aCol);
    bool temCargo(const std::string& codigo);
    void acrescentar(const std::string& codigo, const std::string& descricao);
    std::map<std::string, std::string> fNomesCargo, fNomesFamilia;
    bool fTemAreas = false;
    bool fSalarioInvalido = false;
};

// A salary as typed: dots (thousands) dropped and a decimal comma; none for an empty text; false when it does not
// read as an amount.
bool lerPretensaoSalarial(const std::string& texto, std::optional<Currency>& valor);
