/*
 * Checks the log of issued receipts against a test database: the codes of the document kinds, the
 * registration of an issue and its signature. A row is found again by person, kind code and key,
 * so registering twice updates it and signing fills it in. Signing a time-clock mirror also
 * changes the period table, whether or not the log has a row.
 */
#include "support/ReciboCatalogoDb.h"
#include "uExceptions.h"
#include "uLogComprovantes.h"

#include <gtest/gtest.h>

namespace
{
class LogComprovantesLidoDb : public ReciboCatalogoDb
{
protected:
    void SetUp() override
    {
        ReciboCatalogoDb::SetUp();
        if (HasFatalFailure())
            return;
        // The person whose receipts are registered and signed below.
        inserir("pessoas", {{"id", "9301"}, {"tipopessoa", "'F'"}});
    }
    // Flattens the log, in insertion order, to person/code/key/address; a dash marks an unsigned
    // row.
    std::string linhas() const
    {
        const TPgResult r = c->executar("select idpessoa || '/' || rotina || '/' || chave || '/' ||"
                                        " coalesce(ipassinante, '-') from log_emissao_comprovantes order by id");
        std::string s;
        for (int i = 0; i < r.linhas(); ++i)
            s += std::string(r.valor(i, 0)) + ";";
        return s;
    }
};

TEST(LogComprovantes, kindCodesBothWays)
{
    const std::pair<TTuvexLogReciboTipo, const char*> casos[] = {
        {lrPagamento, "RECPAG"}, {lrFerias, "FERIAS"}, {lrRendimentos, "INFREN"}, {lrEspelhoPonto, "ESPPTO"}};
    for (const auto& [tipo, codigo] : casos)
    {
        EXPECT_EQ(TTuvexLogRecibo::getTipo(tipo), codigo);
        EXPECT_EQ(TTuvexLogRecibo::getTipo(std::string(codigo)), tipo);
    }
    // Two kinds share RECPAG, so the mapping is not one to one: the code leads back to
    // lrPagamento.
    EXPECT_EQ(TTuvexLogRecibo::getTipo(lrProLabore), "RECPAG");
    // Codes must match exactly; lower case, an empty text and a trailing space each raise.
    for (const char* invalido : {"recpag", "", "RECPAG "})
        try
        {
            TTuvexLogRecibo::getTipo(std::string(invalido));
            ADD_FAILURE() << invalido;
        }
        catch (const EBaseException& e)
        {
            EXPECT_EQ(std::string(e.what()), std::string("Tipo de documento inválido (") + invalido + ")");
        }
}

TEST_F(LogComprovantesLidoDb, aSecondIssueMovesTheTimeAndKeepsTheSignature)
{
    TTuvexLogRecibo::registrar(lrPagamento, 9301, 77, *c);
    // Backdates the first issue so that the later registration visibly moves the time.
    c->Execute("update log_emissao_comprovantes set dataemissao = '2020-01-01'");
    // Signing reports true because the row exists.
    EXPECT_TRUE(TTuvexLogRecibo::assinar(lrPagamento, 9301, "77", 9301, "10.0.0.9", *c));
    // A director's receipt of the same process shares the payslip's row.
    TTuvexLogRecibo::registrar(lrProLabore, 9301, "77", *c);
    TTuvexLogRecibo::registrar(lrRendimentos, 9301, "2024", *c);
    EXPECT_EQ(linhas(), "9301/RECPAG/77/10.0.0.9;9301/INFREN/2024/-;");
    // One row proves both effects of the second registration: a new issue time, and the signature
    // still there.
    EXPECT_EQ(valor("select count(*) from log_emissao_comprovantes where rotina = 'RECPAG'"
                    " and dataemissao > '2020-01-02' and dhassinatura is not null and idpessoaass = 9301"),
              "1");
}

TEST_F(LogComprovantesLidoDb, signingAMirrorLocksItsPeriodEvenWithoutALogRow)
{
    inserir("pt_periodos", {{"id", "556"}});
    inserir("pt_periodos_pessoas", {{"id", "555"}, {"idperiodo", "556"}, {"idpessoa", "9301"}, {"bloqueado", "'0'"}});
    // False says that no log row was signed, yet the period row 555 is locked, as the next line
    // reads.
    EXPECT_FALSE(TTuvexLogRecibo::assinar(lrEspelhoPonto, 9301, "555", 9301, "::1", *c));
    EXPECT_EQ(valor("select bloqueado from pt_periodos_pessoas where id = 555"), "1");
    EXPECT_EQ(linhas(), "");
    EXPECT_FALSE(TTuvexLogRecibo::assinar(lrFerias, 9301, "555", 9301, "::1", *c));
}
} // namespace
