#include "PontoDemo.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "CustomQuery.h"
#include "DataIso.h"
#include "Formatacao.h"
#include "uCalculoPontoColetivo.h"
#include "uExceptions.h"
#include "uLancamentoJustificativa.h"
#include "uPoolConexao.h"

#include <algorithm>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>

namespace
{

// One collective run over the people of every punch group in the month of `idPeriodo`.
int calcularMes(int idPeriodo, TDateTime inicio, TDateTime fim, TDateTime ontem, std::ostream& saida, bool terminal)
{
    const std::string mes = FormatDateTime("mm/yyyy", inicio);
    TCalculoPontoColetivo run(idPeriodo, inicio, fim);
    // Only days that are over are worked out: today's punches are still to come, and a day worked out before its
    // first punch reads as a whole day's absence.
    run.setUltimoDiaProcessado(ontem);
    std::mutex trava;
    int pessoas = 0, feitas = 0;
    run.OnProgress = [&](int feitos, int total) {
        std::lock_guard guarda(trava);
        pessoas = total;
        feitas = feitos;
        // A terminal redraws one line as the run goes; a file or a pipe gets the finished line only, once the run is
        // over (a run in parts reaches its parts' sum of people before its last part has counted its own).
        if (terminal)
            saida << "\rCalculando o ponto de " << mes << ": " << feitos << " de " << total << " pessoas" << std::flush;
    };
    run.Start();
    run.WaitFor();
    if (pessoas > 0 && !terminal)
        saida << "Calculando o ponto de " << mes << ": " << feitas << " de " << pessoas << " pessoas";
    if (pessoas > 0)
        saida << '\n';
    if (run.falhou())
        throw EBaseException("O cálculo do ponto de " + mes + " falhou: " + run.getFalha());
    // Warnings and errors of single people do not stop the run; they are shown as a run's caller shows them.
    for (const TLinhasCritica* linhas : {&run.getErros(), &run.getAdvertencias()})
        for (const TLinhaCritica& linha : *linhas)
            saida << "  " << linha.texto << '\n';
    return pessoas;
}

// A manager's excuse, by medical certificate, of the delay of a member's late day in an open period before today.
// The portal would recalculate the member's period up to today at once; the demo leaves that to its caller, which
// works the month out again up to yesterday. Launched once: a later run, which brings the punches made since into the
// mirrors, finds a justification and launches none. Answers the day's period, or nothing when no day was excused.
std::optional<std::tuple<int, TDateTime, TDateTime>> justificarAtraso(std::ostream& saida)
{
    TConexaoLease conexao = wPoolConexao().obter(false);
    if (std::string(conexao->executar("select count(*) from pt_justificativas").valor(0, 0)) != "0")
    {
        saida << "O ponto já tem justificativas lançadas: nenhuma outra foi lançada.\n";
        return std::nullopt;
    }
    const TPgResult dia = conexao->executar(
        "select e.idgestor, ep.idpessoa, to_char(ep.dataponto, 'YYYY-MM-DD'), pe.id, to_char(pe.datainicio, "
        "'YYYY-MM-DD'), to_char(pe.datafim, 'YYYY-MM-DD'), p.nome from pt_espelhoponto ep join equipes_v e on e.id = "
        "ep.idpessoa and e.idgestor <> ep.idpessoa join pessoas p on p.id = ep.idpessoa join "
        "pt_grupos_batimentos_pessoas g on g.idpessoa = ep.idpessoa join pt_periodos pe on pe.idgrupobatimento = "
        "g.idgrupobatimento and ep.dataponto between pe.datainicio and pe.datafim where pe.fechado = '0' and "
        "pe.bloqueado = '0' and ep.dataponto < current_date and ep.irregularidade::bigint & (1::bigint << 5) <> 0 "
        "and ep.qtdhorasfalta between timestamp '1899-12-30 00:01' and timestamp '1899-12-30 02:00' and "
        "not exists (select 1 from pt_justificativas j where j.idpessoa = ep.idpessoa and j.dataespelhoponto = "
        "ep.dataponto) order by ep.dataponto, ep.idpessoa limit 1");
    if (dia.linhas() == 0)
    {
        saida << "Nenhum dia com atraso num período aberto: nenhuma justificativa foi lançada.\n";
        return std::nullopt;
    }
    const int gestor = static_cast<int>(StrToInt(dia.valor(0, 0)));
    const int pessoa = static_cast<int>(StrToInt(dia.valor(0, 1)));
    const std::string data = dia.valor(0, 2);
    const std::string nome = dia.valor(0, 6);
    const std::string abono =
        conexao->executar("select min(id) from pt_tabela_justificativas where acaojustificativa = 'A'").valor(0, 0);
    if (abono.empty())
        throw EBaseException("A empresa de demonstração não tem o tipo de justificativa \"Atestado médico\".");

    TExADOQuery espelho(conexao.get());
    espelho.setSQL("select * from pt_espelhoponto where idpessoa = :pessoa and dataponto = :dia");
    espelho.ParamByName("pessoa").setValue(Variant(pessoa));
    espelho.ParamByName("dia").setValue(Variant(data));
    espelho.Open();
    TLancamentoJustificativa lancamento("TWebHomeGestorJustificativaPonto");
    lancamento.setEspelhoPonto(&espelho);
    lancamento.setPeriodo(static_cast<int>(StrToInt(dia.valor(0, 3))), LerDataIso(dia.valor(0, 4)).valor,
                          LerDataIso(dia.valor(0, 5)).valor);
    lancamento.reiniciarDados();
    lancamento.montarJustificativas();
    lancamento.getDataSetJustificativas();
    lancamento.setIdGestor(gestor);
    lancamento.setDadosLog("Justificativa - Portal Web", std::to_string(pessoa) + " - " + nome);
    lancamento.getAcaoJustificativa(static_cast<int>(StrToInt(abono)));
    // Within the daily limit the demo configures for its managers.
    const TDateTime horas = std::min(lancamento.getQtdHorasJustificaveis(), EncodeTime(2, 0, 0));
    lancamento.setQtdHorasAJustificar(horas);
    lancamento.setQtdHorasAJustificarReais(horas);
    if (!lancamento.lancarJustificativa("Consulta médica comprovada por atestado.", false))
    {
        std::string erros;
        for (const std::string& erro : lancamento.getErros())
            erros += (erros.empty() ? "" : "; ") + erro;
        throw EBaseException("A justificativa de demonstração foi recusada: " + erros);
    }
    saida << "Justificativa lançada: atraso de " << nome << " em "
          << FormatDateTime("dd/mm/yyyy", LerDataIso(data).valor) << " abonado por atestado médico ("
          << FormatDateTime("hh:nn", horas) << ").\n";
    return std::tuple{static_cast<int>(StrToInt(dia.valor(0, 3))), LerDataIso(dia.valor(0, 4)).valor,
                      LerDataIso(dia.valor(0, 5)).valor};
}

} // namespace

TResultadoPontoDemo calcularPontoDemo(std::ostream& saida, bool terminal)
{
    TResultadoPontoDemo r;
    std::vector<std::tuple<int, TDateTime, TDateTime>> meses;
    TDateTime ontem;
    {
        TConexaoLease conexao = wPoolConexao().obter(false);
        ontem = LerDataIso(conexao->executar("select to_char(current_date - 1, 'YYYY-MM-DD')").valor(0, 0)).valor;
        // A collective run takes each person to the period of their own group in the month of the one it is given.
        const TPgResult periodos =
            conexao->executar("select min(id), to_char(datainicio, 'YYYY-MM-DD'), to_char(max(datafim), "
                              "'YYYY-MM-DD') from pt_periodos group by datainicio order by datainicio");
        for (int i = 0; i < periodos.linhas(); ++i)
            meses.emplace_back(static_cast<int>(StrToInt(periodos.valor(i, 0))), LerDataIso(periodos.valor(i, 1)).valor,
                               LerDataIso(periodos.valor(i, 2)).valor);
    }
    for (const auto& [id, inicio, fim] : meses)
    {
        r.pessoas += calcularMes(id, inicio, fim, ontem, saida, terminal);
        ++r.periodos;
    }
    if (const auto periodo = justificarAtraso(saida))
    {
        r.justificou = true;
        std::ostringstream progresso;
        const auto& [id, inicio, fim] = *periodo;
        calcularMes(id, inicio, fim, ontem, progresso, false);
    }
    return r;
}
