#pragma once
// The time-clock mirror's datasets, read from what the calculation left in pt_espelhoPonto: the day rows with the
// person's, company's and competence data (and, in the summarised form, the day's bank balance and a per-person
// summary), the programmed schedules, the overtime split over the punch group's bands and the punch list. A caller
// sets the filters, calls consultarEspelhoKV9 or consultarEspelho1510 and reads (and may edit) the datasets, which
// stay the object's.
#include "DateTime.h"
#include "DbTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TADOConnection;
class TADOQuery;
class TDataSet;
class TQueryBuilder;

enum TTipoQuebraPrincipal
{
    tpHierarquia,
    tpUnidadeNegocio
};
enum TTipoQuebraSecundaria
{
    tpDepartamento,
    tpCentroCusto
};

struct TFieldStructure
{
    TFieldType dataType = TFieldType::ftString;
    int size = 0;
};

class TConsultaEspelhoPonto
{
public:
    // Reads on `conexao`, inside whatever transaction it holds. The clock competence starts as the session's.
    explicit TConsultaEspelhoPonto(TADOConnection& conexao);
    ~TConsultaEspelhoPonto();
    TConsultaEspelhoPonto(const TConsultaEspelhoPonto&) = delete;
    TConsultaEspelhoPonto& operator=(const TConsultaEspelhoPonto&) = delete;

    // The day dataset; then, in the summarised form or for full web printing, the schedules and the bands.
    void consultarEspelhoKV9();
    // consultarEspelhoKV9, then the punch list.
    void consultarEspelho1510();

    // The datasets last built; null before they are built.
    TDataSet* getQueryEspelho() const { return qrEspelhoPonto.get(); }
    TDataSet* getQueryEspelho1015() const { return tmpEspelho1510.get(); }
    TDataSet* getQueryHorarioProg() const { return qrHorarioProg.get(); }
    TDataSet* getQueryFaixaEventos() const { return qrFaixaEventos.get(); }
    TDataSet* getQueryResumoEspelho() const { return qrResumoEspelho.get(); }
    // The report's parameters, eight more for every build of the day dataset.
    TParams& parametros() { return fParametros; }

    // An empty column of the day dataset for the caller to fill; a name already registered keeps its first form.
    void addExtraField(const std::string& fdName, TFieldType fdType, int fdSize);
    // A select expression of the calling code for the day query; blank ones are ignored.
    void addCampoConsulta(const std::string& campo);

    void setIdEspelho(int idEspelho) { fIdEspelho = idEspelho; }
    void setIdPessoa(int id)
    {
        idPessoa = id;
        fIdsPessoas = nullptr;
    }
    // The list is kept by reference.
    void setIdPessoa(const std::vector<std::string>* ids)
    {
        fIdsPessoas = ids;
        idPessoa = 0;
    }
    // Lists of integers separated by commas; any other form is refused.
    void setIdsColabGestor(const std::string& ids);
    void setGruposBatimento(const std::string& ids);
    // Quoted literals separated by commas ('F', 'S'); any other form is refused.
    void setTiposColaborador(const std::string& tipos);
    void setHierarquiaInicial(const std::string& c) { hierarquiaInicial = c; }
    void setHierarquiaFinal(const std::string& c) { hierarquiaFinal = c; }
    void SetUnidadeNegocioInicial(const std::string& c) { fUnidadeNegocioInicial = c; }
    void SetUnidadeNegocioFinal(const std::string& c) { fUnidadeNegocioFinal = c; }
    void setDepartamentoInicial(const std::string& c) { fDepartamentoInicial = c; }
    void setDepartamentoFinal(const std::string& c) { fDepartamentoFinal = c; }
    void setCCustoInicial(const std::string& c) { fCCustoInicial = c; }
    void setCCustoFinal(const std::string& c) { fCCustoFinal = c; }
    void setEscala(const std::string& e) { escala = e; }
    void setPeriodo(TDateTime dataInicio, TDateTime dataFim)
    {
        dtIni = dataInicio;
        dtFim = dataFim;
    }
    void setOrdem(int o) { ordem = o; }
    void SetTipoQuebraPrincipal(TTipoQuebraPrincipal t) { fTipoQuebraPrincipal = t; }
    void SetTipoQuebraSecundaria(TTipoQuebraSecundaria t) { fTipoQuebraSecundaria = t; }
    void setEmissaoCompletaWeb(bool v) { fEmissaoCompletaWeb = v; }
    void setIdCompetencia(int id) { idCompetencia = id; }
    void setIdCompetenciaFolha(int id) { fIdCompFolha = id; }
    void setApenasIrregularidades(bool v) { fApenasIrregularidades = v; }
    void setTamanhoDepartamento(int t) { tamanhoDepartamento = t; }
    void setTamanhoCentroCusto(int t) { tamanhoCCusto = t; }
    void setMascaraCentroCusto(const std::string& m) { fMascaraCCustoAtual = m; }
    void setImprimirPeriodosFechados(bool v) { apenasPeriodosFechados = v; }
    void setSaldoMensalBH(bool v) { fSaldoMensalBH = v; }
    // A condition written by the calling code, never taken from a request.
    void SetFiltroPersonalizado(const std::string& f) { fFiltroPersonalizado = f; }
    void setHorasExtrasEvento(bool v) { heEventos = v; }
    bool horasExtrasPorEvento() const { return heEventos; }
    bool& espelhoResumido() { return fEspelhoResumido; }
    bool& agruparDepartamento() { return fAgruparDepartamento; }
    bool& imprimeJustificativaNoResumo() { return fJustificativaResumo; }

    // Sees each row of the day dataset while it is being built, before it is kept, the reads that went with the
    // mirror's statement already open: the caller may fill its extra fields there, with no edit of the row after.
    void setAoMontarDia(std::function<void(TDataSet&)> f) { fAoMontarDia = std::move(f); }
    // Sees every statement the object runs, once it is open (to measure what the reads cost on their own).
    void setAoConsultar(std::function<void(TADOQuery&)> f) { fAoConsultar = std::move(f); }
    // The caller's reads (on this object's connection) that go to the server with the mirror's statement and its
    // justifications, in one round trip, at the next consultarEspelhoKV9; they are open when it returns.
    void abrirJuntoComEspelho(std::vector<TADOQuery*> consultas) { fJuntas = std::move(consultas); }

    // Centesimal hours of a duration: whole days × 24 + hours + minutes / 60 to four decimals (seconds ignored);
    // 0 when it is not above 0.
    static double horasToFloat(TDateTime horas);

private:
    void montarConsultaEspelho();
    void montarConsultaHariorioProg();
    void montarConsultaFaixaEventos();
    void montarConsultaEspelho1015();
    std::string setWherePadrao(bool consultaEspelho);
    void consultarJustificativas();
    // The justifications of the mirror's people and period, not opened yet (none without a period); and what is kept
    // of them once open.
    std::unique_ptr<TADOQuery> consultaJustificativas();
    void lerJustificativas(TADOQuery& q);
    std::vector<TADOQuery*> fJuntas;
    std::string getObservacao();
    std::string getObservacaoResumida();
    void addBatimentoTratado(const std::string& ocorrencia, const std::string& motivo, TDateTime hora);
    void feedResumo();
    void montarParametros();
    std::string expressaoQuebraSecundaria() const;
    void vincularDatas(TParams& params, bool consultaEspelho);

    TADOConnection& fConexao;
    std::unique_ptr<TDataSet> qrEspelhoPonto, qrHorarioProg, qrFaixaEventos, qrResumoEspelho, tmpEspelho1510;
    int fIdEspelho = 0;
    int idPessoa = 0;
    int tamanhoDepartamento = 0, tamanhoCCusto = 0;
    int idCompetencia = 0, fIdCompFolha = 0;
    int ordem = 0;
    std::string hierarquiaInicial, hierarquiaFinal, fUnidadeNegocioInicial, fUnidadeNegocioFinal, fDepartamentoInicial,
        fDepartamentoFinal, fCCustoInicial, fCCustoFinal, gruposBatimento, escala, tiposPessoa;
    std::string fCaseCentroCusto =
        "case when p.codCentroCusto is null then dd.codCentroCusto else p.codCentroCusto end";
    std::string fMascaraCCustoAtual = "00\\-00\\.00\\.00;0;_";
    std::string fIdsColabGestor;
    TDateTime dtIni, dtFim;
    bool heEventos = false, apenasPeriodosFechados = false, fEspelhoResumido = false, fEmissaoCompletaWeb = false,
         fAgruparDepartamento = false, fApenasIrregularidades = false, fSaldoMensalBH = false;
    TParams fParametros;
    const std::vector<std::string>* fIdsPessoas = nullptr;
    TTipoQuebraSecundaria fTipoQuebraSecundaria = tpDepartamento;
    TTipoQuebraPrincipal fTipoQuebraPrincipal = tpHierarquia;
    std::vector<std::pair<std::string, TFieldStructure>> aExtraFields;
    // The justifications of the range, read once per object, by person and day.
    struct TJustificativaDia
    {
        std::string nome, acao;
        TDateTime qtdHorasAbonoFalta;
    };
    std::map<std::pair<int64_t, int>, std::vector<TJustificativaDia>> fJustificativas;
    bool fJustificativasLidas = false;
    const std::vector<TJustificativaDia>* justificativasDoDia();
    // The bands of a punch group and day letter (id, event, cumulative limit), read once per object.
    struct TFaixa
    {
        int id;
        std::string evento;
        TDateTime limite;
    };
    std::map<std::pair<std::string, std::string>, std::vector<TFaixa>> fFaixas;
    struct TEntradaFaixa
    {
        std::string evento;
        TDateTime porcao;
        int idFaixa;
    };
    std::vector<TEntradaFaixa> getEventoHExtra(const std::string& idGrupo, const std::string& letra, TDateTime horas);
    bool fJustificativaResumo = false;
    std::string fFiltroPersonalizado;
    std::vector<std::string> aCamposConsulta;
    std::function<void(TADOQuery&)> fAoConsultar;
    std::function<void(TDataSet&)> fAoMontarDia;
    void consultado(TADOQuery& q)
    {
        if (fAoConsultar)
            fAoConsultar(q);
    }
};
