/*
 * Calls hour-bank procedures through the base class, one method to a procedure. A method names the
 * procedure first, empties the parameter list it shares with the other methods, fills it again and
 * ends in executar. That order matters, because executar takes no arguments and works on whatever
 * name and parameters the object holds at that moment.
 */
#include "uProceduresPonto.h"

#include "Variant.h"

#include <exception>

namespace
{
void parametro(TParams& p, const char* nome, TFieldType tipo, const Variant& valor, int tamanho = 0)
{
    p.CreateParam(nome, tipo, TParamDirection::pdInput, tamanho).setValue(valor);
}
} // namespace

// A standard exception becomes a line in erros and the caller gets control back as after a
// success, so a caller has to look at erros to tell the two apart.
void TProceduresPonto::executar()
{
    try
    {
        executeProcedure();
    }
    catch (const std::exception& e)
    {
        erros.push_back("Erro ao executar procedure " + fProcedureAtual + ": " + e.what());
    }
}

void TProceduresPonto::compensarBH(int idPessoa, int idBH)
{
    setProcedureAtual("compensarBH", "");
    TParams& p = getParameters();
    // Without this, the parameters of an earlier call on the same object would be sent along with
    // the new ones.
    p.Clear();
    parametro(p, "pIdPessoa", TFieldType::ftInteger, Variant(idPessoa));
    parametro(p, "pIdBH", TFieldType::ftInteger, Variant(idBH));
    executar();
}

void TProceduresPonto::compensarBHById(int idBH)
{
    setProcedureAtual("compensarBHById", "");
    TParams& p = getParameters();
    p.Clear();
    parametro(p, "pIdBH", TFieldType::ftInteger, Variant(idBH));
    executar();
}

void TProceduresPonto::compensarBHByPeriodo(int idPeriodo)
{
    setProcedureAtual("compensarBHByPeriodo", "");
    TParams& p = getParameters();
    p.Clear();
    parametro(p, "pIdPeriodo", TFieldType::ftInteger, Variant(idPeriodo));
    executar();
}

void TProceduresPonto::ajustarPagamentosAntigos()
{
    setProcedureAtual("ajustarPagamentosAntigos", "");
    getParameters().Clear();
    executar();
}

void TProceduresPonto::pagarMovimentacaoBH(int idMovimentacao, int idProcessoPagto, TDateTime dataPagamento,
                                           Currency horas)
{
    setProcedureAtual("pagarMovimentacaoBH", "");
    TParams& p = getParameters();
    p.Clear();
    parametro(p, "pIdMovimentacao", TFieldType::ftInteger, Variant(idMovimentacao));
    parametro(p, "pIdProcessoPagto", TFieldType::ftInteger, Variant(idProcessoPagto));
    parametro(p, "pDataPagamento", TFieldType::ftDate, Variant(dataPagamento));
    // The amount under pValorPago is the hours paid, not money.
    parametro(p, "pValorPago", TFieldType::ftCurrency, Variant(horas), 13);
    executar();
}
