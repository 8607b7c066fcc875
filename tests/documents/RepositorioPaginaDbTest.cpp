// The report repository's administration page: its own login for the suite's users that hold the right, and the
// changes of the repository as an administrator makes them in the browser, questions answered in the confirmation box.
#include "../portal/support/ServidorPortalDb.h"
#include "../portal/support/SessaoTeste.h"
#include "../portal/support/ViagensDoLimite.h"
#include "IWPrivateFile.h"
#include "Texto.h"
#include "uEncrypt.h"
#include "uLoginRepositorio.h"
#include "uRelatoriosSistema.h"
#include "uVinculosRelatorio.h"
#include "wPaginasDocumentos.h"
#include "wRepositorioRelatorios.h"
#include "wTentativasLogin.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{

// A small template with one detail band that prints the field nome, the one field SetUp registers
// for TESTE_PAGINA. Tests derive variants from it: a trailing space changes only its size, and
// another field name makes it fail the check.
const std::string kModelo =
    "{\"format\":\"quorinax-report\",\"version\":1,\"bands\":[{\"kind\":\"detail\",\"height_mm\":5,\"elements\":"
    "[{\"x_mm\":0,\"y_mm\":0,\"width_mm\":50,\"height_mm\":5,\"type\":\"expression\",\"expression\":\"nome\"}]}]}";

// Every test works on an empty repository with ana as administrator. Events go through evento,
// which reads the page shown, posts to it and follows the session id; results are then checked in
// the answer, in the next page or straight in the database with um.
class RepositorioPaginaDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        // Stops here when the base SetUp failed, since everything below needs its connection.
        if (HasFatalFailure())
            return;
        registrarPaginasDocumentos();
        registrarRotasTeste();
        // A document type with one pipeline and one field, known only to these tests. It appears
        // in the document combo under the name TESTE_PAGINA.
        TDescricaoVinculo v;
        v.pipelines.push_back({"DBPipeline1", {"nome"}, {}});
        registrarVinculoRelatorio("TESTE_PAGINA", v);
        // The attempts are kept in an object shared by the whole process, so failures of an
        // earlier test would otherwise count against the logins of this one.
        TTentativasLogin::instancia().limpar();
        // Tests count rows and read relatorios without a where clause, so the shipped templates
        // have to go as well. Reports are removed before the folders that their idGrupo refers to.
        conexao->Execute("delete from relatorios");
        conexao->Execute("delete from grupos_relatorios");
        usuario("ana", "s3nh@-Çerta", true);
    }

    // A user of the suite in a group of its own, with the repository's right when asked.
    void usuario(const std::string& login, const std::string& senha, bool direito, const std::string& status = "A")
    {
        // One group for each user keeps the rights apart: a right given to one login is not shared
        // with another. The login is joined into the SQL text, so it must not contain an
        // apostrophe.
        const std::string grupo =
            conexao->executar("insert into grupos_usuario (nome) values ('Grupo " + login + "') returning id")
                .valor(0, 0);
        // The password is encrypted in its ANSI form and the result is turned into UTF-8 for the
        // column. The default password of ana has a Ç, whose bytes differ between the two
        // encodings, so her logins exercise this conversion.
        const std::string gravada = AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto()));
        const char* v[] = {login.c_str(), grupo.c_str(), gravada.c_str(), status.c_str()};
        conexao->executar(
            "insert into usuarios (nome, usuario, idGrupo, senha, status) values ($1, $1, $2::integer, $3, $4)", 4, v);
        // A user without the repository's right still gets some other right, so that a refusal is
        // due to this one routine and not to a group with no rights at all.
        const char* a[] = {grupo.c_str(), direito ? kRotinaRepositorio : "outra_rotina"};
        conexao->executar("insert into grupos_acessos (idGrupo, rotina, operacao, codModulo, acesso) values "
                          "($1::integer, $2, 'ACE', 'GR', '1')",
                          2, a);
    }
    // Returns the id of the new folder. A parent of 0 puts it at the top level, which is why tests
    // look for idGrupoPai = 0.
    int pasta(const std::string& nome, int pai = 0, bool sistema = false)
    {
        // The number needs a named string because the parameter array holds only pointers, which
        // must stay valid until the query has run.
        const std::string p = std::to_string(pai);
        const char* v[] = {nome.c_str(), p.c_str(), sistema ? "1" : "0"};
        return std::stoi(conexao
                             ->executar("insert into grupos_relatorios (nome, idGrupoPai, sistema) values ($1, "
                                        "$2::integer, $3) returning id",
                                        3, v)
                             .valor(0, 0));
    }
    // The stored content is the item's own name, so a test can tell whether it was replaced. The
    // size is just the number passed in and does not follow the content, which lets sorting tests
    // choose sizes freely.
    int item(const std::string& nome, int grupo, bool sistema = false, int tamanho = 10)
    {
        const std::string g = std::to_string(grupo), t = std::to_string(tamanho);
        const char* v[] = {nome.c_str(), g.c_str(), sistema ? "1" : "0", t.c_str()};
        return std::stoi(conexao
                             ->executar("insert into relatorios (nome, idGrupo, sistema, tamanho, tipo, relatorio, "
                                        "dataAlteracao) values ($1::text, $2::integer, $3, $4::integer, 1, "
                                        "convert_to($1::text, 'UTF8'), localtimestamp(0)) returning id",
                                        4, v)
                             .valor(0, 0));
    }
    // Reads the first column of the first row. No row and an SQL null both give "<null>", so a
    // comparison with an expected text fails with a readable value.
    std::string um(const std::string& sql)
    {
        const TPgResult r = conexao->executar(sql);
        return r.linhas() && !r.nulo(0, 0) ? r.valor(0, 0) : "<null>";
    }

    // An event of the page shown, with a file when given; a new session id from a login is taken up.
    TIWResponse evento(NavegadorSessao& b, const std::string& controle,
                       const std::vector<std::pair<std::string, std::string>>& campos = {},
                       const std::string* arquivo = nullptr)
    {
        std::smatch m;
        // The page is fetched before every event because the form's token has to come from it. It
        // is kept in a variable since the match results point into this string.
        const std::string pagina = b.get();
        std::regex_search(pagina, m, std::regex("name=\"qx_csrf\" value=\"([0-9a-f]+)\""));
        TIWRequest request;
        request.method = "POST";
        request.path = "/";
        request.headers["host"] = "localhost";
        request.headers["cookie"] = "QXSID=" + b.cookie;
        // When the page shows no token the field goes out empty, so the request is still made and
        // the server decides about it.
        request.values.fields.emplace("qx_csrf", m.size() > 1 ? m[1].str() : std::string());
        request.values.fields.emplace("qx_control", controle);
        request.values.fields.emplace("qx_event", "click");
        for (const auto& [k, v] : campos)
            request.values.fields.emplace(k, v);
        if (arquivo)
        {
            TIWUploadedFile f;
            f.fileName = "modelo.json";
            f.contentType = "application/json";
            // The content is written to the server's own upload folder and closed before the
            // request is handled, so that the handler finds a complete file. The request then
            // takes over the upload.
            f.file = std::make_shared<TIWPrivateFile>(TIWServer::Instance()->UploadDir(), ".json");
            f.file->Write(arquivo->data(), arquivo->size());
            f.file->Close();
            f.size = arquivo->size();
            request.values.files.emplace("UPMODELO", std::move(f));
        }
        TIWResponse response;
        // The request is handled inside the test process, with no network in between.
        HttpExtensionProc(request, response);
        // A login changes the session id; without taking it up, the next event would still go out
        // with the old one.
        for (const TIWCookie& c : response.cookies)
            if (c.name == "QXSID")
                b.cookie = c.value;
        return response;
    }

    // A browser logged in at the repository page.
    NavegadorSessao entrar(const std::string& login = "ana", const std::string& senha = "s3nh@-Çerta")
    {
        NavegadorSessao b;
        // The address has to be opened first, because evento posts to whatever page the session
        // shows. The login's outcome is not checked here; a test notices a failure by what it does
        // next.
        abrirEndereco(b);
        evento(b, "LNKENTRAR", {{"TXTUSUARIO", login}, {"TXTSENHA", senha}});
        return b;
    }

    // The page the repository's address leads to.
    static std::string abrirEndereco(NavegadorSessao& b)
    {
        // The first answer is dropped: this request leads the session to the page, and the second
        // one fetches what is then shown.
        b.get(kCaminhoRepositorio);
        return b.get();
    }

    // The HTML name of the link or option that shows this text on the page.
    static std::string controleDe(const std::string& pagina, const std::string& prefixo, const std::string& texto)
    {
        std::smatch m;
        // The number after the prefix depends on the page, so controls are found by label. The
        // text must be the whole label after an optional icon, since a tag has to follow it, and
        // it enters the pattern unescaped. For example, the label "Cópias" with prefix LNKPASTA
        // gives LNKPASTA followed by its number. The result is empty when nothing matches.
        const std::regex r("id=\"(" + prefixo + "\\d+)\"[^>]*>(?:<i [^>]*></i>)?\\s*" + texto + "<");
        return std::regex_search(pagina, m, r) ? m[1].str() : std::string();
    }
    static std::string opcao(const std::string& pagina, const std::string& texto)
    {
        std::smatch m;
        // Takes the first option whose label ends in the text, whatever stands before it, so the
        // text must not also be the ending of an earlier label. An option with a negative value is
        // not found, because only digits match.
        const std::regex r("<option value=\"(\\d+)\"[^>]*>[^<]*?" + texto + "</option>");
        return std::regex_search(pagina, m, r) ? m[1].str() : std::string();
    }
};

// What the browser is told: the answer's alert or the confirmation box, as escaped into the page's script.
bool mostra(const std::string& corpo, const std::string& texto)
{
    const std::string js = JavaScriptString(texto);
    // The first and last characters of the script literal are its quotes; they are cut off so that
    // the text is also found in the middle of a longer message. The HTML form covers text written
    // into the page itself.
    return corpo.find(js.substr(1, js.size() - 2)) != std::string::npos ||
           corpo.find(HTMLEncode(texto)) != std::string::npos;
}

TEST_F(RepositorioPaginaDb, OnlyASuiteUserWithTheRightLogsInAndLosingTheRightEndsThePage)
{
    // Bia lacks the right and caio has status I, while both use their correct passwords below.
    // Dani is valid and is saved for the attempt limit at the end.
    usuario("bia", "s3nh@", false);
    usuario("caio", "s3nh@", true, "I");
    usuario("dani", "s3nh@", true);
    // In turn: wrong password, login in the wrong case, no right, inactive user, unknown user and
    // empty fields. All six must get the same message, so the answer does not tell which condition
    // failed.
    const std::pair<const char*, const char*> recusados[] = {
        {"ana", "errada"}, {"ANA", "s3nh@-Çerta"}, {"bia", "s3nh@"}, {"caio", "s3nh@"}, {"ninguem", "x"}, {"", ""},
    };
    for (auto [login, senha] : recusados)
    {
        SCOPED_TRACE(std::string(login) + "/" + senha);
        NavegadorSessao b;
        EXPECT_NE(abrirEndereco(b).find("TXTUSUARIO"), std::string::npos);
        const std::string cookie = b.cookie;
        const std::string corpo = evento(b, "LNKENTRAR", {{"TXTUSUARIO", login}, {"TXTSENHA", senha}}).body;
        EXPECT_TRUE(mostra(corpo, kMsgLoginRepositorio));
        EXPECT_EQ(b.cookie, cookie);
        // The answer to opening the page by name must begin with "negada"; rfind with position 0
        // compares only the start of the string.
        EXPECT_EQ(b.abrir("TWebRepositorioRelatorios").rfind("negada", 0), 0u);
    }

    NavegadorSessao b;
    abrirEndereco(b);
    const std::string anterior = b.cookie;
    // The spaces around the login are ignored.
    evento(b, "LNKENTRAR", {{"TXTUSUARIO", " ana "}, {"TXTSENHA", "s3nh@-Çerta"}});
    EXPECT_NE(b.cookie, anterior) << "a login gets a new session id";
    const std::string pagina = b.get();
    EXPECT_NE(pagina.find("Quorinax - Repositório de relatórios"), std::string::npos);
    EXPECT_NE(pagina.find(" Conteúdo de Todos"), std::string::npos);
    // The old id opens nothing of it.
    NavegadorSessao antiga;
    antiga.cookie = anterior;
    EXPECT_EQ(antiga.get().find("Quorinax - Repositório de relatórios"), std::string::npos);

    // A right taken away stops the next change and the address asks for the login again.
    conexao->Execute("delete from grupos_acessos where rotina = 'repositorio_relatorios'");
    // The session is still open, but the right is looked up again at the change, so no folder is
    // created and the count stays 0.
    evento(b, "LNKNOVAPASTA");
    EXPECT_EQ(um("select count(*) from grupos_relatorios"), "0");
    EXPECT_NE(abrirEndereco(b).find("TXTUSUARIO"), std::string::npos);

    // Guessing stops at the limit of the other logins, whatever the guess.
    NavegadorSessao d;
    abrirEndereco(d);
    for (size_t i = 0; i < TTentativasLogin::LIMITE_LOGIN; ++i)
        evento(d, "LNKENTRAR", {{"TXTUSUARIO", "dani"}, {"TXTSENHA", "chute"}});
    // The password is correct this time, yet the limit answers first: after LIMITE_LOGIN wrong
    // guesses even the right one is refused.
    EXPECT_TRUE(
        mostra(evento(d, "LNKENTRAR", {{"TXTUSUARIO", "dani"}, {"TXTSENHA", "s3nh@"}}).body, MSG_MUITAS_TENTATIVAS));
    EXPECT_EQ(d.abrir("TWebRepositorioRelatorios").rfind("negada", 0), 0u);
}

// The login's attempt goes to the database in the round trip of the user's read, which gives it back when it finds the
// user: a login that gets in spends no round trip on its limit, a refused one leaves its failure, and the next that
// gets in starts the login's count again.
TEST_F(RepositorioPaginaDb, TheLoginsLimitRidesOnTheUsersRead)
{
    usuario("dani", "s3nh@", true);
    conexao->Execute("delete from portal_tentativas_login");
    TViagensDoLimite viagens;
    // Hides the fixture's entrar within this test. Each call uses a new browser and tells whether
    // the login got in by the title of the page that follows.
    const auto entrar = [this](const std::string& senha) {
        NavegadorSessao b;
        abrirEndereco(b);
        evento(b, "LNKENTRAR", {{"TXTUSUARIO", "dani"}, {"TXTSENHA", senha}});
        return b.get().find("Quorinax - Repositório de relatórios") != std::string::npos;
    };
    const auto contagem = [&] { return std::stoi(um(TViagensDoLimite::CONTAR)); };
    // Taken once before the first login so that whatever was counted earlier does not enter its
    // figure.
    viagens.tomar();
    EXPECT_TRUE(entrar("s3nh@"));
    EXPECT_EQ(viagens.tomar(), 0);
    // The attempt was counted and given back during the same login, so nothing remains.
    EXPECT_EQ(contagem(), 0);

    EXPECT_FALSE(entrar("chute"));
    EXPECT_EQ(viagens.tomar(), 0) << "a wrong password is counted in the login's own round trip too";
    // A refusal can leave more than one count, for the login and for the address. The successful
    // login that follows takes away exactly one, so a count of 2 would become 1.
    const int falhas = contagem();
    EXPECT_GE(falhas, 1) << "the refusal stays counted";
    EXPECT_TRUE(entrar("s3nh@"));
    EXPECT_EQ(contagem(), falhas - 1) << "the login's failure goes, the address's stays";
}

TEST_F(RepositorioPaginaDb, AFolderAndAnUploadedCopyAreRenamedMovedRecycledRestoredAndDeleted)
{
    NavegadorSessao b = entrar();
    // The folder gets the name typed; with no name, as in the next event, it becomes "Nova Pasta".
    evento(b, "LNKNOVAPASTA", {{"TXTNOME", "Cópias"}});
    evento(b, "LNKNOVAPASTA");
    EXPECT_EQ(um("select string_agg(nome, ',' order by nome) from grupos_relatorios where idGrupoPai = 0"),
              "Cópias,Nova Pasta");
    const std::string copias = um("select id from grupos_relatorios where nome = 'Cópias'");
    std::string pagina = b.get();
    const std::string documento = opcao(pagina, "TESTE_PAGINA");
    ASSERT_FALSE(documento.empty());
    // Opening the folder makes it the current one, and the upload below lands there without naming
    // a destination.
    evento(b, controleDe(pagina, "LNKPASTA", "Cópias"));
    EXPECT_NE(b.get().find(" Conteúdo de Cópias"), std::string::npos);

    std::string corpo =
        evento(b, "LNKENVIAR", {{"TXTNOMEMODELO", "Holerite"}, {"CMBDOCUMENTO", documento}, {"CMBMODULO", "2"}},
               &kModelo)
            .body;
    EXPECT_TRUE(mostra(corpo, "Modelo enviado: Holerite.")) << corpo;
    // Folder, size, creator and module are checked in one row. Module option 2 is stored as FP,
    // and nomeArquivo stays null for this document, shown here as a dash.
    EXPECT_EQ(um("select idGrupo || ' ' || tamanho || ' ' || usuarioCriacao || ' ' || modulo || ' ' || "
                 "coalesce(nomeArquivo, '-') from relatorios where nome = 'Holerite'"),
              copias + " " + std::to_string(kModelo.size()) + " ana FP -");
    EXPECT_EQ(um("select convert_from(relatorio, 'UTF8') from relatorios"), kModelo);

    // The same name again asks to replace it; nothing changes until the answer.
    const std::string outro = kModelo + " ";
    corpo = evento(b, "LNKENVIAR", {{"TXTNOMEMODELO", "HOLERITE"}, {"CMBDOCUMENTO", documento}}, &outro).body;
    EXPECT_TRUE(mostra(corpo, "HOLERITE já existe.\nVocê deseja substituir?")) << corpo;
    EXPECT_EQ(um("select tamanho from relatorios"), std::to_string(kModelo.size()));
    // The buttons are numbered by answer: 0 is yes, 1 is yes to all and 2 is no.
    evento(b, "BTNREGIONPERGUNTA0");
    // The window count puts the number of rows beside the size: the new size with a count of 1
    // means the template was replaced, not added, although the name was typed in capitals.
    EXPECT_EQ(um("select tamanho || ' ' || count(*) over () from relatorios"), std::to_string(outro.size()) + " 1");

    // Rename, then move to the other folder.
    evento(b, "LNKRENOMEAR", {{"CHKENTRADA0", "on"}, {"TXTNOME", "Holerite nosso"}});
    EXPECT_EQ(um("select nome from relatorios"), "Holerite nosso");
    pagina = b.get();
    evento(b, "LNKMOVER", {{"CHKENTRADA0", "on"}, {"CMBDESTINO", opcao(pagina, "Nova Pasta")}});
    EXPECT_EQ(um("select g.nome from relatorios r join grupos_relatorios g on g.id = r.idGrupo"), "Nova Pasta");

    // Into the bin with the folder it is in, after the question.
    evento(b, "LNKPASTA0");
    pagina = b.get();
    const std::string linha = controleDe(pagina, "LNKENTRADA", "Nova Pasta");
    ASSERT_FALSE(linha.empty());
    // A row's link and its checkbox share a number, so LNKENTRADA1 goes with CHKENTRADA1.
    const std::string marca = "CHKENTRADA" + linha.substr(std::string("LNKENTRADA").size());
    corpo = evento(b, "LNKEXCLUIR", {{marca, "on"}}).body;
    EXPECT_TRUE(mostra(corpo, "Você tem certeza que deseja remover a Pasta 'Nova Pasta' e mover o seu conteúdo para a "
                              "Lixeira ?"));
    // Until the question is answered, the template is still in its folder.
    EXPECT_EQ(um("select idGrupo from relatorios"), um("select id from grupos_relatorios where nome = 'Nova Pasta'"));
    evento(b, "BTNREGIONPERGUNTA0");
    // The bin is folder -2, and a template in it carries a deletion date. Only the template goes
    // there; the folder's own row is deleted, as the next check shows.
    EXPECT_EQ(um("select idGrupo || ' ' || (dataExclusao is not null) from relatorios"), "-2 true");
    EXPECT_EQ(um("select count(*) from grupos_relatorios where nome = 'Nova Pasta'"), "0");

    // Restored from the bin to a folder of the user's choice.
    pagina = b.get();
    evento(b, controleDe(pagina, "LNKPASTA", "Lixeira"));
    pagina = b.get();
    EXPECT_NE(pagina.find("Restaurar para"), std::string::npos);
    // In the bin the same move control restores: the template gets the chosen folder and its
    // deletion date is cleared.
    evento(b, "LNKMOVER", {{"CHKENTRADA0", "on"}, {"CMBDESTINO", opcao(pagina, "Cópias")}});
    EXPECT_EQ(um("select idGrupo || ' ' || (dataExclusao is null) from relatorios"), copias + " true");

    // Recycled again, then gone for good when the bin is emptied.
    evento(b, controleDe(b.get(), "LNKPASTA", "Cópias"));
    evento(b, "LNKEXCLUIR", {{"CHKENTRADA0", "on"}});
    evento(b, "BTNREGIONPERGUNTA0");
    evento(b, controleDe(b.get(), "LNKPASTA", "Lixeira"));
    corpo = evento(b, "LNKESVAZIAR").body;
    EXPECT_TRUE(mostra(corpo, "Você tem certeza que deseja excluir 'Holerite nosso'?"));
    evento(b, "BTNREGIONPERGUNTA2"); // Não
    // The answer was no, so the template is still in the bin and has to be asked about again.
    EXPECT_EQ(um("select count(*) from relatorios"), "1");
    evento(b, "LNKESVAZIAR");
    evento(b, "BTNREGIONPERGUNTA0");
    EXPECT_EQ(um("select count(*) from relatorios"), "0");
}

TEST_F(RepositorioPaginaDb, SystemEntriesSubtreesAndBadTemplatesAreRefusedWithTheirMessages)
{
    const int portal = pasta("Portal", 0, true);
    const int recibo = item("Recibo", portal, true);
    const int a = pasta("A"), sub = pasta("B", a);
    NavegadorSessao b = entrar();
    std::string pagina = b.get();
    const std::string documento = opcao(pagina, "TESTE_PAGINA");

    // The shipped folder and its template are neither deleted nor moved nor replaced.
    const std::string linhaPortal = controleDe(pagina, "LNKENTRADA", "Portal");
    // The prefix LNKENTRADA has 10 letters, so substr(10) leaves the row number for the checkbox.
    EXPECT_TRUE(mostra(evento(b, "LNKEXCLUIR", {{"CHKENTRADA" + linhaPortal.substr(10), "on"}}).body,
                       "Pasta de sistema não pode ser alterada, excluída nem movida"));
    // The row's link opens the folder, and Portal remains the current one for the uploads and the
    // new folder tried below.
    evento(b, linhaPortal);
    EXPECT_TRUE(mostra(evento(b, "LNKEXCLUIR", {{"CHKENTRADA0", "on"}}).body,
                       "Relatório de sistema não pode ser alterado nem substituído"));
    EXPECT_TRUE(
        mostra(evento(b, "LNKENVIAR", {{"TXTNOMEMODELO", "RECIBO"}, {"CMBDOCUMENTO", documento}}, &kModelo).body,
               "Não é possível substituir um relatório de sistema"));
    // Folder and content are as item stored them, the content being the name "Recibo", so none of
    // the attempts above had an effect.
    EXPECT_EQ(um("select idGrupo || ' ' || convert_from(relatorio, 'UTF8') from relatorios where id = " +
                 std::to_string(recibo)),
              std::to_string(portal) + " Recibo");
    EXPECT_TRUE(mostra(evento(b, "LNKNOVAPASTA").body, "Pasta de sistema não pode ser alterada, excluída nem movida"));

    // A template is checked against the document before it is stored: one message per mismatch, or the limit.
    const std::string semCampo = std::regex_replace(kModelo, std::regex("\"nome\""), "\"salario\"");
    std::string corpo =
        evento(b, "LNKENVIAR", {{"TXTNOMEMODELO", "Novo"}, {"CMBDOCUMENTO", documento}}, &semCampo).body;
    EXPECT_NE(corpo.find("salario"), std::string::npos) << corpo;
    EXPECT_TRUE(mostra(corpo, "O modelo não foi enviado."));
    // One byte over the limit, and only spaces, so the expected message must come from the size
    // check and not from reading the template.
    const std::string grande(kTamanhoMaximoModelo + 1, ' ');
    EXPECT_TRUE(mostra(evento(b, "LNKENVIAR", {{"TXTNOMEMODELO", "Novo"}, {"CMBDOCUMENTO", documento}}, &grande).body,
                       "O modelo excede o tamanho máximo de 1024 KB e não foi enviado."));
    // A value of -1 stands for no document chosen.
    EXPECT_TRUE(mostra(evento(b, "LNKENVIAR", {{"TXTNOMEMODELO", "Novo"}, {"CMBDOCUMENTO", "-1"}}, &kModelo).body,
                       "Escolha o documento a que o modelo se destina."));
    EXPECT_EQ(um("select count(*) from relatorios"), "1");

    // A name longer than its column is refused with a message, not with a database error.
    evento(b, "LNKPASTA0");
    EXPECT_TRUE(mostra(evento(b, "LNKNOVAPASTA", {{"TXTNOME", std::string(101, 'x')}}).body,
                       "O nome pode ter no máximo 100 caracteres."));
    // The three are Portal, A and B; the name of 101 characters added none.
    EXPECT_EQ(um("select count(*) from grupos_relatorios"), "3");
    // Ç and ç take two bytes each in UTF-8, so this name has 2 + 98 = 100 characters but 102
    // bytes. It fits only if the limit counts characters.
    evento(b, "LNKNOVAPASTA", {{"TXTNOME", "Çç" + std::string(98, 'x')}});
    EXPECT_EQ(um("select count(*) from grupos_relatorios"), "4") << "100 characters fit, whatever their bytes";

    // A folder never goes under its own subtree.
    evento(b, "LNKPASTA0");
    pagina = b.get();
    const std::string linhaA = controleDe(pagina, "LNKENTRADA", "A").substr(10);
    // B is a child of A, so this move would cut both off from the top level. The two checks that
    // follow show that neither parent changed.
    corpo = evento(b, "LNKMOVER", {{"CHKENTRADA" + linhaA, "on"}, {"CMBDESTINO", opcao(pagina, "B")}}).body;
    EXPECT_TRUE(mostra(corpo, "Não é possível mover 'A': A pasta de destino é uma subpasta da pasta de origem."));
    EXPECT_EQ(um("select idGrupoPai from grupos_relatorios where id = " + std::to_string(a)), "0");
    EXPECT_EQ(um("select idGrupoPai from grupos_relatorios where id = " + std::to_string(sub)), std::to_string(a));
}

// The administrator picks the document by the settings that choose its template; a copy of a payslip layout keeps
// the name of the layout it follows, so the payslip prints it with that layout's data.
TEST_F(RepositorioPaginaDb, TheDocumentComboNamesTheSettingsAndAPayslipCopyKeepsItsLayout)
{
    NavegadorSessao b = entrar();
    const std::string pagina = b.get();
    // A label is the layout's name, followed by the settings that can choose it, separated by
    // commas. TESTE_PAGINA has no such setting and shows only its name.
    for (const char* texto : {"RptContraCheque — idModeloReciboPag", "RptContraChequeVertical — idModeloReciboPag",
                              "RptReciboPagamentoSimples — idModeloReciboAut, idModeloReciboDir, idModeloReciboEst",
                              "RptReciboFerias — idModeloReciboFerias", "TESTE_PAGINA"})
        EXPECT_NE(pagina.find(">" + HTMLEncode(texto) + "</option>"), std::string::npos) << texto;

    std::string vertical;
    // The shipped layout itself serves as the upload, so it fits its own document and passes the
    // check.
    for (const TModeloEmbutido& m : modelosRelatorioEmbutidos())
        if (std::string(m.arquivo) == "RptContraChequeVertical.json")
            vertical = m.texto;
    ASSERT_FALSE(vertical.empty());
    const std::string documento = opcao(pagina, "RptContraChequeVertical — idModeloReciboPag");
    ASSERT_FALSE(documento.empty());
    const std::string corpo =
        evento(b, "LNKENVIAR", {{"TXTNOMEMODELO", "Holerite vertical"}, {"CMBDOCUMENTO", documento}}, &vertical).body;
    EXPECT_TRUE(mostra(corpo, "Modelo enviado: Holerite vertical.")) << corpo;
    // Unlike the copy for TESTE_PAGINA, whose nomeArquivo stays null, this one keeps the layout's
    // name, without the .json ending.
    EXPECT_EQ(um("select nomeArquivo from relatorios where nome = 'Holerite vertical'"), "RptContraChequeVertical");
}

TEST_F(RepositorioPaginaDb, AFolderMergeAsksOnceWithYesToAllAndTheListSortsByAnyColumn)
{
    // Two trees that overlap: S holds "dois" and T, which holds "um", while Y already has its own
    // S with an empty T. Moving S into Y therefore meets a folder of the same name twice, first S
    // and then T.
    const int s1 = pasta("S"), y = pasta("Y"), s2 = pasta("S", y);
    const int t1 = pasta("T", s1);
    pasta("T", s2);
    item("um", t1, false, 3000);
    item("dois", s1, false, 1000);
    NavegadorSessao b = entrar();
    std::string pagina = b.get();
    const std::string linhaS = controleDe(pagina, "LNKENTRADA", "S").substr(10);
    std::string corpo = evento(b, "LNKMOVER", {{"CHKENTRADA" + linhaS, "on"}, {"CMBDESTINO", opcao(pagina, "Y")}}).body;
    EXPECT_TRUE(mostra(corpo, "Esta pasta já contém uma pasta chamada 'S'."));
    EXPECT_NE(corpo.find(">Sim para todos<"), std::string::npos);
    // Yes to all answers the nested folder "T" as well: both merge without another question.
    corpo = evento(b, "BTNREGIONPERGUNTA1").body;
    EXPECT_FALSE(mostra(corpo, "Esta pasta já contém uma pasta chamada 'T'.")) << corpo;
    // The moved S is gone as a folder of its own and its contents are in the folders that were
    // already under Y.
    EXPECT_EQ(um("select count(*) from grupos_relatorios where id = " + std::to_string(s1)), "0");
    EXPECT_EQ(um("select string_agg(r.nome || '@' || g.nome, ',' order by r.nome) from relatorios r join "
                 "grupos_relatorios g on g.id = r.idGrupo"),
              "dois@S,um@T");

    // Folders first, then the items in the mode of the column clicked; a second click turns the order round.
    const int z = pasta("z");
    (void)z;
    item("b", 0, false, 3000);
    item("a", 0, false, 1000);
    item("c", 0, false, 2000);
    evento(b, "LNKPASTA0");
    auto ordem = [&] {
        const std::string p = b.get();
        std::string nomes;
        // Collects the names in the order of the rows: each is the text after the icon in its
        // cell, with or without a link around it.
        const std::regex r("<td>(?:<a [^>]*>)?<i class=\"[^\"]*\"></i> ([^<]+)<");
        for (auto it = std::sregex_iterator(p.begin(), p.end(), r); it != std::sregex_iterator(); ++it)
            nomes += (*it)[1].str() + ",";
        return nomes;
    };
    // The list starts sorted by name, so the first click on that column already reverses it, and
    // the folders turn round as well.
    EXPECT_EQ(ordem(), "Y,z,a,b,c,");
    evento(b, "LNKCOLUNA1");
    EXPECT_EQ(ordem(), "z,Y,c,b,a,");
    EXPECT_NE(b.get().find("Nome (z &gt; a)"), std::string::npos);
    evento(b, "LNKCOLUNA2");
    // By size the items run 1000, 2000, 3000, which is a, c, b. The folders are back in name order
    // and stay so when the next click reverses the sizes.
    EXPECT_EQ(ordem(), "Y,z,a,c,b,");
    evento(b, "LNKCOLUNA2");
    EXPECT_EQ(ordem(), "Y,z,b,c,a,");
    EXPECT_NE(b.get().find("Tamanho (maior &gt; menor)"), std::string::npos);
    // Only the templates are counted; the folders Y and z are left out.
    EXPECT_NE(b.get().find("3 itens"), std::string::npos);

    // "Sair" ends the administration login: the address asks for it again.
    evento(b, "LNKSAIR");
    EXPECT_NE(abrirEndereco(b).find("TXTUSUARIO"), std::string::npos);
    EXPECT_EQ(b.abrir("TWebRepositorioRelatorios").rfind("negada", 0), 0u);
}

} // namespace
