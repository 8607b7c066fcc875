#pragma once
// Connections that live longer than a request and are shared by several objects: the process's own (the batch e-mail
// sender's) and the ERP connection of the protective-equipment integration. Each class keeps one instance, created by
// the first requester and closed when the last requester releases it.
//
// Requesters run statements through `usar`, which lends the connection to one thread at a time: several requests use
// the one instance, and a libpq connection must never run two statements at once.
#include "ADOQuery.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TSafeConnection : public TADOConnection
{
public:
    TSafeConnection();
    ~TSafeConnection() override;

    static TSafeConnection* GetInstance(const void* requester);
    static void ReleaseInstance(const void* requester);

    int RefCount() const { return static_cast<int>(fRef_Count.size()); }
    // The connection for one thread until the lease ends.
    TConexaoLease usar();

    // Bookkeeping of its own; nothing reads it.
    void SetStatus(TStatusObjeto status);
    TStatusObjeto GetStatus() const { return fStatusProprio; }
    TDateTime GetDataAltStatus() const { return fDataAltStatusProprio; }
    void SetId(int id) { fIdProprio = id; }
    int GetId() const { return fIdProprio; }

protected:
    // Opens on the portal's own database with the pool's settings (stays closed when the pool has none).
    virtual void ConnectInstance();

    template <typename T>
    static T* obterInstancia(std::unique_ptr<T>& instancia, std::mutex& trava, const void* requester);
    template <typename T>
    static void liberarInstancia(std::unique_ptr<T>& instancia, std::mutex& trava, const void* requester);

    std::vector<const void*> fRef_Count;
    std::recursive_mutex fUso;

private:
    TStatusObjeto fStatusProprio = TStatusObjeto::soLivre;
    TDateTime fDataAltStatusProprio;
    int fIdProprio = 0;
};

// The ERP connection: the ERP's own database (a second PostgreSQL database) with the credentials of the payroll
// parameters, or the portal's database when none are configured. `mrv_Host` names the database as
// "host[:port]/database", or just the database on the portal's server.
class TSafeConnectionMorvanta : public TSafeConnection
{
public:
    TSafeConnectionMorvanta() = default;
    static TSafeConnectionMorvanta* GetInstance(const void* requester);
    static void ReleaseInstance(const void* requester);

    // True when the connection runs on the portal's own database.
    bool IsKV9Connection() const { return fSenha.empty() || fUsuario.empty() || fDatabase.empty(); }
    // Open, and either on the portal's database or on an ERP schema holding the ERP's application table. A server has
    // no one to ask whether to go on with a schema without it: the default answer (No) applies.
    bool ValidConnection();
    // The failure to reach the ERP, as the person who asked is shown it ("Caro usuário, ..."); empty when none.
    const std::string& getMensagemErro() const { return fMensagemErro; }
    const std::string& getEsquema() const { return fEsquema; }

protected:
    void ConnectInstance() override;

private:
    bool EsquemaExiste();

    std::string fSenha, fUsuario, fDatabase, fEsquema;
    std::string fMensagemErro;
};

// The confirmation text a desktop would have shown; logged when the default answer is taken.
inline constexpr const char* MSG_ESQUEMA_ERP_INVALIDO =
    "O esquema definido nos parâmetros gerais não é válido!\rDeseja continuar mesmo assim?";
