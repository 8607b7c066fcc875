/*
 * Turns a TStrings into plain entries that tests can compare and print. entradas walks the list,
 * codigos and textos each pick one field from its result, and preencher hands a function pointer
 * to the template that fills a fresh list.
 */
#include "support/EntradasLista.h"

std::ostream& operator<<(std::ostream& os, const TEntradaLista& e)
{
    return os << "{codigo \"" << e.codigo << "\", nome \"" << e.nome << "\", texto \"" << e.texto << "\""
              << (e.temItem ? "" : ", sem item") << "}";
}

std::vector<TEntradaLista> entradas(const TStrings& lista)
{
    std::vector<TEntradaLista> result;
    for (int i = 0; i < lista.Count(); ++i)
    {
        const TItemBase* item = lista.Objects(i);
        // An entry without an object keeps its place with temItem false, so codigos gives "" there
        // and stays aligned with textos.
        if (item)
            result.push_back({item->getCodigo(), item->getNome(), lista.Strings(i)});
        else
            result.push_back({"", "", lista.Strings(i), false});
    }
    return result;
}

std::vector<std::string> codigos(const TStrings& lista)
{
    std::vector<std::string> result;
    for (const TEntradaLista& e : entradas(lista))
        result.push_back(e.codigo);
    return result;
}

std::vector<std::string> textos(const TStrings& lista)
{
    std::vector<std::string> result;
    for (const TEntradaLista& e : entradas(lista))
        result.push_back(e.texto);
    return result;
}

std::vector<TEntradaLista> preencher(void (*put)(TStrings&))
{
    return preencherCom(put);
}
