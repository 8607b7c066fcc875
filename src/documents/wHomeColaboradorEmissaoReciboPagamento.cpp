/*
 * Lists the employee's payment receipts in two grids, those of open processes and the earlier
 * ones, and prints the one clicked. Each render runs both queries again, and renderCell writes the
 * process and person keys into the link's Hint. ImprimirClick looks those keys up in the two
 * lists, sets tipoPessoa and the report layout, and passes the row to ImprimirRecibo, which checks
 * permission, prints and logs. A shortcut takes another way to the same method:
 * setParametrosAtalho stores month, year and process, then imprimirReciboAtalho runs its own query
 * and prints the first row found.
 */
#include "wHomeColaboradorEmissaoReciboPagamento.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DbTypes.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "funcoes.h"
#include "uExceptions.h"
#include "uLogComprovantes.h"
#include "uProcesso.h"
#include "wAcessoWeb.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

namespace
{

constexpr const char* kCssGrade = "table table-striped table-bordered table-hover";

// A field missing from the query is skipped, so the function suits a dataset with one of the dates
// or neither.
void formatarDatas(TDataSet& ds)
{
    for (const char* campo : {"datainicio", "datafim"})
        if (TField* f = ds.FindField(campo))
            f->DisplayFormat = "dd/mm/yyyy";
}

} // namespace

TWebHomeColaboradorEmissaoReciboPagamento::TWebHomeColaboradorEmissaoReciboPagamento(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsRecibosAtuais(std::make_unique<TDataSource>()),
      dsRecibosAnteriores(std::make_unique<TDataSource>())
{
    Title = "Recibo de pagamento";
    processor->Template = "webHomeColaboradorEmissaoReciboPagamento.html";
    auto grade = [this](const char* nome, TDataSource* ds, const char* tituloInicio) {
        auto* g = Create<TIWDBGridRH>(nome);
        g->Css = kCssGrade;
        g->DataSource = ds;
        g->Columns = {{"", "", ""},
                      {"", "Competência/ Processo", ""},
                      {"descHierarq", "Empresa / Filial", ""},
                      {"datainicio", tituloInicio, ""},
                      {"datafim", "Data final", ""}};
        // The handler captures the data source, not its dataset, because the query behind it is
        // replaced at each render. The pointer is copied: ds is a parameter of this lambda and is
        // gone when the grid renders.
        g->OnRenderCell = [this, ds](TIWGridCell& cell, int r, int c) { renderCell(ds->DataSet, cell, r, c); };
        g->OnHTMLHeadCol = [](int aCol, TIWHTMLTag& tag) {
            if (aCol == 0)
                tag.AddStringParam("data-hide", "phone");
            else
                tag.AddStringParam("data-class", "expand");
        };
        return g;
    };
    dbgRecibosAtuais = grade("dbgRecibosAtuais", dsRecibosAtuais.get(), "Data de Início");
    dbgRecibosAnteriores = grade("dbgRecibosAnteriores", dsRecibosAnteriores.get(), "Data inicial");
}

// The data sources hold plain pointers to queries owned by the page; detaching them here makes the
// order in which the members are destroyed irrelevant.
TWebHomeColaboradorEmissaoReciboPagamento::~TWebHomeColaboradorEmissaoReciboPagamento()
{
    dsRecibosAtuais->DataSet = nullptr;
    dsRecibosAnteriores->DataSet = nullptr;
}

void TWebHomeColaboradorEmissaoReciboPagamento::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    addCssExtraHeader(this, "colaboradorReciboPagamento.css");
}

void TWebHomeColaboradorEmissaoReciboPagamento::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    // Both queries must run before the visibility tests, which dereference them. The shortcut may
    // have left the earlier list null, and this fills it again.
    consultarNovosRecibos();
    consultarRecibosAnteriores();
    dbgRecibosAtuais->Visible = !qryRecibosAtuais->IsEmpty();
    if (!dbgRecibosAtuais->Visible)
        AddToInitProc("fieldsetControl('semInformacaoAtual');");
    dbgRecibosAnteriores->Visible = !qryRecibosAnteriores->IsEmpty();
    if (!dbgRecibosAnteriores->Visible)
        AddToInitProc("fieldsetControl('semInformacaoAnterior');");
}

// The lists search by this number instead of the person id, so they gather the receipts of every
// pessoas record that carries the same cpf.
std::string TWebHomeColaboradorEmissaoReciboPagamento::cpfColaborador() const
{
    return textoCampo(colaborador(), "cpf");
}

void TWebHomeColaboradorEmissaoReciboPagamento::consultarNovosRecibos()
{
    TQueryBuilder b("pessoas_info_processos", "i");
    // The join with fp_calculado can yield up to one row per total. As the event is not among the
    // fields, distinct folds them: TLIQ, PROV and DESC of one process and person show as a single
    // line.
    b.setFields("distinct co.mes, co.ano, fp.datainicio, fp.datafim, fp.processo, c.idprocesso,g.tipoFolha, "
                "fp.calcAdt13Fol, fp.complemento, p.tipopessoa, c.idpessoa, h.codigo || ' - ' || h.nome descHierarq");
    b.addLeftJoin("fp_processos", "fp", "fp.id = i.idProcesso");
    b.addLeftJoin("pessoas", "p", "p.id = i.idPessoa");
    b.addLeftJoin("hierarquias", "h", "h.codigo = p.codHierarquia");
    b.addLeftJoin("fp_grupos_pagamento", "g", "g.id = fp.idGrupoPagamento");
    b.addLeftJoin("competencias", "co", "co.id = fp.idcompetencia");
    // The statement tests the same totals as the earlier list: "PREV" names no event.
    b.addLeftJoin("fp_calculado", "c",
                  "c.idProcesso = i.idProcesso and c.idPessoa = i.idPessoa AND c.evento IN ( 'TLIQ', 'PROV', 'DESC' )");
    // The conditions on p, fp and c discard rows where those left joins found nothing, so they act
    // as inner joins. Hierarchy, payment group and competence stay optional, and a receipt without
    // them is still listed.
    b.addWhere("p.cpf = :P0 and fp.calculado = '1' and fp.liberadoPortal = '1' and fp.fechado = '0' and c.valor > 0");
    b.setParameter(0, Variant(cpfColaborador()), TFieldType::ftString);
    b.setOrderBy("co.ano desc, co.mes desc");
    b.SetHabilitarBCD(false);
    // The source lets go of the old query before the assignment destroys it, and gets the new one
    // once its dates are formatted.
    dsRecibosAtuais->DataSet = nullptr;
    qryRecibosAtuais = b.CreateQuery(true);
    formatarDatas(*qryRecibosAtuais);
    dsRecibosAtuais->DataSet = qryRecibosAtuais.get();
}

void TWebHomeColaboradorEmissaoReciboPagamento::consultarRecibosAnteriores()
{
    TQueryBuilder sub("fp_calculado", "c");
    sub.setFields("c.idProcesso, c.idPessoa");
    sub.addLeftJoin("pessoas", "p", "p.id = c.idPessoa");
    // One positive total is enough: a person with TLIQ 0 but PROV 800 and DESC 800 is still
    // listed. The grouping then leaves one row for each process and person.
    sub.addWhere("( ( c.evento = 'TLIQ' or c.evento = 'DESC' or c.evento = 'PROV' ) and c.valor > 0 ) and p.cpf = :P0");
    sub.setGroupBy("c.idProcesso, c.idPessoa");
    TQueryBuilder b(&sub, "c");
    b.setFields("co.mes, co.ano, fp.dataInicio, fp.dataFim, fp.processo, c.idProcesso,g.tipoFolha, fp.calcAdt13Fol, "
                "fp.complemento, p.tipoPessoa, c.idPessoa,h.codigo || ' - ' || h.nome descHierarq");
    b.addLeftJoin("pessoas", "p", "p.id = c.idPessoa");
    b.addLeftJoin("hierarquias", "h", "h.codigo = p.codHierarquia");
    b.addLeftJoin("fp_processos", "fp", "fp.id = c.idProcesso");
    b.addLeftJoin("fp_grupos_pagamento", "g", "g.id = fp.idGrupoPagamento");
    b.addLeftJoin("competencias", "co", "co.id = fp.idcompetencia");
    b.addWhere("fp.calculado = '1' and fp.liberadoPortal = '1'");
    // The parameter is set on the outer builder although :P0 stands in the subquery.
    b.setParameter(0, Variant(cpfColaborador()), TFieldType::ftString);
    // Processes with fechado '0' are not excluded here and sort ahead of those with '1', so a
    // receipt of an open process can appear in both lists.
    b.setOrderBy("fp.fechado, co.ano desc, co.mes desc, fp.dataPagamento desc");
    b.SetHabilitarBCD(false);
    dsRecibosAnteriores->DataSet = nullptr;
    qryRecibosAnteriores = b.CreateQuery(true);
    formatarDatas(*qryRecibosAnteriores);
    dsRecibosAnteriores->DataSet = qryRecibosAnteriores.get();
}

// Builds the link's caption from the current row: month 3 of 2024 gives the name of the month,
// then "/2024 - " and the description of the process. An empty dataset gives an empty caption.
std::string TWebHomeColaboradorEmissaoReciboPagamento::getCompetenciaProcesso(TDataSet& ds) const
{
    if (ds.IsEmpty())
        return {};
    return nomeMes(static_cast<int>(ds.FieldByName("mes").AsInteger())) + "/" + ds.FieldByName("ano").AsString() +
           " - " +
           getDescricaoProcesso(ds.FieldByName("processo").AsString(), ds.FieldByName("tipoFolha").AsString(),
                                ds.FieldByName("complemento").AsString(),
                                ds.FieldByName("calcAdt13Fol").AsString() == "1");
}

void TWebHomeColaboradorEmissaoReciboPagamento::renderCell(TDataSet* ds, TIWGridCell& cell, int aRow, int aCol)
{
    if (aCol == 2)
        cell.Css = "hidden-xs";
    // Row 0 is the header and keeps its titles. The dataset is null while the source is detached,
    // and then there is nothing to read.
    if (aRow == 0 || !ds)
        return;
    if (aCol == 0)
    {
        cell.Css = "badge-container";
        cell.Markup = getSpanTipoPessoa(ds->FieldByName("tipopessoa").AsString(), "");
    }
    else if (aCol == 1)
    {
        // The row's keys stay in the link on the server; the browser only names the link.
        cell.Link =
            TIWGridLink{.Hint = ds->FieldByName("idprocesso").AsString() + "&" + ds->FieldByName("idpessoa").AsString(),
                        .Caption = getCompetenciaProcesso(*ds),
                        .OnClick = [this](TIWControl* s) { ImprimirClick(s); }};
    }
}

// Undoes the Hint written by renderCell: "812&4077" splits at position 3 into process 812 and
// person 4077. A Hint without the separator is ignored, and a part that is not a number becomes 0.
// Both lists must exist, so a click does nothing after a shortcut that stopped before its query,
// until the next render.
void TWebHomeColaboradorEmissaoReciboPagamento::ImprimirClick(TIWControl* sender)
{
    if (!sender || !qryRecibosAtuais || !qryRecibosAnteriores ||
        (qryRecibosAtuais->IsEmpty() && qryRecibosAnteriores->IsEmpty()))
        return;
    const std::string& referencia = sender->Hint;
    const size_t e = referencia.find('&');
    if (e == std::string::npos)
        return;
    const int64_t numeroProcesso = StrToIntDef(referencia.substr(0, e), 0);
    const Variant idProcesso(numeroProcesso);
    const Variant idPessoa(StrToIntDef(referencia.substr(e + 1), 0));
    // The order matters for a receipt present in both lists: the current list is tried first, so
    // it prints with current data. Historical data is used when the earlier list alone has it.
    for (auto [lista, historico] : {std::pair{qryRecibosAtuais.get(), false}, {qryRecibosAnteriores.get(), true}})
        if (lista->Locate("idProcesso;idPessoa", {idProcesso, idPessoa}))
        {
            // Locate has moved the list to the matching row, which is read here and again in
            // ImprimirRecibo. The type has to be set before configurarRelatorioPadrao, which takes
            // it from the member.
            tipoPessoa = Trim(lista->FieldByName("tipopessoa").AsString());
            if (configurarRelatorioPadrao())
                ImprimirRecibo(static_cast<int>(numeroProcesso), *lista, historico);
            return;
        }
}

// Depends on tipoPessoa, so both callers assign it first; on false they do not print.
bool TWebHomeColaboradorEmissaoReciboPagamento::configurarRelatorioPadrao()
{
    return fImpressao.configurarRelatorioPadrao(tipoPessoa, false);
}

// Answers from the session and the database, not from the lists on the page. Without a session, an
// employee view or access to this page the answer is no, and no query is run.
bool TWebHomeColaboradorEmissaoReciboPagamento::podeImprimir(int idProcesso, int idPessoa) const
{
    const TUserSession* s = sessao();
    const TAcessoWeb* visao = s ? s->getAcessosColaborador() : nullptr;
    if (!visao || !visao->temAcesso(pontoAcesso()))
        return false;
    TQueryBuilder b("fp_processos", "fp");
    b.setFields("fp.id");
    b.addLeftJoin("pessoas", "p", "p.id = :P0");
    // The process must be calculated and released, and the person must share the employee's cpf or
    // be the employee's own record. An unknown person id leaves p null, both comparisons fail and
    // no row comes back.
    b.addWhere("fp.id = :P1 and fp.calculado = '1' and fp.liberadoPortal = '1' and (p.cpf = :P2 or p.id = :P3)");
    b.setParameter(0, Variant(int64_t{idPessoa}), TFieldType::ftInteger);
    b.setParameter(1, Variant(int64_t{idProcesso}), TFieldType::ftInteger);
    b.setParameter(2, Variant(cpfColaborador()), TFieldType::ftString);
    b.setParameter(3, Variant(int64_t{idColaborador()}), TFieldType::ftInteger);
    return !b.CreateQuery(true)->IsEmpty();
}

// Reads the current row of dataSet, so the caller must have positioned it, and takes tipoPessoa
// from the member set just before.
void TWebHomeColaboradorEmissaoReciboPagamento::ImprimirRecibo(int idProcesso, TDataSet& dataSet, bool historico)
{
    TPedidoReciboPagamento pedido;
    pedido.idProcesso = idProcesso;
    pedido.processo = Trim(dataSet.FieldByName("processo").AsString());
    pedido.tipoPessoa = tipoPessoa;
    pedido.mes = static_cast<int>(dataSet.FieldByName("mes").AsInteger());
    pedido.ano = static_cast<int>(dataSet.FieldByName("ano").AsInteger());
    const int idPessoa = static_cast<int>(dataSet.FieldByName("idpessoa").AsInteger());
    pedido.idsPessoas = {idPessoa};
    pedido.dadosHistoricos = historico;
    // The row came from this page's list; the login is checked again now, as the list may be older than a change.
    if (!podeImprimir(idProcesso, idPessoa))
    {
        UserMessage("Você não tem permissão para acessar essa funcionalidade", "Atenção");
        return;
    }
    try
    {
        // The issue is logged only when the print reports success, under the person of the row,
        // who may be another record of the same employee.
        if (fImpressao.imprimir(pedido, *this))
            TTuvexLogRecibo::registrar(lrPagamento, idPessoa, idProcesso);
    }
    catch (const EDatabaseError&)
    {
        // Its text names tables and statements: the framework shows it as an incident and logs the detail.
        throw;
    }
    catch (const EBaseException& e)
    {
        UserMessage(std::string("Erro tentando gerar relatório: ") + e.what(), "Erro");
    }
}

// Only stores the texts; imprimirReciboAtalho checks month and year and must be called afterwards.
void TWebHomeColaboradorEmissaoReciboPagamento::setParametrosAtalho(const std::string& mes_, const std::string& ano_,
                                                                    const std::string& numeroProcesso)
{
    mes = mes_;
    ano = ano_;
    processo = numeroProcesso;
}

bool TWebHomeColaboradorEmissaoReciboPagamento::imprimirReciboAtalho()
{
    // The earlier list is given up at once, source first, so a shortcut refused below leaves no
    // rows of a former search behind.
    dsRecibosAnteriores->DataSet = nullptr;
    qryRecibosAnteriores.reset();
    int64_t nMes = 0, nAno = 0;
    // The process number stays text and is not checked here; one that does not exist just finds no
    // row.
    if (!TryStrToInt(mes, nMes) || !TryStrToInt(ano, nAno) || nMes < 1 || nMes > 12)
        return false;

    // The competence of the open process released to the portal, "32024" for March 2024.
    TQueryBuilder atual("fp_processos", "p");
    atual.setFields("c.mes, c.ano");
    atual.addLeftJoin("competencias", "c", "c.id = p.idcompetencia");
    atual.addWhere("p.calculado = '1' and p.liberadoPortal = '1' and p.fechado = '0'");
    // With several open processes, the one that started last decides, as only the first row is
    // read.
    atual.setOrderBy("p.datainicio desc");
    const std::unique_ptr<TExADOQuery> qAtual = atual.CreateQuery(true);
    const std::string competenciaAtual =
        qAtual->IsEmpty() ? std::string()
                          : qAtual->FieldByName("mes").AsString() + qAtual->FieldByName("ano").AsString();
    // Both sides are month and year run together, and the numbers drop leading zeros: "03" and
    // "2024" give "32024", which matches March 2024, while February gives "22024" and counts as
    // historical. With no open process the right side is empty and any competence is historical.
    dadosHistoricos = std::to_string(nMes) + std::to_string(nAno) != competenciaAtual;

    TQueryBuilder b("fp_calculado", "c");
    b.setFields("co.mes, co.ano, p.datainicio, p.datafim, p.processo, c.idprocesso, g.tipoFolha, c.idpessoa, "
                "hp.tipoPessoa");
    b.addLeftJoin("fp_processos", "p", "p.id = c.idprocesso");
    b.addLeftJoin("fp_grupos_pagamento", "g", "g.id = p.idGrupoPagamento");
    b.addLeftJoin("competencias", "co", "co.id = p.idcompetencia");
    // Historical receipts take the person's data as kept for that month, year and process, so
    // later changes to the record do not alter them. Both branches use the alias hp, which lets
    // the rest of the statement serve either table.
    if (dadosHistoricos)
        b.addLeftJoin("hist_pessoas", "hp",
                      "hp.id = c.idPessoa and hist_mes = co.mes and hist_ano = co.ano and hist_processo = p.processo");
    else
        b.addLeftJoin("pessoas", "hp", "hp.id = c.idPessoa");
    // The parentheses keep the "or" from escaping the conditions that follow. The later pieces
    // bring their own "and"; the first has none.
    b.addWhere("(hp.cpf = :P0 or hp.id = :P1) and p.calculado = '1' and p.liberadoPortal = '1'");
    if (dadosHistoricos)
        b.addWhere("and p.fechado = '1' and hp.id = c.idPessoa");
    b.addWhere("and co.mes = :P2 and co.ano = :P3 and p.processo = :P4");
    b.setParameter(0, Variant(cpfColaborador()), TFieldType::ftString);
    b.setParameter(1, Variant(int64_t{idColaborador()}), TFieldType::ftInteger);
    b.setParameter(2, Variant(nMes), TFieldType::ftInteger);
    b.setParameter(3, Variant(nAno), TFieldType::ftInteger);
    b.setParameter(4, Variant(processo), TFieldType::ftString);
    // fp_calculado holds a row per event and no event is filtered here, so the grouping brings
    // them down to one row per process and person.
    b.setGroupBy("c.idprocesso,co.mes, co.ano, p.datainicio, p.datafim, p.processo, g.tipoFolha, c.idpessoa, "
                 "hp.tipopessoa");
    b.setOrderBy("co.ano desc, co.mes desc");
    b.SetHabilitarBCD(false);
    qryRecibosAnteriores = b.CreateQuery(true);
    dsRecibosAnteriores->DataSet = qryRecibosAnteriores.get();

    // Here the type comes from the employee's record, not from the row found, and is set before
    // the test below because configurarRelatorioPadrao reads it. That call is skipped when the
    // query found nothing.
    tipoPessoa = UpperCase(Trim(textoCampo(colaborador(), "tipoPessoa")));
    if (qryRecibosAnteriores->IsEmpty() || !configurarRelatorioPadrao())
        return false;
    qryRecibosAnteriores->First();
    ImprimirRecibo(static_cast<int>(qryRecibosAnteriores->FieldByName("idprocesso").AsInteger()), *qryRecibosAnteriores,
                   dadosHistoricos);
    // True means that a receipt was found and handed on. ImprimirRecibo returns nothing and tells
    // the user itself when permission is refused.
    return true;
}
