#pragma once
// Errors that mean the portal cannot serve anyone right now (its database cannot be reached), and how a handler that
// must not show an error's detail passes one on.
#include "uExceptions.h"

#include <string>

// Marks such an error: the page framework answers every user with the portal's unavailability notice, status 503,
// and keeps the error's text for the log.
class EIndisponivel
{
public:
    virtual ~EIndisponivel() = default;
};

// Called inside a catch block: rethrows the error being handled as one whose text is for the log only, under
// `contexto`, so that the user reads an incident number instead of the detail; an EIndisponivel goes on as it is.
[[noreturn]] inline void relancarParaOLog(const std::string& contexto)
{
    try
    {
        throw;
    }
    catch (const EIndisponivel&)
    {
        throw;
    }
    catch (const std::exception& e)
    {
        throw EBaseException(contexto + ": " + e.what(), TOrigemMensagem::omExterna);
    }
}
