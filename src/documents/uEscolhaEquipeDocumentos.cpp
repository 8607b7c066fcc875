/*
 * Fills the team, member and period combos of a manager's document page and turns their choices
 * into the filter of the competence query. The members have to be listed before the periods,
 * because the period query runs for the members chosen or listed at that moment. The period combo
 * holds captions alone; its ids sit in a parallel vector, and the combo's index ties the two
 * together.
 */
#include "uEscolhaEquipeDocumentos.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "IWComboboxRH.h"
#include "IWDBComboboxGroupRH.h"
#include "IWLabelRH.h"
#include "QueryBuilder.h"
#include "funcoes.h"
#include "wFuncoesWeb.h"
#include "wModeloHomeGestor.h"
#include "wUserSession.h"

#include <algorithm>

// Each text is parsed and its number written out again, so the text itself does not enter the
// literal: "12", "x", "30" give "{12,30}". Without a single number the result is "{}", an empty
// array that matches no row under "= any".
std::string arrayIds(const std::vector<std::string>& ids)
{
    std::string s;
    for (const std::string& id : ids)
        if (int64_t n = 0; TryStrToInt(id, n))
            s += (s.empty() ? "" : ",") + std::to_string(n);
    return "{" + s + "}";
}

// The initializers use the parameter and not fPagina, because the combos are declared before
// fPagina and are therefore initialized before it. The reference ties this object to the page,
// which must outlive it.
TEscolhaEquipeDocumentos::TEscolhaEquipeDocumentos(TWebModeloHomeGestor& pagina, TDocumentoEquipe documento)
    : cmbEquipes(pagina.Create<TIWComboboxRH>("cmbEquipes")), lblEquipe(pagina.Create<TIWLabelRH>("lblEquipe")),
      cmbColaboradores(pagina.Create<TIWDBComboboxGroupRH>("cmbColaboradores")),
      cmbPeriodos(pagina.Create<TIWComboboxRH>("cmbPeriodos")), fPagina(pagina), fDocumento(documento)
{
    cmbEquipes->Css = "form-control";
    cmbEquipes->RequireSelection = false;
    cmbEquipes->NoSelectionText = "-- TODAS --";
    lblEquipe->Caption = "Equipe";
    cmbColaboradores->Css = "form-control";
    cmbPeriodos->Css = "form-control";
}

void TEscolhaEquipeDocumentos::carregarColaboradores()
{
    // Runs first because it fills fIdsEquipes along with the combo and returns the team that
    // limits the member list below.
    const int32_t equipe = fPagina.preencherFiltroEquipes(*cmbEquipes, fIdsEquipes);
    putPessoasEquipe(cmbColaboradores, true, false, "", {}, equipe);
    cmbColaboradores->ItemIndex = cmbColaboradores->Items.empty() ? -1 : 0;
}

void TEscolhaEquipeDocumentos::escolherEquipe()
{
    fPagina.escolherEquipe(*cmbEquipes, fIdsEquipes);
    // The team is handed to the page before the reload, so that the members are listed for the new
    // choice. The reload is the page's own method, not this class's carregarColaboradores.
    fPagina.CarregarColaboradores();
}

std::string TEscolhaEquipeDocumentos::membroEscolhido() const
{
    const int i = cmbColaboradores->ItemIndex;
    // Index 0 is the "all" entry and -1 is no choice, so both fail "i > 0". An object of another
    // type casts to null and also counts as no single member.
    const auto* item = i > 0 ? dynamic_cast<TGroupItem*>(cmbColaboradores->Objects(i)) : nullptr;
    return item && !item->isItemTodos() ? item->getCodigo() : std::string();
}

std::vector<std::string> TEscolhaEquipeDocumentos::getIdsSelecionados() const
{
    if (const std::string escolhido = membroEscolhido(); !escolhido.empty())
        return {escolhido};
    // A member of two of the manager's teams is listed under each.
    std::vector<std::string> membros;
    // Keeps the list's order and the first occurrence of each code: 5, 8, 5 gives 5, 8.
    for (int i = 0; i < static_cast<int>(cmbColaboradores->Items.size()); ++i)
        if (auto* item = dynamic_cast<TGroupItem*>(cmbColaboradores->Objects(i)); item && !item->isItemTodos())
            if (std::find(membros.begin(), membros.end(), item->getCodigo()) == membros.end())
                membros.push_back(item->getCodigo());
    return membros;
}

void TEscolhaEquipeDocumentos::lembrarMembro()
{
    // With nothing chosen the member remembered earlier stays. A code that is no number is stored
    // as 0, the same as "all".
    if (cmbColaboradores->ItemIndex >= 0)
        if (TWebUser* gestor = fPagina.usuarioGestor())
            gestor->setIdPessoa(static_cast<int32_t>(StrToIntDef(cmbColaboradores->getItemCodigo(0), 0)));
}

void TEscolhaEquipeDocumentos::putCompetenciasEquipe(const std::string& periodo)
{
    // Both lists are cleared and filled together, since codigoPeriodo looks up the id by the
    // combo's index.
    cmbPeriodos->Clear();
    fCodigosPeriodos.clear();
    const std::vector<std::string> ids = getIdsSelecionados();
    // No member listed: no competence, rather than every competence of his teams.
    if (!ids.empty())
    {
        const bool pagamento = fDocumento == TDocumentoEquipe::reciboPagamento;
        TQueryBuilder b("competencias", "o");
        b.setFields("o.id, o.ano, o.mes");
        // The conditions on e and on p or d reject rows whose joins found nothing, so these left
        // joins work as inner ones. Alias d stands for either document table, which lets the rest
        // of the query serve both pages.
        b.addLeftJoin("fp_processos", "p", "p.idcompetencia = o.id");
        b.addLeftJoin(pagamento ? "fp_calculado" : "ferias", "d", "d.idprocesso = p.id");
        b.addLeftJoin("equipes_v", "e", "e.id = d.idpessoa");
        // A payroll process is released as a whole; a vacation on its own.
        b.addWhere(std::string("e.idgestor = :P0 and ") + (pagamento ? "p" : "d") +
                   ".liberadoportal = '1' and e.id = any(cast(:P1 as int[]))");
        b.setParameter(0, Variant(int64_t{fPagina.idGestor()}), TFieldType::ftInteger);
        b.setParameter(1, Variant(arrayIds(ids)), TFieldType::ftString);
        // The joins give a row per person and document; grouping reduces them to one per
        // competence, so three people paid in the same month give one entry.
        b.setGroupBy("o.id, o.ano, o.mes");
        b.setOrderBy("o.ano desc, o.mes desc");
        const auto q = b.CreateQuery(true);
        for (q->First(); !q->Eof(); q->Next())
        {
            fCodigosPeriodos.push_back(q->FieldByName("id").AsString());
            cmbPeriodos->AddItem(nomeMes(static_cast<int>(q->FieldByName("mes").AsInteger())) + "/" +
                                 q->FieldByName("ano").AsString());
        }
    }
    // Also runs when the query was skipped: the list is then empty and the index becomes -1.
    const auto escolhido = std::find(fCodigosPeriodos.begin(), fCodigosPeriodos.end(), periodo);
    cmbPeriodos->ItemIndex = escolhido != fCodigosPeriodos.end()
                                 ? static_cast<int>(escolhido - fCodigosPeriodos.begin())
                                 : (fCodigosPeriodos.empty() ? -1 : 0);
}

std::string TEscolhaEquipeDocumentos::codigoPeriodo() const
{
    const int i = cmbPeriodos->ItemIndex;
    return i >= 0 && i < static_cast<int>(fCodigosPeriodos.size()) ? fCodigosPeriodos[static_cast<size_t>(i)]
                                                                   : std::string();
}
