#pragma once
// The database setup page: while the portal has no connection file, a browser on the server itself may write one. The
// program prints a one-time code when it starts without the file; the page asks for it before it tests or writes
// anything, so that nobody reaching the portal through a proxy on the same machine can point it at a database.
#include "wModelo.h"

#include <functional>
#include <memory>
#include <string>

class TConnection;
class TIWComboboxRH;
class TIWEditRH;

// The one-time code of the setup page. A new code is drawn from the system's generator and handed to the announcer
// (the program prints it); five wrong codes draw another, so the code cannot be guessed by trying.
void setAvisoCodigoConfiguracao(std::function<void(const std::string&)> aviso);
std::string novoCodigoConfiguracao();
// Whether the typed code is the current one (compared in constant time); no code drawn yet draws one and refuses.
bool conferirCodigoConfiguracao(const std::string& codigo);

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

    std::unique_ptr<TConnection> conexaoLocal;
};

// Whether the setup page may be served to this request: no connection file and a browser on the server itself.
bool configuracaoPermitida(const std::string& enderecoCliente);
