#pragma once
// The manager's page of one request of a member: a new one, or one he may change or delete while it is new and his.
#include "wCursoInteresse.h"
#include "wModeloHomeGestor.h"

#include <memory>
#include <string>

class TWebHomeGestorCursosInteresseDetalhe : public TWebModeloHomeGestor, public IPaginaCursoInteresse
{
public:
    explicit TWebHomeGestorCursosInteresseDetalhe(TIWApplication& app);
    ~TWebHomeGestorCursosInteresseDetalhe() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    bool setCursoAlteraExclui(const std::string& id);

    TCursoInteresse& getCursoInteresse() override { return *cursoInteresse; }

    std::unique_ptr<TCursoInteresse> cursoInteresse;

protected:
    TGuardaPagina guarda() const override;
};
