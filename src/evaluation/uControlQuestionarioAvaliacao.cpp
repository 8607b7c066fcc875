#include "uControlQuestionarioAvaliacao.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "IWLabelRH.h"
#include "Texto.h"
#include "uMediaAvaliacaoColaborador.h"

void TControlQuestionarioAvaliacao::setlabelResultadoFinal(TIWLabelRH* lblResultado, TIWLabelRH* lblConceito)
{
    lblResultadoFinal = lblResultado;
    lblConceitoResultadoFinal = lblConceito;
}

void TControlQuestionarioAvaliacao::setDataSetResultados(TDataSet* resultados)
{
    tmpResultados = resultados;
    atualizarResultado();
}

void TControlQuestionarioAvaliacao::atualizarResultado()
{
    TControlQuestionario::atualizarResultado();
    resultadoFinal = Currency();
    if (tmpResultados && tmpResultados->Active())
    {
        TRespostasPerguntas lista;
        if (resultado > Currency())
        {
            TExADOQuery peso;
            peso.setSQL("select pesoAvaliador from avaliacao_matriz_pessoas where id = :id");
            peso.ParamByName("id").setValue(Variant(int64_t{idMatriz}));
            peso.Open();
            lista.push_back({0, peso.IsEmpty() ? Currency() : peso.Fields(0).AsCurrency(), resultado});
        }
        for (tmpResultados->First(); !tmpResultados->Eof(); tmpResultados->Next())
        {
            const Currency valor = tmpResultados->FieldByName("resultadoFinal").AsCurrency();
            const Currency pesoAvaliador = tmpResultados->FieldByName("pesoAvaliador").AsCurrency();
            if (valor != Currency() && pesoAvaliador != Currency())
                lista.push_back({0, pesoAvaliador, valor});
        }
        // The methods are the registration's, which every row of the data set repeats.
        const auto campo = [this](const char* nome) {
            TField* f = tmpResultados->FindField(nome);
            return f && !tmpResultados->IsEmpty() ? f->AsString() : textoCadastro(nome);
        };
        TMediaAvaliacaoColaborador media("aval", campo("codQuestionario"), idRegistro, campo("tipoCalculoMedia"),
                                         campo("tipoCalculoIndividual"), "");
        resultadoFinal = media.getResultadoParcialColaborador(lista);
    }
    if (lblResultadoFinal)
        lblResultadoFinal->Caption = textoPontos(resultadoFinal, textoCadastro("tipoCalculoMedia"));
    if (lblConceitoResultadoFinal)
        lblConceitoResultadoFinal->Caption = getDescConceito(textoCadastro("codtabelaConceito"), resultadoFinal);
}
