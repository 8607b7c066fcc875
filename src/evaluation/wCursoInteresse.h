#pragma once
// Course-interest requests: an employee asks for a course (from the training catalogue or named in free text), a class
// of it, an institution, preferred dates and a reason, or a manager asks for a member of his teams. TCursoInteresse is
// what the four course-interest pages share: the lists of requests, the catalogue lookups, the cascade of the course,
// class and institution combos ("Outro curso", "Outra turma" and "Outra entidade" last), the requester shown, the
// checks before a write and the notice e-mails. Only the person who entered a request, while it is "Nova", changes or
// deletes it; the answers to the page's questions act only right after the page asked, and check again.
#include "wModelo.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDataSet;
class TExADOQuery;
class TIWComboboxRH;
class TIWDBComboboxGroupRH;
class TIWDBGridRH;
class TIWEditRH;
class TIWLabelRH;
class TIWLinkRH;
class TIWMemoRH;
struct TIWGridCell;

// A request's course, class, institution and dates as they would be written: empty texts are nulls.
struct TValoresCursoInteresse
{
    std::string codCurso, nomeCurso;
    std::string idTreinamento, nomeTreinamento;
    std::string codEntidade, nomeEntidade;
    std::optional<TDateTime> melhorDataInicio, melhorDataFim;
};

// 0 when the request may be written, else the code of the first check that fails: 1 no course, 3 no class, 2 no
// institution, 4 an end before the start.
int validarInsUpd(const TValoresCursoInteresse& valores);
std::string getErro(int codigo);

// The status text of a request's letter: "A" "Atendida", "G" "Aguardando análise", "N" "Nova", "T" "Não atendida".
std::string descricaoStatusCursoInteresse(const std::string& status);

// The notice of an operation on a request ("I", "A", "E"), queued for whoever entered it and the configured addresses
// when the operation's template is set. False, with nothing queued and nothing shown, when the SMTP settings are
// incomplete: the caller tells the user what became of the request.
bool enviarAvisoCursoInteresse(const std::string& rotina, const std::string& operacao, int32_t idPessoa,
                               int64_t idCursoInteresse);

class TCursoInteresse;

// A request page of either area, for the lists that open it.
class IPaginaCursoInteresse
{
public:
    virtual ~IPaginaCursoInteresse() = default;
    virtual TCursoInteresse& getCursoInteresse() = 0;
};

// Opens the request page of the area: a new request (empty id) or the request of that id, with the list as the page
// "Voltar" leads to; a request the page may not hold leaves the list shown, with the alert.
void abrirCursoInteresse(bool gestor, const std::string& id);

class TCursoInteresse
{
public:
    // `gestor`: the manager's pages (the requests of his members, the manager as the logged person).
    TCursoInteresse(TWebModelo& pagina, bool gestor);
    ~TCursoInteresse();

    // The lists: one person's requests, or those of the logged manager's members; newest first.
    void consultar(int32_t idPessoa);
    void consultarGestor(int32_t idGestor);
    TDataSet* getDataSetMatriz() const;
    std::string getDescricaoStatusAtual() const;

    std::string getEmailInclusao() const { return fEmailInclusao; }
    std::string getEmailAlteracao() const { return fEmailAlteracao; }
    std::string getEmailExclusao() const { return fEmailExclusao; }

    // A person's name, company, department and position (fields nome, empresa, departamento, cargo).
    static std::unique_ptr<TExADOQuery> getConsultaSolicitante(int32_t idPessoa);
    // The institution of a class; empty when the class is not in the catalogue or has none.
    std::string getCodEntidade(const std::string& idTreinamento) const;

    // The list grid of a list page: its columns and cells, the course name linking to the request.
    void prepararGrade(TIWDBGridRH& grade, std::function<void(TIWControl*)> abrir);

    // The request page: its controls laid out in the page (the manager's adds the combo of members).
    void criarControles();
    // Opens the request of that id, when the page may hold it; false (with the alert) otherwise.
    bool setCursoAlteraExclui(const std::string& id);
    void novo();
    void render();

    TIWEditRH* txtCurso = nullptr;
    TIWEditRH* txtTreinamento = nullptr;
    TIWEditRH* txtEntidade = nullptr;
    TIWEditRH* txtDataIni = nullptr;
    TIWEditRH* txtDataFim = nullptr;
    TIWMemoRH* txtMotivo = nullptr;
    TIWComboboxRH* cmbStatus = nullptr;
    TIWComboboxRH* cmbLookUpCurso = nullptr;
    TIWComboboxRH* cmbLookUpTreinamento = nullptr;
    TIWComboboxRH* cmbLookUpEntidade = nullptr;
    TIWLabelRH* lblNomeSolicitante = nullptr;
    TIWLabelRH* lblEmpresaSolicitante = nullptr;
    TIWLabelRH* lblDepartSolicitante = nullptr;
    TIWLabelRH* lblCargoSolicitante = nullptr;
    TIWLinkRH* lnkSalvar = nullptr;
    TIWLinkRH* lnkExcluir = nullptr;
    TIWLinkRH* lnkCancelar = nullptr;
    TIWLinkRH* lnkVoltar = nullptr;
    TIWEditRH* txtColaborador = nullptr;
    TIWDBComboboxGroupRH* cmbLookUpColaborador = nullptr;

    // The id of the request open (empty for a new one).
    const std::string& idCursoInteresse() const { return fIdCursoInteresse; }

private:
    int32_t idLogado() const;
    std::string classeLista() const;
    void voltarLista();
    void putCurso();
    void putTreinamento(const std::string& codCurso);
    void putEntidade();
    void setHabilitaCurso();
    void setHabilitaTreinamento();
    void habilitar();
    bool editavel() const;
    // The request as the controls hold it; false (with the alert) when a date does not convert.
    bool lerValores(TValoresCursoInteresse& valores) const;
    // The checks of "Salvar", first failure alerted; true when the request may be written.
    bool validar(TValoresCursoInteresse& valores);
    // The stored request, when the logged person entered it, it is new, and it is one the page may hold.
    bool podeAlterar(int64_t id) const;
    bool membroPermitido(int32_t idPessoa) const;
    void salvarClick();
    void excluirClick();
    void confirmarGravacao(bool inclusao);
    void confirmarExclusao();
    // Asks the question; "Sim" runs aoConfirmar, which checks again that the question is still the one pending.
    void pedirConfirmacao(const std::string& texto, std::function<void()> aoConfirmar);
    void dbgRenderCell(TIWGridCell& cell, int aRow, int aCol);

    TWebModelo& fPagina;
    bool fGestor;
    std::unique_ptr<TExADOQuery> dataSetMatriz;
    std::unique_ptr<TExADOQuery> qryCursoInteresse, qryTreinamento, qryEntidade;
    std::string fEmailInclusao, fEmailAlteracao, fEmailExclusao;
    std::function<void(TIWControl*)> fAbrir;
    // The request open: its row as stored, and its id.
    std::unique_ptr<TExADOQuery> fRequisicao;
    std::string fIdCursoInteresse;
    std::vector<std::string> codigosCurso, codigosTreinamento, codigosEntidade;
    // The confirmation the page asked for last ("I", "A", "E"); an answer acts only on its own, and only while nothing
    // was changed since it was asked.
    std::string fConfirmacaoPendente;
    std::string fUltimoCurso;
};
