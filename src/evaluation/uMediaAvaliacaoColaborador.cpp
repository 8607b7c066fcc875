#include "uMediaAvaliacaoColaborador.h"

#include "Texto.h"
#include "funcoes.h"

TMediaAvaliacaoColaborador::TMediaAvaliacaoColaborador(std::string prefixoTabela, std::string cModeloQuestionario,
                                                       int idRegistroProcesso, std::string cFormaCalculoResultadoFinal,
                                                       std::string cFormaCalculoIndividual,
                                                       std::string cFormaIdentificacao)
    : idRegistroProcesso(idRegistroProcesso), cPrefixo(std::move(prefixoTabela)),
      cFormaCalculoResultadoFinal(std::move(cFormaCalculoResultadoFinal)),
      cFormaCalculoIndividual(std::move(cFormaCalculoIndividual)), cModeloQuestionario(std::move(cModeloQuestionario)),
      cFormaIdentificacao(std::move(cFormaIdentificacao))
{
}

Currency TMediaAvaliacaoColaborador::getMediaParcialColaborador(const TRespostasPerguntas& respostas)
{
    return calcular(cFormaCalculoIndividual, respostas);
}

Currency TMediaAvaliacaoColaborador::getResultadoParcialColaborador(const TRespostasPerguntas& mediasRespostas)
{
    return calcular(cFormaCalculoResultadoFinal, mediasRespostas);
}

Currency TMediaAvaliacaoColaborador::calcular(const std::string& forma, const TRespostasPerguntas& respostas)
{
    const std::string codigo = Trim(forma);
    if (respostas.empty() || (codigo != "S" && codigo != "P" && codigo != "T"))
        return Currency();
    // Products and quotients are carried at four places (Currency's arithmetic), the score then at two, halves away
    // from zero.
    Currency dividendo, divisorPonderado;
    int64_t divisorSimples = 0;
    for (const TResposta& r : respostas)
    {
        if (codigo == "S")
        {
            dividendo += r.valor;
            ++divisorSimples;
        }
        else
        {
            dividendo += r.valor * r.peso;
            if (codigo == "P")
                divisorPonderado += r.peso;
        }
    }
    Currency score = dividendo;
    if (codigo == "S")
        score = dividendo / Currency::fromInt(divisorSimples);
    else if (codigo == "P")
        score = divisorPonderado == Currency() ? Currency() : dividendo / divisorPonderado;
    return RoundValue(score, 2);
}
