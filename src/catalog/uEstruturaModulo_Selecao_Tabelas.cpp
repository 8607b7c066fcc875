// The recruitment and selection module.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Declares the recruitment and selection tables and joins them to the rest of the schema. The
// constexpr arrays hold only columns: type, size, NN where a value is required, label, default and
// value list. selecaoTabelas then feeds each array to a Tab chain that adds keys, indexes and a
// log setting, registers the table in the shared database structure and keeps the result in a
// member of TEstruturaRH. Order matters there, because a table is added before any foreign key
// names it. Links that would point forward are attached later by reopening the table with
// getTabela.
constexpr Col c_sel_grupos_candidatos[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 50, NN, "Nome do grupo"),
    C("idGrupoPai", tcInt, "ID grupo pai"),
};

// There is no tcAutoInt column here: the three-character codigo identifies the area, and
// candidatos.codAreaInteresse repeats the same type and size to refer to it. Change both together.
constexpr Col c_sel_areas_interesse[] = {
    C("codigo", tcChar, 3, NN, "Código da área de interesse"),
    C("nome", tcVarchar, 70, NN, "Nome da área de interesse"),
};

// A new row must supply nome, dataCadastro and status, which are NN without a default; sinalizado
// and notificado are NN too but start at "0". Everything else may be null, so a partly filled
// registration can be stored. The cpf column takes the 11 bare digits, since the punctuated form
// is 14 characters long, and end_cep likewise has room for 8 digits without the hyphen. Flags
// using putSimNaoAlfa are nullable, which keeps an unanswered question distinct from a yes or a
// no.
constexpr Col c_candidatos[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoaInterna", tcInt, "ID pessoa"),
    C("nome", tcVarchar, 70, NN, "Nome"),
    C("cpf", tcVarchar, 11, "CPF"),
    C("sexo", tcChar, 1, "Sexo").chk("chk_candidatos_sexo").list(putSexos),
    C("estadoCivil", tcChar, 1, "Estado civil").chk("chk_candidatos_estCivil").list(putEstadoCivil),
    C("dataCadastro", tcDate, NN, "Data de cadastro"),
    C("formaInscricao", tcChar, 1, "Forma de inscrição"),
    C("end_logradouro", tcVarchar, 50, "Logradouro"),
    C("end_numero", tcVarchar, 6, "Número do endereço"),
    C("end_complemento", tcVarchar, 50, "Complemento"),
    C("end_bairro", tcVarchar, 50, "Bairro"),
    C("end_cidade", tcVarchar, 50, "Cidade"),
    C("end_uf", tcChar, 2, "Unidade Federativa").chk("chk_candidatos_end_uf").list(putEstados),
    C("end_cep", tcVarchar, 8, "CEP"),
    C("end_tipoLogradouro", tcVarchar, 3, "Tipo de logradouro"),
    C("codMunicipio", tcVarchar, 6, "Cód município"),
    C("idAreaGeografica", tcInt, "Id da area geografica"),
    C("fone_ddd", tcChar, 2, "DDD"),
    C("fone_numero", tcVarchar, 9, "Fone contato"),
    C("celular_DDD", tcChar, 2, "DDD Telefone celular"),
    C("celular_Numero", tcVarchar, 9, "Celular"),
    C("emailPessoal", tcVarchar, 60, "E-mail pessoal"),
    C("dataNascimento", tcDate, "Data de nascimento"),
    C("localNascimento", tcVarchar, 50, "Local de nascimento"),
    C("ufOrigem", tcChar, 2, "Estado de origem").chk("chk_candidatos_ufOrigem").list(putEstados),
    C("idPaisNacionalidade", tcInt, "ID do país de nacionalidade"),
    C("idPaisEndereco", tcInt, "ID do país do endereço"),
    C("deficiente", tcVarchar, 6, "Deficiência física do candidato")
        .chk("chk_candidatos_deficiente")
        .list(putDeficienciaAlfa),
    C("deficiente_observacoes", tcVarchar, 255, "Observações da deficiência"),
    C("possuiCarro", tcChar, 1, "Possui carro").chk("chk_candidatos_possuiCar").list(putSimNaoAlfa),
    C("possuiHabilitacao", tcChar, 1, "Possui habilitação").chk("chk_candidatos_possuiHab").list(putSimNaoAlfa),
    C("idEscolaridade", tcInt, "Id da escolaridade"),
    C("disp_periodoIntegral", tcChar, 1, "Dispõe de turno integral").chk("chk_candidatos_perInt").list(putSimNaoAlfa),
    C("disp_periodoNoturno", tcChar, 1, "Dispõe de turno noturno").chk("chk_candidatos_perNot").list(putSimNaoAlfa),
    C("disp_meioPeriodo", tcChar, 1, "Dispõe de meio turno").chk("chk_candidatos_meioPer").list(putSimNaoAlfa),
    C("disp_outroPeriodo", tcChar, 1, "Dispõe de outro turno").chk("chk_candidatos_outroPer").list(putSimNaoAlfa),
    C("disp_outraCidade", tcChar, 1, "Pode trabalhar em outra cidade")
        .chk("chk_candidatos_outraCid")
        .list(putSimNaoAlfa),
    C("disp_outroEstado", tcChar, 1, "Pode trabalhar em outro estado")
        .chk("chk_candidatos_outroUF")
        .list(putSimNaoAlfa),
    C("disp_outroPais", tcChar, 1, "Pode trabalhar em outro país").chk("chk_candidatos_outroPais").list(putSimNaoAlfa),
    C("pretencaoSalarial", tcDecimal, 13, 2, "Pretensão Salarial"),
    C("status", tcChar, 1, NN, "Status"),
    C("portal_senha", tcVarchar, 20, "Senha portal candidato"),
    C("idGrupo", tcInt, "ID do grupo"),
    C("codAreaInteresse", tcChar, 3, "Cód. área de interesse"),
    C("descPerfil", tcText, "Descrição do perfil"),
    C("descApresentacao", tcText, "Descrição da apresentação"),
    C("sinalizado", tcChar, 1, NN, "Sinalizar currículo para consulta posterior")
        .def("0")
        .chk("chk_candidatos_sinalizado")
        .list(putSimNao),
    C("codCargoCand", tcChar, 4, "Cód cargo candidato"),
    C("codFuncaoCand", tcChar, 4, "Cód função candidato"),
    C("codDepartamentoCand", tcVarchar, 13, "Cód depto candidato"),
    C("codHierarquiaCand", tcVarchar, 15, "Cód empresa candidato"),
    C("codUnidadeNegocioCand", tcVarchar, 8, "Código da unidade de negócio"),
    C("notificado", tcChar, 1, NN, "Notificado por e-mail").def("0"),
    C("dataAlteracao", tcDate, "Data da última alteração"),
};

// Each row records one change by its kind, date and previous value; the new value is not stored
// here. valorAnterior holds at most 25 characters, so it is narrower than many candidatos columns,
// such as the 70-character nome, and a longer old value does not fit.
constexpr Col c_cand_registroAlteracao[] = {
    C("ID", tcAutoInt, "ID"),
    C("idCandidato", tcInt, NN, "ID candidato Interno"),
    C("tipo", tcChar, 1, NN, "Tipo alteração"),
    C("valorAnterior", tcVarchar, 25, "Valor anterior"),
    C("dataAlteracao", tcDate, NN, "Dt alteração"),
};

// An annotation carries two required dates, the one it refers to and the one on which it was
// entered, and neither has a default. The writer must therefore supply both, even when they are
// the same day.
constexpr Col c_candidatos_anotacoes[] = {
    C("id", tcAutoInt, "Id"),
    C("idCandidatoAnotacao", tcInt, NN, "ID do candidato"),
    C("idPessoaResponsavel", tcInt, NN, "ID do responsável"),
    C("dataAnotacao", tcDate, NN, "Data da anotação"),
    C("dataCadastro", tcDate, NN, "Data do cadastro"),
    C("descricao", tcVarchar, 500, NN, "Descrição da anotação"),
    C("tipoAnotacao", tcChar, 1, NN, "Tipo da anotação").chk("chk_cand_anotacoes_tpAnotacao").list(putTipoAnotacao),
};

// The file content is NN, unlike the blobs of cand_curriculo and cand_fotos, so an attachment row
// cannot be created first and filled later. usuarioAnexo stores the user as text of up to 50
// characters rather than as an id with a foreign key.
constexpr Col c_candidatos_anotacoes_anexos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idcandidatos_anotacoes", tcInt, NN, "ID das anotações do candidato"),
    C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
    C("dataAnexo", tcDate, NN, "Data de inclusão"),
    C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
    C("arquivoAnexo", tcBlob, NN, "Arquivo"),
};

// Both switches are required but default to "0", so a configuration row can be inserted without
// naming them. That default belongs to the putSimNao list; columns that use putSimNaoAlfa take "N"
// as their default instead, and the two codings must not be mixed.
constexpr Col c_sel_configuracoes[] = {
    C("id", tcAutoInt, "ID"),
    C("nomeAtributosEspeciais", tcVarchar, 30, "Nome da aba dos atributos"),
    C("atualizaCandidatos", tcChar, 1, NN, "Atualizar candidatos na abertura")
        .def("0")
        .chk("chk_sel_config_atualCand")
        .list(putSimNao),
    C("admissaoObrigatorio", tcChar, 1, NN, "Campos hierarquia e departamento obrigatórios")
        .def("0")
        .chk("chk_sel_config_admisObrig")
        .list(putSimNao),
};

// idHabilidadePessoa is an optional counterpart id on the person's side. The registration below
// gives it no foreign key, so the schema declared here does not check that it points to a row. The
// language, course, experience and competence tables each have a similar column under the same
// rule.
constexpr Col c_cand_habilidades[] = {
    C("id", tcAutoInt, "ID"),
    C("idCandidato", tcInt, NN, "ID do Candidato"),
    C("idHabilidade", tcInt, NN, "ID da Habilidade"),
    C("idHabilidadePessoa", tcInt, "ID habilidade pessoa"),
};

constexpr Col c_cand_idiomas[] = {
    C("id", tcAutoInt, "ID"),
    C("idCandidato", tcInt, NN, "Id do candidato"),
    C("idIdioma", tcInt, NN, "ID do idioma"),
    C("nivel", tcInt, NN, "Nível").chk("chk_cand_idiomas_nivel").list(putNivelIdioma),
    C("idIdiomaPessoa", tcInt, "ID idioma pessoa"),
};

// A period can be given as full dates or as separate month and year numbers, and all six columns
// are nullable. A course known only to have begun in March 2019 is stored as entradaMes 3 and
// entradaAno 2019 with dataInicio null. Likewise idCursoFormacao refers to a catalogued course
// while nomeCursoFormacao can carry a name as text. inst_pais holds a value from putPaises, not an
// id of tabela_paises as in candidatos.
constexpr Col c_cand_cursos[] = {
    C("id", tcAutoInt, "ID"),
    C("idCandidato", tcInt, NN, "Id do candidado"),
    C("inst_nome", tcVarchar, 100, "Nome da instituição"),
    C("inst_cidade", tcVarchar, 40, "Cidade da instituição"),
    C("inst_uf", tcChar, 2, "UF da instituição").chk("chk_cand_cursos_inst_uf").list(putEstados),
    C("dataInicio", tcDate, "Data de início"),
    C("dataTermino", tcDate, "Data de término"),
    C("entradaMes", tcInt, "Mês de início do curso"),
    C("entradaAno", tcInt, "Ano de início do curso"),
    C("saidaMes", tcInt, "Mês de término do curso"),
    C("saidaAno", tcInt, "Ano de término do curso"),
    C("nivel", tcInt, NN, "Nível").chk("chk_cand_cursos_nivel").list(putNivelCurso),
    C("idCursoFormacao", tcInt, "Id do Curso"),
    C("inst_pais", tcVarchar, 100, "País da instituição").chk("chk_cand_cursos_instPais").list(putPaises),
    C("idCursoPessoa", tcInt, "ID curso pessoa"),
    C("nomeCursoFormacao", tcVarchar, 100, "Nome do Curso Formacao"),
};

// Both the description and the code of the position are optional, so a candidate may name a
// position in free text without it existing in cargos. Code that reads this table has to cope with
// a null codCargo.
constexpr Col c_cand_cargospretendidos[] = {
    C("id", tcAutoInt, "ID"),
    C("idCandidato", tcInt, NN, "Id do candidato"),
    C("descCargo", tcVarchar, 100, "Nome do cargo"),
    C("codCargo", tcChar, 4, "Código do cargo"),
};

// There is no id column of its own, so a row is found through idCandidato. nomeArquivo is required
// while the blob is not, which means a named résumé may exist with no content and readers must
// handle that null.
constexpr Col c_cand_curriculo[] = {
    C("idCandidato", tcInt, NN, "Id do candidato"),
    C("nomeArquivo", tcVarchar, 100, NN, "Nome do arquivo"),
    C("curriculo", tcBlob, "Currículo"),
};

// The start month and year are required and the end pair is optional, so a job still held can be
// stored without an exit. A start in May 2020 is entradaMes 5 and entradaAno 2020, with saidaMes
// and saidaAno null. Unlike cand_cursos there are no full dates, so a day cannot be recorded.
constexpr Col c_cand_experiencias[] = {
    C("id", tcAutoInt, "ID"),
    C("idCandidato", tcInt, NN, "Id do candidado"),
    C("nomeEmpresa", tcVarchar, 50, NN, "Nome da empresa"),
    C("entradaMes", tcInt, NN, "Mês de entrada"),
    C("entradaAno", tcInt, NN, "Ano de entrada"),
    C("saidaMes", tcInt, "Mês de saída"),
    C("saidaAno", tcInt, "Ano de saída"),
    C("codCargo", tcChar, 4, "Código do cargo"),
    C("nomeCargo", tcVarchar, 30, "Nome do cargo"),
    C("atividadesExercidas", tcText, "Atividades Exerc. pelo candidato"),
    C("paisempresa", tcVarchar, 100, "País da empresa"),
    C("idExperienciaPessoa", tcInt, "ID experiência pessoa"),
};

// As in cand_curriculo, the candidate id is the only handle on the row, and the blob may be null.
// A row's presence therefore does not prove that there is a picture.
constexpr Col c_cand_fotos[] = {
    C("idCandidato", tcInt, NN, "Id do candidato"),
    C("foto", tcBlob, "Foto do candidato"),
};

constexpr Col c_cand_competencias[] = {
    C("id", tcAutoInt, "ID"),
    C("idCandidato", tcInt, NN, "Id do Candidato"),
    C("idCompetencia", tcInt, NN, "Id da competencia"),
    C("idCompetenciaPessoa", tcInt, "ID competencia pessoa"),
};

constexpr Col c_sel_tabela_motivos[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Nome"),
};

// A request must name its requester, date, reason, contract type and number of vacancies; status
// is also required but starts at "N". The position, department and hierarchy codes are optional
// and keep the sizes used for the matching codes in candidatos, so a change of width in one table
// has to reach the other. valorRemuneracao has 13 digits with 2 decimals, so its largest value is
// 99,999,999,999.99.
constexpr Col c_sel_requisicoes[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoaRequisitante", tcInt, NN, "Id do requisitante"),
    C("dataRequisicao", tcDate, NN, "Data da requisição"),
    C("idMotivo", tcInt, NN, "Id do motivo"),
    C("tipoContratacao", tcVarchar, 2, NN, "Tipo da contratação")
        .chk("chk_sel_requisicoes_tipoContr")
        .list(putRegimeContratacao),
    C("codVinculo", tcChar, 2, "Código do vínculo"),
    C("codCategoria", tcChar, 2, "Código da categoria"),
    C("qtdVagas", tcInt, NN, "Qtd de vagas"),
    C("valorRemuneracao", tcDecimal, 13, 2, "Remuneração"),
    C("dataPrevAdmissao", tcDate, "Data prevista da admissão"),
    C("idHorarioTrabalho", tcInt, "Id do horário de trabalho"),
    C("idPessoaResponsavel", tcInt, "Id do responsável"),
    C("idEmpresaSelecao", tcInt, "Id empresa terceirizada"),
    C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
    C("codDepartamento", tcVarchar, 13, "Código do departamento"),
    C("codCargo", tcChar, 4, "Código do cargo"),
    C("codFuncao", tcChar, 4, "Código da função"),
    C("disponivelPortal", tcChar, 1, "Disponível no portal").def("0"),
    C("status", tcChar, 1, NN, "Status da Requisição").def("N"),
    C("nome", tcVarchar, 70, "Nome da Requisição"),
    C("descricao", tcText, "Descrição da Requisição"),
    C("codFamiliaCargo", tcVarchar, 4, "Familia do Cargo"),
};

constexpr Col c_sel_requisicoes_emails[] = {
    C("id", tcAutoInt, "ID"),
    C("idRequisicao", tcInt, NN, "ID da requisição"),
    C("idPessoa", tcInt, NN, "ID do colaborador"),
};

// nome, tipo, dataInicio and status are required and have no default, while dataFim may stay null
// for a process whose end is not yet known. idEtapaLimitePortal, idEmpresaSelecao and
// idModeloProcesso are plain columns at this point; their foreign keys are attached later in
// selecaoTabelas, once the tables they refer to have been added.
constexpr Col c_sel_processos[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Nome"),
    C("tipo", tcChar, 1, NN, "Tipo").chk("chk_sel_processos_tipo").list(putTipoProcessoSeletivo),
    C("dataInicio", tcDate, NN, "Data de início"),
    C("dataFim", tcDate, "Data final"),
    C("dataValidade", tcDate, "Validade do processo seletivo"),
    C("status", tcChar, 1, NN, "Status").chk("chk_sel_processos_status").list(putStatusProcessoSeletivo),
    C("numeroContrato", tcVarchar, 20, "Número do contrato do processo seletivo"),
    C("obs", tcText, "Observação"),
    C("idPessoaResponsavel", tcInt, "Id da pessoa responsável"),
    C("idRequisicao", tcInt, "Id da requisição"),
    C("idModeloProcesso", tcInt, "Id do modelo de processo"),
    C("idEmpresaSelecao", tcInt, "Id da empresa para seleção"),
    C("codTabelaConceito", tcChar, 2, "Cód tabela conceito"),
    C("disponivelPortal", tcChar, 1, "Disponível no portal")
        .def("0")
        .chk("chk_sel_processos_dispPortal")
        .list(putSimNao),
    C("codEmailAprovado", tcChar, 4, "Código do modelo de e-mail do aprovado"),
    C("codEmailReqResp", tcChar, 4, "Código do modelo de e-mail do requisitante/responsável"),
    C("codEmailNaoSelecionado", tcChar, 4, "Código do modelo de e-mail do não selecionado"),
    C("codEmailAvisoPortal", tcChar, 4, "Código do modelo de e-mail do aviso de inscirção do candidato pelo portal"),
    C("entradaCandPortal", tcChar, 1, "Permitir inscrição do candidato no proc. pelo portal")
        .def("0")
        .chk("chk_sel_processos_entCandPort")
        .list(putSimNao),
    C("idEtapaLimitePortal", tcInt, "Id da etapa limite para o cand. entrar no proc. pelo portal"),
};

// Unlike the process itself, a stage needs both its start and end dates as well as a responsible
// person. peso is required without a default, but ordem falls back to "0", so stages inserted
// without an explicit order all share 0 and cannot be sorted by that column alone. The hours are
// kept apart from the dates and are optional.
constexpr Col c_sel_proc_etapas[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Nome"),
    C("obrigatoria", tcChar, 1, NN, "Obrigatoriedade").chk("chk_sel_proc_etapas_obriga").list(putSimNaoAlfa),
    C("eliminatoria", tcChar, 1, NN, "Eliminatoriedade").def("N").chk("chk_sel_proc_etapas_elimin").list(putSimNaoAlfa),
    C("dataInicio", tcDate, NN, "Data de início"),
    C("dataFim", tcDate, NN, "Data final"),
    C("local", tcVarchar, 100, "Local"),
    C("peso", tcInt, NN, "Peso"),
    C("idPessoaResponsavel", tcInt, NN, "Id da pessoa responsável"),
    C("idProcesso", tcInt, NN, "Id do processo"),
    C("candidatoIncorporado", tcChar, 1, NN, "Candidato incorporado")
        .def("N")
        .chk("chk_sel_proc_etapas_CandIncor")
        .list(putSimNaoAlfa),
    C("atualizacaoEmail", tcChar, 1, NN, "Atualização e-mail")
        .def("N")
        .chk("chk_sel_proc_etapas_atuEmail")
        .list(putSimNaoAlfa),
    C("obs", tcText, "Observação"),
    C("status", tcChar, 1, NN, "Situação da etapa")
        .def("N")
        .chk("chk_sel_proc_etapas_status")
        .list(putStatusEtapaProcessoSeletivo),
    C("ordem", tcInt, NN, "Ordem da etapa").def("0"),
    C("codEmailAprovado", tcChar, 4, "Código do modelo de e-mail do aprovado"),
    C("horaInicio", tcTime, "Hora de início"),
    C("horaFim", tcTime, "Hora de término"),
};

// One row is one candidate's enrolment in one process, and its id is what the per-stage results
// refer to. The person who referred the candidate can be given by id or by name, and both are
// optional, so someone outside pessoas can still be recorded. formaInscricao defaults to "U"; an
// enrolment made by the candidate has to set "C" explicitly.
constexpr Col c_cand_processos[] = {
    C("id", tcAutoInt, "ID"),
    C("idCandidato", tcInt, NN, "ID do candidato"),
    C("idProcesso", tcInt, NN, "ID do processo seletivo"),
    C("idPessoaIndicacao", tcInt, "Id da pessoa que indicou"),
    C("status", tcChar, 1, NN, "Status do candidato"),
    C("nomeIndicacao", tcVarchar, 70, "Nome da pessoa que indicou"),
    C("formaInscricao", tcChar, 1, NN, "Forma de inscrição U-Usuario, C-Candidato").def("U"),
    C("inscricaoDataHora", tcTimeStamp, "Data e hora da inscrição "),
    C("observacao", tcText, "Observações do candidato "),
};

// A row needs all three ids: it ties a candidate to a person and also to the selection process
// concerned. A link between candidate and person without a process cannot be stored here; the
// idCandidato column of pessoas covers the direct link.
constexpr Col c_cand_pessoa[] = {
    C("id", tcAutoInt, "ID"),
    C("idCandidato", tcInt, NN, "ID do candidato"),
    C("idPessoa", tcInt, NN, "ID da pessoa"),
    C("idProcessoSeletivo", tcInt, NN, "ID do Processo Seletivo"),
};

// The row refers to the enrolment in cand_processos, not to the candidate, so someone enrolled in
// two processes keeps separate results for each. resultado is nullable while status starts at "N",
// which lets the row exist before the stage has been graded. With 9 digits and 2 decimals the
// largest result is 9,999,999.99.
constexpr Col c_sel_proc_etapas_candidatos[] = {
    C("id", tcAutoInt, "ID"),
    C("idProcessoCand", tcInt, NN, "ID Processo Candidato"),
    C("idProcessoEtapa", tcInt, NN, "ID Etapa"),
    C("status", tcChar, 1, NN, "Situação").def("N"),
    C("resultado", tcDecimal, 9, 2, "Resultado"),
};

// The company name and the name of its contact are the required fields. CNPJ has 25 characters, so
// the 18-character punctuated form fits as well as the 14 bare characters; comparisons have to
// allow for either. end_cep, with 8 characters, has no room for the hyphen.
constexpr Col c_sel_empresa_selecao[] = {
    C("id", tcAutoInt, "id"),
    C("nome", tcVarchar, 70, NN, "Nome empresa (razão)"),
    C("CNPJ", tcVarchar, 25, "CNPJ da empresa"),
    C("end_logradouro", tcVarchar, 50, "End. logradouro empresa"),
    C("end_numero", tcVarchar, 6, "End. núm empresa"),
    C("end_cep", tcVarchar, 8, "CEP empresa"),
    C("end_complemento", tcVarchar, 50, "End. complemento empresa"),
    C("end_bairro", tcVarchar, 50, "Bairro empresa"),
    C("end_cidade", tcVarchar, 50, "Cidade empresa"),
    C("end_uf", tcChar, 2, "UF empresa").chk("chk_sel_empr_selecao_end_uf").list(putEstados),
    C("fone_DDD", tcChar, 2, "DDD telefone empresa"),
    C("fone_Numero", tcVarchar, 9, "Núm telefone empresa"),
    C("email", tcVarchar, 60, "E-mail da empresa"),
    C("website", tcVarchar, 250, "Url da empresa"),
    C("responsavel", tcVarchar, 70, NN, "Nome responsável empresa"),
};

// A template has no calendar dates, only qtdDias, a duration. A process started on 1 March needs
// its own dataInicio, which the template cannot supply. tipo and status use the same lists as
// sel_processos, so their values carry over unchanged, and the four e-mail codes have the same
// names and sizes there.
constexpr Col c_sel_modelo_processos[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Nome do processo seletivo"),
    C("tipo", tcChar, 1, NN, "Tipo do processo seletivo").chk("chk_sel_modelo_proc_tipo").list(putTipoProcessoSeletivo),
    C("qtdDias", tcInt, NN, "Duração do processo seletivo"),
    C("status", tcChar, 1, NN, "Status do processo seletivo")
        .chk("chk_sel_modelo_proc_status")
        .list(putStatusProcessoSeletivo),
    C("idPessoaResponsavel", tcInt, "Pessoa responsável"),
    C("obs", tcText, "Observação"),
    C("codEmailAprovado", tcChar, 4, "Código do modelo de e-mail do selecionado"),
    C("codEmailReqResp", tcChar, 4, "Código do modelo de e-mail do requisitante/responsável"),
    C("codEmailNaoSelecionado", tcChar, 4, "Código do modelo de e-mail do não selecionado"),
    C("codEmailAvisoPortal", tcChar, 4, "Código do modelo de e-mail do aviso de inscirção do candidato pelo portal"),
};

// Mirrors the stage columns of sel_proc_etapas, with qtdDias in place of start and end dates and
// with no status or hours. idPessoaResponsavel is optional here but required in a real stage, so a
// stage built from a template without one has to obtain a responsible person elsewhere. Keep the
// shared columns of both arrays aligned in type and size.
constexpr Col c_sel_modelo_etapas[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Nome da Etapa"),
    C("obrigatoria", tcChar, 1, NN, "Obrigatoria").chk("chk_sel_modelo_etapas_obriga").list(putSimNaoAlfa),
    C("eliminatoria", tcChar, 1, NN, "Eliminatoria").def("N").chk("chk_sel_modelo_etapas_elimin").list(putSimNaoAlfa),
    C("candidatoIncorporado", tcChar, 1, NN, "Candidato incorporado")
        .def("N")
        .chk("chk_sel_modelo_etapas_candInco")
        .list(putSimNaoAlfa),
    C("atualizacaoEmail", tcChar, 1, NN, "Atualização e-mail")
        .def("N")
        .chk("chk_sel_modelo_etapas_atuEmail")
        .list(putSimNaoAlfa),
    C("local", tcVarchar, 100, "Local"),
    C("peso", tcInt, NN, "Peso"),
    C("idPessoaResponsavel", tcInt, "Pessoa responsável"),
    C("obs", tcText, "Observação"),
    C("idModeloProcesso", tcInt, NN, "ID do modelo do processo seletivo"),
    C("qtdDias", tcInt, NN, "Duração da etapa"),
    C("codEmailAprovado", tcChar, 4, "Código do modelo de e-mail do aprovado"),
    C("ordem", tcInt, NN, "Ordem da etapa").def("0"),
};

constexpr Col c_sel_modelo_proc_cargos[] = {
    C("id", tcAutoInt, "ID"),
    C("idModeloProcesso", tcInt, NN, "ID do modelo do processo seletivo"),
    C("codCargo", tcChar, 4, NN, "Código do cargo"),
};

// Defines extra candidate fields as data instead of as columns. tipo is limited to the
// putAtributos list, and sel_atributos_opcoes, sel_atributos_cargos and cand_atributos_valores all
// hang from the id declared here.
constexpr Col c_sel_tabela_atributos[] = {
    C("id", tcAutoInt, "ID"),
    C("tipo", tcChar, 1, NN, "Tipo").chk("chk_sel_tabela_atrib_tipo").list(putAtributos),
    C("obrigatorio", tcChar, 1, NN, "Obrigatoriedade").def("0").chk("sel_tabela_atrib_Obrig").list(putSimNao),
    C("descricao", tcVarchar, 70, "Descrição"),
    C("nome", tcVarchar, 30, NN, "Nome"),
};

constexpr Col c_sel_atributos_opcoes[] = {
    C("id", tcAutoInt, "ID"),
    C("idAtributo", tcInt, NN, "ID do atributo"),
    C("descricaoOpcao", tcVarchar, 60, "Descrição"),
};

// Links an attribute to a position. codCargo is nullable, unlike in sel_modelo_proc_cargos, so an
// attribute row may exist here without naming a position and readers must allow for that.
constexpr Col c_sel_atributos_cargos[] = {
    C("id", tcAutoInt, "ID"),
    C("idAtributo", tcInt, NN, "ID do atributo"),
    C("codCargo", tcChar, 4, "Código do cargo"),
};

// The value is stored as text of up to 250 characters whatever the attribute's tipo, so numbers or
// dates must be converted on the way in and out. It is also NN: an unanswered attribute is
// represented by having no row, not by a null value. An option text of 60 characters from
// sel_atributos_opcoes fits in full.
constexpr Col c_cand_atributos_valores[] = {
    C("id", tcAutoInt, "ID"),
    C("idCandidato", tcInt, NN, "ID do candidato"),
    C("idAtributo", tcInt, NN, "ID do atributo"),
    C("valorAtributo", tcVarchar, 250, NN, "Valor do atributo"),
};

// Identifies the candidate by CPF and name, with no candidate id, so a block does not depend on a
// row in candidatos. cand_cpf is required here although candidatos.cpf may be null, so a candidate
// without a CPF needs one before being blocked. The column has 13 characters against 11 in
// candidatos, still one short of the punctuated 14, so the bare digits are the form that fits
// both.
constexpr Col c_sel_bloqueio_candidatos[] = {
    C("id", tcAutoInt, "ID"),
    C("cand_cpf", tcVarchar, 13, NN, "CPF candidato"),
    C("cand_nome", tcVarchar, 100, NN, "Nome candidato"),
    C("bloqueio_data", tcDate, NN, "Data do bloqueio"),
    C("bloqueio_idPessoa", tcInt, NN, "ID pessoa bloqueada"),
    C("bloqueio_motivo", tcVarchar, 250, NN, "Motido do bloqueio"),
};

} // namespace

// Runs from montarEstruturaSelecao after module "SEL" has been added, and the estruturaSelecao
// flag there stops a second run from declaring the same tables and keys again. The statements must
// stay in dependency order. The tables pessoas and cs_quadroPosicoes are fetched but not created
// here, so whoever assembles the structure must have added them first.
void selecaoTabelas(TEstruturaRH& rh)
{
    // Binds a reference to the shared structure, so every Tab below changes the same database
    // object and nothing is copied. fEstrutura must already point to a live object, since it is
    // dereferenced straight away.
    TDatabase& db = *rh.fEstrutura;
    // Comes before candidatos, whose idGrupo refers to it. Groups can be nested through
    // idGrupoPai, which is null for a top-level group; a subgroup of group 1 stores 1 there. That
    // parent link gets no foreign key here. The log name is the table name cut to 20 characters,
    // hence the missing final s, and the other log names in this function keep to the same limit.
    rh.sel_grupos_candidatos = Tab(db, "sel_grupos_candidatos", "Grupos de candidatos")
                                   .campos(c_sel_grupos_candidatos)
                                   .log("sel_grupos_candidato")
                                   .add();
    // The key is named explicitly because the table has a code and no automatic id; this is the
    // one chain in the function that calls pk. It also has to precede candidatos, which refers to
    // codigo.
    rh.sel_areas_interesse = Tab(db, "sel_areas_interesse", "Áreas de interesse de candidatos")
                                 .campos(c_sel_areas_interesse)
                                 .pk("codigo")
                                 .log("sel_areas_interesse")
                                 .add();
    // Most of the module hangs from this table, so it is added early, right after the two lookup
    // tables it uses. Both country columns refer to tabela_paises, one for nationality and one for
    // the address. idPessoaInterna gets no foreign key here; the link declared between the two
    // tables runs the other way, from pessoas to candidatos.
    rh.candidatos = Tab(db, "candidatos", "Tabela dos candidatos")
                        .campos(c_candidatos)
                        .fk("codUnidadeNegocioCand", "unidades_negocio", "codigo")
                        .fk("codFuncaoCand", "funcoes", "codigo")
                        .fk("codDepartamentoCand", "departamentos", "codigo")
                        .fk("codCargoCand", "cargos", "codigo")
                        .fk("codHierarquiaCand", "hierarquias", "codigo")
                        .fk("idAreaGeografica", "tabela_areasGeograficas", "id")
                        .fk("idEscolaridade", "tabela_grauescolaridades", "id")
                        .fk("idGrupo", "sel_grupos_candidatos", "id")
                        .fk("codAreaInteresse", "sel_areas_interesse", "codigo")
                        .fk("idPaisEndereco", "tabela_paises", "id")
                        .fk("idPaisNacionalidade", "tabela_paises", "id")
                        .fk("codMunicipio", "tabela_municipios", "codigo")
                        .log("candidatos")
                        .add();
    // The index name joins the column and table names and is cut to 26 characters: IdCandidato
    // takes 11, leaving 15 for cand_registroAl. The foreign key spells the target column ID while
    // candidatos declares id, so the two spellings have to be treated as one name.
    rh.cand_registroAlteracao = Tab(db, "cand_registroAlteracao", "Candidatos - Alterações")
                                    .campos(c_cand_registroAlteracao)
                                    .fk("idCandidato", "candidatos", "ID")
                                    .idx("idCandidato", "IdCandidatocand_registroAl")
                                    .log("cand_registroalterac")
                                    .add();
    // Reopens the existing pessoas table instead of creating one, so the chain does not end in
    // add. The key can only be attached now because candidatos has just been added. The column
    // idCandidato is not declared here and must already belong to pessoas.
    Tab(db, db.getTabela("pessoas")).fk("idCandidato", "candidatos", "id").idx("idCandidato", "IdCandidatopessoas");
    rh.candidatos_anotacoes = Tab(db, "candidatos_anotacoes", "Anotações dos Candidatos")
                                  .campos(c_candidatos_anotacoes)
                                  .fk("idCandidatoAnotacao", "candidatos", "ID")
                                  .fk("idPessoaResponsavel", "pessoas", "ID")
                                  .idx("idCandidatoAnotacao", "IdCandidatocandidatos_anot")
                                  .idx("idPessoaResponsavel", "idPessoaResponsavelcandida")
                                  .log("candidatos_anotacoes")
                                  .add();
    // Passes tfCascade for the link to the annotation, where most keys leave that argument at its
    // default, so attachments follow their parent differently from other child rows. The table is
    // declared without a log; cut to 20 characters its name would equal candidatos_anotacoes, the
    // log name its parent already uses.
    rh.candidatos_anotacoes_anexos =
        Tab(db, "candidatos_anotacoes_anexos", "Tabela de arquivos anexos anotações do candidato")
            .campos(c_candidatos_anotacoes_anexos)
            .fk("idcandidatos_anotacoes", "candidatos_anotacoes", "ID", tfCascade)
            .semLog()
            .add();
    rh.sel_configuracoes = Tab(db, "sel_configuracoes", "Tabela de configurações do módulo seleção")
                               .campos(c_sel_configuracoes)
                               .log("sel_configuracoes")
                               .add();
    rh.cand_habilidades = Tab(db, "cand_habilidades", "Tabela de habilidades dos candidatos")
                              .campos(c_cand_habilidades)
                              .fk("idCandidato", "candidatos", "id")
                              .fk("idHabilidade", "tabela_Habilidades", "id")
                              .idx("idCandidato", "idCandidatocand_habilidade")
                              .log("cand_habilidades")
                              .add();
    rh.cand_idiomas = Tab(db, "cand_idiomas", "Tabela de idioma dos candidatos")
                          .campos(c_cand_idiomas)
                          .fk("idCandidato", "candidatos", "ID")
                          .fk("idIdioma", "tabela_Idiomas", "ID")
                          .idx("idCandidato", "idCandidatocand_idiomas")
                          .log("cand_idiomas")
                          .add();
    rh.cand_cursos = Tab(db, "cand_cursos", "Tabela de cursos dos candidatos")
                         .campos(c_cand_cursos)
                         .fk("idCandidato", "candidatos", "ID")
                         .fk("idCursoFormacao", "tabela_cursosFormacao", "ID")
                         .idx("idCandidato", "idCandidatocand_cursos")
                         .log("cand_cursos")
                         .add();
    // The codCargo key applies to a nullable column, so it constrains only the rows that name a
    // catalogued position; those with just a description are unaffected.
    rh.cand_cargosPretendidos = Tab(db, "cand_cargospretendidos", "Tabela de cargos pretendidos dos candidatos")
                                    .campos(c_cand_cargospretendidos)
                                    .fk("idCandidato", "candidatos", "ID")
                                    .fk("codCargo", "cargos", "codigo")
                                    .idx("idCandidato", "idCandidatocand_cargosPret")
                                    .log("cand_cargospretendid")
                                    .add();
    // This table is given a log even though it holds a blob, whereas cand_fotos and the annotation
    // attachments use semLog. The log setting is chosen table by table and does not follow from
    // the column types.
    rh.cand_curriculo = Tab(db, "cand_curriculo", "Tabela de currículo dos candidatos")
                            .campos(c_cand_curriculo)
                            .fk("idCandidato", "candidatos", "ID")
                            .idx("idCandidato", "idCandidatocand_curriculo")
                            .log("cand_curriculo")
                            .add();
    rh.cand_experiencias = Tab(db, "cand_experiencias", "Tabela de experiências profissionais do candidato")
                               .campos(c_cand_experiencias)
                               .fk("idCandidato", "candidatos", "ID")
                               .fk("codCargo", "cargos", "codigo")
                               .idx("idCandidato", "idCandidatocand_experienci")
                               .log("cand_experiencias")
                               .add();
    rh.cand_fotos = Tab(db, "cand_fotos", "Tabela de fotos dos candidatos")
                        .campos(c_cand_fotos)
                        .fk("idCandidato", "candidatos", "ID")
                        .idx("idCandidato", "idCandidatocand_fotos")
                        .semLog()
                        .add();
    rh.cand_competencias = Tab(db, "cand_competencias", "Tabela de competencias dos candidatos")
                               .campos(c_cand_competencias)
                               .fk("idCandidato", "candidatos", "ID")
                               .fk("idCompetencia", "tabela_competencias", "ID")
                               .idx("idCandidato", "idCandidatocand_competenci")
                               .log("cand_competencias")
                               .add();
    // Has to come before sel_requisicoes, where idMotivo is required and refers to this table. At
    // least one reason must therefore exist before a request can be saved.
    rh.sel_tabela_motivos =
        Tab(db, "sel_tabela_motivos", "Tabela de Motivos").campos(c_sel_tabela_motivos).log("sel_tabela_motivos").add();
    // Requester and responsible person are two separate keys to pessoas, each with its own index.
    // As idPessoaRequisitante is 20 characters long, only sel_re is left of the table name within
    // the 26-character limit, while the shorter idPessoaResponsavel leaves room for sel_req.
    rh.sel_requisicoes = Tab(db, "sel_requisicoes", "Tabela de requisições")
                             .campos(c_sel_requisicoes)
                             .fk("idMotivo", "sel_tabela_motivos", "id")
                             .fk("idHorarioTrabalho", "horariotrabalho", "id")
                             .fk("codHierarquia", "hierarquias", "codigo")
                             .fk("codDepartamento", "departamentos", "codigo")
                             .fk("codCargo", "cargos", "codigo")
                             .fk("codFuncao", "funcoes", "codigo")
                             .fk("idPessoaRequisitante", "pessoas", "id")
                             .fk("idPessoaResponsavel", "pessoas", "id")
                             .fk("codFamiliaCargo", "cs_familias_cargos", "codigo")
                             .idx("idPessoaRequisitante", "idPessoaRequisitantesel_re")
                             .idx("idPessoaResponsavel", "idPessoaResponsavelsel_req")
                             .log("sel_requisicoes")
                             .add();
    // The recipient list belongs to its request, so idRequisicao is a cascading key, while
    // idPessoa keeps the default behaviour towards pessoas. Recipients are existing people, not
    // free e-mail addresses.
    rh.sel_requisicoes_emails = Tab(db, "sel_requisicoes_emails", "Tabela de e-mails de feedback do processo")
                                    .campos(c_sel_requisicoes_emails)
                                    .fk("idRequisicao", "sel_requisicoes", "ID", tfCascade)
                                    .fk("idPessoa", "pessoas", "ID")
                                    .idx("idPessoa", "idPessoasel_requisicoes_em")
                                    .log("sel_requisicoes_emai")
                                    .add();
    // Only keys whose target tables already exist at this point are given here. The four e-mail
    // columns all refer to modelo_emails, each for a different message, and each may be null when
    // no template is chosen.
    rh.sel_processos = Tab(db, "sel_processos", "Tabela de processos")
                           .campos(c_sel_processos)
                           .fk("idPessoaResponsavel", "pessoas", "id")
                           .fk("idRequisicao", "sel_requisicoes", "id")
                           .fk("codTabelaConceito", "tabela_conceitos", "codigo")
                           .fk("codEmailAprovado", "modelo_emails", "codigo")
                           .fk("codEmailReqResp", "modelo_emails", "codigo")
                           .fk("codEmailNaoSelecionado", "modelo_emails", "codigo")
                           .fk("codEmailAvisoPortal", "modelo_emails", "codigo")
                           .idx("idPessoaResponsavel", "idPessoaResponsavelsel_pro")
                           .log("sel_processos")
                           .add();
    // Attached once sel_processos exists. As with idCandidato, only the key is added, so the
    // column idProcessoSelecao must already be part of pessoas.
    Tab(db, db.getTabela("pessoas")).fk("idProcessoSelecao", "sel_processos", "id");
    // Here the column is missing from the existing table as well, so campo adds idProcessoSelecao
    // first and fk then refers to it; swapping the two calls would name a column not yet declared.
    // It has no NN, so existing positions need no process.
    Tab(db, db.getTabela("cs_quadroPosicoes"))
        .campo(C("idProcessoSelecao", tcInt, "ID do Processo"))
        .fk("idProcessoSelecao", "sel_processos", "id");
    // The index name departs from the usual cut on purpose of uniqueness: the first seven
    // characters of sel_proc_etapas are sel_pro, which would repeat the name already given to the
    // index of sel_processos. Using sel_eta keeps the two apart.
    rh.sel_proc_etapas = Tab(db, "sel_proc_etapas", "Tabela das etapas de processos")
                             .campos(c_sel_proc_etapas)
                             .fk("idPessoaResponsavel", "pessoas", "id")
                             .fk("idProcesso", "sel_processos", "id")
                             .fk("codEmailAprovado", "modelo_emails", "codigo")
                             .idx("idPessoaResponsavel", "idPessoaResponsavelsel_eta")
                             .log("sel_proc_etapas")
                             .add();
    // Closes a cycle: a stage refers to its process, and a process may refer to its limit stage,
    // so one of the two keys has to wait until both tables exist. Data follows the same order.
    // Process 10 is inserted with idEtapaLimitePortal null, stage 25 is inserted with idProcesso
    // 10, and only then can process 10 be updated to point to 25.
    Tab(db, db.getTabela("sel_processos")).fk("idEtapaLimitePortal", "sel_proc_etapas", "id");
    // Both the candidate and the referring person are indexed, while idProcesso has a key but no
    // index declared here. The enrolment table must precede sel_proc_etapas_candidatos, which
    // refers to its id.
    rh.cand_processos = Tab(db, "cand_processos", "Candidatos de processos seletivos")
                            .campos(c_cand_processos)
                            .fk("idCandidato", "candidatos", "id")
                            .fk("idProcesso", "sel_processos", "id")
                            .fk("idPessoaIndicacao", "pessoas", "id")
                            .idx("idCandidato", "idCandidatocand_processos")
                            .idx("idPessoaIndicacao", "idPessoaIndicacaocand_proc")
                            .log("cand_processos")
                            .add();
    rh.cand_pessoa = Tab(db, "cand_pessoa", "Candidatos x Pessoa")
                         .campos(c_cand_pessoa)
                         .fk("idCandidato", "candidatos", "id")
                         .fk("idPessoa", "pessoas", "id")
                         .log("cand_pessoa")
                         .add();
    // The two parents are treated differently: the link to the stage cascades, while the link to
    // the enrolment keeps the default. Removing an enrolment therefore cannot be assumed to act on
    // these rows as removing a stage does.
    rh.sel_proc_etapas_candidatos = Tab(db, "sel_proc_etapas_candidatos", "Etapas dos candidatos do processo seletivo")
                                        .campos(c_sel_proc_etapas_candidatos)
                                        .fk("idProcessoCand", "cand_processos", "id")
                                        .fk("idProcessoEtapa", "sel_proc_etapas", "id", tfCascade)
                                        .log("sel_proc_etapas_cand")
                                        .add();
    rh.sel_empresa_selecao = Tab(db, "sel_empresa_selecao", "Empresas responsáveis pelo processo seletivo")
                                 .campos(c_sel_empresa_selecao)
                                 .log("sel_empresa_selecao")
                                 .add();
    // sel_processos was added before the company table, so this key is attached afterwards. Unlike
    // the limit stage there is no cycle here, only the order of declaration; the column is
    // nullable, so a process run without an outside company is valid.
    Tab(db, db.getTabela("sel_processos")).fk("idEmpresaSelecao", "sel_empresa_selecao", "ID");
    // Repeats the four keys to modelo_emails that sel_processos has, so a template can refer only
    // to the same set of messages as a real process.
    rh.sel_modelo_processos = Tab(db, "sel_modelo_processos", "Modelo de processos seletivos")
                                  .campos(c_sel_modelo_processos)
                                  .fk("codEmailAprovado", "modelo_emails", "codigo")
                                  .fk("codEmailReqResp", "modelo_emails", "codigo")
                                  .fk("codEmailNaoSelecionado", "modelo_emails", "codigo")
                                  .fk("codEmailAvisoPortal", "modelo_emails", "codigo")
                                  .log("sel_modelo_processos")
                                  .add();
    // The last key left open on sel_processos. It is optional, so a process may be created without
    // a template, and it must stay below the declaration of sel_modelo_processos.
    Tab(db, db.getTabela("sel_processos")).fk("idModeloProcesso", "sel_modelo_processos", "id");
    rh.sel_modelo_etapas = Tab(db, "sel_modelo_etapas", "Modelo de etapas do processos seletivos")
                               .campos(c_sel_modelo_etapas)
                               .fk("idPessoaResponsavel", "pessoas", "id")
                               .fk("idModeloProcesso", "sel_modelo_processos", "id")
                               .fk("codEmailAprovado", "modelo_emails", "codigo")
                               .idx("idPessoaResponsavel", "idPessoaResponsavelsel_mod")
                               .log("sel_modelo_etapas")
                               .add();
    rh.sel_modelo_proc_cargos = Tab(db, "sel_modelo_proc_cargos", "Modelo de processos seletivos (Ligado a Cargo)")
                                    .campos(c_sel_modelo_proc_cargos)
                                    .fk("idModeloProcesso", "sel_modelo_processos", "id")
                                    .fk("codCargo", "cargos", "codigo")
                                    .log("sel_modelo_proc_carg")
                                    .add();
    // Parent of the next three tables, so it goes first among them. Their idAtributo columns are
    // all NN, so an attribute must be saved before its options, positions or candidate values.
    rh.sel_tabela_atributos = Tab(db, "sel_tabela_atributos", "Tabela de atributos")
                                  .campos(c_sel_tabela_atributos)
                                  .log("sel_tabela_atributos")
                                  .add();
    rh.sel_atributos_opcoes = Tab(db, "sel_atributos_opcoes", "Opções dos atributos")
                                  .campos(c_sel_atributos_opcoes)
                                  .fk("idAtributo", "sel_tabela_atributos", "id")
                                  .log("sel_atributos_opcoes")
                                  .add();
    rh.sel_atributos_cargos = Tab(db, "sel_atributos_cargos", "Cargos ligados a atributos")
                                  .campos(c_sel_atributos_cargos)
                                  .fk("idAtributo", "sel_tabela_atributos", "id")
                                  .fk("codCargo", "cargos", "codigo")
                                  .log("sel_atributos_cargos")
                                  .add();
    // Joins the two sides: each value needs both an existing attribute and an existing candidate.
    // Only the candidate side gets an index, which suits reading all the values of one person.
    rh.cand_atributos_valores = Tab(db, "cand_atributos_valores", "Atributos dos candidatos")
                                    .campos(c_cand_atributos_valores)
                                    .fk("idAtributo", "sel_tabela_atributos", "id")
                                    .fk("idCandidato", "candidatos", "id")
                                    .idx("idCandidato", "idCandidatocand_atributos")
                                    .log("cand_atributos_valor")
                                    .add();
    // The only foreign key goes to pessoas through bloqueio_idPessoa, which is required, so a
    // block cannot be saved without an existing person. Nothing ties the row to candidatos, so
    // finding a blocked candidate means comparing the CPF or the name.
    rh.sel_bloqueio_candidatos = Tab(db, "sel_bloqueio_candidatos", "Candidatos bloqueados para seleção")
                                     .campos(c_sel_bloqueio_candidatos)
                                     .fk("bloqueio_idPessoa", "pessoas", "id")
                                     .idx("bloqueio_idPessoa", "bloqueio_idPessoasel_bloqu")
                                     .log("sel_bloqueio_candida")
                                     .add();
}
