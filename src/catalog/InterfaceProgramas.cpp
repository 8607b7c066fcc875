#include "InterfaceProgramas.h"

IProgramas* programasI = nullptr;
