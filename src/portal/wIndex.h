#pragma once
// The page every new session opens first. It is never drawn: when it is shown it decides where the browser goes (the
// remember-me login or the landing page when the portal has its connection file; without one, the database setup
// page for a browser on the server itself and the maintenance page for everybody else) and gives its place to that
// page.
#include "IWAppForm.h"

class TIWRequest;

class TWebIndex : public TIWAppForm
{
public:
    explicit TWebIndex(TIWApplication& app);

    void Show() override;

    void carregarConexao();
    void carregarManutencao();
};

// Whether the address is the server's own (IPv4 127.0.0.0/8, IPv6 ::1 and the IPv4 loopback mapped into IPv6).
bool enderecoLoopback(const std::string& endereco);
// Whether the request comes straight from a browser on the server itself: a loopback peer that is none of the configured
// proxies and forwards nobody's request (X-Forwarded-For, Forwarded, X-Real-IP).
bool navegadorNoServidor(const TIWRequest& request);
