#pragma once
// The candidate's PDF viewer: a document printed for the candidate opens under the candidate menu, tab "CA".
#include "wModeloHomeCandidato.h"
#include "wMostrarPDF.h"

class TWebMostrarPDFCandidato : public TWebMostrarPDF<TWebModeloHomeCandidato>
{
public:
    explicit TWebMostrarPDFCandidato(TIWApplication& app) : TWebMostrarPDF(app, "CA") {}
};
