/*
 * Creates a new report builder per call, which leaves earlier returned pointers dangling.
 */
#include "RTTIReportBuilder.h"

TBrevantoReportBuilder* TRTTIReportBuilder::getBrevantoReportBuilder()
{
    fBrevantoReportBuilder = std::make_unique<TBrevantoReportBuilder>();
    return fBrevantoReportBuilder.get();
}
