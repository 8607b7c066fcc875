#pragma once
// The manager's page for one goal: he creates it (indicator, period, scope and its target, goal value, description),
// measures it (measured value and date) and closes it, each move guarded by the status rules, sees the achievement
// band while he types, and deletes it when the configuration lets managers delete goals. A goal linked to an
// evaluation keeps what the evaluation relies on; one answered in an evaluation is read-only. The goal's key and the
// codes of the target picked stay on the server.
#include "FuncoesMetas.h"
#include "wModeloHomeGestor.h"

#include <memory>
#include <string>
#include <vector>

class TExADOQuery;
class TFaixasIndicadores;
class TIWBootstrapModalRH;
class TIWComboboxRH;
class TIWEditRH;
class TIWLabelRH;
class TIWLinkRH;
class TIWListboxRH;
class TIWMemoRH;
class TLog;
struct TCamposMeta;

class TWebHomeGestorMetasAfericao : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorMetasAfericao(TIWApplication& app);
    ~TWebHomeGestorMetasAfericao() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    // The goal to show (the list gives it before showing the page; none: a new goal).
    void setIDMeta(int32_t id) { idMeta = id; }

    // The status rules over the controls; a refusal shows its alert.
    bool validaStatusMeta(int status, bool salvar);
    bool validar(bool salvar);

    void cmbStatusMetaChange();
    void cmbIndicadorChange();
    void cmbAbrangenciaChange();
    void lnkSelecaoClick();
    void lnkPesquisarClick();
    void selecionarAbrangenciaClick();
    void mostrarResultado();
    void lnkSalvarClick();
    void lnkExcluirClick();
    void lnkVoltarClick();

    TIWComboboxRH* cmbStatusMeta;
    TIWComboboxRH* cmbIndicador;
    TIWLabelRH* lblTipoIndicador;
    TIWEditRH* txtDataInicial;
    TIWEditRH* txtDataFinal;
    TIWEditRH* txtDataAfericao;
    TIWEditRH* txtValorMeta;
    TIWEditRH* txtValorAtingido;
    TIWLabelRH* lblResultado;
    TIWComboboxRH* cmbAbrangencia;
    TIWEditRH* txtCodigoSelecionado;
    TIWLinkRH* lnkSelecao;
    TIWMemoRH* txtDescricao;
    TIWLabelRH* lblMsgStatusMeta;
    TIWLabelRH* lblResponsavelMeta;
    TIWLabelRH* lblResponsavelAfericao;
    TIWLinkRH* lnkSalvar;
    TIWLinkRH* lnkExcluir;
    TIWLinkRH* lnkVoltar;
    TIWBootstrapModalRH* regionAbrangencia;
    TIWLabelRH* lblTituloAbrangencia;
    TIWEditRH* txtPesquisaAbrangencia;
    TIWLinkRH* lnkPesquisar;
    TIWListboxRH* lstAbrangencia;

protected:
    TGuardaPagina guarda() const override;

private:
    // One target the picker offers: its code and name.
    struct TItemAbrangencia
    {
        std::string codigo, nome;
    };
    // What an evaluation holds of the goal: nothing, a linked question, an answered one.
    enum class TVinculoAvaliacao
    {
        nenhum,
        vinculada,
        respondida
    };

    void carregar();
    void carregarMeta();
    void carregarAbrangencia(int indice, const std::string& pesquisa);
    std::string nomeAlvo(const std::string& tipo);
    void aplicarStatus();
    void aplicarIndicador();
    void aplicarVinculo();
    TCamposMeta campos() const;
    std::string codigoIndicador() const;
    bool metaNova() const;
    bool podeAlterar() const;
    // Writes the row as the controls hold it; false (with the alert shown) when it may not be written.
    bool gravar();

    int32_t idMeta = 0;
    int icmbStatusMeta = 0;
    int32_t idEquipe = 0;
    bool mostraMensagem = true;
    bool gestorPodeJustificar = false;
    std::vector<std::string> detalhesMeta;
    std::unique_ptr<TLog> log;
    TTipoIndicador tipoIndicador = tbIndefinido;
    TVinculoAvaliacao vinculo = TVinculoAvaliacao::nenhum;

    std::unique_ptr<TExADOQuery> qryMeta;
    std::vector<std::string> codigosIndicador, nomesIndicador, codigosStatus, codigosAbrangencia;
    std::vector<TItemAbrangencia> itensAbrangencia;
    // The code of the target picked (or stored), written on saving.
    std::string codigoSelecionado;
    std::unique_ptr<TFaixasIndicadores> faixas;
};
