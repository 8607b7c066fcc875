/*
 * Builds a duty roster in which each row is a person, or a person within one grouping value, and
 * each day of the period has its own set of columns. The setters keep the filters and the period;
 * Processar then loads vacations, external exams and external classes into maps by person, selects
 * the people and projects their time cards. After that, getPlanejamento reads the projected days
 * through the query of getBuilderPlanejamento, turns days into columns in CarregarPlanejamento and
 * hands the dataset over. It returns null while no people are loaded. The filter conditions of the
 * main queries come from filtroComum.
 */
#include "uPlanejamento.h"

#include "Constantes.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "OrdemNomes.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "funcoes.h"
#include "uFiltrosPlanejamento.h"
#include "uListas.h"
#include "uPontoProgramado.h"
#include "uPoolConexao.h"
#include "wModelo.h"

#include <algorithm>
#include <set>
#include <utility>

namespace
{
// The grouping (or ordering) letter's columns: the source columns and the names they are selected as.
struct TColunasLetra
{
    // The letters are filled by position, and the aliases stand in the opposite order to the
    // sources: code and name first, then the alias of the name and the alias of the code. A new
    // member or a changed order silently mixes them up, since all four are strings.
    std::string codigo, nome, aliasNome, aliasCodigo;
};

// Translates a letter, in either case, into columns of the tables joined by
// getBuilderPlanejamento, so a new letter needs its table joined there too. An unknown or empty
// letter returns false and leaves c as it was, which callers take as no grouping.
bool colunasLetra(const std::string& letra, TColunasLetra& c)
{
    const std::string l = UpperCase(letra);
    if (l == "B")
        c = {"gb.id", "gb.nome", "nomeGrupoBatimento", "codigoGrupoBatimento"};
    else if (l == "C")
        c = {"c.codigo", "c.nome", "nomeCargo", "codigoCargo"};
    else if (l == "D")
        c = {"d.codigo", "d.nome", "nomeDepartamento", "codigoDepartamento"};
    else if (l == "E")
        c = {"e.codigo", "e.nome", "nomeEscala", "codigoEscala"};
    else if (l == "F")
        c = {"f.codigo", "f.nome", "nomeFuncao", "codigoFuncao"};
    else if (l == "H")
        c = {"h.codigo", "h.nome", "nomeHierarquia", "codigoHierarquia"};
    else
        return false;
    return true;
}

// Ordering accepts fewer letters than grouping: B, E and H are valid for colunasLetra but are
// refused here. The set matches the options of putOrdenacao and the name columns chosen for ORDEM
// in CarregarPlanejamento, so the three change together.
bool letraDeOrdem(const std::string& letra)
{
    const std::string l = UpperCase(letra);
    return l == "C" || l == "D" || l == "F";
}

// Whole hours lose their minutes: 08:00 becomes "08h" and 08:30 becomes "08h30". In the format,
// "nn" is the minutes, as "mm" would mean the month.
std::string horaComH(TDateTime hora)
{
    const std::string minutos = FormatDateTime("nn", hora);
    return FormatDateTime("hh", hora) + "h" + (minutos == "00" ? "" : minutos);
}
} // namespace

// The roster starts as an empty dataset rather than null because getPlanejamento and
// CarregarPlanejamento call methods on it without testing the pointer. The list of situations is
// the one getExameExterno searches for names.
TPlanejamento::TPlanejamento()
{
    planejamento = std::make_unique<TDataSet>();
    putSituacoesSmt(situacoesSMT);
}

TPlanejamento::~TPlanejamento() = default;

// The time of day is cut off here because the day columns are counted by subtracting these two
// values, and the memory lookups compare whole dates.
void TPlanejamento::setFiltroPeriodo(TDateTime inicio, TDateTime fim)
{
    dataInicial = DateOf(inicio);
    dataFinal = DateOf(fim);
}

void TPlanejamento::setFiltroHierarquia(const std::string& codigo)
{
    codHierarquia = codigo;
    hierarquiaInicial = codigo;
    hierarquiaFinal.clear();
}

// The interval flag takes precedence in filtroComum: while it is set, the codes in codHierarquia
// are not looked at and both limits are included.
void TPlanejamento::setFiltroHierarquia(const std::string& codigoInicial, const std::string& codigoFinal)
{
    hierarquiaIntervalo = true;
    hierarquiaInicial = codigoInicial;
    hierarquiaFinal = codigoFinal;
}

// The period is not touched. The interval flag has to fall together with the two codes, because
// filtroComum tests the flag alone and would otherwise ask for hierarchies between two empty
// codes.
void TPlanejamento::limparFiltros()
{
    idPessoa = 0;
    codHierarquia.clear();
    codDepartamento.clear();
    codEscala.clear();
    idBatimento.clear();
    hierarquiaInicial.clear();
    hierarquiaFinal.clear();
    hierarquiaIntervalo = false;
}

std::string TPlanejamento::setPlanejamento(int, const std::string&, const std::string&, TDateTime, TDateTime,
                                           const std::string&)
{
    return "";
}

void TPlanejamento::TrocarPlanejamento(int, const std::string&, const std::string&, int, const std::string&,
                                       const std::string&, TDateTime, TDateTime)
{
}

void TPlanejamento::CopiarPlanejamento(int, const std::string&, const std::string&, int, const std::string&,
                                       const std::string&, TDateTime, TDateTime)
{
}

// Each option shows the name and carries the letter that colunasLetra understands, so a code added
// here needs a case there. The letter E is understood there but is not offered in this list.
void TPlanejamento::putAgrupamentos(TStrings& agrupamentos)
{
    agrupamentos.Clear();
    for (const auto& [codigo, nome] : std::vector<std::pair<std::string, std::string>>{
             {"H", "Hierarquia"}, {"D", "Departamento"}, {"C", "Cargo"}, {"F", "Função"}, {"B", "Grupo de batimento"}})
        agrupamentos.AddObject(nome, std::make_unique<TItem>(codigo, nome));
}

void TPlanejamento::putOrdenacao(TStrings& opcoes)
{
    opcoes.Clear();
    for (const auto& [codigo, nome] :
         std::vector<std::pair<std::string, std::string>>{{"D", "Departamento"}, {"C", "Cargo"}, {"F", "Função"}})
        opcoes.AddObject(nome, std::make_unique<TItem>(codigo, nome));
}

// The codes are column names selected by getBuilderPlanejamento, not letters. CarregarPlanejamento
// looks the chosen one up by name in the query, except for the daily hours, which it formats
// itself; its comparison ignores case, so "ch_Diaria" matches "ch_diaria".
void TPlanejamento::putValores(TStrings& valores)
{
    valores.Clear();
    for (const auto& [codigo, nome] :
         std::vector<std::pair<std::string, std::string>>{{"codigoEscala", "Código escala"},
                                                          {"idHorario", "Código horário"},
                                                          {"ch_Diaria", "Carga horária (em hora)"}})
        valores.AddObject(nome, std::make_unique<TItem>(codigo, nome));
}

// Adds the filters shared by the people, roster and blocked-period queries. It must supply the
// first condition of the statement, since it opens without "and" while the conditions added after
// it begin with one. The query must already know the alias p, and aliasGrupo names the table
// holding idGrupoBatimento. With comJoins false the caller has joined h, d, c and f itself;
// joining them again would repeat an alias.
void TPlanejamento::filtroComum(TQueryBuilder& b, bool comJoins, const std::string& aliasGrupo)
{
    b.addWhere("p.inativo = '0'");
    // A chosen person overrides every other filter: the early return leaves out hierarchy,
    // department, scale, team and manager alike.
    if (idPessoa > 0)
    {
        b.addWhere("and p.id = " + std::to_string(idPessoa));
        return;
    }
    if (!codHierarquia.empty() || hierarquiaIntervalo)
    {
        if (comJoins)
            b.addLeftJoin("hierarquias", "h", "h.codigo = p.codHierarquia");
        if (hierarquiaIntervalo)
            b.addWhere("and h.codigo between " + QuotedStr(hierarquiaInicial) + " and " + QuotedStr(hierarquiaFinal));
        else
            condicaoLista(b, "h.codigo", valoresLista(codHierarquia));
    }
    // A non-empty list of codes wins over the text field of the same filter. When both are empty,
    // neither the join nor the condition is added, so people without a department, position or
    // function stay in the result.
    const auto organizacional = [&](const std::vector<std::string>* lista, const std::string& texto, const char* tabela,
                                    const char* alias, const char* colunaPessoa) {
        const bool temLista = lista && !lista->empty();
        if (!temLista && Trim(texto).empty())
            return;
        if (comJoins)
            b.addLeftJoin(tabela, alias, std::string(alias) + ".codigo = p." + colunaPessoa);
        condicaoLista(b, std::string(alias) + ".codigo", temLista ? *lista : valoresLista(texto));
    };
    organizacional(fcodDepartamentos, codDepartamento, "departamentos", "d", "codDepartamento");
    organizacional(fcodCargo, codCargo, "cargos", "c", "codCargo");
    organizacional(fcodFuncao, codFuncao, "funcoes", "f", "codFuncao");
    // No join is added for the scale even with comJoins true, so every caller has to provide the
    // alias e itself.
    if (!codEscala.empty())
        condicaoLista(b, "e.codigo", valoresLista(codEscala));
    if (!idBatimento.empty())
        b.addWhere("and " + aliasGrupo + ".idGrupoBatimento in (" + listaIds(idBatimento) + ")");
    // With a manager set, the team counts only where that manager leads it; the manager condition
    // that follows is added as well, so both must hold.
    if (!Trim(idEquipe).empty())
        b.addWhere("and p.id in (select idPessoa from equipes_v where idEquipe in (" + listaIds(idEquipe) + ")" +
                   (idGestor > 0 ? " and idGestor = " + std::to_string(idGestor) : std::string()) + ")");
    // The manager's own record is left out of the people under that manager.
    if (idGestor > 0)
        b.addWhere("and p.id in (select id from equipes_v where idGestor = " + std::to_string(idGestor) +
                   " and id <> " + std::to_string(idGestor) + ")");
}

// Narrows the vacation, exam and class queries by person or, failing that, by manager only. The
// other filters are not applied, so the maps may hold people who are not on the roster; this does
// not matter because they are looked up by person id. The text begins with "and", so the caller
// adds its own condition first.
void TPlanejamento::filtroPessoaLateral(TQueryBuilder& b, const std::string& coluna)
{
    if (idPessoa > 0)
        b.addWhere("and " + coluna + " = " + std::to_string(idPessoa));
    else if (idGestor > 0)
        b.addWhere("and " + coluna + " in (select id from equipes_v where idGestor = " + std::to_string(idGestor) +
                   " and id <> " + std::to_string(idGestor) + ")");
}

// Reads the vacations touching the period into fFerias, replacing what was there, so that the
// roster can ask about each person and day without another query.
void TPlanejamento::carregarPlanejamentoFerias()
{
    TQueryBuilder b("ferias_planejamento", "fp", true);
    // The first day counts as a vacation day, hence the minus one: 30 days from 10 March end on 8
    // April, not on 9 April.
    b.setFields("fp.idPessoa, fp.dataInicioGozo, fp.dataInicioGozo + (fp.numDiasGozo - 1) * interval '1 day' as "
                "dataFimGozo");
    // Three cases cover any overlap: the vacation spans the whole period, starts inside it or ends
    // inside it. For a period of 1 to 31 March, 10 days from 25 March end on 3 April and enter by
    // the second case.
    b.addWhere("((fp.dataInicioGozo <= :P0 and fp.dataInicioGozo + (fp.numDiasGozo - 1) * interval '1 day' >= :P1) "
               "or fp.dataInicioGozo between :P2 and :P3 or fp.dataInicioGozo + (fp.numDiasGozo - 1) * interval "
               "'1 day' between :P4 and :P5)");
    // The position in the array is the parameter number, so the start and the end of the period
    // alternate in the order P0 to P5 of the condition above.
    const TDateTime datas[] = {dataInicial, dataFinal, dataInicial, dataFinal, dataInicial, dataFinal};
    for (int i = 0; i < 6; ++i)
        b.setParameter(i, Variant(datas[i]), TFieldType::ftDate);
    filtroPessoaLateral(b, "fp.idPessoa");
    b.setOrderBy("fp.idPessoa, fp.dataInicioGozo");
    feriasPlanejadas = b.CreateQuery(true);
    fFerias.clear();
    for (feriasPlanejadas->First(); !feriasPlanejadas->Eof(); feriasPlanejadas->Next())
        fFerias[static_cast<int>(feriasPlanejadas->FieldByName("idPessoa").AsInteger())].push_back(
            {DateOf(feriasPlanejadas->FieldByName("dataInicioGozo").AsDateTime()),
             DateOf(feriasPlanejadas->FieldByName("dataFimGozo").AsDateTime())});
    // The loop leaves the cursor at the end; it goes back to the first row for whoever reads the
    // dataset next.
    feriasPlanejadas->First();
}

// Fills fExames with the external exams of the period by person. The order by date and then id
// matters, because getExameExterno answers with the first exam it finds on a day.
void TPlanejamento::carregarExamesExternos()
{
    TQueryBuilder b("smt_agenda", "sa", true);
    b.setFields("sa.idPessoa, sa.dataAgenda, sa.codSituacaoSMT");
    b.addWhere("sa.tipoAgenda = 'E' and sa.dataAgenda >= :P0 and sa.dataAgenda < :P1");
    b.setParameter(0, Variant(dataInicial), TFieldType::ftDate);
    // The upper limit is the day after the period with a strict "less than", so an exam at 14:00
    // on the last day is still included; comparing with the last day itself would lose it.
    b.setParameter(1, Variant(IncDay(dataFinal)), TFieldType::ftDate);
    filtroPessoaLateral(b, "sa.idPessoa");
    b.setOrderBy("sa.idPessoa, sa.dataAgenda, sa.id");
    examesExternos = b.CreateQuery(true);
    fExames.clear();
    for (examesExternos->First(); !examesExternos->Eof(); examesExternos->Next())
        fExames[static_cast<int>(examesExternos->FieldByName("idPessoa").AsInteger())].push_back(
            {DateOf(examesExternos->FieldByName("dataAgenda").AsDateTime()),
             Trim(examesExternos->FieldByName("codSituacaoSMT").AsString())});
    examesExternos->First();
}

// Fills fAulas with the classes of external trainings, one entry per class and participant. The
// order by start time is the order in which getTreinamentoExterno lists the classes of a day.
void TPlanejamento::carregarTreinamentosExternos()
{
    TQueryBuilder b("treinamentos", "t", true);
    b.setFields("t.nome, ta.dataAula, ta.descricaoAula, ta.horaInicio, ta.horaFim, tp.idPessoa");
    b.addLeftJoin("treinamento_aulas", "ta", "ta.idTreinamento = t.id");
    b.addLeftJoin("treinamento_participantes", "tp", "tp.idTreinamento = t.id");
    b.addWhere("t.tipoNatureza = 'E' and ta.dataAula >= :P0 and ta.dataAula < :P1");
    b.setParameter(0, Variant(dataInicial), TFieldType::ftDate);
    b.setParameter(1, Variant(IncDay(dataFinal)), TFieldType::ftDate);
    filtroPessoaLateral(b, "tp.idPessoa");
    b.setOrderBy("tp.idPessoa, ta.dataAula, ta.horaInicio");
    treinamentosExternos = b.CreateQuery(true);
    fAulas.clear();
    for (treinamentosExternos->First(); !treinamentosExternos->Eof(); treinamentosExternos->Next())
    {
        TDataSet& q = *treinamentosExternos;
        // The left join also returns classes of trainings that have no participants; without this
        // test they would be filed under a person id taken from a null field.
        if (q.FieldByName("idPessoa").IsNull())
            continue;
        TAula aula;
        aula.data = DateOf(q.FieldByName("dataAula").AsDateTime());
        aula.treinamento = q.FieldByName("nome").AsString();
        aula.descricao = q.FieldByName("descricaoAula").AsString();
        // Missing times are remembered as flags because a time left at its zero value could not be
        // told from midnight.
        aula.temInicio = !q.FieldByName("horaInicio").IsNull();
        aula.temFim = !q.FieldByName("horaFim").IsNull();
        if (aula.temInicio)
            aula.inicio = q.FieldByName("horaInicio").AsDateTime();
        if (aula.temFim)
            aula.fim = q.FieldByName("horaFim").AsDateTime();
        fAulas[static_cast<int>(q.FieldByName("idPessoa").AsInteger())].push_back(std::move(aula));
    }
    treinamentosExternos->First();
}

// Selects the people to project, one row per person and membership in a time-clock group (gp) that
// overlaps the period. Someone who changes group within the period therefore appears twice, with
// different dates.
void TPlanejamento::CarregarPessoas()
{
    if (dataInicial > dataFinal)
    {
        addAdvertencia("Período inicial maior que o final");
        return;
    }
    TQueryBuilder b("pessoas", "p", true);
    b.setFields("p.id, p.nome, p.codigo, p.tipoPessoa, gp.idGrupoBatimento, gp.dataInicio, gp.dataFim");
    // A membership overlaps the period when it begins by the last day and either has no end or
    // ends on or after the first day. The test sits in the join, and the later "is not null"
    // conditions drop the people left without a match.
    b.addLeftJoin("pt_grupos_batimentos_pessoas", "gp",
                  "gp.idPessoa = p.id and ((gp.dataFim is null and gp.dataInicio <= :P0) or (gp.dataFim >= :P1 and "
                  "gp.dataInicio <= :P2))");
    b.setParameter(0, Variant(dataFinal), TFieldType::ftDate);
    b.setParameter(1, Variant(dataInicial), TFieldType::ftDate);
    b.setParameter(2, Variant(dataFinal), TFieldType::ftDate);
    b.addLeftJoin("pt_pessoas_escalas", "pe", "pe.idPessoa = p.id");
    b.addLeftJoin("pt_escalas_formacao", "ef", "ef.codEscala = pe.codEscala");
    b.addLeftJoin("pt_escalas", "e", "e.codigo = ef.codEscala");
    filtroComum(b, true, "gp");
    b.addWhere("and pe.codEscala is not null and ef.codEscala is not null and gp.idGrupoBatimento is not null");
    const std::string colunas = "p.nome, p.id, p.codigo, p.tipoPessoa, gp.idGrupoBatimento, gp.dataInicio, gp.dataFim";
    // The joins with the scales and their formation repeat a person once per matching row.
    // Grouping by exactly the selected columns folds these repetitions, so each membership is
    // projected once.
    b.setGroupBy(colunas);
    b.setOrderBy(colunas);
    pessoas = b.CreateQuery(true);
    if (pessoas->IsEmpty())
        UserMessage("Não foi encontrado uma escala ou a formação da escala com os filtros selecionados", "Atenção");
}

// Loads everything the roster needs and then projects the time card of each selected person. A
// positive id stays behind as the person filter for later queries; zero or less keeps the filters
// as they are. It runs before getPlanejamento, which depends on the people and the maps loaded
// here.
void TPlanejamento::Processar(int pIdPessoa)
{
    if (pIdPessoa > 0)
        setFiltroIDPessoa(pIdPessoa);
    carregarPlanejamentoFerias();
    carregarExamesExternos();
    carregarTreinamentosExternos();
    CarregarPessoas();
    if (!pessoas || pessoas->IsEmpty())
        return;
    // One connection serves all the projections and is held until the method ends. It is taken
    // only after the test above, so an empty selection does not occupy one.
    TConexaoLease conexao = wPoolConexao().obter(false);
    for (pessoas->First(); !pessoas->Eof(); pessoas->Next())
    {
        const TDateTime inicioGrupo = DateOf(pessoas->FieldByName("dataInicio").AsDateTime());
        TField& fimGrupo = pessoas->FieldByName("dataFim");
        // The projection does not reach back before the membership: with a period from 1 March and
        // a group joined on 10 March, it starts on 10 March.
        const TDateTime inicio = std::max(inicioGrupo, dataInicial);
        const TDateTime fim = fimGrupo.IsNull() ? dataFinal : DateOf(fimGrupo.AsDateTime());
        if (inicio > fim)
            continue;
        // Punches already read and the totals already calculated stay on the days laid again. The person's days go
        // to the table together: the new ones in one insert, the changed ones in one update.
        TPontoProgramado projecao(*conexao, inicio, fim);
        projecao.setColaborador(static_cast<int>(pessoas->FieldByName("id").AsInteger()));
        projecao.SetPodeApagarEspelho(false);
        projecao.setGravacaoAdiada(true);
        projecao.processar();
    }
    pessoas->First();
}

// Prepares the statement with one row per person and day, leaving the conditions to the caller. P0
// is already taken by the join with the groups, so the caller's parameters start at P1.
std::unique_ptr<TQueryBuilder> TPlanejamento::getBuilderPlanejamento()
{
    auto b = std::make_unique<TQueryBuilder>("pt_espelhoPonto", "pte", true);
    std::vector<std::pair<std::string, std::string>> colunas; // expression, name selected as
    std::set<std::string> nomes;
    std::vector<std::string> grupo;
    // Adds a column once per name, ignoring case, and the first expression to claim a name keeps
    // it. This lets the grouping letter E bring nomeEscala and codigoEscala, which the fixed list
    // below names again, without selecting them twice.
    const auto coluna = [&](const std::string& expr, const std::string& nome, bool agrupa = true) {
        if (!nomes.insert(LowerCase(nome)).second)
            return;
        colunas.emplace_back(expr, nome);
        if (agrupa)
            grupo.push_back(expr);
    };
    coluna("p.nome", "nomeColaborador");
    coluna("p.codigo", "codigoColaborador");
    coluna("gp.idGrupoBatimento", "idGrupoBatimento");
    coluna("pte.idPessoa", "idPessoa");
    coluna("pte.dataPonto", "dataPonto");
    coluna("p.tipoPessoa", "tipoPessoa");
    std::vector<std::string> ordemAgrupamento, ordemOrdenacao;
    TColunasLetra letra;
    if (colunasLetra(campoAgrupamento, letra))
    {
        coluna(letra.nome, letra.aliasNome);
        coluna(letra.codigo, letra.aliasCodigo);
        ordemAgrupamento = {letra.codigo, letra.nome};
    }
    // An ordering equal to the grouping adds nothing, because its columns are already selected and
    // already sorted.
    if (UpperCase(campoOrdem) != UpperCase(campoAgrupamento) && letraDeOrdem(campoOrdem) &&
        colunasLetra(campoOrdem, letra))
    {
        coluna(letra.nome, letra.aliasNome);
        coluna(letra.codigo, letra.aliasCodigo);
        ordemOrdenacao = {letra.nome, letra.codigo};
    }
    const auto horas = [](const std::string& campo) { return "to_char(" + campo + ", 'HH24')"; };
    // Zero minutes come back as null, which getCargaHorariaFormatada reads as whole hours: 08:30
    // gives '08' and '30', while 08:00 gives '08' and null.
    const auto minutos = [](const std::string& campo) {
        return "case when extract(minute from " + campo + ") > 0 then to_char(" + campo + ", 'MI') end";
    };
    for (const auto& [expr, nome] :
         std::vector<std::pair<std::string, std::string>>{{"e.codigo", "codigoEscala"},
                                                          {"e.nome", "nomeEscala"},
                                                          {"ht.id", "idHorario"},
                                                          {"ht.horario", "nomeHorario"},
                                                          {"ht.ch_diaria", "ch_diaria"},
                                                          {"ht.horarioFolga", "horarioFolga"},
                                                          {"hts.id", "idHorarioSobreaviso"},
                                                          {"hts.horario", "nomeHorarioSobreaviso"},
                                                          {"hts.ch_diaria", "ch_diariaSobreaviso"},
                                                          {horas("ht.ch_diaria"), "ch_horas"},
                                                          {minutos("ht.ch_diaria"), "ch_minutos"},
                                                          {horas("hts.ch_diaria"), "chSobreaviso_horas"},
                                                          {minutos("hts.ch_diaria"), "chSobreaviso_minutos"},
                                                          {"pte.idFeriado", "idFeriado"},
                                                          {"pte.codMovimentacao", "codMovimentacao"},
                                                          {"pte.prog_idhorario_alt", "prog_idhorario_alt"},
                                                          {"h.tipoInscricao", "tipoInscricao"},
                                                          {"h.numInscricao", "numInscricao"},
                                                          {"h.codigo", "codHierarquia"},
                                                          {"h.nome", "nomeHierarquia"},
                                                          {"h.end_logradouro", "END_RUA_HIERARQ"},
                                                          {"h.end_numero", "END_NUMERO_HIERARQ"},
                                                          {"h.end_bairro", "END_BAIRRO_HIERAR"},
                                                          {"h.end_cidade", "END_CIDADE_HIERARQ"},
                                                          {"h.end_uf", "END_UF_HIERARQ"},
                                                          {"h.end_cep", "END_CEP_HIERARQ"}})
        coluna(expr, nome);
    std::string campos;
    for (const auto& [expr, nome] : colunas)
        campos += (campos.empty() ? "" : ", ") + expr + " as " + nome;
    b->setFields(campos);
    b->addLeftJoin("pessoas", "p", "p.id = pte.idPessoa");
    // Each day is matched with the group in force on that day. A membership without an end is
    // treated as ending on the last day of the period, the value of P0. Days outside any
    // membership get a null group, which CarregarPlanejamento filters out.
    b->addLeftJoin("pt_grupos_batimentos_pessoas", "gp",
                   "gp.idPessoa = pte.idPessoa and pte.dataPonto >= gp.dataInicio and pte.dataPonto <= "
                   "coalesce(gp.dataFim, :P0)");
    b->addLeftJoin("horariotrabalho", "ht", "ht.id = pte.prog_idHorario");
    b->addLeftJoin("horariotrabalho", "hts", "hts.id = pte.prog_idHorarioSobreaviso");
    b->addLeftJoin("pt_escalas", "e", "e.codigo = pte.prog_codEscala");
    b->addLeftJoin("funcoes", "f", "f.codigo = p.codFuncao");
    b->addLeftJoin("cargos", "c", "c.codigo = p.codCargo");
    b->addLeftJoin("hierarquias", "h", "h.codigo = p.codHierarquia");
    b->addLeftJoin("departamentos", "d", "d.codigo = p.codDepartamento");
    b->addLeftJoin("pt_grupos_batimentos", "gb", "gb.id = gp.idGrupoBatimento");
    // The expressions are repeated here rather than their names. As there are no aggregates, the
    // grouping works as a "distinct" over the selected columns.
    std::string agrupar;
    for (const std::string& g : grupo)
        agrupar += (agrupar.empty() ? "" : ", ") + g;
    b->setGroupBy(agrupar);
    // The grouping columns come first, then the person and then the date. CarregarPlanejamento
    // relies on this: it only compares a row with the previous one, so the days of a block must be
    // adjacent or the person would be split into several rows.
    orderBy.clear();
    for (const std::string& o : ordemAgrupamento)
        orderBy += o + ", ";
    orderBy += ordemNome("p.nome") + ", p.codigo, pte.idPessoa, pte.dataPonto";
    for (const std::string& o : ordemOrdenacao)
        orderBy += ", " + o;
    b->setOrderBy(orderBy);
    b->setParameter(0, Variant(dataFinal), TFieldType::ftDate);
    return b;
}

// Makes the heading "code - name" from the current row of the query, or an empty text when there
// is no valid grouping. With an empty code the separator and the name remain.
std::string TPlanejamento::getAgrupamento(TDataSet& consulta)
{
    TColunasLetra letra;
    if (!colunasLetra(campoAgrupamento, letra))
        return "";
    std::string codigo = Trim(consulta.FieldByName(letra.aliasCodigo).AsString());
    const std::string l = UpperCase(campoAgrupamento);
    // A row without the code (no hierarchy, say) shows no empty mask either.
    if (!codigo.empty() && l == "D" && !MASK_DEPARTAMENTO().empty())
        codigo = FormatMaskText(MASK_DEPARTAMENTO(), codigo);
    else if (!codigo.empty() && l == "H")
        codigo = FormatMaskText(MASCARA_HIERARQUIA, codigo);
    return codigo + " - " + consulta.FieldByName(letra.aliasNome).AsString();
}

// This key is the suffix of all the columns of a day: 7 March gives "07_03", and so
// "idFeriado_07_03".
std::string TPlanejamento::chaveDia(TDateTime dia)
{
    return FormatDateTime("dd_mm", dia);
}

// Puts the hour and minute texts of the query together. "10" and "30" give "10:30", and "10"
// without minutes gives "10". "00" without minutes gives "24", since a load of 24 hours held as a
// time of day wraps to zero. With both empty, as when the day has no schedule, the result is "0".
std::string TPlanejamento::getCargaHorariaFormatada(const std::string& horas, const std::string& minutos)
{
    int64_t h = 0;
    if (!TryStrToInt(Trim(horas), h))
        h = 0;
    if (!Trim(minutos).empty())
        return std::to_string(h) + ":" + Trim(minutos);
    if (!Trim(horas).empty())
        return h != 0 ? std::to_string(h) : "24";
    return "0";
}

// Both the first and the last day of the vacation count. If planned vacations overlap, the one
// that starts first is shown; a day without vacation gives an empty text.
std::string TPlanejamento::getPlanejadoFerias(int pessoa, TDateTime data)
{
    const auto it = fFerias.find(pessoa);
    if (it == fFerias.end())
        return "";
    for (const TFeriasPlanejada& f : it->second)
        if (f.inicio <= data && f.fim >= data)
            return "Período: " + FormatDateTime("dd/mm/yyyy", f.inicio) + " a " + FormatDateTime("dd/mm/yyyy", f.fim);
    return "";
}

std::string TPlanejamento::getExameExterno(int pessoa, TDateTime data)
{
    const auto it = fExames.find(pessoa);
    if (it == fExames.end())
        return "";
    // Only the first exam of the day is considered. If its situation is not in the list the answer
    // is empty, even when another exam follows on the same day.
    for (const TExame& e : it->second)
        if (e.data == data)
        {
            for (int i = 0; i < situacoesSMT.Count(); ++i)
                if (const TItemBase* item = situacoesSMT.Objects(i); item && Trim(item->getCodigo()) == e.situacao)
                    return item->getNome();
            return "";
        }
    return "";
}

// Lists the classes of the day, one per line, below the name of the training. The name comes from
// the first class found, and classes of another training on that day are added under the same
// heading. A missing start or end leaves its place blank.
std::string TPlanejamento::getTreinamentoExterno(int pessoa, TDateTime data)
{
    const auto it = fAulas.find(pessoa);
    if (it == fAulas.end())
        return "";
    std::string nome, linhas;
    for (const TAula& a : it->second)
    {
        if (a.data != data)
            continue;
        if (nome.empty() && linhas.empty())
            nome = a.treinamento;
        linhas += "Aula: " + a.descricao + " - Horário: " + (a.temInicio ? horaComH(a.inicio) : "") + " às " +
                  (a.temFim ? horaComH(a.fim) : "") + "\r\n";
    }
    return linhas.empty() ? "" : nome + "\r" + linhas;
}

// Runs the query and turns its rows, one per person and day, into one row per block with the days
// side by side. The maps loaded by Processar supply the vacation, exam and training texts.
void TPlanejamento::CarregarPlanejamento()
{
    if (dataInicial > dataFinal)
    {
        addAdvertencia("Período inicial maior que o final");
        return;
    }
    // The builder already joins the tables the filters mention, which is why filtroComum is asked
    // for conditions only.
    std::unique_ptr<TQueryBuilder> b = getBuilderPlanejamento();
    // The conditions come after the statement's own parameter P0.
    filtroComum(*b, false, "gp");
    b->addWhere("and pte.dataPonto between :P1 and :P2 and gp.idGrupoBatimento is not null");
    b->setParameter(1, Variant(dataInicial), TFieldType::ftDate);
    b->setParameter(2, Variant(dataFinal), TFieldType::ftDate);
    std::unique_ptr<TExADOQuery> q = b->CreateQuery(true);
    // Closing the old roster is what lets getPlanejamento notice, through Active, that there is
    // nothing to return.
    if (q->IsEmpty())
    {
        UserMessage("Não foi encontrada uma escala ou a formação da escala com os filtros selecionados", "Atenção");
        planejamento->Close();
        return;
    }

    planejamento = std::make_unique<TDataSet>();
    TDataSet& ds = *planejamento;
    const int colunasConsulta = q->FieldCount();
    for (int i = 0; i < colunasConsulta; ++i)
    {
        const TFieldDef& d = q->Fields(i).definicao();
        ds.addFieldDef(d.nome, d.tipo, d.tamanho, d.obrigatorio);
    }
    for (const char* nome : {"campoProcessado", "campoAgrupamento", "campoOrdem"})
        ds.addFieldDef(nome, TFieldType::ftString, 30);
    ds.addFieldDef("AGRUPAMENTO", TFieldType::ftString, 100);
    ds.addFieldDef("ORDEM", TFieldType::ftString, 100);
    // The 5 are the three fields of the loop above plus AGRUPAMENTO and ORDEM. A fixed field added
    // before the days must be counted here, or every day value lands in the wrong column.
    indiceInicioDias = colunasConsulta + 5;
    // Both ends count: 1 to 31 March gives 31 days.
    const int dias = static_cast<int>(dataFinal.value() - dataInicial.value()) + 1;
    // Each day receives 17 fields, and the filling loop writes them by position, from base to base
    // + 16. Their order and number must therefore agree with those writes and with CAMPOS_POR_DIA.
    for (int i = 0; i < dias; ++i)
    {
        const std::string k = chaveDia(IncDay(dataInicial, i));
        ds.addFieldDef(k, TFieldType::ftString, 6);
        ds.addFieldDef("idFeriado_" + k, TFieldType::ftInteger);
        ds.addFieldDef("codMovimentacao_" + k, TFieldType::ftString, 2);
        ds.addFieldDef("codigoEscala_" + k, TFieldType::ftString, 10);
        ds.addFieldDef("codNomeEscala_" + k, TFieldType::ftString, 100);
        ds.addFieldDef("idHorario_" + k, TFieldType::ftInteger);
        ds.addFieldDef("idHorarioSobreaviso_" + k, TFieldType::ftInteger);
        ds.addFieldDef("idNomeHorario_" + k, TFieldType::ftString, 100);
        ds.addFieldDef("idNomeHorarioSobreaviso_" + k, TFieldType::ftString, 100);
        ds.addFieldDef("CH_Diaria_" + k, TFieldType::ftDateTime);
        ds.addFieldDef("nomeCH_Diaria_" + k, TFieldType::ftString, 10);
        ds.addFieldDef("nomeCH_DiariaSobreaviso_" + k, TFieldType::ftString, 10);
        ds.addFieldDef("planejamento_ferias_" + k, TFieldType::ftString, 100);
        ds.addFieldDef("exame_externo_" + k, TFieldType::ftString, 100);
        ds.addFieldDef("treinamento_externo_" + k, TFieldType::ftString, 300);
        ds.addFieldDef("prog_idhorario_alt_" + k, TFieldType::ftString, 1);
        ds.addFieldDef("horarioFolga_" + k, TFieldType::ftString, 1);
    }
    ds.CreateDataSet();

    const std::string valorDiario = LowerCase(campoValorDiario);
    // The two daily loads are shown as formatted hours instead of the raw column. Any other choice
    // is read from the column of that name, and the day stays blank if the query has none.
    const bool horasDiarias = valorDiario == "ch_diaria" || valorDiario == "ch_diariasobreaviso";
    TField* colunaValor = horasDiarias ? nullptr : q->FindField(campoValorDiario);
    const std::string ordemLetra = UpperCase(campoOrdem);
    // These are the aliases given by colunasLetra. The column is present whether the letter came
    // in as the ordering or is also the grouping, so it can be fetched by name; other letters
    // leave ORDEM blank.
    const char* campoOrdemNome = ordemLetra == "C"   ? "nomeCargo"
                                 : ordemLetra == "D" ? "nomeDepartamento"
                                 : ordemLetra == "F" ? "nomeFuncao"
                                                     : nullptr;
    TField& qPessoa = q->FieldByName("idPessoa");
    TField& qData = q->FieldByName("dataPonto");
    const auto texto = [](TField& f) { return f.IsNull() ? std::string() : Trim(f.AsString()); };
    // The columns each day reads, found once.
    TField& chHoras = q->FieldByName("ch_horas");
    TField& chMinutos = q->FieldByName("ch_minutos");
    TField& sbHoras = q->FieldByName("chSobreaviso_horas");
    TField& sbMinutos = q->FieldByName("chSobreaviso_minutos");
    TField& feriado = q->FieldByName("idFeriado");
    TField& movimentacao = q->FieldByName("codMovimentacao");
    TField& codigoEscala = q->FieldByName("codigoEscala");
    TField& nomeEscala = q->FieldByName("nomeEscala");
    TField& idHorario = q->FieldByName("idHorario");
    TField& nomeHorario = q->FieldByName("nomeHorario");
    TField& idSobreaviso = q->FieldByName("idHorarioSobreaviso");
    TField& nomeSobreaviso = q->FieldByName("nomeHorarioSobreaviso");
    TField& chDiaria = q->FieldByName("ch_diaria");
    TField& alterado = q->FieldByName("prog_idhorario_alt");
    TField& folga = q->FieldByName("horarioFolga");
    // Joins code and name as "code - name", and gives an empty text instead of a lone separator
    // when the code is null.
    const auto juntar = [&](TField& c, TField& nome) {
        return c.IsNull() ? std::string() : texto(c) + " - " + texto(nome);
    };
    // A block ends where the person or the grouping value changes; the grouping text is made once per block.
    TColunasLetra letra;
    const bool agrupa = colunasLetra(campoAgrupamento, letra);
    TField* codigoGrupo = agrupa ? &q->FieldByName(letra.aliasCodigo) : nullptr;
    TField* nomeGrupo = agrupa ? &q->FieldByName(letra.aliasNome) : nullptr;

    int pessoaBloco = -1;
    std::string codigoBloco, nomeBloco;
    // Tells whether a row has been appended and still waits for its Post. A row stays open while
    // the days of its block are read.
    bool aberto = false;
    for (q->First(); !q->Eof(); q->Next())
    {
        const int pessoa = static_cast<int>(qPessoa.AsInteger());
        const std::string codigo = codigoGrupo ? codigoGrupo->AsString() : std::string();
        const std::string nome = nomeGrupo ? nomeGrupo->AsString() : std::string();
        // A changed grouping value opens a new row for the same person: when grouping by scale,
        // someone who moves to another scale within the period has two rows, each with only its
        // own days filled.
        if (!aberto || pessoa != pessoaBloco || codigo != codigoBloco || nome != nomeBloco)
        {
            if (aberto)
                ds.Post();
            ds.Append();
            // The leading columns repeat the query's columns with the values of the first day of
            // the block. Those that vary by day, such as dataPonto, therefore do not describe the
            // whole row; the day columns do.
            for (int i = 0; i < colunasConsulta; ++i)
                ds.Fields(i).setValue(q->Fields(i).Value());
            ds.FieldByName("AGRUPAMENTO").setAsString(getAgrupamento(*q));
            ds.FieldByName("campoProcessado").setAsString(campoValorDiario);
            ds.FieldByName("campoAgrupamento").setAsString(campoAgrupamento);
            ds.FieldByName("campoOrdem").setAsString(campoOrdem);
            ds.FieldByName("ORDEM").setAsString(campoOrdemNome ? texto(q->FieldByName(campoOrdemNome)) : "");
            pessoaBloco = pessoa;
            codigoBloco = codigo;
            nomeBloco = nome;
            aberto = true;
        }
        const TDateTime dia = DateOf(qData.AsDateTime());
        const int indice = static_cast<int>(dia.value() - dataInicial.value());
        // An index outside the period would write over the fixed fields or the columns of another
        // day, or past the last field.
        if (indice < 0 || indice >= dias)
            continue;
        // With a period starting on 1 March, 3 March has index 2, so its fields begin two day
        // blocks after indiceInicioDias.
        const int base = indiceInicioDias + indice * CAMPOS_POR_DIA;
        const std::string horas = getCargaHorariaFormatada(texto(chHoras), texto(chMinutos));
        const std::string horasSobreaviso = getCargaHorariaFormatada(texto(sbHoras), texto(sbMinutos));
        std::string valor;
        if (horasDiarias)
            valor = valorDiario == "ch_diaria" ? horas : horasSobreaviso;
        else if (colunaValor)
            valor = texto(*colunaValor);
        ds.Fields(base).setAsString(valor);
        ds.Fields(base + 1).setValue(feriado.Value());
        ds.Fields(base + 2).setValue(movimentacao.Value());
        ds.Fields(base + 3).setAsString(texto(codigoEscala));
        ds.Fields(base + 4).setAsString(juntar(codigoEscala, nomeEscala));
        ds.Fields(base + 5).setValue(idHorario.Value());
        ds.Fields(base + 6).setValue(idSobreaviso.Value());
        ds.Fields(base + 7).setAsString(juntar(idHorario, nomeHorario));
        ds.Fields(base + 8).setAsString(juntar(idSobreaviso, nomeSobreaviso));
        ds.Fields(base + 9).setValue(chDiaria.Value());
        ds.Fields(base + 10).setAsString(horas);
        ds.Fields(base + 11).setAsString(horasSobreaviso);
        ds.Fields(base + 12).setAsString(getPlanejadoFerias(pessoa, dia));
        ds.Fields(base + 13).setAsString(getExameExterno(pessoa, dia));
        ds.Fields(base + 14).setAsString(getTreinamentoExterno(pessoa, dia));
        ds.Fields(base + 15).setValue(alterado.Value());
        ds.Fields(base + 16).setAsString(texto(folga) == "1" ? "1" : "");
    }
    // The loop posts a row only when the next block begins, so the last one is posted here.
    if (aberto)
        ds.Post();
    ds.First();
}

// Gives the caller ownership of a freshly built roster, placed on its first row, or null when no
// people are loaded or the query finds no days. The member is left with a new empty dataset, never
// null, so that the next call can use it.
std::unique_ptr<TDataSet> TPlanejamento::getPlanejamento()
{
    if (!pessoas || pessoas->IsEmpty())
        return nullptr;
    CarregarPlanejamento();
    if (!planejamento->Active() || planejamento->IsEmpty())
        return nullptr;
    // The roster is built anew by every call: the caller takes this one whole rather than a copy of it.
    std::unique_ptr<TDataSet> roster = std::exchange(planejamento, std::make_unique<TDataSet>());
    roster->First();
    return roster;
}

// The schedules are read on the first call and kept. The pointer still belongs to this object, so
// the caller must not delete it.
TExADOQuery* TPlanejamento::getQueryHorarios()
{
    if (!qrHorariosTrab)
    {
        TQueryBuilder b("horarioTrabalho", "ht", true);
        b.setOrderBy("ht.id");
        qrHorariosTrab = b.CreateQuery(true);
    }
    return qrHorariosTrab.get();
}

// Runs the same query again to pick up changed schedules, keeping the dataset object and thus the
// pointers already given out. If nothing was read yet there is nothing to refresh, as
// getQueryHorarios will read it when asked.
void TPlanejamento::requeryHorarios()
{
    if (qrHorariosTrab)
    {
        qrHorariosTrab->Close();
        qrHorariosTrab->Open();
    }
}

// Tells whether the person's period in that group is marked as blocked on the given day. The
// periods are queried on the first call, with the filters and dates in force then, and later calls
// search the same rows in memory.
bool TPlanejamento::colabBloqueado(int pessoa, int idGrupoBatimento, TDateTime data)
{
    if (!qryPessoasPeriodo)
    {
        TQueryBuilder b("pt_periodos_pessoas", "pp", true);
        b.setFields("pp.idPessoa, pr.dataInicio, pr.dataFim, pr.idGrupoBatimento, pp.bloqueado");
        b.addLeftJoin("pt_periodos", "pr", "pr.id = pp.idPeriodo");
        b.addLeftJoin("pessoas", "p", "p.id = pp.idPessoa");
        // These joins bring in the alias e that the scale filter needs. A person with several
        // scales would repeat each period, which the grouping below folds back into one row.
        b.addLeftJoin("pt_pessoas_escalas", "pe", "pe.idPessoa = p.id");
        b.addLeftJoin("pt_escalas", "e", "e.codigo = pe.codEscala");
        // Here the group belongs to the period and not to a membership, hence the alias pr.
        filtroComum(b, true, "pr");
        b.addWhere("and pr.dataInicio <= :P0 and pr.dataFim >= :P1");
        b.setParameter(0, Variant(dataFinal), TFieldType::ftDate);
        b.setParameter(1, Variant(dataInicial), TFieldType::ftDate);
        b.setGroupBy("pp.idPessoa, pr.dataInicio, pr.dataFim, pr.idGrupoBatimento, pp.bloqueado");
        b.setOrderBy("pp.idPessoa, pr.dataInicio");
        qryPessoasPeriodo = b.CreateQuery(true);
    }
    TDataSet& q = *qryPessoasPeriodo;
    const TDateTime dia = DateOf(data);
    for (q.First(); !q.Eof(); q.Next())
    {
        if (q.FieldByName("idPessoa").AsInteger() != pessoa ||
            q.FieldByName("idGrupoBatimento").AsInteger() != idGrupoBatimento)
            continue;
        // The first period containing the day decides, with both ends included. When no period
        // matches, the person counts as not blocked.
        if (DateOf(q.FieldByName("dataInicio").AsDateTime()) <= dia &&
            DateOf(q.FieldByName("dataFim").AsDateTime()) >= dia)
            return Trim(q.FieldByName("bloqueado").AsString()) == "1";
    }
    return false;
}
