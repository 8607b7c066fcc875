#pragma once
// The compiled form of a formula, private to the evaluator: a flat list of steps over numbered registers of typed
// values. The compiler follows the walk over the tokens at compile time (the order it visits them depends only on
// the tokens), so the program does the same reads, operations, calls and assignments in the same order, and fails
// with the same errors at the same positions.
#include "Evaluate.h"
#include "FormulaValores.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class TPasso : std::uint8_t
{
    variavel,          // r[destino] = the variable of item a
    campo,             // r[destino] = the field of item a's object
    chamada,           // r[destino] = the function of item a over the registers argumentos[b .. b + c)
    soma,              // r[destino] = r[a] + r[b]
    subtracao,         // r[destino] = r[a] - r[b]
    produto,           // r[destino] = r[a] * r[b]
    dobra,             // r[destino] = r[a], then each of the c terms from parcelas[b] + or - r[destino], in order
    produtoDaVariavel, // the variable of item c into r[a], then r[destino] = r[a] * r[b] (r[a] is left unwritten
                       // when both are money)
    relacao,           // r[destino] = r[a] <operador> r[b]
    e,                 // r[destino] = r[a] E r[b], r[b] read only when r[a] holds
    ou,                // r[destino] = r[a] OU r[b], r[b] read only when r[a] fails
    tentar,     // opens the steps up to `salto`: an error of theirs, of the language or of a value, makes r[destino] 0
                // and goes on at `salto`
    divisao,    // r[destino] = r[a] / r[b] as reals, 0 for a zero divisor
    potencia,   // r[destino] = r[a] ^ r[b] as reals, 0 when not finite
    atribuicao, // the variable named by item a (declared if missing) takes r[b]
    se,         // r[a] must be a flag; when it fails, goes on at `salto`
    salto,      // goes on at `salto`
    percorrer,  // the object named by item a: at its first row, or goes on at `salto`; kept in slot c
    proximo,    // the object of slot c at its next row: back at `salto`

    // Typed steps, emitted where the compiler knows the type each operand register is expected to hold (a
    // literal's, a declared variable's, a comparison's flag, the result of a typed step): the pair's types are in
    // the step's number (base + 4 * kind of r[a] + kind of r[b], by TTipoRegistro). Each checks that the registers
    // hold those types and otherwise does what its generic step does, so that a value of another type (a variable
    // set to null, a division by zero that gave the integer 0) changes no result.
    somaTipada = 32,           // 32 to 47: as soma
    subtracaoTipada = 48,      // as subtracao
    produtoTipado = 64,        // as produto
    produtoDaVariavelTipado = 80, // as produtoDaVariavel, the variable's kind in place of r[a]'s
    relacaoTipada = 96,        // as relacao; c holds the operator as a mask of the outcomes that make it true
    divisaoTipada = 112,       // as divisao
    dobraTipada = 128,         // as dobra, each term's step worked out at compile time (TParcela::passo)
};

// The kinds of number a typed step works on.
enum TTipoRegistro : std::uint8_t
{
    trInteiro,
    trLogico,
    trDecimal,
    trReal,
    trDesconhecido, // not known when compiling: generic steps
};

struct TInstrucao
{
    TPasso passo;
    char operador = 0;
    std::uint32_t destino = 0;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    std::uint32_t salto = 0;
    int pos = -1; // where an error of this step is reported
};

// A register: the type beside the number, a text kept apart (in fTextos, by the register's number), so that a
// register is copied as two words and the steps on numbers never touch a text. Empty when value-initialized.
struct TRegistroFormula
{
    TVarType tipo;
    union {
        bool logico;
        std::int64_t inteiro;
        double real;          // also a date's days
        std::int64_t decimal; // ten-thousandths
    };
};

class TEvaluate::TPrograma
{
public:
    // The program of a token list, or nullptr when the list must be walked: nested deeper than the walk allows, or
    // with a branch or a failed divisor that would go on at another place than its other way (lists the parser
    // never passes).
    // The declared variables of `eval` give the types their reads are expected to have.
    static std::unique_ptr<TPrograma> compilar(const std::vector<TTokenItem>& itens, const TEvaluate& eval);

    // One evaluation, the formula's variables already reset; returns where the walk would have stopped.
    size_t executar(TEvaluate& eval);

private:
    friend class TEvaluate::TCompilador;
    void executar(TEvaluate& eval, TRegistroFormula* r);

    std::vector<TInstrucao> fPassos;
    std::vector<TRegistroFormula> fRegistros; // the literals' registers are filled once and never written
    std::vector<std::string> fTextos;         // the texts of the registers that hold one
    struct TParcela
    {
        std::uint32_t registro;
        bool subtrai;
        // In a typed fold: the term's own step, somaTipada or subtracaoTipada plus the kinds of the term and of the
        // running value, or 0 for the generic one.
        std::uint8_t passo = 0;
    };
    std::vector<TParcela> fParcelas;
    std::vector<std::uint32_t> fArgumentos;
    std::vector<TObjectSupport*> fPercorridos;
    // For each step, the innermost `tentar` whose steps hold it, or SEM_TENTATIVA.
    static constexpr std::uint32_t SEM_TENTATIVA = UINT32_MAX;
    std::vector<std::uint32_t> fTentativas;
    size_t fFim = 0;
};
