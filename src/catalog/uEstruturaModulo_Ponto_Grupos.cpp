// Time clock: clocks, places, access levels, justifications, punch groups, periods and classes.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Describes the time clock tables as constant column lists and registers them in the database
// object held by TEstruturaRH. Each list in the unnamed namespace feeds one Tab chain in
// pontoRelogiosGrupos, which adds keys, indexes and a log name and ends in add(), whose result is
// kept in a member of rh. Tables refer to one another by name, and a table is registered before
// those here that point to it: clocks before places, justifications before punch groups, groups
// before bands and periods. Three tables that the database object already knows are fetched again
// along the way, just to receive keys to tables registered here.
constexpr Col c_pt_relogios[] = {
    C("codigo", tcChar, 2, NN, "Código"),
    C("nome", tcVarchar, 30, "Descrição"),
    C("modelo", tcVarchar, 50, "Modelo do Relógio"),
    C("especificacao", tcVarchar, 150, "Especificação do Relógio"),
    C("numFabricacao", tcVarchar, 17, "Numero de fabricação"),
    C("codLayoutRecebimento", tcChar, 4, "Código do layout de recebimetno"),
    C("codLayoutEnvio", tcChar, 4, "Código do layout de envio"),
    C("identificador", tcChar, 1, "Identificador do colaborador (C: Crachá, M: Matrícula(codigo), P: PIS)"),
    C("tipoRep", tcChar, 4, "Tipo do REP"),
};

// id and nivel are independent numbers: pessoas points to id, while the level itself is in nivel.
// A row with id 3 may hold nivel 10, so a comparison with nivelMinimo of a place has to read nivel
// and not the key.
constexpr Col c_pt_tabela_niveisAcesso[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 50, NN, "Descrição"),
    C("nivel", tcInt, NN, "Nível de Acesso"),
};

// The access and punch flags are NN without a default, so an insert must supply them. The meal
// flag may stay null, which gives readers a third state besides the answers of putSimNaoAlfa. Both
// clock codes are two characters wide to match codigo in c_pt_relogios, so the three widths have
// to change together. Either code may be null: a place can have an entry clock and no exit clock.
constexpr Col c_pt_locais[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 50, NN, "Nome do Local"),
    C("controlaAcesso", tcChar, 1, NN, "Controle de Acesso").chk("chk_pt_locais_contrAcesso").list(putSimNaoAlfa),
    C("controlaPonto", tcChar, 1, NN, "Controle de Ponto").chk("chk_pt_locais_contrPonto").list(putSimNaoAlfa),
    C("controlaRefeicao", tcChar, 1, "Controle de refeição").chk("chk_pt_locais_contrRefeicao").list(putSimNaoAlfa),
    C("nivelMinimo", tcInt, "Nível Mínimo de Acesso"),
    C("codRelogioEntrada", tcChar, 2, "Código do Relógio de Entrada"),
    C("codRelogioSaida", tcChar, 2, "Código do Relógio de Saída"),
    C("codHierarquia", tcVarchar, 15, "Código da Hierarquia"),
};

// The hour event and the day event are separate columns, so one justification can lead to
// different payroll events depending on the unit. The default "0" of liberadoPortal applies when
// an insert omits the column; an explicit null is still stored, so readers must treat null as a
// possible value. incideAbsenteismo has the same default but is NN, so null is refused there.
constexpr Col c_pt_tabela_justificativas[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Nome"),
    C("codMovimentacao", tcVarchar, 2, "Código do movimento"),
    C("evento_hora", tcChar, 4, "Evento da hora"),
    C("evento_dia", tcChar, 4, "Evendo do dia"),
    C("acaoJustificativa", tcVarchar, 3, "Ação da justificativa").chk("chk_pt_tbl_justif_acaoJust").list(putAcoes),
    C("liberadoPortal", tcChar, 1, "Liberar justificativa para o portal").def("0"),
    C("incideAbsenteismo", tcChar, 1, NN, "Incide para grau de absenteísmo")
        .def("0")
        .chk("chk_pt_tbl_justif_incAbse")
        .list(putSimNao),
    C("geraAdicNoturno", tcChar, 1, "Gera adicional noturno"),
};

// Flags come in two encodings: adicNoturno_calc_valor starts as "N" and takes its values from
// putSimNaoAlfa, extensaoAdNoturno starts as "0" and takes them from putSimNao. A test must use
// the encoding of its own column. tcTime serves both for durations, where ten minutes is 00:10,
// and for times of day such as adicNoturno_inicio. A night window from 22:00 to 05:00 ends below
// its start, so its length needs a day added: 5 - 22 + 24 = 7 hours.
constexpr Col c_pt_grupos_batimentos[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Nome"),
    C("controlaPonto", tcChar, 1, NN, "Controla ponto").chk("chk_pt_grp_batim_contrPonto").list(putSimNaoAlfa),
    C("controlaAcesso", tcChar, 1, NN, "Controla acesso").chk("chk_pt_grp_batim_contrAcesso").list(putSimNaoAlfa),
    C("geraEventoFolha", tcChar, 1, NN, "Gera evento da folha")
        .chk("chk_pt_grp_batim_gerEvenFolha")
        .list(putSimNaoAlfa),
    C("controleIntervalo", tcChar, 1, NN, "Controle de intervalo")
        .chk("chk_pt_grp_batim_controlInter")
        .list(putSimNaoAlfa),
    C("controlaRefeicao", tcChar, 1, "Controle de refeição").chk("chk_pt_grp_batim_controlRefei").list(putSimNaoAlfa),
    C("carencia_extra", tcTime, "Carência antes de entrar"),
    C("carencia_atraso", tcTime, "Carência depois de entrar"),
    C("eventoHoraTrab", tcChar, 4, "Evento de hora trabalhada"),
    C("eventoFalta", tcChar, 4, "Evento de faltas"),
    C("eventoAtraso", tcChar, 4, "Evento de atrasos"),
    C("eventoHoraSobreAviso", tcChar, 4, "Evento de horas de sobre aviso"),
    C("eventoHoraNormalDomingo", tcChar, 4, "Evento de horas normais trabalhadas no domingo"),
    C("eventoQtdDiasTrab", tcChar, 4, "Evento quantidade de dias trabalhados"),
    C("eventoQtdDiasFeriadoTrab", tcChar, 4, "Evento quantidade de feriados trabalhados"),
    C("bh_ativo", tcChar, 1, NN, "Banco de horas ativo"),
    C("bh_saldoFerias", tcChar, 1, NN, "Saldo de ferias do banco de horas"),
    C("bh_eventoCredito", tcChar, 4, "Evento de crédito do banco de horas"),
    C("bh_eventoDebito", tcChar, 4, "Evento de débito do banco de horas"),
    C("bh_periodoMaximo", tcInt, "Banco de horas período máximo"),
    C("bh_eventoCreditoFerias", tcChar, 4, "Banco de horas evento do crédito de ferias"),
    C("extra_carencia_entrada", tcTime, "Hora extra carência entrada"),
    C("extra_carencia_saida", tcTime, "Hora extra carência saída"),
    C("extra_limiteDiario", tcTime, "Limite diário de hora extra regular"),
    C("tipoGrupo", tcChar, 1, NN, "Tipo do grupo").chk("chk_pt_grp_batim_tipoGrupo").list(putGruposBatimento),
    C("interv_tipo", tcChar, 1, "Tipo de intervalo").chk("chk_pt_grp_batim_interv_tipo").list(putTipoBatimento),
    C("toleranciaRepeticao", tcTime, "Tolerância para batimentos repetidos"),
    C("interv_qtdHoras", tcTime, "Quantidade de horas de intervalo"),
    C("interv_geraExtra", tcChar, 1, "Gera hora extra do intervalo")
        .chk("chk_pt_grp_bat_inter_geraExtra")
        .list(putSimNaoAlfa),
    C("interv_descAdicNoturno", tcChar, 1, "Desconta adicional noturno do intervalo").def("S"),
    C("interv_IniDentroAdicNoturno", tcChar, 1, "Desconta adicional noturno do intervalo")
        .chk("chk_pt_grp_batim_int_IniAdNot")
        .list(putSimNao),
    C("idJustEntradaAtraso", tcInt, "Id justificativa do atraso na entrada"),
    C("idJustSaidaAntec", tcInt, "Id justificativa da saída antecipada"),
    C("idJustSemEntrada", tcInt, "Id justificativa do não batimento na entrada"),
    C("idJustSemSaida", tcInt, "Id justificativa do não batimento na saída"),
    C("idJustFalta", tcInt, "Id justificativa da falta"),
    C("idJustBatimentoIrregular", tcInt, "Id justificativa do batimento irregular"),
    C("idJustHoraExtra", tcInt, "Id justificativa da hora extra"),
    C("idJustHoraExtraIrregular", tcInt, "Id justificativa da hora extra irregular"),
    C("idJustIntevIrregular", tcInt, "Id justificativa da intervalo irregular"),
    C("limiteAtrasoDiario", tcTime, "Limite de atraso diário"),
    C("limiteExtraDiario", tcTime, "Limite diário de hora extra"),
    C("adicNoturno_inicio", tcTime, "Início do adicional noturno"),
    C("adicNoturno_fim", tcTime, "Final do adicional noturno"),
    C("adicNoturno_valorHora", tcDecimal, 13, 5, "Valor hora do adicional noturno"),
    C("adicNoturno_carencia", tcTime, "Carencia do adicional noturno"),
    C("adicNoturno_calc_valor", tcChar, 1, NN, "Calcular hora reduzida noturna")
        .def("N")
        .chk("chk_pt_grp_batim_adicNotCV")
        .list(putSimNaoAlfa),
    C("contaDomingoExtra", tcChar, 1, "Domingo trabalhado conta como extra")
        .chk("chk_pt_grp_batim_ConDomExt")
        .list(putSimNaoAlfa),
    C("codMovimentacaoFalta", tcVarchar, 2, "Código da movimentação de falta"),
    C("extrasHorasTrabalhadas", tcChar, 1, NN, "Somar horas extras no evento horas trabalhadas").def("1"),
    C("extensaoAdNoturno", tcChar, 1, NN, "Habilitar extensão de adicional noturno")
        .def("0")
        .chk("chk_pt_grp_batim_exteAdNot")
        .list(putSimNao),
    C("interv_InterHorasDescanso", tcTime, "Horas mínimas de descanso para interjornada"),
    C("carencia_regra", tcChar, 1, "Regra para consideração das carências")
        .def("1")
        .chk("chk_pt_grp_batim_caren_regra")
        .list(putCarencia),
    C("numFaltaDescDSR", tcInt, "Número de falta desconto DSR"),
    C("calcularFaltaRescisao", tcChar, 1, NN, "Calcular falta/atraso quando há movimentação de rescisão")
        .def("0")
        .chk("chk_pt_grp_batim_CalcFaltRes")
        .list(putSimNao),
    C("aplicarRedutorHENoturno", tcChar, 1, "Calcular hora extra noturna sobre a hora reduzida").def("0"),
};

// A group may own several rows, each pairing an amount of hours with the event it leads to. Hours,
// event and band type have no default and must be given. The group id may be null, and an inner
// join on it leaves such rows out.
constexpr Col c_pt_faixas_adicNoturno[] = {
    C("id", tcAutoInt, "id"),
    C("idGrupoBatimento", tcInt, "Id grupo de batimento"),
    C("qtdHoras", tcTime, NN, "Quantidade de horas"),
    C("evento", tcChar, 4, NN, "Evento"),
    C("tipoFaixa", tcChar, 1, NN, "Tipo de faixa").chk("chk_pt_faixas_adicNot_tpFaixa").list(putTiposFaixas),
};

// Day and night overtime share a row, with separate events and coefficients. The day coefficients
// are NN, the night ones may be null, so a calculation that reads them needs a fallback. Type 9,4
// leaves five digits before the point and four after: time and a half is held as 1.5000, and the
// default 1.0000 leaves an amount unchanged when multiplied.
constexpr Col c_pt_faixas_extra[] = {
    C("id", tcAutoInt, "id"),
    C("idGrupoBatimento", tcInt, "Id grupo de batimento"),
    C("qtdHoras", tcTime, NN, "Quantidade de horas"),
    C("evento", tcChar, 4, NN, "Evento hora extra diurno sem horário"),
    C("evento_diurno_hor", tcChar, 4, "Evento hora extra diurno com horário"),
    C("evento_pagto", tcChar, 4, "Evento para pagamento (Diurno)"),
    C("tipoFaixa", tcChar, 1, NN, "Tipo de faixa").chk("chk_pt_faixas_extra_tpFaixa").list(putTiposFaixas),
    C("coeficienteHE", tcDecimal, 9, 4, NN, "Coeficiente da hora extra (Diurno)").def("1.0000"),
    C("coeficienteHEPagto", tcDecimal, 9, 4, NN, "Coeficiente da hora extra (Saída/Diurno)").def("1.0000"),
    C("utilizaHENoturna", tcChar, 1, "Utiliza hora extra noturna").def("0"),
    C("evento_noturno", tcChar, 4, "Evento hora extra noturno com horário"),
    C("evento_noturno_hor", tcChar, 4, "Evento hora extra noturno com horário"),
    C("evento_pagto_noturno", tcChar, 4, "Evento para pagamento (Noturno)"),
    C("coeficienteHENoturno", tcDecimal, 9, 4, "Coeficiente da hora extra (Noturno)").def("1.0000"),
    C("coeficienteHEPagtoNoturno", tcDecimal, 9, 4, "Coeficiente da hora extra (Saída/Noturno)").def("1.0000"),
};

// Despite its name, processadoParcial is not a flag like processado and processadoCritica beside
// it: it holds a timestamp, and null means no partial end date is stored. The status columns start
// at "0", but bloqueado and the two portal flags also accept null. idCompetencia is required while
// idCompetenciaFolha is optional, so a period can exist before a payroll month is assigned to it.
// A null idGrupoBatimento leaves the period tied to no group.
constexpr Col c_pt_periodos[] = {
    C("id", tcAutoInt, "Id"),
    C("dataInicio", tcDate, NN, "Data de início"),
    C("dataFim", tcDate, NN, "Data final"),
    C("fechado", tcChar, 1, NN, "Status do período").def("0"),
    C("idCompetencia", tcInt, NN, "Id da competência"),
    C("processado", tcChar, 1, NN, "Período processado").def("0"),
    C("processadoCritica", tcChar, 1, NN, "Período processado com crítica").def("0"),
    C("idCompetenciaFolha", tcInt, "Id da competência da folha"),
    C("processadoParcial", tcTimeStamp, "Data fim do processamento"),
    C("idGrupoBatimento", tcInt, "ID grupo de batimento"),
    C("bloqueado", tcChar, 1, "Período bloqueado").def("0"),
    C("liberadoPortal", tcChar, 1, "Liberação do período no portal").def("0"),
    C("liberadoAssinatura", tcChar, 1, "Liberado para assinatura no portal").def("0"),
};

// Repeats the processing and blocking state of c_pt_periodos for one person, so that one employee
// can be processed or blocked apart from the rest of the period. Code that changes the state at
// one level has to decide what happens at the other, as nothing declared here keeps them in step.
// enviadoFolha starts at "0" and dataEnvio starts null, so a sending step has both to set.
constexpr Col c_pt_periodos_pessoas[] = {
    C("id", tcAutoInt, "Id"),
    C("idPessoa", tcInt, NN, "Id do colaborador"),
    C("idPeriodo", tcInt, NN, "Id do período"),
    C("processado", tcChar, 1, NN, "Colaborador processado").def("0"),
    C("processadoCritica", tcChar, 1, NN, "Colaborador processado com crítica").def("0"),
    C("processadoParcial", tcTimeStamp, "Data fim do processamento"),
    C("bloqueado", tcChar, 1, NN, "Colaborador bloqueado").def("0"),
    C("enviadoFolha", tcChar, 1, NN, "Eventos enviado para folha").def("0"),
    C("dataEnvio", tcTimeStamp, "Data e hora de envio para a folha"),
};

// Membership is kept in c_pt_turmas_pessoas, so a class can exist with nobody in it. The name is
// required but not declared unique, so refer to a class by id.
constexpr Col c_pt_turmas[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Nome da turma"),
};

// idPessoa is the member and idPessoaSubst the person standing in. The second may be null, so a
// query that joins pessoas for both needs an outer join for the substitute, or members without one
// drop out of the result.
constexpr Col c_pt_turmas_pessoas[] = {
    C("id", tcAutoInt, "ID"),
    C("idTurma", tcInt, NN, "ID da turma"),
    C("idPessoa", tcInt, NN, "ID da pessoa"),
    C("idPessoaSubst", tcInt, "ID do substituto"),
};

} // namespace

// Runs as one straight sequence with no result value. It expects rh.fEstrutura to be set, and
// pessoas, fp_eventos_extras_ponto and ben_movimentacao_mensal to be registered in it beforehand,
// because they are fetched by name part way through. When adding a table, place it after the
// tables its keys name.
void pontoRelogiosGrupos(TEstruturaRH& rh)
{
    // A reference, not a copy: the chains below must register into the same database object that
    // rh holds. The pointer is dereferenced without a test, so it may not be null here.
    TDatabase& db = *rh.fEstrutura;
    // The one table here with a key typed in by the user, hence the explicit pk("codigo"); the
    // others carry a tcAutoInt id and chain no pk() call. Sending and receiving have separate keys
    // to layouts, so a clock may use two different layouts or leave either null.
    rh.pt_relogios = Tab(db, "pt_relogios", "Tabela de relógios de ponto")
                         .campos(c_pt_relogios)
                         .pk("codigo")
                         .fk("codLayoutEnvio", "layouts", "codigo")
                         .fk("codLayoutRecebimento", "layouts", "codigo")
                         .log("pt_relogios")
                         .add();
    // The log name is a shortened form of the table name: pt_tabela_niveisAcesso has 22
    // characters, the log name 20. No log name in this function is longer than 20, and a new one
    // should be checked against that pattern and kept distinct.
    rh.pt_tabela_niveisAcesso = Tab(db, "pt_tabela_niveisAcesso", "Tabela de níveis de acesso")
                                    .campos(c_pt_tabela_niveisAcesso)
                                    .log("pt_tabela_niveisaces")
                                    .add();
    // Entry and exit each have their own key to pt_relogios, registered above, so both may name
    // the same clock.
    rh.pt_locais = Tab(db, "pt_locais", "Locais da empresa")
                       .campos(c_pt_locais)
                       .fk("codHierarquia", "hierarquias", "codigo")
                       .fk("codRelogioEntrada", "pt_relogios", "codigo")
                       .fk("codRelogioSaida", "pt_relogios", "codigo")
                       .log("pt_locais")
                       .add();
    // Both event columns point to fp_eventos, so a code must exist there before a justification
    // can use it; a null code passes the key. This table has to precede the punch groups, which
    // refer to it nine times.
    rh.pt_tabela_justificativas = Tab(db, "pt_tabela_justificativas", "Tabela de justificativas de ponto")
                                      .campos(c_pt_tabela_justificativas)
                                      .fk("codMovimentacao", "tabela_movimentacoes", "codigo")
                                      .fk("evento_hora", "fp_eventos", "codigo")
                                      .fk("evento_dia", "fp_eventos", "codigo")
                                      .log("pt_tabela_justificat")
                                      .add();
    // Nine keys lead to the justifications, one for each irregularity the group can react to, such
    // as late entry, missing exit or absence. These columns are optional, and a null means no
    // justification is chosen for that case. One justification may serve several cases, since the
    // keys are independent of one another.
    rh.pt_grupos_batimentos = Tab(db, "pt_grupos_batimentos", "Tabela de grupos de batimento")
                                  .campos(c_pt_grupos_batimentos)
                                  .fk("idJustEntradaAtraso", "pt_tabela_justificativas", "id")
                                  .fk("idJustSaidaAntec", "pt_tabela_justificativas", "id")
                                  .fk("idJustSemEntrada", "pt_tabela_justificativas", "id")
                                  .fk("idJustSemSaida", "pt_tabela_justificativas", "id")
                                  .fk("idJustFalta", "pt_tabela_justificativas", "id")
                                  .fk("idJustBatimentoIrregular", "pt_tabela_justificativas", "id")
                                  .fk("idJustHoraExtra", "pt_tabela_justificativas", "id")
                                  .fk("idJustHoraExtraIrregular", "pt_tabela_justificativas", "id")
                                  .fk("idJustIntevIrregular", "pt_tabela_justificativas", "id")
                                  .fk("eventoHoraTrab", "fp_eventos", "codigo")
                                  .fk("eventoFalta", "fp_eventos", "codigo")
                                  .fk("eventoHoraSobreAviso", "fp_eventos", "codigo")
                                  .fk("bh_eventoCredito", "fp_eventos", "codigo")
                                  .fk("bh_eventoDebito", "fp_eventos", "codigo")
                                  .fk("bh_eventoCreditoFerias", "fp_eventos", "codigo")
                                  .fk("eventoQtdDiasTrab", "fp_eventos", "codigo")
                                  .fk("eventoQtdDiasFeriadoTrab", "fp_eventos", "codigo")
                                  .fk("codMovimentacaoFalta", "tabela_movimentacoes", "codigo")
                                  .log("pt_grupos_batimentos")
                                  .add();
    // Reopens the registered pessoas table to give it two more keys. The keys are added here,
    // after both target tables, and the chain has no add() because the table is already in the
    // database object.
    Tab(db, db.getTabela("pessoas"))
        .fk("ponto_nivelAcesso", "pt_tabela_niveisAcesso", "id")
        .fk("idGrupoBatimento", "pt_grupos_batimentos", "id");
    // Belongs after the punch groups, whose id it refers to.
    rh.pt_faixas_adicNoturno = Tab(db, "pt_faixas_adicNoturno", "Tabela de faixas de adicional noturno")
                                   .campos(c_pt_faixas_adicNoturno)
                                   .fk("idGrupoBatimento", "pt_grupos_batimentos", "id")
                                   .fk("evento", "fp_eventos", "codigo")
                                   .log("pt_faixas_adicnoturn")
                                   .add();
    // The group key makes an overtime band refer to an existing punch group whenever
    // idGrupoBatimento is filled.
    rh.pt_faixas_extra = Tab(db, "pt_faixas_extra", "Tabela de faixas de hora extra")
                             .campos(c_pt_faixas_extra)
                             .fk("idGrupoBatimento", "pt_grupos_batimentos", "id")
                             .fk("evento", "fp_eventos", "codigo")
                             .log("pt_faixas_extra")
                             .add();
    // Two keys lead to competencias, so the payroll month can differ from the month of the period:
    // punches of one month may be paid in the next. The parent column is written ID there and id
    // for the tables of this function; keep each spelling as its own table declares it.
    rh.pt_periodos = Tab(db, "pt_periodos", "Tabela de períodos")
                         .campos(c_pt_periodos)
                         .fk("idCompetencia", "competencias", "ID")
                         .fk("idCompetenciaFolha", "competencias", "ID")
                         .fk("idGrupoBatimento", "pt_grupos_batimentos", "id")
                         .log("pt_periodos")
                         .add();
    // Adds a key to a table that is already registered, now that pt_periodos exists.
    Tab(db, db.getTabela("fp_eventos_extras_ponto")).fk("idPeriodo", "pt_periodos", "id");
    // Same step for the monthly benefits, whose column is named idPeriodoPonto and not idPeriodo.
    Tab(db, db.getTabela("ben_movimentacao_mensal")).fk("idPeriodoPonto", "pt_periodos", "id");
    // The unique pair allows one row per person and period: person 7 in period 3 is accepted once,
    // a second such row is refused, and person 7 in period 4 is a new row. Code that opens a
    // period again must therefore update the existing rows. The two single indexes serve lookups
    // by one side alone.
    rh.pt_periodos_pessoas = Tab(db, "pt_periodos_pessoas", "Tabela de informações do período por colaborador")
                                 .campos(c_pt_periodos_pessoas)
                                 .fk("idPessoa", "pessoas", "ID")
                                 .fk("idPeriodo", "pt_periodos", "id")
                                 .unq("idPessoa, idPeriodo")
                                 .idx("idPessoa", "pt_per_pes_idpessoa")
                                 .idx("idPeriodo", "pt_per_pes_idPeriodo")
                                 .log("pt_periodos_pessoas")
                                 .add();
    // Must come before pt_turmas_pessoas, which refers to its id.
    rh.pt_turmas = Tab(db, "pt_turmas", "Tabela de turmas").campos(c_pt_turmas).log("pt_turmas").add();
    // Two keys to pessoas tell member and substitute apart, each with its own index. Index names
    // are spelled out by hand, so a new one has to be chosen to differ from these.
    rh.pt_turmas_pessoas = Tab(db, "pt_turmas_pessoas", "Tabela de turmas/colaboradores")
                               .campos(c_pt_turmas_pessoas)
                               .fk("idTurma", "pt_turmas", "id")
                               .fk("idPessoa", "pessoas", "ID")
                               .fk("idPessoaSubst", "pessoas", "ID")
                               .idx("idPessoa", "idPessoapt_turmas_pessoas")
                               .idx("idPessoaSubst", "idPessoSubstapt_turmas_pe")
                               .log("pt_turmas_pessoas")
                               .add();
}
