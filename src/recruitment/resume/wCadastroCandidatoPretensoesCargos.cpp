#include "wCadastroCandidatoPretensoesCargos.h"

#include "ADOConnection.h"
#include "Formatacao.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWEditRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWListboxRH.h"
#include "IWModalRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "uConnection.h"
#include "uDrawPopUpGrid.h"
#include "wFuncoesWeb.h"

namespace
{

constexpr const char* kSalarioInvalido = "Pretensão salarial inválida";

void putAreasInteresse(TStrings& lista)
{
    TConexaoLease lease = getConnection();
    const TPgResult r = lease->executar("select codigo, nome from sel_areas_interesse order by nome, codigo");
    for (int i = 0; i < r.linhas(); ++i)
    {
        const std::string nome = Trim(r.valor(i, 1));
        lista.AddObject(nome, std::make_unique<TItem>(Trim(r.valor(i, 0)), nome));
    }
}

TIWLinkRH* botaoPesquisa(TWebModelo& pagina, const char* nome, const char* texto, TNotifyEvent click)
{
    return criarBotao(pagina, nome, texto, "btn btn-default btn-perquisar", "glyphicon glyphicon-search",
                      TIconPosition::ipLeft, std::move(click));
}

} // namespace

bool lerPretensaoSalarial(const std::string& texto, std::optional<Currency>& valor)
{
    valor.reset();
    const std::string t = StringReplace(Trim(texto), ".", "", true);
    if (t.empty())
        return true;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == ','))
            return false;
    Currency v;
    if (!TryStrToCurr(t, v) || v < Currency(0))
        return false;
    valor = v;
    return true;
}

TwebCadastroCandidatoPretensoesCargos::TwebCadastroCandidatoPretensoesCargos(TIWApplication& app)
    : TPassoListaCandidato(app, "cand_cargospretendidos")
{
    processor->Template = "webCadastroCandidatoPretensoesCargos.html";
    txtPretencaoSalarial = caixa("txtPretencaoSalarial", "", 11, "pretencaoSalarial", 0);
    txtPretencaoSalarial->ExtraTagParams = {"onfocus=mascaraMoeda(this)", "onblur=mascaraMoeda(this)"};
    lblValor = Create<TIWLabelRH>("lblValor");
    lblValor->Caption = "Valor";
    lblValor->Hint = "pretencaoSalarial";
    lblErroSalario = Create<TIWLabelRH>("lblErroSalario");
    lblErroSalario->Css = "help-block";
    cmbAreaInteresse = combo("cmbAreaInteresse", "", 1);
    lblArea = Create<TIWLabelRH>("lblArea");
    txtNomeCargo = caixa("txtNomeCargo", "", 0);
    txtNomeCargo->Enabled = false;
    txtNomeFamiliaCargo = caixa("txtNomeFamiliaCargo", "", 0);
    txtNomeFamiliaCargo->Enabled = false;
    for (const auto& [nome, texto] : {std::pair{"lblCargo", "Cargo"}, std::pair{"lblFamilia", "Família do cargo"},
                                      std::pair{"lblDescricao", "Descrição"}})
        Create<TIWLabelRH>(nome)->Caption = texto;
    lnkSelecionarCargo = botaoPesquisa(*this, "lnkSelecionarCargo", "Selecionar Cargo",
                                       [this](TIWControl*) { lnkSelecionarCargoClick(); });
    lnkSelecionarFamiliaCargo = botaoPesquisa(*this, "lnkSelecionarFamiliaCargo", "Selecionar Família do Cargo",
                                              [this](TIWControl*) { lnkSelecionarFamiliaCargoClick(); });
    txtDescricao = Create<TIWMemoRH>("txtDescricao");
    txtDescricao->Css = "form-control";
    txtDescricao->Rows = 3;
    txtDescricao->ExtraTagParams = {"maxlength=100"};
    lnkAdicionar->OnClick = [this](TIWControl*) { lnkAdicionarClick(); };
    criarGrade("dbgCargosPretendidos",
               {{"", "", ""},
                {"codCargo", "Código", ""},
                {"", "Cargo(s)", ""},
                {"", "Família", ""},
                {"descCargo", "Descrição", ""},
                {"", "Excluir", ""}},
               [this](TIWGridCell& c, int r, int col) { dbgCargosPretendidosRenderCell(c, r, col); });
    regionCargos = criarJanelaPesquisa(
        *this,
        {"regionCargos", "regionCargos.html", "Cargos", "Selecione o cargo desejado.", "lstCargos", "txtpesquisa",
         "lnkPesquisarCargos", "cargos", "codigo", "nome"},
        [this](TIWControl*) { lnkPesquisarCargosAsyncClick(); }, [this](TIWControl*) { adicionarCargo(); });
    regionFamiliaCargos = criarJanelaPesquisa(
        *this,
        {"regionFamiliaCargos", "regionFamiliaCargos.html", "Famílias dos Cargos",
         "Selecione a família de cargo desejado.", "lstCargosFamilia", "txtPesquisaFamilia",
         "lnkPesquisarFamiliaCargos", "cs_familias_cargos", "codigo", "nome"},
        [this](TIWControl*) { lnkPesquisarFamiliaCargosAsyncClick(); }, [this](TIWControl*) { cargaFamilia(); });
}

void TwebCadastroCandidatoPretensoesCargos::load()
{
    addCssExtraHeader(this, "candidatoCadastroPretensoesCargos.css");
    erro = txtPretencaoSalarial;
    TStrings areas;
    putAreasInteresse(areas);
    fTemAreas = areas.Count() > 0;
    preencherCombo(cmbAreaInteresse, areas);
    freeListItems(&areas);
}

void TwebCadastroCandidatoPretensoesCargos::setup()
{
    if (!MontarQuery)
    {
        carregarLista();
        MontarQuery = true;
    }
    if (TDataSet* ds = DataSource1.DataSet; ds && ds->Active() && !ds->IsEmpty())
    {
        const Currency salario = ds->FieldByName("pretencaoSalarial").AsCurrency();
        txtPretencaoSalarial->Text = salario != Currency(0) ? FormatCurr("0.00", salario) : std::string();
        selecionarCodigo(cmbAreaInteresse, ds->FieldByName("codAreaInteresse").AsString());
    }
    lblArea->Caption = fTemAreas ? "Área*" : "Área";
    lblArea->Css = fTemAreas ? "obrigatorio" : "";
}

void TwebCadastroCandidatoPretensoesCargos::IWAppFormRender()
{
    lblErroSalario->Caption = fSalarioInvalido ? kSalarioInvalido : "";
    lblErroSalario->Visible = fSalarioInvalido;
    TPassoListaCandidato::IWAppFormRender();
}

void TwebCadastroCandidatoPretensoesCargos::getup()
{
    TDataSet* ds = candidato();
    if (!ds)
        return;
    std::optional<Currency> valor;
    fSalarioInvalido = !lerPretensaoSalarial(txtPretencaoSalarial->Text, valor);
    if (!fSalarioInvalido)
    {
        if (valor)
            ds->FieldByName("pretencaoSalarial").setAsCurrency(*valor);
        else if (!ds->FieldByName("pretencaoSalarial").IsNull())
            ds->FieldByName("pretencaoSalarial").Clear();
    }
    const std::string area = codigoCombo(cmbAreaInteresse);
    if (area.empty())
        ds->FieldByName("codAreaInteresse").Clear();
    else
        ds->FieldByName("codAreaInteresse").setAsString(area);
}

bool TwebCadastroCandidatoPretensoesCargos::validar()
{
    if (fSalarioInvalido)
        return falhar(kSalarioInvalido, txtPretencaoSalarial);
    std::string mensagem;
    if (!validarCamposObrigatorios("candidatos", mensagem))
        return falhar(mensagem, txtPretencaoSalarial);
    if (fTemAreas && cmbAreaInteresse->ItemIndex < 0)
        return falhar("A área de interesse do candidato deve ser informada", cmbAreaInteresse);
    return true;
}

void TwebCadastroCandidatoPretensoesCargos::lnkSelecionarCargoClick()
{
    regionCargos.abrir();
    txtDescricao->Enabled = true;
    codCargoFamilia.clear();
    txtNomeFamiliaCargo->Text.clear();
}

void TwebCadastroCandidatoPretensoesCargos::lnkPesquisarCargosAsyncClick()
{
    regionCargos.pesquisar();
}

void TwebCadastroCandidatoPretensoesCargos::adicionarCargo()
{
    const std::string codigo = regionCargos.escolhido();
    codCargo = codigo;
    txtNomeCargo->Text = codigo.empty() ? std::string() : regionCargos.lista->Text();
    regionCargos.janela->HideModal();
}

void TwebCadastroCandidatoPretensoesCargos::lnkSelecionarFamiliaCargoClick()
{
    regionFamiliaCargos.abrir();
    txtDescricao->Text.clear();
    txtDescricao->Enabled = false;
    codCargo.clear();
    txtNomeCargo->Text.clear();
}

void TwebCadastroCandidatoPretensoesCargos::lnkPesquisarFamiliaCargosAsyncClick()
{
    regionFamiliaCargos.pesquisar();
}

void TwebCadastroCandidatoPretensoesCargos::cargaFamilia()
{
    const std::string codigo = regionFamiliaCargos.escolhido();
    codCargoFamilia = codigo;
    txtNomeFamiliaCargo->Text = codigo.empty() ? std::string() : regionFamiliaCargos.lista->Text();
    regionFamiliaCargos.janela->HideModal();
}

bool TwebCadastroCandidatoPretensoesCargos::temCargo(const std::string& codigo)
{
    TDataSet& m = lista.memoria();
    for (m.First(); !m.Eof(); m.Next())
        if (Trim(m.FieldByName("codCargo").AsString()) == codigo)
            return true;
    return false;
}

void TwebCadastroCandidatoPretensoesCargos::acrescentar(const std::string& codigo, const std::string& descricao)
{
    TDataSet& m = lista.memoria();
    lista.novo();
    m.FieldByName("idCandidato").setAsInteger(Id > 0 ? Id : 0);
    m.FieldByName("codCargo").setAsString(codigo);
    if (!descricao.empty())
        m.FieldByName("descCargo").setAsString(descricao);
    m.Post();
}

void TwebCadastroCandidatoPretensoesCargos::lnkAdicionarClick()
{
    carregarLista();
    // The picks live on the server: the boxes the browser shows them in are not read back.
    const bool cargo = !codCargo.empty(), familia = !codCargoFamilia.empty();
    if (cargo == familia)
    {
        UserMessage("Você deve selecionar um cargo ou família");
        return;
    }
    if (cargo)
    {
        if (temCargo(codCargo))
        {
            UserMessage("Cargo já selecionado");
            return;
        }
        acrescentar(codCargo, textoDigitado(txtDescricao->Text, 100));
    }
    else
    {
        std::vector<std::string> cargos;
        {
            TConexaoLease lease = getConnection();
            const char* valores[] = {codCargoFamilia.c_str()};
            const TPgResult r =
                lease->executar("select codigo from cargos where codFamilia = $1 order by codigo", 1, valores);
            for (int i = 0; i < r.linhas(); ++i)
                cargos.push_back(Trim(r.valor(i, 0)));
        }
        for (const std::string& c : cargos)
            if (!temCargo(c))
                acrescentar(c, {});
    }
    txtDescricao->Text.clear();
    txtDescricao->Enabled = true;
    codCargo.clear();
    codCargoFamilia.clear();
    txtNomeCargo->Text.clear();
    txtNomeFamiliaCargo->Text.clear();
}

void TwebCadastroCandidatoPretensoesCargos::lnkExcluirCargo(TIWControl* sender)
{
    if (!sender || !lista.carregado())
        return;
    TDataSet& m = lista.memoria();
    const std::string chave = Trim(sender->Hint);
    if (!chave.empty() && temCargo(chave))
        m.Delete();
}

void TwebCadastroCandidatoPretensoesCargos::lerNomesGrade()
{
    const std::vector<std::string> cargos = valoresColuna(lista.memoria(), "codCargo");
    fNomesCargo = lerNomes("select codigo, nome from cargos where codigo = any($1::text[])", cargos);
    fNomesFamilia = lerNomes("select c.codigo, f.nome from cargos c left join cs_familias_cargos f on f.codigo = "
                             "c.codfamilia where c.codigo = any($1::text[])",
                             cargos);
}

void TwebCadastroCandidatoPretensoesCargos::dbgCargosPretendidosRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    static const char* const classes[] = {"visible-xs", "", "", "", "hidden-xs", "btn-container"};
    cell.Css = classes[aCol];
    TDataSet& m = lista.memoria();
    if (aRow == 0 || m.IsEmpty())
        return;
    const std::string codigo = Trim(m.FieldByName("codCargo").AsString());
    auto nome = [&codigo](const std::map<std::string, std::string>& nomes) {
        const auto it = nomes.find(codigo);
        return it == nomes.end() ? std::string() : it->second;
    };
    switch (aCol)
    {
    case 0: {
        cell.Css = "visible-xs btn-container";
        TDrawPopUpGrid popup(true);
        popup.addInfo("Descrição", m.FieldByName("descCargo").AsString());
        cell.Markup = popup.getHTML(false);
        break;
    }
    case 2:
        cell.Text = nome(fNomesCargo);
        break;
    case 3:
        cell.Text = nome(fNomesFamilia);
        break;
    case 5:
        if (!codigo.empty())
        {
            cell.Link = linkExcluir(codigo);
            cell.Link->OnClick = [this](TIWControl* s) { lnkExcluirCargo(s); };
        }
        break;
    default:
        break;
    }
}
