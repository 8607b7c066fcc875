#pragma once
// The business operations of the protective-equipment (EPI) requests: creation, change and deletion of a request
// with its items, and, when the installation links EPI to the ERP, the same requisition in the ERP.
//
// The items come as a JSON array of objects with exactly nine members, in the column order of
// smt_epi_requisicoes_itens: id, qtdRequisitada, complementoProduto, observacoes, codErroMrv, descErroMrv,
// idRequisicao, idEPI, codAlmoxarifado (names compared without regard to case). Only the known columns are written,
// every value bound.
//
// One operation's work on the portal is one transaction, and the ERP exchange runs inside it: a failure anywhere
// (the database, the link to the ERP) leaves nothing written, while an ERP refusal is an outcome, stored in the
// request and its items with the ERP's code and text. A deletion of a request that is in the ERP commits only once
// the ERP deleted the requisition. The items' lookups (EPI items, warehouses, stock) are read together, and one ERP
// link serves the whole operation; everything the link reads from the portal is read before a connection is taken.
#include "ApiBusinessAbstract.h"
#include "sApiEpiUtilities.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TADOConnection;
class TADOQuery;
class TIntegracaoEPIMorvanta;

// What the creation and the change share: the item validation (with each operation's own error codes) and the
// sending of a stored request to the ERP.
class TApiEpiRequisicaoBusiness : public TApiAbstractBusiness
{
public:
    explicit TApiEpiRequisicaoBusiness(bool p2Plano = false);
    ~TApiEpiRequisicaoBusiness() override;

    // True when the operation holds no error after it.
    bool ValidarItensRequisicao();

    // One item object as read: its members' names and texts, in order.
    struct TItemJson
    {
        std::vector<std::pair<std::string, std::string>> membros;
        std::string valor(const std::string& nome) const;
    };

protected:
    // The error codes of the item validation, in the order: format, quantity, stock, EPI not informed, EPI invalid,
    // EPI without ERP code, warehouse not informed, warehouse invalid, warehouse without ERP depot, repeated pair,
    // ERP stock errors.
    struct TCodigosItens
    {
        const char *formato, *quantidade, *estoque, *epiNaoInformado, *epiInvalido, *epiSemCodigo, *almoxNaoInformado,
            *almoxInvalido, *almoxSemCodigo, *repetido, *erroErp;
    };
    virtual const TCodigosItens& codigosItens() const = 0;
    // The code of the ERP messages of the execution.
    virtual const char* codigoMensagemErp() const = 0;

    // A stored item as the ERP needs it: its depot (the warehouse's, or the default depot), product and unit.
    struct TItemErp
    {
        int id = 0;
        int quantidade = 0;
        std::string complemento, observacoes, deposito, produto, unidade;
    };

    void lerParametrosComuns();
    // The request's header values of the statement: :nome, :data, :observacoes, :idPessoa, :idRequisitante and
    // :codAplicacao.
    void vincularCabecalho(TADOQuery& q) const;
    // True when the items are missing: an empty text, or a list without a single item.
    bool semItens() const;
    // The operation's ERP link, made at its first use (the person's and the installation's data read then).
    TIntegracaoEPIMorvanta& link();
    // The requisition's header in the link; reads the attributes' columns of the person, so before any lease.
    void prepararRequisicaoErp();
    // Sends the request just written to the ERP on the caller's connection and transaction, and stores the outcome
    // in the request and its items.
    void enviarAoErp(TADOConnection& conexao, int idRequisicao, const std::vector<TItemErp>& itens);
    // The items of a stored request as the ERP needs them.
    static std::vector<TItemErp> lerItensErp(TADOConnection& conexao, int idRequisicao);

    int fIDPessoa = 0, fIDRequisitante = 0;
    std::string fItens, fNome, fObservacoes, fCodAplicacao;
    TDateTime fDataRequisicao;
    bool fEPIIntegrado = false, fEstoqueIntegrado = false;
    TParametrosEPI fParametros;
    std::vector<TItemJson> JSONArray;

    // The items' lookups, read together: the EPI items and warehouses named, and the local stock of each pair.
    struct TEpi
    {
        std::string codProduto, unidade;
    };
    std::map<int, TEpi> fEpis;
    std::map<std::string, std::string> fDepositos; // warehouse code as given: its ERP depot (own or default)
    std::map<std::pair<int, std::string>, int> fSaldos;

private:
    void lerConsultasItens(const std::vector<TItemJson>& itens);
    int estoque(int idEPI, const std::string& almoxarifado);
    std::unique_ptr<TIntegracaoEPIMorvanta> fLink;
};

class TApiEpiIncluirRequisicaoEPIBusiness : public TApiEpiRequisicaoBusiness
{
public:
    using TApiEpiRequisicaoBusiness::TApiEpiRequisicaoBusiness;
    std::string GetName() const override { return "TApiEpiIncluirRequisicaoEPIBusiness"; }

protected:
    void PrepareBusiness() override;
    void ExecMethod() override;
    void ExecValidation() override;
    bool ExecJSONValidation() override { return ValidarItensRequisicao(); }
    const TCodigosItens& codigosItens() const override;
    const char* codigoMensagemErp() const override { return "018"; }
};

class TApiEpiAlterarRequisicaoEPIBusiness : public TApiEpiRequisicaoBusiness
{
public:
    using TApiEpiRequisicaoBusiness::TApiEpiRequisicaoBusiness;
    std::string GetName() const override { return "TApiEpiAlterarRequisicaoEPIBusiness"; }

protected:
    void PrepareBusiness() override;
    void ExecMethod() override;
    void ExecValidation() override;
    bool ExecJSONValidation() override { return ValidarItensRequisicao(); }
    const TCodigosItens& codigosItens() const override;
    const char* codigoMensagemErp() const override { return "023"; }

private:
    // The raised quantities of a request the ERP holds, sent to it; `anteriores`: the stored items' ids and
    // quantities before the change.
    void alterarNoErp(TADOConnection& conexao, const std::vector<std::pair<int, int>>& anteriores);
    int fID = 0;
};

class TApiEpiExcluirRequisicaoEPIBusiness : public TApiAbstractBusiness
{
public:
    using TApiAbstractBusiness::TApiAbstractBusiness;
    std::string GetName() const override { return "TApiEpiExcluirRequisicaoEPIBusiness"; }

protected:
    void PrepareBusiness() override;
    void ExecMethod() override;
    void ExecValidation() override;

private:
    int fID = 0;
    bool fEPIIntegrado = false;
};
