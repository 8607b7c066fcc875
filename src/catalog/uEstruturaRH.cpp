// The catalogue's build order. Each step may refer only to tables declared by the steps before it, so the order is
// fixed: general tables first (everything points at them), then the core and people tables, the modules, and last
// the tables derived from all of those.
#include "uEstruturaRH.h"

#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uLinhasSql.h"
#include "uTabelasHistoricas.h"

#include <memory>

// Building the object declares the whole catalogue apart from what depends on custom_campos:
// user-defined columns, the views over them, the people-column copies and the temporary tables
// wait for montarCamposExtras, which needs a database to read from. A step placed too early does
// not necessarily fail. Several steps skip a source they cannot find, so a wrong order can show up
// as tables that are simply absent.
TEstruturaRH::TEstruturaRH()
{
    montarEstrutura();
    montarEstrutura2();
    // The flags go back to false after the two core steps and before the module steps, so a flag
    // set to true during the core steps would be lost here.
    estruturasMontadas = TEstruturasMontadas{};
    montarEstruturaFolha();
    montarEstruturaMedicina();
    montarEstruturaBeneficio();
    montarEstruturaCargoSalario();
    montarEstruturaPontoEletronico();
    montarEstruturaGestaoPessoas();
    montarEstruturaSelecao();
    montarEstruturaTreinamento();
    // This step looks up its sources by name and passes over the missing ones, so it has to follow
    // the modules. Placed before montarEstruturaFolha, for example, it would find no fp_eventos
    // and leave out carga_eventos.
    montarPosEstrutura();
    montarTabelasHistoricas();
    montarEstruturaSagres();
    montarIntegracaoQDM();
    montarEstruturaTuvex();
    // The people copies are taken through the members pessoas and pessoas_dependentes, which must
    // already be set by this point; a null member leaves its group of copies undeclared.
    montarEstruturaAuxiliarPessoas();
    montarTabelas_eSocial();
}

void TEstruturaRH::montarEstrutura()
{
    // The module is added before the first table is declared. montarPosEstrutura later returns to
    // it by the same code, RH, through setPosicaoModulo.
    fEstrutura->addModulo("RH");
    ParteGeral();
    montarNucleoFeriadosLotacoes();
    montarEstruturaPessoas();
    montarNucleoSubtabelasPessoas();
    montarNucleoEstabelecimentos();
    montarNucleoRelatoriosQuestionarios();
}

namespace
{

// Builds a trigger without registering it: the caller hands the result to addTrigger, which
// receives the ownership. The body must be complete PL/pgSQL, from DECLARE or BEGIN to END.
std::unique_ptr<TTrigger> triggerQDM(const std::string& nome, const std::string& tabela, TEvento evento,
                                     const std::string& corpo)
{
    // The trigger is declared for all three actions, so each body has to tell them apart through
    // TG_OP. It must not read NEW on a delete or OLD on an insert, where PostgreSQL has no such
    // row.
    auto trigger = std::make_unique<TTrigger>(nome, tabela, evento, TAcao{acInsert, acUpdate, acDelete});
    adicionarLinhasSql(*trigger, corpo);
    return trigger;
}

// A trigger that passes the group of an inserted row, or of a row whose code or name changed, to the package.
std::string corpoGrupo(const std::string& origem)
{
    // The value of origem is pasted between single quotes in the SQL, so it must not contain a
    // quote itself. IS DISTINCT FROM counts two nulls as equal, so an update that leaves a null
    // name null calls nothing, where a plain <> would give null.
    return R"(DECLARE
    pRetorno numeric;
BEGIN
    IF TG_OP = 'INSERT' OR (TG_OP = 'UPDATE' AND (OLD.codigo, OLD.nome) IS DISTINCT FROM (NEW.codigo, NEW.nome)) THEN
        CALL pck_kv9_qdm.atualizarGrupo(')" +
           origem + R"(', NEW.codigo, NEW.nome, pRetorno);
    END IF;
    RETURN NULL;
END)";
}

} // namespace

// The workflow-sync triggers, declared only while the workflow integration is on. Their bodies are PL/pgSQL: an
// after-row trigger of PostgreSQL runs when its statement ends, in the order of the rows, which is what the compound
// triggers' collecting row sections achieve. An update that changes none of the columns the package mirrors calls
// nothing.
void TEstruturaRH::montarIntegracaoQDM()
{
    // With the integration off, the method assigns none of the tr_qdm members, so code that uses
    // them has to allow for that.
    if (!integracaoQDMLigada())
        return;
    // The package needs two addresses: the one to find the user by and the one to store. If the
    // company e-mail changes from A to B, the search uses A and B is stored. A blank company
    // e-mail gives way to the personal one only when utilizarEmailPessoal says so, and an update
    // whose old row had no usable address searches by the new one. With no address to store, or on
    // a delete none to search by, the package is not called.
    tr_qdm_pessoas = fEstrutura->addTrigger(triggerQDM("tr_qdm_pessoas_FIUD", "pessoas", evCompound, R"(DECLARE
    cOperacao varchar(1);
    bUtilizarEmailPessoal boolean;
    cEmailPesquisa varchar(60);
    cEmailGravacao varchar(60);
    nIdUsuario numeric;
BEGIN
    IF TG_OP = 'UPDATE' AND (OLD.id, OLD.nome, OLD.apelido, OLD.tipoPessoa, OLD.portal_senha, OLD.inativo, OLD.email,
                             OLD.emailEmpresa, OLD.codHierarquia, OLD.codDepartamento)
                            IS NOT DISTINCT FROM
                            (NEW.id, NEW.nome, NEW.apelido, NEW.tipoPessoa, NEW.portal_senha, NEW.inativo, NEW.email,
                             NEW.emailEmpresa, NEW.codHierarquia, NEW.codDepartamento) THEN
        RETURN NULL;
    END IF;
    bUtilizarEmailPessoal := pck_kv9_qdm.utilizarEmailPessoal();
    cOperacao := CASE TG_OP WHEN 'INSERT' THEN 'I' WHEN 'UPDATE' THEN 'U' ELSE 'D' END;
    IF cOperacao IN ('I', 'U') THEN
        cEmailGravacao := NEW.emailEmpresa;
        IF trim(coalesce(cEmailGravacao, '')) = '' AND bUtilizarEmailPessoal THEN
            cEmailGravacao := NEW.email;
        END IF;
        IF cOperacao = 'I' THEN
            cEmailPesquisa := cEmailGravacao;
        ELSE
            -- The workflow user is still under the e-mail the row held before this update.
            cEmailPesquisa := OLD.emailEmpresa;
            IF trim(coalesce(cEmailPesquisa, '')) = '' AND bUtilizarEmailPessoal THEN
                cEmailPesquisa := OLD.email;
            END IF;
            IF trim(coalesce(cEmailPesquisa, '')) = '' THEN
                cEmailPesquisa := cEmailGravacao;
            END IF;
        END IF;
        IF trim(coalesce(cEmailGravacao, '')) <> '' THEN
            CALL pck_kv9_qdm.atualizarPessoa(NEW.id, cEmailPesquisa, cEmailGravacao, NEW.tipoPessoa, NEW.nome,
                                             NEW.apelido, NEW.portal_senha, NEW.inativo, NEW.codHierarquia,
                                             NEW.codDepartamento, nIdUsuario);
        END IF;
    ELSE
        cEmailPesquisa := OLD.emailEmpresa;
        IF trim(coalesce(cEmailPesquisa, '')) = '' AND bUtilizarEmailPessoal THEN
            cEmailPesquisa := OLD.email;
        END IF;
        IF trim(coalesce(cEmailPesquisa, '')) <> '' THEN
            CALL pck_kv9_qdm.removerPessoa(OLD.id, cEmailPesquisa);
        END IF;
    END IF;
    RETURN NULL;
END)"));
    // A photo row holds no e-mail, so the person is read from pessoas first. If that row is
    // already gone, the select leaves nulls in p, the address counts as blank and no call is made.
    tr_qdm_pessoasFotos = fEstrutura->addTrigger(triggerQDM("tr_qdm_pessoas_fotos_ARIUD", "pessoas_fotos", evAfter,
                                                            R"(DECLARE
    cEmailPesquisa varchar(60);
    nIdPessoa integer;
    p record;
BEGIN
    nIdPessoa := CASE WHEN TG_OP = 'DELETE' THEN OLD.idPessoa ELSE NEW.idPessoa END;
    SELECT email, emailEmpresa INTO p FROM pessoas WHERE id = nIdPessoa;
    cEmailPesquisa := p.emailEmpresa;
    IF trim(coalesce(cEmailPesquisa, '')) = '' AND pck_kv9_qdm.utilizarEmailPessoal() THEN
        cEmailPesquisa := p.email;
    END IF;
    IF trim(coalesce(cEmailPesquisa, '')) <> '' THEN
        IF TG_OP = 'DELETE' THEN
            CALL pck_kv9_qdm.removerPessoaFoto(nIdPessoa, cEmailPesquisa);
        ELSE
            CALL pck_kv9_qdm.atualizarPessoaFoto(nIdPessoa, cEmailPesquisa, NEW.foto);
        END IF;
    END IF;
    RETURN NULL;
END)"));
    // An update that touches none of the listed columns fails the first test and then the DELETE
    // test, so it ends without a call. A delete passes the old id and person, since NEW is not
    // available there.
    tr_qdm_pessoasMovimentacoes =
        fEstrutura->addTrigger(triggerQDM("tr_qdm_pmovimentacoes_ARIUD", "pessoas_movimentacoes", evAfter, R"(BEGIN
    IF TG_OP = 'INSERT' OR (TG_OP = 'UPDATE' AND (OLD.id, OLD.idPessoa, OLD.idPessoaSubstituto, OLD.dataInicial,
                                                  OLD.dataFinal, OLD.codMovimentacao, OLD.observacao)
                                                 IS DISTINCT FROM
                                                 (NEW.id, NEW.idPessoa, NEW.idPessoaSubstituto, NEW.dataInicial,
                                                  NEW.dataFinal, NEW.codMovimentacao, NEW.observacao)) THEN
        CALL pck_kv9_qdm.atualizarSubstituicao(NEW.id, NEW.idPessoa, NEW.idPessoaSubstituto, NEW.dataInicial,
                                               NEW.dataFinal, NEW.codMovimentacao, NEW.observacao);
    ELSIF TG_OP = 'DELETE' THEN
        CALL pck_kv9_qdm.removerSubstituicao(OLD.id, OLD.idPessoa);
    END IF;
    RETURN NULL;
END)"));
    // The three group triggers share one body and differ in the letter given to the package: H for
    // hierarquias, D for departamentos and E for gpe_equipes. Each of these tables must therefore
    // have the columns codigo and nome.
    tr_qdm_hierarquias =
        fEstrutura->addTrigger(triggerQDM("tr_qdm_hierarquias_ARIUD", "hierarquias", evAfter, corpoGrupo("H")));
    tr_qdm_departamentos =
        fEstrutura->addTrigger(triggerQDM("tr_qdm_departamentos_ARIUD", "departamentos", evAfter, corpoGrupo("D")));
    tr_qdm_equipes =
        fEstrutura->addTrigger(triggerQDM("tr_qdm_gpe_equipes_ARIUD", "gpe_equipes", evAfter, corpoGrupo("E")));
    // There is no column comparison here, so each updated row calls the package, even when its
    // values stay the same.
    tr_qdm_gpe_equipes_gestores =
        fEstrutura->addTrigger(triggerQDM("tr_qdm_equipes_gestores_FIUD", "gpe_equipes_gestores", evCompound, R"(BEGIN
    IF TG_OP = 'DELETE' THEN
        CALL pck_kv9_qdm.removerSuperiorGestor(OLD.idPessoa);
    ELSE
        CALL pck_kv9_qdm.atualizarSuperiorGestor(NEW.idPessoa);
    END IF;
    RETURN NULL;
END)"));
    // The link is identified by person and team together, so both ids are passed, taken from OLD
    // on a delete and from NEW otherwise.
    tr_qdm_gpe_equipes_pessoas =
        fEstrutura->addTrigger(triggerQDM("tr_qdm_equipes_pessoas_FIUD", "gpe_equipes_pessoas", evCompound, R"(BEGIN
    IF TG_OP = 'DELETE' THEN
        CALL pck_kv9_qdm.removerSuperiorPessoa(OLD.idPessoa, OLD.idEquipe);
    ELSE
        CALL pck_kv9_qdm.atualizarSuperiorPessoa(NEW.idPessoa, NEW.idEquipe);
    END IF;
    RETURN NULL;
END)"));
}

// The query builder finds custom_campos in the process's catalogue, which this one already is when the portal calls
// this; the rows come in the order the database gives them.
void TEstruturaRH::montarCamposExtras()
{
    TQueryBuilder builder("custom_campos", "cc", true);
    // The rows are copied into plain structures before the catalogue is touched, so the overload
    // that does the work needs no database and can be given rows directly.
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    std::vector<TCampoCustom> linhas;
    for (q->First(); !q->Eof(); q->Next())
        linhas.push_back({q->FieldByName("nome").AsString(), q->FieldByName("tipo").AsString(),
                          q->FieldByName("valorDefault").AsString(), q->FieldByName("descricao").AsString(),
                          q->FieldByName("tabela").AsString(), static_cast<int>(q->FieldByName("tamanho").AsInteger()),
                          static_cast<int>(q->FieldByName("precisao").AsInteger())});
    montarCamposExtras(linhas);
}

// Adds one custom column to its table and to that table's history twin. The parameter anterior
// carries the last table found from one row to the next, so the caller must start it at null.
void TEstruturaRH::aplicarCampoCustom(const TCampoCustom& linha, TTabela*& anterior)
{
    if (linha.tipo.empty() || linha.tipo[0] < 'A' || linha.tipo[0] > 'N')
        return; // not a column type: the table's check constraint keeps such rows out, and they add nothing
    // The letter is an offset into TTipo: A gives 0, D gives 3 and N gives 13. Reordering the
    // first fourteen values of that enumeration would change the meaning of rows already stored.
    const TTipo tipo = static_cast<TTipo>(linha.tipo[0] - 'A');
    std::string padrao = linha.valorDefault;
    // Defaults of these two types may be typed with a decimal comma, which SQL does not accept in
    // a number: 1,5 becomes 1.5.
    if (linha.tipo[0] == 'M' || linha.tipo[0] == 'D')
        padrao = StringReplace(padrao, ",", ".", true);

    std::unique_ptr<TCampo> campo;
    // The constructor depends on which sizes are filled in: 0 and 0 gives a type without size, 10
    // and 2 gives both, and 10 and 0 gives the length alone. The column is nullable in all three
    // cases.
    if (linha.tamanho == 0 && linha.precisao == 0)
        campo = std::make_unique<TCampo>(linha.nome, linha.descricao, tipo, tcNull, padrao);
    else if (linha.precisao != 0)
        campo =
            std::make_unique<TCampo>(linha.nome, linha.descricao, tipo, linha.tamanho, linha.precisao, tcNull, padrao);
    else
        campo = std::make_unique<TCampo>(linha.nome, linha.descricao, tipo, linha.tamanho, tcNull, padrao);

    // Consecutive rows of one table share a single lookup. After a failed lookup anterior is null,
    // so the next row searches again.
    if (!anterior || anterior->getNome() != linha.tabela)
        anterior = fEstrutura->getTabela(linha.tabela);
    TTabela* tabela = anterior;
    // A row that names a table outside the catalogue is passed over, and its column is freed with
    // the unique_ptr.
    if (!tabela)
        return;
    // The clone has to be made before the move on the next line, after which campo is empty.
    std::unique_ptr<TCampo> copia = campo->clone();
    tabela->addCampo(std::move(campo), true);
    for (const auto& entrada : TABELAS_HISTORICAS)
    {
        if (entrada.tabelaOriginal != linha.tabela)
            continue;
        // If the twin is not in the catalogue, the clone is dropped and the original keeps its new
        // column.
        if (TTabela* hist = fEstrutura->getTabela(entrada.tabelaHistorica))
            hist->addCampo(std::move(copia), true, true);
        // The loop must stop at the first match, because copia may have been moved away and cannot
        // be given to a second twin.
        break;
    }
}

// The order matters: custom columns first, then the views, then the people columns copied into two
// payroll tables, and last the temporary tables.
void TEstruturaRH::montarCamposExtras(const std::vector<TCampoCustom>& linhas)
{
    TTabela* anterior = nullptr;
    for (const auto& linha : linhas)
        aplicarCampoCustom(linha, anterior);

    MontarViewsPosCamposExtras();

    TTabela* pessoasTab = fEstrutura->getTabela("pessoas");
    if (pessoasTab)
    {
        // This runs after the custom rows, so a column just added to pessoas is carried along. The
        // second table takes the list from getCamposAdicionais instead of the full one.
        if (TTabela* aber = fEstrutura->getTabela("fp_aber_movimentacoes"))
            aber->addCampos(pessoasTab->getCampos());
        if (TTabela* integ = fEstrutura->getTabela("fp_int_colaborador"))
            integ->addCampos(pessoasTab->getCamposAdicionais(), true);
    }

    // Must stay last: one temporary table copies fp_aber_movimentacoes, which has only just
    // received the people columns.
    montarTabelasTemporarias();
}
