// Benefits: suppliers, benefits, packages, granted benefits, monthly movements and purchase orders.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

constexpr Col c_ben_fornecedores[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Nome"),
    C("tipoInscricao", tcChar, 1, NN, "Tipo de inscrição"),
    C("numInscricao", tcVarchar, 20, NN, "Núm. da Inscrição"),
    C("registroANS", tcVarchar, 15, "Registro na ANS"),
};

constexpr Col c_beneficios[] = {
    C("codigo", tcChar, 3, NN, "Código do benefício"),
    C("nome", tcVarchar, 70, NN, "Nome do benefício"),
    C("tipoBeneficio", tcChar, 2, NN, "Tipo do benefício")
        .def("OU")
        .chk("chk_beneficios_tipoBeneficio")
        .list(putTipoBeneficio),
    C("codHierarquia", tcVarchar, 15, "Código da Hierarquia"),
    C("codDepartamento", tcVarchar, 13, "Código do Departamento"),
    C("idFornecedor", tcInt, "ID do fornecedor do benefício"),
    C("benTitular", tcChar, 1, NN, "Titular é beneficiário").def("0").chk("chk_beneficios_benTitular").list(putSimNao),
    C("benDependente", tcChar, 1, "Dependente é beneficiário").chk("chk_beneficios_benDependente").list(putSimNao),
    C("dataInicioVigencia", tcDate, NN, "Data início da vigência"),
    C("dataFimVigencia", tcDate, "Data fim da vigência"),
    C("benFuncionario", tcChar, 1, NN, "Benefício para funcionários").def("0"),
    C("benDiretor", tcChar, 1, NN, "Benefício para diretores").def("0"),
    C("benAutonomo", tcChar, 1, NN, "Benefício para autônomos").def("0"),
    C("benEstagiario", tcChar, 1, NN, "Benefício para estagiários").def("0"),
    C("benEstatutario", tcChar, 1, NN, "Benefício para estatutário").def("0"),
    C("benAposentado", tcChar, 1, NN, "Benefício para aposentado").def("0"),
    C("benPensionista", tcChar, 1, NN, "Benefício para pensionista").def("0"),
    C("codFormulaConcessao", tcChar, 4, "Código da fórmula de concessão do benefício"),
    C("codLayoutEnvio", tcChar, 4, "Código do layout de envio"),
    C("codLayoutRecebimento", tcChar, 4, "Código do layout do recebimento"),
    C("apenasValesSelecionados", tcChar, 1, NN, "Considerar apenas os vales selecionados no benefício")
        .def("0")
        .chk("chk_beneficios_apenasValeSele")
        .list(putSimNao),
    C("partida_evento", tcChar, 4, "Evento referente a contra-partida"),
    C("total_evento", tcChar, 4, "Evento referente ao total do pagto"),
    C("colab_valor", tcDecimal, 13, 2, "Valor do evento do colaborador"),
    C("total_valor", tcDecimal, 13, 2, "Valor total do evento"),
    C("tipoDesconto", tcChar, 1, "Tipo de desconto(Valor ou Percentual)")
        .chk("chk_beneficios_tipoDesconto")
        .list(putTipoDescontoBeneficio),
    C("descontoPadraoTitular", tcDecimal, 15, 4, "Desconto padrão do titular caso não atenda a nenhuma faixa"),
    C("descontoPadraoDependente", tcDecimal, 15, 4, "Desconto padrão do dependente caso não atenda a nenhuma faixa"),
    C("codFormulaDobroQuotaTitular", tcChar, 4, "Fórmula para dobro da quota do titular"),
    C("obs", tcText, "Observações"),
    C("codFormulaConcessaoDependente", tcChar, 4, "Código da fórmula de concessão do benefício ao dependente"),
    C("codFormulaDobroQuotaDependente", tcChar, 4, "Fórmula para dobro da quota do dependente"),
    C("valorLimitadoEmpresa", tcChar, 1, "Valor limitado pago pela empresa")
        .def("0")
        .chk("chk_beneficios_valLimEmp")
        .list(putSimNao),
    C("valorLimitadoEmpresaDependente", tcChar, 1, "Valor limitado pago pela empresa")
        .def("0")
        .chk("chk_beneficios_valLimEmpDep")
        .list(putSimNao),
    C("partida_valor", tcDecimal, 13, 2,
      "Valor do máximo do evento da contra-partida pago pela empresa titular e dependentes"),
    C("valorMaximoQuotaEmpresa", tcDecimal, 13, 2, "Valor máximo por dependente pago pela empresa"),
    C("valorMaximoDependentesEmpresa", tcDecimal, 13, 2, "Valor máximo dos dependentes pago pela empresa"),
    C("valorMaximoTitularEmpresa", tcDecimal, 13, 2, "Valor máximo por titular pago pela empresa"),
    C("calculoProporcional", tcChar, 1, NN, "Cálculo proporcional ao número de dias")
        .def("0")
        .chk("chk_beneficios_calcProp")
        .list(putSimNao),
    C("ativoSemMovimentacao", tcChar, 1, NN, "Calcular para os colaboradores ativos sem movimentação").def("0"),
    C("calculoMovimentacao", tcChar, 1, NN, "Movimentação a ser calculada o benefício").def("E"),
    C("calculoPercentualIndividual", tcChar, 1, "Percentual calculado individualmente")
        .def("0")
        .chk("chk_beneficios_calcPercInd")
        .list(putSimNao),
    C("percentualDescontoTitular", tcDecimal, 15, 4, "Percentual de desconto do titular para cálculo de Valor"),
    C("percentualDescontoDependente", tcDecimal, 15, 4, "Percentual de desconto do dependente para cálculo de Valor"),
    C("competenciaApuracao", tcChar, 2, "Competência de apuração para cálculo de faixa do benefício")
        .def("00")
        .chk("chk_beneficios_compApuracao")
        .list(putFaixaCompetenciaBeneficio),
    C("diaApuracao", tcInt, "Dia de apuração para cálculo de faixa do benefício").def("31"),
    C("ev_reembolso_ps_atual", tcChar, 4, "Evento de reembolso para plano de saúde ano atual"),
    C("ev_reembolso_ps_anterior", tcChar, 4, "Evento de reembolso para plano de saúde anos anteriores (pago atual)"),
};

constexpr Col c_beneficios_vales_transporte[] = {
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
    C("idVale", tcInt, NN, "ID do vale transporte"),
};

constexpr Col c_beneficios_movimentacoes[] = {
    C("ID", tcAutoInt, "ID"),
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
    C("codMovimentacao", tcVarchar, 2, NN, "Código da movimentação"),
};

constexpr Col c_beneficios_faixas[] = {
    C("id", tcAutoInt, "ID"),
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
    C("tabela", tcVarchar, 30, NN, "Nome da tabela para referência"),
    C("campo", tcVarchar, 30, NN, "Nome do campo para referência"),
    C("faixaInicio", tcVarchar, 25, NN, "Faixa início"),
    C("faixaFim", tcVarchar, 25, NN, "Faixa fim"),
    C("desconto", tcDecimal, 13, 2, NN, "Desconto nesta faixa"),
    C("universitario", tcChar, 1, NN, "Estudante universitário")
        .def("0")
        .chk("chk_ben_faixas_universitario")
        .list(putSimNao),
    C("considerarUniversitario", tcChar, 1, NN, "Considerar se é universitário").def("0"),
    C("percentualDesconto", tcDecimal, 15, 4, "Percentual de desconto da faixa para cálculo de Valor"),
    C("tipoRemuneracao", tcChar, 1,
      "Tipo da remuneração - (R) salário contratual e (C) salário contratual + composição")
        .def("R")
        .chk("chk_ben_faixas_tipoRemunera")
        .list(putTipoRemuneracaoBeneficio),
    C("idFaixaPai", tcInt, "ID da faixa do pai caso tenha subFaixa"),
};

constexpr Col c_beneficios_eventos[] = {
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
    C("eventoCalculo", tcChar, 4, NN, "Evento para cálculo"),
    C("eventoProvisao", tcChar, 4, "Evento de provisão"),
    C("tipoCalculo", tcChar, 1, NN, "Tipo de evento do benefício - (O)rdinário e (V)oluntário").def("O"),
    C("processamento", tcChar, 3, NN, "Processamento"),
};

constexpr Col c_ben_tabela_historicos[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Descrição"),
};

constexpr Col c_ben_pacotes[] = {
    C("codigo", tcChar, 2, NN, "Código"),
    C("nome", tcVarchar, 70, NN, "Descrição"),
};

constexpr Col c_ben_pacote_beneficios[] = {
    C("id", tcAutoInt, "ID"),
    C("codPacote", tcChar, 2, NN, "Código do pacote"),
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
};

constexpr Col c_pessoas_beneficios[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID da pessoa").def("0"),
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
    C("dataInicio", tcDate, NN, "Data início"),
    C("dataFim", tcDate, "Data fim"),
    C("matriculaExterna", tcVarchar, 50, "Matrícula externa"),
    C("idHistoricoInclusao", tcInt, "ID do histórico padrão de inclusão"),
    C("idHistoricoExclusao", tcInt, "ID do histórico padrão de exclusão"),
    C("valorMaximoCompra", tcDecimal, 13, 2, "Valor máximo de compra"),
    C("percentual", tcDecimal, 13, 2, "Percentual de desconto do benefício"),
    C("tipoContribuicao", tcChar, 1, "Tipo de contriguição do benefício - (O)rdinário e (V)oluntário")
        .def("O")
        .chk("chk_pessoas_benef_tipoContrib")
        .list(putTipoContribuicao),
};

constexpr Col c_dependentes_beneficios[] = {
    C("id", tcAutoInt, "ID"),
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
    C("idDependente", tcInt, NN, "ID do dependente"),
    C("matriculaExterna", tcVarchar, 50, "Matrícula externa"),
};

constexpr Col c_ben_movimentacao_mensal[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID da pessoa").def("0"),
    C("idPedido", tcInt, "ID do pedido"),
    C("idProcesso", tcInt, NN, "ID do processo da folha").def("0"),
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
    C("matriculaInterna", tcVarchar, 6, "Matrícula interna"),
    C("matriculaExterna", tcVarchar, 15, "Matrícula externa"),
    C("dataMovimentacao", tcDate, "Data da movimentação"),
    C("codigoServico", tcVarchar, 15, "Código do serviço"),
    C("numParcela", tcInt, "Número da parcela"),
    C("totalParcelas", tcInt, "Total de parcelas"),
    C("valorColaborador", tcDecimal, 13, 2, "Valor do colaborador"),
    C("valorContraPartida", tcDecimal, 13, 2, "Valor de contra-partida para a empresa"),
    C("valorTotal", tcDecimal, 13, 2, "Valor total"),
    C("complemento", tcVarchar, 150, "Complemento"),
    C("numeroPedido", tcVarchar, 25, "Número do pedido"),
    C("idPeriodoPonto", tcInt, "Id do período do ponto"),
    C("idDependente", tcInt, "ID do dependente"),
    C("cpfDependente", tcVarchar, 11, "CPF do dependente"),
    C("matriculaExternaDep", tcVarchar, 15, "Matrícula externa do dependente"),
};

constexpr Col c_ben_movimentacao_mensal_anexos[] = {
    C("id", tcAutoInt, "ID"),
    C("idMovimentacao", tcInt, NN, "ID da Tabela de Treinamento"),
    C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
    C("dataAnexo", tcDate, NN, "Data de inclusão"),
    C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
    C("arquivoAnexo", tcBlob, NN, "Arquivo"),
};

constexpr Col c_ben_pessoas_historico[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID da pessoa").def("0"),
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
    C("tipoMovimentacao", tcChar, 1, NN, "Tipo da movimentação(I/A/E)")
        .def("I")
        .chk("ben_pessoas_hist_tipoMovto")
        .list(putTipoHistoricoMovimentacao),
    C("dataMovimentacao", tcDate, NN, "Data da movimentação"),
    C("idHistorico", tcInt, "ID do histórico"),
};

constexpr Col c_ben_pedidosCompra[] = {
    C("id", tcAutoInt, "ID"),
    C("dataPedido", tcDate, NN, "Data do pedido"),
    C("numeroPedido", tcVarchar, 25, NN, "Número do pedido"),
    C("tipoPedido", tcChar, 2, NN, "Tipo do pedido").chk("chk_ben_pedComp_tipoPedido").list(putTipoBeneficio),
    C("qtdPedido", tcInt, "Quantidade"),
    C("qtdColaboradores", tcInt, "Quantidade de colaboradores"),
    C("valorTotal", tcDecimal, 13, 2, "Valor total"),
    C("codBeneficio", tcChar, 3, "Código do benefício"),
    C("idCompetenciaPagto", tcInt, NN, "Id da competência para pagto na folha"),
    C("idTabelaDias", tcInt, "Id da tabela de dias"),
    C("dataCompraInicio", tcDate, NN, "Data início do pedido"),
    C("dataCompraFim", tcDate, NN, "Data fim do pedido"),
    C("qtdDepartamentos", tcInt, NN, "Quantidade de departamentos"),
    C("qtdUnidadesEntrega", tcInt, "Quantidade de unidades de entrega"),
    C("qtdDiasPedido", tcInt, NN, "Quantidade de dias do pedido"),
    C("horaPedido", tcTime, NN, "Hora do pedido"),
    C("dataEntregaPedido", tcDate, "Data de entrega do pedido"),
    C("dataPagamento", tcDate, "Data do pagamento ao fornecedor"),
    C("mesPedido", tcInt, "Mês do pedido"),
    C("anoPedido", tcInt, "Ano do pedido"),
    C("emp_nome", tcVarchar, 70, NN, "Nome da empresa"),
    C("emp_numInscricao", tcVarchar, 25, NN, "CNPJ principal"),
    C("emp_end_logradouro", tcVarchar, 70, "Endereço da empresa responsável"),
    C("emp_end_complemento", tcVarchar, 70, "Complemento da empresa responsável"),
    C("emp_end_cep", tcVarchar, 8, "Cep da empresa responsável"),
    C("emp_end_numero", tcVarchar, 10, "Número da empresa responsável"),
    C("emp_end_bairro", tcVarchar, 50, "Bairro da empresa responsável"),
    C("emp_end_cidade", tcVarchar, 50, "Cidade da empresa responsável"),
    C("emp_end_uf", tcChar, 2, "UF da empresa responsável"),
    C("qtdItensPedido", tcInt, NN, "Quantidade de itens do pedido"),
    C("filtroHierarquia", tcText, "Filtros hierarquias"),
    C("filtroGrupoPagamento", tcText, "Filtros grupo pagamento"),
    C("filtroDepartamentos", tcText, "Filtros departamentos"),
    C("filtroUniEntrega", tcText, "Filtros unidades de entrega"),
    C("idFiltroPersonalizado", tcInt, "Id do filtro personalizado"),
    C("processamento", tcChar, 3, "Processamento").def("fol"),
    C("codHierarquiaGeracao", tcVarchar, 15, "Código da Hierarquia para geração"),
    C("dataInicialSaldo", tcDate, "Data inicial do saldo da movimentação"),
    C("dataFinalSaldo", tcDate, "Data final do saldo da movimentação"),
    C("idPedidoIntegrado", tcVarchar, 25, "Identificação do pedido integrado"),
    C("pedidoEconomico", tcChar, 1, "Indicativo de pedido econônimo").def("0"),
};

constexpr Col c_ben_ped_departamentos[] = {
    C("id", tcAutoInt, "ID"),
    C("idPedido", tcInt, NN, "Id do pedido"),
    C("pes_coddepartamento", tcVarchar, 13, "Código do departamento"),
    C("nome", tcVarchar, 60, NN, "Nome do departamento"),
    C("pes_nomeResponsavel", tcVarchar, 70, "Nome do responsável na empresa"),
    C("end_tipoLogradouro", tcVarchar, 3, "Endereço - Tipo Logradouro"),
    C("end_logradouro", tcVarchar, 50, "Endereço - Logradouro do departamento"),
    C("end_complemento", tcVarchar, 50, "Endereço - Complemento do departamento"),
    C("end_cep", tcVarchar, 8, "Endereço - CEP do departamento"),
    C("end_numero", tcVarchar, 6, "Endereço - Número do departamento"),
    C("end_bairro", tcVarchar, 50, "Endereço - Bairro do departamento"),
    C("end_cidade", tcVarchar, 50, "Endereço - Cidade do departamento"),
    C("end_uf", tcChar, 2, "Endereço - UF do departamento").chk("chk_depto_end_uf").list(putEstados),
};

constexpr Col c_ben_pedidos_pessoas[] = {
    C("id", tcAutoInt, "ID"),
    C("idPedido", tcInt, NN, "Id do pedido"),
    C("codDepartamento", tcVarchar, 13, "Código do departamento"),
    C("idPessoa", tcInt, "Id da pessoa"),
    C("dataProcessamento", tcTimeStamp, "Data do processamento"),
    C("idDependente", tcInt, "Id do dependente"),
    C("valorPedido", tcDecimal, 13, 2, "Valor do pedido"),
    C("qtdPedido", tcInt, "Quantidade"),
    C("tipoPedido", tcChar, 1, NN, "Tipo do pedido"),
    C("pes_nome", tcVarchar, 70, "Nome da pessoa"),
    C("pes_codigo", tcVarchar, 6, "Código do colaborador"),
    C("pes_matriculaExterna", tcVarchar, 50, "Matrícula externa"),
    C("emp_tipoInscricao", tcChar, 1, "Tipo de inscrição da empresa"),
    C("emp_numInscricao", tcVarchar, 14, "Número de inscrição da empresa"),
    C("pes_end_logradouro", tcVarchar, 70, "Endereço da pessoa"),
    C("pes_end_cep1", tcVarchar, 5, "Cep do endereço"),
    C("pes_end_cep2", tcVarchar, 3, "Complemento do cep"),
    C("pes_end_numero", tcVarchar, 10, "Número do endereço"),
    C("pes_end_complemento", tcVarchar, 70, "Complemento do endereço"),
    C("pes_end_bairro", tcVarchar, 50, "Bairro"),
    C("pes_end_cidade", tcVarchar, 50, "Cidade"),
    C("pes_end_uf", tcChar, 2, "Unidade federativa"),
    C("seqRegMovimentacao", tcInt, "Sequencial do registro de movimentação"),
    C("seqRegArquivo", tcInt, "Sequencial do registro do arquivo"),
    C("numeroPedido", tcVarchar, 25, NN, "Número do pedido"),
    C("dataPedido", tcDate, NN, "Data do pedido"),
    C("pes_dataNascimento", tcDate, "Data de nascimento da pessoa"),
    C("pes_idade", tcDecimal, 9, 2, "Idade da pessoa"),
    C("pes_dataAdmissao", tcDate, "Data de admissão"),
    C("pes_cpf", tcVarchar, 11, "CPF da pessoa"),
    C("pes_codDepartamento", tcVarchar, 13, "Código do departamento"),
    C("pes_nomeDepartamento", tcVarchar, 60, "Nome do departamento"),
    C("pes_codUnidadeEntrega", tcChar, 20, "Código da unidade de entrega"),
    C("pes_nomeUnidadeEntrega", tcVarchar, 70, "Nome da unidade de entrega"),
    C("pes_rg", tcVarchar, 25, "RG da pessoa"),
    C("pes_rg_uf", tcChar, 2, "UF do RG"),
    C("pes_sexo", tcChar, 1, "Sexo"),
    C("pes_nomePai", tcVarchar, 70, "Nome do pai"),
    C("pes_nomeMae", tcVarchar, 70, "Nome da mãe"),
    C("qtdDiasPedido", tcInt, NN, "Quantidade de dias pedido"),
    C("usuarioAlterou", tcChar, 1, NN, "Alterado/incluido pelo usuario").def("0"),
    C("origemQtdeDias", tcChar, 1, NN, "Origem da quantidade de dias C-Colaborador, T-Tabela dias, E-Escala").def("C"),
};

constexpr Col c_ben_pedidos_pessoas_itens[] = {
    C("id", tcAutoInt, "ID"),
    C("idPedido", tcInt, NN, "Id do pedido"),
    C("idPessoa", tcInt, "Id da pessoa"),
    C("valorItem", tcDecimal, 15, 4, "Valor do item"),
    C("qtdItem", tcInt, "Quantidade de itens"),
    C("idDependente", tcInt, "Id do dependente"),
    C("tipoPedido", tcChar, 1, NN, "Tipo do pedido"),
    C("codigoTipoPedido", tcChar, 4, "Codigo do Tipo do pedido"),
    C("pes_nome", tcVarchar, 70, "Nome da pessoa"),
    C("pes_codigo", tcVarchar, 6, "Código do colaborador"),
    C("seqItem", tcInt, "Sequencial dos itens"),
    C("numeroPedido", tcVarchar, 25, NN, "Número do pedido"),
    C("dataPedido", tcDate, NN, "Data do pedido"),
    C("pes_cpf", tcVarchar, 11, "CPF da pessoa"),
    C("pes_matriculaExterna", tcVarchar, 50, "Matrícula externa"),
    C("pes_codDepartamento", tcVarchar, 13, "Código do departamento"),
    C("pes_nomeDepartamento", tcVarchar, 60, "Nome do departamento"),
    C("pes_codUnidadeEntrega", tcChar, 20, "Código da unidade de entrega"),
    C("pes_nomeUnidadeEntrega", tcVarchar, 70, "Nome da unidade de entrega"),
    C("tipoItem", tcVarchar, 15, NN, "Tipo do item"),
    C("seqRegMovimentacao", tcInt, "Sequencial do registro de movimentação"),
    C("qtdDiasPedidoItem", tcInt, "Quantidade de dias p/ item"),
};

constexpr Col c_ben_servicos[] = {
    C("id", tcAutoInt, "ID"),
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
    C("nome", tcVarchar, 50, NN, "Nome"),
    C("codigoServico", tcVarchar, 15, NN, "Código do serviço"),
};

constexpr Col c_ben_tipo_pedidos[] = {
    C("codigo", tcChar, 4, NN, "Código"),
    C("codigoPedido", tcVarchar, 15, NN, "Código do pedido"),
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
    C("nome", tcVarchar, 70, NN, "Nome"),
    C("valorPedido", tcDecimal, 13, 2, "Valor do pedido"),
    C("tipoPedido", tcChar, 1, NN, "Tipo do pedido").chk("chk_ben_tipo_ped_tipoPedido").list(putTipoPedidoBen),
};

constexpr Col c_ben_unidades_entrega[] = {
    C("codigo", tcVarchar, 20, NN, "Código"),
    C("numInscricao", tcVarchar, 20, "Número de inscrição"),
    C("tipoInscricao", tcChar, 1, "Tipo de inscrição"),
    C("idPessoaResponsavel", tcInt, NN, "Id da pessoa responsável"),
    C("idPessoaSuplente", tcInt, "Id da pessoa suplente"),
    C("nome", tcVarchar, 70, NN, "Nome da unidade"),
    C("end_logradouro", tcVarchar, 50, "Logradouro da unidade"),
    C("end_complemento", tcVarchar, 50, "Complemento da unidade"),
    C("end_cep", tcVarchar, 8, "Cep da unidade"),
    C("end_numero", tcVarchar, 6, "Número da unidade"),
    C("end_bairro", tcVarchar, 50, "Bairro da unidade"),
    C("end_cidade", tcVarchar, 50, "Cidade da unidade"),
    C("end_uf", tcChar, 2, "UF da unidade").chk("chk_ben_unid_ent_end_uf").list(putEstados),
    C("codMunicipio", tcVarchar, 6, "Código do município"),
};

constexpr Col c_ben_unidades_deptos[] = {
    C("ID", tcAutoInt, "ID"),
    C("codUnidade", tcVarchar, 20, NN, "Código da unidade de entrega"),
    C("codDepartamento", tcVarchar, 13, NN, "Código do departamento"),
};

} // namespace

void beneficioCatalogoPedidos(TEstruturaRH& rh)
{
    TDatabase& db = *rh.fEstrutura;
    Tab(db, db.getTabela("fp_grupos_pagamento"))
        .campo(C("descVTPorPedido", tcChar, 1, "Desconta VT por pedido")
                   .def("0")
                   .chk("chk_fp_grp_pagto_descVTPed")
                   .list(putDescVT_VR_PorPedido))
        .campo(C("descVRPorPedido", tcChar, 1, "Desconta VR por pedido")
                   .def("0")
                   .chk("chk_fp_grp_pagto_descVRPed")
                   .list(putDescVT_VR_PorPedido));
    rh.ben_fornecedores = Tab(db, "ben_fornecedores", "Fornecedores dos benefícios")
                              .campos(c_ben_fornecedores)
                              .log("ben_fornecedores")
                              .add();
    rh.beneficios = Tab(db, "beneficios", "Benefícios")
                        .campos(c_beneficios)
                        .pk("codigo")
                        .fk("codHierarquia", "hierarquias", "codigo")
                        .fk("codDepartamento", "departamentos", "codigo")
                        .fk("codFormulaConcessao", "formulas", "codigo")
                        .fk("idFornecedor", "ben_fornecedores", "id")
                        .fk("codLayoutEnvio", "layouts", "codigo")
                        .fk("codLayoutRecebimento", "layouts", "codigo")
                        .fk("partida_evento", "fp_eventos", "codigo")
                        .fk("total_evento", "fp_eventos", "codigo")
                        .fk("codFormulaDobroQuotaTitular", "formulas", "codigo")
                        .fk("codFormulaConcessaoDependente", "formulas", "codigo")
                        .fk("codFormulaDobroQuotaDependente", "formulas", "codigo")
                        .log("beneficios")
                        .add();
    rh.beneficios_vales_transporte = Tab(db, "beneficios_vales_transporte", "Benefícios - Vales transportes")
                                         .campos(c_beneficios_vales_transporte)
                                         .pk("codBeneficio, idVale")
                                         .fk("codBeneficio", "beneficios", "codigo")
                                         .fk("idVale", "fp_tabela_vt", "id")
                                         .log("beneficios_vales_tra")
                                         .add();
    rh.beneficios_movimentacoes = Tab(db, "beneficios_movimentacoes", "Benefícios - Movimentações")
                                      .campos(c_beneficios_movimentacoes)
                                      .fk("codBeneficio", "beneficios", "codigo")
                                      .fk("codMovimentacao", "tabela_movimentacoes", "codigo")
                                      .log("beneficios_movimenta")
                                      .add();
    rh.beneficios_faixas = Tab(db, "beneficios_faixas", "Faixas do evento do Benefício")
                               .campos(c_beneficios_faixas)
                               .fk("codBeneficio", "beneficios", "codigo")
                               .fk("idFaixaPai", "beneficios_faixas", "id")
                               .log("beneficios_faixas")
                               .add();
    rh.beneficios_eventos = Tab(db, "beneficios_eventos", "Eventos do Benefício")
                                .campos(c_beneficios_eventos)
                                .pk("codBeneficio, eventoCalculo, processamento")
                                .fk("codBeneficio", "beneficios", "codigo")
                                .fk("eventoCalculo", "fp_eventos", "codigo")
                                .log("beneficios_eventos")
                                .add();
    rh.ben_tabela_historicos = Tab(db, "ben_tabela_historicos", "Históricos padrão de benefícios")
                                   .campos(c_ben_tabela_historicos)
                                   .log("ben_tabela_historico")
                                   .add();
    rh.ben_pacotes =
        Tab(db, "ben_pacotes", "Pacotes de benefícios").campos(c_ben_pacotes).pk("codigo").log("ben_pacotes").add();
    Tab(db, db.getTabela("cargos"))
        .campo(C("codPacoteBeneficio", tcChar, 2, "Código do pacote de benefícios"))
        .fk("codPacoteBeneficio", "ben_pacotes", "codigo");
    rh.ben_pacote_beneficios = Tab(db, "ben_pacote_beneficios", "Pacotes de benefícios")
                                   .campos(c_ben_pacote_beneficios)
                                   .fk("codPacote", "ben_pacotes", "codigo")
                                   .fk("codBeneficio", "beneficios", "codigo")
                                   .log("ben_pacote_beneficio")
                                   .add();
    rh.pessoas_beneficios = Tab(db, "pessoas_beneficios", "Benefícios dos colaboradores")
                                .campos(c_pessoas_beneficios)
                                .fk("idPessoa", "pessoas", "ID")
                                .fk("codBeneficio", "beneficios", "codigo")
                                .fk("idHistoricoInclusao", "ben_tabela_historicos", "ID")
                                .fk("idHistoricoExclusao", "ben_tabela_historicos", "ID")
                                .idx("idPessoa", "idPessoapessoas_beneficios")
                                .log("pessoas_beneficios")
                                .add();
    rh.dependentes_beneficios = Tab(db, "dependentes_beneficios", "Benefícios dos dependentes")
                                    .campos(c_dependentes_beneficios)
                                    .fk("codBeneficio", "beneficios", "codigo", tfCascade)
                                    .fk("idDependente", "pessoas_dependentes", "ID", tfCascade)
                                    .idx("idDependente", "idDependentedependentes_be")
                                    .log("dependentes_benefici")
                                    .add();
    rh.ben_movimentacao_mensal = Tab(db, "ben_movimentacao_mensal", "Movimentação mensal de benefícios")
                                     .campos(c_ben_movimentacao_mensal)
                                     .fk("idPessoa", "pessoas", "ID")
                                     .fk("idProcesso", "fp_processos", "ID")
                                     .fk("idDependente", "pessoas_dependentes", "ID")
                                     .fk("codBeneficio", "beneficios", "codigo")
                                     .idx("idPessoa", "idPessoaben_movimentacao_m")
                                     .idx("idProcesso", "idProcessoben_movimentacao")
                                     .log("ben_movimentacao_men")
                                     .add();
    rh.ben_movimentacao_mensal_anexos =
        Tab(db, "ben_movimentacao_mensal_anexos", "Tabela de arquivos anexos dos treinamentos")
            .campos(c_ben_movimentacao_mensal_anexos)
            .fk("idMovimentacao", "ben_movimentacao_mensal", "ID", tfCascade)
            .semLog()
            .add();
    rh.ben_pessoas_historico = Tab(db, "ben_pessoas_historico", "Histórico de concessões dos benefícios")
                                   .campos(c_ben_pessoas_historico)
                                   .fk("idPessoa", "pessoas", "ID")
                                   .fk("codBeneficio", "beneficios", "codigo")
                                   .fk("idHistorico", "ben_tabela_historicos", "ID")
                                   .idx("idPessoa", "idPessoaben_pessoas_histor")
                                   .semLog()
                                   .add();
    rh.ben_pedidosCompra = Tab(db, "ben_pedidosCompra", "Pedidos de compra")
                               .campos(c_ben_pedidosCompra)
                               .fk("codBeneficio", "beneficios", "codigo")
                               .fk("codHierarquiaGeracao", "hierarquias", "codigo")
                               .unq("numeroPedido, codBeneficio")
                               .log("ben_pedidoscompra")
                               .add();
    Tab(db, db.getTabela("ben_movimentacao_mensal")).fk("idPedido", "ben_pedidosCompra", "id");
    rh.ben_ped_departamentos = Tab(db, "ben_ped_departamentos", "Pedidos Departamentos")
                                   .campos(c_ben_ped_departamentos)
                                   .log("ben_ped_depto")
                                   .add();
    rh.ben_pedidos_pessoas = Tab(db, "ben_pedidos_pessoas", "Pedido das pessoas")
                                 .campos(c_ben_pedidos_pessoas)
                                 .fk("idPedido", "ben_pedidosCompra", "id")
                                 .fk("idPessoa", "pessoas", "id")
                                 .fk("idDependente", "pessoas_dependentes", "id")
                                 .idx("idPessoa", "idPessoaben_pedidos_pessoa")
                                 .idx("idDependente", "idDependenteben_pedidos_pe")
                                 .log("ben_pedidos_pessoas")
                                 .add();
    rh.ben_pedidos_pessoas_itens = Tab(db, "ben_pedidos_pessoas_itens", "Itens do pedido por pessoa")
                                       .campos(c_ben_pedidos_pessoas_itens)
                                       .fk("idPedido", "ben_pedidosCompra", "id")
                                       .fk("idPessoa", "pessoas", "id")
                                       .fk("idDependente", "pessoas_dependentes", "id")
                                       .idx("idPessoa", "idPessoaben_pedidos_pe_ite")
                                       .idx("idDependente", "idDependenteben_pedidos_it")
                                       .semLog()
                                       .add();
    rh.ben_servicos = Tab(db, "ben_servicos", "Serviços")
                          .campos(c_ben_servicos)
                          .fk("codBeneficio", "beneficios", "codigo")
                          .log("ben_servicos")
                          .add();
    rh.ben_tipo_pedidos = Tab(db, "ben_tipo_pedidos", "Tipos de pedido")
                              .campos(c_ben_tipo_pedidos)
                              .pk("codigo")
                              .fk("codBeneficio", "beneficios", "codigo")
                              .log("ben_tipo_pedidos")
                              .add();
    rh.ben_unidades_entrega = Tab(db, "ben_unidades_entrega", "Unidades de entrega")
                                  .campos(c_ben_unidades_entrega)
                                  .pk("codigo")
                                  .fk("codMunicipio", "tabela_municipios", "codigo")
                                  .fk("idPessoaResponsavel", "pessoas", "id")
                                  .fk("idPessoaSuplente", "pessoas", "id")
                                  .idx("idPessoaResponsavel", "idPessoaResponsavelben_uni")
                                  .idx("idPessoaSuplente", "idPessoaSuplenteben_unidad")
                                  .log("ben_unidades_entrega")
                                  .add();
    rh.ben_unidades_deptos = Tab(db, "ben_unidades_deptos", "Unidades de entrega e departamentos")
                                 .campos(c_ben_unidades_deptos)
                                 .fk("codUnidade", "ben_unidades_entrega", "codigo")
                                 .fk("codDepartamento", "departamentos", "codigo")
                                 .log("ben_unidades_deptos")
                                 .add();
}
