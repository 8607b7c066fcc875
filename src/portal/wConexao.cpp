#include "wConexao.h"

#include "Formatacao.h"
#include "IWApplication.h"
#include "IWComboboxRH.h"
#include "IWControls.h"
#include "IWEditRH.h"
#include "IWLinkRH.h"
#include "IWServer.h"
#include "IWTemplateProcessor.h"
#include "Texto.h"
#include "uArquivoConexao.h"
#include "uConnection.h"
#include "uPoolConexao.h"
#include "wIndex.h"
#include "wServerController.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

namespace
{

using TRelogio = std::chrono::steady_clock;

// Wrong codes a browser's session may type before its first wait, and the waits: the first, doubled after each further
// wrong code, up to the longest. The waits are each session's own: another user of the machine who keeps typing wrong
// codes makes only himself wait, never the installer, whose right code is read at once or after his own wait of at
// most a minute. A guesser gains nothing from new sessions either: the code has 64 bits, and new sessions from one
// address are made at a bounded rate.
constexpr int kCodigosLivres = 5;
constexpr std::chrono::seconds kPrimeiraEspera{30};
constexpr std::chrono::seconds kMaiorEspera{60};
// Sessions whose wrong codes are kept; past it, the one whose wait ended first is forgotten.
constexpr size_t kSessoesLembradas = 4096;

struct TTentativas
{
    int erros = 0;
    TRelogio::time_point lidoDe{};
};

struct TCodigoConfiguracao
{
    std::mutex mutex;
    std::string codigo;
    std::map<std::string, TTentativas> porSessao;
    std::function<void(const std::string&)> aviso;
    std::function<TRelogio::time_point()> relogio;
};

TCodigoConfiguracao& codigoConfiguracao()
{
    static TCodigoConfiguracao estado;
    return estado;
}

// Called with the lock taken.
std::string sortearCodigo(TCodigoConfiguracao& estado)
{
    estado.codigo = UpperCase(RandomHex(8));
    estado.porSessao.clear();
    if (estado.aviso)
        estado.aviso(estado.codigo);
    return estado.codigo;
}

std::chrono::seconds esperaApos(int erros)
{
    std::chrono::seconds espera = kPrimeiraEspera;
    for (int i = kCodigosLivres; i < erros && espera < kMaiorEspera; ++i)
        espera *= 2;
    return std::min(espera, kMaiorEspera);
}

// "30 segundos", "2 minutos": the wait rounded up to what the installer reads.
std::string textoEspera(std::chrono::seconds espera)
{
    const auto n = espera.count();
    if (n < 60)
        return std::to_string(n) + (n == 1 ? " segundo" : " segundos");
    const auto minutos = (n + 59) / 60;
    return std::to_string(minutos) + (minutos == 1 ? " minuto" : " minutos");
}

const char* const kSemConexao = "Não foi possível estabelecer uma conexão";

bool contem(const std::string& texto, std::initializer_list<const char*> trechos)
{
    for (const char* t : trechos)
        if (texto.find(t) != std::string::npos)
            return true;
    return false;
}

// What the typed connection got wrong, read from the failure's text (libpq's own, in the C locale, and the server's,
// in English or Portuguese); empty when the text names no cause the installer can fix here.
std::string causaDaFalha(const std::exception& e, const TParametrosConexao& p)
{
    const auto* base = dynamic_cast<const EBaseException*>(&e);
    const std::string detalhe = base && !base->originalMessage().empty() ? base->originalMessage() : e.what();
    const std::string servidor = p.servidor.empty() ? "deste computador" : "\"" + p.servidor + "\"";
    const std::string porta = p.porta.empty() ? "5432" : p.porta;
    if (detalhe == "Falha aplicando o esquema de dados.")
        return "O schema \"" + p.esquema + "\" não existe no banco de dados \"" + p.database + "\".";
    if (contem(detalhe, {"password authentication failed", "autenticação do tipo senha falhou", "no password supplied",
                         "nenhuma senha"}))
        return "O servidor recusou a senha do usuário \"" + p.usuario + "\": confira o usuário e a senha.";
    if (contem(detalhe, {"does not exist", "não existe"}) && contem(detalhe, {"database \"", "banco de dados \""}))
        return "O banco de dados \"" + p.database + "\" não existe no servidor " + servidor + ".";
    if (contem(detalhe, {"does not exist", "não existe"}) && contem(detalhe, {"role \""}))
        return "O usuário \"" + p.usuario + "\" não existe no servidor " + servidor + ".";
    if (contem(detalhe, {"could not translate host name"}))
        return "O endereço do servidor " + servidor + " não foi encontrado: confira o endereço.";
    if (contem(detalhe, {"Connection refused", "No such file or directory"}))
        return "Nenhum PostgreSQL atende na porta " + porta + " do servidor " + servidor +
               ": confira a porta e se o banco está em execução.";
    if (contem(detalhe, {"timeout expired", "timed out", "No route to host", "Network is unreachable"}))
        return "O servidor " + servidor + " não respondeu na porta " + porta +
               ": confira o endereço, a porta e a rede.";
    return {};
}

} // namespace

void setAvisoCodigoConfiguracao(std::function<void(const std::string&)> aviso)
{
    std::lock_guard lock(codigoConfiguracao().mutex);
    codigoConfiguracao().aviso = std::move(aviso);
}

void setRelogioCodigoConfiguracao(std::function<std::chrono::steady_clock::time_point()> relogio)
{
    std::lock_guard lock(codigoConfiguracao().mutex);
    codigoConfiguracao().relogio = std::move(relogio);
}

std::string novoCodigoConfiguracao()
{
    std::lock_guard lock(codigoConfiguracao().mutex);
    return sortearCodigo(codigoConfiguracao());
}

TConferenciaCodigo conferirCodigoConfiguracao(const std::string& codigo, const std::string& sessao)
{
    TCodigoConfiguracao& estado = codigoConfiguracao();
    std::lock_guard lock(estado.mutex);
    if (estado.codigo.empty())
    {
        sortearCodigo(estado);
        return {};
    }
    // A code typed during the session's wait is not read: answered at once, the guesser gains nothing by sending more.
    const TRelogio::time_point agora = estado.relogio ? estado.relogio() : TRelogio::now();
    const auto lembrada = estado.porSessao.find(sessao);
    if (lembrada != estado.porSessao.end() && agora < lembrada->second.lidoDe)
        return {false, std::chrono::ceil<std::chrono::seconds>(lembrada->second.lidoDe - agora)};
    if (EqualConstantTime(UpperCase(Trim(codigo)), estado.codigo))
    {
        if (lembrada != estado.porSessao.end())
            estado.porSessao.erase(lembrada);
        return {true};
    }
    if (lembrada == estado.porSessao.end() && estado.porSessao.size() >= kSessoesLembradas)
        estado.porSessao.erase(
            std::min_element(estado.porSessao.begin(), estado.porSessao.end(),
                             [](const auto& a, const auto& b) { return a.second.lidoDe < b.second.lidoDe; }));
    TTentativas& tentativas = estado.porSessao[sessao];
    if (++tentativas.erros >= kCodigosLivres)
        tentativas.lidoDe = agora + esperaApos(tentativas.erros);
    return {};
}

bool configuracaoPermitida(const TIWRequest& request)
{
    std::error_code ec;
    return !std::filesystem::exists(CONNECTION_FILE(), ec) && navegadorNoServidor(request);
}

TWebConexao::TWebConexao(TIWApplication& app) : TWebModeloNaoLogado(app)
{
    Title = "Conexão";
    processor->Template = "webConexao.html";
    cmbBanco = Create<TIWComboboxRH>("cmbBanco");
    auto campo = [this](const char* nome, const char* placeholder) {
        auto* edit = Create<TIWEditRH>(nome);
        edit->PlaceHolder = placeholder;
        edit->Css = "form-control";
        return edit;
    };
    txtServidor = campo("txtServidor", "Endereço do servidor, como 127.0.0.1");
    txtPorta = campo("txtPorta", "5432");
    txtDatabase = campo("txtDatabase", "Banco de dados");
    txtSchema = campo("txtSchema", "Schema");
    txtUsuario = campo("txtUsuario", "Usuário");
    txtSenha = campo("txtSenha", "Senha");
    txtSenha->PasswordPrompt = true;
    txtSenha->InputType = "password";
    txtCodigo = campo("txtCodigo", "Código de configuração");
    lnkTestar = Create<TIWLinkRH>("lnkTestar");
    lnkTestar->Caption = "Testar";
    lnkTestar->Css = "btn btn-default";
    lnkOK = Create<TIWLinkRH>("lnkOK");
    lnkOK->Caption = "Ok";
    lnkOK->Css = "btn btn-primary";
    imgLogoKV9 = Create<TIWImage>("imgLogoKV9");
    imgLogoKV9->Visible = false;
}

TWebConexao::~TWebConexao() = default;

// Reads no person's data; who may use it is decided by CheckAccess.
TGuardaPagina TWebConexao::guarda() const
{
    return {aAnonimo, {}, false};
}

// Asked when the page is created and before every event: once the file exists, or for a browser elsewhere, the page
// does nothing.
void TWebConexao::CheckAccess()
{
    TWebModeloNaoLogado::CheckAccess();
    if (!Application().InRequest() || !configuracaoPermitida(Application().Request()))
        throw EIWAccessDenied("O Quorinax encontra-se em manutenção. Tente acessá-lo mais tarde.", true);
}

void TWebConexao::IWAppFormCreate()
{
    TWebModeloNaoLogado::IWAppFormCreate();
    conexaoLocal = std::make_unique<TConnection>();
    // The portal connects to PostgreSQL only; the file keeps the provider code that stands for it.
    cmbBanco->Items = {"PostgreSQL"};
    cmbBanco->ItemIndex = 0;
    cmbBanco->NoSelectionText = "Servidor de banco de dados";
    cmbBanco->Css = "form-control";
    lnkTestar->OnClick = [this](TIWControl*) { testarConexao(true); };
    lnkOK->OnClick = [this](TIWControl*) { okClick(); };
}

void TWebConexao::IWAppFormRender()
{
    TWebModeloNaoLogado::IWAppFormRender();
    lnkLogOut->Visible = false;
    AddReadyLine("$('#" + cmbBanco->HTMLName() + "').focus();");
}

bool TWebConexao::portaValida()
{
    const std::string porta = Trim(txtPorta->Text);
    const int64_t numero = StrToIntDef(porta, -1);
    if (porta.empty() || (numero >= 1 && numero <= 65535 && porta.find_first_not_of("0123456789") == std::string::npos))
        return true;
    UserMessage("A porta deve ser um número de 1 a 65535.", Title);
    return false;
}

TParametrosConexao TWebConexao::parametrosDigitados() const
{
    TParametrosConexao p;
    p.servidor = Trim(txtServidor->Text);
    p.porta = Trim(txtPorta->Text);
    p.database = Trim(txtDatabase->Text);
    p.usuario = Trim(txtUsuario->Text);
    p.esquema = Trim(txtSchema->Text);
    return p;
}

bool TWebConexao::testarConexao(bool avisar)
{
    if (const TConferenciaCodigo codigo = conferirCodigoConfiguracao(txtCodigo->Text, Application().AppID());
        !codigo.aceito)
    {
        UserMessage(codigo.espera.count() > 0
                        ? "Muitas tentativas com código de configuração inválido. Aguarde " +
                              textoEspera(codigo.espera) + " e tente novamente."
                        : "Código de configuração inválido. Use o código que o programa mostrou ao iniciar.",
                    Title);
        return false;
    }
    if (!portaValida())
        return false;
    bool ok = false;
    const TParametrosConexao p = parametrosDigitados();
    try
    {
        ok = conexaoLocal->test(PROVEDOR_CONECTAVEL, p.database, p.servidor, p.porta, p.usuario, p.esquema,
                                txtSenha->Text);
    }
    catch (const std::exception& e)
    {
        // The installer fixes what the message names; a cause it cannot name keeps the incident's code for the log.
        if (const std::string causa = causaDaFalha(e, p); !causa.empty())
            UserMessage(std::string(kSemConexao) + ". " + causa, Title);
        else if (avisar)
            UserMessage("Erro ao conectar com o banco de dados. Descrição do erro: " +
                            TIWServer::UserErrorMessage(e, "teste da conexão"),
                        Title);
        else
            UserMessage(kSemConexao, Title);
        return false;
    }
    if (avisar || !ok)
        UserMessage(ok ? "Conexão efetuada com sucesso." : kSemConexao, Title);
    return ok;
}

void TWebConexao::okClick()
{
    if (Trim(txtDatabase->Text).empty())
    {
        UserMessage("O nome do banco de dados deve ser informado.", Title);
        return;
    }
    if (!testarConexao(false))
        return;
    TParametrosConexao p = parametrosDigitados();
    p.senha = txtSenha->Text;
    gravarArquivoConexao(CONNECTION_FILE(), p);
    {
        std::lock_guard lock(wCriticalSection());
        if (TIWServerController* controller = IWServerController(); controller && controller->fPoolConexoes)
            controller->fPoolConexoes->iniciarPool();
    }
    CreateWebForm("TWebPrincipal")->Show();
}
