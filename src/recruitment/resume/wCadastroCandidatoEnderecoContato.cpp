#include "wCadastroCandidatoEnderecoContato.h"

#include "CustomQuery.h"
#include "IWComboboxRH.h"
#include "IWEditRH.h"
#include "IWLabelRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uListas.h"
#include "wFuncoesWeb.h"

namespace
{

void putTiposLogradouro(TStrings& lista)
{
    putTiposLogradouros(lista, false);
}

// All geographic areas as (id, name) items.
void putAreasGeograficas(TStrings& lista)
{
    putIdNome(lista, "tabela_areasGeograficas", "nome");
}

} // namespace

TwebCadastroCandidatoEnderecoContato::TwebCadastroCandidatoEnderecoContato(TIWApplication& app)
    : TwebCadastroCandidato(app)
{
    processor->Template = "webCadastroCandidatoEnderecoContato.html";
    txtLogradouro = caixa("txtLogradouro", "Rua, avenida e etc", 50, "end_logradouro", 0);
    txtBairro = caixa("txtBairro", "Bairro", 50, "end_bairro", 1);
    txtLograNumero = caixa("txtLograNumero", "Número", 6, "end_numero", 2);
    // The street type's box carries no hint: only its label is marked when the routine lists it.
    cmbTipoLogradouro = combo("cmbTipoLogradouro", "", 3);
    cmbEstadoEndereco = combo("cmbEstadoEndereco", "end_UF", 4);
    txtComplemento = caixa("txtComplemento", "Casa, apartamento e etc", 50, "end_complemento", 5);
    txtCidade = caixa("txtCidade", "Cidade", 50, "end_cidade", 7);
    txtCep = caixa("txtCep", "CEP", 10, "end_cep", 8);
    cmbLookUpAreaGeografica = combo("cmbLookUpAreaGeografica", "idareageografica", 9);
    const char* rotulos[][3] = {
        {"lblLogradouro", "Logradouro", "end_logradouro"},
        {"lblBairro", "Bairro", "end_bairro"},
        {"lblNumero", "Número", "end_numero"},
        {"lblTipoLogradouro", "Tipo do Logradouro", "end_Tipologradouro"},
        {"lblEstado", "Estado", "end_UF"},
        {"lblComplemento", "Complemento", "end_complemento"},
        {"lblCidade", "Cidade", "end_cidade"},
        {"lblCep", "CEP", "end_cep"},
        {"lblAreaGeografica", "Área geográfica", "idareageografica"},
    };
    for (const auto& r : rotulos)
    {
        auto* l = Create<TIWLabelRH>(r[0]);
        l->Caption = r[1];
        l->Hint = r[2];
    }
}

void TwebCadastroCandidatoEnderecoContato::load()
{
    preencherCombo(cmbEstadoEndereco, putEstados);
    preencherCombo(cmbTipoLogradouro, putTiposLogradouro);
    addMask(txtCep, "mask-cep");
}

void TwebCadastroCandidatoEnderecoContato::setup()
{
    preencherCombo(cmbLookUpAreaGeografica, putAreasGeograficas);
    carregarCampos();
}

void TwebCadastroCandidatoEnderecoContato::carregarCampos()
{
    TDataSet* ds = DataSource1.DataSet;
    if (!ds)
        return;
    auto texto = [ds](const char* campo) { return Trim(ds->FieldByName(campo).AsString()); };
    txtLogradouro->Text = texto("end_logradouro");
    txtLograNumero->Text = texto("end_numero");
    txtComplemento->Text = texto("end_complemento");
    txtCep->Text = texto("end_cep");
    txtBairro->Text = texto("end_bairro");
    txtCidade->Text = texto("end_cidade");
    selecionarCodigo(cmbEstadoEndereco, texto("end_uf"));
    selecionarCodigo(cmbTipoLogradouro, texto("end_tipoLogradouro"));
    selecionarCodigo(cmbLookUpAreaGeografica, texto("idAreaGeografica"));
}

void TwebCadastroCandidatoEnderecoContato::getup()
{
    TDataSet* ds = candidato();
    if (!ds)
        return;
    ds->FieldByName("end_logradouro").setAsString(textoDigitado(txtLogradouro->Text, 50));
    ds->FieldByName("end_numero").setAsString(textoDigitado(txtLograNumero->Text, 6));
    ds->FieldByName("end_complemento").setAsString(textoDigitado(txtComplemento->Text, 50));
    ds->FieldByName("end_cep").setAsString(textoDigitado(RetiraSimbolos(Trim(txtCep->Text), ""), 8));
    ds->FieldByName("end_bairro").setAsString(textoDigitado(txtBairro->Text, 50));
    ds->FieldByName("end_cidade").setAsString(textoDigitado(txtCidade->Text, 50));
    ds->FieldByName("end_uf").setAsString(codigoCombo(cmbEstadoEndereco));
    ds->FieldByName("end_tipoLogradouro").setAsString(codigoCombo(cmbTipoLogradouro));
    const std::string area = codigoCombo(cmbLookUpAreaGeografica);
    if (area.empty())
        ds->FieldByName("idAreaGeografica").Clear();
    else
        ds->FieldByName("idAreaGeografica").setAsInteger(std::stoll(area));
}

bool TwebCadastroCandidatoEnderecoContato::validar()
{
    std::string mensagem;
    if (!validarCamposObrigatorios("candidatos", mensagem))
        return falhar(mensagem);
    if (TIWEditRH* longa = caixaExcedida({txtLogradouro, txtBairro, txtLograNumero, txtComplemento, txtCidade}))
        return falhar(mensagemTextoLongo(longa->MaxLength), longa);
    if (!cepDigitadoValido(txtCep->Text))
        return falhar(kCepInvalido, txtCep);
    return true;
}
