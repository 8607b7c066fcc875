#include "uResultadoAvaliador.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "Texto.h"

namespace
{
std::string campo(TDataSet& d, const char* nome)
{
    TField* f = d.FindField(nome);
    return f ? Trim(f->AsString()) : std::string();
}

bool nulo(TDataSet& d, const char* nome)
{
    TField* f = d.FindField(nome);
    return !f || f->IsNull();
}

Currency decimal(TDataSet& d, const char* nome)
{
    TField* f = d.FindField(nome);
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}
} // namespace

std::string TTabelaConceitos::conceito(const std::string& codTabela, Currency valor)
{
    if (!carregada)
    {
        TExADOQuery q;
        q.setSQL("select codTabelaConceito, nome, notaMin, notaMax from conceitos_notas "
                 "order by codTabelaConceito, notaMin, id");
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            faixas.push_back({Trim(q.Fields(0).AsString()), q.Fields(1).AsString(), q.Fields(2).AsCurrency(),
                              q.Fields(3).AsCurrency()});
        carregada = true;
    }
    const std::string codigo = Trim(codTabela);
    if (codigo.empty())
        return {};
    bool existe = false;
    for (const TFaixa& f : faixas)
    {
        if (f.codTabela != codigo)
            continue;
        existe = true;
        if (f.minimo <= valor && valor <= f.maximo)
            return f.nome;
    }
    return existe ? "Fora da faixa dos conceitos" : std::string();
}

std::string textoResultadoConceito(Currency valor, const std::string& conceito)
{
    const std::string numero = CurrToStr(valor);
    return conceito.empty() ? numero : numero + " - " + conceito;
}

void TResultadoAvaliador::adicionar(TDataSet& r)
{
    ++respostas;
    const std::string tipo = campo(r, "tipoPergunta");
    const bool obrigatoria = campo(r, "obrigatoria") == "1";
    if (tipo == "N" && obrigatoria)
    {
        ++contadas;
        if (!nulo(r, "valor"))
            fPares.push_back({0, decimal(r, "peso"), decimal(r, "valor")});
    }
    else if (tipo == "O" && obrigatoria && campo(r, "gerarNota") == "1")
    {
        ++contadas;
        if (!nulo(r, "nota"))
            fPares.push_back({0, decimal(r, "pesoOpcao"), decimal(r, "nota")});
    }
}

Currency TResultadoAvaliador::valor(const std::string& tipoCalculoIndividual) const
{
    return TMediaAvaliacaoColaborador::calcular(tipoCalculoIndividual, fPares);
}

std::string TResultadoAvaliador::texto(const std::string& tipoCalculoIndividual, const std::string& codTabelaConceito,
                                       TTabelaConceitos& conceitos) const
{
    if (!temResposta())
        return {};
    if (!temResultado())
        return "Resultado subjetivo";
    const Currency v = valor(tipoCalculoIndividual);
    return textoResultadoConceito(v, conceitos.conceito(codTabelaConceito, v));
}

std::map<int, TResultadoAvaliador> resultadosDaAvaliacao(int idAvaliacao, int idAvaliador, int idAvaliado)
{
    TExADOQuery q;
    q.setSQL("select r.idMatriz, r.valor, p.peso, p.tipoPergunta, p.obrigatoria, p.gerarNota, o.nota, "
             "o.peso as pesoOpcao from aval_respostas r "
             "join avaliacao_matriz_pessoas m on m.id = r.idMatriz "
             "left join aval_perguntas p on p.id = r.idPergunta "
             "left join aval_perguntasOpcoes o on o.id = r.idOpcObjetiva "
             "where m.idAvaliacao = :avaliacao and (:avaliador = 0 or m.idPessoaAvaliador = :avaliador) "
             "and (:avaliado = 0 or m.idPessoaAvaliado = :avaliado) order by r.idMatriz");
    q.ParamByName("avaliacao").setValue(Variant(int64_t{idAvaliacao}));
    q.ParamByName("avaliador").setValue(Variant(int64_t{idAvaliador}));
    q.ParamByName("avaliado").setValue(Variant(int64_t{idAvaliado}));
    q.Open();
    std::map<int, TResultadoAvaliador> resultados;
    for (q.First(); !q.Eof(); q.Next())
        resultados[static_cast<int>(q.FieldByName("idMatriz").AsInteger())].adicionar(q);
    return resultados;
}
