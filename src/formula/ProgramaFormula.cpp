#include "ProgramaFormula.h"

#include <cmath>

#include "AritmeticaMonetaria.h"

namespace
{
// The compiler gives up on a token list: the evaluator walks it instead.
struct TNaoCompila
{
};

constexpr int par(TVarType a, TVarType b) { return static_cast<int>(a) * 8 + static_cast<int>(b); }

// The pairs of numbers most formulas combine, worked out here by the rules of `somar`, `subtrair` and `multiplicar`
// without the call and the classification: money with money or an integer, integers, and reals with any of them.
// False leaves the pair to those functions: any other pair, and a result beyond its range (for their error).
template <TPasso passo> bool calcularNumeros(const TValor& a, const TValor& b, TValor& r)
{
    constexpr TVarType decimal = TVarType::varCurrency, inteiro = TVarType::varInt64, real = TVarType::varDouble;
    int64_t x = 0, y = 0, z = 0;
    switch (par(a.tipo(), b.tipo()))
    {
    case par(decimal, decimal):
    case par(decimal, inteiro):
    case par(inteiro, decimal):
        // An integer meets money as money.
        x = a.tipo() == decimal ? a.asCurrency().raw() : a.asInteger();
        y = b.tipo() == decimal ? b.asCurrency().raw() : b.asInteger();
        if ((a.tipo() == inteiro && __builtin_mul_overflow(x, Currency::kEscala, &x)) ||
            (b.tipo() == inteiro && __builtin_mul_overflow(y, Currency::kEscala, &y)))
            return false;
        if constexpr (passo == TPasso::produto)
            z = produtoMonetario(x, y);
        else if (passo == TPasso::soma ? __builtin_add_overflow(x, y, &z) : __builtin_sub_overflow(x, y, &z))
            return false;
        r = Currency::fromRaw(z);
        return true;
    case par(inteiro, inteiro):
        if (passo == TPasso::soma        ? __builtin_add_overflow(a.asInteger(), b.asInteger(), &z)
            : passo == TPasso::subtracao ? __builtin_sub_overflow(a.asInteger(), b.asInteger(), &z)
                                         : __builtin_mul_overflow(a.asInteger(), b.asInteger(), &z))
            return false;
        r = z;
        return true;
    case par(real, real):
    case par(real, decimal):
    case par(real, inteiro):
    case par(decimal, real):
    case par(inteiro, real):
    {
        const double u = a.asDouble(), v = b.asDouble();
        const double w = passo == TPasso::soma ? u + v : passo == TPasso::subtracao ? u - v : u * v;
        if (!std::isfinite(w))
            return false;
        r = w;
        return true;
    }
    default: return false;
    }
}

void multiplicarRegistros(const TValor& a, const TValor& b, TValor& r)
{
    if (!calcularNumeros<TPasso::produto>(a, b, r))
        multiplicar(a, b, r);
}
} // namespace

// Follows TEvaluate::interpret over the tokens, emitting a step wherever the walk computes. A walk's `result` is a
// register number here: a literal's register, the register of the step that computed it, or the shared 0.
class TEvaluate::TCompilador
{
public:
    TCompilador(const std::vector<TTokenItem>& itens, TPrograma& programa) : fItens(itens), fProg(programa)
    {
        fZero = constante(int64_t{0});
    }

    void programa()
    {
        const size_t n = fItens.size();
        while (fCurr < n)
        {
            interpret(teNone);
            if (fCurr < n && fItens[fCurr].id == tkFimLinha)
                ++fCurr;
        }
        fProg.fFim = fCurr;
    }

private:
    std::uint32_t registro()
    {
        fProg.fRegistros.emplace_back();
        return static_cast<std::uint32_t>(fProg.fRegistros.size() - 1);
    }

    std::uint32_t constante(const Variant& valor)
    {
        std::uint32_t r = registro();
        fProg.fRegistros[r] = valor;
        return r;
    }

    size_t emitir(TInstrucao instrucao)
    {
        fProg.fPassos.push_back(instrucao);
        return fProg.fPassos.size() - 1;
    }

    // Where the next step goes, as a jump's target: no step before it may be merged with a later one.
    std::uint32_t aqui()
    {
        fAlvo = fProg.fPassos.size();
        return static_cast<std::uint32_t>(fAlvo);
    }

    int posicao(size_t i) const { return i < fItens.size() ? fItens[i].pos : -1; }

    std::uint32_t calcular(TPasso passo, std::uint32_t a, std::uint32_t b, char operador = 0)
    {
        std::uint32_t destino = registro();
        // A variable times what follows it, usually a literal (`salario * 0.08`): the read and the product run as
        // one step, in the same place of the order. Only when the read is the last step and no jump lands after it.
        if (passo == TPasso::produto && !fProg.fPassos.empty() && fProg.fPassos.size() - 1 >= fAlvo &&
            fProg.fPassos.back().passo == TPasso::variavel && fProg.fPassos.back().destino == a)
        {
            const std::uint32_t item = fProg.fPassos.back().a;
            fProg.fPassos.back() = {.passo = TPasso::produtoDaVariavel, .destino = destino, .a = a, .b = b, .c = item};
            return destino;
        }
        emitir({.passo = passo, .operador = operador, .destino = destino, .a = a, .b = b});
        return destino;
    }

    std::uint32_t interpret(TEntrance mode)
    {
        if (fProfundidade >= 2 * ANINHAMENTO_MAXIMO + 4)
            throw TNaoCompila();
        ++fProfundidade;
        const size_t base = fEsquerdas.size();
        std::uint32_t result = fZero;
        const size_t n = fItens.size();
        while (fCurr < n)
        {
            const TTokenItem& item = fItens[fCurr];
            switch (item.id)
            {
            case -1: result = chamada(); break;
            case tkAbreParenteses:
                ++fCurr;
                result = interpret(teMethod);
                ++fCurr;
                break;
            case tkFechaParenteses:
            case tkVirgula:
                if (mode == teMethod)
                    return fim(base, result);
                ++fCurr;
                break;
            case tkAtribuicao:
            {
                const size_t alvo = fCurr > 0 ? fCurr - 1 : n;
                ++fCurr;
                std::uint32_t valor = interpret(mode);
                emitir({.passo = TPasso::atribuicao,
                        .a = static_cast<std::uint32_t>(alvo),
                        .b = valor,
                        .pos = fCurr > 0 ? posicao(fCurr - 1) : -1});
                break;
            }
            case tkPonto:
                result = calcular(TPasso::campo, static_cast<std::uint32_t>(fCurr), 0);
                ++fCurr;
                break;
            case tkIdentificador:
                if (fCurr + 1 >= n || fItens[fCurr + 1].id != tkAtribuicao)
                    result = calcular(TPasso::variavel, static_cast<std::uint32_t>(fCurr), 0);
                ++fCurr;
                break;
            case tkNumero:
            case tkData:
            case tkTexto:
            case tkVerdadeiro:
            case tkFalso:
                result = constante(item.value);
                ++fCurr;
                break;
            case tkOperadorAritmetico:
            {
                char op = item.lexeme[0];
                ++fCurr;
                if (op == '*')
                    result = calcular(TPasso::produto, result, interpret(teOperation));
                else if (op == '+' || op == '-')
                {
                    fEsquerdas.emplace_back(result, op);
                    result = fZero;
                }
                else
                    result = divisor(op, result);
                break;
            }
            case tkOperadorRelacional:
            {
                char op = item.lexeme[0];
                ++fCurr;
                result = calcular(TPasso::relacao, result, interpret(teOperation), op);
                break;
            }
            case tkFimLinha: break;
            case tkE:
            case tkOu:
                fEsquerdas.emplace_back(result, item.id == tkE ? 'E' : 'O');
                result = fZero;
                ++fCurr;
                break;
            case tkSe: se(); break;
            case tkPercorra: percorra(); break;
            default: ++fCurr; break;
            }
            if (mode == teOperation || (fCurr < n && fItens[fCurr].id == tkFimLinha))
                break;
        }
        return fim(base, result);
    }

    // TEvaluate::dobrar, and the end of the call.
    std::uint32_t fim(size_t base, std::uint32_t direita)
    {
        for (; fEsquerdas.size() > base; fEsquerdas.pop_back())
        {
            const auto [esquerda, op] = fEsquerdas.back();
            TPasso passo = op == '+' ? TPasso::soma : op == '-' ? TPasso::subtracao : op == 'E' ? TPasso::e : TPasso::ou;
            direita = calcular(passo, esquerda, direita);
        }
        --fProfundidade;
        return direita;
    }

    // A division or a power: the operand and the operation run under the step that turns their failure into 0.
    std::uint32_t divisor(char op, std::uint32_t base)
    {
        const size_t inicio = fCurr;
        const std::uint32_t destino = registro();
        const size_t tentar = emitir({.passo = TPasso::tentar, .destino = destino});
        const std::uint32_t operando = interpret(teOperation);
        emitir({.passo = op == '/' ? TPasso::divisao : TPasso::potencia, .destino = destino, .a = base, .b = operando});
        fProg.fPassos[tentar].salto = aqui();
        // After a failure the walk goes on past the operand as the tokens delimit it.
        size_t abre = inicio < fItens.size() && fItens[inicio].id == -1 ? inicio + 1 : inicio;
        size_t depois = std::min(inicio + 1, fItens.size());
        if (abre < fItens.size() && fItens[abre].id == tkAbreParenteses)
            depois = fItens[abre].fim < 0 ? fItens.size() : static_cast<size_t>(fItens[abre].fim) + 1;
        if (depois != fCurr)
            throw TNaoCompila();
        return destino;
    }

    std::uint32_t chamada()
    {
        const std::uint32_t nome = static_cast<std::uint32_t>(fCurr);
        fCurr += 2;
        std::vector<std::uint32_t> argumentos;
        while (fCurr < fItens.size() && fItens[fCurr].id != tkFechaParenteses)
        {
            const size_t antes = fCurr;
            argumentos.push_back(interpret(teMethod));
            if (fCurr < fItens.size() && fItens[fCurr].id == tkVirgula)
                ++fCurr;
            // A line end inside the parentheses stops the walk there for good (a list the parser refuses).
            if (fCurr == antes)
                throw TNaoCompila();
        }
        ++fCurr;
        const std::uint32_t destino = registro();
        emitir({.passo = TPasso::chamada,
                .destino = destino,
                .a = nome,
                .b = static_cast<std::uint32_t>(fProg.fArgumentos.size()),
                .c = static_cast<std::uint32_t>(argumentos.size()),
                .pos = posicao(fCurr)});
        fProg.fArgumentos.insert(fProg.fArgumentos.end(), argumentos.begin(), argumentos.end());
        return destino;
    }

    void comandosAte(int fimA, int fimB)
    {
        while (fCurr < fItens.size() && fItens[fCurr].id != fimA && fItens[fCurr].id != fimB)
        {
            if (fItens[fCurr].id == tkFimLinha)
                ++fCurr;
            else
                interpret(teNone);
        }
    }

    void se()
    {
        const TTokenItem& item = fItens[fCurr];
        const size_t fimSe = item.fim < 0 ? fItens.size() : static_cast<size_t>(item.fim);
        const size_t senao = item.senao < 0 ? fimSe : static_cast<size_t>(item.senao);
        ++fCurr;
        const std::uint32_t condicao = interpret(teNone);
        const size_t teste = emitir({.passo = TPasso::se, .a = condicao, .pos = posicao(fCurr)});
        comandosAte(tkSenao, tkFimSe);
        const size_t saida = emitir({.passo = TPasso::salto});
        fProg.fPassos[teste].salto = aqui();
        fCurr = senao;
        if (fCurr < fItens.size() && fItens[fCurr].id == tkSenao)
            ++fCurr;
        comandosAte(tkFimSe, tkFimSe);
        ++fCurr;
        // Both ways must go on at the same token.
        if (fCurr != fimSe + 1)
            throw TNaoCompila();
        fProg.fPassos[saida].salto = aqui();
    }

    void percorra()
    {
        const TTokenItem& item = fItens[fCurr];
        const size_t fimPercorra = item.fim < 0 ? fItens.size() : static_cast<size_t>(item.fim);
        ++fCurr;
        const std::uint32_t slot = static_cast<std::uint32_t>(fProg.fPercorridos.size());
        fProg.fPercorridos.push_back(nullptr);
        const size_t inicio =
            emitir({.passo = TPasso::percorrer, .a = static_cast<std::uint32_t>(fCurr), .c = slot});
        fCurr += 2;
        const std::uint32_t corpo = aqui();
        comandosAte(tkFimPercorra, tkFimPercorra);
        emitir({.passo = TPasso::proximo, .c = slot, .salto = corpo});
        fProg.fPassos[inicio].salto = aqui();
        fCurr = fimPercorra + 1;
    }

    const std::vector<TTokenItem>& fItens;
    TPrograma& fProg;
    size_t fCurr = 0;
    int fProfundidade = 0;
    std::vector<std::pair<std::uint32_t, char>> fEsquerdas;
    std::uint32_t fZero = 0;
    size_t fAlvo = 0; // the last jump target handed out
};

std::unique_ptr<TEvaluate::TPrograma> TEvaluate::TPrograma::compilar(const std::vector<TTokenItem>& itens)
{
    auto programa = std::make_unique<TPrograma>();
    try
    {
        TCompilador(itens, *programa).programa();
    }
    catch (const TNaoCompila&)
    {
        return nullptr;
    }
    return programa;
}

size_t TEvaluate::TPrograma::executar(TEvaluate& eval)
{
    executar(eval, 0, static_cast<std::uint32_t>(fPassos.size()));
    return fFim;
}

void TEvaluate::TPrograma::executar(TEvaluate& eval, std::uint32_t inicio, std::uint32_t fim)
{
    TValor* r = fRegistros.data();
    std::uint32_t pc = inicio;
    while (pc < fim)
    {
        const TInstrucao& in = fPassos[pc];
        switch (in.passo)
        {
        case TPasso::variavel:
        {
            TTokenItem& item = eval.fItems[in.a];
            r[in.destino] = (item.variavel ? *item.variavel : eval.variavelDoItem(item)).value;
            break;
        }
        case TPasso::campo:
        {
            Variant valor;
            eval.valorDoCampo(eval.fItems[in.a], valor);
            r[in.destino] = valor;
            break;
        }
        case TPasso::chamada:
        {
            const TTokenItem& nome = eval.fItems[in.a];
            TParamList params;
            params.reserve(in.c);
            for (std::uint32_t i = 0; i < in.c; ++i)
                params.push_back(r[fArgumentos[in.b + i]].variant());
            r[in.destino] = eval.executarFuncao(*nome.funcao, params, nome.pos, in.pos);
            break;
        }
        case TPasso::soma:
            if (!calcularNumeros<TPasso::soma>(r[in.a], r[in.b], r[in.destino]))
                somar(r[in.a], r[in.b], r[in.destino]);
            break;
        case TPasso::subtracao:
            if (!calcularNumeros<TPasso::subtracao>(r[in.a], r[in.b], r[in.destino]))
                subtrair(r[in.a], r[in.b], r[in.destino]);
            break;
        case TPasso::produto: multiplicarRegistros(r[in.a], r[in.b], r[in.destino]); break;
        case TPasso::produtoDaVariavel:
        {
            TTokenItem& item = eval.fItems[in.c];
            const Variant& valor = (item.variavel ? *item.variavel : eval.variavelDoItem(item)).value;
            const Currency* decimal = valor.valorSe<Currency>();
            if (decimal && r[in.b].tipo() == TVarType::varCurrency)
                r[in.destino] = Currency::fromRaw(produtoMonetario(decimal->raw(), r[in.b].asCurrency().raw()));
            else
            {
                r[in.a] = valor;
                multiplicarRegistros(r[in.a], r[in.b], r[in.destino]);
            }
            break;
        }
        case TPasso::relacao: r[in.destino] = comparar(in.operador, r[in.a], r[in.b]); break;
        case TPasso::e: r[in.destino] = r[in.a].asBool() && r[in.b].asBool(); break;
        case TPasso::ou: r[in.destino] = r[in.a].asBool() || r[in.b].asBool(); break;
        case TPasso::tentar:
            try
            {
                executar(eval, pc + 1, in.salto);
            }
            catch (const ENestingError&)
            {
                throw;
            }
            catch (const EBaseException&)
            {
                r[in.destino] = int64_t{0};
            }
            pc = in.salto;
            continue;
        case TPasso::divisao:
        {
            const TValor& operando = r[in.b];
            double d = operando.isEmpty() ? 0.0 : operando.asDouble();
            if (d != 0)
                r[in.destino] = r[in.a].asDouble() / d;
            else
                r[in.destino] = int64_t{0};
            break;
        }
        case TPasso::potencia:
        {
            double p = std::pow(r[in.a].asDouble(), r[in.b].asDouble());
            if (std::isfinite(p))
                r[in.destino] = p;
            else
                r[in.destino] = int64_t{0};
            break;
        }
        case TPasso::atribuicao:
        {
            // As TEvaluate::setVariableValue, with the variable kept once found (a name always finds its first
            // registration, and the walk reads no item's variable before its ":="), and the walk's position.
            TTokenItem* alvo = in.a < eval.fItems.size() ? &eval.fItems[in.a] : nullptr;
            PVariable variavel = alvo ? alvo->variavel : nullptr;
            if (!variavel)
            {
                const std::string nome = alvo ? alvo->lexeme : std::string();
                variavel = eval.getVariable(nome);
                if (!variavel)
                    variavel = eval.declararVariavelDaFormula(nome);
                else if (alvo)
                    alvo->variavel = variavel;
            }
            eval.atribuir(*variavel, r[in.b].variant(), in.pos);
            break;
        }
        case TPasso::se:
        {
            const TValor& condicao = r[in.a];
            if (condicao.tipo() != TVarType::varBoolean)
                throw ESemanticError("Tipo de dado incorreto", in.pos);
            if (!condicao.asBool())
            {
                pc = in.salto;
                continue;
            }
            break;
        }
        case TPasso::salto: pc = in.salto; continue;
        case TPasso::percorrer:
        {
            const TTokenItem* nome = in.a < eval.fItems.size() ? &eval.fItems[in.a] : nullptr;
            TObjectSupport& objeto = eval.getObjectSupport(nome ? nome->lexeme : std::string());
            fPercorridos[in.c] = &objeto;
            if (!eval.primeiroObjeto(objeto))
            {
                pc = in.salto;
                continue;
            }
            break;
        }
        case TPasso::proximo:
            if (eval.proximoObjeto(*fPercorridos[in.c]))
            {
                pc = in.salto;
                continue;
            }
            break;
        }
        ++pc;
    }
}
