#include "wAvaliacaoDesempenho.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWModalRH.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "uListas.h"
#include "uPerfilAvaliado.h"
#include "uVisualizarResultadoAvaliacao.h"
#include "wFuncoesWeb.h"
#include "wModeloHomeColaborador.h"

std::string textoComDataLimite(const std::string& nome, TDataSet& linha, bool exibirDataLimite)
{
    TField* limite = linha.FindField("dataLimite");
    if (!exibirDataLimite || !limite || limite->IsNull())
        return nome;
    return nome + " - Data Limite: " + FormatDateTime("dd/mm/yyyy", limite->AsDateTime());
}

std::string badgeAvaliacao(const std::string& tipo, const std::string& containerClass)
{
    return getSpanTipoPessoa(tipo, containerClass);
}

std::string relacaoAvaliacao(bool avaliadorGestor, bool avaliadoGestor)
{
    return badgeAvaliacao(avaliadorGestor ? "G" : "X", "relation-el-a") +
           "<span><i class=\"relation-logic fa fa-arrow-right users-relation\" aria-hidden=\"true\"></i></span>" +
           badgeAvaliacao(avaliadoGestor ? "G" : "X", "relation-el-b");
}

namespace
{

// A row's badge and relation are one of a few, always the same: each is written once.
const std::string& badgeDaLinha(char tipo)
{
    static const std::string u = badgeAvaliacao("U"), g = badgeAvaliacao("G"), x = badgeAvaliacao("X");
    return tipo == 'U' ? u : tipo == 'G' ? g : x;
}

const std::string& relacaoDaLinha(bool avaliadorGestor, bool avaliadoGestor)
{
    static const std::string relacoes[] = {relacaoAvaliacao(false, false), relacaoAvaliacao(false, true),
                                           relacaoAvaliacao(true, false), relacaoAvaliacao(true, true)};
    return relacoes[(avaliadorGestor ? 2 : 0) + (avaliadoGestor ? 1 : 0)];
}

} // namespace

TAvaliacaoDesempenho::TAvaliacaoDesempenho(int idAvaliador, TWebModelo* owner) : idAvaliador(idAvaliador), owner(owner)
{
}

TAvaliacaoDesempenho::~TAvaliacaoDesempenho() = default;

TListaCadastros TAvaliacaoDesempenho::getAvaliacoes(bool exibirDataLimite) const
{
    TExADOQuery q;
    q.setSQL("select av.id, av.nome, av.dataLimite from avaliacoes_desempenho av "
             "join avaliacao_matriz_pessoas m on m.idAvaliacao = av.id "
             "where m.idPessoaAvaliador = :avaliador and av.dataCarregamento is not null and av.status = 'I' "
             "and av.dataLimite >= :hoje group by av.id, av.nome, av.dataLimite order by av.dataLimite, av.nome");
    q.ParamByName("avaliador").setValue(Variant(int64_t{idAvaliador}));
    q.ParamByName("hoje").setValue(Variant(DateOf(getDataHoraServidor())));
    q.Open();
    TListaCadastros lista;
    for (q.First(); !q.Eof(); q.Next())
        lista.emplace_back(static_cast<int>(q.FieldByName("id").AsInteger()),
                           textoComDataLimite(q.FieldByName("nome").AsString(), q, exibirDataLimite));
    return lista;
}

void TAvaliacaoDesempenho::consultarAvaliacao(int idAvaliacao)
{
    idAvaliacaoSel = idAvaliacao;
    resultados.reset();
    // The list is read again on every render: the query of the render before is opened again, its rows' memory
    // serving the new rows, instead of a new one whose few hundred rows map and fault in fresh memory each time.
    std::unique_ptr<TExADOQuery> q = std::move(dataSetMatriz);
    if (q)
        q->Close();
    else
        q = std::make_unique<TExADOQuery>();
    q->setSQL("select m.id, m.idAvaliacao, m.idPessoaAvaliado, p.nome, h.nome as hierarquia, d.nome as departamento, "
              "c.nome as cargo, m.statusResposta, n.nome as nivelAlcada, av.nome as nomeAvaliacao, av.tipoAvaliacao, "
              "av.status, av.autoavaliacao, av.dataLimite, av.gestorResultado, av.gestorResultadoFinal, "
              "av.tipoCalculoIndividual, av.tipoCalculoMedia, av.codQuestionario, av.codTabelaConceitoIndividual, "
              "m.gestorAvaliador, m.gestorAvaliado, av.gestorExibirNotasMedia, av.tipoAvaliacao as descTipoAval, "
              "av.status as descStatusAval, m.statusResposta as descStatusResp, m.id as descResultado "
              "from avaliacao_matriz_pessoas m "
              "left join pessoas p on p.id = m.idPessoaAvaliado "
              "left join avaliacoes_desempenho av on av.id = m.idAvaliacao " +
              juntarCadastroAvaliacao() +
              " "
              "where av.dataCarregamento is not null and av.status = 'I' and m.idPessoaAvaliador = :avaliador "
              "and m.idAvaliacao = :avaliacao order by m.statusResposta, p.nome");
    q->ParamByName("avaliador").setValue(Variant(int64_t{idAvaliador}));
    q->ParamByName("avaliacao").setValue(Variant(int64_t{idAvaliacao}));
    q->Open();
    q->FieldByName("dataLimite").DisplayFormat = "dd/mm/yyyy";
    fExibirResultadoAvaliacao = !q->IsEmpty() && Trim(q->FieldByName("gestorExibirNotasMedia").AsString()) == "1";
    TExADOQuery* ds = q.get();
    const auto descricao = [ds](void (*lista)(TStrings&)) {
        // The list is made once for the query, not once per row shown.
        std::shared_ptr<TStrings> itens(new TStrings, [](TStrings* t) {
            TWebModelo::freeItemsLista(t);
            delete t;
        });
        lista(*itens);
        return [ds, itens](TField& f, std::string& texto, bool) {
            texto = ds->IsEmpty() || f.IsNull() ? std::string() : getDescricao(Trim(f.AsString()), itens.get());
        };
    };
    q->FieldByName("descTipoAval").OnGetText = descricao(putTipoAvaliacoes);
    q->FieldByName("descStatusAval").OnGetText = descricao(putStatusAvaliacoesDesempenho);
    q->FieldByName("descStatusResp").OnGetText = descricao(putStatusRespostaAvaliacao);
    q->FieldByName("descResultado").OnGetText = [this](TField&, std::string& texto, bool) {
        texto = textResultadoAval();
    };
    dataSetMatriz = std::move(q);
}

TDataSet* TAvaliacaoDesempenho::getDataSetMatriz() const
{
    return dataSetMatriz.get();
}

bool TAvaliacaoDesempenho::localizarMatriz(int idMatriz) const
{
    return idMatriz > 0 && dataSetMatriz && dataSetMatriz->Locate("id", Variant(int64_t{idMatriz}));
}

std::string TAvaliacaoDesempenho::getTextoAutoAvaliacao() const
{
    if (!dataSetMatriz || dataSetMatriz->IsEmpty())
        return {};
    return Trim(dataSetMatriz->FieldByName("autoavaliacao").AsString()) == "1" ? "Sim" : "Não";
}

std::string TAvaliacaoDesempenho::getNomeAvaliacao() const
{
    return dataSetMatriz && !dataSetMatriz->IsEmpty() ? dataSetMatriz->FieldByName("nomeAvaliacao").AsString()
                                                      : std::string();
}

std::string TAvaliacaoDesempenho::textResultadoAval()
{
    if (!dataSetMatriz || dataSetMatriz->IsEmpty())
        return {};
    if (!resultados)
        resultados =
            std::make_unique<std::map<int, TResultadoAvaliador>>(resultadosDaAvaliacao(idAvaliacaoSel, idAvaliador, 0));
    const auto it = resultados->find(static_cast<int>(dataSetMatriz->FieldByName("id").AsInteger()));
    if (it == resultados->end())
        return {};
    return it->second.texto(dataSetMatriz->FieldByName("tipoCalculoIndividual").AsString(),
                            dataSetMatriz->FieldByName("codTabelaConceitoIndividual").AsString(), conceitos);
}

void TAvaliacaoDesempenho::eventoRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    TDataSet* ds = dataSetMatriz.get();
    const bool linha = owner && aRow > 0 && ds && !ds->IsEmpty();
    const auto texto = [ds](const char* campo) { return Trim(ds->FieldByName(campo).AsString()); };
    switch (aCol)
    {
    case 0:
        if (aRow == 0)
            cell.Css = "field-usertype-header";
        else
        {
            cell.Css = "badge-container";
            if (linha)
            {
                char tipo = 0;
                if (ds->FieldByName("idPessoaAvaliado").AsInteger() == idAvaliador)
                    tipo = 'U';
                else if (texto("gestorAvaliado") == "0")
                    tipo = 'X';
                else if (texto("gestorAvaliado") == "1")
                    tipo = 'G';
                if (tipo)
                    cell.Markup = badgeDaLinha(tipo);
            }
        }
        break;
    case 1:
    case 5:
        cell.Css = "hidden-xs";
        break;
    case 2:
    case 6:
        cell.Css = "visible-xs";
        break;
    case 3:
        cell.Css = "hidden-xs";
        if (linha)
            cell.Markup = relacaoDaLinha(texto("gestorAvaliador") == "1", texto("gestorAvaliado") == "1");
        break;
    default:
        break;
    }
    if ((aCol == 5 || aCol == 6) && !fExibirResultadoAvaliacao)
        cell.Css = "hidden";
    if (linha && (aCol == 1 || aCol == 2))
    {
        cell.Link = TIWGridLink{.Hint = ds->FieldByName("id").AsString(),
                                .Caption = ds->FieldByName("nome").AsString(),
                                .OnClick = eventoClick};
    }
}

void TAvaliacaoDesempenho::eventoRenderHeadCol(int aCol, TIWHTMLTag& tag)
{
    tag.AddStringParam("data-class", "expand");
    if ((aCol == 5 || aCol == 6) && !fExibirResultadoAvaliacao)
        tag.AddClass("hidden");
}

TAvaliado::TAvaliado(int idAvaliado, TWebModelo* owner) : idAvaliado(idAvaliado), owner(owner) {}

TAvaliado::~TAvaliado() = default;

TDataSet* TAvaliado::getDataSetResultados() const
{
    return tmpResultados.get();
}

void TAvaliado::setLabelsInfoAvaliador(TIWLabelRH* nome, TIWLabelRH* hierarquia, TIWLabelRH* nivel, TIWLabelRH* cargo,
                                       TIWLabelRH* departamento)
{
    lblNomeAval = nome;
    lblHierarquiaAval = hierarquia;
    lblNivelAval = nivel;
    lblCargoAval = cargo;
    lblDepartamentoAval = departamento;
}

void TAvaliado::consultarResultadosAvaliado(int avaliacaoId, int idMatriz, int gestor, TIWBootstrapModalRH& modal,
                                            TIWRegion& regiao)
{
    regionResultado = &regiao;
    modalResultado = &modal;
    idMatrizAvaliador = idMatriz;
    idAvaliacao = avaliacaoId;
    idGestor = gestor;
    auto t = std::make_unique<TDataSet>();
    t->addFieldDef("idPessoaAvaliador", TFieldType::ftInteger);
    t->addFieldDef("idPessoaAvaliado", TFieldType::ftInteger);
    t->addFieldDef("gestorAvaliador", TFieldType::ftString, 1);
    t->addFieldDef("idMatriz", TFieldType::ftInteger);
    t->addFieldDef("idAvaliacao", TFieldType::ftInteger);
    t->addFieldDef("nome", TFieldType::ftString, 100);
    t->addFieldDef("matricula", TFieldType::ftString, 10);
    t->addFieldDef("resultadoFinal", TFieldType::ftCurrency);
    t->addFieldDef("statusResposta", TFieldType::ftInteger);
    t->addFieldDef("pesoAvaliador", TFieldType::ftInteger);
    for (const char* campo : {"codQuestionario", "tipoCalculoMedia", "tipoCalculoIndividual"})
        t->addFieldDef(campo, TFieldType::ftString, 10);
    for (const char* campo : {"hierarquia", "departamento", "cargo", "nivelAlcada", "conceito"})
        t->addFieldDef(campo, TFieldType::ftString, 100);
    t->addFieldDef("descResultado", TFieldType::ftString, 130);
    t->addFieldDef("obrigatoria", TFieldType::ftString, 1);
    t->addFieldDef("descStatusResp", TFieldType::ftInteger);
    t->CreateDataSet();

    TExADOQuery q;
    q.setSQL("select m.id, m.idPessoaAvaliador, m.gestorAvaliador, m.statusResposta, m.pesoAvaliador, p.nome, "
             "p.codigo, h.nome as hierarquia, d.nome as departamento, c.nome as cargo, n.nome as nivelAlcada, "
             "a.tipoCalculoMedia, a.tipoCalculoIndividual, a.codQuestionario, a.codTabelaConceitoIndividual, "
             "a.gestorDetalhesResultado, a.gestorResultadoFinal, a.gestorDetalheResultadoFinal, a.gestorResultado, "
             "a.gestorExibirNotasMedia from avaliacao_matriz_pessoas m "
             "left join pessoas p on p.id = m.idPessoaAvaliador "
             "left join avaliacoes_desempenho a on a.id = m.idAvaliacao " +
             juntarCadastroAvaliacao() +
             " where m.idPessoaAvaliador <> :gestor and m.idPessoaAvaliado = :avaliado and m.idAvaliacao = :avaliacao "
             "order by coalesce(m.statusResposta, 0) desc, p.nome, m.idPessoaAvaliador");
    q.ParamByName("gestor").setValue(Variant(int64_t{idGestor}));
    q.ParamByName("avaliado").setValue(Variant(int64_t{idAvaliado}));
    q.ParamByName("avaliacao").setValue(Variant(int64_t{idAvaliacao}));
    q.Open();
    const auto flag = [&q](const char* campo) { return !q.IsEmpty() && Trim(q.FieldByName(campo).AsString()) == "1"; };
    gestorResultado = flag("gestorResultado") && idGestor != idAvaliado;
    gestorDetalhesResultado = flag("gestorDetalhesResultado") && idGestor != idAvaliado;
    gestorResultadoFinal = flag("gestorResultadoFinal");
    gestorDetalheResultadoFinal = flag("gestorDetalheResultadoFinal");
    gestorExibirResultado = flag("gestorExibirNotasMedia");
    const auto resultados = resultadosDaAvaliacao(idAvaliacao, 0, idAvaliado);
    for (q.First(); !q.Eof(); q.Next())
    {
        t->Append();
        const auto copiar = [&](const char* destino, const char* origem) {
            t->FieldByName(destino).setValue(q.FieldByName(origem).Value());
        };
        copiar("matricula", "codigo");
        copiar("nome", "nome");
        copiar("idPessoaAvaliador", "idPessoaAvaliador");
        t->FieldByName("idPessoaAvaliado").setAsInteger(idAvaliado);
        copiar("gestorAvaliador", "gestorAvaliador");
        copiar("statusResposta", "statusResposta");
        copiar("descStatusResp", "statusResposta");
        t->FieldByName("idAvaliacao").setAsInteger(idAvaliacao);
        copiar("idMatriz", "id");
        copiar("pesoAvaliador", "pesoAvaliador");
        for (const char* campo : {"codQuestionario", "tipoCalculoMedia", "tipoCalculoIndividual", "hierarquia",
                                  "departamento", "cargo", "nivelAlcada"})
            copiar(campo, campo);
        const auto r = resultados.find(static_cast<int>(q.FieldByName("id").AsInteger()));
        if (r != resultados.end() && r->second.temResultado())
        {
            const Currency valor = r->second.valor(q.FieldByName("tipoCalculoIndividual").AsString());
            t->FieldByName("resultadoFinal").setAsCurrency(valor);
            t->FieldByName("conceito")
                .setAsString(conceitos.conceito(q.FieldByName("codTabelaConceitoIndividual").AsString(), valor));
        }
        if (r != resultados.end())
            t->FieldByName("descResultado")
                .setAsString(r->second.texto(q.FieldByName("tipoCalculoIndividual").AsString(),
                                             q.FieldByName("codTabelaConceitoIndividual").AsString(), conceitos));
        t->Post();
    }
    // Answered evaluators first, then by name: the statement's order.
    TDataSet* ds = t.get();
    t->FieldByName("descStatusResp").OnGetText = [ds](TField& f, std::string& texto, bool) {
        texto = ds->IsEmpty() || f.IsNull() ? std::string() : descricaoLista(putStatusRespostaAvaliacao, f.AsString());
    };
    t->First();
    tmpResultados = std::move(t);

    fDescResultadoFinal.clear();
    if (gestorResultadoFinal)
    {
        TExADOQuery p;
        p.setSQL("select count(*) from avaliacao_matriz_pessoas where idAvaliacao = :avaliacao and "
                 "coalesce(statusResposta, 1) <> 3 and idPessoaAvaliador <> :gestor");
        p.ParamByName("avaliacao").setValue(Variant(int64_t{idAvaliacao}));
        p.ParamByName("gestor").setValue(Variant(int64_t{idGestor}));
        p.Open();
        fDescResultadoFinal = p.Fields(0).AsInteger() > 0 ? "Resultado parcial" : "Resultado final";
    }
}

void TAvaliado::eventoRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    static const char* const classes[] = {"badge-container", "hidden-xs", "", "", "hidden-xs", "visible-xs"};
    if (aCol >= 0 && aCol < 6)
        cell.Css = classes[aCol];
    if (aCol == 4 && !gestorExibirResultado)
        cell.Css = "hidden";
    TDataSet* ds = tmpResultados.get();
    if (aRow == 0 || !ds || ds->IsEmpty() || !owner)
        return;
    if (aCol == 0)
        cell.Markup = badgeDaLinha(Trim(ds->FieldByName("gestorAvaliador").AsString()) == "0" ? 'X' : 'G');
    else if (aCol == 2)
    {
        const bool abre = gestorDetalhesResultado && ds->FieldByName("statusResposta").AsInteger() == 3;
        cell.Link = TIWGridLink{
            .Hint = ds->FieldByName("idMatriz").AsString(),
            .Caption = ds->FieldByName("nome").AsString(),
            .OnClick = abre ? TNotifyEvent([this](TIWControl* s) { clickVisualizarQuestionario(s); }) : TNotifyEvent(),
            .Enabled = abre};
    }
}

void TAvaliado::eventoRenderHeadCol(int aCol, TIWHTMLTag& tag)
{
    tag.AddStringParam("data-class", "expand");
    if (aCol == 0)
        tag.AddClass("field-usertype-header");
    else if (aCol == 1 || aCol == 4)
        tag.AddClass("hidden-xs");
    else if (aCol == 5)
        tag.AddClass("visible-xs");
    if (aCol == 4 && !gestorExibirResultado)
        tag.AddClass("hidden");
}

void TAvaliado::fecharVisualizacao()
{
    avaliacao.reset();
}

void TAvaliado::clickVisualizarQuestionario(TIWControl* sender)
{
    TDataSet* ds = tmpResultados.get();
    // Only an evaluator of this table who finished, when the evaluation shows the evaluators' answers.
    if (!sender || !ds || !owner || !modalResultado || !gestorDetalhesResultado ||
        !ds->Locate("idMatriz", Variant(StrToIntDef(sender->Hint, 0))) ||
        ds->FieldByName("statusResposta").AsInteger() != 3)
        return;
    const auto mostrar = [ds](TIWLabelRH* l, const char* campo) {
        if (l)
            l->Caption = ds->FieldByName(campo).AsString();
    };
    mostrar(lblNomeAval, "nome");
    mostrar(lblHierarquiaAval, "hierarquia");
    mostrar(lblDepartamentoAval, "departamento");
    mostrar(lblCargoAval, "cargo");
    mostrar(lblNivelAval, "nivelAlcada");
    avaliacao.reset();
    owner->AddToInitProc("fieldsetControl('infoAvaliador');");
    auto v = std::make_unique<TVisualizarQuestionario>(static_cast<int>(ds->FieldByName("idAvaliacao").AsInteger()),
                                                       static_cast<int>(ds->FieldByName("idMatriz").AsInteger()),
                                                       "avaliacoes_desempenho", "avaliacao_matriz_pessoas", "aval",
                                                       "idAvaliacao", "codQuestionario", *regionResultado);
    v->setIdAvaliado(idAvaliado);
    v->setLabelPaginacao(lblPaginacao);
    v->setCampoStatusResposta("statusResposta");
    v->carregarControles();
    avaliacao = std::move(v);
    modalResultado->Caption = "Respostas do avaliador";
    modalResultado->ShowModal();
}

void TAvaliado::clickDetalhesResultados()
{
    if (!owner || !modalResultado || !gestorDetalheResultadoFinal)
        return;
    avaliacao.reset();
    auto v = std::make_unique<TVisualizarResultadoAvaliacao>(idAvaliacao, idMatrizAvaliador, "avaliacoes_desempenho",
                                                             "avaliacao_matriz_pessoas", "aval", "idAvaliacao",
                                                             "codQuestionario", *regionResultado);
    v->setIdAvaliado(idAvaliado);
    v->setIdPessoaAvaliado(idAvaliado);
    v->setCampoStatusResposta("statusResposta");
    v->setIdPessoaAvaliador(idGestor);
    if (avaliacaoAvaliador)
    {
        v->setRespotasAvaliador(avaliacaoAvaliador->getValoresRespostas());
        v->setIdsRespMultiAvaliador(avaliacaoAvaliador->getIdsMultipla());
        v->setIdsRespObjetivaAvaliador(avaliacaoAvaliador->getIdsObjetiva());
    }
    v->setLabelPaginacao(lblPaginacao);
    v->exibirResultadoFinal(false);
    owner->AddToInitProc("fieldsetControl('ajudaResultadoFinal');");
    v->carregarControles();
    avaliacao = std::move(v);
    modalResultado->Caption = "Resultado consolidado com todas as respostas para o avaliado";
    modalResultado->ShowModal();
}
