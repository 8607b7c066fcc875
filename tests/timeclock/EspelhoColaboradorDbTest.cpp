// The employee's mirror page as the browser gets it: the competences of his CPF released to the portal, the days,
// totals and hour-bank lines of the one chosen, the irregularity filter, the mirror shortcut, and nothing of anyone
// else's mirror.
#include "IWApplication.h"
#include "support/PaginaPontoDb.h"
#include "uPaginaEspelho.h"
#include "wHomeColaboradorEspelhoPonto.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <unistd.h>

namespace
{

TEST(TotalHorasEspelho, WholeMinutesCarryIntoTheHourAndPadToSevenCharacters)
{
    const std::pair<int64_t, const char*> casos[] = {{0, "  00:00"},  {450, "  07:30"},  {3 * 20, "  01:00"},
                                                     {59, "  00:59"}, {6000, " 100:00"}, {-90, " -01:30"}};
    for (const auto& [minutos, texto] : casos)
        EXPECT_EQ(textoTotalHoras(minutos), texto) << minutos;
}

// Mariana (1) has a second registration (4) under her CPF; Otavio (3) works in the same punch group. Competence 1
// (March 2024) is released and closed, 2 (April) released and open, 3 (May) not released. Mariana worked in March on
// three days, with 00:20 of overtime each and an absence on the 6th; Otavio has a day of his own.
class EspelhoColaboradorDb : public PaginaPontoDb
{
protected:
    void SetUp() override
    {
        PaginaPontoDb::SetUp();
        if (HasFatalFailure())
            return;
        conexao->Execute("insert into pessoas (id, codigo, nome, apelido, tipoPessoa, inativo, cpf, bancohoras) values "
                         "(1, '1', 'MARIANA FERREIRA SOUZA', 'Mariana', 'F', '0', '52998224725', '1'), "
                         "(4, '4', 'MARIANA FERREIRA SOUZA', 'Mariana', 'E', '0', '52998224725', '1'), "
                         "(3, '3', 'OTAVIO DE OUTRA EQUIPE', 'Otavio', 'F', '0', '71428793860', '1')");
        for (const auto& [id, mes] : {std::pair{"1", "3"}, {"2", "4"}, {"3", "5"}})
            inserir("competencias", {{"id", id}, {"mes", mes}, {"ano", "2024"}});
        for (const char* id : {"1", "2"})
            inserir("pt_grupos_batimentos", {{"id", id}, {"controlaponto", "'S'"}, {"controlaacesso", "'N'"}});
        // id, group, competence, start, end, closed, released
        const char* periodos[][7] = {{"10", "1", "1", "2024-03-01", "2024-03-31", "1", "1"},
                                     {"11", "1", "2", "2024-04-01", "2024-04-30", "0", "1"},
                                     {"12", "1", "3", "2024-05-01", "2024-05-31", "0", "0"},
                                     {"20", "2", "1", "2024-03-01", "2024-03-31", "1", "1"}};
        for (const auto& p : periodos)
            inserir("pt_periodos", {{"id", p[0]},
                                    {"idgrupobatimento", p[1]},
                                    {"idcompetencia", p[2]},
                                    {"idcompetenciafolha", p[2]},
                                    {"datainicio", std::string("'") + p[3] + "'"},
                                    {"datafim", std::string("'") + p[4] + "'"},
                                    {"fechado", std::string("'") + p[5] + "'"},
                                    {"bloqueado", "'0'"},
                                    {"liberadoportal", std::string("'") + p[6] + "'"}});
        // person, group, start
        const char* membros[][3] = {{"1", "1", "2020-01-01"}, {"3", "1", "2020-01-01"}, {"4", "2", "2024-03-10"}};
        for (const auto& m : membros)
            inserir("pt_grupos_batimentos_pessoas",
                    {{"idpessoa", m[0]}, {"idgrupobatimento", m[1]}, {"datainicio", std::string("'") + m[2] + "'"}});
        // id, person, period
        const char* periodosPessoas[][3] = {
            {"101", "1", "10"}, {"111", "1", "11"}, {"121", "1", "12"}, {"103", "3", "10"}, {"204", "4", "20"}};
        for (const auto& pp : periodosPessoas)
            inserir("pt_periodos_pessoas",
                    {{"id", pp[0]}, {"idpessoa", pp[1]}, {"idperiodo", pp[2]}, {"bloqueado", "'0'"}});
        dia(1, "2024-03-05", "'1899-12-30 08:00'", "'1899-12-30 00:20'", "null", 0);
        dia(1, "2024-03-06", "null", "null", "'1899-12-30 08:00'", 256);
        dia(1, "2024-03-07", "'1899-12-30 08:00'", "'1899-12-30 00:20'", "null", 0);
        dia(1, "2024-03-08", "'1899-12-30 08:00'", "'1899-12-30 00:20'", "null", 0);
        dia(3, "2024-03-05", "'1899-12-30 06:17'", "null", "null", 0);
        loginTeste() = {1, "MARIANA FERREIRA SOUZA", "52998224725", {"espelho_ponto"}};
    }
    void dia(int pessoa, const char* data, const char* trab, const char* extras, const char* falta, int irregularidade)
    {
        inserir("pt_espelhoponto", {{"idpessoa", std::to_string(pessoa)},
                                    {"dataponto", std::string("'") + data + "'"},
                                    {"prog_idhorario", "0"},
                                    {"qtdhorastrab", trab},
                                    {"qtdhorasextras", extras},
                                    {"qtdhorasfalta", falta},
                                    {"irregularidade", std::to_string(irregularidade)}});
    }
};

TEST_F(EspelhoColaboradorDb, TheNewestReleasedCompetenceOfHisCpfOpensWithItsDaysAndTotals)
{
    NavegadorSessao b = entrar();
    ASSERT_EQ(b.abrir("TWebHomeColaboradorEspelhoPonto"), "aberta");
    std::string pagina = b.get();
    // March for both registrations, April for the first; May is not released.
    const auto abril = pagina.find(">Abril/2024<"), marco = pagina.find(">Março/2024<");
    EXPECT_NE(abril, std::string::npos) << pagina;
    EXPECT_NE(marco, std::string::npos);
    EXPECT_LT(abril, marco) << "newest first";
    EXPECT_EQ(pagina.find("Maio/2024"), std::string::npos);
    // April has no days: nothing to print, and the page says so.
    EXPECT_NE(pagina.find("Nenhuma informação localizada para as informações selecionadas!"), std::string::npos);

    // March: the days of the registration he logged in with, Otavio's never.
    const TIWResponse r = b.evento("DBLOOKUPCOMBOBOXPERIODO", "change", {{"DBLOOKUPCOMBOBOXPERIODO", "1"}}, pagina);
    pagina = depoisDe(b, r);
    EXPECT_NE(pagina.find("01/03/2024"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("31/03/2024"), std::string::npos);
    EXPECT_NE(pagina.find("05/ter"), std::string::npos);
    EXPECT_NE(pagina.find("  01:00"), std::string::npos) << "three days of 00:20";
    EXPECT_NE(pagina.find("  24:00"), std::string::npos) << "three days of 08:00";
    EXPECT_NE(pagina.find(">08:00<"), std::string::npos) << "a day's hours as a clock time";
    EXPECT_NE(pagina.find("Imprimir espelho"), std::string::npos);
    EXPECT_EQ(pagina.find("06:17"), std::string::npos) << "Otavio's day";
    EXPECT_EQ(pagina.find("OTAVIO"), std::string::npos);
}

// Every render writes a link per day and keeps no control for it: a session's page does not grow (nor its events slow
// down) with every period it looks at.
TEST_F(EspelhoColaboradorDb, RenderingTheMirrorAgainAndAgainKeepsThePageTheSameSize)
{
    NavegadorSessao b = entrar();
    ASSERT_EQ(b.get("/colab/espelhoponto/3/2024").find("negada"), std::string::npos);
    const auto componentes = [&b] {
        size_t n = 0;
        b.executar([&n] { n = WebApplication()->ActiveForm()->Components().size(); });
        return n;
    };
    ASSERT_NE(b.get().find("05/ter"), std::string::npos);
    const size_t depoisDoPrimeiro = componentes();
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(b.get().find("05/ter"), std::string::npos);
    EXPECT_EQ(componentes(), depoisDoPrimeiro);
}

TEST_F(EspelhoColaboradorDb, TheIrregularityFilterKeepsTheDaysWithThatIrregularity)
{
    NavegadorSessao b = entrar();
    ASSERT_EQ(b.get("/colab/espelhoponto/3/2024").find("negada"), std::string::npos);
    std::string pagina = b.get();
    ASSERT_NE(pagina.find("05/ter"), std::string::npos) << "the shortcut opens March" << pagina;
    // "Falta" is code 8, the ninth item after "Todas".
    const TIWResponse r = b.evento("CMBIRREGULARIDADE", "change", {{"CMBIRREGULARIDADE", "8"}}, pagina);
    pagina = depoisDe(b, r);
    EXPECT_NE(pagina.find("06/qua"), std::string::npos) << pagina;
    EXPECT_EQ(pagina.find("05/ter"), std::string::npos);
    EXPECT_EQ(pagina.find("07/qui"), std::string::npos);
    // The totals stay those of the period.
    EXPECT_NE(pagina.find("  24:00"), std::string::npos);
}

TEST_F(EspelhoColaboradorDb, PrintingWithoutATemplateSaysSoAndPrintsNothing)
{
    NavegadorSessao b = entrar();
    b.get("/colab/espelhoponto/3/2024");
    const std::string pagina = b.get();
    const TIWResponse r = b.evento("LNKIMPRIMIRESPELHO", "click", {}, pagina);
    const std::string depois = depoisDe(b, r);
    EXPECT_NE(depois.find("Não foi definido nenhum modelo para impressão do espelho de ponto"), std::string::npos)
        << depois;
}

} // namespace

namespace
{

// The PDF's text, as pdftotext reads it.
std::string textoPdf(const std::string& pdf)
{
    const std::string arquivo =
        std::filesystem::temp_directory_path() / ("qx_espelho_" + std::to_string(getpid()) + ".pdf");
    std::ofstream(arquivo, std::ios::binary) << pdf;
    std::string texto;
    if (FILE* p = popen(("pdftotext -layout -enc UTF-8 " + arquivo + " -").c_str(), "r"))
    {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;)
            texto.append(buffer, n);
        pclose(p);
    }
    std::filesystem::remove(arquivo);
    return texto;
}

class EspelhoImpressoDb : public EspelhoColaboradorDb
{
protected:
    // Prints March with the shipped template of that document and answers the PDF's text.
    std::string imprimirMarco(const std::string& documento)
    {
        // Two hours to her credit in the bank, which the print's hour-bank lines show.
        inserir("pt_bh_movimentacoes", {{"idpessoa", "1"},
                                        {"databanco", "'2024-03-05'"},
                                        {"datavalidade", "'2025-12-31'"},
                                        {"tipomovimentacao", "'C'"},
                                        {"qtdhoras", "2"},
                                        {"tipodia", "'N'"},
                                        {"idbancohoras", "1"}});
        conexao->Execute("update portal_configuracao set idModeloEspelhoPonto = (select min(id) from relatorios where "
                         "sistema = '1' and nomeArquivo = '" +
                         documento + "')");
        NavegadorSessao b = entrar();
        b.get("/colab/espelhoponto/3/2024");
        const std::string pagina = b.get();
        // The totals the page shows: worked hours, overtime and absences.
        totaisNaTela.clear();
        const std::regex total("class=\"total-horas\">(?:<[^>]*>|\\s|&nbsp;)*(-?[0-9]+:[0-9]{2})");
        for (std::sregex_iterator i(pagina.begin(), pagina.end(), total), fim; i != fim; ++i)
            totaisNaTela.push_back((*i)[1].str());
        const std::string viewer = depoisDe(b, b.evento("LNKIMPRIMIRESPELHO", "click", {}, pagina));
        std::smatch m;
        if (!std::regex_search(viewer, m, std::regex("viewer\\.html\\?file=([^\"]+)\"")))
        {
            ADD_FAILURE() << viewer;
            return {};
        }
        std::string endereco = m[1].str();
        for (size_t p; (p = endereco.find("%2F")) != std::string::npos;)
            endereco.replace(p, 3, "/");
        return textoPdf(b.get(endereco.substr(endereco.find("/qx/"))));
    }

    std::vector<std::string> totaisNaTela;
};

TEST_F(EspelhoImpressoDb, TheStandardMirrorPrintsThePersonHerDaysAndTheBankBalance)
{
    const std::string texto = imprimirMarco("RptEspelhoPonto");
    for (const char* trecho :
         {"Espelho de ponto", "MARIANA FERREIRA SOUZA", "05/03 ter", "06/03 qua", "08:00", "Saldo atual"})
        EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
    EXPECT_EQ(texto.find("06:17"), std::string::npos) << "Otavio's day";

    // The totals line under the days carries the totals the page shows, in their order.
    ASSERT_EQ(totaisNaTela.size(), 3u);
    std::smatch linha;
    ASSERT_TRUE(std::regex_search(texto, linha, std::regex("Totais[^\n]*"))) << texto;
    size_t depois = 0;
    for (const std::string& t : totaisNaTela)
    {
        depois = linha.str().find(t, depois);
        EXPECT_NE(depois, std::string::npos) << t << " in " << linha.str();
    }
}

TEST_F(EspelhoImpressoDb, ATemplateNamedForThePunchListPrintsThePunchListLayout)
{
    // The layout follows the template's file name in any case.
    conexao->Execute("update relatorios set nomeArquivo = 'rptespelhoponto1510' where nomeArquivo = "
                     "'RptEspelhoPonto1510'");
    const std::string texto = imprimirMarco("rptespelhoponto1510");
    for (const char* trecho : {"Marcações registradas no ponto", "MARIANA FERREIRA SOUZA", "05/03 ter", "Saldo atual"})
        EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
}

} // namespace
