// Health and safety: CIPA, anamnesis, parameters, permits, vaccines, EPI requests and environmental conditions.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Column tables are built at compile time and handed to the campos() call of the matching table in
// medicinaCipaVacinas, so names, texts and lists must be constant expressions. A column without NN
// may stay empty: a mandate can be stored with no hierarchy or department. The default "A" has to
// remain one of the values in putSituacaoCipa, or an insert that omits situacao would break the
// check on its own default.
constexpr Col c_cipa_mandatos[] = {
    C("id", tcAutoInt, "ID"),
    C("codHierarquia", tcVarchar, 15, "Codigo da Hierarquia"),
    C("codDepartamento", tcVarchar, 13, "Código do departamento"),
    C("nome", tcVarchar, 100, NN, "Nome do Mandato"),
    C("situacao", tcChar, 1, NN, "Situação").def("A").chk("chk_cipa_mandatos_situacao").list(putSituacaoCipa),
    C("dataInicio", tcDate, NN, "Data de Inicio do CIPA"),
    C("dataFim", tcDate, NN, "Data de Final do CIPA"),
};

// Holds the file itself in arquivoAnexo along with its name, date and user, all of them required.
// An attachment row therefore cannot be created first and given its content later; the blob has to
// be there at insert.
constexpr Col c_cipa_mandatos_anexos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idcipa_mandatos", tcInt, NN, "ID Cadastro de mandatos de CIPA"),
    C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
    C("dataAnexo", tcDate, NN, "Data de inclusão"),
    C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
    C("arquivoAnexo", tcBlob, NN, "Arquivo"),
};

// Two independent codes place a member: origem tells which side the person represents and posicao
// whether the seat is held as titular or suplente. Example: origem E with posicao S is an
// employees' substitute. posicao falls back to "T" when omitted, while tipoMembro and origem have
// no default and must be supplied. idPessoasMovimentacoes may be empty, so a member can exist
// before any movement is linked to it.
constexpr Col c_cipa_mandatos_membros[] = {
    C("id", tcAutoInt, "ID"),
    C("idMandato", tcInt, NN, "Codigo do Mandato"),
    C("idPessoa", tcInt, NN, "Id da Pessoa"),
    C("tipoMembro", tcChar, 1, NN, "Tipo de Membro - (P)residente (V)ice-presidente (S)ecretario")
        .chk("chk_cipa_mand_memb_tipoMemb")
        .list(putTipoMembro),
    C("origem", tcChar, 1, NN, "Origem - (E)mpregados (C)ontratante/empregador")
        .chk("chk_cipa_mand_memb_origem")
        .list(putOrigem),
    C("posicao", tcChar, 1, NN, "Posição- (T)itular (S)uplente")
        .def("T")
        .chk("chk_cipa_mand_memb_posicao")
        .list(putPosicao),
    C("idPessoasMovimentacoes", tcInt, "ID movimentação CIPA"),
};

// There is no id of its own: idPessoa serves as the key. The habit flags are required and have no
// default, so an insert must answer all four, while the texts that detail them are optional. The
// flags use putSimNaoAlfa, a different list from the putSimNao used by the other yes/no columns in
// these tables, so values must not be copied between the two kinds. qtdCigarrosDia is decimal and
// can hold a fraction such as 0.5.
constexpr Col c_pessoas_anamnese[] = {
    C("idPessoa", tcInt, NN, "Id da Pessoa"),
    C("dataEntrevista", tcDate, NN, "Data da Entrevista"),
    C("idResponsavelSmt", tcInt, "Id do Responsável"),
    C("fumante", tcChar, 1, NN, "Fumante").chk("chk_pess_anamne_fumante").list(putSimNaoAlfa),
    C("qtdCigarrosDia", tcDecimal, 9, 2, "Qtd de Cigarros"),
    C("bebidaAlcoolica", tcChar, 1, NN, "Bebida Alcoolica").chk("chk_pess_anamne_bebiAlcool").list(putSimNaoAlfa),
    C("usuarioDrogas", tcChar, 1, NN, "Usuário de Drogas").chk("chk_pess_anamne_usuDrogas").list(putSimNaoAlfa),
    C("praticaEsporte", tcChar, 1, NN, "Pratica Esporte").chk("chk_pess_anamne_pratEsporte").list(putSimNaoAlfa),
    C("bebida_descricao", tcVarchar, 70, "Descrição das Bebidas"),
    C("bebida_frequencia", tcVarchar, 50, "Frequencia de Consumo"),
    C("drogas_descricao", tcVarchar, 70, "Descrição das Drogas"),
    C("esporte_descricao", tcVarchar, 70, "Descrição dos Esportes"),
    C("esporte_frequencia", tcVarchar, 50, "Frequencia que Pratica"),
    C("doencasInfancia", tcVarchar, 150, "Doeças na Infância"),
    C("alergias", tcVarchar, 150, "Alergias"),
    C("infeccoes", tcVarchar, 150, "Infecções"),
    C("outrasDoencas", tcVarchar, 150, "Outras Doenças"),
    C("cirurgias", tcVarchar, 150, "Cirurgias"),
    C("traumatismos", tcVarchar, 150, "Traumatismos"),
    C("historicoFamiliar", tcVarchar, 150, "Histórico Familiar"),
    C("trabalhoInsalubre", tcVarchar, 150, "Trabalho Insalubre"),
    C("observacoes", tcText, "Observações"),
};

// One row records one disease for one person, with the relatives who have it as columns of that
// row. Father and mother are flags that start at "0", so a row inserted with only the person and
// the disease code claims neither parent. Another relative is free text, and an empty ocorrOutro
// means none was named.
constexpr Col c_pessoas_anamnese_doencas[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id da Pessoa"),
    C("codDoenca", tcChar, 3, NN, "Código da doença").chk("chk_pess_anamne_doen_codDoenca").list(putCodDoencas),
    C("ocorrPai", tcChar, 1, NN, "Pai possui a doença").def("0").chk("chk_pess_anamne_doen_ocorrPai").list(putSimNao),
    C("ocorrMae", tcChar, 1, NN, "Mãe possui a doença").def("0").chk("chk_pess_anamne_doen_ocorrMae").list(putSimNao),
    C("ocorrOutro", tcVarchar, 30, "Nome de outro parente que possua a doença"),
};

// Each setting is a column, so a new parameter means a new column here and not a new row. The four
// cipa_ codes cover the combinations of a member's origem and posicao: E with T uses
// cipa_codMovimentacao, E with S cipa_codMovimentacao_suplente, C with T cipa_codMov_empregador
// and C with S cipa_codMov_supl_empregador. The campo columns hold the name of a field to read a
// value from, while the cod columns hold a code itself. The three integra_ flags start at "0",
// which leaves the integration off until someone sets it.
constexpr Col c_smt_parametros[] = {
    C("atest_trab_codSituacao", tcVarchar, 2, "Código da situação SEM afastamento no atestado médico"),
    C("atest_afast_codSituacao", tcVarchar, 2, "Código da situação COM afastamento no atestado médico"),
    C("cipa_codMovimentacao", tcVarchar, 2, "Código da movimentação na CIPA(Empregado)"),
    C("cipa_codMovimentacao_suplente", tcVarchar, 2, "Código da movimentação na CIPA para os suplentes(Empregado)"),
    C("cipa_codMov_empregador", tcVarchar, 2, "Código da movimentação na CIPA(Empregador)"),
    C("cipa_codMov_supl_empregador", tcVarchar, 2, "Código da movimentação na CIPA para os suplentes(Empregador)"),
    C("integra_epi_almoxarifado", tcChar, 1, NN, "Checa integração com o Morvanta")
        .def("0")
        .chk("chk_smt_parametros_IntEpiAlmox")
        .list(putSimNao),
    C("integra_epi_utilizar_estoque", tcChar, 1, NN, "Verifica se o estoque de EPIs será contolado pelo Morvanta")
        .def("0"),
    C("integra_epi_atendido_morvanta", tcChar, 1, NN, "Define se a requisição será atendida pelo Morvanta").def("0"),
    C("codDepositoPadrao", tcVarchar, 2, "Código do depósito padrão do Morvanta"),
    C("codRequisitantePadrao", tcVarchar, 6, "Código do requisitante padrão do Morvanta"),
    C("codAplicacao", tcVarchar, 6, "Código da aplicação do Morvanta"),
    C("campoAtributo1", tcVarchar, 30, "Campo que originará o valor do atributo 1 do item de EPI"),
    C("campoAtributo2", tcVarchar, 30, "Campo que originará o valor do atributo 2 do item de EPI"),
    C("campoAplicacao", tcVarchar, 30, "Campo que originará o código da aplicação do EPI"),
    C("codNDO", tcVarchar, 6, "Código da NDO do Morvanta"),
    C("codAtributo1", tcVarchar, 8, "Código do atributo 1 do item de EPI"),
    C("codAtributo2", tcVarchar, 8, "Código do atributo 2 do item de EPI"),
};

// The numeric id is what epc_itens stores in idGrupo, so a group can be renamed without touching
// its items.
constexpr Col c_epc_grupos[] = {
    C("id", tcAutoInt, "ID do grupo de EPC"),
    C("nome", tcVarchar, 70, NN, "Nome do grupo de EPC"),
};

// The key is codigo, a code of at most four characters supplied by the writer and not generated.
// Hierarchy, department and group are all required, so an item cannot be stored unassigned. The
// dates are separate facts and all optional: the validity range, the last recharge, the delivery
// and the due date. quantidade starts at 0 when omitted, not at 1, so a writer registering a
// single piece has to say so.
constexpr Col c_epc_itens[] = {
    C("codigo", tcChar, 4, NN, "Código do item do EPC"),
    C("nome", tcVarchar, 70, NN, "Nome do item do EPC"),
    C("numSerieFabricante", tcVarchar, 25, "Número de série do fabricante"),
    C("dataInicioValidade", tcDate, "Data de início da validade do EPC"),
    C("dataFimValidade", tcDate, "Data de final da validade do EPC"),
    C("dataRecarga", tcDate, "Data da última recarga"),
    C("especificacao", tcVarchar, 150, "Especificações do EPC"),
    C("modelo", tcVarchar, 25, "Modelo do EPC"),
    C("capacidade", tcDecimal, 9, 2, "Capacidade do EPC"),
    C("unidade", tcVarchar, 3, "Unidade").chk("chk_epc_itens_unidade").list(putTipoUnidade),
    C("idGrupo", tcInt, NN, "Grupo de EPC"),
    C("codHierarquia", tcVarchar, 15, NN, "Código da Hierarquia"),
    C("codDepartamento", tcVarchar, 13, NN, "Código do Departamento"),
    C("status", tcChar, 1, NN, "Status do equipamento").def("A").chk("chk_epc_itens_status").list(putStatus),
    C("dataEntrega", tcDate, "Data da Entrega do EPC"),
    C("dataVencimento", tcDate, "Data de Vencimento do EPC"),
    C("idResponsavelEntrega", tcInt, "Responsável pela Entrega do EPC"),
    C("idResponsavelDepartamento", tcInt, "Responsável pelo Departamento do EPC"),
    C("quantidade", tcInt, "Quantidade de EPC").def("0"),
};

// One row links an exam to a job position and says for whom and on which occasions it applies. The
// sex and occasion flags are required without a default, so an insert must state all seven.
// Example: validoHomem "0" with validoMulher and reqPeriodico set asks for the exam from women at
// periodic checks. The freq columns are split by age group and optional. The columns mirror
// c_funcoes_exames, so a new occasion or age group has to be added to both.
constexpr Col c_cargos_exames[] = {
    C("id", tcAutoInt, "ID"),
    C("codCargo", tcChar, 4, NN, "Cód do cargo"),
    C("idExame", tcInt, NN, "ID do exame"),
    C("validoHomem", tcChar, 1, NN, "Válido homem").chk("chk_carg_exa_valHom").list(putSimNao),
    C("validoMulher", tcChar, 1, NN, "Válido mulher").chk("chk_carg_exa_vamMul").list(putSimNao),
    C("reqAdmissional", tcChar, 1, NN, "Admissional").chk("chk_carg_exa_admissiona").list(putSimNao),
    C("reqPeriodico", tcChar, 1, NN, "Periódico").chk("chk_carg_exa_perioodico").list(putSimNao),
    C("reqRetornoTrabalho", tcChar, 1, NN, "Retorno trabalho").chk("chk_carg_exa_retTrab").list(putSimNao),
    C("reqAlteracaoFuncao", tcChar, 1, NN, "Alteração função").chk("chk_carg_exa_altFunc").list(putSimNao),
    C("reqDemissional", tcChar, 1, NN, "Demissional").chk("chk_carg_exa_demissional").list(putSimNao),
    C("freqPrimeiroPeriodico", tcInt, "Primeiro Periódico"),
    C("freq18e45anos", tcInt, "18 e 45 anos"),
    C("freqMenorIdoso", tcInt, "Menor / Idoso"),
};

// Same layout as c_cargos_exames but keyed by function instead of position. Constraint names are
// spelled separately in each table, because both sets live in the same database and must not
// collide; give a copied column its own chk name.
constexpr Col c_funcoes_exames[] = {
    C("id", tcAutoInt, "ID"),
    C("codFuncao", tcChar, 4, NN, "Cód da função"),
    C("idExame", tcInt, NN, "ID do exame"),
    C("validoHomem", tcChar, 1, NN, "Válido homem").chk("chk_func_exa_validoHomem").list(putSimNao),
    C("validoMulher", tcChar, 1, NN, "Válido mulher").chk("chk_func_exa_validoMulher").list(putSimNao),
    C("reqAdmissional", tcChar, 1, NN, "Admissional").chk("chk_func_exa_reqAdmissional").list(putSimNao),
    C("reqPeriodico", tcChar, 1, NN, "Periódico").chk("chk_func_exa_reqPeriodico").list(putSimNao),
    C("reqRetornoTrabalho", tcChar, 1, NN, "Retorno trabalho").chk("chk_func_exa_reqRetTrab").list(putSimNao),
    C("reqAlteracaoFuncao", tcChar, 1, NN, "Alteração função").chk("chk_func_exa_reqAltFuncao").list(putSimNao),
    C("reqDemissional", tcChar, 1, NN, "Demissional").chk("chk_func_exa_reqDemissional").list(putSimNao),
    C("freqPrimeiroPeriodico", tcInt, "Primeiro Periódico"),
    C("freq18e45anos", tcInt, "18 e 45 anos"),
    C("freqMenorIdoso", tcInt, "Menor / Idoso"),
};

// Only the person, the date and the exam type are required, so a row can be entered before its
// result is known. The check on an optional column such as resultado does not get in the way of
// this: in SQL a null makes the condition unknown, and an unknown check passes. Two columns share
// the outcome, each with its own list: resultado for the result and resultadoAlterado for the
// qualification of an altered one.
constexpr Col c_ppp_monitoramentoBiologico[] = {
    C("id", tcAutoInt, "Id do monitoramento biológico"),
    C("idPessoa", tcInt, NN, "Id da Pessoa"),
    C("dataExame", tcDate, NN, "Data do exame"),
    C("codSituacaoSmt", tcVarchar, 1, "Código da situação no SMT")
        .chk("chk_ppp_monitBio_codSitSmt")
        .list(putSituacoesSmt),
    C("descNaturezaExame", tcVarchar, 120, "descrição da natuereza do exame"),
    C("tipoExame", tcChar, 1, NN, "Tipo do exame").chk("chk_ppp_monitBio_tipoExame").list(putTipoExameClinicoRelatorio),
    C("subTipoExame", tcChar, 1, "Sub Tipo do exame")
        .chk("chk_ppp_monitBio_subTipoExame")
        .list(putSubTipoExameClinicoRelatorio),
    C("resultado", tcChar, 1, "Resultado").chk("chk_ppp_monitBio_resultado").list(putResultadoCompleto),
    C("resultadoAlterado", tcChar, 1, "resultado alterado").chk("chk_ppp_monitBio_resultAlt").list(putResultadoOrigem),
};

// utilizaepc is required and takes its values from putUtilizacaoEPC, not from the plain yes/no
// list, so it must not be tested as a simple flag. excluido starts at "0" and marks a risk as
// removed while its row stays in the table, so code that lists the risks of an environment has to
// take this column into account.
constexpr Col c_smt_ambientes_riscos[] = {
    C("id", tcAutoInt, "Id do risco do ambiente"),
    C("idambiente", tcInt, NN, "ID do ambiente"),
    C("idrisco", tcInt, NN, "ID do risco"),
    C("utilizaepc", tcChar, 1, NN, "Utilização de EPC").chk("chk_smt_amb_riscos_utilepc").list(putUtilizacaoEPC),
    C("excluido", tcChar, 1, NN, "Excluído").def("0"),
    C("utilizaEpi", tcChar, 1, "Ambiente exige EPI"),
};

// Only the name is required, so an analysis can be saved as a draft and completed step by step.
// The questionnaire code decides which questions are answered in smt_respostas_analise_pre.
// liberacao has no default: null means that no decision has been recorded, which differs from an
// explicit "no".
constexpr Col c_smt_analise_pre_risco[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 50, NN, "Nome da Análise"),
    C("descricao", tcText, "Descrição do Trabalho"),
    C("recomendacoes", tcText, "Recomendações"),
    C("data", tcDate, "Data"),
    C("validade", tcDate, "Validade"),
    C("codQuestionario", tcChar, 3, "Código do Questionário"),
    C("codAmbiente", tcVarchar, 6, "Código do Ambiente"),
    C("idResponsavelEquipe", tcInt, "Reponsável pela equipe"),
    C("idResponsavelAtividade", tcInt, "Responsável pela atividade"),
    C("idProfissionalSESMT", tcInt, "Profissional SESMT"),
    C("liberacao", tcChar, 1, "Servico Liberado?").chk("chk_smt_anal_pre_risco_lib").list(putSimNao),
};

// Link rows between an analysis and the people working on it. The responsible people are not found
// here; they are columns of the analysis itself.
constexpr Col c_smt_analirisco_equipe[] = {
    C("id", tcAutoInt, "ID"),
    C("idAnaliseRisco", tcInt, NN, "ID da Análise de risco"),
    C("idPessoa", tcInt, NN, "ID da pessoa"),
};

// One layout serves all kinds of question: a number goes to valor, a short code to objetiva, free
// text to aberta and a chosen option to one of the two idop columns. All five are optional because
// a given answer fills just what its question needs. idopmultipla holds a single id, so two ticked
// options need two rows with the same idPergunta and idAnalisePreRisco. Readers must therefore not
// expect one row per question.
constexpr Col c_smt_respostas_analise_pre[] = {
    C("id", tcAutoInt, "ID"),
    C("idPergunta", tcInt, NN, "ID da pergunta"),
    C("idAnalisePreRisco", tcInt, NN, "ID da análise preliminar de risco"),
    C("valor", tcDecimal, 13, 2, "Valor resposta"),
    C("objetiva", tcChar, 1, "Resposta objetiva"),
    C("aberta", tcText, "Resposta aberta"),
    C("idopobjetiva", tcInt, "ID Opção objetiva"),
    C("idopmultipla", tcInt, "ID Opções Multiplas"),
};

// codigo is a required business code next to the generated id; the team, answer and relation
// tables refer to the id. The time columns carry no date, and dataEmissao is the only date in the
// row, so the hours have to be read together with it. Issuer and executor are required when the
// permit is created, whereas the questionnaire and the hours can follow later.
constexpr Col c_smt_permissao_trabalho[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 50, NN, "Nome da Permissão"),
    C("codigo", tcVarchar, 6, NN, "Código da Permissão de trabalho"),
    C("codAmbiente", tcVarchar, 6, "Ambiente de trabalho"),
    C("dataEmissao", tcDate, "Data de Emissão da permissão de trabalho"),
    C("horaAutorizacao", tcTime, "Hora da autorização de permissao de trabalho especial"),
    C("horaRevalidacaoIni", tcTime, "Hora revalidação inicial da permissao de trabalho especial"),
    C("horaRevalidacaoFim", tcTime, "Hora revalidação final da permissao de trabalho especial"),
    C("horaFinalizacao", tcTime, "Hora revalidação final da permissao de trabalho especial"),
    C("descricaoServico", tcText, "Descrição do serviço"),
    C("codQuestionario", tcChar, 3, "Código do questionario"),
    C("idEmitente", tcInt, NN, "ID do emitente credenciado"),
    C("idExecutante", tcInt, NN, "ID do executante credenciado"),
};

// tipo is required and tells in what role the person takes part, so the same person may appear in
// more than one row of a permit. It has no list or check here, so the code that writes the row
// settles the accepted letters.
constexpr Col c_smt_permissao_equipe[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID da pessoa na equipe"),
    C("idPermTrabalho", tcInt, NN, "ID da permissão de trabalho"),
    C("tipo", tcChar, 1, NN, "Tipo do membro da equipe"),
};

// Answers follow the same layout as c_smt_respostas_analise_pre, but belong to a work permit. Keep
// both in step when a new kind of answer is introduced, since each has its own column for every
// kind.
constexpr Col c_smt_respostas_permissao[] = {
    C("id", tcAutoInt, "ID"),
    C("idPergunta", tcInt, NN, "ID da pergunta"),
    C("idPermTrabalho", tcInt, NN, "ID da permissão de trabalho"),
    C("valor", tcDecimal, 13, 2, "Valor resposta"),
    C("objetiva", tcChar, 1, "Resposta objetiva"),
    C("aberta", tcText, "Resposta aberta"),
    C("idopobjetiva", tcInt, "ID Opção objetiva"),
    C("idopmultipla", tcInt, "ID Opções Multiplas"),
};

// A pair of permits, where the column tells which one is the starting point. A permit can be
// related to many others by adding rows.
constexpr Col c_smt_perm_relacionadas[] = {
    C("id", tcAutoInt, "ID"),
    C("idPermissao", tcInt, NN, "ID da permissão"),
    C("idPermRelacionada", tcInt, NN, "ID da permissão relacionada"),
};

// A plain list of names; the PGR training links refer to it by id.
constexpr Col c_smt_areas_trabalho[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 80, NN, "Nome da área de trabalho"),
};

// nr is free text, so it can hold more than a bare number. The duration is required and stored as
// a time value, meaning that hours and minutes are read from it as from a clock time.
constexpr Col c_smt_capacitacao[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 80, NN, "Nome da capacitação"),
    C("duracao", tcTime, NN, "Duração da capacitação"),
    C("nr", tcVarchar, 30, "Número da NR"),
};

// Each topic is its own row under a training, so the syllabus can grow without changing the
// training record. There is no column for sequence, so a list of topics needs an explicit sort
// order.
constexpr Col c_smt_capacitacao_conteudo[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 80, NN, "Nome do conteúdo da capacitação"),
    C("idCapacitacao", tcInt, NN, "ID da capacitação"),
};

// A three-way link: the training, the work area and the plan are all required, so the same
// training for two areas of one plan takes two rows.
constexpr Col c_smt_capacitacao_ppra[] = {
    C("id", tcAutoInt, "ID"),
    C("idCapacitacao", tcInt, NN, "ID da capacitação"),
    C("idAreaTrabalho", tcInt, NN, "ID da área de trabalho"),
    C("idPPRA", tcInt, NN, "ID do PGR"),
};

// The three ratings are integers checked against the same PutPrioridade list, so a change to that
// list shifts the accepted values of transmissibilidade, patogenicidade and virulencia together.
// tipo is required and takes its values from PutTipoAvaliacao. The study and statistics flags are
// optional, so null means not answered and must be kept apart from a recorded "no".
constexpr Col c_ppra_avaliacao[] = {
    C("id", tcAutoInt, "ID"),
    C("codDepartamento", tcVarchar, 13, NN, "Código do departamento"),
    C("idPPRA", tcInt, NN, "ID do PPRA"),
    C("fonteExposicao", tcVarchar, 30, NN, "Fonte de exposição"),
    C("microorganismos", tcText, "Microorganismos presumíveis"),
    C("medidas", tcText, "Medidas preventivas"),
    C("reservatorio", tcText, "Reservatório do agente"),
    C("transmissao", tcText, "Via de transmissão"),
    C("transmissibilidade", tcInt, "Transmissibilidade do agente").chk("chk_ppra_aval_transmiss").list(PutPrioridade),
    C("patogenicidade", tcInt, "Patogenicidade do agente").chk("chk_ppra_aval_patogenic").list(PutPrioridade),
    C("virulencia", tcInt, "VirulÊncia do agente").chk("chk_ppra_aval_virulencia").list(PutPrioridade),
    C("classificacao", tcVarchar, 20, "Classificação do grupo"),
    C("tipo", tcChar, 1, NN, "Tipo").chk("chk_ppra_aval_tipo").list(PutTipoAvaliacao),
    C("relatar_persistencia_agente", tcText, "Persistência do Agente"),
    C("estudo_epidem_unidade", tcChar, 1, "Estudo na unidade").chk("chk_ppra_aval_est_epi_unidade").list(putSimNao),
    C("estudo_epidem_instituicao", tcChar, 1, "Estudo na instituição")
        .chk("chk_ppra_aval_est_epi_institu")
        .list(putSimNao),
    C("dados_estatisticos_agente", tcChar, 1, "Relatório do último semestre")
        .chk("chk_ppra_aval_dad_est_agente")
        .list(putSimNao),
    C("observacoes", tcText, "Observações"),
};

// Ties a reassessment to one plan and one environment. The departments concerned are not a column
// here, because there may be several; they are rows in ppra_reavaliacao_departamentos.
constexpr Col c_ppra_reavaliacao[] = {
    C("id", tcAutoInt, "ID"),
    C("idPPRA", tcInt, NN, "ID do PGR"),
    C("idAmbiente", tcInt, NN, "ID do Ambiente"),
    C("descLocal", tcText, "Descrição do local de trabalho"),
    C("procedimentos", tcText, "Procedimentos"),
    C("exposicao", tcChar, 1, "Exposição").chk("chk_ppra_reavaliacao_exposicao").list(PutIntensidade),
    C("descAtividades", tcText, "Descrição de atividades"),
};

// One department per row. codDepartamento is optional here, so code that joins to departamentos
// with an inner join will drop the rows that leave it empty.
constexpr Col c_ppra_reavaliacao_departamentos[] = {
    C("id", tcAutoInt, "ID"),
    C("idReavaliacao", tcInt, NN, "ID da reavaliação do PGR"),
    C("codDepartamento", tcVarchar, 13, "Código do departamento"),
};

// States which protective item a position needs within one plan. As the plan is part of the row,
// the same item and position can carry a different description in the next plan.
constexpr Col c_ppra_epi_cargos[] = {
    C("id", tcAutoInt, "ID"),
    C("idPPRA", tcInt, NN, "ID do PGR"),
    C("idEPI", tcInt, NN, "ID do EPI"),
    C("codCargo", tcChar, 4, NN, "Código do Cargo"),
    C("descricao", tcText, "Descrição"),
    C("observacao", tcText, "Observacão"),
};

// Both availability flags start at "0", so a vaccine inserted without them counts as available to
// neither men nor women; the writer has to switch on at least one. The immunisation time has two
// optional columns, months and years, so a reader must look at both: a vaccine valid for ten years
// may have only numAnosImunizacao filled. The registration number is text, which keeps leading
// zeros.
constexpr Col c_smt_vacinas[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 80, NN, "Nome"),
    C("numRegistroANVISA", tcVarchar, 10, "Número do registro na ANVISA"),
    C("tipo", tcChar, 2, NN, "Tipo").chk("chk_smt_vacinas_tipo").list(PutTipoVacina),
    C("classificacao", tcChar, 1, NN, "Classificação")
        .chk("chk_smt_vacinas_classificacao")
        .list(PutClassificacaoVacina),
    C("doencasPrevencao", tcText, "Doenças que previne"),
    C("efeitosColaterais", tcText, "Efeitos colaterais"),
    C("riscosExposicao", tcText, "Riscos de exposião pela recusa"),
    C("numMesesImunizacao", tcInt, "Tempo de imunização em meses"),
    C("numAnosImunizacao", tcInt, "Tempo de imunização em anos"),
    C("disponivelHomens", tcChar, 1, NN, "Disponível para homens")
        .def("0")
        .chk("chk_smt_vacinas_dispHomens")
        .list(putSimNao),
    C("disponivelMulheres", tcChar, 1, NN, "Disponível para mulheres")
        .def("0")
        .chk("chk_smt_vacinas_dispMulheres")
        .list(putSimNao),
    C("evitarNaGravidez", tcChar, 1, NN, "Evitar durante a gravidez")
        .def("0")
        .chk("chk_smt_vacinas_evitarNaGrav")
        .list(putSimNao),
};

// The schedule of a vaccine, one row per dose, sorted by ordemDose. mesesIntervalo is required on
// each row, so the first dose needs a value too even though no dose comes before it. Example:
// three doses are three rows with ordemDose 1, 2 and 3.
constexpr Col c_smt_vacinas_doses[] = {
    C("id", tcAutoInt, "ID"),
    C("idVacina", tcInt, NN, "ID da vacina"),
    C("ordemDose", tcInt, NN, "Ordem da dose"),
    C("mesesIntervalo", tcInt, NN, "Intervalo entre as doses (em meses)"),
};

// A row starts as a plan and later becomes the record: dataProgramada is required, while
// dataAplicacao, the lot and the place stay empty until the dose is given. situacaoAplicacao has
// no default, so the writer must set it from the start and update it along with the date. serie
// and ordemDose together locate the dose, so the second dose of a first series is serie 1,
// ordemDose 2. idPCMSO is optional, which allows vaccinations outside a programme.
constexpr Col c_smt_controle_vacinas[] = {
    C("id", tcAutoInt, "ID"),
    C("idVacina", tcInt, NN, "ID da vacina"),
    C("idPCMSO", tcInt, "ID do PCMSO"),
    C("idPessoa", tcInt, NN, "ID do colaborador"),
    C("serie", tcInt, NN, "Série de aplicação da dose"),
    C("ordemDose", tcInt, NN, "Ordem da dose"),
    C("reforco", tcChar, 1, NN, "Dose de reforço").def("0").chk("chk_smt_contr_vac_reforco").list(putSimNao),
    C("dataProgramada", tcDate, NN, "Data programada para aplicação"),
    C("dataAplicacao", tcDate, "Data da aplicação"),
    C("dataControleSorologico", tcDate, "Data do controle sorológico"),
    C("localVacinacao", tcChar, 1, "Local de vacinação").chk("chk_smt_contr_vac_localVac").list(PutLocalVacinacao),
    C("numLoteVacina", tcChar, 10, "Nº de lote da vacina"),
    C("nomeCampanha", tcVarchar, 80, "Nome da campanha de vacinação"),
    C("situacaoAplicacao", tcChar, 1, NN, "Situação da aplicação")
        .chk("chk_smt_contr_vac_sitAplic")
        .list(PutSituacaoVacinacao),
};

// Says which vaccines a position calls for in general, independent of any yearly programme; the
// programme's own choice is in c_pcmso_vacinas.
constexpr Col c_cargos_vacinas[] = {
    C("id", tcAutoInt, "ID"),
    C("codCargo", tcChar, 4, NN, "Código do cargo"),
    C("idVacina", tcInt, NN, "ID da vacina"),
};

// The programme and the vaccine are required, while department and position are both optional. A
// row can therefore name either, both or neither, and a query must handle null in these two
// columns instead of only comparing codes.
constexpr Col c_pcmso_vacinas[] = {
    C("id", tcAutoInt, "ID"),
    C("idPCMSO", tcInt, NN, "ID do PCMSO"),
    C("codDepartamento", tcVarchar, 13, "Código do departamento"),
    C("codCargo", tcChar, 4, "Codigo do Cargo"),
    C("idVacina", tcInt, NN, "ID da vacina"),
};

// Keeps the answer of the external stock system next to the request. codErroMrv is required and
// has no default, so the writer must supply a value even when nothing failed, whereas
// codRequisicaoMrv may stay empty as long as no request number has come back. idPessoa is the
// employee the request is for and idRequisitante the one who asks; they may be different people.
constexpr Col c_smt_epi_requisicoes[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 80, NN, "Nome da requisição"),
    C("dataRequisicao", tcDate, NN, "Data da requisição"),
    C("observacoes", tcText, "Observações"),
    C("codErroMrv", tcVarchar, 15, NN, "Código de erro retornando pelo Morvanta"),
    C("descErroMrv", tcText, "Descrição do erro retornando pelo Morvanta"),
    C("codRequisicaoMrv", tcVarchar, 8, "Código da requisição retornando pelo Morvanta"),
    C("idPessoa", tcInt, "ID do colaborador"),
    C("idRequisitante", tcInt, "ID do requisitante"),
    C("codAplicacao", tcVarchar, 6, "Código da aplicação"),
};

// The error columns are repeated for each item, so a request can hold one item that was refused
// beside others that went through. As in the header, codErroMrv must be supplied on insert. The
// quantity is an integer, so only whole units can be requested.
constexpr Col c_smt_epi_requisicoes_itens[] = {
    C("id", tcAutoInt, "ID"),
    C("qtdRequisitada", tcInt, NN, "Quantidade requisitada"),
    C("complementoProduto", tcText, "Complemento da descrição do produto"),
    C("observacoes", tcText, "Observações"),
    C("codErroMrv", tcVarchar, 15, NN, "Código de erro retornando pelo Morvanta"),
    C("descErroMrv", tcText, "Descrição do erro retornando pelo Morvanta"),
    C("idRequisicao", tcInt, NN, "ID da requisição"),
    C("idEPI", tcInt, NN, "ID do EPI"),
    C("codAlmoxarifado", tcVarchar, 3, NN, "Código do almoxarifado"),
};

// Describes the conditions a worker is exposed to from a start date on. There is no end date, so
// the period of a record has to be worked out from later ones. esocial_status starts at "-1" and
// importado at "0", so a record typed in by hand needs neither; an import has to set importado
// itself.
constexpr Col c_condicoes_ambientais[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id do trabalhador"),
    C("dtIniCondicao", tcDate, NN, "Data de início das atividades nas condições"),
    C("idAmbiente", tcInt, NN, "Código do ambiente de trabalho"),
    C("dscAtivDes", tcVarchar, 999, NN, "Descrição das atividades"),
    C("obsCompl", tcVarchar, 999, "Observações complementares referentes a registros ambientais"),
    C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("-1"),
    C("importado", tcChar, 1, NN, "Identificação de informação importada").def("0"),
};

// One row per harmful agent within a condition record. Only the agent code is required beyond the
// link, because the other columns depend on the kind of evaluation and on whether protection is
// used: the measured value, limit, unit and technique go together, and the efficacy columns refine
// utilizaEpc and utilizaEpi. Four decimals are kept, so 0.0125 is stored exactly while a fifth
// decimal is lost. The one-letter columns have no list here, so their values are settled by the
// code that fills them.
constexpr Col c_condicoes_agentes[] = {
    C("id", tcAutoInt, "ID"),
    C("idCondAmb", tcInt, NN, "Id da condição ambiental"),
    C("codAgNoc", tcVarchar, 9, NN, "Código do agente nocivo"),
    C("dscAgNoc", tcVarchar, 999, "Descrição do agente nocivo"),
    C("tpAval", tcChar, 1, "Tipo de avaliação do agente nocivo"),
    C("intConc", tcDecimal, 10, 4, "Intensidade, concentração ou dose da exposição"),
    C("limTol", tcDecimal, 10, 4, "Limite de tolerância calculado"),
    C("unMed", tcVarchar, 2, "Dose ou unidade de medida da intesidade ou concentração"),
    C("tecMedicao", tcVarchar, 40, "Técnica utilizada para medição da intensidade ou concentração"),
    C("numProcesso", tcVarchar, 21,
      "Nº do processo em caso de agente nocivo incluído por determinação administrativa ou judicial"),
    C("utilizaEpc", tcChar, 1, "O empregador implementa medidas de proteção coletiva (EPC)"),
    C("eficEpc", tcChar, 1, "Indicativo de EPCs eficazes na neutralização do agente nocivo"),
    C("utilizaEpi", tcChar, 1, "Exigência de equipamento de proteção individual (EPI)"),
    C("eficEpi", tcChar, 1, "Indicativo de EPI eficaz na neutralização dos riscos"),
    C("medProtecao", tcChar, 1, "Tentativa de medidas de proteção coletiva inviabilizada"),
    C("condFuncto", tcChar, 1, "Condições de funcionamento do EPI ao longo do tempo"),
    C("usoInint", tcChar, 1, "Uso ininterrupto do EPI ao longo do tempo"),
    C("przValid", tcChar, 1, "Observado o prazo de validade do Certificado de Aprovação"),
    C("periodicTroca", tcChar, 1, "Observada a periodicidade de troca do item"),
    C("higienizacao", tcChar, 1, "Observada a higienização conforme orientação do fabricante"),
    C("importado", tcChar, 1, NN, "Identificação de informação importada").def("0"),
};

// Links an agent row, not the whole condition record, to a protective item, so the same item used
// against two agents appears twice.
constexpr Col c_condicoes_agentes_epi[] = {
    C("id", tcAutoInt, "ID"),
    C("idAgNoc", tcInt, NN, "Id do agente nocivo"),
    C("idEpi", tcInt, NN, "Id do item de EPI"),
};

// Lists who answers for the environmental record. It is a table and not a column because a record
// may have several responsible people.
constexpr Col c_condicoes_responsaveis[] = {
    C("id", tcAutoInt, "ID"),
    C("idCondAmb", tcInt, NN, "Id do registro das condições ambientais"),
    C("idResponsavel", tcInt, NN, "Id do responsável pelo registro ambiental"),
    C("importado", tcChar, 1, NN, "Identificação de informação importada").def("0"),
};

// Reference list of agents. c_condicoes_agentes stores the agent's code as text with its own
// description, so editing an entry here does not rewrite records already made.
constexpr Col c_smt_tabela_agnoc[] = {
    C("id", tcAutoInt, "ID"),
    C("codigo", tcVarchar, 10, NN, "Código do agente nocivo"),
    C("agente", tcVarchar, 160, NN, "Descrição do agente nocivo"),
};

} // namespace

// Declares the tables one by one and stores in rh what add() returns for each. A parent declared
// here comes before the tables that refer to it, for example smt_vacinas before smt_vacinas_doses;
// keep that order when inserting a table. In fk() the first action applies when the parent is
// deleted and the second when its key changes. With no action given, a parent still in use cannot
// be deleted. Parents such as pessoas, cargos, ppra and pcmso are not declared here.
void medicinaCipaVacinas(TEstruturaRH& rh)
{
    // rh.fEstrutura is dereferenced at once, so it must already point to the database structure
    // when this function is called. The reference avoids a copy: the tables are added to the
    // structure that rh itself holds.
    TDatabase& db = *rh.fEstrutura;
    // The hierarchy and department keys are text codes, so the cascade on change matters: renaming
    // a department code is carried into its mandates. Deleting the department is refused while a
    // mandate uses it.
    rh.cipa_mandatos = Tab(db, "cipa_mandatos", "Cadastro de mandatos de CIPA da empresa")
                           .campos(c_cipa_mandatos)
                           .fk("codhierarquia", "hierarquias", "codigo", tfRestrict, tfCascade)
                           .fk("codDepartamento", "departamentos", "codigo", tfRestrict, tfCascade)
                           .log("cipa_mandatos")
                           .add();
    // Attachments go with their mandate when it is deleted. semLog() stands in place of log(), so
    // this table gets no log name.
    rh.cipa_mandatos_anexos = Tab(db, "cipa_mandatos_anexos", "Tabela de arquivos anexos do mandato da CIPA")
                                  .campos(c_cipa_mandatos_anexos)
                                  .fk("idcipa_mandatos", "cipa_mandatos", "ID", tfCascade)
                                  .semLog()
                                  .add();
    // In contrast to the attachments, members hold their mandate: it cannot be deleted until they
    // are removed. The movement link has no action, so a movement still linked to a member cannot
    // be deleted either. Index names are given by hand; "idPessoacipa_mandatos_memb" is the column
    // name followed by the table name cut to 26 characters in all.
    rh.cipa_mandatos_membros = Tab(db, "cipa_mandatos_membros", "Cadastro de membros de mandatos da CIPA")
                                   .campos(c_cipa_mandatos_membros)
                                   .fk("idMandato", "cipa_mandatos", "id", tfRestrict, tfCascade)
                                   .fk("idPessoa", "pessoas", "id", tfRestrict, tfCascade)
                                   .fk("idPessoasMovimentacoes", "pessoas_movimentacoes", "ID")
                                   .idx("idPessoa", "idPessoacipa_mandatos_memb")
                                   .idx("idPessoasMovimentacoes", "idPessoasMovCipa_mandatos")
                                   .log("cipa_mandatos_membro")
                                   .add();
    // With idPessoa as both primary key and foreign key, a person has at most one anamnesis. A
    // second interview has to update the row, since inserting another would break the key.
    rh.pessoas_anamnese = Tab(db, "pessoas_anamnese", "Anamnese Funcional")
                              .campos(c_pessoas_anamnese)
                              .pk("idPessoa")
                              .fk("idPessoa", "pessoas", "id")
                              .fk("idResponsavelSmt", "smt_profissionais", "id")
                              .idx("idResponsavelSmt", "idResponsavelSmtpessoas_an")
                              .log("pessoas_anamnese")
                              .add();
    // Rows hang on the person and not on the anamnesis, so removing the pessoas_anamnese row
    // leaves the diseases in place; code that clears an anamnesis must delete both. The log name
    // is "pessoa_anamne_doenca", not the table name, so a search by table name will miss it.
    rh.pessoas_anamnese_doencas = Tab(db, "pessoas_anamnese_doencas", "Anamnese Funcional (doenças)")
                                      .campos(c_pessoas_anamnese_doencas)
                                      .fk("idPessoa", "pessoas", "id")
                                      .log("pessoa_anamne_doenca")
                                      .add();
    // The foreign keys ensure that a configured situation or movement code exists, and they keep
    // it from being deleted while it is configured. An empty setting is accepted, because a null
    // is not checked against the parent, so code that uses a parameter must cope with it not being
    // set.
    rh.smt_parametros = Tab(db, "smt_parametros", "Configurações do SMT (Parâmetros)")
                            .campos(c_smt_parametros)
                            .fk("atest_trab_codSituacao", "tabela_situacoes", "codigo")
                            .fk("atest_afast_codSituacao", "tabela_situacoes", "codigo")
                            .fk("cipa_codMovimentacao", "tabela_movimentacoes", "codigo")
                            .fk("cipa_codMovimentacao_suplente", "tabela_movimentacoes", "codigo")
                            .fk("cipa_codMov_empregador", "tabela_movimentacoes", "codigo")
                            .fk("cipa_codMov_supl_empregador", "tabela_movimentacoes", "codigo")
                            .log("smt_parametros")
                            .add();
    // Added before epc_itens, which refers to it.
    rh.epc_grupos = Tab(db, "epc_grupos", "Grupos de equipamentos de proteção coletivos")
                        .campos(c_epc_grupos)
                        .log("epc_grupos")
                        .add();
    // pk() is needed because the table has no auto-increment column. The two responsible people
    // come from different tables: the one for delivery is an id of smt_profissionais and the one
    // for the department an id of pessoas, so the same number in both columns may mean two
    // different people.
    rh.epc_itens = Tab(db, "epc_itens", "Itens de equipamentos de proteção coletivos")
                       .campos(c_epc_itens)
                       .pk("codigo")
                       .fk("idResponsavelEntrega", "smt_profissionais", "id")
                       .fk("idResponsavelDepartamento", "pessoas", "id")
                       .fk("idGrupo", "epc_grupos", "id")
                       .fk("codHierarquia", "hierarquias", "codigo")
                       .fk("codDepartamento", "departamentos", "codigo")
                       .idx("idResponsavelEntrega", "idResponsavelEntregaepc_it")
                       .idx("idResponsavelDepartamento", "idResponsavelDepartamentoe")
                       .log("epc_itens")
                       .add();
    // A position or an exam cannot be deleted while a row here links them. Changing an exam
    // requirement therefore means editing or deleting the link first.
    rh.cargos_exames = Tab(db, "cargos_exames", "Exames periódicos para cargos")
                           .campos(c_cargos_exames)
                           .fk("codCargo", "cargos", "codigo")
                           .fk("idExame", "smt_tabela_exames", "id")
                           .log("cargos_exames")
                           .add();
    // Same rules as cargos_exames, with funcoes as the parent.
    rh.funcoes_exames = Tab(db, "funcoes_exames", "Exames periódicos para funções")
                            .campos(c_funcoes_exames)
                            .fk("codFuncao", "funcoes", "codigo")
                            .fk("idExame", "smt_tabela_exames", "id")
                            .log("funcoes_exames")
                            .add();
    // The person cannot be deleted while monitoring records exist. The index on idPessoa serves
    // the lookup of one person's history. Its name follows the cut to 26 characters: 8 for the
    // column and 18 of the table name.
    rh.ppp_monitoramentoBiologico =
        Tab(db, "ppp_monitoramentoBiologico", "Cadastro e carregamento de Monitoração biológica")
            .campos(c_ppp_monitoramentoBiologico)
            .fk("idpessoa", "pessoas", "id")
            .idx("idPessoa", "idPessoappp_monitoramentoB")
            .log("ppp_monitoramentobio")
            .add();
    // Both links cascade, so deleting either the risk or the environment really removes these
    // rows, whatever excluido says. To keep the history, set excluido instead of deleting a
    // parent.
    rh.smt_ambientes_riscos = Tab(db, "smt_ambientes_riscos", "Tabela de riscos no ambientes")
                                  .campos(c_smt_ambientes_riscos)
                                  .fk("idrisco", "smt_tabela_riscos", "id", tfCascade)
                                  .fk("idambiente", "smt_ambientes", "id", tfCascade)
                                  .log("smt_ambientes_riscos")
                                  .add();
    // Deleting a questionnaire model deletes the analyses that use it, and through their own
    // cascades the teams and answers as well. The three people are all ids of pessoas, including
    // idProfissionalSESMT, although other tables here take professionals from smt_profissionais.
    rh.smt_analise_pre_risco = Tab(db, "smt_analise_pre_risco", "Análise preliminar de riscos")
                                   .campos(c_smt_analise_pre_risco)
                                   .fk("codQuestionario", "modelo_questionarios", "codigo", tfCascade)
                                   .fk("idResponsavelEquipe", "pessoas", "id")
                                   .fk("idResponsavelAtividade", "pessoas", "id")
                                   .fk("idProfissionalSESMT", "pessoas", "id")
                                   .log("smt_analise_pre_risc")
                                   .add();
    // The team goes with its analysis, but a person who took part in one cannot be deleted.
    rh.smt_analirisco_equipe = Tab(db, "smt_analirisco_equipe", "Análise preliminar de risco x pessoas")
                                   .campos(c_smt_analirisco_equipe)
                                   .fk("idPessoa", "pessoas", "id")
                                   .fk("idAnaliseRisco", "smt_analise_pre_risco", "id", tfCascade)
                                   .log("smt_analirisco_equip")
                                   .add();
    // Answers vanish with their analysis, while a question that has been answered cannot be
    // deleted on its own. This keeps a stored answer from losing the text it replies to.
    rh.smt_respostas_analise_pre = Tab(db, "smt_respostas_analise_pre", "Resposta análise preliminar de riscos")
                                       .campos(c_smt_respostas_analise_pre)
                                       .fk("idPergunta", "quest_perguntas", "id")
                                       .fk("idAnalisePreRisco", "smt_analise_pre_risco", "id", tfCascade)
                                       .log("smt_respostas_anali")
                                       .add();
    // As with the analyses, deleting the questionnaire model takes the permits along, and with
    // them their team, answers and relations. Check for use before removing a model.
    rh.smt_permissao_trabalho = Tab(db, "smt_permissao_trabalho", "Permissão de trabalho")
                                    .campos(c_smt_permissao_trabalho)
                                    .fk("codQuestionario", "modelo_questionarios", "codigo", tfCascade)
                                    .log("smt_perm_trabalho")
                                    .add();
    // Depends on the permit just declared: the rows are deleted with it, whereas the person is
    // held in place by the membership.
    rh.smt_permissao_equipe = Tab(db, "smt_permissao_equipe", "Permissão de trabalho - Equipe")
                                  .campos(c_smt_permissao_equipe)
                                  .fk("idPessoa", "pessoas", "id")
                                  .fk("idPermTrabalho", "smt_permissao_trabalho", "id", tfCascade)
                                  .log("smt_perm_equipe")
                                  .add();
    // Mirrors smt_respostas_analise_pre: the permit carries its answers away, and an answered
    // question stays protected.
    rh.smt_respostas_permissao = Tab(db, "smt_respostas_permissao", "Resposta permisão de trabalho")
                                     .campos(c_smt_respostas_permissao)
                                     .fk("idPergunta", "quest_perguntas", "id")
                                     .fk("idPermTrabalho", "smt_permissao_trabalho", "id", tfCascade)
                                     .log("smt_respostas_perm")
                                     .add();
    // Both columns refer to the same table and both cascade, so a link disappears when either
    // permit is deleted. The unique rule covers the ordered pair: a second (3, 7) is refused, but
    // (7, 3) is a different pair and is accepted. A search for related permits must look at both
    // columns if direction does not matter.
    rh.smt_perm_relacionadas = Tab(db, "smt_perm_relacionadas", "Relacionamento de Permissões de trabalho")
                                   .campos(c_smt_perm_relacionadas)
                                   .fk("idPermissao", "smt_permissao_trabalho", "id", tfCascade)
                                   .fk("idPermRelacionada", "smt_permissao_trabalho", "id", tfCascade)
                                   .unq("idPermissao, idPermRelacionada")
                                   .semLog()
                                   .add();
    // No foreign keys of its own, but it has to precede smt_capacitacao_ppra, which refers to it.
    rh.smt_areas_trabalho =
        Tab(db, "smt_areas_trabalho", "Áreas de trabalho").campos(c_smt_areas_trabalho).log("smt_areas_trabalho").add();
    // Parent of both the content rows and the links to the plans, hence its place before them.
    rh.smt_capacitacao =
        Tab(db, "smt_capacitacao", "Capacitação").campos(c_smt_capacitacao).log("smt_capacitacao").add();
    // Topics have no life outside their training and are deleted with it.
    rh.smt_capacitacao_conteudo = Tab(db, "smt_capacitacao_conteudo", "Capacitação - Conteúdo")
                                      .campos(c_smt_capacitacao_conteudo)
                                      .fk("idCapacitacao", "smt_capacitacao", "id", tfCascade)
                                      .log("smt_capac_conteudo")
                                      .add();
    // Removing the training, the area or the plan silently removes the link, so none of the three
    // is held back by it. Only the link is lost; the other two parents remain.
    rh.smt_capacitacao_ppra = Tab(db, "smt_capacitacao_ppra", "PGR - Capacitação")
                                  .campos(c_smt_capacitacao_ppra)
                                  .fk("idCapacitacao", "smt_capacitacao", "id", tfCascade)
                                  .fk("idAreaTrabalho", "smt_areas_trabalho", "id", tfCascade)
                                  .fk("idPPRA", "ppra", "id", tfCascade)
                                  .log("smt_capacitacao_ppra")
                                  .add();
    // Here the department cascades on delete, unlike in cipa_mandatos, where it is restricted:
    // deleting a department also deletes its biological assessments.
    rh.ppra_avaliacao = Tab(db, "ppra_avaliacao", "PGR - Avaliação de risco biológico")
                            .campos(c_ppra_avaliacao)
                            .fk("idPPRA", "ppra", "id", tfCascade)
                            .fk("codDepartamento", "departamentos", "codigo", tfCascade)
                            .log("ppra_avaliacao")
                            .add();
    // The plan takes its reassessments along when deleted, but an environment that has been
    // reassessed cannot be deleted.
    rh.ppra_reavaliacao = Tab(db, "ppra_reavaliacao", "PGR - Reavaliação dos riscos")
                              .campos(c_ppra_reavaliacao)
                              .fk("idPpra", "ppra", "id", tfCascade)
                              .fk("idAmbiente", "smt_ambientes", "id", tfRestrict, tfCascade)
                              .log("ppra_reavaliacao")
                              .add();
    // Deleting a department only drops its row here; the reassessment itself stays, possibly with
    // no department left. Deleting the plan reaches these rows in two steps, through
    // ppra_reavaliacao.
    rh.ppra_reavaliacao_departamentos =
        Tab(db, "ppra_reavaliacao_departamentos", "PGR - Reavaliação dos riscos x Departamentos")
            .campos(c_ppra_reavaliacao_departamentos)
            .fk("idReavaliacao", "ppra_reavaliacao", "id", tfCascade)
            .fk("codDepartamento", "departamentos", "codigo", tfCascade)
            .log("ppra_reavaliacao_dep")
            .add();
    // The plan owns these rows, while the item and the position are merely referred to and cannot
    // be deleted while in use. A changed position code is passed on to the rows here.
    rh.ppra_epi_cargos = Tab(db, "ppra_epi_cargos", "PGR - EPI x Cargo")
                             .campos(c_ppra_epi_cargos)
                             .fk("idPPRA", "ppra", "id", tfCascade)
                             .fk("idEPI", "epi_itens", "id", tfRestrict, tfCascade)
                             .fk("codCargo", "cargos", "codigo", tfRestrict, tfCascade)
                             .log("ppra_epi_cargos")
                             .add();
    // Whether a vaccine can be deleted depends on the tables below: a row in smt_controle_vacinas
    // or cargos_vacinas blocks it. Without one, its doses and its programme links are deleted with
    // it.
    rh.smt_vacinas = Tab(db, "smt_vacinas", "Vacinas").campos(c_smt_vacinas).log("smt_vacinas").add();
    // The dose schedule belongs to the vaccine and is deleted with it.
    rh.smt_vacinas_doses = Tab(db, "smt_vacinas_doses", "Doses das vacinas")
                               .campos(c_smt_vacinas_doses)
                               .fk("idVacina", "smt_vacinas", "id", tfCascade)
                               .log("smt_vacinas_doses")
                               .add();
    // None of the links has an action, so the vaccination history holds the vaccine, the programme
    // and the person in place. Deleting a programme with recorded doses fails, even though its
    // rows in pcmso_vacinas would cascade.
    rh.smt_controle_vacinas = Tab(db, "smt_controle_vacinas", "Controle de vacinas dos colaboradores")
                                  .campos(c_smt_controle_vacinas)
                                  .fk("idVacina", "smt_vacinas", "id")
                                  .fk("idPCMSO", "pcmso", "id")
                                  .fk("idPessoa", "pessoas", "id")
                                  .log("smt_controle_vacinas")
                                  .add();
    // Both parents are protected: a vaccine required by a position has to be taken off that
    // position before it can be deleted.
    rh.cargos_vacinas = Tab(db, "cargos_vacinas", "Vacinas inerentes ao cargo")
                            .campos(c_cargos_vacinas)
                            .fk("idVacina", "smt_vacinas", "id")
                            .fk("codCargo", "cargos", "codigo")
                            .log("cargos_vacinas")
                            .add();
    // The programme and the vaccine cascade, while department and position are restricted and pass
    // on code changes. Copying a programme therefore needs new rows with the new idPCMSO; they are
    // not shared.
    rh.pcmso_vacinas = Tab(db, "pcmso_vacinas", "Vacinas inerentes ao PCMSO")
                           .campos(c_pcmso_vacinas)
                           .fk("idPCMSO", "pcmso", "id", tfCascade)
                           .fk("idVacina", "smt_vacinas", "id", tfCascade)
                           .fk("codDepartamento", "departamentos", "codigo", tfRestrict, tfCascade)
                           .fk("codCargo", "cargos", "codigo", tfRestrict, tfCascade)
                           .log("pcmso_vacinas")
                           .add();
    // Must be added before the extension of epi_movimentacao that follows, since that foreign key
    // points here; the movement table itself has to be declared before this function runs.
    // Deleting either the employee or the requester cascades to the request. If a delivery refers
    // to that request, the restriction from the delivery stops the whole deletion.
    rh.smt_epi_requisicoes = Tab(db, "smt_epi_requisicoes", "Cadastro de requisições de EPI")
                                 .campos(c_smt_epi_requisicoes)
                                 .fk("idPessoa", "pessoas", "id", tfCascade)
                                 .fk("idRequisitante", "pessoas", "id", tfCascade)
                                 .log("smt_epi_requisicoes")
                                 .add();
    // A delivery is the stock's history: it keeps the request it served, which can then no longer be deleted (the
    // request's own items go with it, below).
    Tab(db, db.getTabela("epi_movimentacao"))
        .campo(C("idRequisicao", tcInt, "ID da Requisição"))
        .fk("idRequisicao", "smt_epi_requisicoes", "id");
    // Items cascade from three sides: the request, the protective item and the warehouse. Deleting
    // a warehouse or a protective item thus also thins out old requests, which may be left without
    // any items.
    rh.smt_epi_requisicoes_itens = Tab(db, "smt_epi_requisicoes_itens", "Cadastro de itens das requisições de EPI")
                                       .campos(c_smt_epi_requisicoes_itens)
                                       .fk("idRequisicao", "smt_epi_requisicoes", "id", tfCascade)
                                       .fk("idEPI", "epi_itens", "id", tfCascade)
                                       .fk("codAlmoxarifado", "smt_almoxarifados", "codigo", tfCascade)
                                       .log("smt_epi_requi_itens")
                                       .add();
    // The unique rule allows one record per person and start date, so a change of conditions needs
    // a new start date, and two environments beginning on the same day cannot be two records. An
    // import that runs twice must update the existing row or it will break this rule. The worker
    // and the environment cannot be deleted while a record refers to them.
    rh.condicoes_ambientais = Tab(db, "condicoes_ambientais", "Condições ambientes do trabalho - Agentes nocivos")
                                  .campos(c_condicoes_ambientais)
                                  .fk("idpessoa", "pessoas", "id")
                                  .fk("idAmbiente", "smt_ambientes", "id")
                                  .unq("idPessoa, dtIniCondicao", "cond_amb_unico")
                                  .log("condicoes_amb")
                                  .add();
    // First level below the condition record. Deleting that record removes its agents, and their
    // links to protective items along with them.
    rh.condicoes_agentes = Tab(db, "condicoes_agentes", "Relação dos agentes nocivos das condições ambientais")
                               .campos(c_condicoes_agentes)
                               .fk("idCondAmb", "condicoes_ambientais", "id", tfCascade)
                               .log("condicoes_agnoc")
                               .add();
    // Added after condicoes_agentes because idAgNoc is the id of a row there, not of an entry in
    // smt_tabela_agnoc. The protective item has no cascade, so an item named in a worker's record
    // cannot be deleted.
    rh.condicoes_agentes_epi = Tab(db, "condicoes_agentes_epi", "Informações relativas a EPI")
                                   .campos(c_condicoes_agentes_epi)
                                   .fk("idAgNoc", "condicoes_agentes", "id", tfCascade)
                                   .fk("idEpi", "epi_itens", "id")
                                   .log("condicoes_ag_epi")
                                   .add();
    // The unique pair keeps the same professional from being listed twice on one record, though
    // the same person may answer for many records. The professional cannot be deleted while
    // listed.
    rh.condicoes_responsaveis = Tab(db, "condicoes_responsaveis", "Relação dos responsáveis pelos registros ambientais")
                                    .campos(c_condicoes_responsaveis)
                                    .fk("idCondAmb", "condicoes_ambientais", "id", tfCascade)
                                    .fk("idResponsavel", "smt_profissionais", "id")
                                    .unq("idCondAmb, idResponsavel", "cond_respreg_unico")
                                    .log("condicoes_resp")
                                    .add();
    // codigo is unique although the key is id, so a lookup by code yields at most one agent and
    // loading the list again must update existing codes instead of inserting them.
    rh.smt_tabela_agnoc = Tab(db, "smt_tabela_agnoc", "Tabela de agentes nocivos")
                              .campos(c_smt_tabela_agnoc)
                              .unq("codigo")
                              .log("smt_tabela_agnoc")
                              .add();
}
