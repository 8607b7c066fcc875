#pragma once
// The employee's page of one request: a new one, or one of his that he may change or delete while it is new.
#include "wCursoInteresse.h"
#include "wModeloHomeColaborador.h"

#include <memory>
#include <string>

class TWebHomeColaboradorCursosInteresseDetalhe : public TWebModeloHomeColaborador, public IPaginaCursoInteresse
{
public:
    explicit TWebHomeColaboradorCursosInteresseDetalhe(TIWApplication& app);
    ~TWebHomeColaboradorCursosInteresseDetalhe() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    // Opens the request of that id; false (with the alert) when it is not one of his.
    bool setCursoAlteraExclui(const std::string& id);

    TCursoInteresse& getCursoInteresse() override { return *cursoInteresse; }

    std::unique_ptr<TCursoInteresse> cursoInteresse;

protected:
    std::string pontoAcesso() const override { return "cursos_interesse"; }
};
