// Payroll movement transfers, department apportionment, SEFIP and RAIS.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Holds one transferred amount per origin process, person and event. Those three columns become
// the primary key below, so a second amount for the same three must be added to the existing row,
// not inserted. A new row starts with processado at 0 and idProcessoProcessado null, since the
// consuming process is not known yet. Code that marks a transfer as processed must write both
// columns, because no constraint links them.
constexpr Col c_fp_repasses_processo[] = {
    C("idProcessoOrigem", tcInt, NN, "ID do processo origem"),
    C("idPessoa", tcInt, NN, "Id colaborador repasse"),
    C("Evento", tcChar, 4, NN, "Cód evento repasse"),
    C("Valor", tcDecimal, 13, 2, NN, "Valor repasse").def("0.00"),
    C("processado", tcChar, 1, NN, "Repasse processado").def("0"),
    C("idProcessoProcessado", tcInt, "ID do processo no qual foi processado"),
};

// The period of an apportionment can be given by dates, by month and year pairs or by links to
// change records, so these columns are nullable. The schema does not tie formaLancamento to the
// columns filled in, which leaves that to the code that writes the row. Month and year are
// separate integers, so ranges must compare the year first: from 12/2023 to 1/2024, the months
// alone would put the end before the start. valor must be read together with tipoValor and holds
// up to 9,999,999.99.
constexpr Col c_rateio_pessoas_departamentos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id colaborador rateio"),
    C("idRegistroAlteracaoIni", tcInt, "Id do registro de alteracao"),
    C("idRegistroAlteracaoFim", tcInt, "Id do registro de alteracao"),
    C("idProcesso", tcInt, "Id processo fp"),
    C("codDepartamento", tcVarchar, 13, NN, "Cód depto rateio"),
    C("codCentroCusto", tcVarchar, 25, "Cód centro de custo rateio"),
    C("tipoValor", tcChar, 1, NN, "Tipo valor rateio"),
    C("valor", tcDecimal, 9, 2, NN, "Valor rateio"),
    C("dataInicio", tcDate, "Dt inicial rateio"),
    C("dataFim", tcDate, "Dt final rateio"),
    C("formaLancamento", tcChar, 1, NN, "Tipo do lançamento (1)Processo (2)Competência").def("1"),
    C("mesInicio", tcInt, "Mês inicial do processamento"),
    C("mesFim", tcInt, "Mês Final do processamento"),
    C("anoInicio", tcInt, "Ano inicial do processamento"),
    C("anoFim", tcInt, "Ano Final do processamento"),
    C("numLoteIntegracao", tcInt, "Lote sequencial de integração de lançamento de rateio de Centro de custo"),
    C("dataIntegracao", tcDate, "Data em que a integração foi realizada"),
};

// Apart from the id, competencia and inscricao are the only required columns, so a row can be
// saved with just the figures that apply to that company. The amounts have no default and stay
// null when not informed. In SQL, null plus 100.00 gives null, so totals over these columns must
// turn null into zero first. indicativoOrigemReceita is limited to the values of putOrigemReceita
// by a named check constraint.
constexpr Col c_fp_sefip_informacoes[] = {
    C("id", tcAutoInt, "ID"),
    C("competencia", tcVarchar, 6, NN, "ID da competência"),
    C("inscricao", tcVarchar, 14, NN, "Inscrição da Hierarquia"),
    C("receitaEventoDesportivo", tcDecimal, 13, 2, "Receita evento desportivo/patrocínio"),
    C("indicativoOrigemReceita", tcChar, 1, "Indicativo da origem da receita")
        .chk("chk_fp_sefip_informa_IndOriRec")
        .list(putOrigemReceita),
    C("producaoPessoaFisica", tcDecimal, 13, 2, "Comercialização produção - Pessoa física"),
    C("producaoPessoaJuridica", tcDecimal, 13, 2, "Comercialização produção - Pessoa jurídica"),
    C("processo", tcVarchar, 11, "Processo"),
    C("processoAno", tcInt, "Ano do processo"),
    C("processoVaraJCJ", tcVarchar, 5, "Vara/JCJ"),
    C("processoPeriodoInicio", tcVarchar, 6, "Período inicial do processo"),
    C("processoPeriodoFim", tcVarchar, 6, "Período final do processo"),
    C("compensacaoValor", tcDecimal, 13, 2, "Compensação - Valor corrigido"),
    C("compensacaoPeriodoInicio", tcVarchar, 6, "Período inicial da compensação"),
    C("compensacaoPeriodoFim", tcVarchar, 6, "Período final da compensação"),
    C("recAntFolPagValINSS", tcDecimal, 13, 2, "INSS de competências anteriores"),
    C("recAntFolPagOutEnt", tcDecimal, 13, 2, "Outras entidades de comp. anteriores"),
    C("recAntComProdValINSS", tcDecimal, 13, 2, "INSS sobre com. de prod. comp. ant."),
    C("recAntComProdOutEnt", tcDecimal, 13, 2, "Out. ent. s/com. de prod. comp. ant."),
    C("recAntEventoDesportivo", tcDecimal, 13, 2, "Rec. evento desport./patroc. comp. ant."),
    C("fgtsParceladoCat12356", tcDecimal, 13, 2, "Parcelamento FGTS cat. 01,02,03,05 e 06"),
    C("fgtsParceladoCat47", tcDecimal, 13, 2, "Parcelamento FGTS cat. 04 e 07"),
    C("fgtsParceladoRecolhido", tcDecimal, 13, 2, "Parcelamento FGTS - valor recolhido"),
    C("valorPagoCooperativas", tcDecimal, 13, 2, "Valores pagos a cooperativas de trabalho"),
    C("adicionalCooperativa15", tcDecimal, 13, 2, "Adicional Aposentadoria - 15 anos"),
    C("adicionalCooperativa20", tcDecimal, 13, 2, "Adicional Aposentadoria - 20 anos"),
    C("adicionalCooperativa25", tcDecimal, 13, 2, "Adicional Aposentadoria - 25 anos"),
    C("codRecolhimento", tcVarchar, 3, "Código do recolhimento no SEFIP"),
};

// Carries the per-client counterpart of the company figures above, with the same types for the
// columns they share, such as compensacaoValor and recAntFolPagValINSS. The client is identified
// by inscricao, while department, hierarchy and tax allocation are optional links that narrow the
// row down. The code columns must keep the sizes used elsewhere in these tables, 13 for
// departments and 15 for hierarchies, or a valid code would no longer fit.
constexpr Col c_fp_sefip_info_tomadores[] = {
    C("id", tcAutoInt, "ID"),
    C("competencia", tcVarchar, 6, NN, "ID da competência"),
    C("inscricao", tcVarchar, 14, NN, "Inscrição do Tomador"),
    C("codDepartamento", tcVarchar, 13, "Código do Departamento"),
    C("codHierarquia", tcVarchar, 15, "Código da Hierarquia"),
    C("valorRetencao", tcDecimal, 13, 2, "Valor de rentenção"),
    C("valorFaturas", tcDecimal, 13, 2, "Valor das faturas"),
    C("compensacaoValor", tcDecimal, 13, 2, "Compensação - Valor corrigido"),
    C("compensacaoPeriodoInicio", tcVarchar, 6, "Período inicial da compensação"),
    C("compensacaoPeriodoFim", tcVarchar, 6, "Período final da compensação"),
    C("recAntFolPagValINSS", tcDecimal, 13, 2, "INSS de competências anteriores"),
    C("recAntFolPagOutEnt", tcDecimal, 13, 2, "Outras entidades de comp. anteriores"),
    C("codRecolhimento", tcVarchar, 3, "Código do recolhimento no SEFIP"),
    C("idLotacao", tcInt, "Código da lotação tributária"),
};

// Stores calculated results as groups of base, percentage and contribution, for example base
// 1000.00, percentage 20.00 and contribution 200.00. The contribution is a stored value, so
// changing a base does not update it. The decimal columns are required and default to 0.00, so
// they can be summed without null handling. In RatAN1513baseCalculo, 15 is the group and 13 the
// suffix, matching RatAN15BaseCalculo without it. The period is kept as integers mes and ano, so
// matching it to the text competencia of the other SEFIP tables needs a conversion. dataGeracao
// has no default and must be supplied.
constexpr Col c_fp_sefip_processos[] = {
    C("idPessoa", tcInt, NN, "Pessoa"),
    C("mes", tcInt, NN, "Mês de processamento"),
    C("ano", tcInt, NN, "Ano de processamento"),
    C("numInscricao", tcVarchar, 14, "Incrição do funcionário no calculo atual"),
    C("codRecolhimento", tcVarchar, 3, "Código do recolhimento no SEFIP"),
    C("codFPAS", tcVarchar, 3, "Código FPAS"),
    C("codTerceiros", tcVarchar, 4, "Código de teceiros"),
    C("viaGRRF", tcChar, 1, NN, "Indicador de recolhimento via GRRF").def("0"),
    C("idGrupopagamento", tcInt, NN, "Id do Grupo de Pagamento do Funcionário"),
    C("codHierarquia", tcVarchar, 15, NN, "Código da hierarquia do Funcionário"),
    C("basePrevFuncionario", tcDecimal, 13, 2, NN, "Valor de base de cálculo da contribuição funcionário").def("0.00"),
    C("contribuicaoFuncionario", tcDecimal, 13, 2, NN, "Valor de contribuição funcionario").def("0.00"),
    C("basePrevEmpresa", tcDecimal, 13, 2, NN, "Valor de base de cálculo da contribuição empresa").def("0.00"),
    C("percContribEmpresa", tcDecimal, 5, 2, NN, "Percentual de contribuição empresa").def("0.00"),
    C("contribuicaoEmpresa", tcDecimal, 13, 2, NN, "Valor de contribuição empresa").def("0.00"),
    C("percOutrasEntidades", tcDecimal, 5, 2, NN, "Percentual de contribuição de outras entidades").def("0.00"),
    C("contribOutrasEntidades", tcDecimal, 13, 2, NN, "Valor de contribuição de outras entidades").def("0.00"),
    C("percOutrasEntidadesTransp", tcDecimal, 5, 2, NN,
      "Percentual de contribuição de outras entidades - transportadora")
        .def("0.00"),
    C("contribOutrasEntidadesTransp", tcDecimal, 13, 2, NN,
      "Valor de contribuição de outras entidades - transportadora")
        .def("0.00"),
    C("basePrevFuncionario13", tcDecimal, 13, 2, NN, "Valor de base de cálculo da contribuição 13 funcionario")
        .def("0.00"),
    C("contribuicaoFuncionario13", tcDecimal, 13, 2, NN, "Valor de contribuição 13 funcionario").def("0.00"),
    C("basePrevEmpresa13", tcDecimal, 13, 2, NN, "Valor de base de cálculo da contribuição 13 empresa").def("0.00"),
    C("percContribEmpresa13", tcDecimal, 5, 2, NN, "Percentual de contribuição 13 empresa").def("0.00"),
    C("contribuicaoEmpresa13", tcDecimal, 13, 2, NN, "Valor de contribuição 13 empresa").def("0.00"),
    C("percOutrasEntidades13", tcDecimal, 5, 2, NN, "Percentual de contribuição de outras entidades 13").def("0.00"),
    C("contribOutrasEntidades13", tcDecimal, 13, 2, NN, "Valor de contribuição de outras entidades 13").def("0.00"),
    C("baseCalculoComp13Gps", tcDecimal, 13, 2, NN, "Valor de base de calculo do competencia 13").def("0.00"),
    C("RatBaseCalculo", tcDecimal, 13, 2, NN, "Rat base cálculo").def("0.00"),
    C("RatPercentual", tcDecimal, 5, 2, NN, "Rat percentual").def("0.00"),
    C("RatContribuicao", tcDecimal, 13, 2, NN, "Rat valor").def("0.00"),
    C("RatAN15BaseCalculo", tcDecimal, 13, 2, NN, "Rat agente nocivo base cálculo").def("0.00"),
    C("RatAN15Percentual", tcDecimal, 5, 2, NN, "Rat agente nocivo percentual").def("0.00"),
    C("RatAN15Contribuicao", tcDecimal, 13, 2, NN, "Rat agente nocivo valor").def("0.00"),
    C("RatAN20BaseCalculo", tcDecimal, 13, 2, NN, "Rat agente nocivo base cálculo").def("0.00"),
    C("RatAN20Percentual", tcDecimal, 5, 2, NN, "Rat agente nocivo percentual").def("0.00"),
    C("RatAN20Contribuicao", tcDecimal, 13, 2, NN, "Rat agente nocivo valor").def("0.00"),
    C("RatAN25BaseCalculo", tcDecimal, 13, 2, NN, "Rat agente nocivo base cálculo").def("0.00"),
    C("RatAN25Percentual", tcDecimal, 5, 2, NN, "Rat agente nocivo percentual").def("0.00"),
    C("RatAN25Contribuicao", tcDecimal, 13, 2, NN, "Rat agente nocivo valor").def("0.00"),
    C("Rat13baseCalculo", tcDecimal, 13, 2, NN, "Rat 13 base cálculo").def("0.00"),
    C("Rat13percentual", tcDecimal, 5, 2, NN, "Rat 13 percentual").def("0.00"),
    C("Rat13contribuicao", tcDecimal, 13, 2, NN, "Rat 13 valor").def("0.00"),
    C("RatAN1513baseCalculo", tcDecimal, 13, 2, NN, "Rat agente nocivo 13 base cálculo").def("0.00"),
    C("RatAN1513percentual", tcDecimal, 5, 2, NN, "Rat agente nocivo 13 percentual").def("0.00"),
    C("RatAN1513contribuicao", tcDecimal, 13, 2, NN, "Rat agente nocivo 13 valor").def("0.00"),
    C("RatAN2013baseCalculo", tcDecimal, 13, 2, NN, "Rat agente nocivo 13 base cálculo").def("0.00"),
    C("RatAN2013percentual", tcDecimal, 5, 2, NN, "Rat agente nocivo 13 percentual").def("0.00"),
    C("RatAN2013contribuicao", tcDecimal, 13, 2, NN, "Rat agente nocivo 13 valor").def("0.00"),
    C("RatAN2513baseCalculo", tcDecimal, 13, 2, NN, "Rat agente nocivo 13 base cálculo").def("0.00"),
    C("RatAN2513percentual", tcDecimal, 5, 2, NN, "Rat agente nocivo 13 percentual").def("0.00"),
    C("RatAN2513contribuicao", tcDecimal, 13, 2, NN, "Rat agente nocivo 13 valor").def("0.00"),
    C("basePrevCom13", tcDecimal, 13, 2, NN, "Valor de base de calculo da contribuição com 13º").def("0.00"),
    C("basePrevSem13", tcDecimal, 13, 2, NN, "Valor de base de calculo da contribuição sem 13º").def("0.00"),
    C("salarioMaternidade13", tcDecimal, 13, 2, NN, "Dedução de salário maternidade de décimo").def("0.00"),
    C("salarioMaternidade", tcDecimal, 13, 2, NN, "Valor de salário maternidade").def("0.00"),
    C("salarioFamilia", tcDecimal, 13, 2, NN, "Valor do salário família").def("0.00"),
    C("auxilioDoencaCovid", tcDecimal, 13, 2, NN, "Valor do auxílio doença Covid-19").def("0.00"),
    C("dataGeracao", tcTimeStamp, NN, "Data de geração da informação"),
    C("processosComplementares", tcVarchar, 50, "Ids dos processos complementares de FGTS"),
};

// Describes a registration without any year column, so the values apply until they are edited
// rather than per reporting year. The PAT percentages are integers, so 33.5 cannot be kept
// exactly, and they default to 0 but still accept an explicit null. The accumulated contributions
// have no default at all, so a reader must expect null there. Each of the four unions is paired
// with its own accumulated value column, and the two should be changed together.
constexpr Col c_fp_rais_informacoes[] = {
    C("id", tcAutoInt, "ID"),
    C("numInscricao", tcVarchar, 14, NN, "Inscrição da Hierarquia"),
    C("sindicalizada", tcChar, 1, NN, "Empresa sindicalizada")
        .def("2")
        .chk("chk_fp_rais_inform_sindic")
        .list(putMarcadoDesmarcado),
    C("idSindicatoAssociativa", tcInt, "ID sindicato contrib associativa"),
    C("idSindicatoSindical", tcInt, "ID sindicato contrib sindical"),
    C("idSindicatoAssistencial", tcInt, "ID sindicato contrib assistencial"),
    C("idSindicatoConfederativa", tcInt, "ID sindicato contrib confederativa"),
    C("patServicoProprio", tcInt, "Percentual PAT serviço próprio").def("0"),
    C("patRefeicaoTransportada", tcInt, "Percentual PAT refeição transportada").def("0"),
    C("patAdmCozinha", tcInt, "Percentual PAT admnistração de cozinha").def("0"),
    C("patCestaAlimento", tcInt, "Percentual PAT cesta alimento").def("0"),
    C("patRefeicaoConvenio", tcInt, "Percentual PAT refeição convênio").def("0"),
    C("patAlimentacaoConvenio", tcInt, "Percentual PAT alimentação convênio").def("0"),
    C("valorAcumuladoAssociativa", tcDecimal, 13, 2, "Valor acumulado contrib. associativa"),
    C("valorAcumuladoSindical", tcDecimal, 13, 2, "Valor acumulado contrib. sindical"),
    C("valorAcumuladoAssistencial", tcDecimal, 13, 2, "Valor acumulado contrib. assistencial"),
    C("valorAcumuladoConfederativa", tcDecimal, 13, 2, "Valor acumulado contrib. confederativa"),
};

// Assigns payroll events to groups within one RAIS record. The group is free text of up to six
// characters with no check list, so a misspelled group is accepted by the schema as a new one.
// Because the group is part of the unique key below, one event may serve several groups of the
// same record but appears once in each.
constexpr Col c_fp_rais_info_eventos[] = {
    C("id", tcAutoInt, "ID"),
    C("idRaisInformacoes", tcInt, NN, "ID informacoes da RAIS"),
    C("evento", tcChar, 4, NN, "Cód evento"),
    C("grupoEvento", tcVarchar, 6, NN, "Grupo do evento"),
};

} // namespace

// Registers the tables of this area and keeps the result of each add() in a member of rh, through
// which other code can reach the table. Each chain starts with Tab, attaches a column array, then
// declares keys, indexes and logging before add() closes it. Key and index columns are given as
// text, so renaming a column in an array means changing each string that names it here, including
// foreign keys of other tables that point to it.
void folhaRepassesSefipRais(TEstruturaRH& rh)
{
    // The chains below share this one database object. fEstrutura is dereferenced without a test,
    // so it must already point to a database when the function is called.
    TDatabase& db = *rh.fEstrutura;
    // Both the origin and the processing process refer to fp_processos, but the second may be null
    // while the transfer is pending. Index names join column and table name and stop at 26
    // characters: idProcessoOrigem takes 16, leaving 10 for fp_repasse. A new index should follow
    // the same pattern and stay distinct after the cut. This table uses semLog() where most others
    // name a log.
    rh.fp_repasses_processo = Tab(db, "fp_repasses_processo", "Colaboradores - Repasses movim calculado")
                                  .campos(c_fp_repasses_processo)
                                  .pk("idProcessoOrigem, idPessoa, Evento")
                                  .fk("idPessoa", "pessoas", "id")
                                  .fk("idProcessoOrigem", "fp_processos", "id")
                                  .fk("idProcessoProcessado", "fp_processos", "id")
                                  .fk("evento", "fp_eventos", "codigo")
                                  .idx("idPessoa", "idPessoafp_repasses_proces")
                                  .idx("idProcessoOrigem", "idProcessoOrigemfp_repasse")
                                  .idx("idProcessoProcessado", "idProcessoProcessadofp_rep")
                                  .semLog()
                                  .add();
    // No unique key is declared beyond the automatic ID, because a person may be split over
    // several departments in the same period, for example 60 to one and 40 to another. Checking
    // that the parts add up is therefore left to the code that writes them. The start and end
    // change records are two separate links to the same table. The log name is the table name cut
    // to 20 characters.
    rh.rateio_pessoas_departamentos = Tab(db, "rateio_pessoas_departamentos", "Colaboradores - Rateios por depto")
                                          .campos(c_rateio_pessoas_departamentos)
                                          .fk("idPessoa", "pessoas", "id")
                                          .fk("idProcesso", "fp_processos", "id")
                                          .fk("idRegistroAlteracaoIni", "pessoas_registroAlteracao", "id")
                                          .fk("idRegistroAlteracaoFim", "pessoas_registroAlteracao", "id")
                                          .fk("codDepartamento", "departamentos", "codigo")
                                          .idx("idPessoa", "idPessoarateio_pessoas_dep")
                                          .idx("idProcesso", "idProcessorateio_pessoas_d")
                                          .log("rateio_pessoas_depar")
                                          .add();
    // The unique key includes codRecolhimento so that one registration can have several rows in
    // the same period, for example with codes 115 and 150. A unique index on competencia and
    // inscricao alone would refuse the second row, which is why dropIdx on that pair accompanies
    // the wider key.
    rh.fp_sefip_informacoes = Tab(db, "fp_sefip_informacoes", "SEFIP - informações adic empresas")
                                  .campos(c_fp_sefip_informacoes)
                                  .dropIdx("competencia, inscricao")
                                  .unq("competencia, inscricao, codRecolhimento")
                                  .log("fp_sefip_informacoes")
                                  .add();
    // dropIdx is used here without a replacement unique key, so the same competencia and inscricao
    // may occur in several rows, told apart by department, hierarchy or allocation. Code that
    // looks up a client by those two columns must be ready for more than one result. The three
    // links cascade, so changes to the referenced records carry over to these rows.
    rh.fp_sefip_info_tomadores = Tab(db, "fp_sefip_info_tomadores", "SEFIP - informações adic tomadores")
                                     .campos(c_fp_sefip_info_tomadores)
                                     .fk("codHierarquia", "hierarquias", "codigo", tfCascade, tfCascade)
                                     .fk("codDepartamento", "departamentos", "codigo", tfCascade, tfCascade)
                                     .fk("idLotacao", "lotacoes_tributarias", "id", tfCascade, tfCascade)
                                     .dropIdx("competencia, inscricao")
                                     .log("fp_sefip_info_tomado")
                                     .add();
    // The member is called fp_processo_sefip while the table is fp_sefip_processos, so a search
    // for one name does not find the other. No keys or foreign keys are declared: the database
    // neither stops a second set of results for the same person and month nor checks idPessoa.
    // Code that recalculates a period has to remove or replace the earlier rows itself.
    rh.fp_processo_sefip =
        Tab(db, "fp_sefip_processos", "SEFIP - Processo calculado").campos(c_fp_sefip_processos).semLog().add();
    // numInscricao is unique, so a registration has a single row, which is edited and not added
    // again. The four union links are independent and nullable, and the same union may fill
    // several of them.
    rh.fp_rais_informacoes = Tab(db, "fp_rais_informacoes", "RAIS - informações adic empresas")
                                 .campos(c_fp_rais_informacoes)
                                 .fk("idSindicatoAssociativa", "sindicatos", "ID")
                                 .fk("idSindicatoSindical", "sindicatos", "ID")
                                 .fk("idSindicatoAssistencial", "sindicatos", "ID")
                                 .fk("idSindicatoConfederativa", "sindicatos", "ID")
                                 .unq("numInscricao")
                                 .log("fp_rais_informacoes")
                                 .add();
    // Registered after fp_rais_informacoes, which its first foreign key names. That link has no
    // cascade, so the event rows should be deleted before their parent record. The unique key
    // starts with idRaisInformacoes and grupoEvento, which suits reading the events of one group
    // of a record.
    rh.fp_rais_info_eventos = Tab(db, "fp_rais_info_eventos", "RAIS - eventos das informações adic empresas")
                                  .campos(c_fp_rais_info_eventos)
                                  .fk("idRaisInformacoes", "fp_rais_informacoes", "ID")
                                  .fk("evento", "fp_eventos", "codigo")
                                  .unq("idRaisInformacoes, grupoEvento, evento")
                                  .log("fp_rais_info_eventos")
                                  .add();
}
