#include "wIndex.h"

#include "IWApplication.h"
#include "IWProxies.h"
#include "uConnection.h"
#include "wFuncoesWeb.h"

#include <algorithm>
#include <filesystem>

bool enderecoLoopback(const std::string& endereco)
{
    return endereco == "::1" || endereco.starts_with("127.") || endereco.starts_with("::ffff:127.");
}

bool navegadorNoServidor(const TIWRequest& request)
{
    const std::vector<std::string>& proxies = TrustedProxies();
    if (!enderecoLoopback(request.peerAddress) ||
        std::find(proxies.begin(), proxies.end(), request.peerAddress) != proxies.end())
        return false;
    // A proxy on the server itself connects from loopback too; what it forwards names the browser behind it.
    for (const char* cabecalho : {"x-forwarded-for", "forwarded", "x-real-ip"})
        if (request.headers.contains(cabecalho))
            return false;
    return true;
}

TWebIndex::TWebIndex(TIWApplication& app) : TIWAppForm(app)
{
    Title = "Quorinax";
}

void TWebIndex::Show()
{
    Release();
    std::error_code ec;
    if (std::filesystem::exists(CONNECTION_FILE(), ec))
    {
        // The remember-me login opens the home page or the login page on its own; no usable cookie, the landing page.
        if (!checarCookieInfoColab())
            CreateWebForm("TWebPrincipal")->Show();
    }
    else if (Application().InRequest() && navegadorNoServidor(Application().Request()))
        carregarConexao();
    else
        carregarManutencao();
}

void TWebIndex::carregarConexao()
{
    CreateWebForm("TWebConexao")->Show();
}

void TWebIndex::carregarManutencao()
{
    CreateWebForm("TWebManutencao")->Show();
}
