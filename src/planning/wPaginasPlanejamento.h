#pragma once
// Registers the pages of vacation, recess and work-scale planning by name; the program's start-up calls it (a static
// library's self-registering objects would be left out by the linker).
void registrarPaginasPlanejamento();
