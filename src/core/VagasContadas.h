#pragma once
// Places counted per client (an address, a session): each held place is an object that gives itself back when it ends,
// and a client gets one only while it stays within its limit and, when there is one, all clients together within
// theirs. The connections, sessions, upload places and photo decodings a client may hold are all counted this way, and
// so are the bytes of the answers waiting for their clients to read them (a place as large as its bytes).
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

// The key under which an address is counted. An IPv6 client usually holds a whole /64 (its addresses cost it nothing),
// so the addresses of one /64 count together, as "prefix::/64"; an IPv4 address mapped into IPv6 counts as the IPv4
// address it is. Any other text (an IPv4 address, a session's id) is its own key.
std::string ChaveDoEndereco(std::string_view endereco);

class TVagasContadas
{
public:
    class TVaga
    {
    public:
        TVaga() = default;
        TVaga(TVaga&& outra) noexcept;
        TVaga& operator=(TVaga&& outra) noexcept;
        ~TVaga();
        TVaga(const TVaga&) = delete;
        TVaga& operator=(const TVaga&) = delete;

        explicit operator bool() const { return fVagas != nullptr; }
        // Gives the place back now (nothing when none is held).
        void Liberar();

    private:
        friend class TVagasContadas;
        TVaga(TVagasContadas* vagas, std::string chave, size_t tamanho)
            : fVagas(vagas), fChave(std::move(chave)), fTamanho(tamanho)
        {
        }

        TVagasContadas* fVagas = nullptr;
        std::string fChave;
        size_t fTamanho = 0;
    };

    explicit TVagasContadas(size_t maxPorChave, size_t maxTotal = SIZE_MAX) : fMaxPorChave(maxPorChave), fMaxTotal(maxTotal)
    {
    }
    TVagasContadas(const TVagasContadas&) = delete;
    TVagasContadas& operator=(const TVagasContadas&) = delete;

    // A place of `tamanho` units for the client (keyed by ChaveDoEndereco), or none (false) when it would pass the
    // client's limit or the total. The places must be given back before this object ends.
    TVaga Ocupar(std::string_view cliente, size_t tamanho = 1);

    // Whether Ocupar would give that place now.
    bool Cabe(std::string_view cliente, size_t tamanho = 1) const;
    size_t Ocupadas() const;
    size_t DoCliente(std::string_view cliente) const;

private:
    bool cabe(const std::string& chave, size_t tamanho) const;
    void liberar(const std::string& chave, size_t tamanho);

    const size_t fMaxPorChave;
    const size_t fMaxTotal;
    mutable std::mutex fMutex;
    std::map<std::string, size_t, std::less<>> fPorChave;
    size_t fTotal = 0;
};
