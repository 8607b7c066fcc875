// What the pages and their models leave to the framework: a question to the user goes through the page's question
// (never script of the page's own), a dialog's or a button's markup comes from the dialog and the link controls, a
// row's link or picture is written by its grid or list without a control of its own, and a control is found by name
// through the page's index. Read from the sources, as a reviewer would grep them.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

struct Proibido
{
    const char* texto;
    const char* porque;
    // The files (relative to src/) that may hold it: the framework's own controls.
    std::set<std::string> permitidos;
};

const std::vector<Proibido> kProibidos = {
    {"confirm(", "pergunta escrita pela página", {}},
    {"qx.confirmar(", "pergunta escrita pela página", {}},
    {"data-dismiss", "marcação de diálogo", {"portal/IWModalRH.cpp"}},
    {"modal-dialog", "marcação de diálogo", {"portal/IWModalRH.cpp"}},
    {"modal fade", "marcação de diálogo", {"portal/IWModalRH.cpp"}},
    {".modal(", "script de diálogo", {"portal/IWModalRH.cpp"}},
    {"<button", "marcação de botão", {}},
};

// The ways that were replaced, kept from coming back anywhere in src/, the framework included.
const std::vector<Proibido> kCaminhosAntigos = {
    {"criarLinkGrid", "link de linha feito como controle", {}},
    {"escreverDaLinha", "controle feito para uma linha de lista", {}},
    {"marcacaoDoControle", "controle feito para uma célula", {}},
    {"RecycledItems", "lista de itens reciclados", {}},
    {"recycledItems", "lista de itens reciclados", {}},
    {"addToRecycledList", "lista de itens reciclados", {}},
    {"FindControlsByHTMLName", "busca de controles pela árvore", {}},
    // The tree's own walk, which the page's index is built from; a dialog looks among its own buttons only.
    {"FindComponent(",
     "busca pela árvore onde o índice da página responde",
     {"platform/web/IWComponent.h", "platform/web/IWComponent.cpp", "portal/IWModalRH.cpp"}},
};

// The controls that write a button's or a dialog's classes into markup of their own (the dialog, the upload box, the
// grids' information pop-up).
const std::set<std::string> kControlesComMarcacao = {"portal/IWModalRH.cpp", "portal/IWFileUploaderRH.cpp",
                                                     "portal/uDrawPopUpGrid.cpp"};

// The classes of a button or a dialog in markup written as text: a class attribute inside a C++ string literal
// (class=\"...\") naming "btn" or a "modal" class.
std::vector<std::string> classesDeBotaoOuDialogo(const std::string& fonte)
{
    static const std::string abre = "class=\\\"", fecha = "\\\"";
    std::vector<std::string> achadas;
    for (size_t i = fonte.find(abre); i != std::string::npos; i = fonte.find(abre, i + 1))
    {
        const size_t inicio = i + abre.size();
        const size_t fim = fonte.find(fecha, inicio);
        std::istringstream classes(fonte.substr(inicio, fim == std::string::npos ? 0 : fim - inicio));
        for (std::string c; classes >> c;)
            if (c == "btn" || c.rfind("modal", 0) == 0)
                achadas.push_back(c);
    }
    return achadas;
}

TEST(MarcacaoDasPaginas, NenhumaPaginaOuModeloEscrevePerguntaDialogoOuBotaoAMaoNemVoltaAoCaminhoAntigo)
{
    const fs::path src = fs::path(QX_TESTS_DIR) / ".." / ".." / "src";
    ASSERT_TRUE(fs::is_directory(src / "portal")) << src;
    std::vector<std::string> achados;
    size_t lidos = 0;
    for (const auto& entrada : fs::recursive_directory_iterator(src))
    {
        const fs::path& arquivo = entrada.path();
        if (!entrada.is_regular_file() || (arquivo.extension() != ".cpp" && arquivo.extension() != ".h"))
            continue;
        const std::string relativo = fs::relative(arquivo, src).generic_string();
        std::ifstream in(arquivo);
        std::stringstream conteudo;
        conteudo << in.rdbuf();
        const std::string texto = conteudo.str();
        for (const Proibido& p : kCaminhosAntigos)
            if (p.permitidos.count(relativo) == 0 && texto.find(p.texto) != std::string::npos)
                achados.push_back(relativo + ": " + p.texto + " (" + p.porque + ")");
        // The page framework itself writes the dialogs and the questions.
        if (relativo.rfind("platform/", 0) == 0)
            continue;
        ++lidos;
        for (const Proibido& p : kProibidos)
            if (p.permitidos.count(relativo) == 0 && texto.find(p.texto) != std::string::npos)
                achados.push_back(relativo + ": " + p.texto + " (" + p.porque + ")");
        if (kControlesComMarcacao.count(relativo) == 0)
            for (const std::string& c : classesDeBotaoOuDialogo(texto))
                achados.push_back(relativo + ": class " + c + " (marcação de botão ou diálogo)");
    }
    EXPECT_GT(lidos, 100u);
    EXPECT_TRUE(achados.empty()) << ::testing::PrintToString(achados);
}

} // namespace
