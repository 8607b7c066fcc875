#pragma once
// The stage that turns each calculated day into quantities of payroll events (worked hours, absences, lateness,
// on-call hours, overtime and night bands, days worked, holidays worked, normal Sunday hours), sums them over the
// person's days and writes one row per person and event of the period into `pt_calculado`.
#include "uCalculoRefeicao.h"
#include "uFaixasNoturnas.h"
#include "uStrList.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TCalculoEvento : public TCalculoRefeicao
{
public:
    using TCalculoRefeicao::TCalculoRefeicao;
    ~TCalculoEvento() override;

    // Deletes the period's computed events of the run's people and reads the events the punch groups pay.
    void carregarConsultas() override;
    void setPessoaProc(int idPessoa) override;
    // Adds hours (or a count) to the event's sum for the current person.
    virtual void addEvento(const std::string& evento, TDateTime horas);
    // Adds the current day row's event quantities.
    void calcularEventos();
    // Writes the person's sums into `pt_calculado`.
    void gravarEventos();

    static std::string getNomeDia(TTipoDia tipoDia);

protected:
    // The events of one punch group, and how its absence event is counted.
    struct TEventosGrupo
    {
        std::string eventoHoraTrab;
        std::string eventoFalta;
        std::string eventoAtraso;
        std::string eventoHoraSobreAviso;
        std::string eventoQtdDiasTrab;
        std::string eventoQtdDiasFeriadoTrab;
        std::string refEventoFalta;
        std::string eventoHoraNormalDomingo;
        bool extrasHorasTrabalhadas = true;
    };
    const TEventosGrupo& eventosGrupo() const;

    TListaStringDateTime fEventos;
    TListaStringDateTime fEventosQtdTrab;
    TListaStringDateTime fEventosSobreAviso;
    std::map<std::string, std::string> fEventosDet; // event → reference of events added by justifications

private:
    // Adds to the row of the person and event: an existing row is updated, a new one waits for inserirCalculados.
    void gravar(const std::string& evento, int idSubstituto, double quantidade);
    void inserirCalculados();
    // The band's event on the day: the scale-day event on weekends and holidays with a schedule.
    std::string eventoDaFaixa(const THorasPorFaixa& faixa, TTipoDia tipoDia) const;
    // Adds each band's hours to its event; `erroFaixas` (with "%s" for the day type) when they fall short.
    void lancarFaixas(const THorasPorFaixas& faixas, double horasDia, TTipoDia tipoDia, const std::string& erroFaixas);

    std::unique_ptr<TFaixasNoturnas> faixasNoturnas;
    std::map<int, TEventosGrupo> fEventosGrupos;
    // (person, event) → (id, value); id 0 for a row not inserted yet
    std::map<std::pair<int, std::string>, std::pair<int64_t, double>> calculado;
    struct TNovoCalculado
    {
        int pessoa;
        int turma; // the person the row was calculated for when it is a substitute's, or 0
        std::string evento;
    };
    std::vector<TNovoCalculado> fNovosCalculados;
    TField* espHorasAdicNoturno = nullptr;
    TField* espHorasSobreaviso = nullptr;
};
