#pragma once
// The employee's notice board: every notice addressed to the employee and in force today, read or not, the read ones
// marked; a chosen notice opens with its attachments below the list and counts as read. The attachment helpers are
// shared with the employee home's notice dialog.
#include "wModeloHomeColaborador.h"

#include <map>
#include <set>

class TDataSet;
class TIWDBGridRH;
class TIWDrawDbListRH;
class TIWLabelRH;
class TIWRegion;
class TIWTemplateProcessorHTMLRH;

// One attachment line of an open notice: the link that downloads it and its size for the caption.
struct TLinhaAnexo
{
    TIWLinkRH* link = nullptr;
    std::string tamanho;
};
using TAvisosLinks = std::map<int32_t, TLinhaAnexo>;

// Keeps only the attachments of that notice visible in the data set.
void filtrarAnexosAviso(TDataSet& qrAnexos, int32_t idAviso);
// The lines of the (filtered) attachments, each with a link control made once on the owner whose click is `click`.
TAvisosLinks processarAnexosAviso(TWebModelo& owner, TDataSet& qrAnexos, const TNotifyEvent& click);
// The notice attachments of the notices in force today (fields id, idportal_quadroAvisos, nomeAnexo, dataAnexo,
// usuarioAnexo).
std::unique_ptr<TExADOQuery> abrirAnexosAvisos(TDateTime hoje, TADOConnection* conexao = nullptr);
// The notices that have at least one attachment among the rows.
std::set<int32_t> avisosComAnexos(TDataSet& qrAnexos);
// Draws one attachment row: the copy icon, then the link with the name and size.
void desenharLinhaAnexo(const TAvisosLinks& links, TDataSet& qrAnexos, TIWHTMLTag& tag, TIWRenderContext& context);
// Sends the attachment that the clicked link names, when it belongs to the open notice.
void baixarAnexoAviso(TDataSet& qrAnexos, TIWControl* sender);
// The notice text with its line breaks kept: each line as text, joined by line breaks.
void escreverTextoAviso(TIWHTMLTag& tag, const std::string& texto);
// The label of an open notice's text on the region, written from `texto` at every render.
TIWLabelRH* criarTextoAviso(TIWControl& regiao, const std::string* texto);
// The list of the open notice's attachments on the region, drawn from the page's lines.
TIWDrawDbListRH* criarListaAnexos(TIWControl& regiao, TDataSource* dsAnexos, const TAvisosLinks* links);

class TWebHomeColaboradorQuadroAvisos : public TWebModeloHomeColaborador
{
public:
    explicit TWebHomeColaboradorQuadroAvisos(TIWApplication& app);
    ~TWebHomeColaboradorQuadroAvisos() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void clickAviso(TIWControl* sender);

    TIWDBGridRH* dbgAvisos;
    TIWLabelRH* lblRegionTitulo;
    TIWLabelRH* txtRegionTexto;
    TIWDrawDbListRH* lstAnexos;
    TIWLabelRH* lblAnexosTitulo;
    TIWRegion* rgnAvisos;

protected:
    std::string pontoAcesso() const override { return "quadro_avisos"; }

private:
    std::unique_ptr<TDataSource> dsAvisos, dsAnexos;
    std::unique_ptr<TExADOQuery> qryAvisos, qryAnexos;
    std::vector<int32_t> lidos;
    std::string textoAberto;
    TAvisosLinks aAvisosLinks;
    std::set<int32_t> avisosComAnexo;
    int32_t idAberto = 0;
    void abrirAnexos(int32_t idAviso);
};
