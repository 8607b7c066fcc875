#include "uDemoAvaliacao.h"

namespace
{
struct TPerguntaDemo
{
    const char* pergunta;
    const char* tipo;
    bool obrigatoria;
    int peso;
    bool gerarNota;
    std::vector<std::pair<const char*, double>> opcoes; // name and grade (< 0: none)
};

// The categories and questions of a registration; answers the question ids in order.
std::vector<int> gravarQuestionario(TGravador& g, const char* prefixo, const char* chave, int registro,
                                    const std::vector<std::pair<const char*, std::vector<TPerguntaDemo>>>& categorias,
                                    std::vector<std::vector<int>>& opcoes)
{
    const std::string p = prefixo;
    std::vector<int> ids;
    int ordemCategoria = 0;
    for (const auto& [nome, perguntas] : categorias)
    {
        const int categoria = g.inserir((p + "_categorias").c_str(),
                                        {{chave, registro}, {"nome", nome}, {"ordem", ++ordemCategoria}}, "id");
        int ordem = 0;
        for (const TPerguntaDemo& q : perguntas)
        {
            TValoresLinha campos = {{"idCategoria", categoria},
                                    {"pergunta", q.pergunta},
                                    {"tipoPergunta", q.tipo},
                                    {"ordem", ++ordem},
                                    {"obrigatoria", q.obrigatoria ? "1" : "0"},
                                    {"peso", q.peso},
                                    {"vinculoMetasInd", "0"},
                                    {"gerarNota", q.gerarNota ? "1" : "0"}};
            if (p == "aval" && std::string_view(q.tipo) == "N")
                campos.emplace_back("codConceito", "CD");
            const int id = g.inserir((p + "_perguntas").c_str(), campos, "id");
            ids.push_back(id);
            std::vector<int> daPergunta;
            int ordemOpcao = 0;
            for (const auto& [opcao, nota] : q.opcoes)
                daPergunta.push_back(g.inserir((p + "_perguntasOpcoes").c_str(),
                                               {{"idPergunta", id},
                                                {"nome", opcao},
                                                {"peso", 1},
                                                {"ordem", ++ordemOpcao},
                                                {"nota", nota < 0 ? Variant::Null() : Variant(nota)}},
                                               "id"));
            opcoes.push_back(daPergunta);
        }
    }
    return ids;
}

const std::vector<std::pair<const char*, std::vector<TPerguntaDemo>>> kAvaliacao = {
    {"Comportamento",
     {{"Colabora com os colegas e com outras equipes?", "N", true, 2, false, {}},
      {"Cumpre os acordos e os prazos combinados?",
       "O",
       true,
       1,
       true,
       {{"Sempre", 10}, {"Quase sempre", 7.5}, {"Às vezes", 5}, {"Raramente", 2.5}}}}},
    {"Entregas",
     {{"Em que se destaca?", "M", true, 1, false, {{"Qualidade", -1}, {"Prazo", -1}, {"Organização", -1}}},
      {"Quantas entregas fez no último mês?", "V", false, 1, false, {}},
      {"Nota da qualidade das entregas", "N", false, 1, false, {}}}},
    {"Comentários", {{"O que pode melhorar?", "A", false, 1, false, {}}}},
};

const std::vector<std::pair<const char*, std::vector<TPerguntaDemo>>> kPesquisa = {
    {"Ambiente de trabalho",
     {{"Como avalia o ambiente da sua equipe?", "O", true, 1, false, {{"Ótimo", -1}, {"Bom", -1}, {"Ruim", -1}}},
      {"Tem o que precisa para trabalhar bem?", "O", true, 1, false, {{"Sim", -1}, {"Em parte", -1}, {"Não", -1}}}}},
    {"Liderança",
     {{"Recebe retorno do seu gestor sobre o seu trabalho?", "O", true, 1, false,
       {{"Sempre", -1}, {"Às vezes", -1}, {"Nunca", -1}}}}},
    {"Sugestões", {{"O que mudaria na empresa?", "A", false, 1, false, {}}}},
};

int matriz(TGravador& g, int avaliacao, int avaliador, int avaliado, int peso, bool gestorAvaliador,
           bool gestorAvaliado, int status, TDateTime resposta)
{
    return g.inserir("avaliacao_matriz_pessoas", {{"idAvaliacao", avaliacao},
                                                  {"idPessoaAvaliador", avaliador},
                                                  {"idPessoaAvaliado", avaliado},
                                                  {"pesoAvaliador", peso},
                                                  {"registroUsuario", "0"},
                                                  {"gestorAvaliador", gestorAvaliador ? "1" : "0"},
                                                  {"gestorAvaliado", gestorAvaliado ? "1" : "0"},
                                                  {"statusResposta", status},
                                                  {"dataResposta", status > 1 ? Variant(resposta) : Variant::Null()}},
                     "id");
}

// Answers of one evaluator to the evaluation's questions: the two grades, the objective option, the first choice of
// the multiple-choice question and an open answer.
void responder(TGravador& g, int idMatriz, const std::vector<int>& perguntas, const std::vector<std::vector<int>>& opcoes,
               double nota, int opcao, const char* aberta)
{
    g.inserir("aval_respostas", {{"idMatriz", idMatriz}, {"idPergunta", perguntas[0]}, {"valor", nota}});
    g.inserir("aval_respostas",
              {{"idMatriz", idMatriz}, {"idPergunta", perguntas[1]}, {"idOpcObjetiva", opcoes[1][opcao]}});
    g.inserir("aval_respostas",
              {{"idMatriz", idMatriz}, {"idPergunta", perguntas[2]}, {"idOpcMultipla", opcoes[2][opcao % 3]}});
    g.inserir("aval_respostas", {{"idMatriz", idMatriz}, {"idPergunta", perguntas[4]}, {"valor", nota}});
    g.inserir("aval_respostas", {{"idMatriz", idMatriz}, {"idPergunta", perguntas[5]}, {"aberta", aberta}});
}

int avaliacao(TGravador& g, const char* nome, const char* status, TDateTime limite, TDateTime carga,
              const char* respostaAberta)
{
    return g.inserir("avaliacoes_desempenho", {{"nome", nome},
                                               {"descricao", "Avaliação anual de competências e entregas."},
                                               {"dataLimite", limite},
                                               {"dataInicio", carga},
                                               {"dataCarregamento", carga},
                                               {"tipoAvaliacao", "3"},
                                               {"codQuestionario", "AVD"},
                                               {"codTabelaConceitoIndividual", "CD"},
                                               {"codtabelaConceito", "CD"},
                                               {"status", status},
                                               {"autoavaliacao", "1"},
                                               {"tipoCalculoMedia", "P"},
                                               {"tipoCalculoIndividual", "P"},
                                               {"gestorResultado", "1"},
                                               {"gestorResultadoFinal", "1"},
                                               {"gestorDetalhesResultado", "1"},
                                               {"gestorDetalheResultadoFinal", "1"},
                                               {"gestorExibirNotasMedia", "1"},
                                               {"colabRespostaAberta", respostaAberta}},
                     "id");
}
} // namespace

void gravarAvaliacaoDemo(TGravador& g, const TPessoasAvaliacaoDemo& p, TDateTime hoje)
{
    if (!p.gestor || !p.colaborador || p.pares.size() < 2)
        return;
    g.inserir("modelo_questionarios", {{"codigo", "AVD"}, {"nome", "Avaliação de desempenho"}, {"modelo", "A"},
                                       {"verValorPergunta", "1"}});
    g.inserir("modelo_questionarios",
              {{"codigo", "CLI"}, {"nome", "Clima organizacional"}, {"modelo", "Q"}, {"verValorPergunta", "0"}});
    g.inserir("tabela_conceitos", {{"codigo", "CD"}, {"nome", "Conceitos de desempenho"}});
    for (const auto& [minimo, maximo, nome, descricao] :
         {std::tuple{0.0, 4.99, "Insuficiente", "Abaixo do esperado"}, std::tuple{5.0, 6.99, "Regular", "Em evolução"},
          std::tuple{7.0, 8.49, "Bom", "Dentro do esperado"}, std::tuple{8.5, 10.0, "Excelente", "Acima do esperado"}})
        g.inserir("conceitos_notas",
                  {{"codTabelaConceito", "CD"}, {"notaMin", minimo}, {"notaMax", maximo}, {"nome", nome},
                   {"descricao", descricao}});
    // The printed employee's goal, measured: 95 of 100 falls in the band graded 8.
    g.inserir("gpe_faixas", {{"codigo", "F1"}, {"descricao", "Faixas de produtividade"}});
    g.inserir("gpe_indicadores", {{"codigo", "PROD"}, {"codFaixa", "F1"}, {"nome", "Produtividade"},
                                  {"tipoIndicador", "P"}, {"valorReferencia", 0}});
    for (const auto& [nome, inicio, fim, nota] : {std::tuple{"Abaixo", 0.0, 79.99, 5.0},
                                                  std::tuple{"Próximo", 80.0, 99.99, 8.0},
                                                  std::tuple{"Atingido", 100.0, 1000.0, 10.0}})
        g.inserir("gpe_faixas_valores",
                  {{"nome", nome}, {"codFaixa", "F1"}, {"percInicio", inicio}, {"percFim", fim}, {"nota", nota}});
    const int meta = g.inserir("gpe_metas", {{"nome", "Peças produzidas no trimestre"},
                                             {"codIndicador", "PROD"},
                                             {"dataInicial", hoje - 100},
                                             {"dataFinal", hoje - 10},
                                             {"idResponsavelMeta", p.gestor},
                                             {"valorMeta", 100},
                                             {"valorAferido", 95},
                                             {"dataValorAferido", hoje - 8},
                                             {"idResponsavelAfericao", p.gestor},
                                             {"status", "A"},
                                             {"tipoAbrangencia", "I"},
                                             {"idPessoaMeta", p.colaborador}},
                               "ID");

    const int colaborador = p.colaborador, gestor = p.gestor, par1 = p.pares[0], par2 = p.pares[1];
    // The open evaluation, due in two weeks.
    const int aberta = avaliacao(g, "Avaliação de desempenho anual", "I", hoje + 14, hoje - 7, "0");
    std::vector<std::vector<int>> opcoes;
    const std::vector<int> perguntas = gravarQuestionario(g, "aval", "idAvaliacao", aberta, kAvaliacao, opcoes);
    const int categoriaMetas =
        g.inserir("aval_categorias", {{"idAvaliacao", aberta}, {"nome", "Metas"}, {"ordem", 4}}, "id");
    g.inserir("aval_perguntas", {{"idCategoria", categoriaMetas},
                                 {"pergunta", "Resultado da meta de produtividade"},
                                 {"tipoPergunta", "N"},
                                 {"ordem", 1},
                                 {"obrigatoria", "1"},
                                 {"peso", 1},
                                 {"vinculoMetasInd", "1"},
                                 {"idAvaliado", colaborador},
                                 {"idMeta", meta},
                                 {"gerarNota", "0"},
                                 {"codConceito", "CD"}});
    matriz(g, aberta, colaborador, colaborador, 1, false, false, 1, hoje);
    matriz(g, aberta, colaborador, par1, 1, false, false, 1, hoje);
    matriz(g, aberta, colaborador, gestor, 1, false, true, 1, hoje);
    const int doGestor = matriz(g, aberta, gestor, colaborador, 2, true, false, 2, hoje - 1);
    responder(g, doGestor, perguntas, opcoes, 8, 1, "Pode assumir mais responsabilidades.");
    const int doPar1 = matriz(g, aberta, par1, colaborador, 1, false, false, 3, hoje - 2);
    responder(g, doPar1, perguntas, opcoes, 9, 0, "Sempre disposto a ajudar.");
    matriz(g, aberta, par2, colaborador, 1, false, false, 1, hoje);
    matriz(g, aberta, gestor, par1, 2, true, false, 1, hoje);
    const int doPar2 = matriz(g, aberta, par2, par1, 1, false, false, 3, hoje - 3);
    responder(g, doPar2, perguntas, opcoes, 6.5, 2, "Precisa organizar melhor as entregas.");

    // Two finished evaluations with answers and final results; the first shows the open answers to the evaluee.
    const struct
    {
        const char* nome;
        double dias;
        const char* respostaAberta;
        double notaGestor, notaPar;
    } finalizadas[] = {{"Avaliação de desempenho do ano anterior", 200, "1", 8.5, 7},
                       {"Avaliação de experiência", 400, "0", 6, 7.5}};
    for (const auto& f : finalizadas)
    {
        const int id = avaliacao(g, f.nome, "F", hoje - f.dias, hoje - f.dias - 30, f.respostaAberta);
        std::vector<std::vector<int>> op;
        const std::vector<int> qs = gravarQuestionario(g, "aval", "idAvaliacao", id, kAvaliacao, op);
        responder(g, matriz(g, id, gestor, colaborador, 2, true, false, 3, hoje - f.dias), qs, op, f.notaGestor, 1,
                  "Evoluiu bem no período.");
        responder(g, matriz(g, id, par1, colaborador, 1, false, false, 3, hoje - f.dias), qs, op, f.notaPar, 0,
                  "Bom colega de equipe.");
        responder(g, matriz(g, id, colaborador, colaborador, 1, false, false, 3, hoje - f.dias), qs, op, 8, 0,
                  "Quero aprender mais.");
        responder(g, matriz(g, id, colaborador, par1, 1, false, false, 3, hoje - f.dias), qs, op, 7, 1,
                  "Organizado e pontual.");
        g.inserir("aval_resultadoFinal",
                  {{"idAvaliacao", id}, {"idPessoa", colaborador}, {"media", (f.notaGestor * 2 + f.notaPar + 8) / 4}});
        g.inserir("aval_resultadoFinal", {{"idAvaliacao", id}, {"idPessoa", par1}, {"media", 7.0}});
    }

    // The named survey, one page per category: a row for the employee, the manager and the peers.
    const auto pesquisa = [&](const char* nome, const char* anonima, TValoresLinha filtros) {
        TValoresLinha campos = {{"nome", nome},
                                {"descricao", "Sua opinião ajuda a melhorar a empresa. Responda com sinceridade."},
                                {"dataLimite", hoje + 20},
                                {"dataCarregamento", hoje - 5},
                                {"anonima", anonima},
                                {"codQuestionario", "CLI"},
                                {"status", "I"},
                                {"tipoPesquisa", "C"}};
        campos.insert(campos.end(), filtros.begin(), filtros.end());
        return g.inserir("pesquisas", campos, "id");
    };
    const int nomeada = pesquisa("Pesquisa de clima", "N", {});
    std::vector<std::vector<int>> opcoesPesquisa;
    gravarQuestionario(g, "pesq", "idPesquisa", nomeada, kPesquisa, opcoesPesquisa);
    for (int pessoa : {colaborador, gestor, par1, par2})
        g.inserir("pesq_clima_matriz_pessoas", {{"idPesquisa", nomeada},
                                                {"idPessoaAvaliador", pessoa},
                                                {"pesoAvaliador", 1},
                                                {"registroUsuario", "0"},
                                                {"statusResposta", 1}});

    // The anonymous survey: free rows, the respondents' rows (one already answered) and scope filters of one
    // position and of several departments.
    std::string departamentos;
    for (const std::string& d : p.codDepartamentos)
        departamentos += (departamentos.empty() ? "'" : ",'") + d + "'";
    const int anonima = pesquisa("Pesquisa anônima de satisfação", "A",
                                 {{"filtroCargo", "'" + p.codCargo + "'"},
                                  {"filtroDepartamento", departamentos.empty() ? Variant::Null() : Variant(departamentos)}});
    opcoesPesquisa.clear();
    const std::vector<int> perguntasAnonima =
        gravarQuestionario(g, "pesq", "idPesquisa", anonima, kPesquisa, opcoesPesquisa);
    // As the portal writes an anonymous answer: the respondent's answers on a free row, marked answered on the day, and
    // the respondent marked apart, with nothing that ties the two. Only the one who answered has an answered row.
    const bool respondida = p.outro != 0;
    for (int i = 0; i < 12; ++i)
    {
        const bool desta = respondida && i == 0;
        const int linha = g.inserir("pesq_clima_matriz_pessoas",
                                    {{"idPesquisa", anonima},
                                     {"pesoAvaliador", 1},
                                     {"registroUsuario", "0"},
                                     {"statusResposta", desta ? 3 : 1},
                                     {"dataResposta", desta ? Variant(hoje - 2) : Variant::Null()}},
                                    "id");
        if (!desta)
            continue;
        // "Bom", "Sim" and "Às vezes", and a suggestion.
        for (size_t k = 0; k < 3; ++k)
            g.inserir("pesq_respostas", {{"idMatriz", linha},
                                         {"idPergunta", perguntasAnonima[k]},
                                         {"idOpcObjetiva", opcoesPesquisa[k][k == 1 ? 0 : 1]}});
        g.inserir(
            "pesq_respostas",
            {{"idMatriz", linha}, {"idPergunta", perguntasAnonima[3]}, {"aberta", "Mais treinamentos para a equipe."}});
    }
    for (int pessoa : {colaborador, gestor, par1, par2})
        g.inserir("pesq_clima_anon", {{"idPesquisa", anonima}, {"idPessoa", pessoa}, {"statusResposta", 1}});
    if (respondida)
        g.inserir("pesq_clima_anon", {{"idPesquisa", anonima}, {"idPessoa", p.outro}, {"statusResposta", 3}});
}
