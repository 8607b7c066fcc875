/*
 * Turns a month's pay into the INSS contribution due on it. lerTabelaInss reads the table in
 * force; usarTabela copies its rates, sorts its brackets and sets the ceiling, and both
 * constructors call it, so a TPrevidencia is ready once built. calcular then caps the base through
 * getBaseCalculoProcessada and either splits it over the brackets or applies the single rate from
 * getAliquota, depending on the competence and the worker's category.
 */
#include "CalculoPrevidencia.h"

#include "ADOConnection.h"
#include "ADOQuery.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace
{
// Worker categories are whole eSocial codes: a shorter code must never match part of a listed one.
bool categoriaEm(const std::string& categoria, std::initializer_list<const char*> lista)
{
    return std::any_of(lista.begin(), lista.end(), [&](const char* c) { return categoria == c; });
}

bool diretor(const std::string& c)
{
    return categoriaEm(c, {"721", "722"});
}
bool autonomo(const std::string& c)
{
    return categoriaEm(c, {"701", "711", "712", "723", "741", "751", "761", "771", "781"});
}
bool cooperado(const std::string& c)
{
    return categoriaEm(c, {"731", "734", "738"});
}
bool ruralCurtoPrazo(const std::string& c)
{
    return c == "102";
}

// A percentage like the table's own rates, not a fraction.
const Currency OITO_POR_CENTO = 8;
} // namespace

TTabelaInss lerTabelaInss(TADOConnection& conexao, int ano, int mes)
{
    TADOQuery q(&conexao);
    // The inner select settles on one table before the join, so its limit does not cut brackets
    // off. For 2/2024 a table of 5/2023 qualifies by its year, while one of 3/2024 does not. The
    // left join keeps the special rates of a table that has no brackets.
    q.setSQL("select i.percDiretores, i.percAutonomos, i.percCarreteiros, i.percSestSenat, i.percSenat, f.faixa,"
             " f.aliquota, i.percCooperados"
             " from (select id, percDiretores, percAutonomos, percCarreteiros, percSestSenat, percSenat,"
             " percCooperados from tabela_inss where ano < :ano or (ano = :ano2 and mes <= :mes)"
             " order by ano desc, mes desc limit 1) i"
             " left join tabela_inss_faixas f on i.id = f.idInss order by f.faixa");
    q.ParamByName("ano").setValue(Variant(int64_t{ano}));
    q.ParamByName("ano2").setValue(Variant(int64_t{ano}));
    q.ParamByName("mes").setValue(Variant(int64_t{mes}));
    q.Open();
    TTabelaInss t;
    if (q.IsEmpty())
        return t;
    t.percDiretores = q.FieldByName("percDiretores").AsCurrency();
    t.percAutonomos = q.FieldByName("percAutonomos").AsCurrency();
    t.percCarreteiros = q.FieldByName("percCarreteiros").AsCurrency();
    t.percSestSenat = q.FieldByName("percSestSenat").AsCurrency();
    t.percSenat = q.FieldByName("percSenat").AsCurrency();
    t.percCooperados = q.FieldByName("percCooperados").AsCurrency();
    // A table without brackets still yields one joined row, with a null faixa, which must not
    // become a bracket.
    for (q.First(); !q.Eof(); q.Next())
        if (!q.FieldByName("faixa").IsNull())
            t.faixas.push_back({q.FieldByName("faixa").AsCurrency(), q.FieldByName("aliquota").AsCurrency()});
    return t;
}

Currency TCalculoPrevidenciaAbstrato::getBaseCalculoProcessada(const std::string&, Currency base,
                                                               Currency baseAcumulada)
{
    return base + baseAcumulada;
}

bool TCalculoPrevidenciaAbstrato::calculoProgressivo(const std::string& categoria) const
{
    const bool desdeMarco2020 = fAno > 2020 || (fAno == 2020 && fMes >= 3);
    return desdeMarco2020 && !diretor(categoria) && !autonomo(categoria) && !cooperado(categoria) &&
           !ruralCurtoPrazo(categoria);
}

Currency TCalculoPrevidenciaAbstrato::calcular(Currency baseCalculo, Currency baseAcumuladaMesmaFontePagadora,
                                               Currency baseAcumuladaEmpregado, Currency baseAcumuladaEmpregadoIndiv,
                                               Currency baseSimulada, const std::string& categoria, Currency& aliquota)
{
    const Currency base = getBaseCalculoProcessada(categoria, baseCalculo, baseAcumuladaMesmaFontePagadora);
    Currency contribuicao;
    if (calculoProgressivo(categoria))
    {
        // Pay already taxed fills the lower brackets first, so the new base is charged from there
        // upwards. With limits 1000, 2000 and 3000 at 7.5, 9 and 12 percent, 800 already taxed and
        // a base of 1500, the slices are 200, 1000 and 300, giving 15 + 90 + 36 = 141. A bracket
        // wholly below the 800 would give a negative slice, hence the clamp at zero. aliquota ends
        // as the rate of the last bracket reached, here 12.
        const Currency jaTributada = baseAcumuladaEmpregado + baseSimulada;
        const Currency limite = teto - baseAcumuladaEmpregadoIndiv;
        const Currency total = jaTributada + base;
        Currency anterior;
        for (const TFaixaInss& f : tabela)
        {
            aliquota = f.aliquota;
            const Currency ate = std::min({f.faixa, limite, total});
            const Currency fatia = std::max(ate - std::max(anterior, jaTributada), Currency());
            contribuicao += percentualTruncado(fatia, f.aliquota);
            if (std::min(limite, total) <= f.faixa)
                break;
            anterior = f.faixa;
        }
    }
    else
    {
        const Currency acumulada = baseAcumuladaEmpregado + baseAcumuladaEmpregadoIndiv;
        aliquota = getAliquota(categoria, base, acumulada + baseSimulada);
        // The room left under the ceiling can be negative: with a ceiling of 3000 and 3200
        // accumulated, valor is -200, and the check below turns that into no contribution and a
        // zero rate.
        const Currency valor = std::min(base, teto - acumulada - baseSimulada);
        contribuicao = percentualTruncado(valor, aliquota);
    }
    if (contribuicao <= Currency())
    {
        aliquota = Currency();
        return Currency();
    }
    return contribuicao;
}

TPrevidencia::TPrevidencia(int ano, int mes, TADOConnection& conexao) : TCalculoPrevidenciaAbstrato(ano, mes)
{
    usarTabela(lerTabelaInss(conexao, ano, mes));
}

TPrevidencia::TPrevidencia(int ano, int mes, const TTabelaInss& tabelaInss) : TCalculoPrevidenciaAbstrato(ano, mes)
{
    usarTabela(tabelaInss);
}

void TPrevidencia::usarTabela(const TTabelaInss& t)
{
    aliquotaDiretor = t.percDiretores;
    aliquotaAutonomo = t.percAutonomos;
    aliquotaCooperados = t.percCooperados;
    aliquotaCarreteiros = t.percCarreteiros;
    aliquotaSestSenat = t.percSestSenat;
    aliquotaSenat = t.percSenat;
    tabela = t.faixas;
    // The bracket loops stop at the first limit that reaches the total, and the ceiling is the
    // last limit, so both rely on ascending order. Without brackets the ceiling is 0 and nothing
    // is due.
    std::sort(tabela.begin(), tabela.end(), [](const TFaixaInss& a, const TFaixaInss& b) { return a.faixa < b.faixa; });
    teto = tabela.empty() ? Currency() : tabela.back().faixa;
}

Currency TPrevidencia::getAliquota(const std::string& categoria, Currency base, Currency baseAcumulada)
{
    if (diretor(categoria))
        return aliquotaDiretor;
    if (autonomo(categoria))
        return aliquotaAutonomo;
    if (cooperado(categoria))
        return aliquotaCooperados;
    if (ruralCurtoPrazo(categoria))
        return OITO_POR_CENTO;
    if (tabela.empty())
        return Currency();
    const Currency total = base + baseAcumulada;
    // A limit belongs to its own bracket: a total of exactly 1000 takes the rate of the bracket
    // ending at 1000. Above the last limit the last rate holds.
    for (const TFaixaInss& f : tabela)
        if (f.faixa >= total)
            return f.aliquota;
    return tabela.back().aliquota;
}

Currency TPrevidencia::getBaseCalculoProcessada(const std::string&, Currency base, Currency baseAcumulada)
{
    return std::min(base + baseAcumulada, teto);
}

Currency TPrevidencia::ContribuicaoMaxima(const std::string& categoria)
{
    if (autonomo(categoria))
        return percentualTruncado(teto, aliquotaAutonomo);
    if (cooperado(categoria))
        return percentualTruncado(teto, aliquotaCooperados);
    if (ruralCurtoPrazo(categoria))
        return percentualTruncado(teto, OITO_POR_CENTO);
    Currency aliquota;
    // With nothing accumulated, the progressive path adds up the full brackets, while a director
    // or an earlier competence gets one rate on the whole ceiling.
    return calcular(teto, Currency(), Currency(), Currency(), Currency(), categoria, aliquota);
}

void TPrevidencia::ajustarBaseCalculo(Currency& valor, const std::string& categoria) const
{
    // Changes the caller's value in place, so a second call would reduce it again. At a rate of
    // 20, pay of 5000 becomes a base of 1000.
    if (isMotoristaCooperado(categoria))
        valor = percentualTruncado(valor, aliquotaCarreteiros);
}

// These codes also belong to the autonomo or cooperado lists, so the contribution on the reduced
// base is at a flat rate.
bool TPrevidencia::isMotoristaCooperado(const std::string& categoria)
{
    return categoriaEm(categoria, {"711", "712", "734"});
}
