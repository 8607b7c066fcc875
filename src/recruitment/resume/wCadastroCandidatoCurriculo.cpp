#include "wCadastroCandidatoCurriculo.h"

#include "CustomQuery.h"
#include "FilaDecodificacao.h"
#include "IWApplication.h"
#include "IWDBGridsRH.h"
#include "IWFileUploaderRH.h"
#include "IWHTMLTag.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uCurriculoCandidato.h"
#include "uLeitorPdf.h"
#include "wCadastroCandidatoDadosPessoais.h"
#include "wFuncoesWeb.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

namespace
{

constexpr const char* kConfirmarAnexo = "Já existe um arquivo anexado. Deseja sobrescrever?";
constexpr const char* kLimite = "Não foi possível salvar o arquivo por que o tamanho excede o limite permitido";
constexpr const char* kArquivosDemais =
    "O servidor está conferindo muitos arquivos agora. Envie o arquivo novamente em instantes.";

bool comecaComoPdf(const std::string& caminho)
{
    std::ifstream arquivo(caminho, std::ios::binary);
    char inicio[5] = {};
    return arquivo.read(inicio, sizeof inicio) && std::string_view(inicio, sizeof inicio) == "%PDF-";
}

} // namespace

TWebCadastroCandidatoCurriculo::TWebCadastroCandidatoCurriculo(TIWApplication& app) : TwebCadastroCandidato(app)
{
    processor->Template = "webCadastroCandidatoCurriculo.html";
    dsDocs.DataSet = &tmpDocs;
    dbgCurriculo = Create<TIWDBGridRH>("dbgCurriculo");
    dbgCurriculo->Css = "table table-striped table-bordered table-hover";
    dbgCurriculo->DataSource = &dsDocs;
    dbgCurriculo->Columns = {{"nomeArquivo", "Documento", ""}, {"", "Tamanho", ""}, {"", "Excluir", ""}};
    dbgCurriculo->OnHTMLHeadCol = [](int, TIWHTMLTag& tag) { tag.AddStringParam("data-class", "expand"); };
    dbgCurriculo->OnRenderCell = [this](TIWGridCell& c, int r, int col) { dbgCurriculoRenderCell(c, r, col); };
    lnkEnviar =
        criarBotao(*this, "lnkEnviar", "Selecionar arquivo", "btn btn-default btn-perquisar",
                   "glyphicon glyphicon-file", TIconPosition::ipOnly, [this](TIWControl*) { lnkEnviarClick(); });
    abrirArquivo = Create<TIWFileUploaderRH>("abrirArquivo");
    textosUploader(abrirArquivo);
    abrirArquivo->Accept = ".pdf";
    abrirArquivo->setOnSubmit([this](TIWControl*) {
        abrirArquivoAsyncUploadCompleted();
        AdicionarArquivo();
    });
}

TWebCadastroCandidatoCurriculo::~TWebCadastroCandidatoCurriculo()
{
    limparTmpPDFFile();
    apagarEnvio(fAnexoPendente);
    dsDocs.DataSet = nullptr;
}

void TWebCadastroCandidatoCurriculo::setup()
{
    if (MontarQuery)
        return;
    putDataSetTmp(tmpDocs, *abrirCurriculoAnexo(Id));
    MontarQuery = true;
}

void TWebCadastroCandidatoCurriculo::IWAppFormRender()
{
    TwebCadastroCandidato::IWAppFormRender();
    dbgCurriculo->Visible = MontarQuery && !tmpDocs.IsEmpty();
    // The button that opens the chooser is the uploader's: it asks before a listed document is replaced.
    abrirArquivo->ConfirmationText = dbgCurriculo->Visible ? kConfirmarAnexo : "";
}

std::string TWebCadastroCandidatoCurriculo::textSizeDocs()
{
    if (!MontarQuery || tmpDocs.IsEmpty())
        return {};
    if (fTamanhoAnexo > 0)
        return formatoComTamanhoArquivo(static_cast<int64_t>(fTamanhoAnexo));
    if (tmpDocs.FieldByName("curriculo").IsNull())
        return {};
    return formatoComTamanhoArquivo(static_cast<int64_t>(tmpDocs.FieldByName("curriculo").AsString().size()));
}

void TWebCadastroCandidatoCurriculo::dbgCurriculoRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    if (aRow == 0 || tmpDocs.IsEmpty())
        return;
    if (aCol == 1)
        cell.Text = textSizeDocs();
    if (aCol != 2)
        return;
    cell.Css = "btn-container";
    if (Trim(tmpDocs.FieldByName("nomeArquivo").AsString()).empty())
        return;
    cell.Link = TIWGridLink{.Hint = tmpDocs.FieldByName("tmpid").AsString(),
                            .Css = "btn btn-danger",
                            .Confirmation = "Confirmar exclusão de registro?",
                            .OnClick = [this](TIWControl* s) { lnkGridClick(s); },
                            .Icon = {"fa fa-trash-o", TIconPosition::ipOnly}};
}

void TWebCadastroCandidatoCurriculo::lnkGridClick(TIWControl* sender)
{
    if (!sender || !MontarQuery)
        return;
    const int tmpid = std::atoi(sender->Hint.c_str());
    if (tmpid <= 0 || !tmpDocs.Locate("tmpid", Variant(static_cast<int64_t>(tmpid))))
        return;
    tmpDocs.Delete();
    apagarEnvio(fAnexoPendente);
    fTamanhoAnexo = 0;
    lnkEnviar->ConfirmationText.clear();
    eventobtnEnviar = false;
}

void TWebCadastroCandidatoCurriculo::abrirArquivoAsyncUploadCompleted()
{
    limparTmpPDFFile();
    if (!abrirArquivo->HasFile())
        return;
    namePDFFile = Trim(abrirArquivo->FileName());
    fTamanhoEnviado = abrirArquivo->Size();
    tmpPDFFile = guardarEnvio(abrirArquivo, Application().CacheDir(), ".tmp");
}

void TWebCadastroCandidatoCurriculo::limparTmpPDFFile()
{
    apagarEnvio(tmpPDFFile);
}

void TWebCadastroCandidatoCurriculo::AdicionarArquivo()
{
    std::error_code e;
    if (Trim(tmpPDFFile).empty() || !std::filesystem::exists(tmpPDFFile, e))
    {
        limparTmpPDFFile();
        return;
    }
    const uint64_t tamanho = std::filesystem::file_size(tmpPDFFile, e);
    if (e)
    {
        limparTmpPDFFile();
        return;
    }
    if (fTamanhoEnviado > kMaxBytesAnexo || tamanho > kMaxBytesAnexo)
    {
        limparTmpPDFFile();
        UserMessage(kLimite, "Atenção");
        return;
    }
    // Only a PDF is kept, whatever its name says, and only one a reader opens with a page to read.
    if (!comecaComoPdf(tmpPDFFile))
    {
        limparTmpPDFFile();
        UserMessage(StringReplace("{file} possui extensão inválida", "{file}", NomeArquivo(namePDFFile), true),
                    "Atenção");
        return;
    }
    std::optional<int> paginas;
    const TIWApplication* app = WebApplication();
    if (!FilaDecodificacao().Executar(app ? app->ClientAddress() : std::string(),
                                      [&] { paginas = paginasPdf(tmpPDFFile); }))
    {
        limparTmpPDFFile();
        UserMessage(kArquivosDemais, "Atenção");
        return;
    }
    if (!paginas || *paginas < 1)
    {
        limparTmpPDFFile();
        UserMessage("O currículo anexado (" + NomeArquivo(namePDFFile) +
                        ") não abre num leitor de PDF ou não tem nenhuma página: envie um arquivo PDF válido.",
                    "Atenção");
        return;
    }
    apagarEnvio(fAnexoPendente);
    fAnexoPendente = std::exchange(tmpPDFFile, std::string());
    fTamanhoAnexo = tamanho;
    if (!MontarQuery)
        setup();
    if (!tmpDocs.IsEmpty())
    {
        tmpDocs.First();
        tmpDocs.Edit();
    }
    else
    {
        tmpDocs.Append();
        tmpDocs.FieldByName("idCandidato").setAsInteger(0);
        tmpDocs.FieldByName("tmpid").setAsInteger(1);
    }
    tmpDocs.FieldByName("nomeArquivo").setAsString(textoDigitado(NomeArquivo(namePDFFile), 100));
    tmpDocs.FieldByName("curriculo").Clear();
    tmpDocs.Post();
    if (!eventobtnEnviar)
    {
        lnkEnviar->ConfirmationText = kConfirmarAnexo;
        eventobtnEnviar = true;
    }
}

void TWebCadastroCandidatoCurriculo::lnkEnviarClick()
{
    AdicionarArquivo();
}

void TWebCadastroCandidatoCurriculo::salvar()
{
    TwebCadastroCandidato::salvar();
    if (salvou)
        SalvarDocumentos();
}

void TWebCadastroCandidatoCurriculo::SalvarDocumentos()
{
    if (!MontarQuery || Id <= 0)
        return;
    if (tmpDocs.IsEmpty())
    {
        gravarCurriculoAnexo(Id, std::nullopt);
        return;
    }
    tmpDocs.First();
    if (!fAnexoPendente.empty())
    {
        const std::optional<std::string> bytes = lerArquivo(fAnexoPendente);
        if (!bytes)
            throw EBaseException("O arquivo anexado não pôde ser lido. Envie-o novamente.");
        gravarCurriculoAnexo(Id, TArquivoAnexo{tmpDocs.FieldByName("nomeArquivo").AsString(), *bytes});
        apagarEnvio(fAnexoPendente);
    }
    // A file saved from the folder in an earlier save of this visit stands in the database as it was written.
    else if (!tmpDocs.FieldByName("curriculo").IsNull())
        gravarCurriculoAnexo(Id, TArquivoAnexo{tmpDocs.FieldByName("nomeArquivo").AsString(),
                                               tmpDocs.FieldByName("curriculo").AsString()});
    tmpDocs.Edit();
    tmpDocs.FieldByName("idCandidato").setAsInteger(Id);
    tmpDocs.Post();
}
