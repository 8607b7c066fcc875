#include "wHomeColaboradorListaMovimentosBeneficios.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "Texto.h"
#include "uBeneficiosColaborador.h"
#include "uDrawPopUpGrid.h"
#include "wFuncoesWeb.h"

namespace
{
constexpr const char* kFormatoValor = "###,###,##0.00";
const char* const kCamposValor[] = {"valorcolaborador", "valorcontrapartida", "valortotal"};
} // namespace

TWebHomeColaboradorListaMovimentoBeneficios::TWebHomeColaboradorListaMovimentoBeneficios(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsMovimentosBeneficio(std::make_unique<TDataSource>())
{
    Title = "Movimentação de benefícios";
    processor->Template = "webHomeColaboradorListaMovimentoBeneficios.html";
    dbgMovimentosBeneficio = Create<TIWDBGridRH>("dbgMovimentosBeneficio");
    dbgMovimentosBeneficio->Css = "table table-striped table-bordered table-hover";
    dbgMovimentosBeneficio->DataSource = dsMovimentosBeneficio.get();
    dbgMovimentosBeneficio->Columns = {{"codbeneficio", "Código", ""},
                                       {"datamovimentacao", "Data mov.", ""},
                                       {"datamovimentacao", "Data movimentação", ""},
                                       {"codigoservico", "Código serviço", ""},
                                       {"numparcela", "Número parcelas", ""},
                                       {"totalparcelas", "Total parcelas", ""},
                                       {"valorcolaborador", "Valor colaborador", ""},
                                       {"valorcontrapartida", "Valor contra-partida", ""},
                                       {"valortotal", "Valor total", ""},
                                       {"complemento", "Complemento", ""}};
    dbgMovimentosBeneficio->OnHTMLHeadCol = [](int aCol, TIWHTMLTag& tag) {
        if (aCol <= 1)
            tag.AddStringParam("data-hide", "expand");
        else
            tag.AddStringParam("data-class", "expand");
    };
    dbgMovimentosBeneficio->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
        dbgMovimentosBeneficioRenderCell(cell, aRow, aCol);
    };
    lnkVoltar = criarBotao(*this, "lnkVoltar", "Voltar", "btn btn-default btn-back", "fa fa-reply",
                           TIconPosition::ipLeft, [this](TIWControl*) { retornar(); });
}

TWebHomeColaboradorListaMovimentoBeneficios::~TWebHomeColaboradorListaMovimentoBeneficios()
{
    dsMovimentosBeneficio->DataSet = nullptr;
}

void TWebHomeColaboradorListaMovimentoBeneficios::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    addCssExtraHeader(this, "colaboradorBeneficiosDetalhes.css");
}

void TWebHomeColaboradorListaMovimentoBeneficios::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    dsMovimentosBeneficio->DataSet = nullptr;
    qryMovimentos = abrirMovimentosBeneficios(idColaborador(), static_cast<int>(StrToIntDef(Trim(ano), 0)),
                                              static_cast<int>(StrToIntDef(Trim(mes), 0)));
    for (const char* campo : kCamposValor)
        if (TField* f = qryMovimentos->FindField(campo))
            f->DisplayFormat = kFormatoValor;
    dsMovimentosBeneficio->DataSet = qryMovimentos.get();
}

void TWebHomeColaboradorListaMovimentoBeneficios::dbgMovimentosBeneficioRenderCell(TIWGridCell& cell, int aRow,
                                                                                   int aCol)
{
    switch (aCol)
    {
    case 0:
        cell.Css = "visible-xs";
        if (aRow > 0 && !qryMovimentos->IsEmpty())
        {
            cell.Css += " btn-container";
            TDataSet& ds = *qryMovimentos;
            TDrawPopUpGrid popup(true);
            popup.addInfo("Código", ds.FieldByName("codbeneficio").AsString());
            popup.addInfo("Código serviço", ds.FieldByName("codigoservico").AsString());
            popup.addInfo("Número parcela", ds.FieldByName("numparcela").AsString());
            popup.addInfo("Total parcelas", ds.FieldByName("totalparcelas").AsString());
            popup.addInfo("Valor colaborador", ds.FieldByName("valorcolaborador").DisplayText());
            popup.addInfo("Valor contra-partida", ds.FieldByName("valorcontrapartida").DisplayText());
            cell.Markup = popup.getHTML(true);
        }
        break;
    case 2:
        cell.Css = "visible-xs";
        break;
    case 9:
        break;
    default:
        cell.Css = "hidden-xs";
        break;
    }
}
