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

TEST(Template, ReadyLinesAndScriptsGoAtTheMarkers)
{
    const std::vector<std::string> lines{"fieldsetControl('logo-footer');", "$(\"#GRID\").dataTable();"};
    const std::vector<TIWScriptLink> scripts{{"/files/a.js", "", ""}, {"/files/b.js", "text/javascript", "init();"}};

    std::string html = "<body><script>/*fix-end-page*/$(document).ready(function () {\n});</script>"
                       "<!--fix-scripts-end--></body>";
    InjetarLinhasEScripts(html, lines, scripts);
    EXPECT_EQ(html, "<body><script>/*fix-end-page*/$(document).ready(function () {\n"
                    "fieldsetControl('logo-footer');\r$(\"#GRID\").dataTable();\r});</script>"
                    "\r<script src=\"/files/a.js\"></script>"
                    "\r<script src=\"/files/b.js\" type=\"text/javascript\">\rinit();\r</script>"
                    "<!--fix-scripts-end--></body>");

    // Without the ready marker the block goes before the page's form; without the scripts marker no tag is written.
    html = "<body><form method=\"POST\" name=\"SubmitForm\" id=\"SubmitForm\"></form></body>";
    InjetarLinhasEScripts(html, {"x();"}, scripts);
    EXPECT_EQ(html,
              "<body><script type=\"text/javascript\">\r   /*fix-end-page*/$(document).ready(function () "
              "{\r   x();\r});\r</script>\r<form method=\"POST\" name=\"SubmitForm\" id=\"SubmitForm\"></form></body>");

    std::string untouched = "<body>nada</body>";
    InjetarLinhasEScripts(untouched, {}, {});
    EXPECT_EQ(untouched, "<body>nada</body>");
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
                    "enctype=\"multipart/form-data\" autocomplete=\"off\" onsubmit=\"return false;\">\n"
                    "<input type=\"hidden\" name=\"qx_csrf\" value=\"" +
                        app.CSRFToken() +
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

} // namespace
