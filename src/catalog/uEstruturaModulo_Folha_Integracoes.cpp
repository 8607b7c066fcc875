// Payroll GRRF, self-employed services, salary composition, integrations, criticisms, DARF and GPS.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Describes the payroll tables for termination guides, self-employed services, salary composition,
// accounting and cost integrations, calculation criticisms, DARF and GPS. Each constant array
// lists one table's columns, with type, size, requiredness, default, check and value list; the
// function at the end pairs each array with its keys, foreign keys, indexes and log setting. The
// value returned by each chain's closing add() is kept in the TEstruturaRH object it receives.
// Keys and foreign keys name columns by text, so renaming a column here means changing the
// matching strings in that function too.
constexpr Col c_fp_grrf_informacoes[] = {
    C("idRescisao", tcInt, NN, "Id da Rescisão"),
    C("reporVaga", tcChar, 1, NN, "Reposição de vaga").def("0").chk("chk_fp_grrf_inf_reporVaga").list(putSimNao),
    C("dataHomologacao", tcDate, "Data da homologação"),
    C("valorDissidio", tcDecimal, 13, 2, "Valor do dissídio").def("0.00"),
    C("remMesAnterior", tcDecimal, 13, 2, "Rem. mês anterior a rescisão").def("0.00"),
    C("remMesRescisao", tcDecimal, 13, 2, "Remuneração mês da rescisão").def("0.00"),
    C("remAvisoPrevio", tcDecimal, 13, 2, "Aviso prévio indenizado").def("0.00"),
    C("saldoFGTS", tcDecimal, 13, 2, "Saldo para fins rescisórios").def("0.00"),
    C("recolherRemMesAnterior", tcChar, 1, NN, "Recolher remessa mês anterior")
        .def("0")
        .chk("chk_fp_grrf_inf_RecRemMesAnt")
        .list(putSimNao),
};

// The width of codigo is mirrored by codPrestServico in fp_movim_autonomos, which points here
// through a foreign key. Both are tcChar of 3, so widen them together or longer codes will not fit
// the referencing column.
constexpr Col c_fp_tabela_prestServicos[] = {
    C("codigo", tcChar, 3, NN, "Cód prestação"),
    C("descricao", tcVarchar, 200, NN, "Desc prestação"),
};

// One row is one service rendered over a period. Two event codes refer to the same event table:
// evento is required, while eventoISS may be null when there is no ISS event, in which case
// aliquotaiss can stay at its 0.00 default. A tcDecimal of 6, 2 leaves four digits before the
// decimal point, so the column itself accepts rates above 100 and does not limit them to a
// percentage.
constexpr Col c_fp_movim_autonomos[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("dataInicio", tcDate, NN, "Dt inicial serviço"),
    C("dataFim", tcDate, NN, "Dt final serviço"),
    C("dataLancamento", tcTimeStamp, "Data e hora do lançamento"),
    C("valorServico", tcDecimal, 13, 2, NN, "Valor serviço").def("0.00"),
    C("dataPagamento", tcDate, "Data de pagamento"),
    C("descricaoServico", tcVarchar, 200, "Descrição serviço"),
    C("idProcesso", tcInt, NN, "Id processo fp"),
    C("codHierarquia", tcVarchar, 15, NN, "Cód empresa"),
    C("codDepartamento", tcVarchar, 13, "Cód depto"),
    C("evento", tcChar, 4, NN, "Cód evento serviço"),
    C("eventoISS", tcChar, 4, "Cód evento ISS"),
    C("aliquotaiss", tcDecimal, 6, 2, "Alíquota do ISS").def("0.00"),
    C("formaValor", tcChar, 1, NN, "Forma do valor")
        .def("B")
        .chk("chk_fp_movim_auton_formaValor")
        .list(putFormasLancamento),
    C("codPrestServico", tcChar, 3, "Cód prestação de serviço"),
    C("observacaoServico", tcVarchar, 1000, "Observação do serviço"),
    C("regimeCaixa", tcChar, 1, NN, "Indica se o RPA foi calculado em regime caixa").def("1"),
    C("aplicar_ded_legais", tcChar, 1, NN, "Aplicar apenas as deduções legais no cálculo do IRRF").def("0"),
};

// Holds one line per event of a service. Unlike the informed-events table below, it also carries
// origem, referencia and complemento. All three may be null, so readers must cope with a line that
// has only an event and a value.
constexpr Col c_fp_movim_autonomos_eventos[] = {
    C("idMovimAutonomo", tcInt, NN, "Id da prestação de serviço"),
    C("evento", tcChar, 4, NN, "Cód do evento"),
    C("origem", tcChar, 3, "Origem"),
    C("referencia", tcDecimal, 13, 2, "Referencia"),
    C("complemento", tcVarchar, 8, "Complemento"),
    C("valor", tcDecimal, 13, 2, NN, "Valor serviço").def("0.00"),
};

// Event and value are both required, and the value falls back to 0.00 when omitted. It is kept
// apart from fp_movim_autonomos_eventos, so the same service and event can appear in both tables
// with different values.
constexpr Col c_fp_movim_autonomos_info[] = {
    C("idMovimAutonomo", tcInt, NN, "Id da prestação de serviço"),
    C("evento", tcChar, 4, NN, "Cód do evento"),
    C("valor", tcDecimal, 13, 2, NN, "Valor serviço").def("0.00"),
};

// The two flags differ when nothing is supplied: proporcional defaults to 1 and
// finsComplementoSalario to 0, so a bare insert is prorated for absences but left out of the
// salary complement. proporcional is also nullable, and a default does not replace an explicit
// null, so readers can still meet one.
constexpr Col c_fp_pessoas_composicaoSalario[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID composição"),
    C("dataIncorporacao", tcDate, NN, "Dt incorporação salário"),
    C("valor", tcDecimal, 13, 2, "Valor composição salarial"),
    C("evento", tcChar, 4, NN, "Cód evento composição"),
    C("obs", tcText, "Observação composição salarial"),
    C("proporcional", tcChar, 1, "Proporcional aos afastamentos")
        .def("1")
        .chk("chk_fp_pes_compSal_proporc")
        .list(putSimNao),
    C("processamento", tcChar, 3, "Processamento").chk("chk_fp_pes_compSal_processam").list(putCalculosFixos),
    C("finsComplementoSalario", tcChar, 1, NN, "Faz parte para fins de complemento salarial")
        .def("0")
        .chk("chk_fp_pes_compSal_FinComSal")
        .list(putSimNao),
    C("dataLancamento", tcDate, "Dt lançamento composição salarial"),
};

// mes and ano are stored next to idCompetencia and all three are required. Nothing in the column
// list ties them together, so the code that writes a row has to keep them in agreement.
// codHierarquia and idGrupoPagamento are optional, so a row may name no company or no payment
// group.
constexpr Col c_fp_ctb_integracoes[] = {
    C("id", tcAutoInt, "ID"),
    C("idCompetencia", tcInt, NN, "Competência"),
    C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
    C("idGrupoPagamento", tcInt, "ID do Grupo de pagamento"),
    C("numeroDocumento", tcVarchar, 25, "Número do documento"),
    C("dataIntegracao", tcDate, "Data da integração"),
    C("tipoIntegracao", tcVarchar, 5, "Tipo da integração"),
    C("mes", tcInt, NN, "Mes"),
    C("ano", tcInt, NN, "Ano"),
    C("emp_numInscricao", tcVarchar, 14, "Numero de inscrição da empresa"),
    C("dataHoraIntegracao", tcDate, "Data e hora da integração"),
};

constexpr Col c_fp_ctb_lancamentos[] = {
    C("id", tcAutoInt, "ID"),
    C("idIntegracao", tcInt, NN, "Id da integração contábil"),
    C("evento", tcChar, 4, "Código do evento"),
    C("conta_cred", tcVarchar, 25, "Conta crédito"),
    C("codHistorico_cred", tcVarchar, 5, "Código histórico de crédito"),
    C("contaAuxiliar_cred", tcVarchar, 14, "Conta auxiliar crédito"),
    C("valor_cred", tcDecimal, 13, 2, NN, "Valor crédito").def("0.00"),
    C("conta_deb", tcVarchar, 25, "Conta débito"),
    C("contaAuxiliar_deb", tcVarchar, 14, "Conta auxiliar débito"),
    C("codHistorico_deb", tcVarchar, 5, "Código histórico de débito"),
    C("valor_deb", tcDecimal, 13, 2, NN, "Valor débito").def("0.00"),
    C("codCentroCusto", tcVarchar, 25, "Código centro de custo"),
    C("codUnidadeNegocio", tcVarchar, 3, "Código da unidade negócio"),
    C("codFilial", tcVarchar, 3, "Código da filial"),
    C("codEmpresa", tcVarchar, 3, "Código da empresa"),
    C("complemento", tcVarchar, 2000, "Complemento"),
};

// Follows the accounting header in its competence, company and payment group links, but
// nomeArquivo is required and has no default, so a row cannot be written before the file name is
// known. Names longer than 20 characters do not fit.
constexpr Col c_fp_cus_integracoes[] = {
    C("id", tcAutoInt, "ID"),
    C("idCompetencia", tcInt, NN, "Competência"),
    C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
    C("idGrupoPagamento", tcInt, "ID do Grupo de pagamento"),
    C("dataIntegracao", tcDate, "Data da integração"),
    C("mes", tcInt, NN, "Mes"),
    C("ano", tcInt, NN, "Ano"),
    C("nomeArquivo", tcVarchar, 20, NN, "Nome do arquivo"),
};

// valor is required and, unlike the accounting values, has no default, so each insert must supply
// it. The cost account and cost centre are also mandatory, whereas evento and codHierarquia may be
// null.
constexpr Col c_fp_cus_lancamentos[] = {
    C("id", tcAutoInt, "ID"),
    C("idIntegracao", tcInt, NN, "Id da integração de custo"),
    C("evento", tcChar, 4, "Código do evento"),
    C("codContaCusto", tcVarchar, 30, NN, "Código da conta de custo"),
    C("codCentroCusto", tcVarchar, 25, NN, "Código do centro de custo"),
    C("valor", tcDecimal, 13, 2, NN, "Valor do lançamento"),
    C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
};

// Only the process, the type and the description are required. idPessoa may be null, which allows
// a criticism about the process as a whole instead of one person. The text is limited to 500
// characters, so longer messages must be shortened before writing.
constexpr Col c_fp_calculado_criticas[] = {
    C("id", tcAutoInt, "ID"),
    C("idProcesso", tcInt, NN, "Id do processo"),
    C("idPessoa", tcInt, "Id da pessoa"),
    C("codDepartamento", tcVarchar, 13, "Código do departamento"),
    C("codCargo", tcChar, 4, "Código do cargo"),
    C("tipoCritica", tcChar, 1, NN, "Tipo da crítica"),
    C("descricaoCritica", tcVarchar, 500, NN, "Descrição da crítica"),
    C("codCritica", tcChar, 3, "Código da crítica"),
};

// Process, person, process type and description are all required and none has a default, so an
// occurrence must be complete when inserted. The description holds at most 200 characters, less
// than the 500 allowed for a criticism.
constexpr Col c_fp_calculado_alt_ocorrencias[] = {
    C("id", tcAutoInt, "ID"),
    C("idProcesso", tcInt, NN, "Id do processo"),
    C("idPessoa", tcInt, NN, "Id da pessoa"),
    C("tipoProcesso", tcChar, 3, NN, "Identificação do processo realizado"),
    C("descricaoOcorrencia", tcVarchar, 200, NN, "Detalhe da alteração do processo"),
};

// The amounts are independent columns, each defaulting to 0.00, and valor_total is not derived
// from the others here. With principal 100.00, fine 2.00 and interest 1.00, the writer has to
// store 103.00 itself; omitting it leaves 0.00. Account numbers and codes are character columns,
// which preserves leading zeros.
constexpr Col c_fp_darf_integracao[] = {
    C("codhierarquia", tcVarchar, 15, NN, "Código da hierarquia"),
    C("competencia", tcChar, 6, NN, "Competência de apuração"),
    C("codlayout", tcChar, 4, NN, "Código do layout"),
    C("emp_nome", tcVarchar, 70, "Nome da empresa"),
    C("emp_tipoInscricao", tcChar, 1, "Tipo de inscrição da empresa"),
    C("emp_numInscricao", tcVarchar, 14, "Numero de inscrição da empresa"),
    C("emp_banco_codigo", tcChar, 3, "Código do banco da empresa"),
    C("emp_agencia_codigo", tcChar, 4, "Código da agência da empresa"),
    C("emp_conta_numero", tcChar, 15, "Código da conta da empresa"),
    C("emp_conta_dv", tcChar, 1, "Dígito da conta da empresa"),
    C("tipo_darf", tcChar, 1, NN, "Tipo Darf").chk("chk_fp_darf_integ_TipoDarf").list(putTiposDARF),
    C("referencia", tcVarchar, 17, NN, "Número de Referência"),
    C("codigo_receita", tcChar, 4, "Código da receita"),
    C("inf_complementares", tcVarchar, 40, "Informações Complementares"),
    C("nosso_numero", tcVarchar, 11, "Número do Pagamento no Banco"),
    C("codigo_ocorrencia", tcChar, 2, "Código da Ocorrência (Movimento)")
        .chk("chk_fp_darf_integ_CodOcor")
        .list(putCodigosTipoMovimento),
    C("periodo_apuracao", tcDate, "Período de apuração"),
    C("data_gravacao", tcDate, "Data da Gravacao da Transação"),
    C("data_credito", tcDate, "Data do crédito ao favorecido"),
    C("data_vencimento", tcDate, "Data de vencimento da receita"),
    C("valor_principal", tcDecimal, 13, 2, "Valor Principal").def("0.00"),
    C("valor_multa", tcDecimal, 13, 2, "Valor da Multa").def("0.00"),
    C("valor_juros", tcDecimal, 13, 2, "Valor dos Juros").def("0.00"),
    C("valor_total", tcDecimal, 13, 2, "Valor total a pagar").def("0.00"),
    C("check_horizontal", tcVarchar, 20, "Cheque Horizontal"),
};

// Close to the DARF layout but not interchangeable with it: there is no company registration type,
// reference number, assessment period or due date, and the amounts are split into INSS, other
// entities and additions. The amount to pay is valor_credito, not valor_total, so code shared by
// both tables must map that name.
constexpr Col c_fp_gps_integracao[] = {
    C("codhierarquia", tcVarchar, 15, NN, "Código da hierarquia"),
    C("competencia", tcChar, 6, NN, "Competência de apuração"),
    C("codlayout", tcChar, 4, NN, "Código do layout"),
    C("emp_nome", tcVarchar, 70, "Nome da empresa"),
    C("emp_numInscricao", tcVarchar, 14, "Numero de inscrição da empresa/Identificador"),
    C("emp_banco_codigo", tcChar, 3, "Código do banco da empresa"),
    C("emp_agencia_codigo", tcChar, 4, "Código da agência da empresa"),
    C("emp_conta_numero", tcChar, 15, "Código da conta da empresa"),
    C("emp_conta_dv", tcChar, 1, "Dígito da conta da empresa"),
    C("tipo_documento", tcChar, 1, "Tipo de documento"),
    C("codigo_pagamento", tcChar, 4, "Código de Pagamento").chk("fp_gps_integ_codPagto").list(putSefipCodigoPagamento),
    C("inf_complementares", tcVarchar, 40, "Informações Complementares"),
    C("nosso_numero", tcVarchar, 11, "Número do Pagamento no Banco"),
    C("codigo_ocorrencia", tcChar, 2, "Código da Ocorrência (Movimento)")
        .chk("fp_gps_integ_codOcor")
        .list(putCodigosTipoMovimento),
    C("data_gravacao", tcDate, "Data da Gravacao da Transação"),
    C("data_credito", tcDate, "Data do crédito ao favorecido"),
    C("valor_inss", tcDecimal, 13, 2, "Valor INSS").def("0.00"),
    C("valor_outras", tcDecimal, 13, 2, "Valor de Outras Entidades").def("0.00"),
    C("valor_juros", tcDecimal, 13, 2, "Valor ATM/Multa e Juros").def("0.00"),
    C("valor_credito", tcDecimal, 13, 2, "Valor total a pagar").def("0.00"),
    C("check_horizontal", tcVarchar, 20, "Cheque Horizontal"),
};

// The first six columns form the primary key and are therefore all required; tipoDocumento falls
// back to A when omitted. idFerias and idRescisao stay outside the key and may be null, since a
// row need not come from a vacation or a termination.
constexpr Col c_fp_darf_informacoes[] = {
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("tpProcOrigem", tcChar, 3, NN, "Origem evento calculado"),
    C("idProcOrigem", tcInt, NN, "ID do processo fp"),
    C("tipoDocumento", tcChar, 1, NN, "Tipo do documento do darf").def("A"),
    C("mes", tcInt, NN, "Mês da competência"),
    C("ano", tcInt, NN, "Ano da competência"),
    C("idFerias", tcInt, "ID férias"),
    C("idRescisao", tcInt, "Id rescisão"),
};

} // namespace

// Each table is built by one chain that ends in add(), and that result is assigned to the matching
// member of rh. Chains without pk() belong to tables that have a tcAutoInt id column. Referenced
// tables defined here come before those that point to them, as with the service register and the
// services; keep that order when adding tables. Others, such as pessoas, fp_eventos and
// hierarquias, are referred to by name only.
void folhaGrrfIntegracoes(TEstruturaRH& rh)
{
    // fEstrutura is dereferenced without a test, so it must already point to a database
    // description when this function is called. All the chains below register into this one
    // object.
    TDatabase& db = *rh.fEstrutura;
    // idRescisao is both primary key and foreign key, which gives a termination at most one row of
    // GRRF data. The cascade makes that row follow its termination instead of blocking the
    // removal.
    rh.fp_grrf_informacoes = Tab(db, "fp_grrf_informacoes", "Informações da GRRF")
                                 .campos(c_fp_grrf_informacoes)
                                 .pk("idRescisao")
                                 .fk("idRescisao", "rescisoes", "id", tfCascade)
                                 .log("fp_grrf_informacoes")
                                 .add();
    // Defined ahead of fp_movim_autonomos, whose codPrestServico refers to this key. The log name
    // is a shortened form of the table name; the log names in this function stay within 20
    // characters, so keep new ones short and distinct.
    rh.fp_tabela_prestServicos = Tab(db, "fp_tabela_prestServicos", "Cadastro de prestação de serviço")
                                     .campos(c_fp_tabela_prestServicos)
                                     .pk("codigo")
                                     .log("fp_tabela_prestservi")
                                     .add();
    // No cascade is given on these links, so do not count on services disappearing along with a
    // person or process. Nullable links such as codDepartamento, eventoISS and codPrestServico are
    // checked only when filled. The index names join column and table and are cut at 26
    // characters: idProcesso plus fp_movim_autonomos gives idProcessofp_movim_autonom.
    rh.fp_movim_autonomos = Tab(db, "fp_movim_autonomos", "Colaboradores - Prestações de serviços")
                                .campos(c_fp_movim_autonomos)
                                .fk("idPessoa", "pessoas", "id")
                                .fk("idProcesso", "fp_processos", "id")
                                .fk("codHierarquia", "hierarquias", "codigo")
                                .fk("codDepartamento", "departamentos", "codigo")
                                .fk("evento", "fp_eventos", "codigo")
                                .fk("eventoISS", "fp_eventos", "codigo")
                                .fk("codPrestServico", "fp_tabela_prestServicos", "codigo")
                                .idx("idPessoa", "idPessoafp_movim_autonomos")
                                .idx("idProcesso", "idProcessofp_movim_autonom")
                                .log("fp_movim_autonomos")
                                .add();
    // The composite key allows an event once per service: service 10 may hold events 0001 and
    // 0002, but a second 0001 is refused, so repeated amounts must be summed or updated. The
    // declared foreign key covers evento, and semLog() takes the place of the log name used by the
    // informed events.
    rh.fp_movim_autonomos_eventos = Tab(db, "fp_movim_autonomos_eventos", "Eventos das prestações de serviços")
                                        .campos(c_fp_movim_autonomos_eventos)
                                        .pk("idMovimAutonomo, evento")
                                        .fk("evento", "fp_eventos", "codigo")
                                        .semLog()
                                        .add();
    // Same key shape as the table above, so informed and resulting events of a service can be
    // matched on idMovimAutonomo and evento. This one does name a log. Its name ends in _i, which
    // keeps it distinct from that of fp_movim_autonomos.
    rh.fp_movim_autonomos_info = Tab(db, "fp_movim_autonomos_info", "Eventos informados nas prestações de serviços")
                                     .campos(c_fp_movim_autonomos_info)
                                     .pk("idMovimAutonomo, evento")
                                     .fk("evento", "fp_eventos", "codigo")
                                     .log("fp_movim_autonomos_i")
                                     .add();
    // Uniqueness covers person, event and processamento, so person 7 can have event 0010 once for
    // each of two processings. dropIdx names the narrower pair; a unique index on that pair would
    // refuse the second row. dataIncorporacao is not in the rule, so a new date alone does not
    // permit another row. processamento is nullable, and how null values compare in a unique index
    // depends on the database engine.
    rh.fp_pessoas_composicaoSalario = Tab(db, "fp_pessoas_composicaoSalario", "Colaboradores - Composição salarial")
                                          .campos(c_fp_pessoas_composicaoSalario)
                                          .fk("evento", "fp_eventos", "codigo")
                                          .fk("idPessoa", "pessoas", "id")
                                          .dropIdx("idPessoa, evento")
                                          .unq("idPessoa, evento, processamento")
                                          .idx("idPessoa", "idPessoafp_pessoas_composi")
                                          .log("fp_pessoas_composica")
                                          .add();
    // Header of the accounting lines, defined before them because they refer to its ID. No
    // uniqueness rule is set on competence, company or group, so the same combination can be
    // integrated more than once, each time with its own id.
    rh.fp_ctb_integracoes = Tab(db, "fp_ctb_integracoes", "Informações das integrações contábeis")
                                .campos(c_fp_ctb_integracoes)
                                .fk("idCompetencia", "competencias", "ID")
                                .fk("codHierarquia", "hierarquias", "codigo")
                                .fk("idGrupoPagamento", "fp_grupos_pagamento", "ID")
                                .log("fp_ctb_integracoes")
                                .add();
    // The link to the header has no cascade, unlike the cost lines further down. Code that removes
    // an accounting integration should deal with its lines first. Accounts, cost centre and branch
    // are plain text here, with no foreign key to check them.
    rh.fp_ctb_lancamentos = Tab(db, "fp_ctb_lancamentos", "Informações dos lançamentos das integrações contábeis")
                                .campos(c_fp_ctb_lancamentos)
                                .fk("idIntegracao", "fp_ctb_integracoes", "ID")
                                .fk("evento", "fp_eventos", "codigo")
                                .log("fp_ctb_lancamentos")
                                .add();
    // Has the same three links as the accounting header, and likewise accepts several integrations
    // for one competence. Deleting a row here reaches further, because its lines are attached with
    // a cascade.
    rh.fp_cus_integracoes = Tab(db, "fp_cus_integracoes", "Informações das integrações de custos")
                                .campos(c_fp_cus_integracoes)
                                .fk("idCompetencia", "competencias", "ID")
                                .fk("codHierarquia", "hierarquias", "codigo")
                                .fk("idGrupoPagamento", "fp_grupos_pagamento", "ID")
                                .log("fp_cus_integracoes")
                                .add();
    // The cascade on idIntegracao makes the lines go with their header, so removing an integration
    // clears its entries in one step. evento and codHierarquia have no cascade and are checked
    // only when filled.
    rh.fp_cus_lancamentos = Tab(db, "fp_cus_lancamentos", "Informações dos lançamentos das integrações de custo")
                                .campos(c_fp_cus_lancamentos)
                                .fk("idIntegracao", "fp_cus_integracoes", "ID", tfCascade)
                                .fk("evento", "fp_eventos", "codigo")
                                .fk("codHierarquia", "hierarquias", "codigo")
                                .log("fp_cus_lancamentos")
                                .add();
    // Criticisms follow both parents: removing either the person or the process takes them along.
    // A row without a person depends on its process alone. Both link columns are indexed for
    // lookups from either side, and semLog() is used instead of a log name.
    rh.fp_calculado_criticas = Tab(db, "fp_calculado_criticas", "Tabela de críticas/advertências do calculo")
                                   .campos(c_fp_calculado_criticas)
                                   .fk("idPessoa", "pessoas", "id", tfCascade)
                                   .fk("idProcesso", "fp_processos", "ID", tfCascade)
                                   .idx("idPessoa", "idPessoafp_calculado_criti")
                                   .idx("idProcesso", "idProcessofp_calculado_cri")
                                   .semLog()
                                   .add();
    // Declares neither foreign keys nor extra indexes, so idProcesso and idPessoa are stored as
    // plain numbers and a row does not depend on its process or person still existing. Unlike the
    // criticisms, this table names a log.
    rh.fp_calculado_alt_ocorrencias =
        Tab(db, "fp_calculado_alt_ocorrencias", "Tabela de alteração de calculo bloqueado por pessoas")
            .campos(c_fp_calculado_alt_ocorrencias)
            .log("fp_calculado_alt_oco")
            .add();
    // The key is company plus competence, so each company has one DARF row per competence. Neither
    // codigo_receita nor tipo_darf takes part: a second row for the same pair is refused even when
    // its revenue code differs. The layout is required and must exist in layouts.
    rh.fp_darf_integracao = Tab(db, "fp_darf_integracao", "Integração bancária DARF")
                                .campos(c_fp_darf_integracao)
                                .pk("codHierarquia, competencia")
                                .fk("codHierarquia", "hierarquias", "codigo")
                                .fk("codLayout", "layouts", "codigo")
                                .log("fp_darf_integracao")
                                .add();
    // Uses the same key as the DARF integration, giving one GPS row per company and competence
    // whatever the payment code. Being separate tables, a DARF and a GPS for the same pair do not
    // collide.
    rh.fp_gps_integracao = Tab(db, "fp_gps_integracao", "Integração bancária GPS")
                               .campos(c_fp_gps_integracao)
                               .pk("codHierarquia, competencia")
                               .fk("codHierarquia", "hierarquias", "codigo")
                               .fk("codLayout", "layouts", "codigo")
                               .log("fp_gps_integracao")
                               .add();
    // The key includes tipoDocumento, so one person, process and month can have a row of type A
    // and another of a different type, but not two of type A. Rows tied to a vacation or a
    // termination follow it through the cascade, while the links to the person and the process
    // have none. Since idFerias and idRescisao are outside the key, changing only those does not
    // make a new row possible.
    rh.fp_darf_informacoes = Tab(db, "fp_darf_informacoes", "Informações de geração da guia Darf")
                                 .campos(c_fp_darf_informacoes)
                                 .pk("idPessoa, tpProcOrigem, idProcOrigem, tipoDocumento, mes, ano")
                                 .fk("idPessoa", "pessoas", "id")
                                 .fk("idProcOrigem", "fp_processos", "id")
                                 .fk("idferias", "ferias", "ID", tfCascade)
                                 .fk("idRescisao", "rescisoes", "ID", tfCascade)
                                 .log("fp_darf_informacoes")
                                 .add();
}
