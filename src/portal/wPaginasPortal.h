#pragma once
// Registers the portal's own pages by name and makes the landing page the one every new session opens first. The
// program's start-up calls it: a page that registered itself from a static object would never be found, because the
// linker leaves out of the program every file of a static library that nothing refers to.
void registrarPaginasPortal();
