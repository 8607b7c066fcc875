#include "wPaginasServicos.h"

void registrarPaginasServicos() {}
