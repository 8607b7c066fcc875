// Payroll income-statement years, salary composition of positions, advances, vacation requests, person information,
// pre-admission and SIOPE.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Describes payroll tables in two layers: compile-time column lists private to this source, and
// one function that turns them into tables of the shared TDatabase. Each list feeds one campos()
// call in folhaDirfPreAdmissao, where keys, indexes, log names and the closing add() are chained
// on. Handles of the new tables, except the pre-admission one, are kept in TEstruturaRH. The
// tables sindicatos and pessoas are fetched by name and extended in place, so they have to be
// declared before the function runs. Column names are repeated as plain text in the key calls, so
// a rename must touch both places.
constexpr Col c_portal_dirf[] = {
    C("ano", tcChar, 4, NN, "Ano do rendimento"),
    C("disponivel", tcChar, 1, "Disponibilizar o ano para o portal").def("0"),
};

// One row ties a salary event to a position with its own amount. codCargo and evento have the same
// type and length as the codes they reference, so a change of length has to be made on both sides.
// The check names carry the prefix chk_carg so that they stay distinct from those of the twin list
// for functions.
constexpr Col c_cargos_composicaoSalario[] = {
    C("ID", tcAutoInt, "ID"),
    C("codCargo", tcChar, 4, NN, "Cód cargo"),
    C("evento", tcChar, 4, NN, "Cód. evento"),
    C("valor", tcDecimal, 13, 2, "Valor").def("0.00"),
    C("proporcional", tcChar, 1, NN, "Proporcional aos afastamentos")
        .def("1")
        .chk("chk_carg_compSal_proporc")
        .list(putSimNao),
    C("finsComplementoSalario", tcChar, 1, NN, "Faz parte para fins de complemento salarial")
        .def("0")
        .chk("chk_carg_compSal_finCompSal")
        .list(putSimNao),
    C("processamento", tcChar, 3, "Processamento").chk("chk_carg_compSal_processa").list(putCalculosFixos),
    C("complementoSalario", tcChar, 1, "Complemento do salário").def("0"),
};

// Mirrors the composition list for positions column by column; only the owner column and the check
// names differ. A column added to one list usually has to be added to the other, or positions and
// functions can no longer be handled alike.
constexpr Col c_funcoes_composicaoSalario[] = {
    C("ID", tcAutoInt, "ID"),
    C("codFuncao", tcChar, 4, NN, "Cód função"),
    C("evento", tcChar, 4, NN, "Cód. evento"),
    C("valor", tcDecimal, 13, 2, "Valor").def("0.00"),
    C("proporcional", tcChar, 1, NN, "Proporcional aos afastamentos")
        .def("1")
        .chk("chk_func_compSal_prop")
        .list(putSimNao),
    C("finsComplementoSalario", tcChar, 1, NN, "Faz parte para fins de complemento salarial")
        .def("0")
        .chk("chk_func_compSal_FinsCompSal")
        .list(putSimNao),
    C("processamento", tcChar, 3, "Processamento").chk("chk_func_compSal_proc").list(putCalculosFixos),
    C("complementoSalario", tcChar, 1, "Complemento do salário").def("0"),
};

// anoReferencia is stored apart from idProcesso, so the year an advance refers to does not have to
// be derived from the payroll process. valorAdiantamento is required but defaults to 0.00, so an
// insert that omits the amount still yields a number rather than null.
constexpr Col c_fp_adiantamentosDecimo[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID do colaborador"),
    C("idProcesso", tcInt, NN, "ID do processo"),
    C("anoReferencia", tcInt, NN, "Ano de referência"),
    C("eventoDesconto", tcChar, 4, NN, "Cód. evento de desconto"),
    C("valorAdiantamento", tcDecimal, 13, 2, NN, "Valor do adiantamento").def("0.00"),
    C("dataRecibo", tcDate, NN, "Data do recibo"),
    C("observacao", tcText, "Observação"),
};

// The two benefits are independent flags, each with its own request date. The dates are nullable
// because a benefit left at the default "0" has no request to date. Both dates share the same
// description, so only the column name tells them apart on a generated label.
constexpr Col c_fp_ferias_solicitacoes[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID do colaborador"),
    C("dataInicioAquisicao", tcDate, NN, "Data inicio aquisição"),
    C("dataFimAquisicao", tcDate, NN, "Data fim aquisição"),
    C("abonoFerias", tcChar, 1, NN, "abono férias").def("0").chk("chk_fp_fer_solic_abonoFerias").list(putSimNaoAlfa),
    C("adiantamentoDecimo", tcChar, 1, NN, "adiantamento décimo")
        .def("0")
        .chk("chk_fp_fer_solic_adiant13")
        .list(putSimNaoAlfa),
    C("dataSolicitacaoAbono", tcDate, "Data solicitação"),
    C("dataSolicitacaoDecimo", tcDate, "Data solicitação"),
};

// dataRetorno may stay empty while qtdDias is required, so a record can exist without a return
// date but never without a day count. The movement, the event and the fixed event are optional
// links, which lets an act be recorded that has no payroll effect.
constexpr Col c_fp_atosIndisciplinares[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID do colaborador"),
    C("idPessoasMovimentacoes", tcInt, "ID movimentação"),
    C("tipoAto", tcChar, 1, NN, "Tipo do ato").chk("chk_fp_atosIndiscip_tipoAto").list(putTiposAtosIndisciplinares),
    C("dataAfastamento", tcDate, NN, "Dt afastamento"),
    C("dataRetorno", tcDate, "Dt retorno"),
    C("qtdDias", tcInt, NN, "Qtd. dias"),
    C("observacao", tcText, "Observação"),
    C("evento", tcChar, 4, "Cód evento"),
    C("valor", tcDecimal, 15, 4, "Valor evento").def("0.0000"),
    C("idEventoFixo", tcInt, "ID evento fixo"),
};

// mes and ano identify the payroll process, not the acquisition period, whose limits are dataIni
// and dataFim. The same period can therefore appear once per process month with the absences and
// twelfths counted up to then. For example, a period starting in March 2023 may have one row for
// May and another for June.
constexpr Col c_pessoas_periodos_aquisitivos[] = {
    C("idPessoa", tcInt, NN, "Id da pessoa"),
    C("mes", tcInt, NN, "Mês do processo"),
    C("ano", tcInt, NN, "Ano do processo"),
    C("dataIni", tcDate, NN, "Data inicial do período aquisitivo"),
    C("dataFim", tcDate, NN, "Data final do período aquisitivo"),
    C("faltas", tcInt, NN, "Quantidade de faltas do período aquisitivo"),
    C("avos", tcInt, NN, "Quantidade de avos"),
};

// Snapshot of a person for one month: salary type, pay, department and position are copied here
// instead of being read from the current registration, so a later change of position does not
// alter past months. These copied columns are nullable, while the CAGED flag and both FGTS
// balances start at zero.
constexpr Col c_pessoas_info_competencia[] = {
    C("idPessoa", tcInt, NN, "ID do colaborador"),
    C("ano", tcInt, NN, "Ano"),
    C("mes", tcInt, NN, "Mês"),
    C("indGeradoCAGED", tcChar, 1, NN, "Gerado CAGED").def("0"),
    C("tempoServMesAtual", tcDecimal, 13, 1, "Tempo serviço no mês corrente"),
    C("saldoFgts_total", tcDecimal, 13, 2, "Saldo FGTS total colaborador").def("0"),
    C("saldoFgts_mes", tcDecimal, 13, 2, "Saldo FGTS mês colaborador").def("0"),
    C("tipoSalario", tcVarchar, 1, "Tipo do salário"),
    C("remuneracao", tcDecimal, 15, 4, "Remuneração colaborador"),
    C("ch_mensal", tcDecimal, 10, 2, "Horas mensal"),
    C("codDepartamento", tcVarchar, 13, "Código do departamento"),
    C("codCargo", tcChar, 4, "Código do cargo"),
    C("indMV", tcChar, 1, "Indicador de cálculo da Previdência Social"),
};

// The four optional ids (idFerias, idRescisao, idRPA, idRRA) tell what kind of calculation a
// receipt came from, and a row with all of them null belongs to the process alone. No check
// enforces that at most one is filled, so the writing code decides.
constexpr Col c_pessoas_info_processos[] = {
    C("idPessoa", tcInt, NN, "ID do colaborador"),
    C("idProcesso", tcInt, NN, "ID do processo"),
    C("idFerias", tcInt, "ID das férias"),
    C("idRescisao", tcInt, "ID da rescisão"),
    C("idRPA", tcInt, "ID do autônomo"),
    C("idRRA", tcInt, "ID do RRA"),
    C("sequencial", tcInt, NN, "Sequencial do recibo"),
    C("remuneracao", tcDecimal, 15, 4, "Remuneração colaborador"),
    C("qtdDependentesSF", tcInt, "Dependentes de Salário Família"),
    C("qtdDependentesIR", tcInt, "Dependentes de Imposto de Renda"),
};

// Holds bank data together with the user and the date of the change. idPensionista is nullable:
// when filled, the account concerns the alimony recipient linked to the person, so a query for the
// person's own account has to filter on it being null.
constexpr Col c_pessoas_conta_historico[] = {
    C("idPessoa", tcInt, NN, "ID do colaborador"),
    C("idPensionista", tcInt, "ID do pensionista (alimento)"),
    C("idUsuario", tcInt, NN, "ID do usuário"),
    C("idAgencia", tcInt, "ID agência colaborador"),
    C("contaCorrente_numero", tcVarchar, 10, "Conta número colaborador"),
    C("contaCorrente_dv", tcChar, 1, "Conta DV colaborador"),
    C("contaCorrente_tipo", tcVarchar, 5, "Conta tipo colaborador"),
    C("dataAlteracao", tcDate, NN, "Data da alteração"),
};

// A flat layout of twelve month slots, each made of mesN, anoN, valorMesN and maiorMesN. The year
// is kept per slot because an acquisition period can cross a year end: one starting in August 2022
// has August 2022 in slot 1 and January 2023 in slot 6. Slots are nullable, so a shorter period
// leaves the last ones empty. maiorMesN flags the months that count among the highest values. Code
// that builds these names from a number relies on the suffixes 1 to 12 without zero padding.
constexpr Col c_medias_salario_variavel[] = {
    C("id", tcAutoInt, "ID"),
    C("idFerias", tcInt, "ID das Férias"),
    C("idRescisao", tcInt, "ID da Rescisão"),
    C("tipoMedia", tcChar, 3, NN, "Origem das médias"),
    C("codEvento", tcChar, 4, NN, "Código do evento"),
    C("dataIniAquisicao", tcDate, NN, "Início do período aquisitivo"),
    C("dataFimAquisicao", tcDate, NN, "Fim do período aquisitivo"),
    C("total", tcDecimal, 13, 2, "Total"),
    C("mediaHora", tcDecimal, 13, 2, "Média hora"),
    C("mediaReal", tcDecimal, 13, 2, "Média real"),
    C("mes1", tcInt, "Primeiro mês"),
    C("ano1", tcInt, "Ano do primeiro mês"),
    C("valorMes1", tcDecimal, 13, 2, "Valor do primeiro mês"),
    C("maiorMes1", tcChar, 1, "O mês é um de maior valor"),
    C("mes2", tcInt, "Segundo mês"),
    C("ano2", tcInt, "Ano do segundo mês"),
    C("valorMes2", tcDecimal, 13, 2, "Valor do segundo mês"),
    C("maiorMes2", tcChar, 1, "O mês é um de maior valor"),
    C("mes3", tcInt, "Terceiro mês"),
    C("ano3", tcInt, "Ano do terceiro mês"),
    C("valorMes3", tcDecimal, 13, 2, "Valor do terceiro mês"),
    C("maiorMes3", tcChar, 1, "O mês é um de maior valor"),
    C("mes4", tcInt, "Quarto mês"),
    C("ano4", tcInt, "Ano do quarto mês"),
    C("valorMes4", tcDecimal, 13, 2, "Valor do quarto mês"),
    C("maiorMes4", tcChar, 1, "O mês é um de maior valor"),
    C("mes5", tcInt, "Quinto mês"),
    C("ano5", tcInt, "Ano do quinto mês"),
    C("valorMes5", tcDecimal, 13, 2, "Valor do quinto mês"),
    C("maiorMes5", tcChar, 1, "O mês é um de maior valor"),
    C("mes6", tcInt, "Sexto mês"),
    C("ano6", tcInt, "Anod do sexto mês"),
    C("valorMes6", tcDecimal, 13, 2, "Valor do sexto mês"),
    C("maiorMes6", tcChar, 1, "O mês é um de maior valor"),
    C("mes7", tcInt, "Sétimo mês"),
    C("ano7", tcInt, "Ano do sétimo mês"),
    C("valorMes7", tcDecimal, 13, 2, "Valor do sétimo mês"),
    C("maiorMes7", tcChar, 1, "O mês é um de maior valor"),
    C("mes8", tcInt, "Oitavo mês"),
    C("ano8", tcInt, "Ano do oitavo mês"),
    C("valorMes8", tcDecimal, 13, 2, "Valor do oitavo mês"),
    C("maiorMes8", tcChar, 1, "O mês é um de maior valor"),
    C("mes9", tcInt, "Nono mês"),
    C("ano9", tcInt, "Ano do nono mês"),
    C("valorMes9", tcDecimal, 13, 2, "Valor do nono mês"),
    C("maiorMes9", tcChar, 1, "O mês é um de maior valor"),
    C("mes10", tcInt, "Décimo mês"),
    C("ano10", tcInt, "Ano do décimo mês"),
    C("valorMes10", tcDecimal, 13, 2, "Valor do décimo mês"),
    C("maiorMes10", tcChar, 1, "O mês é um de maior valor"),
    C("mes11", tcInt, "Décimo primeiro mês"),
    C("ano11", tcInt, "Ano do décimo primeiro mês"),
    C("valorMes11", tcDecimal, 13, 2, "Valor do décimo primeiro mês"),
    C("maiorMes11", tcChar, 1, "O mês é um de maior valor"),
    C("mes12", tcInt, "Décimo segundo mês"),
    C("ano12", tcInt, "Ano do décimo segundo mês"),
    C("valorMes12", tcDecimal, 13, 2, "Valor do décimo segundo mês"),
    C("maiorMes12", tcChar, 1, "O mês é um de maior valor"),
};

// Only identity, birth and admission data are required; registration number, category, position
// and contract data may be completed later. The cpf length of 11 fits the digits without
// punctuation, so formatted input must be stripped before saving. esocial_status starts at 0,
// which gives a new row a defined status before any other code sets it.
constexpr Col c_pessoas_pre_admissao[] = {
    C("id", tcAutoInt, "ID"),
    C("codHierarquia", tcVarchar, 15, NN, "Código empresa colaborador"),
    C("tipoPessoa", tcChar, 1, NN, "Tipo colaborador"),
    C("nome", tcVarchar, 70, NN, "Nome do colaborador"),
    C("cpf", tcVarchar, 11, NN, "CPF do colaborador"),
    C("dataNascimento", tcDate, NN, "Data nascimento colaborador"),
    C("dataAdmissao", tcDate, NN, "Data admissão colaborador"),
    C("codigo", tcVarchar, 6, "Matrícula do colaborador"),
    C("matricula_esocial", tcVarchar, 30, "Matrícula do colaborador para o esocial"),
    C("codCategoria", tcVarchar, 3, "Categoria eSocial"),
    C("natAtividade", tcVarchar, 1, "Natureza da ativadade"),
    C("codCargo", tcChar, 4, "Cargo"),
    C("tipoSalario", tcVarchar, 1, "Tipo salário colaborador"),
    C("remuneracao", tcDecimal, 15, 4, "Remuneração colaborador"),
    C("tipoContrato", tcVarchar, 1, "Tipo de contrato de trabalho"),
    C("dataTermino", tcDate, "Data de término"),
    C("esocial_status", tcInt, NN, "Status do eSocial").def("0"),
};

// estado is part of the data, so the same codigo can occur for more than one state. Lookups should
// combine both columns, since no uniqueness is declared on either.
constexpr Col c_kv9_siope_situacao[] = {
    C("id", tcAutoInt, "ID"),
    C("codigo", tcVarchar, 25, NN, "Código do local SIOPE"),
    C("nome", tcVarchar, 255, NN, "Nome do local SIOPE"),
    C("estado", tcChar, 2, NN, "Estado da situação"),
};

constexpr Col c_kv9_siope_segmento[] = {
    C("id", tcAutoInt, "ID"),
    C("codigo", tcVarchar, 25, NN, "Código do segmento de atuação"),
    C("nome", tcVarchar, 255, NN, "Nome do do segmento de atuação"),
    C("estado", tcVarchar, 2, NN, "Estado do segmento"),
};

// Category and category type sit side by side in one row instead of in two related tables, so the
// name of a category is repeated for each of its types and has to be updated in all those rows.
constexpr Col c_kv9_siope_categorias[] = {
    C("id", tcAutoInt, "ID"),
    C("codCategoria", tcVarchar, 25, NN, "Código da categoria SIOPE"),
    C("nomeCategoria", tcVarchar, 255, NN, "Nome da categoria SIOPE"),
    C("codTipoCategoria", tcVarchar, 25, NN, "Código da categoria SIOPE"),
    C("nomeTipoCategoria", tcVarchar, 255, NN, "Nome da categoria SIOPE"),
    C("estado", tcChar, 2, NN, "Estado da categoria"),
};

} // namespace

// Runs as one step of building the schema: it only fills the TDatabase description held by rh and
// stores the resulting handles. Referenced tables such as cargos, funcoes, fp_eventos,
// fp_processos and ferias are not created here, they are named as text in the foreign keys.
void folhaDirfPreAdmissao(TEstruturaRH& rh)
{
    // rh.fEstrutura is dereferenced without a test, so it has to point to the database description
    // before this function is called.
    TDatabase& db = *rh.fEstrutura;
    // The year itself is the primary key, so a year can be listed once and is either available to
    // the portal or not.
    rh.portal_dirf = Tab(db, "portal_dirf", "Anos para impressão do rendimento anual")
                         .campos(c_portal_dirf)
                         .pk("ano")
                         .log("portal_dirf")
                         .add();
    // The composition goes with its position through tfCascade, whereas the link to fp_eventos
    // asks for no cascade, because an event is shared by many tables. The log name is the table
    // name in lower case cut to 20 characters, a pattern followed by the other tables of this
    // function.
    rh.cargos_composicaoSalario = Tab(db, "cargos_composicaoSalario", "Cargos - Composição de salários")
                                      .campos(c_cargos_composicaoSalario)
                                      .fk("codCargo", "cargos", "codigo", tfCascade)
                                      .fk("evento", "fp_eventos", "codigo")
                                      .log("cargos_composicaosal")
                                      .add();
    // Same key layout as for positions, with funcoes as the owner. No unique key is declared on
    // function and event, so one event may appear more than once, for instance with different
    // values of processamento.
    rh.funcoes_composicaoSalario = Tab(db, "funcoes_composicaoSalario", "Funções - Composição de salários")
                                       .campos(c_funcoes_composicaoSalario)
                                       .fk("codFuncao", "funcoes", "codigo", tfCascade)
                                       .fk("evento", "fp_eventos", "codigo")
                                       .log("funcoes_composicaosa")
                                       .add();
    // An advance depends on both the person and the process, hence two cascading links and an
    // index on each. The index names join column and table name and are cut to 26 characters:
    // idPessoa (8) plus the first 18 of the table name. A new index has to stay distinct after
    // that cut.
    rh.fp_adiantamentosDecimo = Tab(db, "fp_adiantamentosDecimo", "Adiantamentos de 13º salários (extra)")
                                    .campos(c_fp_adiantamentosDecimo)
                                    .fk("idPessoa", "pessoas", "id", tfCascade)
                                    .fk("idProcesso", "fp_processos", "id", tfCascade)
                                    .fk("eventoDesconto", "fp_eventos", "codigo")
                                    .idx("idPessoa", "idPessoafp_adiantamentosDe")
                                    .idx("idProcesso", "idProcessofp_adiantamentos")
                                    .log("fp_adiantamentosdeci")
                                    .add();
    rh.fp_ferias_solicitacoes = Tab(db, "fp_ferias_solicitacoes", "Solicitação de abono de férias")
                                    .campos(c_fp_ferias_solicitacoes)
                                    .log("fp_ferias_solicitaco")
                                    .add();
    // The link to pessoas passes two actions, tfRestrict and then tfCascade, where the other links
    // to pessoas in this function pass tfCascade alone. Disciplinary records are thus not simply
    // swept along with the person, and copying the shorter form from a neighbour would change
    // that. The second index name shortens the column name by hand, since the full one would leave
    // only four characters for the table.
    rh.fp_atosIndisciplinares = Tab(db, "fp_atosIndisciplinares", "Atos indisciplinares dos colaboradores")
                                    .campos(c_fp_atosIndisciplinares)
                                    .fk("idPessoa", "pessoas", "id", tfRestrict, tfCascade)
                                    .fk("idPessoasMovimentacoes", "pessoas_movimentacoes", "ID")
                                    .fk("evento", "fp_eventos", "codigo")
                                    .idx("idPessoa", "idPessoafp_atosIndisciplin")
                                    .idx("idPessoasMovimentacoes", "idPessoasMovFp_atosIndisci")
                                    .log("fp_atosindisciplinar")
                                    .add();
    // Extends a table that is already registered, which is why the chain starts from getTabela and
    // has no closing add(). The column has to be appended before the next statement uses it in a
    // foreign key.
    Tab(db, db.getTabela("sindicatos"))
        .campo(C("fin_evento_contribSindical", tcChar, 4, "Evento integ financ contrib sind empregado"));
    Tab(db, db.getTabela("sindicatos")).fk("fin_evento_contribSindical", "fp_eventos", "Codigo");
    // Rows are reached through the person index. No primary or unique key is declared, so the code
    // that recalculates a month has to clear or match its earlier rows itself.
    rh.pessoas_periodos_aquisitivos = Tab(db, "pessoas_periodos_aquisitivos", "Pessoas períodos aquisitivos")
                                          .campos(c_pessoas_periodos_aquisitivos)
                                          .fk("idPessoa", "pessoas", "id", tfCascade)
                                          .idx("idPessoa", "idPessoapessoas_periodos_a")
                                          .log("pessoas_periodos_aqu")
                                          .add();
    // The key allows one row per person and month: person 7 can have 5/2024 and 6/2024, but a
    // second 5/2024 is rejected. Code that recalculates a month must therefore update the existing
    // row. Department and position carry no cascade, unlike the person.
    rh.pessoas_info_competencia = Tab(db, "pessoas_info_competencia", "Informações dos colaboradores por competência")
                                      .campos(c_pessoas_info_competencia)
                                      .pk("idPessoa, mes, ano")
                                      .fk("codDepartamento", "departamentos", "codigo")
                                      .fk("codCargo", "cargos", "codigo")
                                      .fk("idPessoa", "pessoas", "id", tfCascade)
                                      .idx("idPessoa", "idPessoapessoas_info_compe")
                                      .log("pessoas_info_compete")
                                      .add();
    // sequencial is part of the key because a person may get several receipts in one process, for
    // example 1 for the monthly pay and 2 for a vacation. Each optional origin cascades, so the
    // receipt row follows the vacation, termination, RPA or RRA it came from, and each has an
    // index to find its receipts.
    rh.pessoas_info_processos = Tab(db, "pessoas_info_processos", "Sequencial de recibo de pagamento do colaborador")
                                    .campos(c_pessoas_info_processos)
                                    .pk("idPessoa, idProcesso, sequencial")
                                    .fk("idPessoa", "pessoas", "id", tfCascade)
                                    .fk("idProcesso", "fp_processos", "id", tfCascade)
                                    .fk("idFerias", "ferias", "id", tfCascade)
                                    .fk("idRescisao", "rescisoes", "id", tfCascade)
                                    .fk("idRPA", "fp_movim_autonomos", "id", tfCascade)
                                    .fk("idRRA", "rra_processos", "id", tfCascade)
                                    .idx("idPessoa", "idPessoapessoas_info_proce")
                                    .idx("idProcesso", "idProcessopessoas_info_pro")
                                    .idx("idFerias", "idFeriaspessoas_info_proce")
                                    .idx("idRescisao", "idRescisaopessoas_info_pro")
                                    .idx("idRPA", "idRPApessoas_info_processo")
                                    .idx("idRRA", "idRRApessoas_info_processo")
                                    .log("pessoas_info_process")
                                    .add();
    // All four links cascade, including those to usuarios and agencias, so a history row depends
    // on the user and the branch as much as on the person. Keep this in mind before removing a
    // user or a branch.
    rh.pessoas_conta_historico = Tab(db, "pessoas_conta_historico", "Histórico de alterações dos dados bancários")
                                     .campos(c_pessoas_conta_historico)
                                     .fk("idPessoa", "pessoas", "id", tfCascade)
                                     .fk("idPensionista", "func_pensionistas", "id", tfCascade)
                                     .fk("idUsuario", "usuarios", "id", tfCascade)
                                     .fk("idAgencia", "agencias", "id", tfCascade)
                                     .idx("idPessoa", "idPessoapessoas_conta_hist")
                                     .idx("idPensionista", "idPensionistapessoas_conta")
                                     .log("pessoas_conta_histor")
                                     .add();
    // The unique key separates averages by origin, event and start of the period. One termination
    // can hold the same event twice if the periods differ, for example starting 01/03/2022 and
    // 01/03/2023. dataFimAquisicao is not in the key, so changing only the end date does not make
    // a new row distinct.
    rh.medias_salario_variavel =
        Tab(db, "medias_salario_variavel", "Médias de salário variável de férias e rescisões")
            .campos(c_medias_salario_variavel)
            .fk("idFerias", "ferias", "ID", tfCascade)
            .fk("idRescisao", "rescisoes", "ID", tfCascade)
            .fk("codEvento", "fp_eventos", "codigo", tfCascade)
            .unq("idFerias, idRescisao, tipoMedia, codEvento, dataIniAquisicao", "idmedias_salario_variavel")
            .log("medias_salario_varia")
            .add();
    // The handle is not stored in rh, so code that needs this table has to look it up by name in
    // the database description.
    Tab(db, "pessoas_pre_admissao", "Tabela de pré-admissão do colaborador")
        .campos(c_pessoas_pre_admissao)
        .fk("codHierarquia", "hierarquias", "codigo")
        .fk("codCargo", "cargos", "codigo")
        .log("pessoas_pre_admissao")
        .add();
    // Links a registered person back to the pre-admission it came from. The statement follows the
    // creation of pessoas_pre_admissao, and idPreAdmissao must already be a column of pessoas,
    // because only the key is added here.
    Tab(db, db.getTabela("pessoas")).fk("idPreAdmissao", "pessoas_pre_admissao", "id");
    // The three SIOPE tables are plain reference lists without foreign keys, so they can be loaded
    // in any order and independently of the payroll tables.
    rh.kv9_siope_situacao = Tab(db, "kv9_siope_situacao", "Situações do SIOPE")
                                .campos(c_kv9_siope_situacao)
                                .log("kv9_siope_situacao")
                                .add();
    rh.kv9_siope_segmento = Tab(db, "kv9_siope_segmento", "Segmento de Atuação SIOPE")
                                .campos(c_kv9_siope_segmento)
                                .log("kv9_siope_segmento")
                                .add();
    rh.kv9_siope_categorias = Tab(db, "kv9_siope_categorias", "Categorias do SIOPE")
                                  .campos(c_kv9_siope_categorias)
                                  .log("kv9_siope_categorias")
                                  .add();
}
