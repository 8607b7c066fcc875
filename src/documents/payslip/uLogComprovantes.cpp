/*
 * Writes and signs rows of the log_emissao_comprovantes table. A row is addressed by person,
 * stored kind code and key, and each write first turns the enum into that code, so issuing and
 * signing find the same row. The overloads that take an integer key or no connection only convert
 * or lease, then hand over to the one that runs the SQL. Signing is an update, so it takes effect
 * only on a document that was registered before.
 */
#include "uLogComprovantes.h"

#include "ADOQuery.h"
#include "uConnection.h"
#include "uExceptions.h"

// Several enum values may share a code, so this mapping loses information. A value outside the
// enum falls through to the empty text instead of raising.
std::string TTuvexLogRecibo::getTipo(TTuvexLogReciboTipo tipo)
{
    switch (tipo)
    {
    case lrPagamento:
    case lrProLabore:
        return "RECPAG";
    case lrFerias:
        return "FERIAS";
    case lrRendimentos:
        return "INFREN";
    case lrEspelhoPonto:
        return "ESPPTO";
    }
    return "";
}

// The reverse lookup returns lrPagamento for "RECPAG", so lrProLabore does not survive a round
// trip through the stored code.
TTuvexLogReciboTipo TTuvexLogRecibo::getTipo(const std::string& tipo)
{
    if (tipo == "RECPAG")
        return lrPagamento;
    if (tipo == "FERIAS")
        return lrFerias;
    if (tipo == "INFREN")
        return lrRendimentos;
    if (tipo == "ESPPTO")
        return lrEspelhoPonto;
    throw EBaseException("Tipo de documento inválido (" + tipo + ")");
}

void TTuvexLogRecibo::registrar(TTuvexLogReciboTipo tipo, int idPessoa, const std::string& chave,
                                TADOConnection& conexao)
{
    // One statement against the unique index, so two first issues of one document at once cannot collide.
    TADOQuery q(&conexao);
    // The conflict branch sets dataemissao alone; the signature columns of an existing row keep
    // their values.
    q.setSQL("insert into log_emissao_comprovantes (idPessoa, rotina, chave) values (:idPessoa, :rotina, :chave)"
             " on conflict (idpessoa, rotina, chave) do update set dataemissao = localtimestamp");
    q.ParamByName("idPessoa").setValue(Variant(int64_t{idPessoa}));
    q.ParamByName("rotina").setValue(Variant(getTipo(tipo)));
    q.ParamByName("chave").setValue(Variant(chave));
    q.ExecSQL();
}

void TTuvexLogRecibo::registrar(TTuvexLogReciboTipo tipo, int idPessoa, int chave, TADOConnection& conexao)
{
    registrar(tipo, idPessoa, std::to_string(chave), conexao);
}

void TTuvexLogRecibo::registrar(TTuvexLogReciboTipo tipo, int idPessoa, const std::string& chave)
{
    // The lease is a local, so the connection stays held until the nested call has finished its
    // statement.
    TConexaoLease conexao = getConnection();
    registrar(tipo, idPessoa, chave, *conexao);
}

void TTuvexLogRecibo::registrar(TTuvexLogReciboTipo tipo, int idPessoa, int chave)
{
    registrar(tipo, idPessoa, std::to_string(chave));
}

bool TTuvexLogRecibo::assinar(TTuvexLogReciboTipo tipo, int idPessoa, const std::string& chave, int idPessoaAss,
                              const std::string& ip, TADOConnection& conexao)
{
    TADOQuery q(&conexao);
    // localtimestamp(0) rounds the signing time to whole seconds. Signing again overwrites the
    // earlier signer, address and time.
    q.setSQL("update log_emissao_comprovantes set idPessoaAss = :idPessoaAss, ipAssinante = :ip,"
             " dhAssinatura = localtimestamp(0) where idPessoa = :idPessoa and rotina = :rotina and chave = :chave");
    q.ParamByName("idPessoaAss").setValue(Variant(int64_t{idPessoaAss}));
    q.ParamByName("ip").setValue(Variant(ip));
    q.ParamByName("idPessoa").setValue(Variant(int64_t{idPessoa}));
    q.ParamByName("rotina").setValue(Variant(getTipo(tipo)));
    q.ParamByName("chave").setValue(Variant(chave));
    // ExecSQL gives the number of rows changed; zero means no row has this person, kind and key.
    const bool assinado = q.ExecSQL() > 0;
    if (tipo == lrEspelhoPonto)
    {
        // The period row's id is numeric; a key that is not a number names no period.
        TADOQuery p(&conexao);
        // The id is compared as text, so the key must be written exactly as the database prints
        // the number: "15" finds period 15, "015" finds none.
        p.setSQL("update pt_periodos_pessoas set bloqueado = '1' where cast(id as varchar) = :chave");
        p.ParamByName("chave").setValue(Variant(chave));
        p.ExecSQL();
    }
    return assinado;
}

bool TTuvexLogRecibo::assinar(TTuvexLogReciboTipo tipo, int idPessoa, const std::string& chave, int idPessoaAss,
                              const std::string& ip)
{
    TConexaoLease conexao = getConnection();
    return assinar(tipo, idPessoa, chave, idPessoaAss, ip, *conexao);
}
