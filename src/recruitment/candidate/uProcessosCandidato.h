#pragma once
// What the candidate area reads and writes, without HTML: the candidate's lookups by CPF, the open selection
// processes of his scope (the list and the menu's badge are one selection), the vacancy behind a process with its
// extra fields and its texts, a process's detail sections, the enrolment rules, the enrolment itself with its notice
// e-mail, and the candidate's own enrolments. Every value is bound; the candidate and the process are the caller's
// (the session's login, a row the caller rendered), never a text from the browser.
#include "DateTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TADOConnection;
class TAcessoWeb;
class TDataSet;
class TExADOQuery;

// The CPF as typed, trimmed and without punctuation or symbols.
std::string cpfDigitado(const std::string& texto);
// Whether the cleaned CPF has 11 digits and valid check digits.
bool cpfValidoCandidato(const std::string& cpf);
// Whether a candidate has that (cleaned) CPF.
bool cpfCandidatoCadastrado(const std::string& cpf);
// The same question as a read on `conexao`, not open yet: its rows are the candidates with the CPF.
std::unique_ptr<TExADOQuery> consultaCpfCandidato(TADOConnection* conexao, const std::string& cpf);

// Who the candidate of the session is: `idCandidato` is candidatos.id, `idPessoa` the person id of an internal
// candidate (0 or less for an external one).
struct TCandidatoSessao
{
    int32_t idCandidato = 0;
    int32_t idPessoa = 0;
    bool interno = false;
};

// The open processes of the candidate's scope (available on the portal, new or in progress, "E"/"G" for an external
// candidate, "I"/"G" for an internal one), ordered by name. `home` picks the home page's select list (with the
// requisition id and description), otherwise the list page's. The column "ProcStatus" is left empty for the caller's
// description.
std::unique_ptr<TExADOQuery> abrirProcessosAbertos(int32_t idPessoa, bool home);
// The number of those processes: the badge of "Processos ativos ".
int contarProcessosAtivos(int32_t idPessoa);

// Whether the candidate's row still exists.
bool candidatoExiste(int32_t idCandidato);
// Whether a person row of kind "C" (a candidate being admitted) stands for the candidate: the first row of `pessoas`
// with that idCandidato decides.
bool candidatoEmAdmissao(int32_t idCandidato);

// Which groups of the candidate menu show: the résumé ("Currículo") for an external candidate; the admission
// ("RH: Admissão") for an external candidate whose view grants `complementar_cadastro` and who is being admitted.
struct TMenuCandidato
{
    bool curriculo = false;
    bool admissao = false;
};
TMenuCandidato gruposMenuCandidato(const TCandidatoSessao& candidato, const TAcessoWeb* visao);

// The candidate's row for the page header: candidatos' columns, "nome_cand", the photo, "grau_esco" and
// "areaInteresse".
std::unique_ptr<TExADOQuery> abrirCandidato(int32_t idCandidato);
// The desired positions of the header: " nome; " per position, in the database's order.
std::string cargosPretendidos(int32_t idCandidato);

// The vacancy of a requisition, for its dialog. The caller owns the query.
std::unique_ptr<TExADOQuery> consultarDetalhesVaga(int32_t idRequisicao);
// The extra fields of the process of a requisition: rows ("descricao", "valor") for each custom column of
// `sel_processos` with a name and a description that the catalogue knows as a column of that table; a name it does
// not know is skipped with a log line. Empty values when no process has the requisition.
std::unique_ptr<TDataSet> consultaCamposAdicionaisProcesso(int32_t idRequisicao);
// Whether the portal's configuration holds "1" in that column ("camposAdicionaisProcAtivos" or
// "camposAdicionaisProcCandidato"); false without a configuration row or for a column it does not have.
bool ExibirCamposAdicionais(const std::string& coluna);

// The texts of the vacancy dialog, from the vacancy's current row.
struct TTextosVaga
{
    std::string descricao;
    std::string escolaridadeMinima;
    std::string captionCargo; // "Cargo:" or "Família Cargo:"
    std::string cargo;
    std::string dataPrevAdmissao;
    std::string departamento;
    std::string funcao;
    std::string hierarquia;
    std::string tipoColaborador;
    std::string horario;
    bool remuneracaoDefinida = false; // false: "Não definida"
    std::string remuneracao;          // the amount as money, when defined
};
// `naHome`: a vacancy without a work schedule reads "Não Informado" on the home page and empty on the detail pages.
TTextosVaga textosVaga(TDataSet& vaga, bool naHome);
// The work hours of the vacancy's row.
std::string textoHorario(TDataSet& vaga, bool naHome);

// The default authority level of a position: the code in dotted pairs, " - " and the level's name; empty without code.
std::string textoNivelAlcada(const std::string& codigo, const std::string& nome);

// The reads below, given a connection, are made on it and left closed, for TADOQuery::abrirJuntas to send together;
// without one they are open on return.

// The process of the open-process detail (its requisition, position, family and responsible person). Empty for an
// unknown id.
std::unique_ptr<TExADOQuery> consultarProcesso(int32_t idProcesso, TADOConnection* juntas = nullptr);
// The stages of a process, by order, with "nomeResponsavel".
std::unique_ptr<TExADOQuery> consultarEtapas(int32_t idProcesso, TADOConnection* juntas = nullptr);

// The requirement sections of a process's position and family, in the order the detail page shows them.
enum class TSecaoProcesso
{
    formacoesCargo,
    beneficiosCargo,
    competenciasCargo,
    habilidadesCargo,
    competenciasFamilia,
    habilidadesFamilia,
    idiomasFamilia,
    cargosFamilia
};
// The fieldset the page opens when the section has rows.
const char* fieldsetSecao(TSecaoProcesso secao);
// The section's rows for the code (the position's, its benefit package's or the family's).
std::unique_ptr<TExADOQuery> abrirSecaoProcesso(TSecaoProcesso secao, const std::string& codigo,
                                                TADOConnection* juntas = nullptr);

// The enrolment rules' outcome: the message of the first rule that fails ("" when all pass).
struct TValidacaoInscricao
{
    bool aceita = false;
    std::string mensagem;
};
// Runs the four rules in order on the process's row (consultarProcesso): already enrolled (in a process still new or
// in progress), one of the process's responsible people (internal candidates only), the limit stage closed or not
// the process's, and the scope. `agora` does not enter the rules; dates are written in the process-wide format.
TValidacaoInscricao validarInscricao(TDataSet& processo, const TCandidatoSessao& candidato);
// What the detail page shows: the information label (empty: hidden) and the enrolment link.
struct TControlesInscricao
{
    std::string aviso;
    bool podeInscrever = false;
};
TControlesInscricao controlesInscricao(TDataSet& processo, const TCandidatoSessao& candidato);

// Writes the enrolment: one row of cand_processos (form "C", status "P", the time given, the referral trimmed or
// NULL). Under a transaction-scoped lock on the candidate and the process, a row already there for both writes
// nothing and answers false, so a double click never enrols twice. Database errors propagate.
bool gravarInscricao(int32_t idCandidato, int32_t idProcesso, const std::string& indicacao, TDateTime agora);
// Queues the notice of an enrolment to the requisition's contacts through the batch sender, when the SMTP settings
// are complete, the process names a template and is still new or in progress, and someone is registered. Answers the
// number of rows handed to the sender (0: nothing queued). Its errors propagate; the caller swallows them.
int enviarAvisoInscricao(int32_t idCandidato, int32_t idProcesso);

// The candidate's enrolments, whatever the process's state: "status", "nome", "datainicio", "id", "statusprocessos".
std::unique_ptr<TExADOQuery> abrirInscricoesCandidato(int32_t idCandidato);
// One enrolment's process for the candidate's own detail: empty when the candidate has no enrolment in it.
std::unique_ptr<TExADOQuery> consultarProcessoCandidato(int32_t idProcesso, int32_t idCandidato);
