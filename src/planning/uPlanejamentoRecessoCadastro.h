#pragma once
// The entry of one paid-recess plan of an intern (recessos_planejamento): as the vacation entry, without cash bonus,
// receipt, 13th-salary advance or status; the notice falls exactly 30 days before the start, and all the plans of an
// acquisition period together hold at most 30 days.
#include "uPlanejamentoFeriasRecessoCadastro.h"

class TAvosRecesso;

class TPlanejamentoRecessoCadastro : public TPlanejamentoFeriasRecessoCadastro
{
public:
    TPlanejamentoRecessoCadastro(IFormPlanejamento& form, int idPessoa, int nMes, int nAno, int idGestor,
                                 bool periodoBloqueado, bool habilitarMensagens);
    ~TPlanejamentoRecessoCadastro() override;

    void SetDataInicioGozo(TDateTime data) override;
    void ProcessarInformacoes() override;
    bool ValidarInformacoes() override;
    TAvosRecesso* GetAvosRecesso() const { return avosRecesso.get(); }

protected:
    int GetIndexPeriodoAquisitivo(TDateTime inicioAquisicao) const override;
    bool TemAvos() const override { return avosRecesso != nullptr; }
    void LimparCampos() override;
    void FeedPlanejamento(int idPessoa) override;
    void ConfigurarPeriodos(bool configurarDiasGozo) override;
    void ProcessarAvos() override;
    bool EhFerias() const override { return false; }

private:
    std::unique_ptr<TAvosRecesso> avosRecesso;
    std::string chavePrimaria;
};
