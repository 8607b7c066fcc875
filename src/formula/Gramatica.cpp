/*
 * Turns the fixed list of productions into a shift-reduce table. The constructor appends the
 * marker productions and an augmented start, works out the FIRST and FOLLOW sets, collects the
 * LR(0) states, then writes each state's shifts and gotos before its reductions, because the
 * conflict rules rely on finding the shift already in the cell. A production is known by its
 * position in the list, so the reduce values, the two conflict constants and the marker numbering
 * all hang on that order. instancia builds one table on its first call and hands out the same one
 * afterwards.
 */
#include "Gramatica.h"

#include <map>
#include <set>

#include "Token.h"
#include "uExceptions.h"

namespace
{
// The values must be consecutive, since each symbol picks a table column. The first has to equal
// SIMBOLO_PROGRAMA, which the augmented start derives, and the last has to stay below
// PRIMEIRO_MARCADOR.
enum : int
{
    programa = 23,
    comandos,
    comando,
    atribuicao,
    comandoSe,
    comandoPercorra,
    chamada,
    argumentos,
    operadorLogico,
    operando,
    expressao,
    relacao,
    valorLogico,
    condicao,
    campo,
};
// Action 1 gives 39 - 1 + 1 = 39 and action 6 gives 44, the ends of the marker range.
constexpr int marcador(int acao) { return PRIMEIRO_MARCADOR - 1 + acao; }
constexpr int NL = tkFimLinha;
constexpr int ID = tkIdentificador;

// Production chosen over the competing `operando` -> `relacao` when both can reduce.
constexpr int PRODUCAO_CONDICAO_RELACAO = 29;
// Both constants are positions in PRODUCTIONS counted from 0. Inserting a production before them
// moves the real positions, and the constructor then throws on the conflict instead of settling
// it.
constexpr int PRODUCAO_OPERANDO_RELACAO = 20;

// The augmented start symbol; it has no column in the table.
constexpr int INICIO = 0;

// Markers and the start symbol 0 count as nonterminals here, so the closure expands a marker like
// any other symbol that has productions.
bool terminal(int s) { return s >= 1 && s <= tkFalso; }

using Item = std::pair<int, int>; // production, dot position
using Conjunto = std::set<Item>;
} // namespace

const std::vector<TProducao>& PRODUCTIONS()
{
    // A marker inside a right-hand side makes its action run as soon as the symbols before it are
    // read: in `campo`, action 5 runs after the first identifier and before the dot is shifted.
    static const std::vector<TProducao> producoes = {
        {programa, {NL, comandos}},
        {programa, {comandos}},
        {comandos, {comando, NL, comandos}},
        {comandos, {}},
        {comando, {atribuicao}},
        {comando, {comandoSe}},
        {comando, {comandoPercorra}},
        {comando, {chamada}},
        {atribuicao, {ID, marcador(1), tkAtribuicao, expressao}},
        {atribuicao, {ID, marcador(1), tkAtribuicao, condicao}},
        {argumentos, {expressao}},
        {argumentos, {expressao, tkVirgula, argumentos}},
        {chamada, {ID, marcador(2), tkAbreParenteses, argumentos, tkFechaParenteses}},
        {valorLogico, {tkFalso}},
        {valorLogico, {tkVerdadeiro}},
        {valorLogico, {ID, marcador(3)}},
        {operando, {tkNumero}},
        {operando, {tkData, marcador(4)}},
        {operando, {tkTexto}},
        {operando, {campo}},
        {operando, {relacao}},
        {operando, {chamada}},
        {relacao, {valorLogico}},
        {relacao, {operando, tkOperadorRelacional, operando}},
        {expressao, {operando}},
        {expressao, {expressao, tkOperadorAritmetico, expressao}},
        {expressao, {tkAbreParenteses, expressao, tkFechaParenteses}},
        {operadorLogico, {tkE}},
        {operadorLogico, {tkOu}},
        {condicao, {relacao}},
        {condicao, {condicao, operadorLogico, condicao}},
        {condicao, {tkAbreParenteses, condicao, tkFechaParenteses}},
        {comandoSe, {tkSe, condicao, NL, comandos, tkFimSe}},
        {comandoSe, {tkSe, condicao, NL, comandos, tkSenao, NL, comandos, tkFimSe}},
        {comandoPercorra, {tkPercorra, ID, marcador(6), NL, comandos, tkFimPercorra}},
        {campo, {ID, marcador(5), tkPonto, ID}},
    };
    return producoes;
}

const TParserTable& TParserTable::instancia()
{
    // A local static is initialised once, even with several threads calling. If the constructor
    // throws, the next call tries again.
    static const TParserTable tabela(PRODUCTIONS());
    return tabela;
}

TParserTable::TParserTable(const std::vector<TProducao>& linguagem)
{
    // The language's productions, then one empty production per marker, then the augmented start.
    std::vector<TProducao> producoes = linguagem;
    // Marker k becomes production primeiroMarcador + k - 1. With 36 productions in the language,
    // marker 3 is production 38, and the table fill turns that back into action 38 - 36 + 1 = 3.
    const int primeiroMarcador = static_cast<int>(producoes.size());
    for (int k = 1; k <= ULTIMO_MARCADOR - PRIMEIRO_MARCADOR + 1; ++k)
        producoes.push_back({marcador(k), {}});
    const int producaoInicial = static_cast<int>(producoes.size());
    // INICIO stands on no right-hand side, so it never labels a transition and its column, which
    // would be -1, is never addressed.
    producoes.push_back({INICIO, {SIMBOLO_PROGRAMA}});

    // Nullable symbols, FIRST and FOLLOW sets, by fixed-point iteration (the grammar is tiny).
    std::set<int> anulaveis;
    std::map<int, std::set<int>> first, follow;
    for (int s = 1; s <= tkFalso; ++s)
        first[s] = {s};
    // A pass that adds nothing ends the loop. Each right-hand side is read up to its first symbol
    // that cannot be empty. `|=` keeps every insertion running, where a short-circuit `||` would
    // skip some.
    bool mudou = true;
    while (mudou)
    {
        mudou = false;
        for (const auto& p : producoes)
        {
            bool tudoAnulavel = true;
            for (int s : p.direita)
            {
                for (int t : first[s])
                    mudou |= first[p.esquerda].insert(t).second;
                if (!anulaveis.count(s))
                {
                    tudoAnulavel = false;
                    break;
                }
            }
            // An empty right-hand side never enters the loop above, so its left symbol becomes
            // nullable at once.
            if (tudoAnulavel)
                mudou |= anulaveis.insert(p.esquerda).second;
        }
    }
    follow[INICIO] = {tkFim};
    mudou = true;
    while (mudou)
    {
        mudou = false;
        for (const auto& p : producoes)
        {
            for (size_t i = 0; i < p.direita.size(); ++i)
            {
                int s = p.direita[i];
                if (terminal(s))
                    continue;
                // What may follow s is the FIRST set of the rest, as far as the rest can vanish,
                // and if all of it can, also what follows the left side. Marker 1 thus gets only
                // ":=" and marker 2 only "(", so the token after an identifier decides between
                // their actions.
                bool restoAnulavel = true;
                for (size_t j = i + 1; j < p.direita.size() && restoAnulavel; ++j)
                {
                    for (int t : first[p.direita[j]])
                        mudou |= follow[s].insert(t).second;
                    restoAnulavel = anulaveis.count(p.direita[j]) > 0;
                }
                if (restoAnulavel)
                    for (int t : follow[p.esquerda])
                        mudou |= follow[s].insert(t).second;
            }
        }
    }

    // Adds the productions of each nonterminal that stands right after a dot. Only items that are
    // new to the set are queued, so a recursive symbol such as `expressao` does not keep the loop
    // going.
    auto fechamento = [&](Conjunto itens) {
        std::vector<Item> pendentes(itens.begin(), itens.end());
        while (!pendentes.empty())
        {
            auto [p, ponto] = pendentes.back();
            pendentes.pop_back();
            const auto& direita = producoes[static_cast<size_t>(p)].direita;
            if (ponto >= static_cast<int>(direita.size()) || terminal(direita[static_cast<size_t>(ponto)]))
                continue;
            int s = direita[static_cast<size_t>(ponto)];
            for (int q = 0; q < static_cast<int>(producoes.size()); ++q)
                if (producoes[static_cast<size_t>(q)].esquerda == s && itens.insert({q, 0}).second)
                    pendentes.push_back({q, 0});
        }
        return itens;
    };

    // The canonical collection of LR(0) item sets; states are numbered in the order they are found.
    std::vector<Conjunto> estados = {fechamento({{producaoInicial, 0}})};
    std::map<Conjunto, int> numero = {{estados[0], 0}};
    std::vector<std::map<int, int>> transicoes(1);
    // The vector grows inside the loop, hence an index and not an iterator. A new set is numbered
    // with the size before the push, so its number is also its index in both vectors.
    for (size_t e = 0; e < estados.size(); ++e)
    {
        std::map<int, Conjunto> nucleos;
        for (auto [p, ponto] : estados[e])
        {
            const auto& direita = producoes[static_cast<size_t>(p)].direita;
            if (ponto < static_cast<int>(direita.size()))
                nucleos[direita[static_cast<size_t>(ponto)]].insert({p, ponto + 1});
        }
        for (auto& [simbolo, nucleo] : nucleos)
        {
            Conjunto destino = fechamento(nucleo);
            auto [it, novo] = numero.emplace(destino, static_cast<int>(estados.size()));
            if (novo)
            {
                estados.push_back(destino);
                transicoes.emplace_back();
            }
            transicoes[e][simbolo] = it->second;
        }
    }

    fNumeroEstados = static_cast<int>(estados.size());
    fTabela.assign(estados.size() * NUMERO_SIMBOLOS, TAcaoParser{});
    auto celula = [&](size_t e, int simbolo) -> TAcaoParser& {
        return fTabela[e * NUMERO_SIMBOLOS + static_cast<size_t>(simbolo - 1)];
    };
    for (size_t e = 0; e < estados.size(); ++e)
    {
        // Gotos lie in nonterminal and marker columns, while reductions are written for FOLLOW
        // sets, which hold terminals only, so the two never meet in a cell.
        for (auto [simbolo, destino] : transicoes[e])
            celula(e, simbolo) = {terminal(simbolo) ? TTipoAcao::shift : TTipoAcao::vaiPara,
                                  static_cast<std::int16_t>(destino)};
        for (auto [p, ponto] : estados[e])
        {
            const auto& producao = producoes[static_cast<size_t>(p)];
            if (ponto != static_cast<int>(producao.direita.size()))
                continue;
            if (p == producaoInicial)
            {
                celula(e, tkFim) = {TTipoAcao::aceita, 0};
                continue;
            }
            TAcaoParser reducao = p >= primeiroMarcador
                                      ? TAcaoParser{TTipoAcao::semantico, static_cast<std::int16_t>(p - primeiroMarcador + 1)}
                                      : TAcaoParser{TTipoAcao::reduce, static_cast<std::int16_t>(p)};
            for (int t : follow[producao.esquerda])
            {
                TAcaoParser& atual = celula(e, t);
                if (atual.tipo == TTipoAcao::erro)
                    atual = reducao;
                else if (atual.tipo == TTipoAcao::shift)
                    ++fConflitosShiftReduce;
                else
                {
                    // The cell already holds a reduction or the acceptance. The set compares the
                    // two production numbers whatever their order.
                    std::set<int> par = {atual.valor, reducao.valor};
                    if (atual.tipo != TTipoAcao::reduce || reducao.tipo != TTipoAcao::reduce ||
                        par != std::set<int>{PRODUCAO_OPERANDO_RELACAO, PRODUCAO_CONDICAO_RELACAO})
                        throw EBaseException("conflito inesperado na gramática das fórmulas no estado " +
                                             std::to_string(e));
                    atual = {TTipoAcao::reduce, PRODUCAO_CONDICAO_RELACAO};
                    ++fConflitosReduceReduce;
                }
            }
        }
    }
}
