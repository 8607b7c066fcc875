/*
 * Answers small questions about EPI requests with SELECT statements, opening a new query on each
 * call and keeping nothing between calls. The yes/no checks share existe, the single values read
 * by id share lerPorId, and both switches come from lerParametrosEPI. The warehouse lookup has a
 * query of its own and turns to lerParametrosEPI when that finds no row.
 */
#include "sApiEpiUtilities.h"

#include "CustomQuery.h"
#include "Texto.h"

#include <vector>

namespace
{
// Whether the statement, its one value bound to :valor, answers any row.
bool existe(const std::string& sql, const Variant& valor)
{
    TExADOQuery q;
    q.setSQL(sql);
    q.ParamByName("valor").setValue(valor);
    q.Open();
    return !q.IsEmpty();
}

// The first row's value of the column for the id bound to :id; `padrao` when there is no row.
template <typename T> T lerPorId(const std::string& sql, int id, T padrao, T (*ler)(TField&))
{
    TExADOQuery q;
    q.setSQL(sql);
    q.ParamByName("id").setValue(Variant(id));
    q.Open();
    // Only the first column of the first row is read. A row whose column is null still goes to
    // `ler`; `padrao` covers the missing row alone.
    return q.IsEmpty() ? padrao : ler(q.Fields(0));
}
} // namespace

TParametrosEPI lerParametrosEPI()
{
    TParametrosEPI p;
    TExADOQuery q;
    // Sorting by the first column makes limit 1 pick the row with the lowest value there, not an
    // arbitrary one.
    q.setSQL("select * from smt_parametros order by 1 limit 1");
    q.Open();
    if (q.IsEmpty())
        return p;
    auto texto = [&q](const char* coluna) {
        // A column the table lacks reads as empty text, just as a null does; naming the columns in
        // the SELECT would make the query fail instead.
        const TField* f = q.FindField(coluna);
        return f && !f->IsNull() ? f->AsString() : std::string();
    };
    // Only "1" turns a switch on: " 1 " counts, "01" or "true" does not.
    p.epiIntegrado = Trim(texto("integra_epi_almoxarifado")) == "1";
    p.estoqueIntegrado = Trim(texto("integra_epi_utilizar_estoque")) == "1";
    p.codDepositoPadrao = texto("codDepositoPadrao");
    p.codAplicacao = texto("codAplicacao");
    p.codRequisitantePadrao = texto("codRequisitantePadrao");
    p.codNDO = texto("codNDO");
    p.codAtributo1 = texto("codAtributo1");
    p.campoAtributo1 = texto("campoAtributo1");
    p.codAtributo2 = texto("codAtributo2");
    p.campoAtributo2 = texto("campoAtributo2");
    return p;
}

bool IsEPIIntegradoMrv()
{
    return lerParametrosEPI().epiIntegrado;
}

bool EstoqueIntegradoMorvanta()
{
    return lerParametrosEPI().estoqueIntegrado;
}

bool AlmoxarifadoExiste(const std::string& codigo)
{
    return existe("select 1 from smt_almoxarifados where codigo = :valor", Variant(codigo));
}

bool RequisicaoExiste(int idRequisicao)
{
    return existe("select 1 from smt_epi_requisicoes where id = :valor", Variant(idRequisicao));
}

bool RequisicaoIntegrada(int idRequisicao)
{
    // An unknown request and one without a code both give false.
    return existe("select 1 from smt_epi_requisicoes where id = :valor and codRequisicaoMrv is not null",
                  Variant(idRequisicao));
}

std::string GetCodigoAlmoxarifadoMorvanta(const std::string& codigo)
{
    TExADOQuery q;
    // A blank depot falls through to the default: "  " is trimmed to "", nullif makes it null and
    // coalesce takes the subselect.
    q.setSQL("select coalesce(nullif(trim(a.int_codAlmoxarifado), ''), "
             "(select codDepositoPadrao from smt_parametros order by 1 limit 1)) deposito "
             "from smt_almoxarifados a where a.codigo = :codigo");
    q.ParamByName("codigo").setValue(Variant(codigo));
    q.Open();
    // An unknown warehouse gives no row, so the SQL's own default is not reached and the
    // parameters are read separately.
    if (!q.IsEmpty())
        return q.FieldByName("deposito").AsString();
    return lerParametrosEPI().codDepositoPadrao;
}

std::string GetCodigoEPIMorvanta(int idEPI)
{
    return lerPorId<std::string>("select codProduto from epi_itens where id = :id", idEPI, "",
                                 [](TField& f) { return f.AsString(); });
}

bool ExisteMovimentacaoRequisicao(int idRequisicao)
{
    return existe("select 1 from epi_movimentacao where idRequisicao = :valor", Variant(idRequisicao));
}

int GetQuantidadeItensRequisicao(int idRequisicao)
{
    // count(*) gives a row even for an unknown request, so its 0 comes from the query.
    return lerPorId<int>("select count(*) from smt_epi_requisicoes_itens where idRequisicao = :id", idRequisicao, 0,
                         [](TField& f) { return static_cast<int>(f.AsInteger()); });
}

int GetQuantidadeQuantidadeRequisitada(int idItem)
{
    return lerPorId<int>("select qtdRequisitada from smt_epi_requisicoes_itens where id = :id", idItem, 0,
                         [](TField& f) { return static_cast<int>(f.AsInteger()); });
}

bool IsItemEPIExists(int idEPI)
{
    return existe("select 1 from epi_itens where id = :valor", Variant(idEPI));
}
