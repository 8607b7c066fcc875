/*
 * Declares what the two mirror templates may draw on: four data pipelines with their fields, and
 * eight typed parameters. registrarVinculosPonto builds the day's field list for each layout with
 * camposDia, has vinculoEspelho wrap it into a full description, and registers that under the
 * template's name. The layouts differ only in the fields of the first pipeline; the other
 * pipelines, the parameters and the configured model are the same for both.
 */
#include "uVinculosPonto.h"

#include "uVinculosRelatorio.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace
{

// The person's and day's fields every mirror layout may print.
std::vector<std::string> camposDia(std::initializer_list<const char*> proprios)
{
    // These 42 names go to both layouts, so a field added here becomes available to the standard
    // and the punch-list template alike.
    std::vector<std::string> campos = {"idPessoa",
                                       "nome",
                                       "matricula",
                                       "codigo",
                                       "cpf",
                                       "pis",
                                       "cracha",
                                       "dataAdmissao",
                                       "EMPRESA",
                                       "CNPJ",
                                       "CARGO",
                                       "codDepartamento",
                                       "departamento",
                                       "centroCusto",
                                       "codHierarquia",
                                       "horario",
                                       "descCompetenciaPonto",
                                       "descCompetenciaFolha",
                                       "dataInicio",
                                       "dataFim",
                                       "dataPonto",
                                       "real_horarioEntrada",
                                       "real_intervEntrada",
                                       "real_intervSaida",
                                       "real_horarioSaida",
                                       "real_entrada3",
                                       "real_saida3",
                                       "real_entrada4",
                                       "real_saida4",
                                       "qtdHorasTrab",
                                       "qtdHorasExtras",
                                       "qtdHorasFalta",
                                       "qtdHorasAdicNoturno",
                                       "bh_qtdCredito",
                                       "bh_qtdDebito",
                                       "irregularidade",
                                       "observacao",
                                       "MOVIMENTACAO",
                                       "FERIADO",
                                       "dhAssinatura",
                                       "ipAssinante",
                                       "apelido"};
    // The layout's own names go after the common ones; an empty list leaves the 42 as they are,
    // and the punch-list layout's seven bring it to 49.
    campos.insert(campos.end(), proprios.begin(), proprios.end());
    return campos;
}

// Takes the list by value so that it can be moved into the first pipeline. The four pipelines
// stand in the order in which TEmissaoEspelho::imprimirEspelho hands over its datasets: days,
// scheduled hours, event ranges, hour-bank extract. The last three name "idpessoa", the key that
// the print passes three times.
TDescricaoVinculo vinculoEspelho(std::vector<std::string> dias)
{
    TDescricaoVinculo v;
    v.pipelines = {{"DBPipeline1", std::move(dias), {}},
                   {"DBPipeline2", {"id", "idHorario", "idPessoa", "entrada", "saida", "descricao"}, {"idpessoa"}},
                   {"DBPipeline3", {"idPessoa", "idEventoFx", "qtdHe", "qtdHeAux", "eventoExtra"}, {"idpessoa"}},
                   {"DBPipeline4", {"idPessoa", "seq", "descricao", "qtdHoras", "qtdHorasBH"}, {"idpessoa"}}};
    // One parameter is logical, one is an integer and the other six are text,
    // ppExibirSaldoMensalBH among them.
    v.parametros = {{"ppHextraPorEvento", TTipoValorRelatorio::tvLogico},
                    {"ppPeriodo", TTipoValorRelatorio::tvTexto},
                    {"ppMaiorIrregularidade", TTipoValorRelatorio::tvInteiro},
                    {"ppMaskDepartamento", TTipoValorRelatorio::tvTexto},
                    {"ppNomeGrupoDepartamento", TTipoValorRelatorio::tvTexto},
                    {"ppVersao", TTipoValorRelatorio::tvTexto},
                    {"ppExibirSaldoMensalBH", TTipoValorRelatorio::tvTexto},
                    {"ppTipoQuebraPrincipal", TTipoValorRelatorio::tvTexto}};
    return v;
}

} // namespace

// The name "RptEspelhoPonto1510" is also what imprimirEspelho compares with the configured file
// name to choose its query, so the two must change together.
void registrarVinculosPonto()
{
    // Both layouts hang on one setting; the template's file name picks the punch-list one.
    const TModeloConfigurado modelo{{"idModeloEspelhoPonto"}, true};
    registrarVinculoRelatorio("RptEspelhoPonto", vinculoEspelho(camposDia({})), modelo);
    // The punch-list layout: the day's registered punches, the treated time, the occurrence and its reason.
    registrarVinculoRelatorio("RptEspelhoPonto1510",
                              vinculoEspelho(camposDia({"codhorario", "versaosistema", "marcacoes", "tratado",
                                                        "ocorrencia", "motivo", "novaData"})),
                              modelo);
}
