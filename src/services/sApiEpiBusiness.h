#pragma once
// The business operations of the protective-equipment (EPI) requests: creation, change and deletion of a request
// with its items, and, when the installation links EPI to the ERP, the same requisition in the ERP.
//
// The items come as a JSON array of objects with exactly nine members, in the column order of
// smt_epi_requisicoes_itens: id, qtdRequisitada, complementoProduto, observacoes, codErroMrv, descErroMrv,
// idRequisicao, idEPI, codAlmoxarifado (names compared without regard to case). Only the known columns are written,
// every value bound.
//
// One operation's writes to the portal are one transaction. The ERP exchange follows the commit (holding the ERP
// connection for the whole exchange) and its outcome is stored after it, so an ERP refusal leaves the request with
// the ERP's code and text and a database error leaves nothing half-written. A deletion of a request that is in the
// ERP commits only once the ERP deleted the requisition.
#include "ApiBusinessAbstract.h"

#include <string>
#include <vector>

// What the creation and the change share: the item validation (with each operation's own error codes) and the
// sending of a stored request to the ERP.
class TApiEpiRequisicaoBusiness : public TApiAbstractBusiness
{
public:
    using TApiAbstractBusiness::TApiAbstractBusiness;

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

    void lerParametrosComuns();
    // Sends the stored request to the ERP and stores the outcome in the request and its items.
    void enviarAoErp(int idRequisicao);

    int fIDPessoa = 0, fIDRequisitante = 0;
    std::string fItens, fNome, fObservacoes, fCodAplicacao;
    TDateTime fDataRequisicao;
    bool fEPIIntegrado = false, fEstoqueIntegrado = false;
    std::vector<TItemJson> JSONArray;

private:
    int estoque(int idEPI, const std::string& almoxarifado);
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
