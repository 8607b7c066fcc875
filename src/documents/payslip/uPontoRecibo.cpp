/*
 * Keeps a process-wide table of named factories behind one mutex: registering changes the table,
 * creating copies a factory out of it and runs the copy.
 */
#include "uPontoRecibo.h"

#include <map>
#include <mutex>

namespace
{
std::mutex& trava()
{
    // A function-local static is built on first use, so registrations made during static
    // initialization find it ready.
    static std::mutex m;
    return m;
}
std::map<std::string, TFabricaPontoRecibo>& fabricas()
{
    static std::map<std::string, TFabricaPontoRecibo> f;
    return f;
}
} // namespace

void registrarPontoRecibo(const std::string& nome, TFabricaPontoRecibo fabrica)
{
    std::lock_guard g(trava());
    if (fabrica)
        fabricas()[nome] = std::move(fabrica);
    else
        fabricas().erase(nome);
}

std::unique_ptr<IPontoRecibo> criarPontoRecibo(const std::string& nome)
{
    TFabricaPontoRecibo f;
    {
        std::lock_guard g(trava());
        const auto it = fabricas().find(nome);
        if (it == fabricas().end())
            return nullptr;
        f = it->second;
    }
    // Runs after the lock is released, because a factory that itself registers or creates by name
    // would otherwise block on the non-recursive mutex.
    return f();
}
