// Health and safety: codes, professionals, risks and the PGR and PCMSO programmes.
#include "View.h"
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Column lists for the health and safety tables stand here as constant arrays, and
// medicinaRiscosProgramas at the end turns them into tables of the database that rh points to.
// Each array goes to .campos() of one table, where links, unique rules and log names are added,
// and the resulting table is kept in a field of rh. Code catalogues, exams, risks and meters are
// registered first, then the PGR tables, then the PCMSO tables, because later ones link to earlier
// ones by table name. A column renamed in an array must also be renamed in the links, indexes and
// view text that quote it.
constexpr Col c_smt_tabela_fontesAcidente[] = {
    C("id", tcAutoInt, "ID do agente causador"),
    C("nome", tcVarchar, 255, NN, "Nome do agente causador"),
    C("codigo", tcVarchar, 9, "Cód do agente acusador"),
};

// This catalogue and the three after it (dangerous activities, diagnostic procedures, accidents)
// declare no unique rule on codigo, unlike smt_tabela_fontesAcidente. Two rows with the same code
// are therefore accepted by these declarations, and a lookup by codigo cannot count on a single
// row.
constexpr Col c_smt_tabela_partesCorpo[] = {
    C("id", tcAutoInt, "ID da parte atingida"),
    C("codigo", tcVarchar, 9, NN, "Codigo da parte atingida"),
    C("nome", tcVarchar, 75, NN, "Nome da parte corpo"),
};

constexpr Col c_smt_tabela_atividadesperigosas[] = {
    C("id", tcAutoInt, "ID da atividade perigosa"),
    C("codigo", tcVarchar, 9, NN, "Codigo da atividade perigosa"),
    C("nome", tcVarchar, 255, NN, "Descrição da atividade perigosa"),
};

// The width of codigo differs between catalogues: 4 characters here, 6 in smt_tabela_acidentes and
// 9 in the others above. An import or input field shared by them has to take its limit from the
// table it writes to.
constexpr Col c_smt_tabela_diagnosticos[] = {
    C("id", tcAutoInt, "ID do procedimento diagnóstico"),
    C("codigo", tcVarchar, 4, NN, "Codigo do procedimento diagnóstico"),
    C("nome", tcVarchar, 155, NN, "Descrição do procedimento diagnóstico"),
};

constexpr Col c_smt_tabela_acidentes[] = {
    C("id", tcAutoInt, "ID do acidente de trabalho"),
    C("codigo", tcVarchar, 6, NN, "Codigo do acidente de trabalho"),
    C("nome", tcVarchar, 255, NN, "Descrição do acidente de trabalho"),
};

// The three flags are stored as characters, "0" or "1", and not as numbers, so conditions must
// quote the value, as the view smt_medicos_v does with marcacaoExame = '1'. They start at "0", so
// a new function gives its professionals no place in that view until marcacaoExame is switched on.
constexpr Col c_smt_funcoes[] = {
    C("id", tcAutoInt, "ID função smt"),
    C("nome", tcVarchar, 70, NN, "Nome função smt"),
    C("controlaAgenda", tcChar, 1, "Função controla agenda")
        .def("0")
        .chk("chk_smt_funcoes_controlaAgenda")
        .list(putSimNao),
    C("marcacaoExame", tcChar, 1, "Função realiza exame").def("0").chk("chk_smt_funcoes_marcacaoExame").list(putSimNao),
    C("emiteLaudo", tcChar, 1, "Função emite laudo").def("0").chk("chk_smt_funcoes_emiteLaudo").list(putSimNao),
};

// A professional can point to a row of pessoas through idPessoa or carry a name, documents and
// address directly in this table. The two sets of data are separate: changing the person does not
// change the copy held here. cpf has room for 11 characters, which fits the bare digits only; the
// punctuated form 000.000.000-00 takes 14. situacao defaults to "A", the value the view
// smt_medicos_v filters on, and has no value list behind it here.
constexpr Col c_smt_profissionais[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, "Nome prof smt"),
    C("idPessoa", tcInt, "ID colaborador prof smt"),
    C("cpf", tcVarchar, 11, "CPF prof smt"),
    C("rg_Numero", tcVarchar, 13, "RG número prof smt"),
    C("rg_Orgao", tcVarchar, 7, "RG orgão exp prof smt"),
    C("rg_DataEmissao", tcDate, "RG dt emissão prof smt"),
    C("pis", tcVarchar, 11, "PIS prof smt"),
    C("conselho_Numero", tcVarchar, 14, "Núm conselho prof smt"),
    C("conselho_Sigla", tcVarchar, 20, "Sigla conselho prof smt"),
    C("conselho_Oc", tcChar, 1, "Órgão de classe do prof smt"),
    C("conselho_uf", tcVarchar, 2, "UF conselho prof smt"),
    C("situacao", tcChar, 1, NN, "Situação prof smt").def("A"),
    C("idFuncaoSmt", tcInt, NN, "ID função smt"),
    C("especialidade", tcVarchar, 50, "Especialidades prof smt"),
    C("agenda_horainicial", tcTime, "Hr inicio agenda prof"),
    C("agenda_horafinal", tcTime, "Hr final agenda prof"),
    C("agenda_interv_horainicial", tcTime, "Interv hr inicio agenda"),
    C("agenda_interv_horafinal", tcTime, "Interv hr final agenda"),
    C("end_logradouro", tcVarchar, 50, "End. logradouro colaborador"),
    C("end_numero", tcVarchar, 6, "End. núm colaborador"),
    C("end_cep", tcVarchar, 8, "CEP colaborador"),
    C("end_complemento", tcVarchar, 50, "End. complemento colaborador"),
    C("end_bairro", tcVarchar, 50, "Bairro colaborador"),
    C("end_cidade", tcVarchar, 50, "Cidade colaborador"),
    C("end_uf", tcChar, 2, "UF colaborador").chk("chk_smt_profissionais_end_uf").list(putEstados),
    C("fone_DDD", tcChar, 2, "DDD telefone profissional"),
    C("fone_Numero", tcVarchar, 9, "Núm telefone profissional"),
    C("email", tcVarchar, 60, "E-Mail profissional"),
};

// tipo is limited by its check to the values of putTipoExameClinicoRelatorio, so the default "L"
// has to stay in that list; otherwise an insert that leaves tipo out would break the check.
constexpr Col c_smt_tabela_exames[] = {
    C("id", tcAutoInt, "ID exame"),
    C("nome", tcVarchar, 70, NN, "Nome exame"),
    C("tipo", tcChar, 1, NN, "Tipo de exame")
        .def("L")
        .chk("chk_smt_tabela_exames_tipo")
        .list(putTipoExameClinicoRelatorio),
};

// There is no generated id in this table. The two-character codigo identifies the cost table, and
// smt_custos_exames.codTabelaCustos stores that same code, so both columns must keep the same type
// and width.
constexpr Col c_smt_tabela_custos[] = {
    C("codigo", tcChar, 2, NN, "Cod custo exame"),
    C("nome", tcVarchar, 50, NN, "Nome custo exame"),
    C("status", tcChar, 1, NN, "Status custo exame").chk("chk_smt_tabela_custos_status").list(putStatus),
};

// One row gives the price of one exam in one cost table, so an exam listed in three cost tables
// has three rows. No unique rule covers the pair codTabelaCustos and idTipoExame, so code that
// writes prices must itself look for an existing row. valor is a decimal with 9 digits, 2 of them
// after the point, which makes 9999999.99 the largest price.
constexpr Col c_smt_custos_exames[] = {
    C("id", tcAutoInt, "ID"),
    C("codTabelaCustos", tcChar, 2, NN, "Id tab custo exame"),
    C("idTipoExame", tcInt, NN, "Id registro exame"),
    C("valor", tcDecimal, 9, 2, "Valor custo exame"),
};

// tipo comes from putTiposRiscos and groups the agents; other tables refer to an agent by id and
// do not copy its type. A change of tipo on a row is thus seen by the cargo, function, PGR and
// PCMSO records that use the agent.
constexpr Col c_smt_tabela_riscos[] = {
    C("id", tcAutoInt, "ID agente risco"),
    C("codigo", tcVarchar, 10, "Código do agente de risco"),
    C("tipo", tcChar, 1, NN, "Tipo agente risco").chk("chk_smt_tabela_riscos_tipo").list(putTiposRiscos),
    C("agente", tcVarchar, 255, NN, "Nome agente risco"),
};

// Joins a cargo to a risk agent, with the exposure type as a property of the pair. No unique rule
// covers codcargo and idrisco together, so the same risk can be entered twice for one cargo, for
// example with two exposure types.
constexpr Col c_cargos_riscos[] = {
    C("id", tcAutoInt, "ID"),
    C("codcargo", tcChar, 4, NN, "Código do cargo"),
    C("idrisco", tcInt, NN, "ID do Risco"),
    C("tipoexposicao", tcChar, 1, NN, "Tipo da exposição").chk("chk_cargos_riscos_tipoexp").list(putTipoExposicao),
};

// Same shape as cargos_riscos, but tipoexposicao is checked against putTipoExposicaoFRisco instead
// of putTipoExposicao, and pcmso_riscos uses a third list, putTipoExposicaoCompleta. Code that
// copies an exposure type from one of these tables to another must make sure the value exists in
// the target's list.
constexpr Col c_funcoes_riscos[] = {
    C("id", tcAutoInt, "ID"),
    C("codfuncao", tcChar, 4, NN, "Código da função"),
    C("idrisco", tcInt, NN, "ID do Risco"),
    C("tipoexposicao", tcChar, 1, NN, "Tipo da exposição")
        .chk("chk_funcoes_riscos_tipoexp")
        .list(putTipoExposicaoFRisco),
};

constexpr Col c_smt_tabela_medidores[] = {
    C("id", tcAutoInt, "ID tab medidor"),
    C("nome", tcVarchar, 80, NN, "Nome medidor"),
    C("unidade", tcVarchar, 10, "Unidade medida"),
    C("especificacao", tcText, "Especificação medidor"),
};

// numInscricao holds 14 characters, the length of a CNPJ without punctuation; the formatted form
// needs 18. The phone columns take 9 characters and, unlike smt_profissionais, this table has no
// separate column for the area code.
constexpr Col c_smt_laboratorios[] = {
    C("id", tcAutoInt, "ID labotatório"),
    C("nome", tcVarchar, 80, NN, "Nome labotatório"),
    C("end_logradouro", tcVarchar, 50, "Logradouro labotatório"),
    C("end_numero", tcVarchar, 6, "Numero labotatório"),
    C("numInscricao", tcVarchar, 14, "Numero do cnpj do labotatório"),
    C("end_complemento", tcVarchar, 50, "Complemento labotatório"),
    C("end_bairro", tcVarchar, 50, "Bairro labotatório"),
    C("end_cep", tcVarchar, 8, "CEP labotatório"),
    C("end_cidade", tcVarchar, 50, "Cidade labotatório"),
    C("end_uf", tcChar, 2, "UF labotatório").chk("chk_smt_laboratorios_end_uf").list(putEstados),
    C("fone1", tcVarchar, 9, "Fone 1 labotatório"),
    C("fone2", tcVarchar, 9, "Fone 2 labotatório"),
    C("fax", tcVarchar, 9, "Fax labotatório"),
    C("contato", tcVarchar, 30, "Contato labotatório"),
    C("email", tcVarchar, 60, "E-mail labotatório"),
};

// Header row of a PGR plan; the planning, text, schedule, staffing, risk and monitoring tables
// hang from its id. Company and technician details are stored in the row itself and not read
// through codhierarquia, so a later change to the hierarchy leaves an existing plan as it was.
// empresa_grauRisco has no check here, whereas hierarquias.grauRisco is bound to putGrauRisco. The
// fourteen ambiente_ columns share one pattern: two characters, default "NA", values from
// putAmbienteTrabalhoPPRA. Dropping "NA" from that list would break the default of all fourteen.
constexpr Col c_ppra[] = {
    C("id", tcAutoInt, "ID"),
    C("anobase", tcInt, 4, NN, "Ano base"),
    C("descricao", tcVarchar, 70, NN, "Descrição do PGR"),
    C("codhierarquia", tcVarchar, 15, NN, "Código da hierarquia"),
    C("datainicio", tcDate, "Data de início"),
    C("datatermino", tcDate, "Data de término"),
    C("empresa_nome", tcVarchar, 80, NN, "Nome da Empresa"),
    C("empresa_logradouro", tcVarchar, 80, NN, "Logradouro"),
    C("empresa_inscricao", tcVarchar, 14, NN, "Inscrição"),
    C("empresa_atividadeEconomica", tcVarchar, 7, "Atividade econômica"),
    C("empresa_grauRisco", tcChar, 1, NN, "Grau de risco").def("0"),
    C("empresa_atividadePrincipal", tcVarchar, 129, "Atividade principal da empresa"),
    C("func_contato", tcVarchar, 80, "Funcionário para contato"),
    C("func_responsavel", tcVarchar, 80, "Funcionário responsável PGR"),
    C("tecnico_resp_nome", tcVarchar, 80, "Nome do Técnico responsável"),
    C("tecnico_resp_registro", tcVarchar, 25, "Registro profissional do técnico"),
    C("tecnico_resp_ctps", tcVarchar, 8, "CPTS do técnico"),
    C("tecnico_resp_pis", tcVarchar, 11, "PIS do técnico"),
    C("ambiente_banheiro", tcChar, 2, "Ambiente com banheiro")
        .def("NA")
        .chk("chk_ppra_ambiente_banheiro")
        .list(putAmbienteTrabalhoPPRA),
    C("ambiente_vestiario", tcChar, 2, "Ambiente com vestiário")
        .def("NA")
        .chk("chk_ppra_ambiente_vestiario")
        .list(putAmbienteTrabalhoPPRA),
    C("ambiente_refeitorio", tcChar, 2, "Ambiente com refeitório")
        .def("NA")
        .chk("chk_ppra_ambiente_refeitorio")
        .list(putAmbienteTrabalhoPPRA),
    C("ambiente_cozinha", tcChar, 2, "Ambiente com cozinha")
        .def("NA")
        .chk("chk_ppra_ambiente_cozinha")
        .list(putAmbienteTrabalhoPPRA),
    C("ambiente_alojamento", tcChar, 2, "Ambiente com alojamento")
        .def("NA")
        .chk("chk_ppra_ambiente_alojamento")
        .list(putAmbienteTrabalhoPPRA),
    C("ambiente_higiene", tcChar, 2, "Ambiente com higiene")
        .def("NA")
        .chk("chk_ppra_ambiente_higiene")
        .list(putAmbienteTrabalhoPPRA),
    C("ambiente_aguaPotavel", tcChar, 2, "Ambiente com água potável")
        .def("NA")
        .chk("chk_ppra_ambiente_aguaPotavel")
        .list(putAmbienteTrabalhoPPRA),
    C("ambiente_uniformes", tcChar, 2, "Ambiente com uniformes")
        .def("NA")
        .chk("chk_ppra_ambiente_uniformes")
        .list(putAmbienteTrabalhoPPRA),
    C("ambiente_nr4", tcChar, 2, "Ambiente com NR4")
        .def("NA")
        .chk("chk_ppra_ambiente_nr4")
        .list(putAmbienteTrabalhoPPRA),
    C("ambiente_nr5", tcChar, 2, "Ambiente com NR5")
        .def("NA")
        .chk("chk_ppra_ambiente_nr5")
        .list(putAmbienteTrabalhoPPRA),
    C("ambiente_nr6", tcChar, 2, "Ambiente com NR6")
        .def("NA")
        .chk("chk_ppra_ambiente_nr6")
        .list(putAmbienteTrabalhoPPRA),
    C("ambiente_nr7", tcChar, 2, "Ambiente com NR7")
        .def("NA")
        .chk("chk_ppra_ambiente_nr7")
        .list(putAmbienteTrabalhoPPRA),
    C("ambiente_nr17", tcChar, 2, "Ambiente com NR17")
        .def("NA")
        .chk("chk_ppra_ambiente_nr17")
        .list(putAmbienteTrabalhoPPRA),
    C("ambiente_nr23", tcChar, 2, "Ambiente com NR23")
        .def("NA")
        .chk("chk_ppra_ambiente_nr23")
        .list(putAmbienteTrabalhoPPRA),
};

// The print model is kept as the whole document in a blob, tied to one plan. Queries that only
// list models should leave the modelo column out, or they load the complete files. Nothing here
// limits a plan to one model.
constexpr Col c_ppra_modelo_impressao[] = {
    C("ID", tcAutoInt, "ID"),
    C("modelo", tcBlob, NN, "Modelo de impressão (.doc)"),
    C("idPPRA", tcInt, NN, "ID do PGR"),
};

// observacao looks like free text but is a one-character code checked against PutObservacoes;
// longer wording belongs in metodologia, which is a text column. prazo is also a string of up to
// 20 characters, not a date, so it cannot be sorted or compared as a deadline.
constexpr Col c_ppra_planejamento[] = {
    C("ID", tcAutoInt, "ID"),
    C("nome", tcVarchar, 80, NN, "Nome do planejamento"),
    C("prazo", tcVarchar, 20, NN, "Prazo do planejamento"),
    C("prioridade", tcChar, 1, NN, "Prioridade do planejamento").chk("chk_ppra_planejamento_prior").list(PutPrioridade),
    C("responsavel", tcVarchar, 50, NN, "Responsavel pelo planejamento"),
    C("metodologia", tcText, "Metodologia do planejamento"),
    C("observacao", tcChar, 1, NN, "Observações do planejamento")
        .chk("chk_ppra_planejamento_obser")
        .list(PutObservacoes),
    C("idPPRA", tcInt, "ID do PGR"),
};

// The file content sits in the same row as its name, date and user, so a listing should select the
// small columns and fetch arquivoAnexo only when a file is opened. nomeAnexo is not unique within
// a plan, which makes ID the only sure way to pick one attachment.
constexpr Col c_ppra_anexos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idppra", tcInt, NN, "ID ppra"),
    C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
    C("dataAnexo", tcDate, NN, "Data de inclusão"),
    C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
    C("arquivoAnexo", tcBlob, NN, "Arquivo"),
};

// Long texts of a plan, separated by the one-character tipo. That code has no value list or check,
// so a mistyped letter is stored without complaint and the text is then missed by a search for the
// intended type. idppra falls back to 0 when an insert omits it, so the writer must supply the
// plan's id.
constexpr Col c_ppra_textos[] = {
    C("id", tcAutoInt, "ID"),
    C("idppra", tcInt, NN, "ID do PGR").def("0"),
    C("tipo", tcChar, 1, NN, "Tipo de risco"),
    C("texto", tcText, "Texto"),
};

// Holds the event and its description only; when it takes place is recorded in
// ppra_cronograma_meses. An event without rows there has no date at all.
constexpr Col c_ppra_cronograma[] = {
    C("id", tcAutoInt, "ID"),
    C("idPPRA", tcInt, NN, "ID do PGR").def("0"),
    C("descevento", tcVarchar, 80, NN, "Descrição do evento"),
    C("detalhamento", tcText, "Detalhamento"),
};

// One row per month of an event, with its own status, so an event that covers three months has
// three rows and can be at a different stage in each. ano is stored apart from mes, and both are
// needed to order months that cross a year end. mes is checked against putMeses, ano is not
// checked, and a repeated month for the same event is not refused by a unique rule.
constexpr Col c_ppra_cronograma_meses[] = {
    C("id", tcAutoInt, "ID"),
    C("mes", tcInt, NN, "Mês").chk("chk_ppra_cronog_meses_mes").list(putMeses),
    C("ano", tcInt, NN, "Ano"),
    C("status", tcChar, 1, "Status").chk("chk_ppra_cronog_meses_status").list(putStatusCronograma),
    C("idCronograma", tcInt, NN, "ID do Cronograma"),
};

// Counts men and women separately for a department and cargo within a plan; the total is the sum
// of the two and is not stored. With 4 men and 3 women the row holds 4 and 3, and the reader works
// out 7. Times are plain times of day without a date, so for a shift from 22:00 to 06:00 the end
// is smaller than the start and a simple subtraction gives a negative length.
constexpr Col c_ppra_quadrofuncional[] = {
    C("id", tcAutoInt, "ID"),
    C("idppra", tcInt, NN, "ID do PGR").def("0"),
    C("coddepartamento", tcVarchar, 13, "Departamento"),
    C("codcargo", tcChar, 4, "Codigo do Cargo"),
    C("qtdHomem", tcInt, NN, "Quantidade de homens").def("0"),
    C("qtdMulher", tcInt, NN, "Quantidade de mulheres").def("0"),
    C("exp_HoraInicio", tcTime, NN, "Hora inicio da exposição"),
    C("exp_HoraFim", tcTime, NN, "Hora final da exposição"),
    C("interv_HoraInicio", tcTime, "Intervalo inicial da exposição"),
    C("interv_HoraFim", tcTime, "Intervalo final da exposição"),
};

// Records a risk found in a plan, for a department and cargo, with its assessment and control
// measures. The coded columns are one character each and use different lists: potencialDano takes
// putPrioridadeAlfa while ppra_planejamento.prioridade takes PutPrioridade, so the two priority
// codes must not be mixed. Measures are split over three text columns: collective, proposed and
// individual.
constexpr Col c_ppra_reconhecimentoRiscos[] = {
    C("id", tcAutoInt, "ID"),
    C("idPPRA", tcInt, NN, "ID do PGR"),
    C("idRisco", tcInt, NN, "ID do risco"),
    C("codDepartamento", tcVarchar, 13, "Departamento"),
    C("codCargo", tcChar, 4, "Codigo do cargo"),
    C("tipoExposicao", tcChar, 1, NN, "Tipo/Tempo de exposição")
        .chk("chk_ppra_recRisco_tipoExp")
        .list(putTipoExposicao),
    C("potencialDano", tcChar, 1, "Potencial do dano").chk("chk_ppra_recRisco_potenDano").list(putPrioridadeAlfa),
    C("graduacaoRisco", tcChar, 1, "Graduação de Risco").chk("chk_ppra_recRisco_gradRisc").list(putGraduacaoRisco),
    C("medidas", tcText, "Medidas coletivas"),
    C("medidasControles", tcText, "Medidas de controle propostas"),
    C("medidasIndividuais", tcText, "Medidas de controle individuais"),
    C("fonteGeradora", tcVarchar, 80, "Fonte geradora"),
    C("trajetoria", tcVarchar, 80, "Trajetória de meios"),
    C("possiveisDanos", tcText, "Possíveis danos"),
    C("avaliacao", tcChar, 1, "Avaliação").chk("chk_ppra_recRisco_avaliacao").list(PutAvaliacaoPPRA),
    C("intensidade", tcChar, 1, "Intensidade de exposição").chk("chk_ppra_recRisco_intensidade").list(PutIntensidade),
};

// The limits are decimals with two places, but resultado is text of up to 25 characters, so a
// reading can include a unit or words. To compare it with limiteMinimo and limiteMaximo, the text
// must first be converted, and a value such as "12,5 dB" fails a plain numeric conversion.
constexpr Col c_ppra_monitoramento[] = {
    C("id", tcAutoInt, "ID"),
    C("idppra", tcInt, NN, "ID do PGR").def("0"),
    C("idmedidor", tcInt, "ID do Medidor"),
    C("limiteMinimo", tcDecimal, 10, 2, "Limite mínimo"),
    C("limiteMaximo", tcDecimal, 10, 2, "Limite máximo"),
    C("dataMedicao", tcDate, "Data de medição"),
    C("resultado", tcVarchar, 25, "Resultado"),
    C("expo_horaInicio", tcTime, "Hora inicial da exposição"),
    C("expo_horaFim", tcTime, "Hora final da exposição"),
    C("coddepartamento", tcVarchar, 13, "Departamento"),
    C("codcargo", tcChar, 4, "Codigo do Cargo"),
    C("observacao", tcText, "Observação"),
};

// Header row of a PCMSO programme. It keeps two date ranges: the period in which the programme is
// valid and the period in which it was drawn up. No check makes an end date follow its start date,
// so that rule rests with the code that saves the row. idPPRA links the programme to a PGR plan,
// and the two may have different base years because anoBase is stored on its own.
constexpr Col c_pcmso[] = {
    C("id", tcAutoInt, "ID"),
    C("anoBase", tcInt, NN, "Ano base"),
    C("descricao", tcVarchar, 70, NN, "Descrição do PCMSO"),
    C("codHierarquia", tcVarchar, 15, NN, "Código da hierarquia"),
    C("vigencia_dataInicio", tcDate, NN, "Data de início da vigência"),
    C("vigencia_dataFim", tcDate, NN, "Data de término da vigência"),
    C("elaboracao_dataInicio", tcDate, NN, "Data de início da elaboração"),
    C("elaboracao_dataFim", tcDate, NN, "Data de término da elaboração"),
    C("idPPRA", tcInt, "ID do PGR"),
};

constexpr Col c_pcmso_anexos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idpcmso", tcInt, NN, "ID pcmso"),
    C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
    C("dataAnexo", tcDate, NN, "Data de inclusão"),
    C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
    C("arquivoAnexo", tcBlob, NN, "Arquivo"),
};

// Keeps the printed report itself as a blob with its print date, so a copy already issued can be
// shown again without being rebuilt from programme data that may have changed since. Several
// printings of the same programme, even on the same day, are separate rows.
constexpr Col c_pcmso_impressos[] = {
    C("id", tcAutoInt, "ID"),
    C("idpcmso", tcInt, NN, "ID do PCMSO").def("0"),
    C("dataImpressao", tcDate, NN, "Data de impressão"),
    C("relatorio", tcBlob, "Relatório (Binário)"),
};

// As in ppra_textos, tipo has no value list, so nothing in the declaration ties its letters to
// those used there.
constexpr Col c_pcmso_textos[] = {
    C("id", tcAutoInt, "ID"),
    C("idpcmso", tcInt, NN, "ID do PCMSO").def("0"),
    C("tipo", tcChar, 1, NN, "Tipo do texto"),
    C("texto", tcText, "Texto"),
};

// Ties a risk to a department and cargo within one programme. It holds its own tipoexposicao
// instead of reading it from cargos_riscos, so later edits to the cargo's risks do not reach
// programmes already recorded. The default "1" has to remain a value of putTipoExposicaoCompleta.
constexpr Col c_pcmso_riscos[] = {
    C("id", tcAutoInt, "ID"),
    C("idpcmso", tcInt, NN, "ID do PCMSO").def("0"),
    C("coddepartamento", tcVarchar, 13, "Departamento"),
    C("codcargo", tcChar, 4, "Codigo do Cargo"),
    C("idrisco", tcInt, NN, "ID do risco"),
    C("tipoexposicao", tcChar, 1, NN, "Tipo da exposição")
        .def("1")
        .chk("chk_pcmso_riscos_tipoexpo")
        .list(putTipoExposicaoCompleta),
};

// States which exam is required, for whom and on which occasions. The two sex flags and the five
// occasion flags all default to "0", so a row saved with defaults applies to nobody. An exam for
// women on admission and dismissal needs validoMulher, reqAdmissional and reqDemissional at "1",
// the rest staying "0". The frequencies are bare integers whose unit is not recorded. By their
// labels, ages 18 and 45 belong to freq18e45anos and only those below 18 or above 45 to
// freqMenorIdoso.
constexpr Col c_pcmso_exames[] = {
    C("id", tcAutoInt, "ID"),
    C("idpcmso", tcInt, NN, "ID do PCMSO").def("0"),
    C("coddepartamento", tcVarchar, 13, "Departamento"),
    C("codcargo", tcChar, 4, "Codigo do Cargo"),
    C("idTipoExame", tcInt, NN, "ID do Tipo doExame"),
    C("validoHomem", tcChar, 1, NN, "Válido para Homens").def("0").chk("chk_pcmso_exames_valHomem").list(putSimNao),
    C("validoMulher", tcChar, 1, NN, "Válido para Mulheres").def("0").chk("chk_pcmso_exames_valMulher").list(putSimNao),
    C("reqAdmissional", tcChar, 1, NN, "Requisição Admissional")
        .def("0")
        .chk("chk_pcmso_exames_reqAdmi")
        .list(putSimNao),
    C("reqPeriodico", tcChar, 1, NN, "Requisição Periódico").def("0").chk("chk_pcmso_exames_reqPerio").list(putSimNao),
    C("reqRetornoTrabalho", tcChar, 1, NN, "Requisição Retorno trabalho")
        .def("0")
        .chk("chk_pcmso_exames_reqRetTra")
        .list(putSimNao),
    C("reqAlteracaoFuncao", tcChar, 1, NN, "Requisição Alteração de Função")
        .def("0")
        .chk("chk_pcmso_exames_reqAltFun")
        .list(putSimNao),
    C("reqDemissional", tcChar, 1, NN, "Requisição Demissional")
        .def("0")
        .chk("chk_pcmso_exames_reqDemi")
        .list(putSimNao),
    C("freqPrimeiroPeriodico", tcInt, "Freq. primeiro exame"),
    C("freq18e45anos", tcInt, "Freq. idade entre 18 e 45 anos"),
    C("freqMenorIdoso", tcInt, "Freq. menores 18 e maiores 45"),
};

} // namespace

// Must run after pessoas, hierarquias, cargos, funcoes and departamentos have been declared: the
// first two are fetched by name here, and the others are named as link targets. Within the
// function, a table comes after the tables of this module that it links to, and that order has to
// be kept when one is added.
void medicinaRiscosProgramas(TEstruturaRH& rh)
{
    // rh.fEstrutura is dereferenced at once, so it must already point to a database when this
    // function is called.
    TDatabase& db = *rh.fEstrutura;
    // The unique rule gets an explicit name here, while the other tables pass only the column. The
    // log name is also written out by hand: smt_tabela_fontesaci shortens a table name of 25
    // characters to 20, and no log name in this function is longer than 20. Renaming a table does
    // not rename its log.
    rh.smt_tabela_fontesAcidente = Tab(db, "smt_tabela_fontesAcidente", "Tabela agentes causadores de acidentes")
                                       .campos(c_smt_tabela_fontesAcidente)
                                       .unq("codigo", "smt_tabfon_codigo")
                                       .log("smt_tabela_fontesaci")
                                       .add();
    rh.smt_tabela_partesCorpo = Tab(db, "smt_tabela_partesCorpo", "Tabela partes do corpo")
                                    .campos(c_smt_tabela_partesCorpo)
                                    .log("smt_tabela_partescor")
                                    .add();
    rh.smt_tabela_atividadesperigosas =
        Tab(db, "smt_tabela_atividadesperigosas", "Tabela das atividades perigosas, insalubres e/ou especiais")
            .campos(c_smt_tabela_atividadesperigosas)
            .log("smt_tabela_atvperig")
            .add();
    rh.smt_tabela_diagnosticos = Tab(db, "smt_tabela_diagnosticos", "Tabela de procedimentos diagnósticos")
                                     .campos(c_smt_tabela_diagnosticos)
                                     .log("smt_tabela_procdiag")
                                     .add();
    rh.smt_tabela_acidentes = Tab(db, "smt_tabela_acidentes", "Tabela de codificação de acidente de trabalho")
                                  .campos(c_smt_tabela_acidentes)
                                  .log("smt_tabela_acidtrab")
                                  .add();
    rh.smt_funcoes =
        Tab(db, "smt_funcoes", "Tabela funções SMT").campos(c_smt_funcoes).unq("nome").log("smt_funcoes").add();
    rh.smt_profissionais = Tab(db, "smt_profissionais", "Tabela profissionais SMT")
                               .campos(c_smt_profissionais)
                               .fk("idPessoa", "pessoas", "id")
                               .idx("idPessoa", "idPessoasmt_profissionais")
                               .log("smt_profissionais")
                               .add();
    {
        // smt_profissionais is the base of the view under the alias s; the joins and the filter
        // below are plain text that relies on the aliases s, p and f, so they must change
        // together.
        auto view = std::make_unique<TView>("smt_medicos_v", "Tabela médicos SMT", rh.smt_profissionais, "s");
        TTabela* pessoas = db.getTabela("pessoas");
        view->addLeftJoin(pessoas, "p", "p.id=s.idPessoa");
        // Although this is a left join, the filter on f.marcacaoExame removes professionals
        // without a matching function, because a null never equals '1'. The join to pessoas has no
        // such filter, so a professional without a linked person still appears, with nulls on the
        // person's side.
        view->addLeftJoin(rh.smt_funcoes, "f", "f.id=s.idFuncaoSmt");
        view->addFields(pessoas, {});
        view->addFields(rh.smt_profissionais,
                        {"idPessoa", "situacao", "idFuncaoSmt", "especialidade", "agenda_horainicial",
                         "agenda_horafinal", "agenda_interv_horainicial", "agenda_interv_horafinal"});
        // Who appears is decided by the function's exam flag, not by a medical title. A
        // professional with situacao 'A' whose function has marcacaoExame '1' is listed; with
        // marcacaoExame '0' the same person is left out, whatever emiteLaudo and controlaAgenda
        // hold.
        view->addWhere("f.marcacaoExame = '1' and s.situacao='A'");
        // Ownership of the view passes to addView here and the local pointer is empty afterwards,
        // so joins, fields and filters have to be set before this line. Later code reaches the
        // view through rh.smt_medicos_v.
        rh.smt_medicos_v = db.addView(std::move(view));
    }
    // Extends a table that was declared elsewhere, which is why the chain starts from getTabela
    // and does not end in .add(). It stands after smt_profissionais because the PCMSO coordinator
    // and the PPP representative's responsible professional both link to that table. pcmso_ativo
    // defaults to "1", unlike the other yes/no flags in this module, so a hierarchy counts as
    // active unless it is switched off.
    Tab(db, db.getTabela("hierarquias"))
        .campo(C("grauRisco", tcChar, 1, "Grau risco empresa")
                   .def("0")
                   .chk("chk_hierarquias_grauRisco")
                   .list(putGrauRisco))
        .campo(C("pcmso_idcoordenador", tcInt, "ID coordenador(PCMSO)"))
        .campo(C("pcmso_dataInicial", tcDate, "Dt inicial PCMSO"))
        .campo(C("pcmso_dataFinal", tcDate, "Dt final PCMSO"))
        .campo(C("pcmso_ativo", tcChar, 1, "PCMSO ativo").def("1").chk("chk_hierarquias_pcmso_ativo").list(putSimNao))
        .campo(C("ppp_idresponsavel", tcInt, "ID responsável(PPP)"))
        .campo(C("ppp_representante", tcVarchar, 50, "Representante PPP"))
        .campo(C("ppp_representanteNit", tcVarchar, 15, "Nit representante PPP"))
        .campo(C("ppp_representanteCpf", tcVarchar, 11, "CPF representante PPP"))
        .fk("pcmso_idcoordenador", "smt_profissionais", "id")
        .fk("ppp_idresponsavel", "smt_profissionais", "id")
        .idx("pcmso_idcoordenador", "pcmso_idcoordenadorhiera")
        .idx("ppp_idresponsavel", "ppp_idresponsavelhierarq");
    rh.smt_tabela_exames = Tab(db, "smt_tabela_exames", "Tabela exames clínicos")
                               .campos(c_smt_tabela_exames)
                               .unq("nome")
                               .log("smt_tabela_exames")
                               .add();
    rh.smt_tabela_custos = Tab(db, "smt_tabela_custos", "Tabela custo exame clínico")
                               .campos(c_smt_tabela_custos)
                               .pk("codigo")
                               .log("smt_tabela_custos")
                               .add();
    rh.smt_custos_exames = Tab(db, "smt_custos_exames", "Tabela exames clínicos (custos)")
                               .campos(c_smt_custos_exames)
                               .fk("codTabelaCustos", "smt_tabela_custos", "codigo")
                               .fk("idTipoExame", "smt_tabela_exames", "id")
                               .log("smt_custos_exames")
                               .add();
    // dropIdx names the pair tipo and agente, while uniqueness is asked for codigo alone. Two
    // agents may thus share a type and a name as long as their codes differ, and a search by name
    // can return more than one.
    rh.smt_tabela_riscos = Tab(db, "smt_tabela_riscos", "Tabela agentes de riscos")
                               .campos(c_smt_tabela_riscos)
                               .dropIdx("tipo, agente")
                               .unq("codigo")
                               .log("smt_tabela_riscos")
                               .add();
    rh.cargos_riscos = Tab(db, "cargos_riscos", "Tabela de riscos vinculados ao cargo")
                           .campos(c_cargos_riscos)
                           .fk("codcargo", "cargos", "codigo")
                           .fk("idrisco", "smt_tabela_riscos", "id")
                           .log("cargos_riscos")
                           .add();
    rh.funcoes_riscos = Tab(db, "funcoes_riscos", "Tabela de riscos vinculados à função")
                            .campos(c_funcoes_riscos)
                            .fk("codfuncao", "funcoes", "codigo")
                            .fk("idrisco", "smt_tabela_riscos", "id")
                            .log("funcoes_riscos")
                            .add();
    rh.smt_tabela_medidores = Tab(db, "smt_tabela_medidores", "Tabela medidores")
                                  .campos(c_smt_tabela_medidores)
                                  .log("smt_tabela_medidores")
                                  .add();
    rh.smt_laboratorios =
        Tab(db, "smt_laboratorios", "Tabela laboratórios").campos(c_smt_laboratorios).log("smt_laboratorios").add();
    // The table keeps the name ppra although its labels speak of PGR; child tables and pcmso refer
    // to it by that name, so the string must not be changed to match the labels.
    rh.ppra = Tab(db, "ppra", "PPRA")
                  .campos(c_ppra)
                  .fk("codHierarquia", "hierarquias", "codigo", tfRestrict, tfCascade)
                  .log("ppra")
                  .add();
    rh.ppra_modelo_impressao = Tab(db, "ppra_modelo_impressao", "GGR - Modelos de Impressão")
                                   .campos(c_ppra_modelo_impressao)
                                   .fk("idPPRA", "ppra", "id", tfRestrict, tfCascade)
                                   .log("ppra_modelo_impress")
                                   .add();
    rh.ppra_planejamento = Tab(db, "ppra_planejamento", "PGR - Planejamento")
                               .campos(c_ppra_planejamento)
                               .fk("idPPRA", "ppra", "id", tfRestrict, tfCascade)
                               .log("ppra_planejamento")
                               .add();
    // Attachments of a plan pass tfCascade as the first action, where planning and print models
    // pass tfRestrict first and tfCascade second. The position of an action matters, so copying a
    // link from one table to another also copies its behaviour. semLog() replaces the log name
    // here and in pcmso_anexos; the other tables of this function have a log.
    rh.ppra_anexos = Tab(db, "ppra_anexos", "Tabela de arquivos anexos da Montagem PGR")
                         .campos(c_ppra_anexos)
                         .fk("idppra", "ppra", "ID", tfCascade)
                         .semLog()
                         .add();
    rh.ppra_textos = Tab(db, "ppra_textos", "PGR - Textos")
                         .campos(c_ppra_textos)
                         .fk("idppra", "ppra", "id")
                         .log("ppra_textos")
                         .add();
    rh.ppra_cronograma = Tab(db, "ppra_cronograma", "PGR - Cronograma")
                             .campos(c_ppra_cronograma)
                             .fk("idPPRA", "ppra", "id", tfCascade)
                             .log("ppra_cronograma")
                             .add();
    // Completes a chain of two cascading links: the months hang from ppra_cronograma, which hangs
    // from ppra. The months have no column for the plan, so finding those of one plan means going
    // through idCronograma.
    rh.ppra_cronograma_meses = Tab(db, "ppra_cronograma_meses", "PGR - Cronograma x Meses")
                                   .campos(c_ppra_cronograma_meses)
                                   .fk("idCronograma", "ppra_cronograma", "id", tfCascade)
                                   .log("ppra_cron_meses")
                                   .add();
    rh.ppra_quadroFuncional = Tab(db, "ppra_quadrofuncional", "PGR - Quadro funcional")
                                  .campos(c_ppra_quadrofuncional)
                                  .fk("idppra", "ppra", "id")
                                  .fk("coddepartamento", "departamentos", "codigo")
                                  .fk("codcargo", "cargos", "codigo")
                                  .log("ppra_quadrofuncional")
                                  .add();
    // The link to the plan cascades as its first action, but the links to risk, department and
    // cargo restrict first and cascade second. The shared catalogues are thus treated differently
    // from the plan that the row belongs to.
    rh.ppra_reconhecimentoRiscos = Tab(db, "ppra_reconhecimentoRiscos", "PGR - Reconhecimentos de riscos")
                                       .campos(c_ppra_reconhecimentoRiscos)
                                       .fk("idPPRA", "ppra", "id", tfCascade)
                                       .fk("idRisco", "smt_tabela_riscos", "id", tfRestrict, tfCascade)
                                       .fk("codDepartamento", "departamentos", "codigo", tfRestrict, tfCascade)
                                       .fk("codCargo", "cargos", "codigo", tfRestrict, tfCascade)
                                       .log("ppra_reconhecimentor")
                                       .add();
    rh.ppra_monitoramento = Tab(db, "ppra_monitoramento", "PGR - Monitoramento de riscos")
                                .campos(c_ppra_monitoramento)
                                .fk("idppra", "ppra", "id")
                                .fk("idmedidor", "smt_tabela_medidores", "id")
                                .fk("coddepartamento", "departamentos", "codigo")
                                .fk("codcargo", "cargos", "codigo")
                                .log("ppra_monitoramento")
                                .add();
    rh.pcmso = Tab(db, "pcmso", "PCMSO")
                   .campos(c_pcmso)
                   .fk("codHierarquia", "hierarquias", "codigo")
                   .fk("idPPRA", "ppra", "id")
                   .log("pcmso")
                   .add();
    rh.pcmso_anexos = Tab(db, "pcmso_anexos", "Tabela de arquivos anexos da Montagem PCMSO")
                          .campos(c_pcmso_anexos)
                          .fk("idpcmso", "pcmso", "ID", tfCascade)
                          .semLog()
                          .add();
    rh.pcmso_impressos = Tab(db, "pcmso_impressos", "PCMSO - Relatórios impressos")
                             .campos(c_pcmso_impressos)
                             .fk("idpcmso", "pcmso", "ID", tfRestrict, tfCascade)
                             .log("pcmso_impressos")
                             .add();
    rh.pcmso_textos = Tab(db, "pcmso_textos", "PCMSO - Textos")
                          .campos(c_pcmso_textos)
                          .fk("idpcmso", "pcmso", "ID", tfRestrict, tfCascade)
                          .log("pcmso_textos")
                          .add();
    rh.pcmso_riscos = Tab(db, "pcmso_riscos", "PCMSO - Riscos por Depto/Cargo")
                          .campos(c_pcmso_riscos)
                          .fk("idpcmso", "pcmso", "ID", tfRestrict, tfCascade)
                          .fk("idrisco", "smt_tabela_riscos", "id", tfRestrict, tfCascade)
                          .fk("coddepartamento", "departamentos", "codigo", tfRestrict, tfCascade)
                          .fk("codcargo", "cargos", "codigo", tfRestrict, tfCascade)
                          .log("pcmso_riscos")
                          .add();
    // The link to smt_tabela_exames gives no actions, while the other three spell out tfRestrict
    // and tfCascade, so it follows whatever default the declaration helper applies.
    rh.pcmso_exames = Tab(db, "pcmso_exames", "PCMSO - Exames")
                          .campos(c_pcmso_exames)
                          .fk("idpcmso", "pcmso", "ID", tfRestrict, tfCascade)
                          .fk("idTipoExame", "smt_tabela_exames", "id")
                          .fk("coddepartamento", "departamentos", "codigo", tfRestrict, tfCascade)
                          .fk("codcargo", "cargos", "codigo", tfRestrict, tfCascade)
                          .log("pcmso_exames")
                          .add();
}
