#pragma once
// The night-premium bands: events and sizes only.
#include "uFaixasHoras.h"

class TFaixasNoturnas : public TFaixasHoras
{
public:
    TFaixasNoturnas(TADOConnection& conexao, int idGrupoBatimentoEspecifico);
};
