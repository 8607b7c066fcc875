// The public-sector payroll export tables.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Describes the tables behind the SAGRES public payroll files and registers them in the database
// object. Ten of them hold monthly data on people, jobs, payroll and workplaces, marked by mes,
// ano and competencia13 and stored as plain values without foreign keys. The pe_corr tables form a
// tree: a correction batch owns items, generated files and history, and an item owns fields.
// fp_sagres_recursos stands apart and ties funding sources to departments and cost centres.
// sagresTabelas turns each list into one Tab chain, parents before children, and keeps the results
// in TEstruturaRH.
constexpr Col c_fp_sagres_servidor[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("idpessoa", tcInt, 11, NN, "Id do colaborador"),
    C("cpf", tcVarchar, 11, NN, "CPF colaborador"),
    C("nome", tcVarchar, 255, NN, "Nome colaborador"),
    C("end_logradouro", tcVarchar, 255, NN, "End. logradouro colaborador"),
    C("end_numero", tcVarchar, 15, NN, "End. núm colaborador"),
    C("end_complemento", tcVarchar, 255, "End. complemento colaborador"),
    C("end_bairro", tcVarchar, 255, NN, "Bairro colaborador"),
    C("end_cep", tcVarchar, 8, NN, "CEP colaborador"),
    C("codMunicipio", tcVarchar, 7, NN, "Cód município"),
    C("end_uf", tcChar, 2, NN, "UF colaborador"),
    C("fone_Numero", tcVarchar, 15, "Núm telefone colaborador"),
    C("celular_Numero", tcVarchar, 15, "Núm celular colaborador"),
    C("escolaridade", tcChar, 1, NN, "Código sagres da escolaridade "),
    C("codBanco", tcChar, 3, NN, "Código banco"),
    C("codAgencia", tcChar, 10, NN, "Cód agência"),
    C("contaCorrente_Numero", tcVarchar, 12, NN, "Conta número colaborador"),
    C("rg_Numero", tcVarchar, 15, NN, "RG número colaborador"),
    C("rg_Orgao", tcVarchar, 15, NN, "RG orgão exp colaborador"),
    C("rg_uf", tcChar, 2, "RG UF"),
    C("dataNascimento", tcDate, "Dt nascimento colaborador"),
    C("sexo", tcChar, 1, "Sexo colaborador"),
    C("eleitor_Numero", tcVarchar, 15, "Eleitor número colaborador"),
    C("conselho_Numero", tcVarchar, 10, "Núm conselho colaborador"),
    C("conselho_Nome", tcVarchar, 255, "Nome conselho colaborador"),
    C("conselho_uf", tcVarchar, 2, "UF conselho colaborador"),
    C("cpfPai", tcVarchar, 11, "CPF do pai"),
    C("nomePai", tcVarchar, 255, "Nome Pai colaborador"),
    C("cpfMae", tcVarchar, 11, "CPF da mãe"),
    C("nomeMae", tcVarchar, 255, "Nome Mãe colaborador"),
    C("estadoCivil", tcChar, 1, NN, "Estado civil colaborador"),
    C("mes", tcInt, 2, NN, "Mês da competência"),
    C("ano", tcInt, 4, NN, "Ano da competência"),
    C("competencia13", tcChar, 1, NN, "Competência 13"),
};

// A row stands for an employment, not a person: someone with two jobs has one CPF, two values of
// codColaborador and so two rows for the month. The three pub_ columns describe the employee a
// pension comes from and stay null for other people.
constexpr Col c_fp_sagres_vinculo[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("idpessoa", tcInt, 11, NN, "Id do colaborador"),
    C("cpfColaborador", tcVarchar, 11, NN, "CPF colaborador"),
    C("codColaborador", tcVarchar, 15, NN, "Cód colaborador"),
    C("codCargo", tcVarchar, 8, NN, "Cód cargo colaborador"),
    C("tipovinculo", tcChar, 2, NN, "Tipo de vínculo para o SAGRES"),
    C("dataAdmissao", tcDate, NN, "Dt admissão colaborador"),
    C("pub_codServOrigem", tcVarchar, 15, "Código do servidor que originou o pensionista"),
    C("pub_nomeServOrigem", tcVarchar, 255, "Nome do servidor que originou o pensionista"),
    C("pub_cpfservOrigem", tcVarchar, 11, "CPF do servidor que originou o pensionista"),
    C("mes", tcInt, 2, NN, "Mês da competência"),
    C("ano", tcInt, 4, NN, "Ano da competência"),
    C("competencia13", tcChar, 1, NN, "Competência 13"),
};

// Totals of one payroll run per employment. December and the thirteenth salary can share mes and
// ano, so a query must also filter on competencia13 and, where runs differ, on processo. Amounts
// that are NN without a default, such as bcPrevidencia, must be written as 0 when there is nothing
// to report. Rates have two decimals: 7.5 is kept as 7.50, but written as the fraction 0.075 it
// would lose its third decimal.
constexpr Col c_fp_sagres_folha[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("idpessoa", tcInt, 11, NN, "Id do colaborador"),
    C("cpfColaborador", tcChar, 11, NN, "CPF do colaborador"),
    C("codColaborador", tcChar, 15, NN, "Código do colaborador"),
    C("codCargo", tcVarchar, 15, NN, "Código do cargo do colaborador"),
    C("tipovinculo", tcChar, 2, "Tipo de vínculo para o SAGRES"),
    C("dataAdmissao", tcDate, "Dt admissão colaborador"),
    C("mes", tcInt, 2, NN, "Mês da competência"),
    C("ano", tcInt, 4, NN, "Ano da competência"),
    C("competencia13", tcChar, 1, NN, "Competência 13"),
    C("processo", tcChar, 3, NN, "Tipo de processo"),
    C("tipoFolha", tcChar, 1, "Tipo de folha do sagres"),
    C("fonteRecurso", tcChar, 1, "Fonte de recurso"),
    C("vencimentoBase", tcDecimal, 13, 2, "Vencimento base"),
    C("bcPrevidencia", tcDecimal, 13, 2, NN, "Base de cálculo da contr. previdenciária"),
    C("bcPreviPatronal", tcDecimal, 13, 2, "Base de cálculo prev. patronal"),
    C("bcIRRF", tcDecimal, 13, 2, NN, "Base de cálculo do imposto de renda").def("0"),
    C("aliDescPrevServidor", tcDecimal, 13, 2, "Aliquota de desconto prev. servidor").def("0"),
    C("aliDescPrevPatronal", tcDecimal, 13, 2, "Aliquota de desconto prev. patronal").def("0"),
    C("valorPrevidencia", tcDecimal, 13, 2, NN, "Valor da contribuição previdenciária"),
    C("cargaHorariaSemanal", tcChar, 3, NN, "Carga horária semanal"),
    C("remuneracaoTotal", tcDecimal, 13, 2, NN, "Remuneração total"),
    C("remuneracaoLiquida", tcDecimal, 13, 2, NN, "Remuneração líquida"),
};

// Holds the single earnings and deductions behind a row of c_fp_sagres_folha, one event per row,
// and repeats the employment and month columns so the two can be matched. Three event codes sit
// side by side: codEvento is required, while codEventoFP and codEventoTCE may be null, so do not
// join on the last two without allowing for gaps.
constexpr Col c_fp_sagres_calculado[] = {
    C("id", tcAutoInt, NN, "id"),
    C("idpessoa", tcInt, 11, NN, "Id do colaborador"),
    C("cpfColaborador", tcChar, 11, NN, "CPF do colaborador"),
    C("codColaborador", tcChar, 15, NN, "Código do colaborador"),
    C("codCargo", tcVarchar, 15, NN, "Código do cargo do colaborador"),
    C("tipovinculo", tcChar, 2, "Tipo de vínculo para o SAGRES"),
    C("dataAdmissao", tcDate, "Dt admissão colaborador"),
    C("tipoFolha", tcChar, 1, "Tipo de folha do sagres"),
    C("mes", tcInt, 2, NN, "Mês da competência"),
    C("ano", tcInt, 4, NN, "Ano da competência"),
    C("competencia13", tcChar, 1, NN, "Competência 13"),
    C("processo", tcChar, 3, NN, "Tipo de processo"),
    C("codEvento", tcChar, 15, NN, "Código do evento do colaborador"),
    C("nomeEvento", tcVarchar, 255, "Nome do evento do colaborador"),
    C("codEventoFP", tcChar, 4, "Código do evento do KV9"),
    C("valor", tcDecimal, 13, 2, NN, "Valor do evento do colaborador"),
    C("codEventoTCE", tcChar, 6, "Código do evento padrão do TCE"),
    C("fonteRecurso", tcChar, 1, "Fonte de recurso"),
};

// Jobs are stored again for each month, so a later change of name or base salary leaves the rows
// of past months as they were. codCargo takes 8 characters here and 15 in the payroll lists, so a
// code has to fit in 8 to be found from both sides.
constexpr Col c_fp_sagres_cargos[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("codCargo", tcVarchar, 8, NN, "Código do cargo"),
    C("nomeCargo", tcVarchar, 255, "Nome do cargo"),
    C("escolaridadeMinima", tcChar, 1, "Escolaridade mínima exigida"),
    C("cargaHorariaSemanal", tcChar, 3, "Carga horária semanal"),
    C("mes", tcInt, 2, NN, "Mês da competência"),
    C("ano", tcInt, 4, NN, "Ano da competência"),
    C("processo", tcChar, 3, "Tipo de processo"),
    C("competencia13", tcChar, 1, NN, "Competência 13"),
    C("cbocodigo", tcChar, 6, "Código do cbo"),
    C("numeroLei", tcVarchar, 255, "Número da lei de criação"),
    C("vencimentoBase", tcDecimal, 13, 2, "Vencimento base"),
};

// Several rows may share one codCargo, one for each class, level and band. vencimentoBase here
// belongs to the class, whereas the column of the same name in c_fp_sagres_cargos belongs to the
// job as a whole; both may be null.
constexpr Col c_fp_sagres_classes[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("codCargo", tcVarchar, 8, NN, "Código do cargo"),
    C("codClasseNivelFaixa", tcVarchar, 20, NN, "Código da Classe, Nível e faixa"),
    C("nomeClasseNivelFaixa", tcVarchar, 200, "Nome da Classe, Nível e faixa"),
    C("vencimentoBase", tcDecimal, 13, 2, "Vencimento base ou salário"),
    C("mes", tcInt, 2, NN, "Mês da competência"),
    C("ano", tcInt, 4, NN, "Ano da competência"),
    C("competencia13", tcChar, 1, NN, "Competência 13"),
};

// Each row records a personnel act with its date, so an employee may have several in one month.
// Columns such as data_obito, motivoInativacao and origemUG fit certain acts and stay null for
// others. codClasseNivelFaixa is tcChar here and tcVarchar in c_fp_sagres_classes: where the
// database returns CHAR values with trailing blanks, trim them before comparing in program code.
constexpr Col c_fp_sagres_funcional[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("idpessoa", tcInt, 11, NN, "Id do colaborador"),
    C("cpfColaborador", tcChar, 11, "CPF do colaborador"),
    C("codColaborador", tcChar, 15, NN, "Código do colaborador"),
    C("codCargo", tcVarchar, 8, NN, "Código do cargo"),
    C("dataAdmissao", tcDate, "Data de admissão do colaborador"),
    C("tipoAtoPessoal", tcChar, 3, "Tipo de ato pessoal"),
    C("dataFuncional", tcDate, "Data de movimentação funcional"),
    C("codClasseNivelFaixa", tcChar, 20, "Código da classe, nível e faixa"),
    C("regimePrevidenciario", tcChar, 1, "Tipo de regime previdenciário"),
    C("regimeTrabalho", tcChar, 1, "Tipo de regime de trabalho"),
    C("lotacao", tcVarchar, 15, "Código da lotação"),
    C("motivoInativacao", tcChar, 1, "Motivo da inativação"),
    C("tipoVinculoPublico", tcChar, 2, "Tipo de vínculo público"),
    C("data_obito", tcDate, "Data de óbito"),
    C("mes", tcInt, 2, NN, "Mês da competência"),
    C("ano", tcInt, 4, NN, "Ano da competência"),
    C("competencia13", tcChar, 1, NN, "Competência 13"),
    C("origemUG", tcChar, 6, "Código da unidade gestora de origem"),
    C("matriculaOrigem", tcChar, 15, "Matrícula de origem"),
    C("descAtoPessoal", tcVarchar, 100, "Descrição para tipo de ato pessoal"),
};

// Address, phone and bank data as of data_alteracao. Some columns are narrower than in
// c_fp_sagres_servidor: numero takes 6 characters against 15, and bairro 50 against 255. A value
// that fits there may need shortening before it is written here.
constexpr Col c_fp_sagres_pessoal[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("idpessoa", tcInt, 11, NN, "Id do colaborador"),
    C("codColaborador", tcChar, 15, NN, "Código do colaborador"),
    C("cpfColaborador", tcChar, 11, "CPF do colaborador"),
    C("logradouro", tcVarchar, 255, "Logradouro"),
    C("numero", tcVarchar, 6, "Numero"),
    C("complemento", tcVarchar, 50, "Complemento"),
    C("bairro", tcVarchar, 50, "Bairro"),
    C("cep", tcChar, 8, "CEP"),
    C("municipio", tcVarchar, 50, "Município"),
    C("estado", tcChar, 2, "UF"),
    C("fone_fixo", tcChar, 10, "Telefone fixo"),
    C("fone_celular", tcChar, 10, "Telefone celular"),
    C("escolaridade", tcChar, 1, "Escolaridade"),
    C("data_alteracao", tcDate, "Data de alteração"),
    C("banco", tcChar, 3, "Código bancário"),
    C("agencia", tcVarchar, 6, "Agência bancária"),
    C("conta", tcVarchar, 12, "Conta bancária"),
    C("mes", tcInt, 2, NN, "Mês da competência"),
    C("ano", tcInt, 4, NN, "Ano da competência"),
    C("competencia13", tcChar, 1, NN, "Competência 13"),
};

// Two CPF columns must not be mixed up: cpf is the dependent's, cpfColaborador the employee's. The
// row has no idpessoa, so the way back to the employee is codColaborador. iddependente is
// required, but the dependent's CPF may be null, so use the id to tell dependents apart.
constexpr Col c_fp_sagres_dependentes[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("iddependente", tcInt, 11, NN, "Id do dependente"),
    C("cpfColaborador", tcChar, 11, "CPF do colaborador"),
    C("codColaborador", tcChar, 15, NN, "Código do colaborador"),
    C("codCargo", tcVarchar, 8, "Código do cargo"),
    C("dataAdmissao", tcDate, "Data de admissão do colaborador"),
    C("tipoVinculoPublico", tcChar, 2, "Tipo de vínculo público"),
    C("cpf", tcChar, 11, "CPF do dependente"),
    C("nome", tcVarchar, 80, "Nome do dependente"),
    C("dataNascimento", tcDate, "Data de Nascimento"),
    C("grauParentesco", tcChar, 1, "Grau de parentesco"),
    C("dataInclusao", tcDate, "Data de inclusão"),
    C("mes", tcInt, 2, NN, "Mês da competência"),
    C("ano", tcInt, 4, NN, "Ano da competência"),
    C("competencia13", tcChar, 1, NN, "Competência 13"),
};

// The name is stored with the month: a workplace renamed in May keeps its old name in the April
// rows. Read the name for the month being exported, not from any row with the same codLotacao.
constexpr Col c_fp_sagres_lotacao[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("codLotacao", tcChar, 15, NN, "Código da lotação"),
    C("nomeLotacao", tcVarchar, 255, "Nome do lotação"),
    C("mes", tcInt, 2, NN, "Mês da competência"),
    C("ano", tcInt, 4, NN, "Ano da competência"),
    C("competencia13", tcChar, 1, NN, "Competência 13"),
};

// Has no month columns, unlike the lists above, so a changed row counts for whatever month is
// exported next. Department and cost centre are both optional, so a source can be tied to either
// of them, to both or to neither.
constexpr Col c_fp_sagres_recursos[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("origem", tcChar, 1, NN, "Origem da fonte de recurso"),
    C("tipo", tcInt, 3, NN, "Tipo da fonte de recurso"),
    C("codDepartamento", tcVarchar, 13, "Código do departamento do recurso"),
    C("codCentroCusto", tcVarchar, 25, "Código do centro de custo do recurso"),
};

// Head of a correction batch. An insert may leave out status and dataCadastro, which then take "D"
// and the current time. dataGeracao has no default and may be null, so a batch can be saved before
// its files exist. mesReferencia and anoReferencia name the month being corrected, which need not
// be the month of dataCadastro.
constexpr Col c_fp_sagres_pe_corr[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("codigoUJ", tcVarchar, 6, NN, "Codigo da unidade jurisdicionada"),
    C("mesReferencia", tcInt, 2, NN, "Mes de referencia da correcao"),
    C("anoReferencia", tcInt, 4, NN, "Ano de referencia da correcao"),
    C("descricao", tcVarchar, 255, "Descricao da remessa de correcao"),
    C("status", tcChar, 1, NN, "Status da remessa de correcao").def("D"),
    C("dataCadastro", tcTimeStamp, NN, "Data de cadastro da remessa").def("NOW"),
    C("usuarioCadastro", tcVarchar, 50, "Usuario que cadastrou a remessa"),
    C("dataGeracao", tcTimeStamp, "Data de geracao dos arquivos"),
    C("observacao", tcText, "Observacao da remessa de correcao"),
};

// One list serves corrections to any SAGRES table, named in tabelaSagres, so the columns that
// identify the record are all optional: a job needs codigoCargo but no CPF, an employment needs
// both. The code that fills an item has to see that the right ones are present. operacao has no
// default and must be chosen. ordem may be null, and databases differ on whether nulls sort first
// or last.
constexpr Col c_fp_sagres_pe_corr_item[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("idCorrecao", tcInt, 11, NN, "ID da remessa de correcao"),
    C("tabelaSagres", tcVarchar, 30, NN, "Tabela/arquivo SAGRES a ser corrigido"),
    C("operacao", tcChar, 1, NN, "Operacao da correcao"),
    C("idPessoa", tcInt, 11, "ID do colaborador relacionado"),
    C("cpfServidor", tcChar, 11, "CPF do servidor da correcao"),
    C("nomeServidor", tcVarchar, 255, "Nome do servidor para consulta"),
    C("matricula", tcVarchar, 15, "Matricula do vinculo da correcao"),
    C("codigoCargo", tcVarchar, 30, "Codigo do cargo da correcao"),
    C("tipoVinculo", tcInt, 2, "Tipo de vinculo da correcao"),
    C("dataAdmissao", tcDate, "Data de admissao da correcao"),
    C("chaveResumo", tcVarchar, 500, "Resumo da chave do item de correcao"),
    C("status", tcChar, 1, NN, "Status do item da correcao").def("D"),
    C("ordem", tcInt, 6, "Ordem de geracao do item"),
    C("observacao", tcText, "Observacao do item da correcao"),
};

// Stores an item as one row per field, so a new layout field needs a new row and no new column.
// Values of every type are kept as text in valorCampo, with tipoCampo as an optional hint for
// reading them back. ordem is numeric and required because it sets the sequence in the XML: 10
// sorts after 9, which it would not do as text.
constexpr Col c_fp_sagres_pe_corr_campo[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("idItem", tcInt, 11, NN, "ID do item da remessa de correcao"),
    C("grupoValor", tcChar, 1, NN, "Grupo do valor da correcao"),
    C("nomeCampo", tcVarchar, 60, NN, "Nome do campo no layout SAGRES"),
    C("valorCampo", tcVarchar, 1000, "Valor do campo no layout SAGRES"),
    C("tipoCampo", tcChar, 1, "Tipo do campo no layout SAGRES"),
    C("ordem", tcInt, 6, NN, "Ordem do campo no XML"),
};

// Content and path are both optional, so a reader must check which of them is filled before using
// it. hashXML takes 64 characters; at two hexadecimal digits per byte that is room for a 32-byte
// hash. If conteudoXML is changed, the hash has to be computed again or the two no longer agree.
constexpr Col c_fp_sagres_pe_corr_arq[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("idCorrecao", tcInt, 11, NN, "ID da remessa de correcao"),
    C("tabelaSagres", tcVarchar, 30, NN, "Tabela/arquivo SAGRES gerado"),
    C("nomeArquivo", tcVarchar, 100, NN, "Nome do arquivo XML gerado"),
    C("conteudoXML", tcText, "Conteudo XML gerado"),
    C("hashXML", tcVarchar, 64, "Hash do conteudo XML gerado"),
    C("caminhoArquivo", tcVarchar, 500, "Caminho do arquivo XML gerado"),
    C("dataGeracao", tcTimeStamp, "Data de geracao do arquivo XML"),
};

// Both status columns may be null, so events that do not change the status can be recorded as
// well, and a first entry can have no previous status. They are one character wide like status in
// c_fp_sagres_pe_corr and must grow with it.
constexpr Col c_fp_sagres_pe_corr_hist[] = {
    C("id", tcAutoInt, NN, "ID"),
    C("idCorrecao", tcInt, 11, NN, "ID da remessa de correcao"),
    C("dataEvento", tcTimeStamp, NN, "Data e hora do evento do historico").def("NOW"),
    C("usuario", tcVarchar, 50, "Usuario responsavel pelo evento"),
    C("statusAnterior", tcChar, 1, "Status anterior da remessa"),
    C("statusNovo", tcChar, 1, "Status novo da remessa"),
    C("descricao", tcText, "Descricao do evento do historico"),
};

} // namespace

// Registers the tables in a fixed sequence and needs rh.fEstrutura to be set. Each chain calls
// semLog() where the time clock chains call log() with a name, and none declares a unique key.
// Keeping a single row per person, job and month is therefore up to the code that fills the
// tables, for instance when a month is loaded twice.
void sagresTabelas(TEstruturaRH& rh)
{
    // Binds by reference so that add() works on the database object shared through rh; the pointer
    // is used without a null test.
    TDatabase& db = *rh.fEstrutura;
    // cpf is 11 characters and end_cep 8, which is room for the digits alone: a CPF written with
    // dots and dash takes 14 characters and a CEP with its dash 9. Strip the punctuation before
    // writing.
    rh.fp_sagres_servidor = Tab(db, "fp_sagres_servidor", "Tabela de integração sagres - Servidor")
                                .campos(c_fp_sagres_servidor)
                                .semLog()
                                .add();
    // Can be matched to the servidor rows by idpessoa and the month columns, though no key
    // enforces the match.
    rh.fp_sagres_vinculo = Tab(db, "fp_sagres_vinculo", "Tabela de integração SAGRES - Vinculo")
                               .campos(c_fp_sagres_vinculo)
                               .semLog()
                               .add();
    // Shares codColaborador, codCargo and the month columns with the vinculo rows, which is how a
    // payroll row finds its employment.
    rh.fp_sagres_folha = Tab(db, "fp_sagres_folha", "Tabela de integração SAGRES - Folha de pagamento")
                             .campos(c_fp_sagres_folha)
                             .semLog()
                             .add();
    // Changes to the columns shared with fp_sagres_folha should be made in both lists, or rows
    // stop matching.
    rh.fp_sagres_calculado = Tab(db, "fp_sagres_calculado", "Tabela de integração SAGRES - Vantagens e Descontos")
                                 .campos(c_fp_sagres_calculado)
                                 .semLog()
                                 .add();
    // Registered without a foreign key to a job table, so codCargo may hold a code for which no
    // job record exists.
    rh.fp_sagres_cargos =
        Tab(db, "fp_sagres_cargos", "Tabela de integração SAGRES - Cargos").campos(c_fp_sagres_cargos).semLog().add();
    // A class finds its job by codCargo plus mes, ano and competencia13. No key checks this, so
    // the jobs of the same month have to be loaded too.
    rh.fp_sagres_classes = Tab(db, "fp_sagres_classes", "Tabela de integração SAGRES - Classes")
                               .campos(c_fp_sagres_classes)
                               .semLog()
                               .add();
    // lotacao carries the code that fp_sagres_lotacao explains for the same month.
    rh.fp_sagres_funcional = Tab(db, "fp_sagres_funcional", "Tabela de integração SAGRES - Histórico funcional")
                                 .campos(c_fp_sagres_funcional)
                                 .semLog()
                                 .add();
    // Complements the functional history: acts go there, changes of address, schooling and bank
    // account here.
    rh.fp_sagres_pessoal = Tab(db, "fp_sagres_pessoal", "Tabela de integração SAGRES - Histórico pessoal")
                               .campos(c_fp_sagres_pessoal)
                               .semLog()
                               .add();
    // An employee with three dependents has three rows a month, so a join to the payroll rows
    // multiplies amounts unless the dependents are grouped first.
    rh.fp_sagres_dependentes = Tab(db, "fp_sagres_dependentes", "Tabela de integração SAGRES - Dependentes")
                                   .campos(c_fp_sagres_dependentes)
                                   .semLog()
                                   .add();
    // Supplies the names for the codes used in the functional history.
    rh.fp_sagres_lotacao = Tab(db, "fp_sagres_lotacao", "Tabela de integração SAGRES - Lotação")
                               .campos(c_fp_sagres_lotacao)
                               .semLog()
                               .add();
    // The first chain here with foreign keys: a code that is filled must exist in departamentos or
    // fp_centrocustos, while a null passes. Column widths should follow those of the referenced
    // codigo columns.
    rh.fp_sagres_recursos = Tab(db, "fp_sagres_recursos", "Tabela de integração SAGRES - Recursos do FUNDEB")
                                .campos(c_fp_sagres_recursos)
                                .fk("codDepartamento", "departamentos", "codigo")
                                .fk("codCentroCusto", "fp_centrocustos", "codigo")
                                .semLog()
                                .add();
    // Root of the correction tree, so it comes before the four tables below. Its id is what items,
    // files and history store in idCorrecao.
    rh.fp_sagres_pe_corr = Tab(db, "fp_sagres_pe_corr", "Tabela de integracao SAGRES-PE - Remessas de correcao")
                               .campos(c_fp_sagres_pe_corr)
                               .semLog()
                               .add();
    // The batch row must be saved first, because idCorrecao is NN and has to match an existing id.
    rh.fp_sagres_pe_corr_item =
        Tab(db, "fp_sagres_pe_corr_item", "Tabela de integracao SAGRES-PE - Itens da remessa de correcao")
            .campos(c_fp_sagres_pe_corr_item)
            .fk("idCorrecao", "fp_sagres_pe_corr", "id")
            .semLog()
            .add();
    // Fields have no direct link to the batch: a field with idItem 12 leads to item 12, and its
    // idCorrecao, say 3, to batch 3. Selecting all fields of a batch therefore goes through the
    // items.
    rh.fp_sagres_pe_corr_campo =
        Tab(db, "fp_sagres_pe_corr_campo", "Tabela de integracao SAGRES-PE - Campos dos itens de correcao")
            .campos(c_fp_sagres_pe_corr_campo)
            .fk("idItem", "fp_sagres_pe_corr_item", "id")
            .semLog()
            .add();
    // Files hang on the batch and not on an item, as one file can gather several items of the same
    // tabelaSagres.
    rh.fp_sagres_pe_corr_arq =
        Tab(db, "fp_sagres_pe_corr_arq", "Tabela de integracao SAGRES-PE - Arquivos XML de correcao")
            .campos(c_fp_sagres_pe_corr_arq)
            .fk("idCorrecao", "fp_sagres_pe_corr", "id")
            .semLog()
            .add();
    // Refers to the batch alone; a change to a single item can be told in descricao but has no
    // column that points to the item.
    rh.fp_sagres_pe_corr_hist =
        Tab(db, "fp_sagres_pe_corr_hist", "Tabela de integracao SAGRES-PE - Historico da remessa de correcao")
            .campos(c_fp_sagres_pe_corr_hist)
            .fk("idCorrecao", "fp_sagres_pe_corr", "id")
            .semLog()
            .add();
}
