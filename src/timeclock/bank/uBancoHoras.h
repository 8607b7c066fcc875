#pragma once
// The hour-bank ledger of one person (or of everybody) over one period. Overtime kept as a credit and absences kept
// as a debit are booked into `pt_bh_movimentacoes`, topping up the unpaid row of the same kind instead of writing a
// second one; hours can be taken back out of the automatic rows, and the bank's compensation is started in the
// database. The movements, open banks and opening balances of the period are read once and searched in memory.
//
// Hours given to and returned by the bookings are fractions of a day unless an overload says centesimal; the table
// holds centesimal hours, positive for credits and negative for debits. Every statement runs on the connection the
// ledger was given, inside whatever transaction its caller holds.
#include "DateTime.h"
#include "uConstantesPonto.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class TADOConnection;
class TExADOQuery;

enum TTipoCompensacao
{
    tcPorPessoa,
    tcPorBancoHoras,
    tcPorPeriodo,
};

// One open bank as it applies to one person over one union span, with the bank's rules (flags are "1" or "0").
struct TBancoHorasAberto
{
    int id = 0;
    int idPessoa = 0;
    int idSindicato = 0;
    TDateTime inicioSindicato;
    std::optional<TDateTime> fimSindicato;
    TDateTime dataInicio;
    std::optional<TDateTime> dataFim;
    std::string eventoCredito; // empty: the bank has none
    std::string eventoDebito;
    std::string formaEnvio;   // "H" hours, "P" percentage, "F" formula, "E" events
    double extraQtdHoras = 0; // centesimal cap of mode "H"
    double extraPercentual = 0;
    std::string codFormula;
    std::string limitePeriodoTipo; // "M" months, otherwise days
    int limitePeriodoNum = 0;
    std::string limiteHorasForma; // trimmed and upper-cased: "D" daily, "M" monthly
    std::optional<double> limiteHoras;
    std::optional<double> limiteHorasNegativas;
    std::string enviarFaltasAuto;
    std::string enviarAtrasosAuto;
    std::string limitarFaltas;
    std::string excecaoFeriados;
    std::string excecaoDomingos;
    std::string excecaoFolgas;
    std::string excecaoSemHorario;

    // Whether the day lies in the union span and in the bank's validity.
    bool aplicaEm(TDateTime dia) const;
};

// The open banks of people (one person when idPessoa is above 0) somewhere in the range, by person, then by the
// bank's start and id.
std::vector<TBancoHorasAberto> carregarBancosAbertos(TADOConnection& conexao, int idPessoa, TDateTime dataInicio,
                                                     TDateTime dataFim);

class TBancoHoras
{
public:
    // The banks that overlap the period (of the person's union spans when idPessoa is above 0).
    TBancoHoras(TADOConnection& conexao, TDateTime dataInicio, TDateTime dataFim, int idPessoa);
    // The same with the open banks its caller already read for that person and period.
    TBancoHoras(TADOConnection& conexao, TDateTime dataInicio, TDateTime dataFim, int idPessoa,
                std::vector<TBancoHorasAberto> bancosAbertos);
    // One bank over its own validity; an unknown bank leaves the ledger empty.
    TBancoHoras(TADOConnection& conexao, int idBH, int idPessoa);
    ~TBancoHoras();
    TBancoHoras(const TBancoHoras&) = delete;
    TBancoHoras& operator=(const TBancoHoras&) = delete;

    // A credit in fractions of a day. pIdDiferencaSaldo, when above 0, is the paid movement this one corrects.
    bool creditar(int idPessoa, TDateTime data, TDateTime validade, TDateTime horasEntrada, TDateTime horasSaida,
                  TDateTime horasReais, const std::string& eventoEntrada, const std::string& eventoSaida,
                  TTipoDia tipoDia, bool manual, double coeficienteEntrada, double coeficienteSaida,
                  int pIdDiferencaSaldo);
    // A credit in centesimal hours, stored as given.
    bool creditar(int idPessoa, TDateTime data, TDateTime validade, double horasEntrada, double horasSaida,
                  double horasReais, const std::string& eventoEntrada, const std::string& eventoSaida, TTipoDia tipoDia,
                  bool manual, double coeficienteEntrada, double coeficienteSaida);
    // Books nothing; kept for callers of the credit's signature that only try it.
    bool tentarCreditar(int /*idPessoa*/, TDateTime /*data*/, TDateTime /*validade*/, TDateTime /*horasEntrada*/,
                        TDateTime /*horasSaida*/, TDateTime /*horasReais*/, const std::string& /*eventoEntrada*/,
                        const std::string& /*eventoSaida*/, TTipoDia /*tipoDia*/, bool /*manual*/,
                        double /*coeficienteEntrada*/, double /*coeficienteSaida*/, int /*pIdDiferencaSaldo*/)
    {
        return false;
    }
    // A debit of the hours (positive) in fractions of a day: the same negative quantity in the three hour columns,
    // coefficients 1 and the event as both entry and exit event.
    bool debitar(int idPessoa, TDateTime data, TDateTime validade, TDateTime horas, const std::string& eventoSaida,
                 TTipoDia tipoDia, bool manual, int pIdDiferencaSaldo);
    bool debitar(int idPessoa, TDateTime data, TDateTime validade, double horas, const std::string& eventoSaida,
                 TTipoDia tipoDia, bool manual);

    // Takes real hours back out of the day's automatic, unpaid-by-process credits; answers the real hours taken and
    // adds the weighted hours taken to horasJustAcrescida. A simulation changes nothing.
    TDateTime removerCredito(int idPessoa, TDateTime data, TDateTime horas, TDateTime& horasJustAcrescida,
                             bool simulacao);
    // The same with the day's debits; hours and result are positive.
    TDateTime removerDebito(int idPessoa, TDateTime data, TDateTime horas);

    // Opening balance in minutes of the person before the period: the balance before the later of the person's
    // arrival and the period's start; for a person without an arrival date, that of the bank's summary.
    double getSaldoAnteriorBH(int idBanco, int idPessoa) const;
    // From the summary of the loaded banks as it stood when the ledger was created, the person's first bank: the
    // balances in minutes, and the credits, debits and payments through ajustarMinutosToFloat. 0 without a row.
    double getSaldoAtual(int idPessoa) const;
    double getSaldoAnterior(int idPessoa) const;
    double getSaldoPagamento(int idPessoa) const;
    double getCredito(int idPessoa) const;
    double getDebito(int idPessoa) const;
    // The summary itself: one row per person and bank (see TConsultaBancoHoras::getQueryExtratoSinteticoResumido).
    TExADOQuery& getBhView() const { return *bh_view; }
    // The package's balance in minutes at the end of the day before the date.
    double GetSaldoPorPeriodo(int idPessoa, TDateTime dataReferencia);
    // `qtdHorasPagas` (centesimal) of the person's first movement of that day and type ("C" or "D").
    double getPagamento(int idPessoa, TDateTime dataBanco, const std::string& tipo) const;
    // The bank that applies to the person on the day (0 when none); it becomes the current bank.
    int getIdBancoHoras(int idPessoa, TDateTime data);
    const TBancoHorasAberto* getBancoAtual() const { return fBancoAtual; }
    // The current bank's limit control for the day ("" without a bank).
    std::string getFormaLimite(int idPessoa, TDateTime data);
    std::vector<std::string> getIdsSindicatos(int idPessoa) const;
    bool temMovimentacaoManual(int idPessoa) const;
    const std::vector<TBancoHorasAberto>& getBancosAbertos() const { return fBancos; }

    const std::vector<std::string>& getErros() const { return fErros; }
    // The general warnings, then one line per day without a bank, or a single line when no day handled had one.
    std::vector<std::string> getAdvertencias() const;
    TDateTime getDataInicio() const { return fDataInicio; }
    TDateTime getDataFim() const { return fDataFim; }
    int getIdPessoa() const { return fIdPessoa; }

    void resetDados();
    void addDiaSemBH(TDateTime data);

    // Starts the compensation of a person's bank, of one bank, or of a time-clock period, inside a savepoint of the
    // caller's transaction: a failing compensation undoes only itself and leaves its error line in `erros`.
    static void processarCompensacoes(TADOConnection& conexao, TTipoCompensacao tipoCompensacao, int id, int idBH,
                                      std::vector<std::string>* erros);
    // The bank of the union (any union when 0) overlapping the span with the latest start; 0 when none.
    static int GetIDMaisRecenteBH(TADOConnection& conexao, int idPessoa, TDateTime dataInicio, TDateTime dataFim,
                                  int idSindicato);

private:
    struct TMovimento
    {
        int64_t id = 0;
        int idPessoa = 0;
        int idBancoHoras = 0;
        TDateTime dataBanco;
        std::string tipo; // "C" or "D"
        std::string eventoEntrada;
        bool manual = false;
        double coeficiente = 1;
        double coeficienteSaida = 1;
        int64_t idRegistroOrigem = 0;
        double qtdHoras = 0;
        double qtdHorasSaida = 0;
        double qtdHorasReais = 0;
        double qtdHorasPagas = 0;
        bool pago = false;             // has a payment date
        bool comProcessoPagto = false; // has a payment process
        bool excluido = false;
    };

    double campoResumo(int idPessoa, const char* campo) const;
    void instanciarObjetos(const std::vector<int>& idsBH, std::optional<std::vector<TBancoHorasAberto>> bancos);
    std::vector<int> idsBancosDoPeriodo();
    bool inserirRegistro(int idPessoa, TDateTime data, TDateTime validade, double horasEntrada, double horasSaida,
                         double horasReais, const std::string& tipo, const std::string& eventoEntrada,
                         const std::string& eventoSaida, TTipoDia tipoDia, bool manual, double coeficienteEntrada,
                         double coeficienteSaida, int pIdDiferencaSaldo);
    TDateTime removerHoras(int idPessoa, TDateTime data, TDateTime horas, const std::string& tipo,
                           TDateTime& horaRemovidaAcrescimo, bool simulacao);
    std::unordered_map<std::string, size_t>& registrosDaPessoa(int idPessoa);
    static std::string chave(int idPessoa, TDateTime data, const std::string& tipo, const std::string& eventoEntrada,
                             bool manual, double coeficiente, double coeficienteSaida, int64_t idRegistroOrigem);
    static std::string chave(const TMovimento& m);

    TADOConnection& fConexao;
    TDateTime fDataInicio;
    TDateTime fDataFim;
    int fIdPessoa = 0;
    std::vector<TMovimento> fMovimentos;
    std::map<int, std::unordered_map<std::string, size_t>> fRegistrosBH;
    std::vector<TBancoHorasAberto> fBancos;
    const TBancoHorasAberto* fBancoAtual = nullptr;
    // Minutes, per person; a person without an arrival date has no entry.
    std::map<int, double> fSaldosIniciais;
    std::unique_ptr<TExADOQuery> bh_view;
    std::vector<std::string> fErros;
    std::vector<std::string> fAdvertDiasSemBanco;
    std::vector<std::string> fAdvertencias;
    int diasSemBH = 0;
    int diasProcessados = 0;
    bool fChamadaInterna = false;
};
