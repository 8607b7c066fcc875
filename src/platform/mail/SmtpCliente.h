#pragma once
// Sending one e-mail over SMTP, standing where the Windows messaging objects stood: the message is built here as MIME
// (plain UTF-8 text with attachments) and handed to libcurl, which speaks SMTP.
//
// Transport: with `ssl` the connection is TLS from its first byte (SMTPS); without it the conversation starts in clear
// and turns to TLS (STARTTLS) whenever the server offers it. With authentication TLS is required: a server that does
// not offer it gets no user name nor password, and the sending fails. The user name and password are handed over only
// when the server asks for authentication.
//
// Header fields are built so that data never adds a header: every control character coming from data (a line break in
// a name typed by a candidate, say) becomes a space before it reaches a header, and texts outside ASCII are sent as
// encoded words.
#include "uExceptions.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct TConfiguracaoSmtp
{
    std::string servidor;
    int porta = 25;
    bool requerAutenticacao = false;
    bool ssl = false; // TLS from the first byte (SMTPS)
    std::string usuario;
    std::string senha;
    long timeoutConexaoSegundos = 10;
};

struct TMensagemEmail
{
    std::string remetente;    // "endereço" or "Nome <endereço>"
    std::string destinatario; // several separated by ";"
    std::string cc;
    std::string cco; // blind copy: reaches the envelope, never a header
    std::string assunto;
    std::string texto; // UTF-8 plain text
    std::vector<std::filesystem::path> anexos;
};

// A failed send: the message names the reason (never the message's body).
class EEnvioEmail : public EBaseException
{
public:
    using EBaseException::EBaseException;
};

// One address of an address line: the name shown (may be empty) and the mailbox.
struct TEnderecoEmail
{
    std::string nome;
    std::string endereco;
};

// The addresses of a line separated by ";", blanks around each removed and empty entries skipped. An entry may be a
// bare mailbox or "Nome <mailbox>" (the name may be quoted). Control characters become spaces.
std::vector<TEnderecoEmail> separarEnderecos(std::string_view lista);

// A header value with every control character (CR, LF, tab, NUL...) replaced by a space.
std::string semQuebras(std::string_view valor);

// A header text as RFC 2047 encoded words ("=?UTF-8?B?...?=") when it holds anything but printable ASCII, else the
// text itself; control characters first become spaces. Long texts are split into several words so that no header
// line grows past the limit.
std::string codificarCabecalho(std::string_view texto);

// The whole message as it goes after DATA: headers, then the body (and the attachments as a multipart/mixed).
// Lines end with CRLF. `data` is the Date header's value and `fronteira` the multipart boundary; both are parameters
// so that the output can be compared. An attachment that cannot be read raises EEnvioEmail.
std::string montarMensagemMime(const TMensagemEmail& msg, const std::string& data, const std::string& fronteira,
                               const std::string& idMensagem);

// The URL that libcurl is given: "smtps://servidor:porta" with `ssl`, else "smtp://servidor:porta".
std::string urlSmtp(const TConfiguracaoSmtp& config);

// Sends the message; any failure (no server, refused connection, authentication, a refused address, a missing
// attachment, the connection time-out) raises EEnvioEmail with the reason.
void enviarEmailSmtp(const TConfiguracaoSmtp& config, const TMensagemEmail& msg);
