#include "wPaginasAvaliacao.h"

void registrarPaginasAvaliacao() {}
