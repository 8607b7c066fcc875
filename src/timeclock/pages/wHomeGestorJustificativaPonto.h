#pragma once
// The manager's justification of one mirror day of a team member: the day's punches and hours, the justifications
// already launched on it, and the launch, edit or deletion of one through TLancamentoJustificativa, which validates,
// writes, audits and recalculates the member's mirror. The team mirror and the irregularities page open it from a day
// link; the member, the day and the justification a click acts on are always the ones this page rendered.
#include "DataSet.h"
#include "DateTime.h"
#include "uAberturaJustificativa.h"
#include "wModeloHomeGestor.h"

#include <memory>
#include <string>
#include <vector>

class TExADOQuery;
class TIWComboboxRH;
class TIWDBComboboxGroupRH;
class TIWDBGridRH;
class TIWEditRH;
class TIWLabelRH;
class TIWLinkRH;
class TLancamentoJustificativa;
struct TIWGridCell;

class TWebHomeGestorJustificativaPonto : public TWebModeloHomeGestor, public IJustificativaPonto
{
public:
    explicit TWebHomeGestorJustificativaPonto(TIWApplication& app);
    ~TWebHomeGestorJustificativaPonto() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void setParametros(int idPeriodo, int idPessoa, const std::string& codIrregularidade, TDateTime dtIni,
                       TDateTime dtFim, TDateTime dataPonto, bool permitirGestorJustificar) override;

    void cmbPessoasChange();
    void cmbDataPontoChange();
    void cmbJustificativasChange();
    void txtQtdHorasReaisAsyncKeyPress();
    void lnkLancarClick();
    void lnkCancelarClick();
    void lnkVoltarClick();
    void editarJustificativaClick(TIWControl* sender);
    void apagarJustificativaClick(TIWControl* sender);
    void dbgEspelhoRenderCell(TIWGridCell& cell, int aRow, int aCol);
    void dbgEspelhoHTMLHeadCol(int aCol, TIWHTMLTag& tag);
    void dbgJustificativasCadastradasRenderCell(TIWGridCell& cell, int aRow, int aCol);
    void dbgJustificativasCadastradasHTMLHeadCol(int aCol, TIWHTMLTag& tag);

    // Clock hours as the hour fields show them: whole hours (days counted in, at most 99) and minutes, "HH:MM".
    static std::string getFormatoHora(TDateTime valor);
    // The "HH:MM" of an hour field as a duration: hours in characters 1-2, minutes in 4-5, each 0 when not a number.
    static TDateTime getCargaHorariaTotal(const std::string& texto);

    TIWDBComboboxGroupRH* cmbPessoas;
    TIWComboboxRH* cmbDataPonto;
    TIWDBGridRH* dbgEspelho;
    TIWDBGridRH* dbgEspelhoSelect;
    TIWDBGridRH* dbgJustificativasCadastradas;
    TIWComboboxRH* cmbJustificativas;
    TIWLabelRH* lblAcaoJustificativa;
    TIWEditRH* txtQtdHorasReais;
    TIWEditRH* txtQtdHorasCoeficiente;
    TIWEditRH* txtObservacao;
    TIWLinkRH* lnkLancar;
    TIWLinkRH* lnkCancelar;
    TIWLinkRH* lnkVoltar;

protected:
    TGuardaPagina guarda() const override;
    int32_t membroGuardado() const override;

private:
    void putPessoas();
    void consultaEspelhoSelect(int idPessoaDia);
    void putDataPonto();
    void alterarDadosProcesso();
    void limparCamposJustificativas();
    void HabilitaCampoHoraCoeficiente(bool habilita);
    void formatarHorasJustificativas();
    void log(const std::string& mensagem) const;
    // Whether this manager may act on the person here: a member of his teams, or himself where the portal allows.
    bool pessoaPermitida(int32_t id) const;
    // The chosen type's id in the offered types (0: none).
    int tipoEscolhido() const;
    // Gives the type to the launch (0: none) and shows its action.
    void carregarTipo(int tipo);
    // The action's start: the session's clock competence follows the page "Voltar" leads to.
    void ajustarCompetencia();
    // Runs a launch or deletion on the session's isolated connection, given back in every case.
    template <typename F> void comConexaoIsolada(F&& acao);

    int idpessoa = 0;
    int idPeriodo = 0;
    TDateTime dtIni, dtFim;
    std::string codIrregularidade;
    TDateTime dataPonto;
    std::unique_ptr<TLancamentoJustificativa> lancJust;
    bool permitirGestorJustificar = false;
    // The justification being edited (0: a new one).
    int idEdicao = 0;
    // The type the launch holds.
    int tipoCarregado = 0;
    bool mostrarCoeficiente = false;

    std::unique_ptr<TExADOQuery> qryEspelhoSelect;
    std::unique_ptr<TDataSource> dsEspelhoSelect;
    std::unique_ptr<TDataSource> dsJustificativas;
    std::vector<TDateTime> datasPonto;
    std::vector<int> idsTiposJustificativa;
};
