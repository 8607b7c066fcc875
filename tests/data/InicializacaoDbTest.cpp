#include "Constantes.h"
#include "support/ServicosTeste.h"
#include "uInicializacao.h"

#include <gtest/gtest.h>

namespace
{
using InicializacaoDb = ServicosDb;

struct CasoTipoBanco
{
    const char* schemaProducao; // nullptr: NULL
    TTipoBanco tipo;
    const char* descricao;
};
} // namespace

TEST_F(InicializacaoDb, ClassificaOBancoPeloSchemaDeProducao)
{
    const std::string esquemaMaiusculo = "  " + AnsiUpperCase(esquema) + " ";
    const CasoTipoBanco casos[] = {
        {esquemaMaiusculo.c_str(), tbProducao, "Produção"},
        {"OUTRO_SCHEMA", tbTeste, "Teste"},
        {"   ", tbIndefinido, "Indefinido"},
        {nullptr, tbIndefinido, "Indefinido"},
    };
    sql("insert into configuracoes (mascaraDepartamento) values ('9')");
    for (const CasoTipoBanco& caso : casos)
    {
        SCOPED_TRACE(caso.descricao);
        sql(caso.schemaProducao ? "update configuracoes set SchemaProducao = '" + std::string(caso.schemaProducao) + "'"
                                : "update configuracoes set SchemaProducao = null");
        checarTipoBanco(esquema);
        EXPECT_EQ(getTipoBancoSchema(), caso.tipo);
        EXPECT_EQ(getDescTipoBanco(), caso.descricao);
    }

    // No settings row, and settings without the column.
    sql("delete from configuracoes");
    checarTipoBanco(esquema);
    EXPECT_EQ(getTipoBancoSchema(), tbIndefinido);
    sql("update configuracoes set SchemaProducao = null; insert into configuracoes (mascaraDepartamento) values ('9');"
        "alter table configuracoes drop column SchemaProducao");
    checarTipoBanco();
    EXPECT_EQ(getDescTipoBanco(), "Indefinido");
}

TEST_F(InicializacaoDb, MascaraDoDepartamentoDaCompetenciaEmUso)
{
    sql("insert into configuracoes (mascaraDepartamento) values ('99.999');"
        "insert into hist_configuracoes (mascaraDepartamento, mes, ano) values ('9.99.9', 1, 2024);"
        "insert into competencias (id, ano, mes) overriding system value values (1, 2024, 1), (2, 2024, 2);"
        "insert into fp_processos (idCompetencia, fechado) values (1, '1'), (2, '0')");

    // RH: always the current settings, whatever the session's competences.
    contexto.modulo = "RH";
    getCompetenciaFolha()->setCompetencia(1);
    carregarMascaraDepartamento();
    EXPECT_EQ(MASK_DEPARTAMENTO(), "99\\.999;0; ");

    // Payroll on a closed month: that month's copy.
    contexto.modulo = "FP";
    carregarMascaraDepartamento();
    EXPECT_EQ(MASK_DEPARTAMENTO(), "9\\.99\\.9;0; ");

    // A past month without a copy falls back to the current settings.
    sql("delete from hist_configuracoes");
    carregarMascaraDepartamento();
    EXPECT_EQ(MASK_DEPARTAMENTO(), "99\\.999;0; ");

    // No settings at all, or no readable ones: the default layout.
    sql("delete from configuracoes");
    carregarMascaraDepartamento();
    EXPECT_EQ(MASK_DEPARTAMENTO(), "999\\.999\\.999\\.9999;0; ");
    setMascaraDepartamento("");
    sql("drop table configuracoes");
    carregarMascaraDepartamento();
    EXPECT_EQ(MASK_DEPARTAMENTO(), "999\\.999\\.999\\.9999;0; ");
}
