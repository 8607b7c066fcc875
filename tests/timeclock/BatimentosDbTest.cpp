// The lowest stage of the calculation chain against the tables `db init` makes, each test in a transaction that it
// rolls back.
#include "CustomQuery.h"
#include "support/PontoLidoDb.h"
#include "uBatimentos.h"
#include "uExceptions.h"

#include <gtest/gtest.h>
namespace
{
// A chain object whose run period id a test can set, as the run's driver does.
class BatimentosTeste : public TBatimentos
{
public:
    using TBatimentos::TBatimentos;
    void setIdPeriodo(int id) { fIDPeriodo = id; }
    int grupo() const { return idGrupoBatimento; }
    const std::string& grupos() const { return idsGruposBatimento; }
};

// cenario() lays down the groups and people, pessoasDaCarga() runs one load of people with a new
// object, and ids() turns the rows of a query into one comma-separated text, so a single
// comparison checks which rows came and in what order.
class BatimentosLidoDb : public PontoLidoDb
{
protected:
    // March 2024 of competence 1. Group 1 controls punches, group 2 only access. People: 1 in group 1; 2 in group
    // 2; 3 in group 1 but dismissed in February; 4 without a group; 5 in group 1, admitted in April; 6 in group 1
    // without an admission date; 7 in group 1 until 2024-02-29 only.
    void cenario()
    {
        inserir("pt_grupos_batimentos", {{"id", "1"}, {"controlaponto", "'S'"}, {"controlaacesso", "'N'"}});
        inserir("pt_grupos_batimentos", {{"id", "2"}, {"controlaponto", "'N'"}, {"controlaacesso", "'S'"}});
        // Values are passed as SQL text: strings bring their own quotes and a missing date is the
        // bare word null.
        const auto pessoa = [&](const char* id, const char* admissao, const char* rescisao, const char* cpf) {
            inserir("pessoas", {{"id", id},
                                {"codigo", std::string("'") + id + "'"},
                                {"tipopessoa", "'F'"},
                                {"dataadmissao", admissao},
                                {"datarescisao", rescisao},
                                {"cpf", cpf}});
        };
        // The CPFs fall while the ids rise, 900 for person 1 down to 300 for person 7, so an order
        // by CPF cannot be mistaken for an order by id.
        pessoa("1", "'2020-01-01'", "null", "'900'");
        pessoa("2", "'2020-01-01'", "null", "'800'");
        pessoa("3", "'2020-01-01'", "'2024-02-20'", "'700'");
        pessoa("4", "'2020-01-01'", "null", "'600'");
        pessoa("5", "'2024-04-01'", "null", "'500'");
        pessoa("6", "null", "null", "'400'");
        pessoa("7", "'2020-01-01'", "null", "'300'");
        const auto atribuicao = [&](const char* id, const char* pessoa, const char* grupo, const char* fim) {
            inserir("pt_grupos_batimentos_pessoas", {{"id", id},
                                                     {"idpessoa", pessoa},
                                                     {"idgrupobatimento", grupo},
                                                     {"datainicio", "'2024-01-01'"},
                                                     {"datafim", fim}});
        };
        // The assignment ids equal the person ids; there is no number 4 because person 4 stays
        // without a group.
        atribuicao("1", "1", "1", "null");
        atribuicao("2", "2", "2", "null");
        atribuicao("3", "3", "1", "null");
        atribuicao("5", "5", "1", "null");
        atribuicao("6", "6", "1", "null");
        // 2024 is a leap year, so this assignment ends exactly one day before the period starts.
        atribuicao("7", "7", "1", "'2024-02-29'");
        periodoMarco2024();
        inserir("pt_periodos_pessoas", {{"id", "100"}, {"idpessoa", "1"}, {"idperiodo", "10"}, {"bloqueado", "'0'"}});
        inserir("pt_periodos_pessoas", {{"id", "106"}, {"idpessoa", "6"}, {"idperiodo", "10"}, {"bloqueado", "'1'"}});
    }

    // First() rewinds the query, so it may have been read before; no rows give an empty text. The
    // loop leaves the query at its end, so a caller that wants a field afterwards has to call
    // First() again.
    std::string ids(TExADOQuery& q, const char* campo = "id")
    {
        std::string r;
        for (q.First(); !q.Eof(); q.Next())
            r += (r.empty() ? "" : ",") + q.FieldByName(campo).AsString();
        return r;
    }
    std::string pessoasDaCarga(int pessoa, bool acesso, bool refeicao)
    {
        // A new object for each call, so no filter from an earlier load stays in force. A person
        // of 0 means no person filter.
        BatimentosTeste b(*c);
        // These bounds carry times of day, 10:00 and 23:00, while the other tests pass whole
        // dates, so the load is exercised with both.
        b.setPeriodo(EncodeDateTime(2024, 3, 1, 10, 0, 0), EncodeDateTime(2024, 3, 31, 23, 0, 0));
        b.setColaborador(pessoa);
        b.carregarPessoas(acesso, refeicao);
        return ids(*b.getPessoas());
    }
};

TEST_F(BatimentosLidoDb, identifierComesFromTheGeneralParameters)
{
    // The identifier is 'F' both without a parameters row and with an empty value in it. Each
    // check builds a new object, so a value read earlier cannot be used again.
    EXPECT_EQ(BatimentosTeste(*c).getIdentificador(), 'F');
    inserir("pt_parametros_gerais", {{"id", "1"}, {"identificador", "''"}});
    EXPECT_EQ(BatimentosTeste(*c).getIdentificador(), 'F');
    c->Execute("update pt_parametros_gerais set identificador = 'M'");
    EXPECT_EQ(BatimentosTeste(*c).getIdentificador(), 'M');
}

TEST_F(BatimentosLidoDb, groupFilters)
{
    BatimentosTeste b(*c);
    // The text becomes a positive number or 0. Blanks around it are dropped, so " 12 " gives 12,
    // but "1x" gives 0 and not 1.
    const std::pair<const char*, int> grupos[] = {{"", 0}, {"abc", 0}, {"0", 0}, {"-3", 0}, {" 12 ", 12}, {"1x", 0}};
    for (const auto& [texto, id] : grupos)
    {
        b.setGrupoBatimento(texto);
        EXPECT_EQ(b.grupo(), id) << texto;
    }
    b.setIdsGruposBatimento(" 1, 2 ,3");
    EXPECT_EQ(b.grupos(), "1,2,3");
    // Unlike the single group, a list with an entry that is no number is refused with an
    // exception, and the list set before stays in force: after four refusals it is still 1,2,3.
    for (const char* invalida : {"1,a", "1) or (1=1", "1,,2", "1;2"})
        EXPECT_THROW(b.setIdsGruposBatimento(invalida), EArgumentoInvalido) << invalida;
    EXPECT_EQ(b.grupos(), "1,2,3");
    b.setIdsGruposBatimento("");
    EXPECT_EQ(b.grupos(), "");
}

TEST_F(BatimentosLidoDb, peopleOfTheRun)
{
    cenario();
    // Ordered by CPF, the default identifier.
    EXPECT_EQ(pessoasDaCarga(0, false, false), "6,1");
    // With access included, person 2 joins through group 2, and CPFs 400, 800, 900 give the order
    // 6,2,1. Still out are 3 (dismissed), 4 (no group), 5 (admitted later) and 7 (assignment
    // ended).
    EXPECT_EQ(pessoasDaCarga(0, true, false), "6,2,1");
    // A person filter does not apply the dismissal date, but still needs a group that controls punches.
    EXPECT_EQ(pessoasDaCarga(3, false, false), "3");
    EXPECT_EQ(pessoasDaCarga(2, false, false), "");
    // Person 5 has a group that controls punches but is admitted on 1 April, so the admission date
    // still counts under a person filter.
    EXPECT_EQ(pessoasDaCarga(5, false, false), "");

    BatimentosTeste b(*c);
    b.setPeriodo(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    b.setIdsGruposBatimento("2");
    b.carregarPessoas(true, true);
    EXPECT_EQ(ids(*b.getPessoas()), "2");
    b.setGrupoBatimento("1"); // the single group wins over the list
    b.carregarPessoas(true, true);
    EXPECT_EQ(ids(*b.getPessoas()), "6,1");
    // idEspelho is the id of the person's row in pt_periodos_pessoas. Person 6 is loaded although
    // that row is locked.
    EXPECT_EQ(ids(*b.getPessoas(), "idEspelho"), "106,100");
    // The text holds a quote and a condition that is true for any row; the empty result shows that
    // it is compared as a plain name.
    b.setDepartamento("nenhum' or '1'='1");
    b.carregarPessoas(true, true);
    EXPECT_EQ(ids(*b.getPessoas()), "");
    b.fecharConsultas();
    EXPECT_EQ(b.getPessoas(), nullptr);
}

TEST_F(BatimentosLidoDb, punchGroupRangeOfThePeriod)
{
    cenario();
    inserir("competencias", {{"id", "1"}, {"ano", "2024"}, {"mes", "3"}});
    BatimentosTeste b(*c);
    b.setPeriodo(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    b.setIdPeriodo(10);
    TExADOQuery q;
    q.setConnection(c.get());
    // Person 6 is locked in the period, 3 and 5 have no row in it, and person 7's assignment ended before it.
    q.setSQL("select gb.idPessoa, to_char(gb.dataInicio, 'YYYY-MM-DD') || '..' || to_char(gb.dataFim, 'YYYY-MM-DD')"
             " as faixa from (" +
             b.getConsultaGruposBatimentos(true, 1) + ") gb order by 1");
    q.Open();
    EXPECT_EQ(ids(q, "idPessoa"), "1");
    q.First();
    EXPECT_EQ(q.FieldByName("faixa").AsString(), "2024-03-01..2024-03-31");
    b.setColaborador(1);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix:
    // with false as the first argument, the query selects the person id alone.
    EXPECT_EQ(b.getConsultaGruposBatimentos(false, 1).rfind("select gbp.idPessoa from ", 0), 0u);
    EXPECT_NE(b.getConsultaGruposBatimentos(false, 1).find(" and gbp.idPessoa = 1"), std::string::npos);
    // Another competence finds no period.
    q.setSQL("select count(*) n from (" + b.getConsultaGruposBatimentos(true, 2) + ") gb");
    q.Open();
    EXPECT_EQ(q.FieldByName("n").AsInteger(), 0);
}

TEST_F(BatimentosLidoDb, periodsAndProvisionalBadges)
{
    cenario();
    BatimentosTeste b(*c);
    b.carregarPeriodos(1);
    EXPECT_EQ(ids(*b.getPeriodos()), "10");
    b.carregarPeriodos(2);
    EXPECT_EQ(ids(*b.getPeriodos()), "");

    // This helper adds the quotes itself, unlike those of cenario(), so its callers pass bare text
    // and cannot pass null.
    const auto cracha = [&](const char* id, const char* pessoa, const char* numero, const char* de, const char* ate) {
        inserir("pt_pessoas_crachasprovisorios", {{"id", id},
                                                  {"idpessoa", pessoa},
                                                  {"numcracha", std::string("'") + numero + "'"},
                                                  {"datainicio", std::string("'") + de + "'"},
                                                  {"datafim", std::string("'") + ate + "'"}});
    };
    // The ranges probe both edges of March: badge B ends on the 1st and A starts on the 31st, and
    // both count; C lies inside; D starts on 1 April and stays out.
    cracha("1", "1", "B", "2024-02-20", "2024-03-01");
    cracha("2", "1", "A", "2024-03-31", "2024-04-05");
    cracha("3", "2", "C", "2024-03-10", "2024-03-11");
    cracha("4", "1", "D", "2024-04-01", "2024-04-05");
    b.carregarCrachasProvisorios(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    // The order follows the badge texts A, B, C. By start date it would be 1,3,2.
    EXPECT_EQ(ids(*b.getCrachasProvisorios()), "2,1,3");
    b.setColaborador(1);
    b.carregarCrachasProvisorios(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    EXPECT_EQ(ids(*b.getCrachasProvisorios()), "2,1");
}
} // namespace
