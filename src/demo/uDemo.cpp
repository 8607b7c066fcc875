// Writes the demo company into a schema made by `db init`. Every value travels as a bound parameter; only table and
// column names, which are this file's own constants, are part of the statements' text.
#include "uDemo.h"

#include "ADOConnection.h"
#include "Formatacao.h"
#include "InterfaceProgramas.h"
#include "PgValores.h"
#include "Texto.h"
#include "Transacao.h"
#include "Util.h"
#include "uDemoAvaliacao.h"
#include "uDemoDirf.h"
#include "uDemoEpi.h"
#include "uDemoFerias.h"
#include "uDemoFolha.h"
#include "uDemoGravador.h"
#include "uDemoMetas.h"
#include "uDemoPonto.h"
#include "uDemoSelecao.h"
#include "uEncrypt.h"
#include "uGeradorSchema.h"
#include "uRelatoriosSistema.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace
{

// The demo company's logo (files/img/logo_empresa_demo.png), shown in the portal's header and footer.
constexpr const char* LOGO_DEMO_HEX =
    "89504e470d0a1a0a0000000d49484452000000a0000000280806000000792cf1980000009f4944415478daedda310e80200c"
    "40518eea51bcb9ee0ea2a4a590bc9774d3457f8ca0ad0100006ce53c2e1781b9c1f5064ac21322cbc42742cae3132129f145"
    "9f039f63ca3c0fc2228a8a30e215c0ac33c3373e221e011a011a010a508065ef6f0214a027a011a000052840b34f807f36a1"
    "6d46e34b08be050b90b408fd0dc33611424984cf85094c09f16d750ce141661c0be5c1820801000000000060c40d0289880a"
    "a8f36bdc0000000049454e44ae426082";

// The tables the demo writes; a schema that lacks any of them was made by an older program.
constexpr const char* TABELAS[] = {"modulos",
                                   "configuracoes",
                                   "modelo_emails",
                                   "portal_configuracao",
                                   "portal_qdm_fluxos",
                                   "tabela_grauescolaridades",
                                   "niveis_alcadas",
                                   "sindicatos",
                                   "fp_grupos_pagamento",
                                   "hierarquias",
                                   "departamentos",
                                   "estabelecimentos",
                                   "cargos",
                                   "pessoas",
                                   "gpe_equipes",
                                   "gpe_equipes_gestores",
                                   "gpe_equipes_pessoas",
                                   "portal_visao_acessos",
                                   "competencias",
                                   "fp_processos",
                                   "sel_processos",
                                   "sel_proc_etapas",
                                   "candidatos",
                                   "cand_processos",
                                   "pt_parametros_gerais",
                                   "tabela_inss",
                                   "tabela_inss_faixas",
                                   "fp_salario_minimo",
                                   "tabela_situacoes",
                                   "tabela_movimentacoes",
                                   "pessoas_movimentacoes",
                                   "ferias",
                                   "recessos",
                                   "fp_eventos",
                                   "fp_salario_variavel",
                                   "fp_calculado",
                                   "ferias_eventos",
                                   "ferias_planejamento",
                                   "fp_grupos_pagamento_eventos",
                                   "custom_textos",
                                   "pessoas_anotacoes",
                                   "horarioTrabalho",
                                   "treinamentos"};

struct TPontoAcesso
{
    const char* rotina;
    const char* pai;
};

// The access points of the three views, as the portal declares them, so the first login finds every row in place.
constexpr TPontoAcesso PONTOS_COLABORADOR[] = {{"dados_pessoais", ""},
                                               {"dados_profissionais", ""},
                                               {"dados_documentos", ""},
                                               {"dados_salariais", ""},
                                               {"dados_treinamento", ""},
                                               {"beneficios", ""},
                                               {"rel_rendimentos", ""},
                                               {"rel_recibo_pagamento", ""},
                                               {"fol_movimentacoes", ""},
                                               {"rel_recibo_ferias", ""},
                                               {"espelho_ponto", ""},
                                               {"batimento_ponto", ""},
                                               {"alterar_senha", ""},
                                               {"lista_contatos", ""},
                                               {"quadro_avisos", ""},
                                               {"quadro_aniversariantes", ""},
                                               {"ferias_Planejamento", ""},
                                               {"aval_desempenho", ""},
                                               {"pesquisa_clima", ""},
                                               {"historico_questionario", ""},
                                               {"historico_avaliacao", "historico_questionario"},
                                               {"cursos_interesse", ""},
                                               {"qdm_solicitacao_fluxos", ""},
                                               {"qdm_solicitacoes_ativas", "qdm_solicitacao_fluxos"},
                                               {"qdm_minhas_solicitacoes", "qdm_solicitacao_fluxos"}};
constexpr TPontoAcesso PONTOS_GESTOR[] = {{"gestor_anotacoes", ""},
                                          {"metas_individuais_coletivas", ""},
                                          {"espelho_ponto_equipe", ""},
                                          {"irregularidades_equipe", ""},
                                          {"aval_desempenho", ""},
                                          {"planejamento_escala", ""},
                                          {"cursos_interesse", ""},
                                          {"requisicao_epi", ""},
                                          {"perfil_equipe_gestor", ""},
                                          {"peg_pessoais", "perfil_equipe_gestor"},
                                          {"peg_profissionais", "perfil_equipe_gestor"},
                                          {"peg_jornada_ponto", "perfil_equipe_gestor"},
                                          {"peg_contratos", "perfil_equipe_gestor"},
                                          {"peg_movimentacoes", "perfil_equipe_gestor"},
                                          {"peg_beneficios", "perfil_equipe_gestor"},
                                          {"peg_cursos", "perfil_equipe_gestor"},
                                          {"peg_formacaohistorico", "perfil_equipe_gestor"},
                                          {"peg_experiencias_profissionais", "perfil_equipe_gestor"},
                                          {"peg_habilidades", "perfil_equipe_gestor"},
                                          {"peg_competencias", "perfil_equipe_gestor"},
                                          {"peg_idiomas", "perfil_equipe_gestor"},
                                          {"peg_caract_personalidade", "perfil_equipe_gestor"},
                                          {"historico_questionario", ""},
                                          {"hist_result_avaliacao", "historico_questionario"},
                                          {"rel_recibo_pagamento_equipe", ""},
                                          {"rel_recibo_ferias_equipe", ""},
                                          {"ferias_Planejamento_equipe", ""},
                                          {"ferias_a_vencer_equipe", ""},
                                          {"relacao_salarios", ""},
                                          {"planejamento_recesso", ""}};
constexpr TPontoAcesso PONTOS_CANDIDATO[] = {{"editar_curriculo", ""},
                                             {"complementar_cadastro", ""},
                                             {"processos_seletivos", ""},
                                             {"processos_candidato", ""},
                                             {"cadastro_Endereco_contato", "editar_curriculo"},
                                             {"cadastro_cursos_formacao", "editar_curriculo"},
                                             {"cadastro_experiencias_prof", "editar_curriculo"},
                                             {"cadastro_pretencao_cargo", "editar_curriculo"},
                                             {"cadastro_atributos", "editar_curriculo"},
                                             {"cadastro_habilidades", "editar_curriculo"},
                                             {"cadastro_competencias", "editar_curriculo"},
                                             {"cadastro_idiomas", "editar_curriculo"},
                                             {"cadastro_disponibilidade", "editar_curriculo"},
                                             {"cadastro_perfil_apresentacao", "editar_curriculo"},
                                             {"cadastro_curriculo", "editar_curriculo"},
                                             {"complemento_endereco_contato", "complementar_cadastro"},
                                             {"complemento_docs_filiacao", "complementar_cadastro"},
                                             {"complemento_dependetes", "complementar_cadastro"},
                                             {"complemento_pensionistas", "complementar_cadastro"}};

template <size_t N> void gravarVisao(TGravador& g, const char* visao, const TPontoAcesso (&pontos)[N])
{
    // The workflow entries are on too: scripts/demo runs the workflow server's stand-in beside the portal (without
    // it the pages say that the service's address is not configured).
    for (const TPontoAcesso& p : pontos)
        g.inserir(
            "portal_visao_acessos",
            {{"codVisao", visao}, {"rotina", p.rotina}, {"rotinaPai", p.pai}, {"operacao", "ACE"}, {"acesso", "1"}});
}

void verificarBanco(TADOConnection& conexao)
{
    const auto falta = [&](const char* tabela) {
        return conexao.executar("select to_regclass($1) is null", 1, &tabela).valor(0, 0) == std::string("t");
    };
    std::string faltam;
    for (const char* t : TABELAS)
        if (falta(t))
            faltam += (faltam.empty() ? "" : ", ") + std::string(t);
    if (falta("pessoas"))
        throw EDemoRecusada("O schema não tem as tabelas do portal; crie-as com \"quorinax db init\" antes de "
                            "carregar a empresa de demonstração.");
    if (!faltam.empty())
        throw EDemoRecusada("Faltam tabelas no schema (" + faltam +
                            "); complete-o com \"quorinax db upgrade\" antes de carregar a empresa de demonstração.");
}

// What the manager pages show: situations of today, working hours, the members' histories, a second
// manager of Logística, a member of both teams and the first manager's notes. Drawn from the people already made,
// without the generator's draws, so that nobody else of the company changes.
void gravarEquipesDemo(TGravador& g, const TEmpresaDemo& e, const std::vector<int>& ids,
                       const std::vector<int>& equipes, TDateTime hoje)
{
    std::vector<std::vector<int>> membros(equipes.size());
    int gestor = 0, segundoGestor = 0;
    for (size_t i = 0; i < e.pessoas.size(); ++i)
    {
        const TPessoaDemo& p = e.pessoas[i];
        if (p.gestor)
            gestor = ids[i];
        if (!segundoGestor && std::string_view(p.papel) == "Colaborador (Administrativo)")
            segundoGestor = ids[i];
        if (p.equipe >= 0 && !p.rescisao)
            membros[static_cast<size_t>(p.equipe)].push_back(ids[i]);
    }
    if (!gestor || !segundoGestor || equipes.size() < 2 || membros[0].size() < 6 || membros[1].size() < 4)
        return;
    const std::vector<int>& producao = membros[0];
    const std::vector<int>& logistica = membros[1];
    g.inserir("gpe_equipes_gestores", {{"idPessoa", segundoGestor}, {"idEquipe", equipes[1]}, {"ordem", 1}});
    g.inserir("gpe_equipes_pessoas", {{"idPessoa", producao[3]}, {"idEquipe", equipes[1]}});

    // Today: one on leave and one back from leave since today (the vacation histories put the first member on
    // vacation). A leave takes its days off the clock: no schedule, so no absence.
    g.inserir("tabela_situacoes", {{"codigo", "01"}, {"descricao", "Ativo"}});
    g.inserir("tabela_situacoes", {{"codigo", "03"}, {"descricao", "Afastado"}});
    g.inserir("tabela_movimentacoes", {{"codigo", "02"},
                                       {"descricaoResumida", "Auxílio-doença"},
                                       {"descricaoCompleta", "Afastamento por doença"},
                                       {"codSituacao", "03"},
                                       {"caracteristica", "A"},
                                       {"influenciaPonto", "1"},
                                       {"ausenciaProgramado", "1"}});
    const auto movimento = [&](int pessoa, const char* codigo, const char* situacao, TDateTime inicio,
                               const Variant& fim, const char* observacao) {
        g.inserir("pessoas_movimentacoes", {{"idPessoa", pessoa},
                                            {"codMovimentacao", codigo},
                                            {"codSituacao", situacao},
                                            {"dataInicial", inicio},
                                            {"dataFinal", fim},
                                            {"observacao", observacao}});
    };
    movimento(producao[1], "02", "03", hoje - 10, Variant::Null(), "Atestado médico");
    movimento(producao[2], "02", "03", hoje - 15, Variant(hoje - 1), "Atestado médico");

    // Working hours for every member (the time clock's part of the demo gives them their punch groups).
    const int horario = g.inserir("horarioTrabalho",
                                  {{"horario", "Comercial"},
                                   {"entrada", EncodeDateTime(1899, 12, 30, 8, 0, 0)},
                                   {"saida", EncodeDateTime(1899, 12, 30, 17, 48, 0)},
                                   {"interv_entrada", EncodeDateTime(1899, 12, 30, 12, 0, 0)},
                                   {"interv_saida", EncodeDateTime(1899, 12, 30, 13, 0, 0)},
                                   {"intervalo", "12:00 às 13:00"}},
                                  "id");
    std::vector<int> todos = producao;
    todos.insert(todos.end(), logistica.begin(), logistica.end());
    g.executar("update pessoas set idHorarioTrabalho = $1 where id in (select idPessoa from gpe_equipes_pessoas)",
               Variant(horario));

    // Histories of the first members of each team.
    g.inserir("tre_tabela_entidades", {{"codigo", "001"},
                                       {"nome", "Instituto de Capacitação Demonstração"},
                                       {"tipoInscricao", "1"},
                                       {"numInscricao", e.cnpjFilial}});
    g.inserir("tre_tabela_cursos", {{"codigo", "0001"},
                                    {"nome", "Segurança no trabalho"},
                                    {"cargaHoraria", 8},
                                    {"tipoNatureza", "I"},
                                    {"status", "A"}});
    const int treinamento = g.inserir("treinamentos",
                                      {{"nome", "Segurança no trabalho - turma 1"},
                                       {"codCurso", "0001"},
                                       {"codEntidade", "001"},
                                       {"dataInicio", IncMonth(hoje, -5)},
                                       {"dataFim", IncMonth(hoje, -5) + 1},
                                       {"horaInicio", EncodeDateTime(1899, 12, 30, 8, 0, 0)},
                                       {"cargaHorariaTotal", 8},
                                       {"tipoNatureza", "I"},
                                       {"status", "F"}},
                                      "id");
    const int historico = g.inserir("ben_tabela_historicos", {{"nome", "Admissão"}}, "id");
    g.inserir("beneficios",
              {{"codigo", "VT1"}, {"nome", "Vale-transporte"}, {"dataInicioVigencia", IncMonth(hoje, -60)}});
    std::vector<int> habilidades, competencias, idiomas, caracteristicas;
    for (const char* nome : {"Operação de empilhadeira", "Leitura de desenho técnico", "Excel avançado"})
        habilidades.push_back(g.inserir("tabela_habilidades", {{"nome", nome}}, "id"));
    for (const auto& [nome, tipo] :
         {std::pair{"Trabalho em equipe", "C"}, std::pair{"Organização", "E"}, std::pair{"Controle de estoque", "T"}})
        competencias.push_back(g.inserir("tabela_competencias", {{"nome", nome}, {"tipoCompetencia", tipo}}, "id"));
    for (const char* nome : {"Inglês", "Espanhol"})
        idiomas.push_back(g.inserir("tabela_idiomas", {{"nome", nome}}, "id"));
    for (const char* nome : {"Proatividade", "Comunicação", "Atenção a detalhes"})
        caracteristicas.push_back(g.inserir("tabela_caracteristicas", {{"nome", nome}}, "id"));
    for (size_t k = 0; k < 4; ++k)
        for (const std::vector<int>* equipe : {&producao, &logistica})
        {
            const int pessoa = (*equipe)[k];
            size_t i = 0;
            while (ids[i] != pessoa)
                ++i;
            const TDateTime admissao = e.pessoas[i].admissao;
            g.inserir("pessoas_contratos_trabalho",
                      {{"idPessoa", pessoa},
                       {"tipo", "E"},
                       {"dataInicial", admissao},
                       {"dataFinal", admissao + 44},
                       {"prazo", 45},
                       {"diasProrrogacao", k % 2 ? 0 : 45},
                       {"dataFinalProrrogacao", k % 2 ? Variant::Null() : Variant(admissao + 89)}});
            g.inserir("pessoas_cursos", {{"idPessoa", pessoa},
                                         {"nome", k % 2 ? "Técnico em logística" : "Administração"},
                                         {"nivelCurso", k % 2 ? 11 : 10},
                                         {"paisCurso", "Brasil"},
                                         {"dataInicio", IncMonth(admissao, -60)},
                                         {"dataTermino", IncMonth(admissao, -12)}});
            g.inserir("treinamento_participantes", {{"idTreinamento", treinamento},
                                                    {"idPessoa", pessoa},
                                                    {"aprovado", "S"},
                                                    {"nota", static_cast<int>(8 + k % 2)}});
            g.inserir("pessoas_experiencias", {{"idPessoa", pessoa},
                                               {"nomeEmpresa", "Indústria Exemplo Ltda."},
                                               {"entradaMes", 3},
                                               {"entradaAno", YearOf(admissao) - 4},
                                               {"saidaMes", 8},
                                               {"saidaAno", YearOf(admissao) - 2},
                                               {"nomeCargo", "Auxiliar de produção"}});
            g.inserir("pessoas_habilidades", {{"idPessoa", pessoa},
                                              {"idHabilidade", habilidades[k % 3]},
                                              {"dataInicio", k % 2 ? admissao + 200 : admissao - 300}});
            g.inserir("pessoas_competencias",
                      {{"idPessoa", pessoa}, {"idCompetencia", competencias[k % 3]}, {"dataInicio", admissao + 100}});
            g.inserir("pessoas_idiomas",
                      {{"idPessoa", pessoa}, {"idIdioma", idiomas[k % 2]}, {"nivel", static_cast<int>(1 + k % 4)}});
            g.inserir("pessoas_caracteristicas",
                      {{"idPessoa", pessoa}, {"idCaracteristica", caracteristicas[k % 3]}, {"peso", 40}});
            g.inserir("pessoas_beneficios", {{"idPessoa", pessoa}, {"codBeneficio", "VT1"}, {"dataInicio", admissao}});
            g.inserir("ben_pessoas_historico", {{"idPessoa", pessoa},
                                                {"codBeneficio", "VT1"},
                                                {"dataMovimentacao", admissao},
                                                {"tipoMovimentacao", "I"},
                                                {"idHistorico", historico}});
        }

    // Notes: twelve by the first manager, two by the second, and an internal one the manager pages never show.
    const char* const textos[] = {"Entregou o inventário antes do prazo.", "Chegou atrasado à reunião de equipe.",
                                  "Sugeriu melhoria no fluxo de separação.", "Conduziu bem o treinamento dos novos."};
    const char* const tipos = "ERCE";
    for (int k = 0; k < 12; ++k)
        g.inserir("pessoas_anotacoes", {{"idPessoaAnotacao", todos[static_cast<size_t>(k) % todos.size()]},
                                        {"idPessoaResponsavel", gestor},
                                        {"dataAnotacao", hoje - 3 * k - 1},
                                        {"dataCadastro", hoje - 3 * k - 1},
                                        {"descricao", textos[k % 4]},
                                        {"tipoAnotacao", std::string(1, tipos[k % 4])}});
    for (int k = 0; k < 2; ++k)
        g.inserir("pessoas_anotacoes", {{"idPessoaAnotacao", logistica[static_cast<size_t>(k)]},
                                        {"idPessoaResponsavel", segundoGestor},
                                        {"dataAnotacao", hoje - 5 - k},
                                        {"dataCadastro", hoje - 5 - k},
                                        {"descricao", "Boa organização da doca de expedição."},
                                        {"tipoAnotacao", "E"}});
    g.inserir("pessoas_anotacoes", {{"idPessoaAnotacao", producao[0]},
                                    {"idPessoaResponsavel", gestor},
                                    {"dataAnotacao", hoje - 2},
                                    {"dataCadastro", hoje - 2},
                                    {"descricao", "Registro interno do RH."},
                                    {"tipoAnotacao", "A"}});
}

// The short list names one person of each kind a visitor wants to try.
void marcarDestaques(std::vector<TLoginDemo>& logins)
{
    std::map<std::string, bool> mostrado;
    for (TLoginDemo& l : logins)
        if (!mostrado[l.perfil])
        {
            mostrado[l.perfil] = true;
            l.destaque = l.perfil == "Gestor (2 equipes)" || l.perfil == "Colaborador (equipe Produção)" ||
                         l.perfil == "Colaborador (Recursos Humanos)" || l.perfil == "Estagiário(a)" ||
                         l.perfil == "Diretor(a)" || l.perfil == "Candidato" || l.perfil == "Candidato contratado" ||
                         l.perfil == PERFIL_SENHA_PADRAO || l.perfil == PERFIL_ADMIN_RELATORIOS;
        }
}

// The time clock identifies people by badge, and every working person has a badge and a PIS, so that a punch
// from the portal lands on its person.
void gravarPontoDemo(TADOConnection& conexao, TGravador& g, const std::vector<TPessoaDemo>& pessoas,
                     const std::vector<int>& ids)
{
    if (g.contar("pt_parametros_gerais") == 0)
        g.inserir("pt_parametros_gerais", {{"identificador", "C"}});
    int cracha = 1000;
    for (size_t i = 0; i < pessoas.size(); ++i)
    {
        const TPessoaDemo& p = pessoas[i];
        if (p.rescisao || std::string_view("FEDS").find(p.tipo) == std::string_view::npos)
            continue;
        const std::string numero = std::to_string(++cracha);
        const std::string pis = pisComDigito(1203450000ULL + 7919ULL * i);
        const std::string id = std::to_string(ids[i]);
        const char* valores[] = {numero.c_str(), pis.c_str(), id.c_str()};
        conexao.executar("update pessoas set cracha = $1, pis = $2 where id = $3::integer", 3, valores);
    }
}

// The social-security tables, minimum wages and the union's floor wage of the years the demo's payroll covers; a
// competence after the last table reads the last one, as the calculations do. The brackets are the official ones
// (progressive since March 2020), each year's from January, the minimum wage's change of May 2023 included; the
// demo's payslips and vacation receipts are calculated from these rows. The income-tax tables follow them.
void gravarTabelasFolha(TGravador& g, TADOConnection& conexao, int sindicato)
{
    struct TTabelaInssDemo
    {
        int ano, mes;
        const char* salarioMinimo;
        const char* faixas[4];
    };
    static constexpr TTabelaInssDemo tabelas[] = {
        {2020, 3, "1045.00", {"1045.00", "2089.60", "3134.40", "6101.06"}},
        {2021, 1, "1100.00", {"1100.00", "2203.48", "3305.22", "6433.57"}},
        {2022, 1, "1212.00", {"1212.00", "2427.35", "3641.03", "7087.22"}},
        // Portaria Interministerial MPS/MF nº 26, de 10/01/2023; from May the minimum wage of Lei 14.663/2023.
        {2023, 1, "1302.00", {"1302.00", "2571.29", "3856.94", "7507.49"}},
        {2023, 5, "1320.00", {"1320.00", "2571.29", "3856.94", "7507.49"}},
        // Portaria Interministerial MPS/MF nº 2, de 11/01/2024.
        {2024, 1, "1412.00", {"1412.00", "2666.68", "4000.03", "7786.02"}},
        // Portaria Interministerial MPS/MF nº 6, de 10/01/2025.
        {2025, 1, "1518.00", {"1518.00", "2793.88", "4190.83", "8157.41"}},
        // Portaria Interministerial MPS/MF nº 13, de 09/01/2026 (ceiling R$ 8.475,55).
        {2026, 1, "1621.00", {"1621.00", "2902.84", "4354.27", "8475.55"}},
    };
    static constexpr const char* aliquotas[] = {"7.5", "9", "12", "14"};
    for (const TTabelaInssDemo& t : tabelas)
    {
        const int id = g.inserir("tabela_inss",
                                 {{"ano", t.ano},
                                  {"mes", t.mes},
                                  {"percDiretores", Currency::fromInt(20)},
                                  {"percAutonomos", Currency::fromInt(20)},
                                  {"percCarreteiros", Currency::fromInt(20)},
                                  {"percCooperados", Currency::fromInt(20)}},
                                 "id");
        for (int i = 0; i < 4; ++i)
            g.inserir("tabela_inss_faixas", {{"idInss", id},
                                             {"faixa", Currency::fromDecimalText(t.faixas[i])},
                                             {"aliquota", Currency::fromDecimalText(aliquotas[i])}});
        g.inserir("fp_salario_minimo",
                  {{"ano", t.ano}, {"mes", t.mes}, {"salarioMinimo", Currency::fromDecimalText(t.salarioMinimo)}});
    }
    gravarTabelasIrrfDemo(g);
    const std::string id = std::to_string(sindicato);
    const char* valores[] = {"1850.00", id.c_str()};
    conexao.executar("update sindicatos set pisoSalarial = $1 where id = $2", 2, valores);
}

// The start of the latest acquisition period of someone admitted on `admissao` that is complete before `dia`: the
// periods run a year each from the admission.
TDateTime inicioAquisicaoCompletaEm(TDateTime admissao, TDateTime dia)
{
    int anos = 0;
    while (IncMonth(admissao, 12 * (anos + 2)) <= dia)
        ++anos;
    return IncMonth(admissao, 12 * anos);
}

// Vacation and recess histories and leave movements, so that the entitlement of each person reads real rows: the two
// latest complete acquisition periods taken (some leaving a balance of days), a sick leave, justified absences and an
// intern's recess. Only what started on or before `hoje` is written, and only one vacation runs today: the first
// member of the first team began the rest of his latest acquisition period three days ago, so the manager pages and
// his own pages meet a vacation in course. Each of these movements takes its days off the time clock.
void gravarFeriasDemo(TGravador& g, TADOConnection& conexao, const std::vector<TPessoaDemo>& pessoas,
                      const std::vector<int>& ids, TDateTime hoje)
{
    struct TSituacaoDemo
    {
        const char* codigo;
        const char* descricao;
    };
    for (const TSituacaoDemo& sit : {TSituacaoDemo{"FE", "Férias"}, TSituacaoDemo{"AF", "Afastado"},
                                     TSituacaoDemo{"RE", "Recesso"}, TSituacaoDemo{"FJ", "Falta justificada"}})
    {
        const char* valores[] = {sit.codigo, sit.descricao};
        conexao.executar("insert into tabela_situacoes (codigo, descricao) values ($1, $2) on conflict do nothing", 2,
                         valores);
    }
    g.inserir("tabela_movimentacoes", {{"codigo", "FE"},
                                       {"descricaoResumida", "Férias"},
                                       {"descricaoCompleta", "Férias"},
                                       {"codSituacao", "FE"},
                                       {"caracteristica", "G"},
                                       {"perdeFerias", "0"},
                                       {"influenciaPonto", "1"},
                                       {"ausenciaProgramado", "1"}});
    g.inserir("tabela_movimentacoes", {{"codigo", "RE"},
                                       {"descricaoResumida", "Recesso"},
                                       {"descricaoCompleta", "Recesso remunerado de estágio"},
                                       {"codSituacao", "RE"},
                                       {"caracteristica", "E"},
                                       {"perdeFerias", "0"},
                                       {"influenciaPonto", "1"},
                                       {"ausenciaProgramado", "1"}});
    // Leave paid by the employer for its first 15 days; six months in a row lose the acquisition period.
    g.inserir("tabela_movimentacoes", {{"codigo", "AD"},
                                       {"descricaoResumida", "Auxílio doença"},
                                       {"descricaoCompleta", "Afastamento por auxílio doença"},
                                       {"codSituacao", "AF"},
                                       {"caracteristica", "A"},
                                       {"diasRemuneracao", 15},
                                       {"perdeFerias", "1"},
                                       {"perdeFeriasPrazo", 6},
                                       {"perdeFeriasTipoPrazo", "M"},
                                       {"perdeFeriasTipoContagem", "C"},
                                       {"influenciaPonto", "1"},
                                       {"ausenciaProgramado", "1"}});
    g.inserir("tabela_movimentacoes", {{"codigo", "FJ"},
                                       {"descricaoResumida", "Falta justificada"},
                                       {"descricaoCompleta", "Falta justificada por atestado"},
                                       {"codSituacao", "FJ"},
                                       {"caracteristica", "J"},
                                       {"perdeFerias", "0"},
                                       // A vacation may be planned over it; the leaves stop a plan.
                                       {"permiteColisao", "1"},
                                       {"influenciaPonto", "1"},
                                       {"ausenciaProgramado", "1"}});
    const auto movimento = [&](int pessoa, const char* codigo, TDateTime inicio, TDateTime fim) {
        return g.inserir("pessoas_movimentacoes",
                         {{"idPessoa", pessoa},
                          {"codSituacao", codigo == std::string("AD") ? "AF" : codigo},
                          {"codMovimentacao", codigo},
                          {"dataInicial", inicio},
                          {"dataFinal", fim}},
                         "id");
    };

    size_t emFerias = pessoas.size();
    for (size_t i = 0; i < pessoas.size() && emFerias == pessoas.size(); ++i)
        if (pessoas[i].tipo == 'F' && pessoas[i].equipe == 0 && !pessoas[i].rescisao)
            emFerias = i;
    const TDateTime inicioFeriasHoje = hoje - 3;
    // A person is on one thing at a time: the leaves the manager pages show come first, then each vacation, then the
    // sick leave and the justified absence where they find free days.
    TAgendaDemo agenda(conexao, false);
    // Of the team members past the first four, the one whose latest complete acquisition period ended longest ago
    // has not taken it yet: its concession period is the nearest to its end.
    size_t vencendo = pessoas.size();
    TDateTime fimMaisAntigo = hoje;
    for (size_t i = 0, naEquipe = 0; i < pessoas.size(); ++i)
    {
        const TPessoaDemo& p = pessoas[i];
        if (p.tipo != 'F' || p.rescisao || p.gestor || p.equipe < 0 || ++naEquipe <= 4 ||
            IncMonth(p.admissao, 12) > hoje)
            continue;
        int anos = 1;
        while (IncMonth(p.admissao, 12 * (anos + 1)) <= hoje)
            ++anos;
        const TDateTime fim = IncMonth(p.admissao, 12 * anos) - 1;
        if (fim < fimMaisAntigo)
            fimMaisAntigo = fim, vencendo = i;
    }

    for (size_t i = 0; i < pessoas.size(); ++i)
    {
        const TPessoaDemo& p = pessoas[i];
        if (p.rescisao)
            continue;
        const int id = ids[i];
        // Complete acquisition periods so far; the one on vacation today counts those that ended before it began.
        int completos = 0;
        const TDateTime limite = i == emFerias ? inicioFeriasHoje : hoje + 1;
        while (IncMonth(p.admissao, 12 * (completos + 1)) < limite)
            ++completos;
        if (p.tipo == 'E')
        {
            // The first year's recess, taken whole three months after it; within the first year, five days from a
            // Monday about a month ago, in proportion to the months served.
            TDateTime gozo = IncMonth(p.admissao, 15);
            int dias = 30;
            if (completos < 1)
            {
                for (gozo = hoje - 35; DayOfTheWeek(gozo) != 1;)
                    gozo = gozo + 1;
                dias = 5;
                if (gozo <= p.admissao || !agenda.livre(id, gozo, gozo + (dias - 1)))
                    continue;
                agenda.marcar(id, gozo, gozo + (dias - 1));
            }
            else if (gozo + 30 > hoje)
                continue;
            const TDateTime fimGozo = gozo + (dias - 1);
            g.inserir("recessos", {{"idPessoa", id},
                                   {"dataInicioAquisicao", p.admissao},
                                   {"dataFimAquisicao", IncMonth(p.admissao, 12) - 1},
                                   {"dataInicioGozo", gozo},
                                   {"dataFimGozo", fimGozo},
                                   {"dataRetorno", fimGozo + (dias == 5 ? 3 : 1)},
                                   {"dataAvisoRecesso", gozo - 30},
                                   {"numDiasGozo", Currency::fromInt(dias)},
                                   {"idPessoasMovimentacoes", movimento(id, "RE", gozo, fimGozo)}});
            continue;
        }
        if (p.tipo != 'F')
            continue;
        for (int k = std::max(0, completos - 2); k < completos; ++k)
        {
            const TDateTime inicioAq = IncMonth(p.admissao, 12 * k);
            const TDateTime fimAq = IncMonth(p.admissao, 12 * (k + 1)) - 1;
            // Taken a few months into the next period; the latest one of every fourth person leaves 10 days.
            const bool hojeEmFerias = i == emFerias && k == completos - 1;
            // The manager's latest complete period is left for his plans; he took the one before it in the last
            // month of its concession period, so that his own receipt is among the payroll's months.
            if ((i == vencendo || p.gestor) && k == completos - 1)
                continue;
            TDateTime gozo = hojeEmFerias ? inicioFeriasHoje
                             : p.gestor   ? IncMonth(fimAq + 1, 11)
                                          : IncMonth(fimAq + 1, 2 + static_cast<int>(i % 5));
            const bool comSaldo = k == completos - 1 && i % 4 == 1;
            const int dias = comSaldo ? 20 : 30;
            // A vacation that would fall on a leave is taken a month and a half earlier.
            if (!agenda.livre(id, gozo, gozo + (dias - 1)))
                gozo = gozo - 45;
            if ((gozo + dias > hoje && !hojeEmFerias) || gozo <= fimAq || !agenda.livre(id, gozo, gozo + (dias - 1)))
                continue;
            agenda.marcar(id, gozo, gozo + (dias - 1));
            g.inserir("ferias", {{"idPessoa", id},
                                 {"tipoFerias", "N"},
                                 {"dataInicioAquisicao", inicioAq},
                                 {"dataFimAquisicao", fimAq},
                                 {"dataInicioGozo", gozo},
                                 {"dataFimGozo", gozo + (dias - 1)},
                                 {"dataRetorno", gozo + dias},
                                 {"dataAvisoFerias", gozo - 30},
                                 {"dataReciboFerias", gozo - 2},
                                 {"numDiasGozo", Currency::fromInt(dias)},
                                 {"saldo", Currency::fromInt(30 - dias)},
                                 {"idPessoasMovimentacoes", movimento(id, "FE", gozo, gozo + (dias - 1))}});
        }
        if (i % 7 == 3 && hoje - 100 > p.admissao && agenda.livre(id, hoje - 100, hoje - 61))
            movimento(id, "AD", hoje - 100, hoje - 61); // 40 days: the period is kept
        if (i % 7 == 5 && hoje - 60 > p.admissao && agenda.livre(id, hoje - 60, hoje - 59))
            movimento(id, "FJ", hoje - 60, hoje - 59);
    }
}

// Variable pay that the averages of vacation and 13th-salary pay read: overtime for every third employee and
// commissions for every fifth, paid in each closed payroll month.
void gravarSalarioVariavelDemo(TGravador& g, TADOConnection& conexao, const std::vector<TPessoaDemo>& pessoas,
                               const std::vector<int>& ids)
{
    struct TEventoDemo
    {
        const char* codigo;
        const char* nome;
        const char* tipoPesquisa; // the last months, or the purpose's own period
    };
    static constexpr TEventoDemo eventos[] = {{"HE50", "Horas extras 50%", "2"}, {"COMI", "Comissões", "1"}};
    for (const TEventoDemo& e : eventos)
    {
        g.inserir("fp_eventos",
                  {{"codigo", e.codigo}, {"nome", e.nome}, {"tipo", "V"}, {"basePrevSocial", "S"}, {"baseIRRF", "S"}});
        g.inserir("fp_salario_variavel", {{"evento", e.codigo},
                                          {"evento_compoesalario", "0"},
                                          {"ferias_incide", "1"},
                                          {"ferias_tipoPesquisa", e.tipoPesquisa},
                                          {"ferias_mediaMeses", 12},
                                          {"decimo_incide", "1"},
                                          {"decimo_tipoPesquisa", e.tipoPesquisa},
                                          {"decimo_mediaMeses", 12}});
    }
    const TPgResult processos = conexao.executar("select p.id from fp_processos p where p.processo = 'fol'"
                                                 " and p.fechado = '1' order by p.id");
    for (int k = 0; k < processos.linhas(); ++k)
    {
        const int processo = static_cast<int>(StrToInt(processos.valor(k, 0)));
        for (size_t i = 0; i < pessoas.size(); ++i)
        {
            const TPessoaDemo& p = pessoas[i];
            if (p.tipo != 'F' || p.rescisao)
                continue;
            if (i % 3 == 0)
                g.inserir("fp_calculado", {{"idProcesso", processo},
                                           {"idPessoa", ids[i]},
                                           {"Evento", "HE50"},
                                           {"Referencia", Currency::fromInt(4 + (k + static_cast<int>(i)) % 6)},
                                           {"Valor", Currency::fromInt(80 + 20 * ((k + static_cast<int>(i)) % 6))}});
            if (i % 5 == 0)
                g.inserir("fp_calculado", {{"idProcesso", processo},
                                           {"idPessoa", ids[i]},
                                           {"Evento", "COMI"},
                                           {"Referencia", Currency()},
                                           {"Valor", Currency::fromInt(300 + 50 * (k % 4))}});
        }
    }
}
// Benefits: the transport voucher the team members hold, a food voucher every employee and intern holds, and two the
// company offers under a concession formula, one that grants it to every paid person and one that grants it to
// nobody; each holder's movements of the last three closed payroll months.
void gravarBeneficiosDemo(TGravador& g, TADOConnection& conexao, const std::vector<TPessoaDemo>& pessoas,
                          const std::vector<int>& ids, TDateTime hoje)
{
    conexao.executar("update beneficios set tipoBeneficio = 'VT', benFuncionario = '1', benEstagiario = '1', "
                     "benTitular = '1' where codigo = 'VT1'");
    for (const auto& [codigo, nome, texto] :
         {std::tuple{"BCVR", "Concessão do vale-refeição", "resultado := colaborador.remuneracao > 0"},
          std::tuple{"BCPS", "Concessão do plano de saúde", "resultado := colaborador.remuneracao > 1000000"}})
        g.inserir("formulas", {{"codigo", codigo},
                               {"nome", nome},
                               {"finalidade", "CF"},
                               {"idUsuarioCadastro", 0},
                               {"dataCadastro", hoje},
                               {"tipoRetorno", "B"},
                               {"formula", texto}});
    const auto beneficio = [&](const char* codigo, const char* nome, const char* tipo, const Variant& formula) {
        g.inserir("beneficios", {{"codigo", codigo},
                                 {"nome", nome},
                                 {"tipoBeneficio", tipo},
                                 {"benTitular", "1"},
                                 {"benDependente", "1"},
                                 {"dataInicioVigencia", IncMonth(hoje, -60)},
                                 {"benFuncionario", "1"},
                                 {"benEstagiario", "1"},
                                 {"codFormulaConcessao", formula}});
    };
    beneficio("VA1", "Vale-alimentação", "VA", Variant::Null());
    beneficio("VR1", "Vale-refeição", "VR", Variant("BCVR"));
    beneficio("PS1", "Plano de saúde", "PS", Variant("BCPS"));

    const TPgResult processos =
        conexao.executar("select p.id, c.ano, c.mes from fp_processos p join competencias c on c.id = p.idCompetencia "
                         "where p.processo = 'fol' and p.fechado = '1' order by c.ano desc, c.mes desc limit 3");
    std::set<int> comTransporte;
    const TPgResult transporte = conexao.executar("select idPessoa from pessoas_beneficios where codBeneficio = 'VT1'");
    for (int k = 0; k < transporte.linhas(); ++k)
        comTransporte.insert(static_cast<int>(StrToInt(transporte.valor(k, 0))));
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const TPessoaDemo& p = pessoas[i];
        if ((p.tipo != 'F' && p.tipo != 'E') || p.rescisao)
            continue;
        g.inserir("pessoas_beneficios", {{"idPessoa", ids[i]}, {"codBeneficio", "VA1"}, {"dataInicio", p.admissao}});
        const bool transporte = comTransporte.count(ids[i]) > 0;
        for (int k = 0; k < processos.linhas(); ++k)
        {
            const TDateTime data = EncodeDate(static_cast<int>(StrToInt(processos.valor(k, 1))),
                                              static_cast<int>(StrToInt(processos.valor(k, 2))), 5);
            if (data < p.admissao)
                continue;
            const auto movimento = [&](const char* codigo, const char* servico, int total, Currency colaborador) {
                g.inserir("ben_movimentacao_mensal", {{"idPessoa", ids[i]},
                                                      {"idProcesso", static_cast<int>(StrToInt(processos.valor(k, 0)))},
                                                      {"codBeneficio", codigo},
                                                      {"dataMovimentacao", data},
                                                      {"codigoServico", servico},
                                                      {"numParcela", 1},
                                                      {"totalParcelas", 1},
                                                      {"valorColaborador", colaborador},
                                                      {"valorContraPartida", Currency::fromInt(total) - colaborador},
                                                      {"valorTotal", Currency::fromInt(total)},
                                                      {"complemento", "Recarga mensal"}});
            };
            movimento("VA1", "ALIM-01", 600, Currency::fromInt(60));
            // The worker bears the transport voucher up to 6 % of the base salary (Lei 7.418/1985, art. 4º,
            // parágrafo único).
            if (transporte)
                movimento("VT1", "TRANSP-01", 220,
                          std::min(Currency::fromInt(132), Currency::fromDouble(p.remuneracao.toDouble() * 0.06)));
        }
    }
}
} // namespace

// The work-scale roster offers three months and every action; vacations are planned up to two months past the last
// closed payroll month, and may be split. Of the manager's own vacation plans one was cancelled and one made by the
// personnel department. On his teams' charts: members whose latest acquisition period is still to be taken, with a
// plan across two months that sells ten days, a cancelled plan and a plan three months ahead; a justified absence
// a vacation may overlap (the leaves stop one); a member under notice. Every active employee has the twelfths of
// his open acquisition periods in this month's payroll competence.
void gravarPlanejamentoDemo(TGravador& g, TADOConnection& conexao, const std::vector<TPessoaDemo>& pessoas,
                            const std::vector<int>& ids, TDateTime hoje)
{
    conexao.executar("update portal_configuracao set qtdMesesPlanejamento = 3, qtdMesesPermitePlanejamento = 2, "
                     "alterarEscalaHorario = '1', "
                     "lancarFolgaAusencia = '1', desfazerAlteracoes = '1'");
    if (g.contar("fp_parametros_gerais") == 0)
        g.inserir("fp_parametros_gerais", {{"feriasFracionadas", "1"}});
    else
        conexao.executar("update fp_parametros_gerais set feriasFracionadas = '1'");
    int gestor = 0;
    for (size_t i = 0; i < ids.size(); ++i)
        if (pessoas[i].tipo == 'F' && pessoas[i].gestor)
        {
            gestor = ids[i];
            for (const auto& [meses, status] : {std::pair{4, "C"}, std::pair{5, "A"}})
            {
                const TDateTime gozo = IncMonth(hoje, meses);
                const TDateTime aquisicao = inicioAquisicaoCompletaEm(pessoas[i].admissao, gozo);
                g.inserir("ferias_planejamento", {{"idPessoa", ids[i]},
                                                  {"mes", MonthOf(gozo)},
                                                  {"ano", YearOf(gozo)},
                                                  {"adiantamento13", "1"},
                                                  {"abonoPecuniario", "0"},
                                                  {"dataInicioAquisicao", aquisicao},
                                                  {"dataFimAquisicao", IncMonth(aquisicao, 12) - 1},
                                                  {"dataInicioGozo", gozo},
                                                  {"dataRetorno", gozo + 10},
                                                  {"numDiasGozo", 10},
                                                  {"status", status}});
            }
        }

    // The team members past the first four (whom the other pages' stories use), in the generator's order; those whose
    // latest complete acquisition period has no vacation yet, the most recently completed first.
    struct TMembro
    {
        int id;
        TDateTime admissao, inicioAq, fimAq;
    };
    std::vector<TMembro> membros, aTirar;
    for (size_t i = 0, naEquipe = 0; i < ids.size(); ++i)
    {
        const TPessoaDemo& p = pessoas[i];
        if (p.tipo != 'F' || p.rescisao || p.gestor || p.equipe < 0 || ++naEquipe <= 4)
            continue;
        int anos = 0;
        while (IncMonth(p.admissao, 12 * (anos + 1)) <= hoje)
            ++anos;
        const TMembro m{ids[i], p.admissao, IncMonth(p.admissao, 12 * std::max(0, anos - 1)),
                        IncMonth(p.admissao, 12 * anos) - 1};
        membros.push_back(m);
        const std::string id = std::to_string(m.id), inicio = FormatDateTime("yyyy-mm-dd", m.inicioAq);
        const char* valores[] = {id.c_str(), inicio.c_str()};
        if (anos > 0 && conexao.executar("select 1 from ferias where idPessoa = $1::integer and "
                                         "dataInicioAquisicao = $2::date",
                                         2, valores)
                                .linhas() == 0)
            aTirar.push_back(m);
    }
    std::stable_sort(aTirar.begin(), aTirar.end(),
                     [](const TMembro& a, const TMembro& b) { return a.fimAq > b.fimAq; });
    TAgendaDemo agenda(conexao, false);
    const auto segundaDesde = [](TDateTime dia) {
        while (DayOfTheWeek(dia) != 1)
            dia = dia + 1;
        return dia;
    };
    struct TPlanoDemo
    {
        TDateTime inicio;
        int dias, abono;
        const char* status;
    };
    const TDateTime esteMes = DateOf(StartOfTheMonth(hoje));
    const TPlanoDemo planos[] = {{segundaDesde(IncMonth(esteMes, 1) + 17), 20, 10, "A"},
                                 {segundaDesde(IncMonth(esteMes, 2)), 30, 0, "C"},
                                 {segundaDesde(IncMonth(esteMes, 3) + 4), 30, 0, "A"}};
    std::vector<int> planejados;
    for (size_t k = 0; k < std::size(planos) && k < aTirar.size(); ++k)
    {
        const TPlanoDemo& pl = planos[k];
        const TMembro& m = aTirar[k];
        if (!agenda.livre(m.id, pl.inicio, pl.inicio + (pl.dias - 1)))
            continue;
        planejados.push_back(m.id);
        g.inserir("ferias_planejamento", {{"idPessoa", m.id},
                                          {"mes", MonthOf(pl.inicio)},
                                          {"ano", YearOf(pl.inicio)},
                                          {"numDiasGozo", pl.dias},
                                          {"numDiasGozoOri", 30},
                                          {"adiantamento13", "0"},
                                          {"abonoPecuniario", pl.abono ? "1" : "0"},
                                          {"diasAbonoPecuniario", pl.abono},
                                          {"dataInicioAquisicao", m.inicioAq},
                                          {"dataFimAquisicao", m.fimAq},
                                          {"dataInicioGozo", pl.inicio},
                                          {"dataInicioGozoOri", pl.inicio},
                                          {"dataAvisoFerias", pl.inicio - 30},
                                          {"dataReciboFerias", pl.inicio - 2},
                                          {"dataRetorno", pl.inicio + pl.dias},
                                          {"idGestor", gestor ? Variant(gestor) : Variant::Null()},
                                          {"dataHoraPlanejamento", hoje - 6 + 10.0 / 24},
                                          {"status", pl.status}});
    }

    // The first unplanned member got notice five days ago; the next was excused for two days three weeks ago.
    size_t proximo = 0;
    const auto outro = [&]() -> const TMembro* {
        while (proximo < membros.size() &&
               std::find(planejados.begin(), planejados.end(), membros[proximo].id) != planejados.end())
            ++proximo;
        return proximo < membros.size() ? &membros[proximo++] : nullptr;
    };
    if (const TMembro* m = outro())
        g.inserir("rescisoes_aviso", {{"idPessoa", m->id},
                                      {"dataInicio", hoje - 5},
                                      {"dataFim", hoje + 24},
                                      {"iniciativa", "E"},
                                      {"avisoPrevio", "T"},
                                      {"observacao", "Aviso prévio trabalhado."},
                                      {"status", "A"}});
    const TDateTime falta = segundaDesde(hoje - 21);
    for (const TMembro* m = outro(); m; m = outro())
        if (m->admissao < falta && agenda.livre(m->id, falta, falta + 1))
        {
            g.inserir("pessoas_movimentacoes", {{"idPessoa", m->id},
                                                {"codSituacao", "FJ"},
                                                {"codMovimentacao", "FJ"},
                                                {"dataInicial", falta},
                                                {"dataFinal", falta + 1}});
            break;
        }

    // Twelfths of this month's payroll competence, as the payroll leaves them for every active employee: the
    // running acquisition period with its months (a month's last 15 days or more count as one), and the latest
    // complete period while no vacation of it was taken or its vacation left days.
    const std::string data = "date '" + FormatDateTime("yyyy-mm-dd", hoje) + "'";
    conexao.executar(
        "insert into pessoas_periodos_aquisitivos (idPessoa, mes, ano, dataIni, dataFim, faltas, avos) "
        "select x.id, " +
        std::to_string(MonthOf(hoje)) + ", " + std::to_string(YearOf(hoje)) +
        ", x.inicio, (x.inicio + interval '1 year' - interval '1 day')::date, 0, x.avos from (select p.id, a.inicio, "
        "case when a.n = a.anos then (extract(year from age(" +
        data + ", a.inicio)) * 12 + extract(month from age(" + data + ", a.inicio)) + case when extract(day from age(" +
        data +
        ", a.inicio)) >= 15 then 1 else 0 end)::int else 12 end avos from pessoas p cross join lateral (select "
        "extract(year from age(" +
        data +
        ", p.dataAdmissao::date))::int anos) k cross join lateral (select n, k.anos, (p.dataAdmissao::date + n * "
        "interval '1 year')::date inicio from generate_series(greatest(k.anos - 1, 0), k.anos) n) a where "
        "p.tipoPessoa in ('F', 'S') and p.inativo = '0' and p.dataAdmissao <= " +
        data + " and (p.dataRescisao is null or p.dataRescisao > " + data +
        ") and (a.n = a.anos or not exists (select 1 from ferias f where f.idPessoa = p.id and "
        "f.dataInicioAquisicao::date = a.inicio and coalesce(f.saldo, 0) = 0))) x where x.avos > 0");
}

// What the employee home and its pages read: notices (one for everybody with an attachment, one for a department,
// one that ended yesterday, one for a listed person, one already read), phones and extensions, salary changes, a
// planned vacation and an intern's planned recess, and the installation's settings of the birthday panel, the
// staff directory and the benefits.
void gravarHomeColaboradorDemo(TGravador& g, TADOConnection& conexao, const std::vector<TPessoaDemo>& pessoas,
                               const std::vector<int>& ids, TDateTime hoje)
{
    conexao.executar("update portal_configuracao set acesso_painel_aniv = '''F'',''E'',''S''', "
                     "dadosListaRamais = 'A', exibirBeneficiosEmpresa = '1'");
    const auto aviso = [&](const char* titulo, const std::string& texto, TDateTime inicio, const Variant& fim,
                           const Variant& departamento) {
        return g.inserir("portal_quadroAvisos",
                         {{"dataCadastro", inicio},
                          {"dataInicio", inicio},
                          {"dataFim", fim},
                          {"publica", "S"},
                          {"titulo", titulo},
                          {"texto", texto},
                          {"codDepartamento", departamento}},
                         "id");
    };
    const int todos = aviso("Campanha de vacinação contra a gripe",
                            "A vacinação contra a gripe acontece no refeitório, das 8h às 17h, até o fim da próxima "
                            "semana. A vacina é gratuita para todos os colaboradores.\nTraga a sua carteira de "
                            "vacinação.",
                            hoje - 2, Variant::Null(), Variant::Null());
    g.inserir("portal_quadroAvisos_anexos", {{"idportal_quadroAvisos", todos},
                                             {"nomeAnexo", "calendario-vacinacao.txt"},
                                             {"dataAnexo", hoje - 2},
                                             {"usuarioAnexo", "rh"},
                                             {"arquivoAnexo", std::string("Vacinação: das 8h às 17h.\n")}});
    aviso("Inventário do almoxarifado",
          "O almoxarifado fecha para inventário na sexta-feira. As requisições de material feitas até quinta-feira, "
          "às 16h, são atendidas antes do fechamento.",
          hoje - 1, Variant::Null(), Variant(pessoas.front().codDepartamento));
    aviso("Inscrições para a brigada de incêndio",
          "Estão abertas as inscrições para a nova turma da brigada de incêndio, até " +
              FormatDateTime("dd/mm/yyyy", hoje - 1) +
              ". O curso é dado no horário de trabalho; inscreva-se com a equipe de Segurança do Trabalho.",
          hoje - 20, Variant(hoje - 1), Variant::Null());
    const int pessoal = aviso("Atualize seus dados cadastrais",
                              "Confira no portal os seus dados pessoais e avise o departamento pessoal de qualquer "
                              "mudança de endereço, telefone ou estado civil.",
                              hoje, Variant::Null(), Variant::Null());
    g.inserir("portal_avisos_pessoas", {{"idAviso", pessoal}, {"idPessoa", ids.front()}});
    // The welcome went out with the portal, and everybody has read it since.
    const int lido = aviso("Boas-vindas ao portal",
                           "Este é o Portal do Colaborador da Aurora Demonstração. Nele você consulta os seus "
                           "recibos de pagamento e de férias, o informe de rendimentos e o espelho de ponto, e mantém "
                           "os seus dados em dia. Em caso de dúvida, procure o departamento pessoal.",
                           hoje - 5, Variant::Null(), Variant::Null());
    for (const int id : ids)
        g.inserir("portal_avisos_lidos", {{"idAviso", lido}, {"idPessoa", id}, {"dataLeitura", hoje - 4}});

    const TDateTime primeiraFolha = IncMonth(StartOfTheMonth(DateOf(hoje)), -13);
    TDateTime reajuste = EncodeDate(YearOf(primeiraFolha), 5, 1);
    if (reajuste > primeiraFolha)
        reajuste = IncMonth(reajuste, -12);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        conexao.executar("update pessoas set fone_ddd = '19', fone_numero = '" + std::to_string(32000000 + i * 1111) +
                         "', ramal = '" + std::to_string(200 + i) + "' where id = " + std::to_string(ids[i]));
        if (pessoas[i].tipo != 'F' && pessoas[i].tipo != 'E')
            continue;
        // The last raise came with the union's collective agreement (its base month, May) before the payroll's
        // first month, so that every payslip pays the new salary; nobody had a raise before being hired.
        if (pessoas[i].admissao >= reajuste)
            continue;
        g.inserir("func_alteracaosalario",
                  {{"idPessoa", ids[i]},
                   {"dataAlteracao", reajuste},
                   {"salarioAnterior", Currency::fromDouble(pessoas[i].remuneracao.toDouble() * 0.9)},
                   {"salarioNovo", pessoas[i].remuneracao}});
    }
    // The third of the active employees whose birthday falls in the boards' window (yesterday and 29 days on) keeps
    // his name off the lists.
    int naJanela = 0;
    const TDateTime ontem = DateOf(hoje) - 1;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const TPessoaDemo& p = pessoas[i];
        if (p.tipo != 'F' || p.rescisao)
            continue;
        const int mes = MonthOf(p.nascimento), diaMes = DayOf(p.nascimento);
        const auto aniversarioEm = [&](int ano) {
            return mes == 2 && diaMes == 29 && !IsLeapYear(ano) ? EncodeDate(ano, 3, 1) : EncodeDate(ano, mes, diaMes);
        };
        TDateTime aniversario = aniversarioEm(YearOf(ontem));
        if (aniversario < ontem)
            aniversario = aniversarioEm(YearOf(ontem) + 1);
        if (aniversario - ontem <= 29 && ++naJanela == 3)
        {
            g.executar("update pessoas set portal_exibirListaAniversario = '0' where id = $1", Variant(ids[i]));
            break;
        }
    }

    const TDateTime gozo = IncMonth(hoje, 2);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        if (pessoas[i].tipo == 'F' && pessoas[i].gestor)
            g.inserir("ferias_planejamento",
                      {{"idPessoa", ids[i]},
                       {"mes", MonthOf(gozo)},
                       {"ano", YearOf(gozo)},
                       {"adiantamento13", "0"},
                       {"dataInicioAquisicao", inicioAquisicaoCompletaEm(pessoas[i].admissao, gozo)},
                       {"dataFimAquisicao", IncMonth(inicioAquisicaoCompletaEm(pessoas[i].admissao, gozo), 12) - 1},
                       {"dataInicioGozo", gozo},
                       {"dataRetorno", gozo + 20},
                       {"numDiasGozo", 20},
                       {"status", "A"}});
        if (pessoas[i].tipo == 'E')
        {
            // In the intern's current recess period: the latest recess's while its 30 days are not all taken, the
            // next one after it, the one from admission before any recess. It returns on the next weekday.
            const std::string id = std::to_string(ids[i]);
            const TDateTime inicioAq(static_cast<double>(StrToInt(
                conexao
                    .executar("select coalesce((select case when sum(r.numDiasGozo) >= 30 then "
                              "max(r.dataFimAquisicao)::date + 1 else r.dataInicioAquisicao::date end from recessos r "
                              "where r.idPessoa = " +
                              id +
                              " group by r.dataInicioAquisicao order by r.dataInicioAquisicao desc limit 1), "
                              "p.dataAdmissao::date) - date '1899-12-30' from pessoas p where p.id = " +
                              id)
                    .valor(0, 0))));
            const auto planejar = [&](TDateTime inicio, TDateTime aquisicao, int dias) {
                TDateTime retorno = inicio + dias;
                while (DayOfTheWeek(retorno) > 5)
                    retorno = retorno + 1;
                g.inserir("recessos_planejamento", {{"idPessoa", ids[i]},
                                                    {"mes", MonthOf(inicio)},
                                                    {"ano", YearOf(inicio)},
                                                    {"dataInicioAquisicao", aquisicao},
                                                    {"dataFimAquisicao", IncMonth(aquisicao, 12) - 1},
                                                    {"dataInicioGozo", inicio},
                                                    {"dataAvisoRecesso", inicio - 30},
                                                    {"dataRetorno", retorno},
                                                    {"numDiasGozo", dias}});
            };
            planejar(gozo, inicioAq, 15);
            // And ten days early in the next period, which the intern's own list shows while no recess of that
            // period is taken (a plan of a period with a recess already taken leaves it).
            TDateTime seguinte = StartOfTheMonth(IncMonth(inicioAq, 14));
            while (DayOfTheWeek(seguinte) > 5)
                seguinte = seguinte + 1;
            planejar(seguinte, IncMonth(inicioAq, 12), 10);
        }
    }
    gravarPlanejamentoDemo(g, conexao, pessoas, ids, hoje);
}

// The portal keeps passwords in the suite's scrambled form, in code page 1252 like every stored secret.
std::string senhaArmazenada(const std::string& senha)
{
    return AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto()));
}

namespace
{

// The portal's configuration: modules, the company's settings, the password reminder's e-mails, the portal's settings
// and logo, the workflow flows and the documents' templates. Rows an administrator already wrote are kept.
void gravarConfiguracaoDemo(TADOConnection& conexao, TGravador& g, const TOpcoesDemo& opcoes)
{
    for (const TModulo& m : MODULOS)
    {
        const char* codigo = m.codigo;
        if (conexao.executar("select 1 from modulos where codigo = $1", 1, &codigo).linhas() == 0)
            g.inserir("modulos", {{"codigo", m.codigo}, {"nome", m.nome}, {"ativo", "1"}});
    }
    if (g.contar("configuracoes") == 0)
        g.inserir("configuracoes", {{"id", 1},
                                    {"mascaraDepartamento", "99.999"},
                                    {"regimeEmpresa", "E"},
                                    // Any name but the schema's own makes it a test database: no e-mail leaves it.
                                    {"SchemaProducao", opcoes.producao ? UpperCase(conexao.parametros().esquema)
                                                                       : std::string("PRODUCAO")},
                                    {"email_remetente", "portal@quorinax-demo.example"}});
    // The password reminder's e-mails: the password tag receives the one-time link to the change page.
    for (const auto& [codigo, nome, tabela, portal] :
         {std::tuple{"LSCO", "Lembrete de senha do colaborador", "pessoas", "Portal do Colaborador"},
          std::tuple{"LSCA", "Lembrete de senha do candidato", "candidatos", "Portal do Candidato"}})
        if (conexao.executar("select 1 from modelo_emails where codigo = $1", 1, &codigo).linhas() == 0)
            g.inserir("modelo_emails",
                      {{"codigo", codigo},
                       {"nome", nome},
                       {"rotina", "Lembrete de senha do portal"},
                       {"assunto", std::string("Nova senha do ") + portal},
                       {"texto", std::string("Olá, <") + tabela + ".nome>!\n\nRecebemos um pedido de nova senha do " +
                                     portal +
                                     ". Para cadastrar a sua nova senha, acesse o endereço abaixo em até "
                                     "uma hora (ele vale uma única vez):\n\n<" +
                                     tabela +
                                     ".portal_senha>\n\nSe você não fez esse pedido, desconsidere esta "
                                     "mensagem: a sua senha atual continua valendo."}});
    conexao.executar("update portal_configuracao set codEmailColaborador = 'LSCO' where codEmailColaborador is null");
    conexao.executar("update portal_configuracao set codEmailCandidato = 'LSCA' where codEmailCandidato is null");
    if (g.contar("portal_configuracao") == 0)
        g.inserir("portal_configuracao", {{"id", 1},
                                          {"campologin", "cpf"},
                                          {"diasexpiracaosenha", 0},
                                          {"senha_tamanhoMin", DEMO_SENHA_TAMANHO_MIN},
                                          {"senha_qtdMinNumero", DEMO_SENHA_MIN_NUMEROS},
                                          {"senha_qtdMinCaracEsp", DEMO_SENHA_MIN_ESPECIAIS},
                                          {"logarCandColab", "1"},
                                          {"diasAcessoRescisao", 30},
                                          {"codEmailColaborador", "LSCO"},
                                          {"codEmailCandidato", "LSCA"},
                                          {"verAniversarios", "1"},
                                          {"permitirVisualizarSalario", "1"}});
    conexao.executar("update portal_configuracao set logomarca = decode('" + std::string(LOGO_DEMO_HEX) +
                     "', 'hex') where logomarca is null");
    // The flows employees may start from the portal: of the three that the workflow stand-in of scripts/demo
    // offers, the first two.
    if (g.contar("portal_qdm_fluxos") == 0)
        for (int fluxo : {1, 2})
            g.inserir("portal_qdm_fluxos", {{"id_fluxo", fluxo}});
    // Managers justify up to a whole working day of a member's (eight hours: a day's medical certificate of any of
    // the demo's schedules fits), and not their own days.
    conexao.executar("update portal_configuracao set qtdHorasJustificativas = coalesce(qtdHorasJustificativas, "
                     "timestamp '1899-12-30 08:00'), justificarGestor = coalesce(justificarGestor, '0')");
    // The documents print on the templates the program ships.
    preencherModelosPortal(conexao);
}

// What the people rows point at: schooling levels, authority levels, the union with its payroll tables, the payment
// group, the company with its establishments, departments and positions.
struct TCadastrosDemo
{
    std::vector<int> escolaridades;
    int sindicato = 0;
    int grupo = 0;
    int estabelecimentos[2] = {};
};

// The countries of the nationality, birth and address selects, with their eSocial codes (the tax authority's table
// of countries): Brazil, its neighbours and the countries most of its immigrants come from. A table already filled
// is kept as it is.
void gravarPaisesDemo(TGravador& g)
{
    if (g.contar("tabela_paises") > 0)
        return;
    static constexpr std::pair<const char*, const char*> paises[] = {
        {"023", "Alemanha"},      {"040", "Angola"},         {"063", "Argentina"},      {"069", "Austrália"},
        {"087", "Bélgica"},       {"097", "Bolívia"},        {"105", "Brasil"},         {"127", "Cabo Verde"},
        {"149", "Canadá"},        {"158", "Chile"},          {"160", "China"},          {"169", "Colômbia"},
        {"190", "Coreia do Sul"}, {"199", "Cuba"},           {"239", "Equador"},        {"245", "Espanha"},
        {"249", "Estados Unidos"}, {"275", "França"},        {"334", "Guiné-Bissau"},   {"337", "Guiana"},
        {"341", "Haiti"},         {"361", "Índia"},          {"383", "Israel"},         {"386", "Itália"},
        {"399", "Japão"},         {"431", "Líbano"},         {"493", "México"},         {"495", "Moçambique"},
        {"528", "Nigéria"},       {"573", "Países Baixos"},  {"586", "Paraguai"},       {"589", "Peru"},
        {"603", "Polônia"},       {"607", "Portugal"},       {"628", "Reino Unido"},    {"676", "Rússia"},
        {"720", "São Tomé e Príncipe"}, {"728", "Senegal"},  {"744", "Síria"},          {"756", "África do Sul"},
        {"767", "Suíça"},         {"770", "Suriname"},       {"831", "Ucrânia"},        {"845", "Uruguai"},
        {"850", "Venezuela"}};
    for (const auto& [codigo, nome] : paises)
        g.inserir("tabela_paises", {{"nome", nome}, {"cod_eSocial", codigo}});
}

TCadastrosDemo gravarCadastrosDemo(TADOConnection& conexao, TGravador& g, const TEmpresaDemo& e)
{
    TCadastrosDemo r;
    gravarPaisesDemo(g);
    const std::pair<const char*, const char*> graus[] = {{"Ensino fundamental completo", "05"},
                                                         {"Ensino médio completo", "07"},
                                                         {"Ensino superior incompleto", "08"},
                                                         {"Ensino superior completo", "09"}};
    int ordem = 0;
    for (const auto& [nome, caged] : graus)
        r.escolaridades.push_back(
            g.inserir("tabela_grauescolaridades", {{"nome", nome}, {"ordem", ++ordem}, {"codCaged", caged}}, "id"));
    g.inserir("niveis_alcadas", {{"codigo", "01"}, {"nome", "Diretoria"}, {"status", "A"}});
    g.inserir("niveis_alcadas", {{"codigo", "02"}, {"nome", "Gerência"}, {"status", "A"}});
    r.sindicato = g.inserir("sindicatos",
                            {{"numInscricao", cnpjComDigitos(61234567, 1)},
                             {"nome", "Sindicato dos Trabalhadores da Demonstração"},
                             {"mesReajuste", 5}},
                            "id");
    gravarTabelasFolha(g, conexao, r.sindicato);
    r.grupo = g.inserir("fp_grupos_pagamento", {{"nome", "Mensalistas"}, {"tipoFolha", "M"}}, "id");

    // The company, its two establishments and its departments.
    g.inserir("hierarquias", {{"codigo", "01"},
                              {"nome", "Aurora Demonstração Indústria e Comércio Ltda."},
                              {"nomeFantasia", "Aurora Demonstração"},
                              {"tipoInscricao", "1"},
                              {"numInscricao", e.cnpjMatriz},
                              {"end_logradouro", "Avenida das Indústrias Fictícias"},
                              {"end_numero", "1000"},
                              {"end_bairro", "Distrito Industrial Demo"},
                              {"end_cidade", "Campinas"},
                              {"end_uf", "SP"},
                              {"end_cep", "13069000"},
                              {"email", "contato@quorinax-demo.example"},
                              // The ERP's company and branch of the EPI requests.
                              {"ctb_codEmpresa", "001"},
                              {"ctb_codFilial", "001"}});
    for (const TDepartamentoDemo& d : e.departamentos)
        g.inserir("departamentos", {{"codigo", d.codigo}, {"nome", d.nome}});
    const int estabelecimentos[] = {g.inserir("estabelecimentos",
                                              {{"codHierarquia", "01"},
                                               {"nome", "Matriz Campinas"},
                                               {"tipoInscricao", "1"},
                                               {"numInscricao", e.cnpjMatriz},
                                               {"end_logradouro", "Avenida das Indústrias Fictícias"},
                                               {"end_numero", "1000"},
                                               {"end_bairro", "Distrito Industrial Demo"},
                                               {"end_cep", "13069000"}},
                                              "id"),
                                    g.inserir("estabelecimentos",
                                              {{"codHierarquia", "01"},
                                               {"nome", "Filial Sumaré"},
                                               {"tipoInscricao", "1"},
                                               {"numInscricao", e.cnpjFilial},
                                               {"end_logradouro", "Rua dos Armazéns Imaginários"},
                                               {"end_numero", "250"},
                                               {"end_bairro", "Parque Logístico Demo"},
                                               {"end_cep", "13170000"}},
                                              "id")};
    r.estabelecimentos[0] = estabelecimentos[0];
    r.estabelecimentos[1] = estabelecimentos[1];
    for (const TCargoDemo& c : e.cargos)
        g.inserir("cargos", {{"codigo", c.codigo},
                             {"nome", c.nome},
                             {"codNivelAlcadaPadrao", c.codigo == "0001"   ? "01"
                                                      : c.codigo == "0002" ? "02"
                                                                           : ""}});
    return r;
}

// The people, each with a portal password of their own, whose logins go into `logins`; answers their ids, in the
// order of `e.pessoas`.
std::vector<int> gravarPessoasDemo(TGravador& g, const TEmpresaDemo& e, const TCadastrosDemo& cad,
                                   const TOpcoesDemo& opcoes, TDateTime hoje, std::vector<TLoginDemo>& logins)
{
    // The people, each with a portal password of their own. One employee has never changed the password the
    // company gave, so a visitor meets the forced change at the first login.
    std::vector<int> ids;
    bool senhaPadraoMarcada = false;
    for (const TPessoaDemo& p : e.pessoas)
    {
        const std::string senha = opcoes.gerarSenha();
        const bool senhaPadrao = !senhaPadraoMarcada && std::string_view(p.papel) == "Colaborador (Administrativo)";
        senhaPadraoMarcada = senhaPadraoMarcada || senhaPadrao;
        TValoresLinha campos = {
            {"tipoPessoa", std::string(1, p.tipo)},
            {"codigo", p.codigo},
            {"nome", p.nome},
            {"apelido", p.apelido},
            {"sexo", p.sexo},
            {"estadoCivil", p.estadoCivil},
            {"cpf", p.cpf},
            {"dataNascimento", p.nascimento},
            {"email", p.email},
            {"emailEmpresa", p.emailEmpresa},
            {"celular_DDD", "19"},
            {"celular_Numero", p.celular},
            {"end_logradouro", p.logradouro},
            {"end_numero", p.numero},
            {"end_bairro", p.bairro},
            {"end_cidade", p.cidade},
            {"end_uf", p.uf},
            {"end_cep", p.cep},
            {"idEscolaridade", cad.escolaridades[p.escolaridade]},
            {"codHierarquia", "01"},
            {"idEstabelecimento", cad.estabelecimentos[p.estabelecimento]},
            {"codDepartamento", p.codDepartamento},
            {"codCargo", p.codCargo},
            {"codNivelAlcada", p.codCargo == "0001" ? "01"
                               : p.gestor           ? "02"
                                                    : ""},
            {"remuneracao", p.remuneracao},
            {"tipoSalario", "0"},
            {"dataAdmissao", p.admissao},
            {"idSindicato", p.tipo == 'F' || p.tipo == 'E' ? Variant(cad.sindicato) : Variant::Null()},
            // The eSocial category the vacation and recess rules ask: a plain employee, and an intern.
            {"codCategoriaESocial", p.tipo == 'F'   ? Variant(std::string("101"))
                                    : p.tipo == 'E' ? Variant(std::string("901"))
                                                    : Variant::Null()},
            {"idGrupoPagamento", p.tipo == 'R' || p.tipo == 'A' ? Variant::Null() : Variant(cad.grupo)},
            {"inativo", p.rescisao ? "1" : "0"},
            {"dataRescisao", p.rescisao ? Variant(*p.rescisao) : Variant::Null()},
            {"portal_senha", senhaArmazenada(senha)},
            // A password the person has already set, except for the one who lands on the forced-change page.
            {"portal_dataAltSenha", senhaPadrao ? Variant::Null() : Variant(hoje - 10)},
            {"portal_exibirListaAniversario", "1"}};
        if (p.tipo == 'T')
        {
            campos.emplace_back("aposentado", "1");
            campos.emplace_back("pub_tipoAposentadoria", "2");
            campos.emplace_back("pub_dataAposentadoria", IncMonth(hoje, -48));
        }
        if (p.tipo == 'P')
        {
            campos.emplace_back("pub_tipoPensionista", "2");
            campos.emplace_back("pub_nomeServOrigem", "Servidor Instituidor da Demonstração");
            campos.emplace_back("pub_cpfservOrigem", cpfComDigitos(123456780));
        }
        if (p.tipo == 'S')
            campos.emplace_back("dataAdmissaoServPub", p.admissao);
        if (p.tipo == 'E')
            campos.emplace_back("data_termino_estagio", IncMonth(p.admissao, 24) - 1);
        ids.push_back(g.inserir("pessoas", campos, "id"));
        logins.push_back(
            {senhaPadrao ? std::string(PERFIL_SENHA_PADRAO) : std::string(p.papel), p.nome, p.cpf, senha, false});
    }
    return ids;
}

// The two teams led by the one manager, their members' movements, and what the manager runs for his first team (EPI
// requests, goals, course interests) and the evaluations and surveys.
void gravarEquipesEAvaliacoesDemo(TADOConnection& conexao, TGravador& g, const TEmpresaDemo& e,
                                  const std::vector<int>& ids, TDateTime hoje)
{
    // Two teams led by the one manager.
    std::vector<int> equipes;
    for (const TEquipeDemo& eq : e.equipes)
        equipes.push_back(g.inserir(
            "gpe_equipes", {{"codigo", eq.codigo}, {"nome", eq.nome}, {"codDepartamento", eq.codDepartamento}}, "id"));
    for (size_t i = 0; i < e.pessoas.size(); ++i)
    {
        const TPessoaDemo& p = e.pessoas[i];
        if (p.gestor)
            for (size_t k = 0; k < equipes.size(); ++k)
                g.inserir("gpe_equipes_gestores",
                          {{"idPessoa", ids[i]}, {"idEquipe", equipes[k]}, {"ordem", static_cast<int>(k)}});
        if (p.equipe >= 0)
            g.inserir("gpe_equipes_pessoas", {{"idPessoa", ids[i]}, {"idEquipe", equipes[p.equipe]}});
    }
    gravarEquipesDemo(g, e, ids, equipes, DateOf(hoje));
    {
        // The manager's EPI requests for members of his first team.
        int gestor = 0;
        std::vector<int> membros;
        const TPessoaDemo* primeiro = nullptr;
        for (size_t i = 0; i < e.pessoas.size(); ++i)
        {
            const TPessoaDemo& p = e.pessoas[i];
            if (p.gestor)
                gestor = ids[i];
            else if (p.equipe == 0 && !p.rescisao)
            {
                membros.push_back(ids[i]);
                primeiro = primeiro ? primeiro : &p;
            }
        }
        if (primeiro)
        {
            gravarEpiDemo(g, gestor, membros, primeiro->codCargo, primeiro->codDepartamento, DateOf(hoje));
            gravarMetasDemo(g, conexao, gestor, equipes[0], membros, primeiro->codDepartamento, DateOf(hoje));
            gravarCursosInteresseDemo(g, conexao, gestor, membros, DateOf(hoje));
        }
    }

    {
        // Evaluations and surveys: the printed employee of the production team, two of his peers, the manager.
        TPessoasAvaliacaoDemo av;
        for (size_t i = 0; i < e.pessoas.size(); ++i)
        {
            const TPessoaDemo& p = e.pessoas[i];
            if (p.gestor)
                av.gestor = ids[i];
            else if (p.papel == "Colaborador (equipe Produção)" && !p.rescisao)
            {
                if (!av.colaborador)
                {
                    av.colaborador = ids[i];
                    av.codCargo = p.codCargo;
                }
                else if (av.pares.size() < 2)
                    av.pares.push_back(ids[i]);
            }
            else if (p.papel == "Colaborador (Recursos Humanos)" && !av.outro)
                av.outro = ids[i];
        }
        av.codDepartamentos = {"02001", "02002"};
        gravarAvaliacaoDemo(g, av, DateOf(hoje));
    }
}

// Payroll months: every month closed and released to the portal except the current one, which is open; its monthly
// payroll is already calculated and released, so that the vacation that began this month has its receipt.
void gravarCompetenciasDemo(TGravador& g, const TEmpresaDemo& e, int grupo)
{
    for (size_t i = 0; i < e.competencias.size(); ++i)
    {
        const auto [ano, mes] = e.competencias[i];
        const bool atual = i + 1 == e.competencias.size();
        const int competencia = g.inserir("competencias", {{"ano", ano}, {"mes", mes}}, "id");
        const TDateTime inicio = EncodeDate(ano, mes, 1);
        const TDateTime fim = EndOfTheMonth(inicio);
        const auto processo = [&](const char* codigo, const char* complemento, TDateTime pagamento) {
            const bool calculado = !atual || std::string_view(codigo) == "fol";
            g.inserir("fp_processos", {{"idCompetencia", competencia},
                                       {"idGrupoPagamento", grupo},
                                       {"processo", codigo},
                                       {"complemento", complemento},
                                       {"dataInicio", inicio},
                                       {"dataFim", DateOf(fim)},
                                       {"dataPagamento", pagamento},
                                       {"fechado", atual ? "0" : "1"},
                                       {"calculado", calculado ? "1" : "0"},
                                       {"dataCalculo", calculado ? Variant(DateOf(fim) - 3) : Variant::Null()},
                                       {"liberadoPortal", calculado ? "1" : "0"}});
        };
        processo("fol", "Folha mensal", ProximoDiaUtil(DateOf(fim) + 5));
        if (mes == 11)
            processo("a13", "Adiantamento de 13º salário", EncodeDate(ano, 11, 30));
        if (mes == 12)
            processo("f13", "13º salário", EncodeDate(ano, 12, 20));
    }
}

// The HR staff's own user, whose group may keep the report templates.
TLoginDemo gravarAdministradorDemo(TGravador& g, const TOpcoesDemo& opcoes)
{
    const int grupoAdmin = g.inserir("grupos_usuario", {{"nome", "Administradores do portal"}}, "id");
    g.inserir("grupos_acessos", {{"idGrupo", grupoAdmin},
                                 {"rotina", "repositorio_relatorios"},
                                 {"operacao", "ACE"},
                                 {"codModulo", "GR"},
                                 {"acesso", "1"}});
    const std::string senhaAdmin = opcoes.gerarSenha();
    g.inserir("usuarios", {{"nome", "Administrador"},
                           {"usuario", "admin"},
                           {"idGrupo", grupoAdmin},
                           {"senha", senhaArmazenada(senhaAdmin)},
                           {"email", "admin@demo.example"},
                           {"status", "A"}});
    return {PERFIL_ADMIN_RELATORIOS, "Administrador", "admin", senhaAdmin, true};
}

} // namespace

TResultadoDemo carregarDemo(TADOConnection& conexao, const TOpcoesDemo& opcoes)
{
    verificarBanco(conexao);
    const TDateTime hoje = DateOf(opcoes.hoje);
    const TEmpresaDemo e = gerarEmpresaDemo(hoje);
    TGravador g(conexao);
    TResultadoDemo resultado;

    {
        TTransacao transacao(conexao);
        // Two loads at once would both see an empty table; the lock makes the second wait and then refuse.
        conexao.Execute("lock table pessoas in exclusive mode");
        if (const int64_t n = g.contar("pessoas"); n > 0)
            throw EDemoRecusada("O banco já possui " + std::to_string(n) +
                                " pessoas cadastradas; a empresa de demonstração só é carregada num banco vazio, "
                                "criado por \"quorinax db init\".");

        // One loader per area, in this order: each area's rows point at what the ones before it wrote, and the ids
        // the tests and the printed logins rely on follow from the order.
        gravarConfiguracaoDemo(conexao, g, opcoes);
        const TCadastrosDemo cad = gravarCadastrosDemo(conexao, g, e);
        const std::vector<int> ids = gravarPessoasDemo(g, e, cad, opcoes, hoje, resultado.logins);
        resultado.pessoas = static_cast<int>(ids.size());
        gravarPontoDemo(conexao, g, e.pessoas, ids);
        gravarEquipesEAvaliacoesDemo(conexao, g, e, ids, hoje);
        gravarFeriasDemo(g, conexao, e.pessoas, ids, hoje);
        gravarHomeColaboradorDemo(g, conexao, e.pessoas, ids, hoje);

        gravarVisao(g, "COL", PONTOS_COLABORADOR);
        gravarVisao(g, "GES", PONTOS_GESTOR);
        gravarVisao(g, "CAN", PONTOS_CANDIDATO);

        gravarCompetenciasDemo(g, e, cad.grupo);
        gravarSalarioVariavelDemo(g, conexao, e.pessoas, ids);
        gravarBeneficiosDemo(g, conexao, e.pessoas, ids, hoje);
        gravarRecibosFeriasDemo(conexao, g, cad.grupo);

        gravarRelogioDemo(conexao, g, e, ids, hoje);
        gravarFolhaDemo(conexao, cad.grupo);
        resultado.pessoas += gravarDirfDemo(conexao, g, e.pessoas, ids, hoje);
        fecharFolhaDemo(conexao, g);

        gravarRecrutamentoDemo(conexao, g, e, ids, cad.escolaridades[1], opcoes.gerarSenha, hoje, resultado.logins);
        resultado.cpfNovoCandidato = e.cpfNovoCandidato;
        resultado.logins.push_back(gravarAdministradorDemo(g, opcoes));

        marcarDestaques(resultado.logins);
        if (opcoes.antesDeConfirmar)
            opcoes.antesDeConfirmar(resultado);
        transacao.confirmar();
    }
    return resultado;
}

std::string textoLoginsDemo(const std::vector<TLoginDemo>& logins, bool apenasDestaques)
{
    std::string texto = PadR("Perfil", 32, " ") + PadR("Nome", 34, " ") + PadR("Login", 14, " ") + "Senha\n";
    for (const TLoginDemo& l : logins)
        if (l.destaque || !apenasDestaques)
            texto += PadR(l.perfil, 32, " ") + PadR(l.nome, 34, " ") + PadR(l.login, 14, " ") + l.senha + "\n";
    return texto;
}
