#pragma once
// The hour-bank statements: created for a period and a set of banks, narrowed by setters, asked for a statement.
// Every quantity a statement returns is whole minutes; a column named txt... holds the package's time text of it.
#include "DateTime.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TADOConnection;
class TExADOQuery;
class TQueryBuilder;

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

private:
    void joinGrupo(TQueryBuilder& b) const;
    // The person conditions of the statements (no activity condition; the punch-group ones are the base's).
    std::string whereExtratoBH();
    // Only with a bank chosen: movements of no bank count for people with a balance before the period whose union
    // has a chosen bank in force in it.
    std::string whereExtrato(const std::string& alias);
    std::string camposPessoa() const;
    std::string ordemPessoas() const;
    std::unique_ptr<TExADOQuery> abrir(const std::string& sql);
    void setWheresPessoas(TQueryBuilder& b, bool apenasAtivos);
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
};
