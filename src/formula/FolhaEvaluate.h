#pragma once
// The evaluator of a payroll calculation's formulas: an event's value for one employee in one payroll process. The
// engine fills the process figures through the setters before each evaluation and answers the callbacks that the
// formula functions forward to.
#include "ColaboradorEvaluate.h"
#include "uBases.h"
#include "uVerbaEvento.h"

#include <map>
#include <string>
#include <vector>

// What the payroll engine does for the formulas.
class IFolhaCallbacks
{
public:
    virtual ~IFolhaCallbacks() = default;
    virtual Currency funcaoPensao(Currency baseCalculo, Currency percentual, int quotas, int numLacos,
                                  const std::string& evento, bool deduzPrevComplementar) = 0;
    virtual TVerba* funcaoCalculoEvento(const std::string& evento, Currency referencia, Currency valor,
                                        bool provisao) = 0;
    virtual void funcaoRemoveEvento(const std::string& evento) = 0;
    virtual Currency funcaoMovimentoMensalBeneficio(const std::string& codigoBeneficio) = 0;
    virtual Currency funcaoPercentualIndividualBeneficio(const std::string& codigoBeneficio,
                                                         const std::string& tipoContribuicao) = 0;
    // `evento` is the event of the verba being calculated, or none when no verba is current.
    virtual Currency funcaoProjetarValorLiquido(TEvento* evento, Currency valorLiqDesejado,
                                                const std::vector<std::string>& eventosIgnorados) = 0;
    virtual Currency funcaoProjetarValorBruto(TEvento* evento, Currency valorDesejado,
                                              const std::vector<std::string>& eventosIgnorados) = 0;
    virtual Currency funcaoValorCalculado(const std::string& codigo) = 0;
};

class TFolhaEvaluate : public TColaboradorEvaluate
{
public:
    using TColaboradorEvaluate::TColaboradorEvaluate;

    void evaluate(Variant& result) override;
    using TEvaluate::evaluate;

    void setCallbacks(IFolhaCallbacks* callbacks) { fCallbacks = callbacks; }

    void setRemuneracoes(Currency salarioMinimo, Currency pisoSalarial, Currency salarioMes, Currency salarioDia,
                         Currency salarioHora, Currency salarioBaseMes, Currency salarioBaseDia,
                         Currency salarioBaseHora, Currency gratificacaoFixa, Currency salarioCompostoMes,
                         Currency salarioCompostoDia, Currency salarioCompostoHora);
    void setCargaHoraria(Currency horasMes, Currency horasSemana, Currency horasDsr);
    void setTotais(Currency proventos, Currency descontos, Currency liquido);
    void setBases(const TBases& bases);
    void setPeriodo(TDateTime dataInicio, TDateTime dataFim, TDateTime dataInicioPto, TDateTime dataFimPto);
    void setDataRescisao(TDateTime dataRescisao);
    void setDependentes(int dependentesIR, int dependentesSF);
    using TGeralEvaluate::setDependentes;
    void setDias(Currency dias, Currency diasMes, Currency diasAfastado, Currency diasTrabalhados,
                 Currency diasLicencaMaternidade, Currency diasAtestado, Currency diasFerias, Currency diasRecesso,
                 Currency diasGozo, Currency diasFalta, Currency diasUteis, Currency diasNaoUteis, Currency numFeriados,
                 Currency numFeriadosPeriodo, Currency numDSRs, bool abonoPecuniario);
    void setValoresSemanas(Currency semana1, Currency semana2, Currency semana3, Currency semana4, Currency semana5);
    void setFeriadosSemanas(int feriado1, int feriado2, int feriado3, int feriado4, int feriado5);
    void setRetornoFerias(bool retornoFerias);
    void setProcessamento(const std::string& processamento, const std::string& tipoProcesso,
                          const std::string& tipoProcessoComplementar);
    void setCompFatorGerador(int compFatorGerador);
    void setRescisaoInfo(const std::string& codigoSaque, const std::string& causaRescisao, int diasAviso);
    void setdiasUteis(Currency diasUteis);
    void setdiasNaoUteis(Currency diasNaoUteis);
    void setQuotas(int quotas);
    void setCompetenciaCalculo(int compCalculoMes, int compCalculoAno);
    void setIdProcesso(int64_t idProcesso) { fIdProcesso = idProcesso; }
    // The verba being calculated (not owned): cleared after every evaluation.
    void setVerba(TVerba* verba);
    // The verbas calculated so far, by event code (not owned).
    void setVerbas(const std::map<std::string, TVerba*>* verbas) { fVerbas = verbas; }
    void setExtra(TDataSet* extras) { fExtras = extras; }
    void setFixo(TDataSet* fixos) { fFixos = fixos; }
    void setFpEvento(TDataSet& dados);

protected:
    void loadDefs() override;
    void adicionaCondicoesBuilderValorFicha(TFiltroValorFicha& filtro) override;

private:
    IFolhaCallbacks& callbacks(const char* funcao);
    void definir(const char* nome, const Variant& valor);
    // The employee's row of that event in the fixed or extra events, made current; the cursor is put back after.
    Variant valorEventoPessoa(TDataSet* dados, const std::string& evento, bool apenasInformado);
    Variant projetar(const TParamList& p, bool liquido);

    IFolhaCallbacks* fCallbacks = nullptr;
    TVerba* fVerba = nullptr;
    const std::map<std::string, TVerba*>* fVerbas = nullptr;
    TDataSet* fFixos = nullptr;
    TDataSet* fExtras = nullptr;
    int64_t fIdProcesso = 0;
    std::map<std::string, PVariable> fVariaveis;
};
