#pragma once
// What the payslip needs of the time clock: the mirror datasets of the mirror layout and a person's hour-bank summary.
// The time-clock engine registers its implementation by name; without one the mirror layout prints without mirror
// rows and the hour-bank texts stay empty.
#include "DateTime.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDataSet;

// The time-clock mirror of a set of people over a period.
class IConsultaEspelhoPonto
{
public:
    virtual ~IConsultaEspelhoPonto() = default;
    bool fEspelhoResumido = false;
    bool fAgruparDepartamento = false;
    bool fJustificativaResumo = false;
    virtual void setPeriodo(TDateTime inicio, TDateTime fim) = 0;
    virtual void setIdPessoa(int idPessoa) = 0;
    virtual void setIdPessoa(const std::vector<int>& ids) = 0;
    virtual void setHierarquiaInicial(const std::string& v) = 0;
    virtual void setHierarquiaFinal(const std::string& v) = 0;
    virtual void SetUnidadeNegocioInicial(const std::string& v) = 0;
    virtual void SetUnidadeNegocioFinal(const std::string& v) = 0;
    virtual void setDepartamentoInicial(const std::string& v) = 0;
    virtual void setDepartamentoFinal(const std::string& v) = 0;
    virtual void setCCustoInicial(const std::string& v) = 0;
    virtual void setCCustoFinal(const std::string& v) = 0;
    virtual void setTamanhoDepartamento(int v) = 0;
    virtual void setIdCompetencia(int v) = 0;
    virtual void setOrdem(int v) = 0;
    // Quoted person kinds joined by ", ".
    virtual void setTiposColaborador(const std::string& v) = 0;
    virtual void consultarEspelhoKV9() = 0;
    // Each with the columns idPessoa and id, editable.
    virtual TDataSet* getQueryEspelho() = 0;
    virtual TDataSet* getQueryResumoEspelho() = 0;
    virtual TDataSet* getQueryHorarioProg() = 0;
};

class IPontoRecibo
{
public:
    virtual ~IPontoRecibo() = default;
    virtual std::unique_ptr<IConsultaEspelhoPonto> criarConsultaEspelho() = 0;
    // Fills `dataSet` with the person's hour-bank summary lines (columns descricao and qtdHorasBH).
    virtual void extratoSinteticoBH(TDataSet& dataSet, int idPessoa, TDateTime inicio, TDateTime fim, int idCompetencia,
                                    int idCompFolha, const std::string& idsGrupoBatimento, bool exibirSaldoMensal,
                                    bool sempreExibirAcertoSaldo) = 0;
};

using TFabricaPontoRecibo = std::function<std::unique_ptr<IPontoRecibo>()>;

// The name the time-clock engine registers under.
inline constexpr const char* NOME_PONTO_RECIBO = "TConsultaEspelhoPonto";

// Registering a name again replaces its factory; an empty factory removes it.
void registrarPontoRecibo(const std::string& nome, TFabricaPontoRecibo fabrica);
// The implementation registered under the name, or none.
std::unique_ptr<IPontoRecibo> criarPontoRecibo(const std::string& nome = NOME_PONTO_RECIBO);
