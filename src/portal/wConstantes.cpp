#include "wConstantes.h"

#include "IWApplication.h"
#include "IWServer.h"

// The portal's address as configured; without one, the addresses built on it are relative to the page. The
// request's Host header is never used: whoever sends the request chooses it.
std::string URL_BASE()
{
    TIWServer* server = TIWServer::Instance();
    std::string base = server ? server->Options().baseURL : std::string();
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

std::string CAMINHO_ICONES()
{
    return URL_BASE() + "/files/css/img/icones/";
}

std::string CAMINHO_IMAGENS()
{
    return URL_BASE() + "/files/img/";
}

std::string CAMINHO_IMAGENS_CSS()
{
    return URL_BASE() + "/files/css/img/";
}

std::string CAMINHO_APLICACAO()
{
    TIWServer* server = TIWServer::Instance();
    return server ? server->Options().applicationPath : std::string();
}
