#pragma once
// Registers the pages of recruitment and the candidate portal by name; the program's start-up calls it (a static
// library's self-registering objects would be left out by the linker).
void registrarPaginasRecrutamento();
