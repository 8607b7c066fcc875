#include "uPaginaEspelho.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWAppForm.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWDrawDbListRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Variant.h"
#include "uConsultaEspelhoPonto.h"
#include "uDrawPopUpGrid.h"
#include "uFuncoesExtras.h"
#include "uFuncoesPonto.h"
#include "uListas.h"
#include "uPoolConexao.h"
#include "uSqlRels.h"
#include "wFuncoesWeb.h"

#include <cmath>
#include <cstdio>

namespace
{

int64_t minutosDoCampo(TDataSet& ds, const char* campo)
{
    const TField& f = ds.FieldByName(campo);
    return f.IsNull() ? 0 : std::llround(timeToCentesimal(f.AsDateTime()) * 60.0);
}

TIWComboboxRH* criarCombo(TIWAppForm& pagina, const char* nome)
{
    auto* combo = pagina.Create<TIWComboboxRH>(nome);
    combo->Css = "form-control";
    combo->RequireSelection = false;
    combo->NoSelectionText = "";
    return combo;
}

std::vector<TIWDBGridColumn> colunasEspelho(TLayoutEspelho layout)
{
    const bool gestor = layout == TLayoutEspelho::gestor;
    std::vector<TIWDBGridColumn> colunas = {{"", "", {}}};
    if (gestor)
        colunas.push_back({"", "", {}});
    colunas.push_back({"dataponto", gestor ? "Dia" : "Data", {}});
    // The manager's page writes the day's text as a link of its own.
    colunas.push_back({gestor ? "" : "descIrreg", "Irreg/ obs", {}});
    colunas.insert(colunas.end(), {{"real_horarioentrada", "1ª Ent", {}},
                                   {"real_interventrada", "1ª Saí", {}},
                                   {"real_intervsaida", "2ª Ent", {}},
                                   {"real_horariosaida", "2ª Saí", {}},
                                   {"real_entrada3", gestor ? "3ª Ent." : "3º Ent", {}},
                                   {"real_saida3", "3ª Saí", {}},
                                   {"real_entrada4", gestor ? "4ª Ent." : "4ª Ent", {}},
                                   {"real_saida4", "4ª Saí", {}},
                                   {"qtdhorastrab", "H. trab", {}},
                                   {"qtdhorasextras", "Extras", {}},
                                   {"qtdhorasfalta", "Faltas", {}},
                                   {"qtdhorasadicnoturno", "Adic. not.", {}},
                                   {"bh_qtdCredito", "BH cred", {}},
                                   {"bh_qtdDebito", "BH deb", {}}});
    return colunas;
}

TIWLinkRH* criarLinkImprimir(TIWAppForm& pagina, TLayoutEspelho layout)
{
    return criarBotao(pagina, "lnkImprimirEspelho",
                      layout == TLayoutEspelho::gestor ? "Imprimir espelho de ponto" : "Imprimir espelho",
                      "btn btn-default btn-espelho", "fa fa-print");
}

} // namespace

std::string textoTotalHoras(int64_t minutos)
{
    const bool negativo = minutos < 0;
    const int64_t m = negativo ? -minutos : minutos;
    char texto[32];
    std::snprintf(texto, sizeof texto, "%s%02lld:%02lld", negativo ? "-" : "", static_cast<long long>(m / 60),
                  static_cast<long long>(m % 60));
    const std::string s = texto;
    return s.size() < 7 ? std::string(7 - s.size(), ' ') + s : s;
}

TTotaisEspelho totaisEspelho(TDataSet& espelho)
{
    TTotaisEspelho t;
    const bool filtrado = espelho.Filtered();
    espelho.setFiltered(false);
    for (espelho.First(); !espelho.Eof(); espelho.Next())
    {
        t.trabalhadas += minutosDoCampo(espelho, "qtdhorastrab");
        t.extras += minutosDoCampo(espelho, "qtdhorasextras");
        t.faltas += minutosDoCampo(espelho, "qtdhorasfalta");
    }
    espelho.setFiltered(filtrado);
    espelho.First();
    return t;
}

void filtrarIrregularidade(TDataSet& espelho, int codigo)
{
    espelho.setFiltered(false);
    if (codigo >= 1 && codigo < 63)
    {
        const int64_t bit = int64_t{1} << codigo;
        espelho.setOnFilterRecord(
            [bit](TDataSet& d) { return (d.FieldByName("irregularidade").AsInteger() & bit) == bit; });
        espelho.setFiltered(true);
    }
    espelho.First();
}

std::unique_ptr<TExADOQuery> consultaJustificativasEspelho(TADOConnection& conexao, int32_t idPessoa, TDateTime inicio,
                                                           TDateTime fim)
{
    TQueryBuilder jb("pt_justificativas", "j");
    jb.setConexaoInterna(&conexao);
    jb.setFields("j.idPessoaOrigem, j.idPessoa, j.dataEspelhoPonto as data, j.qtdHorasAbonoFalta as horas, t.nome, "
                 "t.acaoJustificativa");
    jb.addLeftJoin("pt_tabela_justificativas", "t", "j.idjustificativa = t.id");
    jb.addWhere("j.idpessoa = :P0 and j.dataEspelhoPonto between :P1 and :P2");
    jb.setParameter(0, Variant(int64_t{idPessoa}), TFieldType::ftInteger);
    jb.setParameter(1, Variant(inicio), TFieldType::ftDateTime);
    jb.setParameter(2, Variant(fim), TFieldType::ftDateTime);
    jb.setOrderBy("j.dataEspelhoPonto");
    return jb.CreateQuery(false);
}

std::string popupDiaEspelho(TDataSet& espelho, const std::string& irregularidades, bool comCredito, bool comDebito)
{
    TDrawPopUpGrid popup(true);
    popup.addInfo("Irreg/obs", irregularidades);
    popup.addInfo("Horas trab.", espelho.FieldByName("qtdHorasTrab").DisplayText());
    popup.addInfo("Horas extras", espelho.FieldByName("qtdHorasExtras").DisplayText());
    popup.addInfo("Faltas", espelho.FieldByName("qtdHorasFalta").DisplayText());
    popup.addInfo("Adicional noturno", espelho.FieldByName("qtdHorasAdicNoturno").DisplayText());
    if (comCredito)
        popup.addInfo("BH crédito", espelho.FieldByName("bh_qtdCredito").DisplayText());
    if (comDebito)
        popup.addInfo("BH débito", espelho.FieldByName("bh_qtdDebito").DisplayText());
    return popup.getHTML(false);
}

void desenharLinhaBancoHoras(TIWHTMLTag& tag, TDataSet& bancoHoras)
{
    const char* colunas = "col-xs-12 col-sm-6 col-md-6 col-lg-6";
    auto& grupo = tag.AddTag("fieldset").AddTag("div").AddStringParam("class", "form-group no-input");
    grupo.AddTag("label").AddStringParam("class", colunas).AddText(bancoHoras.FieldByName("descricao").AsString());
    grupo.AddTag("div")
        .AddStringParam("class", colunas)
        .AddTag("span")
        .AddText(bancoHoras.FieldByName("qtdHorasBH").AsString());
}

TEspelhoPagina::TEspelhoPagina() = default;
TEspelhoPagina::~TEspelhoPagina() = default;

TDataSet* TEspelhoPagina::dias() const
{
    return consulta ? consulta->getQueryEspelho() : nullptr;
}

void carregarEspelhoPagina(TEspelhoPagina& espelho, TDataSet& bancoHoras, int32_t idPessoa, TDateTime inicio,
                           TDateTime fim, int idCompetenciaFolha, const TLeiturasJuntas& outras)
{
    auto lease = wPoolConexao().obter(false);
    espelho.consulta = std::make_unique<TConsultaEspelhoPonto>(*lease);
    espelho.consulta->addExtraField("descIrreg", TFieldType::ftString, 500);
    espelho.consulta->setIdPessoa(idPessoa);
    espelho.consulta->setPeriodo(inicio, fim);
    espelho.consulta->setIdCompetenciaFolha(idCompetenciaFolha);
    // The day list's other reads go to the server with the mirror's statement, in one round trip.
    espelho.justificativas = consultaJustificativasEspelho(*lease, idPessoa, inicio, fim);
    const std::unique_ptr<TADOQuery> extrato =
        consultaExtratoSinteticoBH(*lease, idPessoa, inicio, fim, 0, "", false, false);
    const std::unique_ptr<TExADOQuery> colunas =
        inicio.value() > 0 ? consultaCamposGrid(*lease, idPessoa, inicio, fim) : nullptr;
    std::vector<TADOQuery*> juntas{espelho.justificativas.get(), extrato.get(), colunas.get()};
    const std::vector<TADOQuery*> daPagina = outras ? outras(*lease) : std::vector<TADOQuery*>();
    juntas.insert(juntas.end(), daPagina.begin(), daPagina.end());
    espelho.consulta->abrirJuntoComEspelho(juntas);
    // The day's text needs the schedule and the justifications: written into each day as the mirror is built, while
    // the connection is lent.
    TField* descricao = nullptr;
    espelho.consulta->setAoMontarDia([&](TDataSet& dia) {
        if (!espelho.justificativas->Active()) // open with the mirror's statement, unless the mirror left it
            TADOQuery::abrirJuntas(*lease, {espelho.justificativas.get()});
        if (!descricao)
            descricao = &dia.FieldByName("descIrreg");
        descricao->setAsString(
            getDescricaoIrregularidades(*lease, dia, espelho.justificativas.get(), nullptr, '/'));
    });
    espelho.consulta->consultarEspelhoKV9();
    espelho.consulta->setAoMontarDia(nullptr);
    TADOQuery::abrirJuntas(*lease, juntas); // whatever the mirror's reading did not take along
    // What stays with the page after the lease goes back to the pool no longer points at its connection.
    espelho.justificativas->setConnection(nullptr);
    for (TADOQuery* q : daPagina)
        if (q)
            q->setConnection(nullptr);
    TDataSet& ds = *espelho.consulta->getQueryEspelho();
    espelho.totais = totaisEspelho(ds);
    maskCamposEspelhoPonto(ds);
    copiarExtratoSinteticoBH(*extrato, bancoHoras);
    espelho.colunas = colunas ? camposGridDe(*colunas) : std::string();
}

TPainelEspelho::TPainelEspelho(TIWAppForm& pagina, TLayoutEspelho layout)
    : periodo(criarCombo(pagina, "DBLookupComboBoxPeriodo")), irregularidade(criarCombo(pagina, "cmbIrregularidade")),
      grade(pagina.Create<TIWDBGridRH>("dbgEspelhoPonto")),
      totalHorasTrab(pagina.Create<TIWLabelRH>("lblTotalHorasTrab")),
      totalExtras(pagina.Create<TIWLabelRH>("lblTotalExtras")),
      totalFaltas(pagina.Create<TIWLabelRH>("lblTotalFaltas")),
      bancoHoras(pagina.Create<TIWDrawDbListRH>(layout == TLayoutEspelho::gestor ? "dbgBancoHoras" : "dblBancoHoras")),
      imprimir(criarLinkImprimir(pagina, layout)), fLayout(layout), fIrregularidades(std::make_unique<TStrings>())
{
    // Condensed: a month's sixteen columns of hours fit the box of a 1280-pixel screen beside the menu.
    grade->Css = "table table-striped table-bordered table-hover table-condensed";
    grade->DataSource = &fDsDias;
    grade->Columns = colunasEspelho(layout);
    bancoHoras->DataSource = &fDsBancoHoras;
    bancoHoras->OnDrawRow = [this](TIWHTMLTag& tag, TIWRenderContext&) { desenharLinhaBancoHoras(tag, fBancoHoras); };
}

TPainelEspelho::~TPainelEspelho()
{
    // The page's controls outlive the panel: they must not keep pointing at its data.
    grade->DataSource = nullptr;
    bancoHoras->DataSource = nullptr;
    freeListItems(fIrregularidades.get());
}

void TPainelEspelho::carregar(int32_t idPessoa, TDateTime inicio, TDateTime fim, int idCompetenciaFolha,
                              const TLeiturasJuntas& outras)
{
    fDsDias.DataSet = nullptr;
    fDsBancoHoras.DataSet = nullptr;
    carregarEspelhoPagina(fEspelho, fBancoHoras, idPessoa, inicio, fim, idCompetenciaFolha, outras);
    totalHorasTrab->Caption = textoTotalHoras(fEspelho.totais.trabalhadas);
    totalExtras->Caption = textoTotalHoras(fEspelho.totais.extras);
    totalFaltas->Caption = textoTotalHoras(fEspelho.totais.faltas);
    fDsDias.DataSet = fEspelho.dias();
    fDsBancoHoras.DataSet = fBancoHoras.Active() ? &fBancoHoras : nullptr;
}

void TPainelEspelho::limpar()
{
    fDsDias.DataSet = nullptr;
    fDsBancoHoras.DataSet = nullptr;
    fEspelho.consulta.reset();
    fEspelho.justificativas.reset();
}

void TPainelEspelho::zerarTotais()
{
    totalHorasTrab->Caption = totalExtras->Caption = totalFaltas->Caption = "00:00";
}

bool TPainelEspelho::temBancoHoras() const
{
    return fDsBancoHoras.DataSet && !fDsBancoHoras.DataSet->IsEmpty();
}

const char* TPainelEspelho::codigoColuna(int aCol) const
{
    // The manager's badge column shifts the others one place to the right.
    switch (fLayout == TLayoutEspelho::gestor ? aCol - 1 : aCol)
    {
    case 7:
        return "E3";
    case 8:
        return "S3";
    case 9:
        return "E4";
    case 10:
        return "S4";
    case 15:
        return "BC";
    case 16:
        return "BD";
    default:
        return nullptr;
    }
}

bool TPainelEspelho::temColuna(const std::string& codigo) const
{
    return fEspelho.colunas.find(codigo) != std::string::npos;
}

void TPainelEspelho::carregarIrregularidades()
{
    putIrregularidades(*fIrregularidades);
    irregularidade->Clear();
    for (int i = 0; i < fIrregularidades->Count(); ++i)
        irregularidade->AddItem(fIrregularidades->Strings(i));
    irregularidade->ItemIndex = 0;
}

const TItemBase* TPainelEspelho::irregularidadeEscolhida() const
{
    const int i = irregularidade->ItemIndex;
    return i > 0 && i < fIrregularidades->Count() ? fIrregularidades->Objects(i) : nullptr;
}

void TPainelEspelho::escolherIrregularidade(const std::string& codigo)
{
    for (int i = 0; i < fIrregularidades->Count(); ++i)
        if (const TItemBase* item = fIrregularidades->Objects(i); item && item->getCodigo() == codigo)
            irregularidade->ItemIndex = i;
}

void TPainelEspelho::filtrarDias()
{
    TDataSet* ds = dias();
    if (!ds)
        return;
    const TItemBase* item = irregularidadeEscolhida();
    filtrarIrregularidade(*ds, item ? static_cast<int>(StrToIntDef(item->getCodigo(), 0)) : 0);
}

void TPainelEspelho::mostrarBancoHoras(TIWAppForm& pagina, const char* regiaoSemSaldo)
{
    bancoHoras->Visible = temBancoHoras();
    pagina.AddToInitProc(bancoHoras->Visible ? std::string("fieldsetControl( 'infoDicaBancoHoras' );")
                                             : "fieldsetControl('" + std::string(regiaoSemSaldo) + "');");
}
