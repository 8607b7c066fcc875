#pragma once
// How the semester charts draw a row of month cells: which adjacent cells show as one, and the bars inside a cell
// that mark where an acquisition period ends or starts and where a movement runs within the month. Plain markup of
// the cells; the style sheets of the charts give it its look.
#include "DateTime.h"

#include <string>
#include <vector>

// What the merging of a row looks at in one month cell: its short text and its plan's payroll month (0: no plan).
struct TCelulaMescla
{
    std::string texto;
    int mesPlano = 0;
};

// The width of each cell of a row, in columns: a run of cells that continue one another shows as its first cell,
// as wide as the run, and the cells it covers get 0; any other cell 1. A run starts on a cell with a text; the next
// cell continues it when both hold the same plan (same plan month) or, when the previous has no plan, the same text.
std::vector<int> mesclarCelulas(const std::vector<TCelulaMescla>& celulas);

// The bars of the acquisition periods in a month column [inicioColuna, fimColuna]: one ending (at fimPeriodo) and
// one starting share the cell by where the old one ends; only one of them fills it. `larguraOculta` is the width a
// hidden bar keeps (100 on the vacation chart, 0 on the recess chart), `classeOculta` its inner class, if any.
std::string barrasAquisicao(bool iniciando, bool terminando, TDateTime fimPeriodo, TDateTime inicioColuna,
                            TDateTime fimColuna, int larguraOculta, bool classeOculta);

// The bars of a movement that lets plans collide with it, from inicio to fim (0: no end), in the month column that
// starts at inicioColuna; empty when the movement does not touch the month.
std::string barrasMovimentacao(TDateTime inicio, TDateTime fim, TDateTime inicioColuna);
