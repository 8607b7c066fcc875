/*
 * Checks the evaluators for payroll formulas against a payroll held in memory. The contexts and
 * the engine are fakes: they serve fixed data, and some record what the formulas asked, so tests
 * can compare the requests as well as the results. Each fixture compiles a formula and binds the
 * evaluator to the people table, whose current row is the employee in question. Moving that cursor
 * with Locate changes the employee for the next evaluation. A last test checks that the purpose
 * stored with a formula selects the class of its evaluator.
 */
#include "FolhaEvaluate.h"

#include "DataSet.h"
#include "FormulaLista.h"
#include "Semantico.h"

#include <gtest/gtest.h>

namespace
{
// Takes text, so an amount such as 123.45 is given as exact decimals and not as a double.
Currency c(const char* texto)
{
    return Currency::fromDecimalText(texto);
}

// The payroll tables in memory: two unions (the second without a floor wage), two payment groups, fixed events, the
// minimum wage from January 2024, and a record of the `valorficha` sums asked for.
class TFolhaFalsa : public IFolhaContexto
{
public:
    std::optional<Currency> salarioMinimo(int ano, int mes) override
    {
        // Earlier months have no value at all, which is not the same as a wage of zero.
        if (ano > 2024 || (ano == 2024 && mes >= 1))
            return c("1412");
        return std::nullopt;
    }
    std::unique_ptr<TDataSet> sindicatos() override
    {
        // Counted so that a test can tell one load per evaluator from one per evaluation.
        ++cargasSindicatos;
        auto d = std::make_unique<TDataSet>();
        d->addFieldDef("id", TFieldType::ftInteger);
        d->addFieldDef("pisoSalarial", TFieldType::ftCurrency);
        d->CreateDataSet();
        linha(*d, {int64_t{1}, c("1850")});
        // A null floor, not a zero one: the floor then falls back on the minimum wage.
        linha(*d, {int64_t{2}, Variant::Null()});
        return d;
    }
    std::unique_ptr<TDataSet> gruposPagamento() override
    {
        auto d = std::make_unique<TDataSet>();
        d->addFieldDef("id", TFieldType::ftInteger);
        d->addFieldDef("nome", TFieldType::ftString, 40);
        // With "1" a day's pay is spread over the real days of the month, with "0" over thirty.
        d->addFieldDef("salarioProporcionalDiasMes", TFieldType::ftString, 1);
        d->addFieldDef("inativo", TFieldType::ftString, 1); // also an event key: the key wins
        d->CreateDataSet();
        linha(*d, {int64_t{10}, "Mensalistas", "1", "0"});
        linha(*d, {int64_t{20}, "Comerciários", "0", "0"});
        return d;
    }
    // Two rows must have no effect: one has a key that no group field carries, and one gives
    // evento_decimo a blank event.
    std::unique_ptr<TDataSet> eventosGruposPagamento() override
    {
        auto d = std::make_unique<TDataSet>();
        d->addFieldDef("chave", TFieldType::ftString, 60);
        d->addFieldDef("evento", TFieldType::ftString, 4);
        d->addFieldDef("idGrupoPagamento", TFieldType::ftInteger);
        d->CreateDataSet();
        linha(*d, {"evento_ferias", "F01", int64_t{10}});
        linha(*d, {"chave_que_nao_existe", "X01", int64_t{10}});
        linha(*d, {"evento_decimo", " ", int64_t{10}});
        linha(*d, {"evento_ferias", "F20", int64_t{20}});
        linha(*d, {"inativo", "I20", int64_t{20}});
        linha(*d, {"evento_pis", "P10", int64_t{10}}); // out of the group order
        return d;
    }
    std::unique_ptr<TDataSet> eventosFixos() override
    {
        auto d = std::make_unique<TDataSet>();
        d->addFieldDef("idPessoa", TFieldType::ftInteger);
        d->addFieldDef("evento", TFieldType::ftString, 4);
        d->addFieldDef("valor", TFieldType::ftCurrency);
        d->CreateDataSet();
        // Both people have event 100 with different amounts, so a lookup that ignored the person
        // would show.
        linha(*d, {int64_t{1}, "100", c("250.5")});
        linha(*d, {int64_t{2}, "100", c("99")});
        return d;
    }
    Currency valorFicha(const TFiltroValorFicha& filtro) override
    {
        // Each request gets the same amount, so a sum tells how many were made: two give 246.90.
        fichas.push_back(filtro);
        return c("123.45");
    }

    // Fills the fields by position, so the values must follow the order of the addFieldDef calls.
    static void linha(TDataSet& d, const std::vector<Variant>& valores)
    {
        d.Append();
        for (size_t i = 0; i < valores.size(); ++i)
            d.Fields(static_cast<int>(i)).setValue(valores[i]);
        d.Post();
    }

    std::vector<TFiltroValorFicha> fichas;
    int cargasSindicatos = 0;
};

// People: id, contract pay, monthly hours, kind of salary, payment group, union.
std::unique_ptr<TDataSet> pessoas()
{
    // The three integer columns come first, then the four amounts, then tipoSalario. The rows are
    // filled by position, so a column added or moved here must be matched in the lambda below.
    auto d = std::make_unique<TDataSet>();
    for (const char* nome : {"id", "idGrupoPagamento", "idSindicato"})
        d->addFieldDef(nome, TFieldType::ftInteger);
    for (const char* nome : {"remuneracao", "ch_mensal", "ch_semanal", "ch_dsr"})
        d->addFieldDef(nome, TFieldType::ftCurrency);
    d->addFieldDef("tipoSalario", TFieldType::ftString, 1);
    d->CreateDataSet();
    // Takes only what differs between people; ch_semanal and ch_dsr are the same for all.
    const auto pessoa = [&](int64_t id, Variant grupo, Variant sindicato, const char* pay, const char* horas,
                            const char* tipo) {
        TFolhaFalsa::linha(*d, {id, grupo, sindicato, c(pay), c(horas), c("44"), c("7.33"), tipo});
    };
    pessoa(1, int64_t{10}, int64_t{1}, "10.50", "220", "1");     // hourly
    pessoa(2, int64_t{20}, Variant::Null(), "3000", "220", "0"); // monthly, thirty-day group, no union
    pessoa(3, Variant::Null(), int64_t{2}, "3000", "0", "0");    // no group, union without floor, no hours
    pessoa(4, int64_t{10}, int64_t{1}, "2900", "220", "2");      // per task
    return d;
}

struct TValores
{
    Currency mes, hora, dia, piso, minimo;
    // The event that the employee's group assigns to evento_ferias, empty for someone without a
    // group.
    std::string feriasDoGrupo;
};

// An employee evaluator over the people fixture, reading the payroll tables in memory.
class ColaboradorEvaluate : public ::testing::Test
{
protected:
    // The evaluator reads folha and follows the cursor of dados. Both belong to the fixture, so it
    // must not outlive them.
    std::unique_ptr<TColaboradorEvaluate> preparar(const std::string& texto, std::uint16_t tipo = tfDecimal)
    {
        auto eval = compilarFormula<TColaboradorEvaluate>(texto, tipo, nullptr, &folha);
        eval->setColaborador(*dados);
        return eval;
    }
    TFolhaFalsa folha;
    std::unique_ptr<TDataSet> dados = pessoas();
};

TEST_F(ColaboradorEvaluate, salaryFiguresFromTheEmployeesRowUnionAndMinimumWage)
{
    // The second statement copies the group's event into a variable, where the test can read it by
    // name.
    auto eval = preparar("resultado := salariomes + salariohora + salariodia + pisosalarial + salariominimo\r"
                         "ferias := grupopagamento.evento_ferias\r");
    // The loop changes employee and month on one evaluator, so the salary variables have to be
    // read again in each evaluation.
    eval->setRecarregarVariaveis(true);

    // Amounts round to the cent: 10.50 / 31 = 0.3387 gives 0.34, 3000 / 220 = 13.636 gives 13.64,
    // and 3000 / 29 = 103.448 gives 103.45. Person 4, paid per task, has no monthly or hourly pay
    // but does have a day's pay: 2900 over the 30 days of April is 96.67.
    struct TCaso
    {
        int64_t id;
        int ano, mes;
        TValores esperado;
    } casos[] = {
        // 10.50 × 220 h; a day is the pay over the 31 days of March.
        {1, 2024, 3, {c("2310"), c("10.50"), c("0.34"), c("1850"), c("1412"), "F01"}},
        // A thirty-day group; no union: the floor is the minimum wage.
        {2, 2024, 2, {c("3000"), c("13.64"), c("100"), c("1412"), c("1412"), "F20"}},
        // No payment group reads no group (never the previous person's); no hours gives no hourly pay; 29 days.
        {3, 2024, 2, {c("3000"), c("0"), c("103.45"), c("1412"), c("1412"), ""}},
        {4, 2024, 4, {c("0"), c("0"), c("96.67"), c("1850"), c("1412"), "F01"}},
    };
    for (const TCaso& k : casos)
    {
        SCOPED_TRACE(k.id);
        // Stops here if the person is missing, since the figures would otherwise come from some
        // other row.
        ASSERT_TRUE(dados->Locate("id", Variant(k.id)));
        // Takes the month first, the reverse of the order in the case table.
        eval->setCompetencia(k.mes, k.ano);
        eval->evaluate();
        EXPECT_EQ(eval->getVariable("salariomes")->value.asCurrency(), k.esperado.mes);
        EXPECT_EQ(eval->getVariable("salariohora")->value.asCurrency(), k.esperado.hora);
        EXPECT_EQ(eval->getVariable("salariodia")->value.asCurrency(), k.esperado.dia);
        EXPECT_EQ(eval->getVariable("pisosalarial")->value.asCurrency(), k.esperado.piso);
        EXPECT_EQ(eval->getVariable("salariominimo")->value.asCurrency(), k.esperado.minimo);
        // The formula does not mention horasmes, yet it must be loaded with the others.
        EXPECT_EQ(eval->getVariable("horasmes")->value.asCurrency(), dados->FieldByName("ch_mensal").AsCurrency());
        EXPECT_EQ(eval->getVariable("ferias")->value.asString(), k.esperado.feriasDoGrupo);
    }
    EXPECT_EQ(folha.cargasSindicatos, 1); // loaded once per evaluator
}

TEST_F(ColaboradorEvaluate, minimumWageKeepsItsValueWithoutATableThatOld)
{
    auto eval = preparar("resultado := salariominimo");
    eval->setRecarregarVariaveis(true);
    eval->setCompetencia(12, 2023);
    // No wage has been found so far, so the variable is still 0.
    EXPECT_EQ(eval->evaluate().asCurrency(), 0);
    eval->setCompetencia(1, 2024);
    EXPECT_EQ(eval->evaluate().asCurrency(), c("1412"));
    eval->setCompetencia(12, 2023);
    // The same month gave 0 above. A month without a wage leaves the last one found in place, so
    // the result depends on which months came before.
    EXPECT_EQ(eval->evaluate().asCurrency(), c("1412"));
}

TEST_F(ColaboradorEvaluate, groupKeysOnlyWhereTheGroupAssignsAnEvent)
{
    // The slashes keep the four values apart, so an empty one can be seen.
    auto eval = preparar("resultado := grupopagamento.evento_decimo + '/' + grupopagamento.inativo + '/' + "
                         "grupopagamento.nome + '/' + grupopagamento.evento_pis",
                         tfTexto);
    eval->setRecarregarVariaveis(true);
    eval->setCompetencia(3, 2024);
    dados->Locate("id", Variant(int64_t{2}));
    // Group 20 assigns nothing to evento_decimo and evento_pis, so both are empty, while inativo
    // gives the event I20 and not the column's "0".
    EXPECT_EQ(eval->evaluate().asString(), "/I20/Comerciários/");
    dados->Locate("id", Variant(int64_t{1}));
    // Group 10 has no event for inativo, which then reads as empty and not as the column's "0".
    // P10 sits after the rows of group 20, so the search may not stop where the group changes.
    EXPECT_EQ(eval->evaluate().asString(), "//Mensalistas/P10"); // a blank event assigns nothing
    // Pins the number of group fields; adding or dropping one means changing this count.
    EXPECT_EQ(camposGrupoPagamento().size(), 156u);
}

TEST_F(ColaboradorEvaluate, payrollHistoryAndFixedEvents)
{
    auto eval = preparar("resultado := valorficha('001,002', 2023, 1, 2023, 12) + "
                         "valorficha('001, 002,', 2022, 6, 2023, 5) + valorficha('', 2023, 1, 2023, 12) + "
                         "valorfixogeral('100') + valorfixogeral('999')");
    dados->Locate("id", Variant(int64_t{1}));
    // Two sums of 123.45 and person 1's fixed 250.50 make 497.40; the empty list and the unknown
    // event 999 add 0.
    EXPECT_EQ(eval->evaluate().asCurrency(), c("123.45") * 2 + c("250.5"));
    ASSERT_EQ(folha.fichas.size(), 2u); // an empty list asks nothing of the database
    EXPECT_EQ(folha.fichas[0].eventos, (std::vector<std::string>{"001", "002"}));
    // The list is cut at the commas only: the space before 002 stays, and the comma at the end
    // adds no empty event.
    EXPECT_EQ(folha.fichas[1].eventos, (std::vector<std::string>{"001", " 002"}));
    const TFiltroValorFicha& f = folha.fichas[1];
    // The formula gives the year before the month at both ends of the period. The person is not an
    // argument but comes from the current row.
    EXPECT_EQ(std::tie(f.idPessoa, f.anoInicial, f.mesInicial, f.anoFinal, f.mesFinal),
              std::make_tuple(int64_t{1}, 2022, 6, 2023, 5));
    EXPECT_FALSE(f.processoExcluido);
    dados->Locate("id", Variant(int64_t{2}));
    folha.fichas.clear();
    // The fixed event follows the cursor to person 2, although no reload of variables was asked
    // for.
    EXPECT_EQ(eval->evaluate().asCurrency(), c("123.45") * 2 + c("99"));
}

// A payroll engine that records what the formulas ask of it.
class TMotorFalso : public IFolhaCallbacks
{
public:
    Currency funcaoPensao(Currency base, Currency percentual, int quotas, int numLacos, const std::string& evento,
                          bool deduz) override
    {
        // The brackets make an empty event visible in the record.
        chamadas.push_back("pensao " + base.toDecimalText() + " " + percentual.toDecimalText() + " " +
                           std::to_string(quotas) + " " + std::to_string(numLacos) + " [" + evento + "] " +
                           (deduz ? "sim" : "nao"));
        return 7;
    }
    TVerba* funcaoCalculoEvento(const std::string& evento, Currency referencia, Currency valor, bool provisao) override
    {
        chamadas.push_back("calcular " + evento + " " + referencia.toDecimalText() + " " + valor.toDecimalText() +
                           (provisao ? " provisao" : ""));
        // No verba comes back, and the formula has to carry on without one.
        return nullptr;
    }
    void funcaoRemoveEvento(const std::string& evento) override { chamadas.push_back("remover " + evento); }
    Currency funcaoMovimentoMensalBeneficio(const std::string& codigo) override
    {
        chamadas.push_back("beneficio " + codigo);
        return 11;
    }
    Currency funcaoPercentualIndividualBeneficio(const std::string& codigo, const std::string& tipo) override
    {
        chamadas.push_back("percentual " + codigo + " " + tipo);
        return 13;
    }
    Currency funcaoProjetarValorLiquido(TEvento* evento, Currency valor, const std::vector<std::string>& ign) override
    {
        // A null event is recorded as "-", as happens when no verba was set.
        chamadas.push_back("liquido " + (evento ? evento->codigo : "-") + " " + valor.toDecimalText() + lista(ign));
        return 17;
    }
    Currency funcaoProjetarValorBruto(TEvento* evento, Currency valor, const std::vector<std::string>& ign) override
    {
        chamadas.push_back("bruto " + (evento ? evento->codigo : "-") + " " + valor.toDecimalText() + lista(ign));
        return 19;
    }
    Currency funcaoValorCalculado(const std::string& codigo) override
    {
        chamadas.push_back("calculado " + codigo);
        // Two different amounts, so a sum of 101.25 shows that both codes were asked for and
        // added.
        return codigo == "001" ? c("100.25") : c("1");
    }
    // Puts the space before each item, so an empty list adds nothing to the record.
    static std::string lista(const std::vector<std::string>& itens)
    {
        std::string r;
        for (const std::string& i : itens)
            r += " " + i;
        return r;
    }
    // Kept in call order. Tests compare the whole list, so a missing, extra or reordered call
    // fails them.
    std::vector<std::string> chamadas;
};

class FolhaEvaluate : public ::testing::Test
{
protected:
    // Starts on person 1; a test about someone else must move the cursor after this call.
    std::unique_ptr<TFolhaEvaluate> preparar(const std::string& texto, std::uint16_t tipo = tfDecimal)
    {
        auto eval = compilarFormula<TFolhaEvaluate>(texto, tipo, nullptr, &folha);
        eval->setCallbacks(&motor);
        eval->setColaborador(*dados);
        dados->Locate("id", Variant(int64_t{1}));
        return eval;
    }
    TFolhaFalsa folha;
    TMotorFalso motor;
    std::unique_ptr<TDataSet> dados = pessoas();
};

TEST_F(FolhaEvaluate, functionsReachTheEnginesCallbacksWithTheirArguments)
{
    TEvento evento;
    evento.codigo = "500";
    TVerba verba;
    verba.evento = &evento;
    // With two arguments calcularevento takes event and value, with a reference of 0; with three,
    // the reference stands in the middle. pensaoalimenticia passes 10 as numLacos unless a fourth
    // argument replaces it, and percBeneficioIndividual passes "O" when no type is given. In the
    // projections the arguments after the value go on as the list of codes, and the event is that
    // of the current verba, 500.
    auto eval = preparar("calcularevento('101', 250)\rcalcularevento('101', 30, 250)\rremoverevento('102')\r"
                         "x := pensaoalimenticia(1000, 30, 2) + pensaoalimenticia(1000, 30, 2, 4)\r"
                         "x := valorBeneficioColaborador('B1') + percBeneficioIndividual('B1') + "
                         "percBeneficioIndividual('B1', 'E')\r"
                         "x := projetarvalorliquido(1500.5, '201', '202') + projetarvalorbruto(2000)\r"
                         "resultado := valorcalculado('001', '002')");
    eval->setVerba(&verba);
    EXPECT_EQ(eval->evaluate().asCurrency(), c("101.25"));
    EXPECT_EQ(motor.chamadas, (std::vector<std::string>{
                                  "calcular 101 0 250",
                                  "calcular 101 30 250",
                                  "remover 102",
                                  "pensao 1000 30 2 10 [] nao",
                                  "pensao 1000 30 2 4 [] nao",
                                  "beneficio B1",
                                  "percentual B1 O",
                                  "percentual B1 E",
                                  "liquido 500 1500.5 201 202",
                                  "bruto 500 2000",
                                  "calculado 001",
                                  "calculado 002",
                              }));
}

TEST_F(FolhaEvaluate, wrongArgumentCountsAndAMissingEngineAreClearErrors)
{
    // Two and three arguments are accepted, so these cases lie just outside on either side.
    const std::pair<const char*, const char*> casos[] = {
        {"resultado := calcularevento('101')", "Número de parâmetros inválidos para a função \"calcularEvento\""},
        {"resultado := calcularevento('101', 1, 2, 3)",
         "Número de parâmetros inválidos para a função \"calcularEvento\""},
    };
    for (const auto& [texto, mensagem] : casos)
    {
        SCOPED_TRACE(texto);
        // Compiles without complaint: the number of arguments is refused only by evaluate().
        auto eval = preparar(texto);
        try
        {
            eval->evaluate();
            // Unlike FAIL(), this does not return, so the other case still runs.
            ADD_FAILURE() << "deveria recusar";
        }
        catch (const EAnalysisError& e)
        {
            EXPECT_EQ(e.getMessage(), mensagem);
        }
    }
    auto semMotor = preparar("resultado := valorcalculado('001')");
    // A null engine has to end in an exception, not in a call through the null pointer.
    semMotor->setCallbacks(nullptr);
    EXPECT_THROW(semMotor->evaluate(), EBaseException);
}

TEST_F(FolhaEvaluate, theCurrentVerbaLastsOneEvaluation)
{
    TVerba verba;
    verba.referencia = 5;
    auto eval = preparar("definirReferenciaVerba(30)\rdefinirComplementoVerba('extra')\rresultado := referenciaevento");
    eval->setVerba(&verba);
    // Still 5, because referenciaevento keeps the reference from before the program ran; the new
    // 30 goes into the verba itself.
    EXPECT_EQ(eval->evaluate().asCurrency(), 5);
    EXPECT_EQ(verba.referencia, 30);
    EXPECT_EQ(verba.complemento, "extra");
    // A marker: if the evaluator still held the verba, the next run would overwrite this with 30.
    verba.referencia = 1;
    eval->evaluate();
    EXPECT_EQ(verba.referencia, 1); // no verba was set again
    motor.chamadas.clear();
    auto projecao = preparar("resultado := projetarvalorliquido(10)");
    projecao->evaluate();
    EXPECT_EQ(motor.chamadas, std::vector<std::string>{"liquido - 10"});
}

TEST_F(FolhaEvaluate, fixedAndExtraEventsOfTheEmployee)
{
    // Fixed events with a person column; extra events without one, as a caller may bind them.
    auto fixos = folha.eventosFixos();
    auto extras = std::make_unique<TDataSet>();
    extras->addFieldDef("evento", TFieldType::ftString, 4);
    extras->addFieldDef("valor", TFieldType::ftCurrency);
    extras->CreateDataSet();
    TFolhaFalsa::linha(*extras, {"001", c("40")});
    TFolhaFalsa::linha(*extras, {"002", c("2")});
    // Leaves the cursor on row 2. Finding event 001 means visiting row 1, so a lookup that did not
    // restore the position would be noticed.
    extras->Last();

    // The 1000 is added only when all three checks agree, so a single result covers them and the
    // amounts.
    auto eval = preparar(
        "x := valorfixo('100') + valorextra('001') + valorfixo('777') + valorextra('777')\r"
        "SE informadofixo('100') = VERDADEIRO E informadoextra('002') = VERDADEIRO E informadoextra('777') = FALSO\r"
        "x := x + 1000\rFIMSE\rresultado := x");
    EXPECT_EQ(eval->evaluate().asCurrency(), 0); // nothing bound: zero and false
    // Plain pointers: the test keeps ownership of both tables, which must live as long as the
    // evaluator uses them.
    eval->setFixo(fixos.get());
    eval->setExtra(extras.get());
    // 250.50 + 40 + 1000 is 1290.50; the code 777 is in neither table and adds 0.
    EXPECT_EQ(eval->evaluate().asCurrency(), c("250.5") + 40 + 1000);
    EXPECT_EQ(extras->RecNo(), 2); // the caller's cursor stays where it was
    dados->Locate("id", Variant(int64_t{2}));
    // Only the fixed amount changes, from 250.50 to 99. The extra events have no person column and
    // hold for whoever is current.
    EXPECT_EQ(eval->evaluate().asCurrency(), c("99") + 40 + 1000);
}

TEST_F(FolhaEvaluate, figuresFromTheSettersAndTheProcessLeftOutOfItsOwnSums)
{
    TBases bases;
    // baseinssnormal adds this to the empregado amount of the next line: 100 + 2000 = 2100.
    bases.previdencia.fontePagadora.individual.funcionario.normal = 100;
    bases.previdencia.fontePagadora.empregado.funcionario.normal = 2000;
    bases.previdencia.fontePagadora.empregado.empresa.normal = 50000; // the employer side is not read
    bases.previdencia.fontePagadora.empregado.funcionario.decimo = 300;
    bases.irrf.ferias = 70;
    bases.fgts.decimo = 9;
    bases.valeTransporte = 4;
    auto eval = preparar("resultado := baseinssnormal + baseinssdecimo + baseirrfferias + basefgtsdecimo + "
                         "basevaletransporte + diasmes + totalliquido + valorficha('001', 2024, 1, 2024, 2)");
    eval->setBases(bases);
    // diasmes is the second argument, and 31 occurs only once in the list, so a mix-up changes the
    // sum.
    eval->setDias(30, 31, 0, 30, 0, 0, 0, 0, 0, 0, 22, 9, 1, 1, 4, false);
    // totalliquido is the third of these, 4000.
    eval->setTotais(5000, 1000, 4000);
    eval->setIdProcesso(77);
    // Comes to 6637.45. The amounts all differ, so one left out or read twice does not go
    // unnoticed.
    EXPECT_EQ(eval->evaluate().asCurrency(), c("2100") + 300 + 70 + 9 + 4 + 31 + 4000 + c("123.45"));
    ASSERT_EQ(folha.fichas.size(), 1u);
    EXPECT_EQ(folha.fichas[0].processoExcluido, int64_t{77});
}

// A context that serves formulas by code.
class TFormulasPorCodigo : public IFormulaContexto
{
public:
    std::unique_ptr<IConsultaFormula> abrirTabela(const std::string&) override { return nullptr; }
    std::unique_ptr<IConsultaFormula> abrirConsulta(const std::string&) override { return nullptr; }
    std::vector<TFormulaArmazenada> carregarFormulas(const std::vector<std::string>&, const std::string&) override
    {
        return {};
    }
    // A code that is not in the list gives no value, which the formula list must turn into a null
    // evaluator.
    std::optional<TFormulaArmazenada> carregarFormula(const std::string& codigo) override
    {
        ++leituras;
        for (const TFormulaArmazenada& f : formulas)
            if (f.codigo == codigo)
                return f;
        return std::nullopt;
    }
    // A fixed day, so nothing here depends on the machine's clock.
    TDateTime dataHoraServidor() override { return EncodeDate(2024, 3, 15); }
    // The last field is the purpose that selects the evaluator: CF, CC and PT have one each, and
    // XX gets the general one. The first three texts each use a variable that the selected
    // evaluator must know, or the formula would not load.
    std::vector<TFormulaArmazenada> formulas = {{"F001", "V", "resultado := totalliquido", "CF"},
                                                {"C001", "V", "resultado := salariomes", "CC"},
                                                {"P001", "B", "resultado := domingo", "PT"},
                                                {"G001", "V", "resultado := salariomes", "XX"}};
    int leituras = 0;
};

TEST(FormulaListaPorCodigo, theEvaluatorFollowsTheFormulasPurpose)
{
    TFormulasPorCodigo contexto;
    TFormulaLista folha("F001", contexto);
    // The cast of a null pointer is null too, so this also fails if the formula did not load.
    EXPECT_NE(dynamic_cast<TFolhaEvaluate*>(folha.getFormula("F001")), nullptr);
    TFormulaLista colaborador("C001", contexto);
    TEvaluate* c = colaborador.getFormula("C001");
    EXPECT_NE(dynamic_cast<TColaboradorEvaluate*>(c), nullptr);
    // The check above would accept a derived class as well; this one rules out the payroll
    // evaluator.
    EXPECT_EQ(dynamic_cast<TFolhaEvaluate*>(c), nullptr);
    TFormulaLista ponto("P001", contexto);
    EXPECT_NE(dynamic_cast<TPontoEvaluate*>(ponto.getFormula("P001")), nullptr);
    // A general formula knows no salary variables, so it fails to load.
    TFormulaLista geral("G001", contexto);
    EXPECT_EQ(geral.getFormula("G001"), nullptr);
    TFormulaLista nenhuma("NADA", contexto);
    // An unknown code gives null, not an exception.
    EXPECT_EQ(nenhuma.getFormula("NADA"), nullptr);
}
} // namespace
