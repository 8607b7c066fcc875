#pragma once
// The portal's client of the ERP (Morvanta) for protective equipment: creates a requisition with its items, raises
// an item's quantity, deletes a requisition, and lists the ERP depots that hold a product with their stock.
//
// The ERP is a set of packages, tables and views in a database of its own (a second PostgreSQL database), reached
// through the shared ERP connection. Its packages keep the requisition being built in the database session, so one
// operation's whole exchange (the requisition, every item, the final commit or rollback) must run while the caller
// holds `reservar()`: no other link's calls come in between. Everything the link reads from the portal's database is
// read before that (by the constructor and the setters that need it), so a thread holding the ERP connection never
// waits for a pooled one.
//
// Every ERP object name is preceded by the `instanciaIntegracaoContabil` prefix of the payroll parameters. A package
// routine "PREFIX.PACKAGE.Routine" is called as the function `prefix_package.routine` (without a prefix,
// `package.routine`), its input parameters bound and its output parameters read back by name; error lines keep the
// ERP's own names.
#include "ADOQuery.h"
#include "DataSet.h"
#include "DateTime.h"
#include "Variant.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TSafeConnectionMorvanta;

class TIntegracaoEPIMorvanta
{
public:
    TIntegracaoEPIMorvanta(int idPessoa, const std::string& codRequisicao);
    ~TIntegracaoEPIMorvanta();
    TIntegracaoEPIMorvanta(const TIntegracaoEPIMorvanta&) = delete;
    TIntegracaoEPIMorvanta& operator=(const TIntegracaoEPIMorvanta&) = delete;

    // The ERP connection for the calling thread until the lease ends; the link's calls take it again (it nests).
    TConexaoLease reservar();

    void SetAplicacao(const std::string& v) { fAplicacao = v; }
    void SetAtributo1(const std::string& v) { fAtributo1 = v; }
    void SetAtributo2(const std::string& v) { fAtributo2 = v; }
    // The pessoas column whose value is the attribute's content; read here, before any ERP call. A name that is not a
    // column of pessoas gives an empty content.
    void SetCampoAtributo1(const std::string& v);
    void SetCampoAtributo2(const std::string& v);
    void SetCodigoProduto(const std::string& v) { fCodigoProduto = v; }
    void SetCodigoRequisicao(const std::string& v) { fCodigoRequisicao = v; }
    void SetComplementoItem(const std::string& v) { fComplementoItem = v; }
    void SetDataDevolucao(TDateTime v) { fDataDevolucao = v; }
    void SetDataRequisicao(TDateTime v) { fDataRequisicao = v; }
    void SetDeposito(const std::string& v) { fDepositoPadrao = v; }
    void SetDepositoDevolucao(const std::string& v) { fDepositoDevolucao = v; }
    void SetExibirOcorrencias(bool v) { fExibirOcorrencias = v; }
    void SetFinalProcessamento(bool v) { fFinalProcessamento = v; }
    void SetNDO(const std::string& v) { fNDO = v; }
    void SetObsItem(const std::string& v) { fObsItem = v; }
    void SetObsRequisicao(const std::string& v) { fObsRequisicao = v; }
    void SetQtdRequisitada(double v) { fQtdRequisitada = v; }
    void SetRequisitante(const std::string& v) { fRequisitantePadrao = v; }
    void SetResponsavel(const std::string& v) { fNomeResponsavel = v; }
    void SetUnidadeMedida(const std::string& v) { fUnidadeMedida = v; }

    int GetCodigoErro() const { return fCodigoErro; }
    const std::string& GetCodigoRequisicao() const { return fCodigoRequisicao; }
    const std::string& GetDescricaoErro() const { return fDescricaoErro; }
    const std::string& GetSolucaoErro() const { return fSolucaoErro; }
    const std::vector<std::string>& GetErros() const { return fErros; }
    // The error lines, each followed by a line break: every failure of the link's last operation, the connection
    // check's included, is there and nowhere else.
    std::string textoErros() const;
    const std::string& GetCodigoEmpresa() const { return fCodigoEmpresa; }
    const std::string& GetCodigoFilial() const { return fCodigoFilial; }

    // Each answers whether the error list is empty at the end.
    bool IncluirRequisicao();
    bool IncluirItemRequisicao();
    bool AlterarItemRequisicao();
    bool ExcluirRequisicao();
    bool AtenderRequisicao();
    bool CancelarRequisicao();
    bool DevolverItemRequisicao();

    // The ERP depots of the person's company and branch that hold the product (and the depot, when one is set), with
    // their stock: codigo, codigoKV9, descricao, empresa, filial, produto, quantidade; ordered by the order (column
    // numbers, "3" by default). With the local mapping a depot mapped to a local warehouse shows the warehouse's code
    // and description. None when the ERP cannot be reached. The copy is the caller's.
    std::unique_ptr<TDataSet> GetAlmoxarifadosMorvanta(bool mapear);
    std::unique_ptr<TDataSet> GetAlmoxarifadosMorvanta(bool mapear, const std::string& ordem);
    int GetQuantidadeEstoqueEPI();

    // "PREFIX.PACKAGE.Routine" as called on the ERP database; empty when the prefix is not a plain name.
    static std::string nomeChamada(const std::string& prefixo, const std::string& pacote, const std::string& rotina);
    // Version texts compared number by number ("5.18.99" < "5.19.00" < "10.00.00").
    static int compararVersoes(const std::string& a, const std::string& b);

private:
    // The SQL type a routine's parameter is declared with.
    enum TTipoErp
    {
        erpTexto,
        erpInteiro,
        erpReal,
        erpData
    };
    struct TParametroErp
    {
        std::string nome;
        TTipoErp tipo;
        Variant valor;
    };

    bool ConfigurarConexaoBancoDadosMorvanta();
    // The start of a write operation; false when it cannot go on (the lines are then in the error list).
    bool iniciar(const std::string& linhaSemHierarquia, const std::string& descSemHierarquia,
                 const std::string& linhaSemConexao = "Conexão não foi ativada para a realização da integração");
    void terminar(bool sempre = true);
    // A write operation: its start, its calls in a transaction of its own (an item of a requisition joins the one
    // the earlier items opened, and only the last item ends it), and the commit or rollback.
    bool
    executarOperacao(const std::string& linhaSemHierarquia, const std::string& descSemHierarquia,
                     const std::function<void()>& chamadas, bool itemDaRequisicao = false,
                     const std::string& linhaSemConexao = "Conexão não foi ativada para a realização da integração");
    // Calls the routine; false after a database error (its three lines added). `resultado` holds its row.
    bool chamar(const std::string& pacote, const std::string& rotina, const std::vector<TParametroErp>& entradas,
                TADOQuery* resultado = nullptr);
    // Calls the routine and reads its nCodErro; true when it is 0. A code other than 0 is recorded (TratarErro).
    bool chamarComErro(const std::string& pacote, const std::string& rotina,
                       const std::vector<TParametroErp>& entradas);
    void SetItensProcedure(const std::string& rotina, const TParametroErp& parametro);
    void TratarErro(int codigo, const std::string& nomeCompleto);
    std::string nomeCompleto(const std::string& pacote, const std::string& rotina) const;
    void GetinfoPessoa(int idPessoa);
    std::string valorCampoPessoa(const std::string& coluna) const;

    TSafeConnectionMorvanta* fNewConnection = nullptr;
    TADOConnection* fConexao = nullptr; // the ERP connection once attached
    std::vector<std::string> fErros;
    std::string fNomeInstanciaOracle;
    // Where the ERP's tables and views are: the prefix, or, without one, the ERP login's own schema (a separate ERP
    // database) or the search path (the portal's own database).
    std::string fEsquemaObjetos;
    bool fPrefixoValido = true;
    std::string fCodigoRequisicao, fCodigoProduto, fUnidadeMedida, fCodigoEmpresa, fCodigoFilial, fAplicacao, fNDO,
        fNomePessoa, fIDPessoa, fNomeResponsavel, fRequisitantePadrao, fDepositoPadrao, fDepositoDevolucao, fAtributo1,
        fAtributo2, fCampoAtributo1, fCampoAtributo2, fConteudoAtributo1, fConteudoAtributo2, fDescricaoErro,
        fSolucaoErro, fObsRequisicao, fComplementoItem, fObsItem;
    TDateTime fDataRequisicao, fDataDevolucao;
    double fQtdRequisitada = 0;
    int fCodigoErro = 0;
    bool fFinalProcessamento = false;
    bool fExibirOcorrencias = true;
    bool fTransacaoPropria = false; // a transaction this link began is open on the ERP connection
};
