#include "uFuncoesExtras.h"

#include "TStrings.h"

void freeListItems(TStrings* lista)
{
    if (lista)
        lista->Clear();
}
