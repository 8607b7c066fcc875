/*
 * Checks a login and password against the usuarios table, and whether the user's group holds the
 * repository's right. The typed password is scrambled the way the stored one is, so the two are
 * compared in scrambled form. autenticarUsuarioRepositorio runs the whole path: it builds the
 * read, opens it and hands it to the check. direitoRepositorio asks for the right alone, without a
 * password.
 */
#include "uLoginRepositorio.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "Texto.h"
#include "uEncrypt.h"

namespace
{
// The suite stores the password scrambled, in code page 1252.
std::string senhaRepositorio(const std::string& senha)
{
    return AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto()));
}

// The active user of that login whose group holds the right: its login and scrambled password.
TPgResult usuarioComDireito(TADOConnection& conexao, const std::string& login)
{
    const char* v[] = {login.c_str(), kRotinaRepositorio, kOperacaoRepositorio, kModuloRepositorio};
    // The right is the group's own row: a user without one is refused, whatever the group's defaults.
    return conexao.executar(
        "select u.usuario, u.senha from usuarios u where u.usuario = $1 and u.status = 'A' and "
        "exists (select 1 from grupos_acessos a where a.idGrupo = u.idGrupo and a.rotina = $2 and a.operacao = $3 "
        "and a.codModulo = $4 and a.acesso = '1')",
        4, v);
}
} // namespace

// The query comes back unopened: the caller must open it before conferirUsuarioRepositorio reads
// it. The login is trimmed, the password is taken as typed.
std::unique_ptr<TADOQuery> leituraUsuarioRepositorio(TADOConnection& conexao, const std::string& login,
                                                     const std::string& senha)
{
    auto q = std::make_unique<TADOQuery>(&conexao);
    // The password is compared by digest, so how long the comparison takes tells nothing of the stored one.
    q->setSQL("select u.usuario, u.senha from usuarios u where u.usuario = :QLOGIN and u.status = 'A' and "
              "sha256(convert_to(u.senha, 'UTF8')) = sha256(convert_to(:QSENHA, 'UTF8')) and exists (select 1 from "
              "grupos_acessos a where a.idGrupo = u.idGrupo and a.rotina = :QROTINA and a.operacao = :QOPERACAO and "
              "a.codModulo = :QMODULO and a.acesso = '1')");
    const std::pair<const char*, std::string> valores[] = {
        {"QLOGIN", Trim(login)},         {"QSENHA", senhaRepositorio(senha)},
        {"QROTINA", kRotinaRepositorio}, {"QOPERACAO", kOperacaoRepositorio},
        {"QMODULO", kModuloRepositorio},
    };
    for (const auto& [nome, valor] : valores)
    {
        TParam& p = q->ParamByName(nome);
        p.setDataType(TFieldType::ftString);
        p.setValue(Variant(valor));
    }
    return q;
}

// Compares once more in memory what the query has matched. No row, or more than one, is refused,
// as is a null password. The login answered is the one stored, not the one typed.
std::optional<std::string> conferirUsuarioRepositorio(TADOQuery& leitura, const std::string& login,
                                                      const std::string& senha)
{
    if (Trim(login).empty() || senha.empty() || leitura.RecordCount() != 1)
        return std::nullopt;
    leitura.First();
    if (leitura.FieldByName("senha").IsNull())
        return std::nullopt;
    const std::string digitada = senhaRepositorio(senha);
    const std::string gravada = leitura.FieldByName("senha").AsString();
    // Equal lengths are needed for the loop below, which indexes both strings with one counter.
    if (digitada.size() != gravada.size())
        return std::nullopt;
    // Differences are gathered by OR and tested after the loop, so its length does not depend on
    // where the first differing byte stands.
    unsigned diferenca = 0;
    for (size_t i = 0; i < digitada.size(); ++i)
        diferenca |= static_cast<unsigned char>(digitada[i] ^ gravada[i]);
    if (diferenca != 0)
        return std::nullopt;
    return leitura.FieldByName("usuario").AsString();
}

std::optional<std::string> autenticarUsuarioRepositorio(TADOConnection& conexao, const std::string& login,
                                                        const std::string& senha)
{
    if (Trim(login).empty() || senha.empty())
        return std::nullopt;
    const std::unique_ptr<TADOQuery> q = leituraUsuarioRepositorio(conexao, login, senha);
    q->Open();
    return conferirUsuarioRepositorio(*q, login, senha);
}

// The login is used as given, without Trim, so pass it the stored form that authentication
// answers.
bool direitoRepositorio(TADOConnection& conexao, const std::string& login)
{
    return !login.empty() && usuarioComDireito(conexao, login).linhas() == 1;
}
