#pragma once
// The evaluator of formulas about one employee's pay: the salary figures as variables, filled before each evaluation
// from the employee's row, the union's floor wage and the minimum wage; payroll history and fixed events; the
// employee's payment group (its event keys laid out as columns) and union as objects.
#include "GeralEvaluate.h"

#include <memory>
#include <string>
#include <vector>

class TDataSet;

// The keys under which a payment group assigns an event code, in the order the group object shows them.
const std::vector<std::string>& camposGrupoPagamento();

class TColaboradorEvaluate : public TGeralEvaluate
{
public:
    // The payroll tables are read through `folha`, or through the general context when it also serves them.
    explicit TColaboradorEvaluate(std::uint16_t expectedResultType, IFormulaContexto* contexto = nullptr,
                                  IFolhaContexto* folha = nullptr);
    ~TColaboradorEvaluate() override;

    void setValor(Currency valor);
    void setRemuneracaoVariavel(Currency remuneracaoBaseCalculo, Currency remuneracaoVariavel);
    void setFinalidadeCalculo(const std::string& finalidade);
    void setDiasServicoMes(Currency diasServicoMes);
    // Bind the objects to rows the caller owns, in place of the ones the evaluator loads itself.
    void setGrupoPagamento(TDataSet& dados);
    void setSindicato(TDataSet& dados);

protected:
    void loadDefs() override;
    void loadVariaveisAutomaticamente() override;
    // Further conditions of `valorficha`'s sums.
    virtual void adicionaCondicoesBuilderValorFicha(TFiltroValorFicha& filtro);

    void setSalarioMes(Currency v);
    void setSalarioHora(Currency v);
    void setSalarioDia(Currency v);
    void setSalarioMinimo(Currency v);
    void setPisoSalarial(Currency v);
    void setHorasMes(Currency v);
    void setHorasSemana(Currency v);
    void setHorasDsr(Currency v);

    IFolhaContexto& folha();
    int64_t idColaborador();

private:
    void loadSindicatos();
    void loadGrupoPagamento();
    // Binds the object to the row of that id, or to no row when the id is null or not found.
    void posicionar(TObjectSupport& objeto, TDataSet* dados, const Variant& id);
    Variant valorFicha(const TParamList& p);
    Variant valorFixoGeral(const TParamList& p);

    IFolhaContexto* fFolha;
    PVariable fValor = nullptr, fSalarioMes = nullptr, fSalarioHora = nullptr, fSalarioDia = nullptr,
              fSalarioMinimo = nullptr, fPisoSalarial = nullptr, fHorasMes = nullptr, fHorasSemana = nullptr,
              fHorasDsr = nullptr, fRemuneracaoBaseCalculo = nullptr, fRemuneracaoVariavel = nullptr,
              fFinalidadeCalculo = nullptr, fDiasServicoMes = nullptr;
    TObjectSupport* fObjGrupoPagamento = nullptr;
    TObjectSupport* fObjSindicatos = nullptr;
    std::unique_ptr<TDataSet> fFixoGeral;
    std::unique_ptr<TDataSet> fGrupoPagamentoProprio, fSindicatosProprio;
    TDataSet* fGrupoPagamento = nullptr;
    TDataSet* fSindicatos = nullptr;
};
