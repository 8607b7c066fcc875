#pragma once
// The calculation bases of one employee's payroll: social security by worker kind and paying source, income tax with
// its deductions, FGTS, PIS, alimony and the accumulated figures of earlier processes, each split by normal pay,
// vacation and 13th salary. Every amount keeps four decimals.
#include "Currency.h"

#include <initializer_list>
#include <string>

// trunc(valor × percentual) / 100: a percentage of an amount with the fraction of a cent dropped.
Currency percentualTruncado(Currency valor, Currency percentual);

template <class E> class TConjunto
{
public:
    constexpr TConjunto() = default;
    constexpr TConjunto(std::initializer_list<E> membros)
    {
        for (E e : membros)
            fBits |= 1u << static_cast<unsigned>(e);
    }
    constexpr bool contem(E e) const { return fBits & (1u << static_cast<unsigned>(e)); }
    constexpr bool vazio() const { return fBits == 0; }

private:
    unsigned fBits = 0;
};

enum TTipoColaborador
{
    tcIndividual, // self-employed or individual contributor
    tcEmpregado,
};

enum TParteFolha
{
    tpNormal,
    tpFerias,
    tpDecimo,
};
using TTipoPrev = TConjunto<TParteFolha>;

enum TTipoBase
{
    tbEmpresa,     // employer side
    tbFuncionario, // employee side
};
using TTipoBaseAdd = TConjunto<TTipoBase>;

struct TBasePrev
{
    Currency normal, ferias, decimo;
    void zerar() { *this = {}; }
    void somar(const TBasePrev& b);
    // The first part of the set, in the order normal, vacation, 13th, receives the amount; an empty set adds nothing.
    void addValor(Currency valor, TTipoPrev tipoPrev);
    // The parts of every member of the set, added.
    Currency getValor(TTipoPrev tipoPrev) const;
};

struct TBaseFGTS
{
    Currency normal, decimo, rescisorio;
    void zerar() { *this = {}; }
    void somar(const TBaseFGTS& b);
};

struct TBaseMenDec
{
    Currency mensal, decimo;
    void zerar() { *this = {}; }
    void somar(const TBaseMenDec& b);
};

struct TBaseIR
{
    Currency normal, ferias, decimo, PLR;
    void zerar() { *this = {}; }
    void somar(const TBaseIR& b);
};

struct TBasePrevEmpFun
{
    TBasePrev empresa, funcionario;
    void zerar() { *this = {}; }
    void somar(const TBasePrevEmpFun& b);
};

struct TBasePrevContribEmpresa
{
    TBasePrevEmpFun individual, empregado;
    TTipoColaborador tipoColaborador = tcIndividual;

    void zerar();
    void somar(const TBasePrevContribEmpresa& b);
    void addValor(Currency valor, TTipoPrev tipoPrev, TTipoBaseAdd tipoBase);
    Currency getValor(TTipoPrev tipoPrev, TTipoBase tipoBase) const;
    Currency getValor(TTipoPrev tipoPrev, TTipoBaseAdd tipoBase) const;
};

struct TBasePrevSimples
{
    TBasePrev individual, empregado;
    TTipoColaborador tipoColaborador = tcIndividual;

    void zerar();
    void somar(const TBasePrevSimples& b);
    void addValor(Currency valor, TTipoPrev tipoPrev);
    Currency getValor(TTipoPrev tipoPrev, TTipoColaborador tipo) const;
    // Both kinds with `retTodos`, else the record's own kind.
    Currency getValor(TTipoPrev tipoPrev, bool retTodos) const;
};

struct TBasePrevVinculo
{
    TBasePrevContribEmpresa fontePagadora;
    TBasePrevSimples outrasFontes;
    TBasePrev simulacao, simulacaoValor;
    TBasePrevSimples fontePagadoraOutroVinculo;

    void zerar();
    // The simulations are not added.
    void somar(const TBasePrevVinculo& b);
};

struct TBaseIRRF
{
    Currency normal, ferias, decimo, PLR;
    std::string fCbo;       // occupation code
    std::string fCategoria; // worker category code
    TBaseIR previdencia, pensao;
    TBasePrev prevPrivada, fapi, funpresp;
    TBaseMenDec redutor65Anos;
    Currency planoSaudePrivado, redutorTranspCargas, redutorTranspPessoas;
    bool acumulado = false;

    // Clears every amount and both codes; `acumulado` stays.
    void zerar();
    // Leaves the 65-year reduction, the transport reductions, the codes and `acumulado` alone.
    void somar(const TBaseIRRF& b);
    bool isMotoristaCooperado() const;
    bool isTransportadorCargas() const;
    bool isTransportadorPassageiros() const;
    // The part of a transport worker's income that is not taxed, when the reduction is the taxed percentage.
    Currency getDeducaoTransportador() const;
    Currency getDeducoesNormal() const;
    Currency getDeducoesFerias() const;
    Currency getDeducoesDecimo() const;
    Currency getDeducoesPLR() const;
};

struct TBaseAcumulada
{
    TBasePrev previdenciaPropria, previdenciaMovimentacao, pis;
    TBasePrevVinculo previdencia;
    TBaseIRRF irrf;
    TBaseIR irrfPag;
    TBasePrev pisPag, prevPropriaPag;
    TBasePrevSimples prevPag;
    Currency salarioFamilia, abonoFamilia, pemnPag, pemfPag, pem3pag, poenPag, poefPag, poe3Pag, poetPag, ratnPag,
        ratfPag, rat3Pag, r15nPag, r15fPag, r153Pag, r20nPag, r20fPag, r203Pag, r25nPag, r25fPag, r253Pag;
    TBaseFGTS fgts;

    // Clears everything; the accumulated income-tax base then says so.
    void zerar();
    void somar(const TBaseAcumulada& b);
};

class TBases
{
public:
    TBaseAcumulada acumulado;
    TBasePrev previdenciaRescisao;
    Currency salarioFamilia, abonoFamilia, contribSindical, valeTransporte;
    TBaseFGTS fgts;
    TBasePrev pis, deducaoDependentes, deducaoSimplificada, previdenciaMovimentacao, previdenciaPropria,
        previdenciaEspecial;
    Currency deducaoDependentesPL, deducaoDependentesRoyalties;
    TBasePrevVinculo previdencia;
    TBaseIRRF irrf;
    std::string competencia;

    void setTipoColaborador(TTipoColaborador tipo);
    // Every field but the competence.
    void zerar();
    // Neither the simplified deduction nor the competence is added.
    void somar(const TBases& b);
};
