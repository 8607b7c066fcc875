#include "uBeneficiosColaborador.h"

#include "AnalysisError.h"
#include "CustomQuery.h"
#include "FormulaBanco.h"
#include "GeralEvaluate.h"
#include "QueryBuilder.h"
#include "Semantico.h"
#include "Texto.h"
#include "uPoolConexao.h"
#include "wDebugPortal.h"

#include <map>
#include <set>

std::unique_ptr<TExADOQuery> abrirBeneficiosColaborador(int32_t idPessoa)
{
    TQueryBuilder builder("pessoas_beneficios", "pb");
    builder.setFields("b.nome, pb.*");
    builder.addLeftJoin("beneficios", "b", "b.codigo = pb.codBeneficio");
    builder.addWhere("pb.idPessoa = :P0");
    builder.setParameter(0, Variant(int64_t{idPessoa}), TFieldType::ftInteger);
    builder.setOrderBy("pb.codBeneficio, pb.dataInicio");
    return builder.CreateQuery(true);
}

std::unique_ptr<TExADOQuery> abrirBeneficiosOferecidos(const TPerfilBeneficio& perfil, TDateTime hoje)
{
    TQueryBuilder builder("beneficios", "b");
    // The three descriptions are filled by the page's display handlers.
    builder.setFields("b.*, f.formula formulaconcessao, cast(null as varchar(60)) descTipo, "
                      "cast(null as varchar(3)) descTitular, cast(null as varchar(3)) descDependente");
    builder.addLeftJoin("formulas", "f", "f.codigo = b.codFormulaConcessao and f.tipoRetorno = 'B'");
    builder.addWhere("(b.codHierarquia = :P0 or b.codHierarquia is null)");
    builder.addWhere("and (b.codDepartamento = :P1 or b.codDepartamento is null)");
    builder.addWhere("and (b.dataFimVigencia >= :P2 or b.dataFimVigencia is null)");
    // The kind of person is its first letter; kinds without a flag of their own are offered every benefit.
    static const std::map<char, const char*> kFlags = {
        {'A', "benAutonomo"}, {'D', "benDiretor"}, {'E', "benEstagiario"}, {'F', "benFuncionario"}};
    const std::string tipo = Trim(perfil.tipoPessoa);
    if (const auto it = tipo.empty() ? kFlags.end() : kFlags.find(tipo.front()); it != kFlags.end())
        builder.addWhere(std::string("and b.") + it->second + " = '1'");
    builder.addWhere("and not exists (select 1 from pessoas_beneficios pb where pb.codBeneficio = b.codigo "
                     "and pb.idPessoa = :P3)");
    builder.setParameter(0, Variant(perfil.codHierarquia), TFieldType::ftString);
    builder.setParameter(1, Variant(perfil.codDepartamento), TFieldType::ftString);
    builder.setParameter(2, Variant(DateOf(hoje)), TFieldType::ftDate);
    builder.setParameter(3, Variant(int64_t{perfil.id}), TFieldType::ftInteger);
    builder.setOrderBy("b.codigo, b.nome");
    return builder.CreateQuery(true);
}

bool verificaFormula(const std::string& formula, TDataSet& pessoa)
{
    TConexaoLease conexao = TPoolConexao::getInstancia().obter(false);
    TFormulaContextoBanco contexto(*conexao);
    std::unique_ptr<TGeralEvaluate> eval = compilarFormula<TGeralEvaluate>(formula, tfLogico, &contexto);
    eval->setColaborador(pessoa);
    return eval->evaluate().asBool();
}

void aplicarFormulasConcessao(TExADOQuery& oferecidos, int32_t idPessoa)
{
    oferecidos.setFiltered(false);
    std::set<std::string> negados;
    std::unique_ptr<TExADOQuery> pessoa;
    for (oferecidos.First(); !oferecidos.Eof(); oferecidos.Next())
    {
        const TField& formula = oferecidos.FieldByName("formulaconcessao");
        if (formula.IsNull())
            continue;
        if (!pessoa)
        {
            TQueryBuilder builder("pessoas", "p");
            builder.setFields("p.*");
            builder.addWhere("p.id = :P0");
            builder.setParameter(0, Variant(int64_t{idPessoa}), TFieldType::ftInteger);
            pessoa = builder.CreateQuery(true);
        }
        const std::string codigo = oferecidos.FieldByName("codigo").AsString();
        bool concedido = false;
        try
        {
            concedido = !pessoa->IsEmpty() && verificaFormula(formula.AsString(), *pessoa);
        }
        catch (const std::exception& e)
        {
            // One broken formula must not take the page away from everybody: its benefit is simply not offered.
            getDebug().log(dpPortal, "A fórmula de concessão " +
                                         Trim(oferecidos.FieldByName("codFormulaConcessao").AsString()) +
                                         " do benefício " + Trim(codigo) + " falhou: " + e.what());
        }
        if (!concedido)
            negados.insert(codigo);
    }
    if (negados.empty())
        return;
    oferecidos.setOnFilterRecord(
        [negados](TDataSet& ds) { return negados.count(ds.FieldByName("codigo").AsString()) == 0; });
    oferecidos.setFiltered(true);
    oferecidos.First();
}

std::unique_ptr<TExADOQuery> abrirCompetenciasDesde(int ano, int mes)
{
    TQueryBuilder builder("competencias", "c");
    builder.setFields("c.id, c.ano, c.mes");
    if (ano > 0)
    {
        builder.addWhere("((c.ano = :P0 and c.mes >= :P1) or (c.ano > :P2))");
        builder.setParameter(0, Variant(int64_t{ano}), TFieldType::ftInteger);
        builder.setParameter(1, Variant(int64_t{mes}), TFieldType::ftInteger);
        builder.setParameter(2, Variant(int64_t{ano}), TFieldType::ftInteger);
    }
    builder.setOrderBy("c.ano desc, c.mes desc");
    return builder.CreateQuery(true);
}

std::unique_ptr<TExADOQuery> abrirMovimentosBeneficios(int32_t idPessoa, int ano, int mes)
{
    TQueryBuilder builder("ben_movimentacao_mensal", "m");
    builder.setFields("m.*");
    builder.addWhere("m.idPessoa = :P0 and m.dataMovimentacao >= :P1 and m.dataMovimentacao < :P2");
    builder.setParameter(0, Variant(int64_t{idPessoa}), TFieldType::ftInteger);
    const bool valido = ano > 0 && mes >= 1 && mes <= 12;
    const TDateTime inicio = valido ? EncodeDate(ano, mes, 1) : TDateTime();
    builder.setParameter(1, Variant(inicio), TFieldType::ftDate);
    builder.setParameter(2, Variant(valido ? IncMonth(inicio, 1) : inicio), TFieldType::ftDate);
    builder.setOrderBy("m.dataMovimentacao, m.codBeneficio, m.id");
    return builder.CreateQuery(true);
}
