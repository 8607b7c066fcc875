#pragma once
// Registers the pages of the external services, protective-equipment requests and the workflow client by name, and
// the workflow client as the portal's workflow session; the program's start-up calls it (a static library's
// self-registering objects would be left out by the linker).
void registrarPaginasServicos();
