#pragma once
// The entry of one vacation plan (ferias_planejamento): the entitlement of the person per acquisition period, the
// suggestion of period, days and notice, receipt and return dates, the sale of up to a third of the days for cash
// (abono pecuniário), the 13th-salary advance and the plan's status, and the checks of the payroll's vacation rules.
#include "uPlanejamentoFeriasRecessoCadastro.h"

class TAvosFerias;

class TPlanFeriasCadastro : public TPlanejamentoFeriasRecessoCadastro
{
public:
    TPlanFeriasCadastro(IFormPlanejamento& form, int idPessoa, int nMes, int nAno, int idGestor, bool periodoBloqueado,
                        bool habilitarMensagens);
    ~TPlanFeriasCadastro() override;

    void setPagaAbonoPecuniario(bool paga);
    bool podeAbonar() const;
    void setAdiantamento13(bool adiantamento);
    void setStatus(const std::string& status) { fStatus = status; }
    void setDataRecibo(TDateTime dataRecibo);
    TDateTime getDataRecibo() const;
    TAvosFerias* GetAvosFerias() const { return avosFerias.get(); }
    double GetDiasDireitoSugerido() const { return fDiasDireitoSugerido; }
    int GetFaltas() const;
    // Whether the chosen days may be sold (the page's cash-bonus choice is enabled).
    bool PagaAbonoPecuniario() const { return fPagaAbonoPecuniario; }

    void SetDataInicioGozo(TDateTime data) override;
    void ProcessarInformacoes() override;
    bool ValidarInformacoes() override;
    // The days paid in double when the plan ends after the concession period (0 when none).
    int calcularFeriasDobro();

protected:
    int GetIndexPeriodoAquisitivo(TDateTime inicioAquisicao) const override;
    bool TemAvos() const override { return avosFerias != nullptr; }
    void LimparCampos() override;
    void FeedPlanejamento(int idPessoa) override;
    void ConfigurarPeriodos(bool configurarDiasGozo) override;
    void ProcessarAvos() override;
    bool EhFerias() const override { return true; }

private:
    void CarregarDiasGozo();
    void CarregarPlanejamentos();
    void SetDadosPeriodoAquisitivo();
    double diasDevidos(int faltas) const;
    double saldoPeriodo(TDateTime inicio, int faltas) const;
    // Days of that acquisition start already taken or planned (`qrDiasGozoPlan`); -1 when none.
    double diasGozoPlan(TDateTime inicio) const;

    bool fPagaAbonoPecuniario = false;
    std::unique_ptr<TAvosFerias> avosFerias;
    std::string fStatus = "A";
    double fDiasNovoSaldo = 0, fDiasDireitoSugerido = 30;
    bool fDialogosHabilitados = true;
};
