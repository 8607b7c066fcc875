/*
 * Builds a chart of planned and taken vacations or recesses: a dataset row per run of a person's
 * query rows, and a map of cells keyed by person id and column index. The caller sets the filters,
 * calls Processar to lay out the columns and load trainings, holidays and movements, then
 * PutPlanejamento to run the main query, fill the cells and hand out the dataset. The base class
 * holds the query skeleton, the filters and the cell composition; the vacation and recess classes
 * supply tables, person types, tooltips and accrual periods. The cells stay in the object for
 * GetDado. The free functions at the end check team membership and dismissal, and delete a plan.
 */
#include "uPlanejamentoFeriasRecesso.h"

#include "ApiUtil.h"
#include "CalculoAvosFerias.h"
#include "CalculoAvosRecesso.h"
#include "Constantes.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "FuncoesFolha.h"
#include "IWHTMLTag.h"
#include "Log.h"
#include "OrdemNomes.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Texto.h"
#include "Util.h"
#include "uCompetenciaFolha.h"
#include "uFiltrosPlanejamento.h"
#include "uPoolConexao.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace
{
std::string data(TDateTime d)
{
    return FormatDateTime("dd/mm/yyyy", d);
}

// A condition whose "?" marks become the builder's next parameters, numbered in the order the text shows them.
struct TValorParametro
{
    Variant valor;
    TFieldType tipo;
};
// Sent as a plain date. Where a column may carry a time, the callers pass the day after the last
// one and compare with "<", so the whole last day still counts.
TValorParametro dataP(TDateTime d)
{
    return {Variant(d), TFieldType::ftDate};
}
TValorParametro inteiroP(int64_t n)
{
    return {Variant(n), TFieldType::ftInteger};
}
TValorParametro textoP(const std::string& t)
{
    return {Variant(t), TFieldType::ftString};
}
// Turns the "?" marks of a fragment into ":Pn" and registers the values in the builder. Numbering
// goes on from the parameters already there, so fragments for joins and filters can share one
// builder: with four registered, "a >= ? and b < ?" becomes "a >= :P4 and b < :P5". A mark beyond
// the last value stays in the text as it is.
std::string comParametros(TQueryBuilder& b, const std::string& modelo, std::initializer_list<TValorParametro> valores)
{
    std::string texto;
    auto v = valores.begin();
    for (char ch : modelo)
        if (ch == '?' && v != valores.end())
        {
            // Read again for every mark, because the setParameter below has raised the count since
            // the last one.
            const int n = b.getParametersCount();
            b.setParameter(n, v->valor, v->tipo);
            texto += ":P" + std::to_string(n);
            ++v;
        }
        else
            texto += ch;
    return texto;
}

// Null counts as 0 and a fraction is cut off, so 10.5 days give 10, in step with the trunc() used
// on the same columns in the SQL.
int inteiroDe(TField& f)
{
    return f.IsNull() ? 0 : static_cast<int>(f.AsFloat());
}

// A run of days from `inicio`: its day count as the chart writes it (the stored days, else the span of the dates).
std::string diasTexto(TField& dias, TDateTime inicio, TDateTime fim)
{
    // Both ends are days of the run, hence the + 1: from day 1 to day 10 there are 9 days between,
    // which makes 10.
    const int n = inteiroDe(dias);
    return std::to_string(n != 0 ? n : static_cast<int>(DaysBetween(fim, inicio)) + 1);
}

// A cell under composition: the first colour set stays, the first text is the short text, the rest goes to the
// tooltip.
struct TComposicao
{
    TDado& d;
    void cor(TCor c)
    {
        // White stands for "no colour yet". The order of the calls in ComporCelula is therefore
        // the order of priority.
        if (d.color == COR_BRANCA)
            d.color = c;
    }
    // Callers need not know whether the cell is taken: a second text moves to the tooltip and is
    // not lost.
    void texto(const std::string& t)
    {
        if (d.text.empty())
            d.text = t;
        else
            comentario(t);
    }
    // The separator comes first, so a tooltip made here starts with a carriage return even when it
    // has one entry.
    void comentario(const std::string& t) { d.hint += "\r" + t; }
};
} // namespace

// Creating the object already queries the database, since the last closed month of the pay groups
// is read here and kept for later loads.
TPlanejamentoFeriasRecesso::TPlanejamentoFeriasRecesso() : fPlanejamento(std::make_unique<TDataSet>())
{
    LimparFiltros();
    PrepararPeriodosFechados();
}

// Defined here, where the dataset and query builder headers are included, so that the unique_ptr
// members destroy complete types.
TPlanejamentoFeriasRecesso::~TPlanejamentoFeriasRecesso() = default;

// Zero ids and empty lists mean "no filter" to GetFiltros. The period is emptied too, so
// SetFiltroPeriodo has to follow before the next Processar.
void TPlanejamentoFeriasRecesso::LimparFiltros()
{
    fIdPessoa = fIdGestor = 0;
    fDataInicial = fDataFinal = TDateTime();
    codHierarquia.clear();
    codDepartamento.clear();
    codCargo.clear();
    codFuncao.clear();
    idPagamento.clear();
    // The defaults group by hierarchy, show by department and sort by the planned start.
    campoAgrupamento = "H";
    fGrupoExibicao = "D";
    fOrdem = "J";
    // "T" matches neither "A" nor "N" in GetFiltros, so people with and without a plan both come
    // in.
    fColaboradoresPlanejados = "T";
}

// The time of day is dropped because columns, lessons and movements are compared as whole days.
void TPlanejamentoFeriasRecesso::SetFiltroPeriodo(TDateTime dataInicial, TDateTime dataFinal)
{
    fDataInicial = DateOf(dataInicial);
    fDataFinal = DateOf(dataFinal);
}

// The range is a fallback: GetFiltros looks at it when codDepartamento is blank.
void TPlanejamentoFeriasRecesso::SetFiltroDepartamento(const std::string& codigoInicial, const std::string& codigoFinal)
{
    departamentoFaixaInicio = codigoInicial;
    departamentoFaixaFim = codigoFinal;
}

// Returns null for an unknown person or column. The pointer leads into the map of cells, which the
// next load clears, so it must not be kept across a PutPlanejamento.
const TDado* TPlanejamentoFeriasRecesso::GetDado(int idPessoa, int coluna) const
{
    const auto p = fListaDadosPessoa.find(idPessoa);
    if (p == fListaDadosPessoa.end())
        return nullptr;
    const auto c = p->second.find(coluna);
    return c == p->second.end() ? nullptr : &c->second;
}

// ---- columns

std::vector<TCampoDSM> TPlanejamentoFeriasRecesso::Colunas(const std::string& visualizacao, TDateTime inicio,
                                                           TDateTime fim)
{
    // Both ends of the period are included. An unknown view, or an end before the start, gives an
    // empty list.
    std::vector<TCampoDSM> campos;
    const auto adicionar = [&](TDateTime de, TDateTime ate, std::string caption) {
        TCampoDSM c;
        // The index is the position in the list and also the key of the cell in the person's map,
        // so it must stay unique within one layout.
        c.index = static_cast<int>(campos.size());
        c.dataInicio = de;
        c.dataFim = ate;
        c.caption = std::move(caption);
        campos.push_back(std::move(c));
    };
    inicio = DateOf(inicio);
    fim = DateOf(fim);
    if (visualizacao == "D")
        for (TDateTime d = inicio; d <= fim; d = IncDay(d))
            adicionar(d, d, FormatDateTime("dd/mm", d) + "\r" + FormatDateTime("ddd", d));
    else if (visualizacao == "S")
    {
        // A week closes on Sunday or on the last day of the period, so the first and last columns
        // may be short. From Wednesday 1 to Wednesday 15 the columns are 1 to 5, 6 to 12 and 13 to
        // 15.
        TDateTime de = inicio;
        for (TDateTime d = inicio; d <= fim; d = IncDay(d))
            if (DayOfTheWeek(d) == 7 || d == fim)
            {
                // The number counts the columns of this chart and is not the week of the year. It
                // is taken before the column is added, hence the + 1.
                adicionar(de, d,
                          "Semana " + std::to_string(campos.size() + 1) + "\r" + FormatDateTime("dd/mm", de) +
                              (de == d ? "" : " a " + FormatDateTime("dd/mm", d)));
                de = IncDay(d);
            }
    }
    else if (visualizacao == "M")
    {
        TDateTime de = inicio;
        while (de <= fim)
        {
            // EndOfTheMonth carries the last instant of the day. Without DateOf the comparison
            // with the end of the period, and the first day of the next column, would be off by
            // that time.
            const TDateTime fimMes = DateOf(EndOfTheMonth(de));
            const TDateTime ate = std::min(fimMes, fim);
            // These two flags tell which side of the month the period cuts. From 10 March to 20
            // April, March reads "de" with 10/03 and April reads "até" with 20/04; a month cut on
            // both sides shows both dates.
            const bool inicioMes = DayOf(de) == 1, ateFimMes = ate == fimMes;
            std::string periodo;
            if (de == ate && !(inicioMes && ateFimMes))
                periodo = FormatDateTime("ddd dd/mm", de);
            else if (!inicioMes && ateFimMes)
                periodo = "de\r" + FormatDateTime("ddd dd/mm", de);
            else if (inicioMes && !ateFimMes)
                periodo = "até\r" + FormatDateTime("ddd dd/mm", ate);
            else if (!inicioMes && !ateFimMes)
                periodo = FormatDateTime("ddd dd/mm", de) + " a\r" + FormatDateTime("ddd dd/mm", ate);
            // For a whole month the period text is empty, and Trim removes the carriage return
            // left after the month name.
            adicionar(de, ate, PrimeiraLetraMaiscula(LowerCase(Trim(FormatDateTime("mmmm", de) + "\r" + periodo))));
            de = IncDay(ate);
        }
    }
    return campos;
}

bool TPlanejamentoFeriasRecesso::PertenceAoCampo(const std::string& visualizacao, TDateTime inicio, int dias,
                                                 TDateTime fim, const TCampoDSM& campo)
{
    // In these views one run can land in several columns. A start of zero means "no date" and
    // belongs to none.
    if (visualizacao != "M")
        // Day and week columns show the runs their days overlap.
        return inicio.value() > 0 && DateOf(inicio) <= campo.dataFim && DateOf(fim) >= campo.dataInicio;
    if (inicio.value() <= 0)
        return false;
    // The month in which the run starts shows it however few of its days fall there, even when the
    // run begins before the first day of a column cut by the period.
    if (MonthOf(inicio) == MonthOf(campo.dataInicio) && YearOf(inicio) == YearOf(campo.dataInicio))
        return true;
    // The start month is already settled above, so this drops the runs that begin in a later
    // month.
    if (StartOfTheMonth(inicio) >= campo.dataInicio)
        return false;
    // A run from an earlier month also shows here when at least half of its days lie from this
    // column's start onwards. Take 20 days: 25 March to 13 April leaves 13 days from 1 April, and
    // 13 >= 10 shows it in April too; 15 March to 3 April leaves 3, so it stays in March. The half
    // is an integer division, so 15 days need 7. The second test drops runs that ended before the
    // column, which a distance in days need not tell apart.
    return DaysBetween(IncDay(DateOf(fim)), campo.dataInicio) >= dias / 2 && IncDay(DateOf(fim)) > campo.dataInicio;
}

// Decides whether a month is closed for planning, from the pay group's last closed month as
// "yyyymm" and an extra number of months.
bool TPlanejamentoFeriasRecesso::MesFechado(int mes, int ano, const std::string& ultimoFechado, int prazo,
                                            TDateTime hoje)
{
    const std::string ultimo = Trim(ultimoFechado);
    // Without a usable closed month the calendar decides: months before the current one are
    // closed, the current one is open, and prazo plays no part.
    if (ultimo.size() != 6)
        return ano * 12 + mes < YearOf(hoje) * 12 + MonthOf(hoje);
    const int anoFechado = static_cast<int>(StrToIntDef(ultimo.substr(0, 4), 0));
    const int mesFechado = static_cast<int>(StrToIntDef(ultimo.substr(4, 2), 0));
    // A month becomes a running count, so the turn of the year needs no special case: December
    // 2024 is 24300 and January 2025 is 24301.
    const int alvo = ano * 12 + mes, fechado = anoFechado * 12 + mesFechado;
    // A positive prazo also closes that many months after the last closed one. With "202411"
    // (24299) and a prazo of 2, January 2025 (24301) is closed and February is open.
    return alvo <= fechado || (prazo > 0 && fechado + prazo >= alvo);
}

// Turns the parts of a cell into one colour, one short text and one tooltip. The parts are offered
// in order of priority: taken run, plan, external training, movement, holiday, weekend. The first
// to bring a colour or a text keeps it.
void TPlanejamentoFeriasRecesso::ComporCelula(TDado& dado, const std::string& visualizacao,
                                              const TCoresPlanejamento& cores, bool comentarioMovimentacao)
{
    // The cell is composed again for each query row of the person. Without this reset, a second
    // pass would find the text taken and repeat it in the tooltip.
    dado.text.clear();
    dado.hint.clear();
    dado.color = COR_BRANCA;
    TComposicao c{dado};
    const auto textoEComentario = [&](TCor cor, const std::string& texto, const std::string& dica) {
        c.cor(cor);
        c.texto(texto);
        if (!dica.empty())
            c.comentario(dica);
    };
    if (!dado.feriasRecesso.text.empty())
        textoEComentario(cores.feriasRecesso, dado.feriasRecesso.text, dado.feriasRecesso.hint);
    if (!dado.planejamento.text.empty())
    {
        // A status other than "A" or "C" sets no colour, which leaves the choice to the parts
        // below.
        if (dado.planejamento.status == "A")
            c.cor(cores.planejado);
        else if (dado.planejamento.status == "C")
            c.cor(cores.planejadoCancelado);
        c.texto(dado.planejamento.text);
        if (!dado.planejamento.hint.empty())
            c.comentario(dado.planejamento.hint);
    }
    // There is no separate tooltip part: the training text is the short text of an otherwise empty
    // cell, or else one more tooltip entry.
    if (!dado.treinamentoExterno.text.empty())
    {
        c.cor(cores.treinamentoExterno);
        c.texto(dado.treinamentoExterno.text);
    }
    // The day count is shown in either case; the flag controls whether the list of movements joins
    // the tooltip.
    if (!dado.movimentacao.text.empty())
        textoEComentario(cores.movimentacao, dado.movimentacao.text,
                         comentarioMovimentacao ? dado.movimentacao.hint : std::string());
    // A week or a month would take its colour from a single day, so holidays mark day columns
    // alone. They add a tooltip entry but no short text.
    if (!dado.feriado.empty() && visualizacao == "D")
    {
        c.cor(cores.feriado);
        c.comentario(dado.feriado);
    }
    // Comes after the other colours, so a weekend inside a vacation keeps the vacation's colour.
    if (visualizacao == "D" && FimDeSemana(dado.campo.dataInicio))
        c.cor(cores.fimDeSemana);
    if (!dado.periodoAquisitivo.text.empty())
        c.comentario(dado.periodoAquisitivo.text);
}

// ---- side data

void TPlanejamentoFeriasRecesso::PrepararPeriodosFechados()
{
    TQueryBuilder b("fp_processos", "fp", true);
    // Year and month are padded to four and two digits, so the greatest text is also the latest
    // month: "202501" sorts after "202412".
    b.setFields("fp.idGrupoPagamento, max(to_char(c.ano, 'FM0000') || lpad(to_char(c.mes, 'FM00'), 2, '0')) as "
                "ultimoFechado");
    b.addLeftJoin("competencias", "c", "fp.idCompetencia = c.id");
    b.addWhere("fp.processo = 'fol' and (fp.fechado = '1' or fp.bloqueado = '1')");
    b.setGroupBy("fp.idGrupoPagamento");
    b.setOrderBy("fp.idGrupoPagamento");
    auto q = b.CreateQuery(true);
    // A pay group with no closed or blocked process gets no entry, and Fechado then passes an
    // empty text on to MesFechado.
    for (q->First(); !q->Eof(); q->Next())
        fUltimoFechado[static_cast<int32_t>(q->FieldByName("idGrupoPagamento").AsInteger())] =
            q->FieldByName("ultimoFechado").AsString();
}

// The query yields a row per lesson and participant, so the training's name and dates repeat on
// the lines of a person.
void TPlanejamentoFeriasRecesso::CarregarTreinamentosExternos()
{
    TQueryBuilder b("treinamentos", "t", true);
    b.setFields("t.nome, t.dataInicio, t.dataFim, ta.dataAula, ta.descricaoAula, ta.horaInicio, ta.horaFim, "
                "tp.idPessoa");
    b.addLeftJoin("treinamento_aulas", "ta", "ta.idTreinamento = t.id");
    b.addLeftJoin("treinamento_participantes", "tp", "tp.idTreinamento = t.id");
    // The conditions on lesson and participant drop rows where either is missing, although both
    // tables come in by left joins. The upper limit is the day after the period, so a lesson with
    // a time on the last day counts.
    b.addWhere(
        comParametros(b, "t.tipoNatureza = 'E' and ta.dataAula >= ? and ta.dataAula < ? and tp.idPessoa is not null",
                      {dataP(fDataInicial), dataP(IncDay(fDataFinal))}));
    // The tooltip lists the lessons in this order, since the lines are kept per person as they
    // arrive.
    b.setOrderBy("tp.idPessoa, ta.dataAula, ta.horaInicio");
    auto q = b.CreateQuery(true);
    // Cleared first so that a second Processar replaces the lines and does not add to them.
    fTreinamentos.clear();
    for (q->First(); !q->Eof(); q->Next())
    {
        TLinhaTreinamento l;
        l.idPessoa = static_cast<int32_t>(q->FieldByName("idPessoa").AsInteger());
        l.nome = q->FieldByName("nome").AsString();
        l.descricao = q->FieldByName("descricaoAula").AsString();
        l.inicio = q->FieldByName("dataInicio").AsDateTime();
        l.fim = q->FieldByName("dataFim").AsDateTime();
        // Cut to the day, because GetTreinamentoExterno compares it with the first and last day of
        // a column.
        l.dataAula = DateOf(q->FieldByName("dataAula").AsDateTime());
        l.horaInicio = q->FieldByName("horaInicio").AsDateTime();
        l.horaFim = q->FieldByName("horaFim").AsDateTime();
        fTreinamentos[l.idPessoa].push_back(std::move(l));
    }
}

void TPlanejamentoFeriasRecesso::CarregarFeriados()
{
    TQueryBuilder b("tabela_feriados", "tf", true);
    b.setFields("id, nome, dia, mes, ano");
    // A holiday without a year recurs, so it is loaded whatever the period. Its missing year is
    // stored as 0, which GetFeriado takes as "try the years of the column".
    b.addWhere(comParametros(b, "ano is null or ano between ? and ?",
                             {inteiroP(YearOf(fDataInicial)), inteiroP(YearOf(fDataFinal))}));
    b.setOrderBy("mes, dia");
    auto q = b.CreateQuery(true);
    fFeriados.clear();
    for (q->First(); !q->Eof(); q->Next())
        fFeriados.push_back({static_cast<int>(q->FieldByName("dia").AsInteger()),
                             static_cast<int>(q->FieldByName("mes").AsInteger()),
                             static_cast<int>(q->FieldByName("ano").IsNull() ? 0 : q->FieldByName("ano").AsInteger()),
                             q->FieldByName("nome").AsString()});
}

// Movements whose characteristic is null are kept: the coalesce turns null into a blank, while
// "null not in (...)" would drop the row.
void TPlanejamentoFeriasRecesso::CarregarMovimentacoes()
{
    TQueryBuilder b("pessoas_movimentacoes", "pm", true);
    b.setFields("pm.idPessoa, tm.codigo, tm.descricaoResumida, ts.descricao as situacao, pm.dataInicial, "
                "pm.dataFinal, tm.permiteColisao");
    b.addLeftJoin("tabela_movimentacoes", "tm", "tm.codigo = pm.codMovimentacao");
    b.addLeftJoin("tabela_situacoes", "ts", "ts.codigo = tm.codSituacao");
    // Every movement that touches the period.
    b.addWhere(comParametros(b,
                             "coalesce(tm.caracteristica, ' ') not in ('R', 'T', 'G') and pm.dataInicial < ? and "
                             "(pm.dataFinal is null or pm.dataFinal >= ?)",
                             {dataP(IncDay(fDataFinal)), dataP(fDataInicial)}));
    b.setOrderBy("pm.idPessoa, pm.dataInicial");
    auto q = b.CreateQuery(true);
    fMovimentacoes.clear();
    for (q->First(); !q->Eof(); q->Next())
    {
        TLinhaMovimentacao l;
        l.idPessoa = static_cast<int32_t>(q->FieldByName("idPessoa").AsInteger());
        l.descricao = q->FieldByName("descricaoResumida").AsString();
        l.situacao = q->FieldByName("situacao").AsString();
        // Trimmed because PermiteColisao compares it with exactly "0" and "1".
        l.permiteColisao = Trim(q->FieldByName("permiteColisao").AsString());
        l.dataInicial = DateOf(q->FieldByName("dataInicial").AsDateTime());
        // A missing end becomes the zero date, which the readers below take as a movement still
        // running.
        l.dataFinal =
            q->FieldByName("dataFinal").IsNull() ? TDateTime() : DateOf(q->FieldByName("dataFinal").AsDateTime());
        fMovimentacoes[l.idPessoa].push_back(std::move(l));
    }
}

std::string TPlanejamentoFeriasRecesso::GetTreinamentoExterno(int idPessoa, TDateTime dataInicio,
                                                              TDateTime dataFim) const
{
    const auto it = fTreinamentos.find(idPessoa);
    if (it == fTreinamentos.end() || it->second.empty())
        return "";
    const TLinhaTreinamento& primeira = it->second.front();
    const TDateTime ini = DateOf(primeira.inicio), fim = DateOf(primeira.fim);
    // The three tests together mean that the training and the column share at least one day: it
    // covers the column, starts in it or ends in it.
    const bool cobre = ini <= dataInicio && fim >= dataFim;
    const bool comecaDentro = ini >= dataInicio && ini <= dataFim;
    const bool terminaDentro = fim >= dataInicio && fim <= dataFim;
    if (!cobre && !comecaDentro && !terminaDentro)
        return "";
    std::string linhas;
    // The lines are limited to the column's days. A column inside the training but without a
    // lesson still gets the heading alone.
    for (const TLinhaTreinamento& l : it->second)
        if (l.dataAula >= dataInicio && l.dataAula <= dataFim)
            linhas += data(l.dataAula) + " de " + FormatDateTime("hh", l.horaInicio) + "h às " +
                      FormatDateTime("hh", l.horaFim) + "h - Aula: " + HTMLEncode(l.descricao) + "\n";
    // Names and descriptions are encoded because the tooltip is HTML.
    return "Treinamento: " + HTMLEncode(primeira.nome) + "\r" + linhas;
}

// The one place that decides which movements touch a range of days, shared by the three methods
// below. The callback returns false to stop the walk.
template <typename F>
void TPlanejamentoFeriasRecesso::paraMovimentacoes(int idPessoa, TDateTime dataInicio, TDateTime dataFim, F&& f) const
{
    const auto it = fMovimentacoes.find(idPessoa);
    if (it == fMovimentacoes.end())
        return;
    // Both ends count, so a movement ending on the first day of the range still touches it. A zero
    // end has no upper limit.
    for (const TLinhaMovimentacao& m : it->second)
        if (m.dataInicial <= dataFim && (m.dataFinal.value() <= 0 || m.dataFinal >= dataInicio))
            if (!f(m))
                return;
}

// Lists the movements with their own full dates, not cut to the column, one per line. Returns an
// empty text when there are none.
std::string TPlanejamentoFeriasRecesso::GetMovimentacao(int idPessoa, TDateTime dataInicio, TDateTime dataFim) const
{
    std::string texto;
    paraMovimentacoes(idPessoa, dataInicio, dataFim, [&](const TLinhaMovimentacao& m) {
        texto += (texto.empty() ? "" : "\n") + data(m.dataInicial) + " - " +
                 (m.dataFinal.value() > 0 ? data(m.dataFinal) : std::string("(sem retorno definido)")) + " " +
                 HTMLEncode(m.situacao) + "(" + HTMLEncode(m.descricao) + ")";
        return true;
    });
    return texto;
}

// Adds up the days that the movements take inside the range, as "22d", or returns an empty text
// for none. The load uses that empty text to tell that a cell has no movement.
std::string TPlanejamentoFeriasRecesso::GetMovimentacaoDias(int idPessoa, TDateTime dataInicio, TDateTime dataFim) const
{
    int64_t total = 0;
    paraMovimentacoes(idPessoa, dataInicio, dataFim, [&](const TLinhaMovimentacao& m) {
        // The movement is cut to the range on both sides. In a column from 1 to 31, one that
        // starts on day 10 and has no end gives 31 - 10 + 1 = 22 days.
        const TDateTime de = std::max(dataInicio, m.dataInicial);
        // Both ends are days of the movement.
        const TDateTime ate = m.dataFinal.value() > 0 && m.dataFinal <= dataFim ? m.dataFinal : dataFim;
        total += DaysBetween(ate, de) + 1;
        return true;
    });
    return total != 0 ? std::to_string(total) + "d" : "";
}

// A single movement marked "0" forbids the collision. Those marked "1" allow it and report their
// span, from the earliest start to the latest known end; other marks are passed over. With no
// movements the answer is true and both dates are zero.
bool TPlanejamentoFeriasRecesso::PermiteColisao(int idPessoa, TDateTime dataInicio, TDateTime dataFim,
                                                TDateTime& dtIniMov, TDateTime& dtFimMov) const
{
    bool permite = true;
    dtIniMov = dtFimMov = TDateTime();
    paraMovimentacoes(idPessoa, dataInicio, dataFim, [&](const TLinhaMovimentacao& m) {
        if (m.permiteColisao == "0")
        {
            permite = false;
            // Drops the dates gathered from movements before this one, so a refusal comes with no
            // span.
            dtIniMov = dtFimMov = TDateTime();
            return false;
        }
        if (m.permiteColisao == "1")
        {
            if (dtIniMov.value() <= 0 || m.dataInicial < dtIniMov)
                dtIniMov = m.dataInicial;
            // A movement without an end does not change the reported end, which stays zero if no
            // other movement sets it.
            if (m.dataFinal.value() > 0 && (dtFimMov.value() <= 0 || m.dataFinal > dtFimMov))
                dtFimMov = m.dataFinal;
        }
        return true;
    });
    return permite;
}

std::string TPlanejamentoFeriasRecesso::GetFeriado(TDateTime dataInicio, TDateTime dataFim) const
{
    std::vector<std::string> linhas;
    for (const TLinhaFeriado& f : fFeriados)
    {
        bool dentro = false;
        const auto tentar = [&](int ano) {
            TDateTime d;
            // A day that does not exist in the year tried, such as 29 February in a common year,
            // fails to encode and the holiday is skipped for that year.
            if (TryEncodeDate(ano, f.mes, f.dia, d) && d >= dataInicio && d <= dataFim)
                dentro = true;
        };
        // A recurring holiday is tried in each year the range touches until one fits, so a week
        // from 29 December to 4 January finds 1 January through its second year.
        if (f.ano > 0)
            tentar(f.ano);
        else
            for (int ano = YearOf(dataInicio); ano <= YearOf(dataFim) && !dentro; ++ano)
                tentar(ano);
        if (dentro)
        {
            char texto[16];
            std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", f.dia, f.mes, f.ano > 0 ? f.ano : YearOf(dataInicio));
            linhas.push_back(std::string(texto) + " - " + HTMLEncode(f.nome));
        }
    }
    if (linhas.empty())
        return "";
    if (linhas.size() == 1)
        return "Feriado: " + linhas.front();
    std::string texto = "Feriados: \r";
    for (const std::string& l : linhas)
        texto += l + "\n";
    return texto;
}

// DayOfTheWeek counts from Monday as 1, so 6 and 7 are Saturday and Sunday.
bool TPlanejamentoFeriasRecesso::FimDeSemana(TDateTime data)
{
    const int d = DayOfTheWeek(data);
    return d == 6 || d == 7;
}

// ---- the load

void TPlanejamentoFeriasRecesso::Processar(int idPessoa)
{
    // A positive id replaces the person filter; otherwise the one already set stays in force.
    if (idPessoa > 0)
        fIdPessoa = idPessoa;
    // With another view the column list is left as it was.
    if (fVisualizacao == "D" || fVisualizacao == "S" || fVisualizacao == "M")
        fListaDSM = Colunas(fVisualizacao, fDataInicial, fDataFinal);
    // The three loads depend on the period filter, and PutPlanejamento reads their results while
    // it fills the cells, so Processar has to come first.
    CarregarTreinamentosExternos();
    CarregarFeriados();
    CarregarMovimentacoes();
}

// Runs the load and hands out the dataset, which this object still owns and replaces on the next
// load. With no rows the result is false, the pointer is null and fAlerta holds the message for
// the user.
bool TPlanejamentoFeriasRecesso::PutPlanejamento(TDataSet*& dataSet)
{
    CarregarPlanejamento();
    dataSet = fPlanejamento->Active() && !fPlanejamento->IsEmpty() ? fPlanejamento.get() : nullptr;
    return dataSet != nullptr;
}

// Adds the conditions of the main query under the aliases set up in MontarBuilder. tiposPessoa
// goes into the SQL as text, so it must be a list of quoted literals such as 'F', 'S'.
void TPlanejamentoFeriasRecesso::GetFiltros(TQueryBuilder& b, const std::string& tiposPessoa) const
{
    // This first condition has no leading "and"; the fragments written out below bring their own,
    // so it has to stay first. It keeps active people with no dismissal date who were admitted by
    // the last day of the period.
    b.addWhere(comParametros(b,
                             "p.inativo = '0' and p.dataRescisao is null and p.tipoPessoa in (" + tiposPessoa +
                                 ") and p.dataAdmissao < ?",
                             {dataP(IncDay(fDataFinal))}));
    // The plan is joined only when it touches the period, so a null here means "no plan in this
    // period", not "no plan at all".
    if (fColaboradoresPlanejados == "A")
        b.addWhere("and pl.numDiasGozo is not null");
    else if (fColaboradoresPlanejados == "N")
        b.addWhere("and pl.numDiasGozo is null");
    // A chosen person ends the filtering: hierarchy, department, job, pay group and manager are
    // then not applied.
    if (fIdPessoa > 0)
    {
        b.addWhere(comParametros(b, "and p.id = ?", {inteiroP(fIdPessoa)}));
        return;
    }
    if (!Trim(codHierarquia).empty())
        condicaoLista(b, "h.codigo", valoresLista(codHierarquia));
    // An explicit list of departments takes precedence over the range.
    if (!Trim(codDepartamento).empty())
        condicaoLista(b, "d.codigo", valoresLista(codDepartamento));
    else if (!departamentoFaixaInicio.empty() || !departamentoFaixaFim.empty())
        b.addWhere(comParametros(b, "and ( d.codigo >= ? and d.codigo <= ? )",
                                 {textoP(departamentoFaixaInicio), textoP(departamentoFaixaFim)}));
    condicaoLista(b, "c.codigo", valoresLista(codCargo));
    condicaoLista(b, "f.codigo", valoresLista(codFuncao));
    if (!Trim(idPagamento).empty())
        b.addWhere("and gp.id in (" + listaIds(idPagamento) + ")");
    // Limits the result to the manager's active team, without the manager and without people of
    // type 'C'.
    if (fIdGestor > 0)
        b.addWhere(comParametros(b,
                                 "and p.id in (select id from equipes_v where idGestor = ? and id <> idGestor and "
                                 "inativo <> '1' and tipoPessoa <> 'C')",
                                 {inteiroP(fIdGestor)}));
    condicaoLista(b, "d.codigo", fDepartamentos);
    condicaoLista(b, "c.codigo", fCargos);
}

// Gives the heading under which the person is grouped, as "code - name". An unknown grouping gives
// an empty text.
std::string TPlanejamentoFeriasRecesso::Agrupamento(TDataSet& q) const
{
    const auto campo = [&](const char* nome) { return q.FieldByName(nome).AsString(); };
    if (campoAgrupamento == "C")
        return campo("codigoCargo") + " - " + campo("cargo");
    if (campoAgrupamento == "D")
    {
        const std::string codigo = campo("codigoDepartamento");
        // The mask is applied when there is both a mask and a code; a person without a department
        // keeps the bare empty code.
        return (MASK_DEPARTAMENTO().empty() || codigo.empty() ? codigo : FormatMaskText(MASK_DEPARTAMENTO(), codigo)) +
               " - " + campo("departamento");
    }
    if (campoAgrupamento == "F")
        return campo("codigoFuncao") + " - " + campo("funcao");
    if (campoAgrupamento == "H")
    {
        const std::string codigo = campo("codigoHierarquia");
        return (codigo.empty() ? codigo : FormatMaskText(MASCARA_HIERARQUIA, codigo)) + " - " + campo("nomeHierarquia");
    }
    if (campoAgrupamento == "P")
        return campo("codigoGrupoPagamento") + " - " + campo("nomeGrupoPagamento");
    return "";
}

// Gives the values of ORDEM and ORDEM2. "X", "Y" and "Z" fill both; "D" and unknown values fall
// through to the department alone.
std::pair<std::string, std::string> TPlanejamentoFeriasRecesso::Ordem(TDataSet& q) const
{
    const auto campo = [&](const char* nome) { return q.FieldByName(nome).AsString(); };
    if (fGrupoExibicao == "C")
        return {campo("cargo"), ""};
    if (fGrupoExibicao == "F")
        return {campo("funcao"), ""};
    if (fGrupoExibicao == "X")
        return {campo("departamento"), campo("cargo")};
    if (fGrupoExibicao == "Y")
        return {campo("departamento"), campo("funcao")};
    if (fGrupoExibicao == "Z")
        return {campo("cargo"), campo("funcao")};
    return {campo("departamento"), ""};
}

// The names here must match the aliases and columns selected in MontarBuilder.
std::string TPlanejamentoFeriasRecesso::OrderBy() const
{
    const std::string alias = "pl", taken = "tm";
    if (fOrdem == "A")
        return "mesAdmissao, " + ordemNome("p.nome");
    if (fOrdem == "J")
        return alias + ".dataInicioGozo, " + alias + ".numDiasGozo, " + taken + ".dataInicioGozo, " + taken +
               ".numDiasGozo";
    if (fOrdem == "N")
        return ordemNome("p.nome");
    if (fOrdem == "O")
        return "p.codigo";
    // Ordenar takes this empty text as "sort by person id".
    return "";
}

// A date set in fHoje stands in for the server's date, so the result can be tied to a chosen day.
bool TPlanejamentoFeriasRecesso::Fechado(int mes, int ano, int idGrupoPagamento, int prazo) const
{
    const auto it = fUltimoFechado.find(idGrupoPagamento);
    return MesFechado(mes, ano, it == fUltimoFechado.end() ? std::string() : it->second, prazo,
                      fHoje.value() > 0 ? fHoje : getDataHoraServidor());
}

// Notes in the cell which accrual periods start or end within its column. A cell that already has
// the text is left alone, since the load comes here again for each row of the person.
void TPlanejamentoFeriasRecesso::PreencherPeriodoAquisitivo(
    TDado& dado, const std::vector<std::pair<TDateTime, TDateTime>>& periodos) const
{
    planejamentoFR::TPeriodoAquisitivoPlanejamento& pa = dado.periodoAquisitivo;
    if (!pa.text.empty())
        return;
    const std::string sep = SeparadorDatas();
    std::string vencidos;
    for (const auto& [inicio, fim] : periodos)
    {
        const bool iniciando = inicio >= dado.campo.dataInicio && inicio <= dado.campo.dataFim;
        const bool terminando = fim >= dado.campo.dataInicio && fim <= dado.campo.dataFim;
        // Two periods often meet in one column: when one ends on 9 March and the next starts on 10
        // March, the March cell gets two entries, and both flags are set.
        if ((iniciando || terminando) && !pa.text.empty())
            pa.text += "\r";
        // Periods that ended before the chart begins are gathered apart, because they belong to no
        // column.
        if (fim < fDataInicial)
            vencidos += "<p>Período aquisitivo vencido: " + data(inicio) + sep + data(fim) + "</p>";
        // A period that both starts and ends in the column is written as a start, though both
        // flags are set further down.
        if (iniciando)
        {
            pa.text += "<p>Início de um novo período aquisitivo: ";
            pa.dataInicio = inicio;
        }
        else if (terminando)
        {
            pa.text += "<p>Período aquisitivo vencido: ";
            pa.dataFim = fim;
        }
        if (iniciando || terminando)
            pa.text += data(inicio) + sep + data(fim) + "</p>";
        pa.iniciando = pa.iniciando || iniciando;
        pa.terminando = pa.terminando || terminando;
    }
    // The expired periods lead the text, but only in cells where some period starts or ends;
    // elsewhere they are dropped.
    if (!pa.text.empty())
        pa.text = vencidos + pa.text;
}

// Runs the main query and rebuilds the dataset and the cells from nothing, so pointers taken from
// an earlier load are no longer valid.
void TPlanejamentoFeriasRecesso::CarregarPlanejamento()
{
    fAlerta.clear();
    fPlanejamento = std::make_unique<TDataSet>();
    fListaDadosPessoa.clear();
    auto b = GetBuilderPlanejamento();
    auto q = b->CreateQuery(true);
    // The dataset has not been opened at this point, which is how PutPlanejamento knows there is
    // nothing to hand out.
    if (q->IsEmpty())
    {
        fAlerta = "Não foram encontrados dados com os filtros selecionados";
        return;
    }
    for (int i = 0; i < q->FieldCount(); ++i)
    {
        TFieldDef def = q->Fields(i).definicao();
        // Plan, taken run and the other joined columns are null for people who have none, so the
        // copied fields must not be required.
        def.obrigatorio = false;
        fPlanejamento->FieldDefs().push_back(def);
    }
    // Added after the query's own fields, so that position i means the same field in both sets
    // during the copy below.
    for (const char* campo : {"AGRUPAMENTO", "ORDEM", "ORDEM2"})
        fPlanejamento->addFieldDef(campo, TFieldType::ftString, 100);
    fPlanejamento->CreateDataSet();

    TConexaoLease conexao = wPoolConexao().obter(false);
    const int prazo = PrazoPlanejamento(*conexao);
    const TDateTime limiteAquisicao = IncMonth(fDataFinal, 12);
    q->First();
    while (!q->Eof())
    {
        const int idPessoa = static_cast<int>(q->FieldByName("idPessoa").AsInteger());
        // The dataset row takes its values from the first query row of the run; later rows of the
        // same run only feed the cells.
        fPlanejamento->Append();
        for (int i = 0; i < q->FieldCount(); ++i)
            fPlanejamento->Fields(i).setValue(q->Fields(i).Value());
        fPlanejamento->FieldByName("AGRUPAMENTO").setAsString(Agrupamento(*q));
        const auto [ordem, ordem2] = Ordem(*q);
        fPlanejamento->FieldByName("ORDEM").setAsString(ordem);
        fPlanejamento->FieldByName("ORDEM2").setAsString(ordem2);

        // Sorting by planned start can set the rows of one person apart. Each run then appends its
        // own dataset row, while this reference leads back to the same cells, which go on being
        // filled.
        TListaDadosDSM& mapa = fListaDadosPessoa[idPessoa];
        const auto periodos = PeriodosAquisitivos(*conexao, idPessoa, limiteAquisicao);
        planejamentoFR::TPessoa pessoa;
        pessoa.id = idPessoa;
        const std::string tipoPessoa = q->FieldByName("tipoPessoa").AsString();
        // An empty type becomes 0, as front() must not be called on an empty string.
        pessoa.tipo = tipoPessoa.empty() ? 0 : tipoPessoa.front();
        pessoa.dataAdmissao = q->FieldByName("dataAdmissao").AsDateTime();
        pessoa.idGrupoPagamento = static_cast<int32_t>(q->FieldByName("idGrupoPagamento").AsInteger());
        // One pass per run of rows of the person; every row may fill the parts of cells still empty.
        while (!q->Eof() && q->FieldByName("idPessoa").AsInteger() == idPessoa)
        {
            for (const TCampoDSM& campo : fListaDSM)
            {
                // Creates the cell on the first row and finds it again on later ones, with the
                // parts filled so far.
                TDado& dado = mapa[campo.index];
                dado.campo = campo;
                dado.pessoa = pessoa;
                dado.campo.inPeriodoFechado =
                    Fechado(MonthOf(campo.dataInicio), YearOf(campo.dataInicio), pessoa.idGrupoPagamento, prazo);
                PreencherPartes(*q, dado);
                // The plan carries its own month and year, which may differ from the column's when
                // a run spans two months, so it has its own closed flag. Both stay at zero while
                // the cell has no plan.
                if (dado.planejamento.mes > 0 && dado.planejamento.ano > 0)
                    dado.planejamento.inPeriodoFechado =
                        Fechado(dado.planejamento.mes, dado.planejamento.ano, pessoa.idGrupoPagamento, prazo);
                // Trainings, movements and holidays are put in the cells of the vacation chart
                // only.
                if (tipo() == tpFerias)
                {
                    if (dado.treinamentoExterno.text.empty())
                        dado.treinamentoExterno.text =
                            Trim(GetTreinamentoExterno(idPessoa, campo.dataInicio, campo.dataFim));
                    if (dado.movimentacao.text.empty())
                    {
                        dado.movimentacao.hint = Trim(GetMovimentacao(idPessoa, campo.dataInicio, campo.dataFim));
                        dado.movimentacao.text = GetMovimentacaoDias(idPessoa, campo.dataInicio, campo.dataFim);
                        dado.movimentacao.permiteColisao =
                            PermiteColisao(idPessoa, campo.dataInicio, campo.dataFim, dado.movimentacao.dataInicio,
                                           dado.movimentacao.dataFim);
                    }
                    if (dado.feriado.empty())
                        dado.feriado = Trim(GetFeriado(campo.dataInicio, campo.dataFim));
                }
                PreencherPeriodoAquisitivo(dado, periodos);
                // Has to come last, since it reads the parts filled above.
                ComporCelula(dado, fVisualizacao, fCores, tipo() == tpFerias);
            }
            // This inner loop advances the query for the outer one as well. Whatever the dataset
            // row needs from the query must be copied before this point.
            q->Next();
        }
        fPlanejamento->Post();
    }
}

// ---- the two kinds

std::unique_ptr<TQueryBuilder> TPlanejamentoFeriasRecesso::MontarBuilder(const std::string& campos,
                                                                         const char* tabelaPlano,
                                                                         const char* tabelaTomada,
                                                                         const std::string& camposUltimas)
{
    // Builds the query common to both kinds. The left joins keep people with no plan or taken run.
    // Plans and taken runs multiply, so two plans and two taken runs give four rows for a person,
    // and PreencherPartes copes by filling just the parts still empty.
    auto b = std::make_unique<TQueryBuilder>("pessoas", "p", true);
    // A plan's last day is worked out from its start: 10 days from day 1 end on day 1 + 10 - 1 =
    // 10. The text ends in a comma before campos, so campos must not be empty, whereas
    // camposUltimas must be empty or begin with a comma.
    b->setFields("p.id as idPessoa, p.codigo, p.tipoPessoa, p.dataAdmissao, p.nome, p.idGrupoPagamento, pl.id as "
                 "idPlanejamento, pl.mes, pl.ano, pl.idGestor, pl.dataHoraPlanejamento, pl.dataInicioAquisicao, "
                 "pl.dataFimAquisicao, pl.dataInicioGozo, pl.numDiasGozo, pl.dataRetorno, to_char(p.dataAdmissao, "
                 "'MM') as mesAdmissao, p.dataAdmissao as admissao, pl.dataInicioGozo + (trunc(pl.numDiasGozo) - 1) * "
                 "interval '1 day' as dataFimGozo, tm.dataInicioAquisicao as inicioAquisicaoTomado, "
                 "tm.dataFimAquisicao as fimAquisicaoTomado, tm.dataInicioGozo as inicioGozoTomado, tm.dataFimGozo as "
                 "fimGozoTomado, tm.numDiasGozo as diasGozoTomado, gestor.nome as nomeGestor, d.nome as departamento, "
                 "d.codigo as codigoDepartamento, c.nome as cargo, c.codigo as codigoCargo, f.nome as funcao, f.codigo "
                 "as codigoFuncao, gp.nome as nomeGrupoPagamento, gp.id as codigoGrupoPagamento, h.codigo as "
                 "codigoHierarquia, h.nome as nomeHierarquia, uf.inicioAquisicaoUf, uf.fimAquisicaoUf, "
                 "uf.inicioGozoUf, uf.fimGozoUf, uf.diasGozoUf, " +
                 campos);
    // The plans and the taken runs whose days touch the period.
    for (const auto& [tabela, alias] : {std::pair{tabelaPlano, "pl"}, std::pair{tabelaTomada, "tm"}})
        b->addLeftJoin(tabela, alias,
                       comParametros(*b,
                                     std::string(alias) + ".idPessoa = p.id and " + alias +
                                         ".dataInicioGozo <= ? and " + alias + ".dataInicioGozo + (trunc(" + alias +
                                         ".numDiasGozo) - 1) * interval '1 day' >= ?",
                                     {dataP(fDataFinal), dataP(fDataInicial)}));
    b->addLeftJoin("funcoes", "f", "f.codigo = p.codFuncao");
    b->addLeftJoin("cargos", "c", "c.codigo = p.codCargo");
    b->addLeftJoin("hierarquias", "h", "h.codigo = p.codHierarquia");
    b->addLeftJoin("departamentos", "d", "d.codigo = p.codDepartamento");
    b->addLeftJoin("fp_grupos_pagamento", "gp", "gp.id = p.idGrupoPagamento");
    b->addLeftJoin("pessoas", "gestor", "gestor.id = pl.idGestor");
    // The last taken run of each person, by its start.
    fUltimas = std::make_unique<TQueryBuilder>(tabelaTomada, "u", false);
    fUltimas->setFields("distinct on (u.idPessoa) u.idPessoa, u.dataInicioAquisicao as inicioAquisicaoUf, "
                        "u.dataFimAquisicao as fimAquisicaoUf, u.numDiasGozo as diasGozoUf, u.dataInicioGozo as "
                        "inicioGozoUf, u.dataFimGozo as fimGozoUf" +
                        camposUltimas);
    // "distinct on" keeps the first row of each person, so the order must begin with the person
    // and then put the newest start first. The id settles equal starts.
    fUltimas->setOrderBy("u.idPessoa, u.dataInicioGozo desc, u.id desc");
    b->addLeftJoin(fUltimas.get(), "uf", "uf.idPessoa = p.id");
    return b;
}

// Adds the filters and then the order. The person id closes the sort, so people with equal keys do
// not get their rows mixed.
void TPlanejamentoFeriasRecesso::Ordenar(TQueryBuilder& b, const std::string& tiposPessoa) const
{
    GetFiltros(b, tiposPessoa);
    b.setOrderBy(OrderBy().empty() ? "p.id" : OrderBy() + ", p.id");
}

// Fills the plan and the taken run of a cell from the current row. Each part is taken from the
// first row that fits the column, and its text then marks it as filled.
void TPlanejamentoFeriasRecesso::PreencherPartes(TDataSet& q, TDado& dado)
{
    const auto dt = [&](const char* campo) { return q.FieldByName(campo).AsDateTime(); };
    planejamentoFR::TPlanejamento& pl = dado.planejamento;
    // A null start means that the join found no plan for this row.
    if (pl.text.empty() && !q.FieldByName("dataInicioGozo").IsNull())
    {
        const TDateTime ini = DateOf(dt("dataInicioGozo")), fim = DateOf(dt("dataFimGozo"));
        // The view matters here: a month column may refuse a run that merely touches it, while a
        // day or week column accepts it.
        if (PertenceAoCampo(fVisualizacao, ini, inteiroDe(q.FieldByName("numDiasGozo")), fim, dado.campo))
        {
            const std::string dias = diasTexto(q.FieldByName("numDiasGozo"), ini, fim);
            pl.nomeGestor = q.FieldByName("nomeGestor").AsString();
            pl.dataHora = dt("dataHoraPlanejamento");
            pl.mes = static_cast<int32_t>(q.FieldByName("mes").AsInteger());
            pl.ano = static_cast<int32_t>(q.FieldByName("ano").AsInteger());
            pl.dataInicio = ini;
            pl.dataFim = fim;
            pl.status = StatusPlano(q);
            pl.text = "<h6><b>" + dias + "d</b></h6>";
            pl.hint = DicaPlano(q, dias, ini, fim);
        }
    }
    if (dado.feriasRecesso.text.empty() && !q.FieldByName("inicioGozoTomado").IsNull())
    {
        const TDateTime ini = DateOf(dt("inicioGozoTomado")), fim = DateOf(dt("fimGozoTomado"));
        const int dias = inteiroDe(q.FieldByName("diasGozoTomado"));
        if (PertenceAoCampo(fVisualizacao, ini, dias, fim, dado.campo))
        {
            dado.feriasRecesso.text = "<h6><b>" + std::to_string(dias) + "d</b></h6>";
            dado.feriasRecesso.hint = DicaTomada(q, std::to_string(dias), ini, fim);
        }
    }
}

// Works for both accrual calculators, which share these getters though they are separate types.
// The dates are cut to the day so they compare with the columns.
template <typename TAvos>
std::vector<std::pair<TDateTime, TDateTime>> TPlanejamentoFeriasRecesso::periodosDe(const TAvos& avos)
{
    std::vector<std::pair<TDateTime, TDateTime>> periodos;
    for (int i = 0; i < avos.getQuantidadePeriodos(); ++i)
        periodos.emplace_back(DateOf(avos.getPeriodoAquisitivo(i).dataInicio),
                              DateOf(avos.getPeriodoAquisitivo(i).dataFim));
    return periodos;
}

// ---- vacations

std::unique_ptr<TQueryBuilder> TPlanejamentoFerias::GetBuilderPlanejamento()
{
    // fp2 is not pl: pl is a plan that touches the period, while fp2 is matched to the taken
    // vacation by person, accrual period, start and whole days. Its status serves the tooltip of
    // the taken vacation.
    auto b = MontarBuilder(
        "pl.status, pl.dataAvisoFerias, pl.dataReciboFerias, pl.numFaltas, pl.adiantamento13, pl.abonoPecuniario, "
        "pl.diasAbonoPecuniario, fp2.status as statusFerias, tm.saldo as saldoFerias, tm.adiantamento13 as "
        "adiantamento13Ferias, tm.abonoPecuniario as abonoPecuniarioFerias, uf.saldoUf, uf.adiantamento13Uf, "
        "uf.abonoPecuniarioUf",
        "ferias_planejamento", "ferias",
        ", u.saldo as saldoUf, u.adiantamento13 as adiantamento13Uf, u.abonoPecuniario as abonoPecuniarioUf");
    // The plan a taken vacation came from.
    b->addLeftJoin("ferias_planejamento", "fp2",
                   "fp2.idPessoa = tm.idPessoa and fp2.dataInicioAquisicao = tm.dataInicioAquisicao and "
                   "fp2.dataFimAquisicao = tm.dataFimAquisicao and fp2.dataInicioGozo = tm.dataInicioGozo and "
                   "trunc(fp2.numDiasGozo) = trunc(tm.numDiasGozo)");
    // Vacations cover person types F and S; recesses cover type E.
    Ordenar(*b, "'F', 'S'");
    return b;
}

// Trimmed so that ComporCelula can compare it with the single letters.
std::string TPlanejamentoFerias::StatusPlano(TDataSet& q) const
{
    return Trim(q.FieldByName("status").AsString());
}

namespace
{
// The two columns hold "1" for yes; another value adds nothing to the tooltip.
std::string marcas(TDataSet& q, const char* adiantamento, const char* abono)
{
    return std::string(Trim(q.FieldByName(adiantamento).AsString()) == "1" ? " - adiant. 13º " : "") +
           (Trim(q.FieldByName(abono).AsString()) == "1" ? " - ab. pecuniário " : "");
}
std::string cancelado(TDataSet& q, const char* status)
{
    return Trim(q.FieldByName(status).AsString()) == "C" ? " [cancelado]" : "";
}
std::string dataDe(TDataSet& q, const char* campo)
{
    return data(q.FieldByName(campo).AsDateTime());
}
} // namespace

// The day count comes in ready from diasTexto, so the tooltip and the short text of the cell
// agree.
std::string TPlanejamentoFerias::DicaPlano(TDataSet& q, const std::string& dias, TDateTime ini, TDateTime fim) const
{
    return "<h6><b>" + dias + "d " + data(ini) + " à " + data(fim) + marcas(q, "adiantamento13", "abonoPecuniario") +
           "</b></h6> - <small><em><b>planejamento (período aquisitivo: " + dataDe(q, "dataInicioAquisicao") + " à " +
           dataDe(q, "dataFimAquisicao") + cancelado(q, "status") + ")</b></em></small>";
}

// The cancelled mark comes from the matched plan's status, not from the taken vacation itself.
std::string TPlanejamentoFerias::DicaTomada(TDataSet& q, const std::string& dias, TDateTime ini, TDateTime fim) const
{
    return "<h6><b>" + dias + "d " + data(ini) + " à " + data(fim) + "</b></h6><small><em><b>" +
           marcas(q, "adiantamento13Ferias", "abonoPecuniarioFerias") +
           " - férias (período aquisitivo: " + dataDe(q, "inicioAquisicaoTomado") + " à " +
           dataDe(q, "fimAquisicaoTomado") + cancelado(q, "statusFerias") + ")</b></em></small>";
}

std::vector<std::pair<TDateTime, TDateTime>> TPlanejamentoFerias::PeriodosAquisitivos(TADOConnection& conexao,
                                                                                      int idPessoa, TDateTime ate)
{
    // The calculator gets its current date through this callback, so a date set in fHoje rules
    // here just as it does in Fechado.
    TAvosFerias avos(conexao, false, 0, 0, 0, [this] { return fHoje.value() > 0 ? fHoje : getDataHoraServidor(); });
    avos.Processar(idPessoa, avos.getInicioAquisicao(idPessoa, TDateTime()), ate, true, false);
    return periodosDe(avos);
}

// Gives the extra closed months for MesFechado. They apply when fPrazoMarcado is set; without it,
// or with no configured value, the answer is 0 and nothing is added.
int TPlanejamentoFerias::PrazoPlanejamento(TADOConnection&)
{
    if (!fPrazoMarcado)
        return 0;
    TQueryBuilder b("portal_configuracao", "pc");
    b.setFields("qtdMesesPermitePlanejamento");
    b.setLimit(1);
    auto q = b.CreateQuery(true);
    return q->IsEmpty() || q->Fields(0).IsNull() ? 0 : static_cast<int>(q->Fields(0).AsInteger());
}

// ---- recesses

std::unique_ptr<TQueryBuilder> TPlanejamentoRecesso::GetBuilderPlanejamento()
{
    // Recesses need one extra plan column and none from the last taken run, hence the empty last
    // argument.
    auto b = MontarBuilder("pl.dataAvisoRecesso", "recessos_planejamento", "recessos", "");
    Ordenar(*b, "'E'");
    return b;
}

// Recess tooltips carry no advance, cash or cancelled marks, as this query does not select those
// columns.
std::string TPlanejamentoRecesso::DicaPlano(TDataSet& q, const std::string& dias, TDateTime ini, TDateTime fim) const
{
    return "<h6><b>" + dias + "d " + data(ini) + " a " + data(fim) +
           "</b></h6> - <small><em><b>planejamento (período aquisitivo: " + dataDe(q, "dataInicioAquisicao") + " a " +
           dataDe(q, "dataFimAquisicao") + ")</b></em></small>";
}

std::string TPlanejamentoRecesso::DicaTomada(TDataSet& q, const std::string& dias, TDateTime ini, TDateTime fim) const
{
    return "<h6><b>" + dias + "d " + data(ini) + " a " + data(fim) +
           "</b></h6><small><em><b> - recesso (período aquisitivo: " + dataDe(q, "inicioAquisicaoTomado") + " a " +
           dataDe(q, "fimAquisicaoTomado") + ")</b></em></small>";
}

std::vector<std::pair<TDateTime, TDateTime>> TPlanejamentoRecesso::PeriodosAquisitivos(TADOConnection& conexao,
                                                                                       int idPessoa, TDateTime ate)
{
    TAvosRecesso avos(conexao, false, 0, 0);
    avos.processar(idPessoa, avos.getInicioAquisicao(idPessoa, false, TDateTime()), ate);
    return periodosDe(avos);
}

// ---- membership and deletion

bool membroEquipePlanejamento(int idGestor, int idPessoa, TTipoPlanejamento tipo)
{
    // Zero or negative ids are answered without a query.
    if (idGestor <= 0 || idPessoa <= 0)
        return false;
    TQueryBuilder b("pessoas", "p");
    b.setFields("p.id");
    // The team rule follows the one in GetFiltros, but needs no test for type 'C' because the
    // person's type is already fixed. The values are listed in the order of the marks: person,
    // then manager.
    b.addWhere(comParametros(b,
                             "p.id = ? and p.tipoPessoa in (" + std::string(tipo == tpFerias ? "'F', 'S'" : "'E'") +
                                 ") and p.id in (select id from equipes_v where idGestor = ? and id <> idGestor and "
                                 "inativo <> '1')",
                             {inteiroP(idPessoa), inteiroP(idGestor)}));
    b.setLimit(1);
    return !b.CreateQuery(true)->IsEmpty();
}

// Tells whether the person has a movement with code "R" in the month of the current payroll
// period.
bool demitidoNaCompetencia(int idPessoa)
{
    TCompetenciaFolha* competencia = getCompetenciaFolha();
    // With no payroll period defined there is no month to look at, so the answer is false.
    if (!competencia || !competencia->isDefined() || idPessoa <= 0)
        return false;
    const int mes = competencia->getMes(), ano = competencia->getAno();
    TConexaoLease conexao = wPoolConexao().obter(false);
    // The range runs from the first to the last day of the month, with February's length taken
    // from the year.
    const TRecMovimentacoes m = movimentacoesColaboradorPeriodo(*conexao, idPessoa, "", EncodeDate(ano, mes, 1),
                                                                EncodeDate(ano, mes, DaysInAMonth(ano, mes)));
    if (m.movimentacoes)
        for (int i = 0; i < m.movimentacoes->Count(); ++i)
            if (const TItemBase* item = m.movimentacoes->Objects(i); item && Trim(item->getCodigo()) == "R")
                return true;
    return false;
}

// Deletes a person's plan for a month. An empty text means there is no objection, also when no
// plan was found; otherwise it is the message that explains the refusal.
std::string ExcluirPlanejamento(int idPessoa, int mes, int ano, TTipoPlanejamento tipoPlanejamento)
{
    const bool ferias = tipoPlanejamento == tpFerias;
    TQueryBuilder processado(ferias ? "ferias" : "recessos", "t", true);
    processado.setFields("t.id");
    // The conditions on c leave out records that are not tied to a payroll process, so those do
    // not block the deletion.
    processado.addLeftJoin("fp_processos", "p", "p.id = t.idProcesso");
    processado.addLeftJoin("competencias", "c", "c.id = p.idCompetencia");
    processado.addWhere("t.idPessoa = :P0 and c.mes = :P1 and c.ano = :P2");
    // The order of this list must match :P0, :P1 and :P2 in the condition above.
    for (int i = 0; const int v : {idPessoa, mes, ano})
        processado.setParameter(i++, Variant(int64_t{v}), TFieldType::ftInteger);
    processado.setLimit(1);
    if (!processado.CreateQuery(true)->IsEmpty())
        return std::string("Planejamento não pode ser excluído: a folha já calculou ") +
               (ferias ? "as férias" : "o recesso") + " deste mês.";
    TQueryBuilder plano(ferias ? "ferias_planejamento" : "recessos_planejamento", "", true);
    plano.addWhere("idPessoa = :P0 and mes = :P1 and ano = :P2");
    for (int i = 0; const int v : {idPessoa, mes, ano})
        plano.setParameter(i++, Variant(int64_t{v}), TFieldType::ftInteger);
    auto q = plano.CreateQuery(true);
    if (q->IsEmpty())
        return "";
    // Created before the Delete, while the query still stands on the row about to go.
    TLog log(q.get(), "", ferias ? "TPlanejamentoFerias" : "TPlanejamentoRecesso");
    q->Delete();
    return "";
}
