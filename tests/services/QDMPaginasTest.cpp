// What the workflow pages show without the server: the expiry and deadline texts on a fixed clock, the diagram
// picture taken only when it is a JPEG, and the form script's call with values that would end a script.
#include "Formatacao.h"
#include "IWHTMLTag.h"
#include "ServidorQdm.h"
#include "uQDMPaginas.h"
#include "wHomeColaboradorQDMForm.h"

#include <gtest/gtest.h>

namespace
{

std::string texto(TDateTime d)
{
    return FormatDateTime("yyyy-mm-dd hh:nn:ss", d);
}

TEST(QDMPaginas, ExpiryAndDeadlineTextsOnAFixedClock)
{
    const TDateTime agora = EncodeDateTime(2026, 12, 15, 10, 0, 0);
    struct Caso
    {
        TDateTime data;
        const char* expiracao;
        const char* prazo;
    } casos[] = {
        {EncodeDateTime(2026, 12, 14, 10, 0, 0), "ontem", "ontem"},
        {EncodeDateTime(2026, 12, 12, 9, 0, 0), "Expirou há 3 dias", "Passou há 3 dias"},
        {EncodeDateTime(2026, 4, 10, 10, 0, 0), "Expirou em 10/04/2026", "Passou em 10/04/2026"},
        {EncodeDateTime(2026, 12, 15, 12, 0, 0), "2 horas", "2 horas"},
        {EncodeDateTime(2026, 12, 1, 10, 0, 0), "Expirou há 2 semanas", "Passou há 2 semanas"},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(texto(c.data));
        EXPECT_EQ(textoVencimentoQDM(texto(c.data), agora, "Expirou em ", "Expirou há "), c.expiracao);
        EXPECT_EQ(textoVencimentoQDM(texto(c.data), agora, "Passou em ", "Passou há "), c.prazo);
    }
    EXPECT_EQ(textoVencimentoQDM("", agora, "Expirou em ", "Expirou há "), "");
    // A text that is no date reads as date 0, long expired.
    EXPECT_EQ(textoVencimentoQDM("amanhã", agora, "Expirou em ", "Expirou há "), "Expirou em 30/12/1899");
    EXPECT_EQ(textoCriacaoQDM(texto(EncodeDateTime(2026, 12, 15, 9, 30, 0)), agora), "30 minutos");
}

TEST(QDMPaginas, TheDiagramIsTakenOnlyWhenItIsAJpeg)
{
    const std::string jpeg = TServidorQdm::diagramaJpeg();
    const std::string b64 = TServidorQdm::base64(jpeg);
    EXPECT_EQ(diagramaJpegQDM(b64), jpeg);
    EXPECT_EQ(diagramaJpegQDM("iVBORw0KGgoAAAANSUhEUg=="), "") << "a PNG";
    EXPECT_EQ(diagramaJpegQDM("/9j/4A*QSkZJRg"), "") << "not Base64";
    EXPECT_EQ(diagramaJpegQDM(""), "");
}

TEST(QDMPaginas, TheFormScriptGetsItsValuesAsScriptLiterals)
{
    const std::string chamada = chamadaFormTarefa("7", "ab'c\"</script><b>", "11", "http://srv:8085/wf",
                                                  "http://127.0.0.1:8500/colab/solicitacoes/");
    EXPECT_EQ(chamada, "carregarFormTarefa(" + JavaScriptString("7") + ", " + JavaScriptString("ab'c\"</script><b>") +
                           ", " + JavaScriptString("11") + ", " + JavaScriptString("http://srv:8085/wf") + ", " +
                           JavaScriptString("http://127.0.0.1:8500/colab/solicitacoes/") + ");");
    EXPECT_EQ(chamada.find("</script>"), std::string::npos);
}

} // namespace
