#pragma once
// The errors of the business operations, each carrying a web-style status: a request whose parameters did not pass
// validation (400) and an internal failure (500).
#include "uExceptions.h"

#include <string>

class ETuvexResponseException : public EBaseException
{
public:
    explicit ETuvexResponseException(const std::string& Msg) : EBaseException(Msg) {}
    ETuvexResponseException(const std::string& Msg, const std::exception& Error) : EBaseException(Msg, Error) {}

    int StatusCode() const { return fStatusCode; }
    const std::string& StatusTitle() const { return fStatusTitle; }
    const std::string& StatusMessage() const { return fStatusMessage; }
    void SetStatusCode(int v) { fStatusCode = v; }
    void SetStatusTitle(const std::string& v) { fStatusTitle = v; }
    void SetStatusMessage(const std::string& v) { fStatusMessage = v; }

private:
    std::string fStatusTitle;
    int fStatusCode = 0;
    std::string fStatusMessage;
};

class EInvalidRequestException : public ETuvexResponseException
{
public:
    explicit EInvalidRequestException(const std::string& Msg) : ETuvexResponseException(Msg) { status(); }
    EInvalidRequestException(const std::string& Msg, const std::exception& Error) : ETuvexResponseException(Msg, Error)
    {
        status();
    }

private:
    void status()
    {
        SetStatusCode(400);
        SetStatusTitle("Requisição inválida");
        SetStatusMessage("Assinatura do método incorreta ou parâmetros não validados (tratamento de erros de entrada) "
                         "ou VERBO não suportado");
    }
};

// The message is Msg, followed by ": " and the inner error's message trimmed when there is one.
class EGeneralException : public ETuvexResponseException
{
public:
    explicit EGeneralException(const std::string& Msg) : ETuvexResponseException(Msg) { status(); }
    EGeneralException(const std::string& Msg, const std::exception& Error);

private:
    void status()
    {
        SetStatusCode(500);
        SetStatusTitle("Erro interno");
        SetStatusMessage("Falha interna do sistema ou proveniente do ambiente operacional");
    }
};

// A coded message; each concrete message class fills its code and text.
class TTuvexMessage
{
public:
    virtual ~TTuvexMessage() = default;
    const std::string& MessageCode() const { return fMessageCode; }
    const std::string& MessageText() const { return fMessageText; }
    const std::string& ReferenceText() const { return fReferenceText; }

protected:
    explicit TTuvexMessage(std::string pReferenceText) : fReferenceText(std::move(pReferenceText)) {}
    std::string fMessageCode, fMessageText, fReferenceText;
};
