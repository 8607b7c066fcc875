#pragma once
// The choices of the manager's team document pages (payslips, vacation receipts): the team filter, the team's members
// with "all" first, and the payroll competences in which a chosen member has the page's document released to the
// portal. The lists come from the server; a choice from the browser only names one of their entries.
#include <cstdint>
#include <string>
#include <vector>

class TIWComboboxRH;
class TIWDBComboboxGroupRH;
class TIWLabelRH;
class TWebModeloHomeGestor;

// Which rows release a competence to the page: the calculated payroll events or the vacations.
enum class TDocumentoEquipe
{
    reciboPagamento,
    reciboFerias,
};

// "{1,2,3}" for an array parameter; texts that are no number are left out.
std::string arrayIds(const std::vector<std::string>& ids);

class TEscolhaEquipeDocumentos
{
public:
    TEscolhaEquipeDocumentos(TWebModeloHomeGestor& pagina, TDocumentoEquipe documento);

    TIWComboboxRH* const cmbEquipes;
    TIWLabelRH* const lblEquipe;
    TIWDBComboboxGroupRH* const cmbColaboradores;
    TIWComboboxRH* const cmbPeriodos;

    // Fills the team filter (the team the manager chose last, when still his) and that team's members, "all" chosen.
    void carregarColaboradores();
    // The filter's team becomes the manager's choice; its members are listed again.
    void escolherEquipe();
    bool temEquipes() const { return !fIdsEquipes.empty(); }
    // The chosen member's code; empty with "all" or nothing chosen.
    std::string membroEscolhido() const;
    // The chosen member, or with "all" chosen every listed member, each once.
    std::vector<std::string> getIdsSelecionados() const;
    // The chosen entry (a member, or 0 for "all") follows the manager to his other pages.
    void lembrarMembro();
    // Lists the chosen members' competences, newest first, choosing `periodo` when listed and else the first.
    void putCompetenciasEquipe(const std::string& periodo);
    // The chosen competence's id; empty when none is listed.
    std::string codigoPeriodo() const;

private:
    TWebModeloHomeGestor& fPagina;
    TDocumentoEquipe fDocumento;
    std::vector<int32_t> fIdsEquipes;
    std::vector<std::string> fCodigosPeriodos;
};
