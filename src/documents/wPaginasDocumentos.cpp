#include "wPaginasDocumentos.h"

void registrarPaginasDocumentos() {}
