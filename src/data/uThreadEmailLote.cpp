/*
 * Queues one e-mail per record of a data set in the table email_lote and sends the queued rows one
 * by one. The template, data set, aliases and value maps must be set before enviar, which fills
 * the tags, inserts the rows and then runs Execute here or on a thread. Execute reads the queue
 * until it is empty and passes each id to processarLinha, which claims the row, sends it through
 * the base class and records the result. Database steps borrow the connection by lease, and none
 * is held during the SMTP send.
 */
#include "uThreadEmailLote.h"

#include "QueryBuilder.h"
#include "Texto.h"
#include "funcoes.h"
#include "uContextoPortal.h"
#include "uExceptions.h"
#include "uSafeConnection.h"

#include <map>
#include <thread>

namespace
{
// Guards fornecedorPadrao, which may be replaced while another thread constructs a sender.
std::mutex mutexGlobais;
TFornecedorConexao fornecedorPadrao;

// Guards the process's current sender. It is a shared pointer, so a caller still holding a
// replaced sender keeps a valid object.
std::mutex mutexInstancia;
std::shared_ptr<TThreadEmailLote> InstanciaEmailLote;

// The longest error text written to the column detalhe.
constexpr int TAMANHO_DETALHE = 1000;

TFornecedorConexao lerFornecedorPadrao()
{
    std::lock_guard<std::mutex> g(mutexGlobais);
    return fornecedorPadrao;
}

// A select built over the catalogue's table, with the statement's own parameters bound by the caller.
std::string selecao(const std::string& tabela, const std::string& campos, const std::string& onde,
                    const std::string& ordem = "")
{
    TQueryBuilder builder(tabela);
    builder.setFields(campos);
    if (!onde.empty())
        builder.addWhere(onde);
    if (!ordem.empty())
        builder.setOrderBy(ordem);
    return builder.getInstruction();
}

// The first field, among the names separated by ";", whose value is not empty.
std::string destinatarioDoRegistro(TDataSet& ds, const std::string& nomes)
{
    std::size_t inicio = 0;
    while (inicio <= nomes.size())
    {
        std::size_t fim = nomes.find(';', inicio);
        if (fim == std::string::npos)
            fim = nomes.size();
        const std::string nome = Trim(nomes.substr(inicio, fim - inicio));
        // For the last name fim is the length of the list, so inicio passes it and the loop ends;
        // an empty list makes one pass and answers an empty text.
        inicio = fim + 1;
        if (nome.empty())
            continue;
        if (TField* f = ds.FindField(nome))
            if (const std::string v = f->AsString(); !v.empty())
                return v;
    }
    return "";
}

// The secret texts of the queued rows, by row, for whichever sender of the process ends the row.
std::mutex mutexSigilos;
std::map<int64_t, std::vector<std::string>> sigilosPorLinha;

void guardarSigilos(int64_t id, const std::string& texto, const std::vector<std::string>& sigilos)
{
    // Only secrets that occur in this text are kept. Empty ones are dropped first, because an
    // empty string is found in every text.
    std::vector<std::string> presentes;
    for (const std::string& s : sigilos)
        if (!s.empty() && texto.find(s) != std::string::npos)
            presentes.push_back(s);
    if (presentes.empty())
        return;
    std::lock_guard<std::mutex> g(mutexSigilos);
    sigilosPorLinha[id] = std::move(presentes);
}

// The text an ended row keeps: its secrets replaced by the mark, and forgotten.
std::string textoSemSigilos(int64_t id, std::string texto)
{
    std::vector<std::string> sigilos;
    {
        // The lock covers only taking the entry out of the map; the replacements below work on a
        // private copy. Since the entry is removed, a second call for the same row returns its
        // text unchanged.
        std::lock_guard<std::mutex> g(mutexSigilos);
        auto it = sigilosPorLinha.find(id);
        if (it == sigilosPorLinha.end())
            return texto;
        sigilos = std::move(it->second);
        sigilosPorLinha.erase(it);
    }
    for (const std::string& s : sigilos)
        texto = StringReplace(texto, s, MARCA_SIGILO, rfReplaceAll);
    return texto;
}
} // namespace

void setFornecedorConexaoEmailLote(TFornecedorConexao fornecedor)
{
    std::lock_guard<std::mutex> g(mutexGlobais);
    fornecedorPadrao = std::move(fornecedor);
}

// The supplier is settled here: the one passed in, else the default of this moment. Changing the
// default later affects only senders built afterwards. The database type is likewise read once.
TThreadEmailLote::TThreadEmailLote(TFornecedorConexao fornecedor)
    : tipoBanco(getTipoBancoSchema()), fFornecedor(fornecedor ? std::move(fornecedor) : lerFornecedorPadrao())
{
    try
    {
        carregarConfiguracao();
    }
    catch (const std::exception&)
    {
        // Without its settings the sender still queues; the sends then fail with the reason in each row.
    }
}

TThreadEmailLote::~TThreadEmailLote()
{
    // The order matters: the stop request lets the thread leave its loop early, the thread must
    // have ended before the connection it uses is released, and the release needs the same
    // requester pointer that GetInstance received.
    Terminate();
    encerrarThread();
    if (fConexaoCompartilhada)
        TSafeConnection::ReleaseInstance(this);
}

TConexaoLease TThreadEmailLote::conexao()
{
    if (!fFornecedor)
    {
        // The process's shared connection, held from the first statement until the sender is destroyed.
        if (!fConexaoCompartilhada)
            fConexaoCompartilhada = TSafeConnection::GetInstance(this);
        return fConexaoCompartilhada->usar();
    }
    // An empty lease becomes an exception here, so callers can use the lease without testing it.
    TConexaoLease lease = fFornecedor();
    if (!lease)
        throw EConnectionException("Conexão compartilhada indisponível para o envio de e-mails.");
    return lease;
}

void TThreadEmailLote::carregarConfiguracao()
{
    auto lease = conexao();
    TADOQuery q(lease.get());
    q.setSQL(selecao("configuracoes",
                     "SMTP_servidor, SMTP_porta, SMTP_requerAutenticacao, SMTP_requerAutSSL, SMTP_usuario, "
                     "SMTP_senha, Proxy_utiliza, Proxy_servidor, Proxy_porta, email_remetente, qtdEmailsLote, "
                     "tempoEmailsLote, numeroTentativas",
                     ""));
    q.Open();
    if (q.IsEmpty())
        return;
    // Read before the server is checked, so the limit on attempts applies even when the SMTP
    // settings are incomplete.
    fMaximoTentativas = static_cast<int>(q.FieldByName("numeroTentativas").AsInteger());
    const std::string servidor = q.FieldByName("SMTP_servidor").AsString();
    const int porta = static_cast<int>(q.FieldByName("SMTP_porta").AsInteger());
    // Without a server or port none of the account fields are taken over.
    if (servidor.empty() || porta == 0)
        return;
    setServidorSMTP(servidor);
    setPorta(porta);
    fRequerAut = q.FieldByName("SMTP_requerAutenticacao").AsString() == "1";
    fRequerAutSSL = q.FieldByName("SMTP_requerAutSSL").AsString() == "1";
    setUsuario(q.FieldByName("SMTP_usuario").AsString());
    setSenha(q.FieldByName("SMTP_senha").AsString());
    setRemetente(q.FieldByName("email_remetente").AsString());
}

void TThreadEmailLote::setModeloEmail(const std::string& codigoModeloEmail)
{
    auto lease = conexao();
    TADOQuery q(lease.get());
    q.setSQL(selecao("modelo_emails", "CC, CCO, assunto, texto, rotina", "codigo = " + QuotedStr(codigoModeloEmail)));
    q.Open();
    // An unknown code leaves the current template and routine as they were.
    if (q.IsEmpty())
        return;
    modeloEmail.cc = q.FieldByName("CC").AsString();
    modeloEmail.cco = q.FieldByName("CCO").AsString();
    modeloEmail.assunto = q.FieldByName("assunto").AsString();
    modeloEmail.texto = q.FieldByName("texto").AsString();
    setRotina(q.FieldByName("rotina").AsString());
}

void TThreadEmailLote::setDataSet(TDataSet& dataset)
{
    // The sender works on its own copy of structure and rows, so the caller's data set may change
    // or go away afterwards. Copying moves the caller's cursor to the end. From a closed data set
    // only the structure is taken, and enviar then queues nothing.
    dataSet.Close();
    dataSet.FieldDefs().clear();
    for (int i = 0; i < dataset.FieldCount(); ++i)
    {
        const TField& f = dataset.Fields(i);
        dataSet.addFieldDef(f.FieldName(), f.DataType(), f.Size());
    }
    dataSet.CreateDataSet();
    if (!dataset.Active())
        return;
    for (dataset.First(); !dataset.Eof(); dataset.Next())
    {
        dataSet.Append();
        for (int i = 0; i < dataset.FieldCount(); ++i)
            dataSet.Fields(i).setValue(dataset.Fields(i).Value());
        dataSet.Post();
    }
}

void TThreadEmailLote::adicionarAlias(const std::string& nomeTabela, const std::string& nomeAlias)
{
    // The tag resolver lowers the table name before looking up its alias, so the key is stored in
    // lower case too.
    const std::string tabela = LowerCase(nomeTabela);
    listaAlias.AddObject(tabela, std::make_unique<TItem>(tabela, LowerCase(nomeAlias)));
}

void TThreadEmailLote::adicionarTratamentoCamposNull(const std::string& nomeTabela, const std::string& valor)
{
    listaTratarNull.AddObject(nomeTabela, std::make_unique<TItem>(nomeTabela, valor));
}

void TThreadEmailLote::adicionarValoresTag(const std::string& nomeTag, const TStrings& listaValores)
{
    // A deep copy, because the caller's list need not outlive this call; entries without an object
    // stay without one.
    auto copia = std::make_unique<TStrings>();
    for (int i = 0; i < listaValores.Count(); ++i)
    {
        const TItemBase* item = listaValores.Objects(i);
        copia->AddObject(listaValores.Strings(i),
                         item ? std::make_unique<TItem>(item->getCodigo(), item->getNome()) : nullptr);
    }
    // tagsValores holds a bare pointer and listasValores owns the list. Moving the unique_ptr does
    // not move the list itself, so the pointer stays valid.
    tagsValores.push_back({nomeTag, copia.get()});
    listasValores.push_back(std::move(copia));
}

TDateTime TThreadEmailLote::agoraBanco()
{
    // Takes a lease of its own, so it must not be called while the same thread holds one from a
    // supplier that cannot lend twice.
    auto lease = conexao();
    TADOQuery q(lease.get());
    q.setSQL("select localtimestamp(0) as agora");
    q.Open();
    return q.IsEmpty() ? Now() : q.FieldByName("agora").AsDateTime();
}

void TThreadEmailLote::enviar(const std::string& campoEmail, bool emThread, const TStrings* listaCampoEmail)
{
    nomeCampoEmail = campoEmail;
    inThread = emThread;
    try
    {
        // The queue must be reachable before anything is queued.
        lerFila();
    }
    catch (const std::exception&)
    {
        // Queuing fails silently, as the pages that ask for a batch show nothing of it; nothing is queued.
        return;
    }

    if (dataSet.Active() && !dataSet.IsEmpty())
    {
        // Recorded once per batch, and only when there are records to go through.
        contextoPortal().auditarEnvioLote(fRotina);

        // The callback makes dataAtual and horaAtual follow the database server's clock, with a
        // query each time such a tag is resolved.
        TTagsModeloEmail tags([this] { return agoraBanco(); });
        tags.setListaAlias(&listaAlias);
        tags.setListaTratarNull(&listaTratarNull);
        tags.setTagsValores(tagsValores);
        std::string extras;
        if (listaCampoEmail)
            for (int i = 0; i < listaCampoEmail->Count(); ++i)
                extras += listaCampoEmail->Strings(i) + "\r\n";

        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        {
            std::string destinatario = destinatarioDoRegistro(dataSet, nomeCampoEmail);
            if (listaCampoEmail)
                destinatario += ";" + extras;
            if (destinatario.empty())
                continue;
            // The texts first: the server clock of the tags takes the connection too.
            const std::string cc = tags.getTexto(modeloEmail.cc, dataSet);
            const std::string cco = tags.getTexto(modeloEmail.cco, dataSet);
            const std::string assunto = tags.getTexto(modeloEmail.assunto, dataSet);
            const std::string texto = tags.getTexto(modeloEmail.texto, dataSet);
            // The lease lasts for one record, so other users of the connection get their turn
            // between inserts.
            auto lease = conexao();
            TADOQuery q(lease.get());
            q.setSQL("insert into email_lote (destinatario, CC, CCO, assunto, texto, rotina, detalhe) "
                     "values (:destinatario, :cc, :cco, :assunto, :texto, :rotina, 'Aguardando') returning id");
            q.ParamByName("destinatario").setValue(Variant(destinatario));
            q.ParamByName("cc").setValue(Variant(cc));
            q.ParamByName("cco").setValue(Variant(cco));
            q.ParamByName("assunto").setValue(Variant(assunto));
            q.ParamByName("texto").setValue(Variant(texto));
            q.ParamByName("rotina").setValue(Variant(fRotina));
            // Opened like a query because "returning id" makes the insert answer a row.
            q.Open();
            // Remembered because off production lerFila picks up only these ids.
            fEnfileirados.insert(q.FieldByName("id").AsInteger());
            // Secrets are filed under the row's id, so that the text can be masked when the row
            // ends.
            guardarSigilos(q.FieldByName("id").AsInteger(), texto, fSigilos);
        }
    }

    // A sender that was already told to stop (a newer batch took its place) leaves its rows to the newer one.
    if (Terminated())
        return;
    // Without a thread the call returns only after Execute ends, including its waits between rows.
    if (inThread)
        Start();
    else
        Execute();
}

void TThreadEmailLote::parar()
{
    // The request comes before the wait; otherwise the wait would last until the whole queue is
    // worked off.
    Terminate();
    WaitFor();
}

void TThreadEmailLote::setIntervalos(std::chrono::milliseconds esperaPorLinha, std::chrono::seconds janelaReivindicacao)
{
    // The window should be longer than the slowest send, since once it has passed another sender
    // may claim a row that is still being sent.
    fEsperaPorLinha = esperaPorLinha;
    fJanela = janelaReivindicacao;
}

std::vector<int64_t> TThreadEmailLote::lerFila()
{
    // In production the queue includes rows of other senders, such as those a stopped one left
    // behind. Off production a sender without rows gets a condition that is never true, because an
    // empty "in ()" is not valid SQL; the query still runs, so it also serves enviar as a test of
    // the connection.
    std::string onde = "status <> 'C' and dataEnvio is null ";
    if (tipoBanco != tbProducao)
    {
        // Off production only the rows of this sender are its business.
        if (fEnfileirados.empty())
            onde += "and 1 = 0";
        else
        {
            // Ids 7 and 9 give "and id in (7,9)".
            std::string ids;
            for (int64_t id : fEnfileirados)
                ids += (ids.empty() ? "" : ",") + std::to_string(id);
            onde += "and id in (" + ids + ")";
        }
    }
    auto lease = conexao();
    TADOQuery q(lease.get());
    // dataEnvio is null in all these rows, so inicioEnvio decides. PostgreSQL puts nulls first in
    // descending order, so rows never claimed come before those already tried.
    q.setSQL(selecao("email_lote", "id", onde, "dataEnvio desc, inicioEnvio desc, destinatario"));
    q.Open();
    std::vector<int64_t> ids;
    for (q.First(); !q.Eof(); q.Next())
        ids.push_back(q.FieldByName("id").AsInteger());
    return ids;
}

bool TThreadEmailLote::aguardar()
{
    // The wait is cut into eight so that a stop request is noticed early: with 800 ms the flag is
    // tested every 100 ms.
    const auto passo = fEsperaPorLinha / 8;
    for (int i = 0; i < 8; ++i)
    {
        if (deveParar())
            return false;
        std::this_thread::sleep_for(passo);
    }
    return !deveParar();
}

void TThreadEmailLote::Execute()
{
    // Each pass reads the queue afresh, so it meets rows queued meanwhile and failed rows that are
    // due another try. The loop ends when no open row is left or a stop is requested.
    for (;;)
    {
        std::vector<int64_t> fila;
        try
        {
            fila = lerFila();
        }
        catch (const std::exception&)
        {
            // A lost connection: try again after the usual wait, unless told to stop.
            if (!aguardar())
                return;
            continue;
        }
        if (fila.empty())
            return;
        for (int64_t id : fila)
        {
            // Waiting before each row spaces out the sends, and also keeps the loop from spinning
            // when the remaining rows cannot be claimed yet.
            if (!aguardar())
                return;
            // Taken after the wait so that waiting does not hold it. The stop flag is tested again
            // because getting the lock may itself take time.
            std::lock_guard<std::mutex> g(sessaoCritica);
            if (deveParar())
                return;
            try
            {
                if (!processarLinha(id))
                    return;
            }
            catch (const std::exception&)
            {
                // One row's failure (a lost connection, a refused write) ends the pass; the loop reads the queue again.
                if (deveParar())
                    return;
                break;
            }
        }
    }
}

bool TThreadEmailLote::processarLinha(int64_t id)
{
    std::string destinatario, cc, cco, texto, assunto;
    Variant inicioAnterior;
    {
        // This block ends the lease before the slow SMTP send, so the shared connection stays
        // available to others.
        auto lease = conexao();
        TADOQuery q(lease.get());
        q.setSQL("select numeroTentativas, dataEnvio, inicioEnvio, status, destinatario, CC, CCO, texto, assunto "
                 "from email_lote where id = :id");
        q.ParamByName("id").setValue(Variant(id));
        q.Open();
        // The row may have ended since its id was read. True means "go on with the next row", not
        // "sent".
        if (q.IsEmpty() || q.FieldByName("status").AsString() == "C" || !q.FieldByName("dataEnvio").IsNull())
            return true;
        const int64_t tentativa = q.FieldByName("numeroTentativas").AsInteger();
        // With a maximum of 3, a row whose count is 3 is still tried; at 4 it is cancelled and its
        // count written back as 3.
        if (tentativa > fMaximoTentativas)
        {
            // The count shows the attempts made, which is the configured maximum.
            TADOQuery u(lease.get());
            // The conditions repeat the check above, so a row that another sender ended in the
            // meantime is not overwritten.
            u.setSQL("update email_lote set numeroTentativas = :maximo, status = 'C', detalhe = :detalhe, texto = :texto "
                     "where id = :id and dataEnvio is null and status <> 'C'");
            u.ParamByName("maximo").setValue(Variant(static_cast<int64_t>(fMaximoTentativas)));
            u.ParamByName("detalhe").setValue(Variant(std::string(MSG_MAXIMO_TENTATIVAS)));
            u.ParamByName("texto").setValue(Variant(textoSemSigilos(id, q.FieldByName("texto").AsString())));
            u.ParamByName("id").setValue(Variant(id));
            u.ExecSQL();
            return true;
        }
        // Kept so that the claim can be undone if an exception stops this attempt.
        inicioAnterior = q.FieldByName("inicioEnvio").Value();
        destinatario = q.FieldByName("destinatario").AsString();
        cc = q.FieldByName("CC").AsString();
        cco = q.FieldByName("CCO").AsString();
        texto = q.FieldByName("texto").AsString();
        assunto = q.FieldByName("assunto").AsString();

        // The claim: taken only when nobody claimed the row within the window, in one statement, so of two senders
        // exactly one sees its UPDATE touch the row.
        TADOQuery r(lease.get());
        // Comparing numeroTentativas with the value read makes the claim fail if another sender's
        // attempt has been counted since. With a window of 300 seconds, a row claimed at 10:00:00
        // can be claimed again from 10:05:00.
        r.setSQL("update email_lote set inicioEnvio = localtimestamp(0), detalhe = 'Enviando...' "
                 "where id = :id and dataEnvio is null and status <> 'C' and numeroTentativas = :tentativa "
                 "and (inicioEnvio is null or inicioEnvio <= localtimestamp(0) - make_interval(secs => :janela))");
        r.ParamByName("id").setValue(Variant(id));
        r.ParamByName("tentativa").setValue(Variant(tentativa));
        r.ParamByName("janela").setValue(Variant(static_cast<int64_t>(fJanela.count())));
        // No row touched means that another sender holds it or has finished it, so this one moves
        // on.
        if (r.ExecSQL() != 1)
            return true;
    }

    bool enviado = false;
    try
    {
        setEmailDest(destinatario);
        // Off production the copies are dropped, so even a sender told to ignore the database type
        // writes only to the main recipient.
        setCC(tipoBanco == tbProducao ? cc : "");
        setCCO(tipoBanco == tbProducao ? cco : "");
        setMensagem(texto);
        setAssunto(assunto);
        // An SMTP failure does not raise here; it shows as a false status and is recorded below.
        // The catch is for failures around the send, mainly of the database.
        enviarMensagem();
        enviado = getStatusEnviado();

        auto lease = conexao();
        TADOQuery u(lease.get());
        // A row that ends (sent, or given up off production) keeps its text without its secrets; one to be tried
        // again keeps them for the next try.
        const bool encerrada = enviado || tipoBanco != tbProducao;
        if (enviado)
            u.setSQL("update email_lote set status = 'E', dataEnvio = localtimestamp(0), detalhe = 'Concluído', "
                     "texto = :texto where id = :id");
        else
        {
            // A count of 2 becomes 3. inicioEnvio keeps the time of the claim, so the next try
            // must wait until the window has passed.
            u.setSQL("update email_lote set status = :status, numeroTentativas = numeroTentativas + 1, "
                     "detalhe = :detalhe, texto = :texto where id = :id");
            // In production "F" leaves the row in the queue for another try; elsewhere "C" ends
            // it, since lerFila leaves out that status.
            u.ParamByName("status").setValue(Variant(std::string(tipoBanco == tbProducao ? "F" : "C")));
            u.ParamByName("detalhe").setValue(Variant(Copy(GetErroEnvio(), 1, TAMANHO_DETALHE)));
        }
        u.ParamByName("texto").setValue(Variant(encerrada ? textoSemSigilos(id, texto) : texto));
        u.ParamByName("id").setValue(Variant(id));
        u.ExecSQL();
    }
    catch (const std::exception&)
    {
        // Not sent: the claim goes back so that the row is sent again at once, not after the window.
        if (!enviado)
        {
            try
            {
                auto lease = conexao();
                TADOQuery d(lease.get());
                d.setSQL("update email_lote set inicioEnvio = :inicio, detalhe = 'Aguardando' "
                         "where id = :id and dataEnvio is null");
                // Null for a row never claimed before, which makes it free for the next claim.
                d.ParamByName("inicio").setValue(inicioAnterior);
                d.ParamByName("id").setValue(Variant(id));
                d.ExecSQL();
            }
            catch (const std::exception&)
            {
                // The claim then lapses by itself after the window.
            }
        }
        // Passed on so that Execute ends the pass and reads the queue again. If the mail went out
        // and only the update failed, the claim stays in place, because giving it back would let
        // the row be sent again at once.
        throw;
    }
    // False tells Execute to stop; the row just handled is already recorded.
    return !deveParar();
}

std::shared_ptr<TThreadEmailLote> getThreadEmailLote()
{
    // Held while the old sender stops, so concurrent callers wait in line and only one sender is
    // current. parar waits for the thread to end, which can take as long as the row being sent. A
    // caller that still holds the old sender can queue rows with it, but its enviar returns before
    // sending.
    std::lock_guard<std::mutex> g(mutexInstancia);
    if (InstanciaEmailLote)
    {
        InstanciaEmailLote->parar();
        InstanciaEmailLote.reset();
    }
    InstanciaEmailLote = std::make_shared<TThreadEmailLote>();
    return InstanciaEmailLote;
}

void finalizar()
{
    // Stops the current sender and drops this reference; the object, and its hold on the shared
    // connection, last until the final holder lets go. Without a current sender it does nothing,
    // so it may be called again.
    std::lock_guard<std::mutex> g(mutexInstancia);
    if (InstanciaEmailLote)
    {
        InstanciaEmailLote->parar();
        InstanciaEmailLote.reset();
    }
}
