// The résumé's catalogue steps (skills, competences, languages) and its attributes step, as a browser goes through
// them, on the wizard's small fixture: JOAO (1) edits his résumé, MARIA (2) has rows of her own that must stay hers.
#include "IWApplication.h"
#include "support/CurriculoDb.h"
#include "wCadastroCandidatoCatalogo.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{

class CurriculoListasDb : public CurriculoDb
{
protected:
    // JOAO on a step reached by its menu entry.
    void abrirPasso(const std::string& titulo, const std::string& esperada)
    {
        if (logado)
            b.abrir("/cand/curriculo/");
        else
            editarJoao();
        logado = true;
        const std::string id = link(titulo);
        ASSERT_FALSE(id.empty()) << titulo;
        b.evento(id);
        ASSERT_EQ(pagina(), esperada) << b.ultima.body.substr(b.ultima.body.find("<main"));
    }
    // A cell of the grid showing that text.
    bool celula(const std::string& texto) const
    {
        return std::regex_search(b.ultima.body, std::regex("<td[^>]*>\\s*" + texto + "\\s*</td>"));
    }
    bool janelaAberta(const std::string& janela) const
    {
        return mostra("$(\"#" + janela + "\")") && !mostra("$(\"#" + janela + "\").modal(\"hide\")");
    }
    // The ids of the grid's delete buttons, in row order.
    std::vector<std::string> botoesExcluir() const
    {
        return link_grade::linksCom(b.ultima.body, "class=\"btn btn-danger");
    }
    // Runs the code in JOAO's session, on the page he is on; the page shown stays the last one sent.
    void naPagina(const std::function<void(TIWAppForm&)>& acao)
    {
        registrarRotasTeste();
        const TIWResponse antes = b.ultima;
        acaoTeste() = [&] { acao(*WebApplication()->ActiveForm()); };
        b.abrir("/qx-teste/executar");
        acaoTeste() = nullptr;
        EXPECT_EQ(b.ultima.body, "executada");
        b.ultima = antes;
    }

    bool logado = false;
};

// An empty catalogue: "Selecionar" names the missing item and the window opens again, on each step.
TEST_F(CurriculoListasDb, AnEmptyCatalogueGivesTheMissingItemMessageAndTheWindowReopens)
{
    permitir({"cadastro_habilidades", "cadastro_competencias", "cadastro_idiomas"});
    struct Caso
    {
        const char* menu;
        const char* pagina;
        const char* abrir;
        const char* janela;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"Habilidades", "Habilidades", "LNKSELECIONARHAB", "REGIONHABILIDADES", "Habilidade não informada"},
        {"Competências", "Competencias", "LNKSELECIONAR", "REGIONCOMPETENCIAS", "Competência não informada"},
        {"Idiomas", "Idiomas", "LNKSELECIONARIDI", "REGIONIDIOMAS", "Idioma não informado"},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.pagina);
        abrirPasso(c.menu, c.pagina);
        EXPECT_FALSE(janelaAberta(c.janela));
        b.evento(c.abrir);
        EXPECT_TRUE(janelaAberta(c.janela));
        b.evento("BTN" + std::string(c.janela) + "0");
        EXPECT_TRUE(alerta(c.mensagem)) << b.ultima.body.substr(b.ultima.body.rfind("<script"));
        EXPECT_TRUE(janelaAberta(c.janela));
        // "Cancelar" closes it.
        b.evento("BTN" + std::string(c.janela) + "1");
        EXPECT_FALSE(janelaAberta(c.janela));
    }
    // The languages' level box is disabled while the list is empty.
    EXPECT_TRUE(std::regex_search(b.ultima.body, std::regex("name=\"CMBNIVELIDIOMA\"[^>]*disabled")));
}

// The same language is refused even with another level; a level is required; the search takes its text literally.
TEST_F(CurriculoListasDb, LanguagesAreAddedOnceEachWithTheirLevel)
{
    permitir({"cadastro_idiomas"});
    conexao->Execute("insert into tabela_idiomas (id, nome) values (1, 'Inglês'), (2, 'Espanhol'), (3, 'Alemão');"
                     "insert into cand_idiomas (idCandidato, idIdioma, nivel) values (1, 1, 2), (2, 2, 4)");
    abrirPasso("Idiomas", "Idiomas");
    // The stored row, named from the catalogue and the level list; MARIA's row is not his.
    EXPECT_TRUE(celula("Inglês")) << b.ultima.body.substr(b.ultima.body.find("<main"));
    EXPECT_TRUE(celula("Intermediário"));
    EXPECT_FALSE(celula("Fluente"));
    EXPECT_EQ(botoesExcluir().size(), 1u);

    b.evento("LNKSELECIONARIDI");
    const std::string ingles = opcao("LSTIDIOMAS", "Inglês"), espanhol = opcao("LSTIDIOMAS", "Espanhol");
    const std::string fluente = opcao("CMBNIVELIDIOMA", "Fluente"), avancado = opcao("CMBNIVELIDIOMA", "Avançado");
    ASSERT_FALSE(ingles.empty() || espanhol.empty() || fluente.empty()) << b.ultima.body;
    b.evento("BTNREGIONIDIOMAS0", {{"LSTIDIOMAS", ingles}, {"CMBNIVELIDIOMA", fluente}});
    EXPECT_TRUE(alerta("Idioma já selecionado"));
    EXPECT_TRUE(janelaAberta("REGIONIDIOMAS"));
    b.evento("BTNREGIONIDIOMAS0", {{"LSTIDIOMAS", espanhol}, {"CMBNIVELIDIOMA", "-1"}});
    EXPECT_TRUE(alerta("Nível não informado"));
    EXPECT_TRUE(janelaAberta("REGIONIDIOMAS"));

    // "%" is no wildcard: nothing matches and the level box is disabled; a part of a name, in any case, matches.
    b.evento("LNKPESQUISAR", {{"TXTPESQUISA", "%"}});
    EXPECT_EQ(opcao("LSTIDIOMAS", "Inglês"), "");
    EXPECT_TRUE(std::regex_search(b.ultima.body, std::regex("name=\"CMBNIVELIDIOMA\"[^>]*disabled")));
    b.evento("LNKPESQUISAR", {{"TXTPESQUISA", "PANH"}});
    EXPECT_FALSE(opcao("LSTIDIOMAS", "Espanhol").empty());
    EXPECT_EQ(opcao("LSTIDIOMAS", "Inglês"), "");
    EXPECT_FALSE(std::regex_search(b.ultima.body, std::regex("name=\"CMBNIVELIDIOMA\"[^>]*disabled")));
    b.evento("BTNREGIONIDIOMAS0", {{"LSTIDIOMAS", opcao("LSTIDIOMAS", "Espanhol")}, {"CMBNIVELIDIOMA", avancado}});
    EXPECT_FALSE(janelaAberta("REGIONIDIOMAS"));
    EXPECT_TRUE(celula("Espanhol"));
    EXPECT_TRUE(celula("Avançado"));
    // Nothing is written before the step saves.
    EXPECT_EQ(valor("select count(*) from cand_idiomas where idCandidato = 1"), "1");
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(valor("select string_agg(idIdioma || ':' || nivel, ',' order by idIdioma) from cand_idiomas where "
                    "idCandidato = 1"),
              "1:2,2:3");
    EXPECT_EQ(valor("select string_agg(idIdioma || ':' || nivel, ',') from cand_idiomas where idCandidato = 2"), "2:4");
}

// A competence added to three loaded rows is the fourth of the list; deleting it takes only it.
TEST_F(CurriculoListasDb, ACompetenceAddedAfterThreeRowsIsTheFourthAndGoesAlone)
{
    permitir({"cadastro_competencias"});
    conexao->Execute("insert into tabela_competencias (id, nome, tipoCompetencia) values (1, 'Liderança', 'C'), "
                     "(2, 'Organização', 'E'), (3, 'Solda MIG', 'T'), (4, 'Negociação', 'C');"
                     "insert into cand_competencias (id, idCandidato, idCompetencia) values (1, 1, 1), (2, 1, 2), "
                     "(3, 1, 3), (4, 2, 4);"
                     "select setval(pg_get_serial_sequence('cand_competencias', 'id'), 10)");
    abrirPasso("Competências", "Competencias");
    for (const char* tipo : {"Comportamental", "Essencial", "Técnica"})
        EXPECT_TRUE(celula(tipo)) << tipo;
    ASSERT_EQ(botoesExcluir().size(), 3u);
    b.evento("LNKSELECIONAR");
    b.evento("BTNREGIONCOMPETENCIAS0", {{"LSTCOMPETENCIAS", opcao("LSTCOMPETENCIAS", "Liderança")}});
    EXPECT_TRUE(alerta("Competência já selecionada"));
    b.evento("BTNREGIONCOMPETENCIAS0", {{"LSTCOMPETENCIAS", opcao("LSTCOMPETENCIAS", "Negociação")}});
    const std::vector<std::string> botoes = botoesExcluir();
    ASSERT_EQ(botoes.size(), 4u);
    std::vector<int64_t> tmpids;
    naPagina([&](TIWAppForm& f) {
        TDataSet& m = dynamic_cast<TwebCadastroCandidatoCompetencias&>(f).memoria();
        for (m.First(); !m.Eof(); m.Next())
            tmpids.push_back(m.FieldByName("tmpid").AsInteger());
    });
    EXPECT_EQ(tmpids, (std::vector<int64_t>{1, 2, 3, 4}));
    b.evento(botoes[3]);
    EXPECT_FALSE(celula("Negociação"));
    EXPECT_EQ(botoesExcluir().size(), 3u);
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(valor("select string_agg(id || ':' || idCompetencia, ',' order by id) from cand_competencias where "
                    "idCandidato = 1"),
              "1:1,2:2,3:3");
    EXPECT_EQ(valor("select idCandidato from cand_competencias where id = 4"), "2");
}

// Every row deleted, then "Próximo": the stored rows go (the candidate's only); the candidate tab leaves them.
TEST_F(CurriculoListasDb, DeletingEveryRowThenProximoDeletesTheStoredRows)
{
    permitir({"cadastro_habilidades"});
    conexao->Execute("insert into tabela_habilidades (id, nome) values (1, 'Solda'), (2, 'Torno');"
                     "insert into cand_habilidades (idCandidato, idHabilidade) values (1, 1), (1, 2), (2, 1)");
    const auto apagarTudo = [&] {
        abrirPasso("Habilidades", "Habilidades");
        for (std::vector<std::string> botoes = botoesExcluir(); !botoes.empty(); botoes = botoesExcluir())
            b.evento(botoes.front());
        EXPECT_FALSE(celula("Solda"));
    };
    apagarTudo();
    b.evento("LNKCANDIDATO");
    EXPECT_EQ(valor("select count(*) from cand_habilidades where idCandidato = 1"), "2");
    apagarTudo();
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(valor("select count(*) from cand_habilidades where idCandidato = 1"), "0");
    EXPECT_EQ(valor("select count(*) from cand_habilidades where idCandidato = 2"), "1");
}

// The attributes: an attribute of each type, mandatory or not, linked to one or two of JOAO's positions, to a
// position of nobody's, or to none.
class AtributosDb : public CurriculoListasDb
{
protected:
    void SetUp() override
    {
        CurriculoListasDb::SetUp();
        if (HasFatalFailure())
            return;
        permitir({"cadastro_atributos"});
        conexao->Execute(
            "insert into cargos (codigo, nome) values ('C001', 'Soldador'), ('C002', 'Operador'), "
            "('C009', 'Motorista');"
            "insert into cand_cargospretendidos (idCandidato, codCargo, descCargo) values (1, 'C001', 'Soldador'), "
            "(1, 'C002', 'Operador');"
            "insert into sel_tabela_atributos (id, tipo, obrigatorio, nome, descricao) values "
            "(1, 'O', '1', 'CNH CATEGORIA', 'A categoria da sua carteira'), "
            "(2, 'M', '0', 'DISPONIBILIDADE', null), (3, 'D', '1', 'DATA DA ÚLTIMA VAGA', null), "
            "(4, 'V', '0', 'PRETENSÃO EM HORAS', null), (5, 'C', '1', 'OBSERVAÇÕES', null), "
            "(6, 'O', '0', 'TAMANHO', null), (7, 'M', '1', 'ROTAS', null);"
            "select setval(pg_get_serial_sequence('sel_tabela_atributos', 'id'), 10);"
            "insert into sel_atributos_cargos (idAtributo, codCargo) values (1, 'C001'), (1, 'C002'), "
            "(2, 'C001'), (7, 'C009');"
            "insert into sel_atributos_opcoes (id, idAtributo, descricaoOpcao) values (1, 1, 'A'), (2, 1, 'B'), "
            "(3, 1, 'D'), (4, 2, 'Norte'), (5, 2, 'Sul'), (6, 2, 'Leste'), (7, 6, 'P'), (8, 6, 'M'), "
            "(9, 7, 'Centro');"
            "insert into cand_atributos_valores (idCandidato, idAtributo, valorAtributo) values (1, 1, 'b'), "
            "(1, 2, 'norte'), (1, 2, 'Sul'), (1, 4, '40'), (1, 5, 'Texto antigo'), (1, 7, 'Centro'), "
            "(2, 5, 'De Maria')");
    }
    std::string respostas(int candidato)
    {
        return valor("select string_agg(idAtributo || '=' || valorAtributo, ',' order by idAtributo, valorAtributo) "
                     "from cand_atributos_valores where idCandidato = " +
                     std::to_string(candidato));
    }
    // The HTML name of the check box of that caption.
    std::string caixa(const std::string& texto) const
    {
        std::smatch m;
        const std::regex r("name=\"(CHK[A-Z0-9_]+)\"[^>]*>(\\s*<[^>]*>)*\\s*" + texto + "\\s*<");
        return std::regex_search(b.ultima.body, m, r) ? m[1].str() : std::string();
    }
    // A valid answer of every mandatory attribute, as JOAO's stored ones show.
    std::map<std::string, std::string> validos()
    {
        return {{"CTRL1", opcao("CTRL1", "B")},
                {"CTRL3", "15/03/2024"},
                {"CTRL4", "40"},
                {"CTRL5", "Texto antigo"},
                {"CTRL6", opcao("CTRL6", "")},
                {caixa("Norte"), "on"},
                {caixa("Sul"), "on"}};
    }
};

TEST_F(AtributosDb, EachAttributeIsShownOnceWithItsTitleAndTheStoredAnswers)
{
    abrirPasso("Outros atributos", "Atributos");
    const std::string& p = b.ultima.body;
    // The positions' attributes by name, then the others by name; each once; none of a position not his.
    std::vector<std::string> ordem;
    const std::regex r("id=\"LBL([0-9]+)\"");
    for (auto it = std::sregex_iterator(p.begin(), p.end(), r); it != std::sregex_iterator(); ++it)
        ordem.push_back((*it)[1].str());
    EXPECT_EQ(ordem, (std::vector<std::string>{"1", "2", "3", "5", "4", "6"}));
    for (const char* titulo : {">Cnh categoria *<", ">Disponibilidade<", ">Data da última vaga *<", ">Observações *<",
                               ">Pretensão em horas<", ">Tamanho<"})
        EXPECT_TRUE(mostra(titulo)) << titulo;
    EXPECT_TRUE(mostra("A categoria da sua carteira"));
    // Two per row.
    EXPECT_TRUE(mostra("id=\"Rlbl1_row\" class=\"row\""));
    EXPECT_FALSE(mostra("id=\"Rlbl2_row\""));
    EXPECT_TRUE(mostra("id=\"Rlbl3_row\""));
    EXPECT_TRUE(mostra("id=\"Rlbl3_input_group\" class=\"input-group\""));
    // The mandatory single choice has no empty item and shows the stored answer whatever its case; the other one
    // starts with an empty item.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(p, m, std::regex("<select[^>]*name=\"CTRL1\"[^]*?</select>")));
    EXPECT_EQ(m.str().find("<option value=\"-1\""), std::string::npos) << m.str();
    EXPECT_TRUE(std::regex_search(m.str(), std::regex("selected[^>]*>B<"))) << m.str();
    ASSERT_TRUE(std::regex_search(p, m, std::regex("<select[^>]*name=\"CTRL6\"[^]*?</select>")));
    EXPECT_TRUE(std::regex_search(m.str(), std::regex("<option value=\"0\"[^>]*selected[^>]*></option>"))) << m.str();
    // Ticked as stored, without regard to case.
    ASSERT_FALSE(caixa("Norte").empty()) << p.substr(p.find("REGIAOVOLATIL"));
    EXPECT_TRUE(std::regex_search(p, std::regex("name=\"" + caixa("Norte") + "\" value=\"on\" checked")));
    EXPECT_TRUE(std::regex_search(p, std::regex("name=\"" + caixa("Sul") + "\" value=\"on\" checked")));
    EXPECT_FALSE(std::regex_search(p, std::regex("name=\"" + caixa("Leste") + "\" value=\"on\" checked")));
    EXPECT_TRUE(std::regex_search(p, std::regex(">\\s*Texto antigo</textarea>")));
    EXPECT_FALSE(mostra("fieldsetControl('msgNoAttribute')"));
}

TEST_F(AtributosDb, ACandidateWithoutPositionsSeesOnlyTheUnlinkedOnesOrTheNoAttributeBlock)
{
    entrarComo("390.533.447-05", "Maria@123");
    b.abrir("/cand/curriculo/");
    b.evento(link("Outros atributos"));
    ASSERT_EQ(pagina(), "Atributos");
    EXPECT_FALSE(mostra("id=\"LBL1\""));
    EXPECT_TRUE(mostra("id=\"LBL5\""));
    EXPECT_TRUE(std::regex_search(b.ultima.body, std::regex(">\\s*De Maria</textarea>")));
    conexao->Execute("delete from cand_atributos_valores; delete from sel_atributos_opcoes where idAtributo = 6;"
                     "delete from sel_tabela_atributos where id in (3, 4, 5, 6)");
    b.abrir("/cand/curriculo/");
    b.evento(link("Outros atributos"));
    EXPECT_FALSE(std::regex_search(b.ultima.body, std::regex("id=\"LBL[0-9]")));
    EXPECT_TRUE(mostra("fieldsetControl('msgNoAttribute');"));
}

// Every failure is listed, in order, in one alert; nothing is written and the boxes show their stored choices again.
TEST_F(AtributosDb, TheCritiquesAlertListsEveryFailureInOrder)
{
    abrirPasso("Outros atributos", "Atributos");
    const std::string antes = respostas(1);
    struct Caso
    {
        std::map<std::string, std::string> mudancas;
        std::vector<std::string> mensagens;
    };
    const std::string data = "Data inválida para o campo: Data da última vaga *";
    const std::vector<Caso> casos = {
        {{{"CTRL3", ""}, {"CTRL5", " \r\n \r\n"}},
         {"Valor não informado para o campo: Data da última vaga *",
          "Valor não informado para o campo: Observações *"}},
        // The date's mask left unfilled is a blank date: the required field is missing.
        {{{"CTRL3", "__/__/____"}}, {"Valor não informado para o campo: Data da última vaga *"}},
        {{{"CTRL3", "1/3/2024"}}, {data}},
        {{{"CTRL3", "31/02/2024"}}, {data}},
        {{{"CTRL3", "31/12/1899"}}, {data}},
    };
    const std::map<std::string, std::string> base = validos();
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.mensagens.front());
        std::map<std::string, std::string> campos = base;
        campos.erase(caixa("Sul"));
        for (const auto& [k, v] : c.mudancas)
            campos[k] = v;
        b.evento("LNKCONTINUAR", campos);
        std::string texto = "Críticas encontradas:\r\n";
        for (const std::string& msg : c.mensagens)
            texto += msg + "\r\n";
        EXPECT_TRUE(mostra("qx.mensagem(" + JavaScriptString(texto) + ", \"Atenção\")"))
            << b.ultima.body.substr(b.ultima.body.rfind("qx.mensagem"), 300);
        EXPECT_EQ(pagina(), "Atributos");
        // "Sul" was unticked in the post; the group shows the stored choice again.
        EXPECT_TRUE(std::regex_search(b.ultima.body, std::regex("name=\"" + caixa("Sul") + "\" value=\"on\" checked")));
    }
    EXPECT_EQ(respostas(1), antes);
    // The step is valid once nothing is missing.
    b.evento("LNKCONTINUAR", base);
    EXPECT_TRUE(alerta("Alterações realizadas com sucesso.")) << b.ultima.body.substr(b.ultima.body.rfind("<script"));
}

// Saving writes the answers: an unticked option's row and a cleared text's row go, every change is audited, only the
// attributes shown are written, and the other candidate's answers stay.
TEST_F(AtributosDb, SavingWritesEveryAnswerChangeWithAnAuditRow)
{
    abrirPasso("Outros atributos", "Atributos");
    std::map<std::string, std::string> campos = validos();
    campos["CTRL1"] = opcao("CTRL1", "D");
    campos.erase(caixa("Sul"));
    campos[caixa("Leste")] = "on";
    campos["CTRL4"] = "";
    campos["CTRL5"] = "  Novo texto ";
    campos["CTRL6"] = opcao("CTRL6", "M");
    // An attribute the page did not build is not written.
    campos["CTRL7"] = "Forjado";
    conexao->Execute("delete from log_ocorrencias");
    b.evento("LNKCONTINUAR", campos);
    EXPECT_TRUE(alerta("Alterações realizadas com sucesso.")) << b.ultima.body.substr(b.ultima.body.rfind("<script"));
    EXPECT_EQ(respostas(1), "1=D,2=Leste,2=Norte,3=15/03/2024,5=Novo texto,6=M,7=Centro");
    EXPECT_EQ(respostas(2), "5=De Maria");
    EXPECT_EQ(valor("select string_agg(operacao, ',' order by operacao) from log_ocorrencias where formulario = "
                    "'TWebControlAttributes' and lower(tabela) = 'cand_atributos_valores'"),
              "ALT,ALT,ALT,EXC,EXC,INC,INC,INC");
    // Ticking "Sul" again inserts a new row.
    b.abrir("/cand/curriculo/");
    b.evento(link("Outros atributos"));
    campos = validos();
    campos[caixa("Leste")] = "on";
    b.evento("LNKCONTINUAR", campos);
    EXPECT_EQ(respostas(1), "1=B,2=Leste,2=Norte,2=Sul,3=15/03/2024,4=40,5=Texto antigo,7=Centro");
}

// An answer the database refuses: the "Erro" alert, no answer written (those before it included), and the step stays.
TEST_F(AtributosDb, AnAnswerTheDatabaseRefusesRollsBackEveryAnswer)
{
    abrirPasso("Outros atributos", "Atributos");
    const std::string antes = respostas(1);
    std::map<std::string, std::string> campos = validos();
    campos["CTRL1"] = opcao("CTRL1", "A");
    campos["CTRL5"] = std::string(300, 'x');
    b.evento("LNKCONTINUAR", campos);
    EXPECT_TRUE(mostra(", \"Erro\")")) << b.ultima.body.substr(b.ultima.body.rfind("<script"));
    EXPECT_EQ(pagina(), "Atributos");
    EXPECT_EQ(respostas(1), antes);
}

} // namespace
