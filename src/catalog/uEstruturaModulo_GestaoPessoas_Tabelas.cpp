// The people-management module.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// These column arrays are constexpr, so the values given to a column, including defaults, check
// names and lists, must be known at compile time. They also have static storage and outlive the
// campos() call that receives them, which a local array would not. Here the two concept codes
// differ in case, codtabelaConceitoIndividual against codTabelaConceito, and the links in the
// registration repeat both spellings. The eight gerar flags start at "0", so an insert that leaves
// them out selects no worker group.
constexpr Col c_pesquisas[] = {
    C("id", tcAutoInt, "Id"),
    C("nome", tcVarchar, 50, NN, "Nome"),
    C("descricao", tcText, "Descrição"),
    C("dataLimite", tcDate, "Data Limite"),
    C("anonima", tcChar, 1, "Anônima - (A)nônima e (N)omeada").chk("chk_pesquisas_anonima").list(putFormaIdentificacao),
    C("codQuestionario", tcChar, 3, "Código do questionário"),
    C("codtabelaConceitoIndividual", tcChar, 2, "Código do conceito individual"),
    C("codTabelaConceito", tcChar, 2, "Código do conceito final"),
    C("status", tcChar, 1, "Status").chk("chk_pesquisas_status").list(putStatusAvaliacoesDesempenho),
    C("tipoPesquisa", tcChar, 1, "Tipo de Pesquisa"),
    C("tipoCalculoMedia", tcChar, 1, "Forma de cálculo do resultado final (S) Simples (P) Ponderada (T) Pontos")
        .def("S")
        .chk("chk_pesquisas_tpCalcMedia")
        .list(putFormaCalculoResultadoFinal),
    C("tipoCalculoIndividual", tcChar, 1, "Forma de cálculo da nota individual (S) Simples (P) Ponderada (T) Pontos")
        .def("S")
        .chk("chk_pesquisas_tpCalcIndiv")
        .list(putFormaCalculoIndividual),
    C("gerarFuncionarios", tcChar, 1, "Filtro - Gerar funcionários").def("0"),
    C("gerarDiretores", tcChar, 1, "Filtro - Gerar diretores").def("0"),
    C("gerarAutonomos", tcChar, 1, "Filtro - Gerar autônomos").def("0"),
    C("gerarEstagiarios", tcChar, 1, "Filtro - Gerar estagiários").def("0"),
    C("gerarEstatutario", tcChar, 1, "Filtro - Gerar estatutarios").def("0"),
    C("gerarAposentados", tcChar, 1, "Filtro - Gerar aposentados").def("0"),
    C("gerarPensionistas", tcChar, 1, "Filtro - Gerar pensionistas").def("0"),
    C("gerarTerceiros", tcChar, 1, "Filtro - Gerar terceiros").def("0"),
    C("admissaoInicio", tcDate, "Filtro - Início da admissão"),
    C("admissaoFim", tcDate, "Filtro - Fim da admissão"),
    C("dataCarregamento", tcDate, "Data do carregamento do questionário"),
    C("filtroHierarquia", tcText, "Filtro - Hierarquia"),
    C("filtroDepartamento", tcText, "Filtro - Departamento"),
    C("filtroCargo", tcText, "Filtro - Cargo"),
    C("filtroFuncao", tcText, "Filtro - Função"),
    C("percminimo", tcInt, "Percentual mínimo para fechamento da pesquisa").def("1"),
};

// idPesquisa is required but idPessoaAvaliador is optional, so a row can stand without naming the
// respondent. The anon_ columns keep hierarchy, department, post, function, type and admission
// date in the row itself, and the registration links none of them to other tables, so a later
// change to the person does not reach them. Their code widths of 15, 13, 4 and 4 equal those in
// c_portal_quadroAvisos; widen them together. pesoAvaliador has no default, so an insert must
// supply it.
constexpr Col c_pesq_clima_matriz_pessoas[] = {
    C("id", tcAutoInt, "Id"),
    C("idPesquisa", tcInt, NN, "Id da pesquisa"),
    C("idPessoaAvaliador", tcInt, "Id do Avaliador"),
    C("pesoAvaliador", tcInt, NN, "Peso da resposta do Avaliador"),
    C("registroUsuario", tcChar, 3, NN, "Alterado pelo usuario").def("0"),
    C("anon_codHierarquia", tcVarchar, 15, "codigo da Hierarquia"),
    C("anon_codDepartamento", tcVarchar, 13, "Codigo do departamento"),
    C("anon_codCargo", tcVarchar, 4, "Codigo do cargo do colaborador"),
    C("anon_codFuncao", tcVarchar, 4, "Codigo da função do colaborador"),
    C("anon_tipoColaborador", tcVarchar, 1, "Tipo do colaborador"),
    C("anon_dataAdmissao", tcDate, "Data de admissão"),
    C("statusResposta", tcInt, 1, "Situação da pesquisa(1- Não respondido,2- Parcial,3- Respondido )"),
    C("nota", tcDecimal, 9, 2, "Nota final"),
    C("dataResposta", tcTimeStamp, "Data da resposta"),
};

// Records that a person answered, apart from what was answered: there is no nota column and no id
// of a row in c_pesq_clima_matriz_pessoas. Adding either would tie a person to an answer.
// statusResposta has no default, so a row inserted without it has no state at all, not the state 1
// (unanswered).
constexpr Col c_pesq_clima_anon[] = {
    C("idPesquisa", tcInt, NN, "Id da pesquisa"),
    C("idPessoa", tcInt, NN, "Id do Avaliador"),
    C("statusResposta", tcInt, "Situação da Resposta"),
    C("dataResposta", tcTimeStamp, "Data da resposta"),
};

// media is a stored figure and nothing in the declaration recalculates it, so it keeps its old
// value after answers change until other code writes it again. idPessoa is optional here, unlike
// in c_aval_resultadoFinal, so an inner join with pessoas would drop rows that have no person.
constexpr Col c_pesq_resultadoFinal[] = {
    C("idPesquisa", tcInt, NN, "Id Pesquisa"),
    C("idPessoa", tcInt, "Id colaborador(avaliador)"),
    C("media", tcDecimal, 9, 2, "Média final"),
};

// Shares the status and calculation lists with c_pesquisas, so a change to one of those lists
// affects surveys and reviews alike. The defaults differ, though: percminimo starts at 100 here
// and at 1 there. Among the flags checked against putSimNao, validacaoRegra and
// gestorExibirNotasMedia start at "1" and the others at "0". exibirObjetivaNormal also starts at
// "0" but takes its values from putTipoRespostaAvaliacao, so do not treat it as a yes/no flag.
// pesoPadrao has no default and may be empty.
constexpr Col c_avaliacoes_desempenho[] = {
    C("id", tcAutoInt, "Id"),
    C("nome", tcVarchar, 50, NN, "Nome"),
    C("descricao", tcText, "Descrição"),
    C("dataLimite", tcDate, "Data Limite"),
    C("dataInicio", tcDate, "Data inicial"),
    C("dataFim", tcDate, "Data fim"),
    C("tipoAvaliacao", tcChar, 1, NN, "Tipo de Avaliação").chk("chk_aval_desemp_tipoaval").list(putTipoAvaliacoes),
    C("anonima", tcChar, 1, "Anônima"),
    C("codQuestionario", tcChar, 3, "Código do questionário"),
    C("codTabelaConceitoIndividual", tcChar, 2, "Código do conceito individual"),
    C("codtabelaConceito", tcChar, 2, "Código do conceito final"),
    C("status", tcChar, 1, "Status").chk("chk_aval_desemp_status").list(putStatusAvaliacoesDesempenho),
    C("autoavaliacao", tcChar, 1, "Auto-avaliação do avaliador")
        .def("0")
        .chk("chk_aval_desemp_autoaval")
        .list(putSimNao),
    C("autoavaliacaoColaborador", tcChar, 1, "Auto-avaliação do colaborador")
        .def("0")
        .chk("chk_aval_desemp_autoavalCol")
        .list(putSimNao),
    C("tipoCalculoMedia", tcChar, 1, "Forma de cálculo do resultado final (S) Simples (P) Ponderada (T) Pontos")
        .def("S")
        .chk("chk_aval_desemp_tipoCalcMed")
        .list(putFormaCalculoResultadoFinal),
    C("tipoCalculoIndividual", tcChar, 1, "Forma de cálculo da nota individual (S) Simples (P) Ponderada (T) Pontos")
        .def("S")
        .chk("chk_aval_desemp_tipoCalcInd")
        .list(putFormaCalculoIndividual),
    C("gerarFuncionarios", tcChar, 1, "Filtro - Gerar funcionários").def("0"),
    C("gerarDiretores", tcChar, 1, "Filtro - Gerar diretores").def("0"),
    C("gerarAutonomos", tcChar, 1, "Filtro - Gerar autônomos").def("0"),
    C("gerarEstagiarios", tcChar, 1, "Filtro - Gerar estagiários").def("0"),
    C("gerarEstatutario", tcChar, 1, "Filtro - Gerar estatutarios").def("0"),
    C("gerarAposentados", tcChar, 1, "Filtro - Gerar aposentados").def("0"),
    C("gerarPensionistas", tcChar, 1, "Filtro - Gerar pensionistas").def("0"),
    C("gerarTerceiros", tcChar, 1, "Filtro - Gerar terceiros").def("0"),
    C("admissaoInicio", tcDate, "Filtro - Início da admissão"),
    C("admissaoFim", tcDate, "Filtro - Fim da admissão"),
    C("contratosVencendo", tcChar, 1, "Filtro - Gerar colaboradores com contrato de experiência vencendo")
        .def("0")
        .chk("chk_aval_desemp_contraVecn")
        .list(putSimNao),
    C("avaliarOutroDepartamento", tcChar, 1,
      "Filtro - Colaboradores podem avaliar colaboradores de outros departamentos")
        .def("0")
        .chk("chk_aval_desemp_avalOutDepto")
        .list(putSimNao),
    C("dataCarregamento", tcDate, "Data do carregamento do questionário"),
    C("filtroHierarquia", tcText, "Filtro - Hierarquia"),
    C("filtroDepartamento", tcText, "Filtro - Departamento"),
    C("filtroCargo", tcText, "Filtro - Cargo"),
    C("filtroFuncao", tcText, "Filtro - Função"),
    C("filtroEquipe", tcText, "Filtro - Equipe"),
    C("pesoPadrao", tcInt, "Peso padrão do avaliador"),
    C("percminimo", tcInt, "Percentual mínimo para fechamento da pesquisa").def("100"),
    C("gestorResultado", tcChar, 1, "Gestor visualiza resultado de outros avaliadores")
        .def("0")
        .chk("chk_aval_desemp_gestResul")
        .list(putSimNao),
    C("gestorDetalhesResultado", tcChar, 1, "Gestor pode visualizar as respostas de outros avaliadores")
        .def("0")
        .chk("chk_aval_desemp_gestDResult")
        .list(putSimNao),
    C("gestorResultadoFinal", tcChar, 1, "Gestor pode visualizar o resultado final parcial da avaliação")
        .def("0")
        .chk("chk_aval_desemp_gestResFin")
        .list(putSimNao),
    C("gestorDetalheResultadoFinal", tcChar, 1, "Gestor pode visualizar o resultado final parcial da avaliação")
        .def("0")
        .chk("chk_aval_desemp_gestDRFin")
        .list(putSimNao),
    C("colabRespostaAberta", tcChar, 1, "Colaborador pode visualizar as respostas abertas no histórico de avaliações")
        .def("0")
        .chk("chk_aval_desemp_ColabResAbe")
        .list(putSimNao),
    C("exibirResultNota", tcChar, 1, "Exibir o resultando das perguntas dos formatos de nota")
        .def("0")
        .chk("chk_aval_desemp_ExibResNota")
        .list(putSimNao),
    C("exibirObjetivaNormal", tcChar, 1, "Exibir o resultando das objetivas que geram nota no formato normal")
        .def("0")
        .chk("chk_aval_desemp_ExiObjNor")
        .list(putTipoRespostaAvaliacao),
    C("validacaoRegra", tcChar, 1, "Incluir avaliação na validação das regras")
        .def("1")
        .chk("chk_aval_desemp_valRegra")
        .list(putSimNao),
    C("gestorExibirNotasMedia", tcChar, 1, "Permitir que as notas individuais e a média final possam ser visualizadas")
        .def("1")
        .chk("chk_aval_desemp_gestExiNM")
        .list(putSimNao),
};

// Pairs an evaluator with an evaluated person inside one review, and both are required. For a
// self-evaluation the two ids are simply equal. pesoAvaliador is required and has no default, so
// the code that fills the matrix must give a weight even when pesoPadrao of the review is empty.
// The three flags default to "0", but statusResposta has no default, so write 1 (unanswered)
// explicitly when the row is created.
constexpr Col c_avaliacao_matriz_pessoas[] = {
    C("id", tcAutoInt, "Id"),
    C("idAvaliacao", tcInt, NN, "Id da Avaliação"),
    C("idPessoaAvaliador", tcInt, NN, "Id do Avaliador"),
    C("idPessoaAvaliado", tcInt, NN, "Id do Avaliado"),
    C("pesoAvaliador", tcInt, NN, "Peso do avaliador"),
    C("registroUsuario", tcChar, 1, NN, "Incluído pelo usuário").def("0"),
    C("gestorAvaliador", tcChar, 1, NN, "Avaliador é um gestor").def("0"),
    C("gestorAvaliado", tcChar, 1, NN, "Avaliado é um gestor")
        .def("0")
        .chk("chk_aval_mat_pes_gestAval")
        .list(putSimNao),
    C("statusResposta", tcInt, "Status das respostas (1 - Não respondido, 2 - Parcial, 3 - Respondido )"),
    C("nota", tcDecimal, 9, 2, "Nota final"),
    C("dataResposta", tcTimeStamp, "Data da resposta"),
};

// The person here is the one evaluated, whereas idPessoa in c_pesq_resultadoFinal is the one who
// answers. Keep the two apart when writing a query over both results. media may be empty, which is
// different from a mean of zero.
constexpr Col c_aval_resultadoFinal[] = {
    C("idAvaliacao", tcInt, NN, "Id Avaliação"),
    C("idPessoa", tcInt, NN, "Id colaborador(avaliado)"),
    C("media", tcDecimal, 9, 2, "Média final"),
};

// Splits the mean of a review by question. For example, question 12 in review 3 for person 8 is
// held as (12, 3, 8, media). idPessoaAvaliado is optional, so a query by person misses rows where
// it is empty.
constexpr Col c_aval_resultFinal_pergunta[] = {
    C("idPergunta", tcInt, NN, "Id pergunta"),
    C("idAvaliacao", tcInt, NN, "Id avaliacao"),
    C("idPessoaAvaliado", tcInt, "Id colaborador(Avaliado)"),
    C("media", tcDecimal, 9, 2, "Média final"),
};

// Splits the mean of a review by evaluator instead of by question. If evaluators 5 and 6 both
// assess person 8 in review 3, there are two rows, (5, 8, 3) and (6, 8, 3), each with its own
// media. Summaries per person therefore have to group by review and evaluated person.
constexpr Col c_aval_resultFinal_avaliador[] = {
    C("idPessoaAvaliador", tcInt, NN, "Id colaborador(Avaliador)"),
    C("idPessoaAvaliado", tcInt, "Id colaborador(Avaliado)"),
    C("idAvaliacao", tcInt, NN, "Id avaliacao"),
    C("media", tcDecimal, 9, 2, "Média final"),
};

// Settings are columns, not name and value pairs, so a new portal option needs a new column here
// and a default that suits rows already in use. The defaults are mixed: logarCandColab and
// exibirSalarioVariavelFerias start at "1", while mostrarSaldoBH and permitirVisualizarSalario
// start at "0". Check the value before copying a neighbouring line. In SQL a default fills a
// column left out of an insert, not one set to null. The connection limits start at 5 and 50;
// nothing here compares them, so whoever edits them must keep the minimum below the maximum.
constexpr Col c_portal_configuracao[] = {
    C("id", tcAutoInt, "Id"),
    C("campoLogin", tcVarchar, 30, "Login"),
    C("codFormulaSenha", tcChar, 4, "Código da fórmula de acesso"),
    C("ldap_dominio", tcVarchar, 50, "Domínio LDAP"),
    C("emailAdministrador", tcVarchar, 150, "Email do administrador"),
    C("servidorSmtp", tcVarchar, 60, "Servidor SMTP"),
    C("diasexpiracaosenha", tcInt, "Qtd. de dias para exp. de senha"),
    C("idModeloReciboPag", tcInt, "ID do modelo recibo de pagamento"),
    C("idModeloReciboDir", tcInt, "ID do modelo recibo do diretor"),
    C("idModeloReciboAut", tcInt, "ID do modelo recibo do autônomo"),
    C("idModeloReciboEst", tcInt, "ID do modelo recibo do estagiário"),
    C("idModeloReciboFerias", tcInt, "ID do modelo recibo de férias"),
    C("idModeloReciboFeriasPartidas", tcInt, "ID do modelo recibo de férias partida"),
    C("idModeloEspelhoPonto", tcInt, "ID do modelo espelho de ponto"),
    C("idModeloCompRendimentos", tcInt, "ID do modelo comprovante rendimentos"),
    C("dadosListaRamais", tcChar, 1, "Modo de exibição na lista de ramais")
        .chk("chk_portal_config_dadListRam")
        .list(putDadosListaRamais),
    C("senha_tamanhoMin", tcInt, "Tamanho minimo da senha do portal"),
    C("senha_qtdMinNumero", tcInt, "Qtd. minimo de númroes da senha do portal"),
    C("senha_qtdMinCaracEsp", tcInt, "Qtd. de caracteres especiais da senha do portal"),
    C("mostrarSaldoBH", tcChar, 1, "Mostrar saldo do banco de horas no recibo pagamento")
        .def("0")
        .chk("chk_portal_config_mostraSalBH")
        .list(putSimNao),
    C("qtdHorasJustificativas", tcTime, "Quantidade de horas máxima para justificativa do ponto"),
    C("justificarGestor", tcChar, 1, "Permite o jestor justificar as irreg. dele mesmo")
        .def("0")
        .chk("chk_portal_config_JustGestor")
        .list(putSimNao),
    C("diretorioCache", tcVarchar, 150, "Caminho para armazenamento dos arquivos de cache"),
    C("logomarca", tcBlob, "Logomarca da empresa"),
    C("codEmailColaborador", tcChar, 4, "Código do modelo de e-mail do colaborador"),
    C("codEmailCandidato", tcChar, 4, "Código do modelo de e-mail do candidato"),
    C("logarCandColab", tcChar, 1, "Logar o colaborador como candidato interno")
        .def("1")
        .chk("chk_portal_config_LogCanCol")
        .list(putSimNao),
    C("verAniversarios", tcChar, 1, "Visualizar somente aniversáriantes da minha empresa")
        .def("0")
        .chk("chk_portal_config_verAniver")
        .list(putSimNao),
    C("camposAdicionaisProcAtivos", tcChar, 1, "Visualizar campos adicionais do processo seletivo ativo")
        .def("0")
        .chk("chk_portal_config_CanAtiProAti")
        .list(putSimNao),
    C("camposAdicionaisProcCandidato", tcChar, 1, "Visualizar campos adicionais do processo seletivo do candidato")
        .def("0")
        .chk("chk_portal_config_camAdiProCan")
        .list(putSimNao),
    C("qtdMesesPlanejamento", tcInt, NN, "Quantidade de meses futuros para plajamento de escala").def("6"),
    C("alterarEscalaHorario", tcChar, 1, "Permitir alterar escala/horário").def("1"),
    C("lancarFolgaAusencia", tcChar, 1, "Permitir lançar folga/ausência").def("1"),
    C("desfazerAlteracoes", tcChar, 1, "Permitir desfazer alterações do usuário").def("1"),
    C("codEmailBoasVindas", tcChar, 4, "Código do modelo de e-mail de boas vindas"),
    C("codEmailCursoInclusao", tcChar, 4, "Código do modelo de e-mail cursos interesse inclusão"),
    C("codEmailCursoAlteracao", tcChar, 4, "Código do modelo de e-mail cursos interesse alteração"),
    C("codEmailCursoExclusao", tcChar, 4, "Código do modelo de e-mail cursos interesse exclusão"),
    C("ProtocoloPortal", tcVarchar, 5, "Protocolo de acesso ao portal"),
    C("URLPortal", tcVarchar, 150, "URL de acesso ao portal"),
    C("diasAcessoRescisao", tcInt, "Qtd. de dias para acesso após o desligamento"),
    C("exibirFaltasFerias", tcChar, 1, "Exibir demonstrativo de faltas nas férias")
        .def("0")
        .chk("chk_portal_config_ExiFalFer")
        .list(putSimNao),
    C("comprovanteCentralizada", tcChar, 1, "Exibir comprovante de rendimentos centralizada")
        .def("0")
        .chk("chk_portal_config_CompCent")
        .list(putSimNao),
    C("codEmailQuadroAvisos", tcChar, 4, "Código do modelo de e-mail de inclusão no quadro de avisos"),
    C("gestorDuasCopiasFolha", tcChar, 1, "Emitir duas vias por página no recibo de pagamento (equipe)")
        .def("0")
        .chk("chk_portal_config_Ges2CopFol")
        .list(putSimNao),
    C("exibirSalarioVariavelFerias", tcChar, 1, "Exibir demonstrativo de salário variável nas férias")
        .def("1")
        .chk("chk_portal_config_ExiSalVarFer")
        .list(putSimNao),
    C("gestorExcluiMetas", tcChar, 1, "Indica se o gestor pode ou não exluir as metas atraés do portal")
        .def("1")
        .chk("chk_portal_config_GesExcMet")
        .list(putSimNao),
    C("qdm_url_service", tcVarchar, 250, "Namespace para acesso ao webservice do QDM"),
    C("qdm_token_admin", tcVarchar, 250, "Token de autenticação do workflow admin"),
    C("exibirBeneficiosEmpresa", tcChar, 1, "Exibir Benefícios Empresa")
        .def("1")
        .chk("chk_portal_config_ExiBenEmp")
        .list(putSimNao),
    C("exibirPerguntaAberta", tcChar, 1, "Exibir Pergunta aberta").def("1"),
    C("exibirAvaliador", tcChar, 1, "Exibir Avaliador").def("1"),
    C("recpag_exibirMovimentacoes", tcChar, 1, "Exibir movimentações dos colaboradores nos recibos")
        .def("0")
        .chk("chk_portal_config_RPExiMov")
        .list(putSimNao),
    C("permitirVisualizarSalario", tcChar, 1, "Permitir que o gestor visualize o salário dos colaboradores da equipe")
        .def("0")
        .chk("chk_portal_config_PerVisSal")
        .list(putSimNao),
    C("idModeloRelacaoSalarios", tcInt, "ID do modelo de relação de salários"),
    C("qtdMesesPermitePlanejamento", tcInt, "Quantidade de meses para planejamento de férias pelo gestor").def("0"),
    C("numMaxConexao", tcInt, NN, "Numero máximo de conexões ativas no servidor").def("50"),
    C("numMinConexao", tcInt, NN, "Numero mínimo de conexões ativas no servidor").def("5"),
    C("tempoEsperaConexao", tcInt, NN, "Tempo de espera para uma nova conexão").def("1"),
    C("numTentativasConexao", tcInt, NN, "Numero de tentativas para requisitar uma conexão").def("5"),
    C("acesso_painel_aniv", tcVarchar, 40, "Colaboradores com acesso ao painel de aniversariante"),
    C("permitirAssinarEspelho", tcChar, 1,
      "Permitir que o colaborador realize a assinatura eletrônica do espelho de ponto")
        .def("0"),
    C("planFerPosPerConcessivo", tcChar, 1, "Permitir o planejamento de férias após o período concessivo").def("0"),
};

// id is the key of the row itself, while id_fluxo carries the number of the flow. Do not swap them
// when starting a flow: row 1 may well hold flow 40.
constexpr Col c_portal_qdm_fluxos[] = {
    C("id", tcAutoInt, "Id"),
    C("id_fluxo", tcInt, NN, "Id do fluxo do qdm"),
};

// Holds one address per row, so a further recipient means a further row and not a longer text. An
// address has to fit in 60 characters, much less than the 150 allowed for emailAdministrador.
constexpr Col c_portal_configuracao_Curso_Int[] = {
    C("id", tcAutoInt, "Id"),
    C("emailCursosInteresse", tcVarchar, 60, NN, "E-mail de aviso"),
};

// The profile is split into four one-character parts, each required and each checked against its
// own list, so a half-filled profile cannot be stored. The test date is optional, so sorting by
// dataTeste has to allow for empty values.
constexpr Col c_pessoas_mbti[] = {
    C("id", tcAutoInt, "Id"),
    C("idPessoa", tcInt, NN, "Id da Pessoa"),
    C("dataTeste", tcDate, "Data do Teste"),
    C("atitude", tcChar, 1, NN, "Atitude").chk("chk_pessoas_mbti_atitude").list(putAtitude),
    C("percepcao", tcChar, 1, NN, "Percepção").chk("chk_pessoas_mbti_percepcao").list(putPercepcao),
    C("julgamento", tcChar, 1, NN, "Julgamento").chk("chk_pessoas_mbti_julgamento").list(putJulgamento),
    C("estiloVida", tcChar, 1, NN, "Estilo de Vida").chk("chk_pessoas_mbti_estiloVida").list(putEstilovida),
};

// Keeps two people and two dates apart: the person the note is about and the person responsible
// for it, the day the note refers to and the day it was entered. All four are required and have no
// default, so the caller must supply them even when the dates are equal. The text is a varchar of
// 1000 characters, so longer input has to be cut or refused before the insert.
constexpr Col c_pessoas_anotacoes[] = {
    C("id", tcAutoInt, "Id"),
    C("idPessoaAnotacao", tcInt, NN, "ID do colaborador"),
    C("idPessoaResponsavel", tcInt, NN, "ID do responsável"),
    C("dataAnotacao", tcDate, NN, "Data da anotação"),
    C("dataCadastro", tcDate, NN, "Data do cadastro"),
    C("descricao", tcVarchar, 1000, NN, "Descrição da anotação"),
    C("tipoAnotacao", tcChar, 1, NN, "Tipo da anotação")
        .chk("chk_pessoas_anota_tipoAnota")
        .list(putTipoAnotacaoCompleta),
};

// The file itself is stored in the row as a blob, and name, date, user and content are all
// required, so an attachment cannot be created first and filled in later. Leave arquivoAnexo out
// of queries that just list the attachments, or each row brings its whole file with it.
constexpr Col c_pessoas_anotacoes_anexos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idpessoas_anotacoes", tcInt, NN, "ID das anotações dos colaboradores"),
    C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
    C("dataAnexo", tcDate, NN, "Data de inclusão"),
    C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
    C("arquivoAnexo", tcBlob, NN, "Arquivo"),
};

// The hierarchy, department, post and function codes are optional, so a notice can be narrowed by
// some of them and leave the rest empty. dataInicio is required but dataFim is not, so a filter on
// the period must accept an empty end: a plain comparison of dataFim with today is not true for
// null and would hide a notice with no end date.
constexpr Col c_portal_quadroAvisos[] = {
    C("id", tcAutoInt, "Id"),
    C("codHierarquia", tcVarchar, 15, "Código da Hierarquia"),
    C("codDepartamento", tcVarchar, 13, "Código do Departamento"),
    C("codCargo", tcChar, 4, "Código do Cargo"),
    C("codFuncao", tcChar, 4, "Código da Função"),
    C("dataCadastro", tcDate, NN, "Data do cadastro"),
    C("dataInicio", tcDate, NN, "Data inícial"),
    C("dataFim", tcDate, "Data final"),
    C("publica", tcChar, 1, NN, "Visibilidade").chk("chk_portal_quaAvi_publica").list(putPublica),
    C("titulo", tcVarchar, 100, NN, "Título"),
    C("texto", tcText, NN, "Texto"),
};

// Has the same layout as c_pessoas_anotacoes_anexos except for the parent column, so a change to
// the way attachments are stored belongs in both arrays.
constexpr Col c_portal_quadroAvisos_anexos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idportal_quadroAvisos", tcInt, NN, "ID quadros de aviso"),
    C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
    C("dataAnexo", tcDate, NN, "Data de inclusão"),
    C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
    C("arquivoAnexo", tcBlob, NN, "Arquivo"),
};

// A bare pair with no data of its own. Whether the person has read the notice is kept in
// c_portal_avisos_lidos, so this row does not change when the notice is opened.
constexpr Col c_portal_avisos_pessoas[] = {
    C("idAviso", tcInt, NN, "Id do aviso"),
    C("idPessoa", tcInt, NN, "id do colaborador"),
};

// The presence of a row is what marks a notice as read, because dataLeitura is optional. To find
// unread notices, test for a missing row and not for an empty date.
constexpr Col c_portal_avisos_lidos[] = {
    C("idAviso", tcInt, NN, "Id do aviso"),
    C("idPessoa", tcInt, NN, "id do colaborador"),
    C("dataLeitura", tcDate, "Data da leitura do aviso"),
};

// codigo is the code shown to users and id is the number that managers, members and goals refer
// to, so changing a codigo leaves those links intact. A team need not belong to a department.
constexpr Col c_gpe_equipes[] = {
    C("id", tcAutoInt, "ID"),
    C("codigo", tcVarchar, 16, NN, "Código da equipe"),
    C("nome", tcVarchar, 60, NN, "Nome da equipe"),
    C("descricao", tcText, "Descrição da equipe"),
    C("codDepartamento", tcVarchar, 13, "Código do departamento"),
};

// ordem ranks the managers of a team, but it starts at 0 and is not part of the key, so two
// managers can share a position. Sort by a second column as well where a stable order matters.
constexpr Col c_gpe_equipes_gestores[] = {
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("idEquipe", tcInt, NN, "Id da equipe"),
    C("ordem", tcInt, NN, "Ordem da gerência").def("0"),
    C("gestorSubNiveis", tcChar, 1, NN, "Gestor dos sub-níveis do dep.")
        .def("0")
        .chk("chk_gpe_equip_gest_gesSubNiv")
        .list(putSimNao),
};

// Unlike the managers' array, it holds no rank or flag. A person who both manages and belongs to a
// team appears in both tables, and neither row implies the other.
constexpr Col c_gpe_equipes_pessoas[] = {
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("idEquipe", tcInt, NN, "Id da equipe"),
};

// Just the heading of a scale; its percentages and scores are in c_gpe_faixas_valores. The code
// has at most 4 characters, and codFaixa in the bands and in the indicators has the same width, so
// the three must be widened together.
constexpr Col c_gpe_faixas[] = {
    C("codigo", tcVarchar, 4, NN, "Código"),
    C("descricao", tcVarchar, 70, "Descrição do indicador de faixa"),
};

// A band runs from percInicio to percFim and gives a nota. With 0.00 to 79.99 scoring 1.00 and
// 80.00 to 100.00 scoring 5.00, a result of 85.00 falls in the second. The columns do not compare
// bands with each other, so the code that saves them has to avoid overlaps and gaps. Leaving out
// both limits gives a band from 0.00 to 0.00.
constexpr Col c_gpe_faixas_valores[] = {
    C("id", tcAutoInt, "Id"),
    C("nome", tcVarchar, 50, NN, "Nome"),
    C("codFaixa", tcVarchar, 4, NN, "Código da faixa"),
    C("percInicio", tcDecimal, 13, 2, NN, "Percentual Inicial").def("0.00"),
    C("percFim", tcDecimal, 13, 2, NN, "Percentual Final").def("0.00"),
    C("nota", tcDecimal, 5, 2, NN, "Nota da faixa").def("0.00"),
};

// tipoIndicador says in which direction a result improves and starts at "P", so an indicator where
// less is better must set it explicitly. Reading valorReferencia without looking at this column
// can turn a good result into a bad one. codFaixa is required, so a scale has to exist before its
// first indicator.
constexpr Col c_gpe_indicadores[] = {
    C("codigo", tcVarchar, 4, NN, "Código"),
    C("codFaixa", tcVarchar, 4, NN, "Código Faixa de aceitação"),
    C("nome", tcVarchar, 70, "Nome do Indicador de meta"),
    C("descricao", tcText, "Descrição do indicador de meta"),
    C("tipoIndicador", tcChar, 1, NN, "Iipo do indicador Progressivo - Regressivo")
        .def("P")
        .chk("chk_gpe_indicadores_tipoInd")
        .list(putTipoIndicador),
    C("valorReferencia", tcDecimal, 13, 2, NN, "Valor de referencia para indicadores").def("0.00"),
};

// tipoAbrangencia states the scope of a goal, and the five columns from codHierarquiaMeta to
// idPessoaMeta hold the possible targets. All five are optional and nothing here ties them to the
// chosen scope, so the code that saves a goal must fill the matching one and clear the others when
// the scope changes. The default scope is "H". valorAferido starts at 0.00, so a zero alone does
// not prove that a measurement was made.
constexpr Col c_gpe_metas[] = {
    C("ID", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Nome"),
    C("codIndicador", tcVarchar, 4, NN, "Código do indicador de metas"),
    C("descricao", tcText, "Descrição da meta"),
    C("dataInicial", tcDate, NN, "Data inicial"),
    C("dataFinal", tcDate, NN, "Data final"),
    C("idResponsavelMeta", tcInt, NN, "ID do responsável pela meta"),
    C("valorMeta", tcDecimal, 13, 2, NN, "Valor Estabelecido para a Meta").def("0.00"),
    C("valorAferido", tcDecimal, 13, 2, "Valor Aferido na meta").def("0.00"),
    C("dataValorAferido", tcDate, NN, "Data da aferição"),
    C("idResponsavelAfericao", tcInt, "ID do responsável pela aferição"),
    C("status", tcChar, 1, NN, "Status").def("P").chk("chk_gpe_metas_status").list(putStatusMeta),
    C("tipoAbrangencia", tcChar, 1, NN, "Tipo da Abrangência")
        .def("H")
        .chk("chk_gpe_metas_tipoAbrang")
        .list(putAbrangencia),
    C("codHierarquiaMeta", tcVarchar, 15, "Código da hierarquia"),
    C("codDepartamentoMeta", tcVarchar, 13, "Cód tab depto"),
    C("codCargoMeta", tcChar, 4, "Cód tab cargo"),
    C("idEquipe", tcInt, "ID da Equipe"),
    C("idPessoaMeta", tcInt, "ID da pessoa registrada na Meta"),
};

// A row serves two moments: the issue, with its required columns, and the signature, whose three
// columns are optional and can be filled later. An empty dhAssinatura therefore marks a receipt
// issued but not signed. ipAssinante allows 40 characters, enough for the 39 of a fully written
// IPv6 address. dataEmissao defaults to NOW, so an insert can leave it out.
constexpr Col c_log_emissao_comprovantes[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID pessoa"),
    C("rotina", tcVarchar, 6, NN, "Rotina (Comprovante)"),
    C("chave", tcVarchar, 10, NN, "Chave do processo (Comprovante)"),
    C("dataEmissao", tcTimeStamp, NN, "Data de emissão").def("NOW"),
    C("idPessoaAss", tcInt, "Usuário assinante"),
    C("ipAssinante", tcVarchar, 40, "Endereço IP do assinante"),
    C("dhAssinatura", tcTimeStamp, "Data e hora da assinatura"),
};

} // namespace

// Registers the tables in dependency order: those linked to by others here come first, such as
// pesquisas before its three dependants and gpe_faixas before gpe_indicadores. Keep that order
// when adding one. pessoas, relatorios, modelo_emails, hierarquias and cargos are linked to but
// not created here. The results of add() are kept in members of rh, so other code can reach the
// tables without a lookup by name. The guard against a second run is in
// montarEstruturaGestaoPessoas, so go through that step and do not call this directly.
void gestaoPessoasTabelas(TEstruturaRH& rh)
{
    // A reference, not a copy, so the tables land in the same database object that has just
    // received the module. fEstrutura must already point to it.
    TDatabase& db = *rh.fEstrutura;
    // tabela_conceitos is linked twice, once for the individual concept and once for the final
    // one. A query that shows both needs two joins to that table under different aliases.
    rh.pesquisas = Tab(db, "pesquisas", "Pesquisas de clima organizacional para colaboradores")
                       .campos(c_pesquisas)
                       .fk("codQuestionario", "modelo_questionarios", "codigo")
                       .fk("codtabelaConceitoIndividual", "tabela_conceitos", "codigo")
                       .fk("codTabelaConceito", "tabela_conceitos", "codigo")
                       .log("pesquisas")
                       .add();
    // Log names in this function have at most 20 characters and index names at most 26, so long
    // ones are cut. pesq_clima_matriz_pessoas becomes pesq_clima_matriz_pe, and the index name
    // joins idPessoaAvaliador (17) with pesq_clim (9). Count before naming a new one.
    rh.pesq_clima_matriz_pessoas = Tab(db, "pesq_clima_matriz_pessoas", "Pesquisas de clima organizacional")
                                       .campos(c_pesq_clima_matriz_pessoas)
                                       .fk("idPesquisa", "pesquisas", "id")
                                       .fk("idPessoaAvaliador", "pessoas", "ID")
                                       .idx("idPessoaAvaliador", "idPessoaAvaliadorpesq_clim")
                                       .log("pesq_clima_matriz_pe")
                                       .add();
    // The two-column key admits one row per survey and person: (4, 9) can exist once, while (4,
    // 10) and (5, 9) are other rows. A new state must therefore update the row, not insert
    // another. The separate index on idPessoa helps searches by person alone, which a key led by
    // idPesquisa does not serve well.
    rh.pesq_clima_anon = Tab(db, "pesq_clima_anon", "Pesquisas de clima organizacional anonimas")
                             .campos(c_pesq_clima_anon)
                             .pk("idPesquisa, idPessoa")
                             .fk("idPesquisa", "pesquisas", "id")
                             .fk("idPessoa", "pessoas", "ID")
                             .idx("idPessoa", "idPessoapesq_clima_anon")
                             .log("pesq_clima_anon")
                             .add();
    // The column name uses 8 of the 26 characters of the index name, which leaves 18 for the
    // table: pesq_resultadofina, without its last letter.
    rh.pesq_resultadoFinal = Tab(db, "pesq_resultadoFinal", "Resultado final de cada pesquisa organizacional")
                                 .campos(c_pesq_resultadoFinal)
                                 .fk("idPesquisa", "pesquisas", "id")
                                 .fk("idPessoa", "pessoas", "ID")
                                 .idx("idPessoa", "idPessoapesq_resultadofina")
                                 .log("pesq_resultadofinal")
                                 .add();
    // The case of the concept columns is the reverse of that in pesquisas:
    // codTabelaConceitoIndividual and codtabelaConceito. Links copied from the surveys table would
    // not match the spelling in this column array.
    rh.avaliacoes_desempenho = Tab(db, "avaliacoes_desempenho", "Avaliações para colaboradores")
                                   .campos(c_avaliacoes_desempenho)
                                   .fk("codQuestionario", "modelo_questionarios", "codigo")
                                   .fk("codTabelaConceitoIndividual", "tabela_conceitos", "codigo")
                                   .fk("codtabelaConceito", "tabela_conceitos", "codigo")
                                   .log("avaliacoes_desempenh")
                                   .add();
    // pessoas is linked once as evaluator and once as evaluated, with an index for each direction:
    // one helps to find the forms a person has to fill in, the other the people who assess them.
    // No unique key covers the pair, so the code that fills the matrix has to avoid repeating it.
    rh.avaliacao_matriz_pessoas = Tab(db, "avaliacao_matriz_pessoas", "Tabela matriz de avaliações de desempenho")
                                      .campos(c_avaliacao_matriz_pessoas)
                                      .fk("idAvaliacao", "avaliacoes_desempenho", "id")
                                      .fk("idPessoaAvaliador", "pessoas", "ID")
                                      .fk("idPessoaAvaliado", "pessoas", "ID")
                                      .idx("idPessoaAvaliador", "idPessoaAvaliadoravaliacao")
                                      .idx("idPessoaAvaliado", "idPessoaAvaliadoavaliacao")
                                      .log("avaliacao_matriz_pes")
                                      .add();
    // One final mean is allowed per review and person. A recalculation has to update or replace
    // the row, because a second insert with the same pair breaks the key.
    rh.aval_resultadoFinal = Tab(db, "aval_resultadoFinal", "Resultado final de cada avaliado na avaliação")
                                 .campos(c_aval_resultadoFinal)
                                 .pk("idAvaliacao, idPessoa")
                                 .fk("idAvaliacao", "avaliacoes_desempenho", "id")
                                 .fk("idPessoa", "pessoas", "ID")
                                 .idx("idPessoa", "idPessoaaval_resultadofina")
                                 .log("aval_resultadofinal")
                                 .add();
    // These rows belong to performance reviews: idAvaliacao leads to avaliacoes_desempenho and not
    // to pesquisas. The index name is 16 characters of column plus the first 10 of the table,
    // aval_resul.
    rh.aval_resultFinal_pergunta =
        Tab(db, "aval_resultFinal_pergunta", "Resultado final de cada pesquisa organizacional")
            .campos(c_aval_resultFinal_pergunta)
            .fk("idAvaliacao", "avaliacoes_desempenho", "id")
            .fk("idPessoaAvaliado", "pessoas", "ID")
            .idx("idPessoaAvaliado", "idPessoaAvaliadoaval_resul")
            .log("aval_resultfinal_per")
            .add();
    // Cutting the index name in the usual way would give idPessoaAvaliadoaval_resul, which
    // aval_resultFinal_pergunta already uses, because both table names begin with the same ten
    // characters. The ending resfi keeps the two apart. Do not shorten it back to the pattern.
    rh.aval_resultFinal_avaliador =
        Tab(db, "aval_resultFinal_avaliador", "Resultado final de cada pesquisa organizacional")
            .campos(c_aval_resultFinal_avaliador)
            .fk("idAvaliacao", "avaliacoes_desempenho", "id")
            .fk("idPessoaAvaliador", "pessoas", "ID")
            .fk("idPessoaAvaliado", "pessoas", "ID")
            .idx("idPessoaAvaliado", "idPessoaAvaliadoaval_resfi")
            .idx("idPessoaAvaliador", "idPessoaAvaliadoraval_resu")
            .log("aval_resultfinal_ava")
            .add();
    // Six links lead to relatorios by id and three to modelo_emails by codigo. None of these nine
    // columns is required, so a portal can run with no model chosen, and code that reads them must
    // handle an empty value. Replacing a report or e-mail model means changing the reference here
    // before the old one is removed.
    rh.portal_configuracao = Tab(db, "portal_configuracao", "Configurações do Portal Web")
                                 .campos(c_portal_configuracao)
                                 .fk("idModeloRelacaoSalarios", "relatorios", "id")
                                 .fk("idModeloReciboPag", "relatorios", "id")
                                 .fk("idModeloReciboDir", "relatorios", "id")
                                 .fk("idModeloReciboAut", "relatorios", "id")
                                 .fk("idModeloReciboEst", "relatorios", "id")
                                 .fk("idModeloCompRendimentos", "relatorios", "id")
                                 .fk("codEmailColaborador", "modelo_emails", "codigo")
                                 .fk("codEmailCandidato", "modelo_emails", "codigo")
                                 .fk("codEmailBoasVindas", "modelo_emails", "codigo")
                                 .log("portal_configuracao")
                                 .add();
    // No link is declared for id_fluxo, so the database does not check that the flow exists; code
    // that starts one must be ready for an unknown number.
    rh.portal_qdm_fluxos = Tab(db, "portal_qdm_fluxos", "Lista dos fluxos que podem ser iniciados através do portal")
                               .campos(c_portal_qdm_fluxos)
                               .log("portal_qdm_fluxos")
                               .add();
    // The log name is a hand-made abbreviation. A plain cut at 20 characters would give
    // portal_configuracao_, just one underscore away from the log name of the main settings table.
    rh.portal_configuracao_Curso_Int =
        Tab(db, "portal_configuracao_Curso_Int",
            "Lista de e-mail para aviso de manutenção no cadastro de Cursos de Interesse")
            .campos(c_portal_configuracao_Curso_Int)
            .log("portal_cfg_CursoInt")
            .add();
    // idPessoa is indexed but not unique, so a person can have several tests on record. Code that
    // needs a single profile has to choose among them.
    rh.pessoas_mbti = Tab(db, "pessoas_mbti", "Perfil Psicológico do Colaborador")
                          .campos(c_pessoas_mbti)
                          .fk("idPessoa", "pessoas", "ID")
                          .idx("idPessoa", "idPessoapessoas_mbti")
                          .log("pessoas_mbti")
                          .add();
    // The longer the column name, the less of the table name fits in the index name:
    // idPessoaResponsavel takes 19 characters and leaves 7, just pessoas. Another table starting
    // with pessoas and indexed on the same column would get the same name under this pattern.
    rh.pessoas_anotacoes = Tab(db, "pessoas_anotacoes", "Anotações dos Colaboradores")
                               .campos(c_pessoas_anotacoes)
                               .fk("idPessoaAnotacao", "pessoas", "ID")
                               .fk("idPessoaResponsavel", "pessoas", "ID")
                               .idx("idPessoaAnotacao", "idPessoaAnotacaopessoas_an")
                               .idx("idPessoaResponsavel", "idPessoaResponsavelpessoas")
                               .log("pessoas_anotacoes")
                               .add();
    // tfCascade ties the attachments to the life of their note, so deleting a note needs no
    // separate clean-up of its files. semLog() stands where the parent table names a log, so do
    // not count on a log to recover a deleted file.
    rh.pessoas_anotacoes_anexos =
        Tab(db, "pessoas_anotacoes_anexos", "Tabela de arquivos anexos das anotações dos colaboradores")
            .campos(c_pessoas_anotacoes_anexos)
            .fk("idpessoas_anotacoes", "pessoas_anotacoes", "id", tfCascade)
            .semLog()
            .add();
    // The four audience columns link to their own catalogues, so a filled code must exist there
    // while an empty one is accepted. Registered before the attachments, recipients and read
    // marks, which all refer to its id.
    rh.portal_quadroAvisos = Tab(db, "portal_quadroAvisos", "Quadro de Avisos do Portal Web")
                                 .campos(c_portal_quadroAvisos)
                                 .fk("codHierarquia", "hierarquias", "codigo")
                                 .fk("codDepartamento", "departamentos", "codigo")
                                 .fk("codCargo", "cargos", "codigo")
                                 .fk("codFuncao", "funcoes", "codigo")
                                 .log("portal_quadroavisos")
                                 .add();
    // Attachments follow the notice through tfCascade. The links from portal_avisos_pessoas and
    // portal_avisos_lidos to the same notice are declared without it, so do not assume that those
    // rows go too when a notice is deleted.
    rh.portal_quadroAvisos_anexos =
        Tab(db, "portal_quadroAvisos_anexos", "Tabela de arquivos anexos dos quadros de aviso")
            .campos(c_portal_quadroAvisos_anexos)
            .fk("idportal_quadroAvisos", "portal_quadroAvisos", "id", tfCascade)
            .semLog()
            .add();
    // The key starts with idAviso and so serves the list of recipients of a notice; the index on
    // idPessoa serves the opposite question, which notices a person has. A person can be added to
    // a notice once.
    rh.portal_avisos_pessoas = Tab(db, "portal_avisos_pessoas", "Avisos do colaborador ")
                                   .campos(c_portal_avisos_pessoas)
                                   .pk("idAviso, idPessoa")
                                   .fk("idAviso", "portal_quadroAvisos", "id")
                                   .fk("idPessoa", "pessoas", "ID")
                                   .idx("idPessoa", "idPessoaportal_avisos_pess")
                                   .log("portal_avisos_pessoa")
                                   .add();
    // The key allows one read mark per notice and person, so opening a notice again must not
    // insert a second row. There is no link to portal_avisos_pessoas, so a person can mark a
    // notice as read without being in its recipient list.
    rh.portal_avisos_lidos = Tab(db, "portal_avisos_lidos", "Tabela dos avisos lidos pelo colaborador")
                                 .campos(c_portal_avisos_lidos)
                                 .pk("idAviso, idPessoa")
                                 .fk("idAviso", "portal_quadroAvisos", "id")
                                 .fk("idPessoa", "pessoas", "ID")
                                 .idx("idPessoa", "idPessoaportal_avisos_lido")
                                 .log("portal_avisos_lidos")
                                 .add();
    // Must come before the managers, members and goals, which link to its id.
    rh.gpe_equipes = Tab(db, "gpe_equipes", "Tabela das equipes")
                         .campos(c_gpe_equipes)
                         .fk("codDepartamento", "departamentos", "codigo")
                         .log("gpe_equipes")
                         .add();
    // A person can manage several teams but appears once in each: (7, 1) and (7, 2) can coexist, a
    // second (7, 1) cannot. Both links cascade, so removing the person or the team removes this
    // row and leaves the other side in place.
    rh.gpe_equipes_gestores = Tab(db, "gpe_equipes_gestores", "Tabela de gestores das equipes")
                                  .campos(c_gpe_equipes_gestores)
                                  .pk("idPessoa, idEquipe")
                                  .fk("idPessoa", "pessoas", "ID", tfCascade)
                                  .fk("idEquipe", "gpe_equipes", "id", tfCascade)
                                  .idx("idPessoa", "idPessoagpe_equipes_gestor")
                                  .log("gpe_equipes_gestores")
                                  .add();
    // Cascades from both sides as the managers' table does, so deleting a team clears its member
    // list without touching the people.
    rh.gpe_equipes_pessoas = Tab(db, "gpe_equipes_pessoas", "Tabela de pessoas das equipes")
                                 .campos(c_gpe_equipes_pessoas)
                                 .fk("idPessoa", "pessoas", "ID", tfCascade)
                                 .fk("idEquipe", "gpe_equipes", "id", tfCascade)
                                 .idx("idPessoa", "idPessoagpe_equipes_pessoa")
                                 .log("gpe_equipes_pessoas")
                                 .add();
    // The key is the typed codigo, not a generated number, and both the bands and the indicators
    // store it. Changing a code is therefore a change to those tables as well.
    rh.gpe_faixas = Tab(db, "gpe_faixas", "Tabela de faixas de aceitação para metas")
                        .campos(c_gpe_faixas)
                        .pk("codigo")
                        .log("gpe_faixas")
                        .add();
    // Bands have no use without their scale, and the cascade removes them with it. The link from
    // gpe_indicadores to the same scale has no tfCascade, so indicators should be moved to another
    // scale before theirs is deleted.
    rh.gpe_faixas_valores = Tab(db, "gpe_faixas_valores", "Tabela de valores das faixas de aceitação para metas")
                                .campos(c_gpe_faixas_valores)
                                .fk("codFaixa", "gpe_faixas", "codigo", tfCascade)
                                .log("gpe_faixas_valores")
                                .add();
    // Goals and questionnaire questions refer to this codigo, so the table has to be registered
    // ahead of both of those links.
    rh.gpe_indicadores = Tab(db, "gpe_indicadores", "Tabela de indicadores de metas")
                             .campos(c_gpe_indicadores)
                             .pk("codigo")
                             .fk("codFaixa", "gpe_faixas", "codigo")
                             .log("gpe_indicadores")
                             .add();
    // Adds a link to a table that already exists: quest_perguntas is looked up by name, not
    // created, so there is no campos() or add(). An earlier step must have registered it with its
    // codIndicador column. The line has to stay below gpe_indicadores, the table it points to.
    Tab(db, db.getTabela("quest_perguntas")).fk("codIndicador", "gpe_indicadores", "codigo");
    // pessoas is linked twice, for the person responsible and for the person a goal is aimed at,
    // and both columns are indexed because goals are searched from either side. The links check
    // that a filled target exists, not that it agrees with tipoAbrangencia.
    rh.gpe_metas = Tab(db, "gpe_metas", "Tabela de metas")
                       .campos(c_gpe_metas)
                       .fk("codIndicador", "gpe_indicadores", "codigo")
                       .fk("idEquipe", "gpe_equipes", "id")
                       .fk("idResponsavelMeta", "pessoas", "ID")
                       .fk("idPessoaMeta", "pessoas", "ID")
                       .fk("codHierarquiaMeta", "hierarquias", "codigo")
                       .fk("codDepartamentoMeta", "departamentos", "codigo")
                       .fk("codCargoMeta", "cargos", "codigo")
                       .idx("idResponsavelMeta", "idResponsavelMetagpe_metas")
                       .idx("idPessoaMeta", "idPessoaMetagpe_metas")
                       .log("gpe_metas")
                       .add();
    // The unique key allows one row per person, routine and process key: (7, A, 10) fits once,
    // while (7, A, 11) is a new row. Issuing the same receipt again must therefore reuse the
    // existing row. idPessoa comes first in that key, so the key can also serve searches by
    // person, and the separate index on idPessoa is dropped. Keep idPessoa in first place, or
    // those searches lose their index.
    rh.log_emissao_comprovantes =
        Tab(db, "log_emissao_comprovantes", "Tabela de log de visualização de comprovantes (Portal WEB)")
            .campos(c_log_emissao_comprovantes)
            .fk("idPessoa", "pessoas", "ID")
            .dropIdx("idPessoa")
            .unq("idPessoa, rotina, chave", "idPesRotChave_log_comprov")
            .log("log_emissao_comprova")
            .add();
}
