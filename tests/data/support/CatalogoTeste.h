#pragma once
// A small catalogue of a few tables and a view, installed as the process-wide catalogue for the builder's tests.
#include <memory>

#include "uEstruturaAbstract.h"

std::unique_ptr<TEstruturaAbstract> criarCatalogoTeste();
// Replaces dbStruct with a fresh test catalogue.
void instalarCatalogoTeste();
