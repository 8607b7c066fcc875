// Tables of the API edition and of the eSocial protocol.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

// Declares tables in the shared catalogue object fEstrutura, one block per table: a constant
// column array is handed to a Tab chain that adds keys, indexes and log choice and ends in add().
// The first method covers access tokens, usage counts, asynchronous processes and job results. The
// second covers eSocial protocols with their XML and occurrences, working tables, and calculated
// payroll values. Order matters in the second: the three protocol tables must be registered before
// the loop that clones them into "_e" tables, and those clones before the members that look them
// up by name. Some results are also kept in members.
void TEstruturaRH::montarEstruturaTuvex()
{
    // fEstrutura is dereferenced at once, so the catalogue object must exist before this method is
    // called.
    TDatabase& db = *fEstrutura;
    // api_tokens
    {
        // Being constexpr, the array is checked at compile time, and its block scope lets each
        // table reuse the name c. Both flags start at "0", but only redefinir is NN: revogado can
        // hold an explicit null, and a filter such as revogado = '0' skips such a row.
        static constexpr Col c[] = {
            C("token_hash", tcVarchar, 250, NN, "Token hash"),
            C("idUsuario", tcInt, NN, "ID do usuário associado"),
            C("campoLoginUsuario", tcVarchar, 100, NN, "Identificação do campo para login"),
            C("datahora_token", tcTimeStamp, NN, "Data e hora de geração do token"),
            C("datahora_exp", tcTimeStamp, NN, "Data e hora de expiração do token"),
            C("revogado", tcChar, 1, "Identificação para token revogado").def("0"),
            C("dispositivo", tcVarchar, 250, NN, "Identificação do dispositivo associado ao token"),
            C("redefinir", tcChar, 1, NN, "Indicativo para token de redefinição de senha").def("0"),
        };
        // The hash itself is the primary key, so there is no separate id and storing the same hash
        // twice is refused. This is the one table of this method that names a log.
        Tab(db, "api_tokens", "Relação de tokens de acesso").campos(c).pk("token_hash").log("api_tokens").add();
    }
    // tuvex_acessos_app
    {
        // The default of data cuts the time from sysdate, so accesses of one day share the same
        // value and can be grouped by it. contador and peso start at 1, which makes a new row
        // count as one access of neutral weight. peso has two decimals in five digits, so it ends
        // at 999.99.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID. do histórico"),
            C("usuario", tcVarchar, 20, NN, "Nome do usuário que realizou o acesso"),
            C("contexto", tcVarchar, 255, NN, "Contexto acessado pelo usuário"),
            C("data", tcDate, NN, "Data de realização do acesso").def("trunc( sysdate )"),
            C("contador", tcInt, NN, "Contador de acessos realizados").def("1"),
            C("peso", tcDecimal, 5, 2, NN, "Peso de relevância do acesso").def("1"),
        };
        // No unique rule covers usuario, contexto and data. Code that wants one counter row per
        // day must find the existing row and raise contador itself.
        Tab(db, "tuvex_acessos_app", "Histórico de acessos da aplicação").campos(c).semLog().add();
    }
    // tuvex_processos_async
    {
        // Only the start time has a default; thread, last restart and end may be null, so a
        // process can be recorded before these are known. Where a column has both a check and a
        // default, the default "0" must stay in the attached list, or inserts that omit the column
        // would break the check.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID. do processo"),
            C("servidor", tcVarchar, 256, NN, "Identificação do servidor proprietário do processo"),
            C("rotina", tcVarchar, 100, NN, "Identificação da rotina que iniciou o processo"),
            C("publico", tcChar, 1, NN, "Identificação para definição de processo público").def("0").chk("chk_tuvexprocsync_publico").list(putSimNao),
            C("idUsuario", tcInt, NN, "ID. do usuário dono do processo"),
            C("inicio_dataHora", tcTimeStamp, 9, NN, "Data e hora de início").def("current_timestamp"),
            C("thread_id", tcInt, "ID. da thread responsável pelo processo"),
            C("thread_nome", tcVarchar, 100, "Nome da thread responsável pelo processo"),
            C("reinicio", tcChar, 1, NN, "Identificador para reinício do processo").def("0").chk("chk_tuvexprocsync_reinicio").list(PutReinicioProcAsync),
            C("ult_reinicio_dataHora", tcTimeStamp, 9, "Data e hora de último reinício"),
            C("status", tcChar, 1, NN, "Status do processo").def("0").chk("chk_tuvexprocasync_status").list(PutStatusProcAsync),
            C("termino_dataHora", tcTimeStamp, 9, "Data e hora de término"),
            C("parametros", tcText, "Relação de parâmetros da requisição"),
        };
        Tab(db, "tuvex_processos_async", "Relação de processos assíncronos").campos(c).semLog().add();
    }
    // tuvex_monitor_log
    {
        // The values S and F for status_execucao stand only in the description. No check is
        // attached, so the writer has to keep to them. msg_retorno may be null, which suits a run
        // with no error to report.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID. do log de monitor"),
            C("nome_job", tcVarchar, 1000, NN, "Nome do jog que gerou o log"),
            C("datahora_execucao", tcTimeStamp, NN, "Data e hora da execução do job"),
            C("status_execucao", tcChar, 1, NN, "Status do log. Valores possíveis são: (S) para sucesso, (F) para falha"),
            C("msg_retorno", tcText, "Mensagem de erro do retorno"),
        };
        Tab(db, "tuvex_monitor_log", "Monitor das execuções automatizadas via job").campos(c).semLog().add();
    }
}

void TEstruturaRH::montarTabelas_eSocial()
{
    TDatabase& db = *fEstrutura;
    // esocial_protocolo
    {
        // A row ties a KV9 record to an eSocial one by table name plus key value. As the table
        // differs from row to row, no foreign key can guard the link, and chave_kv9 is text so
        // that it can hold keys of different types. Protocol, receipt and return code are
        // nullable, so the row can exist before any answer; only status_gerenciador has a starting
        // value.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("tabela_esocial", tcVarchar, 30, NN, "Tabela do eSocial"),
            C("tabela_kv9", tcVarchar, 30, NN, "Tabela do KV9"),
            C("campo_chave_kv9", tcVarchar, 30, NN, "Campo que gerou a chave do KV9"),
            C("versao_leiaute", tcVarchar, 20, NN, "Versão do leiaute do eSocial"),
            C("eventoId", tcVarchar, 36, "Identificação única do evento."),
            C("id_esocial", tcInt, NN, "ID da tabela do eSocial"),
            C("chave_kv9", tcVarchar, 50, NN, "Chave (PK) da tabela do KV9"),
            C("iniciovalidade", tcVarchar, 10, "Inicio da validade evntos de cadastro"),
            C("fimvalidade", tcVarchar, 10, "Fim da validade eventos de cadastro"),
            C("codigoHierarquia_kv9", tcVarchar, 15, "Codigo da hierarquia"),
            C("protocolo", tcVarchar, 256, "Protocolo do eSocial"),
            C("recibo", tcVarchar, 256, "Recibo do eSocial"),
            C("hash_recibo", tcVarchar, 256, "Hash utilizado na assinatura do evento"),
            C("codigo_retorno", tcVarchar, 3, "Código de retorno do eSocial"),
            C("dt_hr_inclusao", tcTimeStamp, "Data e hora de inclusão do registro"),
            C("dt_hr_proxima_consulta", tcTimeStamp, "Data e hora da próxima consulta"),
            C("dt_hr_ult_atualizacao", tcTimeStamp, "Data e hora da última atualização"),
            C("dt_hr_recibo", tcTimeStamp, "Data e hora do recibo"),
            C("dt_hr_protocolo", tcTimeStamp, "Data e hora do protocolo"),
            C("tipo_informacao", tcChar, 3, "Tipo de informação (inc/alt/exc)").chk("chk_tipo_informacao").list(putTipoInformacaoProtocolo),
            C("dt_alteracao", tcDate, "Data de alteracao cadastro de pessoas"),
            C("status_gerenciador", tcChar, 1, NN, "Status atual do evento pelo gerenciador").def("0").chk("chk_esocial_prot_ger_status").list(put_sped_controlador_status),
            C("esquema", tcVarchar, 30, "Esquema de origem da informação"),
            C("lote", tcInt, "Identificação do lote de envio"),
        };
        // idx takes a column list and a name, dropIdx just a column list, so a list dropped here
        // must not also be added. The composite indexes still serve searches by their leading
        // column: protocolo alone can use the first, tabela_esocial alone the third. A search by
        // recibo alone has no such prefix. This table has to be added before its children and
        // before the cloning loop below.
        esocial_protocolo = Tab(db, "esocial_protocolo", "Tabela de controle de protocolos e recibos do eSocial").campos(c).idx("protocolo, recibo, codigo_retorno, codigoHierarquia_kv9", "esocial_protocolo_ind7").idx("lote", "esocial_protocolo_lote").idx("tabela_esocial, id_esocial", "esocial_protocolo_ind10").dropIdx("protocolo").dropIdx("recibo").dropIdx("status_gerenciador").dropIdx("protocolo, recibo").dropIdx("codigoHierarquia_kv9").dropIdx("codigo_retorno").dropIdx("tabela_esocial").dropIdx("id_esocial").log("esocial_protocolo").add();
    }
    // esocial_protocolo_xml
    {
        // xml is NN, so an operation cannot be recorded without its document. One protocol may own
        // several rows, told apart by operacao and dt_hr_operacao.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("id_eSocial_protocolo", tcInt, NN, "ID do protocolo do eSocial"),
            C("operacao", tcChar, 1, NN, "Operação realizada").def("1").chk("chk_esocial_protxml_oper").list(put_sped_xml_operacao),
            C("dt_hr_operacao", tcTimeStamp, NN, "Data e hora da operação").def("NOW"),
            C("xml", tcText, NN, "Arquivo XML da operação"),
        };
        // tfCascade ties these rows to the life of their protocol, so documents are not left
        // behind without a parent. The index on the parent id keeps that lookup from scanning a
        // table of large texts, and it replaces the two-column index dropped here.
        esocial_protocolo_xml = Tab(db, "esocial_protocolo_xml", "Tabela de arquivos XML do eSocial").campos(c).fk("id_eSocial_protocolo", "esocial_protocolo", "id", tfCascade).idx("id_esocial_protocolo", "esocial_proto_xml_ind1").dropIdx("id_esocial_protocolo, operacao").semLog().add();
    }
    // esocial_protocolo_ocr
    {
        // Code, type and location may be null, so an occurrence that brings only a description can
        // still be stored. ocr_lida starts at "0", which makes each new occurrence unread until it
        // is updated.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("id_eSocial_protocolo", tcInt, NN, "ID do protocolo do eSocial"),
            C("ocr_dt_hr", tcTimeStamp, NN, "Data e hora da ocorrência").def("NOW"),
            C("ocr_codigo", tcInt, "Código da ocorrência"),
            C("ocr_descricao", tcVarchar, 3000, "Descrição da ocorrência"),
            C("ocr_tipo", tcInt, "Tipo da ocorrência"),
            C("ocr_localizacao", tcText, "Localização da ocorrência no XML"),
            C("ocr_lida", tcChar, 1, NN, "Identificador de ocorrência lida").def("0").chk("chk_esocial_protocr_lida").list(putSimNao),
        };
        // The index begins with the parent id, so it serves both the list of a protocol's
        // occurrences and the search for one code and type within it. It is not unique: the same
        // code may occur twice in one XML, at different locations.
        esocial_protocolo_ocr = Tab(db, "esocial_protocolo_ocr", "Tabela ocorrências do eSocial").campos(c).fk("id_eSocial_protocolo", "esocial_protocolo", "id", tfCascade).idx("id_esocial_protocolo, ocr_codigo, ocr_tipo", "esocial_proto_ocr_ind1").semLog().add();
    }
    // hier_estabelecimento_tmp
    {
        // The default of fatorFAP is the neutral multiplier: a rate of 2.00 times 1.0000 stays
        // 2.00, while 1.5000 gives 3.00. A default of zero would wipe out the rate. Four decimals
        // are kept for the factor, two for the rate.
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 15, NN, "Código da hierarquia"),
            C("tipoInscricao", tcChar, 1, "Tipo inscrição da hierarquia"),
            C("codSREP", tcChar, 2, "Sistema de controle de ponto eletrônico").chk("chk_hierarquias_codSREP").list(putSistemaPontoEletronicoCheck),
            C("numInscricao", tcVarchar, 14, "Número de inscrição da hierarquia"),
            C("nome", tcVarchar, 115, NN, "Nome da hierarquia (razão social)"),
            C("codAtividadeEconomica", tcVarchar, 7, "Código CNAE da hierarquia"),
            C("codNaturezaJuridica", tcVarchar, 5, "Código da natureza jurídica"),
            C("codFPAS", tcVarchar, 3, "Código FPAS"),
            C("aliquotaRat", tcDecimal, 6, 2, "Alíquota RAT da hierarquia").def("0.00"),
            C("fatorFAP", tcDecimal, 7, 4, NN, "Fator FAP sobre o RAT").def("1.0000"),
            C("idProcessoRAT", tcInt, "Identificação do processo judicial/administrativo que altera a alíquota do RAT"),
            C("idProcessoFAP", tcInt, "Identificação do processo judicial/administrativo que altera a alíquota do FAP"),
            C("numInscricaoCEI", tcInt, "Código Específico do INSS"),
        };
        // The last argument, true, is passed only for the three "_tmp" tables of this method.
        // Dropping it would declare this one like an ordinary table.
        Tab(db, "hier_estabelecimento_tmp", "Tabela temporária de hierarquias para alimentar os estabelecimentos", true).campos(c).semLog().add();
    }
    // esocial_protocolo_tmp
    {
        // Types differ from esocial_protocolo: id is a plain integer the writer must supply,
        // id_esocial is text instead of a number, and chave_kv9 allows 255 characters against 50.
        // Copying between the two therefore needs a conversion and a length check. An omitted
        // recibo reads "0" here but null there, so a test for a missing receipt differs too.
        static constexpr Col c[] = {
            C("id", tcInt, NN, "ID"),
            C("chave_kv9", tcVarchar, 255, NN, "Valor do campo chave no KV9"),
            C("id_esocial", tcVarchar, 255, NN, "Campo chave nas tabelas do esocial"),
            C("tabela_kv9", tcVarchar, 255, NN, "Nome da tabela do KV9"),
            C("tabela_esocial", tcVarchar, 30, NN, "Nome da tabela do eSocial"),
            C("versao_leiaute", tcVarchar, 30, NN, "Versão do leiaute do eSocial"),
            C("campo_chave_kv9", tcVarchar, 30, NN, "Campo chave do KV9 que gerou o registro"),
            C("codigo_hierarquia", tcVarchar, 15, NN, "Código da Hierarquia"),
            C("codigo_retorno", tcChar, 3, "Código de retorno do eSocial"),
            C("recibo_inc", tcChar, 1, "Recibo do esocial incluído").def("0"),
            C("recibo", tcVarchar, 100, "Recibo do esocial").def("0"),
            C("status_controlador", tcChar, 1, "Status do controlador de envio"),
            C("esquema", tcVarchar, 30, "Esquema de origem da informação"),
        };
        Tab(db, "esocial_protocolo_tmp", "Tabela temporária da trigger de retorno do eSocial", true).campos(c).semLog().add();
    }
    // The deletion copies keep the columns of their sources, without keys.
    for (const char* origem : {"esocial_protocolo", "esocial_protocolo_xml", "esocial_protocolo_ocr"})
    {
        // The result is used without a null test, so each name in the list must already be
        // registered by the blocks above.
        const TTabela* fonte = db.getTabela(origem);
        // For "esocial_protocolo" this gives the table "esocial_protocolo_e" and the source
        // description with "(Exclusão)" appended. The builder is a named variable because the
        // clone step needs its table before add() ends the chain.
        Tab t(db, std::string(origem) + "_e", fonte->getDescricao() + "(Exclusão)");
        // Columns come from the source definition, so a column added to one of the arrays above
        // reaches its deletion copy with no second edit.
        ClonarTabela(origem, t.tabela());
        t.semLog().add();
    }
    // The loop keeps no result, so the members are filled by name afterwards. These names must
    // match the "_e" suffix built in the loop.
    esocial_protocolo_e = db.getTabela("esocial_protocolo_e");
    esocial_protocolo_xml_e = db.getTabela("esocial_protocolo_xml_e");
    esocial_protocolo_ocr_e = db.getTabela("esocial_protocolo_ocr_e");
    // controle_trigger_sub_cad_tmp
    {
        // A parent record is identified by table name and key value together, since the same key
        // may occur in two tables. Neither may be null, and no key refuses a repeated pair.
        static constexpr Col c[] = {
            C("chave_kv9_pai", tcVarchar, 255, NN, "Valor do campo chave no KV9"),
            C("tabela_kv9_pai", tcVarchar, 255, NN, "Nome da tabela do eSocial"),
        };
        Tab(db, "controle_trigger_sub_cad_tmp", "Tabela temporária da trigger de retorno do eSocial", true).campos(c).semLog().add();
    }
    // fp_calculado_esocial
    {
        // Year and month are text, so they compare as text: "9" sorts after "10", while "09" sorts
        // before it. Writers and readers must agree on one form. qtdRubr ends at 9999.99 and
        // fatorRubr at 999.99. Of the numeric values only vrRubr is NN; the others take "0.00"
        // when omitted but still accept an explicit null.
        static constexpr Col c[] = {
            C("ano", tcVarchar, 4, NN, "Ano competência"),
            C("mes", tcVarchar, 2, NN, "Mês competência"),
            C("idpessoa", tcInt, NN, "ID pessoa"),
            C("ideDmDev", tcVarchar, 30, NN, "Identificador do demonstrativo de pagamento"),
            C("codRubr", tcVarchar, 30, NN, "Código da rubrica"),
            C("ideTabRubr", tcVarchar, 8, NN, "Identificador da tabela de rubricas"),
            C("idProcesso", tcInt, NN, "ID Processo"),
            C("tpInsc_Est", tcChar, 1, "Tipo de inscrição"),
            C("nrInsc_Est", tcVarchar, 15, "Número de inscrição do contribuinte"),
            C("codLotacao", tcVarchar, 30, "Código da lotação tributária"),
            C("qtdRubr", tcDecimal, 6, 2, "Quantidade referência para apuração do valor").def("0.00"),
            C("fatorRubr", tcDecimal, 5, 2, "Fator para cálculo do valor").def("0.00"),
            C("vrUnit", tcDecimal, 14, 2, "Valor unitário da rubrica").def("0.00"),
            C("vrRubr", tcDecimal, 14, 2, NN, "Valor total da rubrica").def("0.00"),
            C("dtPagamento", tcDate, "Data de pagamento"),
            C("indPgtoTt", tcChar, 1, "Indicativo de pagamento "),
        };
        // No key or index is declared, so a second calculation for the same person and month adds
        // rows beside the old ones unless the writer deletes those first.
        fp_calculado_esocial = Tab(db, "fp_calculado_esocial", "Colaboradores - Movim calculado eSocial").campos(c).semLog().add();
    }
    // fp_calculado_esocial_pensoes
    {
        // Year, month, person, ideDmDev and codRubr also exist in fp_calculado_esocial and can
        // join the two, but ideTabRubr and idProcesso are absent here, so one pension row may
        // match several there. cpfBenef holds the 11 digits alone; the punctuated form has 14
        // characters and does not fit.
        static constexpr Col c[] = {
            C("ano", tcVarchar, 4, NN, "Ano competência"),
            C("mes", tcVarchar, 2, NN, "Mês competência"),
            C("idpessoa", tcInt, NN, "ID pessoa"),
            C("ideDmDev", tcVarchar, 30, NN, "Identificador do demonstrativo de pagamento"),
            C("codRubr", tcVarchar, 30, NN, "Código da rubrica"),
            C("cpfBenef", tcVarchar, 11, NN, "CPF beneficiário"),
            C("dtNasctoBenef", tcDate, "Data de nascimento do beneficiário"),
            C("nmBenefic", tcVarchar, 70, NN, "Nome do beneficiário"),
            C("vlrPensao", tcDecimal, 14, 2, "Valor da pensão").def("0.00"),
        };
        // The index serves a whole month or one person within a month. A search by idpessoa
        // without ano and mes gets no help from its leading columns.
        fp_calculado_esocial_pensoes = Tab(db, "fp_calculado_esocial_pensoes", "Dependentes de Colaboradores - Movim calculado eSocial").campos(c).idx("ano, mes, idpessoa", "fp_calc_esocial_pen_ind1").semLog().add();
    }
}
