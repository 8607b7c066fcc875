#pragma once
// The simple payment receipt of self-employed workers ("A"), directors paid by pro-labore ("D") and interns ("E"),
// who get no payslip: one row per person (`tmpPessoas`) as the report's master and the receipt lines
// (`tmpImpressao`) as its detail, linked on "codHierarquia;nome;PESSOA_ID;". The k-th earning, informative line and
// deduction of a person share the k-th row of the person's block; the net amount goes to the row after the last
// kind's last line.
#include "ConfiguradorTexto.h"
#include "DataSet.h"
#include "DbTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TADOConnection;
class TADOQuery;

// The link fields of the two datasets.
inline constexpr const char* LINK_RECIBO_SIMPLES = "codHierarquia;nome;PESSOA_ID;";

// Whether the person kind prints the simple receipt instead of the payslip.
bool isTipoReciboSimples(const std::string& tipoPessoa);

class TReciboPagamentoSimples
{
public:
    enum class TVariante
    {
        // The logged-in person, with informative lines and the history of a closed competence.
        vColaborador,
        // A manager's team members: earnings and deductions only, never history.
        vGestor,
    };

    TReciboPagamentoSimples(TADOConnection& conexao, TVariante variante);
    TReciboPagamentoSimples(const TReciboPagamentoSimples&) = delete;
    TReciboPagamentoSimples& operator=(const TReciboPagamentoSimples&) = delete;

    // Reads the competence's history rows (the process of that competence is closed); employee variant only.
    void setHistorico(int mes, int ano, const std::string& processo);
    // The message rows of the payslip kind the page read; not owned. Its current row's "valor" is the message.
    void setMensagem(TDataSet* mensagem) { fMensagem = mensagem; }

    // The contexts of the message's constants; the portal's session when none is given.
    void setContextoConstantes(const TContextoConstantes& contexto) { fContexto = contexto; }

    // Builds both datasets for the people of the kind in the process; empty when none has a net amount there.
    void gerarDados(const std::string& tipoPessoa, const std::vector<int>& idsPessoas, int idProcesso);

    TDataSet& getImpressao() { return tmpImpressao; }
    TDataSet& getPessoas() { return tmpPessoas; }

    // The seven report parameters of the receipt for the competence.
    static void setParametrosReciboPagamento(TParams& param, int mes, int ano, const std::string& tipoPessoa);
    // The person view of the kind ("autonomos", "diretores", "estagiarios"); empty for another kind.
    static std::string visaoTipoPessoa(const std::string& tipoPessoa);

private:
    std::unique_ptr<TADOQuery> abrirPessoas(const std::string& visao, const std::vector<int>& ids, int idProcesso);
    std::unique_ptr<TADOQuery> abrirEventos(int idPessoa, int idProcesso);
    void criarDataSets(TDataSet& pessoas);
    void putDataSetRecibo(TDataSet& DataSetOrigem);
    void putDataSetPessoas();
    std::string textoMensagem(TDataSet& pessoa);
    void abrir(TADOQuery& q);

    TADOConnection& fConexao;
    TVariante fVariante;
    bool fHistorico = false;
    int fMesHistorico = 0;
    int fAnoHistorico = 0;
    std::string fProcessoHistorico;
    TDataSet* fMensagem = nullptr;
    std::optional<TContextoConstantes> fContexto;
    TDataSet tmpImpressao;
    TDataSet tmpPessoas;
};
