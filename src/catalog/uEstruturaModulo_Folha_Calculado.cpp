// Payroll salary-difference batches, the calculated movement with its twins and view, and provisions.
#include "View.h"
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Column list for the batch header. folhaCalculado passes each of these lists to campos when it
// builds the table of the same name, so a list takes effect only there. The period is kept as
// separate month and year numbers and must be compared by year first: 11/2023 to 2/2024 gives
// 2023*12+11 = 24287 and 2024*12+2 = 24290, a span of four months, although 11 is greater than 2.
// A new row starts as not applied, with aplicado at 0 and dataAplicado null.
constexpr Col c_fp_lote_diferencaSalarial[] = {
    C("ID", tcAutoInt, "ID"),
    C("nomeLote", tcVarchar, 100, NN, "Nome do lote de diferença salarial"),
    C("filtroHierarquia", tcText, "Filtros hierarquias"),
    C("filtroDepartamentos", tcText, "Filtros departamentos"),
    C("filtroSindicato", tcText, "Filtros sindicatos"),
    C("filtroCargo", tcText, "Filtros cargos"),
    C("filtroFuncao", tcText, "Filtros funcções"),
    C("filtroGrupoPagamento", tcText, "Filtros grupos de pagamentos"),
    C("filtroTipoColaboradores", tcVarchar, 30, "Filtro tipo pessoas"),
    C("idFiltro", tcInt, "ID do filtro personalizado"),
    C("tipoReajuste", tcChar, 1, NN, "Tipo do diferença salarial( P - Percentual, V - Valor, A - Automático )")
        .def("P")
        .chk("chk_fp_lote_difSal_tpReaj")
        .list(putTipoReajuste),
    C("percentual", tcDecimal, 15, 4, NN, "Percentual para diferença").def("0.0000"),
    C("valor", tcDecimal, 15, 4, NN, "Valor para diferença").def("0.0000"),
    C("processoCalculo", tcChar, 3, NN, "Processo de cálculo")
        .def("fol")
        .chk("chk_fp_lote_difSal_procCalc")
        .list(putProcessosFolha),
    C("mesInicio", tcInt, NN, "Mês base inicial").chk("chk_fp_lote_difSal_mesInicio").list(putMeses),
    C("anoInicio", tcInt, NN, "Ano base inicial"),
    C("mesFim", tcInt, NN, "Mês base final").chk("chk_fp_lote_difSal_mesFim").list(putMeses),
    C("anoFim", tcInt, NN, "Ano base final"),
    C("aplicado", tcChar, 1, NN, "Lote já foi aplicado").def("0"),
    C("colabProc", tcChar, 1, NN, "Colaboradores do processamento")
        .def("A")
        .chk("chk_fp_lote_difSal_colabProc")
        .list(putAbrangenciaPessoa),
    C("dataAplicado", tcDate, "Data de quando foi aplicado"),
};

// A line belongs to one batch and names a person, a month and an event. The three figures have no
// default and may be null, so code that sums them has to tell "not filled in" from 0.00.
// usuarioAlterou starts at 0, which keeps lines edited by a user apart from untouched ones.
constexpr Col c_fp_lote_itens_difSal[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID da pessoa do diferença"),
    C("idLoteDiferencaSalarial", tcInt, NN, "ID do lote do diferença"),
    C("mes", tcInt, NN, "Mês"),
    C("ano", tcInt, NN, "Ano"),
    C("evento", tcChar, 4, NN, "Evento diferença"),
    C("valor", tcDecimal, 15, 2, "Valor"),
    C("diferenca", tcDecimal, 15, 2, "Diferença"),
    C("percentual", tcDecimal, 15, 2, "Percentual"),
    C("usuarioAlterou", tcChar, 1, NN, "Usuário alterou o registro de diferença").def("0"),
};

// Event pairs that belong to one batch. eventoPesquisa is mandatory while eventoDiferenca may be
// null, so a reader must cope with a searched event that has no difference event.
constexpr Col c_fp_lote_eventos_difSal[] = {
    C("ID", tcAutoInt, "ID"),
    C("idLoteDiferencaSalarial", tcInt, NN, "ID do lote do diferença"),
    C("eventoPesquisa", tcChar, 4, NN, "Evento pesquisa"),
    C("eventoDiferenca", tcChar, 4, "Evento diferença"),
};

// The same pair of columns as c_fp_lote_eventos_difSal, without the ID and the batch. Keep the
// types and the null rule of the two lists alike, so that a pair valid in one table is valid in
// the other.
constexpr Col c_eventos_diferencaSalarial[] = {
    C("eventoPesquisa", tcChar, 4, NN, "Evento pesquisa"),
    C("eventoDiferenca", tcChar, 4, "Evento diferença"),
};

// A typed value can hang on a vacation or on a termination, so both parent IDs may be null, while
// the start of the acquisition period is mandatory in either case. valor and valorReal are
// separate amounts, both starting at 0.00, and alterado starts at 0 until the value has been
// changed.
constexpr Col c_fp_salario_variavel_digitado[] = {
    C("idFerias", tcInt, "ID. das férias"),
    C("idRescisao", tcInt, "ID. da rescisão"),
    C("inicioPeriodoAquisitivo", tcDate, NN, "Início do período aquisitivo"),
    C("evento", tcChar, 4, NN, "Evento calculado"),
    C("mesEvento", tcInt, NN, "Mês do evento calculado "),
    C("anoEvento", tcInt, NN, "Ano do evento calculado"),
    C("tipoSalarioVariavel", tcChar, 1, NN, "Tipo do salário variável"),
    C("valor", tcDecimal, 12, 2, NN, "Valor").def("0.00"),
    C("valorReal", tcDecimal, 12, 2, NN, "Valor real").def("0.00"),
    C("alterado", tcChar, 1, NN, "Valor foi alterado para considerar na rescisão").def("0"),
};

// This list shapes more than one table: fp_calculado_transferido copies its columns and
// fp_fichafinanceira_v exposes them, so a column added, removed or retyped here changes all three.
// tpProcOrigem and idProcOrigem are part of the primary key and therefore mandatory; their
// defaults, fol and 0, give a complete key to rows written without an origin.
constexpr Col c_fp_calculado[] = {
    C("idProcesso", tcInt, NN, "ID processo fp"),
    C("idPessoa", tcInt, NN, "Id colaborador calculado"),
    C("Evento", tcChar, 4, NN, "Cód evento calculado"),
    C("Origem", tcChar, 3, "Origem evento calculado"),
    C("Referencia", tcDecimal, 13, 2, NN, "Referência calculado").def("0.00"),
    C("Complemento", tcVarchar, 8, "Complemento calculado"),
    C("provisao", tcChar, 1, "Evento de provisão").def("0"),
    C("Valor", tcDecimal, 13, 2, NN, "Valor calculado").def("0.00"),
    C("tpProcOrigem", tcChar, 3, NN, "Tipo do processo de origem").def("fol"),
    C("idProcOrigem", tcInt, NN, "Id do processo de origem").def("0"),
    C("dtPagamento", tcDate, "Data de pagamento"),
};

// Splits a calculated event by the month and year it refers to, which can differ from those of the
// process. It carries neither the origin columns nor the payment date of fp_calculado, so a row
// here can be matched to that table only by process, person and event.
constexpr Col c_fp_calculado_competencia[] = {
    C("idProcesso", tcInt, NN, "ID processo fp"),
    C("idPessoa", tcInt, NN, "Id colaborador calculado"),
    C("evento", tcChar, 4, NN, "Cód evento calculado"),
    C("mes", tcInt, NN, "Mês de referência"),
    C("ano", tcInt, NN, "Ano de referência"),
    C("referencia", tcDecimal, 13, 2, NN, "Referência calculado").def("0.00"),
    C("complemento", tcVarchar, 8, "Complemento calculado"),
    C("valor", tcDecimal, 13, 2, NN, "Valor calculado").def("0.00"),
};

// Six kinds of amount (saldo, saldoAnt, baixa, mensal, estorno, saldoReal) are each repeated for
// six bases: the plain value, Fgts, PrevSocial, PrevPropria, Pis and AcordoColetivo. That makes 36
// columns, and a new base needs one column in each of the six groups. The amounts are mandatory
// and start at 0.00, so they can be added without null handling; the five perc columns at the end
// may be null, which means no rate was stored.
constexpr Col c_fp_valores_provisao[] = {
    C("idPessoa", tcInt, NN, "Id colaborador calculado"),
    C("mes", tcInt, NN, "Mês da provisão"),
    C("ano", tcInt, NN, "Ano da provisão"),
    C("inicioPeriodoAquisitivo", tcDate, NN, "Ínicio período aquisitivo"),
    C("fimPeriodoAquisitivo", tcDate, NN, "Fim período aquisitivo"),
    C("tipoProvisao", tcChar, 1, NN, "Tipo da provisão"),
    C("salarioVariavel", tcDecimal, 13, 2, NN, "Valor do salário variável").def("0.00"),
    C("salarioContratual", tcDecimal, 13, 2, NN, "Salário contratual do funcionário").def("0.00"),
    C("numDiasGozo", tcInt, "Quantidade de dias gozados de férias").def("0"),
    C("saldo", tcDecimal, 13, 2, NN, "Saldo").def("0.00"),
    C("saldoFgts", tcDecimal, 13, 2, NN, "Saldo ( FGTS )").def("0.00"),
    C("saldoPrevSocial", tcDecimal, 13, 2, NN, "Saldo ( Prev. Social )").def("0.00"),
    C("saldoPrevPropria", tcDecimal, 13, 2, NN, "Saldo ( Prev. Propria )").def("0.00"),
    C("saldoPis", tcDecimal, 13, 2, NN, "Saldo ( Pis )").def("0.00"),
    C("saldoAcordoColetivo", tcDecimal, 13, 2, NN, "Saldo ( Acordo coletivo - Férias )").def("0.00"),
    C("saldoAnt", tcDecimal, 13, 2, NN, "Saldo anterior").def("0.00"),
    C("saldoAntFgts", tcDecimal, 13, 2, NN, "Saldo anterior( FGTS )").def("0.00"),
    C("saldoAntPrevSocial", tcDecimal, 13, 2, NN, "Saldo anterior( Prev. Social )").def("0.00"),
    C("saldoAntPrevPropria", tcDecimal, 13, 2, NN, "Saldo anterior( Prev. Propria )").def("0.00"),
    C("saldoAntPis", tcDecimal, 13, 2, NN, "Saldo anterior( Pis )").def("0.00"),
    C("saldoAntAcordoColetivo", tcDecimal, 13, 2, NN, "Saldo anterior( Acordo coletivo - Férias )").def("0.00"),
    C("baixa", tcDecimal, 13, 2, NN, "Baixa").def("0.00"),
    C("baixaFgts", tcDecimal, 13, 2, NN, "Baixa ( FGTS )").def("0.00"),
    C("baixaPrevSocial", tcDecimal, 13, 2, NN, "Baixa ( Prev. Social )").def("0.00"),
    C("baixaPrevPropria", tcDecimal, 13, 2, NN, "Baixa ( Prev. Propria )").def("0.00"),
    C("baixaPis", tcDecimal, 13, 2, NN, "Baixa ( Pis )").def("0.00"),
    C("baixaAcordoColetivo", tcDecimal, 13, 2, NN, "Baixa ( Acordo coletivo - Férias )").def("0.00"),
    C("mensal", tcDecimal, 13, 2, NN, "Valor mês").def("0.00"),
    C("mensalFgts", tcDecimal, 13, 2, NN, "Valor mês ( FGTS )").def("0.00"),
    C("mensalPrevSocial", tcDecimal, 13, 2, NN, "Valor mês ( Prev. Social )").def("0.00"),
    C("mensalPrevPropria", tcDecimal, 13, 2, NN, "Valor mês ( Prev. Propria )").def("0.00"),
    C("mensalPis", tcDecimal, 13, 2, NN, "Valor mês ( Pis )").def("0.00"),
    C("mensalAcordoColetivo", tcDecimal, 13, 2, NN, "Valor mês ( Acordo coletivo - Férias )").def("0.00"),
    C("estorno", tcDecimal, 13, 2, NN, "Estorno mês").def("0.00"),
    C("estornoFgts", tcDecimal, 13, 2, NN, "Estorno mês ( FGTS )").def("0.00"),
    C("estornoPrevSocial", tcDecimal, 13, 2, NN, "Estorno mês ( Prev. Social )").def("0.00"),
    C("estornoPrevPropria", tcDecimal, 13, 2, NN, "Estorno mês ( Prev. Propria )").def("0.00"),
    C("estornoPis", tcDecimal, 13, 2, NN, "Estorno mês ( Pis )").def("0.00"),
    C("estornoAcordoColetivo", tcDecimal, 13, 2, NN, "Estorno mês ( Acordo coletivo - Férias )").def("0.00"),
    C("saldoReal", tcDecimal, 13, 2, NN, "Saldo real").def("0.00"),
    C("saldoRealFgts", tcDecimal, 13, 2, NN, "Saldo real( FGTS )").def("0.00"),
    C("saldoRealPrevSocial", tcDecimal, 13, 2, NN, "Saldo real( Prev. Social )").def("0.00"),
    C("saldoRealPrevPropria", tcDecimal, 13, 2, NN, "Saldo real( Prev. Propria )").def("0.00"),
    C("saldoRealPis", tcDecimal, 13, 2, NN, "Saldo real( Pis )").def("0.00"),
    C("saldoRealAcordoColetivo", tcDecimal, 13, 2, NN, "Saldo real( Acordo coletivo - Férias )").def("0.00"),
    C("avos", tcInt, NN, "Avos para cálculo").def("0"),
    C("avosAT", tcInt, NN, "Avos para cálculo acidente de trabalho").def("0"),
    C("versaoCalculo", tcInt, NN, "Controle de versão do cálculo").def("0"),
    C("percPrev", tcDecimal, 8, 4, "Percentual da Prev. Social"),
    C("percOE", tcDecimal, 8, 4, "Percentual de Outras Entidades"),
    C("percRat", tcDecimal, 8, 4, "Percentual RAT"),
    C("percRatAN", tcDecimal, 8, 4, "Percentual RAT Agente Nocivo"),
    C("percPIS", tcDecimal, 8, 4, "Percentual PIS"),
};

// The share of a calculated event that falls to a department and, optionally, to a cost centre.
// sequencial starts at 1 and tells apart several shares of one department; codCentroCusto cannot
// do that job in the key because it may be null.
constexpr Col c_fp_calculado_rateio[] = {
    C("idProcesso", tcInt, NN, "ID processo fp rateado"),
    C("idPessoa", tcInt, NN, "Id colaborador calculado rateado"),
    C("Evento", tcChar, 4, NN, "Cód evento calculado rateado"),
    C("codDepartamento", tcVarchar, 13, NN, "Cód do departamento do rateio"),
    C("sequencial", tcInt, NN, "Sequencial do centro de custo").def("1"),
    C("codCentroCusto", tcVarchar, 25, "Cód do centro de custo do rateio"),
    C("Origem", tcChar, 3, "Origem evento calculado rateado"),
    C("Referencia", tcDecimal, 13, 2, NN, "Referência calculado rateado").def("0.00"),
    C("Complemento", tcVarchar, 8, "Complemento calculado rateado"),
    C("provisao", tcChar, 1, "Evento de provisão rateado").def("0"),
    C("Valor", tcDecimal, 13, 2, NN, "Valor calculado rateado").def("0.00"),
};

// One row holds both the previous and the current accumulated figures of a month. The amounts
// default to 0.00 but are not mandatory, so an explicit null can still be stored.
constexpr Col c_fp_acumulado_gps[] = {
    C("mes", tcInt, NN, "Mês acum gps"),
    C("ano", tcInt, NN, "Ano acum gps"),
    C("gpsempresaanterior", tcDecimal, 13, 2, "GPS mês ant acum").def("0.00"),
    C("gpsempresaatual", tcDecimal, 13, 2, "GPS empresa atual acum").def("0.00"),
    C("gpsterceirosanterior", tcDecimal, 13, 2, "GPS terceiros ant acum").def("0.00"),
    C("gpsterceirosatual", tcDecimal, 13, 2, "GPS terceiros atual acum").def("0.00"),
};

// The clauses are unlimited text and may be null, so code that prints a contract must accept a row
// in which a clause is absent.
constexpr Col c_contratos_experiencia[] = {
    C("ID", tcAutoInt, "ID"),
    C("Clausula1", tcText, "Clausula1"),
    C("Clausula8", tcText, "Clausula8"),
    C("Clausula9", tcText, "Clausula9"),
};

} // namespace

// Registers the tables in dependency order: the batch header before its items and events, and
// fp_calculado before the twin and the view that are built from it. Each add returns the
// registered table, which is kept in rh for later use. Some foreign keys name fp_processos and
// fp_centrocustos, which folhaCentrosCustoProcessos registers.
void folhaCalculado(TEstruturaRH& rh)
{
    // fEstrutura is dereferenced here, so it must already point to the database when this function
    // is called.
    TDatabase& db = *rh.fEstrutura;
    // The log name is the table name in lower case, cut to 20 characters:
    // fp_lote_diferencaSalarial becomes fp_lote_diferencasal. idFiltro may be null, so a batch
    // without a saved custom filter does not break the foreign key.
    rh.fp_lote_diferencaSalarial = Tab(db, "fp_lote_diferencaSalarial", "Tabela de lote de diferença salarial")
                                       .campos(c_fp_lote_diferencaSalarial)
                                       .fk("idFiltro", "filtros", "id")
                                       .log("fp_lote_diferencasal")
                                       .add();
    // Index names join the column and the table name and stop at 26 characters: idPessoa (8) plus
    // the first 18 characters of fp_lote_itens_difSal gives idPessoafp_lote_itens_difS. Follow the
    // same rule for new indexes, and check that the cut does not produce a name already in use.
    rh.fp_lote_itens_difSal = Tab(db, "fp_lote_itens_difSal", "Tabela de itens do lote de diferença salarial")
                                  .campos(c_fp_lote_itens_difSal)
                                  .fk("idPessoa", "pessoas", "id")
                                  .fk("idLoteDiferencaSalarial", "fp_lote_diferencaSalarial", "id")
                                  .fk("evento", "fp_eventos", "codigo")
                                  .idx("idPessoa", "idPessoafp_lote_itens_difS")
                                  .log("fp_lote_itens_difsal")
                                  .add();
    // Both event columns point at fp_eventos, so neither side of a pair can name an unknown event.
    // The null that eventoDiferenca allows is not checked against that table.
    rh.fp_lote_eventos_difSal = Tab(db, "fp_lote_eventos_difSal", "Tabela de eventos do lote de diferença salarial")
                                    .campos(c_fp_lote_eventos_difSal)
                                    .fk("idLoteDiferencaSalarial", "fp_lote_diferencaSalarial", "id")
                                    .fk("eventoPesquisa", "fp_eventos", "codigo")
                                    .fk("eventoDiferenca", "fp_eventos", "codigo")
                                    .log("fp_lote_eventos_difs")
                                    .add();
    // These pairs are independent of any batch, hence no foreign key to fp_lote_diferencaSalarial.
    // Their events are still tied to fp_eventos.
    rh.eventos_diferencaSalarial = Tab(db, "eventos_diferencaSalarial", "Tabela padrão de diferença salarial")
                                       .campos(c_eventos_diferencaSalarial)
                                       .fk("eventoPesquisa", "fp_eventos", "codigo")
                                       .fk("eventoDiferenca", "fp_eventos", "codigo")
                                       .log("eventos_diferencasal")
                                       .add();
    // The keys to the termination and the vacation carry tfCascade, while the event key keeps the
    // default rule. tipoSalarioVariavel is in the unique key, so the same event and month may
    // appear once for each type. The log name is shortened by hand, since a plain cut at 20
    // characters would end in an underscore.
    rh.fp_salario_variavel_digitado =
        Tab(db, "fp_salario_variavel_digitado", "Salário variável digitado")
            .campos(c_fp_salario_variavel_digitado)
            .fk("idRescisao", "rescisoes", "id", tfCascade)
            .fk("idFerias", "ferias", "id", tfCascade)
            .fk("evento", "fp_eventos", "codigo")
            .unq("idFerias, idRescisao, evento, mesEvento, anoEvento, tipoSalarioVariavel")
            .log("fp_salario_var_dig")
            .add();
    // The origin is part of the key, so an event can occur more than once for a person in a
    // process: event 0001 with origin fol/0 and again with origin fol/35 are two rows. Code that
    // wants the total of an event must sum over the origins instead of expecting a single row.
    rh.fp_calculado = Tab(db, "fp_calculado", "Colaboradores - Movim calculado (ficha)")
                          .campos(c_fp_calculado)
                          .pk("idProcesso, idPessoa, Evento, tpProcOrigem, idProcOrigem")
                          .fk("idPessoa", "pessoas", "id")
                          .fk("idProcesso", "fp_processos", "ID")
                          .fk("Evento", "fp_eventos", "Codigo")
                          .idx("idPessoa", "idPessoafp_calculado")
                          .idx("idProcesso", "idProcessofp_calculado")
                          .idx("dtPagamento", "dtPagamentofp_calculado")
                          .semLog()
                          .add();
    // Year and month complete the key: an event that covers January and February is stored as two
    // rows under the same process and person.
    rh.fp_calculado_competencia = Tab(db, "fp_calculado_competencia", "Colaboradores - Movim calculado competência")
                                      .campos(c_fp_calculado_competencia)
                                      .pk("idProcesso, idPessoa, Evento, ano, mes")
                                      .fk("idPessoa", "pessoas", "id")
                                      .fk("idProcesso", "fp_processos", "ID")
                                      .fk("Evento", "fp_eventos", "Codigo")
                                      .idx("idPessoa", "idPessoafp_calculado_compe")
                                      .idx("idProcesso", "idProcessofp_calculado_com")
                                      .semLog()
                                      .add();
    // The key holds the month and the acquisition period but no process, so a provision is found
    // by person and date. Two open acquisition periods of one person in the same month give two
    // rows, and tipoProvisao separates the kinds of provision within a period.
    rh.fp_valores_provisao = Tab(db, "fp_valores_provisao", "Valores gravados na provisão")
                                 .campos(c_fp_valores_provisao)
                                 .pk("idPessoa, mes, ano, inicioPeriodoAquisitivo, fimPeriodoAquisitivo, tipoProvisao")
                                 .fk("idPessoa", "pessoas", "id")
                                 .idx("idPessoa", "idPessoafp_valores_provisa")
                                 .semLog()
                                 .add();
    // With sequencial in the key, department 01 can share one event between two cost centres as
    // sequences 1 and 2. The origin columns are not part of this table, so shares are not told
    // apart by the origin of the event.
    rh.fp_calculado_rateio = Tab(db, "fp_calculado_rateio", "Colaboradores - Movim calculado (ficha)")
                                 .campos(c_fp_calculado_rateio)
                                 .pk("idProcesso, idPessoa, Evento, codDepartamento, sequencial")
                                 .fk("idPessoa", "pessoas", "id")
                                 .fk("idProcesso", "fp_processos", "ID")
                                 .fk("codDepartamento", "departamentos", "codigo")
                                 .fk("codCentroCusto", "fp_centrocustos", "codigo")
                                 .fk("Evento", "fp_eventos", "Codigo")
                                 .idx("idPessoa", "idPessoafp_calculado_ratei")
                                 .idx("idProcesso", "idProcessofp_calculado_rat")
                                 .semLog()
                                 .add();
    {
        // Made from the finished fp_calculado: its columns, its key and its foreign keys, but none of its indexes.
        Tab transferido(db, "fp_calculado_transferido", "Colaboradores - Movim calculado (transferido)");
        // Needs rh.fp_calculado to be registered already. Copying instead of listing the columns
        // again keeps both tables the same, which the union in the view below depends on.
        transferido.copiar(rh.fp_calculado);
        // Moved rows stay bound to the same people, processes and events as the rows in
        // fp_calculado.
        transferido.tabela()->addForeignKeys(rh.fp_calculado->getForeignKeys());
        transferido.tabela()->setPrimaryKey(rh.fp_calculado->getPrimaryKey());
        // Registration comes last, once the columns and keys are in place on the table being
        // built.
        rh.fp_calculado_transferido = transferido.semLog().add();
    }
    {
        // The view starts from fp_calculado under the alias f, so that table must exist by now;
        // the transferred rows are joined in under the alias t.
        auto view = std::make_unique<TView>("fp_fichafinanceira_v", "Colaboradores - Ficha financeira (view)",
                                            rh.fp_calculado, "f");
        view->addFields(rh.fp_calculado, {});
        // A union needs matching columns on both sides, and this holds because the twin was copied
        // from fp_calculado. A column added to only one of the tables would break it.
        view->addUnion(rh.fp_calculado_transferido, "t");
        // The view is handed over to db here, so the local pointer must not be used afterwards; rh
        // keeps what addView returns.
        rh.fp_fichaFinanceira_v = db.addView(std::move(view));
    }
    // The key is month and year alone, so there is one row per month for the whole database and a
    // second write for the same month has to be an update.
    rh.fp_acumulado_gps = Tab(db, "fp_acumulado_gps", "Tabela acumulado GPS")
                              .campos(c_fp_acumulado_gps)
                              .pk("mes, ano")
                              .log("fp_acumulado_gps")
                              .add();
    rh.contratos_experiencia = Tab(db, "contratos_experiencia", "Tabela contratos experiência")
                                   .campos(c_contratos_experiencia)
                                   .log("contratos_experienci")
                                   .add();
}
