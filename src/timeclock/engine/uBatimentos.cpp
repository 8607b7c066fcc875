/*
 * Builds and opens the queries a time-clock run works from, and composes the SQL of the
 * punch-group range. The setters normalise and store filters, and the load methods read those
 * filters at the moment they are called, so period, person, filters and part have to be set before
 * a load. Each load puts its result in a query member that the object owns, the getters lend it
 * out, and fecharConsultas drops it. User text reaches the SQL quoted or rebuilt from parsed
 * integers, while dates travel as parameters or as to_date literals.
 */
#include "uBatimentos.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uCompetenciaPonto.h"
#include "uExceptions.h"

#include <algorithm>
#include <charconv>

namespace
{
// Accepts the text only when the number fills it to the end: "12a" stops the parse early and
// fails, and so do an empty text and a value too large for long long. Blanks are not skipped,
// which is why the callers trim first. Negative numbers pass.
bool inteiro(std::string_view texto, long long& valor)
{
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return erro == std::errc() && fim == texto.data() + texto.size() && !texto.empty();
}

// Despite its name it hands back a query that is still closed, so that the caller can bind
// parameters before Open.
std::unique_ptr<TExADOQuery> abrir(TADOConnection& conexao, const std::string& sql)
{
    auto q = std::make_unique<TExADOQuery>();
    q->setConnection(&conexao);
    q->setSQL(sql);
    return q;
}
} // namespace

TBatimentos::TBatimentos(TADOConnection& conexao) : fConexao(conexao)
{
    // With several rows the lowest id decides. Only the first character is kept and its case is
    // not changed, so a lower-case "c" would match no branch of colunaOrdemPessoas and leave the
    // people unordered.
    const auto q = abrir(fConexao, "select identificador from pt_parametros_gerais order by id");
    q->Open();
    if (!q->IsEmpty())
    {
        const std::string identificador = Trim(q->FieldByName("identificador").AsString());
        if (!identificador.empty())
            fIdentificador = identificador[0];
    }
}

TBatimentos::~TBatimentos() = default;

std::unique_ptr<TExADOQuery> TBatimentos::novaConsulta(const std::string& sql) const
{
    return abrir(fConexao, sql);
}

void TBatimentos::setPeriodo(TDateTime dataInicio, TDateTime dataFim)
{
    // The time of day is dropped because the queries compare both ends inclusively as whole days.
    fDataInicio = DateOf(dataInicio);
    fDataFim = DateOf(dataFim);
    fInicioPeriodoColaborador = fDataInicio;
    fFimPeriodoColaborador = fDataFim;
}

void TBatimentos::setCargo(const std::string& codigo)
{
    codCargo = Trim(codigo);
}

void TBatimentos::setDepartamento(const std::string& codigo)
{
    codDepartamento = Trim(codigo);
}

void TBatimentos::setHierarquia(const std::string& codigo)
{
    codHierarquia = Trim(codigo);
}

void TBatimentos::setIdsGruposBatimento(const std::string& ids)
{
    // The list is written into the people query, so only integers may pass.
    std::string normalizada;
    size_t inicio = 0;
    const std::string texto = Trim(ids);
    // The loop also runs when inicio equals the size, so a trailing comma leaves an empty piece
    // and is refused: in "1," the second piece starts at 2, the size, and fails. An empty text
    // skips the loop and clears the list.
    while (!texto.empty() && inicio <= texto.size())
    {
        const size_t virgula = std::min(texto.find(',', inicio), texto.size());
        long long valor = 0;
        if (!inteiro(Trim(texto.substr(inicio, virgula - inicio)), valor))
            throw EArgumentoInvalido("Lista de grupos de batimento inválida: " + ids);
        // Writing the parsed number back normalises the text: " 007, 12" becomes "7,12".
        normalizada += (normalizada.empty() ? "" : ",") + std::to_string(valor);
        inicio = virgula + 1;
    }
    // Assigned only after the whole list has parsed, so a refused list leaves the former one in
    // force.
    idsGruposBatimento = normalizada;
}

void TBatimentos::setGrupoBatimento(const std::string& grupoBatimento)
{
    long long valor = 0;
    // The upper bound is tested before the cast, because 3000000000 does not fit an int. Zero is
    // what the filters read as "no group".
    idGrupoBatimento =
        inteiro(Trim(grupoBatimento), valor) && valor > 0 && valor <= INT32_MAX ? static_cast<int>(valor) : 0;
}

void TBatimentos::setParte(int parte, int partes)
{
    // The number of parts is fixed first, since clamp needs an upper bound that is not below the
    // lower one. Part 5 of 3 becomes part 2, and 0 parts becomes a single one.
    fPartes = std::max(partes, 1);
    fParte = std::clamp(parte, 0, fPartes - 1);
}

std::string TBatimentos::filtroParte(const std::string& coluna) const
{
    // With 4 parts, part 1 takes the ids 1, 5, 9 and so on. Parts do not overlap, and together
    // they cover the non-negative ids.
    if (fPartes <= 1)
        return "";
    return " and " + coluna + " % " + std::to_string(fPartes) + " = " + std::to_string(fParte);
}

std::string TBatimentos::colunaOrdemPessoas() const
{
    // An identifier set for the clock itself wins over the one from the general parameters; '\0'
    // means that none is set.
    switch (fIdentificadorRelogio != '\0' ? fIdentificadorRelogio : fIdentificador)
    {
    case 'C':
        return "p.cracha";
    case 'F':
        return "p.cpf";
    case 'M':
        return "p.codigo";
    case 'P':
        return "p.pis";
    default:
        return "";
    }
}

void TBatimentos::carregarPeriodos(int idCompetencia)
{
    // Replacing the member destroys the former query, so a pointer taken earlier from getPeriodos
    // must not be used after this.
    periodos = abrir(fConexao, "select * from pt_periodos where idCompetencia = :idCompetencia");
    periodos->ParamByName("idCompetencia").setValue(Variant(int64_t{idCompetencia}));
    periodos->Open();
}

void TBatimentos::carregarPessoas(bool acesso, bool refeicao)
{
    // Movements still open that began on or after the start of the run. They are joined from the
    // left, so people without one stay in the result with null movement columns.
    TQueryBuilder pm("pessoas_movimentacoes", "pm");
    pm.setFields("pm.idPessoa, pm.datainicial, tm.caracteristica, tm.codSefip");
    pm.addLeftJoin("tabela_movimentacoes", "tm", "tm.codigo = pm.codmovimentacao");
    pm.addWhere("pm.datainicial >= :pDataInicio");
    pm.addWhere("and tm.caracteristica in ('R','T') and pm.dataFinal is null");

    TQueryBuilder b("pessoas", "p", true);
    b.setConexaoInterna(&fConexao);
    b.setFields("gb.controlaPonto, gb.controlaAcesso, gb.controlaRefeicao, p.codigo, p.nome, p.codHierarquia, "
                "p.idSindicato, p.codDepartamento, p.codCargo, p.cracha, p.id, gp.idGrupoBatimento, p.tipoPessoa, "
                "p.bancoHoras, d.codMunicipio codMunic_DP, d.end_uf uf_DP, h.codMunicipio codMunic_HI, "
                "h.end_uf uf_HI, p.dataAdmissao, p.pis, p.cpf, p.dataTransferenciaEntrada, "
                "pm.datainicial dataMovimentacao, pm.caracteristica, pm.codSefip, pe.id idPeriodo, "
                "pe.bloqueado periodoBloqueado, s.bloqueado, p.dataRescisao, s.enviadoFolha, "
                "gp.dataInicio dataInicioGB, gp.dataFim dataFimGB, s.id idEspelho, l.id idLog");
    // Overlap test with an open end: for a run over 1 to 31 March, an assignment from 20 February
    // to 5 March counts. Someone assigned to two groups in the range comes out once for each.
    b.addLeftJoin("pt_grupos_batimentos_pessoas", "gp",
                  "gp.idPessoa = p.id and gp.dataInicio <= :pDataFim and ( gp.dataFim IS NULL OR gp.dataFim >= "
                  ":pDataInicio )");
    b.addLeftJoin("pt_grupos_batimentos", "gb", "gb.id = gp.idGrupoBatimento");
    b.addLeftJoin("pt_periodos", "pe",
                  "pe.idGrupoBatimento = gp.idGrupoBatimento and pe.dataInicio <= :pDataFim and pe.dataFim >= "
                  ":pDataInicio");
    b.addLeftJoin("departamentos", "d", "d.codigo = p.codDepartamento");
    b.addLeftJoin("hierarquias", "h", "h.codigo = p.codHierarquia");
    b.addLeftJoin(&pm, "pm", "pm.idpessoa = p.id");
    b.addLeftJoin("pt_periodos_pessoas", "s", "s.idPeriodo = pe.id and s.idPessoa = p.id");
    b.addLeftJoin("log_emissao_comprovantes", "l",
                  "l.idPessoa = p.id and l.rotina = 'ESPPTO' and l.chave = cast( s.id as varchar )");
    b.addWhere("( coalesce( p.dataTransferenciaEntrada, p.dataAdmissao ) <= :pDataFim or p.dataAdmissao is null)");
    b.addWhere("and p.tipoPessoa in ('F','E','D','A', 'S')");
    // A run for one person drops the demand for a group and the dismissal test, but the control
    // flags below still need a joined group with at least one of them on.
    if (fIdPessoa <= 0)
        b.addWhere("and gp.idGrupoBatimento is not null and ( p.dataRescisao is null or p.dataRescisao >= "
                   ":pDataInicio )");
    else
        b.addWhere("and p.id = " + std::to_string(fIdPessoa));
    aplicarFiltrosAdicionais(b);
    // The builder gets the condition without its leading blank. The guard is needed because
    // substr(1) throws on the empty string that a single part gives.
    if (fPartes > 1)
        b.addWhere(filtroParte("p.id").substr(1));
    b.addWhere(std::string("and ( gb.controlaPonto = 'S'") + (acesso ? " or gb.controlaAcesso = 'S'" : "") +
               (refeicao ? " or gb.controlaRefeicao = 'S'" : "") + ")");
    if (const std::string ordem = colunaOrdemPessoas(); !ordem.empty())
        b.setOrderBy(ordem);
    pessoas = b.CreateQuery(false);
    TParams& params = pessoas->Parameters();
    // The start and end names occur in several joins and conditions, so the list is walked and
    // each occurrence is filled.
    for (int i = 0; i < params.Count(); ++i)
    {
        if (params[i].Name() == "pDataInicio")
            params[i].setValue(Variant(fDataInicio));
        else if (params[i].Name() == "pDataFim")
            params[i].setValue(Variant(fDataFim));
    }
    pessoas->Open();
}

// Runs while the people query is being built, so an override can add its own conditions. Each one
// starts with "and" because others already stand before it.
void TBatimentos::aplicarFiltrosAdicionais(TQueryBuilder& builder)
{
    if (!codHierarquia.empty())
        builder.addWhere("and p.codHierarquia=" + QuotedStr(codHierarquia));
    if (!codDepartamento.empty())
        builder.addWhere("and p.codDepartamento=" + QuotedStr(codDepartamento));
    if (!codCargo.empty())
        builder.addWhere("and p.codCargo=" + QuotedStr(codCargo));
    if (idGrupoBatimento > 0)
        builder.addWhere("and gp.idGrupoBatimento = " + std::to_string(idGrupoBatimento));
    else if (!idsGruposBatimento.empty())
        builder.addWhere("and gp.idGrupoBatimento in (" + idsGruposBatimento + ")");
}

void TBatimentos::carregarCrachasProvisorios(TDateTime dataInicio, TDateTime dataFim)
{
    std::string sql = "select * from pt_pessoas_crachasProvisorios where dataInicio <= :P0 and dataFim >= :P1";
    if (fIdPessoa > 0)
        sql += " and idPessoa=" + std::to_string(fIdPessoa);
    crachasProvisorios = abrir(fConexao, sql + " order by numCracha, dataInicio");
    // The ends are crossed on purpose: a badge overlaps the range when it starts by the range's
    // end and ends no earlier than the range's start.
    crachasProvisorios->ParamByName("P0").setValue(Variant(dataFim));
    crachasProvisorios->ParamByName("P1").setValue(Variant(dataInicio));
    crachasProvisorios->Open();
}

std::string TBatimentos::getConsultaGruposBatimentos(bool allFields)
{
    TCompetenciaPonto* competencia = getCompetenciaPonto();
    if (!competencia)
        throw EBaseException("Competência do ponto não definida.");
    return getConsultaGruposBatimentos(allFields, competencia->getId());
}

std::string TBatimentos::getConsultaGruposBatimentos(bool allFields, int idCompetenciaPonto)
{
    // Written out as digits and read back with an explicit mask, so the result does not hang on
    // the database's date format.
    const std::string D = QuotedStr(FormatDateTime("ddmmyyyy", fDataFim));
    std::string s = "select gbp.idPessoa";
    // The start is the latest of period start, assignment start and transfer: with 1, 10 and 15
    // March it is the 15th. An assignment without an end is cut at the run's last day or the
    // period's, whichever comes first.
    if (allFields)
        s += ", gbp.idGrupoBatimento, "
             "greatest( coalesce( p.dataTransferenciaEntrada, greatest( pe.dataInicio, gbp.dataInicio ) ), "
             "greatest( pe.dataInicio, gbp.dataInicio ) ) as dataInicio, "
             "least( pe.dataFim, coalesce( gbp.dataFim, to_date( " +
             D +
             ", 'DDMMYYYY' ) ) ) dataFim, "
             "pe.id as idPeriodo, pe.fechado as periodoFechado, pe.bloqueado as periodoBloqueado, "
             "pp.bloqueado as colaboradorBloqueado";
    // The where clause fixes the period by fIDPeriodo while the join fixes the competence, so the
    // two must belong together or no row comes back. People also need an unlocked row of their own
    // in pt_periodos_pessoas.
    s += " from pt_grupos_batimentos_pessoas gbp "
         "left join pessoas p on p.id = gbp.idPessoa "
         "left join pt_periodos pe on pe.idGrupoBatimento = gbp.idGrupoBatimento and pe.idCompetencia = " +
         std::to_string(idCompetenciaPonto) +
         " left join pt_periodos_pessoas pp on pp.idPessoa = gbp.idPessoa and pp.idPeriodo = pe.id "
         "where ( ( gbp.dataFim is null and gbp.dataInicio <= pe.DataFim ) or ( gbp.dataFim >= pe.dataInicio and "
         "gbp.dataInicio <= pe.dataFim ) ) "
         "  and pe.id = " +
         std::to_string(fIDPeriodo) +
         "  and pe.fechado = '0' "
         "  and pe.bloqueado = '0' "
         "  and ( pp.id is not null and pp.bloqueado = '0' ) "
         "  and ( p.dataTransferenciaEntrada is null or "
         "        p.dataTransferenciaEntrada <= to_date( " +
         D + ", 'DDMMYYYY' ) )";
    if (idGrupoBatimento > 0)
        s += " and gbp.idGrupoBatimento = " + std::to_string(idGrupoBatimento);
    if (!codHierarquia.empty())
        s += " and p.codHierarquia = " + QuotedStr(codHierarquia);
    if (!codDepartamento.empty())
        s += " and p.codDepartamento = " + QuotedStr(codDepartamento);
    if (!codCargo.empty())
        s += " and p.codCargo = " + QuotedStr(codCargo);
    if (fIdPessoa > 0)
        s += " and gbp.idPessoa = " + std::to_string(fIdPessoa);
    return s + filtroParte("gbp.idPessoa");
}

void TBatimentos::fecharConsultas()
{
    // From here until the next load the getters return null, and pointers they gave out before are
    // dead.
    pessoas.reset();
    batimentos.reset();
    crachasProvisorios.reset();
    periodos.reset();
}
