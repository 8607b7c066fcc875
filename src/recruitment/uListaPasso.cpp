/*
 * Keeps one owner's rows as an in-memory dataset and brings the table in line with it on saving.
 * carregar has to come first, then novo, editar and excluir work on fMemoria alone, and gravar
 * walks it from first to last row. Two numbers identify a row: tmpid finds it between user
 * actions, while id tells gravar whether to update or insert. When a form name has been set,
 * gravar also compares each row with a snapshot taken before its first write and logs the
 * differences.
 */
#include "uListaPasso.h"

#include "ADOConnection.h"
#include "CustomQuery.h"
#include "PgValores.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Log.h"
#include "Transacao.h"
#include "uConnection.h"
#include "uContextoPortal.h"
#include "wFuncoesWeb.h"

#include <cctype>
#include <stdexcept>

namespace
{

// A table or column name of the program's own, as the schema writes it (folded to lower case).
std::string identificador(const std::string& nome)
{
    // The loop below would let an empty name through, and PostgreSQL rejects a zero-length quoted
    // identifier.
    if (nome.empty())
        throw std::invalid_argument("nome de coluna vazio");
    for (char c : nome)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            throw std::invalid_argument("nome de coluna inválido: " + nome);
    return QuotedIdent(LowerCase(nome));
}

// A row added by novo has no id until it is saved; it answers 0 here, which gravar takes as
// "insert".
int32_t idDaLinha(TDataSet& ds)
{
    const TField& f = ds.FieldByName("id");
    return f.IsNull() ? 0 : static_cast<int32_t>(f.AsInteger());
}

// An occurrence of a list's row, signed as the occurrences of a hooked query are: by the session user's name.
class TLogLinha : public TLog
{
public:
    TLogLinha(const std::string& operacao, const std::string& formulario, const std::string& tabela,
              const std::string& chave)
        : TLog(operacao, formulario, tabela, chave), fUsuario(contextoPortal().getMaxLevelUser().nome)
    {
    }
    std::string getUsuario() const override { return fUsuario; }

    // Throws when the log cannot be written, so gravar leaves before confirmar and the row changes
    // are not committed without their occurrence.
    void gravar(TADOConnection& conexao)
    {
        if (!gravarOcorrencias(&conexao))
            throw EBaseException("Falha ao gravar o log de auditoria: " + getMensagemErro());
    }

private:
    std::string fUsuario;
};

} // namespace

TListaPasso::TListaPasso(std::string tabela, std::string colunaDono)
    : fTabela(std::move(tabela)), fColunaDono(std::move(colunaDono))
{
}

void TListaPasso::carregar(int32_t idDono)
{
    TQueryBuilder builder(fTabela);
    builder.addWhere(fColunaDono + " = :P0");
    builder.setParameter(0, Variant(static_cast<int64_t>(idDono > 0 ? idDono : 0)), TFieldType::ftInteger);
    builder.setOrderBy("id");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    putDataSetTmp(fMemoria, *q);
    fCarregado = true;
    // A tmpid remembered from the previous copy need not name the same row in the new one.
    IdEdit = 0;
}

// Numbers from the last row's tmpid, not from the row count: with rows 1, 2, 3 and row 2 deleted,
// the new row gets 4, where a count would give 3 twice. This relies on the rows staying in tmpid
// order. The number is read before Append, which moves the cursor to the new row.
int TListaPasso::novo()
{
    int contador = 0;
    if (!fMemoria.IsEmpty())
    {
        fMemoria.Last();
        contador = static_cast<int>(fMemoria.FieldByName("tmpid").AsInteger());
    }
    fMemoria.Append();
    fMemoria.FieldByName("tmpid").setAsInteger(contador + 1);
    return contador + 1;
}

bool TListaPasso::editar(int tmpid)
{
    if (tmpid <= 0 || !fMemoria.Locate("tmpid", Variant(static_cast<int64_t>(tmpid))))
        return false;
    fMemoria.Edit();
    return true;
}

bool TListaPasso::excluir(int tmpid)
{
    if (tmpid <= 0 || !fMemoria.Locate("tmpid", Variant(static_cast<int64_t>(tmpid))))
        return false;
    fMemoria.Delete();
    // novo can hand the number out again: after deleting the last row, 3, the next new row is 3
    // too, and a leftover IdEdit would point at it.
    if (IdEdit == tmpid)
        IdEdit = 0;
    return true;
}

void TListaPasso::gravar(int32_t idDono, const std::vector<std::string>& colunas)
{
    // A copy that was never loaded is empty, and the delete at the end would then remove all of
    // the owner's stored rows.
    if (!fCarregado || idDono <= 0)
        return;
    const std::string tabela = identificador(fTabela), dono = identificador(fColunaDono);
    // The update binds the row's id as $1 and the owner as $2; the insert binds from the owner on, as $1.
    std::string nomes, marcas, sets;
    // With two columns the insert uses $1 for the owner and $2, $3 for the columns; the update
    // uses $1 for the id, $2 for the owner and $3, $4 for the columns. Both follow the order of
    // `colunas`, as the values do below.
    for (size_t i = 0; i < colunas.size(); ++i)
    {
        const std::string c = identificador(colunas[i]);
        nomes += ", " + c;
        marcas += ", $" + std::to_string(i + 2);
        sets += std::string(i ? ", " : "") + c + " = $" + std::to_string(i + 3);
    }
    const std::string inserir =
        "insert into " + tabela + " (" + dono + nomes + ") values ($1::int" + marcas + ") returning id";
    // Either form answers a row only when the id still exists under this owner, which is how the
    // loop learns that a row must be inserted again. Without columns an update would have an empty
    // set list, so a select does the check.
    const std::string atualizar =
        sets.empty() ? "select id from " + tabela + " where id = $1::int and " + dono + " = $2::int"
                     : "update " + tabela + " set " + sets + " where id = $1::int and " + dono +
                           " = $2::int returning id";

    TConexaoLease lease = getConnection();
    TADOConnection& conexao = *lease;
    // Declared after the lease, so it is destroyed first, while the connection is still held.
    TTransacao transacao(conexao);
    const std::string donoTexto = std::to_string(idDono);
    // The stored rows as they were, for the audit log's old values.
    std::unique_ptr<TADOQuery> antes;
    if (!fFormulario.empty())
    {
        antes = std::make_unique<TADOQuery>(&conexao);
        antes->setSQL("select * from " + tabela + " where " + dono + " = :dono order by id");
        antes->ParamByName("dono").setValue(Variant(static_cast<int64_t>(idDono)));
        antes->Open();
    }
    const auto auditarLinha = [&](int32_t id, int32_t gravado) {
        if (!antes)
            return;
        // A row the table had lost comes back under a new id, so gravado differs from id and it is
        // logged as an inclusion.
        const bool existia = id > 0 && gravado == id && antes->Locate("id", Variant(static_cast<int64_t>(id)));
        TLogLinha log(existia ? "ALT" : "INC", fFormulario, fTabela, std::to_string(gravado));
        // An inserted row is logged even when its columns are all blank; an existing one needs at
        // least one difference.
        bool mudou = !existia;
        if (!existia)
            log.addDetalhe("id", "", std::to_string(gravado));
        for (const std::string& c : colunas)
        {
            const std::string novo = fMemoria.FieldByName(c).AsString();
            const std::string antigo = existia ? antes->FieldByName(c).AsString() : std::string();
            if (existia ? antigo == novo : Trim(novo).empty())
                continue;
            log.addDetalhe(c, antigo, novo);
            mudou = true;
        }
        if (mudou)
            log.gravar(conexao);
    };
    // Collects the ids to keep as a PostgreSQL array text, such as {4,7,9}. An empty copy gives
    // {}, which matches no id, so the delete below removes every row of the owner.
    std::string mantidos = "{";
    fMemoria.First();
    while (!fMemoria.Eof())
    {
        // Slot 0 is the id, slot 1 the owner, and the columns follow. textos has its full size
        // from the start, so the pointers taken into it stay valid; a slot for which
        // EscreverValorPg answers false stays null.
        std::vector<std::string> textos(colunas.size() + 2);
        std::vector<const char*> valores(colunas.size() + 2, nullptr);
        const int32_t id = idDaLinha(fMemoria);
        textos[0] = std::to_string(id);
        valores[0] = textos[0].c_str();
        textos[1] = donoTexto;
        valores[1] = textos[1].c_str();
        for (size_t i = 0; i < colunas.size(); ++i)
        {
            const TField& f = fMemoria.FieldByName(colunas[i]);
            if (EscreverValorPg(f.Value(), textos[i + 2], f.DataType() == TFieldType::ftBlob))
                valores[i + 2] = textos[i + 2].c_str();
        }
        int32_t gravado = 0;
        if (id > 0)
        {
            const TPgResult r = conexao.executar(atualizar, static_cast<int>(valores.size()), valores.data());
            if (r.linhas() > 0)
                gravado = id;
        }
        // Reached both by rows without an id and by rows the update did not find.
        if (gravado == 0)
        {
            // Skips slot 0, so the owner becomes $1: with two columns, three of the four values
            // are sent.
            const TPgResult r = conexao.executar(inserir, static_cast<int>(valores.size() - 1), valores.data() + 1);
            gravado = std::stoi(r.valor(0, 0));
        }
        auditarLinha(id, gravado);
        // Stores the new id in the copy, so that a second save of the same page updates the row
        // instead of inserting it again.
        if (gravado != id)
        {
            fMemoria.Edit();
            fMemoria.FieldByName("id").setAsInteger(gravado);
            fMemoria.FieldByName(fColunaDono).setAsInteger(idDono);
            fMemoria.Post();
        }
        mantidos += (mantidos.size() > 1 ? "," : "") + std::to_string(gravado);
        fMemoria.Next();
    }
    mantidos += "}";
    const char* exclusao[] = {donoTexto.c_str(), mantidos.c_str()};
    const TPgResult excluidos = conexao.executar("delete from " + tabela + " where " + dono +
                                                     " = $1::int and not (id = any($2::int[])) returning id",
                                                 2, exclusao);
    // These rows are already gone from the table, so their old values come from the snapshot. Blob
    // columns are left out of the log.
    for (int i = 0; antes && i < excluidos.linhas(); ++i)
    {
        const std::string id = excluidos.valor(i, 0);
        TLogLinha log("EXC", fFormulario, fTabela, id);
        if (antes->Locate("id", Variant(static_cast<int64_t>(std::stoll(id)))))
            for (int f = 0; f < antes->FieldCount(); ++f)
                if (const TField& campo = antes->Fields(f); campo.DataType() != TFieldType::ftBlob)
                    log.addDetalhe(campo.FieldName(), campo.AsString(), "");
        log.gravar(conexao);
    }
    // Comes last, so an exception in any write or log entry above skips the commit for the whole
    // list.
    transacao.confirmar();
}
