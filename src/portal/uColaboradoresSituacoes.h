#pragma once
// The situations of people in a period: for each person with situation movements overlapping the period, the
// movements' codes and whether those movements leave the person terminated, on vacation, on leave or in some other
// situation. All movements of the period are read in one query; a list then finds each person by binary search.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TDataSet;
class TExADOQuery;

struct TColaboradorSituacoes
{
    int32_t idPessoa = 0;
    std::vector<std::string> situacoes;
    std::vector<std::string> movimentacoes;
    // 0 terminated, 1 on vacation, 2 on leave, 3 any other situation: exactly one is set.
    std::array<bool, 4> situacao{};
};

class TFuncionariosSituacoes
{
public:
    // A month outside 1..12 takes the active module's competence; day 0 is the month's first day; without
    // tmpSituacoes no situation filter applies; idpessoa 0 reads everybody.
    TFuncionariosSituacoes(int mes, int ano, int dia, TDataSet* tmpSituacoes, int32_t idpessoa);

    // The index of the person's entry in fSituacoesColaboradores, or -1.
    int getPosSituacoesMovimentacoes(int32_t idPessoa) const;
    // Reads again, over the current competence and without filter, for the stored person (or the one given).
    void refresh();
    void refresh(int32_t idPessoa);

    // In ascending order of person id.
    std::vector<TColaboradorSituacoes> fSituacoesColaboradores;

private:
    void ler(int mes, int ano, int dia, TDataSet* tmpSituacoes);
    void preencheArraySituacoes(TExADOQuery& query);
    static void setaSituacao(TColaboradorSituacoes& entrada, const std::string& caracteristica);

    int32_t idpessoa = 0;
};
