#include "wCadastroCandidato.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "IWComboboxRH.h"
#include "IWDBImageRH.h"
#include "IWEditRH.h"
#include "IWFileUploaderRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWServer.h"
#include "TStrings.h"
#include "Texto.h"
#include "uCurriculoCandidato.h"
#include "Util.h"
#include "uEncrypt.h"
#include "funcoes.h"
#include "uFuncoesExtras.h"
#include "uMenu.h"
#include "QueryBuilder.h"
#include "uWebLogin.h"
#include "wAcessoWeb.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

#include <filesystem>

namespace
{

// The session's registration in progress: the CPF the entry page checked, the day it started and, once the first
// step saved, the id of the row it created.
constexpr const char* kRegistro = "TwebCadastroCandidato";
constexpr const char* kSemPermissao = "Você não tem permissão para acessar essa funcionalidade";

struct TPasso
{
    const char* classe;
    const char* titulo;
    const char* icone;
    // The access point of the candidate view; none for the personal data, always present.
    const char* ponto;
    void (TwebCadastroCandidato::*click)();
};

constexpr const char* kClasseAtributos = "TwebCadastroCandidatoAtributos";

const TPasso kPassos[] = {
    {kClasseCurriculo, "Dados pessoais", "fa-user", nullptr, &TwebCadastroCandidato::clickDadosPessoais},
    {"TwebCadastroCandidatoEnderecoContato", "Endereço", "fa-building", "cadastro_Endereco_contato",
     &TwebCadastroCandidato::clickEnderecoContatos},
    {"TwebCadastroCandidatoPerfilApresentacao", "Perfil/Apresentação", "fa-list-alt", "cadastro_perfil_apresentacao",
     &TwebCadastroCandidato::clickPerfilApresentacao},
    {"TWebCadastroCandidatoCursosFormacao", "Cursos/Formação", "fa-graduation-cap", "cadastro_cursos_formacao",
     &TwebCadastroCandidato::clickCursosFormacoes},
    {"TwebCadastroCandidatoExperiencias", "Experiências Prof.", "fa-plus-square-o", "cadastro_experiencias_prof",
     &TwebCadastroCandidato::clickExperienciasProfissionais},
    {"TwebCadastroCandidatoPretensoesCargos", "Pretensões/Cargos", "fa-eye", "cadastro_pretencao_cargo",
     &TwebCadastroCandidato::clickPretensoesCargos},
    {kClasseAtributos, "", "fa-info", "cadastro_atributos", &TwebCadastroCandidato::clickOutrosAtributos},
    {"TWebCadastroCandidatoHabilidades", "Habilidades", "fa-dropbox", "cadastro_habilidades",
     &TwebCadastroCandidato::clickHabilidades},
    {"TwebCadastroCandidatoCompetencias", "Competências", "fa-thumbs-o-up", "cadastro_competencias",
     &TwebCadastroCandidato::clickCompetencias},
    {"TwebCadastroCandidatoIdiomas", "Idiomas", "fa-comments-o", "cadastro_idiomas",
     &TwebCadastroCandidato::clickIdiomas},
    {"TwebCadastroCandidatoDisponibilidade", "Disponibilidade", "fa-clock-o", "cadastro_disponibilidade",
     &TwebCadastroCandidato::clickDisponibilidade},
    {"TWebCadastroCandidatoCurriculo", "Currículo(Anexo)", "fa-paperclip", "cadastro_curriculo",
     &TwebCadastroCandidato::clickCurriculo},
};

bool editando(const TDataSet* ds)
{
    return ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
}

} // namespace

// Combo boxes.

void preencherCombo(TIWComboboxRH* combo, TStrings& itens)
{
    combo->Clear();
    combo->RequireSelection = false;
    combo->NoSelectionText = "";
    for (int i = 0; i < itens.Count(); ++i)
    {
        const TItemBase* item = itens.Objects(i);
        combo->AddItem(itens.Strings(i),
                       item ? std::make_unique<TItem>(item->getCodigo(), item->getNome()) : nullptr);
    }
    combo->ItemIndex = -1;
}

void preencherCombo(TIWComboboxRH* combo, void (*lista)(TStrings&))
{
    TStrings itens;
    lista(itens);
    preencherCombo(combo, itens);
    freeListItems(&itens);
}

std::string codigoCombo(const TIWComboboxRH* combo)
{
    const TItemBase* item = combo->ItemIndex >= 0 ? combo->Objects(combo->ItemIndex) : nullptr;
    return item ? item->getCodigo() : std::string();
}

void selecionarCodigo(TIWComboboxRH* combo, const std::string& codigo)
{
    combo->ItemIndex = -1;
    const std::string procurado = Trim(codigo);
    if (procurado.empty())
        return;
    for (int i = 0; i < static_cast<int>(combo->Items.size()); ++i)
        if (const TItemBase* item = combo->Objects(i); item && Trim(item->getCodigo()) == procurado)
        {
            combo->ItemIndex = i;
            return;
        }
}

// The frame.

TwebCadastroCandidato::TwebCadastroCandidato(TIWApplication& app) : TWebModeloCadastro(app)
{
    Title = "Currículo";
}

TwebCadastroCandidato::~TwebCadastroCandidato()
{
    DataSource1.DataSet = nullptr;
    dsFotoCand.DataSet = nullptr;
    menu.reset();
}

int32_t TwebCadastroCandidato::idCandidatoSessao(const TUserSession* s)
{
    if (!s)
        return -1;
    if (const TWebUser* u = s->getWebUser(aCandidato))
        return u->getId();
    if (!s->ContainsParametro(kRegistro, "cpf"))
        return -1;
    Variant id;
    return s->tryGetValorParametro(kRegistro, "id", id) && !id.isNullOrEmpty() ? static_cast<int32_t>(id.asInteger())
                                                                                : 0;
}

bool TwebCadastroCandidato::comLogin() const
{
    const TUserSession* s = sessao();
    return s && s->isAcessivel(aCandidato);
}

void TwebCadastroCandidato::CheckAccess()
{
    TUserSession* s = sessao();
    if (idCandidatoSessao(s) < 0)
        throw EIWAccessDenied(mensagemLoginRequerido(aCandidato), true);
    const TAcessoWeb* visao = s->getAcessosCandidato();
    // The edit of a registered candidate is the view's "editar_curriculo"; each step has its point besides.
    if (comLogin() && !TPontosAcesso("editar_curriculo").abertoPor(visao))
        throw EIWAccessDenied(kSemPermissao, false);
    if (const std::string ponto = pontoAcessoPasso(); !ponto.empty() && !TPontosAcesso(ponto).abertoPor(visao))
        throw EIWAccessDenied(kSemPermissao, false);
}

void TwebCadastroCandidato::setIdCandidato(int32_t id)
{
    // The session decides (Show); the id given is only the opener's view of it.
    Id = id;
}

void TwebCadastroCandidato::iniciarRegistro(TUserSession& s, const std::string& novoCpf, TDateTime data)
{
    s.removeParametro(kRegistro, "id");
    s.addParametro(kRegistro, "cpf", Variant(novoCpf));
    s.addParametro(kRegistro, "dataAtual", Variant(data));
    s.beginWizardControl();
}

void TwebCadastroCandidato::iniciarCurriculo(const std::string& novoCpf, TDateTime data)
{
    // A registration the entry page started already is not started again (its row may exist).
    TUserSession* s = sessao();
    Variant atual;
    if (s && !(s->tryGetValorParametro(kRegistro, "cpf", atual) && atual.asString() == novoCpf))
        iniciarRegistro(*s, novoCpf, data);
}

void TwebCadastroCandidato::IWAppFormCreate()
{
    TWebModeloCadastro::setRotinaCamposObrigatorios(reloadRotina.empty() ? kRotinaCandidato : reloadRotina);
    TWebModeloCadastro::IWAppFormCreate();
    abaDefault = "CA";
    if (!comLogin())
        loginForcado = aCandidato;
    disableTitle();
    imgFotoUsuario->DataSource = &dsFotoCand;
    imgFotoUsuario->DataField = "foto";
    imgFotoUsuario->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-mini.png";
    for (TIWLinkRH* l : {lnkCandidato, lnkCandidatoMobile})
        l->OnClick = [this](TIWControl*) { lnkCandidatoClick(); };
    for (TIWLinkRH* l : {lnkColaborador, lnkColaboradorMobile, lnkGestor, lnkGestorMobile})
        l->ConfirmationText = "Ao sair algumas informações podem ser perdidas. Deseja continuar?";
}

void TwebCadastroCandidato::IWAppFormRender()
{
    TWebModeloCadastro::IWAppFormRender();
    enableAba("CA");
    drawAbasEnabled();
    // During a registration nobody is logged in yet: once the personal data are saved, the header names the newcomer.
    if (!comLogin() && Id > 0 && qryCandidato && !qryCandidato->IsEmpty())
    {
        TWebUser novo;
        novo.setNome(Trim(qryCandidato->FieldByName("nome").AsString()));
        if (!novo.getNome().empty())
        {
            // As a logged-in candidate's: his first name, and his name with the first surname.
            lblUsuarioApelido->Caption = PrimeiraLetraMaiscula(novo.getNome().substr(0, novo.getNome().find(' ')));
            lblUsuario->Caption = novo.getNomeSobrenome();
        }
    }
}

void TwebCadastroCandidato::Show()
{
    TUserSession* s = sessao();
    Id = idCandidatoSessao(s);
    if (Id < 0)
        return;
    if (!comLogin())
    {
        Variant v;
        if (s->tryGetValorParametro(kRegistro, "cpf", v))
            cpf = v.asString();
        if (s->tryGetValorParametro(kRegistro, "dataAtual", v))
            dataAtual = v.asDateTime();
    }
    DataSource1.DataSet = nullptr;
    qryCandidato = abrirCandidatoCadastro(Id);
    DataSource1.DataSet = qryCandidato.get();
    if (!qryCandidato->IsEmpty())
        qryCandidato->Edit();
    else if (comLogin())
    {
        // The candidate's row went while he was logged in.
        efetuarLogOut();
        UserMessage(kCandidatoPerdido, "Atenção");
        return;
    }
    else
    {
        qryCandidato->Append();
        qryCandidato->FieldByName("dataCadastro").setAsDateTime(dataAtual);
        qryCandidato->FieldByName("cpf").setAsString(cpf);
    }
    dsFotoCand.DataSet = nullptr;
    qryFotoCand = abrirFotoCandidato(Id);
    dsFotoCand.DataSet = qryFotoCand.get();
    TWebModeloCadastro::Show();
}

TDataSet* TwebCadastroCandidato::candidato()
{
    TDataSet* ds = DataSource1.DataSet;
    if (!ds || !ds->Active())
        return nullptr;
    if (editando(ds))
        return ds;
    if (!ds->IsEmpty())
        ds->Edit();
    else if (!comLogin())
    {
        ds->Append();
        ds->FieldByName("dataCadastro").setAsDateTime(dataAtual);
        ds->FieldByName("cpf").setAsString(cpf);
    }
    else
        return nullptr;
    return ds;
}

bool TwebCadastroCandidato::falhar(const std::string& mensagem, TIWControl* controle)
{
    UserMessage(mensagem, "Atenção");
    erro = controle;
    return false;
}

void TwebCadastroCandidato::salvar()
{
    TDataSet* ds = DataSource1.DataSet;
    if (!editando(ds))
        return;
    ds->FieldByName("dataAlteracao").setAsDateTime(DateOf(getDataHoraServidor()));
    if (ds->State() != TDataSetState::dsInsert)
    {
        TWebModeloCadastro::salvar();
        return;
    }
    TUserSession* s = sessao();
    salvou = false;
    try
    {
        if (!inserirCandidatoNovo(*qryCandidato))
        {
            // Registered meanwhile (another session, another tab): this registration ends where it started.
            ds->Cancel();
            if (s)
            {
                s->removeParametro(kRegistro, "cpf");
                s->removeParametro(kRegistro, "id");
                s->removeParametro(kRegistro, "dataAtual");
            }
            CreateWebForm("TWebPortalCandidato")->Show();
            UserMessage("O CPF já está cadastrado!", "Atenção");
            return;
        }
    }
    catch (const EBaseException& e)
    {
        UserMessage("Erro no cadastro: as informações deste passo não foram gravadas.\n\rErro ocorrido: " +
                        TIWServer::UserErrorMessage(e, "cadastro em " + ClassName()),
                    "Erro no cadastro", 16);
        return;
    }
    Id = static_cast<int32_t>(ds->FieldByName("id").AsInteger());
    salvou = true;
    // The row makes the session his: an id someone else knew before is of no use now.
    TWebLogin::renovarIdSessao();
    if (s)
    {
        s->addParametro(kRegistro, "id", Variant(static_cast<int64_t>(Id)));
        s->addItemWizard(ClassName());
    }
}

void TwebCadastroCandidato::setMenu()
{
    TUserSession* s = sessao();
    TAcessoWeb* visao = s ? s->getAcessosCandidato() : nullptr;
    menu.reset();
    menu = std::make_unique<TWebMenu>(visao, this, lstMenu);
    const std::string grupo = "Editar currículo";
    menu->addParent(grupo, "fa-archive");
    for (const TPasso& p : kPassos)
    {
        TNotifyEvent click = [this, acao = p.click](TIWControl*) { (this->*acao)(); };
        std::string titulo = p.titulo;
        if (!p.ponto)
        {
            menu->addWizard("dados_pessoais", p.classe, titulo, std::move(click), grupo, p.icone);
            continue;
        }
        const TPontoAcesso* ponto = visao ? visao->getPontoAcesso(p.ponto) : nullptr;
        if (!menu->temAcesso(ponto))
            continue;
        if (std::string(p.classe) == kClasseAtributos)
        {
            titulo = tituloPassoAtributos();
            if (titulo.empty())
                continue;
        }
        menu->addWizard(ponto, p.classe, titulo, std::move(click), grupo, p.icone);
    }
    menu->setConcluirClick([this](TIWControl*) { concluirCadastro(); });
    menu->montarMenu();
    processarWizardDiv();
}

TIWAppForm* TwebCadastroCandidato::abrirPasso(const std::string& classe)
{
    const TIWFormClass* registrada = TIWFormRegistry::Find(classe);
    if (!registrada)
        return nullptr;
    TIWAppForm* pagina = CreateWebForm(*registrada);
    if (auto* p = dynamic_cast<TwebCadastroCandidato*>(pagina))
        p->Id = idCandidatoSessao(p->sessao());
    pagina->Show();
    return pagina;
}

void TwebCadastroCandidato::passo(const std::string& classe)
{
    if (!validarEstado())
        return;
    abrirPasso(classe);
}

void TwebCadastroCandidato::clickDadosPessoais() { passo(kPassos[0].classe); }
void TwebCadastroCandidato::clickEnderecoContatos() { passo(kPassos[1].classe); }
void TwebCadastroCandidato::clickPerfilApresentacao() { passo(kPassos[2].classe); }
void TwebCadastroCandidato::clickCursosFormacoes() { passo(kPassos[3].classe); }
void TwebCadastroCandidato::clickExperienciasProfissionais() { passo(kPassos[4].classe); }
void TwebCadastroCandidato::clickPretensoesCargos() { passo(kPassos[5].classe); }
void TwebCadastroCandidato::clickOutrosAtributos() { passo(kPassos[6].classe); }
void TwebCadastroCandidato::clickHabilidades() { passo(kPassos[7].classe); }
void TwebCadastroCandidato::clickCompetencias() { passo(kPassos[8].classe); }
void TwebCadastroCandidato::clickIdiomas() { passo(kPassos[9].classe); }
void TwebCadastroCandidato::clickDisponibilidade() { passo(kPassos[10].classe); }
void TwebCadastroCandidato::clickCurriculo() { passo(kPassos[11].classe); }

void TwebCadastroCandidato::concluirCadastro()
{
    TUserSession* s = sessao();
    if (!s)
        return;
    if (comLogin())
        alteracao = true;
    else
    {
        const TDataSet* ds = DataSource1.DataSet;
        if (!ds || ds->IsEmpty() || Id <= 0)
            return;
        const std::string login = Trim(qryCandidato->FieldByName("cpf").AsString());
        const std::string senha = AnsiParaUtf8(
            Descriptografar(Utf8ParaAnsi(qryCandidato->FieldByName("portal_senha").AsString()), getChaveCripto()));
        bool ok = false;
        {
            TWebLogin servico("CAN", true);
            ok = servico.login(login, senha);
        }
        if (!ok || !s->isAcessivel(aCandidato))
            return;
        s->removeParametro(kRegistro, "cpf");
        s->removeParametro(kRegistro, "id");
        s->removeParametro(kRegistro, "dataAtual");
    }
    concluido = true;
    CreateWebForm("TWebHomeCandidato")->Show();
    UserMessage(alteracao ? "Alterações realizadas com sucesso." : "Cadastro realizado com sucesso.", "Sucesso");
}

void TwebCadastroCandidato::lnkCandidatoClick()
{
    TUserSession* s = sessao();
    if (comLogin())
    {
        s->setAtualUser(aCandidato);
        CreateWebForm("TWebHomeCandidato")->Show();
        return;
    }
    clickDadosPessoais();
}

std::string textoDigitado(const std::string& texto, int maximo)
{
    std::string t = Trim(texto);
    if (maximo <= 0)
        return t;
    const std::u32string u = Utf8ParaU32(t);
    if (u.size() <= static_cast<size_t>(maximo))
        return t;
    return Trim(U32ParaUtf8(std::u32string_view(u).substr(0, static_cast<size_t>(maximo))));
}

TIWEditRH* caixaExcedida(std::initializer_list<TIWEditRH*> caixas)
{
    for (TIWEditRH* c : caixas)
        if (c->MaxLength > 0 && Utf8ParaU32(Trim(c->Text)).size() > static_cast<size_t>(c->MaxLength))
            return c;
    return nullptr;
}

std::string mensagemTextoLongo(int maximo)
{
    return "O texto informado excede o limite de " + std::to_string(maximo) + " caracteres";
}

bool cepDigitadoValido(const std::string& texto)
{
    const std::string digitos = RetiraSimbolos(Trim(texto), "");
    return digitos.empty() || (digitos.size() == 8 && digitos.find_first_not_of("0123456789") == std::string::npos);
}

void putIdNome(TStrings& lista, const std::string& tabela, const std::string& ordem)
{
    TQueryBuilder builder(tabela);
    builder.setFields("id, nome");
    builder.setOrderBy(ordem);
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
    {
        const std::string nome = Trim(q->FieldByName("nome").AsString());
        lista.AddObject(nome, std::make_unique<TItem>(Trim(q->FieldByName("id").AsString()), nome));
    }
}

std::string guardarEnvio(TIWFileUploaderRH* uploader, const std::string& pastaCache, const std::string& extensao)
{
    std::error_code erro;
    std::filesystem::create_directories(pastaCache, erro);
    std::string caminho = (std::filesystem::path(pastaCache) / getFileNameTemp(extensao)).string();
    try
    {
        uploader->SaveToFile(caminho);
    }
    catch (const std::exception&)
    {
        apagarEnvio(caminho);
    }
    uploader->ReleaseFile();
    return caminho;
}

void apagarEnvio(std::string& caminho)
{
    if (!Trim(caminho).empty())
    {
        std::error_code e;
        std::filesystem::remove(caminho, e);
    }
    caminho.clear();
}

TIWEditRH* TwebCadastroCandidato::caixa(const char* nome, const std::string& placeholder, int maximo, const char* hint,
                                        int ordem)
{
    auto* e = Create<TIWEditRH>(nome);
    e->Css = "form-control";
    e->PlaceHolder = placeholder;
    e->MaxLength = maximo;
    e->Hint = hint;
    e->TabOrder = ordem;
    return e;
}

TIWComboboxRH* TwebCadastroCandidato::combo(const char* nome, const char* hint, int ordem)
{
    auto* c = Create<TIWComboboxRH>(nome);
    c->Css = "form-control";
    c->Hint = hint;
    c->TabOrder = ordem;
    c->RequireSelection = false;
    c->NoSelectionText = "";
    return c;
}
