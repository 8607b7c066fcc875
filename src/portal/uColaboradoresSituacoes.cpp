#include "uColaboradoresSituacoes.h"

#include "CustomQuery.h"
#include "DateTime.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Util.h"
#include "uCompetenciaHistorico.h"
#include "uContextoPortal.h"

namespace
{

// The values of an SQL value list "('01', '02')", unquoted, for binding.
std::vector<std::string> valoresDaLista(const std::string& clausula)
{
    std::vector<std::string> valores;
    std::string t = Trim(clausula);
    if (!t.empty() && t.front() == '(')
        t.erase(0, 1);
    if (!t.empty() && t.back() == ')')
        t.pop_back();
    size_t inicio = 0;
    while (inicio <= t.size())
    {
        size_t fim = t.find(',', inicio);
        if (fim == std::string::npos)
            fim = t.size();
        std::string v = Trim(t.substr(inicio, fim - inicio));
        if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'')
            v = v.substr(1, v.size() - 2);
        if (!v.empty())
            valores.push_back(v);
        inicio = fim + 1;
    }
    return valores;
}

// The month and year of the active module's competence, when one is defined.
bool competenciaAtual(int& mes, int& ano)
{
    try
    {
        if (ICompetencia* c = contextoPortal().getCompetenciaModulo(true); c && c->getMes() >= 1 && c->getMes() <= 12)
        {
            mes = c->getMes();
            ano = c->getAno();
            return true;
        }
    }
    catch (const std::exception&)
    {
    }
    return false;
}

} // namespace

TFuncionariosSituacoes::TFuncionariosSituacoes(int mes, int ano, int dia, TDataSet* tmpSituacoes, int32_t idpessoa)
    : idpessoa(idpessoa)
{
    ler(mes, ano, dia, tmpSituacoes);
}

void TFuncionariosSituacoes::refresh(int32_t idPessoa)
{
    idpessoa = idPessoa;
    refresh();
}

void TFuncionariosSituacoes::refresh()
{
    ler(0, 0, 0, nullptr);
}

void TFuncionariosSituacoes::ler(int mes, int ano, int dia, TDataSet* tmpSituacoes)
{
    if (mes < 1 || mes > 12)
        competenciaAtual(mes, ano);
    TDateTime inicio = EncodeDate(1900, 1, 1);
    TDateTime fim = EncodeDate(2500, 12, 31);
    if (mes >= 1 && mes <= 12)
    {
        inicio = EncodeDate(ano, mes, dia == 0 ? 1 : dia);
        fim = UltimoDiaDoMes(inicio);
    }
    TQueryBuilder builder("pessoas_movimentacoes", "pm");
    builder.setFields("pm.codMovimentacao, tm.codSituacao, pm.idPessoa, tm.caracteristica");
    builder.addLeftJoin("tabela_movimentacoes", "tm", "tm.codigo = pm.codMovimentacao");
    // Markers take their values by position, one value each.
    builder.addWhere("((pm.dataInicial >= :P0 and pm.dataFinal <= :P1) or (pm.dataInicial <= :P2 and pm.dataFinal is "
                     "null) or (pm.dataInicial <= :P3 and pm.dataFinal >= :P4))");
    const TDateTime datas[] = {inicio, fim, fim, fim, inicio};
    for (int i = 0; i < 5; ++i)
        builder.setParameter(i, Variant(datas[i]), TFieldType::ftDate);
    int parametro = 5;
    auto marcador = [&](const std::string& valor) {
        builder.setParameter(parametro, Variant(valor), TFieldType::ftString);
        return ":P" + std::to_string(parametro++);
    };
    if (idpessoa > 0)
    {
        builder.addWhere("and pm.idPessoa = :P" + std::to_string(parametro));
        builder.setParameter(parametro++, Variant(int64_t{idpessoa}), TFieldType::ftInteger);
    }
    if (tmpSituacoes)
    {
        // Each group's list is bound value by value: the lists are data, never a piece of the statement.
        auto lista = [&](const std::string& clausula) {
            std::string marcadores;
            for (const std::string& v : valoresDaLista(clausula))
                marcadores += (marcadores.empty() ? "" : ", ") + marcador(v);
            return "(" + (marcadores.empty() ? std::string("null") : marcadores) + ")";
        };
        std::string ferias;
        for (tmpSituacoes->First(); !tmpSituacoes->Eof(); tmpSituacoes->Next())
            if (tmpSituacoes->FieldByName("codigo").AsString() == "FERIAS")
                ferias = tmpSituacoes->FieldByName("clausulaIn").AsString();
        std::vector<std::string> clausulas;
        for (tmpSituacoes->First(); !tmpSituacoes->Eof(); tmpSituacoes->Next())
        {
            if (!tmpSituacoes->FieldByName("selecionado").AsBoolean())
                continue;
            const std::string codigo = tmpSituacoes->FieldByName("codigo").AsString();
            const std::string valores = tmpSituacoes->FieldByName("clausulaIn").AsString();
            if (codigo == "FERIAS")
                clausulas.push_back("(tm.codigo in " + lista(ferias) + ")");
            else if (codigo == "ATIVO")
                clausulas.push_back("((tm.codSituacao in " + lista(valores) + ") and not (tm.codigo in " +
                                    lista(ferias) + "))");
            else
                clausulas.push_back("(tm.codSituacao in " + lista(valores) + ")");
        }
        std::string condicao;
        for (const std::string& c : clausulas)
            condicao += (condicao.empty() ? "" : " or ") + c;
        if (!condicao.empty())
            builder.addWhere("and (" + condicao + ")");
    }
    // Latest start first: the flags follow a person's last row, the movement that started earliest.
    builder.setOrderBy("pm.idPessoa, pm.dataInicial desc");
    const std::unique_ptr<TExADOQuery> query = builder.CreateQuery(true);
    preencheArraySituacoes(*query);
}

void TFuncionariosSituacoes::preencheArraySituacoes(TExADOQuery& query)
{
    // A refresh that finds nothing leaves nobody with a situation, not the people of the read before.
    fSituacoesColaboradores.clear();
    if (query.IsEmpty())
        return;
    std::string caracteristica;
    for (query.First(); !query.Eof(); query.Next())
    {
        const auto id = static_cast<int32_t>(query.FieldByName("idPessoa").AsInteger());
        if (fSituacoesColaboradores.empty() || fSituacoesColaboradores.back().idPessoa != id)
        {
            if (!fSituacoesColaboradores.empty())
                setaSituacao(fSituacoesColaboradores.back(), caracteristica);
            fSituacoesColaboradores.push_back({});
            fSituacoesColaboradores.back().idPessoa = id;
        }
        TColaboradorSituacoes& atual = fSituacoesColaboradores.back();
        atual.situacoes.push_back(query.FieldByName("codSituacao").AsString());
        atual.movimentacoes.push_back(query.FieldByName("codMovimentacao").AsString());
        caracteristica = query.FieldByName("caracteristica").AsString();
    }
    setaSituacao(fSituacoesColaboradores.back(), caracteristica);
}

void TFuncionariosSituacoes::setaSituacao(TColaboradorSituacoes& entrada, const std::string& caracteristica)
{
    const std::string c = Trim(caracteristica);
    entrada.situacao = {};
    if (c == "G")
        entrada.situacao[1] = true;
    else if (c == "A")
        entrada.situacao[2] = true;
    else if (c == "R" || c == "T")
        entrada.situacao[0] = true;
    else
        entrada.situacao[3] = true;
}

int TFuncionariosSituacoes::getPosSituacoesMovimentacoes(int32_t idPessoa) const
{
    int baixo = 0;
    int alto = static_cast<int>(fSituacoesColaboradores.size()) - 1;
    while (baixo <= alto)
    {
        const int meio = baixo + (alto - baixo) / 2;
        const int32_t id = fSituacoesColaboradores[static_cast<size_t>(meio)].idPessoa;
        if (id == idPessoa)
            return meio;
        if (id < idPessoa)
            baixo = meio + 1;
        else
            alto = meio - 1;
    }
    return -1;
}
