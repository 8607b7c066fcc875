// Payroll bank agreements, remittances and bank returns.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// The mandatory columns are codLayout, codConvenio, nome, codBanco and codHierarquia; the rest,
// including codLayoutAbertura, may stay null. Beware of near twins: tipoOperacao (up to 5
// characters) and tipo_operacao (1 character) are separate columns, and codigo is the old code,
// while the movement tables point at id. The postal code is split over two columns, so 12345678 is
// held as 12345 in emp_end_cep1 and 678 in emp_end_cep2. Payment and account-opening remittances
// keep separate counters, sequencial and sequencialAbertura, and separate file names and
// extensions.
constexpr Col c_fp_pag_convenios[] = {
    C("id", tcAutoInt, "ID convenio banco"),
    C("codLayout", tcChar, 4, NN, "Cód layout"),
    C("codLayoutAbertura", tcChar, 4, "Cód layout de abertura"),
    C("codigo", tcVarchar, 50, "Código antigo"),
    C("codConvenio", tcVarchar, 50, NN, "Cód convênio"),
    C("nome", tcVarchar, 50, NN, "Nome convênio banco"),
    C("codBanco", tcChar, 3, NN, "Cód banco convênio"),
    C("codOrigem", tcVarchar, 5, "Cód origem convênio"),
    C("tipoMovimento", tcVarchar, 5, "Tipo movimento convênio"),
    C("codRemessa", tcVarchar, 25, "Cód remessa convênio"),
    C("tipoOperacao", tcVarchar, 5, "Tipo operação convênio"),
    C("codHierarquia", tcVarchar, 15, NN, "Cód empresa convênio"),
    C("valorTotal", tcDecimal, 13, 2, "Totalizador do campo valor"),
    C("totalRegistrosLote", tcInt, "Totalizador de registro do lote"),
    C("totalRegistrosArquivo", tcInt, "Totalizador de registro do arquivo"),
    C("datageracao", tcDate, "Dt geracao arquivo"),
    C("horageracao", tcTime, "Hr geracao arquivo"),
    C("sequencial", tcInt, "Sequencial remessa arquivo"),
    C("sequencialAbertura", tcInt, "Sequencial abertura de conta"),
    C("codinicialempresa", tcChar, 2, "Cód Inicial empresa convênio"),
    C("codcomplementarempresa", tcChar, 4, "Cód complementar empresa convênio"),
    C("codauxiliarempresa", tcChar, 4, "Cód auxiliar empresa convênio"),
    C("numeroreferenciacliente", tcVarchar, 20, "Núm cliente convênio"),
    C("tipo_remessa", tcChar, 1, "Tipo de Remessa"),
    C("tipo_operacao", tcChar, 1, "Tipo de operação"),
    C("tipo_servico", tcChar, 2, "Tipo serviço"),
    C("emp_tipoInscricao", tcChar, 1, "Tipo de inscrição da empresa"),
    C("emp_numInscricao", tcVarchar, 14, "Numero de inscrição da empresa"),
    C("emp_nome", tcVarchar, 115, "Nome da empresa"),
    C("processo_con", tcChar, 3, "Processo de cálculo"),
    C("emp_agencia_codigo", tcVarchar, 10, "Código da agência da empresa"),
    C("emp_agencia_dv", tcChar, 1, "Dígito da agência da empresa"),
    C("emp_conta_numero", tcChar, 15, "Código da conta da empresa"),
    C("emp_conta_dv", tcChar, 1, "Dígito da conta da empresa"),
    C("emp_conta_dv_agcc", tcChar, 1, "Dígito da Agencia/conta da empresa"),
    C("emp_banco_codigo", tcChar, 3, "Código do banco da empresa"),
    C("emp_banco_nome", tcVarchar, 50, "Nome do banco da empresa"),
    C("emp_end_logradouro", tcVarchar, 70, "Logradouro da empresa"),
    C("emp_end_cep1", tcVarchar, 5, "Cep da empresa"),
    C("emp_end_cep2", tcVarchar, 3, "Cep ( complemento ) da empresa"),
    C("emp_end_numero", tcVarchar, 10, "Número do endereço da empresa"),
    C("emp_end_complemento", tcVarchar, 70, "Complemento do endereço da empresa"),
    C("emp_end_cidade", tcVarchar, 50, "Cidade da empresa"),
    C("emp_end_uf", tcChar, 2, "Estado da empresa"),
    C("mes", tcChar, 2, "Mês da competência"),
    C("ano", tcVarchar, 4, "Ano da competência"),
    C("nomeArquivoRemessaPag", tcVarchar, 50, "Nome do arq remessas de pag"),
    C("extensaoArquivoPag", tcVarchar, 10, "extensao do arq remessa de pag"),
    C("nomeArquivoRemessaRec", tcVarchar, 50, "Nome do arq remessas de Rec"),
    C("extensaoArquivoRec", tcVarchar, 10, "extensao do arq remessa de rec"),
    C("nomeArquivoRemessaAber", tcVarchar, 50, "Nome do arq remessas de aber"),
    C("extensaoArquivoAber", tcVarchar, 10, "extensao do arq remessa de aber"),
};

// Each row holds its own copy of the payee's name, bank, account and address in the pes_ columns,
// beside the idPessoa link, so later edits to the person do not by themselves change the row. Only
// valorPagamento, idProcesso, idConvenio and pes_codigo are mandatory; idPessoa and idPensionista
// may both be null. A row inserted without enviado and selecionado gets "0" in both, but here the
// two flags also accept an explicit null, which a comparison with "0" does not match. The reason
// for not sending goes in motivo.
constexpr Col c_fp_pag_movimentacoes[] = {
    C("id", tcAutoInt, "ID"),
    C("dataLancamento", tcDate, "Data de lançamento/Crédito"),
    C("dataGravacao", tcDate, "Data de gravação"),
    C("numDocEmpresa", tcVarchar, 25, "Número do documento da empresa"),
    C("numDocBanco", tcVarchar, 25, "Número do documento do banco"),
    C("tipoMoeda", tcVarchar, 25, "Tipo da moeda"),
    C("qtdMoeda", tcInt, "Quantidade da moeda"),
    C("valorPagamento", tcDecimal, 13, 2, NN, "Valor do pagamento").def("0.00"),
    C("idPessoa", tcInt, "ID da pessoa"),
    C("idPensionista", tcInt, "ID do pensionista"),
    C("codOcorrencia", tcVarchar, 5, "Código da ocorrência"),
    C("tipoMovimento", tcVarchar, 5, "Tipo do movimento"),
    C("emp_tipoInscricao", tcChar, 1, "Tipo da inscrição da empresa"),
    C("emp_numInscricao", tcVarchar, 14, "Número de inscrição da empresa"),
    C("idProcesso", tcInt, NN, "ID do processo"),
    C("idConvenio", tcInt, NN, "ID do convênio"),
    C("enviado", tcChar, 1, "Colaborador já enviado").def("0"),
    C("motivo", tcVarchar, 100, "Motivo que o colaborador não foi enviado"),
    C("selecionado", tcChar, 1, "Colaborador selecionado para último envio").def("0"),
    C("seqRegMovimentacao", tcInt, "Sequencia do registro de movimentacao"),
    C("seqRegArquivo", tcInt, "Sequencia do registro no arquivo"),
    C("codSolicitacaoServico", tcChar, 2, "Código da solicitação de Serviço"),
    C("codTipoMovimento", tcChar, 2, "Código do Tipo de Movimento (ocorrência)"),
    C("nosso_numero", tcVarchar, 11, "Número do Pagamento no Banco"),
    C("processo_mov", tcChar, 3, "Processo de cálculo"),
    C("pes_nome", tcVarchar, 70, "Nome do colaborador"),
    C("pes_banco_codigo", tcChar, 3, "Código do banco do colaborador"),
    C("pes_banco_nome", tcVarchar, 50, "Nome do banco do colaborador"),
    C("pes_agencia_nome", tcVarchar, 40, "Nome da agência do colaborador"),
    C("pes_agencia_codigo", tcVarchar, 10, "Agência do colaborador"),
    C("pes_agencia_dv", tcChar, 1, "Dígito da agência do colaborador"),
    C("pes_conta_numero", tcVarchar, 15, "Conta do colaborador"),
    C("pes_conta_operacao", tcVarchar, 5, "Operação da conta do colaborador"),
    C("pes_conta_dv", tcChar, 1, "Dígito da conta do colaborador"),
    C("pes_end_cep1", tcVarchar, 5, "Cep do colaborador"),
    C("pes_end_cep2", tcVarchar, 3, "Cep ( complemento ) do colaborador"),
    C("pes_end_logradouro", tcVarchar, 70, "Logradouro do colaborador"),
    C("pes_end_numero", tcVarchar, 10, "Número do endereço do colaborador"),
    C("pes_end_complemento", tcVarchar, 70, "Complemento do endereço do colaborador"),
    C("pes_end_cidade", tcVarchar, 50, "Cidade do colaborador"),
    C("pes_end_uf", tcChar, 2, "Estado do colaborador"),
    C("pes_end_bairro", tcChar, 50, "Bairro do colaborador"),
    C("pes_codigo", tcVarchar, 6, NN, "Código do colaborador"),
    C("pes_cpf", tcVarchar, 11, "CPF do colaborador"),
    C("check_horizontal", tcVarchar, 20, "Cheque Horizontal"),
    C("eventos_valor", tcVarchar, 99, "Eventos para remessa"),
    C("codCentroCusto", tcVarchar, 25, "Código do centro de custo"),
    C("codUnidadeNegocio", tcVarchar, 8, "Código da unidade de negocio"),
};

// Unlike c_fp_pag_movimentacoes, this list has no auto-increment id; idPessoa and idConvenio are
// the mandatory links of a row. The flags enviado and selecionado have the same "0" default but
// are mandatory here, so they cannot be null. Company data is laid out differently from the
// agreement table: emp_cep keeps all 8 digits in one column where emp_end_cep1 and emp_end_cep2
// split them 5 and 3, and emp_nome takes 70 characters against 115 there, so a long name copied
// across may not fit.
constexpr Col c_fp_aber_movimentacoes[] = {
    C("idPessoa", tcInt, NN, "Id da pessoa"),
    C("agenciaConvenio", tcVarchar, 10, "Agência do convênio"),
    C("agenciaConvenioDv", tcChar, 1, "Dígito da agência do convênio"),
    C("agenciaColaborador", tcVarchar, 10, "Agência do colaborador"),
    C("agenciaColaboradorDv", tcChar, 1, "Dígito da agência do colaborador"),
    C("valorRendimentos", tcDecimal, 13, 2, NN, "Valor dos rendimentos").def("0.00"),
    C("mesRendimentos", tcChar, 2, "Mês do rendimentos"),
    C("anoRendimentos", tcChar, 4, "Ano do rendimentos"),
    C("nomeCargo", tcChar, 70, "Nome do cargo do colaborador"),
    C("emp_tipoInscricao", tcChar, 1, "Tipo da inscrição da empresa"),
    C("emp_numInscricao", tcVarchar, 14, "Número de inscrição da empresa"),
    C("emp_nome", tcVarchar, 70, "Nome da empresa"),
    C("emp_email", tcVarchar, 70, "Email da empresa"),
    C("emp_logradouro", tcVarchar, 70, "Logradouro da empresa"),
    C("emp_bairro", tcVarchar, 70, "Bairro da empresa"),
    C("emp_cep", tcVarchar, 8, "Cep da empresa"),
    C("emp_ddd_telefone", tcVarchar, 3, "DDD do Telefone da empresa"),
    C("emp_telefone", tcVarchar, 9, "Telefone da empresa"),
    C("idConvenio", tcInt, NN, "ID do convênio"),
    C("enviado", tcChar, 1, NN, "Colaborador já enviado").def("0"),
    C("motivo", tcVarchar, 100, "Motivo que o colaborador não foi enviado"),
    C("selecionado", tcChar, 1, NN, "Colaborador selecionado para último envio").def("0"),
    C("cpfConjuge", tcVarchar, 11, "CPF do cônjuge"),
    C("nomeConjuge", tcVarchar, 70, "Nome do cônjuge"),
    C("dataNascimentoConjuge", tcDate, "Dt nascimento do cônjuge"),
};

// The codes and numbers are text, not integers, which keeps leading zeros: a lote of "0001" stays
// four characters instead of becoming 1. The id column is what idCab in c_fp_ret_bancario_det
// refers to. Widths are not shared between the two lists even where names match: lote holds 4
// characters here and 6 there, contaCorrente 12 here and 20 there.
constexpr Col c_fp_ret_bancario_cab[] = {
    C("id", tcAutoInt, "Id do cabeçalho do retorno bancário"),
    C("banco", tcVarchar, 3, ""),
    C("lote", tcVarchar, 4, ""),
    C("tipoRegistro", tcVarchar, 1, ""),
    C("tipoOperacao", tcVarchar, 1, ""),
    C("tipoServico", tcVarchar, 2, ""),
    C("formaLancamento", tcVarchar, 4, ""),
    C("leiaute", tcVarchar, 3, ""),
    C("tipoInscricao", tcVarchar, 1, ""),
    C("numeroInscricao", tcVarchar, 14, ""),
    C("convenio", tcVarchar, 20, ""),
    C("agencia", tcVarchar, 5, ""),
    C("contaCorrente", tcVarchar, 12, ""),
    C("digitoCC", tcVarchar, 1, ""),
    C("nomeEmpresa", tcVarchar, 30, ""),
    C("ocorrencias", tcVarchar, 10, ""),
    C("dataPagamento", tcDate, 8, ""),
    C("dataProcessamento", tcDate, ""),
};

// A detail row has its own id and names its header through idCab, which may be null; match the two
// tables on idCab and not on lote, whose width differs. Two date and amount pairs sit side by
// side, dataPagamento with valorPagamento and dataReal with valorReal, so one can differ from the
// other within a row. Both amounts have 13 digits with 2 decimals, which leaves 11 before the
// decimal point.
constexpr Col c_fp_ret_bancario_det[] = {
    C("id", tcAutoInt, "Id do cabeçalho do registro de retorno bancário"),
    C("idCab", tcInt, "Id do cabeçalho do retorno bancário"),
    C("lote", tcVarchar, 6, ""),
    C("tipoRegistro", tcVarchar, 1, ""),
    C("noRegistro", tcVarchar, 5, ""),
    C("segmento", tcVarchar, 1, ""),
    C("tipoMovimento", tcVarchar, 1, ""),
    C("movimento", tcVarchar, 2, ""),
    C("banco", tcVarchar, 3, ""),
    C("agencia", tcVarchar, 5, ""),
    C("contaCorrente", tcVarchar, 20, ""),
    C("digitoCC", tcVarchar, 1, ""),
    C("nomeFavorecido", tcVarchar, 30, ""),
    C("dataPagamento", tcDate, 8, ""),
    C("valorPagamento", tcDecimal, 13, 2, ""),
    C("dataReal", tcDate, ""),
    C("valorReal", tcDecimal, 13, 2, ""),
    C("ocorrencias", tcVarchar, 10, ""),
};

} // namespace

// Declares the five bank tables and keeps the result of each add() in a field of rh, where code
// outside this function can reach it. It has no guard against a second run of its own;
// montarEstruturaFolha sets its estruturaFolha flag before calling the steps and returns early
// when the flag is already set. The agreements come first because both movement tables refer to
// them.
void folhaBancos(TEstruturaRH& rh)
{
    // Bound as a reference, so every Tab below works on the same database object that
    // rh.fEstrutura points to, the one montarEstruturaFolha registered module "FP" on. The pointer
    // must be set before this step runs.
    TDatabase& db = *rh.fEstrutura;
    // All four foreign keys target a codigo column, not an id, so the column types here must stay
    // compatible with those in hierarquias, layouts and bancos. Two of them go to layouts:
    // codLayout must always match a row there, while a null codLayoutAbertura passes the check,
    // which allows an agreement with no account-opening layout. This is the only table of the
    // function declared with log(); the other four use semLog().
    rh.fp_pag_convenios = Tab(db, "fp_pag_convenios", "Tabela convênios bancos pagamento")
                              .campos(c_fp_pag_convenios)
                              .fk("codHierarquia", "hierarquias", "codigo")
                              .fk("codLayout", "layouts", "codigo")
                              .fk("codLayoutAbertura", "layouts", "codigo")
                              .fk("codBanco", "bancos", "codigo")
                              .log("fp_pag_convenios")
                              .add();
    // The parents fp_pag_convenios, pessoas and fp_processos are named as text, so renaming one
    // means changing these strings too. A null idPessoa is not checked against pessoas, whereas
    // idConvenio and idProcesso are mandatory and must always match. Index names join column and
    // table and are cut at 26 characters: idPessoa plus fp_pag_movimentacoes would be 28, so the
    // last two letters are dropped. Keep that pattern so the names stay distinct between tables.
    rh.fp_pag_movimentacoes = Tab(db, "fp_pag_movimentacoes", "Remessa de arquivo para o banco")
                                  .campos(c_fp_pag_movimentacoes)
                                  .fk("idConvenio", "fp_pag_convenios", "id", tfRestrict, tfCascade)
                                  .fk("idPessoa", "pessoas", "id", tfRestrict, tfCascade)
                                  .fk("idProcesso", "fp_processos", "id", tfRestrict, tfCascade)
                                  .idx("idPessoa", "idPessoafp_pag_movimentaco")
                                  .idx("idProcesso", "idProcessofp_pag_movimenta")
                                  .semLog()
                                  .add();
    // Uses the same restrict and cascade pair as the payment movements, but has no link to
    // fp_processos because the column list has no idProcesso. Both links are mandatory here, so a
    // row cannot exist without a person and an agreement. The index name includes part of the
    // table name, which keeps it apart from the idPessoa index on fp_pag_movimentacoes.
    rh.fp_aber_movimentacoes = Tab(db, "fp_aber_movimentacoes", "Remessa de arquivo de abertura de conta para o banco")
                                   .campos(c_fp_aber_movimentacoes)
                                   .fk("idConvenio", "fp_pag_convenios", "id", tfRestrict, tfCascade)
                                   .fk("idPessoa", "pessoas", "id", tfRestrict, tfCascade)
                                   .idx("idPessoa", "idPessoafp_aber_movimentac")
                                   .semLog()
                                   .add();
    // The field and the table are spelled differently: rh.fp_retorno_bancario_cab holds the table
    // fp_ret_bancario_cab. Search for both when tracing its use.
    rh.fp_retorno_bancario_cab =
        Tab(db, "fp_ret_bancario_cab", "Cabeçalho retorno bancário").campos(c_fp_ret_bancario_cab).semLog().add();
    // Here the names differ even more, since the field ends in sega and the table in det. The tie
    // to the header table is the idCab value alone; no foreign key is declared on it, so the
    // declaration itself does not depend on the header being added first.
    rh.fp_retorno_bancario_sega = Tab(db, "fp_ret_bancario_det", "Cabeçalho retorno bancário detalhe")
                                      .campos(c_fp_ret_bancario_det)
                                      .semLog()
                                      .add();
}
