#pragma once
// The stage that applies a day's justifications: it moves hours between the day row's absence, overtime and bank
// columns, books or takes back bank movements, marks the day's irregularities as justified and adds the
// justification types' payroll events. Flexible-compensation justifications count as worked hours beforehand.
#include "uCalculoEventoPonto.h"

#include <cstdint>

class TCalculoJustificativas : public TCalculoEvento
{
public:
    using TCalculoEvento::TCalculoEvento;
    ~TCalculoJustificativas() override;

    void carregarConsultas() override;
    void fecharConsultas() override;

    // Applies the current day row's justifications; `faltas` lets the absence side act, `extras` the overtime side.
    void processarJustificativas(bool faltas, bool extras);
    // Adds the day's flexible-compensation hours to the worked hours.
    void processarJustificativasPreProc(TDateTime horasFaltas, TDateTime& horasTrabalhadas);
    // Credits justified overtime to the bank through the overtime bands.
    void CreditarHorasBH(TDateTime QtdHoras, TDateTime& HoraRealCreditada, TDateTime& HoraCoeficienteCreditada);
    TDateTime GetHoraRealJustificada() const { return HoraRealJustificada; }
    TDateTime GetHoraCoeficienteJustificada() const { return HoraCoeficienteJustificada; }

    // Sets or clears a code's bit of the 32-bit set; false when it was already so.
    static bool addIrregularidade(uint32_t& irregularidades, int irregularidade);
    static bool removeIrregularidade(uint32_t& irregularidades, int irregularidade);

    using TCalculoEvento::addEvento;
    // Adds to the event and keeps its reference ("D" counts days).
    void addEvento(const std::string& evento, const std::string& referencia, TDateTime horas);

private:
    struct TJustificativa
    {
        int idPessoa = 0;
        TDateTime data;
        double horas = 0; // fraction of a day
        std::string acao;
        std::string eventoDia;
        std::string eventoHora;
        std::string referenciaDia;
        std::string referenciaHora;
    };
    static std::vector<TJustificativa>::const_iterator primeiraDoDia(const std::vector<TJustificativa>& lista,
                                                                     int idPessoa, TDateTime dia);

    std::vector<TJustificativa> justificativas;
    std::vector<TJustificativa> justificativasPreProc;
    TDateTime HoraRealJustificada;
    TDateTime HoraCoeficienteJustificada;
};
