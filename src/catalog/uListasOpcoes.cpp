/*
 * Turns constant code and description pairs into list entries. The table functions go through
 * adicionarOpcao or textoOpcao to make the text, and each addition ends in adicionarItem, the one
 * place that creates a TItem. No state is kept between calls, and entries are appended in table
 * order.
 */
#include "uListasOpcoes.h"

#include "funcoes.h"

#include <memory>

std::string textoOpcao(std::string_view codigo, std::string_view nome, TTextoOpcao forma)
{
    switch (forma)
    {
    case TTextoOpcao::CodigoDescricao:
        // The separator is added even when the code is empty: an empty code with "Sim" gives " -
        // Sim".
        return std::string(codigo) + " - " + std::string(nome);
    case TTextoOpcao::CodigoHifenDescricao:
        return std::string(codigo) + "-" + std::string(nome);
    case TTextoOpcao::Descricao:
        break;
    }
    return std::string(nome);
}

void adicionarItem(TStrings& lista, std::string texto, std::string codigo, std::string nome)
{
    lista.AddObject(std::move(texto), std::make_unique<TItem>(std::move(codigo), std::move(nome)));
}

void adicionarBranco(TStrings& lista)
{
    adicionarItem(lista, "", "", "");
}

void adicionarOpcao(TStrings& lista, const TOpcao& opcao, TTextoOpcao forma)
{
    adicionarItem(lista, textoOpcao(opcao.codigo, opcao.nome, forma), std::string(opcao.codigo),
                  std::string(opcao.nome));
}

void adicionarOpcoes(TStrings& lista, std::span<const TOpcao> opcoes, TTextoOpcao forma)
{
    for (const TOpcao& opcao : opcoes)
        adicionarOpcao(lista, opcao, forma);
}

void adicionarOpcoesComCodigoNaDescricao(TStrings& lista, std::span<const TOpcao> opcoes)
{
    for (const TOpcao& opcao : opcoes)
    {
        std::string texto = textoOpcao(opcao.codigo, opcao.nome, TTextoOpcao::CodigoDescricao);
        // The item's description is the combined text too: for "1" and "Sim" it holds "1 - Sim",
        // while the code stays "1".
        adicionarItem(lista, texto, std::string(opcao.codigo), texto);
    }
}
