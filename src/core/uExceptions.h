#pragma once
// The system's own family of errors. Each carries its message and, when it was raised because of another error, the
// message of that inner error (the inner object itself is not kept).
#include <stdexcept>
#include <string>

class EBaseException : public std::runtime_error
{
public:
    explicit EBaseException(const std::string& msg) : std::runtime_error(msg) {}
    EBaseException(const std::string& msg, const std::exception& inner)
        : std::runtime_error(msg), fOriginalMessage(inner.what())
    {
    }

    const std::string& originalMessage() const { return fOriginalMessage; }

private:
    std::string fOriginalMessage;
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
