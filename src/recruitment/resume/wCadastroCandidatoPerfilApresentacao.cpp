#include "wCadastroCandidatoPerfilApresentacao.h"

#include "IWEditRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "Texto.h"

TwebCadastroCandidatoPerfilApresentacao::TwebCadastroCandidatoPerfilApresentacao(TIWApplication& app)
    : TwebCadastroCandidato(app)
{
    processor->Template = "webCadastroCandidatoPerfilApresentacao.html";
    txtDescPerfil = Create<TIWMemoRH>("txtDescPerfil");
    txtDescApresentacao = Create<TIWMemoRH>("txtDescApresentacao");
}

void TwebCadastroCandidatoPerfilApresentacao::load()
{
    for (TIWMemoRH* m : {txtDescPerfil, txtDescApresentacao})
    {
        m->Rows = 3;
        m->Css = "form-control";
    }
}

void TwebCadastroCandidatoPerfilApresentacao::setup()
{
    if (TDataSet* ds = DataSource1.DataSet)
    {
        txtDescPerfil->Text = ds->FieldByName("descPerfil").AsString();
        txtDescApresentacao->Text = ds->FieldByName("descApresentacao").AsString();
    }
}

void TwebCadastroCandidatoPerfilApresentacao::getup()
{
    if (TDataSet* ds = candidato())
    {
        ds->FieldByName("descPerfil").setAsString(Trim(txtDescPerfil->Text));
        ds->FieldByName("descApresentacao").setAsString(Trim(txtDescApresentacao->Text));
    }
}
