#pragma once
#include <map>
#include <memory>

#include "Evaluate.h"
#include "FormulaContexto.h"

class TDataSet;

// A data set of the data layer seen as a formula object's rows: text columns give texts, integer columns integers,
// floating, currency and decimal columns decimals, date and time columns dates.
class TDadosDataSet : public IDadosFormula
{
  public:
    explicit TDadosDataSet(TDataSet& dados) : fDados(dados) {}
    Variant valor(const std::string& campo) const override;
    bool localizar(const std::string& campo, const Variant& valor) override;
    bool proximo() override;

  private:
    TDataSet& fDados;
};

// The columns of a catalogue table, for a formula object; none when the catalogue does not declare it.
TTabelaFormula tabelaFormula(const std::string& tabela);

// The evaluator for general purposes: competence variables, lookups in catalogue tables and through queries, and
// the person objects `colaborador` and `dependente`.
class TGeralEvaluate : public TEvaluate
{
  public:
    explicit TGeralEvaluate(std::uint16_t expectedResultType, IFormulaContexto* contexto = nullptr)
        : TEvaluate(expectedResultType), fContexto(contexto)
    {
    }
    ~TGeralEvaluate() override;

    void evaluate(Variant& result) override;
    using TEvaluate::evaluate;

    void setCompetencia(int competenciaMes, int competenciaAno);
    void setPeriodoPagamento(int mes, int ano);
    void setRecarregarVariaveis(bool recarregar) { fRecarregarVariaveisAutomatico = recarregar; }
    // `colaborador` shows the data set's current row (key column "id").
    void setColaborador(IDadosFormula* dados);
    void setColaborador(TDataSet& dados);
    // `dependente` walks the rows whose "idPessoa" is the current person's "id"; ordered by "idPessoa".
    void setDependentes(IDadosFormula* dados);
    void setDependentes(TDataSet& dados);

  protected:
    void loadDefs() override;
    TDateTime dataHoraServidor() const override;
    virtual void loadVariaveisAutomaticamente() {}
    virtual void loadCompetencia();
    // An adapter over a data layer's data set for the object; it replaces the one of the object's previous binding,
    // so that binding once per person does not pile adapters up.
    IDadosFormula* adaptar(const TObjectSupport& objeto, TDataSet& dados);

    IFormulaContexto* fContexto;
    PVariable fCompetenciaMes = nullptr;
    PVariable fCompetenciaAno = nullptr;
    PVariable fPagamentoMes = nullptr;
    PVariable fPagamentoAno = nullptr;
    TObjectSupport* fColaboradores = nullptr;

  private:
    Variant dadoTabela(const TParamList& p);
    Variant dadoConsulta(const TParamList& p);

    bool fRecarregarVariaveisAutomatico = false;
    std::map<std::string, std::unique_ptr<IConsultaFormula>> fConsultasTabelas;
    std::map<const TObjectSupport*, std::unique_ptr<TDadosDataSet>> fAdaptadores;
};

// The time clock's evaluator: the weekday and the work scale of the day being computed.
class TPontoEvaluate : public TGeralEvaluate
{
  public:
    using TGeralEvaluate::TGeralEvaluate;
    void setDiaSemana(TDateTime dia);
    void setCodEscala(const std::string& codEscala);

  protected:
    void loadDefs() override;

  private:
    PVariable fDias[7] = {}; // Monday to Sunday
    PVariable fCodEscala = nullptr;
};

// The accounting integration's evaluator: the entry's value, cost centre, hierarchy, service and payroll event.
class TFolhaIntegracaoEvaluate : public TGeralEvaluate
{
  public:
    using TGeralEvaluate::TGeralEvaluate;
    void setEvento(IDadosFormula* dados);
    void setEvento(TDataSet& dados);
    void setCodCentroCusto(const std::string& codigo);
    void setCodHieraquia(const std::string& codigo);
    void setIdPrestacaoServico(int64_t id);
    void setValor(Currency valor);

  protected:
    void loadDefs() override;

  private:
    PVariable fValor = nullptr;
    PVariable fCodCentroCusto = nullptr;
    PVariable fCodHierarquia = nullptr;
    PVariable fIdPrestacaoServico = nullptr;
};
