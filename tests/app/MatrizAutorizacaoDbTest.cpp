// Who opens which page of the portal, and that no page shows what is not its viewer's. Every page class the program
// registers (its own list of pages, every area's) has a row below (a page without one fails the test): the login it
// needs and the access point that opens it. Each page is opened, as a menu entry would, by every kind of session of the
// fixture: anonymous, an employee whose view allows every point, an employee whose view allows none, a manager (also
// logged in as employee, as the login does) and a candidate. A page opens exactly for the sessions with its login and
// point, and an opened page shows nothing of the people who are not the viewer: another person's CPF, e-mail, phone,
// salary, notice or name. The manager's pages add their rows here, with the member they hold as the "team" and "another
// person's" data. Each person has a payslip, a vacation, an income statement and a clock period of her own, so that
// the document and time-clock pages have something of everybody's to show or to keep back; a page that lists its
// viewer's (or her team's) documents must show them.
#include "IWApplication.h"
#include "IWHTMLTag.h"
#include "LinhaTeste.h"
#include "LinkGrade.h"
#include "Paginas.h"
#include "ServidorQdm.h"
#include "Texto.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoTeste.h"
#include "uEmissaoRelatorioPortal.h"
#include "uEncrypt.h"
#include "uLoginRepositorio.h"
#include "uQDMUserSession.h"
#include "wRepositorioRelatorios.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace
{
// The id of the link the grid wrote in the cell of that id, or "" when the cell holds none.
std::string linkDaCelula(const std::string& pagina, const std::string& celula)
{
    const size_t td = pagina.find("id=\"" + celula + "\"");
    const size_t fim = pagina.find("</td>", td);
    const size_t a = td == std::string::npos ? td : pagina.find("<a id=\"", td);
    if (a == std::string::npos || a > fim)
        return "";
    return pagina.substr(a + 7, pagina.find('"', a + 7) - (a + 7));
}

struct TLinhaMatriz
{
    const char* classe;
    TNivelAcesso nivel;
    // The points of which any one opens the page (none: its login alone).
    TPontosAcesso pontosAcesso;
    // A check of the page's own refuses it to everybody on a portal that has its connection (the setup page).
    bool soSemConexao = false;
    // A page of the manager's team: the manager may read her team member's name on it (never his CPF, contacts or
    // salary, and nothing of the person of another team).
    bool daEquipe = false;
    // What the page, as it opens for a session it admits, shows of the viewer's own documents (or of her team's).
    const char* mostra = "";
};

const TLinhaMatriz kMatriz[] = {
    {"TWebIndex", aAnonimo, ""},
    {"TWebPrincipal", aAnonimo, ""},
    {"TWebConexao", aAnonimo, "", true},
    {"TWebManutencao", aAnonimo, ""},
    {"TWebAcessoNegado", aAnonimo, ""},
    {"TWebAtalhoInexistente", aAnonimo, ""},
    {"TWebPortalColaborador", aAnonimo, ""},
    {"TWebAlterarSenhaNaoLogado", aAnonimo, ""},
    {"TWebLembrarSenha", aAnonimo, ""},
    {"TWebHomeColaborador", aColaborador, ""},
    {"TWebHomeColaboradorQuadroAvisos", aColaborador, "quadro_avisos"},
    {"TwebHomeColaboradorQuadroAniversariantes", aColaborador, "quadro_aniversariantes"},
    {"TWebHomeColaboradorDadosPessoais", aColaborador, "dados_pessoais"},
    {"TWebHomeColaboradorDadosDocumentos", aColaborador, "dados_documentos"},
    {"TWebHomeColaboradorMovimentacoes", aColaborador, "fol_movimentacoes"},
    {"TWebHomeColaboradorListaContatos", aColaborador, "lista_contatos"},
    {"TWebAlterarSenhaLogado", aColaborador, "alterar_senha"},
    {"TWebHomeColaboradorDadosProfissionais", aColaborador, "dados_profissionais"},
    {"TwebHomeColaboradorDadosSalariais", aColaborador, "dados_salariais"},
    {"TWebHomeColaboradorDadosTreinamentos", aColaborador, "dados_treinamento"},
    {"TwebHomeColaboradorListaBeneficios", aColaborador, "beneficios"},
    {"TWebHomeColaboradorListaMovimentoBeneficios", aColaborador, "beneficios"},
    {"TWebHomeGestor", aGestor, "", false, true},
    {"TWebHomeGestorPerfilEquipe", aGestor, "perfil_equipe_gestor", false, true},
    {"TWebHomeGestorPerfilEquipeDetalhe", aGestor, "perfil_equipe_gestor", false, true},
    {"TWebHomeGestorAnotacoes", aGestor, "gestor_anotacoes", false, true},
    {"TWebHomeGestorRequisicaoEPI", aGestor, "requisicao_epi", false, true},
    // Opened from the request list, on its point.
    {"TwebHomeGestorRequisicaoEPIDetalhe", aGestor, "requisicao_epi", false, true},
    {"TWebHomeGestorRequisicaoEPIItem", aGestor, "requisicao_epi", false, true},
    {"TWebMostrarPDFColaborador", aColaborador, ""},
    {"TWebMostrarPDFGestor", aGestor, "", false, true},
    {"TWebHomeColaboradorBatimentoPonto", aColaborador, "batimento_ponto"},
    {"TWebHomeColaboradorEspelhoPonto", aColaborador, "espelho_ponto", false, false, "07:41"},
    {"TWebHomeGestorEspelhoPontoEquipe", aGestor, "espelho_ponto_equipe", false, true},
    {"TWebHomeGestorEmissaoEspelhoPonto", aGestor, "espelho_ponto_equipe", false, true},
    {"TWebHomeGestorConsultaIrregularidades", aGestor, "irregularidades_equipe", false, true},
    // Opened from the team mirror or the irregularities list, on either page's point.
    {"TWebHomeGestorJustificativaPonto", aGestor, {"espelho_ponto_equipe", "irregularidades_equipe"}, false, true},
    {"TWebLoginRepositorio", aAnonimo, ""},
    {"TWebRepositorioRelatorios", aAdmin, ""},
    {"TWebHomeColaboradorEmissaoReciboPagamento", aColaborador, "rel_recibo_pagamento", false, false, "Loja Centro"},
    {"TWebHomeGestorEmissaoReciboPagamentoEquipe", aGestor, "rel_recibo_pagamento_equipe", false, true, "Folha Bruno"},
    {"TWebHomeColaboradorEmissaoReciboFerias", aColaborador, "rel_recibo_ferias", false, false, "02/01/2022"},
    {"TWebHomeGestorEmissaoReciboFeriasEquipe", aGestor, "rel_recibo_ferias_equipe", false, true, "BRUNO MEMBRO"},
    {"TWebHomeColaboradorEmissaoRendimentos", aColaborador, "rel_rendimentos", false, false, "Loja Centro"},
    {"TWebHomeGestorEmissaoRelacaoSalariosEquipe", aGestor, "relacao_salarios", false, true},
    {"TWebPortalCandidato", aAnonimo, ""},
    {"TWebHomeCandidato", aCandidato, "", false, false, "Operador de teste"},
    {"TWebHomeCandidatoListaProcesso", aCandidato, "processos_seletivos", false, false, "Operador de teste"},
    // Opened from the home and from the list: the login alone, as the home needs.
    {"TWebHomeCandidatoDetalheProcesso", aCandidato, ""},
    {"TWebHomeCandidatoParticiparProcesso", aCandidato, ""},
    {"TWebHomeCandidatoProcessos", aCandidato, "processos_candidato"},
    {"TWebHomeCandidatoDetalheProcessoCandidato", aCandidato, "processos_candidato"},
    {"TWebMostrarPDFCandidato", aCandidato, ""},
    // The résumé's steps: the candidate's own row, each step on its point (the first on the résumé's).
    {"TwebCadastroCandidatoDadosPessoais", aCandidato, "editar_curriculo", false, false, "Dados pessoais"},
    {"TwebCadastroCandidatoEnderecoContato", aCandidato, "cadastro_Endereco_contato"},
    {"TwebCadastroCandidatoPerfilApresentacao", aCandidato, "cadastro_perfil_apresentacao"},
    {"TwebCadastroCandidatoDisponibilidade", aCandidato, "cadastro_disponibilidade"},
    {"TWebCadastroCandidatoCurriculo", aCandidato, "cadastro_curriculo"},
    {"TwebCadastroCandidatoAtributos", aCandidato, "cadastro_atributos"},
    {"TWebCadastroCandidatoHabilidades", aCandidato, "cadastro_habilidades"},
    {"TwebCadastroCandidatoCompetencias", aCandidato, "cadastro_competencias"},
    {"TwebCadastroCandidatoIdiomas", aCandidato, "cadastro_idiomas"},
    // The admission's steps: the candidate's own person row of kind "C", each step on its point (the first on the
    // admission's).
    {"TWebComplementarCadastroCandidatoDadosPessoais", aCandidato, "complementar_cadastro", false, false,
     "Dados pessoais"},
    {"TWebComplementarCadastroCandidatoEnderecoContato", aCandidato, "complemento_endereco_contato"},
    {"TWebComplementarCadastroCandidatoDocsFiliacao", aCandidato, "complemento_docs_filiacao"},
    {"TWebComplementarCadastroCandidatoDependentes", aCandidato, "complemento_dependetes"},
    {"TWebComplementarCadastroCandidatoPensionistas", aCandidato, "complemento_pensionistas"},
    {"TWebCadastroCandidatoCursosFormacao", aCandidato, "cadastro_cursos_formacao"},
    {"TwebCadastroCandidatoExperiencias", aCandidato, "cadastro_experiencias_prof"},
    {"TwebCadastroCandidatoPretensoesCargos", aCandidato, "cadastro_pretencao_cargo"},
    {"TWebHomeGestorPlanejamentoEscala", aGestor, "planejamento_escala", false, true},
    {"TWebGestorVencimentoFeriaslEquipe", aGestor, "ferias_a_vencer_equipe", false, true, "BRUNO"},
    {"TWebHomeGestorPlanejamentoFeriasLista", aGestor, "ferias_Planejamento_equipe", false, true},
    {"TWebHomeGestorPlanejamentoRecessoLista", aGestor, "planejamento_recesso", false, true},
    // Opened from a cell of their chart; opened alone they show no one.
    {"TWebHomeGestorPlanejamentoFerias", aGestor, "ferias_Planejamento_equipe", false, true},
    {"TWebHomeGestorPlanejamentoRecesso", aGestor, "planejamento_recesso", false, true},
    {"TWebHomeColaboradorPlanejamentoFeriasLista", aColaborador, "ferias_Planejamento", false, false, "01/09/2099"},
    {"TWebHomeColaboradorPlanejamentoRecessoLista", aColaborador, "ferias_Planejamento"},
    {"TWebHomeColaboradorAvalDesempenhoLista", aColaborador, "aval_desempenho", false, false, "Avaliação 2099"},
    {"TWebHomeGestorAvalDesempenhoLista", aGestor, "aval_desempenho", false, true, "Avaliação 2099"},
    // Opened from the lists with a pair; opened alone they show no questionnaire.
    {"TWebHomeColaboradorAvalDesempenho", aColaborador, "aval_desempenho"},
    {"TWebHomeGestorAvalDesempenho", aGestor, "aval_desempenho", false, true},
    {"TWebHomeColaboradorPesquisaClima", aColaborador, "pesquisa_clima", false, false, "Clima 2099"},
    {"TWebHomeColaboradorHistoricoAvaliacao", aColaborador, "historico_avaliacao", false, false, "Avaliação 2023"},
    {"TWebHomeGestorHistResultAvaliacao", aGestor, "hist_result_avaliacao", false, true},
    // Opened from the histories with an evaluation; opened alone they show no questionnaire.
    {"TWebHomeColaboradorVisualizarHistAvaliacao", aColaborador, "historico_avaliacao"},
    {"TWebHomeGestorVisualizarHistAvaliacao", aGestor, "hist_result_avaliacao", false, true},
    {"TWebHomeGestorMetas", aGestor, "metas_individuais_coletivas", false, true, "Meta de Bruno"},
    // Opened from the goals list, on its point.
    {"TWebHomeGestorMetasAfericao", aGestor, "metas_individuais_coletivas", false, true},
    {"TWebHomeColaboradorCursosInteresse", aColaborador, "cursos_interesse", false, false, "Curso de Mariana"},
    // Opened from the employee's list, on its point.
    {"TWebHomeColaboradorCursosInteresseDetalhe", aColaborador, "cursos_interesse"},
    {"TWebHomeGestorCursosInteresse", aGestor, "cursos_interesse", false, true, "Curso de Bruno"},
    // Opened from the manager's list, on its point.
    {"TWebHomeGestorCursosInteresseDetalhe", aGestor, "cursos_interesse", false, true},
    {"TWebHomeColaboradorQDMSolicitacao", aColaborador, "qdm_solicitacao_fluxos"},
    {"TWebHomeColaboradorQDMSolicitacoesAtivas", aColaborador, "qdm_solicitacoes_ativas"},
    {"TWebHomeColaboradorQDMMinhasSolicitacoes", aColaborador, "qdm_minhas_solicitacoes"},
    // Opened from the start page and from both task lists.
    {"TWebHomeColaboradorQDMForm", aColaborador,
     {"qdm_solicitacao_fluxos", "qdm_solicitacoes_ativas", "qdm_minhas_solicitacoes"}},
};

// Every access point of the rows.
std::vector<std::string> todosOsPontos()
{
    std::vector<std::string> pontos;
    for (const TLinhaMatriz& l : kMatriz)
        pontos.insert(pontos.end(), l.pontosAcesso.nomes.begin(), l.pontosAcesso.nomes.end());
    return pontos;
}

struct TSessaoMatriz
{
    const char* nome;
    // The login of /qx-teste/entrar (empty: none).
    const char* entrada;
    int32_t idPessoa;
    bool comPontos;
};

const TSessaoMatriz kSessoes[] = {
    {"anônima", "", 0, false},
    {"colaboradora", "colaborador", 1, true},
    {"colaboradora sem acessos", "colaborador", 1, false},
    {"gestora", "gestor", 1, true},
    {"candidata", "candidato", 5, true},
    {"administradora sem o direito", "admin", 0, false},
    {"candidato B", "candidato", 6, true},
};

bool temLogin(const TSessaoMatriz& s, TNivelAcesso nivel)
{
    const std::string e = s.entrada;
    switch (nivel)
    {
    case aAnonimo:
        return true;
    case aColaborador:
        return e == "colaborador" || e == "gestor";
    case aGestor:
        return e == "gestor";
    case aCandidato:
        return e == "candidato";
    case aAdmin:
        // The one administration login of the sessions belongs to a user without the repository's right.
        return false;
    default:
        return false;
    }
}

class MatrizAutorizacaoDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarPaginas();
        registrarRotasTeste();
        // The viewer (1) leads team 10, where 2 works; 3 is in another team; 5 is a candidate. Birthdays of the
        // others fall far from any 30-day window of today, so no page has a reason to name them.
        conexao->Execute(
            "insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf, email, fone_ddd, fone_numero, "
            "remuneracao, dataNascimento) values "
            "(1, '1', 'MARIANA GESTORA SOUZA', 'F', '0', '52998224725', 'mariana@exemplo.com', '11', '34567890', "
            "5000, current_date - interval '40 years'), "
            "(2, '2', 'BRUNO MEMBRO DA EQUIPE', 'F', '0', '39053344705', 'bruno@exemplo.com', '21', '23456789', "
            "7777.77, current_date + interval '4 months' - interval '30 years'), "
            "(3, '3', 'OTAVIO DE OUTRA EQUIPE', 'F', '0', '71428793860', 'otavio@exemplo.com', '31', '98761234', "
            "8888.88, current_date + interval '5 months' - interval '30 years'), "
            "(5, '5', 'EVELINA CANDIDATA LIMA', 'C', '0', '11144477735', 'evelina@exemplo.com', '41', '87654321', "
            "0, current_date + interval '6 months' - interval '25 years')");
        conexao->Execute("insert into gpe_equipes (id, codigo, nome) values (10, '01', 'Vendas'), (30, '03', 'Outra')");
        conexao->Execute("insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 10, 0)");
        conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (1, 10), (2, 10), (3, 30)");
        conexao->Execute("insert into portal_quadroAvisos (id, dataCadastro, dataInicio, publica, titulo, texto) "
                         "values (1, current_date, current_date, 'S', 'Aviso pessoal de Otavio', 'Só para ele')");
        conexao->Execute("insert into portal_avisos_pessoas (idAviso, idPessoa) values (1, 3)");
        conexao->Execute("insert into portal_quadroAvisos_anexos (id, idportal_quadroAvisos, nomeAnexo, dataAnexo, "
                         "usuarioAnexo, arquivoAnexo) values (1, 1, 'holerite-otavio.pdf', current_date, 'rh', 'X')");
        documentosDeCadaUm();
        pontoDeCadaUm();
        selecaoDeCadaUm();
        planejamentoDeCadaUm();
        avaliacaoDeCadaUm();
        metasECursosDeCadaUm();
    }

    // An evaluation of questionnaire Q01 with one category and one grade question (id * 10 + 1) in which Mariana
    // evaluates herself, Bruno evaluates Otavio and Otavio Bruno, each with a grade of his own; `colunas` are the
    // evaluation row's columns beyond its id and questionnaire. A finished one (answers' status 3) also keeps each
    // person's final result.
    void avaliacaoDosTres(int id, std::map<std::string, std::string> colunas, int statusResposta)
    {
        const std::string aval = std::to_string(id), pergunta = std::to_string(id * 10 + 1);
        colunas["id"] = aval;
        colunas["tipoavaliacao"] = "'3'";
        colunas["codquestionario"] = "'Q01'";
        colunas["tipocalculoindividual"] = "'S'";
        colunas["tipocalculomedia"] = "'S'";
        linha("avaliacoes_desempenho", colunas);
        linha("aval_categorias", {{"id", aval}, {"idavaliacao", aval}, {"nome", "'Geral'"}, {"ordem", "1"}});
        linha("aval_perguntas", {{"id", pergunta},
                                 {"idcategoria", aval},
                                 {"pergunta", "'Colabora com a equipe?'"},
                                 {"tipopergunta", "'N'"},
                                 {"ordem", "1"},
                                 {"obrigatoria", "'1'"},
                                 {"peso", "1"}});
        for (const auto& [par, avaliador, avaliado, nota] :
             {std::tuple{1, 1, 1, "7.25"}, std::tuple{2, 2, 3, "3.75"}, std::tuple{3, 3, 2, "9.75"}})
        {
            const std::string matriz = std::to_string(id * 100 + par);
            linha("avaliacao_matriz_pessoas", {{"id", matriz},
                                               {"idavaliacao", aval},
                                               {"idpessoaavaliador", std::to_string(avaliador)},
                                               {"idpessoaavaliado", std::to_string(avaliado)},
                                               {"pesoavaliador", "1"},
                                               {"statusresposta", std::to_string(statusResposta)},
                                               {"gestoravaliador", avaliador == 1 ? "'1'" : "'0'"},
                                               {"gestoravaliado", "'0'"}});
            linha("aval_respostas", {{"idmatriz", matriz}, {"idpergunta", pergunta}, {"valor", nota}});
            if (statusResposta == 3)
                linha("aval_resultadofinal",
                      {{"idavaliacao", aval}, {"idpessoa", std::to_string(avaliado)}, {"media", nota}});
        }
    }

    // An open evaluation the manager sees in full, a finished one with the same pairs answered in full, and a survey.
    void avaliacaoDeCadaUm()
    {
        linha("modelo_questionarios", {{"codigo", "'Q01'"}, {"nome", "'Desempenho'"}, {"modelo", "'A'"}});
        avaliacaoDosTres(1,
                         {{"nome", "'Avaliação 2099'"},
                          {"status", "'I'"},
                          {"datalimite", "'2099-12-31'"},
                          {"datacarregamento", "'2024-01-02'"},
                          {"gestorresultado", "'1'"},
                          {"gestorresultadofinal", "'1'"},
                          {"gestordetalhesresultado", "'1'"},
                          {"gestordetalheresultadofinal", "'1'"},
                          {"gestorexibirnotasmedia", "'1'"}},
                         2);
        avaliacaoDosTres(2,
                         {{"nome", "'Avaliação 2023'"},
                          {"status", "'F'"},
                          {"datalimite", "'2023-12-31'"},
                          {"datacarregamento", "'2023-01-02'"}},
                         3);
        // A named survey with a row for each of them.
        linha("pesquisas", {{"id", "1"},
                            {"nome", "'Clima 2099'"},
                            {"status", "'I'"},
                            {"datalimite", "'2099-12-31'"},
                            {"anonima", "'N'"},
                            {"codquestionario", "'Q01'"}});
        linha("pesq_categorias", {{"id", "1"}, {"idpesquisa", "1"}, {"nome", "'Ambiente'"}, {"ordem", "1"}});
        linha("pesq_perguntas", {{"id", "31"},
                                 {"idcategoria", "1"},
                                 {"pergunta", "'Como está o ambiente?'"},
                                 {"tipopergunta", "'A'"},
                                 {"ordem", "1"},
                                 {"obrigatoria", "'0'"},
                                 {"peso", "1"}});
        for (int pessoa : {1, 2, 3})
        {
            linha("pesq_clima_matriz_pessoas", {{"id", std::to_string(300 + pessoa)},
                                                {"idpesquisa", "1"},
                                                {"idpessoaavaliador", std::to_string(pessoa)},
                                                {"pesoavaliador", "1"},
                                                {"statusresposta", "2"}});
            linha("pesq_respostas",
                  {{"idmatriz", std::to_string(300 + pessoa)},
                   {"idpergunta", "31"},
                   {"aberta", pessoa == 1 ? "'Resposta da Mariana'" : "'Resposta de Bruno e Otavio'"}});
        }
    }

    // Each person has a goal and a course-interest request of her own. Goals: each is the target of a planned one;
    // Otavio's has a responsible outside Mariana's team.
    void metasECursosDeCadaUm()
    {
        conexao->Execute("insert into gpe_faixas (codigo, descricao) values ('F1', 'Faixas');"
                         "insert into gpe_indicadores (codigo, codFaixa, nome, tipoIndicador) values "
                         "('P', 'F1', 'Vendas', 'P')");
        for (const auto& [pessoa, nome, responsavel] :
             {std::tuple{1, "Meta de Mariana", 1}, std::tuple{2, "Meta de Bruno", 3},
              std::tuple{3, "Meta de Otavio", 3}})
            linha("gpe_metas", {{"nome", q(nome)},
                                {"codindicador", "'P'"},
                                {"datainicial", "'2026-01-01'"},
                                {"datafinal", "'2026-12-31'"},
                                {"idresponsavelmeta", std::to_string(responsavel)},
                                {"valormeta", "100"},
                                {"datavaloraferido", "'2026-01-01'"},
                                {"status", "'P'"},
                                {"tipoabrangencia", "'I'"},
                                {"idpessoameta", std::to_string(pessoa)}});
        for (const auto& [pessoa, nome] :
             {std::pair{1, "Curso de Mariana"}, std::pair{2, "Curso de Bruno"}, std::pair{3, "Curso de Otavio"}})
            linha("web_req_cursosinteresse", {{"idpessoainteresse", std::to_string(pessoa)},
                                              {"idpessoacadastro", std::to_string(pessoa)},
                                              {"nomecurso", q(nome)},
                                              {"nometreinamento", "'Turma livre'"},
                                              {"nomeentidade", "'Entidade livre'"},
                                              {"datahoracadastro", "current_timestamp"},
                                              {"status", "'N'"}});
    }

    // Evelina (5) and Rafael (6) are candidates, each enrolled in a closed process of their own; one process is open
    // to both.
    void selecaoDeCadaUm()
    {
        conexao->Execute(
            "insert into candidatos (id, nome, cpf, dataCadastro, status, sinalizado, emailPessoal) values "
            "(5, 'EVELINA CANDIDATA LIMA', '11144477735', current_date, 'P', '0', 'evelina@exemplo.com'), "
            "(6, 'RAFAEL CANDIDATO NUNES', '86288366757', current_date, 'P', '0', 'rafael@exemplo.com');"
            "insert into sel_processos (id, nome, tipo, status, dataInicio, disponivelPortal, entradaCandPortal) "
            "values (1, 'Operador de teste', 'G', 'A', current_date, '1', '1'), "
            "(2, 'Seleção reservada da Evelina', 'G', 'F', current_date, '1', '1'), "
            "(3, 'Seleção sigilosa do Rafael', 'G', 'F', current_date, '1', '1');"
            "insert into cand_processos (idCandidato, idProcesso, status, formaInscricao) values "
            "(5, 2, 'P', 'C'), (6, 3, 'P', 'C');"
            // Rafael's résumé lists.
            "insert into cand_cursos (idCandidato, inst_nome, nivel, entradaMes, entradaAno) values "
            "(6, 'ESCOLA DO RAFAEL', 10, 3, 2015);"
            "insert into cand_experiencias (idCandidato, nomeEmpresa, entradaMes, entradaAno, nomeCargo) values "
            "(6, 'EMPRESA DO RAFAEL', 1, 2016, 'Vendedor');"
            "insert into cand_cargospretendidos (idCandidato, descCargo) values (6, 'Vaga do RAFAEL')");
        // Both candidates are being admitted, each with a person row of kind "C" of his own.
        conexao->Execute("update pessoas set idCandidato = 5 where id = 5");
        conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf, email, idCandidato) values "
                         "(6, '6', 'RAFAEL CANDIDATO NUNES', 'C', '0', '86288366757', 'rafael@exemplo.com', 6)");
    }

    // Each person has a vacation plan, a recess plan and a scale of her own, and 12 twelfths of vacation in the open
    // payroll competence, so that the planning pages have something of everybody's to show or to keep back.
    void planejamentoDeCadaUm()
    {
        linha("pt_escalas", {{"codigo", "'SEM'"}, {"nome", "'Semanal'"}, {"status", "'A'"}, {"tipoescala", "'S'"}});
        linha("fp_processos", {{"id", "299"},
                               {"idcompetencia", "100"},
                               {"processo", "'fol'"},
                               {"idgrupopagamento", "1"},
                               {"fechado", "'0'"},
                               {"datainicio", "'2024-03-01'"},
                               {"datafim", "'2024-03-31'"}});
        for (int pessoa : {1, 2, 3})
        {
            const std::string id = std::to_string(pessoa), dia = std::to_string(pessoa);
            linha("ferias_planejamento", {{"idpessoa", id},
                                          {"datainiciogozo", "'2099-09-0" + dia + "'"},
                                          {"numdiasgozo", "10"},
                                          {"status", "'A'"},
                                          {"idgestor", "1"},
                                          {"mes", "9"},
                                          {"ano", "2099"}});
            linha("recessos_planejamento", {{"idpessoa", id},
                                            {"datainiciogozo", "'2099-10-0" + dia + "'"},
                                            {"datainicioaquisicao", "'2098-10-0" + dia + "'"},
                                            {"numdiasgozo", "10"},
                                            {"mes", "10"},
                                            {"ano", "2099"}});
            linha("pt_pessoas_escalas", {{"idpessoa", id}, {"codescala", "'SEM'"}, {"datainicio", "'2020-01-06'"}});
            linha("pessoas_periodos_aquisitivos", {{"idpessoa", id},
                                                   {"mes", "3"},
                                                   {"ano", "2024"},
                                                   {"dataini", "'2023-0" + dia + "-06'"},
                                                   {"avos", "12"}});
        }
    }

    static std::string q(const std::string& s) { return "'" + s + "'"; }
    void linha(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*conexao, esquema, tabela, valores);
    }

    // Each person (1 Mariana, 2 Bruno, 3 Otavio) works in an establishment of her own and has March 2024's payslip in
    // a payment group named after her, an acquisition period of her own released with its receipt, and the income of
    // 2024, released for the income statement.
    void documentosDeCadaUm()
    {
        for (const auto& [codigo, nome] : {std::pair{"01", "Empresa Exemplo"}, std::pair{"0101", "Loja Centro"},
                                           std::pair{"0102", "Loja Sul"}, std::pair{"0103", "Loja Norte"}})
            linha("hierarquias", {{"codigo", q(codigo)},
                                  {"nome", q(nome)},
                                  {"numinscricao", "'11222333000181'"},
                                  {"tipoinscricao", "'1'"}});
        conexao->Execute("update pessoas set codHierarquia = '010' || id, codRetencao = '0561', dataAdmissao = "
                         "'2020-01-06' where id in (1, 2, 3)");
        linha("competencias", {{"id", "100"}, {"ano", "2024"}, {"mes", "3"}});
        for (const auto& [codigo, nome, tipo] :
             {std::tuple{"0001", "Salário base", "V"}, std::tuple{"0900", "INSS", "D"},
              std::tuple{"PROV", "Total de proventos", "B"}, std::tuple{"DESC", "Total de descontos", "B"},
              std::tuple{"TLIQ", "Líquido a receber", "B"}})
            linha("fp_eventos", {{"codigo", q(codigo)},
                                 {"nome", q(nome)},
                                 {"tipo", q(tipo)},
                                 {"subtipo", "'V'"},
                                 {"codesocialirrf", "'11'"},
                                 {"imprimerecibopag", "'1'"}});
        linha("variaveis", {{"aplicativo", "'KV9'"},
                            {"modulo", "'FOLHA'"},
                            {"rotina", "'DIRF'"},
                            {"variavel", "'01'"},
                            {"valor", "'0001'"}});
        linha("portal_dirf", {{"ano", "'2024'"}, {"disponivel", "'1'"}});
        for (const auto& [pessoa, nome, bruto, aquisicao] :
             {std::tuple{1, "Mariana", 5000, "2022-01-02"}, std::tuple{2, "Bruno", 3000, "2021-02-05"},
              std::tuple{3, "Otavio", 4000, "2020-03-07"}})
        {
            const std::string id = std::to_string(pessoa), processo = std::to_string(200 + pessoa);
            linha("fp_grupos_pagamento", {{"id", id}, {"nome", q(std::string("Folha ") + nome)}, {"tipofolha", "'M'"}});
            linha("fp_processos", {{"id", processo},
                                   {"idcompetencia", "100"},
                                   {"processo", "'fol'"},
                                   {"idgrupopagamento", id},
                                   {"calculado", "'1'"},
                                   {"liberadoportal", "'1'"},
                                   {"fechado", "'0'"},
                                   {"regimecaixa", "'0'"},
                                   {"rra", "'0'"},
                                   {"datainicio", "'2024-03-01'"},
                                   {"datafim", "'2024-03-31'"},
                                   {"datapagamento", "'2024-04-05'"}});
            for (const auto& [evento, valor] :
                 {std::pair{"0001", bruto}, std::pair{"0900", bruto / 10}, std::pair{"PROV", bruto},
                  std::pair{"DESC", bruto / 10}, std::pair{"TLIQ", bruto - bruto / 10}})
                linha("fp_calculado", {{"idpessoa", id},
                                       {"idprocesso", processo},
                                       {"evento", q(evento)},
                                       {"origem", "'fol'"},
                                       {"tpprocorigem", "'fol'"},
                                       {"valor", std::to_string(valor)}});
            linha("pessoas_info_processos", {{"idpessoa", id}, {"idprocesso", processo}});
            linha("ferias", {{"id", id},
                             {"idpessoa", id},
                             {"tipoferias", "'N'"},
                             {"datainicioaquisicao", q(aquisicao)},
                             {"datafimaquisicao", "date " + q(aquisicao) + " + interval '1 year' - interval '1 day'"},
                             {"datainiciogozo", "'2024-03-04'"},
                             {"datafimgozo", "'2024-04-02'"},
                             {"dataretorno", "'2024-04-03'"},
                             {"numdiasgozo", "30"},
                             {"liberadoportal", "'1'"},
                             {"idprocesso", processo},
                             {"calculopartido", "'0'"},
                             {"tiporecibo", "'I'"},
                             {"mediagravada", "'1'"}});
        }
        conexao->Execute(
            "update portal_configuracao set "
            "idModeloReciboPag = (select id from relatorios where nome = 'RptContraCheque' and sistema = '1'), "
            "idModeloCompRendimentos = (select id from relatorios where nomeArquivo = 'RptComprovanteRendimentos')");
    }

    // One released and closed clock period, March 2024, for everybody's punch group; each person worked two days,
    // with hours of her own, and the second day of Bruno and Otavio is irregular.
    void pontoDeCadaUm()
    {
        linha("pt_grupos_batimentos", {{"id", "1"}, {"controlaponto", "'S'"}, {"controlaacesso", "'N'"}});
        linha("pt_periodos", {{"id", "50"},
                              {"idgrupobatimento", "1"},
                              {"idcompetencia", "100"},
                              {"idcompetenciafolha", "100"},
                              {"datainicio", "'2024-03-01'"},
                              {"datafim", "'2024-03-31'"},
                              {"fechado", "'1'"},
                              {"bloqueado", "'0'"},
                              {"liberadoportal", "'1'"}});
        for (const auto& [pessoa, horas] : {std::pair{1, "07:41"}, std::pair{2, "04:52"}, std::pair{3, "05:43"}})
        {
            const std::string id = std::to_string(pessoa);
            linha("pt_grupos_batimentos_pessoas",
                  {{"idpessoa", id}, {"idgrupobatimento", "1"}, {"datainicio", "'2020-01-06'"}});
            linha("pt_periodos_pessoas", {{"id", std::to_string(500 + pessoa)},
                                          {"idpessoa", id},
                                          {"idperiodo", "50"},
                                          {"bloqueado", "'0'"},
                                          {"processado", "'1'"}});
            for (const char* dia : {"2024-03-05", "2024-03-06"})
                linha("pt_espelhoponto", {{"idpessoa", id},
                                          {"dataponto", q(dia)},
                                          {"prog_idhorario", "0"},
                                          {"qtdhorastrab", q(std::string("1899-12-30 ") + horas)},
                                          {"irregularidade", pessoa != 1 && dia[9] == '6' ? "256" : "0"}});
        }
    }

    // A new browser with the session's login.
    NavegadorSessao navegador(const TSessaoMatriz& s)
    {
        return navegador(s, s.comPontos ? todosOsPontos() : std::vector<std::string>{});
    }
    // A new browser with the session's login, whose views allow just these points.
    NavegadorSessao navegador(const TSessaoMatriz& s, std::vector<std::string> pontos)
    {
        loginTeste() = {s.idPessoa,
                        s.idPessoa == 5   ? "EVELINA CANDIDATA LIMA"
                        : s.idPessoa == 6 ? "RAFAEL CANDIDATO NUNES"
                                          : "MARIANA GESTORA SOUZA",
                        s.idPessoa == 5   ? "11144477735"
                        : s.idPessoa == 6 ? "86288366757"
                                          : "52998224725",
                        std::move(pontos)};
        NavegadorSessao b;
        if (*s.entrada)
        {
            EXPECT_EQ(b.entrar(s.entrada), "logado");
        }
        return b;
    }
};

// What of the people who are not the viewer must never reach her page: Bruno and Otavio always, Evelina for the
// employee and the manager, Mariana for the candidate, both for nobody's session.
const std::vector<std::string> kDadosDeOutros = {
    "BRUNO",
    "Bruno",
    "39053344705",
    "390.533.447-05",
    "bruno@exemplo.com",
    "23456789",
    "2345-6789",
    "7.777,77",
    "OTAVIO",
    "Otavio",
    "71428793860",
    "714.287.938-60",
    "otavio@exemplo.com",
    "98761234",
    "8.888,88",
    "Aviso pessoal",
    "holerite-otavio",
    "Loja Norte",
    "07/03/2020",
    "05:43",
    "Loja Sul",
    "05/02/2021",
    // Bruno's and Otavio's grades of each other.
    "3,75",
    "9,75",
    "04:52",
};
// What of the team member a page of the manager's team may show her: his name, establishment, vacation and hours.
const std::vector<std::string> kDadosDaEquipe = {"BRUNO", "Bruno", "Loja Sul", "05/02/2021", "04:52"};
const std::vector<std::string> kDadosDaCandidata = {"EVELINA", "Evelina", "evelina@exemplo.com", "11144477735",
                                                    "Seleção reservada"};
const std::vector<std::string> kDadosDoCandidatoB = {"RAFAEL",      "Rafael",         "rafael@exemplo.com",
                                                     "86288366757", "862.883.667-57", "Seleção sigilosa"};
const std::vector<std::string> kDadosDaColaboradora = {"MARIANA", "Mariana", "mariana@exemplo.com", "52998224725",
                                                       "3456-7890"};

// What of others' data a page may show to the session.
std::vector<std::string> alheiosDa(const TSessaoMatriz& sessao, bool daEquipe)
{
    std::vector<std::string> alheios = kDadosDeOutros;
    if (sessao.idPessoa != 1)
        alheios.insert(alheios.end(), kDadosDaColaboradora.begin(), kDadosDaColaboradora.end());
    if (sessao.idPessoa != 5)
        alheios.insert(alheios.end(), kDadosDaCandidata.begin(), kDadosDaCandidata.end());
    if (sessao.idPessoa != 6)
        alheios.insert(alheios.end(), kDadosDoCandidatoB.begin(), kDadosDoCandidatoB.end());
    if (daEquipe && std::string(sessao.entrada) == "gestor")
        std::erase_if(alheios, [](const std::string& d) {
            return std::find(kDadosDaEquipe.begin(), kDadosDaEquipe.end(), d) != kDadosDaEquipe.end();
        });
    return alheios;
}

TEST_F(MatrizAutorizacaoDb, EveryPageOpensOnlyForItsLoginAndPointAndShowsNoOneElsesData)
{
    for (const std::string& classe : TIWFormRegistry::Names())
    {
        const auto linha = std::find_if(std::begin(kMatriz), std::end(kMatriz),
                                        [&](const TLinhaMatriz& l) { return SameText(l.classe, classe); });
        if (linha == std::end(kMatriz))
        {
            ADD_FAILURE() << classe << " está registrada sem linha na matriz de autorização";
            continue;
        }
        for (const TSessaoMatriz& sessao : kSessoes)
        {
            SCOPED_TRACE(classe + " com sessão " + sessao.nome);
            NavegadorSessao b = navegador(sessao);
            const bool esperaAbrir = !linha->soSemConexao && temLogin(sessao, linha->nivel) &&
                                     (linha->pontosAcesso.empty() || (sessao.comPontos && *sessao.entrada));
            const std::string resultado = b.abrir(classe);
            EXPECT_EQ(resultado == "aberta", esperaAbrir) << resultado;
            const std::string pagina = b.get();
            const std::vector<std::string> alheios = alheiosDa(sessao, linha->daEquipe);
            for (const std::string& dado : alheios)
                EXPECT_EQ(pagina.find(dado), std::string::npos) << dado;
            if (esperaAbrir && linha->nivel == aColaborador)
            {
                EXPECT_NE(pagina.find("Mariana"), std::string::npos) << "a página não mostra a própria pessoa";
            }
            if (esperaAbrir)
            {
                EXPECT_NE(pagina.find(linha->mostra), std::string::npos) << "a página não mostra " << linha->mostra;
            }
        }
    }
}

// A page several pages lead to opens on the point of any one of them alone, and stays shut to a view that allows every
// other point of the portal but none of its own.
TEST_F(MatrizAutorizacaoDb, APageOfSeveralPointsOpensOnAnyOneOfThemAndOnNoOther)
{
    const TSessaoMatriz& gestora = kSessoes[3];
    int paginas = 0;
    for (const TLinhaMatriz& linha : kMatriz)
    {
        const std::vector<std::string>& proprios = linha.pontosAcesso.nomes;
        if (proprios.size() < 2)
            continue;
        ++paginas;
        std::vector<std::string> outros = todosOsPontos();
        std::erase_if(outros, [&](const std::string& p) {
            return std::find(proprios.begin(), proprios.end(), p) != proprios.end();
        });
        std::vector<std::pair<std::vector<std::string>, bool>> casos = {{outros, false}, {{}, false}};
        for (const std::string& p : proprios)
            casos.push_back({{p}, true});
        for (const auto& [pontos, abre] : casos)
        {
            std::string nomes;
            for (const std::string& p : pontos)
                nomes += " " + p;
            SCOPED_TRACE(std::string(linha.classe) + " com os pontos" + nomes);
            NavegadorSessao b = navegador(gestora, pontos);
            const std::string resultado = b.abrir(linha.classe);
            EXPECT_EQ(resultado == "aberta", abre) << resultado;
        }
    }
    EXPECT_GT(paginas, 0) << "nenhuma página da matriz tem mais de um ponto";
}

// The manager's team pages with a member chosen: each entry of the member list (and one past its end, which the page
// never wrote) shows the team member's documents or days where it names him or all, and never another team's.
TEST_F(MatrizAutorizacaoDb, TheTeamPagesShowTheChosenMemberAndNothingOfAnotherTeam)
{
    struct TEscolhaMembro
    {
        const char* classe;
        // A choice made first (the clock competence), or none.
        const char* antes;
        const char* combo;
        int itens;
        const char* mostra;
        // A click that lists what was chosen (the irregularities of March), or none.
        const char* depois = "";
    };
    const TEscolhaMembro escolhas[] = {
        {"TWebHomeGestorEspelhoPontoEquipe", "DBLOOKUPCOMBOBOXPERIODO", "CMBPESSOAS", 1, "04:52"},
        {"TWebHomeGestorEmissaoReciboPagamentoEquipe", "", "CMBCOLABORADORES", 2, "Folha Bruno"},
        {"TWebHomeGestorEmissaoReciboFeriasEquipe", "", "CMBCOLABORADORES", 2, "05/02/2021"},
        {"TWebHomeGestorConsultaIrregularidades", "", "CMBPESSOAS", 2, "2-BRUNO", "LNKPROCESSAR"},
    };
    const TSessaoMatriz& gestora = kSessoes[3];
    const std::vector<std::string> alheios = alheiosDa(gestora, true);
    for (const TEscolhaMembro& e : escolhas)
        for (int i = 0; i <= e.itens; ++i)
        {
            SCOPED_TRACE(std::string(e.classe) + ", item " + std::to_string(i));
            NavegadorSessao b = navegador(gestora);
            ASSERT_EQ(b.abrir(e.classe), "aberta");
            std::string pagina = b.get();
            // The page an event answers with (or, after a redirect, the page shown next).
            auto acionar = [&](const std::string& controle, const std::string& tipo,
                               const std::vector<std::pair<std::string, std::string>>& campos) {
                const TIWResponse r = b.evento(controle, tipo, campos, pagina);
                pagina = r.body.empty() ? b.get() : r.body;
            };
            if (*e.antes)
                acionar(e.antes, "change", {{e.antes, "0"}});
            acionar(e.combo, "change", {{e.combo, std::to_string(i)}});
            if (*e.depois)
                acionar(e.depois, "click", {{"TXTDATAINICIAL", "01/03/2024"}, {"TXTDATAFINAL", "31/03/2024"}});
            for (const std::string& dado : alheios)
                EXPECT_EQ(pagina.find(dado), std::string::npos) << dado;
            if (i < e.itens)
            {
                EXPECT_NE(pagina.find(e.mostra), std::string::npos) << "a página não mostra " << e.mostra;
            }
        }
}

TEST_F(MatrizAutorizacaoDb, TheRepositoryAddressShowsEveryOtherSessionItsLoginOnly)
{
    for (const TSessaoMatriz& sessao : kSessoes)
    {
        SCOPED_TRACE(sessao.nome);
        NavegadorSessao b = navegador(sessao);
        b.get(kCaminhoRepositorio);
        const std::string pagina = b.get();
        EXPECT_NE(pagina.find("TXTUSUARIO"), std::string::npos);
        EXPECT_EQ(pagina.find("Quorinax - Repositório de relatórios"), std::string::npos);
        EXPECT_EQ(b.evento("LNKNOVAPASTA").body.find("Quorinax - Repositório de relatórios"), std::string::npos);
    }
    EXPECT_EQ(conexao->executar("select count(*) from grupos_relatorios where nome = 'Nova Pasta'").valor(0, 0),
              std::string("0"));
}

// A template the repository hands out goes to the administrator who asked for it, once: no other session, nor an
// administration login without the repository's right, nor a request without a session, reads it.
TEST_F(MatrizAutorizacaoDb, TheRepositorysDownloadAnswersOnlyItsAdministrator)
{
    const std::string grupo =
        conexao->executar("insert into grupos_usuario (nome) values ('Relatórios') returning id").valor(0, 0);
    const std::string senha = "s3nh@-Rel", gravada = AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto()));
    const char* u[] = {grupo.c_str(), gravada.c_str()};
    conexao->executar("insert into usuarios (nome, usuario, idGrupo, senha, status) values ('rel', 'rel', "
                      "$1::integer, $2, 'A')",
                      2, u);
    const char* a[] = {grupo.c_str(), kRotinaRepositorio};
    conexao->executar("insert into grupos_acessos (idGrupo, rotina, operacao, codModulo, acesso) values ($1::integer, "
                      "$2, 'ACE', 'GR', '1')",
                      2, a);
    conexao->Execute("insert into relatorios (nome, idGrupo, sistema, tamanho, tipo, relatorio, dataAlteracao) values "
                     "('Holerite da casa', 0, '0', 6, 1, convert_to('MODELO', 'UTF8'), localtimestamp(0))");

    NavegadorSessao dona;
    dona.get(kCaminhoRepositorio);
    const TIWResponse login = dona.evento("LNKENTRAR", "click", {{"TXTUSUARIO", "rel"}, {"TXTSENHA", senha}});
    for (const TIWCookie& c : login.cookies)
        if (c.name == "QXSID")
            dona.cookie = c.value;
    // The row's mark is the last one written before its name (the folders of the root come first).
    const std::string pagina = dona.get();
    const std::string antes = pagina.substr(0, pagina.find("Holerite da casa"));
    const size_t marca = antes.rfind("name=\"CHKENTRADA");
    ASSERT_NE(marca, std::string::npos);
    const std::string chk = antes.substr(marca + 6, antes.find('"', marca + 6) - marca - 6);
    const std::string download = dona.evento("LNKBAIXAR", "click", {{chk, "on"}}, pagina).body;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(download, m, std::regex("(/qx/cache/[0-9a-f]+)"))) << download;
    const std::string endereco = m[1].str();
    for (const TSessaoMatriz& outra : kSessoes)
    {
        NavegadorSessao b = navegador(outra);
        EXPECT_NE(pedirPagina(b.cookie, endereco).status, 200) << outra.nome;
        EXPECT_EQ(b.evento("LNKBAIXAR", "click", {{chk, "on"}}).body.find("qx.download"), std::string::npos)
            << outra.nome;
    }
    EXPECT_NE(pedirPagina({}, endereco).status, 200) << "sem sessão";
    const TIWResponse baixado = pedirPagina(dona.cookie, endereco);
    EXPECT_EQ(baixado.status, 200);
    EXPECT_EQ(baixado.body, "MODELO");
    EXPECT_NE(pedirPagina(dona.cookie, endereco).status, 200) << "segunda vez";
}

TEST_F(MatrizAutorizacaoDb, AnEmployeeIsToldTheCandidateAreaNeedsItsLogin)
{
    NavegadorSessao b = navegador(kSessoes[1]);
    for (const char* classe :
         {"TWebHomeCandidato", "TWebHomeCandidatoProcessos", "TWebMostrarPDFCandidato", "TwebCadastroCandidatoDadosPessoais",
          "TWebCadastroCandidatoCurriculo", "TWebComplementarCadastroCandidatoDadosPessoais",
          "TWebComplementarCadastroCandidatoDependentes", "TWebCadastroCandidatoCursosFormacao",
          "TwebCadastroCandidatoPretensoesCargos"})
        EXPECT_EQ(b.abrir(classe), "negada: Requerido login no módulo [Seleção]") << classe;
}

TEST_F(MatrizAutorizacaoDb, NoShortcutShowsAnotherPersonsData)
{
    const char* const atalhos[] = {"/colab/",
                                   "/colab/dados/",
                                   "/colab/beneficios/",
                                   "/colab/alterarsenha/",
                                   "/colab/recibo/",
                                   "/colab/espelhoponto/",
                                   "/colab/solicitacoes/",
                                   "/colab/solicitacoesativas/",
                                   "/gestor/",
                                   "/cand/",
                                   "/cand/curriculo/",
                                   "/cand/complemento/"};
    for (const char* atalho : atalhos)
        for (const TSessaoMatriz& sessao : kSessoes)
        {
            SCOPED_TRACE(std::string(atalho) + " com sessão " + sessao.nome);
            NavegadorSessao b = navegador(sessao);
            // The shortcut's answer, and the page the session stands on after it.
            const std::string paginas = b.get(atalho) + b.get();
            for (const std::string& dado : alheiosDa(sessao, std::string(atalho) == "/gestor/"))
                EXPECT_EQ(paginas.find(dado), std::string::npos) << dado;
        }
}

TEST_F(MatrizAutorizacaoDb, AOneTimeAddressAnswersOnceAndOnlyToItsSession)
{
    // A picture is known by its first bytes: these are a PNG's.
    conexao->Execute("insert into pessoas_fotos (idPessoa, foto) values (1, decode('89504e470d0a1a0a00', 'hex'))");
    conexao->Execute("insert into portal_quadroAvisos (id, dataCadastro, dataInicio, publica, titulo, texto) "
                     "values (2, current_date, current_date, 'S', 'Aviso para todos', 'Texto')");
    conexao->Execute("insert into portal_quadroAvisos_anexos (id, idportal_quadroAvisos, nomeAnexo, dataAnexo, "
                     "usuarioAnexo, arquivoAnexo) values (2, 2, 'calendario.pdf', current_date, 'rh', 'ANEXO')");
    NavegadorSessao dona = navegador(kSessoes[1]);
    ASSERT_EQ(dona.abrir("TWebHomeColaborador"), "aberta");
    const std::string home = dona.get();
    // The page's pictures, and the attachment the notice hands out on its link.
    std::vector<std::string> enderecos;
    const std::regex cache("(/qx/cache/[0-9a-f]+)");
    for (auto it = std::sregex_iterator(home.begin(), home.end(), cache); it != std::sregex_iterator(); ++it)
        enderecos.push_back((*it)[1].str());
    const std::string aviso = dona.evento("LNKAVISO2", "click", {}, home).body;
    const std::string download = dona.evento("LNKANEXO2", "click", {}, aviso).body;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(download, m, cache)) << download;
    enderecos.push_back(m[1].str());
    ASSERT_GE(enderecos.size(), 2u);
    for (const std::string& endereco : enderecos)
    {
        SCOPED_TRACE(endereco);
        for (const TSessaoMatriz& outra : {kSessoes[0], kSessoes[1], kSessoes[4]})
        {
            NavegadorSessao b = navegador(outra);
            EXPECT_NE(pedirPagina(b.cookie, endereco).status, 200) << outra.nome;
        }
        EXPECT_NE(pedirPagina({}, endereco).status, 200) << "sem sessão";
        EXPECT_EQ(pedirPagina(dona.cookie, endereco).status, 200);
        EXPECT_NE(pedirPagina(dona.cookie, endereco).status, 200) << "segunda vez";
    }
}

// The values a call to the workflow server carried: the plain parameters of its path, decoded, and every text or
// number of its body, however nested.
std::vector<std::string> valoresChamadaQdm(const TChamadaQdm& c)
{
    std::vector<std::string> valores;
    const std::string marca = "%22" + c.metodo + "%22/";
    const size_t inicio = c.alvo.find(marca);
    if (inicio != std::string::npos)
    {
        std::stringstream caminho(c.alvo.substr(inicio + marca.size()));
        for (std::string parte; std::getline(caminho, parte, '/');)
            valores.push_back(TServidorQdm::decodificar(parte));
    }
    std::function<void(const nlohmann::json&)> juntar = [&](const nlohmann::json& v) {
        if (v.is_structured())
            for (const auto& filho : v)
                juntar(filho);
        else if (v.is_string())
            valores.push_back(v.get<std::string>());
        else if (!v.is_null())
            valores.push_back(v.dump());
    };
    if (!c.corpo.empty())
        juntar(nlohmann::json::parse(c.corpo, nullptr, false));
    return valores;
}

// The workflow pages against the workflow server's stand-in, with two employees who each have tasks and requests of
// their own: each sees only his, and nothing the other's session rendered, nor a task id put in the address or in a
// post, makes the portal call the server for the other's task, instance or user. The stand-in's log is the witness:
// every call made for Mariana's session carries her token and her workflow id only.
TEST_F(MatrizAutorizacaoDb, TheWorkflowPagesShowAndActOnlyOnTheirOwnUsersTasks)
{
    const nlohmann::json fixture = {
        {"usuarios",
         {{{"id", "7301"}, {"email", "mariana@exemplo.com"}, {"senha", "s3nha-M"}, {"grupo", "31"}, {"nome", "Mariana"}},
          {{"id", "7302"}, {"email", "bruno@exemplo.com"}, {"senha", "s3nha-B"}, {"grupo", "32"}, {"nome", "Bruno"}}}},
        {"fluxos", {{{"id", "1"}, {"nome", "Reembolso"}, {"descricao", "Pedido de reembolso"}, {"primeiro", "7302"}}}},
        {"tarefas",
         {{{"id", "4101"}, {"usuario", "7301"}, {"solicitante", "7301"}, {"assunto", "Aprovar viagem da Mariana"},
           {"status", "Pendente"}, {"nomeusuario", "Mariana"}, {"nome_def_fluxo", "Viagem"},
           {"id_instancia_fluxo", "5101"}, {"data_criacao", "@-2h"}, {"data_expiracao", "@+3d"},
           {"data_prazo", "@+5d"}, {"data_finalizacao", ""}},
          {{"id", "4202"}, {"usuario", "7302"}, {"solicitante", "7302"}, {"assunto", "Tarefa sigilosa do Bruno"},
           {"status", "Pendente"}, {"nomeusuario", "Bruno"}, {"nome_def_fluxo", "Viagem"},
           {"id_instancia_fluxo", "5202"}, {"data_criacao", "@-1d"}, {"data_expiracao", "@+3d"},
           {"data_prazo", "@+5d"}, {"data_finalizacao", ""}},
          {{"id", "4203"}, {"usuario", "G32"}, {"solicitante", "7302"}, {"assunto", "Conferência do Bruno"},
           {"status", "Aberta"}, {"nomeusuario", "Grupo"}, {"nome_def_fluxo", "Compra"},
           {"id_instancia_fluxo", "5203"}, {"data_criacao", "@-1d"}, {"data_expiracao", ""}, {"data_prazo", ""},
           {"data_finalizacao", ""}}}},
        {"formulario", {{{"nome", "parecer"}, {"rotulo", "Parecer"}, {"tipo", "area"}}}}};
    // The stand-in reads its relative dates in Brazil's time zone, setting TZ when it is unset; the other tests of this
    // program get the zone they started with back.
    struct TFusoDeVolta
    {
        const char* antes = std::getenv("TZ");
        std::string valor = antes ? antes : "";
        ~TFusoDeVolta()
        {
            antes ? setenv("TZ", valor.c_str(), 1) : unsetenv("TZ");
            tzset();
        }
    } fuso;
    TServidorQdm servidor(fixture);
    servidor.iniciar();
    conexao->Execute("update portal_configuracao set qdm_url_service = 'http://127.0.0.1:" +
                     std::to_string(servidor.porta()) + "/wf'");
    conexao->Execute("insert into portal_qdm_fluxos (id_fluxo) values (1)");
    const std::string ativas = "TWebHomeColaboradorQDMSolicitacoesAtivas",
                      minhas = "TWebHomeColaboradorQDMMinhasSolicitacoes";
    auto comWorkflow = [](NavegadorSessao& b, const std::string& email, const std::string& senha) {
        b.executar([=] {
            TWebUser* u = UserSession()->getWebUser(aColaborador);
            u->setEmail(email);
            u->setSenha(AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto())));
        });
    };
    // The grid link of the page whose caption holds the text.
    const auto link = link_grade::linkQueMostra;
    auto diagrama = [](const std::string& pagina) { return link_grade::linkDaClasse(pagina, "btn btn-default"); };

    // Bruno's session renders his lists: the controls of his rows exist in his session only.
    loginTeste() = {2, "BRUNO MEMBRO DA EQUIPE", "39053344705", todosOsPontos()};
    NavegadorSessao bruno;
    ASSERT_EQ(bruno.entrar("colaborador"), "logado");
    comWorkflow(bruno, "bruno@exemplo.com", "s3nha-B");
    ASSERT_EQ(bruno.abrir(ativas), "aberta");
    const std::string paginaBruno = bruno.get();
    const std::string tarefaBruno = link(paginaBruno, "#4202 - "), diagramaBruno = diagrama(paginaBruno);
    ASSERT_FALSE(tarefaBruno.empty()) << paginaBruno;
    ASSERT_FALSE(diagramaBruno.empty());
    std::string tokenBruno;
    bruno.executar([&] { tokenBruno = sessaoQDM(*UserSession()).getTokenAcesso(); });
    ASSERT_FALSE(tokenBruno.empty());

    NavegadorSessao mariana = navegador(kSessoes[1]);
    comWorkflow(mariana, "mariana@exemplo.com", "s3nha-M");
    servidor.limparChamadas();
    // What of Bruno's may reach no page of Mariana's (ids as the pages write them: counters, tokens and cache
    // addresses are hexadecimal, so a bare number could appear in them by chance).
    const std::vector<std::string> deBruno = {"#4202",    "#5202", "#4203",   "#5203",           "\"4202\"",
                                              "\"7302\"", "Bruno", "sigilosa", "bruno@exemplo.com"};
    auto semNadaDeBruno = [&](const std::string& pagina, const std::string& onde) {
        for (const std::string& d : deBruno)
            EXPECT_EQ(pagina.find(d), std::string::npos) << onde << ": " << d;
    };
    for (const std::string& classe : {ativas, minhas, std::string("TWebHomeColaboradorQDMSolicitacao")})
    {
        ASSERT_EQ(mariana.abrir(classe), "aberta") << classe;
        semNadaDeBruno(mariana.get(), classe);
    }
    ASSERT_EQ(mariana.abrir(ativas), "aberta");
    std::string pagina = mariana.get();
    const std::string tarefaMariana = link(pagina, "#4101 - Aprovar viagem da Mariana");
    ASSERT_FALSE(tarefaMariana.empty()) << pagina;

    // Bruno's controls posted in Mariana's session, by name and in lower case, and a task id in the address, run
    // nothing and show nothing of his.
    for (const std::string& controle : {tarefaBruno, diagramaBruno, LowerCase(tarefaBruno)})
    {
        const std::string resposta = mariana.evento(controle, "click", {}, pagina).body;
        semNadaDeBruno(resposta + mariana.get(), "evento " + controle);
    }
    for (const char* endereco : {"/colab/solicitacoesativas/?idTarefa=4202&id=4202", "/colab/solicitacoes/?tarefa=4202",
                                 "/?idTarefa=4202"})
        semNadaDeBruno(mariana.get(endereco) + mariana.get(), endereco);
    // The form opened alone, as an address would open it, names no task.
    ASSERT_EQ(mariana.abrir("TWebHomeColaboradorQDMForm"), "aberta");
    pagina = mariana.get();
    EXPECT_NE(pagina.find("Nenhuma tarefa foi selecionada."), std::string::npos);
    EXPECT_EQ(pagina.find("carregarFormTarefa("), std::string::npos);

    // Her own task's link with Bruno's ids posted beside it opens her task's form, for her.
    ASSERT_EQ(mariana.abrir(ativas), "aberta");
    pagina = mariana.get();
    const std::string propria = link(pagina, "#4101 - ");
    ASSERT_FALSE(propria.empty());
    mariana.evento(propria, "click", {{"idTarefa", "4202"}, {"id", "4202"}, {"qx_hint", "4202"}}, pagina);
    pagina = mariana.get();
    EXPECT_NE(pagina.find("carregarFormTarefa(\"7301\", "), std::string::npos) << pagina;
    EXPECT_NE(pagina.find(", \"4101\", \"http://127.0.0.1:"), std::string::npos);
    semNadaDeBruno(pagina, "formulário");
    EXPECT_EQ(pagina.find(JavaScriptString(tokenBruno)), std::string::npos);

    // Every call made for her named her e-mail, token and user only: no value of any call is one of Bruno's.
    const std::vector<TChamadaQdm> chamadas = servidor.chamadas();
    ASSERT_FALSE(chamadas.empty());
    const std::set<std::string> valoresDeBruno = {"4202", "5202", "4203",          "5203",
                                                  "7302", "G32",  "bruno@exemplo.com", tokenBruno};
    int comUsuario = 0;
    for (const TChamadaQdm& c : chamadas)
    {
        SCOPED_TRACE(c.metodo + " " + c.alvo + " " + c.corpo);
        const std::vector<std::string> valores = valoresChamadaQdm(c);
        for (const std::string& v : valores)
            EXPECT_EQ(valoresDeBruno.count(v), 0u) << v;
        comUsuario += std::count(valores.begin(), valores.end(), "7301") > 0;
    }
    EXPECT_GT(comUsuario, 0) << "as listas pedem as tarefas do próprio usuário";
}

// The one-time addresses the page shown hands out: its pictures, and the file of a PDF viewer's frame.
std::vector<std::string> enderecosUnicos(const std::string& pagina)
{
    std::vector<std::string> enderecos;
    const std::regex cache("(/qx/cache/[0-9a-f]+)|(%2Fqx%2Fcache%2F[0-9a-f]+)");
    for (auto it = std::sregex_iterator(pagina.begin(), pagina.end(), cache); it != std::sregex_iterator(); ++it)
    {
        const std::string endereco =
            (*it)[1].matched ? (*it)[1].str()
                             : "/qx/cache/" + (*it)[2].str().substr(std::string("%2Fqx%2Fcache%2F").size());
        if (std::find(enderecos.begin(), enderecos.end(), endereco) == enderecos.end())
            enderecos.push_back(endereco);
    }
    return enderecos;
}

// A candidate's one-time files: the copy of a PDF printed for him that his viewer's frame reads, the photo of his
// résumé and that of his admission. None answers another candidate, an employee or a request without a session; each
// answers his session once.
TEST_F(MatrizAutorizacaoDb, ACandidatesOneTimeFilesAnswerOnceAndOnlyToHisSession)
{
    conexao->Execute("insert into cand_fotos (idCandidato, foto) values (5, decode('89504e470d0a1a0a01', 'hex'))");
    conexao->Execute("insert into pessoas_fotos (idPessoa, foto) values (5, decode('89504e470d0a1a0a02', 'hex'))");
    // Prints a PDF from the session's page, as a candidate page's print button would, and opens the viewer.
    static const bool impressao = [] {
        TIWServer::RegisterContentHandler(
            "/qx-teste-imprimir/", [](TIWApplication& app, const TIWRequest&, TIWResponse& response) {
                TIWAppForm* pagina = app.ActiveForm();
                if (!pagina)
                    return false;
                TEmissaoRelatorioPortal emissao("Relatório do candidato", *pagina);
                std::filesystem::create_directories(std::filesystem::path(emissao.getArquivo()).parent_path());
                std::ofstream(emissao.getArquivo()) << "%PDF-1.4 candidato";
                emissao.show();
                response.body = "impresso";
                return true;
            });
        return true;
    }();
    (void)impressao;
    const TSessaoMatriz& candidata = kSessoes[4];
    const TSessaoMatriz* outras[] = {&kSessoes[0], &kSessoes[1], &kSessoes[3], &kSessoes[6]};
    struct TCaso
    {
        const char* pagina;
        bool imprimir;
    };
    for (const TCaso& caso : {TCaso{"TWebHomeCandidato", true}, TCaso{"TwebCadastroCandidatoDadosPessoais", false},
                              TCaso{"TWebComplementarCadastroCandidatoDadosPessoais", false}})
    {
        SCOPED_TRACE(caso.pagina);
        NavegadorSessao dona = navegador(candidata);
        ASSERT_EQ(dona.abrir(caso.pagina), "aberta");
        if (caso.imprimir)
        {
            ASSERT_EQ(dona.get("/qx-teste-imprimir/"), "impresso");
        }
        const std::string pagina = dona.get();
        if (caso.imprimir)
        {
            ASSERT_NE(pagina.find("viewer.html?file="), std::string::npos) << pagina;
        }
        const std::vector<std::string> enderecos = enderecosUnicos(pagina);
        ASSERT_FALSE(enderecos.empty()) << pagina;
        bool pdf = false;
        for (const std::string& endereco : enderecos)
        {
            SCOPED_TRACE(endereco);
            for (const TSessaoMatriz* outra : outras)
            {
                NavegadorSessao b = navegador(*outra);
                EXPECT_NE(pedirPagina(b.cookie, endereco).status, 200) << outra->nome;
            }
            EXPECT_NE(pedirPagina({}, endereco).status, 200) << "sem sessão";
            const TIWResponse lido = pedirPagina(dona.cookie, endereco);
            EXPECT_EQ(lido.status, 200);
            pdf = pdf || lido.body == "%PDF-1.4 candidato";
            EXPECT_NE(pedirPagina(dona.cookie, endereco).status, 200) << "segunda vez";
        }
        EXPECT_EQ(pdf, caso.imprimir) << "a cópia do PDF impresso";
    }
}

TEST_F(MatrizAutorizacaoDb, AForgedEventOrAddressRunsNothing)
{
    NavegadorSessao b = navegador(kSessoes[1]);
    ASSERT_EQ(b.abrir("TWebHomeColaborador"), "aberta");
    // The notice addressed to someone else was never written on her page: its link and its attachment's do nothing.
    for (const char* controle : {"LNKAVISO1", "LNKANEXO1", "lnkAviso1"})
    {
        const std::string resposta = b.evento(controle).body;
        EXPECT_EQ(resposta.find("qx.download"), std::string::npos) << controle;
        EXPECT_EQ(resposta.find("Só para ele"), std::string::npos) << controle;
    }
    EXPECT_EQ(conexao->executar("select count(*) from portal_avisos_lidos").valor(0, 0), std::string("0"));

    // The roster's day cells are links its grid wrote for this page: a name it never wrote (the old fixed names of its
    // cells among them) is no control of the page, and nothing of the schedules changes.
    NavegadorSessao gestora = navegador(kSessoes[3]);
    ASSERT_EQ(gestora.abrir("TWebHomeGestorPlanejamentoEscala"), "aberta");
    const std::string antes = conexao
                                  ->executar("select count(*) || '/' || count(prog_idhorario_alt) from "
                                             "pt_espelhoponto")
                                  .valor(0, 0);
    const std::string pagina = gestora.get();
    for (const char* controle : {"LNKGRID000000000001", "G0c3r1", "LNKCELL13"})
    {
        const std::string resposta = gestora.evento(controle, "click", {}, pagina).body;
        EXPECT_EQ(resposta.find("OTAVIO"), std::string::npos) << controle;
    }
    EXPECT_EQ(conexao->executar("select count(*) || '/' || count(prog_idhorario_alt) from pt_espelhoponto").valor(0, 0),
              antes);
}

} // namespace

namespace
{
// The vacation chart and the interns' recess chart, each with this month's plans of Mariana, Bruno (her team) and
// Otavio (another team), Bruno and Otavio interns for the recess: "Processar" shows Bruno's plan and never Otavio's, a
// cell the page rendered opens Bruno's plan entry and no other, and a link the page never rendered opens nothing.
TEST_F(MatrizAutorizacaoDb, ThePlanningChartsShowAndOpenOnlyTheTeamsPlans)
{
    const std::string inicio = "date_trunc('month', current_date)::date + ";
    const auto data = [&](int dia) {
        return conexao->executar("select to_char(" + inicio + std::to_string(dia) + ", 'DD/MM/YYYY')").valor(0, 0);
    };
    const std::string deBruno = data(8), deOtavio = data(10);
    const int coluna = 2 + (std::stoi(conexao->executar("select extract(month from current_date)").valor(0, 0)) - 1) % 6;
    const TSessaoMatriz& gestora = kSessoes[3];
    const std::vector<std::string> alheios = alheiosDa(gestora, true);

    const struct
    {
        const char *grafico, *tabela;
        bool estagiarios;
    } graficos[] = {{"TWebHomeGestorPlanejamentoFeriasLista", "ferias_planejamento", false},
                    {"TWebHomeGestorPlanejamentoRecessoLista", "recessos_planejamento", true}};
    for (const auto& g : graficos)
    {
        SCOPED_TRACE(g.grafico);
        if (g.estagiarios)
            conexao->Execute("update pessoas set tipoPessoa = 'E' where id in (2, 3)");
        for (const auto& [pessoa, dia] : {std::pair{1, 6}, std::pair{2, 8}, std::pair{3, 10}})
        {
            std::map<std::string, std::string> valores = {
                {"idpessoa", std::to_string(pessoa)},
                {"mes", "extract(month from current_date)"},
                {"ano", "extract(year from current_date)"},
                {"datainiciogozo", inicio + std::to_string(dia)},
                {"numdiasgozo", "12"},
                {"datainicioaquisicao", inicio + "0 - interval '2 years'"},
                {"datafimaquisicao", inicio + "0 - interval '1 year' - interval '1 day'"}};
            if (!g.estagiarios)
                valores["status"] = "'A'";
            linha(g.tabela, valores);
        }

        // The chart after "Processar", and the page a click on a cell's link answers.
        const auto grafico = [&](NavegadorSessao& b) {
            EXPECT_EQ(b.abrir(g.grafico), "aberta");
            const std::string pagina = b.get();
            const TIWResponse r = b.evento("LNKPROCESSAR", "click", {}, pagina);
            return r.body.empty() ? b.get() : r.body;
        };
        const auto clicar = [&](NavegadorSessao& b, const std::string& pagina, const std::string& link) {
            const TIWResponse r = b.evento(link, "click", {}, pagina);
            return r.body.empty() ? b.get() : r.body;
        };
        {
            NavegadorSessao b = navegador(gestora);
            const std::string pagina = grafico(b);
            EXPECT_NE(pagina.find(deBruno), std::string::npos) << "o gráfico não mostra o plano de Bruno";
            EXPECT_EQ(pagina.find(deOtavio), std::string::npos);
            for (const std::string& dado : alheios)
                EXPECT_EQ(pagina.find(dado), std::string::npos) << dado;
        }
        // The link of this month's cell of each row, of a row past the chart's, a name the grid never wrote and a
        // row's link in another case.
        const auto celula = [&](int linha) {
            return [=](const std::string& pagina) {
                return linkDaCelula(pagina, "G0c" + std::to_string(coluna) + "r" + std::to_string(linha));
            };
        };
        // The links another session's chart wrote, Bruno's among them.
        NavegadorSessao outra = navegador(gestora);
        const std::string deOutraSessao = grafico(outra);
        ASSERT_NE(celula(1)(deOutraSessao) + celula(2)(deOutraSessao), "");
        const std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>> links = {
            {"linha 1", celula(1)},
            {"linha 2", celula(2)},
            {"linha 3", celula(3)},
            {"linha 9", celula(9)},
            {"nunca escrito", [](const std::string&) { return std::string("LNKGRID000000000000"); }},
            {"linha 1 em minúsculas", [&](const std::string& p) { return LowerCase(celula(1)(p)); }},
            {"linha 2 em minúsculas", [&](const std::string& p) { return LowerCase(celula(2)(p)); }},
            {"linha 1 de outra sessão", [&](const std::string&) { return celula(1)(deOutraSessao); }},
            {"linha 2 de outra sessão", [&](const std::string&) { return celula(2)(deOutraSessao); }}};
        int entradasDeBruno = 0;
        for (const auto& [caso, link] : links)
        {
            SCOPED_TRACE(caso);
            NavegadorSessao b = navegador(gestora);
            const std::string pagina = grafico(b);
            const std::string entrada = clicar(b, pagina, link(pagina));
            // The entry page has the start box; the chart a link answers with otherwise shows Bruno's plan as well.
            if (entrada.find("id=\"TXTINICIOGOZO\"") != std::string::npos)
            {
                EXPECT_NE(entrada.find("BRUNO MEMBRO DA EQUIPE"), std::string::npos);
                EXPECT_NE(entrada.find(deBruno), std::string::npos);
                ++entradasDeBruno;
            }
            EXPECT_EQ(entrada.find(deOtavio), std::string::npos);
            for (const std::string& dado : alheios)
                EXPECT_EQ(entrada.find(dado), std::string::npos) << dado;
        }
        EXPECT_EQ(entradasDeBruno, 1) << "a célula do plano de Bruno não abre a sua entrada, ou outra a abre também";
    }
}
} // namespace
