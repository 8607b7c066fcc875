/*
 * Runs a stored procedure with output parameters through a small TProceduresGeral subclass and
 * checks the names it builds, the values it returns and the error lines it collects. The fixture
 * creates the procedures in PostgreSQL first. Each test then makes its own caller, whose package
 * is the test's schema when a real call is made. A failed call turns into lines in the caller's
 * error list instead of an exception.
 */
#include "PgTeste.h"
#include "uProceduresGeral.h"

#include <gtest/gtest.h>

namespace
{
// A caller whose package is the test's schema.
class TProcedimentosTeste : public TProceduresGeral
{
public:
    TProcedimentosTeste(TADOConnection* c, std::string pacote, std::string instancia = "")
        : TProceduresGeral(c, std::move(instancia)), fPacote(std::move(pacote))
    {
    }
    // Used when setProcedureAtual gets an empty package, so "dividir" resolves to the test
    // schema's procedure.
    std::string getNomePackage() override { return fPacote; }

    // As the suite's callers do: name, parameters, execute; a failure becomes an error line.
    int dividir(int a, int b, int& resto)
    {
        setProcedureAtual("dividir", "");
        // The same object is called twice in one test, so the parameters of the earlier call must
        // go first.
        getParameters().Clear();
        getParameters().CreateParam("p_a", TFieldType::ftInteger, TParamDirection::pdInput).setValue(Variant(a));
        getParameters().CreateParam("p_b", TFieldType::ftInteger, TParamDirection::pdInput).setValue(Variant(b));
        getParameters().CreateParam("p_q", TFieldType::ftInteger, TParamDirection::pdOutput);
        getParameters().CreateParam("p_r", TFieldType::ftInteger, TParamDirection::pdOutput);
        try
        {
            executeProcedure();
        }
        catch (const EDatabaseError& e)
        {
            // Pushed before mensagemErroPadrao so that the exception's own text is the first line
            // of the report.
            erros.push_back(e.what());
            mensagemErroPadrao(7);
            // `resto` keeps the caller's value on this path.
            return 0;
        }
        resto = static_cast<int>(getParameters().ParamByName("p_r").Value().asInteger());
        return static_cast<int>(getParameters().ParamByName("p_q").Value().asInteger());
    }

private:
    std::string fPacote;
};

// The error procedure lives in one schema shared by all tests, so its creation runs under a
// transaction-level advisory lock, which the commit releases; concurrent runs then don't collide
// on it.
class ProceduresGeralDb : public PgTeste
{
protected:
    void SetUp() override
    {
        PgTeste::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before connecting.
        if (HasFatalFailure())
            return;
        c = conectar();
        c->Execute("create procedure " + esquema +
                   ".dividir(p_a int, p_b int, out p_q int, out p_r int) language plpgsql as "
                   "$$ begin p_q := p_a / p_b; p_r := p_a % p_b; end $$");
        // The database's error procedure, shared by every schema of the cluster.
        c->Execute("begin; select pg_advisory_xact_lock(424242); create schema if not exists pck_mrv_utils;"
                   "create or replace procedure pck_mrv_utils.geterror(out p_nError int, out p_sParams varchar,"
                   " out p_sContext varchar, out p_nErrorOra int, out p_sErrorMsg varchar) language plpgsql as"
                   " $$ begin p_nError := 1; p_sParams := 'a=1'; p_sContext := 'dividir'; p_nErrorOra := 1476;"
                   " p_sErrorMsg := 'divisor is equal to zero'; end $$; commit");
    }
    std::unique_ptr<TADOConnection> c;
};
} // namespace

TEST_F(ProceduresGeralDb, NomesQualificados)
{
    struct Caso
    {
        const char* instancia;
        const char* pacoteDaClasse;
        const char* pacote;
        const char* esperado;
    };
    // The instance prefix is kept as given, dot included; a package passed in wins over the
    // class's, and with neither the bare name remains.
    const Caso casos[] = {{"RH.", "PCK_KV9_PONTO", "PCK_X", "RH.PCK_X.p"},
                          {"RH.", "PCK_KV9_PONTO", "", "RH.PCK_KV9_PONTO.p"},
                          {"", "PCK_KV9_PONTO", "PCK_X", "PCK_X.p"},
                          {"", "PCK_KV9_PONTO", "", "PCK_KV9_PONTO.p"},
                          {"", "", "", "p"}};
    for (const auto& k : casos)
    {
        TProcedimentosTeste t(nullptr, k.pacoteDaClasse, k.instancia);
        t.setProcedureAtual("p", k.pacote);
        EXPECT_EQ(t.getProcedureAtual(), k.esperado);
        EXPECT_EQ(t.getProcedure().ProcedureName(), k.esperado);
        EXPECT_FALSE(t.isConectado());
    }
    TProcedimentosTeste t(nullptr, "X");
    EXPECT_FALSE(t.existsOcorrencias());
    // A warning alone, with no error, counts as an occurrence.
    t.getAdvertencias().push_back("aviso");
    EXPECT_TRUE(t.existsOcorrencias());
}

TEST_F(ProceduresGeralDb, ProcedimentoComSaidasERelatorioDeErroPadrao)
{
    TProcedimentosTeste t(c.get(), esquema);
    // Starts at a value the division cannot give, so the 2 from 17 % 5 must come from the output
    // parameter.
    int resto = -1;
    EXPECT_EQ(t.dividir(17, 5, resto), 3);
    EXPECT_EQ(resto, 2);
    EXPECT_FALSE(t.existsOcorrencias());

    t.dividir(1, 0, resto);
    // The 7 is the code passed by dividir; the lines from "Parâmetros" to "Mensagem de erro" carry
    // the fixture procedure's fixed values, hence a=1 whatever the arguments.
    const std::vector<std::string> esperado{"division by zero",
                                            "Package: " + esquema + ".dividir",
                                            "Erro: 7",
                                            "Parâmetros: a=1",
                                            "Contexto: dividir",
                                            "Erro Oracle: 1476",
                                            "Mensagem de erro: divisor is equal to zero",
                                            std::string(103, '-')};
    EXPECT_EQ(t.getErros(), esperado);
}
