#include "wHomeGestorMetasAfericao.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataDigitada.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWComboboxRH.h"
#include "IWEditRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWListboxRH.h"
#include "IWModalRH.h"
#include "IWTemplateProcessor.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "Log.h"
#include "OrdemNomes.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "funcoesBanco.h"
#include "uListas.h"
#include "uMetas.h"
#include "wFuncoesWeb.h"

#include <array>

namespace
{
// The picker of each scope: its source, label, caption and notice.
struct TFonteAbrangencia
{
    std::string sql;
    const char* rotulo;
    const char* titulo;
    const char* aviso;
};
const std::array<TFonteAbrangencia, 5> kFontes = {{
    {"select codigo, nome from hierarquias where (:pesquisa = '' or lower(nome) like :padrao) order by codigo",
     "Hierarquia", "Hierarquias", "Selecione a hierarquia desejada."},
    {"select codigo, nome from departamentos where (:pesquisa = '' or lower(nome) like :padrao) order by codigo",
     "Departamento", "Departamentos", "Selecione o departamento desejado."},
    {"select codigo, nome from cargos where (:pesquisa = '' or lower(nome) like :padrao) order by codigo", "Cargo",
     "Cargos", "Selecione o cargo desejado."},
    {"select id as codigo, codigo as codigo_real, nome from gpe_equipes where (:pesquisa = '' or lower(nome) like "
     ":padrao) order by codigo",
     "Equipe", "Equipes", "Selecione a equipe desejada."},
    {"select codigo, nome from (select distinct id as codigo, nome from equipes_v where idGestor = :gestor and id <> "
     ":gestor and inativo <> '1' and tipoPessoa <> 'C' and (:pesquisa = '' or lower(nome) like :padrao)) membros "
     "order by " +
         ordemNome("nome"),
     "Colaborador", "Colaboradores", "Selecione o colaborador desejado."},
}};

// The target column of each scope index.
constexpr std::array<const char*, 5> kColunasAlvo = {"codHierarquiaMeta", "codDepartamentoMeta", "codCargoMeta",
                                                     "idEquipe", "idPessoaMeta"};

// A value list into a combo: the descriptions as items, the codes kept beside.
void encherCombo(TIWComboboxRH& combo, void (*lista)(TStrings&), std::vector<std::string>& codigos)
{
    TStrings itens;
    lista(itens);
    combo.Items.clear();
    codigos.clear();
    for (int i = 0; i < itens.Count(); ++i)
    {
        combo.Items.push_back(itens.Strings(i));
        codigos.push_back(itens.Objects(i) ? itens.Objects(i)->getCodigo() : std::string());
    }
    TWebModelo::freeItemsLista(&itens);
}

int indiceDe(const std::vector<std::string>& codigos, const std::string& codigo)
{
    for (size_t i = 0; i < codigos.size(); ++i)
        if (Trim(codigos[i]) == Trim(codigo))
            return static_cast<int>(i);
    return -1;
}

std::string nomePessoa(int64_t id)
{
    TExADOQuery q;
    q.setSQL("select nome from pessoas where id = :id");
    q.ParamByName("id").setValue(Variant(id));
    q.Open();
    return q.IsEmpty() ? std::string() : q.FieldByName("nome").AsString();
}

std::string hoje()
{
    return DateToStr(getDataHoraServidor());
}
} // namespace

TWebHomeGestorMetasAfericao::TWebHomeGestorMetasAfericao(TIWApplication& app)
    : TWebModeloHomeGestor(app), faixas(std::make_unique<TFaixasIndicadores>())
{
    Title = "Gestão de metas";
    processor->Template = "webHomeGestorMetasAfericao.html";
    auto combo = [this](const char* nome, std::function<void()> mudou) {
        auto* c = Create<TIWComboboxRH>(nome);
        c->Css = "form-control";
        c->OnChange = [mudou](TIWControl*) { mudou(); };
        return c;
    };
    auto edit = [this](const char* nome, int tamanho) {
        auto* e = Create<TIWEditRH>(nome);
        e->Css = "form-control";
        e->MaxLength = tamanho;
        return e;
    };
    cmbStatusMeta = combo("cmbStatusMeta", [this] { cmbStatusMetaChange(); });
    cmbIndicador = combo("cmbIndicador", [this] { cmbIndicadorChange(); });
    cmbAbrangencia = combo("cmbAbrangencia", [this] { cmbAbrangenciaChange(); });
    lblTipoIndicador = Create<TIWLabelRH>("lblTipoIndicador");
    lblResultado = Create<TIWLabelRH>("lblResultado");
    lblMsgStatusMeta = Create<TIWLabelRH>("lblMsgStatusMeta");
    lblResponsavelMeta = Create<TIWLabelRH>("lblResponsavelMeta");
    lblResponsavelAfericao = Create<TIWLabelRH>("lblResponsavelAfericao");
    txtDataInicial = edit("txtDataInicial", 10);
    txtDataFinal = edit("txtDataFinal", 10);
    txtDataAfericao = edit("txtDataAfericao", 10);
    txtValorMeta = edit("txtValorMeta", 9);
    txtValorAtingido = edit("txtValorAtingido", 9);
    for (TIWEditRH* valor : {txtValorMeta, txtValorAtingido})
        valor->OnChange = [this](TIWControl*) { mostrarResultado(); };
    txtCodigoSelecionado = edit("txtCodigoSelecionado", 0);
    txtCodigoSelecionado->Enabled = false;
    txtDescricao = Create<TIWMemoRH>("txtDescricao");
    txtDescricao->Css = "form-control";
    lnkSelecao = criarBotao(*this, "lnkSelecao", "Selecionar", "btn btn-default", {}, TIconPosition::ipLeft,
                            [this](TIWControl*) { lnkSelecaoClick(); });
    lnkSalvar = criarBotao(*this, "lnkSalvar", "Salvar", "pull-left btn btn-primary", {}, TIconPosition::ipLeft,
                           [this](TIWControl*) { lnkSalvarClick(); });
    lnkExcluir = criarBotao(*this, "lnkExcluir", "Excluir este registro", "pull-right btn btn-danger", {},
                            TIconPosition::ipLeft, [this](TIWControl*) { lnkExcluirClick(); });
    lnkExcluir->ConfirmationText = "Confirma a exclusão do registro?";
    lnkVoltar = criarBotao(*this, "lnkVoltar", "Voltar", "btn btn-default btn-back", "fa fa-reply",
                           TIconPosition::ipLeft, [this](TIWControl*) { lnkVoltarClick(); });

    regionAbrangencia =
        criarModal(*this, "regionAbrangencia", {.modelo = "regionAbrangencia.html", .informacao = true});
    lblTituloAbrangencia = regionAbrangencia->Create<TIWLabelRH>("lblTituloAbrangencia");
    txtPesquisaAbrangencia = regionAbrangencia->Create<TIWEditRH>("txtPesquisaAbrangencia");
    txtPesquisaAbrangencia->Css = "form-control";
    txtPesquisaAbrangencia->PlaceHolder = "Localizar";
    lnkPesquisar = criarBotao(*regionAbrangencia, "lnkPesquisar", "Pesquisar", "btn btn-default", "fa fa-search",
                              TIconPosition::ipLeft, [this](TIWControl*) { lnkPesquisarClick(); });
    lstAbrangencia = regionAbrangencia->Create<TIWListboxRH>("lstAbrangencia");
    lstAbrangencia->Css = "form-control";
    // The list opens on the target picked, or on its first entry: no empty line above the items.
    lstAbrangencia->RequireSelection = true;
    lstAbrangencia->NoSelectionText.clear();
}

TWebHomeGestorMetasAfericao::~TWebHomeGestorMetasAfericao()
{
    // The logger puts the query's events back before the query goes.
    log.reset();
}

TGuardaPagina TWebHomeGestorMetasAfericao::guarda() const
{
    return {aGestor, "metas_individuais_coletivas", false};
}

void TWebHomeGestorMetasAfericao::IWAppFormCreate()
{
    TWebModeloHomeGestor::IWAppFormCreate();
    carregar();
    addCssExtraHeader(this, "gestorEquipeGestaoMetasDetalhes.css");
}

void TWebHomeGestorMetasAfericao::carregar()
{
    idMeta = 0;
    idEquipe = 0;
    cmbAbrangencia->NoSelectionText.clear();
    cmbIndicador->NoSelectionText.clear();
    lblTipoIndicador->Caption.clear();
    mostraMensagem = true;
    detalhesMeta.clear();
    encherCombo(*cmbAbrangencia, putAbrangencia, codigosAbrangencia);
    encherCombo(*cmbStatusMeta, putStatusMeta, codigosStatus);
    {
        TExADOQuery q;
        q.setSQL("select codigo, nome from gpe_indicadores order by codigo");
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
        {
            codigosIndicador.push_back(Trim(q.FieldByName("codigo").AsString()));
            nomesIndicador.push_back(q.FieldByName("nome").AsString());
            cmbIndicador->Items.push_back(codigosIndicador.back() + " - " + nomesIndicador.back());
        }
    }
    for (TIWEditRH* data : {txtDataInicial, txtDataFinal, txtDataAfericao})
    {
        data->Css.clear();
        addMask(data, "form-control datepicker mask-data");
        data->Text = hoje();
    }
    regionAbrangencia->addButton("Selecionar", "pull-left btn btn-primary",
                                 [this](TIWControl*) { selecionarAbrangenciaClick(); });
    regionAbrangencia->addButton("Cancelar", "pull-left btn btn-default",
                                 [this](TIWControl*) { regionAbrangencia->HideModal(); });
    gestorPodeJustificar = Trim(getDadoTabela("portal_configuracao", "gestorExcluiMetas").asString()) == "1";
}

bool TWebHomeGestorMetasAfericao::metaNova() const
{
    return !qryMeta || qryMeta->State() == TDataSetState::dsInsert;
}

std::string TWebHomeGestorMetasAfericao::codigoIndicador() const
{
    const int i = cmbIndicador->ItemIndex;
    return i >= 0 && i < static_cast<int>(codigosIndicador.size()) ? codigosIndicador[static_cast<size_t>(i)]
                                                                   : std::string();
}

void TWebHomeGestorMetasAfericao::carregarMeta()
{
    log.reset();
    qryMeta = std::make_unique<TExADOQuery>();
    qryMeta->setSQL("select * from gpe_metas where id = :id");
    // Only a goal the manager may see opens; any other id opens a new goal.
    qryMeta->ParamByName("id").setValue(Variant(metaDoGestor(idGestor(), idMeta) ? idMeta : 0));
    qryMeta->Open();
    if (!qryMeta->IsEmpty())
    {
        TDataSet& m = *qryMeta;
        m.Edit();
        cmbStatusMeta->ItemIndex = indiceDe(codigosStatus, m.FieldByName("status").AsString());
        cmbIndicador->ItemIndex = indiceDe(codigosIndicador, m.FieldByName("codIndicador").AsString());
        auto data = [&](const char* campo) {
            return m.FieldByName(campo).IsNull() ? std::string() : DateToStr(m.FieldByName(campo).AsDateTime());
        };
        txtDataInicial->Text = data("dataInicial");
        txtDataFinal->Text = data("dataFinal");
        txtDataAfericao->Text = data("dataValorAferido");
        auto valor = [&](const char* campo) {
            return m.FieldByName(campo).IsNull() ? std::string()
                                                 : FormatCurr("0.00", m.FieldByName(campo).AsCurrency());
        };
        txtValorMeta->Text = valor("valorMeta");
        txtValorAtingido->Text = valor("valorAferido");
        const std::string tipo = Copy(m.FieldByName("tipoAbrangencia").AsString(), 1, 1);
        cmbAbrangencia->ItemIndex = indiceDe(codigosAbrangencia, tipo);
        txtCodigoSelecionado->Text = nomeAlvo(tipo);
        txtDescricao->Text = m.FieldByName("descricao").AsString();
        tipoIndicador = getTipoIndicador(codigoIndicador());
    }
    else
    {
        idMeta = 0;
        qryMeta->Append();
        cmbStatusMeta->ItemIndex = smPlanejado;
        cmbAbrangencia->ItemIndex = 0;
        cmbIndicador->ItemIndex = codigosIndicador.empty() ? -1 : 0;
        tipoIndicador = getTipoIndicador(codigoIndicador());
        txtValorMeta->Enabled = tipoIndicador != tbTipoRegressivo;
        if (tipoIndicador == tbTipoRegressivo)
            txtValorMeta->Text = "0,00";
    }
    // Posting and deleting the goal reach the audit log.
    log = std::make_unique<TLog>(qryMeta.get(), "", ClassName());
}

std::string TWebHomeGestorMetasAfericao::nomeAlvo(const std::string& tipo)
{
    const int indice = indiceDe(codigosAbrangencia, tipo);
    if (indice < 0)
        return {};
    codigoSelecionado = Trim(qryMeta->FieldByName(kColunasAlvo[static_cast<size_t>(indice)]).AsString());
    carregarAbrangencia(indice, {});
    for (const TItemAbrangencia& item : itensAbrangencia)
        if (item.codigo == codigoSelecionado)
            return item.nome;
    // A person who is no longer in the manager's list still has a name.
    if (indice == 4 && !codigoSelecionado.empty())
        return nomePessoa(StrToIntDef(codigoSelecionado, 0));
    return {};
}

void TWebHomeGestorMetasAfericao::carregarAbrangencia(int indice, const std::string& pesquisa)
{
    if (indice < 0 || indice >= static_cast<int>(kFontes.size()))
        indice = 0;
    const TFonteAbrangencia& fonte = kFontes[static_cast<size_t>(indice)];
    lstAbrangencia->Clear();
    lstAbrangencia->NoSelectionText.clear();
    itensAbrangencia.clear();
    lblTituloAbrangencia->Caption = fonte.rotulo;
    regionAbrangencia->Caption = fonte.titulo;
    regionAbrangencia->Warnings.MsgText = fonte.aviso;
    TExADOQuery q;
    q.setSQL(fonte.sql);
    const std::string texto = Trim(pesquisa);
    q.ParamByName("pesquisa").setValue(Variant(texto));
    q.ParamByName("padrao").setValue(Variant("%" + AnsiLowerCase(texto) + "%"));
    if (indice == 4)
        q.ParamByName("gestor").setValue(Variant(idGestor()));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
    {
        const std::string codigo = Trim(q.FieldByName("codigo").AsString());
        const std::string nome = q.FieldByName("nome").AsString();
        itensAbrangencia.push_back({codigo, nome});
        std::string texto;
        switch (indice)
        {
        case 0:
            texto = RetornaHierarquiaFormatada(codigo) + " - " + nome;
            break;
        case 1:
            texto = RetornaDepartamentoFormatado(codigo) + " - " + nome;
            break;
        case 2:
            texto = codigo + " - " + nome;
            break;
        case 3:
            texto = RetornaMascaraFormatada("99\\.99\\.99\\.99\\.99\\.99\\.99\\.99;0; ",
                                            Trim(q.FieldByName("codigo_real").AsString())) +
                    " - " + nome;
            break;
        default:
            texto = nome;
            break;
        }
        lstAbrangencia->AddItem(texto);
    }
    lstAbrangencia->ItemIndex = itensAbrangencia.empty() ? -1 : 0;
}

void TWebHomeGestorMetasAfericao::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    if (!qryMeta)
        carregarMeta();
    if (!metaNova())
    {
        TDataSet& m = *qryMeta;
        const int64_t responsavel = m.FieldByName("idResponsavelMeta").AsInteger();
        if (responsavel != 0)
        {
            addReadyLine("fieldsetControl('responsavel_meta');");
            lblResponsavelMeta->Caption = "Responsável pela meta : " + nomePessoa(responsavel);
        }
        const int64_t medidor = m.FieldByName("idResponsavelAfericao").AsInteger();
        if (cmbStatusMeta->ItemIndex != smPlanejado && medidor != 0)
        {
            addReadyLine("fieldsetControl('responsavel_afericao');");
            lblResponsavelAfericao->Caption =
                "Meta aferida por " + nomePessoa(medidor) + " no dia " +
                FormatDateTime("dd/mm/yyyy", m.FieldByName("dataValorAferido").AsDateTime());
        }
    }
    // The status's controls (a move was checked when it was made), the indicator's, then the evaluation's limits.
    aplicarStatus();
    aplicarIndicador();
    icmbStatusMeta = cmbStatusMeta->ItemIndex;
    if (mostraMensagem)
    {
        lblMsgStatusMeta->Caption.clear();
        std::vector<std::string> respondidas;
        if (!metaNova() && getStatusMetaRespondida(respondidas, idMeta))
            vinculo = TVinculoAvaliacao::respondida;
        else if (!metaNova() && getStatusMetaVinculada(detalhesMeta, idMeta))
            vinculo = TVinculoAvaliacao::vinculada;
        mostraMensagem = false;
    }
    aplicarVinculo();
    lnkExcluir->Visible = gestorPodeJustificar && vinculo == TVinculoAvaliacao::nenhum;
}

void TWebHomeGestorMetasAfericao::aplicarStatus()
{
    const int status = cmbStatusMeta->ItemIndex;
    const bool planejado = status == smPlanejado;
    for (TIWControl* c :
         std::initializer_list<TIWControl*>{cmbIndicador, txtDataInicial, txtDataFinal, cmbAbrangencia, lnkSelecao})
        c->Enabled = planejado;
    txtValorMeta->Enabled = planejado && tipoIndicador != tbTipoRegressivo;
    txtDataAfericao->Enabled = status == smAferido;
    txtValorAtingido->Enabled = status == smAferido;
    cmbStatusMeta->Enabled = true;
    lnkSalvar->Enabled = true;
    txtDescricao->Enabled = true;
    if (planejado)
    {
        txtValorAtingido->Text.clear();
        lblResultado->Caption.clear();
    }
    else if (status == smAferido && Trim(txtValorAtingido->Text).empty())
        txtDataAfericao->Text = hoje();
}

void TWebHomeGestorMetasAfericao::aplicarIndicador()
{
    addReadyLine("fieldsetControl('tipo_indicador');");
    const std::string codigo = codigoIndicador();
    tipoIndicador = getTipoIndicador(codigo);
    if (tipoIndicador == tbTipoProgressivo)
        lblTipoIndicador->Caption = "Indicador progressivo";
    else if (tipoIndicador == tbTipoRegressivo)
    {
        txtValorMeta->Text = "0,00";
        txtValorMeta->Enabled = false;
        lblTipoIndicador->Caption = "Indicador regressivo - " + CurrToStr(getValorReferencia(codigo));
    }
    if (!codigo.empty())
        faixas->carregar({codigo});
    mostrarResultado();
}

void TWebHomeGestorMetasAfericao::aplicarVinculo()
{
    if (vinculo == TVinculoAvaliacao::nenhum)
        return;
    addReadyLine("fieldsetControl('aviso');");
    const bool respondida = vinculo == TVinculoAvaliacao::respondida;
    lblMsgStatusMeta->Caption =
        respondida ? "Esta meta foi respondida em uma avaliação" : "Esta meta está vinculada a uma avaliação";
    for (TIWControl* c : std::initializer_list<TIWControl*>{cmbIndicador, txtDataInicial, txtDataFinal, cmbAbrangencia,
                                                            txtDataAfericao, lnkSelecao})
        c->Enabled = false;
    if (respondida)
    {
        for (TIWControl* c :
             std::initializer_list<TIWControl*>{cmbStatusMeta, txtValorMeta, txtValorAtingido, lnkSalvar, txtDescricao})
            c->Enabled = false;
        return;
    }
    txtValorMeta->Enabled = cmbStatusMeta->ItemIndex != smFechado && tipoIndicador == tbTipoProgressivo;
    txtValorAtingido->Enabled = cmbStatusMeta->ItemIndex == smAferido;
}

void TWebHomeGestorMetasAfericao::mostrarResultado()
{
    const std::string codigo = codigoIndicador();
    Currency meta, aferido;
    if (Trim(txtValorMeta->Text).empty() || Trim(txtValorAtingido->Text).empty() || codigo.empty() ||
        !lerValorMeta(txtValorMeta->Text, meta) || !lerValorMeta(txtValorAtingido->Text, aferido) ||
        meta < Currency() || aferido < Currency())
        return;
    faixas->carregar({codigo});
    lblResultado->Caption = faixas->resultado(codigo, meta, aferido);
}

TCamposMeta TWebHomeGestorMetasAfericao::campos() const
{
    TCamposMeta c;
    c.status = cmbStatusMeta->ItemIndex;
    c.indicadorSelecionado = !codigoIndicador().empty();
    c.tipoIndicador = getTipoIndicador(codigoIndicador());
    if (c.tipoIndicador == tbTipoRegressivo)
        c.valorReferencia = getValorReferencia(codigoIndicador());
    c.dataInicial = txtDataInicial->Text;
    c.dataFinal = txtDataFinal->Text;
    c.dataAfericao = txtDataAfericao->Text;
    c.abrangenciaEscolhida = txtCodigoSelecionado->Text;
    c.valorMeta = txtValorMeta->Text;
    c.valorAferido = txtValorAtingido->Text;
    c.abrangencia = cmbAbrangencia->ItemIndex;
    c.codigoAbrangencia = codigoSelecionado;
    c.idGestor = idGestor();
    c.hoje = DateOf(getDataHoraServidor());
    return c;
}

bool TWebHomeGestorMetasAfericao::validaStatusMeta(int status, bool salvar)
{
    const std::string erro = validarStatusMeta(campos(), status, salvar);
    if (!erro.empty())
        UserMessage(erro, "Alerta");
    return erro.empty();
}

bool TWebHomeGestorMetasAfericao::validar(bool salvar)
{
    return validaStatusMeta(cmbStatusMeta->ItemIndex, salvar);
}

void TWebHomeGestorMetasAfericao::cmbStatusMetaChange()
{
    const int status = cmbStatusMeta->ItemIndex;
    if (status != smPlanejado && !validaStatusMeta(status, false))
    {
        cmbStatusMeta->ItemIndex = icmbStatusMeta;
        return;
    }
    aplicarStatus();
}

void TWebHomeGestorMetasAfericao::cmbIndicadorChange()
{
    aplicarIndicador();
}

void TWebHomeGestorMetasAfericao::cmbAbrangenciaChange()
{
    txtCodigoSelecionado->Text.clear();
    codigoSelecionado.clear();
}

void TWebHomeGestorMetasAfericao::lnkSelecaoClick()
{
    if (cmbStatusMeta->ItemIndex != smPlanejado)
        return;
    carregarAbrangencia(cmbAbrangencia->ItemIndex, {});
    txtPesquisaAbrangencia->Text.clear();
    for (size_t i = 0; i < itensAbrangencia.size(); ++i)
        if (itensAbrangencia[i].codigo == codigoSelecionado)
            lstAbrangencia->ItemIndex = static_cast<int>(i);
    regionAbrangencia->ShowModal();
}

void TWebHomeGestorMetasAfericao::lnkPesquisarClick()
{
    carregarAbrangencia(cmbAbrangencia->ItemIndex, txtPesquisaAbrangencia->Text);
}

void TWebHomeGestorMetasAfericao::selecionarAbrangenciaClick()
{
    const int i = lstAbrangencia->ItemIndex;
    if (cmbStatusMeta->ItemIndex == smPlanejado && i >= 0 && i < static_cast<int>(itensAbrangencia.size()))
    {
        // Kept by the code of the item picked: two items of one name stay two.
        codigoSelecionado = itensAbrangencia[static_cast<size_t>(i)].codigo;
        txtCodigoSelecionado->Text = itensAbrangencia[static_cast<size_t>(i)].nome;
    }
    regionAbrangencia->HideModal();
}

bool TWebHomeGestorMetasAfericao::podeAlterar() const
{
    return metaNova() || metaDoGestor(idGestor(), idMeta);
}

bool TWebHomeGestorMetasAfericao::gravar()
{
    if (vinculo == TVinculoAvaliacao::respondida || !podeAlterar())
    {
        UserMessage("Esta meta não pode ser alterada.", "Atenção");
        return false;
    }
    const int escopo = cmbAbrangencia->ItemIndex;
    if (escopo == 4 && !membroDoGestor(static_cast<int32_t>(StrToIntDef(codigoSelecionado, 0))))
    {
        UserMessage("Colaborador não pertence às suas equipes.", "Atenção");
        return false;
    }
    TDataSet& m = *qryMeta;
    if (m.State() == TDataSetState::dsBrowse)
        m.Edit();
    auto valor = [](const std::string& texto) {
        Currency v;
        return Trim(texto).empty() || !lerValorMeta(texto, v) ? Variant::Null() : Variant(v);
    };
    m.FieldByName("valorMeta").setValue(valor(txtValorMeta->Text));
    const Variant aferido = valor(txtValorAtingido->Text);
    m.FieldByName("valorAferido").setValue(aferido);
    const int status = cmbStatusMeta->ItemIndex;
    m.FieldByName("status").setValue(Variant(codigosStatus[static_cast<size_t>(status)]));
    m.FieldByName("codIndicador").setValue(Variant(codigoIndicador()));
    m.FieldByName("tipoAbrangencia").setValue(Variant(codigosAbrangencia[static_cast<size_t>(escopo)]));
    auto data = [](const std::string& texto) {
        const TDataDigitada d = lerDataDigitada(texto);
        return d.valida() ? Variant(d.data) : Variant::Null();
    };
    m.FieldByName("dataInicial").setValue(data(txtDataInicial->Text));
    m.FieldByName("dataFinal").setValue(data(txtDataFinal->Text));
    m.FieldByName("dataValorAferido").setValue(data(txtDataAfericao->Text));
    if (m.FieldByName("idResponsavelMeta").IsNull() || m.FieldByName("idResponsavelMeta").AsInteger() == 0)
        m.FieldByName("idResponsavelMeta").setValue(Variant(idGestor()));
    m.FieldByName("idResponsavelAfericao").setValue(status == smPlanejado ? Variant::Null() : Variant(idGestor()));
    m.FieldByName("nome").setValue(Variant(nomesIndicador[static_cast<size_t>(cmbIndicador->ItemIndex)]));
    m.FieldByName("descricao").setValue(Variant(txtDescricao->Text));
    for (const char* coluna : kColunasAlvo)
        m.FieldByName(coluna).Clear();
    if (!codigoSelecionado.empty())
    {
        TField& alvo = m.FieldByName(kColunasAlvo[static_cast<size_t>(escopo)]);
        alvo.setValue(escopo >= 3 ? Variant(StrToIntDef(codigoSelecionado, 0)) : Variant(codigoSelecionado));
    }
    const bool nova = m.State() == TDataSetState::dsInsert;
    m.Post();
    // An insert leaves an empty column to the table's default, and the measured value's default is 0: a goal saved
    // without a measured value keeps none, or it would read as measured at 0 (in the list and in an evaluation).
    if (nova && aferido.isNull() && !m.FieldByName("valorAferido").IsNull())
    {
        TExADOQuery limpar;
        limpar.setSQL("update gpe_metas set valorAferido = null where id = :id");
        limpar.ParamByName("id").setValue(m.FieldByName("id").Value());
        limpar.ExecSQL();
    }
    return true;
}

void TWebHomeGestorMetasAfericao::lnkSalvarClick()
{
    if (!qryMeta || !validar(true))
        return;
    if (gravar())
        lnkVoltarClick();
}

void TWebHomeGestorMetasAfericao::lnkExcluirClick()
{
    // A goal an evaluation holds is never deleted; a new one only goes back.
    if (qryMeta && !metaNova() && gestorPodeJustificar && vinculo == TVinculoAvaliacao::nenhum && podeAlterar())
    {
        qryMeta->Cancel();
        qryMeta->Delete();
    }
    lnkVoltarClick();
}

void TWebHomeGestorMetasAfericao::lnkVoltarClick()
{
    if (qryMeta && qryMeta->State() != TDataSetState::dsBrowse)
        qryMeta->Cancel();
    if (getClasseRetorno())
        retornar();
    else
        CreateWebForm("TWebHomeGestorMetas")->Show();
}
