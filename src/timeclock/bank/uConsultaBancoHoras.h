#pragma once
// The hour-bank statements: created for a period and a set of banks, narrowed by setters, asked for a statement.
// Every quantity a statement returns is whole minutes; a column named txt... holds the package's time text of it.
#include "DateTime.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TADOConnection;
class TExADOQuery;
class TQueryBuilder;
class Variant;

enum class TTipoOrdenacao
{
    toPorId,
    toPorCodigo,
    toAlfabetica
};

// The key of the payroll-payment summary.
enum class TTipoResumoExtrato
{
    treColaborador,
    treDepartamento,
    treHierarquia,
    treBancoHoras
};

// Which person columns a statement shows, groups and orders by; ipTodos stands for every set but ipEvento.
enum TInformacoesPessoa
{
    ipTodos,
    ipColaborador,
    ipHierarquia,
    ipDepartamento,
    ipCargaHoraria,
    ipEvento
};
using TSetInformacoesPessoa = std::set<TInformacoesPessoa>;

// A person condition added by the calling code (never from a request): alias of the people, first parameter index,
// the main builder and whether inactive people marked for all are checked.
using TFunctionExtraWhere = std::function<std::string(const std::string& aliasPessoas, int primeiroIndiceParametros,
                                                      TQueryBuilder& build, bool checarInativoMarcadoTodos)>;

class TConsultaBancoHoras
{
public:
    // `idsBancoHoras`: ids of pt_bancosHoras; none or an empty list chooses no bank (then only movements of bank 0
    // are read). `dataFim` zero becomes the server's current date and time; `dataValidade` zero sets no validity.
    TConsultaBancoHoras(TADOConnection& conexao, std::vector<std::string> idsBancoHoras, TDateTime dataInicio,
                        TDateTime dataFim, TDateTime dataValidade = TDateTime());
    TConsultaBancoHoras(TADOConnection& conexao, int idBancoHoras, TDateTime dataInicio, TDateTime dataFim,
                        TDateTime dataValidade = TDateTime());
    ~TConsultaBancoHoras();
    TConsultaBancoHoras(const TConsultaBancoHoras&) = delete;
    TConsultaBancoHoras& operator=(const TConsultaBancoHoras&) = delete;
    // The bank's own dates; an unknown bank raises "Banco de horas ID n inexistente".
    static std::unique_ptr<TConsultaBancoHoras> doBanco(TADOConnection& conexao, int idBancoHoras);

    void setPessoa(int idPessoa) { fIdPessoa = idPessoa; }
    void setHierarquia(const std::string& inicial, const std::string& final = "");
    void setHierarquiasIn(const std::string& codigos);
    void setDepartamento(const std::string& inicial, const std::string& final = "");
    void setDepartamentosIn(const std::string& codigos);
    void setCargos(const std::string& inicial, const std::string& final = "");
    void setCargosIn(const std::string& codigos);
    void setTiposPessoa(const std::string& tipos);
    void setGruposBatimento(int idGrupoBatimento) { fIdGrupoBatimento = idGrupoBatimento; }
    void setGruposBatimentoIn(const std::string& ids);
    void setEvento(const std::string& codigo) { fEvento = codigo; }
    void setEventoIn(const std::string& codigos);
    void setTipoMovimentacao(const std::string& tipo) { fTipoMovimentacao = tipo; }
    void setTipoDiaIn(const std::string& tipos);
    // A condition written by the calling code.
    void setFiltroExtra(const std::string& filtro) { fFiltroExtra = filtro; }
    void setFunctionExtraWhere(TFunctionExtraWhere f) { fFunctionExtraWhere = std::move(f); }
    void setTamanhoDepartamento(int tamanho) { fTamanhoDepartamento = tamanho; }
    void setAgruparDepartamentos(bool agrupar) { fAgruparDepartamentos = agrupar; }
    void setOrdenacao(TTipoOrdenacao tipo) { fTipoOrdenacao = tipo; }
    void setDataReferencia(TDateTime data);
    void setApenasVencidos() { fFiltrarVencidos = true; }
    void setValidade(int dias)
    {
        fQtdDiasVencer = dias;
        fFiltrarVencidos = false;
    }
    void setPagamentoFuturo(bool v) { fPagamentoFuturo = v; }
    void setFiltrarSaldoZero(bool v) { fFiltrarSaldoZero = v; }
    void setHabilitarColunaEvento(bool v) { fHabilitarColEvento = v; }
    void setHabilitarColunaEventoPagto(bool v) { fHabilitarEventoPagto = v; }

    bool ExistsFiltroBH() const { return !fIdsBancoHoras.empty(); }
    TDateTime dataInicio() const { return fDataInicio; }
    TDateTime dataFim() const { return fDataFim; }

    // One row per person and bank: qtdSaldoInicial, qtdHorasCred, qtdHorasDeb (negative), qtdHorasPagto and
    // qtdSaldoFinal with their texts. Every uncompensated movement of the chosen banks is read whatever its date;
    // the dates only decide its columns.
    std::unique_ptr<TExADOQuery> getQueryExtratoSinteticoResumido();
    // One row per person (and bank, and punch group) with opening balance, credits, debits, payments and closing
    // balance; with pResumido only the person's id before them, else the person's columns and the payments of the
    // period's movements made after it.
    std::unique_ptr<TExADOQuery> getQueryExtratoSintetico(bool pResumido);

    // Hours paid in payroll per key (shown under the calling code's alias) and payroll month: those paid in the
    // period, or with setPagamentoFuturo those of the period's movements paid after it.
    std::unique_ptr<TExADOQuery> getQueryResumoPagtoFolha(TTipoResumoExtrato tipoResumo,
                                                          const std::string& aliasCampoChave);

    // One row per statement line of each person in the period: the day's movements by kind, the compensations and
    // the payments, with the balance before and after the day.
    std::unique_ptr<TExADOQuery> getQueryExtratoAnalitico();
    // The same across every bank of the person (bank id 1), as one statement.
    std::unique_ptr<TExADOQuery> getQueryExtratoAnaliticoMulti();

    // The movements of the period still to be paid in payroll, per bank, person and day (and movement when
    // pMovimentacaoIndividual), with the hours to pay at the exit coefficient (qtdSaldoSaida) and their money value.
    // The builder reads the object's inner builders: open it before the next statement or resetBuilders. Its
    // parameters are bound.
    std::unique_ptr<TQueryBuilder> getQueryPagtoFolha(bool pMovimentacaoIndividual);
    // Those movements with the person's columns, one row per movement or per day; active people only.
    std::unique_ptr<TExADOQuery> getQueryPagtoFolhaAnalitico(bool pMovimentacaoIndividual);
    // Those movements summed per person and event, with the money value.
    std::unique_ptr<TExADOQuery> getQueryPagtoFolhaSintetico();
    // The balance to be paid per person and event, grouped by the person sets given; outside the summary form only
    // the rows with an exit balance. The same lifetime rule as getQueryPagtoFolha.
    std::unique_ptr<TQueryBuilder> GetBuilderSaldoPorFaixa(const TSetInformacoesPessoa& pTipoAgrupamento,
                                                           bool isResumo);
    std::unique_ptr<TExADOQuery> GetQueryPrincipalSaldoPorFaixa(const TSetInformacoesPessoa& pTipoAgrupamento);
    // That balance summed per department and business unit (as the sets ask) and event.
    std::unique_ptr<TExADOQuery> GetQueryResumoSaldoPorFaixa(const TSetInformacoesPessoa& pTipoAgrupamento);

    void resetBuilders();

private:
    void joinGrupo(TQueryBuilder& b) const;
    // The person conditions of the statements (no activity condition; the punch-group ones are the base's).
    std::string whereExtratoBH(bool prefixoDepartamento = false);
    // Only with a bank chosen: movements of no bank count for people with a balance before the period whose union
    // has a chosen bank in force in it.
    std::string whereExtrato(const std::string& alias);
    std::string camposPessoa() const;
    std::string ordemPessoas() const;
    std::unique_ptr<TExADOQuery> abrir(const std::string& sql);
    // grupoDoMovimento: a single punch group is read from the movements' own column.
    void setWheresPessoas(TQueryBuilder& b, bool apenasAtivos, bool grupoDoMovimento = false);
    // Conditions of setWheresPessoas as text, for statements written out whole.
    std::string condicoesPessoas(TQueryBuilder& principal, bool apenasAtivos, bool grupoDoMovimento);
    std::string extraWhere(TQueryBuilder& principal);
    std::string joinsExtras(const std::string& alias) const;
    std::string camposPessoa(const TSetInformacoesPessoa& conjunto) const;
    std::string groupByPessoas(const TSetInformacoesPessoa& conjunto) const;
    std::string ordemPessoas(const TSetInformacoesPessoa& conjunto) const;
    void vincular(TQueryBuilder& b) const;
    Variant valorParametro(const std::string& nome) const;
    bool temGrupo() const;
    void setWhereMovimentacao(TQueryBuilder& b, bool filtrarDataBanco, bool filtrarBanco);
    void faixa(std::vector<std::string>& conds, const std::string& coluna, const std::string& in,
               const std::string& inicial, const std::string& final);

    TADOConnection& fConexao;
    int fIdPessoa = 0;
    std::string fHierarquiaInicial, fHierarquiaFinal, fDepartamentoInicial, fDepartamentoFinal, fCargoInicial,
        fCargoFinal, fTiposPessoa, fHierarquiasIn, fDepartamentosIn, fGruposBatimentoIn, fCargosIn, fEvento, fEventosIn,
        fTipoMovimentacao, fTipoDiaIn, fFiltroExtra;
    int fTamanhoDepartamento = 0;
    bool fAgruparDepartamentos = false;
    int fIdGrupoBatimento = 0;
    std::vector<std::string> fIdsBancoHoras;
    TDateTime fDataInicio, fDataFim, fDataValidade;
    TTipoOrdenacao fTipoOrdenacao = TTipoOrdenacao::toPorCodigo;
    TFunctionExtraWhere fFunctionExtraWhere;
    TDateTime fDataReferencia;
    bool fPagamentoFuturo = false;
    int fQtdDiasVencer = 0;
    bool fFiltrarVencidos = false;
    bool fFiltrarSaldoZero = true;
    bool fHabilitarColEvento = true;
    bool fHabilitarEventoPagto = true;
    // The levels of the statement being built, read by the builders the statements hand out.
    std::unique_ptr<TQueryBuilder> fBuilderMovIn, fBuilderMov, fBuilderPessoas, fBuilder, fBuilderGpBat,
        fBuilderMovSaldoBH, fBuilderCompensacoes;
};
