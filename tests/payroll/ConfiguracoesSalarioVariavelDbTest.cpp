/*
 * Checks which people an event of variable pay applies to. The fixture places three people in
 * different positions and payment groups, restricts one event and leaves another open, and
 * configurar() adds the general switch and an optional exclusion formula. The tests then ask
 * TConfiguracoesSalarioVariavel about one person and event at a time, changing the purpose, the
 * rows or the formula, and finally check how a broken formula is reported.
 */
#include "FormulaBanco.h"
#include "support/FolhaCatalogoLidoDb.h"
#include "uConfiguracoesSalarioVariavel.h"
#include "uExceptions.h"

#include <gtest/gtest.h>

namespace
{
class FiltrosSalarioVariavel : public FolhaCatalogoLidoDb
{
protected:
    void SetUp() override
    {
        FolhaCatalogoLidoDb::SetUp();
        if (HasFatalFailure())
            return;
        // Position 10 in group 2 (9101), in group 3 (9102), position 20 in group 2 (9103).
        // Keys are not checked while these rows change, as while the fixture writes them.
        c->Execute("set session_replication_role = replica;"
                   "update pessoas set codCargo = '10', idGrupoPagamento = 2 where id = 9101;"
                   "update pessoas set codCargo = '10', idGrupoPagamento = 3 where id = 9102;"
                   "update pessoas set codCargo = '20', idGrupoPagamento = 2 where id = 9103;"
                   "set session_replication_role = origin");
        // The fixture's own settings go first, so the row written by configurar() is the one in
        // force.
        c->Execute("delete from fp_config_salario_variavel");
        inserir("fp_salario_variavel", {{"id", "9101"}, {"evento", "'HE50'"}, {"idgrupopagamento", "2"}});
        inserir("fp_salario_variavel_cargos", {{"idsalariovariavel", "9101"}, {"codcargo", "'10'"}});
        inserir("fp_salario_variavel", {{"id", "9102"}, {"evento", "'COMI'"}});
    }
    // Switches the filters on or off for vacations. A null formula leaves codformula null;
    // otherwise the formula is stored first as EXCL, with a logical result, and the configuration
    // refers to it by that code.
    void configurar(const char* aplicaFerias, const char* formula)
    {
        if (formula)
            inserir("formulas", {{"codigo", "'EXCL'"}, {"formula", q(formula)}, {"tiporetorno", "'L'"}});
        inserir("fp_config_salario_variavel",
                {{"aplicaferias", q(aplicaFerias)}, {"codformula", formula ? "'EXCL'" : "null"}});
    }
};

TEST_F(FiltrosSalarioVariavel, positionRestrictionsByGroupAndTheSwitch)
{
    configurar("1", nullptr);
    TFormulaContextoBanco banco(*c);
    TConfiguracoesSalarioVariavel filtros(*c, &banco, 'F', 3, 2024);
    EXPECT_TRUE(filtros.calcularEvento(9101, "HE50"));      // position 10, group 2
    EXPECT_FALSE(filtros.calcularEvento(9102, "HE50"));     // group 3 has no row of its own
    EXPECT_FALSE(filtros.calcularEvento(9103, "HE50"));     // another position
    EXPECT_TRUE(filtros.calcularEvento(9103, "COMI"));      // an event restricted to nobody
    // '3' overrides the 'F' given to the constructor for this call. configurar() turned on
    // vacations alone, so the position rule that refused 9102 above does not apply.
    EXPECT_TRUE(filtros.calcularEvento(9102, "HE50", '3')); // the 13th salary's switch is off
    EXPECT_FALSE(filtros.utilizarApenasMedia(9101, 'F'));

    // A row without group lets position 10 of any group in.
    inserir("fp_salario_variavel", {{"id", "9103"}, {"evento", "'HE50'"}});
    inserir("fp_salario_variavel_cargos", {{"idsalariovariavel", "9103"}, {"codcargo", "'10'"}});
    // A new object built after the inserts, so the result does not depend on when the first one
    // read its rows.
    TConfiguracoesSalarioVariavel recarregado(*c, &banco, 'F', 3, 2024);
    EXPECT_TRUE(recarregado.calcularEvento(9102, "HE50"));
}

TEST_F(FiltrosSalarioVariavel, theExclusionFormulaNamesWhoIsLeftOut)
{
    // A true result leaves the person out. 9101 is in group 2 but its id is not above 9102, so it
    // stays; 9103 meets both conditions.
    configurar("1", "resultado := colaborador.idgrupopagamento = 2 E colaborador.id > 9102");
    TFormulaContextoBanco banco(*c);
    TConfiguracoesSalarioVariavel filtros(*c, &banco, 'F', 3, 2024);
    EXPECT_TRUE(filtros.calcularEvento(9101, "COMI"));
    EXPECT_FALSE(filtros.calcularEvento(9103, "COMI"));
    filtros.setAplicacao('R'); // switched off: nobody is left out
    EXPECT_TRUE(filtros.calcularEvento(9103, "COMI"));
}

TEST_F(FiltrosSalarioVariavel, aFormulaThatCannotBeParsedIsReported)
{
    configurar("1", "resultado := (");
    TFormulaContextoBanco banco(*c);
    // Built outside the try: the broken formula must not stop construction, and the error has to
    // come from calcularEvento.
    TConfiguracoesSalarioVariavel filtros(*c, &banco, 'F', 3, 2024);
    try
    {
        filtros.calcularEvento(9101, "COMI");
        FAIL();
    }
    catch (const EBaseException& e)
    {
        // The message has to name the formula's code, so that the user can find it.
        EXPECT_NE(std::string(e.what()).find("A fórmula EXCL da configuração do salário variável"), std::string::npos)
            << e.what();
    }
}
} // namespace
