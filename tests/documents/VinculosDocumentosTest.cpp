#include "Database.h"
#include "Tabela.h"
#include "uConsultaReciboPagamento.h"
#include "uEstruturaRH.h"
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

// The administrator picks the document a template is for by the settings that choose its template: each document
// names columns the portal's configuration really has, and the layouts told apart by file name store the name that
// picks their own layout.
TEST(VinculosDocumentos, everyDocumentNamesTheSettingsThatChooseItsTemplate)
{
    registrarVinculosDocumentos();
    registrarVinculosPonto();
    const TEstruturaRH estrutura;
    const TTabela* configuracao = estrutura.fEstrutura->getTabela("portal_configuracao");
    ASSERT_NE(configuracao, nullptr);
    // This binary registers only the program's own documents.
    const std::vector<std::string> documentos = documentosVinculados();
    ASSERT_GE(documentos.size(), 12u);
    for (const std::string& d : documentos)
    {
        SCOPED_TRACE(d);
        const TModeloConfigurado* c = configuracaoModeloRelatorio(d);
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->colunas.empty());
        for (const std::string& coluna : c->colunas)
            EXPECT_NE(configuracao->getCampo(coluna), nullptr) << coluna;
    }

    const struct
    {
        const char* documento;
        const char* descricao;
        const char* nomeArquivo;
    } casos[] = {
        {"RptContraCheque", "RptContraCheque — idModeloReciboPag", "RptContraCheque"},
        {"rptcontrachequevertical", "RptContraChequeVertical — idModeloReciboPag", "RptContraChequeVertical"},
        {"RptReciboPagamentoSimples",
         "RptReciboPagamentoSimples — idModeloReciboAut, idModeloReciboDir, idModeloReciboEst", ""},
        {"RptReciboFerias", "RptReciboFerias — idModeloReciboFerias", ""},
        {"RptReciboFeriasPartidas", "RptReciboFeriasPartidas — idModeloReciboFeriasPartidas", ""},
        {"RptComprovanteRendimentos", "RptComprovanteRendimentos — idModeloCompRendimentos", ""},
        {"RptRelacaoSalarios", "RptRelacaoSalarios — idModeloRelacaoSalarios", ""},
        {"RptEspelhoPonto", "RptEspelhoPonto — idModeloEspelhoPonto", "RptEspelhoPonto"},
        {"RptEspelhoPonto1510", "RptEspelhoPonto1510 — idModeloEspelhoPonto", "RptEspelhoPonto1510"},
        {"Desconhecido", "Desconhecido", ""},
    };
    for (const auto& k : casos)
    {
        SCOPED_TRACE(k.documento);
        EXPECT_EQ(descricaoDocumentoRelatorio(k.documento), k.descricao);
        EXPECT_EQ(nomeArquivoModeloRelatorio(k.documento), k.nomeArquivo);
    }

    // A copy of each payslip layout prints with its own layout's data.
    const std::pair<const char*, TModeloContraCheque> layouts[] = {{"RptContraCheque", mcHorizontal},
                                                                   {"RptContraChequeVertical", mcVertical},
                                                                   {"RptContraChequeEspelho", mcEspelho},
                                                                   {"RptContraChequeComplementar", mcComplementar},
                                                                   {"RptContraChequeRateado", mcRateado}};
    for (const auto& [documento, layout] : layouts)
        EXPECT_EQ(modeloContraChequePorArquivo(nomeArquivoModeloRelatorio(documento)), layout) << documento;
}
