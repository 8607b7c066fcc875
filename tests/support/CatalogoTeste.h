#pragma once
// The whole catalogue in the process while a test suite runs, for code that reads through the query builder; the
// catalogue that was there before comes back when the suite ends.
#include "uEstruturaRH.h"

#include <memory>
#include <utility>

class CatalogoTeste
{
public:
    static void instalar() { anterior() = std::exchange(dbStruct, std::make_unique<TEstruturaRH>()); }
    static void restaurar() { dbStruct = std::move(anterior()); }

private:
    static std::unique_ptr<TEstruturaAbstract>& anterior()
    {
        static std::unique_ptr<TEstruturaAbstract> guardado;
        return guardado;
    }
};
