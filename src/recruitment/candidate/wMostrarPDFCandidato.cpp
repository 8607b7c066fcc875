#include "wMostrarPDFCandidato.h"

#include "wMostrarPDFImpl.h"

template class TWebMostrarPDF<TWebModeloHomeCandidato>;
