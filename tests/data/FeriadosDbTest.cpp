#include "support/ServicosTeste.h"
#include "uFeriadosPeriodo.h"

#include <gtest/gtest.h>

namespace
{
class FeriadosDb : public ServicosDb
{
protected:
    void feriado(const std::string& valores)
    {
        sql("insert into tabela_feriados (nome, dia, mes, ano, uf, codMunicipio, idSindicato) values (" + valores +
            ")");
    }
};
} // namespace

TEST_F(FeriadosDb, PeriodoEntreDoisAnos)
{
    feriado("'Natal', 25, 12, null, null, null, null");
    feriado("'Confraternização', 1, 1, null, null, null, null");
    feriado("'Ponto facultativo', 2, 6, 2024, null, null, null"); // outside the period, inside its years
    feriado("'Antigo', 3, 3, 2022, null, null, null");

    const TFeriadosPeriodo periodo(EncodeDateTime(2023, 12, 15, 18, 0, 0), EncodeDate(2024, 1, 10));
    EXPECT_EQ(periodo.getDataInicio(), EncodeDate(2023, 12, 15));
    EXPECT_EQ(periodo.Count(), 3);
    TFeriado* f = nullptr;
    ASSERT_TRUE(periodo.isFeriado(EncodeDate(2023, 12, 25), "SP", "355030", f));
    EXPECT_EQ(f->nomeFeriado, "Natal");
    EXPECT_EQ(f->data, EncodeDate(2023, 12, 25));
    EXPECT_EQ(f->idSindicato, -1);
    EXPECT_TRUE(periodo.isFeriado(EncodeDateTime(2024, 1, 1, 23, 59, 0), "RJ", "", -1));
    EXPECT_TRUE(periodo.isFeriado(EncodeDate(2024, 6, 2), "", "", -1));
    EXPECT_FALSE(periodo.isFeriado(EncodeDate(2024, 12, 25), "", "", -1));
    EXPECT_FALSE(periodo.isFeriado(EncodeDate(2023, 1, 1), "", "", -1));
}

TEST_F(FeriadosDb, EstadoMunicipioESindicato)
{
    feriado("'Revolução', 9, 7, null, 'SP', null, null");
    feriado("'Aniversário SP', 25, 1, 2024, 'SP', '355030', null");
    feriado("'Nacional', 25, 1, 2024, null, null, null");
    feriado("'Dia do comerciário', 21, 10, null, null, null, 12");
    const TFeriadosPeriodo periodo(EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31));
    EXPECT_EQ(periodo.Count(), 3);

    EXPECT_TRUE(periodo.isFeriado(EncodeDate(2024, 7, 9), "SP", "350950", -1));
    EXPECT_FALSE(periodo.isFeriado(EncodeDate(2024, 7, 9), "RJ", "330455", -1));
    TFeriado* f = nullptr;
    ASSERT_TRUE(periodo.isFeriado(EncodeDate(2024, 1, 25), "SP", "355030", f));
    EXPECT_EQ(f->nomeFeriado, "Aniversário SP");
    ASSERT_TRUE(periodo.isFeriado(EncodeDate(2024, 1, 25), "SP", "350950", f));
    EXPECT_EQ(f->nomeFeriado, "Nacional");
    // Union holidays only for that union; the forms without one pass -1.
    EXPECT_FALSE(periodo.isFeriado(EncodeDate(2024, 10, 21), "SP", "355030", f));
    EXPECT_FALSE(periodo.isFeriado(EncodeDate(2024, 10, 21), "SP", "355030", 13));
    EXPECT_TRUE(periodo.isFeriado(EncodeDate(2024, 10, 21), "SP", "355030", 12));
}

TEST_F(FeriadosDb, VinteENoveDeFevereiroRecorrenteEmAnoComum)
{
    feriado("'Bissexto', 29, 2, null, null, null, null");
    feriado("'Data impossível', 31, 4, 2023, null, null, null");
    const TFeriadosPeriodo periodo(EncodeDate(2023, 1, 1), EncodeDate(2024, 12, 31));
    EXPECT_EQ(periodo.Count(), 1);
    EXPECT_TRUE(periodo.isFeriado(EncodeDate(2024, 2, 29), "", "", -1));
    EXPECT_FALSE(periodo.isFeriado(EncodeDate(2023, 3, 1), "", "", -1));

    // In the common year the recurring 29 February lands nowhere: Tuesday 28/02/2023 is a working day.
    EXPECT_EQ(ProximoDiaUtilNaoFeriado(EncodeDate(2023, 2, 28), EncodeDate(2023, 2, 1), "", "", -1),
              EncodeDate(2023, 2, 28));
    // Thursday 29/02/2024 is a holiday: the next working day is Friday 01/03.
    EXPECT_EQ(ProximoDiaUtilNaoFeriado(EncodeDate(2024, 2, 29), EncodeDate(2024, 2, 1), "", "", -1),
              EncodeDate(2024, 3, 1));
}

TEST_F(FeriadosDb, DiasUteisQueNaoSaoFeriados)
{
    // Friday 15/11/2024 and Monday 18/11/2024 (a city holiday of one municipality).
    feriado("'Proclamação', 15, 11, null, null, null, null");
    feriado("'Municipal', 18, 11, 2024, 'SP', '355030', null");
    const TDateTime sexta = EncodeDateTime(2024, 11, 15, 8, 30, 0);
    EXPECT_EQ(ProximoDiaUtilNaoFeriado(sexta, sexta, "RJ", "330455", -1), EncodeDateTime(2024, 11, 18, 8, 30, 0));
    EXPECT_EQ(ProximoDiaUtilNaoFeriado(sexta, sexta, "SP", "355030", -1), EncodeDateTime(2024, 11, 19, 8, 30, 0));
    EXPECT_EQ(PrevioDiaUtilNaoFeriado(EncodeDate(2024, 11, 18), sexta, "SP", "355030", -1), EncodeDate(2024, 11, 14));
    EXPECT_EQ(PrevioDiaUtilNaoFeriado(EncodeDate(2024, 11, 17), sexta, "RJ", "", -1), EncodeDate(2024, 11, 14));
    EXPECT_EQ(ProximoNDiaUtilNaoFeriado(1, sexta, sexta, "SP", "355030", -1), EncodeDateTime(2024, 11, 19, 8, 30, 0));
    EXPECT_EQ(ProximoNDiaUtilNaoFeriado(3, EncodeDate(2024, 11, 14), sexta, "SP", "355030", -1),
              EncodeDate(2024, 11, 20));

    // No reference date: the holidays around the server's today.
    hoje = EncodeDate(2024, 11, 1);
    EXPECT_EQ(ProximoDiaUtilNaoFeriado(sexta, TDateTime(), "", "", -1), EncodeDateTime(2024, 11, 18, 8, 30, 0));
    hoje = EncodeDate(2020, 1, 1);
    EXPECT_EQ(ProximoDiaUtilNaoFeriado(EncodeDate(2024, 11, 18), TDateTime(), "SP", "355030", -1),
              EncodeDate(2024, 11, 18)); // outside the loaded window, the city holiday is not seen
}
