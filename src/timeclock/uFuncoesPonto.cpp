/*
 * Converts time-clock quantities between fractions of a day, centesimal hours and minutes, puts
 * mirror days into words and day types, and reads or writes the records around them: periods,
 * justifications and hour banks. Rounding and formatting lean on partes, which splits a value by
 * its magnitude so that both signs are treated alike. The period, group and hour-bank lookups
 * assemble SQL in a TQueryBuilder tied to the caller's connection. lancarJustificativaIndividual
 * chains several steps: the absence, the re-critique mark, then the justification.
 */
#include "uFuncoesPonto.h"

#include "ADOQuery.h"
#include "CustomQuery.h"
#include "Formatacao.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Variant.h"
#include "funcoes.h"
#include "uCompetenciaFolha.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
constexpr int64_t kMsPorDia = 24LL * 60 * 60 * 1000;
constexpr int64_t kMsPorMinuto = 60LL * 1000;

// A value's magnitude split into whole days and time of day, after rounding to the millisecond: a sum that falls a
// hair short of a whole day counts as that day, not as 23:59 of the day before.
struct TPartes
{
    bool negativo = false;
    int64_t dias = 0;
    int64_t msDoDia = 0;
    int hora() const { return static_cast<int>(msDoDia / 3600000); }
    int minuto() const { return static_cast<int>(msDoDia / kMsPorMinuto % 60); }
    int segundo() const { return static_cast<int>(msDoDia / 1000 % 60); }
};

// A negative value is read as a plain signed number: -1.25 gives negativo, 1 day and 21,600,000
// ms, which is 06:00. Rounding comes before the split, so a carry lands in dias and the remainder
// stays below one day.
TPartes partes(double valor)
{
    TPartes p;
    p.negativo = valor < 0;
    const auto ms = static_cast<int64_t>(std::llround(std::fabs(valor) * static_cast<double>(kMsPorDia)));
    p.dias = ms / kMsPorDia;
    p.msDoDia = ms % kMsPorDia;
    return p;
}

// The order in which a day lists its irregularities (10 before 9), and their texts: the value list's, except the
// intra-journey rest, which a day spells out in full.
constexpr int ordemIrregularidades[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 22, 24, 26, 28, 30, 11};

std::string_view textoIrregularidade(int codigo)
{
    if (codigo == 28)
        return "Descanso intrajornada irregular";
    const std::string chave = std::to_string(codigo);
    for (const TOpcao& opcao : opcoesIrregularidades)
        if (opcao.codigo == chave)
            return opcao.nome;
    return {};
}

struct THorarioDia
{
    bool encontrado = false;
    std::string horarioFolga;
    std::string horario;
};

THorarioDia lerHorario(TADOConnection& conexao, const TField& idHorario)
{
    TADOQuery q(&conexao);
    q.setSQL("select horarioFolga, horario from horariotrabalho where id = :id");
    q.ParamByName("id").setValue(idHorario.Value());
    q.Open();
    THorarioDia h;
    if (!q.IsEmpty())
    {
        h.encontrado = true;
        h.horarioFolga = q.FieldByName("horarioFolga").AsString();
        h.horario = q.FieldByName("horario").AsString();
    }
    return h;
}
} // namespace

// Whole days and the part of a day are converted apart, and trunc cuts toward zero, so both keep
// the sign: -1.25 gives -24 and -6, together -30.
double timeToCentesimal(TDateTime horas)
{
    const double dias = std::trunc(horas.value());
    return static_cast<double>(static_cast<int64_t>(dias) * 24) + (horas.value() - dias) * 24;
}

// The seconds that partes finds are taken off, or filled up to 60. 1.2583 h is 01:15:29.88, so 29
// seconds come off; from 30 on the value moves up instead. Parts of a second stay in the result,
// so an exact minute still needs HHMM.
TDateTime centesimalToTime(double horas)
{
    const double inteiras = std::trunc(horas);
    const double valor = inteiras / 24 + (horas - inteiras) / 24;
    const int s = partes(valor).segundo();
    const double sinal = horas > 0 ? 1 : -1;
    if (s == 0)
        return TDateTime(valor);
    if (s < 30)
        return TDateTime(valor - sinal * s / SecsPerDay);
    return TDateTime(valor + sinal * (60 - s) / SecsPerDay);
}

// Only the fraction is converted, which is why HHMM may drop the date. For 1.995 the fraction is
// 59 min 42 s, goes up to a full hour, and the result is 2.
double ajustarMinutosToFloat(double valor)
{
    const double inteiras = std::trunc(valor);
    return inteiras + timeToCentesimal(HHMM(centesimalToTime(valor - inteiras), false));
}

// Works on the scaled integer behind Currency, so ties are exact. The magnitude is rounded and the
// sign put back last: -0.025 gives -2, as 0.025 gives 2.
int centesimalToMinute(Currency valor)
{
    if (valor == Currency(0))
        return 0;
    const int64_t bruto = std::llabs(valor.raw());
    int64_t horas = bruto / Currency::kEscala;
    const int64_t sessenta = (bruto % Currency::kEscala) * 60;
    int64_t minutos = sessenta / Currency::kEscala;
    const int64_t resto = sessenta % Currency::kEscala;
    // The remainder is doubled and compared with the scale to find the half in integers. 0.025 h
    // is 1.5 minutes and goes to 2 because 1 is odd; 0.075 h is 4.5 minutes and stays at 4.
    if (resto * 2 > Currency::kEscala || (resto * 2 == Currency::kEscala && minutos % 2 == 1))
        ++minutos;
    if (minutos == 60)
    {
        minutos = 0;
        ++horas;
    }
    const int64_t total = horas * 60 + minutos;
    return static_cast<int>(valor.raw() < 0 ? -total : total);
}

std::string minutesToStrTime(Currency valor, bool brancoSeZero)
{
    // The swapped arguments pick the overload of funcoes.h by their types; in this function's own
    // order the call would come back here without end.
    return minutesToStrTime(brancoSeZero, valor);
}

std::string getTextMais24Horas(TDateTime totalHoras)
{
    // A negative duration reads as its magnitude with a sign; the bands' rising limits keep callers from passing one.
    const TPartes p = partes(totalHoras.value());
    const auto horas = static_cast<double>(p.dias * 24 + p.hora());
    // The sign depends on what is left once the seconds are dropped: minus 40 seconds reads
    // "00:00", without a sign.
    return (p.negativo && (horas > 0 || p.minuto() > 0) ? "-" : "") + FormatFloat("#00", horas) + ":" +
           FormatFloat("00", p.minuto());
}

// Collects the texts in a vector and joins them at the end, so an absent part leaves no stray
// separator. The mirror data set has to stand on the wanted day and is not moved.
std::string getDescricaoIrregularidades(TADOConnection& conexao, TDataSet& queryEspelho, TDataSet* justificativas,
                                        const std::vector<std::string>* CodValidosIrreg, char separador)
{
    std::vector<std::string> textos;

    if (TField* movimentacao = queryEspelho.FindField("MOVIMENTACAO");
        movimentacao && !queryEspelho.FieldByName("codMovimentacao").IsNull())
        textos.push_back(queryEspelho.FieldByName("SITUACAO").AsString() + "(" + movimentacao->AsString() + ")");

    const TField& feriado = queryEspelho.FieldByName("FERIADO");
    const TField& idHorario = queryEspelho.FieldByName("prog_idHorario");
    if (!feriado.IsNull())
        textos.push_back(feriado.AsString());
    else if (!idHorario.IsNull())
    {
        THorarioDia h;
        TField* folga = queryEspelho.FindField("horarioFolga");
        TField* horario = queryEspelho.FindField("horario");
        // Both columns have to be present to spare the query; otherwise the schedule is read by
        // its id, which costs one query for each such day.
        if (folga && horario)
            h = {true, folga->AsString(), horario->AsString()};
        else
            h = lerHorario(conexao, idHorario);
        // A day-off schedule that a movement removed no longer names the day.
        if (h.encontrado && h.horarioFolga == "1" && queryEspelho.FieldByName("prog_idHorario_alt").AsString() != "M")
            textos.push_back(h.horario);
    }

    if (justificativas)
    {
        const Variant pessoa = queryEspelho.FieldByName("idPessoa").Value();
        const Variant data = queryEspelho.FieldByName("dataPonto").Value();
        // Locate finds the first row of the person and day, and the loop walks on until either
        // changes. The rows have to be sorted by person and date, or later justifications of the
        // day would be missed.
        if (justificativas->Locate("idPessoa;data", std::vector<Variant>{pessoa, data}))
        {
            const TField& jPessoa = justificativas->FieldByName("idPessoa");
            const TField& jData = justificativas->FieldByName("data");
            while (!justificativas->Eof() && jPessoa.AsInteger() == pessoa.asInteger() &&
                   jData.AsDateTime() == queryEspelho.FieldByName("dataPonto").AsDateTime())
            {
                std::string texto = justificativas->FieldByName("nome").AsString();
                const TDateTime horas = justificativas->FieldByName("horas").AsDateTime();
                // The hours appear only for a justification with an action and at least one whole
                // minute; HHMM cuts 40 seconds to 0 and the name stands alone.
                if (HHMM(horas, true).value() > 0 && !justificativas->FieldByName("acaoJustificativa").IsNull())
                    texto += "(" + getTextMais24Horas(horas) + ")";
                textos.push_back(texto);
                justificativas->Next();
            }
        }
    }

    if (const TField& irreg = queryEspelho.FieldByName("irregularidade"); !irreg.IsNull())
    {
        // The one stored value is tested against each code in turn, so a day can list several
        // irregularities.
        for (const int codigo : ordemIrregularidades)
            if (irregular(codigo, irreg.AsInteger(), CodValidosIrreg))
                textos.emplace_back(textoIrregularidade(codigo));
    }

    std::string resultado;
    for (size_t i = 0; i < textos.size(); ++i)
    {
        if (i > 0)
            resultado += separador;
        resultado += textos[i];
    }
    return resultado;
}

TTipoDia getTipoDia(TADOConnection& conexao, TDataSet& consulta)
{
    if (!consulta.FieldByName("idFeriado").IsNull())
        return tdFeriado;
    // DayOfTheWeek counts Monday as 1, so 6 and 7 are the weekend. Both return before the schedule
    // is read: a day-off schedule on a Saturday still gives tdSabado.
    switch (DayOfTheWeek(consulta.FieldByName("dataPonto").AsDateTime()))
    {
    case 6:
        return tdSabado;
    case 7:
        return tdDomingo;
    default:
        break;
    }
    const THorarioDia h = lerHorario(conexao, consulta.FieldByName("prog_idHorario"));
    return h.encontrado && h.horarioFolga == "1" ? tdRepouso : tdNormal;
}

namespace
{
// Builders of this unit read the caller's connection and carry the user's data-access restriction.
std::unique_ptr<TQueryBuilder> builderRestrito(TADOConnection& conexao, const std::string& tabela,
                                               const std::string& alias)
{
    auto b = std::make_unique<TQueryBuilder>(tabela, alias, true);
    b->setConexaoInterna(&conexao);
    return b;
}
} // namespace

// Each row is one person and one period, so a person can appear several times. The group is the
// one in the pessoas record, not the dated membership. A person without a pt_periodos_pessoas row
// is judged by the period's own flags; one without a period fails the date conditions.
std::unique_ptr<TExADOQuery> getColaboradoresBloqueados(TADOConnection& conexao, TDateTime dataInicial,
                                                        TDateTime dataFinal, int idPessoa)
{
    auto b = builderRestrito(conexao, "pessoas", "p");
    b->setFields("p.id, p.codigo, p.nome, p.idGrupoBatimento, pp.idperiodo, pp.bloqueado colabBloqueado, "
                 "pe.datainicio, pe.datafim, pe.bloqueado, pe.fechado, g.nome nomeGrupo");
    b->addLeftJoin("pt_periodos", "pe", "pe.idgrupobatimento = p.idgrupobatimento");
    b->addLeftJoin("pt_periodos_pessoas", "pp", "p.id = pp.idpessoa and pe.id = pp.idPeriodo");
    b->addLeftJoin("pt_grupos_batimentos", "g", "g.id = p.idGrupoBatimento");
    // The three cases together mean overlap. For a range from the 10th to the 20th, a period from
    // the 1st to the 31st meets the first, one from the 15th to the 31st the second, and one from
    // the 1st to the 12th the third.
    b->addWhere("( ( pe.dataInicio <= :P0 and pe.dataFim >= :P1 )");
    b->addWhere("or ( pe.dataInicio >= :P2 and pe.dataInicio <= :P3 )");
    b->addWhere("or ( pe.dataFim >= :P4 and pe.dataFim <= :P5 ) )");
    b->addWhere("and ( pp.bloqueado = '1' or pe.bloqueado = '1' or pe.fechado = '1' )");
    if (idPessoa > 0)
        b->addWhere("and p.id = " + std::to_string(idPessoa));
    // Parameters are set by position: even ones take the start, odd ones the end. A placeholder
    // added among the conditions would shift this pairing.
    for (int i = 0; i < 6; ++i)
        b->setParameter(i, Variant(i % 2 == 0 ? dataInicial : dataFinal), TFieldType::ftDateTime);
    return b->CreateQuery(true);
}

// Either flag is enough, the person's or the group period's. When only the group's period is
// processed and the person has no row in it, idPeriodoPessoa comes back null, and
// SetProcessoComCritica tests for that.
std::unique_ptr<TExADOQuery> GetPeriodoProcessado(TADOConnection& conexao, TDateTime dataReferencia, int idPessoa)
{
    auto b = builderRestrito(conexao, "pessoas", "p");
    b->setFields("pp.id idPeriodoPessoa, pe.id idPeriodo");
    b->addLeftJoin("pt_periodos", "pe", "pe.idGrupoBatimento = p.idGrupoBatimento");
    b->addLeftJoin("pt_periodos_pessoas", "pp", "p.id = pp.idPessoa and pe.id = pp.idPeriodo");
    b->addWhere("( :P1 >= pe.dataInicio and :P2 <= pe.dataFim )");
    b->addWhere("and ( pp.processado = '1' or pe.processado = '1' )");
    b->addWhere("and p.id = " + std::to_string(idPessoa));
    b->setParameter(0, Variant(dataReferencia), TFieldType::ftDateTime);
    b->setParameter(1, Variant(dataReferencia), TFieldType::ftDateTime);
    return b->CreateQuery(true);
}

void SetProcessoComCritica(TADOConnection& conexao, TDateTime dataReferencia, int idPessoa)
{
    const auto periodo = GetPeriodoProcessado(conexao, dataReferencia, idPessoa);
    // Without the person's own row nothing is marked, not even the group's period.
    if (periodo->IsEmpty() || periodo->FieldByName("idPeriodoPessoa").IsNull())
        return;
    TADOQuery q(&conexao);
    q.setSQL("update pt_periodos_pessoas set processadoCritica = '1' where id = :id");
    q.ParamByName("id").setValue(periodo->FieldByName("idPeriodoPessoa").Value());
    q.ExecSQL();
    if (periodo->FieldByName("idPeriodo").IsNull())
        return;
    q.setSQL("update pt_periodos set processadoCritica = '1' where id = :id");
    q.ParamByName("id").setValue(periodo->FieldByName("idPeriodo").Value());
    q.ExecSQL();
}

std::unique_ptr<TCompetenciaFolha> getCompetenciaFolha(int idCompetencia)
{
    return std::make_unique<TCompetenciaFolha>(TCompetenciaFolha::TCarregar{idCompetencia});
}

std::string GetNomeGrupoBatimento(TADOConnection& conexao, int idPessoa, TDateTime dataReferencia, bool mostrarID)
{
    auto b = builderRestrito(conexao, "pt_grupos_batimentos_pessoas", "p");
    b->setFields("g.id, g.nome");
    b->addLeftJoin("pt_grupos_batimentos", "g", "g.id = p.idGrupoBatimento");
    // The parenthesis opened here closes in the next addWhere, so the two have to be changed
    // together. The first half covers memberships with an end date, the second those still open.
    b->addWhere("p.idPessoa = " + std::to_string(idPessoa) +
                " and (((:P0 between p.dataInicio and p.dataFim) and (p.dataFim is not null))");
    b->addWhere("or ((:P1 >= p.dataInicio) and (p.dataFim is null)))");
    // The time of day is cut off, because 14:00 on the last day would lie after a dataFim that
    // stands at midnight.
    b->setParameter(0, Variant(DateOf(dataReferencia)), TFieldType::ftDate);
    b->setParameter(1, Variant(DateOf(dataReferencia)), TFieldType::ftDate);
    const auto q = b->CreateQuery(true);
    if (q->IsEmpty())
        return "";
    const std::string nome = q->FieldByName("nome").AsString();
    return mostrarID ? "ID: " + q->FieldByName("id").AsString() + " - " + nome : nome;
}

void checkPermissoesJustificativas(TADOConnection& conexao, bool& permitirJustificar,
                                   bool& temJustificativaAbonoFlexivel)
{
    TADOQuery q(&conexao);
    q.setSQL("select acaoJustificativa from pt_tabela_justificativas where liberadoportal <> '0'");
    q.Open();
    // This has to be read before the filter is set, since the second IsEmpty looks only at the
    // rows the filter lets through.
    permitirJustificar = !q.IsEmpty();
    q.setOnFilterRecord([](TDataSet& d) { return d.FieldByName("acaoJustificativa").AsString() == "AF"; });
    q.setFiltered(true);
    temJustificativaAbonoFlexivel = !q.IsEmpty();
}

void InsertPtJustificativas(TADOConnection& conexao, int idPessoa, int idJustificativa, int idUsuario,
                            TDateTime dataPonto, TDateTime dataCadastro, TDateTime qtdHorasAbonoFalta)
{
    TADOQuery q(&conexao);
    // The vector has to follow the order of the column list, because its index becomes the
    // parameter name. With a user, the user is P1 and the justification P2; without one, the
    // column is left out and the justification is P1.
    std::vector<Variant> valores = {Variant(int64_t{idPessoa})};
    if (idUsuario < 0)
        q.setSQL("insert into pt_justificativas(idPessoa,idJustificativa,dataEspelhoPonto,dataCadastro,"
                 "qtdHorasAbonoFalta) values (:P0, :P1, :P2, :P3, :P4)");
    else
    {
        q.setSQL("insert into pt_justificativas(idPessoa,idUsuario,idJustificativa,dataEspelhoPonto,dataCadastro,"
                 "qtdHorasAbonoFalta) values (:P0, :P1, :P2, :P3, :P4, :P5)");
        valores.emplace_back(int64_t{idUsuario});
    }
    valores.emplace_back(int64_t{idJustificativa});
    valores.emplace_back(dataPonto);
    valores.emplace_back(dataCadastro);
    valores.emplace_back(qtdHorasAbonoFalta);
    for (size_t i = 0; i < valores.size(); ++i)
        q.ParamByName("P" + std::to_string(i)).setValue(valores[i]);
    q.ExecSQL();
}

void lancarJustificativaIndividual(TADOConnection& conexao, TDataSet& qryAusenciasPeriodo, int idPessoa,
                                   TDateTime dataLancamento, TDateTime ch_diaria, const Variant& idHorario,
                                   const Variant& idJustificativa)
{
    qryAusenciasPeriodo.Append();
    qryAusenciasPeriodo.FieldByName("idPessoa").setAsInteger(idPessoa);
    qryAusenciasPeriodo.FieldByName("dataInicio").setAsDateTime(dataLancamento);
    qryAusenciasPeriodo.FieldByName("dataFim").setAsDateTime(dataLancamento);
    qryAusenciasPeriodo.FieldByName("dataCadastro").setAsDateTime(Date());
    if (!idHorario.isNullOrEmpty())
        qryAusenciasPeriodo.FieldByName("idHorario").setValue(idHorario);
    if (!idJustificativa.isNullOrEmpty())
        qryAusenciasPeriodo.FieldByName("idJustificativa").setValue(idJustificativa);
    qryAusenciasPeriodo.Post();
    // The re-critique mark is set with or without a justification; ch_diaria matters only when
    // there is one.
    SetProcessoComCritica(conexao, dataLancamento, idPessoa);
    if (!idJustificativa.isNullOrEmpty())
        InsertPtJustificativas(conexao, idPessoa, static_cast<int>(idJustificativa.asInteger()), -1, dataLancamento,
                               Date(), ch_diaria);
}

void maskCamposEspelhoPonto(TDataSet& dataSet)
{
    // The programmed entry and slots 3 and 4 keep their own formats.
    for (const char* campo :
         {"prog_intervEntrada", "prog_intervSaida", "prog_horarioSaida", "real_horarioEntrada", "real_intervEntrada",
          "real_intervSaida", "real_horarioSaida", "real_entrada3", "real_saida3", "real_entrada4", "real_saida4",
          "qtdhorastrab", "qtdhorasextras", "qtdhorasfalta", "qtdhorasadicnoturno", "bh_qtdcredito", "bh_qtddebito"})
    {
        TField& f = dataSet.FieldByName(campo);
        // In the mask the first hour digit may stay blank, the other three are required, the colon
        // is kept in the text and blanks appear as underscores.
        f.EditMask = "!90:00;1;_";
        f.DisplayFormat = "t";
    }
    dataSet.FieldByName("dataPonto").DisplayFormat = "dd/ddd";
}

// Defined here, where TQueryBuilder is a complete type: the header only declares it, and
// unique_ptr needs the full type to destroy its object.
TBuildersBancosHoras::TBuildersBancosHoras() = default;
TBuildersBancosHoras::~TBuildersBancosHoras() = default;
TBuildersBancosHoras::TBuildersBancosHoras(TBuildersBancosHoras&&) noexcept = default;

// Builds from the inside out: the last change of each day, the spans left, the current span, their
// union, then the banks joined to it. An admission on 01/01 with changes on 10/03 and 20/05 gives
// the spans 01/01 to 09/03, 10/03 to 19/05 and 20/05 onward. Nothing is run here.
TBuildersBancosHoras getBuilderBancosHoras(TADOConnection& conexao, const std::string& whereBH)
{
    TBuildersBancosHoras b;
    b.builderUnion = std::make_unique<TQueryBuilder>(false, tuUnion);

    b.builderAlteracoesIn = std::make_unique<TQueryBuilder>("pessoas_registroAlteracao", "pr_base");
    b.builderAlteracoesIn->addWhere("pr_base.tipo = upper( 'S' )");
    b.builderAlteracoesIn->addWhere(
        "and pr_base.id = ( select max( pr_sub.id ) from pessoas_registroAlteracao pr_sub where pr_sub.tipo = "
        "pr_base.tipo and pr_sub.idPessoa = pr_base.idPessoa and pr_sub.dataAlteracao = pr_base.dataAlteracao )");
    // The text is taken once both conditions are in, because it is pasted as it stands into the
    // subquery below.
    const std::string ultimasDoDia = b.builderAlteracoesIn->getInstruction();

    // A span left at a change began at the person's previous change, or at admission when there was none.
    auto alteracoes = std::make_unique<TQueryBuilder>(b.builderAlteracoesIn.get(), "r");
    alteracoes->addLeftJoin("pessoas", "p", "p.id = r.idPessoa");
    alteracoes->addWhere("r.tipo = upper( 'S' )");
    // valorAnterior is text, so it is trimmed and cast to a number; a null becomes 0. The span
    // ends the day before the change and so shares no day with the next one.
    alteracoes->setFields("r.idPessoa, cast( trim( coalesce( r.valorAnterior, '0' ) ) as numeric ) as idSindicato, "
                          "coalesce( ( select max( ant.dataAlteracao ) from ( " +
                          ultimasDoDia +
                          " ) ant where ant.idPessoa = r.idPessoa and ant.dataAlteracao < r.dataAlteracao ), "
                          "p.dataAdmissao ) as inicioSindicato, "
                          "r.dataAlteracao - interval '1 day' as fimSindicato");

    auto pessoas = std::make_unique<TQueryBuilder>("pessoas", "pe");
    pessoas->setFields("pe.id as idPessoa, pe.idSindicato, "
                       "coalesce( ( select max( pr.dataAlteracao ) from pessoas_registroAlteracao pr where "
                       "pr.idPessoa = pe.id and pr.tipo = upper( 'S' ) ), pe.dataAdmissao ) as inicioSindicato, "
                       "cast( null as timestamp ) as fimSindicato");
    // The raw pointers are taken before the moves, which leave the local unique_ptrs empty and
    // make builderUnion the owner.
    b.builderAlteracoes = alteracoes.get();
    b.builderPessoas = pessoas.get();
    b.builderUnion->addUnion(std::move(alteracoes));
    b.builderUnion->addUnion(std::move(pessoas));

    b.resultado = std::make_unique<TQueryBuilder>("pt_bancoshoras", "bc");
    b.resultado->setConexaoInterna(&conexao);
    b.resultado->setFields("p.idPessoa, p.inicioSindicato, p.fimSindicato, bc.*");
    if (!Trim(whereBH).empty())
        b.resultado->addWhere(whereBH);
    // A missing span end is read as the bank's end, or as today when the bank is open too, so an
    // open bank that starts in the future does not meet the current span. As a left join it also
    // keeps banks that match nobody, with null person columns.
    b.resultado->addLeftJoin(b.builderUnion.get(), "p",
                             "p.idSindicato = bc.idSindicato and bc.dataInicio <= coalesce( p.fimSindicato, "
                             "coalesce( bc.dataFim, current_date ) ) and ( bc.dataFim >= p.inicioSindicato or "
                             "bc.dataFim is null )");
    b.resultado->setOrderBy("p.idPessoa");
    return b;
}

std::unique_ptr<TExADOQuery> getQueryBHAbertos(TADOConnection& conexao, int pIdPessoa, TDateTime pDataInicio,
                                               TDateTime pDataFim)
{
    TBuildersBancosHoras b = getBuilderBancosHoras(conexao, "");
    TQueryBuilder& q = *b.resultado;
    q.addWhere("bc.status = upper( 'A' )");
    // Counts the bound positions: with a person the dates take 1 to 6, without one 0 to 5.
    int n = 0;
    if (pIdPessoa > 0)
    {
        q.addWhere("and p.idPessoa = :pIdPessoa");
        q.setParameter(n++, Variant(int64_t{pIdPessoa}), TFieldType::ftInteger);
    }
    // The range's whole days, bound in the order they stand in the text.
    q.addWhere("and ( bc.dataInicio <= :pFim1 and coalesce( bc.dataFim, :pFim2 ) >= :pInicio1 )");
    // A missing end is replaced by the range's end, so it passes unless the range is reversed. The
    // test on inicioSindicato also drops banks that the left join kept without a person.
    q.addWhere("and ( p.inicioSindicato <= :pFim3 and coalesce( p.fimSindicato, :pFim4 ) >= :pInicio2 )");
    for (const TDateTime d : {pDataFim, pDataFim, pDataInicio, pDataFim, pDataFim, pDataInicio})
        q.setParameter(n++, Variant(DateOf(d)), TFieldType::ftDateTime);
    return q.CreateQuery(true);
}

// Asks for the banks of that one day, then requires span and bank to hold on the same row. With an
// idPessoa of 0 or less the query is not limited to one person, and anybody's bank can give true.
bool temBancoHorasAberto(TADOConnection& conexao, int idPessoa, TDateTime data)
{
    const auto q = getQueryBHAbertos(conexao, idPessoa, data, data);
    const TField& inicioSindicato = q->FieldByName("inicioSindicato");
    const TField& fimSindicato = q->FieldByName("fimSindicato");
    const TField& inicio = q->FieldByName("dataInicio");
    const TField& fim = q->FieldByName("dataFim");
    for (q->First(); !q->Eof(); q->Next())
    {
        const bool noSindicato =
            data >= inicioSindicato.AsDateTime() && (fimSindicato.IsNull() || data <= fimSindicato.AsDateTime());
        const bool noBanco = data >= inicio.AsDateTime() && (fim.IsNull() || data <= fim.AsDateTime());
        if (noSindicato && noBanco)
            return true;
    }
    return false;
}
