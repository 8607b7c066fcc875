#include "uCalculoPontoColetivo.h"

#include "ADOConnection.h"
#include "uCalculoPonto.h"
#include "uPoolConexao.h"

TCalculoPontoColetivo::TCalculoPontoColetivo(int idPeriodo, TDateTime dataInicio, TDateTime dataFim)
    : fIdPeriodo(idPeriodo), fDataInicio(dataInicio), fDataFim(dataFim)
{
}

TCalculoPontoColetivo::~TCalculoPontoColetivo()
{
    encerrarThread();
}

void TCalculoPontoColetivo::Execute()
{
    std::unique_ptr<TCalculoPonto> calculo;
    try
    {
        // A connection of the run's own, with the pool's settings: the pool's are lent to requests, and the run may
        // outlast many of them.
        TADOConnection conexao;
        wPoolConexao().gerarConexao(conexao);
        if (!conexao.Connected())
        {
            // The pool opens its connections on first use; a thread outside any request starts it instead.
            wPoolConexao().iniciarPool();
            wPoolConexao().gerarConexao(conexao);
        }
        if (!conexao.Connected())
            throw EPoolConexao("Não há conexão com o banco de dados para o processamento do ponto");
        calculo = std::make_unique<TCalculoPonto>(conexao, fIdPeriodo, fDataInicio, fDataFim);
        if (OnProgress)
            calculo->setOnProgress(OnProgress);
        if (fUltimoDia)
            calculo->setUltimoDiaProcessado(*fUltimoDia);
        try
        {
            calculo->processar();
        }
        catch (...)
        {
            fErros = calculo->getErros();
            fAdvertencias = calculo->getAdvertencias();
            throw;
        }
        fErros = calculo->getErros();
        fAdvertencias = calculo->getAdvertencias();
    }
    catch (const std::exception& e)
    {
        fFalha = e.what();
        if (fFalha.empty())
            fFalha = "Falha no processamento do ponto";
    }
}
