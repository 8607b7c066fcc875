#pragma once
// The datasets a vacation receipt prints from: the receipt lines of each vacation the payroll calculated (paid in one
// block or split over the months the rest spans), the totals per vacation, the variable-pay averages that entered the
// vacation pay (computed once and stored), the absences of the acquisition period and the list of vacations that
// have such demonstratives; and the report's default parameters.
#include "DataSet.h"
#include "DateTime.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TADOConnection;
class TADOQuery;
class TParams;
class TQueryBuilder;

// Fills the system constants of a free text ("<dataAtual>" and the like).
using TConversorConstantes = std::function<std::string(const std::string& texto)>;
// Fills the placeholders of a free text that name columns of the current row of `dados` or of the listed tables.
using TConversorTexto =
    std::function<std::string(const std::string& texto, TDataSet& dados, const std::vector<std::string>& tabelas)>;

// Sorts the rows by a list "a, b, c DESC": ascending unless DESC follows the field, nulls first, equal keys kept in
// their order. Drops the dataset's index; its filter stays.
void ordenarDataSet(TDataSet& ds, const std::string& ordem);

// The hourly salary of a vacation: the monthly salary over the monthly hours, to the cent (half away from zero); 0
// without hours.
Currency salarioHoraFerias(Currency mensal, Currency horas);

class TConsultaReciboFerias
{
public:
    // The three datasets stay the caller's (their definitions: criarDataSetBases / criarDataSetFerias); the receipt
    // lines take the shape of the query that fills them.
    TConsultaReciboFerias(TADOConnection& conexao, TDataSet* bases, TDataSet* recibo, TDataSet* ferias,
                          bool imprimir_aviso);
    ~TConsultaReciboFerias();
    TConsultaReciboFerias(const TConsultaReciboFerias&) = delete;
    TConsultaReciboFerias& operator=(const TConsultaReciboFerias&) = delete;

    void setFeriasIndividual(bool valor) { feriasIndividual = valor; }
    void setIdPessoa(int32_t valor) { idPessoa = valor; }
    void setIdFerias(int32_t valor) { idFerias = valor; }
    void setIdFeriasColetivas(int32_t valor) { idFeriasColetivas = valor; }
    // The list stays the caller's and must outlive the receipt operations.
    void setListIdFerias(const std::vector<std::string>* lista) { listIdsFerias = lista; }
    void setHierarquias(const std::string& ini, const std::string& fim);
    void setDepartamentos(const std::string& ini, const std::string& fim);
    void setGrupoPagamento(const std::string& codGrupoPagamento) { this->codGrupoPagamento = codGrupoPagamento; }
    void setCargos(const std::string& ini, const std::string& fim);
    void setFuncoes(const std::string& ini, const std::string& fim);
    void setCompetencia(const std::string& mes, const std::string& ano);
    void setSimulacao(bool valor) { simulacao = valor; }
    void setImprimirDemonstrativoFaltas(bool valor) { impDemFaltas = valor; }
    void setEmitirDemonstrativoSalarioVariavel(bool valor) { fEmitirSalarioVariavel = valor; }
    void setFeriasPartidas(bool valor) { FeriasPartidas = valor; }
    // The month in which the rest starts: the queries read that competence's copies of the tables.
    void setGozo(int mes, int ano)
    {
        mesGozo = mes;
        anoGozo = ano;
    }
    // How the notice text's placeholders are filled; without them the text prints as written.
    void setConversores(TConversorConstantes constantes, TConversorTexto texto);

    void executarConsulta(bool apenasIntegrais);
    void executarConsultaPartidas();
    // A new list the caller owns.
    std::unique_ptr<TParams> getParametrosPadrao();
    TDataSet& getDataSetResumoFaltas() { return *vtResumoFaltas; }
    TDataSet& getDataSetDemonstrativo() { return *vtDemonstrativo; }
    // The planned-vacation subquery, rebuilt; the object keeps owning it.
    TQueryBuilder* getBuilderPlanejamentos();
    // The statement of the planned-vacation subquery with the values it binds, for the callers that nest it.
    const std::map<std::string, Variant>& getParametrosPlanejamentos() const { return parametros; }

    TDateTime getInicioAquisicao() const { return inicioAquisicao; }
    TDateTime getFimAquisicao() const { return fimAquisicao; }

    // The datasets the pages create for the caller-owned parts of the receipt.
    static std::unique_ptr<TDataSet> criarDataSetBases();
    static std::unique_ptr<TDataSet> criarDataSetFerias();

private:
    void consultaPlanejamentos();
    std::string textoAviso();
    std::unique_ptr<TQueryBuilder> builderDependentes();
    std::unique_ptr<TQueryBuilder> builderRecibo(const std::string& campos, bool partido, TQueryBuilder& dependentes);
    std::unique_ptr<TADOQuery> abrir(TQueryBuilder& builder, bool comGozo);
    std::string textoCompetencia();
    void totalizar(const std::string& competencia);
    void consultarFaltas();
    void atualizarDemonstrativo();
    void PreencheFerias(TADOQuery& consulta, int32_t idPessoaIndividual);
    void calcularMedias(TADOQuery& linha, int32_t id, Currency hora, Currency salarioMes);
    void lerMedias(TADOQuery& linha, int32_t id);
    void appendLinhaMedia(TADOQuery& linha);
    std::string mesAno(int mes, const std::string& ano) const;
    std::string filtroFaixa(const std::string& coluna, const std::string& tabela, const std::string& ini,
                            const std::string& fim, const std::string& nome);

    TADOConnection& fConexao;
    const std::vector<std::string>* listIdsFerias = nullptr;
    TDataSet* vtBases;
    TDataSet* vtRecibo;
    TDataSet* vtFerias;
    std::unique_ptr<TDataSet> vtResumoFaltas;
    std::unique_ptr<TDataSet> vtDemonstrativo;
    bool feriasIndividual = false;
    bool simulacao = false;
    bool imprimir_aviso_previo;
    bool FeriasPartidas = false;
    std::string mes, ano;
    std::string codHierarquiaInicial, codHierarquiaFinal;
    std::string codDepartamentoInicial, codDepartamentoFinal;
    std::string codGrupoPagamento;
    std::string codCargoInicial, codCargoFinal;
    std::string codFuncaoInicial, codFuncaoFinal;
    std::vector<std::string> meses;
    int32_t idPessoa = 0;
    int32_t idFerias = 0;
    int32_t idFeriasColetivas = 0;
    std::unique_ptr<TQueryBuilder> subBuild;
    std::unique_ptr<TQueryBuilder> builderLocal;
    std::map<std::string, Variant> parametros; // the values the statements being built bind, by marker name
    TDateTime inicioAquisicao, fimAquisicao;
    bool impDemFaltas = false;
    bool fEmitirSalarioVariavel = true;
    int mesGozo = 0, anoGozo = 0;
    std::string textoAvisoFerias;
    TConversorConstantes converteConstantes;
    TConversorTexto converteTexto;
};
