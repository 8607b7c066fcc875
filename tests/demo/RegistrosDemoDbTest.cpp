// The demo company's records as an HR analyst checks them against each other: a survey's respondents and its answers,
// a vacation across two months on its receipt, closed selection processes, the schedules' breaks, the intern's day
// and what becomes of a punch made on the portal. Figures are worked out by hand for the load of 15/03/2024.
#include "support/LeituraDemoDb.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

class RegistrosDemoLidoDb : public LeituraDemoDb
{
};

// Whoever is marked as having answered a survey left answers: as many respondents as answered rows, each row holding
// an answer to every mandatory question, and no answer on a row still open. A result counts the rows that hold
// answers; the anonymous survey's one respondent answered its three objective questions and left a suggestion.
TEST_F(RegistrosDemoLidoDb, cadaRespondenteDeUmaPesquisaDeixouSuasRespostas)
{
    EXPECT_EQ(
        um("select string_agg(p.nome || ': ' || (select count(*) from pesq_clima_anon a where a.idPesquisa = p.id "
           "and a.statusResposta = 3) || ' respondente(s), ' || (select count(*) from pesq_clima_matriz_pessoas "
           "m where m.idPesquisa = p.id and m.statusResposta = 3) || ' linha(s) respondida(s), ' || (select "
           "count(distinct r.idMatriz) || ' com ' || count(r.id) || ' resposta(s)' from pesq_respostas r join "
           "pesq_clima_matriz_pessoas m on m.id = r.idMatriz where m.idPesquisa = p.id), '; ' order by p.id) "
           "from pesquisas p"),
        "Pesquisa de clima: 0 respondente(s), 0 linha(s) respondida(s), 0 com 0 resposta(s); Pesquisa anônima "
        "de satisfação: 1 respondente(s), 1 linha(s) respondida(s), 1 com 4 resposta(s)");
    EXPECT_EQ(um("select count(*) from pesq_clima_matriz_pessoas m join pesq_categorias c on c.idPesquisa = "
                 "m.idPesquisa join pesq_perguntas q on q.idCategoria = c.id and q.obrigatoria = '1' where "
                 "m.statusResposta = 3 and not exists (select 1 from pesq_respostas r where r.idMatriz = m.id and "
                 "r.idPergunta = q.id)"),
              "0");
    EXPECT_EQ(um("select count(*) from pesq_respostas r join pesq_clima_matriz_pessoas m on m.id = r.idMatriz where "
                 "m.statusResposta <> 3 or m.dataResposta is null"),
              "0");
    EXPECT_EQ(um("select string_agg(coalesce(o.nome, r.aberta), ' | ' order by c.ordem, q.ordem) from pesq_respostas r "
                 "join pesq_perguntas q on q.id = r.idPergunta join pesq_categorias c on c.id = q.idCategoria left "
                 "join pesq_perguntasOpcoes o on o.id = r.idOpcObjetiva"),
              "Bom | Sim | Às vezes | Mais treinamentos para a equipe.");
}

// A vacation whose rest runs into the next month is calculated split, so that its receipt shows each month apart:
// each month's days, its share of the pay, and the social security on that share at that month's rate, which is never
// above the top bracket's 14 % (Portaria Interministerial MPS/MF nº 2, de 11/01/2024). One within a month is not.
TEST_F(RegistrosDemoLidoDb, feriasEntreDoisMesesMostramCadaMes)
{
    const std::string pagas = "from ferias f where f.idProcesso is not null";
    ASSERT_GT(std::stoi(um("select count(*) " + pagas +
                           " and date_trunc('month', f.dataFimGozo) > date_trunc('month', "
                           "f.dataInicioGozo)")),
              10);
    EXPECT_EQ(um("select count(*) " + pagas +
                 " and (date_trunc('month', f.dataFimGozo) > date_trunc('month', f.dataInicioGozo)) is distinct from "
                 "(f.calculoPartido = '1' and f.tipoRecibo = 'P')"),
              "0");
    // The months' days make the vacation's, their shares its values.
    EXPECT_EQ(um("select count(*) from ferias f join ferias_eventos e on e.idFerias = f.id where f.idProcesso is not "
                 "null and e.evento in ('FERI', 'TERF', 'INSF', 'IRFF') and (e.valorPrimeiroMes + e.valorSegundoMes + "
                 "e.valorTerceiroMes <> e.valor or (e.evento = 'FERI' and (e.referenciaPrimeiroMes <> "
                 "least(f.dataFimGozo::date, (date_trunc('month', f.dataInicioGozo) + interval '1 month - 1 "
                 "day')::date) - f.dataInicioGozo::date + 1 or e.referenciaPrimeiroMes + e.referenciaSegundoMes + "
                 "e.referenciaTerceiroMes <> f.numDiasGozo)))"),
              "0");
    EXPECT_EQ(um("select count(*) from ferias_eventos where evento = 'INSF' and greatest(referencia, "
                 "referenciaPrimeiroMes, referenciaSegundoMes, referenciaTerceiroMes) > 14"),
              "0");

    // 30 days from 06/02/2024 on 2630.00: February's 24 days, 2104.00 and 701.34 of the third, bear 105.90 + 112.92 +
    // 16.63 = 235.45 (8.39 % of 2805.34); March's 6 days, 526.00 and 175.33, bear 7.5 % of 701.33 cut to the cent,
    // 52.59. The income tax, (3506.67 - 564.80) × 15 % - 381.44, falls in the first.
    EXPECT_EQ(um("select string_agg(e.evento || ' ' || e.referenciaPrimeiroMes || '/' || e.valorPrimeiroMes || ' ' || "
                 "e.referenciaSegundoMes || '/' || e.valorSegundoMes, ', ' order by e.evento) from ferias_eventos e "
                 "join ferias f on f.id = e.idFerias join pessoas p on p.id = f.idPessoa where p.nome = 'Tatiane "
                 "Fernandes Dias' and f.dataInicioGozo = '2024-02-06' and f.calculoPartido = '1' and f.tipoRecibo = "
                 "'P' and e.evento in ('FERI', 'TERF', 'INSF', 'IRFF')"),
              "FERI 24.00/2104.00 6.00/526.00, INSF 8.39/235.45 7.50/52.59, IRFF 0.00/59.84 0.00/0.00, TERF "
              "0.00/701.34 0.00/175.33");
}

// A closed selection process ended before the day of the load, and so did each of its stages, closed within it.
TEST_F(RegistrosDemoLidoDb, processosFechadosTemEtapasFechadas)
{
    EXPECT_EQ(um("select string_agg(p.nome || ' ' || to_char(p.dataInicio, 'DD/MM/YYYY') || ' a ' || "
                 "to_char(p.dataFim, 'DD/MM/YYYY') || ': ' || (select string_agg(e.nome || ' ' || e.status || ' ' || "
                 "to_char(e.dataInicio, 'DD/MM/YYYY') || ' a ' || to_char(e.dataFim, 'DD/MM/YYYY'), ', ' order by "
                 "e.ordem) from sel_proc_etapas e where e.idProcesso = p.id), '; ') from sel_processos p where "
                 "p.status = 'F'"),
              "Motorista - processo encerrado 16/12/2023 a 14/02/2024: Triagem de currículos F 16/12/2023 a "
              "15/01/2024, Entrevista F 16/01/2024 a 14/02/2024");
    EXPECT_EQ(um("select count(*) from sel_processos p join sel_proc_etapas e on e.idProcesso = p.id where p.status in "
                 "('F', 'C') and (e.status not in ('F', 'C') or e.dataFim > p.dataFim or e.dataInicio < p.dataInicio "
                 "or p.dataFim >= '2024-03-15')"),
              "0");
}

// Every working schedule says when its break is: the team profile prints "Intervalo:" and the schedule's text after
// it, the break's own times.
TEST_F(RegistrosDemoLidoDb, osHorariosDizemOSeuIntervalo)
{
    EXPECT_EQ(um("select coalesce(string_agg(horario || ': ' || coalesce(intervalo, '(nenhum)'), ', '), 'todos') from "
                 "horariotrabalho where horarioFolga = '0' and intervalo is distinct from to_char(interv_entrada, "
                 "'HH24:MI') || ' às ' || to_char(interv_saida, 'HH24:MI')"),
              "todos");
    EXPECT_EQ(um("select count(*) from pessoas p join gpe_equipes_pessoas e on e.idPessoa = p.id left join "
                 "horariotrabalho h on h.id = p.idHorarioTrabalho where p.dataRescisao is null and "
                 "coalesce(trim(h.intervalo), '') = ''"),
              "0");
    // The first member of the production team works office hours.
    EXPECT_EQ(um("select h.horario || ' | ' || to_char(h.entrada, 'HH24:MI') || ' às ' || to_char(h.saida, 'HH24:MI') "
                 "|| ' | ' || h.intervalo from pessoas p join horariotrabalho h on h.id = p.idHorarioTrabalho where "
                 "p.id = (select min(e.idPessoa) from gpe_equipes_pessoas e join gpe_equipes q on q.id = e.idEquipe "
                 "and q.codigo = '01' join pessoas x on x.id = e.idPessoa and x.dataRescisao is null)"),
              "Comercial 08:00 às 17:00 | 08:00 às 17:00 | 12:00 às 13:00");
}

// The intern's activity is six hours a day and thirty a week at most (Lei 11.788/2008, art. 10, II): his schedule,
// every day of his scale, his workload and the punches the demo wrote for him.
TEST_F(RegistrosDemoLidoDb, oEstagiarioTrabalhaSeisHorasPorDia)
{
    const std::string estagiario = "(select id from pessoas where tipoPessoa = 'E')";
    const std::string jornada = "(coalesce(h.saida1 - h.entrada1, interval '0') + coalesce(h.saida2 - h.entrada2, "
                                "interval '0'))";
    EXPECT_EQ(um("select h.horario || ' | ' || to_char(" + jornada +
                 ", 'HH24:MI') || ' | ' || to_char(h.ch_diaria, "
                 "'HH24:MI') || ' | ' || h.intervalo || ' | ' || c.ch_semanal from pessoas p join horariotrabalho h "
                 "on h.id = p.idHorarioTrabalho join cargahoraria c on c.id = p.idCargaHoraria where p.id = " +
                 estagiario),
              "Estágio 08:00 às 15:00 | 06:00 | 06:00 | 12:00 às 13:00 | 30.00");
    EXPECT_EQ(um("select count(*) || ' dias, ' || count(*) filter (where " + jornada +
                 " > interval '6 hours') || ' acima de 6 horas' from pt_pessoas_escalas s join pt_escalas_formacao f "
                 "on f.codEscala = s.codEscala join horariotrabalho h on h.id = f.idHorario and h.horarioFolga = '0' "
                 "where s.idPessoa = " +
                 estagiario),
              "5 dias, 0 acima de 6 horas");
    // Each day's punches in pairs: entry to break, and back to the exit when there is one.
    const std::string dias =
        "from (select b.dataBatimento, (max(b.horaBatimento) filter (where b.n = 2) - max(b.horaBatimento) filter "
        "(where b.n = 1)) + coalesce(max(b.horaBatimento) filter (where b.n = 4) - max(b.horaBatimento) filter (where "
        "b.n = 3), interval '0') trabalhado from (select dataBatimento, horaBatimento, row_number() over (partition by "
        "dataBatimento order by horaBatimento) n from pt_batimentos where idPessoa = " +
        estagiario + ") b group by b.dataBatimento) d";
    ASSERT_GT(std::stoi(um("select count(*) " + dias)), 15);
    EXPECT_EQ(um("select count(*) " + dias + " where d.trabalhado > interval '6 hours'"), "0");
}

// A punch made on the portal is registered and confirmed, and nothing in the portal calculates it: it reaches the
// mirror only through the suite's time-clock calculation, as the README tells whoever tries the demo.
TEST_F(RegistrosDemoLidoDb, umBatimentoDoPortalSoChegaAoEspelhoPeloCalculoDoPonto)
{
    conexao->BeginTrans();
    const std::string pessoa = "(select min(e.idPessoa) from gpe_equipes_pessoas e join pessoas x on x.id = "
                               "e.idPessoa and x.dataRescisao is null and x.tipoPessoa = 'F')";
    EXPECT_NE(um("select pck_kv9_ponto.registrarBatimento(" + pessoa + ")"), "-");
    EXPECT_EQ(um("select count(*) from pt_batimentos where idPessoa = " + pessoa +
                 " and dataBatimento = current_date and origem = 'W'"),
              "1");
    EXPECT_EQ(um("select count(*) from pt_espelhoPonto where idPessoa = " + pessoa + " and dataPonto = current_date"),
              "0");
    conexao->RollbackTrans();

    std::ifstream arquivo(std::string(QX_TESTS_DIR) + "/../../README.md");
    std::stringstream texto;
    texto << arquivo.rdbuf();
    const std::string readme = texto.str();
    const size_t secao = readme.find("## What the system does not do");
    ASSERT_NE(secao, std::string::npos);
    const std::string naoFaz = readme.substr(secao);
    for (const char* trecho :
         {"Batimento de ponto", "only through the suite's time-clock calculation", "`quorinax db demo --ponto`"})
        EXPECT_NE(naoFaz.find(trecho), std::string::npos) << trecho;
}

} // namespace
