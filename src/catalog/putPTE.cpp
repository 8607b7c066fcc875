// The time-clock value lists: irregularities, justification actions, hour bank and punch kinds.
#include "uFuncoesExtras.h"
#include "uListas.h"
#include "uListasOpcoes.h"
#include "uOpcoesIrregularidades.h"

#include <algorithm>

// Fills a caller's list with code and description pairs. The irregularities come from
// opcoesIrregularidades and can be filtered by code; their fill starts by emptying the list, a
// step the other functions here do not take themselves. The form without a filter passes an empty
// one, which matches no code and so keeps every irregularity.
void putIrregularidades(TStrings& lista)
{
    putIrregularidades(lista, {});
}

// The irregularities other than those whose code `filtrar` names (compared exactly), after emptying the list.
void putIrregularidades(TStrings& lista, const std::vector<std::string>& filtrar)
{
    freeListItems(&lista);
    // A code found in `filtrar` makes the test false and drops that option; a code in `filtrar`
    // that the table lacks has no effect.
    adicionarOpcoesSe(lista, opcoesIrregularidades, TTextoOpcao::Descricao, [&](const TOpcao& opcao) {
        return std::find(filtrar.begin(), filtrar.end(), opcao.codigo) == filtrar.end();
    });
}

void putAcoes(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"A", "Abono"},
        {"AF", "Abono compensação(flexível)"},
        {"CBH", "Crédito (Banco de horas)"},
        {"DBH", "Débito (Banco de horas)"},
        {"D", "Desconto"},
        {"NHE", "Não pagar hora extra"},
        {"PHE", "Pagar hora extra"},
    };

    // Added ahead of the table, so the choice without an action code comes before the seven
    // actions.
    adicionarItem(lista, "Nenhum", "", "Nenhum");
    adicionarOpcoes(lista, opcoes);
}

void putStatusBancoHoras(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"N", "Novo"}, {"A", "Ativo"}, {"F", "Fechado"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoLimiteBH(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"D", "Dias"}, {"M", "Meses"}};

    adicionarOpcoes(lista, opcoes);
}

void putGruposBatimento(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"N", "Normal (mensalistas/horistas)"}, {"F", "Flexível"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoBatimento(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"0", "Fixo (horário de batimento pré-definido)"},
        {"1", "Variável (horário de entrada/saída flexível)"},
    };

    adicionarOpcoes(lista, opcoes);
}
