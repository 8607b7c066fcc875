#pragma once
// Every page of the program, registered by name from the folder that defines it; the one place a new folder's
// registration is added. Raises when no start page is registered after them, so a forgotten registration stops
// `serve` at start instead of leaving every browser without a page.
void registrarPaginas();
