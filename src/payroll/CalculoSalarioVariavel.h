#pragma once
// The averages of variable pay (overtime, commissions, night premium...) that vacation pay, the 13th salary, the 13th
// of a termination, maternity pay, notice pay and work-accident pay carry, per event as `fp_salario_variavel`
// configures it for each purpose.
#include "Currency.h"
#include "DateTime.h"
#include "uConfiguracoesSalarioVariavel.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TADOConnection;
class TADOQuery;
class TCompetencia;
class TQueryBuilder;
class TColaboradorEvaluate;
class TDataSet;
class IFormulaContexto;

struct TMesMedia
{
    Currency valor;
    bool marcado = false; // one of the highest months summed
};

struct TEventoMedia
{
    std::string evento, discriminante, nomeEvento;
    std::array<TMesMedia, 12> meses{};
    std::array<std::string, 12> anos{}; // an empty year marks a free slot
    std::array<int, 12> mes{};
    Currency total, totalProporcional, mediaReal, mediaRealCheio, mediaHora, mediaHoraCheio;
    bool calcularAdmitidosIntegral13 = false;
};
using TListaSalarioVariavel = std::vector<TEventoMedia>;

struct TMedia
{
    TListaSalarioVariavel eventos;
    Currency valor;           // sum of `mediaReal`
    Currency valorComposicao; // of the salary-composing events
    Currency valorHoras;      // of the vacation events that are a base of the salary adjustment
    Currency valorCheio;      // sum of `mediaRealCheio`
    Currency valorComposicaoCheio;
    Currency totalProporcional;
};

enum TFinalidadeSV
{
    fsvOutros,
    fsvProvisao,
};

class TCalculoSalarioVariavel
{
public:
    // The competence is the payroll's, else `hoje`'s month.
    TCalculoSalarioVariavel(TADOConnection& conexao, IFormulaContexto* contexto, bool adiantamento13 = false,
                            std::function<TDateTime()> hoje = {});
    ~TCalculoSalarioVariavel();

    void setCompetencia(int mes, int ano);
    void setRemuneracaoBase(Currency valorBaseHora, Currency valorBaseDia, Currency valorBaseMes);
    Currency getValorBaseHora() const { return fValorBaseHora; }
    void setConsiderarMesAtual(bool v) { considerarMesAtual = v; }
    void setContratoIntermitente(bool v) { contratoIntermitente = v; }
    void setFinalidadeCalculo(TFinalidadeSV f) { fFinalidadeSV = f; }
    void setIdRescisaoIdFerias(int idFeriasAtual, int idRescisaoAtual)
    {
        idFerias = idFeriasAtual;
        idRescisao = idRescisaoAtual;
    }
    // The caller's values of the current month (`evento`, `mes`, `ano`, `valor`, `referencia`); not owned.
    void setQueryValoresMesAtual(TDataSet* valores) { qrValoresMesAtual = valores; }
    // The caller's typed monthly values (`idFerias`, `idRescisao`, `mesEvento`, `anoEvento`, `evento`,
    // `inicioPeriodoAquisitivo`, `valor`, `tipoSalarioVariavel`, `alterado`, `valorReal`): a month found there is
    // averaged with its typed value, a month missing is added with the computed one; not owned.
    void setSalarioVariavelDigitado(TDataSet* digitados) { qrSalarioVariavelDigitado = digitados; }

    TMedia mediaFerias(int idPessoa, TDateTime dataAdmissao, TDateTime inicioAquisicao, TDateTime fimAquisicao);
    TMedia mediaDecimo(int idPessoa, TDateTime dataAdmissao, TDateTime dataFim, int avosDecimo);
    TMedia mediaDecimoRescisao(int idPessoa, TDateTime dataAdmissao, TDateTime dataFim, int avosDecimo);
    TMedia mediaSalarioMaternidade(int idPessoa, TDateTime dataAdmissao, TDateTime dataInicio, TDateTime dataFim);
    TMedia mediaAvisoPrevio(int idPessoa, TDateTime dataAdmissao, TDateTime dataInicio, TDateTime dataFim);
    TMedia MediaAcidenteTrabalho(int idPessoa, TDateTime dataAdmissao, TDateTime dataInicio, TDateTime dataFim);

    std::vector<std::string> getEventosMediaFerias();
    std::vector<std::string> getEventosMediaDecimo(bool incluirEventosAdiantamento);
    // Whether the event has a configuration row with that column = '1'.
    bool incideSalarioVariavel(const std::string& evento, const std::string& campoVerificar);

private:
    struct TConfiguracao;
    struct TFormulas;
    struct TBase
    {
        int idGrupoPagamento = 0;
        Currency hora, mes, cargaHorariaMensal;
    };
    TBase getSalarioBaseCalculo(int idPessoa, TDateTime dataAdmissao);
    void abreConsulta(char opcao);
    TMedia calcular(char opcao, int idPessoa, TDateTime dataAdmissao, TDateTime inicio, TDateTime fim, int avos);
    std::map<std::pair<int, int>, std::pair<Currency, Currency>> valoresMensais(int idPessoa, const std::string& evento,
                                                                                TDateTime primeiro, TDateTime ultimo);
    std::optional<Currency> valorFixo(int idPessoa, const std::string& evento);
    TColaboradorEvaluate* formula(const std::string& codigo, const std::string& texto, bool calculo);
    Currency avaliarCalculo(const TConfiguracao& c, int idPessoa, Currency valor, Currency composicao);
    bool avaliarValidacao(const TConfiguracao& c, int idPessoa);
    void carregarPessoaFormula(int idPessoa);
    // A query of the builder's statement that reads the history tables as of the competence when asked.
    std::unique_ptr<TADOQuery> consultaHistorica(TQueryBuilder& builder, bool historico = true);
    // The function gratification of the event for the person in the competence, when there is one.
    std::optional<Currency> gratificacao(int idPessoa, const std::string& evento);
    Currency valorDigitado(char opcao, const std::string& evento, int ano, int mes, TDateTime inicio, Currency valor);
    void gravarValorReal(char opcao, const std::string& evento, TDateTime inicio, Currency valor);
    bool usaDigitados(char opcao) const;

    TADOConnection& fConexao;
    IFormulaContexto* fContexto;
    TFinalidadeSV fFinalidadeSV = fsvOutros;
    int fMes = 0, fAno = 0;
    std::unique_ptr<TCompetencia> competenciaEmissao;
    int idRescisao = 0, idFerias = 0;
    int avosDecimoRescisao = 0, avosDecimo = 0;
    std::unique_ptr<TConfiguracoesSalarioVariavel> filtros;
    std::vector<TConfiguracao> configuracao;
    std::vector<std::pair<std::string, long long>> gruposEspecificos; // (event, group) of the rows of one group
    std::string ultimaMedia;
    char opcaoMedia = 0;
    std::map<std::string, std::unique_ptr<TFormulas>> formulasCalculo, formulasValidacao;
    std::unique_ptr<TDataSet> pessoaFormula;
    int fIdPessoaFormula = 0;
    TDataSet* qrValoresMesAtual = nullptr;
    TDataSet* qrSalarioVariavelDigitado = nullptr;
    bool adiantamento13, considerarMesAtual = false, contratoIntermitente = false;
    bool mostrarSalVal13CheioAdmitidos = false;
    Currency fValorBaseHora, fValorBaseDia, fValorBaseMes;
};
