#include "IWApplication.h"
#include "IWControls.h"
#include "IWRenderContext.h"
#include "IWServer.h"
#include "IWTemplateProcessor.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace
{

class TFormaVazia : public TIWAppForm
{
public:
    using TIWAppForm::TIWAppForm;
};

class ControlsTest : public ::testing::Test
{
protected:
    ControlsTest() : server(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>()), app(server, "s")
    {
        form = app.CreateForm<TFormaVazia>();
    }

    std::string render(TIWControl& control)
    {
        TIWRenderContext context(*form);
        auto tag = control.RenderTag(context);
        startup = context.StartupLines();
        return tag ? tag->Render() : std::string("(nada)");
    }

    TIWServer server;
    TIWApplication app;
    TFormaVazia* form = nullptr;
    std::vector<std::string> startup;
};

TEST_F(ControlsTest, EachControlWritesItsMarkupWithTextEscaped)
{
    const std::string evil = "<script>alert('x')</script> & \"aspas\"";
    const std::string escaped = "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;aspas&quot;";

    auto* label = form->Create<TIWLabel>("lblNome");
    label->Caption = evil;
    label->Css = "text-info";
    EXPECT_EQ(render(*label), "<span id=\"LBLNOME\" class=\"text-info\">" + escaped + "</span>");

    auto* link = form->Create<TIWLink>("lnkSalvar");
    link->Caption = evil;
    link->Css = "btn btn-primary";
    EXPECT_EQ(render(*link),
              "<a id=\"LNKSALVAR\" class=\"btn btn-primary\" href=\"javascript:void(0);\">" + escaped + "</a>");
    link->Enabled = false;
    EXPECT_EQ(render(*link), "<a id=\"LNKSALVAR\" class=\"btn btn-primary\">" + escaped + "</a>");

    auto* edit = form->Create<TIWEdit>("txtNome");
    edit->Text = evil;
    edit->Css = "form-control";
    edit->MaxLength = 60;
    EXPECT_EQ(render(*edit), "<input id=\"TXTNOME\" class=\"form-control\" type=\"text\" name=\"TXTNOME\" value=\"" +
                                 escaped + "\" maxlength=\"60\">");

    auto* memo = form->Create<TIWMemo>("txtDescricao");
    memo->Text = evil;
    EXPECT_EQ(render(*memo), "<textarea id=\"TXTDESCRICAO\" name=\"TXTDESCRICAO\">\n" + escaped + "</textarea>");

    auto* combo = form->Create<TIWComboBox>("cmbFiltro");
    combo->Css = "form-control";
    combo->Items = {"Todos", evil};
    EXPECT_EQ(render(*combo), "<select id=\"CMBFILTRO\" class=\"form-control\" name=\"CMBFILTRO\" size=\"1\">"
                              "<option value=\"-1\" selected>-- Selecione --</option>"
                              "<option value=\"0\">Todos</option><option value=\"1\">" +
                                  escaped + "</option></select>");

    auto* check = form->Create<TIWCheckBox>("chkAceito");
    check->Caption = evil;
    check->Checked = true;
    EXPECT_EQ(render(*check), "<span id=\"CHKACEITO\"><input type=\"checkbox\" id=\"CHKACEITO_INPUT\" "
                              "name=\"CHKACEITO\" value=\"on\" checked><span>" +
                                  escaped + "</span></span>");

    auto* radio = form->Create<TIWRadioButton>("rabTipoElogio");
    radio->Caption = "Elogio";
    radio->Group = "cadastros";
    radio->Css = "radio";
    radio->Checked = true;
    EXPECT_EQ(render(*radio), "<span id=\"RABTIPOELOGIO\" class=\"radio\"><input type=\"radio\" "
                              "id=\"RABTIPOELOGIO_INPUT\" name=\"cadastros\" value=\"RABTIPOELOGIO\" checked>"
                              "<label for=\"RABTIPOELOGIO_INPUT\">Elogio</label></span>");

    auto* image = form->Create<TIWImage>("lnkImgLogoBar");
    image->ImageURL = "/files/img/logo.png";
    image->AltText = "Portal KV9";
    image->Css = "img-responsive";
    EXPECT_EQ(render(*image),
              "<img id=\"LNKIMGLOGOBAR\" class=\"img-responsive\" src=\"/files/img/logo.png\" alt=\"Portal KV9\">");
}

TEST_F(ControlsTest, AddressesThatRunScriptOrCarryADocumentAreNotWritten)
{
    const std::vector<std::pair<std::string, bool>> cases{
        {"https://www.exemplo.com.br/a?b=1", true},
        {"HTTP://exemplo.com", true},
        {"mailto:rh@exemplo.com.br", true},
        {"/files/img/logo.png", true},
        {"pagina.html?x=javascript:1", true},
        {"#topo", true},
        {"", true},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {" java\tscript:alert(1)", false},
        {"\x01javascript:alert(1)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"vbscript:msgbox(1)", false},
    };
    for (const auto& [url, safe] : cases)
        EXPECT_EQ(IsSafeURL(url), safe) << url;

    auto* link = form->Create<TIWURL>("lnkSite");
    link->Caption = "Site";
    link->URL = "javascript:alert(1)";
    EXPECT_EQ(render(*link), "<a id=\"LNKSITE\">Site</a>");
    auto* image = form->Create<TIWImage>("imgFoto");
    image->ImageURL = "data:image/svg+xml,<svg onload=alert(1)>";
    EXPECT_EQ(render(*image), "<img id=\"IMGFOTO\" alt=\"\">");
    // An address the page takes from administrators' configuration is written as it is.
    link->TrustedURL = true;
    EXPECT_EQ(render(*link), "<a id=\"LNKSITE\" href=\"javascript:alert(1)\">Site</a>");
    image->TrustedURL = true;
    EXPECT_EQ(render(*image), "<img id=\"IMGFOTO\" src=\"data:image/svg+xml,&lt;svg onload=alert(1)&gt;\" alt=\"\">");
}

TEST_F(ControlsTest, PasswordIsNeverWrittenBack)
{
    auto* senha = form->Create<TIWEdit>("txtSenha");
    senha->PasswordPrompt = true;
    senha->Text = "segredo";
    EXPECT_EQ(render(*senha), "<input id=\"TXTSENHA\" type=\"password\" name=\"TXTSENHA\" value=\"\">");
}

TEST_F(ControlsTest, ComboWithValuesAndSelection)
{
    auto* combo = form->Create<TIWComboBox>("cmbBanco");
    combo->ItemsHaveValues = true;
    combo->Items = {"PostgreSQL=P", "Outro=O"};
    combo->ItemIndex = 0;
    EXPECT_EQ(render(*combo), "<select id=\"CMBBANCO\" name=\"CMBBANCO\" size=\"1\"><option value=\"P\" "
                              "selected>PostgreSQL</option><option value=\"O\">Outro</option></select>");

    TIWRequestValues posted;
    posted.fields.emplace("CMBBANCO", "O");
    combo->SetSubmitValue(posted);
    EXPECT_EQ(combo->ItemIndex, 1);
    EXPECT_EQ(combo->Text(), "Outro");
    // A value the combo never offered leaves nothing selected rather than a stale item.
    posted.fields.clear();
    posted.fields.emplace("CMBBANCO", "Z");
    combo->SetSubmitValue(posted);
    EXPECT_EQ(combo->ItemIndex, -1);
}

TEST_F(ControlsTest, RegionPlacesItsChildrenAndTimerWritesAStartupLine)
{
    auto* region = form->Create<TIWRegion>("rgnAvisos");
    auto* label = region->Create<TIWLabel>("lblTitulo");
    label->Caption = "Avisos";
    EXPECT_EQ(render(*region), "<div id=\"RGNAVISOS\"><span id=\"LBLTITULO\">Avisos</span></div>");

    auto* timer = form->Create<TIWTimer>("timerSession");
    timer->Interval = 60000;
    timer->OnAsyncTimer = [](TIWControl*) {};
    EXPECT_EQ(render(*timer), "");
    EXPECT_EQ(startup, std::vector<std::string>{"qx.timer(\"TIMERSESSION\", 60000);"});
}

// The page answers its names from an index it keeps until a component is created on it or freed from it: each lookup
// must answer what a walk of the page answers at that moment, the first in the walk's order among equal names.
TEST_F(ControlsTest, ThePageFindsItsComponentsByNameAsTheyAreCreatedAndFreed)
{
    const auto confere = [this](const char* momento) {
        for (const char* nome :
             {"rgnAvisos", "RGNAVISOS", "lblTitulo", "LBLTITULO", "lbltitulo", "processor", "PROCESSOR", "lnkNovo",
              "LNKNOVO", "lblOutro", "nada", "cmbKxqxpl", "CMBKXQXPL", "lblDaalnn", "LBLDAALNN"})
        {
            EXPECT_EQ(form->ComponentByName(nome), form->FindComponent(nome)) << momento << ": " << nome;
            EXPECT_EQ(form->ControlByHTMLName(nome), form->FindControlByHTMLName(nome)) << momento << ": " << nome;
        }
    };
    auto* region = form->Create<TIWRegion>("rgnAvisos");
    auto* aninhado = region->Create<TIWLabel>("lblTitulo");
    // Created after the region, so the walk meets the nested one first.
    form->Create<TIWLabel>("LBLTITULO");
    // A component that is no control, named as a control created after it.
    form->Create<TIWTemplateProcessorHTML>("processor");
    form->Create<TIWLabel>("Processor");
    confere("criados");
    EXPECT_EQ(form->ControlByHTMLName("LBLTITULO"), aninhado);
    EXPECT_EQ(form->ControlByHTMLName("lblTitulo"), nullptr);
    EXPECT_NE(form->ControlByHTMLName("PROCESSOR"), nullptr);

    region->FreeComponent(aninhado);
    confere("o aninhado liberado");
    EXPECT_NE(form->ControlByHTMLName("LBLTITULO"), nullptr);

    auto* novo = region->Create<TIWLink>("lnkNovo");
    region->Create<TIWLabel>("lblTitulo");
    confere("criados outra vez");
    EXPECT_EQ(form->ControlByHTMLName("LNKNOVO"), novo);

    // Two names whose folded hashes are the same: each is found as itself, whichever was made first, and neither
    // once freed.
    const auto* antes = region->Create<TIWLabel>("lblDaalnn");
    auto* depois = form->Create<TIWComboBox>("cmbKxqxpl");
    confere("nomes de um mesmo hash");
    EXPECT_EQ(form->ComponentByName("LBLDAALNN"), antes);
    EXPECT_EQ(form->ControlByHTMLName("CMBKXQXPL"), depois);
    form->FreeComponent(depois);
    confere("um dos dois liberado");
    EXPECT_EQ(form->ControlByHTMLName("CMBKXQXPL"), nullptr);
    EXPECT_EQ(form->ControlByHTMLName("LBLDAALNN"), antes);

    form->FreeComponent(region);
    confere("a região liberada com o que ela tinha");
    EXPECT_EQ(form->ComponentByName("lnkNovo"), nullptr);
}

TEST_F(ControlsTest, HiddenControlsExtraParamsAndTagHandler)
{
    auto* label = form->Create<TIWLabel>("lblVersao");
    label->Caption = "Versão 19.2.1";
    label->Visible = false;
    EXPECT_EQ(render(*label), "(nada)");
    form->RenderInvisibleControls = true;
    EXPECT_EQ(render(*label), "<span id=\"LBLVERSAO\" style=\"display: none\">Versão 19.2.1</span>");

    label->Visible = true;
    label->ExtraTagParams = {"target=_blank", "data-x=\"1\""};
    EXPECT_EQ(render(*label), "<span id=\"LBLVERSAO\" target=\"_blank\" data-x=\"1\">Versão 19.2.1</span>");

    // A tag handler may rewrite the element entirely, as the version label does.
    label->OnHTMLTag = [](TIWControl*, TIWHTMLTag& tag) {
        tag.SetTagName("b");
        tag.ClearParams();
    };
    EXPECT_EQ(render(*label), "<b>Versão 19.2.1</b>");
}

TEST(HTMLTag, JavaScriptStringCannotCloseTheScript)
{
    EXPECT_EQ(JavaScriptString("a\"b\\c\n</script><!--'"), "\"a\\\"b\\\\c\\n\\u003c/script\\u003e\\u003c!--\\u0027\"");
}

TEST(HTMLTag, JavaScriptStringEscapesEachSpecialCharacterWhereverItStands)
{
    for (const auto& [texto, esperado] : std::initializer_list<std::pair<std::string, std::string>>{
             {"", "\"\""},
             {"ação — 10%", "\"ação — 10%\""},
             {"\"", "\"\\\"\""},
             {"a\tb\rc\n", "\"a\\tb\\rc\\n\""},
             {std::string("\x01x\x1f\0", 4), "\"\\u0001x\\u001f\\u0000\""},
             {"&a'<b>", "\"\\u0026a\\u0027\\u003cb\\u003e\""},
             {"\\\\", "\"\\\\\\\\\""}})
    {
        EXPECT_EQ(JavaScriptString(texto), esperado) << texto;
        // Appended after what the text already holds, which stays as it was.
        std::string escrito = "x(";
        AppendJavaScriptString(escrito, texto);
        EXPECT_EQ(escrito, "x(" + esperado) << texto;
    }
}

TEST(HTMLTag, EverySpecialCharacterIsEscapedWhereverItStands)
{
    for (const auto& [texto, esperado] : std::initializer_list<std::pair<const char*, const char*>>{
             {"", ""},
             {"ação", "ação"},
             {"&", "&amp;"},
             {"<b>&&'\"", "&lt;b&gt;&amp;&amp;&#39;&quot;"},
             {"a & b <c> \"d\" 'e' f", "a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39; f"}})
    {
        EXPECT_EQ(HTMLEncode(texto), esperado) << texto;
        TIWHTMLTag tag("span");
        tag.AddStringParam("title", texto);
        tag.AddText(texto);
        tag.AddRawHTML("<br>");
        EXPECT_EQ(tag.Render(), "<span title=\"" + std::string(esperado) + "\">" + esperado + "<br></span>") << texto;
    }
}

TEST(HTMLTag, ChildrenAndAttributesCanBeReworked)
{
    TIWHTMLTag tag("a");
    tag.AddStringParam("href", "#");
    tag.AddStringParam("HREF", "x.html");
    tag.AddClass("btn");
    tag.AddClass(" btn-primary  disabled-link ");
    auto& icon = tag.AddTag("i");
    icon.AddClass("fa fa-sign-out");
    tag.AddText(" Sair");
    EXPECT_EQ(tag.Render(),
              "<a href=\"x.html\" class=\"btn btn-primary disabled-link\"><i class=\"fa fa-sign-out\"></i> Sair</a>");
    // Blanks add nothing; a class attribute without a value (or named in capitals) is the one that grows.
    TIWHTMLTag semValor("td");
    semValor.AddBoolParam("CLASS");
    semValor.AddClass("  ");
    EXPECT_EQ(semValor.Render(), "<td CLASS></td>");
    semValor.AddClass("ok");
    semValor.AddClass("b");
    EXPECT_EQ(semValor.Render(), "<td CLASS=\"ok b\"></td>");
    ASSERT_NE(tag.FindChild("I"), nullptr);
    auto child = tag.ExtractChild(tag.FindChild("i"));
    tag.RemoveParam("class");
    EXPECT_EQ(tag.Render(), "<a href=\"x.html\"> Sair</a>");
}

} // namespace
