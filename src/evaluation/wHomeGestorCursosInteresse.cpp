#include "wHomeGestorCursosInteresse.h"

#include "DataSet.h"
#include "IWDBGridsRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "wCursoInteresse.h"
#include "wFuncoesWeb.h"

TWebHomeGestorCursosInteresse::TWebHomeGestorCursosInteresse(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsCursoInteresse(std::make_unique<TDataSource>())
{
    Title = "Cursos de interesse";
    processor->Template = "webHomeGestorCursosInteresse.html";
    lnkIncluir =
        criarBotao(*this, "lnkIncluir", "Incluir", "margin-bottom-10 pull-left btn btn-primary btn-incluir",
                   "fa fa-plus btn-icon", TIconPosition::ipLeft, [](TIWControl*) { abrirCursoInteresse(true, {}); });
    dbgCursoInteresse = Create<TIWDBGridRH>("dbgCursoInteresse");
    dbgCursoInteresse->DataSource = dsCursoInteresse.get();
}

TGuardaPagina TWebHomeGestorCursosInteresse::guarda() const
{
    return {aGestor, "cursos_interesse", false};
}

TWebHomeGestorCursosInteresse::~TWebHomeGestorCursosInteresse()
{
    dsCursoInteresse->DataSet = nullptr;
}

void TWebHomeGestorCursosInteresse::IWAppFormCreate()
{
    TWebModeloHomeGestor::IWAppFormCreate();
    cursoInteresse = std::make_unique<TCursoInteresse>(*this, true);
    cursoInteresse->prepararGrade(*dbgCursoInteresse,
                                  [](TIWControl* s) { abrirCursoInteresse(true, s ? s->Hint : std::string()); });
}

void TWebHomeGestorCursosInteresse::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    dsCursoInteresse->DataSet = nullptr;
    cursoInteresse->consultarGestor(idGestor());
    dsCursoInteresse->DataSet = cursoInteresse->getDataSetMatriz();
}
