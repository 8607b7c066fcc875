#pragma once
// The time clock's refusal of a run because another holder has its processing lock. Declared here, below the time
// clock, because the lock service raises it too.
#include "DateTime.h"
#include "uExceptions.h"

#include <string>

class TExceptionProcessoPonto : public EBaseException
{
public:
    // The holder's user and machine, and since when it holds the lock.
    TExceptionProcessoPonto(const std::string& usuario, const std::string& maquina, TDateTime dataHora);
};
