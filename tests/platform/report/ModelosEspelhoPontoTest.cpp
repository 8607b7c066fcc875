// The two time-clock mirror templates shipped under reports/, laid out over a small fixed mirror of two people: the
// standard layout (one row per day with its hours and remark) and the punch-list layout (registered punches, the
// treated ones on rows of their own). Each person starts a page; the schedules, the extras per band and the hour-bank
// lines ending in "Saldo atual" follow the person's days.
#include "MotorRelatorio.h"
#include "PdfRelatorio.h"
#include "support/DadosRelatorioTeste.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
using T = TFieldType;

const TDateTime kImpressao = EncodeDateTime(2024, 4, 2, 9, 30, 0);

Variant dia(int d)
{
    return EncodeDate(2024, 3, d);
}
Variant hora(int h, int m)
{
    return EncodeTime(h, m, 0);
}
// Punch columns hold the day and the time.
Variant batida(int d, int h, int m)
{
    return TDateTime(EncodeDate(2024, 3, d).value() + EncodeTime(h, m, 0).value());
}
const Variant nulo = Variant::Null();

// The person's columns every row of the day pipeline repeats.
std::vector<Variant> pessoa(int64_t id)
{
    if (id == 1)
        return {id,
                "ANA SOUZA",
                "000123",
                "QUORINAX DEMONSTRAÇÃO LTDA",
                "12345678000195",
                "ANALISTA DE RH",
                "Recursos Humanos",
                "12345678901",
                EncodeDate(2015, 6, 1),
                "Março/2024",
                "Comercial 08-17"};
    return {id,
            "BRUNO LIMA",
            "000456",
            "QUORINAX DEMONSTRAÇÃO LTDA",
            "12345678000195",
            "OPERADOR",
            "Produção",
            "98765432100",
            EncodeDate(2020, 2, 3),
            "Março/2024",
            "Comercial 08-17"};
}

std::vector<std::pair<std::string, T>> camposPessoa()
{
    return {{"idPessoa", T::ftInteger},    {"nome", T::ftString},
            {"matricula", T::ftString},    {"EMPRESA", T::ftString},
            {"CNPJ", T::ftString},         {"CARGO", T::ftString},
            {"departamento", T::ftString}, {"pis", T::ftString},
            {"dataAdmissao", T::ftDate},   {"descCompetenciaPonto", T::ftString},
            {"horario", T::ftString},      {"dataPonto", T::ftDate}};
}

std::vector<Variant> linha(std::vector<Variant> a, const std::vector<Variant>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The day columns of the standard layout.
std::vector<std::pair<std::string, T>> camposPadrao()
{
    auto campos = camposPessoa();
    for (const char* c : {"real_horarioEntrada", "real_intervEntrada", "real_intervSaida", "real_horarioSaida",
                          "real_entrada3", "real_saida3"})
        campos.emplace_back(c, T::ftDateTime);
    for (const char* c : {"qtdHorasTrab", "qtdHorasExtras", "qtdHorasFalta", "qtdHorasAdicNoturno"})
        campos.emplace_back(c, T::ftTime);
    campos.emplace_back("bh_qtdCredito", T::ftDateTime);
    campos.emplace_back("bh_qtdDebito", T::ftDateTime);
    campos.emplace_back("observacao", T::ftString);
    return campos;
}

// Ana: a regular day, a late day (the irregularity's text) and a day with two justifications (two lines of remark).
// Bruno: an absence.
std::unique_ptr<TDataSet> diasPadrao()
{
    return dataSetTeste(
        camposPadrao(),
        {linha(pessoa(1), {dia(4), batida(4, 8, 0), batida(4, 12, 0), batida(4, 13, 0), batida(4, 18, 30), nulo, nulo,
                           hora(9, 30), hora(1, 30), nulo, nulo, batida(4, 1, 30), nulo, ""}),
         linha(pessoa(1), {dia(5), batida(5, 8, 40), batida(5, 12, 0), batida(5, 13, 0), batida(5, 17, 0), nulo, nulo,
                           hora(7, 20), nulo, hora(0, 40), nulo, nulo, batida(5, 0, 40), "ATRASO"}),
         linha(pessoa(1), {dia(6), batida(6, 8, 0), batida(6, 12, 0), nulo, nulo, nulo, nulo, hora(4, 0), nulo,
                           hora(4, 0), nulo, nulo, nulo, "Atestado médico (04:00)\rEsquecimento de batimento"}),
         linha(pessoa(2), {dia(4), nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, hora(8, 0), nulo, nulo,
                           batida(4, 8, 0), "FALTA"})});
}

// The punch-list rows: the registered punches, then each treated punch (the first on the day's row, further ones on
// rows of their own without a date).
std::unique_ptr<TDataSet> diasPontoRegistrado()
{
    auto campos = camposPessoa();
    campos.insert(campos.end(), {{"codhorario", T::ftString},
                                 {"marcacoes", T::ftString},
                                 {"tratado", T::ftTime},
                                 {"ocorrencia", T::ftString},
                                 {"motivo", T::ftString}});
    return dataSetTeste(campos, {linha(pessoa(1), {dia(4), "0001", "08:00  12:00  13:00  18:30  ", nulo, nulo, nulo}),
                                 linha(pessoa(1), {dia(5), "0001", "08:40  12:00  17:00  ", hora(13, 0), "I",
                                                   "Esquecimento de batimento"}),
                                 linha(pessoa(1), {nulo, nulo, nulo, hora(12, 5), "D", "Batimento desconsiderado"}),
                                 linha(pessoa(2), {dia(4), "0001", "", nulo, nulo, nulo})});
}

std::unique_ptr<TDataSet> horarios()
{
    return dataSetTeste(
        {{"idPessoa", T::ftInteger}, {"descricao", T::ftString}, {"entrada", T::ftTime}, {"saida", T::ftTime}},
        {{int64_t{1}, "Expediente", hora(8, 0), hora(17, 0)},
         {int64_t{1}, "Intervalo", hora(12, 0), hora(13, 0)},
         {int64_t{2}, "Expediente", hora(8, 0), hora(17, 0)}});
}

// Only Ana has extras.
std::unique_ptr<TDataSet> extras()
{
    return dataSetTeste({{"idPessoa", T::ftInteger}, {"eventoExtra", T::ftString}, {"qtdHe", T::ftString}},
                        {{int64_t{1}, "Hora extra 50%", "01:30"}});
}

std::unique_ptr<TDataSet> bancoHoras()
{
    using L = std::vector<Variant>;
    std::vector<L> linhas;
    for (const auto& [id, valores] : std::vector<std::pair<int64_t, std::vector<const char*>>>{
             {1, {"02:00", "01:30", "-00:40", "00:00", "00:00", "02:50"}},
             {2, {"-01:00", "00:00", "00:00", "00:00", "00:00", "-01:00"}}})
    {
        const char* descricoes[] = {"Saldo anterior",    "Crédito banco de horas",  "Débito banco de horas",
                                    "Acerto de saldo**", "Horas env. para Folha**", "Saldo atual"};
        for (size_t i = 0; i < valores.size(); ++i)
            linhas.push_back({id, descricoes[i], valores[i]});
    }
    return dataSetTeste({{"idPessoa", T::ftInteger}, {"descricao", T::ftString}, {"qtdHorasBH", T::ftString}}, linhas);
}

struct ModelosEspelhoPonto : ::testing::Test
{
    ModelosEspelhoPonto()
    {
        const auto p = [&](const char* nome, T tipo, Variant valor) {
            params.CreateParam(nome, tipo, TParamDirection::pdInput).setValue(std::move(valor));
        };
        p("ppHextraPorEvento", T::ftBoolean, Variant(false));
        p("ppPeriodo", T::ftString, "01/03/2024 a 31/03/2024");
        p("ppMaiorIrregularidade", T::ftInteger, Variant(10));
        p("ppMaskDepartamento", T::ftString, "");
        p("ppNomeGrupoDepartamento", T::ftString, "Departamento");
        p("ppVersao", T::ftString, "1.0");
        p("ppExibirSaldoMensalBH", T::ftString, "N");
        p("ppTipoQuebraPrincipal", T::ftString, "U");
    }

    // Lays the shipped template out over the fixture, the three detail pipelines linked on the person as the print
    // links them.
    std::string imprimir(const std::string& modelo, TDataSet& dias)
    {
        const auto m = carregarModeloRelatorio(lerArquivoTeste("../../../reports/" + modelo), funcoesTeste());
        auto h = horarios();
        auto e = extras();
        auto b = bancoHoras();
        return montarRelatorio(
                   *m, {{&dias, h.get(), e.get(), b.get()}, {"idpessoa", "idpessoa", "idpessoa"}, &params, kImpressao},
                   TMedidorPango())
            .dump();
    }

    TParams params;
};

size_t ocorrencias(const std::string& texto, const std::string& trecho)
{
    size_t n = 0;
    for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1))
        ++n;
    return n;
}

// Shared by both layouts: one page per person, each with its own name, schedules and hour-bank lines.
void verificarPaginasPorPessoa(const std::string& dump)
{
    EXPECT_EQ(ocorrencias(dump, "\npage "), 1u) << "two pages";
    const size_t segunda = dump.find("\npage 2 ");
    ASSERT_NE(segunda, std::string::npos);
    const std::string ana = dump.substr(0, segunda), bruno = dump.substr(segunda);
    EXPECT_NE(ana.find("\"ANA SOUZA\""), std::string::npos);
    EXPECT_EQ(ana.find("BRUNO LIMA"), std::string::npos);
    EXPECT_NE(bruno.find("\"BRUNO LIMA\""), std::string::npos);
    EXPECT_EQ(bruno.find("ANA SOUZA"), std::string::npos);
    EXPECT_NE(ana.find("\"Saldo atual\""), std::string::npos);
    EXPECT_NE(ana.find("\"02:50\""), std::string::npos) << "Ana's current balance";
    EXPECT_NE(bruno.find("\"Saldo atual\""), std::string::npos);
    EXPECT_NE(ana.find("\"Hora extra 50%\""), std::string::npos);
    EXPECT_EQ(bruno.find("Hora extra"), std::string::npos) << "Bruno has no extras";
    EXPECT_NE(bruno.find("right \"2\""), std::string::npos) << "the second page's number";
}
} // namespace

TEST_F(ModelosEspelhoPonto, StandardLayout)
{
    auto dias = diasPadrao();
    const std::string dump = imprimir("RptEspelhoPonto.json", *dias);
    compararGolden("espelho_ponto", dump);
    verificarPaginasPorPessoa(dump);
    for (const char* trecho : {"\"04/03 seg\"", "\"05/03 ter\"", "\"06/03 qua\"", "\"ATRASO\"", "\"08:40\""})
        EXPECT_NE(dump.find(trecho), std::string::npos) << trecho;
    // Two justifications of a day print on two lines of the remark column, the row growing to hold them.
    EXPECT_NE(dump.find("left \"Atestado médico (04:00)\"\n  text 210.00 60.39 79.00 3.39 sans 8.00 left "
                        "\"Esquecimento de batimento\""),
              std::string::npos);
    EXPECT_EQ(dump.find('\r'), std::string::npos);
}

TEST_F(ModelosEspelhoPonto, PunchListLayout)
{
    auto dias = diasPontoRegistrado();
    const std::string dump = imprimir("RptEspelhoPonto1510.json", *dias);
    compararGolden("espelho_ponto_1510", dump);
    verificarPaginasPorPessoa(dump);
    for (const char* trecho : {"\"Marcações registradas no ponto\"", "\"08:40  12:00  17:00", "\"13:00\"",
                               "\"Esquecimento de batimento\"", "\"Batimento desconsiderado\""})
        EXPECT_NE(dump.find(trecho), std::string::npos) << trecho;
}

// A whole month of one person does not fit one landscape page with the schedules, the bands, the bank and the
// signature: whatever flows over goes to the next page, whose header names the person, and nothing on any page
// reaches into the page footer.
TEST_F(ModelosEspelhoPonto, FullMonthFlowsOverWithoutRunningIntoTheFooter)
{
    std::vector<std::vector<Variant>> linhas;
    for (int d = 1; d <= 31; ++d)
        linhas.push_back(linha(pessoa(1), {dia(d), batida(d, 8, 0), batida(d, 12, 0), batida(d, 13, 0),
                                           batida(d, 17, 0), nulo, nulo, hora(8, 0), nulo, nulo, nulo, nulo, nulo,
                                           d % 7 == 0 ? "Atestado médico (04:00)\rEsquecimento de batimento" : ""}));
    auto dias = dataSetTeste(camposPadrao(), linhas);
    const std::string dump = imprimir("RptEspelhoPonto.json", *dias);

    const size_t segunda = dump.find("\npage 2 ");
    ASSERT_NE(segunda, std::string::npos);
    // The page holding the signature says whose mirror it is.
    EXPECT_NE(dump.find("\"000123 - ANA SOUZA\"", segunda), std::string::npos);
    EXPECT_NE(dump.find("\"31/03 dom\""), std::string::npos);
    EXPECT_NE(dump.find("\"Saldo atual\""), std::string::npos);
    EXPECT_NE(dump.find("\"Assinatura do colaborador\""), std::string::npos);
    std::istringstream linhasDump(dump);
    const double rodape = 197.5; // the page footer's top: 210 mm less the bottom margin and its 5 mm band
    for (std::string l; std::getline(linhasDump, l);)
    {
        double x = 0, y = 0, w = 0, h = 0;
        char tipo[16] = {};
        if (std::sscanf(l.c_str(), " %15s %lf %lf %lf %lf", tipo, &x, &y, &w, &h) == 5 &&
            l.find("\"Versão 1.0\"") == std::string::npos)
        {
            EXPECT_LE(y + h, rodape + 0.001) << l;
        }
    }
}
