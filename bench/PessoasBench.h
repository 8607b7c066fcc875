#pragma once
// The generated company that the time-clock and roster benches share: work schedules and scales, one punch group
// with its period of March 2024, and people in it, with or without the punches of the month. Uniform people all work
// office hours on a weekly scale. Varied people take, by their number, one of four scales (office hours, an early
// shift with a Saturday morning, a night shift over midnight, twelve hours on and a day off), punch a few minutes off
// the schedule, work overtime or come late on some days, miss whole days and single punches, have programmed days
// off, leaves and justified absences, and a third of them are in the hour bank; their punch group has the overtime
// bands of every day type and a night-premium band, as a company sets them. Also the process pool on the bench's
// schema, from which the processing lock and the collective run take their connections.
#include "ADOConnection.h"
#include "LinhaTeste.h"
#include "PgBench.h"
#include "uPoolConexao.h"

#include <filesystem>
#include <map>
#include <string>

// The bench manager's one team ("01"), with `gestor` as its manager and people 1 to `pessoas` as its members.
inline void equipeDoGestorBench(TADOConnection& conexao, const std::string& esquema, int gestor, int pessoas)
{
    inserirLinhaTeste(conexao, esquema, "gpe_equipes", {{"id", "1"}, {"codigo", "'01'"}, {"nome", "'Equipe'"}});
    inserirLinhaTeste(conexao, esquema, "gpe_equipes_gestores",
                      {{"idequipe", "1"}, {"idpessoa", std::to_string(gestor)}, {"gestorsubniveis", "'0'"}});
    inserirLinhaTeste(conexao, esquema, "gpe_equipes_pessoas", {{"idequipe", "1"}, {"idpessoa", "g"}},
                      "from generate_series(1, " + std::to_string(pessoas) + ") g");
}

struct TEmpresaBench
{
    TADOConnection& conexao;
    std::string esquema;
    bool variada = false;
    int idPeriodoMarco = 1;

    void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores,
                 const std::string& origem = "") const
    {
        inserirLinhaTeste(conexao, esquema, tabela, valores, origem);
    }

    static std::string hora(int minutos)
    {
        return "'1899-12-30 " + std::to_string(minutos / 60 / 10) + std::to_string(minutos / 60 % 10) + ":" +
               std::to_string(minutos % 60 / 10) + std::to_string(minutos % 10) + "'";
    }

    // The schedules, scales, punch group, its March period and, for varied people, the leave type, the hour bank
    // and the justification.
    void gerarTabelas() const
    {
        for (const char* e : {"HT", "ATR", "FAL", "HE1", "HE2", "AN", "BHC", "BHD", "JH"})
            inserir("fp_eventos", {{"codigo", std::string("'") + e + "'"}, {"referencia", "'H'"}});
        const auto horario = [&](int id, const char* nome, std::vector<int> slots, int carga) {
            std::map<std::string, std::string> linha = {{"id", std::to_string(id)},
                                                        {"horario", std::string("'") + nome + "'"},
                                                        {"horariofolga", slots.empty() ? "'1'" : "'0'"}};
            const char* colunas[] = {"entrada1", "saida1", "entrada2", "saida2"};
            for (size_t i = 0; i < slots.size(); ++i)
                linha[colunas[i]] = hora(slots[i] % 1440);
            if (!slots.empty())
            {
                linha["entrada"] = hora(slots.front() % 1440);
                linha["saida"] = hora(slots.back() % 1440);
                linha["ch_diaria"] = hora(carga);
            }
            inserir("horariotrabalho", linha);
        };
        horario(1, "Comercial", {480, 720, 780, 1020}, 480);
        horario(2, "Folga", {}, 0);
        const auto escala = [&](const char* codigo, bool semanal, std::vector<int> formacao) {
            inserir("pt_escalas", {{"codigo", std::string("'") + codigo + "'"},
                                   {"nome", std::string("'") + codigo + "'"},
                                   {"status", "'A'"},
                                   {"tipoescala", semanal ? "'S'" : "'R'"},
                                   {"usatabelaferiado", "'N'"},
                                   {"datavigenciainicio", "'2020-01-01'"}});
            for (size_t i = 0; i < formacao.size(); ++i)
                inserir("pt_escalas_formacao", {{"codescala", std::string("'") + codigo + "'"},
                                                {"idhorario", std::to_string(formacao[i])},
                                                {"ordem", std::to_string(i + 1)}});
        };
        escala("SEM", true, {1, 1, 1, 1, 1, 2, 2});
        if (variada)
        {
            horario(3, "Manhã", {360, 600, 660, 900}, 480);
            horario(4, "Noturno", {1320, 1560, 1620, 1860}, 480);
            horario(5, "Plantão", {420, 720, 780, 1140}, 660);
            horario(6, "Sábado", {480, 720}, 240);
            escala("MAN", true, {3, 3, 3, 3, 3, 6, 2});
            escala("NOT", true, {4, 4, 4, 4, 4, 2, 2});
            escala("P12", false, {5, 2});
            inserir("tabela_movimentacoes", {{"codigo", "'AF'"},
                                             {"caracteristica", "'A'"},
                                             {"ausenciaprogramado", "'1'"},
                                             {"influenciaponto", "'1'"}});
            inserir("pt_tabela_justificativas",
                    {{"id", "1"}, {"acaojustificativa", "'A'"}, {"evento_dia", "'JH'"}, {"evento_hora", "'JH'"}});
        }
        inserir("pt_grupos_batimentos", {{"id", "1"},
                                         {"nome", "'Fixo'"},
                                         {"controlaponto", "'S'"},
                                         {"controlaacesso", "'N'"},
                                         {"geraeventofolha", "'S'"},
                                         {"tipogrupo", "'N'"},
                                         {"controleintervalo", "'S'"},
                                         {"interv_tipo", "'0'"},
                                         {"carencia_extra", "'1899-12-30 00:10'"},
                                         {"carencia_atraso", "'1899-12-30 00:10'"},
                                         {"extra_limitediario", "'1899-12-30 02:00'"},
                                         {"limiteextradiario", "'1899-12-30 02:00'"},
                                         {"limiteatrasodiario", "'1899-12-30 00:30'"},
                                         {"adicnoturno_inicio", "'1899-12-30 22:00'"},
                                         {"adicnoturno_fim", "'1899-12-30 05:00'"},
                                         {"eventohoratrab", "'HT'"},
                                         {"eventofalta", "'FAL'"},
                                         {"eventoatraso", "'ATR'"}});
        if (variada)
            gerarFaixasEBanco();
        inserir("pt_periodos", {{"id", std::to_string(idPeriodoMarco)},
                                {"datainicio", "'2024-03-01'"},
                                {"datafim", "'2024-03-31'"},
                                {"fechado", "'0'"},
                                {"bloqueado", "'0'"},
                                {"idcompetencia", "1"},
                                {"idgrupobatimento", "1"}});
    }

    // The bands of punch group 1, as a company sets them: overtime on a working day two hours at 50 %, then ten at
    // 100 %, on Saturdays, Sundays, rest days and holidays twelve at 100 %; the night premium in one band of ten
    // hours. Also union 1 with its hour bank.
    void gerarFaixasEBanco() const
    {
        int id = 0;
        const auto extra = [&](const char* tipo, int minutos, const char* evento, const char* coeficiente) {
            inserir("pt_faixas_extra", {{"id", std::to_string(++id)},
                                        {"idgrupobatimento", "1"},
                                        {"tipofaixa", std::string("'") + tipo + "'"},
                                        {"qtdhoras", hora(minutos)},
                                        {"evento", std::string("'") + evento + "'"},
                                        {"evento_diurno_hor", std::string("'") + evento + "'"},
                                        {"coeficientehe", coeficiente},
                                        {"coeficientehepagto", coeficiente},
                                        {"utilizahenoturna", "'0'"}});
        };
        extra("N", 120, "HE1", "1.5");
        extra("N", 600, "HE2", "2");
        for (const char* tipo : {"S", "D", "R", "F"})
            extra(tipo, 720, "HE2", "2");
        inserir("pt_faixas_adicnoturno", {{"id", "1"},
                                          {"idgrupobatimento", "1"},
                                          {"qtdhoras", hora(600)},
                                          {"evento", "'AN'"},
                                          {"tipofaixa", "'N'"}});
        inserir("sindicatos", {{"id", "1"}});
        inserir("pt_bancoshoras", {{"id", "1"},
                                   {"idsindicato", "1"},
                                   {"nome", "'BH'"},
                                   {"datainicio", "'2024-01-01'"},
                                   {"status", "'A'"},
                                   {"bh_eventocredito", "'BHC'"},
                                   {"bh_eventodebito", "'BHD'"},
                                   {"bh_formaenvio_extra", "'H'"},
                                   {"bh_extra_qtdhoras", "1"},
                                   {"bh_limiteperiodo_tipo", "'M'"},
                                   {"bh_limiteperiodo_num", "6"},
                                   {"bh_limitehorasforma", "'D'"},
                                   {"bh_limitehoras", "40"}});
    }

    // People 1 to n in the punch group, with their scale and status row in the March period, and the month's
    // punches when asked.
    void gerarPessoas(int n, bool batimentos) const
    {
        const std::string pessoas = "from generate_series( 1, " + std::to_string(n) + " ) g";
        inserir("pessoas",
                {{"id", "g"},
                 {"codigo", "g::text"},
                 {"nome", "'Pessoa ' || g"},
                 {"cpf", "lpad( g::text, 11, '0' )"},
                 {"tipopessoa", "'F'"},
                 {"inativo", "'0'"},
                 {"dataadmissao", "'2020-01-01'"},
                 {"idsindicato", variada ? "1" : "null"},
                 {"bancohoras", variada ? "case when g % 3 = 0 then '1' else '0' end" : "'0'"}},
                pessoas);
        inserir("pt_grupos_batimentos_pessoas",
                {{"id", "g"}, {"idpessoa", "g"}, {"idgrupobatimento", "1"}, {"datainicio", "'2020-01-01'"}}, pessoas);
        inserir("pt_pessoas_escalas",
                {{"idpessoa", "g"},
                 {"codescala", variada ? "( array['SEM','MAN','NOT','P12'] )[g % 4 + 1]" : "'SEM'"},
                 {"datainicio", "'2020-01-01'"}},
                pessoas);
        inserir("pt_periodos_pessoas",
                {{"id", "g"}, {"idperiodo", std::to_string(idPeriodoMarco)}, {"idpessoa", "g"}, {"bloqueado", "'0'"}},
                pessoas);
        if (variada)
        {
            // Programmed days off, a leave over five days and a justified day.
            inserir("pt_ausencias",
                    {{"idpessoa", "g"},
                     {"datainicio", "'2024-03-18'"},
                     {"datafim", "'2024-03-19'"},
                     {"datacadastro", "'2024-03-01'"},
                     {"idhorario", "2"}},
                    pessoas + " where g % 10 = 3");
            inserir("pessoas_movimentacoes",
                    {{"idpessoa", "g"},
                     {"codmovimentacao", "'AF'"},
                     {"datainicial", "'2024-03-11'"},
                     {"datafinal", "'2024-03-15'"}},
                    pessoas + " where g % 25 = 7");
            inserir("pt_justificativas",
                    {{"idpessoa", "g"},
                     {"idjustificativa", "1"},
                     {"dataespelhoponto", "'2024-03-12'"},
                     {"qtdhorasabonofalta", hora(480)}},
                    pessoas + " where g % 6 = 0");
        }
        if (batimentos)
            gerarBatimentos(pessoas);
    }

    // Each programmed punch of the month, a few minutes off by person, day and slot; in the varied company the last
    // exit runs an hour or more late on some days, the first entry comes late on others, some days have no punch
    // and some miss one.
    void gerarBatimentos(const std::string& pessoas) const
    {
        std::string slots = "( values (0, 1, 480), (0, 2, 720), (0, 3, 780), (0, 4, 1020) )";
        std::string trabalha = "extract( isodow from d ) < 6";
        if (variada)
        {
            slots = "( values (0, 1, 480), (0, 2, 720), (0, 3, 780), (0, 4, 1020), (1, 1, 360), (1, 2, 600), "
                    "(1, 3, 660), (1, 4, 900), (2, 1, 1320), (2, 2, 1560), (2, 3, 1620), (2, 4, 1860), (3, 1, 420), "
                    "(3, 2, 720), (3, 3, 780), (3, 4, 1140), (4, 1, 480), (4, 2, 720) )";
            // Saturdays of the early shift take the Saturday morning (kind 4); the twelve-hour shift works every
            // other day from its start.
            trabalha = "case g % 4 when 3 then ( d::date - date '2020-01-01' ) % 2 = 0 "
                       "when 1 then extract( isodow from d ) < 7 else extract( isodow from d ) < 6 end "
                       "and ( g + extract( day from d )::int * 13 ) % 29 <> 0 and not ( g % 25 = 7 and "
                       "extract( day from d ) between 11 and 15 )";
        }
        const std::string tipo =
            variada ? "case when g % 4 = 1 and extract( isodow from d ) = 6 then 4 else g % 4 end" : "0";
        const std::string dia = "extract( day from d )::int";
        std::string minuto = "h.m + ( g + " + dia + " * 7 + h.ordem ) % 9 - 4";
        if (variada)
            minuto += " + case when h.ordem = h.ultimo and ( g + " + dia +
                      " ) % 5 = 0 then 60 + g % 31 else 0 end"
                      " + case when h.ordem = 1 and ( g * 3 + " +
                      dia + " ) % 11 = 0 then 15 + g % 11 else 0 end";
        const std::string fonte =
            "from ( select g, d, h.ordem, " + minuto + " as m " + pessoas +
            " cross join generate_series( '2024-03-01'::timestamp, '2024-03-31', '1 day' ) d "
            "join ( select s.column1 tipo, s.column2 ordem, s.column3 m, max( s.column2 ) over ( partition by "
            "s.column1 ) ultimo from " +
            slots + " s ) h on h.tipo = " + tipo + " where " + trabalha +
            (variada ? " and ( g + " + dia + " + h.ordem ) % 37 <> 0" : "") + " ) x";
        inserir("pt_batimentos",
                {{"id", "row_number() over ()"},
                 {"idpessoa", "g"},
                 {"numcracha", "lpad( g::text, 11, '0' )"},
                 {"databatimento", "d + ( m / 1440 ) * interval '1 day'"},
                 {"horabatimento", "'1899-12-30'::timestamp + make_interval( mins => m % 1440 )"}},
                fonte);
    }
};

// The process pool on the bench's schema, from the bench's connection file.
inline void iniciarPoolBench(const std::string& esquema)
{
    arquivoConexaoBench(esquema);
    TPoolConexao::getInstancia(true).iniciarPool();
}

// Runs the work on the pooled connection of the thread in a transaction that is rolled back.
template <typename F> void desfeitoNoPool(F&& trabalho)
{
    TConexaoLease conexao = wPoolConexao().obter(false);
    conexao->BeginTrans();
    trabalho(*conexao);
    conexao->RollbackTrans();
}
