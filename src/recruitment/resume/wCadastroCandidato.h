#pragma once
// The frame of every step of the candidate's résumé wizard. A step edits the candidate's row of `candidatos`: the
// session's candidate login's, or, during a registration (no candidate login yet), the row this session created for
// the CPF the entry page checked; the browser never names the row. The side menu lists the steps the candidate's
// view allows (an unregistered step class is left out), "Próximo" and "Voltar" save and move along that list, and
// the last step concludes: a registration then logs the candidate in, and the candidate home opens.
#include "DataSet.h"
#include "DateTime.h"
#include "wModeloCadastro.h"
#include "wModeloHomeCandidato.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

class TExADOQuery;
class TIWComboboxRH;
class TIWEditRH;
class TIWFileUploaderRH;
class TStrings;

class TwebCadastroCandidato : public TWebModeloCadastro, public IPaginaCandidato, public IInicioCurriculo
{
public:
    explicit TwebCadastroCandidato(TIWApplication& app);
    ~TwebCadastroCandidato() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void CheckAccess() override;

    void Show() override;
    void salvar() override;
    void setMenu() override;

    void setIdCandidato(int32_t id) override;
    void iniciarCurriculo(const std::string& cpf, TDateTime dataAtual) override;

    void clickDadosPessoais();
    void clickEnderecoContatos();
    void clickPerfilApresentacao();
    void clickCursosFormacoes();
    void clickExperienciasProfissionais();
    void clickPretensoesCargos();
    void clickOutrosAtributos();
    void clickHabilidades();
    void clickCompetencias();
    void clickIdiomas();
    void clickDisponibilidade();
    void clickCurriculo();
    void concluirCadastro();
    void lnkCandidatoClick();
    // The mandatory-field routine of the step, set before the frame's creation runs.
    void reloadRotinaCamposObrigatorios(const std::string& rotina) { reloadRotina = rotina; }

    // Who edits: the session's candidate login's id, else the row this session's registration created (0 before its
    // first save); -1 when the session has neither a candidate login nor a registration.
    static int32_t idCandidatoSessao(const TUserSession* s);
    // Starts the session's registration of a CPF the entry page checked (no candidate row yet).
    static void iniciarRegistro(TUserSession& s, const std::string& cpf, TDateTime dataAtual);
    // Opens a step of the wizard for the session's candidate.
    static TIWAppForm* abrirPasso(const std::string& classe);

    TDataSource dsFotoCand;
    std::string reloadRotina;
    int32_t Id = 0;
    bool alteracao = false;
    bool concluido = false;
    TDateTime dataAtual;
    std::string cpf;

protected:
    // The access point of the step in the candidate view (none for the personal data).
    virtual std::string pontoAcessoPasso() const { return {}; }
    // The candidate row, put in edit state again when a failed save left it browsing.
    TDataSet* candidato();
    // The session has a candidate login (an edit, not a registration).
    bool comLogin() const;
    // Shows the step's validation message and focuses the control.
    bool falhar(const std::string& mensagem, TIWControl* controle = nullptr);

    // The steps' boxes and combo boxes: class "form-control", the hint naming the mandatory field and the tab order
    // that orders the mandatory-field messages.
    TIWEditRH* caixa(const char* nome, const std::string& placeholder, int maximo, const char* hint = "",
                     int ordem = 0);
    TIWComboboxRH* combo(const char* nome, const char* hint, int ordem = 0);

    std::unique_ptr<TExADOQuery> qryCandidato;
    std::unique_ptr<TExADOQuery> qryFotoCand;

private:
    void passo(const std::string& classe);
};

// The candidate's mandatory-field routines.
inline constexpr const char* kRotinaCandidato = "FormCandidato";

// Combo boxes of the steps: filled from a value list (code per item) with an empty no-selection text, read back as
// the selected item's code (empty when none), and selected by a stored code (trimmed; none when absent).
void preencherCombo(TIWComboboxRH* combo, void (*lista)(TStrings&));
void preencherCombo(TIWComboboxRH* combo, TStrings& itens);
std::string codigoCombo(const TIWComboboxRH* combo);
void selecionarCodigo(TIWComboboxRH* combo, const std::string& codigo);

// (id, name) items of a table, in the order given.
void putIdNome(TStrings& lista, const std::string& tabela, const std::string& ordem);

// The file the uploader holds, saved under a name of its own in the session's cache folder until the step takes it
// (empty when there is none, or it could not be saved); the uploader lets go of it.
std::string guardarEnvio(TIWFileUploaderRH* uploader, const std::string& pastaCache, const std::string& extensao);
// Deletes the waiting file, if any, and forgets its name.
void apagarEnvio(std::string& caminho);

// The first of the boxes whose text, trimmed, has more characters than the box takes (its MaxLength), or nullptr.
// The browser stops typing at the limit: a longer text comes only from a post, and is refused rather than cut.
TIWEditRH* caixaExcedida(std::initializer_list<TIWEditRH*> caixas);
// What a step says of a text longer than its box takes.
std::string mensagemTextoLongo(int maximo);
// A CEP as typed: blank, or its eight digits with or without the mask's symbols.
bool cepDigitadoValido(const std::string& texto);
inline constexpr const char* kCepInvalido = "CEP inválido: informe os 8 dígitos do CEP";

// A typed text as a step stores it: trimmed, and cut to the column's `maximo` characters (0: no limit), as the
// browser's box would have cut it.
std::string textoDigitado(const std::string& texto, int maximo = 0);
