// Payroll registration qualification, imported events, eSocial establishments, cessions and rural production.
#include "uDeclaracao.h"
#include "uEstruturaModulosPassos.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

namespace
{

// Each entry gives a column's name, type, optional size, optional NN mark and description.
// Decimals take two numbers, precision and scale, and plain tcInt entries may omit the size.
// Because the arrays are constexpr, everything chained onto an entry, such as def, chk or list,
// must also be a constant expression. Here the three return columns lack NN, so a person can be
// stored before any answer exists. The 11 characters of cpf hold bare digits; a punctuated CPF
// needs 14 and would not fit.
constexpr Col c_fp_qualificacao_cadastral[] = {
    C("cpf", tcChar, 11, NN, "Número do CPF"),
    C("nis", tcChar, 11, NN, "Número do NIS (PIS)"),
    C("nome", tcVarchar, 60, NN, "Nome do colaborador"),
    C("dataNascimento", tcDate, NN, "Data nascimento colaborador"),
    C("status", tcChar, 1, NN, "Situação"),
    C("dataEnvio", tcDate, "Data de envio"),
    C("dataRetorno", tcDate, "Data de retorno"),
    C("textoRetorno", tcText, "Texto de retorno"),
};

// An imported amount per person, event and period. valor keeps four decimals, so precision 15
// leaves 11 digits before the point, unlike the two-decimal amounts in the other tables. A new row
// starts with enviado "0" and an import timestamp, while dataHora_Env has neither NN nor a default
// and stays empty until sending is recorded.
constexpr Col c_int_fp_eventos_extras[] = {
    C("id", tcAutoInt, "Identificação única do registro"),
    C("processo", tcVarchar, 5, NN, "Identificação do tipo de processo"),
    C("mes", tcInt, NN, "Identificação do mês de importação"),
    C("ano", tcInt, NN, "Identificação do ano de importação"),
    C("idPessoa", tcInt, NN, "Identificação do colaborador"),
    C("evento", tcChar, 4, NN, "Código do evento associado"),
    C("origem", tcChar, 3, NN, "Identificação da origem do evento"),
    C("valor", tcDecimal, 15, 4, NN, "Valor total do evento extra").def("0.0000"),
    C("enviado", tcChar, 1, NN, "Identificação para registro já enviado").def("0"),
    C("dataHora_Imp", tcTimeStamp, NN, "Identificação da data e hora da importação do registro").def("NOW"),
    C("dataHora_Env", tcTimeStamp, "Identificação da data e hora de envio do registro"),
};

// One person's eSocial processing for a month, with the totals that came out of it. The decimal
// amounts have neither NN nor a default, so an amount not yet filled in stays distinct from a
// calculated 0.00; code that sums them must allow for nulls. evento has exactly the six characters
// of an eSocial code such as S-1200.
constexpr Col c_pessoas_processo_esocial[] = {
    C("id", tcAutoInt, "Identificação única do registro"),
    C("evento", tcChar, 6, NN, "Evento do eSocial"),
    C("tipoInscricao", tcChar, 1, NN, "Tipo de inscrição da hierarquia"),
    C("numInscricao", tcVarchar, 14, NN, "Número de inscrição da hierarquia"),
    C("codHierarquia", tcVarchar, 15, NN, "Código da hierarquia"),
    C("cpf", tcVarchar, 11, NN, "Identificação do colaborador"),
    C("nis", tcVarchar, 11, "Nis do colaborador"),
    C("mes", tcInt, 2, NN, "Mês do pagamento"),
    C("ano", tcInt, 4, NN, "Ano do pagamento"),
    C("esocial_status", tcInt, 3, NN, "Status do eSocial").def("0"),
    C("origem_cadastro", tcVarchar, 3, "Origem do cadastro"),
    C("modoEnvio", tcChar, 1, NN, "Controle da origem do envio ao eSocial").def("0"),
    C("cpCalcESocial", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial"),
    C("cpDescontada", tcDecimal, 13, 2, "Valor descontado da previdência"),
    C("cpCalcBaseESocial31", tcDecimal, 13, 2,
      "Valor da Base de Cálculo da previdencia calc. pelo eSocial - Remuneração"),
    C("cpCalcBaseESocial32", tcDecimal, 13, 2,
      "Valor da Base de Cálculo da previdencia calc. pelo eSocial - 13º Salário"),
    C("cpCalcESocial31", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - Remuneração mensal"),
    C("cpCalcESocial32", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - 13º salário"),
    C("irCalcBaseESocial11", tcDecimal, 13, 2,
      "Valor da Base da previdência calculada pelo eSocial - Remuneração mensal"),
    C("irCalcBaseESocial12", tcDecimal, 13, 2, "Valor da Base da previdência calculada pelo eSocial - 13º salário"),
    C("irCalcBaseESocial14", tcDecimal, 13, 2, "Valor da Base da previdência calculada pelo eSocial - PLR"),
    C("irCalcESocial31", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - Remuneração mensal   "),
    C("irCalcESocial32", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - 13º salário"),
    C("irCalcESocial33", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - \tFérias"),
    C("irCalcESocial34", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - PLR"),
    C("csCalcBaseESocial11", tcDecimal, 13, 2, "Base de Cálculo da prev. calc. pelo eSocial - Remuneração mensal"),
    C("csCalcBaseESocial12", tcDecimal, 13, 2, "Base de Cálculo da prev. calc. pelo eSocial - 13º salário"),
    C("csCalcBaseESocial21", tcDecimal, 13, 2, "Base de Cálculo da prev. calc. pelo eSocial - Rescisão"),
    C("csCalcESocial11", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - Remuneração mensal   "),
    C("csCalcESocial12", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - 13º salário"),
    C("csCalcESocial21", tcDecimal, 13, 2, "Valor da previdência calculada pelo eSocial - Rescisão"),
};

constexpr Col c_competencias_esocial[] = {
    C("id", tcAutoInt, "Identificação única do registro"),
    C("evento", tcChar, 6, NN, "Evento do eSocial"),
    C("tipoInscricao", tcChar, 1, NN, "Tipo de inscrição da hierarquia"),
    C("numInscricao", tcVarchar, 14, NN, "Número de inscrição da hierarquia"),
    C("codHierarquia", tcVarchar, 15, NN, "Código da hierarquia"),
    C("mes", tcInt, 2, NN, "Mês do pagamento"),
    C("ano", tcInt, 4, NN, "Ano do pagamento"),
    C("indSubstPatr", tcChar, 1, "Indicativo de substituição da contriguição patronal")
        .chk("chk_ind_subs_patronal")
        .list(put_eSocial_indicativo_substituicao_patronal),
    C("percRedContrib", tcDecimal, 5, 2, "Percentual de redução da contribuição"),
    C("fatorMes", tcDecimal, 5, 2, "Fator a ser utilizado para cálculo da contribuição"),
    C("fator13", tcDecimal, 5, 2, "Percentual de redução da contribuição do décimo terceiro"),
    C("percTransf", tcChar, 1, "Percentual de contribuição social devida"),
    C("esocial_status", tcInt, 3, NN, "Status do eSocial").def("0"),
    C("origem_cadastro", tcVarchar, 3, "Origem do cadastro"),
};

// The start and the end of a cession are separate rows in this table, not two dates on one row.
// idCessaoInicio is optional because only an end row has a start to point to: if the start was
// saved with id 10, its end row carries idCessaoInicio 10.
constexpr Col c_cessoes[] = {
    C("id", tcAutoInt, "Identificador do registro"),
    C("idPessoa", tcInt, NN, "Identificador do contrato"),
    C("tipo", tcChar, 1, NN, "Tipo da ocorrência da cessão (início ou término)").def("1"),
    C("idCessaoInicio", tcInt, "ID da cessão de início"),
    C("dataOcorrencia", tcDate, NN, "Data da ocorrência da cessão (início ou término)"),
    C("cnpjOrgao", tcVarchar, 14, NN, "CNPJ do empregador/órgão público cessionário"),
    C("respRemuneracao", tcChar, 1, NN, "Indicativo de declarante continuar informando remunerações do cedido")
        .def("0"),
    C("esocial_status", tcInt, 3, NN, "Status do eSocial").def("0"),
};

// novoCPF and cnpjOrgaoSuc carry no NN because they matter only for some reasons of cessation;
// motivo itself is required.
constexpr Col c_cessacoes[] = {
    C("id", tcAutoInt, "Identificador do registro"),
    C("idPessoa", tcInt, NN, "Identificador do contrato do beneficiário"),
    C("dataTermino", tcDate, NN, "Data de cessação do benefício"),
    C("motivo", tcChar, 2, NN, "Motivo da cessação do benefício"),
    C("cnpjOrgaoSuc", tcVarchar, 14, "CNPJ do órgão público sucessor"),
    C("esocial_status", tcInt, 3, NN, "Status do eSocial").def("0"),
    C("novoCPF", tcVarchar, 11, "Novo CPF"),
};

// A reactivation has no idPessoa of its own. The person is reached through idCessacao, so a query
// by person must join cessacoes.
constexpr Col c_reativacoes[] = {
    C("id", tcAutoInt, "Identificador do registro"),
    C("idCessacao", tcInt, NN, "Identificador da cessação"),
    C("dataReativacao", tcDate, "Data da reativação do benefício"),
    C("dataEfeito", tcDate, "Data de efeito da reativação do benefício"),
    C("motivo", tcVarchar, 150, "Descrição do motivo para a reativação do benefício"),
    C("esocial_status", tcInt, 3, NN, "Status do eSocial").def("0"),
};

// Top of the rural production tree. It fixes only the establishment and the period; the amounts
// are kept in the rows below it.
constexpr Col c_comercializacao_producaorural[] = {
    C("ID", tcAutoInt, "ID"),
    C("idEstabelecimento", tcInt, NN, "ID do estabelecimento"),
    C("mes", tcInt, 2, NN, "Mês da aquisição"),
    C("ano", tcInt, 4, NN, "Ano da aquisição"),
    C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
    C("origem_cadastro", tcVarchar, 3, "Origem do cadastro"),
};

// Splits one month's commercialization by indicator, each with its own total. Precision 14 with
// scale 2 leaves 12 digits before the decimal point.
constexpr Col c_tipo_producaorural[] = {
    C("ID", tcAutoInt, "ID"),
    C("idProducaoRural", tcInt, NN, "ID da Comercialização da produção rural"),
    C("indComercializacao", tcInt, NN, "Indicativo da comercialização"),
    C("valorTotal", tcDecimal, 14, 2, NN, "Valor total da comercialização").def("0"),
};

// Both idProcesso and idCodSuspensao are required, so a row always names a suspension code along
// with the lawsuit. The three contribution amounts start at 0, which lets a process affecting only
// one of them leave the others alone.
constexpr Col c_processos_producaorural[] = {
    C("ID", tcAutoInt, "ID"),
    C("idTipoProducaoRural", tcInt, NN, "ID Tipo da produção rural"),
    C("idProcesso", tcInt, NN, "ID do Processo"),
    C("idCodSuspensao", tcInt, NN, "ID do código de suspensão do processo"),
    C("valorPrev", tcDecimal, 14, 2, NN, "Valor da contribuição previdenciária").def("0"),
    C("valorRAT", tcDecimal, 14, 2, NN, "Valor da contribuição GILRAT").def("0"),
    C("valorSENAR", tcDecimal, 14, 2, NN, "Valor da contribuição SENAR").def("0"),
};

constexpr Col c_adquirentes_producaorural[] = {
    C("ID", tcAutoInt, "ID"),
    C("idTipoProducaoRural", tcInt, NN, "ID Tipo da produção rural"),
    C("tipoInscricao", tcInt, NN, "Tipo de inscrição"),
    C("numeroInscricao", tcVarchar, 14, NN, "Número de inscrição"),
    C("nome", tcVarchar, 50, "Nome do adquirinte"),
    C("valorBruto", tcDecimal, 14, 2, NN, "Valor bruto da aquisição da produção rural").def("0"),
};

// Lowest level of the rural tree, one row per invoice of a buyer. serie is optional while
// numeroDocumento is required, so a note without a series can still be recorded.
constexpr Col c_notafiscal_producaorural[] = {
    C("ID", tcAutoInt, "ID"),
    C("idAdquirenteProducao", tcInt, NN, "ID do adquirinte da produção rural"),
    C("serie", tcVarchar, 5, "Série da nota fiscal"),
    C("numeroDocumento", tcVarchar, 20, NN, "Número do documento"),
    C("dataEmissao", tcDate, NN, "Data de emissão"),
    C("valorBruto", tcDecimal, 14, 2, NN, "Valor bruto das notas fiscais").def("0"),
    C("valorPrev", tcDecimal, 14, 2, NN, "Valor da contribuição previdenciária descontada pelo adquirente").def("0"),
    C("valorFinanciamento", tcDecimal, 14, 2, NN,
      "Valor da contribuição destinada ao financiamento dos bens concedidos")
        .def("0"),
    C("valorSENAR", tcDecimal, 14, 2, NN, "Valor da contribuição destinada ao SENAR").def("0"),
};

} // namespace

// Registers this group of tables in the database model, pairing each column array above with its
// keys and log name. rh.fEstrutura must point to a live database before the call, since it is
// dereferenced at once. Only the qualification table and the five rural ones are kept in rh
// members; the others are added without storing the result. Parents are declared ahead of the
// children that reference them within this function, and that order should be kept when adding
// tables.
void folhaQualificacaoCessoes(TEstruturaRH& rh)
{
    TDatabase& db = *rh.fEstrutura;
    // The only table here with an explicit pk and with semLog. Keying on cpf allows one row per
    // person, so a repeated qualification has to update the existing row rather than insert
    // another.
    rh.fp_qualificacao_cadastral =
        Tab(db, "fp_qualificacao_cadastral", "Tabela de qualificação cadastral dos colaboradores")
            .campos(c_fp_qualificacao_cadastral)
            .pk("cpf")
            .semLog()
            .add();
    // origem and processo are part of the key, so the same event for one person and month may
    // arrive once from each origin, but importing it again from the same one collides.
    Tab(db, "int_fp_eventos_extras", "Importação de eventos extras")
        .campos(c_int_fp_eventos_extras)
        .fk("idPessoa", "pessoas", "id")
        .fk("evento", "fp_eventos", "codigo")
        .unq("idPessoa, processo, origem, evento, mes, ano")
        .log("int_fp_ev_extras")
        .add();
    // codHierarquia and tipoInscricao are outside the key. Two hierarchies sharing a numInscricao
    // therefore cannot both hold a row for the same event, cpf, month and year.
    Tab(db, "pessoas_processo_esocial", "Colaboradores processados por estabelecimento")
        .campos(c_pessoas_processo_esocial)
        .fk("codHierarquia", "hierarquias", "codigo")
        .unq("evento, numInscricao, cpf, mes, ano")
        .log("pes_proc_esocial")
        .add();
    // The key is that of pessoas_processo_esocial without cpf, giving one row per event,
    // inscription and month.
    Tab(db, "competencias_esocial", "Competências por estabelecimento")
        .campos(c_competencias_esocial)
        .fk("codHierarquia", "hierarquias", "codigo")
        .unq("evento, numInscricao, mes, ano")
        .log("competencias_esocial")
        .add();
    // With tipo in the key, a person's start and end may fall on the same date, but two rows of
    // the same tipo may not.
    Tab(db, "cessoes", "Cessões/exercícios em outros órgãos")
        .campos(c_cessoes)
        .fk("idPessoa", "pessoas", "id")
        .unq("idPessoa, tipo, dataOcorrencia")
        .log("cessoes")
        .add();
    // pessoas_movimentacoes is fetched by name and extended, not declared, so it must already be
    // registered when this runs. The column goes in first because the next statement builds a
    // foreign key on it.
    Tab(db, db.getTabela("pessoas_movimentacoes")).campo(C("idCessao", tcInt, "Identificação da cessão"));
    // Placed after cessoes is added, since it references that table. It is the only foreign key in
    // this function that passes tfCascade, so movements linked to a cession follow it, unlike the
    // other references.
    Tab(db, db.getTabela("pessoas_movimentacoes")).fk("idCessao", "cessoes", "id", tfCascade);
    // A person may have several cessations over time, but not two with the same dataTermino, even
    // when motivo differs.
    Tab(db, "cessacoes", "Cessações de benefícios do Regime Próprio")
        .campos(c_cessacoes)
        .fk("idPessoa", "pessoas", "id")
        .unq("idPessoa, dataTermino")
        .log("cessacoes")
        .add();
    // One cessation can be reactivated more than once, provided the dates differ.
    Tab(db, "reativacoes", "Reativações de benefícios do Regime Próprio")
        .campos(c_reativacoes)
        .fk("idCessacao", "cessacoes", "id")
        .unq("idCessacao, dataReativacao")
        .log("reativacoes")
        .add();
    // First of five linked tables: commercialization, then type, then processes and buyers side by
    // side, then invoices under buyers. No unq is declared on any of them, so uniqueness by
    // establishment and period is not enforced at this level.
    rh.comercializacao_producaorural =
        Tab(db, "comercializacao_producaorural", "Comercialização de produção rural pessoa física")
            .campos(c_comercializacao_producaorural)
            .fk("idEstabelecimento", "estabelecimentos", "id")
            .log("come_prod_rural")
            .add();
    rh.tipo_producaorural = Tab(db, "tipo_producaorural", "Tipo de cormecialização da produção rural")
                                .campos(c_tipo_producaorural)
                                .fk("idProducaoRural", "comercializacao_producaorural", "id")
                                .log("tipo_prod_rural")
                                .add();
    // Hangs from the type, not from a buyer, so a suspended amount applies to one indicator of the
    // month as a whole.
    rh.processos_producaorural =
        Tab(db, "processos_producaorural", "Processos relativos a comercialização de produção rural")
            .campos(c_processos_producaorural)
            .fk("idTipoProducaoRural", "tipo_producaorural", "id")
            .fk("idProcesso", "tabela_processos_judiciais", "id")
            .fk("idCodSuspensao", "info_suspensao_exigibilidade", "id")
            .log("proc_prod_rural")
            .add();
    rh.adquirentes_producaorural =
        Tab(db, "adquirentes_producaorural", "Indentificação dos adquirentes da produção rural")
            .campos(c_adquirentes_producaorural)
            .fk("idTipoProducaoRural", "tipo_producaorural", "id")
            .log("adqu_prod_rural")
            .add();
    // Reaches the establishment only through the buyer, type and commercialization rows, so a
    // report by month needs all three joins.
    rh.notafiscal_producaorural = Tab(db, "notafiscal_producaorural", "Notas físcais relativas a produção rural")
                                      .campos(c_notafiscal_producaorural)
                                      .fk("idAdquirenteProducao", "adquirentes_producaorural", "id")
                                      .log("nota_prod_rural")
                                      .add();
}
