// The eSocial package: what the eSocial triggers and the income statement call on the database side. The PL/SQL
// declarations (session records and error types) stay in the text model; in PostgreSQL each error type is a function
// of the type's name that gives its `codigo` and `descricao`, raised through raise_application_error with a SQLSTATE
// of its own, and the one session record a routine reads lives in a session setting.
#include "Texto.h"
#include "uPackageCollection.h"

#include <string>
#include <vector>

namespace
{

// One row of the error table. carregarTiposErro turns it into two things of the same name, a
// PL/SQL record type and a PostgreSQL function that gives the same values.
struct TTipoErro
{
    // Held without its sign: the minus is added where the text is generated, so 20081 becomes the
    // default -20081. The record type declares NUMBER(5), so a number of more than five digits
    // would not fit.
    int numero;
    // Plain text that goes through QuotedStr on its way into the SQL. "Null" is therefore a
    // four-letter text and not an SQL null, and a %s stays as it stands, since carregarTiposErro
    // fills nothing in.
    const char* descricao;
};

// The package's numbered errors; the first eleven carry a mandatory text of at most 255 characters, 20082 and 20083
// a long text, the rest an optional one.
const TTipoErro TIPOS_ERRO[] = {
    {20999, "Ambiente eSocial exigido (S-1.0) não está ativo."},
    {20000, "Chave primária não definida ou inválida."},
    {20010, "Exclusão inválida! Existem dependências na tabela do eSocial."},
    {20020, "O registro está pendente de validação no eSocial, ou na fila de envio para o esocial. Aguarde o retorno."},
    {20030, "Já existe um estabelecimento com o mesmo tipo e número de inscrição deste departamento."},
    {20040, "Já existe um estabelecimento com o mesmo tipo e número de inscrição desta hierarquia."},
    {20050, "Não é possível fazer uma retificação para o colaborador %s%, porque existe um evento de alteração sendo "
            "processado."},
    {20060, "Não é possível fazer uma alteração para o colaborador %s%, porque existe um evento de retificação do "
            "cadastro inicial sendo processado."},
    {20070, "Recibo original não localizado."},
    {20080, "O evento informado já possui uma exclusão em processamento (S-3000)."},
    {20081, "O registro possui um evento de exclusão (S-3000) que está pendente de validação no eSocial. Aguarde o "
            "retorno."},
    {20082, "Null"},
    {20083, "Null"},
    {20084, "Não é permitido processamento em paralelo"},
    {20085, "Registro de inclusão não foi enviado ao eSocial(S-2200)"},
    {20090, "Registro de inclusão do beneficiário não localizado(S-2400)"},
    {20091, "Registro de alteração do beneficiário não localizado(S-2405)"},
};

// Shared builder for the package's functions. Parameters, return type and variables arrive as
// ready PL/pgSQL fragments and are not checked here, so a slip in them shows only when the
// database reads the generated SQL. The caller receives ownership.
std::unique_ptr<TStoredFunction> funcao(const std::string& nome, const std::vector<std::string>& parametros,
                                        const std::string& retorno, const std::vector<std::string>& variaveis,
                                        const std::string& corpo)
{
    auto f = std::make_unique<TStoredFunction>(nome, true);
    // Callers pass arguments by position, so the order of the list is kept. Parameters with a
    // DEFAULT have to stand at the end, because PostgreSQL demands a default for each input
    // parameter that follows one with a default.
    for (const auto& p : parametros)
        f->addParametros(p);
    f->setReturnType(retorno);
    for (const auto& v : variaveis)
        f->addVariaveis(v);
    adicionarLinhasSql(*f, corpo);
    return f;
}

// Counterpart of funcao for routines run with CALL. There is no return type to set: a procedure
// that has something to give back does so through INOUT parameters, as the pair built by
// getDadosRegistroEsocial does.
std::unique_ptr<TStoredProcedure> procedure(const std::string& nome, const std::vector<std::string>& parametros,
                                            const std::vector<std::string>& variaveis, const std::string& corpo)
{
    auto p = std::make_unique<TStoredProcedure>(nome, true);
    for (const auto& par : parametros)
        p->addParametros(par);
    for (const auto& v : variaveis)
        p->addVariaveis(v);
    adicionarLinhasSql(*p, corpo);
    return p;
}

// A PL/pgSQL list of quoted codes: ('101', '102').
std::string listaCodigos(const std::vector<std::string>& codigos)
{
    std::string lista;
    // The separator goes in front of each code but the first, for which the text is still empty.
    // At least one code is needed, because the "()" that an empty list gives is not valid after IN
    // in PostgreSQL.
    for (const auto& c : codigos)
        lista += (lista.empty() ? "" : ", ") + QuotedStr(c);
    return "(" + lista + ")";
}

// A function that gives `dentro` for a trimmed category of the list and `fora` otherwise (null included).
std::unique_ptr<TStoredFunction> funcaoCategoria(const std::string& nome, const std::vector<std::string>& codigos,
                                                 const std::string& dentro, const std::string& fora)
{
    // A null category makes the IN test null, which CASE treats like false, and so it ends at
    // `fora`. Only the argument is trimmed, so the codes in the list must have no blanks around
    // them. `dentro` and `fora` go in unquoted, as SQL expressions.
    return funcao(nome, {"codCategoria varchar"}, "numeric", {},
                  "RETURN CASE WHEN trim(codCategoria) IN " + listaCodigos(codigos) + " THEN " + dentro + " ELSE " +
                      fora + " END;");
}

// Categories for which isTSV gives 0; any other code, or null, gives 1: '103' gives 0 and '701'
// gives 1. The answer steers other routines. InsertMovimDesligTransf writes nothing on 1,
// isDeveEnviarSexoDep answers '0' on 1, and alterarCPF uses it to choose between terminocontratos
// and rescisoes, so a change to this list changes which closing record a person gets.
const std::vector<std::string> CATEGORIAS_COM_VINCULO = {"101", "102", "103", "104", "105", "106", "107", "108", "111",
                                                         "301", "302", "303", "306", "307", "309", "310", "312"};

} // namespace

// The error types: the PL/SQL record types and, for PostgreSQL, one function per type that gives its defaults, plus
// the procedure that raises one of them.
void TPackageCollection::carregarTiposErro(TPackage& pacote)
{
    for (const auto& erro : TIPOS_ERRO)
    {
        const std::string n = std::to_string(erro.numero);
        std::string descricao;
        if (erro.numero >= 20084)
            descricao = "VARCHAR2(255) DEFAULT " + QuotedStr(erro.descricao);
        else if (erro.numero == 20082 || erro.numero == 20083)
            descricao = "LONG DEFAULT " + QuotedStr(erro.descricao);
        else
            descricao = "VARCHAR2(255) NOT NULL DEFAULT " + QuotedStr(erro.descricao);
        // For 20081 this gives record( codigo NUMBER(5) NOT NULL DEFAULT -20081, descricao ... ).
        // PL/SQL requires a default for a NOT NULL field of a record, so the two parts belong
        // together.
        pacote.AddType("TErro_" + n,
                       "record( codigo NUMBER(5) NOT NULL DEFAULT -" + n + ", descricao " + descricao + " )", "",
                       vPublic);
        // With OUT parameters the function needs no RETURN: the values left in them form the
        // record. enviarEventoSST assigns the result to `erro` and reads erro.codigo and
        // erro.descricao. Nothing is raised here; that is left to raise_application_error, whose
        // padding to three digits would turn -20081 into SQLSTATE QE081.
        pacote.AddFunction(funcao("TErro_" + n, {"OUT codigo integer", "OUT descricao text"}, "record", {},
                                  "codigo := -" + n + ";\ndescricao := " + QuotedStr(erro.descricao) + ";"),
                           vPrivate);
    }
    // Each code has a SQLSTATE of its own ("QE" and the code's last three digits), so that a caller tells the errors
    // apart without reading the message; the message carries the code as well.
    pacote.AddProcedure(procedure("raise_application_error", {"codigo integer", "descricao text"}, {},
                                  R"(RAISE EXCEPTION '[%] %', codigo, descricao
    USING ERRCODE = 'QE' || lpad((abs(codigo) % 1000)::text, 3, '0');)"),
                        vPrivate);
}

// Builds the package and hands its ownership to the caller. Short routines are written in place,
// long ones come from methods of their own. The bodies call one another with the pck_kv9_esocial.
// prefix, which PL/pgSQL resolves when the statement runs, so a renamed routine or a changed
// parameter list is noticed only at run time. Search the bodies for the name without regard to
// case, since unquoted names are folded to lower case.
std::unique_ptr<TPackage> TPackageCollection::GetPackageESocial()
{
    auto pacote = std::make_unique<TPackage>("esocial");
    pacote->AddType("TConstante", "table", "varchar2(64) index by varchar2(64)", vPrivate);
    // The records the suite's triggers keep for the session. In PostgreSQL their fields are session settings named
    // "pck_kv9_esocial." + variable + "_" + field (record_alt_pessoas_retificacao, say).
    const struct
    {
        // Name of the type. The setting read by GetTipoAltEsocialPessoas begins with
        // record_alt_pessoas, the variable, and not with rec_alt_pessoas, the type.
        const char* nome;
        const char* definicao;
    } registros[] = {
        {"rec_grupopagamentos",
         "record( tipofolha fp_grupos_pagamento.tipofolha%type, id fp_grupos_pagamento.id%type )"},
        {"rec_paises", "record( TriggerAtiva boolean default false, cod_esocial tabela_paises.cod_esocial%type, id "
                       "tabela_paises.id%type )"},
        {"rec_grauescolaridade", "record( cod_esocial tabela_grauescolaridades.codesocial%type, id "
                                 "tabela_grauescolaridades.id%type )"},
        {"rec_movim_pessoas", "record( datainicio_afastamento pessoas_movimentacoes.datainicial%type, "
                              "motivo_afastamento tabela_movimentacoes.codesocial%type, id_pessoa "
                              "pessoas_movimentacoes.idpessoa%type )"},
        {"rec_alt_pessoas", "record( retificacao char(1), validado char(1) )"},
        {"rec_Atestado", "record( gerarAtestado char(1) )"},
    };
    // Of all these fields only retificacao of rec_alt_pessoas is read by a routine of the package,
    // GetTipoAltEsocialPessoas, which turns a setting that is missing or empty into null.
    for (const auto& r : registros)
        pacote->AddType(r.nome, r.definicao, "", vPublic);
    // Besides the types this adds private routines that later bodies rely on: the TErro_ functions
    // for enviarEventoSST and raise_application_error for alterarCPF.
    carregarTiposErro(*pacote);

    // 1
    pacote->AddProcedure(procedure("log", {"chave varchar", "evento varchar", "descricao varchar"}, {},
                                   "INSERT INTO criticas_eSocial_tmp (chave, evento, descricao) VALUES (chave, evento, "
                                   "descricao);"),
                         vPublic);
    // 2
    pacote->AddFunction(GetDataFaseamentoHierarquia(), vPublic);
    // 3
    pacote->AddFunction(funcao("GetFaseHierarquia", {"pNumInscricao varchar"}, "integer", {"fase integer;"},
                               R"(SELECT h.faseamento::integer INTO STRICT fase
  FROM hierarquias h
 WHERE (h.tipoInscricao = '1' AND substr(h.numInscricao, 1, 8) = substr(pNumInscricao, 1, 8)
        AND substr(h.numInscricao, 9, 4) = '0001')
    OR (h.tipoInscricao <> '1' AND h.numInscricao = pNumInscricao);
RETURN fase;
EXCEPTION WHEN OTHERS THEN
    RETURN NULL;)"),
                        vPublic);
    // 4
    pacote->AddFunction(
        funcao("GetIdRegistro", {"tpInsc varchar", "nrInsc varchar"}, "varchar", {},
               R"(RETURN 'ID' || tpInsc || rpad(nrInsc, 14, '0') || to_char(localtimestamp, 'YYYYMMDDHH12MISS')
    || to_char(nextval('sq_id_esocial'), 'fm00000');)"),
        vPublic);
    // 5
    pacote->AddFunction(
        funcao("IsWaitting",
               {"recibo varchar", "protocolo varchar", "codigo_retorno varchar", "status_gerenciador varchar"},
               "numeric", {},
               R"(IF status_gerenciador = '1' OR (protocolo IS NOT NULL AND recibo IS NULL
                                  AND (codigo_retorno IS NULL OR codigo_retorno = '101')) THEN
    RETURN 1;
END IF;
RETURN 0;)"),
        vPublic);
    // 6
    pacote->AddFunction(funcao("IsModifyable", {"codigo_retorno varchar"}, "numeric", {},
                               R"(IF codigo_retorno IS NULL OR substr(codigo_retorno, 1, 1) COLLATE "C" > '4' THEN
    RETURN 1;
END IF;
RETURN 0;)"),
                        vPublic);
    // 7
    pacote->AddFunction(funcao("GetNumInscricaoHierarquia", {"naturezaJuridica varchar", "numInscricao varchar"},
                               "varchar", {},
                               R"(IF length(numInscricao) = 11 OR naturezaJuridica IS NULL
   OR naturezaJuridica IN ('1015', '1040', '1074', '1163') THEN
    RETURN numInscricao;
END IF;
RETURN substr(numInscricao, 1, 8);)"),
                        vPublic);
    // 8
    pacote->AddFunction(
        funcao("GetTipoInscricaoHierarquia", {"tipoInscricaoKv9 varchar"}, "varchar", {},
               "RETURN CASE tipoInscricaoKv9 WHEN '1' THEN '1' WHEN '2' THEN '0' WHEN '3' THEN '2' END;"),
        vPublic);
    // 9
    pacote->AddFunction(funcao("GetReciboNumber",
                               {"idChave varchar", "tabela varchar", "pdataAlteracao date DEFAULT NULL"}, "varchar", {},
                               R"(RETURN (SELECT max(p.recibo COLLATE "C")
          FROM esocial_protocolo p
         WHERE lower(p.tabela_kv9) = lower(tabela) AND p.chave_kv9 = idChave AND p.recibo IS NOT NULL
           AND p.tipo_informacao <> 'EXC'
           AND (pdataAlteracao IS NULL OR p.dt_alteracao = pdataAlteracao));)"),
                        vPublic);
    // 10
    pacote->AddFunction(
        funcao("GetIdModifyable",
               {"idChave varchar", "tabela varchar", "tabelaEsocial varchar", "pdataAlteracao date DEFAULT NULL"},
               "numeric", {"r record;"},
               R"(SELECT p.id_esocial, p.tabela_esocial INTO r
  FROM esocial_protocolo p
 WHERE lower(p.tabela_kv9) = lower(tabela) AND p.chave_kv9 = idChave
   AND pck_kv9_esocial.IsModifyable(p.codigo_retorno) = 1
   AND (pdataAlteracao IS NULL OR p.dt_alteracao = pdataAlteracao)
 ORDER BY p.id DESC
 LIMIT 1;
IF NOT FOUND THEN
    RETURN 0;
END IF;
IF lower(trim(r.tabela_esocial)) IS DISTINCT FROM lower(trim(tabelaEsocial)) THEN
    RETURN -1;
END IF;
RETURN r.id_esocial;)"),
        vPublic);
    // 11
    pacote->AddFunction(funcao("GetRecsCantModify", {"idChave varchar", "tabela varchar"}, "numeric", {},
                               R"(RETURN (SELECT count(*)
          FROM esocial_protocolo p
         WHERE lower(p.tabela_kv9) = lower(tabela) AND p.chave_kv9 = idChave
           AND pck_kv9_esocial.IsWaitting(p.recibo, p.protocolo, p.codigo_retorno, p.status_gerenciador) = 1);)"),
                        vPublic);
    // 12
    pacote->AddFunction(funcao("GetTabelaKV9ByEvento", {"nome_evento varchar", "nversao varchar"}, "varchar", {},
                               R"(RETURN coalesce((SELECT max(e.tabela_kv9)
                   FROM esocial_eventos e
                   JOIN esocial_versao v ON v.id = e.id_versao
                  WHERE e.evento = nome_evento AND v.versao = nversao), '');)"),
                        vPublic);
    // 13
    pacote->AddFunction(
        funcao("HasExclusionEvt",
               {"nome_evento varchar", "nversao varchar", "chave varchar", "pDataAlteracao date DEFAULT NULL"},
               "numeric", {},
               R"(RETURN (SELECT count(*)
          FROM esocial_protocolo p
         WHERE p.tabela_kv9 = pck_kv9_esocial.GetTabelaKV9ByEvento(nome_evento, nversao)
           AND p.chave_kv9 = chave AND p.tipo_informacao = 'EXC' AND p.recibo IS NULL
           AND (p.codigo_retorno IS NULL OR p.codigo_retorno NOT LIKE '4%')
           AND (nome_evento NOT IN ('S-2205', 'S-2206', 'S-2306', 'S-2405', 'S-2416')
                OR p.dt_alteracao = pDataAlteracao));)"),
        vPublic);
    // 14
    pacote->AddFunction(funcao("IsColaboradorAtivo",
                               {"pDataRescisao date", "pEventoEsocial varchar", "pHierarquia varchar"}, "boolean", {},
                               R"(IF pDataRescisao IS NULL THEN
    RETURN true;
END IF;
RETURN coalesce(EXISTS (SELECT 1 FROM esocial_versao v WHERE v.ativo::text = '1')
                AND pDataRescisao >= pck_kv9_esocial.GetDataFaseamentoHierarquia(pHierarquia, pEventoEsocial), false);)"),
                        vPublic);
    // 15, 16
    pacote->AddFunction(funcaoCategoria("isTSV", CATEGORIAS_COM_VINCULO, "0", "1"), vPublic);
    // None of these codes is in CATEGORIAS_COM_VINCULO, so isTSV gives 1 for each of them; the
    // reverse does not hold, as '304' gives 1 there and 0 here. The two results are passed the
    // other way round from isTSV, and so a null category gives 0 here but 1 there.
    pacote->AddFunction(funcaoCategoria("isTSVOpcional",
                                        {"311", "313", "501", "701", "711", "712", "741", "751", "781", "903", "904"},
                                        "1", "0"),
                        vPublic);
    // 17
    pacote->AddFunction(funcao("GetCodLogradouroEsocial", {"pCodLogradouroKV9 varchar"}, "varchar", {"sigla varchar;"},
                               R"(SELECT t.sigla INTO sigla FROM tipo_logradouro t WHERE t.codigo = pCodLogradouroKV9;
RETURN sigla;)"),
                        vPublic);
    // 18
    pacote->AddFunction(funcao("GetCodigoMunicipioDV", {"codigo_municipio varchar"}, "varchar", {},
                               "RETURN (SELECT max(m.codigoDV) FROM tabela_municipios m WHERE m.codigo = "
                               "trim(codigo_municipio));"),
                        vPublic);
    // 19
    pacote->AddFunction(funcao("GetTipoAltEsocialPessoas", {}, "varchar", {},
                               "RETURN nullif(current_setting('pck_kv9_esocial.record_alt_pessoas_retificacao', true), "
                               "'');"),
                        vPublic);
    // 20
    pacote->AddProcedure(InsertOrUpdateProtocolo(), vPublic);
    // 21
    pacote->AddProcedure(copiarParaArquivo(), vPrivate);
    pacote->AddProcedure(AddArchiveESocialInfo(), vPublic);
    // 22
    pacote->AddProcedure(InsertMovimDesligTransf(), vPublic);
    // 23, 24
    pacote->AddProcedure(getDadosRegistroEsocial(false), vPublic);
    pacote->AddProcedure(setStatusEsocialCadastroBasico(), vPublic);
    // 25
    pacote->AddFunction(listaAtribuicoes(), vPrivate);
    pacote->AddFunction(ReplicarRetificacao_S2200(), vPublic);
    // 26, 27
    pacote->AddProcedure(getDadosRegistroEsocial(true), vPublic);
    // In the database this function is called enviarEventoSST. It relies on HasExclusionEvt and
    // GetRecsCantModify, so a change to what those count changes which events are let through.
    pacote->AddFunction(getEnviarEventoSST(), vPublic);
    // 28 to 35: lookups by id.
    pacote->AddFunction(funcao("getCnpjSindicato", {"pId numeric"}, "varchar", {},
                               "RETURN (SELECT max(s.numinscricao) FROM sindicatos s WHERE s.id = pId);"),
                        vPublic);
    // max() makes the query an aggregate, which gives one row whatever it finds: null when nothing
    // matches and the highest value when several rows do.
    pacote->AddFunction(funcao("getCnpjHistSindicato", {"pId numeric", "pMes numeric", "pAno numeric"}, "varchar", {},
                               "RETURN (SELECT max(s.numinscricao) FROM hist_sindicatos s WHERE s.id = pId AND "
                               "s.hist_mes = pMes AND s.hist_ano = pAno);"),
                        vPublic);
    pacote->AddFunction(getCodRetencaoIR(), vPublic);
    // trim_scale drops the trailing zeros before the cast, so 44.00 is given as '44' and 36.50 as
    // '36.5'. An unknown id gives null.
    pacote->AddFunction(
        funcao("getHorasSemanais", {"pId numeric"}, "varchar", {},
               "RETURN (SELECT trim_scale(max(c.ch_semanal))::text FROM cargaHoraria c WHERE c.id = pId);"),
        vPublic);
    pacote->AddFunction(funcao("getTipoFolha", {"pId numeric"}, "varchar", {},
                               "RETURN (SELECT max(g.tipofolha) FROM fp_grupos_pagamento g WHERE g.id = pId);"),
                        vPublic);
    // An id without a row is the no-data error, as for a single-row read.
    pacote->AddFunction(funcao("getPaisESocial", {"pId numeric"}, "varchar", {"codigo varchar;"},
                               "SELECT p.cod_esocial INTO STRICT codigo FROM tabela_paises p WHERE p.id = pId;\n"
                               "RETURN codigo;"),
                        vPublic);
    // INTO STRICT asks for exactly one row: none raises no_data_found and two raise too_many_rows.
    // A row whose codesocial is null is still one row, so it gives null without an error.
    pacote->AddFunction(funcao("getEscolaridadeESocial", {"pId numeric"}, "varchar", {"codigo varchar;"},
                               "SELECT g.codesocial INTO STRICT codigo FROM tabela_grauescolaridades g WHERE g.id = "
                               "pId;\nRETURN codigo;"),
                        vPublic);
    // The answer is isTSV's, passed on unchanged: a person of category '101' gives 0, one of
    // category '701' or without a category gives 1. An id without a person is an error.
    pacote->AddFunction(funcao("isCV", {"pId numeric"}, "numeric", {"categoria varchar;"},
                               "SELECT p.codCategoriaESocial INTO STRICT categoria FROM pessoas p WHERE p.id = pId;\n"
                               "RETURN pck_kv9_esocial.isTSV(categoria);"),
                        vPublic);
    // 36
    pacote->AddFunction(funcao("addCritica", {"pChave varchar", "pEvento varchar", "pDescricao varchar"}, "numeric", {},
                               "INSERT INTO criticas_eSocial_tmp (chave, evento, descricao) VALUES (pChave, pEvento, "
                               "pDescricao);\nRETURN pChave::numeric;"),
                        vPublic);
    // 37 to 41
    pacote->AddFunction(funcao("getEsquemaPrincipal", {"pCodigo varchar"}, "varchar", {"esquema varchar;"},
                               R"(SELECT trim(h.esquemaPrincipal) INTO STRICT esquema
  FROM hierarquias h
 WHERE h.codigo = pCodigo AND h.esocialunificado = '1';
RETURN coalesce(esquema, '');
EXCEPTION WHEN OTHERS THEN
    RETURN '';)"),
                        vPublic);
    pacote->AddFunction(getSqlInfoEmpregador(), vPublic);
    pacote->AddFunction(getEsquemasUnificados(), vPublic);
    pacote->AddFunction(isDeveEnviarSexoDep(), vPublic);
    // A list of its own, independent of isTSV: '301' gives 1 here and 0 there, while '311' gives 1
    // in both. A category outside the list, or null, gives 0.
    pacote->AddFunction(funcaoCategoria("isAgentePublico",
                                        {"301", "302", "303", "304", "305", "306", "307", "308", "309", "310", "311",
                                         "312", "313", "401", "410", "751", "771"},
                                        "1", "0"),
                        vPublic);
    // 42: PostgreSQL has no nested routines, so the copy helpers are private routines of the package.
    pacote->AddFunction(replicarDados(), vPrivate);
    pacote->AddFunction(funcao("idsDe", {"tabela varchar", "campo varchar", "valor numeric"}, "SETOF integer", {},
                               R"(IF to_regclass(tabela) IS NULL THEN
    RETURN;
END IF;
RETURN QUERY EXECUTE format('SELECT id::integer FROM %I WHERE %I = $1 ORDER BY id', tabela, campo) USING valor;)"),
                        vPrivate);
    // The movement's date splits some records: pt_batimentos rows after that day lose their
    // person, and only pt_bh_movimentacoes rows up to it are copied. The movement itself is left
    // out of the copied movements. The closing row depends on the person: cessacoes for tipoPessoa
    // 'T' or 'P', otherwise terminocontratos when isTSV gives 1 and rescisoes when it gives 0.
    pacote->AddProcedure(alterarCPF(), vPublic);
    // 43 to 45
    pacote->AddFunction(funcao("trocarEscapes", {"conteudo varchar"}, "varchar", {},
                               R"(IF coalesce(trim(conteudo), '') = '' THEN
    RETURN conteudo;
END IF;
RETURN replace(replace(replace(replace(replace(conteudo, '&', '&amp;'), '>', '&gt;'), '<', '&lt;'), '"', '&quot;'),
               '''', '&apos;');)"),
                        vPublic);
    // The order of the steps matters. Accents go first, because the last step deletes what is not
    // a plain letter, a digit, a space or one of a few signs, and would drop ã instead of leaving
    // a. Escaping comes before that filter, which keeps & and ; so that the entities survive:
    // "Ação & Cia (1)" becomes "Acao &amp; Cia 1". translate pairs its two strings by position, so
    // a character added to one needs its partner at the same place in the other.
    pacote->AddFunction(funcao("trocarEspeciais", {"conteudo varchar"}, "varchar", {"texto varchar;"},
                               R"(IF coalesce(trim(conteudo), '') = '' THEN
    RETURN conteudo;
END IF;
texto := translate(conteudo, 'àâäåëêôûãöõòáéèíìïîóúùçüÀÂÄÅÊÈËÔÛÃÕÖÒÁÉÍÌÏÎÓÚÇÜÙºªÑñ',
                   'aaaaeeouaoooaeeiiiiouucuAAAAEEEOUAOOOAEIIIIOUCUUoaNn');
texto := pck_kv9_esocial.trocarEscapes(texto);
RETURN regexp_replace(texto, '[^a-zA-Z0-9[:space:]&;.,[]', '', 'g');)"),
                        vPublic);
    // Another name for trocarEspeciais. The argument must be raw text, since the & of an entity
    // already in it would be escaped again. Codes and dates lose their punctuation too:
    // '2021-07-19' comes out as '20210719'.
    pacote->AddFunction(
        funcao("strParaXML", {"conteudo varchar"}, "varchar", {}, "RETURN pck_kv9_esocial.trocarEspeciais(conteudo);"),
        vPublic);
    return pacote;
}

// `faseamento IS NULL` as first sort key puts rows that have a phase in front, since false sorts
// before true. The ELSE branch still selects nulls into `ente`, because reading a field of a
// record never assigned is an error. Given a row of an active version, phase '3' with inscription
// type '3' gives 2021-07-19 for 'S-1200' but inicio_fase3 for 'S-2200', which lies outside the
// range. An unknown code, an unknown phase or no matching row gives null, which IsColaboradorAtivo
// and isDeveEnviarSexoDep allow for.
std::unique_ptr<TStoredFunction> TPackageCollection::GetDataFaseamentoHierarquia()
{
    // The phase and the inscription type come from the first candidate that has them: for a public body a head
    // office of the same inscription type, then its federative entity; for any other employer its own head office;
    // the hierarchy itself last.
    return funcao("GetDataFaseamentoHierarquia", {"pCodHierarquia varchar", "pESocialEvento varchar"}, "date",
                  {"h record;", "matriz record;", "ente record;", "fase varchar;", "tipo varchar;", "evento varchar;"},
                  R"(SELECT * INTO h FROM hierarquias WHERE codigo = trim(pCodHierarquia);
IF NOT FOUND THEN
    RETURN NULL;
END IF;
IF h.classificacaoTributaria = '85' THEN
    SELECT m.faseamento, m.tipoInscricao INTO matriz
      FROM hierarquias m
     WHERE m.tipoInscricao = h.tipoInscricao
       AND ((m.tipoInscricao = '1' AND substr(m.numInscricao, 9, 4) = '0001') OR length(m.codigo) = 2)
     ORDER BY m.faseamento IS NULL, m.codigo
     LIMIT 1;
    SELECT e.faseamento, e.tipoInscricao INTO ente
      FROM hierarquias e
     WHERE e.numInscricao = h.cnpjEnteFederativo
     ORDER BY e.faseamento IS NULL, e.codigo
     LIMIT 1;
ELSE
    SELECT NULL::varchar AS faseamento, NULL::varchar AS tipoInscricao INTO ente;
    SELECT m.faseamento, m.tipoInscricao INTO matriz
      FROM hierarquias m
     WHERE m.tipoInscricao = h.tipoInscricao AND substr(m.numInscricao, 1, 8) = substr(h.numInscricao, 1, 8)
       AND ((m.tipoInscricao = '1' AND substr(m.numInscricao, 9, 4) = '0001') OR length(m.codigo) = 2)
     ORDER BY m.faseamento IS NULL, m.codigo
     LIMIT 1;
END IF;
fase := trim(coalesce(matriz.faseamento, ente.faseamento, h.faseamento));
tipo := trim(coalesce(matriz.tipoInscricao, ente.tipoInscricao, h.tipoInscricao));
evento := upper(pESocialEvento);
RETURN (SELECT max(CASE fase
                       WHEN '1' THEN t.inicio_fase1
                       WHEN '2' THEN t.inicio_fase2
                       WHEN '3' THEN CASE WHEN tipo = '3' AND evento COLLATE "C" BETWEEN 'S-1200' AND 'S-1300'
                                          THEN date '2021-07-19' ELSE t.inicio_fase3 END
                       WHEN '4' THEN t.inicio_fase4
                   END)::date
          FROM esocial_versao_tabelas t
          JOIN esocial_versao v ON v.id = t.id_esocial_versao
         WHERE v.ativo::text = '1' AND upper(t.nomeEvento) = evento
           AND (evento NOT IN ('S-2210', 'S-2220', 'S-2240') OR v.versao = 'S.01.00.00'));)");
}

// INTO STRICT raises no_data_found when there is no protocol row, and the handler then does the
// insert. More than one match raises too_many_rows, which is not caught and reaches the caller.
// With idEsocial above 0 the eSocial table and its id identify the row. Otherwise the source key,
// hierarchy and layout version do, and only among rows with status '0' and no protocol, so a row
// that already has a protocol is left alone and a new one is added.
std::unique_ptr<TStoredProcedure> TPackageCollection::InsertOrUpdateProtocolo()
{
    // The inclusion time is the later of now and agendamento: at 10:00 a schedule of 08:00 is
    // stored as 10:00 and one of 18:00 as 18:00. An existing row that has a time keeps it when
    // only cEventoId is passed. On insert, an idEsocial of 0 stores eventoTabelaeSocial in upper
    // case and another id stores it in lower case.
    return procedure("InsertOrUpdateProtocolo",
                     {"eventoTabelaeSocial varchar", "idEsocial varchar", "tabelaKv9 varchar", "campoChaveKv9 varchar",
                      "chaveKv9 varchar", "versaoLeiaute varchar", "codigoHierarquia varchar", "tipoInformacao varchar",
                      "dataAlteracao date DEFAULT NULL", "cXml text DEFAULT NULL", "cEventoId varchar DEFAULT NULL",
                      "agendamento timestamp DEFAULT NULL"},
                     {"nId integer;"},
                     R"(IF idEsocial::numeric > 0 THEN
    SELECT p.id INTO STRICT nId
      FROM esocial_protocolo p
     WHERE lower(p.tabela_esocial) = lower(eventoTabelaeSocial) AND p.id_esocial = idEsocial::numeric;
ELSE
    SELECT p.id INTO STRICT nId
      FROM esocial_protocolo p
     WHERE lower(p.tabela_kv9) = lower(tabelaKv9) AND p.chave_kv9 = chaveKv9
       AND p.codigoHierarquia_kv9 = codigoHierarquia AND p.versao_Leiaute = versaoLeiaute
       AND p.status_gerenciador = '0' AND p.protocolo IS NULL;
    IF cXml IS NOT NULL THEN
        UPDATE esocial_protocolo_xml SET xml = cXml WHERE id_eSocial_protocolo = nId AND operacao = '1';
    END IF;
END IF;
IF cEventoId IS NOT NULL OR agendamento IS NOT NULL THEN
    UPDATE esocial_protocolo
       SET eventoId = trim(cEventoId),
           dt_hr_inclusao = CASE WHEN agendamento IS NOT NULL THEN greatest(localtimestamp(0), agendamento)
                                 ELSE coalesce(dt_hr_inclusao, localtimestamp(0)) END
     WHERE id = nId;
END IF;
EXCEPTION WHEN no_data_found THEN
    INSERT INTO esocial_protocolo (tabela_esocial, tabela_kv9, campo_chave_kv9, versao_leiaute, id_esocial, chave_kv9,
                                   codigohierarquia_kv9, tipo_informacao, dt_alteracao, dt_hr_inclusao, eventoId)
    VALUES (CASE WHEN idEsocial::numeric = 0 THEN upper(eventoTabelaeSocial) ELSE lower(eventoTabelaeSocial) END,
            tabelaKv9, campoChaveKv9, versaoLeiaute, idEsocial::numeric, chaveKv9, codigoHierarquia, tipoInformacao,
            dataAlteracao, greatest(localtimestamp(0), coalesce(agendamento, localtimestamp(0))), cEventoId)
    RETURNING id INTO nId;
    IF cXml IS NOT NULL THEN
        INSERT INTO esocial_protocolo_xml (id_eSocial_protocolo, xml) VALUES (nId, cXml);
    END IF;)");
}

// A null pRecibos takes all the record's protocol rows of a kind other than 'EXC'. A list such as
// ('123','456') loses its parentheses, is split at the commas and stripped of quotes, giving 123
// and 456; an empty list yields one empty receipt, so it does not mean all. Staging rows are
// deleted only when the id is above 0 and the table name is longer than six characters, which
// leaves out event codes such as S-2200.
std::unique_ptr<TStoredProcedure> TPackageCollection::AddArchiveESocialInfo()
{
    // The receipts arrive as a parenthesised list of quoted numbers; they are read as values, never run as SQL text,
    // and a staging table's name is used only when it is a plain name.
    auto arquivar =
        procedure("archiveESocialInfo", {"pTabela_kv9 varchar", "pChave_kv9 varchar", "pRecibos text DEFAULT NULL"},
                  {"recibos text[];", "r record;", "tabela varchar;"},
                  R"(IF pRecibos IS NOT NULL THEN
    SELECT array_agg(btrim(trim(x), '''')) INTO recibos
      FROM regexp_split_to_table(btrim(trim(pRecibos), '()'), ',') x;
END IF;
FOR r IN SELECT p.id, p.id_esocial, p.tabela_eSocial
           FROM esocial_protocolo p
          WHERE p.tabela_kv9 = pTabela_kv9 AND p.chave_kv9 = pChave_kv9 AND p.tipo_informacao <> 'EXC'
            AND (recibos IS NULL OR p.recibo = ANY (recibos))
LOOP
    tabela := lower(trim(r.tabela_eSocial));
    IF r.id_esocial > 0 AND length(tabela) > 6 THEN
        IF tabela !~ '^[a-z_][a-z0-9_$]*$' THEN
            RAISE EXCEPTION 'Nome de tabela do eSocial inválido: %', r.tabela_eSocial;
        END IF;
        EXECUTE format('DELETE FROM %I WHERE kv9_id = $1', tabela) USING r.id_esocial;
    END IF;
    CALL pck_kv9_esocial.copiarParaArquivo('esocial_protocolo_ocr', 'id_esocial_protocolo', r.id);
    CALL pck_kv9_esocial.copiarParaArquivo('esocial_protocolo_xml', 'id_esocial_protocolo', r.id);
    CALL pck_kv9_esocial.copiarParaArquivo('esocial_protocolo', 'id', r.id);
END LOOP;
DELETE FROM esocial_protocolo p
 WHERE p.tabela_kv9 = pTabela_kv9 AND p.chave_kv9 = pChave_kv9 AND p.tipo_informacao <> 'EXC'
   AND (recibos IS NULL OR p.recibo = ANY (recibos));)");
    // The final DELETE repeats the loop's conditions, so that the rows removed are the rows
    // copied; a change to one has to be made in the other. The copies come first, and an error in
    // any of them ends the routine before the DELETE.
    return arquivar;
}

// A person without a category, or one for whom isTSV gives 1, gets no termination. The movement of
// situation '07' on the transfer day must exist: INTO STRICT makes its absence an error, while
// LIMIT 1 takes the lowest id when there are several.
std::unique_ptr<TStoredProcedure> TPackageCollection::InsertMovimDesligTransf()
{
    // pOnus 0 gives cause '30'; any other value, null included, gives '31'. The new row's id goes
    // to the event routine only when version '02.05.00' is active. Its dots become underscores, so
    // the schema called is pck_kv9_esocial_v02_05_00. Otherwise `versao` stays null and the
    // termination is just inserted with status '5'.
    return procedure("InsertMovimDesligTransf", {"pIDPessoa numeric", "pOnus numeric", "pDataTransferencia date"},
                     {"categoria varchar;", "nIdMov integer;", "nIdRescisao integer;", "versao varchar;"},
                     R"(SELECT p.codcategoriaesocial INTO categoria FROM pessoas p WHERE p.id = pIDPessoa;
IF categoria IS NULL OR pck_kv9_esocial.isTSV(categoria) = 1 THEN
    RETURN;
END IF;
SELECT m.id INTO STRICT nIdMov
  FROM pessoas_movimentacoes m
 WHERE m.idPessoa = pIDPessoa AND m.datainicial::date = pDataTransferencia AND m.codSituacao = '07'
 ORDER BY m.id
 LIMIT 1;
INSERT INTO rescisoes (idpessoa, tiporescisao, datarescisao, causa, avisopreviotrabalhado, idpessoasmovimentacoes,
                       esocial_status)
VALUES (pIDPessoa, 'N', pDataTransferencia, CASE WHEN pOnus = 0 THEN '30' ELSE '31' END, '4', nIdMov, '5')
RETURNING id INTO nIdRescisao;
SELECT v.versao INTO versao FROM esocial_versao v WHERE v.versao = '02.05.00' AND v.ativo::text = '1' LIMIT 1;
IF versao IS NOT NULL THEN
    EXECUTE format('CALL %I.rescisao_S2299($1)', 'pck_kv9_esocial_v' || replace(versao, '.', '_')) USING nIdRescisao;
END IF;)");
}

// `colunas` is used twice in one statement, so the insert and select lists have the same columns
// in the same order. If the archive table does not exist, `colunas` is null, format writes nothing
// in its place and the INSERT is a syntax error; that failure stops archiveESocialInfo before it
// deletes rows that were not copied. A value without source rows copies nothing and is no error.
std::unique_ptr<TStoredProcedure> TPackageCollection::copiarParaArquivo()
{
    // The archive twin keeps its source's columns; the copy names the columns both tables have, so a column added to
    // one of them later does not break the archiving.
    return procedure("copiarParaArquivo", {"pTabela varchar", "pCampo varchar", "pValor numeric"}, {"colunas text;"},
                     R"(SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) INTO colunas
  FROM pg_attribute a
 WHERE a.attrelid = to_regclass(pTabela) AND a.attnum > 0 AND NOT a.attisdropped
   AND EXISTS (SELECT 1 FROM pg_attribute b
                WHERE b.attrelid = to_regclass(pTabela || '_e') AND b.attname = a.attname AND NOT b.attisdropped);
EXECUTE format('INSERT INTO %I (%s) SELECT %s FROM %I WHERE %I = $1', pTabela || '_e', colunas, colunas, pTabela,
               pCampo) USING pValor;)");
}

// Builds two procedures from one body: getDadosRegistroEsocial for false and getInfoESocial for
// true. Both look up the latest protocol row of a source record, validity and hierarchy and answer
// in pAcao what can be done next. They differ in the id they give back and in the cleaning of the
// staging table, which only the first does. The text is assembled in the order it runs, so the
// pieces cannot be moved freely.
std::unique_ptr<TStoredProcedure> TPackageCollection::getDadosRegistroEsocial(bool info)
{
    std::string corpo;
    std::vector<std::string> parametros = {"pChave_kv9 varchar"};
    if (!info)
    {
        // Added before the common parameters, so the eSocial table is the second argument of
        // getDadosRegistroEsocial, where getInfoESocial has the source table.
        parametros.push_back("pTabelaEsocial varchar");
        // Removes the staging rows of this source key that no protocol row refers to; a blank
        // table name skips this. A table name cannot be a bound value, so it must match the
        // plain-name pattern and goes in through %I, while the compared values are bound. SQL
        // joins the two quoted halves of the statement only because a line break separates them.
        corpo = R"(IF coalesce(trim(pTabelaEsocial), '') <> '' THEN
    IF lower(trim(pTabelaEsocial)) !~ '^[a-z_][a-z0-9_$]*$' THEN
        RAISE EXCEPTION 'Nome de tabela do eSocial inválido: %', pTabelaEsocial;
    END IF;
    EXECUTE format('DELETE FROM %I e WHERE e.kv9_chave = $1 AND e.kv9_id NOT IN (SELECT p.id_esocial FROM '
                   'esocial_protocolo p WHERE p.tabela_esocial = $2 AND p.tabela_kv9 = $3 AND p.chave_kv9 = $1)',
                   lower(trim(pTabelaEsocial)))
        USING pChave_kv9, pTabelaEsocial, pTabelaKV9;
END IF;
)";
    }
    else
        corpo = "pIdProtocolo := 0;\n";
    parametros.insert(parametros.end(),
                      {"pTabelaKV9 varchar", "pValidade varchar", "pCodHierarquia varchar", "INOUT pAcao varchar"});
    // When no protocol row is found, getInfoESocial gives the 0 set at its start, while pIDEsocial
    // comes back with the value the caller passed in.
    parametros.push_back(info ? "INOUT pIdProtocolo numeric" : "INOUT pIDEsocial numeric");
    // The highest id counts as the latest row. Without a row the answer is 'I', and the RETURN
    // there keeps the later steps from working on an empty `r`.
    corpo += R"(pAcao := NULL;
SELECT p.* INTO r
  FROM esocial_protocolo p
 WHERE p.chave_kv9 = pChave_kv9 AND p.tabela_kv9 = pTabelaKV9 AND p.iniciovalidade = pValidade
   AND p.codigohierarquia_kv9 = pCodHierarquia
 ORDER BY p.id DESC
 LIMIT 1;
IF NOT FOUND THEN
    pAcao := 'I';
    RETURN;
END IF;
)";
    corpo += info ? "pIdProtocolo := r.id;\n" : "pIDEsocial := r.id_esocial;\n";
    // The first true branch wins, so a row with a receipt is settled by the first two: 'I' after
    // an exclusion, 'A' after anything else. Without a receipt, an 'INC' row with neither protocol
    // nor return code gives 'IA'; returned with '401' it gives 'I'; with a protocol and no return
    // code it gives 'P'. A row that fits no branch, such as an 'EXC' without protocol, code or
    // status '1', leaves pAcao null.
    corpo += R"(pAcao := CASE
    WHEN r.recibo IS NOT NULL AND r.tipo_informacao = 'EXC' THEN 'I'
    WHEN r.recibo IS NOT NULL THEN 'A'
    WHEN r.protocolo IS NULL AND r.codigo_retorno IS NULL AND r.tipo_informacao = 'ALT' THEN 'AA'
    WHEN r.protocolo IS NULL AND r.codigo_retorno IS NULL AND r.tipo_informacao = 'INC' THEN 'IA'
    WHEN r.codigo_retorno LIKE '4%' AND r.tipo_informacao = 'INC' THEN 'I'
    WHEN r.codigo_retorno LIKE '4%' AND r.tipo_informacao IN ('ALT', 'EXC') THEN 'A'
    WHEN r.status_gerenciador = '1'
      OR (r.protocolo IS NOT NULL AND (r.codigo_retorno IS NULL OR r.codigo_retorno NOT LIKE '4%')) THEN 'P'
END;)";
    return procedure(info ? "getInfoESocial" : "getDadosRegistroEsocial", parametros, {"r record;"}, corpo);
}

// Reduces the statuses of a record's validity rows to one and writes it on the record. The order
// of the branches is the rule: one waiting row ('11') decides for all, and the test for nothing
// but unvalidated rows must stand before the '15' test, whose sum they would meet too. Two rows of
// '15' and one of '0' give 2 + 1 = 3, hence '15'. One of '15' and one of '10' meet no test and end
// at '5'.
std::unique_ptr<TStoredProcedure> TPackageCollection::setStatusEsocialCadastroBasico()
{
    return procedure("setStatusEsocialCadastroBasico", {"pChaveKV9 varchar", "pTabelaKV9 varchar"},
                     {"c record;", "status varchar;", "tabela varchar := lower(trim(pTabelaKV9));"},
                     R"(SELECT count(*) AS total,
       count(*) FILTER (WHERE v.esocial_status::text = '15') AS sucesso,
       count(*) FILTER (WHERE v.esocial_status::text = '16') AS advertencia,
       count(*) FILTER (WHERE v.esocial_status::text = '10') AS protocolado,
       count(*) FILTER (WHERE v.esocial_status::text = '12') AS erro,
       count(*) FILTER (WHERE v.esocial_status::text = '11') AS aguardando,
       count(*) FILTER (WHERE v.esocial_status::text = '6') AS rejeitado,
       count(*) FILTER (WHERE v.esocial_status::text = '99') AS erroServidor,
       count(*) FILTER (WHERE v.esocial_status::text = '0') AS naoValidados
  INTO c
  FROM esocial_validadeeventos v
 WHERE v.chave_kv9 = pChaveKV9 AND v.tabela_kv9 = pTabelaKV9;
status := CASE
    WHEN c.total = 0 THEN '0'
    WHEN c.aguardando > 0 THEN '11'
    WHEN c.naoValidados = c.total THEN '0'
    WHEN c.sucesso + c.naoValidados = c.total THEN '15'
    WHEN c.sucesso + c.advertencia + c.naoValidados = c.total THEN '16'
    WHEN c.protocolado + c.naoValidados = c.total THEN '10'
    WHEN c.rejeitado > 0 THEN '6'
    WHEN c.erroServidor > 0 THEN '99'
    WHEN c.erro > 0 THEN '12'
    ELSE '5'
END;
IF tabela !~ '^[a-z_][a-z0-9_$]*$' THEN
    RAISE EXCEPTION 'Nome de tabela inválido: %', pTabelaKV9;
END IF;
IF tabela IN ('departamentos', 'hierarquias', 'fp_eventos') THEN
    EXECUTE format('UPDATE %I SET esocial_Status = %L WHERE codigo = $1', tabela, status) USING pChaveKV9;
ELSE
    EXECUTE format('UPDATE %I SET esocial_Status = %L WHERE id = $1', tabela, status) USING pChaveKV9::numeric;
END IF;)");
}

// Without a receipt for the registration the result is 0 and nothing changes. The first character
// of each description is cut off, so ',nome,cpf' is read as 'nome,cpf'. The inner block catches
// no_data_found so that a person without a critique row does not keep the dependants' loop from
// running. The outer handler undoes the updates of the call, leaves a critique row with key '-1'
// and returns -1, so a caller learns of a failure from the result and not from an exception.
std::unique_ptr<TStoredFunction> TPackageCollection::ReplicarRetificacao_S2200()
{
    // The changed columns come from the critique rows; each must be a column of the table, and it enters the update
    // only as an identifier. Ids are bound values.
    return funcao(
        "ReplicarRetificacao_S2200", {"pIDColaborador numeric"}, "numeric",
        {"mes integer;", "ano integer;", "critica record;", "campos text;", "estado text;", "mensagem text;"},
        R"(SELECT extract(month FROM min(p.dt_hr_recibo)), extract(year FROM min(p.dt_hr_recibo)) INTO mes, ano
  FROM esocial_protocolo p
 WHERE p.chave_kv9 = pIDColaborador::text AND p.tabela_kv9 = 'pessoas_cadastro_ini_vinc' AND p.recibo IS NOT NULL;
IF mes IS NULL THEN
    RETURN 0;
END IF;
BEGIN
    SELECT c.descricao INTO STRICT critica FROM criticas_eSocial_tmp c
     WHERE c.chave = pIDColaborador::text AND c.tabela_kv9 = 'pessoas';
    campos := pck_kv9_esocial.listaAtribuicoes('hist_pessoas', substr(critica.descricao, 2));
    IF campos <> '' THEN
        EXECUTE format('UPDATE hist_pessoas h SET %s FROM pessoas c WHERE c.id = $1 AND h.id = $1 '
                       'AND h.hist_mes >= $2 AND h.hist_ano >= $3', campos)
            USING pIDColaborador, mes, ano;
    END IF;
EXCEPTION WHEN no_data_found THEN
    NULL;
END;
FOR critica IN SELECT c.chave_subcadastro, c.descricao FROM criticas_eSocial_tmp c
                WHERE c.chave = pIDColaborador::text AND c.tabela_kv9 = 'pessoas_dependentes'
                  AND c.descricao IS NOT NULL
LOOP
    campos := pck_kv9_esocial.listaAtribuicoes('hist_pessoas_dependentes', substr(critica.descricao, 2));
    IF campos <> '' THEN
        EXECUTE format('UPDATE hist_pessoas_dependentes h SET %s FROM pessoas_dependentes c WHERE c.id = $1 '
                       'AND h.id = $1 AND h.idpessoa = $2 AND h.hist_mes >= $3 AND h.hist_ano >= $4', campos)
            USING critica.chave_subcadastro::numeric, pIDColaborador, mes, ano;
    END IF;
END LOOP;
RETURN 0;
EXCEPTION WHEN OTHERS THEN
    GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT;
    INSERT INTO criticas_eSocial_tmp (chave, evento, descricao)
    VALUES ('-1', 'S-2200', substr('Falha ao atualizar os dados históricos Código Oracle: ' || estado
                                   || ' Mensagem Oracle: ' || mensagem, 1, 255));
    RETURN -1;)");
}

// The alias c is written into each assignment, so the UPDATE in ReplicarRetificacao_S2200 must
// give it to the source table. 'Nome,,cpf' becomes nome = c.nome, cpf = c.cpf: names are trimmed
// and lowered to match pg_attribute, and empty pieces are skipped. A null or empty list gives an
// empty text, which the caller tests before building an UPDATE. The error for an unknown column
// reaches that caller's outer handler and ends as -1.
std::unique_ptr<TStoredFunction> TPackageCollection::listaAtribuicoes()
{
    // "col = c.col" for each name of the comma-separated list; a name that is not a column of the table fails.
    return funcao("listaAtribuicoes", {"pTabela varchar", "pCampos text"}, "text", {"campo text;", "lista text := '';"},
                  R"(FOREACH campo IN ARRAY regexp_split_to_array(coalesce(pCampos, ''), ',') LOOP
    campo := lower(trim(campo));
    CONTINUE WHEN campo = '';
    IF NOT EXISTS (SELECT 1 FROM pg_attribute a
                    WHERE a.attrelid = to_regclass(pTabela) AND a.attname = campo AND a.attnum > 0
                      AND NOT a.attisdropped) THEN
        RAISE EXCEPTION 'A coluna % não existe na tabela %', campo, pTabela;
    END IF;
    lista := lista || CASE WHEN lista = '' THEN '' ELSE ', ' END || format('%I = c.%I', campo, campo);
END LOOP;
RETURN lista;)");
}

// The result tells three outcomes apart: null when version 'S.01.03.00' is not active, a negative
// error code when the record is held back, and 0 when the layout's routine was called. Both checks
// run even if the first one finds something, and the later assignment wins: a record with an open
// exclusion and a waiting row logs both errors and returns -20020.
std::unique_ptr<TStoredFunction> TPackageCollection::getEnviarEventoSST()
{
    return funcao("enviarEventoSST", {"evento varchar", "id_registro numeric"}, "numeric",
                  {"v record;", "resultado numeric := 0;", "erro record;", "tabela varchar;", "rotina varchar;",
                   "pacote varchar;"},
                  R"(SELECT * INTO v FROM esocial_versao WHERE versao = 'S.01.03.00' AND ativo::text = '1' LIMIT 1;
IF NOT FOUND THEN
    RETURN NULL;
END IF;
tabela := CASE evento WHEN 'S-2210' THEN 'smt_cat' WHEN 'S-2220' THEN 'smt_aso'
                      WHEN 'S-2221' THEN 'smt_exames_laboratoriais' WHEN 'S-2240' THEN 'condicoes_ambientais' END;
rotina := CASE evento WHEN 'S-2210' THEN 'cat_S2210' WHEN 'S-2220' THEN 'aso_S2220'
                      WHEN 'S-2221' THEN 'exameToxicologico_S2221' WHEN 'S-2240' THEN 'condicoesAmbientais_S2240' END;
IF pck_kv9_esocial.hasExclusionEvt(evento, v.versao, id_registro::text) > 0 THEN
    erro := pck_kv9_esocial.TErro_20081();
    resultado := erro.codigo;
    CALL pck_kv9_esocial.log(erro.codigo::text, evento, erro.descricao);
END IF;
IF pck_kv9_esocial.getRecsCantModify(id_registro::text, tabela) > 0 THEN
    erro := pck_kv9_esocial.TErro_20020();
    resultado := erro.codigo;
    CALL pck_kv9_esocial.log(erro.codigo::text, evento, erro.descricao);
END IF;
-- An event outside the four has no procedure to pass it to: it is refused like an unknown routine would be.
IF resultado = 0 THEN
    IF rotina IS NULL THEN
        RAISE EXCEPTION 'Evento de SST desconhecido: %', evento;
    END IF;
    pacote := lower('pck_kv9_esocial_' || trim(v.nomeversaolayout));
    IF pacote !~ '^[a-z_][a-z0-9_$]*$' THEN
        RAISE EXCEPTION 'Nome de leiaute inválido: %', v.nomeversaolayout;
    END IF;
    EXECUTE format('CALL %I.%I($1)', pacote, lower(rotina)) USING id_registro;
END IF;
RETURN resultado;)");
}

std::unique_ptr<TStoredFunction> TPackageCollection::getCodRetencaoIR()
{
    // Rules are tried from top to bottom. The kind of person goes first, so 'P' gives '3533' even
    // with 'RRA'; the process comes next, so category '701' with 'PLR' gives '3562' and not
    // '0588'. What matches nothing, nulls included, gives '0561'. Unlike isTSV, this does not
    // trim, so '701' with a trailing blank is not recognised.
    return funcao("getCodRetencaoIR", {"tipoPessoa varchar", "codCategoria varchar", "tipoProcesso varchar"}, "varchar",
                  {}, R"(RETURN CASE
    WHEN tipoPessoa IN ('T', 'P') THEN '3533'
    WHEN tipoProcesso = 'RRA' THEN '1889'
    WHEN tipoProcesso = 'PLR' THEN '3562'
    WHEN codCategoria IN ('201', '202', '701', '711', '712', '731', '734', '738', '741', '751', '771', '781') THEN '0588'
    ELSE '0561'
END;)");
}

// With pCodigo '01' and pEsquema 'Filial' the text ends in: from filial.hierarquias where codigo =
// '01'. Without a schema the table name stays unqualified and the search path of whoever runs the
// text decides. A null pCodigo makes the whole text null, because joining with null gives null.
// The inscription type passes through GetTipoInscricaoHierarquia, so a stored '2' is read as '0'.
std::unique_ptr<TStoredFunction> TPackageCollection::getSqlInfoEmpregador()
{
    // The schema is written as an identifier and the code as a literal: the text is run by the caller.
    return funcao("getSqlInfoEmpregador", {"pCodigo varchar", "pEsquema varchar"}, "varchar", {"origem text;"},
                  R"(origem := 'hierarquias';
IF coalesce(trim(pEsquema), '') <> '' THEN
    origem := quote_ident(lower(trim(pEsquema))) || '.hierarquias';
END IF;
RETURN 'select pck_kv9_esocial.GetTipoInscricaoHierarquia( tipoInscricao ) tipoInscricao, numInscricao, '
    || 'codNaturezaJuridica from ' || origem || ' where codigo = ' || quote_literal(trim(pCodigo));)");
}

// Gives pairs of schema and code, such as a,01;b,02, ordered by schema and then by code. Each
// schema is read in a block of its own, so a missing table or privilege is caught there and the
// loop goes on; another kind of error reaches the outer handler, which gives an empty text instead
// of the pairs found so far. In 'pg\_%' the backslash makes the underscore literal, and the C++
// raw string lets it through unchanged.
std::unique_ptr<TStoredFunction> TPackageCollection::getEsquemasUnificados()
{
    // The database's users are its schemas here; a schema without a readable hierarchy table is skipped.
    return funcao("getEsquemasUnificados", {"pEsquemaPrincipal varchar", "pNumInscricao varchar"}, "varchar",
                  {"esquema name;", "codigo text;", "resultado text := '';"},
                  R"(FOR esquema IN SELECT n.nspname FROM pg_namespace n
                 WHERE n.nspname NOT LIKE 'pg\_%' AND n.nspname <> 'information_schema'
                   AND upper(n.nspname) <> 'KV9EXPORTADOR' AND n.nspname <> pEsquemaPrincipal
                 ORDER BY n.nspname
LOOP
    BEGIN
        FOR codigo IN EXECUTE format('SELECT codigo FROM %I.hierarquias WHERE upper(esquemaPrincipal) = upper($1) '
                                     'AND cnpjEnteFederativo = $2 ORDER BY codigo', esquema)
                      USING pEsquemaPrincipal, pNumInscricao
        LOOP
            IF coalesce(trim(esquema), '') <> '' AND coalesce(trim(codigo), '') <> '' THEN
                resultado := resultado || CASE WHEN resultado = '' THEN '' ELSE ';' END || esquema || ',' || codigo;
            END IF;
        END LOOP;
    EXCEPTION WHEN undefined_table OR undefined_column OR insufficient_privilege OR invalid_schema_name THEN
        NULL;
    END;
END LOOP;
RETURN resultado;
EXCEPTION WHEN OTHERS THEN
    RETURN '';)");
}

// '0' also stands for failure, since the handler catches an unknown id like any other error. Only
// a person for whom isTSV gives 0 and whose tiporegimeprev is '2' can get '1'. For 'S-2200' the
// entry must also not lie before the start of the event: with a start of 2021-05-10, an entry on
// 2021-05-09 gives '0' and one on 2021-05-10 gives '1'. Other events skip the date test.
std::unique_ptr<TStoredFunction> TPackageCollection::isDeveEnviarSexoDep()
{
    // For admission kinds '1' and '6' the entry is dataAdmissao; for others, null included, the
    // incoming transfer's date is preferred if there is one. alterarCPF gives the new person kind
    // '6', so the copy is judged by dataAdmissao. Without a known start date the test is left out;
    // with a start but no entry date the answer is '0'.
    return funcao("isDeveEnviarSexoDep", {"pId numeric", "pEvento varchar"}, "varchar",
                  {"p record;", "entrada date;", "inicio date;"},
                  R"(SELECT * INTO STRICT p FROM pessoas WHERE id = pId;
IF pck_kv9_esocial.isTSV(p.codCategoriaESocial) <> 0 OR coalesce(p.tiporegimeprev, '0') <> '2' THEN
    RETURN '0';
END IF;
IF pEvento = 'S-2200' THEN
    IF trim(p.tipoAdmissaoESocial) IN ('1', '6') THEN
        entrada := p.dataAdmissao;
    ELSE
        entrada := coalesce(p.dataTransferenciaEntrada, p.dataAdmissao);
    END IF;
    inicio := pck_kv9_esocial.GetDataFaseamentoHierarquia(p.codHierarquia, 'S-2200');
    IF inicio IS NOT NULL AND (entrada IS NULL OR entrada < inicio) THEN
        RETURN '0';
    END IF;
END IF;
RETURN '1';
EXCEPTION WHEN OTHERS THEN
    RETURN '0';)");
}

// Copying pessoas_dependentes from person 57 to 812 becomes an INSERT of (idpessoa, ...) with
// SELECT 812, ... where idpessoa is the bound 57. A column in camposAdicionais must be in
// camposIgnorados too, or the insert names it twice and fails; an ignored column without a value
// takes its default. Key, values and condition are SQL text, so cpf::numeric works as a key. The
// result is the highest new id, which identifies the copy only when one row was copied; 0 means
// nothing was copied or the target has no id column.
std::unique_ptr<TStoredFunction> TPackageCollection::replicarDados()
{
    // Copies the rows of `tabela` whose `campoChave` is `valorChave` (and `condicaoAdicional`), with new ids; the
    // added columns take the value expressions, evaluated on the source row. Only alterarCPF calls it, with names
    // and expressions of its own. A table that this schema does not have copies nothing.
    return funcao("replicarDados",
                  {"tabela varchar", "camposIgnorados varchar", "camposAdicionais varchar", "valoresAdicionais varchar",
                   "campoChave varchar", "valorChave numeric", "condicaoAdicional varchar DEFAULT ''"},
                  "integer",
                  {"origem varchar := lower(trim(tabela));", "destino varchar;", "ignorados text[];", "colunas text;",
                   "inseridos integer;", "ultimo integer;"},
                  R"(destino := CASE WHEN origem = 'fp_calculado' THEN 'fp_calculado_transferido' ELSE origem END;
IF to_regclass(origem) IS NULL OR to_regclass(destino) IS NULL THEN
    RETURN 0;
END IF;
SELECT array_agg(lower(trim(x))) INTO ignorados FROM regexp_split_to_table(coalesce(camposIgnorados, ''), ',') x;
SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) INTO colunas
  FROM pg_attribute a
 WHERE a.attrelid = to_regclass(origem) AND a.attnum > 0 AND NOT a.attisdropped AND a.attname <> 'id'
   AND NOT (a.attname = ANY (ignorados))
   AND EXISTS (SELECT 1 FROM pg_attribute b
                WHERE b.attrelid = to_regclass(destino) AND b.attname = a.attname AND NOT b.attisdropped);
EXECUTE format('WITH c AS (INSERT INTO %I (%s) SELECT %s FROM %I WHERE %s = $1 %s RETURNING %s) '
               'SELECT count(*), max(c.id) FROM c',
               destino,
               concat_ws(', ', nullif(trim(camposAdicionais), ''), colunas),
               concat_ws(', ', nullif(trim(valoresAdicionais), ''), colunas),
               origem, campoChave, coalesce(condicaoAdicional, ''),
               CASE WHEN EXISTS (SELECT 1 FROM pg_attribute b WHERE b.attrelid = to_regclass(destino)
                                    AND b.attname = 'id' AND NOT b.attisdropped)
                    THEN 'id' ELSE '0 AS id' END)
    INTO inseridos, ultimo USING valorChave;
IF inseridos = 0 THEN
    RETURN 0;
END IF;
RETURN coalesce(ultimo, 0);)");
}

// The person is copied first, because the copies that follow need nIdNovo. Tables with details of
// their own are walked row by row through idsDe, so that the details get the id of their new
// parent; others are copied in one call. IS DISTINCT FROM also refuses null arguments, which a
// plain <> would let pass. The new matricula_esocial joins tipoPessoa, codHierarquia and the new
// number: 'T', '01' and '000123' give 'T01000123'.
std::unique_ptr<TStoredProcedure> TPackageCollection::alterarCPF()
{
    // The new person and its records are written in the caller's transaction: a failing step fails the call, and the
    // caller's rollback leaves nothing half-copied.
    return procedure("alterarCPF", {"nIdMovimentacao integer", "cNovaMatricula varchar", "cNovoCPF varchar"},
                     {"mov record;", "p record;", "nIdNovo integer;", "nIdFilho integer;", "nId integer;",
                      "dataMov timestamp;", "tabela text;"},
                     R"(IF length(trim(cNovaMatricula)) IS DISTINCT FROM 6 THEN
    CALL pck_kv9_esocial.raise_application_error(-20300, 'A nova matrícula deve conter 6 dígitos');
END IF;
IF length(trim(cNovoCPF)) IS DISTINCT FROM 11 THEN
    CALL pck_kv9_esocial.raise_application_error(-20301, 'O novo CPF deve conter 11 dígitos');
END IF;
SELECT * INTO mov FROM pessoas_movimentacoes WHERE id = nIdMovimentacao;
IF NOT FOUND THEN
    CALL pck_kv9_esocial.raise_application_error(-20302, 'Movimentação não localizada');
END IF;
IF mov.codMovimentacao IS DISTINCT FROM 'AJ' THEN
    CALL pck_kv9_esocial.raise_application_error(-20303, 'Código da movimentação inválido');
END IF;
dataMov := mov.dataInicial;
SELECT * INTO STRICT p FROM pessoas WHERE id = mov.idPessoa;
nIdNovo := pck_kv9_esocial.replicarDados('pessoas',
    'cpf,codigo,matricula_esocial,esocial_status,idpessoacpfant,tipoadmissaoesocial',
    'codigo,cpf,matricula_esocial,idpessoacpfant,tipoadmissaoesocial',
    quote_literal(trim(cNovaMatricula)) || ',' || quote_literal(trim(cNovoCPF)) || ',tipoPessoa || codHierarquia || '
        || quote_literal(trim(cNovaMatricula)) || ',' || p.id || ',''6''',
    'id', p.id);
-- 1: pensioners, each with its events.
FOR nId IN SELECT * FROM pck_kv9_esocial.idsDe('func_pensionistas', 'idpessoa', p.id) LOOP
    nIdFilho := pck_kv9_esocial.replicarDados('func_pensionistas', 'idpessoa', 'idpessoa', nIdNovo::text, 'id', nId);
    PERFORM pck_kv9_esocial.replicarDados('func_pensionistas_eventos', 'idpensionista', 'idpensionista',
                                          nIdFilho::text, 'idpensionista', nId);
END LOOP;
PERFORM pck_kv9_esocial.replicarDados('pessoas_dependentes', 'idpessoa', 'idpessoa', nIdNovo::text, 'idpessoa', p.id);
PERFORM pck_kv9_esocial.replicarDados('pessoas_movimentacoes', 'idpessoa', 'idpessoa', nIdNovo::text, 'idpessoa',
                                      p.id, 'and id <> ' || nIdMovimentacao);
FOR nId IN SELECT * FROM pck_kv9_esocial.idsDe('fp_eventos_fixos', 'idpessoa', p.id) LOOP
    nIdFilho := pck_kv9_esocial.replicarDados('fp_eventos_fixos', 'idpessoa', 'idpessoa', nIdNovo::text, 'id', nId);
    PERFORM pck_kv9_esocial.replicarDados('fp_eventos_fixos_movimentacoes', 'ideventofixo', 'ideventofixo',
                                          nIdFilho::text, 'ideventofixo', nId);
END LOOP;
PERFORM pck_kv9_esocial.replicarDados('fp_adiantamentosdecimo', 'idpessoa', 'idpessoa', nIdNovo::text, 'idpessoa',
                                      p.id, 'and anoReferencia = ' || extract(year FROM dataMov));
FOREACH tabela IN ARRAY ARRAY['fp_atosindisciplinares', 'fp_pessoas_composicaosalario'] LOOP
    PERFORM pck_kv9_esocial.replicarDados(tabela, 'idpessoa', 'idpessoa', nIdNovo::text, 'idpessoa', p.id);
END LOOP;
PERFORM pck_kv9_esocial.replicarDados('fp_repasses_processo', 'idpessoa', 'idpessoa', nIdNovo::text, 'idpessoa', p.id,
                                      'and processado = ''0''');
FOREACH tabela IN ARRAY ARRAY['pessoas_anamnese', 'pessoas_anamnese_doencas', 'pessoas_anexos'] LOOP
    PERFORM pck_kv9_esocial.replicarDados(tabela, 'idpessoa', 'idpessoa', nIdNovo::text, 'idpessoa', p.id);
END LOOP;
FOR nId IN SELECT * FROM pck_kv9_esocial.idsDe('pessoas_anotacoes', 'idpessoaanotacao', p.id) LOOP
    nIdFilho := pck_kv9_esocial.replicarDados('pessoas_anotacoes', 'idpessoaanotacao', 'idpessoaanotacao',
                                              nIdNovo::text, 'id', nId);
    PERFORM pck_kv9_esocial.replicarDados('pessoas_anotacoes_anexos', 'idpessoas_anotacoes', 'idpessoas_anotacoes',
                                          nIdFilho::text, 'idpessoas_anotacoes', nId);
END LOOP;
PERFORM pck_kv9_esocial.replicarDados('pessoas_competencias', 'idpessoa', 'idpessoa', nIdNovo::text, 'idpessoa', p.id);
FOR nId IN SELECT * FROM pck_kv9_esocial.idsDe('pessoas_contratos_trabalho', 'idpessoa', p.id) LOOP
    nIdFilho := pck_kv9_esocial.replicarDados('pessoas_contratos_trabalho', 'idpessoa', 'idpessoa', nIdNovo::text,
                                              'id', nId);
    PERFORM pck_kv9_esocial.replicarDados('pessoas_contratos_horarios', 'idcontrato', 'idcontrato', nIdFilho::text,
                                          'idcontrato', nId);
END LOOP;
FOR nId IN SELECT * FROM pck_kv9_esocial.idsDe('pessoas_cursos', 'idpessoa', p.id) LOOP
    nIdFilho := pck_kv9_esocial.replicarDados('pessoas_cursos', 'idpessoa', 'idpessoa', nIdNovo::text, 'id', nId);
    PERFORM pck_kv9_esocial.replicarDados('pessoas_cursosformacao_anexos', 'idpessoa_cursoformacao',
                                          'idpessoa_cursoformacao', nIdFilho::text, 'idpessoa_cursoformacao', nId);
END LOOP;
FOREACH tabela IN ARRAY ARRAY['pessoas_emprestimos', 'pessoas_experiencias', 'pessoas_fotos', 'pessoas_habilidades',
                              'pessoas_idiomas', 'pessoas_periodos_aquisitivos', 'pessoas_proc_adm_judic',
                              'pessoas_registroalteracao', 'pessoas_transferencias', 'func_alteracaosalario',
                              'pessoas_medicamentos', 'func_vr'] LOOP
    PERFORM pck_kv9_esocial.replicarDados(tabela, 'idpessoa', 'idpessoa', nIdNovo::text, 'idpessoa', p.id);
END LOOP;
FOR nId IN SELECT * FROM pck_kv9_esocial.idsDe('func_vt', 'idpessoa', p.id) LOOP
    nIdFilho := pck_kv9_esocial.replicarDados('func_vt', 'idpessoa', 'idpessoa', nIdNovo::text, 'id', nId);
    PERFORM pck_kv9_esocial.replicarDados('func_vt_itens', 'func_vt', 'func_vt', nIdFilho::text, 'func_vt', nId);
END LOOP;
FOR nId IN SELECT * FROM pck_kv9_esocial.idsDe('smt_pessoas_exames', 'idpessoa', p.id) LOOP
    nIdFilho := pck_kv9_esocial.replicarDados('smt_pessoas_exames', 'idpessoa', 'idpessoa', nIdNovo::text, 'id', nId);
    FOREACH tabela IN ARRAY ARRAY['smt_pessoas_exames_anexos', 'smt_exames_audiometricos', 'smt_exames_laboratoriais',
                                  'smt_exames_clinicos'] LOOP
        PERFORM pck_kv9_esocial.replicarDados(tabela, 'idexame', 'idexame', nIdFilho::text, 'idexame', nId);
    END LOOP;
END LOOP;
FOR nId IN SELECT * FROM pck_kv9_esocial.idsDe('ferias', 'idpessoa', p.id) LOOP
    nIdFilho := pck_kv9_esocial.replicarDados('ferias', 'idpessoa', 'idpessoa', nIdNovo::text, 'id', nId);
    PERFORM pck_kv9_esocial.replicarDados('ferias_eventos', 'idferias', 'idferias', nIdFilho::text, 'idferias', nId);
END LOOP;
UPDATE pt_batimentos SET idPessoa = NULL WHERE idPessoa = p.id AND dataBatimento::date > dataMov::date;
FOREACH tabela IN ARRAY ARRAY['pt_pessoas_escalas', 'pt_grupos_batimentos_pessoas'] LOOP
    PERFORM pck_kv9_esocial.replicarDados(tabela, 'idpessoa', 'idpessoa', nIdNovo::text, 'idpessoa', p.id);
END LOOP;
PERFORM pck_kv9_esocial.replicarDados('pt_bh_movimentacoes', 'idpessoa', 'idpessoa', nIdNovo::text, 'idpessoa', p.id,
                                      'and dataBanco::date <= ' || quote_literal(dataMov::date) || '::date');
PERFORM pck_kv9_esocial.replicarDados('fp_calculado', 'idpessoa', 'idpessoa', nIdNovo::text, 'idpessoa', p.id);
-- The old person's link ends by the kind of person. The beneficiary's inclusion rows are those of the CPF being
-- replaced: the new CPF has none of its own yet, and copying them is what carries the benefit over to it.
IF p.tipoPessoa IN ('T', 'P') THEN
    PERFORM pck_kv9_esocial.replicarDados('beneficiarios', 'cpf,dataocorrencia,tipoocorrencia,esocial_status',
        'cpf,dataocorrencia,tipoocorrencia',
        quote_literal(trim(cNovoCPF)) || ',' || quote_literal(dataMov) || ',''I''',
        'cpf::numeric', trim(p.cpf)::numeric, 'and tipoOcorrencia = ''I''');
    PERFORM pck_kv9_esocial.replicarDados('info_beneficios', 'idpessoa,dataocorrencia,tipoocorrencia,esocial_status',
        'idpessoa,dataocorrencia,tipoocorrencia', p.id || ',' || quote_literal(dataMov) || ',''I''',
        'idpessoa', p.id,
        'and dataOcorrencia = (select max(i.dataOcorrencia) from info_beneficios i where i.idPessoa = ' || p.id || ')');
    INSERT INTO cessacoes (idPessoa, dataTermino, motivo, novoCPF, esocial_status)
    VALUES (p.id, dataMov, '10', trim(cNovoCPF), 5);
ELSIF pck_kv9_esocial.isTSV(p.codCategoriaESocial) = 1 THEN
    INSERT INTO terminocontratos (idPessoa, dataTermino, idPessoasMovimentacoes, motivoDesligamento, novoCPF,
                                  esocial_status)
    VALUES (p.id, dataMov, nIdMovimentacao, '07', trim(cNovoCPF), 5);
ELSE
    INSERT INTO rescisoes (idPessoa, dataRescisao, idPessoasMovimentacoes, causa, novoCPF, esocial_status)
    VALUES (p.id, dataMov, nIdMovimentacao, '21', trim(cNovoCPF), 5);
END IF;)");
}
