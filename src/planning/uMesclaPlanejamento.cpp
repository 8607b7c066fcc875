/*
 * Turns the texts of a row into cell widths in one left-to-right pass: "", "A", "A", "B" gives 1,
 * 2, 0, 1.
 */
#include "uMesclaPlanejamento.h"

std::vector<int> larguraCelulas(const std::vector<std::string>& textos)
{
    std::vector<int> larguras(textos.size(), 1);
    for (size_t i = 0; i < textos.size();)
    {
        size_t j = i + 1;
        // Empty texts do not merge, so j stays at i + 1.
        if (!textos[i].empty())
            while (j < textos.size() && textos[j] == textos[i])
                larguras[j++] = 0;
        larguras[i] = static_cast<int>(j - i);
        i = j;
    }
    return larguras;
}
