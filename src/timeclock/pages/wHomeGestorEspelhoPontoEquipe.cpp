#include "wHomeGestorEspelhoPontoEquipe.h"

#include "ADOConnection.h"
#include "CustomQuery.h"
#include "DataIso.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWComboboxRH.h"
#include "IWDBComboboxGroupRH.h"
#include "IWDBGridsRH.h"
#include "IWDBImageRH.h"
#include "IWDrawDbListRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "funcoes.h"
#include "uAberturaJustificativa.h"
#include "uCompetenciaPonto.h"
#include "uConsultaEspelhoPonto.h"
#include "uFuncoesExtras.h"
#include "uFuncoesPonto.h"
#include "uListas.h"
#include "uPaginaEspelho.h"
#include "uPoolConexao.h"
#include "uSqlRels.h"
#include "uValidacaoLancamentoGrupoBatimento.h"
#include "wConstantes.h"
#include "wEmissaoEspelhoPonto.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace
{

constexpr const char* kParametroCompetencia = "idCompetencia";
constexpr const char* kParametroIrregularidade = "codIrregularidade";
constexpr const char* kPaginaEmissao = "TWebHomeGestorEmissaoEspelhoPonto";

// Where the time of each punch column 4 to 11 came from ("I" or "X": typed in or changed by hand).
constexpr const char* kCamposOrigemBatida[] = {
    "real_horarioentrada_alt", "real_interventrada_alt", "real_intervsaida_alt", "real_horariosaida_alt",
    "real_entrada3_alt",       "real_saida3_alt",        "real_entrada4_alt",    "real_saida4_alt"};

std::string textoData(TDateTime d)
{
    return FormatDateTime("yyyy-mm-dd", d);
}

} // namespace

TWebHomeGestorEspelhoPontoEquipe::TWebHomeGestorEspelhoPontoEquipe(TIWApplication& app)
    : TWebModeloHomeGestor(app), painel(*this, TLayoutEspelho::gestor), dsFotoPessoa(std::make_unique<TDataSource>())
{
    Title = "Espelho ponto";
    processor->Template = "webHomeGestorEspelhoPontoEquipe.html";
    cmbEquipes = Create<TIWComboboxRH>("cmbEquipes");
    cmbEquipes->Css = "form-control";
    cmbEquipes->RequireSelection = false;
    cmbEquipes->NoSelectionText = "-- TODAS --";
    cmbEquipes->OnChange = [this](TIWControl*) { cmbEquipesChange(); };
    DBLookupComboBoxPeriodo = painel.periodo;
    DBLookupComboBoxPeriodo->OnChange = [this](TIWControl*) { cmbPessoasChange(); };
    cmbPessoas = Create<TIWDBComboboxGroupRH>("cmbPessoas");
    cmbPessoas->Css = "form-control";
    cmbPessoas->RequireSelection = false;
    cmbPessoas->NoSelectionText = "";
    cmbPessoas->OnChange = [this](TIWControl*) { cmbPessoasChange(); };
    cmbIrregularidade = painel.irregularidade;
    cmbIrregularidade->OnChange = [this](TIWControl*) { cmbIrregularidadeChange(); };
    lblPeriodoInicio = Create<TIWLabelRH>("lblPeriodoInicio");
    lblPeriodoFim = Create<TIWLabelRH>("lblPeriodoFim");
    lblPeriodoAberto = Create<TIWLabelRH>("lblPeriodoAberto");
    imgPessoa = Create<TIWDBImageRH>("imgPessoa");
    imgPessoa->DataSource = dsFotoPessoa.get();
    imgPessoa->DataField = "foto";
    imgPessoa->AltText = "Foto do colaborador";
    imgPessoa->Css = "img-responsive person-img";
    dbgEspelhoPonto = painel.grade;
    dbgEspelhoPonto->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
        dbgEspelhoPontoRenderCell(cell, aRow, aCol);
    };
    dbgEspelhoPonto->OnHTMLHeadCol = [this](int aCol, TIWHTMLTag& tag) { dbgEspelhoPontoHTMLHeadCol(aCol, tag); };
    lblTotalHorasTrab = painel.totalHorasTrab;
    lblTotalExtras = painel.totalExtras;
    lblTotalFaltas = painel.totalFaltas;
    dbgBancoHoras = painel.bancoHoras;
    lnkImprimirEspelho = painel.imprimir;
    lnkImprimirEspelho->OnClick = [this](TIWControl*) { lnkImprimirEspelhoClick(); };
    lnkImprimirTodos =
        criarBotao(*this, "lnkImprimirTodos", "Imprimir espelho ponto equipe", "btn btn-default btn-espelho-equipe",
                   "fa fa-print", TIconPosition::ipLeft, [this](TIWControl*) { lnkImprimirTodosClick(); });
}

TWebHomeGestorEspelhoPontoEquipe::~TWebHomeGestorEspelhoPontoEquipe()
{
    dsFotoPessoa->DataSet = nullptr;
}

TGuardaPagina TWebHomeGestorEspelhoPontoEquipe::guarda() const
{
    return {aGestor, "espelho_ponto_equipe", false};
}

TDataSet* TWebHomeGestorEspelhoPontoEquipe::espelho() const
{
    return painel.dias();
}

void TWebHomeGestorEspelhoPontoEquipe::IWAppFormCreate()
{
    ResetarVariaveis();
    TQueryBuilder competencias("pt_periodos", "p");
    competencias.setFields("c.id, c.mes, c.ano, min(p.dataInicio) dataInicio, max(p.dataFim) dataFim");
    competencias.addLeftJoin("competencias", "c", "c.id = p.idCompetencia");
    competencias.addWhere("p.idcompetencia = c.id");
    competencias.setGroupBy("c.id, c.mes, c.ano");
    competencias.setOrderBy("c.ano desc, c.mes desc");
    qryCompetencias = competencias.CreateQuery(true);
    DBLookupComboBoxPeriodo->Clear();
    idsCompetencias.clear();
    for (qryCompetencias->First(); !qryCompetencias->Eof(); qryCompetencias->Next())
    {
        idsCompetencias.push_back(static_cast<int>(qryCompetencias->FieldByName("id").AsInteger()));
        DBLookupComboBoxPeriodo->AddItem(nomeMes(static_cast<int>(qryCompetencias->FieldByName("mes").AsInteger())) +
                                         "/" + qryCompetencias->FieldByName("ano").AsString());
    }
    // The current clock competence until the manager picks another (the newest without it): with none, a member
    // picked would show nothing.
    {
        TCompetenciaPonto atual(false);
        atual.setCompetencia(0);
        const auto i = std::find(idsCompetencias.begin(), idsCompetencias.end(), atual.getId());
        DBLookupComboBoxPeriodo->ItemIndex = i != idsCompetencias.end() ? static_cast<int>(i - idsCompetencias.begin())
                                             : idsCompetencias.empty()  ? -1
                                                                        : 0;
    }
    {
        auto lease = wPoolConexao().obter(false);
        checkPermissoesJustificativas(*lease, permitirJustificar, possuiJustAbonFlexivel);
        const TPgResult r =
            lease->executar("select count(*) from pt_periodos where fechado = '1' and liberadoPortal = '1'");
        temPeriodoLiberado = r.linhas() > 0 && std::string(r.valor(0, 0)) != "0";
    }
    lblPeriodoInicio->Caption.clear();
    lblPeriodoFim->Caption.clear();
    imgPessoa->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-big.png";

    TQueryBuilder config("portal_configuracao");
    config.setFields("idModeloEspelhoPonto, justificarGestor");
    const auto q = config.CreateQuery(true);
    if (!q->IsEmpty())
    {
        exibirImpEspelho = permitirImpressao = !q->FieldByName("idModeloEspelhoPonto").IsNull();
        permitirGestorJustificar = Trim(q->FieldByName("justificarGestor").AsString()) == "1";
    }
    TWebModeloHomeGestor::IWAppFormCreate();
    addCssExtraHeader(this, "gestorEquipeEspelhoPonto.css");
}

void TWebHomeGestorEspelhoPontoEquipe::ResetarVariaveis()
{
    idCompetencia = 0;
    idPessoa = 0;
    idPeriodoAtual = 0;
    painel.zerarTotais();
    lblPeriodoInicio->Caption.clear();
    lblPeriodoFim->Caption.clear();
}

bool TWebHomeGestorEspelhoPontoEquipe::temPeriodoInformado() const
{
    return competenciaEscolhida() > 0;
}

int TWebHomeGestorEspelhoPontoEquipe::competenciaEscolhida() const
{
    const int i = DBLookupComboBoxPeriodo->ItemIndex;
    return i >= 0 && i < static_cast<int>(idsCompetencias.size()) ? idsCompetencias[static_cast<size_t>(i)] : 0;
}

int32_t TWebHomeGestorEspelhoPontoEquipe::membroEscolhido() const
{
    if (cmbPessoas->ItemIndex < 0)
        return 0;
    const auto id = static_cast<int32_t>(StrToIntDef(cmbPessoas->getItemCodigo(0), 0));
    if (membroDoGestor(id) || (permitirGestorJustificar && id > 0 && id == idGestor()))
        return id;
    return 0;
}

void TWebHomeGestorEspelhoPontoEquipe::carregarStatus()
{
    // Only the member's row of the period counts for what the page offers; read when a member is shown.
    statusColab.reset();
}

void TWebHomeGestorEspelhoPontoEquipe::CarregarColaboradores()
{
    carregarStatus();
    painel.carregarIrregularidades();

    const int32_t equipe = preencherFiltroEquipes(*cmbEquipes, idsEquipes);
    TWebUser* gestor = usuarioGestor();
    putPessoasEquipe(cmbPessoas, false, permitirGestorJustificar, {}, {}, equipe);
    cmbPessoas->ItemIndex = -1;

    const int32_t lembrado = gestor ? gestor->getIdPessoa() : 0;
    if (lembrado > 0)
        cmbPessoas->ItemIndex = cmbPessoas->getItemIndice(std::to_string(lembrado));

    if (TUserSession* s = sessao())
    {
        Variant v;
        if (s->tryGetValorParametro(ClassName(), kParametroCompetencia, v))
        {
            const auto i = std::find(idsCompetencias.begin(), idsCompetencias.end(),
                                     static_cast<int>(StrToIntDef(v.asString(), 0)));
            if (i != idsCompetencias.end())
                DBLookupComboBoxPeriodo->ItemIndex = static_cast<int>(i - idsCompetencias.begin());
        }
        if (s->tryGetValorParametro(ClassName(), kParametroIrregularidade, v))
            painel.escolherIrregularidade(v.asString());
    }
    cmbPessoasChange();
}

void TWebHomeGestorEspelhoPontoEquipe::cmbEquipesChange()
{
    escolherEquipe(*cmbEquipes, idsEquipes);
    CarregarColaboradores();
}

int TWebHomeGestorEspelhoPontoEquipe::periodoDoGrupo(int32_t membro, TDateTime data)
{
    if (!qryPeriodo)
        return 0;
    auto lease = wPoolConexao().obter(false);
    TValidacaoLancamentoGrupoBatimento validacao(*lease, membro);
    validacao.SetObjGrupoBatimento(data);
    return periodoDoGrupo(validacao.GetObjGrupoBatimento());
}

int TWebHomeGestorEspelhoPontoEquipe::periodoDoGrupo(const TGrupoBatimento* grupo)
{
    tipoGrupoBatimento = grupo ? grupo->GetTipo() : std::string();
    if (!qryPeriodo)
        return 0;
    const int idGrupo = grupo ? grupo->GetID() : 0;
    if (idGrupo > 0 && qryPeriodo->Locate("idGrupoBatimento", Variant(int64_t{idGrupo})))
        return static_cast<int>(qryPeriodo->FieldByName("id").AsInteger());
    return 0;
}

void TWebHomeGestorEspelhoPontoEquipe::cmbPessoasChange()
{
    colabAberto = false;
    periodoAberto = false;
    tipoGrupoBatimento.clear();
    ResetarVariaveis();
    const int competencia = competenciaEscolhida();
    const int32_t membro = membroEscolhido();
    // The competence's periods and the member's punch group on its first day go to the server together.
    int idPeriodo = 0;
    if (competencia > 0)
    {
        auto lease = wPoolConexao().obter(false);
        TQueryBuilder periodos("pt_periodos", "pe");
        periodos.setConexaoInterna(lease.get());
        periodos.addWhere("pe.idCompetencia = :P0");
        periodos.setParameter(0, Variant(int64_t{competencia}), TFieldType::ftInteger);
        std::unique_ptr<TExADOQuery> lista = periodos.CreateQuery(false);
        std::unique_ptr<TExADOQuery> grupoDoMembro;
        std::optional<TValidacaoLancamentoGrupoBatimento> validacao;
        if (membro > 0)
        {
            TDateTime referencia = DateOf(Now());
            if (qryCompetencias->Locate("id", Variant(int64_t{competencia})) &&
                !qryCompetencias->FieldByName("dataInicio").IsNull())
                referencia = DateOf(qryCompetencias->FieldByName("dataInicio").AsDateTime());
            validacao.emplace(*lease, membro);
            grupoDoMembro = validacao->consultaGrupoBatimento(referencia);
        }
        TADOQuery::abrirJuntas(*lease, std::vector<TADOQuery*>{lista.get(), grupoDoMembro.get()});
        lista->setConnection(nullptr); // the list stays with the page after the lease goes back
        qryPeriodo = std::move(lista);
        if (grupoDoMembro)
        {
            validacao->lerObjGrupoBatimento(*grupoDoMembro);
            idPeriodo = periodoDoGrupo(validacao->GetObjGrupoBatimento());
        }
        if (TUserSession* s = sessao())
            s->addParametro(ClassName(), kParametroCompetencia, Variant(int64_t{competencia}));
    }
    if (membro <= 0 || competencia <= 0)
    {
        dsFotoPessoa->DataSet = nullptr;
        qryFoto.reset();
        painel.limpar();
        return;
    }
    idPessoa = membro;
    if (idPeriodo > 0)
        permitirImpressao = Trim(qryPeriodo->FieldByName("liberadoPortal").AsString()) == "1" && exibirImpEspelho;
    idCompetencia = competencia;
    idPeriodoAtual = idPeriodo;
    // The member's status in the period and photo go to the server with the mirror's reads.
    const bool comPeriodo = idPeriodo > 0 && qryPeriodo->Locate("id", Variant(int64_t{idPeriodo}));
    statusColab.reset();
    dsFotoPessoa->DataSet = nullptr;
    qryFoto.reset();
    filtrarEspelho(idPeriodo, idPessoa, [&](TADOConnection& conexao) {
        std::vector<TADOQuery*> juntas;
        if (comPeriodo)
        {
            TQueryBuilder status("pt_periodos_pessoas", "pp");
            status.setConexaoInterna(&conexao);
            status.setFields("pp.bloqueado, pp.processado");
            status.addWhere("pp.idPessoa = :P0 and pp.idPeriodo = :P1");
            status.setParameter(0, Variant(int64_t{membro}), TFieldType::ftInteger);
            status.setParameter(1, Variant(int64_t{idPeriodo}), TFieldType::ftInteger);
            auto q = status.CreateQuery(false);
            juntas.push_back(q.get());
            statusColab = std::move(q);
        }
        TQueryBuilder foto("pessoas_fotos");
        foto.setConexaoInterna(&conexao);
        foto.setFields("foto");
        foto.addWhere("idpessoa = :P0");
        foto.setParameter(0, Variant(int64_t{membro}), TFieldType::ftInteger);
        auto q = foto.CreateQuery(false);
        juntas.push_back(q.get());
        qryFoto = std::move(q);
        return juntas;
    });
    if (cmbIrregularidade->ItemIndex > 0)
        cmbIrregularidadeChange();

    periodoBloqueado = true;
    colabBloqueado = true;
    if (comPeriodo && statusColab && qryPeriodo->Locate("id", Variant(int64_t{idPeriodo})))
    {
        periodoBloqueado = Trim(qryPeriodo->FieldByName("bloqueado").AsString()) != "0";
        periodoAberto = Trim(qryPeriodo->FieldByName("fechado").AsString()) == "0" && !periodoBloqueado;
        lblPeriodoInicio->Caption =
            FormatDateTime("dd/mm/yyyy", qryPeriodo->FieldByName("dataInicio").AsDateTime()) + " ";
        lblPeriodoFim->Caption = FormatDateTime("dd/mm/yyyy", qryPeriodo->FieldByName("dataFim").AsDateTime());
        if (!statusColab->IsEmpty())
        {
            const std::string bloqueado = Trim(statusColab->FieldByName("bloqueado").AsString());
            colabAberto = bloqueado == "0" && Trim(statusColab->FieldByName("processado").AsString()) == "1";
            colabBloqueado = bloqueado == "1";
        }
        else
            colabBloqueado = false;
    }
    dsFotoPessoa->DataSet = qryFoto.get();
    lblPeriodoAberto->Caption = periodoAberto ? "(período aberto)" : "(período fechado)";
    if (TWebUser* gestor = usuarioGestor())
        gestor->setIdPessoa(membro);
}

void TWebHomeGestorEspelhoPontoEquipe::filtrarEspelho(int idPeriodo, int idPessoaEspelho, const TLeiturasJuntas& outras)
{
    TDateTime inicio, fim;
    int competenciaFolha = 0;
    if (idPeriodo > 0 && qryPeriodo && qryPeriodo->Locate("id", Variant(int64_t{idPeriodo})))
    {
        inicio = qryPeriodo->FieldByName("dataInicio").AsDateTime();
        fim = qryPeriodo->FieldByName("dataFim").AsDateTime();
        competenciaFolha = static_cast<int>(qryPeriodo->FieldByName("idCompetenciaFolha").AsInteger());
    }
    painel.carregar(idPessoaEspelho, inicio, fim, competenciaFolha, outras);
    colunasHabilitadas = painel.espelho().colunas;
}

bool TWebHomeGestorEspelhoPontoEquipe::isColunaInformada(const std::string& codigo) const
{
    return colunasHabilitadas.find(codigo) != std::string::npos;
}

void TWebHomeGestorEspelhoPontoEquipe::cmbIrregularidadeChange()
{
    TUserSession* s = sessao();
    if (s)
        s->removeParametro(ClassName(), kParametroIrregularidade);
    if (!espelho())
        return;
    painel.filtrarDias();
    const TItemBase* item = painel.irregularidadeEscolhida();
    if (item && s)
        s->addParametro(ClassName(), kParametroIrregularidade, Variant(item->getCodigo()));
}

bool TWebHomeGestorEspelhoPontoEquipe::podeJustificar()
{
    TDataSet* ds = espelho();
    if (!ds || ds->IsEmpty())
        return false;
    bool dia = !ds->FieldByName("irregularidade").IsNull() && ds->FieldByName("irregularidade").AsInteger() > 0;
    TDataSet* justificativas = painel.espelho().justificativas.get();
    if (!dia && justificativas)
    {
        const TDateTime data = DateOf(ds->FieldByName("dataPonto").AsDateTime());
        for (justificativas->First(); !justificativas->Eof() && !dia; justificativas->Next())
            dia = DateOf(justificativas->FieldByName("data").AsDateTime()) == data &&
                  justificativas->FieldByName("idPessoaOrigem").AsInteger() == idGestor();
    }
    if (!dia)
        dia = tipoGrupoBatimento == "F" && possuiJustAbonFlexivel;
    return dia && permitirJustificar && periodoAberto && colabAberto;
}

std::string TWebHomeGestorEspelhoPontoEquipe::getIrregularidade(bool podeJustificarDia)
{
    TDataSet* ds = espelho();
    if (!ds || ds->IsEmpty())
        return {};
    const std::string descricao = ds->FieldByName("descIrreg").AsString();
    if (ds->FieldByName("irregularidade").AsInteger() != 0 || tipoGrupoBatimento != "F" || !podeJustificarDia)
        return descricao;
    return descricao.empty() ? std::string("[Justificar]") : descricao;
}

void TWebHomeGestorEspelhoPontoEquipe::dbgEspelhoPontoHTMLHeadCol(int aCol, TIWHTMLTag& tag)
{
    tag.AddStringParam("data-class", "expand");
    if (aCol == 0)
        tag.AddClass("btn-container visible-xs");
    else if (aCol == 2)
        tag.AddClass("data-field");
    else if (aCol >= 4 && aCol <= 7)
        tag.AddClass("hora");
    else if (aCol >= 12 && aCol <= 15)
        tag.AddClass("hidden-xs");
    if (const char* codigo = painel.codigoColuna(aCol))
        tag.AddClass(isColunaInformada(codigo) ? "hidden-xs" : "hidden");
}

bool TWebHomeGestorEspelhoPontoEquipe::diaBloqueado() const
{
    return periodoBloqueado || colabBloqueado;
}

void TWebHomeGestorEspelhoPontoEquipe::dbgEspelhoPontoRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    TDataSet* ds = espelho();
    if (aRow == 0 || !ds || ds->IsEmpty())
        return;
    // The justify check reads the day's justifications: once per row, not once per cell.
    if (aRow != linhaJustificavel)
    {
        linhaJustificavel = aRow;
        justificavelLinha = podeJustificar();
    }
    const bool justificavel = justificavelLinha;
    if ((aRow == 1 && aCol == 0) || ds != dsOrigens)
    {
        dsOrigens = ds;
        for (size_t i = 0; i < std::size(kCamposOrigemBatida); ++i)
            camposOrigem[i] = ds->FindField(kCamposOrigemBatida[i]);
    }
    switch (aCol)
    {
    case 0:
        cell.Css = "visible-xs btn-container";
        cell.Markup =
            popupDiaEspelho(*ds, getIrregularidade(justificavel), isColunaInformada("BC"), isColunaInformada("BD"));
        break;
    case 1: {
        cell.Css = "text-center";
        std::string icones;
        const TDateTime dia = DateOf(ds->FieldByName("dataPonto").AsDateTime());
        if (TDataSet* justificativas = painel.espelho().justificativas.get())
            for (justificativas->First(); !justificativas->Eof(); justificativas->Next())
                if (DateOf(justificativas->FieldByName("data").AsDateTime()) == dia)
                {
                    icones = getSimpleIcon("<span class=\"fa fa-pencil-square-o txt-color-greenDark\"></span>",
                                           "Justificado");
                    break;
                }
        if (const TField* pago = ds->FindField("hasPagamento"); pago && Trim(pago->AsString()) == "1")
            icones += getSimpleIcon("<span class=\"fa fa-usd txt-color-red\"></span>", "Pagamento no banco de horas");
        if (!icones.empty())
            cell.Markup = icones;
        break;
    }
    case 3: {
        cell.Css = "descricao-dia";
        cell.Link = TIWGridLink{.Hint = textoData(ds->FieldByName("dataPonto").AsDateTime()),
                                .Caption = getIrregularidade(justificavel),
                                .OnClick = [this](TIWControl* s) { irregularidadeClick(s); },
                                .Enabled = permitirJustificar && !diaBloqueado()};
        break;
    }
    default:
        if (aCol >= 4 && aCol <= 11)
        {
            if (const TField* f = camposOrigem[aCol - 4]; f && f->AsString().find_first_of("IiXx") != std::string::npos)
                cell.Text += "*";
        }
        if (aCol >= 12 && aCol <= 15)
            cell.Css = "hidden-xs";
        if (const char* codigo = painel.codigoColuna(aCol))
            cell.Css = isColunaInformada(codigo) ? "hidden-xs" : "hidden";
        break;
    }
}

void TWebHomeGestorEspelhoPontoEquipe::irregularidadeClick(TIWControl* sender)
{
    TDataSet* ds = espelho();
    if (!sender || !ds || idPessoa <= 0)
        return;
    // The day comes back from the link the page rendered; it must be a day of the member's mirror shown.
    const TDataIsoLida lida = LerDataIso(sender->Hint);
    if (lida.lidos == 0 || lida.lidos != sender->Hint.size())
        return;
    const TDateTime dia = lida.valor;
    bool doEspelho = false;
    const bool filtrado = ds->Filtered();
    ds->setFiltered(false);
    for (ds->First(); !ds->Eof() && !doEspelho; ds->Next())
        doEspelho = DateOf(ds->FieldByName("dataPonto").AsDateTime()) == dia;
    ds->setFiltered(filtrado);
    ds->First();
    if (!doEspelho)
        return;
    const int idPeriodo = periodoDoGrupo(idPessoa, dia);
    if (idPeriodo <= 0 && !qryPeriodo->Locate("id", Variant(int64_t{idPeriodoAtual})))
        return;
    const TDateTime inicio = qryPeriodo->FieldByName("dataInicio").AsDateTime();
    const TDateTime fim = qryPeriodo->FieldByName("dataFim").AsDateTime();
    const int periodo = static_cast<int>(qryPeriodo->FieldByName("id").AsInteger());
    const TItemBase* item = painel.irregularidadeEscolhida();
    abrirJustificativaPonto(*this, periodo, idPessoa, item ? item->getCodigo() : std::string(), inicio, fim, dia,
                            permitirGestorJustificar);
}

void TWebHomeGestorEspelhoPontoEquipe::lnkImprimirEspelhoClick()
{
    if (idPessoa <= 0 || !qryCompetencias->Locate("id", Variant(int64_t{idCompetencia})))
        return;
    TDataSet* ds = espelho();
    const int32_t membro = ds && !ds->IsEmpty() ? static_cast<int32_t>(ds->FieldByName("idPessoa").AsInteger()) : 0;
    if (membro < 1)
    {
        UserMessage("Não há informações a imprimir neste período", "Aviso");
        return;
    }
    // The member may have left the manager's teams since the page showed him: the print asks again, as every print of
    // a member's documents does.
    if (!membroDoGestor(membro) && !(permitirGestorJustificar && membro == idGestor()))
    {
        UserMessage("Você não tem permissão para acessar essa funcionalidade", "Atenção");
        return;
    }
    if (!qryPeriodo || (!qryPeriodo->Locate("id", Variant(int64_t{idPeriodoAtual})) &&
                        periodoDoGrupo(membro, qryPeriodo->FieldByName("dataInicio").AsDateTime()) <= 0))
        return;
    TEmissaoEspelho emissao(*this);
    emissao.setPeriodo(qryPeriodo->FieldByName("dataInicio").AsDateTime(),
                       qryPeriodo->FieldByName("dataFim").AsDateTime());
    emissao.setIdCompetenciaFolha(static_cast<int>(qryPeriodo->FieldByName("idCompetenciaFolha").AsInteger()));
    emissao.setFormRetorno(this);
    emissao.imprimirEspelho(idCompetencia, membro, false);
}

void TWebHomeGestorEspelhoPontoEquipe::lnkImprimirTodosClick()
{
    const TIWFormClass* classe = TIWFormRegistry::Find(kPaginaEmissao);
    if (!classe)
        return;
    TIWAppForm* pagina = CreateWebForm(*classe);
    if (auto* modelo = dynamic_cast<TWebModeloLogado*>(pagina))
        modelo->setClasseRetorno(TIWFormRegistry::Find(ClassName()));
    pagina->Show();
}

void TWebHomeGestorEspelhoPontoEquipe::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    linhaJustificavel = -1;
    // The membership check reads the database: once per render.
    const bool comMembro = membroEscolhido() > 0;
    cmbIrregularidade->Enabled = comMembro;
    lnkImprimirEspelho->Visible = false;
    if (exibirImpEspelho && temPeriodoLiberado)
        AddToInitProc("fieldsetControl('imprimirTodos');");
    if (TDataSet* ds = espelho())
    {
        if (!ds->IsEmpty())
        {
            lnkImprimirEspelho->Visible = permitirImpressao;
            AddToInitProc("fieldsetControl('totais');");
            AddToInitProc("fieldsetControl('espelhoPonto');");
        }
        else
            AddToInitProc("fieldsetControl('semInformacao');");
    }
    painel.mostrarBancoHoras(*this, "semInformacaoSaldo");
    if (temPeriodoInformado() && comMembro)
    {
        AddToInitProc("fieldsetControl('periodoPonto');");
        AddToInitProc("fieldsetControl('periodoPontoAberto');");
    }
}
