#include "wComplementarCadastroCandidatoDadosPessoais.h"

#include "CustomQuery.h"
#include "DataDigitada.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWComboboxRH.h"
#include "IWDBImageRH.h"
#include "IWEditRH.h"
#include "IWFileUploaderRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "TStrings.h"
#include "Texto.h"
#include "Util.h"
#include "uCurriculoCandidato.h"
#include "uFuncoesExtras.h"
#include "uListas.h"
#include "wCadastroCandidato.h"
#include "wCadastroCandidatoDadosPessoais.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"

#include <optional>

namespace
{

// What the naturalidade column holds.
constexpr int kTamanhoNaturalidade = 20;

void setInteiroOuNulo(TField& campo, const std::string& codigo)
{
    if (codigo.empty())
        campo.Clear();
    else
        campo.setAsInteger(StrToIntDef(codigo, 0));
}

} // namespace

TWebComplementarCadastroCandidatoDadosPessoais::TWebComplementarCadastroCandidatoDadosPessoais(TIWApplication& app)
    : TWebComplementarCadastroCandidato(app)
{
    processor->Template = "webComplementarCadastroCandidatoDadosPessoais.html";
    txtNome = caixa("txtNome", 70);
    cmbSexo = combo("cmbSexo");
    txtNatural = caixa("txtNatural", 50);
    cmbEstadoOrigem = combo("cmbEstadoOrigem");
    cmbNacionalidade = combo("cmbNacionalidade");
    cmbNacionalidade->Css = "form-control select2";
    cmbEstadoCivil = combo("cmbEstadoCivil");
    cmbLookUpEscolaridade = combo("cmbLookUpEscolaridade");
    cmbRacaCor = combo("cmbRacaCor");
    cmbTipoSanguineo = combo("cmbTipoSanguineo");
    cmbFatorRh = combo("cmbFatorRh");
    txtCpf = caixa("txtCpf", 14);
    txtDataNascimento = caixa("txtDataNascimento", 10, "form-control datepicker mask-data");

    dsTempFoto.DataSet = &tmpFoto;
    imgRegionFoto = Create<TIWDBImageRH>("imgRegionFoto");
    imgRegionFoto->DataSource = &dsTempFoto;
    imgRegionFoto->DataField = "foto";
    imgRegionFoto->AltText = "Foto";
    imgRegionFoto->Css = "img-responsive";
    abrirArquivo = Create<TIWFileUploaderRH>("abrirArquivo");
    textosUploader(abrirArquivo);
    abrirArquivo->setOnSubmit([this](TIWControl*) {
        abrirArquivoAsyncUploadCompleted();
        adicionarFoto();
    });
    lnkExcluirFoto = criarBotao(*this, "lnkExcluirFoto", "", "btn btn-default btn-sm", "fa fa-trash-o",
                                TIconPosition::ipLeft, [this](TIWControl*) { lnkExcluirFotoClick(); });
    lnkExcluirFoto->ExtraTagParams = {"aria-label=Excluir foto"};
    for (TIWLinkRH* l : {lnkVoltar, lnkVoltar2})
        l->OnClick = [this](TIWControl*) { lnkVoltarClick(); };
}

TWebComplementarCadastroCandidatoDadosPessoais::~TWebComplementarCadastroCandidatoDadosPessoais()
{
    apagarEnvio(tmpImageFile);
    dsTempFoto.DataSet = nullptr;
}

void TWebComplementarCadastroCandidatoDadosPessoais::IWAppFormCreate()
{
    TWebComplementarCadastroCandidato::IWAppFormCreate();
    addCssExtraHeader(this, "candidatoCadastroComplementoDadosPessoais.css");
    imgRegionFoto->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-big.png";
}

void TWebComplementarCadastroCandidatoDadosPessoais::load()
{
    lnkExcluirFoto->Caption = "Excluir foto";
    abrirArquivo->Accept = ".gif,.png,.jpg,.jpeg,.bmp";
    erro = txtNome;
    preencherCombo(cmbSexo, putSexos);
    preencherCombo(cmbEstadoOrigem, putEstados);
    preencherCombo(cmbNacionalidade, putNacionalidades);
    preencherCombo(cmbEstadoCivil, putEstadoCivil);
    preencherCombo(cmbRacaCor, putRacasCores);
    preencherCombo(cmbTipoSanguineo, putTipoSanguineo);
    preencherCombo(cmbFatorRh, putFatorRh);
    addMask(txtCpf, "mask-cpf");
    lnkExcluirFoto->Enabled = false;
}

void TWebComplementarCadastroCandidatoDadosPessoais::setup()
{
    lnkVoltar->Caption = lnkVoltar2->Caption = "Home candidato";
    if (!MontarQuery)
    {
        putDataSetTmp(tmpFoto, *abrirFotoPessoa(idPessoa()));
        MontarQuery = true;
        lnkExcluirFoto->Enabled = !tmpFoto.IsEmpty() && !tmpFoto.FieldByName("foto").IsNull();
        TStrings escolaridades;
        putIdNome(escolaridades, "tabela_grauescolaridades", "ordem");
        preencherCombo(cmbLookUpEscolaridade, escolaridades);
        freeListItems(&escolaridades);
        cmbLookUpEscolaridade->Enabled = cmbLookUpEscolaridade->Items.size() > 0;
    }
    txtCpf->Enabled = false;
    txtCpf->ReadOnly = true;
    TDataSet* ds = DataSource1.DataSet;
    if (!ds || ds->IsEmpty())
        return;
    // Every control shows the row, whatever its name holds: a save writes them all back.
    const auto texto = [ds](const char* campo) { return Trim(ds->FieldByName(campo).AsString()); };
    txtNome->Text = texto("nome");
    txtCpf->Text = texto("cpf");
    txtNatural->Text = texto("naturalidade");
    const TField& nascimento = ds->FieldByName("datanascimento");
    txtDataNascimento->Text = nascimento.IsNull() ? std::string() : FormatDateTime("dd/mm/yyyy", nascimento.AsDateTime());
    selecionarCodigo(cmbEstadoCivil, texto("estadoCivil"));
    selecionarCodigo(cmbSexo, texto("sexo"));
    selecionarCodigo(cmbEstadoOrigem, texto("ufOrigem"));
    selecionarCodigo(cmbNacionalidade, texto("idPaisNacionalidade"));
    selecionarCodigo(cmbTipoSanguineo, texto("tipoSanguineo"));
    selecionarCodigo(cmbFatorRh, texto("fatorRh"));
    selecionarCodigo(cmbRacaCor, texto("racaCor"));
    selecionarCodigo(cmbLookUpEscolaridade, texto("idEscolaridade"));
}

bool TWebComplementarCadastroCandidatoDadosPessoais::validar()
{
    const std::string nascimento = Trim(txtDataNascimento->Text);
    if (!nascimento.empty() && !validaDataEdit(nascimento, "Data de nascimento"))
    {
        erro = txtDataNascimento;
        return false;
    }
    if (Trim(txtNome->Text).empty())
        return falhar("Nome não informado", txtNome);
    if (codigoCombo(cmbSexo).empty())
        return falhar("Sexo não informado", cmbSexo);
    if (TIWEditRH* longa = caixaExcedida({txtNome, txtNatural}))
        return falhar(mensagemTextoLongo(longa->MaxLength), longa);
    // The column holds fewer characters than the box.
    if (Utf8ParaU32(Trim(txtNatural->Text)).size() > static_cast<size_t>(kTamanhoNaturalidade))
        return falhar(mensagemTextoLongo(kTamanhoNaturalidade), txtNatural);
    return true;
}

void TWebComplementarCadastroCandidatoDadosPessoais::salvar()
{
    if (TDataSet* ds = pessoa())
    {
        ds->FieldByName("nome").setAsString(textoDigitado(txtNome->Text, 70));
        const TDataDigitada nascimento = lerDataDigitada(Trim(txtDataNascimento->Text));
        if (nascimento.valida())
            ds->FieldByName("datanascimento").setAsDateTime(nascimento.data);
        else
            ds->FieldByName("datanascimento").Clear();
        ds->FieldByName("naturalidade").setAsString(textoDigitado(txtNatural->Text, kTamanhoNaturalidade));
        ds->FieldByName("estadoCivil").setAsString(codigoCombo(cmbEstadoCivil));
        ds->FieldByName("sexo").setAsString(codigoCombo(cmbSexo));
        ds->FieldByName("ufOrigem").setAsString(codigoCombo(cmbEstadoOrigem));
        setInteiroOuNulo(ds->FieldByName("idPaisNacionalidade"), codigoCombo(cmbNacionalidade));
        ds->FieldByName("racaCor").setAsString(codigoCombo(cmbRacaCor));
        ds->FieldByName("fatorRh").setAsString(codigoCombo(cmbFatorRh));
        ds->FieldByName("tipoSanguineo").setAsString(codigoCombo(cmbTipoSanguineo));
        setInteiroOuNulo(ds->FieldByName("idEscolaridade"), codigoCombo(cmbLookUpEscolaridade));
    }
    TWebComplementarCadastroCandidato::salvar();
}

void TWebComplementarCadastroCandidatoDadosPessoais::gravarPasso()
{
    if (!MontarQuery)
        return;
    if (tmpFoto.IsEmpty() || tmpFoto.FieldByName("foto").IsNull())
    {
        gravarFotoPessoa(idPessoa(), std::nullopt);
        lnkExcluirFoto->Enabled = false;
        return;
    }
    tmpFoto.First();
    gravarFotoPessoa(idPessoa(), tmpFoto.FieldByName("foto").AsString());
}

void TWebComplementarCadastroCandidatoDadosPessoais::lnkVoltarClick()
{
    // "Home candidato" leaves the step as it is stored.
    CreateWebForm("TWebHomeCandidato")->Show();
}

void TWebComplementarCadastroCandidatoDadosPessoais::abrirArquivoAsyncUploadCompleted()
{
    apagarEnvio(tmpImageFile);
    tmpImageFile = guardarFotoEnviada(abrirArquivo, Application().CacheDir());
}

void TWebComplementarCadastroCandidatoDadosPessoais::adicionarFoto()
{
    if (Trim(tmpImageFile).empty())
        return;
    if (!MontarQuery)
    {
        putDataSetTmp(tmpFoto, *abrirFotoPessoa(idPessoa()));
        MontarQuery = true;
    }
    converterFotoEnviada(tmpImageFile, tmpFoto);
    apagarEnvio(tmpImageFile);
    lnkExcluirFoto->Enabled = !tmpFoto.IsEmpty();
}

void TWebComplementarCadastroCandidatoDadosPessoais::lnkExcluirFotoClick()
{
    if (!MontarQuery || tmpFoto.IsEmpty())
        return;
    tmpFoto.First();
    tmpFoto.Delete();
    lnkExcluirFoto->Enabled = false;
}
