/*
 * Extends the collaborator evaluator with the variables, the `evento` object and the functions
 * that payroll formulas use. loadDefs registers them before the formula is read and keeps a
 * pointer to each variable; the setters that go through definir write to those pointers, so they
 * need a loaded evaluator. A caller fills in the values, hands over the current verba with
 * setVerba and then evaluates. During the evaluation some functions reach the payroll engine
 * through callbacks, while others search the person's event datasets or change the verba itself.
 * The verba is let go when the evaluation ends, so it has to be set again before the next one.
 */
#include "FolhaEvaluate.h"

#include "DataSet.h"
#include "Formatacao.h"
#include "Texto.h"
#include "uExceptions.h"

namespace
{
// One row of the table below. The name is also the key in fVariaveis, and the setters repeat it as
// it is spelled here, so renaming a row means changing its setter too. The type decides both the
// declaration and the initial value in loadDefs.
struct TVariavelFolha
{
    const char* nome;
    std::uint16_t tipo;
};

// In the order the formulas' vocabulary lists them.
constexpr TVariavelFolha VARIAVEIS[] = {
    {"salariobasemes", tfDecimal},
    {"salariobasedia", tfDecimal},
    {"salariobasehora", tfDecimal},
    {"gratificacaofixa", tfDecimal},
    {"salariocompostomes", tfDecimal},
    {"salariocompostodia", tfDecimal},
    {"salariocompostohora", tfDecimal},
    {"totalvantagens", tfDecimal},
    {"totaldescontos", tfDecimal},
    {"totalliquido", tfDecimal},
    {"baseinssnormal", tfDecimal},
    {"baseinssferias", tfDecimal},
    {"baseinssdecimo", tfDecimal},
    {"baseprevproprianormal", tfDecimal},
    {"baseprevpropriaferias", tfDecimal},
    {"baseprevpropriadecimo", tfDecimal},
    {"baseprevespecialnormal", tfDecimal},
    {"baseprevespecialferias", tfDecimal},
    {"baseprevespecialdecimo", tfDecimal},
    {"baseirrfnormal", tfDecimal},
    {"baseirrfferias", tfDecimal},
    {"baseirrfdecimo", tfDecimal},
    {"basefgtsnormal", tfDecimal},
    {"basefgtsdecimo", tfDecimal},
    {"basesalariofamilia", tfDecimal},
    {"baserais", tfDecimal},
    {"basecontribsindical", tfDecimal},
    {"basevaletransporte", tfDecimal},
    {"referenciaevento", tfDecimal},
    {"dtprocinicio", tfData},
    {"dtprocfim", tfData},
    {"dtprocinipto", tfData},
    {"dtprocfimpto", tfData},
    {"datarescisao", tfData},
    {"qtddependenteir", tfInteiro},
    {"qtddependentesf", tfInteiro},
    {"diascalculo", tfInteiro},
    {"diasmes", tfInteiro},
    {"diasafastado", tfInteiro},
    {"diastrabalhados", tfInteiro},
    {"quotasPensao", tfInteiro},
    {"diaslicencamaternidade", tfInteiro},
    {"diasatestado", tfInteiro},
    {"diasferias", tfInteiro},
    {"diasrecesso", tfInteiro},
    {"diasgozo", tfInteiro},
    {"diasFalta", tfInteiro},
    {"abonopecuniario", tfLogico},
    {"retornoferias", tfLogico},
    {"processamento", tfTexto},
    {"compFatorGerador", tfInteiro},
    {"tipoprocesso", tfTexto},
    {"tipoprocessocomplementar", tfTexto},
    {"diasuteis", tfInteiro},
    {"diasnaouteis", tfInteiro},
    {"numFeriadosPeriodo", tfInteiro},
    {"numFeriados", tfInteiro},
    {"numDSRs", tfInteiro},
    {"codigosaque", tfTexto},
    {"causarescisao", tfTexto},
    {"diasAvisoPrevioIndenizado", tfInteiro},
    {"valorSemana1", tfDecimal},
    {"valorSemana2", tfDecimal},
    {"valorSemana3", tfDecimal},
    {"valorSemana4", tfDecimal},
    {"valorSemana5", tfDecimal},
    {"feriadoSemana1", tfInteiro},
    {"feriadoSemana2", tfInteiro},
    {"feriadoSemana3", tfInteiro},
    {"feriadoSemana4", tfInteiro},
    {"feriadoSemana5", tfInteiro},
    {"compcalculomes", tfInteiro},
    {"compcalculoano", tfInteiro},
};

// Rejects a call by its argument count while the formula runs. Functions declared with -1 accept
// any count from one up, so those with a real upper or lower limit have to check it themselves.
// Being noreturn, it can close a branch without a return value after it.
[[noreturn]] void parametrosInvalidos(const char* funcao)
{
    throw ESemanticError(std::string("Número de parâmetros inválidos para a função \"") + funcao + "\"");
}
} // namespace

// Runs while the evaluator is loaded, before the tokens are read, so that the parser finds these
// names. The function bodies capture `this` and look at the callbacks, datasets and verba when
// they are called, so none of those has to be set yet.
void TFolhaEvaluate::loadDefs()
{
    TColaboradorEvaluate::loadDefs();
    // The pointers are collected afresh on each load; definir finds nothing until the loop below
    // has run.
    fVariaveis.clear();
    for (const TVariavelFolha& v : VARIAVEIS)
    {
        Variant inicial;
        // Gives the variable a value of a fitting kind, so a formula can read it before a setter
        // has run. Dates start as today: without setDataRescisao, `datarescisao` is the day of
        // loading, not an empty date. Amounts and counts share the integer zero of the default
        // case.
        switch (v.tipo)
        {
        case tfData:
            inicial = Date();
            break;
        case tfLogico:
            inicial = false;
            break;
        case tfTexto:
            inicial = std::string();
            break;
        default:
            inicial = int64_t{0};
        }
        // The pointer stays good for the evaluator's life, because the registry holds its
        // variables through unique_ptr and only grows.
        fVariaveis[v.nome] = addVariable(v.nome, v.tipo, inicial);
    }
    // Only the table is named here; the rows come later, when setFpEvento supplies the query.
    TObjectSupport& evento = addObject("evento");
    evento.table = tabelaFormula("fp_eventos");

    // Adds up the engine's value for each code passed. Codes are not compared with one another, so
    // one given twice is counted twice: values of 100 and 50 for A and B make «valorcalculado» of
    // A, B, A return 250.
    addFunction("valorcalculado", tfDecimal, -1, {tfTexto}, [this](const TParamList& p) -> Variant {
        Currency total;
        for (const Variant& codigo : p)
            total += callbacks("valorCalculado").funcaoValorCalculado(codigo.asString());
        return total;
    });
    // Walks the whole list instead of looking up the key, because the match ignores case. Entries
    // with a null verba are passed over, and a missing list or an unknown code gives zero instead
    // of an error.
    addFunction("referenciacalculado", tfDecimal, 1, {tfTexto}, [this](const TParamList& p) -> Variant {
        if (fVerbas)
            for (const auto& [codigo, verba] : *fVerbas)
                if (verba && SameText(codigo, p[0].asString()))
                    return verba->referencia;
        return int64_t{0};
    });
    // The four functions from here on share valorEventoPessoa: the dataset chosen separates extra
    // from fixed, and the last argument asks for the amount (false) or for whether a row exists
    // (true).
    addFunction("valorextra", tfDecimal, 1, {tfTexto},
                [this](const TParamList& p) { return valorEventoPessoa(fExtras, p[0].asString(), false); });
    addFunction("valorfixo", tfDecimal, 1, {tfTexto},
                [this](const TParamList& p) { return valorEventoPessoa(fFixos, p[0].asString(), false); });
    addFunction("informadofixo", tfLogico, 1, {tfTexto},
                [this](const TParamList& p) { return valorEventoPessoa(fFixos, p[0].asString(), true); });
    addFunction("informadoextra", tfLogico, 1, {tfTexto},
                [this](const TParamList& p) { return valorEventoPessoa(fExtras, p[0].asString(), true); });
    // Declared with -1 because the fourth argument may be left out, hence the check for three or
    // four in the body. With three arguments numLacos is 10.
    addFunction("pensaoalimenticia", tfDecimal, -1, {tfDecimal, tfDecimal, tfInteiro, tfInteiro},
                [this](const TParamList& p) -> Variant {
                    if (p.size() < 3 || p.size() > 4)
                        parametrosInvalidos("pensaoAlimenticia");
                    const int numLacos = p.size() == 4 ? static_cast<int>(p[3].asInteger()) : 10;
                    return callbacks("pensaoAlimenticia")
                        .funcaoPensao(p[0].asCurrency(), p[1].asCurrency(), static_cast<int>(p[2].asInteger()),
                                      numLacos, "", false);
                });
    // Called for its effect; the zero it returns is no result of the calculation. With two
    // arguments the second one is the engine's third: (code, 10, 50) passes 10 and 50, while
    // (code, 50) passes zero and 50.
    addFunction(
        "calcularevento", tfDecimal, -1, {tfTexto, tfDecimal, tfDecimal}, [this](const TParamList& p) -> Variant {
            if (p.size() == 3)
                callbacks("calcularEvento")
                    .funcaoCalculoEvento(p[0].asString(), p[1].asCurrency(), p[2].asCurrency(), false);
            else if (p.size() == 2)
                callbacks("calcularEvento").funcaoCalculoEvento(p[0].asString(), Currency(), p[1].asCurrency(), false);
            else
                parametrosInvalidos("calcularEvento");
            return int64_t{0};
        });
    addFunction("removerevento", tfDecimal, 1, {tfTexto}, [this](const TParamList& p) -> Variant {
        callbacks("removerEvento").funcaoRemoveEvento(p[0].asString());
        return int64_t{0};
    });
    // Writes into the caller's verba, so the change outlasts the evaluation; with no verba set it
    // does nothing. The variable `referenciaevento` is a separate copy made by setVerba and keeps
    // its value.
    addFunction("definirReferenciaVerba", tfDecimal, 1, {tfDecimal}, [this](const TParamList& p) -> Variant {
        if (p.size() != 1)
            parametrosInvalidos("definirReferenciaVerba");
        if (fVerba)
            fVerba->referencia = p[0].asCurrency();
        return int64_t{0};
    });
    // Like definirReferenciaVerba, it changes the caller's verba or, without one, nothing. The
    // empty text it returns only fits the declared return type.
    addFunction("definirComplementoVerba", tfTexto, 1, {tfTexto}, [this](const TParamList& p) -> Variant {
        if (p.size() != 1)
            parametrosInvalidos("definirComplementoVerba");
        if (fVerba)
            fVerba->complemento = p[0].asString();
        return std::string();
    });
    addFunction("valorBeneficioColaborador", tfDecimal, 1, {tfTexto}, [this](const TParamList& p) -> Variant {
        return callbacks("valorBeneficioColaborador").funcaoMovimentoMensalBeneficio(p[0].asString());
    });
    // The second argument is optional and defaults to "O"; further ones are not read.
    addFunction("percBeneficioIndividual", tfDecimal, -1, {tfTexto, tfTexto}, [this](const TParamList& p) -> Variant {
        return callbacks("percBeneficioIndividual")
            .funcaoPercentualIndividualBeneficio(p[0].asString(), p.size() > 1 ? p[1].asString() : "O");
    });
    addFunction("projetarvalorliquido", tfDecimal, -1, {tfDecimal, tfTexto},
                [this](const TParamList& p) { return projetar(p, true); });
    addFunction("projetarvalorbruto", tfDecimal, -1, {tfDecimal, tfTexto},
                [this](const TParamList& p) { return projetar(p, false); });
}

// Gate to the payroll engine. The functions are registered whether or not an engine is present, so
// a formula that uses them can be parsed outside a payroll run and fails only when such a call is
// executed. The name passed in appears in the message.
IFolhaCallbacks& TFolhaEvaluate::callbacks(const char* funcao)
{
    if (!fCallbacks)
        throw EBaseException(std::string("A função \"") + funcao +
                             "\" só pode ser usada durante o cálculo da folha de pagamento.");
    return *fCallbacks;
}

// Serves both projection functions, which differ only in the engine method called and the name
// shown in errors. The first argument is the desired amount; whatever follows is passed on as the
// list `ignorados`, which is empty when the amount stands alone.
Variant TFolhaEvaluate::projetar(const TParamList& p, bool liquido)
{
    if (p.empty())
        parametrosInvalidos(liquido ? "projetarValorLiquido" : "projetarValorBruto");
    // The amount travels as text and is read back with the system's number format, as the engine expects.
    const Currency desejado = StrToCurr(p[0].asString());
    std::vector<std::string> ignorados;
    for (size_t i = 1; i < p.size(); ++i)
        ignorados.push_back(p[i].asString());
    // The engine receives a null event when no verba is set, as in an evaluation not preceded by
    // setVerba.
    TEvento* evento = fVerba ? fVerba->evento : nullptr;
    IFolhaCallbacks& cb = callbacks(liquido ? "projetarValorLiquido" : "projetarValorBruto");
    return liquido ? cb.funcaoProjetarValorLiquido(evento, desejado, ignorados)
                   : cb.funcaoProjetarValorBruto(evento, desejado, ignorados);
}

// Looks an event up in one of the person's datasets and returns either its amount or whether it is
// there. The two answers differ for a row whose amount is 0: the amount is zero just as for a
// missing row, but the flag is true. A missing or closed dataset counts as having no row.
Variant TFolhaEvaluate::valorEventoPessoa(TDataSet* dados, const std::string& evento, bool apenasInformado)
{
    if (!dados || !dados->Active())
        return apenasInformado ? Variant(false) : Variant(int64_t{0});
    // Locate moves the dataset's cursor, which belongs to whoever supplied the dataset, so the
    // position is noted here and put back below.
    const int registro = dados->RecNo();
    // A dataset with an idPessoa column may hold several people, so the search needs the
    // collaborator's id as well; without that column the event code alone decides.
    const bool achou = dados->FindField("idPessoa")
                           ? dados->Locate("idPessoa;evento", {Variant(idColaborador()), Variant(evento)})
                           : dados->Locate("evento", Variant(evento));
    // Has to be read before the cursor goes back, since FieldByName reads the current row. It is
    // skipped when no row was found or only the flag is wanted.
    const Currency valor = achou && !apenasInformado ? dados->FieldByName("valor").AsCurrency() : Currency();
    // A record number of zero means there was no current row to return to.
    if (registro > 0)
        dados->setRecNo(registro);
    if (apenasInformado)
        return achou;
    return achou ? Variant(valor) : Variant(int64_t{0});
}

// Evaluates through the base class and then forgets the verba, leaving no pointer to an object the
// caller may free afterwards.
void TFolhaEvaluate::evaluate(Variant& result)
{
    // A destructor does the clearing so that it also happens when the formula raises an error. It
    // holds a reference to the member itself; a copy of the pointer would leave fVerba unchanged.
    struct TLimparVerba
    {
        TVerba*& verba;
        ~TLimparVerba() { verba = nullptr; }
    } limpar{fVerba};
    TColaboradorEvaluate::evaluate(result);
}

// The base fills the filter first, so fIdProcesso is what remains in processoExcluido whatever the
// base put there.
void TFolhaEvaluate::adicionaCondicoesBuilderValorFicha(TFiltroValorFicha& filtro)
{
    TColaboradorEvaluate::adicionaCondicoesBuilderValorFicha(filtro);
    filtro.processoExcluido = fIdProcesso;
}

// Stores straight into the registered variable, without converting to its declared type. `at`
// throws for a name that loadDefs did not register, where operator[] would add a null pointer and
// then dereference it.
void TFolhaEvaluate::definir(const char* nome, const Variant& valor)
{
    fVariaveis.at(nome)->value = valor;
}

// The first five values go to the base class's setters, as they have no row in VARIAVEIS; the rest
// are set here. The twelve parameters share one type, so the compiler does not notice two swapped
// arguments.
void TFolhaEvaluate::setRemuneracoes(Currency salarioMinimo, Currency pisoSalarial, Currency salarioMes,
                                     Currency salarioDia, Currency salarioHora, Currency salarioBaseMes,
                                     Currency salarioBaseDia, Currency salarioBaseHora, Currency gratificacaoFixa,
                                     Currency salarioCompostoMes, Currency salarioCompostoDia,
                                     Currency salarioCompostoHora)
{
    setSalarioMinimo(salarioMinimo);
    setPisoSalarial(pisoSalarial);
    setSalarioMes(salarioMes);
    setSalarioDia(salarioDia);
    setSalarioHora(salarioHora);
    definir("salariobasemes", salarioBaseMes);
    definir("salariobasedia", salarioBaseDia);
    definir("salariobasehora", salarioBaseHora);
    definir("gratificacaofixa", gratificacaoFixa);
    definir("salariocompostomes", salarioCompostoMes);
    definir("salariocompostodia", salarioCompostoDia);
    definir("salariocompostohora", salarioCompostoHora);
}

void TFolhaEvaluate::setCargaHoraria(Currency horasMes, Currency horasSemana, Currency horasDsr)
{
    setHorasMes(horasMes);
    setHorasSemana(horasSemana);
    setHorasDsr(horasDsr);
}

void TFolhaEvaluate::setTotais(Currency proventos, Currency descontos, Currency liquido)
{
    definir("totalvantagens", proventos);
    definir("totaldescontos", descontos);
    definir("totalliquido", liquido);
}

// Copies the bases of one calculation into the formula variables. Most are taken as they are; the
// INSS ones are sums.
void TFolhaEvaluate::setBases(const TBases& bases)
{
    const TBasePrevContribEmpresa& fonte = bases.previdencia.fontePagadora;
    // Each INSS base joins the individual and the empregado parts of the paying source: 1000 in
    // one and 2500 in the other give 3500.
    definir("baseinssnormal", fonte.individual.funcionario.normal + fonte.empregado.funcionario.normal);
    definir("baseinssferias", fonte.individual.funcionario.ferias + fonte.empregado.funcionario.ferias);
    definir("baseinssdecimo", fonte.individual.funcionario.decimo + fonte.empregado.funcionario.decimo);
    definir("baseprevproprianormal", bases.previdenciaPropria.normal);
    definir("baseprevpropriaferias", bases.previdenciaPropria.ferias);
    definir("baseprevpropriadecimo", bases.previdenciaPropria.decimo);
    definir("baseprevespecialnormal", bases.previdenciaEspecial.normal);
    definir("baseprevespecialferias", bases.previdenciaEspecial.ferias);
    definir("baseprevespecialdecimo", bases.previdenciaEspecial.decimo);
    definir("baseirrfnormal", bases.irrf.normal);
    definir("baseirrfferias", bases.irrf.ferias);
    definir("baseirrfdecimo", bases.irrf.decimo);
    definir("basefgtsnormal", bases.fgts.normal);
    definir("basefgtsdecimo", bases.fgts.decimo);
    definir("basesalariofamilia", bases.salarioFamilia);
    definir("basecontribsindical", bases.contribSindical);
    definir("basevaletransporte", bases.valeTransporte);
}

void TFolhaEvaluate::setPeriodo(TDateTime dataInicio, TDateTime dataFim, TDateTime dataInicioPto, TDateTime dataFimPto)
{
    definir("dtprocinicio", dataInicio);
    definir("dtprocfim", dataFim);
    definir("dtprocinipto", dataInicioPto);
    definir("dtprocfimpto", dataFimPto);
}

void TFolhaEvaluate::setDataRescisao(TDateTime dataRescisao)
{
    definir("datarescisao", dataRescisao);
}

// Counts are widened to int64_t, the same integer type loadDefs uses for the initial zeros.
void TFolhaEvaluate::setDependentes(int dependentesIR, int dependentesSF)
{
    definir("qtddependenteir", int64_t{dependentesIR});
    definir("qtddependentesf", int64_t{dependentesSF});
}

// Most of these variables are declared tfInteiro, but definir stores the Currency as it comes, so
// 15.5 days are not rounded here. Fifteen parameters of one type follow one another, with
// numFeriados before numFeriadosPeriodo, the reverse of the table; check the order when calling.
void TFolhaEvaluate::setDias(Currency dias, Currency diasMes, Currency diasAfastado, Currency diasTrabalhados,
                             Currency diasLicencaMaternidade, Currency diasAtestado, Currency diasFerias,
                             Currency diasRecesso, Currency diasGozo, Currency diasFalta, Currency diasUteis,
                             Currency diasNaoUteis, Currency numFeriados, Currency numFeriadosPeriodo, Currency numDSRs,
                             bool abonoPecuniario)
{
    definir("diascalculo", dias);
    definir("diasmes", diasMes);
    definir("diasafastado", diasAfastado);
    definir("diastrabalhados", diasTrabalhados);
    definir("diaslicencamaternidade", diasLicencaMaternidade);
    definir("diasatestado", diasAtestado);
    definir("diasferias", diasFerias);
    definir("diasrecesso", diasRecesso);
    definir("diasgozo", diasGozo);
    definir("diasFalta", diasFalta);
    definir("diasuteis", diasUteis);
    definir("diasnaouteis", diasNaoUteis);
    definir("numFeriados", numFeriados);
    definir("numFeriadosPeriodo", numFeriadosPeriodo);
    definir("numDSRs", numDSRs);
    definir("abonopecuniario", abonoPecuniario);
}

void TFolhaEvaluate::setValoresSemanas(Currency semana1, Currency semana2, Currency semana3, Currency semana4,
                                       Currency semana5)
{
    const Currency semanas[] = {semana1, semana2, semana3, semana4, semana5};
    // Index 0 writes valorSemana1 and index 4 valorSemana5, so array, loop and table must grow
    // together. The temporary string lives until definir returns, which keeps its c_str valid for
    // the call.
    for (int i = 0; i < 5; ++i)
        definir(("valorSemana" + std::to_string(i + 1)).c_str(), semanas[i]);
}

void TFolhaEvaluate::setFeriadosSemanas(int feriado1, int feriado2, int feriado3, int feriado4, int feriado5)
{
    const int feriados[] = {feriado1, feriado2, feriado3, feriado4, feriado5};
    for (int i = 0; i < 5; ++i)
        definir(("feriadoSemana" + std::to_string(i + 1)).c_str(), int64_t{feriados[i]});
}

void TFolhaEvaluate::setRetornoFerias(bool retornoFerias)
{
    definir("retornoferias", retornoFerias);
}

void TFolhaEvaluate::setProcessamento(const std::string& processamento, const std::string& tipoProcesso,
                                      const std::string& tipoProcessoComplementar)
{
    definir("processamento", processamento);
    definir("tipoprocesso", tipoProcesso);
    definir("tipoprocessocomplementar", tipoProcessoComplementar);
}

void TFolhaEvaluate::setCompFatorGerador(int compFatorGerador)
{
    definir("compFatorGerador", int64_t{compFatorGerador});
}

void TFolhaEvaluate::setRescisaoInfo(const std::string& codigoSaque, const std::string& causaRescisao, int diasAviso)
{
    definir("codigosaque", codigoSaque);
    definir("causarescisao", causaRescisao);
    definir("diasAvisoPrevioIndenizado", int64_t{diasAviso});
}

// Writes the same variable as setDias, so whichever is called later wins; the same goes for
// setdiasNaoUteis.
void TFolhaEvaluate::setdiasUteis(Currency diasUteis)
{
    definir("diasuteis", diasUteis);
}
void TFolhaEvaluate::setdiasNaoUteis(Currency diasNaoUteis)
{
    definir("diasnaouteis", diasNaoUteis);
}
void TFolhaEvaluate::setQuotas(int quotas)
{
    definir("quotasPensao", int64_t{quotas});
}

void TFolhaEvaluate::setCompetenciaCalculo(int compCalculoMes, int compCalculoAno)
{
    definir("compcalculomes", int64_t{compCalculoMes});
    definir("compcalculoano", int64_t{compCalculoAno});
}

// Call it before each evaluation that works on a verba, since evaluate clears the pointer. The
// verba is not owned and must live until that evaluation ends. Its reference is copied now, so a
// later change by the caller does not reach `referenciaevento`; null sets the variable to zero.
void TFolhaEvaluate::setVerba(TVerba* verba)
{
    fVerba = verba;
    definir("referenciaevento", verba ? verba->referencia : Currency());
}

// Gives the `evento` object registered by loadDefs its rows, so the evaluator must be loaded
// first. Calling it again replaces the earlier query.
void TFolhaEvaluate::setFpEvento(TDataSet& dados)
{
    TObjectSupport& evento = getObjectSupport("evento");
    evento.query = adaptar(evento, dados);
}
