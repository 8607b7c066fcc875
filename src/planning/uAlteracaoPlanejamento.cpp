/*
 * Applies a manager's actions to selected roster days through one shared path. Each public action
 * clears the record of the previous one, leases a connection, drops the refused days through
 * motivoRecusa and passes its writes as a lambda to executar. There the locks are taken, the
 * lambda runs in a transaction, the affected periods are recalculated and the locks are released
 * after the commit. Refusals come back as text, while failures inside executar are rethrown after
 * the record is cleared.
 */
#include "uAlteracaoPlanejamento.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "Transacao.h"
#include "funcoesBanco.h"
#include "uCalculoPonto.h"
#include "uDesfazAjustesManuais.h"
#include "uExceptionProcessoPonto.h"
#include "uFuncoesPonto.h"
#include "uPlanejamento.h"
#include "uPoolConexao.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
std::unique_ptr<TExADOQuery> consulta(TADOConnection& conexao, const std::string& sql)
{
    auto q = std::make_unique<TExADOQuery>(&conexao);
    q->setSQL(sql);
    return q;
}

// The lines for the manager's message, one under the other.
std::string linhas(const std::vector<std::string>& mensagens)
{
    std::string texto;
    for (const std::string& m : mensagens)
        texto += (texto.empty() ? "" : "\n") + m;
    return texto;
}

std::string ddmm(TDateTime dia)
{
    return FormatDateTime("dd/mm", dia);
}

// The open clock periods of the person's punch groups that hold the day: (group, period, start, end).
struct TPeriodoAberto
{
    int idGrupo = 0;
    int idPeriodo = 0;
    TDateTime inicio, fim;
};

// A person can be in several punch groups, so one day may give several periods; distinct removes
// the repeats that overlapping memberships would produce. A null fechado counts as open.
std::vector<TPeriodoAberto> periodosAbertos(TADOConnection& conexao, int idPessoa, TDateTime dia)
{
    auto q = consulta(conexao, "select distinct gp.idGrupoBatimento, pr.id, pr.dataInicio, pr.dataFim from "
                               "pt_grupos_batimentos_pessoas gp join pt_periodos pr on pr.idGrupoBatimento = "
                               "gp.idGrupoBatimento where gp.idPessoa = :pessoa and gp.dataInicio <= :dia1 and "
                               "(gp.dataFim is null or gp.dataFim >= :dia2) and pr.dataInicio <= :dia3 and "
                               "pr.dataFim >= :dia4 and coalesce(pr.fechado, '0') = '0' order by pr.id");
    q->ParamByName("pessoa").setValue(Variant(idPessoa));
    for (const char* p : {"dia1", "dia2", "dia3", "dia4"})
        q->ParamByName(p).setValue(Variant(DateOf(dia)));
    q->Open();
    std::vector<TPeriodoAberto> periodos;
    for (q->First(); !q->Eof(); q->Next())
        periodos.push_back({static_cast<int>(q->Fields(0).AsInteger()), static_cast<int>(q->Fields(1).AsInteger()),
                            q->Fields(2).AsDateTime(), q->Fields(3).AsDateTime()});
    return periodos;
}
} // namespace

TAlteracaoPlanejamento::TAlteracaoPlanejamento(TPlanejamento& modelo, int idGestor)
    : fModelo(modelo), fIdGestor(idGestor)
{
}

// Team membership is tested first, then the state of the day. An empty result means that the day
// may be changed; otherwise only the first reason found is given.
std::string TAlteracaoPlanejamento::motivoRecusa(TADOConnection& conexao, int idPessoa, TDateTime data) const
{
    const TDateTime dia = DateOf(data);
    auto membro = consulta(conexao, "select 1 from equipes_v where idGestor = :gestor and id = :pessoa and id <> "
                                    "idGestor and inativo <> '1' limit 1");
    membro->ParamByName("gestor").setValue(Variant(fIdGestor));
    membro->ParamByName("pessoa").setValue(Variant(idPessoa));
    membro->Open();
    if (fIdGestor <= 0 || idPessoa == fIdGestor || membro->IsEmpty())
        return "O colaborador não pertence às equipes do gestor";
    // One statement answers every rule of the roster's cells, in the order the roster shows them.
    auto q = consulta(
        conexao,
        "select case when exists (select 1 from pt_grupos_batimentos_pessoas gp join pt_periodos pr on "
        "pr.idGrupoBatimento = gp.idGrupoBatimento left join pt_periodos_pessoas pp on pp.idPeriodo = pr.id and "
        "pp.idPessoa = gp.idPessoa where gp.idPessoa = :p1 and gp.dataInicio <= :d1 and (gp.dataFim is null or "
        "gp.dataFim >= :d2) and pr.dataInicio <= :d3 and pr.dataFim >= :d4 and (pr.fechado = '1' or pr.bloqueado = "
        "'1' or pp.bloqueado = '1')) then 'período fechado ou bloqueado' when exists (select 1 from smt_agenda sa "
        "where sa.idPessoa = :p2 and sa.tipoAgenda = 'E' and sa.dataAgenda >= :d5 and sa.dataAgenda < :d6) then "
        "'exame externo' when exists (select 1 from treinamentos t join treinamento_aulas ta on ta.idTreinamento = "
        "t.id join treinamento_participantes tp on tp.idTreinamento = t.id where t.tipoNatureza = 'E' and "
        "tp.idPessoa = :p3 and ta.dataAula >= :d7 and ta.dataAula < :d8) then 'treinamento externo' when exists "
        "(select 1 from pt_espelhoPonto ep where ep.idPessoa = :p4 and ep.dataPonto = :d9 and ep.codMovimentacao is "
        "not null) then 'movimentação' when exists (select 1 from ferias_planejamento fp where fp.idPessoa = :p5 and "
        "fp.dataInicioGozo <= :d10 and fp.dataInicioGozo + (fp.numDiasGozo - 1) * interval '1 day' >= :d11) then "
        "'férias planejadas' end");
    for (const char* p : {"p1", "p2", "p3", "p4", "p5"})
        q->ParamByName(p).setValue(Variant(idPessoa));
    for (const char* d : {"d1", "d2", "d3", "d4", "d5", "d7", "d9", "d10", "d11"})
        q->ParamByName(d).setValue(Variant(dia));
    // These two are exclusive upper bounds, the start of the next day, so an exam or class stored
    // with a time of day is still found. For 10/03 the range runs from 10/03 00:00 up to, but not
    // including, 11/03 00:00.
    for (const char* d : {"d6", "d8"})
        q->ParamByName(d).setValue(Variant(IncDay(dia)));
    q->Open();
    // The case expression has no else branch, so null means that no rule matched.
    return q->Fields(0).IsNull() ? "" : "o dia tem " + q->Fields(0).AsString();
}

std::vector<TDiaSelecionado> TAlteracaoPlanejamento::filtrarPermitidos(TADOConnection& conexao,
                                                                       std::vector<TDiaSelecionado> dias,
                                                                       std::vector<std::string>& mensagens) const
{
    // The order of the selection is kept. A day is moved only when it is accepted, because the
    // refusal message still needs its name and date.
    std::vector<TDiaSelecionado> permitidos;
    for (TDiaSelecionado& d : dias)
    {
        const std::string motivo = motivoRecusa(conexao, d.idPessoa, d.dia);
        if (motivo.empty())
            permitidos.push_back(std::move(d));
        else
            mensagens.push_back("Dia " + FormatDateTime("dd/mm/yyyy", d.dia) + " de " + d.nome +
                                " não alterado: " + motivo + ".");
    }
    return permitidos;
}

// The order is fixed: collect the periods, lock them, write, recalculate, commit, unlock. The
// recalculation follows the writes on the same connection and inside the same transaction, so it
// works on the new values and is undone together with them.
template <typename F>
void TAlteracaoPlanejamento::executar(TADOConnection& conexao, const std::vector<TDiaSelecionado>& dias,
                                      F&& escrever)
{
    // Each person's open periods that hold one of his days, once.
    std::map<std::pair<int, int>, TPeriodoAberto> periodos;
    // The key is person and period, and emplace ignores a key already present. Three days of
    // person 7 in period 12 therefore give one lock and one recalculation.
    for (const TDiaSelecionado& d : dias)
        for (const TPeriodoAberto& p : periodosAbertos(conexao, d.idPessoa, d.dia))
            periodos.emplace(std::make_pair(d.idPessoa, p.idPeriodo), p);

    std::vector<std::string> travas;
    // Releases in the reverse order of taking. It is called on both the normal and the failing
    // path, so every exit frees what was taken.
    const auto liberar = [&] {
        for (auto it = travas.rbegin(); it != travas.rend(); ++it)
            finalizarProcessamento(*it);
        travas.clear();
    };
    try
    {
        // Taken before anything is written: a lock held elsewhere refuses the action with nothing to undo. The
        // recalculation's own claims nest in these.
        for (const auto& [chave, periodo] : periodos)
        {
            iniciarProcessamentoPonto(true, periodo.idPeriodo, chave.first);
            // Recorded only after the claim has succeeded, so a refused lock is not released here
            // on behalf of its holder. Period 12 and person 7 give processamento_ponto_12_7.
            travas.push_back("processamento_ponto_" + std::to_string(periodo.idPeriodo) + "_" +
                             std::to_string(chave.first));
        }
        // Declared inside the try block so that on an exception it is destroyed before the handler
        // runs, which means before the locks are released.
        TTransacao transacao(conexao);
        escrever();
        for (const auto& [chave, periodo] : periodos)
        {
            TCalculoPonto calculo(conexao, periodo.idPeriodo, periodo.inicio, periodo.fim);
            calculo.setColaborador(chave.first);
            calculo.setIndividual(true);
            calculo.setGrupoBatimento(std::to_string(periodo.idGrupo));
            calculo.SetForcarPeriodoAtual(false);
            calculo.processar();
            fRecalculos.push_back(std::to_string(chave.first) + ":" + std::to_string(periodo.idPeriodo));
        }
        transacao.confirmar();
    }
    catch (...)
    {
        liberar();
        // Nothing of the action remains after a failure, so the record of runs and recalculations
        // must not mention any.
        fTrechos.clear();
        fRecalculos.clear();
        throw;
    }
    // Only after the commit, so the next holder of a lock finds the finished result.
    liberar();
}

std::string TAlteracaoPlanejamento::alterar(std::vector<TDiaSelecionado> selecao, const std::string& valor)
{
    fTrechos.clear();
    fRecalculos.clear();
    TConexaoLease conexao = wPoolConexao().obter(false);
    std::vector<std::string> mensagens;
    std::vector<TDiaSelecionado> dias = filtrarPermitidos(*conexao, std::move(selecao), mensagens);
    // The search for runs below compares neighbours only, so the days of one person must stand
    // together and in ascending order.
    std::sort(dias.begin(), dias.end(), [](const TDiaSelecionado& a, const TDiaSelecionado& b) {
        return a.idPessoa != b.idPessoa ? a.idPessoa < b.idPessoa : a.dia < b.dia;
    });
    // When every day was refused, no lock is taken and no transaction is opened; the manager gets
    // just the messages.
    if (!dias.empty())
        executar(*conexao, dias, [&] {
            TDefazAjustesManuais desfazer(*conexao, fPessoaPeriodo, false, false, true);
            // Runs of consecutive days of one person, each undone and changed on its own.
            for (size_t i = 0; i < dias.size();)
            {
                size_t j = i;
                // The run grows while the next day is the same person's and exactly one day later.
                // Days 3, 4, 5 and 8 give the runs 3 to 5 and 8 to 8. A repeated day differs by 0
                // and so starts a new run.
                while (j + 1 < dias.size() && dias[j + 1].idPessoa == dias[i].idPessoa &&
                       dias[j + 1].dia.value() - dias[j].dia.value() == 1)
                    ++j;
                const TDiaSelecionado& d = dias[i];
                // The undo must come before the new value is written, otherwise it would meet the
                // change that has just been made.
                desfazer.desfazerAjustesPessoaPeriodo(d.idPessoa, d.dia, dias[j].dia);
                // An empty value is passed to the model as "0".
                const std::string m = fModelo.setPlanejamento(d.idPessoa, "", d.nome, d.dia, dias[j].dia,
                                                              valor.empty() ? "0" : valor);
                // Several runs can produce the same message, and the manager reads it once.
                if (!m.empty() && std::find(mensagens.begin(), mensagens.end(), m) == mensagens.end())
                    mensagens.push_back(m);
                fTrechos.push_back(std::to_string(d.idPessoa) + ":" + ddmm(d.dia) + "-" + ddmm(dias[j].dia));
                i = j + 1;
            }
        });
    return linhas(mensagens);
}

// Each day is undone on its own, so no sorting or grouping is needed, and the record holds one
// entry per day, such as 7:03/05-03/05.
std::string TAlteracaoPlanejamento::desfazer(std::vector<TDiaSelecionado> selecao)
{
    fTrechos.clear();
    fRecalculos.clear();
    TConexaoLease conexao = wPoolConexao().obter(false);
    std::vector<std::string> mensagens;
    std::vector<TDiaSelecionado> dias = filtrarPermitidos(*conexao, std::move(selecao), mensagens);
    if (!dias.empty())
        executar(*conexao, dias, [&] {
            TDefazAjustesManuais desfazer(*conexao, fPessoaPeriodo, false, false, true);
            for (const TDiaSelecionado& d : dias)
            {
                desfazer.desfazerAjustesPessoaPeriodo(d.idPessoa, d.dia, d.dia);
                fTrechos.push_back(std::to_string(d.idPessoa) + ":" + ddmm(d.dia) + "-" + ddmm(d.dia));
            }
        });
    return linhas(mensagens);
}

std::string TAlteracaoPlanejamento::lancarFolga(const std::vector<TDiaSelecionado>& selecao, const Variant& idHorario,
                                                const Variant& idJustificativa)
{
    fTrechos.clear();
    fRecalculos.clear();
    TConexaoLease conexao = wPoolConexao().obter(false);
    std::vector<std::string> mensagens;
    std::vector<TDiaSelecionado> dias = filtrarPermitidos(*conexao, selecao, mensagens);
    // Must come before the range is computed, because front() is not valid on an empty list.
    if (dias.empty())
        return linhas(mensagens);
    TDateTime inicio = dias.front().dia, fim = dias.front().dia;
    for (const TDiaSelecionado& d : dias)
    {
        inicio = std::min(inicio, d.dia);
        fim = std::max(fim, d.dia);
    }
    // Reads every absence that overlaps the span from the earliest to the latest day, for all
    // people at once. The exact match by person and day is made in memory below.
    auto ausencias = consulta(*conexao, "select * from pt_ausencias where dataFim >= :P0 and dataInicio <= :P1");
    ausencias->ParamByName("P0").setValue(Variant(DateOf(inicio)));
    ausencias->ParamByName("P1").setValue(Variant(DateOf(fim)));
    ausencias->Open();

    // A person with an absence on any of his days gets none of them.
    std::set<int> ignorados;
    std::vector<std::string> avisos;
    for (const TDiaSelecionado& d : dias)
    {
        // A person already left out is skipped, so the warning lists him once however many of his
        // days conflict.
        if (ignorados.count(d.idPessoa))
            continue;
        // The same dataset is scanned again for each day, hence the return to the first row.
        for (ausencias->First(); !ausencias->Eof(); ausencias->Next())
            if (ausencias->FieldByName("idPessoa").AsInteger() == d.idPessoa &&
                DateOf(ausencias->FieldByName("dataInicio").AsDateTime()) <= d.dia &&
                DateOf(ausencias->FieldByName("dataFim").AsDateTime()) >= d.dia)
            {
                ignorados.insert(d.idPessoa);
                // The first line is the heading. It starts in the singular and is replaced by the
                // plural when a second person is added.
                if (avisos.empty())
                    avisos.push_back("Já existe um lançamento no período selecionado para o colaborador:");
                else
                    avisos.front() = "Já existe um lançamento no período selecionado para os colaboradores:";
                avisos.push_back(d.matricula + " - " + d.nome);
                break;
            }
    }
    // This needs a second pass, because a conflict on a later day also removes the earlier ones.
    // With days 3 and 4 selected and an absence on day 4, neither is launched.
    std::vector<TDiaSelecionado> lancados;
    for (const TDiaSelecionado& d : dias)
        if (!ignorados.count(d.idPessoa))
            lancados.push_back(d);
    if (!lancados.empty())
        executar(*conexao, lancados, [&] {
            for (const TDiaSelecionado& d : lancados)
            {
                lancarJustificativaIndividual(*conexao, *ausencias, d.idPessoa, d.dia, d.chDiaria, idHorario,
                                              idJustificativa);
                fTrechos.push_back(std::to_string(d.idPessoa) + ":" + ddmm(d.dia) + "-" + ddmm(d.dia));
            }
        });
    // The people left out come before the refused days.
    avisos.insert(avisos.end(), mensagens.begin(), mensagens.end());
    return linhas(avisos);
}
