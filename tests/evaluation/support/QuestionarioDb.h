#pragma once
// Database tests of the questionnaire engine: the tables of evaluations, surveys, concepts and goals made in the
// test's own schema from the catalogue (the saves commit, and anonymous saves of several sessions must see each
// other's rows), a pool on that schema, and a page of a web session in which the engine draws; the alerts are what
// the page would show next.
#include "../../data/support/PoolTeste.h"
#include "IWAppForm.h"
#include "IWApplication.h"
#include "IWServer.h"
#include "uControlQuestionario.h"

#include <memory>
#include <string>
#include <vector>

class TPaginaQuestionarioTeste : public TIWAppForm
{
public:
    using TIWAppForm::TIWAppForm;
};

class QuestionarioDb : public PoolTeste
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The demo-like questionnaire: model "Q01" (concept table "C1" with "Ruim" 0-4,99, "Bom" 5-7,99 and "Ótimo" 8-10),
    // evaluation 1 open until 31/03/2024 with evaluator 10's matrix row 100 over person 20, and three categories:
    // "Comportamento" (11: required grade of weight 2 and concept C1; 12: required objective that grades, options 121
    // "Sempre" 10, 122 "Nunca" 0 and 123 "Às vezes" without grade), "Entregas" (21: required multiple choice with 211
    // "Prazo", 212 "Qualidade", 213 "Custo"; 22: optional value; 23: optional grade) and "Comentários" (31: required
    // open answer).
    void avaliacao();
    // How many respondents of an anonymous survey the process holds before it writes their answers together.
    void loteAnonimo(int minimo);
    // The people table takes rows with a name only (the tests need no other column of it).
    void pessoasSoComNome();
    // An engine on a registration of the evaluation family (or of the survey family), on the test page.
    std::unique_ptr<TControlQuestionario> motorAvaliacao(int idAvaliacao, int idMatriz,
                                                        TTipoQuebra quebra = qpSemQuebra, int porPagina = 0);
    std::unique_ptr<TControlQuestionario> motorPesquisa(int idPesquisa, int idMatriz, int idPessoa);

    // What the user does on the page.
    void digitar(int idPergunta, const std::string& texto);
    void escolher(int idPergunta, int indice);
    void marcar(int idPergunta, int idOpcao, bool marcado);
    TIWControl* controle(const std::string& nome);
    std::string markup(TControlQuestionario& motor);
    // The alerts raised since the last call, as the page's script would show them.
    std::vector<std::string> alertas();

    std::string valor(const std::string& consulta);
    void sql(const std::string& comandos) { c->Execute(comandos); }

    std::unique_ptr<TADOConnection> c;
    std::unique_ptr<TIWServer> servidor;
    std::unique_ptr<TIWApplication> app;
    std::unique_ptr<TIWRequestScope> escopo;
    TPaginaQuestionarioTeste* pagina = nullptr;
};
