#pragma once
// The system's own family of errors. Each carries its message and, when it was raised because of another error, the
// message of that inner error (the inner object itself is not kept).
//
// A message is either the system's own text, written for the person using the portal, or text from outside (the
// database server, its client library, another library), which may name tables, columns or internals and goes only
// to the log. The page framework shows the first as it is and replaces the second with a fixed message.
#include <stdexcept>
#include <string>

// Who wrote an error's message.
enum class TOrigemMensagem
{
    omSistema, // the system's own text, fit to be shown to the user
    omExterna  // another party's text: for the log only
};

class EBaseException : public std::runtime_error
{
public:
    explicit EBaseException(const std::string& msg, TOrigemMensagem origem = TOrigemMensagem::omSistema)
        : std::runtime_error(msg), fOrigem(origem)
    {
    }
    // A wrapper whose message repeats the text of an inner error that is not fit for the user is not fit either:
    // "Falha ao criar X: <the server's text>" would carry the server's text to the browser.
    EBaseException(const std::string& msg, const std::exception& inner)
        : std::runtime_error(msg), fOriginalMessage(inner.what()),
          fOrigem(!mensagemDoSistema(inner) && !fOriginalMessage.empty() && msg.find(fOriginalMessage) != msg.npos
                      ? TOrigemMensagem::omExterna
                      : TOrigemMensagem::omSistema)
    {
    }

    const std::string& originalMessage() const { return fOriginalMessage; }

    // Whether the message of any error is the system's own text for the user; anything that is not of this family
    // came from a library.
    static bool mensagemDoSistema(const std::exception& e)
    {
        const auto* base = dynamic_cast<const EBaseException*>(&e);
        return base && base->fOrigem == TOrigemMensagem::omSistema;
    }

private:
    std::string fOriginalMessage;
    TOrigemMensagem fOrigem;
};

// The general error of the program family; raised only through the classes below.
class EKV9Exception : public EBaseException
{
public:
    using EBaseException::EBaseException;
};

// A failure to connect to the database or to prepare the connection.
class EConnectionException : public EKV9Exception
{
public:
    using EKV9Exception::EKV9Exception;
};

// An error in the structure of database-object declarations.
class EDBStructureException : public EKV9Exception
{
public:
    using EKV9Exception::EKV9Exception;
};

// An invalid argument handed to a layer (a list condition without a list, for instance).
class EArgumentoInvalido : public EKV9Exception
{
public:
    using EKV9Exception::EKV9Exception;
};

// A text that does not convert into the value asked for (a date, a number, a variant of another type).
class EConvertError : public EBaseException
{
public:
    using EBaseException::EBaseException;
};
