// The test build's questionnaire page: the questionnaire engine drawing a database questionnaire for its evaluator,
// paged by category, outside the evaluation pages. "/teste/questionario" logs the evaluator of the schema's first
// evaluation pair in as employee and opens the page on that pair; the test writes the questionnaire into the schema
// first. Beside the engine, the page shows the engine's running result as it stands after each event. "Cancelar"
// leads to the framework's second test page.
#include "CustomQuery.h"
#include "IWApplication.h"
#include "IWLabelRH.h"
#include "IWServer.h"
#include "IWTemplateProcessor.h"
#include "uControlQuestionario.h"
#include "wFuncoesWeb.h"
#include "wModelo.h"
#include "wUserSession.h"

#include <memory>

namespace
{

class TPaginaTesteQuestionario : public TWebModelo
{
public:
    explicit TPaginaTesteQuestionario(TIWApplication& app) : TWebModelo(app)
    {
        Title = "Questionário";
        processor->MasterTemplate = "default-no-menu.html";
        lblPaginacao = Create<TIWLabelRH>("lblPaginacao");
        lblResultadoParcial = Create<TIWLabelRH>("lblResultadoParcial");
        addCssExtraHeader(this, "questionario.css");
    }

    void abrir(int idAvaliacao, int idMatriz)
    {
        motor = std::make_unique<TControlQuestionario>(idAvaliacao, idMatriz, "avaliacoes_desempenho",
                                                       "avaliacao_matriz_pessoas", "aval", "idAvaliacao",
                                                       "codQuestionario", *this);
        motor->setTipoQuebra(qpCategoria);
        motor->setCampoStatusResposta("statusResposta");
        motor->setFormOrigemClass("TPaginaTesteDois");
        motor->setLabelPaginacao(lblPaginacao);
        motor->carregarControles();
    }

    void IWAppFormRender() override
    {
        TWebModelo::IWAppFormRender();
        lblResultadoParcial->Caption =
            motor ? "Resultado parcial: " + TControlQuestionario::textoPontos(motor->getResultado(), "P") : "";
    }

private:
    TIWLabelRH* lblPaginacao;
    TIWLabelRH* lblResultadoParcial;
    std::unique_ptr<TControlQuestionario> motor;
};

} // namespace

void registrarPaginaQuestionario()
{
    TIWFormRegistry::Register<TPaginaTesteQuestionario>("TPaginaTesteQuestionario");
    TIWServer::RegisterContentHandler("/teste/questionario", [](TIWApplication& app, const TIWRequest&,
                                                                 TIWResponse&) {
        auto* s = dynamic_cast<TUserSession*>(app.Data());
        if (!s)
            return false;
        TExADOQuery q;
        q.setSQL("select m.id, m.idAvaliacao, m.idPessoaAvaliador from avaliacao_matriz_pessoas m order by m.id "
                 "limit 1");
        q.Open();
        if (q.IsEmpty())
            return false;
        auto u = std::make_unique<TWebUser>();
        u->setId(static_cast<int32_t>(q.FieldByName("idPessoaAvaliador").AsInteger()));
        u->setNivel("aColaborador");
        u->setNome("Avaliador");
        s->setUserAccess(aColaborador, std::move(u));
        s->setAtualUser(aColaborador);
        auto* pagina = app.CreateForm<TPaginaTesteQuestionario>();
        pagina->abrir(static_cast<int>(q.FieldByName("idAvaliacao").AsInteger()),
                      static_cast<int>(q.FieldByName("id").AsInteger()));
        pagina->Show();
        return true;
    });
}
