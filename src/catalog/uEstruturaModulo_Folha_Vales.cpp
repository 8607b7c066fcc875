// Payroll transport vouchers, pensioner events, employee vouchers, salary changes, extra and fixed events.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// The voucher is known to users by tipo but referenced by ID, so tipo can be renamed without
// touching the items of the employees. valor is the price of one voucher type, up to
// 99,999,999.99.
constexpr Col c_fp_tabela_vt[] = {
    C("ID", tcAutoInt, "ID"),
    C("tipo", tcVarchar, 15, NN, "Tipo do vale"),
    C("valor", tcDecimal, 10, 2, NN, "Valor"),
    C("codProduto", tcVarchar, 15, "Código do "),
};

// Links a pensioner to the events used for a kind of payroll run. evento is required, while the
// three further event codes are optional and stay null when the case does not arise. processamento
// must be one of putCalculosPensionista, so a new kind of run has to be added to that list before
// rows can use it.
constexpr Col c_func_pensionistas_eventos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPensionista", tcInt, NN, "ID pensionista"),
    C("evento", tcChar, 4, NN, "Cód evento"),
    C("eventoDescAdiant", tcChar, 4, "Cód evento desconto adiantamento"),
    C("eventoDescFerFolha", tcChar, 4, "Cód evento desconto pensão de férias em folha"),
    C("eventoInfoAdiant", tcChar, 4, "Cód evento info. adiantamento descontado"),
    C("processamento", tcChar, 3, NN, "Processamento fp")
        .chk("chk_func_pensio_eventos_proc")
        .list(putCalculosPensionista),
    C("codFormulaCalculo", tcChar, 4, "Cód fórmula cálculo pensionista"),
    C("codFormulaValidacao", tcChar, 4, "Cód fórmula valid pensionista"),
};

// Packs three benefits into one row per person, each with a day table and a value table: VR, VA
// and CB. A benefit the person does not have leaves its pair null. The weekday and holiday flags
// default to 1, so a new row counts every day until some are switched off. They are shared by the
// row and not kept per benefit.
constexpr Col c_func_vr[] = {
    C("idPessoa", tcInt, NN, "Id colaborador"),     C("tabelaDias", tcInt, "ID tab dias VR"),
    C("IDvaleRefeicao", tcInt, "ID tabela VR"),     C("quantidadePorDia", tcInt, "Qtd VR por dia"),
    C("tabelaDiasVA", tcInt, "ID tab dias VA"),     C("IDValeVA", tcInt, "ID tabela VA"),
    C("tabelaDiasCB", tcInt, "ID tab dias cesta"),  C("IDValeCB", tcInt, "ID tabela cesta"),
    C("diaSegunda", tcChar, 1, "Segunda").def("1"), C("diaTerca", tcChar, 1, "Terça").def("1"),
    C("diaQuarta", tcChar, 1, "Quarta").def("1"),   C("diaQuinta", tcChar, 1, "Quinta").def("1"),
    C("diaSexta", tcChar, 1, "Sexta").def("1"),     C("diaSabado", tcChar, 1, "Sábado").def("1"),
    C("diaDomingo", tcChar, 1, "Domingo").def("1"), C("diaFeriado", tcChar, 1, "Feriado").def("1"),
};

// Header of a person's transport vouchers, holding what applies to the items together: the day
// table, the discount percentage and the electronic card. The card number is optional even when
// utilizaBilheteEletronico says yes, so code that needs the number must test it.
constexpr Col c_func_vt[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("tabeladias", tcInt, "ID tab dias"),
    C("percentual", tcDecimal, 10, 2, NN, "% desconto vt").def("0.00"),
    C("utilizaBilheteEletronico", tcChar, 1, NN, "Se o funcionário utiliza bilhete eletrônico")
        .def("0")
        .chk("chk_func_vt_utilizaBilhete")
        .list(putSimNao),
    C("bilheteeletronico", tcVarchar, 20, "Número bilhete eletrônico vt"),
};

// One line per voucher used, with its own weekday flags, so a person may take one line on weekdays
// and another on Saturdays. The flags default to 1 and are limited to putSimNao. Each check has
// its own name ending in the day, and a new flag needs one too. quantidade is per day: 2 over 20
// counted days makes 40 vouchers.
constexpr Col c_func_vt_itens[] = {
    C("func_vt", tcInt, NN, "ID vt colaborador"),
    C("IDValeTransporte", tcInt, NN, "ID tabela vt"),
    C("quantidade", tcInt, NN, "Qtd vt por dia"),
    C("sentido", tcVarchar, 30, "Sentido do transporte"),
    C("diaSegunda", tcChar, 1, "Segunda").def("1").chk("chk_func_vt_item_diaSegunda").list(putSimNao),
    C("diaTerca", tcChar, 1, "Terça").def("1").chk("chk_func_vt_item_diaTerca").list(putSimNao),
    C("diaQuarta", tcChar, 1, "Quarta").def("1").chk("chk_func_vt_item_diaQuarta").list(putSimNao),
    C("diaQuinta", tcChar, 1, "Quinta").def("1").chk("chk_func_vt_item_diaQuinta").list(putSimNao),
    C("diaSexta", tcChar, 1, "Sexta").def("1").chk("chk_func_vt_item_diaSexta").list(putSimNao),
    C("diaSabado", tcChar, 1, "Sábado").def("1").chk("chk_func_vt_item_diaSabado").list(putSimNao),
    C("diaDomingo", tcChar, 1, "Domingo").def("1").chk("chk_func_vt_item_diaDomingo").list(putSimNao),
    C("diaFeriado", tcChar, 1, "Feriado").def("1").chk("chk_func_vt_item_diaFeriado").list(putSimNao),
    C("sequencia", tcInt, NN, "Sequencial").def("1"),
};

// Keeps both the old and the new salary, so a row shows the change without reading the row before
// it. The four decimals matter for hourly pay: 12.3456 would become 12.35 with two. dataAlteracao
// is required and dataEfeito optional, so code that orders by effect needs a fallback for null.
// The step columns likewise hold the state before and after.
constexpr Col c_func_AlteracaoSalario[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("salarioAnterior", tcDecimal, 15, 4, NN, "Remuneração anterior").def("0.0000"),
    C("salarioNovo", tcDecimal, 15, 4, NN, "Nova remuneração").def("0.0000"),
    C("dataAlteracao", tcDate, NN, "Data da alteração salarial"),
    C("dataEfeito", tcDate, "Data de efeito da alteração salarial"),
    C("motivo", tcVarchar, 255, "Motivo alt salário"),
    C("idMotivo", tcInt, "Origem da alteração"),
    C("tempoServico", tcDecimal, 13, 1, "Tempo de Serviço").def("0.0"),
    C("idRegistroAlteracao", tcInt, "Id registro alt cargo/função"),
    C("idLoteItemReajuste", tcInt, "Id do item do lote do reajuste salarial"),
    C("idClasseTabela", tcInt, "ID da Tabela de Salários"),
    C("numeroStepAnterior", tcInt, "Número do Step anterior"),
    C("numeroStepNovo", tcInt, "Número do Step novo"),
    C("codTabelaSalarial", tcChar, 4, "Código da tabela salarial"),
};

// Defines a batch entry of one event with a standard value and the filters that choose who
// receives it. filtroProcessos is the one required filter, because extra entries belong to a
// payroll process. The others may stay null.
constexpr Col c_fp_lote_Extras[] = {
    C("ID", tcAutoInt, "ID"),
    C("descricao", tcVarchar, 60, NN, "Descrição"),
    C("evento", tcChar, 4, NN, "Cód evento extra"),
    C("valor", tcDecimal, 15, 4, NN, "Valor padrão").def("0.0000"),
    C("filtroProcessos", tcText, NN, "Filtro - Processos"),
    C("filtroHierarquia", tcText, "Filtro - Hierarquia"),
    C("filtroDepartamento", tcText, "Filtro - Departamento"),
    C("filtroCargo", tcText, "Filtro - Cargo"),
    C("filtroFuncao", tcText, "Filtro - Função"),
    C("filtroSindicato", tcText, "Filtro - Sindicato"),
    C("idFiltro", tcInt, "ID filtro específico"),
};

// An extra amount belongs to one process, unlike the fixed entries further down, which have no
// process column. idLoteExtra is null for an amount entered individually. This array serves two
// tables below, so a column added here appears in both. A named check added here would also be
// shared by both.
constexpr Col c_fp_eventos_extras[] = {
    C("idProcesso", tcInt, NN, "ID do processo"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("evento", tcChar, 4, NN, "Cód evento extra"),
    C("origem", tcChar, 3, "Origem evento extra"),
    C("valor", tcDecimal, 15, 4, NN, "Valor evento extra").def("0.0000"),
    C("idLoteExtra", tcInt, "Id lote lançamento (coletivo)"),
};

// Variant for amounts that come from time tracking. idPeriodo is required, so each amount can be
// traced to the period that produced it, and there is no origem or batch column.
constexpr Col c_fp_eventos_extras_ponto[] = {
    C("idProcesso", tcInt, NN, "ID do processo"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("evento", tcChar, 4, NN, "Cód evento extra"),
    C("valor", tcDecimal, 15, 4, NN, "Valor evento extra").def("0.0000"),
    C("idPeriodo", tcInt, NN, "Id do período do ponto que gerou o evento"),
};

// Keeps amounts by day of occurrence, so a month of one event can take about 30 rows where
// fp_eventos_extras holds one. That volume fits the long automatic ID, which the other tables here
// do not use.
constexpr Col c_fp_eventos_extras_diario[] = {
    C("ID", tcAutoLongInt, "ID"),
    C("idProcesso", tcInt, NN, "ID do processo"),
    C("idPessoa", tcInt, NN, "ID do colaborador"),
    C("dataOcorrencia", tcDate, NN, "Data da ocorrência"),
    C("evento", tcChar, 4, NN, "Cód evento extra"),
    C("origem", tcChar, 3, "Origem evento extra"),
    C("valor", tcDecimal, 15, 4, NN, "Valor evento extra").def("0.0000"),
};

// Batch template for recurring entries. The columns from parcelaatual to calculoMovimentacao
// repeat those of c_fp_eventos_fixos with the same types and defaults, so a value that fits the
// batch also fits the person's entry. Change both arrays together. There is no process filter, but
// there is a payment group filter. The checks on the flags exist on the person's table and not
// here.
constexpr Col c_fp_lote_Fixos[] = {
    C("ID", tcAutoInt, "ID"),
    C("descricao", tcVarchar, 60, NN, "Descrição"),
    C("evento", tcChar, 4, NN, "Cód evento fixo"),
    C("valor", tcDecimal, 15, 4, NN, "Valor padrão").def("0.0000"),
    C("filtroHierarquia", tcText, "Filtro - Hierarquia"),
    C("filtroDepartamento", tcText, "Filtro - Departamento"),
    C("filtroCargo", tcText, "Filtro - Cargo"),
    C("filtroFuncao", tcText, "Filtro - Função"),
    C("filtroGrupoPagamento", tcText, "Filtro - Grupo pagamento"),
    C("filtroSindicato", tcText, "Filtro - Sindicato"),
    C("idFiltro", tcInt, "ID filtro específico"),
    C("parcelaatual", tcInt, NN, "Núm parc atual fixo").def("0"),
    C("totalParcelas", tcInt, NN, "Total parcelas fixo").def("0"),
    C("processamento", tcChar, 3, NN, "Processamento fp fixo"),
    C("mes", tcInt, "Mês início proc fp"),
    C("ano", tcInt, "Ano início proc fp"),
    C("calculoProporcional", tcChar, 1, NN, "Cálculo proporcional ao número de dias").def("0"),
    C("calculoIntegral", tcChar, 1, NN, "Cálculo integral dos afastados").def("0"),
    C("ativoSemMovimentacao", tcChar, 1, NN, "Calcular para os colaboradores ativos sem movimentação").def("0"),
    C("calculoMovimentacao", tcChar, 1, NN, "Movimentação a ser calculada o fixo").def("E"),
};

// Lists the movement codes attached to a batch, one per row, so a batch can name any number of
// them without changing the batch table.
constexpr Col c_fp_lote_Fixos_Movimentacoes[] = {
    C("ID", tcAutoInt, "ID"),
    C("idLoteFixo", tcInt, NN, "ID do lote fixo"),
    C("codMovimentacao", tcVarchar, 2, NN, "Código da movimentação"),
};

// A recurring entry for one person, with its own copy of value, instalments and start month, so it
// can differ from its batch. idLoteFixo is null when it was entered individually. The start is
// stored as separate mes and ano, so ordering needs the year first: 1/2024 comes after 12/2023.
// calculoMovimentacao starts as E and must be in putCalculoMovimentacao.
constexpr Col c_fp_eventos_fixos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("evento", tcChar, 4, NN, "Cód evento fixo"),
    C("valor", tcDecimal, 15, 4, NN, "Valor evento fixo").def("0.0000"),
    C("parcelaatual", tcInt, NN, "Núm parc atual fixo").def("0"),
    C("totalParcelas", tcInt, NN, "Total parcelas fixo").def("0"),
    C("processamento", tcChar, 3, NN, "Processamento fp fixo"),
    C("mes", tcInt, "Mês início proc fp"),
    C("ano", tcInt, "Ano início proc fp"),
    C("calculoProporcional", tcChar, 1, NN, "Cálculo proporcional ao número de dias")
        .def("0")
        .chk("chk_fp_Eve_Fix_calcProp")
        .list(putSimNao),
    C("calculoIntegral", tcChar, 1, NN, "Cálculo integral dos afastados")
        .def("0")
        .chk("chk_fp_Eve_Fix_calcInt")
        .list(putSimNao),
    C("ativoSemMovimentacao", tcChar, 1, NN, "Calcular para os colaboradores ativos sem movimentação").def("0"),
    C("calculoMovimentacao", tcChar, 1, NN, "Movimentação a ser calculada o fixo")
        .def("E")
        .chk("chk_fp_Eve_Fix_calcMovto")
        .list(putCalculoMovimentacao),
    C("idLoteFixo", tcInt, "Id lote lançamento (coletivo)"),
};

// The same code list as for batches, but attached to a single person's entry. codMovimentacao has
// size 2 in both, so codes can pass from one to the other.
constexpr Col c_fp_eventos_fixos_movimentacoes[] = {
    C("ID", tcAutoInt, "ID"),
    C("idEventoFixo", tcInt, NN, "ID do evento fixo"),
    C("codMovimentacao", tcVarchar, 2, NN, "Código da movimentação"),
};

} // namespace

// Registers parents ahead of the tables that name them within this function: func_vt before its
// items, fp_lote_Extras before the extra entries and fp_lote_Fixos before the fixed ones. Keep
// that order when adding tables. Each result goes into rh for later access.
void folhaValesEventosFixos(TEstruturaRH& rh)
{
    // Requires rh.fEstrutura to be set beforehand, as it is dereferenced at once and used by each
    // chain that follows.
    TDatabase& db = *rh.fEstrutura;
    // Uniqueness on tipo prevents two prices for the same voucher type, so a price change updates
    // the existing row.
    rh.fp_tabela_vt =
        Tab(db, "fp_tabela_vt", "Vales transporte").campos(c_fp_tabela_vt).unq("tipo").log("fp_tabela_vt").add();
    // The four event columns are separate foreign keys to the same fp_eventos.codigo, and the two
    // formulas likewise to formulas. A filled code must therefore exist, while a null one is not
    // checked. The same pensioner may have several rows, for example one per kind of run, as no
    // unique key restricts this.
    rh.func_Pensionistas_Eventos = Tab(db, "func_pensionistas_eventos", "Colaboradores - Pensionistas (eventos)")
                                       .campos(c_func_pensionistas_eventos)
                                       .fk("idPensionista", "func_pensionistas", "ID")
                                       .fk("evento", "fp_eventos", "codigo")
                                       .fk("eventoDescAdiant", "fp_eventos", "codigo")
                                       .fk("eventoDescFerFolha", "fp_eventos", "codigo")
                                       .fk("eventoInfoAdiant", "fp_eventos", "codigo")
                                       .fk("codFormulaCalculo", "formulas", "codigo")
                                       .fk("codFormulaValidacao", "formulas", "codigo")
                                       .idx("idPensionista", "idPensionistafunc_pensioni")
                                       .log("func_pensionistas_ev")
                                       .add();
    // idPessoa is both primary key and foreign key, which limits a person to one row. The three
    // day links share fp_tabela_dias and the three value links share fp_tabela_vr, so a day or
    // value record can be in use by more than one benefit at once.
    rh.func_vr = Tab(db, "func_vr", "Colaboradores - Vales refeição")
                     .campos(c_func_vr)
                     .pk("idPessoa")
                     .fk("idPessoa", "pessoas", "id")
                     .fk("tabeladias", "fp_tabela_dias", "ID")
                     .fk("IDvaleRefeicao", "fp_tabela_vr", "ID")
                     .fk("tabelaDiasVA", "fp_tabela_dias", "ID")
                     .fk("IDValeVA", "fp_tabela_vr", "ID")
                     .fk("tabelaDiasCB", "fp_tabela_dias", "ID")
                     .fk("IDValeCB", "fp_tabela_vr", "ID")
                     .log("func_vr")
                     .add();
    // One row per person as in func_vr, but through a unique key, because the item table needs the
    // separate ID to refer to.
    rh.func_vt = Tab(db, "func_vt", "Colaboradores - Vales transporte")
                     .campos(c_func_vt)
                     .fk("idPessoa", "pessoas", "id")
                     .fk("tabeladias", "fp_tabela_dias", "ID")
                     .unq("idPessoa")
                     .log("func_vt")
                     .add();
    // sequencia is part of the key so that the same voucher can occur twice for one person, for
    // example with sequencia 1 for the way there and 2 for the way back. With the default of 1 on
    // both, the second insert would fail. The link to the header cascades, while the one to the
    // voucher type does not.
    rh.func_vt_itens = Tab(db, "func_vt_itens", "Colaboradores - Vales transporte (itens)")
                           .campos(c_func_vt_itens)
                           .pk("func_vt, IDValeTransporte, sequencia")
                           .fk("func_vt", "func_vt", "ID", tfCascade)
                           .fk("IDvaleTransporte", "fp_tabela_vt", "ID")
                           .log("func_vt_itens")
                           .add();
    // No unique key covers person and date, so several changes on one day are accepted, and code
    // that looks for the latest one needs a further order such as ID. idClasseTabela refers to
    // cs_salarios_steps, which its column name does not suggest. The index on idPessoa serves
    // reading one person's history.
    rh.func_AlteracaoSalario = Tab(db, "func_AlteracaoSalario", "Colaboradores - Alterações salariais")
                                   .campos(c_func_AlteracaoSalario)
                                   .fk("idPessoa", "pessoas", "id")
                                   .fk("idRegistroAlteracao", "pessoas_registroAlteracao", "id")
                                   .fk("idMotivo", "cs_tabela_motivos", "ID")
                                   .fk("idLoteItemReajuste", "fp_lote_itens_reajSal", "ID")
                                   .fk("codTabelaSalarial", "cs_tabela_salarios", "codigo")
                                   .fk("idClasseTabela", "cs_salarios_steps", "id")
                                   .idx("idPessoa", "idPessoafunc_AlteracaoSala")
                                   .log("func_alteracaosalari")
                                   .add();
    // Declared before the two tables whose idLoteExtra refers to it. The event must exist, but the
    // filter texts and idFiltro have no foreign key.
    rh.fp_lote_Extras = Tab(db, "fp_lote_Extras", "Lote de lançamento verbas extras")
                            .campos(c_fp_lote_Extras)
                            .fk("evento", "fp_eventos", "codigo")
                            .log("fp_lote_extras")
                            .add();
    // The primary key allows one amount per process, person and event, so two sources for the same
    // event must be merged: 100.00 and 50.00 become one row of 150.00. The batch link cascades, so
    // removing a batch takes its entries along, while entries with a null batch are unaffected.
    rh.fp_eventos_Extras = Tab(db, "fp_eventos_extras", "Colaboradores - Movimento extra")
                               .campos(c_fp_eventos_extras)
                               .pk("idProcesso, idPessoa, evento")
                               .fk("idPessoa", "pessoas", "id")
                               .fk("idProcesso", "fp_processos", "ID")
                               .fk("evento", "fp_eventos", "codigo")
                               .fk("idLoteExtra", "fp_lote_Extras", "id", tfCascade)
                               .idx("idPessoa", "idPessoafp_eventos_Extras")
                               .idx("idProcesso", "idProcessofp_eventos_Extra")
                               .log("fp_eventos_extras")
                               .add();
    // Same columns and key as fp_eventos_extras, so rows can be compared or moved one to one. The
    // index names are shortened by hand: joining idProcesso and the table name and cutting at 26
    // characters would give idProcessofp_eventos_extra, which differs from the index above in
    // letter case alone.
    rh.fp_eventos_Extras_xml = Tab(db, "fp_eventos_extras_xml", "Colaboradores - Movimento extra - XML")
                                   .campos(c_fp_eventos_extras)
                                   .pk("idProcesso, idPessoa, evento")
                                   .fk("idPessoa", "pessoas", "id")
                                   .fk("idProcesso", "fp_processos", "ID")
                                   .fk("evento", "fp_eventos", "codigo")
                                   .fk("idLoteExtra", "fp_lote_Extras", "id", tfCascade)
                                   .idx("idPessoa", "idPessoafp_eventos_Extxml")
                                   .idx("idProcesso", "idProcessofp_evt_Extxml")
                                   .log("fp_eventos_extxml")
                                   .add();
    // No primary key is declared, so the same process, person and event may repeat, for example
    // once per period. Code that needs a single amount has to sum the rows. The names use ex for
    // extras so that the part that differs, po, survives the cut at 26 characters.
    rh.fp_eventos_extras_ponto =
        Tab(db, "fp_eventos_extras_ponto", "Evento exportados do ponto para o movimento extra dos colaboradores")
            .campos(c_fp_eventos_extras_ponto)
            .fk("idPessoa", "pessoas", "ID")
            .fk("idProcesso", "fp_processos", "ID")
            .fk("evento", "fp_eventos", "codigo")
            .idx("idPessoa", "idPessoafp_eventos_ex_pont")
            .idx("idProcesso", "idProcessofp_eventos_ex_po")
            .log("fp_eventos_extras_po")
            .add();
    // The automatic ID is the row's only identity, so several amounts of one event on the same day
    // are accepted. Its process index ends in di where the one for time tracking ends in po, which
    // keeps the two names apart.
    rh.fp_eventos_extras_diario = Tab(db, "fp_eventos_extras_diario", "Colaboradores - Movimento extra diário")
                                      .campos(c_fp_eventos_extras_diario)
                                      .fk("idPessoa", "pessoas", "id")
                                      .fk("idProcesso", "fp_processos", "ID")
                                      .fk("evento", "fp_eventos", "codigo")
                                      .idx("idPessoa", "idPessoafp_eventos_ex_dia")
                                      .idx("idProcesso", "idProcessofp_eventos_ex_di")
                                      .log("fp_eventos_extras_di")
                                      .add();
    // Comes before its movement list and before the fixed entries, as both refer to its ID.
    rh.fp_lote_Fixos = Tab(db, "fp_lote_Fixos", "Lote de lançamento verbas fixas")
                           .campos(c_fp_lote_Fixos)
                           .fk("evento", "fp_eventos", "codigo")
                           .log("fp_lote_fixos")
                           .add();
    // The list follows its batch through the cascade, but the link to tabela_movimentacoes has
    // none, so a batch cannot silently lose a code when that table changes.
    rh.fp_lote_Fixos_Movimentacoes = Tab(db, "fp_lote_Fixos_Movimentacoes", "Movimentações do lote de verbas fixas")
                                         .campos(c_fp_lote_Fixos_Movimentacoes)
                                         .fk("idLoteFixo", "fp_lote_Fixos", "ID", tfCascade)
                                         .fk("codMovimentacao", "tabela_movimentacoes", "codigo")
                                         .log("fp_lote_fixos_movime")
                                         .add();
    // There is no unique key on person and event, so one person can have the same event twice, for
    // example two loans with different instalments. Deleting a batch cascades to the entries made
    // from it, including ones edited since.
    rh.fp_eventos_Fixos = Tab(db, "fp_eventos_fixos", "Colaboradores - Movimento fixo")
                              .campos(c_fp_eventos_fixos)
                              .fk("idPessoa", "pessoas", "id")
                              .fk("evento", "fp_eventos", "codigo")
                              .fk("idLoteFixo", "fp_lote_Fixos", "id", tfCascade)
                              .idx("idPessoa", "idPessoafp_Eventos_Fixos")
                              .log("fp_eventos_fixos")
                              .add();
    // Completes a chain of cascades: a deleted batch removes its fixed entries, and each of those
    // removes its movement codes. The foreign key needs the ID of the entry, so the entry has to
    // be saved first.
    rh.fp_eventos_Fixos_Movimentacoes =
        Tab(db, "fp_eventos_fixos_movimentacoes", "Colaboradores - Mov fixo (situações)")
            .campos(c_fp_eventos_fixos_movimentacoes)
            .fk("idEventoFixo", "fp_eventos_fixos", "ID", tfCascade)
            .fk("codMovimentacao", "tabela_movimentacoes", "codigo")
            .log("fp_eventos_fixos_mov")
            .add();
}
