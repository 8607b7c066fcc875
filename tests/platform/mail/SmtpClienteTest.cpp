/*
 * Turns e-mails into address lists, header words, MIME text and SMTP deliveries, and compares each
 * result with an exact expectation. The tests that need no server call the parsing and building
 * functions directly and check the returned string or the message of the error thrown. The others
 * send through enviarEmailSmtp to an SmtpSink on the loopback address, then read back the
 * envelope, headers and parts it recorded. Each of those tests makes its own sink, so the counts
 * it checks start from zero.
 */
#include "SmtpCliente.h"

#include "Base64.h"
#include "Mensagem.h"
#include "SmtpSink.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

// The sink must already exist, since its port is asked for here and not fixed in the tests. TLS
// and authentication stay at their defaults, and a test that needs credentials adds them to the
// returned copy.
TConfiguracaoSmtp configSink(const SmtpSink& sink)
{
    TConfiguracaoSmtp c;
    c.servidor = "127.0.0.1";
    c.porta = sink.porta();
    return c;
}

// The process id in the directory name keeps test runs going on at the same time from overwriting
// each other's files. Within one process, the same name writes over the earlier file.
std::filesystem::path arquivoTemporario(const std::string& nome, const std::string& conteudo)
{
    const auto dir = std::filesystem::temp_directory_path() / ("qx_mail_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto p = dir / nome;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is handed to the code that reads it. Binary mode keeps LF, NUL and high
    // bytes as given on every platform.
    std::ofstream(p, std::ios::binary) << conteudo;
    return p;
}

} // namespace

TEST(SmtpCliente, SeparaEnderecosPorPontoEVirgulaComNomes)
{
    // Three addresses come out of five semicolons: the empty items at ";;" and after the last one
    // are dropped, and blanks around an item are trimmed. Only the semicolon separates, so the
    // comma in "Silva, Bia" stays in the name, which loses its quotes.
    const auto r = separarEnderecos(" ana@x.com.br ;; \"Silva, Bia\" <bia@y.com> ;Caio <caio@z.com>; ");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].nome, "");
    EXPECT_EQ(r[0].endereco, "ana@x.com.br");
    EXPECT_EQ(r[1].nome, "Silva, Bia");
    EXPECT_EQ(r[1].endereco, "bia@y.com");
    EXPECT_EQ(r[2].nome, "Caio");
    EXPECT_EQ(r[2].endereco, "caio@z.com");
    // Blanks and separators alone give an empty list, not one entry with an empty address.
    EXPECT_TRUE(separarEnderecos("  ;  ").empty());
}

TEST(SmtpCliente, CabecalhoCodificadoSemQuebrasDeLinha)
{
    struct Caso
    {
        std::string entrada, esperado;
    };
    // CR and LF each become one blank, which is why "Linha1" is followed by two. "a=?b" is plain
    // ASCII but is encoded all the same, because "=?" opens an encoded word and a reader would
    // otherwise try to decode it.
    const Caso casos[] = {
        {"Recibo de pagamento", "Recibo de pagamento"},
        {"Linha1\r\nBcc: intruso@x.com", "Linha1  Bcc: intruso@x.com"},
        {"Ação", "=?UTF-8?B?QcOnw6Nv?="},
        {"a=?b", "=?UTF-8?B?YT0/Yg==?="},
    };
    for (const auto& c : casos)
        EXPECT_EQ(codificarCabecalho(c.entrada), c.esperado) << c.entrada;

    // A long accented subject becomes several words of at most 75 characters, none splitting a character.
    std::string longo;
    // Forty pairs of two-byte letters make 160 bytes, or 216 characters of base64. The
    // "=?UTF-8?B?" and "?=" around each word take 12 of its 75 characters, leaving room for 60 of
    // base64, so one word cannot hold the subject.
    for (int i = 0; i < 40; ++i)
        longo += "çã";
    const std::string cod = codificarCabecalho(longo);
    std::size_t p = 0, palavras = 0;
    // Words are cut at each folding mark, CR LF and a blank, and the step of 3 jumps over that
    // mark. The last word has no mark after it, so npos means "take the rest and stop".
    while (p < cod.size())
    {
        auto fim = cod.find("\r\n ", p);
        const auto palavra = cod.substr(p, fim == std::string::npos ? std::string::npos : fim - p);
        EXPECT_LE(palavra.size(), 75u);
        ++palavras;
        p = fim == std::string::npos ? cod.size() : fim + 3;
    }
    EXPECT_GT(palavras, 1u);
    // Decoding must give back the exact subject, so bytes lost or repeated where two words meet
    // would show here.
    EXPECT_EQ(sink::decodificarPalavras(cod), longo);
}

TEST(SmtpCliente, MensagemMimeSemAnexos)
{
    TMensagemEmail m;
    m.remetente = "rh@empresa.com.br";
    m.destinatario = "ana@x.com;bia@y.com";
    m.cc = "chefe@x.com";
    m.cco = "oculto@x.com";
    m.assunto = "Olá";
    m.texto = "Linha 1\nLinha 2";
    // The date and the id are passed in, so the whole text can be compared. "FR" appears nowhere
    // in the expected text, because a message without attachments has a single part. The cco
    // address has no header either, and the LF in the text is CR LF before the base64 is made.
    const std::string mime = montarMensagemMime(m, "Thu, 05 Mar 2026 12:07:00 +0000", "FR", "id1@empresa.com.br");
    EXPECT_EQ(mime, "Date: Thu, 05 Mar 2026 12:07:00 +0000\r\n"
                    "From: rh@empresa.com.br\r\n"
                    "To: ana@x.com,\r\n bia@y.com\r\n"
                    "Cc: chefe@x.com\r\n"
                    "Subject: =?UTF-8?B?T2zDoQ==?=\r\n"
                    "Message-ID: <id1@empresa.com.br>\r\n"
                    "MIME-Version: 1.0\r\n"
                    "Content-Type: text/plain; charset=utf-8\r\n"
                    "Content-Transfer-Encoding: base64\r\n\r\n" +
                        base64("Linha 1\r\nLinha 2") + "\r\n");
}

TEST(SmtpCliente, NomeComQuebraNaoAcrescentaCabecalho)
{
    TMensagemEmail m;
    m.remetente = "rh@empresa.com.br";
    m.destinatario = "Ana\r\nBcc: vitima@x.com <ana@x.com>";
    m.assunto = "x\nX-Injetado: 1";
    const std::string cab = sink::cabecalhos(montarMensagemMime(m, "d", "FR", "i@x"));
    // The search begins with a line feed because "Bcc:" is still present inside the To name; only
    // a line that starts with it would be a header.
    EXPECT_EQ(cab.find("\nBcc:"), std::string::npos);
    EXPECT_EQ(cab.find("\nX-Injetado"), std::string::npos);
    EXPECT_EQ(sink::cabecalho(cab, "To"), "\"Ana  Bcc: vitima@x.com\" <ana@x.com>");
}

TEST(SmtpCliente, AnexoQueNaoExisteFalha)
{
    TMensagemEmail m;
    m.remetente = "rh@x.com";
    m.destinatario = "a@x.com";
    m.anexos = {"/nao/existe/recibo.pdf"};
    // The unreadable attachment stops the building of the message with an error that names its
    // path, rather than leaving the part out.
    EXPECT_EQ(mensagemDe([&] { montarMensagemMime(m, "d", "FR", "i@x"); }),
              "Não foi possível ler o anexo \"/nao/existe/recibo.pdf\".");
}

TEST(SmtpCliente, UrlImplicitaOuStartTls)
{
    TConfiguracaoSmtp c;
    c.servidor = "smtp.empresa.com.br";
    c.porta = 587;
    // Without ssl the scheme stays smtp, even on port 587; with ssl it becomes smtps. The port is
    // written in both cases.
    EXPECT_EQ(urlSmtp(c), "smtp://smtp.empresa.com.br:587");
    c.ssl = true;
    c.porta = 465;
    EXPECT_EQ(urlSmtp(c), "smtps://smtp.empresa.com.br:465");
}

TEST(SmtpCliente, EntregaNoSinkComCabecalhosAnexosECorpoUtf8)
{
    SmtpSink sink;
    // The explicit length is needed because the content has a NUL in the middle, where a plain
    // literal would be cut. Sixteen counts the 15 characters written plus the literal's closing
    // NUL, so the comparison further down must use the same length.
    const auto pdf = arquivoTemporario("Recibo Março.pdf", std::string("%PDF-1.4\0\x01\xff fim", 16));
    // A line holding only a dot ends the message in SMTP, so one is put in this attachment and one
    // in the body to show that nothing after it is lost.
    const auto txt = arquivoTemporario("notas.txt", "linha\n.\nfim\n");
    TMensagemEmail m;
    m.remetente = "Recursos Humanos <rh@empresa.com.br>";
    m.destinatario = "ana@x.com; José <jose@y.com>";
    m.cc = "chefe@x.com";
    m.cco = "auditoria@x.com";
    m.assunto = "Seu recibo de março";
    m.texto = "Olá, José!\n.\nSegue o recibo. €";
    m.anexos = {pdf, txt};
    enviarEmailSmtp(configSink(sink), m);

    ASSERT_EQ(sink.quantidade(), 1u);
    const auto r = sink.mensagens()[0];
    EXPECT_EQ(r.mailFrom, "<rh@empresa.com.br>");
    // The envelope lists the recipients in the order to, cc, cco. The blind copy must be delivered
    // like the others, while the checks below require that its address appear nowhere in the
    // message data.
    EXPECT_EQ(r.rcptTo,
              (std::vector<std::string>{"<ana@x.com>", "<jose@y.com>", "<chefe@x.com>", "<auditoria@x.com>"}));
    EXPECT_EQ(sink::cabecalho(r.dados, "From"), "\"Recursos Humanos\" <rh@empresa.com.br>");
    // The accented name travels as an encoded word, so the header is decoded before it is
    // compared.
    EXPECT_EQ(sink::decodificarPalavras(sink::cabecalho(r.dados, "To")), "ana@x.com, José <jose@y.com>");
    EXPECT_EQ(sink::cabecalho(r.dados, "Cc"), "chefe@x.com");
    EXPECT_EQ(sink::cabecalho(r.dados, "Bcc"), "");
    EXPECT_EQ(r.dados.find("auditoria"), std::string::npos);
    EXPECT_EQ(sink::decodificarPalavras(sink::cabecalho(r.dados, "Subject")), "Seu recibo de março");

    const auto partes = sink::partes(r.dados);
    // The body comes first, followed by the attachments in the order of m.anexos. The assertion
    // stops the test here if a part is absent, since the lines below index all three.
    ASSERT_EQ(partes.size(), 3u);
    EXPECT_EQ(sink::cabecalho(partes[0].cabecalhos, "Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(partes[0].conteudo, "Olá, José!\r\n.\r\nSegue o recibo. €");
    // Sixteen characters are just "application/pdf;", so the parameters after the semicolon are
    // not compared.
    EXPECT_EQ(sink::cabecalho(partes[1].cabecalhos, "Content-Type").substr(0, 16), "application/pdf;");
    EXPECT_EQ(sink::decodificarPalavras(sink::cabecalho(partes[1].cabecalhos, "Content-Disposition")),
              "attachment; filename=\"Recibo Março.pdf\"");
    EXPECT_EQ(partes[1].conteudo, std::string("%PDF-1.4\0\x01\xff fim", 16));
    // Attachments arrive byte for byte, with LF still LF, whereas the body text above had its line
    // ends turned into CR LF.
    EXPECT_EQ(partes[2].conteudo, "linha\n.\nfim\n");
}

TEST(SmtpCliente, SemAutenticacaoNaoEntregaCredenciais)
{
    SmtpSink sink;
    TMensagemEmail m;
    m.remetente = "rh@empresa.com.br";
    m.destinatario = "ana@x.com";
    TConfiguracaoSmtp c = configSink(sink);
    // A user and a password are filled in but requerAutenticacao is left alone. The message must
    // go through with the sink seeing neither of them.
    c.usuario = "rh@empresa.com.br";
    c.senha = "s3gr3d0";
    enviarEmailSmtp(c, m);
    ASSERT_EQ(sink.quantidade(), 1u);
    EXPECT_EQ(sink.mensagens()[0].usuario, "");
    EXPECT_EQ(sink.mensagens()[0].senha, "");
}

TEST(SmtpCliente, SenhaSoVaiSobTls)
{
    // The sink speaks plain SMTP and offers no STARTTLS.
    SmtpSink sink;
    TMensagemEmail m;
    m.remetente = "rh@empresa.com.br";
    m.destinatario = "ana@x.com";
    TConfiguracaoSmtp c = configSink(sink);
    c.requerAutenticacao = true;
    c.usuario = "rh@empresa.com.br";
    c.senha = "s3gr3d0";
    // Asking for authentication on a connection without TLS ends in an error before any message is
    // delivered; the sender does not fall back to sending without a login.
    EXPECT_EQ(mensagemDe([&] { enviarEmailSmtp(c, m); }),
              "O servidor SMTP não oferece conexão segura (TLS); a senha não é enviada sem ela.");
    EXPECT_EQ(sink.quantidade(), 0u);
}

TEST(SmtpCliente, FalhasViramEEnvioEmail)
{
    SmtpSink sink;
    sink.recusarDestinatario("recusado");
    TMensagemEmail m;
    m.remetente = "rh@empresa.com.br";
    m.destinatario = "recusado@x.com";
    const std::string recusa = mensagemDe([&] { enviarEmailSmtp(configSink(sink), m); });
    // rfind with position 0 matches only at the start, so this checks the fixed prefix and leaves
    // the rest of the text, which may vary, uncompared.
    EXPECT_EQ(recusa.rfind("Falha no envio do e-mail: ", 0), 0u) << recusa;
    EXPECT_EQ(sink.quantidade(), 0u);

    TConfiguracaoSmtp semServidor;
    semServidor.porta = 25;
    EXPECT_EQ(mensagemDe([&] { enviarEmailSmtp(semServidor, m); }), "O servidor SMTP não está configurado.");

    // This parses to an empty list of recipients, as in the first test, and gets a message of its
    // own without the "Falha no envio" prefix.
    m.destinatario = " ; ";
    EXPECT_EQ(mensagemDe([&] { enviarEmailSmtp(configSink(sink), m); }),
              "Nenhum destinatário foi informado para o e-mail.");

    // Nobody listens on the port a closed sink had: the connection is refused.
    int portaFechada;
    {
        // The block ends the sink's life before the send below, which frees the port while its
        // number is kept.
        SmtpSink outro;
        portaFechada = outro.porta();
    }
    TConfiguracaoSmtp fechado;
    fechado.servidor = "127.0.0.1";
    fechado.porta = portaFechada;
    // A real recipient is put back, because with the empty list from the step above the send could
    // fail for that reason and not for the refused connection.
    m.destinatario = "ana@x.com";
    EXPECT_EQ(mensagemDe([&] { enviarEmailSmtp(fechado, m); }).rfind("Falha no envio do e-mail: ", 0), 0u);
}
