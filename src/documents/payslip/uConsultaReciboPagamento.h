#pragma once
// The payslip datasets of one print: header rows (one per payslip page and copy), event lines, the back-page copy of
// the vertical layout and the summary of the complementary layout, with the report parameters. The page creates it,
// sets the filters, builds it once, hands the datasets to the printing service and frees it.
#include "ConfiguradorTexto.h"
#include "Currency.h"
#include "DataSet.h"
#include "DbTypes.h"
#include "uPontoRecibo.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TADOConnection;
class TADOQuery;
class TQueryBuilder;
class TProcesso;
class TCompetencia;
// A query of the build, whose fields' shape it reads.
class TQueryRecibo;

enum TModeloContraCheque
{
    mcHorizontal,
    mcVertical,
    mcEspelho,
    mcComplementar,
    mcRateado,
};

// The layout a template file name stands for; any other name prints as the horizontal layout.
TModeloContraCheque modeloContraChequePorArquivo(const std::string& nomeArquivo);

enum TTipoQuebraPrincipal
{
    tpHierarquia,
    tpUnidadeNegocio,
};

enum TTipoQuebraSecundaria
{
    tpDepartamento,
    tpCentroCusto,
};

// A header data set, laid out from a shape made before: the payslips built from one people statement share it.
class TDataSetRecibo : public TDataSet
{
public:
    using TDataSet::forma;
    void CreateDataSet(std::shared_ptr<const TFormaDataSet> forma)
    {
        definirCampos(std::move(forma));
        TDataSet::CreateDataSet();
    }
};

class TConsultaReciboPagamento
{
public:
    explicit TConsultaReciboPagamento(TADOConnection& conexao);
    ~TConsultaReciboPagamento();
    TConsultaReciboPagamento(const TConsultaReciboPagamento&) = delete;
    TConsultaReciboPagamento& operator=(const TConsultaReciboPagamento&) = delete;

    bool fDuasCopias = false;
    bool fAgruparDepartamento = false;
    bool fSemMovimentacao = false;
    bool fPorColaborador = false;
    bool fAgruparHieraquia = false;
    bool fBancoHoras = false;
    bool fNaoImprimirLiquidoZerado = false;
    bool fImpApenasColabEspelho = false;
    // Whether the time-clock module is active; the page knows the installed modules.
    bool fModuloPontoAtivo = false;
    int fOrdem = 0;

    void setProcesso(const std::string& processo) { fProcesso = processo; }
    void setHierarquiaInicial(const std::string& v) { hierarquiaInicial = v; }
    void setHierarquiaFinal(const std::string& v) { hierarquiaFinal = v; }
    void setUnidadeInicial(const std::string& v) { unidadeInicial = v; }
    void setUnidadeFinal(const std::string& v) { unidadeFinal = v; }
    void setDepartamentoInicial(const std::string& v) { departamentoInicial = v; }
    void setDepartamentoFinal(const std::string& v) { departamentoFinal = v; }
    void setCCustoInicial(const std::string& v) { CCustoInicial = v; }
    void setCCustoFinal(const std::string& v) { CCustoFinal = v; }
    void setModeloContraCheque(TModeloContraCheque modelo) { fModelo = modelo; }
    void setTamanhoDepartamento(int tamanho) { tamanhoDepartamento = tamanho; }
    void setTamanhoCCusto(int tamanho) { tamanhoCCusto = tamanho; }
    void setIdPessoa(int id) { idPessoa = id; }
    // The message rows the page read; not owned.
    void setMensagem(TDataSet* mensagem) { qrMensagem = mensagem; }
    void setDescricaoCompetencia(const std::string& descricao) { descricaoCompetencia = descricao; }
    void SetTipoQuebraSecundaria(TTipoQuebraSecundaria v) { fTipoQuebraSecundaria = v; }
    void SetTipoQuebraPrincipal(TTipoQuebraPrincipal v) { fTipoQuebraPrincipal = v; }
    void setColabSelecionados(std::vector<int> ids) { fColabSelecionados = std::move(ids); }
    void setIdCompetenciaPonto(int idCompetencia) { idCompetenciaPonto = idCompetencia; }
    void setExibirMovimentacoes(bool value) { fExibirMovimentacoes = value; }
    // The complementary layout adds the complementary processes of the same competences and payment groups, so the
    // layout must be set first.
    void setProcIds(const std::vector<int>& procIds);
    const std::vector<int>& getProcIds() const { return procIDs; }

    void processarDados();
    void processarDadosRateados();

    TDataSet& getQueryContraCheque() { return tmpContraCheque; }
    TDataSet& getQueryVerbas() { return tmpVerbas; }
    TDataSet& getQueryClienteVerso() { return tmpClienteVerso; }
    // None but for the complementary layout.
    TDataSet* getQueryResumoComplementar();
    TParams& getParametros() { return parametros; }
    // None unless the mirror layout was built with a time clock present.
    IConsultaEspelhoPonto* getConsultaEspelho() { return fConsultaEspelho.get(); }
    // The variable names, sorted.
    std::vector<std::string> getVariaveis() const;

    static int getIdOrdemVerba(const std::string& tipoVerba);
    int getTamanhoCentroCusto();

    void putDataSetMensagem(TDataSet& DataSetOrigem);
    // The hour-bank labels and amounts of the person, one line each.
    void getTextoBancoHoras(int idPessoa, std::string& strInfo, std::string& strValor);
    void consultarEspelhoPonto();

    // The report parameters; public for the apportioned build and tests.
    void gerarParametros();
    void montarConsulta();
    void montarConsultaRateada();

    // Sees each statement the build opens on its connection, as it is opened (benches compare them run alone).
    void setAoConsultar(std::function<void(TADOQuery&)> f) { fAoConsultar = std::move(f); }

    // The contexts of the constants; the portal's session by default.
    TContextoConstantes fContextoConstantes;
    bool fContextoConstantesDado = false;

private:
    struct TBuild;
    struct TBases
    {
        std::map<std::string, Currency> acumulado;
        Currency inss, baseFgts, fgtsMes, baseIr;
    };
    void criarDataSets(TQueryRecibo& principal);
    std::unique_ptr<TQueryRecibo> lerProcessos(std::unique_ptr<TCompetencia>& competencia);
    void gravarTotais(TBases& t, const Variant& remuneracao, bool postar);
    void limparDataSets();
    void feedPessoa(TBuild& b, TQueryRecibo& principal, TQueryRecibo& processos, int copia);
    // `planoGenerico`: a statement costly to plan whose best plan does not depend on its values (see TADOConnection).
    std::unique_ptr<TQueryRecibo> abrir(TQueryBuilder& builder, bool bcd = true, bool planoGenerico = false);
    std::string filtroPessoas(const std::string& campo) const;
    bool filtraPorPessoa() const;
    std::vector<int> pessoasFiltradas() const;
    const TContextoConstantes& constantes();
    std::string textoMensagem();

    TADOConnection& fConexao;
    TDataSetRecibo tmpContraCheque;
    TDataSet tmpVerbas;
    TDataSetRecibo tmpClienteVerso;
    TDataSet tmpResumoComplementar;
    bool fDataSetsCriados = false;
    TModeloContraCheque fModelo = mcHorizontal;
    std::vector<int> fColabSelecionados;
    std::string hierarquiaInicial, hierarquiaFinal;
    std::string departamentoInicial, departamentoFinal;
    std::string CCustoInicial, CCustoFinal;
    std::vector<int> procIDs;
    std::string fProcesso;
    std::string descricaoCompetencia;
    std::string unidadeInicial, unidadeFinal;
    std::string fCaseCentroCusto;
    int tamanhoDepartamento = 0;
    int tamanhoCCusto = 0;
    int idPessoa = 0;
    int idCompetenciaPonto = 0;
    TDataSet* qrMensagem = nullptr;
    TParams parametros;
    std::unique_ptr<IConsultaEspelhoPonto> fConsultaEspelho;
    TTipoQuebraSecundaria fTipoQuebraSecundaria = tpDepartamento;
    TTipoQuebraPrincipal fTipoQuebraPrincipal = tpHierarquia;
    bool fExibirMovimentacoes = false;
    int fContador = 0;
    std::function<void(TADOQuery&)> fAoConsultar;
};

// A personnel movement as a message line: "Férias desde 01/03/2024", "Licença de 01/03/2024 até 01/03/2024, 1 dia".
// A zero end date is an open movement.
std::string textoMovimentacao(const std::string& descricao, TDateTime inicio, TDateTime fim);

// The time-clock periods of the payroll competences of the processes; the caller owns the query.
std::unique_ptr<TADOQuery> consultarPeriodoPonto(const std::vector<int>& procIds, TADOConnection& conexao);
