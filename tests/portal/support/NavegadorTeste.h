#pragma once
// One browser on the running portal server: it keeps its session cookie (the portal gives a new one at every login)
// and its remember-me cookie, follows the portal's redirects to its page, and posts page events as the page script
// does, with the form token of the page it shows.
#include "IWServer.h"

#include <algorithm>
#include <map>
#include <regex>
#include <string>

class NavegadorTeste
{
public:
    std::string cookie;
    // The remember-me cookie ("Quorinax_userInfoColab"), as the portal last wrote it.
    std::string lembrar;
    std::string peer;
    // Headers sent with every request beside the browser's own (a proxy's X-Forwarded-For), names in lower case.
    std::map<std::string, std::string> cabecalhos;
    // The installation's configured address ([web] urlBase), as the listener passes it with every request.
    std::string urlBase = "https://rh.empresa.com.br";
    // What the last request answered, after the redirects to the page.
    TIWResponse ultima;

    // A GET of the address; answers the page the browser ends on.
    const TIWResponse& abrir(const std::string& caminho = "/")
    {
        TIWRequest request = pedido("GET", caminho);
        enviar(request);
        return ultima;
    }

    // A click (or another event) on a control of the page shown, with the values of its fields by HTML name.
    const TIWResponse& evento(const std::string& controle, const std::map<std::string, std::string>& campos = {},
                              const std::string& tipo = "click")
    {
        return evento(controle, campos, {}, tipo);
    }
    // The same with files sent by the page's file fields (HTML name to the file as the server received it).
    const TIWResponse& evento(const std::string& controle, const std::map<std::string, std::string>& campos,
                              const std::multimap<std::string, TIWUploadedFile>& arquivos,
                              const std::string& tipo = "click")
    {
        std::smatch m;
        const std::string pagina = ultima.body;
        std::regex_search(pagina, m, std::regex("name=\"qx_csrf\" value=\"([0-9a-f]+)\""));
        TIWRequest request = pedido("POST", "/");
        request.values.fields.emplace("qx_csrf", m.size() > 1 ? m[1].str() : std::string());
        request.values.fields.emplace("qx_control", controle);
        request.values.fields.emplace("qx_event", tipo);
        for (const auto& [nome, valor] : campos)
            request.values.fields.emplace(nome, valor);
        for (const auto& [nome, arquivo] : arquivos)
            request.values.files.emplace(nome, arquivo);
        enviar(request);
        return ultima;
    }

private:
    TIWRequest pedido(const std::string& metodo, const std::string& caminho)
    {
        TIWRequest request;
        request.method = metodo;
        // An address's query ("/?sessao=encerrada") as the listener splits it: names and values, neither encoded.
        const size_t q = caminho.find('?');
        request.path = caminho.substr(0, q);
        for (size_t i = q == std::string::npos ? caminho.size() + 1 : q + 1; i <= caminho.size();)
        {
            const size_t fim = std::min(caminho.find('&', i), caminho.size());
            const std::string par = caminho.substr(i, fim - i);
            const size_t igual = par.find('=');
            request.query[par.substr(0, igual)] = igual == std::string::npos ? "" : par.substr(igual + 1);
            i = fim + 1;
        }
        request.headers = cabecalhos;
        request.headers["host"] = "localhost";
        request.configuredBaseURL = urlBase;
        request.peerAddress = peer;
        std::string cookies = cookie.empty() ? std::string() : "QXSID=" + cookie;
        if (!lembrar.empty())
            cookies += (cookies.empty() ? "" : "; ") + std::string("Quorinax_userInfoColab=") + lembrar;
        if (!cookies.empty())
            request.headers["cookie"] = cookies;
        return request;
    }

    void enviar(TIWRequest& request)
    {
        for (int saltos = 0; saltos < 5; ++saltos)
        {
            TIWResponse response;
            HttpExtensionProc(request, response);
            for (const TIWCookie& c : response.cookies)
                if (c.name == "QXSID")
                    cookie = c.value;
                else if (c.name == "Quorinax_userInfoColab")
                    lembrar = c.value;
            ultima = response;
            const std::string destino = response.Header("Location");
            if (destino.empty())
                return;
            request = pedido("GET", destino);
        }
    }
};
