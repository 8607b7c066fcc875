#include "wHomeGestorPlanejamentoEscala.h"

#include "ApiUtil.h"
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
#include "IWListboxRH.h"
#include "IWModalRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "LarguraTexto.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Texto.h"
#include "TextoExibicao.h"
#include "Util.h"
#include "funcoes.h"
#include "uAlteracaoPlanejamento.h"
#include "uListas.h"
#include "uMesclaPlanejamento.h"
#include "uPlanejamentoEscala.h"
#include "uPoolConexao.h"
#include "wFuncoesWeb.h"
#include "wPlanejamentoComum.h"

#include <algorithm>

namespace
{
const char* const SEM_SELECAO = "Você deve selecionar pelo menos um dia para fazer a alteração.";

int inteiro(const std::string& texto)
{
    int64_t v = 0;
    return TryStrToInt(Trim(texto), v) ? static_cast<int>(v) : 0;
}

std::string nomeCampoDia(TDateTime dia)
{
    return "fld_" + FormatDateTime("dd_ddd", dia);
}

std::string tituloDia(TDateTime dia)
{
    return FormatDateTime("dd/ddd", dia);
}

// The search text of the change dialog as a pattern that matches it literally, anywhere, in lower case: its own
// wildcards are escaped, and it travels as a parameter.
std::string padraoPesquisa(const std::string& pesquisa)
{
    std::string padrao;
    for (char ch : LowerCase(Trim(pesquisa)))
        padrao += (ch == '%' || ch == '_' || ch == '\\') ? std::string("\\") + ch : std::string(1, ch);
    return "%" + padrao + "%";
}

} // namespace

TSelectCell::TSelectCell(int idPessoa, int linha, int coluna, std::string tipoPessoa, std::string matricula,
                         std::string nome, TDateTime dataSelecao)
    : fLinha(linha), fColuna(coluna), fIdPessoa(idPessoa), fNome(std::move(nome)), fTipoPessoa(std::move(tipoPessoa)),
      fMatricula(std::move(matricula)), fDataSelecao(dataSelecao)
{
}

TWebHomeGestorPlanejamentoEscala::TWebHomeGestorPlanejamentoEscala(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsDados(std::make_unique<TDataSource>()),
      dsDiasSelecao(std::make_unique<TDataSource>())
{
    Title = "Planejamento de escala";
    processor->Template = "webHomeGestorPlanejamentoEscala.html";
    const auto combo = [&](const char* nome) {
        auto* c = Create<TIWComboboxRH>(nome);
        c->Css = "form-control";
        c->RequireSelection = false;
        c->NoSelectionText.clear();
        return c;
    };
    cmbDepartamento = combo("cmbDepartamento");
    cmbDepartamento->OnChange = [this](TIWControl*) { cmbDepartamentoChange(); };
    cmbPessoas = Create<TIWDBComboboxGroupRH>("cmbPessoas");
    cmbPessoas->Css = "form-control";
    cmbPessoas->RequireSelection = false;
    cmbPessoas->NoSelectionText.clear();
    cmbPeriodos = combo("cmbPeriodos");
    cmbValoresDiarios = combo("cmbValoresDiarios");
    cmbValoresDiarios->OnChange = [this](TIWControl*) { cmbValoresDiariosChange(); };
    for (const char* valor : {"Código escala", "Código horário", "Carga horária (em hora)"})
        cmbValoresDiarios->AddItem(valor);
    cmbValoresDiarios->ItemIndex = 0;
    lnkProcessar = criarBotao(*this, "lnkProcessar", "Processar", "btn btn-primary btn-processar", "fa fa-cogs");
    lnkProcessar->OnClick = [this](TIWControl*) { lnkProcessarClick(); };
    lnkAlterarFiltros = criarBotao(*this, "lnkAlterarFiltros", "", "btn btn-default btn-filtros", "fa fa-filter");
    lnkAlterarFiltros->OnClick = [this](TIWControl*) { lnkAlterarFiltrosClick(); };
    cmbSemanas = combo("cmbSemanas");
    cmbSemanas->OnChange = [this](TIWControl*) { cmbSemanasChange(); };
    lnkAlterarHorarioEscala =
        criarBotao(*this, "lnkAlterarHorarioEscala", "Alterar escala", "btn btn-default", "fa fa-exchange");
    lnkAlterarHorarioEscala->OnClick = [this](TIWControl*) { lnkAlterarHorarioEscalaClick(); };
    lnkDesfazerAlteracoes =
        criarBotao(*this, "lnkDesfazerAlteracoes", "Desfazer alterações", "btn btn-default", "fa fa-recycle");
    lnkDesfazerAlteracoes->OnClick = [this](TIWControl*) { lnkDesfazerAlteracoesClick(); };
    lnkLancarFolga = criarBotao(*this, "lnkLancarFolga", "Lançar folga/ausência", "btn btn-default", "fa fa-history");
    lnkLancarFolga->OnClick = [this](TIWControl*) { lnkLancarFolgaClick(); };
    lblPeriodoFechado = Create<TIWLabelRH>("lblPeriodoFechado");
    lblPeriodoFechado->Visible = false;

    grdPlanejamento = Create<TIWDBGridRH>("grdPlanejamento");
    grdPlanejamento->Css = "table table-bordered table-planejamento";
    grdPlanejamento->DataSource = dsDados.get();
    grdPlanejamento->GenerateCellID = true;
    grdPlanejamento->OnRenderCell = [this](TIWGridCell& cell, int r, int c) { grdPlanejamentoRenderCell(cell, r, c); };
    grdPlanejamento->OnHTMLDrawCell = [this](int r, int c, TIWHTMLTag& tag) { grdPlanejamentoHTMLDrawCell(r, c, tag); };
    grdPlanejamento->OnHTMLHeadCol = [this](int c, TIWHTMLTag& tag) { grdPlanejamentoHTMLHeadCol(c, tag); };
    grdPlanejamento->OnColSpan = [this](int r, int c) {
        const size_t linha = static_cast<size_t>(r - 1), dia = static_cast<size_t>(c - COL_INICIO_DIAS);
        return c >= COL_INICIO_DIAS && r >= 1 && linha < larguras.size() && dia < larguras[linha].size()
                   ? larguras[linha][dia]
                   : 1;
    };

    const auto gradeSelecao = [&](TIWComponent* dono, const char* nome) {
        auto* g = dono->Create<TIWDBGridRH>(nome);
        g->Css = "table table-striped table-bordered table-selecao";
        g->DataSource = dsDiasSelecao.get();
        g->OnRenderCell = [this](TIWGridCell& cell, int r, int c) {
            if (c != 0)
                return;
            cell.Css = "icon-container";
            TDataSet* ds = dsDiasSelecao->DataSet;
            if (r > 0 && ds && !ds->IsEmpty())
            {
                cell.Markup = getSpanTipoPessoa(ds->FieldByName("tipoPessoa").AsString(), "");
            }
        };
        return g;
    };
    regionEscalasHorarios =
        criarModal(*this, "regionEscalasHorarios",
                   {.modelo = "regionEscalasHorarios.html", .titulo = "Alterar escala", .informacao = true});
    regionEscalasHorarios->OnCloseModal = [this](TIWControl*) { limparSelecao(); };
    lstEscalasHorario = regionEscalasHorarios->Create<TIWListboxRH>("lstEscalasHorario");
    lstEscalasHorario->Css = "form-control";
    lstEscalasHorario->RequireSelection = false;
    lstEscalasHorario->NoSelectionText.clear();
    lstEscalasHorario->OnHTMLTag = [](TIWControl*, TIWHTMLTag& tag) { RemoverAspasInvalidas(tag); };
    txtPesquisaEscalaHorario = regionEscalasHorarios->Create<TIWEditRH>("txtPesquisaEscalaHorario");
    txtPesquisaEscalaHorario->Css = "form-control";
    txtPesquisaEscalaHorario->PlaceHolder = "Localizar";
    lnkPesquisarEscalaHorario =
        criarBotao(*regionEscalasHorarios, "lnkPesquisarEscalaHorario", "Pesquisar", "btn btn-default", "fa fa-search",
                   TIconPosition::ipLeft, [this](TIWControl*) { lnkPesquisarEscalaHorarioClick(); });
    grdSelecaoEscalaHorario = gradeSelecao(regionEscalasHorarios, "grdSelecaoEscalaHorario");
    lblTituloEscalaHorario = regionEscalasHorarios->Create<TIWLabelRH>("lblTituloEscalaHorario");
    regionEscalasHorarios->addButton("Selecionar", "pull-left btn btn-primary",
                                     [this](TIWControl*) { clickEscalasHorarios(); });
    regionEscalasHorarios->addButton("Cancelar", "pull-left btn btn-default", [this](TIWControl*) {
        regionEscalasHorarios->HideModal();
        limparSelecao();
    });

    regionFolga = criarModal(*this, "regionFolga",
                             {.modelo = "regionFolga.html", .titulo = "Folga/Ausência", .informacao = true});
    regionFolga->IconClass = "fa fa-history";
    regionFolga->Warnings.MsgText = "Selecione a ausência desejada";
    regionFolga->OnCloseModal = [this](TIWControl*) { limparSelecao(); };
    const auto comboModal = [&](const char* nome) {
        auto* c = regionFolga->Create<TIWComboboxRH>(nome);
        c->Css = "form-control";
        c->RequireSelection = false;
        c->NoSelectionText.clear();
        return c;
    };
    cmbAusencia = comboModal("cmbAusencia");
    cmbJustificativa = comboModal("cmbJustificativa");
    cmbJustificativa->OnChange = [this](TIWControl*) { cmbJustificativaChange(); };
    txtAcao = regionFolga->Create<TIWEditRH>("txtAcao");
    txtAcao->Css = "form-control";
    txtAcao->Enabled = false;
    grdSelecaoFolga = gradeSelecao(regionFolga, "grdSelecaoFolga");
    regionFolga->addButton("Lançar", "pull-left btn btn-primary", [this](TIWControl*) { clickFolga(); });
    regionFolga->addButton("Cancelar", "pull-left btn btn-default", [this](TIWControl*) {
        regionFolga->HideModal();
        limparSelecao();
    });
}

TWebHomeGestorPlanejamentoEscala::~TWebHomeGestorPlanejamentoEscala()
{
    dsDados->DataSet = nullptr;
    dsDiasSelecao->DataSet = nullptr;
}

TGuardaPagina TWebHomeGestorPlanejamentoEscala::guarda() const
{
    return {aGestor, "planejamento_escala", false};
}

void TWebHomeGestorPlanejamentoEscala::IWAppFormCreate()
{
    TWebModeloHomeGestor::IWAppFormCreate();
    mostrarGrid = false;
    podeAtualizarGrid = false;
    putDepartamentos();
    putPessoasEquipe(cmbPessoas, true, false, "", {}, 0);
    cmbPessoas->ItemIndex = 0;
    planejamento = std::make_unique<TPlanejamentoEscala>();
    carregarPortalConfiguracoes();
    projetarPeriodosFuturos();
    limparGrid();
    TQueryBuilder mov("tabela_movimentacoes", "tm", true);
    mov.setFields("tm.codigo, tm.descricaoResumida, ts.descricao as situacao");
    mov.addLeftJoin("tabela_situacoes", "ts", "ts.codigo = tm.codSituacao");
    const auto q = mov.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
        movimentacoes[Trim(q->FieldByName("codigo").AsString())] =
            q->FieldByName("situacao").AsString() + "(" + q->FieldByName("descricaoResumida").AsString() + ")";
    TStrings acoes;
    putAcoes(acoes);
    for (int i = 0; i < acoes.Count(); ++i)
        acoesJustificativa.push_back(acoes.Objects(i) ? acoes.Objects(i)->getCodigo() + "\t" + acoes.Strings(i) : "");
    addCssExtraHeader(this, "gestorEquipePlanejamentoEscala.css");
    cmbValoresDiariosChange();
}

void TWebHomeGestorPlanejamentoEscala::putDepartamentos()
{
    putDepartamentosGestor(*cmbDepartamento, codigosDepartamento, idGestor());
}

void TWebHomeGestorPlanejamentoEscala::cmbDepartamentoChange()
{
    const int i = cmbDepartamento->ItemIndex;
    const std::string codigo =
        i >= 0 && i < static_cast<int>(codigosDepartamento.size()) ? codigosDepartamento[static_cast<size_t>(i)] : "0";
    putPessoasEquipe(cmbPessoas, true, false, codigo == "0" ? "" : codigo, {}, 0);
    cmbPessoas->ItemIndex = 0;
}

void TWebHomeGestorPlanejamentoEscala::carregarPortalConfiguracoes()
{
    TQueryBuilder b("portal_configuracao", "pc", true);
    b.setFields("pc.qtdMesesPlanejamento, pc.alterarEscalaHorario, pc.lancarFolgaAusencia, pc.desfazerAlteracoes");
    b.setLimit(1);
    const auto q = b.CreateQuery(true);
    if (q->IsEmpty())
        return;
    qtdMesesPlanejamento = Trim(q->FieldByName("qtdMesesPlanejamento").AsString());
    alterarEscalaHorario = Trim(q->FieldByName("alterarEscalaHorario").AsString());
    lancarFolgaAusencia = Trim(q->FieldByName("lancarFolgaAusencia").AsString());
    desfazerAlteracoes = Trim(q->FieldByName("desfazerAlteracoes").AsString());
}

void TWebHomeGestorPlanejamentoEscala::projetarPeriodosFuturos()
{
    periodos.clear();
    cmbPeriodos->Clear();
    const TDateTime hoje = DateOf(getDataHoraServidor());
    TDateTime inicio = EncodeDate(YearOf(hoje), MonthOf(hoje), 1);
    for (int i = 0; i < inteiro(qtdMesesPlanejamento); ++i, inicio = IncMonth(inicio))
    {
        std::string mes = FormatDateTime("mmmm", inicio);
        mes = Maiusculas(Copy(mes, 1, 1)) + Copy(mes, 2, Length(mes));
        periodos.push_back({mes + "/" + std::to_string(YearOf(inicio)), inicio, UltimoDiaDoMes(inicio)});
        cmbPeriodos->AddItem(periodos.back().descricao);
    }
    cmbPeriodos->ItemIndex = periodos.empty() ? -1 : 0;
}

void TWebHomeGestorPlanejamentoEscala::feedSemanasPeriodos()
{
    semanas.clear();
    cmbSemanas->Clear();
    const int i = cmbPeriodos->ItemIndex;
    if (i < 0 || i >= static_cast<int>(periodos.size()))
        return;
    const TPeriodoLista& mes = periodos[static_cast<size_t>(i)];
    // Weeks from Monday to Sunday, from the Monday on or before the month's first day.
    TDateTime inicio = IncDay(mes.inicio, -((DayOfWeek(mes.inicio) + 5) % 7));
    for (int n = 1; n == 1 || mes.fim > semanas.back().fim; ++n, inicio = IncDay(inicio, 7))
    {
        const TDateTime fim = IncDay(inicio, 6);
        semanas.push_back({"Semana " + std::to_string(n) + " - " + FormatDateTime("ddd dd/mm", inicio) + " à " +
                               FormatDateTime("ddd dd/mm", fim),
                           inicio, fim});
        cmbSemanas->AddItem(semanas.back().descricao);
    }
    cmbSemanas->Enabled = !semanas.empty();
}

std::string TWebHomeGestorPlanejamentoEscala::valorDiario() const
{
    switch (cmbValoresDiarios->ItemIndex)
    {
    case 1:
        return "idHorario";
    case 2:
        return "ch_Diaria";
    default:
        return "codigoEscala";
    }
}

bool TWebHomeGestorPlanejamentoEscala::valorEscala() const
{
    return cmbValoresDiarios->ItemIndex <= 0;
}

void TWebHomeGestorPlanejamentoEscala::cmbValoresDiariosChange()
{
    if (cmbValoresDiarios->ItemIndex < 0)
        cmbValoresDiarios->ItemIndex = 0;
    lnkDesfazerAlteracoes->Visible = valorEscala() && desfazerAlteracoes == "1";
    lnkAlterarHorarioEscala->Caption = valorEscala() ? "Alterar escala" : "Alterar horário";
    lnkAlterarHorarioEscala->trocarIcone(valorEscala() ? "fa fa-exchange" : "fa fa-clock-o");
    if (roster)
    {
        campoDiasProcessado = valorDiario();
        planejamento->setCampoDiario(campoDiasProcessado);
        atualizarGrid();
    }
}

void TWebHomeGestorPlanejamentoEscala::cmbSemanasChange()
{
    if (cmbSemanas->ItemIndex < 0)
        cmbSemanas->ItemIndex = 0;
    atualizarGrid();
}

void TWebHomeGestorPlanejamentoEscala::lnkProcessarClick()
{
    const int mes = cmbPeriodos->ItemIndex;
    if (static_cast<int>(cmbPessoas->Items.size()) <= 1 || mes < 0 || mes >= static_cast<int>(periodos.size()))
    {
        UserMessage("Não há colaboradores nos filtros selecionados", "Aviso");
        return;
    }
    const int semanaLembrada = std::max(1, cmbSemanas->ItemIndex + 1);
    campoDiasProcessado = valorDiario();
    const TPeriodoLista& periodo = periodos[static_cast<size_t>(mes)];
    dataInicioProcessada = IncDay(periodo.inicio, -((DayOfWeek(periodo.inicio) + 5) % 7));
    dataFimProcessada = IncDay(periodo.fim, (8 - DayOfWeek(periodo.fim)) % 7);
    planejamento = std::make_unique<TPlanejamentoEscala>();
    planejamento->setFiltroPeriodo(dataInicioProcessada, dataFimProcessada);
    planejamento->setFiltroIDGestor(idGestor());
    planejamento->setCampoDiario(campoDiasProcessado);
    const int dep = cmbDepartamento->ItemIndex;
    const std::string codDep = dep >= 0 && dep < static_cast<int>(codigosDepartamento.size())
                                   ? codigosDepartamento[static_cast<size_t>(dep)]
                                   : "0";
    if (codDep != "0")
        planejamento->setFiltroDepartamento(codDep);
    const int pessoa = inteiro(cmbPessoas->getItemCodigo(0));
    // Only a member of the manager's teams narrows the roster to one person.
    planejamento->Processar(pessoa > 0 && membroDoGestor(pessoa) ? pessoa : 0);
    lnkAlterarFiltros->Caption =
        "Mês: " + periodo.descricao +
        (pessoa > 0 ? " - Colaborador específico" : " - Departamento: " + cmbDepartamento->Text());
    limparSelecao();
    roster = planejamento->getPlanejamento();
    indiceInicioDias = planejamento->getIndiceInicioDias();
    podeAtualizarGrid = false;
    feedSemanasPeriodos();
    cmbSemanas->ItemIndex = semanaLembrada <= static_cast<int>(semanas.size()) ? semanaLembrada - 1 : 0;
    if (roster)
    {
        CarregarPeriodosFechados();
        mostrarGrid = true;
    }
    podeAtualizarGrid = true;
    cmbValoresDiariosChange();
    atualizarGrid();
}

void TWebHomeGestorPlanejamentoEscala::lnkAlterarFiltrosClick()
{
    limparGrid();
    limparSelecao();
    mostrarGrid = false;
}

void TWebHomeGestorPlanejamentoEscala::CarregarPeriodosFechados()
{
    TQueryBuilder b("pt_periodos", "p", true);
    b.setFields("p.idGrupoBatimento, p.dataInicio, p.dataFim, g.nome as nomeGrupo");
    b.addLeftJoin("pt_grupos_batimentos", "g", "g.id = p.idGrupoBatimento");
    b.addWhere("(p.fechado = '1' or p.bloqueado = '1') and p.dataInicio <= :P0 and p.dataFim >= :P1");
    b.setParameter(0, Variant(dataFimProcessada), TFieldType::ftDate);
    b.setParameter(1, Variant(dataInicioProcessada), TFieldType::ftDate);
    b.setOrderBy("p.dataInicio, p.idGrupoBatimento");
    const auto q = b.CreateQuery(true);
    periodosFechados.clear();
    std::vector<std::string> linhas;
    for (q->First(); !q->Eof(); q->Next())
    {
        periodosFechados.push_back({static_cast<int>(q->FieldByName("idGrupoBatimento").AsInteger()),
                                    DateOf(q->FieldByName("dataInicio").AsDateTime()),
                                    DateOf(q->FieldByName("dataFim").AsDateTime())});
        // Groups closed over the same dates show that period once.
        const std::string linha = "Período: " + FormatDateTime("dd/mm/yyyy", periodosFechados.back().inicio) + " - " +
                                  FormatDateTime("dd/mm/yyyy", periodosFechados.back().fim);
        if (std::find(linhas.begin(), linhas.end(), linha) == linhas.end())
            linhas.push_back(linha);
    }
    std::string texto;
    if (linhas.size() == 1)
        texto = "Os dias com período fechado ou bloqueado não podem ser alterados. " + linhas.front();
    else if (!linhas.empty())
    {
        texto = "Os dias com período fechado ou bloqueado não podem ser alterados:";
        for (const std::string& l : linhas)
            texto += "\n" + l;
    }
    lblPeriodoFechado->Caption = texto;
    lblPeriodoFechado->Visible = !texto.empty();
}

bool TWebHomeGestorPlanejamentoEscala::inPeriodoFechado(int idGrupoBatimento, TDateTime data) const
{
    for (const TPeriodoFechado& p : periodosFechados)
        if (p.idGrupo == idGrupoBatimento && p.inicio <= data && p.fim >= data)
            return true;
    return false;
}

// ---- The grid of the week on display

void TWebHomeGestorPlanejamentoEscala::limparGrid()
{
    grdPlanejamento->Columns.clear();
    larguras.clear();
    dsDados->DataSet = nullptr;
    dataSetDados.reset();
}

void TWebHomeGestorPlanejamentoEscala::inicializarGrid()
{
    const int i = cmbSemanas->ItemIndex;
    if (i < 0 || i >= static_cast<int>(semanas.size()))
        return;
    dataInicioSemana = semanas[static_cast<size_t>(i)].inicio;
    dataFimSemana = semanas[static_cast<size_t>(i)].fim;
    dataSetDados = std::make_unique<TDataSet>();
    dataSetDados->addFieldDef("tipoPessoa", TFieldType::ftString, 1);
    dataSetDados->addFieldDef("idPessoa", TFieldType::ftInteger);
    dataSetDados->addFieldDef("nome", TFieldType::ftString, 90);
    grdPlanejamento->Columns = {{"tipoPessoa", "", {}}, {"idPessoa", "ID", {}}, {"nome", "Colaborador", {}}};
    for (TDateTime dia = dataInicioSemana; dia <= dataFimSemana; dia = IncDay(dia))
    {
        dataSetDados->addFieldDef(nomeCampoDia(dia), TFieldType::ftString, 4);
        grdPlanejamento->Columns.push_back({nomeCampoDia(dia), tituloDia(dia), {}});
    }
    dataSetDados->CreateDataSet();
    dsDados->DataSet = dataSetDados.get();
}

void TWebHomeGestorPlanejamentoEscala::atualizarGrid()
{
    if (!podeAtualizarGrid)
        return;
    limparGrid();
    inicializarGrid();
    feedInformacoesGrid(0);
}

void TWebHomeGestorPlanejamentoEscala::feedInformacoesGrid(int idPessoaAtualizacao)
{
    if (!roster || !dataSetDados)
        return;
    if (idPessoaAtualizacao > 0)
    {
        atualizarLinha();
        return;
    }
    for (roster->First(); !roster->Eof(); roster->Next())
        atualizarLinha();
}

std::string TWebHomeGestorPlanejamentoEscala::textoDia(const std::string& campo, TDateTime dia) const
{
    TField* f = roster->FindField(campo + "_" + TPlanejamento::chaveDia(dia));
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

std::string TWebHomeGestorPlanejamentoEscala::getMovimentacaoDescricao(const std::string& codigo) const
{
    const auto it = movimentacoes.find(Trim(codigo));
    return it == movimentacoes.end() ? "" : it->second;
}

std::string TWebHomeGestorPlanejamentoEscala::especialDia(TDateTime dia) const
{
    if (std::string t = textoDia("exame_externo", dia); !t.empty())
        return t;
    if (std::string t = textoDia("treinamento_externo", dia); !t.empty())
        return t;
    if (std::string c = textoDia("codMovimentacao", dia); !c.empty())
        return getMovimentacaoDescricao(c).empty() ? c : getMovimentacaoDescricao(c);
    return textoDia("planejamento_ferias", dia);
}

void TWebHomeGestorPlanejamentoEscala::atualizarLinha()
{
    // The row of the roster's person and grouping: a person in two punch groups has a row for each.
    const int idPessoa = static_cast<int>(roster->FieldByName("idPessoa").AsInteger());
    const int registro = roster->RecNo();
    bool achou = false;
    for (dataSetDados->First(); !dataSetDados->Eof(); dataSetDados->Next())
        if (dataSetDados->RecNo() == registro)
        {
            achou = true;
            break;
        }
    if (achou)
        dataSetDados->Edit();
    else
    {
        dataSetDados->Append();
        dataSetDados->FieldByName("idPessoa").setAsInteger(idPessoa);
        dataSetDados->FieldByName("nome").setAsString(roster->FieldByName("nomeColaborador").AsString());
        dataSetDados->FieldByName("tipoPessoa").setAsString(roster->FieldByName("tipoPessoa").AsString());
    }
    const std::string campo = LowerCase(campoDiasProcessado) == "ch_diaria" ? "nomeCH_Diaria" : campoDiasProcessado;
    std::vector<std::string> especiais;
    for (TDateTime dia = dataInicioSemana; dia <= dataFimSemana; dia = IncDay(dia))
    {
        std::string texto = textoDia(campo, dia);
        const std::string especial = especialDia(dia);
        especiais.push_back(especial);
        if (!especial.empty())
            texto = especial;
        else if ((inteiro(textoDia("idHorario", dia)) <= 0 || textoDia("horarioFolga", dia) == "1") &&
                 !TPlanejamentoEscala::isEscala(campoDiasProcessado))
            texto.clear();
        if (texto == "0")
            texto.clear();
        dataSetDados->FieldByName(nomeCampoDia(dia)).setAsString(AjustarLargura(texto, 4));
    }
    dataSetDados->Post();
    const size_t linha = static_cast<size_t>(dataSetDados->RecNo() - 1);
    if (larguras.size() <= linha)
        larguras.resize(linha + 1);
    larguras[linha] = larguraCelulas(especiais);
}

bool TWebHomeGestorPlanejamentoEscala::localizarPessoa(int linha)
{
    if (!roster || !dataSetDados || linha < 1 || linha > roster->RecordCount())
        return false;
    roster->setRecNo(linha);
    return true;
}

std::string TWebHomeGestorPlanejamentoEscala::getCssColumnDias(int linha, int coluna, bool apenasFolga)
{
    return Trim("td-data text-center " + getCssCorDia(linha, coluna, apenasFolga));
}

std::string TWebHomeGestorPlanejamentoEscala::getCssCorDia(int linha, int coluna, bool apenasFolga)
{
    if (coluna < COL_INICIO_DIAS || !localizarPessoa(linha))
        return "";
    const TDateTime dia = diaDaColuna(coluna);
    const bool semHorario = inteiro(textoDia("idHorario", dia)) < 1 || textoDia("horarioFolga", dia) == "1";
    bool selecionavel = false;
    std::string classes;
    if (apenasFolga)
    {
        selecionavel = true;
        classes = semHorario ? "c-folga" : "";
    }
    else
    {
        const int semana = DayOfWeek(dia);
        if (semana == 1 || semana == 7)
            classes = "c-fds";
        if (!textoDia("exame_externo", dia).empty())
            classes = "c-exame";
        else if (!textoDia("treinamento_externo", dia).empty())
            classes = "c-treinamento";
        else if (!textoDia("codMovimentacao", dia).empty())
            classes = "c-movimentacao";
        else if (!textoDia("planejamento_ferias", dia).empty())
            classes = "c-ferias";
        else
        {
            selecionavel = true;
            if (!textoDia("idFeriado", dia).empty())
                classes = "c-feriado";
        }
        if (semHorario && (classes.empty() || classes == "c-fds" || classes == "c-feriado"))
        {
            classes += " c-folga";
            selecionavel = true;
        }
    }
    const int grupo = static_cast<int>(roster->FieldByName("idGrupoBatimento").AsInteger());
    const int pessoa = static_cast<int>(roster->FieldByName("idPessoa").AsInteger());
    const bool pode =
        selecionavel && !inPeriodoFechado(grupo, dia) && !planejamento->colabBloqueado(pessoa, grupo, dia);
    AddToInitProc("setCursor(" + JavaScriptString(getIdCelula(linha, coluna)) + ", " +
                  JavaScriptString(pode ? "pointer" : "no-drop") + ");");
    return Trim(classes);
}

std::string TWebHomeGestorPlanejamentoEscala::getCommentColumn(int linha, int coluna)
{
    if (coluna < COL_INICIO_DIAS || !localizarPessoa(linha))
        return "";
    const TDateTime dia = diaDaColuna(coluna);
    const auto envelope = [](const std::string& titulo, const std::string& texto) -> std::string {
        if (texto.empty())
            return "";
        const std::string corpo = titulo.empty() ? "<small><em><b> " + HTMLEncode(texto) + "</b></em></small>"
                                                 : "<b>" + titulo + "</b> " + HTMLEncode(texto);
        return "<h6>" + corpo + "</h6>";
    };
    if (std::string t = textoDia("treinamento_externo", dia); !t.empty())
        return envelope("", t);
    if (std::string t = textoDia("exame_externo", dia); !t.empty())
        return envelope("", t);
    if (std::string c = textoDia("codMovimentacao", dia); !c.empty())
        return envelope("", getMovimentacaoDescricao(c));
    if (std::string t = textoDia("planejamento_ferias", dia); !t.empty())
        return envelope("", t);
    if (inteiro(textoDia("idHorario", dia)) > 0)
        return envelope("Escala:", textoDia("codNomeEscala", dia)) +
               envelope("Horário:", textoDia("idNomeHorario", dia)) +
               envelope("Carga horária:", textoDia("nomeCH_Diaria", dia));
    return envelope("", textoDia("idNomeHorario", dia));
}

std::string TWebHomeGestorPlanejamentoEscala::getIdCelula(int linha, int coluna)
{
    return "G0c" + std::to_string(coluna) + "r" + std::to_string(linha);
}

void TWebHomeGestorPlanejamentoEscala::extractCellPos(const std::string& hint, int& linha, int& coluna)
{
    const size_t a = hint.find('['), v = hint.find(',', a == std::string::npos ? 0 : a),
                 f = hint.find(']', v == std::string::npos ? 0 : v);
    int64_t n = 0;
    linha = a != std::string::npos && v != std::string::npos && TryStrToInt(hint.substr(a + 1, v - a - 1), n)
                ? static_cast<int>(n)
                : -1;
    coluna = v != std::string::npos && f != std::string::npos && TryStrToInt(hint.substr(v + 1, f - v - 1), n)
                 ? static_cast<int>(n)
                 : -1;
}

void TWebHomeGestorPlanejamentoEscala::grdPlanejamentoHTMLHeadCol(int col, TIWHTMLTag& tag)
{
    if (col == COL_TipoPessoa)
        tag.AddClass("icon-container hidden-xs");
    else if (col >= COL_INICIO_DIAS)
    {
        tag.AddClass("day text-center");
        const TDateTime dia = diaDaColuna(col);
        tag.ClearContents();
        auto& longo = tag.AddTag("span");
        longo.AddClass("hidden-xs");
        longo.AddText(tituloDia(dia));
        auto& curto = tag.AddTag("span");
        curto.AddClass("visible-xs");
        curto.AddText(FormatDateTime("dd", dia));
        curto.AddTag("br");
        curto.AddText(FormatDateTime("ddd", dia));
    }
}

void TWebHomeGestorPlanejamentoEscala::grdPlanejamentoRenderCell(TIWGridCell& cell, int row, int col)
{
    if (col == COL_TipoPessoa)
    {
        cell.Css = "icon-container hidden-xs";
        if (row > 0 && dataSetDados && !dataSetDados->IsEmpty())
        {
            cell.Markup = getSpanTipoPessoa(dataSetDados->FieldByName("tipoPessoa").AsString(), "");
        }
        return;
    }
    if (col < COL_INICIO_DIAS || row == 0 || !dataSetDados || dataSetDados->IsEmpty())
        return;
    const std::string id = getIdCelula(row, col);
    const bool selecionada = selecaoGrid.count(id) > 0;
    cell.Css =
        selecionada ? "selected-table-item " + getCssColumnDias(row, col, true) : getCssColumnDias(row, col, false);
    const TDateTime dia = diaDaColuna(col);
    const bool editado =
        localizarPessoa(row) && textoDia("prog_idhorario_alt", dia) == "U" && textoDia("codMovimentacao", dia).empty();
    // The name a reader hears starts with the text the cell shows.
    const std::string rotulo = (cell.Text.empty() ? "" : cell.Text + " - ") +
                               (selecionada ? "desmarcar " : "selecionar ") + FormatDateTime("dd/mm/yyyy", dia) +
                               " de " + dataSetDados->FieldByName("nome").AsString();
    // The cell's position rides in the link's hint, kept on the server and never read from the request.
    cell.Link = TIWGridLink{.Hint = "[" + std::to_string(row) + "," + std::to_string(col) + "]",
                            .Caption = cell.Text,
                            .Css = "lnk-celula",
                            .OnClick = [this](TIWControl* sender) { clickCell(sender); },
                            .Icon = {editado ? "fa fa-user icon-edited" : "", TIconPosition::ipLeft},
                            .Attributes = {{"aria-label", rotulo}, {"title", rotulo}}};
}

void TWebHomeGestorPlanejamentoEscala::grdPlanejamentoHTMLDrawCell(int row, int col, TIWHTMLTag& tag)
{
    if (col < COL_INICIO_DIAS || !roster || !dataSetDados)
        return;
    const std::string dica = getCommentColumn(row, col);
    if (dica.empty())
        return;
    tag.AddStringParam("data-container", "body");
    tag.AddStringParam("rel", "tooltip");
    tag.AddStringParam("data-placement", "bottom");
    tag.AddStringParam("data-html", "true");
    tag.AddStringParam("data-original-title", dica);
}

// ---- Selection and actions

void TWebHomeGestorPlanejamentoEscala::clickCell(TIWControl* sender)
{
    int linha = -1, coluna = -1;
    extractCellPos(sender ? sender->Hint : "", linha, coluna);
    // A cell of a row or a day the page did not render changes nothing.
    if (coluna < COL_INICIO_DIAS || coluna >= COL_INICIO_DIAS + 7 || !dataSetDados || linha < 1 ||
        linha > dataSetDados->RecordCount() || !localizarPessoa(linha))
        return;
    dataSetDados->setRecNo(linha);
    const std::string id = getIdCelula(linha, coluna);
    if (selecaoGrid.erase(id))
    {
        alterarClasseCss(id, getCssColumnDias(linha, coluna, false));
        return;
    }
    const TDateTime dia = diaDaColuna(coluna);
    const int grupo = static_cast<int>(roster->FieldByName("idGrupoBatimento").AsInteger());
    const int pessoa = static_cast<int>(roster->FieldByName("idPessoa").AsInteger());
    const bool especial = !textoDia("exame_externo", dia).empty() || !textoDia("treinamento_externo", dia).empty() ||
                          !textoDia("codMovimentacao", dia).empty() || !textoDia("planejamento_ferias", dia).empty();
    if (especial || inPeriodoFechado(grupo, dia) || planejamento->colabBloqueado(pessoa, grupo, dia))
        return;
    selecaoGrid.emplace(id, TSelectCell(pessoa, linha, coluna, roster->FieldByName("tipoPessoa").AsString(),
                                        Trim(roster->FieldByName("codigoColaborador").AsString()),
                                        roster->FieldByName("nomeColaborador").AsString(), dia));
    alterarClasseCss(id, "selected-table-item " + getCssColumnDias(linha, coluna, true));
}

void TWebHomeGestorPlanejamentoEscala::alterarClasseCss(const std::string& idElemento, const std::string& css)
{
    AddToInitProc("alterarClasseCss(" + JavaScriptString(idElemento) + ", " + JavaScriptString(Trim(css)) + ");");
}

void TWebHomeGestorPlanejamentoEscala::limparSelecao()
{
    txtPesquisaEscalaHorario->Text.clear();
    selecaoGrid.clear();
}

bool TWebHomeGestorPlanejamentoEscala::exigirSelecao()
{
    if (!selecaoGrid.empty())
        return true;
    UserMessage(SEM_SELECAO, "Aviso");
    return false;
}

std::vector<TDiaSelecionado> TWebHomeGestorPlanejamentoEscala::diasSelecionados() const
{
    std::vector<TDiaSelecionado> dias;
    for (const auto& [id, cell] : selecaoGrid)
    {
        TDateTime horas;
        if (roster && roster->RecordCount() >= cell.linha())
        {
            roster->setRecNo(cell.linha());
            if (TField* f = roster->FindField("CH_Diaria_" + TPlanejamento::chaveDia(cell.dataSelecao()));
                f && !f->IsNull())
                horas = TDateTime(f->AsDateTime().value() - static_cast<int64_t>(f->AsDateTime().value()));
        }
        dias.push_back({cell.idPessoa(), cell.matricula(), cell.nome(), cell.dataSelecao(), horas});
    }
    std::sort(dias.begin(), dias.end(),
              [](const TDiaSelecionado& a, const TDiaSelecionado& b) { return a.dia < b.dia; });
    return dias;
}

void TWebHomeGestorPlanejamentoEscala::montarGridSelecao(TIWDBGridRH& grid)
{
    std::vector<TDateTime> dias;
    for (const auto& [id, cell] : selecaoGrid)
        if (std::find(dias.begin(), dias.end(), cell.dataSelecao()) == dias.end())
            dias.push_back(cell.dataSelecao());
    std::sort(dias.begin(), dias.end());
    tmpDiasSelecao = std::make_unique<TDataSet>();
    tmpDiasSelecao->addFieldDef("idPessoa", TFieldType::ftInteger);
    tmpDiasSelecao->addFieldDef("nome", TFieldType::ftString, 100);
    tmpDiasSelecao->addFieldDef("tipoPessoa", TFieldType::ftString, 1);
    grid.Columns = {{"tipoPessoa", "", {}}, {"nome", "Colaborador", {}}};
    for (TDateTime dia : dias)
    {
        tmpDiasSelecao->addFieldDef(nomeCampoDia(dia), TFieldType::ftString, 50);
        grid.Columns.push_back({nomeCampoDia(dia), tituloDia(dia), {}});
    }
    tmpDiasSelecao->CreateDataSet();
    for (const auto& [id, cell] : selecaoGrid)
    {
        if (tmpDiasSelecao->Locate("idPessoa", Variant(int64_t{cell.idPessoa()})))
            tmpDiasSelecao->Edit();
        else
        {
            tmpDiasSelecao->Append();
            tmpDiasSelecao->FieldByName("idPessoa").setAsInteger(cell.idPessoa());
            tmpDiasSelecao->FieldByName("nome").setAsString(cell.nome());
            tmpDiasSelecao->FieldByName("tipoPessoa").setAsString(cell.tipoPessoa());
        }
        dataSetDados->setRecNo(cell.linha());
        tmpDiasSelecao->FieldByName(nomeCampoDia(cell.dataSelecao()))
            .setAsString(dataSetDados->FieldByName(nomeCampoDia(cell.dataSelecao())).AsString());
        tmpDiasSelecao->Post();
    }
    tmpDiasSelecao->First();
    dsDiasSelecao->DataSet = tmpDiasSelecao.get();
}

void TWebHomeGestorPlanejamentoEscala::putEscalas(const std::string& pesquisa)
{
    TQueryBuilder b("pt_escalas", "e", true);
    b.setFields("e.codigo, e.nome");
    b.addWhere("e.status = 'A'");
    if (!Trim(pesquisa).empty())
    {
        b.addWhere("and (lower(e.nome) like :P0 escape '\\' or lower(e.codigo) like :P1 escape '\\')");
        b.setParameter(0, Variant(padraoPesquisa(pesquisa)), TFieldType::ftString);
        b.setParameter(1, Variant(padraoPesquisa(pesquisa)), TFieldType::ftString);
    }
    b.setOrderBy("e.codigo");
    const auto q = b.CreateQuery(true);
    lstEscalasHorario->Clear();
    codigosEscalaHorario.clear();
    for (q->First(); !q->Eof(); q->Next())
    {
        codigosEscalaHorario.push_back(Trim(q->FieldByName("codigo").AsString()));
        lstEscalasHorario->AddItem(codigosEscalaHorario.back() + " - " + q->FieldByName("nome").AsString());
    }
}

void TWebHomeGestorPlanejamentoEscala::putHorarios(const std::string& pesquisa)
{
    TQueryBuilder b("horariotrabalho", "h", true);
    b.setFields("h.id, h.horario, h.ch_diaria, h.entrada1, h.saida2, h.saida1");
    b.addWhere("h.horarioFolga = '0'");
    if (!Trim(pesquisa).empty())
    {
        b.addWhere("and (lower(h.horario) like :P0 escape '\\' or cast(h.id as varchar) like :P1 escape '\\')");
        b.setParameter(0, Variant(padraoPesquisa(pesquisa)), TFieldType::ftString);
        b.setParameter(1, Variant(padraoPesquisa(pesquisa)), TFieldType::ftString);
    }
    b.setOrderBy("h.id");
    const auto q = b.CreateQuery(true);
    lstEscalasHorario->Clear();
    codigosEscalaHorario.clear();
    const auto hora = [](TField& f) {
        return f.IsNull() ? std::string("--:--") : FormatDateTime("hh:nn", f.AsDateTime());
    };
    for (q->First(); !q->Eof(); q->Next())
    {
        codigosEscalaHorario.push_back(q->FieldByName("id").AsString());
        TField& saida = q->FieldByName("saida2").IsNull() ? q->FieldByName("saida1") : q->FieldByName("saida2");
        lstEscalasHorario->AddItem(codigosEscalaHorario.back() + " - " + q->FieldByName("horario").AsString() +
                                   " - CH: " + hora(q->FieldByName("ch_diaria")) +
                                   " - entrada: " + hora(q->FieldByName("entrada1")) + " - saída: " + hora(saida));
    }
}

void TWebHomeGestorPlanejamentoEscala::lnkAlterarHorarioEscalaClick()
{
    if (!exigirSelecao())
        return;
    const bool escala = valorEscala();
    lblTituloEscalaHorario->Caption = escala ? "Escalas" : "Horários";
    regionEscalasHorarios->Caption = escala ? "Alterar escala" : "Alterar horário";
    regionEscalasHorarios->IconClass = escala ? "fa fa-exchange" : "fa fa-clock-o";
    regionEscalasHorarios->Warnings.MsgText = escala ? "Escolha a escala desejada" : "Escolha o horário desejado";
    txtPesquisaEscalaHorario->Text.clear();
    escala ? putEscalas("") : putHorarios("");
    montarGridSelecao(*grdSelecaoEscalaHorario);
    regionEscalasHorarios->ShowModal();
}

void TWebHomeGestorPlanejamentoEscala::lnkPesquisarEscalaHorarioClick()
{
    valorEscala() ? putEscalas(txtPesquisaEscalaHorario->Text) : putHorarios(txtPesquisaEscalaHorario->Text);
}

template <typename F> void TWebHomeGestorPlanejamentoEscala::executarAcao(F&& acao, const std::string& feito)
{
    std::vector<TDiaSelecionado> dias = diasSelecionados();
    std::vector<int> pessoas;
    for (const TDiaSelecionado& d : dias)
        if (std::find(pessoas.begin(), pessoas.end(), d.idPessoa) == pessoas.end())
            pessoas.push_back(d.idPessoa);
    // The action's statements, the model's and the recalculation share the session's isolated connection.
    TConexaoLease isolada = wPoolConexao().obter(true);
    TADOConnection* conexao = isolada.get();
    std::string mensagem;
    try
    {
        TAlteracaoPlanejamento alteracao(*planejamento, idGestor());
        mensagem = acao(alteracao, std::move(dias));
        for (int pessoa : pessoas)
            AtualizarPessoa(pessoa);
    }
    catch (const std::exception& e)
    {
        mensagem = e.what();
    }
    isolada = {};
    wPoolConexao().liberar(conexao, true);
    limparSelecao();
    if (!mensagem.empty())
        UserMessage(mensagem, "Aviso");
    else
        UserMessage(feito, "Informação");
}

void TWebHomeGestorPlanejamentoEscala::clickEscalasHorarios()
{
    const int i = lstEscalasHorario->ItemIndex;
    if (i < 0 || i >= static_cast<int>(codigosEscalaHorario.size()))
    {
        UserMessage("É necessário selecionar uma opção da lista", "Erro");
        return;
    }
    const std::string valor = codigosEscalaHorario[static_cast<size_t>(i)];
    // Closing the dialog clears the selection: the action takes it first.
    executarAcao(
        [&](TAlteracaoPlanejamento& a, std::vector<TDiaSelecionado> dias) { return a.alterar(std::move(dias), valor); },
        valorEscala() ? "Escala alterada nos dias selecionados." : "Horário alterado nos dias selecionados.");
    regionEscalasHorarios->HideModal();
}

void TWebHomeGestorPlanejamentoEscala::lnkDesfazerAlteracoesClick()
{
    // Without days there is nothing to confirm; with them the undo, which deletes the days' justifications and
    // absences, waits for the manager's word.
    if (!exigirSelecao())
        return;
    Perguntar({"Deseja realmente desfazer as alterações dos dias selecionados?"}, [this](TIWResposta r) {
        if (r != TIWResposta::Sim || !exigirSelecao())
            return;
        // The undo takes back what was changed by hand on the mirror days. A change of scale is a new entry of the
        // person's scale history, which keeps no trace of the rows it replaced: the message says it stays, and how
        // the manager puts the previous scale back.
        executarAcao(
            [](TAlteracaoPlanejamento& a, std::vector<TDiaSelecionado> dias) { return a.desfazer(std::move(dias)); },
            std::string("Desfeitos nos dias selecionados: horários alterados manualmente, justificativas e "
                        "ausências. Mudanças de escala não são desfeitas aqui.") +
                (alterarEscalaHorario == "1" ? " Para voltar à escala anterior, use \"Alterar escala\"." : ""));
    });
}

void TWebHomeGestorPlanejamentoEscala::lnkLancarFolgaClick()
{
    if (!exigirSelecao())
        return;
    if (idsAusencia.empty())
    {
        TQueryBuilder h("horariotrabalho", "h", true);
        h.setFields("h.id, h.horario");
        h.addWhere("h.horarioFolga = '1'");
        h.setOrderBy("h.horario desc");
        const auto q = h.CreateQuery(true);
        for (q->First(); !q->Eof(); q->Next())
        {
            idsAusencia.push_back(static_cast<int>(q->FieldByName("id").AsInteger()));
            cmbAusencia->AddItem(q->FieldByName("horario").AsString());
        }
        TQueryBuilder j("pt_tabela_justificativas", "j", true);
        j.setFields("j.id, j.nome, j.acaoJustificativa");
        j.addWhere("j.liberadoPortal = '1'");
        j.setOrderBy("j.nome");
        const auto qj = j.CreateQuery(true);
        for (qj->First(); !qj->Eof(); qj->Next())
        {
            idsJustificativa.push_back(static_cast<int>(qj->FieldByName("id").AsInteger()));
            cmbJustificativa->AddItem(
                qj->FieldByName("nome").AsString(),
                std::make_unique<TItem>(Trim(qj->FieldByName("acaoJustificativa").AsString()), ""));
        }
    }
    cmbAusencia->Enabled = cmbJustificativa->Enabled = !idsAusencia.empty();
    cmbAusencia->NoSelectionText = cmbJustificativa->NoSelectionText = "";
    cmbAusencia->ItemIndex = -1;
    cmbJustificativa->ItemIndex = -1;
    txtAcao->Text.clear();
    montarGridSelecao(*grdSelecaoFolga);
    regionFolga->ShowModal();
}

void TWebHomeGestorPlanejamentoEscala::cmbJustificativaChange()
{
    txtAcao->Text.clear();
    const TItemBase* item = cmbJustificativa->Objects(cmbJustificativa->ItemIndex);
    for (const std::string& acao : acoesJustificativa)
        if (item && acao.substr(0, acao.find('\t')) == item->getCodigo())
            txtAcao->Text = acao.substr(acao.find('\t') + 1);
}

void TWebHomeGestorPlanejamentoEscala::clickFolga()
{
    const int a = cmbAusencia->ItemIndex, j = cmbJustificativa->ItemIndex;
    if (a < 0 || a >= static_cast<int>(idsAusencia.size()))
    {
        UserMessage("Tipo de ausência não informado", "Erro");
        return;
    }
    const Variant horario(int64_t{idsAusencia[static_cast<size_t>(a)]});
    const Variant justificativa = j >= 0 && j < static_cast<int>(idsJustificativa.size())
                                      ? Variant(int64_t{idsJustificativa[static_cast<size_t>(j)]})
                                      : Variant::Null();
    executarAcao([&](TAlteracaoPlanejamento& alteracao,
                     std::vector<TDiaSelecionado> dias) { return alteracao.lancarFolga(dias, horario, justificativa); },
                 "Folga/ausência lançada nos dias selecionados.");
    regionFolga->HideModal();
}

void TWebHomeGestorPlanejamentoEscala::AtualizarPessoa(int idPessoa)
{
    if (!roster)
        return;
    TPlanejamentoEscala modelo;
    modelo.setFiltroPeriodo(dataInicioProcessada, dataFimProcessada);
    modelo.setFiltroIDGestor(idGestor());
    modelo.setCampoDiario(campoDiasProcessado);
    modelo.Processar(idPessoa);
    std::unique_ptr<TDataSet> copia = modelo.getPlanejamento();
    if (!copia)
        return;
    const int inicio = modelo.getIndiceInicioDias();
    for (copia->First(); !copia->Eof(); copia->Next())
        for (roster->First(); !roster->Eof(); roster->Next())
        {
            if (roster->FieldByName("idPessoa").AsInteger() != idPessoa ||
                roster->FieldByName("AGRUPAMENTO").AsString() != copia->FieldByName("AGRUPAMENTO").AsString())
                continue;
            roster->Edit();
            for (int i = inicio; i < copia->FieldCount(); ++i)
                if (TField* f = roster->FindField(copia->Fields(i).FieldName()))
                    f->setValue(copia->Fields(i).Value());
            roster->Post();
            if (dataSetDados)
                atualizarLinha();
            break;
        }
}

void TWebHomeGestorPlanejamentoEscala::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    const bool temRoster = roster && !roster->IsEmpty();
    if (temRoster && mostrarGrid)
    {
        AddToInitProc("fieldsetControl(\"gridPlanejamento\");");
        if (!lblPeriodoFechado->Visible)
            AddToInitProc("controlVisibleFalse(\"hintPeriodoFechado\");");
    }
    else
        AddToInitProc("fieldsetControl(\"filtros\");");
    lnkAlterarHorarioEscala->Visible = alterarEscalaHorario == "1";
    lnkLancarFolga->Visible = lancarFolgaAusencia == "1";
    if (lnkAlterarHorarioEscala->Visible || lnkLancarFolga->Visible || lnkDesfazerAlteracoes->Visible)
        AddToInitProc("fieldsetControl(\"acoes\");");
    grdPlanejamento->Visible = temRoster && mostrarGrid && dataSetDados;
}
