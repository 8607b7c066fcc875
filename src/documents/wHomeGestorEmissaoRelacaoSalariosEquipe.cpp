#include "wHomeGestorEmissaoRelacaoSalariosEquipe.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "DateTime.h"
#include "IWApplication.h"
#include "IWCheckboxRH.h"
#include "IWComboboxRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "OrdemNomes.h"
#include "QueryBuilder.h"
#include "ReportBuilder.h"
#include "funcoes.h"
#include "uCompetenciaFolha.h"
#include "uEmissaoRelatorioPortal.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

namespace
{
const char* const kPagina = "TWebHomeGestorEmissaoRelacaoSalariosEquipe";
} // namespace

TWebHomeGestorEmissaoRelacaoSalariosEquipe::TWebHomeGestorEmissaoRelacaoSalariosEquipe(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsConfigPortal(std::make_unique<TDataSource>())
{
    Title = "Relação de salários";
    processor->Template = "webHomeGestorEmissaoRelacaoSalariosEquipe.html";
    cmbOrdenacao = Create<TIWComboboxRH>("cmbOrdenacao");
    cmbOrdenacao->Css = "form-control";
    cmbEquipes = Create<TIWComboboxRH>("cmbEquipes");
    cmbEquipes->Css = "form-control";
    cmbEquipes->RequireSelection = false;
    cmbEquipes->NoSelectionText = "-- TODAS --";
    cmbEquipes->OnChange = [this](TIWControl*) { cmbEquipesChange(); };
    lblEquipe = Create<TIWLabelRH>("lblEquipe");
    lblEquipe->Caption = "Equipe";
    chkQuebrarEquipe = Create<TIWCheckboxRH>("chkQuebrarEquipe");
    chkQuebrarEquipe->Caption = "Agrupar colaboradores por equipe";
    chkQuebrarEquipe->OnClick = [this](TIWControl*) { chkQuebrarEquipeAsyncClick(); };
    chkSaltarPagina = Create<TIWCheckboxRH>("chkSaltarPagina");
    chkSaltarPagina->Caption = "Saltar página por equipe";
    lnkImprimir = criarBotao(*this, "lnkImprimir", "Imprimir", "btn btn-primary", "fa fa-print", TIconPosition::ipLeft,
                             [this](TIWControl*) { lnkImprimirClick(); });
}

TWebHomeGestorEmissaoRelacaoSalariosEquipe::~TWebHomeGestorEmissaoRelacaoSalariosEquipe()
{
    dsConfigPortal->DataSet = nullptr;
}

TGuardaPagina TWebHomeGestorEmissaoRelacaoSalariosEquipe::guarda() const
{
    return {aGestor, "relacao_salarios", false};
}

void TWebHomeGestorEmissaoRelacaoSalariosEquipe::IWAppFormCreate()
{
    TWebModeloHomeGestor::IWAppFormCreate();
    addCssExtraHeader(this, "gestorFolhaRelacaoSalarios.css");
    PutOrdenacao(*cmbOrdenacao);
    cmbOrdenacao->ItemIndex = 0;
    lerEscolhas();
}

void TWebHomeGestorEmissaoRelacaoSalariosEquipe::lerEscolhas()
{
    TUserSession* s = sessao();
    Variant valor;
    cmbOrdenacao->ItemIndex = 0;
    if (s && s->tryGetValorParametro(kPagina, "cmbOrdenacao", valor) && !valor.isNullOrEmpty())
        for (int i = 0; i < static_cast<int>(cmbOrdenacao->Items.size()); ++i)
            if (cmbOrdenacao->Objects(i) && cmbOrdenacao->Objects(i)->getCodigo() == valor.asString())
                cmbOrdenacao->ItemIndex = i;
    for (TIWCheckboxRH* chk : {chkQuebrarEquipe, chkSaltarPagina})
        chk->Checked =
            s && s->tryGetValorParametro(kPagina, chk->Name(), valor) && !valor.isNullOrEmpty() && valor.asBool();
    chkQuebrarEquipeAsyncClick();
}

void TWebHomeGestorEmissaoRelacaoSalariosEquipe::PutOrdenacao(TIWComboboxRH& tipos)
{
    tipos.Clear();
    for (const auto& [codigo, nome] : std::initializer_list<std::pair<const char*, const char*>>{
             {"0", "Alfabética"}, {"1", "Código"}, {"2", "Salário"}})
        tipos.AddItem(nome, std::make_unique<TItem>(codigo, nome));
}

int32_t TWebHomeGestorEmissaoRelacaoSalariosEquipe::equipeEscolhida() const
{
    const int i = cmbEquipes->ItemIndex;
    return i >= 0 && i < static_cast<int>(idsEquipes.size()) ? idsEquipes[static_cast<size_t>(i)] : 0;
}

void TWebHomeGestorEmissaoRelacaoSalariosEquipe::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    dsConfigPortal->DataSet = nullptr;
    TQueryBuilder builder("portal_configuracao");
    builder.setFields("idModeloRelacaoSalarios");
    qryConfigPortal = builder.CreateQuery(true);
    dsConfigPortal->DataSet = qryConfigPortal.get();
    if (qryConfigPortal->IsEmpty() || qryConfigPortal->FieldByName("idModeloRelacaoSalarios").IsNull())
        UserMessage("Não foi definido nenhum modelo para impressão da relação de salários nas configurações do "
                    "portal. Favor entrar em contato com o departamento responsável.",
                    "Atenção");

    preencherFiltroEquipes(*cmbEquipes, idsEquipes);

    chkQuebrarEquipeAsyncClick();
}

void TWebHomeGestorEmissaoRelacaoSalariosEquipe::chkQuebrarEquipeAsyncClick()
{
    if (chkQuebrarEquipe->Checked)
        chkSaltarPagina->Enabled = true;
    else
    {
        chkSaltarPagina->Checked = false;
        chkSaltarPagina->Enabled = false;
    }
}

void TWebHomeGestorEmissaoRelacaoSalariosEquipe::cmbEquipesChange()
{
    escolherEquipe(*cmbEquipes, idsEquipes);
}

bool TWebHomeGestorEmissaoRelacaoSalariosEquipe::Validar()
{
    if (!qryConfigPortal || qryConfigPortal->IsEmpty() ||
        qryConfigPortal->FieldByName("idModeloRelacaoSalarios").IsNull())
        return false;
    if (idsEquipes.empty())
    {
        UserMessage("Nenhuma equipe encontrada para o gestor!", "Atenção");
        return false;
    }
    return true;
}

std::string TWebHomeGestorEmissaoRelacaoSalariosEquipe::ordenacao(int indice, bool quebrarEquipe)
{
    const std::string nome = ordemNome("v.nome");
    const std::string ordens[] = {"h.codigo, " + nome + ", v.codigo, v.remuneracao",
                                  "h.codigo, v.codigo, " + nome + ", v.remuneracao",
                                  "h.codigo, v.remuneracao, " + nome + ", v.codigo"};
    const std::string& ordem = ordens[indice >= 0 && indice <= 2 ? indice : 0];
    return quebrarEquipe ? "e.id, " + ordem : ordem;
}

void TWebHomeGestorEmissaoRelacaoSalariosEquipe::lnkImprimirClick()
{
    if (!Validar())
        return;
    TEmissaoRelatorioPortal emissao("Relação de salários", *this);
    TBrevantoReportBuilder builder;

    // Members of the manager's own teams only: the team id is one of his, taken from the list the page built.
    const int32_t equipe = equipeEscolhida();
    TQueryBuilder daEquipe("equipes_v", "ev");
    TQueryBuilder consulta(&daEquipe, "v");
    int marcador = selecionarMembrosGestor(daEquipe, consulta, 0, idGestor(), equipe,
                                           "ev.id, ev.idEquipe, ev.codigo, ev.nome, ev.codHierarquia, ev.codCargo, "
                                           "ev.codFuncao, ev.dataAdmissao, ev.remuneracao");
    consulta.setFields("v.codigo, v.nome, v.codHierarquia, v.codCargo, v.dataAdmissao, v.remuneracao, e.codigo as "
                       "codDepartamento, e.codigo as departamento, e.nome as nomeDepartamento, c.nome as nomeCargo, "
                       "f.nome as nomeFuncao, h.codigo as codHierarquia, h.nome as nomeHierarquia, h.end_logradouro, "
                       "h.end_complemento, h.end_cep, h.end_numero, h.end_bairro, h.end_cidade, h.end_uf, "
                       "h.tipoInscricao, h.numInscricao");
    consulta.addLeftJoin("gpe_equipes", "e", "e.id = v.idEquipe");
    consulta.addLeftJoin("cargos", "c", "c.codigo = v.codCargo");
    consulta.addLeftJoin("funcoes", "f", "f.codigo = v.codFuncao");
    consulta.addLeftJoin("hierarquias", "h", "h.codigo = v.codHierarquia");
    // Admitted up to the current payroll competence, or without an admission date.
    // Without any competence on file the month of today stands for it, or nobody with an admission date would be
    // listed.
    const TCompetenciaFolha* competencia = getCompetenciaFolha();
    const bool definida = competencia && competencia->getMes() >= 1 && competencia->getMes() <= 12;
    const TDateTime hoje = getDataHoraServidor();
    const int64_t mes = definida ? competencia->getMes() : MonthOf(hoje);
    const int64_t ano = definida ? competencia->getAno() : YearOf(hoje);
    const std::string pMes = ":P" + std::to_string(marcador), pAno = ":P" + std::to_string(marcador + 1);
    consulta.addWhere("( ( v.dataAdmissao is not null and ( ( Month( v.dataAdmissao ) <= " + pMes +
                      " and Year( v.dataAdmissao ) = " + pAno + " ) or ( Year( v.dataAdmissao ) < " + pAno +
                      " ) ) ) or ( v.dataAdmissao is null ) )");
    consulta.setParameter(marcador++, Variant(mes), TFieldType::ftInteger);
    consulta.setParameter(marcador++, Variant(ano), TFieldType::ftInteger);
    consulta.setOrderBy(ordenacao(cmbOrdenacao->ItemIndex, chkQuebrarEquipe->Checked));
    auto membros = consulta.CreateQuery(true);

    TParams parametros;
    auto logico = [&parametros](const char* nome, bool valor) {
        parametros.CreateParam(nome, TFieldType::ftBoolean, TParamDirection::pdInput).setValue(Variant(valor));
    };
    auto texto = [&parametros](const char* nome, const std::string& valor) {
        parametros.CreateParam(nome, TFieldType::ftString, TParamDirection::pdInput).setValue(Variant(valor));
    };
    logico("ppQuebraDepartamento", chkQuebrarEquipe->Checked);
    logico("ppQuebraDepartamentoPorPagina", chkSaltarPagina->Checked);
    texto("ppMascaraDepartamento", "");
    logico("ppImprimeGrupoHierarquia", true);
    texto("ppCompetencia", "Competência: " + (definida ? competencia->getDescricao()
                                                       : nomeMes(static_cast<int>(mes)) + "/" + std::to_string(ano)));
    texto("ppPeriodo", "");
    texto("ppMascaraHierarquia", "00\\.999\\.999;0; ");
    logico("ppVisualizaBruto", false);

    const int idModelo = static_cast<int>(qryConfigPortal->FieldByName("idModeloRelacaoSalarios").AsInteger());
    if (!builder.ImprimeRelatorio({membros.get()}, &parametros, TLocalRelatorio::lDatabase, idModelo, "", "", "", "",
                                  "", "", "", "", "", "", 1, emissao.getArquivo(), false))
        return;
    if (TUserSession* s = sessao())
    {
        const int i = cmbOrdenacao->ItemIndex;
        s->addParametro(kPagina, "cmbOrdenacao",
                        Variant(i >= 0 && cmbOrdenacao->Objects(i) ? cmbOrdenacao->Objects(i)->getCodigo() : "0"));
        s->addParametro(kPagina, chkQuebrarEquipe->Name(), Variant(chkQuebrarEquipe->Checked));
        s->addParametro(kPagina, chkSaltarPagina->Name(), Variant(chkSaltarPagina->Checked));
    }
    emissao.show();
}
