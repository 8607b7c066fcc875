#pragma once
// The stage that records meals: every access punch of the person inside a meal window of the punch group becomes
// one meal of the period, with the meal's value and the person's discount.
#include "uCalculoBancoHoras.h"

#include <set>
#include <tuple>

class TCalculoRefeicao : public TCalculoBancoHoras
{
public:
    TCalculoRefeicao(TADOConnection& conexao, int idPeriodo, TDateTime dataInicio, TDateTime dataFim);
    ~TCalculoRefeicao() override;

    // Records the current person's meals; the meal data are read on first use and the run's old meals deleted then.
    void processarRefeicoes();

private:
    struct TJanelaRefeicao
    {
        int idGrupoBatimento = 0;
        int idRefeicao = 0;
        TDateTime horaInicial;
        TDateTime horaFinal;
        double valorRefeicao = 0;
        std::string formaDesconto;
        double desconto = 0;
    };
    struct TAcesso
    {
        int idPessoa = 0;
        TDateTime data;
        TDateTime hora;
    };

    void carregarRefeicoes();
    // The window that holds the punch, and the day the window starts on; none when no window of the group does.
    const TJanelaRefeicao* horarioRefeicao(const TAcesso& acesso, int idGrupo, TDateTime& diaJanela) const;
    void incluirRefeicao(int idPeriodo, const TJanelaRefeicao& janela, TDateTime dia);

    bool fRefeicoesCarregadas = false;
    std::set<std::tuple<int, int, int, double>> refeicoes; // period, person, meal, day
    std::vector<TJanelaRefeicao> horariosRefeicoes;        // by group, then start time
    std::vector<TAcesso> acessos;                          // by person, then day and time
};
