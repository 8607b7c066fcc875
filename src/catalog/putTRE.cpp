// The training value lists.
#include "uListas.h"
#include "uListasOpcoes.h"

// Fills a caller's list with training statuses and origins, from constant tables added in table
// order.
void putStatusCursoInteresse(TStrings& lista)
{
    // "N" is taken by "Nova", so "Não atendida" uses "T"; reading "N" as a refusal would mistake
    // new requests for rejected ones.
    static constexpr TOpcao opcoes[] = {
        {"N", "Nova"},
        {"A", "Atendida"},
        {"G", "Aguardando análise"},
        {"T", "Não atendida"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putStatusTreinamento(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"P", "Planejado"}, {"I", "Iniciado"}, {"F", "Finalizado"}, {"C", "Cancelado"}, {"S", "Suspenso"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putOrigem(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"I", "Interno"}, {"E", "Externo"}};

    adicionarOpcoes(lista, opcoes);
}
