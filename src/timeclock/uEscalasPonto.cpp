/*
 * Rewrites people's scale history and the programmed schedules of their mirror days over a range
 * of dates. MudarEscalaColaborador picks the people, leaves out those held back by payments or
 * locks, and has SetEscalaColaborador rewrite the history of the rest; copying and swapping scales
 * share copiarEscalas. A scale row has a start date and no end, so it holds until the next row,
 * and a change over a range must also settle which scale applies from the day after. The schedule
 * routines load days with lerDias, change them in memory and store them one by one with gravarDia.
 * Locks are checked before the rows concerned are written, and the public routines that open a
 * TTransacao must reach confirmar for their work to stay.
 */
#include "uEscalasPonto.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "CustomQuery.h"
#include "Formatacao.h"
#include "Texto.h"
#include "Transacao.h"
#include "Util.h"
#include "Variant.h"
#include "uFuncoesPonto.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace
{
// A statement on the call's connection; every marker of a name gets the value.
class TSql
{
public:
    TSql(TADOConnection& c, const std::string& sql) : q(std::make_unique<TADOQuery>(&c))
    {
        q->setEnableBCD(false);
        q->setSQL(sql);
    }
    // Goes through all the parameters instead of stopping at the first match, because statements
    // here repeat markers such as :p and :i. A name the SQL does not contain is passed over
    // silently, which lets a caller bind an optional filter that was left out of the text.
    TSql& valor(const std::string& nome, const Variant& v, TFieldType tipo)
    {
        for (auto& p : q->Parameters())
            if (SameText(p.Name(), nome))
            {
                p.setDataType(tipo);
                p.setValue(v);
            }
        return *this;
    }
    // Drops the time of day, so range bounds reach the SQL as whole dates whatever the caller
    // passed.
    TSql& data(const std::string& nome, TDateTime d) { return valor(nome, Variant(DateOf(d)), TFieldType::ftDateTime); }
    TSql& texto(const std::string& nome, const std::string& t) { return valor(nome, Variant(t), TFieldType::ftString); }
    TSql& inteiro(const std::string& nome, int64_t i) { return valor(nome, Variant(i), TFieldType::ftInteger); }
    // The open query, which outlives the statement object.
    std::unique_ptr<TADOQuery> abrir()
    {
        q->Open();
        // Moving the query out leaves q null, so abrir must be the last call made on a statement.
        return std::move(q);
    }
    void executar() { q->ExecSQL(); }

private:
    std::unique_ptr<TADOQuery> q;
};

std::string fmt(TDateTime d)
{
    return FormatDateTime("dd/mm/yyyy", d);
}

// The days of the range locked for people: in a closed or blocked period, or blocked for the person in it.
class TBloqueios
{
public:
    // Loads the spans once for the whole range. A person may have several, hence the multimap, and
    // both ends are cut to dates so that bloqueado can compare whole days.
    TBloqueios(TADOConnection& c, TDateTime ini, TDateTime fim, int idPessoa)
    {
        const auto q = getColaboradoresBloqueados(c, ini, fim, idPessoa);
        for (q->First(); !q->Eof(); q->Next())
            fSpans.emplace(static_cast<int>(q->FieldByName("id").AsInteger()),
                           std::make_pair(DateOf(q->FieldByName("datainicio").AsDateTime()),
                                          DateOf(q->FieldByName("datafim").AsDateTime())));
    }
    // Compares no dates: one span loaded for the person is enough. It suits the scale changes,
    // which accept or refuse a person's range as a whole, while the schedule routines ask
    // bloqueado day by day.
    bool algum(int idPessoa) const { return fSpans.count(idPessoa) > 0; }
    bool bloqueado(int idPessoa, TDateTime data) const
    {
        // Both ends of a span count as locked: a span from the 10th to the 12th locks the 10th,
        // 11th and 12th, but not the 13th.
        const auto [a, b] = fSpans.equal_range(idPessoa);
        return std::any_of(a, b, [&](const auto& e) { return data >= e.second.first && data <= e.second.second; });
    }

private:
    std::multimap<int, std::pair<TDateTime, TDateTime>> fSpans;
};

// The message list is optional; with a null pointer the text is dropped and the caller's flow is
// unchanged.
void avisar(std::vector<std::string>* mensagens, const std::string& texto)
{
    if (mensagens)
        mensagens->push_back(texto);
}

// The row stores no end date, so the new scale runs on until a later row of the same person.
// Callers changing a limited range have to add the row that ends it.
void inserirEscala(TADOConnection& c, int idPessoa, const std::string& cod, TDateTime inicio)
{
    TSql(c, "insert into pt_pessoas_escalas (idPessoa, codEscala, dataInicio) values (:p, :c, :d)")
        .inteiro("p", idPessoa)
        .texto("c", cod)
        .data("d", inicio)
        .executar();
}
void excluirEscala(TADOConnection& c, int64_t id)
{
    TSql(c, "delete from pt_pessoas_escalas where id = :id").inteiro("id", id).executar();
}

// A history row held in memory, so that copiarEscalas can still use it after the stored row has
// been deleted.
struct TEscala
{
    int64_t id;
    TDateTime dataInicio;
    std::string codEscala;
};
} // namespace

// Leaves one row for the new scale inside the range, then restores the earlier scale after it.
// With scale A since the 1st and B wanted from the 10th to the 12th, no row starts in the range,
// so B is inserted on the 10th and A again on the 13th.
bool SetEscalaColaborador(TADOConnection& conexao, int pIdPessoa, TDateTime pDataAdmissao, TDateTime pDataRescisao,
                          TDateTime pDataIni, TDateTime pDataFim, const std::string& pCodEscala)
{
    // TDateTime counts in days, so adding 1 to the last day gives the first day after the range.
    const TDateTime d0 = DateOf(pDataIni), d1 = DateOf(pDataFim), depois = TDateTime(d1.value() + 1);
    const TDateTime admissao = DateOf(pDataAdmissao);
    if (admissao > d1)
        return false;
    // The scale cannot start before admission: for a range from the 1st to the 10th and admission
    // on the 5th, the row is dated the 5th.
    const TDateTime inicio = admissao > d0 ? admissao : d0;

    // The scale to put back after the range, read before anything is written.
    auto qa = TSql(conexao, "select codEscala from pt_pessoas_escalas where idPessoa = :p and dataInicio <= :d1 and "
                            "codEscala <> :c order by dataInicio desc, id desc limit 1")
                  .inteiro("p", pIdPessoa)
                  .data("d1", d1)
                  .texto("c", pCodEscala)
                  .abrir();
    // The latest row up to the end of the range counts, even one starting inside it: with A from
    // the 1st, C from the 8th and B set from the 5th to the 10th, C returns on the 11th. Empty
    // means there is nothing to put back.
    const std::string anterior = qa->IsEmpty() ? "" : qa->FieldByName("codEscala").AsString();

    auto qr = TSql(conexao, "select id, dataInicio, codEscala from pt_pessoas_escalas where idPessoa = :p and "
                            "dataInicio between :d0 and :d1 order by dataInicio asc, id desc")
                  .inteiro("p", pIdPessoa)
                  .data("d0", d0)
                  .data("d1", d1)
                  .abrir();
    bool manteve = false;
    for (qr->First(); !qr->Eof(); qr->Next())
    {
        const int64_t id = qr->FieldByName("id").AsInteger();
        // Ascending dates with descending ids make record 1 the newest row of the earliest day. If
        // that day is d0, the row is reused for the new scale and keeps its id; the other rows in
        // the range are deleted. With ids 7 and 9 both on d0, 9 stays and 7 goes.
        if (qr->RecNo() == 1 && DateOf(qr->FieldByName("dataInicio").AsDateTime()) == d0)
        {
            manteve = true;
            if (qr->FieldByName("codEscala").AsString() != pCodEscala)
                TSql(conexao, "update pt_pessoas_escalas set codEscala = :c, dataInicio = :d where id = :id")
                    .texto("c", pCodEscala)
                    .data("d", inicio)
                    .inteiro("id", id)
                    .executar();
        }
        else
            excluirEscala(conexao, id);
    }
    // No row started on the first day, so the rows found in the range are already deleted and the
    // new scale needs its own.
    if (!manteve)
        inserirEscala(conexao, pIdPessoa, pCodEscala, inicio);

    // Someone dismissed by the last day of the range gets no scale after it. For a range ending on
    // the 10th, dismissal on the 10th suppresses the returning row, while dismissal on the 11th
    // still gets it.
    const bool demitidoAntes = pDataRescisao.value() > 0 && DateOf(pDataRescisao) < depois;
    if (!anterior.empty() && !demitidoAntes)
    {
        auto qd = TSql(conexao, "select id, codEscala from pt_pessoas_escalas where idPessoa = :p and dataInicio = "
                                ":d order by id desc")
                      .inteiro("p", pIdPessoa)
                      .data("d", depois)
                      .abrir();
        // A row that already starts on the day after the range says what follows it, whatever its code: it is kept
        // as it is, and only the older rows of that same day go.
        if (qd->IsEmpty())
        {
            // Without a row here the new scale would run on past the range. Codes are compared
            // trimmed, so a difference in padding alone does not add a row.
            if (Trim(anterior) != Trim(pCodEscala))
                inserirEscala(conexao, pIdPessoa, anterior, depois);
        }
        else
            for (qd->First(); !qd->Eof(); qd->Next())
                if (qd->RecNo() > 1)
                    excluirEscala(conexao, qd->FieldByName("id").AsInteger());
    }
    return true;
}

// Works in passes: locks and payments are read for the range first, then the people, and each
// person is either skipped with a message or handed to SetEscalaColaborador. All of it shares one
// transaction, confirmed after the last person, so an exception midway keeps none of the earlier
// changes.
bool MudarEscalaColaborador(TADOConnection& conexao, TTipoSubstituicao pTipoSubstituicao, int pIdIndividual,
                            TDateTime dataIni, TDateTime dataFim, const std::string& codEscala,
                            std::vector<std::string>* mensagens)
{
    const bool individual = pTipoSubstituicao == tsIndividual && pIdIndividual > 0;
    const int filtro = individual ? pIdIndividual : 0;
    TTransacao transacao(conexao);
    const TBloqueios bloqueios(conexao, dataIni, dataFim, filtro);

    // Latest payment date per person, for bank hours whose bank date lies in the range. The
    // payment itself may fall outside it: hours of the 5th paid on the 31st count for a range from
    // the 1st to the 10th.
    std::map<int, TDateTime> pagos;
    {
        auto q = TSql(conexao, std::string("select bh.idPessoa, max( bh.dataPagamento ) as dataPagamento from "
                                           "pt_bh_movimentacoes bh left join pessoas pe on pe.id = bh.idPessoa "
                                           "where coalesce( abs( bh.qtdHorasPagas ), 0 ) > 0 and bh.dataPagamento "
                                           "is not null and bh.dataBanco between :pDataInicial and :pDataFinal") +
                                   (individual ? " and bh.idPessoa = :pIdPessoa" : "") +
                                   " group by bh.idPessoa order by bh.idPessoa")
                     .data("pDataInicial", dataIni)
                     .data("pDataFinal", dataFim)
                     .inteiro("pIdPessoa", filtro)
                     .abrir();
        for (q->First(); !q->Eof(); q->Next())
            pagos[static_cast<int>(q->FieldByName("idPessoa").AsInteger())] =
                DateOf(q->FieldByName("dataPagamento").AsDateTime());
    }

    // Returns one record per scale row, not per person, and only for people who already have a
    // scale row and whose employment overlaps the range. The order by idPessoa is needed by the
    // loop below, which recognises repeats by comparing neighbours.
    auto pessoas = TSql(conexao, std::string("select pe.idPessoa, p.codigo, p.nome, p.dataAdmissao, p.dataRescisao "
                                             "from pt_pessoas_escalas pe left join pessoas p on pe.idpessoa = p.id "
                                             "where (p.dataAdmissao <= :P0) and (p.dataRescisao is null or "
                                             "p.dataRescisao >= :P1)") +
                                     (individual ? " and p.id = :pIdPessoa" : "") + " order by pe.idPessoa")
                       .data("P0", dataFim)
                       .data("P1", dataIni)
                       .inteiro("pIdPessoa", filtro)
                       .abrir();
    // Nothing has been written at this point, so leaving without confirming loses nothing.
    if (pessoas->IsEmpty())
    {
        const std::string aviso = pTipoSubstituicao == tsIndividual
                                      ? "O colaborador selecionado não possui escala para substituição!"
                                      : "Nenhum colaborador encontrado com os filtros selecionados!";
        msgAlerta(aviso);
        avisar(mensagens, aviso);
        return false;
    }
    bool resultado = false;
    int ultimo = -1;
    for (pessoas->First(); !pessoas->Eof(); pessoas->Next())
    {
        const int id = static_cast<int>(pessoas->FieldByName("idPessoa").AsInteger());
        // Further scale rows of a person already handled, or already left out; without this skip
        // their change and message would repeat.
        if (id == ultimo)
            continue;
        ultimo = id;
        const std::string quem =
            Trim(pessoas->FieldByName("codigo").AsString()) + " - " + pessoas->FieldByName("nome").AsString();
        TDateTime inicio = DateOf(dataIni);
        if (const auto p = pagos.find(id); p != pagos.end())
        {
            // With a range ending on the 20th, a payment on the 20th or later leaves no day to
            // change, so the person is left out; a payment on the 19th still leaves the 20th.
            if (p->second >= DateOf(dataFim))
            {
                avisar(mensagens, "Escala não alterada para " + quem + ": há horas do banco pagas em folha em " +
                                      fmt(p->second) + ".");
                continue;
            }
            // Paid on the 10th in a range from the 1st, the scale starts on the 11th. A payment
            // before the range gives an earlier day, and the maximum keeps the range's own start.
            inicio = std::max(TDateTime(p->second.value() + 1), inicio);
        }
        // The locks were loaded for the full requested range, so a locked day also counts when it
        // lies before a start moved forward by a payment.
        if (bloqueios.algum(id))
        {
            avisar(mensagens, "Escala não alterada para " + quem + ": há período fechado ou bloqueado no intervalo.");
            continue;
        }
        // A null dismissal becomes the zero date, which SetEscalaColaborador reads as not
        // dismissed.
        const TDateTime rescisao = pessoas->FieldByName("dataRescisao").IsNull()
                                       ? TDateTime()
                                       : DateOf(pessoas->FieldByName("dataRescisao").AsDateTime());
        // People skipped above do not reach this assignment, so the result of the last person
        // handed over stands.
        resultado = SetEscalaColaborador(conexao, id, pessoas->FieldByName("dataAdmissao").AsDateTime(), rescisao,
                                         inicio, dataFim, codEscala);
    }
    transacao.confirmar();
    return resultado;
}

namespace
{
// One direction of a copy; `origemDada` replaces the origin's rows (the second half of a swap).
void copiarEscalas(TADOConnection& c, int origem, int destino, TDateTime ini, TDateTime fim, bool troca,
                   const std::vector<TEscala>* origemDada)
{
    const TDateTime depois = TDateTime(fim.value() + 1);
    std::vector<TEscala> origens;
    if (origemDada)
        origens = *origemDada;
    else
    {
        // Besides the rows starting in the range, this fetches the one in force on its first day.
        // With A from the 1st and B from the 10th, a copy from the 5th to the 20th needs both: A
        // covers the 5th to the 9th.
        auto q = TSql(c, "select id, dataInicio, codEscala from pt_pessoas_escalas where idPessoa = :p and "
                         "( dataInicio between :i and :f or dataInicio = ( select max( dataInicio ) from "
                         "pt_pessoas_escalas where idPessoa = :p and dataInicio <= :i ) ) "
                         "order by dataInicio desc, id desc")
                     .inteiro("p", origem)
                     .data("i", ini)
                     .data("f", fim)
                     .abrir();
        // Two rows of one date: the newest stays, the others go from the origin's history.
        for (q->First(); !q->Eof(); q->Next())
        {
            const TDateTime d = DateOf(q->FieldByName("dataInicio").AsDateTime());
            if (!origens.empty() && origens.back().dataInicio == d)
                excluirEscala(c, q->FieldByName("id").AsInteger());
            else
                origens.push_back({q->FieldByName("id").AsInteger(), d, q->FieldByName("codEscala").AsString()});
        }
    }
    // Reads one day past the range to see whether the destination already has a scale starting
    // there. The escala_anterior column repeats on each record the scale in force just before the
    // range.
    auto qd = TSql(c, "select e.id, e.dataInicio, e.codEscala, ( select a.codEscala from pt_pessoas_escalas a "
                      "where a.idPessoa = :p and a.dataInicio < :i order by a.dataInicio desc, a.id desc limit 1 ) "
                      "as escala_anterior from pt_pessoas_escalas e where e.idPessoa = :p and ( e.dataInicio "
                      "between :i and :d or e.dataInicio = ( select max( dataInicio ) from pt_pessoas_escalas "
                      "where idPessoa = :p and dataInicio <= :i ) ) order by e.dataInicio desc, e.id desc")
                  .inteiro("p", destino)
                  .data("i", ini)
                  .data("d", depois)
                  .abrir();
    std::vector<TEscala> destinos;
    std::string corrente;
    for (qd->First(); !qd->Eof(); qd->Next())
    {
        corrente = qd->FieldByName("escala_anterior").AsString();
        destinos.push_back({qd->FieldByName("id").AsInteger(), DateOf(qd->FieldByName("dataInicio").AsDateTime()),
                            qd->FieldByName("codEscala").AsString()});
    }
    // The rows come newest first, so the front one tells what follows the range. If it starts on
    // the day after, it already does that job and nothing is put back. Otherwise it is the scale
    // of the last day: with A since the 1st and a range from the 5th to the 10th, A returns on the
    // 11th.
    const std::string devolver =
        !destinos.empty() && destinos.front().dataInicio <= DateOf(fim) ? destinos.front().codEscala : "";
    // The list also holds the row in force before the range and any row of the day after. Those
    // stay in the table, and only rows starting inside the range are removed.
    for (const auto& d : destinos)
        if (d.dataInicio >= DateOf(ini) && d.dataInicio <= DateOf(fim))
            excluirEscala(c, d.id);
    // Both sources arrive newest first, but the loop below must go forward in time because it
    // compares each code with the one before it.
    std::sort(origens.begin(), origens.end(),
              [](const TEscala& a, const TEscala& b) { return a.dataInicio < b.dataInicio; });
    // Begins with the destination's scale from before the range, so an origin row that would
    // merely continue the current scale adds no row.
    for (const auto& o : origens)
        if (o.codEscala != corrente)
        {
            // A row that began before the range is brought forward to its first day, so the
            // destination's earlier days are not touched.
            inserirEscala(c, destino, o.codEscala, std::max(o.dataInicio, DateOf(ini)));
            corrente = o.codEscala;
        }
    if (!devolver.empty())
        inserirEscala(c, destino, devolver, depois);
    if (troca)
    {
        // The destination's rows after the range describe its own future, not the range being swapped.
        std::erase_if(destinos, [&](const TEscala& e) { return e.dataInicio > DateOf(fim); });
        // The second direction uses the destination's rows as read before they were replaced;
        // reading them again would give the origin its own scales back. Passing false for troca
        // stops the recursion after this call.
        copiarEscalas(c, destino, origem, ini, fim, false, &destinos);
    }
}
} // namespace

// Checks the locks of everyone to be written to before the first write, and stops at the first
// locked person. Exceptions do not leave the function: they become a message and false, with the
// transaction already out of scope and unconfirmed.
bool CopiarEscalaIndividual(TADOConnection& conexao, int idPessoaOrigem, int idPessoaDestino, TDateTime dataInicial,
                            TDateTime dataFinal, bool troca, std::vector<std::string>* mensagens)
{
    try
    {
        TTransacao transacao(conexao);
        // A swap writes both histories, so both people's locked days count.
        for (int id : troca ? std::vector<int>{idPessoaDestino, idPessoaOrigem} : std::vector<int>{idPessoaDestino})
            if (TBloqueios(conexao, dataInicial, dataFinal, id).algum(id))
            {
                avisar(mensagens, "Escala não copiada: o colaborador " + std::to_string(id) +
                                      " tem período fechado ou bloqueado entre " + fmt(dataInicial) + " e " +
                                      fmt(dataFinal) + ".");
                return false;
            }
        copiarEscalas(conexao, idPessoaOrigem, idPessoaDestino, dataInicial, dataFinal, troca, nullptr);
        transacao.confirmar();
        return true;
    }
    catch (const std::exception& e)
    {
        avisar(mensagens, std::string("Falha ao copiar a escala: ") + e.what());
        return false;
    }
}

bool TrocarEscalaIndividual(TADOConnection& conexao, int idPessoaOrigem, int idPessoaDestino, TDateTime dataInicial,
                            TDateTime dataFinal, std::vector<std::string>* mensagens)
{
    return CopiarEscalaIndividual(conexao, idPessoaOrigem, idPessoaDestino, dataInicial, dataFinal, true, mensagens);
}

namespace
{
// The position ties things together: index i here is tempos[i] and the marker t0 to t3 in
// gravarDia. Reordering one without the others would put times in the wrong columns.
const char* const kTempos[] = {"prog_horarioEntrada", "prog_intervEntrada", "prog_intervSaida", "prog_horarioSaida"};

// A programmed day as the schedule routines read and write it.
struct TDiaProgramado
{
    TDateTime data;
    // The schedule and the times stay Variants so that a null column can be carried from one day
    // to another and written back as null.
    Variant idHorario;
    Variant tempos[4];
    // "1" marks a day-off schedule; other values, including empty when no schedule matches, count
    // as a working day.
    std::string folga;
};

// Returns only days that exist in the mirror, oldest first; missing dates are not created. The
// whole list is read before the callers begin updating the same table.
std::vector<TDiaProgramado> lerDias(TADOConnection& c, int idPessoa, TDateTime ini, TDateTime fim)
{
    auto q = TSql(c, "select e.dataponto, e.prog_idHorario, e.prog_horarioEntrada, e.prog_intervEntrada, "
                     "e.prog_intervSaida, e.prog_horarioSaida, ( select h.horarioFolga from horariotrabalho h "
                     "where e.prog_idHorario = h.id ) as horarioFolga from pt_espelhoPonto e where e.idpessoa = :p "
                     "and e.dataponto >= :i and e.dataponto <= :f order by e.dataponto")
                 .inteiro("p", idPessoa)
                 .data("i", ini)
                 .data("f", fim)
                 .abrir();
    std::vector<TDiaProgramado> dias;
    for (q->First(); !q->Eof(); q->Next())
    {
        TDiaProgramado d{DateOf(q->FieldByName("dataponto").AsDateTime()),
                         q->FieldByName("prog_idHorario").Value(),
                         {},
                         Trim(q->FieldByName("horarioFolga").AsString())};
        for (int i = 0; i < 4; ++i)
            d.tempos[i] = q->FieldByName(kTempos[i]).Value();
        dias.push_back(std::move(d));
    }
    return dias;
}

// Writes the day's schedule and times with the user's mark, and flags its processed period for review.
void gravarDia(TADOConnection& c, int idPessoa, const TDiaProgramado& d)
{
    TSql s(c, "update pt_espelhoPonto set prog_idHorario = :h, prog_horarioEntrada = :t0, prog_intervEntrada = :t1, "
              "prog_intervSaida = :t2, prog_horarioSaida = :t3, prog_idhorario_alt = 'U' where idPessoa = :p and "
              "dataPonto = :d");
    s.valor("h", d.idHorario, TFieldType::ftInteger);
    for (int i = 0; i < 4; ++i)
        s.valor("t" + std::to_string(i), d.tempos[i], TFieldType::ftDateTime);
    s.inteiro("p", idPessoa).data("d", d.data).executar();
    SetProcessoComCritica(c, d.data, idPessoa);
}

// The day takes the other's schedule: no times on a day-off schedule, else the other's times.
void assumir(TDiaProgramado& alvo, const TDiaProgramado& de)
{
    // The date of alvo is left alone. The copied times carry their own date part, so both days
    // must be of the same date, as trocarHorarioIndividual ensures when pairing them.
    alvo.idHorario = de.idHorario;
    for (int i = 0; i < 4; ++i)
        alvo.tempos[i] = de.folga == "1" ? Variant::Null() : de.tempos[i];
    alvo.folga = de.folga;
}

// Keeps only the fraction of the day: 45000.25 becomes 0.25, which is 06:00, so a time can be
// added to another date.
TDateTime horaDoDia(const Variant& v)
{
    return TDateTime(v.asDateTime().value() - std::floor(v.asDateTime().value()));
}
} // namespace

void mudarHorarioIndividual(TADOConnection& conexao, int idPessoa, const std::string& /*matricula*/,
                            const std::string& /*nome*/, TDateTime dataInicial, TDateTime dataFinal,
                            const std::string& idHorarioNovo, const std::string& idHorarioAtual,
                            const std::string& /*nomeHorarioAtual*/, std::vector<std::string>* mensagens)
{
    int64_t idNovo = 0;
    // An id that is not a number ends the call before a transaction is opened, and without a
    // message.
    if (!TryStrToInt(Trim(idHorarioNovo), idNovo))
        return;
    try
    {
        TTransacao transacao(conexao);
        const TBloqueios bloqueios(conexao, dataInicial, dataFinal, idPessoa);
        auto h = TSql(conexao, "select horarioFolga, entrada, interv_entrada, interv_saida, saida from "
                               "horarioTrabalho where id = :id")
                     .inteiro("id", idNovo)
                     .abrir();
        if (h->IsEmpty())
            return;
        const bool folga = Trim(h->FieldByName("horarioFolga").AsString()) == "1";
        for (auto d : lerDias(conexao, idPessoa, dataInicial, dataFinal))
        {
            // A locked day is skipped on its own and the rest of the range still changes, unlike
            // the scale changes, where one locked day rules out the person.
            if (bloqueios.bloqueado(idPessoa, d.data))
            {
                avisar(mensagens, "Dia " + fmt(d.data) + " não alterado: período fechado ou bloqueado.");
                continue;
            }
            // A blank current id lets all days through; otherwise only days on that schedule
            // change, with the ids compared as text.
            if (!Trim(idHorarioAtual).empty() && d.idHorario.asString() != Trim(idHorarioAtual))
                continue;
            d.idHorario = Variant(idNovo);
            if (folga)
                for (auto& t : d.tempos)
                    t = Variant::Null();
            else
            {
                // A schedule crossing midnight puts its later times on the next day; the base moves once at most.
                double base = d.tempos[0].isNull() ? d.data.value() : std::floor(d.tempos[0].asDateTime().value());
                const TDateTime e = horaDoDia(h->FieldByName("entrada").Value());
                d.tempos[0] = Variant(TDateTime(base + e.value()));
                // Remembers the entry's date, so the loop can tell whether the base has already
                // moved to the next day.
                const double dataEntrada = base;
                const char* const colunas[] = {"interv_entrada", "interv_saida", "saida"};
                for (int i = 0; i < 3; ++i)
                {
                    // The columns start at the first interval, hence the i + 1 into tempos, whose
                    // slot 0 is the entry. A null column clears its slot and leaves the base where
                    // it was.
                    TField& f = h->FieldByName(colunas[i]);
                    if (f.IsNull())
                    {
                        d.tempos[i + 1] = Variant::Null();
                        continue;
                    }
                    const TDateTime t = horaDoDia(f.Value());
                    // Times are compared with the entry, not with the previous time. For 22:00,
                    // 01:00, 02:00 and 06:00 on day D, 01:00 moves the base to D+1; 02:00 and
                    // 06:00 are also below 22:00, but the base has moved, so they stay on D+1.
                    if (t < e && (i == 0 || base == dataEntrada))
                        base += 1;
                    d.tempos[i + 1] = Variant(TDateTime(base + t.value()));
                }
            }
            gravarDia(conexao, idPessoa, d);
        }
        transacao.confirmar();
    }
    catch (const std::exception& e)
    {
        avisar(mensagens, std::string("Falha ao alterar o horário: ") + e.what());
    }
}

// Pairs the two people's days by date and writes as it goes, with one confirmation after the last
// pair. A date found in only one mirror is left alone.
void trocarHorarioIndividual(TADOConnection& conexao, int idPessoaOrigem, const std::string& /*matriculaOrigem*/,
                             const std::string& /*nomeOrigem*/, int idPessoaDestino,
                             const std::string& /*matriculaDestino*/, const std::string& /*nomeDestino*/,
                             TDateTime dataInicial, TDateTime dataFinal, bool copia,
                             std::vector<std::string>* mensagens)
{
    try
    {
        TTransacao transacao(conexao);
        const TBloqueios bloqueiosDestino(conexao, dataInicial, dataFinal, idPessoaDestino);
        const TBloqueios bloqueiosOrigem(conexao, dataInicial, dataFinal, idPessoaOrigem);
        auto destinos = lerDias(conexao, idPessoaDestino, dataInicial, dataFinal);
        if (destinos.empty())
            return;
        const auto origens = lerDias(conexao, idPessoaOrigem, dataInicial, dataFinal);
        for (const auto& o : origens)
        {
            const auto it = std::find_if(destinos.begin(), destinos.end(),
                                         [&](const TDiaProgramado& d) { return d.data == o.data; });
            if (it == destinos.end())
                continue;
            // A swap writes both days, so a day locked for either person stays as it is.
            if (bloqueiosDestino.bloqueado(idPessoaDestino, o.data) ||
                (!copia && bloqueiosOrigem.bloqueado(idPessoaOrigem, o.data)))
            {
                avisar(mensagens, "Dia " + fmt(o.data) + " não alterado: período fechado ou bloqueado.");
                continue;
            }
            // Copied before assumir overwrites the destination's day; a swap needs these values
            // for the origin. With schedule 5 at the origin and 8 at the destination, the
            // destination ends with 5 and the origin with 8.
            const TDiaProgramado lembrado = *it;
            assumir(*it, o);
            gravarDia(conexao, idPessoaDestino, *it);
            if (!copia)
            {
                // Starts from the origin's own day so that its date is kept while the schedule and
                // times are replaced.
                TDiaProgramado origem = o;
                assumir(origem, lembrado);
                gravarDia(conexao, idPessoaOrigem, origem);
            }
        }
        transacao.confirmar();
    }
    catch (const std::exception& e)
    {
        avisar(mensagens, std::string("Falha ao trocar os horários: ") + e.what());
    }
}

// Passing true for copia means the origin's days are only read, so only locks on the destination
// hold a day back.
void copiarHorarioIndividual(TADOConnection& conexao, int idPessoaOrigem, const std::string& matriculaOrigem,
                             const std::string& nomeOrigem, int idPessoaDestino, const std::string& matriculaDestino,
                             const std::string& nomeDestino, TDateTime dataInicial, TDateTime dataFinal,
                             std::vector<std::string>* mensagens)
{
    trocarHorarioIndividual(conexao, idPessoaOrigem, matriculaOrigem, nomeOrigem, idPessoaDestino, matriculaDestino,
                            nomeDestino, dataInicial, dataFinal, true, mensagens);
}
