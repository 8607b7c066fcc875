#pragma once
#include <string>

// The fixed version text of the portal; the audit log and the printed documents carry it.
inline std::string getApplicationVersion()
{
    return "19.2.1";
}
