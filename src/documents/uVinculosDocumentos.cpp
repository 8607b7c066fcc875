#include "uVinculosDocumentos.h"

#include "DataSet.h"
#include "uImpressaoFerias.h"
#include "uImpressaoReciboPagamento.h"
#include "uValoresDirf.h"
#include "uVinculosRelatorio.h"

#include <string>
#include <vector>

namespace
{
// The columns of table ferias, which both vacation receipt queries select whole.
const std::vector<std::string> kColunasFerias = {"id",
                                                 "idPessoa",
                                                 "tipoFerias",
                                                 "mediaGravada",
                                                 "remuneracao",
                                                 "salarioContratual",
                                                 "salarioMes",
                                                 "salarioVariavel",
                                                 "salarioVariavelHoras",
                                                 "dataInicioAquisicao",
                                                 "dataFimAquisicao",
                                                 "dataInicioGozo",
                                                 "dataFimGozo",
                                                 "bloqueada",
                                                 "dataInicioGozo2",
                                                 "dataFimGozo2",
                                                 "dataInicioGozo3",
                                                 "dataFimGozo3",
                                                 "dataRetorno",
                                                 "dataAvisoFerias",
                                                 "dataReciboFerias",
                                                 "numDiasGozo",
                                                 "numFaltas",
                                                 "saldo",
                                                 "adiantamento13",
                                                 "abonoPecuniario",
                                                 "idPessoasMovimentacoes",
                                                 "idPessoasMovimentacoes2",
                                                 "idProcesso",
                                                 "calculoPartido",
                                                 "idFeriasColetivas",
                                                 "diasLicencaRemunerada",
                                                 "liberadoPortal",
                                                 "tipoRecibo",
                                                 "salarioCompostoMes",
                                                 "cargaHorariaMes",
                                                 "idPessoasMovimentacoesLicRem",
                                                 "regimeCaixa",
                                                 "prorrogaPgAdicional",
                                                 "idProcessoAdicional",
                                                 "diasAbonoPecuniario"};

// The person, employer, department, position, bank and cost-centre columns both receipt queries add.
const std::vector<std::string> kColunasPessoaFerias = {"nome",
                                                       "codigo",
                                                       "dataadmissao",
                                                       "codDepartamento",
                                                       "codCargo",
                                                       "CodFuncao",
                                                       "cpf",
                                                       "pis",
                                                       "ctps_numero",
                                                       "ctps_serie",
                                                       "ctps_uf",
                                                       "contratual",
                                                       "codHierarquia",
                                                       "contaCorrente_Numero",
                                                       "contaCorrente_DV",
                                                       "contaCorrente_Tipo",
                                                       "nomeHierarquia",
                                                       "tipoInscricao",
                                                       "numInscricao",
                                                       "end_rua_hierarq",
                                                       "end_numero_hierarq",
                                                       "end_bairro_hierar",
                                                       "end_cidade_hierarq",
                                                       "end_uf_hierarq",
                                                       "end_cep_hierarq",
                                                       "departamento",
                                                       "nomedepartamento",
                                                       "nomecargo",
                                                       "nomefuncao",
                                                       "codCbo",
                                                       "dependentesIR",
                                                       "bancoNumero",
                                                       "AgenciaNumero",
                                                       "digitoAgencia",
                                                       "bancoDigito",
                                                       "ccColaborador",
                                                       "nomeCCColaborador",
                                                       "ccDeptoColaborador",
                                                       "nomeCCDeptoColaborador",
                                                       "idGrupoPagamento",
                                                       "mes",
                                                       "ano",
                                                       "numFaltasOri",
                                                       "numDiasgozoOri",
                                                       "dataInicioGozoOri",
                                                       "idGestor",
                                                       "dataHoraPlanejamento",
                                                       "idFerias",
                                                       "evento",
                                                       "referencia",
                                                       "complemento",
                                                       "nomeevento",
                                                       "tipo",
                                                       "ch_mensal",
                                                       "valor",
                                                       "valorExtenso",
                                                       "competencia",
                                                       "texto"};

std::vector<std::string> juntar(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The vacation receipts: one master row per receipt line, the averages, totals, absences and demonstrative list as
// its details on the vacation id. The split receipt's lines carry each month's columns.
void registrarVinculosFerias()
{
    std::vector<std::string> medias = {
        "idFerias",  "idPessoa",     "nomePessoa",          "Evento",           "NomeEvento", "Total", "MediaHoras",
        "MediaReal", "departamento", "dataInicioAquisicao", "dataFimAquisicao", "codigo"};
    std::vector<std::string> faltas = {"idFerias",   "idPessoa",        "idPerAquisitivo", "descPeriodo", "evento",
                                       "nomeEvento", "dtInicioPeriodo", "dtFimPeriodo",    "totalJust",   "total"};
    for (int n = 1; n <= 13; ++n)
    {
        if (n <= 12)
            for (const char* prefixo : {"Valor", "MaiorValor", "mes"})
                medias.push_back(prefixo + std::to_string(n));
        faltas.push_back("qtdFaltas" + std::to_string(n));
        faltas.push_back("mes" + std::to_string(n));
    }
    const std::vector<std::string> bases = {"idFerias",
                                            "idPessoa",
                                            "ValorDescontos",
                                            "valorProventos",
                                            "valorLiquido",
                                            "valorLiquidoExtenso",
                                            "valorLiqPrimeiroMes",
                                            "valorLiqSegundoMes",
                                            "valorLiqTerceiroMes"};
    TDescricaoVinculo integral;
    integral.pipelines = {{"DBPipeline1", juntar(kColunasFerias, kColunasPessoaFerias), {}},
                          {"DBPipeline2", medias, {"idFerias"}},
                          {"DBPipeline3", bases, {"idFerias"}},
                          {"DBPipeline4", faltas, {"idFerias"}},
                          {"DBPipeline5", {"idFerias"}, {"idFerias"}}};
    integral.parametros = {{"ppCodigoHierarquia", TTipoValorRelatorio::tvTexto},
                           {"ppNomeHierarquia", TTipoValorRelatorio::tvTexto},
                           {"ppEnderecoCompleto", TTipoValorRelatorio::tvTexto},
                           {"ppMascaraDepartamento", TTipoValorRelatorio::tvTexto},
                           {"ppMascaraHierarquia", TTipoValorRelatorio::tvTexto},
                           {"ppSimulacao", TTipoValorRelatorio::tvTexto},
                           {"ppImprimirDemonstrativos", TTipoValorRelatorio::tvLogico},
                           {"ppImprimirAvisoPrevio", TTipoValorRelatorio::tvLogico}};
    registrarVinculoRelatorio("RptReciboFerias", integral, {{kColunaModeloReciboFerias}});
    TDescricaoVinculo partido = integral;
    partido.pipelines[0].campos = juntar(partido.pipelines[0].campos,
                                         {"mesano", "mesano2", "eventosegundomes", "nomeeventosegundomes",
                                          "complsegundomes", "valorprimeiromes", "valorsegundomes", "valorterceiromes",
                                          "referenciaprimeiromes", "referenciasegundomes", "referenciaterceiromes"});
    registrarVinculoRelatorio("RptReciboFeriasPartidas", partido, {{kColunaModeloReciboFeriasPartidas}});
}
} // namespace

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
                                "tipoPessoa",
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
    // Every payslip layout hangs on the same settings; the template's file name picks the layout.
    const TModeloConfigurado modeloContraCheque{colunasModeloRecibo(true), true};
    registrarVinculoRelatorio("RptContraCheque", contraCheque, modeloContraCheque);
    // The apportioned payslip fills the same datasets.
    registrarVinculoRelatorio("RptContraChequeRateado", contraCheque, modeloContraCheque);
    // The vertical one adds the back page of each header row.
    TDescricaoVinculo vertical = contraCheque;
    vertical.pipelines.push_back(
        {"DBPipeline3",
         {"id", "idPessoa", "codigo", "NomeColaborador", "nomehierarquia", "inschierarquia", "enderecoHierarquia",
          "numeroHierarquia", "complementoHierarquia", "bairroHierarquia", "cidadeHierarquia", "ufHierarquia",
          "cepHierarquia", "datapagamento", "certificado"},
         {"id"}});
    registrarVinculoRelatorio("RptContraChequeVertical", vertical, modeloContraCheque);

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
    registrarVinculoRelatorio("RptContraChequeEspelho", espelho, modeloContraCheque);

    // The complementary layout adds the summary of the competence's processes of each person.
    TDescricaoVinculo complementar = contraCheque;
    complementar.pipelines.push_back({"DBPipeline3",
                                      {"id", "idPessoa", "idProcesso", "indCopia", "nomeVantagem", "valorVantagem",
                                       "nomeDesconto", "valorDesconto", "valorLiquido"},
                                      {"idPessoa"}});
    registrarVinculoRelatorio("RptContraChequeComplementar", complementar, modeloContraCheque);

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
    registrarVinculoRelatorio("RptReciboPagamentoSimples", simples, {colunasModeloRecibo(false)});
    registrarVinculosFerias();
    // The income statement: one statement per row of the statement values, with an in-memory copy of them as the
    // detail of each row on its key.
    TDataSet valoresDirf;
    definirCamposValoresDirf(valoresDirf);
    std::vector<std::string> camposDirf;
    for (int i = 0; i < valoresDirf.FieldCount(); ++i)
        camposDirf.push_back(valoresDirf.Fields(i).FieldName());
    std::vector<std::string> camposCopia = camposDirf;
    camposCopia.emplace_back("tmpid");
    TDescricaoVinculo comprovante;
    comprovante.pipelines = {{"DBPipeline1", camposDirf, {}}, {"DBPipeline2", camposCopia, {"pessoa_chave"}}};
    comprovante.parametros = {{"ppDispensaIn119", TTipoValorRelatorio::tvTexto},
                              {"ppAnoCalendario", TTipoValorRelatorio::tvTexto},
                              {"ppDataGeracao", TTipoValorRelatorio::tvTexto},
                              {"ppAnoExercicio", TTipoValorRelatorio::tvTexto}};
    registrarVinculoRelatorio("RptComprovanteRendimentos", comprovante, {{"idModeloCompRendimentos"}});

    // The manager's team salary list: one dataset of the team members, no detail.
    TDescricaoVinculo relacaoSalarios;
    relacaoSalarios.pipelines = {{"DBPipeline1",
                                  {"codigo",           "nome",
                                   "codHierarquia",    "codCargo",
                                   "dataAdmissao",     "remuneracao",
                                   "codDepartamento",  "departamento",
                                   "nomeDepartamento", "nomeCargo",
                                   "nomeFuncao",       "nomeHierarquia",
                                   "end_logradouro",   "end_complemento",
                                   "end_cep",          "end_numero",
                                   "end_bairro",       "end_cidade",
                                   "end_uf",           "tipoInscricao",
                                   "numInscricao"},
                                  {}}};
    relacaoSalarios.parametros = {{"ppQuebraDepartamento", TTipoValorRelatorio::tvLogico},
                                  {"ppQuebraDepartamentoPorPagina", TTipoValorRelatorio::tvLogico},
                                  {"ppMascaraDepartamento", TTipoValorRelatorio::tvTexto},
                                  {"ppImprimeGrupoHierarquia", TTipoValorRelatorio::tvLogico},
                                  {"ppCompetencia", TTipoValorRelatorio::tvTexto},
                                  {"ppPeriodo", TTipoValorRelatorio::tvTexto},
                                  {"ppMascaraHierarquia", TTipoValorRelatorio::tvTexto},
                                  {"ppVisualizaBruto", TTipoValorRelatorio::tvLogico}};
    registrarVinculoRelatorio("RptRelacaoSalarios", relacaoSalarios, {{"idModeloRelacaoSalarios"}});
}
