// The recruitment and selection value lists.
#include "uListas.h"
#include "uListasOpcoes.h"

void putStatusProcessoSelet(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"", "<Todos>"}, {"N", "Novo"}, {"A", "Em andamento"}, {"F", "Fechado"}, {"C", "Cancelado"}, {"S", "Suspenso"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putRegimeContratacao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"F", "Trabalhador em geral regido pela CLT"},   {"FA", "Trabalhador avulso - lei 5.480/68"},
        {"FT", "Trabalhador temporário - lei 6.019/74"}, {"FM", "Menor aprendiz"},
        {"FC", "Contrato por prazo determinado"},        {"E", "Estagiário"},
    };

    adicionarOpcoes(lista, opcoes);
}
