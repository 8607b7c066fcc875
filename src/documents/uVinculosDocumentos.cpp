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
}
