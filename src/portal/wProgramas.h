#pragma once
#include "uProgramas.h"

// The portal's module registry: checking the modules only reloads the list.
class TWProgramas : public TProgramas
{
public:
    void checarModulosAtivos() override { carregarModulosAtivos(); }
};
