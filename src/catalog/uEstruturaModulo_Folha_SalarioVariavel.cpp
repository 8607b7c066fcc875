// Payroll accumulated income, variable salary, rural production purchases and apportionment queries.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// One row ties a person to a payroll process for income received accumulatively. The number of
// months has one decimal place, so 12.5 is kept exactly and the largest value is 999.9; do not
// read it into an integer. Lawyer expenses appear here as a total, while c_rra_advogados holds the
// share of each lawyer, so shares of 600.00 and 400.00 belong with a total of 1000.00.
constexpr Col c_rra_processos[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("idProcesso", tcInt, NN, "ID processo"),
    C("dataPagamento", tcDate, NN, "Data pagamento"),
    C("tpProcRRA", tcChar, 1, "Código correspondente ao tipo de processo"),
    C("nrProcRRA", tcVarchar, 21, "Número do processo/requerimento administrativo/judicial"),
    C("descRRA", tcVarchar, 50, "Descrição dos RRAs"),
    C("qtdMesesRRA", tcDecimal, 4, 1, "Número de meses relativo aos RRAs"),
    C("vlrDespCustas", tcDecimal, 14, 2, "Valor das despesas com custas judiciais"),
    C("vlrDespAdvogados", tcDecimal, 14, 2, "Valor total das despesas com advogado(s)"),
};

// The 14 characters of nrInsc hold a CPF of 11 digits or a CNPJ of 14 without punctuation, and
// tpInsc says how to read it. No key prevents the same lawyer from being entered twice for one
// process.
constexpr Col c_rra_advogados[] = {
    C("id", tcAutoInt, "ID"),
    C("idRRA", tcInt, NN, "Id da RRA"),
    C("tpInsc", tcChar, 1, NN, "Tipo de inscrição"),
    C("nrInsc", tcVarchar, 14, NN, "Número de inscrição"),
    C("valor", tcDecimal, 14, 2, "Valor total das despesas com advogado(s)"),
};

// Used by two tables, rra_eventos and rra_eventos_info, so any change here alters both. There is
// no generated id; the tables identify a row by process, event, year and month. Month and year are
// text, unlike the integer months of other payroll tables, so 1 and 01 would be two different
// keys: always write the month with two digits, which also makes text sorting follow the calendar.
constexpr Col c_rra_eventos[] = {
    C("idRRA", tcInt, NN, "Id da prestação de serviço"),
    C("evento", tcChar, 4, NN, "Código do evento"),
    C("origem", tcChar, 3, "Origem"),
    C("referencia", tcDecimal, 13, 2, "Referencia"),
    C("complemento", tcVarchar, 8, "Complemento"),
    C("valor", tcDecimal, 13, 2, NN, "Valor serviço").def("0.00"),
    C("mes", tcChar, 2, NN, "Mês de referência"),
    C("ano", tcChar, 4, NN, "Ano de referência"),
};

// The rule for one variable pay event repeats the same group of settings for 13th salary,
// maternity pay, holidays, prior notice and work accident: whether it applies, search type, price
// basis, months averaged, highest months and division by occurrences. The search lists differ by
// group, so a code valid for holidays need not be valid for accidents. The group switches start at
// 0, but decimo_incideAdiantamento and ferias_baseReajuste start at 1. A new group needs its own
// column prefix and check names, which are shortened here to stay below 30 characters.
constexpr Col c_fp_salario_variavel[] = {
    C("id", tcAutoInt, "ID"),
    C("evento", tcChar, 4, NN, "Cód evento sal var"),
    C("idGrupoPagamento", tcInt, "Id grupo colaborador"),
    C("evento_compoesalario", tcChar, 1, "Compõe salário do colaborador")
        .def("0")
        .chk("chk_fp_sal_var_eventCompSal")
        .list(putSimNao),
    C("decimo_incide", tcChar, 1, "Incide décimo").def("0").chk("chk_fp_sal_var_decimo_incide").list(putSimNao),
    C("decimo_incideAdiantamento", tcChar, 1, "Incide adiantamento de décimo")
        .def("1")
        .chk("chk_fp_sal_var_dec_incideAdt")
        .list(putSimNao),
    C("decimo_tipoPesquisa", tcChar, 1, "Tipo de pesquisa (13o)")
        .chk("chk_fp_sal_var_dec_tpPes")
        .list(putPesquisaSalarioVariavelDecimo),
    C("decimo_tipoPesquisaRes", tcChar, 1, "Tipo de pesquisa (13o rescisão)")
        .chk("chk_fp_sal_var_dec_tpPesR")
        .list(putPesquisaSalarioVariavelDecimo),
    C("decimo_precoAtual", tcChar, 1, "Preço atual (13o)")
        .chk("chk_fp_sal_var_dec_preAtu")
        .list(putTiposPrecoValorSalarioVariavel),
    C("decimo_mediaMeses", tcInt, "Média meses (13o)"),
    C("decimo_mesMaiorValor", tcInt, "Mês maior valor (13o)"),
    C("decimo_eventoOcorrencia", tcChar, 4, "Evento ocorrência 13o"),
    C("decimo_adtEventoOcorrencia", tcChar, 4, "Evento ocorrência adiantamento 13o"),
    C("decimo_divideNumOcorrencias", tcChar, 1, "Divide número de ocorrências (Décimo)")
        .def("0")
        .chk("chk_fp_sal_var_dec_divNumOcor")
        .list(putSimNao),
    C("decimo_calcIntegralAdmitidos", tcChar, 1, "Calcular integral para os admitidos no ano (Décimo na Rescisão)")
        .def("0")
        .chk("chk_fp_sal_var_dec_calcIntAdm")
        .list(putSimNao),
    C("decimo_ultimoValorProp", tcChar, 1, "Último valor proporcinal aos avos")
        .def("0")
        .chk("chk_fp_sal_var_dec_ultValProp")
        .list(putSimNao),
    C("sm_incide", tcChar, 1, "Incide salário maternidade").def("0").chk("chk_fp_sal_var_sm_incide").list(putSimNao),
    C("sm_tipoPesquisa", tcChar, 1, "Tipo de pesquisa (Salário maternidade)")
        .chk("chk_fp_sal_var_sm_tpPesq")
        .list(putPesquisaSalarioVariavelSalarioMaternidade),
    C("sm_precoAtual", tcChar, 1, "Preço atual (Salário maternidade)")
        .chk("chk_fp_sal_var_sm_preAtu")
        .list(putTiposPrecoValorSalarioVariavel),
    C("sm_mediaMeses", tcInt, "Média meses (Salário maternidade)"),
    C("sm_mesMaiorValor", tcInt, "Mês maior valor (Salário maternidade)"),
    C("sm_divideNumOcorrencias", tcChar, 1, "Divide número de ocorrências (Salário maternidade)")
        .def("0")
        .chk("chk_fp_sal_var_sm_divNumOcor")
        .list(putSimNao),
    C("ferias_incide", tcChar, 1, "Incide férias").def("0").chk("chk_fp_sal_var_ferias_incide").list(putSimNao),
    C("ferias_tipoPesquisa", tcChar, 1, "Tipo de pesquisa (Férias)")
        .chk("chk_fp_sal_var_fer_tpPes")
        .list(putPesquisaSalarioVariavelFerias),
    C("ferias_precoAtual", tcChar, 1, "Preço atual (Férias)")
        .chk("chk_fp_sal_var_fer_precAtu")
        .list(putTiposPrecoValorSalarioVariavel),
    C("ferias_mediaMeses", tcInt, "Média meses (Férias)"),
    C("ferias_mesMaiorValor", tcInt, "Mês maior valor (Férias)"),
    C("ferias_divideNumOcorrencias", tcChar, 1, "Divide número de ocorrências (Férias)")
        .def("0")
        .chk("chk_fp_sal_var_fer_divNumOcor")
        .list(putSimNao),
    C("ferias_baseReajuste", tcChar, 1, "Base para cálculo de reajuste de salário")
        .def("1")
        .chk("chk_fp_sal_var_fer_baseReaju")
        .list(putSimNao),
    C("codFormulaCalculo", tcChar, 4, "Cód fórmula cálculo"),
    C("codFormulaValidacao", tcChar, 4, "Código de fórmula para validação"),
    C("aviso_incide", tcChar, 1, "Incide aviso prévio").def("0").chk("chk_fp_sal_var_aviso_incide").list(putSimNao),
    C("aviso_tipoPesquisa", tcChar, 1, "Tipo de pesquisa (Aviso prévio)")
        .chk("chk_fp_sal_var_aviso_tpPesq")
        .list(putPesquisaSalarioVariavel),
    C("aviso_precoAtual", tcChar, 1, "Preço atual (Aviso prévio)")
        .chk("chk_fp_sal_var_aviso_preAtu")
        .list(putTiposPrecoValorSalarioVariavel),
    C("aviso_mediaMeses", tcInt, "Média meses (Aviso prévio)"),
    C("aviso_mesMaiorValor", tcInt, "Mês maior valor (Aviso prévio)"),
    C("aviso_divideNumOcorrencias", tcChar, 1, "Divide número de ocorrências (Aviso prévio)")
        .def("0")
        .chk("chk_fp_sal_var_avi_divNumOcor")
        .list(putSimNao),
    C("acidente_incide", tcChar, 1, "Incide acidente de trabalho")
        .def("0")
        .chk("chk_fp_sal_var_acid_incide")
        .list(putSimNao),
    C("acidente_tipoPesquisa", tcChar, 1, "Tipo de pesquisa (Acidente de trabalho)")
        .chk("chk_fp_sal_var_acid_tpPes")
        .list(PutPesquisaSalarioVariavelAcidenteTrabalho),
    C("acidente_precoAtual", tcChar, 1, "Preço atual (Acidente de trabalho)")
        .chk("chk_fp_sal_var_acid_precAtu")
        .list(putTiposPrecoValorSalarioVariavel),
    C("acidente_mediaMeses", tcInt, "Média meses (Acidente de trabalho)"),
    C("acidente_mesMaiorValor", tcInt, "Mês maior valor (Acidente de trabalho)"),
    C("acidente_divideNumOcorrencias", tcChar, 1, "Divide número de ocorrências (Acidente de trabalho)")
        .def("0")
        .chk("chk_fp_sal_var_aciDivNumOcor")
        .list(putSimNao),
};

// One general validation formula with five switches saying where it applies, all starting at 0, so
// a new row has no effect flagged until at least one is set. The switches do not mirror the groups
// of c_fp_salario_variavel: this one has termination, the other has prior notice.
constexpr Col c_fp_config_salario_variavel[] = {
    C("id", tcAutoInt, "ID"),
    C("codFormula", tcChar, 4, "Fórmula de validação geral"),
    C("aplicaFerias", tcChar, 1, "Aplicação em férias").def("0").chk("chk_fp_config_sal_var_fer").list(putSimNao),
    C("aplica13Salario", tcChar, 1, "Aplicação em 13º salário")
        .def("0")
        .chk("chk_fp_config_sal_var_13")
        .list(putSimNao),
    C("aplicaRescisao", tcChar, 1, "Aplicação em rescisão").def("0").chk("chk_fp_config_sal_var_res").list(putSimNao),
    C("aplicaSalMaternidade", tcChar, 1, "Aplicação em salário maternidade")
        .def("0")
        .chk("chk_fp_config_sal_var_SM")
        .list(putSimNao),
    C("aplicaAcidenteTrabalho", tcChar, 1, "Aplicação em acidente de trabalho")
        .def("0")
        .chk("chk_fp_config_sal_var_AT")
        .list(putSimNao),
};

// Links a variable pay rule to a job. The event code is repeated beside the rule id, so when the
// event of the rule changes, these rows need the same update.
constexpr Col c_fp_salario_variavel_cargos[] = {
    C("id", tcAutoInt, "ID"),
    C("idSalarioVariavel", tcInt, NN, "Id salario variável"),
    C("codEvento", tcChar, 4, "Cód evento sal var"),
    C("codCargo", tcChar, 4, "Cód cargo colaborador"),
};

// Same shape as c_fp_salario_variavel_cargos with a function in place of the job; keep the two
// arrays alike, so that code handling one can be carried over to the other.
constexpr Col c_fp_salario_variavel_funcoes[] = {
    C("id", tcAutoInt, "ID"),
    C("idSalarioVariavel", tcInt, NN, "Id salario variável"),
    C("codEvento", tcChar, 4, "Cód evento sal var"),
    C("codFuncao", tcChar, 4, "Cód função colaborador"),
};

// A plain list of job codes: the presence of a row is the setting, and deleting the row switches
// it off.
constexpr Col c_fp_cargos_media[] = {
    C("id", tcAutoInt, "ID"),
    C("codCargo", tcChar, 4, "Cód cargo colaborador"),
};

// The counterpart of c_fp_cargos_media for function codes.
constexpr Col c_fp_funcoes_media[] = {
    C("id", tcAutoInt, "ID"),
    C("codFuncao", tcChar, 4, "Cód função colaborador"),
};

// Top of a four-level tree: establishment and month, then purchases, then producers, then
// invoices. The eSocial status starts at 0, so a new record has a defined status before any
// processing touches it.
constexpr Col c_fp_aquisicao_producao_rural[] = {
    C("ID", tcAutoInt, "ID"),
    C("idEstabelecimento", tcInt, NN, "ID do estabelecimento"),
    C("mes", tcInt, 2, NN, "Mês da aquisição"),
    C("ano", tcInt, 4, NN, "Ano da aquisição"),
    C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
    C("origem_cadastro", tcVarchar, 3, "Origem do cadastro"),
};

// Second level of the tree. Amounts use 14 digits with 2 decimals, which leaves 12 digits before
// the decimal point; the payroll amounts with 13 digits leave 11, so a large purchase total may
// not fit in such a column.
constexpr Col c_fp_aquisicao_producao_compras[] = {
    C("ID", tcAutoInt, "ID"),
    C("idProducaoRural", tcInt, NN, "ID da aquisição de produção rural"),
    C("indAquisicao", tcChar, 1, NN, "Indicativo da aquisição"),
    C("valorTotalAquisicao", tcDecimal, 14, 2, NN, "Valor total da aquisição"),
};

// Holds contributions that were not withheld because of a legal process, split into social
// security, GILRAT and SENAR. The amounts default to 0, so a process that suspends only one
// contribution needs only that value.
constexpr Col c_fp_aquisicao_compras_processo[] = {
    C("ID", tcAutoInt, "ID"),
    C("idAquisicaoCompra", tcInt, NN, "ID da compra da aquisição de produção rural"),
    C("idProcesso", tcInt, NN, "ID do Processo"),
    C("idCodSuspensao", tcInt, NN, "ID do código de suspensão do processo"),
    C("valorContPrev", tcDecimal, 14, 2, NN, "Valor da contribuição previdenciária que deixou de ser retida").def("0"),
    C("valorGILRAT", tcDecimal, 14, 2, NN, "Valor da GILRAT, incidente sobre a aquisição de produção rural").def("0"),
    C("valorContSENAR", tcDecimal, 14, 2, NN, "Valor da contribuição destinada ao SENAR").def("0"),
};

// Third level of the tree, and the parent of both invoices and producer processes. The
// contribution withheld by the buyer is called valorContPrevDescont here but valorContPrev in the
// invoice array, while valorContPrev in the process arrays is the amount not withheld. Check which
// table a value comes from before adding or copying columns by name.
constexpr Col c_fp_aquisicao_compras_produtor[] = {
    C("ID", tcAutoInt, "ID"),
    C("idAquisicaoCompra", tcInt, NN, "ID da compra da aquisição de produção rural"),
    C("numeroInscricao", tcVarchar, 14, NN, "Número de inscrição do produtor"),
    C("valorBruto", tcDecimal, 14, 2, NN, "Valor bruto da aquisição da produção rural").def("0"),
    C("valorContPrevDescont", tcDecimal, 14, 2, NN, "Valor da contribuição previdenciária descontada pelo adquirente")
        .def("0"),
    C("valorContFinanciamento", tcDecimal, 14, 2, NN,
      "Valor da contribuição destinada ao financiamento dos bens concedidos")
        .def("0"),
    C("valorContSENAR", tcDecimal, 14, 2, NN, "Valor da contribuição destinada ao SENAR").def("0"),
    C("indicativoOpcao", tcChar, 1, NN, "Indicativo da opção pelo produtor rural pela forma de tributação"),
};

// Each invoice repeats the gross value and the contributions of its producer at a finer level.
// Invoices of 1000.00 and 500.00 correspond to a producer gross value of 1500.00, but no
// constraint compares them, so the code that edits an invoice must also refresh the producer row.
// The series may be left out, whereas the document number identifies the invoice to the reader.
constexpr Col c_fp_aquisicao_produtores_nfs[] = {
    C("ID", tcAutoInt, "ID"),
    C("idAquisicaoProdutor", tcInt, NN, "ID da aquisição do produtor da produção rural"),
    C("serie", tcVarchar, 5, "Série da nota fiscal"),
    C("numeroDocumento", tcVarchar, 20, NN, "Número do documento"),
    C("dataEmissao", tcDate, NN, "Data de emissão"),
    C("valorBruto", tcDecimal, 14, 2, NN, "Valor bruto das notas fiscais").def("0"),
    C("valorContPrev", tcDecimal, 14, 2, NN, "Valor da contribuição previdenciária descontada pelo adquirente")
        .def("0"),
    C("valorContFinanciamento", tcDecimal, 14, 2, NN,
      "Valor da contribuição destinada ao financiamento dos bens concedidos")
        .def("0"),
    C("valorContSENAR", tcDecimal, 14, 2, NN, "Valor da contribuição destinada ao SENAR").def("0"),
};

// Same columns as c_fp_aquisicao_compras_processo except for the parent, which is a producer and
// not a purchase. A suspended amount can therefore be recorded at either level; a report that sums
// both tables must make sure the same amount was not entered twice.
constexpr Col c_fp_aquisicao_produtores_proc[] = {
    C("ID", tcAutoInt, "ID"),
    C("idAquisicaoProdutor", tcInt, NN, "ID da aquisição do produtor da produção rural"),
    C("idProcesso", tcInt, NN, "ID do Processo"),
    C("idCodSuspensao", tcInt, NN, "ID do código de suspensão do processo"),
    C("valorContPrev", tcDecimal, 14, 2, NN, "Valor da contribuição previdenciária que deixou de ser retida").def("0"),
    C("valorGILRAT", tcDecimal, 14, 2, NN, "Valor da GILRAT, incidente sobre a aquisição de produção rural").def("0"),
    C("valorContSENAR", tcDecimal, 14, 2, NN, "Valor da contribuição destinada ao SENAR").def("0"),
};

// Each row stores a query together with the names of the result columns that carry person, job
// location, cost centre, value and period, so queries with different aliases can feed the same
// integration. If a query returns its value as total_cost, colValor must contain total_cost;
// renaming the alias in the query alone breaks the mapping. Names are limited to 30 characters,
// and conexao selects the connection the query belongs to. Rows start with inativo at 0.
constexpr Col c_fp_int_lancmto_rateio_qry[] = {
    C("ID", tcAutoInt, "ID"),
    C("codigo", tcVarchar, 20, "Código de identificação da query"),
    C("colIdPessoa", tcVarchar, 30, "nome da coluna para Id Pessoa"),
    C("colMatricula", tcVarchar, 30, "nome da coluna para Id Pessoa"),
    C("colCPF", tcVarchar, 30, "nome da coluna para Id Pessoa"),
    C("colHierarquia", tcVarchar, 30, "nome da coluna para Id Pessoa"),
    C("colDepartamento", tcVarchar, 30, "nome da coluna para Departamento"),
    C("colCentroCusto", tcVarchar, 30, "nome da coluna para Centro de Custo"),
    C("colValor", tcVarchar, 30, "nome da coluna para Valor"),
    C("colDataInicial", tcVarchar, 30, "nome da coluna para Data Inicial"),
    C("colDataFinal", tcVarchar, 30, "nome da coluna para Data Final"),
    C("conexao", tcInt, NN, "conexão de banco de cados"),
    C("query", tcText, NN, "conexão de banco de cados"),
    C("inativo", tcChar, 1, "Inativo").def("0").chk("chk_query_inativo").list(putStatusNumerico),
};

} // namespace

// Registers the tables with parents ahead of their children, so that each reference to a table of
// this function names one already declared. Keep that order when adding a table. Log names are
// shortened to at most 20 characters where the table name is longer, and each abbreviation must
// remain distinct.
void folhaRendimentosSalarioVariavel(TEstruturaRH& rh)
{
    // Requires rh.fEstrutura to be set by the caller beforehand, as there is no null test before
    // the dereference.
    TDatabase& db = *rh.fEstrutura;
    // Person and payroll process are referenced without tfCascade, so this record is not removed
    // along with either of them; the dependent rows below it, in contrast, do follow this record.
    rh.rra_processos = Tab(db, "rra_processos", "Rendimentos Recebidos Acumuladamente - RRA")
                           .campos(c_rra_processos)
                           .fk("idPessoa", "pessoas", "id")
                           .fk("idProcesso", "fp_processos", "id")
                           .log("rra_processos")
                           .add();
    // The cascade makes lawyers part of their process record, so deleting that record needs no
    // separate cleanup here.
    rh.rra_advogados = Tab(db, "rra_advogados", "Advogados do RRA")
                           .campos(c_rra_advogados)
                           .fk("idRRA", "rra_processos", "id", tfCascade)
                           .log("rra_advogados")
                           .add();
    // The primary key allows one row for each event and month within a process. Origin, reference
    // and complement are outside the key, so two entries that differ only in origin collide and
    // must be added together before the insert.
    rh.rra_eventos = Tab(db, "rra_eventos", "Eventos de RRA")
                         .campos(c_rra_eventos)
                         .pk("idRRA, evento, ano, mes")
                         .fk("evento", "fp_eventos", "codigo")
                         .fk("idRRA", "rra_processos", "id", tfCascade)
                         .semLog()
                         .add();
    // Same columns and keys as rra_eventos, but holding the events entered for the calculation.
    // Keeping them in a second table lets both sets contain the same event, year and month without
    // a key conflict. A change to the keys of one table normally belongs in the other as well.
    rh.rra_eventos_info = Tab(db, "rra_eventos_info", "Eventos de RRA informados no cálculo")
                              .campos(c_rra_eventos)
                              .pk("idRRA, evento, ano, mes")
                              .fk("evento", "fp_eventos", "codigo")
                              .fk("idRRA", "rra_processos", "id", tfCascade)
                              .semLog()
                              .add();
    // Two separate keys lead to formulas, one for calculation and one for validation, and two lead
    // to fp_eventos, one for the rule's own event and one for the 13th salary occurrence event.
    // Joins to these parents therefore need a distinct alias for each role. No unique key on event
    // and payment group is declared, so more than one rule can exist for the same pair.
    rh.fp_salario_variavel = Tab(db, "fp_salario_variavel", "Tabela salário variável")
                                 .campos(c_fp_salario_variavel)
                                 .fk("evento", "fp_eventos", "codigo")
                                 .fk("idGrupoPagamento", "fp_grupos_pagamento", "id")
                                 .fk("decimo_eventoOcorrencia", "fp_eventos", "codigo")
                                 .fk("codFormulaValidacao", "formulas", "codigo")
                                 .fk("codFormulaCalculo", "formulas", "codigo")
                                 .log("fp_salario_variavel")
                                 .add();
    // The formula is linked by its code, so it must exist in formulas before it can be chosen
    // here. Several rows are possible, and nothing in the table ranks them when their switches
    // overlap.
    rh.fp_config_salario_variavel = Tab(db, "fp_config_salario_variavel", "Tabela de configurações de salário variável")
                                        .campos(c_fp_config_salario_variavel)
                                        .fk("codFormula", "formulas", "codigo")
                                        .log("fp_config_salario_va")
                                        .add();
    // The link to the rule has no tfCascade, so remove these rows before deleting the rule itself.
    // The job is tied by code, while codEvento has no key of its own.
    rh.fp_salario_variavel_cargos = Tab(db, "fp_salario_variavel_cargos", "Tabela de cargos para salário variável")
                                        .campos(c_fp_salario_variavel_cargos)
                                        .fk("idSalarioVariavel", "fp_salario_variavel", "id")
                                        .fk("codCargo", "cargos", "codigo")
                                        .log("fp_salario_var_carg")
                                        .add();
    // Deleting a rule calls for the same cleanup here as in the table of jobs; the two are
    // independent, and a rule may have rows in both.
    rh.fp_salario_variavel_funcoes = Tab(db, "fp_salario_variavel_funcoes", "Tabela de funções para salário variável")
                                         .campos(c_fp_salario_variavel_funcoes)
                                         .fk("idSalarioVariavel", "fp_salario_variavel", "id")
                                         .fk("codFuncao", "funcoes", "codigo")
                                         .log("fp_salario_var_func")
                                         .add();
    // No unique key on the job code is declared, so test for an existing row before inserting, and
    // use an existence test rather than a join, since a repeated code would multiply the joined
    // rows.
    rh.fp_cargos_media = Tab(db, "fp_cargos_media", "Tabela de cargos para calcular pela média")
                             .campos(c_fp_cargos_media)
                             .fk("codCargo", "cargos", "codigo")
                             .log("fp_cargos_media")
                             .add();
    // Follows the same pattern as fp_cargos_media, including the possibility of repeated codes.
    rh.fp_funcoes_media = Tab(db, "fp_funcoes_media", "Tabela de funções para calcular pela média")
                              .campos(c_fp_funcoes_media)
                              .fk("codFuncao", "funcoes", "codigo")
                              .log("fp_funcoes_media")
                              .add();
    // None of the tables in this tree uses tfCascade. Delete from the bottom up: invoices and
    // producer processes, then producers and purchase processes, then purchases, and this row
    // last.
    rh.fp_aquisicao_producao_rural = Tab(db, "fp_aquisicao_producao_rural", "Aquisição de produção rural")
                                         .campos(c_fp_aquisicao_producao_rural)
                                         .fk("idEstabelecimento", "estabelecimentos", "id")
                                         .log("fp_aquis_prod_rural")
                                         .add();
    // One monthly record can have several purchases, normally separated by indAquisicao; the
    // database does not stop the same indicator from being repeated under one parent.
    rh.fp_aquisicao_producao_compras = Tab(db, "fp_aquisicao_producao_compras", "Aquisição de produção rural - Compra")
                                           .campos(c_fp_aquisicao_producao_compras)
                                           .fk("idProducaoRural", "fp_aquisicao_producao_rural", "id")
                                           .log("fp_aquis_prod_compra")
                                           .add();
    // Here idProcesso points to tabela_processos_judiciais, not to fp_processos as in
    // rra_processos, so ids from the two columns must not be mixed although the name is the same.
    // The suspension code has its own key, and no constraint checks that it belongs to the chosen
    // process.
    rh.fp_aquisicao_compras_processo =
        Tab(db, "fp_aquisicao_compras_processo", "Aquisição de produção rural - compras - processos")
            .campos(c_fp_aquisicao_compras_processo)
            .fk("idAquisicaoCompra", "fp_aquisicao_producao_compras", "id")
            .fk("idProcesso", "tabela_processos_judiciais", "id")
            .fk("idCodSuspensao", "info_suspensao_exigibilidade", "id")
            .log("fp_aquis_compras_prc")
            .add();
    // The producer is identified by a registration number and not by a foreign key, so the same
    // producer appears again under each purchase. Its log name differs from that of the purchase
    // processes only in the last letter, prd against prc.
    rh.fp_aquisicao_compras_produtor =
        Tab(db, "fp_aquisicao_compras_produtor", "Aquisição de produção rural - produtores")
            .campos(c_fp_aquisicao_compras_produtor)
            .fk("idAquisicaoCompra", "fp_aquisicao_producao_compras", "id")
            .log("fp_aquis_compras_prd")
            .add();
    // Invoices hang from the producer row, not from the purchase, so reaching the month of an
    // invoice takes three joins: producer, purchase and monthly record.
    rh.fp_aquisicao_produtores_nfs =
        Tab(db, "fp_aquisicao_produtores_nfs", "Aquisição de produção rural - produtores - notas fiscais")
            .campos(c_fp_aquisicao_produtores_nfs)
            .fk("idAquisicaoProdutor", "fp_aquisicao_compras_produtor", "id")
            .log("fp_aquis_prod_nfs")
            .add();
    // Uses the same two parents for process and suspension code as fp_aquisicao_compras_processo,
    // so a change to those references should be made in both tables.
    rh.fp_aquisicao_produtores_proc =
        Tab(db, "fp_aquisicao_produtores_proc", "Aquisição de produção rural - produtores - processos")
            .campos(c_fp_aquisicao_produtores_proc)
            .fk("idAquisicaoProdutor", "fp_aquisicao_compras_produtor", "id")
            .fk("idProcesso", "tabela_processos_judiciais", "id")
            .fk("idCodSuspensao", "info_suspensao_exigibilidade", "id")
            .log("fp_aquis_prod_proc")
            .add();
    // The unique code lets an integration be called by a stable name instead of a generated id
    // that may differ between databases. Changing a code therefore affects whatever configuration
    // refers to it by name.
    rh.fp_int_lancmto_rateio_qry =
        Tab(db, "fp_int_lancmto_rateio_qry", "Integração apropriação de custos (queries de integracao)")
            .campos(c_fp_int_lancmto_rateio_qry)
            .unq("codigo")
            .log("fp_int_lmto_rat_q")
            .add();
}
