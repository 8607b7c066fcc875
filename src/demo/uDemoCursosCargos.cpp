#include "uDemoCursosCargos.h"

#include "ADOConnection.h"
#include "uDemoGravador.h"

#include <string>

void gravarCursosCargosDemo(TADOConnection& conexao, TGravador& g, int candidato)
{
    // Formations by level (10 Graduação, 11 Técnico, 20 Especialização, 7 Básico); the selection demo has already
    // given "Técnico em Mecatrônica".
    const std::pair<const char*, int> formacoes[] = {
        {"Administração", 10},       {"Engenharia de Produção", 10},       {"Engenharia Mecânica", 10},
        {"Logística", 10},           {"Técnico em Segurança do Trabalho", 11}, {"Técnico em Logística", 11},
        {"Gestão da Qualidade", 20}, {"Gestão de Pessoas", 20},            {"Informática básica", 7},
    };
    int administracao = 0;
    for (const auto& [nome, nivel] : formacoes)
    {
        const int id = g.inserir("tabela_cursosFormacao", {{"nome", nome}, {"nivel", nivel}}, "ID");
        if (std::string(nome) == "Administração")
            administracao = id;
    }
    const TPgResult mecatronica =
        conexao.executar("select id from tabela_cursosformacao where nome = 'Técnico em Mecatrônica' limit 1");

    // Position families besides the production one: five administrative positions, three of logistics.
    g.inserir("cs_familias_cargos", {{"codigo", "FADM"}, {"nome", "Administrativo"}});
    g.inserir("cs_familias_cargos", {{"codigo", "FLOG"}, {"nome", "Logística"}});
    conexao.executar("update cargos set codFamilia = 'FADM' where codigo in ('0007', '0008', '0009', '0010', '0011')");
    conexao.executar("update cargos set codFamilia = 'FLOG' where codigo in ('0005', '0006', '0013')");

    for (const auto& [codigo, nome] : {std::pair{"PRD", "Produção"}, std::pair{"LOG", "Logística"},
                                       std::pair{"ADM", "Administrativo"}, std::pair{"COM", "Comercial"}})
        g.inserir("sel_areas_interesse", {{"codigo", codigo}, {"nome", nome}});

    for (const char* campo : {"idcursoformacao", "inst_uf"})
        g.inserir("camposObrigatorios", {{"rotina", "FormCursoCandidato"}, {"campo", campo}});
    g.inserir("camposObrigatorios", {{"rotina", "FormExperienciasCandidato"}, {"campo", "atividadesexercidas"}});

    // The printed candidate: a technical course in progress and a finished degree, two previous jobs (one of the
    // company's positions, one typed freely) and two desired positions with his salary and area.
    g.inserir("cand_cursos", {{"idCandidato", candidato},
                              {"inst_nome", "SENAI Campinas"},
                              {"inst_cidade", "Campinas"},
                              {"inst_uf", "SP"},
                              {"inst_pais", "Brasil"},
                              {"entradaMes", 2},
                              {"entradaAno", 2025},
                              {"nivel", 11},
                              {"idCursoFormacao", mecatronica.linhas() ? Variant(int64_t{std::stoi(mecatronica.valor(0, 0))})
                                                                       : Variant::Null()},
                              {"nomeCursoFormacao", ""}});
    g.inserir("cand_cursos", {{"idCandidato", candidato},
                              {"inst_nome", "Faculdade Municipal de Sumaré"},
                              {"inst_cidade", "Sumaré"},
                              {"inst_uf", "SP"},
                              {"inst_pais", "Brasil"},
                              {"entradaMes", 2},
                              {"entradaAno", 2014},
                              {"saidaMes", 12},
                              {"saidaAno", 2017},
                              {"nivel", 10},
                              {"idCursoFormacao", administracao},
                              {"nomeCursoFormacao", ""}});
    g.inserir("cand_experiencias", {{"idCandidato", candidato},
                                    {"nomeEmpresa", "Metalúrgica Horizonte"},
                                    {"paisEmpresa", "Brasil"},
                                    {"entradaMes", 3},
                                    {"entradaAno", 2018},
                                    {"saidaMes", 7},
                                    {"saidaAno", 2023},
                                    {"codCargo", "0004"},
                                    {"nomeCargo", ""},
                                    {"atividadesExercidas", "Operação de prensas e tornos; registro das paradas."}});
    g.inserir("cand_experiencias", {{"idCandidato", candidato},
                                    {"nomeEmpresa", "Padaria Pão de Cada Dia"},
                                    {"paisEmpresa", "Brasil"},
                                    {"entradaMes", 1},
                                    {"entradaAno", 2016},
                                    {"saidaMes", 2},
                                    {"saidaAno", 2018},
                                    {"nomeCargo", "Ajudante geral"},
                                    {"atividadesExercidas", "Atendimento no balcão e reposição."}});
    g.inserir("cand_cargospretendidos",
              {{"idCandidato", candidato}, {"codCargo", "0004"}, {"descCargo", "Turno da manhã, de preferência."}});
    g.inserir("cand_cargospretendidos", {{"idCandidato", candidato}, {"codCargo", "0003"}});
    const std::string id = std::to_string(candidato);
    const char* valores[] = {id.c_str()};
    conexao.executar("update candidatos set pretencaoSalarial = 3200, codAreaInteresse = 'PRD' where id = $1::int", 1,
                     valores);
}
