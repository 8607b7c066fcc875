#pragma once
// The vocabulary of the time clock's irregularity codes: (code, description) pairs in the order the value list shows
// them, "all" first and "not processed" last. "0" is a filter's "all" choice and sets no bit of a day's set.
#include "uListasOpcoes.h"

inline constexpr TOpcao opcoesIrregularidades[] = {
    {"0", "Todas"},
    {"1", "Sem marcação de entrada"},
    {"2", "Sem marcação de saída"},
    {"3", "Intervalo irregular"},
    {"4", "Batimento irregular"},
    {"5", "Entrada em atraso"},
    {"6", "Saída antecipada"},
    {"7", "Hora extra irregular"},
    {"8", "Falta"},
    {"9", "Hora extra"},
    {"10", "Atraso"},
    {"22", "Interjornada irregular"},
    {"24", "Diferença dia pago"},
    {"26", "Hora extra acima 2 horas"},
    {"28", "Intrajornada irregular"},
    {"30", "Descanso 24h irregular"},
    {"11", "Não processado"},
};
