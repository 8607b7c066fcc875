#include "wHomeGestorJustificativaPonto.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWComboboxRH.h"
#include "IWDBComboboxGroupRH.h"
#include "IWDBGridsRH.h"
#include "IWEditRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uCompetenciaPonto.h"
#include "uContextoPortal.h"
#include "uDrawPopUpGrid.h"
#include "uFuncoesPonto.h"
#include "uLancamentoJustificativa.h"
#include "uPoolConexao.h"
#include "wAcessoWeb.h"
#include "wDebugPortal.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

constexpr const char* kParametroCompetencia = "idCompetencia";
constexpr const char* kNenhumaAcao = "Nenhum...";
// What a day just opened shows before a type is chosen; only clearing and "Cancelar" show kNenhumaAcao.
constexpr const char* kAcaoInicial = "Nenhuma...";

int inteiroDe(const std::string& texto)
{
    int64_t valor = 0;
    return TryStrToInt(texto, valor) ? static_cast<int>(valor) : 0;
}

// Hour fields of the justifications show durations over 24 hours too.
void getFormatoHoraDisplayText(TField& sender, std::string& text, bool)
{
    const TFieldType tipo = sender.DataType();
    if (tipo == TFieldType::ftDateTime || tipo == TFieldType::ftTime || tipo == TFieldType::ftDate)
        text = TWebHomeGestorJustificativaPonto::getFormatoHora(sender.IsNull() ? TDateTime() : sender.AsDateTime());
    else
        text = sender.AsString();
}

} // namespace

TWebHomeGestorJustificativaPonto::TWebHomeGestorJustificativaPonto(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsEspelhoSelect(std::make_unique<TDataSource>()),
      dsJustificativas(std::make_unique<TDataSource>())
{
    Title = "Justificativa de ponto";
    processor->Template = "webHomeGestorJustificativaPonto.html";
    cmbPessoas = Create<TIWDBComboboxGroupRH>("cmbPessoas");
    cmbPessoas->Css = "form-control";
    cmbPessoas->RequireSelection = false;
    cmbPessoas->OnChange = [this](TIWControl*) { cmbPessoasChange(); };
    cmbDataPonto = Create<TIWComboboxRH>("cmbDataPonto");
    cmbDataPonto->Css = "form-control";
    cmbDataPonto->RequireSelection = false;
    cmbDataPonto->OnChange = [this](TIWControl*) { cmbDataPontoChange(); };

    dbgEspelho = Create<TIWDBGridRH>("dbgEspelho");
    dbgEspelho->Css = "table table-striped table-bordered table-hover";
    dbgEspelho->DataSource = dsEspelhoSelect.get();
    dbgEspelho->Columns = {{"", "", {}},
                           {"dataponto", "Data", {}},
                           {"real_horarioentrada", "1ª Ent", {}},
                           {"real_interventrada", "1ª Saí", {}},
                           {"real_intervsaida", "2ª Ent", {}},
                           {"real_horariosaida", "2ª Saí", {}},
                           {"real_entrada3", "3ª Ent", {}},
                           {"real_saida3", "3ª Saí", {}},
                           {"real_entrada4", "4ª Ent", {}},
                           {"real_saida4", "4ª Saí", {}},
                           {"qtdhorastrab", "H. trab", {}}};
    dbgEspelho->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
        dbgEspelhoRenderCell(cell, aRow, aCol);
    };
    dbgEspelho->OnHTMLHeadCol = [this](int aCol, TIWHTMLTag& tag) { dbgEspelhoHTMLHeadCol(aCol, tag); };

    dbgEspelhoSelect = Create<TIWDBGridRH>("dbgEspelhoSelect");
    dbgEspelhoSelect->Css = "table table-striped table-bordered table-hover";
    dbgEspelhoSelect->DataSource = dsEspelhoSelect.get();
    dbgEspelhoSelect->Columns = {{"qtdHorasExtras", "Qtd. Extra", {}},
                                 {"qtdHorasFalta", "Qtd. Falta", {}},
                                 {"qtdhorasadicnoturno", "Qtd.Adic. Not", {}},
                                 {"bh_qtdcredito", "Banco crédito", {}},
                                 {"bh_qtddebito", "Banco débito", {}}};

    dbgJustificativasCadastradas = Create<TIWDBGridRH>("dbgJustificativasCadastradas");
    dbgJustificativasCadastradas->Css = "table table-striped table-bordered table-hover";
    dbgJustificativasCadastradas->DataSource = dsJustificativas.get();
    dbgJustificativasCadastradas->Columns = {{"", "", {}},
                                             {"", "", {}},
                                             {"nome", "Descrição ", {}},
                                             {"qtdhorasabonofalta", "Hora real", {}},
                                             {"qtdHorasAbonoFaltaCoeficiente", "Hora coeficiente", {}},
                                             {"observacao", "Observação", {}},
                                             {"", "Editar", {}},
                                             {"", "Excluir", {}}};
    dbgJustificativasCadastradas->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
        dbgJustificativasCadastradasRenderCell(cell, aRow, aCol);
    };
    dbgJustificativasCadastradas->OnHTMLHeadCol = [this](int aCol, TIWHTMLTag& tag) {
        dbgJustificativasCadastradasHTMLHeadCol(aCol, tag);
    };

    cmbJustificativas = Create<TIWComboboxRH>("cmbJustificativas");
    cmbJustificativas->Css = "form-control";
    cmbJustificativas->RequireSelection = false;
    cmbJustificativas->OnChange = [this](TIWControl*) { cmbJustificativasChange(); };
    lblAcaoJustificativa = Create<TIWLabelRH>("lblAcaoJustificativa");
    lblAcaoJustificativa->Caption = kAcaoInicial;
    lblAcaoJustificativa->OnHTMLTag = [this](TIWControl*, TIWHTMLTag& tag) {
        tag.ClearContents();
        tag.AddTag("em").AddText(lblAcaoJustificativa->Caption);
    };
    txtQtdHorasReais = Create<TIWEditRH>("txtQtdHorasReais");
    txtQtdHorasReais->Css = "form-control";
    txtQtdHorasReais->PlaceHolder = "00:00";
    txtQtdHorasReais->OnAsyncKeyPress = [this](TIWControl*) { txtQtdHorasReaisAsyncKeyPress(); };
    txtQtdHorasCoeficiente = Create<TIWEditRH>("txtQtdHorasCoeficiente");
    txtQtdHorasCoeficiente->Css = "form-control";
    txtObservacao = Create<TIWEditRH>("txtObservacao");
    txtObservacao->Css = "form-control";
    txtObservacao->MaxLength = 100;

    lnkLancar = criarBotao(*this, "lnkLancar", "Lançar", "btn btn-primary", "fa fa-check", TIconPosition::ipLeft,
                           [this](TIWControl*) { lnkLancarClick(); });
    lnkCancelar = criarBotao(*this, "lnkCancelar", "Cancelar", "btn btn-default", "fa fa-eraser", TIconPosition::ipLeft,
                             [this](TIWControl*) { lnkCancelarClick(); });
    lnkVoltar = criarBotao(*this, "lnkVoltar", "Voltar", "btn btn-default", "fa fa-arrow-left", TIconPosition::ipLeft,
                           [this](TIWControl*) { lnkVoltarClick(); });
}

TWebHomeGestorJustificativaPonto::~TWebHomeGestorJustificativaPonto()
{
    dsEspelhoSelect->DataSet = nullptr;
    dsJustificativas->DataSet = nullptr;
}

TGuardaPagina TWebHomeGestorJustificativaPonto::guarda() const
{
    // Reached from the team mirror and from the irregularities list: either page's access point lets the manager in.
    return {aGestor, {"espelho_ponto_equipe", "irregularidades_equipe"}, true};
}

int32_t TWebHomeGestorJustificativaPonto::membroGuardado() const
{
    // The manager himself is no member of his teams: the portal's setting alone lets him justify his own days.
    if (permitirGestorJustificar && idpessoa > 0 && idpessoa == idGestor())
        return 0;
    return idpessoa;
}

void TWebHomeGestorJustificativaPonto::IWAppFormCreate()
{
    TWebModeloHomeGestor::IWAppFormCreate();
    txtQtdHorasReais->Css = "form-control mask-hora";
    lancJust = std::make_unique<TLancamentoJustificativa>(ClassName());
    cmbJustificativas->NoSelectionText = "";
    cmbDataPonto->NoSelectionText = "";
    cmbPessoas->NoSelectionText = "";
    txtQtdHorasCoeficiente->Text.clear();
    HabilitaCampoHoraCoeficiente(false);
    addCssExtraHeader(this, "gestorEquipeEspelhoPonto.css");
    addCssExtraHeader(this, "gestorEspelhoPontoJustificativa.css");
}

bool TWebHomeGestorJustificativaPonto::pessoaPermitida(int32_t id) const
{
    if (id <= 0)
        return false;
    if (id == idGestor())
        return permitirGestorJustificar;
    return membroDoGestor(id);
}

void TWebHomeGestorJustificativaPonto::setParametros(int idPeriodoDia, int idPessoaDia,
                                                     const std::string& codIrregularidadeFiltro, TDateTime inicio,
                                                     TDateTime fim, TDateTime dia, bool gestorJustifica)
{
    idPeriodo = idPeriodoDia;
    idpessoa = idPessoaDia;
    codIrregularidade = codIrregularidadeFiltro;
    dtIni = DateOf(inicio);
    dtFim = DateOf(fim);
    dataPonto = DateOf(dia);
    permitirGestorJustificar = gestorJustifica;
    putPessoas();
    // The opening pages check the member; a page opened otherwise shows nobody's day.
    if (!pessoaPermitida(idpessoa))
        idpessoa = 0;
    consultaEspelhoSelect(idpessoa);
    putDataPonto();
    cmbPessoas->ItemIndex = idpessoa > 0 ? cmbPessoas->getItemIndice(std::to_string(idpessoa)) : -1;
    alterarDadosProcesso();
}

void TWebHomeGestorJustificativaPonto::putPessoas()
{
    putPessoasEquipe(cmbPessoas, false, permitirGestorJustificar, {}, {}, 0);
    cmbPessoas->ItemIndex = -1;
}

void TWebHomeGestorJustificativaPonto::consultaEspelhoSelect(int idPessoaDia)
{
    dsEspelhoSelect->DataSet = nullptr;
    if (lancJust)
        lancJust->setEspelhoPonto(nullptr);
    qryEspelhoSelect.reset();
    if (idPessoaDia <= 0 || dataPonto.value() <= 0)
        return;
    TQueryBuilder espelho("pt_espelhoPonto", "ep");
    espelho.setFields("ep.*, p.codigo as matricula");
    espelho.addLeftJoin("pessoas", "p", "ep.idpessoa = p.id");
    espelho.addWhere("ep.idPessoa = :P0 and ep.dataPonto = :P1");
    espelho.setParameter(0, Variant(int64_t{idPessoaDia}), TFieldType::ftInteger);
    espelho.setParameter(1, Variant(dataPonto), TFieldType::ftDate);
    espelho.setOrderBy("ep.dataPonto");
    qryEspelhoSelect = espelho.CreateQuery(true);
    maskCamposEspelhoPonto(*qryEspelhoSelect);
    qryEspelhoSelect->FieldByName("dataPonto").DisplayFormat = "dd/mm/yyyy";
    dsEspelhoSelect->DataSet = qryEspelhoSelect.get();
    if (lancJust)
        lancJust->setEspelhoPonto(qryEspelhoSelect.get());
}

void TWebHomeGestorJustificativaPonto::putDataPonto()
{
    cmbDataPonto->Clear();
    datasPonto.clear();
    if (idpessoa <= 0)
        return;
    TQueryBuilder dias("pt_espelhoPonto");
    dias.setFields("dataponto");
    dias.addWhere("idPessoa = :P0 and dataPonto between :P1 and :P2");
    dias.setParameter(0, Variant(int64_t{idpessoa}), TFieldType::ftInteger);
    dias.setParameter(1, Variant(dtIni), TFieldType::ftDate);
    dias.setParameter(2, Variant(dtFim), TFieldType::ftDate);
    dias.setOrderBy("dataPonto");
    const auto q = dias.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
    {
        const TDateTime dia = DateOf(q->FieldByName("dataponto").AsDateTime());
        datasPonto.push_back(dia);
        cmbDataPonto->AddItem(FormatDateTime("dd/mm/yyyy dddd", dia));
        if (dia == dataPonto)
            cmbDataPonto->ItemIndex = static_cast<int>(datasPonto.size()) - 1;
    }
}

void TWebHomeGestorJustificativaPonto::alterarDadosProcesso()
{
    dsJustificativas->DataSet = nullptr;
    cmbJustificativas->Clear();
    idsTiposJustificativa.clear();
    if (!qryEspelhoSelect || qryEspelhoSelect->IsEmpty())
    {
        limparCamposJustificativas();
        lblAcaoJustificativa->Caption = kAcaoInicial;
        return;
    }
    lancJust->setEspelhoPonto(qryEspelhoSelect.get());
    TDataSet* tipos = lancJust->getDataSetJustificativas();
    for (tipos->First(); !tipos->Eof(); tipos->Next())
    {
        idsTiposJustificativa.push_back(static_cast<int>(tipos->FieldByName("id").AsInteger()));
        cmbJustificativas->AddItem(tipos->FieldByName("nome").AsString());
    }
    tipos->First();
    lancJust->reiniciarDados();
    lancJust->setPeriodo(idPeriodo, dtIni, dtFim);
    dsJustificativas->DataSet = lancJust->montarJustificativas();
    formatarHorasJustificativas();
    // A new day starts with an empty launch, as the page opened.
    limparCamposJustificativas();
    lblAcaoJustificativa->Caption = kAcaoInicial;
}

void TWebHomeGestorJustificativaPonto::formatarHorasJustificativas()
{
    dsJustificativas->DataSet = lancJust ? lancJust->getJustficativasCadastradas() : nullptr;
    TDataSet* ds = dsJustificativas->DataSet;
    if (!ds || !ds->Active())
        return;
    for (const char* campo : {"qtdHorasAbonoFalta", "qtdHorasAbonoFaltaCoeficiente"})
        if (TField* f = ds->FindField(campo))
            f->OnGetText = getFormatoHoraDisplayText;
}

void TWebHomeGestorJustificativaPonto::cmbPessoasChange()
{
    const auto escolhido = static_cast<int32_t>(inteiroDe(cmbPessoas->getItemCodigo(0)));
    idpessoa = pessoaPermitida(escolhido) ? escolhido : 0;
    consultaEspelhoSelect(idpessoa);
    putDataPonto();
    alterarDadosProcesso();
    if (TWebUser* gestor = usuarioGestor(); gestor && idpessoa > 0)
        gestor->setIdPessoa(idpessoa);
}

void TWebHomeGestorJustificativaPonto::cmbDataPontoChange()
{
    const int i = cmbDataPonto->ItemIndex;
    if (i < 0 || i >= static_cast<int>(datasPonto.size()))
        return;
    dataPonto = datasPonto[static_cast<size_t>(i)];
    consultaEspelhoSelect(idpessoa);
    alterarDadosProcesso();
}

int TWebHomeGestorJustificativaPonto::tipoEscolhido() const
{
    const int i = cmbJustificativas->ItemIndex;
    return i >= 0 && i < static_cast<int>(idsTiposJustificativa.size()) ? idsTiposJustificativa[static_cast<size_t>(i)]
                                                                        : 0;
}

void TWebHomeGestorJustificativaPonto::carregarTipo(int tipo)
{
    tipoCarregado = tipo;
    TDataSet* linhas = lancJust->getJustficativasCadastradas();
    const bool editando = idEdicao > 0 && linhas->Active() && linhas->Locate("id", Variant(int64_t{idEdicao}));
    if (tipo <= 0)
    {
        // No type chosen: none may stay chosen in the launch either, and an edit stays the same edit.
        lancJust->reiniciarDados();
        if (editando)
        {
            lancJust->setIdJustificativa(idEdicao);
            lancJust->setAlteracao(true);
            lancJust->setQtdHorasJustificadas(linhas->FieldByName("qtdHorasAbonoFalta").AsDateTime());
        }
        lblAcaoJustificativa->Caption = kNenhumaAcao;
        return;
    }
    // An edit offers again the hours its row justified: the row is the current one.
    lblAcaoJustificativa->Caption = lancJust->getAcaoJustificativa(tipo);
}

void TWebHomeGestorJustificativaPonto::cmbJustificativasChange()
{
    if (!qryEspelhoSelect || qryEspelhoSelect->IsEmpty())
        return;
    const int tipo = tipoEscolhido();
    carregarTipo(tipo);
    if (tipo <= 0)
    {
        txtQtdHorasReais->Text.clear();
        txtQtdHorasCoeficiente->Text.clear();
        HabilitaCampoHoraCoeficiente(false);
        return;
    }
    const bool temAcao = !lancJust->getSiglaJustificativa().empty();
    if (lancJust->getQtdHorasJustificaveis().value() <= 0 && temAcao)
        txtQtdHorasReais->Text.clear();
    else
    {
        txtQtdHorasReais->Text = getFormatoHora(lancJust->getQtdHorasJustificaveisReais());
        txtQtdHorasCoeficiente->Text = getFormatoHora(lancJust->getQtdHorasJustificaveis());
        txtQtdHorasReais->Enabled = temAcao;
    }
    if (txtQtdHorasReais->Text != txtQtdHorasCoeficiente->Text)
        HabilitaCampoHoraCoeficiente(true);
}

void TWebHomeGestorJustificativaPonto::txtQtdHorasReaisAsyncKeyPress()
{
    if (!qryEspelhoSelect || qryEspelhoSelect->IsEmpty())
        return;
    std::string texto = txtQtdHorasReais->Text;
    std::replace(texto.begin(), texto.end(), '_', ' ');
    texto = Trim(texto);
    if (texto.size() == 5)
    {
        TDateTime reais = getCargaHorariaTotal(texto);
        const TDateTime ponderadas = lancJust->getQtdHorasCoeficiente(reais);
        txtQtdHorasCoeficiente->Text = getFormatoHora(ponderadas);
        txtQtdHorasReais->Text = getFormatoHora(reais);
    }
    else
        txtQtdHorasCoeficiente->Text.clear();
    // The page is not rendered again: the browser takes the two values from the answer's script.
    for (const TIWEditRH* campo : {txtQtdHorasReais, txtQtdHorasCoeficiente})
        if (texto.size() == 5 || campo == txtQtdHorasCoeficiente)
            Application().AddToInitProc("qx.valor(" + JavaScriptString(campo->HTMLName()) + ", " +
                                        JavaScriptString(campo->Text) + ");");
}

TDateTime TWebHomeGestorJustificativaPonto::getCargaHorariaTotal(const std::string& texto)
{
    if (texto.empty() || Trim(texto) == ":")
        return TDateTime();
    const int horas = inteiroDe(texto.substr(0, 2));
    const int minutos = texto.size() > 3 ? inteiroDe(texto.substr(3, 2)) : 0;
    return centesimalToTime(horas + minutos / 60.0);
}

std::string TWebHomeGestorJustificativaPonto::getFormatoHora(TDateTime valor)
{
    // Counted in whole minutes: a day fraction times 1440 is rarely a whole number in binary, and cutting it would
    // lose a minute (08:20 would read 08:19).
    const long long minutos = std::max(0LL, std::llround(valor.value() * 1440.0));
    const long long horas = std::min(99LL, minutos / 60);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02lld:%02lld", horas, minutos % 60);
    return texto;
}

void TWebHomeGestorJustificativaPonto::HabilitaCampoHoraCoeficiente(bool habilita)
{
    // Kept until the fields are cleared: every render of the page shows the region while it holds a weighted figure.
    mostrarCoeficiente = habilita;
}

void TWebHomeGestorJustificativaPonto::ajustarCompetencia()
{
    const TIWFormClass* retorno = getClasseRetorno();
    TUserSession* s = sessao();
    Variant v;
    if (!retorno || !s || !s->tryGetValorParametro(retorno->name, kParametroCompetencia, v))
        return;
    const int competencia = inteiroDe(v.asString());
    if (TCompetenciaPonto* cp = getCompetenciaPonto(); cp && competencia > 0)
        cp->setCompetencia(competencia);
}

template <typename F> void TWebHomeGestorJustificativaPonto::comConexaoIsolada(F&& acao)
{
    // The launch's statements, the page's queries and the recalculation share this one connection.
    TConexaoLease isolada = wPoolConexao().obter(true);
    TADOConnection* conexao = isolada.get();
    const auto devolver = [&] {
        isolada = {};
        wPoolConexao().liberar(conexao, true);
    };
    try
    {
        acao();
    }
    catch (...)
    {
        devolver();
        throw;
    }
    devolver();
}

void TWebHomeGestorJustificativaPonto::log(const std::string& mensagem) const
{
    if (getDebug().auditando(dpJustificativa))
        getDebug().log(dpJustificativa, mensagem + " <-> UserID: " + rotuloSessao(contextoPortal().getChaveSessao()));
}

void TWebHomeGestorJustificativaPonto::lnkLancarClick()
{
    if (!qryEspelhoSelect || qryEspelhoSelect->IsEmpty())
    {
        UserMessage("Escolha o colaborador e o dia a justificar.", "Aviso");
        return;
    }
    comConexaoIsolada([this] {
        ajustarCompetencia();
        // An emptied field launches no hours, rather than what an earlier attempt left behind.
        lancJust->setQtdHorasAJustificarReais(getCargaHorariaTotal(Trim(txtQtdHorasReais->Text)));
        lancJust->setQtdHorasAJustificar(getCargaHorariaTotal(Trim(txtQtdHorasCoeficiente->Text)));
        lancJust->setIdGestor(idGestor());
        // The type launched is the one the list shows, whatever reached the server before.
        if (tipoEscolhido() != tipoCarregado)
            carregarTipo(tipoEscolhido());
        try
        {
            if (lancJust->lancarJustificativa(Trim(txtObservacao->Text), true))
            {
                consultaEspelhoSelect(idpessoa);
                limparCamposJustificativas();
                formatarHorasJustificativas();
                return;
            }
            const std::vector<std::string>& erros = lancJust->getErros();
            std::string mensagem =
                erros.size() <= 1 ? "O seguinte erro foi encontrado: \n" : "Erros foram encontrados: \n";
            for (const std::string& erro : erros)
                mensagem += erro + ";\n";
            UserMessage(mensagem, "Aviso");
        }
        catch (const std::exception& e)
        {
            log(std::string(" - [! FALHA !] - ") + e.what());
            UserMessage(e.what(), "Erro");
        }
        // The business object may have read the day's justifications again.
        formatarHorasJustificativas();
    });
}

void TWebHomeGestorJustificativaPonto::editarJustificativaClick(TIWControl* sender)
{
    TDataSet* linhas = lancJust ? lancJust->getJustficativasCadastradas() : nullptr;
    if (!sender || !linhas || !linhas->Active() || !qryEspelhoSelect || qryEspelhoSelect->IsEmpty())
        return;
    const int id = inteiroDe(sender->Hint);
    if (id <= 0 || !linhas->Locate("id", Variant(int64_t{id})))
        return;
    // The link of another manager's row is disabled; a click forged on it changes nothing either.
    if (linhas->FieldByName("idPessoaOrigem").AsInteger() != idGestor())
    {
        UserMessage("Somente as justificativas lançadas por você podem ser alteradas ou excluídas", "Aviso");
        return;
    }
    const int tipo = static_cast<int>(linhas->FieldByName("idJustificativa").AsInteger());
    const TDateTime reais = linhas->FieldByName("qtdHorasAbonoFalta").AsDateTime();
    idEdicao = id;
    lancJust->setIdJustificativa(id);
    lancJust->setAlteracao(true);
    lancJust->setQtdHorasJustificadas(reais);
    carregarTipo(tipo);
    const auto i = std::find(idsTiposJustificativa.begin(), idsTiposJustificativa.end(), tipo);
    cmbJustificativas->ItemIndex =
        i == idsTiposJustificativa.end() ? -1 : static_cast<int>(i - idsTiposJustificativa.begin());
    txtQtdHorasReais->Text = getFormatoHora(reais);
    txtQtdHorasCoeficiente->Text = getFormatoHora(linhas->FieldByName("qtdHorasAbonoFaltaCoeficiente").AsDateTime());
    txtQtdHorasReais->Enabled = reais.value() > 0;
    txtObservacao->Text = linhas->FieldByName("observacao").AsString();
    lnkLancar->Caption = "Salvar";
    if (txtQtdHorasReais->Text != txtQtdHorasCoeficiente->Text)
        HabilitaCampoHoraCoeficiente(true);
}

void TWebHomeGestorJustificativaPonto::apagarJustificativaClick(TIWControl* sender)
{
    if (!sender || !qryEspelhoSelect || qryEspelhoSelect->IsEmpty())
        return;
    comConexaoIsolada([this, sender] {
        ajustarCompetencia();
        lancJust->setIdGestor(idGestor());
        try
        {
            lancJust->excluirJustificativa(inteiroDe(sender->Hint), true);
        }
        catch (const std::exception& e)
        {
            log(std::string("apagarJustificativaClick [! FALHA !] - ") + e.what());
            UserMessage(e.what(), "Erro...");
        }
        consultaEspelhoSelect(idpessoa);
        lnkCancelarClick();
        formatarHorasJustificativas();
    });
}

void TWebHomeGestorJustificativaPonto::limparCamposJustificativas()
{
    if (lancJust)
        lancJust->reiniciarDados();
    idEdicao = 0;
    tipoCarregado = 0;
    cmbJustificativas->ItemIndex = -1;
    lblAcaoJustificativa->Caption = kNenhumaAcao;
    txtQtdHorasReais->Text.clear();
    txtQtdHorasReais->Enabled = true;
    txtObservacao->Text.clear();
    txtQtdHorasCoeficiente->Text.clear();
    lnkLancar->Caption = "Lançar";
    HabilitaCampoHoraCoeficiente(false);
}

void TWebHomeGestorJustificativaPonto::lnkCancelarClick()
{
    limparCamposJustificativas();
}

void TWebHomeGestorJustificativaPonto::lnkVoltarClick()
{
    retornar();
}

void TWebHomeGestorJustificativaPonto::dbgEspelhoHTMLHeadCol(int aCol, TIWHTMLTag& tag)
{
    tag.AddStringParam("data-class", "expand");
    if (aCol == 0)
        tag.AddClass("btn-container visible-xs");
    else if (aCol == 1)
        tag.AddClass("data-field");
    else if (aCol >= 2 && aCol <= 9)
        tag.AddClass("hora");
    else if (aCol == 10)
        tag.AddClass("hidden-xs");
}

void TWebHomeGestorJustificativaPonto::dbgEspelhoRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    TDataSet* ds = dsEspelhoSelect->DataSet;
    if (aRow == 0 || !ds || ds->IsEmpty())
        return;
    if (aCol == 0)
    {
        cell.Css = "visible-xs btn-container";
        TDrawPopUpGrid popup(true);
        popup.addInfo("Horas trab.", ds->FieldByName("qtdHorasTrab").DisplayText());
        cell.Markup = popup.getHTML(false);
    }
    else if (aCol == 1)
        cell.Css = "data-field";
    else if (aCol >= 2 && aCol <= 9)
        cell.Css = "hora";
    else if (aCol == 10)
        cell.Css = "hidden-xs";
}

void TWebHomeGestorJustificativaPonto::dbgJustificativasCadastradasHTMLHeadCol(int aCol, TIWHTMLTag& tag)
{
    if (aCol == 0)
    {
        tag.AddClass("btn-container visible-xs");
        return;
    }
    tag.AddStringParam("data-class", "expand");
    if (aCol == 1)
        tag.AddClass("icon-container hidden-xs");
    else if (aCol == 3 || aCol == 4)
        tag.AddClass("hora");
    else if (aCol == 5)
        tag.AddClass("hora hidden-xs");
}

void TWebHomeGestorJustificativaPonto::dbgJustificativasCadastradasRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    TDataSet* ds = dsJustificativas->DataSet;
    if (aRow == 0 || !ds || ds->IsEmpty())
        return;
    const std::string id = ds->FieldByName("id").AsString();
    const bool proprio =
        !ds->FieldByName("idPessoaOrigem").IsNull() && ds->FieldByName("idPessoaOrigem").AsInteger() == idGestor();
    switch (aCol)
    {
    case 0: {
        cell.Css = "visible-xs icon-container";
        TDrawPopUpGrid popup(true);
        popup.addInfo("Observação", ds->FieldByName("observacao").AsString());
        cell.Markup = popup.getHTML(false);
        break;
    }
    case 1:
        cell.Css = "badge-container hidden-xs";
        cell.Markup = getSpanIconeGrid("<span class=\"fa fa-pencil-square-o txt-color-greenDark\"></span>",
                                       "user-badge", "bg-color-white", "", "Justificado");
        break;
    case 5:
        cell.Css = "hidden-xs";
        break;
    case 6: {
        cell.Css = "btn-container";
        const int tipo = static_cast<int>(ds->FieldByName("idJustificativa").AsInteger());
        cell.Link =
            TIWGridLink{.Hint = id,
                        .Caption = "Editar",
                        .Css = "btn btn-primary btn-table-cell2",
                        .OnClick = [this](TIWControl* s) { editarJustificativaClick(s); },
                        .Enabled = proprio && std::find(idsTiposJustificativa.begin(), idsTiposJustificativa.end(),
                                                        tipo) != idsTiposJustificativa.end(),
                        .Icon = {"fa fa-edit", TIconPosition::ipLeft}};
        break;
    }
    case 7: {
        cell.Css = "btn-container";
        cell.Link = TIWGridLink{.Hint = id,
                                .Caption = "Excluir",
                                .Css = "btn btn-danger btn-table-cell2",
                                .Confirmation = "Confirma apagar esta justificativa?",
                                .OnClick = [this](TIWControl* s) { apagarJustificativaClick(s); },
                                .Enabled = proprio,
                                .Icon = {"fa fa-trash-o", TIconPosition::ipLeft}};
        break;
    }
    default:
        break;
    }
}

void TWebHomeGestorJustificativaPonto::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    TDataSet* justificativas = dsJustificativas->DataSet;
    const bool temJustificativas = justificativas && justificativas->Active() && !justificativas->IsEmpty();
    dbgJustificativasCadastradas->Visible = temJustificativas;
    if (!temJustificativas)
        AddToInitProc("fieldsetControl(\"lancamentoSemInformacao\");");
    if (mostrarCoeficiente)
        AddToInitProc("fieldsetControl(\"horasCoeficiente\");");
}
