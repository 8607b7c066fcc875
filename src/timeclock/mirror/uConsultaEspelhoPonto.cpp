/*
 * Builds the in-memory datasets behind a time-clock mirror: one row per person and day, read by a
 * single large SQL statement and then completed row by row with remarks, bank hours and competence
 * texts. Filters, date range and extra fields have to be set before a query starts, because they
 * shape both the SQL and the dataset's columns. The day dataset is always built first; the
 * overtime bands, the per-person summary and the punch listing are derived from its rows. The
 * programmed-hours query reads the database again with the same filter text. Justifications and
 * overtime bands are kept in maps, so they are not read again for each day.
 */
#include "uConsultaEspelhoPonto.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "Constantes.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "OrdemNomes.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Variant.h"
#include "funcoes.h"
#include "funcoesBanco.h"
#include "uCompetenciaFolha.h"
#include "uCompetenciaPonto.h"
#include "uExceptions.h"
#include "uFuncoesPonto.h"
#include "uSqlPonto.h"
#include "uSqlRels.h"
#include "wDebugPortal.h"

#include <cmath>

namespace
{
// Fixed part of the day query's select list. Its prefixes (ep, cp, cf, h, u, c, tf, p) are the
// aliases given to the joins in montarConsultaEspelho, so an alias renamed there must be renamed
// here. It ends without a comma because the caller adds one.
const char* const kCamposDia =
    "ep.id, ep.idPessoa, ep.dataPonto, ep.prog_idHorario, ep.prog_idHorarioSobreaviso, ep.prog_horarioEntrada, "
    "ep.prog_intervEntrada, ep.prog_intervSaida, ep.prog_horarioSaida, ep.prog_entrada3, ep.prog_saida3, "
    "ep.prog_entrada4, ep.prog_saida4, ep.real_horarioEntrada, ep.real_intervSaida, ep.real_intervEntrada, "
    "ep.real_horarioSaida, ep.real_entrada3, ep.real_saida3, ep.real_entrada4, ep.real_saida4, ep.qtdHorasTrab, "
    "ep.qtdHorasSobreaviso, ep.qtdHorasExtras, ep.qtdHorasExtrasNoturnas, ep.qtdHorasFalta, ep.qtdHorasAdicNoturno, "
    "ep.ignorado1, ep.ignorado2, ep.ignorado3, ep.ignorado4, ep.ignorado5, ep.ignorado6, ep.prog_codEscala, "
    "ep.irregularidade, ep.idFeriado, ep.codMovimentacao, ep.bh_qtdCredito, ep.bh_qtdCreditoReal, ep.bh_qtdDebito, "
    "ep.cargaHoraria, ep.real_horarioEntrada_alt, ep.real_horarioSaida_alt, ep.real_intervEntrada_alt, "
    "ep.real_intervSaida_alt, ep.real_Entrada3_alt, ep.real_Saida3_alt, ep.real_Entrada4_alt, ep.real_Saida4_alt, "
    "ep.bh_qtdCredito_alt, ep.bh_qtdDebito_alt, ep.prog_idhorario_alt, ep.ignorado1_alt, ep.ignorado2_alt, "
    "ep.ignorado3_alt, ep.ignorado4_alt, ep.ignorado5_alt, ep.ignorado6_alt, "
    "cp.mes as mesCompetenciaPonto, cp.ano as anoCompetenciaPonto, cf.mes as mesCompetenciaFolha, "
    "cf.ano as anoCompetenciaFolha, h.nome as EMPRESA, h.end_logradouro as EMP_END, h.end_complemento as EMP_COMPL, "
    "h.end_numero as EMP_NUM, h.end_cep as EMP_CEP, h.end_bairro as EMP_BAIRRO, h.tipoInscricao, "
    "h.end_cidade as EMP_CIDADE, h.end_uf as EMP_UF, h.numInscricao as CNPJ, u.codigo as codUnidadeNegocio, "
    "u.nome as nomeUnidadeNegocio, c.nome as CARGO, tf.nome as FERIADO, p.nome, p.dataAdmissao, "
    "p.codigo as matricula, p.ctps_Numero, p.codHierarquia";

std::string textoCompetencia(TField& mes, TField& ano)
{
    // The competences come through left joins, so a day may have none; it then gets an empty text
    // instead of a lone slash.
    if (mes.IsNull())
        return "";
    return nomeMes(static_cast<int>(mes.AsInteger())) + "/" + ano.AsString();
}

// Goes through centesimal hours: 01:30 becomes 1.5 and then 90. A zero or negative time counts as
// 0, so signed balances must not be passed through here.
int minutosDe(TDateTime horas)
{
    return centesimalToMinute(Currency::fromDouble(TConsultaEspelhoPonto::horasToFloat(horas)));
}
} // namespace

// Takes the current competence, when there is one, as the default period. idCompetencia matters
// only while dtIni and dtFim are not both set.
TConsultaEspelhoPonto::TConsultaEspelhoPonto(TADOConnection& conexao) : fConexao(conexao)
{
    if (TCompetenciaPonto* cp = getCompetenciaPonto())
        idCompetencia = cp->getId();
}

TConsultaEspelhoPonto::~TConsultaEspelhoPonto() = default;

// Turns a time held as a fraction of days into centesimal hours, counting whole days as 24 hours
// each. For 1.0625 days (25:30), dias is 1 and the rest is 5400000 ms, so h is 1, m is 30 and the
// result is 24 + 1 + 0.5 = 25.5. Seconds are dropped and the minutes' fraction is rounded to four
// decimals, so 01:20 gives 1.3333.
double TConsultaEspelhoPonto::horasToFloat(TDateTime horas)
{
    if (!(horas.value() > 0))
        return 0;
    // The hour and minute of the time of day, read to the millisecond so that a stored 02:00 is not 01:59.
    const double dias = std::floor(horas.value());
    // If the fraction rounds up to a full day, ms is 86400000, which gives h = 24 and m = 0, so
    // the total still comes out as the next midnight.
    const auto ms = static_cast<int64_t>(std::llround((horas.value() - dias) * 86400000.0));
    const int h = static_cast<int>(ms / 3600000), m = static_cast<int>(ms / 60000 % 60);
    return dias * 24 + h + std::round(m / 60.0 * 10000) / 10000;
}

// The list is pasted unquoted into an "in (...)" by setWherePadrao, so a text that fails the check
// is refused before the field changes and the earlier list stays in force.
void TConsultaEspelhoPonto::setIdsColabGestor(const std::string& ids)
{
    if (!listaInteirosValida(ids))
        throw EKV9Exception("Lista de colaboradores inválida: " + ids);
    fIdsColabGestor = ids;
}

void TConsultaEspelhoPonto::setGruposBatimento(const std::string& ids)
{
    if (!listaInteirosValida(ids))
        throw EKV9Exception("Lista de grupos de batimento inválida: " + ids);
    gruposBatimento = ids;
}

// Same rule as for the id lists, but the items here are SQL literals that must already carry their
// quotes, since setWherePadrao adds none.
void TConsultaEspelhoPonto::setTiposColaborador(const std::string& tipos)
{
    if (!listaLiteraisValida(tipos))
        throw EKV9Exception("Lista de tipos de colaborador inválida: " + tipos);
    tiposPessoa = tipos;
}

// Registers a column that the query does not return, for the caller to fill. Names are compared
// without regard to case and the first definition wins, since a dataset cannot hold the same
// column twice. It has to be called before the query runs, because montarConsultaEspelho creates
// the columns.
void TConsultaEspelhoPonto::addExtraField(const std::string& fdName, TFieldType fdType, int fdSize)
{
    for (const auto& [nome, _] : aExtraFields)
        if (SameText(nome, fdName))
            return;
    aExtraFields.push_back({fdName, TFieldStructure{fdType, fdSize}});
}

// The text joins the select list of the day query as it stands, so it must be a valid SQL
// expression over that query's aliases. A blank one is ignored because it would leave an empty
// item between two commas.
void TConsultaEspelhoPonto::addCampoConsulta(const std::string& campo)
{
    if (!Trim(campo).empty())
        aCamposConsulta.push_back(Trim(campo));
}

// The day query must come first: montarConsultaFaixaEventos walks its rows and also looks at
// whether it created the summary dataset.
void TConsultaEspelhoPonto::consultarEspelhoKV9()
{
    montarConsultaEspelho();
    if (fEspelhoResumido || fEmissaoCompletaWeb)
    {
        montarConsultaHariorioProg();
        montarConsultaFaixaEventos();
    }
}

void TConsultaEspelhoPonto::consultarEspelho1510()
{
    // The punch listing copies the columns and rows of qrEspelhoPonto, so the day dataset has to
    // be complete by then.
    consultarEspelhoKV9();
    montarConsultaEspelho1015();
}

// SQL expression for the code by which people are grouped inside the main break. A size of 1 or
// more cuts the code to its leading characters: with tamanhoDepartamento 3 it is "substr(
// p.codDepartamento, 1, 3)". The select list and the join to alias d use the same expression, so
// the code shown and the name found belong to the same level.
std::string TConsultaEspelhoPonto::expressaoQuebraSecundaria() const
{
    if (fTipoQuebraSecundaria == tpDepartamento)
        return tamanhoDepartamento >= 1 ? "substr( p.codDepartamento, 1, " + std::to_string(tamanhoDepartamento) + ")"
                                        : std::string("p.codDepartamento");
    return tamanhoCCusto >= 1 ? "substr( " + fCaseCentroCusto + ", 1, " + std::to_string(tamanhoCCusto) + " )"
                              : fCaseCentroCusto;
}

// The payment window (day query only), the date range and the person are bound by name once the statement is written.
void TConsultaEspelhoPonto::vincularDatas(TParams& params, bool consultaEspelho)
{
    const bool comPeriodo = dtIni.value() > 0 && dtFim.value() > 0;
    if (consultaEspelho)
    {
        // :PDI and :PDF occur only in the subquery of paid bank hours. That subquery is always
        // part of the day query, so both are given a value even without a full date range.
        atribuirParametro(params, "PDI", Variant(comPeriodo ? DateOf(dtIni) : TDateTime()));
        atribuirParametro(params, "PDF", Variant(comPeriodo ? DateOf(dtFim) : TDateTime()));
    }
    // setWherePadrao decides which of :DI, :DF and :PID are written into the SQL, so this also
    // runs for statements that lack some or all of them.
    atribuirParametro(params, "DI", Variant(DateOf(dtIni)));
    atribuirParametro(params, "DF", Variant(DateOf(dtFim)));
    atribuirParametroInteiro(params, "PID", idPessoa);
}

// Writes the filter shared by the day query and the programmed-hours query. It relies on the
// aliases ep, p, pp, pe and gp, which both must define. Values are partly pasted and partly left
// as :DI, :DF and :PID, so vincularDatas must follow once the SQL is set.
std::string TConsultaEspelhoPonto::setWherePadrao(bool /*consultaEspelho*/)
{
    // A given mirror already fixes person and period, so every other filter is dropped.
    if (fIdEspelho >= 1)
        return "pp.id = " + std::to_string(fIdEspelho);
    std::string w;
    // A day counts only where the requested range, the period and the person's membership of the
    // punch group overlap; a membership without an end date lasts until the period ends. With a
    // request for 1 to 31 March, a period from 16 February to 15 March and a membership open since
    // 1 March, the days kept are 1 to 15 March. Without a full range, the period is chosen by
    // competence instead.
    if (dtIni.value() > 0 && dtFim.value() > 0)
        w = "ep.dataPonto >= :DI and ep.dataPonto <= :DF and ep.dataPonto BETWEEN " +
            maiorData("gp.dataInicio", "pe.dataInicio") + " AND " +
            menorData(menorData("coalesce( gp.dataFim, pe.dataFim )", "pe.dataFim"), "cast( :DF as date )");
    else
        w = "(pe.idGrupoBatimento is not null) and (ep.dataPonto >= pe.dataInicio and ep.dataPonto <= pe.dataFim) "
            "and (ep.dataPonto BETWEEN gp.dataInicio AND coalesce(gp.dataFim, pe.DataFim)) and (pe.idCompetencia = " +
            std::to_string(idCompetencia) + ")";
    if (!Trim(gruposBatimento).empty())
        w += " and pe.idGrupoBatimento in (" + gruposBatimento + ")";

    // The person filters exclude one another: a single person, a list, a manager's list or,
    // failing these, the general filters. Type, custom filter, unit, department and scale ranges
    // therefore have no effect once one of the first three applies.
    const bool temLista = fIdsPessoas && !fIdsPessoas->empty();
    if (idPessoa > 0 && !temLista)
        // Bound, so that one person's mirror and the next share one statement and its plan.
        w += " and p.id = :PID";
    else if (idPessoa == 0 && temLista)
        w += " and " + getInWhere("p.id", icIn, *fIdsPessoas);
    else if (!Trim(fIdsColabGestor).empty())
    {
        w += " and p.id in (" + fIdsColabGestor + ")";
        // The restriction to closed periods is looked at only together with a manager's list.
        if (apenasPeriodosFechados)
            w += " and ( pe.fechado = '1' )";
    }
    else
    {
        if (!Trim(tiposPessoa).empty())
            w += " and p.tipoPessoa in (" + tiposPessoa + ")";
        // The parentheses keep an "or" inside the custom filter from loosening the conditions
        // before it.
        if (!Trim(fFiltroPersonalizado).empty())
            w += " and ( " + fFiltroPersonalizado + ")";
        // Both ends give an inclusive range, while a start alone means that exact value: "10" and
        // "20" give >= '10' and <= '20', and "10" with an empty end gives = '10'. An end without a
        // start filters nothing.
        const auto faixa = [&w](const std::string& coluna, const std::string& inicial, const std::string& final) {
            const std::string ini = Trim(inicial), fim = Trim(final);
            if (!ini.empty() && !fim.empty())
                w += " and " + coluna + " >= " + QuotedStr(ini) + " and " + coluna + " <= " + QuotedStr(fim);
            else if (!ini.empty())
                w += " and " + coluna + " = " + QuotedStr(ini);
        };
        // Only the range that belongs to the chosen main break is applied; the bounds of the other
        // one are ignored even when filled in.
        if (fTipoQuebraPrincipal == tpHierarquia)
            faixa("p.codHierarquia", hierarquiaInicial, hierarquiaFinal);
        else
            faixa("p.codUnidadeNegocio", fUnidadeNegocioInicial, fUnidadeNegocioFinal);
        // The range is compared with the whole code, not with the shortened one from
        // expressaoQuebraSecundaria.
        if (fTipoQuebraSecundaria == tpDepartamento)
            faixa("p.codDepartamento", fDepartamentoInicial, fDepartamentoFinal);
        else
            faixa(fCaseCentroCusto, fCCustoInicial, fCCustoFinal);
        if (!Trim(escala).empty())
            w += " and ep.prog_codescala = " + QuotedStr(Trim(escala));
    }
    return w;
}

// Writes and opens the day query, copies its rows into qrEspelhoPonto and fills the calculated
// columns while each row is still being inserted. In summary mode it also creates qrResumoEspelho
// and feeds it day by day. The report parameters are set last.
void TConsultaEspelhoPonto::montarConsultaEspelho()
{
    const bool comPeriodo = dtIni.value() > 0 && dtFim.value() > 0;
    const std::string q = expressaoQuebraSecundaria();
    // codDepartamento and departamento follow the secondary break: with a break by cost centre
    // they carry the cost centre's code and name, because alias d then points to that table.
    // dataInicio and dataFim are the overlap of period and group membership, and may be replaced
    // below by the requested range.
    std::string campos = std::string(kCamposDia) + ", " + q + " as codDepartamento, d.nome as departamento, " +
                         "p.codCentroCusto, pe.idGrupoBatimento, cc.nome as centroCusto, p.ctps_Serie, p.codigo, "
                         "p.cracha, p.cpf, ch.ch_mensal, ch.ch_semanal, ch.ch_dsr, p.pis, p.bancoHoras, "
                         "ht.id as IDHORA, ht.horario, ht.horarioFolga, tm.descricaoResumida as MOVIMENTACAO, "
                         "0 as filtrado, s.descricao as situacao, u.codigo as U_CODIGO, u.nome as U_NOME, "
                         "u.status as U_STATUS, " +
                         maiorData("gp.dataInicio", "pe.dataInicio") + " as dataInicio, " +
                         menorData("coalesce( gp.dataFim, pe.dataFim )", "pe.dataFim") +
                         " as dataFim, case when coalesce( bh.qtdHorasPagas, 0 ) > 0 then 1 else 0 end as hasPagamento";
    for (const auto& e : aCamposConsulta)
        campos += ", " + e;
    campos += ", pp.id as idEspelho, l.dhAssinatura, l.ipAssinante, pa.apelido";

    // For one given mirror the query starts from the person's period and reaches the days through
    // a left join, so a period without days still returns a row. Otherwise it starts from the
    // days.
    const bool comEspelho = fIdEspelho >= 1;
    TQueryBuilder b(comEspelho ? "pt_periodos_pessoas" : "pt_espelhoponto", comEspelho ? "pp" : "ep", true);
    b.setConexaoInterna(&fConexao);
    b.setFields(campos);
    // Joined by person alone, this pairs each day with every period of that person. The date
    // conditions in setWherePadrao then keep the period that covers the day.
    if (!comEspelho)
        b.addLeftJoin("pt_periodos_pessoas", "pp", "pp.idPessoa = ep.idPessoa");
    b.addLeftJoin("pessoas", "p", "p.id = pp.idPessoa");
    // The log holds its key as text, hence the cast. A mirror without an entry keeps null
    // signature columns.
    b.addLeftJoin("log_emissao_comprovantes", "l",
                  "l.idPessoa = pp.idPessoa and l.rotina = 'ESPPTO' and l.chave = cast( pp.id as varchar )");
    b.addLeftJoin("pessoas", "pa", "pa.id = l.idPessoaAss");
    // Without a full date range the join itself is limited to the chosen competence, the same
    // limit that setWherePadrao sets.
    b.addLeftJoin("pt_periodos", "pe",
                  comPeriodo ? std::string("pe.id = pp.idPeriodo")
                             : "pe.id = pp.idPeriodo and pe.idCompetencia = " + std::to_string(idCompetencia));
    b.addLeftJoin("competencias", "cp", "cp.id = pe.idCompetencia");
    b.addLeftJoin("competencias", "cf", "cf.id = pe.idCompetenciaFolha");
    // Keeps memberships that overlap the period: begun by its last day and not ended before its
    // first. For a period of 1 to 31 March, one from 20 February to 5 March matches and one that
    // ended on 28 February does not.
    b.addLeftJoin("pt_grupos_batimentos_pessoas", "gp",
                  "gp.idPessoa = pp.idPessoa and pe.idGrupoBatimento = gp.idGrupoBatimento and gp.dataInicio <= "
                  "pe.DataFim and ( gp.dataFim IS NULL OR gp.dataFim >= pe.dataInicio )");
    // Alias d is always the table of the secondary break, so the select list can read d.nome in
    // both cases. The person's own department is then joined as dd.
    if (fTipoQuebraSecundaria == tpCentroCusto)
    {
        b.addLeftJoin("departamentos", "dd", "dd.codigo = p.codDepartamento");
        b.addLeftJoin("fp_centroCustos", "d", "d.codigo = " + q);
    }
    else
        b.addLeftJoin("departamentos", "d", "d.codigo = " + q);
    b.addLeftJoin("fp_centroCustos", "cc", "cc.codigo = p.codCentroCusto");
    b.addLeftJoin("cargos", "c", "c.codigo = p.codCargo");
    b.addLeftJoin("hierarquias", "h", "h.codigo = p.codHierarquia");
    b.addLeftJoin("unidades_negocio", "u", "u.codigo = p.codUnidadeNegocio");
    // This join comes after gp and pe because its condition reads their dates. It also does the
    // work of the date conditions, which setWherePadrao leaves out for a given mirror.
    if (comEspelho)
        b.addLeftJoin("pt_espelhoponto", "ep",
                      "ep.idPessoa = pp.idPessoa AND ep.dataPonto BETWEEN " +
                          maiorData("gp.dataInicio", "pe.dataInicio") + " AND " +
                          menorData(menorData("coalesce( gp.dataFim, pe.dataFim )", "pe.dataFim"), "pe.dataFim"));
    b.addLeftJoin("tabela_feriados", "tf", "tf.id = ep.idFeriado");
    b.addLeftJoin("horarioTrabalho", "ht", "ep.prog_idHorario = ht.id");
    b.addLeftJoin("tabela_movimentacoes", "tm", "ep.codMovimentacao = tm.codigo");
    b.addLeftJoin("tabela_situacoes", "s", "tm.codSituacao = s.codigo");
    b.addLeftJoin("cargahoraria", "ch", "ch.id = p.idcargahoraria");
    // Payments are summed per person and date before the join; joined directly, two payments on
    // one day would return that day twice. The builder gets a bare pointer, so pagos has to stay
    // alive until getInstruction has written the SQL.
    auto pagos = std::make_unique<TQueryBuilder>("pt_bh_movimentacoes", "", false);
    pagos->setFields(
        "idPessoa, dataBanco, sum( pck_kv9_ponto.centesimalToMinute( abs( qtdHorasPagas ) ) ) qtdHorasPagas");
    pagos->addWhere("dataBanco between :PDI and :PDF");
    pagos->setGroupBy("idPessoa, dataBanco");
    b.addLeftJoin(pagos.get(), "bh", "bh.idPessoa = ep.idPessoa and bh.dataBanco = ep.dataPonto");

    std::string w = setWherePadrao(true);
    // Added here and not in setWherePadrao, so that the programmed-hours query is not cut down to
    // days with an irregularity.
    if (fApenasIrregularidades)
        w += " and ep.irregularidade is not null";
    b.addWhere(w);

    const std::string nome = ordemNome("p.nome");
    // Each order ends with person and date, which puts a person's days together in sequence. The
    // %s marks where the grouping by department may be inserted.
    const std::string ordens[] = {"%s " + nome + ", ep.idPessoa, ep.dataPonto",
                                  "%s p.codigo, ep.idPessoa, ep.dataPonto",
                                  "%s p.codCentroCusto, " + nome + ", ep.idPessoa, ep.dataPonto",
                                  "%s p.codCentroCusto, p.codigo, ep.idPessoa, ep.dataPonto"};
    // An ordem outside 0 to 3 leaves the statement without any order. With ordem 1, a break by
    // hierarchy and grouping by department, the result is "p.codHierarquia, codDepartamento,
    // p.codigo, ep.idPessoa, ep.dataPonto".
    if (ordem >= 0 && ordem <= 3)
    {
        std::string o = ordens[ordem];
        o.replace(o.find("%s"), 2, fAgruparDepartamento ? "codDepartamento," : "");
        b.setOrderBy((fTipoQuebraPrincipal == tpHierarquia ? "p.codHierarquia, " : "p.codUnidadeNegocio, ") + o);
    }

    b.setModoHistorico(true);
    // Declared outside the block below because the builder receives only a bare pointer, and the
    // statement is written after that block has ended.
    std::unique_ptr<TCompetenciaFolha> compFolha;
    if (fIdCompFolha >= 1)
    {
        // The competence and whether it has history, in one statement on the mirror's connection.
        compFolha = std::make_unique<TCompetenciaFolha>(
            TCompetenciaFolha::TCarregarComHistorico{fIdCompFolha, &b.getProcessosHistoricos(), fConexao});
        b.setCompetencia(compFolha.get());
    }
    TExADOQuery qry;
    qry.setConnection(&fConexao);
    qry.setEnableBCD(false);
    // Some twenty tables joined by keys: planning it for each person's values costs several times running it.
    qry.setPlanoGenerico(true);
    const std::string sql = b.getInstruction();
    qry.setSQL(sql);
    vincularDatas(qry.Parameters(), true);
    // The caller's reads and the justifications go with the mirror's statement, in one round trip.
    std::unique_ptr<TADOQuery> justificativas = fJuntas.empty() ? nullptr : consultaJustificativas();
    // The second entry is null when the caller added no reads of its own or when there is no full
    // date range. In the first case justificativasDoDia reads the justifications when the first
    // row asks for them.
    std::vector<TADOQuery*> juntas{&qry, justificativas.get()};
    juntas.insert(juntas.end(), fJuntas.begin(), fJuntas.end());
    // The caller's queries belong to this run only; left in the list, they would be opened again
    // by the next one.
    fJuntas.clear();
    TADOQuery::abrirJuntas(fConexao, juntas);
    consultado(qry);
    // Has to happen before the row loop, whose remarks look the justifications up.
    if (justificativas)
        lerJustificativas(*justificativas);
    TDebugPortal::getInstancia().log(dpEspelhoPonto, "Consulta: " + sql);

    // The query's columns are created first and in the query's order, because moverValores copies
    // by count; the calculated and extra columns come after them. The dataset is separate from the
    // query, so rows can be changed without touching the database.
    qrEspelhoPonto = std::make_unique<TDataSet>();
    for (const auto& def : qry.FieldDefs())
        qrEspelhoPonto->addFieldDef(def.nome, def.tipo, def.tamanho, false);
    qrEspelhoPonto->addFieldDef("descCompetenciaPonto", TFieldType::ftString, 30);
    qrEspelhoPonto->addFieldDef("descCompetenciaFolha", TFieldType::ftString, 30);
    qrEspelhoPonto->addFieldDef("observacao", TFieldType::ftString, 150);
    qrEspelhoPonto->addFieldDef("qtdBancoHoras", TFieldType::ftFloat);
    for (const auto& [nome, e] : aExtraFields)
        qrEspelhoPonto->addFieldDef(nome, e.dataType, e.size);
    qrEspelhoPonto->CreateDataSet();
    // The summary holds one row per person with its totals in minutes. Whether this dataset exists
    // later decides where montarConsultaFaixaEventos writes the overtime.
    if (fEspelhoResumido)
    {
        qrResumoEspelho = std::make_unique<TDataSet>();
        for (const char* campo : {"id", "idPessoa", "horasNormais", "horasFaltas", "bancoHoras", "horasExtrasNorm",
                                  "horasExtrasEspe", "adicionalNoturno"})
            qrResumoEspelho->addFieldDef(campo, TFieldType::ftInteger);
        qrResumoEspelho->addFieldDef("totalAdicionalNoturno", TFieldType::ftString, 8);
        qrResumoEspelho->CreateDataSet();
    }

    TDataSet& ds = *qrEspelhoPonto;
    // Number of columns that come from the query, taken from qry so that the calculated ones at
    // the end are left out of the copy.
    const int n = qry.FieldCount();
    // The fields written for every row, found once.
    TField& dataInicio = ds.FieldByName("dataInicio");
    TField& dataFim = ds.FieldByName("dataFim");
    TField& observacao = ds.FieldByName("observacao");
    TField& credito = ds.FieldByName("bh_qtdCredito");
    TField& debito = ds.FieldByName("bh_qtdDebito");
    TField& qtdBancoHoras = ds.FieldByName("qtdBancoHoras");
    TField& descCompetenciaPonto = ds.FieldByName("descCompetenciaPonto");
    TField& descCompetenciaFolha = ds.FieldByName("descCompetenciaFolha");
    TField& mesCompetenciaPonto = ds.FieldByName("mesCompetenciaPonto");
    TField& anoCompetenciaPonto = ds.FieldByName("anoCompetenciaPonto");
    TField& mesCompetenciaFolha = ds.FieldByName("mesCompetenciaFolha");
    TField& anoCompetenciaFolha = ds.FieldByName("anoCompetenciaFolha");
    for (qry.First(); !qry.Eof(); qry.Next())
    {
        ds.Append();
        // The copy comes before everything else in the loop, since the remark, the bank hours and
        // the summary read their input from this row.
        ds.moverValores(qry, n);
        // With a full range, the header dates show what was requested and not the overlap
        // calculated by the SQL.
        if (comPeriodo)
        {
            dataInicio.setAsDateTime(dtIni);
            dataFim.setAsDateTime(dtFim);
        }
        if (fEspelhoResumido)
        {
            observacao.setAsString(getObservacaoResumida());
            // Bank hours of the day in minutes, credit less debit, so the value may be negative: a
            // credit of 02:00 and a debit of 00:30 give 1.5 hours, or 90. It stays null when the
            // day has neither, and must be set before feedResumo, which adds it up.
            if (!credito.IsNull() || !debito.IsNull())
                qtdBancoHoras.setAsFloat(centesimalToMinute(
                    Currency::fromDouble(horasToFloat(credito.AsDateTime()) - horasToFloat(debito.AsDateTime()))));
            feedResumo();
        }
        else
            observacao.setAsString(getObservacao());
        descCompetenciaPonto.setAsString(textoCompetencia(mesCompetenciaPonto, anoCompetenciaPonto));
        descCompetenciaFolha.setAsString(textoCompetencia(mesCompetenciaFolha, anoCompetenciaFolha));
        // Called before Post, while the row is still open, so the callback can fill the extra
        // fields or change any other column.
        if (fAoMontarDia)
            fAoMontarDia(ds);
        ds.Post();
    }
    ds.First();
    montarParametros();
}

// Adds the current day to its person's summary row, creating that row on the person's first day.
// It reads the day row before it is posted. The overtime totals are not touched here;
// montarConsultaFaixaEventos adds them later.
void TConsultaEspelhoPonto::feedResumo()
{
    TDataSet& ds = *qrEspelhoPonto;
    TDataSet& r = *qrResumoEspelho;
    const Variant pessoa = ds.FieldByName("idPessoa").Value();
    if (r.Locate("idPessoa", pessoa))
        r.Edit();
    else
    {
        r.Append();
        r.FieldByName("idPessoa").setValue(pessoa);
    }
    // Adds a time column in minutes: two days of 08:00 give 480 + 480 = 960. Null, zero or
    // negative times are passed over, so a total with nothing to add stays null.
    const auto somar = [&](const char* origem, const char* destino) {
        const TDateTime h = ds.FieldByName(origem).AsDateTime();
        if (h.value() > 0)
            r.FieldByName(destino).setAsInteger(r.FieldByName(destino).AsInteger() + minutosDe(h));
    };
    somar("qtdHorasTrab", "horasNormais");
    somar("qtdHorasFalta", "horasFaltas");
    somar("qtdHorasAdicNoturno", "adicionalNoturno");
    TField& banco = ds.FieldByName("qtdBancoHoras");
    // This column is already in minutes and may be negative, so it is added directly; minutosDe
    // would turn a debit into 0.
    if (!banco.IsNull())
        r.FieldByName("bancoHoras")
            .setAsInteger(r.FieldByName("bancoHoras").AsInteger() +
                          static_cast<int64_t>(std::llround(banco.AsFloat())));
    r.Post();
}

void TConsultaEspelhoPonto::consultarJustificativas()
{
    // Set before the query is built, because without a full date range there is no query at all;
    // otherwise each row would try again.
    fJustificativasLidas = true;
    if (std::unique_ptr<TADOQuery> q = consultaJustificativas())
    {
        q->Open();
        lerJustificativas(*q);
    }
}

// Prepares the query without opening it, so that it can travel with the day query or be opened
// alone by consultarJustificativas. Returns null when there is no full date range, and the caller
// owns the result.
std::unique_ptr<TADOQuery> TConsultaEspelhoPonto::consultaJustificativas()
{
    if (!(dtIni.value() > 0 && dtFim.value() > 0))
        return nullptr;
    // The mirror of one person needs only that person's justifications, not the whole company's in the period.
    const bool umaPessoa = idPessoa > 0 && fIdEspelho < 1 && !(fIdsPessoas && !fIdsPessoas->empty());
    auto q = std::make_unique<TADOQuery>(&fConexao);
    q->setSQL("select j.idPessoa, j.dataEspelhoPonto, j.qtdHorasAbonoFalta, t.nome, t.acaoJustificativa "
              "from pt_justificativas j left join pt_tabela_justificativas t on j.idjustificativa = t.id "
              "where j.dataEspelhoPonto >= :P0 and j.dataEspelhoPonto <= :P1" +
              std::string(umaPessoa ? " and j.idPessoa = :P2" : "") + " order by j.idPessoa, j.dataEspelhoPonto");
    q->ParamByName("P0").setValue(Variant(DateOf(dtIni)));
    q->ParamByName("P1").setValue(Variant(DateOf(dtFim)));
    // :P2 exists in the SQL only for a single person, so it is bound under the same condition that
    // wrote it.
    if (umaPessoa)
        q->ParamByName("P2").setValue(Variant(int64_t{idPessoa}));
    return q;
}

// Groups the rows by person and whole day number. The floor drops any time of day, so the key
// equals the one that justificativasDoDia builds from dataPonto. Several justifications on one day
// keep the order in which the query returned them.
void TConsultaEspelhoPonto::lerJustificativas(TADOQuery& q)
{
    fJustificativasLidas = true;
    consultado(q);
    for (q.First(); !q.Eof(); q.Next())
        fJustificativas[{q.FieldByName("idPessoa").AsInteger(),
                         static_cast<int>(std::floor(q.FieldByName("dataEspelhoPonto").AsDateTime().value()))}]
            .push_back({q.FieldByName("nome").AsString(), Trim(q.FieldByName("acaoJustificativa").AsString()),
                        q.FieldByName("qtdHorasAbonoFalta").AsDateTime()});
}

// Returns the justifications for the current row of qrEspelhoPonto, reading them on first use. The
// result is null for a day without any, never an empty list, and points into fJustificativas, so
// the caller must not keep it beyond that map's next change.
const std::vector<TConsultaEspelhoPonto::TJustificativaDia>* TConsultaEspelhoPonto::justificativasDoDia()
{
    if (!fJustificativasLidas)
        consultarJustificativas();
    TDataSet& ds = *qrEspelhoPonto;
    const auto it =
        fJustificativas.find({ds.FieldByName("idPessoa").AsInteger(),
                              static_cast<int>(std::floor(ds.FieldByName("dataPonto").AsDateTime().value()))});
    return it == fJustificativas.end() ? nullptr : &it->second;
}

namespace
{
// A justification's name with its hours; the first part of a text shows the hours only for a type with an action.
std::string textoJustificativa(const std::string& nome, const std::string& acao, TDateTime horas, bool primeira)
{
    std::string t = nome;
    // Callers pass "text still empty" as primeira, so a justification that follows a holiday's
    // name already shows its hours even without an action.
    if (HHMM(horas, true).value() > 0 && (!primeira || !acao.empty()))
        t += " (" + getTextMais24Horas(horas) + ")";
    return t;
}

// The separator goes in only when there is text before it, so the result never begins with one.
void juntar(std::string& texto, const std::string& parte, const std::string& separador)
{
    if (!texto.empty())
        texto += separador;
    texto += parte;
}
} // namespace

// Full remark for the current day: every part that applies, in fixed order and separated by
// carriage returns. These are holiday, irregularities, movement, day-off schedule and
// justifications.
std::string TConsultaEspelhoPonto::getObservacao()
{
    TDataSet& ds = *qrEspelhoPonto;
    const auto* justificativas = justificativasDoDia();
    const std::string cr = "\r";
    std::string t;
    if (!ds.FieldByName("FERIADO").IsNull())
        juntar(t, ds.FieldByName("FERIADO").AsString(), cr);
    TField& irr = ds.FieldByName("irregularidade");
    // A justified day does not show its irregularities, since the justification takes their place.
    // On other days absence and delay can both appear.
    if (!irr.IsNull() && !justificativas)
    {
        if (irregular(8, irr.AsInteger()))
            juntar(t, "FALTA", cr);
        if (irregular(10, irr.AsInteger()))
            juntar(t, "ATRASO", cr);
    }
    TField& mov = ds.FieldByName("MOVIMENTACAO");
    if (!mov.IsNull())
        juntar(t, ds.FieldByName("situacao").AsString() + "(" + mov.AsString() + ")", cr);
    // A horarioFolga of "1" marks a day-off schedule. Its name is shown only without a movement,
    // which would already explain the day.
    if (!ds.FieldByName("IDHORA").IsNull() && Trim(ds.FieldByName("horarioFolga").AsString()) == "1" && mov.IsNull())
        juntar(t, ds.FieldByName("horario").AsString(), cr);
    if (justificativas)
        for (const auto& j : *justificativas)
            juntar(t, textoJustificativa(j.nome, j.acao, j.qtdHorasAbonoFalta, t.empty()), cr);
    return t;
}

// Short remark, where one reason wins instead of all being joined. The order is holiday, day-off
// schedule without a movement, then the movement if there is no irregularity, and last the
// irregularity itself. A justification replaces any of them.
std::string TConsultaEspelhoPonto::getObservacaoResumida()
{
    TDataSet& ds = *qrEspelhoPonto;
    TField& mov = ds.FieldByName("MOVIMENTACAO");
    TField& irr = ds.FieldByName("irregularidade");
    std::string t;
    if (!ds.FieldByName("FERIADO").IsNull())
        t = ds.FieldByName("FERIADO").AsString();
    else if (!ds.FieldByName("IDHORA").IsNull() && Trim(ds.FieldByName("horarioFolga").AsString()) == "1" &&
             mov.IsNull())
        t = ds.FieldByName("horario").AsString();
    else if (irr.IsNull())
    {
        if (!mov.IsNull())
            t = ds.FieldByName("situacao").AsString() + "(" + mov.AsString() + ")";
    }
    else
    {
        if (irregular(8, irr.AsInteger()))
            t = "FALTA";
        // Tested after the absence and assigned over it, so a day with both shows "ATRASO".
        if (irregular(10, irr.AsInteger()))
            t = "ATRASO";
    }
    // Depending on fJustificativaResumo, the day shows the justifications' names joined by " / "
    // or just one fixed word. Clearing the text first drops the holiday or irregularity found
    // above.
    if (const auto* justificativas = justificativasDoDia())
    {
        if (fJustificativaResumo)
        {
            t.clear();
            for (const auto& j : *justificativas)
                juntar(t, textoJustificativa(j.nome, j.acao, j.qtdHorasAbonoFalta, t.empty()), " / ");
        }
        else
            t = "JUSTIFICADO";
    }
    return t;
}

// Fills the input parameters that accompany the datasets. The flags and the main break travel as
// text ("1", "0", "tpHierarquia"), so whoever reads them depends on these exact spellings.
void TConsultaEspelhoPonto::montarParametros()
{
    const auto add = [this](const std::string& nome, TFieldType tipo, const Variant& valor) {
        fParametros.CreateParam(nome, tipo, TParamDirection::pdInput).setValue(valor);
    };
    // The code mask and the group's title both follow the secondary break, to match what
    // codDepartamento and departamento contain.
    const bool cc = fTipoQuebraSecundaria == tpCentroCusto;
    add("ppHextraPorEvento", TFieldType::ftBoolean, Variant(heEventos));
    add("ppPeriodo", TFieldType::ftString, Variant(DateToStr(dtIni) + " a " + DateTimeToStr(dtFim)));
    add("ppMaiorIrregularidade", TFieldType::ftInteger, Variant(static_cast<int64_t>(31)));
    add("ppMaskDepartamento", TFieldType::ftString, Variant(cc ? fMascaraCCustoAtual : MASK_DEPARTAMENTO()));
    add("ppNomeGrupoDepartamento", TFieldType::ftString, Variant(std::string(cc ? "Centro de custo" : "Departamento")));
    add("ppVersao", TFieldType::ftString, Variant(std::string("19.2.1")));
    add("ppExibirSaldoMensalBH", TFieldType::ftString, Variant(std::string(fSaldoMensalBH ? "1" : "0")));
    add("ppTipoQuebraPrincipal", TFieldType::ftString,
        Variant(std::string(fTipoQuebraPrincipal == tpHierarquia ? "tpHierarquia" : "tpUnidadeNegocio")));
}

// Lists the programmed shifts, one row per person, schedule and shift. It repeats the joins of the
// day query because setWherePadrao names their aliases.
void TConsultaEspelhoPonto::montarConsultaHariorioProg()
{
    qrHorarioProg = std::make_unique<TDataSet>();
    qrHorarioProg->addFieldDef("id", TFieldType::ftInteger);
    qrHorarioProg->addFieldDef("idHorario", TFieldType::ftInteger);
    qrHorarioProg->addFieldDef("idPessoa", TFieldType::ftInteger);
    qrHorarioProg->addFieldDef("entrada", TFieldType::ftTime);
    qrHorarioProg->addFieldDef("saida", TFieldType::ftTime);
    qrHorarioProg->addFieldDef("descricao", TFieldType::ftString, 20);
    qrHorarioProg->CreateDataSet();
    qrHorarioProg->setIndexFieldNames("idPessoa");

    TQueryBuilder b("pt_espelhoponto", "ep", true);
    b.setConexaoInterna(&fConexao);
    b.setFields("ep.idpessoa, ht.id idHorario, ht.entrada1, ht.entrada2, ht.entrada3, ht.entrada4, ht.saida1, "
                "ht.saida2, ht.saida3, ht.saida4");
    b.addLeftJoin("pessoas", "p", "p.id = ep.idPessoa");
    b.addLeftJoin("pt_periodos_pessoas", "pp", "pp.idPessoa = p.id");
    const bool comPeriodo = dtIni.value() > 0 && dtFim.value() > 0;
    b.addLeftJoin("pt_periodos", "pe",
                  comPeriodo ? std::string("pe.id = pp.idPeriodo")
                             : "pe.id = pp.idPeriodo and pe.idCompetencia = " + std::to_string(idCompetencia));
    b.addLeftJoin("pt_grupos_batimentos_pessoas", "gp",
                  "gp.idPessoa = p.id and pe.idGrupoBatimento = gp.idGrupoBatimento and gp.dataInicio <= pe.DataFim "
                  "and ( gp.dataFim IS NULL OR gp.dataFim >= pe.dataInicio )");
    // The summary shows the schedule registered for the person; otherwise the schedules actually
    // programmed for the days are listed, which may be several per person.
    b.addLeftJoin("horariotrabalho", "ht",
                  fEspelhoResumido ? "p.idhorarioTrabalho = ht.id" : "ep.prog_idhorario = ht.id");
    const std::string q = expressaoQuebraSecundaria();
    if (fTipoQuebraSecundaria == tpCentroCusto)
    {
        b.addLeftJoin("departamentos", "dd", "dd.codigo = p.codDepartamento");
        b.addLeftJoin("fp_centroCustos", "d", "d.codigo = " + q);
    }
    else
        b.addLeftJoin("departamentos", "d", "d.codigo = " + q);
    // The two extra conditions also drop rows where no schedule was found, because the left join
    // leaves its columns null.
    b.addWhere(setWherePadrao(false) + " and (ht.entrada is not null) and (ht.saida is not null)");
    // Reduces the days to distinct schedules: twenty days worked on the same one give a single
    // row.
    b.setGroupBy("ep.idpessoa, ht.id, ht.entrada1, ht.entrada2, ht.entrada3, ht.entrada4, ht.intervalo1, "
                 "ht.intervalo2, ht.intervalo3, ht.saida1, ht.saida2, ht.saida3, ht.saida4");
    b.setOrderBy("ep.idpessoa");
    TExADOQuery qry;
    qry.setConnection(&fConexao);
    qry.setSQL(b.getInstruction());
    vincularDatas(qry.Parameters(), false);
    qry.Open();
    consultado(qry);
    // A schedule is spread over numbered column pairs, and each complete pair becomes a row. With
    // 08:00 to 12:00 and 13:00 to 17:00 filled and the other pairs null, the result is "1ª
    // Jornada" and "2ª Jornada". The summary looks at the first two pairs only.
    const int jornadas = fEspelhoResumido ? 2 : 4;
    for (qry.First(); !qry.Eof(); qry.Next())
        for (int j = 1; j <= jornadas; ++j)
        {
            TField& e = qry.FieldByName("entrada" + std::to_string(j));
            TField& s = qry.FieldByName("saida" + std::to_string(j));
            if (e.IsNull() || s.IsNull())
                continue;
            qrHorarioProg->Append();
            qrHorarioProg->FieldByName("idPessoa").setValue(qry.FieldByName("idPessoa").Value());
            qrHorarioProg->FieldByName("idHorario").setValue(qry.FieldByName("idHorario").Value());
            qrHorarioProg->FieldByName("entrada").setAsDateTime(e.AsDateTime());
            qrHorarioProg->FieldByName("saida").setAsDateTime(s.AsDateTime());
            qrHorarioProg->FieldByName("descricao").setAsString(std::to_string(j) + "ª Jornada");
            qrHorarioProg->Post();
        }
    qrHorarioProg->First();
}

// Splits a day's overtime among the bands of a punch group and day type. idGrupo must be numeric
// text, since std::stoll throws on anything else; the caller skips days without a group.
std::vector<TConsultaEspelhoPonto::TEntradaFaixa>
TConsultaEspelhoPonto::getEventoHExtra(const std::string& idGrupo, const std::string& letra, TDateTime horas)
{
    // Bands are read once per group and day type. An empty result is stored too, so a group
    // without bands is not queried for every day.
    auto it = fFaixas.find({idGrupo, letra});
    if (it == fFaixas.end())
    {
        TADOQuery q(&fConexao);
        q.setSQL("select id, evento, qtdHoras from pt_faixas_extra where idGrupoBatimento = :g and tipoFaixa = :t "
                 "order by id");
        q.ParamByName("g").setValue(Variant(static_cast<int64_t>(std::stoll(idGrupo))));
        q.ParamByName("t").setValue(Variant(letra));
        q.Open();
        consultado(q);
        std::vector<TFaixa> faixas;
        for (q.First(); !q.Eof(); q.Next())
            faixas.push_back({static_cast<int>(q.FieldByName("id").AsInteger()), q.FieldByName("evento").AsString(),
                              q.FieldByName("qtdHoras").AsDateTime()});
        it = fFaixas.emplace(std::make_pair(idGrupo, letra), std::move(faixas)).first;
    }
    // A band's hours are the cumulative upper limit of the band: each takes what its limit leaves over the ones
    // before it.
    std::vector<TEntradaFaixa> r;
    double saldo = HHMM(horas, true).value(), tomado = 0;
    // With limits of 02:00 and 10:00 and 03:00 of overtime, the first band takes min(2 - 0, 3) = 2
    // hours and the second min(10 - 2, 1) = 1. This needs the limits to rise in id order, the
    // order in which they were read. Hours above the last limit are returned in no band.
    for (const auto& f : it->second)
    {
        if (!(saldo > 0))
            break;
        double porcao = std::min(HHMM(f.limite, true).value() - tomado, saldo);
        r.push_back({f.evento, TDateTime(porcao), f.id});
        saldo -= porcao;
        tomado += porcao;
    }
    return r;
}

// Walks the days already loaded and distributes their overtime. In summary mode it adds minutes to
// qrResumoEspelho; otherwise it adds hours per person and event name to qrFaixaEventos, which in
// summary mode stays empty.
void TConsultaEspelhoPonto::montarConsultaFaixaEventos()
{
    std::map<std::string, std::string> nomes;
    {
        TADOQuery q(&fConexao);
        q.setSQL("select codigo, nome from fp_eventos where codigo in( "
                 "select evento from pt_faixas_adicNoturno where evento is not null "
                 "union select evento from pt_faixas_extra where evento is not null "
                 "union select evento_pagto from pt_faixas_extra where evento_pagto is not null "
                 "union select evento_noturno from pt_faixas_extra where evento_noturno is not null "
                 "union select evento_pagto_noturno from pt_faixas_extra where evento_pagto_noturno is not null "
                 "union select evento_diurno_hor from pt_faixas_extra where evento_diurno_hor is not null "
                 "union select evento_noturno_hor from pt_faixas_extra where evento_noturno_hor is not null "
                 "union select evento_extra from pt_bh_faixas_extra where evento_extra is not null "
                 "union select evento_banco from pt_bh_faixas_extra where evento_banco is not null ) order by 1");
        q.Open();
        consultado(q);
        for (q.First(); !q.Eof(); q.Next())
            nomes[Trim(q.FieldByName("codigo").AsString())] = q.FieldByName("nome").AsString();
    }
    qrFaixaEventos = std::make_unique<TDataSet>();
    qrFaixaEventos->addFieldDef("idPessoa", TFieldType::ftInteger);
    qrFaixaEventos->addFieldDef("idEventoFx", TFieldType::ftInteger);
    qrFaixaEventos->addFieldDef("qtdHe", TFieldType::ftString, 20);
    qrFaixaEventos->addFieldDef("qtdHeAux", TFieldType::ftBCD);
    qrFaixaEventos->addFieldDef("eventoExtra", TFieldType::ftString, 30);
    qrFaixaEventos->CreateDataSet();
    qrFaixaEventos->setIndexFieldNames("idPessoa;idEventoFx");

    TDataSet& ds = *qrEspelhoPonto;
    TDataSet& fx = *qrFaixaEventos;
    for (ds.First(); !ds.Eof(); ds.Next())
    {
        if (ds.FieldByName("idGrupoBatimento").IsNull() || ds.FieldByName("qtdHorasExtras").IsNull())
            continue;
        const TDateTime data = ds.FieldByName("dataPonto").AsDateTime();
        // The first match decides, so a holiday on a Sunday is "F" and not "D". DayOfWeek counts
        // from Sunday as 1 to Saturday as 7, and a day off is considered only from Monday to
        // Friday.
        std::string letra = "N";
        if (!ds.FieldByName("idFeriado").IsNull())
            letra = "F";
        else if (DayOfWeek(data) == 1)
            letra = "D";
        else if (DayOfWeek(data) == 7)
            letra = "S";
        else if (Trim(ds.FieldByName("horarioFolga").AsString()) == "1")
            letra = "R";
        const Variant pessoa = ds.FieldByName("idPessoa").Value();
        for (const auto& e : getEventoHExtra(ds.FieldByName("idGrupoBatimento").AsString(), letra,
                                             ds.FieldByName("qtdHorasExtras").AsDateTime()))
        {
            if (!qrResumoEspelho)
            {
                // The event's name is looked up by the first four characters of its code. Rows are
                // then matched by this name, so bands whose events share a name are added into one
                // row, which keeps the id of the first band.
                const std::string nome = nomes[Trim(e.evento).substr(0, 4)];
                if (fx.Locate("idPessoa;eventoExtra", {pessoa, Variant(nome)}))
                    fx.Edit();
                else
                {
                    fx.Append();
                    fx.FieldByName("idEventoFx").setAsInteger(e.idFaixa);
                    fx.FieldByName("idPessoa").setValue(pessoa);
                    fx.FieldByName("eventoExtra").setAsString(nome);
                }
                // Centesimal hours while summing; written as hours.minutes at the end.
                const TDateTime p = e.porcao;
                // Whole days count as 24 hours, so 01:30 adds 1.5.
                const double h = std::floor(p.value()) * 24 + HourOf(p) + MinuteOf(p) / 60.0;
                fx.FieldByName("qtdHeAux").setAsFloat(fx.FieldByName("qtdHeAux").AsFloat() + h);
                fx.Post();
            }
            else
            {
                TDataSet& r = *qrResumoEspelho;
                if (!r.Locate("idPessoa", pessoa))
                    continue;
                // Only ordinary days count as normal overtime; holidays, Saturdays, Sundays and
                // days off all go to the special total.
                const char* campo = letra == "N" ? "horasExtrasNorm" : "horasExtrasEspe";
                r.Edit();
                r.FieldByName(campo).setAsInteger(r.FieldByName(campo).AsInteger() + minutosDe(e.porcao));
                r.Post();
            }
        }
    }
    ds.First();
    // Runs once all days are added, because hours.minutes can no longer be summed: 2.75 hours
    // becomes 2 + 45 / 100 = 2.45. The text column holds the same number with commas turned into
    // colons. Neither column is part of the index, so the edits do not move rows during the loop.
    for (fx.First(); !fx.Eof(); fx.Next())
    {
        const double v = fx.FieldByName("qtdHeAux").AsFloat();
        const double inteiro = std::floor(v);
        const double aux = inteiro + std::round((v - inteiro) * 60) / 100;
        fx.Edit();
        fx.FieldByName("qtdHeAux").setAsFloat(aux);
        fx.FieldByName("qtdHe").setAsString(StringReplace(FormatFloat("###,###,#00.00", aux), ",", ":"));
        fx.Post();
    }
    fx.First();
}

// The day's first treated punch shares the day's row; each further one gets a row of its own carrying only the
// person's header columns.
void TConsultaEspelhoPonto::addBatimentoTratado(const std::string& ocorrencia, const std::string& motivo,
                                                TDateTime hora)
{
    // Looks at the current row of the listing, so it must be called right after the day's row was
    // posted, with the dataset still on it. A null "tratado" means that the row has no treated
    // punch yet.
    TDataSet& t = *tmpEspelho1510;
    if (t.FieldByName("tratado").IsNull())
        t.Edit();
    else
    {
        TDataSet& ds = *qrEspelhoPonto;
        t.Append();
        for (const char* campo :
             {"idpessoa",     "matricula",     "nome",       "pis",         "dataadmissao", "coddepartamento",
              "departamento", "cargo",         "cracha",     "ctps_Numero", "ctps_Serie",   "empresa",
              "cnpj",         "EMP_END",       "EMP_BAIRRO", "EMP_CIDADE",  "EMP_UF",       "EMP_CEP",
              "EMP_NUM",      "tipoinscricao", "dataInicio", "dataFim",     "bancoHoras",   "idEspelho",
              "dhAssinatura", "ipAssinante",   "apelido"})
            t.FieldByName(campo).setValue(ds.FieldByName(campo).Value());
    }
    // The column holds a time only, so any whole days in the value are removed.
    t.FieldByName("tratado").setAsDateTime(TDateTime(hora.value() - std::floor(hora.value())));
    t.FieldByName("ocorrencia").setAsString(ocorrencia);
    t.FieldByName("motivo").setAsString(motivo);
    t.Post();
}

// Builds the punch listing from the finished day rows: each day is copied, its original punches
// are written into one text, and its treated punches are attached through addBatimentoTratado.
void TConsultaEspelhoPonto::montarConsultaEspelho1015()
{
    TDataSet& ds = *qrEspelhoPonto;
    tmpEspelho1510 = std::make_unique<TDataSet>();
    TDataSet& t = *tmpEspelho1510;
    // The day dataset's columns come first and in the same order, because the rows are copied by
    // position further down.
    for (const auto& def : ds.FieldDefs())
        t.addFieldDef(def.nome, def.tipo, def.tamanho, false);
    t.addFieldDef("codhorario", TFieldType::ftString, 4);
    t.addFieldDef("versaosistema", TFieldType::ftString, 20);
    t.addFieldDef("marcacoes", TFieldType::ftString, 100);
    t.addFieldDef("tratado", TFieldType::ftTime);
    t.addFieldDef("ocorrencia", TFieldType::ftString, 1);
    t.addFieldDef("motivo", TFieldType::ftString, 100);
    t.addFieldDef("novaData", TFieldType::ftBoolean);
    t.CreateDataSet();

    struct TBatida
    {
        TDateTime hora;
        std::string info, motivo;
    };
    // Punches by person and whole day number, in time order. The query is limited by date or
    // competence and not by the person filters; only keys that match a listed day are used.
    std::map<std::pair<int64_t, int>, std::vector<TBatida>> batidas;
    {
        const bool comPeriodo = dtIni.value() > 0 && dtFim.value() > 0;
        std::string sql = "select bt.idPessoa, bt.dataBatimento, bt.horaBatimento, bt.info_usuario, mt.nome motivo "
                          "from pt_batimentos bt left join pt_tabela_motivos_trat mt on bt.idmotivo = mt.id ";
        if (comPeriodo)
            sql += "where bt.databatimento >= :DI and bt.databatimento <= :DF ";
        else
            sql += "left join pt_periodos_pessoas p on p.idPessoa = bt.idPessoa left join pt_periodos pe on pe.id = "
                   "p.idPeriodo where pe.idGrupoBatimento is not null and bt.databatimento >= pe.datainicio and "
                   "bt.databatimento <= pe.datafim and pe.idCompetencia = " +
                   std::to_string(idCompetencia) + " ";
        sql += "order by bt.idPessoa, bt.dataBatimento, bt.horaBatimento";
        TADOQuery q(&fConexao);
        q.setSQL(sql);
        atribuirParametro(q.Parameters(), "DI", Variant(DateOf(dtIni)));
        atribuirParametro(q.Parameters(), "DF", Variant(DateOf(dtFim)));
        q.Open();
        consultado(q);
        for (q.First(); !q.Eof(); q.Next())
            batidas[{q.FieldByName("idPessoa").AsInteger(),
                     static_cast<int>(std::floor(q.FieldByName("dataBatimento").AsDateTime().value()))}]
                .push_back({q.FieldByName("horaBatimento").AsDateTime(), Trim(q.FieldByName("info_usuario").AsString()),
                            q.FieldByName("motivo").AsString()});
    }

    const int n = ds.FieldCount();
    bool primeira = true;
    for (ds.First(); !ds.Eof(); ds.Next())
    {
        t.Append();
        for (int i = 0; i < n; ++i)
            t.Fields(i).setValue(ds.Fields(i).Value());
        // Working schedules get their id padded with zeros to four digits, so 37 becomes "0037".
        // Days off and days without a schedule keep the code null.
        if (Trim(ds.FieldByName("horarioFolga").AsString()) == "0")
        {
            std::string cod = ds.FieldByName("IDHORA").AsString();
            t.FieldByName("codhorario").setAsString(std::string(cod.size() < 4 ? 4 - cod.size() : 0, '0') + cod);
        }
        const auto it = batidas.find({ds.FieldByName("idPessoa").AsInteger(),
                                      static_cast<int>(std::floor(ds.FieldByName("dataPonto").AsDateTime().value()))});
        std::string marcacoes;
        // Only punches marked "0" enter this text, each as hour and minute followed by two spaces,
        // such as "08:00  12:00  ". In this format "nn" stands for minutes.
        if (it != batidas.end())
            for (const auto& b : it->second)
                if (b.info == "0")
                    marcacoes += FormatDateTime("hh:nn", b.hora) + "  ";
        t.FieldByName("marcacoes").setAsString(marcacoes);
        // False on the very first day row and true on each later one. The extra rows for treated
        // punches leave it null.
        t.FieldByName("novaData").setAsBoolean(!primeira);
        primeira = false;
        // The row is posted before the treated punches are added, since addBatimentoTratado opens
        // it again itself.
        t.Post();
        // Each filled column named in ESP_IGNORADO holds the time of a disregarded punch. These
        // are listed before the included and pre-assigned ones.
        for (const auto& campo : ESP_IGNORADO)
        {
            TField& f = ds.FieldByName(std::string(campo));
            if (!f.IsNull())
                addBatimentoTratado("D", "Batimento desconsiderado", f.AsDateTime());
        }
        if (it != batidas.end())
            for (const auto& b : it->second)
            {
                // "1" becomes an "I" entry with the reason stored for the punch, while "2" becomes
                // a "P" entry with a fixed text. Other marks add no row here.
                if (b.info == "1")
                    addBatimentoTratado("I", b.motivo, b.hora);
                else if (b.info == "2")
                    addBatimentoTratado("P", "Batimento pré-assinalado", b.hora);
            }
    }
    ds.First();
    t.First();
}
