/*
 * Writes the audit trail: an occurrence row in log_ocorrencias and its field values in
 * log_detalhes. Attached to a query, a TLog takes over its post and delete events, collects the
 * values before the write and stores them after it through gerarLog. Without a query, the caller
 * adds the details itself and then calls gravarOcorrencias. Between the before and after events
 * the state lives in FOperacao and in the arrays campos, valoresAntigos and valoresNovos, where
 * one index means one field. Both ways mask secret columns before storing a value.
 */
#include "Log.h"

#include "ApiUtil.h"
#include "Texto.h"
#include "uAplicacao.h"
#include "uContextoPortal.h"
#include "uPoolConexao.h"
#include "wDebugPortal.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <set>
#include <unistd.h>

namespace
{
// These fields are logged on an edit even when unchanged. gerarLog also counts them as a change,
// so an edit of a record that has one of them produces an occurrence.
bool sempreRegistrado(const std::string& campo)
{
    const std::string nome = LowerCase(campo);
    return nome == "matricula" || nome == "evento";
}

// Large binary and text fields are left out of inserts and edits; LogBeforeDelete does not apply
// this test.
bool ignoradoNaEdicao(const TField& f)
{
    return f.DataType() == TFieldType::ftBlob || f.DataType() == TFieldType::ftMemo;
}

// Columns of the catalogue that hold passwords, keys or tokens: the audit log says that they changed, never what they
// hold.
bool campoSecreto(const std::string& campo)
{
    // Entries must be in lower case, because the name looked up is trimmed and lower-cased first.
    static const std::set<std::string> secretos{
        "portal_senha", "smtp_senha",       "senha",        "usuintsenha",        "mrv_senha",
        "gatec_senha",  "ctb_siafic_senha", "cert_senha",   "fin_pswintegratasy", "token_hash",
        "token_system", "qdm_token_admin",  "pluxee_token",
    };
    return secretos.count(LowerCase(Trim(campo))) > 0;
}

std::string valorRegistrado(const std::string& campo, const std::string& valor)
{
    // An empty value stays empty, so a secret filled in for the first time reads as empty before
    // and "***" after.
    return campoSecreto(campo) && !valor.empty() ? "***" : valor;
}

// The detail columns hold 255 characters.
std::string cortarValor(const std::string& valor)
{
    // A value of 255 characters is kept whole; one of 300 keeps its first 252 plus three dots,
    // again 255.
    return Length(valor) > 255 ? Copy(valor, 1, 252) + "..." : valor;
}

TUsuarioSessao usuarioMaxNivel()
{
    return contextoPortal().getMaxLevelUser();
}
} // namespace

// Attaches the log to a query by swapping its event handlers. The new handlers capture `this`, so
// the object must stay at its address while attached, and the query must outlive it because the
// destructor writes to the query again.
TLog::TLog(TDataSet* myQuery, const std::string& operacao, const std::string& formulario) : FFormulario(formulario)
{
    if (const TUsuarioSessao u = usuarioMaxNivel(); !u.login.empty())
        FUsuario = u.nome;
    // A blank operation stays unset, which lets each post be classified as an insert or an edit.
    if (!Trim(operacao).empty())
        FOperacao = operacao;
    myQueryLog = dynamic_cast<TADOQuery*>(myQuery);
    // A dataset of another class leaves the log unattached, with no events changed.
    if (!myQueryLog)
        return;
    antesPost = myQueryLog->BeforePost;
    depoisPost = myQueryLog->AfterPost;
    antesDelete = myQueryLog->BeforeDelete;
    depoisDelete = myQueryLog->AfterDelete;
    // The saved handlers are called from the log's own, so they are removed here; otherwise they
    // would run twice.
    myQueryLog->BeforePost.clear();
    myQueryLog->BeforePost.add([this](TDataSet& ds) { LogBeforePost(ds); });
    myQueryLog->AfterPost.clear();
    myQueryLog->AfterPost.add([this](TDataSet& ds) { LogAfterPost(ds); });
    myQueryLog->BeforeDelete.clear();
    myQueryLog->BeforeDelete.add([this](TDataSet& ds) { LogBeforeDelete(ds); });
    myQueryLog->AfterDelete.clear();
    myQueryLog->AfterDelete.add([this](TDataSet& ds) { LogAfterDelete(ds); });
}

// Detached form: the caller names the table and key. The user is recorded by id here, and by name
// in the attached form.
TLog::TLog(const std::string& operacao, const std::string& formulario, const std::string& tabela,
           const std::string& chave)
    : FOperacao(operacao), FFormulario(formulario), FTabela(tabela), fChave(chave)
{
    if (const TUsuarioSessao u = usuarioMaxNivel(); !u.login.empty())
        FUsuario = std::to_string(u.id);
}

TLog::~TLog()
{
    if (!myQueryLog)
        return;
    // Puts back the handlers saved on construction; handlers added to these events in between are
    // dropped.
    myQueryLog->BeforePost = antesPost;
    myQueryLog->AfterPost = depoisPost;
    myQueryLog->BeforeDelete = antesDelete;
    myQueryLog->AfterDelete = depoisDelete;
}

void TLog::addDetalhe(const std::string& campo, const std::string& valorAntigo, const std::string& valorNovo)
{
    if (campo.empty() && valorAntigo.empty() && valorNovo.empty())
        return;
    detalhes.push_back({campo, valorAntigo, valorNovo});
}

void TLog::addDetalheHoraOcorrencia(const std::string& campo)
{
    // The values stay empty and the flag marks the line; its new value is computed by the database
    // when the line is written.
    detalhes.push_back({campo, "", "", true});
}

std::string TLog::getSistema() const
{
    return "Quorinax";
}

std::string TLog::getTabela() const
{
    if (!myQueryLog)
        return FTabela;
    // The table the query writes to, as the catalogue names it.
    if (const auto& alvo = myQueryLog->tabelaAtualizacao(); alvo && !alvo->tabela.empty())
    {
        std::string tabela = alvo->tabela;
        // The target is a quoted identifier, so the outer quotes go and doubled inner ones become
        // single: "a""b" turns into a"b.
        if (tabela.size() >= 2 && tabela.front() == '"' && tabela.back() == '"')
            tabela = StringReplace(tabela.substr(1, tabela.size() - 2), "\"\"", "\"", rfReplaceAll);
        return tabela;
    }
    // A query that never wrote has no target yet: the word after its first "from".
    const std::string texto = myQueryLog->SQL();
    const size_t from = LowerCase(texto).find("from");
    // Five characters cover the word and the separator after it. In "select * from pessoal p" the
    // word starts at 9, the rest at 14, and the name ends at the next blank.
    if (from == std::string::npos || from + 5 > texto.size())
        return "";
    const std::string resto = texto.substr(from + 5);
    return resto.substr(0, resto.find_first_of(" ,\r\n\t"));
}

std::string TLog::getNomeMaquina() const
{
    return getNomeComputador();
}

std::string TLog::getIP() const
{
    char nome[256] = {};
    if (gethostname(nome, sizeof nome - 1) != 0)
        return "0.0.0.0";
    addrinfo dica{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
    dica.ai_family = AF_INET;
    addrinfo* enderecos = nullptr;
    if (getaddrinfo(nome, nullptr, &dica, &enderecos) != 0 || !enderecos)
        return "0.0.0.0";
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(enderecos->ai_addr);
    // The address is stored in network order, so its bytes in memory order are the four parts of
    // the dotted text on any processor.
    const auto* b = reinterpret_cast<const unsigned char*>(&ipv4->sin_addr.s_addr);
    const std::string ip =
        std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
    // The list belongs to this call and is freed only after the bytes have been copied into `ip`.
    freeaddrinfo(enderecos);
    return ip;
}

std::string TLog::GetVersao() const
{
    return getApplicationVersion();
}

void TLog::LogBeforePost(TDataSet& ds)
{
    campos.clear();
    valoresNovos.clear();
    // The query's own handler runs before the fields are read, so values it fills in are logged
    // too.
    antesPost(ds);
    nCampos = ds.FieldCount();
    campos.assign(static_cast<size_t>(nCampos), "");
    valoresNovos.assign(static_cast<size_t>(nCampos), "");
    // With an operation fixed by the caller, no fields are collected: the slots stay blank and
    // yield no detail lines.
    if (!Trim(FOperacao).empty())
        return;
    size_t slot = 0;
    if (ds.State() == TDataSetState::dsInsert)
    {
        FOperacao = "INC";
        for (int i = 0; i < nCampos; ++i)
        {
            const TField& f = ds.Fields(i);
            if (ignoradoNaEdicao(f))
                continue;
            if (!f.IsNull() && !Trim(f.AsString()).empty())
            {
                campos[slot] = f.FieldName();
                valoresNovos[slot] = f.AsString();
            }
            // On an insert the slot advances for a blank value too, leaving an unnamed gap that
            // gerarLog skips. On an edit only the logged fields take a slot.
            ++slot;
        }
        return;
    }
    FOperacao = "ALT";
    valoresAntigos.assign(static_cast<size_t>(nCampos), "");
    for (int i = 0; i < nCampos; ++i)
    {
        const TField& f = ds.Fields(i);
        if (ignoradoNaEdicao(f))
            continue;
        // The original value is read here, before the post. Both sides are compared as text: if
        // `nome` is unchanged and `cargo` goes from "10" to "12", `cargo` lands in slot 0.
        const std::string antigo = ds.valorOriginal(i).asString();
        const std::string novo = f.AsString();
        if (antigo == novo && !sempreRegistrado(f.FieldName()))
            continue;
        campos[slot] = f.FieldName();
        valoresAntigos[slot] = antigo;
        valoresNovos[slot] = novo;
        ++slot;
    }
}

void TLog::LogBeforeDelete(TDataSet& ds)
{
    campos.clear();
    valoresNovos.clear();
    antesDelete(ds);
    // A delete overrides whatever operation was set before.
    FOperacao = "EXC";
    nCampos = ds.FieldCount();
    campos.assign(static_cast<size_t>(nCampos), "");
    valoresNovos.assign(static_cast<size_t>(nCampos), "");
    for (int i = 0; i < nCampos; ++i)
    {
        // The record is gone by the time the log is written, so every field is copied now, its
        // index being its slot. The values wait in valoresNovos, and gerarLog stores them as old
        // values.
        campos[static_cast<size_t>(i)] = ds.Fields(i).FieldName();
        valoresNovos[static_cast<size_t>(i)] = ds.Fields(i).AsString();
    }
}

void TLog::LogAfterPost(TDataSet& ds)
{
    // The query's own handler goes first; if it throws, no log is written for this post.
    depoisPost(ds);
    gerarLog();
}

void TLog::LogAfterDelete(TDataSet& ds)
{
    depoisDelete(ds);
    gerarLog();
}

namespace
{
// Ends without a "returning" clause, because its two users append different ones.
const std::string SQL_OCORRENCIA =
    "insert into log_ocorrencias (usuario, operacao, sistema, tabela, chave, formulario, versao, maquina, ip) values "
    "(:usuario, :operacao, :sistema, :tabela, :chave, :formulario, :versao, :maquina, :ip)";
} // namespace

int TLog::inserirOcorrencia(TADOConnection& conexao, const std::string& tabela, const std::string& chave)
{
    TADOQuery q(&conexao);
    q.setSQL(SQL_OCORRENCIA + " returning id");
    parametrosOcorrencia(q, tabela, chave);
    // Opened rather than executed, since "returning id" yields a row; the detail lines need that
    // id.
    q.Open();
    return static_cast<int>(q.FieldByName("id").AsInteger());
}

// Binds the nine names used in SQL_OCORRENCIA, for the plain insert and for the combined statement
// alike, so a column added there needs its value here.
void TLog::parametrosOcorrencia(TADOQuery& q, const std::string& tabela, const std::string& chave) const
{
    q.ParamByName("usuario").setValue(Variant(getUsuario()));
    q.ParamByName("operacao").setValue(Variant(getOperacao()));
    q.ParamByName("sistema").setValue(Variant(getSistema()));
    q.ParamByName("tabela").setValue(Variant(tabela));
    q.ParamByName("chave").setValue(Variant(chave));
    q.ParamByName("formulario").setValue(Variant(getFormulario()));
    q.ParamByName("versao").setValue(Variant(GetVersao()));
    q.ParamByName("maquina").setValue(Variant(getNomeMaquina()));
    q.ParamByName("ip").setValue(Variant(getIP()));
}

namespace
{
// `horaOcorrencia`: the new value is the occurrence's time, as the database keeps it.
void inserirDetalhe(TADOConnection& conexao, int idLog, const std::string& campo, const std::string* valorAntigo,
                    const std::string* valorNovo, bool horaOcorrencia = false)
{
    // A null pointer is stored as NULL, which keeps "no such value" apart from an empty text.
    TADOQuery q(&conexao);
    // This form selects from the occurrence, so that row must already be inserted. It has no :novo
    // parameter, which is why only the other branch binds one.
    if (horaOcorrencia)
        q.setSQL("insert into log_detalhes (idlog, campo, valorantigo, valornovo) select o.id, :campo, :antigo, "
                 "to_char(o.datahora, 'DD/MM/YYYY HH24:MI:SS') from log_ocorrencias o where o.id = :idlog");
    else
    {
        q.setSQL(
            "insert into log_detalhes (idlog, campo, valorantigo, valornovo) values (:idlog, :campo, :antigo, :novo)");
        q.ParamByName("novo").setValue(valorNovo ? Variant(*valorNovo) : Variant::Null());
    }
    q.ParamByName("idlog").setValue(Variant(int64_t{idLog}));
    q.ParamByName("campo").setValue(Variant(campo));
    q.ParamByName("antigo").setValue(valorAntigo ? Variant(*valorAntigo) : Variant::Null());
    q.ExecSQL();
}
} // namespace

// Stores what the before handlers collected: first the occurrence, then a line per named slot. It
// relies on LogBeforePost or LogBeforeDelete having filled the arrays for this same write.
void TLog::gerarLog()
{
    TConexaoLease conexao = wPoolConexao().obter(false);
    if (!conexao || !conexao->Connected())
        return;
    const bool inclusao = FOperacao == "INC", alteracao = FOperacao == "ALT", exclusao = FOperacao == "EXC";
    if (alteracao)
    {
        bool mudou = false;
        // An edit counts when some named slot differs or holds a field that is always logged; the
        // search ends at the first one.
        for (size_t i = 0; i < campos.size() && !mudou; ++i)
            mudou =
                !Trim(campos[i]).empty() && (valoresAntigos.at(i) != valoresNovos.at(i) || sempreRegistrado(campos[i]));
        if (!mudou)
        {
            // Nothing is written for an edit without changes, but the operation is reset so that
            // the next post is classified afresh.
            FOperacao.clear();
            return;
        }
    }

    const std::string tabela = getTabela();
    std::string chave;
    if (!tabela.empty())
    {
        // The first column serves as the key. After a delete it comes from the values kept
        // beforehand; otherwise it is read from the query after the post, when the database may
        // have filled it in.
        if (exclusao)
            chave = valoresNovos.empty() ? "" : valoresNovos[0];
        else if (myQueryLog && myQueryLog->FieldCount() > 0)
            chave = myQueryLog->Fields(0).AsString();
    }
    const int idLog = inserirOcorrencia(*conexao, tabela, chave);

    if (inclusao || alteracao || exclusao)
    {
        for (size_t i = 0; i < campos.size(); ++i)
        {
            if (Trim(campos[i]).empty())
                continue;
            if (inclusao)
            {
                // Slot 0 takes the key as read after the post. Masking comes before cutting, and
                // with no earlier value the old column is NULL.
                const std::string valor = cortarValor(valorRegistrado(campos[i], i == 0 ? chave : valoresNovos[i]));
                inserirDetalhe(*conexao, idLog, campos[i], nullptr, &valor);
            }
            else if (alteracao)
            {
                if (valoresAntigos[i] == valoresNovos[i] && !sempreRegistrado(campos[i]))
                    continue;
                // The comparison above used the real values, so a changed password still gets its
                // line, with "***" on both sides.
                const std::string antigo = cortarValor(valorRegistrado(campos[i], valoresAntigos[i]));
                const std::string novo = cortarValor(valorRegistrado(campos[i], valoresNovos[i]));
                inserirDetalhe(*conexao, idLog, campos[i], &antigo, &novo);
            }
            else
            {
                const std::string antigo = cortarValor(valorRegistrado(campos[i], valoresNovos[i]));
                inserirDetalhe(*conexao, idLog, campos[i], &antigo, nullptr);
            }
        }
        // The next post of the same query is classified again.
        FOperacao.clear();
    }
}

// Writes the occurrence and the details added so far. A standard exception is turned into false,
// with its text in fMensagemErro, so callers must look at the result.
bool TLog::gravarOcorrencias(TADOConnection* safeConnection)
{
    fMensagemErro.clear();
    try
    {
        // Declared outside the branch, so a borrowed connection stays leased until the writing
        // ends. A connection passed by the caller is used directly, and the rows then belong to
        // any transaction open on it.
        TConexaoLease lease;
        TADOConnection* conexao = safeConnection;
        if (!conexao)
        {
            lease = wPoolConexao().obter(false);
            conexao = lease.get();
        }
        // Without details there is nothing to combine, and the occurrence goes in alone.
        if (detalhes.empty())
        {
            inserirOcorrencia(*conexao, FTabela, fChave);
            return true;
        }
        // The occurrence and its detail lines in one statement; a line of the occurrence's time takes the time the
        // database gave the occurrence.
        std::string sql = "with o as (" + SQL_OCORRENCIA +
                          " returning id, datahora) insert into log_detalhes (idlog, campo, valorantigo, valornovo) ";
        // Each detail becomes a select from the new occurrence, joined by "union all". Two details
        // use :campo0 and :antigo0, then :campo1 and :antigo1; the casts give the parameters a
        // type, which a select list does not supply.
        for (size_t i = 0; i < detalhes.size(); ++i)
        {
            const std::string n = std::to_string(i);
            sql += (i == 0 ? "" : " union all ") + std::string("select o.id, cast(:campo") + n +
                   " as varchar), cast(:antigo" + n + " as varchar), " +
                   (detalhes[i].horaOcorrencia ? std::string("to_char(o.datahora, 'DD/MM/YYYY HH24:MI:SS')")
                                               : "cast(:novo" + n + " as varchar)") +
                   " from o";
        }
        TADOQuery q(conexao);
        q.setSQL(sql);
        parametrosOcorrencia(q, FTabela, fChave);
        for (size_t i = 0; i < detalhes.size(); ++i)
        {
            const TRegistroDetalhe& d = detalhes[i];
            const std::string n = std::to_string(i);
            // The name is cut to 64 characters for storage, while masking looks at the full name.
            q.ParamByName("campo" + n).setValue(Variant(Copy(d.campo, 1, 64)));
            q.ParamByName("antigo" + n).setValue(Variant(valorRegistrado(d.campo, d.valorAntigo)));
            // A line of the occurrence's time has no :novo parameter in the text built above.
            if (!d.horaOcorrencia)
                q.ParamByName("novo" + n).setValue(Variant(valorRegistrado(d.campo, d.valorNovo)));
        }
        // The flag moves the second attempt out of the catch block, so its own failure reaches the
        // outer handler.
        bool gravado = false;
        try
        {
            q.ExecSQL();
            gravado = true;
        }
        catch (const EDatabaseError&)
        {
            // Nothing of the statement was written: the occurrence and its lines go again one by one below, so that
            // what can be written is, and the failure reported is the failing line's. Inside the caller's
            // transaction nothing more can run after a failure: its own reason is the one to report.
            if (conexao->InTransaction())
                throw;
        }
        if (!gravado)
        {
            const int idLog = inserirOcorrencia(*conexao, FTabela, fChave);
            for (const TRegistroDetalhe& d : detalhes)
            {
                const std::string antigo = valorRegistrado(d.campo, d.valorAntigo);
                const std::string novo = valorRegistrado(d.campo, d.valorNovo);
                // For a time line the null new value is ignored and the flag selects the form that
                // reads the occurrence's time.
                inserirDetalhe(*conexao, idLog, Copy(d.campo, 1, 64), &antigo, d.horaOcorrencia ? nullptr : &novo,
                               d.horaOcorrencia);
            }
        }
        // Cleared only after everything is stored: after a failure the details remain, and calling
        // again sends them again.
        detalhes.clear();
        return true;
    }
    catch (const std::exception& e)
    {
        // The caller decides what a missing audit row means for its work; it gets the reason, and so does the log.
        fMensagemErro = e.what();
        getDebug().log(dpPortal, "TLog.gravarOcorrencias - Falha ao gravar o log: " + fMensagemErro);
        return false;
    }
}
