// The 13th salary's box of the demo company's income statements, as an employee checks it against his 13th payslip:
// line 01 the 13th net of its social security, dependants and income tax, line 02 the income tax withheld on it.
#include "ADOQuery.h"
#include "CatalogoTeste.h"
#include "EsquemaLido.h"
#include "PgTeste.h"
#include "uDirfAdapter.h"
#include "uGeracaoDirf.h"
#include "uValoresDirf.h"

#include <gtest/gtest.h>

namespace
{

class DecimoTerceiroDemoLidoDb : public PgTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Demo); }
    static void SetUpTestSuite() { CatalogoTeste::instalar(); }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }
};

struct TLinhas13
{
    std::string liquido, imposto;
};

// Lines 01 and 02 of box 05 of the person's salaried statement (code 0561) for the year, as the page prints it.
TLinhas13 linhasDoInforme(TADOConnection& c, int idPessoa, const std::string& ano)
{
    const TPgResult p = c.executar("select codHierarquia from pessoas where id = " + std::to_string(idPessoa));
    TDirfAdapterPortal adapter;
    adapter.setConexao(&c);
    adapter.setIdPessoa(idPessoa);
    adapter.setCodHierarquia(p.valor(0, 0));
    adapter.setTipoInscricao("1");
    adapter.setAnoCalendario(ano);
    adapter.setTipoGeracao("N");
    TGeracaoDirf dirf(adapter, c);
    dirf.setDataServidor(EncodeDate(static_cast<int>(StrToInt(ano)) + 1, 1, 15));
    dirf.setModuloBeneficios(false);
    dirf.Gerar();
    TValoresDirf valores(adapter, dirf, c);
    valores.processarTabela();
    TDataSet& v = valores.getDatasetValores();
    for (v.First(); !v.Eof(); v.Next())
        if (v.FieldByName("pessoa_receita").AsString() == "0561")
            return {FormatCurr("0.00", v.FieldByName("decimoTerceiroSalario").AsCurrency()),
                    FormatCurr("0.00", v.FieldByName("irrfPago13").AsCurrency())};
    return {"sem informe", "sem informe"};
}

// Every employee paid a 13th in the released year: the statement's 13th lines are his 13th payslip's gross less the
// social security, the dependants' deduction and the income tax it shows, and that income tax.
TEST_F(DecimoTerceiroDemoLidoDb, theThirteenthsLinesAreTheThirteenthPayslipsFigures)
{
    auto c = conectar();
    const std::string ano = c->executar("select ano from portal_dirf where disponivel = '1'").valor(0, 0);
    // The 13th payslip (the "f13" process) as its lines read: the 13th salary, the INSS and IRRF deductions, and the
    // dependants' deduction of the income-tax base.
    const TPgResult recibos = c->executar(
        "select p.id, p.nome, sum(case when e.tipo = 'V' and e.baseIRRF = 'S' then c.valor else 0 end) - sum(case when "
        "(e.tipo = 'D' and (e.nome like 'INSS%' or e.nome like 'IRRF%')) or (e.tipo = 'B' and e.nome like 'Dedução "
        "dependentes%') then c.valor else 0 end), sum(case when e.tipo = 'D' and e.nome like 'IRRF%' then c.valor else "
        "0 end), count(*) filter (where e.tipo = 'B' and e.nome like 'Dedução dependentes%') from fp_calculado c join "
        "fp_eventos e on e.codigo = c.evento join fp_processos pr on pr.id = c.idProcesso join competencias k on k.id "
        "= pr.idCompetencia join pessoas p on p.id = c.idPessoa where pr.processo = 'f13' and k.ano = " +
        ano + " and p.tipoPessoa = 'F' group by p.id, p.nome order by p.id");
    ASSERT_GT(recibos.linhas(), 10);
    int comImposto = 0, comDependente = 0;
    for (int i = 0; i < recibos.linhas(); ++i)
    {
        const TLinhas13 informe = linhasDoInforme(*c, static_cast<int>(StrToInt(recibos.valor(i, 0))), ano);
        const std::string liquido = FormatCurr("0.00", Currency::fromDecimalText(recibos.valor(i, 2)));
        const std::string imposto = FormatCurr("0.00", Currency::fromDecimalText(recibos.valor(i, 3)));
        EXPECT_EQ(informe.liquido, liquido) << recibos.valor(i, 1);
        EXPECT_EQ(informe.imposto, imposto) << recibos.valor(i, 1);
        comImposto += imposto != "0,00";
        comDependente += std::string(recibos.valor(i, 4)) != "0";
    }
    // The comparison covers people who bear the 13th's income tax and people with a dependant.
    EXPECT_GT(comImposto, 3);
    EXPECT_GT(comDependente, 3);

    // By hand, the highest salary's 13th of December 2023: 15.670,00 less the INSS 876,95 and the IRRF 3.183,13.
    const std::string diego =
        c->executar("select id from pessoas where nome = 'Diego Nogueira Carvalho' and tipoPessoa = 'F'").valor(0, 0);
    const TLinhas13 informe = linhasDoInforme(*c, static_cast<int>(StrToInt(diego)), ano);
    EXPECT_EQ(informe.liquido, "11609,92");
    EXPECT_EQ(informe.imposto, "3183,13");
}

} // namespace
