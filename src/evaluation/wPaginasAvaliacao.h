#pragma once
// Registers the pages of evaluations, climate surveys, goals and course interest by name; the program's start-up calls
// it (a static library's self-registering objects would be left out by the linker).
void registrarPaginasAvaliacao();
