#pragma once
// Facts about the running application and its host: version and name, current module, machine name, temporary
// folder, the database server's clock, the eSocial environment, the connected user and the workflow integration.
#include "DateTime.h"

#include <functional>
#include <string>

enum TTuvexSpedType
{
    steSocial,
    stReinf,
};

// Always the fixed version text; the arguments play no part.
std::string getApplicationVersion(const std::string& fileName, bool onlyNumber);
std::string getApplicationName(const std::string& fileName);
// A text of a file's version information. Executables on this platform carry none, so only the portal's own
// (an empty file name) answers, from the values built into it; anything else is empty text.
std::string getApplicationInfo(const std::string& tag, const std::string& fileName);
// "Folha", "Beneficio", "Medicina", "Ponto", "Pessoas", "CargoSalario", "Selecao", "Treinamento" or "RH".
std::string getModuleName();
std::string getNomeModulo(const std::string& sigla);
// The host name, at most 15 characters; empty when it cannot be read.
std::string getNomeComputador();
// The temporary folder with its final separator.
std::string getTempDir();

// "Now" for every business rule: the database server's clock, through the pool, unless the portal context (a test's)
// answers another.
TDateTime getDataHoraServidor();

// "1", "2" or "3" as the government's environment codes go, from the company's eSocial setting (both kinds read it).
std::string GetTipoAmbienteSped(TTuvexSpedType ASpedType);
// The name of the calling request's current user; empty outside a request.
std::string getUsuarioConectado();
// The workflow integration is read from a default connection that nothing in this system sets, so it is off.
bool integrarQDM();
