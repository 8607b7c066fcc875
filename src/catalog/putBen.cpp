// The benefits value lists.
#include "uListas.h"
#include "uListasOpcoes.h"

// Fills a caller's list with the fixed choices of one benefits field per function. The code and
// description pairs stand in a compile-time table inside the function and go to adicionarOpcoes in
// table order, so a choice is added or moved by editing that table. The functions share no state
// and need no order of calls.
void putTipoBeneficio(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"VT", "Vale-transporte"}, {"VR", "Vale-refeição"},      {"VA", "Vale-alimentação"},     {"CB", "Cesta básica"},
        {"PS", "Plano de saúde"},  {"PO", "Plano odontológico"}, {"PE", "Previdência especial"}, {"SG", "Seguros"},
        {"ES", "Estacionamento"},  {"MN", "Monetários"},         {"AC", "Auxílio creche"},       {"OU", "Outros"},
        {"RF", "Refeitório"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putTipoDescontoBeneficio(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"V", "Valor"}, {"P", "Percentual"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoPedidoBen(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"I", "Inclusão"},      {"A", "Alteração"}, {"E", "Exclusão"},
        {"2", "2ª via cartão"}, {"C", "Compra"},    {"V", "Compra avulsa"},
    };

    adicionarOpcoes(lista, opcoes);
}

void putTipoHistoricoMovimentacao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"T", "Todas"}, {"I", "Inclusão"}, {"A", "Alteração"}, {"E", "Exclusão"}};

    adicionarOpcoes(lista, opcoes);
}

void putTipoContribuicao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"O", "Ordinária"}, {"V", "Voluntária"}};

    adicionarOpcoes(lista, opcoes);
}

void putFaixaCompetenciaBeneficio(TStrings& lista)
{
    // The codes are two-character text, sign included: the current period is "00", so a lookup for
    // "0" or "1" finds no entry.
    static constexpr TOpcao opcoes[] = {{"-1", "Anterior"}, {"00", "Atual"}, {"+1", "Posterior"}};

    adicionarOpcoes(lista, opcoes);
}
