#include "wPaginasPonto.h"

void registrarPaginasPonto() {}
