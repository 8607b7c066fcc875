/*
 * Gives formulas their surroundings: the period variables, the employee and dependant objects, and
 * functions that look values up in the database. loadDefs registers the names, each derived kind
 * adding its own to those of its base, and keeps pointers to them. The setters write through these
 * pointers, so loadDefs must have run before any of them. Data sets are wrapped in adapters kept
 * per object, and the tables and keyed queries used by the lookup functions stay open in one
 * shared cache.
 */
#include "GeralEvaluate.h"

#include "DataSet.h"
#include "Texto.h"
#include "uContextoPortal.h"
#include "uEstruturaAbstract.h"

Variant TDadosDataSet::valor(const std::string& campo) const
{
    TField& f = fDados.FieldByName(campo);
    // Tested before the type so that a null field stays null in the formula and does not turn into
    // a zero or an empty text.
    if (f.IsNull())
        return Variant::Null();
    switch (f.DataType())
    {
    case TFieldType::ftString:
    case TFieldType::ftMemo: return f.AsString();
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftAutoInc: return f.AsInteger();
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    // Floating fields enter as decimals too, so calculations with them follow the decimal rules.
    case TFieldType::ftBCD: return f.AsCurrency();
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime: return f.AsDateTime();
    default: return f.Value();
    }
}

bool TDadosDataSet::localizar(const std::string& campo, const Variant& valor) { return fDados.Locate(campo, valor); }

bool TDadosDataSet::proximo()
{
    fDados.Next();
    return !fDados.Eof();
}

// When the structure is not loaded or lacks the table, the result has the name but no columns.
TTabelaFormula tabelaFormula(const std::string& tabela)
{
    TTabelaFormula resultado{LowerCase(tabela), {}};
    TTabela* t = dbStruct && dbStruct->fEstrutura ? dbStruct->fEstrutura->getTabela(tabela) : nullptr;
    if (!t)
        return resultado;
    for (const TCampo* campo : t->getCampos())
    {
        // Kinds not listed below keep this one, which reads as the empty value.
        TTipoCampoFormula tipo = TTipoCampoFormula::outro;
        switch (campo->getTipo())
        {
        case tcChar:
        case tcVarchar:
        case tcText:
        case tcLongText: tipo = TTipoCampoFormula::texto; break;
        case tcInt:
        case tcLongInt:
        case tcAutoInt:
        case tcAutoLongInt: tipo = TTipoCampoFormula::inteiro; break;
        case tcTime:
        case tcTimeStamp:
        case tcDate: tipo = TTipoCampoFormula::data; break;
        case tcBlob:
        case tcLongBlob: tipo = TTipoCampoFormula::blob; break;
        case tcDecimal: tipo = TTipoCampoFormula::decimal; break;
        }
        resultado.colunas[campo->getNome(true)] = tipo;
    }
    return resultado;
}

TGeralEvaluate::~TGeralEvaluate() = default;

TDateTime TGeralEvaluate::dataHoraServidor() const
{
    return fContexto ? fContexto->dataHoraServidor() : TEvaluate::dataHoraServidor();
}

void TGeralEvaluate::loadDefs()
{
    // The base registers first, so its names exist before those added here.
    TEvaluate::loadDefs();
    fRecarregarVariaveisAutomatico = false;
    fCompetenciaMes = addVariable("competenciames", tfInteiro, int64_t{0});
    fCompetenciaAno = addVariable("competenciaano", tfInteiro, int64_t{0});
    fPagamentoMes = addVariable("dataPgtoMes", tfInteiro, int64_t{0});
    fPagamentoAno = addVariable("dataPgtoAno", tfInteiro, int64_t{0});
    // The functions capture this, so the evaluator must stay at its address once they are
    // registered. They check the number of arguments themselves.
    addFunction("dadotabela", tfTexto, -1, {tfTexto}, [this](const TParamList& p) { return dadoTabela(p); });
    addFunction("dadoconsulta", tfTexto, -1, {tfTexto}, [this](const TParamList& p) { return dadoConsulta(p); });
    // The address is kept while further objects are added, which requires addObject to return
    // references that stay valid.
    fColaboradores = &addObject("colaborador");
    fColaboradores->table = tabelaFormula("pessoas");
    TObjectSupport& dependente = addObject("dependente");
    dependente.table = tabelaFormula("pessoas_dependentes");
    dependente.supportRelation = true;
}

void TGeralEvaluate::evaluate(Variant& result)
{
    // Settled before the automatic loading, which therefore already finds month and year in place.
    loadCompetencia();
    if (fRecarregarVariaveisAutomatico)
        loadVariaveisAutomaticamente();
    TEvaluate::evaluate(result);
}

// A month from 1 to 12 counts as set and is kept, so an explicit setCompetencia wins over the
// portal and later evaluations do not ask again. The registered 0, a null or a month such as 13
// leads to the portal's current one; if it has none, the variables stay as they are.
void TGeralEvaluate::loadCompetencia()
{
    int64_t mes = fCompetenciaMes->value.isNullOrEmpty() ? 0 : fCompetenciaMes->value.asInteger();
    if (mes >= 1 && mes <= 12)
        return;
    if (ICompetencia* competencia = contextoPortal().getCompetenciaModulo(false))
        setCompetencia(competencia->getMes(), competencia->getAno());
}

void TGeralEvaluate::setCompetencia(int competenciaMes, int competenciaAno)
{
    fCompetenciaMes->value = int64_t{competenciaMes};
    fCompetenciaAno->value = int64_t{competenciaAno};
}

// Unlike the competence, this period has no fallback in evaluate: both variables hold 0 until they
// are set.
void TGeralEvaluate::setPeriodoPagamento(int mes, int ano)
{
    fPagamentoMes->value = int64_t{mes};
    fPagamentoAno->value = int64_t{ano};
}

// Keeps one adapter per object, keyed by its address. A second call for the same object destroys
// the previous adapter, so the caller must bind the returned one at once or query is left pointing
// at freed memory.
IDadosFormula* TGeralEvaluate::adaptar(const TObjectSupport& objeto, TDataSet& dados)
{
    auto& adaptador = fAdaptadores[&objeto];
    adaptador = std::make_unique<TDadosDataSet>(dados);
    return adaptador.get();
}

// Sets the key column that setDependentes copies, which is why the employee has to be bound before
// the dependants.
void TGeralEvaluate::setColaborador(IDadosFormula* dados)
{
    fColaboradores->query = dados;
    fColaboradores->supportRelation = false;
    fColaboradores->keyField = "id";
}

void TGeralEvaluate::setColaborador(TDataSet& dados) { setColaborador(adaptar(*fColaboradores, dados)); }

void TGeralEvaluate::setDependentes(IDadosFormula* dados)
{
    if (!fColaboradores->query)
        throw EBaseException("Objeto colaboradores não definido para avaliação");
    TObjectSupport& dependente = getObjectSupport("dependente");
    dependente.query = dados;
    dependente.keyField = "idPessoa";
    // Links the rows to the parent: with the employee at id 7, a loop over the dependants takes
    // those whose idPessoa is 7.
    dependente.foreignObject = fColaboradores;
    dependente.foreignField = fColaboradores->keyField;
}

void TGeralEvaluate::setDependentes(TDataSet& dados)
{
    // Repeated ahead of adaptar on purpose: failing only in the call below would come after the
    // old adapter was destroyed, with query still pointing to it.
    if (!fColaboradores->query)
        throw EBaseException("Objeto colaboradores não definido para avaliação");
    setDependentes(adaptar(getObjectSupport("dependente"), dados));
}

Variant TGeralEvaluate::dadoTabela(const TParamList& p)
{
    if (p.size() != 4)
        throw ESemanticError("Número de parâmetros inválido passado para função \"dadoTabela\"");
    // Names are upper-cased so that "Pessoas" and "PESSOAS" share one cache entry; the value
    // searched for stays as written.
    const std::string tabela = UpperCase(p[0].asString());
    const std::string campoChave = UpperCase(p[1].asString());
    const std::string campoRetorno = UpperCase(p[2].asString());
    const std::string valor = p[3].asString();
    if (tabela.empty() || campoChave.empty() || campoRetorno.empty() || valor.empty())
        return std::string();
    // A lookup that cannot be made reads as the empty text: the formula decides what an absent value means. A table
    // that was read stays in the cache even when a lookup in it fails (a column it lacks); one that could not be
    // read is tried again on the next call.
    try
    {
        // The index creates a null entry for a new table, and it remains null if opening fails.
        // That is why the pointer is tested and not the presence of the key.
        auto& consulta = fConsultasTabelas[tabela];
        if (!consulta)
        {
            if (!fContexto)
                return std::string();
            consulta = fContexto->abrirTabela(tabela);
        }
        return consulta->procurar(campoChave, valor, campoRetorno).value_or(std::string());
    }
    catch (const std::exception&)
    {
        return std::string();
    }
}

Variant TGeralEvaluate::dadoConsulta(const TParamList& p)
{
    if (p.size() < 4)
        throw ESemanticError("Número de parâmetros inválido passado para função \"dadoConsulta\"");
    // The fifth argument is optional and names the query for reuse: " Cargos " becomes "::Cargos",
    // and the prefix keeps it apart from plain table names in the shared cache. The SQL is not
    // compared on a hit, so each different query needs its own key.
    const std::string chave = p.size() > 4 ? "::" + Trim(p[4].asString()) : std::string();
    const std::string sql = p[0].asString();
    const std::string campoChave = p[1].asString();
    const std::string campoRetorno = p[2].asString();
    const std::string valor = p[3].asString();
    if (sql.empty() || campoChave.empty() || campoRetorno.empty() || valor.empty())
        return std::string();
    try
    {
        IConsultaFormula* consulta = nullptr;
        // Owns a newly opened query during the call; without a key it is released on return.
        std::unique_ptr<IConsultaFormula> avulsa;
        auto cacheada = chave.empty() ? fConsultasTabelas.end() : fConsultasTabelas.find(chave);
        if (cacheada != fConsultasTabelas.end())
            consulta = cacheada->second.get();
        else
        {
            if (!fContexto)
                throw EBaseException("sem acesso ao banco de dados");
            avulsa = fContexto->abrirConsulta(sql);
            consulta = avulsa.get();
        }
        std::string resultado = consulta->procurar(campoChave, valor, campoRetorno).value_or(std::string());
        // Stored only after the lookup succeeded, so a query that failed is run again next time.
        if (avulsa && !chave.empty())
            fConsultasTabelas[chave] = std::move(avulsa);
        return resultado;
    }
    catch (const std::exception&)
    {
        // Where dadoTabela answers with an empty text, a failure here stops the evaluation. Every
        // cause, including the absent context above, ends in this one message.
        throw ESemanticError("Falha na execução da consulta na função \"dadoConsulta\"");
    }
}

void TPontoEvaluate::loadDefs()
{
    TGeralEvaluate::loadDefs();
    // Monday comes first to match DayOfTheWeek, which counts from 1 for Monday to 7 for Sunday;
    // setDiaSemana relies on this order.
    const char* const nomes[7] = {"segunda", "terca", "quarta", "quinta", "sexta", "sabado", "domingo"};
    for (int i = 0; i < 7; ++i)
        fDias[i] = addVariable(nomes[i], tfLogico, false);
    fCodEscala = addVariable("codEscala", tfTexto, std::string());
}

void TPontoEvaluate::setDiaSemana(TDateTime dia)
{
    // All days are cleared first, so exactly one is true even when the evaluator is used again for
    // another date. A Wednesday gives 3 and sets index 2, "quarta".
    for (PVariable v : fDias)
        v->value = false;
    fDias[DayOfTheWeek(dia) - 1]->value = true;
}

void TPontoEvaluate::setCodEscala(const std::string& codEscala) { fCodEscala->value = codEscala; }

void TFolhaIntegracaoEvaluate::loadDefs()
{
    TGeralEvaluate::loadDefs();
    fValor = addVariable("valorinformado", tfDecimal, Currency());
    fCodCentroCusto = addVariable("codigocentrocusto", tfTexto, std::string());
    fCodHierarquia = addVariable("codigohierarquia", tfTexto, std::string());
    fIdPrestacaoServico = addVariable("idPrestacaoServico", tfInteiro, std::string());
    // Only the columns are known at this point, enough for formulas to name them; the rows come
    // with setEvento, and until then a field reads as the default of its kind.
    addObject("evento").table = tabelaFormula("fp_eventos");
}

// The event has no parent or key column, so binding it needs no other object first and can be
// repeated for each event.
void TFolhaIntegracaoEvaluate::setEvento(IDadosFormula* dados) { getObjectSupport("evento").query = dados; }
void TFolhaIntegracaoEvaluate::setEvento(TDataSet& dados) { setEvento(adaptar(getObjectSupport("evento"), dados)); }
void TFolhaIntegracaoEvaluate::setCodCentroCusto(const std::string& codigo) { fCodCentroCusto->value = codigo; }
void TFolhaIntegracaoEvaluate::setCodHieraquia(const std::string& codigo) { fCodHierarquia->value = codigo; }
void TFolhaIntegracaoEvaluate::setIdPrestacaoServico(int64_t id) { fIdPrestacaoServico->value = id; }
// Stored as Currency, so the variable keeps its declared kind and products with integers or
// decimals stay decimal.
void TFolhaIntegracaoEvaluate::setValor(Currency valor) { fValor->value = valor; }
