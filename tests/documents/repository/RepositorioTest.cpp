// The repository's rules that need no database: item kinds, module codes, the item list's texts and sort.
#include "uSalvarModelo.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(Repositorio, KindsFromIconsAndExtensions)
{
    const std::pair<int, int> icones[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {6, 1}, {7, 1}, {99, 1}};
    for (auto [icone, tipo] : icones)
        EXPECT_EQ(GetTypeItem(icone), tipo) << icone;
    const std::pair<const char*, int> arquivos[] = {
        {"a.rtm", 1}, {"a.CTM", 2}, {"a.dtm", 3}, {"a.json", 1}, {"sem extensao", 1}};
    for (auto [arquivo, tipo] : arquivos)
        EXPECT_EQ(ItemTypeForTemplate(arquivo), tipo) << arquivo;
}

TEST(Repositorio, ModuleCodesFoldOnlyAToZ)
{
    EXPECT_EQ(GetSiglaModulo("Gestão de pessoas"), "GPE");
    EXPECT_EQ(GetSiglaModulo("GESTãO DE PESSOAS"), "GPE");
    EXPECT_EQ(GetSiglaModulo("GESTÃO DE PESSOAS"), "");
    EXPECT_EQ(GetSiglaModulo("formatador de RELATóRIOS"), "GR");

    // The module pick: "Todos" empties, the current description keeps the code, another takes its code.
    EXPECT_EQ(moduloAposEscolha("FP", 0, "Todos"), "");
    EXPECT_EQ(moduloAposEscolha("FP ", 2, " FOLHA DE PAGAMENTO "), "FP ");
    EXPECT_EQ(moduloAposEscolha("FP", 1, "Gestão de pessoas"), "GPE");
    EXPECT_EQ(moduloAposEscolha("FP", 1, "Desconhecido"), "");

    const std::vector<std::string> entradas = entradasModulo({"GPE", "FP"});
    EXPECT_EQ(entradas, (std::vector<std::string>{"Todos", "Gestão de pessoas", "Folha de pagamento"}));
    EXPECT_EQ(posicaoModulo(entradas, "FP "), 2);
    EXPECT_EQ(posicaoModulo(entradas, ""), 0);
    EXPECT_EQ(posicaoModulo(entradas, "SEL"), 0);
}

TEST(ListaItens, ColumnCaptionsAndClicks)
{
    EXPECT_EQ(legendasColunas(1), (std::vector<std::string>{"Nome (a > z)", "Tamanho", "Tipo", "Modificado"}));
    EXPECT_EQ(legendasColunas(-2)[1], "Tamanho (maior > menor)");
    EXPECT_EQ(legendasColunas(-4)[3], "Modificado (mais novo > mais velho)");
    EXPECT_EQ(legendasColunas(0), (std::vector<std::string>{"Nome", "Tamanho", "Tipo", "Modificado"}));
    int modo = 1;
    modo = modoAposClique(modo, 2);
    EXPECT_EQ(modo, 2);
    modo = modoAposClique(modo, 2);
    EXPECT_EQ(modo, -2);
    EXPECT_EQ(modoAposClique(modo, 1), 1);
    EXPECT_EQ(textoTamanho(999), "0KB");
    EXPECT_EQ(textoTamanho(1500), "1KB");
    EXPECT_EQ(descricaoTipoItem(kTipoModuloDados), "Módulo de Dados");
}

TEST(ListaItens, SortKeepsFoldersFirstAndNamesDecideTies)
{
    auto entrada = [](const char* nome, int icone, const char* tamanho, const char* modificado) {
        TEntradaLista e;
        e.Caption = nome;
        e.Icone = icone;
        e.Tamanho = tamanho;
        e.Tipo = descricaoTipoItem(GetTypeItem(icone + 1));
        e.Modificado = modificado;
        return e;
    };
    std::vector<TEntradaLista> base = {
        entrada("b", kIconeRelatorio, "1KB", "02/01/2024 10:00"),
        entrada("Pasta z", kIconePasta, "", ""),
        entrada("a", kIconeRelatorio, "1KB", "02/01/2024 10:00"),
        entrada("C", kIconeModuloCodigo, "0KB", "01/01/2024 09:00"),
        entrada("pasta A", kIconePastaSistema, "", ""),
    };
    auto ordenar = [&](int modo) {
        auto v = base;
        std::stable_sort(v.begin(), v.end(),
                         [modo](const auto& x, const auto& y) { return compararEntradas(x, y, modo) < 0; });
        std::string s;
        for (const auto& e : v)
            s += e.Caption + ",";
        return s;
    };
    const std::pair<int, const char*> casos[] = {
        {1, "pasta A,Pasta z,a,b,C,"},  {-1, "Pasta z,pasta A,C,b,a,"}, {2, "pasta A,Pasta z,C,a,b,"},
        {-2, "pasta A,Pasta z,a,b,C,"}, {3, "pasta A,Pasta z,C,a,b,"},  {-3, "pasta A,Pasta z,a,b,C,"},
        {4, "pasta A,Pasta z,C,a,b,"},  {-4, "pasta A,Pasta z,a,b,C,"}, {0, "pasta A,Pasta z,a,b,C,"},
    };
    for (auto [modo, esperado] : casos)
        EXPECT_EQ(ordenar(modo), esperado) << modo;
}
