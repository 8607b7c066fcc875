#include "../data/support/PoolTeste.h"
#include "View.h"
#include "uEstruturaRH.h"

#include <gtest/gtest.h>

namespace
{

// The catalogue that the portal builds at pool start, on a schema made by `db init` whose custom_campos has rows.
class CamposExtrasDb : public PoolTeste
{
protected:
    bool comCatalogo() override { return true; }

    void SetUp() override
    {
        PoolTeste::SetUp();
        if (HasFatalFailure())
            return;
        auto conexao = conectar();
        conexao->Execute("insert into custom_campos (nome, descricao, tabela, tipo, tamanho, valordefault, precisao) "
                         "values ('vlAdicional', 'Valor adicional', 'pessoas', 'M', 13, '0,5', 2), "
                         "('obsExtra', 'Observação extra', 'cargos', 'B', 40, null, null)");
        pool->iniciarPool();
        anterior = std::move(dbStruct);
    }

    void TearDown() override
    {
        dbStruct = std::move(anterior);
        PoolTeste::TearDown();
    }

    std::unique_ptr<TEstruturaAbstract> anterior;
};

TEST_F(CamposExtrasDb, OCatalogoDoPortalRecebeAsColunasDeCustomCampos)
{
    dbStruct = std::make_unique<TEstruturaRH>();
    dbStruct->montarCamposExtras();
    const TDatabase& db = *dbStruct->fEstrutura;

    const TCampo* valor = db.getTabela("pessoas")->getCampoAdicional("vladicional");
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->getTipo(), tcDecimal);
    EXPECT_EQ(valor->getTamanho(), 13);
    EXPECT_EQ(valor->getPrecisao(), 2);
    EXPECT_EQ(valor->getDefault(), "0.5");
    EXPECT_NE(db.getTabela("hist_pessoas")->getCampoAdicional("vladicional"), nullptr);
    ASSERT_NE(db.getView("funcionarios"), nullptr);
    EXPECT_NE(db.getView("funcionarios")->getField("vlAdicional"), nullptr);

    const TCampo* obs = db.getTabela("cargos")->getCampoAdicional("obsextra");
    ASSERT_NE(obs, nullptr);
    EXPECT_EQ(obs->getTipo(), tcVarchar);
    EXPECT_EQ(obs->getTamanho(), 40);
    EXPECT_EQ(obs->getDescricao(), "Observação extra");
}

} // namespace
