/*
 * Keeps the recess plan of a trainee: it loads the recesses taken and planned, computes the
 * entitlement periods and picks one for a new row. From the start date and days it derives the
 * return and notice dates, and it refuses plans that overlap or exceed 30 days. Loading feeds the
 * entitlement, which period selection reads; the selected index is then shared by the date setup
 * and the step before posting. Validation has to run before that step, because it sets the flag
 * that decides whether the original values are written.
 */
#include "uPlanejamentoRecessoCadastro.h"

#include "CalculoAvosRecesso.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "FuncoesFolha.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uCompetenciaFolha.h"
#include "uPoolConexao.h"

#include <algorithm>
#include <cmath>

// The key holds the person, year and month the entry was opened with, for example "12;2024;5".
// ValidarInformacoes compares it with the same concatenation in SQL, so order, separators and the
// lack of zero padding must match there.
TPlanejamentoRecessoCadastro::TPlanejamentoRecessoCadastro(IFormPlanejamento& form, int idPessoa, int nMes, int nAno,
                                                           int idGestor, bool periodoBloqueado, bool habilitarMensagens)
    : TPlanejamentoFeriasRecessoCadastro(form, idPessoa, nMes, nAno, idGestor, periodoBloqueado, habilitarMensagens),
      chavePrimaria(std::to_string(idPessoa) + ";" + std::to_string(nAno) + ";" + std::to_string(nMes))
{
    // Opened in this constructor's body because virtual calls made from the base constructor would
    // not reach this class's overrides.
    AbrirPlanejamento("recessos_planejamento", "recessos", "dataAvisoRecesso");
}

TPlanejamentoRecessoCadastro::~TPlanejamentoRecessoCadastro() = default;

void TPlanejamentoRecessoCadastro::LimparCampos()
{
    // Only a new row is reset; an existing one keeps its stored values.
    if (!IsInserindo())
        return;
    for (const char* c : {"dataAvisoRecesso", "dataRetorno"})
        campo(c).Clear();
    campo("numDiasGozo").setAsCurrency(Currency(30));
    InicioNoPrimeiroDia();
    infoPeriodoAnt = {};
    form.AjustarInfoForms();
}

void TPlanejamentoRecessoCadastro::FeedPlanejamento(int idPessoa)
{
    TPlanejamentoFeriasRecessoCadastro::FeedPlanejamento(idPessoa);
    // Without a person there is nothing to query, so a new row just returns to its defaults.
    if (idPessoa < 1)
    {
        LimparCampos();
        return;
    }
    PerguntarMovimentacoes("O estagiário");
    TQueryBuilder gozo("recessos");
    // Days taken are totalled per acquisition start, so a recess split into several parts counts
    // as one sum.
    gozo.setFields("sum(numDiasGozo) as numDiasGozados, dataInicioAquisicao");
    gozo.addWhere("idPessoa = :P0");
    gozo.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
    gozo.setGroupBy("dataInicioAquisicao");
    qrDiasGozo = gozo.CreateQuery(true);
    CarregarPessoa("recessos");
    TQueryBuilder planos("recessos_planejamento");
    // Plans with no original number of days fall back to the planned days. The newest payroll
    // month comes first.
    planos.setFields("dataInicioAquisicao, dataFimAquisicao, mes, ano, numDiasGozo, coalesce(numDiasGozoOri, "
                     "numDiasGozo) as numDiasGozoOri");
    planos.addWhere("idPessoa = :P0");
    planos.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
    planos.setOrderBy("ano desc, mes desc");
    qrPlanejamentos = planos.CreateQuery(true);
    LimiteAvos();
    // ProcessarAvos may return without computing anything; the reset keeps a previously loaded
    // entitlement from being used in that case.
    avosRecesso.reset();
    ProcessarAvos();
    if (IsInserindo())
    {
        // With -1 ConfigurarPeriodos searches for a period itself instead of reusing an earlier
        // choice. The index stays -1 when no period qualifies, hence the range check below.
        indexPeriodoDigitado = -1;
        ConfigurarPeriodos(true);
        if (avosRecesso && indexPeriodoDigitado >= 0 && indexPeriodoDigitado < avosRecesso->getQuantidadePeriodos())
        {
            const TPeriodoAquisitivo p = avosRecesso->getPeriodoAquisitivo(indexPeriodoDigitado);
            dadosOriginais.dataInicioAquisicao = p.dataInicio;
            dadosOriginais.faltas = p.faltas;
            dadosOriginais.alteradoFaltas = false;
            if (avosRecesso->getDiasContratoTempoParcial() == 0 && !dadosOriginais.alteradoDiasGozo)
                campo("numDiasGozo").setAsInteger(TAvosRecesso::GetDias(0));
            dadosOriginais.diasGozo = TAvosRecesso::GetDias(p.faltas);
        }
    }
    form.AjustarInfoForms();
}

// Computes the entitlement up to the first day of the limit month one year on: month 5 and year
// 2023 give 1 May 2024. An unset limit or person leaves avosRecesso as it was.
void TPlanejamentoRecessoCadastro::ProcessarAvos()
{
    if (mesAvos <= 0 || anoAvos <= 0 || fIDPessoa <= 0)
        return;
    TConexaoLease conexao = wPoolConexao().obter(false);
    avosRecesso = std::make_unique<TAvosRecesso>(*conexao, false, mesAvos, anoAvos + 1);
    avosRecesso->processar(fIDPessoa, EncodeDate(anoAvos + 1, mesAvos, 1), false, false);
}

// Gives the position of the period starting on that day, or -1 when none does or no entitlement
// was computed.
int TPlanejamentoRecessoCadastro::GetIndexPeriodoAquisitivo(TDateTime inicioAquisicao) const
{
    return indicePeriodo(avosRecesso.get(), inicioAquisicao);
}

// For a new row, and only when asked, suggests the days and the acquisition period; the dates that
// depend on the start are recomputed for every open row.
void TPlanejamentoRecessoCadastro::ConfigurarPeriodos(bool configurarDiasGozo)
{
    if (!avosRecesso || !IsPlanejamentoAberto())
        return;
    const int n = avosRecesso->getQuantidadePeriodos();
    if (IsInserindo() && configurarDiasGozo)
    {
        // A part-time contract's own number of days takes precedence over the days reduced by
        // absences.
        if (avosRecesso->getDiasContratoTempoParcial() > 0)
            campo("numDiasGozo").setAsInteger(avosRecesso->getDiasContratoTempoParcial());
        else if (n > 0 && indexPeriodoDigitado >= 0)
            campo("numDiasGozo")
                .setAsInteger(TAvosRecesso::GetDias(avosRecesso->getPeriodoAquisitivo(indexPeriodoDigitado).faltas));
        if (n > 0 && indexPeriodoDigitado >= 0)
            setDataCampo("dataInicioAquisicao", avosRecesso->getPeriodoAquisitivo(indexPeriodoDigitado).dataInicio);
        else if (n > 0)
        {
            const TDateTime limiar = LimiarPeriodos();
            // Takes the first period that passes ChecarPeriodo and starts on or after the
            // threshold. If none does, the acquisition start already in the row stays.
            for (int i = 0; i < n; ++i)
            {
                const TPeriodoAquisitivo p = avosRecesso->getPeriodoAquisitivo(i);
                if (!ChecarPeriodo(TAvosRecesso::GetDias(p.faltas), p.dataInicio))
                    continue;
                if (DateOf(p.dataInicio) >= limiar)
                {
                    setDataCampo("dataInicioAquisicao", p.dataInicio);
                    indexPeriodoDigitado = i;
                    break;
                }
            }
        }
        const TDateTime inicioAq = GetDataInicioAquisicao();
        // The period ends the day before its anniversary: a start on 10/03/2023 ends on
        // 09/03/2024.
        setDataCampo("dataFimAquisicao", inicioAq.value() > 0 ? IncDay(IncMonth(inicioAq, 12), -1) : TDateTime());
        if (inicioAq.value() <= 0 && fHabilitarMensagens)
            form.Alerta("Estagiário sem o período aquisitivo de recesso.", "Erro");
    }
    const TDateTime inicio = GetDataInicioGozo();
    if (inicio.value() > 0)
    {
        // The return is the first day after the recess: 30 days from 1 July give 31 July, with
        // notice on 1 June. The return is written first and then read back to be adjusted by the
        // working-day calendar.
        setDataCampo("dataRetorno", IncDay(inicio, GetDiasGozo()));
        setDataCampo("dataAvisoRecesso", IncDay(inicio, -30));
        setDataCampo("dataRetorno", GetProxDataUtil(GetDataRetorno(), true));
    }
    dtInicioGozo_atual = inicio;
    diasGozo_atual = GetDiasGozo();
    form.AjustarInfoForms();
}

void TPlanejamentoRecessoCadastro::SetDataInicioGozo(TDateTime data)
{
    // The base takes the new start first, so the recalculation works from it.
    TPlanejamentoFeriasRecessoCadastro::SetDataInicioGozo(data);
    RecalcularPeriodos();
}

void TPlanejamentoRecessoCadastro::ProcessarInformacoes()
{
    TPlanejamentoFeriasRecessoCadastro::ProcessarInformacoes();
    // The original values are written only for a period found in the entitlement; the index check
    // also protects the lookup below.
    if (!IsPlanejamentoAberto() || !avosRecesso || fPeriodoDiferente || indexPeriodoDigitado < 0 ||
        indexPeriodoDigitado >= avosRecesso->getQuantidadePeriodos())
        return;
    const TPeriodoAquisitivo p = avosRecesso->getPeriodoAquisitivo(indexPeriodoDigitado);
    campo("dataInicioGozoOri").setAsDateTime(DateOf(p.dataInicio));
    campo("numDiasGozoOri").setAsInteger(TAvosRecesso::GetDias(p.faltas));
}

bool TPlanejamentoRecessoCadastro::ValidarInformacoes()
{
    ValidarComum();
    const int mes = vazio("mes") ? 0 : static_cast<int>(campo("mes").AsInteger());
    const int ano = vazio("ano") ? 0 : static_cast<int>(campo("ano").AsInteger());
    if (fIDPessoa > 0 && GetDataInicioAquisicao().value() > 0 && GetDataFimAquisicao().value() > 0)
    {
        TQueryBuilder b("recessos_planejamento");
        b.setFields("idPessoa, mes, ano, numDiasGozo");
        // Two periods overlap when each starts no later than the other ends. The key leaves out
        // the row being edited, which would otherwise count against itself once its month is
        // changed.
        b.addWhere("idPessoa = :P0 and (dataInicioAquisicao <= :P1 and dataFimAquisicao >= :P2) and (mes <> :P3 or "
                   "ano <> :P4) and (idPessoa::text || ';' || ano::text || ';' || mes::text) <> :P5");
        b.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
        b.setParameter(1, Variant(GetDataFimAquisicao()), TFieldType::ftDate);
        b.setParameter(2, Variant(GetDataInicioAquisicao()), TFieldType::ftDate);
        b.setParameter(3, Variant(int64_t{mes}), TFieldType::ftInteger);
        b.setParameter(4, Variant(int64_t{ano}), TFieldType::ftInteger);
        b.setParameter(5, Variant(chavePrimaria), TFieldType::ftString);
        auto q = b.CreateQuery(true);
        int outros = 0;
        for (q->First(); !q->Eof(); q->Next())
            outros += static_cast<int>(q->FieldByName("numDiasGozo").AsFloat());
        // The limit covers this plan plus the overlapping ones: 15 + 15 passes, 20 + 15 is
        // refused. With no other plan this check adds no error.
        if (!q->IsEmpty() && GetDiasGozo() + outros > 30)
            erros.emplace_back("Já existe planejamento de recesso ativo no período aquisitivo informado. A soma dos "
                               "dias de gozo de todos os recessos planejados, para o mesmo, não pode ultrapassar 30 "
                               "dias.");
    }
    // An edited row that keeps its month is not checked, since the query would find the row
    // itself.
    if (fIDPessoa > 0 && mes > 0 && ano > 0 && (IsInserindo() || mes != fMesGravado || ano != fAnoGravado))
    {
        TQueryBuilder b("recessos_planejamento");
        b.setFields("id");
        b.addWhere("idPessoa = :P0 and mes = :P1 and ano = :P2");
        b.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
        b.setParameter(1, Variant(int64_t{mes}), TFieldType::ftInteger);
        b.setParameter(2, Variant(int64_t{ano}), TFieldType::ftInteger);
        b.setLimit(1);
        if (!b.CreateQuery(true)->IsEmpty())
            erros.emplace_back("Já existe recesso programado para esta matrícula no período selecionado");
    }
    const bool ok = erros.empty();
    // Warnings do not affect the result. A refused row leaves the flag false, even if its period
    // was not found.
    fPeriodoDiferente = ok && !encontrouPeriodo;
    return ok;
}
