// The base page's ready lines: every render puts the table plug-in, the dialogs and the list boxes in the state the
// server holds, found by walking the page's components.
#include "IWApplication.h"
#include "IWDBGridsRH.h"
#include "IWListboxRH.h"
#include "IWModalRH.h"
#include "IWServer.h"
#include "IWTemplateProcessor.h"
#include "wModelo.h"

#include <gtest/gtest.h>

namespace
{

class TListaPropria : public TIWListboxRH
{
public:
    using TIWListboxRH::TIWListboxRH;
};

template <class T = TIWListboxRH> T* lista(TIWComponent& dono, const std::string& nome, int selecionado)
{
    auto* l = dono.Create<T>(nome);
    l->Items = {"um", "dois", "três"};
    l->ItemIndex = selecionado;
    return l;
}

std::string alinhar(const std::string& nome, int valor)
{
    return "var $s = $(\"#" + nome + "\");var optionTop = $s.find('[value=\"" + std::to_string(valor) +
           "\"]').offset().top;var selectTop = $s.offset().top;$s.scrollTop($s.scrollTop() + (optionTop - selectTop));";
}

class TPaginaModelo : public TWebModelo
{
public:
    explicit TPaginaModelo(TIWApplication& app) : TWebModelo(app)
    {
        Create<TIWDBGridRH>("dbgSemPlugin");
        auto* regiao = Create<TIWRegion>("rgnDados");
        regiao->Create<TIWDBGridRH>("dbgTabela")->IsDataTable = true;
        lista(*regiao, "lstNaRegiao", 2);
        lista(*this, "lstSemSelecao", -1);
        modal = Create<TIWBootstrapModalRH>("mdlAviso");
        modal->TemplateProcessor = modal->Create<TIWTemplateProcessorHTML>("processorAviso");
        lista(*modal, "lstNoDialogo", 1);
        // A list box owned by the page but laid out in the dialog is the dialog's to align.
        lista(*this, "lstPostaNoDialogo", 0)->SetParent(modal);
        lista(*this, "lstPropria", 1);
        // Only the class itself counts, as the lines were always found.
        lista<TListaPropria>(*this, "lstDerivada", 0);
    }

    TIWBootstrapModalRH* modal;
};

TEST(Modelo, LinhasProntasSeguemOsComponentesDaPagina)
{
    TIWServer server(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>());
    TIWApplication app(server, "s");
    auto* pagina = app.CreateForm<TPaginaModelo>();

    pagina->RenderPage();
    const std::vector<std::string> fechado = {
        "if ($.fn.dataTable) $(\"#DBGTABELA\").dataTable();",
        alinhar("LSTNAREGIAO", 2),
        "$(\"#MDLAVISO\").modal(\"hide\");",
        alinhar("LSTPROPRIA", 1),
    };
    EXPECT_EQ(pagina->ReadyLines(), fechado);

    // Each render starts over, so the lines follow the dialog's state instead of piling up.
    pagina->modal->ShowModal();
    pagina->RenderPage();
    const std::vector<std::string> aberto = {
        fechado[0],
        fechado[1],
        "$(\"#MDLAVISO\").on(\"shown.bs.modal\", function() {" + alinhar("LSTNODIALOGO", 1) + "\n" +
            alinhar("LSTPOSTANODIALOGO", 0) + "\n} ).modal(\"show\");",
        fechado[3],
    };
    EXPECT_EQ(pagina->ReadyLines(), aberto);
}

} // namespace

namespace
{

TEST(Modelo, TelephonesShowTheirHyphenOnlyWhileBrowsing)
{
    TDataSet ds;
    ds.addFieldDef("fone", TFieldType::ftString, 12);
    ds.CreateDataSet();
    struct Caso
    {
        const char* valor;
        const char* exibido;
    };
    for (const Caso& c : {Caso{"32345678", "3234-5678"}, Caso{"912345678", "91234-5678"}, Caso{"1234567", "1234567"},
                          Caso{"4832345678", "4832345678"}, Caso{"", ""}})
    {
        SCOPED_TRACE(c.valor);
        ds.Append();
        ds.FieldByName("fone").setAsString(c.valor);
        std::string texto;
        TWebModelo::textTelefone(ds.FieldByName("fone"), texto, true);
        EXPECT_EQ(texto, c.valor);
        ds.Post();
        TWebModelo::textTelefone(ds.FieldByName("fone"), texto, true);
        EXPECT_EQ(texto, c.exibido);
    }
}

} // namespace

namespace
{

class TPaginaComLinha : public TWebModelo
{
public:
    using TWebModelo::TWebModelo;
    void IWAppFormRender() override
    {
        TWebModelo::IWAppFormRender();
        if (comLinha)
            addReadyLine("fieldsetControl('x');");
    }
    bool comLinha = false;
};

// A master template without markers: the page's ready block goes before the form only when the page has lines, and
// no script tag is written without the scripts marker.
TEST(Modelo, ReadyBlockAndScriptTagsOnlyWhereThereIsSomethingAndAPlace)
{
    TIWServer server(TIWServerOptions{}, std::make_unique<TIWServerControllerBase>());
    TIWApplication app(server, "s");
    auto* pagina = app.CreateForm<TPaginaComLinha>();
    pagina->addScript("/files/js/pagina.js");
    const std::string semLinhas = pagina->RenderPage();
    EXPECT_EQ(semLinhas.find("fix-end-page"), std::string::npos);
    EXPECT_EQ(semLinhas.find("pagina.js"), std::string::npos);

    pagina->comLinha = true;
    const std::string comLinhas = pagina->RenderPage();
    EXPECT_NE(comLinhas.find("<script type=\"text/javascript\">\r   /*fix-end-page*/$(document).ready(function () {\r"
                             "   fieldsetControl('x');\r});\r</script>\r<form method=\"POST\" name=\"SubmitForm\""),
              std::string::npos)
        << comLinhas;
    EXPECT_EQ(comLinhas.find("pagina.js"), std::string::npos);
}

} // namespace
