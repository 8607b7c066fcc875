#include "SmtpSink.h"
#include "uInicializacao.h"
#include "uThreadEmail.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

class ThreadEmail : public ::testing::Test
{
protected:
    void TearDown() override { setTipoBancoSchema(tbTeste); }

    // A sender on the sink, created with the database classed as `tipo`.
    std::unique_ptr<TThreadEmail> remetente(TTipoBanco tipo)
    {
        setTipoBancoSchema(tipo);
        auto e = std::make_unique<TThreadEmail>();
        e->setServidorSMTP("127.0.0.1");
        e->setPorta(sink.porta());
        e->setUsuario("portal@empresa.com.br");
        e->setSenha("segredo");
        return e;
    }

    SmtpSink sink;
};

} // namespace

TEST_F(ThreadEmail, EntregaComCabecalhosAnexoECorpoUtf8)
{
    const auto anexo = std::filesystem::temp_directory_path() / ("qx_recibo_" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(anexo, std::ios::binary) << "%PDF-1.4 recibo";
    auto e = remetente(tbProducao);
    // The sink offers no TLS, which authentication requires: this sender does not authenticate.
    e->setCC("gestor@empresa.com.br");
    e->setCCO("arquivo@empresa.com.br");
    e->addAnexo(anexo.string());
    EXPECT_TRUE(e->enviarEmail("ana@x.com;bia@y.com", "Olá, Ana!\nSua senha é: ção", "Lembrete de senha", false));
    std::filesystem::remove(anexo);

    ASSERT_EQ(sink.quantidade(), 1u);
    const auto m = sink.mensagens()[0];
    // Without a sender address the SMTP user name is the From address.
    EXPECT_EQ(m.mailFrom, "<portal@empresa.com.br>");
    EXPECT_EQ(sink::cabecalho(m.dados, "From"), "portal@empresa.com.br");
    EXPECT_EQ(sink::cabecalho(m.dados, "To"), "ana@x.com, bia@y.com");
    EXPECT_EQ(sink::cabecalho(m.dados, "Cc"), "gestor@empresa.com.br");
    EXPECT_EQ(m.rcptTo, (std::vector<std::string>{"<ana@x.com>", "<bia@y.com>", "<gestor@empresa.com.br>",
                                                  "<arquivo@empresa.com.br>"}));
    EXPECT_EQ(sink::cabecalho(m.dados, "Subject"), "Lembrete de senha");
    const auto partes = sink::partes(m.dados);
    ASSERT_EQ(partes.size(), 2u);
    EXPECT_EQ(partes[0].conteudo, "Olá, Ana!\r\nSua senha é: ção");
    EXPECT_EQ(partes[1].conteudo, "%PDF-1.4 recibo");
}

TEST_F(ThreadEmail, BaseQueNaoEDeProducaoNaoEnvia)
{
    for (TTipoBanco tipo : {tbTeste, tbIndefinido})
    {
        auto e = remetente(tipo);
        e->setRemetente("rh@empresa.com.br");
        EXPECT_FALSE(e->enviarEmail("ana@x.com", "corpo", "assunto", false));
        EXPECT_EQ(e->GetErroEnvio(), "A base atual do sistema não é de produção.");
    }
    EXPECT_EQ(sink.conexoes(), 0);

    auto e = remetente(tbTeste);
    e->setIgnoreInstance(true);
    EXPECT_TRUE(e->enviarEmail("ana@x.com", "corpo", "assunto", false));
    ASSERT_EQ(sink.quantidade(), 1u);
    EXPECT_EQ(sink.mensagens()[0].rcptTo, std::vector<std::string>{"<ana@x.com>"});
    EXPECT_EQ(sink::cabecalho(sink.mensagens()[0].dados, "Subject"), "assunto");
}

TEST_F(ThreadEmail, EmThreadRespondeFalsoEEnviaDepois)
{
    auto e = remetente(tbProducao);
    // Without fRequerAut the credentials stay with the sender.
    EXPECT_FALSE(e->enviarEmail("ana@x.com", "corpo", "assunto", true));
    e->WaitFor();
    EXPECT_TRUE(e->getStatusEnviado());
    ASSERT_EQ(sink.quantidade(), 1u);
    EXPECT_EQ(sink.mensagens()[0].usuario, "");
    EXPECT_EQ(sink.mensagens()[0].rcptTo, std::vector<std::string>{"<ana@x.com>"});
}

TEST_F(ThreadEmail, FalhaDoServidorFicaNoErroDeEnvio)
{
    sink.recusarDestinatario("ninguem");
    auto e = remetente(tbProducao);
    EXPECT_FALSE(e->enviarEmail("ninguem@x.com", "corpo", "assunto", false));
    EXPECT_EQ(e->GetErroEnvio().rfind("Falha no envio do e-mail: ", 0), 0u) << e->GetErroEnvio();
    EXPECT_EQ(e->GetErroEnvio().find("corpo"), std::string::npos);
}

TEST_F(ThreadEmail, ErroDeEnvioLidoEnquantoOEnvioCorreEmThread)
{
    sink.recusarDestinatario("ninguem");
    auto e = remetente(tbProducao);
    EXPECT_FALSE(e->enviarEmail("ninguem@x.com", "corpo", "assunto", true));
    // The owner may look while the thread writes the reason (run under ThreadSanitizer to see the two meet).
    std::string erro;
    while (!e->Finished())
        erro = e->GetErroEnvio();
    e->WaitFor();
    EXPECT_FALSE(e->getStatusEnviado());
    EXPECT_EQ(e->GetErroEnvio().rfind("Falha no envio do e-mail: ", 0), 0u) << e->GetErroEnvio();
}
