#pragma once
// Routines and triggers keep their text as a list of lines; their bodies are mostly written as one raw string.
#include <string>

// Hands each line of `texto` (split at '\n') to `destino.addSQL`; a final newline adds no empty line.
template <class TDestino> void adicionarLinhasSql(TDestino& destino, const std::string& texto)
{
    size_t inicio = 0;
    while (inicio <= texto.size())
    {
        const size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos)
        {
            if (inicio < texto.size())
                destino.addSQL(texto.substr(inicio));
            break;
        }
        destino.addSQL(texto.substr(inicio, fim - inicio));
        inicio = fim + 1;
    }
}
