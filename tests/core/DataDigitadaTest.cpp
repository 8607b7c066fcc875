#include "DataDigitada.h"

#include <gtest/gtest.h>

namespace
{

TEST(DataDigitada, EveryDateFieldReadsTheTextByOneRule)
{
    using enum TEstadoDataDigitada;
    struct Caso
    {
        const char* digitado;
        TEstadoDataDigitada estado;
        int ano, mes, dia;  // the date read, when valid
        const char* citado; // the text a refusal quotes
    };
    const Caso casos[] = {
        {"05/03/2026", Valida, 2026, 3, 5, "05/03/2026"},
        {"  29/02/2024\t", Valida, 2024, 2, 29, "29/02/2024"},
        {"01/01/1900", Valida, 1900, 1, 1, "01/01/1900"},
        {"31/12/9999", Valida, 9999, 12, 31, "31/12/9999"},
        // Dates that do not exist are refused, never rolled over into the next month.
        {"31/02/2026", Invalida, 0, 0, 0, "31/02/2026"},
        {"29/02/2025", Invalida, 0, 0, 0, "29/02/2025"},
        {"31/04/2026", Invalida, 0, 0, 0, "31/04/2026"},
        {"00/01/2026", Invalida, 0, 0, 0, "00/01/2026"},
        {"01/13/2026", Invalida, 0, 0, 0, "01/13/2026"},
        {"99/99/9999", Invalida, 0, 0, 0, "99/99/9999"},
        // Before the first date the data can hold.
        {"31/12/1899", Invalida, 0, 0, 0, "31/12/1899"},
        {"01/01/0026", Invalida, 0, 0, 0, "01/01/0026"},
        // Missing zeros and two-digit years are not read: no zero is supplied and no century guessed.
        {"1/1/26", Invalida, 0, 0, 0, "1/1/26"},
        {"1/1/2026", Invalida, 0, 0, 0, "1/1/2026"},
        {"01/01/26", Invalida, 0, 0, 0, "01/01/26"},
        {"01/01/202", Invalida, 0, 0, 0, "01/01/202"},
        {"01/01/20266", Invalida, 0, 0, 0, "01/01/20266"},
        // Letters, other separators, a time after the date.
        {"ab/cd/efgh", Invalida, 0, 0, 0, "ab/cd/efgh"},
        {"hoje", Invalida, 0, 0, 0, "hoje"},
        {"05-03-2026", Invalida, 0, 0, 0, "05-03-2026"},
        {"05/03/2026 10:00", Invalida, 0, 0, 0, "05/03/2026 10:00"},
        {"+5/03/2026", Invalida, 0, 0, 0, "+5/03/2026"},
        // A half-filled mask is quoted without its placeholders.
        {"1_/1_/26__", Invalida, 0, 0, 0, "1/1/26"},
        {"05/03/202_", Invalida, 0, 0, 0, "05/03/202"},
        // Blank: nothing typed, or the mask left as it was.
        {"", Vazia, 0, 0, 0, ""},
        {"   ", Vazia, 0, 0, 0, ""},
        {"__/__/____", Vazia, 0, 0, 0, ""},
        {"  /  /    ", Vazia, 0, 0, 0, ""},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.digitado);
        const TDataDigitada lida = lerDataDigitada(c.digitado);
        EXPECT_EQ(lida.estado, c.estado);
        EXPECT_EQ(lida.valida(), c.estado == Valida);
        EXPECT_EQ(lida.texto, c.citado);
        if (c.estado == Valida)
        {
            EXPECT_EQ(lida.data, EncodeDate(c.ano, c.mes, c.dia));
        }
    }
}

} // namespace
