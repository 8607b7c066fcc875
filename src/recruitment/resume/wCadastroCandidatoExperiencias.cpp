#include "wCadastroCandidatoExperiencias.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWEditRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "wCadastroCandidatoCursosFormacao.h"
#include "wFuncoesWeb.h"

namespace
{

// "---Outros---" (code "0"), then the company's positions by name.
void PutCargos(TStrings& lista)
{
    lista.AddObject(kOutros, std::make_unique<TItem>("0", kOutros));
    TQueryBuilder builder("cargos");
    builder.setFields("codigo, nome");
    builder.setOrderBy("nome, codigo");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
    {
        const std::string nome = Trim(q->FieldByName("nome").AsString());
        lista.AddObject(nome, std::make_unique<TItem>(Trim(q->FieldByName("codigo").AsString()), nome));
    }
}

} // namespace

TwebCadastroCandidatoExperiencias::TwebCadastroCandidatoExperiencias(TIWApplication& app)
    : TPassoListaCandidato(app, "cand_experiencias")
{
    processor->Template = "webCadastroCandidatoExperiencias.html";
    txtNomeEmpresa = caixa("txtNomeEmpresa", "Nome da empresa", 50, "", 0);
    criarPeriodo(2, 3, 4, 5);
    cmbPais->TabOrder = 1;
    cmbCargo = combo("cmbCargo", "codCargo", 7);
    cmbCargo->Css = "form-control select2";
    cmbCargo->OnChange = [this](TIWControl*) { cmbCargoAsyncChange(); };
    txtNomeOutroCargo = caixa("txtNomeOutroCargo", "", 30, "", 8);
    txtDescricao = Create<TIWMemoRH>("txtDescricao");
    txtDescricao->Css = "form-control";
    txtDescricao->Rows = 3;
    txtDescricao->Hint = "atividadesexercidas";
    txtDescricao->TabOrder = 9;
    lnkAdicionar->TabOrder = 10;
    lnkAdicionar->OnClick = [this](TIWControl*) { lnkAdicionarClick(); };
    criarRotulos({
        {"lblNomeEmpresa", "Nome da empresa", ""},
        {"lblPais", "País", ""},
        {"lblEntrada", "Entrada", ""},
        {"lblSaida", "Saída", ""},
        {"lblNomeOutroCargo", "Outros", ""},
        {"lblAtividadesExercidas", "Atividades exercidas", "atividadesexercidas"},
    });
    lblCargoExercido = Create<TIWLabelRH>("lblCargoExercido");
    lblCargoExercido->Caption = "Cargo exercido";
    lblCargoExercido->Hint = "codCargo";
    lblAjuda = Create<TIWLabelRH>("lblAjuda");
    criarGrade("dbgExperiencias",
               {{"", "", ""},
                {"nomeEmpresa", "Empresa(s)", ""},
                {"", "Cargo Exercido", ""},
                {"", "Mês/Ano Entrada", ""},
                {"", "Mês/Ano Saída", ""},
                {"", "Tempo de Experiência", ""},
                {"", "Experiência", ""},
                {"", "Editar", ""},
                {"", "Excluir", ""}},
               [this](TIWGridCell& c, int r, int col) { dbgExperienciasRenderCell(c, r, col); });
}

void TwebCadastroCandidatoExperiencias::IWAppFormCreate()
{
    reloadRotinaCamposObrigatorios("FormExperienciasCandidato");
    TPassoListaCandidato::IWAppFormCreate();
    addCssExtraHeader(this, "candidatoCadastroExperienciasProf.css");
}

void TwebCadastroCandidatoExperiencias::load()
{
    lblAjuda->Caption = "Você deve digitar o cargo exercido";
    lblAjuda->Enabled = false;
    erro = txtNomeEmpresa;
    preencherCombo(cmbPais, putPais);
}

void TwebCadastroCandidatoExperiencias::setup()
{
    carregarLista();
    preencherCombo(cmbCargo, PutCargos);
    SetCargo();
    selecionarBrasil();
}

void TwebCadastroCandidatoExperiencias::IWAppFormRender()
{
    SetCargo();
    lblCargoExercido->Css = "obrigatorio";
    TPassoListaCandidato::IWAppFormRender();
}

bool TwebCadastroCandidatoExperiencias::outrosSelecionado() const
{
    return cmbCargo->ItemIndex >= 0 && codigoCombo(cmbCargo) == "0";
}

void TwebCadastroCandidatoExperiencias::SetCargo()
{
    txtNomeOutroCargo->Enabled = outrosSelecionado();
    if (!txtNomeOutroCargo->Enabled)
        txtNomeOutroCargo->Text.clear();
}

void TwebCadastroCandidatoExperiencias::cmbCargoAsyncChange()
{
    SetCargo();
}

std::vector<std::string> TwebCadastroCandidatoExperiencias::colunasGravadas() const
{
    return {"nomeEmpresa", "entradaMes",          "entradaAno",  "saidaMes", "saidaAno",
            "nomeCargo",   "atividadesExercidas", "paisEmpresa", "codCargo"};
}

void TwebCadastroCandidatoExperiencias::lnkAdicionarClick()
{
    SetCargo();
    TDataSet& m = linhaEditada();
    m.FieldByName("nomeEmpresa").setAsString(textoDigitado(txtNomeEmpresa->Text, 50));
    m.FieldByName("atividadesExercidas").setAsString(Trim(txtDescricao->Text));
    m.FieldByName("paisEmpresa").setAsString(cmbPais->Text());
    if (outrosSelecionado())
        m.FieldByName("codCargo").Clear();
    else if (const std::string cargo = codigoCombo(cmbCargo); !cargo.empty())
        m.FieldByName("codCargo").setAsString(cargo);
    m.FieldByName("nomeCargo").setAsString(textoDigitado(txtNomeOutroCargo->Text, 30));
    if (!concluirLinhaPeriodo(validarCampos()))
        return;
    txtNomeEmpresa->Text.clear();
    limparPeriodo();
    txtNomeOutroCargo->Text.clear();
    txtDescricao->Text.clear();
    cmbCargo->ItemIndex = -1;
    SetCargo();
    selecionarBrasil();
    erro = txtNomeEmpresa;
}

bool TwebCadastroCandidatoExperiencias::validarCampos()
{
    std::string mensagem;
    if (!validarCamposObrigatorios("cand_experiencias", mensagem, &lista.memoria()))
        return falhar(mensagem);
    if (Trim(txtNomeEmpresa->Text).empty())
        return falhar("Nome da empresa não foi informado", txtNomeEmpresa);
    if (TIWEditRH* longa = caixaExcedida({txtNomeEmpresa, txtNomeOutroCargo}))
        return falhar(mensagemTextoLongo(longa->MaxLength), longa);
    if (!validarPeriodoDigitado())
        return false;
    if (TDataSet* ds = DataSource1.DataSet;
        ds && ds->Active() && !ds->IsEmpty() && !ds->FieldByName("dataNascimento").IsNull())
        if (const auto f = entradaAntesDaIdadeMinima(periodoDigitado(), ds->FieldByName("dataNascimento").AsDateTime()))
            return falhar(f->mensagem, caixaPeriodo(f->caixa));
    if (cmbCargo->ItemIndex < 0 || (outrosSelecionado() && Trim(txtNomeOutroCargo->Text).empty()))
        return falhar("Cargo não informado", cmbCargo);
    return validarOrdemMeses();
}

void TwebCadastroCandidatoExperiencias::mostrarLinha()
{
    TDataSet& m = lista.memoria();
    auto texto = [&m](const char* campo) { return Trim(m.FieldByName(campo).AsString()); };
    txtNomeEmpresa->Text = texto("nomeEmpresa");
    mostrarPeriodo(m);
    txtDescricao->Text = texto("atividadesExercidas");
    selecionarPais(texto("paisEmpresa"));
    if (m.FieldByName("codCargo").IsNull() && !texto("nomeCargo").empty())
    {
        selecionarCodigo(cmbCargo, "0");
        txtNomeOutroCargo->Text = texto("nomeCargo");
    }
    else
        selecionarCodigo(cmbCargo, texto("codCargo"));
    SetCargo();
}

void TwebCadastroCandidatoExperiencias::lerNomesGrade()
{
    fNomesCargo = lerNomes("select codigo, nome from cargos where codigo = any($1::text[])",
                           valoresColuna(lista.memoria(), "codCargo"));
}

std::string TwebCadastroCandidatoExperiencias::textCargoExperiencias()
{
    TDataSet& m = lista.memoria();
    if (m.IsEmpty())
        return {};
    const auto it = fNomesCargo.find(Trim(m.FieldByName("codCargo").AsString()));
    return it != fNomesCargo.end() ? it->second : m.FieldByName("nomeCargo").AsString();
}

std::string TwebCadastroCandidatoExperiencias::textTempoExperiencia()
{
    return textoTempoLinha();
}

void TwebCadastroCandidatoExperiencias::dbgExperienciasRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    static const char* const classes[] = {"visible-xs", "",           "", "hidden-xs", "hidden-xs",
                                          "hidden-xs",  "visible-xs", "", ""};
    cell.Css = classes[aCol];
    TDataSet& m = lista.memoria();
    if (aRow == 0 || m.IsEmpty())
        return;
    switch (aCol)
    {
    case 0:
        cell.Css = "visible-xs btn-container";
        cell.Markup = popupPeriodo(m);
        break;
    case 2:
        cell.Text = textCargoExperiencias();
        break;
    case 3:
        cell.Text = textoEntradaLinha();
        break;
    case 4:
        cell.Text = textoSaidaLinha();
        break;
    case 5:
    case 6:
        cell.Text = textTempoExperiencia();
        break;
    case 7:
    case 8:
        celulaLink(cell, aCol == 7);
        break;
    default:
        break;
    }
}
