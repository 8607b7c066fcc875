#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The formula grammar and its SLR(1) parse table, built from the productions when first needed.
//
// Symbols: 1 to 22 are the token ids (1 is the end of input), 23 to 37 the nonterminals, 39 to 44 the markers of
// semantic actions 1 to 6; each marker derives the empty string and reducing it runs its action.
constexpr int SIMBOLO_PROGRAMA = 23;
constexpr int PRIMEIRO_MARCADOR = 39;
constexpr int ULTIMO_MARCADOR = 44;
constexpr int NUMERO_SIMBOLOS = 45;

struct TProducao
{
    int esquerda;
    std::vector<int> direita;
};
// The 36 productions of the language, in their fixed order.
const std::vector<TProducao>& PRODUCTIONS();

enum class TTipoAcao : std::uint8_t
{
    shift,     // push state `valor`
    reduce,    // by production `valor`
    semantico, // semantic action `valor` (1 to 6)
    aceita,
    vaiPara, // go to state `valor` (nonterminal and marker columns)
    erro,
};

struct TAcaoParser
{
    TTipoAcao tipo = TTipoAcao::erro;
    std::int16_t valor = 0;
};

// Two conflicts of the grammar are settled on purpose: a shift always wins over a reduce, which nests chains of
// operators to the right (the evaluator reads «a - b + c» as a - (b + c)), and a `relacao` before ")", a line end,
// "E" or "OU" becomes a `condicao`, not an operand. Any other conflict would be a fault of the grammar, so
// building the table refuses it.
class TParserTable
{
  public:
    static const TParserTable& instancia();
    explicit TParserTable(const std::vector<TProducao>& producoes);

    const TAcaoParser& acao(int estado, int simbolo) const
    {
        return fTabela[static_cast<size_t>(estado) * NUMERO_SIMBOLOS + static_cast<size_t>(simbolo - 1)];
    }
    int numeroEstados() const { return fNumeroEstados; }
    // How many table cells each of the two rules settled (one per state and lookahead).
    int conflitosShiftReduce() const { return fConflitosShiftReduce; }
    int conflitosReduceReduce() const { return fConflitosReduceReduce; }

  private:
    std::vector<TAcaoParser> fTabela;
    int fNumeroEstados = 0;
    int fConflitosShiftReduce = 0;
    int fConflitosReduceReduce = 0;
};
