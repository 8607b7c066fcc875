#include "uRelatoriosSistema.h"
#include "uVinculosDocumentos.h"
#include "uVinculosPonto.h"
#include "uVinculosRelatorio.h"

#include <gtest/gtest.h>
#include <string_view>

// Every template the program ships belongs to a document and fits what that document hands it.
TEST(VinculosDocumentos, shippedTemplatesFitTheirDocuments)
{
    registrarVinculosDocumentos();
    registrarVinculosPonto();
    int verificados = 0;
    for (const TModeloEmbutido& m : modelosRelatorioEmbutidos())
    {
        const std::string nome = std::string(m.arquivo).substr(0, std::string_view(m.arquivo).rfind('.'));
        if (!vinculoRelatorio(nome))
        {
            ADD_FAILURE() << nome << " is shipped for no document";
            continue;
        }
        EXPECT_EQ(verificarModeloRelatorio(m.texto, nome), std::vector<std::string>{}) << nome;
        ++verificados;
    }
    EXPECT_GE(verificados, 1);
}
