#include "wConstantes.h"

#include "IWApplication.h"
#include "IWServer.h"

std::string URL_BASE()
{
    TIWApplication* app = WebApplication();
    return app && app->InRequest() ? app->BaseURL() : std::string();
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
