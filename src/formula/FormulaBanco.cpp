#include "FormulaBanco.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "QueryBuilder.h"

namespace
{
class TConsultaLinhas : public IConsultaFormula
{
  public:
    explicit TConsultaLinhas(std::unique_ptr<TADOQuery> query) : fQuery(std::move(query)) {}

    std::optional<std::string> procurar(const std::string& campoChave, const std::string& valor,
                                        const std::string& campoRetorno) override
    {
        TField& chave = fQuery->FieldByName(campoChave);
        TField& retorno = fQuery->FieldByName(campoRetorno);
        for (fQuery->First(); !fQuery->Eof(); fQuery->Next())
            if (!chave.IsNull() && chave.AsString() == valor)
                return retorno.IsNull() ? std::string() : retorno.AsString();
        return std::nullopt;
    }

  private:
    std::unique_ptr<TADOQuery> fQuery;
};

// Runs the statement inside a read-only transaction (a savepoint when the caller has one open) with a time limit,
// then rolls it back: the rows are already in memory, and nothing the statement tried can stay.
std::unique_ptr<TADOQuery> lerSomenteLeitura(TADOConnection& conexao, const std::string& sql, int limiteMs)
{
    auto query = std::make_unique<TADOQuery>(&conexao);
    query->setSQL(sql);
    conexao.BeginTrans();
    try
    {
        conexao.Execute("set local transaction_read_only = on; set local statement_timeout = " +
                        std::to_string(limiteMs));
        query->Open();
    }
    catch (...)
    {
        conexao.RollbackTrans();
        throw;
    }
    conexao.RollbackTrans();
    return query;
}
} // namespace

std::unique_ptr<IConsultaFormula> TFormulaContextoBanco::abrirTabela(const std::string& tabela)
{
    TQueryBuilder builder(tabela, "", true);
    return std::make_unique<TConsultaLinhas>(lerSomenteLeitura(fConexao, builder.getInstruction(), fLimiteMs));
}

std::unique_ptr<IConsultaFormula> TFormulaContextoBanco::abrirConsulta(const std::string& sql)
{
    return std::make_unique<TConsultaLinhas>(lerSomenteLeitura(fConexao, sql, fLimiteMs));
}

std::vector<TFormulaArmazenada> TFormulaContextoBanco::carregarFormulas(const std::vector<std::string>& tiposRetorno,
                                                                        const std::string& finalidade)
{
    std::vector<TFormulaArmazenada> formulas;
    if (tiposRetorno.empty())
        return formulas;
    std::string lista;
    for (size_t i = 0; i < tiposRetorno.size(); ++i)
        lista += (i ? ", :tipo" : ":tipo") + std::to_string(i);
    TADOQuery query(&fConexao);
    query.setSQL("select codigo, tipoRetorno, formula, finalidade from formulas where tipoRetorno in (" + lista + ")" +
                 (finalidade.empty() ? "" : " and finalidade = :finalidade") + " order by codigo");
    for (size_t i = 0; i < tiposRetorno.size(); ++i)
        query.ParamByName("tipo" + std::to_string(i)).setValue(tiposRetorno[i]);
    if (!finalidade.empty())
        query.ParamByName("finalidade").setValue(finalidade);
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        formulas.push_back({query.FieldByName("codigo").AsString(), query.FieldByName("tipoRetorno").AsString(),
                            query.FieldByName("formula").AsString(), query.FieldByName("finalidade").AsString()});
    return formulas;
}

TDateTime TFormulaContextoBanco::dataHoraServidor()
{
    TADOQuery query(&fConexao);
    query.setSQL("select localtimestamp(0) as agora");
    query.Open();
    return query.FieldByName("agora").AsDateTime();
}
