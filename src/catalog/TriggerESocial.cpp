/*
 * Generates the PL/pgSQL text of the triggers that carry changes in a KV9 table over to its
 * eSocial table. Callers first register column relations. The targets of those relations then
 * decide the trigger's events, its name, and the column, value and assignment lists of the body.
 * Key expressions and row copies come from the table's catalogue entry, and the establishments
 * looped over come from the hierarchy query held in fSQLHierarquia. Small helpers return SQL
 * fragments that the larger text methods join, so variable names declared in one fragment must
 * match those used in another. The public builders run inside construir, which puts the trigger's
 * name on errors.
 */
#include "TriggerESocial.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uAplicacao.h"
#include "uEstruturaAbstract.h"
#include "uExceptions.h"
#include "uInicializacao.h"
#include "uLinhasSql.h"

namespace
{

// Indentation for the continuation lines that juntarAtribuicoes writes; it affects only the layout
// of the generated SQL.
const std::string ESPACOS_LISTA(34, ' ');

// Table names, event names and layout versions pass through here when the generated SQL needs them
// as literals rather than as identifiers.
std::string quotado(const std::string& texto)
{
    return QuotedStr(texto);
}

// The PL/pgSQL stand-ins of the trigger predicates and of the package's error records.
std::string declaracoesComuns(const std::vector<int>& erros)
{
    // TG_OP is read once, in the DECLARE section, so the rest of the body can test inserting,
    // updating and deleting as plain booleans.
    std::string texto = "   inserting boolean := TG_OP = 'INSERT';\n"
                        "   updating boolean := TG_OP = 'UPDATE';\n"
                        "   deleting boolean := TG_OP = 'DELETE';\n";
    // For 20010 this writes "ERRO_20010 record := pck_kv9_esocial.TErro_20010();". A body may use
    // levantar(n) only if n is in this list, otherwise the record it reads is undeclared. An empty
    // list leaves just the three booleans.
    for (int erro : erros)
        texto +=
            "   ERRO_" + std::to_string(erro) + " record := pck_kv9_esocial.TErro_" + std::to_string(erro) + "();\n";
    return texto;
}

// Builds the statement that raises an error from the record declared by declaracoesComuns: 20010
// reads ERRO_20010.codigo and ERRO_20010.descricao. The text already ends in a semicolon, so
// callers add none.
std::string levantar(int erro)
{
    const std::string e = "ERRO_" + std::to_string(erro);
    return "CALL pck_kv9_esocial.raise_application_error( " + e + ".codigo, " + e + ".descricao );";
}

// The three tests of one changed column, in a parenthesised group.
std::string grupoAlterado(const std::string& c, const std::string& recuo)
{
    // In SQL, <> gives null when either side is null, so the first test alone would miss a column
    // going from null to a value or back. With OLD null and NEW 'A', the first test is null and
    // the third is true. The outer brackets let callers chain groups with "or".
    return recuo + "(\n" + recuo + "   ( NEW." + c + " <> OLD." + c + " ) or\n" + recuo + "   ( ( NEW." + c +
           " is null ) and ( OLD." + c + " is not null ) ) or\n" + recuo + "   ( ( NEW." + c +
           " is not null ) and ( OLD." + c + " is null ) )\n" + recuo + ")";
}

} // namespace

// Stores the catalogue as a plain pointer, which may be null; tabelaCatalogo then falls back to
// the global structure. The default hierarchy query renumbers the inscription types '1', '2' and
// '3' as 1, 0 and 2, and those are the values that the generated loops compare with the package
// constants and write to tpInsc.
TTriggerESocial::TTriggerESocial(std::string pTabelaKV9, std::string pEventoESocial, std::string pVersaoLeiaute,
                                 std::string pTabelaPaiESocial, const TDatabase* catalogo)
    : fCatalogo(catalogo), fTabelaKV9(std::move(pTabelaKV9)), fEventoESocial(std::move(pEventoESocial)),
      fTabelaPaiESocial(std::move(pTabelaPaiESocial)), fVersaoLeiaute(std::move(pVersaoLeiaute))
{
    // One row per distinct establishment inscription among the phased hierarchies; a CNPJ stands by its root unless
    // the legal nature asks for the whole number.
    fSQLHierarquia =
        "select h.codNaturezaJuridica, j.codigo, ( case when j.tipoInscricao = '1' then 1 when j.tipoInscricao = "
        "'2' then 0 when j.tipoInscricao = '3' then 2 end ) tipoInscricao, j.numInscricao from hierarquias h inner "
        "join ( select ( select min( h2.codigo ) from hierarquias h2 where h2.tipoInscricao = h1.tipoInscricao and "
        "pck_kv9_esocial.GetNumInscricaoHierarquia( h2.codNaturezaJuridica, h2.numInscricao ) = "
        "pck_kv9_esocial.GetNumInscricaoHierarquia( h1.codNaturezaJuridica, h1.numInscricao ) ) codigo, "
        "h1.tipoInscricao, h1.numInscricao from hierarquias h1 where ( h1.faseamento is not null and h1.faseamento "
        "<> '0' ) order by h1.numInscricao ) j on j.codigo = h.codigo where ( h.faseamento is not null and "
        "h.faseamento <> '0' ) group by h.codNaturezaJuridica, j.codigo, j.tipoInscricao, j.numInscricao";
}

// Shared by both kinds of column. The duplicate test looks only in the list it is given and
// compares names exactly, so case matters. The returned pointer stays valid while the list grows,
// because each relation lives behind its own unique_ptr; the trigger object keeps ownership.
TCampoRelacao* TTriggerESocial::adicionar(TRelacoes& destino, const std::string& pCampoKV9, int pTamanhoESocial)
{
    // Trimming first means that a name made only of spaces is rejected like an empty one.
    if (Trim(pCampoKV9).empty())
        throw EDBStructureException("Erro na estrutura do eSocial: campo do KV9 não informado na tabela " + fTabelaKV9 +
                                    ".");
    for (const auto& [nome, relacao] : destino)
        if (nome == pCampoKV9)
            throw EDBStructureException("Erro na estrutura do eSocial: campo " + pCampoKV9 + " repetido na tabela " +
                                        fTabelaKV9 + ".");
    destino.emplace_back(pCampoKV9, std::make_unique<TCampoRelacao>(pCampoKV9, pTamanhoESocial));
    return destino.back().second.get();
}

// These columns do two jobs: a change in them fires the trigger, and their targets supply the
// columns and values of the eSocial row as well as the trigger's events.
TCampoRelacao* TTriggerESocial::AddCampo(const std::string& pCampoKV9, int pTamanhoESocial)
{
    return adicionar(fCampos, pCampoKV9, pTamanhoESocial);
}

// Calculated columns take part in the change tests only. GetAcoesTrigger and the value lists in
// textoDados walk fCampos alone, so a target added to one of these neither adds an event nor
// writes a value.
TCampoRelacao* TTriggerESocial::AddCampoCalculado(const std::string& pCampoKV9, int pTamanhoESocial)
{
    return adicionar(fCamposCalculados, pCampoKV9, pTamanhoESocial);
}

// Appends to the earlier entries instead of replacing them, so repeated calls accumulate. Only the
// pointers are stored, so the targets must outlive their use through this object.
void TTriggerESocial::SetCamposInicioValidade(const std::vector<TDePara*>& pCamposIniValid)
{
    if (pCamposIniValid.empty())
        throw EDBStructureException("Erro na estrutura do eSocial: parâmetro pCamposIniValid não pode ser nulo.");
    fCamposIniValid.insert(fCamposIniValid.end(), pCamposIniValid.begin(), pCamposIniValid.end());
}

// Counterpart of SetCamposInicioValidade with the same rules: calls accumulate, an empty vector
// throws, and the pointed-to targets are not duplicated.
void TTriggerESocial::SetCamposFimValidade(const std::vector<TDePara*>& pCamposFimValid)
{
    if (pCamposFimValid.empty())
        throw EDBStructureException("Erro na estrutura do eSocial: parâmetro pCamposFimValid não pode ser nulo.");
    fCamposFimValid.insert(fCamposFimValid.end(), pCamposFimValid.begin(), pCamposFimValid.end());
}

// Replaces the default establishment query. The generated loops read rec.codigo and
// rec.codNaturezaJuridica as well as the two inscription fields checked here, so a replacement has
// to return all four under those names.
void TTriggerESocial::SetSQLHierarquia(const std::string& pSQLHierarquia)
{
    fSQLHierarquia = pSQLHierarquia;
    // The check is a text search on a lowercased copy, so the field names may be written in any
    // case; the stored query keeps its original spelling.
    const std::string consulta = LowerCase(pSQLHierarquia);
    if (consulta.find("tipoinscricao") == std::string::npos || consulta.find("numinscricao") == std::string::npos)
        throw EDBStructureException("A consulta da tabela de hierarquias precisa ter os campos \"tipoInscricao\" e "
                                    "\"numInscricao\". Objeto: " +
                                    GetNomeTrigger());
}

// Derives the events from the targets registered in fCampos, so the result changes as columns and
// targets are added. With one insert target and two update targets the set holds acInsert and
// acUpdate.
TAcao TTriggerESocial::GetAcoesTrigger() const
{
    TAcao acoes;
    for (const auto& [nome, relacao] : fCampos)
        for (const auto& dePara : relacao->GetDePara())
        {
            switch (dePara->GetTipoAcaoBanco())
            {
            case taInsert:
                acoes.insert(acInsert);
                break;
            case taUpdate:
                acoes.insert(acUpdate);
                break;
            case taDelete:
                acoes.insert(acDelete);
                break;
            // A new-validity target has no database event of its own, so it adds nothing to the
            // set.
            case taNovaValidade:
                break;
            }
            // The switch can add only three different actions, so once all are present further
            // relations cannot change the answer.
            if (acoes.size() == 3)
                return acoes;
        }
    return acoes;
}

// The name depends on the registered targets, so it should be asked for only after they are
// complete. Table funcionarios_dependentes, version 02_05_00, with insert and update targets and
// no abbreviation, gives tr_funcionarios_de020500_ARIU: fifteen characters of the table, the
// version without underscores, then the event letters in the fixed order I, U, D.
std::string TTriggerESocial::GetNomeTrigger() const
{
    const TAcao acoes = GetAcoesTrigger();
    std::string nome = "tr_" + (fNomeAbreviado.empty() ? fTabelaKV9.substr(0, 15) : fNomeAbreviado) +
                       StringReplace(fVersaoLeiaute, "_", "", rfReplaceAll) + "_AR";
    if (acoes.count(acInsert))
        nome += "I";
    if (acoes.count(acUpdate))
        nome += "U";
    if (acoes.count(acDelete))
        nome += "D";
    return nome;
}

// Turns the table name into the name of the package's row type: plano_contas becomes TPlanoContas.
// Underscores are dropped and the letter after them is raised, while the others are lowered, so
// the case used in fTabelaKV9 does not matter.
std::string TTriggerESocial::GetRowType() const
{
    std::string tipo = "T";
    bool maiuscula = true;
    for (char c : fTabelaKV9)
    {
        if (c == '_')
        {
            maiuscula = true;
            continue;
        }
        tipo += maiuscula ? UpperCase(std::string(1, c)) : LowerCase(std::string(1, c));
        maiuscula = false;
    }
    return tipo;
}

std::string TTriggerESocial::GetParamOld() const
{
    return GetParamTabela() + "_old";
}

std::string TTriggerESocial::GetParamNew() const
{
    return GetParamTabela() + "_new";
}

// Base name of the record variables. Cutting at 26 characters leaves room for the four of "_old"
// or "_new", so the longest variable name has 30. The declarations, the copies and the procedure
// call all take their names from here and so stay in step.
std::string TTriggerESocial::GetParamTabela() const
{
    return fTabelaKV9.substr(0, 26);
}

// Package of this layout version, which holds the row types, the constants and the procedures. It
// is distinct from the unversioned pck_kv9_esocial, which the generated text uses for errors and
// shared functions.
std::string TTriggerESocial::pacote() const
{
    return "PCK_KV9_ESOCIAL_V" + fVersaoLeiaute;
}

std::string TTriggerESocial::tipoLinha() const
{
    return pacote() + "." + GetRowType();
}

// Returns the call complete with its closing bracket and semicolon; callers only put CALL in
// front. The long form names id_manipulado, rec, numInscricao and campos_afetados, which exist
// only in the body from textoDados. A sub-register has no establishment loop and passes fixed
// placeholders in those four positions.
std::string TTriggerESocial::GetChamadaProcedure() const
{
    const std::string nome = fNomeAbreviado.empty() ? fTabelaKV9.substr(0, 18) : fNomeAbreviado;
    return pacote() + ".p_" + nome + "_v" + fVersaoLeiaute + "( " + GetParamOld() + ", " + GetParamNew() +
           (fSubCadastro ? ", 0, 0, '', '' );"
                         : ", id_manipulado, rec.tipoInscricao, numInscricao, campos_afetados );");
}

// Needs both a configured environment of 1 or 2 and a schema of the test kind; an empty
// configuration table gives false. The query runs while the trigger text is being built, so a
// later change of configuration has no effect until the trigger is generated again.
bool TTriggerESocial::isProducaoRestrita() const
{
    TQueryBuilder builder("configuracoes");
    builder.setFields("esocial_ambiente");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    if (q->IsEmpty())
        return false;
    const std::string valor = Trim(q->FieldByName("esocial_ambiente").AsString());
    return (valor == "1" || valor == "2") && getTipoBancoSchema() == tbTeste;
}

std::string TTriggerESocial::tipoAmbienteSped() const
{
    return GetTipoAmbienteSped(steSocial);
}

// The catalogue given to the constructor wins over the global dbStruct, which may itself be
// absent. Callers never have to test for null: a missing catalogue or an undeclared table throws.
// The reference points into the catalogue, which keeps ownership.
const TTabela& TTriggerESocial::tabelaCatalogo() const
{
    const TDatabase* catalogo = fCatalogo ? fCatalogo : (dbStruct ? dbStruct->fEstrutura.get() : nullptr);
    const TTabela* tabela = catalogo ? catalogo->getTabela(fTabelaKV9) : nullptr;
    if (!tabela)
        throw EDBStructureException("A tabela " + fTabelaKV9 + " não está declarada no catálogo.");
    return *tabela;
}

// Gives the expression that identifies the KV9 row. A sub-register uses its foreign key, so the
// value is the key of the parent row. Other tables use the last column of the primary key: with
// key (empresa, codigo) and variable t_new the result is t_new.codigo.
std::string TTriggerESocial::chave(const std::string& variavel) const
{
    if (fSubCadastro)
        return variavel + "." + fFKSubCadastro;
    const TCampos pk = tabelaCatalogo().getPrimaryKey(true);
    if (pk.empty())
        throw EDBStructureException("A tabela " + fTabelaKV9 + " não tem chave primária.");
    return variavel + "." + pk.back()->getNome(true);
}

// Fills the package-typed records column by column from the catalogue, so each catalogue column
// must exist both in the real table and in the row type. Both sides are copied whatever the event;
// the generated body counts on OLD reading as null in an insert and NEW in a delete.
std::string TTriggerESocial::copiaDasLinhas(const std::string& recuo, bool comTabela) const
{
    std::string texto;
    for (const TCampo* c : tabelaCatalogo().getCampos())
    {
        const std::string coluna = c->getNome(true);
        texto += recuo + GetParamOld() + "." + coluna + " := OLD." + coluna + ";\n";
        texto += recuo + GetParamNew() + "." + coluna + " := NEW." + coluna + ";\n";
    }
    // Only bodies that declare the third record may ask for this part; it gives them one variable
    // holding the old row on a delete and the new row otherwise. The sub-register body does not
    // declare it and passes false.
    if (comTabela)
        texto += recuo + "if deleting then\n" + recuo + "   " + GetParamTabela() + " := " + GetParamOld() + ";\n" +
                 recuo + "else\n" + recuo + "   " + GetParamTabela() + " := " + GetParamNew() + ";\n" + recuo +
                 "end if;\n";
    return texto;
}

// Common wrapper of the trigger builders: runs the callback and rethrows any std::exception as
// EDBStructureException, with the trigger's name in the message and the original exception passed
// along. Callers therefore see one error type, whichever step failed.
template <class F> std::unique_ptr<TTrigger> TTriggerESocial::construir(F&& montar) const
{
    try
    {
        return montar();
    }
    catch (const std::exception& e)
    {
        throw EDBStructureException("Ocorreu um erro na criação da trigger " + GetNomeTrigger(), e);
    }
}

// Builds the BEFORE trigger that prepares esocial_status for the AFTER trigger. It sets the status
// to 5, a value that meets the ">= 5" test in textoDados, when a row written with origem_cadastro
// 'KV9' is inserted or has a relevant change.
std::unique_ptr<TTrigger> TTriggerESocial::GetTriggerContoleStatus() const
{
    return construir([&] {
        // Called only for its exception: the result is not used, but an undeclared table stops the
        // build here.
        tabelaCatalogo();
        // The _BRIU ending keeps this name apart from the _AR name of GetTrigger, so both triggers
        // can sit on the same table.
        const std::string nome = "tr_" + (fNomeAbreviado.empty() ? fTabelaKV9.substr(0, 16) : fNomeAbreviado) +
                                 StringReplace(fVersaoLeiaute, "_", "", rfReplaceAll) + "_BRIU";
        auto trigger = std::make_unique<TTrigger>(nome, fTabelaKV9, evBefore, TAcao{acInsert, acUpdate});
        // The new status counts first and the old one only when the new is null. A status of 0
        // becomes 5, while -1 stays as it is. If both are null the comparison is null and nothing
        // is assigned.
        const std::string validar = "         if ( coalesce(NEW.esocial_status,OLD.esocial_status ) > -1 ) then\n"
                                    "            NEW.esocial_status := 5;\n"
                                    "         end if;\n";
        std::string grupos;
        // Calculated columns are included, so a change in one of them marks the row for sending
        // just as an ordinary column does.
        for (const TRelacoes* lista : {&fCampos, &fCamposCalculados})
            for (const auto& [coluna, relacao] : *lista)
                grupos += (grupos.empty() ? "" : " or\n") + grupoAlterado(coluna, "         ");
        // With no columns registered the generated "if (" would have nothing between its brackets;
        // false keeps it valid and leaves the decision to the status test that follows.
        if (grupos.empty())
            grupos = "         false";
        // An update with no changed column still counts when the status stays at 0 or null, or
        // goes from -1 to 0. Clearing origem_cadastro at the end means that each write has to
        // state its origin again. RETURN NEW is essential: a BEFORE row trigger that returns null
        // makes PostgreSQL skip the operation.
        adicionarLinhasSql(*trigger,
                           "DECLARE\n" + declaracoesComuns({}) + "BEGIN\n" +
                               "   if ( inserting and ( upper( NEW.origem_cadastro ) = 'KV9' ) ) then\n" + validar +
                               "   elsif ( updating and ( upper( NEW.origem_cadastro ) = 'KV9' ) ) then\n"
                               "      if (\n" +
                               grupos + "\n      ) then\n" + validar +
                               "      elsif ( ( ( coalesce( OLD.esocial_status, 0 ) = 0 ) and ( coalesce( "
                               "NEW.esocial_status, 0 ) = 0 ) ) or ( ( OLD.esocial_status = -1 ) and ( "
                               "NEW.esocial_status = 0 ) ) ) and ( upper( NEW.origem_cadastro ) = 'KV9' ) then\n" +
                               validar +
                               "      end if;\n"
                               "   end if;\n"
                               "   NEW.origem_cadastro := null;\n"
                               "   RETURN NEW;\n"
                               "END;");
        return trigger;
    });
}

// Makes an independent trigger for another layout version and parent table. The catalogue pointer
// is shared, while relations and their targets are created anew, so later additions to the copy do
// not reach the source.
std::unique_ptr<TTriggerESocial> TTriggerESocial::Clone(const std::string& pVersaoLeiaute,
                                                        const std::string& pTabelaPaiESocial) const
{
    auto copia =
        std::make_unique<TTriggerESocial>(fTabelaKV9, fEventoESocial, pVersaoLeiaute, pTabelaPaiESocial, fCatalogo);
    copia->fSQLHierarquia = fSQLHierarquia;
    copia->fNomeAbreviado = fNomeAbreviado;
    copia->fFKSubCadastro = fFKSubCadastro;
    copia->fSubCadastro = fSubCadastro;
    copia->fGerarRegistroTemp = fGerarRegistroTemp;
    // Fills the lists directly instead of through adicionar, as the names already passed its blank
    // and duplicate checks when they entered the source.
    const auto copiar = [](const TRelacoes& origem, TRelacoes& destino) {
        for (const auto& [coluna, relacao] : origem)
        {
            auto nova = std::make_unique<TCampoRelacao>(coluna, relacao->GetTamanhoSped());
            std::vector<std::unique_ptr<TDePara>> alvos;
            // A cloned relation carries the first three targets of its source.
            for (size_t i = 0; i < relacao->GetDePara().size() && i < 3; ++i)
                alvos.push_back(std::make_unique<TDePara>(relacao->GetDePara()[i]->GetCampoSped(),
                                                          relacao->GetDePara()[i]->GetTipoAcaoBanco()));
            // A relation without targets is still copied, since its column takes part in the
            // change tests.
            if (!alvos.empty())
                nova->AddDePara(std::move(alvos));
            destino.emplace_back(coluna, std::move(nova));
        }
    };
    copiar(fCampos, copia->fCampos);
    copiar(fCamposCalculados, copia->fCamposCalculados);
    copia->fVariaveis = fVariaveis;
    copia->fSubCadastros = fSubCadastros;
    copia->fParametros = fParametros;
    return copia;
}

namespace
{

// Sets numInscricao from the establishment and tells whether its inscription type is one the eSocial rows take: a
// CNPJ by its root unless the legal nature asks for the whole number, a CPF whole.
std::string inscricaoDoEstabelecimento(const std::string& pacote, const std::string& recuo)
{
    // Both variables are reset first because they keep their values between loop passes; otherwise
    // an establishment of another type would inherit the previous one's number and validity. For a
    // CNPJ, 12345678000199 becomes 12345678, unless the legal nature is one of the four listed.
    // The surrounding body must declare numInscricao, inscricao_valida and rec.
    return recuo + "numInscricao := null;\n" + recuo + "inscricao_valida := false;\n" + recuo +
           "if ( rec.tipoInscricao::text = ( " + pacote + ".getConst( 'IDX_CNPJ_ESOCIAL' ) )::text ) then\n" + recuo +
           "   inscricao_valida := true;\n" + recuo +
           "   if ( rec.codNaturezaJuridica in ( '1015', '1040', '1074', '1163' ) ) then\n" + recuo +
           "      numInscricao := rec.numInscricao;\n" + recuo + "   else\n" + recuo +
           "      numInscricao := substr( rec.numInscricao, 1, 8 );\n" + recuo + "   end if;\n" + recuo +
           "elsif ( rec.tipoInscricao::text = ( " + pacote + ".getConst( 'IDX_CPF_ESOCIAL' ) )::text ) then\n" + recuo +
           "   inscricao_valida := true;\n" + recuo + "   numInscricao := rec.numInscricao;\n" + recuo + "end if;\n";
}

} // namespace

// Builds an AFTER trigger that decides, for each establishment, whether a KV9 row may be deleted.
// A matching protocol with a receipt raises error 20010; without one, the unsent eSocial rows and
// their protocols are removed along with it. The events still come from GetAcoesTrigger, so the
// trigger reacts to deletes only if a delete target was registered.
std::unique_ptr<TTrigger> TTriggerESocialValidacaoExclusao::GetTrigger() const
{
    return construir([&] {
        auto trigger = std::make_unique<TTrigger>(GetNomeTrigger(), GetTabelaKV9(), evAfter, GetAcoesTrigger());
        const std::string velho = chave(GetParamOld());
        const std::string novo = chave(GetParamNew());
        const std::string tabela = quotado(GetTabelaKV9());
        const std::string pai = GetTabelaPaiESocial();
        // Shared by the count and by the deletion loop so that both look at the same rows. It ends
        // inside the where clause, which lets each user add its own "and" condition. Although
        // written as a left join, the test on pro.tabela_kv9 drops eSocial rows that have no
        // protocol.
        const std::string juncao =
            "                 from " + pai +
            " eso\n"
            "                 left join esocial_protocolo pro on ( pro.id_esocial = eso.kv9_id ) "
            "and ( pro.tabela_kv9 = eso.kv9_tabela )\n"
            "                where eso.kv9_chave = trim( ( " +
            velho +
            " )::text ) \n"
            "                  and pro.tabela_kv9 = " +
            tabela + " and eso.kv9_tabela = " + tabela +
            "\n"
            "                  and eso.tpInsc = rec.tipoInscricao\n"
            "                  and eso.nrInsc = ( numInscricao )::text\n";
        std::string faseamento;
        // The table name is tested first, so for HIERARQUIAS the configuration query in
        // isProducaoRestrita is not run.
        if (UpperCase(GetTabelaKV9()) == "HIERARQUIAS" || isProducaoRestrita())
            faseamento = "            dataFaseamento := null;\n";
        else
            faseamento = "            dataFaseamento := pck_kv9_esocial.GetDataFaseamentoHierarquia( rec.codigo," +
                         quotado(GetEventoESocial()) + " );\n";
        // The layout version filters only the deletion loop, not the receipt count: a receipt from
        // any version blocks the delete, while only rows of this version are removed. When both
        // keys are null, error 20000 is raised before any establishment is read. RETURN NULL is
        // fine here because PostgreSQL ignores the result of an AFTER row trigger.
        adicionarLinhasSql(*trigger,
                           "DECLARE\n" + declaracoesComuns({20010, 20000}) + "   " + GetParamOld() + " " + tipoLinha() +
                               ";\n   " + GetParamNew() + " " + tipoLinha() + ";\n   " + GetParamTabela() + " " +
                               tipoLinha() +
                               ";\n"
                               "   contador numeric;\n"
                               "   numInscricao varchar(14);\n"
                               "   dataFaseamento date;\n"
                               "   inscricao_valida boolean;\n"
                               "   rec record;\n"
                               "   regId record;\n"
                               "BEGIN\n"
                               "      " +
                               GetParamOld() + " := null;\n      " + GetParamNew() + " := null;\n      " +
                               GetParamTabela() + " := null;\n" + copiaDasLinhas("      ", true) + "      if ( " +
                               velho + " is null ) and ( " + novo + " is null ) then\n         " + levantar(20000) +
                               "\n"
                               "      else\n"
                               "         for rec in ( " +
                               GetSQLHierarquia() +
                               " )\n"
                               "         loop\n" +
                               faseamento + inscricaoDoEstabelecimento(pacote(), "            ") +
                               "            if ( inscricao_valida and deleting ) then\n"
                               "               select count(*) into contador\n" +
                               juncao +
                               "                  and pro.recibo is not null;\n"
                               "               if ( contador > 0 ) then\n"
                               "                  " +
                               levantar(20010) +
                               "\n"
                               "               else\n"
                               "                  for regId in ( select eso.kv9_id\n" +
                               juncao + "                  and pro.versao_leiaute = " + quotado(GetVersaoLeiaute()) +
                               " )\n"
                               "                  loop\n"
                               "                     delete from esocial_protocolo where id_esocial = regId.kv9_id;\n"
                               "                     delete from " +
                               pai +
                               " where kv9_id = regId.kv9_id;\n"
                               "                  end loop;\n"
                               "               end if;\n"
                               "            end if;\n"
                               "         end loop;\n"
                               "      end if;\n"
                               "   RETURN NULL;\n"
                               "END;");
        return trigger;
    });
}

namespace
{

// The columns, values and assignments that the eSocial row takes on one kind of change.
struct TListasAcao
{
    // Starts with a comma when not empty, because it is appended straight after the fixed column
    // names of the insert.
    std::string colunas;
    // Must keep the same order as the fixed columns followed by colunas, since the insert pairs
    // them by position.
    std::string valores;
    // Each item is an SQL expression that yields text such as "campo = 'valor'" when the trigger
    // runs; it is not the assignment itself.
    std::vector<std::string> atribuicoes;
};

// The items are SQL expressions, so the comma between them has to be an SQL literal too: A and B
// become A || ', ' || B, with a line break before B. An empty list gives an empty text.
std::string juntarAtribuicoes(const std::vector<std::string>& itens)
{
    std::string texto;
    for (const auto& item : itens)
        texto += (texto.empty() ? "" : " || ', ' ||\n" + ESPACOS_LISTA) + item;
    return texto;
}

} // namespace

// Builds the AFTER trigger that does the sending. A sub-register only notes its parent and calls
// its procedure, while a main table gets the full body with establishments and protocols.
std::unique_ptr<TTrigger> TTriggerESocial::GetTrigger() const
{
    return construir([&] {
        auto trigger = std::make_unique<TTrigger>(GetNomeTrigger(), fTabelaKV9, evAfter, GetAcoesTrigger());
        adicionarLinhasSql(*trigger, fSubCadastro ? textoSubCadastro() : textoDados());
        return trigger;
    });
}

// Returns an "if" left open after "then"; the caller supplies the body and the "end if". An insert
// passes when at least one column has a value, an update when at least one changed, and a delete
// without further test.
std::string TTriggerESocial::condicaoDeDisparo(bool subCadastro) const
{
    // A sub-register skips blank column names and does not look at the validation of the row.
    std::vector<std::string> colunas;
    for (const TRelacoes* lista : {&fCampos, &fCamposCalculados})
        for (const auto& [coluna, relacao] : *lista)
            if (!subCadastro || !Trim(coluna).empty())
                colunas.push_back(coluna);
    std::string naoNulos, alterados;
    for (size_t i = 0; i < colunas.size(); ++i)
    {
        // The last column gets no trailing "or", which would otherwise stand right before the
        // closing bracket.
        const bool ultima = i + 1 == colunas.size();
        naoNulos += "            ( NEW." + colunas[i] + " is not null )" + (ultima ? "\n" : " or\n");
        alterados += grupoAlterado(colunas[i], "         ") + (ultima ? "\n" : " or\n");
    }
    // Without columns, false fills both groups and keeps the brackets valid; deletes still pass,
    // and so does the status test of a main table.
    if (colunas.empty())
        naoNulos = alterados = "            false\n";
    // The status test catches the case where the BEFORE trigger raised the status from 0 to 5
    // although no mapped column changed; without it such a row would not be sent.
    return "   if (\n         ( inserting ) and \n         (\n" + naoNulos +
           "         )\n      )\n      or\n      (\n" +
           (subCadastro ? "" : "         ( ( NEW.esocial_status = 5 ) and ( OLD.esocial_status = 0 ) ) or\n") +
           alterados + "      )\n      or\n      ( deleting ) then\n";
}

// Body for a table that hangs from a parent register. It tests the change, copies the rows,
// records the parent's key in controle_trigger_sub_cad_tmp and calls the version's procedure. The
// merge inserts only when the key is not there yet, so several child rows changed under one parent
// leave a single entry. Deletes take the key from the old row, inserts and updates from the new
// one.
std::string TTriggerESocial::textoSubCadastro() const
{
    const std::string velho = chave(GetParamOld());
    const std::string novo = chave(GetParamNew());
    return "DECLARE\n" + declaracoesComuns({20000, 20010, 20020, 20030, 20040}) + "   " + GetParamOld() + " " +
           tipoLinha() + ";\n   " + GetParamNew() + " " + tipoLinha() +
           ";\n"
           "   executar_trigger boolean;\n"
           "BEGIN\n"
           "   executar_trigger := false;\n   " +
           GetParamOld() + " := null;\n   " + GetParamNew() + " := null;\n" + condicaoDeDisparo(true) +
           "      executar_trigger := true;\n"
           "   end if;\n"
           "   if executar_trigger then\n" +
           copiaDasLinhas("      ", false) +
           "      merge into controle_trigger_sub_cad_tmp a\n"
           "      using ( select case when inserting or updating then ( " +
           novo + " )::text else ( " + velho + " )::text end chave, " + quotado(fTabelaPaiESocial) +
           " tabela ) b\n"
           "         on ( b.chave = a.chave_kv9_pai )\n"
           "      when not matched then\n"
           "         insert ( chave_kv9_pai, tabela_kv9_pai ) values ( b.chave, b.tabela );\n"
           "      CALL " +
           GetChamadaProcedure() +
           "\n"
           "   end if;\n"
           "   RETURN NULL;\n"
           "END;";
}

// Body for a main table. For each establishment it refuses changes while a submission is in
// progress, then either updates the pending eSocial row, creates a new one, or clears unsent rows
// on a delete. Finally it calls the version's procedure with the row's id and the constant for the
// affected fields. The C++ part prepares the fragments; the return statement puts them in order.
std::string TTriggerESocial::textoDados() const
{
    const TTabela& tabela = tabelaCatalogo();
    const std::string velho = chave(GetParamOld());
    const std::string novo = chave(GetParamNew());
    const std::string nomeTabela = quotado(fTabelaKV9);
    const std::string verProc = quotado(getApplicationVersion());
    // Goes into the text unquoted, both as a value and inside a quoted assignment, so it must be a
    // bare SQL value such as a number.
    const std::string tpAmb = tipoAmbienteSped();
    // The inscription is padded on the right to 14 characters, so 12345678 becomes 12345678000000.
    // prox_sequencial has to be filled before this expression is evaluated, which is why enviar
    // selects it first.
    const std::string idEvento = "'ID' || rec.tipoInscricao || RPad( numInscricao, 14, '0' ) || ( select to_char ( "
                                 "localtimestamp, 'YYYYMMDDhhmmss' ) ) || prox_sequencial";
    // The order must match the fixed columns in enviar: kv9_tabela, kv9_chave, id, tpAmb, procEmi,
    // verProc, tpInsc, nrInsc.
    const std::string valoresFixos = nomeTabela + ", " + novo + ", " + idEvento + ", " + tpAmb + ", 1, " + verProc +
                                     ", rec.tipoInscricao, ( numInscricao )::text";
    // The table, key and id are left out, so updating a pending row keeps its identity. verProc is
    // already a literal and goes inside another, so its quotes are doubled: '1.0' is written as
    // 'verProc = ''1.0''', which yields verProc = '1.0' when the trigger runs.
    const std::vector<std::string> atribuicoesFixas = {
        "'tpAmb = " + tpAmb + "'", "'procEmi = 1'", "'verProc = " + StringReplace(verProc, "'", "''", true) + "'",
        "'tpInsc = ' || rec.tipoInscricao", "'nrInsc = ' || quote_literal( numInscricao )"};
    // Both lists start from the same fixed part and then differ only by the targets registered for
    // insert or for update.
    TListasAcao insercao{"", valoresFixos, atribuicoesFixas};
    TListasAcao alteracao{"", valoresFixos, atribuicoesFixas};
    for (const auto& [coluna, relacao] : fCampos)
    {
        const std::string valorNovo = GetParamNew() + "." + coluna;
        const int tamanho = relacao->GetTamanhoSped();
        // A size of -1 means no limit. Any other size cuts the value in SQL, so 30 gives substr(
        // v, 1, 30 ).
        const auto cortar = [tamanho](const std::string& v) {
            return tamanho == -1 ? v : "substr( " + v + ", 1, " + std::to_string(tamanho) + " )";
        };
        // A column unknown to the catalogue gives a null field and is treated as not being text,
        // instead of stopping the build.
        const TCampo* campo = tabela.getCampo(coluna);
        const bool texto =
            campo && (campo->getTipo() == tcText || campo->getTipo() == tcBlob || campo->getTipo() == tcLongBlob);
        // Each value reaches the eSocial row's update as a literal, quoted by the database.
        const std::string mostrado = cortar(texto ? "( " + valorNovo + " )::text" : valorNovo);
        for (const auto& dePara : relacao->GetDePara())
        {
            // Targets of any other action have no list and are skipped, so they put no column in
            // the eSocial row.
            TListasAcao* lista = dePara->GetTipoAcaoBanco() == taInsert   ? &insercao
                                 : dePara->GetTipoAcaoBanco() == taUpdate ? &alteracao
                                                                          : nullptr;
            if (!lista)
                continue;
            lista->colunas += ", " + dePara->GetCampoSped();
            // The insert is static SQL and can refer to the record variable directly, so no
            // quoting is needed here.
            lista->valores += ", " + cortar(valorNovo);
            // The update is run as dynamic text, so the value must be turned into a literal. Null
            // needs its own branch: quote_literal of null is null, and joining it would make the
            // whole update statement null.
            lista->atribuicoes.push_back("'" + dePara->GetCampoSped() + " = ' || ( case when trim( ( " + valorNovo +
                                         " )::text ) is null then 'null' else quote_literal( " + mostrado + " ) end )");
        }
    }

    const std::string pkg = pacote();
    // Selects the protocols still open for this key, table and establishment: no return code yet,
    // a code starting with 3, or one above '4' in text order. '401' counts as open and '200' does
    // not. The count and the later lookup share this text so that they agree on what is pending.
    const std::string pendentes =
        "                          from esocial_protocolo pro\n"
        "                         where trim( pro.chave_kv9 ) = trim( ( " +
        novo + " )::text ) and pro.tabela_kv9 = " + nomeTabela +
        "\n"
        "                           and pro.codigoHierarquia_kv9 = rec.codigo\n"
        "                           and ( pro.codigo_retorno is null or pro.codigo_retorno like '3%' or "
        "pro.codigo_retorno > '4' )";
    // Writes the branch that reuses a pending row of the given type. The eSocial table's name
    // comes from the protocol, so the lookup and the update need EXECUTE, with quote_ident around
    // the name. If either fails, or no row is found and the update text becomes null, the inner
    // block is rolled back, id_manipulado is set to null and the trigger goes on.
    const auto atualizarPendente = [&](const std::string& tipo, const TListasAcao& lista, const std::string& campos) {
        return "                           select pro.tabela_esocial, pro.versao_leiaute into tabela_esocial_, "
               "versao_leiaute_\n" +
               pendentes + "\n                           and pro.tipo_informacao = '" + tipo +
               "'\n                         limit 1;\n"
               "                           begin\n"
               "                              execute 'select eso.kv9_id from ' || quote_ident( lower( "
               "tabela_esocial_ ) ) || ' eso left join esocial_protocolo pro on ( pro.id_esocial = eso.kv9_id ) and ( "
               "pro.tabela_kv9 = eso.kv9_tabela ) where trim( eso.kv9_chave ) = $1 and trim( pro.tabela_kv9 ) = $2 "
               "and trim( eso.kv9_tabela ) = $2 and eso.tpInsc::text = $3::text and eso.nrInsc = $4 and ( "
               "pro.codigo_retorno is null or pro.codigo_retorno like ''3%'' or pro.codigo_retorno > ''4'' ) and "
               "pro.versao_leiaute = $5 and pro.tipo_informacao = ''" +
               tipo +
               "'''\n"
               "                                 into id_manipulado\n"
               "                                 using trim( ( " +
               novo + " )::text ), " + nomeTabela +
               ", rec.tipoInscricao, numInscricao, versao_leiaute_;\n"
               "                              execute 'update ' || quote_ident( lower( tabela_esocial_ ) ) ||\n"
               "                                 ' set ' || " +
               juntarAtribuicoes(lista.atribuicoes) +
               " ||\n"
               "                                 ' where kv9_id in (' || ( id_manipulado )::text || ')';\n"
               "                           exception when others then\n"
               "                              id_manipulado := null;\n"
               "                           end;\n"
               "                           campos_afetados := " +
               pkg + ".getConst( '" + campos + "' );\n";
    };
    // At most 27 characters of the parent table are used, so the sequence name has 30 at most and
    // must follow this pattern in the database.
    const std::string sequencia = "sq_" + fTabelaPaiESocial.substr(0, 27);
    // Writes the branch that creates a new eSocial row and its protocol. The format pads the
    // sequence to five digits, so 42 becomes 00042. currval is valid only after this session has
    // drawn from the sequence, so it must follow the insert, which is expected to take its kv9_id
    // from there. That id then links the protocol to the row.
    const auto enviar = [&](const std::string& tipo, const TListasAcao& lista, const std::string& campos) {
        return "                              select to_char( nextval( 'sq_id_esocial' ), 'fm00009' ) into "
               "prox_sequencial;\n"
               "                              insert into " +
               fTabelaPaiESocial + " ( kv9_tabela, kv9_chave, id, tpAmb, procEmi, verProc, tpInsc, nrInsc" +
               lista.colunas + " )\n                              values ( " + lista.valores +
               " );\n"
               "                              select currval( '" +
               sequencia +
               "' ) into id_manipulado;\n"
               "                              insert into esocial_protocolo ( tabela_esocial, tabela_kv9, "
               "campo_chave_kv9, versao_leiaute, id_esocial, chave_kv9, codigohierarquia_kv9, tipo_informacao )\n"
               "                              values ( " +
               quotado(fTabelaPaiESocial) + ", " + nomeTabela + ", " +
               quotado(tabela.getPrimaryKey(true).empty() ? "" : tabela.getPrimaryKey(true).back()->getNome(true)) +
               ", " + quotado(fVersaoLeiaute) + ", id_manipulado, " + novo + ", rec.codigo, '" + tipo +
               "' );\n"
               "                              campos_afetados := " +
               pkg + ".getConst( '" + campos + "' );\n";
    };

    std::string registroTemporario;
    // Clears the entries of this parent table and, unless the row is being deleted, registers the
    // current key again, so older keys do not linger. When the flag is off the fragment stays
    // empty and the body goes straight to the procedure call.
    if (fGerarRegistroTemp)
        registroTemporario = "                     delete from controle_trigger_sub_cad_tmp\n"
                             "                      where lower( tabela_kv9_pai ) = " +
                             quotado(LowerCase(fTabelaPaiESocial)) +
                             ";\n"
                             "                     if ( inserting or updating ) then\n"
                             "                        merge into controle_trigger_sub_cad_tmp a\n"
                             "                        using ( select ( " +
                             novo + " )::text chave, " + quotado(fTabelaPaiESocial) +
                             " tabela ) b\n"
                             "                           on ( b.chave = a.chave_kv9_pai )\n"
                             "                        when not matched then\n"
                             "                           insert ( chave_kv9_pai, tabela_kv9_pai ) values ( b.chave, "
                             "b.tabela );\n"
                             "                     end if;\n";

    // A true getCtx() skips all the work. A change must pass condicaoDeDisparo and then have a
    // status of at least 5 on either side, or be a delete. A protocol awaiting its receipt raises
    // 20020, except after a 4xx return. A pending INC is updated before a pending ALT is
    // considered. With nothing pending, an existing receipt other than EXC leads to a new ALT and
    // its absence to an INC. A delete raises 20010 if a 2xx submission has a receipt; otherwise
    // rows without receipt are removed.
    return "DECLARE\n" + declaracoesComuns({20000, 20010, 20020, 20030, 20040, 20081}) + "   " + GetParamOld() + " " +
           tipoLinha() + ";\n   " + GetParamNew() + " " + tipoLinha() + ";\n   " + GetParamTabela() + " " +
           tipoLinha() +
           ";\n"
           "   contador numeric;\n"
           "   contador_ins_nulo numeric;\n"
           "   contador_upd_nulo numeric;\n"
           "   id_manipulado numeric;\n"
           "   numInscricao varchar(14);\n"
           "   prox_sequencial varchar(5);\n"
           "   tabela_esocial_ esocial_protocolo.tabela_esocial%type;\n"
           "   versao_leiaute_ esocial_protocolo.versao_leiaute%type;\n"
           "   campos_afetados char;\n"
           "   executar_trigger boolean;\n"
           "   inscricao_valida boolean;\n"
           "   rec record;\n"
           "   regId record;\n"
           "BEGIN\n"
           "   executar_trigger := false;\n" +
           condicaoDeDisparo(false) +
           "      executar_trigger := ( coalesce( NEW.esocial_status, 0 ) >= 5 ) or ( coalesce( OLD.esocial_status, 0 "
           ") >= 5 ) or deleting;\n"
           "   end if;\n"
           "   if ( not " +
           pkg +
           ".getCtx() ) then\n"
           "      " +
           GetParamOld() + " := null;\n      " + GetParamNew() + " := null;\n      " + GetParamTabela() +
           " := null;\n" + copiaDasLinhas("      ", true) + "      if ( " + velho + " is null ) and ( " + novo +
           " is null ) then\n         " + levantar(20000) +
           "\n"
           "      else\n"
           "         for rec in ( " +
           fSQLHierarquia +
           " )\n"
           "            loop\n" +
           inscricaoDoEstabelecimento(pkg, "               ") +
           "               if ( inscricao_valida ) then\n"
           "                  if ( executar_trigger ) then\n"
           "                     select count(*) into contador\n"
           "                       from esocial_protocolo pro\n"
           "                      where trim( pro.chave_kv9 ) = trim( ( " +
           novo + " )::text )\n                        and pro.tabela_kv9 = " + nomeTabela +
           "\n"
           "                        and ( ( pro.status_gerenciador = '1' ) or ( pro.protocolo is not null and "
           "pro.recibo is null and ( pro.codigo_retorno is null or pro.codigo_retorno not like '4%' ) ) )\n"
           "                        and trim( pro.codigoHierarquia_kv9 ) = trim( rec.codigo );\n"
           "                     if ( contador > 0 ) then\n"
           "                        " +
           levantar(20020) +
           "\n"
           "                     end if;\n"
           "                     if ( PCK_KV9_ESOCIAL.hasExclusionEvt( " +
           quotado(fEventoESocial) + ", " + quotado(StringReplace(fVersaoLeiaute, "_", ".", true)) + ", ( " + novo +
           " )::text ) ) > 0 then\n"
           "                        " +
           levantar(20081) +
           "\n"
           "                     end if;\n"
           "                     if ( inserting or updating ) then\n"
           "                        select sum( case pro.tipo_informacao when 'INC' then 1 else 0 end ), sum( case "
           "pro.tipo_informacao when 'ALT' then 1 else 0 end ), count(*)\n"
           "                          into contador_ins_nulo, contador_upd_nulo, contador\n" +
           pendentes +
           ";\n"
           "                        if ( contador > 0 ) and ( contador_ins_nulo > 0 ) then\n" +
           atualizarPendente("INC", insercao, "IDX_CAMPOS_INSERT") +
           "                        elsif ( contador > 0 ) and ( contador_upd_nulo > 0 ) then\n" +
           atualizarPendente("ALT", alteracao, "IDX_CAMPOS_UPDATE") +
           "                        elsif ( contador = 0 ) then\n"
           "                           select count(*) into contador\n"
           "                             from esocial_protocolo pro\n"
           "                            where pro.chave_kv9 = trim( ( " +
           novo + " )::text ) and pro.tabela_kv9 = " + nomeTabela +
           "\n"
           "                              and pro.codigoHierarquia_kv9 = ( rec.codigo )::text\n"
           "                              and pro.recibo is not null and pro.tipo_informacao <> 'EXC';\n"
           "                           if ( contador > 0 ) then\n"
           "                              select pro.tabela_esocial into tabela_esocial_\n"
           "                                from esocial_protocolo pro\n"
           "                               where pro.recibo is not null and pro.protocolo is not null\n"
           "                                 and pro.codigo_retorno in ( '200', '201', '202' )\n"
           "                                 and pro.chave_kv9 = trim( ( " +
           novo + " )::text ) and pro.tabela_kv9 = " + nomeTabela +
           "\n"
           "                                 and pro.codigoHierarquia_kv9 = rec.codigo and pro.tipo_informacao = "
           "'INC'\n"
           "                               limit 1;\n" +
           enviar("ALT", alteracao, "IDX_CAMPOS_UPDATE") + "                           else\n" +
           enviar("INC", insercao, "IDX_CAMPOS_INSERT") +
           "                           end if;\n"
           "                        end if;\n"
           "                     elsif deleting then\n"
           "                        select count(*) into contador\n"
           "                          from esocial_protocolo\n"
           "                         where tipo_informacao in ( 'INC', 'ALT' ) and tabela_kv9 = " +
           nomeTabela +
           "\n"
           "                           and trim( recibo ) is not null and trim( protocolo ) is not null\n"
           "                           and ( codigo_retorno >= '200' and codigo_retorno < '300' )\n"
           "                           and chave_kv9 = trim( ( " +
           velho +
           " )::text )\n"
           "                           and codigoHierarquia_kv9 = rec.codigo;\n"
           "                        if ( contador > 0 ) then\n"
           "                           " +
           levantar(20010) +
           "\n"
           "                        end if;\n"
           "                        for regId in ( select *\n"
           "                                         from esocial_protocolo\n"
           "                                        where chave_kv9 = trim( ( " +
           velho + " )::text ) and tabela_kv9 = " + nomeTabela +
           "\n"
           "                                          and codigoHierarquia_kv9 = rec.codigo and recibo is null )\n"
           "                           loop\n"
           "                              delete from esocial_protocolo\n"
           "                               where id_esocial = regId.id_esocial and tabela_eSocial = "
           "regId.tabela_eSocial;\n"
           "                              execute 'delete from ' || quote_ident( lower( regId.tabela_eSocial ) ) || "
           "' where kv9_id = $1' using regId.id_esocial;\n"
           "                           end loop;\n"
           "                        campos_afetados := " +
           pkg +
           ".getConst( 'IDX_CAMPOS_DELETE' );\n"
           "                     end if;\n" +
           registroTemporario + "                     CALL " + GetChamadaProcedure() +
           "\n"
           "                  end if;\n"
           "               end if;\n"
           "            end loop;\n"
           "      end if;\n"
           "   end if;\n"
           "   RETURN NULL;\n"
           "END;";
}
