#pragma once
// The manager's PDF viewer: the report opens under the manager menu.
#include "wModeloHomeGestor.h"
#include "wMostrarPDF.h"

class TWebMostrarPDFGestor : public TWebMostrarPDF<TWebModeloHomeGestor>
{
public:
    explicit TWebMostrarPDFGestor(TIWApplication& app) : TWebMostrarPDF(app, "GE") {}
};
