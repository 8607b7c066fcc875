#include "wPaginasPlanejamento.h"

void registrarPaginasPlanejamento() {}
