#include "uQDMPaginas.h"

#include "IWDBImageRH.h"
#include "Util.h"
#include "uExceptions.h"
#include "uRestWSUtils.h"
#include "wModelo.h"

std::string textoCriacaoQDM(const std::string& texto, TDateTime agora)
{
    return getDescDateTime(agora, lerDataWorkflow(texto), false);
}

std::string textoVencimentoQDM(const std::string& texto, TDateTime agora, const std::string& em,
                               const std::string& ha)
{
    if (texto.empty())
        return {};
    const TDateTime data = lerDataWorkflow(texto);
    if (agora < data)
        return getDescDateTime(agora, data, true);
    if (DaysBetween(data, agora) == 1)
        return getDescDateTime(agora, data, false);
    if (getDiffDates(data, agora, tdMes) >= 6)
        return em + getDescDateTime(agora, data, false);
    return ha + getDescDateTime(agora, data, false);
}

void mostrarRecusaQDM(const std::string& motivo, const TResultQDM& resultado)
{
    UserMessage(motivo + "\r\r" + resultado.getStringResult(), "Atenção");
}

void mostrarFalhaQDM(const std::exception& e)
{
    // Only the system's own texts reach the user; another library's goes to the log with the incident.
    const std::string motivo =
        EBaseException::mensagemDoSistema(e) ? e.what() : "O KV9 Workflow respondeu de forma inesperada.";
    UserMessage("A seguinte falha ocorreu ao conectar com o QDM: " + motivo, "Erro");
}

std::string diagramaJpegQDM(std::string_view base64)
{
    auto valor = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::string bytes;
    unsigned acumulado = 0;
    int bits = 0;
    bool fim = false;
    for (char c : base64)
    {
        if (c == '\r' || c == '\n' || c == ' ')
            continue;
        if (c == '=')
        {
            fim = true;
            continue;
        }
        const int v = valor(c);
        if (v < 0 || fim)
            return {};
        acumulado = (acumulado << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            bytes += static_cast<char>((acumulado >> bits) & 0xFF);
        }
    }
    return tipoImagem(bytes) == "image/jpeg" ? bytes : std::string();
}
