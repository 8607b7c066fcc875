#include "wHomeColaboradorCursosInteresse.h"

#include "DataSet.h"
#include "IWDBGridsRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "wCursoInteresse.h"
#include "wFuncoesWeb.h"

TWebHomeColaboradorCursosInteresse::TWebHomeColaboradorCursosInteresse(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsCursoInteresse(std::make_unique<TDataSource>())
{
    Title = "Cursos de interesse";
    processor->Template = "webHomeColaboradorCursosInteresse.html";
    lnkIncluir =
        criarBotao(*this, "lnkIncluir", "Incluir", "margin-bottom-10 pull-left btn btn-primary btn-incluir",
                   "fa fa-plus btn-icon", TIconPosition::ipLeft, [](TIWControl*) { abrirCursoInteresse(false, {}); });
    dbgCursoInteresse = Create<TIWDBGridRH>("dbgCursoInteresse");
    dbgCursoInteresse->DataSource = dsCursoInteresse.get();
}

TWebHomeColaboradorCursosInteresse::~TWebHomeColaboradorCursosInteresse()
{
    dsCursoInteresse->DataSet = nullptr;
}

void TWebHomeColaboradorCursosInteresse::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    cursoInteresse = std::make_unique<TCursoInteresse>(*this, false);
    cursoInteresse->prepararGrade(*dbgCursoInteresse,
                                  [](TIWControl* s) { abrirCursoInteresse(false, s ? s->Hint : std::string()); });
    addCssExtraHeader(this, "colaboradorTreinCursosInteresse.css");
}

void TWebHomeColaboradorCursosInteresse::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    dsCursoInteresse->DataSet = nullptr;
    cursoInteresse->consultar(idColaborador());
    dsCursoInteresse->DataSet = cursoInteresse->getDataSetMatriz();
}
