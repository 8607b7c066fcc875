// The workflow-sync package: mirrors the suite's people into the workflow server's user tables, which lie in the same
// schema. Every routine checks the integration settings and that the workflow tables exist first, so that it does
// nothing where the integration is off or the workflow server is not installed.
#include <string>
#include <vector>

#include "Texto.h"
#include "uPackageCollection.h"

namespace
{

// The workflow e-mail of a person's columns (prefix: "p." or "r."): the company e-mail, or the personal one when
// that is blank and the settings allow it (cPessoal holds utiliza_emailPessoal).
std::string emailDe(const std::string& prefixo)
{
    // The result is SQL text, evaluated inside the routine that embeds it, so that routine must
    // declare cPessoal and fill it first. A null address and one of spaces both count as blank. A
    // null cPessoal makes the condition fail and the company e-mail is taken. The prefix must
    // bring its dot: "p." gives p.emailEmpresa.
    return "CASE WHEN coalesce(trim(" + prefixo + "emailEmpresa), '') = '' AND cPessoal = '1' THEN " + prefixo +
           "email ELSE " + prefixo + "emailEmpresa END";
}

// Finds the workflow user of a person row `var` (a record with the person columns; `id` names its id column) into
// nDestino, creating it through atualizarPessoa when no user has that e-mail; 0 when the user belongs to someone
// else.
std::string usuarioDaPessoa(const std::string& var, const std::string& id, const std::string& destino)
{
    // The embedding routine must declare cEmail, cPessoal, the record u and the destination
    // variable. The destination is set to 0 first, so a user held by another person, or by none,
    // leaves 0, and callers test for a value above 0. The creating branch is recursive:
    // atualizarPessoa refreshes the manager links, whose procedures embed this same text. It
    // writes the user row before doing so, so a nested lookup by the same e-mail finds the row
    // instead of creating it again.
    std::string t = R"(cEmail := @EMAIL;
SELECT * INTO u FROM pck_kv9_qdm.getUsuarioQDM(cEmail);
@DEST := 0;
IF u.existe THEN
    IF u.idPessoa = @VAR.@ID THEN
        @DEST := u.id;
    END IF;
ELSE
    CALL pck_kv9_qdm.atualizarPessoa(@VAR.@ID, cEmail, cEmail, @VAR.tipoPessoa, @VAR.nome, @VAR.apelido,
                                     @VAR.portal_senha, @VAR.inativo, @VAR.codHierarquia, @VAR.codDepartamento,
                                     @DEST);
END IF;)";
    // No token is the start of another, so one replacement can't damage the next. The e-mail
    // expression gets the variable name directly and holds no tokens itself.
    t = StringReplace(t, "@EMAIL", emailDe(var + "."), rfReplaceAll);
    t = StringReplace(t, "@DEST", destino, rfReplaceAll);
    t = StringReplace(t, "@VAR", var, rfReplaceAll);
    // With var "r" and id "idPessoa", the ownership test becomes u.idPessoa = r.idPessoa; with "p"
    // and "id" it becomes u.idPessoa = p.id. The id column is a parameter because rows of
    // equipes_v and rows of pessoas name it differently.
    return StringReplace(t, "@ID", id, rfReplaceAll);
}

// The manager's teams that a row of equipes_v belongs to, from the most recent team down.
const std::string EQUIPES_DO_GESTOR = "JOIN gpe_equipes_gestores g ON g.idPessoa = v.idGestor JOIN gpe_equipes e ON "
                                      "e.id = g.idEquipe AND v.codEquipe LIKE e.codigo || '%'";

// Builds one stored function from its SQL pieces. The parameter list goes over as a single text,
// OUT parameters included, which is how getUsuarioQDM returns its row.
std::unique_ptr<TStoredFunction> funcao(const std::string& nome, const std::string& parametros,
                                        const std::string& retorno, const std::string& corpo)
{
    auto f = std::make_unique<TStoredFunction>(nome, true);
    // podeIntegrarQDM and utilizarEmailPessoal take no parameters and pass an empty text, which is
    // not handed on.
    if (!parametros.empty())
        f->addParametros(parametros);
    f->setReturnType(retorno);
    adicionarLinhasSql(*f, corpo);
    return f;
}

// Builds one stored procedure and expands @EQUIPES in its body. It knows no other token, so
// @EMAIL, @DEST, @VAR and @ID must be replaced before the body gets here. Unlike funcao it adds
// the parameters without testing for an empty text; each procedure below has some.
std::unique_ptr<TStoredProcedure> procedure(const std::string& nome, const std::string& parametros,
                                            const std::vector<std::string>& variaveis, const std::string& corpo)
{
    auto p = std::make_unique<TStoredProcedure>(nome, true);
    p->addParametros(parametros);
    // Each entry is a whole declaration with its own semicolon and, where needed, a starting
    // value, as in "nSuperior numeric := 0;".
    for (const auto& v : variaveis)
        p->addVariaveis(v);
    // The join relies on the body naming equipes_v as v, and gives it e for sorting by e.id. It
    // matches by code prefix: a manager of team '01' reaches rows of '01' and of '01.02'. One row
    // of v can therefore match several of his teams, which is why the bodies that use it reduce
    // the result with DISTINCT ON or LIMIT 1.
    std::string texto = StringReplace(corpo, "@EQUIPES", EQUIPES_DO_GESTOR, rfReplaceAll);
    adicionarLinhasSql(*p, texto);
    return p;
}

} // namespace

// Assembles the package in memory and hands its ownership to the caller; no SQL runs here. The
// bodies call each other under the prefix pck_kv9_qdm, so a renamed routine or package must be
// changed inside the SQL texts too, where the C++ compiler can't notice a mismatch. PL/pgSQL looks
// up called routines when a statement runs, so atualizarPessoa may call link procedures that are
// added after it.
std::unique_ptr<TPackage> TPackageCollection::GetPackageQDM()
{
    auto pacote = std::make_unique<TPackage>("qdm");
    pacote->AddType("TUsuarioQDM",
                    "record( existe boolean, id number, email varchar(50), nome varchar(50), idGrupo number, status "
                    "varchar(1), idPessoa number )",
                    "", vPrivate);

    // The row with the lowest id in configuracao_qdm decides, as in the other reads of that table.
    // With no row, or a null ativo, coalesce turns the answer into false, so the integration
    // counts as off.
    pacote->AddFunction(funcao("podeIntegrarQDM", "", "boolean",
                               "RETURN coalesce((SELECT ativo = '1' FROM configuracao_qdm ORDER BY id LIMIT 1), false);"),
                        vPrivate);
    // Answers false while the integration is off, whatever the flag says. The procedures below
    // don't call it: they read utiliza_emailPessoal into cPessoal themselves, because the
    // expression from emailDe needs that variable.
    pacote->AddFunction(funcao("utilizarEmailPessoal", "", "boolean", R"(IF NOT pck_kv9_qdm.podeIntegrarQDM() THEN
    RETURN false;
END IF;
RETURN coalesce((SELECT utiliza_emailPessoal = '1' FROM configuracao_qdm ORDER BY id LIMIT 1), false);)"),
                        vPublic);
    // Only base tables of the current schema count, so a view of the same name, or a table in
    // another schema, gives false. Both names are raised to upper case, so the case in which the
    // name is passed doesn't matter.
    pacote->AddFunction(funcao("existeTabela", "pNomeTabela varchar", "boolean",
                               "RETURN EXISTS (SELECT 1 FROM information_schema.tables WHERE table_schema = "
                               "current_schema() AND upper(table_name) = upper(pNomeTabela) AND table_type = 'BASE "
                               "TABLE');"),
                        vPrivate);
    // The aggregate makes the subquery yield exactly one value: null for an unknown code, and the
    // greatest one if the code occurs more than once.
    pacote->AddFunction(funcao("getCaracteristica", "pCodMovimentacao varchar", "varchar",
                               "RETURN (SELECT max(caracteristica) FROM tabela_movimentacoes WHERE codigo = "
                               "pCodMovimentacao);"),
                        vPrivate);
    // For an unknown code the IN test yields null, which coalesce turns into false.
    // atualizarSubstituicao relies on a plain true or false here to choose between writing a
    // substitution and deleting it.
    pacote->AddFunction(funcao("caracteristicaValida", "pCodMovimentacao varchar", "boolean",
                               "RETURN coalesce(pck_kv9_qdm.getCaracteristica(pCodMovimentacao) IN ('G', 'E', 'R'), "
                               "false);"),
                        vPrivate);
    // The record of the original is a row of OUT parameters here.
    pacote->AddFunction(
        funcao("getUsuarioQDM",
               "pEmail varchar, OUT existe boolean, OUT id numeric, OUT email varchar, OUT nome varchar, OUT idGrupo "
               "numeric, OUT status varchar, OUT idPessoa numeric",
               "record", R"(SELECT true, u.id, u.email, u.nome, u.idGrupo, u.status, u.ext_usr_id
  INTO existe, id, email, nome, idGrupo, status, idPessoa
  FROM qdm_usuarios u WHERE u.email = pEmail ORDER BY u.id DESC LIMIT 1;
IF NOT FOUND THEN
    existe := false;
END IF;)"),
        vPrivate);

    // Does nothing unless pOrigem is the configured kind of group; 'h' matches a configured 'H'
    // and selects 'hierarquias'. pIdGrupo is set to 0 first, so each early return reports "no
    // group". The group is found by its code alone, and an update also rewrites its source table
    // name. The insert runs only when the update touched no row. The final STRICT read raises an
    // error if two groups share the code. Names are cut to 30 characters.
    pacote->AddProcedure(
        procedure("atualizarGrupo", "pOrigem varchar, pCodigo varchar, pNome varchar, OUT pIdGrupo numeric",
                  {"cTabela varchar;", "rCfg record;"}, R"(pIdGrupo := 0;
IF NOT (pck_kv9_qdm.existeTabela('qdm_usuarios_grupos') AND pck_kv9_qdm.podeIntegrarQDM()) THEN
    RETURN;
END IF;
SELECT integra_grupos, tipo_intGruposUsuarios INTO rCfg FROM configuracao_qdm ORDER BY id LIMIT 1;
IF NOT coalesce(rCfg.integra_grupos = '1' AND upper(rCfg.tipo_intGruposUsuarios) = upper(pOrigem)
                AND upper(pOrigem) IN ('H', 'D', 'E'), false) THEN
    RETURN;
END IF;
cTabela := CASE upper(pOrigem) WHEN 'H' THEN 'hierarquias' WHEN 'D' THEN 'departamentos' ELSE 'gpe_equipes' END;
UPDATE qdm_usuarios_grupos SET ext_grp_info1 = cTabela, nome = substr(pNome, 1, 30) WHERE ext_grp_id = pCodigo;
IF NOT FOUND THEN
    INSERT INTO qdm_usuarios_grupos (ext_grp_info1, ext_grp_id, nome) VALUES (cTabela, pCodigo, substr(pNome, 1, 30));
END IF;
SELECT id INTO STRICT pIdGrupo FROM qdm_usuarios_grupos WHERE ext_grp_id = pCodigo;)"),
        vPublic);

    // Common start of both photo procedures, which must declare u and name their parameters
    // pIdPessoa and pEmailPesquisa. Its RETURN leaves the whole procedure, so the text appended
    // after it can count on u.id being this person's user. IS DISTINCT FROM matters: for a user
    // with no person, a plain <> would give null and the procedure would go on.
    const std::string condicaoFoto = R"(IF NOT (pck_kv9_qdm.podeIntegrarQDM() AND pck_kv9_qdm.existeTabela('qdm_usuarios')
        AND pck_kv9_qdm.existeTabela('qdm_usuarios_foto')) THEN
    RETURN;
END IF;
SELECT * INTO u FROM pck_kv9_qdm.getUsuarioQDM(pEmailPesquisa);
IF NOT u.existe OR u.idPessoa IS DISTINCT FROM pIdPessoa THEN
    RETURN;
END IF;
)";
    // The insert runs only when the user had no photo row, so repeated calls replace the photo
    // instead of adding rows. atualizarPessoa calls this with the e-mail it has just saved, since
    // the guard looks the user up by e-mail again.
    pacote->AddProcedure(procedure("atualizarPessoaFoto", "pIdPessoa numeric, pEmailPesquisa varchar, pFoto bytea",
                                   {"u record;"}, condicaoFoto + R"(UPDATE qdm_usuarios_foto SET foto = pFoto WHERE idUsuario = u.id;
IF NOT FOUND THEN
    INSERT INTO qdm_usuarios_foto (idUsuario, foto) VALUES (u.id, pFoto);
END IF;)"),
                         vPublic);
    // A user without a photo is no error: the delete just finds no row.
    pacote->AddProcedure(procedure("removerPessoaFoto", "pIdPessoa numeric, pEmailPesquisa varchar", {"u record;"},
                                   condicaoFoto + "DELETE FROM qdm_usuarios_foto WHERE idUsuario = u.id;"),
                         vPublic);

    // Finds the user by pEmailPesquisa but writes pEmailGravacao, so a changed e-mail is carried
    // over by passing old and new. The tables are tested in a separate IF before configuracao_qdm
    // is read, as reading a missing table raises an error. An inactive flag of '0' gives status
    // 'A', '1' gives 'I'. Group 0 keeps the current group on update and is stored as null on
    // insert. A person in no team is tolerated, but one in two teams makes STRICT raise. Photo and
    // manager links follow only if the saved e-mail belongs to pId; otherwise pIdUsuario stays 0.
    pacote->AddProcedure(
        procedure("atualizarPessoa",
                  "pId numeric, pEmailPesquisa varchar, pEmailGravacao varchar, pTipo varchar, pNome varchar, pApelido "
                  "varchar, pSenha varchar, pInativo varchar, pCodHierarquia varchar, pCodDepartamento varchar, OUT "
                  "pIdUsuario numeric",
                  {"rCfg record;", "cStatus varchar;", "nIdGrupo numeric := 0;", "cNomeGrupo varchar;",
                   "cCodEquipe varchar;", "u record;", "f record;", "r record;"},
                  R"(pIdUsuario := 0;
IF NOT (pck_kv9_qdm.existeTabela('configuracao_qdm') AND pck_kv9_qdm.existeTabela('qdm_usuarios')
        AND pck_kv9_qdm.existeTabela('qdm_usuarios_grupos') AND pck_kv9_qdm.existeTabela('qdm_usuarios_foto')
        AND pck_kv9_qdm.existeTabela('qdm_superiores')) THEN
    RETURN;
END IF;
IF coalesce(pId, 0) <= 0 OR coalesce(trim(pNome), '') = '' OR coalesce(trim(pApelido), '') = ''
   OR coalesce(trim(pTipo), '') = '' OR coalesce(trim(pInativo), '') = '' OR coalesce(trim(pCodHierarquia), '') = ''
   OR coalesce(trim(pCodDepartamento), '') = ''
   OR (coalesce(trim(pEmailPesquisa), '') = '' AND coalesce(trim(pEmailGravacao), '') = '')
   OR NOT pck_kv9_qdm.podeIntegrarQDM() THEN
    RETURN;
END IF;
SELECT tipo_pessoasIntegradas, integra_grupos, tipo_intGruposUsuarios INTO rCfg
  FROM configuracao_qdm ORDER BY id LIMIT 1;
IF position(upper(trim(pTipo)) IN upper(coalesce(rCfg.tipo_pessoasIntegradas, ''))) = 0 THEN
    RETURN;
END IF;
cStatus := CASE WHEN coalesce(trim(pInativo), '') IN ('', '0') THEN 'A' ELSE 'I' END;
IF rCfg.integra_grupos = '1' THEN
    IF upper(rCfg.tipo_intGruposUsuarios) = 'H' THEN
        SELECT nome INTO STRICT cNomeGrupo FROM hierarquias WHERE codigo = pCodHierarquia;
        IF coalesce(trim(cNomeGrupo), '') <> '' THEN
            CALL pck_kv9_qdm.atualizarGrupo('H', pCodHierarquia, cNomeGrupo, nIdGrupo);
        END IF;
    ELSIF upper(rCfg.tipo_intGruposUsuarios) = 'D' THEN
        SELECT nome INTO STRICT cNomeGrupo FROM departamentos WHERE codigo = pCodDepartamento;
        IF coalesce(trim(cNomeGrupo), '') <> '' THEN
            CALL pck_kv9_qdm.atualizarGrupo('D', pCodDepartamento, cNomeGrupo, nIdGrupo);
        END IF;
    ELSIF upper(rCfg.tipo_intGruposUsuarios) = 'E' THEN
        BEGIN
            SELECT e.codigo, e.nome INTO STRICT cCodEquipe, cNomeGrupo
              FROM gpe_equipes e JOIN gpe_equipes_pessoas ep ON ep.idEquipe = e.id WHERE ep.idPessoa = pId;
        EXCEPTION WHEN NO_DATA_FOUND THEN
            NULL;
        END;
        IF coalesce(trim(cCodEquipe), '') <> '' AND coalesce(trim(cNomeGrupo), '') <> '' THEN
            CALL pck_kv9_qdm.atualizarGrupo('E', cCodEquipe, cNomeGrupo, nIdGrupo);
        END IF;
    END IF;
END IF;
nIdGrupo := coalesce(nIdGrupo, 0);
SELECT * INTO u FROM pck_kv9_qdm.getUsuarioQDM(pEmailPesquisa);
IF u.existe AND u.idPessoa = pId THEN
    UPDATE qdm_usuarios
       SET nome = pApelido, nome_completo = pNome, senha = pSenha, email = pEmailGravacao,
           idGrupo = CASE WHEN nIdGrupo <> 0 THEN nIdGrupo ELSE idGrupo END, status = cStatus
     WHERE id = u.id;
ELSIF NOT u.existe THEN
    INSERT INTO qdm_usuarios (email, nome, nome_completo, senha, idGrupo, status, ext_usr_id)
    VALUES (pEmailGravacao, pApelido, pNome, pSenha, nullif(nIdGrupo, 0), cStatus, pId);
END IF;
SELECT * INTO u FROM pck_kv9_qdm.getUsuarioQDM(pEmailGravacao);
IF u.existe AND u.idPessoa = pId THEN
    pIdUsuario := u.id;
    FOR f IN SELECT foto FROM pessoas_fotos WHERE idPessoa = pId LIMIT 1 LOOP
        CALL pck_kv9_qdm.atualizarPessoaFoto(pId, u.email, f.foto);
    END LOOP;
    CALL pck_kv9_qdm.atualizarSuperiorGestor(pId);
    FOR r IN SELECT DISTINCT idEquipePessoa FROM equipes_v WHERE idPessoa = pId LOOP
        CALL pck_kv9_qdm.atualizarSuperiorPessoa(pId, r.idEquipePessoa);
    END LOOP;
END IF;)"),
        vPublic);

    // The user row is kept and only marked 'I', so photo, substitutions and manager links that
    // refer to its id stay valid. A user with the same e-mail but another person, or none, is left
    // alone.
    pacote->AddProcedure(procedure("removerPessoa", "pId numeric, pEmailPesquisa varchar", {"u record;"},
                                   R"(IF NOT (pck_kv9_qdm.podeIntegrarQDM() AND pck_kv9_qdm.existeTabela('qdm_usuarios')) THEN
    RETURN;
END IF;
SELECT * INTO u FROM pck_kv9_qdm.getUsuarioQDM(pEmailPesquisa);
IF u.existe AND u.idPessoa = pId THEN
    UPDATE qdm_usuarios SET status = 'I' WHERE id = u.id;
END IF;)"),
                         vPublic);

    // Common start of both substitution procedures, which must declare rCfg, cPessoal and uPessoa,
    // take pIdPessoa, and replace @EMAIL with an expression on the alias p. cPessoal has to be
    // assigned before the SELECT, because that expression reads it. If the person doesn't exist,
    // uPessoa holds nulls; without the coalesce, NOT null would be null and the RETURN would be
    // skipped.
    const std::string condicaoSubst = R"(IF NOT (pck_kv9_qdm.existeTabela('qdm_usuarios_subst') AND pck_kv9_qdm.podeIntegrarQDM()) THEN
    RETURN;
END IF;
SELECT integra_movSubstitutos, utiliza_emailPessoal INTO rCfg FROM configuracao_qdm ORDER BY id LIMIT 1;
IF rCfg.integra_movSubstitutos IS DISTINCT FROM '1' THEN
    RETURN;
END IF;
cPessoal := rCfg.utiliza_emailPessoal;
SELECT u.* INTO uPessoa FROM pessoas p, pck_kv9_qdm.getUsuarioQDM(@EMAIL) u WHERE p.id = pIdPessoa;
IF NOT coalesce(uPessoa.existe AND uPessoa.idPessoa = pIdPessoa, false) THEN
    RETURN;
END IF;
)";
    // A missing end date becomes the start plus 240 months, so 20 years. Both people must have a
    // workflow user of their own, or nothing is changed. The substitution is found by pId within
    // the person's user, max(id) giving null when there is none. A valid movement code then
    // inserts or updates; an invalid one deletes the existing row, or does nothing if there is
    // none. So a movement changed to a code outside G, E and R withdraws its substitution.
    pacote->AddProcedure(
        procedure("atualizarSubstituicao",
                  "pId numeric, pIdPessoa numeric, pIdSubstituto numeric, pDataInicial timestamp, pDataFinal "
                  "timestamp, pCodMovimentacao varchar, pObservacao text",
                  {"rCfg record;", "cPessoal varchar;", "uPessoa record;", "uSubstituto record;", "dFim timestamp;",
                   "nIdSubst numeric;"},
                  R"(dFim := coalesce(pDataFinal, pDataInicial + interval '240 months');
IF coalesce(pIdPessoa, 0) = 0 OR coalesce(pIdSubstituto, 0) = 0 OR pDataInicial IS NULL THEN
    RETURN;
END IF;
)" + StringReplace(condicaoSubst, "@EMAIL", emailDe("p."), rfReplaceAll) +
                      StringReplace(R"(SELECT u.* INTO uSubstituto FROM pessoas p, pck_kv9_qdm.getUsuarioQDM(@EMAIL) u WHERE p.id = pIdSubstituto;
IF NOT coalesce(uSubstituto.existe AND uSubstituto.idPessoa = pIdSubstituto, false) THEN
    RETURN;
END IF;
SELECT max(id) INTO nIdSubst FROM qdm_usuarios_subst WHERE ext_sbt_id = pId AND idUsuario = uPessoa.id;
IF nIdSubst IS NULL THEN
    IF pck_kv9_qdm.caracteristicaValida(pCodMovimentacao) THEN
        INSERT INTO qdm_usuarios_subst (idUsuario, idUsuario_subst, data_inicio, data_fim, observacao, ext_sbt_id)
        VALUES (uPessoa.id, uSubstituto.id, pDataInicial, dFim, pObservacao, pId);
    END IF;
ELSIF pck_kv9_qdm.caracteristicaValida(pCodMovimentacao) THEN
    UPDATE qdm_usuarios_subst
       SET idUsuario_subst = uSubstituto.id, data_inicio = pDataInicial, data_fim = dFim, observacao = pObservacao
     WHERE id = nIdSubst;
ELSE
    DELETE FROM qdm_usuarios_subst WHERE id = nIdSubst;
END IF;)",
                                    "@EMAIL", emailDe("p."), rfReplaceAll)),
        vPublic);
    // Runs under the same guard as the update, so rows stay as they are while the integration or
    // its substitution setting is off. The delete also asks for the person's user, so the same pId
    // under another user is not touched.
    pacote->AddProcedure(procedure("removerSubstituicao", "pId numeric, pIdPessoa numeric",
                                   {"rCfg record;", "cPessoal varchar;", "uPessoa record;"},
                                   StringReplace(condicaoSubst, "@EMAIL", emailDe("p."), rfReplaceAll) +
                                       "DELETE FROM qdm_usuarios_subst WHERE ext_sbt_id = pId AND idUsuario = "
                                       "uPessoa.id;"),
                         vPublic);

    // Loads the settings for the four manager link procedures, which must declare rCfg and
    // cPessoal. Unlike the substitution guard it doesn't return when integra_gestores is off; each
    // procedure tests that itself. The updating ones skip the user lookup, so their first user id
    // stays 0 and the rest is passed over, while the removing ones return.
    const std::string condicaoGestores = R"(IF NOT (pck_kv9_qdm.podeIntegrarQDM() AND pck_kv9_qdm.existeTabela('qdm_superiores')) THEN
    RETURN;
END IF;
SELECT integra_gestores, utiliza_emailPessoal INTO rCfg FROM configuracao_qdm ORDER BY id LIMIT 1;
cPessoal := rCfg.utiliza_emailPessoal;
)";
    // Every subordinate of the manager is linked to him, each once, through the manager's most recent team.
    pacote->AddProcedure(
        procedure("atualizarSuperiorGestor", "pIdGestor numeric",
                  {"rCfg record;", "cPessoal varchar;", "cEmail varchar;", "u record;", "p record;", "r record;",
                   "nSuperior numeric := 0;", "nUsuario numeric;"},
                  condicaoGestores + R"(IF rCfg.integra_gestores = '1' THEN
    SELECT * INTO STRICT p FROM pessoas WHERE id = pIdGestor;
)" + usuarioDaPessoa("p", "id", "nSuperior") +
                      R"(
END IF;
IF coalesce(nSuperior, 0) > 0 THEN
    CALL pck_kv9_qdm.removerSuperiorGestor(pIdGestor);
    FOR r IN
        SELECT DISTINCT ON (v.idPessoa) v.idPessoa, v.email, v.emailEmpresa, v.tipoPessoa, v.nome, v.apelido,
               v.portal_senha, v.inativo, v.codHierarquia, v.codDepartamento
          FROM equipes_v v @EQUIPES
         WHERE v.idGestor = pIdGestor AND v.idPessoa <> pIdGestor AND (v.email IS NOT NULL OR v.emailEmpresa IS NOT NULL)
         ORDER BY v.idPessoa, e.id DESC, v.ordemGestor
    LOOP
)" + usuarioDaPessoa("r", "idPessoa", "nUsuario") +
                      R"(
        IF coalesce(nUsuario, 0) > 0 AND NOT EXISTS (SELECT 1 FROM qdm_superiores
                                                    WHERE idUsuario = nUsuario AND idUsuario_Superior = nSuperior) THEN
            INSERT INTO qdm_superiores (idUsuario, idUsuario_Superior) VALUES (nUsuario, nSuperior);
        END IF;
    END LOOP;
END IF;)"),
        vPublic);
    // Deletes only outdated links: with 5, 7 and 9 linked and the view now listing 5 and 9 under
    // the manager, the link of 7 goes. Someone with neither e-mail counts as no longer listed, the
    // same condition atualizarSuperiorGestor uses to pick whom to link. That procedure calls this
    // one before its inserts, so links still current survive and its NOT EXISTS test skips them.
    // If the manager has no one left, the list is empty and all his links go.
    pacote->AddProcedure(procedure("removerSuperiorGestor", "pIdGestor numeric", {"rCfg record;", "cPessoal varchar;"},
                                   condicaoGestores + R"(IF rCfg.integra_gestores IS DISTINCT FROM '1' THEN
    RETURN;
END IF;
DELETE FROM qdm_superiores s USING qdm_usuarios sup, qdm_usuarios usu
 WHERE sup.id = s.idUsuario_Superior AND sup.ext_usr_id = pIdGestor AND usu.id = s.idUsuario
   AND usu.ext_usr_id NOT IN (SELECT v.idPessoa FROM equipes_v v
                               WHERE v.idGestor = pIdGestor AND v.idPessoa <> pIdGestor
                                 AND (v.email IS NOT NULL OR v.emailEmpresa IS NOT NULL));)"),
                         vPublic);
    // Links the person to one manager, chosen by the highest e.id and then the lowest ordemGestor:
    // with matches in teams 12 and 8, team 12 wins. The person must exist, since STRICT raises
    // otherwise. If no manager is found, nGestor is null, the read of m finds no row and the
    // procedure ends. Creating a missing user through atualizarPessoa already runs the link
    // procedures, so the link may exist by the time of the insert; NOT EXISTS keeps it from being
    // doubled.
    pacote->AddProcedure(
        procedure("atualizarSuperiorPessoa", "pIdPessoa numeric, pIdEquipe numeric",
                  {"rCfg record;", "cPessoal varchar;", "cEmail varchar;", "u record;", "p record;", "m record;",
                   "nUsuario numeric := 0;", "nSuperior numeric;", "nGestor numeric;"},
                  condicaoGestores + R"(IF rCfg.integra_gestores = '1' THEN
    SELECT * INTO STRICT p FROM pessoas WHERE id = pIdPessoa;
)" + usuarioDaPessoa("p", "id", "nUsuario") +
                      R"(
END IF;
IF coalesce(nUsuario, 0) > 0 THEN
    SELECT v.idGestor INTO nGestor
      FROM equipes_v v @EQUIPES
     WHERE v.idPessoa = pIdPessoa AND v.idGestor <> pIdPessoa AND v.idEquipe = pIdEquipe
     ORDER BY e.id DESC, v.ordemGestor LIMIT 1;
    SELECT * INTO m FROM pessoas WHERE id = nGestor AND (email IS NOT NULL OR emailEmpresa IS NOT NULL);
    IF NOT FOUND THEN
        RETURN;
    END IF;
)" + usuarioDaPessoa("m", "id", "nSuperior") +
                      R"(
    IF coalesce(nSuperior, 0) > 0 AND NOT EXISTS (SELECT 1 FROM qdm_superiores
                                                 WHERE idUsuario = nUsuario AND idUsuario_Superior = nSuperior) THEN
        INSERT INTO qdm_superiores (idUsuario, idUsuario_Superior) VALUES (nUsuario, nSuperior);
    END IF;
END IF;)"),
        vPublic);
    // Removes the person's links to all managers that equipes_v lists for the given team, and
    // leaves links to other managers in place. The managers are read from the view at the moment
    // of the call, so it has to run while the team still shows them; a manager already gone from
    // the view is not matched.
    pacote->AddProcedure(procedure("removerSuperiorPessoa", "pIdPessoa numeric, pIdEquipe numeric",
                                   {"rCfg record;", "cPessoal varchar;"},
                                   condicaoGestores + R"(IF rCfg.integra_gestores IS DISTINCT FROM '1' THEN
    RETURN;
END IF;
DELETE FROM qdm_superiores s USING qdm_usuarios usu, qdm_usuarios sup
 WHERE usu.id = s.idUsuario AND usu.ext_usr_id = pIdPessoa AND sup.id = s.idUsuario_Superior
   AND sup.ext_usr_id IN (SELECT DISTINCT idGestor FROM equipes_v WHERE idEquipePessoa = pIdEquipe);)"),
                         vPublic);
    return pacote;
}
