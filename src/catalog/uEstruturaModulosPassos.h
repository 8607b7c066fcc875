#pragma once
// The declaration steps of the payroll, public-sector export and module catalogues. Each declares its group of
// tables, in the fixed order of the build, into the catalogue it is given; the module steps of TEstruturaRH call
// them in turn, so a later group may refer to tables of an earlier one.
class TEstruturaRH;

void folhaEventosGrupos(TEstruturaRH& rh);
void folhaCentrosCustoProcessos(TEstruturaRH& rh);
void folhaValesEventosFixos(TEstruturaRH& rh);
void folhaFeriasRescisoes(TEstruturaRH& rh);
void folhaRendimentosSalarioVariavel(TEstruturaRH& rh);
void folhaCalculado(TEstruturaRH& rh);
void folhaParametrosGerais(TEstruturaRH& rh);
void folhaQualificacaoCessoes(TEstruturaRH& rh);
void folhaRepassesSefipRais(TEstruturaRH& rh);
void folhaBancos(TEstruturaRH& rh);
void folhaGrrfIntegracoes(TEstruturaRH& rh);
void folhaEmprestimosRecibos(TEstruturaRH& rh);
void folhaDirfPreAdmissao(TEstruturaRH& rh);
void folhaProcessosTrabalhistas(TEstruturaRH& rh);
void sagresTabelas(TEstruturaRH& rh);
void medicinaRiscosProgramas(TEstruturaRH& rh);
void medicinaAcidentesEpiExames(TEstruturaRH& rh);
void medicinaCipaVacinas(TEstruturaRH& rh);
void beneficioCatalogoPedidos(TEstruturaRH& rh);
void beneficioEmprestimosReembolsos(TEstruturaRH& rh);
void cargoSalarioTabelas(TEstruturaRH& rh);
void pontoRelogiosGrupos(TEstruturaRH& rh);
void pontoEspelhoBancoHoras(TEstruturaRH& rh);
void gestaoPessoasTabelas(TEstruturaRH& rh);
void selecaoTabelas(TEstruturaRH& rh);
void treinamentoTabelas(TEstruturaRH& rh);
