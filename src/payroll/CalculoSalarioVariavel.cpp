/*
 * Computes the averages of variable pay that enter vacation, 13th salary, termination, maternity,
 * notice and accident payments. The public media methods pass a purpose letter and a period to
 * calcular, which loads the configuration rows for that purpose, drops those that do not apply to
 * the person, gathers a total for each remaining event and turns it into an average. Rows that
 * compose the salary run first, because later prices and formulas build on their sum.
 * Configuration, filters, compiled formulas and the person's record are cached between calls;
 * setCompetencia discards those that depend on the month.
 */
#include "CalculoSalarioVariavel.h"

#include "ADOQuery.h"
#include "AnalysisError.h"
#include "CalculoAdicionais.h"
#include "ColaboradorEvaluate.h"
#include "QueryBuilder.h"
#include "Semantico.h"
#include "Texto.h"
#include "funcoes.h"
#include "uCompetencia.h"
#include "uExceptions.h"
#include "wDebugPortal.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace
{
// A factor of the averages: 1, or one over a whole number (twelve times the months of the 13th, the termination's
// twelfths). It is kept as that fraction, so that an average is the exact quotient of its Currency amounts, rounded
// once to the cent.
struct TFator
{
    // The default is the whole factor 1. The denominator must stay positive, since the comparisons
    // below multiply by it or compare against it.
    int64_t numerador = 1;
    int64_t denominador = 1;

    static TFator umSobre(int64_t n) { return {1, n}; }
    // Cross-multiplied, so that equal fractions match whatever their terms: 1/12 equals 2/24.
    bool operator==(const TFator& o) const { return numerador * o.denominador == o.numerador * denominador; }
    bool inteiro() const { return numerador >= denominador; }
    bool zero() const { return numerador == 0; }
};

// valor × fator × vezes / por, to the cent, halves away from zero.
Currency centavos(Currency valor, TFator fator, int64_t vezes = 1, int64_t por = 1)
{
    // The amount is widened to 128 bits before the products, which keeps them from overflowing 64
    // bits. For 1000.00 with a factor of 1/12 and vezes 5, the result is 5000/12, or 416.67.
    return RoundValueQuociente(static_cast<__int128>(valor.raw()) * fator.numerador * vezes, fator.denominador * por);
}

// 17 January of the year of `data`: people admitted up to it earn the whole year's 13th salary.
TDateTime corte13(TDateTime data)
{
    return EncodeDate(YearOf(data), 1, 17);
}

// Gives the column prefix of the configuration for a purpose. The two 13th-salary letters share
// one set of columns, and 'T' reaches the accident columns through the default.
const char* prefixo(char opcao)
{
    switch (opcao)
    {
    case 'F':
        return "ferias";
    case '3':
    case 'R':
        return "decimo";
    case 'S':
        return "sm";
    case 'A':
        return "aviso";
    default:
        return "acidente";
    }
}

// The purpose code of the eligibility filters.
char codigoFiltro(char opcao)
{
    // The filters use the letters differently: 'R' here is the 13th salary of a termination, which
    // they know as '3', and the notice 'A' is their 'R'. Passing a letter on unconverted would
    // apply the wrong filter.
    switch (opcao)
    {
    case 'R':
        return '3';
    case 'A':
        return 'R';
    default:
        return opcao;
    }
}

// A column that the row lacks reads as empty instead of failing, which suits the names built from
// a prefix. Trailing blanks are cut so that padded codes and flags compare equal.
std::string texto(TDataSet& q, const std::string& campo)
{
    TField* f = q.FindField(campo);
    return f ? TrimRight(f->AsString()) : std::string();
}

// Keeps a missing or null number apart from 0, because calcular has its own default for the first.
std::optional<int> inteiro(TDataSet& q, const std::string& campo)
{
    TField* f = q.FindField(campo);
    if (!f || f->IsNull())
        return std::nullopt;
    return static_cast<int>(f->AsInteger());
}
} // namespace

// One configuration row with the columns of the purpose loaded.
struct TCalculoSalarioVariavel::TConfiguracao
{
    std::string evento, nomeEvento, referenciaEvento;
    // Without a value the row is a general one, which gives way to a row of the same event for the
    // person's own payment group.
    std::optional<long long> grupo;
    bool compoeSalario = false;
    Currency coeficiente;
    std::string codFormulaCalculo, formulaCalculo, codFormulaValidacao, formulaValidacao;
    std::string tipoPesquisa, precoAtual, divideNumOcorrencias, eventoOcorrencia, adtEventoOcorrencia, ultimoValorProp,
        baseReajuste;
    // Null, "0" and "1" lead to different factors in calcular, so null must not be read as one of
    // the others.
    std::optional<std::string> calcIntegralAdmitidos;
    std::optional<int> mediaMeses, mesMaiorValor;
};

struct TCalculoSalarioVariavel::TFormulas
{
    std::unique_ptr<TColaboradorEvaluate> formula;
};

TCalculoSalarioVariavel::TCalculoSalarioVariavel(TADOConnection& conexao, IFormulaContexto* contexto,
                                                 bool adiantamento13, std::function<TDateTime()> hoje)
    : fConexao(conexao), fContexto(contexto), adiantamento13(adiantamento13)
{
    TADOQuery parametros(&fConexao);
    parametros.setSQL("select mostrarSalVal13CheioAdmitidos from fp_parametros_gerais");
    parametros.Open();
    mostrarSalVal13CheioAdmitidos = parametros.FieldByName("mostrarSalVal13CheioAdmitidos").AsString() == "1";
    // The competence defined for the calculation comes first. Otherwise the month is today's, or
    // that of the date returned by hoje when the caller supplies the function.
    const TCompetenciaCalculo competencia = competenciaCalculo(0, 0);
    if (competencia.definida())
        setCompetencia(competencia.mes, competencia.ano);
    else
    {
        const TDateTime agora = hoje ? hoje() : Date();
        setCompetencia(MonthOf(agora), YearOf(agora));
    }
}

TCalculoSalarioVariavel::~TCalculoSalarioVariavel() = default;

void TCalculoSalarioVariavel::setCompetencia(int mes, int ano)
{
    fMes = mes;
    fAno = ano;
    competenciaEmissao = std::make_unique<TCompetencia>();
    competenciaEmissao->setMesAno(static_cast<uint8_t>(mes), static_cast<uint16_t>(ano));
    // Filters, configuration and the person's record were read for the previous month, so they are
    // dropped. Compiled formulas stay, since they receive the competence before each evaluation.
    filtros.reset();
    ultimaMedia.clear(); // the configuration is read again as of the new competence
    pessoaFormula.reset();
}

// Prepares a query as of the current competence, or on the present data when historico is false.
// The caller still has to bind the parameters and open it. The builder is given a pointer to
// competenciaEmissao, so that object must exist by now.
std::unique_ptr<TADOQuery> TCalculoSalarioVariavel::consultaHistorica(TQueryBuilder& builder, bool historico)
{
    builder.setConexaoInterna(&fConexao);
    builder.setModoHistorico(historico);
    builder.setCompetencia(competenciaEmissao.get());
    auto q = std::make_unique<TADOQuery>(&fConexao);
    q->setSQL(builder.getInstruction());
    return q;
}

// Hour and month values above zero take the place of the registered pay in getSalarioBaseCalculo;
// zero leaves the registered pay in force.
void TCalculoSalarioVariavel::setRemuneracaoBase(Currency valorBaseHora, Currency valorBaseDia, Currency valorBaseMes)
{
    fValorBaseHora = valorBaseHora;
    fValorBaseDia = valorBaseDia;
    fValorBaseMes = valorBaseMes;
}

TCalculoSalarioVariavel::TBase TCalculoSalarioVariavel::getSalarioBaseCalculo(int idPessoa, TDateTime dataAdmissao)
{
    TBase b;
    // Read as of the competence, unless the person was admitted in the month after it.
    const bool historico = !(YearOf(IncMonth(dataAdmissao, -1)) == fAno && MonthOf(IncMonth(dataAdmissao, -1)) == fMes);
    // For competence 3/2024 and an admission on 10 April 2024, one month back is 10 March, so the
    // present record is read.
    TQueryBuilder builder("pessoas", "f", true);
    builder.setFields("f.tipoSalario, f.remuneracao, f.idGrupoPagamento, c.ch_mensal");
    builder.addLeftJoin("cargaHoraria", "c", "c.id = f.idCargaHoraria");
    builder.addWhere("f.id = :id");
    auto consulta = consultaHistorica(builder, historico);
    TADOQuery& q = *consulta;
    q.ParamByName("id").setValue(Variant(int64_t{idPessoa}));
    q.Open();
    // An unknown person gets the default base rather than an error.
    if (q.IsEmpty())
        return b;
    b.idGrupoPagamento = static_cast<int>(q.FieldByName("idGrupoPagamento").AsInteger());
    b.cargaHorariaMensal = q.FieldByName("ch_mensal").AsCurrency();
    const Currency remuneracao = q.FieldByName("remuneracao").AsCurrency();
    // The missing unit is derived through the monthly hours: 20.00 an hour with 220 hours gives
    // 4400.00 a month, and a monthly 4400.00 gives 20.00 an hour. Without monthly hours the hourly
    // value of a monthly worker is 0, which avoids a division by zero.
    if (q.FieldByName("tipoSalario").AsString() == "1") // paid by the hour
    {
        b.hora = fValorBaseHora > Currency() ? fValorBaseHora : remuneracao;
        b.mes = fValorBaseMes > Currency() ? fValorBaseMes : RoundValue(remuneracao * b.cargaHorariaMensal, 2);
    }
    else
    {
        b.hora = fValorBaseHora > Currency()         ? fValorBaseHora
                 : b.cargaHorariaMensal > Currency() ? RoundValue(remuneracao / b.cargaHorariaMensal, 2)
                                                     : Currency();
        b.mes = fValorBaseMes > Currency() ? fValorBaseMes : remuneracao;
    }
    return b;
}

// Loads into configuracao the rows marked for the purpose, with its prefixed columns mapped to
// common fields, so that calcular need not know which purpose it serves. It returns at once when
// the same column was the last one loaded.
void TCalculoSalarioVariavel::abreConsulta(char opcao)
{
    const std::string coluna = std::string(prefixo(opcao)) + "_incide";
    if (coluna == ultimaMedia)
        return;
    TQueryBuilder builder("fp_salario_variavel", "sv", true);
    builder.setFields("sv.*, e.nome as NomeEvento, e.referencia as referenciaEvento, e.coeficiente,"
                      " f.formula as formulaCalculo, f1.formula as formulaValidacao");
    builder.addLeftJoin("fp_eventos", "e", "e.codigo = sv.evento");
    builder.addLeftJoin("formulas", "f", "f.codigo = sv.codFormulaCalculo");
    builder.addLeftJoin("formulas", "f1", "f1.codigo = sv.codFormulaValidacao");
    builder.addWhere("sv." + coluna + " = '1'" +
                     (opcao == '3' && adiantamento13 ? " and sv.decimo_incideAdiantamento = '1'" : ""));
    // calcular depends on this order: composing events must have added to valorComposicao before
    // the other events use it for their hour price or formula.
    builder.setOrderBy("evento_compoesalario desc, sv.id");
    auto consulta = consultaHistorica(builder);
    TADOQuery& q = *consulta;
    q.Open();
    const std::string x = std::string(prefixo(opcao)) + "_";
    configuracao.clear();
    gruposEspecificos.clear();
    for (q.First(); !q.Eof(); q.Next())
    {
        TConfiguracao c;
        c.evento = texto(q, "evento");
        c.nomeEvento = texto(q, "NomeEvento");
        c.referenciaEvento = texto(q, "referenciaEvento");
        if (!q.FieldByName("idGrupoPagamento").IsNull())
        {
            c.grupo = q.FieldByName("idGrupoPagamento").AsInteger();
            // Collected for the whole configuration beforehand, since a general row may come
            // before the specific row that overrides it.
            gruposEspecificos.emplace_back(c.evento, *c.grupo);
        }
        c.compoeSalario = texto(q, "evento_compoesalario") == "1";
        c.coeficiente = q.FieldByName("coeficiente").AsCurrency();
        c.codFormulaCalculo = texto(q, "codFormulaCalculo");
        c.formulaCalculo = q.FieldByName("formulaCalculo").AsString();
        c.codFormulaValidacao = texto(q, "codFormulaValidacao");
        c.formulaValidacao = q.FieldByName("formulaValidacao").AsString();
        c.tipoPesquisa = texto(q, x + "tipoPesquisa");
        c.precoAtual = texto(q, x + "precoAtual");
        c.divideNumOcorrencias = texto(q, x + "divideNumOcorrencias");
        c.mediaMeses = inteiro(q, x + "mediaMeses");
        c.mesMaiorValor = inteiro(q, x + "mesMaiorValor");
        c.eventoOcorrencia = texto(q, "decimo_eventoOcorrencia");
        c.adtEventoOcorrencia = texto(q, "decimo_adtEventoOcorrencia");
        c.ultimoValorProp = texto(q, "decimo_ultimoValorProp");
        if (!q.FieldByName("decimo_calcIntegralAdmitidos").IsNull())
            c.calcIntegralAdmitidos = texto(q, "decimo_calcIntegralAdmitidos");
        c.baseReajuste = texto(q, "ferias_baseReajuste");
        configuracao.push_back(std::move(c));
    }
    ultimaMedia = coluna;
}

// Returns reference and value summed by month, keyed by year and month. A month without payroll
// rows has no key, which calcular distinguishes from a month that sums to 0. Year and month are
// compared as one number, so November 2023 to February 2024 runs from 202311 to 202402.
std::map<std::pair<int, int>, std::pair<Currency, Currency>>
TCalculoSalarioVariavel::valoresMensais(int idPessoa, const std::string& evento, TDateTime primeiro, TDateTime ultimo)
{
    TADOQuery q(&fConexao);
    q.setSQL("select k.ano, k.mes, sum(u.referencia) referencia, sum(u.valor) valor from ("
             "select idProcesso, referencia, valor from fp_calculado where idPessoa = :p1 and evento = :e1 union "
             "select idProcesso, referencia, valor from fp_calculado_transferido where idPessoa = :p2 and evento = :e2"
             ") u join fp_processos p on p.id = u.idProcesso join competencias k on k.id = p.idCompetencia"
             " where k.ano * 100 + k.mes between :ini and :fim group by k.ano, k.mes order by k.ano, k.mes");
    for (const char* p : {"p1", "p2"})
        q.ParamByName(p).setValue(Variant(int64_t{idPessoa}));
    for (const char* e : {"e1", "e2"})
        q.ParamByName(e).setValue(evento);
    q.ParamByName("ini").setValue(Variant(int64_t{YearOf(primeiro) * 100 + MonthOf(primeiro)}));
    q.ParamByName("fim").setValue(Variant(int64_t{YearOf(ultimo) * 100 + MonthOf(ultimo)}));
    q.Open();
    std::map<std::pair<int, int>, std::pair<Currency, Currency>> meses;
    for (q.First(); !q.Eof(); q.Next())
        meses[{static_cast<int>(q.FieldByName("ano").AsInteger()),
               static_cast<int>(q.FieldByName("mes").AsInteger())}] = {q.FieldByName("referencia").AsCurrency(),
                                                                       q.FieldByName("valor").AsCurrency()};
    return meses;
}

// No value means that the person has no such fixed event in the competence, and calcular then
// leaves the event out. That differs from a fixed value of 0, which is kept.
std::optional<Currency> TCalculoSalarioVariavel::valorFixo(int idPessoa, const std::string& evento)
{
    TQueryBuilder builder("fp_eventos_fixos", "", true);
    builder.setFields("valor");
    builder.addWhere("idPessoa=:P0 and evento=:P1");
    auto consulta = consultaHistorica(builder);
    TADOQuery& q = *consulta;
    q.ParamByName("P0").setValue(Variant(int64_t{idPessoa}));
    q.ParamByName("P1").setValue(evento);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return q.FieldByName("valor").AsCurrency();
}

// Loads the record that the formulas read their person data from. It is kept for the following
// events of the same person, and its data set stays open because the evaluators are handed the
// data set itself.
void TCalculoSalarioVariavel::carregarPessoaFormula(int idPessoa)
{
    if (pessoaFormula && fIdPessoaFormula == idPessoa)
        return;
    TQueryBuilder builder("pessoas", "p", true);
    builder.setFields("p.*, c.ch_mensal, c.ch_semanal, c.ch_dsr");
    builder.addLeftJoin("cargahoraria", "c", "c.id = p.idCargaHoraria");
    builder.addWhere("p.id = :id");
    auto q = consultaHistorica(builder);
    q->ParamByName("id").setValue(Variant(int64_t{idPessoa}));
    q->Open();
    pessoaFormula = std::move(q);
    fIdPessoaFormula = idPessoa;
}

TColaboradorEvaluate* TCalculoSalarioVariavel::formula(const std::string& codigo, const std::string& textoFormula,
                                                       bool calculo)
{
    // Calculation and validation have separate caches, as one code compiled for a decimal result
    // cannot serve where a logical one is expected.
    auto& cache = calculo ? formulasCalculo : formulasValidacao;
    auto& entrada = cache[codigo];
    if (!entrada)
    {
        entrada = std::make_unique<TFormulas>();
        try
        {
            entrada->formula =
                compilarFormula<TColaboradorEvaluate>(textoFormula, calculo ? tfDecimal : tfLogico, fContexto);
        }
        catch (const EAnalysisError& e)
        {
            // The empty entry must go, or the next call would find it and return a null formula. A
            // formula that cannot be parsed stops the calculation, unlike one that fails while
            // being evaluated.
            cache.erase(codigo);
            const std::string mensagem =
                "A fórmula " + codigo + " do salário variável não pôde ser analisada: " + e.getMessage();
            getDebug().log(dpPortal, mensagem);
            throw EBaseException(mensagem);
        }
    }
    return entrada->formula.get();
}

// Runs the row's formula over an average. valor is the amount to transform and composicao the sum
// of the composing events so far, which is also added to the base month pay. A row without a
// formula, or an evaluation that throws, gives 0; a parsing error passes through because the
// compilation lies outside the try.
Currency TCalculoSalarioVariavel::avaliarCalculo(const TConfiguracao& c, int idPessoa, Currency valor,
                                                 Currency composicao)
{
    if (c.codFormulaCalculo.empty() || Trim(c.formulaCalculo).empty())
        return Currency();
    TColaboradorEvaluate* eval = formula(c.codFormulaCalculo, c.formulaCalculo, true);
    carregarPessoaFormula(idPessoa);
    try
    {
        eval->setCompetencia(fMes, fAno);
        eval->setColaborador(*pessoaFormula);
        eval->setRecarregarVariaveis(true);
        eval->setFinalidadeCalculo(fFinalidadeSV == fsvProvisao ? "provisao" : "");
        eval->setValor(valor);
        eval->setRemuneracaoVariavel(fValorBaseMes + composicao, composicao);
        return eval->evaluate().asCurrency();
    }
    catch (const std::exception&)
    {
        return Currency();
    }
}

bool TCalculoSalarioVariavel::avaliarValidacao(const TConfiguracao& c, int idPessoa)
{
    // calcular asks only when the row has a validation code, so a code whose formula text is blank
    // excludes the event.
    if (Trim(c.formulaValidacao).empty())
        return false;
    TColaboradorEvaluate* eval = formula(c.codFormulaValidacao, c.formulaValidacao, false);
    carregarPessoaFormula(idPessoa);
    try
    {
        eval->setCompetencia(fMes, fAno);
        eval->setColaborador(*pessoaFormula);
        eval->setFinalidadeCalculo(fFinalidadeSV == fsvProvisao ? "provisao" : "");
        return eval->evaluate().asBool();
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// Finds what a gratification event pays now. The gratification of the person's function comes
// first, provided the function did not change after the competence; failing that, an incorporated
// one is looked up. When neither exists the result is empty, and calcular averages the months
// instead.
std::optional<Currency> TCalculoSalarioVariavel::gratificacao(int idPessoa, const std::string& evento)
{
    const TDateTime fimCompetencia = ultimoDiaMes(fMes, fAno);
    TADOQuery funcao(&fConexao);
    funcao.setSQL("select max(r.dataalteracao) ultimaAlteracao, p.codFuncao, p.id from pessoas p"
                  " left join pessoas_registroalteracao r on r.idPessoa = p.id and (r.tipo = 'F' or r.tipo is null)"
                  " where p.id = :id group by p.codfuncao, p.id");
    funcao.ParamByName("id").setValue(Variant(int64_t{idPessoa}));
    funcao.Open();
    if (funcao.IsEmpty())
        return std::nullopt;
    // numeroStep selects one of the twenty value columns: step 3 reads valor_step3. A number
    // outside 1 to 20 gives 0 instead of a lookup of a column that does not exist.
    const auto passo = [](TDataSet& q) {
        const int64_t n = q.FieldByName("numeroStep").AsInteger();
        TField* f = n >= 1 && n <= 20 ? q.FindField("valor_step" + std::to_string(n)) : nullptr;
        return f ? f->AsCurrency() : Currency();
    };
    std::string degraus;
    for (int n = 1; n <= 20; ++n)
        degraus += ", s.valor_step" + std::to_string(n);
    // A change dated 5 April 2024 rules this branch out for competence 3/2024, since codFuncao
    // would then be the function held after the change.
    if (DateOf(funcao.FieldByName("ultimaAlteracao").AsDateTime()) <= fimCompetencia)
    {
        TADOQuery g(&fConexao);
        g.setSQL("select f.id idGratificacao, f.codFuncao, g.incorporavel, g.deduzir_valorIncorporado,"
                 " g.eventoGratificacao evento, g.eventoIncorporado, f.numeroStep" +
                 degraus +
                 " from cs_gratificacoes_funcoes f join cs_tabela_gratificacoes g on g.codigo = f.codGratificacao"
                 " left join cs_salarios_steps s on s.id = f.idClasseTabela"
                 " where f.codFuncao = :funcao and g.eventoGratificacao = :evento order by f.codFuncao, "
                 "g.eventoGratificacao");
        g.ParamByName("funcao").setValue(funcao.FieldByName("codFuncao").AsString());
        g.ParamByName("evento").setValue(evento);
        g.Open();
        if (!g.IsEmpty())
        {
            Currency valor = passo(g);
            if (g.FieldByName("deduzir_valorIncorporado").AsString() == "1")
            {
                // What the person already incorporated of it: by the gratification, else by its incorporated event.
                TADOQuery inc(&fConexao);
                inc.setSQL("select sum(valor) total, count(*) n from fp_pessoas_composicaoSalario"
                           " where idPessoa = :p and idGratificacaoFuncao = :g union all"
                           " select sum(valor), count(*) from fp_pessoas_composicaoSalario"
                           " where idPessoa = :p2 and evento = :e");
                inc.ParamByName("p").setValue(Variant(int64_t{idPessoa}));
                inc.ParamByName("p2").setValue(Variant(int64_t{idPessoa}));
                inc.ParamByName("g").setValue(Variant(g.FieldByName("idGratificacao").AsInteger()));
                inc.ParamByName("e").setValue(g.FieldByName("eventoIncorporado").AsString());
                inc.Open();
                // Each half of the union is an aggregate and returns a row even when nothing
                // matched, so the count tells whether there was something to deduct. Stopping at
                // the first match keeps one incorporation from being deducted twice.
                for (inc.First(); !inc.Eof(); inc.Next())
                    if (inc.FieldByName("n").AsInteger() > 0)
                    {
                        valor -= inc.FieldByName("total").AsCurrency();
                        break;
                    }
            }
            return valor;
        }
    }
    TADOQuery incorporadas(&fConexao);
    incorporadas.setSQL(
        "select c.evento, f.numeroStep" + degraus +
        " from fp_pessoas_composicaoSalario c join cs_gratificacoes_funcoes f on f.id = c.idGratificacaoFuncao"
        " left join cs_salarios_steps s on s.id = f.idClasseTabela"
        " where c.idPessoa = :p and c.evento = :e and c.dataIncorporacao <= :fim"
        " order by c.evento, c.dataincorporacao");
    incorporadas.ParamByName("p").setValue(Variant(int64_t{idPessoa}));
    incorporadas.ParamByName("e").setValue(evento);
    incorporadas.ParamByName("fim").setValue(Variant(fimCompetencia));
    incorporadas.Open();
    if (incorporadas.IsEmpty())
        return std::nullopt;
    // The rows are ordered by date of incorporation, so this takes the step of the earliest one
    // dated up to the end of the competence.
    return passo(incorporadas);
}

// Typed values exist for notice, vacation and termination only. The data set is optional, and
// valorDigitado and gravarValorReal dereference it unchecked, so this test must come before them.
bool TCalculoSalarioVariavel::usaDigitados(char opcao) const
{
    return qrSalarioVariavelDigitado && (opcao == 'A' || opcao == 'F' || opcao == 'R');
}

// Returns the month's value from the caller's data set, adding a record with the computed value
// when there is none. A later run therefore finds the record and keeps what was typed into it. The
// vacation or termination id narrows the search only when it is above 0.
Currency TCalculoSalarioVariavel::valorDigitado(char opcao, const std::string& evento, int ano, int mes,
                                                TDateTime inicio, Currency valor)
{
    TDataSet& d = *qrSalarioVariavelDigitado;
    const bool ferias = opcao == 'F';
    const int id = ferias ? idFerias : idRescisao;
    std::string campos = "mesEvento;anoEvento;tipoSalarioVariavel;evento";
    std::vector<Variant> valores{Variant(mes), Variant(ano), Variant(std::string(1, opcao)), Variant(evento)};
    if (id > 0)
    {
        campos += ferias ? ";idFerias" : ";idRescisao";
        valores.emplace_back(id);
    }
    if (!d.Locate(campos, valores))
    {
        d.Append();
        // A record belongs either to a vacation or to a termination, so the other id is cleared.
        d.FieldByName(ferias ? "idFerias" : "idRescisao").setValue(id > 0 ? Variant(id) : Variant::Null());
        d.FieldByName(ferias ? "idRescisao" : "idFerias").Clear();
        d.FieldByName("mesEvento").setAsInteger(mes);
        d.FieldByName("anoEvento").setAsInteger(ano);
        d.FieldByName("evento").setAsString(evento);
        d.FieldByName("inicioPeriodoAquisitivo").setAsDateTime(inicio);
        d.FieldByName("valor").setAsCurrency(valor);
        d.FieldByName("tipoSalarioVariavel").setAsString(std::string(1, opcao));
        d.FieldByName("alterado").setAsString("0");
        d.Post();
    }
    // A typed value replaces the computed one.
    return d.FieldByName("valor").AsCurrency();
}

// Stores the event's final average on its monthly records. They are matched by event, purpose and
// period start, so inicio must be the date that valorDigitado wrote for the same calculation.
void TCalculoSalarioVariavel::gravarValorReal(char opcao, const std::string& evento, TDateTime inicio, Currency valor)
{
    TDataSet& d = *qrSalarioVariavelDigitado;
    for (d.First(); !d.Eof(); d.Next())
        if (TrimRight(d.FieldByName("evento").AsString()) == evento &&
            d.FieldByName("tipoSalarioVariavel").AsString() == std::string(1, opcao) &&
            DateOf(d.FieldByName("inicioPeriodoAquisitivo").AsDateTime()) == DateOf(inicio))
        {
            d.Edit();
            d.FieldByName("valorReal").setAsCurrency(valor);
            d.Post();
        }
}

namespace
{
// The caller's value of the event in a month, when its data set has the month.
std::optional<std::pair<Currency, Currency>> valorMesAtual(TDataSet* valores, const std::string& evento, int ano,
                                                           int mes)
{
    if (!valores || !valores->Locate("evento;mes;ano", {Variant(evento), Variant(mes), Variant(ano)}))
        return std::nullopt;
    TField* referencia = valores->FindField("referencia");
    return std::pair{referencia ? referencia->AsCurrency() : Currency(), valores->FieldByName("valor").AsCurrency()};
}

// Fills the first free of twelve slots, a slot being free while its year is empty. Calls in month
// order therefore keep the list in that order, and a month beyond the twelfth is not recorded.
void registrarMes(TEventoMedia& e, int ano, int mes, Currency valor)
{
    for (size_t i = 0; i < 12; ++i)
        if (e.anos[i].empty())
        {
            char a[8];
            std::snprintf(a, sizeof a, "%04d", ano);
            e.anos[i] = a;
            e.mes[i] = mes;
            e.meses[i].valor = valor;
            return;
        }
}

// The sum of the `k` highest months, which are marked.
Currency maioresMeses(TEventoMedia& e, int k)
{
    std::vector<size_t> ordem;
    for (size_t i = 0; i < 12; ++i)
        ordem.push_back(i);
    // Positions are sorted rather than the months, which stay in calendar order. On equal values
    // the earlier month wins. For 100, 300 and 200 with k = 2, the second and third are marked and
    // the sum is 500.
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) {
        return RoundValue(e.meses[a].valor, 2) > RoundValue(e.meses[b].valor, 2);
    });
    Currency soma;
    for (int i = 0; i < k && i < 12; ++i)
    {
        e.meses[ordem[static_cast<size_t>(i)]].marcado = true;
        soma += RoundValue(e.meses[ordem[static_cast<size_t>(i)]].valor, 2);
    }
    return soma;
}
} // namespace

// The common calculation behind the public averages. p is the purpose letter, d0 the admission, s
// and e the period, and avos the twelfths due, which are 0 outside the 13th salary. It fixes the
// window, then takes each configured event through filters, total, divisor and factors, and adds
// the result to the sums of TMedia.
TMedia TCalculoSalarioVariavel::calcular(char p, int idPessoa, TDateTime d0, TDateTime s, TDateTime e, int avos)
{
    const TBase base = getSalarioBaseCalculo(idPessoa, d0);
    const Currency h = base.hora, cargaMensal = base.cargaHorariaMensal;
    if (p == 'S' || p == 'T')
    {
        // Maternity and accident replace the period by the six months before the month of e, cut
        // at the admission. An e of 10 July 2024 becomes 30 June, and s becomes 30 January.
        e = IncMonth(ultimoDiaMes(MonthOf(e), YearOf(e)), -1);
        s = std::max(IncMonth(e, -5), d0);
    }
    const bool decimo = p == '3' || p == 'R';
    int m13 = 1;
    TFator f13;
    // Someone who started after 17 January has fewer months to average. From 1 April to 31
    // December m13 is 9 and the factor is 1/108: one ninth for the monthly average and one twelfth
    // for each twelfth due.
    if (decimo && s > corte13(s))
    {
        m13 = MonthOf(e) - MonthOf(s) < 1 ? 1 : MonthOf(e) - MonthOf(s) + 1;
        f13 = TFator::umSobre(12 * m13);
    }
    // Counts the months the period touches, both ends included: March to August is 6, and November
    // to February is 13 - 11 + 2 = 4. Across years the result is capped at 12.
    const int pm = YearOf(s) == YearOf(e) ? std::max(0, MonthOf(e) - MonthOf(s) + 1)
                                          : std::max(0, std::min(12, 13 - MonthOf(s) + MonthOf(e)));
    int sm = 0;
    if (d0 <= e)
    {
        // sm counts the months of service up to e and later limits how many are averaged. Someone
        // admitted on 20 March worked 12 days of that month, which a termination does not count,
        // while vacation, notice and the ordinary 13th do. Maternity and accident leave out the
        // admission month and need 15 days of a later one.
        const int diasAdmissao = static_cast<int>(ultimoDiaMes(MonthOf(d0), YearOf(d0)) - d0) + 1;
        if (p == '3' || p == 'F' || p == 'A' || (p == 'R' && diasAdmissao >= 15))
            ++sm;
        for (TDateTime mes = ultimoDiaMes(MonthOf(d0), YearOf(d0)) + 1; mes <= e; mes = IncMonth(mes, 1))
            if ((p != 'S' && p != 'T') || e - mes + 1 >= 15)
                ++sm;
    }
    if (!filtros)
        filtros = std::make_unique<TConfiguracoesSalarioVariavel>(fConexao, fContexto, codigoFiltro(p), fMes, fAno);
    // The filters are created once for a competence and then serve different purposes, so the
    // purpose is set again on each call.
    filtros->setAplicacao(codigoFiltro(p));
    abreConsulta(p);

    TMedia media;
    // There is one slot for each configuration row, but i moves on only when a row is complete. A
    // row left by continue hands its slot to the next one, which is why the slot is reset on
    // entry.
    media.eventos.resize(configuracao.size());
    size_t i = 0;
    for (const TConfiguracao& c : configuracao)
    {
        if (!filtros->calcularEvento(idPessoa, c.evento, codigoFiltro(p)))
            continue;
        if (c.grupo && *c.grupo != base.idGrupoPagamento)
            continue;
        // A general row yields to a specific one: if an event has a general row and one for group
        // 3, a person of group 3 gets the specific row alone and is not counted twice.
        if (!c.grupo && std::any_of(gruposEspecificos.begin(), gruposEspecificos.end(), [&](const auto& g) {
                return g.first == c.evento && g.second == base.idGrupoPagamento;
            }))
            continue;
        const std::string t = c.tipoPesquisa;
        // A type "2" event is left out of a January 13th salary whose period ended in an earlier
        // year.
        if (decimo && t == "2" && fMes == 1 && EncodeDate(fAno, 1, 1) > e)
            continue;
        TEventoMedia& entrada = media.eventos[i];
        entrada = TEventoMedia{};
        entrada.evento = c.evento;
        entrada.nomeEvento = c.nomeEvento;
        if (decimo)
            entrada.discriminante = adiantamento13 ? c.adtEventoOcorrencia : c.eventoOcorrencia;
        if (!c.codFormulaValidacao.empty() && !avaliarValidacao(c, idPessoa))
            continue;
        // For these events the hours are averaged instead of the money, and the average is priced
        // at today's hour value, so old months follow the current pay.
        const bool horaPrecoAtual = c.referenciaEvento == "H" && c.precoAtual == "1";
        Currency precoHora;
        if (horaPrecoAtual)
        {
            // With a coefficient of 1.5 and an hour of 20.00 the price is 30.00. If composing
            // events have already added 440.00 over 220 monthly hours, the hour rises by 2.00 and
            // the price becomes 33.00.
            precoHora = RoundValue(c.coeficiente * h, 2);
            if (media.valorComposicao > Currency() && cargaMensal > Currency())
                precoHora = RoundValue(c.coeficiente * (media.valorComposicao / cargaMensal + h), 2);
        }

        Currency total;
        int divisor = 0, ocorrencias = 0;
        const std::optional<Currency> grat = t == "6" ? gratificacao(idPessoa, c.evento) : std::nullopt;
        if (grat)
        {
            // Averaged as it is paid now.
            total = *grat;
            if (total > Currency())
                registrarMes(entrada, fAno, fMes, total);
            // A single current amount counts as one occurrence over one month, so the division
            // below leaves it whole.
            divisor = ocorrencias = 1;
        }
        else if (t == "5")
        {
            total = avaliarCalculo(c, idPessoa, Currency(), media.valorComposicao);
            registrarMes(entrada, fAno, fMes, total);
            divisor = ocorrencias = 1;
        }
        else if (t == "3")
        {
            // Without a fixed value the slot is emptied and the event adds nothing to the sums.
            const std::optional<Currency> fixo = valorFixo(idPessoa, c.evento);
            if (!fixo)
            {
                entrada = TEventoMedia{};
                continue;
            }
            total = *fixo;
            registrarMes(entrada, fAno, fMes, total);
            divisor = ocorrencias = 1;
        }
        else
        {
            // The number of months starts from the configured one, or 6 for maternity and 12
            // otherwise. It is then held to the months of the period for types "2" and "6", and to
            // the months of service. With 12 configured and 5 months served, n is 5.
            int n = c.mediaMeses.value_or(p == 'S' ? 6 : 12);
            if (t == "2" || t == "6")
                n = std::min(n, pm);
            n = std::min(n, sm);
            TDateTime ultimo;
            // Types "1" and "4" look back from the competence rather than from the period. A
            // vacation period from 10 March 2023 to 9 March 2024 touches March twice, so its
            // window ends in February and covers twelve months, not thirteen.
            if (p == 'S' || p == 'T')
                ultimo = e;
            else if (t == "1" || t == "4")
                ultimo = considerarMesAtual ? EncodeDate(fAno, fMes, 1) : IncMonth(EncodeDate(fAno, fMes, 1), -1);
            else if ((t == "2" || t == "6") && p == 'F' && YearOf(e) == YearOf(s) + 1 && MonthOf(e) == MonthOf(s))
                ultimo = IncMonth(EncodeDate(YearOf(e), MonthOf(e), 1), -1);
            else
                ultimo = e;
            ultimo = EncodeDate(YearOf(ultimo), MonthOf(ultimo), 1);
            // Both ends are included: 3 months ending in June start in April. When n is 0 there is
            // nothing to average, and neither the query nor the loop runs.
            const TDateTime primeiro = IncMonth(ultimo, -(n - 1));
            const auto meses = n > 0 ? valoresMensais(idPessoa, c.evento, primeiro, ultimo)
                                     : std::map<std::pair<int, int>, std::pair<Currency, Currency>>{};
            const bool digitados = usaDigitados(p);
            for (TDateTime mes = primeiro; n > 0 && mes <= ultimo; mes = IncMonth(mes, 1))
            {
                // The caller's figures for a month come before the stored payroll, so a month
                // still being calculated can take part.
                std::optional<std::pair<Currency, Currency>> achado =
                    valorMesAtual(qrValoresMesAtual, c.evento, YearOf(mes), MonthOf(mes));
                if (!achado)
                    if (const auto it = meses.find({YearOf(mes), MonthOf(mes)}); it != meses.end())
                        achado = it->second;
                Currency v = achado ? (horaPrecoAtual ? achado->first : achado->second) : Currency();
                if (digitados)
                    v = valorDigitado(p, c.evento, YearOf(mes), MonthOf(mes), s, v);
                registrarMes(entrada, YearOf(mes), MonthOf(mes), v);
                if (t != "4")
                {
                    // Without typed values a month the payroll has counts, even with 0.
                    if (digitados ? v > Currency() : achado.has_value())
                    {
                        total += v;
                        ++ocorrencias;
                    }
                }
                else
                {
                    // Type "4" wants the last positive value, so each one overwrites the previous:
                    // 100, 0, 80, 0 ends as 80.
                    if (digitados || v > Currency())
                        ++ocorrencias;
                    if (v > Currency())
                        total = v;
                }
            }
            // The divisor follows how the total was formed: 1 for a single value, the months with
            // an occurrence when so configured or for the notice of an intermittent contract, and
            // otherwise the months of the window. If the highest 6 of 12 months are asked for, it
            // is 6.
            if (t == "4")
                divisor = 1;
            else if (c.divideNumOcorrencias == "1" || (p == 'A' && contratoIntermitente))
                divisor = ocorrencias;
            else
                divisor = c.mesMaiorValor && *c.mesMaiorValor > 0 ? std::min(n, *c.mesMaiorValor) : n;
            // Replaces the sum of the window by that of the highest months, matching the divisor
            // chosen above.
            if (c.mesMaiorValor && *c.mesMaiorValor >= 1 && t != "4")
                total = maioresMeses(entrada, *c.mesMaiorValor);
            // Nothing was paid, nothing can be typed and no formula could supply a value, so the
            // event is left out.
            if (ocorrencias == 0 && c.codFormulaCalculo.empty() && !digitados)
            {
                entrada = TEventoMedia{};
                continue;
            }
        }

        // Factors: the average's and the full value's.
        const bool integralAdmitidos = d0 <= corte13(s);
        TFator f;
        // A fixed value, a last value or a current gratification is not a sum over months, so it
        // normally enters whole. It is reduced by f13 only when the configuration asks for it and
        // the person was admitted after 17 January with fewer than 12 months.
        const bool fixoOuUltimo = t == "3" || t == "4" || grat.has_value();
        if (!fixoOuUltimo)
        {
            if (p == 'R')
                f = !c.calcIntegralAdmitidos || *c.calcIntegralAdmitidos == "1" ? f13
                                                                                : (integralAdmitidos ? f13 : TFator{});
            else
                f = f13;
        }
        else if (((p == '3' && c.ultimoValorProp == "1") ||
                  (p == 'R' && (!c.calcIntegralAdmitidos || *c.calcIntegralAdmitidos == "0"))) &&
                 m13 < 12 && !integralAdmitidos)
            f = f13;
        // The full value shares the average's factor, except in a termination of someone admitted
        // after 17 January, where the configuration can make it one over the twelfths due. A total
        // of 900.00 with 9 twelfths then gives 100.00.
        TFator fc = f;
        if (p == 'R' && !integralAdmitidos && c.calcIntegralAdmitidos && *c.calcIntegralAdmitidos != "0" &&
            avosDecimoRescisao > 0)
            fc = TFator::umSobre(avosDecimoRescisao);

        // The event's result.
        if (c.compoeSalario)
        {
            // A composing event is computed even when no month counted, so its divisor must be at
            // least 1.
            divisor = std::max(divisor, 1);
            if (f.zero())
                f = TFator::umSobre(12);
        }
        // For these events the total is a percentage of the month's base pay: 10 on 3000.00
        // becomes 300.00.
        if (c.referenciaEvento == "P" && (t == "3" || t == "5"))
            total = RoundValue(total * base.mes / Currency(100), 2);
        entrada.total = total;
        if (divisor > 0 && avos > 0)
        {
            // Divides by the smaller of the two counts, so few twelfths are not diluted over a
            // longer window: 1200.00 with divisor 12 and 4 twelfths gives 300.00. An hour event is
            // then priced.
            entrada.totalProporcional = RoundValue(total / Currency(std::min(divisor, avos)), 2);
            if (horaPrecoAtual)
                entrada.totalProporcional = RoundValue(entrada.totalProporcional * precoHora, 2);
        }
        Currency a, vc;
        if (divisor > 0)
        {
            vc = centavos(total, fc);
            // Two ways to the average. Normally the total is divided by its months: 1200.00 over
            // 12 is 100.00. When f is the reduced 13th factor, which already holds the months, the
            // twelfths multiply it instead: 5400.00 from April to December with 9 twelfths is 5400
            // × 9 / 108 = 450.00.
            if (f13.inteiro() || f13 != f || integralAdmitidos)
                a = centavos(total, f, 1, divisor);
            else
                a = centavos(total, f, avos);
        }
        entrada.calcularAdmitidosIntegral13 =
            p == '3' && (t == "3" || t == "4") && c.ultimoValorProp == "1" && !integralAdmitidos;
        // Here a and vc are hours. They are kept as such and also priced, each product rounded to
        // the cent.
        if (horaPrecoAtual)
        {
            entrada.mediaHora = a;
            entrada.mediaHoraCheio = vc;
            entrada.mediaReal = RoundValue(a * precoHora, 2);
            entrada.mediaRealCheio = RoundValue(vc * precoHora, 2);
        }
        else
        {
            entrada.mediaReal = a;
            entrada.mediaRealCheio = vc;
        }
        // The formula receives the plain average, in hours for an event priced by the hour, and
        // its result replaces the money amounts. The full value is evaluated against the full
        // composition, so the two sets of sums do not mix.
        if (!c.codFormulaCalculo.empty() && ocorrencias > 0)
        {
            const Currency real = horaPrecoAtual ? entrada.mediaHora : entrada.mediaReal;
            const Currency cheio = horaPrecoAtual ? entrada.mediaHoraCheio : entrada.mediaRealCheio;
            entrada.mediaReal = avaliarCalculo(c, idPessoa, real, media.valorComposicao);
            entrada.mediaRealCheio = avaliarCalculo(c, idPessoa, cheio, media.valorComposicaoCheio);
            entrada.totalProporcional = avaliarCalculo(c, idPessoa, entrada.totalProporcional, media.valorComposicao);
        }
        media.valor += entrada.mediaReal;
        media.valorCheio += entrada.mediaRealCheio;
        media.totalProporcional += entrada.totalProporcional;
        if (p == 'F' && c.baseReajuste == "1")
            media.valorHoras += entrada.mediaReal;
        // Added after the event has been evaluated, so its own formula and price do not include
        // it, while those of the following events do.
        if (c.compoeSalario)
        {
            media.valorComposicao += entrada.mediaReal;
            media.valorComposicaoCheio += entrada.mediaRealCheio;
        }
        // The typed records get the final figure for display beside the monthly ones; in a
        // termination the general parameter can select the full value instead.
        if (usaDigitados(p))
            gravarValorReal(p, c.evento, s,
                            p == 'R' && mostrarSalVal13CheioAdmitidos ? entrada.mediaRealCheio : entrada.mediaReal);
        ++i;
    }
    return media;
}

// The acquisition period is used as given. Passing 0 twelfths leaves totalProporcional out and has
// the average formed by the divisor.
TMedia TCalculoSalarioVariavel::mediaFerias(int idPessoa, TDateTime dataAdmissao, TDateTime inicioAquisicao,
                                            TDateTime fimAquisicao)
{
    avosDecimo = 0;
    return calcular('F', idPessoa, dataAdmissao, inicioAquisicao, fimAquisicao, 0);
}

TMedia TCalculoSalarioVariavel::mediaDecimo(int idPessoa, TDateTime dataAdmissao, TDateTime dataFim, int avos)
{
    avosDecimo = avos;
    // The period starts on 1 January of the competence's year or on a later admission. For someone
    // admitted on 10 May of that year it starts on 10 May, which brings in the reduced factor.
    return calcular('3', idPessoa, dataAdmissao, std::max(EncodeDate(fAno, 1, 1), dataAdmissao), dataFim, avos);
}

TMedia TCalculoSalarioVariavel::mediaDecimoRescisao(int idPessoa, TDateTime dataAdmissao, TDateTime dataFim, int avos)
{
    avosDecimo = avos;
    // Read by calcular for the factor of the full value, so it must be set before the call.
    avosDecimoRescisao = avos;
    return calcular('R', idPessoa, dataAdmissao, std::max(EncodeDate(fAno, 1, 1), dataAdmissao), dataFim, avos);
}

TMedia TCalculoSalarioVariavel::mediaSalarioMaternidade(int idPessoa, TDateTime dataAdmissao, TDateTime dataInicio,
                                                        TDateTime dataFim)
{
    // calcular derives the six-month window from dataFim and the admission.
    return calcular('S', idPessoa, dataAdmissao, dataInicio, dataFim, 0);
}

TMedia TCalculoSalarioVariavel::mediaAvisoPrevio(int idPessoa, TDateTime dataAdmissao, TDateTime dataInicio,
                                                 TDateTime dataFim)
{
    // Typed monthly values can take part here, and an intermittent contract is divided by its
    // occurrences.
    return calcular('A', idPessoa, dataAdmissao, dataInicio, dataFim, 0);
}

TMedia TCalculoSalarioVariavel::MediaAcidenteTrabalho(int idPessoa, TDateTime dataAdmissao, TDateTime dataInicio,
                                                      TDateTime dataFim)
{
    // Shares the six-month window of maternity, but reads the accident columns and defaults to 12
    // months before the limit of service is applied.
    return calcular('T', idPessoa, dataAdmissao, dataInicio, dataFim, 0);
}

std::vector<std::string> TCalculoSalarioVariavel::getEventosMediaFerias()
{
    TADOQuery q(&fConexao);
    // Reads the table as it stands, not as of the competence. An event configured in several rows
    // appears once for each.
    q.setSQL("select evento from fp_salario_variavel where ferias_incide = '1' order by id");
    q.Open();
    std::vector<std::string> eventos;
    for (q.First(); !q.Eof(); q.Next())
        eventos.push_back(TrimRight(q.FieldByName("evento").AsString()));
    return eventos;
}

std::vector<std::string> TCalculoSalarioVariavel::getEventosMediaDecimo(bool incluirEventosAdiantamento)
{
    TADOQuery q(&fConexao);
    q.setSQL("select decimo_eventoOcorrencia, decimo_adtEventoOcorrencia from fp_salario_variavel"
             " where decimo_incide = '1' order by id");
    q.Open();
    std::vector<std::string> eventos;
    for (q.First(); !q.Eof(); q.Next())
    {
        // One row can supply two codes, one for the 13th and one for its advance, the latter only
        // on request. Null codes are skipped, while repeated ones are kept.
        if (!q.FieldByName("decimo_eventoOcorrencia").IsNull())
            eventos.push_back(TrimRight(q.FieldByName("decimo_eventoOcorrencia").AsString()));
        if (incluirEventosAdiantamento && !q.FieldByName("decimo_adtEventoOcorrencia").IsNull())
            eventos.push_back(TrimRight(q.FieldByName("decimo_adtEventoOcorrencia").AsString()));
    }
    return eventos;
}

bool TCalculoSalarioVariavel::incideSalarioVariavel(const std::string& evento, const std::string& campoVerificar)
{
    // The column is one of the configuration's own: a name that is not one is refused, never written into the text.
    static constexpr const char* colunas[] = {"ferias_incide",       "decimo_incide",       "sm_incide",
                                              "aviso_incide",        "acidente_incide",     "decimo_incideAdiantamento",
                                              "ferias_baseReajuste", "evento_compoesalario"};
    // The comparison ignores case and surrounding blanks, and the query below uses the spelling
    // from the list rather than the caller's.
    const auto it = std::find_if(std::begin(colunas), std::end(colunas),
                                 [&](const char* c) { return SameText(c, Trim(campoVerificar)); });
    if (it == std::end(colunas))
        throw EBaseException("Coluna do salário variável desconhecida: " + campoVerificar);
    TQueryBuilder builder("fp_salario_variavel", "", true);
    builder.setFields("evento");
    builder.addWhere(std::string("evento = :evento and ") + *it + " = '1'");
    // The answer holds for the current competence, so it can change after setCompetencia. One
    // matching row is enough, whichever payment group it is for.
    auto consulta = consultaHistorica(builder);
    TADOQuery& q = *consulta;
    q.ParamByName("evento").setValue(evento);
    q.Open();
    return !q.IsEmpty();
}
