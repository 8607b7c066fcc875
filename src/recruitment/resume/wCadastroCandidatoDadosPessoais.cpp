#include "wCadastroCandidatoDadosPessoais.h"

#include "CustomQuery.h"
#include "DataDigitada.h"
#include "FilaDecodificacao.h"
#include "Formatacao.h"
#include "IWCheckboxRH.h"
#include "IWComboboxRH.h"
#include "IWDBImageRH.h"
#include "IWEditRH.h"
#include "IWFileUploaderRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "IWApplication.h"
#include "funcoesBanco.h"
#include "uAlterarSenha.h"
#include "uCurriculoCandidato.h"
#include "uEncrypt.h"
#include "uListas.h"
#include "uPeriodoCurriculo.h"
#include "uProcessaImagem.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace
{

constexpr const char* kExtensoes = ".gif.png.jpg.jpeg.bmp";
constexpr const char* kSelecioneExtensao = "Você deve selecionar um arquivo com extensão: .gif, .png, .jpg, .jpeg, .bmp.";
constexpr const char* kSoPermitidos = "Só são permitidos arquivos com extensão: .gif, .png, .jpg, .jpeg, .bmp. ";
constexpr const char* kLimite = "Não foi possível salvar o arquivo por que o tamanho excede o limite permitido";
constexpr const char* kFotosDemais =
    "O servidor está processando muitas fotos agora. Envie a foto novamente em instantes.";
constexpr size_t kMaxBytes = 16'777'216;
constexpr const char* kConfirmarFoto = "Já existe uma foto anexada. Deseja sobrescrever?";
constexpr int kTamanhoObservacao = 255;

std::string embaralhar(const std::string& senha)
{
    return AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto()));
}

void setInteiroOuNulo(TField& campo, const std::string& codigo)
{
    if (codigo.empty())
        campo.Clear();
    else
        campo.setAsInteger(std::stoll(codigo));
}

struct TDeficiencia
{
    char letra;
    TIWCheckboxRH* TwebCadastroCandidatoDadosPessoais::*caixa;
};

constexpr TDeficiencia kDeficiencias[] = {
    {'F', &TwebCadastroCandidatoDadosPessoais::chkDefFisica},
    {'V', &TwebCadastroCandidatoDadosPessoais::chkDefVisual},
    {'A', &TwebCadastroCandidatoDadosPessoais::chkDefAuditiva},
    {'I', &TwebCadastroCandidatoDadosPessoais::chkDefIntelectual},
    {'M', &TwebCadastroCandidatoDadosPessoais::chkDefMental},
    {'R', &TwebCadastroCandidatoDadosPessoais::chkDefReabilitado},
};

} // namespace

void textosUploader(TIWFileUploaderRH* uploader)
{
    uploader->AutoPost = true;
    uploader->DragText = "Arraste e solte arquivos aqui para carregar";
    uploader->UploadButtonText = "Selecionar arquivo";
    uploader->CancelButtonText = "Cancelar";
    uploader->FailUploadText = "Falha ao carregar arquivo";
}

TwebCadastroCandidatoDadosPessoais::TwebCadastroCandidatoDadosPessoais(TIWApplication& app)
    : TwebCadastroCandidato(app)
{
    processor->Template = "webCadastroCandidatoDadosPessoais.html";
    int ordem = 0;
    txtNome = caixa("txtNome", "Nome", 70);
    txtCpf = caixa("txtCpf", "CPF", 14);
    txtDataNascimento = caixa("txtDataNascimento", "Data de nascimento", 10, "datanascimento");
    cmbSexo = combo("cmbSexo", "sexo");
    txtNatural = caixa("txtNatural", "Onde você nasceu?", 50, "localNascimento");
    cmbEstadoOrigem = combo("cmbEstadoOrigem", "ufOrigem");
    cmbNacionalidade = combo("cmbNacionalidade", "codnacionalidade");
    cmbLookUpEscolaridade = combo("cmbLookUpEscolaridade", "idescolaridade");
    cmbEstadoCivil = combo("cmbEstadoCivil", "estadoCivil");
    txtDDD = caixa("txtDDD", "DDD", 2, "fone_ddd");
    txtTelefone = caixa("txtTelefone", "Número", 10, "fone_numero");
    txtDDDCel = caixa("txtDDDCel", "DDD", 2, "celular_ddd");
    txtCelular = caixa("txtCelular", "Número", 10, "celular_numero");
    txtEmailPessoa = caixa("txtEmailPessoa", "Email pessoal", 60, "emailPessoal");
    for (TIWControl* c : std::initializer_list<TIWControl*>{txtDataNascimento, cmbSexo, txtNatural, cmbEstadoOrigem,
                                                            cmbNacionalidade, cmbLookUpEscolaridade, cmbEstadoCivil,
                                                            txtDDD, txtTelefone, txtDDDCel, txtCelular, txtEmailPessoa})
        c->TabOrder = ++ordem;
    txtTelefone->Css += " input-phone";
    txtCelular->Css += " input-phone";
    // One character more than the column holds, so that a longer password meets the message instead of being cut.
    const int maxSenha = maxCaracteresSenhaDoTipo("CAN") + 1;
    txtSenha = caixa("txtSenha", "Senha", maxSenha);
    txtConfirmarSenha = caixa("txtConfirmarSenha", "Confirmação da senha", maxSenha);
    lblTamanhoMaxSenha = Create<TIWLabelRH>("lblTamanhoMaxSenha");
    lblTamanhoMaxSenha->Caption = textoTamanhoMaxSenha("CAN");
    for (TIWEditRH* s : {txtSenha, txtConfirmarSenha})
    {
        s->PasswordPrompt = true;
        s->InputType = "password";
    }
    const std::pair<TIWCheckboxRH* TwebCadastroCandidatoDadosPessoais::*, const char*> caixas[] = {
        {&TwebCadastroCandidatoDadosPessoais::chkDefFisica, "Física"},
        {&TwebCadastroCandidatoDadosPessoais::chkDefVisual, "Visual"},
        {&TwebCadastroCandidatoDadosPessoais::chkDefAuditiva, "Auditiva"},
        {&TwebCadastroCandidatoDadosPessoais::chkDefIntelectual, "Intelectual"},
        {&TwebCadastroCandidatoDadosPessoais::chkDefMental, "Mental"},
        {&TwebCadastroCandidatoDadosPessoais::chkDefReabilitado, "Reabilitado"},
    };
    for (const auto& [membro, caption] : caixas)
    {
        const std::string nome = std::string("chkDef") + (std::string(caption) == "Física" ? "Fisica" : caption);
        this->*membro = Create<TIWCheckboxRH>(nome);
        (this->*membro)->Caption = caption;
    }
    txtDefObservacao = Create<TIWMemoRH>("txtDefObservacao");
    txtDefObservacao->Rows = 2;
    txtDefObservacao->Css = "form-control";
    txtDefObservacao->ExtraTagParams = {"maxlength=" + std::to_string(kTamanhoObservacao)};
    lblDataCadastro = Create<TIWLabelRH>("lblDataCadastro");
    lblDataAlteracao = Create<TIWLabelRH>("lblDataAlteracao");
    // The labels carry the hints of their fields: a mandatory field marks its label.
    const std::pair<const char*, const char*> rotulos[] = {
        {"lblDataNascimento", "datanascimento"}, {"lblSexo", "sexo"},
        {"lblNatural", "localNascimento"},       {"lblEstado", "ufOrigem"},
        {"lblNacionalidade", "codnacionalidade"}, {"lblEscolaridade", "idescolaridade"},
        {"lblEstadoCivil", "estadoCivil"},       {"lblTelefone", "fone_numero"},
        {"lblCelular", "celular_numero"},        {"lblDDD", "fone_ddd"},
        {"lblDDDCel", "celular_ddd"},            {"lblEmail", "emailPessoal"},
    };
    const char* textos[] = {"Data de nascimento", "Sexo", "Natural", "Estado", "País de nacionalidade", "Escolaridade",
                            "Estado Civil", "Telefone fixo", "Telefone celular", "DDD", "DDD", "E-mail pessoal"};
    for (size_t i = 0; i < std::size(rotulos); ++i)
    {
        auto* l = Create<TIWLabelRH>(rotulos[i].first);
        l->Caption = textos[i];
        l->Hint = rotulos[i].second;
    }

    dsTempFoto.DataSet = &tmpFoto;
    imgRegionFoto = Create<TIWDBImageRH>("imgRegionFoto");
    imgRegionFoto->DataSource = &dsTempFoto;
    imgRegionFoto->DataField = "foto";
    imgRegionFoto->AltText = "Foto do candidato";
    imgRegionFoto->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-big.png";
    abrirArquivo = Create<TIWFileUploaderRH>("abrirArquivo");
    textosUploader(abrirArquivo);
    abrirArquivo->setOnSubmit([this](TIWControl*) {
        abrirArquivoAsyncUploadCompleted();
        adicionarFoto();
    });
    lnkEnviarFoto = criarBotao(*this, "lnkEnviarFoto", "", "", "fa fa-camera fa-camera-big", TIconPosition::ipOnly,
                               [this](TIWControl*) { lnkEnviarFotoClick(); });
    // The photo's buttons and the first step's "Voltar" show their icons alone: they are named for screen readers.
    lnkEnviarFoto->ExtraTagParams = {"aria-label=Enviar foto"};
    lnkExcluirFoto = criarBotao(*this, "lnkExcluirFoto", "", "btn btn-default btn-sm", "fa fa-trash-o",
                                TIconPosition::ipOnly, [this](TIWControl*) { lnkExcluirFotoClick(); });
    // A title, not an aria-label: disabled, the link is no link and may not carry one.
    lnkExcluirFoto->ExtraTagParams = {"title=Excluir foto"};
    for (TIWLinkRH* l : {lnkVoltar, lnkVoltar2})
    {
        l->OnClick = [this](TIWControl*) { lnkVoltarClick(); };
        l->ExtraTagParams.push_back("aria-label=Voltar");
    }
}

TwebCadastroCandidatoDadosPessoais::~TwebCadastroCandidatoDadosPessoais()
{
    limparTmpImageFile();
    dsTempFoto.DataSet = nullptr;
}

void TwebCadastroCandidatoDadosPessoais::load()
{
    lnkEnviarFoto->Caption = "";
    lnkEnviarFoto->Hint = "Enviar foto";
    lnkExcluirFoto->Caption = "Excluir foto";
    abrirArquivo->Accept = StringReplace(kExtensoes, ".", ",.", true).substr(1);
    preencherCombo(cmbEstadoCivil, putEstadoCivil);
    preencherCombo(cmbEstadoOrigem, putEstados);
    preencherCombo(cmbSexo, putSexos);
    preencherCombo(cmbNacionalidade, putNacionalidades);
    addMask(txtCpf, "mask-cpf");
    txtDataNascimento->Css = "form-control datepicker mask-data";
    erro = txtNome;
    lnkExcluirFoto->Enabled = false;
    addCssExtraHeader(this, "candidatoCadastroDadosPessoais.css");
}

void TwebCadastroCandidatoDadosPessoais::confirmacaoFoto(bool existe)
{
    lnkExcluirFoto->Enabled = existe;
    lnkEnviarFoto->ConfirmationText = existe ? kConfirmarFoto : "";
}

void TwebCadastroCandidatoDadosPessoais::setup()
{
    lnkVoltar->Caption = lnkVoltar2->Caption = "";
    if (!MontarQuery && qryFotoCand)
    {
        putDataSetTmp(tmpFoto, *qryFotoCand);
        MontarQuery = true;
        confirmacaoFoto(!tmpFoto.IsEmpty() && !tmpFoto.FieldByName("foto").IsNull());
    }
    {
        TStrings escolaridades;
        putIdNome(escolaridades, "tabela_grauescolaridades", "ordem");
        preencherCombo(cmbLookUpEscolaridade, escolaridades);
    }
    txtCpf->Enabled = false;
    txtCpf->ReadOnly = true;
    carregarCampos();
}

void TwebCadastroCandidatoDadosPessoais::carregarCampos()
{
    TDataSet* ds = DataSource1.DataSet;
    if (!ds)
        return;
    auto texto = [ds](const char* campo) { return Trim(ds->FieldByName(campo).AsString()); };
    auto data = [ds](const char* campo) {
        const TField& f = ds->FieldByName(campo);
        return f.IsNull() ? std::string() : FormatDateTime("dd/mm/yyyy", f.AsDateTime());
    };
    txtCpf->Text = texto("cpf");
    lblDataCadastro->Caption = data("dataCadastro");
    lblDataAlteracao->Caption = data("dataAlteracao");
    txtSenha->Text.clear();
    txtConfirmarSenha->Text.clear();
    if (texto("nome").empty())
        return;
    txtNome->Text = texto("nome");
    txtDataNascimento->Text = data("dataNascimento");
    selecionarCodigo(cmbSexo, texto("sexo"));
    txtNatural->Text = texto("localNascimento");
    selecionarCodigo(cmbEstadoOrigem, texto("ufOrigem"));
    selecionarCodigo(cmbNacionalidade, texto("idPaisNacionalidade"));
    selecionarCodigo(cmbLookUpEscolaridade, texto("idEscolaridade"));
    selecionarCodigo(cmbEstadoCivil, texto("estadoCivil"));
    // A DDD of two blanks is no DDD.
    txtDDD->Text = texto("fone_ddd");
    txtTelefone->Text = texto("fone_numero");
    txtDDDCel->Text = texto("celular_ddd");
    txtCelular->Text = texto("celular_numero");
    txtEmailPessoa->Text = texto("emailPessoal");
    SetDeficiencia(ds->FieldByName("deficiente").AsString());
    txtDefObservacao->Text = ds->FieldByName("deficiente_observacoes").AsString();
}

std::string TwebCadastroCandidatoDadosPessoais::GetDeficiencia() const
{
    std::string letras;
    for (const TDeficiencia& d : kDeficiencias)
        if ((this->*d.caixa)->Checked)
            letras += d.letra;
    return letras;
}

void TwebCadastroCandidatoDadosPessoais::SetDeficiencia(const std::string& valor)
{
    const std::string letras = UpperCase(Trim(valor));
    for (const TDeficiencia& d : kDeficiencias)
        (this->*d.caixa)->Checked = !letras.empty() && letras.find(d.letra) != std::string::npos;
}

void TwebCadastroCandidatoDadosPessoais::getup()
{
    TDataSet* ds = candidato();
    if (!ds)
        return;
    TField& nascimento = ds->FieldByName("dataNascimento");
    const TDataDigitada lida = lerDataDigitada(Trim(txtDataNascimento->Text));
    if (!Trim(txtDataNascimento->Text).empty() && lida.valida())
        nascimento.setAsDateTime(lida.data);
    else
        nascimento.Clear();
    ds->FieldByName("nome").setAsString(textoDigitado(txtNome->Text, 70));
    ds->FieldByName("localNascimento").setAsString(textoDigitado(txtNatural->Text, 50));
    ds->FieldByName("fone_ddd").setAsString(textoDigitado(txtDDD->Text, 2));
    ds->FieldByName("celular_ddd").setAsString(textoDigitado(txtDDDCel->Text, 2));
    ds->FieldByName("emailPessoal").setAsString(textoDigitado(txtEmailPessoa->Text, 60));
    ds->FieldByName("fone_numero").setAsString(textoDigitado(RetiraSimbolos(Trim(txtTelefone->Text), ""), 9));
    ds->FieldByName("celular_numero").setAsString(textoDigitado(RetiraSimbolos(Trim(txtCelular->Text), ""), 9));
    ds->FieldByName("estadoCivil").setAsString(codigoCombo(cmbEstadoCivil));
    ds->FieldByName("sexo").setAsString(codigoCombo(cmbSexo));
    ds->FieldByName("ufOrigem").setAsString(codigoCombo(cmbEstadoOrigem));
    setInteiroOuNulo(ds->FieldByName("idPaisNacionalidade"), codigoCombo(cmbNacionalidade));
    setInteiroOuNulo(ds->FieldByName("idEscolaridade"), codigoCombo(cmbLookUpEscolaridade));
    if (const std::string letras = GetDeficiencia(); letras.empty())
        ds->FieldByName("deficiente").Clear();
    else
        ds->FieldByName("deficiente").setAsString(letras);
    ds->FieldByName("deficiente_observacoes").setAsString(textoDigitado(txtDefObservacao->Text, kTamanhoObservacao));
    // A new candidate enters the talent bank, registered through the web.
    if (Trim(ds->FieldByName("status").AsString()).empty())
        ds->FieldByName("status").setAsString("B");
    if (Trim(ds->FieldByName("formaInscricao").AsString()).empty())
        ds->FieldByName("formaInscricao").setAsString("W");
}

bool TwebCadastroCandidatoDadosPessoais::validar()
{
    TDataSet* ds = DataSource1.DataSet;
    if (Trim(txtNome->Text).empty())
        return falhar("Nome não informado", txtNome);
    if (TIWEditRH* longa =
            caixaExcedida({txtNome, txtNatural, txtDDD, txtTelefone, txtDDDCel, txtCelular, txtEmailPessoa}))
        return falhar(mensagemTextoLongo(longa->MaxLength), longa);
    if (Utf8ParaU32(Trim(txtDefObservacao->Text)).size() > static_cast<size_t>(kTamanhoObservacao))
        return falhar(mensagemTextoLongo(kTamanhoObservacao), txtDefObservacao);
    // A typed date that is no date is said to be so: read as blank, it would be reported as not given.
    if (!Trim(txtDataNascimento->Text).empty() && !validaDataEdit(Trim(txtDataNascimento->Text), "Data de nascimento"))
    {
        erro = txtDataNascimento;
        return false;
    }
    if (const TDataDigitada nascimento = lerDataDigitada(Trim(txtDataNascimento->Text));
        nascimento.valida() && Idade(nascimento.data) < kIdadeMinimaTrabalho)
        return falhar("O candidato deve ter pelo menos 14 anos, a idade mínima para trabalhar (como aprendiz). "
                      "Confira a data de nascimento.",
                      txtDataNascimento);
    std::string mensagem;
    if (!validarCamposObrigatorios("candidatos", mensagem))
        return falhar(mensagem);
    const std::string email = Trim(txtEmailPessoa->Text);
    if (!email.empty() && !validarEmail(email))
        return falhar("E-mail inválido", txtEmailPessoa);
    if (email.empty())
        return falhar("E-mail não informado", txtEmailPessoa);
    if (!txtDDD->Text.empty() && Utf8ParaU32(txtDDD->Text).size() < 2)
        return falhar("O DDD do telefone não é válido", txtDDD);
    if (!txtDDDCel->Text.empty() && Utf8ParaU32(txtDDDCel->Text).size() < 2)
        return falhar("O DDD do celular não é válido", txtDDDCel);
    if (!txtSenha->Text.empty() && txtConfirmarSenha->Text != txtSenha->Text)
        return falhar("As senhas informadas não estão corretas", txtConfirmarSenha);
    if (!Trim(txtSenha->Text).empty() && !validarSenhaPortal(Trim(txtSenha->Text), mensagem))
        return falhar(mensagem, txtSenha);
    // A password whose stored form would not fit its column is refused here rather than failing the save.
    if (!Trim(txtSenha->Text).empty() && !senhaCabe(txtSenha->Text, "CAN"))
        return falhar(textoTamanhoMaxSenha("CAN"), txtSenha);
    if (Trim(txtSenha->Text).empty() && (!ds || Trim(ds->FieldByName("portal_senha").AsString()).empty()))
        return falhar("Você deve definir uma senha", txtSenha);
    return true;
}

void TwebCadastroCandidatoDadosPessoais::salvar()
{
    TDataSet* ds = candidato();
    // A candidate who changes his password ends his other sessions, as a reset does; a newcomer has none yet.
    const bool senhaTrocada =
        ds && !Trim(txtSenha->Text).empty() && ds->State() != TDataSetState::dsInsert && Id > 0;
    // The password reaches the row only once the step is valid: a refused one must not count as stored.
    if (ds && !Trim(txtSenha->Text).empty())
        ds->FieldByName("portal_senha").setAsString(embaralhar(txtSenha->Text));
    TwebCadastroCandidato::salvar();
    if (!salvou)
        return;
    salvarFoto();
    if (senhaTrocada)
        encerrarOutrasSessoes("CAN", Id);
}

void TwebCadastroCandidatoDadosPessoais::salvarFoto()
{
    if (Id <= 0 || !MontarQuery || !fFotoMexida)
        return;
    if (tmpFoto.IsEmpty() || tmpFoto.FieldByName("foto").IsNull())
    {
        gravarFotoCandidato(Id, std::nullopt);
        confirmacaoFoto(false);
    }
    else
    {
        tmpFoto.First();
        gravarFotoCandidato(Id, tmpFoto.FieldByName("foto").AsString());
    }
    // Only once written: a write that failed is tried again by the next save.
    fFotoMexida = false;
    if (qryFotoCand)
    {
        dsFotoCand.DataSet = nullptr;
        qryFotoCand = abrirFotoCandidato(Id);
        dsFotoCand.DataSet = qryFotoCand.get();
    }
}

std::string guardarFotoEnviada(TIWFileUploaderRH* uploader, const std::string& pastaCache)
{
    if (!uploader->HasFile())
        return {};
    const std::string nome = uploader->FileName();
    const size_t ponto = nome.rfind('.');
    const std::string extensao = ponto == std::string::npos ? std::string() : LowerCase(nome.substr(ponto));
    const std::string permitidas = kExtensoes;
    // Every allowed extension stands whole in the list, between dots.
    if (extensao.size() < 2 || (permitidas + ".").find(extensao + ".") == std::string::npos)
    {
        UserMessage(kSelecioneExtensao, "Atenção");
        uploader->ReleaseFile();
        return {};
    }
    return guardarEnvio(uploader, pastaCache, extensao);
}

void converterFotoEnviada(const std::string& caminho, TDataSet& tmpFoto)
{
    const std::optional<std::string> bytes = lerArquivo(caminho);
    try
    {
        if (!bytes)
            throw EImagemInvalida("arquivo não lido");
        // Decoded off the page's worker, below the pages' priority; a photo the queue has no room for is sent again.
        std::string foto;
        const TIWApplication* app = WebApplication();
        if (!FilaDecodificacao().Executar(app ? app->ClientAddress() : std::string(),
                                          [&] { foto = converterFoto(*bytes); }))
        {
            UserMessage(kFotosDemais, "Atenção");
            return;
        }
        if (tmpFoto.IsEmpty())
            tmpFoto.Append();
        else
        {
            tmpFoto.First();
            tmpFoto.Edit();
        }
        if (foto.size() > kMaxBytes)
        {
            tmpFoto.Cancel();
            UserMessage(kLimite, "Atenção");
        }
        else
        {
            tmpFoto.FieldByName("foto").setAsString(foto);
            tmpFoto.Post();
        }
    }
    catch (const EImagemGrande&)
    {
        UserMessage(kLimite, "Atenção");
    }
    catch (const EImagemInvalida&)
    {
        UserMessage(kSoPermitidos, "Atenção");
    }
    catch (const std::exception& ex)
    {
        if (tmpFoto.State() != TDataSetState::dsBrowse && tmpFoto.Active())
            tmpFoto.Cancel();
        UserMessage(std::string("Ocorreu um erro ao tentar incluir a imagem. Descrição do erro: ") + ex.what(),
                    "Atenção");
    }
}

void TwebCadastroCandidatoDadosPessoais::abrirArquivoAsyncUploadCompleted()
{
    limparTmpImageFile();
    tmpImageFile = guardarFotoEnviada(abrirArquivo, Application().CacheDir());
}

void TwebCadastroCandidatoDadosPessoais::abrirArquivoAsyncUploadError()
{
    abrirArquivo->ReleaseFile();
}

void TwebCadastroCandidatoDadosPessoais::limparTmpImageFile()
{
    apagarEnvio(tmpImageFile);
}

void TwebCadastroCandidatoDadosPessoais::adicionarFoto(bool clique)
{
    std::error_code e;
    if (Trim(tmpImageFile).empty() || !std::filesystem::exists(tmpImageFile, e))
    {
        limparTmpImageFile();
        if (clique)
            UserMessage(kSelecioneExtensao, "Atenção");
        return;
    }
    if (!MontarQuery)
    {
        putDataSetTmp(tmpFoto, *abrirFotoCandidato(Id));
        MontarQuery = true;
    }
    fFotoMexida = true;
    converterFotoEnviada(tmpImageFile, tmpFoto);
    if (!clique)
        lnkExcluirFoto->Enabled = !tmpFoto.IsEmpty();
    limparTmpImageFile();
}

void TwebCadastroCandidatoDadosPessoais::lnkEnviarFotoClick()
{
    adicionarFoto(true);
}

void TwebCadastroCandidatoDadosPessoais::lnkExcluirFotoClick()
{
    if (!MontarQuery || tmpFoto.IsEmpty())
        return;
    tmpFoto.First();
    tmpFoto.Delete();
    fFotoMexida = true;
    confirmacaoFoto(false);
    abrirArquivo->Enabled = true;
}

void TwebCadastroCandidatoDadosPessoais::lnkVoltarClick()
{
    executarContinuarVoltar(tVoltar);
    if (comLogin())
        CreateWebForm("TWebHomeCandidato")->Show();
    else
        CreateWebForm("TWebPortalCandidato")->Show();
}
