/*
 * Lists the annual income statements the logged-in employee can print and turns a clicked row into
 * a PDF. Creating the page fills an in-memory table with numbered rows, built per released year
 * from the beneficiary query, and the grid draws from it. Every render reads the portal
 * configuration again, which decides whether the links are enabled. A click brings back just the
 * row number; year, person and establishment are then taken from that row, drive the DIRF
 * generation, and its values feed the report. The table must therefore be filled before a click
 * can print anything.
 */
#include "wHomeColaboradorEmissaoReciboRendimento.h"

#include "ADOQuery.h"
#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "DateTime.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "ReportBuilder.h"
#include "Texto.h"
#include "funcoes.h"
#include "uConnection.h"
#include "uDirfAdapter.h"
#include "uEmissaoRelatorioPortal.h"
#include "uGeracaoDirf.h"
#include "uLogComprovantes.h"
#include "uValoresDirf.h"
#include "wFuncoesWeb.h"

namespace
{

const char* const kCssGrade = "table table-striped table-bordered table-hover";

// A cumulative-income registration is printed on the salaried statement of the same person and year.
bool recebeRRA(const std::string& codRetencao)
{
    // After a row with any other code, a cumulative-income registration is not absorbed and gets a
    // row of its own in the list.
    return codRetencao == COD_RECEITA_NORMAL || codRetencao == COD_RECEITA_AUTONOMOS ||
           codRetencao == COD_RECEITA_APOSENTADOS;
}

std::string texto(TDataSet& ds, const char* campo)
{
    return ds.FieldByName(campo).AsString();
}

} // namespace

TWebHomeColaboradorEmissaoRendimentos::TWebHomeColaboradorEmissaoRendimentos(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsRendimentos(std::make_unique<TDataSource>()),
      dsConfigPortal(std::make_unique<TDataSource>()), tmpRendimentos(std::make_unique<TDataSet>())
{
    Title = "Informe rendimentos";
    processor->Template = "webHomeColaboradorEmissaoReciboRendimento.html";
    dbgAnos = Create<TIWDBGridRH>("dbgAnos");
    dbgAnos->Css = kCssGrade;
    dbgAnos->ShowTitles = true;
    dbgAnos->DataSource = dsRendimentos.get();
    // The two columns without a field name get their content from dbgAnosRenderCell, which picks
    // them by position; the third is bound to descHierarquia and needs no code. Moving a column
    // means changing the case numbers there as well.
    dbgAnos->Columns = {{"", "Tipo", "badge-container"}, {"", "Ano", {}}, {"descHierarquia", "Empresa / Filial", {}}};
    dbgAnos->OnRenderCell = [this](TIWGridCell& c, int r, int col) { dbgAnosRenderCell(c, r, col); };
    dbgAnos->OnHTMLHeadCol = [](int, TIWHTMLTag& tag) { tag.AddStringParam("data-class", "expand"); };
    dsRendimentos->DataSet = tmpRendimentos.get();
}

TWebHomeColaboradorEmissaoRendimentos::~TWebHomeColaboradorEmissaoRendimentos()
{
    // Members are destroyed in reverse order of declaration, so the datasets go before the two
    // data sources, which the header declares first. Detaching here leaves neither source pointing
    // at a dataset that is already gone.
    dsRendimentos->DataSet = nullptr;
    dsConfigPortal->DataSet = nullptr;
}

// The list is built once, here, and not on render, so the row numbers carried by the links on
// screen still match the table when a click arrives.
void TWebHomeColaboradorEmissaoRendimentos::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    consultarRendimentos();
}

void TWebHomeColaboradorEmissaoRendimentos::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    // A template configured meanwhile enables the links on the next render.
    abreConsultaPortal();
    // An empty list shows the no-information state and no warning; the message about a missing
    // template appears just when there are rows that could otherwise be printed.
    const bool temLinhas = !tmpRendimentos->IsEmpty();
    dbgAnos->Visible = temLinhas;
    if (!temLinhas)
        addReadyLine("fieldsetControl('semInformacao');");
    else if (!modeloConfigurado())
        UserMessage("Não foi definido nenhum modelo para impressão do comprovante de rendimentos nas configurações do "
                    "portal. Favor entrar em contato com o departamento responsável.",
                    "Atenção");
}

void TWebHomeColaboradorEmissaoRendimentos::abreConsultaPortal()
{
    // The source is detached first because assigning qryConfigPortal below destroys the query it
    // would still be pointing at.
    dsConfigPortal->DataSet = nullptr;
    TQueryBuilder builder("portal_configuracao", "pc");
    builder.setFields("pc.idModeloCompRendimentos, pc.comprovanteCentralizada, trim( v.valor ) as respNome");
    // The join condition names no column of portal_configuracao: it picks one setting by its fixed
    // key. Being a left join, it still returns the configuration row when that setting does not
    // exist, so the template and the centralised flag stay readable.
    builder.addLeftJoin("variaveis", "v",
                        "lower( v.aplicativo ) = 'rh' and lower( v.modulo ) = 'folha' and lower( v.rotina ) = "
                        "'formdirf' and lower( v.variavel ) = 'respnome'");
    qryConfigPortal = builder.CreateQuery(true);
    dsConfigPortal->DataSet = qryConfigPortal.get();
}

// Also false before the configuration has been read or when it has no row. A true answer therefore
// lets the caller read idModeloCompRendimentos without testing the query again, which
// imprimirRecibo relies on.
bool TWebHomeColaboradorEmissaoRendimentos::modeloConfigurado() const
{
    return qryConfigPortal && !qryConfigPortal->IsEmpty() &&
           !qryConfigPortal->FieldByName("idModeloCompRendimentos").IsNull();
}

bool TWebHomeColaboradorEmissaoRendimentos::centralizada() const
{
    return qryConfigPortal && !qryConfigPortal->IsEmpty() &&
           qryConfigPortal->FieldByName("comprovanteCentralizada").AsString() == "1";
}

std::string TWebHomeColaboradorEmissaoRendimentos::getNomeResponsavel(const std::string& respDefault) const
{
    if (qryConfigPortal && !qryConfigPortal->IsEmpty())
    {
        // A name made of blanks counts as not configured. The limit of 100 matches the width of
        // respNome in the temporary table; the default is returned uncut.
        const std::string nome = Trim(qryConfigPortal->FieldByName("respNome").AsString());
        if (!nome.empty())
            return Copy(nome, 1, 100);
    }
    return respDefault;
}

void TWebHomeColaboradorEmissaoRendimentos::criarTabelaTemp()
{
    // Detached before the table is replaced, since the assignment destroys the old one, and
    // attached again at the end once the new table has its fields.
    dsRendimentos->DataSet = nullptr;
    tmpRendimentos = std::make_unique<TDataSet>();
    constexpr TFieldType S = TFieldType::ftString;
    tmpRendimentos->addFieldDef("id", TFieldType::ftInteger);
    tmpRendimentos->addFieldDef("idPessoa", TFieldType::ftInteger);
    tmpRendimentos->addFieldDef("tipoPessoa", S, 1);
    // The longest text stored here fits exactly: "Informe IRPF " has 13 characters, the year 4 and
    // "(Assalariado)" 13, which makes 30. Longer wording needs a wider field.
    tmpRendimentos->addFieldDef("descricao", S, 30);
    tmpRendimentos->addFieldDef("anoCalendario", S, 4);
    tmpRendimentos->addFieldDef("tipoGeracao", S, 1);
    tmpRendimentos->addFieldDef("codHierarquia", S, 15);
    tmpRendimentos->addFieldDef("respNome", S, 100);
    tmpRendimentos->addFieldDef("descHierarquia", S, 100);
    tmpRendimentos->addFieldDef("tipoInscricao", S, 2);
    tmpRendimentos->addFieldDef("codRetencao", S, 4);
    tmpRendimentos->CreateDataSet();
    dsRendimentos->DataSet = tmpRendimentos.get();
}

void TWebHomeColaboradorEmissaoRendimentos::consultarRendimentos()
{
    criarTabelaTemp();
    abreConsultaPortal();
    TExADOQuery& colab = colaborador();
    // Without an employee row the table stays empty but valid, so the render still works and shows
    // the no-information state.
    if (colab.IsEmpty())
        return;
    const std::string cpf = colab.FieldByName("cpf").AsString();
    const int32_t idColab = idColaborador();
    const bool centralizado = centralizada();

    TConexaoLease conexao = getConnection();

    // Years released to the portal, from the year of admission on, most recent first.
    TQueryBuilder anos("portal_dirf");
    anos.setFields("ano");
    anos.setConexaoInterna(conexao.get());
    anos.addWhere("disponivel = '1'");
    TField& admissao = colab.FieldByName("dataAdmissao");
    if (!admissao.IsNull())
    {
        // The year of admission itself is included: someone admitted in August 2021 gets 2021 and
        // later, not 2020. With no admission date, every released year is taken.
        anos.addWhere(" and cast( trim( ano ) as integer ) >= :P0");
        anos.setParameter(0, Variant(int64_t{YearOf(admissao.AsDateTime())}), TFieldType::ftInteger);
    }
    anos.setOrderBy("ano desc");
    auto qryAnos = anos.CreateQuery(true);

    // The employee's registrations: every person row of the CPF.
    TQueryBuilder registros("pessoas", "p");
    registros.setFields("p.id, p.codHierarquia, p.cpf, p.tipoPessoa, h.nome hiera_nome, h.tipoInscricao");
    registros.setConexaoInterna(conexao.get());
    registros.addLeftJoin("hierarquias", "h", "h.codigo = p.codHierarquia");
    registros.addWhere("p.cpf = :P0");
    registros.setParameter(0, Variant(cpf), TFieldType::ftString);
    auto qryRegistros = registros.CreateQuery(true);

    TQueryBuilder estabelecimentos("hierarquias", "h");
    estabelecimentos.setFields("h.codigo, h.nome");
    estabelecimentos.setConexaoInterna(conexao.get());
    auto qryHierarquias = estabelecimentos.CreateQuery(true);

    TDirfAdapterPortal adapter;
    adapter.setConexao(conexao.get());
    adapter.setCentralizada(centralizado);
    adapter.setCodHierarquia(colab.FieldByName("codHierarquia").AsString());
    adapter.setCpfColab(cpf);
    adapter.setIdPessoa(idColab);
    // The beneficiary query below and the centralised print both run with this flag on.
    adapter.setChecarRendimento(true);
    int contador = 0;

    auto addRendimento = [&](TADOQuery& remunerado, const std::string& ano) {
        TDataSet& lista = *tmpRendimentos;
        const int64_t idPessoa = remunerado.FieldByName("id").AsInteger();
        const std::string codRetencao = Trim(remunerado.FieldByName("codRetencao").AsString());
        // Just the last row added is compared, so a cumulative-income registration is absorbed
        // only when it comes right after the salaried row of the same person and year. The order
        // in which the beneficiary query returns its rows matters here.
        if (codRetencao == COD_RECEITA_RRA && !lista.IsEmpty())
        {
            lista.Last();
            if (lista.FieldByName("idPessoa").AsInteger() == idPessoa && texto(lista, "anoCalendario") == ano &&
                recebeRRA(texto(lista, "codRetencao")))
                return;
        }
        const std::string tipoPessoa = remunerado.FieldByName("tipoPessoa").AsString();
        lista.Append();
        lista.FieldByName("id").setAsInteger(++contador);
        lista.FieldByName("idPessoa").setAsInteger(idPessoa);
        lista.FieldByName("anoCalendario").setAsString(ano);
        lista.FieldByName("codRetencao").setAsString(codRetencao);
        // The type is part of the key as well as the id. If no registration matches, the row is
        // still listed, but without establishment, inscription type or responsible name.
        if (qryRegistros->Locate("id;tipoPessoa", {Variant(idPessoa), Variant(tipoPessoa)}))
        {
            const std::string codHierarquia = Trim(texto(*qryRegistros, "codHierarquia"));
            // Centralised statements belong to the company, identified by the first two characters
            // of the code: "01003" becomes "01". Otherwise the full establishment code is kept.
            const std::string codigo = centralizado ? Copy(codHierarquia, 1, 2) : codHierarquia;
            lista.FieldByName("codHierarquia").setAsString(codigo);
            lista.FieldByName("tipoInscricao").setAsString(texto(*qryRegistros, "tipoInscricao"));
            const std::string nomeHierarquia = texto(*qryRegistros, "hiera_nome");
            // The name is looked up by the code just stored, so a centralised row shows the
            // company and not the branch. If that code is not in hierarquias, the registration's
            // own code and establishment name are used instead.
            lista.FieldByName("descHierarquia")
                .setAsString(qryHierarquias->Locate("codigo", Variant(codigo))
                                 ? Trim(texto(*qryHierarquias, "codigo")) + " - " + texto(*qryHierarquias, "nome")
                                 : codHierarquia + " - " + nomeHierarquia);
            // The responsible name is fixed when the list is built; printing takes it from the row
            // and does not ask the configuration again.
            lista.FieldByName("respNome").setAsString(getNomeResponsavel(nomeHierarquia));
        }
        lista.FieldByName("tipoPessoa").setAsString(tipoPessoa);
        lista.FieldByName("descricao")
            .setAsString("Informe IRPF " + ano + (tipoPessoa == "A" ? "(Autônomo)" : "(Assalariado)"));
        lista.FieldByName("tipoGeracao").setAsString("N");
        lista.Post();
    };

    for (qryAnos->First(); !qryAnos->Eof(); qryAnos->Next())
    {
        // The year reaches the beneficiary query's text: only a number goes there.
        const int64_t numero = StrToIntDef(Trim(qryAnos->FieldByName("ano").AsString()), 0);
        // Text that is not a number becomes 0 and is skipped here too. Rebuilding the year from
        // the number also drops blanks, so " 2023" goes on as "2023".
        if (numero < 1900 || numero > 9999)
            continue;
        const std::string ano = std::to_string(numero);
        adapter.setTipoGeracao("N");
        // One adapter serves all the years, so the year has to be set before each query.
        adapter.setAnoCalendario(ano);
        auto remunerados = consultarRemunerados(*conexao, adapter, adapter.getTabelaDirf(), ano, false);
        std::string empresaAnterior;
        for (remunerados->First(); !remunerados->Eof(); remunerados->Next())
        {
            const std::string empresa = Copy(Trim(remunerados->FieldByName("codHierarquia").AsString()), 1, 2);
            // In centralised mode neighbouring rows of one company give a single statement:
            // "01001", "01002" and "02001" leave one row for 01 and one for 02. The comparison
            // starts afresh each year, so the same company appears again under the next one.
            if (centralizado && empresa == empresaAnterior)
                continue;
            addRendimento(*remunerados, ano);
            if (centralizado)
                empresaAnterior = empresa;
        }
    }
    tmpRendimentos->First();
}

void TWebHomeColaboradorEmissaoRendimentos::dbgAnosRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    // Row 0 is the header, which has no record behind it.
    if (aRow == 0)
        return;
    TDataSet& ds = *tmpRendimentos;
    switch (aCol)
    {
    case 0:
        cell.Css = "badge-container";
        cell.Markup = getSpanTipoPessoa(texto(ds, "tipoPessoa"), {});
        break;
    case 1: {
        // The hint carries the row number that imprimirClick hands back to imprimirRecibo; it must
        // stay the table's id and not the person's.
        cell.Link = TIWGridLink{.Hint = texto(ds, "id"),
                                .Caption = texto(ds, "descricao"),
                                .OnClick = [this](TIWControl* s) { imprimirClick(s); },
                                .Enabled = modeloConfigurado()};
        break;
    }
    default:
        break;
    }
}

void TWebHomeColaboradorEmissaoRendimentos::imprimirClick(TIWControl* sender)
{
    if (auto* link = dynamic_cast<TIWLinkRH*>(sender))
        imprimirRecibo(link->Hint);
}

void TWebHomeColaboradorEmissaoRendimentos::imprimirRecibo(const std::string& idRendimento)
{
    TDataSet& lista = *tmpRendimentos;
    const int64_t id = StrToIntDef(idRendimento, 0);
    // Locate does more than check the id: it places the cursor on the row that all the reads below
    // depend on. Row numbers start at 1, so 0, the result for unreadable text, is refused.
    if (id <= 0 || !lista.Locate("id", Variant(id)))
        return;
    // Disabled links are never clicked by a browser; a forged click is not either.
    if (!modeloConfigurado())
        return;
    const std::string ano = texto(lista, "anoCalendario");
    const std::string codHierarquia = texto(lista, "codHierarquia");
    const int32_t idPessoa = static_cast<int32_t>(lista.FieldByName("idPessoa").AsInteger());
    const bool centralizado = centralizada();
    const int idModelo = static_cast<int>(qryConfigPortal->FieldByName("idModeloCompRendimentos").AsInteger());

    TConexaoLease conexao = getConnection();
    TDirfAdapterPortal adapter;
    adapter.setConexao(conexao.get());
    adapter.setCentralizada(centralizado);
    adapter.setAnoCalendario(ano);
    adapter.setTipoInscricao(texto(lista, "tipoInscricao"));
    adapter.setTipoGeracao(texto(lista, "tipoGeracao"));
    // A centralised statement is generated by CPF and company, which takes in the employee's
    // registrations there; the other kind is generated for one person id at the full establishment
    // code.
    if (centralizado)
    {
        adapter.setCpfColab(colaborador().FieldByName("cpf").AsString());
        adapter.setCodHierarquia(Copy(codHierarquia, 1, 2));
        adapter.setChecarRendimento(true);
    }
    else
    {
        adapter.setIdPessoa(idPessoa);
        adapter.setCodHierarquia(codHierarquia);
    }
    TDataSet& params = adapter.getTabelaDirf();
    // Set before the generation, which receives this adapter. The list holds up to 100 characters
    // of the name, while the statement gets the first 50.
    params.FieldByName("respNome").setAsString(Copy(texto(lista, "respNome"), 1, 50));

    TGeracaoDirf dirf(adapter, *conexao);
    // The order is fixed: the values are worked out from the finished generation, so Gerar has to
    // run before TValoresDirf is built and processed.
    dirf.Gerar();
    TValoresDirf valores(adapter, dirf, *conexao);
    valores.processarTabela();

    const TDateTime hoje = getDataHoraServidor();
    TParams parametros;
    auto parametro = [&parametros](const char* nome, const std::string& valor) {
        parametros.CreateParam(nome, TFieldType::ftString, TParamDirection::pdInput).setValue(valor);
    };
    parametro("ppDispensaIn119", "");
    parametro("ppAnoCalendario", ano);
    parametro("ppDataGeracao", FormatDateTime("dd/mm/yyyy", hoje));
    // The exercise year is the one after the calendar year: a statement for 2023 prints 2024.
    parametro("ppAnoExercicio", std::to_string(StrToIntDef(ano, 0) + 1));

    TDataSet& comprovantes = valores.getDatasetValores();
    comprovantes.setIndexFieldNames("pessoa_cpf;pessoa_receita");
    TDataSet copia;
    // The report needs the same rows in two orders at once, and a dataset has one index and one
    // cursor. The copy gives the second order, by pessoa_chave, without disturbing the first.
    putDataSetTmp(copia, comprovantes);
    copia.setIndexFieldNames("pessoa_chave");
    comprovantes.First();
    if (comprovantes.IsEmpty())
    {
        UserMessage("Não foram encontrados dados com estes parâmetros", "Erro");
        return;
    }

    try
    {
        TEmissaoRelatorioPortal emissao("Comprovante de rendimentos", *this);
        TBrevantoReportBuilder builder;
        if (!builder.ImprimeRelatorio({&comprovantes, &copia}, &parametros, TLocalRelatorio::lDatabase, idModelo, "",
                                      "pessoa_chave", "", "", "", "", "", "", "", "", 1, emissao.getArquivo(), false))
            return;
        // Logged after the report was produced and before it is shown, so a print that fails or
        // returns false leaves no entry. An exception from the log itself also ends in the message
        // below, and the viewer does not open.
        TTuvexLogRecibo::registrar(lrRendimentos, idPessoa, ano, *conexao);
        emissao.show();
    }
    catch (const std::exception& e)
    {
        UserMessage(std::string("Erro tentando gerar relatório: ") + e.what(), "Erro");
    }
}
