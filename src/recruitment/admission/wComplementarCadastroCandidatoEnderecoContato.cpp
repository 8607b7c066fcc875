#include "wComplementarCadastroCandidatoEnderecoContato.h"

#include "IWComboboxRH.h"
#include "IWEditRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "TStrings.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uComplementoCadastro.h"
#include "uFuncoesExtras.h"
#include "uListas.h"
#include "wCadastroCandidato.h"
#include "wFuncoesWeb.h"

namespace
{

void putTiposLogradouroSemCodigo(TStrings& lista)
{
    putTiposLogradouros(lista, false);
}

// A stored area code of two blanks is none.
std::string ddd(const std::string& valor)
{
    return valor == "  " ? std::string() : Trim(valor);
}

} // namespace

TWebComplementarCadastroCandidatoEnderecoContato::TWebComplementarCadastroCandidatoEnderecoContato(
    TIWApplication& app)
    : TWebComplementarCadastroCandidato(app)
{
    processor->Template = "webComplementarCadastroCandidatoEnderecoContato.html";
    cmbTipoLogradouro = combo("cmbTipoLogradouro");
    txtLogradouro = caixa("txtLogradouro", 50);
    txtLograNumero = caixa("txtLograNumero", 6);
    txtComplemento = caixa("txtComplemento", 50);
    txtCep = caixa("txtCep", 10);
    txtBairro = caixa("txtBairro", 50);
    txtCidade = caixa("txtCidade", 50);
    cmbEstadoEndereco = combo("cmbEstadoEndereco");
    cmbLookUpAreaGeografica = combo("cmbLookUpAreaGeografica");
    txtDDD = caixa("txtDDD", 2, "form-control input-phone-ddd");
    txtDDDCel = caixa("txtDDDCel", 2, "form-control input-phone-ddd");
    for (TIWEditRH* e : {txtDDD, txtDDDCel})
        e->ExtraTagParams = {"inputmode=numeric"};
    txtTelefone = caixa("txtTelefone", 9, "form-control input-phone");
    txtCelular = caixa("txtCelular", 9, "form-control input-phone");
    txtEmailPessoal = caixa("txtEmailPessoal", 60);
    cmbLookUpAreaGeografica->OnChange = [this](TIWControl*) { cmbLookUpAreaGeograficaAsyncChange(); };
}

void TWebComplementarCadastroCandidatoEnderecoContato::load()
{
    preencherCombo(cmbEstadoEndereco, putEstados);
    addMask(txtCep, "mask-cep");
    preencherCombo(cmbTipoLogradouro, putTiposLogradouroSemCodigo);
    erro = cmbTipoLogradouro;
}

void TWebComplementarCadastroCandidatoEnderecoContato::setup()
{
    TDataSet* ds = DataSource1.DataSet;
    if (!ds || ds->IsEmpty())
        return;
    const auto texto = [ds](const char* campo) { return Trim(ds->FieldByName(campo).AsString()); };
    selecionarCodigo(cmbTipoLogradouro, texto("end_tipoLogradouro"));
    selecionarCodigo(cmbEstadoEndereco, texto("end_uf"));
    txtLogradouro->Text = texto("end_logradouro");
    txtLograNumero->Text = texto("end_numero");
    txtComplemento->Text = texto("end_complemento");
    txtCep->Text = texto("end_cep");
    txtBairro->Text = texto("end_bairro");
    txtCidade->Text = texto("end_cidade");
    txtTelefone->Text = texto("fone_numero");
    txtCelular->Text = texto("celular_numero");
    txtEmailPessoal->Text = texto("email");
    txtDDD->Text = ddd(ds->FieldByName("fone_ddd").AsString());
    txtDDDCel->Text = ddd(ds->FieldByName("celular_ddd").AsString());
    montarAreas(texto("idAreaGeografica"));
}

void TWebComplementarCadastroCandidatoEnderecoContato::montarAreas(const std::string& selecionada)
{
    TStrings areas;
    putAreasGeograficasUf(areas, codigoCombo(cmbEstadoEndereco));
    preencherCombo(cmbLookUpAreaGeografica, areas);
    freeListItems(&areas);
    cmbLookUpAreaGeografica->Enabled = true;
    selecionarCodigo(cmbLookUpAreaGeografica, selecionada);
}

void TWebComplementarCadastroCandidatoEnderecoContato::cmbLookUpAreaGeograficaAsyncChange()
{
    montarAreas(codigoCombo(cmbLookUpAreaGeografica));
}

bool TWebComplementarCadastroCandidatoEnderecoContato::validar()
{
    if (TIWEditRH* longa = caixaExcedida(
            {txtLogradouro, txtLograNumero, txtComplemento, txtBairro, txtCidade, txtDDD, txtDDDCel, txtEmailPessoal}))
        return falhar(mensagemTextoLongo(longa->MaxLength), longa);
    if (!cepDigitadoValido(txtCep->Text))
        return falhar(kCepInvalido, txtCep);
    const std::string email = Trim(txtEmailPessoal->Text);
    if (!email.empty() && !validarEmail(email))
        return falhar("E-mail inválido", txtEmailPessoal);
    if (!txtDDD->Text.empty() && Utf8ParaU32(txtDDD->Text).size() < 2)
        return falhar("O DDD do telefone não é válido", txtDDD);
    if (!txtDDDCel->Text.empty() && Utf8ParaU32(txtDDDCel->Text).size() < 2)
        return falhar("O DDD do celular não é válido", txtDDDCel);
    return true;
}

void TWebComplementarCadastroCandidatoEnderecoContato::salvar()
{
    if (TDataSet* ds = pessoa())
    {
        ds->FieldByName("end_logradouro").setAsString(textoDigitado(txtLogradouro->Text, 50));
        ds->FieldByName("end_numero").setAsString(textoDigitado(txtLograNumero->Text, 6));
        ds->FieldByName("end_complemento").setAsString(textoDigitado(txtComplemento->Text, 50));
        ds->FieldByName("end_bairro").setAsString(textoDigitado(txtBairro->Text, 50));
        ds->FieldByName("end_cidade").setAsString(textoDigitado(txtCidade->Text, 50));
        ds->FieldByName("fone_ddd").setAsString(textoDigitado(txtDDD->Text, 2));
        ds->FieldByName("celular_ddd").setAsString(textoDigitado(txtDDDCel->Text, 2));
        ds->FieldByName("email").setAsString(textoDigitado(txtEmailPessoal->Text, 60));
        ds->FieldByName("end_cep").setAsString(textoDigitado(RetiraSimbolos(Trim(txtCep->Text), ""), 8));
        ds->FieldByName("fone_numero").setAsString(textoDigitado(RetiraSimbolos(Trim(txtTelefone->Text), ""), 9));
        ds->FieldByName("celular_numero").setAsString(textoDigitado(RetiraSimbolos(Trim(txtCelular->Text), ""), 9));
        ds->FieldByName("end_uf").setAsString(codigoCombo(cmbEstadoEndereco));
        ds->FieldByName("end_tipoLogradouro").setAsString(codigoCombo(cmbTipoLogradouro));
        const std::string area = codigoCombo(cmbLookUpAreaGeografica);
        if (area.empty())
            ds->FieldByName("idAreaGeografica").Clear();
        else
            ds->FieldByName("idAreaGeografica").setAsInteger(StrToIntDef(area, 0));
    }
    TWebComplementarCadastroCandidato::salvar();
}
