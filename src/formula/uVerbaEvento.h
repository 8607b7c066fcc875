#pragma once
// A payroll event (the catalogue row of an earning or deduction) and one calculated entry of it.
#include "Currency.h"
#include "DateTime.h"

#include <cstdint>
#include <string>

class TEvento
{
public:
    std::string codigo, nome, fgts, irrf, social, propria, referencia, tipo, salarioFamilia, prevESocial, pis, natureza,
        subTipo;
    bool contribSindical = false;
    bool valeTransporte = false;
    bool imprimeRecibo = false;
    Currency coeficiente;
    int32_t estagioCalculo = 0;
    std::string prioridade, complemento, abrangencia, codFormulaCalculo, codFormulaValidacao;

    // Income-tax incidence by the event's eSocial code `irrf`.
    bool incideIRMensal() const;
    bool incideIRDecimo() const;
    bool incideIRFerias() const;
    bool incideIRPLR() const;
    bool incideIRRRA() const;
    bool incideIRRF() const;
};

class TVerba
{
public:
    TEvento* evento = nullptr; // not owned
    std::string origem, complemento;
    Currency referencia, referenciaAtual, valor, valorAtual;
    bool provisao = false;
    bool eventoSemanal = false;
    Currency proporcao;
    std::string semana, codFormulaValidacao, codFormulaCalculo;
    bool permiteRecalculo = false;
    bool naoSomarValoresRecalculo = false;
    TDateTime dataPagamento{};
    std::string tpProcessoOrigem;
    int32_t idProcessoOrigem = 0;
};
