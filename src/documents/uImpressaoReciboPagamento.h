#pragma once
// What the employee and the manager payslip pages share to print: the portal's template and message for a person
// kind, and the print itself, the payslip layouts for kinds F, P, S and T and the simple receipt for A, D and E, into
// the viewer page of the page's user.
#include "CustomQuery.h"
#include "DbTypes.h"

#include <memory>
#include <string>
#include <vector>

class TIWAppForm;
class TDataSet;

// The payroll process and people of one print, taken by the page from its own rows.
struct TPedidoReciboPagamento
{
    int idProcesso = 0;
    std::string processo;
    std::string tipoPessoa;
    int mes = 0;
    int ano = 0;
    // One person, or every member of a manager's list.
    std::vector<int> idsPessoas;
    // The simple receipt of a closed competence, read from history (employee page).
    bool dadosHistoricos = false;
    // A manager's print: the team variant of the simple receipt, and two copies of each payslip when configured.
    bool gestor = false;
    bool duasCopias = false;
};

class TImpressaoReciboPagamento
{
public:
    // Reads the template and the message of the kind; false, after the "no template" alert, when none is
    // configured. `gestor` also reads whether managers print two copies.
    bool configurarRelatorioPadrao(const std::string& tipoPessoa, bool gestor);

    // Prints and opens the viewer page that goes back to `pagina`. False, after its alert, when there is nothing to
    // print; a print failure raises.
    bool imprimir(const TPedidoReciboPagamento& pedido, const TIWAppForm& pagina);

    bool duasCopiasGestor() const { return fDuasCopias; }
    const std::string& nomeArquivo() const { return fNomeArquivo; }

private:
    bool imprimirContraCheque(const TPedidoReciboPagamento& pedido, const std::string& arquivoPdf);
    bool imprimirReciboSimples(const TPedidoReciboPagamento& pedido, const std::string& arquivoPdf);

    std::unique_ptr<TExADOQuery> qryMensagem;
    int fIdModelo = 0;
    std::string fNomeArquivo;
    bool fMostrarSaldoBH = false;
    bool fDuasCopias = false;
    bool fExibirMovimentacoes = false;
};

// Whether the process is calculated and released to the portal.
bool processoLiberadoPortal(int idProcesso);
// The portal's template column for a person kind ("idModeloReciboPag" for F, P, S, T); empty for another kind.
std::string colunaModeloRecibo(const std::string& tipoPessoa);
// The template columns of the person kinds that print the payslip (true) or the simple receipt (false).
std::vector<std::string> colunasModeloRecibo(bool contraCheque);
// The custom message module of a person kind ("contracheque" for F, P, S, T).
std::string moduloMensagemRecibo(const std::string& tipoPessoa);
