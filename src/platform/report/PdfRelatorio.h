#pragma once
// Drawing a display list as PDF: cairo's PDF surface with text laid out by pango, in Liberation Sans (the metric twin
// of Arial) and DejaVu Sans Mono, fonts embedded as subsets.
#include "MotorRelatorio.h"

#include <string>

// Text widths as pango measures them in the fonts the PDF uses, so memos wrap where the PDF draws them.
class TMedidorPango final : public TMedidorTexto
{
public:
    double largura(const std::string& texto, TFonteRelatorio fonte, double tamanho, bool negrito) const override;
};

// The PDF of a display list, in memory.
std::string gerarPdf(const TListaExibicao& lista);
