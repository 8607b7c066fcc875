#include "uCurriculoCandidato.h"

#include "ADOConnection.h"
#include "CustomQuery.h"
#include "PgValores.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Transacao.h"
#include "uConnection.h"

#include <fstream>

namespace
{

std::unique_ptr<TExADOQuery> abrirDoDono(const std::string& tabela, const std::string& campos,
                                         const std::string& colunaDono, int32_t idDono)
{
    TQueryBuilder builder(tabela);
    if (!campos.empty())
        builder.setFields(campos);
    builder.addWhere(colunaDono + " = :P0");
    builder.setParameter(0, Variant(static_cast<int64_t>(idDono > 0 ? idDono : 0)), TFieldType::ftInteger);
    return builder.CreateQuery(true);
}

std::unique_ptr<TExADOQuery> abrirDoCandidato(const std::string& tabela, const std::string& campos, int32_t idCandidato)
{
    return abrirDoDono(tabela, campos, "idCandidato", idCandidato);
}

std::string bytea(const std::string& bytes)
{
    std::string texto;
    EscreverValorPg(Variant(bytes), texto, true);
    return texto;
}

} // namespace

bool inserirCandidatoNovo(TADOQuery& candidato)
{
    const std::string cpf = Trim(candidato.FieldByName("cpf").AsString());
    TConexaoLease lease = getConnection();
    TADOConnection& conexao = *lease;
    TTransacao transacao(conexao);
    const char* chave[] = {cpf.c_str()};
    // Two sessions registering the same CPF take turns here; the second finds the first's row.
    conexao.executar("select pg_advisory_xact_lock(hashtext('quorinax: candidato ' || $1))", 1, chave);
    if (conexao.executar("select 1 from candidatos where cpf = $1 limit 1", 1, chave).linhas() > 0)
        return false;
    TADOConnection* anterior = candidato.Connection();
    candidato.setConnection(&conexao);
    try
    {
        candidato.Post();
    }
    catch (...)
    {
        candidato.setConnection(anterior);
        throw;
    }
    candidato.setConnection(anterior);
    transacao.confirmar();
    return true;
}

std::unique_ptr<TExADOQuery> abrirCandidatoCadastro(int32_t idCandidato)
{
    TQueryBuilder builder("candidatos");
    builder.addWhere("id = :P0");
    builder.setParameter(0, Variant(static_cast<int64_t>(idCandidato > 0 ? idCandidato : 0)), TFieldType::ftInteger);
    return builder.CreateQuery(true);
}

std::unique_ptr<TExADOQuery> abrirFotoCandidato(int32_t idCandidato)
{
    return abrirDoCandidato("cand_fotos", "idcandidato, foto", idCandidato);
}

std::unique_ptr<TExADOQuery> abrirCurriculoAnexo(int32_t idCandidato)
{
    return abrirDoCandidato("cand_curriculo", "idCandidato, nomeArquivo, curriculo", idCandidato);
}

namespace
{
// `tabela` and `colunaDono` are the program's own names.
void gravarFoto(const std::string& tabela, const std::string& colunaDono, int32_t idDono,
                const std::optional<std::string>& foto)
{
    const std::string id = std::to_string(idDono);
    TConexaoLease lease = getConnection();
    TADOConnection& conexao = *lease;
    TTransacao transacao(conexao);
    const char* chave[] = {id.c_str()};
    conexao.executar("delete from " + tabela + " where " + colunaDono + " = $1::int", 1, chave);
    if (foto)
    {
        const std::string texto = bytea(*foto);
        const char* valores[] = {id.c_str(), texto.c_str()};
        conexao.executar("insert into " + tabela + " (" + colunaDono + ", foto) values ($1::int, $2::bytea)", 2,
                         valores);
    }
    transacao.confirmar();
}
} // namespace

void gravarFotoCandidato(int32_t idCandidato, const std::optional<std::string>& foto)
{
    gravarFoto("cand_fotos", "idcandidato", idCandidato, foto);
}

std::unique_ptr<TExADOQuery> abrirFotoPessoa(int32_t idPessoa)
{
    return abrirDoDono("pessoas_fotos", "idPessoa, foto", "idPessoa", idPessoa);
}

void gravarFotoPessoa(int32_t idPessoa, const std::optional<std::string>& foto)
{
    gravarFoto("pessoas_fotos", "idpessoa", idPessoa, foto);
}

void gravarCurriculoAnexo(int32_t idCandidato, const std::optional<TArquivoAnexo>& anexo)
{
    const std::string id = std::to_string(idCandidato);
    TConexaoLease lease = getConnection();
    TADOConnection& conexao = *lease;
    TTransacao transacao(conexao);
    const char* chave[] = {id.c_str()};
    conexao.executar("delete from cand_curriculo where idcandidato = $1::int", 1, chave);
    if (anexo)
    {
        const std::string texto = bytea(anexo->bytes);
        const char* valores[] = {id.c_str(), anexo->nome.c_str(), texto.c_str()};
        conexao.executar(
            "insert into cand_curriculo (idcandidato, nomearquivo, curriculo) values ($1::int, $2, $3::bytea)", 3,
            valores);
    }
    transacao.confirmar();
}

std::string tituloPassoAtributos()
{
    {
        TQueryBuilder builder("sel_tabela_atributos");
        builder.setFields("count(*) qtd");
        const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
        if (q->FieldByName("qtd").AsInteger() <= 0)
            return {};
    }
    const std::string nome = nomeAtributosEspeciais();
    return nome.empty() ? "Outros atributos" : nome;
}

std::string nomeAtributosEspeciais()
{
    TQueryBuilder builder("sel_configuracoes");
    builder.setFields("nomeAtributosEspeciais");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    q->First();
    return q->Eof() ? std::string() : Trim(q->FieldByName("nomeAtributosEspeciais").AsString());
}

std::optional<std::string> lerArquivo(const std::string& caminho)
{
    // Read straight into a text of the file's size: through a string stream a sent photo of a few megabytes was
    // copied four times, into fresh memory each time, which cost more than decoding it.
    std::ifstream arquivo(caminho, std::ios::binary | std::ios::ate);
    if (!arquivo)
        return std::nullopt;
    const std::streamoff tamanho = arquivo.tellg();
    if (tamanho < 0)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(tamanho), '\0');
    arquivo.seekg(0);
    if (!arquivo.read(bytes.data(), tamanho))
        return std::nullopt;
    return bytes;
}
