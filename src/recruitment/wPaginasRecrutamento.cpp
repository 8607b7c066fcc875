#include "wPaginasRecrutamento.h"

void registrarPaginasRecrutamento() {}
