// The queries of a DIRF run: the event groups, the beneficiaries, every payroll movement of the year, the repeated
// base events of complementary payrolls, the simplified-deduction table and the benefits module's plans.
#include "ADOQuery.h"
#include "ApiUtil.h"
#include "CustomQuery.h"
#include "Formatacao.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uDirfAdapter.h"
#include "uGeracaoDirf.h"
#include "uHierarquia.h"
#include "uProgramas.h"

#include <algorithm>

namespace
{
// The codes of a separated list, without blanks around them and without empty parts.
std::vector<std::string> dividir(const std::string& texto, char separador)
{
    // Splits in one pass and drops blank parts: "01; 02;" with ';' gives "01" and "02", and an
    // empty text gives an empty vector.
    std::vector<std::string> partes;
    size_t inicio = 0;
    while (inicio <= texto.size())
    {
        size_t fim = texto.find(separador, inicio);
        // With no further separator the part runs to the end of the text. The start then moves to
        // size + 1, which is what ends the loop.
        if (fim == std::string::npos)
            fim = texto.size();
        std::string parte = Trim(texto.substr(inicio, fim - inicio));
        if (!parte.empty())
            partes.push_back(std::move(parte));
        inicio = fim + 1;
    }
    return partes;
}

// Builds the SQL and attaches it to a new query, but does not run it. The caller sets the
// parameters, if there are any, and then calls Open.
std::unique_ptr<TADOQuery> abrir(TQueryBuilder& builder, TADOConnection& conexao)
{
    builder.setConexaoInterna(&conexao);
    auto q = std::make_unique<TADOQuery>(&conexao);
    q->setSQL(builder.getInstruction());
    return q;
}

// "when cash basis then the payment's year else the competence's" for one source of payroll results.
std::string anoCaixa(const std::string& regime, const std::string& data, const std::string& competencia)
{
    // A competence of December 2023 paid on 5 January 2024 yields 2024 under cash basis and 2023
    // otherwise. A null regime takes the else branch, that is, the competence.
    return "case when " + regime + " = '1' then year( " + data + " ) else " + competencia + ".ano end";
}
// Counterpart of anoCaixa. Both must receive the same three arguments, or year and month may come
// from different dates; in the example of December paid in January this gives 1 under cash basis
// and 12 otherwise.
std::string mesCaixa(const std::string& regime, const std::string& data, const std::string& competencia)
{
    return "case when " + regime + " = '1' then month( " + data + " ) else " + competencia + ".mes end";
}

// The event groups in the order their codes enter the movement query's event filter.
constexpr const char* ORDEM_GRUPOS[] = {"01", "02", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14",
                                        "19", "20", "15", "16", "17", "18", "C2", "C6", "AP", "C1", "PI", "P3",
                                        "C5", "C4", "OU", "IC", "PS", "TE", "DJ", "BM", "PL", "IP", "PA", "CA"};
} // namespace

// Reads the events configured for one group and turns the stored ';' list into a comma list, so
// "101; 102;" becomes "101,102". A group without a setting, or with a blank one, gives an empty
// string.
std::string TGeracaoDirf::GetEventosSelecionados(const std::string& grupo)
{
    TQueryBuilder builder("variaveis");
    builder.setFields("valor");
    builder.addWhere("aplicativo = 'KV9'");
    builder.addWhere("and modulo = 'FOLHA'");
    builder.addWhere("and rotina = 'DIRF'");
    builder.addWhere("and variavel = " + QuotedStr(grupo));
    auto q = abrir(builder, fConexao);
    q->Open();
    if (q->IsEmpty())
        return {};
    std::string r;
    for (const auto& parte : dividir(q->FieldByName("valor").AsString(), ';'))
        r += (r.empty() ? "" : ",") + parte;
    return r;
}

// Loads every group with one query each and replaces what an earlier call loaded. It has to run
// before the movement and plan queries are built, because they read their events through grupo().
void TGeracaoDirf::InicializandoVariaveis()
{
    grupos.clear();
    for (const char* g : ORDEM_GRUPOS)
        grupos.emplace_back(g, GetEventosSelecionados(g));
}

// Returns a reference into the loaded list, which stops being valid when InicializandoVariaveis
// clears it. An unknown code gives the same empty text as a group without events, so a code absent
// from ORDEM_GRUPOS goes unnoticed.
const std::string& TGeracaoDirf::grupo(const std::string& codigo) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::string vazio;
    for (const auto& [c, eventos] : grupos)
        if (c == codigo)
            return eventos;
    return vazio;
}

void TGeracaoDirf::carregarTabelaDeducoes()
{
    // Every month from 2023 to today is paired with the income-tax table in force in it (from its own month up to
    // the next table's, the last one up to today); the deduction is a quarter of that table's zero-rate band.
    const TDateTime hoje = fDataServidor ? *fDataServidor : getDataHoraServidor();
    // Year * 100 + month makes months comparable across years: 202312 < 202401. The upper bound is
    // exclusive, so with tables starting in 2023-05 and 2024-02 the first serves 2023-05 to
    // 2024-01, and the last table stops before the month of :hoje. A zero-rate band of 2259.20
    // gives 564.80; trunc cuts the extra decimals instead of rounding them.
    TADOQuery q(&fConexao);
    q.setSQL("SELECT am.mes, trunc( f.faixa * 0.25, 2 ) deducao\n"
             "FROM (\n"
             "  SELECT m.mes, a.ano\n"
             "  FROM generate_series( 1, 12 ) AS m(mes)\n"
             "  CROSS JOIN generate_series( 2023, extract( YEAR FROM CAST( :hoje AS date ) )::int ) AS a(ano)\n"
             ") am\n"
             "INNER JOIN (\n"
             "  SELECT t.id, t.ano anoi, t.mes mesi,\n"
             "  LEAD( ano, 1, extract( YEAR FROM CAST( :hoje AS date ) )::int ) OVER ( ORDER BY ano, mes ) anof,\n"
             "  LEAD( mes, 1, extract( MONTH FROM CAST( :hoje AS date ) )::int ) OVER ( ORDER BY ano, mes ) mesf\n"
             "  FROM tabela_irrf t\n"
             "  WHERE t.ano >= 2023\n"
             ") t ON am.ano * 100 + am.mes >= t.anoi * 100 + t.mesi\n"
             "  AND am.ano * 100 + am.mes < t.anof * 100 + t.mesf\n"
             "LEFT JOIN tabela_irrf_faixas f ON f.idirrf = t.id AND f.aliquota = 0\n"
             "WHERE am.ano = :ano\n"
             "ORDER BY am.mes");
    q.ParamByName("hoje").setValue(Variant(DateOf(hoje)));
    q.ParamByName("ano").setValue(Variant(static_cast<int64_t>(StrToIntDef(anoCalendario, 0))));
    q.Open();
    // Clears the values of an earlier run, since months for which the query returns no row, such
    // as those of years before 2023, are not written below.
    fDeducoes.fill(Currency());
    for (q.First(); !q.Eof(); q.Next())
    {
        const int64_t mes = q.FieldByName("mes").AsInteger();
        // The array is indexed by the month number itself, so January is at 1 and position 0 is
        // not used for a month.
        if (mes >= 1 && mes <= 12)
            fDeducoes[static_cast<size_t>(mes)] = q.FieldByName("deducao").AsCurrency();
    }
}

// Returns an already opened query with the people who had taxable results in the year, one row per
// person and RRA flag, or per pensioner of that person in pensioner mode. The hierarchy filter is
// optional, and the THierarquia read here is handed to the caller when a place for it is given.
std::unique_ptr<TADOQuery> consultarRemunerados(TADOConnection& conexao, TDirfAdapterAbstract& adapter,
                                                TDataSet& params, const std::string& ano, bool filtrarHierarquia,
                                                std::unique_ptr<THierarquia>* hierarquia)
{
    auto estabelecimento = std::make_unique<THierarquia>(conexao, params.FieldByName("codHierarquia").AsString());
    const std::string inicio = Trim(estabelecimento->Codigo());
    // Upper end of a text range covering the establishment and everything below it: "01" becomes
    // "01" followed by thirteen nines, which sorts after the digit codes that start with "01".
    const std::string fim = PadR(inicio, 15, "9");
    // Ownership leaves this function here, so the code had to be copied out of the object
    // beforehand.
    if (hierarquia)
        *hierarquia = std::move(estabelecimento);

    // A plain union, not "all": someone with results in both tables must appear once for the same
    // RRA flag, or would be listed twice.
    TQueryBuilder uniao(false, tuUnion);
    for (const char* fonte : {"fp_calculado", "fp_calculado_transferido"})
    {
        auto b = std::make_unique<TQueryBuilder>(fonte, "c");
        b->setFields("c.idPessoa, r.rra");
        b->addLeftJoin("fp_processos", "r", "r.id = c.idProcesso");
        b->addLeftJoin("competencias", "n", "r.idCompetencia=n.id");
        b->addLeftJoin("fp_eventos", "e", "e.codigo=c.evento");
        b->addWhere(anoCaixa("r.regimeCaixa", "c.dtPagamento", "n") + " = " + ano);
        // The comparison also discards results whose event has no codESocialIRRF or is not
        // registered in fp_eventos, because null <> '09' is not true.
        b->addWhere("and e.codESocialIRRF <> '09' and c.valor > 0");
        b->setGroupBy("c.idPessoa, r.rra");
        uniao.addUnion(std::move(b));
    }

    const bool pensionistas = adapter.getTipoGeracao() == "P";
    TQueryBuilder builder(&uniao, "x");
    // In pensioner mode id, CPF and name belong to the pensioner, while the code, link, department
    // and hierarchy are those of the payer, also returned as nomeFonte and cpfFonte. Otherwise
    // codRetencao is chosen in order: the RRA code for RRA rows, the code on the person's record,
    // then the one the database function derives from person type and category. A person with RRA
    // and ordinary income therefore gets two rows.
    if (pensionistas)
    {
        builder.setFields("pe.id, p.codigo, pe.cpf, pe.nome, p.codVinculo, p.codDepartamento, p.codHierarquia, "
                          "p.idGrupoPagamento, 'PE' as tipoPessoa, p.dataTransferenciaEntrada, " +
                          QuotedStr(COD_RECEITA_PENSIONISTA) + " codRetencao, p.nome as nomeFonte, p.cpf as cpfFonte");
        builder.addLeftJoin("func_pensionistas", "pe", "pe.idpessoa = x.idpessoa");
    }
    else
        builder.setFields("p.id, p.codigo, p.cpf, p.nome, p.codVinculo, p.codDepartamento, p.codHierarquia, "
                          "p.idGrupoPagamento, p.tipoPessoa, p.dataTransferenciaEntrada, coalesce( case when x.rra = "
                          "'1' then " +
                          QuotedStr(COD_RECEITA_RRA) +
                          " end, p.codRetencao, pck_kv9_esocial.getCodRetencaoIR( p.tipoPessoa, "
                          "p.codCategoriaESocial, '' ) ) codRetencao");
    builder.addLeftJoin("pessoas", "p", "p.id = x.idPessoa");

    // People transferred in after the calendar year are left out; those without a transfer date
    // stay.
    const std::string transferencia =
        "( p.dataTransferenciaEntrada is null or year( p.dataTransferenciaEntrada ) <= " + ano + ")";
    // "0" in matrizFilial restricts the run to the exact establishment code; other values take the
    // whole range from inicio to fim. Whichever branch runs, the first condition carries no "and"
    // and the later ones bring their own.
    if (filtrarHierarquia)
    {
        if (params.FieldByName("matrizFilial").AsString() == "0")
            builder.addWhere("p.codHierarquia = " + QuotedStr(inicio));
        else
        {
            builder.addWhere("p.codHierarquia>=" + QuotedStr(inicio));
            builder.addWhere("and p.codHierarquia<=" + QuotedStr(fim));
        }
        builder.addWhere("and " + transferencia);
    }
    else
        builder.addWhere(transferencia);

    // The adapter's text is placed right after "in", so it must already include the parentheses.
    const std::string grupos = adapter.getIdInGrupoPagamento();
    if (!grupos.empty())
        builder.addWhere("and p.idGrupoPagamento in " + grupos);
    // The extra filter is appended as it comes, so it must begin with its own "and". The queries
    // that use it make the pessoas table available under the alias p.
    const std::string filtro = adapter.getFiltroExtra();
    if (!filtro.empty())
        builder.addWhere(filtro);

    if (pensionistas)
    {
        // Inside this subquery pe is the pensioner's events table, while in the outer query it is
        // the pensioner.
        TQueryBuilder pagantes("func_pensionistas_eventos", "pe");
        pagantes.setFields("pn.idpessoa");
        pagantes.addLeftJoin("func_pensionistas", "pn", "pn.id = pe.idpensionista");
        pagantes.addLeftJoin("fp_fichafinanceira_v", "fv", "fv.evento = pe.evento and fv.idpessoa = pn.idpessoa");
        pagantes.addLeftJoin("fp_processos", "fp", "fp.id = fv.idprocesso");
        pagantes.addLeftJoin("competencias", "c", "c.id = fp.idcompetencia");
        pagantes.addWhere(anoCaixa("fp.regimeCaixa", "fv.dtPagamento", "c") + " = " + ano);
        pagantes.setGroupBy("pn.idpessoa");
        // The test is on the payer: a person passes when an event tied to one of their pensioners
        // appears in the year's financial record, and then all of that person's pensioners are
        // listed.
        builder.addWhere("and p.id in(" + pagantes.getInstruction() + ")");
        builder.setOrderBy("pe.cpf");
    }
    else
        builder.setOrderBy("p.cpf, p.tipoPessoa");

    auto q = abrir(builder, conexao);
    q->Open();
    return q;
}

// Opens the year's movement from five sources as one uniform row set, then collects the keys of
// repeated base events. InicializandoVariaveis must have run before: with no groups loaded the
// event filter is left out and every event comes through.
void TGeracaoDirf::AbreConsultaMovimentoCalculado()
{
    const std::string& ano = anoCalendario;
    const bool pensionistas = adapter.getTipoGeracao() == "P";

    std::vector<std::string> filtroEventos;
    for (const char* g : ORDEM_GRUPOS)
        for (const auto& e : dividir(grupo(g), ','))
            filtroEventos.push_back(e);
    // The profit-sharing groups match their events without regard to case, so the filter must let those events
    // through however the codes were typed in the group setting.
    std::vector<std::string> filtroPLR;
    // Compared with upper( c.evento ) below, so a setting typed "pl1" still finds an event stored
    // as "PL1". The other groups keep an exact match.
    for (const char* g : {"PL", "IP", "PA"})
        for (const auto& e : dividir(grupo(g), ','))
            filtroPLR.push_back(UpperCase(e));

    // Months an RRA process covers for each person.
    TQueryBuilder rra("fp_calculado_competencia", "c");
    // Counts distinct year and month pairs, not rows or month numbers: several events in one month
    // count once, while December 2022 and December 2023 count as two.
    rra.setFields("c.idprocesso, c.idpessoa, count( DISTINCT ( c.ano, c.mes ) ) qtdMeses");
    rra.addLeftJoin("fp_processos", "pr", "pr.id = c.IDPROCESSO");
    rra.addWhere("pr.rra = '1'");
    rra.setGroupBy("c.idprocesso, c.idpessoa");

    // "Union all" is required here: two identical movement rows are two real amounts, and merging
    // them would lower the totals. Each branch must list the same columns in the same order, since
    // a union matches them by position and takes the names from the first branch.
    TQueryBuilder uniao(false, tuUnionAll);
    for (const char* fonte : {"fp_calculado", "fp_calculado_transferido"})
    {
        // RRA months are joined for fp_calculado alone. The other branches return a typed null so
        // that the column keeps the same type throughout the union.
        const bool calculado = std::string(fonte) == "fp_calculado";
        auto b = std::make_unique<TQueryBuilder>(fonte, "c");
        b->setFields("c.idPessoa, c.idProcesso, c.evento, c.origem, c.referencia, c.valor, pr.processo, "
                     "pr.dataPagamento dtPagamento, " +
                     anoCaixa("pr.regimeCaixa", "pr.dataPagamento", "k") + " ano, " +
                     mesCaixa("pr.regimeCaixa", "pr.dataPagamento", "k") +
                     " mes, k.mes mesProcesso, k.ano anoProcesso, pr.rra, " +
                     (calculado ? "rr.qtdMeses" : "null::bigint qtdMeses"));
        b->addLeftJoin("fp_processos", "pr", "pr.id = c.idProcesso");
        b->addLeftJoin("competencias", "k", "pr.idCompetencia = k.id");
        if (calculado)
            b->addLeftJoin(&rra, "rr", "rr.idProcesso = c.idProcesso and rr.idPessoa = c.idPessoa");
        // Filter and the ano and mes columns use the same regime and date, so a selected row
        // carries the calendar year in its ano column.
        b->addWhere(anoCaixa("pr.regimeCaixa", "pr.dataPagamento", "k") + " = " + ano);
        // Results that originate from vacations, terminations and contract ends are skipped
        // because those come from their own tables below; keeping them would count the amounts
        // twice. A null tpProcOrigem is skipped as well, as "not in" is not true for null.
        b->addWhere("and c.tpProcOrigem not in ('fer','res','tce') and c.evento not in ( 'FGMU', 'FGMC', 'FGNG', "
                    "'FG3G' )");
        uniao.addUnion(std::move(b));
    }
    // Describes a payment table with an events table of its own, so that one loop can build the
    // three branches. The date column is given without alias, and condicao is either empty or
    // starts with "and".
    struct TFonte
    {
        const char* tabela;
        const char* alias;
        const char* eventos;
        const char* aliasEventos;
        const char* ligacao;
        const char* data;
        const char* condicao;
    };
    // Vacation events recorded inside a termination are excluded from the termination branch,
    // while ferias supplies the vacation events themselves.
    const TFonte fontes[] = {
        {"ferias", "f", "ferias_eventos", "fe", "fe.idFerias=f.id", "dataReciboFerias", ""},
        {"rescisoes", "r", "rescisoes_eventos", "re", "re.idRescisao=r.id", "dataPagamento", "and re.origem <> 'fer'"},
        {"terminoContratos", "t", "terminoContratos_eventos", "te", "te.idTerminoContrato=t.id", "dataPagamento", ""},
    };
    for (const auto& f : fontes)
    {
        // The declarations depend on their order, as data is built from a: for ferias it becomes
        // "f.dataReciboFerias".
        const std::string a = f.alias, e = f.aliasEventos, data = a + "." + f.data;
        auto b = std::make_unique<TQueryBuilder>(f.tabela, a);
        // The cash regime comes from the payment record here, not from the payroll process, while
        // mesProcesso and anoProcesso still tell the competence of the process.
        b->setFields(a + ".idpessoa, " + a + ".idProcesso, " + e + ".evento, " + e + ".origem, " + e + ".referencia, " +
                     e + ".valor, p.processo, " + data + ", " + anoCaixa(a + ".regimeCaixa", data, "k") + " ano, " +
                     mesCaixa(a + ".regimeCaixa", data, "k") +
                     " mes, k.mes mesProcesso, k.ano anoProcesso, p.rra, null::bigint qtdMeses");
        b->addLeftJoin(f.eventos, e, f.ligacao);
        b->addLeftJoin("fp_processos", "p", "p.id=" + a + ".idprocesso");
        b->addLeftJoin("competencias", "k", "k.id=p.idcompetencia");
        b->addWhere(anoCaixa(a + ".regimeCaixa", data, "k") + " = " + ano);
        if (*f.condicao)
            b->addWhere(f.condicao);
        uniao.addUnion(std::move(b));
    }

    TQueryBuilder builder(&uniao, "c");
    builder.setFields("c.idPessoa, c.idProcesso, c.evento, c.origem, c.referencia, c.valor, c.dtPagamento, "
                      "c.processo, c.mesProcesso, c.anoProcesso, c.mes, c.ano, c.rra, c.qtdMeses, e.nome, e.tipo, "
                      "e.subTipo");
    builder.addLeftJoin("fp_eventos", "e", "e.codigo = c.evento");
    const std::string filtro = adapter.getFiltroExtra();
    if (!filtro.empty())
    {
        builder.addLeftJoin("pessoas", "p", "p.id=c.idPessoa");
        // Gives the adapter's filter, which starts with "and", a condition to follow.
        builder.addWhere("1=1");
        builder.addWhere(filtro);
    }
    // An empty "in" list would be invalid SQL, so without configured events the filter is not
    // written at all.
    if (!filtroEventos.empty())
    {
        if (builder.hasWhere())
            builder.addWhere("and");
        // The parentheses keep the "or" of the profit-sharing events from escaping the conditions
        // before and after it.
        builder.addWhere("(");
        builder.addWhere("c.evento", icIn, &filtroEventos);
        if (!filtroPLR.empty())
        {
            builder.addWhere("or");
            builder.addWhere("upper( c.evento )", icIn, &filtroPLR);
        }
        builder.addWhere(")");
    }
    // The movement row is repeated for each pensioner of the person who has that event assigned,
    // and idPensionista tells them apart. Requiring pe.evento discards the rows of pensioners
    // without it.
    if (pensionistas)
    {
        builder.addFields("fp.id as idPensionista");
        builder.addLeftJoin("func_pensionistas", "fp", "fp.idpessoa = c.idpessoa");
        builder.addLeftJoin("func_pensionistas_eventos", "pe", "pe.idpensionista = fp.id and pe.evento = c.evento");
        builder.addWhere(std::string(builder.hasWhere() ? "and " : "") + "pe.evento is not null");
        // Sorting keeps each pensioner's rows together, then by person, month, process and event;
        // the other mode uses the same order without the pensioner.
        builder.setOrderBy("fp.id, c.idPessoa, c.mes, c.idProcesso, c.evento, e.tipo desc, c.dtPagamento desc");
    }
    else
        builder.setOrderBy("c.idPessoa, c.mes, c.idProcesso, c.evento, e.tipo desc, c.dtPagamento desc");
    movimentoCalculadoDirf = abrir(builder, fConexao);
    movimentoCalculadoDirf->Open();

    // Base events of a complementary payroll that repeat, with the same value, one of the ordinary payroll of the
    // same competence.
    TQueryBuilder base("fp_calculado", "c2");
    base.setFields("c2.idpessoa, c2.evento, comp.id, c2.valor");
    base.addLeftJoin("fp_processos", "pr", "pr.id=c2.idprocesso");
    base.addLeftJoin("fp_eventos", "fe1", "fe1.codigo=c2.evento");
    base.addLeftJoin("competencias", "comp", "comp.id=pr.idcompetencia");
    base.addWhere(anoCaixa("pr.regimeCaixa", "c2.dtPagamento", "comp") + " = " + ano +
                  " and pr.processo = 'fol' and fe1.tipo='B'");
    TQueryBuilder duplicado("fp_calculado", "c");
    // The key is person;event;month, for example "15;1001;3". The month is that of the competence,
    // not the cash month, so a lookup must be built with the competence month.
    duplicado.setFields("c.idpessoa||';'||c.evento||';'||comp.mes chave");
    duplicado.addLeftJoin("fp_processos", "pr", "pr.id=c.idprocesso");
    duplicado.addLeftJoin("fp_eventos", "fe", "fe.codigo=c.evento");
    duplicado.addLeftJoin("competencias", "comp", "comp.id=pr.idcompetencia");
    // Value, person, competence and event must all match. The later test for a non-null
    // c1.idpessoa makes this left join keep matched rows only.
    duplicado.addLeftJoin(&base, "c1",
                          "c.valor=c1.valor and c1.idpessoa=c.idpessoa and c1.id=comp.id and c1.evento=c.evento");
    duplicado.addWhere(anoCaixa("pr.regimeCaixa", "c.dtPagamento", "comp") + " = " + ano +
                       " and pr.processo = 'cfo' and c1.idpessoa is not null and fe.tipo='B'");
    if (!filtro.empty())
    {
        duplicado.addLeftJoin("pessoas", "p", "p.id=c.idPessoa");
        duplicado.addWhere(filtro);
    }
    eventoDuplicado = abrir(duplicado, fConexao);
    eventoDuplicado->Open();
    // Starts from empty so that keys of an earlier run do not remain.
    chavesDuplicadas.clear();
    for (eventoDuplicado->First(); !eventoDuplicado->Eof(); eventoDuplicado->Next())
        chavesDuplicadas.push_back(eventoDuplicado->FieldByName("chave").AsString());
    // The query has no order, so the keys are put in std::string order here, which does not depend
    // on the database collation. Repeated keys are kept.
    std::sort(chavesDuplicadas.begin(), chavesDuplicadas.end());
}

// Opens the lookups for pensioners, health plans, pensions and dependants. The benefit queries are
// opened only when the benefits module is active; otherwise their members are left as they were,
// so a reader must take that into account. Groups 13 and 14 must be loaded beforehand.
void TGeracaoDirf::abrirConsultasPlanos()
{
    TQueryBuilder pensionistas("func_pensionistas_eventos", "fpe");
    // Kinship '12' is delivered as '03'. This query is not limited by the adapter's filter, so it
    // covers the pensioners of every person.
    pensionistas.setFields("fp.idPessoa, fpe.evento, fpe.eventoDescAdiant, fp.nome, fp.cpf, fp.id, fp.dataNascimento, "
                           "case when fp.grauParentesco = '12' then '03' else fp.grauParentesco end grauParentesco");
    pensionistas.addLeftJoin("func_pensionistas", "fp", "fp.id=fpe.idPensionista");
    pensionistas.setOrderBy("fp.idPessoa, fp.id");
    eventosPensionistas = abrir(pensionistas, fConexao);
    eventosPensionistas->Open();

    // Tests whether the answer is already known, not whether the module is active. A negative
    // answer is kept too, so the modules are loaded once for this object.
    if (!fModuloBeneficios)
    {
        TProgramas programas;
        programas.carregarModulosAtivos();
        fModuloBeneficios = programas.temModuloAtivo("BEN");
    }
    const std::string& ano = anoCalendario;
    // Dependants and plans of the run's persons only.
    const std::string filtro = adapter.getFiltroExtra();
    // Adds the adapter's filter when there is one. The query must already have a condition, since
    // the filter begins with "and", and must say whether pessoas still has to be joined as p.
    auto apenasDaRodada = [&](TQueryBuilder& b, const std::string& campoPessoa, bool juntarPessoas) {
        if (filtro.empty())
            return;
        if (juntarPessoas)
            b.addLeftJoin("pessoas", "p", "p.id = " + campoPessoa);
        b.addWhere(filtro);
    };
    if (*fModuloBeneficios)
    {
        TQueryBuilder b("pessoas_beneficios", "pb");
        // The end date of the person's plan takes precedence over the end of the benefit's
        // validity. With ascending order PostgreSQL places nulls last, so plans without an end
        // come after the ended ones for the same person and event.
        b.setFields("pb.idPessoa, be.eventoCalculo, f.nome nomeFornecedor, f.registroANS, f.numInscricao, b.codigo, "
                    "pb.idPessoa ||';'|| be.eventoCalculo chave, coalesce( pb.datafim, b.datafimvigencia ) datafim");
        b.addLeftJoin("beneficios", "b", "b.codigo = pb.codBeneficio");
        b.addLeftJoin("ben_fornecedores", "f", "f.id=b.idFornecedor");
        b.addLeftJoin("beneficios_eventos", "be", "pb.codBeneficio = be.codBeneficio");
        b.addWhere("b.tipoBeneficio in ('PS','PO')");
        apenasDaRodada(b, "pb.idPessoa", true);
        b.setGroupBy("pb.idPessoa, be.eventoCalculo, f.nome, f.registroANS, f.numInscricao, b.codigo, coalesce( "
                     "pb.datafim, b.datafimvigencia )");
        b.setOrderBy("pb.idpessoa, be.eventocalculo, coalesce( pb.datafim, b.datafimvigencia )");
        qrBeneficios = abrir(b, fConexao);
        qrBeneficios->Open();

        // The vacation's regime and date come first, then the termination's, then the process's. A
        // vacation of the February competence with its receipt dated 28 January falls in month 1
        // under cash basis and in month 2 otherwise.
        const std::string mes = "case when coalesce( fe.regimeCaixa, re.regimeCaixa, fp.regimeCaixa ) <> '1' then "
                                "co.mes else extract( month from coalesce( fe.datareciboferias, re.datapagamento, "
                                "fp.datapagamento ) ) end";
        // Falls back to the history record when the dependant no longer exists. The choice depends
        // on pd.id, not on the field, so a blank CPF of an existing dependant stays blank.
        auto dep = [](const std::string& campo) {
            return "(case when pd.id is null then hpd." + campo + " else pd." + campo + " end)";
        };
        TQueryBuilder v("ben_calculado", "bc");
        // Sums the amounts per person, process, month, event, benefit and dependant; id 0 stands
        // for an amount without a dependant. The key joins person;process;month;event, for example
        // "15;320;2;1001".
        v.setFields("sum(bc.valor) valorTotal, " + mes +
                    " mes, bc.idPessoa, bc.idProcesso, bc.codBeneficio, e.eventoCalculo as evento, coalesce( "
                    "bc.idDependente, 0 ) as id, " +
                    dep("cpf") + " cpf, " + dep("datanascimento") + " datanascimento, " + dep("grauparentesco") +
                    " grauparentesco, " + dep("nome") + " nome, bc.idpessoa || ';' || bc.idprocesso || ';' || " + mes +
                    " || ';' || e.eventoCalculo chave");
        v.addLeftJoin("fp_processos", "fp", "fp.id = bc.idProcesso");
        v.addLeftJoin("competencias", "co", "co.id = fp.idCompetencia");
        v.addLeftJoin("pessoas_dependentes", "pd", "pd.id = bc.idDependente");
        // The history holds records by year, month and kind of process, so all three are matched
        // to pick the one for this calculation.
        v.addLeftJoin("hist_pessoas_dependentes", "hpd",
                      "hpd.id = bc.idDependente and hpd.hist_ano = co.ano and hpd.hist_mes = co.mes and "
                      "hpd.hist_processo = fp.processo");
        v.addLeftJoin("beneficios", "b", "b.codigo = bc.codBeneficio");
        v.addLeftJoin("ferias", "fe", "fe.id = bc.idferias");
        v.addLeftJoin("rescisoes", "re", "re.id = bc.idRescisao");
        // Up to 2024 a vacation amount takes the event configured for 'fer', even within another
        // process; from 2025 on it takes the event of the process's own kind.
        v.addLeftJoin("beneficios_eventos", "e",
                      StrToIntDef(ano, 0) < 2025
                          ? "e.codbeneficio = bc.codbeneficio and e.processamento = case when fe.id is not null then "
                            "'fer' else fp.processo end"
                          : "e.codbeneficio = bc.codbeneficio and e.processamento = fp.processo");
        v.addWhere("b.tipoBeneficio in ('PS','PO')");
        // The parenthesis opened here is closed in the next condition. Without it the adapter's
        // filter added below would apply to the cash-basis half alone.
        v.addWhere("and ( co.ano = " + ano + " and fp.regimeCaixa <> '1' ");
        v.addWhere("or to_char( coalesce( fe.datareciboferias, re.datapagamento, fp.datapagamento ), 'yyyy' ) = " +
                   QuotedStr(ano) + " and coalesce( fe.regimeCaixa, re.regimeCaixa, fp.regimeCaixa ) = '1' )");
        apenasDaRodada(v, "bc.idPessoa", true);
        // The grouping repeats the month and dependant expressions of the field list, so a change
        // to one of them must reach both places; sharing mes and dep keeps them equal.
        v.setGroupBy("bc.codBeneficio, bc.idPessoa, bc.idProcesso, e.eventoCalculo, " + mes +
                     ", coalesce( bc.idDependente, 0 ), " + dep("cpf") + ", " + dep("datanascimento") + ", " +
                     dep("grauparentesco") + ", " + dep("nome"));
        // The key sorts as text, so person "10" may come before "9"; rows of one key stay
        // together, which numeric order would not change.
        v.setOrderBy("chave, bc.codbeneficio, coalesce( bc.idDependente, 0 ), datanascimento");
        qrValBenDep = abrir(v, fConexao);
        qrValBenDep->Open();

        TQueryBuilder r("ben_reembolso_planosaude", "rps");
        // A null idDependente means the holder: person 15 gives idBeneficiario 15 with type 'T'.
        // Since the number is otherwise a dependant's id, it has a meaning only together with
        // tipoBeneficiario.
        r.setFields("rps.codBeneficio,bfor.numInscricao inscricaoPlano, bfor.nome nomePlano, rps.idPessoa,(case when "
                    "rps.idDependente is null then rps.idPessoa else rps.idDependente end) idBeneficiario,(case when "
                    "rps.idDependente is null then upper('T') else upper('D') end) tipoBeneficiario,(case when "
                    "rps.idDependente is null then pes.nome else dep.nome end) nomeBeneficiario,(case when "
                    "rps.idDependente is null then pes.cpf else dep.cpf end) "
                    "cpfBeneficiario,rps.idPrestadorServicos,prs.tipoInscricao tipoInscricaoPrestador,prs.numInscricao "
                    "inscricaoPrestador,prs.nome nomePrestador,rps.valorAtual,rps.valorAnterior");
        r.addLeftJoin("ben_prestadores_servicos", "prs", "prs.id = rps.idPrestadorServicos");
        r.addLeftJoin("pessoas_dependentes", "dep", "dep.id = rps.idDependente");
        r.addLeftJoin("pessoas", "pes", "pes.id = rps.idPessoa");
        r.addLeftJoin("beneficios", "ben", "ben.codigo = rps.codBeneficio");
        r.addLeftJoin("ben_fornecedores", "bfor", "bfor.id = ben.idFornecedor");
        r.addWhere("rps.ano = " + ano);
        apenasDaRodada(r, "rps.idPessoa", true);
        // "Nulls first" puts the holder's reimbursements ahead of the dependants'; PostgreSQL
        // would otherwise place them last.
        r.setOrderBy("bfor.numInscricao,rps.idPessoa,rps.iddependente nulls first,rps.idprestadorservicos");
        qrReembolsoPlanoSaude = abrir(r, fConexao);
        qrReembolsoPlanoSaude->Open();

        TQueryBuilder pp("pessoas_beneficios", "pb");
        // This key starts with the CPF, unlike the one in qrBeneficios, which starts with the
        // person's id.
        pp.setFields("pb.idPessoa, p.cpf, be.eventoCalculo, f.nome, f.numInscricao, ( p.cpf ||';'|| be.eventoCalculo "
                     ") chave");
        pp.addLeftJoin("pessoas", "p", "p.id = pb.idPessoa");
        pp.addLeftJoin("beneficios", "b", "b.codigo = pb.codBeneficio");
        pp.addLeftJoin("ben_fornecedores", "f", "f.id=b.idFornecedor");
        pp.addLeftJoin("beneficios_eventos", "be", "pb.codBeneficio = be.codBeneficio");
        // Joins the events of both groups, with a comma only when group 13 has events, so that the
        // list does not start with an empty item.
        std::string eventos = grupo("13");
        if (!grupo("14").empty())
            eventos += (eventos.empty() ? "" : ",") + grupo("14");
        // The quoted placeholder keeps the "in" list valid SQL when neither group has events.
        pp.addWhere("b.tipoBeneficio = 'PE' and be.eventoCalculo in ( " +
                    (eventos.empty() ? std::string("''") : ListToQuotedList(eventos, ',')) + " )");
        // This query already joins pessoas as p, and a second join under the same alias would be
        // rejected.
        apenasDaRodada(pp, "pb.idPessoa", false);
        pp.setGroupBy("pb.idPessoa, p.cpf, be.eventoCalculo, f.nome, f.numInscricao");
        pp.setOrderBy("chave");
        qrBenPrevComplementar = abrir(pp, fConexao);
        qrBenPrevComplementar->Open();
    }

    // Opened whether or not the benefits module is active, giving the provider of each health plan
    // by benefit code.
    TQueryBuilder fornecedores("beneficios", "b");
    fornecedores.setFields("b.codigo, f.nome nomeFornecedor, f.registroANS, f.numInscricao");
    fornecedores.addLeftJoin("ben_fornecedores", "f", "f.id=b.idFornecedor");
    fornecedores.addWhere("b.tipoBeneficio in ('PS','PO')");
    fornecedores.setOrderBy("b.codigo");
    qrFornecedorPlanoSaude = abrir(fornecedores, fConexao);
    qrFornecedorPlanoSaude->Open();

    TQueryBuilder dependentes("pessoas_dependentes", "d");
    dependentes.setFields("d.id, d.nome, d.cpf, d.grauParentesco, d.dataNascimento, 0 as valorTotal");
    // This query has no condition of its own, so one is needed for the adapter's filter to follow.
    if (!filtro.empty())
        dependentes.addWhere("1=1");
    apenasDaRodada(dependentes, "d.idPessoa", true);
    dependentes.setOrderBy("d.id");
    qrDependentes = abrir(dependentes, fConexao);
    qrDependentes->Open();
}

// Finds people whose serious-illness period touches the calendar year, with the earliest start
// among those periods as dataLaudo. A period from 10 November 2022 to 15 February 2023 counts for
// 2023 and gives a date before that year.
void TGeracaoDirf::abrirConsultaMolestias()
{
    TQueryBuilder b("pessoas_movimentacoes");
    b.setFields("idPessoa, min(dataInicial) dataLaudo");
    b.addWhere("( dataInicial <= :P0 and ( dataFinal >= :P1 or dataFinal is null ) )");
    b.addWhere("and molestiaGrave = '1'");
    b.setGroupBy("idPessoa");
    b.setOrderBy("idPessoa");
    qrMovMolestias = abrir(b, fConexao);
    const int ano = static_cast<int>(StrToIntDef(anoCalendario, 0));
    // Start is compared with the last day of the year and end with the first, which is the overlap
    // test; an open end always passes its half.
    qrMovMolestias->ParamByName("P0").setValue(Variant(EncodeDate(ano, 12, 31)));
    qrMovMolestias->ParamByName("P1").setValue(Variant(EncodeDate(ano, 1, 1)));
    qrMovMolestias->Open();
}
