/*
 * Keeps the portal's registered session object in one atomic pointer that each thread reads
 * without a lock.
 */
#include "uSessaoDados.h"

#include <atomic>

namespace
{
std::atomic<ISessaoDados*> sessaoDados{nullptr};
} // namespace

void registrarSessaoDados(ISessaoDados* sessao)
{
    sessaoDados = sessao;
}

ISessaoDados* getSessaoDados()
{
    return sessaoDados;
}

ISessaoDados* sessaoDaRequisicao()
{
    // Read once, so the test and the call use the same pointer.
    ISessaoDados* s = sessaoDados;
    return s && s->emRequisicao() ? s : nullptr;
}
