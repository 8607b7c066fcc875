/*
 * Checks the formula evaluators and TFormulaLista without a database. TContextoFalso serves fixed
 * rows and formulas and records what it was asked, so the tests can tell a cached answer from a
 * repeated read. Formulas are compiled first, then bound to values and rows through setters, then
 * evaluated, and one compiled evaluator may be bound and evaluated again. Lines inside a formula
 * end in a carriage return.
 */
#include <gtest/gtest.h>

#include "FormulaLista.h"
#include "GeralEvaluate.h"
#include "Semantico.h"
#include "support/FormulaTeste.h"

namespace
{
// Rows of a fake database: a list of rows of text columns.
class TConsultaFalsa : public IConsultaFormula
{
  public:
    explicit TConsultaFalsa(std::vector<std::map<std::string, std::string>> linhas) : fLinhas(std::move(linhas)) {}
    // The first matching row wins. Column names are matched exactly, and at() throws
    // std::out_of_range for a column the rows lack, which is what the missing-column test relies
    // on.
    std::optional<std::string> procurar(const std::string& campoChave, const std::string& valor,
                                        const std::string& campoRetorno) override
    {
        for (const auto& l : fLinhas)
            if (l.at(campoChave) == valor)
                return l.at(campoRetorno);
        return std::nullopt;
    }

  private:
    std::vector<std::map<std::string, std::string>> fLinhas;
};

class TContextoFalso : public IFormulaContexto
{
  public:
    std::unique_ptr<IConsultaFormula> abrirTabela(const std::string& tabela) override
    {
        tabelasAbertas.push_back(tabela);
        if (tabela != "PESSOAS")
            throw EBaseException("Tabela/view \"" + tabela + "\" inexistente.");
        // The names are upper case and nothing here folds case, so the lookups by 'id' and 'nome'
        // work only because the evaluator upper-cases them first.
        return std::make_unique<TConsultaFalsa>(std::vector<std::map<std::string, std::string>>{
            {{"ID", "1"}, {"NOME", "Ana"}}, {{"ID", "2"}, {"NOME", "Bruno"}}});
    }
    std::unique_ptr<IConsultaFormula> abrirConsulta(const std::string& sql) override
    {
        consultas.push_back(sql);
        if (sql == "falha")
            throw EBaseException("erro de sintaxe");
        // The single row is built from the SQL itself, so a result such as q1! shows which query
        // supplied it.
        return std::make_unique<TConsultaFalsa>(std::vector<std::map<std::string, std::string>>{{{"k", sql}, {"v", sql + "!"}}});
    }
    std::vector<TFormulaArmazenada> carregarFormulas(const std::vector<std::string>& tipos,
                                                     const std::string& finalidade) override
    {
        ++cargas;
        tiposPedidos = tipos;
        finalidadePedida = finalidade;
        return formulas;
    }
    std::optional<TFormulaArmazenada> carregarFormula(const std::string& codigo) override
    {
        for (const TFormulaArmazenada& f : formulas)
            if (f.codigo == codigo)
                return f;
        return std::nullopt;
    }
    TDateTime dataHoraServidor() override { return EncodeDateTime(2024, 5, 6, 14, 5, 0); }

    std::vector<std::string> tabelasAbertas, consultas, tiposPedidos;
    std::string finalidadePedida;
    std::vector<TFormulaArmazenada> formulas;
    int cargas = 0;
};

// The evaluator is given a raw pointer to the context and calls it while evaluating, so callers
// declare the context first and it is destroyed last.
template <class T> std::unique_ptr<T> preparar(const std::string& texto, IFormulaContexto* contexto, std::uint16_t tipo = tfTexto)
{
    return compilarFormula<T>(texto, tipo, contexto);
}

TEST(GeralEvaluate, dadoTabelaReadsACatalogueTableOnceAndSearchesItInMemory)
{
    TContextoFalso banco;
    // Key 2 gives Bruno, key 1 gives Ana and key 9 adds nothing. Both spellings of the table name
    // share one read.
    auto eval = preparar<TGeralEvaluate>("resultado := dadotabela('pessoas', 'id', 'nome', '2') + dadoTabela('Pessoas', "
                                         "'ID', 'NOME', '1') + dadotabela('pessoas', 'id', 'nome', '9')",
                                         &banco);
    EXPECT_EQ(eval->evaluate().asString(), "BrunoAna");
    EXPECT_EQ(banco.tabelasAbertas, std::vector<std::string>{"PESSOAS"});
    // The fake throws for the unknown table, yet the formula gets an empty text instead of an
    // error.
    auto vazio = preparar<TGeralEvaluate>("resultado := dadotabela('pessoas', 'id', 'nome', '') + "
                                          "dadotabela('nao_existe', 'id', 'nome', '1')",
                                          &banco);
    EXPECT_EQ(vazio->evaluate().asString(), "");
    // A column the table lacks reads as the empty text, and the table is not read again for it.
    auto semColuna = preparar<TGeralEvaluate>("resultado := dadotabela('pessoas', 'cpf', 'nome', '1')", &banco);
    // Cleared so that the list counts only this evaluator's reads. It opens the table once
    // although eval had opened it before, so the cached rows belong to the evaluator and not to
    // the context.
    banco.tabelasAbertas.clear();
    EXPECT_EQ(semColuna->evaluate().asString(), "");
    EXPECT_EQ(semColuna->evaluate().asString(), "");
    EXPECT_EQ(banco.tabelasAbertas, std::vector<std::string>{"PESSOAS"});
    // Three arguments still compile; the count is checked on evaluation.
    auto contagem = preparar<TGeralEvaluate>("resultado := dadotabela('pessoas', 'id', 'nome')", &banco);
    EXPECT_THROW(
        {
            try
            {
                contagem->evaluate();
            }
            catch (const ESemanticError& e)
            {
                EXPECT_EQ(e.getMessage(), "Número de parâmetros inválido passado para função \"dadoTabela\"");
                throw;
            }
        },
        ESemanticError);
}

TEST(GeralEvaluate, dadoConsultaCachesOnlyNamedQueries)
{
    TContextoFalso banco;
    // The optional fifth argument names a query. ' nome ' is trimmed to nome, so q2 never runs;
    // the unnamed q3 runs twice; the last call adds no text and no recorded query.
    auto eval = preparar<TGeralEvaluate>("resultado := dadoconsulta('q1', 'k', 'v', 'q1', 'nome') + "
                                         "dadoconsulta('q2', 'k', 'v', 'q1', ' nome ') + dadoconsulta('q3', 'k', 'v', 'q3')"
                                         " + dadoconsulta('q3', 'k', 'v', 'q3') + dadoconsulta('', 'k', 'v', 'x')",
                                         &banco);
    // The second call names the first query: it reads the first query's rows whatever SQL it passes.
    EXPECT_EQ(eval->evaluate().asString(), "q1!q1!q3!q3!");
    EXPECT_EQ(banco.consultas, (std::vector<std::string>{"q1", "q3", "q3"}));
    // Unlike a table that cannot be opened, a failing query stops the evaluation, and the fake's
    // own error text is replaced by the message below.
    auto falha = preparar<TGeralEvaluate>("resultado := dadoconsulta('falha', 'k', 'v', '1')", &banco);
    try
    {
        falha->evaluate();
        FAIL();
    }
    catch (const ESemanticError& e)
    {
        EXPECT_EQ(e.getMessage(), "Falha na execução da consulta na função \"dadoConsulta\"");
    }
    auto contagem = preparar<TGeralEvaluate>("resultado := dadoconsulta('q', 'k', 'v')", &banco);
    try
    {
        contagem->evaluate();
        FAIL();
    }
    catch (const ESemanticError& e)
    {
        EXPECT_EQ(e.getMessage(), "Número de parâmetros inválido passado para função \"dadoConsulta\"");
    }
}

TEST(GeralEvaluate, competenceAndPaymentVariablesAndTheServerClock)
{
    TContextoFalso banco;
    // Month and year are packed into one number: 3 * 10000 + 2024 = 32024, so swapped arguments
    // would show.
    auto eval = preparar<TGeralEvaluate>("resultado := numeroParaTexto(competenciames * 10000 + competenciaAno) + ' ' + "
                                         "numeroParaTexto(dataPgtoMes) + ' ' + horaatualtexto",
                                         &banco);
    eval->setCompetencia(3, 2024);
    eval->setPeriodoPagamento(4, 2024);
    EXPECT_EQ(eval->evaluate().asString(), "32024 4 14:05");
}

TEST(GeralEvaluate, dependentsNeedTheEmployeeFirstAndWalkTheirRows)
{
    TContextoFalso banco;
    auto eval = preparar<TGeralEvaluate>("n := 0\rPERCORRA dependente\rn := n + 1\rFIMPERCORRA\rresultado := n",
                                         &banco, tfDecimal);
    // Person 7 owns two of the three dependent rows and person 8 owns one, so the counts differ
    // between them.
    TDadosMemoria pessoas{{{{"id", int64_t{7}}}}};
    TDadosMemoria dependentes{{{{"idpessoa", int64_t{7}}}, {{"idpessoa", int64_t{7}}}, {{"idpessoa", int64_t{8}}}}};
    EXPECT_EQ(eval->evaluate().asString(), "0"); // not bound: the loop body never runs
    try
    {
        eval->setDependentes(&dependentes);
        FAIL();
    }
    catch (const EBaseException& e)
    {
        EXPECT_STREQ(e.what(), "Objeto colaboradores não definido para avaliação");
    }
    // The person has to be bound first, since the dependents are matched by its id.
    eval->setColaborador(&pessoas);
    eval->setDependentes(&dependentes);
    EXPECT_EQ(eval->evaluate().asString(), "2");
    // The next person is bound to other rows: the loop follows the person bound now.
    TDadosMemoria outraPessoa{{{{"id", int64_t{8}}}}};
    eval->setColaborador(&outraPessoa);
    EXPECT_EQ(eval->evaluate().asString(), "1");
    EXPECT_THROW(preparar<TGeralEvaluate>("PERCORRA colaborador\rFIMPERCORRA", &banco), ESemanticError);
}

TEST(PontoEvaluate, onlyTheDaysWeekdayIsTrue)
{
    // Sunday sets 7, Monday or Saturday adds 1. A flag left over from an earlier day would show in
    // the number: Monday after Sunday would give 8 instead of 1.
    auto eval = compilarFormula<TPontoEvaluate>("x := 0\rSE domingo\rx := 7\rFIMSE\rSE segunda OU sabado\rx := x + 1\rFIMSE\r"
                                                "resultado := codEscala + numeroParaTexto(x)",
                                                tfTexto, nullptr);
    // 7 January 2024 is a Sunday, the 8th a Monday and the 10th a Wednesday.
    eval->setDiaSemana(EncodeDate(2024, 1, 7));
    eval->setCodEscala("A");
    EXPECT_EQ(eval->evaluate().asString(), "A7");
    eval->setDiaSemana(EncodeDate(2024, 1, 8));
    eval->setCodEscala("B");
    EXPECT_EQ(eval->evaluate().asString(), "B1");
    eval->setDiaSemana(EncodeDate(2024, 1, 10));
    EXPECT_EQ(eval->evaluate().asString(), "B0");
}

TEST(FolhaIntegracaoEvaluate, entryVariablesAndTheEventObject)
{
    auto eval = compilarFormula<TFolhaIntegracaoEvaluate>(
        "resultado := codigocentrocusto + '/' + codigohierarquia + '/' + numeroParaTexto(valorinformado * 2 + "
        "idPrestacaoServico) + '/' + evento.descricao",
        tfTexto, nullptr);
    // The column is declared on the compiled evaluator, before its rows are bound, so the formula
    // compiles without knowing it.
    eval->getObjectSupport("evento").table.colunas["descricao"] = TTipoCampoFormula::texto;
    TDadosMemoria eventos{{{{"descricao", "Salário"}}}};
    eval->setEvento(&eventos);
    eval->setCodCentroCusto("CC1");
    eval->setCodHieraquia("H2");
    eval->setIdPrestacaoServico(5);
    // The raw value counts ten-thousandths: 12500 is 1.25, and 1.25 * 2 + 5 prints as 7,5.
    eval->setValor(Currency::fromRaw(12'500));
    EXPECT_EQ(eval->evaluate().asString(), "CC1/H2/7,5/Salário");
}

TEST(FormulaLista, parsesOnFirstRequestCachesByCodeAndReloadsChangedText)
{
    TContextoFalso banco;
    banco.formulas = {{"HE50", "V", "resultado := 1.5", "PT"},
                      {"DATA", "D", "resultado := {01/02/2024}", "PT"},
                      {"RUIM", "V", "resultado := 1 +", "PT"},
                      {"SEMA", "V", "resultado := naoExiste", "PT"}};
    // The constructor itself loads the formulas, and the quoted list is split into V and D without
    // quotes or blanks.
    TFormulaLista lista(formulaClass<TPontoEvaluate>(&banco), "'V', 'D'", "PT", banco);
    EXPECT_EQ(banco.tiposPedidos, (std::vector<std::string>{"V", "D"}));
    EXPECT_EQ(banco.finalidadePedida, "PT");

    TEvaluate* he = lista.getFormula("HE50");
    ASSERT_NE(he, nullptr);
    EXPECT_NE(dynamic_cast<TPontoEvaluate*>(he), nullptr);
    EXPECT_EQ(he->evaluate().asString(), "1,5");
    // The same pointer for another letter case shows that the lookup ignores case and does not
    // build a second evaluator.
    EXPECT_EQ(lista.getFormula("he50"), he);
    EXPECT_EQ(lista.getFormula("DATA")->getVariable("resultado")->varType, tfData);
    // A formula that does not compile is reported as null, as an unknown code is, with no
    // exception.
    EXPECT_EQ(lista.getFormula("RUIM"), nullptr);
    EXPECT_EQ(lista.getFormula("SEMA"), nullptr);
    EXPECT_EQ(lista.getFormula("NADA"), nullptr);
    EXPECT_EQ(lista.getFormula("NADA"), nullptr);
    EXPECT_EQ(banco.cargas, 1);

    banco.formulas[0].formula = "resultado := 2";
    banco.formulas[2].formula = "resultado := 3";
    // Reloading also gives a formula that failed before a new chance: RUIM now compiles. Pointers
    // taken earlier, such as he, are not used past this point.
    lista.recarregar();
    TEvaluate* novo = lista.getFormula("HE50");
    ASSERT_NE(novo, nullptr);
    EXPECT_EQ(novo->evaluate().asString(), "2");
    ASSERT_NE(lista.getFormula("RUIM"), nullptr);
    EXPECT_EQ(lista.getFormula("RUIM")->evaluate().asString(), "3");
    EXPECT_EQ(lista.getFormula("DATA"), lista.getFormula("data"));
}

TEST(FormulaLista, expectedTypeByReturnCode)
{
    EXPECT_EQ(tipoPorRetorno("V"), tfDecimal);
    EXPECT_EQ(tipoPorRetorno("B"), tfLogico);
    EXPECT_EQ(tipoPorRetorno("T"), tfTexto);
    EXPECT_EQ(tipoPorRetorno("D"), tfData);
    // An unknown code falls back to the date type.
    EXPECT_EQ(tipoPorRetorno("X"), tfData);
}
} // namespace
