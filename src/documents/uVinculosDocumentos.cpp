#include "uVinculosDocumentos.h"

#include "uVinculosRelatorio.h"

void registrarVinculosDocumentos()
{
    // The horizontal payslip: header rows (one per page and copy) with the event lines of each row as detail.
    TDescricaoVinculo contraCheque;
    contraCheque.pipelines = {{"DBPipeline1",
                               {"id",
                                "idPessoa",
                                "idprocesso",
                                "codigo",
                                "NomeColaborador",
                                "cbo",
                                "nomeDepartamento",
                                "nomeCargo",
                                "nomeFuncao",
                                "departamento",
                                "codHierarquia",
                                "nomehierarquia",
                                "inschierarquia",
                                "tipoInscHierarquia",
                                "remuneracao",
                                "datapagamento",
                                "certificado",
                                "tot_vencimento",
                                "tot_desconto",
                                "valor_liquido",
                                "sal_cont_inss",
                                "base_fgts",
                                "fgts_mes",
                                "base_irrf",
                                "datainicio",
                                "datafim",
                                "mensagem",
                                "totalResumoVantagens",
                                "totalResumoDescontos",
                                "saldoBancoHorasInfo",
                                "saldoBancoHorasValor",
                                "indCopia",
                                "numRecibo"},
                               {}},
                              {"DBPipeline2",
                               {"codHierarquia", "id", "idProcesso", "tipoFolha", "evento", "tipo", "nome",
                                "referencia", "complemento", "valor", "idPessoa", "idOrdemVerba"},
                               {"id"}}};
    contraCheque.parametros = {{"ppCompetencia", TTipoValorRelatorio::tvTexto},
                               {"ppInformacoes", TTipoValorRelatorio::tvTexto},
                               {"ppTituloDepartamento", TTipoValorRelatorio::tvTexto},
                               {"ppMaskDepartamento", TTipoValorRelatorio::tvTexto}};
    registrarVinculoRelatorio("RptContraCheque", contraCheque);
    // The apportioned payslip fills the same datasets.
    registrarVinculoRelatorio("RptContraChequeRateado", contraCheque);
    // The vertical one adds the back page of each header row.
    TDescricaoVinculo vertical = contraCheque;
    vertical.pipelines.push_back(
        {"DBPipeline3",
         {"id", "idPessoa", "codigo", "NomeColaborador", "nomehierarquia", "inschierarquia", "enderecoHierarquia",
          "numeroHierarquia", "complementoHierarquia", "bairroHierarquia", "cidadeHierarquia", "ufHierarquia",
          "cepHierarquia", "datapagamento", "certificado"},
         {"id"}});
    registrarVinculoRelatorio("RptContraChequeVertical", vertical);

    // The mirror layout adds the person's mirror days, scheduled hours and mirror summary, under the person's last
    // header row.
    TDescricaoVinculo espelho = contraCheque;
    espelho.pipelines.push_back(
        {"DBPipeline3",
         {"id", "idPessoa", "dataPonto", "real_horarioEntrada", "real_intervSaida", "real_intervEntrada",
          "real_horarioSaida", "real_entrada3", "real_saida3", "real_entrada4", "real_saida4", "qtdHorasTrab",
          "qtdHorasExtras", "qtdHorasExtrasNoturnas", "qtdHorasFalta", "qtdHorasAdicNoturno"},
         {"id"}});
    espelho.pipelines.push_back(
        {"DBPipeline4", {"id", "idHorario", "idPessoa", "entrada", "saida", "descricao"}, {"id"}});
    espelho.pipelines.push_back({"DBPipeline5",
                                 {"id", "idPessoa", "horasNormais", "horasFaltas", "bancoHoras", "horasExtrasNorm",
                                  "horasExtrasEspe", "adicionalNoturno", "totalAdicionalNoturno"},
                                 {"id"}});
    registrarVinculoRelatorio("RptContraChequeEspelho", espelho);

    // The complementary layout adds the summary of the competence's processes of each person.
    TDescricaoVinculo complementar = contraCheque;
    complementar.pipelines.push_back({"DBPipeline3",
                                      {"id", "idPessoa", "idProcesso", "indCopia", "nomeVantagem", "valorVantagem",
                                       "nomeDesconto", "valorDesconto", "valorLiquido"},
                                      {"idPessoa"}});
    registrarVinculoRelatorio("RptContraChequeComplementar", complementar);

    // The simple receipt of kinds A, D and E: one row per person and the receipt lines of each.
    TDescricaoVinculo simples;
    simples.pipelines = {
        {"DBPipeline1",
         {"id", "codigo", "nome", "cpf", "codHierarquia", "codDepartamento", "codCargo", "tipoPessoa",
          "contaCorrente_Numero", "contaCorrente_DV", "contaCorrente_Tipo", "PESSOA_ID", "departamento"},
         {}},
        {"DBPipeline2",
         {"id",
          "codigo",
          "nome",
          "cpf",
          "codHierarquia",
          "PESSOA_ID",
          "liquidoNome",
          "valor",
          "idProcesso",
          "codCargo",
          "nomeCargo",
          "DEPTO_NOME",
          "departamento",
          "codbanco",
          "codAgencia",
          "nomeAgencia",
          "digitoVerificador",
          "nomeBanco",
          "HIER_CODIGO",
          "HIER_NOME",
          "HIER_CEP",
          "HIER_RUA",
          "HIER_NUM",
          "HIER_BAIRRO",
          "HIER_CIDADE",
          "HIER_UF",
          "HIER_TIPO_INSCRICAO",
          "HIER_NUM_INSCRICAO",
          "observacaoServico",
          "eventoV",
          "nomeV",
          "valorV",
          "eventoD",
          "nomeD",
          "valorD",
          "nomeLiquido",
          "valorLiquido",
          "mensagem"},
         {"codHierarquia", "nome", "PESSOA_ID"}}};
    simples.parametros = {{"ppMascaraDepartamento", TTipoValorRelatorio::tvTexto},
                          {"ppImprimeGrupoHierarquia", TTipoValorRelatorio::tvLogico},
                          {"ppMascaraHierarquia", TTipoValorRelatorio::tvTexto},
                          {"descPeriodo", TTipoValorRelatorio::tvTexto},
                          {"imprimirDuasVias", TTipoValorRelatorio::tvLogico},
                          {"mostrarInformacoesBancarias", TTipoValorRelatorio::tvLogico},
                          {"competeciaFolha", TTipoValorRelatorio::tvTexto}};
    registrarVinculoRelatorio("RptReciboPagamentoSimples", simples);
}
