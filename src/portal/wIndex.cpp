#include "wIndex.h"

#include "IWApplication.h"
#include "uConnection.h"
#include "wFuncoesWeb.h"

#include <filesystem>

bool enderecoLoopback(const std::string& endereco)
{
    return endereco == "::1" || endereco.starts_with("127.") || endereco.starts_with("::ffff:127.");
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
    else if (enderecoLoopback(Application().PeerAddress()))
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
