#pragma once
// The one admission rule of every room the portal's clients share (the sessions nobody has logged in to, the heads
// still coming, the answers waiting for their clients, the bodies being received and their bytes): a room is bounded
// in all and per client (an address, counted as ChaveDoEndereco counts it, and a session where there is one), and
//  - a newcomer past its own client's share (or its session's) is refused, or, where the room says so, its client gives
//    up its own oldest place for it;
//  - when the room is full, the client holding the most gives up its oldest place, one at a time until the newcomer
//    fits. "The most" is first whether the client holds more than one place, then the weight of what it holds (its
//    places, or its bytes, or whatever the room weighs them by): a client's only place is never taken while another
//    holds many;
//  - a newcomer is refused rather than take the place of a client that holds no more than its own client would hold
//    with it (nobody is pushed out by an equal). When its own client is then the one holding the most, it gives up its
//    own oldest: a flood replaces itself first.
// A place may grow (a body as its bytes are written) and its weight may change (what a body still costs): growing
// asks for room by the same rule, and the place that grows is never the one given up for it.
//
// The room does not end what it takes back: `ceder` ends it (answers false when that place cannot be taken now, and
// the rule looks at the next), and the room forgets it. Not locked: its owner calls it under its own lock, or from one
// thread.
#include "VagasContadas.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

template <typename Id, typename Hash = std::hash<Id>>
class TSala
{
public:
    struct TLimites
    {
        uint64_t total = UINT64_MAX;
        uint64_t porCliente = UINT64_MAX;
        uint64_t porSessao = UINT64_MAX;
        // A client at its share gives up its own oldest place for its newcomer, instead of the newcomer being refused.
        bool proprioCede = false;
    };
    using TCeder = std::function<bool(const Id&)>;

    explicit TSala(TLimites limites) : fLimites(limites) {}
    TSala(const TSala&) = delete;
    TSala& operator=(const TSala&) = delete;

    // The newcomer `id` takes a place of `tamanho` units weighing `peso` for `cliente` (and `sessao`, when not empty),
    // after what the rule takes back through `ceder`. False when it is refused (nothing was taken back then, except
    // its client's own oldest places where the room lets them go). An id already in the room is refused.
    bool Entrar(const Id& id, std::string_view cliente, uint64_t tamanho, uint64_t peso, const TCeder& ceder,
                std::string_view sessao = {})
    {
        if (fEntradas.contains(id) || tamanho > fLimites.total || tamanho > fLimites.porCliente ||
            (!sessao.empty() && tamanho > fLimites.porSessao))
            return false;
        const std::string chave = ChaveDoEndereco(cliente);
        if (!caberNaParte(chave, std::string(sessao), tamanho, nullptr, ceder) ||
            !caberNoTotal(chave, tamanho, peso, true, nullptr, ceder))
            return false;
        auto cliIt = fClientes.try_emplace(chave).first;
        TCliente& cli = cliIt->second;
        desordenar(cliIt);
        const uint64_t ordem = ++fOrdem;
        cli.lugares.emplace(ordem, id);
        cli.unidades += tamanho;
        cli.peso += peso;
        reordenar(cliIt);
        if (!sessao.empty())
            fSessoes[std::string(sessao)] += tamanho;
        fEntradas.emplace(id, TEntrada{cliIt, std::string(sessao), ordem, tamanho, peso});
        fTotal += tamanho;
        return true;
    }

    // The place `id` comes to hold `tamanho` units weighing `peso`: when it grows, by the rule (it is never the one
    // given up for itself). False when its growth is refused; the place then stays as it was.
    bool Mudar(const Id& id, uint64_t tamanho, uint64_t peso, const TCeder& ceder)
    {
        auto it = fEntradas.find(id);
        if (it == fEntradas.end())
            return false;
        if (tamanho > it->second.tamanho)
        {
            const uint64_t mais = tamanho - it->second.tamanho;
            const std::string chave = it->second.cliente->first;
            const std::string sessao = it->second.sessao;
            const uint64_t pesoMais = peso > it->second.peso ? peso - it->second.peso : 0;
            if (tamanho > fLimites.porCliente || (!sessao.empty() && tamanho > fLimites.porSessao) ||
                !caberNaParte(chave, sessao, mais, &id, ceder) ||
                !caberNoTotal(chave, mais, pesoMais, false, &id, ceder))
                return false;
            // What was taken back may have moved nothing of this place, but the lookup is made again all the same.
            it = fEntradas.find(id);
        }
        TEntrada& entrada = it->second;
        const auto cliIt = entrada.cliente;
        desordenar(cliIt);
        cliIt->second.unidades = cliIt->second.unidades - entrada.tamanho + tamanho;
        cliIt->second.peso = cliIt->second.peso - entrada.peso + peso;
        reordenar(cliIt);
        if (!entrada.sessao.empty())
            fSessoes[entrada.sessao] = fSessoes[entrada.sessao] - entrada.tamanho + tamanho;
        fTotal = fTotal - entrada.tamanho + tamanho;
        entrada.tamanho = tamanho;
        entrada.peso = peso;
        return true;
    }

    // The place ends (nothing when `id` holds none).
    void Sair(const Id& id)
    {
        const auto it = fEntradas.find(id);
        if (it == fEntradas.end())
            return;
        const TEntrada entrada = std::move(it->second);
        fEntradas.erase(it);
        const auto cliIt = entrada.cliente;
        desordenar(cliIt);
        cliIt->second.lugares.erase(entrada.ordem);
        cliIt->second.unidades -= entrada.tamanho;
        cliIt->second.peso -= entrada.peso;
        fTotal -= entrada.tamanho;
        if (cliIt->second.lugares.empty())
            fClientes.erase(cliIt);
        else
            reordenar(cliIt);
        if (!entrada.sessao.empty())
            if (const auto s = fSessoes.find(entrada.sessao); s != fSessoes.end() && (s->second -= entrada.tamanho) == 0)
                fSessoes.erase(s);
    }

    bool Contem(const Id& id) const { return fEntradas.contains(id); }
    // Units held in all, by a client (its key as ChaveDoEndereco makes it), and places.
    uint64_t Total() const { return fTotal; }
    uint64_t DoCliente(std::string_view cliente) const
    {
        const auto it = fClientes.find(ChaveDoEndereco(cliente));
        return it == fClientes.end() ? 0 : it->second.unidades;
    }
    size_t LugaresDoCliente(std::string_view cliente) const
    {
        const auto it = fClientes.find(ChaveDoEndereco(cliente));
        return it == fClientes.end() ? 0 : it->second.lugares.size();
    }
    size_t Lugares() const { return fEntradas.size(); }
    const TLimites& Limites() const { return fLimites; }
    // Changes the bounds (the places held stay, even past them; newcomers meet the new ones).
    void Limitar(TLimites limites) { fLimites = limites; }

private:
    struct TCliente
    {
        std::map<uint64_t, Id> lugares; // by their order of arrival, the oldest first
        uint64_t unidades = 0;
        uint64_t peso = 0;
    };
    using TClientes = std::map<std::string, TCliente, std::less<>>;
    struct TEntrada
    {
        typename TClientes::iterator cliente;
        std::string sessao;
        uint64_t ordem;
        uint64_t tamanho;
        uint64_t peso;
    };
    // How much a client holds, as the rule compares clients.
    struct TPosto
    {
        bool muitos;
        uint64_t peso;
        auto operator<=>(const TPosto&) const = default;
    };
    static TPosto posto(const TCliente& cli) { return {cli.lugares.size() > 1, cli.peso}; }
    // The clients in the rule's order, the one holding the most last: among equals, the one whose oldest place is the
    // oldest.
    struct TNaOrdem
    {
        TPosto posto;
        uint64_t maisAntiga;
        const std::string* cliente;
        bool operator<(const TNaOrdem& b) const
        {
            if (posto != b.posto)
                return posto < b.posto;
            return maisAntiga != b.maisAntiga ? maisAntiga > b.maisAntiga : *cliente < *b.cliente;
        }
    };
    static TNaOrdem naOrdem(typename TClientes::iterator cli)
    {
        const auto& lugares = cli->second.lugares;
        return {posto(cli->second), lugares.empty() ? 0 : lugares.begin()->first, &cli->first};
    }

    void desordenar(typename TClientes::iterator cli) { fPorPosto.erase(naOrdem(cli)); }
    void reordenar(typename TClientes::iterator cli) { fPorPosto.insert(naOrdem(cli)); }

    // Gives up the oldest place of `cli` that `ceder` lets go (never `poupada`); false when none went.
    bool cederMaisAntiga(typename TClientes::iterator cli, const Id* poupada, const TCeder& ceder)
    {
        for (const auto& [ordem, id] : cli->second.lugares)
        {
            if (poupada && id == *poupada)
                continue;
            const Id cedida = id;
            if (ceder && ceder(cedida))
            {
                Sair(cedida);
                return true;
            }
        }
        return false;
    }

    // Makes room of `mais` units within the client's share and the session's.
    bool caberNaParte(const std::string& chave, const std::string& sessao, uint64_t mais, const Id* poupada,
                      const TCeder& ceder)
    {
        for (;;)
        {
            const auto cli = fClientes.find(chave);
            const uint64_t doCliente = cli == fClientes.end() ? 0 : cli->second.unidades;
            const auto s = sessao.empty() ? fSessoes.end() : fSessoes.find(sessao);
            const uint64_t daSessao = s == fSessoes.end() ? 0 : s->second;
            if (doCliente + mais <= fLimites.porCliente && daSessao + mais <= fLimites.porSessao)
                return true;
            if (daSessao + mais > fLimites.porSessao || !fLimites.proprioCede || cli == fClientes.end() ||
                !cederMaisAntiga(cli, poupada, ceder))
                return false;
        }
    }

    // Makes room of `mais` units in the room, by the rule: `novo` when they are a new place of the client's.
    bool caberNoTotal(const std::string& chave, uint64_t mais, uint64_t pesoMais, bool novo, const Id* poupada,
                      const TCeder& ceder)
    {
        while (fTotal + mais > fLimites.total)
        {
            const auto proprio = fClientes.find(chave);
            // What the newcomer's client would hold with it.
            TPosto seu{novo && proprio != fClientes.end(), pesoMais};
            if (proprio != fClientes.end())
                seu = {proprio->second.lugares.size() + (novo ? 1 : 0) > 1, proprio->second.peso + pesoMais};
            // Once a place went, the order changed: the search begins again.
            bool cedeu = false;
            for (auto p = fPorPosto.rbegin(); p != fPorPosto.rend() && seu < p->posto; ++p)
                if ((cedeu = cederMaisAntiga(fClientes.find(*p->cliente), poupada, ceder)))
                    break;
            if (!cedeu && (proprio == fClientes.end() || !cederMaisAntiga(proprio, poupada, ceder)))
                return false;
        }
        return true;
    }

    TLimites fLimites;
    TClientes fClientes;
    std::set<TNaOrdem> fPorPosto;
    std::map<std::string, uint64_t, std::less<>> fSessoes;
    std::unordered_map<Id, TEntrada, Hash> fEntradas;
    uint64_t fTotal = 0;
    uint64_t fOrdem = 0;
};
