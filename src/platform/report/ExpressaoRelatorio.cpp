#include "ExpressaoRelatorio.h"

#include "Formatacao.h"
#include "Texto.h"

#include <algorithm>
#include <cctype>

namespace
{
// Deep enough for any hand-written template, shallow enough that a hostile one cannot exhaust the stack.
constexpr int kProfundidadeMaxima = 64;
// Chains such as "a + b + c ..." grow the tree without nesting the text; evaluation walks the tree recursively, so its
// height is bounded as well.
constexpr int kAlturaMaximaArvore = 256;

std::string chave(std::string_view nome)
{
    return UpperCase(nome);
}

TTipoValorRelatorio tipoDeclarado(std::string_view nome)
{
    const std::string n = chave(Trim(nome));
    if (n == "STRING")
        return TTipoValorRelatorio::tvTexto;
    if (n == "INTEGER")
        return TTipoValorRelatorio::tvInteiro;
    if (n == "DOUBLE" || n == "EXTENDED" || n == "SINGLE")
        return TTipoValorRelatorio::tvReal;
    if (n == "CURRENCY")
        return TTipoValorRelatorio::tvMoeda;
    if (n == "BOOLEAN")
        return TTipoValorRelatorio::tvLogico;
    if (n == "TDATETIME" || n == "TDATE")
        return TTipoValorRelatorio::tvData;
    return TTipoValorRelatorio::tvQualquer;
}

enum class TToken
{
    tkFim,
    tkNumero,
    tkTexto,
    tkNome,
    tkParametro,
    tkOperador,
    tkAbre,
    tkFecha,
    tkVirgula
};

struct TLexema
{
    TToken tipo = TToken::tkFim;
    std::string texto;
};

class TLexico
{
public:
    explicit TLexico(std::string_view s) : fS(s) {}

    TLexema proximo()
    {
        while (fI < fS.size() && std::isspace(static_cast<unsigned char>(fS[fI])))
            ++fI;
        if (fI >= fS.size())
            return {};
        const char c = fS[fI];
        if (std::isdigit(static_cast<unsigned char>(c)))
        {
            const size_t ini = fI;
            while (fI < fS.size() && (std::isdigit(static_cast<unsigned char>(fS[fI])) || fS[fI] == '.'))
                ++fI;
            return {TToken::tkNumero, std::string(fS.substr(ini, fI - ini))};
        }
        if (c == '\'' || c == '"')
        {
            std::string t;
            ++fI;
            for (;;)
            {
                if (fI >= fS.size())
                    throw EModeloRelatorio("texto sem aspas de fechamento");
                if (fS[fI] == c)
                {
                    // A doubled quote stands for the quote itself.
                    if (fI + 1 < fS.size() && fS[fI + 1] == c)
                    {
                        t += c;
                        fI += 2;
                        continue;
                    }
                    ++fI;
                    break;
                }
                t += fS[fI++];
            }
            return {TToken::tkTexto, t};
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
        {
            std::string nome = lerNome();
            if (fI < fS.size() && fS[fI] == ':' && chave(nome) == "PARAM")
            {
                ++fI;
                std::string parametro = lerNome();
                if (parametro.empty())
                    throw EModeloRelatorio("nome de parâmetro ausente depois de \"param:\"");
                return {TToken::tkParametro, parametro};
            }
            return {TToken::tkNome, nome};
        }
        ++fI;
        switch (c)
        {
        case '(':
            return {TToken::tkAbre, "("};
        case ')':
            return {TToken::tkFecha, ")"};
        case ',':
            return {TToken::tkVirgula, ","};
        case '+':
        case '-':
        case '*':
        case '/':
        case '=':
            return {TToken::tkOperador, std::string(1, c)};
        case '<':
            if (fI < fS.size() && (fS[fI] == '=' || fS[fI] == '>'))
                return {TToken::tkOperador, std::string{c, fS[fI++]}};
            return {TToken::tkOperador, "<"};
        case '>':
            if (fI < fS.size() && fS[fI] == '=')
                return {TToken::tkOperador, std::string{c, fS[fI++]}};
            return {TToken::tkOperador, ">"};
        default:
            throw EModeloRelatorio("caractere inesperado '" + std::string(1, c) + "'");
        }
    }

private:
    std::string lerNome()
    {
        const size_t ini = fI;
        while (fI < fS.size() && (std::isalnum(static_cast<unsigned char>(fS[fI])) || fS[fI] == '_' || fS[fI] == '.'))
            ++fI;
        return std::string(fS.substr(ini, fI - ini));
    }
    std::string_view fS;
    size_t fI = 0;
};
} // namespace

enum class TTipoNo
{
    tnLiteral,
    tnCampo,
    tnParametro,
    tnNegacao,
    tnNao,
    tnBinario,
    tnChamada,
    tnSe
};

struct TNoExpressao
{
    TTipoNo tipo = TTipoNo::tnLiteral;
    Variant valor;
    int slot = -1;
    std::string nome;
    std::string operador;
    const TRegistroFuncoesRelatorio::TEntrada* funcao = nullptr;
    std::vector<std::unique_ptr<TNoExpressao>> filhos;
    int altura = 1;
};

namespace
{
std::unique_ptr<TNoExpressao> medido(std::unique_ptr<TNoExpressao> no)
{
    for (const auto& f : no->filhos)
        no->altura = std::max(no->altura, f->altura + 1);
    if (no->altura > kAlturaMaximaArvore)
        throw EModeloRelatorio("expressão longa demais");
    return no;
}
} // namespace

TAssinaturaFuncao lerDeclaracaoFuncao(std::string_view declaracao)
{
    TAssinaturaFuncao a;
    std::string d = Trim(declaracao);
    const auto inicioNome = d.find_first_of(" \t");
    if (inicioNome == std::string::npos || chave(d.substr(0, inicioNome)) != "FUNCTION")
        throw EModeloRelatorio("declaração de função inválida: " + d);
    const auto abre = d.find('(');
    const auto fecha = d.rfind(')');
    const auto doisPontosFinal = d.rfind(':');
    if (abre != std::string::npos && fecha != std::string::npos && fecha > abre)
    {
        a.nome = Trim(d.substr(inicioNome, abre - inicioNome));
        std::string lista = d.substr(abre + 1, fecha - abre - 1);
        size_t ini = 0;
        while (ini <= lista.size())
        {
            auto fim = lista.find(';', ini);
            std::string grupo = lista.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
            const auto dp = grupo.find(':');
            if (dp != std::string::npos)
            {
                const auto tipo = tipoDeclarado(grupo.substr(dp + 1));
                std::string nomes = grupo.substr(0, dp);
                // "a, b: Integer" declares two arguments of one type.
                const auto quantos = 1 + std::count(nomes.begin(), nomes.end(), ',');
                for (long i = 0; i < quantos; ++i)
                    a.argumentos.push_back(tipo);
            }
            if (fim == std::string::npos)
                break;
            ini = fim + 1;
        }
    }
    else
    {
        const auto fim = doisPontosFinal == std::string::npos ? d.size() : doisPontosFinal;
        a.nome = Trim(d.substr(inicioNome, fim - inicioNome));
    }
    if (doisPontosFinal != std::string::npos && (fecha == std::string::npos || doisPontosFinal > fecha))
    {
        std::string tipo = d.substr(doisPontosFinal + 1);
        if (const auto pv = tipo.find(';'); pv != std::string::npos)
            tipo.resize(pv);
        a.resultado = tipoDeclarado(tipo);
    }
    return a;
}

void TRegistroFuncoesRelatorio::registrar(const std::string& nome, std::string_view declaracao, TFuncaoRelatorio funcao)
{
    fEntradas[chave(nome)] =
        TEntrada{nome, std::string(declaracao), lerDeclaracaoFuncao(declaracao), std::move(funcao)};
}

const TRegistroFuncoesRelatorio::TEntrada* TRegistroFuncoesRelatorio::procurar(std::string_view nome) const
{
    const auto it = fEntradas.find(chave(nome));
    return it == fEntradas.end() ? nullptr : &it->second;
}

std::vector<std::string> TRegistroFuncoesRelatorio::nomes() const
{
    std::vector<std::string> r;
    for (const auto& [k, e] : fEntradas)
        r.push_back(e.nome);
    return r;
}

int TTabelaCampos::slot(const std::string& pipeline, const std::string& campo)
{
    for (size_t i = 0; i < fReferencias.size(); ++i)
        if (SameText(fReferencias[i].pipeline, pipeline) && SameText(fReferencias[i].campo, campo))
            return static_cast<int>(i);
    fReferencias.push_back({pipeline, campo});
    return static_cast<int>(fReferencias.size()) - 1;
}

namespace
{
class TSintatico
{
public:
    TSintatico(std::string_view texto, const std::string& pipelinePadrao, const TRegistroFuncoesRelatorio& funcoes,
               TTabelaCampos& campos, std::vector<std::string>& parametros)
        : fLexico(texto), fPipeline(pipelinePadrao), fFuncoes(funcoes), fCampos(campos), fParametros(parametros)
    {
        avancar();
    }

    std::unique_ptr<TNoExpressao> analisar()
    {
        auto no = ou(0);
        if (fAtual.tipo != TToken::tkFim)
            throw EModeloRelatorio("\"" + fAtual.texto + "\" inesperado");
        return no;
    }

private:
    void avancar() { fAtual = fLexico.proximo(); }
    bool palavra(const char* p) const { return fAtual.tipo == TToken::tkNome && chave(fAtual.texto) == p; }
    bool operador(std::string_view op) const { return fAtual.tipo == TToken::tkOperador && fAtual.texto == op; }

    static std::unique_ptr<TNoExpressao> binario(std::string op, std::unique_ptr<TNoExpressao> a,
                                                 std::unique_ptr<TNoExpressao> b)
    {
        auto no = std::make_unique<TNoExpressao>();
        no->tipo = TTipoNo::tnBinario;
        no->operador = std::move(op);
        no->filhos.push_back(std::move(a));
        no->filhos.push_back(std::move(b));
        return medido(std::move(no));
    }

    static void verificarProfundidade(int p)
    {
        if (p > kProfundidadeMaxima)
            throw EModeloRelatorio("expressão aninhada demais");
    }

    std::unique_ptr<TNoExpressao> ou(int p)
    {
        verificarProfundidade(p);
        auto a = e(p + 1);
        while (palavra("OR"))
        {
            avancar();
            a = binario("or", std::move(a), e(p + 1));
        }
        return a;
    }
    std::unique_ptr<TNoExpressao> e(int p)
    {
        auto a = comparacao(p + 1);
        while (palavra("AND"))
        {
            avancar();
            a = binario("and", std::move(a), comparacao(p + 1));
        }
        return a;
    }
    std::unique_ptr<TNoExpressao> comparacao(int p)
    {
        auto a = soma(p + 1);
        for (const char* op : {"=", "<>", "<", "<=", ">", ">="})
            if (operador(op))
            {
                avancar();
                return binario(op, std::move(a), soma(p + 1));
            }
        return a;
    }
    std::unique_ptr<TNoExpressao> soma(int p)
    {
        auto a = produto(p + 1);
        while (operador("+") || operador("-"))
        {
            std::string op = fAtual.texto;
            avancar();
            a = binario(op, std::move(a), produto(p + 1));
        }
        return a;
    }
    std::unique_ptr<TNoExpressao> produto(int p)
    {
        auto a = unario(p + 1);
        while (operador("*") || operador("/"))
        {
            std::string op = fAtual.texto;
            avancar();
            a = binario(op, std::move(a), unario(p + 1));
        }
        return a;
    }
    std::unique_ptr<TNoExpressao> unario(int p)
    {
        verificarProfundidade(p);
        if (operador("-") || palavra("NOT"))
        {
            auto no = std::make_unique<TNoExpressao>();
            no->tipo = operador("-") ? TTipoNo::tnNegacao : TTipoNo::tnNao;
            avancar();
            no->filhos.push_back(unario(p + 1));
            return medido(std::move(no));
        }
        return primario(p + 1);
    }

    std::unique_ptr<TNoExpressao> primario(int p)
    {
        verificarProfundidade(p);
        auto no = std::make_unique<TNoExpressao>();
        switch (fAtual.tipo)
        {
        case TToken::tkNumero: {
            const std::string& t = fAtual.texto;
            if (t.find('.') == std::string::npos)
            {
                int64_t v = 0;
                if (!TryStrToInt(t, v))
                    throw EModeloRelatorio("número inválido " + t);
                no->valor = Variant(v);
            }
            else
            {
                // Decimal literals are exact (amounts), so 0.1 + 0.2 = 0.3 in a template.
                try
                {
                    no->valor = Variant(Currency::fromDecimalText(t));
                }
                catch (const std::exception&)
                {
                    throw EModeloRelatorio("número inválido " + t);
                }
            }
            avancar();
            return no;
        }
        case TToken::tkTexto:
            no->valor = Variant(fAtual.texto);
            avancar();
            return no;
        case TToken::tkParametro:
            no->tipo = TTipoNo::tnParametro;
            no->nome = fAtual.texto;
            fParametros.push_back(fAtual.texto);
            avancar();
            return no;
        case TToken::tkAbre: {
            avancar();
            auto dentro = ou(p + 1);
            if (fAtual.tipo != TToken::tkFecha)
                throw EModeloRelatorio("falta \")\"");
            avancar();
            return dentro;
        }
        case TToken::tkNome: {
            std::string nome = fAtual.texto;
            avancar();
            if (fAtual.tipo == TToken::tkAbre)
                return chamada(nome, p + 1);
            if (chave(nome) == "TRUE" || chave(nome) == "FALSE")
            {
                no->valor = Variant(chave(nome) == "TRUE");
                return no;
            }
            no->tipo = TTipoNo::tnCampo;
            const auto ponto = nome.find('.');
            if (ponto == std::string::npos)
                no->slot = fCampos.slot(fPipeline, nome);
            else
                no->slot = fCampos.slot(nome.substr(0, ponto), nome.substr(ponto + 1));
            if (nome.empty() || nome.back() == '.' || nome.front() == '.')
                throw EModeloRelatorio("referência de campo inválida \"" + nome + "\"");
            return no;
        }
        default:
            throw EModeloRelatorio(fAtual.tipo == TToken::tkFim ? "expressão incompleta"
                                                                : "\"" + fAtual.texto + "\" inesperado");
        }
    }

    std::unique_ptr<TNoExpressao> chamada(const std::string& nome, int p)
    {
        auto no = std::make_unique<TNoExpressao>();
        no->nome = nome;
        avancar(); // (
        if (fAtual.tipo != TToken::tkFecha)
            for (;;)
            {
                no->filhos.push_back(ou(p + 1));
                if (fAtual.tipo == TToken::tkVirgula)
                {
                    avancar();
                    continue;
                }
                break;
            }
        if (fAtual.tipo != TToken::tkFecha)
            throw EModeloRelatorio("falta \")\" na chamada de " + nome);
        avancar();
        if (chave(nome) == "IF")
        {
            if (no->filhos.size() != 3)
                throw EModeloRelatorio("if() espera 3 argumentos");
            no->tipo = TTipoNo::tnSe;
            return medido(std::move(no));
        }
        no->tipo = TTipoNo::tnChamada;
        no->funcao = fFuncoes.procurar(nome);
        if (!no->funcao)
            throw EModeloRelatorio("função desconhecida \"" + nome + "\"");
        const auto& args = no->funcao->assinatura.argumentos;
        if (args.size() != no->filhos.size())
            throw EModeloRelatorio("a função " + no->funcao->nome + " espera " + std::to_string(args.size()) +
                                   " argumento(s) e recebeu " + std::to_string(no->filhos.size()));
        for (size_t i = 0; i < args.size(); ++i)
        {
            const auto& arg = *no->filhos[i];
            if (arg.tipo != TTipoNo::tnLiteral)
                continue;
            const bool texto = arg.valor.tipo() == TVarType::varString;
            const bool numero = arg.valor.isNumeric();
            const auto t = args[i];
            const bool esperaNumero = t == TTipoValorRelatorio::tvInteiro || t == TTipoValorRelatorio::tvReal ||
                                      t == TTipoValorRelatorio::tvMoeda;
            if ((texto && esperaNumero) || (numero && t == TTipoValorRelatorio::tvTexto) ||
                (t == TTipoValorRelatorio::tvInteiro && arg.valor.tipo() != TVarType::varInt64 && numero))
                throw EModeloRelatorio("argumento " + std::to_string(i + 1) + " de " + no->funcao->nome +
                                       " é de tipo incompatível com a declaração \"" + no->funcao->declaracao + "\"");
        }
        return medido(std::move(no));
    }

    TLexico fLexico;
    TLexema fAtual;
    const std::string& fPipeline;
    const TRegistroFuncoesRelatorio& fFuncoes;
    TTabelaCampos& fCampos;
    std::vector<std::string>& fParametros;
};

// Numbers combine in the widest of their kinds: integers, then exact amounts, then floating point.
int nivelNumero(const Variant& v)
{
    switch (v.tipo())
    {
    case TVarType::varInt64:
        return 0;
    case TVarType::varCurrency:
        return 1;
    default:
        return 2;
    }
}

bool numerico(const Variant& v)
{
    return v.isNumeric() || v.isNullOrEmpty();
}

Variant comoNumero(const Variant& v)
{
    return v.isNullOrEmpty() ? Variant(int64_t{0}) : v;
}

Variant aritmetica(const std::string& op, const Variant& a0, const Variant& b0)
{
    const Variant a = comoNumero(a0), b = comoNumero(b0);
    const int nivel = std::max(nivelNumero(a), nivelNumero(b));
    if (op == "/")
    {
        if (b.asDouble() == 0)
            throw ERelatorio("Divisão por zero em expressão do relatório");
        if (nivel <= 1)
            return Variant(a.asCurrency() / b.asCurrency());
        return Variant(a.asDouble() / b.asDouble());
    }
    if (nivel == 0)
    {
        const int64_t x = a.asInteger(), y = b.asInteger();
        if (op == "+")
            return Variant(x + y);
        if (op == "-")
            return Variant(x - y);
        return Variant(x * y);
    }
    if (nivel == 1)
    {
        const Currency x = a.asCurrency(), y = b.asCurrency();
        if (op == "+")
            return Variant(x + y);
        if (op == "-")
            return Variant(x - y);
        return Variant(x * y);
    }
    const double x = a.asDouble(), y = b.asDouble();
    if (op == "+")
        return Variant(x + y);
    if (op == "-")
        return Variant(x - y);
    return Variant(x * y);
}

int comparar(const Variant& a, const Variant& b)
{
    if (numerico(a) && numerico(b) && !(a.isNullOrEmpty() && b.isNullOrEmpty()))
    {
        const Variant x = comoNumero(a), y = comoNumero(b);
        if (std::max(nivelNumero(x), nivelNumero(y)) <= 1)
        {
            const Currency cx = x.asCurrency(), cy = y.asCurrency();
            return cx < cy ? -1 : (cx > cy ? 1 : 0);
        }
        const double dx = x.asDouble(), dy = y.asDouble();
        return dx < dy ? -1 : (dx > dy ? 1 : 0);
    }
    if (a.tipo() == TVarType::varDate && b.tipo() == TVarType::varDate)
    {
        const double d = a.asDateTime() - b.asDateTime();
        return d < 0 ? -1 : (d > 0 ? 1 : 0);
    }
    const std::string x = textoValorRelatorio(a), y = textoValorRelatorio(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

Variant converter(const Variant& v, TTipoValorRelatorio tipo)
{
    switch (tipo)
    {
    case TTipoValorRelatorio::tvTexto:
        return Variant(textoValorRelatorio(v));
    case TTipoValorRelatorio::tvInteiro:
        return Variant(v.isNullOrEmpty() ? int64_t{0} : v.asInteger());
    case TTipoValorRelatorio::tvReal:
        return Variant(v.isNullOrEmpty() ? 0.0 : v.asDouble());
    case TTipoValorRelatorio::tvMoeda:
        return Variant(v.isNullOrEmpty() ? Currency() : v.asCurrency());
    case TTipoValorRelatorio::tvLogico:
        return Variant(!v.isNullOrEmpty() && v.asBool());
    case TTipoValorRelatorio::tvData:
        return Variant(v.isNullOrEmpty() ? TDateTime() : v.asDateTime());
    default:
        return v;
    }
}

Variant avaliarNo(const TNoExpressao& no, const TFonteValores& fonte)
{
    switch (no.tipo)
    {
    case TTipoNo::tnLiteral:
        return no.valor;
    case TTipoNo::tnCampo:
        return fonte.campo(no.slot);
    case TTipoNo::tnParametro:
        return fonte.parametro(no.nome);
    case TTipoNo::tnNegacao:
        return aritmetica("-", Variant(int64_t{0}), avaliarNo(*no.filhos[0], fonte));
    case TTipoNo::tnNao: {
        const Variant v = avaliarNo(*no.filhos[0], fonte);
        return Variant(v.isNullOrEmpty() || !v.asBool());
    }
    case TTipoNo::tnSe: {
        const Variant c = avaliarNo(*no.filhos[0], fonte);
        return avaliarNo(*no.filhos[!c.isNullOrEmpty() && c.asBool() ? 1 : 2], fonte);
    }
    case TTipoNo::tnChamada: {
        std::vector<Variant> args;
        args.reserve(no.filhos.size());
        for (size_t i = 0; i < no.filhos.size(); ++i)
            args.push_back(converter(avaliarNo(*no.filhos[i], fonte), no.funcao->assinatura.argumentos[i]));
        return no.funcao->funcao(args);
    }
    case TTipoNo::tnBinario:
        break;
    }
    const std::string& op = no.operador;
    if (op == "and" || op == "or")
    {
        const Variant a = avaliarNo(*no.filhos[0], fonte);
        const bool va = !a.isNullOrEmpty() && a.asBool();
        if (op == "and" ? !va : va)
            return Variant(va);
        const Variant b = avaliarNo(*no.filhos[1], fonte);
        return Variant(!b.isNullOrEmpty() && b.asBool());
    }
    const Variant a = avaliarNo(*no.filhos[0], fonte);
    const Variant b = avaliarNo(*no.filhos[1], fonte);
    if (op == "+")
    {
        if (a.tipo() == TVarType::varString || b.tipo() == TVarType::varString)
            return Variant(textoValorRelatorio(a) + textoValorRelatorio(b));
        if (a.tipo() == TVarType::varDate && numerico(b))
            return Variant(a.asDateTime() + comoNumero(b).asDouble());
        return aritmetica(op, a, b);
    }
    if (op == "-" || op == "*" || op == "/")
    {
        if (op == "-" && a.tipo() == TVarType::varDate && numerico(b))
            return Variant(a.asDateTime() - comoNumero(b).asDouble());
        if (!numerico(a) || !numerico(b))
            throw ERelatorio("Operação \"" + op + "\" com valor não numérico em expressão do relatório");
        return aritmetica(op, a, b);
    }
    const int c = comparar(a, b);
    if (op == "=")
        return Variant(c == 0);
    if (op == "<>")
        return Variant(c != 0);
    if (op == "<")
        return Variant(c < 0);
    if (op == "<=")
        return Variant(c <= 0);
    if (op == ">")
        return Variant(c > 0);
    return Variant(c >= 0);
}
} // namespace

std::shared_ptr<const TExpressao> TExpressao::compilar(std::string_view texto, const std::string& pipelinePadrao,
                                                       const TRegistroFuncoesRelatorio& funcoes, TTabelaCampos& campos)
{
    std::shared_ptr<TExpressao> e(new TExpressao());
    e->fTexto = std::string(texto);
    TSintatico s(texto, pipelinePadrao, funcoes, campos, e->fParametros);
    e->fRaiz = s.analisar();
    return e;
}

TExpressao::~TExpressao() = default;

int TExpressao::slotCampoUnico() const
{
    return fRaiz->tipo == TTipoNo::tnCampo ? fRaiz->slot : -1;
}

Variant TExpressao::avaliar(const TFonteValores& fonte) const
{
    return avaliarNo(*fRaiz, fonte);
}

std::string textoValorRelatorio(const Variant& v)
{
    switch (v.tipo())
    {
    case TVarType::varEmpty:
    case TVarType::varNull:
        return {};
    case TVarType::varBoolean:
        return v.asBool() ? "True" : "False";
    case TVarType::varDate:
        return DateToStr(v.asDateTime());
    case TVarType::varDouble:
        return FloatToStr(v.asDouble());
    case TVarType::varCurrency:
        return CurrToStr(v.asCurrency());
    default:
        return v.asString();
    }
}
