/*
 * Turns what the workflow server sends into what a page shows: date texts become phrases relative
 * to `agora`, refusals and failures become alerts, and a Base64 picture becomes JPEG bytes.
 */
#include "uQDMPaginas.h"

#include "Base64.h"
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
    // Tested before the prefixes are added, so that a date one whole day back reads as a bare
    // "ontem", with neither `ha` nor `em` in front.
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
    std::optional<std::string> bytes = decodificarBase64(base64);
    // The type is taken from the decoded bytes, so a valid Base64 text of a PNG also gives an
    // empty string.
    return bytes && tipoImagem(*bytes) == "image/jpeg" ? std::move(*bytes) : std::string();
}
