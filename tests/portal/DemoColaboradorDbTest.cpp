// What the employee pages find in the demo company as `db demo` loads it for 15/03/2024: birthdays in the boards'
// window, benefits held and offered through their concession formulas, and monthly benefit movements.
#include "../data/support/PoolTeste.h"
#include "CatalogoTeste.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "DateTime.h"
#include "EsquemaLido.h"
#include "Formatacao.h"
#include "Texto.h"
#include "uBeneficiosColaborador.h"
#include "uHomeColaborador.h"

#include <gtest/gtest.h>

namespace
{

class DemoColaboradorLidoDb : public PoolTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Demo); }
    static void SetUpTestSuite() { CatalogoTeste::instalar(); }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }
    std::string valor(const std::string& sql) { return conectar()->executar(sql).valor(0, 0); }
};

TEST_F(DemoColaboradorLidoDb, MoreThanFiveBirthdaysFallInTheWindowAndOneIsHidden)
{
    const TJanelaAniversario janela = janelaAniversario(EncodeDate(2024, 3, 15));
    TFiltroAniversario filtro;
    filtro.tiposPessoa = tiposPessoaPainel(valor("select acesso_painel_aniv from portal_configuracao"));
    const std::unique_ptr<TExADOQuery> q = abrirAniversariantes(janela, filtro);
    EXPECT_GT(q->RecordCount(), 5);
    // Yesterday's birthday is the first of the list.
    ASSERT_FALSE(q->IsEmpty());
    EXPECT_EQ(q->FieldByName("dataniver").AsString(), "14/03");
    EXPECT_EQ(valor("select count(*) from pessoas where portal_exibirListaAniversario = '0' and inativo = '0' and "
                    "to_char(dataNascimento, 'MMDD') between '0314' and '0412'"),
              "1");
}

TEST_F(DemoColaboradorLidoDb, AnEmployeeHoldsTwoBenefitsIsOfferedTheTrueFormulaOnlyAndHasMovements)
{
    // A member of the production team: the transport and food vouchers are his.
    const std::string id = valor("select min(p.id) from pessoas p join pessoas_beneficios b on b.idPessoa = p.id "
                                 "and b.codBeneficio = 'VT1' where p.tipoPessoa = 'F'");
    ASSERT_FALSE(id.empty());
    TPerfilBeneficio perfil;
    perfil.id = static_cast<int32_t>(StrToInt(id));
    perfil.codHierarquia = valor("select codHierarquia from pessoas where id = " + id);
    perfil.codDepartamento = valor("select codDepartamento from pessoas where id = " + id);
    perfil.tipoPessoa = "F";
    std::vector<std::string> oferecidos;
    const std::unique_ptr<TExADOQuery> q = abrirBeneficiosOferecidos(perfil, EncodeDate(2024, 3, 15));
    aplicarFormulasConcessao(*q, perfil.id);
    for (q->First(); !q->Eof(); q->Next())
        oferecidos.push_back(Trim(q->FieldByName("codigo").AsString()));
    // The health plan's formula grants it to nobody; the meal voucher's to every paid person.
    EXPECT_EQ(oferecidos, std::vector<std::string>{"VR1"});
    EXPECT_EQ(abrirBeneficiosColaborador(perfil.id)->RecordCount(), 2);
    // February 2024, the latest closed month, has both vouchers' movements.
    EXPECT_EQ(abrirMovimentosBeneficios(perfil.id, 2024, 2)->RecordCount(), 2);
    EXPECT_TRUE(abrirMovimentosBeneficios(perfil.id, 2024, 3)->IsEmpty());
}

} // namespace
