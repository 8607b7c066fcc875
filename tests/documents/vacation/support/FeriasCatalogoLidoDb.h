#pragma once
#include "CatalogoTravadoDb.h"

// Vacation rows on the shared catalogue schema.
class FeriasCatalogoLidoDb : public CatalogoTravadoDb
{
};
