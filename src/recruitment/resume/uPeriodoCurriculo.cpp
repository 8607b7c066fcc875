#include "uPeriodoCurriculo.h"

#include "DataSet.h"
#include "FuncoesFolha.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "uListas.h"

#include <cstdio>
#include <cstdlib>

namespace
{

// Month 0 and years before the date scale make no date: their durations would count from 1899.
constexpr int kPrimeiroAno = 1900;

bool dado(const std::string& s)
{
    return !Trim(s).empty();
}

// A whole number of at most four digits; nothing else reads.
std::optional<int> numero(const std::string& s)
{
    const std::string t = Trim(s);
    if (t.empty() || t.size() > 4)
        return std::nullopt;
    for (char c : t)
        if (c < '0' || c > '9')
            return std::nullopt;
    return std::atoi(t.c_str());
}

bool igual(const std::optional<int>& a, int b)
{
    return a && *a == b;
}

TFalhaPeriodo falha(const char* mensagem, TCaixaPeriodo caixa)
{
    return {mensagem, caixa};
}

// The first day of a month as the text "01/mm/yyyy" reads; day 0 of the scale when it makes no date.
TDateTime primeiroDia(const std::string& mes, const std::string& ano)
{
    const std::optional<int> m = numero(mes), a = numero(ano);
    TDateTime d;
    if (m && a && TryEncodeDate(*a, *m, 1, d))
        return d;
    return TDateTime(0.0);
}

} // namespace

std::optional<TFalhaPeriodo> validarPeriodo(const TPeriodoDigitado& p, TDateTime hoje)
{
    const int mesAtual = MonthOf(hoje), anoAtual = YearOf(hoje);
    const std::optional<int> eMes = numero(p.entradaMes), eAno = numero(p.entradaAno), sMes = numero(p.saidaMes),
                             sAno = numero(p.saidaAno);
    using enum TCaixaPeriodo;
    if (!dado(p.entradaMes))
        return falha("Mês de entrada não foi informado", entradaMes);
    if (!eMes || *eMes < 1 || *eMes > 12)
        return falha("Mês de entrada inválido", entradaMes);
    if (dado(p.entradaAno) && *eMes > mesAtual && igual(eAno, anoAtual))
        return falha("O mês de entrada não pode ser maior que a data atual", entradaMes);
    if (!dado(p.entradaAno))
        return falha("Ano de entrada não foi informado", entradaAno);
    if (!eAno || *eAno < kPrimeiroAno)
        return falha("Ano de entrada inválido", entradaAno);
    if (*eAno > anoAtual)
        return falha("O ano de entrada não pode ser maior que a data atual", entradaAno);
    if (dado(p.saidaMes) && (!sMes || *sMes < 1 || *sMes > 12))
        return falha("Mês de saída inválido", saidaMes);
    if (dado(p.saidaMes) && dado(p.saidaAno) && *sMes > mesAtual && igual(sAno, anoAtual))
        return falha("O mês de saída não pode ser maior que a data atual", saidaMes);
    if (dado(p.saidaMes) && !dado(p.saidaAno))
        return falha("Ano de saída deve ser informado", saidaAno);
    if (dado(p.saidaAno) && !dado(p.saidaMes))
        return falha("Mês de saída deve ser informado", saidaMes);
    if (dado(p.saidaAno) && (!sAno || *sAno < kPrimeiroAno))
        return falha("Ano de saída inválido", saidaAno);
    if (dado(p.saidaAno) && *sAno < *eAno)
        return falha("O ano de saída não pode ser menor que o ano de entrada", saidaAno);
    if (dado(p.saidaAno) && *sAno > anoAtual)
        return falha("O ano de saída não pode ser maior que a data atual", saidaAno);
    return std::nullopt;
}

std::optional<TFalhaPeriodo> ordemMeses(const TPeriodoDigitado& p)
{
    if (!dado(p.entradaMes) || !dado(p.entradaAno) || !dado(p.saidaMes) || !dado(p.saidaAno))
        return std::nullopt;
    const std::optional<int> eMes = numero(p.entradaMes), eAno = numero(p.entradaAno), sMes = numero(p.saidaMes),
                             sAno = numero(p.saidaAno);
    if (eMes && eAno && sMes && sAno && *eAno == *sAno && *sMes < *eMes)
        return falha("O mês de saída não pode ser menor que o mês de entrada", TCaixaPeriodo::saidaMes);
    return std::nullopt;
}

std::optional<TFalhaPeriodo> entradaAntesDaIdadeMinima(const TPeriodoDigitado& p, TDateTime nascimento)
{
    const std::optional<int> eMes = numero(p.entradaMes), eAno = numero(p.entradaAno);
    if (!eMes || !eAno)
        return std::nullopt;
    // Months are compared whole: a job from the month of the birthday on is possible.
    const TDateTime idadeMinima = IncYear(DateOf(nascimento), kIdadeMinimaTrabalho);
    if (*eAno * 12 + *eMes >= YearOf(idadeMinima) * 12 + MonthOf(idadeMinima))
        return std::nullopt;
    char mesAno[16];
    std::snprintf(mesAno, sizeof mesAno, "%.2d/%.4d", MonthOf(idadeMinima), YearOf(idadeMinima));
    return TFalhaPeriodo{"A experiência não pode começar antes dos 14 anos do candidato (" + std::string(mesAno) + ")",
                         TCaixaPeriodo::entradaAno};
}

std::string textoMesAno(const std::string& mes, const std::string& ano)
{
    const std::optional<int> m = numero(mes), a = numero(ano);
    if (!m && !a)
        return {};
    return std::to_string(m.value_or(0)) + "/" + std::to_string(a.value_or(0));
}

std::string textoSaida(const std::string& mes, const std::string& ano)
{
    if (numero(mes).value_or(0) == 0 && numero(ano).value_or(0) == 0)
        return {};
    return textoMesAno(mes, ano);
}

std::string dataExtenso(int anos, int meses)
{
    char texto[48];
    const char* a = anos == 1 ? "Ano" : "Anos";
    const char* m = meses == 1 ? "Mês" : "Meses";
    if (anos == 0 && meses == 0)
        return {};
    if (anos == 0)
        std::snprintf(texto, sizeof texto, "%.2d %s", meses, m);
    else if (meses == 0)
        std::snprintf(texto, sizeof texto, "%.2d %s", anos, a);
    else
        std::snprintf(texto, sizeof texto, "%.2d %s e %.2d %s", anos, a, meses, m);
    return texto;
}

std::string textoTempo(const std::string& entradaMes, const std::string& entradaAno, const std::string& saidaMes,
                       const std::string& saidaAno, TDateTime hoje)
{
    if (!dado(entradaMes))
        return {};
    const TDateTime inicio = primeiroDia(entradaMes, entradaAno);
    const bool semSaida = numero(saidaMes).value_or(0) == 0 && numero(saidaAno).value_or(0) == 0;
    const TDateTime fim = semSaida ? DateOf(hoje) : primeiroDia(saidaMes, saidaAno);
    const std::string texto = diasParaAnoMesExtenso(static_cast<int>(DaysBetween(fim, inicio)));
    int anos = 0, meses = 0;
    if (std::sscanf(texto.c_str(), "%d A %d M", &anos, &meses) != 2)
        return {};
    return dataExtenso(anos, meses);
}

TPeriodoDigitado periodoDaLinha(TDataSet& ds)
{
    return {ds.FieldByName("entradaMes").AsString(), ds.FieldByName("entradaAno").AsString(),
            ds.FieldByName("saidaMes").AsString(), ds.FieldByName("saidaAno").AsString()};
}

void putPais(TStrings& lista)
{
    putPaises(lista);
    lista.AddObject("Outro país", std::make_unique<TItem>(std::to_string(lista.Count()), "Outro país"));
}
