#pragma once
// How the demo loaders write their rows: every value a bound parameter, only this code's own table and column names
// in the statement's text.
#include "ADOConnection.h"
#include "Formatacao.h"
#include "PgValores.h"
#include "Util.h"
#include "Variant.h"
#include "uGeradorSchema.h"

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
