/*
 * Checks that named markers in SQL text become PostgreSQL's numbered $n positions, and that the
 * kept parse gives the same answer as a fresh one. One table of texts drives both the first test
 * and the comparison of kept with fresh parses, which adds near-identical texts of its own. The
 * last test puts thousands of texts through the kept parses from four threads.
 */
#include "SqlParams.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

struct CasoParametros
{
    const char* sql;
    const char* esperado;
    // One entry for each marker replaced, in order and as spelled, so a repeated name is listed
    // again even when it shares a position.
    std::vector<std::string> nomes;
};

const CasoParametros kCasos[] = {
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

TEST(SqlParams, MarcadoresViramPosicoesForaDeTextoComentarioECast)
{
    for (const auto& c : kCasos)
    {
        const auto r = ParseSQLParams(c.sql);
        EXPECT_EQ(r.sql, c.esperado) << c.sql;
        EXPECT_EQ(r.nomes, c.nomes) << c.sql;
    }
}

TEST(SqlParams, NomeRepetidoUsaAMesmaPosicao)
{
    const auto r = ParseSQLParams(":a, :b, :A");
    // Positions count from zero and ignore case: :A reuses the 0 of :a. The count is of distinct
    // positions, so three markers give 2.
    EXPECT_EQ(r.posicoes, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(r.quantidade, 2);
}

void esperarMesmoParse(const TSqlComParametros& guardado, const TSqlComParametros& novo, const std::string& sql)
{
    EXPECT_EQ(guardado.sql, novo.sql) << sql;
    EXPECT_EQ(guardado.nomes, novo.nomes) << sql;
    EXPECT_EQ(guardado.posicoes, novo.posicoes) << sql;
    EXPECT_EQ(guardado.quantidade, novo.quantidade) << sql;
}

// The kept parse is the parse: the first time and when the text comes again, also for texts that differ from one
// another by a quote, a cast, a comment or the case of a marker only.
TEST(SqlParams, ParseGuardadoIgualAoParseDoTexto)
{
    std::vector<std::string> textos;
    for (const auto& c : kCasos)
        textos.emplace_back(c.sql);
    for (const char* t : {"select :a", "select :A", "select ':a'", "select :a::int", "select -- :a\n:b",
                          "select :a, :a", "select :a, :b", "select :ab", "select :a\n"})
        textos.emplace_back(t);
    for (int vez = 0; vez < 2; ++vez)
        for (const auto& sql : textos)
        {
            const auto guardado = ParseSQLParamsGuardado(sql);
            // Fatal, because the next line dereferences the pointer.
            ASSERT_NE(guardado, nullptr);
            esperarMesmoParse(*guardado, ParseSQLParams(sql), sql);
        }
    // Compares the pointers, not what they point to: equality means both calls were given the same
    // object.
    EXPECT_EQ(ParseSQLParamsGuardado("select :x, :y"), ParseSQLParamsGuardado(std::string("select :x, :y")))
        << "the same text is answered from what was kept";
}

// Past the bound the oldest texts go and come back parsed again, while many threads meet the same texts at once; a
// long text is answered as well.
TEST(SqlParams, ParseGuardadoAlemDoLimiteEEntreThreads)
{
    // Each number gives a distinct text with exactly one marker, such as :p7; the quoted padding
    // only adds length.
    const auto texto = [](int i) {
        return "select :p" + std::to_string(i) + " from t where c = '" + std::string(200, 'x') + "'";
    };
    const std::string longo = "select :v, '" + std::string(20000, 'y') + "'";
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Each thread goes round the 3000 texts twice: i = 3005 asks for :p5 again.
            for (int i = 0; i < 6000; ++i)
            {
                const std::string sql = texto(i % 3000);
                // The result is read after the call has returned, while other threads may be
                // pushing the same text out.
                const auto p = ParseSQLParamsGuardado(sql);
                if (p->sql != ParseSQLParams(sql).sql || p->nomes.size() != 1)
                    ADD_FAILURE() << sql;
            }
        });
    // The threads use `texto` by reference, so they must end before it does.
    for (auto& t : threads)
        t.join();
    const auto a = ParseSQLParamsGuardado(longo);
    esperarMesmoParse(*a, ParseSQLParams(longo), "o texto longo");
}
