#include "uLoginRepositorio.h"

#include "ADOConnection.h"
#include "Texto.h"
#include "uEncrypt.h"

namespace
{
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

std::optional<std::string> autenticarUsuarioRepositorio(TADOConnection& conexao, const std::string& login,
                                                        const std::string& senha)
{
    if (Trim(login).empty() || senha.empty())
        return std::nullopt;
    const TPgResult r = usuarioComDireito(conexao, Trim(login));
    if (r.linhas() != 1 || r.nulo(0, 1))
        return std::nullopt;
    // The suite stores the password scrambled, in code page 1252.
    const std::string digitada = AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto()));
    const std::string gravada = r.valor(0, 1);
    if (digitada.size() != gravada.size())
        return std::nullopt;
    unsigned diferenca = 0;
    for (size_t i = 0; i < digitada.size(); ++i)
        diferenca |= static_cast<unsigned char>(digitada[i] ^ gravada[i]);
    if (diferenca != 0)
        return std::nullopt;
    return std::string(r.valor(0, 0));
}

bool direitoRepositorio(TADOConnection& conexao, const std::string& login)
{
    return !login.empty() && usuarioComDireito(conexao, login).linhas() == 1;
}
