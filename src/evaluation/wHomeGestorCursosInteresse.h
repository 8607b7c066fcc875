#pragma once
// The manager's course-interest requests of the members of his teams, newest first; "Incluir" opens a new request
// for a member and a course's name opens that request.
#include "wModeloHomeGestor.h"

#include <memory>

class TCursoInteresse;
class TIWDBGridRH;
class TIWLinkRH;

class TWebHomeGestorCursosInteresse : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorCursosInteresse(TIWApplication& app);
    ~TWebHomeGestorCursosInteresse() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    TIWDBGridRH* dbgCursoInteresse;
    std::unique_ptr<TDataSource> dsCursoInteresse;
    TIWLinkRH* lnkIncluir;
    std::unique_ptr<TCursoInteresse> cursoInteresse;

protected:
    TGuardaPagina guarda() const override;
};
