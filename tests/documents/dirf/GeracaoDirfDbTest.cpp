/*
 * Exercises the yearly DIRF generation from payroll rows to finished statement, on the database
 * prepared by the fixture DirfCatalogoLidoDb. A test first inserts persons, payroll processes and
 * movements, then runs the generator through gerar or rodar, and finally reads the result
 * datasets, because the run sees just what was written before it. Two tests go one step further
 * and hand the generator, its adapter and the connection to TValoresDirf, which turns the
 * per-month rows into one statement row with formatted text. Dataset checks depend on the cursor:
 * a Locate or First selects the row that the following FieldByName calls read.
 */
#include "DataSet.h"
#include "support/DirfCatalogoLidoDb.h"
#include "uValoresDirf.h"

#include <gtest/gtest.h>

namespace
{
// Amounts with cents are written as decimal text, which keeps binary floating-point literals out
// of the comparisons; whole amounts use Currency(int) directly.
Currency valor(const char* texto)
{
    return Currency::fromDecimalText(texto);
}
} // namespace

// One employee with two registrations of one CPF: ordinary pay classified by group and sign, dependants once per
// month and in the 13th salary, a complementary payroll repeating a base event, alimony under its pensioner, profit
// sharing under its own code and the simplified deduction month by month.
TEST_F(DirfCatalogoLidoDb, employeeWithTwoRegistrationsThroughTheWholeRun)
{
    // Both ids carry the same CPF, so the run must join their movements into one beneficiary. The
    // accent in the name is needed for the later check that it comes out as plain letters.
    pessoa(9311, "0001", CPF_A, "José da Silva");
    pessoa(9312, "0002", CPF_A, "José da Silva");
    // mar and marCfo are two processes of one competence, which is what lets the complementary
    // payroll repeat a base event. dec13 is a December process whose amounts are expected in month
    // 13, not 12.
    const int jan = processo(2025, 1), fev = processo(2025, 2), mar = processo(2025, 3),
              marCfo = processo(2025, 3, "cfo"), abr = processo(2025, 4), jun = processo(2025, 6),
              jul = processo(2025, 7), dec13 = processo(2025, 12, "f13");
    movimento(9311, jan, "0SAL", "3000");
    movimento(9311, jan, "INSS", "200");
    movimento(9311, jan, "DDNO", "189.59");
    movimento(9311, jan, "DDFE", "189.59"); // the same deduction again in the month: not deducted twice
    movimento(9311, jan, "PENS", "1234.50");
    movimento(9311, fev, "0SAL", "5000");
    movimento(9311, fev, "DESC", "100"); // a discount of the income group
    movimento(9311, fev, "BASD", "50");  // a base with a discount subtype
    movimento(9311, fev, "INSS", "600");
    movimento(9311, fev, "IRRF", "300");
    movimento(9311, mar, "BASE", "100");
    movimento(9311, marCfo, "BASE", "100"); // repeats the ordinary payroll's base: skipped
    movimento(9311, marCfo, "AJC", "50");
    movimento(9311, abr, "0SAL", "3000");
    movimento(9311, abr, "INSS", "200");
    movimento(9311, jun, "0SAL", "3000");
    movimento(9311, jun, "INSS", "200");
    // The second registration is paid only in June, so a June total of 4000 (3000 + 1000) shows
    // that both registrations were read and summed.
    movimento(9312, jun, "0SAL", "1000");
    movimento(9311, jul, "PLR", "1000");
    movimento(9311, jul, "IRPL", "50");
    movimento(9311, dec13, "13S", "2000");
    movimento(9311, dec13, "IN13", "150");
    movimento(9311, dec13, "DD13", "189.59");
    // The pensioner row alone does not say which payroll event pays the alimony; the row in
    // func_pensionistas_eventos ties it to PENS, and January's 1234.50 is then reported under this
    // pensioner.
    inserir("func_pensionistas", {{"id", "9391"},
                                  {"idpessoa", "9311"},
                                  {"nome", "'Maria Pensionista'"},
                                  {"cpf", "'12345678909'"},
                                  {"datanascimento", "'2010-05-04'"},
                                  {"grauparentesco", "'12'"}});
    inserir("func_pensionistas_eventos", {{"id", "9391"}, {"idpensionista", "9391"}, {"evento", "'PENS'"}});

    auto r = gerar(9311, CPF_A);
    TGeracaoDirf& d = *r->dirf;
    // The index is the month. January still uses the table dated February 2024: 2259.20 / 4 =
    // 564.80.
    EXPECT_EQ(d.deducoes()[1], valor("564.80")); // a quarter of a zero band of 2259.20
    // From May the 2025 table takes over: 2428.80 / 4 = 607.20.
    EXPECT_EQ(d.deducoes()[5], valor("607.20"));

    TDataSet& b = d.DataSetColaboradores();
    // The beneficiary key is CPF, a semicolon and the revenue code, so one CPF has a separate row
    // for each code it was paid under. The checks below read the row selected here.
    ASSERT_TRUE(b.Locate("chave", Variant(std::string(CPF_A) + ";0561")));
    EXPECT_EQ(b.FieldByName("nome").AsString(), "Jose da Silva");
    // 100 from the March base plus 50 from AJC. A second 100 from the complementary payroll would
    // give 250.
    EXPECT_EQ(b.FieldByName("totalOutrosRenIsentos").AsCurrency(), Currency(150));
    EXPECT_EQ(b.FieldByName("descOutrosRenIsentos").AsString(), " Evento BASE Evento AJC");
    // The short description cuts the name to 15 characters and starts with a space, while the
    // complete one keeps the full name and starts with a carriage return.
    EXPECT_EQ(b.FieldByName("descInfoPensionistas").AsString(), " Maria Pensionis CPF: 12345678909 Pens.  1234.50");
    EXPECT_EQ(b.FieldByName("descInfoPensionistasCompleta").AsString(),
              "\rMaria Pensionista CPF: 12345678909 Pens.  1234.50");
    // Nothing was inserted in pessoas_movimentacoes for this person, so the report date must hold
    // the no-date constant.
    EXPECT_EQ(b.FieldByName("dataLaudo").AsDateTime(), DIRF_SEM_DATA);
    ASSERT_TRUE(b.Locate("chave", Variant(std::string(CPF_A) + ";3562")));
    EXPECT_EQ(b.FieldByName("totalOutrosTribExclusiva").AsCurrency(), Currency(1000));
    // Two registrations and two revenue codes give two rows, not three or four: the registrations
    // collapse into the CPF, and 0561 and 3562 stay apart.
    EXPECT_EQ(b.RecordCount(), 2);

    struct TCaso
    {
        const char* codigo;
        const char* identificador;
        int mes;
        const char* esperado;
    };
    // February income is 5000 - 100 (DESC) - 50 (BASD) = 4850. In RTDS the simplified deduction
    // survives only where the itemised ones are smaller: April has 200 of social security against
    // 564.80, so 564.80 is kept, while February has 600 and gives 0.
    const TCaso casos[] = {
        {"0561", "RTRT", 1, "3000"},
        {"0561", "RTRT", 2, "4850"},
        {"0561", "RTRT", 6, "4000"},
        {"0561", "RTRT", 13, "2000"},
        {"0561", "RTPO", 2, "600"},
        {"0561", "RTPO", 13, "150"},
        {"0561", "RTIRF", 2, "300"},
        {"0561", "RTDP", 1, "189.59"},
        {"0561", "RTDP", 13, "189.59"},
        // January's alimony and February's social security exceed the deduction; month 13 uses December's.
        {"0561", "RTDS", 1, "0"},
        {"0561", "RTDS", 2, "0"},
        {"0561", "RTDS", 4, "564.80"},
        {"0561", "RTDS", 6, "607.20"},
        {"0561", "RTDS", 13, "607.20"},
        {"3562", "RTRT", 7, "1000"},
        {"3562", "RTIRF", 7, "50"},
    };
    // The code, identifier and month are streamed into the message because a failure inside the
    // loop would otherwise not tell which case broke.
    for (const auto& c : casos)
        EXPECT_EQ(celula(d, c.codigo, CPF_A, c.identificador, c.mes), valor(c.esperado))
            << c.codigo << " " << c.identificador << " " << c.mes;

    TDataSet& v = d.DataSetValores();
    // Alimony takes two levels: an INFPA row in the values dataset describes the pensioner, and
    // the monthly amounts sit in child rows linked to it through chavePai.
    ASSERT_TRUE(v.Locate("chaveRecCpfIdent", Variant(std::string("0561;") + CPF_A + ";INFPA")));
    // The relationship is stored as 12 but reported as 03, so the stored code is translated and
    // not copied.
    EXPECT_EQ(v.FieldByName("pensaoDependencia").AsString(), "03");
    TDataSet& f = d.DataSetValoresFilhos();
    // The run has a single pensioner, so the key the generator returns afterwards is the parent
    // key of that pensioner's monthly row.
    ASSERT_TRUE(f.Locate("chavePai;identificador", {Variant(d.GetChavePensaoAlimenticia()), Variant("RTPA")}));
    EXPECT_EQ(f.FieldByName("mes01").AsCurrency(), valor("1234.50"));

    // The size checks are ASSERT because the next lines index the vectors; continuing with an
    // empty one would read out of bounds.
    ASSERT_EQ(d.GetAvisos().size(), 1u);
    ASSERT_EQ(d.GetAvisos()[0].itens.size(), 1u);
    // The prefix stops before the last digit of the registration number, so the warning may name
    // either 0001 or 0002. rfind with position 0 tests for a match at the start only.
    EXPECT_EQ(d.GetAvisos()[0].itens[0].rfind("CPF já informado na matrícula 000", 0), 0u);
    EXPECT_TRUE(d.GetErros().empty());
    EXPECT_EQ(d.RegInformacao()->ToString(), "DIRF|2026|2025|N||F4Q51M4|");
    ASSERT_NE(d.RegPessoaJuridica(), nullptr);
    // The compared 36 characters end two blanks into the field after the empty one, which shows
    // that this field is padded while the establishment name is not.
    EXPECT_EQ(d.RegPessoaJuridica()->ToString().substr(0, 36), "DECPJ|11222333000181|Loja Centro||  ");

    // The statement: one row, the profit sharing merged into box 05 by its net amount.
    TValoresDirf valores(r->adapter, d, *c);
    valores.processarTabela();
    TDataSet& e = valores.getDatasetValores();
    // The generator produced two beneficiary rows, 0561 and 3562, yet the statement has one,
    // because the profit sharing is folded into the 0561 row.
    ASSERT_EQ(e.RecordCount(), 1);
    e.First();
    EXPECT_EQ(e.FieldByName("pessoa_chave").AsString(), "529.982.247-25;0561");
    EXPECT_EQ(e.FieldByName("pessoa_natureza").AsString(), "0561 - Trabalho assalariado");
    EXPECT_EQ(e.FieldByName("hierarquia_nome").AsString(), "Loja Centro");
    // 3000 (January) + 4850 (February) + 3000 (April) + 4000 (June) = 14850. The 13th salary and
    // the profit sharing stay out of this total.
    EXPECT_EQ(e.FieldByName("rendimentosInclusiveFerias").AsCurrency(), Currency(14850));
    // 200 + 600 + 200 + 200 = 1200; the 150 withheld from the 13th salary is not part of it.
    EXPECT_EQ(e.FieldByName("contribuicaoPrevidenciariaOficial").AsCurrency(), Currency(1200));
    EXPECT_EQ(e.FieldByName("pensaoAlimenticia").AsCurrency(), valor("1234.50"));
    EXPECT_EQ(e.FieldByName("impostoRetido").AsCurrency(), Currency(300));
    // 564.80 (April) + 607.20 (June) = 1172.00. The 607.20 of month 13 and the dependant's 189.59
    // are not added here.
    EXPECT_EQ(e.FieldByName("deducoes").AsCurrency(), valor("1172.00"));
    // The 13th salary is shown net of its itemised deductions: 2000 - 150 - 189.59 = 1660.41.
    EXPECT_EQ(e.FieldByName("decimoTerceiroSalario").AsCurrency(), valor("1660.41"));
    EXPECT_EQ(e.FieldByName("outros_rendimentosisentos").AsCurrency(), Currency(150));
    EXPECT_EQ(e.FieldByName("rendimentosTributaveisPLR").AsCurrency(), Currency(1000));
    EXPECT_EQ(e.FieldByName("irrfPagoPLR").AsCurrency(), Currency(50));
    // Net profit sharing, 1000 - 50 = 950, while the two fields above keep the gross amount and
    // its tax apart. The same 950 appears twice in the text below.
    EXPECT_EQ(e.FieldByName("outros_tribexclusiva").AsCurrency(), Currency(950));
    // Lines are separated by a bare carriage return, and the pensioner block is the complete
    // description with its own leading one, so the whole text is compared exactly.
    EXPECT_EQ(e.FieldByName("informacoesComplementares").AsString(),
              "Os rendimentos seguintes estão informados na linha 01, quadro 03 e/ou linha 03, quadro 05:\r"
              " - Rendimentos do trabalho assalariado: R$ 14.850,00\r"
              " - Participação nos Lucros ou Resultados (PLR): R$ 950,00\r\r"
              "  \rMaria Pensionista CPF: 12345678909 Pens.  1234.50\r"
              "O total informado na linha 03 do quadro 05 já inclui o valor total pago a título de PLR correspondente "
              "a R$ 950,00");
}

// RRA and ordinary pay give two beneficiaries; a serious illness dates both; a transfer-in month cuts the earlier
// payments; informative events become complementary information.
TEST_F(DirfCatalogoLidoDb, rraTransferSeriousIllnessAndComplementaryInformation)
{
    pessoa(9313, "0003", CPF_B, "Ana");
    pessoa(9314, "0004", CPF_C, "Rui", "0561", "2025-07-10");
    // Only the April process carries the RRA flag. The person keeps the default code 0561, so the
    // move to 1889 can come only from the process.
    const int abrRra = processo(2025, 4, "fol", true), mai = processo(2025, 5), jun = processo(2025, 6),
              jul = processo(2025, 7), ago = processo(2025, 8);
    movimento(9313, abrRra, "0SAL", "10000");
    movimento(9313, mai, "0SAL", "2000");
    movimento(9313, mai, "MOLE", "500");
    // The end date is null, so the illness period that began in 2019 is still open in 2025.
    inserir("pessoas_movimentacoes", {{"id", "9391"},
                                      {"idpessoa", "9313"},
                                      {"datainicial", "'2019-03-01'"},
                                      {"datafinal", "null"},
                                      {"molestiagrave", "'1'"}});
    // Paid on 28 June, before the transfer-in of 10 July, and therefore expected to be left out;
    // the July payment of the 28th falls after it and counts.
    movimento(9314, jun, "0SAL", "1000");
    movimento(9314, jul, "0SAL", "2000");
    movimento(9314, jul, "INFO", "80");
    movimento(9314, ago, "INFO", "20");

    auto ana = gerar(9313, CPF_B);
    TGeracaoDirf& a = *ana->dirf;
    TDataSet& b = a.DataSetColaboradores();
    ASSERT_EQ(b.RecordCount(), 2);
    // The illness belongs to the person and not to a payment, so its start date must reach both
    // revenue codes.
    for (const char* codigo : {"1889", "0561"})
    {
        ASSERT_TRUE(b.Locate("chave", Variant(std::string(CPF_B) + ";" + codigo))) << codigo;
        EXPECT_EQ(b.FieldByName("dataLaudo").AsDateTime(), EncodeDate(2019, 3, 1));
    }
    EXPECT_EQ(celula(a, "1889", CPF_B, "RTRT", 4), Currency(10000));
    EXPECT_EQ(celula(a, "0561", CPF_B, "RTRT", 5), Currency(2000));
    // A zero here also proves that the 0561 row exists, since celula answers -999999 when the row
    // is not found.
    EXPECT_EQ(celula(a, "0561", CPF_B, "RTRT", 4), Currency()); // RRA pay goes only to 1889
    // MOLE is reported in its own exempt row; the 2000 checked above shows that the 500 was not
    // added to taxable income.
    EXPECT_EQ(celula(a, "0561", CPF_B, "RIMOG", 5), Currency(500));

    auto rui = gerar(9314, CPF_C);
    TGeracaoDirf& t = *rui->dirf;
    EXPECT_EQ(celula(t, "0561", CPF_C, "RTRT", 6), Currency());
    EXPECT_EQ(celula(t, "0561", CPF_C, "RTRT", 7), Currency(2000));
    TDataSet& ic = t.DataSetInfoComplementares();
    // The two INFO movements of July and August become one row per CPF, code and event, with 80 +
    // 20 = 100.
    ASSERT_EQ(ic.RecordCount(), 1);
    EXPECT_EQ(ic.FieldByName("chave").AsString(), std::string(CPF_C) + ";0561;INFO");
    EXPECT_EQ(ic.FieldByName("nomeEvento").AsString(), "Evento INFO");
    EXPECT_EQ(ic.FieldByName("valor").AsCurrency(), Currency(100));
}

// Persons without movements leave the beneficiary dataset empty, which is reported through
// GetErros and not by an exception. The same run shows how the adapter widens its person filter
// from one id to the registrations sharing the CPF.
TEST_F(DirfCatalogoLidoDb, aYearWithoutIncomeIsAnErrorAndTheCpfFilterCoversEveryRegistration)
{
    pessoa(9315, "0005", CPF_A, "Sem Renda");
    pessoa(9316, "0006", CPF_A, "Sem Renda");
    pessoa(9317, "0007", CPF_B, "Outra");
    auto r = gerar(9315, CPF_A);
    EXPECT_TRUE(r->dirf->DataSetColaboradores().IsEmpty());
    ASSERT_EQ(r->dirf->GetErros().size(), 1u);
    EXPECT_EQ(r->dirf->GetErros()[0].texto, "Não há registro de colaborador para geração da DIRF");
    // 9317 has another CPF and must stay out of the list.
    EXPECT_EQ(r->adapter.getFiltroExtra(), " and p.id in (9315,9316)");
    // The filter is worked out again from the current CPF. With no person found for it, it falls
    // back to the single id given in configurar.
    r->adapter.setCpfColab("98765432100"); // valid, but nobody has it
    EXPECT_EQ(r->adapter.getFiltroExtra(), " and p.id =9315");
}

// With the benefits module on: a health plan paid for the titular and a dependant, a plan that only reimbursed, and a
// private-pension fund under its break row.
TEST_F(DirfCatalogoLidoDb, healthPlansWithReimbursementsAndPrivatePensionFunds)
{
    // The fixture does not create groups PS and 13, so the events for health plans and private
    // pension are bound here, before the run reads the settings.
    inserir("variaveis", {{"aplicativo", "'KV9'"},
                          {"modulo", "'FOLHA'"},
                          {"rotina", "'DIRF'"},
                          {"variavel", "'PS'"},
                          {"valor", "'PLSA'"}});
    inserir("variaveis", {{"aplicativo", "'KV9'"},
                          {"modulo", "'FOLHA'"},
                          {"rotina", "'DIRF'"},
                          {"variavel", "'13'"},
                          {"valor", "'PREV'"}});
    for (const char* e : {"PLSA", "PREV"})
        inserir("fp_eventos",
                {{"codigo", q(e)}, {"nome", q(e)}, {"tipo", "'D'"}, {"subtipo", "'V'"}, {"codesocialirrf", "'11'"}});
    const char* fornecedores[][4] = {{"9341", "Saude Boa", "44555666000177", "123456"},
                                     {"9342", "Saude Dois", "55666777000188", "654321"},
                                     {"9343", "Fundo X", "77888999000155", ""}};
    for (const auto& f : fornecedores)
        inserir("ben_fornecedores",
                {{"id", f[0]}, {"nome", q(f[1])}, {"numinscricao", q(f[2])}, {"registroans", q(f[3])}});
    // Each row gives plan, benefit type, supplier id and event. PS2 points to PLS2, for which no
    // movement is inserted, so that plan can enter the result only through its reimbursement.
    const char* planos[][4] = {
        {"PS1", "PS", "9341", "PLSA"}, {"PS2", "PS", "9342", "PLS2"}, {"PE1", "PE", "9343", "PREV"}};
    for (const auto& p : planos)
    {
        inserir("beneficios", {{"codigo", q(p[0])},
                               {"tipobeneficio", q(p[1])},
                               {"idfornecedor", p[2]},
                               {"datainiciovigencia", "'2020-01-01'"}});
        inserir("beneficios_eventos",
                {{"codbeneficio", q(p[0])}, {"eventocalculo", q(p[3])}, {"processamento", "'fol'"}});
    }
    pessoa(9321, "0021", CPF_B, "Titular");
    for (const char* plano : {"PS1", "PE1"})
        inserir(
            "pessoas_beneficios",
            {{"idpessoa", "9321"}, {"codbeneficio", q(plano)}, {"datainicio", "'2020-01-01'"}, {"datafim", "null"}});
    inserir("pessoas_dependentes", {{"id", "9331"},
                                    {"idpessoa", "9321"},
                                    {"nome", "'Filho'"},
                                    {"cpf", "'98765432100'"},
                                    {"datanascimento", "'2015-01-01'"},
                                    {"grauparentesco", "'3'"}});
    const int jan = processo(2025, 1);
    movimento(9321, jan, "0SAL", "5000");
    movimento(9321, jan, "PLSA", "300");
    movimento(9321, jan, "PREV", "150");
    // The payroll event holds just the total of 300. These two rows split it: a null iddependente
    // marks the titular's 200, and the other row gives the dependant's 100.
    inserir("ben_calculado", {{"idprocesso", std::to_string(jan)},
                              {"idpessoa", "9321"},
                              {"codbeneficio", "'PS1'"},
                              {"valor", "200"},
                              {"iddependente", "null"}});
    inserir("ben_calculado", {{"idprocesso", std::to_string(jan)},
                              {"idpessoa", "9321"},
                              {"codbeneficio", "'PS1'"},
                              {"valor", "100"},
                              {"iddependente", "9331"}});
    inserir("ben_prestadores_servicos",
            {{"id", "9351"}, {"nome", "'Clinica'"}, {"tipoinscricao", "'1'"}, {"numinscricao", "'12345678000195'"}});
    inserir("ben_reembolso_planosaude", {{"idprestadorservicos", "9351"},
                                         {"idpessoa", "9321"},
                                         {"codbeneficio", "'PS2'"},
                                         {"ano", "2025"},
                                         {"valoratual", "80"},
                                         {"iddependente", "null"}});

    // The test builds the adapter itself, without gerar, because gerar has no way to turn the
    // benefits module on. The adapter is declared before the run so that it outlives the generator
    // using it.
    TDirfAdapterPortal adapter;
    configurar(adapter, 9321, "", false);
    auto rodada = rodar(adapter, true);
    TGeracaoDirf& d = *rodada;

    TDataSet& p = d.DataSetPlanoSaude();
    ASSERT_EQ(p.RecordCount(), 2);
    ASSERT_TRUE(p.Locate("inscricaoPlano", Variant("44555666000177")));
    EXPECT_EQ(p.FieldByName("valor").AsCurrency(), Currency(300));
    EXPECT_EQ(p.FieldByName("valorDependentes").AsCurrency(), Currency(100));
    EXPECT_EQ(p.FieldByName("valorTitular").AsCurrency(), Currency(200));
    EXPECT_EQ(p.FieldByName("registroANS").AsString(), "123456");
    EXPECT_FALSE(p.FieldByName("apenasReembolso").AsBoolean());
    ASSERT_TRUE(p.Locate("inscricaoPlano", Variant("55666777000188")));
    // Nothing was paid to this plan in the year; the 80 reimbursed must not show up as a payment,
    // only raise the flag checked next.
    EXPECT_EQ(p.FieldByName("valor").AsCurrency(), Currency());
    EXPECT_TRUE(p.FieldByName("apenasReembolso").AsBoolean());
    TDataSet& dep = d.DataSetPlanoSaudeDep();
    ASSERT_EQ(dep.RecordCount(), 1);
    // The dependant's row is linked by the employee's CPF and the plan's registration number, not
    // by the dependant's own CPF.
    EXPECT_EQ(dep.FieldByName("chaveCpfFuncInsc").AsString(), std::string(CPF_B) + ";44555666000177");
    EXPECT_EQ(dep.FieldByName("valor").AsCurrency(), Currency(100));
    // This dataset is returned as a pointer, unlike the others, so it is checked before being
    // dereferenced.
    ASSERT_NE(d.DataSetReembolsoPlanoSaude(), nullptr);
    EXPECT_EQ(d.DataSetReembolsoPlanoSaude()->RecordCount(), 1);

    TDataSet& v = d.DataSetValores();
    // The key of CPF and code would be the same for several funds, so the fund's registration
    // number is needed to select one.
    ASSERT_TRUE(v.Locate("chaveRecCpfIdent;fundoCNPJ",
                         {Variant(std::string("0561;") + CPF_B + ";INFPC"), Variant("77888999000155")}));
    EXPECT_EQ(v.FieldByName("fundoNome").AsString(), "Fundo X");
    TDataSet& f = d.DataSetValoresFilhos();
    ASSERT_TRUE(f.Locate("chavePai;identificador", {Variant(d.GetChavePrevComplementar()), Variant("RTPP")}));
    EXPECT_EQ(f.FieldByName("mes01").AsCurrency(), Currency(150));
    TDataSet& fundos = d.DataSetInfoPrevComplementar();
    ASSERT_EQ(fundos.RecordCount(), 1);
    EXPECT_EQ(fundos.FieldByName("valor").AsCurrency(), Currency(150));

    TValoresDirf valores(adapter, d, *c);
    valores.processarTabela();
    TDataSet& e = valores.getDatasetValores();
    ASSERT_EQ(e.RecordCount(), 1);
    e.First();
    EXPECT_EQ(e.FieldByName("contribuicaoPrevidenciariaPrivada").AsCurrency(), Currency(150));
    // The padding follows the data columns: 8 + 10 = 18 characters, the width of a formatted CNPJ,
    // and 21 + 23 = 44 for the name.
    const std::string colunas = "    CPF/CNPJ" + std::string(10, ' ') + " Nome/Nome empresarial" +
                                std::string(23, ' ') + " Valor ano calendário   Valor anos anteriores\r";
    // Built on the same widths: Clinica takes 7 + 37 = 44, and the amounts are right-aligned to
    // their headings, 12 + 8 = 20 for the current year and 14 + 7 = 21 for earlier years.
    const std::string reembolso = "    12.345.678/0001-95 Clinica" + std::string(37, ' ') + " " + std::string(12, ' ') +
                                  "R$ 80,00   " + std::string(14, ' ') + "R$ 0,00\r";
    EXPECT_EQ(e.FieldByName("informacoesComplementares").AsString(),
              "Pagamentos a plano de saúde:\r"
              "\r    Operadora: 44.555.666/0001-77 - Saude Boa\r"
              "    Valor pago no ano referente ao titular: R$ 200,00\r"
              "    Valor pago no ano referente aos dependentes:\r"
              "    CPF            Nome                                                        Valor\r"
              "    987.654.321-00 Filho                                                       R$ 100,00\r"
              "\r"
              "\r    Operadora: 55.666.777/0001-88 - Saude Dois\r"
              "    Valor pago no ano referente ao titular: R$ 0,00\r"
              "\r"
              "\r    Reembolsos do plano de saúde referentes ao titular\r" +
                  colunas + reembolso +
                  "\r- Observação: reembolso de despesa médica recebido em ano-calendário posterior ao da despesa "
                  "realizada é rendimento tributável do ano em que foi recebido\r"
                  "\rPrevidência complementar:\r"
                  "77.888.999/0001-55 Fundo X   150,00\r");
}

namespace
{
// The desktop programs' adapter shape: the portal's, with the conference listing on.
class TAdapterConferencia : public TDirfAdapterPortal
{
public:
    // Both tables need their fields defined before CreateDataSet, and the generator writes to them
    // by field name, so a name changed here must match the one it uses.
    TAdapterConferencia()
    {
        for (const char* campo : {"codReceita", "codigo", "nome", "cpf", "tipoPessoa", "chave", "numeroProcesso",
                                  "naturezaRendimento", "mes"})
            mensal.addFieldDef(campo, TFieldType::ftString, 80);
        for (const char* campo : {"idPessoa", "quantidadeMeses"})
            mensal.addFieldDef(campo, TFieldType::ftInteger);
        for (const char* campo : {"valorRendTrib", "valorPrevOficial", "valorPrevPrivada", "valorDependente",
                                  "valorDeducao", "valorPensao", "valorIRRF", "despJudiciais"})
        {
            // One list feeds both tables; the 13th-salary table takes the same names with a
            // suffix, for example valorRendTrib13Sal.
            mensal.addFieldDef(campo, TFieldType::ftCurrency);
            decimo.addFieldDef(std::string(campo) + "13Sal", TFieldType::ftCurrency);
        }
        for (const char* campo : {"codReceita", "cpf", "tipoPessoa", "chave"})
            decimo.addFieldDef(campo, TFieldType::ftString, 20);
        decimo.addFieldDef("idPessoa", TFieldType::ftInteger);
        mensal.CreateDataSet();
        decimo.CreateDataSet();
    }
    bool getDirfConferencia() override { return true; }
    // The adapter keeps ownership and hands out the address of its member, so it must stay alive
    // as long as the rows are read.
    TDataSet* getImpressaoConferencia() override { return &mensal; }
    TDataSet* getImpressaoConferencia13() override { return &decimo; }
    TDataSet mensal, decimo;
};
} // namespace

// Runs two registrations of one CPF with the listing enabled and checks that they are listed
// apart, where the ordinary result would merge them.
TEST_F(DirfCatalogoLidoDb, conferenceListingOfEachRegistration)
{
    pessoa(9361, "0061", CPF_C, "Conferida");
    pessoa(9362, "0062", CPF_C, "Conferida");
    const int jan = processo(2025, 1), fev = processo(2025, 2), jun = processo(2025, 6);
    movimento(9361, jan, "0SAL", "3000");
    movimento(9361, jan, "INSS", "200");
    movimento(9361, fev, "DESC", "500"); // a month that ends negative shows zero
    movimento(9362, jun, "0SAL", "1000");

    TAdapterConferencia adapter;
    configurar(adapter, 9361, CPF_C, true);
    // The returned generator is dropped at once: the listing was written to the adapter's own
    // tables during the run.
    rodar(adapter);

    TDataSet& m = adapter.mensal;
    ASSERT_EQ(m.RecordCount(), 24); // twelve rows per registration, zero months included
    // One row per registration, even though neither had a 13th-salary process.
    EXPECT_EQ(adapter.decimo.RecordCount(), 2);
    // Both registrations share the same chave, so the person id and the month name are what
    // identify a row.
    ASSERT_TRUE(m.Locate("idPessoa;mes", {Variant(int64_t{9361}), Variant("JANEIRO")}));
    EXPECT_EQ(m.FieldByName("chave").AsString(), std::string(CPF_C) + ";F");
    EXPECT_EQ(m.FieldByName("valorRendTrib").AsCurrency(), Currency(3000));
    EXPECT_EQ(m.FieldByName("valorPrevOficial").AsCurrency(), Currency(200));
    // January's 200 of social security is below the simplified deduction, so the whole 564.80 is
    // shown.
    EXPECT_EQ(m.FieldByName("valorDeducao").AsCurrency(), valor("564.80"));
    ASSERT_TRUE(m.Locate("idPessoa;mes", {Variant(int64_t{9361}), Variant("FEVEREIRO")}));
    // The only February movement is the discount, which gives 0 - 500 = -500, shown as zero.
    EXPECT_EQ(m.FieldByName("valorRendTrib").AsCurrency(), Currency());
    ASSERT_TRUE(m.Locate("idPessoa;mes", {Variant(int64_t{9362}), Variant("JUNHO")}));
    EXPECT_EQ(m.FieldByName("valorRendTrib").AsCurrency(), Currency(1000));
}

// In this run type the person who receives the alimony is the beneficiary, under code 1111, and
// the employee appears only as the source of the payment.
TEST_F(DirfCatalogoLidoDb, pensionerRunGivesOneBeneficiaryPerAlimonyPensioner)
{
    pessoa(9371, "0071", CPF_A, "Pagante");
    inserir("func_pensionistas", {{"id", "9372"},
                                  {"idpessoa", "9371"},
                                  {"nome", "'Pensionista'"},
                                  {"cpf", "'12345678909'"},
                                  {"grauparentesco", "'1'"}});
    inserir("func_pensionistas_eventos", {{"id", "9372"}, {"idpensionista", "9372"}, {"evento", "'PENS'"}});
    const int jan = processo(2025, 1);
    movimento(9371, jan, "0SAL", "3000");
    movimento(9371, jan, "PENS", "600");

    TDirfAdapterPortal adapter;
    configurar(adapter, 9371, CPF_A, true);
    // Must come after configurar, which sets the type to N.
    adapter.setTipoGeracao("P");
    auto rodada = rodar(adapter);
    TGeracaoDirf& d = *rodada;

    TDataSet& b = d.DataSetColaboradores();
    ASSERT_EQ(b.RecordCount(), 1);
    b.First();
    EXPECT_EQ(b.FieldByName("chave").AsString(), "12345678909;1111");
    EXPECT_EQ(b.FieldByName("nomeFonte").AsString(), "Pagante");
    EXPECT_EQ(b.FieldByName("cpfFonte").AsString(), CPF_A);
    // The employee's PENS movement of 600 becomes the pensioner's income for January.
    EXPECT_EQ(celula(d, "1111", "12345678909", "RTRT", 1), Currency(600));
    EXPECT_EQ(d.DataSetValores().RecordCount(), 1); // the salary is not the pensioner's
}

// The profit-sharing groups are matched without regard to case: codes typed in lower case in the group setting reach
// the movement query and the 3562 row as their upper-case events do.
TEST_F(DirfCatalogoLidoDb, profitSharingGroupCodesInLowerCaseStillReachTheStatement)
{
    // Changes the settings written by SetUp inside the same transaction, so the rollback undoes
    // it. It has to precede gerar, which reads the groups.
    c->Execute("update variaveis set valor = 'plr' where rotina = 'DIRF' and variavel = 'PL'");
    c->Execute("update variaveis set valor = 'irpl' where rotina = 'DIRF' and variavel = 'IP'");
    pessoa(9321, "0021", CPF_A, "Lia Participante");
    const int jan = processo(2025, 1), jul = processo(2025, 7);
    movimento(9321, jan, "0SAL", "3000");
    movimento(9321, jul, "PLR", "1000");
    movimento(9321, jul, "IRPL", "50");

    auto r = gerar(9321, CPF_A);
    TGeracaoDirf& d = *r->dirf;
    EXPECT_EQ(celula(d, "3562", CPF_A, "RTRT", 7), Currency(1000));
    EXPECT_EQ(celula(d, "3562", CPF_A, "RTIRF", 7), Currency(50));
    EXPECT_TRUE(d.DataSetColaboradores().Locate("chave", Variant(std::string(CPF_A) + ";3562")));
    // Ordinary pay must stay under 0561 and not be affected by the changed groups.
    EXPECT_EQ(celula(d, "0561", CPF_A, "RTRT", 1), Currency(3000));
}
