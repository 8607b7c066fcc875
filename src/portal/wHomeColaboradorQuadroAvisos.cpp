#include "wHomeColaboradorQuadroAvisos.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWDBGridsRH.h"
#include "IWDrawDbListRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Util.h"
#include "wFuncoesWeb.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace
{

// The bytes of one attachment; nothing when the row is gone.
std::optional<std::string> arquivoAnexo(int32_t idAnexo)
{
    TQueryBuilder builder("portal_quadroAvisos_anexos");
    builder.setFields("arquivoAnexo");
    builder.addWhere("id = :P0");
    builder.setParameter(0, Variant(int64_t{idAnexo}), TFieldType::ftInteger);
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    if (q->IsEmpty())
        return std::nullopt;
    return q->FieldByName("arquivoAnexo").AsString();
}

// The attachment's link, made once on the page and kept with it (named by the attachment's id, so that two attachments
// of the same name stay two links): the employee home makes its dialog, and the list in it, again between requests,
// and a click on an attachment comes before the list is drawn again.
TIWLinkRH* linkDoAnexo(TWebModelo& owner, int32_t id, const TNotifyEvent& click)
{
    const std::string nome = "lnkAnexo" + std::to_string(id);
    if (auto* existente = dynamic_cast<TIWLinkRH*>(owner.ComponentByName(nome)))
        return existente;
    auto* link = owner.Create<TIWLinkRH>(nome);
    link->OnClick = click;
    link->Hint = std::to_string(id);
    link->ShowHint = false;
    link->SetParent(&owner);
    return link;
}

} // namespace

void filtrarAnexosAviso(TDataSet& qrAnexos, int32_t idAviso)
{
    qrAnexos.setFiltered(false);
    qrAnexos.setOnFilterRecord(
        [idAviso](TDataSet& ds) { return ds.FieldByName("idportal_quadroAvisos").AsInteger() == idAviso; });
    qrAnexos.setFiltered(true);
}

TAvisosLinks processarAnexosAviso(TWebModelo& owner, TDataSet& qrAnexos, const TNotifyEvent& click)
{
    TAvisosLinks links;
    for (qrAnexos.First(); !qrAnexos.Eof(); qrAnexos.Next())
    {
        const int32_t id = static_cast<int32_t>(qrAnexos.FieldByName("id").AsInteger());
        TIWLinkRH* link = linkDoAnexo(owner, id, click);
        link->Caption = qrAnexos.FieldByName("nomeAnexo").AsString();
        const std::optional<std::string> bytes = arquivoAnexo(id);
        links[id] = {link, formatoComTamanhoArquivo(bytes ? static_cast<int64_t>(bytes->size()) : 0)};
    }
    qrAnexos.First();
    return links;
}

std::unique_ptr<TExADOQuery> abrirAnexosAvisos(TDateTime hoje, TADOConnection* conexao)
{
    TQueryBuilder builder("portal_quadroAvisos_anexos", "pa");
    builder.setFields("pa.id, pa.idportal_quadroAvisos, pa.nomeAnexo, pa.dataAnexo, pa.usuarioAnexo");
    builder.addLeftJoin("portal_quadroAvisos", "qa", "qa.id = pa.idportal_quadroAvisos");
    builder.addWhere("qa.dataInicio <= :P0 and ( qa.dataFim >= :P1 or qa.dataFim is null )");
    builder.setParameter(0, Variant(DateOf(hoje)), TFieldType::ftDate);
    builder.setParameter(1, Variant(DateOf(hoje)), TFieldType::ftDate);
    builder.setOrderBy("pa.id");
    return consultaNaConexao(builder, conexao);
}

std::set<int32_t> avisosComAnexos(TDataSet& qrAnexos)
{
    std::set<int32_t> ids;
    for (qrAnexos.First(); !qrAnexos.Eof(); qrAnexos.Next())
        ids.insert(static_cast<int32_t>(qrAnexos.FieldByName("idportal_quadroAvisos").AsInteger()));
    return ids;
}

void desenharLinhaAnexo(const TAvisosLinks& links, TDataSet& qrAnexos, TIWHTMLTag& tag, TIWRenderContext& context)
{
    const auto linha = links.find(static_cast<int32_t>(qrAnexos.FieldByName("id").AsInteger()));
    if (linha == links.end())
        return;
    tag.AddClass("row");
    tag.AddTag("div")
        .AddStringParam("class", "col-xs-2 col-sm-2 col-md-1 col-lg-1 modal-btn-file-icon-container")
        .AddTag("span")
        .AddStringParam("class", "fa fa-copy btn-file-icon")
        .AddStringParam("aria-hidden", "true");
    auto& nome = tag.AddTag("div").AddStringParam("class", "col-xs-10 col-sm-10 col-md-11 col-lg-11 file-name");
    if (auto a = renderControl(*linha->second.link, context))
        nome.AddTag(std::move(a));
    nome.AddText(" (" + linha->second.tamanho + ")");
}

void baixarAnexoAviso(TDataSet& qrAnexos, TIWControl* sender)
{
    const int32_t id = sender ? StrToIntDef(sender->Hint, 0) : 0;
    // Only an attachment of the open notice, as the page itself listed it.
    if (id <= 0 || !qrAnexos.Locate("id", Variant(int64_t{id})))
        return;
    const std::optional<std::string> bytes = arquivoAnexo(id);
    TIWApplication* app = WebApplication();
    if (!bytes || !app)
        return;
    const std::string caminho = app->NewCacheFile("");
    std::ofstream(caminho, std::ios::binary).write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    app->SendFile(caminho, qrAnexos.FieldByName("nomeAnexo").AsString(), "application/download", true);
}

void escreverTextoAviso(TIWHTMLTag& tag, const std::string& texto)
{
    tag.ClearContents();
    size_t inicio = 0;
    for (bool primeira = true; inicio <= texto.size(); primeira = false)
    {
        size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos)
            fim = texto.size();
        if (!primeira)
            tag.AddTag("br");
        std::string linha = texto.substr(inicio, fim - inicio);
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        tag.AddText(linha);
        inicio = fim + 1;
    }
}

TIWLabelRH* criarTextoAviso(TIWControl& regiao, const std::string* texto)
{
    auto* label = regiao.Create<TIWLabelRH>("txtRegionTexto");
    label->OnHTMLTag = [texto](TIWControl*, TIWHTMLTag& tag) {
        tag.ClearParams();
        tag.AddStringParam("class", "texto-aviso");
        escreverTextoAviso(tag, *texto);
    };
    return label;
}

TIWDrawDbListRH* criarListaAnexos(TIWControl& regiao, TDataSource* dsAnexos, const TAvisosLinks* links)
{
    auto* lista = regiao.Create<TIWDrawDbListRH>("lstAnexos");
    lista->DataSource = dsAnexos;
    lista->OnDrawRow = [dsAnexos, links](TIWHTMLTag& tag, TIWRenderContext& context) {
        desenharLinhaAnexo(*links, *dsAnexos->DataSet, tag, context);
    };
    return lista;
}

TWebHomeColaboradorQuadroAvisos::TWebHomeColaboradorQuadroAvisos(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsAvisos(std::make_unique<TDataSource>()),
      dsAnexos(std::make_unique<TDataSource>())
{
    Title = "Quadro de avisos";
    processor->Template = "webHomeColaboradorQuadroAvisos.html";
    dbgAvisos = Create<TIWDBGridRH>("dbgAvisos");
    dbgAvisos->DataSource = dsAvisos.get();
    dbgAvisos->Css = "table table-striped table-bordered table-hover";
    dbgAvisos->Columns = {{"", "Título", ""}, {"datainicio", "Data", ""}, {"", "Anexos", ""}};
    dbgAvisos->OnRenderCell = [this](TIWGridCell& cell, int row, int col) {
        if (row == 0)
        {
            cell.Css = col == 1 ? "date" : col == 2 ? "attachments" : "";
            return;
        }
        const int32_t id = static_cast<int32_t>(qryAvisos->FieldByName("id").AsInteger());
        if (col == 0)
        {
            const bool lido = std::find(lidos.begin(), lidos.end(), id) != lidos.end();
            cell.Link = TIWGridLink{.Hint = std::to_string(id),
                                    .Caption = qryAvisos->FieldByName("titulo").AsString(),
                                    .Css = lido ? "lido" : "",
                                    .OnClick = [this](TIWControl* s) { clickAviso(s); }};
        }
        else if (col == 2)
        {
            cell.Css = "attachments";
            cell.Text = avisosComAnexo.count(id) ? "Sim" : "";
        }
    };
    dbgAvisos->OnHTMLDrawCell = [](int row, int col, TIWHTMLTag& tag) {
        // The attachment mark is an icon with its words for screen readers.
        if (row > 0 && col == 2 && !tag.Contents().empty())
        {
            tag.ClearContents();
            tag.AddTag("span").AddStringParam("class", "fa fa-copy").AddStringParam("aria-hidden", "true");
            tag.AddTag("span").AddStringParam("class", "sr-only").AddText("Possui anexos");
        }
    };
    dbgAvisos->OnHTMLHeadCol = [](int, TIWHTMLTag& tag) { tag.AddStringParam("data-class", "expand"); };

    rgnAvisos = Create<TIWRegion>("rgnAvisos");
    auto* layout = rgnAvisos->Create<TIWTemplateProcessorHTMLRH>("processorRegionAvisos");
    layout->Template = "regionHomeColaboradorQuadroAvisos.html";
    rgnAvisos->TemplateProcessor = layout;
    rgnAvisos->OnHTMLTag = [](TIWControl*, TIWHTMLTag& tag) {
        tag.AddClass("row descricao-aviso-container");
        tag.RemoveParam("style");
    };
    lblRegionTitulo = rgnAvisos->Create<TIWLabelRH>("lblRegionTitulo");
    txtRegionTexto = criarTextoAviso(*rgnAvisos, &textoAberto);
    lblAnexosTitulo = rgnAvisos->Create<TIWLabelRH>("lblAnexosTitulo");
    lblAnexosTitulo->Caption = "Arquivos anexos";
    lstAnexos = criarListaAnexos(*rgnAvisos, dsAnexos.get(), &aAvisosLinks);
}

TWebHomeColaboradorQuadroAvisos::~TWebHomeColaboradorQuadroAvisos()
{
    dsAvisos->DataSet = nullptr;
    dsAnexos->DataSet = nullptr;
}

void TWebHomeColaboradorQuadroAvisos::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    rgnAvisos->Visible = false;
    lblAnexosTitulo->Visible = false;
    lstAnexos->Visible = false;
    addCssExtraHeader(this, "colaboradorQuadroAvisos.css");
}

void TWebHomeColaboradorQuadroAvisos::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    const TDateTime hoje = getDataHoraServidor();
    dsAvisos->DataSet = nullptr;
    qryAvisos = abrirAvisosColaborador(lotacao(), hoje, false, "qa.dataInicio desc, qa.titulo asc");
    dsAvisos->DataSet = qryAvisos.get();
    dbgAvisos->Visible = !qryAvisos->IsEmpty();
    if (!dbgAvisos->Visible)
        AddToInitProc("fieldsetControl(\"semInformacao\");");
    lidos = avisosLidos(idColaborador());
    dsAnexos->DataSet = nullptr;
    qryAnexos = abrirAnexosAvisos(hoje);
    dsAnexos->DataSet = qryAnexos.get();
    avisosComAnexo = avisosComAnexos(*qryAnexos);
    // The open notice stays open with its attachments.
    if (idAberto > 0)
        abrirAnexos(idAberto);
}

void TWebHomeColaboradorQuadroAvisos::abrirAnexos(int32_t idAviso)
{
    filtrarAnexosAviso(*qryAnexos, idAviso);
    aAvisosLinks = processarAnexosAviso(*this, *qryAnexos, [this](TIWControl* s) { baixarAnexoAviso(*qryAnexos, s); });
    lstAnexos->Visible = lblAnexosTitulo->Visible = !aAvisosLinks.empty();
}

void TWebHomeColaboradorQuadroAvisos::clickAviso(TIWControl* sender)
{
    const int32_t id = sender ? StrToIntDef(sender->Hint, 0) : 0;
    if (id <= 0 || !qryAvisos || !qryAvisos->Locate("id", Variant(int64_t{id})))
        return;
    lblRegionTitulo->Caption = qryAvisos->FieldByName("titulo").AsString();
    textoAberto = qryAvisos->FieldByName("texto").AsString();
    txtRegionTexto->Visible = true;
    registrarLeituraAviso(idColaborador(), id, getDataHoraServidor());
    esquecerContagens();
    idAberto = id;
    abrirAnexos(id);
    rgnAvisos->Visible = true;
}
