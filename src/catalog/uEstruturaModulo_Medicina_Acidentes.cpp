// Health and safety: accident reports, PPP, medical agenda, protective equipment and exams.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Reports in smt_cat point here through id, not codigo, so a code can be corrected without
// touching the reports that use it. Both codigo and descricao are required.
constexpr Col c_smt_sit_geradoras_acidentes[] = {
    C("id", tcAutoInt, "ID"),
    C("codigo", tcVarchar, 9, NN, "Código da situação"),
    C("descricao", tcVarchar, 255, NN, "Descrição da situação"),
};

// A work environment needs a code, a hierarchy code, a name and a local value; registration type
// and number may stay null. excluido starts at "0", so a row can be marked as excluded while
// accident reports still point to it. esocial_status starts at "-1", as it does in smt_cat,
// smt_aso and smt_exames_laboratoriais, so readers of that column have to expect a negative
// number.
constexpr Col c_smt_ambientes[] = {
    C("id", tcAutoInt, "Id do ambiente"),
    C("codigo", tcVarchar, 6, NN, "Codigo do ambiente"),
    C("codhierarquia", tcVarchar, 15, NN, "Código da hierarquia"),
    C("nome", tcVarchar, 200, NN, "Nome completo do ambiente"),
    C("local", tcChar, 1, NN, "Estabelecimento próprio/terceiros")
        .chk("chk_smt_ambientes_local")
        .list(putAmbienteTipos),
    C("tipoinscricao", tcChar, 1, "Tipo de inscrição").chk("chk_smt_ambientes_tpInsc").list(putAmbienteTiposInscricoes),
    C("numinscricao", tcVarchar, 14, "Número de inscrição"),
    C("excluido", tcChar, 1, NN, "Excluído").def("0"),
    C("idEstabelecimento", tcInt, "Id. do estabelecimento em que o ambiente está inserido"),
    C("descricao", tcVarchar, 999, "Descrição do ambiente"),
    C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("-1"),
    C("idLotacao", tcInt, "Código da lotação"),
};

// Apart from the key, only idPessoa, esocial_status and importado are mandatory, so a report can
// be saved early and completed later. An insert that gives just idPessoa ends up with "N" in
// afastamento, registroPolicial, morte and aposentado, "-1" in esocial_status and "0" in
// importado, while the dates and links stay null. qtdHorasTrabalho is a time value rather than a
// number: seven and a half hours is 07:30, not 7.5.
constexpr Col c_smt_cat[] = {
    C("id", tcAutoInt, "ID CAT"),
    C("idPessoa", tcInt, NN, "Id colaborador CAT"),
    C("emitenteCat", tcChar, 1, "Emitente CAT").chk("chk_smt_cat_emitenteCat").list(putEmitentesCAT),
    C("tipoCat", tcChar, 1, "Tipo CAT").chk("chk_smt_cat_tipoCat").list(putTipoCAT),
    C("dataObito", tcDate, "Dt óbito CAT"),
    C("dataAcidente", tcDate, "Dt acidente CAT"),
    C("horaAcidente", tcTime, "Hr acidente CAT"),
    C("qtdHorasTrabalho", tcTime, "Qtd horas trab CAT"),
    C("afastamento", tcChar, 1, "Houve afastamento CAT").def("N").chk("chk_smt_cat_afastamento").list(putSimNaoAlfa),
    C("dataUltimoDia", tcDate, "Dt último dia trab CAT"),
    C("acidente_local", tcVarchar, 100, "Local acidente CAT"),
    C("acidente_municipio", tcVarchar, 50, "Municipio CAT"),
    C("acidente_localespecificacao", tcVarchar, 255, "Especif local acidente CAT"),
    C("descFonteGeradora", tcText, "Fonte geradora CAT"),
    C("registroPolicial", tcChar, 1, "Registro policial CAT")
        .def("N")
        .chk("chk_smt_cat_registroPolicial")
        .list(putSimNaoAlfa),
    C("morte", tcChar, 1, "Houve morte CAT").def("N").chk("chk_smt_cat_morte").list(putSimNaoAlfa),
    C("inss_dataRecebido", tcDate, "Dt recebimento INSS CAT"),
    C("inss_codigoUnidade", tcVarchar, 20, "Cód unidade INSS CAT"),
    C("inss_numerocat", tcVarchar, 20, "Num CAT INSS"),
    C("inss_direitoHabilitacao", tcChar, 1, "Direito habilitação INSS CAT"),
    C("inss_tipo", tcChar, 1, "INSS tipo CAT"),
    C("inss_matriculaServidor", tcVarchar, 20, "Matrícula servidor INSS CAT"),
    C("filiacaoPrevidencia", tcChar, 1, "Filiação à previdência CAT")
        .chk("chk_smt_cat_filiaPrev")
        .list(putFiliacaoPrevidencia),
    C("aposentado", tcChar, 1, "Aposentado CAT").def("N").chk("chk_smt_cat_aposentado").list(putSimNaoAlfa),
    C("areaAcidente", tcChar, 1, "Tipo de local do acidente").chk("chk_smt_cat_areaAcid").list(putTiposLocalAcidente),
    C("acidente_cnpj", tcVarchar, 14, "CNPJ CAT"),
    C("acidente_numero", tcVarchar, 10, "Nº do local do acidente"),
    C("acidente_codMunicipio", tcVarchar, 6, "Cód município do acidente"),
    C("acidente_uf", tcChar, 2, "UF acidente CAT").chk("chk_smt_cat_acidente_uf").list(putEstados),
    C("emitenteTipoInsc", tcChar, 1, "Tipo inscrição do emitente")
        .chk("chk_smt_cat_emitTipoInsc")
        .list(putInscricaoESocial),
    C("emitenteNumInsc", tcVarchar, 14, "Nº inscrição do emitente"),
    C("tipoAcidente", tcChar, 1, "Tipo de acidente").chk("chk_smt_cat_tipoAcidente").list(putTiposAcidentes),
    C("idSitGeradora", tcInt, "ID da situação geradora"),
    C("idCATOrigem", tcInt, "ID do CAT de origem"),
    C("idAtestado", tcInt, "ID do atestado médico"),
    C("iniciativaCAT", tcChar, 1, "Iniciativa do CAT").chk("chk_smt_cat_iniciatCAT").list(putIniciativaCAT),
    C("acidente_tipoLogradouro", tcVarchar, 3, "Tipo de logradouro"),
    C("acidente_cep", tcVarchar, 8, "CEP do acidente"),
    C("acidente_bairro", tcVarchar, 90, "Bairro do acidente"),
    C("acidente_tipoInscricao", tcChar, 1, "Tipo de inscrição do local do acidente"),
    C("acidente_complemento", tcVarchar, 30, "Complemento do logradouro do acidente"),
    C("idCodigoAcidente", tcInt, "ID do código de acidente de trabalho"),
    C("idAmbienteTrabalho", tcInt, "ID do ambiente de trabalho"),
    C("idPaisAcidente", tcInt, "ID do país do local"),
    C("codPostalAcidente", tcVarchar, 12, "Código postal do local"),
    C("idEstabelecimento", tcInt, "Id. do estabelecimento"),
    C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("-1"),
    C("importado", tcChar, 1, NN, "Identificação de informação importada").def("0"),
};

// One row for each body part hit in a report. lateralidade is required and has no default, so an
// insert has to state a value from putLateralidades even where the side seems irrelevant.
constexpr Col c_smt_cat_partes_atingidas[] = {
    C("id", tcAutoInt, "ID"),
    C("idCat", tcInt, NN, "ID do RAT/CAT"),
    C("idParteAtingida", tcInt, NN, "ID da parte do corpo atingida"),
    C("lateralidade", tcChar, 1, NN, "Identificador da lateralidade")
        .chk("chk_smt_cat_partes_ating_later")
        .list(putLateralidades),
};

// The link that counts is idAgenteCausador, which is required. codigo may be null, so joins to the
// causing agent should go through the id and not through the code.
constexpr Col c_smt_cat_agentes_causadores[] = {
    C("id", tcAutoInt, "ID"),
    C("idCat", tcInt, NN, "ID do RAT/CAT"),
    C("codigo", tcVarchar, 9, "Código do agente causador"),
    C("idAgenteCausador", tcInt, NN, "ID do agente causador"),
};

// Every column after the key is mandatory, the blob included, so the row can't be created first
// and receive its file later. The name, date, user and file columns are identical in
// smt_pessoas_exames_anexos and smt_aso_anexos; only the parent column differs, so a change to one
// layout usually belongs in all three.
constexpr Col c_smt_cat_anexos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idsmt_cat", tcInt, NN, "ID da RAT"),
    C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
    C("dataAnexo", tcDate, NN, "Data de inclusão"),
    C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
    C("arquivoAnexo", tcBlob, NN, "Arquivo"),
};

// Only the name is needed to register a witness. The two phone numbers share a single ddd, unlike
// epi_Fabricantes, which keeps an area code for each phone.
constexpr Col c_smt_cat_testemunhas[] = {
    C("id", tcAutoInt, "ID testemunha"),
    C("idcat", tcInt, NN, "ID CAT").def("0"),
    C("nome", tcVarchar, 150, NN, "Nome testemunha"),
    C("end_logradouro", tcVarchar, 150, "Logradouro testemunha"),
    C("end_bairro", tcVarchar, 40, "Bairro testemunha"),
    C("end_cep", tcVarchar, 8, "CEP testemunha"),
    C("end_cidade", tcVarchar, 50, "Cidade testemunha"),
    C("end_uf", tcChar, 2, "UF testemunha").chk("chk_smt_cat_test_end_uf").list(putEstados),
    C("ddd", tcChar, 2, "DDD testemunha"),
    C("fone1", tcVarchar, 9, "Telefone 1 testemunha"),
    C("fone2", tcVarchar, 9, "Telefone 2 testemunha"),
};

// Reusable list of preventive measures, picked by id in smt_cat_medidasPrevencao. nome is
// nullable, so a listing has to cope with an entry that has no text.
constexpr Col c_smt_tabela_medidasPrev[] = {
    C("id", tcAutoInt, "ID medida prev"),
    C("nome", tcVarchar, 70, "Nome medida prev"),
};

// Links a report to a measure and dates the action. The pair isn't unique, so report 7 can hold
// measure 2 twice, for instance with two different dataAcao values, and code that looks up a pair
// must be ready for several rows.
constexpr Col c_smt_cat_medidasPrevencao[] = {
    C("id", tcAutoInt, "ID prev acidente"),          C("idcat", tcInt, NN, "ID CAT"),
    C("idMedidaPrev", tcInt, NN, "ID medidas prev"), C("dataAcao", tcDate, NN, "Dt  ação prev"),
    C("descricao", tcText, "Descrição ação prev"),
};

// Header data per person. No unique key covers idPessoa, so one person may have several rows, and
// dataEmissao can't be relied on to tell them apart because it may be null.
constexpr Col c_ppp[] = {
    C("id", tcAutoInt, "ID PPP"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("dataEmissao", tcDate, "Dt emissão PPP"),
    C("br_pdh", tcVarchar, 5, "BR/PDH PPP").chk("chk_ppp_br_pdh").list(putBRPDH_PPP),
    C("regimeRevezamento", tcVarchar, 25, "Regime revezamento PPP"),
    C("observacao", tcText, "Observação PPP"),
};

// The responsible professional can be given in two ways: by idResponsavel, which points to
// smt_profissionais, or as plain text in the resp_ columns. Both forms are nullable and neither
// excludes the other, so a reader has to handle a row with one, both or none. The period can also
// be open at either end.
constexpr Col c_ppp_responsaveis[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id da pessoa"),
    C("dataInicial", tcDate, "Data inicial"),
    C("dataFinal", tcDate, "Data final"),
    C("idResponsavel", tcInt, "ID do Responsável"),
    C("tipo", tcChar, 1, NN, "Tipo").def("0"),
    C("resp_nome", tcVarchar, 70, "Nome do responsável"),
    C("resp_nit", tcVarchar, 15, "NIT do responsável"),
    C("resp_conselho", tcVarchar, 15, "Nr. conselho do responsável"),
    C("resp_cpf", tcVarchar, 11, "CPF do responsável"),
};

// Exposure of one person to one risk over a period. intensidade is text of up to 15 characters, so
// a value such as "85 dB(A)" fits, but sorting or comparing it as a number needs a conversion
// first. The flags start at "0" yet aren't declared NN, so the default covers an insert that omits
// them while an explicit null remains possible.
constexpr Col c_ppp_registrosAmbientais[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id da pessoa"),
    C("dataInicial", tcDate, "Data inicial"),
    C("dataFinal", tcDate, "Data final"),
    C("idRisco", tcInt, "ID do Risco"),
    C("intensidade", tcVarchar, 15, "Intensidade"),
    C("tecnica", tcVarchar, 40, "Técnica"),
    C("epc_eficaz", tcChar, 1, "EPC Eficaz").def("0").chk("chk_ppp_RegAmb_epc_eficaz").list(putSimNao),
    C("epi_eficaz", tcChar, 1, "EPI Eficaz").def("0").chk("chk_ppp_RegAmb_epi_eficaz").list(putSimNao),
    C("epi_numCertAprovacao", tcVarchar, 25, "EPI Num. Aprovacao"),
    C("epi_req01", tcChar, 1, "EPI requisito 1").def("0").chk("chk_ppp_RegAmb_epi_req01").list(putSimNao),
    C("epi_req02", tcChar, 1, "EPI requisito 2").def("0").chk("chk_ppp_RegAmb_epi_req02").list(putSimNao),
    C("epi_req03", tcChar, 1, "EPI requisito 3").def("0").chk("chk_ppp_RegAmb_epi_req03").list(putSimNao),
    C("epi_req04", tcChar, 1, "EPI requisito 4").def("0").chk("chk_ppp_RegAmb_epi_req04").list(putSimNao),
    C("epi_req05", tcChar, 1, "EPI requisito 5").def("0").chk("chk_ppp_RegAmb_epi_req05").list(putSimNao),
};

// The same exposure data held per department instead of per person. It has no counterpart for
// epi_req01 to epi_req05, so code that copies a row into ppp_registrosAmbientais has no source for
// those five and gets their "0" defaults unless it sets them. Its two efficacy flags carry no
// value list, unlike those in the personal table.
constexpr Col c_ppp_registrosAmbientais_depto[] = {
    C("id", tcAutoInt, "ID"),
    C("coddepartamento", tcVarchar, 13, "Departamento"),
    C("propagarDepartamento", tcChar, 1, NN, "Alterado").def("0"),
    C("dataInicial", tcDate, "Data inicial"),
    C("dataFinal", tcDate, "Data final"),
    C("idRisco", tcInt, "ID do Risco"),
    C("intensidade", tcVarchar, 15, "Intensidade"),
    C("tecnica", tcVarchar, 40, "Técnica"),
    C("epc_eficaz", tcChar, 1, "EPC Eficaz").def("0"),
    C("epi_eficaz", tcChar, 1, "EPI Eficaz").def("0"),
    C("epi_numCertAprovacao", tcVarchar, 25, "EPI Num. Aprovacao"),
};

// Where a person worked and in what role during a period. Department, job and function are kept as
// codes, so their types and widths have to stay equal to the key columns they reference: 13
// characters for the department and 4 for job and function. descAtividade is free text stored with
// the row, so it doesn't follow later changes to the job's own description.
constexpr Col c_ppp_lotacoes[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id da Pessoa"),
    C("dataInicial", tcDate, "Data inicial"),
    C("dataFinal", tcDate, "Data final"),
    C("tipoInscricao", tcChar, 1, "Tipo inscrição depto"),
    C("numeroInscricao", tcVarchar, 20, "Número de inscrição"),
    C("coddepartamento", tcVarchar, 13, "Departamento"),
    C("codcargo", tcChar, 4, "Codigo do Cargo"),
    C("codfuncao", tcChar, 4, "Codigo da Função"),
    C("codCbo", tcChar, 6, "CBO"),
    C("codGfip", tcChar, 2, "GFIP").chk("chk_ppp_lotacoes_codGfip").list(putOcorrencias),
    C("alterado", tcChar, 1, NN, "Alterado").def("0"),
    C("descAtividade", tcText, "Descrição da atividade"),
};

// The prescriber can be typed in medico_nome and medico_crm or linked through idResponsavel, and
// all three may be null. diasUsoMedicamento is stored beside dataInicio and dataFim, not derived
// from them, so code that moves a date has to update the day count itself.
constexpr Col c_pessoas_medicamentos[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID colaborador"),
    C("descMedicamento", tcVarchar, 100, NN, "Descrição medicamento"),
    C("dataInicio", tcDate, "Dt inicio medicamento"),
    C("dataFim", tcDate, "Dt fim medicamento"),
    C("codCid", tcVarchar, 4, "Cód CID medicamento"),
    C("descDiagnostico", tcText, "Descrição diagnóstico medicamento"),
    C("medico_nome", tcVarchar, 50, "Nome médico medicamento"),
    C("medico_crm", tcVarchar, 10, "CRM médico medicamento"),
    C("posologia", tcText, "Descrição da posologia"),
    C("diasUsoMedicamento", tcInt, "Quantidade total de dias para uso da medicação"),
    C("idResponsavel", tcInt, "ID do profissional SMT cadastrado"),
};

// Both times belong to the single dataAgenda, and all three are required, as is dataCadastro,
// which has no default and must come from the caller. The doctor may be null. No unique key covers
// doctor and time, so the table accepts two appointments at 09:00 for the same doctor.
constexpr Col c_smt_agenda[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID da Pessoa"),
    C("tipoagenda", tcChar, 1, NN, "Tipo da Agenda").chk("chk_smt_agenda_tipoagenda").list(putLocalizacaoAlfa),
    C("idMedico", tcInt, "ID do médico"),
    C("codSituacaoSmt", tcVarchar, 1, "Código da situação").chk("chk_smt_agenda_codSitSmt").list(putSituacoesSmt),
    C("dataCadastro", tcDate, NN, "Data de cadastro"),
    C("dataAgenda", tcDate, NN, "Data da agenda"),
    C("horaInicial", tcTime, NN, "Hora inicial"),
    C("horaFinal", tcTime, NN, "Hora final"),
    C("localExame", tcVarchar, 100, "Local do exame"),
    C("idTipoExame", tcInt, "ID tipo do exame"),
};

// Groups are the centre of the protective equipment tables: items, jobs and departments each refer
// to a group by its id.
constexpr Col c_epi_grupos[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 50, NN, "Nome do Grupo de EPI"),
    C("codSubClasse", tcVarchar, 3, "Código subClasse morvanta"),
};

// Assigns a group to a job. codCargo is a fixed 4-character code, the same type as codcargo in
// ppp_lotacoes, because both refer to cargos.codigo.
constexpr Col c_epi_grupos_cargos[] = {
    C("id", tcAutoInt, "ID"),
    C("idGrupo", tcInt, NN, "ID do Grupo"),
    C("codCargo", tcChar, 4, NN, "Código do Cargo"),
};

// Assigns a group to a department. The code has the same 13-character width as in ppp_lotacoes and
// ppp_registrosAmbientais_depto, so a wider department code would mean changing all of them
// together.
constexpr Col c_epi_grupos_departamentos[] = {
    C("id", tcAutoInt, "ID"),
    C("idGrupo", tcInt, NN, "ID do Grupo"),
    C("codDepartamento", tcVarchar, 13, NN, "Código do Departamento"),
};

// Only the name is mandatory. end_cep has room for the 8 digits of a CEP without its hyphen, so
// formatted input must be stripped before saving. Each phone has its own area code, while
// fone_codPais serves both.
constexpr Col c_epi_Fabricantes[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 100, NN, "Nome do Fabricante"),
    C("tipoInscricao", tcChar, 1, "Tipo de Inscrição")
        .chk("chk_epi_Fabricantes_tipoInsc")
        .list(putTipoInscricaoFabricante),
    C("numInscricao", tcVarchar, 20, "Número de Inscrição do Fabricante"),
    C("end_Logradouro", tcVarchar, 50, "Endereço"),
    C("end_numero", tcVarchar, 10, "Número"),
    C("end_complemento", tcVarchar, 50, "Complemento"),
    C("end_cep", tcVarchar, 8, "CEP"),
    C("end_bairro", tcVarchar, 50, "Bairro"),
    C("end_cidade", tcVarchar, 50, "Cidade"),
    C("end_uf", tcChar, 2, "Estado").chk("chk_epi_Fabricantes_end_uf").list(putEstados),
    C("end_pais", tcVarchar, 30, "País"),
    C("fone1_ddd", tcChar, 2, "DDD Telefone"),
    C("fone1_numero", tcVarchar, 9, "Número do Telefone"),
    C("fone2_ddd", tcChar, 2, "DDD Telefone"),
    C("fone2_numero", tcVarchar, 9, "Número do Telefone"),
    C("fone_codPais", tcVarchar, 5, "Código Telefônico do País"),
};

// tipoValidade says whether validity goes by days or by date and starts at "0"; diasValidade and
// dataValidadeCA hold the two kinds of value. Both are nullable, so the one that applies may still
// be empty and has to be tested before use. valor and quantidade also exist per storeroom in
// epi_itens_saldos, and no declaration here ties the figures together, so code that changes one
// side has to deal with the other.
constexpr Col c_epi_itens[] = {
    C("id", tcAutoInt, "ID"),
    C("idGrupo", tcInt, NN, "ID do Grupo de EPI"),
    C("nome", tcVarchar, 150, NN, "Nome do EPI"),
    C("unidade", tcVarchar, 3, NN, "Unidade").chk("chk_epi_itens_unidade").list(putTipoUnidade),
    C("codProduto", tcVarchar, 13, "Código produto Morvanta"),
    C("valor", tcDecimal, 9, 2, "Valor do EPI"),
    C("quantidade", tcInt, "Quantidade de EPI"),
    C("modelo", tcVarchar, 25, "Modelo do EPI"),
    C("especificacao", tcVarchar, 100, "Especificação do EPI"),
    C("dataCadastro", tcDate, NN, "Data de Cadastro"),
    C("idFabricante", tcInt, "ID do Fabricante"),
    C("diasValidade", tcInt, "Nr. de dias para validade"),
    C("numCertAprovacao", tcVarchar, 25, "Nr. do certificado"),
    C("devolucaoParcial", tcChar, 1, "Permitir devolução parcial")
        .def("0")
        .chk("chk_epi_itens_devolParc")
        .list(putSimNao),
    C("dataValidadeCA", tcDate, "Data Validade EPI"),
    C("tipoValidade", tcChar, 1, "Validade por dia/data")
        .def("0")
        .chk("chk_epi_itens_tipoValidade")
        .list(putTipoValidade),
};

// There is no generated id: codigo itself identifies the storeroom, and its 3 characters are
// repeated in every table that names one. Changing its width means changing codAlmoxarifado in
// epi_movimentacao and epi_itens_saldos too.
constexpr Col c_smt_almoxarifados[] = {
    C("codigo", tcVarchar, 3, NN, "Código"),
    C("descricao", tcVarchar, 40, NN, "Nome do Almoxarifado"),
    C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
    C("int_codAlmoxarifado", tcVarchar, 2, "Código do depósito do Morvanta"),
};

// Delivery and return share one row: dataEntrega is required from the start, while dataDevolucao
// and the other return columns can stay null until something comes back. epi_especificacao has the
// same width as especificacao in epi_itens, so the item's text fits here whole. epi_eficaz uses
// the alphabetic yes/no list, whereas the column of the same name in ppp_registrosAmbientais uses
// the list whose default is "0", so the value needs converting when it passes between them.
constexpr Col c_epi_movimentacao[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID da Pessoa"),
    C("idItem", tcInt, NN, "ID do Item de EPI"),
    C("quantidade", tcInt, NN, "Quantidade"),
    C("quantidade_parcial", tcInt, "Quantidade parcial"),
    C("dataEntrega", tcDate, NN, "Data de Entrega do EPI"),
    C("dataVencimento", tcDate, "Data de Vencimento do EPI"),
    C("dataCadastro", tcDate, NN, "Data do Cadastro da Entrega"),
    C("dataDevolucao", tcDate, "Data de Devolução do EPI"),
    C("epi_especificacao", tcVarchar, 100, "Especificação do EPI"),
    C("mrv_codRequisicao", tcVarchar, 8, "Cod. de requi. do Morvanta"),
    C("epi_eficaz", tcChar, 1, "Eficácia do EPI").chk("chk_epi_movto_epi_eficaz").list(putSimNaoAlfa),
    C("motivoDevolucao", tcVarchar, 150, "Motivo da devolução"),
    C("epi_numero", tcVarchar, 15, "Número"),
    C("idResponsavel", tcInt, NN, "ID do Responsável"),
    C("codAlmoxarifado", tcVarchar, 3, "ID do Almoxarifado"),
    C("codAlmoxarifadoDevolucao", tcVarchar, 3, "Código almoxarifado de devolução"),
};

// Balance of one item in one storeroom. Value and quantity are required and start at zero, so a
// newly created pair reads as 0.00 and 0 and can be added up without null handling.
constexpr Col c_epi_itens_saldos[] = {
    C("idEpi", tcInt, 15, NN, "ID do EPI"),
    C("codAlmoxarifado", tcVarchar, 3, NN, "ID do Almoxarifado"),
    C("valor", tcDecimal, 9, 2, NN, "Valor").def("0.00"),
    C("quantidade", tcInt, 2, NN, "Quantidade").def("0"),
};

// Common part of any exam. Audiometric, laboratory and clinical details sit in their own tables
// and point back here through idExame, so this row has to exist first. tipoExame starts at "C" and
// has no value list attached, unlike resultado and origem. codSituacaoSmt shares the
// putSituacoesSmt list with smt_agenda and smt_aso, so its codes can be compared across the three.
constexpr Col c_smt_pessoas_exames[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID da Pessoa"),
    C("idResponsavel", tcInt, NN, "ID do responsável"),
    C("dataExame", tcDate, NN, "Data do exame"),
    C("dataVencimento", tcDate, "Data de vencimento"),
    C("tipoExame", tcChar, 1, NN, "Tipo do Exame").def("C"),
    C("idTipoExame", tcInt, "ID do Tipo do Exame"),
    C("codSituacaoSmt", tcVarchar, 1, "Código da situação").chk("chk_smt_pes_exa_codSitSmt").list(putSituacoesSmt),
    C("resultado", tcChar, 1, "Resultado").chk("chk_smt_pes_exa_resultado").list(putResultadoExame),
    C("origem", tcChar, 1, "Origem").chk("chk_smt_pes_exa_origem").list(putResultadoOrigem),
    C("idProcDiagnostico", tcInt, "Procedimento diagnóstico realizado"),
    C("ordemExame", tcChar, 1, "Ordem do exame realizado"),
    C("diagnostico_obs", tcVarchar, 999, "Observações sobre o procedimento diagnóstico realizado"),
    C("importado", tcChar, 1, NN, "Identificação de informação importada").def("0"),
};

// idExame is the id of the general exam row in smt_pessoas_exames, not that of an audiometric,
// laboratory or clinical detail row.
constexpr Col c_smt_pessoas_exames_anexos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idExame", tcInt, NN, "ID exame"),
    C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
    C("dataAnexo", tcDate, NN, "Data de inclusão"),
    C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
    C("arquivoAnexo", tcBlob, NN, "Arquivo"),
};

// An insert that leaves out the outcome columns doesn't record nulls: it gets "2" in
// codSituacaoSmt, "1" in status, "1" in parecer and "N" in trabalhoAltura. Code that hasn't
// decided these yet should set them on purpose, since a default looks the same as a real answer.
// datavalidade is required and has no default, so the caller has to work it out before saving.
constexpr Col c_smt_aso[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID da Pessoa"),
    C("dataAso", tcDate, NN, "Data do exame"),
    C("codSituacaoSmt", tcVarchar, 1, "Tipo do exame").def("2").chk("chk_smt_aso_codSitSmt").list(putSituacoesSmt),
    C("status", tcChar, 1, "Status do exame").def("1").chk("chk_smt_aso_status").list(putStatusASO),
    C("parecer", tcChar, 1, "Parecer").def("1").chk("chk_smt_aso_parecer").list(putParecerASO),
    C("trabalhoAltura", tcChar, 1, "Trabalho em altura")
        .def("N")
        .chk("chk_smt_aso_trab_altura")
        .list(putTrabalhoAlturaASO),
    C("datavalidade", tcDate, NN, "Data da validade"),
    C("restricoes", tcText, "Restrições"),
    C("observacaoLaudo", tcVarchar, 100, "Observação do laudo"),
    C("observacoes", tcText, "Observações"),
    C("idexaminador", tcInt, "ID do Examinador"),
    C("idcoordenador", tcInt, "ID do Coordenador"),
    C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("-1"),
    C("importado", tcChar, 1, NN, "Identificação de informação importada").def("0"),
};

// Holds the files of one certificate. dataAnexo and usuarioAnexo have no defaults, so the code
// that stores the file supplies both.
constexpr Col c_smt_aso_anexos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idsmt_aso", tcInt, NN, "ID ASO"),
    C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
    C("dataAnexo", tcDate, NN, "Data de inclusão"),
    C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
    C("arquivoAnexo", tcBlob, NN, "Arquivo"),
};

// Risks are listed per certificate rather than per person, so a new certificate needs its own rows
// even when the risks haven't changed. The exposure type may be left null.
constexpr Col c_smt_aso_riscos[] = {
    C("id", tcAutoInt, "ID"),
    C("idAso", tcInt, NN, "ID do ASO"),
    C("idRisco", tcInt, NN, "ID do risco"),
    C("tipoexposicao", tcChar, 1, "Tipo da exposição").chk("chk_smt_aso_riscos_tpExpos").list(putTipoExposicao),
};

// Connects certificates and exams in both directions: a certificate can list several exams, and
// the same exam can be cited by more than one certificate without being copied.
constexpr Col c_smt_aso_exames[] = {
    C("id", tcAutoInt, "ID"),
    C("idAso", tcInt, NN, "ID do ASO"),
    C("idExame", tcInt, NN, "Exames dos colaboradores"),
};

// Each ear has its own finding and origin. They use the same value lists as resultado and origem
// in smt_pessoas_exames, so a code means the same in both tables and can be compared directly. No
// ear column is required, which lets a test of one ear be saved.
constexpr Col c_smt_exames_audiometricos[] = {
    C("id", tcAutoInt, "ID"),
    C("idExame", tcInt, NN, "ID do Exame da Pessoa"),
    C("orelhaEsquerda_Indicacao", tcChar, 1, "Orelha esquerda (Indicação)")
        .chk("chk_smt_exames_audio_OEI")
        .list(putResultadoExame),
    C("orelhaEsquerda_Origem", tcChar, 1, "Orelha esquerda (Origem)")
        .chk("chk_smt_exames_audio_OEO")
        .list(putResultadoOrigem),
    C("orelhaDireita_Indicacao", tcChar, 1, "Orelha direita (Indicação)")
        .chk("chk_smt_exames_audio_ODI")
        .list(putResultadoExame),
    C("orelhaDireita_Origem", tcChar, 1, "Orelha direita (Origem)")
        .chk("chk_smt_exames_audio_ODO")
        .list(putResultadoOrigem),
    C("examinador_nome", tcVarchar, 70, "Nome do Examinador"),
    C("registroprofissional", tcVarchar, 25, "Registro profissional"),
    C("aparelho", tcVarchar, 100, "Aparelho"),
    C("epi", tcVarchar, 100, "EPI"),
};

// numInscricao has room for the 14 characters of a CNPJ without punctuation. indRecusa and
// toxicologico have neither a default nor a value list, so null means nobody answered and must not
// be read as a "no". esocial_status is kept here separately from the one in smt_aso, so the two
// can move independently.
constexpr Col c_smt_exames_laboratoriais[] = {
    C("id", tcAutoInt, "ID"),
    C("idExame", tcInt, NN, "ID do Exame da Pessoa"),
    C("laboratorio", tcVarchar, 100, "Laboratório"),
    C("medico", tcVarchar, 70, "Médico"),
    C("numInscricao", tcVarchar, 14, "Numero do cnpj do labotatório"),
    C("exameToxicologico", tcVarchar, 17, "Código do exame toxicológico"),
    C("UF", tcChar, 2, "UF do registro profissional"),
    C("registroprofissional", tcVarchar, 25, "Registro profissional"),
    C("informacoes", tcText, "Informações"),
    C("indRecusa", tcChar, 1, "Indicativo de recusa do exame toxicológico no desligamento"),
    C("toxicologico", tcChar, 1, "Indicativo de exame toxicológico"),
    C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("-1"),
};

// imc is stored next to peso and altura rather than computed by the table. With 70.00 and 1.75 it
// is 70 / (1.75 * 1.75) = 22.86, and code that edits either measure has to write the new result as
// well. afastamento is required and starts at "0", while its two dates are optional, so a "yes"
// can exist without a period.
constexpr Col c_smt_exames_clinicos[] = {
    C("id", tcAutoInt, "ID"),
    C("idExame", tcInt, NN, "ID do Exame da Pessoa"),
    C("peso", tcDecimal, 10, 2, "Peso"),
    C("altura", tcDecimal, 10, 2, "Altura"),
    C("imc", tcDecimal, 10, 2, "IMC - Índide de massa corporal"),
    C("pressao1", tcInt, "Pressão 1"),
    C("pressao2", tcInt, "Pressão 2"),
    C("pulso", tcInt, "Pulso"),
    C("frequenciaRespiratoria", tcVarchar, 25, "Frequencia respiratória"),
    C("temperatura", tcInt, "Temperatura"),
    C("queixa", tcText, "Queixa"),
    C("afastamento", tcChar, 1, NN, "Afastamento").def("0").chk("chk_smt_exames_clinicos_afast").list(putSimNao),
    C("dataInicioAfastamento", tcDate, "Início do afastamento"),
    C("dataFimAfastamento", tcDate, "Fim do afastamento"),
    C("dataUltimoPreventivo", tcDate, "Data do último preventivo"),
    C("dataUltimaMenstruacao", tcDate, "Data da última menstruação"),
    C("ectoscopia", tcVarchar, 150, "Ectoscopia"),
    C("pelefaneros", tcVarchar, 150, "Pele / Fâneros"),
    C("aparelhoRespiratorio", tcVarchar, 150, "Aparelho respiratório"),
    C("aparelhoDigestorio", tcVarchar, 150, "Aparelho digestório"),
    C("aparelhoCirculatorio", tcVarchar, 150, "Aparelho circulatório"),
    C("aparelhoUrinario", tcVarchar, 150, "Aparelho urinário"),
    C("sistemaNervoso", tcVarchar, 150, "Sistema nervoso"),
    C("sistemaOsteolig", tcVarchar, 150, "Sistema Osteológico"),
};

// idExameClinico refers to smt_exames_clinicos.id, which is a different number from the general
// exam id. If exam 40 has clinical row 12, its diagnoses carry 12; writing 40 would either be
// refused or attach them to another person's exam.
constexpr Col c_smt_exames_clinicos_diag[] = {
    C("id", tcAutoInt, "ID do diagnóstico"),
    C("idExameClinico", tcInt, NN, "ID do exame clínico realizado"),
    C("codDiagnosticoCID", tcVarchar, 4, "Código CID do diagnóstico"),
};

} // namespace

// Declares the tables in dependency order: wherever one refers to another declared here, the
// parent comes first, so a new table belongs below everything it references. Each chain ends in
// add(), and its result is kept in the matching member of rh for later use. Log names stay within
// 20 characters and explicit index names within 26, which is why longer table names appear
// shortened there; keep new names distinct after shortening.
void medicinaAcidentesEpiExames(TEstruturaRH& rh)
{
    // rh.fEstrutura is dereferenced here, so it has to be set before the call. Every declaration
    // below goes to this one database object.
    TDatabase& db = *rh.fEstrutura;
    // The unique key on codigo stops two situations from sharing a code. This table has to precede
    // smt_cat, which refers to it.
    rh.smt_sit_geradoras_acidentes =
        Tab(db, "smt_sit_geradoras_acidentes", "Tabela de situações geradoras de acidentes")
            .campos(c_smt_sit_geradoras_acidentes)
            .unq("codigo", "smt_sitger_codigo")
            .log("smt_sit_geracid")
            .add();
    // Only the hierarchy link passes tfCascade; the establishment and tax allocation links give no
    // rule of their own and take whatever fk() applies by default.
    rh.smt_ambientes = Tab(db, "smt_ambientes", "Tabela de ambientes")
                           .campos(c_smt_ambientes)
                           .fk("codhierarquia", "hierarquias", "codigo", tfCascade)
                           .fk("idEstabelecimento", "estabelecimentos", "id")
                           .fk("idLotacao", "lotacoes_tributarias", "id")
                           .unq("codigo")
                           .log("smt_ambientes")
                           .add();
    // Refers to the two tables declared just above, so it can't move ahead of them. None of its
    // links passes an explicit rule, which differs from most of the child tables that follow. The
    // index on idPessoa serves the lookup of one person's reports.
    rh.smt_cat = Tab(db, "smt_cat", "Colaboradores - CAT")
                     .campos(c_smt_cat)
                     .fk("idPessoa", "pessoas", "id")
                     .fk("acidente_codMunicipio", "tabela_municipios", "codigo")
                     .fk("idSitGeradora", "smt_sit_geradoras_acidentes", "id")
                     .fk("idAtestado", "pessoas_atestados", "id")
                     .fk("idCodigoAcidente", "smt_tabela_acidentes", "id")
                     .fk("idAmbienteTrabalho", "smt_ambientes", "id")
                     .fk("idPaisAcidente", "tabela_paises", "id")
                     .fk("idEstabelecimento", "estabelecimentos", "id")
                     .idx("idPessoa", "idPessoasmt_cat")
                     .log("smt_cat")
                     .add();
    // A body part can appear once per report. With report 7 and part 3 already stored, a second
    // row for the other side is rejected, so an injury to both sides has to be expressed through
    // lateralidade in a single row.
    rh.smt_cat_partes_atingidas = Tab(db, "smt_cat_partes_atingidas", "Tabela de partes do corpo atingidas (RAT/CAT)")
                                      .campos(c_smt_cat_partes_atingidas)
                                      .fk("idCat", "smt_cat", "id", tfCascade)
                                      .fk("idParteAtingida", "smt_tabela_partesCorpo", "id")
                                      .unq("idCat, idParteAtingida", "smt_parati_unico")
                                      .log("smt_cat_prtatingidas")
                                      .add();
    // The pair of report and agent is unique, so naming the same agent twice in one report fails,
    // while different reports can share it.
    rh.smt_cat_agentes_causadores = Tab(db, "smt_cat_agentes_causadores", "Tabela de agentes causadores (RAT/CAT)")
                                        .campos(c_smt_cat_agentes_causadores)
                                        .fk("idCat", "smt_cat", "ID", tfCascade)
                                        .fk("idAgenteCausador", "smt_tabela_fontesAcidente", "id")
                                        .unq("idCat, idAgenteCausador", "smt_agecau_unico")
                                        .unq("codigo", "smt_agecau_codigo")
                                        .log("smt_cat_agtacausador")
                                        .add();
    // Uses semLog() where most tables give a log name, as do the other two tables that hold
    // attached files. The attachment's link to its report is tfCascade.
    rh.smt_cat_anexos = Tab(db, "smt_cat_anexos", "Tabela de arquivos anexos da RAT")
                            .campos(c_smt_cat_anexos)
                            .fk("idsmt_cat", "smt_cat", "ID", tfCascade)
                            .semLog()
                            .add();
    // The link passes tfRestrict followed by tfCascade, whereas body parts, agents and attachments
    // pass a single tfCascade. The children of one report therefore don't share a single
    // referential rule, so check each of them before writing code that removes a report.
    rh.smt_cat_testemunhas = Tab(db, "smt_cat_testemunhas", "Colaboradores - CAT (testemunhas)")
                                 .campos(c_smt_cat_testemunhas)
                                 .fk("idcat", "smt_cat", "ID", tfRestrict, tfCascade)
                                 .log("smt_cat_testemunhas")
                                 .add();
    // Has to come before smt_cat_medidasPrevencao, which refers to it. The log name is a shortened
    // form because the table name has 22 characters.
    rh.smt_tabela_medidasPrev = Tab(db, "smt_tabela_medidasPrev", "Tabela medidas prevenção")
                                    .campos(c_smt_tabela_medidasPrev)
                                    .log("smt_tabela_medidaspr")
                                    .add();
    // Both links use the same pair of rules, so the report and the measure are treated alike as
    // parents of this row.
    rh.smt_cat_medidasPrevencao = Tab(db, "smt_cat_medidasPrevencao", "Colaboradores - CAT (Medidas prev acidentes)")
                                      .campos(c_smt_cat_medidasPrevencao)
                                      .fk("idcat", "smt_cat", "ID", tfRestrict, tfCascade)
                                      .fk("idMedidaPrev", "smt_tabela_medidasPrev", "ID", tfRestrict, tfCascade)
                                      .log("smt_cat_medidaspreve")
                                      .add();
    // The other ppp_ tables don't refer to this one. Three of them share only idPessoa with it, so
    // putting a full document together means joining by person, not by ppp.id.
    rh.ppp = Tab(db, "ppp", "Colaboradores - PPP")
                 .campos(c_ppp)
                 .fk("idPessoa", "pessoas", "id")
                 .idx("idPessoa", "idPessoappp")
                 .log("ppp")
                 .add();
    // Indexed by person and by professional, so it can be searched from either side. A row whose
    // professional is typed as text has a null idResponsavel and won't turn up in a search by
    // professional.
    rh.ppp_responsaveis = Tab(db, "ppp_responsaveis", "Colaboradores - PPP (responsáveis)")
                              .campos(c_ppp_responsaveis)
                              .fk("idPessoa", "pessoas", "id")
                              .fk("idResponsavel", "smt_profissionais", "id")
                              .idx("idPessoa", "idPessoappp_responsaveis")
                              .idx("idResponsavel", "idResponsavelppp_respons")
                              .log("ppp_responsaveis")
                              .add();
    // The risk link carries tfRestrict and tfCascade, while the person link takes the default
    // rule. The log name is cut to 20 characters.
    rh.ppp_registrosAmbientais = Tab(db, "ppp_registrosAmbientais", "Colaboradores - PPP (registros ambientais)")
                                     .campos(c_ppp_registrosAmbientais)
                                     .fk("idPessoa", "pessoas", "id")
                                     .fk("idRisco", "smt_tabela_riscos", "id", tfRestrict, tfCascade)
                                     .idx("idPessoa", "idPessoappp_registrosAmbie")
                                     .log("ppp_registrosambient")
                                     .add();
    // Has no link to pessoas: a row reaches people only through their department code, so it has
    // to be matched on coddepartamento and on the dates.
    rh.ppp_registrosAmbientais_depto =
        Tab(db, "ppp_registrosAmbientais_depto", "Colaboradores - PPP (registros amb p depto)")
            .campos(c_ppp_registrosAmbientais_depto)
            .fk("idRisco", "smt_tabela_riscos", "id", tfRestrict, tfCascade)
            .fk("coddepartamento", "departamentos", "codigo", tfRestrict, tfCascade)
            .log("ppp_reg_ambien_depto")
            .add();
    // Department, job and function are linked by code and pass the same rule pair. All three are
    // nullable, so a period can be stored with only some of them known.
    rh.ppp_lotacoes = Tab(db, "ppp_lotacoes", "Colaboradores - PPP (lotações)")
                          .campos(c_ppp_lotacoes)
                          .fk("idPessoa", "pessoas", "id")
                          .fk("coddepartamento", "departamentos", "codigo", tfRestrict, tfCascade)
                          .fk("codcargo", "cargos", "codigo", tfRestrict, tfCascade)
                          .fk("codfuncao", "funcoes", "codigo", tfRestrict, tfCascade)
                          .idx("idPessoa", "idPessoappp_lotacoes")
                          .log("ppp_lotacoes")
                          .add();
    // The index names join column and table and are cut at 26 characters, giving
    // idPessoapessoas_medicament and idResponsavelpessoas_medic.
    rh.pessoas_medicamentos = Tab(db, "pessoas_medicamentos", "Colaboradores - Medicamentos")
                                  .campos(c_pessoas_medicamentos)
                                  .fk("idPessoa", "pessoas", "id")
                                  .fk("idResponsavel", "smt_profissionais", "id")
                                  .idx("idPessoa", "idPessoapessoas_medicament")
                                  .idx("idResponsavel", "idResponsavelpessoas_medic")
                                  .log("pessoas_medicamentos")
                                  .add();
    // Separate indexes on person and doctor serve the two usual ways into a schedule. No index
    // covers dataAgenda, so a search by date alone gets no help from those declared here.
    rh.smt_agenda = Tab(db, "smt_agenda", "Agenda médica")
                        .campos(c_smt_agenda)
                        .fk("idPessoa", "pessoas", "id")
                        .fk("idMedico", "smt_profissionais", "id")
                        .fk("idTipoExame", "smt_tabela_exames", "id")
                        .idx("idPessoa", "idPessoasmt_agenda")
                        .idx("idMedico", "idMedicosmt_agenda")
                        .log("smt_agenda")
                        .add();
    // Declared ahead of the job, department and item tables because all three refer to its id.
    rh.epi_grupos = Tab(db, "epi_grupos", "Grupos de Equipamentos de Proteção Individual")
                        .campos(c_epi_grupos)
                        .log("epi_grupos")
                        .add();
    // No unique key covers group and job, so the table accepts the same pair twice; a query that
    // joins through it may need to remove duplicates.
    rh.epi_grupos_cargos = Tab(db, "epi_grupos_cargos", "Grupos de Cargos")
                               .campos(c_epi_grupos_cargos)
                               .fk("idGrupo", "epi_grupos", "id", tfRestrict, tfCascade)
                               .fk("codCargo", "cargos", "codigo", tfRestrict, tfCascade)
                               .log("epi_grupos_cargos")
                               .add();
    // Mirrors epi_grupos_cargos with the department in place of the job, including the rule pair
    // on both links, so the two are best changed together.
    rh.epi_grupos_departamentos = Tab(db, "epi_grupos_departamentos", "Grupos de Departamentos")
                                      .campos(c_epi_grupos_departamentos)
                                      .fk("idGrupo", "epi_grupos", "id", tfRestrict, tfCascade)
                                      .fk("codDepartamento", "departamentos", "codigo", tfRestrict, tfCascade)
                                      .log("epi_grupos_departame")
                                      .add();
    // The table name has a capital F while the member and the log name are all lower case. The
    // link from epi_itens repeats the capital, so keep that spelling when referring to the table.
    rh.epi_fabricantes = Tab(db, "epi_Fabricantes", "Fabricantes de Equipamentos de Proteção Individual")
                             .campos(c_epi_Fabricantes)
                             .log("epi_fabricantes")
                             .add();
    // The group link is required and carries an explicit rule pair. The manufacturer link is
    // optional and takes the default, so an item can be registered before its maker is known.
    rh.epi_itens = Tab(db, "epi_itens", "Itens de Equipamentos de Proteção Individual")
                       .campos(c_epi_itens)
                       .fk("idGrupo", "epi_grupos", "id", tfRestrict, tfCascade)
                       .fk("idFabricante", "epi_Fabricantes", "id")
                       .log("epi_itens")
                       .add();
    // The key is named through pk() because the table has no tcAutoInt column; epi_itens_saldos is
    // the other table here in that position.
    rh.smt_almoxarifados = Tab(db, "smt_almoxarifados", "Cadastro de Almoxarifados")
                               .campos(c_smt_almoxarifados)
                               .pk("codigo")
                               .fk("codHierarquia", "hierarquias", "codigo")
                               .semLog()
                               .add();
    // Requires the item and storeroom tables to be declared already. codAlmoxarifado may be null,
    // so a delivery can be recorded without naming the storeroom it left from, and stock code has
    // to allow for that.
    rh.epi_movimentacao = Tab(db, "epi_movimentacao", "Movimentações dos Itens de EPI")
                              .campos(c_epi_movimentacao)
                              .fk("idPessoa", "pessoas", "id")
                              .fk("idItem", "epi_itens", "id")
                              .fk("idResponsavel", "smt_profissionais", "id")
                              .fk("codAlmoxarifado", "smt_almoxarifados", "codigo")
                              .idx("idPessoa", "idPessoaepi_movimentacao")
                              .idx("idResponsavel", "idResponsavelepi_movimenta")
                              .log("epi_movimentacao")
                              .add();
    // The key is the pair, so item 5 has one row for storeroom "001" and another for "002", while
    // a second row for 5 and "001" is rejected. Code that changes a balance must therefore update
    // the existing row and insert only when the pair isn't there yet.
    rh.epi_itens_saldos = Tab(db, "epi_itens_saldos", "Controle relacionamento EPI x Almoxarifado")
                              .campos(c_epi_itens_saldos)
                              .pk("idEpi, codAlmoxarifado")
                              .fk("codAlmoxarifado", "smt_almoxarifados", "codigo")
                              .semLog()
                              .add();
    // The person link passes tfCascade, and so do the links from attachments, details and
    // certificate entries to this table. An action on a person can therefore travel through the
    // exam down to the clinical diagnoses, so weigh the whole chain before changing any of these
    // rules.
    rh.smt_pessoas_exames = Tab(db, "smt_pessoas_exames", "Exames dos colaboradores")
                                .campos(c_smt_pessoas_exames)
                                .fk("idPessoa", "pessoas", "id", tfCascade)
                                .fk("idResponsavel", "smt_profissionais", "id")
                                .fk("idTipoExame", "smt_tabela_exames", "id")
                                .fk("idProcDiagnostico", "smt_tabela_diagnosticos", "id")
                                .idx("idPessoa", "idPessoasmt_pessoas_exames")
                                .idx("idResponsavel", "idResponsavelsmt_pessoas_e")
                                .log("smt_pessoas_exames")
                                .add();
    // Kept at the level of the general exam, so one attachment table serves all kinds of exam.
    rh.smt_pessoas_exames_anexos = Tab(db, "smt_pessoas_exames_anexos", "Tabela de arquivos anexos dos exames")
                                       .campos(c_smt_pessoas_exames_anexos)
                                       .fk("idExame", "smt_pessoas_exames", "ID", tfCascade)
                                       .semLog()
                                       .add();
    // Examiner and coordinator both point to smt_profissionais, so the same professional may fill
    // both roles, and a query that shows both names needs to join that table twice. Either may be
    // null, which calls for outer joins.
    rh.smt_aso = Tab(db, "smt_aso", "Atestado de saúde ocupacional")
                     .campos(c_smt_aso)
                     .fk("idPessoa", "pessoas", "id", tfCascade)
                     .fk("idExaminador", "smt_profissionais", "id")
                     .fk("idCoordenador", "smt_profissionais", "id")
                     .idx("idPessoa", "idPessoasmt_aso")
                     .idx("idExaminador", "idExaminadorsmt_aso")
                     .idx("idCoordenador", "idCoordenadorsmt_aso")
                     .log("smt_aso")
                     .add();
    // The parent column here is idsmt_aso, whereas smt_aso_riscos and smt_aso_exames name the same
    // reference idAso.
    rh.smt_aso_anexos = Tab(db, "smt_aso_anexos", "Tabela de arquivos anexos da ASO")
                            .campos(c_smt_aso_anexos)
                            .fk("idsmt_aso", "smt_aso", "ID", tfCascade)
                            .semLog()
                            .add();
    // Both links pass tfCascade, including the one to the risk table. An entry thus depends on the
    // risk catalogue as well as on its certificate, which matters when catalogue rows are cleaned
    // up.
    rh.smt_aso_riscos = Tab(db, "smt_aso_riscos", "Riscos atestados")
                            .campos(c_smt_aso_riscos)
                            .fk("idAso", "smt_aso", "id", tfCascade)
                            .fk("idRisco", "smt_tabela_riscos", "id", tfCascade)
                            .log("smt_aso_riscos")
                            .add();
    // Depends on both smt_aso and smt_pessoas_exames, so it has to stay below the two. With
    // tfCascade on each link, an entry follows the certificate and the exam alike.
    rh.smt_aso_exames = Tab(db, "smt_aso_exames", "Exames Realizados")
                            .campos(c_smt_aso_exames)
                            .fk("idAso", "smt_aso", "id", tfCascade)
                            .fk("idExame", "smt_pessoas_exames", "id", tfCascade)
                            .log("smt_aso_exames")
                            .add();
    // idExame isn't unique, so the table itself doesn't limit an exam to one audiometric row; code
    // that expects a single row has to ensure it when saving.
    rh.smt_exames_audiometricos = Tab(db, "smt_exames_audiometricos", "Exames audiométricos")
                                      .campos(c_smt_exames_audiometricos)
                                      .fk("idExame", "smt_pessoas_exames", "id", tfCascade)
                                      .log("smt_exames_audiometr")
                                      .add();
    // Has the same link to the general exam as the audiometric table. The laboratory and the
    // doctor are plain text columns, so they aren't tied to any register.
    rh.smt_exames_laboratoriais = Tab(db, "smt_exames_laboratoriais", "Exames laboratoriais")
                                      .campos(c_smt_exames_laboratoriais)
                                      .fk("idExame", "smt_pessoas_exames", "id", tfCascade)
                                      .log("smt_exames_laborator")
                                      .add();
    // Must precede smt_exames_clinicos_diag, which hangs from this table and not from the general
    // exam.
    rh.smt_exames_clinicos = Tab(db, "smt_exames_clinicos", "Exames clínicos")
                                 .campos(c_smt_exames_clinicos)
                                 .fk("idExame", "smt_pessoas_exames", "id", tfCascade)
                                 .log("smt_exames_clinicos")
                                 .add();
    // The last link of the chain person, exam, clinical exam, diagnosis. The diagnosis code is
    // checked against tabela_cid, so a code has to exist there before it can be recorded; a null
    // code passes because the column is optional.
    rh.smt_exames_clinicos_diag = Tab(db, "smt_exames_clinicos_diag", "Diagnósticos de exames clínicos")
                                      .campos(c_smt_exames_clinicos_diag)
                                      .fk("idExameClinico", "smt_exames_clinicos", "id", tfCascade)
                                      .fk("codDiagnosticoCID", "tabela_cid", "codigo")
                                      .log("smt_exames_clin_diag")
                                      .add();
}
