#include "DataSet.h"

#include <gtest/gtest.h>
#include <random>

namespace
{
// An in-memory data set of people: id, nome, salario.
struct Pessoas : ::testing::Test
{
    void SetUp() override
    {
        ds.addFieldDef("id", TFieldType::ftInteger);
        ds.addFieldDef("Nome", TFieldType::ftString, 30);
        ds.addFieldDef("salario", TFieldType::ftBCD);
        ds.CreateDataSet();
        const std::pair<int, const char*> linhas[] = {{1, "Ana"}, {2, "bruno"}, {3, "Carla"}, {4, "Bruna"}};
        for (const auto& [id, nome] : linhas)
        {
            ds.Append();
            ds.FieldByName("ID").setAsInteger(id);
            ds.FieldByName("nome").setAsString(nome);
            ds.FieldByName("salario").setAsCurrency(Currency(1000 * id));
            ds.Post();
        }
        ds.First();
    }
    std::vector<int64_t> ids()
    {
        std::vector<int64_t> r;
        for (ds.First(); !ds.Eof(); ds.Next())
            r.push_back(ds.FieldByName("id").AsInteger());
        return r;
    }
    TDataSet ds;
};
} // namespace

TEST_F(Pessoas, NavegacaoECamposPorNomeSemCaixa)
{
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(ids(), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("id").AsInteger(), 4) << "Next no último registro fica nele";
    ds.Last();
    ds.Prior();
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(ds.FindField("NOME"), &ds.FieldByName("nome"));
    EXPECT_EQ(ds.FindField("inexistente"), nullptr);
    EXPECT_THROW(ds.FieldByName("inexistente"), EDatabaseError);
    EXPECT_EQ(ds.FieldByName("salario").AsCurrency(), Currency(3000));
}

TEST_F(Pessoas, LocateComOpcoes)
{
    EXPECT_TRUE(ds.Locate("nome", Variant("Carla")));
    EXPECT_EQ(ds.FieldByName("id").AsInteger(), 3);
    EXPECT_FALSE(ds.Locate("nome", Variant("carla")));
    EXPECT_EQ(ds.FieldByName("id").AsInteger(), 3) << "sem achar, o cursor fica onde estava";
    EXPECT_TRUE(
        ds.Locate("nome", Variant("BRU"), int(TLocateOption::loCaseInsensitive) | int(TLocateOption::loPartialKey)));
    EXPECT_EQ(ds.FieldByName("id").AsInteger(), 2);
    EXPECT_TRUE(ds.Locate("id;nome", {Variant("4"), Variant("Bruna")}));
    EXPECT_EQ(ds.RecNo(), 4);
}

TEST_F(Pessoas, FiltroMostraSoOsQuePassam)
{
    ds.setOnFilterRecord([](TDataSet& d) { return d.FieldByName("salario").AsCurrency() >= Currency(2000); });
    ds.setFiltered(true);
    EXPECT_EQ(ids(), (std::vector<int64_t>{2, 3, 4}));
    // A record edited out of the filter leaves the view.
    ds.First();
    ds.Edit();
    ds.FieldByName("salario").setAsCurrency(Currency(10));
    ds.Post();
    EXPECT_EQ(ids(), (std::vector<int64_t>{3, 4}));
    ds.setFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 4);
}

TEST_F(Pessoas, EdicaoCancelamentoEExclusaoComEventosEmOrdem)
{
    std::vector<std::string> eventos;
    ds.BeforePost.add([&](TDataSet& d) { eventos.push_back("antes1:" + d.FieldByName("nome").AsString()); });
    ds.BeforePost.add([&](TDataSet&) { eventos.push_back("antes2"); });
    ds.AfterPost.add([&](TDataSet&) { eventos.push_back("depois"); });
    ds.BeforeDelete.add([&](TDataSet& d) { eventos.push_back("antesExcluir:" + d.FieldByName("id").AsString()); });
    ds.AfterDelete.add([&](TDataSet&) { eventos.push_back("depoisExcluir"); });

    ds.Locate("id", Variant(2));
    ds.Edit();
    ds.FieldByName("nome").setAsString("Bruno");
    EXPECT_EQ(ds.FieldByName("nome").AsString(), "Bruno");
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("nome").AsString(), "bruno");

    ds.Edit();
    ds.FieldByName("nome").setAsString("Bruno");
    ds.Post();
    ds.Delete();
    EXPECT_EQ(eventos,
              (std::vector<std::string>{"antes1:Bruno", "antes2", "depois", "antesExcluir:2", "depoisExcluir"}));
    EXPECT_EQ(ids(), (std::vector<int64_t>{1, 3, 4}));
}

TEST_F(Pessoas, ValoresConvertidosNaAtribuicao)
{
    ds.Edit();
    EXPECT_THROW(ds.FieldByName("id").setAsString("abc"), EConvertError);
    ds.FieldByName("id").setAsString("");
    EXPECT_TRUE(ds.FieldByName("id").IsNull()) << "texto vazio num campo numérico limpa o campo";
    EXPECT_EQ(ds.FieldByName("id").AsInteger(), 0);
    ds.Cancel();
    EXPECT_THROW(ds.FieldByName("nome").setAsString("x"), EDatabaseError) << "fora de edição";
    ds.setReadOnly(true);
    EXPECT_THROW(ds.Edit(), EDatabaseError);
}

// The fields an edit changed (what a query writes back) are listed once each, in the order first changed, and
// start empty at every edit.
TEST_F(Pessoas, CamposModificadosUmaVezCadaNaOrdemEZeradosACadaEdicao)
{
    ds.Edit();
    ds.FieldByName("salario").setAsCurrency(Currency(1));
    ds.FieldByName("nome").setAsString("Ana Maria");
    ds.FieldByName("salario").setAsCurrency(Currency(2));
    EXPECT_EQ(ds.camposModificados(), (std::vector<int>{2, 1}));
    ds.Post();
    ds.Edit();
    EXPECT_TRUE(ds.camposModificados().empty());
    ds.FieldByName("salario").setAsCurrency(Currency(3));
    EXPECT_EQ(ds.camposModificados(), (std::vector<int>{2}));
    ds.Cancel();
    ds.Append();
    ds.FieldByName("nome").setAsString("Davi");
    ds.FieldByName("id").setAsInteger(5);
    ds.FieldByName("nome").setAsString("David");
    EXPECT_EQ(ds.camposModificados(), (std::vector<int>{1, 0}));
    ds.Post();
    EXPECT_EQ(ds.FieldByName("nome").AsString(), "David");
}

// A copy laid out from another data set's fields takes its rows' values as they are, converting only a field whose
// type differs, and keeps its own fields after them.
TEST_F(Pessoas, MoverValoresCopiaALinhaCorrenteConvertendoSoOTipoDiferente)
{
    TDataSet copia;
    copia.addFieldDef("id", TFieldType::ftString, 10); // another type: converted
    copia.addFieldDef("nome", TFieldType::ftString, 30);
    copia.addFieldDef("salario", TFieldType::ftBCD);
    copia.addFieldDef("obs", TFieldType::ftString, 20);
    copia.CreateDataSet();
    ds.Edit();
    ds.FieldByName("salario").Clear();
    ds.Post();
    for (ds.First(); !ds.Eof(); ds.Next())
    {
        copia.Append();
        copia.moverValores(ds, 3);
        EXPECT_EQ(copia.camposModificados(), (std::vector<int>{0, 1, 2}));
        copia.FieldByName("obs").setAsString("linha " + std::to_string(copia.RecordCount() + 1));
        copia.Post();
    }
    ASSERT_EQ(copia.RecordCount(), 4);
    copia.First();
    EXPECT_EQ(copia.FieldByName("id").Value().tipo(), TVarType::varString);
    EXPECT_EQ(copia.FieldByName("id").AsString(), "1");
    EXPECT_EQ(copia.FieldByName("nome").AsString(), "Ana");
    EXPECT_TRUE(copia.FieldByName("salario").IsNull());
    copia.Last();
    EXPECT_EQ(copia.FieldByName("nome").AsString(), "Bruna");
    EXPECT_EQ(copia.FieldByName("salario").AsCurrency(), Currency(4000));
    EXPECT_EQ(copia.FieldByName("obs").AsString(), "linha 4");
    copia.Append();
    EXPECT_THROW(copia.moverValores(ds, 5), EDatabaseError) << "mais campos do que a origem tem";
}

// Names are found without regard to the case of "A".."Z" only, the first of two of the same name wins, and a data set
// of many fields (the people statement has some 300) finds each of its own and none of the others.
TEST(DataSetCampos, NomesAchadosSemCaixaOPrimeiroDeDoisIguaisEEntreMuitos)
{
    TDataSet ds;
    ds.addFieldDef("Nome", TFieldType::ftString, 10);
    ds.addFieldDef("NOME", TFieldType::ftInteger); // the same name: never found by name
    ds.addFieldDef("ação", TFieldType::ftString, 5);
    for (int i = 0; i < 300; ++i)
        ds.addFieldDef("c" + std::to_string(i), TFieldType::ftInteger);
    ds.CreateDataSet();
    const std::pair<const char*, int> casos[] = {
        {"nome", 0}, {"nOmE", 0}, {"ação", 2}, {"AçãO", 2}, {"AÇÃO", -1}, {"C0", 3}, {"c299", 302}, {"c300", -1},
        {"", -1},    {"nom", -1},
    };
    for (const auto& [nome, indice] : casos)
    {
        const TField* f = ds.FindField(nome);
        EXPECT_EQ(f ? f->Index() : -1, indice) << nome;
    }
    for (int i = 2; i < ds.FieldCount(); ++i)
        EXPECT_EQ(ds.FindField(ds.Fields(i).FieldName()), &ds.Fields(i)) << ds.Fields(i).FieldName();
}

// The definitions a data set answers are those it was created with; created again with the same names and types it
// keeps its fields (a reference taken before stays good), and with definitions added it has them all.
TEST(DataSetCampos, DefinicoesSeguemACriacaoECamposFicamQuandoNadaMuda)
{
    TDataSet ds;
    ds.addFieldDef("id", TFieldType::ftInteger);
    ds.addFieldDef("nome", TFieldType::ftString, 30);
    ds.CreateDataSet();
    TField& nome = ds.FieldByName("nome");
    ASSERT_EQ(ds.FieldDefs().size(), 2u);
    EXPECT_EQ(ds.FieldDefs()[1].nome, "nome");
    EXPECT_EQ(ds.FieldDefs()[1].tamanho, 30);

    ds.FieldDefs()[1].tamanho = 40;
    ds.CreateDataSet();
    EXPECT_EQ(&ds.FieldByName("nome"), &nome);
    EXPECT_EQ(nome.Size(), 40);
    ds.CreateDataSet();
    EXPECT_EQ(&ds.FieldByName("NOME"), &nome);

    ds.addFieldDef("salario", TFieldType::ftBCD);
    EXPECT_EQ(ds.FieldCount(), 2) << "uma definição nova vale na próxima criação";
    ds.CreateDataSet();
    ASSERT_EQ(ds.FieldCount(), 3);
    EXPECT_EQ(ds.FieldByName("salario").DataType(), TFieldType::ftBCD);
    EXPECT_EQ(ds.FieldByName("nome").Size(), 40);
    ds.Append();
    ds.FieldByName("salario").setAsCurrency(Currency(5));
    ds.Post();
    EXPECT_EQ(ds.FieldByName("salario").AsCurrency(), Currency(5));

    ds.FieldDefs().clear();
    ds.addFieldDef("outro", TFieldType::ftString, 3);
    ds.CreateDataSet();
    EXPECT_EQ(ds.FieldCount(), 1);
    EXPECT_EQ(ds.FindField("nome"), nullptr);
    EXPECT_EQ(ds.RecordCount(), 0);
}

TEST(DataSetTexto, MascaraDeEdicaoSoFormataTextoEDataUsaSeuFormato)
{
    TDataSet ds;
    ds.addFieldDef("fone", TFieldType::ftString, 20);
    ds.addFieldDef("horas", TFieldType::ftDateTime);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("fone").setAsString("1234");
    ds.FieldByName("horas").setAsDateTime(TDateTime(2.5 / 24));
    ds.Post();
    for (const char* campo : {"fone", "horas"})
        ds.FieldByName(campo).EditMask = "!90:00;1;_";
    ds.FieldByName("horas").DisplayFormat = "t";
    EXPECT_EQ(ds.FieldByName("fone").DisplayText(), "12:34");
    EXPECT_EQ(ds.FieldByName("horas").DisplayText(), "02:30");
}

namespace
{
TEST_F(Pessoas, IndiceOrdenaPorCamposEAcompanhaLinhasNovasEAlteradas)
{
    ds.setIndexFieldNames("nome;id");
    EXPECT_EQ(ids(), (std::vector<int64_t>{1, 4, 3, 2})); // "Ana" "Bruna" "Carla" "bruno": text by its bytes
    ds.Append();
    ds.FieldByName("id").setAsInteger(5);
    ds.FieldByName("nome").setAsString("Ana");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("id").AsInteger(), 5); // the cursor stays on the new row
    EXPECT_EQ(ids(), (std::vector<int64_t>{1, 5, 4, 3, 2}));
    ASSERT_TRUE(ds.Locate("id", Variant(2)));
    ds.Edit();
    ds.FieldByName("nome").setAsString("Aaron");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("id").AsInteger(), 2);
    EXPECT_EQ(ds.RecNo(), 1);
    ds.setIndexFieldNames("salario");
    ds.Append();
    ds.FieldByName("id").setAsInteger(6);
    ds.Post();
    // Null keys (5 and 6 have no salary) come first, in the order they arrived.
    EXPECT_EQ(ids(), (std::vector<int64_t>{5, 6, 1, 2, 3, 4}));
    ds.setIndexFieldNames("");
    EXPECT_EQ(ids(), (std::vector<int64_t>{1, 2, 3, 4, 5, 6})); // back to the order of arrival
    EXPECT_THROW(ds.setIndexFieldNames("inexistente"), EDatabaseError);
}
} // namespace

namespace
{
// A large data set under random appends, edits, deletes, filters and index orders: every Locate (by one field, by
// two, by a date, by a number written as text, by null) lands on the first visible row a plain reading of the rows
// finds, and fails where that reading finds none. Repeated searches on a large set go through an index; this holds
// them to what reading the rows gives.
struct LocateComparado : ::testing::Test
{
    void SetUp() override
    {
        ds.addFieldDef("id", TFieldType::ftInteger);
        ds.addFieldDef("nome", TFieldType::ftString, 10);
        ds.addFieldDef("data", TFieldType::ftDateTime);
        ds.CreateDataSet();
    }
    // Small domains, so that keys repeat; some values null.
    Variant idAleatorio() { return sorteio() % 9 == 0 ? Variant::Null() : Variant(int64_t(sorteio() % 40)); }
    Variant nomeAleatorio()
    {
        static const char* nomes[] = {"Ana", "ana", "Bia", "", "Caio", "Davi"};
        return sorteio() % 9 == 0 ? Variant::Null() : Variant(std::string(nomes[sorteio() % 6]));
    }
    Variant dataAleatoria()
    {
        return sorteio() % 9 == 0 ? Variant::Null() : Variant(EncodeDate(2024, 3, 1 + int(sorteio() % 5)));
    }
    void preencher()
    {
        ds.FieldByName("id").setValue(idAleatorio());
        ds.FieldByName("nome").setValue(nomeAleatorio());
        ds.FieldByName("data").setValue(dataAleatoria());
        ds.Post();
    }
    static bool igual(const Variant& celula, const Variant& procurado, const std::string& campo)
    {
        if (celula.isNullOrEmpty() || procurado.isNullOrEmpty())
            return celula.isNullOrEmpty() && procurado.isNullOrEmpty();
        if (campo == "nome")
            return celula.asString() == procurado.asString();
        if (campo == "id")
            return procurado.tipo() != TVarType::varString || !procurado.asString().empty()
                       ? celula.asInteger() == procurado.asInteger()
                       : false;
        return celula.asDateTime() == procurado.asDateTime();
    }
    // The 1-based position of the first visible row equal on every field, 0 when none; the cursor ends anywhere.
    int esperado(const std::vector<std::string>& campos, const std::vector<Variant>& valores)
    {
        int n = 0;
        for (ds.First(); !ds.Eof(); ds.Next())
        {
            ++n;
            bool todos = true;
            for (size_t k = 0; todos && k < campos.size(); ++k)
                todos = igual(ds.FieldByName(campos[k]).Value(), valores[k], campos[k]);
            if (todos)
                return n;
        }
        return 0;
    }
    std::mt19937 sorteio{20261214};
    TDataSet ds;
};
} // namespace

TEST_F(LocateComparado, AcompanhaALeituraDasLinhasSobAlteracoes)
{
    for (int i = 0; i < 300; ++i)
    {
        ds.Append();
        preencher();
    }
    const std::vector<std::vector<std::string>> listas = {{"id"}, {"nome"}, {"id", "data"}, {"data", "nome"}};
    int achados = 0, buscas = 0;
    for (int passo = 0; passo < 4000; ++passo)
    {
        const unsigned acao = sorteio() % 100;
        if (acao < 8)
        {
            ds.Append();
            preencher();
        }
        else if (acao < 14 && !ds.IsEmpty())
        {
            ds.setRecNo(1 + int(sorteio() % unsigned(ds.RecordCount())));
            ds.Edit();
            preencher();
        }
        else if (acao < 17 && !ds.IsEmpty())
        {
            ds.setRecNo(1 + int(sorteio() % unsigned(ds.RecordCount())));
            ds.Delete();
        }
        else if (acao < 19)
        {
            const unsigned resto = sorteio() % 3;
            ds.setOnFilterRecord([resto](TDataSet& d) {
                return d.FieldByName("id").IsNull() || d.FieldByName("id").AsInteger() % 3 != resto;
            });
            ds.setFiltered(sorteio() % 2 == 0);
        }
        else if (acao < 21)
        {
            static const char* ordens[] = {"", "nome;id", "data", "id"};
            ds.setIndexFieldNames(ordens[sorteio() % 4]);
        }
        else
        {
            const auto& campos = listas[sorteio() % listas.size()];
            std::vector<Variant> valores;
            std::string texto;
            for (const auto& c : campos)
            {
                Variant v = c == "id" ? idAleatorio() : c == "nome" ? nomeAleatorio() : dataAleatoria();
                if (c == "id" && !v.isNullOrEmpty() && sorteio() % 4 == 0)
                    v = Variant(std::to_string(v.asInteger())); // a number written as text
                valores.push_back(v);
                texto += (texto.empty() ? "" : ";") + c;
            }
            const int posicao = esperado(campos, valores);
            ds.setRecNo(1 + int(sorteio() % unsigned(std::max(ds.RecordCount(), 1))));
            const int antes = ds.RecNo();
            const bool achou = ds.Locate(texto, valores);
            ++buscas;
            ASSERT_EQ(achou, posicao > 0) << "passo " << passo << ": " << texto;
            ASSERT_EQ(ds.RecNo(), achou ? posicao : antes) << "passo " << passo << ": " << texto;
            achados += achou;
        }
    }
    // The cases were not all misses, nor all hits.
    EXPECT_GT(achados, buscas / 5);
    EXPECT_LT(achados, buscas);
}
