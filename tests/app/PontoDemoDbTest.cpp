// The demo company as `quorinax db demo` leaves it: loaded for the database's own day, then its time clock calculated
// and one justification launched on the server's start-up. The run commits, so the test works on a schema of its own.
#include "ADOConnection.h"
#include "Formatacao.h"
#include "PgTeste.h"
#include "PontoDemo.h"
#include "uDemo.h"
#include "wServerController.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{

class PontoDemoDb : public PgTeste
{
protected:
    bool comCatalogo() override { return true; }

    std::string um(const std::string& sql) { return c->executar(sql).valor(0, 0); }
    // Mirror days with bit `codigo` of their irregularity set.
    int diasCom(int codigo)
    {
        return std::stoi(um("select count(*) from pt_espelhoponto where irregularidade::bigint & (1::bigint << " +
                            std::to_string(codigo) + ") <> 0"));
    }

    std::unique_ptr<TADOConnection> c;
};

TEST_F(PontoDemoDb, theDemoMirrorsShowCalculatedDaysWithTheirIrregularitiesAndOneJustification)
{
    c = conectar();
    TOpcoesDemo opcoes;
    const std::string hoje = um("select to_char(current_date, 'YYYY-MM-DD')");
    opcoes.hoje = EncodeDate(std::stoi(hoje.substr(0, 4)), std::stoi(hoje.substr(5, 2)), std::stoi(hoje.substr(8, 2)));
    carregarDemo(*c, opcoes);

    std::ostringstream saida;
    TResultadoPontoDemo r;
    {
        const TServidorSemWeb servidor(parametros());
        r = calcularPontoDemo(saida);
    }
    EXPECT_EQ(r.periodos, 2);
    EXPECT_TRUE(r.justificou) << saida.str();

    // Every person of a group, every day of both months, is in the mirror; the run's progress was printed.
    const std::string pessoas = um("select count(distinct idpessoa) from pt_grupos_batimentos_pessoas");
    ASSERT_NE(pessoas, "0");
    EXPECT_EQ(r.pessoas, 2 * std::stoi(pessoas));
    EXPECT_EQ(um("select count(*) from pt_espelhoponto"),
              um("select count(*) from pt_grupos_batimentos_pessoas g cross join generate_series((select "
                 "min(datainicio) from pt_periodos), (select max(datafim) from pt_periodos), '1 day') d where "
                 "d >= g.datainicio"));
    const std::string mes = FormatDateTime("mm/yyyy", opcoes.hoje);
    EXPECT_NE(saida.str().find("Calculando o ponto de " + mes + ": " + pessoas + " de " + pessoas + " pessoas\n"),
              std::string::npos)
        << saida.str();
    // Printed to a file, each month's run is one line of its own, whatever its parts reported as they went.
    std::istringstream linhas(saida.str());
    int meses = 0;
    for (std::string linha; std::getline(linhas, linha);)
        if (linha.find("Calculando") != std::string::npos)
        {
            ++meses;
            EXPECT_EQ(linha.find("Calculando"), linha.rfind("Calculando")) << linha;
            EXPECT_TRUE(linha.ends_with(" pessoas")) << linha;
        }
    EXPECT_EQ(meses, 2) << saida.str();

    // Late entries, a missing exit, overtime above two hours, a short break and absences; today and the days after
    // it are not processed (today's punches are still to come), and none before.
    for (const auto& [codigo, nome] : {std::pair{5, "entrada em atraso"},
                                       {2, "sem marcação de saída"},
                                       {26, "hora extra acima 2 horas"},
                                       {28, "intrajornada irregular"},
                                       {8, "falta"}})
        EXPECT_GT(diasCom(codigo), 0) << nome;
    EXPECT_EQ(um("select count(*) from pt_espelhoponto where dataponto < current_date and irregularidade::bigint & "
                 "(1::bigint << 11) <> 0"),
              "0");
    EXPECT_EQ(std::to_string(diasCom(11)), um("select count(*) from pt_espelhoponto where dataponto >= current_date"));
    EXPECT_EQ(um("select count(*) from pt_espelhoponto where dataponto >= current_date and (qtdhorasfalta > "
                 "timestamp '1899-12-30' or qtdhorastrab > timestamp '1899-12-30')"),
              "0");

    // Every night the night workers punched in and out carries its night hours (22:00 to 05:00, reduced hour).
    const std::string noites = " from pt_espelhoponto e join pt_pessoas_escalas s on s.idpessoa = e.idpessoa and "
                               "s.codescala = 'REVN' where e.dataponto < current_date and e.real_horarioentrada is "
                               "not null and e.real_horariosaida is not null";
    EXPECT_NE(um("select count(*)" + noites), "0");
    EXPECT_EQ(um("select count(*)" + noites +
                 " and coalesce(e.qtdhorasadicnoturno, timestamp '1899-12-30') <= timestamp '1899-12-30 05:00'"),
              "0");

    // Last month's payslip pays each employee the night hours and docks the whole days missed that the closed mirror
    // shows: every person whose mirror has them, and nobody else.
    const std::string mesPassado = " e.dataponto >= date_trunc('month', current_date) - interval '1 month' and "
                                   "e.dataponto < date_trunc('month', current_date)";
    const auto contraCheque = [](const char* evento) {
        return std::string("(select c.idpessoa, c.referencia from fp_calculado c join fp_processos pr on pr.id = "
                           "c.idprocesso and pr.processo = 'fol' join competencias k on k.id = pr.idcompetencia and "
                           "make_date(k.ano, k.mes, 1) = date_trunc('month', current_date) - interval '1 month' where "
                           "c.evento = '") +
               evento + "')";
    };
    EXPECT_EQ(um("select coalesce(string_agg(coalesce(m.idpessoa, f.idpessoa) || ': ' || coalesce(m.horas::text, "
                 "'-') || ' / ' || coalesce(f.referencia::text, '-'), ', '), 'iguais') from (select e.idpessoa, "
                 "round((sum(extract(epoch from e.qtdhorasadicnoturno - timestamp '1899-12-30')) / 3600)::numeric, "
                 "2) horas from pt_espelhoponto e join pessoas p on p.id = e.idpessoa and p.tipopessoa = 'F' where" +
                 mesPassado +
                 " group by e.idpessoa having sum(extract(epoch from e.qtdhorasadicnoturno - timestamp "
                 "'1899-12-30')) > 0) m full join " +
                 contraCheque("PT03") + " f on f.idpessoa = m.idpessoa where m.horas is distinct from f.referencia"),
              "iguais");
    EXPECT_EQ(um("select coalesce(string_agg(coalesce(m.idpessoa, f.idpessoa) || ': ' || coalesce(m.dias::text, "
                 "'-') || ' / ' || coalesce(f.referencia::text, '-'), ', '), 'iguais') from (select e.idpessoa, "
                 "count(*)::numeric dias from pt_espelhoponto e join pessoas p on p.id = e.idpessoa and p.tipopessoa "
                 "= 'F' where" +
                 mesPassado +
                 " and e.irregularidade::bigint & (1::bigint << 8) <> 0 group by e.idpessoa) m full join " +
                 contraCheque("PT04") + " f on f.idpessoa = m.idpessoa where m.dias is distinct from f.referencia"),
              "iguais");

    // A vacation, a leave or a recess takes its days off the clock: no punch, no absence, the movement on the day.
    const std::string dentro = " from pt_espelhoponto e join pessoas_movimentacoes m on m.idpessoa = e.idpessoa and "
                               "e.dataponto between m.datainicial and coalesce(m.datafinal, e.dataponto) join "
                               "tabela_movimentacoes t on t.codigo = m.codmovimentacao and t.influenciaponto = '1' "
                               "where e.dataponto < current_date";
    EXPECT_NE(um("select count(*)" + dentro), "0");
    EXPECT_EQ(um("select count(*)" + dentro +
                 " and (e.qtdhorasfalta > timestamp '1899-12-30' or e.real_horarioentrada is not null or "
                 "e.codmovimentacao is null)"),
              "0");
    EXPECT_EQ(um("select count(*) from pt_periodos_pessoas s join pt_periodos p on p.id = s.idperiodo where "
                 "p.datainicio <= current_date and p.datafim > current_date and s.processadoparcial is null"),
              "0");

    // The manager's excuse of a member's delay, recalculated and audited.
    EXPECT_EQ(um("select count(*) from pt_justificativas"), "1");
    EXPECT_EQ(um("select count(*) from log_ocorrencias where tabela = 'pt_justificativas' and operacao = 'INC'"), "1");
    EXPECT_EQ(um("select count(*) from pt_justificativas j join pt_espelhoponto e on e.idpessoa = j.idpessoa and "
                 "e.dataponto = j.dataespelhoponto where e.qtdhorasfalta > timestamp '1899-12-30'"),
              "0");
    // The run left no lock behind.
    EXPECT_EQ(um("select count(*) from controle_processamento"), "0");

    // A punch made on the portal, as the punch page makes it, after the run: an office worker's exit of his latest
    // whole day, made 67 minutes later than the one the demo wrote. Nothing calculates it until the run is made again,
    // which brings it into the mirror and launches no second justification.
    const TPgResult dia = c->executar(
        "select b.idPessoa, to_char(b.dataBatimento, 'YYYY-MM-DD'), max(b.id), to_char(max(b.horaBatimento) + interval "
        "'67 minutes', 'HH24:MI') from pt_batimentos b join pt_pessoas_escalas s on s.idPessoa = b.idPessoa and "
        "s.codEscala = 'SEMC' join pessoas p on p.id = b.idPessoa and p.tipoPessoa = 'F' where b.dataBatimento < "
        "current_date group by b.idPessoa, b.dataBatimento having "
        "count(*) = 4 order by b.dataBatimento desc, b.idPessoa limit 1");
    ASSERT_EQ(dia.linhas(), 1);
    const std::string pessoa = dia.valor(0, 0), data = dia.valor(0, 1), hora = dia.valor(0, 3);
    c->Execute(std::string("delete from pt_batimentos where id = ") + dia.valor(0, 2));
    ASSERT_NE(um("select pck_kv9_ponto.registrarBatimento(" + pessoa + ")"), "");
    c->Execute("update pt_batimentos set dataBatimento = '" + data + "', horaBatimento = timestamp '1899-12-30 " +
               hora + "' where idPessoa = " + pessoa + " and origem = 'W'");
    const std::string saidaNoEspelho = "select to_char(real_horariosaida, 'HH24:MI') from pt_espelhoponto where "
                                       "idPessoa = " +
                                       pessoa + " and dataPonto = '" + data + "'";
    EXPECT_NE(um(saidaNoEspelho), hora);
    std::ostringstream deNovo;
    {
        const TServidorSemWeb servidor(parametros());
        EXPECT_FALSE(calcularPontoDemo(deNovo).justificou);
    }
    EXPECT_EQ(um(saidaNoEspelho), hora) << deNovo.str();
    EXPECT_EQ(um("select count(*) from pt_justificativas"), "1") << deNovo.str();
}

} // namespace
