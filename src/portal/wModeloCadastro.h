#pragma once
// The base of every step page of a registration wizard. Each step copies its controls into its data set (getup),
// validates (validar), posts (salvar) and then moves to the next or previous step through the wizard menu; the
// step's mandatory fields come from table camposobrigatorios, their labels marked and their inputs checked in tab
// order.
#include "DataSet.h"
#include "wModelo.h"

#include <map>
#include <memory>
#include <string>

class TWebMenu;

enum TProximoVoltar
{
    tProximo,
    tVoltar
};

class TWebModeloCadastro : public TWebModeloLogado
{
public:
    explicit TWebModeloCadastro(TIWApplication& app);
    ~TWebModeloCadastro() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    virtual void salvar();
    virtual bool validar() { return true; }
    virtual void getup() {}
    virtual void load() {}
    virtual void setup() {}
    virtual void setMenu() {}
    virtual void setRotinaCamposObrigatorios(const std::string& rotina) { fRotinaCamposObrigatorios = rotina; }

    // Shows the step, then sets it up.
    void Show() override;
    // The first mandatory field the record leaves empty, as "<description> não informado"; empty when none is.
    bool validarCamposObrigatorios(const std::string& tabela, std::string& descErro, TDataSet* dataSet = nullptr,
                                   const std::string& campos_ignorados = {});
    // Saves the step before it is left through the step list; false keeps the user on it.
    bool validarEstado();
    void executarContinuarVoltar(TProximoVoltar opcao);
    void processarWizardDiv();
    bool Salvou() const { return salvou; }

    TDataSource DataSource1;
    TIWLinkRH* lnkContinuar;
    TIWLinkRH* lnkVoltar;
    TIWLinkRH* lnkVoltar2;
    TIWLinkRH* lnkContinuar2;
    TTIWHTMLListRH* listWizard;

protected:
    // Writes the step: the main data set's post. A step that writes more with it (child rows, a photo) overrides it
    // to write everything in one transaction; a failure raises and leaves nothing written.
    virtual void gravar(TDataSet& ds) { ds.Post(); }

    std::unique_ptr<TWebMenu> menu;
    TIWControl* erro = nullptr;
    bool ultimoForm = false;
    bool salvou = false;

private:
    void carregarCamposObrigatorios();

    std::string fRotinaCamposObrigatorios;
    // Tab order to column name; one field per tab order, the first found.
    std::map<int, std::string> fCamposObrigatorios;
};
