#pragma once
// How the manager's pages that list mirror days (the team mirror, the irregularities) open the justification page of
// one day: the day it acts on, and the page its "Voltar" leads back to.
#include "DateTime.h"

#include <string>

class TIWAppForm;

// What the justification page takes from the pages that open it.
class IJustificativaPonto
{
public:
    virtual ~IJustificativaPonto() = default;
    virtual void setParametros(int idPeriodo, int idPessoa, const std::string& codIrregularidade, TDateTime inicio,
                               TDateTime fim, TDateTime dia, bool permitirGestorJustificar) = 0;
};

// Shows the justification page of the member's day, returning to `origem`; does nothing where the page is not
// registered.
void abrirJustificativaPonto(const TIWAppForm& origem, int idPeriodo, int idPessoa,
                             const std::string& codIrregularidade, TDateTime inicio, TDateTime fim, TDateTime dia,
                             bool permitirGestorJustificar);
