#include "SqlParams.h"

#include <gtest/gtest.h>

struct CasoParametros
{
    const char* sql;
    const char* esperado;
    std::vector<std::string> nomes;
};

TEST(SqlParams, MarcadoresViramPosicoesForaDeTextoComentarioECast)
{
    const CasoParametros casos[] = {
        {"select * from t where a = :a and b = :b", "select * from t where a = $1 and b = $2", {"a", "b"}},
        {"select ':x', \":y\" from t where c = :c", "select ':x', \":y\" from t where c = $1", {"c"}},
        {"select 'it''s :no' || :sim", "select 'it''s :no' || $1", {"sim"}},
        {"select a::text, :v::int from t", "select a::text, $1::int from t", {"v"}},
        {"select 1 -- :comentario\n, :p", "select 1 -- :comentario\n, $1", {"p"}},
        {"select /* :bloco */ :p", "select /* :bloco */ $1", {"p"}},
        {"do $$ begin x := :y; end $$", "do $$ begin x := :y; end $$", {}},
        {"select $tag$ :z $tag$, :w", "select $tag$ :z $tag$, $1", {"w"}},
        {"where (:x is null or c = :X) and d = :d", "where ($1 is null or c = $1) and d = $2", {"x", "X", "d"}},
        {"select to_char(d, 'HH24:MI') from t where id=:id_Pessoa",
         "select to_char(d, 'HH24:MI') from t where id=$1",
         {"id_Pessoa"}},
    };
    for (const auto& c : casos)
    {
        const auto r = ParseSQLParams(c.sql);
        EXPECT_EQ(r.sql, c.esperado) << c.sql;
        EXPECT_EQ(r.nomes, c.nomes) << c.sql;
    }
}

TEST(SqlParams, NomeRepetidoUsaAMesmaPosicao)
{
    const auto r = ParseSQLParams(":a, :b, :A");
    EXPECT_EQ(r.posicoes, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(r.quantidade, 2);
}
