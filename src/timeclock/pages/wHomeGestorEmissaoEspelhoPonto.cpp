#include "wHomeGestorEmissaoEspelhoPonto.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWComboboxRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "wEmissaoEspelhoPonto.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

#include <algorithm>

namespace
{

constexpr const char* kParametro = "idCompetencia";
constexpr const char* kPaginaEquipe = "TWebHomeGestorEspelhoPontoEquipe";

} // namespace

TWebHomeGestorEmissaoEspelhoPonto::TWebHomeGestorEmissaoEspelhoPonto(TIWApplication& app) : TWebModeloHomeGestor(app)
{
    Title = "Espelho ponto da equipe";
    processor->Template = "webHomeGestorEmissaoEspelhoPonto.html";
    DBLookupComboBoxPeriodo = Create<TIWComboboxRH>("DBLookupComboBoxPeriodo");
    DBLookupComboBoxPeriodo->Css = "form-control";
    DBLookupComboBoxPeriodo->RequireSelection = false;
    lnkImprimirEspelho =
        criarBotao(*this, "lnkImprimirEspelho", "Imprimir espelho ponto", "btn btn-default btn-espelho-equipe",
                   "fa fa-print", TIconPosition::ipLeft, [this](TIWControl*) { lnkImprimirEspelhoClick(); });
    lnkVoltar = criarBotao(*this, "lnkVoltar", "Voltar", "btn btn-default btn-back", "fa fa-reply",
                           TIconPosition::ipLeft, [this](TIWControl*) { lnkVoltarClick(); });
}

TWebHomeGestorEmissaoEspelhoPonto::~TWebHomeGestorEmissaoEspelhoPonto()
{
    // The competence chosen comes back on the next visit in this session.
    if (const int competencia = competenciaEscolhida(); competencia > 0)
        if (TUserSession* s = sessao())
            s->addParametro(ClassName(), kParametro, Variant(int64_t{competencia}));
}

TGuardaPagina TWebHomeGestorEmissaoEspelhoPonto::guarda() const
{
    return {aGestor, "espelho_ponto_equipe", false};
}

int TWebHomeGestorEmissaoEspelhoPonto::competenciaEscolhida() const
{
    const int i = DBLookupComboBoxPeriodo->ItemIndex;
    return i >= 0 && i < static_cast<int>(idsCompetencias.size()) ? idsCompetencias[static_cast<size_t>(i)] : 0;
}

void TWebHomeGestorEmissaoEspelhoPonto::IWAppFormCreate()
{
    TWebModeloHomeGestor::IWAppFormCreate();
    DBLookupComboBoxPeriodo->NoSelectionText.clear();
    emissaoEspelho = std::make_unique<TEmissaoEspelho>(*this);
    TDataSet& competencias = emissaoEspelho->getCompetencias(false);
    DBLookupComboBoxPeriodo->Clear();
    idsCompetencias.clear();
    for (competencias.First(); !competencias.Eof(); competencias.Next())
    {
        idsCompetencias.push_back(static_cast<int>(competencias.FieldByName("id").AsInteger()));
        DBLookupComboBoxPeriodo->AddItem(competencias.FieldByName("descCompetencias").DisplayText());
    }
    DBLookupComboBoxPeriodo->Enabled = !idsCompetencias.empty();
    if (TUserSession* s = sessao())
        for (const std::string& classe : {ClassName(), std::string(kPaginaEquipe)})
        {
            Variant v;
            if (!s->tryGetValorParametro(classe, kParametro, v))
                continue;
            const auto i = std::find(idsCompetencias.begin(), idsCompetencias.end(),
                                     static_cast<int>(StrToIntDef(v.asString(), 0)));
            if (i == idsCompetencias.end())
                continue;
            DBLookupComboBoxPeriodo->ItemIndex = static_cast<int>(i - idsCompetencias.begin());
            break;
        }
    addCssExtraHeader(this, "gestorEquipeEspelhoPonto.css");
    addCssExtraHeader(this, "gestorEquipeEmissaoEspelhoPonto.css");
}

void TWebHomeGestorEmissaoEspelhoPonto::lnkImprimirEspelhoClick()
{
    const int competencia = competenciaEscolhida();
    if (competencia <= 0)
        return;
    TQueryBuilder periodos("pt_periodos");
    periodos.setFields("min( dataInicio ) as dataInicio, max( dataFim ) as dataFim, "
                       "max( idCompetenciaFolha ) as idCompetenciaFolha");
    periodos.addWhere("idCompetencia = :P0");
    periodos.setParameter(0, Variant(int64_t{competencia}), TFieldType::ftInteger);
    const auto q = periodos.CreateQuery(true);
    if (!q->IsEmpty() && !q->FieldByName("dataInicio").IsNull())
    {
        emissaoEspelho->setPeriodo(q->FieldByName("dataInicio").AsDateTime(), q->FieldByName("dataFim").AsDateTime());
        emissaoEspelho->setIdCompetenciaFolha(static_cast<int>(q->FieldByName("idCompetenciaFolha").AsInteger()));
    }
    emissaoEspelho->setFormRetorno(this);
    emissaoEspelho->imprimirEspelho(competencia, 0, true);
}

void TWebHomeGestorEmissaoEspelhoPonto::lnkVoltarClick()
{
    if (const TIWFormClass* classe = TIWFormRegistry::Find(kPaginaEquipe))
        CreateWebForm(*classe)->Show();
}
