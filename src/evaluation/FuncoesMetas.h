#pragma once
// A goal's achievement: the percentage that the measured value reaches of the goal (or, for a regressive indicator,
// of its reference value), the acceptance band that holds the percentage, and the band's text or grade. Percentages
// are in percent (85 means 85 %). The goals list, the goal measurement page and the questionnaire engine (which
// grades a goal-linked question with its band's grade) use them.
#include "Currency.h"

#include <string>

class TDataSet;

enum TTipoIndicador
{
    tbTipoProgressivo,
    tbTipoRegressivo,
    tbIndefinido,
};

// The kind of the indicator of that code; a code without row is tbIndefinido.
TTipoIndicador getTipoIndicador(const std::string& codIndicador);
// The indicator's reference value; 0 when the code has no row.
Currency getValorReferencia(const std::string& codIndicador);
// The percentage for the questionnaire engine, chosen by the goal value: 0 means a regressive goal (measured against
// the reference value), a positive goal with a measured value not below 0 the plain ratio, anything else 0.
Currency getPercentualMeta(Currency valorAferido, Currency valorMeta, const std::string& codIndicador);
// The grade of the first band row (from the first) whose bounds hold the percentage; 0 when none does.
Currency getNotaMeta(Currency percentual, TDataSet& faixas);
// The result text: " (85%) ATINGIU", "Valor da meta inválido", or "Não se enquadrou em nenhuma faixa. (p%).".
std::string getResultadoMeta(Currency valorMeta, Currency valorAferido, TDataSet& faixas,
                             const std::string& codIndicador);

// The two computations without the database, for callers that already know the indicator.
Currency percentualDaRazao(Currency numerador, Currency denominador);
std::string textoResultadoMeta(TTipoIndicador tipo, Currency valorReferencia, Currency valorMeta,
                               Currency valorAferido, TDataSet& faixas);
