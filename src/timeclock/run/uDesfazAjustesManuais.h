#pragma once
// Takes back what people changed by hand in the time-clock mirror: the altered entry and exit times, the ignored
// punches and the altered programmed schedule of the mirror rows, and deletes the justifications and absences of the
// same days. It only writes; recalculating the days afterwards is the caller's business. No transaction is opened
// here: a caller that needs the three statements to stand or fall together runs them inside its own.
#include "ADOQuery.h"
#include "DateTime.h"

#include <memory>
#include <string>
#include <vector>

enum TForma
{
    fPeriodo,       // every person, a date range
    fPessoaPeriodo, // one person, a date range
    fIdRegistro,    // a list of mirror row ids
};

class TDefazAjustesManuais
{
public:
    // The three statements share a connection of the pool (the session's own when the page isolated one).
    TDefazAjustesManuais(TForma forma, bool entrada_saida, bool batimentos, bool horarios);
    // The same on the caller's connection.
    TDefazAjustesManuais(TADOConnection& conexao, TForma forma, bool entrada_saida, bool batimentos, bool horarios);
    ~TDefazAjustesManuais();
    TDefazAjustesManuais(const TDefazAjustesManuais&) = delete;
    TDefazAjustesManuais& operator=(const TDefazAjustesManuais&) = delete;

    void desfazerAjustesPeriodo(TDateTime dataInicio, TDateTime dataFim);
    void desfazerAjustesPessoaPeriodo(int idPessoa, TDateTime dataInicio, TDateTime dataFim);
    void desfazerAjustesIdRegistro(int id);
    void desfazerAjustesIdRegistro(const std::vector<int>& idList);

    // The update's text up to its condition, as built from the flags.
    const std::string& getTextoAjustes() const { return fTextoAjustes; }

private:
    void montarInstrucoes(bool entrada_saida, bool batimentos, bool horarios);
    void exigirForma(TForma esperada) const;
    void executarIntervalo(TDateTime dataInicio, TDateTime dataFim);

    TConexaoLease fLease;
    TADOConnection& fConexao;
    TForma forma;
    std::string fTextoAjustes;
    std::unique_ptr<TADOQuery> instrucaoAjustes;
    std::unique_ptr<TADOQuery> instrucaoJustificativas;
    std::unique_ptr<TADOQuery> instrucaoAusencias;
};
