/*
 * Lists the employee's released vacations and prints the receipt of the one clicked. Each render
 * reloads the list and the portal configuration through carregar, and the cell renderer turns the
 * acquisition period into a link whose Hint carries the vacation id. A click brings that id to
 * imprimirRecibo, which queries the vacation and the configuration afresh, prints through
 * TImpressaoFerias, logs the issue and shows the PDF. The three vt datasets belong to the page and
 * are lent to each print.
 */
#include "wHomeColaboradorEmissaoReciboFerias.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uEmissaoRelatorioPortal.h"
#include "uImpressaoFerias.h"
#include "uLogComprovantes.h"
#include "uPoolConexao.h"
#include "uReciboFeriasPortal.h"
#include "wFuncoesWeb.h"

TWebHomeColaboradorEmissaoReciboFerias::TWebHomeColaboradorEmissaoReciboFerias(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsReciboFerias(std::make_unique<TDataSource>()),
      dsConfigPortal(std::make_unique<TDataSource>()), vtRecibo(std::make_unique<TDataSet>()),
      vtFerias(TConsultaReciboFerias::criarDataSetFerias()), vtBases(TConsultaReciboFerias::criarDataSetBases())
{
    Title = "Recibo de férias";
    processor->Template = "webHomeColaboradorEmissaoReciboFerias.html";
    dbgReciboFerias = Create<TIWDBGridRH>("dbgReciboFerias");
    dbgReciboFerias->Css = "table table-striped table-bordered table-hover";
    dbgReciboFerias->DataSource = dsReciboFerias.get();
    // The first column names no field: dbgReciboFeriasRenderCell builds its content from two
    // dates.
    dbgReciboFerias->Columns = {{"", "Período de aquisição", ""},
                                {"datainiciogozo", "Início do gozo", ""},
                                {"datafimgozo", "Fim do gozo", ""},
                                {"dataretorno", "Data de retorno", ""},
                                {"numDiasGozo", "Dias", ""}};
    dbgReciboFerias->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
        dbgReciboFeriasRenderCell(cell, aRow, aCol);
    };
    dbgReciboFerias->OnHTMLHeadCol = [this](int aCol, TIWHTMLTag& tag) { dbgReciboFeriasHTMLHeadCol(aCol, tag); };
}

// The queries are declared after the data sources and so are destroyed before them; detaching
// first keeps the sources from pointing at freed queries.
TWebHomeColaboradorEmissaoReciboFerias::~TWebHomeColaboradorEmissaoReciboFerias()
{
    dsReciboFerias->DataSet = nullptr;
    dsConfigPortal->DataSet = nullptr;
}

void TWebHomeColaboradorEmissaoReciboFerias::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    addCssExtraHeader(this, "colaboradorReciboFerias.css");
}

void TWebHomeColaboradorEmissaoReciboFerias::carregar()
{
    // Assigning the new query destroys the previous one, so the source has to let go of it first.
    // The configuration below follows the same order.
    dsReciboFerias->DataSet = nullptr;
    TQueryBuilder builder("ferias", "f");
    builder.setFields("f.*, p.fechado, p.bloqueado");
    builder.addLeftJoin("fp_processos", "p", "f.idProcesso=p.id");
    builder.addWhere("f.idPessoa = :P0 and f.liberadoportal = '1'");
    builder.setParameter(0, Variant(int64_t{idColaborador()}), TFieldType::ftInteger);
    builder.setOrderBy("f.dataInicioAquisicao desc");
    qryReciboFerias = builder.CreateQuery(true);
    dsReciboFerias->DataSet = qryReciboFerias.get();

    dsConfigPortal->DataSet = nullptr;
    qryConfigPortal = configuracaoReciboFerias();
    dsConfigPortal->DataSet = qryConfigPortal.get();
}

void TWebHomeColaboradorEmissaoReciboFerias::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    carregar();
    const bool temFerias = !qryReciboFerias->IsEmpty();
    dbgReciboFerias->Visible = temFerias;
    // With no vacations the page leaves before the line that hides #semInformacao, so that element
    // is not hidden.
    if (!temFerias)
        return;
    AddReadyLine("$(\"#semInformacao\").hide();");
    // A missing template does not hide the list: the user is warned and the links are rendered
    // disabled.
    if (!temModeloReciboFerias(qryConfigPortal.get()))
        UserMessage(kSemModeloReciboFerias, "Atenção");
}

void TWebHomeColaboradorEmissaoReciboFerias::dbgReciboFeriasHTMLHeadCol(int aCol, TIWHTMLTag& tag)
{
    if (aCol == 0)
        tag.AddStringParam("data-hide", "phone");
    else
        tag.AddStringParam("data-class", "expand");
}

void TWebHomeColaboradorEmissaoReciboFerias::dbgReciboFeriasRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    // Set before the header test below, so the title of this column gets the same class as its
    // cells.
    if (aCol == 2)
        cell.Css = "hidden-xs";
    if (aRow == 0 || aCol != 0 || !qryReciboFerias || qryReciboFerias->IsEmpty())
        return;
    TExADOQuery& q = *qryReciboFerias;
    const std::string periodo = textoDataFerias(q.FieldByName("datainicioaquisicao")) + " a " +
                                textoDataFerias(q.FieldByName("datafimaquisicao"));
    // A vacation the payroll has not calculated yet has no receipt.
    cell.Link =
        TIWGridLink{.Hint = q.FieldByName("id").AsString(),
                    .Caption = periodo,
                    .OnClick = [this](TIWControl* sender) { imprimirClick(sender); },
                    .Enabled = temModeloReciboFerias(qryConfigPortal.get()) && !q.FieldByName("idProcesso").IsNull()};
}

void TWebHomeColaboradorEmissaoReciboFerias::imprimirClick(TIWControl* sender)
{
    // The Hint is the vacation id written by the cell renderer. A null sender or a text that is
    // not a number becomes 0, and the click does nothing.
    const int id = sender ? static_cast<int>(StrToIntDef(sender->Hint, 0)) : 0;
    if (id > 0)
        imprimirRecibo(id);
}

void TWebHomeColaboradorEmissaoReciboFerias::imprimirRecibo(int idFerias)
{
    // The link names a row of this page's own list; what it prints is checked again now: the employee's own
    // vacation, still released and calculated.
    TQueryBuilder builder("ferias", "f");
    // The alias is needed because TImpressaoFerias reads the vacation's key as idFerias in the
    // individual form, while the table calls it id.
    builder.setFields("f.*, f.id idFerias");
    builder.addWhere("f.id = :P0 and f.idPessoa = :P1 and f.liberadoPortal = '1' and f.idProcesso is not null");
    builder.setParameter(0, Variant(int64_t{idFerias}), TFieldType::ftInteger);
    builder.setParameter(1, Variant(int64_t{idColaborador()}), TFieldType::ftInteger);
    const auto ferias = builder.CreateQuery(true);
    if (ferias->IsEmpty())
    {
        UserMessage("Este recibo de férias não está disponível para impressão.", "Atenção");
        return;
    }
    const auto configuracao = configuracaoReciboFerias();
    if (!temModeloReciboFerias(configuracao.get()))
    {
        UserMessage(kSemModeloReciboFerias, "Atenção");
        return;
    }
    TEmissaoRelatorioPortal emissao("Recibo de férias", *this);
    {
        // The inner block gives the pooled connection back before the log and the viewer run. The
        // printer object, which holds a reference to that connection, is declared after the lease
        // and so is destroyed before it.
        TConexaoLease conexao = wPoolConexao().obter(true);
        TImpressaoFerias impressao(*conexao, ferias.get(), TFormaEmissao::feIndividual, nullptr, false);
        impressao.setDataSets(vtBases.get(), vtRecibo.get(), vtFerias.get());
        impressao.setFeriasPartidas(usaReciboFeriasPartido(*conexao, idFerias));
        impressao.setCaminhoPDF(emissao.getArquivo());
        impressao.setExibirSalarioVariavel(opcaoReciboFerias(configuracao.get(), "exibirSalarioVariavelFerias"));
        impressao.setConversores(conversorConstantesPortal(), conversorTextoPortal());
        // Without the template the printing service has told the user; nothing was issued.
        if (!impressao.imprimir(false))
            return;
    }
    try
    {
        // The log comes before the viewer: if it throws, the PDF is not shown and the user gets
        // the message below. Errors raised while printing happen outside this try and go on to the
        // caller.
        TTuvexLogRecibo::registrar(lrFerias, idColaborador(), idFerias);
        emissao.show();
    }
    catch (const std::exception& e)
    {
        UserMessage(std::string("Erro tentando gerar relatório: ") + e.what(), "Erro");
    }
}
