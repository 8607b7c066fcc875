// The demo company's income statements: the released year, the employee with two registrations under one CPF, her
// profit sharing merged into the salaried statement, her dependant's deductions and the configured responsible person.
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

class DirfDemoLidoDb : public PgTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Demo); }
    static void SetUpTestSuite() { CatalogoTeste::instalar(); }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }
};

TEST_F(DirfDemoLidoDb, theDemoEmployeeWithTwoRegistrationsGetsHerStatement)
{
    auto c = conectar();
    const TPgResult ano = c->executar("select ano from portal_dirf where disponivel = '1'");
    ASSERT_EQ(ano.linhas(), 1);
    const TPgResult pessoa =
        c->executar("select p.id, p.cpf, p.codHierarquia from pessoas p where p.inativo = '0' and p.cpf in (select "
                    "cpf from pessoas group by cpf having count(*) > 1)");
    ASSERT_EQ(pessoa.linhas(), 1);
    EXPECT_NE(std::string(c->executar("select idModeloCompRendimentos from portal_configuracao").valor(0, 0)), "");

    TDirfAdapterPortal adapter;
    adapter.setConexao(c.get());
    adapter.setIdPessoa(StrToInt(pessoa.valor(0, 0)));
    adapter.setCpfColab(pessoa.valor(0, 1));
    adapter.setCodHierarquia(pessoa.valor(0, 2));
    adapter.setChecarRendimento(true);
    adapter.setAnoCalendario(ano.valor(0, 0));
    adapter.setTipoGeracao("N");
    auto remunerados = consultarRemunerados(*c, adapter, adapter.getTabelaDirf(), ano.valor(0, 0), false);
    std::string codigos;
    for (remunerados->First(); !remunerados->Eof(); remunerados->Next())
        codigos += remunerados->FieldByName("codRetencao").AsString() + ";";
    EXPECT_EQ(codigos, "0588;0561;");

    TDirfAdapterPortal daPessoa;
    daPessoa.setConexao(c.get());
    daPessoa.setIdPessoa(StrToInt(pessoa.valor(0, 0)));
    daPessoa.setCodHierarquia(pessoa.valor(0, 2));
    daPessoa.setTipoInscricao("1");
    daPessoa.setAnoCalendario(ano.valor(0, 0));
    daPessoa.setTipoGeracao("N");
    daPessoa.getTabelaDirf()
        .FieldByName("respNome")
        .setAsString(c->executar("select valor from variaveis where rotina = 'FORMDIRF'").valor(0, 0));
    TGeracaoDirf dirf(daPessoa, *c);
    dirf.setDataServidor(EncodeDate(StrToInt(ano.valor(0, 0)) + 1, 1, 15));
    dirf.setModuloBeneficios(false);
    dirf.Gerar();
    TValoresDirf valores(daPessoa, dirf, *c);
    valores.processarTabela();
    TDataSet& v = valores.getDatasetValores();
    ASSERT_EQ(v.RecordCount(), 1);
    v.First();
    EXPECT_EQ(v.FieldByName("pessoa_receita").AsString(), "0561");
    EXPECT_GT(v.FieldByName("rendimentosInclusiveFerias").AsCurrency(), Currency());
    // The dependant's deductions reach the months (the box takes the simplified deduction when it is larger).
    EXPECT_TRUE(
        dirf.DataSetValores().Locate("chaveRecCpfIdent", Variant("0561;" + std::string(pessoa.valor(0, 1)) + ";RTDP")));
    // The profit share of 1850.00, exempt by its own table (up to 6677.55 in 2023): nothing withheld on it.
    EXPECT_EQ(v.FieldByName("outros_tribexclusiva").AsCurrency(), Currency::fromDecimalText("1850.00"));
    EXPECT_NE(v.FieldByName("informacoesComplementares").AsString().find("Participação nos Lucros"), std::string::npos);
    EXPECT_NE(v.FieldByName("resp_nome").AsString(), "");
}

} // namespace
