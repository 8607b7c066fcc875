// The résumé's list steps (courses, previous jobs, desired positions) as a browser goes through them: rows added,
// changed and deleted in memory and written only when the step saves, for the session's candidate only.
#include "support/CurriculoDb.h"

#include <gtest/gtest.h>

namespace
{

class CurriculoCursosCargosDb : public CurriculoDb
{
protected:
    void SetUp() override
    {
        CurriculoDb::SetUp();
        if (HasFatalFailure())
            return;
        conexao->Execute(
            "insert into tabela_cursosformacao (id, nome, nivel) values (1, 'Engenharia Mecânica', 10), "
            "(2, 'Administração', 10), (3, 'Mecatrônica', 11);"
            "insert into cs_familias_cargos (codigo, nome) values ('FPRO', 'Produção'), ('FADM', 'Administrativo');"
            "insert into cargos (codigo, nome, codFamilia) values ('0001', 'Operador de máquinas', 'FPRO'), "
            "('0002', 'Supervisor de turno', 'FPRO'), ('0003', 'Auxiliar de produção', 'FPRO'), "
            "('0004', 'Assistente 100%_X', 'FADM'), ('0005', 'Analista', null);"
            "insert into cand_cursos (id, idCandidato, inst_nome, inst_cidade, inst_uf, inst_pais, entradaMes, "
            "entradaAno, saidaMes, saidaAno, nivel, idCursoFormacao, nomeCursoFormacao) values "
            "(1, 1, 'UFPR', 'Curitiba', 'PR', 'Brasil', 3, 2010, 12, 2014, 10, 1, ''), "
            "(2, 2, 'DA MARIA', 'Curitiba', 'PR', 'Brasil', 3, 2010, 12, 2014, 10, 1, '');"
            "select setval(pg_get_serial_sequence('cand_cursos', 'id'), 10);"
            "insert into cand_experiencias (id, idCandidato, nomeEmpresa, paisEmpresa, entradaMes, entradaAno, "
            "saidaMes, saidaAno, codCargo, nomeCargo) values (1, 2, 'EMPRESA DA MARIA', 'Brasil', 1, 2015, 1, 2016, "
            "'0001', '');"
            "select setval(pg_get_serial_sequence('cand_experiencias', 'id'), 10);");
        permitir({"cadastro_cursos_formacao", "cadastro_experiencias_prof", "cadastro_pretencao_cargo"});
        ano = std::stoi(valor("select extract(year from localtimestamp)::int"));
    }

    void abrir(const std::string& passo)
    {
        editarJoao();
        for (int i = 0; i < 3 && pagina() != passo; ++i)
            b.evento("LNKCONTINUAR", pagina() == "DadosPessoais"
                                         ? std::map<std::string, std::string>{{"TXTNOME", "JOAO EXTERNO SILVA"},
                                                                              {"TXTEMAILPESSOA", "joao@casa.example"}}
                                         : std::map<std::string, std::string>{});
        ASSERT_EQ(pagina(), passo) << b.ultima.body;
    }
    bool focado(const std::string& controle) const { return mostra("$(\"#" + controle + "\").focus();"); }
    // The ids of the grid's links of that title, in row order.
    std::vector<std::string> links(const std::string& titulo) const
    {
        return link_grade::linksCom(b.ultima.body, "title=\"" + titulo + "\"");
    }

    std::map<std::string, std::string> cursoValido() const
    {
        return {{"TXTNOME", "UTFPR"},
                {"CMBESTADO", opcao("CMBESTADO", "Paraná")},
                {"CMBNIVEL", opcao("CMBNIVEL", "Graduação")},
                {"CMBFORMACAOACADEMICA", opcao("CMBFORMACAOACADEMICA", "Administração")},
                {"TXTNOMECURSOFORMACAO", ""},
                {"CMBPAIS", opcao("CMBPAIS", "Brasil")},
                {"TXTCIDADE", "Curitiba"},
                {"TXTMESENTRADA", "03"},
                {"TXTANOENTRADA", "2015"},
                {"TXTMESSAIDA", "12"},
                {"TXTANOSAIDA", "2019"}};
    }
    std::map<std::string, std::string> experienciaValida() const
    {
        return {{"TXTNOMEEMPRESA", "METALURGICA SUL"},
                {"CMBPAIS", opcao("CMBPAIS", "Brasil")},
                {"TXTMESENTRADA", "02"},
                {"TXTANOENTRADA", "2016"},
                {"TXTMESSAIDA", "05"},
                {"TXTANOSAIDA", "2018"},
                {"CMBCARGO", opcao("CMBCARGO", "Analista")},
                {"TXTNOMEOUTROCARGO", ""},
                {"TXTDESCRICAO", "Análises de produção"}};
    }
    static std::map<std::string, std::string> com(std::map<std::string, std::string> base,
                                                  const std::map<std::string, std::string>& mudancas)
    {
        for (const auto& [k, v] : mudancas)
            base[k] = v;
        return base;
    }

    int ano = 0;
};

TEST_F(CurriculoCursosCargosDb, CoursesRefuseWithTheFirstFailingCheckAndFocusItsBox)
{
    conexao->Execute("insert into camposObrigatorios (rotina, campo) values ('FormCursoCandidato', 'inst_cidade'), "
                     "('FormCursoCandidato', 'idcursoformacao')");
    abrir("Cursos");
    const std::string futuro = std::to_string(ano + 1);
    struct Caso
    {
        std::map<std::string, std::string> mudancas;
        std::string mensagem, foco;
    };
    const std::vector<Caso> casos = {
        {{{"TXTCIDADE", " "}, {"CMBNIVEL", "-1"}}, "Cidade da instituição não informado", ""},
        {{{"CMBNIVEL", "-1"}}, "Nível não informado", "CMBNIVEL"},
        {{{"CMBFORMACAOACADEMICA", "-1"}, {"TXTMESENTRADA", ""}}, "Formação acadêmica não informada",
         "CMBFORMACAOACADEMICA"},
        {{{"TXTMESENTRADA", ""}}, "Mês de entrada não foi informado", "TXTMESENTRADA"},
        {{{"TXTMESENTRADA", "13"}, {"TXTANOENTRADA", futuro}}, "Mês de entrada inválido", "TXTMESENTRADA"},
        {{{"TXTMESENTRADA", "x"}}, "Mês de entrada inválido", "TXTMESENTRADA"},
        {{{"TXTANOENTRADA", ""}}, "Ano de entrada não foi informado", "TXTANOENTRADA"},
        {{{"TXTANOENTRADA", "999"}}, "Ano de entrada inválido", "TXTANOENTRADA"},
        {{{"TXTANOENTRADA", futuro}}, "O ano de entrada não pode ser maior que a data atual", "TXTANOENTRADA"},
        {{{"TXTMESSAIDA", "13"}}, "Mês de saída inválido", "TXTMESSAIDA"},
        {{{"TXTANOSAIDA", ""}}, "Ano de saída deve ser informado", "TXTANOSAIDA"},
        {{{"TXTMESSAIDA", ""}}, "Mês de saída deve ser informado", "TXTMESSAIDA"},
        {{{"TXTANOSAIDA", "20I9"}}, "Ano de saída inválido", "TXTANOSAIDA"},
        {{{"TXTANOSAIDA", "2014"}}, "O ano de saída não pode ser menor que o ano de entrada", "TXTANOSAIDA"},
        {{{"TXTANOSAIDA", futuro}}, "O ano de saída não pode ser maior que a data atual", "TXTANOSAIDA"},
        {{{"TXTANOSAIDA", "2015"}, {"TXTMESSAIDA", "02"}}, "O mês de saída não pode ser menor que o mês de entrada",
         "TXTMESSAIDA"},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.mensagem);
        b.evento("LNKADICIONAR", com(cursoValido(), c.mudancas));
        EXPECT_TRUE(alerta(c.mensagem));
        EXPECT_TRUE(c.foco.empty() || focado(c.foco)) << c.foco;
        // The row was dropped, the boxes keep what was typed.
        EXPECT_EQ(links("Excluir").size(), 1u);
    }
    // A foreign course has no state: with the state mandatory it is refused.
    conexao->Execute("insert into camposObrigatorios (rotina, campo) values ('FormCursoCandidato', 'inst_uf')");
    abrir("Cursos");
    b.evento("CMBPAIS", com(cursoValido(), {{"CMBPAIS", opcao("CMBPAIS", "Portugal")}}), "change");
    EXPECT_TRUE(mostra("id=\"CMBESTADO\"") && mostra("disabled"));
    b.evento("LNKADICIONAR", com(cursoValido(), {{"CMBPAIS", opcao("CMBPAIS", "Portugal")}}));
    EXPECT_TRUE(alerta("UF da instituição não informado"));
    EXPECT_EQ(links("Excluir").size(), 1u);
}

TEST_F(CurriculoCursosCargosDb, CoursesAreAddedChangedAndDeletedInMemoryAndWrittenWhenTheStepSaves)
{
    abrir("Cursos");
    // The stored row, with its computed texts.
    EXPECT_TRUE(mostra(">UFPR<"));
    EXPECT_TRUE(mostra(">Engenharia Mecânica<"));
    EXPECT_TRUE(mostra(">04 Anos e 09 Meses<"));
    EXPECT_TRUE(mostra(">3/2010<") && mostra(">12/2014<"));
    EXPECT_FALSE(mostra("DA MARIA"));
    // "---Outros---" enables the free text; another formation empties it.
    b.evento("CMBFORMACAOACADEMICA",
             com(cursoValido(), {{"CMBFORMACAOACADEMICA", opcao("CMBFORMACAOACADEMICA", "---Outros---")}}), "change");
    EXPECT_FALSE(std::regex_search(b.ultima.body, std::regex("id=\"TXTNOMECURSOFORMACAO\"[^>]*disabled")));
    b.evento("CMBFORMACAOACADEMICA",
             com(cursoValido(), {{"TXTNOMECURSOFORMACAO", "Gestão da Qualidade"},
                                 {"CMBFORMACAOACADEMICA", opcao("CMBFORMACAOACADEMICA", "Administração")}}),
             "change");
    EXPECT_TRUE(std::regex_search(b.ultima.body, std::regex("id=\"TXTNOMECURSOFORMACAO\"[^>]*disabled")));
    EXPECT_FALSE(mostra("Gestão da Qualidade"));
    // A free-text formation in progress; month 0 is no month and is refused, with what was typed kept.
    b.evento("CMBFORMACAOACADEMICA",
             com(cursoValido(), {{"CMBFORMACAOACADEMICA", opcao("CMBFORMACAOACADEMICA", "---Outros---")}}), "change");
    const auto emAndamento = [&](const char* mes) {
        return com(cursoValido(), {{"CMBFORMACAOACADEMICA", opcao("CMBFORMACAOACADEMICA", "---Outros---")},
                                   {"TXTNOMECURSOFORMACAO", "Gestão da Qualidade"},
                                   {"TXTMESENTRADA", mes},
                                   {"TXTMESSAIDA", ""},
                                   {"TXTANOSAIDA", ""}});
    };
    b.evento("LNKADICIONAR", emAndamento("00"));
    EXPECT_TRUE(alerta("Mês de entrada inválido"));
    EXPECT_FALSE(mostra(">Gestão da Qualidade<"));
    b.evento("LNKADICIONAR", emAndamento("01"));
    EXPECT_TRUE(mostra(">Gestão da Qualidade<")) << b.ultima.body;
    EXPECT_TRUE(mostra(">1/2015<"));
    ASSERT_EQ(links("Editar").size(), 2u);
    // Nothing reached the table yet.
    EXPECT_EQ(valor("select count(*) from cand_cursos where idCandidato = 1"), "1");
    // The stored row is changed, then the added one deleted.
    b.evento(links("Editar")[0]);
    EXPECT_TRUE(mostra("value=\"UFPR\""));
    EXPECT_TRUE(mostra("Salvar"));
    b.evento("LNKADICIONAR", com(cursoValido(), {{"TXTNOME", "UFPR - Politécnico"},
                                                 {"CMBFORMACAOACADEMICA", opcao("CMBFORMACAOACADEMICA",
                                                                                "Engenharia Mecânica")},
                                                 {"TXTMESENTRADA", "3"},
                                                 {"TXTANOENTRADA", "2010"},
                                                 {"TXTMESSAIDA", "12"},
                                                 {"TXTANOSAIDA", "2014"}}));
    EXPECT_TRUE(mostra(">UFPR - Politécnico<"));
    EXPECT_EQ(links("Editar").size(), 2u);
    b.evento(links("Excluir")[1]);
    EXPECT_FALSE(mostra("Gestão da Qualidade"));
    b.evento("LNKADICIONAR", cursoValido());
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(pagina(), "Experiencias");
    EXPECT_EQ(valor("select string_agg(id || ':' || inst_nome || ':' || coalesce(idCursoFormacao::text, '-') || ':' "
                    "|| inst_pais || ':' || coalesce(inst_uf, '-') || ':' || entradaMes || '/' || entradaAno || '-' "
                    "|| coalesce(saidaMes::text, '') || '/' || coalesce(saidaAno::text, ''), ' ' order by id) "
                    "from cand_cursos where idCandidato = 1"),
              "1:UFPR - Politécnico:1:Brasil:PR:3/2010-12/2014 11:UTFPR:2:Brasil:PR:3/2015-12/2019");
    // Maria's row was never touched.
    EXPECT_EQ(valor("select inst_nome from cand_cursos where id = 2"), "DA MARIA");
    // Deleting every row then "Próximo" deletes the stored rows.
    b.evento("LNKVOLTAR");
    ASSERT_EQ(pagina(), "Cursos");
    for (int i = 0; i < 2; ++i)
        b.evento(links("Excluir")[0]);
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(valor("select count(*) from cand_cursos where idCandidato = 1"), "0");
    EXPECT_EQ(valor("select count(*) from cand_cursos"), "1");
}

TEST_F(CurriculoCursosCargosDb, ExperiencesCheckInTheirOrderAndKeepAFreeTextPosition)
{
    conexao->Execute("insert into camposObrigatorios (rotina, campo) values ('FormExperienciasCandidato', "
                     "'atividadesexercidas');"
                     "update candidatos set dataNascimento = '2000-05-10' where id = 1");
    abrir("Experiencias");
    EXPECT_FALSE(mostra("EMPRESA DA MARIA"));
    const std::string futuro = std::to_string(ano + 1);
    struct Caso
    {
        std::map<std::string, std::string> mudancas;
        std::string mensagem, foco;
    };
    const std::vector<Caso> casos = {
        {{{"TXTDESCRICAO", ""}, {"TXTNOMEEMPRESA", ""}}, "Atividades Exerc. pelo candidato não informado", ""},
        {{{"TXTNOMEEMPRESA", " "}, {"TXTMESENTRADA", ""}}, "Nome da empresa não foi informado", "TXTNOMEEMPRESA"},
        {{{"TXTMESENTRADA", "13"}, {"CMBCARGO", "-1"}}, "Mês de entrada inválido", "TXTMESENTRADA"},
        {{{"TXTANOENTRADA", futuro}}, "O ano de entrada não pode ser maior que a data atual", "TXTANOENTRADA"},
        // JOAO, born on 10/05/2000, turned 14 in 05/2014.
        {{{"TXTMESENTRADA", "04"}, {"TXTANOENTRADA", "2014"}, {"CMBCARGO", "-1"}},
         "A experiência não pode começar antes dos 14 anos do candidato (05/2014)", "TXTANOENTRADA"},
        {{{"TXTANOSAIDA", "2015"}, {"CMBCARGO", "-1"}}, "O ano de saída não pode ser menor que o ano de entrada",
         "TXTANOSAIDA"},
        {{{"CMBCARGO", "-1"}, {"TXTANOSAIDA", "2016"}, {"TXTMESSAIDA", "01"}}, "Cargo não informado", "CMBCARGO"},
        {{{"CMBCARGO", "0"}, {"TXTNOMEOUTROCARGO", " "}}, "Cargo não informado", "CMBCARGO"},
        {{{"TXTANOSAIDA", "2016"}, {"TXTMESSAIDA", "01"}}, "O mês de saída não pode ser menor que o mês de entrada",
         "TXTMESSAIDA"},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.mensagem);
        b.evento("LNKADICIONAR", com(experienciaValida(), c.mudancas));
        EXPECT_TRUE(alerta(c.mensagem));
        EXPECT_TRUE(c.foco.empty() || focado(c.foco)) << c.foco;
        EXPECT_TRUE(links("Excluir").empty());
    }
    // "---Outros---" with its text, and a current job.
    b.evento("CMBCARGO", com(experienciaValida(), {{"CMBCARGO", opcao("CMBCARGO", "---Outros---")}}), "change");
    b.evento("LNKADICIONAR", com(experienciaValida(), {{"CMBCARGO", opcao("CMBCARGO", "---Outros---")},
                                                       {"TXTNOMEOUTROCARGO", "Ferramenteiro"},
                                                       {"TXTMESSAIDA", ""},
                                                       {"TXTANOSAIDA", ""}}));
    EXPECT_TRUE(mostra(">Ferramenteiro<")) << b.ultima.body;
    b.evento("LNKADICIONAR", experienciaValida());
    EXPECT_TRUE(mostra(">Analista<"));
    EXPECT_TRUE(mostra(">02 Anos e 03 Meses<"));
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(pagina(), "Pretensoes");
    EXPECT_EQ(valor("select string_agg(nomeEmpresa || ':' || coalesce(codCargo, '-') || ':' || coalesce(nomeCargo, "
                    "'') || ':' || coalesce(saidaAno::text, '-'), ' ' order by id) from cand_experiencias where "
                    "idCandidato = 1"),
              "METALURGICA SUL:-:Ferramenteiro:- METALURGICA SUL:0005::2018");
    // With the position mandatory, a free-text position is refused.
    conexao->Execute("insert into camposObrigatorios (rotina, campo) values ('FormExperienciasCandidato', 'codCargo')");
    abrir("Experiencias");
    b.evento("CMBCARGO", com(experienciaValida(), {{"CMBCARGO", opcao("CMBCARGO", "---Outros---")}}), "change");
    b.evento("LNKADICIONAR", com(experienciaValida(), {{"CMBCARGO", opcao("CMBCARGO", "---Outros---")},
                                                       {"TXTNOMEOUTROCARGO", "Ferramenteiro"}}));
    EXPECT_TRUE(alerta("Código do cargo não informado"));
}

TEST_F(CurriculoCursosCargosDb, DesiredPositionsAddFamiliesSilentlyAndRefuseATwin)
{
    conexao->Execute("update candidatos set pretencaoSalarial = 0 where id = 1;"
                     "insert into cand_cargospretendidos (idCandidato, codCargo, descCargo) values (1, '0002', 'Noite')");
    abrir("Pretensoes");
    // A stored 0 shows empty; with no areas of interest the area is optional.
    EXPECT_TRUE(std::regex_search(b.ultima.body, std::regex("id=\"TXTPRETENCAOSALARIAL\"[^>]*value=\"\"")) ||
                !mostra("id=\"TXTPRETENCAOSALARIAL\" value="));
    EXPECT_TRUE(mostra(">Área<"));
    EXPECT_TRUE(mostra(">Supervisor de turno<") && mostra(">Produção<"));
    // Nothing picked.
    b.evento("LNKADICIONAR");
    EXPECT_TRUE(alerta("Você deve selecionar um cargo ou família"));
    // A position, searched literally ("%" and "_" are letters) in any case.
    b.evento("LNKSELECIONARCARGO");
    EXPECT_TRUE(mostra(">Analista<") && mostra(">Assistente 100%_X<"));
    b.evento("LNKPESQUISARCARGOS", {{"TXTPESQUISA", "0%_"}});
    EXPECT_TRUE(mostra(">Assistente 100%_X<"));
    EXPECT_FALSE(mostra(">Analista<"));
    b.evento("LNKPESQUISARCARGOS", {{"TXTPESQUISA", "ANALISTA"}});
    ASSERT_TRUE(mostra(">Analista<"));
    b.evento("BTNREGIONCARGOS0", {{"LSTCARGOS", opcao("LSTCARGOS", "Analista")}});
    EXPECT_TRUE(mostra("value=\"Analista\"")) << b.ultima.body;
    b.evento("LNKADICIONAR", {{"TXTDESCRICAO", std::string(150, 'd')}});
    EXPECT_TRUE(mostra(">0005<"));
    // The same position again.
    b.evento("LNKSELECIONARCARGO");
    b.evento("BTNREGIONCARGOS0", {{"LSTCARGOS", opcao("LSTCARGOS", "Supervisor de turno")}});
    b.evento("LNKADICIONAR");
    EXPECT_TRUE(alerta("Cargo já selecionado"));
    // A position picked, then a family: the family clears the position and adds only its missing positions.
    b.evento("LNKSELECIONARCARGO");
    b.evento("BTNREGIONCARGOS0", {{"LSTCARGOS", opcao("LSTCARGOS", "Assistente 100%_X")}});
    b.evento("LNKSELECIONARFAMILIACARGO");
    b.evento("BTNREGIONFAMILIACARGOS0", {{"LSTCARGOSFAMILIA", opcao("LSTCARGOSFAMILIA", "Produção")}});
    b.evento("LNKADICIONAR");
    EXPECT_FALSE(mostra("qx.mensagem("));
    EXPECT_FALSE(mostra(">0004<"));
    // The salary typed with dots and comma.
    b.evento("LNKCONTINUAR", {{"TXTPRETENCAOSALARIAL", "2.500,50"}});
    EXPECT_EQ(valor("select pretencaoSalarial::text from candidatos where id = 1"), "2500.50");
    EXPECT_EQ(valor("select string_agg(codCargo || ':' || coalesce(descCargo, ''), ' ' order by codCargo) from "
                    "cand_cargospretendidos where idCandidato = 1"),
              "0001: 0002:Noite 0003: 0005:" + std::string(100, 'd'));
}

TEST_F(CurriculoCursosCargosDb, TheSalaryEmptiedIsNullUnreadableRefusedAndAnAreaMandatoryWhenThereAreAreas)
{
    conexao->Execute("update candidatos set pretencaoSalarial = 1800 where id = 1;"
                     "insert into sel_areas_interesse (codigo, nome) values ('PRD', 'Produção'), ('ADM', 'Administração')");
    abrir("Pretensoes");
    EXPECT_TRUE(mostra("value=\"1800,00\""));
    EXPECT_TRUE(mostra(">Área*<"));
    b.evento("LNKCONTINUAR", {{"TXTPRETENCAOSALARIAL", "1.800,00"}, {"CMBAREAINTERESSE", "-1"}});
    EXPECT_TRUE(alerta("A área de interesse do candidato deve ser informada"));
    b.evento("LNKCONTINUAR", {{"TXTPRETENCAOSALARIAL", "mil"}, {"CMBAREAINTERESSE", opcao("CMBAREAINTERESSE", "Produção")}});
    EXPECT_TRUE(alerta("Pretensão salarial inválida"));
    EXPECT_TRUE(focado("TXTPRETENCAOSALARIAL"));
    EXPECT_EQ(valor("select pretencaoSalarial::text from candidatos where id = 1"), "1800.00");
    b.evento("LNKCONTINUAR", {{"TXTPRETENCAOSALARIAL", ""}, {"CMBAREAINTERESSE", opcao("CMBAREAINTERESSE", "Produção")}});
    EXPECT_TRUE(alerta("Alterações realizadas com sucesso.")) << b.ultima.body;
    EXPECT_EQ(valor("select coalesce(pretencaoSalarial::text, 'null') || ':' || codAreaInteresse from candidatos "
                    "where id = 1"),
              "null:PRD");
}

} // namespace
