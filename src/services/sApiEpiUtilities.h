#pragma once
// The questions the protective-equipment (EPI) request operations and pages ask of the database, one query each:
// the ERP link's switches, whether a warehouse, a request, an EPI item or a delivery exists, a request's state and
// item count, and the ERP codes of a warehouse and of an EPI item. None of them changes data.
#include <string>

// The first row of smt_parametros as the EPI operations use it: the two switches below, the default ERP depot and
// what a requisition sent to the ERP carries. No row reads as everything off and empty.
struct TParametrosEPI
{
    bool epiIntegrado = false, estoqueIntegrado = false;
    std::string codDepositoPadrao, codAplicacao, codRequisitantePadrao, codNDO, codAtributo1, campoAtributo1,
        codAtributo2, campoAtributo2;
};
TParametrosEPI lerParametrosEPI();

// The first row of smt_parametros has the EPI link on (its integra_epi_almoxarifado, trimmed, is "1"); no row or no
// such column counts as off.
bool IsEPIIntegradoMrv();
// Stock is read from the ERP (integra_epi_utilizar_estoque, trimmed, is "1").
bool EstoqueIntegradoMorvanta();
bool AlmoxarifadoExiste(const std::string& codigo);
bool RequisicaoExiste(int idRequisicao);
// The request was sent to the ERP (it has an ERP requisition code).
bool RequisicaoIntegrada(int idRequisicao);
// The warehouse's ERP depot, or the default depot of smt_parametros when it has none.
std::string GetCodigoAlmoxarifadoMorvanta(const std::string& codigo);
// The EPI item's ERP product code; empty when none.
std::string GetCodigoEPIMorvanta(int idEPI);
// Whether any delivery or stock movement serves the request (attended or partly attended).
bool ExisteMovimentacaoRequisicao(int idRequisicao);
int GetQuantidadeItensRequisicao(int idRequisicao);
// The requested quantity of the item; 0 when there is no such item.
int GetQuantidadeQuantidadeRequisitada(int idItem);
bool IsItemEPIExists(int idEPI);
