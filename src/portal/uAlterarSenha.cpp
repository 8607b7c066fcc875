#include "uAlterarSenha.h"

#include "ADOConnection.h"
#include "CustomQuery.h"
#include "DateTime.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWControls.h"
#include "IWServer.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "funcoesBanco.h"
#include "uConnection.h"
#include "uEncrypt.h"
#include "uTokenSenha.h"
#include "uWebLogin.h"
#include "wDebugPortal.h"
#include "wFuncoesWeb.h"
#include "wLembrarSenha.h"
#include "wModelo.h"
#include "wPortalColaborador.h"
#include "wRedirecionamento.h"
#include "wServerController.h"
#include "wUserSession.h"

#include <algorithm>
#include <optional>

namespace
{

const char* const kRegraP = "A senha pode conter caracteres alfa-numéricos e deve ter no mínimo ";
const char* const kRegraC = "()!@#$%^&*";

struct TRegraSenha
{
    int tamanhoMin = 0;
    int qtdMinNumero = 0;
    int qtdMinCaracEsp = 0;
    int diasExpiracao = 0;
};

TRegraSenha lerRegraSenha()
{
    TQueryBuilder builder("portal_configuracao");
    builder.setFields("senha_tamanhoMin, senha_qtdMinNumero, senha_qtdMinCaracEsp, diasexpiracaosenha");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    TRegraSenha r;
    if (q->IsEmpty())
        return r;
    auto inteiro = [&q](const char* campo) {
        const TField& f = q->FieldByName(campo);
        return f.IsNull() ? 0 : static_cast<int>(f.AsInteger());
    };
    r.tamanhoMin = inteiro("senha_tamanhoMin");
    r.qtdMinNumero = inteiro("senha_qtdMinNumero");
    r.qtdMinCaracEsp = inteiro("senha_qtdMinCaracEsp");
    r.diasExpiracao = inteiro("diasexpiracaosenha");
    return r;
}

void log(const std::string& texto)
{
    getDebug().gravarConteudo(dpPortal, texto);
}

std::string embaralhar(const std::string& senha)
{
    return AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto()));
}

} // namespace

void gravarSenhaColaborador(TADOConnection& conexao, int32_t id, const std::string& senha, TDateTime hoje,
                            int diasExpiracao)
{
    const std::string gravada = embaralhar(senha);
    const std::string data = FormatDateTime("yyyy-mm-dd", hoje);
    const std::string dias = std::to_string(diasExpiracao);
    const std::string pessoa = std::to_string(id);
    const char* v[] = {gravada.c_str(), data.c_str(), dias.c_str(), pessoa.c_str()};
    conexao.executar("update pessoas set portal_senha = $1, portal_dataAltSenha = $2::date, "
                     "portal_dataexpiracao = case when $3::integer <> 0 then $2::date + $3::integer "
                     "else portal_dataexpiracao end where id = $4::integer",
                     4, v);
    const char* p[] = {pessoa.c_str()};
    conexao.executar("update portal_manter_conectado set revogado = '1' where idPessoa = $1::integer and revogado = '0'",
                     1, p);
}

void encerrarOutrasSessoes(const std::string& tipoUsuario, int32_t id)
{
    if (TIWServer* servidor = TIWServer::Instance())
        servidor->EndSessionsOf(TWebLogin::donoSessao(tipoUsuario, id), WebApplication());
}

std::string textoRegraSenha(int n, int d, int s)
{
    const std::string P = kRegraP;
    const std::string C = kRegraC;
    const std::string N = std::to_string(n), D = std::to_string(d), S = std::to_string(s);
    if (n == 1 && d == 0 && s == 0)
        return P + N + " caracter";
    if (n > 1 && d == 0 && s == 0)
        return P + N + " caracteres";
    if (d + s == n)
    {
        if (d == 1 && s == 0)
            return P + D + " número";
        if (d > 1 && s == 0)
            return P + D + " números";
        if (d == 0 && s == 1)
            return P + S + " caracter especial do tipo " + C;
        if (d == 0 && s > 1)
            return P + S + " caracteres especiais do tipo " + C;
        if (d == 1 && s == 1)
            return P + D + " número e " + S + " caracter especial do tipo " + C;
        if (d > 1 && s == 1)
            return P + D + " números e " + S + " caracter especiais do tipo " + C;
        if (d == 1 && s > 1)
            return P + D + " número e " + S + " caracteres especiais do tipo " + C;
        if (d > 1 && s > 1)
            return P + D + " números e " + S + " caracteres especiais do tipo " + C;
    }
    else if (d + s < n)
    {
        const std::string base = P + N + " caracteres que tenha ";
        if (d == 1 && s == 1)
            return base + D + " número e " + S + " caracter especial do tipo " + C;
        if (d > 1 && s == 1)
            return base + D + " números e " + S + " caracter especial do tipo " + C;
        if (d == 1 && s > 1)
            return base + D + " número e " + S + " caracteres especias do tipo " + C;
        if (d > 1 && s > 1)
            return base + D + " números e " + S + " caracteres especiais do tipo " + C;
        if (d == 1 && s == 0)
            return base + D + " número";
        if (d > 1 && s == 0)
            return base + D + " números";
        if (d == 0 && s == 1)
            return base + S + " caracter especial do tipo " + C;
        if (d == 0 && s > 1)
            return base + S + " caracteres especiais do tipo " + C;
    }
    return "Informe a senha e a confirmação da senha";
}

int maxCaracteresSenha(int tamanhoColuna)
{
    if (tamanhoColuna <= 0)
        return 0;
    // A last group of n characters takes n + 1 symbols, so one spare symbol holds nothing.
    return tamanhoColuna / 4 * 3 + std::max(0, tamanhoColuna % 4 - 1);
}

int maxCaracteresSenhaDoTipo(const std::string& tipoUsuario)
{
    const TQueryBuilder builder(tipoUsuario == "COL" ? "pessoas" : "candidatos");
    const IField* coluna = builder.getField("portal_senha");
    return coluna ? maxCaracteresSenha(coluna->getTamanho()) : 0;
}

bool senhaCabe(const std::string& senha, const std::string& tipoUsuario)
{
    // The scrambler works on code page 1252, one byte for every character typed (one it lacks becomes "?").
    return Length(senha) <= maxCaracteresSenhaDoTipo(tipoUsuario);
}

std::string textoTamanhoMaxSenha(const std::string& tipoUsuario)
{
    return "A senha deve ter no máximo " + std::to_string(maxCaracteresSenhaDoTipo(tipoUsuario)) + " caracteres.";
}

TAlterarSenha::TAlterarSenha(TWebModelo& form, TIWEdit* senha, TIWEdit* confirmacao)
    : fForm(form), txtSenha(senha), txtConfirmacaoSenha(confirmacao)
{
    if (TUserSession* s = UserSession())
    {
        gravarFlagAtalho(*s, scAutenticando, true);
        if (const TWebUser* colaborador = s->getWebUser(aColaborador))
        {
            fIdColaborador = colaborador->getId();
            fLoginColaborador = colaborador->getLogin();
        }
    }
}

void TAlterarSenha::setColaborador(int32_t id, const std::string& login)
{
    fIdColaborador = id;
    fLoginColaborador = login;
}

std::string TAlterarSenha::getRegraSenha() const
{
    const TRegraSenha r = lerRegraSenha();
    return textoRegraSenha(r.tamanhoMin, r.qtdMinNumero, r.qtdMinCaracEsp);
}

void TAlterarSenha::mostrarRegras(TIWLabel& regra, TIWLabel& tamanhoMax)
{
    regra.Caption = getRegraSenha();
    const std::string tipo = getTipoUsuario();
    tamanhoMax.Caption = textoTamanhoMaxSenha(tipo);
    for (TIWEdit* caixa : {txtSenha, txtConfirmacaoSenha})
    {
        caixa->MaxLength = maxCaracteresSenhaDoTipo(tipo) + 1;
        caixa->Text.clear();
    }
    fForm.AddReadyLine("$('#" + txtSenha->HTMLName() + "').focus();");
}

std::string TAlterarSenha::getTipoUsuario() const
{
    if (porLink())
        if (const std::optional<TTokenSenha> dono = lerTokenSenha(fTokenSenha))
            return dono->tipoUsuario;
    return "COL";
}

std::string TAlterarSenha::recusaSenhaAtual(const std::string& senha) const
{
    const TUserSession* s = UserSession();
    const TWebUser* colaborador = s ? s->getWebUser(aColaborador) : nullptr;
    if (porLink() || fIdColaborador <= 0 || !colaborador || !colaborador->GetMudarSenha())
        return {};
    const std::string id = std::to_string(fIdColaborador);
    const char* v[] = {id.c_str()};
    const TPgResult r = getConnection()->executar(
        "select portal_senha, portal_dataAltSenha is null from pessoas where id = $1::integer", 1, v);
    if (r.linhas() == 0 || r.valor(0, 0) != embaralhar(senha))
        return {};
    // Never changed: the password the company gave, which others may know.
    return std::string(r.valor(0, 1)) == "t" ? "A nova senha não pode ser a senha padrão. Informe uma senha diferente."
                                             : "A nova senha deve ser diferente da senha atual.";
}

void TAlterarSenha::getSalvarClick()
{
    log("TAlterarSenha -> Alterando a senha...");
    const std::string senha = Trim(txtSenha->Text);
    const std::string confirmacao = Trim(txtConfirmacaoSenha->Text);
    if (senha.empty())
    {
        UserMessage("Informe a senha e a confirmação da senha", "Atenção");
        return;
    }
    if (senha != confirmacao)
    {
        UserMessage("As senhas informadas não estão corretas", "Atenção");
        return;
    }
    log("TAlterarSenha -> Validando a nova senha...");
    std::string mensagem;
    if (!validarSenhaPortal(senha, mensagem))
    {
        UserMessage(mensagem, "Atenção");
        return;
    }
    // A password whose stored form would not fit its column is refused here rather than failing the save.
    if (const std::string tipo = getTipoUsuario(); !senhaCabe(senha, tipo))
    {
        UserMessage(textoTamanhoMaxSenha(tipo), "Atenção");
        return;
    }
    if (const std::string recusa = recusaSenhaAtual(senha); !recusa.empty())
    {
        UserMessage(recusa, "Atenção");
        return;
    }
    log("TAlterarSenha -> Etapa 1");
    const int diasExpiracao = lerRegraSenha().diasExpiracao;
    if (porLink())
    {
        salvarPorLink(senha, diasExpiracao);
        return;
    }
    // Without an employee the page has nobody whose password it could change.
    if (fIdColaborador <= 0)
        return;
    log("TAlterarSenha -> Etapa 2");
    gravarSenhaColaborador(*getConnection(), fIdColaborador, senha, Date(), diasExpiracao);
    encerrarOutrasSessoes("COL", fIdColaborador);
    log("TAlterarSenha -> Etapa 3");
    fSenhaAlterada = true;
    TUserSession* s = UserSession();
    if (s && s->getAtualUser())
        s->getAtualUser()->SetMsgMudarSenha("");
    // Nothing is pending any more, whichever of the session's logins is the current one.
    if (s && s->getWebUser(aColaborador))
        s->getWebUser(aColaborador)->SetMsgMudarSenha("");
    log("TAlterarSenha -> Etapa 4");
    bool logado = false;
    {
        TWebLogin servico("COL", true);
        logado = servico.login(fLoginColaborador, txtSenha->Text);
    }
    log("TAlterarSenha -> Etapa 5");
    if (logado)
        criarCookieInfoColab(fLoginColaborador, txtSenha->Text);
    log("TAlterarSenha -> Etapa 6");
    if (s && s->isAcessivel(aColaborador) && logado)
    {
        log("TAlterarSenha -> Etapa 7");
        gravarFlagAtalho(*s, scAutenticando, false);
        gravarFlagAtalho(*s, scAutenticado, true);
        // A shortcut to this very page is not followed again: the password was just changed.
        if (!irParaAtalhoPendente(*s, true, "alterarsenha"))
        {
            log("TAlterarSenha -> Etapa 8");
            abrirHomeColaborador();
        }
    }
    log("TAlterarSenha -> Finalização");
    UserMessage("Senha cadastrada com sucesso!", "Atenção");
}

void TAlterarSenha::salvarPorLink(const std::string& senha, int diasExpiracao)
{
    const std::optional<TTokenSenha> dono = trocarSenhaPorToken(fTokenSenha, senha, diasExpiracao);
    if (!dono)
    {
        UserMessage("O link de redefinição de senha expirou ou já foi usado. Solicite um novo link.", "Atenção");
        return;
    }
    fSenhaAlterada = true;
    fTokenSenha.clear();
    encerrarOutrasSessoes(dono->tipoUsuario, dono->idUsuario);
    if (TUserSession* s = UserSession())
        gravarFlagAtalho(*s, scAutenticando, false);
    log("TAlterarSenha -> Finalização");
    abrirLoginDoTipo(dono->tipoUsuario);
    UserMessage("Senha cadastrada com sucesso!", "Atenção");
}
