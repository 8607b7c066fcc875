#pragma once
// What a filled list holds, entry by entry, in a form tests compare in one expression.
#include "TStrings.h"

#include <ostream>
#include <string>
#include <vector>

struct TEntradaLista
{
    std::string codigo;
    std::string nome;
    std::string texto;
    bool temItem = true;

    bool operator==(const TEntradaLista&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TEntradaLista& e);

std::vector<TEntradaLista> entradas(const TStrings& lista);
std::vector<std::string> codigos(const TStrings& lista);
std::vector<std::string> textos(const TStrings& lista);

// The entries a list adds to a fresh list: a one-argument list by name, or any call through a lambda.
std::vector<TEntradaLista> preencher(void (*put)(TStrings&));

template <typename Preencher> std::vector<TEntradaLista> preencherCom(Preencher put)
{
    TStrings lista;
    put(lista);
    return entradas(lista);
}
