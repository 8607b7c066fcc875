// Payroll vacations, recesses, paid leave, terminations and internship contract ends.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Declares the tables for vacations, recesses, paid leave, dismissals and the end of internship
// contracts. The constant arrays describe columns only; folhaFeriasRescisoes pairs each with a
// table name, adds keys, references, indexes and the logging choice, and keeps the result of add()
// in rh. Three families repeat one pattern: a header row in ferias, rescisoes or terminoContratos,
// event rows tied to it with tfCascade, and an info table whose valor has four decimals. Headers
// are declared before their details, and the event rows depend on the codes held in fp_eventos.
constexpr Col c_ferias_coletivas[] = {
    C("ID", tcAutoInt, "ID férias coletivas"),
    C("descricao", tcVarchar, 30, NN, "Descrição férias coletivas"),
    C("concessao", tcVarchar, 30, NN, "Abrangência da concessão"),
    C("mes", tcInt, NN, "Mês férias coletivas"),
    C("ano", tcInt, NN, "Ano férias coletivas"),
    C("diasFerias", tcInt, NN, "Núm dias férias coletivas").def("0"),
    C("dataInicio", tcDate, NN, "Dt início férias coletivas"),
    C("dataFim", tcDate, NN, "Dt fim férias coletivas"),
    C("dataRecibo", tcDate, NN, "Dt recibo férias coletivas"),
    C("dataComunicado", tcDate, NN, "Dt comunicado férias coletivas"),
    C("acaoDireitoSuperior", tcChar, 2, NN, "Direito maior que a qtd de dias férias coletivas"),
    C("acaoDireitoInferior", tcChar, 2, NN, "Direito menor que a qtd de dias férias coletivas"),
    C("abonoPecuniario", tcChar, 1, NN, "Abono pecuniário férias coletivas").def("0"),
    C("adiantamentoDecimo", tcChar, 1, NN, "Adiantamento de 13 salário").def("0"),
    C("codMovimentacao", tcVarchar, 2, NN, "Código da movimentação"),
    C("codMovLicRemunerada", tcVarchar, 2, "Código da movimentação de licença remunerada"),
};

constexpr Col c_ferias[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("tipoFerias", tcChar, 1, NN, "Tipo férias").def("N").chk("chk_ferias_tipoFerias").list(putTipoFerias),
    C("mediaGravada", tcChar, 1, NN, "Indicador de média de salário variável").def("0"),
    C("remuneracao", tcDecimal, 13, 2, NN, "Remuneração férias").def("0.00"),
    C("salarioContratual", tcDecimal, 13, 2, NN, "Remuneração salário contratual").def("0.00"),
    C("salarioMes", tcDecimal, 13, 2, NN, "Remuneração mensal do colaborador").def("0.00"),
    C("salarioVariavel", tcDecimal, 13, 2, NN, "Remeneração salário variável").def("0.00"),
    C("salarioVariavelHoras", tcDecimal, 13, 2, NN, "Remeneração salário variável sobre o valor das horas").def("0.00"),
    C("dataInicioAquisicao", tcDate, NN, "Início per aquisitivo férias"),
    C("dataFimAquisicao", tcDate, NN, "Fim per aquisitivo férias"),
    C("dataInicioGozo", tcDate, NN, "Dt início gozo férias"),
    C("dataFimGozo", tcDate, NN, "Dt fim gozo férias"),
    C("bloqueada", tcChar, 1, NN, "Férias bloqueada").def("0"),
    C("dataInicioGozo2", tcDate, "Dt início segundo gozo férias"),
    C("dataFimGozo2", tcDate, "Dt fim segundo gozo férias"),
    C("dataInicioGozo3", tcDate, "Dt início terceiro gozo férias"),
    C("dataFimGozo3", tcDate, "Dt fim terceiro gozo férias"),
    C("dataRetorno", tcDate, NN, "Dt retorno férias"),
    C("dataAvisoFerias", tcDate, NN, "Dt aviso férias"),
    C("dataReciboFerias", tcDate, NN, "Dt recibo férias"),
    C("numDiasGozo", tcDecimal, 17, 2, NN, "Dias gozo férias").def("0.00"),
    C("numFaltas", tcInt, NN, "Núm faltas férias").def("0"),
    C("saldo", tcDecimal, 17, 2, "Saldo de férias").def("0.00"),
    C("adiantamento13", tcChar, 1, NN, "Adiantamento do 13º férias")
        .def("0")
        .chk("chk_ferias_adiantamento13")
        .list(putSimNao),
    C("abonoPecuniario", tcChar, 1, NN, "Abono pecuniário férias")
        .def("0")
        .chk("chk_ferias_abonoPecun")
        .list(putSimNao),
    C("idPessoasMovimentacoes", tcInt, NN, "ID movimentação férias"),
    C("idPessoasMovimentacoes2", tcInt, "ID movimentação férias segundo período ( Fracionado )"),
    C("idProcesso", tcInt, "ID processo fp"),
    C("calculoPartido", tcChar, 1, NN, "Férias partida").def("0"),
    C("idFeriasColetivas", tcInt, "ID férias coletivas"),
    C("diasLicencaRemunerada", tcDecimal, 5, 2, "Dias licença remunerada"),
    C("liberadoPortal", tcChar, 1, "Liberação do processo no portal").def("0"),
    C("tipoRecibo", tcChar, 1, NN, "Tipo recibo impressão").def("N"),
    C("salarioCompostoMes", tcDecimal, 17, 2, "Salário composto no mês"),
    C("cargaHorariaMes", tcDecimal, 10, 2, "Carga horária no mês"),
    C("idPessoasMovimentacoesLicRem", tcInt, "ID movimentação licença remunerada de férias coletivas"),
    C("regimeCaixa", tcChar, 1, NN, "Indica se as férias foram calculadas em regime caixa").def("1"),
    C("prorrogaPgAdicional", tcChar, 1, NN, "Indica se o pagamento do adicional de férias será prorrogado").def("0"),
    C("idProcessoAdicional", tcInt, "ID do Processo de pagamento do adicional de férias"),
    C("diasAbonoPecuniario", tcDecimal, 16, 1, "Dias convertidos em abono pecuniário"),
};

// Follows the shape of ferias but with a single leave interval, so a recess taken in two parts
// needs two rows. The amount sits in remuneracao on the row itself, as no event table hangs from
// this one. idPessoasMovimentacoes is required, which means the movement is created first;
// idProcesso can be filled in later.
constexpr Col c_recessos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID do estagiário"),
    C("remuneracao", tcDecimal, 13, 2, NN, "Remuneração recesso").def("0.00"),
    C("dataInicioAquisicao", tcDate, NN, "Início per aquisitivo recesso"),
    C("dataFimAquisicao", tcDate, NN, "Fim per aquisitivo recesso"),
    C("dataInicioGozo", tcDate, NN, "Dt início gozo recesso"),
    C("dataFimGozo", tcDate, NN, "Dt fim gozo recesso"),
    C("bloqueado", tcChar, 1, NN, "Recesso bloqueado").def("0"),
    C("dataRetorno", tcDate, NN, "Dt retorno recesso"),
    C("dataAvisoRecesso", tcDate, NN, "Dt comunicado recesso"),
    C("numDiasGozo", tcDecimal, 17, 2, NN, "Dias gozo recesso").def("0.00"),
    C("idPessoasMovimentacoes", tcInt, NN, "ID movimentação recesso"),
    C("idProcesso", tcInt, "ID processo fp"),
};

// The columns ending in Ori sit beside the planned value and, by their labels, hold the one
// proposed by the system. With numDiasGozoOri 15.00 and numDiasGozo 10.00, the plan was changed by
// five days. Code that edits a plan should therefore leave the Ori columns alone. Only mes, ano,
// idPessoa and numDiasGozo are required, so a plan can exist with a month but no exact dates.
constexpr Col c_recessos_planejamento[] = {
    C("id", tcAutoInt, "Id"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("mes", tcInt, NN, "Mês planej recesso").chk("chk_recessos_Planej_mes").list(putMeses),
    C("ano", tcInt, NN, "Ano planej recesso"),
    C("numDiasGozo", tcDecimal, 17, 2, NN, "Dias gozo planej recesso").def("0.00"),
    C("numDiasGozoOri", tcDecimal, 17, 2, "Dias gozo planej recesso(Sistema)"),
    C("dataInicioAquisicao", tcDate, "Início per aquisitivo"),
    C("dataFimAquisicao", tcDate, "Fim per aquisitivo"),
    C("dataInicioGozo", tcDate, "Dt início gozo planej recesso"),
    C("dataInicioGozoOri", tcDate, "Dt início gozo planej recesso(Sistema)"),
    C("dataAvisoRecesso", tcDate, "Dt aviso planej recesso"),
    C("dataRetorno", tcDate, "Dt retorno planej recesso"),
    C("idGestor", tcInt, "Id do gestor"),
    C("dataHoraPlanejamento", tcTimeStamp, "Data do planejamento"),
};

// Start, end and number of days are all stored, and nothing in the declaration derives one from
// another. Whoever moves a date must also bring numDiasGozo up to date, since its default of 0
// would otherwise remain. dataAviso is optional because a plan can be saved before notice is
// given.
constexpr Col c_fp_licenca_remunerada_Plan[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("dataInicialGozo", tcDate, NN, "Data Início per aquisitivo Gozo"),
    C("dataFinalGozo", tcDate, NN, "Data Fim do per aquisitivo Gozo"),
    C("dataAviso", tcDate, "Data aviso Recebimento Licenca"),
    C("numDiasGozo", tcInt, NN, "Núm dias planejado gozo licença").def("0"),
    C("status", tcChar, 1, NN, "status do registro").def("0"),
};

// inicioAquisicao and fimAquisicao are integers, not dates; only dataAquisicao is a calendar date,
// so the three must not be compared directly. The counters start at 0 and can be added up without
// a null test. idPlanejamento is null when the leave did not come from a plan.
constexpr Col c_fp_licenca_remunerada[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("inicioAquisicao", tcInt, NN, "Início período aquisitivo da liccença").def("0"),
    C("fimAquisicao", tcInt, NN, "Fim do período aquisitivo da licença").def("0"),
    C("dataAquisicao", tcDate, NN, "Data de aquisição da licença"),
    C("numDiasGozo", tcInt, NN, "Número de dias de gozo para licença").def("0"),
    C("numFaltas", tcInt, NN, "Número de faltas para licença").def("0"),
    C("numSuspensoes", tcInt, NN, "Número de suspensões para licença").def("0"),
    C("numDiasSaldo", tcInt, NN, "Número de dias de saldo para licença").def("0"),
    C("idPlanejamento", tcInt, "Id Planejamento Licenca Remunerada"),
    C("info_usuario", tcChar, 1, "Valor informado pelo usuário").def("0"),
};

// Joins a movement to the paid leave it uses up. Both of those ids are required, while
// idPlanejamento is optional, so leave taken without a plan is still recorded. Several movements
// may point to one leave, which lets it be taken in parts.
constexpr Col c_fp_licenca_remunerada_mov[] = {
    C("ID", tcAutoInt, "ID"),
    C("idMovimentacao", tcInt, NN, "Id da movimentação"),
    C("idLicencaRemunerada", tcInt, NN, "id da Licença remunerada"),
    C("idPlanejamento", tcInt, "id da Licença rem. planejada"),
};

// One row per event of a vacation, with the total in valor and room for three monthly shares.
// Three are needed because thirty days can touch three months: leave starting on 31 January of a
// common year covers 1 day of January, 28 of February and 1 of March. The monthly columns are
// required but start at 0.00, so unused months read as zero and not as null. idFerias also has a
// default, yet it refers to ferias, so the writer must supply the real id.
constexpr Col c_ferias_eventos[] = {
    C("idFerias", tcInt, NN, "ID férias").def("0"),
    C("evento", tcChar, 4, NN, "Cód evento"),
    C("origem", tcChar, 3, "Origem evento férias"),
    C("referencia", tcDecimal, 13, 2, "Referência evento férias").def("0.00"),
    C("complemento", tcVarchar, 8, "Complemento evento férias"),
    C("valor", tcDecimal, 13, 2, NN, "Valor evento férias").def("0.00"),
    C("provisao", tcChar, 1, "Evento de provisão").def("0"),
    C("valorPrimeiroMes", tcDecimal, 13, 2, NN, "Valor do primeiro mês(partida)").def("0.00"),
    C("valorSegundoMes", tcDecimal, 13, 2, NN, "Valor do segundo mês(partida)").def("0.00"),
    C("valorTerceiroMes", tcDecimal, 13, 2, NN, "Valor do terceiro mês(partida)").def("0.00"),
    C("referenciaPrimeiroMes", tcDecimal, 13, 2, NN, "Referência férias primeiro mês de gozo").def("0.00"),
    C("referenciaSegundoMes", tcDecimal, 13, 2, NN, "Referência férias segundo mês de gozo").def("0.00"),
    C("referenciaTerceiroMes", tcDecimal, 13, 2, NN, "Referência férias terceiro mês de gozo").def("0.00"),
};

// Keeps informative event values apart from the payable ones in ferias_eventos, so a sum over that
// table does not pick them up. valor is 15, 4 where the other table uses 13, 2: both leave eleven
// digits before the decimal point, but this one keeps 1234.5678 where the other has room for only
// two decimals.
constexpr Col c_ferias_eventos_info[] = {
    C("idFerias", tcInt, NN, "ID férias").def("0"),
    C("evento", tcChar, 4, NN, "Cód evento info"),
    C("referencia", tcDecimal, 13, 2, "Referência evento info").def("0.00"),
    C("complemento", tcVarchar, 8, "Complemento evento info"),
    C("valor", tcDecimal, 15, 4, NN, "Valor evento info").def("0.0000"),
};

// Stores the finished report as binary data, so a later reprint can show what was issued even if
// the vacation row has changed since. nome and relatorio are both optional, so a row without
// content is possible and has to be handled when it is opened.
constexpr Col c_ferias_impressas[] = {
    C("ID", tcAutoInt, "ID"),
    C("idferias", tcInt, NN, "ID de Férias").def("0"),
    C("nome", tcVarchar, 100, "Identificação do relatório"),
    C("relatorio", tcBlob, "Relatório (Binário)"),
};

// Groups events under a two-character code. codMovimentacao is an optional attribute of the pair
// and not a part of its identity, so it cannot be used to list the same event twice in one group.
constexpr Col c_fp_param_grupoeventos[] = {
    C("grupo", tcChar, 2, NN, "Descrição do grupo"),
    C("evento", tcChar, 4, NN, "Eventos do grupo"),
    C("codMovimentacao", tcVarchar, 2, "Código da movimentação"),
};

// Holds the choices shared by a collective dismissal; the individual rows in rescisoes point back
// here through idRescisaoColetiva. dataRescisao is required, while dataAviso and dataPagamento can
// be filled in later. codMovimentacao and codSituacao are both required and come from different
// tables, so one cannot stand in for the other. versao starts at 0, the same starting value that
// rescisoes uses.
constexpr Col c_rescisoes_coletivas[] = {
    C("ID", tcAutoInt, "ID rescisões coletivas"),
    C("descricao", tcVarchar, 30, NN, "Descrição rescisões coletivas"),
    C("mes", tcInt, NN, "Mês rescisão coletiva"),
    C("ano", tcInt, NN, "Ano rescisão coletiva"),
    C("dataAviso", tcDate, "Dt aviso prévio rescisão"),
    C("avisoPrevioTrabalhado", tcChar, 1, NN, "Aviso prévio trabalhado").def("0"),
    C("utilizarDataTerminoContrato", tcChar, 1, NN, "Utilizar a data termino do contrato de trabalho").def("0"),
    C("dataRescisao", tcDate, NN, "Dt rescisão"),
    C("dataPagamento", tcDate, "Dt pagamento"),
    C("idProcesso", tcInt, "ID processo fp"),
    C("causa", tcChar, 2, NN, "Causa de demissão"),
    C("codigoSaque", tcVarchar, 3, "Cód saque rescisão"),
    C("versao", tcInt, NN, "Versão de gravação da rescisão coletiva").def("0"),
    C("codMovimentacao", tcVarchar, 2, NN, "Cód tab movimentação"),
    C("codSituacao", tcVarchar, 2, NN, "Cód situação movimentação"),
    C("codHomologNet", tcVarchar, 3, "Cód HomologNet"),
    C("cumprimentoParcial", tcChar, 1, NN, "Possui empréstimo consignado").def("0"),
};

// Header row of one dismissal. Salary and average columns are required with a default of 0.00, so
// they can be used in sums directly. The columns filled from eSocial results have no default: null
// means that no value has been received, which is not the same as a returned 0.00, and code must
// not merge the two. motivoResComp is required and starts as a single space, so test for a blank
// and not for null. idRescisaoColetiva is null for a dismissal made on its own.
constexpr Col c_rescisoes[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id colaborador rescisão"),
    C("tipoRescisao", tcVarchar, 2, NN, "Tipo rescisão").def("N"),
    C("mediaGravada", tcChar, 1, NN, "Indicador de média de salário variável").def("0"),
    C("tipoRescisaoAnt", tcVarchar, 2, "Tipo rescisão anterior"),
    C("remuneracao", tcDecimal, 13, 2, NN, "Remuneração rescisão").def("0.00"),
    C("remuneracaoMesAnt", tcDecimal, 13, 2, NN, "Remuneração mês anterior").def("0.00"),
    C("mediaAviso", tcDecimal, 13, 2, NN, "Média fins rescisórios").def("0.00"),
    C("mediaFerias", tcDecimal, 13, 2, NN, "Média férias").def("0.00"),
    C("mediaDecimo", tcDecimal, 13, 2, NN, "Média 13º Salário").def("0.00"),
    C("dataRescisao", tcDate, NN, "Dt rescisão"),
    C("dataAviso", tcDate, "Dt aviso prévio rescisão"),
    C("causa", tcChar, 2, NN, "Causa de demissão"),
    C("codigoSaque", tcVarchar, 3, "Cód saque rescisão"),
    C("codHomologNet", tcVarchar, 3, "Cód HomologNet"),
    C("percentualPensao", tcDecimal, 13, 2, "% pensão rescisão").def("0.00"),
    C("percentualPensaoFgts", tcDecimal, 13, 2, "Percentual pensão FGTS").def("0.00"),
    C("valorPensaoFgts", tcDecimal, 13, 2, "Valor pensão FGTS").def("0.00"),
    C("avisoPrevioTrabalhado", tcChar, 1, NN, "Aviso prévio trabalhado").def("0"),
    C("idPessoasMovimentacoes", tcInt, NN, "ID movimentação rescisão"),
    C("idProcesso", tcInt, "ID processo fp"),
    C("consideradoMesAtual", tcChar, 1, NN, "Foi calculado considerando mês atual").def("0"),
    C("dataPagamento", tcDate, "Dt pagamento"),
    C("comprovouNovoEmprego", tcChar, 1, NN, "Comprovou novo emprego durante aviso")
        .def("0")
        .chk("chk_rescisoes_compNovoEmprego")
        .list(putSimNao),
    C("motivoResComp", tcChar, 1, NN, "Tipo do motivo rescisão complementar").def(" "),
    C("numDiasDsr", tcInt, "Número de dias de dsr no afastamento"),
    C("diasSaldoSalario", tcInt, NN, "Número de dias de saldo").def("0"),
    C("idRescisaoColetiva", tcInt, "ID rescisão coletiva"),
    C("dataCalculo", tcTimeStamp, "Data do cálculo"),
    C("faltasMesRescisao", tcInt, "Quantidade de faltas no mês da rescisão"),
    C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
    C("origem_cadastro", tcVarchar, 3, "Origem do cadastro"),
    C("cumprimentoParcial", tcChar, 1, NN, "Possui empréstimo consignado").def("0"),
    C("possuiEmprestimoConsig", tcChar, 1, NN, "Possui empréstimo consignado").def("0"),
    C("matriculaInstituicaoConsig", tcVarchar, 5, "Mátricula da instituição consignatária"),
    C("numerContratoConsig", tcVarchar, 15, "Número do contrato consignatário"),
    C("dataAvisoIndenizadoProjetado", tcDate, "Dt aviso prévio indenizado projetado"),
    C("dataAvisoProjetado", tcDate, "Data do aviso prévio projetado"),
    C("numCertidaoObito", tcVarchar, 32, "Número da certidão de óbito"),
    C("numProcessoTrabalhista", tcVarchar, 32, "Número do processo trabalhista"),
    C("observacao", tcVarchar, 255, "Observação da rescisão"),
    C("versao", tcInt, NN, "Versão de gravação da rescisão").def("0"),
    C("regimeCaixa", tcChar, 1, NN, "Indica se a rescisão foi calculada em regime caixa").def("1"),
    C("modoEnvio", tcChar, 1, NN, "Controle da origem do envio ao eSocial").def("0"),
    C("indPDV", tcChar, 1, NN, "Indicador de adesão a PDV").def("0"),
    C("cpCalcESocial", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial"),
    C("cpDescontada", tcDecimal, 13, 2, "Valor descontado da previdência"),
    C("cpCalcBaseESocial31", tcDecimal, 13, 2,
      "Valor da Base de Cálculo da previdencia calc. pelo eSocial - Remuneração"),
    C("cpCalcBaseESocial32", tcDecimal, 13, 2,
      "Valor da Base de Cálculo da previdencia calc. pelo eSocial - 13º Salário"),
    C("cpCalcESocial31", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - Remuneração mensal   "),
    C("cpCalcESocial32", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - 13º salário"),
    C("irCalcBaseESocial11", tcDecimal, 13, 2,
      "Valor da Base da previdência calculada pelo eSocial - Remuneração mensal"),
    C("irCalcBaseESocial12", tcDecimal, 13, 2, "Valor da Base da previdência calculada pelo eSocial - 13º salário"),
    C("irCalcBaseESocial14", tcDecimal, 13, 2, "Valor da Base da previdência calculada pelo eSocial - PLR"),
    C("irCalcESocial31", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - Remuneração mensal"),
    C("irCalcESocial32", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - 13º salário"),
    C("irCalcESocial33", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - \tFérias"),
    C("irCalcESocial34", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - PLR"),
    C("csCalcBaseESocial11", tcDecimal, 13, 2, "Base de Cálculo da prev. calc. pelo eSocial - Remuneração mensal"),
    C("csCalcBaseESocial12", tcDecimal, 13, 2, "Base de Cálculo da prev. calc. pelo eSocial - 13º salário"),
    C("csCalcBaseESocial21", tcDecimal, 13, 2, "Base de Cálculo da prev. calc. pelo eSocial - Rescisão"),
    C("csCalcESocial11", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - Remuneração mensal"),
    C("csCalcESocial12", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - 13º salário"),
    C("csCalcESocial21", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - Rescisão"),
    C("novoCPF", tcVarchar, 11, "Novo CPF"),
};

// Payable events of one dismissal. referencia starts at 0.00 but is optional, so an explicit null
// can still be stored and needs handling; valor is required and can be summed without that test.
constexpr Col c_rescisoes_eventos[] = {
    C("idRescisao", tcInt, NN, "Id da Rescisão"),
    C("evento", tcChar, 4, NN, "Código do evento"),
    C("origem", tcChar, 3, "Origem"),
    C("referencia", tcDecimal, 13, 2, "Referência").def("0.00"),
    C("complemento", tcVarchar, 8, "Complemento"),
    C("valor", tcDecimal, 13, 2, NN, "Valor").def("0.00"),
};

// A reinstatement always names the dismissal it reverses, because idRescisao is required. The
// actual return and the start of the financial effects are separate required dates, since pay may
// be due from a day other than the one on which work resumes. numProcJudicial and numLeiAnistia
// are optional, as which of them applies depends on the kind of reinstatement.
constexpr Col c_reintegracoes[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("tipoReintegracao", tcChar, 1, NN, "Tipo de reintegração").def("0"),
    C("numProcJudicial", tcVarchar, 20, "Número do processo judicial"),
    C("numLeiAnistia", tcVarchar, 13, "Lei de anistia"),
    C("dtEfetivoRetorno", tcDate, NN, "Data do efetivo retorno ao trabalho"),
    C("dtEfeitoFinanceiro", tcDate, NN, "Data de início dos efeitos financeiros"),
    C("indPagtoJuizo", tcChar, 1, NN, "Remunerações pagas em juíz").def("0"),
    C("idRescisao", tcInt, NN, "Id da rescisão que originou a reintegração"),
    C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
};

// The same data as rescisoes_eventos, broken down by month and year. An event that concerns March
// and April takes two rows here, with mes 3 and mes 4, where rescisoes_eventos has room for one.
constexpr Col c_rescisoes_eventos_competencia[] = {
    C("idRescisao", tcInt, NN, "Id da Rescisão"),
    C("evento", tcChar, 4, NN, "Código do evento"),
    C("mes", tcInt, NN, "Mês de referência"),
    C("ano", tcInt, NN, "Ano de referência"),
    C("origem", tcChar, 3, "Origem"),
    C("referencia", tcDecimal, 13, 2, "Referência").def("0.00"),
    C("complemento", tcVarchar, 8, "Complemento"),
    C("valor", tcDecimal, 13, 2, NN, "Valor").def("0.00"),
};

// Reduced form of the info table used for vacations: it has no referencia or complemento, so code
// shared between the two cannot count on those columns.
constexpr Col c_rescisoes_eventos_info[] = {
    C("idRescisao", tcInt, NN, "Id rescisão"),
    C("evento", tcChar, 4, NN, "Cód evento info"),
    C("valor", tcDecimal, 15, 4, NN, "Valor evento info").def("0.0000"),
};

// The person is the identity of the row, so the table holds the current notice and not a history.
// Cancelling does not call for a second row: status, dataCancelamento, motivoCancelamento and
// observacaoCancelamento sit beside the original data. iniciativa, avisoPrevio and status have
// defaults, but controleReducao and motivoCancelamento do not, so null there means that no choice
// was made. qtdDiasFalta is a count of days, while qtdHorasFalta is a tcTime, so the two cannot be
// added together.
constexpr Col c_rescisoes_aviso[] = {
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("dataInicio", tcDate, NN, "Dt aviso"),
    C("dataFim", tcDate, "Dt fim atividades"),
    C("iniciativa", tcChar, 1, "Aviso por parte do empregador")
        .def("E")
        .chk("chk_rescisoes_aviso_iniciativa")
        .list(putRescisoes_Avisos_Iniciativas),
    C("avisoPrevio", tcChar, 1, "Aviso Trabalhado")
        .def("I")
        .chk("chk_rescisoes_aviso_avisoPrev")
        .list(putRescisoes_Avisos_Tipos),
    C("dataHoraHomologacao", tcTimeStamp, "Data/Hora Homologação"),
    C("nomeEmpresaRecisao", tcVarchar, 115, "Nome da Empresa ou Sindicato"),
    C("enderecoRescisao", tcVarchar, 250, "Endereço para rescição"),
    C("qtdDiasFalta", tcInt, "Quantidade de dias para faltas ao serviço"),
    C("qtdHorasFalta", tcTime, "Quantidade de horas para faltas ao serviço"),
    C("causa", tcChar, 2, "Causa de demissão"),
    C("dataAvisoProjetado", tcDate, "Dt aviso prévio projetado"),
    C("controleReducao", tcChar, 1, "Controle de redução dos dias trabalhados")
        .chk("chk_rescisoes_aviso_controlRed")
        .list(putRescisoes_Avisos_Reducoes),
    C("observacao", tcVarchar, 255, "Observação do aviso prévio"),
    C("status", tcChar, 1, "Status do aviso prévio")
        .def("A")
        .chk("chk_rescisoes_aviso_status")
        .list(putRescisoes_Avisos_Status),
    C("observacaoCancelamento", tcVarchar, 255, "Observação do cancelamento do aviso prévio"),
    C("dataCancelamento", tcDate, "Data de cancelamento do aviso prévio"),
    C("motivoCancelamento", tcChar, 2, "Motivo do cancelamento do aviso prévio")
        .chk("chk_rescisoes_aviso_motivoCan")
        .list(putRescisoes_Avisos_Motivos_Cancelamento),
    C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
    C("origem_cadastro", tcVarchar, 3, "Origem do cadastro"),
};

// Vacation periods paid out by a dismissal. Each row carries its own acquisition period and event,
// so a person with one complete and one partial period gets separate rows. idPessoa repeats what
// the dismissal already implies, which allows a search by person without a join; both ids must be
// written consistently.
constexpr Col c_rescisoes_ferias[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id da pessoa"),
    C("idRescisao", tcInt, NN, "Id da Rescisao"),
    C("dataInicioAquisicao", tcDate, NN, "Início per aquisitivo férias"),
    C("dataFimAquisicao", tcDate, NN, "Fim per aquisitivo férias"),
    C("valor", tcDecimal, 13, 2, NN, "Valor das férias").def("0.00"),
    C("evento", tcChar, 4, NN, "Cód evento"),
    C("numFaltas", tcInt, NN, "Número de faltas").def("0"),
};

// Counterpart of rescisoes for contracts that end without a dismissal. The table name speaks of
// interns, but the label of motivoDesligamento also mentions directors of category 721, so do not
// assume that each row is an intern. As in rescisoes, the eSocial result columns have no default
// and stay null until they are filled. percAliment is 5, 2, which allows at most 999.99, while
// vrAlim is an amount with eleven digits before the decimal point. A change to the eSocial result
// columns usually has to be made in both arrays.
constexpr Col c_terminoContratos[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID do estagiário"),
    C("remuneracao", tcDecimal, 13, 2, NN, "Remuneração término do contrato").def("0.00"),
    C("dataTermino", tcDate, NN, "Data término do contrato"),
    C("idPessoasMovimentacoes", tcInt, NN, "ID movimentação rescisão"),
    C("idProcesso", tcInt, "ID processo fp"),
    C("dataPagamento", tcDate, "Data pagamento"),
    C("regimeCaixa", tcChar, 1, NN, "Indica se o TC foi calculado em regime caixa").def("1"),
    C("motivoDesligamento", tcChar, 2, "Motivo de desligamento de diretor categoria 721"),
    C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
    C("origem_cadastro", tcVarchar, 3, "Origem do cadastro"),
    C("modoEnvio", tcChar, 1, NN, "Controle da origem do envio ao eSocial").def("0"),
    C("novoCPF", tcVarchar, 11, "Novo CPF do trabalhador"),
    C("pensAlim", tcChar, 1, "Indicativo de pensão alimentícia para fins de retenção de FGTS"),
    C("percAliment", tcDecimal, 5, 2, "Percentual a ser destinado a pensão alimentícia"),
    C("vrAlim", tcDecimal, 13, 2, "Valor da pensão alimentícia"),
    C("cpCalcESocial", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial"),
    C("cpDescontada", tcDecimal, 13, 2, "Valor descontado da previdência"),
    C("cpCalcBaseESocial31", tcDecimal, 13, 2,
      "Valor da Base de Cálculo da previdencia calc. pelo eSocial - Remuneração"),
    C("cpCalcBaseESocial32", tcDecimal, 13, 2,
      "Valor da Base de Cálculo da previdencia calc. pelo eSocial - 13º Salário"),
    C("cpCalcESocial31", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - Remuneração mensal   "),
    C("cpCalcESocial32", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - 13º salário"),
    C("irCalcBaseESocial11", tcDecimal, 13, 2,
      "Valor da Base da previdência calculada pelo eSocial - Remuneração mensal"),
    C("irCalcBaseESocial12", tcDecimal, 13, 2, "Valor da Base da previdência calculada pelo eSocial - 13º salário"),
    C("irCalcBaseESocial14", tcDecimal, 13, 2, "Valor da Base da previdência calculada pelo eSocial - PLR"),
    C("irCalcESocial31", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - Remuneração mensal   "),
    C("irCalcESocial32", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - 13º salário"),
    C("irCalcESocial33", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - \tFérias"),
    C("irCalcESocial34", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - PLR"),
    C("csCalcBaseESocial11", tcDecimal, 13, 2, "Base de Cálculo da prev. calc. pelo eSocial - Remuneração mensal"),
    C("csCalcBaseESocial12", tcDecimal, 13, 2, "Base de Cálculo da prev. calc. pelo eSocial - 13º salário"),
    C("csCalcBaseESocial21", tcDecimal, 13, 2, "Base de Cálculo da prev. calc. pelo eSocial - Rescisão"),
    C("csCalcESocial11", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - Remuneração mensal   "),
    C("csCalcESocial12", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - 13º salário"),
    C("csCalcESocial21", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - Rescisão"),
};

// Matches rescisoes_eventos column for column apart from the header id, so a change to the event
// layout of one normally belongs in the other too.
constexpr Col c_terminoContratos_eventos[] = {
    C("idTerminoContrato", tcInt, NN, "ID do termino de contrato"),
    C("evento", tcChar, 4, NN, "Código do evento"),
    C("origem", tcChar, 3, "Origem"),
    C("referencia", tcDecimal, 13, 2, "Referência").def("0.00"),
    C("complemento", tcVarchar, 8, "Complemento"),
    C("valor", tcDecimal, 13, 2, NN, "Valor").def("0.00"),
};

// Informative values for the end of a contract, kept at four decimals like the other info tables
// and outside the payable rows, so that totals over those rows stay correct.
constexpr Col c_terminoContratos_eventos_info[] = {
    C("idTerminoContrato", tcInt, NN, "ID do termino de contrato"),
    C("evento", tcChar, 4, NN, "Cód evento info"),
    C("valor", tcDecimal, 15, 4, NN, "Valor evento info").def("0.0000"),
};

} // namespace

// Registers the tables in dependency order: ferias_coletivas before ferias, the leave plan before
// the leave and its movements, and each header before its event rows. Keep that order when adding
// a table. A table with a tcAutoInt column declares no other key, and one without it names its key
// columns explicitly. Each chain states its logging choice, either log with a name or semLog, and
// ends in add(), whose result goes to rh. Log names here stay within 20 characters and index names
// within 26, which is why several are cut short.
void folhaFeriasRescisoes(TEstruturaRH& rh)
{
    // fEstrutura must already point to a valid database object, because it is dereferenced before
    // anything else happens. All the chains below add to that one object.
    TDatabase& db = *rh.fEstrutura;
    // Two columns refer to the same movement table: the first gives the movement for the vacation
    // itself and is required, the second gives the one for paid leave and may be null. descricao
    // is not unique, so other tables must link by id.
    rh.ferias_coletivas = Tab(db, "ferias_coletivas", "Férias coletivas")
                              .campos(c_ferias_coletivas)
                              .fk("codMovimentacao", "tabela_movimentacoes", "codigo")
                              .fk("codMovLicRemunerada", "tabela_movimentacoes", "codigo")
                              .log("ferias_coletivas")
                              .add();
    // A period may be taken in several rows as long as the leave starts differ. Person 10 can have
    // two rows of type N for the same dataInicioAquisicao, one with leave from day 1 and another
    // from day 20. The key named in dropIdx lacks dataInicioGozo, so if it were still enforced it
    // would refuse the second row; that is why it goes before the wider rule. The three movement
    // references need an index name each, since all of them lead to pessoas_movimentacoes.
    rh.ferias = Tab(db, "ferias", "Colaboradores - Férias")
                    .campos(c_ferias)
                    .fk("idPessoa", "pessoas", "id")
                    .fk("idPessoasMovimentacoes", "pessoas_movimentacoes", "ID")
                    .fk("idPessoasMovimentacoes2", "pessoas_movimentacoes", "ID")
                    .fk("idProcesso", "fp_processos", "id")
                    .fk("idFeriasColetivas", "ferias_coletivas", "id")
                    .fk("idPessoasMovimentacoesLicRem", "pessoas_movimentacoes", "ID")
                    .dropIdx("idPessoa, tipoFerias, dataInicioAquisicao")
                    .unq("idPessoa, tipoFerias, dataInicioAquisicao, dataInicioGozo")
                    .idx("idPessoa", "idPessoaFerias")
                    .idx("idProcesso", "idProcessoFerias")
                    .idx("idPessoasMovimentacoes", "idPessoasMovFerias")
                    .idx("idPessoasMovimentacoes2", "idPessoasMov2Ferias")
                    .idx("idPessoasMovimentacoesLicRem", "idPessoasMovLicRemFerias")
                    .idx("idFeriasColetivas", "idFeriasColetivasFerias")
                    .idx("dataReciboFerias", "dataReciboFerias")
                    .log("ferias")
                    .add();
    // Uniqueness rests on the person and the start of the leave, not on the acquisition period, so
    // one period can be split over several recesses. The index named in dropIdx covers the
    // acquisition start and would stand in the way of such a split if it were unique. Unlike
    // ferias, there is no type in the rule: a person cannot have two recesses that start on the
    // same day.
    rh.recessos = Tab(db, "recessos", "Estagiários - Recessos")
                      .campos(c_recessos)
                      .fk("idPessoa", "pessoas", "id")
                      .fk("idPessoasMovimentacoes", "pessoas_movimentacoes", "ID")
                      .fk("idProcesso", "fp_processos", "id")
                      .dropIdx("idPessoa, dataInicioAquisicao")
                      .unq("idPessoa, dataInicioGozo")
                      .idx("idPessoa", "idPessoarecessos")
                      .idx("idPessoasMovimentacoes", "idPessoasMovRecessos")
                      .idx("idProcesso", "idProcessorecessos")
                      .log("recessos")
                      .add();
    // idPessoa and idGestor both refer to pessoas, so a join needs two aliases to get the names of
    // the intern and the manager. dataInicioGozo is part of the unique rule but may be null, so
    // whether a person can have several undated plans depends on how the database compares nulls
    // in a unique index.
    rh.recessos_planejamento = Tab(db, "recessos_planejamento", "Colaboradores - Planejamento recesso")
                                   .campos(c_recessos_planejamento)
                                   .fk("idPessoa", "pessoas", "id")
                                   .fk("idGestor", "pessoas", "id")
                                   .unq("idPessoa, dataInicioGozo")
                                   .idx("idPessoa", "idPessoarecessos_Planejame")
                                   .idx("idGestor", "idGestorrecessos_planejame")
                                   .log("recessos_planejament")
                                   .add();
    // The member of rh and the table have different names. References must quote the table name,
    // fp_licenca_remunerada_Plan, as the next two chains do. No unique rule is set, so one person
    // can have several plans, even with equal dates.
    rh.fp_Planejamento_licenca_remunerada =
        Tab(db, "fp_licenca_remunerada_Plan", "Colaboradores - Planejamento licença remunerada")
            .campos(c_fp_licenca_remunerada_Plan)
            .fk("idPessoa", "pessoas", "id")
            .idx("idPessoa", "idPessoafp_Planejamento_li")
            .semLog()
            .add();
    // A person can have one row per inicioAquisicao. Since that column defaults to 0, a second row
    // for the same person that also leaves it out would be a duplicate, so writers must set it.
    // The plan table is declared first because idPlanejamento refers to it.
    rh.fp_licenca_remunerada = Tab(db, "fp_licenca_remunerada", "Colaboradores - Licença remunerada")
                                   .campos(c_fp_licenca_remunerada)
                                   .fk("idPessoa", "pessoas", "id")
                                   .fk("idPlanejamento", "fp_licenca_remunerada_Plan", "id")
                                   .unq("idPessoa, inicioAquisicao")
                                   .idx("idPessoa", "idPessoafp_licenca_remuner")
                                   .log("fp_licenca_remunerad")
                                   .add();
    // Comes after both the plan and the leave because it refers to each of them. Only
    // idMovimentacao gets an index here, which suits a lookup that starts from the movement. None
    // of the three references uses tfCascade, so these rows should be dealt with before their
    // parents are removed.
    rh.fp_licenca_remunerada_mov = Tab(db, "fp_licenca_remunerada_mov", "licença remunerada - Movimentacao")
                                       .campos(c_fp_licenca_remunerada_mov)
                                       .fk("idMovimentacao", "pessoas_movimentacoes", "id")
                                       .fk("idLicencaRemunerada", "fp_licenca_remunerada", "id")
                                       .fk("idPlanejamento", "fp_licenca_remunerada_Plan", "id")
                                       .idx("idMovimentacao", "idMovimentacaoFp_licenca_r")
                                       .log("fp_licenca_remun_mov")
                                       .add();
    // An event appears once per vacation, so two amounts for the same event must be combined into
    // one row before saving. tfCascade applies to the vacation but not to the event table: the
    // rows belong to their vacation, while event codes are shared. The table is registered with
    // semLog, unlike its info counterpart.
    rh.ferias_Eventos = Tab(db, "ferias_eventos", "Colaboradores - Férias (eventos)")
                            .campos(c_ferias_eventos)
                            .pk("idferias, evento")
                            .fk("idferias", "ferias", "ID", tfCascade)
                            .fk("evento", "fp_eventos", "codigo")
                            .semLog()
                            .add();
    // Has the same key and references as ferias_eventos, so an event may appear in both tables for
    // one vacation, and a join on idFerias and evento finds at most one row on each side.
    rh.ferias_eventos_info = Tab(db, "ferias_eventos_info", "Colaboradores - Férias (eventos info)")
                                 .campos(c_ferias_eventos_info)
                                 .pk("idferias, evento")
                                 .fk("idferias", "ferias", "ID", tfCascade)
                                 .fk("evento", "fp_eventos", "codigo")
                                 .log("ferias_eventos_info")
                                 .add();
    // A vacation can have several stored reports, as nothing limits it to one. The reference has
    // no tfCascade, unlike the event tables, so a printed vacation is not handled the same way
    // when its row is removed. semLog also keeps the binary reports out of logging.
    rh.ferias_Impressas = Tab(db, "ferias_impressas", "Colaboradores - Férias impressas")
                              .campos(c_ferias_impressas)
                              .fk("idferias", "ferias", "ID")
                              .semLog()
                              .add();
    // The key is group plus event. One event may belong to several groups, but within a group it
    // can carry only one codMovimentacao; to change the movement, update the row instead of
    // inserting another.
    rh.fp_param_grupoeventos = Tab(db, "fp_param_grupoeventos", "Tabela grupo eventos")
                                   .campos(c_fp_param_grupoeventos)
                                   .pk("grupo, evento")
                                   .fk("evento", "fp_eventos", "codigo")
                                   .fk("codMovimentacao", "tabela_movimentacoes", "codigo")
                                   .log("fp_param_grupoevento")
                                   .add();
    // Declared before rescisoes, which refers to it. The situation and the movement are checked
    // against two different tables, tabela_situacoes and tabela_movimentacoes. idProcesso is
    // optional but indexed, so the dismissals of a payroll process can be found quickly.
    rh.rescisoes_coletivas = Tab(db, "rescisoes_coletivas", "Rescisões coletivas")
                                 .campos(c_rescisoes_coletivas)
                                 .fk("idProcesso", "fp_processos", "id")
                                 .fk("codSituacao", "tabela_situacoes", "codigo")
                                 .fk("codMovimentacao", "tabela_movimentacoes", "codigo")
                                 .idx("idProcesso", "idProcessorescisoes_coleti")
                                 .log("rescisoes_coletivas")
                                 .add();
    // A person can have one dismissal per type. Because tipoRescisao defaults to N, a second row
    // that leaves the type out collides with the first; a further dismissal for the same person
    // needs another type code. The index on dataPagamento serves searches by payment date, while
    // the others follow the reference columns. None of the references here uses tfCascade, whereas
    // the event tables below use it towards this table.
    rh.rescisoes = Tab(db, "rescisoes", "Colaboradores - Rescisões")
                       .campos(c_rescisoes)
                       .fk("idPessoa", "pessoas", "id")
                       .fk("idPessoasMovimentacoes", "pessoas_movimentacoes", "ID")
                       .fk("idProcesso", "fp_processos", "id")
                       .fk("idRescisaoColetiva", "rescisoes_coletivas", "id")
                       .unq("idPessoa, tipoRescisao")
                       .idx("idPessoa", "idPessoarescisoes")
                       .idx("idPessoasMovimentacoes", "idPessoasMovRescisoes")
                       .idx("idProcesso", "idProcessorescisoes")
                       .idx("idRescisaoColetiva", "idRescisaoColetivarescisoe")
                       .idx("dataPagamento", "dataPagamentoRescisoes")
                       .log("rescisoes")
                       .add();
    // One row per dismissal and event, so repeated amounts have to be added together first. Rows
    // follow their dismissal through tfCascade, and the table is registered with semLog, so
    // changes here should be traced through the logged header.
    rh.rescisoes_eventos = Tab(db, "rescisoes_eventos", "Colaboradores - Rescisões (eventos)")
                               .campos(c_rescisoes_eventos)
                               .pk("idRescisao, evento")
                               .fk("idRescisao", "rescisoes", "id", tfCascade)
                               .fk("evento", "fp_eventos", "codigo")
                               .semLog()
                               .add();
    // The reference to rescisoes has no tfCascade, so a reinstatement is not treated as a mere
    // detail of the dismissal. No unique rule is set either: a query by idRescisao may return more
    // than one row.
    rh.reintegracoes = Tab(db, "reintegracoes", "Colaboradores - Reintegrações")
                           .campos(c_reintegracoes)
                           .fk("idPessoa", "pessoas", "id")
                           .fk("idRescisao", "rescisoes", "id")
                           .idx("idPessoa", "idPessoaReintegracao")
                           .log("reintegracoes")
                           .add();
    // Year and month extend the key of rescisoes_eventos, which is what lets one event repeat per
    // month. Its description is the same as that of rescisoes_eventos, so tell the two apart by
    // table name and not by the text shown.
    rh.rescisoes_eventos_competencia = Tab(db, "rescisoes_eventos_competencia", "Colaboradores - Rescisões (eventos)")
                                           .campos(c_rescisoes_eventos_competencia)
                                           .pk("idRescisao, evento, ano, mes")
                                           .fk("idRescisao", "rescisoes", "id", tfCascade)
                                           .fk("evento", "fp_eventos", "codigo")
                                           .semLog()
                                           .add();
    // Shares its key with rescisoes_eventos but is logged, while that table is not. The log name
    // is cut to 20 characters, so searches in the log must use the short form.
    rh.rescisoes_eventos_info = Tab(db, "rescisoes_eventos_info", "Colaboradores - Rescisões (eventos info)")
                                    .campos(c_rescisoes_eventos_info)
                                    .pk("idRescisao, evento")
                                    .fk("idRescisao", "rescisoes", "id", tfCascade)
                                    .fk("evento", "fp_eventos", "codigo")
                                    .log("rescisoes_eventos_in")
                                    .add();
    // idPessoa is both the key and a reference to pessoas, which gives a person at most one
    // notice. A new notice therefore has to update or replace the existing row. tfCascade ties the
    // row to the person and not to a dismissal, because a notice can exist before any dismissal is
    // stored.
    rh.rescisoes_aviso = Tab(db, "rescisoes_aviso", "Colaboradores - Rescisões (aviso prévio demissional)")
                             .campos(c_rescisoes_aviso)
                             .pk("idPessoa")
                             .fk("idPessoa", "pessoas", "id", tfCascade)
                             .log("rescisoes_aviso")
                             .add();
    // Two references use tfCascade, one to the dismissal and one to the person, so the row depends
    // on both parents; the event reference does not. No unique rule is set, so saving a
    // recalculation by inserting without first clearing the earlier rows would count the vacation
    // twice.
    rh.rescisoes_ferias = Tab(db, "rescisoes_ferias", "Férias geradas pela rescisão")
                              .campos(c_rescisoes_ferias)
                              .fk("idRescisao", "rescisoes", "id", tfCascade)
                              .fk("evento", "fp_eventos", "codigo")
                              .fk("idPessoa", "pessoas", "id", tfCascade)
                              .idx("idPessoa", "idPessoarescisoes_ferias")
                              .semLog()
                              .add();
    // idPessoa is unique, so a person can have a single contract end, whereas rescisoes allows one
    // per type. A recalculation must update that row. No separate index on idPessoa is listed,
    // since the unique rule already covers lookups by person. The log name is written all in lower
    // case, unlike the table name.
    rh.terminoContratos = Tab(db, "terminoContratos", "Estagiários - Término de contratos")
                              .campos(c_terminoContratos)
                              .fk("idPessoa", "pessoas", "id")
                              .fk("idPessoasMovimentacoes", "pessoas_movimentacoes", "ID")
                              .fk("idProcesso", "fp_processos", "id")
                              .unq("idPessoa")
                              .idx("idPessoasMovimentacoes", "idPessoasMovTerminoContrat")
                              .idx("idProcesso", "idProcessoTerminoContratos")
                              .idx("dataPagamento", "dataPagtoTerminoContratos")
                              .log("terminocontratos")
                              .add();
    // Mirrors rescisoes_eventos for contract ends: one row per event, tfCascade towards the header
    // and semLog. The header must be saved first, because idTerminoContrato has no default and
    // needs its generated id.
    rh.terminoContratos_eventos = Tab(db, "terminoContratos_eventos", "Estagiários - Término de contratos (eventos)")
                                      .campos(c_terminoContratos_eventos)
                                      .pk("idTerminoContrato, evento")
                                      .fk("idTerminoContrato", "terminoContratos", "id", tfCascade)
                                      .fk("evento", "fp_eventos", "codigo")
                                      .semLog()
                                      .add();
    // Declared last, after its header terminoContratos. As with the other info tables, its key
    // matches that of the payable rows and its changes are logged, here under a shortened name.
    rh.terminoContratos_eventos_info =
        Tab(db, "terminoContratos_eventos_info", "Estagiários - Término de contratos (eventos info)")
            .campos(c_terminoContratos_eventos_info)
            .pk("idTerminoContrato, evento")
            .fk("idTerminoContrato", "terminoContratos", "id", tfCascade)
            .fk("evento", "fp_eventos", "codigo")
            .log("terminocontratos_eve")
            .add();
}
