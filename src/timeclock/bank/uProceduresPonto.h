#pragma once
// The hour-bank procedures of the time clock's database package. Each call runs on the connection it was given; a
// failing call leaves an error line naming the procedure instead of raising.
#include "Currency.h"
#include "DateTime.h"
#include "uProceduresGeral.h"

class TProceduresPonto : public TProceduresGeral
{
public:
    using TProceduresGeral::TProceduresGeral;
    std::string getNomePackage() override { return "PCK_KV9_PONTO"; }

    void compensarBH(int idPessoa, int idBH);
    void compensarBHById(int idBH);
    void compensarBHByPeriodo(int idPeriodo);
    void ajustarPagamentosAntigos();
    void pagarMovimentacaoBH(int idMovimentacao, int idProcessoPagto, TDateTime dataPagamento, Currency horas);

private:
    void executar();
};
