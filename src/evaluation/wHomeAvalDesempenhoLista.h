#pragma once
// The evaluator's list of performance evaluations, on the employee's and on the manager's menu: the open evaluations
// in which he evaluates somebody, and the chosen one's pairs with their status and his running result; a name opens
// the answer page of that pair. The chosen evaluation is remembered across the answer page and back.
#include "wModeloHomeColaborador.h"
#include "wHomeAvalDesempenho.h"

#include <memory>
#include <vector>

class TAvaliacaoDesempenho;
class TIWComboboxRH;
class TIWDBGridRH;
class TIWLabelRH;

// What both lists share; Base is the employee's or the manager's page.
template <class Base> class TListaAvalDesempenho : public Base, public ISelecaoAvaliacao
{
public:
    explicit TListaAvalDesempenho(TIWApplication& app);
    ~TListaAvalDesempenho() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void setAvaliacao(int id) override { idAvaliacao = id; }
    // Loads the evaluation chosen in the combo.
    void carregarAvaliacao(TIWComboboxRH& combo);
    void avaliacaoClick(TIWControl* sender);
    TAvaliacaoDesempenho* modelo() const { return avalDesempenho.get(); }

    TIWComboboxRH* cmbAvaliacao;
    TIWDBGridRH* dbgAvaliacoes;
    TIWLabelRH* lblTipoAval;
    TIWLabelRH* lblStatus;
    TIWLabelRH* lblDataLimite;
    TIWLabelRH* lblAutoAval;

protected:
    // The evaluator: the person of the session's employee login.
    int idAvaliador() const;
    virtual const char* classeResposta() const = 0;
    // Sets every combo of the page to the evaluation (none when it is not listed).
    virtual void selecionar(int id);
    void mostrarLinha();

    std::unique_ptr<TAvaliacaoDesempenho> avalDesempenho;
    std::unique_ptr<TDataSource> dsMatriz;
    std::vector<int> idsAvaliacoes;
    int idAvaliacao = 0;
};

class TWebHomeColaboradorAvalDesempenhoLista : public TListaAvalDesempenho<TWebModeloHomeColaborador>
{
public:
    explicit TWebHomeColaboradorAvalDesempenhoLista(TIWApplication& app);

protected:
    std::string pontoAcesso() const override { return "aval_desempenho"; }
    const char* classeResposta() const override { return "TWebHomeColaboradorAvalDesempenho"; }
};

class TWebHomeGestorAvalDesempenhoLista : public TListaAvalDesempenho<TWebModeloHomeGestor>
{
public:
    explicit TWebHomeGestorAvalDesempenhoLista(TIWApplication& app);

    TIWComboboxRH* cmbAvaliacaoMobile;

protected:
    TGuardaPagina guarda() const override { return {aGestor, "aval_desempenho", false}; }
    const char* classeResposta() const override { return "TWebHomeGestorAvalDesempenho"; }
    void selecionar(int id) override;
};
