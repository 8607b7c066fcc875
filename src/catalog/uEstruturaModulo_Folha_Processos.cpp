// Payroll labour lawsuits and other entities.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Describes the tables for labour lawsuits, which form two trees, plus two standalone tables. The
// first tree goes from the lawsuit to its contracts and from there to monthly bases, category
// changes, contract unification and pay. The second goes from a payment to the persons paid, then
// to reference months with contributions and to income tax entries with lawyers, alimony and
// dependents. The trees meet where a paid person points to a lawsuit. folhaProcessosTrabalhistas
// registers parents before children and stores no handles in TEstruturaRH, so the tables are
// reached by name.
constexpr Col c_processos_trabalhistas[] = {
    C("id", tcAutoInt, "ID"),
    C("codHierarquia", tcVarchar, 15, NN, "Código da hierarquia matriz"),
    C("tpInscricaoResp", tcChar, 1, "Tipo de inscrição do responsável"),
    C("numInscricaoResp", tcVarchar, 14, "Número de inscrição do responsável"),
    C("dtAdmRespDir", tcDate, "Data de admissão do trabalhador no empregador de origem"),
    C("matRespDir", tcVarchar, 30, "Matrícula no empregador de origem"),
    C("idPessoa", tcInt, NN, "Identificador do trabalhador"),
    C("origem", tcChar, 1, NN, "Origem do processo"),
    C("nrProcTrab", tcVarchar, 20, NN, "Número do processso"),
    C("ideSeqTrab", tcInt, NN, "Sequencial do processo").def("0"),
    C("obsProcTrab", tcVarchar, 999, "Observação"),
    C("dataSentAcordo", tcDate, NN, "Data da sentença/acordo"),
    C("procCodMunicipio", tcVarchar, 6, "Código do município da Vara"),
    C("procIdVara", tcVarchar, 4, "Identificador da Vara"),
    C("infoPatPrec", tcDecimal, 13, 2,
      "Valor total da cota patronal incidente sobre a remuneração paga ao trabalhador"),
    C("cppAmbito", tcChar, 1, "Âmbito do acordo"),
    C("cppCNPJ", tcVarchar, 14, "CNPJ do sindicato representativo do trabalhador"),
    C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
};

// One wide row per contract discussed in a lawsuit. The required flags such as indCateg,
// indNatAtiv and indMotDeslig say what was recognised, while the matching details are nullable
// because they depend on those answers and on the contract type. compIni and compFim hold a month
// in six characters without a separator, like perRef in the child tables. anoBaseAbono is text
// because it may list several years. indenSD and indenAbono default to "0", so an omitted answer
// means no compensation.
constexpr Col c_processos_info_contrato[] = {
    C("id", tcAutoInt, "ID"),
    C("idProcesso", tcInt, NN, "ID do processo"),
    C("tpContr", tcChar, 1, NN, "Tipo de contrato"),
    C("indContr", tcChar, 1, NN, "Possui contrato"),
    C("dtAdmOrig", tcDate, "Data de admissão original"),
    C("indReint", tcChar, 1, "Indicativo de reintegração"),
    C("indCateg", tcChar, 1, NN, "Houve reconhecimento de categoria diferente da informada"),
    C("indNatAtiv", tcChar, 1, NN, "Houve reconhecimento de natureza da atividade diferente da informada"),
    C("indMotDeslig", tcChar, 1, NN, "Houve reconhecimento de motivo de desligamento diferente do informado"),
    C("matricula", tcVarchar, 30, "Matrícula do trabalhador"),
    C("codCategoria", tcVarchar, 3, "Categoria do trabalhador"),
    C("codCBO", tcVarchar, 6, "CBO"),
    C("natAtividade", tcChar, 1, "Natureza da atividade"),
    C("tpRegTrab", tcChar, 1, "Tipo de regime trabalhista"),
    C("tpRegPrev", tcChar, 1, "Tipo de regime previdenciário"),
    C("dtAdm", tcDate, "Data de admissão do trabalhador"),
    C("tmpParc", tcChar, 1, "Tipo de contrato em tempo parcial"),
    C("ctTpPrazo", tcChar, 1, "Tipo de prazo do contrato"),
    C("ctDtTerm", tcDate, "Tipo de término"),
    C("ctClauAssec", tcChar, 1, "Cláusula assecuratória"),
    C("ctObjDet", tcVarchar, 255, "Objeto determinante da contratação por prazo determinado"),
    C("sucessaoTpInsc", tcChar, 1, "Tipo de inscrição"),
    C("sucessaoNrInsc", tcVarchar, 14, "Número de inscrição"),
    C("sucessaoMatricAnt", tcChar, 30, "Matrícula do trabalhador no empregador anterior"),
    C("sucessaoDtTransf", tcDate, "Data da transferência"),
    C("dtDeslig", tcDate, "Data de desligamento"),
    C("mtvDeslig", tcChar, 2, "Motivo do desligamento"),
    C("dtProjFimAPI", tcDate, "Data projetada do aviso prévio indenizado"),
    C("percAliment", tcDecimal, 5, 2, "Percentual a ser destinado a pensão alimentícia"),
    C("vrAlim", tcDecimal, 13, 2, "Valor da pensão alimentícia"),
    C("idEstabelecimento", tcInt, NN, "Identificação do estabelecimento responsável pelo pagamento"),
    C("compIni", tcChar, 6, "Competência inicial"),
    C("compFim", tcChar, 6, "Competência final"),
    C("repercProc", tcChar, 1, "Repercussão do processo"),
    C("indUnic", tcChar, 1, "Houve reconhecimento de unicidade contratual"),
    C("vrRemun", tcDecimal, 13, 2, "Valor total das verbas remuneratórias"),
    C("vrAPI", tcDecimal, 13, 2, "Valor do aviso prévio indenizado"),
    C("vr13API", tcDecimal, 13, 2, "Valor da projeção do aviso prévio indenizado sobre o 13º salário"),
    C("vrInden", tcDecimal, 13, 2, "Valor total das demais verbas indenizatórias"),
    C("vrBaseIndenFGTS", tcDecimal, 13, 2,
      "Valor da base de cálculo para recolhimento da multa rescisória sobre o FGTS"),
    C("pagDiretoResc", tcChar, 1, "Multa rescisória do FGTS foi paga diretamente ao trabalhador"),
    C("indenSD", tcChar, 1, NN, "Houve decisão para pagamento da indenização substitutiva do seguro-desemprego")
        .def("0"),
    C("indenAbono", tcChar, 1, NN, "Houve decisão para pagamento da indenização substitutiva de abono salarial")
        .def("0"),
    C("anoBaseAbono", tcVarchar, 44,
      "Identificação do(s) ano(s)-base em que houve indenização substitutiva de abono salarial"),
};

// One row per contract and reference month. The amounts are nullable, which keeps a base that was
// not informed apart from one informed as 0.00. The FGTS bases are split by how they were declared
// before (not yet, only in SEFIP, or earlier in eSocial), so they must not be merged into one
// column.
constexpr Col c_processos_bases_periodo[] = {
    C("id", tcAutoInt, "ID"),
    C("idInfoContrato", tcInt, NN, "ID das informações do contrato"),
    C("perRef", tcChar, 6, NN, "Competência"),
    C("vrBcCpMensal", tcDecimal, 13, 2, "Base de cálculo da contribuição previdenciária mensal"),
    C("vrBcCp13", tcDecimal, 13, 2, "Base de cálculo da contribuição previdenciária sobre o 13º salário"),
    C("grauExp", tcChar, 1, "Grau de exposição a agentes nocivos"),
    C("vrBcFgtsGuia", tcDecimal, 13, 2, "Base de cálculo do FGTS sobre a remuneração mensal"),
    C("vrBcFgts13Guia", tcDecimal, 13, 2, "Base de cálculo do FGTS sobre o 13º salário"),
    C("vrBcFgts", tcDecimal, 13, 2, "Base de cálculo do FGTS sobre a remuneração mensal"),
    C("vrBcFgts13", tcDecimal, 13, 2, "Base de cálculo do FGTS sobre o 13º salário"),
    C("pagDireto", tcChar, 1, "O FGTS ao período foi pago diretamente ao trabalhador"),
    C("vrBcFGTSProcTrab", tcDecimal, 13, 2,
      "Valor da base de cálculo de FGTS ainda não declarada em SEFIP ou no eSocial"),
    C("vrBcFGTSSefip", tcDecimal, 13, 2,
      "Valor da base de cálculo de FGTS declarada apenas em SEFIP e ainda não recolhida"),
    C("vrBcFGTSDecAnt", tcDecimal, 13, 2,
      "Valor da base de cálculo de FGTS declarada anteriormente no eSocial e ainda não recolhida"),
    C("codCategoria", tcChar, 3, "Categoria do trabalhador"),
    C("vrBcCPrev", tcDecimal, 13, 2, "Remuneração para fins previdenciários declarada em GFIP ou em S-1200"),
};

// Each row is a change that takes effect on dtMudCategAtiv, so a contract recognised under two
// successive categories has two rows. natAtividade is optional, as a change may concern the
// category alone.
constexpr Col c_processos_alt_categ_ativ[] = {
    C("id", tcAutoInt, "ID"),
    C("idInfoContrato", tcInt, NN, "ID das informações do contrato"),
    C("codCategoria", tcChar, 3, NN, "Código da categoria"),
    C("natAtividade", tcChar, 1, "Natureza da atividade"),
    C("dtMudCategAtiv", tcDate, NN, "Data a partir da qual foi reconhecida a nova categoria/natureza da atividade"),
};

// An earlier contract can be identified by matUnic or by codCategoria with dtInicio, which is why
// all three are nullable. The table itself does not enforce that one of the two forms is filled.
constexpr Col c_processos_unic_contratual[] = {
    C("id", tcAutoInt, "ID"),
    C("idInfoContrato", tcInt, NN, "ID das informações do contrato"),
    C("matUnic", tcVarchar, 30, "Natureza da atividade"),
    C("codCategoria", tcChar, 3, "Código da categoria"),
    C("dtInicio", tcDate, "Data de início de TSVE"),
};

// Pay is kept as a history: each row is valid from dtRemun until the next later date of the same
// contract. vrSalFx is required with default 0.00, so a worker with only variable pay has zero
// here and the explanation in dscSalVar.
constexpr Col c_processos_remuneracoes[] = {
    C("id", tcAutoInt, "ID"),
    C("idInfoContrato", tcInt, NN, "ID das informações do contrato"),
    C("dtRemun", tcDate, NN, "Data início de vigência das informações de remuneração"),
    C("vrSalFx", tcDecimal, 13, 2, NN, "Salário base do trabalhador").def("0.00"),
    C("undSalFixo", tcChar, 1, NN, "Unidade de pagamento"),
    C("dscSalVar", tcVarchar, 999, "Descrição do salário por tarefa ou variável"),
};

// Holds the payment by lawsuit number, not by lawsuit id, because one numbered lawsuit can cover
// several workers, each with a row of their own in processos_trabalhistas. The link to those rows
// is made one level below, per person.
constexpr Col c_processos_pagamentos[] = {
    C("id", tcAutoInt, "ID"),
    C("perApurPgto", tcChar, 6, NN, "Competência de pagamento"),
    C("nrProcTrab", tcVarchar, 20, NN, "Número do processso"),
    C("ideSeqProc", tcInt, NN, "Sequencial de pagamento do processo").def("0"),
    C("obs", tcVarchar, 999, "Observação sobre o pagamento"),
    C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
};

// Joins a payment to the lawsuit row of one worker. It has no person id: the worker is found
// through idProcesso, so a query for names must go through processos_trabalhistas.
constexpr Col c_processos_pag_pessoas[] = {
    C("id", tcAutoInt, "ID"),
    C("idPagamento", tcInt, NN, "ID do pagamento"),
    C("idProcesso", tcInt, NN, "ID do processo trabalhista"),
    C("vrIRRF", tcDecimal, 13, 2, "Valor da IRRF retido"),
    C("vrIRRFRRA", tcDecimal, 13, 2, "Valor da IRRF RRA retido"),
};

// perRef is the month the amount refers to, while perApurPgto of the payment is the month it was
// paid. A payment made in June 2024 may thus have separate rows for January, February and March
// 2023.
constexpr Col c_processos_pag_periodos[] = {
    C("id", tcAutoInt, "ID"),
    C("idPagPessoas", tcInt, NN, "ID de processo - pagamento pessoas"),
    C("perRef", tcChar, 6, NN, "Competência"),
    C("vrBcCpMensal", tcDecimal, 13, 2, "Valor da base de cálculo da CP sobre a remuneração mensal"),
    C("vrBcCp13", tcDecimal, 13, 2, "Valor da base de cálculo da CP sobre o 13º salário"),
    C("vrRendIRRF", tcDecimal, 13, 2, "Valor do rendimento tributável do IR"),
    C("vrRendIRRF13", tcDecimal, 13, 2, "Valor do rendimento tributável do IR sobre o 13º salário"),
};

// Contributions are split by revenue code within a reference month. The amount is required and has
// no default, so a row without a calculated value is refused instead of being stored as zero.
constexpr Col c_processos_pag_contrib[] = {
    C("id", tcAutoInt, "ID"),
    C("idPagPeriodos", tcInt, NN, "ID de processo - pagamento"),
    C("codReceita", tcChar, 6, NN, "Código da receita"),
    C("valor", tcDecimal, 13, 2, NN, "Valor correspondente ao Código de Receita"),
};

// Income tax is detailed by revenue code for the whole payment to a person, not by reference month
// as the contributions are. Most amounts come in pairs, the second ending in 13 for the 13th
// salary, so vrRendIsen6513 is the 13th salary part of vrRendIsen65 and not a different age limit.
// The columns from descRRA to vlrDespAdvogados describe income received cumulatively and the costs
// of the lawsuit.
constexpr Col c_processos_pag_info_ir[] = {
    C("id", tcAutoInt, "ID"),
    C("idPagPessoas", tcInt, NN, "ID de processo - pagamento pessoas"),
    C("codReceita", tcChar, 6, NN, "Código da receita"),
    C("valor", tcDecimal, 13, 2, NN, "Valor correspondente ao Código de Receita"),
    C("valor13", tcDecimal, 13, 2, "Valor correspondente ao Código de Receita s/ 13º salário"),
    C("vrRendTrib", tcDecimal, 13, 2, "Valor do rendimento tributável mensal do IR"),
    C("vrRendTrib13", tcDecimal, 13, 2, "Valor do rendimento tributável do IR - 13º salário"),
    C("vrRendMoleGrave", tcDecimal, 13, 2, "Valor do rendimento isento por ser portador de moléstia grave"),
    C("vrRendMoleGrave13", tcDecimal, 13, 2, "Valor do rendimento isento por ser portador de moléstia grave s/ 13º"),
    C("vrRendIsen65", tcDecimal, 13, 2,
      "Valor de parcela isenta de aposentadoria para beneficiário de 65 anos ou mais"),
    C("vrRendIsen6513", tcDecimal, 13, 2,
      "Valor de parcela isenta de aposentadoria para beneficiário de 65 anos ou mais s/ 13º"),
    C("vrJurosMora", tcDecimal, 13, 2, "Juros de mora recebidos, devidos pelo atraso no pagamento"),
    C("vrJurosMora13", tcDecimal, 13, 2, "Juros de mora recebidos, devidos pelo atraso no pagamento s/ 13º"),
    C("vrRendIsenNTrib", tcDecimal, 13, 2, "Valor de outros rendimentos isentos ou não tributáveis"),
    C("descIsenNTrib", tcVarchar, 60, "Descrição do rendimento isento ou não tributável"),
    C("vrPrevOficial", tcDecimal, 13, 2, "Valor referente à previdência oficial"),
    C("vrPrevOficial13", tcDecimal, 13, 2, "Valor referente à previdência oficial s/ 13º"),
    C("descRRA", tcVarchar, 50, "Descrição dos Rendimentos Recebidos Acumuladamente - RRA"),
    C("qtdMesesRRA", tcInt, 4, "Número de meses relativo ao RRA"),
    C("vlrDespCustas", tcDecimal, 13, 2, "Valor das despesas com custas judiciais"),
    C("vlrDespAdvogados", tcDecimal, 13, 2, "Valor total das despesas com advogado(s)"),
    C("vlrDiarias", tcDecimal, 13, 2, "Valor relativo a diárias"),
    C("vlrAjudaCusto", tcDecimal, 13, 2, "Valor relativo a ajuda de custo"),
    C("vlrIndResContrato", tcDecimal, 13, 2,
      "Valor relativo a indenização e rescisão de contrato, inclusive a título de PDV e acidentes de trabalho"),
    C("vlrAbonoPec", tcDecimal, 13, 2, "Valor relativo ao abono pecuniário"),
    C("vlrAuxMoradia", tcDecimal, 13, 2, "Valor relativo ao auxílio moradia"),
};

// Breaks the lawyer expenses down by registration number, while vlrDespAdvogados in the parent row
// holds the total. No constraint keeps the two in step, so code that changes one has to update the
// other. The length of 14 holds a CNPJ and also the shorter CPF, with tpInsc telling which kind it
// is.
constexpr Col c_processos_pag_advogados[] = {
    C("id", tcAutoInt, "ID"),
    C("idProcInfoIR", tcInt, NN, "Id de processos - informações de IR"),
    C("tpInsc", tcChar, 1, NN, "Tipo de inscrição"),
    C("nrInsc", tcVarchar, 14, NN, "Número de inscrição"),
    C("valor", tcDecimal, 14, 2, "Valor total das despesas com advogado(s)"),
};

// Splits the alimony of one recipient by kind of income: monthly, 13th salary, RRA and exempt. The
// amounts are nullable, so sums over them have to treat null as zero.
constexpr Col c_processos_pag_pensao[] = {
    C("id", tcAutoInt, "ID"),
    C("idProcInfoIR", tcInt, NN, "Id de processos - informações de IR"),
    C("idPensionista", tcInt, NN, "ID pensionista"),
    C("valorMensal", tcDecimal, 14, 2, "Remuneração mensal"),
    C("valorDecimo", tcDecimal, 14, 2, "13º salário"),
    C("valorRRA", tcDecimal, 14, 2, "Valor RRA"),
    C("valorIsento", tcDecimal, 14, 2, "Rendimento isento ou não tributável"),
};

// Has only the monthly and 13th salary amounts, because the deduction is kept per dependent and
// not for RRA or exempt income as in the alimony table.
constexpr Col c_processos_pag_dependentes[] = {
    C("id", tcAutoInt, "ID"),
    C("idProcInfoIR", tcInt, NN, "Id de processos - informações de IR"),
    C("idDependente", tcInt, NN, "ID dependente"),
    C("valorMensal", tcDecimal, 14, 2, "Remuneração mensal"),
    C("valorDecimo", tcDecimal, 14, 2, "13º salário"),
};

// Identified by lawsuit number and month alone. It has no sequence column, so payments 0 and 1 of
// the same lawsuit in the same month share a single consolidation row and a single status.
constexpr Col c_processos_consolidacoes[] = {
    C("id", tcAutoInt, "ID"),
    C("perApurPgto", tcChar, 6, NN, "Competência de pagamento"),
    C("nrProcTrab", tcVarchar, 20, NN, "Número do processso"),
    C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
};

// Reference rates with a natural key and no generated id. percentual has two decimals and room for
// three integer digits, so 2.50 means 2.5 percent and not a factor; divide by 100 before
// multiplying a base.
constexpr Col c_outras_entidades[] = {
    C("codigo", tcInt, 4, NN, "Código de terceiros"),
    C("descricao", tcVarchar, 20, NN, "Descrição do terceiro"),
    C("fpas", tcChar, 3, NN, "Código FPAS"),
    C("percentual", tcDecimal, 5, 2, NN, "Percentual").def("0.00"),
    C("aplicacao", tcChar, 1, NN, "Empresa/Cooperativa"),
};

} // namespace

// Only describes the tables in the database held by rh. Each table created here comes after those
// it references within this function; pessoas, hierarquias, tabela_municipios, estabelecimentos,
// func_pensionistas and pessoas_dependentes are declared elsewhere.
void folhaProcessosTrabalhistas(TEstruturaRH& rh)
{
    // As in the other steps of the schema, fEstrutura must be set before the call because it is
    // dereferenced without a test.
    TDatabase& db = *rh.fEstrutura;
    // The unique key admits the same lawsuit number for several workers, and ideSeqTrab separates
    // repeated entries of one worker. For example, a worker may have the number with sequence 0
    // and again with 1, but not twice with 0. None of the three foreign keys asks for a cascade,
    // so the lawsuit is not tied to the removal of a person or company.
    Tab(db, "processos_trabalhistas", "Processos trabalhistas")
        .campos(c_processos_trabalhistas)
        .fk("idPessoa", "pessoas", "id")
        .fk("codHierarquia", "hierarquias", "codigo")
        .fk("procCodMunicipio", "tabela_municipios", "codigo")
        .unq("codHierarquia, idPessoa, nrProcTrab, ideSeqTrab", "idxUnqProcessoTrab")
        .log("proc_trab")
        .add();
    // Cascades from the lawsuit but not from the establishment, which is only referenced as the
    // one that pays. Without a unique key on idProcesso, a lawsuit can have several contracts. The
    // log names from here on are mostly shortened by hand and not derived from the table name, so
    // look them up instead of building them.
    Tab(db, "processos_info_contrato", "Processos - informações do contrato")
        .campos(c_processos_info_contrato)
        .fk("idProcesso", "processos_trabalhistas", "id", tfCascade)
        .fk("idEstabelecimento", "estabelecimentos", "id")
        .log("proc_info_ctr")
        .add();
    // The month is unique per contract, not per lawsuit: two contracts of one lawsuit may both
    // have January 2023, but each only once. Code that imports bases has to update the row when
    // the month is already there.
    Tab(db, "processos_bases_periodo", "Bases de cálculo por período")
        .campos(c_processos_bases_periodo)
        .fk("idInfoContrato", "processos_info_contrato", "id", tfCascade)
        .unq("idInfoContrato, perRef", "idxUnqProcBases")
        .log("proc_bases_per")
        .add();
    Tab(db, "processos_alt_categ_ativ", "Reconhecimento de nova categoria ou natureza da atividade")
        .campos(c_processos_alt_categ_ativ)
        .fk("idInfoContrato", "processos_info_contrato", "id", tfCascade)
        .log("proc_alt_categ")
        .add();
    Tab(db, "processos_unic_contratual", "Reconhecimento de unicidade contratual")
        .campos(c_processos_unic_contratual)
        .fk("idInfoContrato", "processos_info_contrato", "id", tfCascade)
        .log("proc_unic_ctr")
        .add();
    // Two pay rows of a contract cannot start on the same date, which keeps the row valid on a
    // given day unambiguous.
    Tab(db, "processos_remuneracoes", "Processos - remunerações")
        .campos(c_processos_remuneracoes)
        .fk("idInfoContrato", "processos_info_contrato", "id", tfCascade)
        .unq("idInfoContrato, dtRemun", "idxUnqProcRemun")
        .log("proc_remuneracoes")
        .add();
    // ideSeqProc allows more than one payment of a lawsuit in a month. With the default 0, a
    // second payment for the same number and month fails on the unique key unless the caller sets
    // the sequence, for example to 1.
    Tab(db, "processos_pagamentos", "Processos - pagamentos")
        .campos(c_processos_pagamentos)
        .unq("nrProcTrab, perApurPgto, ideSeqProc", "idxUnqProcPag")
        .log("proc_pagamentos")
        .add();
    // The row belongs to the payment and cascades from it, while the link to the lawsuit asks for
    // no cascade. Removing a payment therefore reaches the months, contributions and tax entries
    // below it without touching the lawsuit or its contracts.
    Tab(db, "processos_pag_pessoas", "Processos - pagamentos pessoas")
        .campos(c_processos_pag_pessoas)
        .fk("idPagamento", "processos_pagamentos", "id", tfCascade)
        .fk("idProcesso", "processos_trabalhistas", "id")
        .unq("idPagamento, idProcesso", "idxUnqProcPagPessoas")
        .log("proc_pag_pessoas")
        .add();
    // A reference month can occur once per paid person, so amounts for the same month have to be
    // added up before saving.
    Tab(db, "processos_pag_periodos", "Processos - pagamentos períodos")
        .campos(c_processos_pag_periodos)
        .fk("idPagPessoas", "processos_pag_pessoas", "id", tfCascade)
        .unq("idPagPessoas, perRef", "idxUnqProcPagPeriodos")
        .log("proc_pag_periodos")
        .add();
    // One row per revenue code and month, at the lowest level of the payment tree. The person, the
    // payment and the lawsuit are reached only by going up through processos_pag_periodos and
    // processos_pag_pessoas.
    Tab(db, "processos_pag_contrib", "Processos - pagamentos contribuições previdenciárias")
        .campos(c_processos_pag_contrib)
        .fk("idPagPeriodos", "processos_pag_periodos", "id", tfCascade)
        .unq("idPagPeriodos, codReceita", "idxUnqProcPagContrib")
        .log("proc_pag_contrib")
        .add();
    // Hangs from the paid person next to the reference months, not below them. The unique key
    // keeps one row per revenue code, so the parent of lawyers, alimony and dependents is
    // unambiguous.
    Tab(db, "processos_pag_info_ir", "Processos - informações de IR por código de receita")
        .campos(c_processos_pag_info_ir)
        .fk("idPagPessoas", "processos_pag_pessoas", "id", tfCascade)
        .unq("idPagPessoas, codReceita", "idxUnqProcPagInfoIr")
        .log("proc_pag_info_ir")
        .add();
    // Has no unique key, so the same registration number may occur more than once under a tax
    // entry, and a total per lawyer has to be summed.
    Tab(db, "processos_pag_advogados", "Processos - advogados")
        .campos(c_processos_pag_advogados)
        .fk("idProcInfoIR", "processos_pag_info_ir", "id", tfCascade)
        .log("processos_pag_adv")
        .add();
    // The recipient is referenced without a cascade, in contrast to the tax entry that owns the
    // row, so the amounts already paid do not follow changes to the recipient's registration.
    Tab(db, "processos_pag_pensao", "Processos - pensão alimentícia")
        .campos(c_processos_pag_pensao)
        .fk("idProcInfoIR", "processos_pag_info_ir", "id", tfCascade)
        .fk("idPensionista", "func_pensionistas", "id")
        .log("processos_pag_pensao")
        .add();
    Tab(db, "processos_pag_dependentes", "Processos - dedução de dependentes")
        .campos(c_processos_pag_dependentes)
        .fk("idProcInfoIR", "processos_pag_info_ir", "id", tfCascade)
        .fk("idDependente", "pessoas_dependentes", "id")
        .log("processos_pag_depend")
        .add();
    // Matches processos_pagamentos through nrProcTrab and perApurPgto as values, with no foreign
    // key. Changing the number or month of a payment therefore does not move its consolidation,
    // and both rows have to be changed together.
    Tab(db, "processos_consolidacoes", "Processos - Consolidação das informações de tributos")
        .campos(c_processos_consolidacoes)
        .unq("nrProcTrab, perApurPgto", "idxUnqProcCons")
        .log("proc_consolidacao")
        .add();
    // All three columns are needed to pick a rate: the same codigo can have different percentages
    // under two fpas codes, or for the two values of aplicacao within one fpas.
    Tab(db, "outras_entidades", "Tabela de referência para o cálculo de outras entidades")
        .campos(c_outras_entidades)
        .pk("codigo, fpas, aplicacao")
        .log("outras_entidades")
        .add();
}
