/*
 * Guards the one department mask that requests share with a mutex, and turns a stored layout into
 * an edit mask.
 */
#include "Constantes.h"

#include "Texto.h"

#include <mutex>

namespace
{

std::mutex travaMascara;
std::string mascaraDepartamento;

} // namespace

std::string MASK_DEPARTAMENTO()
{
    std::lock_guard trava(travaMascara);
    // The copy is made under the lock, so a later replacement cannot touch it.
    return mascaraDepartamento;
}

void setMascaraDepartamento(std::string mascara)
{
    std::lock_guard trava(travaMascara);
    mascaraDepartamento = std::move(mascara);
}

std::string montarMascaraDepartamento(std::string_view mascaraConfigurada)
{
    return StringReplace(mascaraConfigurada, ".", "\\.", rfReplaceAll) + ";0; ";
}
