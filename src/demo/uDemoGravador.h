#pragma once
// How the demo loaders write their rows: every value a bound parameter, only this code's own table and column names
// in the statement's text.
#include "ADOConnection.h"
#include "Formatacao.h"
#include "PgValores.h"
#include "Util.h"
#include "Variant.h"
#include "uGeradorSchema.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

using TValoresLinha = std::vector<std::pair<const char*, Variant>>;

class TGravador
{
public:
    explicit TGravador(TADOConnection& conexao) : fConexao(conexao) {}

    // Inserts one row; answers the value of column `retorno` (an identity) when one is named.
    int inserir(const char* tabela, const TValoresLinha& campos, const char* retorno = nullptr)
    {
        std::string colunas, marcadores;
        std::vector<std::string> textos(campos.size());
        std::vector<const char*> valores(campos.size());
        std::vector<TPgOid> tipos(campos.size());
        for (size_t i = 0; i < campos.size(); ++i)
        {
            colunas += (i ? ", " : "") + identificador(campos[i].first);
            marcadores += (i ? ", $" : "$") + std::to_string(i + 1);
            valores[i] = EscreverValorPg(campos[i].second, textos[i]) ? textos[i].c_str() : nullptr;
            tipos[i] = OidDoParametro(campos[i].second);
        }
        std::string sql = "insert into " + identificador(tabela) + " (" + colunas + ") values (" + marcadores + ")";
        if (retorno)
            sql += " returning " + identificador(retorno);
        const TPgResult r = fConexao.executar(sql, static_cast<int>(campos.size()), valores.data(), tipos.data());
        return retorno ? static_cast<int>(StrToInt(r.valor(0, 0))) : 0;
    }

    // One statement of this code's own text with one bound value.
    void executar(const std::string& sql, const Variant& valor)
    {
        std::string texto;
        const char* valores[] = {EscreverValorPg(valor, texto) ? texto.c_str() : nullptr};
        const TPgOid tipos[] = {OidDoParametro(valor)};
        fConexao.executar(sql, 1, valores, tipos);
    }

    int64_t contar(const char* tabela)
    {
        return StrToInt(fConexao.executar("select count(*) from " + identificador(tabela)).valor(0, 0));
    }

private:
    TADOConnection& fConexao;
};

// The days each person's movements (vacations, leaves, recesses, justified absences) hold, as the demo has written
// them so far, and those the demo adds as it goes.
class TAgendaDemo
{
public:
    // `soPonto`: only the movements whose kind takes its days off the time clock.
    TAgendaDemo(TADOConnection& conexao, bool soPonto)
    {
        const TPgResult r = conexao.executar(
            std::string("select m.idPessoa, m.dataInicial::date - date '1899-12-30', coalesce(m.dataFinal::date, "
                        "date '9999-12-31') - date '1899-12-30' from pessoas_movimentacoes m left join "
                        "tabela_movimentacoes t on t.codigo = m.codMovimentacao") +
            (soPonto ? " where t.influenciaPonto = '1'" : ""));
        for (int k = 0; k < r.linhas(); ++k)
            marcar(static_cast<int>(StrToInt(r.valor(k, 0))), TDateTime(static_cast<double>(StrToInt(r.valor(k, 1)))),
                   TDateTime(static_cast<double>(StrToInt(r.valor(k, 2)))));
    }

    void marcar(int pessoa, TDateTime inicio, TDateTime fim) { fDias[pessoa].emplace_back(inicio, fim); }

    // True when no movement of the person touches a day from `inicio` to `fim`.
    bool livre(int pessoa, TDateTime inicio, TDateTime fim) const
    {
        const auto it = fDias.find(pessoa);
        if (it != fDias.end())
            for (const auto& [a, b] : it->second)
                if (a <= fim && inicio <= b)
                    return false;
        return true;
    }

private:
    std::map<int, std::vector<std::pair<TDateTime, TDateTime>>> fDias;
};

// The portal keeps passwords in the suite's scrambled form, in code page 1252 like every stored secret.
std::string senhaArmazenada(const std::string& senha);
