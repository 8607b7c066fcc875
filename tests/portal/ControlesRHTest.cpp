// The portal's controls write the exact markup the theme and the page scripts expect; text from captions and data is
// always escaped.
#include "IWApplication.h"
#include "IWCheckboxRH.h"
#include "IWDBComboboxGroupRH.h"
#include "IWDBGridsRH.h"
#include "IWDBImageRH.h"
#include "IWEditRH.h"
#include "IWFileUploaderRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWListboxRH.h"
#include "IWModalRH.h"
#include "IWRadioGroupRH.h"
#include "IWRenderContext.h"
#include "IWServer.h"
#include "IWTHTMLListRH.h"
#include "IWTemplateProcessor.h"
#include "LinkGrade.h"
#include "uDrawPopUpGrid.h"
#include "uLookupCheckBoxs.h"
#include "wUserSession.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace
{

const std::string kMal = "<script>x</script>";
const std::string kMalEscapado = "&lt;script&gt;x&lt;/script&gt;";

class TFormaVazia : public TIWAppForm
{
public:
    using TIWAppForm::TIWAppForm;
};

class ControlesRHTest : public ::testing::Test
{
protected:
    ControlesRHTest() : server(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>()), app(server, "s")
    {
        form = app.CreateForm<TFormaVazia>();
    }

    std::string render(TIWControl& control)
    {
        TIWRenderContext context(*form);
        auto tag = control.RenderTag(context);
        startup = context.StartupLines();
        rendered = context.Rendered();
        return tag ? tag->Render() : std::string("(nada)");
    }

    TIWServer server;
    TIWApplication app;
    TFormaVazia* form = nullptr;
    std::vector<std::string> startup;
    std::set<std::string> rendered;
};

TEST_F(ControlesRHTest, Link)
{
    struct Caso
    {
        const char* nome;
        std::function<void(TIWLinkRH&)> ajustar;
        std::string html;
    };
    const std::vector<Caso> casos = {
        {"imagem e ícone: só a imagem",
         [](TIWLinkRH& l) {
             l.ImageOptions = {"/files/img/a.png", "Logo", "img-responsive"};
             l.IconOptions.Css = "fa fa-home";
         },
         "<a id=\"LNK\" href=\"javascript:void(0);\"><img class=\"img-responsive\" src=\"/files/img/a.png\" "
         "alt=\"Logo\"></a>"},
        {"só o ícone", [](TIWLinkRH& l) { l.IconOptions.Css = "fa fa-home"; },
         "<a id=\"LNK\" href=\"javascript:void(0);\"><i class=\"fa fa-home\"></i></a>"},
        {"ícone à esquerda do texto aparado",
         [](TIWLinkRH& l) {
             l.IconOptions = {"fa fa-home", TIconPosition::ipLeft};
         },
         "<a id=\"LNK\" href=\"javascript:void(0);\"><i class=\"fa fa-home\"></i> " + kMalEscapado + "</a>"},
        {"ícone à direita de um elemento de texto",
         [](TIWLinkRH& l) {
             l.IconOptions = {"fa fa-home", TIconPosition::ipRight};
             l.TextOptions = {"hidden-xs", "span"};
         },
         "<a id=\"LNK\" href=\"javascript:void(0);\"><span class=\"hidden-xs\">" + kMalEscapado +
             "</span><i class=\"fa fa-home\"></i></a>"},
        {"só o elemento de texto",
         [](TIWLinkRH& l) {
             l.TextOptions = {"", "b"};
         },
         "<a id=\"LNK\" href=\"javascript:void(0);\"><b>" + kMalEscapado + "</b></a>"},
        {"desabilitado",
         [](TIWLinkRH& l) {
             l.Css = "btn";
             l.Enabled = false;
         },
         "<a id=\"LNK\" class=\"btn disabled-link\" disabled=\"true\">" + kMalEscapado + "</a>"},
    };
    for (const auto& caso : casos)
    {
        auto* link = form->Create<TIWLinkRH>("lnk");
        link->Caption = "  " + kMal + "  ";
        if (caso.nome != std::string("ícone à esquerda do texto aparado"))
            link->Caption = kMal;
        caso.ajustar(*link);
        EXPECT_EQ(render(*link), caso.html) << caso.nome;
        form->FreeComponent(link);
    }
}

TEST_F(ControlesRHTest, EditMemoELabel)
{
    auto* senha = form->Create<TIWEditRH>("txtSenha");
    senha->PasswordPrompt = true;
    senha->InputType = "email";
    senha->Text = "segredo";
    EXPECT_EQ(render(*senha), "<input id=\"TXTSENHA\" type=\"password\" name=\"TXTSENHA\" value=\"\">");

    auto* email = form->Create<TIWEditRH>("txtEmail");
    email->InputType = "email";
    email->PlaceHolder = "seu@email";
    email->Text = kMal;
    EXPECT_EQ(render(*email), "<input id=\"TXTEMAIL\" type=\"email\" name=\"TXTEMAIL\" value=\"" + kMalEscapado +
                                  "\" placeholder=\"seu@email\">");

    auto* memo = form->Create<TIWMemoRH>("txtMemo");
    memo->Text = kMal;
    EXPECT_EQ(render(*memo), "<textarea id=\"TXTMEMO\" name=\"TXTMEMO\" rows=\"3\">\n" + kMalEscapado + "</textarea>");

    auto* label = form->Create<TIWLabelRH>("lblNome");
    label->Caption = kMal;
    label->OnHTMLTagAsync = [](TIWControl*, TIWHTMLTag& tag) { tag.AddClass("atualizado"); };
    EXPECT_EQ(render(*label), "<span id=\"LBLNOME\" class=\"atualizado\">" + kMalEscapado + "</span>");
}

TEST_F(ControlesRHTest, ControlesDeDadosMostramOCampoComoEleSeExibe)
{
    TDataSet ds;
    ds.addFieldDef("cpf", TFieldType::ftString, 11);
    ds.addFieldDef("nome", TFieldType::ftString, 60);
    ds.addFieldDef("foto", TFieldType::ftBlob);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("cpf").setAsString("12345678901");
    ds.FieldByName("nome").setAsString(kMal);
    ds.Post();
    ds.FieldByName("cpf").EditMask = "000\\.000\\.000\\-00;0;_";
    ds.FieldByName("nome").OnGetText = [](TField& f, std::string& texto, bool exibicao) {
        texto = exibicao ? "Nome: " + f.AsString() : f.AsString();
    };
    TDataSource fonte{&ds};

    auto* cpf = form->Create<TIWDBLabelRH>("lblCpf");
    cpf->DataSource = &fonte;
    cpf->DataField = "cpf";
    EXPECT_EQ(render(*cpf), "<span id=\"LBLCPF\">123.456.789-01</span>");
    auto* nome = form->Create<TIWDBLabelRH>("lblNome");
    nome->DataSource = &fonte;
    nome->DataField = "nome";
    EXPECT_EQ(render(*nome), "<span id=\"LBLNOME\">Nome: " + kMalEscapado + "</span>");
    auto* edit = form->Create<TIWDBEditRH>("txtNome");
    edit->DataSource = &fonte;
    edit->DataField = "nome";
    EXPECT_EQ(render(*edit), "<input id=\"TXTNOME\" type=\"text\" name=\"TXTNOME\" value=\"" + kMalEscapado + "\">");

    // A picture that is not JPEG, PNG or GIF shows the blank picture; without one, an empty span.
    auto* foto = form->Create<TIWDBImageRH>("imgFoto");
    foto->DataSource = &fonte;
    foto->DataField = "foto";
    foto->AltText = "me";
    EXPECT_EQ(render(*foto), "<span id=\"IMGFOTO\"></span>");
    foto->BlankImageURL = "/files/img/blank.png";
    EXPECT_EQ(render(*foto), "<img id=\"IMGFOTO\" src=\"/files/img/blank.png\" alt=\"me\">");
    ds.Edit();
    ds.FieldByName("foto").setAsString("<svg onload=alert(1)>");
    ds.Post();
    EXPECT_EQ(render(*foto), "<img id=\"IMGFOTO\" src=\"/files/img/blank.png\" alt=\"me\">");
    foto->Container = std::make_unique<TIWHTMLTag>("div");
    foto->Container->AddStringParam("class", "moldura");
    EXPECT_EQ(render(*foto), "<div class=\"moldura\"><img id=\"IMGFOTO\" src=\"/files/img/blank.png\" alt=\"me\">"
                             "</div>");
    EXPECT_EQ(foto->Css, "moldura");

    EXPECT_EQ(tipoImagem("\xFF\xD8\xFF\xE0"), "image/jpeg");
    EXPECT_EQ(tipoImagem("\x89PNG\r\n\x1A\n..."), "image/png");
    EXPECT_EQ(tipoImagem("GIF89a"), "image/gif");
    EXPECT_EQ(tipoImagem("<svg"), "");
}

// The picture goes to one file of the session's cache folder while the field holds the same bytes: a page rendered
// again and again must not pile a new file up each time, though every render gets an address of its own.
TEST_F(ControlesRHTest, FotoReaproveitaOArquivoEnquantoOsBytesSaoOsMesmos)
{
    TDataSet ds;
    ds.addFieldDef("foto", TFieldType::ftBlob);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("foto").setAsString("\xFF\xD8\xFF\xE0primeira");
    ds.Post();
    TDataSource fonte{&ds};
    auto* foto = form->Create<TIWDBImageRH>("imgFoto");
    foto->DataSource = &fonte;
    foto->DataField = "foto";
    const auto arquivos = [this] {
        std::vector<std::string> conteudos;
        for (const auto& e : std::filesystem::directory_iterator(app.CacheDir()))
        {
            std::ifstream in(e.path(), std::ios::binary);
            conteudos.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return conteudos;
    };
    const auto src = [](const std::string& html) {
        const size_t i = html.find("src=\"") + 5;
        return html.substr(i, html.find('"', i) - i);
    };

    const std::string primeiro = src(render(*foto));
    const std::string segundo = src(render(*foto));
    EXPECT_NE(primeiro, segundo);
    EXPECT_EQ(arquivos(), std::vector<std::string>{"\xFF\xD8\xFF\xE0primeira"});

    // Other bytes replace the file; the control gone, its file goes too.
    ds.Edit();
    ds.FieldByName("foto").setAsString("GIF89asegunda");
    ds.Post();
    render(*foto);
    EXPECT_EQ(arquivos(), std::vector<std::string>{"GIF89asegunda"});
    form->FreeComponent(foto);
    EXPECT_TRUE(arquivos().empty());
}

// In a portal session the photo's file outlives the page: the next page showing the same bytes (the candidate's photo
// on every step of his résumé) hands out a new address to it instead of writing it again, and the file goes with the
// session.
TEST_F(ControlesRHTest, FotoDaSessaoServeAsPaginasSeguintes)
{
    app.SetData(std::make_unique<TUserSession>());
    TDataSet ds;
    ds.addFieldDef("foto", TFieldType::ftBlob);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("foto").setAsString("\xFF\xD8\xFF\xE0"
                                       "candidato");
    ds.Post();
    TDataSource fonte{&ds};
    const auto arquivos = [this] {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(app.CacheDir()))
            ++n;
        return n;
    };
    const auto mostrar = [&](TFormaVazia& pagina) {
        auto* foto = pagina.Create<TIWDBImageRH>("imgFoto");
        foto->DataSource = &fonte;
        foto->DataField = "foto";
        TIWRenderContext context(pagina);
        const std::string html = foto->RenderTag(context)->Render();
        const size_t i = html.find("src=\"") + 5;
        return std::pair{foto, html.substr(i, html.find('"', i) - i)};
    };

    auto [primeira, enderecoPrimeira] = mostrar(*form);
    auto* outraPagina = app.CreateForm<TFormaVazia>();
    auto [segunda, enderecoSegunda] = mostrar(*outraPagina);
    EXPECT_NE(enderecoPrimeira, enderecoSegunda);
    EXPECT_EQ(arquivos(), 1u);
    // Both pages gone, the file stays for the next one, which writes nothing.
    primeira->entregarArquivo(app);
    form->FreeComponent(primeira);
    outraPagina->FreeComponent(segunda);
    EXPECT_EQ(arquivos(), 1u);
    auto* quarta = mostrar(*app.CreateForm<TFormaVazia>()).first;
    EXPECT_EQ(arquivos(), 1u);

    // Other bytes get a file of their own; the session gone, its files go.
    ds.Edit();
    ds.FieldByName("foto").setAsString("GIF89aoutra");
    ds.Post();
    auto [terceira, enderecoTerceira] = mostrar(*app.CreateForm<TFormaVazia>());
    EXPECT_EQ(arquivos(), 2u);
    terceira->Owner()->FreeComponent(terceira);
    app.SetData(nullptr);
    EXPECT_EQ(arquivos(), 1u) << "the page still showing the first photo keeps its file";
    quarta->Owner()->FreeComponent(quarta);
    EXPECT_EQ(arquivos(), 0u);
}

TEST_F(ControlesRHTest, ListaECheckbox)
{
    auto* lista = form->Create<TIWListboxRH>("lstOpcoes");
    lista->Items = {"Um", "<b>Dois</b>"};
    lista->ItemIndex = 1;
    lista->Enabled = false;
    EXPECT_EQ(render(*lista), "<select id=\"LSTOPCOES\" class=\"custom-scroll custom-listbox\" name=\"LSTOPCOES\" "
                              "size=\"10\" disabled><option value=\"0\">Um</option><option value=\"1\" "
                              "selected>&lt;b&gt;Dois&lt;/b&gt;</option></select>");
    EXPECT_EQ(startup, std::vector<std::string>{"setEnabled(\"LSTOPCOES\",false);"});
    EXPECT_EQ(lista->getAlignSelectedFunction(),
              "var $s = $(\"#LSTOPCOES\");var optionTop = $s.find('[value=\"1\"]').offset().top;var selectTop = "
              "$s.offset().top;$s.scrollTop($s.scrollTop() + (optionTop - selectTop));");
    lista->ItemIndex = -1;
    EXPECT_EQ(lista->getAlignSelectedFunction(), "");

    auto* check = form->Create<TIWCheckboxRH>("chkAceite");
    check->Caption = kMal;
    check->Css = "checkbox";
    check->CheckboxClass = "checkbox style-0";
    check->HasBorderTag = true;
    check->Enabled = false;
    check->Checked = true;
    EXPECT_EQ(render(*check), "<label id=\"CHKACEITE\" class=\"checkbox state-disabled\"><input type=\"checkbox\" "
                              "id=\"CHKACEITE_INPUT\" name=\"CHKACEITE\" value=\"on\" checked disabled "
                              "class=\"checkbox style-0\"><i></i><span>" +
                                  kMalEscapado + "</span></label>");

    auto* radio = form->Create<TIWRadioButtonRH>("rdbSim");
    radio->Caption = kMal;
    radio->Css = "radio";
    EXPECT_EQ(render(*radio), "<label id=\"RDBSIM\" class=\"radio\"><input type=\"radio\" id=\"RDBSIM_INPUT\" "
                              "name=\"RDBSIM\" value=\"RDBSIM\" class=\"radio\"><span>" +
                                  kMalEscapado + "</span></label>");
}

TEST_F(ControlesRHTest, ComboAgrupado)
{
    TDataSet grupos;
    grupos.addFieldDef("id", TFieldType::ftString, 10);
    grupos.addFieldDef("nome", TFieldType::ftString, 60);
    grupos.CreateDataSet();
    for (auto [id, nome] : {std::pair{"1", "Equipe <A>"}, std::pair{"2", "Equipe B"}})
    {
        grupos.Append();
        grupos.FieldByName("id").setAsString(id);
        grupos.FieldByName("nome").setAsString(nome);
        grupos.Post();
    }
    auto* combo = form->Create<TIWDBComboboxGroupRH>("cmbPessoa");
    combo->addItem("10", "Ana", "2");
    combo->addItem("11", "Bia", "");
    combo->addItem("12", "Caio", "1");
    combo->addItem("13", "Davi", "9");
    // Without an open group data set it is a plain combo.
    EXPECT_EQ(render(*combo), "<select id=\"CMBPESSOA\" class=\"select2\" name=\"CMBPESSOA\"><option value=\"-1\" "
                              "selected>-- Selecione --</option><option value=\"0\">Ana</option><option "
                              "value=\"1\">Bia</option><option value=\"2\">Caio</option><option "
                              "value=\"3\">Davi</option></select>");
    combo->GroupOptions().DataSource.DataSet = &grupos;
    combo->GroupOptions().FieldLink = "id";
    combo->GroupOptions().FieldName = "nome";
    EXPECT_EQ(render(*combo), "<select id=\"CMBPESSOA\" class=\"select2\" name=\"CMBPESSOA\"><option "
                              "value=\"-1\"></option><optgroup label=\"Equipe B\"><option "
                              "value=\"0\">Ana</option></optgroup><optgroup label=\"SEM GRUPO\"><option "
                              "value=\"1\">Bia</option></optgroup><optgroup label=\"Equipe &lt;A&gt;\"><option "
                              "value=\"2\">Caio</option></optgroup><optgroup label=\"\"><option "
                              "value=\"3\">Davi</option></optgroup></select>");
    combo->AgruparItensSemGrupo = false;
    combo->addItemTodos("Todos");
    combo->ItemIndex = 2;
    const std::string html = render(*combo);
    EXPECT_EQ(html.substr(0, html.find("<optgroup")),
              "<select id=\"CMBPESSOA\" class=\"select2\" name=\"CMBPESSOA\"><option value=\"1\">Bia</option>"
              "<option value=\"4\">Todos</option>");
    EXPECT_EQ(combo->getItemCodigo(0), "12");
    EXPECT_EQ(combo->getItemDescricao(3), "Davi");
    EXPECT_EQ(combo->getItemCodigo(std::string("Bia")), "11");
    EXPECT_EQ(combo->getItemIndice(" 13 "), 3);
    EXPECT_EQ(combo->getItemIndice("99"), -1);
}

class GradeTest : public ControlesRHTest
{
protected:
    GradeTest()
    {
        ds.addFieldDef("codigo", TFieldType::ftInteger);
        ds.addFieldDef("nome", TFieldType::ftString, 60);
        ds.CreateDataSet();
        for (auto [codigo, nome] : {std::pair{1, "Ana"}, std::pair{2, "<b>Bia</b>"}, std::pair{3, "Caio"}})
        {
            ds.Append();
            ds.FieldByName("codigo").setAsInteger(codigo);
            ds.FieldByName("nome").setAsString(nome);
            ds.Post();
        }
        ds.setRecNo(2);
        grade = form->Create<TIWDBGridRH>("dbgPessoas");
        grade->DataSource = &fonte;
        grade->Css = "table";
        grade->Columns = {{"codigo", "Código", ""}, {"nome", "Nome", ""}};
    }

    TDataSet ds;
    TDataSource fonte{&ds};
    TIWDBGridRH* grade;
};

TEST_F(GradeTest, TitulosIdsEMesclagem)
{
    grade->GenerateCellID = true;
    grade->RowLimit = 2;
    grade->OnRenderCell = [](TIWGridCell& cell, int linha, int coluna) {
        if (linha == 1 && coluna == 0)
            cell.Css = "table"; // the grid's own classes on a cell are cleaned away
        if (linha == 2 && coluna == 1)
            cell.Css = "destaque";
    };
    grade->OnHTMLHeadCol = [](int, TIWHTMLTag& th) { th.AddStringParam("data-class", "expand"); };
    EXPECT_EQ(render(*grade),
              "<table id=\"DBGPESSOAS\" class=\"table\"><thead><tr><th data-class=\"expand\">Código</th>"
              "<th data-class=\"expand\">Nome</th></tr></thead>"
              "<tr id=\"G0row1\"><td id=\"G0c0r1\">1</td><td id=\"G0c1r1\">Ana</td></tr>"
              "<tr id=\"G0row2\"><td id=\"G0c0r2\">2</td><td class=\"destaque\" id=\"G0c1r2\">&lt;b&gt;Bia&lt;/b&gt;"
              "</td></tr></table>");
    EXPECT_EQ(ds.RecNo(), 2);

    grade->ShowTitles = false;
    grade->RowLimit = 0;
    grade->GenerateCellID = false;
    grade->OnMergeColumns = [](int linha, int coluna, TIWHTMLTag&) { return linha == 3 && coluna == 1; };
    EXPECT_EQ(render(*grade), "<table id=\"DBGPESSOAS\" class=\"table\"><tr><td>1</td><td>Ana</td></tr><tr><td>2</td>"
                              "<td class=\"destaque\">&lt;b&gt;Bia&lt;/b&gt;</td></tr><tr><td colspan=\"2\" "
                              "style=\"border-collapse: collapse;\">Caio</td></tr></table>");
}

// Cells are written as text when nothing reads them as elements afterwards: the markup is the same as the elements'.
TEST_F(GradeTest, CelulasEscritasComoTextoIguaisAsDeElementos)
{
    grade->OnRenderCell = [&](TIWGridCell& cell, int linha, int coluna) {
        if (linha == 1 && coluna == 0)
            cell.Css = "table"; // the grid's own class goes
        if (linha == 2 && coluna == 0)
            cell.Css = "  hidden-xs   destaque "; // blanks as AddClass leaves them
        if (linha == 2 && coluna == 1)
            cell.Css = "a\"b";
        if (linha == 3 && coluna == 1)
            cell.Markup = "<b>" + cell.Text + "</b>";
        // A link with markup after it (a chart's month: its button, then its bars); the text gives way to both.
        if (linha == 3 && coluna == 0)
        {
            cell.Link = TIWGridLink{.Hint = "3", .Css = "btn", .Icon = {"fa fa-plus", TIconPosition::ipOnly}};
            cell.Markup = "<div class=\"barra\"></div>";
        }
    };
    const auto semIds = link_grade::semNumerosDeCelula;
    const std::string comoTexto = render(*grade);
    EXPECT_EQ(semIds(comoTexto),
              "<table id=\"DBGPESSOAS\" class=\"table\"><thead><tr><th>Código</th><th>Nome</th></tr></thead>"
              "<tr><td>1</td><td>Ana</td></tr>"
              "<tr><td class=\"hidden-xs destaque\">2</td><td class=\"a&quot;b\">&lt;b&gt;Bia&lt;/b&gt;</td></tr>"
              "<tr><td><a id=\"LNKGRID\" class=\"btn\" href=\"javascript:void(0);\"><i class=\"fa fa-plus\"></i></a>"
              "<span id=\"LBLCELULA\"><div class=\"barra\"></div></span></td>"
              "<td><span id=\"LBLCELULA\"><b>Caio</b></span></td></tr></table>");
    grade->OnHTMLDrawCell = [](int, int, TIWHTMLTag&) {};
    EXPECT_EQ(semIds(render(*grade)), semIds(comoTexto));

    // Rows as text stop at the row limit; a row hook still gets its rows as elements, their cells written as text.
    grade->OnHTMLDrawCell = nullptr;
    grade->RowLimit = 2;
    const std::string duas = "<table id=\"DBGPESSOAS\" class=\"table\"><thead><tr><th>Código</th><th>Nome</th></tr>"
                             "</thead><tr><td>1</td><td>Ana</td></tr><tr><td class=\"hidden-xs destaque\">2</td><td "
                             "class=\"a&quot;b\">&lt;b&gt;Bia&lt;/b&gt;</td></tr></table>";
    EXPECT_EQ(render(*grade), duas);
    grade->OnHTMLDrawRow = [](int linha, TIWHTMLTag& tr) { tr.AddStringParam("data-linha", std::to_string(linha)); };
    EXPECT_EQ(render(*grade), "<table id=\"DBGPESSOAS\" class=\"table\"><thead><tr><th>Código</th><th>Nome</th>"
                              "</tr></thead><tr data-linha=\"1\"><td>1</td><td>Ana</td></tr><tr data-linha=\"2\"><td "
                              "class=\"hidden-xs destaque\">2</td><td class=\"a&quot;b\">&lt;b&gt;Bia&lt;/b&gt;</td>"
                              "</tr></table>");
}

// A field two columns show (one for wide screens, one for phones) is read once per row, and each column shows the
// field's text whatever the page made of the other column's cell.
TEST_F(GradeTest, CampoDeDuasColunasLidoUmaVezPorLinha)
{
    int leituras = 0;
    ds.FieldByName("nome").OnGetText = [&leituras](TField& f, std::string& texto, bool) {
        ++leituras;
        texto = f.AsString() + "!";
    };
    grade->ShowTitles = false;
    grade->Columns = {{"nome", "Nome", ""}, {"codigo", "Código", ""}, {"nome", "Nome", "visible-xs"}};
    grade->OnRenderCell = [](TIWGridCell& cell, int linha, int coluna) {
        if (linha == 1 && coluna == 0)
            cell.Text = "(" + cell.Text + ")";
    };
    EXPECT_EQ(render(*grade), "<table id=\"DBGPESSOAS\" class=\"table\"><tr><td>(Ana!)</td><td>1</td><td "
                              "class=\"visible-xs\">Ana!</td></tr><tr><td>&lt;b&gt;Bia&lt;/b&gt;!</td><td>2</td><td "
                              "class=\"visible-xs\">&lt;b&gt;Bia&lt;/b&gt;!</td></tr><tr><td>Caio!</td><td>3</td><td "
                              "class=\"visible-xs\">Caio!</td></tr></table>");
    EXPECT_EQ(leituras, 3);
}

// The rows of a long list are written into a buffer the thread keeps for its next render: a grid rendered after it
// shows its own rows only, and the long list rendered again is the same.
TEST_F(GradeTest, UmaListaLongaNaoDeixaSuasLinhasNaGradeSeguinte)
{
    TDataSet longa;
    longa.addFieldDef("codigo", TFieldType::ftInteger);
    longa.addFieldDef("nome", TFieldType::ftString, 60);
    longa.CreateDataSet();
    constexpr int kLinhas = 3000;
    for (int i = 1; i <= kLinhas; ++i)
    {
        longa.Append();
        longa.FieldByName("codigo").setAsInteger(i);
        longa.FieldByName("nome").setAsString("Pessoa da lista longa número " + std::to_string(i));
        longa.Post();
    }
    TDataSource fonteLonga{&longa};
    auto* outra = form->Create<TIWDBGridRH>("dbgLonga");
    outra->DataSource = &fonteLonga;
    outra->Columns = {{"codigo", "Código", ""}, {"nome", "Nome", ""}};
    const std::string primeira = render(*outra);
    ASSERT_GT(primeira.size(), 128u * 1024);
    EXPECT_NE(primeira.find("<tr><td>3000</td><td>Pessoa da lista longa número 3000</td></tr></table>"),
              std::string::npos);

    EXPECT_EQ(render(*grade), "<table id=\"DBGPESSOAS\" class=\"table\"><thead><tr><th>Código</th><th>Nome</th></tr>"
                              "</thead><tr><td>1</td><td>Ana</td></tr><tr><td>2</td><td>&lt;b&gt;Bia&lt;/b&gt;</td>"
                              "</tr><tr><td>3</td><td>Caio</td></tr></table>");
    EXPECT_EQ(render(*outra), primeira);
}

// A cell's link is written as the portal's link with the same properties is, as text or as elements, without a
// control: each link's id is marked written, the grid answers the clicks of the links of its last render (with the
// row's reference in the sender's hint and the link's confirmation), and a disabled link takes none.
TEST_F(GradeTest, LinksDasCelulasSaoEscritosComoOLinkDoPortal)
{
    struct Caso
    {
        const char* nome;
        TIWGridLink link;
        std::string esperado; // the cell's content, its id left out
    };
    std::string clicado;
    const auto clique = [&](TIWControl* s) { clicado = s->Hint; };
    const std::vector<Caso> casos = {
        {"simples",
         {.Hint = "ref-1", .Caption = "<b>Ana</b>", .OnClick = clique},
         "<a id=\"LNKGRID\" href=\"javascript:void(0);\">&lt;b&gt;Ana&lt;/b&gt;</a>"},
        {"a classe da grade sai",
         {.Hint = "ref-2", .Caption = "Bia", .Css = "table", .OnClick = clique},
         "<a id=\"LNKGRID\" href=\"javascript:void(0);\">Bia</a>"},
        {"desabilitado",
         {.Hint = "ref-3", .Caption = "Caio", .Css = "  btn  x ", .OnClick = clique, .Enabled = false},
         "<a id=\"LNKGRID\" class=\"btn x disabled-link\" disabled=\"true\">Caio</a>"},
        {"ícone sozinho, com rótulos e confirmação",
         {.Hint = "ref-4",
          .Caption = "Excluir",
          .Css = "btn btn-danger",
          .Confirmation = "Excluir \"Davi\"?",
          .OnClick = clique,
          .Icon = {"fa fa-trash-o", TIconPosition::ipOnly},
          .Attributes = {{"title", "Excluir"}, {"aria-label", "Excluir <Davi>"}}},
         "<a id=\"LNKGRID\" class=\"btn btn-danger\" href=\"javascript:void(0);\" title=\"Excluir\" "
         "aria-label=\"Excluir &lt;Davi&gt;\"><i class=\"fa fa-trash-o\"></i></a>"},
        {"ícone à esquerda",
         {.Hint = "ref-5", .Caption = " Editar ", .OnClick = clique, .Icon = {"fa fa-edit", TIconPosition::ipLeft}},
         "<a id=\"LNKGRID\" href=\"javascript:void(0);\"><i class=\"fa fa-edit\"></i> Editar</a>"},
        {"ícone à direita",
         {.Hint = "ref-6",
          .Caption = "Próximo",
          .OnClick = clique,
          .Icon = {"fa fa-arrow-right", TIconPosition::ipRight}},
         "<a id=\"LNKGRID\" href=\"javascript:void(0);\">Próximo <i class=\"fa fa-arrow-right\"></i></a>"},
    };
    // The portal's own link with the same properties writes the same element.
    for (const Caso& caso : casos)
    {
        SCOPED_TRACE(caso.nome);
        auto* link = form->Create<TIWLinkRH>("lnkGrid");
        link->Caption = caso.link.Caption;
        link->Css = caso.link.Css == "table" ? "" : caso.link.Css;
        link->Enabled = caso.link.Enabled;
        link->IconOptions = caso.link.Icon;
        for (const auto& [nome, valor] : caso.link.Attributes)
            link->ExtraTagParams.push_back(nome + "=" + valor);
        EXPECT_EQ(render(*link), caso.esperado);
        form->FreeComponent(link);
    }

    TDataSet linhas;
    linhas.addFieldDef("codigo", TFieldType::ftInteger);
    linhas.CreateDataSet();
    for (size_t i = 0; i < casos.size(); ++i)
    {
        linhas.Append();
        linhas.FieldByName("codigo").setAsInteger(static_cast<int>(i));
        linhas.Post();
    }
    TDataSource fonteLinhas{&linhas};
    grade->DataSource = &fonteLinhas;
    grade->Columns = {{"", "", ""}};
    grade->ShowTitles = false;
    grade->OnRenderCell = [&](TIWGridCell& cell, int linha, int) { cell.Link = casos[linha - 1].link; };
    const auto semIds = link_grade::semNumerosDeCelula;
    std::string esperado = "<table id=\"DBGPESSOAS\" class=\"table\">";
    for (const Caso& caso : casos)
        esperado += "<tr><td>" + caso.esperado + "</td></tr>";
    esperado += "</table>";
    std::string html;
    const size_t componentes = form->Components().size() + grade->Components().size();
    for (bool comoElementos : {false, true})
    {
        SCOPED_TRACE(comoElementos ? "como elementos" : "como texto");
        grade->OnHTMLDrawCell =
            comoElementos ? std::function<void(int, int, TIWHTMLTag&)>([](int, int, TIWHTMLTag&) {}) : nullptr;
        html = render(*grade);
        EXPECT_EQ(semIds(html), esperado);
        EXPECT_EQ(form->Components().size() + grade->Components().size(), componentes);
    }

    std::vector<std::string> ids;
    for (const auto& [nome, legenda] : link_grade::todosOsLinks(html))
        ids.push_back(nome);
    ASSERT_EQ(ids.size(), casos.size());
    for (const auto& nome : ids)
        EXPECT_EQ(rendered.count(nome), 1u) << nome;
    EXPECT_EQ(grade->WrittenControl(ids[2]), nullptr); // disabled
    EXPECT_EQ(grade->WrittenControl("LNKGRID000000000000"), nullptr);
    TIWControl* davi = grade->WrittenControl(ids[3]);
    ASSERT_NE(davi, nullptr);
    EXPECT_EQ(davi->Confirmation(), "Excluir \"Davi\"?");
    davi->DoEvent(TIWEventKind::Click);
    EXPECT_EQ(clicado, "ref-4");
    grade->WrittenControl(ids[0])->DoEvent(TIWEventKind::Click);
    EXPECT_EQ(clicado, "ref-1");
    // The links of the render before are answered no more.
    render(*grade);
    EXPECT_EQ(grade->WrittenControl(ids[0]), nullptr);
}

TEST_F(ControlesRHTest, Modal)
{
    auto* modal = form->Create<TIWBootstrapModalRH>("rgnDetalhe");
    EXPECT_EQ(modal->getEnableFunction(), "$(\"#RGNDETALHE\").modal(\"hide\");");
    modal->ShowModal();
    EXPECT_FALSE(modal->Aberto()) << "sem gerenciador de layout não há diálogo";
    modal->TemplateProcessor = modal->Create<TIWTemplateProcessorHTML>("processorDetalhe");
    modal->Caption = kMal;
    modal->IconClass = "fa-bell";
    modal->Warnings.MsgText = "<b>Atenção</b>";
    auto* texto = modal->Create<TIWLabelRH>("lblTexto");
    texto->Caption = "Olá";
    bool salvou = false;
    modal->addButton("Salvar", "", [&](TIWControl*) { salvou = true; });
    modal->addButton("Excluir", "btn btn-danger", {}, false);
    EXPECT_EQ(render(*modal),
              "<div id=\"RGNDETALHE\" class=\"modal fade\" tabindex=\"-1\" role=\"dialog\" "
              "aria-labelledby=\"RGNDETALHETITULO\" data-backdrop=\"static\" data-keyboard=\"false\">"
              "<div class=\"modal-dialog\"><div class=\"modal-content\"><div class=\"modal-header info-header\">"
              "<a href=\"javascript:void(0);\" id=\"BTNRGNDETALHECLOSE\" class=\"close\" data-dismiss=\"modal\" "
              "aria-label=\"Fechar\" onclick=\"BTNRGNDETALHECLOSE_onclick();\"><span aria-hidden=\"true\">&times;"
              "</span></a><h2 class=\"modal-title\" id=\"RGNDETALHETITULO\"><span class=\"widget-icon "
              "widget-icon-avisos\"><i class=\"fa "
              "fa-bell\"></i></span>" +
                  kMalEscapado +
                  "</h2></div><div class=\"margin-top-10 no-space-underneath row\"><div style=\"padding:0px 20px 0px "
                  "20px;\" class=\"no-space-underneath col-xs-12 col-sm-12 col-md-12 col-lg-12\"><div class=\"alert "
                  "alert-block alert-warning\"><i class=\"fa fa-exclamation alert-icon-custom\"></i><p><b>Atenção</b>"
                  "</p></div></div></div><article class=\"modal-body \"><span id=\"LBLTEXTO\">Olá</span></article>"
                  "<div class=\"modal-footer\"><a href=\"javascript:void(0);\" id=\"BTNRGNDETALHE0\" class=\"pull-left "
                  "btn btn-primary\" data-dismiss=\"modal\" onclick=\"BTNRGNDETALHE0_onclick();\">Salvar</a><a "
                  "href=\"javascript:void(0);\" id=\"BTNRGNDETALHE1\" class=\"btn btn-danger\" data-dismiss=\"modal\" "
                  "onclick=\"BTNRGNDETALHE1_onclick();\" disabled=\"true\">Excluir</a></div></div></div></div>");
    // The dialog's anchors are controls the page wrote: their clicks reach the server, a disabled one does not.
    EXPECT_EQ(rendered.count("BTNRGNDETALHECLOSE"), 1u);
    auto* salvar = form->FindControlByHTMLName("BTNRGNDETALHE0");
    ASSERT_NE(salvar, nullptr);
    salvar->DoEvent(TIWEventKind::Click);
    EXPECT_TRUE(salvou);
    EXPECT_FALSE(form->FindControlByHTMLName("BTNRGNDETALHE1")->HandlesEvent(TIWEventKind::Click));

    modal->ShowModal();
    EXPECT_EQ(modal->getEnableFunction(), "$(\"#RGNDETALHE\").modal(\"show\");");
    auto* lista = modal->Create<TIWListboxRH>("lstItens");
    lista->Items = {"a", "b"};
    lista->ItemIndex = 1;
    EXPECT_EQ(modal->getEnableFunction(), "$(\"#RGNDETALHE\").on(\"shown.bs.modal\", function() {" +
                                              lista->getAlignSelectedFunction() + "\n} ).modal(\"show\");");
    form->FindControlByHTMLName("BTNRGNDETALHECLOSE")->DoEvent(TIWEventKind::Click);
    EXPECT_FALSE(modal->Aberto());

    modal->removeButton("Salvar");
    ASSERT_NE(modal->getButton(0), nullptr);
    EXPECT_EQ(modal->getButton(0)->id, "BTNRGNDETALHE0");
    EXPECT_EQ(modal->getButton(0)->title, "Excluir");
    EXPECT_EQ(form->FindControlByHTMLName("BTNRGNDETALHE1"), nullptr);
}

TEST_F(ControlesRHTest, PopUpECaixasDeSelecao)
{
    TDrawPopUpGrid vazio(true);
    EXPECT_EQ(vazio.getHTML(true), "");
    EXPECT_EQ(vazio.getHTMLObj()->Render(), "<a></a>");

    TDrawPopUpGrid popup(true);
    popup.addInfo("Cargo", "<img src=x onerror=alert(1)>");
    popup.addInfo("Cargo", "outro");
    popup.addInfo("T", "V");
    EXPECT_EQ(popup.getHTML(true),
              "<p class=\"hidden-xs text-center\"></p>\r\n<a class=\"visible-xs btn btn-default btn-more-info\" "
              "rel=\"tooltip\" data-placement=\"right\" data-html=\"true\" data-container=\"body\" "
              "data-original-title=\"&lt;h6&gt;&lt;b&gt;Cargo:&lt;/b&gt; &lt;small&gt;&lt;em&gt;&lt;b&gt;&amp;lt;img "
              "src=x onerror=alert(1)&amp;gt;&lt;/b&gt;&lt;/em&gt;&lt;/small&gt;&lt;/h6&gt;&lt;h6&gt;&lt;b&gt;T:&lt;"
              "/b&gt; &lt;small&gt;&lt;em&gt;&lt;b&gt;V&lt;/b&gt;&lt;/em&gt;&lt;/small&gt;&lt;/h6&gt;\"><i "
              "class=\"fa fa-info\"></i></a>");

    // The text form is written apart from the element form; both must stay the same markup whatever the options.
    struct Caso
    {
        bool icone;
        std::string css;
        bool soCelular;
    };
    for (const Caso& caso : {Caso{true, "", false}, Caso{false, "", true}, Caso{true, "btn \"x\" & 'y'", true},
                             Caso{false, "info", false}})
    {
        TDrawPopUpGrid p(caso.icone);
        p.setCSS(caso.css);
        p.addInfo("Horas & \"extras\"", "01:00 <b>'x'</b>");
        p.addInfo("BH crédito", "");
        const std::string esperado =
            (caso.soCelular ? "<p class=\"hidden-xs text-center\"></p>\r\n" : "\r\n") + p.getHTMLObj()->Render();
        EXPECT_EQ(p.getHTML(caso.soCelular), esperado) << caso.css;
    }

    auto* caixas = form->Create<TLookupCheckboxs>("rgnChecks");
    caixas->add(1, "Inglês", true);
    caixas->add(2, "Espanhol", false);
    caixas->add(1, "Francês", false);
    caixas->setCssContainer("row");
    caixas->setCssRegionCheck("col-md-4");
    caixas->draw(true);
    caixas->getCheckBox(2)->Checked = true;
    caixas->getCheckBox(1)->Checked = false;
    EXPECT_EQ(caixas->getResult(), std::vector<std::string>{"Espanhol"});
    caixas->refresh();
    EXPECT_EQ(caixas->getResult(), std::vector<std::string>{"Inglês"});
    caixas->remove(1);
    EXPECT_EQ(caixas->getCheckBox(1)->Caption, "Francês");
    caixas->setEnabled(false);
    caixas->draw(true);
    const std::string html = render(*caixas->getRegion());
    EXPECT_EQ(html.substr(0, html.find("<label")),
              "<div id=\"rgnChecks\" class=\"col-md-4 row\"><div id=\"regchk22_2\" class=\"col-md-4\">");
    EXPECT_NE(html.find("class=\"checkbox state-disabled\""), std::string::npos);
}

TEST_F(ControlesRHTest, Uploader)
{
    const std::string script = "x({a: 'um', template: '<p>{dragText}, {UPLOADBUTTONTEXT}</p>', b: 'dois'})";
    EXPECT_EQ(TIWFileUploaderRH::changeParameter(script, "a", "it's \"x\""),
              "x({a: \"it\\u0027s \\\"x\\\"\", template: '<p>{dragText}, {UPLOADBUTTONTEXT}</p>', b: 'dois'})");
    // The macros' braces do not end a value; its first comma does.
    EXPECT_EQ(TIWFileUploaderRH::changeParameter(script, "template", "<i>"),
              "x({a: 'um', template: \"\\u003ci\\u003e\", {UPLOADBUTTONTEXT}</p>', b: 'dois'})");
    EXPECT_EQ(TIWFileUploaderRH::changeParameter(script, "b", "z"), "x({a: 'um', template: '<p>{dragText}, "
                                                                    "{UPLOADBUTTONTEXT}</p>', b: \"z\"})");
    EXPECT_EQ(TIWFileUploaderRH::changeParameter("x({a: 1", "a", "z"), "x({a: 1");

    auto* up = form->Create<TIWFileUploaderRH>("upFoto");
    up->UploaderCss.Button.NormalCss = "BTN-Envio";
    up->Templates.GeneralTemplate = {"<div class=\"{classUploadButton}\">\r\n", "<i class=\"fa fa-upload\"></i></div>"};
    up->Templates.FileTemplate = {"<li><span class=\"upfoto-upload-cancel\"></span></li>"};
    up->AutoPost = true;
    bool enviado = false;
    up->setOnSubmit([&](TIWControl*) { enviado = true; });
    const std::string html = render(*up);
    EXPECT_NE(html.find("button: \"btn-envio\""), std::string::npos) << html;
    EXPECT_NE(html.find(R"(template: "\u003cdiv class=\"btn-envio\"\u003e\u003ci class=\"fa fa-upload\"\u003e)"
                        R"(\u003c/i\u003e\u003c/div\u003e\u003cdiv style=\"display:none;\"\u003e\u003cdiv )"
                        R"(id=\"UPFOTO_drop_area\" class=\"upfoto-drop-area\"\u003e\u003c/div\u003e\u003cul )"
                        R"(id=\"UPFOTO_list\" class=\"upfoto-list\"\u003e\u003c/ul\u003e\u003c/div\u003e")"),
              std::string::npos)
        << html;
    // AutoPost lists no file: only the parts the file template lacks, hidden.
    EXPECT_NE(html.find(R"(fileTemplate: "\u003cli style=\"display:none;\"\u003e\u003cspan )"
                        R"(class=\"upfoto-progress-bar\"\u003e\u003c/span\u003e\u003cspan )"
                        R"(class=\"upfoto-upload-spinner\"\u003e)"),
              std::string::npos)
        << html;
    EXPECT_EQ(html.find(R"(\u003ca class=\"upfoto-upload-cancel\")"), std::string::npos);
    EXPECT_NE(html.find("function createUPFOTO(){return new QxUploader("), std::string::npos);
    EXPECT_EQ(startup, std::vector<std::string>{"var UPFOTO_obj = createUPFOTO(); UPFOTO_obj._options.onComplete = "
                                                "function(){setTimeout( function(){qx.click(\"UPFOTOLNKAUX\");}, "
                                                "100);};"});
    EXPECT_EQ(rendered.count("UPFOTOLNKAUX"), 1u);
    form->FindControlByHTMLName("UPFOTOLNKAUX")->DoEvent(TIWEventKind::Click);
    EXPECT_TRUE(enviado);
}

TEST_F(ControlesRHTest, ListaHTML)
{
    auto* menu = form->Create<TTIWHTMLListRH>("lstMenu");
    auto* grupo = menu->addParent("<a href=\"#\">Grupo</a>", false);
    menu->addChild(grupo, "<a>Filho</a>", true);
    auto* inativo = menu->addParent("", false);
    menu->addChild(inativo, "", false);
    EXPECT_EQ(render(*menu), "<ul id=\"LSTMENU\"><li class=\"open\"><a href=\"#\">Grupo</a><ul><li "
                             "class=\"active\"><a>Filho</a></li></ul></li><li><ul><li></li></ul></li></ul>");
    EXPECT_EQ(menu->getActiveParentItem(), grupo);
}

} // namespace

TEST_F(ControlesRHTest, RadioGroupDesenhaCadaOpcaoNumRotuloDoTema)
{
    TIWRadioGroupRH grupo(form, "ctrl7");
    grupo.Css = "col col-12 margin-top-5";
    grupo.Items = {"Sempre", "Às vezes", kMal};
    grupo.ItemIndex = 1;
    grupo.Enabled = false;
    EXPECT_EQ(render(grupo),
              "<div id=\"CTRL7\" class=\"col col-12 margin-top-5\">"
              "<label class=\"radio state-disabled\"><input type=\"radio\" id=\"CTRL7_0\" name=\"CTRL7\" value=\"0\" "
              "disabled><i></i><span>Sempre</span></label>"
              "<label class=\"radio state-disabled\"><input type=\"radio\" id=\"CTRL7_1\" name=\"CTRL7\" value=\"1\" "
              "checked disabled><i></i><span>Às vezes</span></label>"
              "<label class=\"radio state-disabled\"><input type=\"radio\" id=\"CTRL7_2\" name=\"CTRL7\" value=\"2\" "
              "disabled><i></i><span>" +
                  kMalEscapado + "</span></label></div>");
    grupo.Items.clear();
    EXPECT_EQ(render(grupo), "<div id=\"CTRL7\" class=\"col col-12 margin-top-5\"></div>");

    // The posted value is the index of an item; one that names none leaves the choice as it was.
    grupo.Enabled = true;
    grupo.Items = {"a", "b"};
    for (const auto& [postado, indice] :
         std::vector<std::pair<std::string, int>>{{"0", 0}, {"7", 0}, {"x", 0}, {"1", 1}})
    {
        TIWRequestValues valores;
        valores.fields.emplace("CTRL7", postado);
        grupo.SetSubmitValue(valores);
        EXPECT_EQ(grupo.ItemIndex, indice) << postado;
    }
}
