#include "wHomeGestorConsultaIrregularidades.h"

#include "ADOConnection.h"
#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataDigitada.h"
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
#include "funcoesBanco.h"
#include "uAberturaJustificativa.h"
#include "uCompetenciaPonto.h"
#include "uConsultaEspelhoPonto.h"
#include "uDrawPopUpGrid.h"
#include "uFuncoesExtras.h"
#include "uFuncoesPonto.h"
#include "uListas.h"
#include "uPoolConexao.h"
#include "uValidacaoLancamentoGrupoBatimento.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

#include <algorithm>
#include <cmath>

namespace
{

// The search a justification was opened from, kept under the page's class until the page opens again: "Voltar"
// creates the page anew, and the manager comes back to the list he was working through.
constexpr const char* kBuscaDataInicial = "buscaDataInicial";
constexpr const char* kBuscaDataFinal = "buscaDataFinal";
constexpr const char* kBuscaIrregularidade = "buscaIrregularidade";

// The punch columns 4 to 11 and their fields.
constexpr const char* kCamposBatida[] = {"real_horarioEntrada", "real_intervEntrada", "real_intervSaida",
                                         "real_horarioSaida",   "real_entrada3",      "real_saida3",
                                         "real_entrada4",       "real_saida4"};

// A duration as the grid shows it: empty for nothing; in the long form whole hours (maybe above 24) and minutes, in
// the short form the time of day.
std::string formatTime(const TField& f, bool longo)
{
    if (f.IsNull() || f.AsDateTime().value() == 0)
        return {};
    return longo ? getTextMais24Horas(f.AsDateTime()) : FormatDateTime("hh:nn", f.AsDateTime());
}

bool algumPreenchido(TDataSet& ds, std::initializer_list<const char*> campos)
{
    return std::any_of(campos.begin(), campos.end(), [&ds](const char* c) { return !ds.FieldByName(c).IsNull(); });
}

bool compareParidade(int64_t irregularidade, int codigo)
{
    if (codigo < 0 || codigo > 62)
        return false;
    const int64_t bit = int64_t{1} << codigo;
    return irregularidade > 0 && (irregularidade & bit) == bit;
}

// A date of the period's fields, read as every date field of the portal reads one.
bool lerData(const TIWEditRH& campo, TDateTime& data)
{
    const TDataDigitada lida = lerDataDigitada(campo.Text);
    data = lida.data;
    return lida.valida();
}

} // namespace

TWebHomeGestorConsultaIrregularidades::TWebHomeGestorConsultaIrregularidades(TIWApplication& app)
    : TWebModeloHomeGestor(app), irregularidades(std::make_unique<TStrings>()),
      dsIrregularidades(std::make_unique<TDataSource>())
{
    Title = "Irregularidades";
    processor->Template = "webHomeGestorConsultaIrregularidades.html";
    cmbEquipes = Create<TIWComboboxRH>("cmbEquipes");
    cmbEquipes->Css = "form-control";
    cmbEquipes->RequireSelection = false;
    cmbEquipes->NoSelectionText = "-- TODAS --";
    cmbEquipes->OnChange = [this](TIWControl*) { cmbEquipesChange(); };
    cmbPessoas = Create<TIWDBComboboxGroupRH>("cmbPessoas");
    cmbPessoas->Css = "form-control";
    cmbPessoas->RequireSelection = false;
    cmbIrregularidade = Create<TIWComboboxRH>("cmbIrregularidade");
    cmbIrregularidade->Css = "form-control";
    cmbIrregularidade->RequireSelection = false;
    txtDataInicial = Create<TIWEditRH>("txtDataInicial");
    txtDataFinal = Create<TIWEditRH>("txtDataFinal");
    for (TIWEditRH* data : {txtDataInicial, txtDataFinal})
    {
        data->Css = "form-control datepicker mask-data";
        data->PlaceHolder = "dd/mm/aaaa";
    }
    lnkProcessar = criarBotao(*this, "lnkProcessar", "Processar", "btn btn-primary", "fa fa-search",
                              TIconPosition::ipLeft, [this](TIWControl*) { lnkProcessarClick(); });
    lblEquipe = Create<TIWLabelRH>("lblEquipe");
    lblEquipe->Caption = "Equipe";
    grdIrregularidades = Create<TIWDBGridRH>("grdIrregularidades");
    grdIrregularidades->Css = "table table-bordered table-hover";
    grdIrregularidades->DataSource = dsIrregularidades.get();
    grdIrregularidades->Columns = {{"", "", {}},          {"", "", {}},          {"dataponto", "Dia", {}},
                                   {"", "Irreg/Obs", {}}, {"", "1ª Ent.", {}},   {"", "1ª Saí.", {}},
                                   {"", "2ª Ent.", {}},   {"", "2ª Saí.", {}},   {"", "3ª Ent.", {}},
                                   {"", "3ª Saí.", {}},   {"", "4ª Ent.", {}},   {"", "4ª Saí.", {}},
                                   {"", "Extras", {}},    {"", "Faltas", {}},    {"", "Extra BH", {}},
                                   {"", "Falta BH", {}},  {"", "Adic. not.", {}}};
    grdIrregularidades->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
        grdIrregularidadesRenderCell(cell, aRow, aCol);
    };
    grdIrregularidades->OnHTMLHeadCol = [this](int aCol, TIWHTMLTag& tag) { grdIrregularidadesHTMLHeadCol(aCol, tag); };
    // A member's header row spans the grid.
    grdIrregularidades->OnMergeColumns = [](int aRow, int, TIWHTMLTag& tag) {
        const auto classe = tag.Param("class");
        return aRow > 0 && classe && classe->find("row-header") != std::string::npos;
    };
}

TWebHomeGestorConsultaIrregularidades::~TWebHomeGestorConsultaIrregularidades()
{
    dsIrregularidades->DataSet = nullptr;
    freeListItems(irregularidades.get());
}

TGuardaPagina TWebHomeGestorConsultaIrregularidades::guarda() const
{
    return {aGestor, "irregularidades_equipe", false};
}

void TWebHomeGestorConsultaIrregularidades::IWAppFormCreate()
{
    TQueryBuilder config("portal_configuracao");
    config.setFields("justificarGestor");
    if (const auto q = config.CreateQuery(true); !q->IsEmpty())
        permitirGestorJustificar = Trim(q->FieldByName("justificarGestor").AsString()) == "1";

    putIrregularidades(*irregularidades, {"11"});
    cmbIrregularidade->Clear();
    for (int i = 0; i < irregularidades->Count(); ++i)
        cmbIrregularidade->AddItem(irregularidades->Strings(i));
    cmbIrregularidade->ItemIndex = 0;
    cmbIrregularidade->NoSelectionText.clear();
    cmbPessoas->NoSelectionText.clear();

    // The first clock period of the current competence, its end capped at today.
    TDateTime inicio, fim;
    {
        TCompetenciaPonto competencia(false);
        competencia.setCompetencia(0);
        idCompAtual = competencia.getId();
    }
    TQueryBuilder periodo("pt_periodos");
    periodo.setFields("dataInicio, dataFim");
    periodo.addWhere("idCompetencia = :P0");
    periodo.setParameter(0, Variant(int64_t{idCompAtual}), TFieldType::ftInteger);
    periodo.setOrderBy("id");
    if (const auto q = periodo.CreateQuery(true); !q->IsEmpty())
    {
        inicio = q->FieldByName("dataInicio").AsDateTime();
        fim = q->FieldByName("dataFim").AsDateTime();
    }
    {
        auto lease = wPoolConexao().obter(false);
        checkPermissoesJustificativas(*lease, permitirJustificar, temJustificativaAbonoFlexivel);
    }
    TQueryBuilder grupos("pt_grupos_batimentos");
    grupos.setFields("id, tipoGrupo");
    grupos.setOrderBy("id");
    qrGruposBatimento = grupos.CreateQuery(true);
    dataAtual = DateOf(getDataHoraServidor());
    txtDataInicial->Text = inicio.value() > 0 ? DateToStr(inicio) : std::string();
    txtDataFinal->Text = fim.value() > 0 ? DateToStr(fim < dataAtual ? fim : dataAtual) : std::string();
    addCssExtraHeader(this, "gestorEquipeIrreJust.css");

    TWebModeloHomeGestor::IWAppFormCreate();
    const TWebUser* gestor = usuarioGestor();
    const int32_t lembrado = gestor ? gestor->getIdPessoa() : 0;
    const int i = lembrado > 0 ? cmbPessoas->getItemIndice(std::to_string(lembrado)) : -1;
    cmbPessoas->ItemIndex = i >= 0 ? i : (cmbPessoas->Items.empty() ? -1 : 0);
    carregarPeriodosPessoas();
    retomarBusca();
}

void TWebHomeGestorConsultaIrregularidades::retomarBusca()
{
    TUserSession* s = sessao();
    Variant inicio, fim, irregularidade;
    if (!s || !s->tryGetValorParametro(ClassName(), kBuscaDataInicial, inicio) ||
        !s->tryGetValorParametro(ClassName(), kBuscaDataFinal, fim) ||
        !s->tryGetValorParametro(ClassName(), kBuscaIrregularidade, irregularidade))
        return;
    for (const char* campo : {kBuscaDataInicial, kBuscaDataFinal, kBuscaIrregularidade})
        s->removeParametro(ClassName(), campo);
    txtDataInicial->Text = inicio.asString();
    txtDataFinal->Text = fim.asString();
    const auto indice = static_cast<int>(StrToIntDef(irregularidade.asString(), 0));
    cmbIrregularidade->ItemIndex = indice >= 0 && indice < irregularidades->Count() ? indice : 0;
    if (validar())
        processar();
}

std::vector<std::string> TWebHomeGestorConsultaIrregularidades::idsMembros() const
{
    std::vector<std::string> ids;
    for (int i = 0; i < static_cast<int>(cmbPessoas->Items.size()); ++i)
        if (const auto* item = dynamic_cast<const TGroupItem*>(cmbPessoas->Objects(i));
            item && !item->isItemTodos() && item->getCodigo() != "0" && StrToIntDef(item->getCodigo(), 0) > 0)
            ids.push_back(item->getCodigo());
    return ids;
}

void TWebHomeGestorConsultaIrregularidades::carregarPeriodosPessoas()
{
    const std::vector<std::string> ids = idsMembros();
    TQueryBuilder b("pt_periodos_pessoas");
    b.setFields("idpessoa, idperiodo, bloqueado, processado");
    b.addWhere(ids.empty() ? std::string("1 = 0") : getInWhere("idpessoa", icIn, ids));
    b.setOrderBy("idpessoa, idperiodo");
    qrPeriodosPessoas = b.CreateQuery(true);
}

void TWebHomeGestorConsultaIrregularidades::CarregarColaboradores()
{
    const int32_t equipe = preencherFiltroEquipes(*cmbEquipes, idsEquipes);
    putPessoasEquipe(cmbPessoas, true, permitirGestorJustificar, {}, {}, equipe);
}

void TWebHomeGestorConsultaIrregularidades::cmbEquipesChange()
{
    escolherEquipe(*cmbEquipes, idsEquipes);
    CarregarColaboradores();
    cmbPessoas->ItemIndex = cmbPessoas->Items.empty() ? -1 : 0;
    // The justify check needs the state of every member listed now.
    carregarPeriodosPessoas();
}

bool TWebHomeGestorConsultaIrregularidades::validar()
{
    bool valido = true;
    TDateTime inicio, fim;
    const bool inicioValido = lerData(*txtDataInicial, inicio);
    const bool fimValido = lerData(*txtDataFinal, fim);
    if (!inicioValido)
    {
        UserMessage("Data inicial do período inválida", "Atenção");
        valido = false;
    }
    if (!fimValido)
    {
        UserMessage("Data final do período inválida", "Atenção");
        valido = false;
    }
    if (inicioValido && fimValido)
    {
        const double dias = std::floor(fim.value()) - std::floor(inicio.value()) + 1;
        if (fim > dataAtual)
        {
            UserMessage("Data final do período superior à data atual", "Atenção");
            valido = false;
        }
        else if (dias > kDiasMaximos)
        {
            UserMessage("Período filtrado excede o limite de " + std::to_string(kDiasMaximos) + " dias", "Atenção");
            valido = false;
        }
        else if (fim < inicio)
        {
            UserMessage("A data final deve ser igual ou superior à data inicial", "Atenção");
            valido = false;
        }
    }
    return valido;
}

void TWebHomeGestorConsultaIrregularidades::lnkProcessarClick()
{
    if (validar())
        processar();
    else
    {
        dsIrregularidades->DataSet = nullptr;
        qrIrregularidades = nullptr;
        espelhoPonto.reset();
        pesquisado = false;
    }
}

void TWebHomeGestorConsultaIrregularidades::processar()
{
    TDateTime inicio, fim;
    if (!lerData(*txtDataInicial, inicio) || !lerData(*txtDataFinal, fim) || cmbPessoas->ItemIndex < 0)
        return;
    carregarQuery();
    pesquisado = true;
    if (TWebUser* gestor = usuarioGestor())
        gestor->setIdPessoa(static_cast<int32_t>(StrToIntDef(cmbPessoas->getItemCodigo(0), 0)));
}

int TWebHomeGestorConsultaIrregularidades::codigoIrregularidade() const
{
    const int i = cmbIrregularidade->ItemIndex;
    const TItemBase* item = i > 0 && i < irregularidades->Count() ? irregularidades->Objects(i) : nullptr;
    return item ? static_cast<int>(StrToIntDef(item->getCodigo(), 0)) : 0;
}

bool TWebHomeGestorConsultaIrregularidades::irregularidadeFiltrada(int64_t irregularidade) const
{
    if (cmbIrregularidade->ItemIndex >= 1)
        return compareParidade(irregularidade, codigoIrregularidade());
    for (int codigo = 1; codigo <= 10; ++codigo)
        if (compareParidade(irregularidade, codigo))
            return true;
    return false;
}

void TWebHomeGestorConsultaIrregularidades::carregarQuery()
{
    const std::vector<std::string> ids = idsMembros();
    std::string idsEquipe;
    for (const std::string& id : ids)
        idsEquipe += (idsEquipe.empty() ? "" : ", ") + id;
    TDateTime inicio, fim;
    if (!lerData(*txtDataInicial, inicio))
        inicio = TDateTime();
    if (!lerData(*txtDataFinal, fim))
        fim = TDateTime();
    inicioBusca = inicio;
    fimBusca = fim;
    dsIrregularidades->DataSet = nullptr;
    qrIrregularidades = nullptr;
    qrJustificativas.reset();
    qrPeriodos.reset();
    if (inicio.value() > 0 && fim.value() > 0)
    {
        TQueryBuilder periodos("pt_periodos");
        periodos.setFields("id, idGrupoBatimento, idCompetencia, dataInicio, dataFim, fechado, bloqueado");
        periodos.addWhere("dataInicio <= :P0 and dataFim >= :P1");
        periodos.setParameter(0, Variant(fim), TFieldType::ftDate);
        periodos.setParameter(1, Variant(inicio), TFieldType::ftDate);
        periodos.setOrderBy("id");
        qrPeriodos = periodos.CreateQuery(true);
        TQueryBuilder just("pt_justificativas", "j");
        just.setFields("j.idPessoaOrigem, j.idPessoa, j.dataEspelhoPonto as data, j.qtdHorasAbonoFalta as horas, "
                       "t.nome, t.acaoJustificativa");
        just.addLeftJoin("pt_tabela_justificativas", "t", "j.idjustificativa = t.id");
        just.addWhere((ids.empty() ? std::string("1 = 0") : getInWhere("j.idpessoa", icIn, ids)) +
                      " and j.dataEspelhoPonto between :P0 and :P1 and t.liberadoportal = '1'");
        just.setParameter(0, Variant(inicio), TFieldType::ftDate);
        just.setParameter(1, Variant(fim), TFieldType::ftDate);
        just.setOrderBy("j.dataEspelhoPonto");
        qrJustificativas = just.CreateQuery(true);
    }
    auto lease = wPoolConexao().obter(false);
    espelhoPonto = std::make_unique<TConsultaEspelhoPonto>(*lease);
    const std::string escolhido = cmbPessoas->getItemCodigo(0);
    const auto membro = static_cast<int32_t>(StrToIntDef(escolhido, 0));
    if (escolhido != "0")
    {
        // Only a member the manager may see here.
        if (!membroDoGestor(membro) && !(permitirGestorJustificar && membro == idGestor()))
            return;
        espelhoPonto->setIdPessoa(membro);
    }
    else
    {
        if (idsEquipe.empty())
            return;
        espelhoPonto->setIdPessoa(0);
        espelhoPonto->setIdsColabGestor(idsEquipe);
    }
    espelhoPonto->setApenasIrregularidades(true);
    espelhoPonto->setPeriodo(inicio, fim);
    espelhoPonto->addExtraField("cabecalho", TFieldType::ftInteger, 0);
    espelhoPonto->addExtraField("descIrreg", TFieldType::ftString, 500);
    espelhoPonto->consultarEspelhoKV9();
    qrIrregularidades = espelhoPonto->getQueryEspelho();
    exibir3aColuna = exibir4aColuna = exibirColunaBH = false;
    if (!qrIrregularidades)
        return;
    TDataSet& ds = *qrIrregularidades;
    maskCamposEspelhoPonto(ds);
    ds.setFiltered(false);
    std::vector<int32_t> membros;
    for (ds.First(); !ds.Eof(); ds.Next())
    {
        const int64_t irregularidade =
            ds.FieldByName("irregularidade").IsNull() ? 0 : ds.FieldByName("irregularidade").AsInteger();
        const bool mostra = irregularidadeFiltrada(irregularidade);
        ds.Edit();
        ds.FieldByName("cabecalho").setAsInteger(99);
        ds.FieldByName("filtrado").setAsInteger(mostra ? 1 : 0);
        if (mostra)
        {
            const auto pessoa = static_cast<int32_t>(ds.FieldByName("idPessoa").AsInteger());
            if (membros.empty() || membros.back() != pessoa)
                if (std::find(membros.begin(), membros.end(), pessoa) == membros.end())
                    membros.push_back(pessoa);
            ds.FieldByName("descIrreg")
                .setAsString(getDescricaoIrregularidades(*lease, ds, qrJustificativas.get(), nullptr, '/'));
        }
        ds.Post();
        exibir4aColuna =
            exibir4aColuna || algumPreenchido(ds, {"prog_entrada4", "real_entrada4", "prog_saida4", "real_saida4"});
        exibir3aColuna = exibir3aColuna || exibir4aColuna ||
                         algumPreenchido(ds, {"prog_entrada3", "real_entrada3", "prog_saida3", "real_saida3"});
        exibirColunaBH = exibirColunaBH || algumPreenchido(ds, {"bh_qtdCredito", "bh_qtdDebito"});
    }
    for (const int32_t pessoa : membros)
    {
        if (!ds.Locate("idPessoa", Variant(int64_t{pessoa})))
            continue;
        const Variant hierarquia = ds.FieldByName("codHierarquia").Value();
        const Variant codigo = ds.FieldByName("codigo").Value();
        const Variant nome = ds.FieldByName("nome").Value();
        ds.Append();
        ds.FieldByName("idPessoa").setAsInteger(pessoa);
        ds.FieldByName("codHierarquia").setValue(hierarquia);
        ds.FieldByName("codigo").setValue(codigo);
        ds.FieldByName("nome").setValue(nome);
        ds.FieldByName("cabecalho").setAsInteger(0);
        ds.FieldByName("filtrado").setAsInteger(1);
        ds.Post();
    }
    ds.setOnFilterRecord([](TDataSet& d) { return d.FieldByName("filtrado").AsInteger() == 1; });
    ds.setFiltered(true);
    ds.setIndexFieldNames("codHierarquia;nome;idpessoa;cabecalho;dataponto");
    ds.First();
    dsIrregularidades->DataSet = &ds;
}

bool TWebHomeGestorConsultaIrregularidades::pesquisaPeriodoPonto(int idGrupoBatimento, TDateTime dia)
{
    if (!qrPeriodos)
        return false;
    for (qrPeriodos->First(); !qrPeriodos->Eof(); qrPeriodos->Next())
        if (DateOf(qrPeriodos->FieldByName("dataInicio").AsDateTime()) <= dia &&
            dia <= DateOf(qrPeriodos->FieldByName("dataFim").AsDateTime()) &&
            qrPeriodos->FieldByName("idGrupoBatimento").AsInteger() == idGrupoBatimento)
            return true;
    return false;
}

std::string TWebHomeGestorConsultaIrregularidades::tipoGrupo(int idGrupo)
{
    if (qrGruposBatimento && qrGruposBatimento->Locate("id", Variant(int64_t{idGrupo})))
        return Trim(qrGruposBatimento->FieldByName("tipoGrupo").AsString());
    return {};
}

bool TWebHomeGestorConsultaIrregularidades::justificado(int32_t pessoa, TDateTime dia, bool doGestor)
{
    if (!qrJustificativas)
        return false;
    for (qrJustificativas->First(); !qrJustificativas->Eof(); qrJustificativas->Next())
        if (qrJustificativas->FieldByName("idPessoa").AsInteger() == pessoa &&
            DateOf(qrJustificativas->FieldByName("data").AsDateTime()) == dia &&
            (!doGestor || qrJustificativas->FieldByName("idPessoaOrigem").AsInteger() == idGestor()))
            return true;
    return false;
}

bool TWebHomeGestorConsultaIrregularidades::checkJustificar(bool& periodoAberto, bool& colabAberto)
{
    TDataSet& ds = *qrIrregularidades;
    const auto pessoa = static_cast<int32_t>(ds.FieldByName("idPessoa").AsInteger());
    const TDateTime dia = DateOf(ds.FieldByName("dataPonto").AsDateTime());
    const int grupo = static_cast<int>(ds.FieldByName("idGrupoBatimento").AsInteger());
    periodoAberto = pesquisaPeriodoPonto(grupo, dia) && Trim(qrPeriodos->FieldByName("fechado").AsString()) == "0" &&
                    Trim(qrPeriodos->FieldByName("bloqueado").AsString()) == "0";
    colabAberto = false;
    bool processado = false;
    if (periodoAberto && qrPeriodosPessoas &&
        qrPeriodosPessoas->Locate("idpessoa;idperiodo",
                                  {Variant(int64_t{pessoa}), Variant(qrPeriodos->FieldByName("id").AsInteger())}))
    {
        colabAberto = Trim(qrPeriodosPessoas->FieldByName("bloqueado").AsString()) == "0";
        processado = colabAberto && Trim(qrPeriodosPessoas->FieldByName("processado").AsString()) == "1";
    }
    const bool diaJustificavel =
        (!ds.FieldByName("irregularidade").IsNull() && ds.FieldByName("irregularidade").AsInteger() > 0) ||
        justificado(pessoa, dia, true) || (tipoGrupo(grupo) == "F" && temJustificativaAbonoFlexivel);
    return diaJustificavel && permitirJustificar && processado;
}

void TWebHomeGestorConsultaIrregularidades::grdIrregularidadesHTMLHeadCol(int aCol, TIWHTMLTag& tag)
{
    switch (aCol)
    {
    case 0:
        tag.AddClass("visible-xs");
        break;
    case 1:
        tag.AddClass("table-field-icon");
        break;
    case 2:
        tag.AddClass("table-field-data text-center");
        break;
    case 3:
        tag.AddClass("table-field-irregularidades");
        break;
    case 8:
    case 9:
        if (!exibir3aColuna)
            tag.AddClass("hidden");
        break;
    case 10:
    case 11:
        tag.AddClass(exibir4aColuna ? "text-center" : "hidden");
        break;
    case 14:
    case 15:
        tag.AddClass(exibirColunaBH ? "hidden-xs text-center" : "hidden text-center");
        break;
    case 12:
    case 13:
    case 16:
        tag.AddClass("hidden-xs text-center");
        break;
    default:
        break;
    }
}

void TWebHomeGestorConsultaIrregularidades::grdIrregularidadesRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    if (aRow == 0 || !qrIrregularidades || qrIrregularidades->IsEmpty())
        return;
    TDataSet& ds = *qrIrregularidades;
    cell.Text.clear();
    if (ds.FieldByName("cabecalho").AsInteger() == 0)
    {
        if (aCol == 0)
        {
            cell.Css = "row-header";
            TIWHTMLTag div("div");
            div.AddTag("i").AddStringParam("class", "cell-item-icon pull-left fa fa-user");
            div.AddTag("h5").AddText(ds.FieldByName("codigo").AsString() + "-" + ds.FieldByName("nome").AsString());
            cell.Markup = div.Render();
        }
        return;
    }
    switch (aCol)
    {
    case 0: {
        cell.Css = "visible-xs btn-container";
        TDrawPopUpGrid popup(true);
        popup.addInfo("Extras", formatTime(ds.FieldByName("qtdHorasExtras"), true));
        popup.addInfo("Faltas", formatTime(ds.FieldByName("qtdHorasFalta"), true));
        popup.addInfo("Adic. not.", formatTime(ds.FieldByName("qtdHorasAdicNoturno"), true));
        if (exibirColunaBH)
        {
            popup.addInfo("BH cred.", formatTime(ds.FieldByName("bh_qtdCredito"), true));
            popup.addInfo("BH deb.", formatTime(ds.FieldByName("bh_qtdDebito"), true));
        }
        cell.Markup = popup.getHTML(false);
        break;
    }
    case 1:
        if (justificado(static_cast<int32_t>(ds.FieldByName("idPessoa").AsInteger()),
                        DateOf(ds.FieldByName("dataPonto").AsDateTime()), false))
            cell.Markup = getSpanIconeGrid("<span class=\"fa fa-pencil-square-o txt-color-greenDark\"></span>",
                                           "user-badge", "bg-color-white", "", "Justificado");
        break;
    case 2:
        cell.Css = "text-center";
        cell.Text = ds.FieldByName("dataPonto").DisplayText();
        break;
    case 3: {
        bool periodoAberto = false, colabAberto = false;
        const bool justificavel = checkJustificar(periodoAberto, colabAberto);
        std::string caption = ds.FieldByName("descIrreg").AsString();
        if (caption.empty() && justificavel)
            caption = "[Justificar]";
        const std::string referencia = "{ \"data\": \"" + DateToStr(ds.FieldByName("dataPonto").AsDateTime()) +
                                       "\", \"idPessoa\": \"" + ds.FieldByName("idPessoa").AsString() + "\"}";
        cell.Link = TIWGridLink{.Hint = referencia,
                                .Caption = caption,
                                .OnClick = [this](TIWControl* s) { irregularidadeClick(s); },
                                .Enabled = permitirJustificar && periodoAberto && colabAberto};
        break;
    }
    default:
        if (aCol >= 4 && aCol <= 11)
        {
            const bool oculta =
                ((aCol == 8 || aCol == 9) && !exibir3aColuna) || ((aCol == 10 || aCol == 11) && !exibir4aColuna);
            cell.Css = oculta ? "hidden" : "text-center";
            if (!oculta)
                cell.Text = formatTime(ds.FieldByName(kCamposBatida[aCol - 4]), false);
        }
        else if (aCol >= 12 && aCol <= 16)
        {
            const bool bh = aCol == 14 || aCol == 15;
            cell.Css = bh && !exibirColunaBH ? "hidden text-center" : "hidden-xs text-center";
            if (aCol == 12)
                cell.Text = formatTime(ds.FieldByName("qtdHorasExtras"), true);
            else if (aCol == 13)
                cell.Text = formatTime(ds.FieldByName("qtdHorasFalta"), true);
            else if (aCol == 16)
                cell.Text = formatTime(ds.FieldByName("qtdHorasAdicNoturno"), true);
            else if (exibirColunaBH)
                cell.Text = formatTime(ds.FieldByName(aCol == 14 ? "bh_qtdCredito" : "bh_qtdDebito"), false);
        }
        break;
    }
}

void TWebHomeGestorConsultaIrregularidades::irregularidadeClick(TIWControl* sender)
{
    if (!sender || !qrIrregularidades)
        return;
    // The reference is the page's own (never sent to the browser); the member must still be one shown here.
    const std::string& ref = sender->Hint;
    const auto valor = [&ref](const std::string& nome) {
        const std::string chave = "\"" + nome + "\": \"";
        const size_t p = ref.find(chave);
        if (p == std::string::npos)
            return std::string();
        const size_t inicio = p + chave.size();
        return ref.substr(inicio, ref.find('"', inicio) - inicio);
    };
    TDateTime dia;
    if (!TryStrToDate(valor("data"), dia))
        return;
    const auto membro = static_cast<int32_t>(StrToIntDef(valor("idPessoa"), 0));
    if (!membroDoGestor(membro) && !(permitirGestorJustificar && membro == idGestor()))
        return;
    // The period of the day for the member's punch group on that day.
    int idPeriodo = 0;
    {
        auto lease = wPoolConexao().obter(false);
        TValidacaoLancamentoGrupoBatimento validacao(*lease, membro);
        const int grupo = validacao.GetIDGrupoBatimento(dia);
        if (grupo > 0 && pesquisaPeriodoPonto(grupo, dia))
            idPeriodo = static_cast<int>(qrPeriodos->FieldByName("id").AsInteger());
    }
    if (idPeriodo <= 0)
        return;
    if (TUserSession* s = sessao())
    {
        s->addParametro(ClassName(), kBuscaDataInicial, Variant(txtDataInicial->Text));
        s->addParametro(ClassName(), kBuscaDataFinal, Variant(txtDataFinal->Text));
        s->addParametro(ClassName(), kBuscaIrregularidade, Variant(int64_t{cmbIrregularidade->ItemIndex}));
    }
    const int codigo = codigoIrregularidade();
    abrirJustificativaPonto(*this, idPeriodo, membro, codigo > 0 ? std::to_string(codigo) : std::string(), inicioBusca,
                            fimBusca, dia, permitirGestorJustificar);
}

void TWebHomeGestorConsultaIrregularidades::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    // Before any search there is nothing to tell.
    if (qrIrregularidades && !qrIrregularidades->IsEmpty())
        AddToInitProc("fieldsetControl('divGrid');");
    else if (pesquisado)
        AddToInitProc("fieldsetControl('semInformacoes');");
}
