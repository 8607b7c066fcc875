#pragma once
// The second stage of the calculation: the personnel movements that affect the clock (leave, absence, dismissal),
// their application to each mirror day, and the mirror rows of the run.
#include "uBatimentos.h"
#include "uEspelhoCalculo.h"

class TField;

class TProcessoMovimentacoes : public TBatimentos
{
public:
    using TBatimentos::TBatimentos;

    // Opens the run's clock-relevant movements overlapping the period (open ones included) and its mirror rows,
    // sorted by person and day.
    virtual void carregarConsultas();
    void fecharConsultas() override;

    // Applies the movement that covers the current mirror day to that row, which must be in edit or insert state.
    void processarMovimentacoes();
    // Positions the movements on the one of the current row's person that starts on the current day. True when it
    // exists and is a dismissal, or a one-day movement of some hours: days that still get their hours calculated.
    bool processarMovimentacao();
    bool movDiaRescisao();
    bool movDiaRescisaoInterno();
    bool movHorasAfastamento();
    // The hours of the positioned movement as a time of day.
    TDateTime getHorasAfastamento();

    TEspelhoCalculo* getEspelho() const { return espelho.get(); }
    // Keeps the mirror's posts in memory until the programmed-day stage writes them (gravarEspelho, or closing the
    // datasets), one statement for all the kept rows instead of one per post; a person's new days go in one insert,
    // before the first of them is edited. Set before carregarConsultas; for drivers that read the mirror from the
    // table only after writing it.
    void setGravacaoAdiada(bool adiar) { fGravacaoAdiada = adiar; }

protected:
    std::unique_ptr<TExADOQuery> fMovimentacoesProc;
    TField* movIdPessoa = nullptr;
    TField* movInicio = nullptr;
    TField* movFim = nullptr;
    TField* movCodigo = nullptr;
    TField* movSemProgramado = nullptr;
    TField* movCaracteristica = nullptr;
    TField* movQtdHoras = nullptr;
    bool fExisteMovimentacaoNoDia = false;
    bool fGravacaoAdiada = false;
    // The mirror rows stay open until the programmed-day stage releases them.
    std::unique_ptr<TEspelhoCalculo> espelho;
    TField* espIdPessoa = nullptr;
    TField* espDataPonto = nullptr;
    TField* espHorario = nullptr;
    TField* espHorarioSobreaviso = nullptr;
    TField* espHorario_usr = nullptr;
    TField* espMovimentacao = nullptr;

private:
    // Whether the positioned movement belongs to the current row's person and starts on its day.
    bool movimentoComecaNoDia();
};
