// Payroll loans, consigned credit, outside contributions, payslips, employee integration and union contributions.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Total, instalment count and instalment value are stored side by side, and no check in the
// declaration ties them together. A loan of 1000.00 in 3 instalments of 333.33 adds up to 999.99,
// so whoever writes the row must decide where the remaining 0.01 goes. The processing type is
// limited by putCalculosValeEmprestimo and the start month by putMeses, so a new option belongs in
// those lists rather than in this array.
constexpr Col c_pessoas_emprestimos[] = {
    C("ID", tcAutoInt, "ID"),
    C("IDPessoa", tcInt, NN, "ID colaborador"),
    C("evento", tcChar, 4, NN, "Cód. evento"),
    C("idEventoFixo", tcInt, NN, "ID do evento fixo"),
    C("dataRecibo", tcDate, NN, "Dt do recibo"),
    C("valor", tcDecimal, 13, 2, NN, "Valor do empréstimo").def("0.00"),
    C("numParcelas", tcInt, NN, "Número de parcelas"),
    C("valorParcela", tcDecimal, 13, 2, NN, "Valor da parcela").def("0.00"),
    C("mesInicio", tcInt, "Mês de início").chk("chk_pessoas_emp_mesInicio").list(putMeses),
    C("anoInicio", tcInt, "Ano de início"),
    C("observacao", tcVarchar, 250, "Observação"),
    C("processamento", tcChar, 3, NN, "Processamento").chk("chk_pessoas_emp_Processa").list(putCalculosValeEmprestimo),
};

// Identity, address and contact data are held as columns of this row beside idpessoa, so a later
// edit in the person's own record does not reach it until the row is written again. The widths
// leave room for digits only: a CPF fits its 11 characters as bare digits, but takes 14 with dots
// and dash, and a CEP has 8 digits without the hyphen. Strip punctuation before writing.
constexpr Col c_fp_consig_pessoas[] = {
    C("id", tcAutoInt, "ID"),
    C("idpessoa", tcInt, NN, "ID colaborador"),
    C("nome", tcVarchar, 70, NN, "Nome colaborador"),
    C("cpf", tcVarchar, 11, NN, "CPF colaborador"),
    C("coddepartamento", tcVarchar, 13, NN, "Código departamento"),
    C("codcargo", tcChar, 4, NN, "Código cargo"),
    C("categoriafuncional", tcChar, 1, NN, "Categoria funcional"),
    C("situacaofuncional", tcChar, 1, NN, "Situação funcional"),
    C("regimecontratacao", tcChar, 1, NN, "Regime Contratação"),
    C("rg_numero", tcVarchar, 13, "Número RG"),
    C("rg_orgao", tcVarchar, 7, "Orgão RG"),
    C("rg_dataemissao", tcDate, "Data emissão RG"),
    C("datanascimento", tcDate, "Data Nascimento"),
    C("dataadmissao", tcDate, "Data Admissão"),
    C("end_logradouro", tcVarchar, 50, "Logradouro"),
    C("end_bairro", tcVarchar, 50, "Bairro"),
    C("end_cidade", tcVarchar, 50, "Cidade"),
    C("end_uf", tcChar, 2, "UF"),
    C("end_cep", tcVarchar, 8, "CEP"),
    C("end_complemento", tcVarchar, 50, "Complemento"),
    C("email", tcVarchar, 60, "Email"),
    C("fone_ddd", tcChar, 2, "DDD"),
    C("fone_numero", tcVarchar, 9, "Telefone"),
    C("margemconsignada", tcDecimal, 13, 2, "Margem Consignada").def("0.00"),
};

// One row describes one instalment of one event in a month and year; number 3 with a total of 12
// reads as the third of twelve. Both counters default to 0, so a row written without them shows 0
// of 0 and code that divides by the total must expect zero. The CPF is repeated next to idpessoa
// and has to be kept in step with it by the writer.
constexpr Col c_fp_consig_valores[] = {
    C("id", tcAutoInt, "ID"),
    C("idpessoa", tcInt, NN, "ID colaborador"),
    C("codPessoa", tcVarchar, 6, "Cód. colaborador"),
    C("cpf", tcVarchar, 11, NN, "CPF colaborador"),
    C("evento", tcChar, 4, NN, "Cód. evento"),
    C("mes", tcInt, NN, "Mês"),
    C("ano", tcInt, NN, "Ano"),
    C("valorParcela", tcDecimal, 13, 2, "Valor da parcela").def("0.00"),
    C("numeroParcela", tcInt, NN, "Número da parcela").def("0"),
    C("totalParcelas", tcInt, NN, "Total de parcelas").def("0"),
    C("complemento", tcVarchar, 50, "Complemento"),
};

// The start month takes its values from putMesesCompetencia13 while the final month uses putMeses,
// so the two lists are not interchangeable and a value accepted as a start may be refused as an
// end. The competence type starts at 1. The registration number has 14 characters, enough for an
// unpunctuated CNPJ of 14 digits or a CPF of 11, and tipoInscricao tells the reader which of the
// two it holds.
constexpr Col c_fp_pessoas_contrib_prev[] = {
    C("ID", tcAutoInt, "ID"),
    C("IDPessoa", tcInt, NN, "ID colaborador"),
    C("mes", tcInt, NN, "Mês inicial").chk("chk_fp_pes_cont_prev_mes").list(putMesesCompetencia13),
    C("ano", tcInt, NN, "Ano inicial"),
    C("mesFinal", tcInt, "Mês final").chk("chk_fp_pes_cont_prev_mesFinal").list(putMeses),
    C("anoFinal", tcInt, "Ano final"),
    C("tipoCompetencia", tcInt, NN, "Tipo de competência")
        .def("1")
        .chk("chk_fp_pes_cont_prev_tipoComp")
        .list(putTipoCompetenciaPrev),
    C("baseCalcPrev", tcDecimal, 13, 2, "Base de cálculo previdenciária"),
    C("baseCalcIRRF", tcDecimal, 13, 2, "Base de cálculo IRRF"),
    C("codCategoriaESocial", tcChar, 3, "Código da caregoria do eSocial"),
    C("valorPrevRetido", tcDecimal, 13, 2, "Valor retido da previdência (INSS)"),
    C("valorIrrfRetido", tcDecimal, 13, 2, "Valor retido do IRRF"),
    C("deducoesIrrf", tcDecimal, 13, 2, "Deduções do IRRF"),
    C("tipoInscricao", tcChar, 1, "Tipo inscrição empresa")
        .chk("chk_fp_pes_cont_prev_tipoInsc")
        .list(putInscricaoCPFCNPJ),
    C("numInscricao", tcVarchar, 14, "Número inscrição empresa"),
    C("indContribPrev", tcChar, 1, "Indicador de desconto de contribuição previdenciária")
        .chk("chk_fp_pes_cont_prev_indConPre")
        .list(putIndicadoresPrevidenciarios),
};

// A reduced set of the columns in c_fp_pessoas_contrib_prev, kept for the XML import: it has no
// final month or year, no competence type, no IRRF withheld or deducted and no contribution
// indicator. Code that moves rows from here to the main table must supply those values itself or
// leave them to the defaults. Column names and sizes common to both arrays match, so change them
// in both places together.
constexpr Col c_fp_pessoas_ctrb_prv_xml[] = {
    C("ID", tcAutoInt, "ID"),
    C("IDPessoa", tcInt, NN, "ID colaborador"),
    C("mes", tcInt, NN, "Mês inicial").chk("chk_fp_pes_cont_prev_mes").list(putMesesCompetencia13),
    C("ano", tcInt, NN, "Ano inicial"),
    C("baseCalcPrev", tcDecimal, 13, 2, "Base de cálculo previdenciária"),
    C("baseCalcIRRF", tcDecimal, 13, 2, "Base de cálculo IRRF"),
    C("valorPrevRetido", tcDecimal, 13, 2, "Valor retido da previdência (INSS)"),
    C("tipoInscricao", tcChar, 1, "Tipo inscrição empresa")
        .chk("chk_fp_pes_cont_prev_tipoInsc")
        .list(putInscricaoCPFCNPJ),
    C("numInscricao", tcVarchar, 14, "Número inscrição empresa"),
    C("codCategoriaESocial", tcChar, 3, "Código da caregoria do eSocial"),
};

// The header freezes the person's situation at the time of the receipt: job, function, department,
// hierarchy, bank account and address are stored as codes and texts, with no foreign key behind
// them. If a job is renamed afterwards, old receipts keep the old name, so do not replace these
// columns with joins when reprinting. The three totals are stored too, for instance 3000.00 in
// earnings and 450.00 in deductions beside a net of 2550.00, and the writer has to keep them
// consistent with the detail lines.
constexpr Col c_fp_pag_recibos[] = {
    C("id", tcAutoInt, "ID do recibo ( Cabeçalho )"),
    C("idPessoa", tcInt, "ID do colaborador"),
    C("idPensionista", tcInt, "ID da pensionista"),
    C("idProcesso", tcInt, NN, "ID do processo"),
    C("idConvenio", tcInt, NN, "ID do convênio"),
    C("pes_nome", tcVarchar, 70, NN, "Nome da pessoa"),
    C("processamento", tcVarchar, 3, "Tipo processamento"),
    C("processo_rec", tcChar, 3, "Processo de cálculo"),
    C("pes_cpf", tcVarchar, 11, "CPF da pessoa"),
    C("identificador", tcVarchar, 20, NN, "Identificador do colaborador na empresa"),
    C("pes_agencia_codigo", tcVarchar, 4, "Código da agência"),
    C("pes_conta_numero", tcVarchar, 11, "Número da conta da pessoa"),
    C("pes_conta_digito", tcChar, 1, "Dígito da conta da pessoa"),
    C("pes_cargo_codigo", tcVarchar, 4, "Código do cargo do colaborador"),
    C("pes_cargo_nome", tcVarchar, 30, "Nome do cargo do colaborador"),
    C("pes_cbo", tcVarchar, 6, "CBO do colaborador"),
    C("pes_codCategoria", tcVarchar, 3, "Código da categoria do colaborador"),
    C("pes_funcao_codigo", tcVarchar, 4, "Código da função do colaborador"),
    C("pes_funcao_nome", tcVarchar, 30, "Nome da função do colaborador"),
    C("pes_depto_codigo", tcVarchar, 14, "Código do departamento do colaborador"),
    C("pes_depto_nome", tcVarchar, 60, "Nome do departamento do colaborador"),
    C("pes_hierarquia_codigo", tcVarchar, 15, "Código da hierarquia do colaborador"),
    C("pes_hierarquia_nome", tcVarchar, 70, "Nome da hierarquia do colaborador"),
    C("pes_data_admissao", tcDate, "Data de admissão"),
    C("dataLancamento", tcDate, NN, "Data do lançamento"),
    C("dataPagamento", tcDate, "Data do pagamento"),
    C("enviado", tcChar, 1, "Se já enviado"),
    C("motivo", tcVarchar, 100, "Motivo de não ter sido gerado"),
    C("mensagem", tcVarchar, 150, "Mensagem do contra cheque"),
    C("qtdLinhasRecibo", tcInt, "Quantidades de linhas do recibo").def("0"),
    C("totalProventos", tcDecimal, 13, 2, "Total de proventos"),
    C("totalDescontos", tcDecimal, 13, 2, "Total de descontos"),
    C("totalLiquido", tcDecimal, 13, 2, "Total líquido"),
    C("dataNascimento", tcDate, "Data do nascimento da pessoa"),
    C("QtdeDependentesIR", tcInt, "Quantidade dos dependentes de IR"),
    C("QtdeDependentesSF", tcInt, "Quantidade dos dependentes de SF"),
    C("SalarioBase", tcDecimal, 13, 2, "Salário base"),
    C("BaseINSS", tcDecimal, 13, 2, "Base de INSS"),
    C("BaseIRRF", tcDecimal, 13, 2, "Base de IRRF"),
    C("BaseFGTS", tcDecimal, 13, 2, "Base de FGTS"),
    C("RecolhimentoFGTS", tcDecimal, 13, 2, "Valor de recolhimento de FGTS"),
    C("dataGravacao", tcDate, "Data de gravação"),
    C("numDocEmpresa", tcVarchar, 25, "Número do documento da empresa"),
    C("numDocBanco", tcVarchar, 25, "Número do documento do banco"),
    C("tipoMoeda", tcVarchar, 25, "Tipo da moeda"),
    C("qtdMoeda", tcInt, "Quantidade da moeda"),
    C("valorPagamento", tcDecimal, 13, 2, "Valor do pagamento").def("0"),
    C("codOcorrencia", tcVarchar, 5, "Código da ocorrência"),
    C("tipoMovimento", tcVarchar, 5, "Tipo do movimento"),
    C("emp_tipoInscricao", tcChar, 1, "Tipo da inscrição da empresa"),
    C("emp_numInscricao", tcVarchar, 14, "Número de inscrição da empresa"),
    C("codSolicitacaoServico", tcChar, 2, "Código da solicitação de Serviço"),
    C("codTipoMovimento", tcChar, 2, "Código do Tipo de Movimento (ocorrência)"),
    C("nosso_numero", tcVarchar, 11, "Número do Pagamento no Banco"),
    C("pes_banco_codigo", tcVarchar, 3, "Código do banco"),
    C("pes_banco_nome", tcVarchar, 50, "Nome do banco do colaborador"),
    C("pes_agencia_nome", tcVarchar, 40, "Nome da agência do colaborador"),
    C("pes_agencia_dv", tcChar, 1, "Dígito da agência do colaborador"),
    C("pes_conta_operacao", tcVarchar, 5, "Operação da conta do colaborador"),
    C("pes_end_cep", tcVarchar, 8, "Cep do colaborador"),
    C("pes_end_logradouro", tcVarchar, 70, "Logradouro do colaborador"),
    C("pes_end_numero", tcVarchar, 10, "Número do endereço do colaborador"),
    C("pes_end_complemento", tcVarchar, 70, "Complemento do endereço do colaborador"),
    C("pes_end_cidade", tcVarchar, 50, "Cidade do colaborador"),
    C("pes_end_uf", tcChar, 2, "Estado do colaborador"),
    C("pes_end_bairro", tcChar, 50, "Bairro do colaborador"),
    C("pes_codigo", tcVarchar, 6, "Código do colaborador"),
    C("pes_email", tcVarchar, 100, "E-mail do colaborador"),
    C("pes_centroCusto_codigo", tcVarchar, 25, "Centro de custo do colaborador"),
    C("pes_ch_semanal", tcDecimal, 10, 2, "Carga horária semanal do colaborador"),
    C("ferias_inicio", tcDate, "Data inicial das férias"),
    C("ferias_fim", tcDate, "Data final das férias"),
};

// Each line belongs to a header through idPagRecibos, and numSequencial carries its position, so
// readers should sort by it instead of trusting the order in which rows come back. The event name
// is stored as text with the line, which keeps a printed payslip stable when the event is renamed.
// The identifier has the same 20 characters as in the header; widen both or neither.
constexpr Col c_fp_pag_recibos_corpo[] = {
    C("id", tcAutoInt, "ID do Detalhe"),
    C("idPagRecibos", tcInt, NN, "ID do cabeçalho"),
    C("numSequencial", tcInt, "Sequencial do corpo"),
    C("evento", tcChar, 4, NN, "Código do evento"),
    C("processo_recc", tcChar, 3, "Processo de cálculo"),
    C("eventoOriginal", tcChar, 4, "Código do evento"),
    C("tipoEvento", tcChar, 1, "Tipo do evento"),
    C("nomeEvento", tcVarchar, 30, NN, "Nome do evento"),
    C("referencia", tcVarchar, 15, "Referência do evento"),
    C("valor", tcDecimal, 13, 2, "Valor da verba"),
    C("identificador", tcVarchar, 20, NN, "Identificador do colaborador na empresa"),
};

// A flat copy of employee data for exchange, with dates, documents, address and licence in one
// row. Several codes are integers, so leading zeros are lost: 0012 is stored as 12 and must be
// padded again if the other side expects four digits. The base salary is also an integer column
// and holds no fraction. Names are limited to 40 characters against 70 in the receipt header, so a
// name of 55 characters fits there but has to be shortened here.
constexpr Col c_fp_int_colaborador[] = {
    C("id", tcAutoInt, "ID"),
    C("idpessoa", tcInt, "ID Pessoa"),
    C("codfilial", tcInt, 4, "Código da Filial"),
    C("codHierarquia", tcInt, 15, "Código da Hierarquia"),
    C("codEmpresa", tcInt, 4, "Código da empresa"),
    C("matricula", tcInt, 6, "Matricula"),
    C("turma", tcInt, 4, "Turma"),
    C("nome", tcVarchar, 40, "Nome"),
    C("nomePai", tcVarchar, 70, "Nome Pai dependente"),
    C("nomeMae", tcVarchar, 70, "Nome Mãe dependente"),
    C("data_nascimento", tcDate, "Data de nascimento"),
    C("data_admissao", tcDate, "Data de admissão"),
    C("data_demissao", tcDate, "Data de demissão"),
    C("tipo_admissao", tcInt, 1, "Tipo de admissão"),
    C("estado_civil", tcChar, 1, "Estado Civil"),
    C("num_dependentes", tcInt, 1, "Número de dependentes"),
    C("inicio_ferias", tcDate, "Inicio da ferias"),
    C("final_ferias", tcDate, "Final da ferias"),
    C("ini_afastamento", tcDate, "Inicio do afastamento"),
    C("retorno_afastamento", tcDate, "Retorno do afastamento"),
    C("ini_periodo_aquisitivo", tcDate, "Inicio do periodo aquisitivo"),
    C("fim_periodo_aquisitivo", tcDate, "Fim do periodo aquisitivo"),
    C("codigo_sindicato", tcInt, 2, "Código do sindicato"),
    C("num_ctps", tcInt, 7, "Número da CTPS"),
    C("serie_ctps", tcInt, 5, "Série da CTPS"),
    C("uf_ctps", tcChar, 2, "UF da CTPS"),
    C("endereco", tcVarchar, 41, "Endereço"),
    C("numero", tcVarchar, 6, "Numero"),
    C("complemento", tcVarchar, 50, "Complemento"),
    C("bairro", tcVarchar, 21, "Bairro"),
    C("cidade", tcVarchar, 21, "Cidade"),
    C("uf", tcChar, 2, "UF"),
    C("cep", tcVarchar, 8, "CEP"),
    C("cidade_nascimento", tcVarchar, 21, "Cidade de nascimento"),
    C("uf_nascimento", tcChar, 2, "UF de nascimento"),
    C("salario_base", tcInt, 15, "Salário base"),
    C("ddd", tcChar, 2, "DDD"),
    C("telefone", tcVarchar, 15, "Telefone do funcionário"),
    C("ddd_cel", tcChar, 2, "DDD Celular"),
    C("celular", tcVarchar, 15, "Telefone do funcionário"),
    C("cpf", tcVarchar, 11, "CPF"),
    C("pis", tcVarchar, 11, "PIS colaborador"),
    C("funcao", tcInt, 2, "Função"),
    C("email", tcVarchar, 60, "E-mail do usuário"),
    C("emailEmpresa", tcVarchar, 60, "E-mail do usuário"),
    C("cargo", tcVarchar, 30, "Cargo"),
    C("situacao", tcChar, 1, "Situação prof smt").def("A"),
    C("numero_cnh", tcVarchar, 15, "Habilitação número colaborador"),
    C("data_emissao_cnh", tcDate, "Habilitação dt emissão colaborador"),
    C("validade_cnh", tcDate, "Habilitação dt validade colaborador"),
    C("data_primeira_cnh", tcDate, "Habilitação dt 1ª hab colaborador"),
    C("categoria_cnh", tcVarchar, 5, "Habilitação categoria colaborador"),
    C("rg", tcVarchar, 13, "RG número colaborador"),
    C("uf_rg", tcChar, 2, "UF do RG"),
    C("orgao_emissor_rg", tcVarchar, 7, "RG orgão exp colaborador"),
    C("data_emissao_rg", tcDate, "RG dt emissão colaborador"),
    C("data_alteracao", tcDate, "Data de alteração colaborador"),
    C("data_criacao", tcDate, "Data de criação colaborador"),
    C("usuario_alteracao", tcDate, "ID do usuário de alteração"),
};

// Contribution, discounts, deductions, fines, other additions and charged amount are separate
// stored columns that start at 0.00, so a sum over a fresh row needs no null handling when the
// defaults were applied. No expression here derives the charged amount from the others; the code
// that fills the row computes it. The two flags for current registration and financial settings
// start at 0 and accept only values from putSimNao.
constexpr Col c_fp_contrib_sindical[] = {
    C("id", tcAutoInt, "ID"),
    C("codHierarquia", tcVarchar, 15, NN, "Código da hierarquia"),
    C("idSindicato", tcInt, NN, "ID do Sindicato"),
    C("idAgencia", tcInt, NN, "ID da Agência"),
    C("tipoContribuicao", tcChar, 1, NN, "Tipo da contribuição").chk("chk_fp_cont_sind_tpContrib").list(putTipoContrib),
    C("dtRecolhimento", tcDate, "Data do recolhimento"),
    C("dtVencimento", tcDate, NN, "Data de vencimento"),
    C("dtDocumento", tcDate, NN, "Data do documento"),
    C("dtProcessamento", tcDate, NN, "Data do processamento"),
    C("mes", tcInt, 2, "Competência - mês"),
    C("ano", tcInt, 4, "Competência - ano"),
    C("valorContribuicao", tcDecimal, 13, 2, NN, "Valor da contribuição").def("0.00"),
    C("valorDescontos", tcDecimal, 13, 2, "Valor dos descontos").def("0.00"),
    C("valorDeducoes", tcDecimal, 13, 2, "Valor das deducoes").def("0.00"),
    C("valorMultas", tcDecimal, 13, 2, "Valor das Multas/Moras").def("0.00"),
    C("valorOutrosAcrescimos", tcDecimal, 13, 2, "Valor de outros acresimos").def("0.00"),
    C("valorCobrado", tcDecimal, 13, 2, "Valor cobrado").def("0.00"),
    C("codEvento", tcChar, 4, "Evento de Integração"),
    C("confCadastraisAtuais", tcChar, 1, "Utilizar configurações cadastrais atuais")
        .def("0")
        .chk("chk_fp_cont_sind_confCadAtuais")
        .list(putSimNao),
    C("confFinanceiraAtuais", tcChar, 1, "Utilizar configurações financeiras atuais")
        .def("0")
        .chk("chk_fp_cont_sind_confFinAtuais")
        .list(putSimNao),
    C("capitalEmpresa", tcDecimal, 13, 2, "Capital Social Empresa").def("0.00"),
    C("capitalEstabelecimento", tcDecimal, 13, 2, "Capital Social Estabelecimento").def("0.00"),
};

} // namespace

// Builds each table as one chain, from columns through keys and indexes to add(), and keeps the
// result in the matching field of rh, through which other code can reach the table. The column
// arrays are constexpr with static storage, so references to them stay valid after this function
// returns. Column and table names in the key strings are plain text that the compiler does not
// compare with the arrays; renaming a column means searching those strings as well.
void folhaEmprestimosRecibos(TEstruturaRH& rh)
{
    // The pointer is dereferenced without a test, so rh.fEstrutura must already point to a live
    // database structure when this function is called. A null pointer here is undefined behaviour,
    // not a reported error.
    TDatabase& db = *rh.fEstrutura;
    // Both foreign keys carry tfCascade, so the loan follows its person and also its payroll
    // event. The index name joins the column and the table name, which keeps it distinct from the
    // other idPessoa indexes; many databases require index names to be unique across the whole
    // schema.
    rh.pessoas_emprestimos = Tab(db, "pessoas_emprestimos", "Colaboradores - Empréstimos")
                                 .campos(c_pessoas_emprestimos)
                                 .fk("IDPessoa", "pessoas", "ID", tfCascade)
                                 .fk("evento", "fp_eventos", "codigo", tfCascade)
                                 .idx("idPessoa", "idPessoapessoas_emprestimo")
                                 .log("pessoas_emprestimos")
                                 .add();
    // Person, department and job are all tied with tfCascade, so a change in any of these three
    // parents can reach this table. Department and job are referenced by codigo and not by id,
    // which is why the array stores their codes.
    rh.fp_consig_pessoas = Tab(db, "fp_consig_pessoas", "Colaboradores - ConsigSimples")
                               .campos(c_fp_consig_pessoas)
                               .fk("idpessoa", "pessoas", "id", tfCascade)
                               .fk("coddepartamento", "departamentos", "codigo", tfCascade)
                               .fk("codcargo", "cargos", "codigo", tfCascade)
                               .idx("idPessoa", "idPessoafp_consig_pessoas")
                               .log("fp_consig_pessoas")
                               .add();
    // Only the person is a foreign key. The event code is stored without a reference to
    // fp_eventos, so an unknown code is not caught by the database and has to be validated before
    // the insert. With no unique key declared, repeating an import for the same month adds rows
    // instead of being refused.
    rh.fp_consig_valores = Tab(db, "fp_consig_valores", "Valores - ConsigSimples")
                               .campos(c_fp_consig_valores)
                               .fk("idpessoa", "pessoas", "id", tfCascade)
                               .idx("idPessoa", "idPessoafp_consig_valores")
                               .log("fp_consig_valores")
                               .add();
    // The five-column index is dropped because the key declared next adds codCategoriaESocial. One
    // person with the same company in month 3 may then have one row for category 701 and another
    // for 711; a unique index on the five columns would refuse the second. Keep both calls
    // together, and look up rows with all six columns, since five no longer identify a single one.
    rh.fp_pessoas_contrib_prev = Tab(db, "fp_pessoas_contrib_prev", "Colaboradores - Contribuintes previdência")
                                     .campos(c_fp_pessoas_contrib_prev)
                                     .fk("IDPessoa", "pessoas", "ID", tfCascade)
                                     .dropIdx("idPessoa, mes, ano, tipoInscricao, numInscricao")
                                     .unq("idPessoa, mes, ano, tipoInscricao, numInscricao, codCategoriaESocial")
                                     .idx("idPessoa", "idPessoafp_pessoas_contrib")
                                     .log("fp_pessoas_contrib_p")
                                     .add();
    // The key has the same six columns as fp_pessoas_contrib_prev, so an imported row can be
    // matched one to one with a row there. Importing the same XML twice meets this key, and the
    // import has to update or clear the earlier rows first. The log name is abbreviated
    // differently from that of the main table, which keeps the two logs apart.
    rh.fp_pessoas_ctrb_prv_xml =
        Tab(db, "fp_pessoas_ctrb_prv_xml", "Colaboradores - Contribuintes previdência - IMPORTAÇÃO XML")
            .campos(c_fp_pessoas_ctrb_prv_xml)
            .fk("IDPessoa", "pessoas", "ID", tfCascade)
            .dropIdx("idPessoa, mes, ano, tipoInscricao, numInscricao")
            .unq("idPessoa, mes, ano, tipoInscricao, numInscricao, codCategoriaESocial")
            .idx("idPessoa", "idPessoafp_pess_ctrb_p_xml")
            .log("fp_pessoas_ctrb_pxml")
            .add();
    // Person, process and agreement are parents with tfCascade, so removing a payroll process can
    // take its receipts along, and through the detail table their lines too. The pensioner id has
    // no foreign key and must be checked by the code that sets it. Indexes cover the person and
    // process columns, which suit listing one employee's receipts or all receipts of one
    // calculation. The table is declared with semLog, so do not count on a change log for it.
    rh.fp_pag_recibos = Tab(db, "fp_pag_recibos", "Recibos de pagamentos ( Cabeçalho )")
                            .campos(c_fp_pag_recibos)
                            .fk("idPessoa", "pessoas", "id", tfCascade)
                            .fk("idProcesso", "fp_processos", "id", tfCascade)
                            .fk("idConvenio", "fp_pag_convenios", "id", tfCascade)
                            .idx("idPessoa", "idPessoafp_pag_recibos")
                            .idx("idProcesso", "idProcessofp_pag_recibos")
                            .semLog()
                            .add();
    // Declared after fp_pag_recibos because it refers to that table. The lines follow their header
    // by tfCascade, while the key to fp_eventos is given without it: an event used on a payslip is
    // not meant to drag the payslip lines along. Insert the header first, since its generated id
    // is needed in idPagRecibos.
    rh.fp_pag_recibos_corpo = Tab(db, "fp_pag_recibos_corpo", "Recibos de pagamentos ( Detalhe )")
                                  .campos(c_fp_pag_recibos_corpo)
                                  .fk("idPagRecibos", "fp_pag_recibos", "id", tfCascade)
                                  .fk("evento", "fp_eventos", "codigo")
                                  .semLog()
                                  .add();
    // The person is the only foreign key; the branch, company, union and function codes are loose
    // integers that the database does not verify. There is no unique key on the person, so one
    // employee can have several rows and a reader that expects a single one must choose among
    // them.
    rh.fp_int_colaborador = Tab(db, "fp_int_colaborador", "Integração Colaborador")
                                .campos(c_fp_int_colaborador)
                                .fk("idPessoa", "pessoas", "id", tfCascade)
                                .semLog()
                                .add();
    // Hierarchy and union are referenced without tfCascade, so neither parent takes its
    // contributions along. The hierarchy is joined by codigo, a text of up to 15 characters, and
    // the union by its numeric id. The agency id is stored without a foreign key.
    rh.fp_contrib_sindical = Tab(db, "fp_contrib_sindical", "Contribuição Sindical")
                                 .campos(c_fp_contrib_sindical)
                                 .fk("codHierarquia", "hierarquias", "codigo")
                                 .fk("idSindicato", "sindicatos", "id")
                                 .log("fp_contrib_sindical")
                                 .add();
}
