/*
 * Adds, clears and reads the payroll bases, from single amounts up to the whole set of one
 * employee. Clearing and summing run down the nested records, while amounts are added and read
 * through a set of pay parts and, for social security, the worker kind stored in the record. That
 * kind must be set before amounts are added, since it picks the half that receives them. The
 * income tax record also works out the deductions for each pay part from the amounts gathered in
 * it.
 */
#include "uBases.h"

#include "Texto.h"
#include "Util.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>

Currency percentualTruncado(Currency valor, Currency percentual)
{
    // The exact product of two four-place amounts, cut to whole units of "valor × percentual", that is to cents.
    const __int128 produto = static_cast<__int128>(valor.raw()) * percentual.raw();
    // Both raw values carry the scale, so dividing by its square leaves whole hundredths of the
    // result; the final product by 100 puts them back in place. For 1234.56 at 7.5: 12345600 ×
    // 75000 / 10^8 = 9259, raw 0.9259, times 100 gives 92.59 (92.592 before the cut). The division
    // cuts toward zero, so a negative amount loses its fraction in the same way.
    const __int128 inteiro = produto / (static_cast<__int128>(Currency::kEscala) * Currency::kEscala);
    if (inteiro > INT64_MAX || inteiro < INT64_MIN)
        return Currency::fromInt(INT64_MAX); // beyond any amount: raises the core's conversion error
    return Currency::fromRaw(static_cast<int64_t>(inteiro)) * 100;
}

void TBasePrev::somar(const TBasePrev& b)
{
    normal += b.normal;
    ferias += b.ferias;
    decimo += b.decimo;
}

// Writes to one part only, while getValor adds up the parts of the whole set. On an empty record,
// adding 100 for {tpNormal, tpFerias} puts it all in normal, and reading the same set gives 100,
// not 200.
void TBasePrev::addValor(Currency valor, TTipoPrev tipoPrev)
{
    if (tipoPrev.contem(tpNormal))
        normal += valor;
    else if (tipoPrev.contem(tpFerias))
        ferias += valor;
    else if (tipoPrev.contem(tpDecimo))
        decimo += valor;
}

Currency TBasePrev::getValor(TTipoPrev tipoPrev) const
{
    Currency v;
    if (tipoPrev.contem(tpNormal))
        v += normal;
    if (tipoPrev.contem(tpFerias))
        v += ferias;
    if (tipoPrev.contem(tpDecimo))
        v += decimo;
    return v;
}

void TBaseFGTS::somar(const TBaseFGTS& b)
{
    normal += b.normal;
    decimo += b.decimo;
    rescisorio += b.rescisorio;
}

void TBaseMenDec::somar(const TBaseMenDec& b)
{
    mensal += b.mensal;
    decimo += b.decimo;
}

void TBaseIR::somar(const TBaseIR& b)
{
    normal += b.normal;
    ferias += b.ferias;
    decimo += b.decimo;
    PLR += b.PLR;
}

void TBasePrevEmpFun::somar(const TBasePrevEmpFun& b)
{
    empresa.somar(b.empresa);
    funcionario.somar(b.funcionario);
}

// Clears the two halves rather than assigning an empty record, which would also put
// tipoColaborador back to tcIndividual and send later amounts to the wrong half.
void TBasePrevContribEmpresa::zerar()
{
    individual.zerar();
    empregado.zerar();
}

// Adds both halves whatever the worker kind of either record, and leaves this record's kind as it
// was.
void TBasePrevContribEmpresa::somar(const TBasePrevContribEmpresa& b)
{
    individual.somar(b.individual);
    empregado.somar(b.empregado);
}

namespace
{
// Picks the half of a record that belongs to a worker kind, or nullptr for a value outside the two
// kinds; callers then add nothing or return zero. T is deduced as const in the const getters, so
// one template serves reading and writing.
template <class T> T* daEspecie(TTipoColaborador tipo, T& individual, T& empregado)
{
    return tipo == tcIndividual ? &individual : tipo == tcEmpregado ? &empregado : nullptr;
}
} // namespace

void TBasePrevContribEmpresa::addValor(Currency valor, TTipoPrev tipoPrev, TTipoBaseAdd tipoBase)
{
    TBasePrevEmpFun* b = daEspecie(tipoColaborador, individual, empregado);
    if (!b)
        return;
    // Two separate tests, unlike the choice of pay part: with both sides in the set, each receives
    // the full amount.
    if (tipoBase.contem(tbEmpresa))
        b->empresa.addValor(valor, tipoPrev);
    if (tipoBase.contem(tbFuncionario))
        b->funcionario.addValor(valor, tipoPrev);
}

Currency TBasePrevContribEmpresa::getValor(TTipoPrev tipoPrev, TTipoBase tipoBase) const
{
    const TBasePrevEmpFun* b = daEspecie(tipoColaborador, individual, empregado);
    if (!b)
        return Currency();
    return (tipoBase == tbEmpresa ? b->empresa : b->funcionario).getValor(tipoPrev);
}

// Adds the sides named in the set, each read through the single-side overload; an empty set gives
// zero.
Currency TBasePrevContribEmpresa::getValor(TTipoPrev tipoPrev, TTipoBaseAdd tipoBase) const
{
    Currency v;
    for (TTipoBase t : {tbEmpresa, tbFuncionario})
        if (tipoBase.contem(t))
            v += getValor(tipoPrev, t);
    return v;
}

void TBasePrevSimples::zerar()
{
    individual.zerar();
    empregado.zerar();
}

void TBasePrevSimples::somar(const TBasePrevSimples& b)
{
    individual.somar(b.individual);
    empregado.somar(b.empregado);
}

void TBasePrevSimples::addValor(Currency valor, TTipoPrev tipoPrev)
{
    if (TBasePrev* b = daEspecie(tipoColaborador, individual, empregado))
        b->addValor(valor, tipoPrev);
}

Currency TBasePrevSimples::getValor(TTipoPrev tipoPrev, TTipoColaborador tipo) const
{
    const TBasePrev* b = daEspecie(tipo, individual, empregado);
    return b ? b->getValor(tipoPrev) : Currency();
}

Currency TBasePrevSimples::getValor(TTipoPrev tipoPrev, bool retTodos) const
{
    if (retTodos)
        return individual.getValor(tipoPrev) + empregado.getValor(tipoPrev);
    return getValor(tipoPrev, tipoColaborador);
}

void TBasePrevVinculo::zerar()
{
    fontePagadora.zerar();
    outrasFontes.zerar();
    simulacao.zerar();
    simulacaoValor.zerar();
    fontePagadoraOutroVinculo.zerar();
}

void TBasePrevVinculo::somar(const TBasePrevVinculo& b)
{
    fontePagadora.somar(b.fontePagadora);
    outrasFontes.somar(b.outrasFontes);
    fontePagadoraOutroVinculo.somar(b.fontePagadoraOutroVinculo);
}

void TBaseIRRF::zerar()
{
    // The assignment below resets the whole record, this flag included, so it is saved and put
    // back.
    const bool manter = acumulado;
    *this = {};
    acumulado = manter;
}

// The transport reductions are percentages and must not be summed: two records at 10 would give
// 20.
void TBaseIRRF::somar(const TBaseIRRF& b)
{
    normal += b.normal;
    ferias += b.ferias;
    decimo += b.decimo;
    PLR += b.PLR;
    planoSaudePrivado += b.planoSaudePrivado;
    previdencia.somar(b.previdencia);
    pensao.somar(b.pensao);
    prevPrivada.somar(b.prevPrivada);
    fapi.somar(b.fapi);
    funpresp.somar(b.funpresp);
}

namespace
{
bool codigoEm(const std::string& codigo, std::initializer_list<const char*> lista)
{
    return std::any_of(lista.begin(), lista.end(), [&](const char* c) { return codigo == c; });
}
} // namespace

// Categories and occupations are compared as whole codes: a short category such as "1" is no cooperated driver.
bool TBaseIRRF::isMotoristaCooperado() const
{
    return codigoEm(fCategoria, {"15", "16", "18", "23", "25"});
}

bool TBaseIRRF::isTransportadorCargas() const
{
    return isMotoristaCooperado() && PadL(Trim(fCbo), 4, " ") == "7825";
}

bool TBaseIRRF::isTransportadorPassageiros() const
{
    return isMotoristaCooperado() && codigoEm(PadL(Trim(fCbo), 4, " "), {"7823", "7824"});
}

Currency TBaseIRRF::getDeducaoTransportador() const
{
    if (acumulado)
        return Currency();
    // Only a transport worker's income is partly exempt: for anyone else a reduction of 0 would deduct the whole
    // normal income from the tax base.
    Currency reducao;
    if (isTransportadorCargas())
        reducao = redutorTranspCargas;
    else if (isTransportadorPassageiros())
        reducao = redutorTranspPessoas;
    else
        return Currency();
    // What is left after the taxed share is the deduction: 5000.00 with a reduction of 10 is taxed
    // on 500.00 and deducts 4500.00.
    return normal - percentualTruncado(normal, reducao);
}

// The only deduction total that includes the transport worker's exempt part. On an accumulated
// base that part is zero, leaving alimony, social security and the pension funds. The health plan
// amount and the 65-year reduction enter none of these totals.
Currency TBaseIRRF::getDeducoesNormal() const
{
    return getDeducaoTransportador() + pensao.normal + previdencia.normal + prevPrivada.normal + fapi.normal +
           funpresp.normal;
}

Currency TBaseIRRF::getDeducoesFerias() const
{
    return pensao.ferias + previdencia.ferias + prevPrivada.ferias + fapi.ferias + funpresp.ferias;
}

Currency TBaseIRRF::getDeducoesDecimo() const
{
    return pensao.decimo + previdencia.decimo + prevPrivada.decimo + fapi.decimo + funpresp.decimo;
}

Currency TBaseIRRF::getDeducoesPLR() const
{
    // The social security record has a PLR amount too, but it is not counted here.
    return pensao.PLR;
}

namespace
{
using TMontante = Currency TBaseAcumulada::*;
// The plain amounts of TBaseAcumulada, as member pointers, so that zerar and somar walk the same
// list. A new Currency field of that record must be added here, or it is neither cleared nor
// summed.
constexpr TMontante MONTANTES[] = {
    &TBaseAcumulada::salarioFamilia, &TBaseAcumulada::abonoFamilia, &TBaseAcumulada::pemnPag, &TBaseAcumulada::pemfPag,
    &TBaseAcumulada::pem3pag,        &TBaseAcumulada::poenPag,      &TBaseAcumulada::poefPag, &TBaseAcumulada::poe3Pag,
    &TBaseAcumulada::poetPag,        &TBaseAcumulada::ratnPag,      &TBaseAcumulada::ratfPag, &TBaseAcumulada::rat3Pag,
    &TBaseAcumulada::r15nPag,        &TBaseAcumulada::r15fPag,      &TBaseAcumulada::r153Pag, &TBaseAcumulada::r20nPag,
    &TBaseAcumulada::r20fPag,        &TBaseAcumulada::r203Pag,      &TBaseAcumulada::r25nPag, &TBaseAcumulada::r25fPag,
    &TBaseAcumulada::r253Pag,
};
} // namespace

void TBaseAcumulada::zerar()
{
    previdenciaPropria.zerar();
    previdenciaMovimentacao.zerar();
    pis.zerar();
    previdencia.zerar();
    irrf.zerar();
    irrfPag.zerar();
    pisPag.zerar();
    prevPropriaPag.zerar();
    prevPag.zerar();
    for (TMontante m : MONTANTES)
        this->*m = Currency();
    fgts.zerar();
    // irrf.zerar() keeps the flag it finds, so it has to be set here. From then on
    // getDeducaoTransportador returns zero for this base.
    irrf.acumulado = true;
}

void TBaseAcumulada::somar(const TBaseAcumulada& b)
{
    previdenciaPropria.somar(b.previdenciaPropria);
    previdenciaMovimentacao.somar(b.previdenciaMovimentacao);
    pis.somar(b.pis);
    previdencia.somar(b.previdencia);
    irrf.somar(b.irrf);
    irrfPag.somar(b.irrfPag);
    pisPag.somar(b.pisPag);
    prevPropriaPag.somar(b.prevPropriaPag);
    prevPag.somar(b.prevPag);
    for (TMontante m : MONTANTES)
        this->*m += b.*m;
    fgts.somar(b.fgts);
}

// Sets the kind in the current and the accumulated records, so that both route amounts to the same
// half. Amounts already added do not move: after a change, getters that use the stored kind read
// the other half. Neither zerar nor somar alters the kind.
void TBases::setTipoColaborador(TTipoColaborador tipo)
{
    for (TBasePrevVinculo* v : {&previdencia, &acumulado.previdencia})
    {
        v->fontePagadora.tipoColaborador = tipo;
        v->outrasFontes.tipoColaborador = tipo;
        v->fontePagadoraOutroVinculo.tipoColaborador = tipo;
    }
    acumulado.prevPag.tipoColaborador = tipo;
}

// Leaves the worker kinds as set, so the object can be filled again without another
// setTipoColaborador. The accumulated income tax base comes out marked as accumulated, while the
// current one keeps the flag it had.
void TBases::zerar()
{
    acumulado.zerar();
    previdenciaRescisao.zerar();
    salarioFamilia = abonoFamilia = contribSindical = valeTransporte = Currency();
    fgts.zerar();
    for (TBasePrev* b : {&pis, &deducaoDependentes, &deducaoSimplificada, &previdenciaMovimentacao, &previdenciaPropria,
                         &previdenciaEspecial})
        b->zerar();
    deducaoDependentesPL = deducaoDependentesRoyalties = Currency();
    previdencia.zerar();
    irrf.zerar();
}

// Current figures are added to current ones and accumulated to accumulated; nothing passes from
// one group to the other.
void TBases::somar(const TBases& b)
{
    fgts.somar(b.fgts);
    acumulado.somar(b.acumulado);
    previdenciaRescisao.somar(b.previdenciaRescisao);
    pis.somar(b.pis);
    deducaoDependentes.somar(b.deducaoDependentes);
    previdenciaMovimentacao.somar(b.previdenciaMovimentacao);
    previdenciaPropria.somar(b.previdenciaPropria);
    previdenciaEspecial.somar(b.previdenciaEspecial);
    previdencia.somar(b.previdencia);
    irrf.somar(b.irrf);
    salarioFamilia += b.salarioFamilia;
    abonoFamilia += b.abonoFamilia;
    contribSindical += b.contribSindical;
    valeTransporte += b.valeTransporte;
    deducaoDependentesPL += b.deducaoDependentesPL;
    deducaoDependentesRoyalties += b.deducaoDependentesRoyalties;
}
