/*
 * Moves the overtime and absences of a day in the time mirror into a person's hour bank.
 * carregarConsultas loads bands and open banks, binds the day fields and deletes the movements
 * that a new calculation will write again; setPessoaProc then chooses the person's bank and
 * opening balance; processarBancoHoras handles the mirror's current row. The running balances in
 * fSaldosBH link the days, so the order in which days arrive decides which of them meets a limit.
 * Balances, limits and paid quantities are decimal hours, while the day fields hold fractions of a
 * day, hence the conversions between the two.
 */
#include "uCalculoBancoHoras.h"

#include "ADOQuery.h"
#include "CustomQuery.h"
#include "Formatacao.h"
#include "FormulaBanco.h"
#include "FormulaLista.h"
#include "GeralEvaluate.h"
#include "Texto.h"
#include "Variant.h"
#include "uFuncoesPonto.h"

#include <algorithm>
#include <cmath>

namespace
{
// A bit position, not a mask: addIrregularidadeDifSaldo shifts 1 by it.
constexpr int IRREGULARIDADE_DIFERENCA_DIA_PAGO = 24;

// The number is in days, so 8 hours are one third.
TDateTime dias(double valor)
{
    return TDateTime(valor);
}

// Values to the minute.
double mm(double valor)
{
    return HHMM(dias(valor)).value();
}

// Tested to the minute, so that the tiny residue of a floating-point subtraction does not count as
// hours.
bool acimaDeZero(double valor)
{
    return mm(valor) > 0;
}

// Null counts as no hours, which lets callers compare and subtract without testing the field.
double horasDoCampo(const TField* f)
{
    return f->IsNull() ? 0.0 : f->AsDateTime().value();
}
} // namespace

TCalculoBancoHoras::TCalculoBancoHoras(TADOConnection& conexao, TDateTime dataInicio, TDateTime dataFim)
    : TAjusteBatimentos(conexao, dataInicio, dataFim)
{
}

TCalculoBancoHoras::~TCalculoBancoHoras() = default;

std::string TCalculoBancoHoras::consultaGruposDoPeriodo(bool allFields)
{
    // The period fixes the competence, so the run does not depend on the session's.
    if (!fCompetenciaPeriodo || fCompetenciaPeriodo->first != fIDPeriodo)
    {
        TADOQuery q(&fConexao);
        q.setSQL("select idCompetencia from pt_periodos where id = :P0");
        q.ParamByName("P0").setValue(Variant(fIDPeriodo));
        q.Open();
        // The result is kept with the period it belongs to and read again when fIDPeriodo changes.
        // A period that is not found is remembered as competence 0, so the lookup is not repeated
        // for it.
        fCompetenciaPeriodo.emplace(fIDPeriodo,
                                    q.IsEmpty() ? 0 : static_cast<int>(q.FieldByName("idCompetencia").AsInteger()));
    }
    return getConsultaGruposBatimentos(allFields, fCompetenciaPeriodo->second);
}

void TCalculoBancoHoras::carregarConsultas()
{
    // The base load has to come first, because the lines below use its people and mirror queries.
    TAjusteBatimentos::carregarConsultas();
    fIdGrupoPessoa = 0;
    if (fIdPessoa > 0 && pessoas && pessoas->Locate("id", Variant(fIdPessoa)))
        fIdGrupoPessoa = static_cast<int>(pessoas->FieldByName("idGrupoBatimento").AsInteger());
    // A collective run passes 0, since there the group changes with each person and setPessoaProc
    // sets it.
    faixasExtras = std::make_unique<TFaixasExtras>(fConexao, fIdPessoa > 0 ? fIdGrupoPessoa : 0);
    // bancoAtual points into this collection, so after a reload setPessoaProc must choose the bank
    // again before a day is processed.
    qrBancoHoras = carregarBancosAbertos(fConexao, fIdPessoa, fDataInicio, fDataFim);

    // The fields are looked up once and then follow the mirror's current row. They belong to the
    // espelho query and have to be fetched again whenever it is replaced.
    espHorasExtras = &espelho->FieldByName("qtdHorasExtras");
    espHorasFalta = &espelho->FieldByName("qtdHorasFalta");
    espHorasTrab = &espelho->FieldByName("qtdHorasTrab");
    espHorasExtrasNoturnas = &espelho->FieldByName("qtdHorasExtrasNoturnas");
    espFeriado = &espelho->FieldByName("idFeriado");
    espCargaHoraria = &espelho->FieldByName("cargaHoraria");
    espCodEscala = &espelho->FieldByName("prog_codEscala");
    espIrregularidade = &espelho->FieldByName("irregularidade");
    espCredito = &espelho->FieldByName("bh_qtdCredito");
    espCreditoReal = &espelho->FieldByName("bh_qtdCreditoReal");
    espDebito = &espelho->FieldByName("bh_qtdDebito");

    // One statement: the automatic open movements of the people within their periods go, and so do the
    // compensations that touch any movement of theirs there.
    TADOQuery q(&fConexao);
    // PostgreSQL runs both deletes against one snapshot, so mov names the same movements for each,
    // and comp is carried out although nothing selects from it. Movements that are manual, paid,
    // in a payment process or compensated stay.
    q.setSQL("with gb as ( " + consultaGruposDoPeriodo(true) +
             " ), mov as ( select m.id, m.inclusaoManual, m.dataPagamento, m.idProcessoPagto, m.dataCompensacao "
             "from pt_bh_movimentacoes m join gb on gb.idPessoa = m.idPessoa where m.dataBanco between gb.dataInicio "
             "and gb.dataFim ), comp as ( delete from pt_bh_compensacoes c where c.idCompensando in ( select id from "
             "mov ) or c.idCompensado in ( select id from mov ) ) delete from pt_bh_movimentacoes m where m.id in ( "
             "select id from mov where inclusaoManual = '0' and dataPagamento is null and idProcessoPagto is null "
             "and dataCompensacao is null )");
    q.ExecSQL();
}

// Fills, for each bank, the list of overtime events it accepts; faixaConta consults it when the
// sending form is "E". A band without a bank of its own joins every open bank: with banks 3 and 7
// open it comes back as two rows, and its event lands in both lists.
void TCalculoBancoHoras::carregarFaixasBancoHoras()
{
    // The map is created before anything is read, so an empty result also counts as loaded and is
    // not queried again.
    faixasBH.emplace();
    std::string sql = "select f.id, f.idSindicato, f.evento_extra, f.evento_banco, coalesce( f.idBancoHoras, b.id ) "
                      "as idBanco from pt_bh_faixas_extra f left join pt_bancosHoras b on ( f.idBancoHoras is null or "
                      "b.id = f.idBancoHoras ) where ( b.id is null or b.status = 'A' )";
    if (fIdPessoa > 0 && fBancoHoras)
    {
        std::string ids;
        for (const std::string& id : fBancoHoras->getIdsSindicatos(fIdPessoa))
            ids += (ids.empty() ? "" : ",") + id;
        // The "0" keeps the statement valid when the person has no syndicate, as an empty "in ()"
        // is a syntax error.
        sql += " and f.idSindicato in (" + (ids.empty() ? std::string("0") : ids) + ")";
    }
    TADOQuery q(&fConexao);
    // Rows without a bank come last, so the lists of the named banks already exist when such an
    // event is spread over them.
    q.setSQL(sql + " order by f.idBancoHoras nulls last, f.evento_extra");
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
    {
        const std::string evento = Trim(q.FieldByName("evento_extra").AsString());
        // Several bands may carry the same event, and the list keeps it once.
        const auto adicionar = [&](std::vector<std::string>& lista) {
            if (std::find(lista.begin(), lista.end(), evento) == lista.end())
                lista.push_back(evento);
        };
        if (q.FieldByName("idBanco").IsNull())
            for (auto& [id, lista] : *faixasBH)
                adicionar(lista);
        else
            adicionar((*faixasBH)[static_cast<int>(q.FieldByName("idBanco").AsInteger())]);
    }
}

void TCalculoBancoHoras::setPessoaProc(int idPessoa)
{
    // The balances are keyed by bank alone, so those of the former person must go before this
    // one's are read.
    fSaldosBH.clear();
    TAjusteBatimentos::setPessoaProc(idPessoa);
    // Reset before the first return, so that a person who is not found cannot inherit the bank of
    // the one before.
    participaBH = false;
    bancoAtual = nullptr;
    if (!pessoas || !pessoas->Locate("id", Variant(idPessoa)))
        return;
    fIdGrupoPessoa = static_cast<int>(pessoas->FieldByName("idGrupoBatimento").AsInteger());
    const bool temBanco =
        Trim(pessoas->FieldByName("bancoHoras").AsString()) == "1" && !pessoas->FieldByName("idSindicato").IsNull();
    // The first open bank is a starting choice; processarBancoHoras picks again by the date of
    // each day.
    const auto primeiro = std::find_if(qrBancoHoras.begin(), qrBancoHoras.end(),
                                       [&](const TBancoHorasAberto& b) { return b.idPessoa == idPessoa; });
    // Taking part needs the person's flag, a syndicate and at least one open bank.
    participaBH = temBanco && primeiro != qrBancoHoras.end();
    if (!participaBH)
        return;
    bancoAtual = &*primeiro;
    // Built for the first person who takes part and kept for those that follow, which is why it
    // receives the run's person filter and not idPessoa.
    if (!fBancoHoras)
        fBancoHoras = std::make_unique<TBancoHoras>(fConexao, fDataInicio, fDataFim, fIdPessoa, qrBancoHoras);
    // Divided by 60 because fSaldosBH is kept in hours, the unit of the limits: 120 becomes 2.
    if (const int idBH = fBancoHoras->getIdBancoHoras(idPessoa, fDataInicio); idBH != 0)
        fSaldosBH[idBH] = fBancoHoras->getSaldoAnteriorBH(idBH, idPessoa) / 60;
    if (fBancoHoras->temMovimentacaoManual(idPessoa))
        addAdvertencia("Existem lançamentos manuais no banco de horas para o período atual");
    // Loaded once for the whole run, which is why the entries are keyed by person as well as by
    // day.
    if (!fObjBHComPagto)
        carregarDiasPagos();
}

void TCalculoBancoHoras::carregarDiasPagos()
{
    // The automatic, uncompensated movements of the period that carry a payment, with the paid corrections of each.
    const std::string pago = "( %.dataPagamento is not null or coalesce( %.qtdHorasPagas, 0 ) <> 0 or "
                             "%.idProcessoPagto is not null )";
    // Writes the payment test for one table alias by replacing each "%", so movements and their
    // corrections are judged by the same rule.
    const auto marca = [&](const std::string& alias) {
        std::string s = pago;
        for (size_t p = s.find('%'); p != std::string::npos; p = s.find('%', p))
            s.replace(p, 1, alias);
        return s;
    };
    // Each original movement is added to its own paid corrections: 2 hours paid and a paid
    // correction of -0.5 give 1.5. The lowest id of the day stands for the group, and later
    // corrections are tied to it.
    std::string sql =
        "select min( m.id ) as idRegistro, m.idPessoa, m.dataBanco, m.tipoMovimentacao, sum( round( m.qtdHoras + "
        "coalesce( ( select sum( c.qtdHoras ) from pt_bh_movimentacoes c where c.id_registroOrigem = m.id and " +
        marca("c") +
        " ), 0 ), 4 ) ) as qtdHoras from pt_bh_movimentacoes m where m.inclusaoManual = '0' and m.dataCompensacao "
        "is null and m.id_registroOrigem is null and " +
        marca("m") +
        " and m.tipoMovimentacao in ('C','D') and m.dataBanco >= :pDataInicial and m.dataBanco <= "
        ":pDataFinal";
    if (fIdPessoa > 0)
        sql += " and m.idPessoa = :pIdPessoa";
    else
        sql += " and m.idPessoa in ( " + consultaGruposDoPeriodo(false) + " )";
    TADOQuery q(&fConexao);
    q.setEnableBCD(false);
    q.setSQL(sql + " group by m.idPessoa, m.dataBanco, m.tipoMovimentacao order by m.idPessoa, m.dataBanco");
    q.ParamByName("pDataInicial").setValue(Variant(fDataInicio));
    q.ParamByName("pDataFinal").setValue(Variant(fDataFim));
    if (fIdPessoa > 0)
        q.ParamByName("pIdPessoa").setValue(Variant(fIdPessoa));
    q.Open();
    fObjBHComPagto.emplace();
    // The key is person, date and type: person 12 on 5 March 2024 with a credit gives
    // "1205032024C". The last nine characters have a fixed width, so ids of different lengths
    // cannot collide.
    for (q.First(); !q.Eof(); q.Next())
        fObjBHComPagto->emplace(std::to_string(q.FieldByName("idPessoa").AsInteger()) +
                                    FormatDateTime("ddmmyyyy", q.FieldByName("dataBanco").AsDateTime()) +
                                    UpperCase(Trim(q.FieldByName("tipoMovimentacao").AsString())),
                                TDiaPago{q.FieldByName("idRegistro").AsInteger(), q.FieldByName("qtdHoras").AsFloat()});
}

// Finds what was already paid for the current mirror day, with type "C" or "D". The pointer leads
// into fObjBHComPagto and is valid while that map is unchanged. Each hit also adds a warning, so a
// call is not a silent test.
const TCalculoBancoHoras::TDiaPago* TCalculoBancoHoras::diaPago(const std::string& tipo)
{
    if (!fObjBHComPagto)
        return nullptr;
    const auto it = fObjBHComPagto->find(std::to_string(espIdPessoa->AsInteger()) +
                                         FormatDateTime("ddmmyyyy", espDataPonto->AsDateTime()) + UpperCase(tipo));
    // A payment whose corrections cancel it out to zero is treated as no payment.
    if (it == fObjBHComPagto->end() || it->second.qtdHoras == 0)
        return nullptr;
    addAdvertencia("Existem pagamentos no banco de horas para o período atual");
    return &it->second;
}

// Adds one bit and keeps the others: 5 becomes 16777221. A day that already has the bit is not
// written again, though the warning is still added.
void TCalculoBancoHoras::addIrregularidadeDifSaldo(TDateTime dia)
{
    const int64_t bit = int64_t{1} << IRREGULARIDADE_DIFERENCA_DIA_PAGO;
    const int64_t atual = espIrregularidade->AsInteger();
    if ((atual & bit) == 0)
        espIrregularidade->setAsInteger(atual | bit);
    addAdvertencia("Lançada irregularidade de diferença para dia pago em " + FormatDateTime("dd/mm/yyyy", dia));
}

// Looks at all the person's open banks whatever the day, whereas getLimiteControle asks for the
// form that applies on the mirror's current date.
bool TCalculoBancoHoras::possuiControleMensal(int idPessoa) const
{
    if (!participaBH)
        return false;
    return std::any_of(qrBancoHoras.begin(), qrBancoHoras.end(),
                       [&](const TBancoHorasAberto& b) { return b.idPessoa == idPessoa && b.limiteHorasForma == "M"; });
}

std::string TCalculoBancoHoras::getLimiteControle()
{
    if (!participaBH)
        return "";
    // No null test is needed, because setPessoaProc makes sure fBancoHoras exists when it sets
    // participaBH.
    return fBancoHoras->getFormaLimite(static_cast<int>(espIdPessoa->AsInteger()), espDataPonto->AsDateTime());
}

// The order of the tests sets the precedence: a holiday on a Sunday is a holiday, and a Saturday
// without a workload is still a Saturday, not a rest day. DayOfWeek counts from 1 for Sunday to 7
// for Saturday.
TTipoDia TCalculoBancoHoras::getTipoDia()
{
    if (!espFeriado->IsNull())
        return tdFeriado;
    const int semana = DayOfWeek(espDataPonto->AsDateTime());
    if (semana == 7)
        return tdSabado;
    if (semana == 1)
        return tdDomingo;
    if (espCargaHoraria->IsNull())
        return tdRepouso;
    return tdNormal;
}

// A limit of 6 from 10 March gives 10 September with type "M" and 16 March with another type.
// Without a bank the date comes back unchanged.
TDateTime TCalculoBancoHoras::getValidade(TDateTime data) const
{
    const int n = bancoAtual ? bancoAtual->limitePeriodoNum : 0;
    if (bancoAtual && bancoAtual->limitePeriodoTipo == "M")
        return IncMonth(data, n);
    return IncDay(data, n);
}

// Reads without creating an entry, unlike saldoBanco; an unknown bank counts as balance 0.
double TCalculoBancoHoras::getSaldoBH(int idBH) const
{
    const auto it = fSaldosBH.find(idBH);
    return it == fSaldosBH.end() ? 0 : it->second;
}

// Cuts the hours in place to what the bank can still take, and leaves the balance itself to the
// caller. Without a bank, or without a limit for that direction, nothing changes.
void TCalculoBancoHoras::limiteBancoHoras(TDateTime& horas, const std::string& tipoLancamento, bool pAddMsg)
{
    if (!bancoAtual)
        return;
    const double saldo = getSaldoBH(bancoAtual->id);
    if (tipoLancamento == "C" && bancoAtual->limiteHoras)
    {
        const double limite = *bancoAtual->limiteHoras;
        if (saldo + timeToCentesimal(horas) > limite)
        {
            // With a limit of 40 and a balance of 38.5, a credit of 3 hours is cut to 1.5. A
            // balance already at or above the limit leaves nothing.
            horas = limite > saldo ? centesimalToTime(limite - saldo) : TDateTime(0);
            if (pAddMsg)
                addAdvertencia("Atingido o limite de horas positivas permitidas no banco de horas ( " +
                               FloatToStr(limite) + "h )");
        }
    }
    else if (tipoLancamento == "D" && bancoAtual->limiteHorasNegativas)
    {
        // The limit is stored as a positive number and turned negative for the comparison. With 10
        // allowed and a balance of -8, a debit of 3 would reach -11, so it is cut to 2 hours; fabs
        // is there because limit minus balance is negative.
        const double limite = -*bancoAtual->limiteHorasNegativas;
        if (saldo - timeToCentesimal(horas) < limite)
        {
            horas = saldo > limite ? dias(std::fabs(centesimalToTime(limite - saldo).value())) : TDateTime(0);
            if (pAddMsg)
                addAdvertencia("Atingido o limite de horas negativas permitidas no banco de horas ( " +
                               FloatToStr(*bancoAtual->limiteHorasNegativas) + "h )");
        }
    }
}

// Both keys are compared because several people can share a bank. When nothing matches, bancoAtual
// keeps its former value, so callers must stop on false.
bool TCalculoBancoHoras::localizarBanco(int idBH, int idPessoa)
{
    for (const TBancoHorasAberto& b : qrBancoHoras)
        if (b.id == idBH && b.idPessoa == idPessoa)
        {
            bancoAtual = &b;
            return true;
        }
    return false;
}

double& TCalculoBancoHoras::saldoBanco(int idBH)
{
    // The opening balance is read only when the bank is first met for this person; later calls
    // return the running value that credits and debits have changed.
    const auto [it, novo] = fSaldosBH.try_emplace(idBH, 0.0);
    if (novo && fBancoHoras)
        it->second = fBancoHoras->getSaldoAnteriorBH(idBH, idPessoaProc) / 60;
    return it->second;
}

// Applies the bank's sending form: "H" caps at a fixed quantity, "P" takes a percentage (3 hours
// at 50 give 1:30), "F" caps at the formula's result, and other forms send everything. bancoAtual
// must already be set.
TDateTime TCalculoBancoHoras::quantidadeHorasEnvio(TDateTime horas)
{
    const std::string& forma = bancoAtual->formaEnvio;
    if (forma == "H")
        return std::min(horas, centesimalToTime(bancoAtual->extraQtdHoras));
    if (forma == "P")
    {
        // Whole hours and minutes only: seconds and whole days are dropped.
        return HHMM(dias(horas.value() * bancoAtual->extraPercentual / 100), false);
    }
    if (forma == "F")
        return std::min(horas, formulaHorasBH());
    return horas;
}

TDateTime TCalculoBancoHoras::formulaHorasBH()
{
    try
    {
        if (!formulas)
        {
            // The context comes first because the list and its evaluators are given it and use it
            // afterwards. Both are built at the first formula and then kept.
            fContextoFormulas = std::make_unique<TFormulaContextoBanco>(fConexao);
            formulas = std::make_unique<TFormulaLista>(formulaClass<TPontoEvaluate>(fContextoFormulas.get()), "'V'", "",
                                                       *fContextoFormulas);
        }
        TEvaluate* formula = formulas->getFormula(bancoAtual->codFormula);
        auto* ponto = dynamic_cast<TPontoEvaluate*>(formula);
        // The cast of a null pointer is null too, so a formula that does not exist and one of
        // another kind both end here with zero hours.
        if (!ponto)
            return TDateTime(0);
        // Weekday and scale change with the mirror row, so they are set before each evaluation.
        ponto->setDiaSemana(espDataPonto->AsDateTime());
        ponto->setCodEscala(Trim(espCodEscala->AsString()));
        return centesimalToTime(ponto->evaluate().asDouble());
    }
    catch (const std::exception&)
    {
        // A formula that fails sends nothing; the run goes on.
        return TDateTime(0);
    }
}

// Decides whether a band may feed the current bank. Unless the form is "E" the band itself is not
// looked at, and a credit event on the bank is enough; with "E" the band's event must be in the
// bank's list.
bool TCalculoBancoHoras::faixaConta(const THorasPorFaixa& faixa)
{
    if (bancoAtual->formaEnvio != "E")
        return !bancoAtual->eventoCredito.empty();
    if (!faixasBH)
        carregarFaixasBancoHoras();
    const auto it = faixasBH->find(bancoAtual->id);
    if (it == faixasBH->end())
        return false;
    return std::find(it->second.begin(), it->second.end(), Trim(faixa.evento_de_folga)) != it->second.end();
}

// Runs the bands through the limit and totals them in two measures: hours as worked, and hours
// increased by the coefficient. Without usar it only calculates. With it, each accepted band is
// handed on before the next one is tested, so a credit made there raises the balance that the next
// band's limit sees.
void TCalculoBancoHoras::percorrerFaixas(const THorasPorFaixas& faixas, bool pAddMsg, TDateTime& horasBHReais,
                                         TDateTime& horasBHAcrescidas, const TUsoFaixa& usar)
{
    double reais = 0;
    double acrescidas = 0;
    for (const THorasPorFaixa& f : faixas)
    {
        if (!faixaConta(f))
            continue;
        TDateTime atuais = HHMM(dias(f.horas.value() * f.coeficiente));
        // The uncut value is kept because limiteBancoHoras changes its argument, and the
        // comparison below shows whether it did.
        const TDateTime copia = atuais;
        limiteBancoHoras(atuais, "C", pAddMsg);
        if (!acimaDeZero(atuais.value()))
            continue;
        const bool cortada = HHMM(copia) > HHMM(atuais);
        // A cut is carried back to real hours: 2 hours at 1.5 are 3, and if the limit leaves 1.5
        // of them, 1 real hour was used. The divisor is not zero here, since a coefficient of 0
        // gives no hours and was skipped above.
        const double reaisFaixa = cortada ? mm(atuais.value() / f.coeficiente) : f.horas.value();
        reais = mm(reais + reaisFaixa);
        acrescidas = mm(acrescidas + atuais.value());
        if (usar)
            usar(f, atuais, dias(reaisFaixa));
        // The limit is reached: the later bands have nothing left to go to.
        if (cortada)
            break;
    }
    horasBHReais = dias(reais);
    horasBHAcrescidas = dias(acrescidas);
}

// Books one band and adds its increased hours to the running balance. creditou is raised but never
// lowered, so one successful band is enough for the caller.
void TCalculoBancoHoras::creditarFaixa(const THorasPorFaixa& faixa, TDateTime data, TDateTime validade,
                                       TTipoDia tipoDia, TDateTime horasAtuais, TDateTime horasSaida,
                                       TDateTime horasReais, bool& creditou)
{
    // The event for scheduled work applies only on a Saturday, Sunday or holiday that has a
    // workload, and only if the band defines one; otherwise evento_de_folga is used.
    const bool diaComEscala = (tipoDia == tdSabado || tipoDia == tdDomingo || tipoDia == tdFeriado) &&
                              !espCargaHoraria->IsNull() && !Trim(faixa.evento_com_escala).empty();
    const std::string eventoEntrada = diaComEscala ? faixa.evento_com_escala : faixa.evento_de_folga;
    // The band's own payment event takes precedence over the bank's credit event.
    const std::string eventoSaida =
        Trim(faixa.eventoPagto).empty() ? bancoAtual->eventoCredito : Trim(faixa.eventoPagto);
    if (fBancoHoras->creditar(idPessoaProc, data, validade, horasAtuais, horasSaida, horasReais, Trim(eventoEntrada),
                              eventoSaida, tipoDia, false, faixa.coeficiente, faixa.coeficienteSaida, 0))
        creditou = true;
    if (const auto it = fSaldosBH.find(bancoAtual->id); it != fSaldosBH.end())
        it->second += timeToCentesimal(horasAtuais);
}

// Handles absences first and overtime second, because the debit lowers the balance that the credit
// limit then reads. Days already paid are not booked anew: the difference from the paid quantity
// is posted against the paid record. faltas and extras choose which sides are handled.
void TCalculoBancoHoras::processarBancoHoras(bool faltas, bool extras)
{
    if (!participaBH || !fBancoHoras)
        return;
    const int idPessoa = static_cast<int>(espIdPessoa->AsInteger());
    double horasExtra = horasDoCampo(espHorasExtras);
    const double horasFalta = horasDoCampo(espHorasFalta);
    // No worked time at all makes it a whole-day absence, which has a sending switch of its own,
    // apart from the one for partial absences.
    const bool faltaDiaInteiro = espHorasTrab->IsNull() || !acimaDeZero(espHorasTrab->AsDateTime().value());
    const TDateTime dia = DateOf(espDataPonto->AsDateTime());
    TDateTime validade;
    TTipoDia tipoDia = tdNormal;

    if (horasExtra > 0 || horasFalta > 0)
    {
        tipoDia = getTipoDia();
        const int idBH = fBancoHoras->getIdBancoHoras(idPessoa, dia);
        // The bank is chosen by the day, as a period can run across two banks. A day with hours
        // and no open bank is recorded in fBancoHoras and left untouched.
        if (!localizarBanco(idBH, idPessoa))
        {
            fBancoHoras->addDiaSemBH(dia);
            return;
        }
        validade = getValidade(dia);
        // Called for its effect: it creates the balance entry that the debit below and
        // creditarFaixa look up with find.
        saldoBanco(idBH);

        if (faltas && horasFalta > 0 && !bancoAtual->eventoDebito.empty())
        {
            if (faltaDiaInteiro ? bancoAtual->enviarFaltasAuto != "1" : bancoAtual->enviarAtrasosAuto != "1")
                return;
            // Unless limitarFaltas is "0", absences go through the same quantity rule as overtime.
            TDateTime debito =
                bancoAtual->limitarFaltas != "0" ? quantidadeHorasEnvio(dias(horasFalta)) : dias(horasFalta);
            if (debito.value() > 0)
                limiteBancoHoras(debito, "D", true);
            if (acimaDeZero(debito.value()))
            {
                bool feito = false;
                if (const TDiaPago* pago = diaPago("D"))
                {
                    // Paid debits are held as negative hours, hence the minus. With 1.5 paid, a
                    // debit of 2 now gives -0.5 and another half hour is debited, while a debit of
                    // 1 gives +0.5 and half an hour is credited back.
                    const double diff = -debito.value() - centesimalToTime(pago->qtdHoras).value();
                    const int idPago = static_cast<int>(pago->idRegistro);
                    if (mm(diff) > 0)
                        feito = fBancoHoras->creditar(idPessoa, dia, validade, dias(diff), dias(diff), dias(diff),
                                                      bancoAtual->eventoCredito, bancoAtual->eventoCredito, tipoDia,
                                                      false, 1, 1, idPago);
                    else if (mm(diff) < 0)
                        feito = fBancoHoras->debitar(idPessoa, dia, validade, dias(-diff), bancoAtual->eventoDebito,
                                                     tipoDia, false, idPago);
                    else
                        feito = true;
                    if (mm(diff) != 0)
                        addIrregularidadeDifSaldo(dia);
                }
                else
                    feito = fBancoHoras->debitar(idPessoa, dia, validade, debito, bancoAtual->eventoDebito, tipoDia,
                                                 false, 0);
                if (feito)
                {
                    espDebito->setAsDateTime(debito);
                    if (const auto it = fSaldosBH.find(idBH); it != fSaldosBH.end())
                        it->second -= timeToCentesimal(debito);
                    // What the bank did not take stays as an absence: of 8 hours with 6 debited, 2
                    // remain. The comparison is to the minute, so rounding cannot leave a tiny
                    // rest.
                    if (mm(debito.value()) >= mm(horasFalta))
                        espHorasFalta->Clear();
                    else
                        espHorasFalta->setAsDateTime(dias(horasFalta - debito.value()));
                }
            }
        }

        if (extras && horasExtra > 0)
        {
            bool envia = true;
            const bool semHorario = espHorario->AsInteger() < 1;
            // The bank can exclude holidays, Sundays and days without a work schedule from
            // automatic sending.
            if (tipoDia == tdFeriado && bancoAtual->excecaoFeriados == "1")
                envia = false;
            else if (tipoDia == tdDomingo && bancoAtual->excecaoDomingos == "1")
                envia = false;
            else if (semHorario && bancoAtual->excecaoFolgas == "1")
                envia = false;
            // Lifts a holiday or Sunday exclusion when the day has a schedule. A day excluded for
            // lacking one cannot pass, since this test requires the opposite.
            if (!envia && bancoAtual->excecaoSemHorario == "1" && espHorario->AsInteger() > 0)
                envia = true;
            if (envia)
            {
                TDateTime horasBHReais;
                TDateTime horasBHAcrescidas;
                double horasBHSobra = 0;
                THorasPorFaixas faixas;
                const TDateTime noturnas = dias(horasDoCampo(espHorasExtrasNoturnas));
                if (bancoAtual->formaEnvio != "E")
                {
                    if (!bancoAtual->eventoCredito.empty())
                    {
                        // Keeps what the quantity rule holds back so it can return to the day:
                        // with 3 hours and a cap of 2, the rest is 1, and after 2 are credited the
                        // overtime field ends at 3 - 2 = 1.
                        horasBHSobra = horasExtra;
                        horasExtra = quantidadeHorasEnvio(dias(horasExtra)).value();
                        horasBHSobra -= horasExtra;
                        faixas = faixasExtras->getFaixas(fIdGrupoPessoa, tipoDia, dias(horasExtra), noturnas);
                    }
                }
                else
                {
                    if (!faixasBH)
                        carregarFaixasBancoHoras();
                    // With form "E" all the overtime is spread over the bands, and faixaConta then
                    // picks those the bank accepts.
                    faixas = faixasExtras->getFaixas(fIdGrupoPessoa, tipoDia, dias(horasExtra), noturnas);
                }

                bool creditou = false;
                bool acertoFeito = false;
                if (const TDiaPago* pago = diaPago("C"))
                {
                    // A trial pass without warnings or bookings, to learn what the day would yield
                    // now.
                    percorrerFaixas(faixas, false, horasBHReais, horasBHAcrescidas, nullptr);
                    const TDateTime horasAtual = horasBHAcrescidas;
                    // With 3 hours now and 2 paid, 1 more is credited; with 4 paid, 1 is debited.
                    // The coefficients passed are 1 because these hours have already been
                    // increased.
                    const double diff = horasAtual.value() - centesimalToTime(pago->qtdHoras).value();
                    const int idPago = static_cast<int>(pago->idRegistro);
                    if (mm(diff) > 0)
                        acertoFeito = fBancoHoras->creditar(idPessoa, dia, validade, dias(diff), dias(diff), dias(diff),
                                                            bancoAtual->eventoCredito, bancoAtual->eventoCredito,
                                                            tipoDia, false, 1, 1, idPago);
                    else if (mm(diff) < 0)
                        acertoFeito = fBancoHoras->debitar(idPessoa, dia, validade, dias(-diff),
                                                           bancoAtual->eventoDebito, tipoDia, false, idPago);
                    else
                        acertoFeito = true;
                    if (mm(diff) != 0)
                        addIrregularidadeDifSaldo(dia);
                }
                // Taken for an unpaid day, and also when the adjustment above returned false.
                // percorrerFaixas assigns both totals afresh, so nothing from the trial pass is
                // added twice.
                if (!acertoFeito)
                    percorrerFaixas(faixas, true, horasBHReais, horasBHAcrescidas,
                                    [&](const THorasPorFaixa& f, TDateTime atuais, TDateTime reais) {
                                        // The outgoing quantity starts from the real hours with
                                        // its own coefficient: 2 hours can enter as 3 at 1.5 and
                                        // leave as 2 at 1.
                                        const TDateTime saida = HHMM(dias(reais.value() * f.coeficienteSaida));
                                        creditarFaixa(f, dia, validade, tipoDia, atuais, saida, reais, creditou);
                                    });
                if ((creditou || acertoFeito) && acimaDeZero(horasBHAcrescidas.value()))
                {
                    espCredito->setAsDateTime(horasBHAcrescidas);
                    espCreditoReal->setAsDateTime(horasBHReais);
                    // The overtime field is reduced by real hours, not increased ones, as it holds
                    // time as worked.
                    if (mm(horasBHReais.value()) >= mm(horasExtra + horasBHSobra))
                        espHorasExtras->Clear();
                    else
                        espHorasExtras->setAsDateTime(dias(horasExtra - horasBHReais.value() + horasBHSobra));
                }
            }
        }
    }
    else
    {
        // A day without hours still needs bank, type and validity, because the adjustments below
        // use them. Having no bank is normal here and is not recorded.
        const int idBH = fBancoHoras->getIdBancoHoras(idPessoa, dia);
        if (!localizarBanco(idBH, idPessoa))
            return;
        tipoDia = getTipoDia();
        validade = getValidade(dia);
    }

    // A paid day that has no hours now gives the paid quantity back.
    if (faltas && mm(horasFalta) == 0 && !bancoAtual->eventoDebito.empty())
        if (const TDiaPago* pago = diaPago("D"))
        {
            // Paid debits are negative, and the credit that gives them back needs a positive
            // quantity.
            const TDateTime h = centesimalToTime(std::fabs(pago->qtdHoras));
            fBancoHoras->creditar(idPessoa, dia, validade, h, h, h, bancoAtual->eventoCredito,
                                  bancoAtual->eventoCredito, tipoDia, false, 1, 1, static_cast<int>(pago->idRegistro));
            addIrregularidadeDifSaldo(dia);
        }
    if (extras && mm(horasExtra) == 0)
        if (const TDiaPago* pago = diaPago("C"))
        {
            // The quantity is made positive because the direction comes from calling debitar, and
            // the id of the paid record goes along so that the two stay linked.
            const TDateTime h = centesimalToTime(std::fabs(pago->qtdHoras));
            fBancoHoras->debitar(idPessoa, dia, validade, h, bancoAtual->eventoDebito, tipoDia, false,
                                 static_cast<int>(pago->idRegistro));
            addIrregularidadeDifSaldo(dia);
        }
}
