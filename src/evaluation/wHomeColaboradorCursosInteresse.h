#pragma once
// The employee's course-interest requests, his own, newest first; "Incluir" opens a new request and a course's name
// opens that request.
#include "wModeloHomeColaborador.h"

#include <memory>

class TCursoInteresse;
class TIWDBGridRH;
class TIWLinkRH;

class TWebHomeColaboradorCursosInteresse : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaboradorCursosInteresse(TIWApplication& app);
    ~TWebHomeColaboradorCursosInteresse() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    TIWDBGridRH* dbgCursoInteresse;
    std::unique_ptr<TDataSource> dsCursoInteresse;
    TIWLinkRH* lnkIncluir;
    std::unique_ptr<TCursoInteresse> cursoInteresse;

protected:
    std::string pontoAcesso() const override { return "cursos_interesse"; }
};
