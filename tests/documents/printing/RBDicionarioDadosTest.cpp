/*
 * Builds a small catalogue in memory and checks the data dictionary the report designer reads from
 * it. The dictionary exposes tables, joins and fields as three data sets, which linhas flattens
 * into text so that content and order are compared together. No database connection is used.
 */
#include "Database.h"
#include "Tabela.h"
#include "View.h"
#include "uRBDicionarioDados.h"

#include <gtest/gtest.h>

namespace
{
// One string per record, with the chosen fields joined by a bar in the order of campos. It moves
// the data set's cursor and leaves it at the end.
std::vector<std::string> linhas(TDataSet& ds, const std::vector<std::string>& campos)
{
    std::vector<std::string> r;
    for (ds.First(); !ds.Eof(); ds.Next())
    {
        std::string l;
        for (const auto& c : campos)
            l += (l.empty() ? "" : "|") + ds.FieldByName(c).AsString();
        r.push_back(l);
    }
    return r;
}
} // namespace

// A catalogue of two modules: "RH" lists its tables under "ADM: "; the person views take the joins of pessoas, other
// views none; a table without foreign keys adds no join.
TEST(RBDicionarioDados, BuiltFromTheModuleLists)
{
    TDatabase db;
    db.addModulo("RH");
    // The catalogue takes ownership; the returned pointer stays usable for adding fields and keys.
    auto tabela = [&](const char* nome, const char* descricao) {
        auto t = std::make_unique<TTabela>(nome, descricao);
        t->enableLog(false);
        return db.addTabela(std::move(t));
    };
    auto* pessoas = tabela("pessoas", "Pessoas");
    pessoas->addCampo(std::make_unique<TCampo>("ID", "Código", tcAutoInt));
    pessoas->addCampo(std::make_unique<TCampo>("idCargo", "Cargo", tcInt));
    pessoas->addCampo(std::make_unique<TCampo>("salario", "Salário", tcDecimal, 12, 2));
    auto* cargos = tabela("cargos", "Cargos");
    cargos->addCampo(std::make_unique<TCampo>("id", "Código", tcAutoInt));
    cargos->addCampo(std::make_unique<TCampo>("nome", "Nome", tcVarchar, 60));
    // The key can only be added now, because it needs the cargos table as its target.
    pessoas->addForeignKey({"idCargo"}, cargos, {"id"});
    // Tables and views added from here on belong to FP, so the order of these calls decides the
    // prefix of each alias.
    db.addModulo("FP");
    auto estagiarios = std::make_unique<TView>("estagiarios", "Estagiários", pessoas, "p");
    estagiarios->addFields(pessoas, {"ID"});
    db.addView(std::move(estagiarios));
    auto outra = std::make_unique<TView>("cargos_ativos", "Cargos ativos", cargos, "c");
    outra->addFields(cargos, {"nome"});
    db.addView(std::move(outra));

    TRBDicionarioDados d(db);
    EXPECT_EQ(linhas(d.getTabelas(), {"aliasTabela", "nomeTabela"}),
              (std::vector<std::string>{"ADM: Pessoas|pessoas", "ADM: Cargos|cargos", "FP: Estagiários|estagiarios",
                                        "FP: Cargos ativos|cargos_ativos"}));
    // The view estagiarios gets the join on idCargo although it exposes only ID: the join comes
    // from its base table, not from its own fields.
    EXPECT_EQ(
        linhas(d.getJuncoes(), {"nomeTabela1", "nomeCampo1", "nomeTabela2", "nomeCampo2", "tipoJoin", "operador"}),
        (std::vector<std::string>{"pessoas|idCargo|cargos|id|dajtLeftOuter|dajoEqual",
                                  "estagiarios|idCargo|cargos|id|dajtLeftOuter|dajoEqual"}));
    const auto campos =
        linhas(d.getCampos(), {"nomeTabela", "nomeCampo", "aliasCampo", "tipoCampo", "autoSearch", "obrigatorio"});
    // Three fields of pessoas, two of cargos and one for each view.
    ASSERT_EQ(campos.size(), 7u);
    // The field was declared as ID and is listed in lower case.
    EXPECT_EQ(campos[0], "pessoas|id|Código|dtInteger|T|F");
    EXPECT_EQ(campos[2], "pessoas|salario|Salário|dtCurrency|T|F");
    EXPECT_EQ(campos[4], "cargos|nome|Nome|dtString|T|F");
    // A view's field takes its caption and type from the table field it was added from.
    EXPECT_EQ(campos[5], "estagiarios|id|Código|dtInteger|T|F");
}
