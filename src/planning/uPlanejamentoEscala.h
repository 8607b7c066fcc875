#pragma once
// The roster model with its writes: one value the manager chose applied to one person over a range of days (a new
// scale, or another schedule on the programmed days), or the planning of two people swapped or copied over a range.
// What is written depends on the daily value the roster shows: the scale code writes the scale history, the schedule
// code and the daily hours write the schedule of the mirror days. The time clock's scale and schedule routines do the
// writing on the request's pooled connection; this class picks the routine and checks the value it needs.
#include "uPlanejamento.h"

class TPlanejamentoEscala : public TPlanejamento
{
public:
    using TPlanejamento::TPlanejamento;

    std::string setPlanejamento(int idPessoa, const std::string& matricula, const std::string& nome,
                                TDateTime dataInicial, TDateTime dataFinal, const std::string& valor) override;
    void TrocarPlanejamento(int idPessoaOrigem, const std::string& matriculaOrigem, const std::string& nomeOrigem,
                            int idPessoaDestino, const std::string& matriculaDestino, const std::string& nomeDestino,
                            TDateTime dataInicial, TDateTime dataFinal) override;
    void CopiarPlanejamento(int idPessoaOrigem, const std::string& matriculaOrigem, const std::string& nomeOrigem,
                            int idPessoaDestino, const std::string& matriculaDestino, const std::string& nomeDestino,
                            TDateTime dataInicial, TDateTime dataFinal) override;

    // Which of the two kinds the daily value is (any letter case).
    static bool isEscala(const std::string& campoValorDiario);
    static bool isHorario(const std::string& campoValorDiario);
};
