// Undoing the manual adjustments of mirror days: which rows, columns, justifications and absences go, and what stays.
#include "CustomQuery.h"
#include "support/BancoHorasLidoDb.h"
#include "uDesfazAjustesManuais.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
// Runs the undo of manual adjustments against a database and compares what is left with an
// expected string. A test usually calls cenario to fill the tables, builds a TDefazAjustesManuais
// with a scope and three group flags, calls the run method of that scope, and then reads the
// result through estado. Since estado condenses mirror rows, justifications and absences into one
// line, a single comparison shows both what was removed and what had to survive. The flags choose
// which mirror columns are cleared, while justifications and absences follow the people and days
// reached.
class DesfazAjustesLidoDb : public PontoLidoDb
{
protected:
    // Persons 1 and 2 with every manual mark on 4 and 5 March 2024, a justification on each day and absences of
    // 4 March alone, 3 to 4 and 4 to 5 March for person 1 (ids 11, 12, 13) and of 4 March for person 2 (id 21).
    void cenario()
    {
        for (const char* pessoa : {"1", "2"})
            inserir("pessoas", {{"id", pessoa}, {"codigo", pessoa}, {"tipopessoa", "'F'"}});
        inserir("horariotrabalho", {{"id", "1"}});
        // Ids rise by person and then by day: 900001 and 900002 are person 1 on the 4th and 5th,
        // 900003 and 900004 person 2 on the same days. The tests that pick rows by id rely on this
        // order.
        int id = 900001;
        for (const char* pessoa : {"1", "2"})
            for (const char* dia : {"'2024-03-04'", "'2024-03-05'"})
            {
                // Text and dates carry their own SQL quotes inside the string, while numbers go
                // without.
                std::map<std::string, std::string> linha = {{"id", std::to_string(id)},
                                                            {"idpessoa", pessoa},
                                                            {"dataponto", dia},
                                                            {"prog_idhorario", "1"},
                                                            {"prog_idhorario_alt", "'U'"}};
                for (const char* coluna : {"real_horarioentrada_alt", "real_interventrada_alt", "real_intervsaida_alt",
                                           "real_horariosaida_alt", "real_entrada3_alt", "real_saida3_alt",
                                           "real_entrada4_alt", "real_saida4_alt"})
                    linha[coluna] = "'X'";
                for (int i = 1; i <= 6; ++i)
                    linha["ignorado" + std::to_string(i) + "_alt"] = "'1'";
                inserir("pt_espelhoponto", linha);
                inserir("pt_justificativas", {{"id", std::to_string(id)},
                                              {"idpessoa", pessoa},
                                              {"dataespelhoponto", dia},
                                              {"qtdhorasabonofalta", "'1899-12-30 01:00'"}});
                ++id;
            }
        const auto ausencia = [&](const char* id, const char* pessoa, const char* inicio, const char* fim) {
            inserir("pt_ausencias", {{"id", id},
                                     {"idpessoa", pessoa},
                                     {"datainicio", std::string("'") + inicio + "'"},
                                     {"datafim", std::string("'") + fim + "'"}});
        };
        ausencia("11", "1", "2024-03-04", "2024-03-04");
        ausencia("12", "1", "2024-03-03", "2024-03-04");
        ausencia("13", "1", "2024-03-04", "2024-03-05");
        ausencia("21", "2", "2024-03-04", "2024-03-04");
    }

    // Per mirror row "person/day:manual marks left" (entries, ignored, schedule), then the justifications and
    // absences left.
    std::string estado()
    {
        // An untouched row reads like "1/4:8,6,1": eight entry marks, six ignored marks and one
        // schedule mark. num_nonnulls counts anything that is not null, so a column set to an
        // empty string would still count as a mark. Ordering by id keeps the text stable, and the
        // coalesce below gives "-" because string_agg over no rows yields null.
        return um("select string_agg(idpessoa || '/' || extract(day from dataponto) || ':' || "
                  "num_nonnulls(real_horarioentrada_alt, real_interventrada_alt, real_intervsaida_alt, "
                  "real_horariosaida_alt, real_entrada3_alt, real_saida3_alt, real_entrada4_alt, real_saida4_alt) || "
                  "',' || num_nonnulls(ignorado1_alt, ignorado2_alt, ignorado3_alt, ignorado4_alt, ignorado5_alt, "
                  "ignorado6_alt) || ',' || num_nonnulls(prog_idhorario_alt), ' ' order by id) from pt_espelhoponto") +
               " | j " +
               um("select coalesce(string_agg(idpessoa || '/' || extract(day from dataespelhoponto), ' ' order by "
                  "id), '-') from pt_justificativas") +
               " | a " + um("select coalesce(string_agg(id::text, ' ' order by id), '-') from pt_ausencias");
    }
};

TEST_F(DesfazAjustesLidoDb, theUpdateClearsTheChosenGroupsInOrder)
{
    // Each text stops at "where ", so the column list is checked but not the condition. The second
    // case joins two groups, which shows that the comma also falls between groups and not after
    // the last column.
    const struct
    {
        bool entradaSaida, batimentos, horarios;
        const char* texto;
    } casos[] = {
        {false, false, true, "update pt_espelhoPonto set prog_idHorario_alt= null where "},
        {true, true, false,
         "update pt_espelhoPonto set real_horarioentrada_alt= null, real_interventrada_alt= null, "
         "real_intervsaida_alt= null, real_horariosaida_alt= null, real_entrada3_alt= null, real_saida3_alt= null, "
         "real_entrada4_alt= null, real_saida4_alt= null, ignorado1_alt= null, ignorado2_alt= null, ignorado3_alt= "
         "null, ignorado4_alt= null, ignorado5_alt= null, ignorado6_alt= null where "},
    };
    for (const auto& caso : casos)
    {
        TDefazAjustesManuais d(*c, fPessoaPeriodo, caso.entradaSaida, caso.batimentos, caso.horarios);
        EXPECT_EQ(d.getTextoAjustes(), caso.texto);
    }
}

TEST_F(DesfazAjustesLidoDb, onePersonAndOneDay)
{
    cenario();
    // The start carries 15:00 and the end is midnight of the same day, so the row of the 4th is
    // found only if the time of day is ignored. Absences 12 and 13 stay because one begins on the
    // 3rd and the other ends on the 5th.
    TDefazAjustesManuais(*c, fPessoaPeriodo, false, false, true)
        .desfazerAjustesPessoaPeriodo(1, EncodeDateTime(2024, 3, 4, 15, 0, 0), EncodeDate(2024, 3, 4));
    // Only the schedule mark of person 1's day goes, with that day's justification and the absence inside it.
    EXPECT_EQ(estado(), "1/4:8,6,0 1/5:8,6,1 2/4:8,6,1 2/5:8,6,1 | j 1/5 2/4 2/5 | a 12 13 21");
}

TEST_F(DesfazAjustesLidoDb, everyPersonOfARange)
{
    cenario();
    // With the range widened to the 5th, absence 13 now fits inside it and goes along with 11 and
    // 21. Absence 12 still begins a day too early.
    TDefazAjustesManuais(*c, fPeriodo, true, true, true).desfazerAjustesPeriodo(dia(4), dia(5));
    EXPECT_EQ(estado(), "1/4:0,0,0 1/5:0,0,0 2/4:0,0,0 2/5:0,0,0 | j - | a 12");
}

TEST_F(DesfazAjustesLidoDb, listedMirrorRows)
{
    cenario();
    // Person 1 on the 4th and person 2 on the 5th: only one-day absences of those days go.
    TDefazAjustesManuais(*c, fIdRegistro, true, false, false).desfazerAjustesIdRegistro({900001, 900004});
    // Absence 21 stays although the 4th is a listed day, because it belongs to person 2, whose
    // listed day is the 5th. Days are thus matched per person.
    EXPECT_EQ(estado(), "1/4:0,6,1 1/5:8,6,1 2/4:8,6,1 2/5:0,6,1 | j 1/5 2/4 | a 12 13 21");
    TDefazAjustesManuais(*c, fIdRegistro, true, false, false).desfazerAjustesIdRegistro(900003);
    EXPECT_EQ(estado(), "1/4:0,6,1 1/5:8,6,1 2/4:0,6,1 2/5:0,6,1 | j 1/5 | a 12 13");
    // The vector type is spelled out because a bare {} could also initialise an int, and this call
    // is meant for the list overload. An empty list must change nothing, so the expected state
    // repeats the previous one.
    TDefazAjustesManuais(*c, fIdRegistro, true, false, false).desfazerAjustesIdRegistro(std::vector<int>{});
    EXPECT_EQ(estado(), "1/4:0,6,1 1/5:8,6,1 2/4:0,6,1 2/5:0,6,1 | j 1/5 | a 12 13");
}

TEST_F(DesfazAjustesLidoDb, aRunOfAnotherScopeIsRefusedBeforeWriting)
{
    cenario();
    const std::string antes = estado();
    // Each pair builds the object for one scope and calls the run method of another. Both
    // overloads of desfazerAjustesIdRegistro are covered, the single id and the list.
    const std::pair<TForma, std::function<void(TDefazAjustesManuais&)>> casos[] = {
        {fPessoaPeriodo, [](TDefazAjustesManuais& d) { d.desfazerAjustesPeriodo(dia(4), dia(5)); }},
        {fIdRegistro, [](TDefazAjustesManuais& d) { d.desfazerAjustesPessoaPeriodo(1, dia(4), dia(5)); }},
        {fPeriodo, [](TDefazAjustesManuais& d) { d.desfazerAjustesIdRegistro(900001); }},
        {fPeriodo, [](TDefazAjustesManuais& d) { d.desfazerAjustesIdRegistro(std::vector<int>{900001}); }},
    };
    for (const auto& [forma, rodar] : casos)
    {
        // Built outside the try, so an exception from the constructor fails the test instead of
        // passing for the expected refusal.
        TDefazAjustesManuais d(*c, forma, true, true, true);
        try
        {
            rodar(d);
            ADD_FAILURE() << "no refusal for scope " << forma;
        }
        catch (const EBaseException& e)
        {
            EXPECT_STREQ(e.what(), "Forma de acesso inválida");
        }
    }
    // A value outside the scopes used above is refused by the constructor itself, before a run
    // method can be called.
    EXPECT_THROW(TDefazAjustesManuais(*c, static_cast<TForma>(3), true, true, true), EBaseException);
    // All three flags were on, so a write made before a refusal would show up as a difference
    // here.
    EXPECT_EQ(estado(), antes);
}
} // namespace
