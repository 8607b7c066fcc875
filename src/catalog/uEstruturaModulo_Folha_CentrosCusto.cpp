// Payroll cost centres, FGTS, weekly rest, payroll processes, pensioners and the accounting, cost and financial
// integration parameters.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// codigo is the primary key and is stored as text of 25 characters. The columns that refer to it,
// in departments, apportionment, accounting and financial parameters and financial entries, have
// the same length, so a change of size has to be made in all of them together.
constexpr Col c_fp_centrocustos[] = {
    C("codigo", tcVarchar, 25, NN, "Cód centro custo"),
    C("nome", tcVarchar, 70, NN, "Nome centro custo"),
    C("situacao", tcChar, 1, NN, "Situação").def("A").chk("chk_fp_centrocustos_situacao").list(putStatus),
    C("siafic_elemento", tcChar, 2, "Elemento - Código definido pela STN"),
    C("siafic_detalhamento", tcChar, 2, "Detalhamento - Código definido pela STN"),
};

// With eight digits and six decimals, indiceReajuste leaves two digits before the point, so
// 99.999999 is the largest value that fits. It is mandatory and starts at 0.000000, whereas the
// credit date has no default and must be supplied.
constexpr Col c_fp_tabela_indices_fgts[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("mes", tcInt, NN, "Mês ind fgts").chk("fp_tabela_indices_fgts_mes").list(putMeses),
    C("ano", tcInt, NN, "Ano ind fgts"),
    C("indiceReajuste", tcDecimal, 8, 6, NN, "Índice reajuste mês").def("0.000000"),
    C("dataCredito", tcDate, NN, "Dt crédito reajuste fgts"),
};

// Keeps the FGTS balance of a person by month and year as a history, so a later balance is a new
// row and does not replace the earlier one. Month and year are separate numbers; sort by year and
// then by month to find the latest.
constexpr Col c_fp_saldos_fgts[] = {
    C("id", tcAutoInt, NN, "ID saldo fgts"),
    C("idPessoa", tcInt, NN, "Id colaborador saldo fgts"),
    C("mes", tcInt, NN, "Mês saldo fgts").chk("chk_fp_saldos_fgts_mes").list(putMeses),
    C("ano", tcInt, NN, "Ano saldo fgts"),
    C("saldoFgts", tcDecimal, 13, 2, NN, "Valor saldo do fgts").def("0.00"),
};

// Weekly rest settings of a pay group. evento is mandatory, but eventoFeriado may be null, so
// holidays need not have an event of their own. The three switches start at 0, which means a new
// row does not work on weekly pay, does not drop the rest pay because of absences and does not
// pass the base on until someone turns that on.
constexpr Col c_fp_evento_dsr[] = {
    C("id", tcAutoInt, NN, "ID evento dsr"),
    C("idGrupoPagamento", tcInt, NN, "ID grupo pag"),
    C("evento", tcChar, 4, NN, "Cód evento dsr grupo"),
    C("eventoFeriado", tcChar, 4, "Cód evento do feriado"),
    C("sobreRemuneracaoSemanal", tcChar, 1, NN, "Calcular dsr sobre remuneração semanal")
        .def("0")
        .chk("chk_fp_evento_dsr_RemSem")
        .list(putSimNao),
    C("perdeDsrHavendoFalta", tcChar, 1, NN, "Não pagar dsr havendo faltas")
        .def("0")
        .chk("chk_fp_evento_dsr_DSRHav")
        .list(putSimNao),
    C("repassarBaseCalculo", tcChar, 1, NN, "Repassar base para evento")
        .def("0")
        .chk("chk_fp_evento_dsr_BaseCalc")
        .list(putSimNao),
};

// The events grouped under one weekly rest setting; idEventoDsr leads back to the row of
// fp_evento_dsr that owns them.
constexpr Col c_fp_evento_dsr_itens[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("idEventoDsr", tcInt, NN, "ID do Evento de DSR"),
    C("evento", tcChar, 4, NN, "Eventos do grupo"),
};

// The state of a payroll run is spread over independent flags (calculado, fechado, provisionado,
// bloqueado, reaberto and others), so the table itself does not keep a combination consistent; the
// code that changes one must set the related ones. The flags start at 0 except regimeCaixa, which
// starts at 1. Some, such as alterado and bloqueado, may also be null, so a test for "0" alone
// would miss those rows. The agreement columns from dtAcordo onwards may be null and stay empty
// for runs without an agreement.
constexpr Col c_fp_processos[] = {
    C("ID", tcAutoInt, "ID processo fp"),
    C("idCompetencia", tcInt, NN, "ID tab competência"),
    C("complemento", tcVarchar, 30, "Complemento da descrição do processo"),
    C("idGrupoPagamento", tcInt, NN, "ID grupo de pag"),
    C("pagamentoParcial", tcChar, 1, NN, "Indicativo de pagamento parcial").def("0"),
    C("idProcPagamento", tcInt, "ID do processo de pagamento"),
    C("percPagamento", tcDecimal, 9, 4, "Percentual de pagamento"),
    C("dataInicio", tcDate, NN, "Dt início processo fp"),
    C("dataFim", tcDate, NN, "Dt fim processo fp"),
    C("processo", tcVarchar, 5, NN, "Processo fp"),
    C("fechado", tcChar, 1, NN, "Status processo fp").def("0"),
    C("rateado", tcChar, 1, NN, "Rateio do processo").def("0"),
    C("dataCalculo", tcTimeStamp, "Data do cálculo"),
    C("dataUltimoCalculo", tcTimeStamp, "Data do cálculo"),
    C("calculado", tcChar, 1, NN, "Processo calculado").def("0"),
    C("calcAdt13Fol", tcChar, 1, NN, "Calcular adiantamento de 13º junto com a folha")
        .def("0")
        .chk("chk_fp_proc_calcAdt13Fol")
        .list(putSimNao),
    C("tipoFolhaComplementar", tcChar, 2, NN, "Tipo de folha complementar")
        .def("NO")
        .chk("chk_fp_proc_tipoFolComp")
        .list(putTipoFolhaComplementar),
    C("provisionado", tcChar, 1, NN, "Processo Provisionado").def("0"),
    C("alterado", tcChar, 1, "Processo alterado").def("0"),
    C("bloqueado", tcChar, 1, "Processo bloqueado").def("0"),
    C("rra", tcChar, 1, NN, "Indicativo de RRA").def("0"),
    C("liberadoPortal", tcChar, 1, "Liberação do processo no portal").def("0"),
    C("calculado_criticas", tcChar, 1, "Processo calculado com críticas").def("0"),
    C("certificado", tcVarchar, 30, "Certificado processo fp"),
    C("dataPagamento", tcDate, "Data de pagamento"),
    C("processoFinal", tcChar, 1, "Processo final").def("0").chk("chk_fp_proc_processoFinal").list(putSimNao),
    C("dataLimiteConferencia", tcDate, "Data limete para conferência"),
    C("emailConfEnviado", tcChar, 1, "E-mail para conferência enviado").def("0"),
    C("BHProcessado", tcChar, 1, "Eventos de banco de horas gerados").def("0"),
    C("complementarFGTS", tcChar, 1, "Processo complementar para o FGTS")
        .def("0")
        .chk("chk_fp_proc_compFGTS")
        .list(putSimNao),
    C("reaberto", tcChar, 1, NN, "Indicador de processo reaberto pelo usuário").def("0"),
    C("indPeriodoPonto", tcChar, 1, NN, "Indicador de período do ponto")
        .def("0")
        .chk("chk_fp_proc_indPeriodoPonto")
        .list(putSimNao),
    C("dtInicioPonto", tcDate, "Data inicial do período do ponto"),
    C("dtFimPonto", tcDate, "Data final do período do ponto"),
    C("regimeCaixa", tcChar, 1, NN, "Indica se o processo foi calculado em regime caixa").def("1"),
    C("dtAcordo", tcDate, "Data de assinatura do acordo"),
    C("dtEfeito", tcDate, "Data de efeito do acordo"),
    C("mesCompDevida", tcInt, 2, "Mês da competência que é devida a obrigação"),
    C("anoCompDevida", tcInt, 4, "Ano da competência que é devida a obrigação"),
    C("remSucessora", tcChar, 1, "Remuneração é relativa a verbas devidas pela empresa sucessora"),
    C("descAcordo", tcVarchar, 255, "Descrição do acordo ou situação que originou o pagamento"),
};

// percentual holds either an amount or a percentage, and tipoDesconto decides which: 30.00 cannot
// be read without looking at that column. percentualFgts is separate and always a percentage. cpf
// has 11 characters and end_cep 8, which is room for the digits only, so punctuation must be
// removed before saving.
constexpr Col c_func_pensionistas[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("nome", tcVarchar, 40, NN, "Nome pensionista"),
    C("dataNascimento", tcDate, "Dt nasc pensionista"),
    C("sexo", tcChar, 1, "Sexo pensionista").chk("chk_func_pensi_sexo").list(putSexos),
    C("cpf", tcVarchar, 11, "CPF pensionista"),
    C("end_logradouro", tcVarchar, 50, "Logradouro pensionista"),
    C("end_numero", tcVarchar, 6, "End. número pensionista"),
    C("end_complemento", tcVarchar, 50, "End. complemento pensionista"),
    C("end_bairro", tcVarchar, 50, "Bairro pensionista"),
    C("end_cidade", tcVarchar, 50, "Cidade pensionista"),
    C("end_uf", tcChar, 2, "UF pensionista").chk("chk_func_pensi_end_uf").list(putEstados),
    C("end_cep", tcVarchar, 8, "CEP pensionista"),
    C("fone_DDD", tcChar, 2, "DDD fone pensionista"),
    C("fone_Numero", tcVarchar, 9, "Telefone pensionista"),
    C("celular_DDD", tcChar, 2, "DDD cel pensionista"),
    C("celular_Numero", tcVarchar, 9, "Celular pensionista"),
    C("rg_Numero", tcVarchar, 13, "RG núm pensionista"),
    C("rg_Orgao", tcVarchar, 7, "RG orgão pensionista"),
    C("idAgencia", tcInt, "ID agencia pensionista"),
    C("contaCorrente_Numero", tcVarchar, 9, "Conta pensionista"),
    C("contaCorrente_DV", tcChar, 1, "DV conta pensionista"),
    C("contaCorrente_Tipo", tcVarchar, 5, "Tipo conta pensionista")
        .chk("chk_func_pensi_contaCor_Tipo")
        .list(putTipoConta),
    C("tipoDesconto", tcChar, 1, NN, "Tipo desconto pensionista")
        .def("P")
        .chk("chk_func_pensi_tipoDesconto")
        .list(putTipoDesconto),
    C("percentual", tcDecimal, 10, 2, "Valor/% desc pensionista").def("0.00"),
    C("percentualFgts", tcDecimal, 10, 2, "% Saque FGTS").def("0.00"),
    C("mrv_codFornecedor", tcVarchar, 8, "Cód. do fornecedor no morvanta"),
    C("deduzPrevComplementar", tcChar, 1, NN, "Deduz previdência complementar")
        .def("0")
        .chk("chk_func_pensi_deduzPrevComp")
        .list(putSimNao),
    C("grauParentesco", tcChar, 2, "Grau parentesco do pensionista")
        .chk("chk_func_pensi_grauParent")
        .list(putGrauParentescoPensionista),
};

// Only the event is mandatory. Hierarchy, department and pay group may be null, so a parameter can
// be general or narrowed by one or more of them. Accounts, histories, complement formulas and cost
// centre options come in credit and debit pairs, and a change to one side usually needs its
// counterpart. The coefficient defaults to 1.0000, the neutral factor: 1500.00 times 1.0000 stays
// 1500.00, while 0.5000 would give 750.00.
constexpr Col c_fp_ctb_parametros[] = {
    C("ID", tcAutoInt, "ID"),
    C("evento", tcChar, 4, NN, "Código do evento"),
    C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
    C("codDepartamento", tcVarchar, 13, "Código do Departamento"),
    C("idGrupoPagamento", tcInt, "Grupo de pagamento"),
    C("conta_cred", tcVarchar, 25, "Conta crédito"),
    C("conta_deb", tcVarchar, 25, "Conta débito"),
    C("contaAuxiliar_cred", tcVarchar, 14, "Conta auxiliar crédito"),
    C("contaAuxiliar_deb", tcVarchar, 14, "Conta auxiliar débito"),
    C("codHistorico_cred", tcVarchar, 4, "Código histórico de crédito"),
    C("codHistorico_deb", tcVarchar, 4, "Código histórico de débito"),
    C("codFormula_compl_cred", tcChar, 4, "Código de fórmula para complemento de crédito"),
    C("codFormula_compl_deb", tcChar, 4, "Código de fórmula para complemento de débito"),
    C("coeficienteevento", tcDecimal, 9, 4, "Coeficiente").def("1.0000"),
    C("contaAuxiliar_depart_cred", tcChar, 1, "Utilizar a conta auxiliar a crédito informada nos departamentos")
        .def("0")
        .chk("chk_fp_ctb_par_AuxiliarCred")
        .list(putTipoGeracaoContaAuxiliar),
    C("contaAuxiliar_depart_deb", tcChar, 1, "Utilizar a conta auxiliar a débito informada nos departamentos")
        .def("0")
        .chk("chk_fp_ctb_par_AuxiliarDeb")
        .list(putTipoGeracaoContaAuxiliar),
    C("opcaoCentroCusto_cred", tcChar, 2, NN, "Opção de geração de centro de custo a Crédito")
        .def("GP")
        .chk("chk_fp_ctb_par_ccCred")
        .list(putTipoGeracaoCentroCusto),
    C("opcaoCentroCusto_deb", tcChar, 2, NN, "Opção de geração de centro de custo a Débito")
        .def("GP")
        .chk("chk_fp_ctb_par_CCDeb")
        .list(putTipoGeracaoCentroCusto),
    C("origem", tcChar, 3, "Origem para lançamento").chk("chk_fp_ctb_par_origem").list(putOrigemIntegracaoContabil),
    C("codCentroCusto_deb", tcVarchar, 25, "Centro de custo específico para débito"),
    C("codCentroCusto_cred", tcVarchar, 25, "Centro de custo específico para crédito"),
};

// Records a transmission for a competence and, optionally, a hierarchy. idtransmissao is
// mandatory, so a row can be written only once the transaction identifier is known. dttransmissao
// is text while dataTransmissao is a date; use the date column for comparisons and sorting.
constexpr Col c_fp_ctb_integracoes_rarotec[] = {
    C("ID", tcAutoInt, "ID"),
    C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
    C("idCompetencia", tcInt, NN, "ID da competência"),
    C("dataTransmissao", tcDate, "Data da transmissao"),
    C("idtransmissao", tcVarchar, 30, NN, "Id da transação da folha de pagamento"),
    C("dttransmissao", tcVarchar, 24, "Data e hora da transação"),
};

// The cost counterpart of c_fp_ctb_parametros, with the same optional hierarchy, department and
// pay group but a single account instead of a credit and debit pair. codContaCusto is mandatory,
// so a parameter cannot exist without its account, and the cost centre option defaults to GP as it
// does there.
constexpr Col c_fp_cus_parametros[] = {
    C("ID", tcAutoInt, "ID"),
    C("evento", tcChar, 4, NN, "Código do evento"),
    C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
    C("codDepartamento", tcVarchar, 13, "Código do departamento"),
    C("idGrupoPagamento", tcInt, "Grupo de pagamento"),
    C("codContaCusto", tcVarchar, 30, NN, "Código da conta de custo"),
    C("opcaoCentroCusto", tcChar, 2, NN, "Opção de geração de centro de custo")
        .def("GP")
        .chk("fp_cus_parametros_CC")
        .list(putTipoGeracaoCentroCusto),
    C("origem", tcChar, 3, "Origem para lançamento").chk("fp_cus_parametros_origem").list(putOrigemIntegracaoContabil),
};

// Tells how an event becomes a financial title. numeroSequencial, diaVencimentoPadrao and
// tipoDocumento are mandatory and have no default, so an insert must supply them. The eight gerar
// switches start at 1, which makes a new parameter apply to all these kinds of people until one is
// switched off, while the optional behaviours start at 0. numeroSequencial stores the last number
// issued, so with 41 stored the next title takes 42 and the column must then be updated.
constexpr Col c_fp_fin_parametros[] = {
    C("ID", tcAutoInt, "ID"),
    C("evento", tcChar, 4, NN, "Código do evento"),
    C("codigoFornecedor", tcVarchar, 8, "Código do fornecedor"),
    C("codigoNdo", tcVarchar, 6, "Código do NDO"),
    C("agrupaLancamentos", tcChar, 1, NN, "Agrupa os lançamentos")
        .def("0")
        .chk("chk_fp_fin_par_agrupaLancto")
        .list(putSimNao),
    C("numeroSequencial", tcInt, NN, "Último número gerado do sequencial"),
    C("diaVencimentoPadrao", tcInt, NN, "Dia de vencimento"),
    C("requerAutorizacao", tcChar, 1, NN, "Requer autorização").def("0").chk("chk_fp_fin_par_ReqAut").list(putSimNao),
    C("tipoDocumento", tcVarchar, 4, NN, "Tipo do documento"),
    C("itemFluxoCaixa", tcVarchar, 20, "Item do fluxo de caixa"),
    C("complemento", tcVarchar, 200, "Complemento"),
    C("codFormula_complemento", tcChar, 4, "Código da fórmula para complemento"),
    C("codFormula_numDocumento", tcChar, 4, "Código da fórmula para número do título"),
    C("origem", tcChar, 3, "Origem para lançamento").chk("chk_fp_fin_par_origem").list(putOrigemIntegracaoFinanceira),
    C("ratearCentroCusto", tcChar, 1, "Ratear centro de custo").def("0").chk("chk_fp_fin_par_rateCC").list(putSimNao),
    C("lancamentoPorTomador", tcChar, 1, "Ratear centro de custo")
        .def("0")
        .chk("chk_fp_fin_par_lancTom")
        .list(putSimNao),
    C("origemCentroCusto", tcChar, 1, "Origem de lançamento do centro de custo")
        .def("1")
        .chk("chk_fp_fin_par_origemCC")
        .list(putOrigemCentroCusto),
    C("opcaoCentroCusto", tcChar, 2, "Opção de lançamento do centro de custo")
        .chk("chk_fp_fin_par_OpacaoCC")
        .list(putOpcoesCentroCusto),
    C("codCentroCusto", tcVarchar, 25, "Cód centro de custo"),
    C("utilizarDataPagamento", tcChar, 1, "Usar a data de pagamento do processo como vencimento")
        .def("0")
        .chk("chk_fp_fin_par_UtiDtaPag")
        .list(putSimNao),
    C("processo", tcVarchar, 3, "Processo fp").chk("chk_fp_fin_par_processo").list(putCalculosEspecificos),
    C("gerarFuncionario", tcChar, 1, NN, "Gerar informações para funcionários").def("1"),
    C("gerarAutonomo", tcChar, 1, NN, "Gerar informações para autônomos").def("1"),
    C("gerarDiretor", tcChar, 1, NN, "Gerar informações para diretores").def("1"),
    C("gerarEstagiario", tcChar, 1, NN, "Gerar informações para estagiários").def("1"),
    C("gerarEstatutario", tcChar, 1, NN, "Gerar informações para estatutarios").def("1"),
    C("gerarAposentado", tcChar, 1, NN, "Gerar informações para aposentados").def("1"),
    C("gerarPensionista", tcChar, 1, NN, "Gerar informações para pensionistas").def("1"),
    C("gerarTerceiro", tcChar, 1, NN, "Gerar informações para terceiros").def("1"),
    C("descontarBaseGRRF", tcChar, 1, NN, "Retirar valor da GRRF do FGTS")
        .def("0")
        .chk("chk_fp_fin_par_descGRRF")
        .list(putSimNao),
    C("infoBancariaColaborador", tcChar, 1, NN, "Integrar informações bancárias do colaborador")
        .def("0")
        .chk("chk_fp_fin_par_InfBancColab")
        .list(putSimNao),
    C("prorrograrTitulo", tcChar, 1, "Prorrogar título").def("0").chk("chk_fp_fin_par_prorrogTit").list(putSimNao),
    C("mrv_tituloPagamentoImposto", tcChar, 1, NN, "Título de pagamento de imposto (Morvanta)")
        .def("0")
        .chk("chk_fp_fin_par_TitPagImp")
        .list(putSimNao),
    C("mrv_codigoImposto", tcChar, 10, "Código do imposto p/ Recibo pagamento (Morvanta)"),
    C("mrv_codigoDCTF", tcChar, 7, "Código da DCTF (Morvanta)"),
    C("mrv_prioridadeFornecedor", tcChar, 1, NN, "Tipo de prioridade para fornecedor (Morvanta)")
        .def("P")
        .chk("chk_fp_fin_par_mrv_priorForn")
        .list(putPrioridadeFornecedor),
    C("contabilizar_ndo", tcChar, 1, "Gerar contabilização de NDO")
        .def("0")
        .chk("chk_fp_fin_par_ContabNdo")
        .list(putSimNao),
};

// An entry keeps its own copy of supplier, bank, document and employee data, so it can be read
// without going back to the parameter that produced it. valor is the only mandatory business
// column; motivo gives the reason a title was not generated, so a row does not prove that a title
// exists. integrado and geradoArquivo both start at 0 and are separate marks, one for integration
// and one for output to a file.
constexpr Col c_fp_fin_lancamentos[] = {
    C("ID", tcAutoInt, "ID"),
    C("dataIntegracao", tcDate, "Data da integração"),
    C("dataEmissao", tcDate, "Data de emissão"),
    C("eventosCalculados", tcVarchar, 100, "Eventos calculados no lançamento"),
    C("requerAutorizacao", tcChar, 1, "Requer autorização"),
    C("dataVencimento", tcDate, "Data da vencimento"),
    C("tipoDocumento", tcVarchar, 4, "Tipo do documento"),
    C("itemFluxoCaixa", tcVarchar, 20, "Item do fluxo de caixa"),
    C("codigoFornecedor", tcVarchar, 8, "Código do fornecedor"),
    C("idPessoa", tcInt, "Id da Pessoa"),
    C("codigoNdo", tcVarchar, 6, "Código do NDO"),
    C("observacao", tcVarchar, 1000, "Observação"),
    C("numeroDocumento", tcVarchar, 14, "Número documento"),
    C("codigoPortador", tcVarchar, 3, "Código do portador"),
    C("codigoAgencia", tcVarchar, 8, "Código da agência"),
    C("dvAgencia", tcChar, 1, "DV agência"),
    C("contaCorrente", tcVarchar, 20, "Conta corrente"),
    C("dvContaCorrente", tcChar, 1, "DV Conta corrente"),
    C("situacao", tcVarchar, 2, "Situação"),
    C("codigoMoeda", tcVarchar, 4, "Código da moeda"),
    C("codigoComprador", tcVarchar, 4, "Código do comprador"),
    C("codigoUnidadeOrigem", tcVarchar, 3, "Código da unidade origem"),
    C("codigoFonteRecurso", tcVarchar, 2, "Código da fonte de recurso"),
    C("valor", tcDecimal, 13, 2, NN, "Valor").def("0.00"),
    C("rotina", tcVarchar, 100, "Rotina que gerou o lançamento"),
    C("idProcesso", tcInt, "ID do processo"),
    C("integrado", tcChar, 1, "Título integrado").def("0"),
    C("codigoFilial", tcVarchar, 3, "Código da filial"),
    C("motivo", tcVarchar, 1000, "Motivo da não geração"),
    C("sequencial", tcInt, "Sequencial da rotina"),
    C("numInscricao", tcVarchar, 14, "Inscrição"),
    C("tipoInscricao", tcChar, 1, "Tipo da inscrição"),
    C("cpfColaborador", tcVarchar, 11, "CPF do colaborador"),
    C("colaborador", tcVarchar, 70, "Nome do colaborador"),
    C("tipoOperacao", tcChar, 1, "Tipo de operação").def("I"),
    C("codCentroCusto", tcVarchar, 25, "Cód centro custo"),
    C("inscricaoTomador", tcVarchar, 14, "Número de inscrição do Tomador/Obra"),
    C("tituloPagamentoImposto", tcChar, 1, "Título de pagamento de imposto (Morvanta)").def("0"),
    C("codigoImposto", tcChar, 10, "Código do imposto p/ Recibo pagamento (Morvanta)"),
    C("geradoArquivo", tcChar, 1, "Título gerado em arquivo de integração").def("0"),
};

// Gives one pay group its own NDO, cash flow item and supplier for a financial parameter. The
// three columns have the same sizes as in c_fp_fin_parametros (6, 20 and 8), so a value valid
// there also fits here. Each may be null, so a row can fill in just some of them.
constexpr Col c_fp_fin_parametros_gp[] = {
    C("ID", tcAutoInt, "ID"),
    C("idFinParametro", tcInt, NN, "Parâmetro financeiro"),
    C("idGrupoPagamento", tcInt, NN, "Grupo de pagamento"),
    C("codigoNdo", tcVarchar, 6, "Código do NDO"),
    C("itemFluxoCaixa", tcVarchar, 20, "Item do fluxo de caixa"),
    C("codigoFornecedor", tcVarchar, 8, "Código do fornecedor"),
};

} // namespace

// Creates the payroll tables and also extends departamentos, pessoas and pessoas_dependentes,
// which it looks up by name and which must therefore be in the database beforehand. Parents are
// registered ahead of their children: cost centres before the keys that use them, pensioners
// before the link from dependants, and financial parameters before their pay group rows. Keep that
// order when adding a table.
void folhaCentrosCustoProcessos(TEstruturaRH& rh)
{
    // The pointer is dereferenced at once, so fEstrutura has to be set before this function runs.
    TDatabase& db = *rh.fEstrutura;
    // Comes first because the keys added to departamentos and pessoas just below point at this
    // table. The key is the code itself instead of a generated number, so other tables store the
    // readable code.
    rh.fp_centrocustos = Tab(db, "fp_centrocustos", "Tabela centros custos")
                             .campos(c_fp_centrocustos)
                             .pk("codigo")
                             .log("fp_centrocustos")
                             .add();
    // departamentos already exists, so its definition is opened again and extended; there is no
    // final add because the table is registered already. The new columns may be null, which lets
    // existing departments remain valid without integration codes.
    Tab(db, db.getTabela("departamentos"))
        .campo(C("ctb_codUnidade", tcVarchar, 3, "Cód unidade (Integração contábil)"))
        .campo(C("ctb_codFilial", tcVarchar, 3, "Cód filial (Integração contábil)"))
        .campo(C("codCentroCusto", tcVarchar, 25, "Cód centro de custo"))
        .campo(C("fin_codUnidadeOrigem", tcVarchar, 3, "Cód unidade origem(Integração financeira)"));
    // Must follow the block above, which creates the codCentroCusto column this key is placed on.
    // It carries tfCascade, unlike the matching key on pessoas.
    Tab(db, db.getTabela("departamentos")).fk("codCentroCusto", "fp_centrocustos", "codigo", tfCascade);
    // No column is added here, so idGrupoPagamento must already be part of pessoas, and
    // fp_grupos_pagamento is expected to be registered elsewhere in the catalogue.
    Tab(db, db.getTabela("pessoas")).fk("idGrupoPagamento", "fp_grupos_pagamento", "ID");
    // Keeps the default rule instead of tfCascade, so a cost centre that people refer to is
    // treated differently from one used only by departments.
    Tab(db, db.getTabela("pessoas")).fk("codCentroCusto", "fp_centrocustos", "codigo");
    // The index table stands alone, without foreign keys, because a rate applies to a month and
    // not to a person. The log name is the table name cut to 20 characters, fp_tabela_indices_fg.
    rh.fp_tabela_indices_fgts = Tab(db, "fp_tabela_indices_fgts", "Tabela índice reajuste FGTS")
                                    .campos(c_fp_tabela_indices_fgts)
                                    .log("fp_tabela_indices_fg")
                                    .add();
    // The index on idPessoa supports reading the balance history of one person. Its name joins
    // column and table and has 22 characters, so it fits the 26 used for index names without a
    // cut.
    rh.fp_saldos_fgts = Tab(db, "fp_saldos_fgts", "Colaboradores - Histórico saldos FGTS")
                            .campos(c_fp_saldos_fgts)
                            .fk("idPessoa", "pessoas", "id")
                            .idx("idPessoa", "idPessoafp_saldos_fgts")
                            .log("fp_saldos_fgts")
                            .add();
    // The unique key allows an event once per pay group: group 3 can have events 0010 and 0020,
    // but not 0010 twice. Both event columns are checked against fp_eventos, and a null
    // eventoFeriado passes that check.
    rh.fp_evento_dsr = Tab(db, "fp_evento_dsr", "Tabela eventos DSR")
                           .campos(c_fp_evento_dsr)
                           .fk("idGrupoPagamento", "fp_grupos_pagamento", "ID")
                           .fk("evento", "fp_eventos", "codigo")
                           .fk("eventoFeriado", "fp_eventos", "codigo")
                           .unq("idGrupoPagamento, evento")
                           .log("fp_evento_dsr")
                           .add();
    // The link to the setting carries tfCascade, as these rows mean nothing without it. The unique
    // key keeps an event from being listed twice under one setting, which would otherwise let it
    // count twice in a sum over the items.
    rh.fp_evento_dsr_itens = Tab(db, "fp_evento_dsr_itens", "Tabela eventos DSR (itens)")
                                 .campos(c_fp_evento_dsr_itens)
                                 .fk("idEventoDsr", "fp_evento_dsr", "id", tfCascade)
                                 .fk("evento", "fp_eventos", "codigo")
                                 .unq("idEventoDsr, evento")
                                 .log("fp_evento_dsr_itens")
                                 .add();
    // A run belongs to one competence and one pay group, and both links are mandatory. There is no
    // unique key over the two, so several runs may share them, for example a monthly and a
    // supplementary one; look a run up by its ID. The calculated movement, its apportionment and
    // the financial entries refer to that ID.
    rh.fp_processos = Tab(db, "fp_processos", "Tabela processos folha")
                          .campos(c_fp_processos)
                          .fk("idCompetencia", "competencias", "id")
                          .fk("idGrupoPagamento", "fp_grupos_pagamento", "id")
                          .log("fp_processos")
                          .add();
    // idAgencia may be null, so a pensioner can be saved before the bank details are known. The
    // index on idPessoa serves the usual access from an employee to the pensioners, of whom there
    // may be several.
    rh.func_Pensionistas = Tab(db, "func_pensionistas", "Colaboradores - Pensionistas")
                               .campos(c_func_pensionistas)
                               .fk("idPessoa", "pessoas", "id")
                               .fk("idAgencia", "agencias", "ID")
                               .idx("idPessoa", "idPessoafunc_pensionistas")
                               .log("func_pensionistas")
                               .add();
    // Can only be added after func_pensionistas has been registered. It links a dependant to the
    // pensioner record and carries tfCascade.
    Tab(db, db.getTabela("pessoas_dependentes")).fk("IDPensionista", "func_pensionistas", "ID", tfCascade);
    // The index name is IDPensionista (13 characters) plus the first 13 of pessoas_dependentes,
    // which reaches the 26 character limit kept by the other index names.
    Tab(db, db.getTabela("pessoas_dependentes")).idx("IDPensionista", "IDPensionistapessoas_depen");
    // The links that narrow a parameter, to hierarchy, department and pay group, carry tfCascade.
    // Those to the event, the formulas and the cost centres keep the default rule. No unique key
    // stops two parameters for the same event and scope, so code that looks one up must be ready
    // for more than one match.
    rh.fp_ctb_parametros = Tab(db, "fp_ctb_parametros", "Parâmetro contábil do evento")
                               .campos(c_fp_ctb_parametros)
                               .fk("evento", "fp_eventos", "codigo")
                               .fk("codHierarquia", "hierarquias", "codigo", tfCascade)
                               .fk("codDepartamento", "departamentos", "codigo", tfCascade)
                               .fk("idGrupoPagamento", "fp_grupos_pagamento", "id", tfCascade)
                               .fk("codFormula_compl_cred", "formulas", "codigo")
                               .fk("codFormula_compl_deb", "formulas", "codigo")
                               .fk("codCentroCusto_deb", "fp_centrocustos", "codigo")
                               .fk("codCentroCusto_cred", "fp_centrocustos", "codigo")
                               .log("fp_ctb_parametros")
                               .add();
    // One of the few tables here without a log: it calls semLog where its neighbours name one. The
    // competence link is mandatory, while the hierarchy may be null and carries tfCascade.
    rh.fp_ctb_integracoes_rarotec = Tab(db, "fp_ctb_integracoes_rarotec", "Integração Contábil RAROTEC")
                                        .campos(c_fp_ctb_integracoes_rarotec)
                                        .fk("codHierarquia", "hierarquias", "codigo", tfCascade)
                                        .fk("idCompetencia", "competencias", "id")
                                        .semLog()
                                        .add();
    // Has the same narrowing links as fp_ctb_parametros, but without tfCascade, so a hierarchy,
    // department or pay group used here follows the default rule. Do not assume that both
    // parameter tables react alike when one of those records changes.
    rh.fp_cus_parametros = Tab(db, "fp_cus_parametros", "Parâmetros de custo do evento")
                               .campos(c_fp_cus_parametros)
                               .fk("evento", "fp_eventos", "codigo")
                               .fk("codHierarquia", "hierarquias", "codigo")
                               .fk("codDepartamento", "departamentos", "codigo")
                               .fk("idGrupoPagamento", "fp_grupos_pagamento", "id")
                               .log("fp_cus_parametros")
                               .add();
    // The two formula columns and the cost centre may be null, and their keys are checked only
    // when a code is filled in. Supplier, NDO and cash flow item have no foreign key because they
    // are codes of the financial system and not rows of this catalogue.
    rh.fp_fin_parametros = Tab(db, "fp_fin_parametros", "Configuração financeira dos eventos(integração)")
                               .campos(c_fp_fin_parametros)
                               .fk("evento", "fp_eventos", "codigo")
                               .fk("codFormula_complemento", "formulas", "codigo")
                               .fk("codFormula_numDocumento", "formulas", "codigo")
                               .fk("codCentroCusto", "fp_centrocustos", "codigo")
                               .log("fp_fin_parametros")
                               .add();
    // Links to person, process and cost centre may all be null, so an entry can exist for a title
    // that does not belong to a single person or run. The name of the idProcesso index is cut at
    // 26 characters, which turns fp_fin_lancamentos into fp_fin_lancament.
    rh.fp_fin_lancamentos = Tab(db, "fp_fin_lancamentos", "Lançamentos da integração financeira")
                                .campos(c_fp_fin_lancamentos)
                                .fk("idPessoa", "pessoas", "id")
                                .fk("idProcesso", "fp_processos", "ID")
                                .fk("codCentroCusto", "fp_centrocustos", "codigo")
                                .idx("idPessoa", "idPessoafp_fin_lancamentos")
                                .idx("idProcesso", "idProcessofp_fin_lancament")
                                .log("fp_fin_lancamentos")
                                .add();
    // Registered after fp_fin_parametros, its parent. Both links carry tfCascade, since a row only
    // describes the pairing of one parameter with one pay group. The pair is not declared unique,
    // so a lookup by parameter and group may return more than one row.
    rh.fp_fin_parametros_gp = Tab(db, "fp_fin_parametros_gp", "Configuração financeira por grupo de pagamento")
                                  .campos(c_fp_fin_parametros_gp)
                                  .fk("idFinParametro", "fp_fin_parametros", "id", tfCascade)
                                  .fk("idGrupoPagamento", "fp_grupos_pagamento", "id", tfCascade)
                                  .log("fp_fin_parametros_gp")
                                  .add();
}
