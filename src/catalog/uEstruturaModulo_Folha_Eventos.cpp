// Payroll reference tables: minimum wage, day and meal-voucher tables, events and payment groups.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Declares the payroll reference tables in two stages. Constant arrays give each column its name,
// type, label and, where needed, size, default, check name and list of choices. folhaEventosGrupos
// then passes each array to a Tab chain that adds keys, references and a log name, and keeps the
// result of add() in a member of rh. Tables and columns are tied together by plain strings, so a
// rename has to be made in the array and in each chain that quotes the name. fp_eventos is the hub
// and is declared before the tables that reference its codigo.
constexpr Col c_fp_salario_minimo[] = {
    C("ano", tcInt, NN, "Ano sal mínimo"),
    C("mes", tcInt, NN, "Mês sal mínimo").chk("CHK_fp_salario_minimo_mes").list(putMeses),
    C("salarioMinimo", tcDecimal, 13, 2, NN, "Valor sal mínimo"),
};

// The tcAutoInt ID identifies a row, so the chain for this table names no key of its own and keeps
// descricao unique instead. inativo has no default here, so a row inserted without it holds null
// rather than a status.
constexpr Col c_fp_tabela_dias[] = {
    C("ID", tcAutoInt, "ID tab dias"),
    C("descricao", tcVarchar, 15, NN, "Nome tab dias"),
    C("dias", tcInt, NN, "Qtd. tab dias"),
    C("inativo", tcChar, 1, "Situação da tabela de dias"),
};

// formaCalculo chooses between percentage and value, starts as P and takes its choices from
// putTipoDesconto. percentual is optional, so a row can say P and still have a null percentual;
// readers must be ready for that. The default 0.0000 is written with the same four decimals as
// valorunitario. tipo starts as VR but has no check, so other two-character item types fit in the
// same table.
constexpr Col c_fp_tabela_vr[] = {
    C("ID", tcAutoInt, "ID vale refeição"),
    C("tipo", tcChar, 2, NN, "Tipo do item").def("VR"),
    C("descricao", tcVarchar, 20, NN, "Nome vale refeição"),
    C("valorunitario", tcDecimal, 12, 4, NN, "Valor unitário vale ref.").def("0.0000"),
    C("percentual", tcDecimal, 10, 2, "% Desconto vale refeição"),
    C("formaCalculo", tcChar, 1, NN, "Indicador calc. (percentual ou valor)")
        .def("P")
        .chk("chk_fp_tabela_vr_formaCalculo")
        .list(putTipoDesconto),
};

// codigo is a four-character code, not a generated number, and the event columns that point here
// repeat tcChar 4; widening it means widening them all. Each incidence column with a check has its
// own choice list: baseIRRF uses putIncidenciasIrrf while basePrevSocial uses putIncidencias, so a
// code valid in one may mean nothing in the other. Defaults are given as text even for numbers, as
// in estagioCalculo. Columns without default or check, such as basePIS, baseRAIS and inativo, can
// stay null, which readers must tell apart from a stored code.
constexpr Col c_fp_eventos[] = {
    C("codigo", tcChar, 4, NN, "Cód evento"),
    C("codLegado", tcVarchar, 30, "Código legado eSocial do evento"),
    C("nome", tcVarchar, 30, NN, "Nome evento"),
    C("tipo", tcChar, 1, NN, "Tipo evento").chk("chk_fp_eventos_tipo").list(putTipoEvento),
    C("subTipo", tcChar, 1, "Subtipo do evento").def("V").chk("chk_fp_eventos_subTipo").list(putBaseInformativo),
    C("coeficiente", tcDecimal, 9, 4, NN, "Coeficiente evento").def("1.0000"),
    C("referencia", tcChar, 1, NN, "Referencia evento").def("V").chk("chk_fp_eventos_referencia").list(putReferencia),
    C("basePrevSocial", tcChar, 1, NN, "Base prev social evento").chk("chk_fp_eventos_PrevSocial").list(putIncidencias),
    C("basePrevPropria", tcChar, 1, NN, "Base prev própria evento")
        .def("N")
        .chk("chk_fp_eventos_PrevPropria")
        .list(putIncidencias),
    C("baseIRRF", tcChar, 1, NN, "Base IRRF evento").chk("chk_fp_eventos_BaseIRRF").list(putIncidenciasIrrf),
    C("baseFGTS", tcChar, 2, NN, "Base FGTS evento").def("00").chk("chk_fp_eventos_BaseFGTS").list(putIncidenciasFGTS),
    C("basePIS", tcChar, 2, "Base PIS evento"),
    C("baseRAIS", tcChar, 1, "Base RAIS evento"),
    C("baseSalarioFamilia", tcChar, 1, "Base sal família evento").def("N").chk("chk_fp_eventos_SalFam").list(putSimNao),
    C("baseContribSindical", tcChar, 2, "Base contrib sindical")
        .def("N")
        .chk("chk_fp_eventos_ContribSind")
        .list(putIncidenciaCS),
    C("baseValeTransporte", tcChar, 1, "Base vale transporte")
        .def("N")
        .chk("chk_fp_eventos_ValeTransp")
        .list(putSimNao),
    C("valorMinimo", tcDecimal, 13, 2, "Valor mín evento").def("0.00"),
    C("valorMaximo", tcDecimal, 13, 2, "Valor máx evento").def("0.00"),
    C("imprimeReciboPag", tcChar, 1, "Evento impresso nos recibos")
        .def("1")
        .chk("chk_fp_eventos_ImpRecPag")
        .list(putSimNao),
    C("imprimeFolhaPag", tcChar, 1, "Evento impresso na folha")
        .def("1")
        .chk("chk_fp_eventos_ImpFolPag")
        .list(putSimNao),
    C("descricao", tcText, "Desc detalhada evento"),
    C("codFormulaCalculo", tcChar, 4, "Cód fórmula cálculo"),
    C("codFormulaValidacao", tcChar, 4, "Cód fórmula validação"),
    C("prioridade", tcInt, "Prioridade cálculo evento"),
    C("abrangencia", tcChar, 1, NN, "Abrangência cálculo evento")
        .def("I")
        .chk("chk_fp_eventos_abrangencia")
        .list(putAbrangenciaEvento),
    C("complemento", tcVarchar, 8, "Complemento cálculo"),
    C("estagioCalculo", tcInt, NN, "Estágio de cálculo").def("200"),
    C("processos", tcVarchar, 60, "Processos p/ cálculo abrang. coletiva"),
    C("pessoasTipo", tcVarchar, 10, "Tipos de contratos a calcular"),
    C("calculoProporcional", tcChar, 1, NN, "Cálculo proporcional ao número de dias")
        .def("0")
        .chk("chk_fp_eventos_CalcProp")
        .list(putSimNao),
    C("calculoIntegral", tcChar, 1, NN, "Cálculo integral dos afastados")
        .def("0")
        .chk("chk_fp_eventos_CalcInt")
        .list(putSimNao),
    C("calculoMovimentacao", tcChar, 1, NN, "Movimentação a ser calculada o fixo")
        .def("E")
        .chk("chk_fp_eventos_calcMovto")
        .list(putCalculoMovimentacao),
    C("codigoHomolognet", tcVarchar, 3, "Código utilizando no homolognet"),
    C("identTabRubrica", tcChar, 8, "Identificador da tabela de rubricas no âmbito do empregador"),
    C("codeSocial", tcVarchar, 6, "Código do grupo de classificação do eSocial"),
    C("codeSocialPrevidencia", tcVarchar, 2, "Código de Incidencia de Previdencia Social do eSocial"),
    C("codeSocialIRRF", tcVarchar, 4, "Código de Incidencia de IRRF do eSocial"),
    C("codIncCPRP", tcVarchar, 2, "Incidência das contribuições do RPPS/regime militar"),
    C("tetoRemun", tcVarchar, 1, "Indicativo de composição do teto remuneratório"),
    C("esocial_status", tcInt, 3, NN, "Código de Status do eSocial").def("0"),
    C("inativo", tcChar, 1, "Situação do evento"),
};

// Links an event to a suspension of enforceability. tipo tells which tax the link is for, so one
// event may point to the same idSuspensao once for each tipo. extDecisao may stay null.
constexpr Col c_fp_eventos_processos_cpir[] = {
    C("id", tcAutoInt, "Identificação única do registro"),
    C("codEvento", tcChar, 4, NN, "Identificação da rubrica/evento"),
    C("tipo", tcChar, 1, NN, "Tipo de incidência (CP, IRRF ou PIS/PASEP)"),
    C("idSuspensao", tcInt, NN, "Identificação da suspensão de exigibilidade"),
    C("extDecisao", tcVarchar, 1, "Extensão da decisão"),
};

// The FGTS counterpart of the table above. It needs no tipo because it deals with a single charge,
// and it points to a judicial process instead of a suspension.
constexpr Col c_fp_eventos_processos_fgts[] = {
    C("id", tcAutoInt, "Identificação única do registro"),
    C("codEvento", tcChar, 4, NN, "Identificação da rubrica/evento"),
    C("idProcesso", tcInt, NN, "Identificação do processo"),
};

// Many-to-many link between events and movements: one event can list several movement codes, and
// one movement can appear under several events. Both codes keep the type and width used for them
// in the other tables here, tcChar 4 and tcVarchar 2.
constexpr Col c_fp_eventos_movimentacoes[] = {
    C("ID", tcAutoInt, "ID"),
    C("CodEvento", tcChar, 4, NN, "Cód evento"),
    C("codMovimentacao", tcVarchar, 2, NN, "Código da movimentação"),
};

// One row holds the calculation policy of a payment group, mostly as one-character switches with a
// default, so a new group works from a known starting policy. Changing a default alters what new
// groups get when the column is left out, not the rows already stored. By their labels,
// adiant_diastrab 5 and adiant_diaReferencia 15 go together: counting both ends, someone who
// starts on day 11 has five days by day 15, and someone who starts on day 12 has four.
// adiant13_Percentual starts at 50.00, whereas adiant_Percentual has no default and can be null.
constexpr Col c_fp_grupos_pagamento[] = {
    C("ID", tcAutoInt, "ID"),
    C("nome", tcVarchar, 50, NN, "Nome do grupo"),
    C("baseProcessoVales", tcChar, 1, NN, "Base de processo de vales")
        .def("D")
        .chk("chk_fp_grp_pagto_BasProVal")
        .list(putBaseProcessoVale),
    C("tipoFolha", tcChar, 1, NN, "Tipo da folha")
        .def("M")
        .chk("chk_fp_grp_pagto_TipoFol")
        .list(putOpcoesFolhaPagamento),
    C("regime_ir", tcChar, 1, NN, "Regime de tributação de irrf").def("X"),
    C("pensao_naoRecalcular", tcChar, 1, NN, "Não recalcular IRRF entre as pensões")
        .def("0")
        .chk("chk_fp_grp_pagto_PenNaoRec")
        .list(putSimNao),
    C("variosAdiantamentos", tcChar, 1, "Vários adiantamentos")
        .def("0")
        .chk("chk_fp_grp_pagto_VarAdiant")
        .list(putSimNao),
    C("descValeTranspPorUso", tcChar, 1, "Vale transp. p/ vales utilizados")
        .def("0")
        .chk("chk_fp_grp_pagto_descVTUso")
        .list(putDescVTPorUso),
    C("avosPropAteDezembro", tcChar, 1, "Calcular avos prop. até dezembro")
        .def("0")
        .chk("chk_fp_grp_pagto_AvoProDez")
        .list(putSimNao),
    C("adiant_diastrab", tcInt, NN, "Dias trabalhados até o dia de referência para pagar o adiantamentos").def("5"),
    C("adiant_diaReferencia", tcInt, NN, "Dia de referência para considerar o pagamento do adiantamento").def("15"),
    C("adiant_Percentual", tcDecimal, 13, 2, "Percentual de adiantamento"),
    C("adiant13_SalVariavel", tcChar, 1, "Salário variável no adt 13º")
        .def("1")
        .chk("chk_fp_grp_pagto_Adi13SalVar")
        .list(putSimNao),
    C("arred_Valor", tcDecimal, 13, 2, "Valor do arredondamento"),
    C("salarioProporcionalDiasMes", tcChar, 1, "Salário proporcional aos dias do mês").def("0"),
    C("licencaRemunerada_controla", tcChar, 1, "Controla licença prêmio")
        .def("0")
        .chk("chk_fp_grp_pagto_LRContr")
        .list(putSimNao),
    C("licencaRemunerada_aquisicao", tcInt, "Tempo para aquisição da licença remunerada"),
    C("licencaRemunerada_gozo", tcInt, "Tempo de gozo da licença remunerada"),
    C("licencaRemunerada_faltas", tcInt, "Número máximo de faltas"),
    C("licencaRemunerada_suspensoes", tcInt, "Número máximo de suspensoes"),
    C("salarioVariavel_discriminar", tcChar, 1, "Discriminar salário variável")
        .def("1")
        .chk("chk_fp_grp_pagto_SalVarDis")
        .list(putSimNao),
    C("licencaRemunerada_codMov", tcVarchar, 2, "Código da movimentação de licença remunerada"),
    C("ferias_proporcionaisDiasMes", tcChar, 1, NN, "Calcular férias proporcionais aos dias do mês")
        .def("1")
        .chk("chk_fp_grp_pagto_FerDiaMes")
        .list(putSimNao),
    C("ferias_calculoPartido", tcChar, 1, NN, "Calcular férias partidas")
        .def("0")
        .chk("chk_fp_grp_pagto_FerCalPar")
        .list(putSimNao),
    C("adiant13_Percentual", tcDecimal, 13, 2, NN, "Percentual de adt 13º salário").def("50.00"),
    C("ferias_regime", tcChar, 1, "Tipo de regime para cálculo de férias partidas")
        .def("1")
        .chk("chk_fp_grp_pagto_FerReg")
        .list(putRegimeFeriasPartidas),
    C("provisao13_janeiroNovembro", tcChar, 1, "Provisão de janeiro à novembro")
        .def("0")
        .chk("chk_fp_grp_pagto_Prov13JN")
        .list(putSimNao),
    C("provisao13_baixaAdiant", tcChar, 1, "Indica se será baixado o adt. 13º salário na provisão")
        .def("1")
        .chk("chk_fp_grp_pagto_prov13_baiAdi")
        .list(putProvisao13),
    C("ferias_diferencaAutomatica", tcChar, 1, NN,
      "Calcular diferença de férias(reajuste salarial) automático na folha")
        .def("1")
        .chk("chk_fp_grp_pagto_FerDifAut")
        .list(putSimNao),
    C("acumularIRRFPorCpf", tcChar, 1, "Acumular bases de IRRF por CPF em múltiplos vínculos")
        .def("1")
        .chk("chk_fp_grp_pagto_AcumIRRF")
        .list(putSimNao),
    C("acumularINSSPorCpf", tcChar, 1, "Acumular bases de INSS por CPF em múltiplos vínculos")
        .def("1")
        .chk("chk_fp_grp_pagto_AcumINSS")
        .list(putSimNao),
    C("baseCalcSalMinimo", tcChar, 1, "Calcular remuneração mínima da categoria ")
        .def("0")
        .chk("chk_fp_grp_pagto_BasSalMin")
        .list(putSimNao),
    C("salarioVariavelMesRescisao", tcChar, 1, "Considerar o mês de rescisão para cálculo do salário variável")
        .def("0")
        .chk("chk_fp_grp_pagto_SalVarMesRes")
        .list(putSimNao),
    C("adiant13_baseSalMesAnterior", tcChar, 1, "Base do salário fixo do mês anterior ")
        .def("0")
        .chk("chk_fp_grp_pagto_Adt13MesAnt")
        .list(putSimNao),
    C("adiant13_apenasNaoReceberam", tcChar, 1, "Pagar adiantamento de 13º apenas apara os que não receberam")
        .def("0")
        .chk("chk_fp_grp_pagto_Adt13NRec")
        .list(putSimNao),
    C("IdadeAbonoFamilia", tcInt, "Idade Máxima para abono família"),
    C("descontarAdtPeloLiquido", tcChar, 1, "Descontar o adiantamento pelo valor líquido.")
        .def("0")
        .chk("chk_fp_grp_pagto_AdtPelLiq")
        .list(putSimNao),
    C("provApenasAdicFerias", tcChar, 1, NN, "Calcular provisão de férias apenas do adicional")
        .def("0")
        .chk("chk_fp_grp_pagto_ProAdiFer")
        .list(putSimNao),
    C("ferias_apenasAdicional", tcChar, 1, NN, "Calcular apenas adicional de férias")
        .def("1")
        .chk("chk_fp_grp_pagto_FerAdic")
        .list(putSimNao),
    C("ferias_adiantamentoAdicional", tcChar, 1, NN, "Calcular adiantamento de adicional de férias")
        .def("1")
        .chk("chk_fp_grp_pagto_FerAdtAdic")
        .list(putSimNao),
    C("ferias_dobro", tcChar, 1, NN, "Calcular férias em dobro")
        .def("1")
        .chk("chk_fp_grp_pagto_FerDob")
        .list(putSimNao),
    C("ferias_dobro_salval", tcChar, 1, NN, "Calcular férias em dobro com salário variável")
        .def("1")
        .chk("chk_fp_grp_pagto_FerDobSalVal")
        .list(putSimNao),
    C("gatec_fun_tipo", tcChar, 1, "Codigo GAtec FUN_TIPO").def("C"),
    C("gatec_fun_tp", tcChar, 1, "Código GAtec FUN_TP").def("C"),
    C("calculo_adto13ferias", tcChar, 1, NN, "Cálculo de adiantamento do 13º salário nas férias").def("0"),
    C("percentual_adto13ferias", tcDecimal, 13, 2, "Percentual de adiantamento do 13º salário nas férias").def("0.00"),
    C("percentual_adto13folha", tcDecimal, 13, 2,
      "Percentual de adiantamento do 13º salário na folha do mês das férias")
        .def("0.00"),
    C("feriado_desconta", tcChar, 1, NN, "Em caso de falta não justificada, havendo feriado, desconta?").def("1"),
    C("idRPPS", tcInt, "Id da tabela RPPS"),
    C("inativo", tcChar, 1, "Inativo").def("0").chk("chk_query_inativo").list(putStatusNumerico),
};

// Maps a reference key (chave) to an event within one payment group, so that the same chave can
// lead to different events in different groups. evento is optional: a chave may be present with no
// event chosen, and a lookup has to handle that null.
constexpr Col c_fp_grupos_pagamento_eventos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idGrupoPagamento", tcInt, NN, "Id grupo colaborador"),
    C("chave", tcVarchar, 35, NN, "Chave de referência do evento"),
    C("evento", tcChar, 4, "Evento"),
};

} // namespace

// Registers the tables of this group and fills the matching members of rh. Each chain runs from
// Tab through campos, keys and log to add(), whose result is what the member receives, so the
// members must not be read before this function has run. The order of the statements keeps parents
// ahead of children: fp_eventos comes before its link tables, and fp_grupos_pagamento before its
// event map.
void folhaEventosGrupos(TEstruturaRH& rh)
{
    // fEstrutura is dereferenced at once, so rh must already own a valid database object when the
    // function is called. The reference only shortens the chains below; they all work on that same
    // object.
    TDatabase& db = *rh.fEstrutura;
    // Year and month together form the key, which allows one minimum wage per month. For example,
    // months 1 and 5 of one year can hold two different values, but a second row for month 5 is a
    // duplicate.
    rh.fp_salario_minimo = Tab(db, "fp_salario_minimo", "Tabela salário mínimo")
                               .campos(c_fp_salario_minimo)
                               .pk("ano, mes")
                               .log("fp_salario_minimo")
                               .add();
    // descricao is unique because the generated ID alone would let the same name be entered twice,
    // and users could not tell the two entries apart.
    rh.fp_tabela_dias = Tab(db, "fp_tabela_dias", "Tabela de dias")
                            .campos(c_fp_tabela_dias)
                            .unq("descricao")
                            .log("fp_tabela_dias")
                            .add();
    // Only columns and a log name are given. Unlike fp_tabela_dias there is no unique rule on
    // descricao, so code must find a voucher by ID and not by its name.
    rh.fp_tabela_vr = Tab(db, "fp_tabela_vr", "Tabela vale refeição").campos(c_fp_tabela_vr).log("fp_tabela_vr").add();
    // Two separate references lead to formulas, one for calculation and one for validation. Both
    // columns are optional, so an event may have either formula, both or none; when filled, the
    // value must be an existing formulas.codigo.
    rh.fp_eventos = Tab(db, "fp_eventos", "Tabela eventos (verbas)")
                        .campos(c_fp_eventos)
                        .pk("codigo")
                        .fk("codFormulaCalculo", "formulas", "codigo")
                        .fk("codFormulaValidacao", "formulas", "codigo")
                        .log("fp_eventos")
                        .add();
    // The three-column rule blocks exact repeats only. Event 0001 may be tied to suspension 7
    // under two different values of tipo, but a second row with the same event, tipo and
    // suspension is refused. The log name is shorter than the table name, so the two must not be
    // taken as interchangeable.
    rh.fp_eventos_processos_cpir = Tab(db, "fp_eventos_processos_cpir", "Processos CP, IRRF e PIS/PASEP dos eventos")
                                       .campos(c_fp_eventos_processos_cpir)
                                       .fk("codEvento", "fp_eventos", "codigo")
                                       .fk("idSuspensao", "info_suspensao_exigibilidade", "id")
                                       .unq("codEvento, tipo, idSuspensao")
                                       .log("fp_eventos_cpir")
                                       .add();
    // There is no tipo to tell rows apart, so event and process alone must be unique: an event can
    // have many processes, but each process once.
    rh.fp_eventos_processos_fgts = Tab(db, "fp_eventos_processos_fgts", "Processos FGTS dos eventos")
                                       .campos(c_fp_eventos_processos_fgts)
                                       .fk("codEvento", "fp_eventos", "codigo")
                                       .fk("idProcesso", "tabela_processos_judiciais", "id")
                                       .unq("codEvento, idProcesso")
                                       .log("fp_eventos_fgts")
                                       .add();
    // tfCascade is set on the link to the event and not on the link to the movement, so the two
    // parents are treated differently when one of them changes. No unique rule covers the pair, so
    // readers should not assume that an event and movement occur together only once. The member is
    // spelled with a capital M although the table name is in lower case.
    rh.fp_eventos_Movimentacoes = Tab(db, "fp_eventos_movimentacoes", "Eventos (Verbas) (situações/movimentações)")
                                      .campos(c_fp_eventos_movimentacoes)
                                      .fk("CodEvento", "fp_eventos", "codigo", tfCascade)
                                      .fk("codMovimentacao", "tabela_movimentacoes", "codigo")
                                      .log("fp_eventos_movimenta")
                                      .add();
    // Extends a table that already exists in db instead of declaring a new one: the table is
    // fetched by name, so it must have been registered before this point. The column is added here
    // because it points to fp_eventos, which is declared in this function. It is tcChar 4 to match
    // fp_eventos.codigo, and it may be null for movements with no specific event.
    Tab(db, db.getTabela("tabela_movimentacoes"))
        .campo(C("remuEspecificaEvento", tcChar, 4, "Evento para remuneração específica"));
    // The reference is added after the column it names. Together with fp_eventos_movimentacoes it
    // makes movements and events depend on each other in two ways: that table lists movements for
    // an event, while this column picks one event for a movement.
    Tab(db, db.getTabela("tabela_movimentacoes")).fk("remuEspecificaEvento", "fp_eventos", "codigo");
    // licencaRemunerada_codMov and idRPPS are both optional, so a group without paid leave or
    // without an RPPS leaves them null; any other value must exist in the referenced table. The
    // name of the group is not unique, so its ID is the value to store and compare.
    rh.fp_grupos_pagamento = Tab(db, "fp_grupos_pagamento", "Tabela grupo pagamento")
                                 .campos(c_fp_grupos_pagamento)
                                 .fk("licencaRemunerada_codMov", "tabela_movimentacoes", "codigo")
                                 .fk("idRPPS", "tabela_rpps", "id")
                                 .log("fp_grupos_pagamento")
                                 .add();
    // chave is unique inside a group, which gives a lookup by idGrupoPagamento and chave at most
    // one row. evento is outside that rule, so one event may serve several keys of the same group.
    // The group table has to be declared first because this one refers to it.
    rh.fp_grupos_pagamento_eventos = Tab(db, "fp_grupos_pagamento_eventos", "Tabela eventos dos grupos pagamentos")
                                         .campos(c_fp_grupos_pagamento_eventos)
                                         .fk("idGrupoPagamento", "fp_grupos_pagamento", "id")
                                         .fk("evento", "fp_eventos", "codigo")
                                         .unq("idGrupoPagamento, chave")
                                         .log("fp_grupos_pagamento_")
                                         .add();
}
