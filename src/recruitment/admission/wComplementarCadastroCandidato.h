#pragma once
// The frame of every step of the admission complement: a hired candidate completes his person row (kind "C", found by
// the session's candidate login at every page; the browser never names it) and its lists before his first day. The
// person row is kept in edit under the audit log; a step's save writes the row, its lists and their audit rows in one
// transaction. The side menu lists the steps the candidate view allows, "Próximo" and "Voltar" save and move along
// them, and the last step concludes: the person in charge of the selection process is e-mailed the checklist of what
// is still empty, and the candidate home opens.
#include "DataSet.h"
#include "wModeloCadastro.h"
#include "wModeloHomeCandidato.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TExADOQuery;
class TIWComboboxRH;
class TIWDBGridRH;
class TIWEditRH;
class TListaPasso;
class TLog;
struct TIWGridCell;

class TWebComplementarCadastroCandidato : public TWebModeloCadastro, public IPaginaCandidato
{
public:
    explicit TWebComplementarCadastroCandidato(TIWApplication& app);
    ~TWebComplementarCadastroCandidato() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void CheckAccess() override;

    void Show() override;
    void setMenu() override;

    void setIdCandidato(int32_t valor) override { id = valor; }

    void clickDadosPessoais();
    void clickEnderecoContato();
    void clickDocumentosFiliacao();
    void clickDependentes();
    void clickPensionistas();
    void concluirCadastro();

    TDataSource dsFotoCand;
    bool concluido = false;
    bool emailEnviado = false;
    std::string motivoNaoEnvio;
    int32_t id = 0;

protected:
    // The step's access point of the candidate view (none for the personal data, always offered).
    virtual std::string pontoAcessoPasso() const { return {}; }
    // What the step writes besides the person row, inside the save's transaction.
    virtual void gravarPasso() {}
    void gravar(TDataSet& ds) override;

    // The person row, put in edit again when a failed save left it browsing; null when there is none.
    TDataSet* pessoa();
    int32_t idPessoa();
    // Shows the step's validation message and focuses the control.
    bool falhar(const std::string& mensagem, TIWControl* controle = nullptr);
    TIWEditRH* caixa(const char* nome, int maximo, const std::string& css = "form-control");
    TIWComboboxRH* combo(const char* nome);

    // The list steps: the stored rows of the person in memory, the grid over them and its buttons.
    std::unique_ptr<TListaPasso> lista;
    TDataSource dsLista;
    TIWDBGridRH* gradeLista(const char* nome, const std::vector<std::pair<std::string, std::string>>& colunas);
    // Loads the person's rows once per page, under the audit log of the step's form.
    void carregarLista();
    // The general layout of a row's cells; `popup` gives the lines of the phone layout's pop-up of the row.
    void celulaLista(TIWGridCell& cell, int aRow, int aCol,
                     const std::vector<std::pair<std::string, std::string>>& popup);
    // The grid buttons' actions: the step fills its controls from the row put in edit, and clears them.
    virtual void preencherControles(TDataSet&) {}
    void lnkGridEdit(TIWControl* sender);
    void lnkGridClick(TIWControl* sender);
    // Appends a row, or writes into the one being edited, with `escrever`, then posts it and resets the add button.
    void gravarLinha(const std::function<void(TDataSet&)>& escrever);
    TIWLinkRH* lnkAdicionar = nullptr;
    int IdEdit = 0;

    std::unique_ptr<TExADOQuery> qryPessoa;
    std::unique_ptr<TExADOQuery> qryFotoCand;
    std::unique_ptr<TLog> log;

private:
    void abrirPessoa();
    void passo(const std::string& classe);
    void gravarNaTransacao(TDataSet& ds);
};

// Texts of the admission steps.
inline constexpr const char* kClasseComplementoEndereco = "TWebComplementarCadastroCandidatoEnderecoContato";
inline constexpr const char* kClasseComplementoDocumentos = "TWebComplementarCadastroCandidatoDocsFiliacao";
inline constexpr const char* kClasseComplementoDependentes = "TWebComplementarCadastroCandidatoDependentes";
inline constexpr const char* kClasseComplementoPensionistas = "TWebComplementarCadastroCandidatoPensionistas";
