/*
 * This fixture gives each test a small questionnaire database and a live page to draw on, without
 * a browser. The suite first swaps the global dbStruct for the HR structure, from which SetUp
 * creates the tables; SetUp then fixes the clock and the user and builds server, application,
 * request scope and page. A test writes its rows, obtains an engine bound to that page and loads
 * it, after which the helpers fill in controls by question id and read back markup, alerts or
 * stored values. TearDown writes out held anonymous answers before it takes everything down.
 */
#include "QuestionarioDb.h"

#include "IWCheckboxRH.h"
#include "IWControls.h"
#include "IWRenderContext.h"
#include "Texto.h"
#include "uEstruturaRH.h"
#include "uGeradorSchema.h"
#include "uLookupCheckBoxs.h"
#include "uRespostasAnonimas.h"

#include <fstream>
#include <set>

namespace
{
// The suite's set-up and tear-down are static, so the structure they replace is kept here rather
// than in a fixture object.
std::unique_ptr<TEstruturaAbstract>& anterior()
{
    static std::unique_ptr<TEstruturaAbstract> guardado;
    return guardado;
}
} // namespace

void QuestionarioDb::SetUpTestSuite()
{
    // Has to happen before the first SetUp, which reads dbStruct->fEstrutura to create the tables.
    anterior() = std::exchange(dbStruct, std::make_unique<TEstruturaRH>());
}

void QuestionarioDb::TearDownTestSuite()
{
    // Gives the previous structure back to whatever suite runs next in the process, and destroys
    // the one made for this suite.
    dbStruct = std::move(anterior());
}

void QuestionarioDb::SetUp()
{
    PoolTeste::SetUp();
    // A fatal failure in the base class returns only from its own SetUp, so without this check the
    // code would go on to connect.
    if (HasFatalFailure())
        return;
    c = conectar();
    // Only the tables the engine reads and writes, with their keys; the catalogue's other tables and the foreign keys
    // to them are left out.
    const std::set<std::string> tabelas = {
        "modelo_questionarios", "tabela_conceitos", "conceitos_notas", "avaliacoes_desempenho",
        "avaliacao_matriz_pessoas", "aval_categorias", "aval_perguntas", "aval_perguntasopcoes", "aval_respostas",
        "aval_resultadofinal", "pesquisas", "pesq_clima_matriz_pessoas", "pesq_clima_anon", "pesq_categorias",
        "pesq_perguntas", "pesq_perguntasopcoes", "pesq_respostas", "gpe_metas", "gpe_indicadores",
        "gpe_faixas_valores", "pessoas", "log_ocorrencias"};
    // A command is run only if its description is "tabela " plus a listed name. The 7 skips that
    // prefix, and lower-casing lets "aval_perguntasOpcoes" match the set, so names added to the
    // set must be in lower case.
    for (const TComandoSchema& comando : gerarComandosSchema(*dbStruct->fEstrutura, TEstadoSchema{}))
        if (comando.descricao.rfind("tabela ", 0) == 0 && tabelas.count(LowerCase(comando.descricao.substr(7))))
            c->Execute(comando.sql);
    // 15 March 2024 is before the limit of 31 March that avaliacao() stores, so that evaluation is
    // still within its time.
    contexto.relogio = [] { return EncodeDateTime(2024, 3, 15, 10, 30, 0); };
    // Person 10 is the evaluator of matrix row 100.
    contexto.atual = {"avaliador", "Avaliador", 10};
    // The application takes the server and the scope takes the application, so they are built in
    // this order and released in reverse by TearDown.
    servidor = std::make_unique<TIWServer>(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>());
    app = std::make_unique<TIWApplication>(*servidor, "sessao-questionario");
    escopo = std::make_unique<TIWRequestScope>(*app, nullptr, nullptr);
    pagina = app->CreateForm<TPaginaQuestionarioTeste>();
}

void QuestionarioDb::TearDown()
{
    // Anonymous answers still held go to this test's schema, not to the next test's.
    TRespostasAnonimas::processo().gravarTodas();
    escopo.reset();
    app.reset();
    servidor.reset();
    c.reset();
    PoolTeste::TearDown();
}

// Writes one evaluation with questions of the kinds N, O, M, V and A and a single pair, row 100,
// in which 10 evaluates 20. Option ids start with their question's id, as 121 to 123 for question
// 12. No row goes into pessoas, so a test that shows names inserts its own people. Several tests'
// expected texts and averages follow from these weights, ranges and grades.
void QuestionarioDb::avaliacao()
{
    sql("insert into modelo_questionarios (codigo, nome, modelo, verValorPergunta) values ('Q01', 'Desempenho', 'A', "
        "'0');"
        "insert into tabela_conceitos (codigo, nome) values ('C1', 'Conceitos');"
        "insert into conceitos_notas (codTabelaConceito, notaMin, notaMax, nome, descricao) values "
        "('C1', 0, 4.99, 'Ruim', 'Abaixo do esperado'), ('C1', 5, 7.99, 'Bom', null), "
        "('C1', 8, 10, 'Ótimo', 'Acima do esperado');"
        "insert into avaliacoes_desempenho (id, nome, tipoAvaliacao, codQuestionario, status, dataLimite, "
        "tipoCalculoIndividual, tipoCalculoMedia, codTabelaConceitoIndividual, codtabelaConceito) values "
        "(1, 'Avaliação 2024', 'G', 'Q01', 'I', '2024-03-31', 'P', 'P', 'C1', 'C1');"
        "insert into avaliacao_matriz_pessoas (id, idAvaliacao, idPessoaAvaliador, idPessoaAvaliado, pesoAvaliador, "
        "statusResposta) values (100, 1, 10, 20, 1, 1);"
        "insert into aval_categorias (id, idAvaliacao, nome, ordem) values (1, 1, 'Comportamento', 1), "
        "(2, 1, 'Entregas', 2), (3, 1, 'Comentários', 3);"
        "insert into aval_perguntas (id, idCategoria, pergunta, tipoPergunta, ordem, obrigatoria, peso, "
        "codConceito, vinculoMetasInd, gerarNota) values "
        "(11, 1, 'Colabora com a equipe?', 'N', 1, '1', 2, 'C1', '0', '0'),"
        "(12, 1, 'Cumpre os acordos?', 'O', 2, '1', 1, null, '0', '1'),"
        "(21, 2, 'O que entrega bem?', 'M', 1, '1', 1, null, '0', '0'),"
        "(22, 2, 'Quantas entregas no mês?', 'V', 2, '0', 1, null, '0', '0'),"
        "(23, 2, 'Nota das entregas', 'N', 3, '0', 1, null, '0', '0'),"
        "(31, 3, 'Comentários gerais', 'A', 1, '1', 1, null, '0', '0');"
        "insert into aval_perguntasOpcoes (id, idPergunta, nome, peso, ordem, nota) values "
        "(121, 12, 'Sempre', 1, 1, 10), (122, 12, 'Nunca', 1, 2, 0), (123, 12, 'Às vezes', 1, 3, null),"
        "(211, 21, 'Prazo', 1, 1, null), (212, 21, 'Qualidade', 1, 2, null), (213, 21, 'Custo', 1, 3, null);");
}

void QuestionarioDb::loteAnonimo(int minimo)
{
    // Appending keeps the settings already in the file, and the temporary stream is closed at the
    // end of the statement, so the text is written when the method returns.
    std::ofstream(arquivoIni, std::ios::app) << "[web]\nrespostasPorLoteAnonimo=" << minimo << "\n";
}

void QuestionarioDb::pessoasSoComNome()
{
    // Drops "not null" from each column but id. Restricting the search to current_schema() leaves
    // out a pessoas table of any other schema.
    sql("do $$ declare r record; begin for r in select column_name from information_schema.columns where "
        "table_schema = current_schema() and table_name = 'pessoas' and is_nullable = 'NO' and column_name <> 'id' "
        "loop execute format('alter table pessoas alter column %I drop not null', r.column_name); end loop; end $$");
}

std::unique_ptr<TControlQuestionario> QuestionarioDb::motorAvaliacao(int idAvaliacao, int idMatriz,
                                                                    TTipoQuebra quebra, int porPagina)
{
    auto m = std::make_unique<TControlQuestionario>(idAvaliacao, idMatriz, "avaliacoes_desempenho",
                                                    "avaliacao_matriz_pessoas", "aval", "idAvaliacao",
                                                    "codQuestionario", *pagina);
    // The page break is set before the engine is returned; loading the controls is left to the
    // test, which may still change other settings.
    m->setTipoQuebra(quebra, porPagina);
    return m;
}

std::unique_ptr<TControlQuestionario> QuestionarioDb::motorPesquisa(int idPesquisa, int idMatriz, int idPessoa)
{
    auto m = std::make_unique<TControlQuestionario>(idPesquisa, idMatriz, "pesquisas", "pesq_clima_matriz_pessoas",
                                                    "pesq", "idPesquisa", "codQuestionario", *pagina);
    m->setQuestAnonimo("pesq_clima_anon", "idPesquisa", "statusResposta", idPessoa);
    return m;
}

// Gives null both for an unknown name and for a component that is not a TIWControl, so tests can
// also use it to check that something was not drawn.
TIWControl* QuestionarioDb::controle(const std::string& nome)
{
    return dynamic_cast<TIWControl*>(pagina->FindComponent(nome));
}

void QuestionarioDb::digitar(int idPergunta, const std::string& texto)
{
    // This local c hides the fixture's connection of the same name.
    TIWControl* c = controle("ctrl" + std::to_string(idPergunta));
    if (auto* e = dynamic_cast<TIWEdit*>(c))
        e->Text = texto;
    else if (auto* m = dynamic_cast<TIWMemo*>(c))
        m->Text = texto;
    else
        ADD_FAILURE() << "sem campo de texto na pergunta " << idPergunta;
}

// The index is the option's position counted from 0, not its id: for question 12, 0 is "Sempre"
// (121) and 1 is "Nunca" (122). A failed assertion leaves only this helper, and the test goes on.
void QuestionarioDb::escolher(int idPergunta, int indice)
{
    auto* g = dynamic_cast<TIWRadioGroup*>(controle("ctrl" + std::to_string(idPergunta)));
    ASSERT_TRUE(g) << idPergunta;
    g->ItemIndex = indice;
}

// Unlike escolher(), this takes the option's id, such as 212 for "Qualidade".
void QuestionarioDb::marcar(int idPergunta, int idOpcao, bool marcado)
{
    auto* checks = dynamic_cast<TLookupCheckboxs*>(pagina->FindComponent("ctrl" + std::to_string(idPergunta)));
    ASSERT_TRUE(checks) << idPergunta;
    TIWCheckboxRH* box = checks->getCheckBox(idOpcao);
    ASSERT_TRUE(box) << idOpcao;
    box->Checked = marcado;
}

// Renders the engine's region alone, not the whole page, and gives an empty text when the region
// yields no tag.
std::string QuestionarioDb::markup(TControlQuestionario& motor)
{
    TIWRenderContext contexto(*pagina);
    auto tag = motor.getRegion()->RenderTag(contexto);
    return tag ? tag->Render() : "";
}

std::vector<std::string> QuestionarioDb::alertas()
{
    std::vector<std::string> r;
    // Searching backwards from position 0 makes this a test of the prefix; other script lines
    // taken along with the alerts are dropped.
    for (const std::string& linha : app->TakeInitProc())
        if (linha.rfind("qx.mensagem(", 0) == 0)
            r.push_back(linha);
    return r;
}

// Reads the first column of the first row. No row, a null and a stored empty text all give "", so
// a check against "" cannot tell them apart.
std::string QuestionarioDb::valor(const std::string& consulta)
{
    const TPgResult r = c->executar(consulta);
    return r.linhas() && !r.nulo(0, 0) ? r.valor(0, 0) : "";
}
