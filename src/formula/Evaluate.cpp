/*
 * Evaluates formulas held as a flat list of items. loadTokens registers the names and turns
 * scanner tokens into items carrying values, functions and jump targets; evaluate then resets the
 * formula's own variables and runs either a compiled program or interpret. The interpreting
 * methods share the cursor fCurr, and each leaves it where its caller expects to go on. Pending
 * left operands wait on fEsquerdas until dobrar folds them. In debug mode functions are not
 * executed and fields read as typed placeholders, while both branches of a condition are walked so
 * that types get checked throughout.
 */
#include "Evaluate.h"

#include <cmath>

#include "FormulaValores.h"
#include "ProgramaFormula.h"
#include "Texto.h"
#include "uExceptions.h"

namespace
{
std::string entreAspas(const std::string& s) { return "\"" + s + "\""; }

// Relational operators travel as one character each: ">=" is "}", "<=" is "{", "<>" is "#".
std::string recodificarRelacional(const std::string& op)
{
    // interpret looks at just the first character of an operator, so an unchanged ">=" would be
    // taken for ">".
    if (op == ">=")
        return "}";
    if (op == "<=")
        return "{";
    if (op == "<>")
        return "#";
    return op;
}

// A number literal: digits, optionally "." and digits, whatever the system's decimal separator; four decimals, the
// fifth rounding half away from zero.
Variant valorNumero(const std::string& lexeme) { return Currency::fromDecimalText(lexeme); }

// The value of the parent's column that selects an iterable object's rows; empty without a bound parent.
Variant valorDoPai(const TObjectSupport& objeto)
{
    const TObjectSupport* pai = objeto.foreignObject;
    return pai && pai->query ? pai->query->valor(objeto.foreignField) : Variant();
}

} // namespace

// Gives no value for a day that does not exist, such as {31/2/2023}, so the caller can tell it
// from a real date. The digits are not checked again here, and std::stoi would throw on other
// text.
std::optional<TDateTime> convertDate(const std::string& lexeme)
{
    // «{d/m/yyyy}»: the scanner has already checked the shape.
    auto barra1 = lexeme.find('/');
    auto barra2 = lexeme.find('/', barra1 + 1);
    if (lexeme.size() < 2 || barra1 == std::string::npos || barra2 == std::string::npos)
        return std::nullopt;
    // In {5/12/2023} the slashes are at 2 and 5, so the day is one character from 1, the month two
    // characters from 3 and the year four characters from 6, which leaves out the closing brace.
    int dia = std::stoi(lexeme.substr(1, barra1 - 1));
    int mes = std::stoi(lexeme.substr(barra1 + 1, barra2 - barra1 - 1));
    int ano = std::stoi(lexeme.substr(barra2 + 1, 4));
    TDateTime data;
    if (!TryEncodeDate(ano, mes, dia, data))
        return std::nullopt;
    return data;
}

// Gives the value a field takes when there is no row, when the row's column is null, or in debug
// mode. Its type matters more than its content then, as the surrounding expression is still
// computed or checked with it.
Variant valueByFieldType(TTipoCampoFormula tipo)
{
    switch (tipo)
    {
    case TTipoCampoFormula::texto: return std::string();
    case TTipoCampoFormula::inteiro: return int64_t{0};
    case TTipoCampoFormula::data: return TDateTime(0);
    case TTipoCampoFormula::blob: return Variant::Null();
    case TTipoCampoFormula::decimal: return Currency();
    case TTipoCampoFormula::outro: break;
    }
    return Variant();
}

// The result is an ordinary variable that the formula assigns by name. It starts at zero, so a
// formula that assigns nothing yields 0, and being listed in fDaFormula it is reset before each
// evaluation.
TEvaluate::TEvaluate(std::uint16_t expectedResultType)
{
    fTipoEsperado = expectedResultType;
    fResultado = addVariable("resultado", expectedResultType, int64_t{0});
    fResultado->daFormula = true;
    fDaFormula.push_back(fResultado);
}

TEvaluate::~TEvaluate() = default;

void TEvaluate::carregar(TLexico& tokens) { loadTokens(tokens); }

void TEvaluate::loadDefs() { registrarBiblioteca(); }

// Definitions come first because recognising a call needs the functions already registered. The
// tokens are then read completely, since an object field is recognised by looking one and two
// tokens ahead.
void TEvaluate::loadTokens(TLexico& tokens)
{
    loadDefs();
    fItems.clear();
    tokens.setPosition(1);
    std::vector<std::unique_ptr<TToken>> lidos;
    while (auto token = tokens.nextToken())
        lidos.push_back(std::move(token));

    for (size_t i = 0; i < lidos.size(); ++i)
    {
        const TToken& token = *lidos[i];
        TTokenItem item{token.getId(), token.getPosition(), token.getLexeme(), Variant()};
        switch (item.id)
        {
        case tkIdentificador:
            // Registered names are stored in lower case and compared exactly, so names in a
            // formula are lowered once here and match in whatever case they were written.
            item.lexeme = LowerCase(item.lexeme);
            if (i + 1 < lidos.size() && lidos[i + 1]->getId() == tkPonto)
            {
                // An object field: the object's name, then the field's name as the value.
                item.id = tkPonto;
                if (i + 2 < lidos.size())
                    item.value = LowerCase(lidos[i + 2]->getLexeme());
                // Three tokens become one item: sindicato.pisoSalarial is stored as "sindicato"
                // with the value "pisosalarial", and the dot and the field name are passed over.
                i += 2;
            }
            break;
        case tkNumero: item.value = valorNumero(item.lexeme); break;
        case tkData:
            // An impossible date is left without a value: the parser reports it as "Data inválida".
            if (auto data = convertDate(item.lexeme))
                item.value = *data;
            break;
        // Drops the first and last character, the delimiters of the text.
        case tkTexto: item.value = item.lexeme.substr(1, item.lexeme.size() - 2); break;
        case tkVerdadeiro: item.value = true; break;
        case tkFalso: item.value = false; break;
        case tkOperadorRelacional: item.lexeme = recodificarRelacional(item.lexeme); break;
        case tkAbreParenteses:
            // An identifier before "(" becomes a call when a function of that name is registered.
            // The mark -1 and the function pointer are set together, so interpretarChamada can use
            // the pointer without a lookup or a null test.
            if (!fItems.empty() && fItems.back().id == tkIdentificador)
                if (PFunction f = getFunction(fItems.back().lexeme))
                {
                    fItems.back().id = -1;
                    fItems.back().funcao = f;
                }
            break;
        default: break;
        }
        fItems.push_back(std::move(item));
    }

    // Each block keyword learns where its block continues, so that skipping a branch or an empty loop is one jump;
    // each "(" learns its ")", so that a failing operand is skipped whole.
    std::vector<size_t> abertos, parenteses;
    // Two stacks pair the openers with their closers, innermost first. With "se" at item 0,
    // "senao" at 6 and "fimse" at 10, item 0 gets senao 6 and fim 10. An opener without a closer
    // keeps a negative fim, which the interpreting methods read as the end of the list.
    for (size_t i = 0; i < fItems.size(); ++i)
    {
        int id = fItems[i].id;
        if (id == tkAbreParenteses)
            parenteses.push_back(i);
        else if (id == tkFechaParenteses && !parenteses.empty())
        {
            fItems[parenteses.back()].fim = static_cast<int>(i);
            parenteses.pop_back();
        }
        else if (id == tkSe || id == tkPercorra)
            abertos.push_back(i);
        else if (id == tkSenao && !abertos.empty() && fItems[abertos.back()].id == tkSe)
            fItems[abertos.back()].senao = static_cast<int>(i);
        else if ((id == tkFimSe || id == tkFimPercorra) && !abertos.empty() &&
                 fItems[abertos.back()].id == (id == tkFimSe ? tkSe : tkPercorra))
        {
            TTokenItem& bloco = fItems[abertos.back()];
            bloco.fim = static_cast<int>(i);
            // Without an else part, a false condition jumps straight to the closing keyword.
            if (bloco.senao < 0)
                bloco.senao = bloco.fim;
            abertos.pop_back();
        }
    }
}

// Compares exactly, so the name must already be in lower case. If a name was added twice, the
// first one is found.
PVariable TEvaluate::getVariable(const std::string& name) const
{
    for (const auto& v : fVariables)
        if (v->name == name)
            return v.get();
    return nullptr;
}

PFunction TEvaluate::getFunction(const std::string& name) const
{
    for (const auto& f : fFunctions)
        if (f->name == name)
            return f.get();
    return nullptr;
}

// These queries lower the name themselves and so accept it in whatever case the caller has.
bool TEvaluate::existsVariable(const std::string& name) const { return getVariable(LowerCase(name)) != nullptr; }
bool TEvaluate::existsFunction(const std::string& name) const { return getFunction(LowerCase(name)) != nullptr; }
bool TEvaluate::existsObject(const std::string& name) const { return fObjects.count(LowerCase(name)) > 0; }

// An unknown object answers false instead of raising an error, unlike getObjectSupport.
bool TEvaluate::supportRelation(const std::string& name) const
{
    auto it = fObjects.find(LowerCase(name));
    return it != fObjects.end() && it->second->supportRelation;
}

// Each variable is allocated separately, so the returned pointer stays valid when the vector
// grows; items and derived evaluators keep such pointers. An existing name is not refused.
PVariable TEvaluate::addVariable(const std::string& name, std::uint16_t varType, Variant value)
{
    fVariables.push_back(std::make_unique<TVariable>(TVariable{LowerCase(name), varType, std::move(value)}));
    return fVariables.back().get();
}

// Used when a formula assigns a name nobody registered. It starts untyped, takes its type from the
// first value assigned and is listed for the reset in evaluate.
PVariable TEvaluate::declararVariavelDaFormula(const std::string& name)
{
    PVariable v = addVariable(name, tfNaoTipado, int64_t{0});
    v->daFormula = true;
    fDaFormula.push_back(v);
    return v;
}

// A repeated name is refused here, unlike for variables and functions. The returned reference
// stays valid as further objects are added, since the map owns them through pointers.
TObjectSupport& TEvaluate::addObject(const std::string& name)
{
    std::string chave = LowerCase(name);
    auto [it, novo] = fObjects.emplace(chave, nullptr);
    if (!novo)
        throw EBaseException("Item '" + chave + "' existente na lista");
    it->second = std::make_unique<TObjectSupport>();
    it->second->nome = chave;
    return *it->second;
}

// A negative paramCount stands for one or more arguments. paramType may be shorter than the
// argument list, in which case its last type covers the rest; an empty one leaves the types
// unchecked.
PFunction TEvaluate::addFunction(const std::string& name, std::uint16_t returnType, std::int16_t paramCount,
                                 TParamTypes paramType, TExecute execute)
{
    fFunctions.push_back(std::make_unique<TFunction>(
        TFunction{LowerCase(name), returnType, paramCount, std::move(paramType), std::move(execute)}));
    return fFunctions.back().get();
}

TObjectSupport& TEvaluate::getObjectSupport(const std::string& name) const
{
    auto it = fObjects.find(LowerCase(name));
    if (it == fObjects.end())
        throw ESemanticError("Objeto " + entreAspas(name) + " não declarado.");
    return *it->second;
}

// Assigning an unknown name declares it. The name is expected in lower case, as the loaded items
// have it.
void TEvaluate::setVariableValue(const std::string& name, const Variant& value)
{
    PVariable v = getVariable(name);
    if (!v)
        v = declararVariavelDaFormula(name);
    // The error position is that of the last item passed. The test for a cursor above zero keeps
    // the unsigned subtraction from wrapping around.
    atribuir(*v, value, fCurr > 0 && fCurr - 1 < fItems.size() ? fItems[fCurr - 1].pos : -1);
}

void TEvaluate::atribuir(TVariable& variavel, const Variant& value, int pos)
{
    variavel.value = value;
    conferirAtribuicao(variavel, pos);
}

// Checks a value already stored in the variable. The first assignment fixes the type of an untyped
// variable, and later ones in the same evaluation must be compatible with it.
void TEvaluate::conferirAtribuicao(TVariable& variavel, int pos)
{
    const Variant& value = variavel.value;
    if (variavel.varType == tfNaoTipado)
        variavel.varType = tipoDoValor(value);
    else if (!varIsCompatibleType(variavel.varType, value))
        throw ESemanticError("Tipo de dado inválido", pos);
}

void TEvaluate::evaluate(Variant& result)
{
    // Variables the formula declared go back to zero and untyped, so nothing leaks from one
    // evaluation into the next. Values supplied from outside are not in this list and survive.
    for (PVariable v : fDaFormula)
    {
        definirValor(v->value, int64_t{0});
        v->varType = v == fResultado ? fTipoEsperado : std::uint16_t{tfNaoTipado};
    }
    fAlertas.clear();
    // Debug mode stays with the interpreter, because that is where parameters are checked and both
    // branches are visited. The test order also keeps a debug run from compiling anything.
    if (!fDebug && compilado())
        fCurr = fPrograma->executar(*this);
    else
    {
        fCurr = 0;
        while (fCurr < fItems.size())
        {
            // A statement stops on its line end without passing it, so the step over the line end
            // is taken here.
            interpret(teNone);
            if (fCurr < fItems.size() && fItems[fCurr].id == tkFimLinha)
                ++fCurr;
        }
    }
    // A number, as formulas mostly give, without the general copy.
    const Variant& valor = fResultado->value;
    if (const double* real = valor.valorSe<double>())
        definirValor(result, *real);
    else if (const Currency* decimal = valor.valorSe<Currency>())
        definirValor(result, *decimal);
    else if (const int64_t* inteiro = valor.valorSe<int64_t>())
        definirValor(result, *inteiro);
    else
        result = valor;
}

// Compilation is tried once. The flag is set before the attempt, so a formula that cannot be
// compiled goes to the interpreter on later evaluations without another try.
bool TEvaluate::compilado()
{
    if (fCompilar && !fTentouCompilar)
    {
        fTentouCompilar = true;
        fPrograma = TPrograma::compilar(fItems, *this);
    }
    return fCompilar && fPrograma;
}

// The mode decides where reading stops: teOperation after a single operand, teMethod before a
// comma or ")", and teNone at the line end. In 2 * 3 + 4 the product therefore takes just the 3,
// giving 6, and the 4 is added afterwards for 10.
Variant TEvaluate::interpret(TEntrance mode)
{
    // Parentheses, calls and blocks recurse through here; a formula that passed the parser needs at most two calls
    // per nesting level plus its statement and assignment, so this bound only stops token lists that never did.
    if (fProfundidade >= 2 * ANINHAMENTO_MAXIMO + 4)
        throw ENestingError(fCurr < fItems.size() ? fItems[fCurr].pos : -1);
    // The left operands of "+", "-", "E" and "OU" wait on fEsquerdas while the rest of the expression is read, and
    // the chain folds from the right at its end: a chain of any length costs no recursion. What this call pushed is
    // gone when it ends, even by an error that an enclosing divisor turns into 0.
    ++fProfundidade;
    // Marks where this call's pending operands begin, so that it folds its own and leaves those of
    // the enclosing calls untouched.
    const size_t base = fEsquerdas.size();
    struct TSaida
    {
        TEvaluate& eval;
        size_t base;
        ~TSaida()
        {
            --eval.fProfundidade;
            eval.fEsquerdas.erase(eval.fEsquerdas.begin() + static_cast<std::ptrdiff_t>(base), eval.fEsquerdas.end());
        }
    } saida{*this, base};
    // Starting from zero lets an expression open with a sign: -5 is read as 0 - 5.
    Variant result = int64_t{0};
    const size_t n = fItems.size();
    while (fCurr < n)
    {
        TTokenItem& item = fItems[fCurr];
        switch (item.id)
        {
        case -1: interpretarChamada(result); break;
        case tkAbreParenteses:
            ++fCurr;
            // The inner call stops on the ")", and the increment after it steps over.
            result = interpret(teMethod);
            ++fCurr;
            break;
        case tkFechaParenteses:
        case tkVirgula:
            // The separator is left unread for the caller, which has to tell a comma from a
            // closing parenthesis. The fold must come before the return, since leaving this call
            // discards its pending operands.
            if (mode == teMethod)
            {
                dobrar(base, result);
                return result;
            }
            ++fCurr;
            break;
        case tkAtribuicao:
        {
            // The target is the item just before the assignment sign, which the identifier case
            // below passed without reading. The rest of the line is then evaluated as the value.
            const std::string alvo = fCurr > 0 ? fItems[fCurr - 1].lexeme : std::string();
            ++fCurr;
            Variant valor = interpret(mode);
            setVariableValue(alvo, valor);
            break;
        }
        case tkPonto:
            valorDoCampo(item, result);
            ++fCurr;
            break;
        case tkIdentificador:
            // A name about to be assigned is not read, because it may not exist yet and looking it
            // up would raise an error.
            if (fCurr + 1 >= n || fItems[fCurr + 1].id != tkAtribuicao)
                result = variavelDoItem(item).value;
            ++fCurr;
            break;
        case tkNumero:
        case tkData:
        case tkTexto:
        case tkVerdadeiro:
        case tkFalso:
            result = item.value;
            ++fCurr;
            break;
        case tkOperadorAritmetico:
        {
            char op = item.lexeme[0];
            ++fCurr;
            if (op == '*')
                result = multiplicar(result, interpret(teOperation));
            else if (op == '+' || op == '-')
            {
                // The left side is set aside and the next operand starts afresh. In 2 + 3 * 4 the
                // 2 waits while 3 * 4 becomes 12, and the fold gives 14.
                fEsquerdas.emplace_back(std::move(result), op);
                result = int64_t{0};
            }
            else
            {
                // A failing division or power is 0, not an error: stored formulas rely on «x / 0» being 0, and so
                // on a power with a negative base and a broken exponent, zero to a negative power, a base that is
                // no number, or a divisor or exponent whose own reading fails. The whole operand is passed over
                // then, wherever inside it the failure happened, and the statement goes on after it. Only errors
                // of the language and of values count as failing: a formula nested too deep is refused whole.
                const size_t inicio = fCurr;
                try
                {
                    const Variant base = result;
                    const Variant operando = interpret(teOperation);
                    if (op == '/')
                    {
                        // An empty operand counts as a zero divisor. A quotient is a double, so 10
                        // / 4 gives 2.5.
                        double d = operando.isEmpty() ? 0.0 : operando.asDouble();
                        result = d != 0 ? Variant(base.asDouble() / d) : Variant(int64_t{0});
                    }
                    else
                    {
                        double r = std::pow(base.asDouble(), operando.asDouble());
                        // std::pow signals its failures through the result: 0 to the power -1 is
                        // infinite and -8 to the power 0.5 is not a number, and both become 0.
                        result = std::isfinite(r) ? Variant(r) : Variant(int64_t{0});
                    }
                }
                catch (const ENestingError&)
                {
                    throw;
                }
                catch (const EBaseException&)
                {
                    result = int64_t{0};
                    fCurr = fimDoOperando(inicio);
                }
            }
            break;
        }
        case tkOperadorRelacional:
        {
            char op = item.lexeme[0];
            ++fCurr;
            // Compares the value just read with the single operand that follows, so a sum on
            // either side has to stand in parentheses to be compared whole.
            result = comparar(op, result, interpret(teOperation));
            break;
        }
        // The cursor stays put, and the test after the switch ends the loop; the line end belongs
        // to the caller.
        case tkFimLinha: break;
        case tkE:
        case tkOu:
            // Both sides are always evaluated.
            fEsquerdas.emplace_back(std::move(result), item.id == tkE ? 'E' : 'O');
            result = int64_t{0};
            ++fCurr;
            break;
        case tkSe: interpretarSe(); break;
        case tkPercorra: interpretarPercorra(); break;
        default: ++fCurr; break;
        }
        if (mode == teOperation || (fCurr < n && fItems[fCurr].id == tkFimLinha))
            break;
    }
    dobrar(base, result);
    return result;
}

// The lookup is done once and kept in the item, so repeated evaluations and loop passes avoid the
// search by name. The kept pointer relies on variables not moving in memory.
TVariable& TEvaluate::variavelDoItem(TTokenItem& item) const
{
    if (!item.variavel)
        item.variavel = getVariable(item.lexeme);
    if (!item.variavel)
        throw ESemanticError("Variável inexistente " + entreAspas(item.lexeme), item.pos);
    return *item.variavel;
}

// Keeps the object in the item in the same way; an undeclared name raises an error at the first
// use.
void TEvaluate::valorDoCampo(TTokenItem& item, Variant& value)
{
    if (!item.objeto)
        item.objeto = &getObjectSupport(item.lexeme);
    getObjectValue(item, *item.objeto, value);
}

// Folds from the last operator back to the first, with equal rank for the four operators: 10 - 4 -
// 3 is taken as 10 - (4 - 3) and gives 9. The entry is popped in the loop step, after `esquerda`,
// a reference into it, has been used.
void TEvaluate::dobrar(size_t base, Variant& direita)
{
    for (; fEsquerdas.size() > base; fEsquerdas.pop_back())
    {
        const Variant& esquerda = fEsquerdas.back().first;
        switch (fEsquerdas.back().second)
        {
        case '+': direita = somar(esquerda, direita); break;
        case '-': direita = subtrair(esquerda, direita); break;
        case 'E': direita = esquerda.asBool() && direita.asBool(); break;
        default: direita = esquerda.asBool() || direita.asBool(); break;
        }
    }
}

// In x / f(a, b) + 1 the operand starts at item 2, its "(" is item 3 and its ")" item 7, so
// evaluation resumes at 8, the "+". An unclosed parenthesis sends the cursor to the end of the
// list.
size_t TEvaluate::fimDoOperando(size_t inicio) const
{
    // An operand is one item, or a group or a call up to its ")".
    size_t abre = inicio < fItems.size() && fItems[inicio].id == -1 ? inicio + 1 : inicio;
    if (abre < fItems.size() && fItems[abre].id == tkAbreParenteses)
        return fItems[abre].fim < 0 ? fItems.size() : static_cast<size_t>(fItems[abre].fim) + 1;
    return std::min(inicio + 1, fItems.size());
}

void TEvaluate::interpretarChamada(Variant& result)
{
    const TTokenItem& nome = fItems[fCurr];
    PFunction funcao = nome.funcao;
    fCurr += 2; // the name and "("
    TParamList params;
    // Each argument is read up to its comma or the closing parenthesis, so an argument may itself
    // be an expression or another call. An empty pair of parentheses gives an empty list.
    while (fCurr < fItems.size() && fItems[fCurr].id != tkFechaParenteses)
    {
        params.push_back(interpret(teMethod));
        if (fCurr < fItems.size() && fItems[fCurr].id == tkVirgula)
            ++fCurr;
    }
    ++fCurr;
    // In debug mode the function is not executed. A sample of its return type takes the place of
    // the result, so the expression around the call can still be checked.
    if (fDebug)
    {
        testParams(*funcao, params);
        result = valueByType(funcao->returnType);
    }
    else
        result = executarFuncao(*funcao, params, nome.pos, fCurr < fItems.size() ? fItems[fCurr].pos : -1);
}

Variant TEvaluate::executarFuncao(const TFunction& funcao, const TParamList& params, int posNome, int posDepois)
{
    // A call with fewer arguments than the function reads is refused instead of reading past the list.
    try
    {
        return funcao.execute(params);
    }
    catch (const std::out_of_range&)
    {
        throw ESemanticError("Número incorreto de parâmetros para a função " + entreAspas(funcao.name), posDepois);
    }
    catch (const ERangeError& e)
    {
        // The function raises the error without knowing where it was called, so its name and
        // position in the formula are added here.
        throw ERangeError(e.getMessage() + " na função " + entreAspas(funcao.name), posNome);
    }
}

void TEvaluate::testParams(const TFunction& function, const TParamList& params) const
{
    // The cursor has already passed the closing parenthesis, so a wrong parameter is reported at
    // the item after the call.
    int pos = fCurr < fItems.size() ? fItems[fCurr].pos : -1;
    bool contagemErrada = function.paramCount < 0 ? params.empty()
                                                  : params.size() != static_cast<size_t>(function.paramCount);
    if (contagemErrada)
        throw ESemanticError("Número incorreto de parâmetros para a função " + entreAspas(function.name), pos);
    for (size_t i = 0; i < params.size() && !function.paramType.empty(); ++i)
    {
        // With two types and four arguments, the third and fourth are checked against the second
        // type.
        std::uint16_t tipo = function.paramType[std::min(i, function.paramType.size() - 1)];
        if (!varIsCompatibleType(tipo, params[i]))
            throw ESemanticError("Tipo incorreto de parâmetros para a função " + entreAspas(function.name), pos);
    }
}

// Stops on the closing keyword without passing it. A nested block is consumed whole by interpret,
// so the keyword found belongs to the block being run. Passing the same id twice means a single
// terminator.
void TEvaluate::comandosAte(int fimA, int fimB)
{
    while (fCurr < fItems.size() && fItems[fCurr].id != fimA && fItems[fCurr].id != fimB)
    {
        if (fItems[fCurr].id == tkFimLinha)
            ++fCurr;
        else
            interpret(teNone);
    }
}

// With "se" at 0, "senao" at 6 and "fimse" at 10, a true condition runs the items up to 6 and
// jumps to 10, while a false one jumps to 6 and runs from 7. Both leave the cursor at 11.
void TEvaluate::interpretarSe()
{
    const TTokenItem& se = fItems[fCurr];
    const size_t fim = se.fim < 0 ? fItems.size() : static_cast<size_t>(se.fim);
    const size_t senao = se.senao < 0 ? fim : static_cast<size_t>(se.senao);
    ++fCurr;
    Variant condicao = interpret(teNone);
    // The condition must be a real boolean; a number is refused, not converted.
    if (condicao.tipo() != TVarType::varBoolean)
        throw ESemanticError("Tipo de dado incorreto", fCurr < fItems.size() ? fItems[fCurr].pos : -1);
    // Debug mode enters both branches whatever the condition, without jumping, so that errors in
    // the branch not taken are found too.
    if (condicao.asBool() || fDebug)
    {
        comandosAte(tkSenao, tkFimSe);
        if (!fDebug)
            fCurr = fim;
    }
    if (!condicao.asBool() || fDebug)
    {
        if (!fDebug)
            fCurr = senao;
        if (fCurr < fItems.size() && fItems[fCurr].id == tkSenao)
            ++fCurr;
        comandosAte(tkFimSe, tkFimSe);
    }
    ++fCurr;
}

void TEvaluate::interpretarPercorra()
{
    const TTokenItem& percorra = fItems[fCurr];
    const size_t fim = percorra.fim < 0 ? fItems.size() : static_cast<size_t>(percorra.fim);
    ++fCurr;
    TObjectSupport& objeto = getObjectSupport(fCurr < fItems.size() ? fItems[fCurr].lexeme : std::string());
    fCurr += 2; // the name and the line end
    // The body's first item, to which the cursor returns for each row.
    const size_t corpo = fCurr;
    if (primeiroObjeto(objeto))
        do
        {
            fCurr = corpo;
            comandosAte(tkFimPercorra, tkFimPercorra);
        } while (proximoObjeto(objeto));
    // Set from the block's end and not from the cursor, so a loop without rows skips its body as
    // well.
    fCurr = fim + 1;
}

// Debug mode reports one row even without data, so the loop body is checked once. Otherwise the
// first row is the one whose key equals the parent's value, and an object without data gives no
// pass.
bool TEvaluate::primeiroObjeto(TObjectSupport& objeto) const
{
    if (fDebug)
        return true;
    if (!objeto.query)
        return false;
    return objeto.query->localizar(objeto.keyField, valorDoPai(objeto));
}

bool TEvaluate::proximoObjeto(TObjectSupport& objeto) const
{
    // Debug is tested first because there may be no data set then; outside it, primeiroObjeto has
    // already ensured one.
    if (fDebug || !objeto.query->proximo())
        return false;
    // The loop ends at the first row with another key, so the rows of one parent must be adjacent:
    // keys 5, 5, 8 under parent 5 give two passes.
    return comparar('=', objeto.query->valor(objeto.keyField), valorDoPai(objeto));
}

// Ignores case because items hold field names in lower case while a table may keep its own
// spelling. A name missing from the table is an error, which is how a debug run finds a misspelled
// field.
Variant TEvaluate::fieldValue(const TTokenItem& item, const TObjectSupport& object) const
{
    const std::string campo = item.value.asString();
    for (const auto& [nome, tipo] : object.table.colunas)
        if (SameText(nome, campo))
            return valueByFieldType(tipo);
    throw ESemanticError("Propriedade inválida para o objeto " + entreAspas(item.lexeme + "." + campo), item.pos);
}

void TEvaluate::getObjectValue(const TTokenItem& item, TObjectSupport& object, Variant& value)
{
    if (fDebug || !object.query)
    {
        value = fieldValue(item, object);
        return;
    }
    value = object.query->valor(item.value.asString());
    // A null column takes the empty value of its type, so a null decimal adds 0 to a sum. A blob
    // stays null, that being its empty value.
    if (value.isNull())
        value = fieldValue(item, object);
}
