#include "funcoes.h"

#include "Constantes.h"
#include "Formatacao.h"
#include "Texto.h"
#include "TextoExibicao.h"
#include "uExceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

// The description of the letter that starts `tipo` (as passed: a leading blank matches nothing).
std::string porPrimeiraLetra(std::string_view tipo, std::initializer_list<std::pair<char, const char*>> tabela)
{
    if (Trim(tipo).empty())
        return {};
    for (const auto& [letra, descricao] : tabela)
        if (tipo[0] == letra)
            return descricao;
    return {};
}

bool ehLetraAscii(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool ehDigito(char32_t c)
{
    return c >= '0' && c <= '9';
}

bool ehAtomo(char32_t c)
{
    return ehLetraAscii(c) || ehDigito(c) || (c >= 128 && c <= 255) ||
           std::u32string_view(U"!#$%&'*+-=?^_`{|}~").find(c) != std::u32string_view::npos;
}

} // namespace

std::string getCodigo(int indice, const TStrings* lista)
{
    const TItemBase* item = lista ? lista->Objects(indice) : nullptr;
    return item ? item->getCodigo() : std::string();
}

std::string getDescricao(int indice, const TStrings* lista)
{
    const TItemBase* item = lista ? lista->Objects(indice) : nullptr;
    return item ? item->getNome() : std::string();
}

std::string getCodigo(std::string_view descricao, const TStrings* lista)
{
    for (int i = 0; lista && i < lista->Count(); ++i)
        if (const TItemBase* item = lista->Objects(i); item && item->getNome() == descricao)
            return item->getCodigo();
    return {};
}

int getIndice(std::string_view codigo, const TStrings* lista)
{
    const std::string procurado = Trim(codigo);
    for (int i = 0; lista && i < lista->Count(); ++i)
        if (const TItemBase* item = lista->Objects(i); item && Trim(item->getCodigo()) == procurado)
            return i;
    return -1;
}

std::string getDescricao(std::string_view codigo, const TStrings* lista)
{
    return getDescricao(getIndice(codigo, lista), lista);
}

std::string nomeMes(int mes)
{
    if (mes < 1 || mes > 12)
        return {};
    const std::string nome = NomesMesesLongos[mes];
    return Maiusculas(Copy(nome, 1, 1)) + Copy(nome, 2, Length(nome));
}

std::string DiaDaSemana(TDateTime data)
{
    static const char* const nomes[] = {"Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira",
                                        "Sexta-Feira",   "Sábado",      "Domingo"};
    if (data.isZero() || !ValidaData(data))
        return {};
    return nomes[DayOfTheWeek(data) - 1];
}

std::string SabadoDomingo(TDateTime data)
{
    if (!ValidaData(data))
        return {};
    switch (DayOfWeek(data))
    {
    case 7:
        return "Sábado";
    case 1:
        return "Domingo";
    default:
        return {};
    }
}

std::string getTipoContratoColaborador(std::string_view tipoPessoa)
{
    return porPrimeiraLetra(tipoPessoa, {{'A', "Autônomo"},
                                         {'C', "Candidato"},
                                         {'D', "Diretor"},
                                         {'E', "Estagiário"},
                                         {'F', "Funcionário"},
                                         {'P', "Pensionista"},
                                         {'R', "Terceiro"},
                                         {'S', "Estatutário"},
                                         {'T', "Aposentado"}});
}

std::string getNomeTipoPessoa(std::string_view tipoPessoa)
{
    if (!tipoPessoa.empty() && tipoPessoa[0] == 'S')
        return "Servidor";
    return getTipoContratoColaborador(tipoPessoa);
}

std::string getDescricaoFormaCalculoIndividual(std::string_view forma)
{
    return porPrimeiraLetra(
        forma,
        {{'P', "Soma das notas de cada pergunta multiplicadas pelo seu peso e dividido pelo somatório dos pesos"},
         {'S', "Soma das notas de cada pergunta, dividido pela quantidade de perguntas, sem considerar os pesos"},
         {'T', "Soma das notas de cada pergunta multiplicadas pelo seu peso"}});
}

std::string RetornaMascaraFormatada(std::string_view Mascara, std::string_view campo)
{
    const std::string formatado = FormatMaskText(Mascara, Trim(campo));
    return formatado.substr(0, formatado.find(". "));
}

std::string RetornaDepartamentoFormatado(std::string_view Departamento)
{
    return RetornaMascaraFormatada(MASK_DEPARTAMENTO(), Departamento);
}

std::string RetornaHierarquiaFormatada(std::string_view hierarquia)
{
    return RetornaMascaraFormatada("00\\.999\\.999;0; ", hierarquia);
}

bool ValidaData(TDateTime data)
{
    // The day numbers of 01/01/0001 and 31/12/9999: the dates that write as "dd/mm/yyyy" and read back.
    const double v = data.value();
    return std::isfinite(v) && v >= -693593.0 && v < 2958466.0;
}

bool DataIsEmpty(TDateTime data)
{
    return std::trunc(data.value()) <= 0;
}

std::vector<std::string> getNomesSeparados(std::string_view nome)
{
    std::vector<std::string> nomes;
    const std::string texto = Trim(nome);
    if (texto.empty())
        return nomes;
    std::size_t inicio = 0;
    for (std::size_t p; (p = texto.find(' ', inicio)) != std::string::npos; inicio = p + 1)
        nomes.push_back(texto.substr(inicio, p - inicio));
    nomes.push_back(texto.substr(inicio));
    return nomes;
}

std::string getPrimeiroNome(std::string_view nome)
{
    const auto nomes = getNomesSeparados(nome);
    return nomes.empty() ? std::string() : nomes.front();
}

std::string getSegundoNome(std::string_view nome)
{
    const auto nomes = getNomesSeparados(nome);
    for (std::size_t i = 1; i < nomes.size(); ++i)
        if (Length(nomes[i]) > 3)
            return nomes[i];
    return {};
}

std::string NomeArquivo(std::string_view caminho)
{
    // "/" as well: the server's own paths are Linux paths.
    const std::string texto = Trim(caminho);
    const std::size_t p = texto.find_last_of("\\:/");
    return p == std::string::npos ? texto : texto.substr(p + 1);
}

bool validarEmail(std::string_view email)
{
    int estado = 0;
    int rotulos = 1;
    for (char32_t c : Utf8ParaU32(email))
    {
        int proximo = -1;
        switch (estado)
        {
        case 0: // start of the local part
        case 5: // after a dot of the local part
            proximo = ehAtomo(c) ? 1 : (c == U'"' ? 2 : -1);
            break;
        case 1: // in an unquoted word
            proximo = c == U'@' ? 6 : c == U'.' ? 5 : ehAtomo(c) ? 1 : -1;
            break;
        case 2: // inside quotes
            proximo = c == U'\\' ? 3 : c == U'"' ? 4 : (c <= 255 && c != 13) ? 2 : -1;
            break;
        case 3: // after a backslash inside quotes
            proximo = 2;
            break;
        case 4: // after the closing quote
            proximo = c == U'@' ? 6 : c == U'.' ? 5 : -1;
            break;
        case 6: // start of a domain label
            proximo = ehLetraAscii(c) ? 7 : -1;
            break;
        case 7: // inside a domain label
            if (c == U'.')
                ++rotulos;
            proximo = c == U'.' ? 6 : c == U'-' ? 8 : (ehLetraAscii(c) || ehDigito(c)) ? 7 : -1;
            break;
        case 8: // after a hyphen
            proximo = c == U'-' ? 8 : (ehLetraAscii(c) || ehDigito(c)) ? 7 : -1;
            break;
        }
        if (proximo < 0)
            return false;
        estado = proximo;
    }
    return estado == 7 && rotulos > 1;
}

Currency RoundValue(Currency valor, int decimais)
{
    const int casas = std::abs(decimais);
    if (casas >= 4)
        return valor;
    int64_t passo = 1;
    for (int i = casas; i < 4; ++i)
        passo *= 10;
    const int64_t resto = valor.raw() % passo;
    int64_t resultado = valor.raw() - resto;
    if (std::abs(resto) * 2 >= passo && __builtin_add_overflow(resultado, resto < 0 ? -passo : passo, &resultado))
        throw EArgumentoInvalido("Valor fora do intervalo para arredondamento.");
    return Currency::fromRaw(resultado);
}

Currency RoundValueQuociente(__int128 decimosMilesimos, int64_t divisor)
{
    const __int128 escala = Currency::kEscala / 100;
    const __int128 d = divisor * escala;
    const __int128 n = decimosMilesimos < 0 ? -decimosMilesimos : decimosMilesimos;
    const __int128 centesimos = (2 * n + d) / (2 * d);
    return Currency::fromRaw(static_cast<int64_t>((decimosMilesimos < 0 ? -centesimos : centesimos) * escala));
}

std::string formatMoeda(Currency valor)
{
    return std::string(FormatSettings.CurrencyString) + " " + FormatCurr("###,###,##0.00", valor);
}

std::string ListToQuotedList(std::string_view AList, char ADelimiter)
{
    std::string r;
    std::size_t inicio = 0;
    while (true)
    {
        const std::size_t p = AList.find(ADelimiter, inicio);
        r += QuotedStr(AList.substr(inicio, p == std::string_view::npos ? std::string_view::npos : p - inicio));
        if (p == std::string_view::npos)
            return r;
        r += ',';
        inicio = p + 1;
    }
}

int nextPos(std::string_view substr, std::string_view s, unsigned StartPos)
{
    if (substr.empty() || s.empty())
        return 0;
    const std::size_t inicio = StartPos < 1 ? 0 : StartPos - 1;
    if (inicio >= s.size())
        return 0;
    const std::size_t p = s.find(substr, inicio);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string minutesToStrTime(bool brancoSeZero, Currency minutos)
{
    if (brancoSeZero && minutos == Currency())
        return "";
    // Whole minutes: a fraction of a minute is not shown and does not round the hour up.
    const int64_t total = minutos.raw() / Currency::kEscala;
    const int64_t absoluto = total < 0 ? -total : total;
    const int64_t horas = absoluto / 60, resto = absoluto % 60;
    std::string r = (total < 0 ? "-" : "") + std::string(horas < 10 ? "0" : "") + std::to_string(horas) + ":" +
                    (resto < 10 ? "0" : "") + std::to_string(resto);
    return r;
}

bool irregular(int codigo, int64_t irregularidades, const std::vector<std::string>* codigosValidos)
{
    if (codigo < 0 || codigo > 31)
        return false;
    const uint32_t bit = uint32_t{1} << codigo;
    if (codigosValidos && std::find(codigosValidos->begin(), codigosValidos->end(),
                                    std::to_string(static_cast<int32_t>(bit))) == codigosValidos->end())
        return false;
    return (static_cast<uint32_t>(static_cast<uint64_t>(irregularidades)) & bit) == bit;
}
