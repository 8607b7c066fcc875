// The training module.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Column layouts for the training module's tables, which treinamentoTabelas at the end turns into
// registered tables, one array per table. A course (tre_tabela_cursos) is the template,
// treinamentos holds the dated classes given from it, and lessons, participants, costs and history
// hang off a class. The arrays are constexpr, so whatever is chained on C, such as chk, list and
// def, has to be a constant expression. Keys, indexes and log names are not part of the arrays;
// they are declared in the function, whose order places a referenced training table before the
// tables that point to it.
constexpr Col c_tre_tabela_recursos[] = {
    C("codigo", tcChar, 3, NN, "Código do recurso"),
    C("nome", tcVarchar, 70, NN, "Nome do recurso"),
    C("valorHora", tcDecimal, 9, 2, "Valor da alocação"),
};

// The three-character codigo is the key that instructors, classes and web requests store as
// codEntidade, so its type and size must change together with theirs. Address and phone columns
// may be left empty, but tipoInscricao and numInscricao are both required, as a number means
// nothing without its type. A new row gets status "A" when none is given, which must remain one of
// the values in putStatus or the check would refuse the default.
constexpr Col c_tre_tabela_entidades[] = {
    C("codigo", tcChar, 3, NN, "Código"),
    C("nome", tcVarchar, 70, NN, "Nome"),
    C("end_logradouro", tcVarchar, 50, "Endereço"),
    C("end_numero", tcVarchar, 10, "Número"),
    C("end_complemento", tcVarchar, 50, "Complemento"),
    C("end_cidade", tcVarchar, 50, "Cidade"),
    C("end_bairro", tcVarchar, 50, "Bairro"),
    C("end_uf", tcVarchar, 2, "Estado").chk("chk_tre_tbl_entid_end_uf").list(putEstados),
    C("end_cep", tcVarchar, 8, "CEP"),
    C("fone1_ddd", tcVarchar, 25, "DDD do telefone 1"),
    C("fone1_numero", tcVarchar, 25, "Número do telefone 1"),
    C("fone2_ddd", tcVarchar, 25, "DDD do telefone 2"),
    C("fone2_numero", tcVarchar, 25, "Número do telefone 2"),
    C("nomeContato", tcVarchar, 25, "Nome para contato"),
    C("tipoInscricao", tcChar, 1, NN, "Tipo de inscrição")
        .chk("chk_tre_tbl_entid_tipoInsc")
        .list(putTipoInscricaoEntidade),
    C("numInscricao", tcVarchar, 20, NN, "Número de inscrição"),
    C("status", tcChar, 1, NN, "Status").def("A").chk("chk_tre_tbl_entid_status").list(putStatus),
};

// An instructor may be linked to a person through idPessoa, to an entity through codEntidade, to
// both or to neither, since both columns are nullable. That is why nome is stored and required
// here instead of being read from pessoas. Unlike in the entities table, status has no default, so
// an insert must supply it.
constexpr Col c_tre_tabela_instrutores[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Nome do recurso"),
    C("cpf", tcVarchar, 11, "C.P.F."),
    C("idPessoa", tcInt, "ID da pessoa"),
    C("valorHora", tcDecimal, 9, 2, "Valor por hora"),
    C("codEntidade", tcChar, 3, "Código da entidade"),
    C("status", tcChar, 1, NN, "Status").chk("chk_tre_tabela_instr_status").list(putStatus),
    C("motivoInativo", tcText, "Motivo se inativo"),
    C("tipoProfissional", tcChar, 1, "Tipo de profissional"),
    C("formacaoProfissional", tcVarchar, 255, "Formação profissional"),
    C("codCbo", tcVarchar, 6, "CBO do profissional"),
    C("nacionalidade", tcChar, 1, "Nacionalidade do profissional"),
};

// Rows have an automatic id as well as a required four-character codigo. The code is kept unique
// by an index in treinamentoTabelas, not by being the primary key.
constexpr Col c_tre_tabela_treinamentos[] = {
    C("id", tcAutoInt, "ID do treinamento/capacitação/exercício/outras"),
    C("codigo", tcVarchar, 4, NN, "Codigo do treinamento/capacitação/exercício/outras"),
    C("nome", tcVarchar, 200, NN, "Descrição do treinamento/capacitação/exercício/outras"),
};

// The codigo is a tcChar of 4, and the child tables repeat that type and size in codCurso,
// codCapacitacao or idtre_tabela_cursos; widening it means changing them all. cargaHoraria is
// required and takes two decimals out of five digits, so 999.99 is the largest value.
// codTreinamento has the same type as tre_tabela_treinamentos.codigo, but it and idCapacitacao are
// plain columns with no foreign key declared in this module.
constexpr Col c_tre_tabela_cursos[] = {
    C("codigo", tcChar, 4, NN, "Cód curso"),
    C("nome", tcVarchar, 80, NN, "Nome do curso"),
    C("tipoNatureza", tcChar, 1, NN, "Natureza do curso").chk("chk_tre_tbl_cursos_tipoNat").list(putOrigem),
    C("custoIndivPessoa", tcDecimal, 9, 2, "Custo individual da pessoa"),
    C("cargaHoraria", tcDecimal, 5, 2, NN, "Carga horaria do curso"),
    C("custoTotal", tcDecimal, 9, 2, "Custo total do cursos"),
    C("status", tcChar, 1, NN, "Status do curso").chk("chk_tre_tbl_cursos_status").list(putStatus),
    C("nr", tcVarchar, 30, "Número da NR da Capacitação"),
    C("idCapacitacao", tcInt, "ID de compatibilização da tabela SMT Capacitação"),
    C("codTreinamento", tcVarchar, 4, "Código do treinamento realizado"),
    C("obsTreinamento", tcVarchar, 999, "Observações do treinamento realizado"),
};

// One row per content item, so a course can list as many as it needs; codCapacitacao holds the
// course's codigo.
constexpr Col c_tre_tabela_cursos_conteudo[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 80, NN, "Nome do conteúdo da capacitação"),
    C("codCapacitacao", tcChar, 4, NN, "Código do curso de capacitação"),
};

// A link row is complete only with all three references: course, work area and PPRA. Each is NN,
// so a course cannot be tied to a PPRA without naming the area.
constexpr Col c_tre_tabela_cursos_ppra[] = {
    C("id", tcAutoInt, "ID"),
    C("codCapacitacao", tcChar, 4, NN, "Código do curso de capacitação"),
    C("idAreaTrabalho", tcInt, NN, "ID da área de trabalho"),
    C("idPPRA", tcInt, NN, "ID do PGR"),
};

// The file itself is stored in the row as a required blob, so an attachment cannot be saved first
// and filled in later. Despite its id prefix, idtre_tabela_cursos is a tcChar of 4 because it
// holds the course's codigo, not a number.
constexpr Col c_tre_tabela_cursos_anexos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idtre_tabela_cursos", tcChar, 4, NN, "ID tre_tabela_cursos"),
    C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
    C("dataAnexo", tcDate, NN, "Data de inclusão"),
    C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
    C("arquivoAnexo", tcBlob, NN, "Arquivo"),
};

// Planned lessons of a course, with no date or time, as those belong to the lessons of a class in
// treinamento_aulas. The instructor is optional here but required there, so a planned lesson
// without one needs an instructor before it can become a class lesson. Only one resource fits in a
// row.
constexpr Col c_tre_curso_aulas[] = {
    C("id", tcAutoInt, "Id"),
    C("codCurso", tcChar, 4, NN, "Cód do curso"),
    C("descricaoAula", tcVarchar, 70, NN, "Descrição da aula"),
    C("idInstrutor", tcInt, "Id do instrutor"),
    C("codRecurso", tcChar, 3, "Cód do recurso"),
};

// This and the next four arrays share one shape: an automatic id, the course code and the key of
// the linked record, both required. The pair is not declared unique, so code that inserts links
// must check for repeats itself if it wants none.
constexpr Col c_tre_curso_competencias[] = {
    C("id", tcAutoInt, "Id"),
    C("codCurso", tcChar, 4, NN, "Cód do curso"),
    C("idCompetencia", tcInt, NN, "Id da competencia"),
};

constexpr Col c_tre_curso_habilidades[] = {
    C("id", tcAutoInt, "Id"),
    C("codCurso", tcChar, 4, NN, "Cód do curso"),
    C("idHabilidade", tcInt, NN, "Id da habilidade"),
};

constexpr Col c_tre_curso_idiomas[] = {
    C("id", tcAutoInt, "ID"),
    C("codCurso", tcChar, 4, NN, "Cód do curso"),
    C("idIdioma", tcInt, NN, "Id do idioma"),
};

// Functions and positions are linked by a four-character code, whereas competences, skills and
// languages are linked by integer id. The column type has to follow the key of the table it refers
// to.
constexpr Col c_tre_curso_funcoes[] = {
    C("id", tcAutoInt, "Id"),
    C("codCurso", tcChar, 4, NN, "Cód do curso"),
    C("codFuncao", tcChar, 4, NN, "Cód da função"),
};

constexpr Col c_tre_cursos_cargos[] = {
    C("id", tcAutoInt, "Id"),
    C("codCurso", tcChar, 4, NN, "Cód do curso"),
    C("codCargo", tcChar, 4, NN, "Cód do cargo"),
};

// A class always names its course and entity and has a start date and hour, while the end date and
// hour may stay empty until they are known. codTabelaConceito is optional, so code reading grades
// must cope with a class that has no grading table. tipoNatureza, status, modoTreinamento and
// tipoTreinamento carry no check list here, so the database accepts any single character and the
// program has to keep the values valid.
constexpr Col c_treinamentos[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Nome do treinamento"),
    C("codCurso", tcChar, 4, NN, "Código do curso"),
    C("codEntidade", tcChar, 3, NN, "Código da entidade"),
    C("numeroVagas", tcInt, "Número de vagas"),
    C("dataInicio", tcDate, NN, "Data de início"),
    C("dataFim", tcDate, "Data de término"),
    C("horaInicio", tcTime, NN, "Hora de início"),
    C("horaFim", tcTime, "Hora de término"),
    C("tipoNatureza", tcChar, 1, NN, "Natureza"),
    C("localTreinamento", tcVarchar, 100, "Local do treinamento"),
    C("obs", tcText, "Observações"),
    C("percFrequenciaMinima", tcDecimal, 9, 2, "Frequência mínima"),
    C("cargaHorariaTotal", tcDecimal, 9, 2, NN, "Carga Horária Total"),
    C("custoIndivPessoa", tcDecimal, 9, 2, "Custo por pessoa"),
    C("motivoStatusFechado", tcVarchar, 100, "Motivo do fechamento"),
    C("status", tcChar, 1, NN, "Situação"),
    C("codTabelaConceito", tcChar, 2, "Cód tabela conceito"),
    C("modoTreinamento", tcChar, 1, "Modalidade do treinamento/capacitação/exerc. simulado/outras anotações"),
    C("tipoTreinamento", tcChar, 1, "Tipo de treinamento/capacitação/exerc. simulado/outras anotações"),
};

// Same layout as the course attachments, except that the parent reference is an integer because
// treinamentos is keyed by id and not by a code.
constexpr Col c_treinamentos_anexos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idtreinamentos", tcInt, NN, "ID da Tabela de Treinamento"),
    C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
    C("dataAnexo", tcDate, NN, "Data de inclusão"),
    C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
    C("arquivoAnexo", tcBlob, NN, "Arquivo"),
};

// Both e-mail template codes are nullable and have no foreign key, so readers must handle a
// template that is not set or cannot be found.
constexpr Col c_tre_parametros_gerais[] = {
    C("ID", tcAutoInt, "ID"),
    C("codEmailParticipantes", tcChar, 4, "Código do modelo de e-mail dos participantes da turma"),
    C("codEmailListaEspera", tcChar, 4, "Código do modelo de e-mail da lista de espera da turma"),
};

// Unlike the class itself, a lesson needs both its start and end hour, as well as a date and an
// instructor. Resources are kept in treinamento_aulas_recursos, which lets one lesson use several.
constexpr Col c_treinamento_aulas[] = {
    C("id", tcAutoInt, "ID"),
    C("idTreinamento", tcInt, NN, "ID do treinamento"),
    C("dataAula", tcDate, NN, "Data da aula"),
    C("horaInicio", tcTime, NN, "Hora do início"),
    C("horaFim", tcTime, NN, "Hora de término"),
    C("descricaoAula", tcVarchar, 70, NN, "Descrição"),
    C("idInstrutor", tcInt, NN, "ID do instrutor"),
};

// Extra expenses of a class. valor takes thirteen digits with two decimals, the same as valorCusto
// in treinamento_custos, so an amount can be carried over to a cost row without loss.
constexpr Col c_treinamento_despesasExtras[] = {
    C("id", tcAutoInt, "ID"),
    C("descricao", tcVarchar, 50, NN, "Descrição"),
    C("valor", tcDecimal, 13, 2, NN, "Valor"),
    C("obs", tcText, "Observações"),
    C("idTreinamento", tcInt, NN, "ID do treinamento"),
};

// ordem is the person's place in the queue and must be supplied. Nothing in the table keeps it
// unique or free of gaps within a class, so code that removes or moves someone has to renumber the
// others if it needs a dense sequence.
constexpr Col c_treinamento_listaEspera[] = {
    C("id", tcAutoInt, "ID"),
    C("idTreinamento", tcInt, NN, "ID do treinamento"),
    C("idPessoa", tcInt, NN, "ID da pessoa"),
    C("ordem", tcInt, NN, "Ordem"),
};

// Start and end dates are both required, unlike those of a class, so an LNT always covers a closed
// period. Its status is checked against putStatusTreinamento and has no default.
constexpr Col c_tre_lnt[] = {
    C("codigo", tcChar, 4, NN, "Cód LNT"),
    C("nome", tcVarchar, 50, NN, "Nome LNT"),
    C("dataInicio", tcDate, NN, "Data inicial"),
    C("dataFim", tcDate, NN, "Data final"),
    C("status", tcChar, 1, NN, "Situação LNT").chk("chk_tre_lnt_status").list(putStatusTreinamento),
};

// aprovado, nota and frequencia are nullable, so a person can be enrolled before there is any
// result; an empty aprovado means no answer recorded and must not be read as a no. codLNT is
// filled only when the enrolment is tied to an LNT.
constexpr Col c_treinamento_participantes[] = {
    C("id", tcAutoInt, "ID"),
    C("idTreinamento", tcInt, NN, "ID do treinamento"),
    C("idPessoa", tcInt, NN, "ID da pessoa"),
    C("aprovado", tcChar, 1, "Aprovado").chk("chk_treina_partic_aprovado").list(putSimNao),
    C("nota", tcDecimal, 9, 2, "Nota"),
    C("frequencia", tcInt, "Frequência"),
    C("obs", tcText, "Observações"),
    C("codLNT", tcChar, 4, "LNT inscrição"),
};

// Joins a class lesson to a resource. idTreinamentoAula refers to treinamento_aulas.id, so pass
// the lesson's id here and not the id of the class.
constexpr Col c_treinamento_aulas_recursos[] = {
    C("id", tcAutoInt, "ID"),
    C("idTreinamentoAula", tcInt, NN, "ID do treinamento"),
    C("codRecurso", tcChar, 3, NN, "Código do recurso"),
    C("obs", tcText, "Observações"),
};

// One attendance mark for one participant in one lesson. idParticipante is the id of the
// treinamento_participantes row, not the person's id, so the same person has a different value in
// each class. presente is required: a lesson not yet marked is shown by the absence of a row.
constexpr Col c_treinamento_aula_frequencias[] = {
    C("id", tcAutoInt, "ID"),
    C("idTreinamentoAula", tcInt, NN, "ID do treinamento"),
    C("idParticipante", tcInt, NN, "ID de participante"),
    C("presente", tcChar, 1, NN, "Presente"),
};

// The course is required but the class is optional, so history can record a course that was not
// taken through a class registered here. Queries should therefore find the course through codCurso
// and not by going through idTreinamento.
constexpr Col c_tre_pessoas_historico_cursos[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID pessoa"),
    C("idTreinamento", tcInt, "ID treinamento"),
    C("codCurso", tcChar, 4, NN, "Cód curso"),
    C("cargaHoraria", tcInt, NN, "Carga horária"),
    C("dataReferencia", tcDate, "Data de referência"),
};

// Each cost belongs to a class and may also point to what caused it: a person, a resource, a
// lesson or an extra expense. For example, an extra expense of 150.00 can be stored with
// valorCusto 150.00 and idDespesaExtra set, leaving the other three empty. The table does not tie
// tipoCusto to the reference that is filled, so the code writing the row must keep them
// consistent.
constexpr Col c_treinamento_custos[] = {
    C("id", tcAutoInt, "ID"),
    C("idTreinamento", tcInt, NN, "ID treinamento"),
    C("tipoCusto", tcChar, 1, NN, "Tipo do custo"),
    C("descricaoCusto", tcVarchar, 150, NN, "Descrição do custo"),
    C("valorCusto", tcDecimal, 13, 2, NN, "Valor"),
    C("idPessoa", tcInt, "ID pessoa"),
    C("codRecurso", tcChar, 3, "Cód recurso"),
    C("idTreinamentoAula", tcInt, "ID treinamento aula"),
    C("idDespesaExtra", tcInt, "ID despesa"),
};

// An LNT can have many filters. tipoFiltro must be given, while the filter text itself may be
// empty, so readers have to accept a row with a type and no text.
constexpr Col c_tre_lnt_filtros[] = {
    C("id", tcAutoInt, "ID"),
    C("codLnt", tcChar, 4, NN, "Cód LNT"),
    C("tipoFiltro", tcChar, 1, NN, "Tipo de filtro"),
    C("filtro", tcText, "Filtro"),
};

// idNecessidade has to be read together with tipoNecessidade, and it has no foreign key in
// treinamentoTabelas, so the program must make sure the id exists. idTreinamento is empty until
// the need is linked to a class.
constexpr Col c_tre_lnt_planilha[] = {
    C("id", tcAutoInt, "ID"),
    C("codLnt", tcChar, 4, NN, "Cód LNT"),
    C("idPessoa", tcInt, NN, "ID pessoa"),
    C("tipoNecessidade", tcChar, 1, NN, "Tipo da necessidade"),
    C("idNecessidade", tcInt, NN, "ID necessidade"),
    C("idTreinamento", tcInt, "ID treinamento"),
    C("dataAlteracao", tcDate, NN, "Data de alteração"),
};

// The wanted course, class and entity can each be given by key or, when not registered, by free
// text in nomeCurso, nomeTreinamento or nomeEntidade. All six columns are nullable and nothing
// forces one of each pair, so the program must check that a request says what it wants. The person
// interested and the person registering are both required, even when they are the same. A new
// request starts with status "N", which must stay in putStatusCursoInteresse.
constexpr Col c_web_req_cursosInteresse[] = {
    C("id", tcAutoInt, "Id"),
    C("idPessoaInteresse", tcInt, NN, "id do colaborador"),
    C("idPessoaCadastro", tcInt, NN, "id do gestor que cria um curso para um colaborador"),
    C("codCurso", tcChar, 4, "Cód do curso"),
    C("codEntidade", tcChar, 3, "Cód do curso"),
    C("idtreinamentos", tcInt, "ID da Tabela de Treinamento"),
    C("dataHoraCadastro", tcDate, NN, "Data de inclusão"),
    C("melhorDataInicio", tcDate, "Sugestão para data inicial do treinamento"),
    C("melhorDataFim", tcDate, "Sugestão para data final (limite) do treinamento"),
    C("nomeCurso", tcVarchar, 200, "Nome do curso desejado não cadastrado"),
    C("nomeTreinamento", tcVarchar, 200, "Nome do treinamento desejado não cadastrado"),
    C("nomeEntidade", tcVarchar, 200, "Nome da entidade desejada não cadastrada"),
    C("motivo", tcText, "Motivo da solicitação do treinamento"),
    C("parecer", tcText, "Parecer da solicitação do treinamento"),
    C("status", tcChar, 1, NN, "Status").def("N").chk("chk_web_req_cursosInt_status").list(putStatusCursoInteresse),
    C("solicitanteNome", tcVarchar, 200, "Nome solicitante curso interesse"),
    C("solicitanteDepartamento", tcVarchar, 200, "Departamento solicitante curso interesse"),
    C("solicitanteCargo", tcVarchar, 200, "Cargo solicitante curso interesse"),
    C("emailSolicitante", tcVarchar, 100, "E-mail do solicitante curso interesse"),
};

} // namespace

// Declares the tables in dependency order and stores what add returns in the matching field of rh.
// montarEstruturaTreinamento calls it after registering the module "TRE" and sets its flag first,
// so the declarations are not repeated for the same structure; a direct call would bypass that
// guard. Tables of other modules that are named here, such as pessoas, cargos and ppra, are not
// created by this function.
void treinamentoTabelas(TEstruturaRH& rh)
{
    // fEstrutura is dereferenced without a test, so the database object must exist before this
    // function is called.
    TDatabase& db = *rh.fEstrutura;
    // Tables identified by a code call pk("codigo"); those with a tcAutoInt column make no pk
    // call. Log names in this function are at most 20 characters long, so longer table names are
    // cut or abbreviated, and a new table should follow the same limit.
    rh.tre_tabela_recursos = Tab(db, "tre_tabela_recursos", "TRE - Recursos alocáveis")
                                 .campos(c_tre_tabela_recursos)
                                 .pk("codigo")
                                 .log("tre_tabela_recursos")
                                 .add();
    rh.tre_tabela_entidades = Tab(db, "tre_tabela_entidades", "TRE - Entidade de treinamento")
                                  .campos(c_tre_tabela_entidades)
                                  .pk("codigo")
                                  .log("tre_tabela_entidades")
                                  .add();
    // Comes after the entities because codEntidade refers to them. The index name joins the column
    // and table names and is cut to 26 characters, giving idPessoatre_tabela_instrut; the other
    // idPessoa indexes below are built the same way. The unique key on cpf stops the same number
    // from being registered for two instructors.
    rh.tre_tabela_instrutores = Tab(db, "tre_tabela_instrutores", "TRE - Instrutores")
                                    .campos(c_tre_tabela_instrutores)
                                    .fk("idPessoa", "pessoas", "id")
                                    .fk("codEntidade", "tre_tabela_entidades", "codigo")
                                    .idx("idPessoa", "idPessoatre_tabela_instrut")
                                    .unq("cpf")
                                    .log("tre_tabela_instrutor")
                                    .add();
    // The unique index makes codigo usable as a lookup key even though the rows are identified by
    // id. Since codigo is also NN, no row can escape the rule by leaving it empty.
    rh.tre_tabela_treinamentos =
        Tab(db, "tre_tabela_treinamentos", "Tabela de treinamentos/capacitação/exercícios/outras")
            .campos(c_tre_tabela_treinamentos)
            .idx("codigo", "tre_codigo_unique", tcUnique, true)
            .log("tre_tabela_trecap")
            .add();
    // Must stay above the tables that follow, as many of them have a foreign key to its codigo.
    rh.tre_tabela_cursos = Tab(db, "tre_tabela_cursos", "Tabela dos cursos oferecidos")
                               .campos(c_tre_tabela_cursos)
                               .pk("codigo")
                               .log("tre_tabela_cursos")
                               .add();
    // Content, PPRA links and attachments have no use without their course, so their foreign keys
    // to it use tfCascade. The lesson, competence, skill, language, function and position tables
    // further down do not ask for a cascade.
    rh.tre_tabela_cursos_conteudo = Tab(db, "tre_tabela_cursos_conteudo", "Tabela de conteúdo das capacitações")
                                        .campos(c_tre_tabela_cursos_conteudo)
                                        .fk("codCapacitacao", "tre_tabela_cursos", "codigo", tfCascade)
                                        .log("tre_tabela_curcont")
                                        .add();
    // All three references cascade, so the link row goes with whichever of the course, the work
    // area or the PPRA is removed.
    rh.tre_tabela_cursos_ppra = Tab(db, "tre_tabela_cursos_ppra", "Tabela de ligação da capacitação com o PGR")
                                    .campos(c_tre_tabela_cursos_ppra)
                                    .fk("codCapacitacao", "tre_tabela_cursos", "codigo", tfCascade)
                                    .fk("idAreaTrabalho", "smt_areas_trabalho", "id", tfCascade)
                                    .fk("idPPRA", "ppra", "id", tfCascade)
                                    .log("tre_tabela_curppra")
                                    .add();
    // Declared with semLog instead of a log name, as is treinamentos_anexos; these are the two
    // tables here that carry a blob column.
    rh.tre_tabela_cursos_anexos = Tab(db, "tre_tabela_cursos_anexos", "Tabela de arquivos anexos dos Cursos Oferecidos")
                                      .campos(c_tre_tabela_cursos_anexos)
                                      .fk("idtre_tabela_cursos", "tre_tabela_cursos", "codigo", tfCascade)
                                      .semLog()
                                      .add();
    // Needs the courses, instructors and resources to be declared already, which fixes its place
    // after those three.
    rh.tre_curso_aulas = Tab(db, "tre_curso_aulas", "Tabela de aulas dos cursos oferecidos")
                             .campos(c_tre_curso_aulas)
                             .fk("codCurso", "tre_tabela_cursos", "codigo")
                             .fk("idInstrutor", "tre_tabela_instrutores", "ID")
                             .fk("codRecurso", "tre_tabela_recursos", "codigo")
                             .log("tre_curso_aulas")
                             .add();
    rh.tre_curso_competencias = Tab(db, "tre_curso_competencias", "Tabela das competencias dos cursos oferecidos")
                                    .campos(c_tre_curso_competencias)
                                    .fk("codCurso", "tre_tabela_cursos", "codigo")
                                    .fk("idCompetencia", "tabela_competencias", "ID")
                                    .log("tre_curso_competenci")
                                    .add();
    rh.tre_curso_habilidades = Tab(db, "tre_curso_habilidades", "Tabela de habilidades dos cursos oferecidos")
                                   .campos(c_tre_curso_habilidades)
                                   .fk("codCurso", "tre_tabela_cursos", "codigo")
                                   .fk("idHabilidade", "tabela_Habilidades", "ID")
                                   .log("tre_curso_habilidade")
                                   .add();
    rh.tre_curso_idiomas = Tab(db, "tre_curso_idiomas", "Tabela de idiomas dos cursos oferecidos")
                               .campos(c_tre_curso_idiomas)
                               .fk("codCurso", "tre_tabela_cursos", "codigo")
                               .fk("idIdioma", "tabela_Idiomas", "ID")
                               .log("tre_curso_idiomas")
                               .add();
    rh.tre_curso_funcoes = Tab(db, "tre_curso_funcoes", "Tabela das funções dos cursos oferecidos")
                               .campos(c_tre_curso_funcoes)
                               .fk("codCurso", "tre_tabela_cursos", "codigo")
                               .fk("codFuncao", "funcoes", "codigo")
                               .log("tre_curso_funcoes")
                               .add();
    rh.tre_cursos_cargos = Tab(db, "tre_cursos_cargos", "Tabela de cargos dos cursos oferecidos")
                               .campos(c_tre_cursos_cargos)
                               .fk("codCurso", "tre_tabela_cursos", "codigo")
                               .fk("codCargo", "cargos", "codigo")
                               .log("tre_cursos_cargos")
                               .add();
    // Class tables start here. The references to course, entity and grading table do not cascade,
    // so removing one of those records is not set up to take its classes along.
    rh.treinamentos = Tab(db, "treinamentos", "TRE - Treinamentos")
                          .campos(c_treinamentos)
                          .fk("codCurso", "tre_tabela_cursos", "codigo")
                          .fk("codEntidade", "tre_tabela_entidades", "codigo")
                          .fk("codTabelaConceito", "tabela_conceitos", "codigo")
                          .log("treinamentos")
                          .add();
    rh.treinamentos_anexos = Tab(db, "treinamentos_anexos", "Tabela de arquivos anexos dos treinamentos")
                                 .campos(c_treinamentos_anexos)
                                 .fk("idtreinamentos", "treinamentos", "ID", tfCascade)
                                 .semLog()
                                 .add();
    rh.tre_parametros_gerais = Tab(db, "tre_parametros_gerais", "TRE - Parâmetros gerais")
                                   .campos(c_tre_parametros_gerais)
                                   .log("tre_parametros_gerai")
                                   .add();
    // The link to the class has no tfCascade, although a lesson's own resources and attendance
    // marks do cascade from the lesson. Code that deletes a class has to deal with its lessons
    // explicitly.
    rh.treinamento_aulas = Tab(db, "treinamento_aulas", "TRE - Treinamentos - Aulas")
                               .campos(c_treinamento_aulas)
                               .fk("idTreinamento", "treinamentos", "id")
                               .fk("idInstrutor", "tre_tabela_instrutores", "id")
                               .log("treinamento_aulas")
                               .add();
    // Declared before treinamento_custos, which refers to it through idDespesaExtra. Expenses
    // cascade from the class, but the cost rows pointing at them do not, so costs should be
    // removed first when deleting a class.
    rh.treinamento_despesasExtras = Tab(db, "treinamento_despesasExtras", "TRE - Treinamentos - Despesas extras")
                                        .campos(c_treinamento_despesasExtras)
                                        .fk("idTreinamento", "treinamentos", "id", tfCascade)
                                        .log("treinamento_despesas")
                                        .add();
    rh.treinamento_listaEspera = Tab(db, "treinamento_listaEspera", "TRE - Treinamentos - Lista de espera")
                                     .campos(c_treinamento_listaEspera)
                                     .fk("idTreinamento", "treinamentos", "id")
                                     .fk("idPessoa", "pessoas", "id")
                                     .idx("idPessoa", "idPessoatreinamento_listae")
                                     .log("treinamento_listaesp")
                                     .add();
    // Placed among the class tables because treinamento_participantes, declared next, refers to it
    // through codLNT.
    rh.tre_lnt = Tab(db, "tre_lnt", "TRE - Levantamento Necessidades Treinamentos")
                     .campos(c_tre_lnt)
                     .pk("codigo")
                     .log("tre_lnt")
                     .add();
    rh.treinamento_participantes = Tab(db, "treinamento_participantes", "TRE - Treinamentos - Participantes")
                                       .campos(c_treinamento_participantes)
                                       .fk("idTreinamento", "treinamentos", "id")
                                       .fk("idPessoa", "pessoas", "id")
                                       .fk("codLNT", "tre_lnt", "codigo")
                                       .idx("idPessoa", "idPessoatreinamento_partic")
                                       .log("treinamento_particip")
                                       .add();
    rh.treinamento_aulas_recursos = Tab(db, "treinamento_aulas_recursos", "TRE - Treinamentos - Aulas e Recursos")
                                        .campos(c_treinamento_aulas_recursos)
                                        .fk("idTreinamentoAula", "treinamento_aulas", "id", tfCascade)
                                        .fk("codRecurso", "tre_tabela_recursos", "codigo", tfCascade)
                                        .log("treinamento_aulas_re")
                                        .add();
    // Cascades from both sides: removing either the lesson or the participant removes the mark.
    // Both parent tables have to be declared above it.
    rh.treinamento_aula_frequencias = Tab(db, "treinamento_aula_frequencias", "TRE - Treinamentos - Frequências")
                                          .campos(c_treinamento_aula_frequencias)
                                          .fk("idTreinamentoAula", "treinamento_aulas", "id", tfCascade)
                                          .fk("idParticipante", "treinamento_participantes", "id", tfCascade)
                                          .log("treinamento_aula_fre")
                                          .add();
    rh.tre_pessoas_historico_cursos = Tab(db, "tre_pessoas_historico_cursos", "TRE - Treinamtentos - Históricos")
                                          .campos(c_tre_pessoas_historico_cursos)
                                          .fk("idPessoa", "pessoas", "ID")
                                          .fk("idTreinamento", "treinamentos", "ID")
                                          .fk("codCurso", "tre_tabela_cursos", "codigo")
                                          .idx("idPessoa", "idPessoatre_pessoas_histor")
                                          .log("tre_pessoas_historic")
                                          .add();
    // Comes after lessons, resources and extra expenses because it refers to all of them, and none
    // of its foreign keys cascade.
    rh.treinamento_custos = Tab(db, "treinamento_custos", "TRE - Treinamento - Custos")
                                .campos(c_treinamento_custos)
                                .fk("idTreinamento", "treinamentos", "ID")
                                .fk("idPessoa", "pessoas", "ID")
                                .fk("codRecurso", "tre_tabela_recursos", "codigo")
                                .fk("idDespesaExtra", "treinamento_despesasExtras", "ID")
                                .fk("idTreinamentoAula", "treinamento_aulas", "ID")
                                .idx("idPessoa", "idPessoatreinamento_custos")
                                .log("treinamento_custos")
                                .add();
    rh.tre_lnt_filtros = Tab(db, "tre_lnt_filtros", "TRE - Filtros Levantamento Necessidades Treinamentos")
                             .campos(c_tre_lnt_filtros)
                             .fk("codLnt", "tre_lnt", "codigo")
                             .log("tre_lnt_filtros")
                             .add();
    // The unique key lets a need appear once per person in an LNT. With LNT "0001", person 7 and
    // one need type, need 3 can be stored once and a second identical row is refused, while need 4
    // is accepted. All four columns are NN, so empty values cannot get round the key.
    // idTreinamento is outside it, so the same need cannot be repeated for a second class.
    rh.tre_lnt_planilha = Tab(db, "tre_lnt_planilha", "TRE - Planilha Levantamento Necessidades Treinamentos")
                              .campos(c_tre_lnt_planilha)
                              .fk("codLnt", "tre_lnt", "codigo")
                              .fk("idPessoa", "pessoas", "ID")
                              .fk("idTreinamento", "treinamentos", "ID")
                              .idx("idPessoa", "idPessoatre_lnt_planilha")
                              .unq("codLnt, idPessoa, tipoNecessidade, idNecessidade")
                              .log("tre_lnt_planilha")
                              .add();
    // Extends a table that already exists in db instead of creating one, which is why it uses
    // getTabela and has no add or field assignment. pessoas_competencias must have been declared
    // before this point, and treinamentos too, as the new column refers to it. The column is
    // nullable, so a competence that did not come from a class remains valid.
    Tab(db, db.getTabela("pessoas_competencias"))
        .campo(C("idTreinamento", tcInt, "ID do treinamento"))
        .fk("idTreinamento", "treinamentos", "ID");
    // Same extension for the skills of a person, with the same need for the table to be declared
    // beforehand.
    Tab(db, db.getTabela("pessoas_habilidades"))
        .campo(C("idTreinamento", tcInt, "ID do treinamento"))
        .fk("idTreinamento", "treinamentos", "ID");
    // Has two foreign keys to pessoas, one for the person interested and one for the person
    // registering, so each gets its own index and queries must join pessoas twice to show both
    // names. The keys to course, class and entity apply only when those columns are filled; a
    // request made by free text leaves them empty.
    rh.web_req_cursosInteresse = Tab(db, "web_req_cursosInteresse", "Cursos de interesse ")
                                     .campos(c_web_req_cursosInteresse)
                                     .fk("idPessoaInteresse", "pessoas", "id")
                                     .fk("idPessoaCadastro", "pessoas", "id")
                                     .fk("codCurso", "tre_tabela_cursos", "codigo")
                                     .fk("idtreinamentos", "treinamentos", "ID")
                                     .fk("codEntidade", "tre_tabela_entidades", "codigo")
                                     .idx("idPessoaInteresse", "idPessoaInteresseweb_req_c")
                                     .idx("idPessoaCadastro", "idPessoaCadastroweb_req_cu")
                                     .log("web_req_CursosInt")
                                     .add();
}
