#pragma once
// A person's vacation entitlement under the labour rules: where the current acquisition period begins, how many
// twelfths each period has earned up to a limit date, the absences per period and month, the suspended days, the
// periods lost by leave or by more than 32 absences, the balance of an open vacation record and the days due under a
// part-time contract. Reads only.
#include "CalculoAdicionais.h"
#include "Currency.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

struct TFaltasMesPeriodo
{
    uint16_t mes = 0;
    uint16_t ano = 0;
    int qtdFaltas = 0;
};

struct TPeriodoAquisitivo
{
    TDateTime dataInicio;
    TDateTime dataFim;
    int avos = 0;
    int faltas = 0;
    int diasSuspenso = 0;
    std::vector<TFaltasMesPeriodo> faltasPorMes; // in order of first addition
};
using TPeriodosAquisitivos = std::vector<TPeriodoAquisitivo>;

// The cache of the last start search.
struct TPrimeiroPeriodoAquisitivo
{
    int idPessoa = 0;
    TDateTime periodoAquisitivoAtual;
    TDateTime periodoAquisitivoAnterior;
};

enum TOrigemCalculo
{
    ocNaoDefinida,
    ocTermoRescisao,
};

// The next monthly step: `dataPasso` moved back to the day of `referencia` where the month allows it.
TDateTime CorrigeDataAquisicao(TDateTime referencia, TDateTime dataPasso);

class TAvosFerias
{
public:
    // `mes`/`ano` 0 take the payroll competence, and `hoje`'s month and year when none is defined.
    TAvosFerias(TADOConnection& conexao, bool ignoreCompetenciaAtual, int mes, int ano, int idFeriasAtual = 0,
                std::function<TDateTime()> hoje = {});
    ~TAvosFerias();

    void processar(int idPessoa, bool sugerirPeriodoAquisitivo);
    void processar(int idPessoa, TDateTime afastamento, bool lFeriasColetivas, bool sugerirPeriodoAquisitivo,
                   bool limitarDataFim);
    void Processar(int idPessoa, TDateTime inicio, TDateTime fim, bool sugerirPeriodoAquisitivo, bool limitarDataFim);
    TDateTime getInicioAquisicao(int idPessoa, TDateTime dataLimite);

    int getQuantidadePeriodos() const { return static_cast<int>(fPeriodosAquisitivos.size()); }
    TPeriodoAquisitivo getPeriodoAquisitivo(int index) const
    {
        return fPeriodosAquisitivos.at(static_cast<size_t>(index));
    }
    int getAvos(int index) const;
    static int getDias(int numFaltas);
    static Currency getDias(int numFaltas, int avosFerias);
    int getDiasContratoTempoParcial() const { return diasGozoTempoParcial; }
    Currency getSaldo() const { return saldo; }
    Currency getSaldo(TDateTime dtInicioAquisicao) const;
    Currency getQtdDiasAbonados(TDateTime dtInicioAquisicao) const;
    bool recebeuAbono(TDateTime dtInicioAquisicao) const;
    TDateTime getInicio() const { return inicio; }
    TDateTime getFim() const { return fim; }
    TFaltas& getFaltas();
    int getFaltasJust() const;
    int getTotalFaltas() const;
    const std::vector<std::string>& getAdvertencias() const { return fAdvertencias; }
    bool hasMenosUmAnoAdmissao(int idPessoa, TDateTime dataInicioGozo);
    int getQtdPeriodosGozados(int idPessoa);
    bool getPerdeuPeriodoAquisitivo() const { return perdeuPeriodoAquisitivoFerias; }
    const std::string& getMensagemPerdaPeriodoAquisitivo() const { return mensagemPerdaPeriodoAquisitivo; }

    void setDataAdmissao(TDateTime data) { dataAdmissao = data; }
    void setIdFeriasAtual(int id) { fIdFeriasAtual = id; }
    void SetOrigemCalculo(TOrigemCalculo origem) { fOrigemCalculo = origem; }
    void limparVerbasFaltasAdicionais();
    void calculaDiasGozoTempoParcial(int idPessoa);

private:
    struct TLinhaHistorico;
    std::vector<TLinhaHistorico> lerHistorico(int idPessoa);
    TDateTime buscarPeriodosPerdidos(int idPessoa, TDateTime candidato, TDateTime dataLimite, TDateTime fimPeriodo);
    void calcularAvos(int idPessoa, bool limitarDataFim);
    int diasSuspensos(int idPessoa, TDateTime anterior, TDateTime atual);
    std::unique_ptr<TMovimentacaoPerdeFerias> movimentacoes(int idPessoa, TDateTime de, TDateTime ate) const;
    bool controlaPonto(int idPessoa);
    void adicionarFaltasMes(TPeriodoAquisitivo& periodo, TDateTime mes, int faltas);

    TADOConnection& fConexao;
    bool fIgnoreCompetenciaAtual;
    int fIdFeriasAtual;
    TDateTime fDataSaldo;
    bool fComputarPeriodoSuspenso = false;
    bool fAbonoPecuniario = false;
    bool fAbonoIntegral = false;
    Currency fDiasAbonados;
    std::unique_ptr<TFaltas> faltas;
    bool fFaltasSaoPonto = false;
    TDateTime inicio, fim;
    TDateTime dataAdmissao;
    TDateTime fimPrimeiroPeriodoAquisitivo;
    Currency saldo;
    int fMes = 0, fAno = 0;
    bool fHistoricoComCorte = true; // false when no competence was found: balances as stored, no date cut-off
    TDateTime fFimCompetenciaFolha;
    int diasGozoTempoParcial = 0;
    std::unique_ptr<TMovimentacaoPerdeFerias> movimentacaoPerdeFerias;
    TPrimeiroPeriodoAquisitivo fPrimeiroPeriodoAquisitivo;
    TPeriodosAquisitivos fPeriodosAquisitivos;
    std::vector<std::string> fAdvertencias;
    std::set<int> fPessoasPerderamPerAq;
    TOrigemCalculo fOrigemCalculo = ocNaoDefinida;
    bool perdeuPeriodoAquisitivoFerias = false;
    std::string mensagemPerdaPeriodoAquisitivo;
    bool fFaltasPonto = false;
    // The suspensions of one person, loaded once per person and limit date: start and days.
    int fSuspensaoPessoa = 0;
    TDateTime fSuspensaoLimite;
    bool fSuspensaoCarregada = false;
    std::vector<std::pair<TDateTime, int>> fSuspensoes;
};
