#include "wHomeGestorCursosInteresseDetalhe.h"

#include "IWTemplateProcessor.h"
#include "wFuncoesWeb.h"

TWebHomeGestorCursosInteresseDetalhe::TWebHomeGestorCursosInteresseDetalhe(TIWApplication& app)
    : TWebModeloHomeGestor(app)
{
    Title = "Curso de interesse";
    processor->Template = "webHomeGestorCursosInteresseDetalhe.html";
}

TWebHomeGestorCursosInteresseDetalhe::~TWebHomeGestorCursosInteresseDetalhe() = default;

TGuardaPagina TWebHomeGestorCursosInteresseDetalhe::guarda() const
{
    return {aGestor, "cursos_interesse", false};
}

void TWebHomeGestorCursosInteresseDetalhe::IWAppFormCreate()
{
    TWebModeloHomeGestor::IWAppFormCreate();
    cursoInteresse = std::make_unique<TCursoInteresse>(*this, true);
    cursoInteresse->criarControles();
    cursoInteresse->novo();
    addCssExtraHeader(this, "gestorEquipeCursosInteresseDetalhes.css");
    addCssExtraHeader(this, "form-elements.css");
}

void TWebHomeGestorCursosInteresseDetalhe::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    cursoInteresse->render();
}

bool TWebHomeGestorCursosInteresseDetalhe::setCursoAlteraExclui(const std::string& id)
{
    return cursoInteresse->setCursoAlteraExclui(id);
}
