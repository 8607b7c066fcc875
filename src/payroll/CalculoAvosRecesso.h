#pragma once
// The paid recess of interns in twelfths per acquisition period, as the vacation entitlement but without absences,
// suspensions or balances: where the current period begins, the periods lost by leave, the twelfths up to the end of
// the internship contract, and the days due under a part-time internship. Reads only.
#include "CalculoAvosFerias.h"

// The next monthly step: the reference's day, capped at the step month's last day, unless the step is already later.
TDateTime CorrigeDataAquisicaoRecesso(TDateTime dataPasso, TDateTime referencia);

class TAvosRecesso
{
public:
    // `mes`/`ano` 0 take the payroll competence's month or year when one is defined.
    TAvosRecesso(TADOConnection& conexao, bool ignoreCompetenciaAtual, int mes, int ano);
    ~TAvosRecesso();

    // From the current start to the end of the internship contract in force on it (a year without one).
    void processar(int idPessoa);
    void processar(int idPessoa, TDateTime inicio, TDateTime fim);
    // From the current start to the day of leaving (the day before, for a collective recess starting on it).
    void processar(int idPessoa, TDateTime afastamento, bool lRecessoColetivas, bool lRescisao);
    TDateTime getInicioAquisicao(int idPessoa, bool lRescisao, TDateTime dataLimite);

    int getQuantidadePeriodos() const { return static_cast<int>(fPeriodosAquisitivos.size()); }
    TPeriodoAquisitivo getPeriodoAquisitivo(int index) const
    {
        return fPeriodosAquisitivos.at(static_cast<size_t>(index));
    }
    int getAvos(int index) const;
    static int GetDias(int numFaltas) { return TAvosFerias::getDias(numFaltas); }
    int getDiasContratoTempoParcial() const { return diasGozoTempoParcial; }
    TDateTime getInicio() const { return inicio; }
    TDateTime getFim() const { return fim; }
    Currency getSaldo() const { return Currency(); }
    int getMes() const { return fMes; }
    int getAno() const { return fAno; }
    void calculaDiasGozoTempoParcial(int idPessoa);

private:
    void calcular(int idPessoa);
    std::unique_ptr<TMovimentacaoPerdeFerias> movimentacoes(int idPessoa, TDateTime de, TDateTime ate) const;

    TADOConnection& fConexao;
    bool fIgnoreCompetenciaAtual;
    TDateTime inicio, fim;
    TDateTime dataAdmissao;
    int fMes = 0, fAno = 0;
    TDateTime fFimCompetenciaFolha;
    std::unique_ptr<TMovimentacaoPerdeFerias> movimentacaoPerdeRecesso;
    int diasGozoTempoParcial = 0;
    TPrimeiroPeriodoAquisitivo fPrimeiroPeriodoAquisitivo;
    TPeriodosAquisitivos fPeriodosAquisitivos;
};
