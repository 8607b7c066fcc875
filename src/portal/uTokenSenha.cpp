#include "uTokenSenha.h"

#include "ADOConnection.h"
#include "DateTime.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "Texto.h"
#include "Transacao.h"
#include "uAlterarSenha.h"
#include "uConnection.h"
#include "uEncrypt.h"

#include <algorithm>

namespace
{

// The digest is computed by the database, so the token travels only as a bound parameter and is never stored.
constexpr const char* kDigest = "encode(sha256(convert_to($1, 'UTF8')), 'hex')";

} // namespace

bool formatoTokenSenha(const std::string& token)
{
    return token.size() == 32 && std::all_of(token.begin(), token.end(),
                                             [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string emitirTokenSenha(const std::string& tipoUsuario, int32_t idUsuario)
{
    const std::string token = RandomHex(16);
    const std::string id = std::to_string(idUsuario);
    const char* valores[] = {token.c_str(), tipoUsuario.c_str(), id.c_str()};
    TConexaoLease conexao = getConnection();
    // Links past their hour open nothing: the table keeps them one day more, then they go.
    conexao->executar("delete from portal_tokens_senha where dataExpiracao < localtimestamp - interval '1 day'");
    conexao->executar("update portal_tokens_senha set usado = '1' where tipoUsuario = $1 and idUsuario = $2::integer "
                      "and usado = '0'",
                      2, valores + 1);
    conexao->executar(std::string("insert into portal_tokens_senha (digest, tipoUsuario, idUsuario, dataExpiracao, "
                                  "usado) values (") +
                          kDigest + ", $2, $3::integer, localtimestamp + interval '1 hour', '0')",
                      3, valores);
    return token;
}

std::optional<TTokenSenha> lerTokenSenha(const std::string& token)
{
    if (!formatoTokenSenha(token))
        return std::nullopt;
    const char* valores[] = {token.c_str()};
    TConexaoLease conexao = getConnection();
    const TPgResult r = conexao->executar(std::string("select tipoUsuario, idUsuario from portal_tokens_senha where "
                                                      "digest = ") +
                                              kDigest + " and usado = '0' and dataExpiracao > localtimestamp",
                                          1, valores);
    if (r.linhas() == 0)
        return std::nullopt;
    return TTokenSenha{Trim(r.valor(0, 0)), static_cast<int32_t>(StrToIntDef(r.valor(0, 1), 0))};
}

std::optional<TTokenSenha> trocarSenhaPorToken(const std::string& token, const std::string& senha, int diasExpiracao)
{
    if (!formatoTokenSenha(token))
        return std::nullopt;
    TConexaoLease conexao = getConnection();
    TTransacao transacao(*conexao);
    // Spending the token is the statement that decides: of two saves racing with one link, one finds it unspent.
    const char* valoresToken[] = {token.c_str()};
    const TPgResult r =
        conexao->executar(std::string("update portal_tokens_senha set usado = '1' where digest = ") + kDigest +
                              " and usado = '0' and dataExpiracao > localtimestamp "
                              "returning tipoUsuario, idUsuario",
                          1, valoresToken);
    if (r.linhas() == 0)
        return std::nullopt;
    TTokenSenha dono{Trim(r.valor(0, 0)), static_cast<int32_t>(StrToIntDef(r.valor(0, 1), 0))};
    if (dono.tipoUsuario == "COL")
        gravarSenhaColaborador(*conexao, dono.idUsuario, senha, Date(), diasExpiracao);
    else
    {
        const std::string gravada = AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto()));
        const std::string id = std::to_string(dono.idUsuario);
        const char* v[] = {gravada.c_str(), id.c_str()};
        conexao->executar("update candidatos set portal_senha = $1 where id = $2::integer", 2, v);
    }
    transacao.confirmar();
    return dono;
}
