#pragma once
// The stage of the calculation that sends a day's overtime and absences to the person's hour bank, by the rules of
// the bank open for the day in the person's union: how much is sent, the bank's balance limits, the days the bank
// does not take, and the corrections of days whose movement was already paid. What the bank takes is written into
// the day row and taken out of its overtime and absence hours, so that only the rest reaches the payroll events.
#include "uAjusteBatimentos.h"
#include "uBancoHoras.h"
#include "uFaixasExtras.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class TFormulaLista;
class TFormulaContextoBanco;

class TCalculoBancoHoras : public TAjusteBatimentos
{
public:
    TCalculoBancoHoras(TADOConnection& conexao, TDateTime dataInicio, TDateTime dataFim);
    ~TCalculoBancoHoras() override;

    // Deletes, for the run's people within their periods, the automatic unpaid and uncompensated movements and the
    // compensations touching them, so that every run books its days afresh.
    void carregarConsultas() override;
    // The overtime events each bank takes in the event sending mode.
    virtual void carregarFaixasBancoHoras();
    void setPessoaProc(int idPessoa) override;

    // Sends the current day row's absences (when `faltas`) and overtime (when `extras`) to the bank. The row must be
    // in edit state with its hours computed.
    void processarBancoHoras(bool faltas, bool extras);
    bool possuiControleMensal(int idPessoa) const;
    std::string getLimiteControle();
    // The day type of the current day row, by its holiday, weekday and workload.
    TTipoDia getTipoDia();
    TDateTime getValidade(TDateTime data) const;
    // Cuts the hours ("C" credit, "D" debit) to the current bank's limit given its running balance.
    void limiteBancoHoras(TDateTime& horas, const std::string& tipoLancamento, bool pAddMsg);

    bool getParticipaBH() const { return participaBH; }
    TBancoHoras* getBancoHoras() const { return fBancoHoras.get(); }
    // The running balance of the bank in centesimal hours.
    double getSaldoBH(int idBH) const;

protected:
    // The bank row of the person that has this id; it becomes the current one.
    bool localizarBanco(int idBH, int idPessoa);
    // The balance entry of the bank, seeded with the opening balance when missing.
    double& saldoBanco(int idBH);
    // Whether the band counts for the current bank.
    bool faixaConta(const THorasPorFaixa& faixa);
    void creditarFaixa(const THorasPorFaixa& faixa, TDateTime data, TDateTime validade, TTipoDia tipoDia,
                       TDateTime horasAtuais, TDateTime horasSaida, TDateTime horasReais, bool& creditou);
    int grupoPessoa() const { return fIdGrupoPessoa; }
    // Walks the bands that count, each weighted and cut to the bank's limit (the walk stops after a band the limit
    // cut), summing the real and weighted hours to the minute; `usar`, when given, books each band.
    using TUsoFaixa = std::function<void(const THorasPorFaixa&, TDateTime horasAtuais, TDateTime horasReais)>;
    void percorrerFaixas(const THorasPorFaixas& faixas, bool pAddMsg, TDateTime& horasBHReais,
                         TDateTime& horasBHAcrescidas, const TUsoFaixa& usar);

    std::map<int, double> fSaldosBH;
    bool participaBH = false;
    std::unique_ptr<TFaixasExtras> faixasExtras;
    std::vector<TBancoHorasAberto> qrBancoHoras;
    const TBancoHorasAberto* bancoAtual = nullptr;
    std::unique_ptr<TBancoHoras> fBancoHoras;
    std::optional<std::map<int, std::vector<std::string>>> faixasBH;

    // Mirror day columns the bank reads and writes.
    TField* espHorasExtras = nullptr;
    TField* espHorasFalta = nullptr;
    TField* espHorasTrab = nullptr;
    TField* espHorasExtrasNoturnas = nullptr;
    TField* espFeriado = nullptr;
    TField* espCargaHoraria = nullptr;
    TField* espCodEscala = nullptr;
    TField* espIrregularidade = nullptr;
    TField* espCredito = nullptr;
    TField* espCreditoReal = nullptr;
    TField* espDebito = nullptr;

    // The run's people with their periods, as a derived table of (idPessoa, dataInicio, dataFim, ...).
    std::string consultaGruposDoPeriodo(bool allFields);

private:
    struct TDiaPago
    {
        int64_t idRegistro = 0;
        double qtdHoras = 0; // centesimal, signed
    };
    const TDiaPago* diaPago(const std::string& tipo);
    void addIrregularidadeDifSaldo(TDateTime dia);
    TDateTime quantidadeHorasEnvio(TDateTime horas);
    TDateTime formulaHorasBH();
    void carregarDiasPagos();

    int fIdGrupoPessoa = 0;
    std::optional<std::pair<int, int>> fCompetenciaPeriodo; // period id and its competence
    std::optional<std::unordered_map<std::string, TDiaPago>> fObjBHComPagto;
    std::unique_ptr<TFormulaContextoBanco> fContextoFormulas;
    std::unique_ptr<TFormulaLista> formulas;
};
