#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AnalysisError.h"
#include "DateTime.h"
#include "FormulaObjeto.h"
#include "Lexico.h"
#include "Variant.h"

// Type codes by which variables and functions declare their values.
enum TTipoFormula : std::uint16_t
{
    tfInteiro = 3,
    tfReal = 5,
    tfDecimal = 6, // every number literal
    tfData = 7,
    tfTextoOle = 8,
    tfLogico = 11,
    tfNaoTipado = 13, // declared by an assignment, not yet assigned
    tfTexto = 256,
    tfTextoUnicode = 258,
};

// The date of a date literal «{d/m/yyyy}», or nothing when it is no calendar date.
std::optional<TDateTime> convertDate(const std::string& lexeme);

enum TEntrance
{
    teMethod,    // inside parentheses or a call argument: stop before ")" or ","
    teOperation, // exactly one operand
    teNone,      // a whole statement or condition: stop at the line end
};

struct TVariable
{
    std::string name;
    std::uint16_t varType;
    Variant value;
    // Declared by the formula's own assignments (or `resultado`): reset before each evaluation, so that nothing
    // one person's evaluation computed is seen by the next.
    bool daFormula = false;
};
using PVariable = TVariable*;

using TParamList = std::vector<Variant>;
using TParamTypes = std::vector<std::uint16_t>;
using TExecute = std::function<Variant(const TParamList&)>;

struct TFunction
{
    std::string name;
    std::uint16_t returnType;
    std::int16_t paramCount; // -1: any number, at least one
    TParamTypes paramType;
    TExecute execute;
};
using PFunction = TFunction*;

struct TTokenItem
{
    int id;
    int pos;
    std::string lexeme;
    Variant value;
    // Resolved once and kept: the registries only grow, and a name always finds its first registration.
    PVariable variavel = nullptr;
    PFunction funcao = nullptr;
    TObjectSupport* objeto = nullptr;
    // For "SE": its "SENAO" (or its "FIMSE") and its "FIMSE"; for "PERCORRA": its "FIMPERCORRA"; for "(": its ")".
    int senao = -1;
    int fim = -1;
};

// Runs one formula: interprets its own token list against registries of variables, functions and objects. "+",
// "-", "E" and "OU" take the whole rest of the expression as their right operand, while "*", "/", "^" and the
// comparisons take one operand: «a - b + c» is a - (b + c) and «2 ^ 3 ^ 2» is 64, as stored formulas expect.
// Nesting deeper than ANINHAMENTO_MAXIMO raises ENestingError, and a result beyond the range of its type raises
// ERangeError (or the core's EConvertError for money): nothing wraps around.
//
// Create it with criarEvaluate (which runs the subclass's loadDefs before reading the tokens), parse the formula
// with TSintatico and TSemantico, then evaluate as often as needed. The first evaluation compiles the token list
// into a program of typed registers that does what the walk over the tokens does, step for step, without its
// recursion and its Variant copies; check mode, and a token list the compiler declines, walk the tokens.
class TEvaluate
{
  public:
    explicit TEvaluate(std::uint16_t expectedResultType);
    virtual ~TEvaluate();
    TEvaluate(const TEvaluate&) = delete;
    TEvaluate& operator=(const TEvaluate&) = delete;

    // loadDefs, then the tokens of the scanner's text.
    void carregar(TLexico& tokens);

    virtual void evaluate(Variant& result);
    Variant evaluate()
    {
        Variant v;
        evaluate(v);
        return v;
    }

    bool getDebug() const { return fDebug; }
    void setDebug(bool debug) { fDebug = debug; }
    // Off: every evaluation walks the token list (the tests hold the compiled program to the walk).
    void setCompilar(bool compilar) { fCompilar = compilar; }
    // Compiles the token list now unless done (the first evaluation does it otherwise); whether evaluations run the
    // compiled program.
    bool compilado();

    bool existsVariable(const std::string& name) const;
    bool existsFunction(const std::string& name) const;
    bool existsObject(const std::string& name) const;
    bool supportRelation(const std::string& name) const;
    PVariable getVariable(const std::string& name) const;
    PFunction getFunction(const std::string& name) const;
    PVariable addVariable(const std::string& name, std::uint16_t varType, Variant value);
    // The parser's declaration of an assignment's target.
    PVariable declararVariavelDaFormula(const std::string& name);
    TObjectSupport& addObject(const std::string& name);
    PFunction addFunction(const std::string& name, std::uint16_t returnType, std::int16_t paramCount,
                          TParamTypes paramType, TExecute execute);
    TObjectSupport& getObjectSupport(const std::string& name) const;
    void setVariableValue(const std::string& name, const Variant& value);

    // What `alerta` handed over during the last evaluation; a server never stops to show it to anyone. Each
    // evaluation starts without alerts, like its variables, so one person's alerts never reach the next.
    const std::vector<std::string>& getAlertas() const { return fAlertas; }

  protected:
    virtual void getObjectValue(const TTokenItem& item, TObjectSupport& object, Variant& value);
    virtual void loadDefs();

    // The database server's clock, read once at creation for `horaatual`; `dataatual` and `idade` take the web
    // server's date instead.
    virtual TDateTime dataHoraServidor() const { return Now(); }

    std::vector<std::string> fAlertas;

  private:
    class TPrograma;
    class TCompilador;

    void loadTokens(TLexico& tokens);
    // The assignment of a formula's statement: stores, then checks the value against the variable's type.
    void atribuir(TVariable& variavel, const Variant& value, int pos);
    // The type check of an assignment whose value is already in the variable.
    void conferirAtribuicao(TVariable& variavel, int pos);
    // Runs a function, turning its failures into the language's errors at the call's position.
    Variant executarFuncao(const TFunction& funcao, const TParamList& params, int posNome, int posDepois);
    // The variable an identifier reads, found once; "Variável inexistente" when there is none.
    TVariable& variavelDoItem(TTokenItem& item) const;
    // The value of an object's field item.
    void valorDoCampo(TTokenItem& item, Variant& value);
    Variant interpret(TEntrance mode);
    size_t fimDoOperando(size_t inicio) const;
    // Folds the chain's waiting operands above `base` into its last operand, from the right.
    void dobrar(size_t base, Variant& direita);
    void interpretarChamada(Variant& result);
    void interpretarSe();
    void interpretarPercorra();
    void comandosAte(int fimA, int fimB);
    bool primeiroObjeto(TObjectSupport& objeto) const;
    bool proximoObjeto(TObjectSupport& objeto) const;
    void testParams(const TFunction& function, const TParamList& params) const;
    Variant fieldValue(const TTokenItem& item, const TObjectSupport& object) const;
    void registrarBiblioteca();

    bool fDebug = false;
    bool fCompilar = true;
    bool fTentouCompilar = false;
    std::unique_ptr<TPrograma> fPrograma;
    std::map<std::string, std::unique_ptr<TObjectSupport>> fObjects;
    std::vector<std::unique_ptr<TVariable>> fVariables;
    std::vector<PVariable> fDaFormula; // the variables of fVariables reset before each evaluation
    std::vector<std::unique_ptr<TFunction>> fFunctions;
    std::vector<TTokenItem> fItems;
    size_t fCurr = 0;
    int fProfundidade = 0; // nested calls of interpret
    // The left operands that wait for the rest of their chain, of every interpret call under way; kept from one
    // evaluation to the next so that evaluating stops allocating.
    std::vector<std::pair<Variant, char>> fEsquerdas;
    PVariable fResultado = nullptr;
    std::uint16_t fTipoEsperado;
};

// Creates an evaluator of kind T over the scanner's text, its registrations made before the tokens are read.
template <class T, class... Args>
std::unique_ptr<T> criarEvaluate(TLexico& tokens, std::uint16_t expectedResultType, Args&&... args)
{
    auto eval = std::make_unique<T>(expectedResultType, std::forward<Args>(args)...);
    eval->carregar(tokens);
    return eval;
}

// The callers' whole preparation of a formula text: the scanner over the text plus the line end that ends its last
// statement, the evaluator, and the parse with its semantic checks. Any error of the language propagates.
template <class T, class... Args>
std::unique_ptr<T> compilarFormula(const std::string& texto, std::uint16_t expectedResultType, Args&&... args);
