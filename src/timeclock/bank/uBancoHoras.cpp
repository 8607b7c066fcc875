/*
 * Keeps the hour-bank ledger of a period, for one person or, when the id is not positive, for all
 * of them. Construction loads the uncompensated movements, a summary snapshot, the opening
 * balances and the open banks; after that, credits, debits and removals change the table row and
 * its copy in fMovimentos together. Each booking first finds the person's bank for the day through
 * getIdBancoHoras, then tops up an unpaid row with the same key or inserts a new one. Balance
 * getters read the snapshot, so they don't reflect what this object books later. Compensation is
 * separate and static, handed to the time-clock procedures under a transaction.
 */
#include "uBancoHoras.h"

#include "ADOQuery.h"
#include "CustomQuery.h"
#include "Formatacao.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Transacao.h"
#include "Variant.h"
#include "uConsultaBancoHoras.h"
#include "uFaixasHoras.h"
#include "uFuncoesPonto.h"
#include "uProceduresPonto.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
// Keeps a null date apart from a real one. In the loaded banks an absent end date means the range
// is still open, which aplicaEm relies on.
std::optional<TDateTime> dataOpcional(const TField& f)
{
    return f.IsNull() ? std::nullopt : std::optional<TDateTime>(f.AsDateTime());
}

// A null limit stays distinct from a limit of zero, which a plain AsFloat could not tell apart.
std::optional<double> numeroOpcional(const TField& f)
{
    return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
}

// Writes the day as an SQL expression for conditions handed over as text, where no parameter can
// be bound. 5 March 2024 becomes to_date( '05032024', 'DDMMYYYY' ), so the result does not depend
// on the database's date settings.
std::string literalData(TDateTime d)
{
    return "to_date( '" + FormatDateTime("ddmmyyyy", d) + "', 'DDMMYYYY' )";
}

// Comparisons to the minute.
bool menorMinuto(TDateTime a, TDateTime b)
{
    return HHMM(a) < HHMM(b);
}

// Wraps a fraction of a day, so that sums and differences kept as double can go back through HHMM
// and the centesimal conversions.
TDateTime dias(double valor)
{
    return TDateTime(valor);
}
} // namespace

// The day must fall within both the union's range and the bank's own, with both ends included and
// a missing end left open. With the union valid from 01/01 to 30/06 and the bank open since 01/03,
// 30/06 applies and 01/07 does not. Callers pass a date without time, since a time of day on the
// last day would compare as later than an end at midnight.
bool TBancoHorasAberto::aplicaEm(TDateTime dia) const
{
    const bool noSindicato = dia >= inicioSindicato && (!fimSindicato || dia <= *fimSindicato);
    const bool noBanco = dia >= dataInicio && (!dataFim || dia <= *dataFim);
    return noSindicato && noBanco;
}

// Turns each row of the open-banks query into a plain structure, trimming the text columns and
// upper-casing the limit form. The returned order is part of the contract: getIdBancoHoras depends
// on it.
std::vector<TBancoHorasAberto> carregarBancosAbertos(TADOConnection& conexao, int idPessoa, TDateTime dataInicio,
                                                     TDateTime dataFim)
{
    const auto q = getQueryBHAbertos(conexao, idPessoa, dataInicio, dataFim);
    std::vector<TBancoHorasAberto> bancos;
    bancos.reserve(static_cast<size_t>(q->RecordCount()));
    const auto texto = [&](const char* campo) { return Trim(q->FieldByName(campo).AsString()); };
    for (q->First(); !q->Eof(); q->Next())
    {
        TBancoHorasAberto b;
        b.id = static_cast<int>(q->FieldByName("id").AsInteger());
        b.idPessoa = static_cast<int>(q->FieldByName("idPessoa").AsInteger());
        b.idSindicato = static_cast<int>(q->FieldByName("idSindicato").AsInteger());
        b.inicioSindicato = DateOf(q->FieldByName("inicioSindicato").AsDateTime());
        b.fimSindicato = dataOpcional(q->FieldByName("fimSindicato"));
        b.dataInicio = DateOf(q->FieldByName("dataInicio").AsDateTime());
        b.dataFim = dataOpcional(q->FieldByName("dataFim"));
        b.eventoCredito = texto("bh_eventoCredito");
        b.eventoDebito = texto("bh_eventoDebito");
        b.formaEnvio = texto("bh_formaEnvio_extra");
        b.extraQtdHoras = q->FieldByName("bh_extra_qtdHoras").AsFloat();
        b.extraPercentual = q->FieldByName("bh_extra_percentual").AsFloat();
        b.codFormula = texto("bh_codFormula_extra");
        b.limitePeriodoTipo = texto("bh_limitePeriodo_tipo");
        b.limitePeriodoNum = static_cast<int>(q->FieldByName("bh_limitePeriodo_num").AsInteger());
        b.limiteHorasForma = UpperCase(texto("bh_limiteHorasForma"));
        b.limiteHoras = numeroOpcional(q->FieldByName("bh_limiteHoras"));
        b.limiteHorasNegativas = numeroOpcional(q->FieldByName("bh_limiteHorasNegativas"));
        b.enviarFaltasAuto = texto("bh_enviar_faltas_auto");
        b.enviarAtrasosAuto = texto("bh_enviar_atrasos_auto");
        b.limitarFaltas = texto("bh_limitar_faltas");
        b.excecaoFeriados = texto("bh_excecao_feriados");
        b.excecaoDomingos = texto("bh_excecao_domingos");
        b.excecaoFolgas = texto("bh_excecao_folgas");
        b.excecaoSemHorario = texto("bh_excecao_semHorario");
        bancos.push_back(std::move(b));
    }
    // Sorting by person first is what allows the binary search in getIdBancoHoras. Within a person
    // the earliest start comes first, then the lowest id, so when two banks cover the same day the
    // one that started earlier is chosen.
    std::stable_sort(bancos.begin(), bancos.end(), [](const TBancoHorasAberto& a, const TBancoHorasAberto& b) {
        if (a.idPessoa != b.idPessoa)
            return a.idPessoa < b.idPessoa;
        if (a.dataInicio != b.dataInicio)
            return a.dataInicio < b.dataInicio;
        return a.id < b.id;
    });
    return bancos;
}

// Loads the open banks itself, as the missing list tells instanciarObjetos to query them.
TBancoHoras::TBancoHoras(TADOConnection& conexao, TDateTime dataInicio, TDateTime dataFim, int idPessoa)
    : fConexao(conexao), fDataInicio(DateOf(dataInicio)), fDataFim(DateOf(dataFim)), fIdPessoa(idPessoa)
{
    instanciarObjetos(idsBancosDoPeriodo(), std::nullopt);
}

// Takes banks the caller has already loaded and saves that query. The list must be sorted by
// person, as carregarBancosAbertos returns it, because it is stored as given and then searched by
// bisection.
TBancoHoras::TBancoHoras(TADOConnection& conexao, TDateTime dataInicio, TDateTime dataFim, int idPessoa,
                         std::vector<TBancoHorasAberto> bancosAbertos)
    : fConexao(conexao), fDataInicio(DateOf(dataInicio)), fDataFim(DateOf(dataFim)), fIdPessoa(idPessoa)
{
    instanciarObjetos(idsBancosDoPeriodo(), std::move(bancosAbertos));
}

// Finds the banks that overlap the period: those that end on or after its start, or have no end,
// and start on or before its end. For a period of 01/03 to 31/03, a bank of 15/02 to 01/03 is
// included and one starting on 01/04 is not. These ids decide which movements are loaded.
std::vector<int> TBancoHoras::idsBancosDoPeriodo()
{
    TBuildersBancosHoras b =
        getBuilderBancosHoras(fConexao, "( bc.dataFim >= " + literalData(fDataInicio) +
                                            " or bc.dataFim is null ) and bc.dataInicio <= " + literalData(fDataFim));
    if (fIdPessoa > 0)
        b.resultado->addWhere("and p.idPessoa = " + std::to_string(fIdPessoa));
    // The query joins banks to people, so a bank shared by several people would otherwise come
    // back once for each of them.
    b.resultado->setFields("distinct bc.id");
    b.resultado->setOrderBy("bc.id");
    const auto q = b.resultado->CreateQuery(true);
    std::vector<int> ids;
    for (q->First(); !q->Eof(); q->Next())
        ids.push_back(static_cast<int>(q->FieldByName("id").AsInteger()));
    return ids;
}

// Opens the ledger of a single bank, whose own dates become the period. If the bank does not
// exist, or does not reach the given person, the id list stays empty and the dates are not set
// from it.
TBancoHoras::TBancoHoras(TADOConnection& conexao, int idBH, int idPessoa) : fConexao(conexao), fIdPessoa(idPessoa)
{
    TBuildersBancosHoras b = getBuilderBancosHoras(fConexao, "bc.id = " + std::to_string(idBH));
    if (fIdPessoa > 0)
        b.resultado->addWhere("and p.idPessoa = " + std::to_string(fIdPessoa));
    b.resultado->setFields("bc.dataInicio, bc.dataFim");
    const auto q = b.resultado->CreateQuery(true);
    std::vector<int> ids;
    if (!q->IsEmpty())
    {
        fDataInicio = DateOf(q->FieldByName("dataInicio").AsDateTime());
        // A bank with no end leaves this date zero, and the later code reads a zero end as a
        // period without an upper limit.
        fDataFim = DateOf(q->FieldByName("dataFim").AsDateTime());
        ids.push_back(idBH);
    }
    instanciarObjetos(ids, std::nullopt);
}

// Fills the state shared by the other methods, in the order movements, summary, opening balances,
// banks. All constructors end here, after setting the period and the person, because every query
// below depends on them.
void TBancoHoras::instanciarObjetos(const std::vector<int>& idsBH, std::optional<std::vector<TBancoHorasAberto>> bancos)
{
    std::string lista;
    for (const int id : idsBH)
        lista += (lista.empty() ? "" : ",") + std::to_string(id);
    // An empty list would give "in ()", which is not valid SQL, so with no banks the condition
    // compares with 0 instead. Compensated movements are left out of the ledger altogether.
    std::string sql = "select * from pt_bh_movimentacoes where dataCompensacao is null and " +
                      (lista.empty() ? std::string("idBancoHoras = 0") : "idBancoHoras in (" + lista + ")");
    if (fIdPessoa > 0)
        sql += " and idPessoa = " + std::to_string(fIdPessoa);
    // P1 exists only when the period has an end, so the binding below has to follow the same test.
    sql += fDataFim.isZero() ? " and dataBanco >= :P0" : " and dataBanco between :P0 and :P1";
    TADOQuery bh(&fConexao);
    bh.setEnableBCD(false);
    // This order carries over to fMovimentos and so decides which row removerHoras consumes first;
    // rows booked later are appended after the loaded ones.
    bh.setSQL(sql + " order by idPessoa, idBancoHoras, dataBanco, tipoMovimentacao, id");
    bh.ParamByName("P0").setValue(Variant(fDataInicio));
    if (!fDataFim.isZero())
        bh.ParamByName("P1").setValue(Variant(fDataFim));
    bh.Open();
    // The extra room lets a few bookings be appended without moving the whole vector.
    fMovimentos.reserve(static_cast<size_t>(bh.RecordCount()) + 64);
    // The fields are looked up by name once, outside the loop, and then read the current row on
    // each pass.
    TField& id = bh.FieldByName("id");
    TField& pessoa = bh.FieldByName("idPessoa");
    TField& banco = bh.FieldByName("idBancoHoras");
    TField& data = bh.FieldByName("dataBanco");
    TField& tipo = bh.FieldByName("tipoMovimentacao");
    TField& evento = bh.FieldByName("eventoEntrada");
    TField& manual = bh.FieldByName("inclusaoManual");
    TField& coef = bh.FieldByName("coeficiente");
    TField& coefSaida = bh.FieldByName("coeficienteSaida");
    TField& origem = bh.FieldByName("id_registroOrigem");
    TField& horas = bh.FieldByName("qtdHoras");
    TField& horasSaida = bh.FieldByName("qtdHorasSaida");
    TField& horasReais = bh.FieldByName("qtdHorasReais");
    TField& horasPagas = bh.FieldByName("qtdHorasPagas");
    TField& dataPagto = bh.FieldByName("dataPagamento");
    TField& processoPagto = bh.FieldByName("idProcessoPagto");
    for (bh.First(); !bh.Eof(); bh.Next())
    {
        TMovimento m;
        m.id = id.AsInteger();
        m.idPessoa = static_cast<int>(pessoa.AsInteger());
        m.idBancoHoras = static_cast<int>(banco.AsInteger());
        m.dataBanco = DateOf(data.AsDateTime());
        m.tipo = Trim(tipo.AsString());
        m.eventoEntrada = Trim(evento.AsString());
        m.manual = Trim(manual.AsString()) == "1";
        // A missing coefficient counts as 1, so that the weighted hours equal the real ones; zero
        // would wipe them out when removerHoras recomputes a row.
        m.coeficiente = coef.IsNull() ? 1 : coef.AsFloat();
        m.coeficienteSaida = coefSaida.IsNull() ? 1 : coefSaida.AsFloat();
        m.idRegistroOrigem = origem.AsInteger();
        m.qtdHoras = horas.AsFloat();
        m.qtdHorasSaida = horasSaida.AsFloat();
        m.qtdHorasReais = horasReais.AsFloat();
        m.qtdHorasPagas = horasPagas.AsFloat();
        // These two flags differ: pago, from the payment date, stops a row from being topped up,
        // while comProcessoPagto, from the payment process, stops it from being removed.
        m.pago = !dataPagto.IsNull();
        m.comProcessoPagto = !processoPagto.IsNull();
        fMovimentos.push_back(std::move(m));
    }

    // The summary per person and bank, as it stands before this ledger books anything.
    {
        std::vector<std::string> ids;
        ids.reserve(idsBH.size());
        for (const int id : idsBH)
            ids.push_back(std::to_string(id));
        TConsultaBancoHoras consulta(fConexao, std::move(ids), fDataInicio, fDataFim);
        if (fIdPessoa > 0)
            consulta.setPessoa(fIdPessoa);
        consulta.setOrdenacao(TTipoOrdenacao::toPorId);
        // The query result is kept for the object's whole life, and the balance getters search it
        // instead of asking the database again.
        bh_view = consulta.getQueryExtratoSinteticoResumido();
    }

    // Opening balance in minutes: what was booked before the later of the person's arrival and the period's start,
    // less what was paid before it. A person without either date has no reference date, and so no balance here.
    std::string saldos =
        "select p.id, case when r.referencia is not null then ( select coalesce( sum( "
        "pck_kv9_ponto.centesimalToMinute( m.qtdHoras ) ), 0 ) "
        "from pt_bh_movimentacoes m where m.idPessoa = p.id and m.dataCompensacao is null and m.idBancoHoras is not "
        "null and m.dataBanco < r.referencia ) - ( select coalesce( sum( pck_kv9_ponto.centesimalToMinute( "
        "coalesce( m.qtdHorasPagas, 0 ) ) ), 0 ) from pt_bh_movimentacoes m where m.idPessoa = p.id and "
        "m.dataCompensacao is null and m.idBancoHoras is not null and m.dataPagamento < r.referencia ) end "
        "as qtdSaldoInicial from pessoas p cross join lateral ( select case when coalesce( p.dataTransferenciaEntrada, "
        "p.dataAdmissao ) is null then null else greatest( date_trunc( 'day', coalesce( p.dataTransferenciaEntrada, "
        "p.dataAdmissao ) ), cast( :P0 as timestamp ) ) end as referencia ) r";
    // For one person the balance is asked directly; for everyone it is limited to people who have
    // at least one movement.
    if (fIdPessoa > 0)
        saldos += " where p.id = " + std::to_string(fIdPessoa);
    else
        saldos += " where exists ( select 1 from pt_bh_movimentacoes x where x.idPessoa = p.id ) order by p.id";
    TADOQuery qs(&fConexao);
    qs.setEnableBCD(false);
    qs.setSQL(saldos);
    qs.ParamByName("P0").setValue(Variant(fDataInicio));
    qs.Open();
    // Null balances are not stored, so a person absent from the map is one without a reference
    // date, and getSaldoAnteriorBH falls back to the summary for them. A stored zero is a real
    // balance.
    for (qs.First(); !qs.Eof(); qs.Next())
        if (!qs.FieldByName("qtdSaldoInicial").IsNull())
            fSaldosIniciais[static_cast<int>(qs.FieldByName("id").AsInteger())] =
                qs.FieldByName("qtdSaldoInicial").AsFloat();

    fBancos = bancos ? std::move(*bancos) : carregarBancosAbertos(fConexao, fIdPessoa, fDataInicio, fDataFim);
    resetDados();
}

// Builds the text that decides whether two bookings belong on the same row. Person 12 on
// 05/03/2024, a credit of event 101, automatic, with coefficients 1.5 and 1 and no origin, gives
// "120503202411010150|100|9999". Coefficients are rounded to hundredths, so 1.5 and 1.501 share a
// row while 1.5 and 1.51 do not.
std::string TBancoHoras::chave(int idPessoa, TDateTime data, const std::string& tipo, const std::string& eventoEntrada,
                               bool manual, double coeficiente, double coeficienteSaida, int64_t idRegistroOrigem)
{
    return std::to_string(idPessoa) + FormatDateTime("ddmmyyyy", data) + (tipo == "C" ? "1" : "0") +
           Trim(eventoEntrada) + (manual ? "1" : "0") + std::to_string(std::llround(coeficiente * 100)) + "|" +
           std::to_string(std::llround(coeficienteSaida * 100)) + "|" +
           (idRegistroOrigem > 0 ? std::to_string(idRegistroOrigem) : std::string("9999"));
}

std::string TBancoHoras::chave(const TMovimento& m)
{
    return chave(m.idPessoa, m.dataBanco, m.tipo, m.eventoEntrada, m.manual, m.coeficiente, m.coeficienteSaida,
                 m.idRegistroOrigem);
}

// Builds a person's index on first use and keeps it up to date afterwards. It maps a key to a
// position in fMovimentos, not to a pointer, because appending may move the rows. When several
// rows share a key, try_emplace keeps the first.
std::unordered_map<std::string, size_t>& TBancoHoras::registrosDaPessoa(int idPessoa)
{
    const auto [it, novo] = fRegistrosBH.try_emplace(idPessoa);
    if (novo)
        for (size_t i = 0; i < fMovimentos.size(); ++i)
            if (!fMovimentos[i].excluido && fMovimentos[i].idPessoa == idPessoa)
                it->second.try_emplace(chave(fMovimentos[i]), i);
    return it->second;
}

// Takes clock times and converts them to centesimal hours before booking. A positive
// pIdDiferencaSaldo marks the credit as a correction tied to that original record.
bool TBancoHoras::creditar(int idPessoa, TDateTime data, TDateTime validade, TDateTime horasEntrada,
                           TDateTime horasSaida, TDateTime horasReais, const std::string& eventoEntrada,
                           const std::string& eventoSaida, TTipoDia tipoDia, bool manual, double coeficienteEntrada,
                           double coeficienteSaida, int pIdDiferencaSaldo)
{
    return inserirRegistro(idPessoa, data, validade, timeToCentesimal(horasEntrada), timeToCentesimal(horasSaida),
                           timeToCentesimal(horasReais), "C", eventoEntrada, eventoSaida, tipoDia, manual,
                           coeficienteEntrada, coeficienteSaida, pIdDiferencaSaldo);
}

// Takes hours that are already centesimal and books them unchanged, always without an origin
// record.
bool TBancoHoras::creditar(int idPessoa, TDateTime data, TDateTime validade, double horasEntrada, double horasSaida,
                           double horasReais, const std::string& eventoEntrada, const std::string& eventoSaida,
                           TTipoDia tipoDia, bool manual, double coeficienteEntrada, double coeficienteSaida)
{
    return inserirRegistro(idPessoa, data, validade, horasEntrada, horasSaida, horasReais, "C", eventoEntrada,
                           eventoSaida, tipoDia, manual, coeficienteEntrada, coeficienteSaida, 0);
}

// Debits are stored with negative hours, so the caller passes a positive time and the sign is
// turned here. The entry, exit and real hours are all equal, with both coefficients at 1, and the
// one event serves as both entry and exit.
bool TBancoHoras::debitar(int idPessoa, TDateTime data, TDateTime validade, TDateTime horas,
                          const std::string& eventoSaida, TTipoDia tipoDia, bool manual, int pIdDiferencaSaldo)
{
    const double h = timeToCentesimal(TDateTime(-horas.value()));
    return inserirRegistro(idPessoa, data, validade, h, h, h, "D", eventoSaida, eventoSaida, tipoDia, manual, 1, 1,
                           pIdDiferencaSaldo);
}

// The same booking for centesimal hours: a debit of 2 is stored as -2 in all three quantities.
bool TBancoHoras::debitar(int idPessoa, TDateTime data, TDateTime validade, double horas,
                          const std::string& eventoSaida, TTipoDia tipoDia, bool manual)
{
    return inserirRegistro(idPessoa, data, validade, -horas, -horas, -horas, "D", eventoSaida, eventoSaida, tipoDia,
                           manual, 1, 1, 0);
}

// Books hours on the person's bank for the day and returns false only when no bank covers it. With
// an unpaid row of the same key the hours are added to it; otherwise a row is inserted and
// appended to fMovimentos. A day outside the period adds a message to fErros but does not end the
// booking by itself.
bool TBancoHoras::inserirRegistro(int idPessoa, TDateTime data, TDateTime validade, double horasEntrada,
                                  double horasSaida, double horasReais, const std::string& tipo,
                                  const std::string& eventoEntrada, const std::string& eventoSaida, TTipoDia tipoDia,
                                  bool manual, double coeficienteEntrada, double coeficienteSaida,
                                  int pIdDiferencaSaldo)
{
    // The index is fetched before anything is appended. The reference stays good through the
    // push_back below, which touches the vector of rows and not this map.
    auto& indice = registrosDaPessoa(idPessoa);
    ++diasProcessados;
    const TDateTime dia = DateOf(data);
    if (dia < fDataInicio || (!fDataFim.isZero() && dia > fDataFim))
        fErros.push_back("Data do banco de horas fora do intervalo determinado");
    const int idBH = getIdBancoHoras(idPessoa, dia);
    if (idBH == 0)
    {
        // This call has already been counted in diasProcessados, and the flag keeps addDiaSemBH
        // from counting it again.
        fChamadaInterna = true;
        addDiaSemBH(dia);
        return false;
    }
    const std::string k =
        chave(idPessoa, dia, tipo, eventoEntrada, manual, coeficienteEntrada, coeficienteSaida, pIdDiferencaSaldo);
    TMovimento* existente = nullptr;
    // The index holds one row per key. When that row is paid, the scan looks for an unpaid one
    // with an equal key, such as a row added after the payment; if there is none, existente stays
    // null and a new row is inserted.
    if (const auto it = indice.find(k); it != indice.end())
    {
        existente = &fMovimentos[it->second];
        // A paid row of the key is never topped up; another unpaid row of the same key may be.
        if (existente->pago)
        {
            existente = nullptr;
            for (TMovimento& m : fMovimentos)
                if (!m.excluido && m.idPessoa == idPessoa && !m.pago && chave(m) == k)
                {
                    existente = &m;
                    break;
                }
        }
    }
    const char letra[2] = {letraTipoFaixa(tipoDia), '\0'};
    TADOQuery q(&fConexao);
    if (existente)
    {
        // The memory row is summed first because the update writes totals, not increments: 2 hours
        // held plus 1.5 booked sends 3.5.
        existente->qtdHoras += horasEntrada;
        existente->qtdHorasSaida += horasSaida;
        existente->qtdHorasReais += horasReais;
        q.setSQL("update pt_bh_movimentacoes set tipoDia = :tipoDia, inclusaoManual = :manual, qtdHoras = :horas, "
                 "qtdHorasSaida = :saida, qtdHorasReais = :reais, coeficiente = :coef, coeficienteSaida = :coefSaida "
                 "where id = :id");
        q.ParamByName("id").setValue(Variant(existente->id));
        q.ParamByName("horas").setValue(Variant(existente->qtdHoras));
        q.ParamByName("saida").setValue(Variant(existente->qtdHorasSaida));
        q.ParamByName("reais").setValue(Variant(existente->qtdHorasReais));
        // An automatic top-up keeps a manual row manual, as the column was only ever set, never cleared.
        q.ParamByName("manual").setValue(Variant(std::string(manual || existente->manual ? "1" : "0")));
    }
    else
    {
        q.setSQL("insert into pt_bh_movimentacoes (idPessoa, idBancoHoras, dataBanco, tipoMovimentacao, "
                 "eventoEntrada, evento, dataValidade, acertoSaldo, id_registroOrigem, tipoDia, inclusaoManual, "
                 "qtdHoras, qtdHorasSaida, qtdHorasReais, coeficiente, coeficienteSaida) values (:pessoa, :banco, "
                 ":data, :tipo, :entrada, :saida_evento, :validade, :acerto, :origem, :tipoDia, :manual, :horas, "
                 ":saida, :reais, :coef, :coefSaida) returning id");
        q.ParamByName("pessoa").setValue(Variant(idPessoa));
        q.ParamByName("banco").setValue(Variant(idBH));
        q.ParamByName("data").setValue(Variant(dia));
        q.ParamByName("tipo").setValue(Variant(tipo));
        // An empty event is written as null, not as an empty text.
        q.ParamByName("entrada").setValue(eventoEntrada.empty() ? Variant::Null() : Variant(eventoEntrada));
        q.ParamByName("saida_evento").setValue(eventoSaida.empty() ? Variant::Null() : Variant(eventoSaida));
        q.ParamByName("validade").setValue(Variant(DateOf(validade)));
        q.ParamByName("acerto").setValue(Variant(std::string(pIdDiferencaSaldo > 0 ? "4" : "0")));
        q.ParamByName("origem").setValue(pIdDiferencaSaldo > 0 ? Variant(pIdDiferencaSaldo) : Variant::Null());
        q.ParamByName("horas").setValue(Variant(horasEntrada));
        q.ParamByName("saida").setValue(Variant(horasSaida));
        q.ParamByName("reais").setValue(Variant(horasReais));
        q.ParamByName("manual").setValue(Variant(std::string(manual ? "1" : "0")));
    }
    // These three parameters appear in both statements, so they are bound once, after the choice
    // between update and insert.
    q.ParamByName("tipoDia").setValue(Variant(std::string(letra)));
    q.ParamByName("coef").setValue(Variant(coeficienteEntrada));
    q.ParamByName("coefSaida").setValue(Variant(coeficienteSaida));
    if (existente)
    {
        existente->coeficiente = coeficienteEntrada;
        existente->coeficienteSaida = coeficienteSaida;
        existente->manual = existente->manual || manual;
        q.ExecSQL();
        return true;
    }
    // The insert is opened like a query because "returning id" yields a row. That id is needed by
    // later updates and deletes of this movement.
    q.Open();
    TMovimento m;
    m.id = q.FieldByName("id").AsInteger();
    m.idPessoa = idPessoa;
    m.idBancoHoras = idBH;
    m.dataBanco = dia;
    m.tipo = tipo;
    m.eventoEntrada = Trim(eventoEntrada);
    m.manual = manual;
    m.coeficiente = coeficienteEntrada;
    m.coeficienteSaida = coeficienteSaida;
    m.idRegistroOrigem = pIdDiferencaSaldo > 0 ? pIdDiferencaSaldo : 0;
    m.qtdHoras = horasEntrada;
    m.qtdHorasSaida = horasSaida;
    m.qtdHorasReais = horasReais;
    fMovimentos.push_back(std::move(m));
    // A correction of a paid day stays out of the index: each one is a row of its own.
    if (pIdDiferencaSaldo <= 0)
        indice.try_emplace(k, fMovimentos.size() - 1);
    return true;
}

// Removes up to the given real hours from the day's credits and returns how much was taken. The
// weighted hours removed are added to horasJustAcrescida, so its value on entry counts. With
// simulacao the same figures are worked out and nothing is changed.
TDateTime TBancoHoras::removerCredito(int idPessoa, TDateTime data, TDateTime horas, TDateTime& horasJustAcrescida,
                                      bool simulacao)
{
    return removerHoras(idPessoa, data, horas, "C", horasJustAcrescida, simulacao);
}

// Debits are held as negative hours, so the request is negated on the way in and the result on the
// way out: asking for 2:00 searches for -2:00, and the caller gets a positive time back.
TDateTime TBancoHoras::removerDebito(int idPessoa, TDateTime data, TDateTime horas)
{
    TDateTime acumulado;
    return dias(-removerHoras(idPessoa, data, dias(-horas.value()), "D", acumulado, false).value());
}

// Walks the day's rows of the given type, deleting whole rows while the remaining hours cover them
// and shrinking the last one. Asked for 3:00 over rows of 2:00 and 4:00, it deletes the first and
// leaves 3:00 on the second. If the rows run out first, the returned time is less than requested.
TDateTime TBancoHoras::removerHoras(int idPessoa, TDateTime data, TDateTime horas, const std::string& tipo,
                                    TDateTime& horaRemovidaAcrescimo, bool simulacao)
{
    const TDateTime dia = DateOf(data);
    const bool credito = tipo == "C";
    double resultado = 0;
    double resta = horas.value();
    for (size_t i = 0; i < fMovimentos.size(); ++i)
    {
        TMovimento& m = fMovimentos[i];
        if (m.excluido || m.idPessoa != idPessoa || m.dataBanco != dia || m.tipo != tipo)
            continue;
        // Manual entries and rows already in a payment process are never consumed here.
        if (m.manual || m.comProcessoPagto)
            continue;
        // The remainder is a floating-point fraction of a day, so it is tested to the minute; an
        // exact comparison with zero could miss because of rounding.
        if (HHMM(dias(resta)).isZero())
            break;
        double reais = centesimalToTime(m.qtdHorasReais).value();
        const double ponderadas = centesimalToTime(m.qtdHoras).value();
        // A credit may hold only weighted hours. The real ones are then worked back from the
        // coefficient: 3:00 at 1.5 gives 2:00. The test for zero avoids a division by it.
        if (HHMM(dias(reais)).isZero() && ponderadas > 0 && m.coeficiente != 0)
            reais = ponderadas / m.coeficiente;
        // True when the row holds more than is still wanted. The comparison is turned round for
        // debits because both values are negative there: -2:00 is less than -1:00, yet it is the
        // larger debit. Equal values do not count as partial, so such a row is deleted whole.
        const bool parcial = credito ? menorMinuto(dias(resta), dias(reais)) : menorMinuto(dias(reais), dias(resta));
        if (parcial)
        {
            resultado += resta;
            // What stays on the row is weighted again from its real hours. Taking 1:00 from a row
            // of 2:00 real and 3:00 weighted at 1.5 leaves 1:00 real and 1:30 weighted, so 1:30 is
            // added to the weighted total removed.
            const double sobra = reais - resta;
            const double novasReais = HHMM(dias(sobra)).value();
            const double novasPonderadas = HHMM(dias(m.coeficiente * sobra)).value();
            const double novasSaida = HHMM(dias(m.coeficienteSaida * sobra)).value();
            horaRemovidaAcrescimo =
                dias(horaRemovidaAcrescimo.value() + HHMM(dias(ponderadas - novasPonderadas)).value());
            if (!simulacao)
            {
                m.qtdHorasReais = timeToCentesimal(dias(novasReais));
                m.qtdHoras = timeToCentesimal(dias(novasPonderadas));
                m.qtdHorasSaida = timeToCentesimal(dias(novasSaida));
                TADOQuery q(&fConexao);
                q.setSQL("update pt_bh_movimentacoes set qtdHorasReais = :reais, qtdHoras = :horas, qtdHorasSaida = "
                         ":saida where id = :id");
                q.ParamByName("reais").setValue(Variant(m.qtdHorasReais));
                q.ParamByName("horas").setValue(Variant(m.qtdHoras));
                q.ParamByName("saida").setValue(Variant(m.qtdHorasSaida));
                q.ParamByName("id").setValue(Variant(m.id));
                q.ExecSQL();
            }
            break;
        }
        horaRemovidaAcrescimo = HHMM(dias(horaRemovidaAcrescimo.value() + ponderadas));
        resultado += reais;
        resta -= reais;
        if (!simulacao)
        {
            auto& indice = registrosDaPessoa(idPessoa);
            // The entry is searched by position and not by key, since the key may point to another
            // row that shares it; in that case the index is left alone.
            for (auto it = indice.begin(); it != indice.end(); ++it)
                if (it->second == i)
                {
                    indice.erase(it);
                    break;
                }
            // The row is flagged and stays in the vector. Erasing it would shift the positions
            // that the indexes hold.
            m.excluido = true;
            TADOQuery q(&fConexao);
            q.setSQL("delete from pt_bh_movimentacoes where id = :id");
            q.ParamByName("id").setValue(Variant(m.id));
            q.ExecSQL();
        }
    }
    return dias(resultado);
}

TBancoHoras::~TBancoHoras() = default;

// Prefers the balance worked out from the person's arrival date and the period's start, which does
// not depend on idBanco.
double TBancoHoras::getSaldoAnteriorBH(int idBanco, int idPessoa) const
{
    if (const auto it = fSaldosIniciais.find(idPessoa); it != fSaldosIniciais.end())
        return it->second;
    // Without an arrival date the balance before the period is the bank's own, as the summary gives it.
    if (!bh_view->Locate("idBancoHoras;idPessoa", {Variant(idBanco), Variant(idPessoa)}))
        return 0;
    const TField& f = bh_view->FieldByName("qtdSaldoInicial");
    return f.IsNull() ? 0 : f.AsFloat();
}

// Reads one column of the summary for the person, giving 0 when there is no row or the value is
// null. Locate matches the person alone and moves the cursor of bh_view, so the dataset's position
// must not be relied on between calls.
double TBancoHoras::campoResumo(int idPessoa, const char* campo) const
{
    if (!bh_view->Locate("idPessoa", Variant(idPessoa)))
        return 0;
    const TField& f = bh_view->FieldByName(campo);
    return f.IsNull() ? 0 : f.AsFloat();
}

double TBancoHoras::getSaldoAtual(int idPessoa) const
{
    return campoResumo(idPessoa, "qtdSaldoFinal");
}

double TBancoHoras::getSaldoAnterior(int idPessoa) const
{
    return campoResumo(idPessoa, "qtdSaldoInicial");
}

// Payments, credits and debits pass through ajustarMinutosToFloat, while the two balances above
// are returned as the summary holds them.
double TBancoHoras::getSaldoPagamento(int idPessoa) const
{
    return ajustarMinutosToFloat(campoResumo(idPessoa, "qtdHorasPagto"));
}

double TBancoHoras::getCredito(int idPessoa) const
{
    return ajustarMinutosToFloat(campoResumo(idPessoa, "qtdHorasCred"));
}

double TBancoHoras::getDebito(int idPessoa) const
{
    return ajustarMinutosToFloat(campoResumo(idPessoa, "qtdHorasDeb"));
}

// Asks the database function for the balance at any date, so unlike the getters above it is not
// tied to the snapshot or to the ledger's period.
double TBancoHoras::GetSaldoPorPeriodo(int idPessoa, TDateTime dataReferencia)
{
    TADOQuery q(&fConexao);
    q.setEnableBCD(false);
    q.setSQL("select pck_kv9_ponto.getSaldoAnteriorBH(id, :P0) as saldoAnterior from pessoas where id = :P1");
    q.ParamByName("P0").setValue(Variant(DateOf(dataReferencia)));
    q.ParamByName("P1").setValue(Variant(idPessoa));
    q.Open();
    return q.IsEmpty() ? 0 : q.FieldByName("saldoAnterior").AsFloat();
}

// Returns the paid hours of the first live row that matches the day and type, in ledger order, or
// 0 when there is none.
double TBancoHoras::getPagamento(int idPessoa, TDateTime dataBanco, const std::string& tipo) const
{
    const TDateTime dia = DateOf(dataBanco);
    for (const TMovimento& m : fMovimentos)
        if (!m.excluido && m.idPessoa == idPessoa && m.dataBanco == dia && m.tipo == tipo)
            return m.qtdHorasPagas;
    return 0;
}

// Jumps to the person's first bank and returns the first one that applies to the day, or 0. A find
// also leaves fBancoAtual pointing at that bank inside fBancos; a miss leaves it as it was, so
// callers must check the result before using the pointer.
int TBancoHoras::getIdBancoHoras(int idPessoa, TDateTime data)
{
    const TDateTime dia = DateOf(data);
    auto it = std::lower_bound(fBancos.begin(), fBancos.end(), idPessoa,
                               [](const TBancoHorasAberto& b, int id) { return b.idPessoa < id; });
    for (; it != fBancos.end() && it->idPessoa == idPessoa; ++it)
        if (it->aplicaEm(dia))
        {
            fBancoAtual = &*it;
            return it->id;
        }
    return 0;
}

// The lookup has to run first, since it is what sets fBancoAtual; the id of 0 is tested so that a
// bank from an earlier call is not read by mistake.
std::string TBancoHoras::getFormaLimite(int idPessoa, TDateTime data)
{
    return getIdBancoHoras(idPessoa, data) == 0 ? std::string() : fBancoAtual->limiteHorasForma;
}

// Gives one entry per open bank, so a union with two banks for the person appears twice.
std::vector<std::string> TBancoHoras::getIdsSindicatos(int idPessoa) const
{
    std::vector<std::string> ids;
    for (const TBancoHorasAberto& b : fBancos)
        if (b.idPessoa == idPessoa)
            ids.push_back(std::to_string(b.idSindicato));
    return ids;
}

bool TBancoHoras::temMovimentacaoManual(int idPessoa) const
{
    for (const TMovimento& m : fMovimentos)
        if (!m.excluido && m.idPessoa == idPessoa && m.manual)
            return !m.pago;
    return false;
}

// When every processed booking lacked a bank, one general line replaces the daily ones: three
// bookings with no bank give a single line, while one of three gives the line for its day.
std::vector<std::string> TBancoHoras::getAdvertencias() const
{
    std::vector<std::string> linhas = fAdvertencias;
    if (diasProcessados == diasSemBH && diasProcessados > 0)
        linhas.emplace_back("Nenhum banco de horas aberto para processamento");
    else
        linhas.insert(linhas.end(), fAdvertDiasSemBanco.begin(), fAdvertDiasSemBanco.end());
    return linhas;
}

void TBancoHoras::resetDados()
{
    diasSemBH = 0;
    diasProcessados = 0;
    fErros.clear();
    fAdvertencias.clear();
}

// Records a day without a bank, both when inserirRegistro finds none and when a caller reports one
// directly. Only a direct report adds to diasProcessados, which keeps the two counters comparable
// in getAdvertencias. The flag is cleared once used.
void TBancoHoras::addDiaSemBH(TDateTime data)
{
    if (fChamadaInterna)
        fChamadaInterna = false;
    else
        ++diasProcessados;
    ++diasSemBH;
    fAdvertDiasSemBanco.push_back("Nenhum banco de horas aberto para o dia " + FormatDateTime("dd/mm/yyyy", data));
}

// The meaning of id follows the type: a person, combined with idBH, a bank, or a period; idBH is
// used only in the first case. Any error reported by the procedures undoes the whole compensation.
// Messages are appended to erros, which may be null.
void TBancoHoras::processarCompensacoes(TADOConnection& conexao, TTipoCompensacao tipoCompensacao, int id, int idBH,
                                        std::vector<std::string>* erros)
{
    TTransacao savepoint(conexao);
    TProceduresPonto proc(&conexao, "");
    switch (tipoCompensacao)
    {
    case tcPorPessoa:
        proc.compensarBH(id, idBH);
        break;
    case tcPorBancoHoras:
        proc.compensarBHById(id);
        break;
    case tcPorPeriodo:
        proc.compensarBHByPeriodo(id);
        break;
    }
    if (proc.getErros().empty())
        savepoint.confirmar();
    else
        savepoint.reverter();
    if (erros)
        erros->insert(erros->end(), proc.getErros().begin(), proc.getErros().end());
}

// Finds the bank overlapping the period that started last, with the highest id breaking a tie, or
// 0 when there is none. A union of 0 means any union.
int TBancoHoras::GetIDMaisRecenteBH(TADOConnection& conexao, int /*idPessoa*/, TDateTime dataInicio, TDateTime dataFim,
                                    int idSindicato)
{
    TADOQuery q(&conexao);
    // A bank without an end is treated as ending with the period: for 10/03 to 31/03, one open
    // since 01/03 passes because 10/03 is not after 31/03 and 31/03 is not before 01/03.
    std::string sql = "select id from pt_bancosHoras where :P0 <= coalesce( dataFim, :P1 ) and :P2 >= dataInicio";
    if (idSindicato != 0)
        sql += " and idSindicato = :P3";
    q.setSQL(sql + " order by dataInicio desc, id desc limit 1");
    q.ParamByName("P0").setValue(Variant(DateOf(dataInicio)));
    q.ParamByName("P1").setValue(Variant(DateOf(dataFim)));
    q.ParamByName("P2").setValue(Variant(DateOf(dataFim)));
    if (idSindicato != 0)
        q.ParamByName("P3").setValue(Variant(idSindicato));
    q.Open();
    return q.IsEmpty() ? 0 : static_cast<int>(q.FieldByName("id").AsInteger());
}
