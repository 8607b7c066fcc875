// Benefits: payroll-deductible loans, pension-fund export, calculated values, reimbursements and parameters.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Each agreement has twenty numbered event slots rather than a child table, so a 21st event would
// need a new column here and in whatever code walks the slots. The three margin percentages are
// decimal 9,2 and hold plain percent figures with two decimals, so 35 percent is 35.00 and not
// 0.35. formaDesconto falls back to "F", obrigarCompetencia to "0" and tipoConsignado to "OU" when
// an insert leaves them out.
constexpr Col c_bancos_emprestimos[] = {
    C("ID", tcAutoInt, "ID"),
    C("nome", tcVarchar, 70, "Nome do convênio"),
    C("codBanco", tcChar, 3, "Código do banco"),
    C("dataConvenio", tcDate, "Data do convênio com o banco"),
    C("eventoDesconto", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto2", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto3", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto4", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto5", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto6", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto7", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto8", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto9", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto10", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto11", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto12", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto13", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto14", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto15", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto16", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto17", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto18", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto19", tcChar, 4, "Evento de desconto"),
    C("eventoDesconto20", tcChar, 4, "Evento de desconto"),
    C("percMargemConsig", tcDecimal, 9, 2, "Percentual de margem consignada"),
    C("percMargemCartao", tcDecimal, 9, 2, "Percentual de margem do cartão"),
    C("percMargemCartaoBeneficio", tcDecimal, 9, 2, "Percentual de margem do cartão de Benefício"),
    C("codLayoutImp", tcChar, 4, "Cód layout de importação"),
    C("codLayoutRet", tcChar, 4, "Cód layout de Retorno"),
    C("codLayoutMar", tcChar, 4, "Cód layout da margem"),
    C("codLayoutEmp", tcChar, 4, "Cód layout da empresa"),
    C("idAgencia", tcInt, "ID da Agência"),
    C("formaDesconto", tcChar, 1, "Forma de desconto").def("F"),
    C("obrigarCompetencia", tcChar, 1, "Obrigar a competência na importação").def("0"),
    C("tipoConsignado", tcChar, 2, "Tipo de consignado").def("OU"),
};

// One row is one loan contract of one person. numParcelas holds only the count; the instalments
// are rows of ben_emprestimos_parcelas. A 12-instalment loan has 12 here and its detail there, so
// a change to one side has to be carried to the other. formaDesconto is mandatory and has no
// default, unlike the column of the same name in bancos_emprestimos, so every insert must supply
// it. idConvenio and codBanco are both optional, which lets a loan exist without an agreement.
constexpr Col c_ben_pessoas_emprestimos[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id da Pessoa"),
    C("valorNominal", tcDecimal, 13, 2, NN, "Valor nominal").def("0.00"),
    C("numParcelas", tcInt, NN, "Total de parcelas").def("0"),
    C("processamento", tcChar, 3, NN, "Processamento"),
    C("numContrato", tcVarchar, 30, "Número do contrato"),
    C("valorCreditado", tcDecimal, 13, 2, NN, "Valor creditado").def("0.00"),
    C("eventoDesconto", tcChar, 4, "Evento de desconto"),
    C("formaDesconto", tcChar, 1, NN, "Forma de desconto"),
    C("dataInicio", tcDate, "Data início"),
    C("compIniDesconto", tcVarchar, 6, "Competência de início dos descontos"),
    C("dataAssinatura", tcDate, NN, "Data da assinatura"),
    C("idConvenio", tcInt, "Id do convênio"),
    C("codBanco", tcChar, 3, "Código do banco"),
};

// The row records both the planned instalment and how it was settled: through a payroll process
// (idProcessoDesconto with mesDesconto and anoDesconto), through a termination (idRescisao) or by
// hand (baixaManual). The three flags are mandatory and start at "0", so a new row counts as
// deductible, not partial and not manually settled. Month and year are separate integers here,
// whereas the import and return tables keep them in one mmaaaa string, so joining the two needs a
// conversion. percRescisao, at decimal 5,2, tops out at 999.99.
constexpr Col c_ben_emprestimos_parcelas[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoaEmprestimo", tcInt, NN, "Id do empréstimo"),
    C("evento", tcChar, 4, "Evento da parcela de empréstimo"),
    C("valor", tcDecimal, 13, 2, NN, "Valor da parcela de empréstimo").def("0.00"),
    C("saldoDevedor", tcDecimal, 13, 2, "Saldo devedor"),
    C("percRescisao", tcDecimal, 5, 2, "Percentual de garantia rescisória"),
    C("numParcela", tcInt, NN, "Número da parcela").def("0"),
    C("dataPagamento", tcDate, "Data do pagamento"),
    C("idProcessoDesconto", tcInt, "Id do processo de desconto"),
    C("mesDesconto", tcInt, "Mês do desconto"),
    C("anoDesconto", tcInt, "Ano do desconto"),
    C("naoDescontar", tcChar, 1, NN, "Não descontar a parcela").def("0"),
    C("descParcial", tcChar, 1, NN, "Indicativo de desconto parcial").def("0"),
    C("motivo", tcVarchar, 300, "Motivo de não descontar"),
    C("idRescisao", tcInt, "Id da rescisão de pagamento da parcela"),
    C("baixaManual", tcChar, 1, NN, "Parcela baixada manualmente").def("0"),
};

// Lists the payroll events that take part in the margin calculation. idConvenio is optional, so a
// row can stand without naming an agreement. aplicarSobreMargem separates events applied to the
// margin amount itself from the others, and with its default of "0" an event belongs to the others
// until someone marks it.
constexpr Col c_ben_tabela_margem_consig[] = {
    C("ID", tcAutoInt, "ID"),
    C("evento", tcChar, 4, NN, "Código do evento"),
    C("idConvenio", tcInt, "id do Convênio"),
    C("aplicarSobreMargem", tcChar, 1, NN, "Evento para ser aplicado sobre o valor da margem").def("0"),
};

// Pairs a movement code with an optional agreement; the table title says these movements stop the
// instalment from being deducted. The presence of a row is the whole rule, as there is no flag to
// switch it off, so lifting the block means removing the row.
constexpr Col c_ben_movimentacao_consig[] = {
    C("ID", tcAutoInt, "ID"),
    C("codMovimentacao", tcVarchar, 2, NN, "Código da movimentação"),
    C("idConvenio", tcInt, "id do Convênio"),
};

// Staging rows for incoming loan files. idPessoa is optional while matriculaInterna and cpf are
// kept as received, so a line can be stored even when no person has been matched to it. importado
// starts at "0" and motivo explains a line that was not taken in, while idParcela points back to
// the instalment the import produced. competenciaPagamento is text in mmaaaa form: March 2024 is
// "032024", and a text sort puts "012025" before "122024", so ordering by period needs year and
// month split out.
constexpr Col c_ben_emprestimo_importacao[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, "Id da Pessoa"),
    C("matriculaInterna", tcVarchar, 6, "Matrícula do colaborador"),
    C("cpf", tcVarchar, 11, "CPF do colaborador"),
    C("numContrato", tcVarchar, 30, "Número do contrato"),
    C("evento", tcChar, 4, "Código do evento"),
    C("valor", tcDecimal, 13, 2, NN, "Valor a ser descontado").def("0.00"),
    C("numParcela", tcInt, NN, "Número da parcela").def("0"),
    C("totalParcelas", tcInt, NN, "Total de parcelas").def("0"),
    C("dataAssinatura", tcDate, "Data da assinatura do contrato"),
    C("importado", tcChar, 1, NN, "Registro importado").def("0"),
    C("motivo", tcVarchar, 100, "Motivo da não importação"),
    C("filtroHierarquia", tcVarchar, 15, "Filtro - Hierarquia"),
    C("filtroDepartamento", tcVarchar, 13, "Filtro - Departamento"),
    C("competenciaPagamento", tcVarchar, 6, "Competência para pagamento (mmaaaa)"),
    C("livre1", tcVarchar, 500, "Informação de dados fixos para retorno"),
    C("livre2", tcVarchar, 500, "Informação de dados fixos para retorno"),
    C("livre3", tcVarchar, 500, "Informação de dados fixos para retorno"),
    C("dataVencimentoExtrato", tcDate, "Data de venciomento do extrato"),
    C("dataGeracaoRemessa", tcDate, "Data de geração da remessa"),
    C("idParcela", tcInt, "Id da parcela que a foi gerado pela importação"),
    C("tipoConsignado", tcChar, 2, "Tipo de consignado"),
};

// Mirror of the import row for the answer sent back. livre1 to livre3 have the same 500-character
// size as in the import table, so fixed data received with a line can be returned unchanged.
// valorParcela and valorDescontado are separate so that a partial deduction shows: 500.00 due and
// 300.00 deducted leaves 200.00 for motivo to explain. The three valorTotal columns are file
// totals; with 1000.00 expected and 200.00 rejected, 800.00 is accepted, and the writer has to
// keep that sum since no constraint here does.
constexpr Col c_ben_emprestimo_retorno[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, "Id da Pessoa"),
    C("nome", tcVarchar, 70, "Nome colaborador"),
    C("matriculaInterna", tcVarchar, 6, "Matrícula do colaborador"),
    C("cpf", tcVarchar, 11, "CPF do colaborador"),
    C("numContrato", tcVarchar, 30, "Número do contrato"),
    C("evento", tcChar, 4, "Código do evento"),
    C("valorParcela", tcDecimal, 13, 2, NN, "Valor da parcela").def("0.00"),
    C("valorDescontado", tcDecimal, 13, 2, NN, "Valor descontado").def("0.00"),
    C("numParcela", tcInt, NN, "Número da parcela").def("0"),
    C("totalParcelas", tcInt, NN, "Total de parcelas").def("0"),
    C("enviado", tcChar, 1, NN, "Registro enviado").def("0"),
    C("motivo", tcVarchar, 100, "Motivo do não desconto em folha"),
    C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
    C("codDepartamento", tcVarchar, 13, "Código do departamento"),
    C("competenciaPagamento", tcVarchar, 6, "Competência para pagamento (mmaaaa)"),
    C("livre1", tcVarchar, 500, "Informação de dados fixos para retorno"),
    C("livre2", tcVarchar, 500, "Informação de dados fixos para retorno"),
    C("livre3", tcVarchar, 500, "Informação de dados fixos para retorno"),
    C("dataVencimentoExtrato", tcDate, "Data de venciomento do extrato"),
    C("dataGeracaoRemessa", tcDate, "Data de geração da remessa"),
    C("dataGeracaoRetorno", tcDate, "Data de geração do retorno"),
    C("valorTotalExpectativa", tcDecimal, 13, 2, "Valor total a ser pago").def("0.00"),
    C("valorTotalRejeicao", tcDecimal, 13, 2, "Valor total que não foi descontado ").def("0.00"),
    C("valorTotalAcatado", tcDecimal, 13, 2, "Valor total descontado ").def("0.00"),
    C("codSituacao", tcVarchar, 2, "Cód situação"),
};

// Snapshot of the margin together with the person's registration data at the time of sending.
// Name, address, job and department are copied instead of being read through idPessoa, so later
// changes in the person's record don't alter a row already written. The sizes expect bare digits:
// end_cep takes 8 characters, so a postal code with its hyphen (9) doesn't fit, and cpf takes 11.
// nomeCargo and nomeHierarquia are tcChar, unlike the other names, so values may come back padded
// with blanks and should be trimmed before comparison.
constexpr Col c_ben_emprestimo_margem[] = {
    C("ID", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "Id da Pessoa"),
    C("nome", tcVarchar, 70, "Nome colaborador"),
    C("matriculaInterna", tcVarchar, 6, "Matrícula do colaborador"),
    C("cpf", tcVarchar, 11, "CPF do colaborador"),
    C("margemDisponivel", tcDecimal, 13, 2, NN, "Valor da margem disponível").def("0.00"),
    C("valorMargem", tcDecimal, 13, 2, NN, "Valor da margem").def("0.00"),
    C("valorMargemCartao", tcDecimal, 13, 2, NN, "Valor da margem do cartão").def("0.00"),
    C("valorMargemCartaoBeneficio", tcDecimal, 13, 2, NN, "Valor da margem do cartão Benefício").def("0.00"),
    C("enviado", tcChar, 1, NN, "Registro enviado").def("0"),
    C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
    C("codDepartamento", tcVarchar, 13, "Código do departamento"),
    C("competenciaEnvio", tcVarchar, 6, "Competência de envio da margem (mmaaaa)"),
    C("dataNascimento", tcDate, "Data de nascimento do colaborador"),
    C("dataAdmissao", tcDate, "Data de admissão"),
    C("dataFimContrato", tcDate, "Data do fim do contrato"),
    C("nomeDepartamento", tcVarchar, 60, "Nome do departamento"),
    C("codVinculo", tcChar, 2, "Vínculo empregatício colaborador"),
    C("codCategoria", tcChar, 2, "Categoria colaborador"),
    C("codCategoriaESocial", tcVarchar, 3, "Categoria colaborador"),
    C("rg_Numero", tcVarchar, 13, "RG número colaborador"),
    C("end_logradouro", tcVarchar, 50, "End. logradouro colaborador"),
    C("end_numero", tcVarchar, 6, "End. núm colaborador"),
    C("end_cep", tcVarchar, 8, "CEP colaborador"),
    C("end_complemento", tcVarchar, 50, "End. complemento colaborador"),
    C("end_bairro", tcVarchar, 50, "Bairro colaborador"),
    C("end_cidade", tcVarchar, 50, "Cidade colaborador"),
    C("end_uf", tcChar, 2, "UF colaborador"),
    C("fone", tcVarchar, 11, "Núm telefone colaborador"),
    C("email", tcVarchar, 60, "E-Mail pessoal colaborador"),
    C("codCargo", tcChar, 4, "Cód cargo colaborador"),
    C("nomeCargo", tcChar, 30, "Nome cargo colaborador"),
    C("nomeHierarquia", tcChar, 70, "Nome da hierarquia"),
};

// Keeps the balance in two units, whole days in saldo and money in saldovalor; both are optional,
// so a reader has to cope with either one missing. geradoAutomatico starts at "0", so a process
// that creates rows must set the flag itself for them to be told apart from typed ones. cpf has 20
// characters here, against 11 in the loan tables, so it can hold a punctuated number and should be
// normalised before the two are matched.
constexpr Col c_ben_saldo_pedidoCompra[] = {
    C("id", tcAutoInt, "ID"),
    C("idPessoa", tcInt, NN, "ID da pessoa").def("0"),
    C("idPedido", tcInt, NN, "ID do pedido da compra"),
    C("saldo", tcInt, "Saldo em dias"),
    C("motivo", tcVarchar, 100, "Motivo do saldo"),
    C("saldovalor", tcDecimal, 13, 2, "Saldo em valor"),
    C("cpf", tcVarchar, 20, "CPF colaborador"),
    C("geradoAutomatico", tcChar, 1, "Registro gerado automaticamente").def("0"),
    C("codigo", tcVarchar, 6, "Cód colaborador"),
    C("codHierarquia", tcVarchar, 15, "Cód empresa colaborador"),
    C("matriculaExterna", tcVarchar, 50, "Matrícula externa"),
};

// Holds three independent sequence numbers for one benefit, hierarchy and period, one for each
// exported layout. Because they are separate columns, sending the financial movement again can
// advance sequencialMovimento without touching the registration or event counters. All three are
// optional, so a layout that has not been generated can have no number, which is different from
// zero.
constexpr Col c_ben_integracao_petros[] = {
    C("id", tcAutoInt, "ID"),
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
    C("codHierarquia", tcVarchar, 15, NN, "Código da hierarquia"),
    C("idCompetencia", tcInt, NN, "ID tab competência"),
    C("sequencialCadastro", tcInt, "Sequencial do layout de cadastro"),
    C("sequencialMovimento", tcInt, "Sequencial do layout de mov financeiro"),
    C("sequencialEventos", tcInt, "Sequencial do layout da tabela de eventos"),
};

// Header record of the export. categoriaVersao is limited by a named check whose codes come from
// putCategoriaVersaoMovFinanceiro, so a new code belongs in that list and not in this array. The
// column is optional, so a header without a category can still be stored. mesAnoCompetencia is six
// characters of text with month before year, and needs splitting before periods are compared.
constexpr Col c_ben_petros_cabecalho[] = {
    C("id", tcAutoInt, "ID"),
    C("codPatrocinadora", tcChar, 4, "Código da patrocinadora"),
    C("dataGeracao", tcDate, "Data de geração da informação"),
    C("mesAnoCompetencia", tcVarchar, 6, "Mês/Ano da competência"),
    C("numeroVersao", tcInt, "Número da versão"),
    C("categoriaVersao", tcChar, 1, "Categoria da versão")
        .chk("chk_ben_petros_cab_categVersao")
        .list(putCategoriaVersaoMovFinanceiro),
};

// Flat export record. Apart from the id, every column is text, dates included: they are tcVarchar
// 10, which has room for a full date with separators, so the code that fills the row decides the
// format and the database won't reject an impossible date. orgaoPagamento, orgaoLotacao and
// matricula open the record and reappear with the same types in the dependants and financial
// tables, which is how rows of the different tables are matched, since none of them stores a
// person id.
constexpr Col c_ben_petros_colaboradores[] = {
    C("id", tcAutoInt, "ID"),
    C("orgaoPagamento", tcChar, 4, "Órgão de pagamento"),
    C("orgaoLotacao", tcChar, 4, "Órgão de lotação"),
    C("matricula", tcVarchar, 10, "Matrícula na patrocinadora"),
    C("nome", tcVarchar, 60, "Nome do empregado"),
    C("estadoCivil", tcChar, 1, "Estado civil"),
    C("sexo", tcChar, 1, "Sexo"),
    C("dataNascimento", tcVarchar, 10, "Data de nascimento"),
    C("nacionalidade", tcChar, 3, "Nacionalidade"),
    C("naturalidade", tcChar, 2, "Naturalidade"),
    C("cpf", tcVarchar, 11, "CPF"),
    C("rg_numero", tcVarchar, 12, "Identidade Número"),
    C("rg_orgao", tcVarchar, 10, "Identidade Órgão"),
    C("rg_uf", tcChar, 2, "Identidade UF"),
    C("rg_emissao", tcVarchar, 10, "Identidade Data de emissão"),
    C("nomePai", tcVarchar, 50, "Nome do pai"),
    C("nomeMae", tcVarchar, 50, "Nome da mãe"),
    C("end_logradouro", tcVarchar, 50, "End. logradouro"),
    C("end_numero", tcVarchar, 7, "End. número"),
    C("end_complemento", tcVarchar, 30, "End. complemento"),
    C("end_bairro", tcVarchar, 30, "Bairro"),
    C("end_cidade", tcVarchar, 30, "Cidade"),
    C("end_uf", tcChar, 2, "UF"),
    C("end_cep", tcVarchar, 8, "CEP"),
    C("codPais", tcChar, 3, "Cód. País"),
    C("fone_DDD", tcChar, 5, "DDD telefone"),
    C("fone_Numero", tcVarchar, 10, "Núm telefone"),
    C("email", tcVarchar, 40, "E-Mail pessoal"),
    C("emailEmpresa", tcVarchar, 40, "E-Mail Empresa"),
    C("escolaridade", tcChar, 2, "Escolaridade"),
    C("participante", tcChar, 1, "Participante da PETROS"),
    C("cbo", tcChar, 6, "Cód. Ocupação profissional"),
    C("dataAdmissao", tcVarchar, 10, "Data de admissão"),
    C("dataDesligamento", tcVarchar, 10, "Data do desligamento"),
    C("codDesligamento", tcChar, 2, "Cód. do desligamento"),
    C("formaPagamento", tcChar, 1, "Forma de pagamento"),
    C("codBanco", tcChar, 4, "Cód Banco"),
    C("codAgencia", tcChar, 6, "Cód Agência"),
    C("contaCorrente", tcVarchar, 11, "Conta corrente"),
    C("codSituacao", tcChar, 2, "Cód Situação na Empresa"),
    C("dataInicioSituacao", tcVarchar, 10, "Dt Início da situação"),
    C("dataFimSituacao", tcVarchar, 10, "Dt Fim da situação"),
    C("codCargo", tcVarchar, 10, "Cód Cargo"),
    C("codFuncao", tcVarchar, 10, "Cód Função"),
    C("atividadeInsalubre", tcChar, 1, "Exerce atividade insalubre"),
    C("atividadeLaboral", tcChar, 1, "Atividade laboral exercida pelo empregado"),
};

// Repeats the three identifying columns of the employee record and adds sequencial to number the
// dependants of one employee. Several sizes are smaller than in ben_petros_colaboradores: district
// 20 against 30, city 25 against 30, complement 15 against 30 and house number 5 against 7. An
// address copied from the employee can therefore fit there and still be too long here, so cut it
// to these sizes first.
constexpr Col c_ben_petros_dependentes[] = {
    C("id", tcAutoInt, "ID"),
    C("orgaoPagamento", tcChar, 4, "Órgão de pagamento"),
    C("orgaoLotacao", tcChar, 4, "Órgão de lotação"),
    C("matricula", tcVarchar, 10, "Matrícula na patrocinadora"),
    C("sequencial", tcInt, "Número sequencial"),
    C("grauParentesco", tcChar, 2, "Grau de parentesco"),
    C("impostoRenda", tcChar, 1, "Dependente de I.R."),
    C("pensaoAlimenticia", tcChar, 1, "Possui pensão alimentícia"),
    C("nome", tcVarchar, 60, "Nome do dependente"),
    C("estadoCivil", tcChar, 1, "Estado civil"),
    C("sexo", tcChar, 1, "Sexo"),
    C("dataNascimento", tcVarchar, 10, "Data de nascimento"),
    C("cpf", tcVarchar, 11, "CPF"),
    C("escolaridade", tcChar, 2, "Escolaridade"),
    C("invalido", tcChar, 1, "Inválido"),
    C("invalido_DataInicio", tcVarchar, 10, "Dt Inicio da invalidez"),
    C("invalido_DataFim", tcVarchar, 10, "Dt Fim da invalidez"),
    C("codBanco", tcChar, 4, "Cód Banco"),
    C("codAgencia", tcVarchar, 10, "Cód Agência"),
    C("contaCorrente", tcVarchar, 11, "Conta corrente"),
    C("end_logradouro", tcVarchar, 50, "Logradouro"),
    C("end_numero", tcVarchar, 5, "End. número"),
    C("end_complemento", tcVarchar, 15, "End. complemento"),
    C("end_bairro", tcVarchar, 20, "End. Bairro"),
    C("end_cidade", tcVarchar, 25, "End. Cidade"),
    C("end_uf", tcChar, 2, "End. UF"),
    C("end_cep", tcVarchar, 8, "End. CEP"),
    C("fone_DDD", tcChar, 5, "DDD fone"),
    C("fone_Numero", tcVarchar, 10, "Telefone"),
};

// One row per employee, period and contribution type, with the participant's and the sponsor's
// shares side by side. remuneracao is the total of earnings while valor_src is only the part that
// counts for the plan. With 5000.00 of earnings of which 4200.00 count, the contributions relate
// to 4200.00, so the two must not be swapped.
constexpr Col c_ben_petros_financeiro_fechado[] = {
    C("id", tcAutoInt, "ID"),
    C("orgaoPagamento", tcChar, 4, "Órgão de pagamento"),
    C("orgaoLotacao", tcChar, 4, "Órgão de lotação"),
    C("matricula", tcVarchar, 10, "Matrícula na patrocinadora"),
    C("mesAnoCompetencia", tcVarchar, 6, "Mês/Ano da competência"),
    C("remuneracao", tcDecimal, 13, 2, "Total das verbas de proventos"),
    C("valor_src", tcDecimal, 13, 2, "Valor das verbas que incidem no plano"),
    C("codContribuicao", tcChar, 2, "Código tipo de contribuição"),
    C("valor_colab", tcDecimal, 13, 2, "Valor contribuição do participante"),
    C("valor_empr", tcDecimal, 13, 2, "Valor contribuição da patrocinadora"),
};

// Here the movement is itemised by payroll event instead of being summed as in the closed variant,
// so an employee has as many rows as events. The period is a real date in dataCompetencia, not the
// mmaaaa text used by the closed table, so queries that combine both have to convert one of them.
constexpr Col c_ben_petros_financeiro_aberto[] = {
    C("id", tcAutoInt, "ID"),
    C("orgaoPagamento", tcChar, 4, "Órgão de pagamento"),
    C("orgaoLotacao", tcChar, 4, "Órgão de lotação"),
    C("matricula", tcVarchar, 10, "Matrícula na patrocinadora"),
    C("dataCompetencia", tcDate, "Data da competência"),
    C("evento", tcChar, 4, "Código do evento"),
    C("valor", tcDecimal, 13, 2, "Valor do evento"),
    C("tipo", tcChar, 1, "Tipo do evento"),
};

// The total covers record types 2 and 3 only, as the label says, so header and trailer lines stay
// out of it. With 100 type 2 and 40 type 3 records the value is 140. It is stored and not derived,
// so it has to be recalculated whenever those records change.
constexpr Col c_ben_petros_financeiro_trailler[] = {
    C("id", tcAutoInt, "ID"),
    C("totalRegistros", tcInt, "Total de registros 2 e 3"),
};

// There is no id column of its own; a row is recognised by its process, person and benefit plus
// the optional references. Those references tell where the amount comes from: a termination, a
// contract end, a vacation or a dependant, and they stay empty for an ordinary calculation.
// info_usuario marks an amount typed by the user, so a recalculation can tell it from a computed
// one.
constexpr Col c_ben_calculado[] = {
    C("idProcesso", tcInt, NN, "ID processo fp"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("idRescisao", tcInt, "Id das rescisão"),
    C("idTerminoContrato", tcInt, "Id do término de contrato"),
    C("idFerias", tcInt, "Id das férias"),
    C("idDependente", tcInt, "Id depentende do colaborador"),
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
    C("Valor", tcDecimal, 13, 2, NN, "Valor calculado").def("0.00"),
    C("info_usuario", tcChar, 1, "Valor informado pelo usuário").def("0"),
};

constexpr Col c_ben_calculado_rateio[] = {
    C("idProcesso", tcInt, NN, "ID processo fp"),
    C("idPessoa", tcInt, NN, "Id colaborador"),
    C("idRescisao", tcInt, "Id das rescisão"),
    C("idFerias", tcInt, "Id das férias"),
    C("idDependente", tcInt, "Id depentende do colaborador"),
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
    C("codDepartamento", tcVarchar, 13, NN, "Cód do departamento do rateio"),
    C("Valor", tcDecimal, 13, 2, NN, "Valor calculado").def("0.00"),
    C("info_usuario", tcChar, 1, "Valor informado pelo usuário").def("0"),
};

// numInscricao has 14 characters, exactly a CNPJ without punctuation; a CPF uses 11 of them. Store
// digits only: a formatted CNPJ (18 characters) doesn't fit, and a formatted CPF would fit but
// count as a different number from its bare form in the unique key. The type is limited to the
// codes supplied by putInscricaoCPFCNPJ.
constexpr Col c_ben_prestadores_servicos[] = {
    C("id", tcAutoInt, "ID do registro"),
    C("tipoInscricao", tcChar, 1, "Tipo de inscrição").chk("chk_ben_prest_serv_tipoInsc").list(putInscricaoCPFCNPJ),
    C("numInscricao", tcVarchar, 14, "Número de inscrição"),
    C("nome", tcVarchar, 70, NN, "Nome"),
};

// idPessoa is the plan holder even when the expense belongs to a dependant, in which case
// idDependente is filled as well. The amounts are kept apart by year of reference: valorAtual for
// the current year and valorAnterior for the previous one, both on the same row. ano is mandatory
// but mes is optional, so a yearly total can be entered without a month. origem becomes "1" when
// it is not given.
constexpr Col c_ben_reembolso_planosaude[] = {
    C("id", tcAutoInt, "ID do registro"),
    C("idPrestadorServicos", tcInt, NN, "Id do prestador de serviço"),
    C("idPessoa", tcInt, NN, "Id do colaborador (titular)"),
    C("idDependente", tcInt, "Id do dependente do colaborador"),
    C("codBeneficio", tcChar, 3, NN, "Código do benefício"),
    C("ano", tcInt, NN, "Ano do serviço prestado"),
    C("mes", tcInt, "Mês do serviço prestado"),
    C("origem", tcChar, 1, NN, "Origem do reembolso").def("1"),
    C("valorAtual", tcDecimal, 13, 2, "Valor do reembolso referente ano atual"),
    C("valorAnterior", tcDecimal, 13, 2, "Valor do reembolso referente ano anterior"),
};

// Settings are columns rather than name and value pairs, so a new parameter means a new column.
// Both Pluxee values are optional, so the integration has to expect either one to be absent, and
// each is limited to 100 characters.
constexpr Col c_ben_parametros_gerais[] = {
    C("id", tcAutoInt, "ID"),
    C("pluxee_url_api", tcVarchar, 100, "Integração Pluxee - URL da API"),
    C("pluxee_token", tcVarchar, 100, "Integração Pluxee - Token de acesso"),
};

// Maps a person's key in this system to the key in a partner's system. integracao is part of the
// row, so one person can have a separate mapping for each routine. chaveParceiro is the only
// optional business column: a row can be created before the partner has returned its key and be
// completed later.
constexpr Col c_ben_integracao_pessoa[] = {
    C("id", tcAutoInt, "ID"),
    C("codHierarquia", tcChar, 2, NN, "Código da hierarquia"),
    C("integracao", tcVarchar, 15, NN, "Rotina de integração"),
    C("chaveKV9", tcVarchar, 15, NN, "Chave de indentificação no KV9"),
    C("chaveParceiro", tcVarchar, 15, "Chave de identificação no sistema parceiro"),
};

} // namespace

// Builds each table by the same chain: Tab names it, campos attaches one of the arrays above, the
// links, indexes and unique keys follow, log or semLog settles change logging, and add closes the
// chain, its result usually being kept in a member of rh. A table from this function that others
// point to is declared before them: agreements, then loans, then instalments, and service
// providers before reimbursements. Keep that order for new tables. Names given to log have at most
// 20 characters and those given to idx at most 26, which is why many are cut short.
void beneficioEmprestimosReembolsos(TEstruturaRH& rh)
{
    // rh.fEstrutura has to point to a live TDatabase before this function is called. All the
    // tables below are registered in that one object, while rh only receives the results for later
    // use.
    TDatabase& db = *rh.fEstrutura;
    // Declared first because the loan, margin and movement tables below point to its ID. The
    // import, return and margin layouts each link to layouts, so a layout code must exist there
    // before an agreement can use it. The log name is the full table name, as its 18 characters
    // fit.
    rh.bancos_emprestimos = Tab(db, "bancos_emprestimos", "Empréstimos - Bancos conveniados")
                                .campos(c_bancos_emprestimos)
                                .fk("codBanco", "bancos", "codigo")
                                .fk("eventoDesconto", "fp_eventos", "codigo")
                                .fk("codLayoutImp", "layouts", "codigo")
                                .fk("codLayoutRet", "layouts", "codigo")
                                .fk("codLayoutMar", "layouts", "codigo")
                                .fk("idAgencia", "agencias", "ID")
                                .log("bancos_emprestimos")
                                .add();
    // codBanco links straight to bancos and idConvenio to the agreement, so the two are checked
    // separately: nothing here requires the loan's bank to equal the agreement's bank, and code
    // that fills both must keep them consistent. The index serves the lookup of all loans of one
    // person. Its name is the column followed by the table name, cut at 26 characters.
    rh.ben_pessoas_emprestimos = Tab(db, "ben_pessoas_emprestimos", "Empréstimos dos colaboradores")
                                     .campos(c_ben_pessoas_emprestimos)
                                     .fk("idPessoa", "pessoas", "id")
                                     .fk("eventoDesconto", "fp_eventos", "codigo")
                                     .fk("idConvenio", "bancos_emprestimos", "ID")
                                     .fk("codBanco", "bancos", "codigo")
                                     .idx("idPessoa", "idPessoaben_pessoas_empres")
                                     .log("ben_pessoas_empresti")
                                     .add();
    // Only the link to the loan carries tfCascade, since an instalment has no meaning without its
    // contract; the links to the payroll process and the termination are plain because those
    // records merely settle it. The three indexed columns match the three ways instalments are
    // fetched: by process, by loan and by termination.
    rh.ben_emprestimos_parcelas = Tab(db, "ben_emprestimos_parcelas", "Parcelas de empréstimos")
                                      .campos(c_ben_emprestimos_parcelas)
                                      .fk("idPessoaEmprestimo", "ben_pessoas_emprestimos", "id", tfCascade)
                                      .fk("evento", "fp_eventos", "codigo")
                                      .fk("idProcessoDesconto", "fp_processos", "ID")
                                      .fk("idRescisao", "rescisoes", "ID")
                                      .idx("idProcessoDesconto", "idProcessoDescontoben_empr")
                                      .idx("idPessoaEmprestimo", "idPessoaEmprestimoben_empr")
                                      .idx("idRescisao", "idRescisaoben_emprestimos")
                                      .log("ben_emprestimos_parc")
                                      .add();
    // Both links matter for maintenance: an event or agreement has to exist before it can be
    // listed here. No index is declared, unlike in the loan tables.
    rh.ben_tabela_margem_consig = Tab(db, "ben_tabela_margem_consig", "Tabela de margem consignada")
                                      .campos(c_ben_tabela_margem_consig)
                                      .fk("evento", "fp_eventos", "codigo")
                                      .fk("idConvenio", "bancos_emprestimos", "id")
                                      .log("ben_tabela_margem_co")
                                      .add();
    // codMovimentacao must exist in tabela_movimentacoes, so a new blocking movement is registered
    // there first. Without that link a mistyped code would be accepted and simply never match a
    // movement.
    rh.ben_movimentacao_consig =
        Tab(db, "ben_movimentacao_consig", "Movimentações para não descontar a parcela do empréstimo")
            .campos(c_ben_movimentacao_consig)
            .fk("codMovimentacao", "tabela_movimentacoes", "codigo")
            .fk("idConvenio", "bancos_emprestimos", "id")
            .log("ben_movimentacao_con")
            .add();
    // Although idPessoa is linked to pessoas, it may stay empty for a line whose person was not
    // found; the link is checked only when a value is present. evento works the same way, so an
    // unknown event code cannot be stored as received and has to be left empty with the reason in
    // motivo.
    rh.ben_emprestimo_importacao = Tab(db, "ben_emprestimo_importacao", "Movimentação de importação de empréstimos")
                                       .campos(c_ben_emprestimo_importacao)
                                       .fk("idPessoa", "pessoas", "id")
                                       .fk("evento", "fp_eventos", "codigo")
                                       .idx("idPessoa", "idPessoaben_emprestimo_imp")
                                       .log("ben_emprestimo_impor")
                                       .add();
    // Its log name ends in "retor" where the import table's ends in "impor". The two tables share
    // their first 15 characters, so with a 20-character cut only five are left to tell them apart;
    // bear this in mind when naming another ben_emprestimo_ table.
    rh.ben_emprestimo_retorno = Tab(db, "ben_emprestimo_retorno", "Movimentação de retorno de parecelas pagas")
                                    .campos(c_ben_emprestimo_retorno)
                                    .fk("idPessoa", "pessoas", "id")
                                    .fk("evento", "fp_eventos", "codigo")
                                    .idx("idPessoa", "idPessoaben_emprestimo_ret")
                                    .log("ben_emprestimo_retor")
                                    .add();
    // Only idPessoa is linked. The department, hierarchy, job and category codes are copies
    // without links, so a margin already sent stays as it was even if one of those codes is later
    // removed from its own table.
    rh.ben_emprestimo_margem = Tab(db, "ben_emprestimo_margem", "Margem consignada")
                                   .campos(c_ben_emprestimo_margem)
                                   .fk("idPessoa", "pessoas", "id")
                                   .idx("idPessoa", "idPessoaben_emprestimo_mar")
                                   .log("ben_emprestimo_marge")
                                   .add();
    // The link goes to ben_pedidosCompra, which is not declared in this function, so that table
    // has to be part of the same structure. The log name is written in lower case and cut after
    // "comp", unlike the table name.
    rh.ben_saldo_pedidoCompra = Tab(db, "ben_saldo_pedidoCompra", "Saldo do pedido de compra dos colaboradores")
                                    .campos(c_ben_saldo_pedidoCompra)
                                    .fk("idPessoa", "pessoas", "ID")
                                    .fk("idPedido", "ben_pedidosCompra", "id")
                                    .idx("idPessoa", "idPessoaben_saldo_pedidoCo")
                                    .log("ben_saldo_pedidocomp")
                                    .add();
    // This is the only PETROS table with links, because it controls the numbering by benefit,
    // hierarchy and period. The record tables that follow hold plain export data and have none.
    rh.ben_integracao_petros = Tab(db, "ben_integracao_petros", "Tabela integração PETROS")
                                   .campos(c_ben_integracao_petros)
                                   .fk("codBeneficio", "beneficios", "codigo")
                                   .fk("codHierarquia", "hierarquias", "codigo")
                                   .fk("idCompetencia", "competencias", "id")
                                   .semLog()
                                   .add();
    // Has no link to the detail tables. The header doesn't own them by any key, so code that
    // prepares an export has to make sure all of them hold the same period and sponsor.
    rh.ben_petros_cabecalho = Tab(db, "ben_petros_cabecalho", "Integração PETROS - Registro Header")
                                  .campos(c_ben_petros_cabecalho)
                                  .semLog()
                                  .add();
    // Without links or unique keys, the same matricula can be inserted twice. Code that fills the
    // table again has to clear or replace the earlier rows, or the export would carry the employee
    // more than once.
    rh.ben_petros_colaboradores = Tab(db, "ben_petros_colaboradores", "Integração PETROS - Cadastro de colaboradores")
                                      .campos(c_ben_petros_colaboradores)
                                      .semLog()
                                      .add();
    // Employees and dependants are not linked in the database, so removing an employee row leaves
    // the dependants' rows behind. Clear both tables together, matching on orgaoPagamento,
    // orgaoLotacao and matricula.
    rh.ben_petros_dependentes = Tab(db, "ben_petros_dependentes", "Integração PETROS - Cadastro de dependentes")
                                    .campos(c_ben_petros_dependentes)
                                    .semLog()
                                    .add();
    // Closed and open movements live in separate tables because their rows differ in grain:
    // contribution totals here, single events in the next one.
    rh.ben_petros_financeiro_fechado =
        Tab(db, "ben_petros_financeiro_fechado", "Integração PETROS - Movimento financeiro SRC Fechados")
            .campos(c_ben_petros_financeiro_fechado)
            .semLog()
            .add();
    // evento is stored without a link to fp_eventos, so the code exported stays as written even if
    // the payroll event is later changed or removed.
    rh.ben_petros_financeiro_aberto =
        Tab(db, "ben_petros_financeiro_aberto", "Integração PETROS - Movimento financeiro SRC Abertos")
            .campos(c_ben_petros_financeiro_aberto)
            .semLog()
            .add();
    // Fill this one last, after the movement rows exist, because its only business column is a
    // count of other records.
    rh.ben_petros_financeiro_trailler =
        Tab(db, "ben_petros_financeiro_trailler", "Integração PETROS - Movimento financeiro Registro Trailler")
            .campos(c_ben_petros_financeiro_trailler)
            .semLog()
            .add();
    // The termination and vacation links carry tfCascade, as a benefit calculated for either one
    // depends on it. Process, person, contract end, benefit and dependant are linked without it.
    // The four indexes cover the keys by which calculated amounts are looked up or cleared:
    // termination, process, person and vacation.
    rh.ben_calculado = Tab(db, "ben_calculado", "Movim calculado benefícios")
                           .campos(c_ben_calculado)
                           .fk("idRescisao", "rescisoes", "id", tfCascade)
                           .fk("idFerias", "ferias", "ID", tfCascade)
                           .fk("idProcesso", "fp_processos", "ID")
                           .fk("idPessoa", "pessoas", "id")
                           .fk("idTerminoContrato", "terminoContratos", "id")
                           .fk("codBeneficio", "beneficios", "Codigo")
                           .fk("idDependente", "pessoas_dependentes", "id")
                           .idx("idRescisao", "idRescisaoben_calculado")
                           .idx("idProcesso", "idProcessoben_calculado")
                           .idx("idPessoa", "idPessoaben_calculado")
                           .idx("idFerias", "idFeriasben_calculado")
                           .semLog()
                           .add();
    // The cascading links are the same as in ben_calculado, so the split follows the termination
    // or vacation just as the total does. No link joins the two tables, however: code that deletes
    // or recalculates a total by process has to treat the split rows as well, or they would no
    // longer add up to it.
    rh.ben_calculado_rateio = Tab(db, "ben_calculado_rateio", "Movim calculado benefícios")
                                  .campos(c_ben_calculado_rateio)
                                  .fk("idRescisao", "rescisoes", "id", tfCascade)
                                  .fk("idFerias", "ferias", "ID", tfCascade)
                                  .fk("idProcesso", "fp_processos", "ID")
                                  .fk("idPessoa", "pessoas", "id")
                                  .fk("codBeneficio", "beneficios", "Codigo")
                                  .fk("codDepartamento", "departamentos", "Codigo")
                                  .fk("idDependente", "pessoas_dependentes", "id")
                                  .semLog()
                                  .add();
    // The unique key covers type and number together, so the same provider cannot be registered
    // twice under one document. Look up an existing row before inserting, since a repeated pair
    // makes the insert fail.
    rh.ben_prestadores_servicos = Tab(db, "ben_prestadores_servicos", "Prestadores de serviço")
                                      .campos(c_ben_prestadores_servicos)
                                      .unq("tipoInscricao, numInscricao")
                                      .semLog()
                                      .add();
    // mes and origem are outside the unique key, so there is one row per holder, dependant,
    // provider, benefit and year. Entering March 2024 and then July 2024 for the same combination
    // makes the second insert fail; the amount has to be added to the existing row. The log name
    // shortens the last word to "psaude", because a plain cut at 20 characters would end in
    // "planos".
    rh.ben_reembolso_planosaude = Tab(db, "ben_reembolso_planosaude", "Reembolso de plano de saúde digitado")
                                      .campos(c_ben_reembolso_planosaude)
                                      .fk("idPrestadorServicos", "ben_prestadores_servicos", "id")
                                      .fk("idPessoa", "pessoas", "id")
                                      .fk("idDependente", "pessoas_dependentes", "id")
                                      .fk("codBeneficio", "beneficios", "codigo")
                                      .unq("idPessoa, idDependente, idPrestadorServicos, codBeneficio, ano")
                                      .log("ben_reembolso_psaude")
                                      .add();
    // The result of add is not kept, so this function sets no member of rh for the table. Code
    // that needs it has to reach it by name or through the structure. The log name abbreviates
    // "parametros" to "params".
    Tab(db, "ben_parametros_gerais", "Parâmetros gerais dos benefícios")
        .campos(c_ben_parametros_gerais)
        .log("ben_params_gerais")
        .add();
    // As with the parameters table, no member of rh is assigned. Neither chaveKV9 nor
    // codHierarquia is linked to another table, so a mapping can outlive the person it describes
    // and has to be removed by the integration code itself.
    Tab(db, "ben_integracao_pessoa", "Tabela para controle de pessoas integradas")
        .campos(c_ben_integracao_pessoa)
        .log("ben_integra_pessoa")
        .add();
}
