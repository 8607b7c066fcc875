#pragma once
// The employee's social-security (INSS) contribution of a month, from the contribution table valid for that month.
#include "Currency.h"
#include "uBases.h"

#include <string>
#include <vector>

class TADOConnection;

struct TFaixaInss
{
    Currency faixa;    // the bracket's upper limit
    Currency aliquota; // its rate, a percentage
};

// The contribution table valid for a competence: the special rates and the brackets in ascending order.
struct TTabelaInss
{
    Currency percDiretores;
    Currency percAutonomos;
    Currency percCarreteiros;
    Currency percSestSenat;
    Currency percSenat;
    Currency percCooperados;
    std::vector<TFaixaInss> faixas;
};

// The table of the latest (ano, mes) not after the competence, with its brackets; empty when there is none.
TTabelaInss lerTabelaInss(TADOConnection& conexao, int ano, int mes);

class TCalculoPrevidenciaAbstrato
{
public:
    virtual ~TCalculoPrevidenciaAbstrato() = default;

    // The contribution; `aliquota` receives the rate used (0 when nothing is due).
    Currency calcular(Currency baseCalculo, Currency baseAcumuladaMesmaFontePagadora, Currency baseAcumuladaEmpregado,
                      Currency baseAcumuladaEmpregadoIndiv, Currency baseSimulada, const std::string& categoria,
                      Currency& aliquota);
    bool isEmpty() const { return tabela.empty(); }

    int fMes = 0;
    int fAno = 0;
    std::vector<TFaixaInss> tabela;
    Currency teto; // the ceiling: the last bracket's limit

protected:
    TCalculoPrevidenciaAbstrato(int ano, int mes) : fMes(mes), fAno(ano) {}
    virtual Currency getAliquota(const std::string& categoria, Currency base, Currency baseAcumulada) = 0;
    virtual Currency getBaseCalculoProcessada(const std::string& categoria, Currency base, Currency baseAcumulada);
    // From March 2020 the employee contribution is progressive over the brackets.
    virtual bool calculoProgressivo(const std::string& categoria) const;
};

class TPrevidencia : public TCalculoPrevidenciaAbstrato
{
public:
    // Reads the table valid for the competence.
    TPrevidencia(int ano, int mes, TADOConnection& conexao);
    // Over a table the caller has already read.
    TPrevidencia(int ano, int mes, const TTabelaInss& tabelaInss);

    Currency getAliquota(const std::string& categoria, Currency base, Currency baseAcumulada) override;
    // min(base + accumulated base of the same payer, ceiling).
    Currency getBaseCalculoProcessada(const std::string& categoria, Currency base, Currency baseAcumulada) override;
    // The contribution on the ceiling.
    Currency ContribuicaoMaxima(const std::string& categoria);
    // A self-employed driver is taxed on a share of his pay only.
    void ajustarBaseCalculo(Currency& valor, const std::string& categoria) const;
    static bool isMotoristaCooperado(const std::string& categoria);

    Currency aliquotaDiretor;
    Currency aliquotaAutonomo;
    Currency aliquotaCooperados;
    Currency aliquotaCarreteiros;
    Currency aliquotaSestSenat;
    Currency aliquotaSenat;

private:
    void usarTabela(const TTabelaInss& t);
};
