/*
 * Works out an intern's recess: where the current acquisition period begins and how many twelfths
 * each period earns up to an end date. The start comes from the latest recess taken, or from the
 * admission date, and is then run through a search for lost periods. Every processar overload ends
 * in calcular, which walks the window month by month and rebuilds fPeriodosAquisitivos, so getAvos
 * has to be called after one of them. The competence settled in the constructor limits which
 * recesses and movements are considered.
 */
#include "CalculoAvosRecesso.h"

#include "ADOQuery.h"

#include <algorithm>

namespace
{
// Last day of the twelve months that start at `inicio`: 10 Jan 2023 gives 9 Jan 2024.
TDateTime fimDoPeriodo(TDateTime inicio)
{
    return IncMonth(inicio, 12) - 1;
}
} // namespace

// Restores the day lost when IncMonth passes through a short month. With reference 31 Jan, the
// step after 28 Feb arrives as 28 Mar and becomes 31 Mar; in April it stays at 30.
TDateTime CorrigeDataAquisicaoRecesso(TDateTime dataPasso, TDateTime referencia)
{
    if (DayOf(dataPasso) >= DayOf(referencia))
        return dataPasso;
    const int ano = YearOf(dataPasso), mes = MonthOf(dataPasso);
    return EncodeDate(ano, mes, std::min(DayOf(referencia), DaysInAMonth(ano, mes)));
}

TAvosRecesso::TAvosRecesso(TADOConnection& conexao, bool ignoreCompetenciaAtual, int mes, int ano)
    : fConexao(conexao), fIgnoreCompetenciaAtual(ignoreCompetenciaAtual), fMes(mes), fAno(ano)
{
    const TCompetenciaCalculo competencia = competenciaCalculo(fMes, fAno);
    fMes = competencia.mes;
    fAno = competencia.ano;
    fFimCompetenciaFolha = competencia.fimFolha;
}

TAvosRecesso::~TAvosRecesso() = default;

// Builds a new, already processed object that the caller owns. The process end date has to be set
// before processar runs, and is set only when a competence exists.
std::unique_ptr<TMovimentacaoPerdeFerias> TAvosRecesso::movimentacoes(int idPessoa, TDateTime de, TDateTime ate) const
{
    auto m = std::make_unique<TMovimentacaoPerdeFerias>(&fConexao, idPessoa, de, ate, fFimCompetenciaFolha);
    if (fMes > 0 && fAno > 0)
        m->setDataFimProcesso(EncodeDate(fAno, fMes, DaysInAMonth(fAno, fMes)));
    m->processar();
    return m;
}

TDateTime TAvosRecesso::getInicioAquisicao(int idPessoa, bool, TDateTime dataLimite)
{
    // Only the recesses begun before the competence (up to it, unless it is to be ignored) count.
    const bool comCorte = fMes > 0 && fAno > 0;
    // The left join keeps a row for a person without recesses, whose null dataFimAquisicao then
    // selects the admission date. For competence May 2024 the cut is before 1 May when that month
    // is ignored, otherwise up to 31 May.
    TADOQuery q(&fConexao);
    q.setSQL("select g.dataInicioAquisicao, g.dataFimAquisicao, g.dataInicioGozo, g.diasPeriodo, f.dataAdmissao"
             " from pessoas f left join (select idPessoa, dataInicioAquisicao, dataFimAquisicao, dataInicioGozo,"
             " sum(numDiasGozo) over (partition by dataInicioAquisicao) as diasPeriodo from recessos" +
             std::string(comCorte ? fIgnoreCompetenciaAtual ? " where dataInicioGozo < :corte"
                                                            : " where dataInicioGozo <= :corte"
                                  : "") +
             ") g on g.idPessoa = f.id where f.id = :P0 order by g.dataInicioGozo desc");
    if (comCorte)
        q.ParamByName("corte").setValue(Variant(
            fIgnoreCompetenciaAtual ? EncodeDate(fAno, fMes, 1) : EncodeDate(fAno, fMes, DaysInAMonth(fAno, fMes))));
    q.ParamByName("P0").setValue(Variant(int64_t{idPessoa}));
    q.Open();
    TDateTime candidato;
    dataAdmissao = TDateTime();
    if (!q.IsEmpty())
    {
        dataAdmissao = DateOf(q.FieldByName("dataAdmissao").AsDateTime());
        // The latest recess's period is over only once its days are all taken: after a shorter recess the intern is
        // still owed the rest of that period, which stays the current one.
        calculaDiasGozoTempoParcial(idPessoa);
        // Without part-time days the full entitlement for zero absences applies.
        const int devidos = diasGozoTempoParcial > 0 ? diasGozoTempoParcial : GetDias(0);
        if (q.FieldByName("dataFimAquisicao").IsNull())
            candidato = dataAdmissao;
        else if (q.FieldByName("diasPeriodo").AsFloat() < devidos)
            candidato = DateOf(q.FieldByName("dataInicioAquisicao").AsDateTime());
        else
            candidato = DateOf(q.FieldByName("dataFimAquisicao").AsDateTime()) + 1;
    }
    // The cache is keyed on the candidate, not on the start found, so a newly recorded recess that
    // changes the candidate forces a new search.
    if (fPrimeiroPeriodoAquisitivo.idPessoa == idPessoa &&
        fPrimeiroPeriodoAquisitivo.periodoAquisitivoAnterior == candidato)
        return fPrimeiroPeriodoAquisitivo.periodoAquisitivoAtual;
    TBuscaPerdas busca;
    busca.movimentos = [&](TDateTime de, TDateTime ate) { return movimentacoes(idPessoa, de, ate); };
    busca.passo = [](TDateTime n, int x) { return CorrigeDataAquisicaoRecesso(IncMonth(n, x), n); };
    const TDateTime n = buscarInicioSemPerda(candidato, dataLimite, TDateTime(), busca);
    fPrimeiroPeriodoAquisitivo = {idPessoa, n, candidato};
    return n;
}

void TAvosRecesso::calcular(int idPessoa)
{
    TDateTime a = inicio, b = inicio;
    // Loaded once for the whole window; each monthly step below consults the same object.
    movimentacaoPerdeRecesso = movimentacoes(idPessoa, inicio, fim);
    fPeriodosAquisitivos.clear();
    TPeriodoAquisitivo primeiro;
    primeiro.dataInicio = a;
    primeiro.dataFim = fimDoPeriodo(a);
    fPeriodosAquisitivos.push_back(primeiro);
    while (a < fim && a.value() > 0)
    {
        // Correcting against `inicio`, not the previous step, keeps the original day through short
        // months. The cap at `fim` makes the last step a fraction.
        a = std::min(CorrigeDataAquisicaoRecesso(IncMonth(a, 1), inicio), fim);
        int m = 0;
        // A final fraction under 15 days earns nothing.
        if (a - b + 1 >= 15)
        {
            TPeriodoAquisitivo& periodo = fPeriodosAquisitivos.back();
            const TDateTime passo = a;
            // analise may move `a`, which is why the step date is saved first. A moved date
            // restarts the current period there and drops up to twelve twelfths, so 7 become 0.
            movimentacaoPerdeRecesso->analise(a, b, m, periodo.dataInicio, periodo.dataFim);
            if (a != passo)
            {
                periodo.dataInicio = a;
                periodo.dataFim = fimDoPeriodo(a);
                periodo.avos = std::max(0, periodo.avos - 12);
            }
            else if (a > periodo.dataFim)
            {
                // The step that passes dataFim still belongs to the closing period: from 10 Jan
                // 2023, the twelfth step lands on 10 Jan 2024, adds its twelfths to the old period
                // and opens the next.
                if (m > 0)
                    periodo.avos += m;
                TPeriodoAquisitivo novo;
                novo.dataInicio = a;
                novo.dataFim = fimDoPeriodo(a);
                fPeriodosAquisitivos.push_back(novo);
            }
            else
                periodo.avos += m;
        }
        b = a;
    }
    // A last period that earned nothing is dropped, so the list can end up empty, as with a zero
    // start or end date.
    if (fPeriodosAquisitivos.back().avos < 1)
        fPeriodosAquisitivos.pop_back();
    else
        fPeriodosAquisitivos.back().dataFim = fim;
    calculaDiasGozoTempoParcial(idPessoa);
}

void TAvosRecesso::processar(int idPessoa)
{
    const TDateTime s = getInicioAquisicao(idPessoa, false, TDateTime());
    TADOQuery q(&fConexao);
    q.setSQL("select pc.dataFinal, pc.dataFinalProrrogacao from pessoas_contratos_trabalho pc"
             " left join pessoas p on p.id = pc.idPessoa"
             " where pc.idPessoa = :P0 and pc.tipo in ('P','G') and pc.dataInicial <= :P1"
             " and ( pc.dataFinal is Null or pc.dataFinal >= :P2 ) and p.tipoPessoa = 'E'");
    q.ParamByName("P0").setValue(Variant(int64_t{idPessoa}));
    q.ParamByName("P1").setValue(Variant(s));
    q.ParamByName("P2").setValue(Variant(s));
    q.Open();
    // Used when no contract matches: the window is then one full period.
    TDateTime fimContrato = fimDoPeriodo(s);
    if (!q.IsEmpty())
    {
        TField& prorrogacao = q.FieldByName("dataFinalProrrogacao");
        // A contract without an end gives no period.
        fimContrato = !prorrogacao.IsNull()                 ? DateOf(prorrogacao.AsDateTime())
                      : q.FieldByName("dataFinal").IsNull() ? TDateTime()
                                                            : DateOf(q.FieldByName("dataFinal").AsDateTime());
    }
    processar(idPessoa, s, fimContrato);
}

void TAvosRecesso::processar(int idPessoa, TDateTime inicioJanela, TDateTime fimJanela)
{
    inicio = inicioJanela;
    fim = fimJanela;
    calcular(idPessoa);
}

void TAvosRecesso::processar(int idPessoa, TDateTime afastamento, bool lRecessoColetivas, bool lRescisao)
{
    const TDateTime s = getInicioAquisicao(idPessoa, lRescisao, TDateTime());
    // For a collective recess the leave day itself is excluded: 10 Jul closes the window on 9 Jul.
    processar(idPessoa, s, lRecessoColetivas ? afastamento - 1 : afastamento);
}

// Index 0 means the total; other indexes give a running sum, not one period's value. With 12, 12
// and 5, index 0 gives 29, index 1 gives 24 and index 2 gives 29. An index past the end also gives
// the total.
int TAvosRecesso::getAvos(int index) const
{
    const size_t ate =
        index == 0 ? fPeriodosAquisitivos.size() : std::min(fPeriodosAquisitivos.size(), size_t(index) + 1);
    int avos = 0;
    for (size_t i = 0; i < ate; ++i)
        avos += fPeriodosAquisitivos[i].avos;
    return avos;
}

void TAvosRecesso::calculaDiasGozoTempoParcial(int idPessoa)
{
    // Zero without a competence, which makes getInicioAquisicao fall back to the full entitlement.
    diasGozoTempoParcial =
        fMes > 0 && fAno > 0 ? diasContratoTempoParcial(fConexao, idPessoa, fMes, fAno, "'P','G'", "E") : 0;
}
