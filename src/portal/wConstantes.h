#pragma once
// Addresses the pages build image and style URLs from. The portal's address comes from the configuration or from
// the request being served (never from whichever request came first), so these are read per request.
#include <string>

// The portal's base URL (scheme and host, no trailing slash); empty outside a request.
std::string URL_BASE();
std::string CAMINHO_ICONES();      // URL_BASE() + "/files/css/img/icones/"
std::string CAMINHO_IMAGENS();     // URL_BASE() + "/files/img/"
std::string CAMINHO_IMAGENS_CSS(); // URL_BASE() + "/files/css/img/"
// The application's folder on disk (the folder of the connection file).
std::string CAMINHO_APLICACAO();
