#pragma once
// The employee's PDF viewer: payslips, vacation receipts, income statements and mirrors open under the employee menu.
#include "wModeloHomeColaborador.h"
#include "wMostrarPDF.h"

class TWebMostrarPDFColaborador : public TWebMostrarPDF<TWebModeloHomeColaborador>
{
public:
    explicit TWebMostrarPDFColaborador(TIWApplication& app) : TWebMostrarPDF(app, "CO") {}
};
