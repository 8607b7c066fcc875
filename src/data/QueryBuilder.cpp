#include "QueryBuilder.h"

#include "StringTokenizer.h"
#include "Texto.h"
#include "uContextoPortal.h"
#include "uEstruturaAbstract.h"
#include "uExceptions.h"
#include "uTabelasHistoricas.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace
{
// A table first, then a view; the message names the object as the caller wrote it.
TAbstractTable* buscarTabela(const std::string& nome)
{
    if (dbStruct && dbStruct->fEstrutura)
    {
        const std::string nomeMinusculo = LowerCase(nome);
        if (TAbstractTable* tabela = dbStruct->fEstrutura->getTabela(nomeMinusculo))
            return tabela;
        if (TAbstractTable* view = dbStruct->fEstrutura->getView(nomeMinusculo))
            return view;
    }
    throw EDBStructureException("Tabela/view \"" + nome + "\" inexistente.");
}

// Calls trecho(inicio, fim, citado) for each run of the statement in order: a quoted run is a literal in single
// quotes or an identifier in double quotes, quotes included (a doubled quote stays inside); the rest is plain SQL.
// A quote left open runs to the end of the text.
template <typename Trecho> void percorrerCitacoes(std::string_view texto, Trecho trecho)
{
    size_t inicio = 0;
    size_t i = 0;
    while (i < texto.size())
    {
        const char aspa = texto[i];
        if (aspa != '\'' && aspa != '"')
        {
            ++i;
            continue;
        }
        if (i > inicio)
            trecho(inicio, i, false);
        size_t fim = i + 1;
        while (fim < texto.size())
        {
            if (texto[fim] != aspa)
                ++fim;
            else if (fim + 1 < texto.size() && texto[fim + 1] == aspa)
                fim += 2;
            else
                break;
        }
        fim = std::min(fim + 1, texto.size());
        trecho(i, fim, true);
        inicio = i = fim;
    }
    if (inicio < texto.size())
        trecho(inicio, texto.size(), false);
}

// Literals and quoted identifiers keep their case: 'S' is not 's', and "Nome" names another column than nome.
std::string minusculoForaDeAspas(const std::string& texto)
{
    std::string s;
    s.reserve(texto.size());
    percorrerCitacoes(texto, [&](size_t inicio, size_t fim, bool citado) {
        const std::string_view trecho = std::string_view(texto).substr(inicio, fim - inicio);
        s += citado ? std::string(trecho) : LowerCase(trecho);
    });
    return s;
}

std::string minusculoSe(bool condicao, const std::string& texto)
{
    return condicao ? minusculoForaDeAspas(texto) : texto;
}

// A condition of blanks only would be written as "( )", which no database accepts.
bool temTexto(const std::string& texto)
{
    return texto.find_first_not_of(" \t\r\n") != std::string::npos;
}
} // namespace

TQueryBuilder::TQueryBuilder(const std::string& tabela, const std::string& alias, bool comRestricao)
    : ProcessosHistoricos{"fol"}, comRestricao(comRestricao)
{
    table.table = buscarTabela(tabela);
    table.alias = alias;
}

TQueryBuilder::TQueryBuilder(TQueryBuilder* builder, const std::string& alias, bool comRestricao)
    : ProcessosHistoricos{"fol"}, comRestricao(comRestricao)
{
    if (!builder)
        throw EArgumentoInvalido("O builder da consulta deve ser informado");
    table.table = builder->table.table;
    table.builder = builder;
    table.alias = alias;
}

TQueryBuilder::TQueryBuilder(bool comRestricao, TTipoUnion tipoUnion)
    : fUnion(true), fUnionAll(tipoUnion == tuUnionAll), comRestricao(comRestricao)
{
}

TQueryBuilder::~TQueryBuilder() = default;

template <typename Adicionar>
void TQueryBuilder::addLista(Adicionar adicionar, const std::string& campo, TInClause inClause,
                             const std::vector<std::string>* valores)
{
    if (!valores)
        throw EArgumentoInvalido("A lista de valores deve ser informada");
    if (valores->empty())
        return;
    // Oracle refuses more than 1000 values in one list; chunks of 999 keep the text valid there too.
    adicionar("(");
    for (size_t i = 0; i < valores->size(); ++i)
    {
        if (i % 999 == 0)
        {
            if (i > 0)
                adicionar(inClause == icIn ? ") or" : ") and");
            adicionar(campo);
            if (inClause == icNotIn)
                adicionar("not");
            adicionar("in (");
            adicionar(QuotedStr((*valores)[i]));
        }
        else
            adicionar("," + QuotedStr((*valores)[i]));
    }
    adicionar("))");
}

void TQueryBuilder::addWhere(const std::string& campo, TInClause inClause, const std::vector<std::string>* valores)
{
    addLista([this](const std::string& p) { addWhere(p); }, campo, inClause, valores);
}

void TQueryBuilder::addHaving(const std::string& campo, TInClause inClause, const std::vector<std::string>* valores)
{
    addLista([this](const std::string& p) { addHaving(p); }, campo, inClause, valores);
}

void TQueryBuilder::addRestrictWhere(const std::string& campo, TInClause inClause,
                                     const std::vector<std::string>* valores)
{
    addLista([this](const std::string& p) { addRestrictWhere(p, true); }, campo, inClause, valores);
}

bool TQueryBuilder::hasWhere() const
{
    return !Trim(where).empty();
}

void TQueryBuilder::addRestrictWhere(const std::string& texto, bool concat)
{
    if (restrictWhere.empty())
        restrictWhere = texto;
    else
        restrictWhere += (concat ? " " : " and ") + texto;
}

void TQueryBuilder::setRestricao(bool restricao)
{
    comRestricao = restricao;
    restrictWhere.clear();
}

void TQueryBuilder::addExtraOrderBy(const std::string& texto)
{
    if (extraOrder.empty())
        extraOrder = texto;
    else
        extraOrder += "," + texto;
}

void TQueryBuilder::clearExtras()
{
    extraOrder.clear();
    extraWhere.clear();
    extraLimit = 0;
}

void TQueryBuilder::addLeftJoin(const std::string& tabela, const std::string& alias, const std::string& condition)
{
    TExJoin join;
    join.join.table = buscarTabela(tabela);
    join.join.alias = alias;
    join.condition = condition;
    joins.push_back(std::move(join));
}

void TQueryBuilder::addLeftJoin(TQueryBuilder* builder, const std::string& alias, const std::string& condition)
{
    if (!builder)
        throw EArgumentoInvalido("O builder da junção deve ser informado");
    TExJoin join;
    join.join.table = builder->table.table;
    join.join.builder = builder;
    join.join.alias = alias;
    join.condition = condition;
    joins.push_back(std::move(join));
    builder->owner = this;
}

void TQueryBuilder::addUnion(std::unique_ptr<TQueryBuilder> builder)
{
    builder->owner = this;
    fBuilders.push_back(std::move(builder));
}

TQueryBuilder* TQueryBuilder::GetUnion(int unionPos) const
{
    if (unionPos < 0 || unionPos >= static_cast<int>(fBuilders.size()))
        return nullptr;
    return fBuilders[unionPos].get();
}

void TQueryBuilder::setParameter(int index, const Variant& value, TFieldType datatype)
{
    if (index < 0)
        throw EArgumentoInvalido("Posição de parâmetro inválida: " + std::to_string(index));
    if (index >= static_cast<int>(parameters.size()))
        parameters.resize(index + 1);
    parameters[index] = {datatype, value};
}

const TExParam* TQueryBuilder::parametroDaPosicao(size_t pos) const
{
    for (const TQueryBuilder* b = this; b; b = b->table.builder)
        if (pos < b->parameters.size() && b->parameters[pos].datatype != TFieldType::ftUnknown)
            return &b->parameters[pos];
    return pos < parameters.size() ? &parameters[pos] : nullptr;
}

void TQueryBuilder::setConexaoInterna(TADOConnection* conexao)
{
    fConexaoInterna = conexao;
    fReservaConexao.reset();
}

void TQueryBuilder::guardarConexao(TADOConnection* conexao, std::shared_ptr<void> reserva)
{
    fConexaoInterna = conexao;
    fReservaConexao = std::move(reserva);
}

void TQueryBuilder::setProcessoHistorico(const std::string& processo, bool paramIsField)
{
    fProcHistoricoIsField = paramIsField;
    if (!processo.empty())
        ProcessosHistoricos = {processo};
}

void TQueryBuilder::setProcessosHistoricos(std::vector<std::string> processos)
{
    if (!processos.empty())
        ProcessosHistoricos = std::move(processos);
}

std::string TQueryBuilder::getAlias(const std::string& tableName) const
{
    const std::string nome = LowerCase(tableName);
    if (table.table && table.table->getNome() == nome)
        return table.alias;
    for (const auto& j : joins)
        if (j.join.table && j.join.table->getNome() == nome)
            return j.join.alias;
    return "";
}

IField* TQueryBuilder::getField(const std::string& fieldName) const
{
    const auto partes = TStringTokenizer(fieldName, ".").getTokens();
    if (partes.size() < 2)
        return table.table ? table.table->getField(fieldName) : nullptr;

    const TAbstractTable* dona = nullptr;
    if (partes[0] == table.alias)
        dona = table.table;
    else
        for (const auto& j : joins)
            if (j.join.alias == partes[0])
            {
                dona = j.join.table;
                break;
            }
    return dona ? dona->getField(partes[1]) : nullptr;
}

void TQueryBuilder::calcularEstadoHistorico()
{
    lCompetenciaAtual = true;
    anoHistorico = 0;
    mesHistorico = 0;
    if (!modoHistorico)
        return;

    if (owner)
    {
        // The owner has worked out its state already: it assembles this statement while writing its own.
        lCompetenciaAtual = owner->lCompetenciaAtual;
        modoHistorico = owner->modoHistorico;
        anoHistorico = owner->anoHistorico;
        mesHistorico = owner->mesHistorico;
    }
    else if (ICompetencia* sessao = contextoPortal().getCompetenciaModulo(false))
    {
        anoHistorico = sessao->getAno();
        mesHistorico = sessao->getMes();
        // A given competence before the session's is past whatever the session's state: asked only when it matters.
        const bool anterior =
            competenciaHistorica &&
            (competenciaHistorica->getAno() < anoHistorico ||
             (competenciaHistorica->getAno() == anoHistorico && competenciaHistorica->getMes() < mesHistorico));
        lCompetenciaAtual = !anterior && sessao->isCompetenciaAtual(fConexaoInterna);
    }

    if (competenciaHistorica)
    {
        const int ano = competenciaHistorica->getAno();
        const int mes = competenciaHistorica->getMes();
        if (lCompetenciaAtual && (ano < anoHistorico || (ano == anoHistorico && mes < mesHistorico)))
            lCompetenciaAtual = false;
        modoHistorico = competenciaHistorica->hasDadosHistoricos(fProcHistoricoIsField ? nullptr : &ProcessosHistoricos,
                                                                 fConexaoInterna);
        anoHistorico = ano;
        mesHistorico = mes;
    }
}

std::string TQueryBuilder::condicaoHistorica(const std::string& prefixo) const
{
    std::string texto = prefixo + "hist_ano = " + std::to_string(anoHistorico) + " and " + prefixo +
                        "hist_mes = " + std::to_string(mesHistorico) + " and " + prefixo + "hist_processo";
    if (ProcessosHistoricos.size() == 1)
    {
        const std::string& processo = ProcessosHistoricos.front();
        return texto + " = " + (fProcHistoricoIsField ? processo : QuotedStr(processo));
    }
    texto += " in  (";
    for (size_t i = 0; i < ProcessosHistoricos.size(); ++i)
        texto += (i > 0 ? ", " : "") + QuotedStr(ProcessosHistoricos[i]);
    return texto + " )";
}

// A nested statement in parentheses, else the catalogue's name or, when history is read, its twin.
void TQueryBuilder::escreverFonte(std::string& s, const TExTable& fonte, std::string& twin)
{
    twin.clear();
    if (fonte.builder)
    {
        s += "(" + fonte.builder->getInstruction() + ")";
        return;
    }
    const std::string& nome = fonte.table->getNome();
    if (lerHistorico())
        twin = getTabelaHistorica(nome);
    s += twin.empty() ? nome : twin;
}

std::string TQueryBuilder::textoUnion()
{
    if (fBuilders.size() < 2)
        throw EArgumentoInvalido("Não pode ser feito union de menos de dois builders");
    std::string s;
    for (size_t i = 0; i < fBuilders.size(); ++i)
    {
        if (i > 0)
            s += fUnionAll ? " union all " : " union ";
        s += "(" + fBuilders[i]->getInstruction() + ")";
    }
    return s;
}

std::string TQueryBuilder::getInstruction()
{
    std::string s;
    cTabelaHist.clear();
    if (fUnion)
        s = textoUnion();
    else
    {
        calcularEstadoHistorico();
        s.reserve(256);
        s += "select ";
        s += minusculoSe(fFieldsToLower, fields);
        s += " from ";
        escreverFonte(s, table, cTabelaHist);
        cAliasTable = table.alias.empty() ? "" : table.alias + ".";
        if (!table.alias.empty())
            s += " " + table.alias;
        else if (table.builder)
            s += " sq"; // PostgreSQL refuses a subquery in FROM without a name
        for (const auto& j : joins)
        {
            s += " left join ";
            escreverFonte(s, j.join, cLeftJoinHist);
            cAliasLJ = j.join.alias.empty() ? "" : j.join.alias + ".";
            if (!j.join.alias.empty())
                s += " " + j.join.alias;
            s += " on " + j.condition;
            if (!cLeftJoinHist.empty())
                s += " and " + condicaoHistorica(cAliasLJ);
        }
    }

    const bool historico = !cTabelaHist.empty();
    if (temTexto(where) || temTexto(extraWhere) || temTexto(restrictWhere) || historico)
        s += " where";
    bool escreveu = false;
    for (const std::string* texto : {&where, &extraWhere, &restrictWhere})
        if (temTexto(*texto))
        {
            if (escreveu)
                s += " and";
            s += " (" + *texto + ")";
            escreveu = true;
        }
    if (historico)
        s += std::string(escreveu ? " and " : "") + " " + condicaoHistorica(cAliasTable);

    // PostgreSQL wants HAVING after GROUP BY; without a grouping the having text is not written at all.
    if (!group.empty())
    {
        s += " group by " + minusculoSe(fFieldsToLower, group);
        if (temTexto(havingCondition))
            s += " having " + minusculoSe(fFieldsToLower, havingCondition);
    }

    if (!order.empty())
    {
        s += " order by " + minusculoForaDeAspas(order);
        if (!extraOrder.empty())
            s += "," + minusculoForaDeAspas(extraOrder);
    }
    else if (!extraOrder.empty())
        s += " order by " + minusculoForaDeAspas(extraOrder);

    if (std::max(limit, extraLimit) > 0)
    {
        const int n = extraLimit > 0 ? extraLimit : limit;
        s = "select * from (" + s + ") q limit " + std::to_string(n);
    }
    return standardize(s);
}

std::string getTabelaHistorica(const std::string& nome)
{
    static const std::array<std::string, 8> viewsDePessoas = {"funcionarios", "diretores",    "estagiarios",
                                                              "autonomos",    "estatutarios", "aposentados",
                                                              "pensionistas", "terceiros"};
    if (std::find(viewsDePessoas.begin(), viewsDePessoas.end(), nome) != viewsDePessoas.end())
        return "hist_" + nome;
    for (const auto& entrada : TABELAS_HISTORICAS)
        if (LowerCase(entrada.tabelaOriginal) == nome)
            return LowerCase(entrada.tabelaHistorica);
    return "";
}

namespace
{

// Whether the text has "month(", "year(" or "day(" in any case: most statements have none, and are then left as they
// are without folding a copy of them.
bool chamaFuncaoDeData(std::string_view texto)
{
    const auto terminaEm = [&texto](size_t fim, std::string_view nome) {
        return fim >= nome.size() && SameText(texto.substr(fim - nome.size(), nome.size()), nome);
    };
    for (size_t p = texto.find('('); p != std::string_view::npos; p = texto.find('(', p + 1))
        if (terminaEm(p, "month") || terminaEm(p, "year") || terminaEm(p, "day"))
            return true;
    return false;
}

} // namespace

std::string standardize(const std::string& instrucao)
{
    struct Regra
    {
        std::string_view funcao;
        std::string_view troca;
    };
    static constexpr std::array<Regra, 3> regras = {{
        {"month(", "extract(month from "},
        {"year(", "extract(year from "},
        {"day(", "extract(day from "},
    }};

    // Only the plain SQL is rewritten: a literal such as 'day(1)' is data.
    std::string s;
    s.reserve(instrucao.size() + 32);
    percorrerCitacoes(instrucao, [&](size_t inicio, size_t fim, bool citado) {
        std::string trecho = instrucao.substr(inicio, fim - inicio);
        if (citado || !chamaFuncaoDeData(trecho))
        {
            s += trecho;
            return;
        }
        std::string minusculo = LowerCase(trecho);
        for (const auto& regra : regras)
        {
            // The replacement holds none of the function texts, so searching on from the replacement finds the
            // same next occurrence that a search from the start would. A longer name ending in one of them
            // (last_day, a package's day) is another function.
            for (size_t pos = minusculo.find(regra.funcao); pos != std::string::npos;
                 pos = minusculo.find(regra.funcao, pos))
            {
                const char antes = pos > 0 ? minusculo[pos - 1] : ' ';
                if (std::isalnum(static_cast<unsigned char>(antes)) || antes == '_' || antes == '.')
                {
                    pos += regra.funcao.size();
                    continue;
                }
                trecho.replace(pos, regra.funcao.size(), regra.troca);
                minusculo.replace(pos, regra.funcao.size(), regra.troca);
                pos += regra.troca.size();
            }
        }
        s += trecho;
    });
    return s;
}
