/*
 * Turns stored formulas into parsed evaluators, each built when its code is first requested. A
 * list is opened either by return types and purpose or by a single formula code, and the same
 * choice decides how a reload reads the rows again. Requests fill a cache that keeps each
 * formula's text beside its evaluator, so that a reload can drop just the entries whose text
 * changed. The cache owns the evaluators, so a pointer handed out ends with its entry.
 */
#include "FormulaLista.h"

#include "ColaboradorEvaluate.h"
#include "FolhaEvaluate.h"
#include "Semantico.h"
#include "Texto.h"

std::uint16_t tipoPorRetorno(const std::string& tipoRetorno)
{
    if (tipoRetorno == "V")
        return tfDecimal;
    if (tipoRetorno == "B")
        return tfLogico;
    if (tipoRetorno == "T")
        return tfTexto;
    return tfData;
}

TFormulaLista::TFormulaLista(TFormulaClass formulaClass, const std::string& tipoRetorno,
                             const std::string& finalidade, IFormulaContexto& contexto)
    : fFormulaClass(std::move(formulaClass)), fFinalidade(finalidade), fContexto(contexto)
{
    // Splits at the commas: "'V', 'D'" gives V and D. With a trailing comma the start equals the
    // size, which substr accepts, and the empty piece is dropped.
    size_t inicio = 0;
    while (inicio <= tipoRetorno.size())
    {
        size_t virgula = tipoRetorno.find(',', inicio);
        std::string codigo = Trim(tipoRetorno.substr(inicio, virgula == std::string::npos ? std::string::npos
                                                                                          : virgula - inicio));
        // Quotes go only as a matching pair; the minimum of two characters keeps a lone quote from
        // counting as both ends.
        if (codigo.size() >= 2 && (codigo.front() == '\'' || codigo.front() == '"') && codigo.back() == codigo.front())
            codigo = codigo.substr(1, codigo.size() - 2);
        if (!codigo.empty())
            fTiposRetorno.push_back(codigo);
        if (virgula == std::string::npos)
            break;
        inicio = virgula + 1;
    }
    fFormulas = fContexto.carregarFormulas(fTiposRetorno, fFinalidade);
}

TFormulaClass formulaClassPorFinalidade(const std::string& finalidade, IFormulaContexto* contexto)
{
    if (finalidade == "IN")
        return formulaClass<TFolhaIntegracaoEvaluate>(contexto);
    if (finalidade == "CC")
        return formulaClass<TColaboradorEvaluate>(contexto);
    if (finalidade == "CF")
        return formulaClass<TFolhaEvaluate>(contexto);
    if (finalidade == "PT")
        return formulaClass<TPontoEvaluate>(contexto);
    return formulaClass<TGeralEvaluate>(contexto);
}

namespace
{
// Gives a list of one or, for an unknown code, an empty one, so both ways of opening a list share
// fFormulas.
std::vector<TFormulaArmazenada> formulaDoCodigo(IFormulaContexto& contexto, const std::string& codigo)
{
    std::vector<TFormulaArmazenada> formulas;
    if (std::optional<TFormulaArmazenada> f = contexto.carregarFormula(codigo))
        formulas.push_back(std::move(*f));
    return formulas;
}
} // namespace

TFormulaLista::TFormulaLista(const std::string& codigoFormula, IFormulaContexto& contexto)
    : fCodigoFormula(codigoFormula), fContexto(contexto)
{
    // The row is read first because its purpose chooses the evaluator kind; with no row, the empty
    // purpose ends in the general kind.
    fFormulas = formulaDoCodigo(fContexto, fCodigoFormula);
    fFormulaClass = formulaClassPorFinalidade(fFormulas.empty() ? "" : fFormulas.front().finalidade, &fContexto);
}

TEvaluate* TFormulaLista::getFormula(const std::string& codFormula)
{
    const std::string chave = UpperCase(codFormula);
    // A hit may hold a null evaluator, since failures and unknown codes are cached as well.
    auto cacheada = fInstancias.find(chave);
    if (cacheada != fInstancias.end())
        return cacheada->second.evaluate.get();

    TInstancia instancia;
    for (const TFormulaArmazenada& f : fFormulas)
        if (f.codigo == codFormula)
        {
            instancia.texto = f.formula;
            // Whatever fails while loading (scanner, parser, a semantic check, the evaluator) leaves the code
            // without an evaluator; the reason is not kept.
            try
            {
                TLexico scanner(f.formula + "\r");
                auto eval = fFormulaClass(scanner, tipoPorRetorno(f.tipoRetorno));
                TSemantico semantico(*eval);
                TSintatico().parse(scanner, semantico);
                // Stored only after the whole parse succeeded, so an exception halfway discards
                // the partly built evaluator.
                instancia.evaluate = std::move(eval);
            }
            catch (const std::exception&)
            {
                instancia.evaluate.reset();
            }
            break;
        }
    return fInstancias.emplace(chave, std::move(instancia)).first->second.evaluate.get();
}

void TFormulaLista::recarregar()
{
    fFormulas = fCodigoFormula.empty() ? fContexto.carregarFormulas(fTiposRetorno, fFinalidade)
                                       : formulaDoCodigo(fContexto, fCodigoFormula);
    // Entries of unknown codes match no formula and are dropped here, while a formula that failed
    // stays failed as long as its text is the same. Pointers from getFormula to a dropped entry
    // are no longer valid.
    for (auto it = fInstancias.begin(); it != fInstancias.end();)
    {
        const TFormulaArmazenada* atual = nullptr;
        for (const TFormulaArmazenada& f : fFormulas)
            if (UpperCase(f.codigo) == it->first)
                atual = &f;
        if (!atual || atual->formula != it->second.texto)
            it = fInstancias.erase(it);
        else
            ++it;
    }
}
