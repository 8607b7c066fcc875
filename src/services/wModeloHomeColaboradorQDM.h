#pragma once
// The base of the employee's workflow pages: the employee's workflow session, the dialog that shows a flow's
// diagram ("Detalhes do fluxo"), the template's no-information block, and, for the two task lists, the grid of tasks
// loaded from the workflow server on every render, whose subjects open the task form and whose buttons show the
// flow's diagram. A clicked task is always one of the rows the page rendered.
#include "DataSet.h"
#include "IWDBGridsRH.h"
#include "wModeloHomeColaborador.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class TIWBootstrapModalRH;
class TIWDBGridRH;
class TIWDBImageRH;
class TIWLabelRH;
class TQDMUserSession;
class TRestWS;
class TResultQDM;
struct TIWGridCell;

class TWebModeloHomeColaboradorQDM : public TWebModeloHomeColaborador
{
public:
    explicit TWebModeloHomeColaboradorQDM(TIWApplication& app);
    ~TWebModeloHomeColaboradorQDM() override;

    void IWAppFormCreate() override;

    TIWBootstrapModalRH* regionFluxo;
    TIWLabelRH* lblNomeFluxo;
    TIWLabelRH* txtdescricaoFluxo;
    TIWDBImageRH* imgFLuxo;

protected:
    // The session's workflow session, logged in; raises when it cannot be.
    TQDMUserSession& qdm();
    // Puts the diagram into the dialog: nothing shows when the text is not a JPEG picture.
    void mostrarImagemFluxo(const std::string& base64);
    // Shows the page template's no-information block.
    void mostrarSemInformacao();

private:
    std::unique_ptr<TDataSet> fImagem;
    std::unique_ptr<TDataSource> dsImagem;
};

// The two lists of the employee's tasks.
class TWebModeloHomeColaboradorQDMTarefas : public TWebModeloHomeColaboradorQDM
{
public:
    // The list's title in its panel, after the icon ("fa-tasks").
    TWebModeloHomeColaboradorQDMTarefas(TIWApplication& app, const std::string& titulo, const std::string& icone);
    ~TWebModeloHomeColaboradorQDMTarefas() override;

    void IWAppFormRender() override;

    void lnkAbrirFormulario(TIWControl* sender);
    void abrirFormularioTarefa(const std::string& idTarefa);
    void lnkVisualizarTarefa(TIWControl* sender);
    void carregarImagemFluxo(const std::string& idTarefa);

    // Display texts of the current row.
    std::string getTextFluxo();
    std::string getTextCriacao();
    std::string getTextExpiracao();
    std::string getTextPrazo();
    std::string getTextFinalizacao();

    TIWDBGridRH* dbgTarefas;
    std::unique_ptr<TDataSource> dsTarefas;
    TIWLabelRH* lblTituloLista;

protected:
    // Calls the list's method with the token and the user's id, and shows the rows; a refusal or a failure shows its
    // message and leaves the list empty.
    void carregarLista(const std::string& metodo, const std::function<void(TRestWS&, TQDMUserSession&)>& parametros);
    // What the page does with the rows it got, before they are shown.
    virtual void prepararLista(TDataSet& lista) { (void)lista; }
    // What the page does with the answer that gave them, the server's own session at hand.
    virtual void listaRecebida(TQDMUserSession& s, const TResultQDM& resultado)
    {
        (void)s;
        (void)resultado;
    }
    // The shortcut that leads back to this list ("solicitacoesativas" or "solicitacoes").
    virtual std::string atalho() const = 0;
    virtual void carregar() = 0;
    virtual void celula(TIWGridCell& cell, int aCol) = 0;
    // The controls of a row: the pop-up's label, the subject's link and the diagram's button.
    std::string popup(const std::vector<std::pair<std::string, std::string>>& linhas);
    TIWGridLink linkAssunto();
    TIWGridLink botaoFluxo();
    // Whether the list stands on a row.
    bool temLinha() const;

private:
    void dbgTarefasRenderCell(TIWGridCell& cell, int aRow, int aCol);
    // A display text of the current row. While the grid writes a row's cells, each is worked out once for the row:
    // its pop-up and its columns show the same texts.
    enum TTextoLinha
    {
        tlFluxo,
        tlCriacao,
        tlExpiracao,
        tlPrazo,
        tlFinalizacao,
        tlQuantos
    };
    std::string textoLinha(TTextoLinha qual, std::string (*calcular)(TWebModeloHomeColaboradorQDMTarefas&));
    std::unique_ptr<TDataSet> fTarefas;
    // The row whose cells the grid is writing (0: none) and the texts worked out for it so far.
    int fLinhaEscrita = 0;
    std::array<std::optional<std::string>, tlQuantos> fTextosLinha;
};
