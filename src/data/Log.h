#pragma once
// The audit log: one row of log_ocorrencias per occurrence and one row of log_detalhes per changed field.
//
// Hooked to a query, the logger chains itself into the query's post and delete events, captures what an insert
// ("INC"), an edit ("ALT") or a delete ("EXC") touches and writes the occurrence once the database has the change;
// a failure to write it reaches the code that posted. Explicit, a caller names the event, adds detail lines and
// writes it with gravarOcorrencias, which answers false (with the reason in getMensagemErro) instead of raising.
#include "ADOQuery.h"

#include <string>
#include <vector>

struct TRegistroDetalhe
{
    std::string campo;
    std::string valorAntigo;
    std::string valorNovo;
    // The new value is the occurrence's own time, as the database gives it (dd/mm/yyyy hh:nn:ss).
    bool horaOcorrencia = false;
};

class TLog
{
public:
    // Hooks the query when it is one (any other data set is left alone and never logged). A non-blank operation
    // stands in for the automatic classification of the next post. The user is the session's full name.
    TLog(TDataSet* myQuery, const std::string& operacao, const std::string& formulario);
    // An explicit occurrence; the user is the session user's id.
    TLog(const std::string& operacao, const std::string& formulario, const std::string& tabela,
         const std::string& chave);
    // Puts the query's events back as they were; free the logger before the query.
    virtual ~TLog();
    TLog(const TLog&) = delete;
    TLog& operator=(const TLog&) = delete;

    // Three empty texts add nothing.
    void addDetalhe(const std::string& campo, const std::string& valorAntigo, const std::string& valorNovo);
    // A detail line whose new value is the time the database gives the occurrence, as dd/mm/yyyy hh:nn:ss.
    void addDetalheHoraOcorrencia(const std::string& campo);
    // Writes the occurrence and its detail lines (in one statement) on `safeConnection` (held by the caller for the
    // call) or on a pooled connection. False on any failure; rows already written stay.
    bool gravarOcorrencias(TADOConnection* safeConnection = nullptr);
    const std::string& getMensagemErro() const { return fMensagemErro; }

    void setOperacao(const std::string& operacao) { FOperacao = operacao; }
    int getQtdOcorrencias() const { return static_cast<int>(detalhes.size()); }
    TADOQuery* getMyQueryLog() const { return myQueryLog; }

    virtual std::string getUsuario() const { return FUsuario; }
    virtual std::string getSistema() const;
    // The hooked query's catalogue table; explicit: the table given.
    virtual std::string getTabela() const;
    virtual std::string getFormulario() const { return FFormulario; }
    virtual std::string getOperacao() const { return FOperacao; }
    virtual std::string getNomeMaquina() const;
    // The first IPv4 address of the server's host name; "0.0.0.0" when it cannot be found.
    virtual std::string getIP() const;
    virtual std::string GetVersao() const;

private:
    void LogBeforePost(TDataSet& ds);
    void LogAfterPost(TDataSet& ds);
    void LogBeforeDelete(TDataSet& ds);
    void LogAfterDelete(TDataSet& ds);
    void gerarLog();
    int inserirOcorrencia(TADOConnection& conexao, const std::string& tabela, const std::string& chave);
    void parametrosOcorrencia(TADOQuery& q, const std::string& tabela, const std::string& chave) const;

    TADOQuery* myQueryLog = nullptr;
    std::string FUsuario, FOperacao, FFormulario, FTabela, fChave;
    TEventoDataSet antesPost, depoisPost, antesDelete, depoisDelete;
    std::vector<std::string> campos, valoresNovos, valoresAntigos;
    std::vector<TRegistroDetalhe> detalhes;
    int nCampos = 0;
    std::string fMensagemErro;
};
