#include "wHomeColaboradorQuadroAniversariantes.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "IWDBGridsRH.h"
#include "IWDBImageRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWTemplateProcessor.h"
#include "Util.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"

TwebHomeColaboradorQuadroAniversariantes::TwebHomeColaboradorQuadroAniversariantes(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsAniversariantes(std::make_unique<TDataSource>())
{
    Title = "Aniversariantes";
    processor->Template = "webHomeColaboradorQuadroAniversariantes.html";
    lblData = Create<TIWLabelRH>("lblData");
    dbgQuadroAniversariantes = Create<TIWDBGridRH>("dbgQuadroAniversariantes");
    dbgQuadroAniversariantes->Css = "table table-bordered table-striped";
    dbgQuadroAniversariantes->ShowTitles = false;
    dbgQuadroAniversariantes->DataSource = dsAniversariantes.get();
    dbgQuadroAniversariantes->Columns = {{"", "Foto", ""}, {"nome", "Nome", ""}};
    dbgQuadroAniversariantes->OnRenderCell = [this](TIWGridCell& cell, int, int col) {
        if (col == 0 && lImprimeFoto)
        {
            cell.Css = "birthday-img-container";
            TIWDBImageRH& foto = fotoDaLinha(dsAniversariantes.get(), "img-responsive birthday-person-img");
            foto.AltText = "foto aniversariante";
            cell.Markup = marcacaoDaFoto(*this, foto);
        }
        else if (col == 1)
            cell.Css = "birthday-person-name";
    };
    // The grid calls this after it has walked the rows and put the data set back where it was, so the row is
    // chosen here; without titles, the grid's row number is the data set's.
    dbgQuadroAniversariantes->OnHTMLDrawCell = [this](int row, int col, TIWHTMLTag& tag) {
        if (col != 1)
            return;
        qrAniversariantes->setRecNo(row);
        tag.ClearContents();
        auto& nome = tag.AddTag("div").AddStringParam("class", "name");
        nome.AddText(PrimeiraLetraMaiscula(qrAniversariantes->FieldByName("nome").AsString()) + ", ");
        nome.AddTag("em")
            .AddTag("span")
            .AddStringParam("class", "birthday-date")
            .AddText(qrAniversariantes->FieldByName("dataniver").AsString());
    };
    dbgQuadroAniversariantes->OnHTMLBody = [](TIWDBGridRH&, TIWHTMLTag& tag) { tag.AddClass("quebra-palavras"); };
}

TwebHomeColaboradorQuadroAniversariantes::~TwebHomeColaboradorQuadroAniversariantes()
{
    dsAniversariantes->DataSet = nullptr;
}

void TwebHomeColaboradorQuadroAniversariantes::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    addCssExtraHeader(this, "colaboradorHome.css");
    addCssExtraHeader(this, "modal.css");
    disableTitle();
    montaAniversariante();
}

void TwebHomeColaboradorQuadroAniversariantes::montaAniversariante()
{
    if (qrAniversariantes)
        return;
    const TJanelaAniversario janela = janelaAniversario(getDataHoraServidor());
    lblData->Caption = janela.rotulo();
    const TConfigAniversario config = lerConfigAniversario();
    TFiltroAniversario filtro;
    if (config.somenteMinhaEmpresa && !colaborador().IsEmpty())
        filtro.codHierarquia = colaborador().FieldByName("codHierarquia").AsString();
    filtro.tiposPessoa = tiposPessoaPainel(config.acessoPainelAniv);
    qrAniversariantes = abrirAniversariantes(janela, filtro);
    dsAniversariantes->DataSet = qrAniversariantes.get();
    lImprimeFoto = !qrAniversariantes->IsEmpty();
    dbgQuadroAniversariantes->Visible = lImprimeFoto;
    if (!lImprimeFoto)
        AddToInitProc("fieldsetControl('semAniversariantes');");
}
