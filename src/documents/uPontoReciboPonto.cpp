#include "uPontoReciboPonto.h"

#include "ADOQuery.h"
#include "uConsultaEspelhoPonto.h"
#include "uPoolConexao.h"
#include "uSqlRels.h"

#include <string>
#include <vector>

namespace
{
// The mirror reads on a connection of the pool held for as long as the payslip keeps the object: the report reads
// (and the payslip edits) the datasets after the query ran.
class TConsultaEspelhoRecibo final : public IConsultaEspelhoPonto
{
public:
    TConsultaEspelhoRecibo() : fConexao(wPoolConexao().obter(false)), fEspelho(*fConexao) {}

    void setPeriodo(TDateTime inicio, TDateTime fim) override { fEspelho.setPeriodo(inicio, fim); }
    void setIdPessoa(int idPessoa) override { fEspelho.setIdPessoa(idPessoa); }
    void setIdPessoa(const std::vector<int>& ids) override
    {
        fIdsPessoas.clear();
        for (int id : ids)
            fIdsPessoas.push_back(std::to_string(id));
        // The mirror keeps the list by reference; it lives in this object.
        fEspelho.setIdPessoa(&fIdsPessoas);
    }
    void setHierarquiaInicial(const std::string& v) override { fEspelho.setHierarquiaInicial(v); }
    void setHierarquiaFinal(const std::string& v) override { fEspelho.setHierarquiaFinal(v); }
    void SetUnidadeNegocioInicial(const std::string& v) override { fEspelho.SetUnidadeNegocioInicial(v); }
    void SetUnidadeNegocioFinal(const std::string& v) override { fEspelho.SetUnidadeNegocioFinal(v); }
    void setDepartamentoInicial(const std::string& v) override { fEspelho.setDepartamentoInicial(v); }
    void setDepartamentoFinal(const std::string& v) override { fEspelho.setDepartamentoFinal(v); }
    void setCCustoInicial(const std::string& v) override { fEspelho.setCCustoInicial(v); }
    void setCCustoFinal(const std::string& v) override { fEspelho.setCCustoFinal(v); }
    void setTamanhoDepartamento(int v) override { fEspelho.setTamanhoDepartamento(v); }
    void setIdCompetencia(int v) override { fEspelho.setIdCompetencia(v); }
    void setOrdem(int v) override { fEspelho.setOrdem(v); }
    void setTiposColaborador(const std::string& v) override { fEspelho.setTiposColaborador(v); }

    void consultarEspelhoKV9() override
    {
        // The payslip sets the switches as fields, so they are taken when the query runs.
        fEspelho.espelhoResumido() = fEspelhoResumido;
        fEspelho.agruparDepartamento() = fAgruparDepartamento;
        fEspelho.imprimeJustificativaNoResumo() = fJustificativaResumo;
        fEspelho.consultarEspelhoKV9();
    }
    TDataSet* getQueryEspelho() override { return fEspelho.getQueryEspelho(); }
    TDataSet* getQueryResumoEspelho() override { return fEspelho.getQueryResumoEspelho(); }
    TDataSet* getQueryHorarioProg() override { return fEspelho.getQueryHorarioProg(); }

private:
    TConexaoLease fConexao;
    std::vector<std::string> fIdsPessoas;
    TConsultaEspelhoPonto fEspelho;
};

class TPontoReciboPonto final : public IPontoRecibo
{
public:
    std::unique_ptr<IConsultaEspelhoPonto> criarConsultaEspelho() override
    {
        return std::make_unique<TConsultaEspelhoRecibo>();
    }
    void extratoSinteticoBH(TDataSet& dataSet, int idPessoa, TDateTime inicio, TDateTime fim, int idCompetencia,
                            int idCompFolha, const std::string& idsGrupoBatimento, bool exibirSaldoMensal,
                            bool sempreExibirAcertoSaldo) override
    {
        ::extratoSinteticoBH(dataSet, idPessoa, inicio, fim, idCompetencia, idCompFolha, idsGrupoBatimento,
                             exibirSaldoMensal, sempreExibirAcertoSaldo);
    }
};
} // namespace

std::unique_ptr<IPontoRecibo> criarPontoReciboPonto()
{
    return std::make_unique<TPontoReciboPonto>();
}

void registrarPontoReciboPonto()
{
    registrarPontoRecibo(NOME_PONTO_RECIBO, &criarPontoReciboPonto);
}
