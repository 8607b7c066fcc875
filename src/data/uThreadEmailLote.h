#pragma once
// The batch e-mail queue: a template of `modelo_emails` and a data set become one row of `email_lote` per record, and
// one thread per process sends every pending row of that table, with retries and a claim on each row so that several
// senders (other portal processes, the suite's desktop programs) never send one row twice.
//
// A claim is the row's `inicioEnvio`: a sender takes a row only when nobody claimed it in the last five minutes, with
// one conditional UPDATE, so of two senders racing for a row exactly one wins. A row a sender claimed goes on to "E"
// (sent), "F" (failed, retried after the window) or "C"; a failure between the claim and the send hands the claim back.
//
// On a database that is not production nothing is sent: the rows this sender queued end as "C"; rows queued by
// anyone else are left alone for whoever runs on production.
#include "ADOQuery.h"
#include "DataSet.h"
#include "TStrings.h"
#include "uInicializacao.h"
#include "uTagsModeloEmail.h"
#include "uThreadEmail.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class TSafeConnection;

struct TModeloEmail
{
    std::string cc;
    std::string cco;
    std::string assunto;
    std::string texto;
};

// Where the senders created without a supplier of their own run their statements; when none is set, the process's
// shared connection (TSafeConnection), lent to one thread at a time.
void setFornecedorConexaoEmailLote(TFornecedorConexao fornecedor);

inline constexpr const char* MSG_MAXIMO_TENTATIVAS = "Máximo de tentativas excedido";
inline constexpr const char* MARCA_SIGILO = "[removido após o envio]";

class TThreadEmailLote : public TThreadEmail
{
public:
    // Reads the SMTP settings of `configuracoes` at once; a failure leaves the sender without them.
    explicit TThreadEmailLote(TFornecedorConexao fornecedor = {});
    ~TThreadEmailLote() override;

    void setModeloEmail(const std::string& codigoModeloEmail);
    void setRotina(const std::string& rotina) { fRotina = rotina; }
    // Copies the caller's fields and rows; the caller may free its data set afterwards.
    void setDataSet(TDataSet& dataset);
    void adicionarAlias(const std::string& nomeTabela, const std::string& nomeAlias);
    void adicionarTratamentoCamposNull(const std::string& nomeTabela, const std::string& valor);
    // Keeps a copy of the list's items; the caller keeps its own.
    void adicionarValoresTag(const std::string& nomeTag, const TStrings& listaValores);
    void setCampoEmail(const std::string& campoEmail) { nomeCampoEmail = campoEmail; }
    // A text of the mails (a one-time link's token) that a queued row keeps only until the mail is handed to the SMTP
    // server: once sent, or given up, the row's text holds MARCA_SIGILO in its place, so that reading the queue opens
    // nothing. Known to this process only: a row another process sends keeps its text.
    void adicionarSigilo(const std::string& texto) { fSigilos.push_back(texto); }

    // Queues one row per record whose e-mail field (the first non-empty of the names separated by ";") is filled,
    // then sends the queue: on a thread of its own with inThread, else on the caller's thread. `listaCampoEmail`,
    // when given, adds its addresses to every row's recipients.
    void enviar(const std::string& nomeCampoEmail, bool inThread, const TStrings* listaCampoEmail = nullptr);

    // Asks the thread to stop after its current wait step or row, and waits for it.
    void parar();

    // The pacing: the wait before each row and how long a claim keeps other senders off a row.
    void setIntervalos(std::chrono::milliseconds esperaPorLinha, std::chrono::seconds janelaReivindicacao);
    int getMaximoTentativas() const { return fMaximoTentativas; }
    const TModeloEmail& getModeloEmail() const { return modeloEmail; }

protected:
    void Execute() override;

private:
    void carregarConfiguracao();
    TConexaoLease conexao();
    TDateTime agoraBanco();
    std::vector<int64_t> lerFila();
    // Handles one row; false when the loop must end (termination asked).
    bool processarLinha(int64_t id);
    bool aguardar();
    bool deveParar() const { return inThread && Terminated(); }

    std::mutex sessaoCritica;
    std::string fRotina;
    TDataSet dataSet;
    TStrings listaAlias;
    TStrings listaTratarNull;
    std::vector<std::unique_ptr<TStrings>> listasValores;
    std::vector<TTagsValores> tagsValores;
    std::string nomeCampoEmail;
    TModeloEmail modeloEmail;
    bool inThread = true;
    TTipoBanco tipoBanco;
    TFornecedorConexao fFornecedor;
    TSafeConnection* fConexaoCompartilhada = nullptr;
    int fMaximoTentativas = 1;
    std::chrono::milliseconds fEsperaPorLinha{2000};
    std::chrono::seconds fJanela{300};
    // The rows this sender queued: off production they are the only rows it touches.
    std::set<int64_t> fEnfileirados;
    std::vector<std::string> fSigilos;
};

// The process's one batch sender: stops and drops the previous one (whose unsent rows stay queued for the new one)
// and answers a new instance. Two requests asking at once are served one after the other.
std::shared_ptr<TThreadEmailLote> getThreadEmailLote();
// Stops and drops the current instance, if any (process shut-down).
void finalizar();
