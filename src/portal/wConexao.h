#pragma once
// The database setup page: while the portal has no connection file, a browser on the server itself (never one behind a
// proxy) may write one. The program prints a one-time code when it starts without the file; the page asks for it
// before it tests or writes anything, so that only whoever reads the program's output, not any other user of the
// machine, can point it at a database.
#include "uArquivoConexao.h"
#include "wModelo.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class TConnection;
class TIWRequest;
class TIWComboboxRH;
class TIWEditRH;

// The one-time code of the setup page. A code is drawn from the system's generator and handed to the announcer (the
// program prints it), and stays the one the installer read: wrong codes slow the guesser down instead. After five wrong
// codes of one browser session, that session's codes are refused unread for a while, twice as long after each further
// wrong one up to a minute; other sessions' codes are still read, so that nobody keeps the installer out by typing
// wrong codes.
void setAvisoCodigoConfiguracao(std::function<void(const std::string&)> aviso);
std::string novoCodigoConfiguracao();
struct TConferenciaCodigo
{
    bool aceito = false;
    // Above zero: the code was refused unread, and codes are read again after this long.
    std::chrono::seconds espera{0};
};
// Whether the code typed in the session (its AppID) is the current one (compared in constant time); no code drawn yet
// draws one and refuses.
TConferenciaCodigo conferirCodigoConfiguracao(const std::string& codigo, const std::string& sessao);
// The clock of the waits; tests move it.
void setRelogioCodigoConfiguracao(std::function<std::chrono::steady_clock::time_point()> relogio);

class TWebConexao : public TWebModeloNaoLogado
{
public:
    explicit TWebConexao(TIWApplication& app);
    ~TWebConexao() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void CheckAccess() override;

    TIWComboboxRH* cmbBanco;
    TIWEditRH* txtServidor;
    TIWEditRH* txtPorta;
    TIWEditRH* txtSchema;
    TIWEditRH* txtUsuario;
    TIWEditRH* txtSenha;
    TIWEditRH* txtDatabase;
    TIWEditRH* txtCodigo;
    TIWLinkRH* lnkTestar;
    TIWLinkRH* lnkOK;
    TIWImage* imgLogoKV9;

protected:
    TGuardaPagina guarda() const override;

private:
    // Tests the typed settings; the alert says the result when `avisar`. False also when the code is wrong.
    bool testarConexao(bool avisar);
    void okClick();
    // The typed port, checked: empty, or a number from 1 to 65535; an alert names a wrong one.
    bool portaValida();
    // The connection as typed, without its password.
    TParametrosConexao parametrosDigitados() const;

    std::unique_ptr<TConnection> conexaoLocal;
};

// Whether the setup page may be served to this request: no connection file and a browser on the server itself, never
// through a proxy.
bool configuracaoPermitida(const TIWRequest& request);
