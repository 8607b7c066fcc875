#include "ReportBuilder.h"
#include "uRelatoriosSistema.h"

#include <gtest/gtest.h>

// Every template shipped under reports/ loads with the portal's functions, so `db init` never stores one that cannot
// print.
TEST(ModelosSistema, EveryShippedTemplateLoads)
{
    for (const auto& m : modelosRelatorioEmbutidos())
        EXPECT_NO_THROW(carregarModeloPortal(m.texto)) << m.arquivo;
}
