#include "wMostrarPDFColaborador.h"
#include "wMostrarPDFGestor.h"
#include "wMostrarPDFImpl.h"

template class TWebMostrarPDF<TWebModeloHomeGestor>;
template class TWebMostrarPDF<TWebModeloHomeColaborador>;
