/*
 * Builds the time-clock, log and utility packages as lists of PL/pgSQL lines wrapped in routine
 * objects. Each getter creates a package, fills it and hands it to the caller; nothing is kept
 * between calls. Functions that only translate a code go through funcaoDeCodigo, which turns a C++
 * table into a CASE expression, so the tables and the database share one source. The routines with
 * real logic are raw strings split into lines by adicionarLinhasSql. Calls between routines carry
 * the schema name, as in pck_kv9_util.getNomeMes.
 */
#include "uPackageCollection.h"

#include "Texto.h"
#include "uCategoriasESocial.h"
#include "uCodigosGfip.h"

#include <span>
#include <utility>
#include <vector>

namespace
{

// A function of one trimmed code (the parameter line's first word) that answers the text of the table, or `padrao`
// (NULL unless given) for any other.
std::unique_ptr<TStoredFunction> funcaoDeCodigo(const std::string& nome, const std::string& parametro,
                                                const std::vector<std::pair<std::string, std::string>>& tabela,
                                                const std::string& padrao = "NULL")
{
    auto funcao = std::make_unique<TStoredFunction>(nome, true);
    funcao->addParametros(parametro);
    funcao->setReturnType("text");
    // The name is what stands before the first space of the parameter line: "codigo text" gives
    // "RETURN CASE trim(codigo)". A null code equals no WHEN value and so falls to the ELSE.
    funcao->addSQL("RETURN CASE trim(" + parametro.substr(0, parametro.find(' ')) + ")");
    for (const auto& [codigo, texto] : tabela)
        funcao->addSQL("    WHEN " + QuotedStr(codigo) + " THEN " + QuotedStr(texto));
    // padrao is pasted in as SQL, not as text, so a text default has to arrive already quoted, as
    // getOcorrencia passes it.
    funcao->addSQL("    ELSE " + padrao + " END;");
    return funcao;
}

std::vector<std::pair<std::string, std::string>> tabelaDeCodigos(std::span<const TCodigoGfip> codigos)
{
    // Copies the pairs into the form funcaoDeCodigo takes, in table order, so the WHEN arms follow
    // the table.
    std::vector<std::pair<std::string, std::string>> tabela;
    for (const auto& [codigo, descricao] : codigos)
        tabela.emplace_back(codigo, descricao);
    return tabela;
}

} // namespace

// The routines of each package are added by the code that declares that package's contents; until then a getter
// returns the package under its name with nothing in it, and nothing of it is installed.

std::unique_ptr<TPackage> TPackageCollection::GetPackagePonto()
{
    return std::make_unique<TPackage>("ponto");
}

std::unique_ptr<TPackage> TPackageCollection::GetPackageTuvex()
{
    auto pacote = std::make_unique<TPackage>("tuvex");
    // Four procedures that differ only in the job name and the status they write, so each row here
    // becomes one procedure. "sRegLogFail", for example, logs 's_ctenv_esocial' with status 'F'.
    const struct
    {
        const char* nome;
        const char* job;
        const char* status;
    } registros[] = {{"sRegLogOk", "s_ctenv_esocial", "S"},
                     {"sRegLogFail", "s_ctenv_esocial", "F"},
                     {"rRegLogOk", "s_ctenv_reinf", "S"},
                     {"rRegLogFail", "s_ctenv_reinf", "F"}};
    for (const auto& r : registros)
    {
        auto procedure = std::make_unique<TStoredProcedure>(r.nome, true);
        procedure->addParametros("msg text");
        procedure->addSQL("INSERT INTO tuvex_monitor_log (nome_job, datahora_execucao, status_execucao, msg_retorno)");
        // The values stand in the order of the column list on the line before. An empty message is
        // stored as null.
        procedure->addSQL(std::string("VALUES ('") + r.job + "', localtimestamp, '" + r.status +
                          "', nullif(msg, ''));");
        pacote->AddProcedure(std::move(procedure), vPublic);
    }
    return pacote;
}

std::unique_ptr<TStoredFunction> TPackageCollection::getNomeMes()
{
    // A month outside 1 to 12 is answered by its two-digit number, so 13 gives '13' and 0 gives
    // '00'; null also gives '00'. The result is therefore never null, which getDescCompetencia
    // relies on when it joins the texts.
    auto funcao = std::make_unique<TStoredFunction>("getNomeMes", true);
    funcao->addParametros("mes numeric");
    funcao->setReturnType("text");
    adicionarLinhasSql(*funcao, R"(RETURN CASE mes
    WHEN 1 THEN 'Janeiro' WHEN 2 THEN 'Fevereiro' WHEN 3 THEN 'Março' WHEN 4 THEN 'Abril'
    WHEN 5 THEN 'Maio' WHEN 6 THEN 'Junho' WHEN 7 THEN 'Julho' WHEN 8 THEN 'Agosto'
    WHEN 9 THEN 'Setembro' WHEN 10 THEN 'Outubro' WHEN 11 THEN 'Novembro' WHEN 12 THEN 'Dezembro'
    ELSE coalesce(to_char(mes, 'fm00'), '00') END;)");
    return funcao;
}

std::unique_ptr<TStoredFunction> TPackageCollection::getDiasAfastMesmoMotivo()
{
    // Adds up the days of a movement and of those that name it as their origin. Both end days
    // count: 1 to 10 March is 10 days. An open movement runs to the later of today and its start
    // plus the paid days. 'T' takes movements that ended before pDataAfastamento, which leaves
    // open ones out, and 'F' those that start after it. A null nIdMov gives 0, but no matching
    // movement gives null, so a caller must handle both.
    auto funcao = std::make_unique<TStoredFunction>("getDiasAfastMesmoMotivo", true);
    funcao->addParametros("pIdPessoa numeric");
    funcao->addParametros("nIdMov numeric");
    funcao->addParametros("pDataAfastamento date");
    funcao->addParametros("pDirecao text");
    funcao->setReturnType("numeric");
    // The invalid direction has a SQLSTATE of its own, so that a caller can tell it from any other failure. A null
    // direction passes the test and, matching no movement, gives null. An open movement of a kind without paid days
    // counts nothing, as GREATEST with a null gives null in the suite's original database.
    adicionarLinhasSql(*funcao, R"(IF nIdMov IS NULL THEN
    RETURN 0;
END IF;
IF pDirecao NOT IN ('F', 'T') THEN
    RAISE EXCEPTION 'Direção inválida' USING ERRCODE = 'QX001', DETAIL = 'pck_kv9_util.getDiasAfastMesmoMotivo';
END IF;
RETURN (SELECT sum(coalesce(m.dataFinal::date,
                            CASE WHEN t.diasRemuneracao IS NOT NULL
                                 THEN greatest(m.dataInicial::date + t.diasRemuneracao, current_date) END)
                   - m.dataInicial::date + 1)
          FROM pessoas_movimentacoes m
          LEFT JOIN tabela_movimentacoes t ON t.codigo = m.codMovimentacao
         WHERE m.idPessoa = pIdPessoa
           AND coalesce(m.idMovimentacaoOrigem, m.id) = nIdMov
           AND ((pDirecao = 'T' AND m.dataFinal::date < pDataAfastamento)
             OR (pDirecao = 'F' AND m.dataInicial::date > pDataAfastamento)));)");
    return funcao;
}

std::unique_ptr<TStoredProcedure> TPackageCollection::getLg(const std::string& operacao, const std::string& tipo)
{
    // Whatever is not "U" after trimming and upper-casing yields the deletion form, which has no
    // l_new parameter.
    const bool alteracao = UpperCase(Trim(operacao)) == "U";
    const std::string tipoValor = LowerCase(Trim(tipo));
    auto procedure = std::make_unique<TStoredProcedure>(alteracao ? "lgu" : "lgd", true);
    procedure->addParametros("l_id numeric");
    procedure->addParametros("l_campo varchar");
    procedure->addParametros("l_old " + tipoValor);
    if (alteracao)
        procedure->addParametros("l_new " + tipoValor);
    // The catalogue keeps empty text as null: an empty text and a null are the same value here.
    const bool texto = tipoValor == "varchar" || tipoValor == "text";
    // Has to run before the comparison below: with '' turned into null, a change from '' to null
    // is no change, and deleting an empty text logs nothing.
    if (texto)
    {
        procedure->addSQL("l_old := nullif(l_old, '');");
        if (alteracao)
            procedure->addSQL("l_new := nullif(l_new, '');");
    }
    // IS DISTINCT FROM also sees a change to or from null, where <> would give null and skip the
    // row. The comparison uses the whole values and only the stored texts are cut to 255
    // characters, so a change further on still makes a row, with two equal excerpts.
    if (alteracao)
        adicionarLinhasSql(*procedure, R"(IF l_old IS DISTINCT FROM l_new THEN
    INSERT INTO log_detalhes (idlog, campo, valornovo, valorantigo)
    VALUES (l_id, l_campo, substr(l_new::text, 1, 255), substr(l_old::text, 1, 255));
END IF;)");
    else
        adicionarLinhasSql(*procedure, R"(IF l_old IS NOT NULL THEN
    INSERT INTO log_detalhes (idlog, campo, valorantigo) VALUES (l_id, l_campo, substr(l_old::text, 1, 255));
END IF;)");
    return procedure;
}

std::unique_ptr<TPackage> TPackageCollection::getPackageUtil()
{
    // The routines sit in one schema under pck_kv9_util; SQL text elsewhere that calls them has to
    // use that name.
    auto pacote = std::make_unique<TPackage>("util");

    auto nomeProcesso = std::make_unique<TStoredFunction>("getNomeProcesso", true);
    nomeProcesso->addParametros("codProcesso text");
    nomeProcesso->addParametros("tipoFolha text");
    nomeProcesso->addParametros("complemento text");
    nomeProcesso->addParametros("calcAdt13 text");
    nomeProcesso->setReturnType("text");
    nomeProcesso->addVariaveis("tipo text;");
    nomeProcesso->addVariaveis("adt boolean;");
    nomeProcesso->addVariaveis("nome text := '';");
    // The kind is the first three letters of the code. 'fol1' with tipoFolha 'Q', complemento
    // 'Obra' and calcAdt13 '1' gives 'Folha quinzenal + Adt. 13° Sal. (Obra)'. The weekly and
    // fortnightly tests must stay ahead of the plain 'fol' test, which would otherwise catch them.
    // An unknown kind without a complement, a name over 50 characters and a runtime error each
    // give null.
    adicionarLinhasSql(*nomeProcesso, R"(adt := coalesce(trim(calcAdt13) = '1', false);
IF length(codProcesso) > 3 THEN
    tipo := substr(codProcesso, 1, 3);
ELSE
    tipo := trim(codProcesso);
END IF;
IF tipo = 'adt' THEN
    nome := 'Adiantamento';
ELSIF tipo = 'sem' OR (tipo = 'fol' AND tipoFolha = 'S') THEN
    nome := 'Folha semanal' || CASE WHEN adt AND tipo = 'fol' THEN ' + Adt. 13° Sal.' ELSE '' END;
ELSIF tipo = 'qui' OR (tipo = 'fol' AND tipoFolha = 'Q') THEN
    nome := 'Folha quinzenal' || CASE WHEN adt AND tipo = 'fol' THEN ' + Adt. 13° Sal.' ELSE '' END;
ELSIF tipo = 'fol' THEN
    nome := 'Folha mensal' || CASE WHEN adt THEN ' + Adt. 13° Sal.' ELSE '' END;
ELSIF tipo = 'a13' THEN
    nome := 'Adiant. de 13° Salário';
ELSIF tipo = 'f13' THEN
    nome := '13° Salário';
ELSIF tipo = 'cfo' THEN
    nome := 'Folha complementar';
ELSIF tipo = 'c13' THEN
    nome := 'Complemento 13° Salário';
END IF;
IF coalesce(trim(complemento), '') <> '' THEN
    nome := nome || ' (' || trim(complemento) || ')';
END IF;
IF length(nome) > 50 THEN
    RETURN NULL;
END IF;
RETURN nullif(nome, '');
EXCEPTION WHEN OTHERS THEN
    RETURN NULL;)");
    pacote->AddFunction(std::move(nomeProcesso), vPublic);

    pacote->AddFunction(getNomeMes(), vPublic);

    auto dataFmt = std::make_unique<TStoredFunction>("getDataFmt", true);
    dataFmt->addParametros("valor date");
    dataFmt->setReturnType("text");
    // A null date gives null, as to_char does.
    dataFmt->addSQL("RETURN to_char(valor, 'yyyy-mm-dd');");
    pacote->AddFunction(std::move(dataFmt), vPublic);

    pacote->AddFunction(
        funcaoDeCodigo("getEstadoCivil", "codigo text",
                       {{"1", "Solteiro"}, {"2", "Casado"}, {"3", "Desquitado"}, {"4", "Divorciado"}, {"5", "Viúvo"}}),
        vPublic);
    pacote->AddFunction(funcaoDeCodigo("getCategoria", "codigo text", tabelaDeCodigos(categoriasESocial)), vPublic);
    pacote->AddFunction(
        funcaoDeCodigo("getTipoAdmissao", "codigo text",
                       {{"1", "Admissão"},
                        {"2", "Transferência de empresa do mesmo grupo econômico"},
                        {"3", "Transferência de empresa consorciada ou de consórcio"},
                        {"4", "Transferência por motivo de sucessão, incorporação, cisão ou fusão"},
                        {"5", "Transferência do empregado doméstico para outro representante da mesma unidade "
                              "familiar"}}),
        vPublic);
    // The only code function here with a default of its own: an unknown or null code gets the
    // quoted OCORRENCIA_NUNCA_EXPOSTO text instead of null.
    pacote->AddFunction(funcaoDeCodigo("getOcorrencia", "codigo text", tabelaDeCodigos(codigosOcorrencia),
                                       QuotedStr(OCORRENCIA_NUNCA_EXPOSTO)),
                        vPublic);
    pacote->AddFunction(funcaoDeCodigo("getTipoPessoa", "codigo text",
                                       {{"F", "Funcionário"},
                                        {"E", "Estagiário"},
                                        {"D", "Diretor"},
                                        {"A", "Autônomo"},
                                        {"C", "Candidato"},
                                        {"S", "Estatutário"},
                                        {"T", "Aposentado"},
                                        {"P", "Pensionista"},
                                        {"R", "Terceiro"}}),
                        vPublic);
    pacote->AddFunction(funcaoDeCodigo("getTipoVinculo", "codigo text", tabelaDeCodigos(codigosVinculo)), vPublic);
    auto tipoContrato = funcaoDeCodigo("getTipoContrato", "tipo text",
                                       {{"A", "Aprendizagem"},
                                        {"N", "Contrato livre"},
                                        {"G", "Estágio"},
                                        {"E", "Experiência"},
                                        {"O", "Obra, serviço, etc"},
                                        {"D", "Prazo determinado"},
                                        {"S", "Safra"},
                                        {"P", "Tempo parcial"},
                                        {"T", "Temporário"},
                                        {"I", "Trab. Intermitente"}});
    pacote->AddFunction(std::move(tipoContrato), vPublic);

    auto descCompetencia = std::make_unique<TStoredFunction>("getDescCompetencia", true);
    descCompetencia->addParametros("mes numeric");
    descCompetencia->addParametros("ano numeric");
    descCompetencia->setReturnType("text");
    // Month 3 and year 2024 give 'Março/2024'. The coalesce keeps a null year from turning the
    // whole text null; it then ends at the slash.
    descCompetencia->addSQL("RETURN pck_kv9_util.getNomeMes(mes) || '/' || coalesce(to_char(ano, 'fm9999'), '');");
    pacote->AddFunction(std::move(descCompetencia), vPublic);

    pacote->AddFunction(getDiasAfastMesmoMotivo(), vPublic);

    // Oracle's varchar2, number, date, timestamp and clob, in that order.
    const char* tipos[] = {"varchar", "numeric", "date", "timestamp", "text"};
    // Makes ten procedures under two names: lgu and lgd, each overloaded for the five value types.
    // PostgreSQL picks the overload by the argument types of the call, so a further value type
    // needs an entry in tipos.
    for (const char* operacao : {"U", "D"})
        for (const char* tipo : tipos)
            pacote->AddProcedure(getLg(operacao, tipo), vPublic);
    return pacote;
}
