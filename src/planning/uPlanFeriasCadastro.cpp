/*
 * Keeps one vacation plan of an employee on top of the base class for vacation and recess plans:
 * it proposes the acquisition period, days and dates, applies the cash bonus and checks the
 * result. FeedPlanejamento loads the person, calculates his periods and, for a new plan, fills the
 * fields from them; later changes of start date or bonus adjust the fields and call
 * RecalcularPeriodos. The steps share avosFerias, the calculated periods, and
 * indexPeriodoDigitado, the period in use or -1. ProcessarInformacoes copies the choices held in
 * members to the fields, which is where ValidarInformacoes reads them.
 */
#include "uPlanFeriasCadastro.h"

#include "ApiUtil.h"
#include "CalculoAvosFerias.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "FuncoesFolha.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "funcoes.h"
#include "uCompetenciaFolha.h"
#include "uFeriadosPeriodo.h"
#include "uPoolConexao.h"

#include <algorithm>
#include <cmath>

namespace
{
// A day count as the messages write it: "30", "20", "12,5".
std::string numeroTexto(double v)
{
    std::string s = FormatFloat("0.####", v);
    return s;
}
} // namespace

TPlanFeriasCadastro::TPlanFeriasCadastro(IFormPlanejamento& form, int idPessoa, int nMes, int nAno, int idGestor,
                                         bool periodoBloqueado, bool habilitarMensagens)
    : TPlanejamentoFeriasRecessoCadastro(form, idPessoa, nMes, nAno, idGestor, periodoBloqueado, habilitarMensagens)
{
    dadosOriginais.abonoPecuniario = false;
    AbrirPlanejamento("ferias_planejamento", "ferias", "dataAvisoFerias");
    // A stored plan brings its own bonus choice; setPagaAbonoPecuniario compares with it to tell
    // whether the days need adjusting.
    if (fQrPlanejamento && !fQrPlanejamento->IsEmpty() && !IsInserindo())
        dadosOriginais.abonoPecuniario = Trim(campo("abonoPecuniario").AsString()) == "1";
}

TPlanFeriasCadastro::~TPlanFeriasCadastro() = default;

double TPlanFeriasCadastro::diasDevidos(int faltas) const
{
    return TAvosFerias::getDias(faltas);
}

// The balance the calculation holds for the period that starts at inicio. A balance of zero, or no
// calculation, falls back to the days due by absences: a balance of 12 gives 12, while 0 gives the
// full diasDevidos.
double TPlanFeriasCadastro::saldoPeriodo(TDateTime inicio, int faltas) const
{
    const double saldo = avosFerias ? avosFerias->getSaldo(inicio).toDouble() : 0;
    return saldo != 0 ? saldo : diasDevidos(faltas);
}

int TPlanFeriasCadastro::GetFaltas() const
{
    // An empty field counts as no absences.
    return vazio("numFaltas") ? 0 : static_cast<int>(campo("numFaltas").AsInteger());
}

TDateTime TPlanFeriasCadastro::getDataRecibo() const
{
    return dataCampo("dataReciboFerias");
}

void TPlanFeriasCadastro::setDataRecibo(TDateTime dataRecibo)
{
    setDataCampo("dataReciboFerias", dataRecibo);
    form.AjustarInfoForms();
}

void TPlanFeriasCadastro::setAdiantamento13(bool adiantamento)
{
    // Without an open plan there is no record to write to, so the choice is dropped.
    if (IsPlanejamentoAberto())
        campo("adiantamento13").setAsString(adiantamento ? "1" : "0");
}

void TPlanFeriasCadastro::LimparCampos()
{
    // A stored plan keeps its values; the defaults are for a plan being inserted.
    if (!IsInserindo())
        return;
    for (const char* c : {"dataAvisoFerias", "dataReciboFerias", "dataRetorno"})
        campo(c).Clear();
    InicioNoPrimeiroDia();
    campo("adiantamento13").setAsString("0");
    campo("abonoPecuniario").setAsString("0");
    campo("numFaltas").setAsInteger(0);
    // A starting value that ConfigurarPeriodos replaces once the person's periods are known.
    campo("numDiasGozo").setAsCurrency(Currency(30));
    infoPeriodoAnt = {};
    form.AjustarInfoForms();
}

// The order of the loads matters: ConfigurarPeriodos needs both the day sums, through
// diasGozoPlan, and the calculated periods, and the request lookup needs the acquisition dates
// that ConfigurarPeriodos puts in a new plan.
void TPlanFeriasCadastro::FeedPlanejamento(int idPessoa)
{
    TPlanejamentoFeriasRecessoCadastro::FeedPlanejamento(idPessoa);
    // An id below 1 stands for no person: a new plan goes back to its defaults and nothing is
    // loaded.
    if (idPessoa < 1)
    {
        LimparCampos();
        return;
    }
    PerguntarMovimentacoes("O colaborador");
    CarregarDiasGozo();
    CarregarPessoa("ferias");
    CarregarPlanejamentos();
    LimiteAvos();
    // ProcessarAvos can return early, and the periods of the previous person must not survive
    // that.
    avosFerias.reset();
    ProcessarAvos();
    if (IsInserindo())
    {
        // With -1, ConfigurarPeriodos looks for a period itself instead of keeping the one of an
        // earlier person.
        indexPeriodoDigitado = -1;
        ConfigurarPeriodos(true);
        // Comes second because it works on the period index that the call above has chosen.
        SetDadosPeriodoAquisitivo();
    }
    // Looks for the employee's own request for exactly this acquisition period, both dates equal,
    // and takes over its bonus and 13th salary choices.
    if (GetDataInicioAquisicao().value() > 0)
    {
        TQueryBuilder b("fp_ferias_solicitacoes", "s");
        b.setFields("s.abonoFerias, s.adiantamentoDecimo");
        b.addWhere("s.idPessoa = :P0 and s.dataInicioAquisicao = :P1 and s.dataFimAquisicao = :P2");
        b.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
        b.setParameter(1, Variant(GetDataInicioAquisicao()), TFieldType::ftDate);
        b.setParameter(2, Variant(GetDataFimAquisicao()), TFieldType::ftDate);
        b.setLimit(1);
        auto q = b.CreateQuery(true);
        if (!q->IsEmpty())
        {
            fPagaAbonoPecuniario = Trim(q->FieldByName("abonoFerias").AsString()) == "S";
            // In a new plan, contract days above zero from the part-time rule make the form show
            // the bonus as off, whatever the request says.
            const bool travar = IsInserindo() && avosFerias && avosFerias->getDiasContratoTempoParcial() > 0;
            form.EscolhasSolicitacao(fPagaAbonoPecuniario && !travar,
                                     Trim(q->FieldByName("adiantamentoDecimo").AsString()) == "S", travar);
            // Taken as the original too, so that setting the same choice again does not count as a
            // change; a missing number of sold days still makes setPagaAbonoPecuniario compute it.
            dadosOriginais.abonoPecuniario = fPagaAbonoPecuniario;
        }
    }
    form.AjustarInfoForms();
}

// Loads the used days per acquisition start twice: qrDiasGozo counts the vacations alone,
// qrDiasGozoPlan adds the active plans that have no vacation yet.
void TPlanFeriasCadastro::CarregarDiasGozo()
{
    const std::string pessoa = std::to_string(fIDPessoa);
    // Sold days count as used. Where their number is null, half of the days taken stands in for
    // it: 20 days taken with a bonus count as 20 + 10 = 30.
    const std::string somaFerias =
        "sum(numDiasGozo + case when abonoPecuniario = '1' then coalesce(diasAbonoPecuniario, "
        "numDiasGozo / 2) else 0 end) as numDiasGozados, max(abonoPecuniario) as "
        "abonoPecuniario, dataInicioAquisicao, max(dataInicioGozo) as dataInicioGozo";
    TQueryBuilder gozo("ferias");
    gozo.setFields(somaFerias);
    gozo.addWhere("idPessoa = " + pessoa);
    gozo.setGroupBy("dataInicioAquisicao");
    qrDiasGozo = gozo.CreateQuery(true);

    // Must be "union all": a plain union would drop one of two equal rows and lose its days.
    TQueryBuilder uniao(false, tuUnionAll);
    auto f = std::make_unique<TQueryBuilder>("ferias");
    f->setFields(somaFerias);
    f->addWhere("idPessoa = " + pessoa);
    f->setGroupBy("dataInicioAquisicao");
    uniao.addUnion(std::move(f));
    // Active plans that the payroll has not turned into a vacation yet, a third of their days sold with a cash bonus.
    auto p = std::make_unique<TQueryBuilder>("ferias_planejamento", "p");
    // A plan's sold days come from the original entitlement, not from the days taken: 20 planned
    // out of an original 30 count as 20 + 10 = 30.
    p->setFields(
        "sum(p.numDiasGozo + case when p.abonoPecuniario = '1' then trunc(p.numDiasGozoOri / 3) else 0 end) as "
        "numDiasGozados, max(p.abonoPecuniario) as abonoPecuniario, p.dataInicioAquisicao, "
        "max(p.dataInicioGozo) as dataInicioGozo");
    p->addLeftJoin("ferias", "f", "f.dataInicioGozo = p.dataInicioGozo and f.idPessoa = p.idPessoa");
    // Plans whose start of leave already has a vacation are left out, since the first half of the
    // union has counted those days.
    p->addWhere("f.dataInicioGozo is null and p.idPessoa = " + pessoa + " and p.status = 'A'");
    p->setGroupBy("p.dataInicioAquisicao");
    uniao.addUnion(std::move(p));
    // Folds both halves into one row per acquisition start, which diasGozoPlan relies on because
    // it stops at the first match.
    TQueryBuilder soma(&uniao, "x");
    soma.setFields("sum(x.numDiasGozados) as numDiasGozados, max(x.abonoPecuniario) as abonoPecuniario, "
                   "x.dataInicioAquisicao, max(x.dataInicioGozo) as dataInicioGozo");
    soma.setGroupBy("x.dataInicioAquisicao");
    qrDiasGozoPlan = soma.CreateQuery(true);
}

// Loads the active plans, latest month first, with the sold third already added to the days. Plans
// without an original entitlement use their planned days in its place.
void TPlanFeriasCadastro::CarregarPlanejamentos()
{
    TQueryBuilder b("ferias_planejamento");
    b.setFields("dataInicioAquisicao, dataFimAquisicao, mes, ano, numDiasGozo + case when abonoPecuniario = '1' then "
                "trunc(coalesce(numDiasGozoOri, numDiasGozo) / 3) else 0 end as numDiasGozo, abonoPecuniario, "
                "numFaltas, coalesce(numDiasGozoOri, numDiasGozo) as numDiasGozoOri");
    b.addWhere("idPessoa = :P0 and status = 'A'");
    b.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
    b.setOrderBy("ano desc, mes desc");
    qrPlanejamentos = b.CreateQuery(true);
}

void TPlanFeriasCadastro::ProcessarAvos()
{
    // Without a limit month or a person avosFerias stays as it was, null after FeedPlanejamento,
    // so the methods that use it test for null.
    if (mesAvos <= 0 || anoAvos <= 0 || fIDPessoa <= 0)
        return;
    // The calculation reads on a lease of its own; the object keeps only its results.
    TConexaoLease conexao = wPoolConexao().obter(false);
    // The calculation runs to one year after the limit: mesAvos 3 and anoAvos 2025 give
    // 01/03/2026.
    avosFerias =
        std::make_unique<TAvosFerias>(*conexao, false, mesAvos, anoAvos + 1, 0, [] { return getDataHoraServidor(); });
    avosFerias->processar(fIDPessoa, EncodeDate(anoAvos + 1, mesAvos, 1), true, true, false);
}

int TPlanFeriasCadastro::GetIndexPeriodoAquisitivo(TDateTime inicioAquisicao) const
{
    return indicePeriodo(avosFerias.get(), inicioAquisicao);
}

// Days used in the period by vacations and active plans, or -1 when there is no row for it, which
// callers tell apart from 0. The search moves the cursor of qrDiasGozoPlan and compares dates
// without their time of day.
double TPlanFeriasCadastro::diasGozoPlan(TDateTime inicio) const
{
    if (!qrDiasGozoPlan)
        return -1;
    for (qrDiasGozoPlan->First(); !qrDiasGozoPlan->Eof(); qrDiasGozoPlan->Next())
        if (DateOf(qrDiasGozoPlan->FieldByName("dataInicioAquisicao").AsDateTime()) == DateOf(inicio))
            return qrDiasGozoPlan->FieldByName("numDiasGozados").AsFloat();
    return -1;
}

// Works in two parts. For a new plan, and when asked to, it proposes the period, absences and
// days; then, for new and stored plans alike, it derives the return, notice and receipt dates from
// the start of leave.
void TPlanFeriasCadastro::ConfigurarPeriodos(bool configurarDiasGozo)
{
    if (!avosFerias || !IsPlanejamentoAberto())
        return;
    const int n = avosFerias->getQuantidadePeriodos();
    if (IsInserindo() && configurarDiasGozo)
    {
        // The first source with a value gives the days: the overall balance, then the part-time
        // contract days, then the days due for the period already chosen.
        const double saldo = avosFerias->getSaldo().toDouble();
        if (saldo > 0)
            campo("numDiasGozo").setAsFloat(saldo);
        else if (avosFerias->getDiasContratoTempoParcial() > 0)
            campo("numDiasGozo").setAsInteger(avosFerias->getDiasContratoTempoParcial());
        else if (n > 0 && indexPeriodoDigitado >= 0)
            campo("numDiasGozo").setAsFloat(diasDevidos(avosFerias->getPeriodoAquisitivo(indexPeriodoDigitado).faltas));
        if (n > 0 && indexPeriodoDigitado >= 0)
            campo("numFaltas").setAsInteger(avosFerias->getPeriodoAquisitivo(indexPeriodoDigitado).faltas);
        // The default until the search below finds the figure of a period; ValidarInformacoes uses
        // it to accept a short remainder.
        fDiasDireitoSugerido = 30;
        if (n > 0 && indexPeriodoDigitado >= 0)
            campo("dataInicioAquisicao")
                .setAsDateTime(avosFerias->getPeriodoAquisitivo(indexPeriodoDigitado).dataInicio);
        else if (n > 0)
        {
            // Takes the first period that passes ChecarPeriodo and starts on or after the
            // threshold. Periods passed over still leave their figures in numDiasGozo and the
            // suggestion members, so when none qualifies those of the last one stay and the index
            // remains -1.
            const TDateTime limiar = LimiarPeriodos();
            for (int i = 0; i < n; ++i)
            {
                const TPeriodoAquisitivo p = avosFerias->getPeriodoAquisitivo(i);
                const double devidos = diasDevidos(p.faltas);
                // Hides the overall balance declared above; this one belongs to the period at
                // hand.
                const double saldo = saldoPeriodo(p.dataInicio, p.faltas);
                const double usados = diasGozoPlan(p.dataInicio);
                if (!ChecarPeriodo(saldo, p.dataInicio))
                {
                    if (saldo > 0)
                        campo("numDiasGozo").setAsFloat(saldo);
                }
                else if (DateOf(p.dataInicio) >= limiar)
                {
                    campo("dataInicioAquisicao").setAsDateTime(DateOf(p.dataInicio));
                    indexPeriodoDigitado = i;
                    // The inner max turns the -1 of "no row" into 0, the outer one stops an
                    // overdrawn period at 0: 30 due and 20 used give 10, 30 due and no row give
                    // 30.
                    const int dias = static_cast<int>(std::max(0.0, devidos - std::max(0.0, usados)));
                    campo("numDiasGozo").setAsInteger(dias);
                    fDiasDireitoSugerido = fDiasNovoSaldo = dias;
                    break;
                }
                // With -1 nothing is recorded for the period, and the field keeps the days it has.
                if (usados >= 0)
                    campo("numDiasGozo").setAsFloat(devidos - usados);
                fDiasNovoSaldo = fDiasDireitoSugerido = campo("numDiasGozo").AsFloat();
            }
        }
        // With no calculated period in use the end is twelve months after the start, less a day:
        // 10/03/2024 gives 09/03/2025. A calculated period brings its own end.
        const TDateTime inicioAq = GetDataInicioAquisicao();
        if (indexPeriodoDigitado == -1)
            setDataCampo("dataFimAquisicao", inicioAq.value() > 0 ? IncDay(IncMonth(inicioAq, 12), -1) : TDateTime());
        else
            setDataCampo("dataFimAquisicao", avosFerias->getPeriodoAquisitivo(indexPeriodoDigitado).dataFim);
        // Without an acquisition start both dates are emptied together; the alert depends on
        // messages being enabled and does not stop the rest of the method.
        if (inicioAq.value() <= 0)
        {
            setDataCampo("dataInicioAquisicao", TDateTime());
            setDataCampo("dataFimAquisicao", TDateTime());
            if (fHabilitarMensagens)
                form.Alerta("Colaborador sem o período aquisitivo de férias.", "Aviso");
        }
    }
    const TDateTime inicio = GetDataInicioGozo();
    if (inicio.value() > 0)
    {
        // Ids that are not above zero go to the holiday functions as -1.
        const int sindicato = infoColaborador.idSindicato > 0 ? infoColaborador.idSindicato : -1;
        // Start plus days is the first day after the leave: 01/07 with 20 days gives 21/07. The
        // last of these calls reads this value back to adjust it to a working day, so it has to be
        // stored first.
        setDataCampo("dataRetorno", IncDay(inicio, GetDiasGozo()));
        // The searches for a working day begin 30 days before the start for the notice and 2 days
        // before it for the receipt: a start on 01/07 gives 01/06 and 29/06.
        setDataCampo("dataAvisoFerias", PrevioDiaUtilNaoFeriado(IncDay(inicio, -30), inicio, infoColaborador.uf,
                                                                infoColaborador.codmunicipio, sindicato));
        setDataCampo("dataReciboFerias", PrevioDiaUtilNaoFeriado(IncDay(inicio, -2), inicio, infoColaborador.uf,
                                                                 infoColaborador.codmunicipio, sindicato));
        setDataCampo("dataRetorno", GetProxDataUtil(GetDataRetorno(), fDialogosHabilitados));
    }
    // Keeps the start and the days from which the dates above were computed.
    dtInicioGozo_atual = inicio;
    diasGozo_atual = GetDiasGozo();
    form.AjustarInfoForms();
}

// Records the calculated figures of the period in use as the originals and proposes absences and
// days from them, without overwriting what was changed by hand.
void TPlanFeriasCadastro::SetDadosPeriodoAquisitivo()
{
    // The index may be -1, or beyond the end after a calculation that gave fewer periods.
    if (!avosFerias || indexPeriodoDigitado < 0 || indexPeriodoDigitado >= avosFerias->getQuantidadePeriodos())
        return;
    const TPeriodoAquisitivo p = avosFerias->getPeriodoAquisitivo(indexPeriodoDigitado);
    dadosOriginais.dataInicioAquisicao = p.dataInicio;
    dadosOriginais.faltas = p.faltas;
    dadosOriginais.diasGozo = static_cast<int>(diasDevidos(p.faltas));
    // The old flag decides whether the field may be filled, and the flag is renewed afterwards.
    // Absences typed by hand survive, and typing the calculated number again clears the flag.
    if (!dadosOriginais.alteradoFaltas)
        campo("numFaltas").setAsInteger(p.faltas);
    dadosOriginais.alteradoFaltas = GetFaltas() != p.faltas;
    // The days are proposed here when neither a period balance nor part-time contract days exist
    // and the user has not changed them.
    if (avosFerias->getSaldo(GetDataInicioAquisicao()).toDouble() == 0 &&
        avosFerias->getDiasContratoTempoParcial() == 0 && !dadosOriginais.alteradoDiasGozo)
    {
        const int devidos = static_cast<int>(diasDevidos(GetFaltas()));
        dadosOriginais.diasGozo = devidos;
        // The remainder found by ConfigurarPeriodos goes before the full entitlement.
        campo("numDiasGozo").setAsFloat(fDiasNovoSaldo > 0 ? fDiasNovoSaldo : devidos);
        // Makes room for the third to be sold: with 30 due and 30 in the field, 30 < 30 + 10
        // lowers the field to 20. With 20 already there, 30 < 30 is false and it stays.
        const int terco = devidos / 3;
        if (fPagaAbonoPecuniario && devidos < GetDiasGozo() + terco)
            campo("numDiasGozo").setAsInteger(std::max(0, devidos - terco));
    }
}

// The plan's month and year follow the start of leave. An empty date goes to the base class but
// leaves month, year and days untouched here.
void TPlanFeriasCadastro::SetDataInicioGozo(TDateTime data)
{
    TPlanejamentoFeriasRecessoCadastro::SetDataInicioGozo(data);
    if (!IsPlanejamentoAberto() || data.value() <= 0)
        return;
    fMes = MonthOf(data);
    fAno = YearOf(data);
    campo("mes").setAsInteger(fMes);
    campo("ano").setAsInteger(fAno);
    // The days are floating point, hence the tolerance. The flag is set before the recalculation
    // because SetDadosPeriodoAquisitivo leaves the days alone when it is on.
    dadosOriginais.alteradoDiasGozo =
        std::abs(campo("numDiasGozo").AsFloat() - dadosOriginais.GetDiasGozo(fPagaAbonoPecuniario)) > 0.00001;
    RecalcularPeriodos();
}

// Switching the bonus on makes room for the sold days and records their number; switching it off
// returns them to the leave. The choice is remembered even when no plan is open.
void TPlanFeriasCadastro::setPagaAbonoPecuniario(bool paga)
{
    fPagaAbonoPecuniario = paga;
    // Goes on when the choice differs from the original and there are days to adjust, or when the
    // bonus is on but its days are missing. Without this test, switching it off twice would add
    // the third back twice.
    if (!IsPlanejamentoAberto() ||
        !((paga != dadosOriginais.abonoPecuniario && !vazio("numDiasGozo")) || (paga && vazio("diasAbonoPecuniario"))))
        return;
    const int faltas = GetFaltas();
    // Whole days, rounded down: 30 due give 10, 20 due give 6.
    int vendaveis = static_cast<int>(diasDevidos(faltas)) / 3;
    const double saldo = avosFerias ? avosFerias->getSaldo(GetDataInicioAquisicao()).toDouble() : 0;
    const double diasFerias = saldo > 0 ? saldo : diasDevidos(faltas);
    if (paga)
    {
        const TDateTime inicioAq = GetDataInicioAquisicao();
        const std::string pessoa = std::to_string(fIDPessoa);
        // A plan not saved yet has no id; 0 then leaves the other plans of the period in the sum.
        const std::string id = vazio("id") ? "0" : std::to_string(campo("id").AsInteger());
        // Days of the same acquisition period already sold, in payroll and in the other plans, read on the
        // person's own row.
        TQueryBuilder um("pessoas", "f");
        um.setFields(
            "coalesce((select sum(coalesce(diasAbonoPecuniario, numDiasGozo / 2)) from ferias where idPessoa = "
            "f.id and dataInicioAquisicao = :P0 and abonoPecuniario = '1'), 0) + coalesce((select "
            "sum(coalesce(diasAbonoPecuniario, numDiasGozo / 2)) from ferias_planejamento where idPessoa = "
            "f.id and id <> " +
            id +
            " and dataInicioAquisicao = :P1 and abonoPecuniario = '1'), 0) as "
            "diasAbono");
        um.setParameter(0, Variant(inicioAq), TFieldType::ftDate);
        um.setParameter(1, Variant(inicioAq), TFieldType::ftDate);
        um.addWhere("f.id = " + pessoa);
        auto q = um.CreateQuery(true);
        const double vendidos = q->IsEmpty() ? 0 : q->Fields(0).AsFloat();
        // Days sold earlier in the same period reduce what is left to sell: 10 less 4 gives 6, and
        // it stops at 0.
        vendaveis = std::max(0, vendaveis - static_cast<int>(vendidos));
        // The leave shrinks when it does not fit beside the sold days: 30 in total with 30 planned
        // and 10 to sell gives 20. A shorter leave that fits keeps its length.
        if (diasFerias < GetDiasGozo() + vendaveis)
            campo("numDiasGozo").setAsFloat(std::max(0.0, diasFerias - vendaveis));
        campo("diasAbonoPecuniario").setAsInteger(vendaveis);
    }
    else
    {
        // The third goes back to the leave, capped at the person's days: 20 + 10 stays at 30, and
        // 25 + 10 also stops at 30.
        campo("numDiasGozo").setAsFloat(std::min(GetDiasGozo() + static_cast<double>(vendaveis), diasFerias));
        campo("diasAbonoPecuniario").Clear();
    }
    // The new choice becomes the original before the recalculation, so a repeated call finds
    // nothing to change.
    dadosOriginais.abonoPecuniario = paga;
    RecalcularPeriodos();
    form.AjustarInfoForms();
}

// The bonus can be chosen while the days sold in the period are below a third of those due: with
// 30 due, 9 sold still allow it and 10 do not. Without a calculation the answer is yes.
bool TPlanFeriasCadastro::podeAbonar() const
{
    if (!avosFerias)
        return true;
    return avosFerias->getQtdDiasAbonados(GetDataInicioAquisicao()).toDouble() <
           static_cast<int>(diasDevidos(GetFaltas())) / 3;
}

void TPlanFeriasCadastro::ProcessarInformacoes()
{
    TPlanejamentoFeriasRecessoCadastro::ProcessarInformacoes();
    if (!IsPlanejamentoAberto())
        return;
    // setPagaAbonoPecuniario leaves this field alone while ValidarInformacoes reads it, so a
    // changed choice counts in the checks once this has run.
    campo("abonoPecuniario").setAsString(fPagaAbonoPecuniario ? "1" : "0");
    // The original figures are written when a calculated period is in use and fPeriodoDiferente is
    // off; otherwise the fields keep what they hold. ValidarInformacoes takes the limit of sold
    // days from numDiasGozoOri.
    if (avosFerias && avosFerias->getQuantidadePeriodos() > 0 && !fPeriodoDiferente && indexPeriodoDigitado >= 0 &&
        indexPeriodoDigitado < avosFerias->getQuantidadePeriodos())
    {
        const TPeriodoAquisitivo p = avosFerias->getPeriodoAquisitivo(indexPeriodoDigitado);
        campo("datainiciogozoOri").setAsDateTime(DateOf(p.dataInicio));
        campo("numDiasGozoOri").setAsFloat(diasDevidos(p.faltas));
        campo("numFaltasOri").setAsInteger(p.faltas);
    }
    campo("status").setAsString(fStatus);
}

// Counts the days of the leave that fall after the deadline for granting it and are paid in
// double. The deadline is the end of the period that follows the one being enjoyed, moved when the
// contract was suspended; 0 means nothing in double.
int TPlanFeriasCadastro::calcularFeriasDobro()
{
    if (!avosFerias)
        return 0;
    const int n = avosFerias->getQuantidadePeriodos();
    // Index i is the period after the one being enjoyed. Periods with more than 32 absences give
    // no vacation and are passed over: if period 0 has 40 absences and period 1 has none, i ends
    // at 2.
    int i = 1;
    while (i < n && avosFerias->getPeriodoAquisitivo(i - 1).faltas > 32)
        ++i;
    // No later period means the deadline cannot be told from the calculation, and nothing counts
    // as double.
    if (i >= n)
        return 0;
    const TPeriodoAquisitivo p = avosFerias->getPeriodoAquisitivo(i);
    const int dias = GetDiasGozo();
    // The start is itself a day of leave: 01/07 with 20 days ends on 20/07.
    const TDateTime ultimoDia = IncDay(GetDataInicioGozo(), dias - 1);
    // Goes on when the leave ends after the following period and that period has its full twelve
    // twelfths.
    if (!(ultimoDia > DateOf(p.dataFim) && p.avos >= 12))
        return 0;
    TDateTime limite = DateOf(p.dataFim);
    // Days of tolerance after a suspension, from the general parameters; a missing row or a null
    // counts as 0.
    int suspensao = 0;
    {
        TQueryBuilder b("fp_parametros_gerais", "g");
        b.setFields("g.feriasDobroContratoSuspenso");
        b.setLimit(1);
        auto q = b.CreateQuery(true);
        suspensao = q->IsEmpty() || q->Fields(0).IsNull() ? 0 : static_cast<int>(q->Fields(0).AsInteger());
    }
    // Declared before movimentos, which holds a pointer to the connection, so that it is destroyed
    // after it.
    TConexaoLease conexao = wPoolConexao().obter(false);
    TCompetenciaFolha* competencia = getCompetenciaFolha();
    TMovimentacaoPerdeFerias movimentos(
        conexao.get(), fIDPessoa, p.dataInicio, avosFerias->getPeriodoAquisitivo(n - 1).dataFim,
        competencia && competencia->isDefined() ? competencia->getDataFinal() : TDateTime());
    // The end of the process has to be set before processar runs.
    movimentos.setDataFimProcesso(GetDataInicioGozo());
    movimentos.processar();
    // A suspension moves the deadline to count from the end of the movement. With the end on 10/05
    // and 30 days of tolerance, a leave ending before 09/06 costs nothing; one ending on 09/06 has
    // limit 08/06 and gives 1 day.
    if (movimentos.GetCaracterizaSuspensao())
    {
        const TDateTime fimMov = movimentos.GetDataFinalMovimentacao();
        if (!(fimMov.value() > 0 && ultimoDia >= IncDay(DateOf(fimMov), suspensao)))
            return 0;
        limite = IncDay(DateOf(fimMov), suspensao - 1);
    }
    else if (p.diasSuspenso > 0)
    {
        // The same count from the end of the period, for suspended days known to the calculation
        // when the movements show no suspension.
        if (ultimoDia < IncDay(DateOf(p.dataFim), suspensao))
            return 0;
        limite = IncDay(DateOf(p.dataFim), suspensao - 1);
    }
    // The days after the limit are paid in double.
    return static_cast<int>(std::min<int64_t>(dias, static_cast<int64_t>(ultimoDia - limite)));
}

// Runs its checks one after another without stopping at the first failure, so the user sees the
// problems together. Entries in erros make it return false; those in avisos do not.
bool TPlanFeriasCadastro::ValidarInformacoes()
{
    ValidarComum();
    const auto erro = [&](const std::string& m) { erros.push_back(m); };
    const auto aviso = [&](const std::string& m) { avisos.push_back(m); };
    std::string fracionadas;
    {
        TQueryBuilder b("fp_parametros_gerais", "g");
        b.setFields("g.feriasFracionadas");
        b.setLimit(1);
        auto q = b.CreateQuery(true);
        fracionadas = q->IsEmpty() ? "" : Trim(q->Fields(0).AsString());
    }
    const bool abono = !vazio("abonoPecuniario") && Trim(campo("abonoPecuniario").AsString()) == "1";
    const double diasAbono = vazio("diasAbonoPecuniario") ? 0 : campo("diasAbonoPecuniario").AsFloat();
    const double diasOri = vazio("numDiasGozoOri") ? 0 : campo("numDiasGozoOri").AsFloat();
    const double dias = vazio("numDiasGozo") ? 0 : campo("numDiasGozo").AsFloat();
    if (avosFerias)
    {
        // As in saldoPeriodo, a zero balance falls back to the days due, here by the absences in
        // the field.
        const double saldo = avosFerias->getSaldo(GetDataInicioAquisicao()).toDouble();
        const double diasFerias = saldo != 0 ? saldo : diasDevidos(GetFaltas());
        // Without a bonus a fractional balance is rounded up in the employee's favour, so 12.5
        // allows 13 days. The small subtraction keeps 20.000001 from becoming 21. With a bonus the
        // exact balance applies.
        double saldoDevido = std::ceil(diasFerias - 0.00001);
        if (abono)
        {
            if (diasAbono <= 0)
                erro("O número de dias de abono pecuniário não informado ou inválido");
            else if (diasAbono > std::trunc(diasOri / 3))
                erro("O número de dias de abono pecuniário não pode ser superior a 1/3 dos dias de férias aos quais o "
                     "colaborador tem direito");
            saldoDevido = diasFerias;
        }
        // The leave expected from the original entitlement: 30, or 20 when a third is sold. Taking
        // less is a warning unless split vacations are enabled; otherwise leave plus sold days
        // must fit in the balance.
        double aGozar = diasOri;
        if (abono && aGozar > 0)
            aGozar -= std::trunc(diasOri / 3);
        if (aGozar > dias && fracionadas != "1")
            aviso((abono ? "Informado abono pecuniário e menos de " : "Informado menos de ") + numeroTexto(aGozar) +
                  " dias de férias, e o parâmetro de férias fracionadas está desmarcado");
        else if (saldoDevido < diasAbono + dias)
            erro(std::string("O número de dias de gozo informado") +
                 (diasAbono > 0 ? " acrescido dos dias abonados," : "") +
                 " é superior aos dias aos quais o colaborador tem direito (" + numeroTexto(saldoDevido) + " dias)");
        // Whether double pay is a warning or an error depends on the portal setting: "1" warns, a
        // missing row or another value blocks.
        if (const int dobro = calcularFeriasDobro(); dobro > 0)
        {
            TQueryBuilder b("portal_configuracao", "pc");
            b.setFields("pc.planFerPosPerConcessivo");
            b.setLimit(1);
            auto q = b.CreateQuery(true);
            const std::string texto = "A data de início de gozo informada acarretará no pagamento de " +
                                      std::to_string(dobro) + " dias de férias em dobro.";
            if (!q->IsEmpty() && Trim(q->Fields(0).AsString()) == "1")
                aviso(texto);
            else
                erro(texto);
        }
    }
    // Under five days is accepted when it equals the suggested remainder: 4 days pass if 4 are
    // what the period has left. A suggestion of 0 switches the check off.
    if (dias < 5 && fDiasDireitoSugerido > 0 && std::abs(dias - fDiasDireitoSugerido) > 0.00001)
        erro("De acordo com a reforma trabalhista  Lei Nº (13.429/17), as férias não podem ter um gozo menor que 5 "
             "dias");
    else if (dias >= 5 && dias <= 13)
        aviso("De acordo com a reforma trabalhista  Lei Nº (13.429/17), as férias precisam possuir pelo menos um dos "
              "perídos de gozo maior ou igual a 14 dias.");
    const TDateTime inicio = GetDataInicioGozo(), recibo = getDataRecibo(), avisoData = GetDataAviso();
    const int sindicato = infoColaborador.idSindicato > 0 ? infoColaborador.idSindicato : -1;
    if (recibo.value() <= 0)
        erro("Data do recibo não informada");
    else if (inicio.value() > 0 && isEmPeriodoCalamidade(inicio))
    {
        const TDateTime primeiroDia = IncMonth(StartOfTheMonth(inicio), 1);
        if (recibo > ProximoNDiaUtilNaoFeriado(5, primeiroDia, primeiroDia, infoColaborador.uf,
                                               infoColaborador.codmunicipio, sindicato))
            erro("A data do pagamento poderá ser no máximo até o quinto dia útil subsequente ao início do gozo das "
                 "férias");
    }
    else if (inicio.value() > 0 && !(avisoData <= recibo && recibo < inicio))
        erro("Data do pagamento deve ser inferior ao início do gozo e maior ou igual a data do aviso");

    const int mes = vazio("mes") ? 0 : static_cast<int>(campo("mes").AsInteger());
    const int ano = vazio("ano") ? 0 : static_cast<int>(campo("ano").AsInteger());
    // A new plan uses 0, so "id <> 0" leaves out no stored plan.
    const int64_t id = vazio("id") ? 0 : campo("id").AsInteger();
    // A cancelled plan uses no days, so it skips the sum.
    if (fIDPessoa > 0 && fStatus != "C" && GetDataInicioAquisicao().value() > 0 && GetDataFimAquisicao().value() > 0)
    {
        // Every other active plan of an overlapping acquisition period counts.
        TQueryBuilder b("ferias_planejamento", "p");
        b.setFields("p.numDiasGozo + case when p.abonoPecuniario = '1' then coalesce(f.diasAbonoPecuniario, "
                    "f.numDiasGozo / 2, p.numDiasGozoOri / 3) else 0 end as numDiasGozo");
        b.addLeftJoin("ferias", "f",
                      "p.idPessoa = f.idPessoa and p.dataInicioAquisicao = f.dataInicioAquisicao and p.dataInicioGozo "
                      "= f.dataInicioGozo");
        // Two periods overlap when each starts no later than the other ends. A null status counts
        // as active, and plans of the same month are left to the next check.
        b.addWhere("p.idPessoa = :P0 and p.id <> :P1 and p.dataInicioAquisicao <= :P2 and p.dataFimAquisicao >= :P3 "
                   "and (p.status is null or p.status = 'A') and (p.mes <> :P4 or p.ano <> :P5)");
        b.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
        b.setParameter(1, Variant(id), TFieldType::ftInteger);
        b.setParameter(2, Variant(GetDataFimAquisicao()), TFieldType::ftDate);
        b.setParameter(3, Variant(GetDataInicioAquisicao()), TFieldType::ftDate);
        b.setParameter(4, Variant(int64_t{mes}), TFieldType::ftInteger);
        b.setParameter(5, Variant(int64_t{ano}), TFieldType::ftInteger);
        auto q = b.CreateQuery(true);
        double outros = 0;
        for (q->First(); !q->Eof(); q->Next())
            outros += q->Fields(0).AsFloat();
        // The limit is a fixed 30 whatever the absences: 20 elsewhere plus 10 here pass, plus 11
        // fail. Fractions are cut first, so 30.5 passes.
        if (!q->IsEmpty() && std::trunc(outros + dias) > 30)
            erro("Já existe um planejamento de férias para o período aquisitivo informado, cuja soma dos dias de gozo "
                 "supera o número de dias aos quais o colaborador tem direito.");
    }
    // Checked for a new plan or one moved to another month, so saving an unchanged month is not
    // refused. The query does not look at the status: a cancelled plan also occupies its month.
    if (fIDPessoa > 0 && mes > 0 && ano > 0 && (IsInserindo() || mes != fMesGravado || ano != fAnoGravado))
    {
        TQueryBuilder b("ferias_planejamento", "p");
        b.setFields("p.id");
        b.addWhere("p.idPessoa = :P0 and p.id <> :P1 and p.mes = :P2 and p.ano = :P3");
        b.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
        b.setParameter(1, Variant(id), TFieldType::ftInteger);
        b.setParameter(2, Variant(int64_t{mes}), TFieldType::ftInteger);
        b.setParameter(3, Variant(int64_t{ano}), TFieldType::ftInteger);
        b.setLimit(1);
        if (!b.CreateQuery(true)->IsEmpty())
            erro("Já existe férias programadas no período especificado para esta matrícula");
    }
    if (inicio.value() > 0)
    {
        const TDateTime fim = IncDay(inicio, static_cast<int>(dias));
        TQueryBuilder b("pessoas_movimentacoes", "m");
        b.setFields("t.permiteColisao");
        b.addLeftJoin("tabela_movimentacoes", "t", "t.codigo = m.codMovimentacao");
        // Three ways to collide: the start falls inside the movement, the end falls inside it, or
        // the leave encloses it. In the first two a null end means the movement is still open.
        b.addWhere("m.idPessoa = :P0 and ((:P1 >= m.dataInicial and (:P2 <= m.dataFinal or m.dataFinal is null)) or "
                   "(:P3 >= m.dataInicial and (:P4 <= m.dataFinal or m.dataFinal is null)) or (:P5 <= m.dataInicial "
                   "and :P6 >= m.dataFinal))");
        b.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
        // The dates must keep this order, since they fill P1 to P6 by position.
        for (int i = 1; const TDateTime d : {inicio, inicio, fim, fim, inicio, fim})
            b.setParameter(i++, Variant(d), TFieldType::ftDate);
        auto q = b.CreateQuery(true);
        bool bloqueia = false, colide = false;
        for (q->First(); !q->Eof(); q->Next())
        {
            colide = true;
            // One movement marked "0" is enough to block; other values, null included, give a
            // warning.
            bloqueia = bloqueia || Trim(q->Fields(0).AsString()) == "0";
        }
        if (bloqueia)
            erro("Período de gozo em colisão com outra movimentação");
        else if (colide)
            aviso("Período de gozo em colisão com outra movimentação");
    }
    {
        // The state and town for the holidays come from the department, and from the hierarchy
        // where the department has none.
        TQueryBuilder b("pessoas", "p");
        b.setFields("p.idSindicato, p.codCategoriaeSocial, coalesce(d.end_uf, h.end_uf) as end_uf, "
                    "coalesce(d.codMunicipio, h.codMunicipio) as codMunicipio");
        b.addLeftJoin("departamentos", "d", "d.codigo = p.codDepartamento");
        b.addLeftJoin("hierarquias", "h", "h.codigo = p.codHierarquia");
        b.addWhere("p.id = :P0");
        b.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
        auto q = b.CreateQuery(true);
        if (q->IsEmpty() || Trim(q->FieldByName("codCategoriaeSocial").AsString()).empty())
            erro("Categoria eSocial não informada no cadastro do colaborador");
        if (!q->IsEmpty() && inicio.value() > 0)
        {
            const std::string uf = q->FieldByName("end_uf").AsString(),
                              municipio = q->FieldByName("codMunicipio").AsString();
            const int sind = q->FieldByName("idSindicato").IsNull() || q->FieldByName("idSindicato").AsInteger() <= 0
                                 ? -1
                                 : static_cast<int>(q->FieldByName("idSindicato").AsInteger());
            // Covers exactly the three days tested below: the start and the two days after it.
            TFeriadosPeriodo feriados(inicio, IncDay(inicio, 2));
            const auto descanso = [&](TDateTime d) {
                return !SabadoDomingo(d).empty() || feriados.isFeriado(d, uf, municipio, sind);
            };
            // A start on Thursday warns because the second day after it is a Saturday; a start on
            // Wednesday passes unless a holiday follows.
            if (descanso(IncDay(inicio, 1)) || descanso(IncDay(inicio, 2)))
                aviso("Início do gozo deve ser anterior a pelo menos dois dias de um feriado/fim de semana");
            if (descanso(inicio))
                aviso("Início do gozo deve ser diferente de um feriado/fim de semana");
        }
    }
    const bool ok = erros.empty();
    // Set for a plan without errors whose period was not found among the calculated ones;
    // ProcessarInformacoes then leaves the original figures alone.
    fPeriodoDiferente = ok && !encontrouPeriodo;
    return ok;
}
