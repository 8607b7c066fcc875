/*
 * Checks two readers of ISO text and the Base64 functions. LerDataIso reports the value, how many
 * characters it used and which parts of the time were present, so a caller can go on from where it
 * stopped. LerHoraIso does the same through a position it advances.
 */
#include "DataIso.h"

#include "Base64.h"
#include "Formatacao.h"

#include <gtest/gtest.h>

TEST(DataIso, DataEHoraLidasEOndeParou)
{
    struct Caso
    {
        const char* texto;
        const char* lido; // dd/mm/yyyy hh:nn:ss.zzz, or "" when nothing is read
        size_t lidos;
        bool comHora, comSegundos;
    };
    // Text after a valid date does not spoil it: a zone is left unread (23 characters, before
    // "-03"), and a bad time such as 10:60 falls back to the date alone, 10 characters.
    const Caso casos[] = {
        {"2024-02-29", "29/02/2024 00:00:00.000", 10, false, false},
        {"2024-02-29 10:15:07", "29/02/2024 10:15:07.000", 19, true, true},
        {"2024-02-29T10:15", "29/02/2024 10:15:00.000", 16, true, false},
        {"2024-02-29 10:15:07.250-03", "29/02/2024 10:15:07.250", 23, true, true},
        {"2024-02-29Z", "29/02/2024 00:00:00.000", 10, false, false},
        {"2024-02-29 24:00:00", "29/02/2024 00:00:00.000", 10, false, false},
        {"2024-02-29 10:60", "29/02/2024 00:00:00.000", 10, false, false},
        {"1899-12-29 06:00:00", "29/12/1899 06:00:00.000", 19, true, true},
        {"2023-02-29", "", 0, false, false},
        {"29/02/2024", "", 0, false, false},
        {"", "", 0, false, false},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.texto);
        const TDataIsoLida d = LerDataIso(c.texto);
        EXPECT_EQ(d.lidos, c.lidos);
        EXPECT_EQ(d.comHora, c.comHora);
        EXPECT_EQ(d.comSegundos, c.comSegundos);
        EXPECT_EQ(d.lidos ? FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", d.valor) : std::string(), c.lido);
    }
    // A time alone: the end of the day is a whole day, nothing later is.
    size_t pos = 0;
    double dia = 0;
    // Accepted alone, 24:00:00 is refused after a date in the table above, where it would mean the
    // next day.
    EXPECT_TRUE(LerHoraIso("24:00:00", pos, dia));
    EXPECT_EQ(dia, 1.0);
    EXPECT_EQ(pos, 8u);
    pos = 0;
    // A refusal leaves the position where it was, so the caller can try another reading.
    EXPECT_FALSE(LerHoraIso("24:00:01", pos, dia));
    EXPECT_EQ(pos, 0u);
}

TEST(Base64, UmaLinhaELinhasDe76)
{
    EXPECT_EQ(base64(""), "");
    EXPECT_EQ(base64("Olá"), "T2zDoQ==");
    const std::string bytes(120, 'x'); // 160 characters: two full lines and 8 more
    const std::string b = base64(bytes);
    const std::string linhas = b.substr(0, 76) + "\r\n" + b.substr(76, 76) + "\r\n" + b.substr(152);
    EXPECT_EQ(base64EmLinhas(bytes, TQuebraFinal::nao), linhas);
    EXPECT_EQ(base64EmLinhas(bytes, TQuebraFinal::sim), linhas + "\r\n");
    EXPECT_EQ(base64EmLinhas("", TQuebraFinal::sim), "");
    // The decoder has to skip the CR LF pairs, the final one included.
    EXPECT_EQ(decodificarBase64(base64EmLinhas(bytes, TQuebraFinal::sim)), bytes);
}
