#include "uDemoMetas.h"

#include "uDemo.h"

#include <tuple>

void gravarMetasDemo(TGravador& g, TADOConnection& conexao, int gestor, int equipe, const std::vector<int>& membros,
                     const std::string& codDepartamento, TDateTime hoje)
{
    if (!gestor || membros.size() < 3)
        return;
    conexao.executar("update portal_configuracao set gestorExcluiMetas = '1'");
    g.inserir("gpe_faixas", {{"codigo", "DESE"}, {"descricao", "Desempenho"}});
    g.inserir("gpe_faixas", {{"codigo", "REDU"}, {"descricao", "Redução"}});
    const auto faixa = [&](const char* conjunto, const char* nome, double inicio, double fim, double nota) {
        g.inserir("gpe_faixas_valores", {{"nome", nome},
                                         {"codFaixa", conjunto},
                                         {"percInicio", Currency::fromDouble(inicio)},
                                         {"percFim", Currency::fromDouble(fim)},
                                         {"nota", Currency::fromDouble(nota)}});
    };
    faixa("DESE", "Não atingiu", 0, 79.99, 2);
    faixa("DESE", "Atingiu parcialmente", 80, 99.99, 6);
    faixa("DESE", "Atingiu", 100, 1000, 10);
    faixa("REDU", "Acima do limite", -1000, 49.99, 3);
    faixa("REDU", "Dentro do limite", 50, 100, 10);
    g.inserir("gpe_indicadores", {{"codigo", "VEND"},
                                  {"codFaixa", "DESE"},
                                  {"nome", "Vendas realizadas"},
                                  {"descricao", "Valor vendido no período"},
                                  {"tipoIndicador", "P"},
                                  {"valorReferencia", Currency()}});
    g.inserir("gpe_indicadores", {{"codigo", "FALT"},
                                  {"codFaixa", "REDU"},
                                  {"nome", "Faltas da equipe"},
                                  {"descricao", "Faltas no período; quanto menos, melhor"},
                                  {"tipoIndicador", "R"},
                                  {"valorReferencia", Currency(20)}});
    const TDateTime inicio = StartOfTheMonth(hoje) - 60;
    const auto meta = [&](const char* indicador, const char* nome, const char* status, const char* escopo,
                          const TValoresLinha& alvo, int valorMeta, const Variant& aferido, int dias) {
        TValoresLinha campos = {{"nome", nome},
                                {"codIndicador", indicador},
                                {"descricao", std::string("Meta de demonstração: ") + nome},
                                {"dataInicial", inicio},
                                {"dataFinal", inicio + dias},
                                {"idResponsavelMeta", gestor},
                                {"valorMeta", Currency(valorMeta)},
                                {"valorAferido", aferido},
                                {"dataValorAferido", aferido.isNull() ? hoje : inicio + dias / 2},
                                {"idResponsavelAfericao", aferido.isNull() ? Variant::Null() : Variant(gestor)},
                                {"status", status},
                                {"tipoAbrangencia", escopo}};
        campos.insert(campos.end(), alvo.begin(), alvo.end());
        return g.inserir("gpe_metas", campos, "id");
    };
    meta("VEND", "Vendas realizadas", "P", "G", {{"idEquipe", equipe}}, 50000, Variant::Null(), 150);
    meta("FALT", "Faltas da equipe", "P", "D", {{"codDepartamentoMeta", codDepartamento}}, 0, Variant::Null(), 120);
    meta("VEND", "Vendas realizadas", "A", "I", {{"idPessoaMeta", membros[0]}}, 20000, Currency(17000), 90);
    meta("FALT", "Faltas da equipe", "A", "I", {{"idPessoaMeta", membros[1]}}, 0, Currency(4), 90);
    meta("VEND", "Vendas realizadas", "F", "I", {{"idPessoaMeta", membros[2]}}, 10000, Currency(12500), 45);
}

void gravarCursosInteresseDemo(TGravador& g, TADOConnection& conexao, int gestor, const std::vector<int>& membros,
                               TDateTime hoje)
{
    if (!gestor || membros.size() < 3)
        return;
    // Besides "Segurança no trabalho" (one class, at the company's institute): a course with a class at a school of
    // its own, and one without classes.
    g.inserir("tre_tabela_entidades", {{"codigo", "003"},
                                       {"nome", "Escola de Gestão Demonstração"},
                                       {"tipoInscricao", "1"},
                                       {"numInscricao", cnpjComDigitos(56781234, 1)}});
    g.inserir("tre_tabela_cursos", {{"codigo", "0003"},
                                    {"nome", "Liderança de equipes"},
                                    {"cargaHoraria", 24},
                                    {"tipoNatureza", "E"},
                                    {"status", "A"}});
    g.inserir("tre_tabela_cursos", {{"codigo", "0004"},
                                    {"nome", "Excel para a produção"},
                                    {"cargaHoraria", 12},
                                    {"tipoNatureza", "E"},
                                    {"status", "A"}});
    const TDateTime turmaInicio = hoje + 45;
    const int turma = g.inserir("treinamentos",
                                {{"nome", "Liderança de equipes - turma 1"},
                                 {"codCurso", "0003"},
                                 {"codEntidade", "003"},
                                 {"dataInicio", turmaInicio},
                                 {"dataFim", turmaInicio + 2},
                                 {"horaInicio", EncodeTime(8, 0, 0)},
                                 {"cargaHorariaTotal", 24},
                                 {"tipoNatureza", "E"},
                                 {"status", "P"}},
                                "id");

    // The three notices and the two addresses that get each of them besides whoever entered the request.
    for (const auto& [codigo, nome, acao] : {std::tuple{"CINC", "Curso de interesse incluído", "incluído"},
                                             std::tuple{"CALT", "Curso de interesse alterado", "alterado"},
                                             std::tuple{"CEXC", "Curso de interesse excluído", "excluído"}})
        g.inserir("modelo_emails",
                  {{"codigo", codigo},
                   {"nome", nome},
                   {"rotina", "Cursos de interesse do portal"},
                   {"assunto", std::string("Curso de interesse ") + acao + ": <curso.nomecurso>"},
                   {"texto", std::string("Olá!\n\nO pedido de <pessoas.nome> pelo curso <curso.nomecurso> (turma "
                                         "<curso.nometreinamento>, entidade <curso.nomeentidade>) foi ") +
                                 acao + " no portal por <curso.solicitantenome>.\n\nMotivo: <curso.motivo>"}});
    conexao.executar("update portal_configuracao set codEmailCursoInclusao = 'CINC', codEmailCursoAlteracao = "
                     "'CALT', codEmailCursoExclusao = 'CEXC'");
    for (const char* email : {"treinamento@quorinax-demo.example", "rh@quorinax-demo.example"})
        g.inserir("portal_configuracao_Curso_Int", {{"emailCursosInteresse", email}});

    // Requests of the members in every status; the printed employee (the first member) has one of his own, new,
    // one attended, and one his manager entered for him. None is of "Segurança no trabalho".
    const auto pedido = [&](int pessoa, int cadastro, const char* status, int diasAtras, TValoresLinha campos) {
        const TValoresLinha comuns = {{"idPessoaInteresse", pessoa},
                                      {"idPessoaCadastro", cadastro},
                                      {"status", status},
                                      {"dataHoraCadastro", IncMinute(hoje - diasAtras, 9 * 60 + 30)}};
        campos.insert(campos.end(), comuns.begin(), comuns.end());
        g.inserir("web_req_cursosInteresse", campos);
    };
    pedido(membros[0], membros[0], "N", 3,
           {{"codCurso", "0003"},
            {"idtreinamentos", turma},
            {"codEntidade", "003"},
            {"motivo", "Coordenar o turno quando o supervisor estiver ausente."}});
    pedido(membros[0], membros[0], "A", 40,
           {{"codCurso", "0004"},
            {"nomeTreinamento", "Turma on-line"},
            {"nomeEntidade", "Escola Digital Demonstração"},
            {"melhorDataInicio", hoje - 30},
            {"melhorDataFim", hoje - 10},
            {"motivo", "Montar as planilhas de produção do turno."},
            {"parecer", "Inscrito na turma on-line."}});
    pedido(membros[0], gestor, "N", 5,
           {{"codCurso", "0004"},
            {"nomeTreinamento", "Turma na fábrica"},
            {"codEntidade", "001"},
            {"melhorDataInicio", hoje + 20},
            {"melhorDataFim", hoje + 60},
            {"motivo", "Acompanhar as paradas das máquinas em planilha."}});
    pedido(membros[1], membros[1], "G", 12,
           {{"nomeCurso", "Inglês instrumental"},
            {"nomeTreinamento", "Turma noturna"},
            {"nomeEntidade", "Escola de Idiomas Demonstração"},
            {"melhorDataInicio", hoje + 30},
            {"motivo", "Ler os manuais das máquinas importadas."}});
    pedido(membros[2], membros[2], "T", 25,
           {{"codCurso", "0003"},
            {"nomeTreinamento", "Turma de sábado"},
            {"codEntidade", "003"},
            {"motivo", "Preparar-se para a vaga de supervisor."},
            {"parecer", "Sem vagas aos sábados neste semestre."}});
}
