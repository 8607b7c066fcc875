#pragma once
// A browser's GET of the portal's address on the running server: without a cookie it opens a new session.
#include "IWServer.h"

#include <string>

inline TIWResponse pedirPagina(const std::string& cookie = {})
{
    TIWRequest request;
    request.method = "GET";
    request.path = "/";
    request.headers["host"] = "localhost";
    if (!cookie.empty())
        request.headers["cookie"] = "QXSID=" + cookie;
    TIWResponse response;
    HttpExtensionProc(request, response);
    return response;
}
