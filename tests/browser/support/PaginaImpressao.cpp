// A printing page and a stand-in for the employee's PDF viewer for the browser tests without the database: the page
// prints a fixture template through the printing service and opens the viewer, which serves the PDF once through the
// session's one-time address.
#include "IWApplication.h"
#include "IWControls.h"
#include "IWTemplateProcessor.h"
#include "ReportBuilder.h"
#include "uEmissaoRelatorioPortal.h"
#include "wModeloHomeCandidato.h"

namespace
{
// Prints the fixture template for the page, whose base tells the printing service which viewer shows it.
bool imprimirFixture(const TIWAppForm& pagina)
{
    TDataSet mestres, detalhes;
    for (TDataSet* ds : {&mestres, &detalhes})
    {
        ds->addFieldDef("a", TFieldType::ftInteger);
        ds->addFieldDef("b", TFieldType::ftInteger);
        ds->addFieldDef(ds == &mestres ? "nome" : "descricao", TFieldType::ftString, 60);
        ds->CreateDataSet();
        ds->Append();
        ds->Fields(0).setAsInteger(1);
        ds->Fields(1).setAsInteger(1);
        ds->Fields(2).setAsString(ds == &mestres ? "Ana Conceição" : "Salário do mês");
        ds->Post();
    }
    TParams params;
    params.CreateParam("ppValor", TFieldType::ftString, TParamDirection::pdInput).setValue("R$ 1.234,50");
    TEmissaoRelatorioPortal emissao("Recibo de pagamento", pagina);
    TBrevantoReportBuilder builder;
    if (!builder.ImprimeRelatorio({&mestres, &detalhes}, &params, TLocalRelatorio::lArquivo, 0,
                                  QX_SOURCE_DIR "/tests/documents/printing/modelos/ligacao.json", "a;b;", "", "", "",
                                  "", "", "", "", "", 1, emissao.getArquivo(), false))
        return false;
    emissao.show();
    return true;
}

class TPaginaImpressaoBase : public TIWAppForm
{
public:
    explicit TPaginaImpressaoBase(TIWApplication& app) : TIWAppForm(app)
    {
        auto* processor = Create<TIWTemplateProcessorHTML>("processor");
        processor->MasterTemplate = "default-no-menu.html";
        TemplateProcessor = processor;
    }
};
} // namespace

class TPaginaTesteImpressao : public TPaginaImpressaoBase
{
public:
    explicit TPaginaTesteImpressao(TIWApplication& app) : TPaginaImpressaoBase(app)
    {
        Title = "Impressão";
        auto* imprimir = Create<TIWLink>("lnkImprimir");
        imprimir->Caption = "Imprimir";
        imprimir->OnClick = [this](TIWControl*) { imprimirRecibo(); };
    }

private:
    void imprimirRecibo()
    {
        if (imprimirFixture(*this))
            Release();
    }
};

class TVisualizadorPdfTeste : public TPaginaImpressaoBase, public IVisualizadorPdf
{
public:
    explicit TVisualizadorPdfTeste(TIWApplication& app) : TPaginaImpressaoBase(app)
    {
        lblTitulo = Create<TIWLabel>("lblTitulo");
        lblUrl = Create<TIWLabel>("lblUrl");
        auto* voltar = Create<TIWLink>("lnkVoltar");
        voltar->Caption = "Voltar";
        voltar->OnClick = [this](TIWControl*) {
            if (retorno)
            {
                CreateWebForm(*retorno)->Show();
                Release();
            }
        };
    }

    void setTitulo(const std::string& titulo) override { lblTitulo->Caption = titulo; }
    void setFileName(const std::string& nome) override { fileName = nome; }
    void setAbsoluteURL(const std::string& caminho) override
    {
        lblUrl->Caption = Application().CacheFile(caminho, "application/pdf", fileName);
    }
    void setClasseRetorno(const TIWFormClass* classe) override { retorno = classe; }

private:
    TIWLabel* lblTitulo;
    TIWLabel* lblUrl;
    std::string fileName;
    const TIWFormClass* retorno = nullptr;
};

// A page of the candidate area that prints the fixture: the document opens in the candidate's viewer.
class TPaginaTesteImpressaoCandidato : public TWebModeloHomeCandidato
{
public:
    explicit TPaginaTesteImpressaoCandidato(TIWApplication& app) : TWebModeloHomeCandidato(app)
    {
        Title = "Impressão do candidato";
        auto* imprimir = Create<TIWLink>("lnkImprimir");
        imprimir->Caption = "Imprimir";
        imprimir->OnClick = [this](TIWControl*) { imprimirFixture(*this); };
    }
};

// The employee's own viewer needs an employee's login and the database: on the print page's server, which has
// neither, the stand-in takes its place.
void registrarPaginaImpressao(bool visualizadorSemBanco)
{
    TIWFormRegistry::Register<TPaginaTesteImpressao>("TPaginaTesteImpressao");
    TIWFormRegistry::Register<TPaginaTesteImpressaoCandidato>("TPaginaTesteImpressaoCandidato");
    if (visualizadorSemBanco)
        TIWFormRegistry::Register<TVisualizadorPdfTeste>(nomePaginaVisualizador(TUsuarioTipo::utColaborador));
}
