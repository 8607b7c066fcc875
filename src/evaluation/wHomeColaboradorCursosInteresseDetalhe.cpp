#include "wHomeColaboradorCursosInteresseDetalhe.h"

#include "IWTemplateProcessor.h"
#include "wFuncoesWeb.h"

TWebHomeColaboradorCursosInteresseDetalhe::TWebHomeColaboradorCursosInteresseDetalhe(TIWApplication& app)
    : TWebModeloHomeColaborador(app)
{
    Title = "Curso de interesse";
    processor->Template = "webHomeColaboradorCursosInteresseDetalhe.html";
}

TWebHomeColaboradorCursosInteresseDetalhe::~TWebHomeColaboradorCursosInteresseDetalhe() = default;

void TWebHomeColaboradorCursosInteresseDetalhe::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    cursoInteresse = std::make_unique<TCursoInteresse>(*this, false);
    cursoInteresse->criarControles();
    cursoInteresse->novo();
    addCssExtraHeader(this, "colaboradorTreinCursosInteresseDetalhes.css");
}

void TWebHomeColaboradorCursosInteresseDetalhe::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    cursoInteresse->render();
}

bool TWebHomeColaboradorCursosInteresseDetalhe::setCursoAlteraExclui(const std::string& id)
{
    return cursoInteresse->setCursoAlteraExclui(id);
}
