/*
 * Checks, without a database, how a process is described and what an empty process record derives
 * from its setters. The description is built from code, sheet type, complement and the 13th-salary
 * advance flag, passed directly to a free function. The record's texts are computed on reading,
 * except the predominant process, which the setters leave alone.
 */
#include "uProcesso.h"

#include <gtest/gtest.h>

namespace
{
TEST(DescricaoProcesso, textByCodeSheetTypeAndComplement)
{
    struct Caso
    {
        const char* codigo;
        const char* tipoFolha;
        const char* complemento;
        bool adt13;
        const char* esperado;
    };
    // The advance suffix appears only on the "fol" and "folx" rows; "adt", "sem", "qui" and "a13"
    // ignore the flag. "sem" and "qui" fix their own wording, so "qui" stays fortnightly even with
    // sheet type S. Codes are case-sensitive, and an unknown code gives no name but keeps its
    // complement, with the leading space.
    const Caso casos[] = {
        {"adt", "", "", true, "Adiantamento"},
        {"adt", "", "Lote 2", false, "Adiantamento (Lote 2)"},
        {"fol", "", "", false, "Folha mensal"},
        {"fol", "M", "", true, "Folha mensal + Adt. 13° Sal."},
        {"folx", "S", "", true, "Folha semanal + Adt. 13° Sal."},
        {"fol", "Q", "", false, "Folha quinzenal"},
        {"fol", "Q", "", true, "Folha quinzenal + Adt. 13° Sal."},
        {"sem", "", "", true, "Folha semanal"},
        {"qui", "S", "", true, "Folha quinzenal"},
        {"a13", "", "", true, "Adiant. de 13° Salário"},
        {"f13", "", "", false, "13° Salário"},
        {"cfo", "", "", false, "Folha complementar"},
        {"c13", "", "", false, "Complemento 13° Salário"},
        {"FOL", "", "", false, ""},
        {"xyz", "", "extra", false, " (extra)"},
        {"", "S", "", false, ""},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(getDescricaoProcesso(k.codigo, k.tipoFolha, k.complemento, k.adt13), k.esperado)
            << k.codigo << "/" << k.tipoFolha << "/" << k.complemento << "/" << k.adt13;
}

TEST(Processo, derivedValuesOfAnEmptyRecordAndItsSetters)
{
    TProcesso p;
    EXPECT_EQ(p.Id(), 0);
    // Month 0 has no name and gives an empty text instead of failing.
    EXPECT_EQ(p.getMesExtenso(), "");
    p.setAno(2024);
    p.setMes(3);
    p.setAnoAnt(2023);
    p.setMesAnt(12);
    // The month is padded to two digits: 2024 and 3 give "202403".
    EXPECT_EQ(p.getAnoMes(), "202403");
    EXPECT_EQ(p.getAnoMesAnt(), "202312");
    EXPECT_EQ(p.getMesExtenso(), "Março");
    p.setProcesso("fol");
    EXPECT_EQ(p.ProcessoPredominante(), "") << "a setter recomputes nothing";
    for (const auto& [tipo, dissidio] : std::initializer_list<std::pair<const char*, bool>>{
             {"DS", true}, {"HH", true}, {"S,", true}, {"", false}, {"NO", false}, {"ZZ", false}})
    {
        p.setTipoFolhaComplementar(tipo);
        EXPECT_EQ(p.isDissidio(), dissidio) << tipo;
    }
}
} // namespace
