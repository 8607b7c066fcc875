// The positions-and-salaries module.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Eight yes/no options, one character each, with "0" as the default and putSimNao as the value
// list, so a row inserted with no values starts with the eight options off. The salary-table
// history further down encodes yes/no differently, with "S" as a default and putSimNaoAlfa as the
// list, so the two kinds of flag cannot be compared directly. The array is constexpr, so an entry
// has to stay a constant expression; a caption or default computed at run time will not compile
// here.
constexpr Col c_cs_parametros_gerais[] = {
    C("id", tcAutoInt, "ID"),
    C("promocao_TempServicoEfetivo", tcChar, 1, NN, "Promoção por tempo de serviço Efetivo")
        .def("0")
        .chk("chk_cs_par_ger_promTServ")
        .list(putSimNao),
    C("promocao_regras", tcChar, 1, NN, "Uso obrigatório das regras para promoção")
        .def("0")
        .chk("chk_cs_par_ger_regra_prom")
        .list(putSimNao),
    C("progressaoHorizontalClasse", tcChar, 1, NN, "Permitir progressão de classe na progressão horizontal")
        .def("0")
        .chk("chk_cs_par_ger_perm_prog")
        .list(putSimNao),
    C("controleCargoDepartamento", tcChar, 1, NN, "Obrigar o controle de cargos por departamento")
        .def("0")
        .chk("chk_cs_par_ger_cont_carg")
        .list(putSimNao),
    C("bloquearCargoDepartamento", tcChar, 1, NN, "Obrigar o controle de cargos por departamento")
        .def("0")
        .chk("chk_cs_par_ger_bloq_carg")
        .list(putSimNao),
    C("salarioCargoDepartamento", tcChar, 1, NN, "Obrigar o controle de salário máximo de cargos por departamento")
        .def("0")
        .chk("chk_cs_par_ger_salMaximo")
        .list(putSimNao),
    C("eventosCargoDepartamento", tcChar, 1, NN, "Obrigar o controle de eventos nos cargos por departamento")
        .def("0")
        .chk("chk_cs_par_ger_evento_car_dep")
        .list(putSimNao),
    C("controleLotacaoCargo", tcChar, 1, NN, "Controlar a lotação de cargos por departamento")
        .def("0")
        .chk("chk_cs_par_ger_lota_cargo")
        .list(putSimNao),
};

// Link rows between a cargo and a skill. codCargo is four characters wide, as in the other tables
// here that hold this code; a different width would no longer match the key it refers to.
// nivelObrig has no default, so an insert must supply it, while herdado falls back to "0".
constexpr Col c_cargo_habilidades[] = {
    C("id", tcAutoInt, "ID"),
    C("codCargo", tcChar, 4, NN, "Código do Cargo"),
    C("idHabilidade", tcInt, NN, "ID da Habilidade"),
    C("nivelObrig", tcInt, NN, "Obrigatoriedade").chk("chk_car_hab_nivelObrig").list(putObrigatoriedade),
    C("herdado", tcChar, 1, NN, "herdado").def("0"),
};

// Two separate scales sit side by side: nivelMinimo takes its values from putNivelIdioma and
// nivelObrig from putObrigatoriedade. Both are plain integers without a default, so a mixed-up
// pair may still satisfy the column types. Assign them by name.
constexpr Col c_cargo_idiomas[] = {
    C("id", tcAutoInt, "ID"),
    C("codCargo", tcChar, 4, NN, "Código do Cargo"),
    C("idIdioma", tcInt, NN, "ID do Idioma"),
    C("nivelMinimo", tcInt, NN, "Nível Mínimo do Idioma").chk("chk_car_idi_nivMin").list(putNivelIdioma),
    C("nivelObrig", tcInt, NN, "Obrigatoriedade").chk("chk_car_idio_nivelObrig").list(putObrigatoriedade),
    C("herdado", tcChar, 1, NN, "herdado").def("0"),
};

// A bare link with neither a requirement level nor the herdado flag. Code that handles the skill,
// language and competency links alike has to treat this table as a special case.
constexpr Col c_cargo_caracteristicas[] = {
    C("id", tcAutoInt, "ID"),
    C("codCargo", tcChar, 4, NN, "Código do Cargo"),
    C("idCaracteristica", tcInt, NN, "ID da Característica"),
};

// There is no id column here, unlike the neighbouring link tables, so a row can only be addressed
// through codcargo and idCursoFormacao. The first column is spelled with a small c, and the
// foreign key at registration repeats that spelling; rename both together.
constexpr Col c_cargos_formacoes[] = {
    C("codcargo", tcChar, 4, NN, "Código  cargo"),
    C("idCursoFormacao", tcInt, NN, "ID Curso Formacao"),
    C("nivelObrig", tcInt, NN, "Obrigatoriedade").chk("chk_car_form_nivelObrig").list(putObrigatoriedade),
};

// Counterpart of cargos_formacoes for functions, again without an id. Both reference columns are
// written in lower case, so idcursoformacao here matches idCursoFormacao there only where names
// are compared without regard to case.
constexpr Col c_funcao_formacoes[] = {
    C("codfuncao", tcChar, 4, NN, "Codigo função"),
    C("idcursoformacao", tcInt, NN, "ID Curso formação"),
    C("nivelObrig", tcInt, NN, "Obrigatoriedade").chk("chk_fun_form_nivelObrig").list(putObrigatoriedade),
};

// Same shape as cargo_habilidades with the competency in place of the skill. The check name
// carries its own abbreviation, chk_car_comp, beside chk_car_hab and chk_fun_comp, which keeps the
// constraint names distinct when several tables check a column called nivelObrig.
constexpr Col c_cargo_competencias[] = {
    C("id", tcAutoInt, "ID"),
    C("codCargo", tcChar, 4, NN, "Código do Cargo"),
    C("idCompetencia", tcInt, NN, "ID da Competência"),
    C("nivelObrig", tcInt, NN, "Obrigatoriedade").chk("chk_car_comp_nivelObrig").list(putObrigatoriedade),
    C("herdado", tcChar, 1, NN, "herdado").def("0"),
};

// Mirrors cargo_habilidades with codFuncao as the owner. The two column sets are separate arrays
// because the owner column and the check name differ, so a column wanted in both tables has to be
// added twice.
constexpr Col c_funcao_habilidades[] = {
    C("id", tcAutoInt, "ID"),
    C("codFuncao", tcChar, 4, NN, "Codigo da Função"),
    C("idHabilidade", tcInt, NN, "ID da Habilidade"),
    C("nivelObrig", tcInt, NN, "Obrigatoriedade").chk("chk_fun_hab_nivelObrig").list(putObrigatoriedade),
    C("herdado", tcChar, 1, NN, "herdado").def("0"),
};

// nivelObrig comes before nivelMinimo here, the reverse of cargo_idiomas. Both are integers, so
// copying rows between the two tables by position would swap the levels without a type error; copy
// by column name.
constexpr Col c_funcao_idiomas[] = {
    C("id", tcAutoInt, "ID"),
    C("codFuncao", tcChar, 4, NN, "Codigo da Função"),
    C("idIdioma", tcInt, NN, "ID do Idioma"),
    C("nivelObrig", tcInt, NN, "Obrigatoriedade").chk("chk_fun_idio_nivelObrig").list(putObrigatoriedade),
    C("nivelMinimo", tcInt, NN, "Nível Mínimo do Idioma").chk("chk_fun_idi_nivMin").list(putNivelIdioma),
    C("herdado", tcChar, 1, NN, "herdado").def("0"),
};

// idCompetencia points to the competency catalogue tabela_competencias, as in cargo_competencias.
// The column of the same name in cs_autorizacao_criticas points to a different table, so the ids
// must not be mixed.
constexpr Col c_funcao_competencias[] = {
    C("id", tcAutoInt, "ID"),
    C("codFuncao", tcChar, 4, NN, "Codigo da Função"),
    C("idCompetencia", tcInt, NN, "ID da Competência"),
    C("nivelObrig", tcInt, NN, "Obrigatoriedade").chk("chk_fun_comp_nivelObrig").list(putObrigatoriedade),
    C("herdado", tcChar, 1, NN, "herdado").def("0"),
};

// One row ties a cargo to a department and can narrow its pay there. Salary table, class, step,
// maximum salary and number of vacancies may each be null, so a reader has to handle "not set"
// separately from zero: numVagas 0 is a stored value, null is none. salarioMaximo has 15 digits
// with 4 decimals, which leaves 11 before the decimal point. controlarEventos starts at "0", so
// event control has to be switched on row by row.
constexpr Col c_cargos_departamentos[] = {
    C("id", tcAutoInt, "ID"),
    C("codCargo", tcChar, 4, NN, "Código do Cargo"),
    C("codDepartamento", tcVarchar, 13, NN, "Código do Departamento"),
    C("codTabelaSalario", tcChar, 4, "Código da tabela salarial"),
    C("idClasseTabela", tcInt, "ID da classe da tabela salarial"),
    C("numeroStep", tcInt, "Número do Step ( classe da tabela salarial )"),
    C("salarioMaximo", tcDecimal, 15, 4, "Salário máximo do cargo"),
    C("controlarEventos", tcChar, 1, NN, "Habilita controle de eventos").def("0"),
    C("numVagas", tcInt, "Número de vagas do cargo por departamento"),
};

// The parent is the id of a cargos_departamentos row, not a cargo code, so a limit applies to one
// cargo in one department. The same cargo in two departments needs two sets of rows. valorMaximo
// may be null, which is distinct from a limit of 0.0000.
constexpr Col c_eventos_cargos_departamentos[] = {
    C("id", tcAutoInt, "ID"),
    C("idCargosDepartamentos", tcInt, NN, "ID da lotação de cargos por departamento"),
    C("CodEvento", tcChar, 4, NN, "Cód evento"),
    C("valorMaximo", tcDecimal, 15, 4, "Valor máximo do evento por cargo x departamento"),
};

// Cargo, department and event are stored directly instead of through idCargosDepartamentos, so a
// record does not depend on the cargos_departamentos row continuing to exist. The calculated and
// authorised amounts are separate columns, and both keep four decimals like valorMaximo in the
// event limits, so comparing them needs no rounding. autorizado is required but has no default:
// the writer must state the decision. usuario holds a name as text, with no foreign key behind it.
constexpr Col c_cs_autorizacao_criticas[] = {
    C("id", tcAutoInt, "ID"),
    C("codCargo", tcChar, 4, NN, "Código do Cargo"),
    C("codDepartamento", tcVarchar, 13, NN, "Código do Departamento"),
    C("CodEvento", tcChar, 4, NN, "Cód evento"),
    C("idCompetencia", tcInt, NN, "ID da competência"),
    C("valorCalculado", tcDecimal, 15, 4, "Valor calculado na competência"),
    C("valorAutorizado", tcDecimal, 15, 4, "Valor autorizado na competência"),
    C("autorizado", tcChar, 1, NN, "Autorizado"),
    C("usuario", tcVarchar, 20, "Nome usuário"),
    C("codCritica", tcChar, 3, "Código da crítica"),
    C("observacao", tcText, "Observação da autorização"),
    C("dataAutorizacao", tcTimeStamp, "Data e hora da altorização"),
};

// Snapshot of a salary table's header at the time of a change. The row is identified by its own id
// and codigo is an ordinary column, so one code may occur many times: two changes to table "0001"
// can give history ids 1 and 2, both with codigo "0001". Look up a particular version by id,
// because codigo alone can return several. Limits such as numMaxSteps are copied values and do not
// follow later edits of the live table.
constexpr Col c_cs_tabela_salarios_Historicos[] = {
    C("id", tcAutoInt, "ID"),
    C("dataAlteracao", tcDate, "Data da Alteraçào"),
    C("nomeUsuario", tcVarchar, 20, "Nome do Usuário"),
    C("tipoAlteracao", tcChar, 1, NN, "Tipo da Alteraçào "),
    C("codigo", tcChar, 4, NN, "Código"),
    C("nome", tcVarchar, 70, NN, "Nome da tabela salarial"),
    C("status", tcChar, 1, NN, "Status da tabela").chk("cs_tbl_sal_Hist_status").list(putStatus),
    C("codHierarquia", tcVarchar, 15, "Código da Hierarquia"),
    C("cidade", tcVarchar, 25, "Cidade"),
    C("uf", tcChar, 2, "Estado"),
    C("promocao_hor_numMeses", tcInt, "Promoção horizontal por meses"),
    C("promocao_ver_numMeses", tcInt, "Promoção vertical por meses"),
    C("promocao_hor_automatica", tcChar, 1, NN, "Promoção horizontal automática"),
    C("promocao_ver_automatica", tcChar, 1, NN, "Promoção vertical automática"),
    C("aplicavel_a_todas", tcChar, 1, NN, "Aplicável à todas as alterações")
        .def("S")
        .chk("cs_tbl_sal_Hist_apli_a_todas")
        .list(putSimNaoAlfa),
    C("numMaxSteps", tcInt, NN, "Número máximo de STEPs"),
    C("fator_step", tcDecimal, 9, 2, "Step"),
    C("tipoSalario", tcChar, 1, NN, "Tipo do Salário").chk("cs_tbl_sal_Hist_tipoSal").list(putTipoSalario),
    C("promocao_hor_idMotivo", tcInt, "Motivo (Promoção Horizontal)")
        .chk("cs_tbl_sal_Hist_prom_hor_idMot")
        .list(putSimNaoAlfa),
    C("promocao_ver_idMotivo", tcInt, "Motivo (Promoção Vertical)")
        .chk("cs_tbl_sal_Hist_prom_ver_idMot")
        .list(putSimNaoAlfa),
    C("merito_hor_idMotivo", tcInt, "Motivo (Progressão por mérito horizontal)"),
    C("merito_ver_idMotivo", tcInt, "Motivo (Progressão por mérito vertical)"),
    C("tipoTabela", tcChar, 1, "Tipo da tabela salarial").chk("cs_tbl_sal_Hist_tipoTabela").list(putTipoTabela),
    C("dataUltimoReajuste", tcDate, "Data do último reajuste"),
    C("qtdMinRegrasHorizontais", tcInt, "Qtd mínima de regras horizontais"),
    C("qtdMinRegrasVerticais", tcInt, "Qtd mínima de regras verticais"),
};

// Pay steps of a snapshot, with one column per step instead of one row per step. The storage ends
// at valor_step20, so supporting a 21st step means adding a column here as well as allowing a
// larger numMaxSteps in the header. The values are nullable, so a class with 5 steps can leave
// valor_step6 onwards empty. They keep 2 decimals, while salarioMaximo and the batch salaries keep
// 4: 1234.5678 does not fit here unchanged.
constexpr Col c_cs_salarios_steps_Historicos[] = {
    C("idTabelaSalarioHistorico", tcInt, NN, "id na Tabela de Historicos de Salarios"),
    C("id", tcAutoInt, "ID"),
    C("codTabelaSalario", tcChar, 4, NN, "Código da tabela salarial"),
    C("ordem", tcInt, NN, "Ordem"),
    C("valor_step1", tcDecimal, 13, 2, "Step 1"),
    C("valor_step2", tcDecimal, 13, 2, "Step 2"),
    C("valor_step3", tcDecimal, 13, 2, "Step 3"),
    C("valor_step4", tcDecimal, 13, 2, "Step 4"),
    C("valor_step5", tcDecimal, 13, 2, "Step 5"),
    C("valor_step6", tcDecimal, 13, 2, "Step 6"),
    C("valor_step7", tcDecimal, 13, 2, "Step 7"),
    C("valor_step8", tcDecimal, 13, 2, "Step 8"),
    C("valor_step9", tcDecimal, 13, 2, "Step 9"),
    C("valor_step10", tcDecimal, 13, 2, "Step 10"),
    C("valor_step11", tcDecimal, 13, 2, "Step 11"),
    C("valor_step12", tcDecimal, 13, 2, "Step 12"),
    C("valor_step13", tcDecimal, 13, 2, "Step 13"),
    C("valor_step14", tcDecimal, 13, 2, "Step 14"),
    C("valor_step15", tcDecimal, 13, 2, "Step 15"),
    C("valor_step16", tcDecimal, 13, 2, "Step 16"),
    C("valor_step17", tcDecimal, 13, 2, "Step 17"),
    C("valor_step18", tcDecimal, 13, 2, "Step 18"),
    C("valor_step19", tcDecimal, 13, 2, "Step 19"),
    C("valor_step20", tcDecimal, 13, 2, "Step 20"),
};

// The two-character codigo is the key that codQuadro in the positions table matches in width. A
// start date is required but the end date may be null, so a date search has to accept an
// open-ended period: a plain comparison with a null dataVigenciaFim is not true in SQL and would
// drop such rows.
constexpr Col c_cs_quadros[] = {
    C("codigo", tcChar, 2, NN, "Código"),
    C("nome", tcVarchar, 70, NN, "Descrição"),
    C("dataVigenciaInicio", tcDate, NN, "Data do início da vigência"),
    C("dataVigenciaFim", tcDate, "Data do início da vigência"),
    C("status", tcChar, 1, NN, "Status").chk("chk_cs_quadros_status").list(putStatusQuadro),
};

// A position exists independently of the person in it: both person columns may be null, so a
// position can be stored before anyone holds it. Occupant and predecessor are separate columns, so
// replacing the occupant means writing both; nothing in these definitions shifts one to the other.
// Hierarchy and department are optional, but the cargo is required.
constexpr Col c_cs_quadroPosicoes[] = {
    C("id", tcAutoInt, "ID"),
    C("codQuadro", tcChar, 2, NN, "Código do quadro de posição"),
    C("posicao", tcInt, NN, "Posição"),
    C("codHierarquia", tcVarchar, 15, "Código da Hierarquia"),
    C("codDepartamento", tcVarchar, 13, "Código do Departamento"),
    C("codCargo", tcChar, 4, NN, "Código do Cargo"),
    C("status", tcChar, 1, NN, "Status").chk("chk_cs_quadroPosicoes_status").list(putTipoStatusPosicoes),
    C("idPessoaOcupante", tcInt, "ID da Pessoa Ocupante"),
    C("idPessoaAnterior", tcInt, "ID da Pessoa Anterior"),
    C("dataCadastro", tcDate, NN, "Data da Geração"),
    C("dataAtualizacao", tcDate, "Data da Atualização"),
};

// Only the name is required, so a company can be recorded before its details are known. end_cidade
// is free text held next to codMunicipio, which refers to the municipality table; changing one
// does not update the other. Area codes are kept apart from the numbers, so a full telephone
// number has to be joined from two columns.
constexpr Col c_cs_tabela_empresas[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Nome"),
    C("tipoInscricao", tcVarchar, 1, "Tipo de Inscrição"),
    C("numInscricao", tcVarchar, 25, "Número de Inscrição"),
    C("contato1_nome", tcVarchar, 70, "Nome do Contato 1"),
    C("contato1_posicao", tcVarchar, 70, "Posicao do Contato 1"),
    C("contato2_nome", tcVarchar, 70, "Nome do Contato 2"),
    C("contato2_posicao", tcVarchar, 70, "Posicao do Contato 2"),
    C("codMunicipio", tcVarchar, 6, "Código do Município"),
    C("codAtividadeEconomica", tcVarchar, 7, "Código da Atividade Econômica"),
    C("end_cidade", tcVarchar, 70, "Cidade"),
    C("end_uf", tcVarchar, 2, "UF").chk("chk_cs_tab_emp_end_uf").list(putEstados),
    C("fone1_ddd", tcChar, 2, "DDD do Contato 1"),
    C("fone1_numero", tcVarchar, 9, "Telefone do Contato 1"),
    C("fone2_ddd", tcChar, 2, "DDD do Contato 2"),
    C("fone2_numero", tcVarchar, 9, "Telefone do Contato 2"),
};

// dataReferencia is required while the start and end dates are optional, so code that needs a date
// for a survey can rely on the reference date but must be ready for null in the other two.
constexpr Col c_cs_pesquisas[] = {
    C("id", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, NN, "Nome"),
    C("dataInicio", tcDate, "Data de início"),
    C("dataFim", tcDate, "Data de fim"),
    C("dataReferencia", tcDate, NN, "Data de Referência"),
    C("idPessoaResponsavel", tcInt, NN, "Pessoa Responsável"),
};

// Lists which cargos a survey covers. The pair has no unique key, so a duplicate has to be
// prevented before the insert.
constexpr Col c_cs_pesquisas_cargos[] = {
    C("id", tcAutoInt, "ID"),
    C("idPesquisa", tcInt, NN, "Id da Pesquisa"),
    C("codCargo", tcChar, 4, NN, "Código do Cargo"),
};

// Lists which companies take part in a survey. The same company can appear in several surveys,
// because its details live in cs_tabela_empresas and only the two ids are stored here.
constexpr Col c_cs_pesquisas_empresas[] = {
    C("id", tcAutoInt, "ID"),
    C("idEmpresa", tcInt, NN, "ID da Empresa"),
    C("idPesquisa", tcInt, NN, "ID da Pesquisa"),
};

// One figure set per survey, company and cargo. The three references go straight to the main
// tables and not to the link rows above, so these keys do not check that the company or the cargo
// was listed for the survey. Only the average is required; a null minimum or maximum means it was
// not supplied and must not be read as zero.
constexpr Col c_cs_pesquisas_valores[] = {
    C("id", tcAutoInt, "ID"),
    C("idPesquisa", tcInt, NN, "ID da Pesquisa"),
    C("idEmpresa", tcInt, NN, "ID da Empresa"),
    C("codCargo", tcChar, 4, NN, "Código do Cargo"),
    C("remuneracaoMedia", tcDecimal, 13, 2, NN, "Remuneração média"),
    C("remuneracaoMinima", tcDecimal, 13, 2, "Remuneração mínima"),
    C("remuneracaoMaxima", tcDecimal, 13, 2, "Remuneração máxima"),
};

// Gives a grade its range of points. The columns are independent integers without a check, so
// ordering minPontos below maxPontos and keeping ranges from overlapping is a matter for the code
// that writes them. For example, ranges of 0 to 100 and 90 to 200 would both be accepted and a
// score of 95 would match two grades.
constexpr Col c_cs_tabela_graus[] = {
    C("id", tcAutoInt, "ID"),
    C("numGrau", tcInt, NN, "Valor do grau"),
    C("minPontos", tcInt, NN, "Pontuação mínima"),
    C("maxPontos", tcInt, NN, "Pontuação máxima"),
};

// Each bonus needs an event for its payment, while the event for the incorporated part may be
// null. Code must therefore test eventoIncorporado before using it, even when incorporavel is set,
// since no check links the two columns. The three flags start at "0", so a new bonus is active,
// not incorporable and without deduction unless told otherwise.
constexpr Col c_cs_tabela_gratificacoes[] = {
    C("codigo", tcChar, 4, NN, "Código"),
    C("nome", tcVarchar, 70, NN, "Nome"),
    C("incorporavel", tcChar, 1, NN, "Incorporável").def("0"),
    C("deduzir_valorIncorporado", tcChar, 1, NN, "Deduzir valor incorporado")
        .def("0")
        .chk("chk_cs_tab_grat_deduz_val")
        .list(putSimNao),
    C("inativo", tcChar, 1, NN, "Inativo").def("0").chk("chk_cs_tab_grat_inativo").list(putSimNao),
    C("eventoGratificacao", tcChar, 4, NN, "Evento de gratificação"),
    C("eventoIncorporado", tcChar, 4, "Evento de incorporação"),
};

// Salary table, class and step are all required here, unlike in cargos_departamentos, so a bonus
// for a function can be priced without a fallback for missing values. The inativo flag retires a
// row without deleting it, which keeps the id that salary compositions and the bonus history refer
// to.
constexpr Col c_cs_gratificacoes_funcoes[] = {
    C("id", tcAutoInt, "ID"),
    C("codFuncao", tcChar, 4, NN, "Código da função"),
    C("codGratificacao", tcChar, 4, NN, "Código da gratificação"),
    C("codTabelaSalarial", tcChar, 4, NN, "Código da tabela salarial"),
    C("idClasseTabela", tcInt, NN, "ID da classe salarial"),
    C("numeroStep", tcInt, NN, "Número do Step"),
    C("inativo", tcChar, 1, NN, "Inativo").def("0").chk("chk_cs_grat_func_inativo").list(putSimNao),
};

// Both dates are required, so a row can only be written once the end of the incorporation is
// known; a period that is still open has no valid form in this table. The link to the function's
// bonus is optional, which lets an entry stand on its event and value alone.
constexpr Col c_cs_historico_gratificacoes[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID da pessoa"),
    C("dataIncorporacao", tcDate, NN, "Data da incorporação"),
    C("dataDesincorporacao", tcDate, NN, "Data da desincorporação"),
    C("valor", tcDecimal, 13, 2, "Valor"),
    C("evento", tcChar, 4, NN, "Código do evento"),
    C("idGratificacaoFuncao", tcInt, "ID da gratificação da função"),
    C("idMotivo", tcInt, "ID do motivo"),
    C("obs", tcText, "Observação"),
};

// Catalogue of rules keyed by a two-character code. The tables that attach rules to cargos,
// functions, families and salary tables declare no unique pair of owner and codRegra, which leaves
// room for a rule that may be repeated. permitirDuplicidade is therefore not enforced by those
// tables and must be consulted before a second copy is inserted.
constexpr Col c_cs_regras_promocao[] = {
    C("codigo", tcChar, 2, NN, "Código da regra"),
    C("nome", tcVarchar, 250, "nome da regra"),
    C("permitirDuplicidade", tcChar, 1, NN, "Regra incluir a regra mais de uma vez").def("0"),
};

// Header of one rule check for one person. The meaning of codigo depends on tipo: a cargo for G, a
// function for F, a salary table for H or V. With tipo "F" and codigo "0012", the code has to be
// looked up among the functions. That is why codigo gets no foreign key, and why reading it
// without tipo is ambiguous. dataValidacao records the moment of the check, dataReferencia the day
// for which it was made.
constexpr Col c_cs_regras_validacoes_pessoas[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID do colaborador"),
    C("dataValidacao", tcTimeStamp, NN, "Data da validação"),
    C("dataReferencia", tcDate, NN, "Data de referência"),
    C("tipo", tcChar, 1, "Tipo G-Cargo/F-Função/H-Horizontal/V-Vertical"),
    C("codigo", tcChar, 4, "Código cargo/função/tabela salarial"),
    C("atendido", tcChar, 1, NN, "Atendido (1-Sim, 0-Não)"),
    C("idUsuario", tcInt, "ID usuário"),
    C("erros", tcText, "Erros"),
    C("avisos", tcText, "Avisos"),
};

// One line per rule checked. The parameters and the obrigatoria flag are stored again here beside
// the result, so editing the rule attached to a cargo or salary table later does not change what
// an old validation shows. validacao starts at "0", so a line inserted without a result carries
// that status until it is updated.
constexpr Col c_cs_regras_validacoes_detalhes[] = {
    C("id", tcAutoInt, "ID"),
    C("idValidacao", tcInt, NN, "ID da validação"),
    C("codRegra", tcChar, 2, NN, "Código da regra"),
    C("param01", tcText, "Primeiro parâmetro"),
    C("param02", tcText, "Segundo parâmetro"),
    C("param03", tcText, "Terceiro parâmetro"),
    C("obrigatoria", tcChar, 1, NN, "Regra obrigatória").def("0"),
    C("validacao", tcChar, 1, NN, "Status da regra").def("0"),
    C("detalhe", tcVarchar, 250, "Detalhe da validação"),
};

// The three parameters are free text for whichever rule the row names, so the database does not
// check their format and a number or date has to be converted by the code that evaluates it.
// herdado separates rows by origin and starts at "0"; a row copied from elsewhere has to set it
// explicitly.
constexpr Col c_cs_regras_promocaoCargo[] = {
    C("id", tcAutoInt, "ID"),
    C("codCargo", tcChar, 4, NN, "Código do cargo"),
    C("codRegra", tcChar, 2, NN, "Código da regra"),
    C("param01", tcText, "Primeiro parâmetro"),
    C("param02", tcText, "Segundo parâmetro"),
    C("param03", tcText, "Terceiro parâmetro"),
    C("obrigatoria", tcChar, 1, NN, "Regra obrigatória").def("0"),
    C("herdado", tcChar, 1, NN, "herdado").def("0"),
};

// Same layout as the rules of a single cargo, owned by the family, and without herdado. Copying a
// family rule to a cargo therefore cannot take that flag from the source row; leaving it out gives
// the copy "0".
constexpr Col c_cs_fam_regras_promocaoCargo[] = {
    C("id", tcAutoInt, "ID"),
    C("codFamCargo", tcVarchar, 4, NN, "Código da família do cargo"),
    C("codRegra", tcChar, 2, NN, "Código da regra"),
    C("param01", tcText, "Primeiro parâmetro"),
    C("param02", tcText, "Segundo parâmetro"),
    C("param03", tcText, "Terceiro parâmetro"),
    C("obrigatoria", tcChar, 1, NN, "Regra obrigatória").def("0"),
};

// Counterpart of the cargo rules with codFuncao as the owner. Keep the parameter columns and
// defaults the same in the four rule sets for cargos, functions and their families, so that one
// reading routine can serve them.
constexpr Col c_cs_regras_promocaoFuncao[] = {
    C("id", tcAutoInt, "ID"),
    C("codFuncao", tcChar, 4, NN, "Código do função"),
    C("codRegra", tcChar, 2, NN, "Código da regra"),
    C("param01", tcText, "Primeiro parâmetro"),
    C("param02", tcText, "Segundo parâmetro"),
    C("param03", tcText, "Terceiro parâmetro"),
    C("obrigatoria", tcChar, 1, NN, "Regra obrigatória").def("0"),
    C("herdado", tcChar, 1, NN, "herdado").def("0"),
};

// Family-level rules for functions, with the owner code as varchar of 4 where the function itself
// uses a fixed char of 4. Depending on the database, fixed-width values can come back padded with
// blanks, so trim before comparing the two kinds of code in program code.
constexpr Col c_cs_fam_regras_promocaoFuncao[] = {
    C("id", tcAutoInt, "ID"),
    C("codFamFuncao", tcVarchar, 4, NN, "Código da família do função"),
    C("codRegra", tcChar, 2, NN, "Código da regra"),
    C("param01", tcText, "Primeiro parâmetro"),
    C("param02", tcText, "Segundo parâmetro"),
    C("param03", tcText, "Terceiro parâmetro"),
    C("obrigatoria", tcChar, 1, NN, "Regra obrigatória").def("0"),
};

// Shared by two tables: the registration below passes this array for both the horizontal and the
// vertical rules. A column added, renamed or resized here changes both; if only one direction
// needs a change, it needs its own array first.
constexpr Col c_cs_sal_regras_horizontais[] = {
    C("id", tcAutoInt, "ID"),
    C("codSalario", tcChar, 4, NN, "Código da tabela de salários"),
    C("codRegra", tcChar, 2, NN, "Código da regra"),
    C("param01", tcText, "Primeiro parâmetro"),
    C("param02", tcText, "Segundo parâmetro"),
    C("param03", tcText, "Terceiro parâmetro"),
    C("obrigatoria", tcChar, 1, NN, "Regra obrigatória").def("0"),
};

// Copy of the horizontal rules belonging to one salary-table snapshot. idTabelaSalarioHistorico
// tells which version a rule came from; codSalario alone repeats across versions of the same
// table.
constexpr Col c_cs_sal_regras_hor_Historicos[] = {
    C("idTabelaSalarioHistorico", tcInt, NN, "id na Tabela de Historicos de Salarios"),
    C("id", tcAutoInt, "ID"),
    C("codSalario", tcChar, 4, NN, "Código da tabela de salários"),
    C("codRegra", tcChar, 2, NN, "Código da regra"),
    C("param01", tcText, "Primeiro parâmetro"),
    C("param02", tcText, "Segundo parâmetro"),
    C("param03", tcText, "Terceiro parâmetro"),
    C("obrigatoria", tcChar, 1, NN, "Regra obrigatória").def("0"),
};

// Vertical counterpart of the previous array, but id comes first and idTabelaSalarioHistorico
// second. Both are integers, so an insert by position written for the horizontal history would put
// the snapshot id in the wrong column here. Name the columns in statements that serve both tables.
constexpr Col c_cs_sal_regras_ver_Historicos[] = {
    C("id", tcAutoInt, "ID"),
    C("idTabelaSalarioHistorico", tcInt, NN, "id na Tabela de Historicos de Salarios"),
    C("codSalario", tcChar, 4, NN, "Código da tabela de salários"),
    C("codRegra", tcChar, 2, NN, "Código da regra"),
    C("param01", tcText, "Primeiro parâmetro"),
    C("param02", tcText, "Segundo parâmetro"),
    C("param03", tcText, "Terceiro parâmetro"),
    C("obrigatoria", tcChar, 1, NN, "Regra obrigatória").def("0"),
};

// Header of a progression batch: who is selected, which kind of progression is applied and on
// which dates. The selections are kept as text, so they have no foreign keys, and a code removed
// later may remain in an old batch; only idFiltro is a real reference. Type and form default to
// "T" and "H" but are nullable, so an explicit null is stored as null and not replaced by the
// default. dataSalario and dataReferenciaRegras are separate, so rules can be judged on a
// different day from the salary change.
constexpr Col c_cs_lote_progressao[] = {
    C("ID", tcAutoInt, "ID"),
    C("nomeLote", tcVarchar, 100, NN, "Nome do lote de progressão salarial"),
    C("filtroHierarquia", tcText, "Filtros hierarquias"),
    C("filtroDepartamentos", tcText, "Filtros departamentos"),
    C("filtroSindicato", tcText, "Filtros sindicatos"),
    C("filtroCargo", tcText, "Filtros cargos"),
    C("filtroFuncao", tcText, "Filtros funcções"),
    C("filtroGrupoPagamento", tcText, "Filtros grupos de pagamentos"),
    C("filtroTipoColaboradores", tcVarchar, 30, "Filtro tipo pessoas"),
    C("idFiltro", tcInt, "ID do filtro personalizado"),
    C("tipoProgressao", tcChar, 1, "Tipo da progressão (Tempo de serviço/Mérito)")
        .def("T")
        .chk("chk_cs_lote_prog_tipoProg")
        .list(putTipoProgresso),
    C("formaProgressao", tcChar, 1, "Forma de progressão (Horizontal/Vertical)")
        .def("H")
        .chk("chk_cs_lote_prog_formaProg")
        .list(putFormaProgresso),
    C("dataSalario", tcDate, "Data de alteração de salário"),
    C("dataReferenciaRegras", tcDate, "Data de referência regras de progressão"),
    C("aplicado", tcChar, 1, NN, "Lote já foi aplicado").def("0"),
    C("dataAplicado", tcDate, "Data de quando foi aplicado"),
};

// One person's line in a batch, holding the situation before and after: current class and step,
// the amount of advance, then the next class, step and salary. The results are stored and not
// derived by the database, so editing qtdAvanca alone leaves proximoStep, proximaClasse and
// proximoSalario at their old values; update them together. The salary defaults are written
// "0.0000" to match the four decimals of the column. The usuarioIncluiu and usuarioAlterou flags
// start at "0", so code handling a manual entry or edit has to set them.
constexpr Col c_cs_lote_pessoas_progressao[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID da pessoa da progressao"),
    C("idLoteProgressao", tcInt, NN, "ID do lote do reajuste"),
    C("pessoa_codTabSal", tcChar, 4, NN, "Código da tabela salarial usada"),
    C("numeroClasse", tcInt, NN, "Classe atual"),
    C("numeroStep", tcInt, NN, "Step atual"),
    C("qtdAvanca", tcInt, NN, "Quantidade de steps ou classe que avança"),
    C("proximoStep", tcInt, NN, "Próximo step"),
    C("proximaClasse", tcInt, NN, "Próxima classe"),
    C("usuarioIncluiu", tcChar, 1, NN, "Usuário incluiu o registro de progressão").def("0"),
    C("usuarioAlterou", tcChar, 1, NN, "Usuário alterou o registro de progressão").def("0"),
    C("salarioAnterior", tcDecimal, 15, 4, NN, "Salário de quando foi processado o lote").def("0.0000"),
    C("proximoSalario", tcDecimal, 15, 4, NN, "Novo salário do colaborador").def("0.0000"),
    C("validacao", tcInt, NN, "Validação por mérito"),
    C("tipoValidacao", tcChar, 1, "Tipo da validação por mérito"),
    C("classificacao", tcInt, NN, "Classificação do colaborador"),
    C("idValidacao", tcInt, "ID da validação das regras"),
    C("idMotivo", tcInt, "ID do motivo"),
    C("descTempoServico", tcVarchar, 10, "Texto do tempo de serviço"),
};

// Sort criteria for ranking the people in one batch. ordem gives the precedence of the criteria,
// while ordenacao gives the direction within one criterion: with ordem 1 and 2, the second only
// decides between people who tie on the first. No unique key covers batch and ordem, so equal
// values leave the precedence undefined.
constexpr Col c_cs_lote_progressao_class[] = {
    C("ID", tcAutoInt, "ID"),
    C("idLoteProgressao", tcInt, NN, "ID do lote do reajuste"),
    C("ordem", tcInt, NN, "Ordem de classificação"),
    C("tipo", tcChar, 1, NN, "Tipo de classificacao")
        .def("C")
        .chk("chk_cs_lote_prog_class_tipo")
        .list(putTipoClassificacaoSalarial),
    C("descricao", tcText, NN, "Descrição"),
    C("titulo", tcVarchar, 60, NN, "Título para exibição da coluna"),
    C("ordenacao", tcChar, 1, NN, "Ordenação").def("A").chk("chk_cs_lote_prog_class_ordena").list(putDirecionamento),
};

// Same criteria columns as the batch version, but owned by the general parameters, and without the
// checks and value lists on tipo and ordenacao. A value accepted here can still be refused when it
// is copied into a batch, where the checks apply.
constexpr Col c_cs_parametros_gerais_class[] = {
    C("ID", tcAutoInt, "ID"),
    C("idParametro", tcInt, NN, "ID do parâmetro"),
    C("ordem", tcInt, NN, "Ordem de classificação"),
    C("tipo", tcChar, 1, NN, "Tipo de classificacao").def("C"),
    C("descricao", tcText, NN, "Descrição"),
    C("titulo", tcVarchar, 60, NN, "Título para exibição da coluna"),
    C("ordenacao", tcChar, 1, NN, "Ordenação").def("A"),
};

} // namespace

// Adds this module's tables to the catalogue and keeps each resulting handle in the matching
// member of rh. fEstrutura is dereferenced at once, so it must already point to a live catalogue.
// The tables cargos, pessoas and fp_pessoas_composicaoSalario are looked up, not created, so they
// must have been registered earlier. Foreign keys name their targets as strings, which the
// compiler cannot check. Within the function, a table comes after those of its targets that are
// registered here; keep that order when inserting a new one.
void cargoSalarioTabelas(TEstruturaRH& rh)
{
    TDatabase& db = *rh.fEstrutura;
    // The pattern used for new tables: columns from an array, then keys and a log name, and
    // finally add(), whose result goes to the member in rh. Leaving out the assignment would leave
    // that member without its table. The log names here are at most 20 characters, so longer table
    // names are shortened for log(); a new table should follow suit.
    rh.cs_parametros_gerais = Tab(db, "cs_parametros_gerais", "Parametros Gerais de Cargos e Salarios")
                                  .campos(c_cs_parametros_gerais)
                                  .log("cs_parametros_gerais")
                                  .add();
    // Neither foreign key passes tfCascade, so both take the default rule of fk(). The training
    // links below do pass it for their owner, so the link tables do not all react alike when a
    // cargo changes.
    rh.cargo_habilidades = Tab(db, "cargo_habilidades", "Habilidades Atreladas aos Cargos")
                               .campos(c_cargo_habilidades)
                               .fk("codCargo", "cargos", "codigo")
                               .fk("idHabilidade", "tabela_Habilidades", "id")
                               .log("cargo_habilidades")
                               .add();
    rh.cargo_idiomas = Tab(db, "cargo_idiomas", "Idiomas Atrelados aos Cargos")
                           .campos(c_cargo_idiomas)
                           .fk("codCargo", "cargos", "codigo")
                           .fk("idIdioma", "tabela_Idiomas", "id")
                           .log("cargo_idiomas")
                           .add();
    // The log name is the table name without its last letter: cargo_caracteristicas has 21
    // characters, and the log name stops at 20.
    rh.cargo_caracteristicas = Tab(db, "cargo_caracteristicas", "Características dos Cargos")
                                   .campos(c_cargo_caracteristicas)
                                   .fk("codCargo", "cargos", "codigo")
                                   .fk("idCaracteristica", "tabela_Caracteristicas", "id")
                                   .log("cargo_caracteristica")
                                   .add();
    // The cascade is given on the cargo side only, so these rows follow their cargo, while the
    // course reference keeps the default rule. Putting tfCascade on the course as well would let a
    // change in the course catalogue reach into the cargo requirements.
    rh.cargos_formacoes = Tab(db, "cargos_formacoes", "Cargos da Formações")
                              .campos(c_cargos_formacoes)
                              .fk("codcargo", "cargos", "codigo", tfCascade)
                              .fk("idCursoFormacao", "tabela_cursosFormacao", "ID")
                              .log("cargos_formacoes")
                              .add();
    // Same split as for cargos: rows follow their function through the cascade, while the course
    // catalogue has no such effect. The column names passed to fk() must match the lower-case
    // spelling in the array.
    rh.funcao_formacoes = Tab(db, "funcao_formacoes", "Função da Formações")
                              .campos(c_funcao_formacoes)
                              .fk("codfuncao", "funcoes", "codigo", tfCascade)
                              .fk("idcursoformacao", "tabela_cursosFormacao", "ID")
                              .log("funcao_formacoes")
                              .add();
    rh.cargo_competencias = Tab(db, "cargo_competencias", "Competências Atreladas aos Cargos")
                                .campos(c_cargo_competencias)
                                .fk("codCargo", "cargos", "codigo")
                                .fk("idCompetencia", "tabela_competencias", "id")
                                .log("cargo_competencias")
                                .add();
    rh.funcao_habilidades = Tab(db, "funcao_habilidades", "Habilidades Atreladas às Funções")
                                .campos(c_funcao_habilidades)
                                .fk("codFuncao", "funcoes", "codigo")
                                .fk("idHabilidade", "tabela_Habilidades", "id")
                                .log("funcao_habilidades")
                                .add();
    rh.funcao_idiomas = Tab(db, "funcao_idiomas", "Idiomas Atrelados às Funções")
                            .campos(c_funcao_idiomas)
                            .fk("codFuncao", "funcoes", "codigo")
                            .fk("idIdioma", "tabela_Idiomas", "id")
                            .log("funcao_idiomas")
                            .add();
    rh.funcao_competencias = Tab(db, "funcao_competencias", "Competências Atreladas às Funções")
                                 .campos(c_funcao_competencias)
                                 .fk("codFuncao", "funcoes", "codigo")
                                 .fk("idCompetencia", "tabela_competencias", "id")
                                 .log("funcao_competencias")
                                 .add();
    // The references to the salary table and its class sit on nullable columns, so they are
    // checked only when a value is present; a row without its own pay rule is accepted. They are
    // two independent keys, so they do not verify that the class belongs to the salary table named
    // beside it.
    rh.cargos_departamentos = Tab(db, "cargos_departamentos", "Cargos por Departamento")
                                  .campos(c_cargos_departamentos)
                                  .fk("codCargo", "cargos", "codigo")
                                  .fk("codDepartamento", "departamentos", "codigo")
                                  .fk("codTabelaSalario", "cs_tabela_salarios", "codigo")
                                  .fk("idClasseTabela", "cs_salarios_steps", "id")
                                  .log("cargos_departamentos")
                                  .add();
    // Both parents cascade, so a limit follows its cargo and department row as well as its event.
    // This makes it the first table here to depend on one registered just before it, so the two
    // statements must not be swapped.
    rh.eventos_cargos_departamentos = Tab(db, "eventos_cargos_departamentos", "Eventos dos cargos por departamento")
                                          .campos(c_eventos_cargos_departamentos)
                                          .fk("idCargosDepartamentos", "cargos_departamentos", "id", tfCascade)
                                          .fk("CodEvento", "fp_eventos", "codigo", tfCascade)
                                          .log("eventos_cargos_depar")
                                          .add();
    // idCompetencia refers to competencias here, whereas cargo_competencias and
    // funcao_competencias use that column name for tabela_competencias. A join copied from those
    // tables would run but match unrelated ids. Event and competencia cascade; cargo and
    // department do not.
    rh.cs_autorizacao_criticas =
        Tab(db, "cs_autorizacao_criticas", "Críticas geradas pelo controle de cargo por departamento")
            .campos(c_cs_autorizacao_criticas)
            .fk("codCargo", "cargos", "codigo")
            .fk("codDepartamento", "departamentos", "codigo")
            .fk("CodEvento", "fp_eventos", "codigo", tfCascade)
            .fk("idCompetencia", "competencias", "id", tfCascade)
            .log("cs_autor_crit")
            .add();
    // No foreign key leads to the live salary table, so a snapshot is not bound to the row it was
    // taken from. That keeps old versions readable after the live table is changed or removed, and
    // it means a join on codigo may find nothing.
    rh.cs_tabela_salarios_Historicos = Tab(db, "cs_tabela_salarios_Historicos", "Tabela Salarial")
                                           .campos(c_cs_tabela_salarios_Historicos)
                                           .log("cs_tabela_salarios_h")
                                           .add();
    // The single foreign key goes to the snapshot header. codTabelaSalario is a copied code
    // without a key, so select the steps of one version through idTabelaSalarioHistorico, not
    // through the code.
    rh.cs_salarios_steps_Historicos =
        Tab(db, "cs_salarios_steps_Historicos", "Tabela de Historico das faixas salariais")
            .campos(c_cs_salarios_steps_Historicos)
            .fk("idTabelaSalarioHistorico", "cs_tabela_salarios_Historicos", "id")
            .log("cs_salarios_steps_hi")
            .add();
    // Extends a table that is already in the catalogue, so the chain ends without add(); calling
    // it would register cargos again. The columns come before the foreign keys that use them. None
    // of the four is marked NN or given a default, so existing cargos stay valid with null in
    // them.
    Tab(db, db.getTabela("cargos"))
        .campo(C("codTabelaSalario", tcChar, 4, "Código da Tabela Salarial"))
        .campo(C("idHorarioTrabalho", tcInt, "Horário de Trabalho"))
        .campo(C("idCargaHoraria", tcInt, "Carga Horária"))
        .campo(C("idClasseTabela", tcInt, "ID da Tabela de Salários"))
        .fk("codTabelaSalario", "cs_tabela_salarios", "codigo")
        .fk("idHorarioTrabalho", "horariotrabalho", "id")
        .fk("idCargaHoraria", "cargahoraria", "id")
        .fk("idClasseTabela", "cs_salarios_steps", "id");
    // Only adds references: codTabelaSalario and idClasseTabela are not declared here, so the
    // definition of pessoas must already contain both columns. The keys are added in this module
    // because their targets belong to the salary structure.
    Tab(db, db.getTabela("pessoas"))
        .fk("codTabelaSalario", "cs_tabela_salarios", "codigo")
        .fk("idClasseTabela", "cs_salarios_steps", "ID");
    // The key is a typed code instead of an automatic id, so it is named explicitly with pk(). The
    // tables for bonuses and promotion rules are handled the same way.
    rh.cs_quadros =
        Tab(db, "cs_quadros", "Tabela de Quadros").campos(c_cs_quadros).pk("codigo").log("cs_quadros").add();
    // Two keys go to pessoas, so a query that needs both names has to join that table twice. The
    // index names are made of the column followed by the start of the table name, cut at 26
    // characters: idPessoaOcupante has 16, which leaves 10 for cs_quadroP. Use the same scheme for
    // new indexes, as a bare column name would clash with others like it.
    rh.cs_quadroPosicoes = Tab(db, "cs_quadroPosicoes", "Tabela Quadro de Posições")
                               .campos(c_cs_quadroPosicoes)
                               .fk("codHierarquia", "hierarquias", "codigo")
                               .fk("codDepartamento", "departamentos", "codigo")
                               .fk("codCargo", "cargos", "codigo")
                               .fk("idPessoaOcupante", "pessoas", "id")
                               .fk("idPessoaAnterior", "pessoas", "id")
                               .idx("idPessoaOcupante", "idPessoaOcupantecs_quadroP")
                               .idx("idPessoaAnterior", "idPessoaAnteriorcs_quadroP")
                               .log("cs_quadroposicoes")
                               .add();
    rh.cs_tabela_empresas = Tab(db, "cs_tabela_empresas", "Tabela de Empresas")
                                .campos(c_cs_tabela_empresas)
                                .fk("codMunicipio", "tabela_municipios", "codigo")
                                .log("cs_tabela_empresas")
                                .add();
    // The index name follows the 26-character scheme: idPessoaResponsavel takes 19, leaving 7 for
    // cs_pesq. Register this table before the three survey detail tables, which refer to its id.
    rh.cs_pesquisas = Tab(db, "cs_pesquisas", "Tabela de Pesquisas Salariais")
                          .campos(c_cs_pesquisas)
                          .fk("idPessoaResponsavel", "pessoas", "id")
                          .idx("idPessoaResponsavel", "idPessoaResponsavelcs_pesq")
                          .log("cs_pesquisas")
                          .add();
    rh.cs_pesquisas_cargos = Tab(db, "cs_pesquisas_cargos", "Tabela de Cargos das Pesquisas")
                                 .campos(c_cs_pesquisas_cargos)
                                 .fk("idPesquisa", "cs_pesquisas", "id")
                                 .fk("codCargo", "cargos", "codigo")
                                 .log("cs_pesquisas_cargos")
                                 .add();
    rh.cs_pesquisas_empresas = Tab(db, "cs_pesquisas_empresas", "Tabela de Empresas das Pesquisas")
                                   .campos(c_cs_pesquisas_empresas)
                                   .fk("idEmpresa", "cs_tabela_empresas", "id")
                                   .fk("idPesquisa", "cs_pesquisas", "id")
                                   .log("cs_pesquisas_empresa")
                                   .add();
    // Depends on both the survey and the company tables above. None of the three keys cascades, so
    // before a survey is removed, its values, cargos and companies have to be considered
    // separately.
    rh.cs_pesquisas_valores = Tab(db, "cs_pesquisas_valores", "Tabela de Valores das Pesquisas")
                                  .campos(c_cs_pesquisas_valores)
                                  .fk("idPesquisa", "cs_pesquisas", "id")
                                  .fk("idEmpresa", "cs_tabela_empresas", "id")
                                  .fk("codCargo", "cargos", "codigo")
                                  .log("cs_pesquisas_valores")
                                  .add();
    rh.cs_tabela_graus =
        Tab(db, "cs_tabela_graus", "Tabela de graus dos cargos").campos(c_cs_tabela_graus).log("cs_tabela_graus").add();
    // Both event columns refer to the same event table, but only the first is required; the second
    // key is checked when a value is present. The explicit pk() on codigo gives the next table a
    // key to refer to.
    rh.cs_tabela_gratificacoes = Tab(db, "cs_tabela_gratificacoes", "Tabela de gratificações")
                                     .campos(c_cs_tabela_gratificacoes)
                                     .pk("codigo")
                                     .fk("eventoGratificacao", "fp_eventos", "codigo")
                                     .fk("eventoIncorporado", "fp_eventos", "codigo")
                                     .log("cs_tabela_gratificac")
                                     .add();
    // The unique pair allows one row for a function and bonus, whatever its inativo value. If
    // function "0001" already has an inactive row for bonus "0002", inserting a new one fails;
    // reactivate or change the existing row instead.
    rh.cs_gratificacoes_funcoes = Tab(db, "cs_gratificacoes_funcoes", "Gratificações por função")
                                      .campos(c_cs_gratificacoes_funcoes)
                                      .fk("codFuncao", "funcoes", "codigo")
                                      .fk("codGratificacao", "cs_tabela_gratificacoes", "codigo")
                                      .fk("codTabelaSalarial", "cs_tabela_salarios", "codigo")
                                      .fk("idClasseTabela", "cs_salarios_steps", "id")
                                      .unq("codFuncao, codGratificacao")
                                      .log("cs_gratificacoes_fun")
                                      .add();
    // Has to come after cs_gratificacoes_funcoes, the target of its foreign key. Both columns are
    // nullable, so salary entries that have nothing to do with a bonus remain valid. idMotivo is
    // added without a key, so its value is not verified here.
    Tab(db, db.getTabela("fp_pessoas_composicaoSalario"))
        .campo(C("idGratificacaoFuncao", tcInt, "ID da gratificação da função"))
        .campo(C("idMotivo", tcInt, "ID do motivo"))
        .fk("idGratificacaoFuncao", "cs_gratificacoes_funcoes", "id");
    // The history keeps the event code and value itself, so it stays usable when
    // idGratificacaoFuncao is null. The index on idPessoa serves lookups by person, and its name
    // again stops at 26 characters: 8 for the column and 18 for the table.
    rh.cs_historico_gratificacoes = Tab(db, "cs_historico_gratificacoes", "Composição salarial")
                                        .campos(c_cs_historico_gratificacoes)
                                        .fk("evento", "fp_eventos", "codigo")
                                        .fk("idPessoa", "pessoas", "id")
                                        .fk("idGratificacaoFuncao", "cs_gratificacoes_funcoes", "id")
                                        .idx("idPessoa", "idPessoacs_historico_grati")
                                        .log("cs_historico_gratifi")
                                        .add();
    // Register this before the tables that attach rules or record their results, since codRegra in
    // them refers to the codigo declared as the key here. The history tables hold the code without
    // such a key.
    rh.cs_regras_promocao = Tab(db, "cs_regras_promocao", "Regras para promoção")
                                .campos(c_cs_regras_promocao)
                                .pk("codigo")
                                .log("cs_regras_promocao")
                                .add();
    rh.cs_regras_validacoes_pessoas = Tab(db, "cs_regras_validacoes_pessoas", "Validações das regras")
                                          .campos(c_cs_regras_validacoes_pessoas)
                                          .fk("idPessoa", "pessoas", "id")
                                          .fk("idusuario", "usuarios", "id")
                                          .idx("idPessoa", "idPessoacs_regras_validaco")
                                          .log("cs_regras_va_pessoas")
                                          .add();
    // Detail lines cascade with their validation header, since they have no meaning without it.
    // The rule reference does not cascade, so removing a rule from the catalogue is not passed on
    // to recorded results.
    rh.cs_regras_validacoes_detalhes = Tab(db, "cs_regras_validacoes_detalhes", "Validações das regras - Detalhes")
                                           .campos(c_cs_regras_validacoes_detalhes)
                                           .fk("idValidacao", "cs_regras_validacoes_pessoas", "id", tfCascade)
                                           .fk("codRegra", "cs_regras_promocao", "codigo")
                                           .log("cs_regras_va_detalhe")
                                           .add();
    // Rules set for a single cargo. The keys check that the cargo and the rule exist, but not that
    // a family carries the same rule; the herdado value is only a mark and links to no source row.
    rh.cs_regras_promocaoCargo = Tab(db, "cs_regras_promocaoCargo", "Regras para promoção do cargo")
                                     .campos(c_cs_regras_promocaoCargo)
                                     .fk("codCargo", "cargos", "codigo")
                                     .fk("codRegra", "cs_regras_promocao", "codigo")
                                     .log("cs_regras_promocaoca")
                                     .add();
    // The owner is a family from cs_familias_cargos, so a rule stored here does not reach a single
    // cargo through any key. Code that evaluates one cargo has to resolve its family itself or
    // work from copied rows.
    rh.cs_fam_regras_promocaoCargo = Tab(db, "cs_fam_regras_promocaoCargo", "Regras para promoção da família do cargo")
                                         .campos(c_cs_fam_regras_promocaoCargo)
                                         .fk("codFamCargo", "cs_familias_cargos", "codigo")
                                         .fk("codRegra", "cs_regras_promocao", "codigo")
                                         .log("cs_fam_reg_pro_cargo")
                                         .add();
    rh.cs_regras_promocaoFuncao = Tab(db, "cs_regras_promocaoFuncao", "Regras para promoção da função")
                                      .campos(c_cs_regras_promocaoFuncao)
                                      .fk("codFuncao", "funcoes", "codigo")
                                      .fk("codRegra", "cs_regras_promocao", "codigo")
                                      .log("cs_regras_promocaofu")
                                      .add();
    rh.cs_fam_regras_promocaoFuncao =
        Tab(db, "cs_fam_regras_promocaoFuncao", "Regras para promoção da família da função")
            .campos(c_cs_fam_regras_promocaoFuncao)
            .fk("codFamFuncao", "cs_familias_funcoes", "codigo")
            .fk("codRegra", "cs_regras_promocao", "codigo")
            .log("cs_fam_reg_pro_funca")
            .add();
    // The live horizontal rules refer both to the salary table and to the rule catalogue, so an
    // unknown code is refused. The history version below drops both of these checks.
    rh.cs_sal_regras_Horizontais = Tab(db, "cs_sal_regras_horizontais", "Regras para promoção horizontal")
                                       .campos(c_cs_sal_regras_horizontais)
                                       .fk("codSalario", "cs_tabela_salarios", "codigo")
                                       .fk("codRegra", "cs_regras_promocao", "codigo")
                                       .log("cs_sal_regras_horizo")
                                       .add();
    // Only the snapshot header is a foreign key. codSalario and codRegra are kept as plain copies,
    // so a rule can leave the catalogue without being blocked by old snapshots, and a reader must
    // expect codes with no match.
    rh.cs_sal_regras_hor_Historicos = Tab(db, "cs_sal_regras_hor_Historicos", "Regras para promoção horizontal")
                                          .campos(c_cs_sal_regras_hor_Historicos)
                                          .fk("idTabelaSalarioHistorico", "cs_tabela_salarios_Historicos", "id")
                                          .log("cs_sal_regras_hor_hi")
                                          .add();
    // Takes the column array of the horizontal rules on purpose of its equal layout; only the
    // table, title and log name differ. Nothing in a row tells the direction, so it is known
    // solely from which of the two tables the row sits in.
    rh.cs_sal_regras_Verticais = Tab(db, "cs_sal_regras_verticais", "Regras para promoção vertical")
                                     .campos(c_cs_sal_regras_horizontais)
                                     .fk("codSalario", "cs_tabela_salarios", "codigo")
                                     .fk("codRegra", "cs_regras_promocao", "codigo")
                                     .log("cs_sal_regras_vertic")
                                     .add();
    // Uses its own array, unlike the live pair, which shares one. A column added to the live rules
    // therefore has to be added to both history arrays as well, or snapshots will lose that value.
    rh.cs_sal_regras_Ver_Historicos = Tab(db, "cs_sal_regras_ver_Historicos", "Regras para promoção vertical")
                                          .campos(c_cs_sal_regras_ver_Historicos)
                                          .fk("idTabelaSalarioHistorico", "cs_tabela_salarios_Historicos", "id")
                                          .log("cs_sal_regras_ver_hi")
                                          .add();
    // Must precede the two tables that hang on the batch. The custom filter is optional, so a
    // batch can work from its text filters alone.
    rh.cs_lote_progressao = Tab(db, "cs_lote_progressao", "Tabela de lote de progressao salarial")
                                .campos(c_cs_lote_progressao)
                                .fk("idFiltro", "filtros", "id")
                                .log("cs_lote_progressao")
                                .add();
    // Lines cascade with their batch, but the validation they point to does not belong to it:
    // idValidacao is a nullable reference without a cascade, so removing a batch leaves the
    // validation records in place. The person reference has no cascade either.
    rh.cs_lote_pessoas_progressao =
        Tab(db, "cs_lote_pessoas_progressao", "Tabela de itens do lote de progressao salarial")
            .campos(c_cs_lote_pessoas_progressao)
            .fk("idPessoa", "pessoas", "id")
            .fk("idLoteProgressao", "cs_lote_progressao", "id", tfCascade)
            .fk("pessoa_codTabSal", "cs_tabela_salarios", "codigo")
            .fk("idValidacao", "cs_regras_validacoes_pessoas", "id")
            .fk("idMotivo", "cs_tabela_motivos", "id")
            .idx("idPessoa", "idPessoacs_lote_pessoas_pr")
            .log("cs_lote_pessoas_prog")
            .add();
    // The criteria cascade with the batch, so each batch owns its ranking rules and changing them
    // does not affect another batch or the defaults.
    rh.cs_lote_progressao_class =
        Tab(db, "cs_lote_progressao_class", "Tabela de ordem de classificação do lote de progressão salarial")
            .campos(c_cs_lote_progressao_class)
            .fk("idLoteProgressao", "cs_lote_progressao", "id", tfCascade)
            .log("cs_lote_progressao_c")
            .add();
    // Default criteria tied by cascade to the general parameters registered first in this
    // function. No key connects them to the batch criteria, so a later change to the defaults
    // leaves existing batches as they are.
    rh.cs_parametros_gerais_class = Tab(db, "cs_parametros_gerais_class", "Tabela de ordem de classificação padrão")
                                        .campos(c_cs_parametros_gerais_class)
                                        .fk("idParametro", "cs_parametros_gerais", "id", tfCascade)
                                        .log("cs_para_gerais_class")
                                        .add();
}
