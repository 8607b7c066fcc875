#pragma once
// Hands out a fresh report builder on each call, for code that knows the builder only by this class.
#include "ReportBuilder.h"

#include <memory>

class TRTTIReportBuilder
{
public:
    // Frees the builder handed out before and returns a new one, which this object keeps.
    TBrevantoReportBuilder* getBrevantoReportBuilder();

private:
    std::unique_ptr<TBrevantoReportBuilder> fBrevantoReportBuilder;
};
