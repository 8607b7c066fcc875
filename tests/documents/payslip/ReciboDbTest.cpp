/*
 * Builds payslips from calculated payroll rows in a test database and checks the data sets a
 * report would print. The fixture inserts people, events and amounts, then configures a query
 * object; processing fills a header set and a line set tied by the header number in id. The tests
 * vary the layout, copies, apportionment by department, messages, time-clock data and closed
 * processes read from history. The last one sends the results through the report templates and
 * searches the text of the PDF.
 */
#include "ADOQuery.h"
#include "ContextoTeste.h"
#include "DataSetTeste.h"
#include "Formatacao.h"
#include "support/ReciboCatalogoDb.h"
#include "uConsultaReciboPagamento.h"
#include "uEstruturaRH.h"

#include <gtest/gtest.h>
#include <utility>

namespace
{
// Base for the payslip tests: one person, one company and two calculated monthly processes, with
// helpers that add rows and a ready query object. Each test gets its own fixture object and
// inserts its amounts before processing.
class ReciboLidoDb : public ReciboCatalogoDb
{
protected:
    void SetUp() override
    {
        ReciboCatalogoDb::SetUp();
        if (HasFatalFailure())
            return;
        // The parameter table is emptied first, so the row inserted next is the only one and the
        // deducted tax base starts switched off.
        c->Execute("delete from fp_parametros_gerais");
        inserir("fp_parametros_gerais", {{"base_ir_deduzida", "'0'"}});
        competencia(8101, 2023, 4);
        competencia(8102, 2023, 5);
        // The payment dates, 30 April and 1 May 2023, lie on either side of a month change, which
        // the income tax test relies on.
        processo(9101, 8101, "fol", {{"calculado", "'1'"}, {"datapagamento", "'2023-04-30'"}});
        processo(9102, 8102, "fol", {{"calculado", "'1'"}, {"datapagamento", "'2023-05-01'"}});
        inserir("hierarquias", {{"codigo", "'01'"}, {"nome", "'Quorinax Ltda'"}});
        pessoa(9401, "Ana");
    }
    void pessoa(int id, const char* nome)
    {
        inserir("pessoas", {{"id", std::to_string(id)},
                            {"nome", q(nome)},
                            {"codigo", q(std::to_string(id))},
                            {"tipopessoa", "'F'"},
                            {"codhierarquia", "'01'"}});
    }
    // Creates the event on first use. A later call with the same code changes nothing, so the type
    // given first is the one that counts. An empty subtype is stored as null.
    void evento(const std::string& codigo, const char* tipo, const char* subTipo = "")
    {
        if (contar("select 1 from fp_eventos where codigo = " + q(codigo)) == 0)
            inserir("fp_eventos", {{"codigo", q(codigo)},
                                   {"nome", q("Evento " + codigo)},
                                   {"tipo", q(tipo)},
                                   {"subtipo", *subTipo ? q(subTipo) : "null"},
                                   {"imprimerecibopag", "'1'"}});
    }
    // Adds one calculated amount and makes sure its event exists first. The origin defaults to the
    // monthly payroll; the complementary test passes another one to keep a line off the receipt.
    void calculado(int pessoa, int processo, const std::string& ev, const char* tipo, double valor,
                   double referencia = 0, const char* origem = "fol")
    {
        evento(ev, tipo);
        inserir("fp_calculado", {{"idpessoa", std::to_string(pessoa)},
                                 {"idprocesso", std::to_string(processo)},
                                 {"evento", q(ev)},
                                 {"origem", q(origem)},
                                 {"referencia", std::to_string(referencia)},
                                 {"valor", std::to_string(valor)}});
    }
    // The usual totals of a payslip.
    void totais(int pessoa, int processo, double prov, double desc)
    {
        calculado(pessoa, processo, "PROV", "B", prov);
        calculado(pessoa, processo, "DESC", "B", desc);
        // The net amount is stored as a row of its own, so it must be kept equal to earnings less
        // deductions here.
        calculado(pessoa, processo, "TLIQ", "B", prov - desc);
    }
    // Returns a query object set up for one person but not yet processed, so a test can still
    // change flags, process code or message. The data sets it hands out must be used while it is
    // alive.
    std::unique_ptr<TConsultaReciboPagamento> recibo(TModeloContraCheque modelo, std::vector<int> processos,
                                                     int idPessoa = 9401)
    {
        auto r = std::make_unique<TConsultaReciboPagamento>(*c);
        r->setModeloContraCheque(modelo);
        r->fPorColaborador = true;
        r->setIdPessoa(idPessoa);
        // The process list may grow here or in the getter: the complementary layout reports extra
        // ids before processing starts.
        r->setProcIds(processos);
        r->setProcesso("fol");
        r->setDescricaoCompetencia("Abril/2023");
        TContextoConstantes k;
        // A fixed day, 10 May 2023, replaces the clock for constants such as <dataAtual>; the flag
        // below marks the context as supplied.
        k.agora = EncodeDate(2023, 5, 10);
        r->fContextoConstantes = k;
        r->fContextoConstantesDado = true;
        return r;
    }
    // Lines as "header id:name" joined by "|".
    static std::string linhas(TDataSet& v)
    {
        // Walks the whole set from the first row, so it can be called whatever the cursor
        // position, and leaves the cursor at the end.
        std::string s;
        for (v.First(); !v.Eof(); v.Next())
            s += (s.empty() ? "" : "|") + v.FieldByName("id").AsString() + ":" + v.FieldByName("nome").AsString();
        return s;
    }
};

TEST_F(ReciboLidoDb, linesComeAsEarningsInformativeDeductionsAndTheTwentiethStartsAPage)
{
    // Ten earnings, five informative lines and five deductions make exactly twenty printable
    // lines, the smallest number that needs a second page. The B rows added afterwards feed the
    // header totals and do not appear as lines.
    for (int i = 1; i <= 10; ++i)
        calculado(9401, 9101, "V" + std::to_string(100 + i), "V", 10);
    for (int i = 1; i <= 5; ++i)
        calculado(9401, 9101, "I" + std::to_string(100 + i), "I", 1);
    for (int i = 1; i <= 5; ++i)
        calculado(9401, 9101, "D" + std::to_string(100 + i), "D", 2);
    totais(9401, 9101, 100, 10);
    // One row supplies two header fields: its value 8 becomes fgts_mes and its reference 100
    // becomes base_fgts.
    calculado(9401, 9101, "FGNO", "B", 8, 100);
    calculado(9401, 9101, "PSNO", "B", 100);

    auto r = recibo(mcHorizontal, {9101});
    r->processarDados();
    TDataSet& cab = r->getQueryContraCheque();
    // Fatal on purpose: the field reads below make no sense without both pages.
    ASSERT_EQ(cab.RecordCount(), 2);
    cab.First();
    EXPECT_EQ(cab.FieldByName("id").AsInteger(), 1);
    EXPECT_TRUE(cab.FieldByName("tot_vencimento").IsNull()) << "totals only on the last page";
    EXPECT_EQ(cab.FieldByName("NomeColaborador").AsString(), "Ana");
    EXPECT_EQ(cab.FieldByName("nomehierarquia").AsString(), "Quorinax Ltda");
    cab.Next();
    EXPECT_EQ(cab.FieldByName("id").AsInteger(), 2);
    EXPECT_DOUBLE_EQ(cab.FieldByName("tot_vencimento").AsFloat(), 100);
    EXPECT_DOUBLE_EQ(cab.FieldByName("tot_desconto").AsFloat(), 10);
    EXPECT_DOUBLE_EQ(cab.FieldByName("valor_liquido").AsFloat(), 90);
    EXPECT_DOUBLE_EQ(cab.FieldByName("base_fgts").AsFloat(), 100);
    EXPECT_DOUBLE_EQ(cab.FieldByName("fgts_mes").AsFloat(), 8);
    EXPECT_DOUBLE_EQ(cab.FieldByName("sal_cont_inss").AsFloat(), 100);
    EXPECT_EQ(cab.FieldByName("datapagamento").AsDateTime(), EncodeDate(2023, 4, 30)) << "from the process row";

    TDataSet& v = r->getQueryVerbas();
    ASSERT_EQ(v.RecordCount(), 20);
    std::string tipos;
    for (v.First(); !v.Eof(); v.Next())
        tipos += v.FieldByName("tipo").AsString();
    // Informative lines print before deductions, although the deductions were inserted last and
    // have a lower code in the alphabet.
    EXPECT_EQ(tipos, "VVVVVVVVVVIIIIIDDDDD");
    v.Last();
    EXPECT_EQ(v.FieldByName("id").AsInteger(), 2) << "the twentieth line on the second page";
    // The nineteenth line still belongs to the first page.
    v.Prior();
    EXPECT_EQ(v.FieldByName("id").AsInteger(), 1);

    // With nineteen printable lines the bases that follow never open a page.
    c->Execute("delete from fp_calculado where evento = 'D105'");
    // A new object is built because the first one holds the data sets it has already filled.
    auto s = recibo(mcHorizontal, {9101});
    s->processarDados();
    EXPECT_EQ(s->getQueryContraCheque().RecordCount(), 1);
    EXPECT_EQ(s->getParametros().Count(), 4);
}

// The tax base depends on the payment date as well as on the parameter, so the same amounts are
// stored for both processes and only the date can explain a different result.
TEST_F(ReciboLidoDb, incomeTaxBaseByPaymentDateWithTheDeductedBase)
{
    c->Execute("update fp_parametros_gerais set base_ir_deduzida = '1'");
    // A second person with identical amounts would double the base or add a header if the person
    // filter were lost in one of the statements.
    pessoa(9402, "Bia");
    for (int processo : {9101, 9102})
        for (int p : {9401, 9402})
        {
            totais(p, processo, 1000, 100);
            calculado(p, processo, "IRLN", "B", 900);
            calculado(p, processo, "IRLF", "B", 50);
            calculado(p, processo, "IRL3", "B", -40);
            calculado(p, processo, "IRBN", "B", 1000);
            calculado(p, processo, "DSNO", "B", 150);
            calculado(p, processo, "DLNO", "B", 30);
            calculado(p, processo, "IRBF", "B", -5);
        }
    // With payment in April, 950 agrees with IRLN 900 plus IRLF 50, leaving out the -40 of IRL3.
    // With payment in May, 820 agrees with IRBN 1000 less DSNO 150 and DLNO 30, leaving out the -5
    // of IRBF.
    const std::pair<int, double> casos[] = {{9101, 950}, {9102, 820}};
    for (const auto& [processo, base] : casos)
    {
        auto r = recibo(mcHorizontal, {processo});
        r->processarDados();
        TDataSet& cab = r->getQueryContraCheque();
        ASSERT_EQ(cab.RecordCount(), 1) << processo;
        EXPECT_DOUBLE_EQ(cab.FieldByName("base_irrf").AsFloat(), base) << processo;
    }
}

TEST_F(ReciboLidoDb, twoCopiesVerticalHeadingsAndTheBackPage)
{
    calculado(9401, 9101, "V001", "V", 500);
    calculado(9401, 9101, "I001", "I", 1);
    calculado(9401, 9101, "D001", "D", 50);
    totais(9401, 9101, 500, 50);

    auto r = recibo(mcHorizontal, {9101});
    // Copies are made while processing, so the flag has to be set before that call.
    r->fDuasCopias = true;
    r->processarDados();
    TDataSet& cab = r->getQueryContraCheque();
    ASSERT_EQ(cab.RecordCount(), 2);
    std::string copias;
    // Each copy is a header with its own id and the same net amount, 500 - 50 = 450.
    for (cab.First(); !cab.Eof(); cab.Next())
        copias += cab.FieldByName("indCopia").AsString() + "/" +
                  FormatFloat("0", cab.FieldByName("valor_liquido").AsFloat()) + " ";
    EXPECT_EQ(copias, "1/450 2/450 ");
    // The lines are repeated under the second header's id, since a copy without lines of its own
    // would print empty.
    EXPECT_EQ(linhas(r->getQueryVerbas()),
              "1:Evento V001|1:Evento I001|1:Evento D001|2:Evento V001|2:Evento I001|2:Evento D001");
    // The summary exists only when the layout asks for it, so callers must expect null.
    EXPECT_EQ(r->getQueryResumoComplementar(), nullptr);

    auto v = recibo(mcVertical, {9101});
    v->fDuasCopias = true; // the vertical layout prints one copy
    v->processarDados();
    // Here the headings are rows of the line set, with the same header id as the lines below them.
    // They arrive in the same earnings, informative, deductions order.
    EXPECT_EQ(linhas(v->getQueryVerbas()),
              "1:VANTAGEM|1:Evento V001|1:INFORMATIVO|1:Evento I001|1:DESCONTO|1:Evento D001");
    ASSERT_EQ(v->getQueryClienteVerso().RecordCount(), 1);
    EXPECT_EQ(v->getQueryClienteVerso().FieldByName("NomeColaborador").AsString(), "Ana");
}

TEST_F(ReciboLidoDb, complementaryProcessesJoinTheMonthlyOneWithTheirSummary)
{
    // 9103 and 9104 share the competence of the monthly process and must join it; 9105 belongs to
    // May and must not.
    processo(9103, 8101, "cfo", {{"calculado", "'1'"}});
    processo(9104, 8101, "cfo", {{"calculado", "'1'"}});
    processo(9105, 8102, "cfo", {{"calculado", "'1'"}});
    calculado(9401, 9101, "V001", "V", 500);
    totais(9401, 9101, 500, 0);
    calculado(9401, 9103, "V002", "V", 70);
    // Its origin "ext" keeps this event off the receipt lines; it turns up in the summary instead.
    calculado(9401, 9103, "X001", "I", 7, 0, "ext");
    totais(9401, 9103, 70, 0);
    // The 70 of V002 is split by the month it refers to, 30 for February and 40 for March. Only
    // the March part has a reference and a complement, so only its text ends in "(2d)".
    inserir("fp_calculado_competencia", {{"idprocesso", "9103"},
                                         {"idpessoa", "9401"},
                                         {"evento", "'V002'"},
                                         {"ano", "2023"},
                                         {"mes", "2"},
                                         {"valor", "30"},
                                         {"referencia", "0"}});
    inserir("fp_calculado_competencia", {{"idprocesso", "9103"},
                                         {"idpessoa", "9401"},
                                         {"evento", "'V002'"},
                                         {"ano", "2023"},
                                         {"mes", "3"},
                                         {"valor", "40"},
                                         {"referencia", "2"},
                                         {"complemento", "'d'"}});

    auto r = recibo(mcComplementar, {9101});
    // 9104 is in the list although the person has no amounts in it. It produces no receipt, which
    // is why two headers are expected below and not three.
    EXPECT_EQ(r->getProcIds(), (std::vector<int>{9101, 9103, 9104}));
    r->setProcesso("cfo");
    r->processarDados();
    TDataSet& cab = r->getQueryContraCheque();
    ASSERT_EQ(cab.RecordCount(), 2);
    cab.Last();
    EXPECT_EQ(cab.FieldByName("numRecibo").AsString(), "02");
    // The last receipt carries the earnings of both: 500 + 70 = 570.
    EXPECT_DOUBLE_EQ(cab.FieldByName("totalResumoVantagens").AsFloat(), 570);
    // The month rows follow the event they detail, newest month first, although February was
    // inserted first.
    EXPECT_EQ(linhas(r->getQueryVerbas()), "1:Evento V001|2:Evento V002|2:     Mar/2023  -  (2d)|2:     Fev/2023");
    TDataSet* resumo = r->getQueryResumoComplementar();
    ASSERT_NE(resumo, nullptr);
    std::string s;
    for (resumo->First(); !resumo->Eof(); resumo->Next())
        s += resumo->FieldByName("id").AsString() + ":" + resumo->FieldByName("nomeVantagem").AsString() + "=" +
             resumo->FieldByName("valorVantagem").AsString() + "/" + resumo->FieldByName("nomeDesconto").AsString() +
             "=" + resumo->FieldByName("valorDesconto").AsString() + ";";
    // Each receipt gives a row with its totals under its own number. The outside event comes after
    // them under id 99, on the deduction side with 7, and its empty earning side still shows 0.
    EXPECT_EQ(s, "1:(+) Total recibo 01=500/(-) Total recibo 01=0;2:(+) Total recibo 02=70/(-) Total recibo 02=0;"
                 "99:=0/Evento X001=7;");
}

TEST_F(ReciboLidoDb, messageWithVariablesLoanReasonAndMovements)
{
    calculado(9401, 9101, "V001", "V", 500);
    totais(9401, 9101, 500, 0);
    // A null nickname forces the blank branch; the 21 spaces expected are the length of
    // <colaborador.apelido>.
    c->Execute("update pessoas set apelido = null where id = 9401");
    auto mensagem =
        dataSetTeste({{"valor", TFieldType::ftString}},
                     {{Variant(std::string("Olá <COLABORADOR.NOME>,[<colaborador.apelido>] <dataAtual>"))}});
    auto r = recibo(mcHorizontal, {9101});
    // Only a raw pointer is handed over, so the test keeps the data set alive through processing.
    r->setMensagem(mensagem.get());
    r->processarDados();
    EXPECT_EQ(r->getQueryContraCheque().FieldByName("mensagem").AsString(),
              "Olá Ana,[" + std::string(21, ' ') + "] 10/05/2023");
    // The report parameter belongs to the report as a whole and not to one person: constants are
    // replaced in it, but the person variables stay as written.
    EXPECT_EQ(r->getParametros().ParamByName("ppInformacoes").Value().asString(),
              "Olá <COLABORADOR.NOME>,[<colaborador.apelido>] 10/05/2023");
}

// The variables are made once per catalogue: a catalogue that replaces it with a user column on people gives the next
// payslip that variable (the database has no such column: blanks of its width), and the old catalogue back takes it
// away again.
TEST_F(ReciboLidoDb, theVariablesFollowTheCatalogueInPlace)
{
    // The text under test names one variable that exists in both catalogues and one that exists
    // only in the second, so a stale variable list shows up in either direction.
    calculado(9401, 9101, "V001", "V", 500);
    totais(9401, 9101, 500, 0);
    auto mensagem = dataSetTeste({{"valor", TFieldType::ftString}},
                                 {{Variant(std::string("<colaborador.nome>[<colaborador.vlExtra>]"))}});
    // Builds a complete payslip on each call, so any variables kept between payslips are used
    // again under the catalogue installed at that moment.
    const auto montar = [&] {
        auto r = recibo(mcHorizontal, {9101});
        r->setMensagem(mensagem.get());
        r->processarDados();
        return r->getQueryContraCheque().FieldByName("mensagem").AsString();
    };
    // An unknown variable keeps its text, unlike a known one without a value, which leaves blanks.
    EXPECT_EQ(montar(), "Ana[<colaborador.vlExtra>]");

    auto comExtra = std::make_unique<TEstruturaRH>();
    comExtra->montarCamposExtras(std::vector<TCampoCustom>{{"vlExtra", "M", "0,5", "Valor extra", "pessoas", 13, 2}});
    // The catalogue is a global shared with other tests. The old one is held here while the new
    // one is installed, and only one payslip is built before it goes back.
    std::unique_ptr<TEstruturaAbstract> anterior = std::exchange(dbStruct, std::move(comExtra));
    const std::string comColuna = montar();
    // Moving the old catalogue back also destroys the one with the extra column, so nothing may
    // keep pointers into it.
    dbStruct = std::exchange(anterior, nullptr);
    EXPECT_EQ(comColuna, "Ana[" + std::string(std::string("<colaborador.vlextra>").size(), ' ') + "]");
    EXPECT_EQ(montar(), "Ana[<colaborador.vlExtra>]");
}

TEST(TextoMovimentacao, openAndClosedMovements)
{
    // A zero end date means the movement is still open, and the description is trimmed.
    EXPECT_EQ(textoMovimentacao(" Férias ", EncodeDate(2024, 3, 1), TDateTime()), "Férias desde 01/03/2024");
    // Both end days count, so the same start and end make 1 day, in the singular.
    EXPECT_EQ(textoMovimentacao("Licença", EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 1)),
              "Licença de 01/03/2024 até 01/03/2024, 1 dia");
    // 2024 is a leap year: 28 and 29 February and 1 March make 3 days.
    EXPECT_EQ(textoMovimentacao("Licença", EncodeDate(2024, 2, 28), EncodeDate(2024, 3, 1)),
              "Licença de 28/02/2024 até 01/03/2024, 3 dias");
}

TEST(ModeloContraCheque, byTemplateFileName)
{
    EXPECT_EQ(modeloContraChequePorArquivo("RptContraCheque"), mcHorizontal);
    EXPECT_EQ(modeloContraChequePorArquivo("RptContraChequeVertical"), mcVertical);
    EXPECT_EQ(modeloContraChequePorArquivo("RptContraChequeEspelho"), mcEspelho);
    EXPECT_EQ(modeloContraChequePorArquivo("RptContraChequeComplementar"), mcComplementar);
    EXPECT_EQ(modeloContraChequePorArquivo("RptContraChequeRateado"), mcRateado);
    // An unknown template name falls back to the horizontal layout.
    EXPECT_EQ(modeloContraChequePorArquivo("MeuRecibo"), mcHorizontal);
    for (const auto& [tipo, ordem] :
         std::initializer_list<std::pair<const char*, int>>{{"V", 1}, {"D", 2}, {"I", 3}, {"B", 0}, {"", 0}})
        EXPECT_EQ(TConsultaReciboPagamento::getIdOrdemVerba(tipo), ordem) << tipo;
}
} // namespace

namespace
{
// Adds amounts split by department, kept in a table separate from the one the base fixture fills.
class ReciboRateadoLidoDb : public ReciboLidoDb
{
protected:
    // The process is fixed at 9101, so the payslip must be built for that one. The event is
    // created first, as for ordinary amounts.
    void rateio(int pessoa, const char* departamento, const std::string& ev, const char* tipo, double valor)
    {
        evento(ev, tipo);
        inserir("fp_calculado_rateio", {{"idpessoa", std::to_string(pessoa)},
                                        {"idprocesso", "9101"},
                                        {"evento", q(ev)},
                                        {"origem", "'fol'"},
                                        {"referencia", "0"},
                                        {"coddepartamento", q(departamento)},
                                        {"valor", std::to_string(valor)}});
    }
};

TEST_F(ReciboRateadoLidoDb, anApportionedPersonGetsOnePayslipPerDepartment)
{
    inserir("departamentos", {{"codigo", "'A'"}, {"nome", "'Administração'"}});
    inserir("departamentos", {{"codigo", "'B'"}, {"nome", "'Bancada'"}});
    // Twenty lines in department A are enough to open a second page; the two lines of B fit on
    // one.
    for (int i = 1; i <= 20; ++i)
        rateio(9401, "A", "V" + std::to_string(100 + i), "V", 5);
    for (const auto& [ev, tipo, valor] : std::initializer_list<std::tuple<const char*, const char*, double>>{
             {"PROV", "B", 100}, {"DESC", "B", 0}, {"TLIQ", "B", 100}})
        rateio(9401, "A", ev, tipo, valor);
    rateio(9401, "B", "V201", "V", 30);
    rateio(9401, "B", "D201", "D", 3);
    for (const auto& [ev, tipo, valor] : std::initializer_list<std::tuple<const char*, const char*, double>>{
             {"PROV", "B", 30}, {"DESC", "B", 3}, {"TLIQ", "B", 27}})
        rateio(9401, "B", ev, tipo, valor);
    calculado(9401, 9101, "V999", "V", 1); // not apportioned: not printed

    auto r = recibo(mcRateado, {9101});
    // Matches the one-character department codes inserted above.
    r->setTamanhoDepartamento(1);
    r->fDuasCopias = true;
    // Apportioned payslips have their own entry point; processarDados serves the other layouts.
    r->processarDadosRateados();
    TDataSet& cab = r->getQueryContraCheque();
    std::string s;
    // Writes id, department and net amount of each header, with an exclamation mark if indCopia
    // has a value. None is expected: here copies are told apart by id alone.
    for (cab.First(); !cab.Eof(); cab.Next())
        s += cab.FieldByName("id").AsString() + ":" + cab.FieldByName("departamento").AsString() + "=" +
             FormatFloat("0", cab.FieldByName("valor_liquido").AsFloat()) +
             (cab.FieldByName("indCopia").IsNull() ? "" : "!") + " ";
    // A takes two pages in two copies, ids 1 to 4, then B takes one page twice, ids 5 and 6. The
    // net amount stands on the last page of each copy, so pages 1 and 3 show 0.
    EXPECT_EQ(s, "1:A=0 2:A=100 3:A=0 4:A=100 5:B=27 6:B=27 ");
    TDataSet& v = r->getQueryVerbas();
    int naSegunda = 0, doB = 0;
    for (v.First(); !v.Eof(); v.Next())
    {
        // The comparison adds 1 for each matching row: one line on A's second page, and the two
        // lines of B on its first copy.
        naSegunda += v.FieldByName("id").AsInteger() == 2;
        doB += v.FieldByName("id").AsInteger() == 5;
        EXPECT_NE(v.FieldByName("evento").AsString(), "V999");
    }
    EXPECT_EQ(naSegunda, 1) << "the twentieth line of a department starts a page";
    EXPECT_EQ(doB, 2);
    EXPECT_EQ(r->getQueryClienteVerso().RecordCount(), 0);
}

// Payslips of two layouts built in turn on one connection, each statement run often enough to be prepared, keep the
// header fields and values of their own people statement.
TEST_F(ReciboRateadoLidoDb, layoutsBuiltInTurnKeepTheirOwnHeaders)
{
    inserir("departamentos", {{"codigo", "'A'"}, {"nome", "'Administração'"}});
    rateio(9401, "A", "V101", "V", 5);
    for (const auto& [ev, tipo, valor] : std::initializer_list<std::tuple<const char*, const char*, double>>{
             {"PROV", "B", 5}, {"DESC", "B", 0}, {"TLIQ", "B", 5}})
        rateio(9401, "A", ev, tipo, valor);
    calculado(9401, 9101, "V001", "V", 500);
    totais(9401, 9101, 500, 0);
    // Joins the fields that differ between the two layouts. The horizontal one leaves the
    // department empty and shows 500 from the ordinary amounts; the apportioned one shows A and 5.
    const auto cabecalho = [](TDataSet& cab) {
        return cab.FieldByName("NomeColaborador").AsString() + ":" + cab.FieldByName("departamento").AsString() + "=" +
               FormatFloat("0", cab.FieldByName("valor_liquido").AsFloat());
    };
    for (int volta = 1; volta <= 4; ++volta)
    {
        auto h = recibo(mcHorizontal, {9101});
        h->processarDados();
        // The field nomeCentroCusto exists only in the horizontal header, so finding it in the
        // other one would mean that a field list had been carried over between statements.
        EXPECT_NE(h->getQueryContraCheque().FindField("nomeCentroCusto"), nullptr) << volta;
        EXPECT_EQ(cabecalho(h->getQueryContraCheque()), "Ana:=500") << volta;
        auto r = recibo(mcRateado, {9101});
        r->setTamanhoDepartamento(1);
        r->processarDadosRateados();
        EXPECT_EQ(r->getQueryContraCheque().FindField("nomeCentroCusto"), nullptr) << volta;
        EXPECT_EQ(cabecalho(r->getQueryContraCheque()), "Ana:A=5") << volta;
    }
}

// An hour-bank summary and a mirror from a stand-in time clock.
class PontoTeste : public IPontoRecibo
{
public:
    // Ignores the filters except the collaborator types, which it records so that a test can see
    // what the payslip code asked for.
    class Espelho : public IConsultaEspelhoPonto
    {
    public:
        void setPeriodo(TDateTime, TDateTime) override {}
        void setIdPessoa(int) override {}
        void setIdPessoa(const std::vector<int>&) override {}
        void setHierarquiaInicial(const std::string&) override {}
        void setHierarquiaFinal(const std::string&) override {}
        void SetUnidadeNegocioInicial(const std::string&) override {}
        void SetUnidadeNegocioFinal(const std::string&) override {}
        void setDepartamentoInicial(const std::string&) override {}
        void setDepartamentoFinal(const std::string&) override {}
        void setCCustoInicial(const std::string&) override {}
        void setCCustoFinal(const std::string&) override {}
        void setTamanhoDepartamento(int) override {}
        void setIdCompetencia(int) override {}
        void setOrdem(int) override {}
        void setTiposColaborador(const std::string& v) override { tipos = v; }
        void consultarEspelhoKV9() override
        {
            // Both rows start with id 0. The payslip code has to write the header number there,
            // and the test later reads 1.
            dias = dataSetTeste({{"idPessoa", TFieldType::ftInteger}, {"id", TFieldType::ftInteger}},
                                {{Variant(9401), Variant(0)}, {Variant(9401), Variant(0)}});
        }
        // The data set remains owned by this object; the pointer is null until the query has run.
        TDataSet* getQueryEspelho() override { return dias.get(); }
        TDataSet* getQueryResumoEspelho() override { return nullptr; }
        TDataSet* getQueryHorarioProg() override { return nullptr; }
        std::unique_ptr<TDataSet> dias;
        std::string tipos;
    };
    std::unique_ptr<IConsultaEspelhoPonto> criarConsultaEspelho() override { return std::make_unique<Espelho>(); }
    // Defines the fields and fills the caller's data set. The asterisks and the padded hours are
    // there to be cleaned up by the payslip code.
    void extratoSinteticoBH(TDataSet& ds, int, TDateTime, TDateTime, int, int, const std::string&, bool, bool) override
    {
        ds.addFieldDef("descricao", TFieldType::ftString, 60);
        ds.addFieldDef("qtdHorasBH", TFieldType::ftString, 20);
        ds.CreateDataSet();
        for (int i = 0; i < linhas; ++i)
        {
            ds.Append();
            ds.FieldByName("descricao").setAsString(i == 0 ? "Acerto de saldo**" : "Saldo atual");
            ds.FieldByName("qtdHorasBH").setAsString(" 12:30 ");
            ds.Post();
        }
    }
    int linhas = 2;
};

TEST_F(ReciboLidoDb, hourBankTextsAndMirrorRowsComeFromTheRegisteredTimeClock)
{
    calculado(9401, 9101, "V001", "V", 500);
    totais(9401, 9101, 500, 0);
    // The period is tied to April's competence 8101 and to batch group 1. The membership row below
    // puts the person in that group from 2020, before the period begins.
    inserir("pt_periodos", {{"id", "7001"},
                            {"idcompetenciafolha", "8101"},
                            {"idgrupobatimento", "1"},
                            {"processado", "'1'"},
                            {"datainicio", "'2023-03-21'"},
                            {"datafim", "'2023-04-20'"}});
    inserir("pt_grupos_batimentos_pessoas",
            {{"idpessoa", "9401"}, {"idgrupobatimento", "1"}, {"datainicio", "'2020-01-01'"}});
    // The count is shared with the factory, so changing it later affects the next time clock made
    // without registering again.
    auto ponto = std::make_shared<int>(2);
    registrarPontoRecibo(NOME_PONTO_RECIBO, [ponto] {
        auto p = std::make_unique<PontoTeste>();
        p->linhas = *ponto;
        return p;
    });
    // Builds one mirror payslip and joins both hour-bank texts with what the mirror received. The
    // copies flag is set, yet one header number is enough to read the result.
    const auto textos = [&](const std::string& processo, bool ativo) {
        auto r = recibo(mcEspelho, {9101});
        r->fBancoHoras = true;
        r->fModuloPontoAtivo = ativo;
        r->fDuasCopias = true;
        r->setProcesso(processo);
        r->processarDados();
        TDataSet& cab = r->getQueryContraCheque();
        std::string s = cab.FieldByName("saldoBancoHorasInfo").AsString() + "|" +
                        cab.FieldByName("saldoBancoHorasValor").AsString();
        // The cast gives null when there is no mirror query or it is of another class, and the
        // mirror part is then left out of the string.
        if (auto* e = dynamic_cast<PontoTeste::Espelho*>(r->getConsultaEspelho()))
        {
            e->dias->First();
            s += "|mirror " + e->dias->FieldByName("id").AsString() + " " + e->tipos;
        }
        return s;
    };
    // The trailing asterisks are dropped, each description gets a colon, the hours are trimmed,
    // and each entry ends in a carriage return so that both columns stay level.
    EXPECT_EQ(textos("fol", true), "Acerto de saldo:\rSaldo atual:\r|12:30\r12:30\r|mirror 1 'F', 'S', 'T', 'P'");
    // A complementary process, or an inactive time-clock module as in the next check, empties the
    // hour-bank texts but still brings the mirror.
    EXPECT_EQ(textos("cfo", true), "||mirror 1 'F', 'S', 'T', 'P'");
    EXPECT_EQ(textos("fol", false), "||mirror 1 'F', 'S', 'T', 'P'");
    *ponto = 30; // 30 lines do not fit 200 characters: whole lines only
    const std::string longo = textos("fol", true);
    // The first entry takes 17 characters and each later one 13, so 30 entries would need 394.
    // Fifteen give 17 + 14 * 13 = 199 and still fit; the final carriage return shows that no entry
    // was cut in the middle.
    const std::string info = longo.substr(0, longo.find('|'));
    EXPECT_LE(info.size(), 200u);
    EXPECT_EQ(info.back(), '\r');
    // Registering null removes the time clock: no texts and no mirror follow. It also keeps later
    // tests in the same process from finding this one.
    registrarPontoRecibo(NOME_PONTO_RECIBO, nullptr);
    EXPECT_EQ(textos("fol", true), "|");

    const auto periodos = consultarPeriodoPonto({9101}, *c);
    ASSERT_EQ(periodos->RecordCount(), 1);
    EXPECT_EQ(periodos->FieldByName("id").AsInteger(), 7001);
    EXPECT_TRUE(consultarPeriodoPonto({}, *c)->IsEmpty()) << "no process, no period, and no broken statement";
}
} // namespace

namespace
{
// The session works in May 2023, so April's closed payroll is history.
class CompetenciaSessao : public ICompetencia
{
public:
    int getAno() const override { return 2023; }
    int getMes() const override { return 5; }
    bool isCompetenciaAtual(TADOConnection*) override { return true; }
    bool hasDadosHistoricos(const std::vector<std::string>*, TADOConnection*) override { return false; }
};

// Two processes of the same month hold identical amounts, one open and one closed. The historical
// rows differ only in their names, so the names printed tell which tables were read.
TEST_F(ReciboLidoDb, aClosedProcessReadsTheHistoryTwinsAndAnOpenOneTheCurrentTables)
{
    ContextoTeste contexto;
    CompetenciaSessao maio;
    contexto.folha = &maio;
    contexto.relogio = [] { return EncodeDate(2023, 5, 10); };
    // Declared after the context and the competence it depends on, so it is destroyed before them.
    TInstalacaoContextoPortal instalacao(contexto);

    processo(9107, 8101, "fol", {{"calculado", "'1'"}, {"fechado", "'1'"}});
    for (int processo : {9101, 9107})
    {
        calculado(9401, processo, "V001", "V", 500);
        totais(9401, processo, 500, 0);
    }
    // The key columns of a historical row: the year and month of competence 8101 and the process
    // code. They must agree with process 9107 or its history would not be found.
    const std::map<std::string, std::string> hist = {
        {"hist_ano", "2023"}, {"hist_mes", "4"}, {"hist_processo", "'fol'"}};
    // Adds the key columns to a row. It takes the map by value, and insert keeps a column that the
    // row already sets.
    auto comHist = [&](std::map<std::string, std::string> v) {
        v.insert(hist.begin(), hist.end());
        return v;
    };
    inserir("hist_cargos", comHist({{"codigo", "'X'"}}));
    inserir("hist_pessoas", comHist({{"id", "9401"},
                                     {"nome", "'Ana Antiga'"},
                                     {"tipopessoa", "'F'"},
                                     {"codhierarquia", "'01'"},
                                     {"codigo", "'9401'"}}));
    // The first letter gives the type, V for the printed line and B for the totals. All four
    // events of the payslip need a historical twin.
    for (const char* ev : {"V001", "PROV", "DESC", "TLIQ"})
        inserir("hist_fp_eventos", comHist({{"codigo", q(ev)},
                                            {"nome", q(std::string("Antigo ") + ev)},
                                            {"tipo", q(ev[0] == 'V' ? "V" : "B")},
                                            {"imprimerecibopag", "'1'"}}));

    const auto nomes = [&](int processo) {
        auto r = recibo(mcHorizontal, {processo});
        r->processarDados();
        return r->getQueryContraCheque().FieldByName("NomeColaborador").AsString() + "|" + linhas(r->getQueryVerbas());
    };
    // Reading the open process first also shows that the historical rows do not leak into it.
    EXPECT_EQ(nomes(9101), "Ana|1:Evento V001");
    EXPECT_EQ(nomes(9107), "Ana Antiga|1:Antigo V001");
}
} // namespace

#include "ReportBuilder.h"
#include "SaidaComando.h"

namespace
{
// Checks the path from calculated rows to printed text with the real report templates, which the
// other tests stop short of. It looks for fragments and not positions, so a template can be
// rearranged without breaking it.
TEST_F(ReciboLidoDb, theShippedTemplatesPrintThePayslip)
{
    inserir("departamentos", {{"codigo", "'A'"}, {"nome", "'Administração'"}});
    // Stored as bare digits; the printed page must show it punctuated.
    c->Execute("update hierarquias set numinscricao = '12345678000190' where codigo = '01'");
    calculado(9401, 9101, "V001", "V", 2500);
    calculado(9401, 9101, "D001", "D", 275.5);
    totais(9401, 9101, 2500, 275.5);
    auto mensagem = dataSetTeste({{"valor", TFieldType::ftString}}, {{Variant(std::string("Feliz aniversário"))}});
    auto r = recibo(mcHorizontal, {9101});
    r->setMensagem(mensagem.get());
    r->processarDados();

    // Renders a payslip into memory and returns the text found in the PDF. The header set comes
    // first in the list and the lines second, as both calls below pass them. A failed report is
    // only recorded, so the text checks still run and add their detail.
    const auto imprimir = [&](TConsultaReciboPagamento& recibo, const char* modelo,
                              const std::vector<TDataSet*>& dataSets) {
        std::string pdf;
        TBrevantoReportBuilder builder;
        EXPECT_TRUE(builder.ImprimeRelatorio(&pdf, dataSets, &recibo.getParametros(), TLocalRelatorio::lArquivo, 0,
                                             std::string(QX_TESTS_DIR) + "/../../../reports/" + modelo + ".json", "id",
                                             "id", "", "", "", "", "", "", "", 1, "", false))
            << modelo;
        // The process id in the name keeps test programs running at the same time from overwriting
        // each other's file.
        const auto arquivo =
            std::filesystem::temp_directory_path() / ("qx_recibo_" + std::to_string(getpid()) + ".pdf");
        const std::string texto = textoPdf(pdf, arquivo, "-layout");
        std::filesystem::remove(arquivo);
        return texto;
    };
    // Texts that both layouts must show, with amounts in Brazilian notation. The net amount is
    // 2500 - 275.5 = 2224.5, printed as 2.224,50.
    const char* const comuns[] = {"Competência: Abril/2023",
                                  "Quorinax Ltda",
                                  "12.345.678/0001-90",
                                  "Ana",
                                  "Evento V001",
                                  "2.500,00",
                                  "Evento D001",
                                  "275,50",
                                  "Valor líquido",
                                  "2.224,50",
                                  "Feliz aniversário",
                                  "Declaro ter recebido"};
    const std::string horizontal = imprimir(*r, "RptContraCheque", {&r->getQueryContraCheque(), &r->getQueryVerbas()});
    // On failure the message includes the whole extracted text, so a missing fragment can be
    // compared with what was printed.
    for (const char* trecho : comuns)
        EXPECT_NE(horizontal.find(trecho), std::string::npos) << trecho << "\n" << horizontal;
    EXPECT_NE(horizontal.find("Recibo de Pagamento de Salário"), std::string::npos);

    auto v = recibo(mcVertical, {9101});
    v->setMensagem(mensagem.get());
    v->processarDados();
    // The vertical template needs a third data set for the back page.
    const std::string vertical = imprimir(
        *v, "RptContraChequeVertical", {&v->getQueryContraCheque(), &v->getQueryVerbas(), &v->getQueryClienteVerso()});
    for (const char* trecho : comuns)
        EXPECT_NE(vertical.find(trecho), std::string::npos) << trecho << "\n" << vertical;
    // The headings come from rows that only the vertical line set contains, and the number is the
    // person's code given by the fixture.
    for (const char* trecho : {"VANTAGEM", "DESCONTO", "Matrícula 9401"})
        EXPECT_NE(vertical.find(trecho), std::string::npos) << trecho << "\n" << vertical;
}
} // namespace
