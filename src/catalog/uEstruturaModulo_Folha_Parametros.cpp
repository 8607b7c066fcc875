// The general payroll parameters.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Describes the single table of general payroll settings and registers it in the database
// structure. The column list is constant data built at compile time, and the function at the end
// passes it to the table builder, adds the foreign keys and the log name, and keeps the result in
// the TEstruturaRH it was given. The two halves are joined only by column names written as text,
// so a column named in a foreign key has to be spelled the same way in the list.
constexpr Col c_fp_parametros_gerais[] = {
    C("ID", tcAutoInt, "ID"),
    C("contribSindical_Mes", tcInt, "Mês da contribuição sindical")
        .def("3")
        .chk("chk_fp_par_ger_ContSind")
        .list(putMeses),
    C("mascaraCentroCusto", tcVarchar, 25, NN, "Máscara do centro de custo").def("99"),
    C("provisaoSeparada", tcChar, 1, NN, "Calcular provisão separada do calculo da folha")
        .def("0")
        .chk("chk_fp_par_ger_ProvSepar")
        .list(putSimNao),
    C("mostrarRefSal", tcChar, 1, NN, "Sempre mostrar referência de salário")
        .def("0")
        .chk("chk_fp_par_ger_MosRefSal")
        .list(putSimNao),
    C("percentualMaximoVR", tcDecimal, 13, 2, "Percentual máximo vale refeição").def("0.00"),
    C("percentualMaximoVT", tcDecimal, 13, 2, "Percentual máximo vale transporte").def("0.00"),
    C("fgts_Percentual", tcDecimal, 13, 2, "Percentual FGTS").def("8.00"),
    C("fgts_Percentualaprendiz", tcDecimal, 13, 2, "Percentual FGTS jovem aprendiz/verde amarelo").def("2.00"),
    C("calcAprencizHorDecreto59805", tcChar, 1, NN, "Calcular menor aprendiz horista de acordo com o decreto 59805")
        .def("0")
        .chk("chk_fp_par_ger_CalcAprDec")
        .list(putSimNao),
    C("fgts_Percentualmulta", tcDecimal, 13, 2, "Percentual multa FGTS").def("40.00"),
    C("fgts_PercentualmultaAcr", tcDecimal, 13, 2, "Percentual multa FGTS comum acordo").def("20.00"),
    C("contrib_sind_diames", tcChar, 1, "Contribuição Sindical pelo numero de dia do mes")
        .def("0")
        .chk("chk_fp_par_ger_ConSinMes")
        .list(putSimNao),
    C("excluirFeriasPeriodoFechado", tcChar, 1, NN, "Permitir excluir férias em período fechado").def("0"),
    C("calcCompSalFerDecProv", tcChar, 1, NN, "Cálcular férias, 13º e provisões sobre composição salarial")
        .def("0")
        .chk("chk_fp_par_ger_SalFerDecPro")
        .list(putSimNao),
    C("ignorarColaboradorSemPis", tcChar, 1, NN, "Permitir gerar SEFIP com colaboradores sem PIS")
        .def("0")
        .chk("chk_fp_par_ger_IgColSemPis")
        .list(putSimNao),
    C("mostrarSalVal13CheioAdmitidos", tcChar, 1, NN,
      "Demonstrar sal. var. de décimo na rescisão cheio para admitidos no ano")
        .def("0")
        .chk("chk_fp_par_ger_MosSalVal13")
        .list(putSimNao),
    C("fgts_Percentualmultaaprendiz", tcDecimal, 13, 2, "Percentual multa FGTS jovem aprendiz/verde amarelo")
        .def("20.00"),
    C("fgts_Percentualmultaapracr", tcDecimal, 13, 2, "Percentual multa FGTS jovem aprendiz comum acordo/verde amarelo")
        .def("20.00"),
    C("fgts_contribuicaoSocial", tcDecimal, 5, 2, "Percentual da contribuição social").def("0.00"),
    C("tipointegracaocontabil", tcChar, 1, "Forma de integração contábil"),
    C("instanciaintegracaocontabil", tcVarchar, 30, "Nome da instância(ORACLE) para integração contábil"),
    C("mascaraContaContabil", tcVarchar, 25, "Máscara da conta contábil"),
    C("controlaDeclaracaoCartao", tcChar, 1,
      "Controla pagamento do salário família de acordo com a declaração escolar e cartão vacina")
        .def("0")
        .chk("chk_fp_par_ger_ConDecCar")
        .list(putSimNao),
    C("bloqueio_automatico", tcChar, 1, NN, "Bloqueio automático")
        .def("1")
        .chk("chk_fp_par_ger_BloqAut")
        .list(putSimNao),
    C("criticasDepartamento", tcChar, 1, NN, "Departamento com críticas no calculo da folha.")
        .def("0")
        .chk("chk_fp_par_ger_CritDepto")
        .list(putSimNao),
    C("feriasFracionadasPagaIntegral", tcChar, 1, NN, "Pagar o valor total de férias no primeiro período de gozo")
        .def("0")
        .chk("chk_fp_par_ger_FerFraPagInt")
        .list(putSimNao),
    C("atualizaIndiceFgts", tcChar, 1, NN, "Calcular saldo do fgts com índice de reajuste")
        .def("0")
        .chk("chk_fp_par_ger_AtuIndFGTS")
        .list(putSimNao),
    C("calcRescisaoProcessoBloqueado", tcChar, 1, NN, "Permite cálculo de rescisão com processo bloqueado")
        .def("0")
        .chk("chk_fp_par_ger_CalcResProg")
        .list(putSimNao),
    C("permitirRescisaoEstabilidade", tcChar, 1, NN, "Permitir rescisão com estabilidade")
        .def("1")
        .chk("chk_fp_par_ger_PerResEst")
        .list(putSimNao),
    C("mrv_host", tcVarchar, 70, "Nome do servidor"),
    C("mrv_usuario", tcVarchar, 50, "Nome do usuário"),
    C("mrv_senha", tcVarchar, 50, "Password"),
    C("tipointegracaofinanceira", tcChar, 1, "Forma de integração financeira (Morvanta)")
        .chk("chk_fp_par_ger_TpIntFin")
        .list(putTipoIntegracaoOnline),
    C("tipointegracaofinanceira_txt", tcChar, 1, NN, "Forma de integração financeira via TXT").def("0"),
    C("tipointegracaofinanceira_SAF", tcChar, 1, NN, "Forma de integração financeira (SAF GCI)").def("0"),
    C("fin_codigoPortador", tcVarchar, 3, "Código do portador(int.financeira)"),
    C("fin_codigoAgencia", tcVarchar, 8, "Código da agência(int.financeira)"),
    C("fin_codigoAgencia_DV", tcChar, 1, "DV da agência(int.financeira)"),
    C("fin_contaCorrente", tcVarchar, 20, "Código da conta corrente(int.financeira)"),
    C("fin_contaCorrente_DV", tcChar, 1, "DV da agência(int.financeira)"),
    C("fin_situacao", tcVarchar, 2, "Código da situação(int.financeira)"),
    C("fin_codigoMoeda", tcVarchar, 4, "Código da moeda(int.financeira)"),
    C("fin_codComprador", tcVarchar, 4, "Código do comprador(Integ.financeira)"),
    C("fin_InstanciaIntegraTasy", tcVarchar, 30, "Nome da instância(ORACLE) para integração financeira Tasy"),
    C("fin_HostIntegraTasy", tcVarchar, 70, "Nome do servidor"),
    C("fin_UserIntegraTasy", tcVarchar, 50, "Nome do usuário"),
    C("fin_PswIntegraTasy", tcVarchar, 50, "Password"),
    C("feriasFracionadas", tcChar, 1, NN, "Calcular férias fracionadas")
        .def("0")
        .chk("chk_fp_par_ger_Feriafranc")
        .list(putSimNao),
    C("fin_evento_contribSindical_pat", tcChar, 4, "Evento integ financ contrib sind patronal"),
    C("fin_evento_contribSindical_fun", tcChar, 4, "Evento integ financ contrib sind empregado"),
    C("fin_evento_gps", tcChar, 4, "Evento integ financ GPS"),
    C("fin_evento_grrf", tcChar, 4, "Evento integ financ GRRF"),
    C("fin_integra_portador", tcChar, 1, "Integração financeira - integra portador").def("1"),
    C("gatec_host", tcVarchar, 70, "Nome do servidor da GAtec"),
    C("gatec_usuario", tcVarchar, 50, "Nome do usuário da GAtec"),
    C("gatec_senha", tcVarchar, 50, "Password da GAtec"),
    C("gatec_tipointegracao", tcChar, 1, "Forma de integração gatec")
        .def("0")
        .chk("chk_fp_par_ger_GatecTpInt")
        .list(putSimNao),
    C("gatec_integrarSalario", tcChar, 1, "Define a forma de integração do salário").def("0"),
    C("base_ir_deduzida", tcChar, 1, "Demonstrar base IR líquida")
        .def("1")
        .chk("chk_fp_par_ger_BaseIRDedu")
        .list(putSimNao),
    C("gatec_campoIdPessoa", tcVarchar, 30, "Campo de referência do colaborador na GAtec")
        .chk("chk_fp_par_ger_GatecIdPessoa")
        .list(putCampoReferencia),
    C("mrv_colab_fornecedor", tcChar, 1, NN, "Integrar colaborador como fornecedor no morvanta").def("0"),
    C("mrv_colab_forn_funcionario", tcChar, 1, NN, "Integrar funcionários como fornecedores no morvanta").def("1"),
    C("mrv_colab_forn_estagiario", tcChar, 1, NN, "Integrar estagiários como fornecedores no morvanta").def("1"),
    C("mrv_colab_forn_autonomo", tcChar, 1, NN, "Integrar autônomos como fornecedores no morvanta").def("1"),
    C("mrv_colab_forn_diretor", tcChar, 1, NN, "Integrar diretores como fornecedores no morvanta").def("1"),
    C("mrv_pensionista_fornecedor", tcChar, 1, NN, "Integrar pensionista como fornecedor no morvanta").def("0"),
    C("mrv_info_pensionista_fornec", tcChar, 1, NN,
      "Utilizar nome e CPF do pensionista quando o mesmo for o fornecedor")
        .def("0"),
    C("fin_codSegmentoMercado", tcVarchar, 4, "Código do segmento de mercado"),
    C("fin_codFonteRecurso", tcVarchar, 2, "Código da fonte de recurso"),
    C("fin_contaContabil", tcVarchar, 25, "Conta contábil padrão integração fornecedor"),
    C("fin_codMunicipio", tcVarchar, 8, "Código do municipio padrão"),
    C("fin_codArea", tcVarchar, 4, "Código da área(Integ.financeira)"),
    C("aliquotaiss", tcDecimal, 6, 2, "Alíquota do ISS").def("0.00"),
    C("ctb_agruparinfocontabil", tcChar, 1, NN, "Agrupar integração apenas com informações contábeis").def("0"),
    C("ctb_FGTSSemGrrf", tcChar, 1, NN, "Ignorar valores FGTS GRRF nas verbas de FGTS de folha( FGNO e FG13 )")
        .def("1"),
    C("ctb_creditoDebitoMesmoRegistro", tcChar, 1, NN, "Gerar lançamentos à crédito e à débito em registro único")
        .def("0"),
    C("opcDtEntradaFerias", tcChar, 1, NN, "Opção geração Dt. entrada do título nas férias")
        .def("1")
        .chk("chk_fp_par_ger_OpFerEnt")
        .list(putDataFerias),
    C("opcDtEmissaoFerias", tcChar, 1, NN, "Opção geração Dt. emissão do título nas férias")
        .def("1")
        .chk("chk_fp_par_ger_OpFerEmis")
        .list(putDataFerias),
    C("opcDtEntradaRescisao", tcChar, 1, NN, "Opção geração Dt. entrada do título na rescisão")
        .def("1")
        .chk("chk_fp_par_ger_OpResEnt")
        .list(putDataRescisao),
    C("opcDtEmissaoRescisao", tcChar, 1, NN, "Opção geração Dt. emissão do título na rescisão")
        .def("1")
        .chk("chk_fp_par_ger_OpResEmi")
        .list(putDataRescisao),
    C("opcDtEntradaRPA", tcChar, 1, NN, "Opção geração Dt. entrada do título no RPA")
        .def("1")
        .chk("chk_fp_par_ger_OpRPAEnt")
        .list(putDataRPA),
    C("opcDtEmissaoRPA", tcChar, 1, NN, "Opção geração Dt. emissão do título no RPA")
        .def("1")
        .chk("chk_fp_par_ger_OpRPAEmi")
        .list(putDataRPA),
    C("opcDtEntradaGPS", tcChar, 1, NN, "Opção geração Dt. entrada do título na GPS")
        .def("1")
        .chk("chk_fp_par_ger_OpGPSEnt")
        .list(putDataGPS),
    C("opcDtEmissaoGPS", tcChar, 1, NN, "Opção geração Dt. emissão do título na GPS")
        .def("1")
        .chk("chk_fp_par_ger_OpGPSEmi")
        .list(putDataGPS),
    C("opcDtEntradaDarf", tcChar, 1, NN, "Opção geração Dt. entrada do título no DARF")
        .def("1")
        .chk("chk_fp_par_ger_OpDARFEnt")
        .list(putDataDARF),
    C("opcDtEmissaoDarf", tcChar, 1, NN, "Opção geração Dt. emissão do título no DARF")
        .def("1")
        .chk("chk_fp_par_ger_OpDARFEmi")
        .list(putDataDARF),
    C("opcDtEntradaGuiaSind", tcChar, 1, NN, "Opção geração Dt. entrada do título na Guia Contrib. Sindical")
        .def("1")
        .chk("chk_fp_par_ger_OpGSEnt")
        .list(putDataGuiaSindical),
    C("opcDtEmissaoGuiaSind", tcChar, 1, NN, "Opção geração Dt. emissão do título na Guia Contrib. Sindical")
        .def("1")
        .chk("chk_fp_par_ger_OpGSEmi")
        .list(putDataGuiaSindical),
    C("opcDtEntradaGRRF", tcChar, 1, NN, "Opção geração Dt. entrada do título na GRRF")
        .def("1")
        .chk("chk_fp_par_ger_OpGRRFEnt")
        .list(putDataGRRF),
    C("opcDtEmissaoGRRF", tcChar, 1, NN, "Opção geração Dt. emissão do título na GRRF")
        .def("1")
        .chk("chk_fp_par_ger_OpGRRFEmi")
        .list(putDataGRRF),
    C("col_situacaoAtivo", tcVarchar, 3, "Código da situação colaboradores ativos(int.colaborador)"),
    C("col_situacaoInativo", tcVarchar, 3, "Código da situação colaboradores inativos(int.colaborador)"),
    C("col_CodFuncionario", tcVarchar, 2, "Código do funcionário no morvanta(int.colaborador)"),
    C("col_CodEstagiario", tcVarchar, 2, "Código do estagiário no morvanta(int.colaborador)"),
    C("col_CodDiretor", tcVarchar, 2, "Código do diretor no morvanta(int.colaborador)"),
    C("col_CodAutonomo", tcVarchar, 2, "Código do autônomo no morvanta(int.colaborador)"),
    C("col_CodEstatutario", tcVarchar, 2, "Código do estatutário no morvanta(int.colaborador)"),
    C("col_CodAposentado", tcVarchar, 2, "Código do aposentado no morvanta(int.colaborador)"),
    C("col_CodPensionista", tcVarchar, 2, "Código do pensionista no morvanta(int.colaborador)"),
    C("col_CodTerceiro", tcVarchar, 2, "Código do terceiro no morvanta(int.colaborador)"),
    C("onlineColFuncionario", tcChar, 1, "Integrar funcionário online no morvanta(int.colaborador)")
        .def("0")
        .chk("chk_fp_par_ger_OnLine_Fun")
        .list(putSimNao),
    C("onlineColEstagiario", tcChar, 1, "Integrar Estagiário online no morvanta(int.colaborador)")
        .def("0")
        .chk("chk_fp_par_ger_OnLine_Est")
        .list(putSimNao),
    C("onlineColDiretor", tcChar, 1, "Integrar Diretor online no morvanta(int.colaborador)")
        .def("0")
        .chk("chk_fp_par_ger_OnLine_Dir")
        .list(putSimNao),
    C("onlineColAutonomo", tcChar, 1, "Integrar Autônomo online no morvanta(int.colaborador)")
        .def("0")
        .chk("chk_fp_par_ger_OnLine_Aut")
        .list(putSimNao),
    C("onlineColEstatutario", tcChar, 1, "Integrar Estatutário online no morvanta(int.colaborador)")
        .def("0")
        .chk("chk_fp_par_ger_OnLine_Ett")
        .list(putSimNao),
    C("onlineColAposentado", tcChar, 1, "Integrar Aposentado online no morvanta(int.colaborador)")
        .def("0")
        .chk("chk_fp_par_ger_OnLine_Apo")
        .list(putSimNao),
    C("onlineColPensionista", tcChar, 1, "Integrar Pensionista online no morvanta(int.colaborador)")
        .def("0")
        .chk("chk_fp_par_ger_OnLine_Pen")
        .list(putSimNao),
    C("onlineDepartamento", tcChar, 1, "Integrar departamento online no morvanta(int.colaborador)")
        .def("0")
        .chk("chk_fp_par_ger_OnLine_Dep")
        .list(putSimNao),
    C("onlineCargo", tcChar, 1, "Integrar cargo online no morvanta(int.colaborador)").def("0"),
    C("onlineFuncao", tcChar, 1, "Integrar funcao online no morvanta(int.colaborador)").def("0"),
    C("col_Integra", tcChar, 1, "Permite integração Colab/Dept/Cargo/Função").def("0"),
    C("aplicarRegraAvisoTrab", tcChar, 1,
      "Aplicar nova regra da lei 12.506 no aviso prévio Trabalhado (iniciativa empregador)")
        .def("0"),
    C("exibirFaltasFerias", tcChar, 1, "Exibir demonstrativo de faltas no recibo de férias")
        .def("0")
        .chk("chk_fp_par_ger_FaltaFerias")
        .list(putSimNao),
    C("exibirFaltasRescisao", tcChar, 1, "Exibir demonstrativo de faltas no termo de rescisão")
        .def("0")
        .chk("chk_fp_par_ger_FaltaResci")
        .list(putSimNao),
    C("ferias_contribSind", tcChar, 1, "Sempre calcular contribuição sindical nas férias")
        .def("0")
        .chk("chk_fp_par_ger_FeriasContSin")
        .list(putSimNao),
    C("manterValoresRescisao", tcChar, 1, "Ao excluir, manter os valores pagos em períodos fechados").def("0"),
    C("SagresChaveCodigo", tcChar, 1, "Composição da chave do sagres")
        .def("2")
        .chk("chk_fp_par_ger_SagresChCod")
        .list(putTipoChaveSagres),
    C("feriasDobroContratoSuspenso", tcInt,
      "Quantidade de dias para cálculo de férias em dobro caso haja suspensão de contrato")
        .def("35"),
    C("decimo_media_mesAnt", tcChar, 1,
      "Calcular salário variável de décimo dos admitidos no ano conforme IOB(Mês anterior)")
        .def("0"),
    C("decimo_media_base12", tcChar, 1, "Calcular salário variável de décimo com base em 12 avos").def("0"),
    C("qtdDiasUltimoAnoAviso", tcInt, "Quantidade de dias a ser considerado para o último ano do aviso prévio")
        .def("0"),
    C("codEmailAvisoReciboPagamento", tcChar, 4,
      "Código do modelo de e-mail do aviso da disponibilização do recibo de pagamento para o portal"),
    C("habilitar_aba_publico", tcChar, 1, "Habilitar aba de órgão público para todos os tipos de colaborador")
        .def("0")
        .chk("chk_fp_par_ger_HabAbaPub")
        .list(putSimNao),
    C("demonstrar_reciboPensao", tcChar, 1, NN,
      "Demonstrar recibo de pensão ao imprimir termo de rescisão ou recibo de férias")
        .def("0")
        .chk("chk_fp_par_ger_DemRecPen")
        .list(putSimNao),
    C("recalculoParcial", tcChar, 1, NN, "Permitir o recálculo parcial da folha")
        .def("0")
        .chk("chk_fp_par_ger_RecPar")
        .list(putSimNao),
    C("recalculoParcialBloqueado", tcChar, 1, NN, "Permitir o recálculo parcial de processos bloqueados da folha")
        .def("0")
        .chk("chk_fp_par_ger_RecParBlo")
        .list(putSimNao),
    C("habilitaIntegracaoMega", tcChar, 1, NN, "Habilita Integração com Mega")
        .def("0")
        .chk("chk_fp_par_ger_HabIntMega")
        .list(putSimNao),
    C("schemaIntegracaoMega", tcVarchar, 50, "Schema da Integração com Mega"),
    C("usaDblinkIntegracaoMega", tcChar, 1, NN, "Integração com Mega utilzia DBLink")
        .def("0")
        .chk("chk_fp_par_ger_DbLinkMega")
        .list(putSimNao),
    C("nomeDblinkIntegracaoMega", tcVarchar, 50, "Nome do DBLink da Integração com Mega"),
    C("realizouintegracaomega", tcChar, 1, "Opção para verificar se já importou os dados").def("0"),
    C("habilitaIntegracaoRFM", tcChar, 1, NN, "Habilita integração com o RFM")
        .def("0")
        .chk("chk_fp_par_ger_HabintRFM")
        .list(putSimNao),
    C("nomeDblinkIntegracaoRFM", tcVarchar, 50, "Nome do DBLink do RFM"),
    C("dadosjainseridosnoRFM", tcChar, 1, NN, "Valida se já foram inseridos os dados do KV9 no RFM").def("0"),
    C("habilitaIntegracaoS3", tcChar, 1, NN, "Habilita integração com o S3")
        .def("0")
        .chk("chk_fp_par_ger_HabIntS3")
        .list(putSimNao),
    C("nomeDblinkIntegracaoS3", tcVarchar, 50, "Nome do DBLink do S3"),
    C("dadosJaInseridosNoS3", tcChar, 1, NN, "Valida se já foram inseridos os dados do KV9 no S3").def("0"),
    C("tiposColabsIntegradosS3", tcVarchar, 10, "Tipos dos colaboradores integrados"),
    C("tipoIntegracaoMatriculaS3", tcChar, 1, "Tipo de integração da matrícula"),
    C("habilitaIntegracaoFortes", tcChar, 1, NN, "Habilita integração com o Fortes")
        .def("0")
        .chk("chk_fp_par_ger_HabIntFortes")
        .list(putSimNao),
    C("nomeDblinkIntegracaoFortes", tcVarchar, 50, "Nome do DBLink do Fortes"),
    C("mesesTrabalhadosEstagiarioAvos", tcChar, 1, NN,
      "Definição da forma de apuração dos avos de recesso de contrato de estágio")
        .def("0")
        .chk("chk_fp_par_ger_MesTraAvo")
        .list(putSimNao),
    C("diasProjetadosIndenizados", tcChar, 1, NN, "Calcular dias de aviso projetados como aviso indenizado")
        .def("1")
        .chk("chk_fp_par_ger_DiaProInd")
        .list(putSimNao),
    C("feriasFrac1850Anos", tcChar, 1, NN, "Permitir férias fracionadas para menores de 18 e maiores de 50 anos")
        .def("0")
        .chk("chk_fp_par_ger_FerFRa850")
        .list(putSimNao),
    C("feriasProvisaoMesPagamento", tcChar, 1, NN, "Baixa de provisão de férias de acordo com o mês de pagamento")
        .def("0")
        .chk("chk_fp_par_ger_FerProvMesPag")
        .list(putSimNao),
    C("exibirSalarioLancamentos", tcChar, 1, NN, "Exibir salário do colaborador nas telas de lancamento")
        .def("0")
        .chk("chk_fp_par_ger_ExibSalLan")
        .list(putSimNao),
    C("intUnidNegocioTurma", tcChar, 1, NN, "Integração GATEC unidade de negócio como turma")
        .def("0")
        .chk("chk_fp_par_ger_IntUnidNegTur")
        .list(putSimNao),
    C("provisaoSobreMesCorrente", tcChar, 1, "Calcular provisão utilizando o mês corrente")
        .def("0")
        .chk("chk_fp_par_ger_ProSobMesCor")
        .list(putSimNao),
    C("fin_codLayoutTXT", tcChar, 4, "Código do layout de integração financeira via TXT"),
    C("integrarColabComoContaAuxliar", tcChar, 1, "Integrar colaboradores como conta auxiliar no Morvanta").def("0"),
    C("codGrupoContaAuxiliar", tcVarchar, 4, "Código do grupo de conta auxiliar no Morvanta"),
    C("campoContaAuxiliar", tcVarchar, 1, "Campo utilizado para integrar contas auxiliares")
        .def("M")
        .chk("chk_fp_par_ger_campoCtaAux")
        .list(putCampoContaAux),
    C("seqNumLoteIntegracao", tcInt, "Lote sequencial de integração de lançamento de rateio de Centro de custo"),
    C("desc_jun2020_mp932", tcChar, 1, NN, "Calcula desconto em Junho/2020")
        .def("1")
        .chk("chk_fp_par_ger_descjun")
        .list(putSimNao),
    C("mrvCodOrigem", tcVarchar, 3, "Int. Morvanta - Código de origem do lançamento contábil"),
    C("computarSuspFerMP936", tcChar, 1, NN,
      "Indica se o período de suspensão contratual será computado no período aquisitivo de férias MP 936")
        .def("0"),
    C("intUsuSistema", tcChar, 1, "Integração com usuário do sistema").def("0"),
    C("ideTabRubrica", tcVarchar, 8, NN, "Identificação padrão da tabela de rubricas").def("KV9"),
    C("agruparProcRegTribDif", tcChar, 1, "agrupar processos com regime tributário (IR) diferente")
        .def("0")
        .chk("chk_fp_par_ger_AgProRegTrbDif")
        .list(putSimNao),
    C("dispContraChequeFecharPeriodo", tcChar, 1,
      "Disp. os recibos de pgto para visualização no Portal ao fechar período")
        .def("1")
        .chk("chk_fp_par_ger_DispCCPortal")
        .list(putSimNao),
    C("transmitirDCTF", tcChar, 1, NN, "Transmitir DCTF").def("0"),
    C("transmitirRateio", tcChar, 1, NN, "Transmitir remunerações para o eSocial com base no rateio").def("0"),
    C("codEmailAvisoRecescisao", tcVarchar, 4, "Código do modelo de e-mail para aviso de inativação de colaboradores."),
    C("email_notificacao_inativacao", tcVarchar, 100, "Email para notificação de inativação de usuários"),
    C("apuracaoFaltasPonto", tcChar, 1, NN, "Apuração das faltas com prioridade nos registros de ponto eletrônico")
        .def("0"),
    C("salarioPropReajuste", tcChar, 1, NN, "Calcular salário proporcional reajuste para reajustes no curso do mês")
        .def("0"),
    C("ctb_siafic_url", tcVarchar, 100, "URL de comunicação com API Rarotec"),
    C("ctb_siafic_usuario", tcVarchar, 30, "Usuário de acesso API Rarotec"),
    C("ctb_siafic_senha", tcVarchar, 30, "Senha de acesso API Rarotec"),
};

} // namespace

// Builds the table in one chain: Tab names it, campos supplies the whole column array, the fk
// calls link columns to other tables, and add comes last, its result being what is stored in rh.
// Anything meant to be part of the definition therefore goes before add. Both union contribution
// event columns point to codigo in fp_eventos, and fin_codLayoutTXT points to codigo in layouts.
// All three are declared without NN, so a settings row can leave them null when that integration
// is not used.
void folhaParametrosGerais(TEstruturaRH& rh)
{
    // fEstrutura is dereferenced with no null check, so the caller must have set it before this
    // function runs. Binding a reference instead of making a copy means the table is built against
    // the same database object that rh holds.
    TDatabase& db = *rh.fEstrutura;
    rh.fp_parametros_gerais = Tab(db, "fp_parametros_gerais", "Tabela parâmetros gerais")
                                  .campos(c_fp_parametros_gerais)
                                  .fk("fin_evento_contribSindical_pat", "fp_eventos", "codigo")
                                  .fk("fin_evento_contribSindical_fun", "fp_eventos", "codigo")
                                  .fk("fin_codLayoutTXT", "layouts", "codigo")
                                  .log("fp_parametros_gerais")
                                  .add();
}
