#include "wHomeAvalDesempenhoLista.h"

#include "DataSet.h"
#include "Formatacao.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWLabelRH.h"
#include "IWTemplateProcessor.h"
#include "Texto.h"
#include "wAvaliacaoDesempenho.h"
#include "wFuncoesWeb.h"
#include "wHomeAvalDesempenho.h"
#include "wUserSession.h"

template <class Base>
TListaAvalDesempenho<Base>::TListaAvalDesempenho(TIWApplication& app)
    : Base(app), dsMatriz(std::make_unique<TDataSource>())
{
    this->Title = "Avaliação de desempenho";
    this->processor->Template = "webHomeAvalDesempenhoLista.html";
    cmbAvaliacao = this->template Create<TIWComboboxRH>("cmbAvaliacao");
    cmbAvaliacao->Css = "form-control";
    cmbAvaliacao->NoSelectionText.clear();
    cmbAvaliacao->OnChange = [this](TIWControl*) { carregarAvaliacao(*cmbAvaliacao); };
    dbgAvaliacoes = this->template Create<TIWDBGridRH>("dbgAvaliacoes");
    dbgAvaliacoes->Css = "table table-striped table-bordered table-hover table-avaliacoes";
    dbgAvaliacoes->DataSource = dsMatriz.get();
    lblTipoAval = this->template Create<TIWLabelRH>("lblTipoAval");
    lblStatus = this->template Create<TIWLabelRH>("lblStatus");
    lblDataLimite = this->template Create<TIWLabelRH>("lblDataLimite");
    lblAutoAval = this->template Create<TIWLabelRH>("lblAutoAval");
}

template <class Base> TListaAvalDesempenho<Base>::~TListaAvalDesempenho()
{
    dsMatriz->DataSet = nullptr;
}

template <class Base> int TListaAvalDesempenho<Base>::idAvaliador() const
{
    const TUserSession* s = this->sessao();
    const TWebUser* u = s ? s->getWebUser(aColaborador) : nullptr;
    return u ? u->getId() : 0;
}

template <class Base> void TListaAvalDesempenho<Base>::IWAppFormCreate()
{
    Base::IWAppFormCreate();
    avalDesempenho = std::make_unique<TAvaliacaoDesempenho>(idAvaliador(), this);
    avalDesempenho->setEventoClickGrid([this](TIWControl* sender) { avaliacaoClick(sender); });
    lblAutoAval->Caption.clear();
    idsAvaliacoes.clear();
    cmbAvaliacao->Clear();
    for (const auto& [id, texto] : avalDesempenho->getAvaliacoes(true))
    {
        idsAvaliacoes.push_back(id);
        cmbAvaliacao->AddItem(texto);
    }
    if (idsAvaliacoes.size() == 1)
    {
        selecionar(idsAvaliacoes.front());
        carregarAvaliacao(*cmbAvaliacao);
    }
    dbgAvaliacoes->OnRenderCell = [this](TIWGridCell& cell, int r, int c) {
        avalDesempenho->eventoRenderCell(cell, r, c);
    };
    dbgAvaliacoes->OnHTMLHeadCol = [this](int c, TIWHTMLTag& tag) { avalDesempenho->eventoRenderHeadCol(c, tag); };
    if (idAvaliacao > 0)
        selecionar(idAvaliacao);
    addCssExtraHeader(this, std::is_same_v<Base, TWebModeloHomeGestor> ? "gestorQuestionariosAvaliacaoDesempenho.css"
                                                                       : "colaboradorQuestAvaliacaoDesempenho.css");
}

template <class Base> void TListaAvalDesempenho<Base>::selecionar(int id)
{
    const auto it = std::find(idsAvaliacoes.begin(), idsAvaliacoes.end(), id);
    cmbAvaliacao->ItemIndex = it == idsAvaliacoes.end() ? -1 : static_cast<int>(it - idsAvaliacoes.begin());
}

template <class Base> void TListaAvalDesempenho<Base>::carregarAvaliacao(TIWComboboxRH& combo)
{
    const int i = combo.ItemIndex;
    idAvaliacao = i >= 0 && i < static_cast<int>(idsAvaliacoes.size()) ? idsAvaliacoes[static_cast<size_t>(i)] : 0;
    dsMatriz->DataSet = nullptr;
    avalDesempenho->consultarAvaliacao(idAvaliacao);
    dsMatriz->DataSet = avalDesempenho->getDataSetMatriz();
    dbgAvaliacoes->Visible = !avalDesempenho->getDataSetMatriz()->IsEmpty();
    lblAutoAval->Caption = avalDesempenho->getTextoAutoAvaliacao();
    selecionar(idAvaliacao);
}

template <class Base> void TListaAvalDesempenho<Base>::mostrarLinha()
{
    TDataSet* ds = avalDesempenho ? avalDesempenho->getDataSetMatriz() : nullptr;
    const bool linha = ds && !ds->IsEmpty();
    if (linha)
        ds->First();
    lblTipoAval->Caption = linha ? ds->FieldByName("descTipoAval").DisplayText() : std::string();
    lblStatus->Caption = linha ? ds->FieldByName("descStatusAval").DisplayText() : std::string();
    lblDataLimite->Caption = linha ? ds->FieldByName("dataLimite").DisplayText() : std::string();
    lblAutoAval->Caption = avalDesempenho ? avalDesempenho->getTextoAutoAvaliacao() : std::string();
    this->AddToInitProc(linha ? "fieldsetControl('avaliacao');" : "fieldsetControl('semInformacao');");
}

template <class Base> void TListaAvalDesempenho<Base>::IWAppFormRender()
{
    Base::IWAppFormRender();
    // Statuses and results show what was saved meanwhile.
    if (idAvaliacao > 0)
    {
        selecionar(idAvaliacao);
        carregarAvaliacao(*cmbAvaliacao);
    }
    TDataSet* ds = avalDesempenho ? avalDesempenho->getDataSetMatriz() : nullptr;
    dbgAvaliacoes->Visible = ds && !ds->IsEmpty();
    mostrarLinha();
}

template <class Base> void TListaAvalDesempenho<Base>::avaliacaoClick(TIWControl* sender)
{
    // The link names a pair of this list; any other reference does nothing.
    if (!sender || !avalDesempenho || !avalDesempenho->localizarMatriz(static_cast<int>(StrToIntDef(sender->Hint, 0))))
        return;
    TDataSet& ds = *avalDesempenho->getDataSetMatriz();
    const bool resultados = Trim(ds.FieldByName("gestorResultado").AsString()) == "1" ||
                            Trim(ds.FieldByName("gestorResultadoFinal").AsString()) == "1";
    auto* resposta = dynamic_cast<IRespostaAvalDesempenho*>(CreateWebForm(classeResposta()));
    if (!resposta)
        return;
    resposta->pagina().setClasseRetorno(TIWFormRegistry::Find(this->ClassName()));
    resposta->setPropriedades(static_cast<int>(ds.FieldByName("idAvaliacao").AsInteger()),
                              static_cast<int>(ds.FieldByName("id").AsInteger()), resultados,
                              ds.FieldByName("nomeAvaliacao").AsString(),
                              static_cast<int>(ds.FieldByName("idPessoaAvaliado").AsInteger()));
    resposta->pagina().Show();
}

template class TListaAvalDesempenho<TWebModeloHomeColaborador>;
template class TListaAvalDesempenho<TWebModeloHomeGestor>;

TWebHomeColaboradorAvalDesempenhoLista::TWebHomeColaboradorAvalDesempenhoLista(TIWApplication& app)
    : TListaAvalDesempenho(app)
{
    dbgAvaliacoes->Columns = {{"", "", ""},
                              {"", "Colaborador avaliado", ""},
                              {"", "Avaliado", ""},
                              {"", "Avaliador / Avaliado", ""},
                              {"descStatusResp", "Status", ""},
                              {"descResultado", "Resultado", ""},
                              {"descResultado", "Result.", ""}};
}

TWebHomeGestorAvalDesempenhoLista::TWebHomeGestorAvalDesempenhoLista(TIWApplication& app) : TListaAvalDesempenho(app)
{
    cmbAvaliacaoMobile = Create<TIWComboboxRH>("cmbAvaliacaoMobile");
    cmbAvaliacaoMobile->Css = "form-control";
    cmbAvaliacaoMobile->NoSelectionText.clear();
    cmbAvaliacaoMobile->OnChange = [this](TIWControl*) { carregarAvaliacao(*cmbAvaliacaoMobile); };
    dbgAvaliacoes->Columns = {{"", "", ""},
                              {"", "", ""},
                              {"", "Colaborador avaliado", ""},
                              {"", "Avaliador / Avaliado", ""},
                              {"descStatusResp", "Status", ""},
                              {"descResultado", "Resultado", ""},
                              {"descResultado", "Resultado", ""}};
}

void TWebHomeGestorAvalDesempenhoLista::selecionar(int id)
{
    TListaAvalDesempenho::selecionar(id);
    cmbAvaliacaoMobile->Items = cmbAvaliacao->Items;
    cmbAvaliacaoMobile->ItemIndex = cmbAvaliacao->ItemIndex;
}
