/*
 * Builds one message and its SMTP settings from the sender's fields and sends it, on the caller's
 * thread or through Execute on its own. Both ways end in enviarMensagem, which turns exceptions
 * into a stored error text. The fields are read without a lock, so they must be set before the
 * send starts; only the result and the error text are shared with a running send.
 */
#include "uThreadEmail.h"

#include "SmtpCliente.h"
#include "uInicializacao.h"

TThreadEmail::TThreadEmail() : fInternalInstance(getTipoBancoSchema() != tbProducao) {}

TThreadEmail::~TThreadEmail()
{
    encerrarThread();
}

bool TThreadEmail::enviarEmail(bool inThread)
{
    fInThread = inThread;
    if (inThread)
        Start();
    else
        enviarMensagem();
    return fEmailEnviado;
}

bool TThreadEmail::enviarEmail(const std::string& email, const std::string& msg, const std::string& assunto,
                               bool inThread)
{
    setEmailDest(email);
    setMensagem(msg);
    setAssunto(assunto);
    return enviarEmail(inThread);
}

std::string TThreadEmail::GetErroEnvio() const
{
    std::lock_guard trava(fTravaErro);
    return fErroEnvio;
}

void TThreadEmail::Execute()
{
    enviarMensagem();
}

void TThreadEmail::enviarMensagem()
{
    fEmailEnviado = false;
    try
    {
        TMensagemEmail m;
        // Without a sender address the SMTP user name takes its place.
        m.remetente = fRemetente.empty() ? fUsuario : fRemetente;
        m.destinatario = fEmailDest;
        m.cc = fCC;
        m.cco = fCCO;
        m.assunto = fAssunto;
        m.texto = fMensagem;
        m.anexos.assign(fAnexos.begin(), fAnexos.end());

        TConfiguracaoSmtp c;
        c.servidor = fServidorSMTP;
        c.porta = fPorta;
        c.ssl = fRequerAutSSL;
        c.requerAutenticacao = fRequerAut;
        c.usuario = fUsuario;
        c.senha = fSenha;

        const bool enviar = !fInternalInstance || fIgnoreInstance;
        if (enviar)
            enviarEmailSmtp(c, m);
        if (!enviar)
        {
            std::lock_guard trava(fTravaErro);
            fErroEnvio = MSG_BASE_NAO_PRODUCAO;
        }
        // Reached only when nothing was raised, so true means that enviarEmailSmtp returned
        // normally.
        fEmailEnviado = enviar;
    }
    catch (const std::exception& e)
    {
        std::lock_guard trava(fTravaErro);
        fErroEnvio = e.what();
    }
}
