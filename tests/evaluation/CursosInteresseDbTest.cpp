// The course-interest pages on a real schema: the cascade of course, class and institution, the checks before a write,
// the confirmations the browser asks for (and nothing written without one), the requests that only whoever entered
// them changes or deletes while they are new, and the notice e-mails queued for them.
#include "LinhaTeste.h"
#include "support/PaginaTeste.h"
#include "support/PaginasAvaliacaoDb.h"
#include "support/PedidoTeste.h"
#include "support/PerguntaTeste.h"
#include "support/SessaoGestor.h"
#include "uThreadEmailLote.h"
#include "wCursoInteresse.h"
#include "wPaginasAvaliacao.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{
using sessao_gestor::abrir;
using sessao_gestor::evento;
using namespace pagina_teste;
using pergunta_teste::perguntaDe;

// Every database test starts from the same seeded rows, so the fixed ids, catalogue codes and
// combo positions the tests use hold only as long as SetUp keeps its rows. A new course,
// institution or class can shift positions such as "0", "1" and "2" that the events send.
class CursosInteresseDb : public PaginasAvaliacaoDb
{
protected:
    CursosInteresseDb() : PaginasAvaliacaoDb("cursos_interesse") {}

    void SetUp() override
    {
        // The base set-up comes first because the inserts below need the connection and the schema
        // it prepares.
        PaginasAvaliacaoDb::SetUp();
        // A fatal assertion leaves only the function it fails in, so a failure inside the base
        // set-up would otherwise carry on here and run the inserts on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        // Manager 1 leads Vendas (Bruno, 2); manager 8 leads Outra (Otavio, 7).
        conexao->Execute(
            "insert into hierarquias (codigo, nome) values ('H1', 'Matriz');"
            "insert into pessoas (id, codigo, nome, tipoPessoa, inativo, codHierarquia, emailEmpresa) values "
            "(1, '1', 'MARIANA GESTORA', 'F', '0', 'H1', 'mariana@empresa.example'), "
            "(2, '2', 'BRUNO MEMBRO', 'F', '0', 'H1', 'bruno@empresa.example'), "
            "(7, '7', 'OTAVIO DE FORA', 'F', '0', 'H1', 'otavio@empresa.example'), "
            "(8, '8', 'OUTRO GESTOR', 'F', '0', 'H1', 'outro@empresa.example');"
            "insert into gpe_equipes (id, codigo, nome) values (10, '012', 'Vendas'), (30, '030', 'Outra');"
            "insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 10, 0), (8, 30, 0);"
            "insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (2, 10), (7, 30);");
        // The values go into the SQL as written, so text carries its own quotes. The combo offers
        // these two courses as items 0 and 1, which leaves item 2 for a course typed by hand.
        for (const auto& [codigo, nome] : {std::pair{"'0001'", "'Excel avançado'"}, std::pair{"'0002'", "'Liderança'"}})
            inserirLinhaTeste(*conexao, esquema, "tre_tabela_cursos", {{"codigo", codigo}, {"nome", nome}});
        for (const auto& [codigo, nome] : {std::pair{"'001'", "'Escola Técnica'"}, std::pair{"'002'", "'Instituto'"}})
            inserirLinhaTeste(*conexao, esquema, "tre_tabela_entidades", {{"codigo", codigo}, {"nome", nome}});
        // Class 50 has dates and the institution 001, the data the cascade test expects to see in
        // the class label and in the locked institution combo. Course 0002 gets no class at all,
        // for the manager's test.
        inserirLinhaTeste(*conexao, esquema, "treinamentos",
                          {{"id", "50"},
                           {"codcurso", "'0001'"},
                           {"codentidade", "'001'"},
                           {"nome", "'Turma A'"},
                           {"datainicio", "'2027-03-01'"},
                           {"datafim", "'2027-03-31'"}});
        inserirLinhaTeste(*conexao, esquema, "treinamentos",
                          {{"id", "51"}, {"codcurso", "'0001'"}, {"codentidade", "'002'"}, {"nome", "'Turma B'"}});
        // Inclusion and exclusion get a notice template, alteration gets none, and the tests rely
        // on that difference. The four requests cover the cases of ownership: 900 is Bruno's own
        // and new, 901 is for Bruno but entered by the manager, 902 belongs to the other team, 903
        // is Bruno's but no longer new. Explicit ids do not move the sequence, so setval puts it
        // at 1000 and the first request a page saves gets id 1001.
        conexao->Execute(
            "insert into modelo_emails (codigo, nome, rotina, assunto, texto) values "
            "('CINC', 'Inclusão', 'x', 'Novo curso', 'Curso <curso.nomecurso>'), "
            "('CEXC', 'Exclusão', 'x', 'Curso excluído', 'Curso <curso.nomecurso>');"
            "update portal_configuracao set codEmailCursoInclusao = 'CINC', codEmailCursoExclusao = 'CEXC';"
            "insert into configuracoes (id, SMTP_servidor, SMTP_porta, SMTP_requerAutenticacao, email_remetente, "
            "numeroTentativas) values (1, '127.0.0.1', 25, '0', 'rh@empresa.example', 1);"
            "insert into portal_configuracao_Curso_Int (emailCursosInteresse) values ('rh@empresa.example'), "
            "('treinamento@empresa.example');"
            "insert into web_req_cursosInteresse (id, idPessoaInteresse, idPessoaCadastro, nomeCurso, "
            "nomeTreinamento, nomeEntidade, dataHoraCadastro, status) values "
            "(900, 2, 2, 'Inglês', 'Noturna', 'Escola X', '2026-11-01 10:00', 'N'), "
            "(901, 2, 1, 'Oratória', 'Manhã', 'Escola Y', '2026-11-02 10:00', 'N'), "
            "(902, 7, 7, 'Curso do Otavio', 'Tarde', 'Escola Z', '2026-11-03 10:00', 'N'), "
            "(903, 2, 2, 'Espanhol', 'Sábado', 'Escola W', '2026-11-04 10:00', 'A');"
            "select setval(pg_get_serial_sequence('web_req_cursosinteresse', 'id'), 1000)");
    }

    void TearDown() override
    {
        // Finishing comes before the base tear-down, so that the e-mail sender is stopped while
        // what it works on still exists. Some tests have already called it by then, so it has to
        // bear a second call.
        finalizar();
        ServidorPortalDb::TearDown();
    }

    // Gives the first column of the first row as text, and "<null>" both for no row and for a
    // null, so a missing record fails a comparison instead of reading past the result. Further
    // rows go unnoticed: a test that cares how many there are has to select count(*).
    std::string valor(const std::string& sql)
    {
        TPgResult r = conexao->executar(sql);
        return r.linhas() == 0 || r.nulo(0, 0) ? "<null>" : r.valor(0, 0);
    }
};
} // namespace

// Exercises the validation alone, without schema or pages. It returns the first problem it meets,
// so each case fixes the order of the checks as well as their texts.
TEST(CursoInteresse, validacaoDaRequisicao)
{
    // Builds a day of May 2027 as an optional date; the {} in the cases stands for a date left
    // blank.
    const auto dia = [](int d) { return std::optional<TDateTime>(EncodeDate(2027, 5, d)); };
    struct Caso
    {
        TValoresCursoInteresse v;
        const char* esperado;
    };
    // The values are positional: code then typed name for the course, the class and the
    // institution, then the start and end dates. An empty expected text means the request is
    // accepted. The dates are compared only when both are given: 10 to 9 May is refused, 10 to 10
    // passes, and so does either date alone.
    const std::vector<Caso> casos = {
        {{"0001", "", "50", "", "001", "", {}, {}}, ""},
        {{"", "", "", "", "", "", {}, {}}, "Curso não informado."},
        // A free-text course without a class fails on the class before the institution.
        {{"", "Curso livre", "", "", "", "", {}, {}}, "Turma não informada."},
        {{"", "Curso livre", "", "Noturna", "", "", {}, {}}, "Entidade não informada."},
        {{"", "Curso livre", "", "Noturna", "", "Escola", dia(10), dia(9)},
         "Data inicial não pode ser maior que a data final."},
        {{"", "Curso livre", "", "Noturna", "", "Escola", {}, dia(9)}, ""},
        {{"", "Curso livre", "", "Noturna", "", "Escola", dia(10), {}}, ""},
        {{"", "Curso livre", "", "Noturna", "", "Escola", dia(10), dia(10)}, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(getErro(validarInsUpd(c.v)), c.esperado);
}

// Follows one request from the list to the form, through the cascade of combos, the question and
// its answer, and then to the saved row, the queued notice and the list again.
TEST_F(CursosInteresseDb, OColaboradorIncluiComACascataEConfirmacao)
{
    std::string corpo;
    const std::string bruno = abrir("colaborador/2/TWebHomeColaboradorCursosInteresse", corpo);
    ASSERT_EQ(corpo, "aberto");
    std::string pagina = pedirPagina(bruno).body;
    EXPECT_NE(pagina.find(">Inglês<"), std::string::npos) << pagina;
    EXPECT_EQ(pagina.find("Curso do Otavio"), std::string::npos);
    evento(bruno, "LNKINCLUIR", "click", {}, pagina);
    pagina = pedirPagina(bruno).body;
    EXPECT_NE(elementoDe(pagina, "TXTCOLABORADOR").find("BRUNO MEMBRO"), std::string::npos);

    // A forged answer, with no question asked, writes nothing.
    evento(bruno, "QX_PERGUNTA_1", "sim", {{"CMBLOOKUPCURSO", "0"}}, pagina);
    // Four is the number of seeded requests, 900 to 903.
    EXPECT_EQ(valor("select count(*) from web_req_cursosInteresse"), "4");

    // A catalogued class whose institution is catalogued brings it and locks the combo.
    evento(bruno, "CMBLOOKUPCURSO", "change", {{"CMBLOOKUPCURSO", "0"}}, pagina);
    // The page is fetched again because the class options depend on the course just chosen.
    pagina = pedirPagina(bruno).body;
    EXPECT_NE(pagina.find("Turma A de 01/03/2027 a 31/03/2027"), std::string::npos);
    evento(bruno, "CMBLOOKUPTREINAMENTO", "change", {{"CMBLOOKUPTREINAMENTO", "0"}}, pagina);
    pagina = pedirPagina(bruno).body;
    EXPECT_TRUE(desabilitado(pagina, "CMBLOOKUPENTIDADE"));
    EXPECT_TRUE(std::regex_search(pagina, std::regex("<option[^>]*selected[^>]*>Escola Técnica<")))
        << pagina.substr(pagina.find("id=\"CMBLOOKUPENTIDADE\""), 400);
    // Saving only asks: the response carries the question, and the row is written when the answer
    // reaches the id that question was given.
    const TIWResponse pergunta = evento(bruno, "LNKSALVAR", "click", {{"TXTMOTIVO", "Planilhas"}}, pagina);
    EXPECT_TRUE(mostrou(pergunta, "Será enviado um e-mail comunicando a inclusão do registro."));
    // Fatal, because with no question the next event would answer an empty id and the failures
    // after it would mislead.
    ASSERT_FALSE(perguntaDe(pergunta.body).empty());
    pagina = pedirPagina(bruno).body;
    evento(bruno, perguntaDe(pergunta.body), "sim", {}, pagina);
    // concat_ws skips nulls, so nomeCurso and melhorDataInicio are missing from the expected text
    // because they must be null. An empty string would not be skipped and would show up as "||". A
    // catalogued course is therefore stored by its code, with no copy of its name.
    EXPECT_EQ(valor("select concat_ws('|', idPessoaInteresse, idPessoaCadastro, codCurso, idtreinamentos, "
                    "codEntidade, nomeCurso, melhorDataInicio, motivo, status) from web_req_cursosInteresse where id = "
                    "1001"),
              "2|2|0001|50|001|Planilhas|N");
    // Stops the sender before the queue is read, so the row cannot change between the two queries.
    // The pages still answer afterwards.
    finalizar();
    // Queued under the notice's routine (the sender may or may not have reached it before it was stopped).
    EXPECT_EQ(valor("select rotina from email_lote"), "MODELO_EMAIL_CURSOS_INTERESSE_INCLUSAO");
    // One queued row carries all the recipients in a single field: the employee and the two
    // configured addresses. They are searched one by one, so their order is free.
    const std::string para = valor("select destinatario from email_lote");
    for (const char* endereco : {"bruno@empresa.example", "rh@empresa.example", "treinamento@empresa.example"})
        EXPECT_NE(para.find(endereco), std::string::npos) << para;
    pagina = pedirPagina(bruno).body;
    EXPECT_NE(pagina.find(">Excel avançado<"), std::string::npos) << "de volta à lista";
}

// Takes the typed path through the three combos and shows that a refused save leaves the form open
// for the next attempt.
TEST_F(CursosInteresseDb, DatasEOrdemDasValidacoes)
{
    std::string corpo;
    const std::string bruno = abrir("colaborador/2/TWebHomeColaboradorCursosInteresse", corpo);
    std::string pagina = pedirPagina(bruno).body;
    evento(bruno, "LNKINCLUIR", "click", {}, pagina);
    pagina = pedirPagina(bruno).body;
    // Item 2 follows the two catalogued courses and is the typed one, which unlocks the name
    // field.
    evento(bruno, "CMBLOOKUPCURSO", "change", {{"CMBLOOKUPCURSO", "2"}}, pagina);
    pagina = pedirPagina(bruno).body;
    EXPECT_FALSE(desabilitado(pagina, "TXTCURSO"));
    EXPECT_TRUE(
        mostrou(evento(bruno, "LNKSALVAR", "click", {{"TXTCURSO", "Curso livre"}}, pagina), "Turma não informada."));
    pagina = pedirPagina(bruno).body;
    // A typed course has no catalogued classes, so the typed class is already item 0 here, while
    // the typed institution below comes after two catalogued ones, as item 2.
    evento(bruno, "CMBLOOKUPTREINAMENTO", "change", {{"CMBLOOKUPTREINAMENTO", "0"}}, pagina);
    pagina = pedirPagina(bruno).body;
    evento(bruno, "CMBLOOKUPENTIDADE", "change", {{"CMBLOOKUPENTIDADE", "2"}}, pagina);
    pagina = pedirPagina(bruno).body;
    EXPECT_FALSE(desabilitado(pagina, "TXTDATAINI"));
    const std::vector<std::pair<std::string, std::string>> campos = {
        {"TXTCURSO", "Curso livre"}, {"TXTTREINAMENTO", "Noturna"}, {"TXTENTIDADE", "Escola X"}};
    // Adds the three typed names to the dates of each attempt. The parameter is a copy, so campos
    // stays the same from one save to the next.
    auto com = [&](std::vector<std::pair<std::string, std::string>> extra) {
        extra.insert(extra.end(), campos.begin(), campos.end());
        return extra;
    };
    EXPECT_TRUE(mostrou(
        evento(bruno, "LNKSALVAR", "click", com({{"TXTDATAINI", "10/05/2027"}, {"TXTDATAFIM", "09/05/2027"}}), pagina),
        "Data inicial não pode ser maior que a data final."));
    pagina = pedirPagina(bruno).body;
    // February has no day 31, so the text cannot become a date; the message repeats it as typed,
    // and the end date is blank to keep the order check out of the way.
    EXPECT_TRUE(
        mostrou(evento(bruno, "LNKSALVAR", "click", com({{"TXTDATAINI", "31/02/2027"}, {"TXTDATAFIM", ""}}), pagina),
                "Data inicial inválida: 31/02/2027."));
    pagina = pedirPagina(bruno).body;
    const TIWResponse pergunta =
        evento(bruno, "LNKSALVAR", "click", com({{"TXTDATAINI", ""}, {"TXTDATAFIM", "09/05/2027"}}), pagina);
    pagina = pedirPagina(bruno).body;
    evento(bruno, perguntaDe(pergunta.body), "sim", {}, pagina);
    // The blank start date is null and drops out of the joined text, leaving four parts of the
    // five. Id 1001 also shows that the refused saves never reached an insert, since a sequence
    // does not give a number back.
    EXPECT_EQ(valor("select concat_ws('|', nomeCurso, nomeTreinamento, nomeEntidade, melhorDataInicio, "
                    "melhorDataFim::date) from web_req_cursosInteresse where id = 1001"),
              "Curso livre|Noturna|Escola X|2027-05-09");
}

// Runs through Bruno's requests by who entered them and by status, then tries a link from another
// session. What counts is idPessoaCadastro: 901 is for Bruno, yet he cannot change it.
TEST_F(CursosInteresseDb, SoQuemIncluiuAlteraOuExcluiEnquantoNova)
{
    std::string corpo;
    const std::string bruno = abrir("colaborador/2/TWebHomeColaboradorCursosInteresse", corpo);
    std::string pagina = pedirPagina(bruno).body;

    // Entered by the manager: locked for him, without "Excluir".
    evento(bruno, linkDe(pagina, "Oratória"), "click", {}, pagina);
    pagina = pedirPagina(bruno).body;
    EXPECT_TRUE(desabilitado(pagina, "TXTCURSO"));
    EXPECT_TRUE(desabilitado(pagina, "TXTMOTIVO"));
    EXPECT_EQ(pagina.find(">Excluir<"), std::string::npos);
    evento(bruno, "LNKVOLTAR", "click", {}, pagina);

    // Attended: "Salvar" writes nothing and queues nothing.
    pagina = pedirPagina(bruno).body;
    evento(bruno, linkDe(pagina, "Espanhol"), "click", {}, pagina);
    pagina = pedirPagina(bruno).body;
    // An empty id means no question was asked. The answer sent next is made up, and checks that
    // the refusal holds on the server and not just on the screen.
    EXPECT_EQ(perguntaDe(evento(bruno, "LNKSALVAR", "click", {{"TXTCURSO", "Mudado"}}, pagina).body), "");
    pagina = pedirPagina(bruno).body;
    evento(bruno, "QX_PERGUNTA_1", "sim", {}, pagina);
    EXPECT_EQ(valor("select nomeCurso from web_req_cursosInteresse where id = 903"), "Espanhol");

    // His new one: the change has no template, so nothing is queued; the deletion has one.
    pagina = pedirPagina(bruno).body;
    evento(bruno, linkDe(pagina, "Inglês"), "click", {}, pagina);
    pagina = pedirPagina(bruno).body;
    const TIWResponse pergunta =
        evento(bruno, "LNKSALVAR", "click",
               {{"TXTCURSO", "Inglês avançado"}, {"TXTTREINAMENTO", "Noturna"}, {"TXTENTIDADE", "Escola X"}}, pagina);
    EXPECT_TRUE(mostrou(pergunta, "Confirma as informações do curso de interesse ?"));
    EXPECT_FALSE(mostrou(pergunta, "Será enviado")) << "sem modelo de alteração";
    pagina = pedirPagina(bruno).body;
    evento(bruno, perguntaDe(pergunta.body), "sim", {}, pagina);
    EXPECT_EQ(valor("select nomeCurso from web_req_cursosInteresse where id = 900"), "Inglês avançado");
    EXPECT_EQ(valor("select count(*) from email_lote"), "0");
    pagina = pedirPagina(bruno).body;
    // The list has to show the new name by now, since the link is looked up by its text.
    evento(bruno, linkDe(pagina, "Inglês avançado"), "click", {}, pagina);
    pagina = pedirPagina(bruno).body;
    const TIWResponse exclusao = evento(bruno, "LNKEXCLUIR", "click", {}, pagina);
    EXPECT_TRUE(mostrou(exclusao, "comunicando a exclusão do registro."));
    pagina = pedirPagina(bruno).body;
    evento(bruno, perguntaDe(exclusao.body), "sim", {}, pagina);
    EXPECT_EQ(valor("select count(*) from web_req_cursosInteresse where id = 900"), "0");
    // The change queued nothing, as the count above shows, so the row read next can only come from
    // the deletion.
    finalizar();
    EXPECT_EQ(valor("select rotina from email_lote"), "MODELO_EMAIL_CURSOS_INTERESSE_EXCLUSAO");

    // Another team's request, through the link another session was given, opens nothing.
    const std::string otavio = abrir("colaborador/7/TWebHomeColaboradorCursosInteresse", corpo);
    const std::string deOtavio = linkDe(pedirPagina(otavio).body, "Curso do Otavio");
    // An empty link would make the check below pass without testing anything.
    ASSERT_FALSE(deOtavio.empty());
    pagina = pedirPagina(bruno).body;
    evento(bruno, deOtavio, "click", {}, pagina);
    EXPECT_EQ(pedirPagina(bruno).body.find("Curso do Otavio"), std::string::npos);
}

// Without the SMTP settings no notice can be queued: a new request is kept and the employee is back at his list,
// told that its notice did not go (never the advice to try again, which would enter it twice); a deletion that has a
// notice waits for the settings and keeps the request.
TEST_F(CursosInteresseDb, SemSMTPOPedidoFicaGravadoEAExclusaoEspera)
{
    conexao->Execute("update configuracoes set SMTP_servidor = null");
    std::string corpo;
    const std::string bruno = abrir("colaborador/2/TWebHomeColaboradorCursosInteresse", corpo);
    std::string pagina = pedirPagina(bruno).body;
    evento(bruno, "LNKINCLUIR", "click", {}, pagina);
    pagina = pedirPagina(bruno).body;
    // Picks the typed entry in each combo. The page is fetched between the events because each
    // choice decides what the next combo offers.
    for (const auto& [combo, item] : {std::pair{"CMBLOOKUPCURSO", "2"}, std::pair{"CMBLOOKUPTREINAMENTO", "0"},
                                      std::pair{"CMBLOOKUPENTIDADE", "2"}})
    {
        evento(bruno, combo, "change", {{combo, item}}, pagina);
        pagina = pedirPagina(bruno).body;
    }
    const TIWResponse pergunta =
        evento(bruno, "LNKSALVAR", "click",
               {{"TXTCURSO", "Curso livre"}, {"TXTTREINAMENTO", "Noturna"}, {"TXTENTIDADE", "Escola X"}}, pagina);
    pagina = pedirPagina(bruno).body;
    evento(bruno, perguntaDe(pergunta.body), "sim", {}, pagina);
    EXPECT_EQ(valor("select concat_ws('|', idPessoaInteresse, nomeCurso, status) from web_req_cursosInteresse "
                    "where id = 1001"),
              "2|Curso livre|N");
    EXPECT_EQ(valor("select count(*) from email_lote"), "0");
    // Keeps the whole response, not just the body, because mostrou looks for the message in it.
    // The warning is expected on this first page fetched after the answer.
    const TIWResponse lista = pedirPagina(bruno);
    pagina = lista.body;
    EXPECT_FALSE(linkDe(pagina, "Curso livre").empty()) << "de volta à lista";
    EXPECT_TRUE(mostrou(lista, "O curso de interesse foi gravado, mas o e-mail de aviso não foi enviado: "
                               "configuração SMTP inválida. Avise o departamento de Recursos Humanos."))
        << pagina;
    EXPECT_FALSE(mostrou(lista, "cadastros básicos")) << "uma página que o colaborador não abre";
    EXPECT_FALSE(mostrou(lista, "tente novamente"));

    // The deletion has a template: without the settings it does not happen, and says why.
    evento(bruno, linkDe(pagina, "Curso livre"), "click", {}, pagina);
    pagina = pedirPagina(bruno).body;
    // The question is still asked without the settings; the refusal comes only when it is
    // answered.
    const std::string exclusao = perguntaDe(evento(bruno, "LNKEXCLUIR", "click", {}, pagina).body);
    pagina = pedirPagina(bruno).body;
    EXPECT_TRUE(mostrou(evento(bruno, exclusao, "sim", {}, pagina),
                        "Configuração SMTP inválida. Peça ao departamento de Recursos Humanos que configure o envio "
                        "de e-mails e tente novamente."));
    EXPECT_EQ(valor("select count(*) from web_req_cursosInteresse where id = 1001"), "1");
    EXPECT_EQ(valor("select count(*) from email_lote"), "0");
}

// The manager's page adds the choice of the employee, so the person interested and the person who
// entered the request differ, and the notice and the right to delete follow the latter.
TEST_F(CursosInteresseDb, OGestorIncluiParaUmMembroENotificaASiMesmo)
{
    // Without the extra addresses the recipient can be compared whole.
    conexao->Execute("delete from portal_configuracao_Curso_Int");
    std::string corpo;
    const std::string mariana = abrir("gestor/1/TWebHomeGestorCursosInteresse", corpo);
    ASSERT_EQ(corpo, "aberto");
    std::string pagina = pedirPagina(mariana).body;
    EXPECT_NE(pagina.find(">Inglês<"), std::string::npos);
    EXPECT_EQ(pagina.find("Curso do Otavio"), std::string::npos) << "só os dos membros das suas equipes";
    evento(mariana, "LNKINCLUIR", "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    EXPECT_EQ(pagina.find("OTAVIO"), std::string::npos);
    std::smatch m;
    // Cuts the page at the employee combo so the search starts there, and keeps the piece in a
    // variable: the match holds iterators into that string, which must outlive it. The option
    // value is read from the page instead of being assumed.
    const std::string combo = pagina.substr(pagina.find("id=\"CMBLOOKUPCOLABORADOR\""));
    ASSERT_TRUE(std::regex_search(combo, m, std::regex("<option value=\"([^\"]+)\"[^>]*>[^<]*BRUNO")));
    const std::string brunoOpcao = m[1].str();
    EXPECT_TRUE(mostrou(evento(mariana, "LNKSALVAR", "click", {{"CMBLOOKUPCURSO", "1"}}, pagina),
                        "Selecione colaborador do curso interesse"));
    pagina = pedirPagina(mariana).body;
    // The employee is sent only with this event. The later ones leave him out, so the saved
    // idPessoaInteresse of 2 also proves that the form kept the choice.
    evento(mariana, "CMBLOOKUPCURSO", "change", {{"CMBLOOKUPCOLABORADOR", brunoOpcao}, {"CMBLOOKUPCURSO", "1"}},
           pagina);
    pagina = pedirPagina(mariana).body;
    // A course without classes offers "Outra turma" alone.
    EXPECT_NE(elementoDe(pagina, "CMBLOOKUPTREINAMENTO").size(), 0u);
    evento(mariana, "CMBLOOKUPTREINAMENTO", "change", {{"CMBLOOKUPTREINAMENTO", "0"}}, pagina);
    pagina = pedirPagina(mariana).body;
    evento(mariana, "CMBLOOKUPENTIDADE", "change", {{"CMBLOOKUPENTIDADE", "1"}}, pagina);
    pagina = pedirPagina(mariana).body;
    const TIWResponse pergunta = evento(mariana, "LNKSALVAR", "click", {{"TXTTREINAMENTO", "Turma especial"}}, pagina);
    pagina = pedirPagina(mariana).body;
    evento(mariana, perguntaDe(pergunta.body), "sim", {}, pagina);
    // Bruno (2) is the one interested and the manager (1) the one who entered it. The course and
    // the institution are kept by code, 0002 and 002, and the class by its typed name.
    EXPECT_EQ(valor("select concat_ws('|', idPessoaInteresse, idPessoaCadastro, codCurso, nomeTreinamento, "
                    "codEntidade) from web_req_cursosInteresse where id = 1001"),
              "2|1|0002|Turma especial|002");
    finalizar();
    // Entered by the manager: the notice goes to her, and without extra addresses to her alone.
    EXPECT_EQ(valor("select rtrim(destinatario, ';') from email_lote"), "mariana@empresa.example");

    // She deletes only the requests she entered.
    pagina = pedirPagina(mariana).body;
    evento(mariana, linkDe(pagina, "Inglês"), "click", {}, pagina);
    pagina = pedirPagina(mariana).body;
    // Request 900 was entered by Bruno, so the manager can open it but gets no question, and the
    // made-up answer that follows must leave it in place.
    EXPECT_EQ(perguntaDe(evento(mariana, "LNKEXCLUIR", "click", {}, pagina).body), "");
    evento(mariana, "QX_PERGUNTA_1", "sim", {}, pagina);
    EXPECT_EQ(valor("select count(*) from web_req_cursosInteresse where id = 900"), "1");

    // Without the SMTP settings her own request waits, and she is told where the settings are.
    conexao->Execute("update configuracoes set SMTP_servidor = null");
    const std::string lista = abrir("gestor/1/TWebHomeGestorCursosInteresse", corpo);
    pagina = pedirPagina(lista).body;
    evento(lista, linkDe(pagina, "Liderança"), "click", {}, pagina);
    pagina = pedirPagina(lista).body;
    const std::string suaExclusao = perguntaDe(evento(lista, "LNKEXCLUIR", "click", {}, pagina).body);
    pagina = pedirPagina(lista).body;
    // Her text names the page where the settings are, while the employee's sends him to Human
    // Resources, as he cannot open that page.
    EXPECT_TRUE(mostrou(evento(lista, suaExclusao, "sim", {}, pagina),
                        "Configuração SMTP inválida. Verifique as configurações em cadastros básicos (servidor SMTP, "
                        "porta e e-mail do remetente) e tente novamente."));
    EXPECT_EQ(valor("select count(*) from web_req_cursosInteresse where id = 1001"), "1");
}
