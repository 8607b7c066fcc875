// What the pages and their models leave to the framework: a question to the user goes through the page's question
// (never script of the page's own), a dialog's or a button's markup comes from the dialog and the link controls, an
// icon button is made by criarBotao, a row's link or picture is written by its grid or list without a control of its
// own, and a control is found by name through the page's index. Read from the sources, as a reviewer would grep them.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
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

// The lines that set a link's icon (or the whole of its icon options) by hand: an icon button built outside
// criarBotao, whose file (portal/IWLinkRH.cpp) is the only one that may.
std::vector<std::string> iconesFeitosAMao(const std::string& fonte)
{
    static const std::regex atribuicao(R"(IconOptions\s*(\.\s*\w+\s*)?=(?!=))");
    std::vector<std::string> achados;
    for (auto it = std::sregex_iterator(fonte.begin(), fonte.end(), atribuicao); it != std::sregex_iterator(); ++it)
    {
        const size_t inicio = fonte.rfind('\n', static_cast<size_t>(it->position())) + 1;
        const size_t fim = fonte.find('\n', inicio);
        const std::string linha = fonte.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
        achados.push_back(linha.substr(linha.find_first_not_of(' ')));
    }
    return achados;
}

TEST(MarcacaoDasPaginas, OIconeDeUmBotaoVemDeCriarBotao)
{
    const std::vector<std::string> feitos = iconesFeitosAMao(R"(
    lnkVoltar = Create<TIWLinkRH>("lnkVoltar");
    lnkVoltar->IconOptions.Css = "fa fa-reply";
    lnkVoltar->IconOptions.Position = TIconPosition::ipLeft;
    lnkSair->IconOptions = {"fa fa-sign-out", TIconPosition::ipLeft};
    if (l->IconOptions.Css == "fa fa-print")
    lnkIncluir = criarBotao(*this, "lnkIncluir", "Incluir", "btn btn-primary", "fa fa-plus");
    lnkAlterar->trocarIcone("fa fa-clock-o");
)");
    EXPECT_EQ(feitos,
              (std::vector<std::string>{"lnkVoltar->IconOptions.Css = \"fa fa-reply\";",
                                        "lnkVoltar->IconOptions.Position = TIconPosition::ipLeft;",
                                        "lnkSair->IconOptions = {\"fa fa-sign-out\", TIconPosition::ipLeft};"}));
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
        if (relativo != "portal/IWLinkRH.cpp")
            for (const std::string& linha : iconesFeitosAMao(texto))
                achados.push_back(relativo + ": " + linha + " (botão com ícone feito fora de criarBotao)");
    }
    EXPECT_GT(lidos, 100u);
    EXPECT_TRUE(achados.empty()) << ::testing::PrintToString(achados);
}

} // namespace
