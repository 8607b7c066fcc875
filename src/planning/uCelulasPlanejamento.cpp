/*
 * Works out the layout of the planning grid: how many columns each cell spans, and the HTML bars
 * for acquisition periods and personnel movements. The two bar functions turn dates into widths
 * and offsets in percent, then go through a helper for their kind of bar to the one function that
 * writes the markup. The span calculation stands apart from the bars. Nothing is kept between
 * calls, so each result depends on the arguments alone.
 */
#include "uCelulasPlanejamento.h"

namespace
{
// One bar: an outer box of the width (and left offset) asked, with the coloured bar inside it. A bar of nothing
// keeps its place hidden and is left out for screen readers.
struct TBarra
{
    int largura = 0;
    std::string classeDiv, classeBarra, nome;
    int esquerda = 0;
    bool comEsquerda = false, oculta = false;
};

// The width drawn and the value announced are separate, because a hidden bar can take up room
// while its value is 0.
std::string desenhar(const TBarra& b, int valor)
{
    std::string estilo = "width: " + std::to_string(b.largura) + "%;";
    if (b.comEsquerda)
        estilo += " left: " + std::to_string(b.esquerda) + "%;";
    std::string classe = "progress";
    if (!b.classeDiv.empty())
        classe += " " + b.classeDiv;
    const std::string v = std::to_string(valor);
    return "<div class=\"" + classe + "\" style=\"" + estilo + "\"" + (b.oculta ? " aria-hidden=\"true\"" : "") +
           "><div class=\"progress-bar " + b.classeBarra + "\" role=\"progressbar\" aria-valuenow=\"" + v +
           "\" aria-valuemin=\"0\" aria-valuemax=\"100\" aria-label=\"" + b.nome + "\"><span class=\"sr-only\">" + v +
           "% concluído</span></div></div>";
}

std::string barraAquisicao(int p, bool esquerda, int larguraOculta, bool classeOculta)
{
    TBarra b;
    b.largura = p;
    b.classeDiv = esquerda ? "bar-left" : "bar-right";
    b.classeBarra = esquerda ? "progress-bar-left" : "progress-bar-right";
    b.nome = esquerda ? "Fim de período aquisitivo" : "Início de período aquisitivo";
    if (p == 0)
    {
        b.oculta = true;
        b.classeDiv += "-hidden";
        if (classeOculta)
            b.classeBarra = "bar-hidden";
        // Only the drawn width changes. The value passed on below is still p, which is 0.
        b.largura = larguraOculta;
    }
    return desenhar(b, p);
}

// o: -1 the movement ends in the month, 1 it starts there, 0 it runs through it.
std::string barraMovimentacao(int w, int o, int l)
{
    TBarra b;
    b.largura = w;
    b.esquerda = l;
    b.comEsquerda = true;
    b.classeDiv = o < 0 ? "bar-left-mov" : o > 0 ? "bar-right-mov" : "";
    b.classeBarra = "progress-bar-mov";
    b.nome = "Movimentação";
    if (w == 0)
    {
        b.oculta = true;
        b.classeDiv += "-hidden";
    }
    return desenhar(b, w);
}

// Times of day are dropped and the first day is not counted, so 01/03 to 31/03 gives 30.
int dias(TDateTime de, TDateTime ate)
{
    return static_cast<int>(DateOf(ate).value() - DateOf(de).value());
}

// Where a date falls in its month, as the width of a bar up to it: first, second or last third.
int larguraNoMes(TDateTime d, TDateTime fimMes)
{
    if (DateOf(d) > DateOf(fimMes))
        return 0;
    const int dia = DayOf(d);
    // Days 1 to 10 give 33, 11 to 20 give 67 and later ones 101. barrasMovimentacao compares these
    // exact numbers to tell the thirds apart, so they must be changed in both places.
    return dia < 11 ? 33 : dia < 21 ? 67 : 101;
}
} // namespace

// The first cell of a run gets the run's length, the cells it covers get 0 and a cell on its own
// keeps 1, so the widths add up to the number of cells. With no plan month set, the texts A, A,
// empty, B, B give 2, 0, 1, 2, 0.
std::vector<int> mesclarCelulas(const std::vector<TCelulaMescla>& celulas)
{
    const int n = static_cast<int>(celulas.size());
    std::vector<int> larguras(celulas.size(), 1);
    int inicio = -1; // the open run's first cell
    for (int c = 0; c < n; ++c)
    {
        const TCelulaMescla& atual = celulas[static_cast<size_t>(c)];
        if (inicio < 0)
        {
            // An empty cell does not open a run and keeps its width of 1.
            if (!atual.texto.empty())
                inicio = c;
            continue;
        }
        const TCelulaMescla& anterior = celulas[static_cast<size_t>(c - 1)];
        // When the previous cell has a plan month, the months decide and the texts are ignored, so
        // cells with different texts can merge.
        const bool continua =
            anterior.mesPlano == 0 ? atual.texto == anterior.texto : atual.mesPlano == anterior.mesPlano;
        const bool ultima = c == n - 1;
        if (continua && !ultima)
            continue;
        // A run normally closes at the cell after it. When the last cell still belongs to the run
        // there is no such cell, so it is added here.
        const int largura = c - inicio + (ultima && continua ? 1 : 0);
        larguras[static_cast<size_t>(inicio)] = largura;
        for (int k = inicio + 1; k < inicio + largura; ++k)
            larguras[static_cast<size_t>(k)] = 0;
        // The cell that broke the run may open the next one, unless it is empty.
        inicio = !continua && !atual.texto.empty() ? c : -1;
    }
    return larguras;
}

std::string barrasAquisicao(bool iniciando, bool terminando, TDateTime fimPeriodo, TDateTime inicioColuna,
                            TDateTime fimColuna, int larguraOculta, bool classeOculta)
{
    if (iniciando && terminando)
    {
        // The split follows the third of the column in which the period ends. In a column from
        // 01/03 to 31/03 a third is 10 days: an end on 25/03 leaves 6 days and gives 75 and 25,
        // one on 15/03 leaves 16 and gives 50 and 50, and one on 05/03 leaves 26 and gives 25 and
        // 75.
        const int a = dias(fimPeriodo, fimColuna), terco = dias(inicioColuna, fimColuna) / 3;
        const int p = a < terco ? 75 : a > 2 * terco ? 25 : 50;
        return barraAquisicao(p, true, larguraOculta, classeOculta) +
               barraAquisicao(100 - p, false, larguraOculta, classeOculta);
    }
    if (iniciando)
        return barraAquisicao(100, false, larguraOculta, classeOculta);
    if (terminando)
        return barraAquisicao(100, true, larguraOculta, classeOculta);
    // Neither event falls in the column, so a hidden bar holds the place.
    return barraAquisicao(0, true, larguraOculta, classeOculta);
}

std::string barrasMovimentacao(TDateTime inicio, TDateTime fim, TDateTime inicioColuna)
{
    const TDateTime primeiro = DateOf(inicioColuna);
    const TDateTime ultimo =
        EncodeDate(YearOf(primeiro), MonthOf(primeiro), DaysInAMonth(YearOf(primeiro), MonthOf(primeiro)));
    // A zero or negative end date means that the movement is still open, and it is drawn as going
    // on past the month.
    const bool semFim = fim.value() <= 0;
    const bool comecaNoMes = DateOf(inicio) >= primeiro && DateOf(inicio) <= ultimo;
    const bool comecaAntes = DateOf(inicio) < primeiro;
    const bool terminaNoMes = !semFim && DateOf(fim) >= primeiro && DateOf(fim) <= ultimo;
    const bool terminaDepois = semFim || DateOf(fim) > ultimo;
    // A movement that lies within the month is two bars at the same offset: one with its width for
    // the start and one of width 1 for the end.
    const auto par = [](int w, int l) { return barraMovimentacao(w, 1, l) + " " + barraMovimentacao(1, -1, l); };
    if (comecaNoMes && terminaNoMes)
    {
        const int si = larguraNoMes(inicio, ultimo), sf = larguraNoMes(fim, ultimo);
        if (si == 33 && sf == 33)
            return par(33, -2);
        if (si == 33 && sf == 67)
            return par(67, -2);
        if (si == 33 && sf == 101)
            return par(95, 1);
        if (si == 67 && sf == 67)
            return par(33, 33);
        if (si == 67)
            return par(67, 33);
        if (si == 101 && sf == 101)
            return par(33, 67);
        // Reached when the start is in the last third and the end in an earlier one; nothing is
        // drawn.
        return "";
    }
    if (comecaNoMes && terminaDepois)
    {
        const int si = larguraNoMes(inicio, ultimo);
        // Offset and width always add up to 120, so the right edge stays put while the start
        // moves. A start on day 5 gives width 102 at 18, and one on day 25 gives 34 at 86.
        return barraMovimentacao(135 - si, 1, si - 15);
    }
    // The left edge is fixed at -15 and the width follows the third of the end, so an end on day
    // 15 gives 67.
    if (comecaAntes && terminaNoMes)
        return barraMovimentacao(larguraNoMes(fim, ultimo), -1, -15);
    if (comecaAntes && terminaDepois)
    {
        const int mes = MonthOf(primeiro);
        // January and July take a narrower bar with a smaller offset than the other months.
        return mes == 1 || mes == 7 ? barraMovimentacao(118, 0, -10) : barraMovimentacao(135, 0, -25);
    }
    // The movement lies wholly before or wholly after the month.
    return "";
}
