#include "uVisualizarResultadoAvaliacao.h"

#include "CustomQuery.h"
#include "Database.h"
#include "IWCheckboxRH.h"
#include "IWAppForm.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWRadioGroupRH.h"
#include "Tabela.h"
#include "Texto.h"
#include "uContextoPortal.h"
#include "uEstruturaAbstract.h"
#include "uLookupCheckBoxs.h"

namespace
{
void copiarChave(TDataSet& de, TDataSet& para, int pesoPergunta)
{
    for (const char* campo : {"idPergunta", "valor", "idOpcObjetiva", "idOpcMultipla"})
        para.FieldByName(campo).setValue(de.FieldByName(campo).Value());
    para.FieldByName("pesoPergunta").setAsInteger(pesoPergunta);
}
} // namespace

TVisualizarResultadoAvaliacao::TVisualizarResultadoAvaliacao(int idRegistro, int idMatriz, std::string tabelaCadastro,
                                                             std::string tabelaMatriz, std::string tabelaPrefixo,
                                                             std::string campoPesquisaCategoria,
                                                             std::string campoModeloQuest, TIWControl& owner)
    : TVisualizarQuestionario(idRegistro, idMatriz, std::move(tabelaCadastro), std::move(tabelaMatriz),
                              std::move(tabelaPrefixo), std::move(campoPesquisaCategoria), std::move(campoModeloQuest),
                              owner)
{
    tipoCalculoResultado = "tipoCalculoMedia";
    // The open answers are joined with their evaluators' names as markup, each part escaped.
    fAbertasHTML = true;
}

void TVisualizarResultadoAvaliacao::criarCategoria(int id, int ordem, const std::string& nome)
{
    ExibirRespAbertas = exibirRespAbertas;
    naoAdicionarPergDecimal = true;
    adicionarApenasPegNotaObr = true;
    TVisualizarQuestionario::criarCategoria(id, ordem, nome);
    fMostrarResultado = exibirResultado;
}

void TVisualizarResultadoAvaliacao::consultarRespostas()
{
    auto ds = std::make_unique<TDataSet>();
    definirCamposDaTabela(*ds, "aval_respostas");
    ds->addFieldDef("pesoPergunta", TFieldType::ftInteger);
    ds->CreateDataSet();
    combinarNotas(*ds);
    if (exibirRespAbertas)
        juntarAbertas(*ds);
    qrRespostas = std::move(ds);
}

void TVisualizarResultadoAvaliacao::combinarNotas(TDataSet& respostas)
{
    int pesoViewer = 0;
    if (idMatriz > 0)
    {
        TExADOQuery q;
        q.setSQL("select pesoAvaliador from avaliacao_matriz_pessoas where id = :matriz and idAvaliacao = :avaliacao");
        q.ParamByName("matriz").setValue(Variant(int64_t{idMatriz}));
        q.ParamByName("avaliacao").setValue(Variant(int64_t{idRegistro}));
        q.Open();
        pesoViewer = q.IsEmpty() ? 0 : static_cast<int>(q.Fields(0).AsInteger());
    }
    TExADOQuery q;
    q.setSQL(std::string("select r.*, m.pesoAvaliador, m.pesoAvaliador pesomatriz, m.idPessoaAvaliador, "
                         "p.tipoPergunta, o.nota, case when m.idPessoaAvaliador = :gestor then 0 else 1 end ordem "
                         "from aval_respostas r join aval_perguntas p on p.id = r.idPergunta join "
                         "avaliacao_matriz_pessoas m on m.id = r.idMatriz left join aval_perguntasOpcoes o on o.id = "
                         "r.idOpcObjetiva where m.idAvaliacao = :avaliacao and (p.tipoPergunta = 'N' or "
                         "(p.tipoPergunta = 'O' and p.gerarNota = '1')) and p.obrigatoria = '1' and "
                         "m.idPessoaAvaliado = :avaliado and m.idPessoaAvaliador <> :avaliador order by ") +
             (fVisaoGestor ? "ordem, r.idPergunta, r.id" : "r.idPergunta, r.id"));
    // In the manager's view his own answers come first, as a combined row of their own.
    q.ParamByName("gestor").setValue(Variant(int64_t{fVisaoGestor ? contextoPortal().getAtualUser().id : -1}));
    q.ParamByName("avaliacao").setValue(Variant(int64_t{idRegistro}));
    q.ParamByName("avaliado").setValue(Variant(int64_t{fIdAvaliado}));
    q.ParamByName("avaliador").setValue(Variant(int64_t{fIdAvaliador}));
    q.Open();
    const std::string metodo = textoCadastro("tipoCalculoMedia");
    if (q.IsEmpty())
    {
        for (const TResposta& r : respostasAvaliador)
        {
            respostas.Append();
            respostas.FieldByName("idPergunta").setAsInteger(r.idPergunta);
            respostas.FieldByName("valor").setAsCurrency(r.valor);
            respostas.FieldByName("pesoPergunta").setAsInteger(pesoViewer);
            respostas.Post();
        }
        return;
    }
    TRespostasPerguntas grupo;
    bool aberto = false;
    int64_t perguntaAtual = -1, ordemAtual = -1;
    const auto fechar = [&] {
        if (!aberto)
            return;
        const Currency combinado = TMediaAvaliacaoColaborador::calcular(metodo, grupo);
        if (combinado == Currency())
            respostas.FieldByName("valor").Clear();
        else
            respostas.FieldByName("valor").setAsCurrency(combinado);
        respostas.Post();
        aberto = false;
    };
    for (q.First(); !q.Eof(); q.Next())
    {
        const int64_t pergunta = q.FieldByName("idPergunta").AsInteger();
        const int64_t ordem = q.FieldByName("ordem").AsInteger();
        if (!aberto || pergunta != perguntaAtual || ordem != ordemAtual)
        {
            fechar();
            perguntaAtual = pergunta;
            ordemAtual = ordem;
            respostas.Append();
            copiarChave(q, respostas, static_cast<int>(q.FieldByName("pesoAvaliador").AsInteger()));
            aberto = true;
            grupo.clear();
            for (const TResposta& r : respostasAvaliador)
                if (r.idPergunta == pergunta && pesoViewer > 0)
                    grupo.push_back({r.idPergunta, Currency(pesoViewer), r.valor});
        }
        const Currency peso = q.FieldByName("pesoAvaliador").AsCurrency();
        const Currency valor = q.FieldByName("tipoPergunta").AsString() == "N" ? q.FieldByName("valor").AsCurrency()
                                                                               : q.FieldByName("nota").AsCurrency();
        if (peso > Currency())
            grupo.push_back({static_cast<int>(pergunta), peso, valor});
    }
    fechar();
}

void TVisualizarResultadoAvaliacao::juntarAbertas(TDataSet& respostas)
{
    TExADOQuery q;
    q.setSQL("select r.*, m.pesoAvaliador, pe.nome from aval_respostas r join aval_perguntas p on p.id = r.idPergunta "
             "join avaliacao_matriz_pessoas m on m.id = r.idMatriz left join pessoas pe on pe.id = "
             "m.idPessoaAvaliador where m.idAvaliacao = :avaliacao and r.aberta is not null and p.tipoPergunta = 'A' "
             "and m.idPessoaAvaliado = :avaliado and m.idPessoaAvaliador <> :avaliador order by r.idPergunta, r.id");
    q.ParamByName("avaliacao").setValue(Variant(int64_t{idRegistro}));
    q.ParamByName("avaliado").setValue(Variant(int64_t{fIdAvaliado}));
    q.ParamByName("avaliador").setValue(Variant(int64_t{fIdAvaliador}));
    q.Open();
    int64_t perguntaAtual = -1;
    std::string texto;
    const auto fechar = [&] {
        if (perguntaAtual < 0)
            return;
        respostas.FieldByName("aberta").setAsString(texto);
        respostas.Post();
    };
    for (q.First(); !q.Eof(); q.Next())
    {
        const int64_t pergunta = q.FieldByName("idPergunta").AsInteger();
        const std::string parte = "<strong>Avaliador:</strong> " + HTMLEncode(q.FieldByName("nome").AsString()) +
                                  "<br/><strong>Resposta:</strong> " + HTMLEncode(q.FieldByName("aberta").AsString());
        if (pergunta != perguntaAtual)
        {
            fechar();
            perguntaAtual = pergunta;
            respostas.Append();
            copiarChave(q, respostas, static_cast<int>(q.FieldByName("pesoAvaliador").AsInteger()));
            texto = "<br/>" + parte;
        }
        else
            texto += "<br/><br/>" + parte;
    }
    fechar();
}

void TVisualizarResultadoAvaliacao::contarOpcoes()
{
    if (fContado)
        return;
    fContado = true;
    TExADOQuery q;
    q.setSQL(std::string("select idPergunta, idOpcMultipla, idOpcObjetiva from aval_respostas where idMatriz in "
                         "(select id from avaliacao_matriz_pessoas where idAvaliacao = :avaliacao and "
                         "idPessoaAvaliado = :avaliado") +
             (fContarApensRespAvaliado ? "" : " and id <> :matriz") +
             ") and (idOpcMultipla is not null or idOpcObjetiva is not null) order by idPergunta");
    q.ParamByName("avaliacao").setValue(Variant(int64_t{idRegistro}));
    q.ParamByName("avaliado").setValue(Variant(int64_t{fIdAvaliado}));
    if (!fContarApensRespAvaliado)
        q.ParamByName("matriz").setValue(Variant(int64_t{idMatriz}));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
    {
        const int pergunta = static_cast<int>(q.FieldByName("idPergunta").AsInteger());
        if (!q.FieldByName("idOpcMultipla").IsNull())
            ++fContagemMultipla[{pergunta, static_cast<int>(q.FieldByName("idOpcMultipla").AsInteger())}];
        if (!q.FieldByName("idOpcObjetiva").IsNull())
            ++fContagemObjetiva[{pergunta, static_cast<int>(q.FieldByName("idOpcObjetiva").AsInteger())}];
    }
    for (const TRespOpcoes& r : idsRespMultipla)
        ++fContagemMultipla[{r.idPergunta, r.idOpcao}];
    for (const TRespOpcoes& r : idsRespObjetiva)
        ++fContagemObjetiva[{r.idPergunta, r.idOpcao}];
}

std::string TVisualizarResultadoAvaliacao::sufixoContagem(int quantidade)
{
    if (quantidade <= 0)
        return {};
    return "<em class=\"answer-extra-info\"><span class=\"fa fa-arrow-left\"></span>" + std::to_string(quantidade) +
           (quantidade == 1 ? " respondeu esta opção" : " responderam esta opção") + "</em>";
}

TIWControl* TVisualizarResultadoAvaliacao::createControl(TControls& p, bool enabled)
{
    if (p.tipo == 'M')
    {
        contarOpcoes();
        auto* checks = criar<TLookupCheckboxs>("ctrlResp" + std::to_string(p.id));
        checks->setCssContainer("col col-12 margin-top-5");
        checks->setPrefixoNomes(fPrefixoNomes);
        for (const TOpcaoExibida& o : getOptions(p.id))
        {
            const int n = fContagemMultipla[{p.id, o.opcao.getId()}];
            checks->add(o.opcao.getId(), o.opcao.getNome(), n > 0);
            p.opcoes.push_back(o.opcao);
            if (TIWCheckboxRH* box = checks->getCheckBox(o.opcao.getId()); box && n > 0)
                box->OnHTMLTag = [sufixo = sufixoContagem(n)](TIWControl*, TIWHTMLTag& tag) {
                    if (TIWHTMLTag* legenda = tag.FindChild("span"))
                        legenda->AddRawHTML(sufixo);
                };
        }
        checks->draw(true);
        checks->setEnabled(false);
        p.checks = checks;
        return checks->getRegion();
    }
    TIWControl* c = TVisualizarQuestionario::createControl(p, enabled);
    if (p.tipo == 'O')
        if (auto* grupo = dynamic_cast<TIWRadioGroupRH*>(c))
        {
            contarOpcoes();
            for (size_t i = 0; i < p.opcoes.size() && i < grupo->Items.size(); ++i)
                grupo->Items[i] += sufixoContagem(fContagemObjetiva[{p.id, p.opcoes[i].getId()}]);
        }
    return c;
}

void TVisualizarResultadoAvaliacao::addPergunta(TControls& p, int indiceCategoria, const TDadosPergunta& d)
{
    TVisualizarQuestionario::addPergunta(p, indiceCategoria, d);
    if (p.tipo == 'M')
    {
        const int indice = static_cast<int>(categorias[static_cast<size_t>(indiceCategoria)].perguntas.size()) - 1;
        p.aux = criarDica("lblAux" + std::to_string(categorias[static_cast<size_t>(indiceCategoria)].id) + "_" +
                              std::to_string(indice) + "_" + std::to_string(d.id),
                          "A soma das respostas pode passar o número de avaliadores.");
    }
}

void TVisualizarResultadoAvaliacao::atualizarResultado()
{
    TExADOQuery q;
    q.setSQL("select r.media from aval_resultadoFinal r where r.idAvaliacao = :avaliacao and r.idPessoa = :avaliado");
    q.ParamByName("avaliacao").setValue(Variant(int64_t{idRegistro}));
    q.ParamByName("avaliado").setValue(Variant(int64_t{fIdAvaliado}));
    q.Open();
    resultado = q.IsEmpty() || q.Fields(0).IsNull() ? Currency() : q.Fields(0).AsCurrency();
    if (lblResultado)
        lblResultado->Caption = textoPontos(resultado, textoCadastro("tipoCalculoMedia"));
    if (resultado <= Currency())
        return;
    const auto pseudo = [this]() -> TControls* {
        for (TCategorias& c : categorias)
            for (TControls& p : c.perguntas)
                if (p.resultadoFinal)
                    return &p;
        return nullptr;
    };
    // The result category made here runs this again once it stands.
    if (!pseudo())
    {
        criarCategoriaResultado();
        return;
    }
    if (!lblConceitoResult)
        lblConceitoResult = criarDica("lblConceitoResultado", "");
    pseudo()->conceito = lblConceitoResult;
    lblConceitoResult->Caption = getDescConceito(textoCadastro("codtabelaConceito"), resultado);
}
