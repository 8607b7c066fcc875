#include "Util.h"

#include "Formatacao.h"
#include "LarguraTexto.h"
#include "Texto.h"
#include "TextoExibicao.h"
#include "uContextoPortal.h"
#include "uExceptions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

std::u32string trocarCaracteres(std::u32string texto, std::u32string_view de, std::u32string_view para)
{
    for (char32_t& c : texto)
        if (const auto p = de.find(c); p != std::u32string_view::npos)
            c = para[p];
    return texto;
}

std::string preencher(std::string_view texto, int tamanho, std::string_view preenchimento, bool aEsquerda)
{
    char32_t caractere = U' ';
    if (!preenchimento.empty())
        LerCaractereUtf8(preenchimento, 0, caractere);
    return AjustarLargura(Trim(texto), tamanho, aEsquerda ? TPreenchimento::AEsquerda : TPreenchimento::ADireita,
                          TExcessoLargura::Cortar, caractere);
}

// Words of a group of three digits (0..999): "cento e quinze", "dez", "" for 0.
std::string grupoPorExtenso(int n)
{
    static const char* const centenas[] = {"",           "cem",        "duzentos",   "trezentos",  "quatrocentos",
                                           "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
    static const char* const dezADezenove[] = {"dez",    "onze",      "doze",      "treze",   "quatorze",
                                               "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
    static const char* const dezenas[] = {"",          "",         "vinte",   "trinta",  "quarenta",
                                          "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
    static const char* const unidades[] = {"", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};
    const int c = n / 100, d = n / 10 % 10, u = n % 10;
    std::string t;
    if (c > 0)
        t = (c == 1 && n > 100) ? "cento" : centenas[c];
    if (d == 1)
    {
        if (!t.empty())
            t += " e ";
        return t + dezADezenove[u];
    }
    if (d > 0 && !t.empty())
        t += " e ";
    if (d > 1)
        t += dezenas[d];
    if (u > 0)
    {
        if (!t.empty())
            t += " e ";
        t += unidades[u];
    }
    return t;
}

constexpr int64_t msPorDia = 86400000;

int64_t milissegundos(TDateTime dt)
{
    return std::llround(dt.value() * msPorDia);
}

} // namespace

int se(bool condicao, int seVerdadeiro, int seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

Currency se(bool condicao, Currency seVerdadeiro, Currency seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

std::string se(bool condicao, const std::string& seVerdadeiro, const std::string& seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

std::string StrZero(int64_t nValor, int nQuant)
{
    std::string digitos = IntToStr(nValor);
    const std::string sinal = nValor < 0 ? "-" : "";
    if (nValor < 0)
        digitos.erase(0, 1);
    const int faltam = nQuant - static_cast<int>(sinal.size() + digitos.size());
    return sinal + (faltam > 0 ? std::string(static_cast<std::size_t>(faltam), '0') : std::string()) + digitos;
}

std::string PadR(std::string_view Arg1, int Arg2, std::string_view Arg3)
{
    return preencher(Arg1, Arg2, Arg3, false);
}

std::string PadL(std::string_view Arg1, int Arg2, std::string_view Arg3)
{
    return preencher(Arg1, Arg2, Arg3, true);
}

std::string Replicate(std::string_view Arg1, int Arg2)
{
    std::string r;
    for (int i = 0; i < Arg2; ++i)
        r += Arg1;
    return r;
}

bool Contido(std::string_view sub, std::string_view str)
{
    return !sub.empty() && str.find(sub) != std::string_view::npos;
}

bool Contido(std::string_view sub, const std::vector<std::string>& arrayStr)
{
    for (const auto& elemento : arrayStr)
        if (elemento == sub)
            return true;
    return false;
}

std::string StrTran(std::string_view Arg1, std::string_view Arg2, std::string_view Arg3)
{
    const std::string novo =
        Arg3.empty() ? std::string(static_cast<std::size_t>(Length(Arg2)), ' ') : std::string(Arg3);
    return StringReplace(Arg1, Arg2, novo, rfReplaceAll);
}

int CharCount(std::string_view str, char32_t chr)
{
    int n = 0;
    for (char32_t c : Utf8ParaU32(str))
        n += c == chr;
    return n;
}

std::string RetiraAcentos(std::string_view Expressao)
{
    return U32ParaUtf8(trocarCaracteres(Utf8ParaU32(Expressao), U"àâäåëêôûãöõòáéèíìïîóúùçüÀÂÄÅÊÈËÔÛÃÕÖÒÁÉÍÌÏÎÓÚÇÜÙºªÑñ",
                                        U"aaaaeeouaoooaeeiiiiouucuAAAAEEEOUAOOOAEIIIIOUCUUoaNn"));
}

std::string RetiraSimbolos(std::string_view Expressao, std::string_view caracterSubstitui)
{
    constexpr std::u32string_view simbolos = U"./()+-,[]¦!\"´`^~?\\<>$%*&:=_{};@'";
    std::string r;
    // Text of ASCII alone (names, codes) is filtered byte by byte: the same symbols but the two outside ASCII.
    if (std::all_of(Expressao.begin(), Expressao.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    {
        constexpr std::string_view simbolosAscii = "./()+-,[]!\"`^~?\\<>$%*&:=_{};@'";
        r.reserve(Expressao.size());
        for (char c : Expressao)
        {
            if (simbolosAscii.find(c) == std::string_view::npos)
                r += c;
            else
                r += caracterSubstitui;
        }
        return r;
    }
    for (char32_t c : Utf8ParaU32(Expressao))
    {
        if (simbolos.find(c) == std::u32string_view::npos)
            r += CharParaUtf8(c);
        else
            r += caracterSubstitui;
    }
    return r;
}

std::string strPadraoSefip(std::string_view str)
{
    std::string r = RetiraAcentos(RetiraSimbolos(str, ""));
    r = StrTran(r, "  ", " ");
    return StrTran(r, "  ", " ");
}

std::string PrimeiraLetraMaiscula(std::string_view Str)
{
    std::u32string t = Utf8ParaU32(LowerCase(Trim(Str)));
    auto maiuscula = [](char32_t& c) {
        if (c >= U'a' && c <= U'z')
            c -= 32;
    };
    if (t.empty())
        return {};
    maiuscula(t[0]);
    constexpr std::u32string_view acentuadas = U"ÁÀÉÈÍÌÓÒÚÙÂÊÎÔÛÃÕÄËÏÖÜÇ";
    constexpr std::u32string_view minusculas = U"áàéèíìóòúùâêîôûãõäëïöüç";
    for (std::size_t i = 1; i < t.size(); ++i)
    {
        if (const auto p = acentuadas.find(t[i]); p != std::u32string_view::npos)
            t[i] = minusculas[p];
        if (t[i] == U' ' && i + 1 < t.size())
            maiuscula(t[i + 1]);
    }
    return U32ParaUtf8(t);
}

std::string formatTelefone(std::string_view ddd, std::string_view numero)
{
    if (ddd.empty() || numero.empty())
        return {};
    std::string n(numero);
    if (Length(numero) == 8)
        n = Copy(numero, 1, 4) + "-" + Copy(numero, 5, 4);
    else if (Length(numero) == 9)
        n = Copy(numero, 1, 5) + "-" + Copy(numero, 6, 4);
    return "(" + std::string(ddd) + ") " + n;
}

std::string formatoComTamanhoArquivo(int64_t size)
{
    if (size < 1024)
        return IntToStr(size) + " Bytes";
    if (size >= 1048576)
        return FormatFloat("#0.00", static_cast<double>(size) / 1048576) + " MB";
    return FormatFloat("#0.00", static_cast<double>(size) / 1024) + " KB";
}

bool validarCPF(std::string_view cpf)
{
    const std::string t = Trim(cpf);
    if (Length(t) != 11 || t == "00000000000")
        return false;
    int s1 = 0, s2 = 0;
    for (int i = 1; i <= 10; ++i)
    {
        const int c = static_cast<int>(StrToInt(Copy(t, i, 1)));
        if (i <= 9)
            s1 += c * (11 - i);
        s2 += c * (12 - i);
    }
    auto digito = [](int s) { return s % 11 < 2 ? 0 : 11 - s % 11; };
    return Copy(t, 10, 2) == IntToStr(digito(s1)) + IntToStr(digito(s2));
}

bool validarPIS(std::string_view pis)
{
    if (pis.size() != 11 || pis.find_first_not_of("0123456789") != std::string_view::npos || pis == "00000000000")
        return false;
    static constexpr int kPesos[10] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (size_t i = 0; i < 10; ++i)
        soma += (pis[i] - '0') * kPesos[i];
    const int resto = soma % 11;
    return pis[10] - '0' == (resto < 2 ? 0 : 11 - resto);
}

std::string ValorExtenso(double Valor, bool valorMonetario)
{
    if (!std::isfinite(Valor))
        throw EArgumentoInvalido("Valor inválido para escrever por extenso.");
    // Fifteen positions hold up to 999.999.999.999,99; beyond them the words would lose the top digits.
    if (std::fabs(Valor) >= 999999999999.995)
        throw EArgumentoInvalido("Valor muito grande para escrever por extenso.");
    std::string T = FloatToStrF(std::fabs(Valor), TFloatFormat::ffFixed, 15, 2);
    T = std::string(15 - std::min<std::size_t>(15, T.size()), '0') + T;
    auto numero = [&](std::size_t inicio, std::size_t n) { return std::stoi(T.substr(inicio, n)); };
    const int bilhoes = numero(0, 3), milhoes = numero(3, 3), milhares = numero(6, 3), unidades = numero(9, 3);
    const int centavos = numero(13, 2);
    // The whole part and the cents as written, so that 0.999 reads "Um Real" like the "1,00" it rounds to.
    const int64_t inteiro = static_cast<int64_t>(bilhoes) * 1000000000 + milhoes * 1000000 + milhares * 1000 + unidades;
    if (inteiro == 0 && centavos == 0)
        return "Zero";

    std::string r = grupoPorExtenso(bilhoes);
    if (!r.empty())
        r += bilhoes == 1 ? " bilhão" : " bilhões";
    if (const std::string g = grupoPorExtenso(milhoes); !g.empty())
        r += (r.empty() ? "" : ", ") + g + (milhoes == 1 ? " milhão" : " milhões");
    if (const std::string g = grupoPorExtenso(milhares); !g.empty())
        r += (r.empty() ? "" : ", ") + g + " mil";
    if (const std::string g = grupoPorExtenso(unidades); !g.empty())
        r += (r.empty() ? "" : (centavos != 0 ? ", " : " e ")) + g;
    if (!valorMonetario)
        return r;

    if (milhares == 0 && unidades == 0)
        r += " de Reais";
    else
        r += inteiro == 1 ? " Real" : " Reais";
    r = Maiusculas(Copy(r, 1, 1)) + Copy(r, 2, Length(r));
    if (inteiro == 0)
        r.clear();
    if (const std::string g = grupoPorExtenso(centavos); !g.empty())
        r += (r.empty() ? "" : " e ") + g + (g == "um" ? " centavo" : " centavos");
    return r;
}

std::string getCodigosAtividadeRural(bool quoted)
{
    return quoted ? "'604','744'" : "604,744";
}

bool isFPASAtividadeRural(std::string_view codigo)
{
    return Contido(codigo, getCodigosAtividadeRural(false));
}

void msgAlerta(std::string_view texto, std::string_view titulo)
{
    contextoPortal().avisar({TAviso::avAlerta, titulo.empty() ? "Atenção" : std::string(titulo), std::string(texto)});
}

bool msgErro(std::string_view texto, std::string_view titulo)
{
    contextoPortal().avisar({TAviso::avErro, titulo.empty() ? "Erro" : std::string(titulo), std::string(texto)});
    return false;
}

TDateTime PrimeiroDiaDoMes(TDateTime dData)
{
    return dData - (DayOf(dData) - 1);
}

TDateTime UltimoDiaDoMes(TDateTime dData)
{
    const TDataDecodificada d = DecodeDate(dData);
    return EncodeDate(d.ano, d.mes, DaysInAMonth(d.ano, d.mes));
}

TDateTime ProximoDiaUtil(TDateTime dData)
{
    switch (DayOfWeek(dData))
    {
    case 7:
        return dData + 2;
    case 1:
        return dData + 1;
    default:
        return dData;
    }
}

TDateTime PrevioDiaUtil(TDateTime dData)
{
    switch (DayOfWeek(dData))
    {
    case 7:
        return dData - 1;
    case 1:
        return dData - 2;
    default:
        return dData;
    }
}

int Idade(TDateTime Nasc)
{
    return Idade(Nasc, Date());
}

int Idade(TDateTime Nasc, TDateTime database)
{
    const TDataDecodificada L = DecodeDate(std::max(Nasc, database));
    const TDataDecodificada E = DecodeDate(std::min(Nasc, database));
    const bool aniversarioChegou = E.mes < L.mes || (E.mes == L.mes && L.dia >= E.dia);
    const int anos = L.ano - E.ano - (aniversarioChegou ? 0 : 1);
    return std::max(anos, 0);
}

double getDiffDates(TDateTime data1, TDateTime data2, TTipoIntervaloData tipoIntervalo)
{
    static constexpr int64_t unidades[] = {
        msPorDia * 36525 / 100, msPorDia * 304375 / 10000, msPorDia * 7, msPorDia, 3600000, 60000, 1000};
    const int64_t diferenca = std::llabs(milissegundos(data1) - milissegundos(data2));
    return static_cast<double>(diferenca / unidades[tipoIntervalo]);
}

std::string getDescDateTime(TDateTime recente, TDateTime data, bool txtFuturo)
{
    auto contar = [&](TTipoIntervaloData tipo) { return static_cast<int64_t>(getDiffDates(recente, data, tipo)); };
    if (contar(tdMinutos) < 1)
        return "agora";
    if (const auto minutos = contar(tdMinutos); minutos < 60)
        return IntToStr(minutos) + " minutos";
    if (const auto horas = contar(tdHoras); horas < 24)
        return IntToStr(horas) + (horas == 1 ? " hora" : " horas");
    const auto dias = contar(tdDias);
    if (dias == 1)
        return txtFuturo ? "amanhã" : "ontem";
    if (dias < 7)
        return IntToStr(dias) + " dias";
    if (const auto semanas = contar(tdSemanas); semanas < 4)
        return IntToStr(semanas) + (semanas == 1 ? " semana" : " semanas");
    if (contar(tdMes) >= 6)
        return FormatDateTime("dd/mm/yyyy", data);
    return FormatDateTime("dd/mm", data);
}
