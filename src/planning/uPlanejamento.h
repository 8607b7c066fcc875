#pragma once
// The model behind the manager's work-scale roster. For a set of people (a manager's team, one person, or people
// narrowed by organisational filters) and a range of days it loads what the roster shows beside each day (planned
// vacations, external medical exams, external training classes), lays the programmed days of the time clock on the
// mirror for everyone with a scale and a punch group in the range, and reads the mirror back into one in-memory
// data set with a row per person (per grouping value) and a block of fields per day.
//
// Apart from the projection the model only reads; TPlanejamentoEscala adds the writes. Every statement runs on a
// pooled connection (the request's own when it holds one), and filter values never enter the statement's text:
// lists go through the query builder's list condition and ids are typed numbers.
#include "DateTime.h"
#include "TStrings.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TDataSet;
class TExADOQuery;
class TQueryBuilder;

class TPlanejamento
{
public:
    // Fields of a day's block, each followed by the day key ("dd_mm").
    static constexpr int CAMPOS_POR_DIA = 17;

    TPlanejamento();
    virtual ~TPlanejamento();
    TPlanejamento(const TPlanejamento&) = delete;
    TPlanejamento& operator=(const TPlanejamento&) = delete;

    // Builds the roster data set from the mirror.
    virtual void CarregarPlanejamento();
    // Loads the side data and the people, then lays the programmed days of the range (idPessoa > 0 keeps that person
    // as the filter for later calls too).
    virtual void Processar(int idPessoa);
    virtual void putAgrupamentos(TStrings& agrupamentos);
    virtual void putOrdenacao(TStrings& opcoes);
    virtual void putValores(TStrings& valores);
    // The writes; nothing here (TPlanejamentoEscala). The change answers a message, empty when all went well.
    virtual std::string setPlanejamento(int idPessoa, const std::string& matricula, const std::string& nome,
                                        TDateTime dataInicial, TDateTime dataFinal, const std::string& valor);
    virtual void TrocarPlanejamento(int idPessoaOrigem, const std::string& matriculaOrigem,
                                    const std::string& nomeOrigem, int idPessoaDestino,
                                    const std::string& matriculaDestino, const std::string& nomeDestino,
                                    TDateTime dataInicial, TDateTime dataFinal);
    virtual void CopiarPlanejamento(int idPessoaOrigem, const std::string& matriculaOrigem,
                                    const std::string& nomeOrigem, int idPessoaDestino,
                                    const std::string& matriculaDestino, const std::string& nomeDestino,
                                    TDateTime dataInicial, TDateTime dataFinal);

    void setFiltroPeriodo(TDateTime inicio, TDateTime fim);
    void setFiltroIDPessoa(int ID) { idPessoa = ID; }
    void setFiltroIDGestor(int id) { idGestor = id; }
    void setFiltroDepartamento(const std::string& codigo) { codDepartamento = codigo; }
    void setFiltroDepartamento(const std::vector<std::string>* valores) { fcodDepartamentos = valores; }
    void setFiltroCargo(const std::string& codigo) { codCargo = codigo; }
    void setFiltroCargo(const std::vector<std::string>* codigos) { fcodCargo = codigos; }
    void setFiltroFuncao(const std::string& codigo) { codFuncao = codigo; }
    void setFiltroFuncao(const std::vector<std::string>* codigos) { fcodFuncao = codigos; }
    void setFiltroHierarquia(const std::string& codigo);
    void setFiltroHierarquia(const std::string& codigoInicial, const std::string& codigoFinal);
    void setFiltroBatimento(const std::string& ID) { idBatimento = ID; }
    void setFiltroEscala(const std::string& codigo) { codEscala = codigo; }
    void setFiltroIdEquipe(const std::string& id) { idEquipe = id; }
    void setFiltroIdEquipe(int id) { idEquipe = std::to_string(id); }
    void setCampoDiario(const std::string& nomeCampo) { campoValorDiario = nomeCampo; }
    void setAgrupamento(const std::string& nomeCampo) { campoAgrupamento = nomeCampo; }
    void setOrdem(const std::string& nomeCampo) { campoOrdem = nomeCampo; }
    void limparFiltros();

    // A copy of the roster data set that the caller owns; null when nobody or no day was found.
    std::unique_ptr<TDataSet> getPlanejamento();
    int getIndiceInicioDias() const { return indiceInicioDias; }
    void setIndiceCampoInicioDias(int indice) { indiceInicioDias = indice; }
    // The roster statement without the conditions CarregarPlanejamento adds.
    std::unique_ptr<TQueryBuilder> getBuilderPlanejamento();
    TExADOQuery* getQueryHorarios();
    void requeryHorarios();
    // Whether the person is blocked in the period of the punch group that holds the day. The periods are read on
    // first use and kept for the model's life.
    bool colabBloqueado(int idPessoa, int idGrupoBatimento, TDateTime data);

    TDateTime getDataInicial() const { return dataInicial; }
    TDateTime getDataFinal() const { return dataFinal; }
    const std::string& getCampoValorDiario() const { return campoValorDiario; }
    int getIdGestor() const { return idGestor; }
    const std::vector<std::string>& getAdvertencias() const { return advertencias; }
    // The people the last Processar laid days for (a row per person and punch-group assignment).
    TExADOQuery* getPessoas() const { return pessoas.get(); }

    // The day key of the roster's fields: "dd_mm".
    static std::string chaveDia(TDateTime dia);
    // Daily hours as the roster shows them, from the two-digit hours and minutes of the schedule's duration: "8:30",
    // "8", "24" for a schedule of 00:00, "0" without a schedule.
    static std::string getCargaHorariaFormatada(const std::string& horas, const std::string& minutos);

    // The side texts of a person's day ("" when there is none).
    std::string getPlanejadoFerias(int idPessoa, TDateTime data);
    std::string getExameExterno(int idPessoa, TDateTime data);
    std::string getTreinamentoExterno(int idPessoa, TDateTime data);

protected:
    // The conditions every people statement shares; with joins the organisational tables are joined when a filter
    // needs them. aliasGrupo is the alias of the table that holds idGrupoBatimento.
    void filtroComum(TQueryBuilder& builder, bool comJoins, const std::string& aliasGrupo);
    // The person condition of the side statements on the column.
    void filtroPessoaLateral(TQueryBuilder& builder, const std::string& coluna);
    void carregarPlanejamentoFerias();
    void carregarExamesExternos();
    void carregarTreinamentosExternos();
    void CarregarPessoas();
    std::string getAgrupamento(TDataSet& consulta);
    void addAdvertencia(const std::string& texto) { advertencias.push_back(texto); }

    std::unique_ptr<TExADOQuery> pessoas;
    std::unique_ptr<TExADOQuery> examesExternos;
    std::unique_ptr<TExADOQuery> feriasPlanejadas;
    std::unique_ptr<TExADOQuery> treinamentosExternos;
    std::unique_ptr<TExADOQuery> qryPessoasPeriodo;
    std::unique_ptr<TExADOQuery> qrHorariosTrab;
    TStrings situacoesSMT;
    std::string codHierarquia, codDepartamento, codCargo, codFuncao, codEscala, idBatimento, idEquipe;
    std::string hierarquiaInicial, hierarquiaFinal;
    bool hierarquiaIntervalo = false;
    std::string campoValorDiario;
    std::string campoOrdem = "D";
    std::string campoAgrupamento = "H";
    int idPessoa = 0;
    int idGestor = 0;
    TDateTime dataInicial, dataFinal;
    std::unique_ptr<TDataSet> planejamento;
    std::vector<std::string> advertencias;
    int indiceInicioDias = 0;
    std::string orderBy;
    const std::vector<std::string>* fcodDepartamentos = nullptr;
    const std::vector<std::string>* fcodCargo = nullptr;
    const std::vector<std::string>* fcodFuncao = nullptr;

private:
    // The side statements' rows by person, in their statements' order, for the day texts.
    struct TFeriasPlanejada
    {
        TDateTime inicio, fim;
    };
    struct TExame
    {
        TDateTime data;
        std::string situacao;
    };
    struct TAula
    {
        TDateTime data;
        std::string treinamento, descricao;
        TDateTime inicio, fim;
        bool temInicio = false, temFim = false;
    };
    std::map<int, std::vector<TFeriasPlanejada>> fFerias;
    std::map<int, std::vector<TExame>> fExames;
    std::map<int, std::vector<TAula>> fAulas;
};
