#pragma once
// A browser's GET of an address of the running server (the portal's own unless named): without a cookie it opens a
// new session.
#include "IWServer.h"

#include <string>

inline TIWResponse pedirPagina(const std::string& cookie = {}, const std::string& caminho = "/")
{
    TIWRequest request;
    request.method = "GET";
    request.path = caminho;
    request.headers["host"] = "localhost";
    if (!cookie.empty())
        request.headers["cookie"] = "QXSID=" + cookie;
    TIWResponse response;
    HttpExtensionProc(request, response);
    return response;
}
