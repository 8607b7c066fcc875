#include "wManterConectado.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "IWApplication.h"
#include "uExceptions.h"

#include <algorithm>
#include <memory>
#include <openssl/evp.h>

std::string novoTokenAleatorio()
{
    return RandomHex(16);
}

std::string digestoSha256(std::string_view texto)
{
    unsigned char digesto[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (!EVP_Digest(texto.data(), texto.size(), digesto, &tamanho, EVP_sha256(), nullptr))
        throw EBaseException("Não foi possível calcular o resumo SHA-256.");
    static const char* hex = "0123456789abcdef";
    std::string saida;
    for (unsigned int i = 0; i < tamanho; ++i)
    {
        saida += hex[digesto[i] >> 4];
        saida += hex[digesto[i] & 0x0f];
    }
    return saida;
}

bool tokenBemFormado(std::string_view token)
{
    return token.size() == 32 && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

namespace
{

// Tokens are written in lower case; a browser that changed the case still names the same token.
std::string digestoToken(const std::string& token)
{
    std::string normal = token;
    std::transform(normal.begin(), normal.end(), normal.begin(), [](unsigned char c) { return std::tolower(c); });
    return digestoSha256(normal);
}

} // namespace

std::string emitirTokenManterConectado(int32_t idPessoa)
{
    const std::string token = novoTokenAleatorio();
    const TDateTime agora = getDataHoraServidor();
    SQL("update portal_manter_conectado set revogado = '1' where idPessoa = :pessoa and revogado = '0'",
        Variant(int64_t{idPessoa}));
    SQL("insert into portal_manter_conectado (idPessoa, digesto, dataCriacao, dataExpiracao, revogado) "
        "values (:pessoa, :digesto, :criacao, :expiracao, '0')",
        {Variant(int64_t{idPessoa}), Variant(digestoToken(token)), Variant(agora),
         Variant(agora + DIAS_MANTER_CONECTADO)});
    return token;
}

int32_t pessoaDoTokenManterConectado(const std::string& token)
{
    if (!tokenBemFormado(token))
        return 0;
    TExADOQuery q;
    q.setSQL("select idPessoa from portal_manter_conectado where digesto = :digesto and revogado = '0' and "
             "dataExpiracao > :agora");
    q.ParamByName("digesto").setValue(Variant(digestoToken(token)));
    q.ParamByName("agora").setValue(Variant(getDataHoraServidor()));
    q.Open();
    return q.IsEmpty() ? 0 : static_cast<int32_t>(q.FieldByName("idPessoa").AsInteger());
}

void revogarTokenManterConectado(const std::string& token)
{
    if (tokenBemFormado(token))
        SQL("update portal_manter_conectado set revogado = '1' where digesto = :digesto", Variant(digestoToken(token)));
}

int32_t gastarTokenManterConectado(const std::string& token)
{
    if (!tokenBemFormado(token))
        return 0;
    TExADOQuery q;
    q.setSQL("update portal_manter_conectado set revogado = '1' where digesto = :digesto and revogado = '0' and "
             "dataExpiracao > :agora returning idPessoa");
    q.ParamByName("digesto").setValue(Variant(digestoToken(token)));
    q.ParamByName("agora").setValue(Variant(getDataHoraServidor()));
    q.Open();
    return q.IsEmpty() ? 0 : static_cast<int32_t>(q.FieldByName("idPessoa").AsInteger());
}

void devolverTokenManterConectado(const std::string& token)
{
    if (tokenBemFormado(token))
        SQL("update portal_manter_conectado t set revogado = '0' where digesto = :digesto and revogado = '1' and "
            "not exists (select 1 from portal_manter_conectado n where n.idPessoa = t.idPessoa and n.id > t.id)",
            Variant(digestoToken(token)));
}
