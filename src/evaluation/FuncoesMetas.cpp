#include "FuncoesMetas.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "TextoExibicao.h"

namespace
{
std::unique_ptr<TExADOQuery> indicador(const std::string& codIndicador)
{
    TQueryBuilder b("gpe_indicadores");
    b.setFields("tipoIndicador, valorReferencia");
    b.addWhere("codigo = :codigo");
    b.setParameter(0, Variant(codIndicador), TFieldType::ftString);
    return b.CreateQuery(true);
}

bool dentro(TDataSet& faixas, Currency percentual)
{
    return faixas.FieldByName("percInicio").AsCurrency() <= percentual &&
           faixas.FieldByName("percFim").AsCurrency() >= percentual;
}
} // namespace

TTipoIndicador getTipoIndicador(const std::string& codIndicador)
{
    const auto q = indicador(codIndicador);
    if (q->IsEmpty())
        return tbIndefinido;
    const std::string tipo = q->FieldByName("tipoIndicador").AsString();
    return tipo == "P" ? tbTipoProgressivo : tipo == "R" ? tbTipoRegressivo : tbIndefinido;
}

Currency getValorReferencia(const std::string& codIndicador)
{
    const auto q = indicador(codIndicador);
    return q->IsEmpty() ? Currency() : q->FieldByName("valorReferencia").AsCurrency();
}

Currency percentualDaRazao(Currency numerador, Currency denominador)
{
    // Computed in floating point and brought to four places, halves to the even neighbour.
    return Currency::fromDouble(static_cast<long double>(numerador.toDouble()) / denominador.toDouble() * 100);
}

Currency getPercentualMeta(Currency valorAferido, Currency valorMeta, const std::string& codIndicador)
{
    if (valorMeta == Currency())
    {
        // A regressive goal is stored with the goal value 0. A reference of 0 gives no percentage to divide by.
        const Currency referencia = getValorReferencia(codIndicador);
        return referencia == Currency() ? Currency() : percentualDaRazao(referencia - valorAferido, referencia);
    }
    if (valorAferido >= Currency() && valorMeta > Currency())
        return percentualDaRazao(valorAferido, valorMeta);
    return Currency();
}

Currency getNotaMeta(Currency percentual, TDataSet& faixas)
{
    for (faixas.First(); !faixas.Eof(); faixas.Next())
        if (dentro(faixas, percentual))
            return faixas.FieldByName("nota").AsCurrency();
    return Currency();
}

std::string textoResultadoMeta(TTipoIndicador tipo, Currency valorReferencia, Currency valorMeta,
                               Currency valorAferido, TDataSet& faixas)
{
    faixas.First();
    Currency percentual;
    bool buscar = false;
    if (tipo == tbTipoProgressivo || tipo == tbTipoRegressivo)
    {
        const Currency base = tipo == tbTipoProgressivo ? valorMeta : valorReferencia;
        // A goal (or a reference value) that is 0 or negative gives no percentage to grade.
        if (base <= Currency())
            return "Valor da meta inválido";
        percentual = tipo == tbTipoProgressivo ? percentualDaRazao(valorAferido, base)
                                               : percentualDaRazao(valorReferencia - valorAferido, base);
        buscar = true;
    }
    if (buscar)
        for (; !faixas.Eof(); faixas.Next())
            if (dentro(faixas, percentual))
                return " (" + CurrToStr(percentual) + "%) " + Maiusculas(faixas.FieldByName("nome").AsString());
    return "Não se enquadrou em nenhuma faixa. (" + CurrToStr(percentual) + "%).";
}

std::string getResultadoMeta(Currency valorMeta, Currency valorAferido, TDataSet& faixas,
                             const std::string& codIndicador)
{
    const TTipoIndicador tipo = getTipoIndicador(codIndicador);
    const Currency referencia = tipo == tbTipoRegressivo ? getValorReferencia(codIndicador) : Currency();
    return textoResultadoMeta(tipo, referencia, valorMeta, valorAferido, faixas);
}
