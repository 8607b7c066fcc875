// Time clock: mirror rows, punches, hour banks, legal files and parameters.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// A day holds up to four entry and exit pairs, once as scheduled (prog_) and once as worked
// (real_). Match them by caption and not by name: the first exit is prog_intervEntrada on the
// scheduled side but real_intervSaida on the worked side. Apart from the id, only person, date and
// schedule are mandatory, so a day without punches is still a valid row and readers must expect
// nulls in times and totals. bh_qtdCreditoReal keeps the credit before the coefficient that
// bh_qtdCredito includes. The one-character _alt columns each sit beside a value column, several
// of them recording its origin.
constexpr Col c_pt_espelhoPonto[] = {
    C("id", tcAutoInt, "id"),
    C("idPessoa", tcInt, NN, "Id da pessoa"),
    C("dataPonto", tcDate, NN, "Data do ponto"),
    C("prog_idHorario", tcInt, NN, "Id do horario"),
    C("prog_idHorarioSobreaviso", tcInt, "Id do horario de sobreaviso"),
    C("prog_horarioEntrada", tcTimeStamp, "Programado 1 entrada"),
    C("prog_intervEntrada", tcTimeStamp, "Programado 1 saída"),
    C("prog_intervSaida", tcTimeStamp, "Programado 2 entrada"),
    C("prog_horarioSaida", tcTimeStamp, "Programado 2 saída"),
    C("prog_entrada3", tcTimeStamp, "Programado 3 entrada"),
    C("prog_saida3", tcTimeStamp, "Programado 3 saída"),
    C("prog_entrada4", tcTimeStamp, "Programado 4 entrada"),
    C("prog_saida4", tcTimeStamp, "Programado 4 saída"),
    C("real_horarioEntrada", tcTimeStamp, "1 Entrada expediente"),
    C("real_intervSaida", tcTimeStamp, "1 Saída expediente"),
    C("real_intervEntrada", tcTimeStamp, "2 Entrada expediente"),
    C("real_horarioSaida", tcTimeStamp, "2 Saída expediente"),
    C("real_entrada3", tcTimeStamp, "3 Entrada expediente"),
    C("real_saida3", tcTimeStamp, "3 Saída expediente"),
    C("real_entrada4", tcTimeStamp, "4 Entrada expediente"),
    C("real_saida4", tcTimeStamp, "4 Saída expediente"),
    C("qtdHorasTrab", tcTime, "Qtd de horas trabalhadas"),
    C("qtdHorasSobreaviso", tcTime, "Qtd de horas sobreaviso"),
    C("qtdHorasExtras", tcTime, "Qtd de horas extras"),
    C("qtdHorasExtrasNoturnas", tcTime, "Qtd de horas extras noturnas"),
    C("qtdHorasFalta", tcTime, "Qtd de faltas"),
    C("qtdHorasAdicNoturno", tcTime, "Qtd de horas de adicional noturno"),
    C("ignorado1", tcTimeStamp, "Marcação ignorada 1"),
    C("ignorado2", tcTimeStamp, "Marcação ignorada 2"),
    C("ignorado3", tcTimeStamp, "Marcação ignorada 3"),
    C("ignorado4", tcTimeStamp, "Marcação ignorada 4"),
    C("ignorado5", tcTimeStamp, "Marcação ignorada 5"),
    C("ignorado6", tcTimeStamp, "Marcação ignorada 6"),
    C("prog_codEscala", tcChar, 4, "Código da escala"),
    C("irregularidade", tcInt, "Irregularidades da marcação"),
    C("idFeriado", tcInt, "Id do feriado"),
    C("codMovimentacao", tcVarchar, 2, "Código da movimentação"),
    C("bh_qtdCredito", tcTimeStamp, "Qtde no banco de horas a crédito"),
    C("bh_qtdCreditoReal", tcTimeStamp, "Qtde no banco de horas a crédito sem coeficiente"),
    C("bh_qtdDebito", tcTimeStamp, "Qtde no banco de horas a débito"),
    C("cargaHoraria", tcTime, "Carga horária diária"),
    C("real_horarioEntrada_alt", tcChar, 1, "Origem do horario de entrada"),
    C("real_horarioSaida_alt", tcChar, 1, "Origem do horario de saída"),
    C("real_intervEntrada_alt", tcChar, 1, "Origem do intervalo de entrada"),
    C("real_intervSaida_alt", tcChar, 1, "Origem do intervalo de saída"),
    C("real_Entrada3_alt", tcChar, 1, "Terceira entrada"),
    C("real_Saida3_alt", tcChar, 1, "Terceira saída"),
    C("real_Entrada4_alt", tcChar, 1, "Quarta entrada"),
    C("real_Saida4_alt", tcChar, 1, "Quarta saída"),
    C("bh_qtdCredito_alt", tcChar, 1, "Origem da quantidade de crédito no banco de horas"),
    C("bh_qtdDebito_alt", tcChar, 1, "Origem da quantidade de débito no banco de horas"),
    C("prog_idhorario_alt", tcChar, 1, "Origem do id do horário de trabalho"),
    C("ignorado1_alt", tcChar, 1, "Controle ignorada 1"),
    C("ignorado2_alt", tcChar, 1, "Controle ignorada 2"),
    C("ignorado3_alt", tcChar, 1, "Controle ignorada 3"),
    C("ignorado4_alt", tcChar, 1, "Controle ignorada 4"),
    C("ignorado5_alt", tcChar, 1, "Controle ignorada 5"),
    C("ignorado6_alt", tcChar, 1, "Controle ignorada 6"),
};

// Both pt_batimentos and pt_espelhoponto_tratamentos point at these rows by id, so a reason is
// shared between punches and mirror corrections, and renaming one changes how old records of both
// kinds read.
constexpr Col c_pt_tabela_motivos_trat[] = {
    C("id", tcAutoInt, "Id"),
    C("nome", tcVarchar, 30, NN, "Nome"),
};

// The badge number is mandatory but idPessoa is not, so a punch can be stored even when its badge
// matches nobody. Queries that join to the person must therefore allow for null. Date and time are
// separate columns, and the unique key declared below uses both. A row that does not set
// info_usuario gets "0", that is, not entered by a user.
constexpr Col c_pt_batimentos[] = {
    C("id", tcAutoInt, "id"),
    C("numCracha", tcVarchar, 15, NN, "Número do crachá"),
    C("idPessoa", tcInt, "Id do colaborador"),
    C("dataBatimento", tcDate, NN, "Data do batimento"),
    C("horaBatimento", tcTime, NN, "Hora do batimento"),
    C("idLocal", tcInt, "Id do local"),
    C("codRelogio", tcChar, 2, "Código do relógio"),
    C("info_usuario", tcChar, 1, "Batimento informado pelo usuário").def("0"),
    C("idmotivo", tcInt, "Id do motivo"),
    C("origem", tcChar, 1, "Origem do Batimento"),
};

// Two dates with different roles: dataEspelhoPonto is the day being justified and dataCadastro the
// day the entry was made, so filtering by the wrong one gives another set of rows. The plain
// allowance is required while the one with coefficient may be null, so sums over the second need a
// fallback.
constexpr Col c_pt_justificativas[] = {
    C("id", tcAutoInt, "Id"),
    C("idPessoa", tcInt, NN, "Id do colaborador"),
    C("idJustificativa", tcInt, NN, "Id da justificativa"),
    C("dataEspelhoPonto", tcDate, NN, "Data da marcação"),
    C("dataCadastro", tcDate, NN, "Data de cadastro"),
    C("idUsuario", tcInt, "Id do usuário"),
    C("idPessoaOrigem", tcInt, "Id do responsável (gestor)"),
    C("observacao", tcVarchar, 100, "Observação da Justificativa"),
    C("qtdHorasAbonoFalta", tcTime, NN, "Quantidade de horas de abono da falta"),
    C("qtdHorasAbonoFaltaCoeficiente", tcTime, "Quantidade de horas de abono da falta com coeficiente"),
};

// Results are stored one event per row instead of one column per event, so a new event code needs
// no change to this list. valor has 13 digits with 2 decimals, which leaves 11 before the decimal
// point; anything finer than a cent is lost when saved.
constexpr Col c_pt_calculado[] = {
    C("id", tcAutoInt, "id"),
    C("idPeriodo", tcInt, NN, "Id do período"),
    C("idPessoa", tcInt, NN, "Id da pessoa"),
    C("idPessoaTurma", tcInt, "Id da pessoa sobre aviso"),
    C("evento", tcChar, 4, NN, "Evento"),
    C("valor", tcDecimal, 13, 2, NN, "Valor"),
};

// Both ends of the range are required, so an absence with no known end still needs a dataFim. The
// schedule is mandatory too, while the justification can be left null and filled in later.
constexpr Col c_pt_ausencias[] = {
    C("id", tcAutoInt, "id"),
    C("idPessoa", tcInt, NN, "Id do colaborador"),
    C("dataInicio", tcDate, NN, "Data de inicio"),
    C("dataFim", tcDate, NN, "Data fim"),
    C("dataCadastro", tcDate, NN, "Data do cadastro"),
    C("idHorario", tcInt, NN, "Id do horario"),
    C("idJustificativa", tcInt, "Id da justificativa"),
};

// Close to the punch list, with the badge required and the person optional, but without the user
// flag and the reason. Several names differ in case from pt_batimentos (databatimento, numcracha,
// idlocal), which matters to code that compares field names exactly.
constexpr Col c_pt_acessos[] = {
    C("id", tcAutoInt, "id"),
    C("databatimento", tcDate, NN, "Data do batimento"),
    C("numcracha", tcVarchar, 15, NN, "Número do cracha"),
    C("idPessoa", tcInt, "Id do colaborador"),
    C("horabatimento", tcTime, NN, "Hora do batimento"),
    C("idlocal", tcInt, "Id do local da empresa"),
    C("codrelogio", tcChar, 2, "Código do relogio"),
    C("origem", tcChar, 1, "Origem"),
};

// desconto can only be read together with formaDesconto, which says how the number applies. The
// defaults "V" and "0" mean that a meal saved without either has no discount. The default has to
// stay among the values offered by putTipoDesconto, or new rows would start with a choice the list
// does not have.
constexpr Col c_pt_horarios_refeicoes[] = {
    C("id", tcAutoInt, "Id"),
    C("horaInicial", tcTime, NN, "Hora inicial"),
    C("horaFinal", tcTime, NN, "Hora final"),
    C("valorRefeicao", tcDecimal, 13, 2, NN, "Valor da refeição"),
    C("formaDesconto", tcChar, 1, NN, "Forma de desconto").def("V").chk("pt_hora_ref_formaDesc").list(putTipoDesconto),
    C("desconto", tcDecimal, 13, 2, NN, "Desconto do colaborador").def("0"),
    C("nome", tcVarchar, 70, NN, "Nome"),
    C("idLocal", tcInt, NN, "Id do local"),
};

// A pure link row with no id of its own: the pair says that a punch group may use a meal, so one
// group with three meals takes three rows.
constexpr Col c_pt_grupos_refeicoes[] = {
    C("idGrupoBatimento", tcInt, NN, "Id do grupo de batimento"),
    C("idRefeicao", tcInt, NN, "Id do horário da refeição"),
};

// The amount and the discount are stored on each movement as well as on the meal, so past meals
// can keep the figures they were recorded with when the price in pt_horarios_refeicoes changes.
constexpr Col c_pt_movim_refeicao[] = {
    C("id", tcAutoInt, "Id"),
    C("idPessoa", tcInt, NN, "Id da pessoa"),
    C("idRefeicao", tcInt, NN, "Id da refeição"),
    C("idPeriodo", tcInt, NN, "Id do período"),
    C("valor", tcDecimal, 13, 2, NN, "Valor"),
    C("desconto", tcDecimal, 13, 2, NN, "Desconto do colaborador").def("0"),
    C("dataRefeicao", tcDate, NN, "Data da refeição"),
};

// dataFim may be null, which leaves a bank open-ended, so date filters must accept null there. The
// exception flags default to "0" and the flags for limiting and sending absences and delays
// default to "1": a bank created with defaults does not divert Sunday overtime to payroll, yet
// sends absences by itself. bh_limitePeriodo_num has no meaning without bh_limitePeriodo_tipo,
// which gives its unit. The percentage, hour quantity and formula that go with bh_formaEnvio_extra
// are all nullable, so check the one in use before calculating. Check names run up to 30
// characters, as in chk_pt_bancosHoras_bh_exc_SHor.
constexpr Col c_pt_bancosHoras[] = {
    C("id", tcAutoInt, "Id"),
    C("idSindicato", tcInt, NN, "Id do sindicato"),
    C("nome", tcVarchar, 70, NN, "Nome do banco de horas"),
    C("dataInicio", tcDate, NN, "Data inicial do período"),
    C("dataFim", tcDate, "Data final do período"),
    C("status", tcChar, 1, NN, "Status do período").chk("chk_pt_bancosHoras_status").list(putStatusBancoHoras),
    C("bh_eventoDebito", tcChar, 4, "Evento à débito BH"),
    C("bh_eventoCredito", tcChar, 4, "Evento à crédito BH"),
    C("bh_limiteHoras", tcInt, "Limite horas BH (Positivas)"),
    C("bh_limiteHorasNegativas", tcInt, "Limite horas BH (Negativas)"),
    C("bh_limiteHorasForma", tcChar, 1, "Forma limite horas (Diário/Mensal)")
        .def("D")
        .chk("chk_pt_bancosHoras_bh_liHoFo")
        .list(putFormaLimiteHora),
    C("bh_limitePeriodo_num", tcInt, "Qtde. horas/meses do BH"),
    C("bh_limitePeriodo_tipo", tcChar, 1, "Tipo limite BH").chk("chk_pt_bancosHoras_bh_liPe_tp").list(putTipoLimiteBH),
    C("bh_geraSaldoFerias", tcChar, 1, "Gera saldo/férias BH").chk("chk_pt_bancosHoras_bh_geraSF").list(putSimNao),
    C("bh_formaEnvio_extra", tcChar, 1, NN, "Forma de envio para o banco de hora")
        .def("P")
        .chk("chk_pt_bancosHoras_bh_formaEE")
        .list(putFormaEnvio),
    C("bh_extra_percentual", tcDecimal, 9, 2, "Percentual de hora"),
    C("bh_extra_qtdHoras", tcDecimal, 9, 2, "Quantidade de horas"),
    C("bh_codFormula_extra", tcChar, 4, "Cód fórmula envio banco hora"),
    C("bh_excecao_feriados", tcChar, 1, "Exceção nos feriados (pagar em folha)")
        .def("0")
        .chk("chk_pt_bancosHoras_bh_exc_fer")
        .list(putSimNao),
    C("bh_excecao_domingos", tcChar, 1, "Exceção nos domingo (pagar em folha)")
        .def("0")
        .chk("chk_pt_bancosHoras_bh_exc_dom")
        .list(putSimNao),
    C("bh_excecao_folgas", tcChar, 1, "Exceção nos dias de folga (pagar em folha)")
        .def("0")
        .chk("chk_pt_bancosHoras_bh_exc_fol")
        .list(putSimNao),
    C("bh_excecao_semHorario", tcChar, 1, "Exceção sem horário programado (pagar em folha)")
        .def("0")
        .chk("chk_pt_bancosHoras_bh_exc_SHor")
        .list(putSimNao),
    C("bh_limitar_faltas", tcChar, 1, "Limitar quantidade de horas de falta enviadas para o BH")
        .def("1")
        .chk("chk_pt_bancosHoras_bh_lim_fal")
        .list(putSimNao),
    C("bh_enviar_faltas_auto", tcChar, 1, "Enviar faltas automaticamente para o banco de horas")
        .def("1")
        .chk("chk_pt_bancosHoras_bh_env_FA")
        .list(putSimNao),
    C("bh_enviar_atrasos_auto", tcChar, 1, "Enviar atrasos automaticamente para o banco de horas")
        .def("1")
        .chk("chk_pt_bancosHoras_bh_env_AA")
        .list(putSimNao),
};

// Maps an overtime event to the event used in the bank. Only the union and the overtime event are
// required: a null idBancoHoras leaves the band tied to the union alone, and a null evento_banco
// means no bank event has been chosen.
constexpr Col c_pt_bh_faixas_extra[] = {
    C("id", tcAutoInt, "Id"),
    C("idSindicato", tcInt, NN, "Id do sindicato"),
    C("idBancoHoras", tcInt, "Id do banco de horas"),
    C("evento_extra", tcChar, 4, NN, "Evento de extras"),
    C("evento_banco", tcChar, 4, "Evento do banco"),
};

// qtdHorasReais is the time before the coefficient and qtdHoras the quantity that counts in the
// bank: 2 real hours credited at 1.5000 make 3. The default coefficient of 1.0000 leaves a
// quantity unchanged. Twelve decimals keep fractions usable in sums, since a third is stored as
// 0.333333333333 and three of them miss 1 by only 0.000000000001. Compare totals with a tolerance
// and not for equality. dataCompensacao and dataPagamento are nullable, as a movement can exist
// before it is offset or paid, while dataValidade must be known from the start.
constexpr Col c_pt_bh_movimentacoes[] = {
    C("id", tcAutoInt, "ID"),
    C("dataBanco", tcDate, NN, "Data do banco"),
    C("idPessoa", tcInt, NN, "ID da pessoa"),
    C("qtdHoras", tcDecimal, 23, 12, NN, "Quantidade de horas"),
    C("qtdHorasReais", tcDecimal, 23, 12, NN, "Quantidade de horas reais").def("0"),
    C("qtdHorasSaida", tcDecimal, 23, 12, "Quantidade de horas para pagamento").def("0"),
    C("qtdHorasPagas", tcDecimal, 23, 12, "Quantidade de horas pagas em folha").def("0"),
    C("coeficiente", tcDecimal, 9, 4, NN, "Coeficiente usado ao creditar as horas extras").def("1.0000"),
    C("coeficienteSaida", tcDecimal, 9, 4, "Coeficiente usado ao pagar as horas extras").def("1.0000"),
    C("tipoMovimentacao", tcChar, 1, NN, "Tipo da movimentação")
        .chk("chk_pt_bh_movto_tp_movto")
        .list(putNaturezaPlanoContas),
    C("dataValidade", tcDate, NN, "Data da validade do banco"),
    C("dataCompensacao", tcDate, "Data de compensação"),
    C("evento", tcChar, 4, "Evento para pagamento do BH"),
    C("eventoEntrada", tcChar, 4, "Evento de entrada do BH"),
    C("tipoDia", tcChar, 1, NN, "Tipo do dia"),
    C("inclusaoManual", tcChar, 1, NN, "Inclusão manual").def("0"),
    C("idBancoHoras", tcInt, "Id do banco de horas da movimentação"),
    C("dataPagamento", tcDate, "Data de pagamento da movimentação"),
    C("idProcessoPagto", tcInt, "ID do período do ponto de pagamento da movimentação"),
    C("id_faixa_origem", tcInt, "ID da faixa de horas extras que originou o registro"),
    C("adicional_noturno", tcChar, 1, NN, "Adicional noturno").def("0"),
    C("utiliza_faixas_he", tcChar, 1, NN, "Utiliza faixas de horas extras").def("0"),
    C("acertoSaldo", tcChar, 1, NN, "Identificador para acerto manual de saldo").def("0"),
    C("id_registroOrigem", tcInt, "ID do registro pai para acertos de saldo"),
};

// Each row says how many hours of one movement were used against another, so partial offsets are
// possible: a 5-hour movement covered by one of 3 and one of 2 takes two rows. qtdHoras has the
// same precision as in pt_bh_movimentacoes, so copying a quantity between them does not round it.
constexpr Col c_pt_bh_compensacoes[] = {
    C("idCompensado", tcInt, NN, "Id da movimentação compensada"),
    C("idCompensando", tcInt, NN, "Id da movimentação que está compensando"),
    C("qtdHoras", tcDecimal, 23, 12, NN, "Quantidade de horas compensadas"),
};

// The number is text, so leading zeros count: "0012" and "12" are two badges. Its 15 characters
// match numCracha in the other tables. ativo is required and has no default, so each insert must
// supply it.
constexpr Col c_pt_tabela_crachasProvisorios[] = {
    C("numero", tcVarchar, 15, NN, "Número"),
    C("ativo", tcChar, 1, NN, "Ativo"),
};

// Each end of the loan is split into a date and a time, and the two must be compared together. For
// a loan from day 10 at 22:00 to day 11 at 06:00, horaInicio is greater than horaFim although the
// period is valid.
constexpr Col c_pt_pessoas_crachasProvisorios[] = {
    C("id", tcAutoInt, "Id"),
    C("idpessoa", tcInt, NN, "Id da pessoa"),
    C("numCracha", tcVarchar, 15, NN, "Número do crachá"),
    C("dataInicio", tcDate, NN, "Data inicial"),
    C("dataFim", tcDate, NN, "Data final"),
    C("horaInicio", tcTime, NN, "Hora inicial"),
    C("horaFim", tcTime, NN, "Hora final"),
};

// The corrected cell is identified by person, day and the column's name as text. Renaming a column
// of pt_espelhoPonto would therefore leave old rows here naming a column that is gone. The 30
// characters cover the longest name there, prog_idHorarioSobreaviso, with 24.
constexpr Col c_pt_espelhoponto_tratamentos[] = {
    C("id", tcAutoInt, "ID"),
    C("idpessoa", tcInt, NN, "Id da pessoa"),
    C("dataponto", tcDate, NN, "Data do ponto"),
    C("colunaponto", tcVarchar, 30, NN, "Nome coluna"),
    C("idmotivo", tcInt, NN, "Id do motivo"),
};

// Registration numbers are text so that leading zeros survive, and 14 characters hold a CNPJ (14
// digits) or a CPF (11), with tipoInscricao telling which. crc_16 needs exactly four characters
// because 16 bits make four hexadecimal digits: 0x1A2B is stored as "1A2B".
constexpr Col c_pt_cabecalho_AFDTACJEF[] = {
    C("tipoInscricao", tcChar, 1, NN, "Tipo de identificador do colaborador 1 para CNPJ ou 2 para CPF"),
    C("numInscricao", tcVarchar, 14, NN, "Número do CPF ou do CNPJ"),
    C("cei", tcVarchar, 12, "CEI do empregador"),
    C("razao", tcVarchar, 150, NN, "Nome empresa"),
    C("dataInicio", tcDate, NN, "Data inicio do período "),
    C("dataFim", tcDate, NN, "Data fim do período "),
    C("dataGeracao", tcDate, "Data da geração"),
    C("horaGeracao", tcTime, "Hora da geração"),
    C("numFabricacaoRP", tcVarchar, 17, NN, "Número de fabricação do relógio"),
    C("tipoInscricaoFab", tcChar, 1, "Tipo de inscrição do fabricante do REP - 1 CNPJ ou 2 CPF"),
    C("numInscricaoFab", tcVarchar, 14, "Número de inscrição do fabricante do REP"),
    C("modeloREP", tcVarchar, 30, "Modelo, no caso de REP-C."),
    C("crc_16", tcVarchar, 4, "CRC-16 do registro (representação hexadecimal sem o \"0x\")"),
};

// anomes packs year and month into one six-digit integer, so March 2020 is 202003. In that form,
// numeric order is also chronological order, but subtracting two values does not give a number of
// months.
constexpr Col c_pt_AFD_log[] = {
    C("datalog", tcDate, NN, "Data do batimento"),
    C("idusuario", tcInt, "ID usuário"),
    C("anomes", tcInt, 6, NN, "Ano e Mês da competência"),
};

// People appear by PIS and clocks by serial number instead of internal ids, so a row can be
// written out without joins. All columns are required, so motivo must be given a value for
// original punches as well.
constexpr Col c_pt_AFDT[] = {
    C("dataBatimento", tcDate, NN, "Data do batimento"),
    C("horaBatimento", tcTime, NN, "Hora do batimento"),
    C("pis", tcVarchar, 12, NN, "PIS do colaborador"),
    C("numFabricacaoRP", tcVarchar, 17, NN, "Número de fabricação do relógio"),
    C("tipoBatimento", tcChar, 1, NN, "Tipo do batimento E (entrada), S (saida) ou D (desconsiderado)"),
    C("tipoJornada", tcChar, 1, NN, "Tipo da jornada (E1/S1)"),
    C("tipoRegistro", tcChar, 1, NN, "Tipo do registro O (original), I (incluido), P(pré-assinalado)"),
    C("motivo", tcVarchar, 100, NN, "Motivo pela inclusão ou desconsideração do batimento"),
};

// Overtime has four slots, each made of horasExtras, percent and modalidade with the same digit,
// to be filled and read together: 2 daytime hours at 50% go in as 02:00, 50 and D. A day with a
// fifth combination does not fit in one row. saldoHoras carries no sign of its own: with
// sinalHoras 2, a balance of 01:30 means an hour and a half short, and with 1 the same value is a
// surplus.
constexpr Col c_pt_ACJEF[] = {
    C("dataPonto", tcDate, NN, "Data de início da joranda"),
    C("horaEntrada", tcTime, NN, "Primeiro horário de entrada"),
    C("pis", tcVarchar, 12, NN, "PIS do colaborador"),
    C("codHorario", tcVarchar, 4, NN, "Código de horario "),
    C("horasDiurnas", tcTime, "Horas diurnas nãoi extraordinárias"),
    C("horasNoturnas", tcTime, "Horas noturnas não extraordinárias"),
    C("horasExtras1", tcTime, "Horas extras 1"),
    C("horasExtras2", tcTime, "Horas extras 2"),
    C("horasExtras3", tcTime, "Horas extras 3"),
    C("horasExtras4", tcTime, "Horas extras 4"),
    C("percent1", tcInt, "Percentual do adicional de horas extras 1"),
    C("percent2", tcInt, "Percentual do adicional de horas extras 2"),
    C("percent3", tcInt, "Percentual do adicional de horas extras 3"),
    C("percent4", tcInt, "Percentual do adicional de horas extras 4"),
    C("modalidade1", tcChar, 1, "Modalidade da hora extra 1 D (diurnas) e N (noturnas)"),
    C("modalidade2", tcChar, 1, "Modalidade da hora extra 2 D (diurnas) e N (noturnas)"),
    C("modalidade3", tcChar, 1, "Modalidade da hora extra 3 D (diurnas) e N (noturnas)"),
    C("modalidade4", tcChar, 1, "Modalidade da hora extra 4 D (diurnas) e N (noturnas)"),
    C("horasFalta", tcTime, "Horas de falta ou atrasos"),
    C("sinalHoras", tcChar, 1, "Sinal de horas para compensar 1 Horas a maior e 2 se for hora a menor "),
    C("saldoHoras", tcTime, "Saldo de horas a compensar  "),
};

// identificador decides which number stands for the employee: badge, registration or PIS. Since it
// is nullable and has no default, code that reads it must handle an unset value. Posting to the
// hour bank in closed periods starts as "1", so blocking it takes an explicit change.
constexpr Col c_pt_parametros_gerais[] = {
    C("ID", tcAutoInt, "ID"),
    C("identificador", tcChar, 1, "Identificador do colaborador (C : Crachá, M : Matrícula(codigo), P: PIS)"),
    C("qtdDigitosCracha", tcInt, "Quantidade de dígitos para o crachá"),
    C("permitirLancPeriodoFechado", tcChar, 1,
      "Permitir lançamento de crédito/débito do banco de horas em períodos fechados")
        .def("1"),
};

// Keeps the history of a person's punch groups, one row per stay. dataFim is null while the stay
// has no set end, so a search for the group on a given day must accept null as well as a later
// date.
constexpr Col c_pt_grupos_batimentos_pessoas[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID pessoa"),
    C("idGrupoBatimento", tcInt, NN, "ID grupo batimento"),
    C("dataInicio", tcDate, NN, "Data inicial"),
    C("dataFim", tcDate, "Data final"),
};

} // namespace

// Joins each column list above to its keys, indexes and log setting, and stores what add() returns
// in the matching member of rh. Among the tables declared here, a referenced table comes before
// those that point to it, so keep that order when adding one. Others, such as pt_locais,
// pt_periodos and pt_grupos_batimentos, are not declared here and have to come from elsewhere in
// the structure. The names passed to log() have at most 20 characters, so longer table names are
// shortened there.
void pontoEspelhoBancoHoras(TEstruturaRH& rh)
{
    // Dereferenced without a check, so fEstrutura must already point to a database when this
    // function is called.
    TDatabase& db = *rh.fEstrutura;
    // Both schedule columns refer to horariotrabalho, so a query that shows both needs two
    // aliases. The two indexes do not replace each other: the one starting with dataPonto serves
    // searches by day, while a search by person alone needs the one on idPessoa.
    rh.pt_espelhoPonto = Tab(db, "pt_espelhoPonto", "Tabela de espelho de ponto")
                             .campos(c_pt_espelhoPonto)
                             .fk("idPessoa", "pessoas", "ID")
                             .fk("prog_idHorario", "horariotrabalho", "ID")
                             .fk("prog_idHorarioSobreaviso", "horariotrabalho", "ID")
                             .fk("prog_codEscala", "pt_escalas", "codigo")
                             .fk("idFeriado", "tabela_feriados", "ID")
                             .fk("codMovimentacao", "tabela_movimentacoes", "codigo")
                             .idx("idPessoa", "pt_espponto_idpessoa")
                             .idx("dataPonto, idPessoa", "pt_espponto_data")
                             .semLog()
                             .add();
    // Comes ahead of pt_batimentos and pt_espelhoponto_tratamentos, whose idmotivo refers to it.
    // The log name drops the last two letters of the table's 22 to stay at 20.
    rh.pt_tabela_motivos_trat = Tab(db, "pt_tabela_motivos_trat", "Tabela de motivos")
                                    .campos(c_pt_tabela_motivos_trat)
                                    .log("pt_tabela_motivos_tr")
                                    .add();
    // The unique key makes a repeated import harmless to the data: a second row with the same
    // badge, date and time is refused, so the importer has to expect that error or look first. It
    // is built on the badge because idPessoa can be null and would not identify the punch.
    rh.pt_batimentos = Tab(db, "pt_batimentos", "Batimentos do ponto")
                           .campos(c_pt_batimentos)
                           .fk("idPessoa", "pessoas", "ID")
                           .fk("idLocal", "pt_locais", "id")
                           .fk("codRelogio", "pt_relogios", "codigo")
                           .fk("idmotivo", "pt_tabela_motivos_trat", "id")
                           .idx("idPessoa", "pt_bat_idpessoa")
                           .unq("numCracha, dataBatimento, horaBatimento")
                           .idx("dataBatimento, idPessoa", "pt_bat_data_idpessoa")
                           .semLog()
                           .add();
    // The employee and the manager both come from pessoas, so joins need one alias for each, and
    // an outer join for the manager, who may be null. Index names here are the column followed by
    // the table, cut at 26 characters: idPessoaOrigem (14) plus pt_justifica (12).
    rh.pt_justificativas = Tab(db, "pt_justificativas", "Justificativas dos batimentos")
                               .campos(c_pt_justificativas)
                               .fk("idPessoa", "pessoas", "ID")
                               .fk("idPessoaOrigem", "pessoas", "ID")
                               .fk("idJustificativa", "pt_tabela_justificativas", "id")
                               .idx("idPessoa", "idPessoapt_justificativas")
                               .idx("idPessoaOrigem", "idPessoaOrigempt_justifica")
                               .log("pt_justificativas")
                               .add();
    // The event must exist in fp_eventos before a result can refer to it. Period and both person
    // columns are indexed separately, so results can be found from any of the three sides without
    // reading the whole table.
    rh.pt_calculado = Tab(db, "pt_calculado", "Tabela de calculo das marcações de ponto")
                          .campos(c_pt_calculado)
                          .fk("idPeriodo", "pt_periodos", "id")
                          .fk("idPessoa", "pessoas", "ID")
                          .fk("idPessoaTurma", "pessoas", "ID")
                          .fk("evento", "fp_eventos", "codigo")
                          .idx("idPeriodo", "pt_calc_idPeriodo")
                          .idx("idPessoa", "pt_calc_idpessoa")
                          .idx("idPessoaTurma", "pt_calc_idPessoaTurma")
                          .semLog()
                          .add();
    // idHorario uses the same schedule table as the mirror rows, so an absence has to name a
    // registered schedule. The justification is checked only when it is filled in.
    rh.pt_ausencias = Tab(db, "pt_ausencias", "Tabela de ausência programada")
                          .campos(c_pt_ausencias)
                          .fk("idPessoa", "pessoas", "ID")
                          .fk("idHorario", "horariotrabalho", "ID")
                          .fk("idJustificativa", "pt_tabela_justificativas", "id")
                          .idx("idPessoa", "idPessoapt_ausencias")
                          .log("pt_ausencias")
                          .add();
    // Uniqueness follows the same rule as for punches, but applies to this table alone: one badge
    // at one moment may appear once here and once more in pt_batimentos.
    rh.pt_acessos = Tab(db, "pt_acessos", "Tabela de acesso a locais da empresa")
                        .campos(c_pt_acessos)
                        .fk("idPessoa", "pessoas", "ID")
                        .fk("idlocal", "pt_locais", "id")
                        .fk("codrelogio", "pt_relogios", "codigo")
                        .idx("idPessoa", "pt_acess_idpessoa")
                        .unq("numcracha, databatimento, horabatimento")
                        .semLog()
                        .add();
    // A meal belongs to exactly one place through idLocal, so the same meal served at two places
    // takes two rows, each with its own price and discount.
    rh.pt_horarios_refeicoes = Tab(db, "pt_horarios_refeicoes", "Tabela de horários das refeições")
                                   .campos(c_pt_horarios_refeicoes)
                                   .fk("idLocal", "pt_locais", "id")
                                   .semLog()
                                   .add();
    rh.pt_grupos_refeicoes = Tab(db, "pt_grupos_refeicoes", "Tabela de grupos de batimento x refeições")
                                 .campos(c_pt_grupos_refeicoes)
                                 .log("pt_grupos_refeicoes")
                                 .add();
    // Comes after pt_horarios_refeicoes because idRefeicao refers to it. A movement also needs an
    // existing period, so the period must be created before meals can be recorded in it.
    rh.pt_movim_refeicao = Tab(db, "pt_movim_refeicao", "Tabela de movimentação do refeitório")
                               .campos(c_pt_movim_refeicao)
                               .fk("idPessoa", "pessoas", "ID")
                               .fk("idRefeicao", "pt_horarios_refeicoes", "id")
                               .fk("idPeriodo", "pt_periodos", "id")
                               .idx("idPessoa", "pt_movim_ref_idpessoa")
                               .idx("idPeriodo", "pt_movim_ref_idPeriodo")
                               .semLog()
                               .add();
    // With tfCascade, deleting a union also deletes its hour banks. The references to
    // pt_bancosHoras from the bands and movements below do not pass that flag, so do not assume
    // that the deletion carries on through them.
    rh.pt_bancosHoras = Tab(db, "pt_bancosHoras", "Tabela de cadastro de bancos de horas")
                            .campos(c_pt_bancosHoras)
                            .fk("idSindicato", "sindicatos", "ID", tfCascade)
                            .fk("bh_codFormula_extra", "formulas", "codigo")
                            .log("pt_bancoshoras")
                            .add();
    // Both event columns refer to fp_eventos, so showing the two takes two joins. The one for
    // evento_banco should be an outer join, because an inner join would drop bands that have no
    // bank event.
    rh.pt_bh_faixas_extra = Tab(db, "pt_bh_faixas_extra", "Tabela de faixas do banco de horas")
                                .campos(c_pt_bh_faixas_extra)
                                .fk("idSindicato", "sindicatos", "ID")
                                .fk("idBancoHoras", "pt_bancosHoras", "id")
                                .fk("evento_extra", "fp_eventos", "codigo")
                                .fk("evento_banco", "fp_eventos", "codigo")
                                .log("pt_bh_faixas_extra")
                                .add();
    // pt_bh_extrato_saldos fixes bank and person, then orders by date and id, which suits a
    // running balance: two movements on the same day always come in the same order because id
    // breaks the tie. Column order matters in the other composite indexes too, as one starting
    // with idPessoa does not help a search by date alone. Sixteen indexes have to be updated on
    // every insert, so weigh reads against writes before adding another.
    rh.pt_bh_movimentacoes =
        Tab(db, "pt_bh_movimentacoes", "Tabela das movimentações do banco de horas")
            .campos(c_pt_bh_movimentacoes)
            .fk("idPessoa", "pessoas", "ID")
            .fk("evento", "fp_eventos", "codigo")
            .fk("idBancoHoras", "pt_bancosHoras", "id")
            .fk("idProcessoPagto", "fp_processos", "ID")
            .idx("idPessoa", "pt_bh_movim_idpessoa")
            .idx("evento", "pt_bh_movim_evento")
            .idx("dataBanco", "pt_bh_movim_dataBanco")
            .idx("idProcessoPagto", "idProcessoPagtopt_bh_movim")
            .idx("idBancoHoras, idPessoa, dataBanco, id", "pt_bh_extrato_saldos")
            .idx("dataBanco, id", "pt_extrato_analitico01")
            .idx("idPessoa, dataBanco, tipoMovimentacao", "pt_extrato_analitico02")
            .idx("dataBanco, dataPagamento, id", "pt_extrato_analitico03")
            .idx("dataPagamento", "pt_extrato_analitico04")
            .idx("idPessoa, dataBanco, tipoMovimentacao, inclusaoManual, dataPagamento", "pt_extrato_analitico05")
            .idx("idPessoa, dataCompensacao, dataBanco", "pt_extrato_analitico09")
            .idx("idPessoa, dataPagamento", "pt_extrato_analitico10")
            .idx("idPessoa, dataCompensacao, dataBanco, id", "pt_extrato_analitico11")
            .idx("qtdHoras", "pt_extrato_analitico12")
            .idx("qtdHoras, qtdHorasPagas, coeficienteSaida, coeficiente", "pt_extrato_analitico15")
            .idx("id, dataBanco, tipoMovimentacao", "pt_extrato_analitico16")
            .semLog()
            .add();
    // Both references cascade, so deleting either movement removes the link and no row is left
    // with only one side. The two composite indexes hold the same pair in opposite order, which
    // lets a search start from the offset movement or from the offsetting one.
    rh.pt_bh_compensacoes = Tab(db, "pt_bh_compensacoes", "Tabela de compensações")
                                .campos(c_pt_bh_compensacoes)
                                .fk("idCompensado", "pt_bh_movimentacoes", "id", tfCascade)
                                .fk("idCompensando", "pt_bh_movimentacoes", "id", tfCascade)
                                .idx("idCompensado", "pt_bh_comp_compensado")
                                .idx("idCompensando", "pt_bh_comp_compensando")
                                .idx("idCompensado, idCompensando", "pt_extrato_analitico17")
                                .idx("idCompensando, idCompensado", "pt_extrato_analitico18")
                                .semLog()
                                .add();
    // The list has no automatic id, so the badge number is named as the primary key. That also
    // gives pt_pessoas_crachasProvisorios a unique column to refer to.
    rh.pt_tabela_crachasProvisorios = Tab(db, "pt_tabela_crachasProvisorios", "Tabela de crachás provisórios")
                                          .campos(c_pt_tabela_crachasProvisorios)
                                          .pk("numero")
                                          .log("pt_tabela_crachaspro")
                                          .add();
    // The badge is referenced by its number and not by an id, so it must be registered before it
    // can be lent, and both columns must keep the same type and length. With no unique key on
    // numCracha, a returned badge can be lent again in a new row.
    rh.pt_pessoas_crachasProvisorios =
        Tab(db, "pt_pessoas_crachasProvisorios", "Tabela de crachás provisórios atrelado")
            .campos(c_pt_pessoas_crachasProvisorios)
            .fk("idpessoa", "pessoas", "ID")
            .fk("numCracha", "pt_tabela_crachasProvisorios", "numero")
            .idx("idpessoa", "idPessoapt_pessoas_crachas")
            .log("pt_pessoas_crachaspr")
            .add();
    // Uses the same reasons as the punches, so removing one affects both tables. The day has no
    // index of its own; searches are expected to start from the person.
    rh.pt_espelhoponto_tratamentos = Tab(db, "pt_espelhoponto_tratamentos", "Tabela dos motivos tratados")
                                         .campos(c_pt_espelhoponto_tratamentos)
                                         .fk("idpessoa", "pessoas", "ID")
                                         .fk("idmotivo", "pt_tabela_motivos_trat", "id")
                                         .idx("idpessoa", "idPessoapt_espelhoponto_tr")
                                         .log("pt_espelhoponto_trat")
                                         .add();
    // No foreign key ties the header to other tables: company and clock data are plain copies, so
    // later changes to those records do not reach headers already stored.
    rh.pt_cabecalho_AFDTACJEF = Tab(db, "pt_cabecalho_AFDTACJEF", "Tabela de cabeçalhos dos arquivos AFD, AFDT e ACJEF")
                                    .campos(c_pt_cabecalho_AFDTACJEF)
                                    .semLog()
                                    .add();
    // The member is spelled pt_afd_log while the table is pt_AFD_log, so take care with case when
    // writing the name as text.
    rh.pt_afd_log =
        Tab(db, "pt_AFD_log", "Log de geração da tabela de fonte de dados brutos").campos(c_pt_AFD_log).semLog().add();
    // Has no foreign keys, so a row is traced back to an employee through the PIS text and the
    // match depends on both sides being formatted alike.
    rh.pt_afdt = Tab(db, "pt_AFDT", "Tabela de fonte de dados tratados").campos(c_pt_AFDT).semLog().add();
    // As with the treated punches, PIS is the only link to the employee; codHorario is a text code
    // and not the id from horariotrabalho.
    rh.pt_acjef =
        Tab(db, "pt_ACJEF", "Tabela de controle de jornada para efeitos fiscais").campos(c_pt_ACJEF).semLog().add();
    // Unlike the generated tables just above, this one holds settings and has a log name, which at
    // 20 characters equals the table name.
    rh.pt_parametros_gerais = Tab(db, "pt_parametros_gerais", "Tabela de parâmetros gerais do ponto")
                                  .campos(c_pt_parametros_gerais)
                                  .log("pt_parametros_gerais")
                                  .add();
    // The unique key stops a person from starting two groups on the same day, so a second change
    // on that day must update the row. It also leaves one clear answer for a date: with stays
    // starting on days 1 and 15, the latest start not after day 20 is day 15.
    rh.pt_grupos_batimentos_pessoas =
        Tab(db, "pt_grupos_batimentos_pessoas", "Tabela de mudanças de grupos de batimentos dos colaboradores")
            .campos(c_pt_grupos_batimentos_pessoas)
            .fk("idPessoa", "pessoas", "ID")
            .fk("idGrupoBatimento", "pt_grupos_batimentos", "id")
            .unq("idPessoa, dataInicio")
            .idx("idPessoa", "idPessoapt_grupos_batiment")
            .log("pg_grp_bat_pessoas")
            .add();
}
