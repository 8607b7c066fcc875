#pragma once
// A competence: a month of the HR calendar, one row of `competencias`. Payroll processes and time-clock periods belong
// to one; it stays current while it has an open process or period.
#include "DateTime.h"
#include "uCompetenciaHistorico.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TCompetencia : public ICompetencia
{
public:
    TCompetencia() = default;
    ~TCompetencia() override = default;
    TCompetencia(const TCompetencia&) = delete;
    TCompetencia& operator=(const TCompetencia&) = delete;

    // A value different from the present one makes the next history check ask the database again.
    void setId(int32_t valor);
    void setMes(uint8_t valor);
    void setAno(uint16_t valor);
    void setMesAno(uint8_t mes, uint16_t ano);

    int32_t getId() const { return id; }
    int getMes() const override { return mes; }
    int getAno() const override { return ano; }
    bool isDefined() const { return id != 0; }

    // 202403; the month before 202401 is 202312.
    std::string getAnoMes() const;
    std::string getAnoMesAnterior() const;
    virtual TDateTime getDataInicial() const;
    // The end of the month's last day, 23:59:59.999.
    virtual TDateTime getDataFinal() const;
    // "Março/2024"; "indefinida" for a month outside 1..12.
    std::string getDescricao() const;

    // Undefined in the base; the payroll and time-clock competences answer from their open processes and periods.
    bool isCompetenciaAtual(TADOConnection* conexao) override;
    // Asked once per id, month and year; later calls get the same answer whatever processes they pass.
    bool hasDadosHistoricos(const std::vector<std::string>* processos, TADOConnection* conexao) override;

protected:
    // Loads the competence of `idCompetencia`, or for 0 the earliest with a row of `tabelaProcessos` still open
    // (`condicaoExtra` narrows those rows), else today's month, else the last one.
    void carregar(int32_t idCompetencia, const std::string& tabelaProcessos, const std::string& condicaoExtra);
    // Loads the competence of `idCompetencia` with whether it has history rows for `processos` (none: "fol") and an
    // open row in `tabelaProcessos`, in one statement on `conexao`: what a statement that may read its history needs
    // before it is written. The open row is then the answer of temProcessoAberto until the competence changes, so the
    // object is meant for writing that statement. An id with no row leaves the competence undefined, without history.
    void carregarComHistorico(int32_t idCompetencia, const std::vector<std::string>* processos,
                              const std::string& tabelaProcessos, TADOConnection& conexao);
    // Whether the competence has an open row in `tabelaProcessos`; undefined counts as current.
    bool temProcessoAberto(const std::string& tabelaProcessos, TADOConnection* conexao);

    int32_t id = 0;
    uint8_t mes = 0;
    uint16_t ano = 0;
    bool fHistoricoConsultado = false;
    bool fDadosHistoricos = false;
    // What carregarComHistorico read of the open rows, while id, month and year stay.
    std::optional<bool> fProcessoAbertoLido;

private:
    // The competence changed: what was read of its history and open rows no longer holds.
    void esquecerRespostas();
};
