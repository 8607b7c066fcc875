// The query builder's queries: the half of the builder that needs a database connection.
#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "uPoolConexao.h"

std::unique_ptr<TExADOQuery> TQueryBuilder::CreateQuery(bool abrirDataSet)
{
    return CreateQuery(nullptr, {}, abrirDataSet);
}

std::unique_ptr<TExADOQuery> TQueryBuilder::CreateQuery(TDataSource* /*datasource*/,
                                                        const std::vector<TFieldType>& tipos, bool abrirDataSet)
{
    // The builder takes one pooled connection for its first query and keeps it for its later ones. A query holds it
    // too until it is opened; after that the query borrows from the pool for each later step, so the connection is
    // never used by whoever the pool lends it to next.
    if (!fConexaoInterna)
    {
        auto lease = std::make_shared<TConexaoLease>(TPoolConexao::getInstancia().obter(false));
        TADOConnection* conexao = lease->get();
        guardarConexao(conexao, std::move(lease));
    }
    auto q = std::make_unique<TExADOQuery>();
    if (fReservaConexao)
        q->reservarAteAbrir(fConexaoInterna, fReservaConexao);
    else
        q->setConnection(fConexaoInterna);
    q->setSQL(getInstruction());
    TParams& params = q->Parameters();
    for (int i = 0; i < params.Count(); ++i)
    {
        const auto pos = static_cast<size_t>(i);
        if (pos < tipos.size())
            params[i].setDataType(tipos[pos]);
        if (const TExParam* p = parametroDaPosicao(pos))
        {
            params[i].setDataType(p->datatype);
            params[i].setValue(p->value);
        }
    }
    if (fReadOnly)
        q->setReadOnly(true);
    q->setEnableBCD(fHabilitarBCD);
    if (abrirDataSet)
        q->Open();
    return q;
}
