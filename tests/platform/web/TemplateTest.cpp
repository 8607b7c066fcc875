#include "IWApplication.h"
#include "IWControls.h"
#include "IWServer.h"
#include "IWTemplateProcessor.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

std::string resolveAs(std::string_view name)
{
    return "[" + std::string(name) + "]";
}

TEST(Template, PlaceholdersAreFilledOnceFromTheTemplateTextOnly)
{
    auto resolve = [](std::string_view name) -> std::optional<std::string> {
        if (name == "desconhecido")
            return std::nullopt;
        if (name == "valor")
            return std::string("{%outro%}");
        return resolveAs(name);
    };
    EXPECT_EQ(FillTemplate("a{%lblNome%}b{%desconhecido%}c", resolve), "a[lblNome]bc");
    // Text that comes from a control is never taken for a placeholder.
    EXPECT_EQ(FillTemplate("{%valor%}", resolve), "{%outro%}");
    // Only names make placeholders; style or script text with braces stays.
    EXPECT_EQ(FillTemplate("{% x %} {%a-b%} {%", resolve), "{% x %} {%a-b%} {%");
}

// A page whose data holds the template's markers: they are text, and the framework's lines go where the template
// itself put the markers.
class TPaginaComMarcadores : public TIWAppForm
{
public:
    explicit TPaginaComMarcadores(TIWApplication& app) : TIWAppForm(app)
    {
        lblDado = Create<TIWLabel>("lblDado");
        lblDado->Caption = "/*fix-end-page*/$(document).ready(function () {} <!--fix-scripts-end--> </body>";
    }

    void IWAppFormRender() override
    {
        TIWAppForm::IWAppFormRender();
        AddReadyLine("fieldsetControl('logo-footer');");
        AddReadyLine("$(\"#GRID\").dataTable();");
    }

    TIWLabel* lblDado;
};

struct TemplateDir
{
    TemplateDir() : dir(std::filesystem::temp_directory_path() / ("qx-template-test-" + RandomHex(4)))
    {
        std::filesystem::create_directories(dir / "templates");
        TIWTemplateStore::ClearCache();
    }
    ~TemplateDir()
    {
        std::filesystem::remove_all(dir);
        TIWTemplateStore::ClearCache();
    }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(dir / "templates" / name) << text;
    }
    std::filesystem::path dir;
};

// Two pages sharing a piece: each file's include line becomes the piece's lines, nested pieces too, so that the pages
// get the markup they would get with the piece copied in. A piece that cannot be read, or that includes itself, ends.
TEST(Template, IncludedPiecesStandForTheirLines)
{
    TemplateDir templates;
    TIWTemplateStore::SetDirectory((templates.dir / "templates").string());
    templates.Write("parteCampos.html", "  <div>{%txtNome%}</div>\n{%include parteBotoes.html%}\n");
    templates.Write("parteBotoes.html", "  <p>{%lnkSalvar%}</p>\n");
    templates.Write("paginaA.html", "<section>\n  <h2>A</h2>\n{%include parteCampos.html%}\n</section>\n");
    templates.Write("paginaB.html",
                    "<h2>B</h2>{%include parteBotoes.html%}|{%include falta.html%}|{%include ../x%}|\n");
    templates.Write("ciclo.html", "[{%include ciclo.html%}]");
    templates.Write("aberta.html", "a{%include parteBotoes.html");
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        {"paginaA.html", "<section>\n  <h2>A</h2>\n  <div>{%txtNome%}</div>\n  <p>{%lnkSalvar%}</p>\n</section>\n"},
        {"paginaB.html", "<h2>B</h2>  <p>{%lnkSalvar%}</p>|||\n"},
        {"aberta.html", "a{%include parteBotoes.html"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TIWTemplateStore::Load(c.name), std::optional<std::string>(c.text));
    }
    const std::string ciclo = TIWTemplateStore::Load("ciclo.html").value_or("");
    EXPECT_TRUE(ciclo.starts_with("[[") && ciclo.ends_with("]]") && ciclo.find("include") == std::string::npos)
        << ciclo;
    // The page's own placeholders and the piece's are filled alike.
    EXPECT_EQ(FillTemplate(*TIWTemplateStore::Load("paginaB.html"), resolveAs), "<h2>B</h2>  <p>[lnkSalvar]</p>|||\n");
}

TEST(Template, ReadyLinesAndScriptsGoWhereTheTemplateMarksThemNeverWhereDataDoes)
{
    const std::string formOpenStart = "<form method=\"POST\" name=\"SubmitForm\"";
    struct Case
    {
        std::string master;
        std::string expectedStart; // the page from its body tag up to the framework's form
        std::string expectedEnd;   // from the end of the page's own controls
    };
    const std::string dado =
        "<span id=\"LBLDADO\">/*fix-end-page*/$(document).ready(function () {} &lt;!--fix-scripts-end--&gt; "
        "&lt;/body&gt;</span>";
    const std::vector<Case> cases{
        {"<html><body>{%lblDado%}<!--fix-scripts-end--><script>/*fix-end-page*/$(document).ready(function () {\n"
         "});</script></body></html>",
         "<html><body>\n" + formOpenStart,
         "\r<script src=\"/files/a.js\"></script>\r<script src=\"/files/b.js\" type=\"text/javascript\">\rinit();"
         "\r</script><!--fix-scripts-end--><script>/*fix-end-page*/$(document).ready(function () {\n"
         "fieldsetControl('logo-footer');\r$(\"#GRID\").dataTable();\r});</script><script type=\"text/javascript\">"
         "qx.page({}, function () {\n});</script>\n</form>\n</body></html>"},
        // Without the ready marker the framework's block goes before the page's form; without the scripts marker
        // no tag is written.
        {"<html><body>{%lblDado%}</body></html>",
         "<html><body>\n<script type=\"text/javascript\">\r   /*fix-end-page*/$(document).ready(function () {\r   "
         "fieldsetControl('logo-footer');\r$(\"#GRID\").dataTable();\r});\r</script>\r" +
             formOpenStart,
         "<script type=\"text/javascript\">qx.page({}, function () {\n});</script>\n</form>\n</body></html>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.master);
        TemplateDir templates;
        templates.Write("mestre.html", c.master);
        TIWServerOptions options;
        options.filesDir = templates.dir.string();
        auto controller = std::make_unique<TIWServerControllerBase>();
        controller->MasterTemplate = "mestre.html";
        TIWServer server(options, std::move(controller));
        TIWApplication app(server, "sessao");
        auto* page = app.CreateForm<TPaginaComMarcadores>();
        page->AddScriptLink("/files/a.js");
        page->AddScriptLink("/files/b.js", "text/javascript", "init();");

        std::string html = page->RenderPage();
        EXPECT_TRUE(html.starts_with(c.expectedStart)) << html;
        size_t data = html.find(dado);
        ASSERT_NE(data, std::string::npos) << html;
        EXPECT_EQ(html.substr(data + dado.size()), c.expectedEnd);
        // The ready lines are written once, in the framework's place.
        EXPECT_EQ(html.find("dataTable"), html.rfind("dataTable"));
    }
}

class TPaginaModelo : public TIWAppForm
{
public:
    explicit TPaginaModelo(TIWApplication& app) : TIWAppForm(app)
    {
        processor = Create<TIWTemplateProcessorHTML>("processor");
        processor->Template = "pagina.html";
        TemplateProcessor = processor;
        lblUsuario = Create<TIWLabel>("lblUsuario");
        lnkSair = Create<TIWLink>("lnkSair");
        lnkSair->Caption = "Sair";
        lnkSair->ConfirmationText = "Deseja realmente sair?";
        lnkSair->OnClick = [](TIWControl*) {};
        lblOculto = Create<TIWLabel>("lblOculto");
        lblOculto->Visible = false;
    }

    void IWAppFormRender() override
    {
        TIWAppForm::IWAppFormRender();
        lblUsuario->Caption = "Visitante <b>";
        AddReadyLine("pronto();");
    }

    TIWTemplateProcessorHTML* processor;
    TIWLabel* lblUsuario;
    TIWLink* lnkSair;
    TIWLabel* lblOculto;
};

TEST(Template, PageIsWrittenIntoItsMasterWithTheFormAndStartupScript)
{
    auto dir = std::filesystem::temp_directory_path() / ("qx-template-test-" + RandomHex(4));
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "templates" / "mestre.html")
        << "<html><head><meta charset=\"utf-8\"></head><body class=\"x\"><header>{%lblUsuario%}</header>"
           "{%content%}<script>/*fix-end-page*/$(document).ready(function () {\n});</script></body></html>";
    std::ofstream(dir / "templates" / "pagina.html") << "<main>{%lnkSair%}{%lblOculto%}{%naoExiste%}</main>";

    TIWServerOptions options;
    options.filesDir = dir.string();
    auto controller = std::make_unique<TIWServerControllerBase>();
    controller->MasterTemplate = "mestre.html";
    TIWServer server(options, std::move(controller));
    TIWApplication app(server, "sessao");
    auto* page = app.CreateForm<TPaginaModelo>();
    page->Title = "Portal";
    page->ExtraHeader.push_back("<link rel=\"stylesheet\" href=\"/files/css/x.css\">");

    std::string html = page->RenderPage();
    EXPECT_EQ(html, "<html><head><meta charset=\"utf-8\"><title>Portal</title>\n"
                    "<link rel=\"stylesheet\" href=\"/files/css/x.css\">\n</head><body class=\"x\">\n"
                    "<form method=\"POST\" name=\"SubmitForm\" id=\"SubmitForm\" action=\"/\" "
                    "enctype=\"multipart/form-data\" autocomplete=\"off\" novalidate onsubmit=\"return false;\">\n"
                    "<input type=\"hidden\" name=\"qx_csrf\" value=\"" +
                        app.CSRFToken() + "\">\n<input type=\"hidden\" name=\"qx_pagina\" value=\"" +
                        std::to_string(app.ShowCount()) + "\" data-chave=\"" + app.ChaveHistorico() +
                        "\" data-login=\"\" data-classe=\"" + NomeRegistrado(*page) +
                        "\">\n<input type=\"hidden\" name=\"qx_control\" value=\"\">\n"
                        "<input type=\"hidden\" name=\"qx_event\" value=\"\">\n"
                        "<header><span id=\"LBLUSUARIO\">Visitante &lt;b&gt;</span></header>"
                        "<main><a id=\"LNKSAIR\" href=\"javascript:void(0);\">Sair</a></main>"
                        "<script>/*fix-end-page*/$(document).ready(function () {\npronto();\r});</script>"
                        "<script type=\"text/javascript\">qx.page({\"LNKSAIR\":{\"click\":true,\"confirm\":"
                        "\"Deseja realmente sair?\"}}, function () {\n});</script>\n</form>\n</body></html>");
    std::vector<std::string> rendered = page->RenderedControls();
    EXPECT_EQ(rendered, (std::vector<std::string>{"LBLUSUARIO", "LNKSAIR"}));
    std::filesystem::remove_all(dir);
}

// What pages of one class keep alike between renders (their head lines, the names they wrote) may be one text for all
// of them; a page whose own differ keeps its own, and no page's render changes what another writes or takes.
TEST(Template, APageKeepsItsOwnHeadLinesAndRenderedNamesBesideThoseOfItsClass)
{
    TemplateDir t;
    t.Write("mestre.html", "<html><head><meta charset=\"utf-8\"></head><body>{%content%}</body></html>");
    t.Write("pagina.html", "<main>{%lblUsuario%}{%lnkSair%}</main>");
    TIWServerOptions options;
    options.filesDir = t.dir.string();
    auto controller = std::make_unique<TIWServerControllerBase>();
    controller->MasterTemplate = "mestre.html";
    TIWServer server(options, std::move(controller));
    TIWApplication sessaoA(server, "a"), sessaoB(server, "b");
    auto* a = sessaoA.CreateForm<TPaginaModelo>();
    auto* b = sessaoB.CreateForm<TPaginaModelo>();
    for (TPaginaModelo* page : {a, b})
    {
        page->ExtraHeader.push_back("<meta name=\"a\">");
        page->ExtraHeader.push_back("<meta name=\"c\">");
        page->RenderPage();
    }
    const auto cabecalho = [](const std::string& html) {
        const size_t inicio = html.find("<head>"), fim = html.find("</head>");
        return inicio == std::string::npos || fim == std::string::npos ? html : html.substr(inicio, fim - inicio);
    };
    const std::string doisCabecalhos = "<head><meta charset=\"utf-8\"><meta name=\"a\">\n<meta name=\"c\">\n";
    const std::vector<std::string> todos{"LBLUSUARIO", "LNKSAIR"};

    // The second page's link goes and a line joins its head after its first render: it follows the earlier ones, once.
    b->lnkSair->Visible = false;
    b->ExtraHeader.push_back("<meta name=\"b\">");
    for (int render = 0; render < 2; ++render)
    {
        EXPECT_EQ(cabecalho(b->RenderPage()), doisCabecalhos + "<meta name=\"b\">\n");
        EXPECT_EQ(b->RenderedControls(), std::vector<std::string>{"LBLUSUARIO"});
    }
    // The first page writes and takes what it did before.
    EXPECT_EQ(cabecalho(a->RenderPage()), doisCabecalhos);
    EXPECT_EQ(a->RenderedControls(), todos);
    // A page made later with the first page's lines and controls writes them as the first page does.
    TIWApplication sessaoC(server, "c");
    auto* c = sessaoC.CreateForm<TPaginaModelo>();
    c->ExtraHeader = {"<meta name=\"a\">", "<meta name=\"c\">"};
    EXPECT_EQ(cabecalho(c->RenderPage()), doisCabecalhos);
    EXPECT_EQ(c->RenderedControls(), todos);
    EXPECT_EQ(b->RenderedControls(), std::vector<std::string>{"LBLUSUARIO"});
}

} // namespace
