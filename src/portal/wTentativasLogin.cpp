#include "wTentativasLogin.h"

#include "IWApplication.h"
#include "Texto.h"
#include "uConnection.h"
#include "uIniFile.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

TTentativasLogin& TTentativasLogin::instancia()
{
    static TTentativasLogin tentativas;
    return tentativas;
}

size_t TTentativasLogin::contar(std::map<std::string, TMomentos>& mapa, const std::string& chave)
{
    const auto it = mapa.find(chave);
    if (it == mapa.end())
        return 0;
    const auto agora = fRelogio ? fRelogio() : std::chrono::steady_clock::now();
    TMomentos& momentos = it->second;
    while (!momentos.empty() && agora - momentos.front() >= JANELA)
        momentos.pop_front();
    if (momentos.empty())
    {
        mapa.erase(it);
        return 0;
    }
    return momentos.size();
}

bool TTentativasLogin::atingiuLimite(const std::string& chaveLogin, const std::string& endereco)
{
    return (!chaveLogin.empty() && contar(fPorLogin, chaveLogin) >= LIMITE_LOGIN) ||
           (!endereco.empty() && contar(fPorEndereco, endereco) >= LIMITE_ENDERECO);
}

void TTentativasLogin::contarFalha(const std::string& chaveLogin, const std::string& endereco)
{
    const auto agora = fRelogio ? fRelogio() : std::chrono::steady_clock::now();
    // Old entries go as the keys are counted, so a key's list never grows past what its window holds.
    if (!chaveLogin.empty())
    {
        contar(fPorLogin, chaveLogin);
        fPorLogin[chaveLogin].push_back(agora);
    }
    if (!endereco.empty())
    {
        contar(fPorEndereco, endereco);
        fPorEndereco[endereco].push_back(agora);
    }
}

bool TTentativasLogin::iniciarTentativa(const std::string& chaveLogin, const std::string& endereco)
{
    std::lock_guard trava(fTrava);
    if (atingiuLimite(chaveLogin, endereco))
        return false;
    contarFalha(chaveLogin, endereco);
    return true;
}

bool TTentativasLogin::bloqueado(const std::string& chaveLogin, const std::string& endereco)
{
    std::lock_guard trava(fTrava);
    return atingiuLimite(chaveLogin, endereco);
}

void TTentativasLogin::registrarFalha(const std::string& chaveLogin, const std::string& endereco)
{
    std::lock_guard trava(fTrava);
    contarFalha(chaveLogin, endereco);
}

void TTentativasLogin::retirarUltima(std::map<std::string, TMomentos>& mapa, const std::string& chave)
{
    // The latest attempt: the one counted for this login, or one of its time that others counted meanwhile.
    if (const auto it = mapa.find(chave); it != mapa.end())
    {
        it->second.pop_back();
        if (it->second.empty())
            mapa.erase(it);
    }
}

void TTentativasLogin::registrarSucesso(const std::string& chaveLogin, const std::string& endereco)
{
    std::lock_guard trava(fTrava);
    fPorLogin.erase(chaveLogin);
    retirarUltima(fPorEndereco, endereco);
}

void TTentativasLogin::desfazerTentativa(const std::string& chaveLogin, const std::string& endereco)
{
    std::lock_guard trava(fTrava);
    retirarUltima(fPorLogin, chaveLogin);
    retirarUltima(fPorEndereco, endereco);
}

void TTentativasLogin::setRelogio(std::function<std::chrono::steady_clock::time_point()> relogio)
{
    std::lock_guard trava(fTrava);
    fRelogio = std::move(relogio);
}

void TTentativasLogin::limpar()
{
    std::lock_guard trava(fTrava);
    fPorLogin.clear();
    fPorEndereco.clear();
}

std::string enderecoCliente(const TIWRequest& request, const std::vector<std::string>& proxies)
{
    const auto confiavel = [&](const std::string& endereco) {
        return std::find(proxies.begin(), proxies.end(), endereco) != proxies.end();
    };
    if (!confiavel(request.peerAddress))
        return request.peerAddress;
    std::vector<std::string> encaminhados;
    std::string parte;
    std::istringstream lista(request.Header("x-forwarded-for"));
    while (std::getline(lista, parte, ','))
        if (std::string endereco = Trim(parte); !endereco.empty())
            encaminhados.push_back(endereco);
    for (auto it = encaminhados.rbegin(); it != encaminhados.rend(); ++it)
        if (!confiavel(*it))
            return *it;
    return request.peerAddress;
}

std::string enderecoClienteAtual()
{
    const TIWApplication* app = WebApplication();
    if (!app || !app->InRequest())
        return {};
    std::vector<std::string> proxies;
    std::error_code ec;
    if (const std::filesystem::path arquivo = CONNECTION_FILE(); std::filesystem::exists(arquivo, ec))
    {
        std::string texto = TIniFile(arquivo).ReadString("web", "proxies", "");
        std::replace(texto.begin(), texto.end(), ',', ' ');
        std::istringstream lista(texto);
        for (std::string endereco; lista >> endereco;)
            proxies.push_back(endereco);
    }
    return enderecoCliente(app->Request(), proxies);
}
