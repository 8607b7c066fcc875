#pragma once
// What every value list is made of: a constant table of (code, description) options appended to a TStrings, one
// TItem per option, with the entry's text made in one of the few ways the lists use.
#include "TStrings.h"

#include <span>
#include <string>
#include <string_view>

struct TOpcao
{
    std::string_view codigo;
    std::string_view nome;
};

enum class TTextoOpcao
{
    Descricao,            // "Sim"
    CodigoDescricao,      // "1 - Sim"
    CodigoHifenDescricao, // "1-Sim"
};

std::string textoOpcao(std::string_view codigo, std::string_view nome, TTextoOpcao forma);

void adicionarItem(TStrings& lista, std::string texto, std::string codigo, std::string nome);
// The entry with empty code, description and text that lets a combo box show "nothing chosen".
void adicionarBranco(TStrings& lista);
void adicionarOpcao(TStrings& lista, const TOpcao& opcao, TTextoOpcao forma = TTextoOpcao::Descricao);
void adicionarOpcoes(TStrings& lista, std::span<const TOpcao> opcoes, TTextoOpcao forma = TTextoOpcao::Descricao);

// Options whose item carries as description the same "code - description" text the entry shows.
void adicionarOpcoesComCodigoNaDescricao(TStrings& lista, std::span<const TOpcao> opcoes);

// The options a predicate keeps, in table order.
template <typename Filtro>
void adicionarOpcoesSe(TStrings& lista, std::span<const TOpcao> opcoes, TTextoOpcao forma, Filtro manter)
{
    for (const TOpcao& opcao : opcoes)
        if (manter(opcao))
            adicionarOpcao(lista, opcao, forma);
}
