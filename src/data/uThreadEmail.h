#pragma once
// One e-mail over SMTP, sent on the caller's thread or on a thread of its own. E-mail leaves the system only from a
// database classified as production; from a test or unclassified database the send is suppressed and reported as not
// sent, unless the owner asks to send anyway (setIgnoreInstance).
//
// Nothing of the message (body, subject, addresses) is written to any log: the body may carry a password.
#include "uBasicThread.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

inline constexpr const char* MSG_BASE_NAO_PRODUCAO = "A base atual do sistema não é de produção.";

class TThreadEmail : public TBasicThread
{
public:
    TThreadEmail();
    ~TThreadEmail() override;

    void setServidorSMTP(const std::string& v) { fServidorSMTP = v; }
    void setPorta(int v) { fPorta = v; }
    void setUsuario(const std::string& v) { fUsuario = v; }
    void setSenha(const std::string& v) { fSenha = v; }
    void setRemetente(const std::string& v) { fRemetente = v; }
    void setEmailDest(const std::string& v) { fEmailDest = v; }
    void setAssunto(const std::string& v) { fAssunto = v; }
    void setMensagem(const std::string& v) { fMensagem = v; }
    void setCC(const std::string& v) { fCC = v; }
    void setCCO(const std::string& v) { fCCO = v; }
    void setIgnoreInstance(bool v) { fIgnoreInstance = v; }
    void addAnexo(const std::string& arquivo) { fAnexos.push_back(arquivo); }

    // With inThread the send runs on a new thread and the answer is the result known now (false for a sender that
    // has not sent yet); without, it runs on the caller's thread and the answer is its result.
    bool enviarEmail(bool inThread);
    bool enviarEmail(const std::string& email, const std::string& msg, const std::string& assunto, bool inThread);

    bool getStatusEnviado() const { return fEmailEnviado; }
    // The reason of the last failure; meaningful only while getStatusEnviado() is false. The owner of a started
    // sender may ask while the send is still running.
    std::string GetErroEnvio() const;

    // Set directly by the owner: the server wants a user name and password; the connection is TLS from the start.
    bool fRequerAut = false;
    bool fRequerAutSSL = false;

protected:
    void Execute() override;
    // The send itself, on whichever thread calls it; never raises.
    void enviarMensagem();
    bool isInternalInstance() const { return fInternalInstance; }

private:
    std::string fServidorSMTP, fUsuario, fSenha;
    std::string fEmailDest, fMensagem, fAssunto, fCC, fCCO, fRemetente;
    int fPorta = 0;
    std::vector<std::string> fAnexos;
    std::atomic<bool> fEmailEnviado{false};
    mutable std::mutex fTravaErro;
    std::string fErroEnvio;
    bool fInternalInstance;
    bool fIgnoreInstance = false;
    bool fInThread = false;
};
