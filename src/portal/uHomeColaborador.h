#pragma once
// What the employee pages read and write about notices, read receipts, birthdays and planned leave, without HTML.
// "Today" is always the caller's (the pages pass the server's clock), so the rules can be checked on any date. Every
// value that comes from a person's record or from the installation is bound, never written into the statement.
#include "DateTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TADOConnection;
class TExADOQuery;
class TQueryBuilder;

// Given a connection, the builder's query made on it and left closed, for TADOQuery::abrirJuntas to send with
// others; without one, the query opened on a pooled connection.
std::unique_ptr<TExADOQuery> consultaNaConexao(TQueryBuilder& builder, TADOConnection* conexao);

// The employee's place in the company, as the notices address it.
struct TLotacaoColaborador
{
    int32_t id = 0;
    std::string codHierarquia;
    std::string codDepartamento;
    std::string codCargo;
    std::string codFuncao;
};

// The notices addressed to the employee and in force today (fields id, datainicio, titulo, texto), only the unread
// ones when asked; ordered as given. A connection given is used as
// consultaNaConexao does.
std::unique_ptr<TExADOQuery> abrirAvisosColaborador(const TLotacaoColaborador& colaborador, TDateTime hoje,
                                                    bool somenteNaoLidos, const std::string& ordem,
                                                    TADOConnection* conexao = nullptr);
int contarAvisosNaoLidos(const TLotacaoColaborador& colaborador, TDateTime hoje);
// Records that the person read the notice today; a second reading keeps the first receipt. Answers whether a receipt
// was written now.
bool registrarLeituraAviso(int32_t idPessoa, int32_t idAviso, TDateTime hoje);
// The ids of the notices the person has read.
std::vector<int32_t> avisosLidos(int32_t idPessoa);
// The notice's text as the home list shows it: trimmed, at most 150 characters, "..." when cut.
std::string resumoAviso(const std::string& texto);

// The 30 days of birthdays that start yesterday.
struct TJanelaAniversario
{
    TDateTime inicio;
    TDateTime fim;
    // The window crosses the year end (December into January).
    bool viraAno = false;
    // "dd/mm a dd/mm".
    std::string rotulo() const;
};
TJanelaAniversario janelaAniversario(TDateTime hoje);

// The person-type codes of the installation's birthday-panel list ("'F','E'"): each entry one letter in single
// quotes; anything else is ignored.
std::vector<std::string> tiposPessoaPainel(const std::string& acessoPainelAniv);

struct TFiltroAniversario
{
    // Only this company's people (empty: all).
    std::string codHierarquia;
    // Only this manager's team members (0: everybody).
    int32_t idGestor = 0;
    // Only these person types (empty: all but candidates).
    std::vector<std::string> tiposPessoa;
    // At most this many rows (0: all).
    int limite = 0;
};
// One row per CPF (the person's newest record) of the active people whose birthday falls in the window and who did
// not hide it: fields id, nome, foto, dataniver ("dd/mm"), in the window's order. A connection given is used as
// consultaNaConexao does.
std::unique_ptr<TExADOQuery> abrirAniversariantes(const TJanelaAniversario& janela, const TFiltroAniversario& filtro,
                                                  TADOConnection* conexao = nullptr);

// The installation's birthday settings.
struct TConfigAniversario
{
    std::string acessoPainelAniv;
    bool somenteMinhaEmpresa = false;
};
TConfigAniversario lerConfigAniversario();

// Planned vacations (or an intern's planned recesses) of this month or later that are still open.
int contarFeriasPlanejadas(int32_t idPessoa, TDateTime hoje);
int contarRecessosPlanejados(int32_t idPessoa, TDateTime hoje);

// Shows or hides the person's name in the birthday lists, on every record of the person's CPF.
void gravarExibirAniversario(int32_t idPessoa, bool exibir);

// The days of a movement counting both ends; 0 while it has no end.
int diasMovimentacao(TDateTime inicio, TDateTime fim);

// The contact fields the employee changes on his own record, as typed.
struct TContatoColaborador
{
    std::string foneDDD;
    std::string foneNumero;
    std::string celularDDD;
    std::string celularNumero;
    std::string email;
    std::string ramal;
};
// The first problem of the typed contact ("E-mail inválido", ...), empty when it can be saved. Numbers count their
// digits once the symbols and spaces are removed: at least 8 for a telephone, 9 for a mobile, and never more than 9
// nor anything else.
std::string validarContato(const TContatoColaborador& contato);
// Writes the contact on the person's record: numbers without symbols or spaces, the extension without symbols, an
// empty value as null.
void gravarContato(int32_t idPessoa, const TContatoColaborador& contato);
