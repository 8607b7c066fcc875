/*
 * Counts places per client key under one mutex and hands each out as a move-only object that
 * returns it. A client's text first becomes a key, then the limits are checked and the per-key and
 * overall counts raised in one locked step. When the holder ends or is released, the same key and
 * size come off both counts.
 */
#include "VagasContadas.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <utility>

std::string ChaveDoEndereco(std::string_view endereco)
{
    // An address as the socket or a proxy's header gives it: at most 45 characters, no zone.
    if (endereco.find(':') == std::string_view::npos || endereco.size() >= INET6_ADDRSTRLEN)
        return std::string(endereco);
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string texto(endereco);
    in6_addr ip{};
    if (inet_pton(AF_INET6, texto.c_str(), &ip) != 1)
        return texto;
    char saida[INET6_ADDRSTRLEN] = {};
    // Tested before the /64 cut, which would zero the four IPv4 bytes at the end and give all
    // mapped clients one key.
    if (IN6_IS_ADDR_V4MAPPED(&ip))
    {
        inet_ntop(AF_INET, ip.s6_addr + 12, saida, sizeof saida);
        return saida;
    }
    std::fill(ip.s6_addr + 8, ip.s6_addr + 16, 0);
    inet_ntop(AF_INET6, &ip, saida, sizeof saida);
    return std::string(saida) + "/64";
}

TVagasContadas::TVaga::TVaga(TVaga&& outra) noexcept
    : fVagas(std::exchange(outra.fVagas, nullptr)), fChave(std::move(outra.fChave)), fTamanho(outra.fTamanho)
{
}

TVagasContadas::TVaga& TVagasContadas::TVaga::operator=(TVaga&& outra) noexcept
{
    if (this != &outra)
    {
        Liberar();
        fVagas = std::exchange(outra.fVagas, nullptr);
        fChave = std::move(outra.fChave);
        fTamanho = outra.fTamanho;
    }
    return *this;
}

TVagasContadas::TVaga::~TVaga()
{
    Liberar();
}

void TVagasContadas::TVaga::Liberar()
{
    // The pointer is cleared as it is read, so a later call or the destructor gives nothing back
    // twice.
    if (fVagas)
        std::exchange(fVagas, nullptr)->liberar(fChave, fTamanho);
}

TVagasContadas::TVaga TVagasContadas::Ocupar(std::string_view cliente, size_t tamanho)
{
    std::string chave = ChaveDoEndereco(cliente);
    // One lock covers check and increment, so two threads cannot both take the last place.
    std::lock_guard lock(fMutex);
    if (!cabe(chave, tamanho))
        return {};
    auto it = fPorChave.find(chave);
    if (it == fPorChave.end())
        it = fPorChave.emplace(chave, 0).first;
    it->second += tamanho;
    fTotal += tamanho;
    return TVaga(this, std::move(chave), tamanho);
}

void TVagasContadas::liberar(const std::string& chave, size_t tamanho)
{
    std::lock_guard lock(fMutex);
    fTotal -= tamanho;
    // A key leaves the map at zero, so the map holds only clients with places.
    if (auto it = fPorChave.find(chave); it != fPorChave.end() && (it->second -= tamanho) == 0)
        fPorChave.erase(it);
}

bool TVagasContadas::Cabe(std::string_view cliente, size_t tamanho) const
{
    const std::string chave = ChaveDoEndereco(cliente);
    std::lock_guard lock(fMutex);
    return cabe(chave, tamanho);
}

bool TVagasContadas::cabe(const std::string& chave, size_t tamanho) const
{
    const auto it = fPorChave.find(chave);
    const size_t doCliente = it == fPorChave.end() ? 0 : it->second;
    // Both subtractions stay non-negative: fTotal never passes fMaxTotal, and `tamanho` is
    // compared with fMaxPorChave first. With a limit of 10 and 7 held, 3 fits (7 <= 7) and 4 does
    // not (7 > 6).
    return tamanho > 0 && tamanho <= fMaxTotal - fTotal && tamanho <= fMaxPorChave && doCliente <= fMaxPorChave - tamanho;
}

size_t TVagasContadas::Ocupadas() const
{
    std::lock_guard lock(fMutex);
    return fTotal;
}

size_t TVagasContadas::DoCliente(std::string_view cliente) const
{
    const std::string chave = ChaveDoEndereco(cliente);
    std::lock_guard lock(fMutex);
    const auto it = fPorChave.find(chave);
    return it == fPorChave.end() ? 0 : it->second;
}
