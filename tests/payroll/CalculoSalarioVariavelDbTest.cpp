/*
 * Checks the averages of variable pay used for vacations and the 13th salary against a real
 * database. Each test configures events with evento(), records paid months with pago() or hands
 * over data sets, then sets the competence on a TCalculoSalarioVariavel and compares the TMedia it
 * returns. Together they cover the search types, the admission cut in January, rounding, values
 * typed by the user or taken from the current month, function gratifications and the configuration
 * kept for an earlier month. The competence has to be set before an average is asked for.
 */
#include "CalculoSalarioVariavel.h"
#include "ContextoTeste.h"
#include "DataSet.h"
#include "FormulaBanco.h"
#include "support/FolhaCatalogoLidoDb.h"

#include <gtest/gtest.h>

namespace
{
// Variable-pay events of the fixture people, paid month by month.
class MediasSalarioVariavel : public FolhaCatalogoLidoDb
{
protected:
    void SetUp() override
    {
        FolhaCatalogoLidoDb::SetUp();
        // A fatal failure in the base SetUp only returns from that method, so without this check
        // the code would go on to use a connection that may not exist.
        if (HasFatalFailure())
            return;
        // Removes the general configuration, so the tests depend on the event rows they insert
        // themselves.
        c->Execute("delete from fp_config_salario_variavel");
    }
    // A configuration row of the event for one purpose ("ferias" or "decimo").
    void evento(const char* codigo, const char* finalidade, const char* tipoPesquisa,
                std::map<std::string, std::string> extras = {})
    {
        // The extras are SQL text: strings need their own quotes, as in "'1'", while numbers go
        // bare.
        inserir("fp_eventos",
                {{"codigo", q(codigo)}, {"nome", q(std::string("Evento ") + codigo)}, {"referencia", "'V'"}});
        const std::string f = finalidade;
        // emplace keeps a key that is already there, so a value given by the caller in extras wins
        // over these defaults.
        extras.emplace("evento", q(codigo));
        // The purpose is the column prefix: "ferias" fills ferias_incide and ferias_tipopesquisa
        // and leaves the decimo columns alone.
        extras.emplace(f + "_incide", "'1'");
        extras.emplace(f + "_tipopesquisa", q(tipoPesquisa));
        inserir("fp_salario_variavel", extras);
    }
    // Records one paid value for a person and event. The month's competence and payroll process
    // are created on first use and reused afterwards, so several people and events can share a
    // month.
    void pago(int pessoa, const char* evento, int ano, int mes, int valor)
    {
        const std::pair<int, int> chave{ano, mes};
        if (!processos.count(chave))
        {
            // Ids follow the number of months already registered: 9200 for the first, 9201 for the
            // second. The map grows only after both inserts, so the size is still the old one
            // here. The same id serves the competence and its process.
            const int id = 9200 + static_cast<int>(processos.size());
            inserir("competencias",
                    {{"id", std::to_string(id)}, {"ano", std::to_string(ano)}, {"mes", std::to_string(mes)}});
            inserir("fp_processos", {{"id", std::to_string(id)}, {"idcompetencia", std::to_string(id)}});
            processos[chave] = id;
        }
        inserir("fp_calculado", {{"idprocesso", std::to_string(processos[chave])},
                                 {"idpessoa", std::to_string(pessoa)},
                                 {"evento", q(evento)},
                                 {"referencia", "1"},
                                 {"valor", std::to_string(valor)}});
    }
    // Finds an event's average and throws when it is missing, which makes the test fail with the
    // event's code. The reference points into m, so m must outlive it; don't pass a temporary.
    static const TEventoMedia& de(const TMedia& m, const std::string& evento)
    {
        for (const TEventoMedia& e : m.eventos)
            if (e.evento == evento)
                return e;
        throw std::runtime_error("sem média do evento " + evento);
    }
    // Process id by year and month. GoogleTest builds a new fixture object for each test, so the
    // numbering restarts at 9200.
    std::map<std::pair<int, int>, int> processos;
};

TEST_F(MediasSalarioVariavel, vacationAveragesBySearchType)
{
    // Paid over the acquisition period 10/03/2023 to 09/03/2024, the year's months March to February.
    evento("HE50", "ferias", "2", {{"ferias_mediameses", "12"}});
    evento("ULTI", "ferias", "4");
    evento("MAIO", "ferias", "1", {{"ferias_mesmaiorvalor", "3"}});
    evento("OCOR", "ferias", "1", {{"ferias_dividenumocorrencias", "'1'"}});
    evento("FIXO", "ferias", "3");
    evento("FORM", "ferias", "5", {{"codformulacalculo", "'SV01'"}});
    // The formula that FORM names in codformulacalculo; its fixed result shows that the average
    // comes from the formula and not from paid months.
    inserir("formulas", {{"codigo", "'SV01'"}, {"formula", "'resultado := 123.45'"}, {"tiporetorno", "'V'"}});
    inserir("fp_eventos_fixos", {{"idpessoa", "9101"}, {"evento", "'FIXO'"}, {"valor", "500"}});
    for (int k = 0; k < 12; ++k)
    {
        // k = 0 is March 2023, k = 9 December 2023, k = 10 January 2024 and k = 11 February 2024.
        const int ano = k < 10 ? 2023 : 2024, mes = (k + 2) % 12 + 1;
        pago(9101, "HE50", ano, mes, 100);
        // Rises from 10 to 120, so the three largest are the last three months.
        pago(9101, "MAIO", ano, mes, 10 * (k + 1));
    }
    pago(9101, "ULTI", 2023, 3, 50);
    pago(9101, "ULTI", 2024, 1, 80);
    // The latest month is paid with zero; the search for the last value has to step over it to
    // January's 80.
    pago(9101, "ULTI", 2024, 2, 0);
    for (int mes : {4, 5, 6, 7})
        pago(9101, "OCOR", 2023, mes, 90);

    // Declared before the calculation that receives its address, so it is destroyed after it.
    TFormulaContextoBanco banco(*c);
    TCalculoSalarioVariavel calculo(*c, &banco);
    calculo.setCompetencia(3, 2024);
    const TMedia m =
        calculo.mediaFerias(9101, EncodeDate(2023, 3, 10), EncodeDate(2023, 3, 10), EncodeDate(2024, 3, 9));

    const TEventoMedia& periodo = de(m, "HE50");
    EXPECT_EQ(periodo.mediaReal, Currency(100));
    EXPECT_EQ(periodo.total, Currency(1200));
    EXPECT_EQ(periodo.anos[11], "2024"); // the window ends in February, the month before the period's last
    EXPECT_EQ(periodo.mes[11], 2);
    EXPECT_EQ(de(m, "ULTI").mediaReal, Currency(80)); // the last value above 0, divided by 1
    const TEventoMedia& maiores = de(m, "MAIO");
    EXPECT_EQ(maiores.mediaReal, Currency(110)); // (120 + 110 + 100) / 3
    EXPECT_EQ(std::count_if(maiores.meses.begin(), maiores.meses.end(), [](const TMesMedia& x) { return x.marcado; }),
              3);
    EXPECT_EQ(de(m, "OCOR").mediaReal, Currency(90)); // four months that had a value
    EXPECT_EQ(de(m, "FIXO").mediaReal, Currency(500));
    EXPECT_EQ(de(m, "FORM").mediaReal, Currency::fromDecimalText("123.45"));
    // 100 + 80 + 110 + 90 + 500 + 123.45, the averages of the six events.
    EXPECT_EQ(m.valor, Currency::fromDecimalText("1003.45"));
    EXPECT_EQ(calculo.getEventosMediaFerias().size(), 6u);
    EXPECT_TRUE(calculo.incideSalarioVariavel("HE50", "ferias_incide"));
    // The same event is not configured for the 13th salary: evento() wrote only its ferias
    // columns.
    EXPECT_FALSE(calculo.incideSalarioVariavel("HE50", "decimo_incide"));
}

TEST_F(MediasSalarioVariavel, theThirteenthFactorCutsAtTheSeventeenthOfJanuary)
{
    evento("D13", "decimo", "1");
    // From the 17th to the 31st are 15 days of January, from the 18th only 14. That one day
    // decides whether January counts as a worked month.
    for (const auto& [id, dia] : {std::pair{9110, 17}, std::pair{9111, 18}})
    {
        inserir("pessoas", {{"id", std::to_string(id)},
                            {"dataadmissao", q("2024-01-" + std::to_string(dia))},
                            {"tipopessoa", "'F'"},
                            {"idcargahoraria", "9100"}});
        // Ten months of 110 make the 1100 used below; January itself has no payment.
        for (int mes = 2; mes <= 11; ++mes)
            pago(id, "D13", 2024, mes, 110);
    }
    TFormulaContextoBanco banco(*c);
    TCalculoSalarioVariavel calculo(*c, &banco);
    calculo.setCompetencia(12, 2024);
    // Admitted on the 17th: the whole year's factor, 1100 over 11 months.
    EXPECT_EQ(calculo.mediaDecimo(9110, EncodeDate(2024, 1, 17), EncodeDate(2024, 11, 30), 11).valor, Currency(100));
    // On the 18th: 1100 × 1 / (12 × 11) × 11 twelfths.
    EXPECT_EQ(calculo.mediaDecimo(9111, EncodeDate(2024, 1, 18), EncodeDate(2024, 11, 30), 11).valor,
              Currency::fromDecimalText("91.67"));
}

TEST_F(MediasSalarioVariavel, anAverageIsRoundedOnceFromItsExactQuotient)
{
    // One month of 1234.6194 over twelve: 102.884950 exactly, which is 102.88. Rounded at the fourth decimal first
    // (102.8850) it would become 102.89.
    evento("HE50", "ferias", "2", {{"ferias_mediameses", "12"}});
    // The event has no payroll rows in this test. Its only value is the February row of this data
    // set, which holds event, month, year and amount.
    TDataSet mesAtual;
    mesAtual.addFieldDef("evento", TFieldType::ftString, 4);
    mesAtual.addFieldDef("mes", TFieldType::ftInteger);
    mesAtual.addFieldDef("ano", TFieldType::ftInteger);
    mesAtual.addFieldDef("valor", TFieldType::ftCurrency);
    mesAtual.CreateDataSet();
    mesAtual.Append();
    mesAtual.FieldByName("evento").setAsString("HE50");
    mesAtual.FieldByName("mes").setAsInteger(2);
    mesAtual.FieldByName("ano").setAsInteger(2024);
    mesAtual.FieldByName("valor").setAsCurrency(Currency::fromDecimalText("1234.6194"));
    mesAtual.Post();
    TFormulaContextoBanco banco(*c);
    TCalculoSalarioVariavel calculo(*c, &banco);
    calculo.setCompetencia(3, 2024);
    // Passed by address, so the data set has to stay alive and open while averages are calculated.
    calculo.setQueryValoresMesAtual(&mesAtual);
    const TMedia m =
        calculo.mediaFerias(9101, EncodeDate(2023, 3, 10), EncodeDate(2023, 3, 10), EncodeDate(2024, 3, 9));
    EXPECT_EQ(de(m, "HE50").mediaReal, Currency::fromDecimalText("102.88"));
    // The same amount before the division by twelve, rounded to the cent.
    EXPECT_EQ(de(m, "HE50").mediaRealCheio, Currency::fromDecimalText("1234.62"));
}
} // namespace

namespace
{
TEST_F(MediasSalarioVariavel, typedValuesAndTheCurrentMonthReplaceThePayrollValues)
{
    evento("HE50", "ferias", "2", {{"ferias_mediameses", "12"}});
    for (int k = 0; k < 12; ++k)
        pago(9101, "HE50", k < 10 ? 2023 : 2024, (k + 2) % 12 + 1, 100);
    // Stands in for the values the user typed for a vacation. It is both input and output: an
    // edited row replaces the payroll value, and the calculation adds the other months and writes
    // the average back.
    TDataSet digitados;
    const std::pair<const char*, TFieldType> campos[] = {
        {"idFerias", TFieldType::ftInteger},  {"idRescisao", TFieldType::ftInteger},
        {"mesEvento", TFieldType::ftInteger}, {"anoEvento", TFieldType::ftInteger},
        {"evento", TFieldType::ftString},     {"inicioPeriodoAquisitivo", TFieldType::ftDateTime},
        {"valor", TFieldType::ftCurrency},    {"tipoSalarioVariavel", TFieldType::ftString},
        {"alterado", TFieldType::ftString},   {"valorReal", TFieldType::ftCurrency}};
    // Text fields need a length, here 10; the other types take 0.
    for (const auto& [nome, tipo] : campos)
        digitados.addFieldDef(nome, tipo, tipo == TFieldType::ftString ? 10 : 0);
    digitados.CreateDataSet();
    digitados.Append();
    digitados.FieldByName("idFerias").setAsInteger(77);
    digitados.FieldByName("mesEvento").setAsInteger(6);
    digitados.FieldByName("anoEvento").setAsInteger(2023);
    digitados.FieldByName("evento").setAsString("HE50");
    digitados.FieldByName("tipoSalarioVariavel").setAsString("F");
    // Equal to the start of the period passed to mediaFerias below, so the row belongs to the
    // period being averaged.
    digitados.FieldByName("inicioPeriodoAquisitivo").setAsDateTime(EncodeDate(2023, 3, 10));
    digitados.FieldByName("valor").setAsCurrency(Currency(1300)); // edited by the user
    digitados.FieldByName("alterado").setAsString("1");
    digitados.Post();
    TDataSet mesAtual;
    mesAtual.addFieldDef("evento", TFieldType::ftString, 4);
    mesAtual.addFieldDef("mes", TFieldType::ftInteger);
    mesAtual.addFieldDef("ano", TFieldType::ftInteger);
    mesAtual.addFieldDef("valor", TFieldType::ftCurrency);
    mesAtual.CreateDataSet();
    mesAtual.Append();
    mesAtual.FieldByName("evento").setAsString("HE50");
    mesAtual.FieldByName("mes").setAsInteger(2);
    mesAtual.FieldByName("ano").setAsInteger(2024);
    mesAtual.FieldByName("valor").setAsCurrency(Currency(400));
    mesAtual.Post();

    TFormulaContextoBanco banco(*c);
    TCalculoSalarioVariavel calculo(*c, &banco);
    calculo.setCompetencia(3, 2024);
    // 77 is the idFerias of the typed row above, and it comes back in the idFerias of the rows the
    // calculation adds.
    calculo.setIdRescisaoIdFerias(77, 0);
    calculo.setSalarioVariavelDigitado(&digitados);
    calculo.setQueryValoresMesAtual(&mesAtual);
    const TMedia m =
        calculo.mediaFerias(9101, EncodeDate(2023, 3, 10), EncodeDate(2023, 3, 10), EncodeDate(2024, 3, 9));
    // Ten payroll months of 100, the typed 1300 of June and the current 400 of February.
    EXPECT_EQ(m.valor, Currency(225));
    EXPECT_EQ(digitados.RecordCount(), 12); // the months missing were added with their values
    // The average is written to each month's row, the typed one included: 2700 / 12 = 225.
    for (digitados.First(); !digitados.Eof(); digitados.Next())
        EXPECT_EQ(digitados.FieldByName("valorReal").AsCurrency(), Currency(225));
    // February was not typed, so its row was added, and with the current month's 400 rather than
    // the 100 of the payroll.
    ASSERT_TRUE(digitados.Locate("mesEvento;anoEvento", {Variant(2), Variant(2024)}));
    EXPECT_EQ(digitados.FieldByName("valor").AsCurrency(), Currency(400));
    EXPECT_EQ(digitados.FieldByName("idFerias").AsInteger(), 77);
}
} // namespace

namespace
{
TEST_F(MediasSalarioVariavel, functionGratificationsAreAveragedAsPaidNow)
{
    evento("GRAT", "ferias", "6");
    // In the replica role PostgreSQL does not fire ordinary triggers, foreign key checks among
    // them, so the function code can be set without its own row. The role must go back to origin,
    // or later inserts on this connection would go unchecked too.
    c->Execute("set session_replication_role = replica;"
               "update pessoas set codFuncao = 'F001' where id = 9101;"
               "set session_replication_role = origin");
    // These rows link the person to an amount: function F001 has gratification G001, which is paid
    // as event GRAT, and step 2 of salary class 9100 selects valor_step2, 750.
    inserir("cs_tabela_gratificacoes", {{"codigo", "'G001'"}, {"eventogratificacao", "'GRAT'"}});
    inserir("cs_salarios_steps", {{"id", "9100"}, {"valor_step2", "750"}});
    inserir("cs_gratificacoes_funcoes",
            {{"codfuncao", "'F001'"}, {"codgratificacao", "'G001'"}, {"idclassetabela", "9100"}, {"numerostep", "2"}});
    // The other person has no gratification: the months paid are averaged.
    for (int mes = 1; mes <= 2; ++mes)
        pago(9102, "GRAT", 2024, mes, 300);

    TFormulaContextoBanco banco(*c);
    TCalculoSalarioVariavel calculo(*c, &banco);
    calculo.setCompetencia(3, 2024);
    const TMedia comFuncao =
        calculo.mediaFerias(9101, EncodeDate(2023, 3, 10), EncodeDate(2023, 3, 10), EncodeDate(2024, 3, 9));
    EXPECT_EQ(comFuncao.valor, Currency(750));
    EXPECT_EQ(comFuncao.eventos.at(0).mes[0], 3); // recorded in the competence month
    const TMedia semFuncao =
        calculo.mediaFerias(9102, EncodeDate(2020, 1, 1), EncodeDate(2023, 3, 1), EncodeDate(2024, 2, 29));
    EXPECT_EQ(semFuncao.valor, Currency(50)); // 600 over the 12 months of the period
}
} // namespace

namespace
{
// The current payroll month, as the session sees it.
class FolhaDeMarco : public ICompetencia
{
public:
    // Fixed answers: the session is in March 2024, that month is current and history exists. The
    // calculation can then tell January from the open month.
    int getAno() const override { return 2024; }
    int getMes() const override { return 3; }
    bool isCompetenciaAtual(TADOConnection*) override { return true; }
    bool hasDadosHistoricos(const std::vector<std::string>*, TADOConnection*) override { return true; }
};

TEST_F(MediasSalarioVariavel, anEarlierCompetenceReadsTheConfigurationOfItsMonth)
{
    // In January the event averaged the fixed value of that month; today's configuration no longer has it.
    const std::map<std::string, std::string> mes{{"hist_ano", "2024"}, {"hist_mes", "1"}, {"hist_processo", "'fol'"}};
    // Takes the map by value and returns it with the month's key added; insert would keep a key
    // already given.
    auto comMes = [&](std::map<std::string, std::string> v) {
        v.insert(mes.begin(), mes.end());
        return v;
    };
    inserir("hist_cargos", comMes({}));
    inserir("hist_fp_salario_variavel",
            comMes({{"id", "9150"}, {"evento", "'ANTI'"}, {"ferias_incide", "'1'"}, {"ferias_tipopesquisa", "'3'"}}));
    inserir("hist_pessoas", comMes({{"id", "9101"}, {"dataadmissao", "'2023-03-10'"}, {"tipopessoa", "'F'"}}));
    inserir("hist_fp_eventos_fixos", comMes({{"idpessoa", "9101"}, {"evento", "'ANTI'"}, {"valor", "321"}}));

    // Must outlive the context, which only holds its address.
    FolhaDeMarco folha;
    ContextoTeste contexto;
    contexto.modulo = "FP";
    contexto.folha = &folha;
    // Puts the context in place before the calculation is built, so the session's month is known
    // by then.
    TInstalacaoContextoPortal instalacao{contexto};
    TFormulaContextoBanco banco(*c);
    TCalculoSalarioVariavel calculo(*c, &banco);
    calculo.setCompetencia(3, 2024);
    const TDateTime adm = EncodeDate(2023, 3, 10), fim = EncodeDate(2024, 3, 9);
    // March reads the current tables, where the event ANTI has neither a configuration nor a fixed
    // value, so nothing is averaged.
    EXPECT_EQ(calculo.mediaFerias(9101, adm, adm, fim).valor, Currency());
    // Only the competence changes; person and period stay the same, so the 321 can only come from
    // January's history rows.
    calculo.setCompetencia(1, 2024);
    EXPECT_EQ(calculo.mediaFerias(9101, adm, adm, fim).valor, Currency(321));
}
} // namespace
