#pragma once
// What the workflow pages share: the texts of the server's dates relative to now, the messages of a refused call
// and of a failure to reach the server, and the diagram picture decoded from its Base64 text.
#include "DateTime.h"

#include <exception>
#include <string>
#include <string_view>

class TResultQDM;

// A creation date described relative to now in the past form ("3 dias", "ontem", "15/12").
std::string textoCriacaoQDM(const std::string& texto, TDateTime agora);
// An expiry or deadline: in the future its distance ("2 horas"); exactly a day ago "ontem"; six months ago or more
// `em` and the date; otherwise `ha` and the distance. Empty for an empty text.
std::string textoVencimentoQDM(const std::string& texto, TDateTime agora, const std::string& em,
                               const std::string& ha);
// Shows a refused call: the page's text, two line breaks and the answer's payload, titled "Atenção".
void mostrarRecusaQDM(const std::string& motivo, const TResultQDM& resultado);
// Shows a failure to log in or to reach the server, titled "Erro".
void mostrarFalhaQDM(const std::exception& e);
// The JPEG picture of a Base64 text; empty when the text does not decode to one.
std::string diagramaJpegQDM(std::string_view base64);
