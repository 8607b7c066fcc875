#include "sApiEpiUtilities.h"

#include "CustomQuery.h"
#include "Texto.h"

#include <vector>

namespace
{
// The first row of the statement, its values bound by position.
std::unique_ptr<TExADOQuery> abrir(const std::string& sql, const std::vector<Variant>& valores = {})
{
    auto q = std::make_unique<TExADOQuery>();
    q->setSQL(sql);
    for (size_t i = 0; i < valores.size(); ++i)
        q->ParamByName("p" + std::to_string(i)).setValue(valores[i]);
    q->Open();
    return q;
}

bool existe(const std::string& sql, const Variant& valor)
{
    return !abrir(sql, {valor})->IsEmpty();
}

bool parametroLigado(const std::string& coluna)
{
    auto q = abrir("select * from smt_parametros order by 1 limit 1");
    if (q->IsEmpty())
        return false;
    TField* f = q->FindField(coluna);
    return f && !f->IsNull() && Trim(f->AsString()) == "1";
}
} // namespace

bool IsEPIIntegradoMrv()
{
    return parametroLigado("integra_epi_almoxarifado");
}

bool EstoqueIntegradoMorvanta()
{
    return parametroLigado("integra_epi_utilizar_estoque");
}

bool AlmoxarifadoExiste(const std::string& codigo)
{
    return existe("select 1 from smt_almoxarifados where codigo = :p0", Variant(codigo));
}

bool RequisicaoExiste(int idRequisicao)
{
    return existe("select 1 from smt_epi_requisicoes where id = :p0", Variant(idRequisicao));
}

bool RequisicaoIntegrada(int idRequisicao)
{
    return existe("select 1 from smt_epi_requisicoes where id = :p0 and codRequisicaoMrv is not null",
                  Variant(idRequisicao));
}

std::string GetCodigoAlmoxarifadoMorvanta(const std::string& codigo)
{
    auto q = abrir("select int_codAlmoxarifado from smt_almoxarifados where codigo = :p0", {Variant(codigo)});
    const std::string deposito = q->IsEmpty() ? "" : q->FieldByName("int_codAlmoxarifado").AsString();
    if (!Trim(deposito).empty())
        return deposito;
    auto p = abrir("select codDepositoPadrao from smt_parametros order by 1 limit 1");
    return p->IsEmpty() ? "" : p->FieldByName("codDepositoPadrao").AsString();
}

std::string GetCodigoEPIMorvanta(int idEPI)
{
    auto q = abrir("select codProduto from epi_itens where id = :p0", {Variant(idEPI)});
    return q->IsEmpty() ? "" : q->FieldByName("codProduto").AsString();
}

bool ExisteMovimentacaoRequisicao(int idRequisicao)
{
    auto q =
        abrir("select count(*) as quantidade from epi_movimentacao where idRequisicao = :p0", {Variant(idRequisicao)});
    return q->FieldByName("quantidade").AsInteger() > 0;
}

int GetQuantidadeItensRequisicao(int idRequisicao)
{
    auto q = abrir("select count(*) quantidade from smt_epi_requisicoes_itens where idRequisicao = :p0",
                   {Variant(idRequisicao)});
    return static_cast<int>(q->FieldByName("quantidade").AsInteger());
}

int GetQuantidadeQuantidadeRequisitada(int idItem)
{
    auto q = abrir("select qtdRequisitada from smt_epi_requisicoes_itens where id = :p0", {Variant(idItem)});
    return q->IsEmpty() ? 0 : static_cast<int>(q->FieldByName("qtdRequisitada").AsInteger());
}

bool IsItemEPIExists(int idEPI)
{
    return existe("select 1 from epi_itens where id = :p0", Variant(idEPI));
}
