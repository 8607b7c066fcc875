/*
 * Checks the replacement of markers such as <dataAtual> in payslip texts and SQL fragments. A
 * context record carries a fixed clock, an optional competence and a hierarchy list, and the
 * constants are resolved from it alone, so no database is needed. Variables take their values from
 * data set fields or from a list matched by position, and ConverteTexto resolves both variables
 * and constants. The expected strings pin case-insensitive matching, the text left for an unknown
 * marker, and what an empty value leaves behind.
 */
#include "ConfiguradorTexto.h"

#include "DataSetTeste.h"
#include "uCompetenciaHistorico.h"

#include <gtest/gtest.h>

namespace
{
// Gives the constants a competence with a chosen year and month. The two database questions get
// fixed answers and ignore the connection, so a null one would do.
class CompetenciaFixa : public ICompetencia
{
public:
    CompetenciaFixa(int ano, int mes) : fAno(ano), fMes(mes) {}
    int getAno() const override { return fAno; }
    int getMes() const override { return fMes; }
    bool isCompetenciaAtual(TADOConnection*) override { return true; }
    bool hasDadosHistoricos(const std::vector<std::string>*, TADOConnection*) override { return false; }

private:
    int fAno, fMes;
};

// Freezes the clock at 5 March 2024, 14:07, which is why literal dates and times can be expected
// below. The competence pointer is borrowed and must outlive the conversion; null means there is
// no competence.
TContextoConstantes contexto(ICompetencia* competencia)
{
    TContextoConstantes k;
    k.agora = EncodeDateTime(2024, 3, 5, 14, 7, 0);
    k.competencia = competencia;
    return k;
}

TEST(ConverteConstantes, systemConstantsInAnyCase)
{
    CompetenciaFixa marco(2024, 3);
    // The month offset moves the competence before the first or last day is taken: March 2024 less
    // 11 months is April 2023, so its last day is the 30th. The competence days come out already
    // quoted for SQL, while dataAtualDB does not. An unknown marker stays as written, but a known
    // one without a value, like the user name here, becomes empty.
    const std::pair<const char*, const char*> casos[] = {
        {"Emitido em <DaTaAtUaL> às <horaatual>", "Emitido em 05/03/2024 às 14:07"},
        {"<dataAtualDB>", "2024-03-05"},
        {"<mesCompetencia>/<ANOCOMPETENCIA> (<mesCompetenciaNum>)", "Março/2024 (3)"},
        {"entre <primeiroDiaCompet-12m> e <ultimoDiaCompet>", "entre '2023-03-01' e '2024-03-31'"},
        {"<ultimoDiaCompet-11m> <ultimoDiaCompet-23m> <primeiroDiaCompet-36m>",
         "'2023-04-30' '2022-04-30' '2021-03-01'"},
        {"<dataAtual><dataAtual>", "05/03/202405/03/2024"},
        {"sem marcador <desconhecido>", "sem marcador <desconhecido>"},
        {"[<usuario.nome>|<Usuario.Grupo>]", "[|]"},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(ConverteConstantes(texto, contexto(&marco)), esperado) << texto;

    EXPECT_EQ(ConverteConstantes("<mesCompetencia>|<primeiroDiaCompet>|<dataAtual>", contexto(nullptr)), "||05/03/2024")
        << "without a competence its constants are empty";
}

TEST(ConverteConstantes, establishmentFilterIsTextNeverRun)
{
    // With no hierarchies the filter becomes 1=1, so the surrounding where clause stays valid and
    // restricts nothing.
    TContextoConstantes k = contexto(nullptr);
    EXPECT_EQ(ConverteConstantes("where <filtroHierarquia[p]> and <FILTROHIERARQUIA[]>", k), "where 1=1 and 1=1");
    // The quote inside the second code must be doubled to remain part of the SQL literal. The
    // alias is trimmed, and an empty one leaves the column without a prefix.
    k.hierarquias = {"01", "0'2"};
    EXPECT_EQ(ConverteConstantes("<filtroHierarquia[ P ]>", k),
              "( p.codHierarquia in ('01','0''2') or p.codHierarquia is null )");
    EXPECT_EQ(ConverteConstantes("<filtroHierarquia[]>", k),
              "( codHierarquia in ('01','0''2') or codHierarquia is null )");
    // Without the closing > the marker is not recognised and the text passes through unchanged.
    EXPECT_EQ(ConverteConstantes("<filtroHierarquia[p] sem fim", k), "<filtroHierarquia[p] sem fim");
}

TEST(ConverteTexto, variablesTakeTheirFieldsAndKeepTheWidthWhenEmpty)
{
    auto ds = dataSetTeste({{"nome", TFieldType::ftString},
                            {"apelido", TFieldType::ftString},
                            {"admissao", TFieldType::ftDate},
                            {"entrada", TFieldType::ftDateTime},
                            {"demissao", TFieldType::ftDate}},
                           {{Variant(std::string("Ana Lima")), Variant(std::string("  ")),
                             Variant(EncodeDate(2020, 2, 1)), Variant(EncodeTime(8, 30, 0)), Variant::Null()}});
    // The list holds raw pointers to fields owned by ds, so ds must stay alive while it is used. A
    // null field pointer is accepted and counts as an empty value.
    const TListaVariaveis lista = {{"<colaborador.nome>", &ds->FieldByName("nome")},
                                   {"<colaborador.apelido>", &ds->FieldByName("apelido")},
                                   {"<colaborador.dataadmissao>", &ds->FieldByName("admissao")},
                                   {"<horarioTrabalho.entrada>", &ds->FieldByName("entrada")},
                                   {"<colaborador.datademissao>", &ds->FieldByName("demissao")},
                                   {"<carreiraPublica.nome>", nullptr}};
    // Null, blank-only and missing fields each leave as many spaces as the marker is long:
    // <colaborador.apelido> has 21 characters, so 21 blanks. A date field prints as a date, and
    // the date-time field holding only 08:30 prints as a time.
    EXPECT_EQ(ConverteTexto("<COLABORADOR.NOME>|<colaborador.apelido>|<colaborador.dataadmissao>|"
                            "<horarioTrabalho.entrada>|<colaborador.datademissao>|<carreiraPublica.nome>|<dataAtual>",
                            lista, contexto(nullptr)),
              "Ana Lima|" + std::string(21, ' ') + "|01/02/2020|08:30|" + std::string(26, ' ') + "|" +
                  std::string(22, ' ') + "|05/03/2024");
}

// Variables are replaced in marker order on the text as it stands: a value that brings a later marker has it
// replaced, one that brings an earlier marker keeps it. The list and the marker forms agree.
TEST(ConverteTexto, aValueBringingAMarkerIsReplacedOnlyByTheVariablesAfterIt)
{
    auto ds = dataSetTeste({{"a", TFieldType::ftString}, {"b", TFieldType::ftString}, {"c", TFieldType::ftString}},
                           {{Variant(std::string("<C>")), Variant(std::string("b<A>")), Variant(std::string("c"))}});
    const TListaVariaveis lista = {
        {"<a>", &ds->FieldByName("a")}, {"<b>", &ds->FieldByName("b")}, {"<c>", &ds->FieldByName("c")}};
    std::vector<TMarcadorVariavel> marcadores;
    std::vector<TField*> campos;
    for (const auto& [marcador, campo] : lista)
    {
        marcadores.push_back({marcador, marcador});
        campos.push_back(campo);
    }
    // In the first case <A> gives "<C>|<b>", then <b> gives "<C>|b<A>", and last <c> gives
    // "c|b<A>". The <A> brought in by <b> stays because its turn has passed.
    const std::pair<const char*, const char*> casos[] = {
        {"<A>|<b>", "c|b<A>"},
        {"<b>", "b<A>"},
        {"sem variáveis", "sem variáveis"},
    };
    for (const auto& [texto, esperado] : casos)
    {
        EXPECT_EQ(converteVariaveisLista(texto, lista), esperado) << texto;
        // This form asks for the field through a callback by index, so marcadores and campos must
        // keep the same order.
        EXPECT_EQ(converteVariaveisLista(texto, marcadores, [&](size_t i) { return campos[i]; }), esperado) << texto;
    }
}

TEST(ConverteVariaveis, valuesByPositionMissingOnesEmpty)
{
    // The third marker has no value at its position and is removed, leaving the two dashes side by
    // side.
    EXPECT_EQ(
        ConverteVariaveis({"<a>", "<B>", "<c>"}, {Variant(std::string("x")), Variant(int64_t{7})}, "<A><b>-<C>-<a>"),
        "x7--x");
}
} // namespace
