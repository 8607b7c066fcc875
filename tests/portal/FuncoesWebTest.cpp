// The pages' shared helpers: typed dates, the time-clock grid's columns, badges, run-time links and columns, the
// temporary copy, style sheets and the cache folder's files.
#include "../platform/web/support/ServidorTeste.h"
#include "ContextoTeste.h"
#include "DataSet.h"
#include "IWApplication.h"
#include "IWControls.h"
#include "IWDBGridsRH.h"
#include "IWDrawDbListRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWMessage.h"
#include "IWPrivateFile.h"
#include "IWServer.h"
#include "LinkGrade.h"
#include "wFuncoesWeb.h"
#include "wModelo.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace
{

// The cases share one application, so each pass of the loop takes the alerts its own call queued
// and leaves nothing for the next.
TEST(FuncoesWeb, ValidaDataEditAgainstTheServersToday)
{
    ContextoTeste contexto;
    // The clock stands ten minutes before midnight: 15/06/2024 must still pass as today, while
    // 16/06/2024, only ten minutes ahead, must be refused as future.
    contexto.relogio = [] { return EncodeDateTime(2024, 6, 15, 23, 50, 0); };
    // The installation refers to contexto, which is declared first so that it is destroyed after
    // it.
    TInstalacaoContextoPortal instalado(contexto);
    TIWServer server(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>());
    TIWApplication app(server, "s");
    // validaDataEdit receives no application, yet its alert is read from app below; this scope
    // makes app the current one and must live as long as the calls.
    TIWRequestScope escopo(app, nullptr, nullptr);
    struct Caso
    {
        const char* data;
        bool valida;
        // The bare message, before MessageScript wraps it; empty when the date is accepted and no
        // alert may appear.
        const char* alerta;
    };
    // Two refusals are told apart. 99/99/9999 is no calendar date, so the alert quotes what was
    // typed; 31/12/9999 is a real date, passes that check and fails as later than today, with the
    // field's name in the alert. 31/12/1899 and 01/01/1900 sit on both sides of the earliest date
    // accepted, and 1/1/2020 fails because day and month need two digits.
    const Caso casos[] = {
        {"31/02/2020", false, "31/02/2020 não é uma data válida"},
        {"1/1/2020", false, "1/1/2020 não é uma data válida"},
        {"1/1/24", false, "1/1/24 não é uma data válida"},
        {"99/99/9999", false, "99/99/9999 não é uma data válida"},
        {"31/12/9999", false, "Data de admissão não pode ser maior que a data atual"},
        {"31/12/1899", false, "31/12/1899 não é uma data válida"},
        {"abc", false, "abc não é uma data válida"},
        {"16/06/2024", false, "Data de admissão não pode ser maior que a data atual"},
        {"15/06/2024", true, ""},
        {"01/01/1900", true, ""},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(validaDataEdit(c.data, "Data de admissão"), c.valida);
        // Taking the alerts also empties the queue. Otherwise the exact comparison below would
        // find the alerts of the earlier cases too.
        const std::vector<std::string> alertas = app.TakeInitProc();
        if (c.valida)
            EXPECT_TRUE(alertas.empty());
        else
            EXPECT_EQ(alertas, std::vector<std::string>{MessageScript(c.alerta, "Atenção")});
    }
}

TEST(FuncoesWeb, TimeClockColumnsFromWhatThePeriodHolds)
{
    struct Caso
    {
        bool quarto, terceiro, banco;
        const char* codigos;
    };
    // The fourth pair brings the third with it: quarto alone still gives E3S3E4S4, so the grid
    // never skips from the second pair to the fourth. The bank's codes come last, and the codes
    // are joined without a separator.
    const Caso casos[] = {{false, false, false, ""},         {false, true, false, "E3S3"},
                          {true, true, false, "E3S3E4S4"},   {true, false, false, "E3S3E4S4"},
                          {false, true, true, "E3S3BCBD"},   {false, false, true, "BCBD"},
                          {true, true, true, "E3S3E4S4BCBD"}};
    for (const Caso& c : casos)
        EXPECT_EQ(camposGrid(c.quarto, c.terceiro, c.banco), c.codigos);
}

TEST(FuncoesWeb, BadgesWriteTooltipsAsText)
{
    // A type without a badge, the empty one included, yields an empty string and not an empty
    // anchor, so the result can be joined to other markup unconditionally.
    EXPECT_EQ(getSpanTipoPessoa("C", "x"), "");
    EXPECT_EQ(getSpanTipoPessoa("", "x"), "");
    EXPECT_EQ(
        getSpanTipoPessoa("Func", "pull-left"),
        "<a class=\"pull-left bg-color-blue badge inbox-badge user-badge user-badge-funcionario\" rel=\"tooltip\" "
        "data-placement=\"right\" data-html=\"true\" data-original-title=\"&lt;h6&gt;&lt;b&gt;Funcionário"
        "&lt;/b&gt;&lt;/h6&gt;\"><span>Fc</span></a>");
    // This type shows an icon where the one above shows letters. Just the inner span is compared,
    // leaving the classes and tooltip of this badge unchecked.
    EXPECT_NE(getSpanTipoPessoa("U", "").find("<span><i class=\"fa fa-retweet\"></i></span>"), std::string::npos);
    // The tooltip's HTML shows the text "<b>x</b>": escaped for the tooltip, then for the attribute.
    const std::string icone = getSpanIconeGrid("!", "c", "bg", "", "<b>x</b>\"");
    // The helper's own h6 and b tags are escaped once, for the attribute, and the caller's text
    // twice. A browser undoes one level when it reads the attribute and the second when it shows
    // the tooltip as HTML, so the caller's tags appear as letters.
    EXPECT_NE(icone.find("data-original-title=\"&lt;h6&gt;&lt;b&gt;&amp;lt;b&amp;gt;x&amp;lt;/b&amp;gt;&amp;quot;"
                         "&lt;/b&gt;&lt;/h6&gt;\""),
              std::string::npos)
        << icone;
    // The first argument goes in as markup, untouched, while the second is text: the ampersand of
    // a&b is escaped twice. Swapping the arguments would show the icon's tags as words.
    EXPECT_EQ(getSimpleIcon("<i></i>", "a&b"),
              "<a rel=\"tooltip\" data-placement=\"right\" data-html=\"true\" data-original-title=\"&lt;h6&gt;&lt;b&gt;"
              "a&amp;amp;b&lt;/b&gt;&lt;/h6&gt;\"><span><i></i></span></a>");
}

TEST(FuncoesWeb, MasksPicturesAndAttributesOfTheMarkup)
{
    TIWServer server(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>());
    TIWApplication app(server, "s");
    auto* pagina = app.CreateForm<TWebModelo>();
    auto* foto = pagina->Create<TIWImage>("foto");
    foto->SetParent(pagina);
    foto->AltText = "foto";
    // The address is trimmed before it is written; the blanks around it must not reach the src
    // attribute.
    SetURLImageFile(foto, "  /files/img/avatars/ana.png ", "   ");
    auto* data = pagina->Create<TIWImage>("data");
    data->SetParent(pagina);
    data->Css = "form-control";
    // The mask classes are added after the class already set, separated by a space; replacing it
    // would lose form-control.
    addMask(data, "datepicker mask-data");
    std::string html = pagina->RenderPage();
    // A blank text leaves the alternative text the picture had.
    EXPECT_NE(html.find("src=\"/files/img/avatars/ana.png\" alt=\"foto\""), std::string::npos) << html;
    EXPECT_NE(html.find("class=\"form-control datepicker mask-data\""), std::string::npos) << html;
    // Address and text are handled separately: the script address never reaches the page, yet the
    // text is still trimmed to Ana and replaces the earlier one.
    SetURLImageFile(foto, "javascript:alert(1)", " Ana ");
    // html is a copy of the earlier render, so the page has to be rendered again for the change to
    // show.
    html = pagina->RenderPage();
    EXPECT_EQ(html.find("javascript:alert"), std::string::npos);
    EXPECT_NE(html.find("alt=\"Ana\""), std::string::npos);

    TIWHTMLTag tag("a");
    tag.AddStringParam("title", "Diga \"olá\"");
    tag.AddStringParam("data-x", "\"\"");
    tag.AddStringParam("alt", " ");
    tag.AddBoolParam("disabled");
    // The tag is changed in place, so this must come before Render. Quotes inside a value are
    // dropped, and a value made of nothing but quotes ends as an empty attribute. A blank value
    // and a parameter without a value stay as they were.
    RemoverAspasInvalidas(tag);
    EXPECT_EQ(tag.Render(), "<a title=\"Diga olá\" data-x=\"\" alt=\" \" disabled></a>");

    // The letter is compared exactly, without trimming: S with a blank before it falls to the
    // points description, as the empty type does.
    const std::pair<const char*, const char*> tipos[] = {
        {"S", "Média"}, {"P", "Média"}, {"T", "Por pontos"}, {"", "Por pontos"}, {" S", "Por pontos"}};
    for (const auto& [tipo, nome] : tipos)
        EXPECT_EQ(getDescTipoCalculo(tipo), nome) << tipo;
}

TEST(FuncoesWeb, ColumnsAndTheTemporaryCopy)
{
    TIWServer server(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>());
    TIWApplication app(server, "s");
    auto* pagina = app.CreateForm<TWebModelo>();
    auto* grid = pagina->Create<TIWDBGridRH>("grid");
    grid->Columns = {{"nome", "Nome", ""}, {"cargo", "Cargo", ""}};
    // A field the grid already shows is not added again, whatever title and position are asked
    // for. These two calls therefore change nothing, and the grid ends with four columns, not six.
    addColuna("nome", "Outra", grid, 1);
    addColuna("cargo", "Outra", grid, 0);
    // Position -1 appends and 0 inserts in front, so the order becomes s3, nome, cargo, e3 and
    // cargo moves from index 1 to 2.
    addColuna("e3", "E3", grid, -1);
    addColuna("s3", "S3", grid, 0);
    ASSERT_EQ(grid->Columns.size(), 4u);
    EXPECT_EQ(grid->Columns[0].DataField, "s3");
    EXPECT_EQ(grid->Columns[3].DataField, "e3");
    EXPECT_EQ(getIndexColumGrid(grid, "cargo"), 2);

    TDataSet origem, copia;
    origem.addFieldDef("nome", TFieldType::ftString, 20);
    origem.CreateDataSet();
    for (const char* nome : {"Ana", "Bia"})
    {
        origem.Append();
        origem.FieldByName("nome").setAsString(nome);
        origem.Post();
    }
    // The copy arrives without fields: the call gives it those of the source plus tmpid, numbered
    // from 1. It starts from the first record although the source was left on Bia, the last one
    // appended.
    putDataSetTmp(copia, origem);
    // The source is left past its last record; a caller that reads it again must go back to the
    // first one.
    EXPECT_TRUE(origem.Eof());
    ASSERT_EQ(copia.RecordCount(), 2);
    // The copy, by contrast, is left on its first record, ready to be read without a call to
    // First.
    EXPECT_EQ(copia.FieldByName("nome").AsString(), "Ana");
    EXPECT_EQ(copia.FieldByName("tmpid").AsInteger(), 1);
    copia.Next();
    EXPECT_EQ(copia.FieldByName("tmpid").AsInteger(), 2);
}

using link_grade::linkDe;

// The CSRF token of the page the browser shows: a page asked for anew would draw new row links.
std::string tokenDe(const std::string& pagina)
{
    // The match holds positions inside pagina, so the token is copied out before returning. A page
    // without a token gives an empty string.
    std::smatch m;
    return std::regex_search(pagina, m, std::regex("name=\"qx_csrf\" value=\"([0-9a-f]+)\"")) ? m[1].str()
                                                                                              : std::string();
}

// A page whose list writes a link per row, as the homes' lists do: Ana's under a name of her row's own, Bia's under a
// cell name; the click reads the name typed with it.
class TPaginaListaLinks : public TWebModelo
{
public:
    explicit TPaginaListaLinks(TIWApplication& app) : TWebModelo(app)
    {
        // The server builds the page itself, so the test reaches it through this pointer, which
        // follows the page built last.
        ultima = this;
        dados.addFieldDef("nome", TFieldType::ftString, 20);
        dados.CreateDataSet();
        for (const char* pessoa : {"Ana", "Bia"})
        {
            dados.Append();
            dados.FieldByName("nome").setAsString(pessoa);
            dados.Post();
        }
        lblTexto = Create<TIWLabel>("lblTexto");
        auto* nome = Create<TIWEdit>("txtNome");
        lista = Create<TIWDrawDbListRH>("lstLinhas");
        lista->DataSource = &fonte;
        // Runs for the row being drawn, with dados standing on that row, so the name has to be
        // read here and not when the click arrives.
        lista->OnDrawRow = [this, nome](TIWHTMLTag& tag, TIWRenderContext& context) {
            const std::string pessoa = dados.FieldByName("nome").AsString();
            // The handler captures no row. It learns which one was clicked from the sender's Hint,
            // and reads the edit's text at click time, after the posted form has been applied.
            auto mostrar = [this, nome](TIWControl* sender) {
                lblTexto->Caption = sender->Hint + ": " + (nome->Text.empty() ? "(nada)" : nome->Text);
            };
            // The last argument fixes the link's name; left empty, the list picks a cell name that
            // changes with the render. The test needs both kinds.
            lista->linkDaLinha(tag, TIWGridLink{.Hint = "ref-" + pessoa, .Caption = pessoa, .OnClick = mostrar},
                               context, pessoa == "Ana" ? "LNKANA" : "");
        };
    }

    static inline TPaginaListaLinks* ultima = nullptr;
    TDataSet dados;
    TDataSource fonte{&dados};
    TIWLabel* lblTexto;
    TIWDrawDbListRH* lista;
};

class ListaLinks : public ::testing::Test, protected ServidorTeste
{
protected:
    // Registered once for the suite, under the same name SetUp gives as the main form.
    static void SetUpTestSuite() { TIWFormRegistry::Register<TPaginaListaLinks>("TPaginaListaLinks"); }
    void SetUp() override
    {
        // The main form is named before the server starts, so that the first request for the root
        // address builds this page.
        TIWServer::SetMainForm("TPaginaListaLinks");
        start(std::make_unique<TIWServerControllerBase>());
    }
    void TearDown() override
    {
        stop();
        // The main form is a static setting that outlives the server, so it is cleared for the
        // tests that follow.
        TIWServer::SetMainForm("");
    }
};

// A row's link is written by the list, which keeps no control for it and answers its click with the form posted and
// the row's reference, never shown; a cell-named link of an older render reaches nothing.
TEST_F(ListaLinks, RowLinksAreAnsweredByTheListWithTheFormAndNoControlIsMadePerRow)
{
    Answer primeira = get("/");
    const std::string s = primeira.cookie;
    const std::string& html = primeira.response.body;
    // TXTNOME goes with every click, so an empty nome clears what an earlier click typed.
    const auto clicar = [&](const std::string& pagina, const std::string& controle, const std::string& nome) {
        return post(s,
                    {{"qx_csrf", tokenDe(pagina)}, {"qx_control", controle}, {"qx_event", "click"}, {"TXTNOME", nome}})
            .response.body;
    };
    EXPECT_NE(html.find("<a id=\"LNKANA\" href=\"javascript:void(0);\">Ana</a>"), std::string::npos) << html;
    // The page also lists the events each link answers; without this entry the anchor would be
    // drawn but its click not sent.
    EXPECT_NE(html.find("\"LNKANA\":{\"click\":true}"), std::string::npos) << html;
    EXPECT_EQ(html.find("ref-"), std::string::npos);
    const std::string bia = linkDe(html, "Bia");
    ASSERT_FALSE(bia.empty()) << html;

    const std::string ana = clicar(html, "LNKANA", "<Ana>");
    EXPECT_NE(ana.find("<span id=\"LBLTEXTO\">ref-Ana: &lt;Ana&gt;</span>"), std::string::npos) << ana;
    const std::string bia2 = linkDe(ana, "Bia");
    ASSERT_FALSE(bia2.empty());
    // A cell name belongs to one render: Bia's changes although her row did not, while LNKANA
    // stays the same.
    EXPECT_NE(bia2, bia);
    // Had the old link been answered, the label would read ref-Bia: (nada). It keeps Ana's text,
    // and the page is drawn again, so the next click takes its link from velho.
    const std::string velho = clicar(ana, bia, "");
    EXPECT_NE(velho.find("<span id=\"LBLTEXTO\">ref-Ana: &lt;Ana&gt;</span>"), std::string::npos) << velho;
    const std::string atual = clicar(velho, linkDe(velho, "Bia"), "");
    EXPECT_NE(atual.find("<span id=\"LBLTEXTO\">ref-Bia: (nada)</span>"), std::string::npos) << atual;

    // However many times it is drawn, the page holds the same components.
    TPaginaListaLinks* pagina = TPaginaListaLinks::ultima;
    ASSERT_NE(pagina, nullptr);
    const size_t componentes = pagina->Components().size();
    // The cookie keeps the same session. Without it a new session would build another page, and
    // ultima would no longer be the one counted.
    for (int i = 0; i < 3; ++i)
        get("/", s);
    EXPECT_EQ(pagina->Components().size(), componentes);
}

// A page whose grid shows a link and a pop-up per row, as the lists do.
class TPaginaGradeLinks : public TWebModelo
{
public:
    explicit TPaginaGradeLinks(TIWApplication& app) : TWebModelo(app)
    {
        ultima = this;
        dados.addFieldDef("nome", TFieldType::ftString, 20);
        dados.CreateDataSet();
        for (const char* nome : {"Ana", "Bia", "Caio"})
        {
            dados.Append();
            dados.FieldByName("nome").setAsString(nome);
            dados.Post();
        }
        lblClique = Create<TIWLabel>("lblClique");
        grade = Create<TIWDBGridRH>("dbgLinhas");
        grade->DataSource = &fonte;
        grade->Columns = {{"", "", ""}, {"nome", "Nome", ""}};
        grade->OnRenderCell = [this](TIWGridCell& cell, int linha, int coluna) {
            // Row 0 is the header and data rows count from 1, so Ana is ref-1, Bia ref-2,
            // disabled, and Caio ref-3, with a confirmation.
            if (linha == 0)
                return;
            // The first column has no field, so its content comes entirely from this markup; the
            // second turns the text already in the cell into the link's caption.
            if (coluna == 0)
                cell.Markup = "<i class=\"fa fa-info\"></i>";
            else
                cell.Link = TIWGridLink{.Hint = "ref-" + std::to_string(linha),
                                        .Caption = cell.Text,
                                        .Confirmation = linha == 3 ? "Abrir Caio?" : "",
                                        .OnClick = [this](TIWControl* s) { lblClique->Caption = "aberto " + s->Hint; },
                                        .Enabled = linha != 2};
        };
    }

    static inline TPaginaGradeLinks* ultima = nullptr;
    TDataSet dados;
    TDataSource fonte{&dados};
    TIWLabel* lblClique;
    TIWDBGridRH* grade;
};

class GradeLinks : public ::testing::Test, protected ServidorTeste
{
protected:
    static void SetUpTestSuite() { TIWFormRegistry::Register<TPaginaGradeLinks>("TPaginaGradeLinks"); }
    void SetUp() override
    {
        TIWServer::SetMainForm("TPaginaGradeLinks");
        start(std::make_unique<TIWServerControllerBase>());
    }
    void TearDown() override
    {
        stop();
        TIWServer::SetMainForm("");
    }

    void clicksAnswered();
};

// The grid keeps no control per cell between requests, yet every click of a link it showed last reaches its handler
// with the row's reference, which the page never shows; a disabled link, a link of an older render and a made-up id
// reach nothing.
TEST_F(GradeLinks, CellLinksAreAnsweredByTheGridAndTheirControlsDoNotPileUp)
{
    clicksAnswered();
}

// The clicks form a chain: Caio's sets the label, three ignored ones must leave it alone, and
// Ana's changes it, proving the page still answers afterwards.
void GradeLinks::clicksAnswered()
{
    Answer primeira = get("/");
    const std::string s = primeira.cookie;
    const std::string& html = primeira.response.body;
    // A click posted from the page shown (its token read from that page, not from a page asked for anew).
    const auto clicar = [&](const std::string& pagina, const std::string& controle) {
        return post(s, {{"qx_csrf", tokenDe(pagina)}, {"qx_control", controle}, {"qx_event", "click"}}).response.body;
    };
    for (const char* ref : {"ref-1", "ref-2", "ref-3"})
        EXPECT_EQ(html.find(ref), std::string::npos) << ref;
    const std::string ana = linkDe(html, "Ana"), bia = linkDe(html, "Bia"), caio = linkDe(html, "Caio");
    ASSERT_FALSE(ana.empty() || bia.empty() || caio.empty()) << html;
    // An enabled link is listed with its click, a confirmation adds its question, and a disabled
    // link has no entry at all, though its caption is still drawn.
    EXPECT_NE(html.find("\"" + ana + "\":{\"click\":true}"), std::string::npos) << html;
    EXPECT_NE(html.find("\"" + caio + "\":{\"click\":true,\"confirm\":\"Abrir Caio?\"}"), std::string::npos);
    EXPECT_EQ(html.find("\"" + bia + "\":"), std::string::npos);

    // The question is put by the browser; a click posted directly runs without any sign of an
    // answer.
    const std::string clique = clicar(html, caio);
    EXPECT_NE(clique.find("<span id=\"LBLCLIQUE\">aberto ref-3</span>"), std::string::npos) << clique;
    // The page was drawn again with new links: those of the render before are answered no more, nor a disabled
    // link or a made-up id.
    const std::string caio2 = linkDe(clique, "Caio"), ana2 = linkDe(clique, "Ana"), bia2 = linkDe(clique, "Bia");
    ASSERT_FALSE(caio2.empty() || ana2.empty() || bia2.empty());
    EXPECT_NE(caio2, caio);
    // Follows the latest page, since each answer is a new render and the next click must carry
    // that page's token.
    std::string atual = clique;
    // Three different reasons for silence: ana is enabled but from the first render, bia2 is
    // current but disabled, and the last id was never drawn.
    for (const std::string& mudo : {ana, bia2, std::string("LNKGRID000000000000")})
    {
        atual = clicar(atual, mudo);
        EXPECT_NE(atual.find("<span id=\"LBLCLIQUE\">aberto ref-3</span>"), std::string::npos) << mudo;
    }
    atual = clicar(atual, linkDe(atual, "Ana"));
    EXPECT_NE(atual.find("<span id=\"LBLCLIQUE\">aberto ref-1</span>"), std::string::npos);

    // However many times it is drawn, the page holds the same components.
    TPaginaGradeLinks* pagina = TPaginaGradeLinks::ultima;
    ASSERT_NE(pagina, nullptr);
    const size_t componentes = pagina->Components().size();
    for (int i = 0; i < 3; ++i)
        get("/", s);
    EXPECT_EQ(pagina->Components().size(), componentes);
    // A search limited to position 0 tests for the prefix: no component left on the page may be a
    // cell link.
    for (const auto& c : pagina->Components())
        EXPECT_NE(c->Name().rfind("lnkGrid", 0), 0u) << c->Name();
}

TEST(FuncoesWeb, StyleSheetsAndTheCacheFolderStayInTheirPlaces)
{
    // The random suffix keeps runs that share the temporary folder from meeting each other's
    // files.
    const auto raiz = std::filesystem::temp_directory_path() / ("qx-funcoes-" + RandomHex(4));
    std::filesystem::create_directories(raiz / "files" / "kv9" / "css" / "custom");
    std::ofstream(raiz / "files" / "kv9" / "css" / "custom" / "proprio.css") << "body{}";
    TIWServerOptions opcoes;
    opcoes.filesDir = (raiz / "files").string();
    auto controller = std::make_unique<TIWServerControllerBase>();
    // Set while the controller is still held here, before it is moved into the server.
    controller->CacheDir = (raiz / "cache").string();
    std::filesystem::create_directories(raiz / "cache");
    TIWServer server(opcoes, std::move(controller));
    TIWApplication app(server, "s");
    TIWRequestScope escopo(app, nullptr, nullptr);
    auto* pagina = app.CreateForm<TWebModelo>();

    // Drops whatever the page already had in its header, so the list compared below holds just
    // what these calls add.
    pagina->ExtraHeader.clear();
    addCssExtraHeader(pagina, "proprio.css");
    addCssExtraHeader(pagina, "outro.css");
    addCssExtraHeader(pagina, "../../segredo.css");
    // The link to the css folder is written without looking for the file; the custom one only when
    // the file exists, as proprio.css does and outro.css does not. Custom comes second so that its
    // rules win over equal ones before it. The name that climbs out of the folder adds nothing.
    EXPECT_EQ(
        pagina->ExtraHeader,
        (std::vector<std::string>{"<link type=\"text/css\" rel=\"stylesheet\" href=\"/files/kv9/css/proprio.css\" />",
                                  "<link type=\"text/css\" rel=\"stylesheet\" "
                                  "href=\"/files/kv9/css/custom/proprio.css\" />",
                                  "<link type=\"text/css\" rel=\"stylesheet\" href=\"/files/kv9/css/outro.css\" />"}));

    // The user's folder is emptied; a link inside it goes, what it points to stays; nothing outside is touched.
    std::ofstream(raiz / "fora.txt") << "fica";
    // The answer is relative and ends in a slash, while the folder itself is created under
    // CacheDir.
    EXPECT_EQ(checkPathUser("imagens", 7), "imagens/7/");
    const auto pasta = raiz / "cache" / "imagens" / "7";
    ASSERT_TRUE(std::filesystem::is_directory(pasta));
    std::ofstream(pasta / "a.pdf") << "x";
    std::filesystem::create_directories(pasta / "sub");
    std::ofstream(pasta / "sub" / "b.pdf") << "x";
    std::filesystem::create_symlink(raiz / "fora.txt", pasta / "link.txt");
    // The pattern picks a.pdf alone: the subfolder stays, and the link does not match.
    deletaArquivo("*.pdf", pasta.string());
    EXPECT_FALSE(std::filesystem::exists(pasta / "a.pdf"));
    EXPECT_TRUE(std::filesystem::exists(pasta / "sub"));
    EXPECT_TRUE(std::filesystem::is_symlink(pasta / "link.txt"));
    checkPathUser("imagens", 7);
    EXPECT_TRUE(std::filesystem::is_empty(pasta));
    EXPECT_TRUE(std::filesystem::exists(raiz / "fora.txt"));
    deletaArquivo("*.*", raiz.string());
    // This path begins with the cache folder but resolves to its parent, so comparing the text of
    // the paths would not be enough to leave fora.txt alone.
    deletaArquivo("*.*", (raiz / "cache" / "..").string());
    EXPECT_TRUE(std::filesystem::exists(raiz / "fora.txt"));
    // A folder name that climbs out is refused with an exception, not with an empty path a caller
    // might go on to use.
    EXPECT_THROW(checkPathUser("../fora", 1), EBaseException);

    // Temporary names never repeat.
    std::set<std::string> nomes;
    for (int i = 0; i < 200; ++i)
        nomes.insert(getFileNameTemp(".pdf"));
    // The set drops duplicates, so 200 entries mean that no name came twice.
    EXPECT_EQ(nomes.size(), 200u);
    EXPECT_TRUE(std::regex_match(*nomes.begin(), std::regex("[0-9]{16}[0-9a-f]{16}\\.pdf")));
    std::filesystem::remove_all(raiz);
}

} // namespace
