// How the semester charts draw a row (merged cells, acquisition and movement bars) and the read-only texts of the
// plan entry.
#include "uCelulasPlanejamento.h"
#include "uPlanejamentoFeriasRecessoCadastro.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{
// The bars of the markup as "class width[ left]", in order.
std::vector<std::string> barras(const std::string& html)
{
    // The groups are the class after "progress", the width and the optional left. A bar without a
    // class gives a text that starts with a space, as in " 135 -25", and one without a left gives
    // no third part, which keeps it apart from "left: 0".
    static const std::regex barra(R"re(<div class="progress ?([^"]*)" style="width: (\d+)%;(?: left: (-?\d+)%;)?")re");
    std::vector<std::string> r;
    for (auto i = std::sregex_iterator(html.begin(), html.end(), barra); i != std::sregex_iterator(); ++i)
        r.push_back((*i)[1].str() + " " + (*i)[2].str() + ((*i)[3].matched ? " " + (*i)[3].str() : ""));
    return r;
}
} // namespace

TEST(CelulasPlanejamento, adjacentCellsOfOnePlanOrOneTextShowAsOne)
{
    // Each cell holds its text and its plan number, 0 for no plan. In larguras the first cell of a
    // run has the run's length, the cells it covers have 0 and a cell on its own has 1, so each
    // row adds up to the six months.
    struct Caso
    {
        const char* nome;
        std::vector<TCelulaMescla> celulas;
        std::vector<int> larguras;
    };
    // Cells with the same nonzero plan merge even if their texts differ: {"10d", 3}, {"5d", 3}
    // give 2, 0. Without a plan, equal texts that are not empty merge. A cell with a plan never
    // joins one without, and empty cells stay 1 each.
    const std::vector<Caso> casos = {
        {"a plan over two months", {{"30d", 1}, {"30d", 1}, {}, {}, {}, {}}, {2, 0, 1, 1, 1, 1}},
        {"one taken run over three months", {{}, {"20d", 0}, {"20d", 0}, {"20d", 0}, {}, {}}, {1, 3, 0, 0, 1, 1}},
        {"two plans side by side", {{"10d", 1}, {"10d", 2}, {}, {}, {}, {}}, {1, 1, 1, 1, 1, 1}},
        {"a plan then the same text without one", {{"10d", 1}, {"10d", 0}, {}, {}, {}, {}}, {1, 1, 1, 1, 1, 1}},
        {"one plan, texts differing", {{"10d", 3}, {"5d", 3}, {}, {}, {}, {}}, {2, 0, 1, 1, 1, 1}},
        {"a run up to the last month", {{}, {}, {}, {}, {"15d", 5}, {"15d", 5}}, {1, 1, 1, 1, 2, 0}},
        {"a text in the last month alone", {{}, {}, {}, {}, {"15d", 5}, {"8d", 6}}, {1, 1, 1, 1, 1, 1}},
        {"the whole row one run", {{"x", 0}, {"x", 0}, {"x", 0}, {"x", 0}, {"x", 0}, {"x", 0}}, {6, 0, 0, 0, 0, 0}},
        {"an empty row", {{}, {}, {}, {}, {}, {}}, {1, 1, 1, 1, 1, 1}},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(mesclarCelulas(caso.celulas), caso.larguras) << caso.nome;
}

TEST(CelulasPlanejamento, acquisitionBarsShareTheMonthByWhereTheOldPeriodEnds)
{
    const TDateTime inicio = EncodeDate(2024, 1, 1), fim = EncodeDate(2024, 1, 31);
    struct Caso
    {
        const char* nome;
        bool iniciando, terminando;
        TDateTime fimPeriodo;
        int larguraOculta;
        std::vector<std::string> esperado;
    };
    // When one period ends and the next starts in the month, the end date sets the split: day 5
    // gives 25/75, day 15 gives 50/50 and day 28 gives 75/25. With only one of the two, its bar
    // takes 100 whatever the date: day 9 alone is still 100. With neither, a hidden bar takes the
    // width passed in.
    const std::vector<Caso> casos = {
        {"ends late in the month", true, true, EncodeDate(2024, 1, 28), 100, {"bar-left 75", "bar-right 25"}},
        {"ends early", true, true, EncodeDate(2024, 1, 5), 100, {"bar-left 25", "bar-right 75"}},
        {"ends mid-month", true, true, EncodeDate(2024, 1, 15), 100, {"bar-left 50", "bar-right 50"}},
        {"only starts", true, false, TDateTime(), 100, {"bar-right 100"}},
        {"only ends", false, true, EncodeDate(2024, 1, 9), 100, {"bar-left 100"}},
        {"neither, vacation chart", false, false, TDateTime(), 100, {"bar-left-hidden 100"}},
        {"neither, recess chart", false, false, TDateTime(), 0, {"bar-left-hidden 0"}},
    };
    for (const Caso& caso : casos)
    {
        // The last argument is true for the vacation chart, which these cases recognise by its
        // hidden width of 100.
        const std::string html = barrasAquisicao(caso.iniciando, caso.terminando, caso.fimPeriodo, inicio, fim,
                                                 caso.larguraOculta, caso.larguraOculta == 100);
        EXPECT_EQ(barras(html), caso.esperado) << caso.nome;
    }
    // A hidden bar is left out for screen readers; on the vacation chart it loses its colour too.
    const std::string oculta = barrasAquisicao(false, false, TDateTime(), inicio, fim, 100, true);
    EXPECT_NE(oculta.find("aria-hidden=\"true\""), std::string::npos);
    EXPECT_NE(oculta.find("progress-bar bar-hidden"), std::string::npos);
    EXPECT_NE(barrasAquisicao(false, false, TDateTime(), inicio, fim, 0, false).find("progress-bar-left"),
              std::string::npos);
    // A visible bar names itself and its share, in Portuguese.
    const std::string visivel = barrasAquisicao(true, false, TDateTime(), inicio, fim, 100, true);
    EXPECT_NE(visivel.find("aria-label=\"Início de período aquisitivo\""), std::string::npos);
    EXPECT_NE(visivel.find("<span class=\"sr-only\">100% concluído</span>"), std::string::npos);
}

TEST(CelulasPlanejamento, movementBarsFollowWhereTheMovementRunsInTheMonth)
{
    const auto d = [](int mes, int dia) { return EncodeDate(2024, mes, dia); };
    struct Caso
    {
        const char* nome;
        // coluna is the first day of the month being drawn; an empty fim means a movement with no
        // end.
        TDateTime inicio, fim, coluna;
        std::vector<std::string> esperado;
    };
    // A movement inside the month gives two bars at the same left: one sized by the thirds it
    // touches and a second of width 1. From day 12 to 25 that is 67 at 33, plus 1 at 33. One that
    // crosses a month's edge gives a single bar, "right" if it starts here and "left" if it ends
    // here, and one that covers the month gives a bar without a class. Negative lefts, and sums
    // over 100 such as 68 + 52, carry the bar past the cell's edges.
    const std::vector<Caso> casos = {
        {"first third only", d(3, 5), d(3, 8), d(3, 1), {"bar-right-mov 33 -2", "bar-left-mov 1 -2"}},
        {"first to second third", d(3, 5), d(3, 15), d(3, 1), {"bar-right-mov 67 -2", "bar-left-mov 1 -2"}},
        {"first to last third", d(3, 5), d(3, 25), d(3, 1), {"bar-right-mov 95 1", "bar-left-mov 1 1"}},
        {"second third only", d(3, 12), d(3, 18), d(3, 1), {"bar-right-mov 33 33", "bar-left-mov 1 33"}},
        {"second to last third", d(3, 12), d(3, 25), d(3, 1), {"bar-right-mov 67 33", "bar-left-mov 1 33"}},
        {"last third only", d(3, 22), d(3, 28), d(3, 1), {"bar-right-mov 33 67", "bar-left-mov 1 67"}},
        {"starts, ends next month", d(3, 12), d(4, 10), d(3, 1), {"bar-right-mov 68 52"}},
        {"starts, no end", d(3, 2), TDateTime(), d(3, 1), {"bar-right-mov 102 18"}},
        {"ends in the month", d(2, 20), d(3, 15), d(3, 1), {"bar-left-mov 67 -15"}},
        {"runs through March", d(2, 20), d(4, 10), d(3, 1), {" 135 -25"}},
        {"runs through July", d(6, 20), d(8, 10), d(7, 1), {" 118 -10"}},
        {"another month", d(4, 1), d(4, 10), d(3, 1), {}},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(barras(barrasMovimentacao(caso.inicio, caso.fim, caso.coluna)), caso.esperado) << caso.nome;
}

TEST(CelulasPlanejamento, theEntrysReadOnlyTexts)
{
    // The period before the planned one; inicio and fim below bound the new period, which starts
    // the day after this one ends.
    TInformacoesPeriodo anterior;
    anterior.dataInicioAquisicao = EncodeDate(2022, 1, 10);
    anterior.dataFimAquisicao = EncodeDate(2023, 1, 9);
    anterior.dataInicioGozo = EncodeDate(2023, 2, 6);
    anterior.dataFimGozo = EncodeDate(2023, 2, 23);
    anterior.numDiasGozo = 18;
    const TDateTime inicio = EncodeDate(2023, 1, 10), fim = EncodeDate(2024, 1, 9);

    const TRotulosPlanejamento f = RotulosPlanejamento(anterior, inicio, fim, 0, true);
    EXPECT_EQ(f.ultimoPeriodoAquisitivo, "De  10/01/2022  à  09/01/2023");
    EXPECT_EQ(f.dataInicioAquisicaoAnt, "10/01/2022");
    EXPECT_EQ(f.ultimoGozo, "De  06/02/2023  à  23/02/2023  -  18 dias");
    EXPECT_EQ(f.numDiasGozoAnt, "18");
    EXPECT_EQ(f.planejamento, "De  10/01/2023  à  09/01/2024");
    EXPECT_EQ(f.faltas, "");
    // The count is appended to the planning text, in the singular for 1. Negative counts add
    // nothing, just as 0 does above.
    for (const auto& [faltas, texto] :
         std::vector<std::pair<int, std::string>>{{1, " - 1 falta"}, {3, " - 3 faltas"}, {-2, ""}})
        EXPECT_EQ(RotulosPlanejamento(anterior, inicio, fim, faltas, true).planejamento,
                  "De  10/01/2023  à  09/01/2024" + texto)
            << faltas;

    // Recesses read "a" between the dates and count no absences.
    const TRotulosPlanejamento r = RotulosPlanejamento(anterior, inicio, fim, 3, false);
    EXPECT_EQ(r.ultimoPeriodoAquisitivo, "De  10/01/2022  a  09/01/2023");
    EXPECT_EQ(r.ultimoGozo, "De  06/02/2023  a  23/02/2023  -  18 dias");
    EXPECT_EQ(r.planejamento, "De  10/01/2023  a  09/01/2024");

    // Nothing taken yet, no acquisition period: every text empty. A taken period without its days shows its dates
    // alone.
    const TRotulosPlanejamento vazio = RotulosPlanejamento({}, TDateTime(), TDateTime(), 0, true);
    // An empty TDateTime is zero, which would format as 30/12/1899, so it has to be treated as no
    // date.
    for (const std::string& t : {vazio.ultimoPeriodoAquisitivo, vazio.ultimoGozo, vazio.dataInicioGozoAnt,
                                 vazio.numDiasGozoAnt, vazio.inicioAquisicao, vazio.planejamento})
        EXPECT_EQ(t, "");
    TInformacoesPeriodo semDias = anterior;
    semDias.numDiasGozo = 0;
    const TRotulosPlanejamento s = RotulosPlanejamento(semDias, inicio, fim, 0, true);
    // Without days the combined sentence is dropped whole; the end date remains in its own field.
    EXPECT_EQ(s.ultimoGozo, "");
    EXPECT_EQ(s.dataFimGozoAnt, "23/02/2023");
}
