/*
 * Keeps the report repository, folders in grupos_relatorios and templates in relatorios, and puts
 * the questions that go with changing it. Adding, renaming, deleting and the two Change methods
 * open a transaction, take the repository-wide lock, make their checks and confirm at the end; a
 * return before that leaves the transaction unconfirmed. The Move methods and DeleteFolderSemTrava
 * open no transaction and count on the caller's. FRecyclingItems, FShowMessages and FYesToAll
 * carry the mode of the running move through the recursion.
 */
#include "uRepositorioRelatorios.h"

#include "ADOConnection.h"
#include "InterfaceProgramas.h"
#include "Transacao.h"

#include <cstdlib>

namespace
{
// Names compare without regard to the case of A to Z only; accented letters compare as they stand.
constexpr const char* kMaiusculas = "'ABCDEFGHIJKLMNOPQRSTUVWXYZ'";
constexpr const char* kMinusculas = "'abcdefghijklmnopqrstuvwxyz'";

// The expression goes into the SQL as it stands, so it must be a column or a parameter such as $1,
// never a value from the user. Both sides of a comparison need it.
std::string dobrado(const std::string& expressao)
{
    return std::string("translate(") + expressao + ", " + kMaiusculas + ", " + kMinusculas + ")";
}

// The same folding as dobrado, for names compared in memory; the two must agree, or a name found
// free here would be taken in the database. "É" keeps its case, as its UTF-8 bytes lie outside A
// to Z.
std::string minusculasAZ(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Date-times are read as days since 30/12/1899, the program's own date-time.
constexpr const char* kDias = "extract(epoch from ({} - timestamp '1899-12-30')) / 86400";

// The epoch of the difference is in seconds, and 86400 make a day: 31/12/1899 12:00 lies 129600
// seconds after the start and gives 1.5.
std::string emDias(const std::string& coluna)
{
    std::string s = kDias;
    return s.replace(s.find("{}"), 2, coluna);
}

// Null turns into kPastaNenhuma unless the caller gives another value; that is how a folder
// without a parent is told from one under the root, id 0.
int inteiro(const TPgResult& r, int l, int c, int nulo = kPastaNenhuma)
{
    return r.nulo(l, c) ? nulo : std::atoi(r.valor(l, c));
}

std::string texto(int v)
{
    return std::to_string(v);
}

} // namespace

// Takes the icon number plus one. Up to 3 the number is the kind itself, 4 and 5 are the two
// folder icons, and higher ones, such as 6 for the plain report icon, are reports. The icon
// constants and the kinds must stay in step with this.
int GetTypeItem(int iconeMaisUm)
{
    if (iconeMaisUm < 4)
        return iconeMaisUm;
    if (iconeMaisUm == 4 || iconeMaisUm == 5)
        return kTipoPasta;
    return kTipoRelatorio;
}

// Only what follows the last dot counts, without regard to case: "folha.v2.CTM" is a code module.
// No extension, or an unknown one, gives a report.
int ItemTypeForTemplate(const std::string& arquivo)
{
    const auto ponto = arquivo.rfind('.');
    const std::string ext = ponto == std::string::npos ? "" : minusculasAZ(arquivo.substr(ponto + 1));
    if (ext == "ctm")
        return kTipoModuloCodigo;
    if (ext == "dtm")
        return kTipoModuloDados;
    return kTipoRelatorio;
}

// Compares descriptions without regard to the case of A to Z; an unknown one gives an empty code.
// The reverse, GetNomeModuloRepositorio, wants the code exactly.
std::string GetSiglaModulo(const std::string& descricao)
{
    const std::string procurada = minusculasAZ(descricao);
    for (const TModulo& m : MODULOS)
        if (minusculasAZ(m.nome) == procurada)
            return m.codigo;
    return "";
}

std::string GetNomeModuloRepositorio(const std::string& codigo)
{
    for (const TModulo& m : MODULOS)
        if (codigo == m.codigo)
            return m.nome;
    return "";
}

// --- dialogs -------------------------------------------------------------------------------------------------------

TDialogoRepositorio dialogoExcluirItem(const std::string& nome)
{
    return {"Confirmar Exclusão de Item", "Você tem certeza que deseja excluir '" + nome + "'?",
            TBotoesDialogo::SimNao};
}

TDialogoRepositorio dialogoExcluirItens(int quantidade)
{
    return {"Confirmar Exclusão de Múltiplos Itens",
            "Você tem certeza que deseja excluir estes " + texto(quantidade) + " itens?", TBotoesDialogo::SimNao};
}

TDialogoRepositorio dialogoReciclarItem(const std::string& nome)
{
    return {"Confirmar Exclusão de Item", "Você tem certeza que deseja enviar ' " + nome + " ' para a Lixeira ?",
            TBotoesDialogo::SimNao};
}

TDialogoRepositorio dialogoReciclarItens(int quantidade)
{
    return {"Confirmar Exclusão de Múltiplos Itens",
            "Você tem certeza que deseja enviar estes " + texto(quantidade) + " itens para a Lixeira ?",
            TBotoesDialogo::SimNao};
}

TDialogoRepositorio dialogoExcluirPasta(const std::string& nome)
{
    return {"Confirmar Exclusão de Pasta",
            "Você tem certeza que deseja remover a Pasta '" + nome + "' e mover o seu conteúdo para a Lixeira ?",
            TBotoesDialogo::SimNao};
}

TDialogoRepositorio dialogoExcluirPastas(int quantidade)
{
    return {"Confirmar Exclusão de Múltiplas Pastas",
            "Você tem certeza que deseja excluir estas " + texto(quantidade) +
                " pastas e mover o seu conteúdo para a Lixeira ?",
            TBotoesDialogo::SimNao};
}

TDialogoRepositorio dialogoSubstituirItem(const std::string& nome)
{
    return {"Confirmar Substituição de Item",
            "Esta pasta já contém um item chamado '" + nome + "'.\n\nVocê deseja substituir o item existente?",
            TBotoesDialogo::SimNaoCancelar};
}

TDialogoRepositorio dialogoSubstituirPasta(const std::string& nome)
{
    return {"Confirmar Substituição de Pasta",
            "Esta pasta já contém uma pasta chamada '" + nome +
                "'.\n\nSe os itens na pasta existente tiverem os mesmos nomes que os relatórios que você está "
                "movendo, você deseja substituir os itens existentes?",
            TBotoesDialogo::SimNaoCancelarTodos};
}

// ConfirmRenameFolder refuses a name for two reasons, and the text is chosen by testing the first
// again: empty, or else already taken.
TDialogoRepositorio dialogoRenomearPasta(const std::string& nomeAntigo, const std::string& novoNome)
{
    if (novoNome.empty())
        return {"Erro Renomeando a Pasta", "Você deve digitar um nome para a pasta.", TBotoesDialogo::Ok, true};
    return {"Erro Renomeando a Pasta",
            "Não é possível renomear '" + nomeAntigo +
                "': Já existe uma pasta com o nome especificado.\n\nEspecifique um nome diferente para a pasta.",
            TBotoesDialogo::Ok, true};
}

TDialogoRepositorio dialogoRenomearItem(const std::string& nomeAntigo, const std::string& novoNome)
{
    if (novoNome.empty())
        return {"Erro Renomeando o Item", "Você deve digitar um nome para o item.", TBotoesDialogo::Ok, true};
    return {"Erro Renomeando o Item",
            "Não é possível renomear '" + nomeAntigo +
                "': Já existe um item com o nome especificado.\n\nEspecifique um nome diferente para o item.",
            TBotoesDialogo::Ok, true};
}

TDialogoRepositorio dialogoRejeitarMoverPasta(const std::string& nome)
{
    return {"Erro Movendo a Pasta",
            "Não é possível mover '" + nome + "': A pasta de destino é igual à pasta de origem.", TBotoesDialogo::Ok,
            true};
}

TDialogoRepositorio dialogoRejeitarMoverItem(const std::string& nome)
{
    return {"Erro Renomeando o Item",
            "Não é possível mover '" + nome + "': A pasta de destino é igual à pasta de origem.", TBotoesDialogo::Ok,
            true};
}

TDialogoRepositorio dialogoPastaEmSubpasta(const std::string& nome)
{
    return {"Erro Movendo a Pasta",
            "Não é possível mover '" + nome + "': A pasta de destino é uma subpasta da pasta de origem.",
            TBotoesDialogo::Ok, true};
}

TDialogoRepositorio dialogoRelatorioSistemaMovido()
{
    return {"Atenção", "Relatório de sistema não pode ser alterado nem substituído", TBotoesDialogo::Ok, true};
}

// --- the wrapper ---------------------------------------------------------------------------------------------------

TppDsgExpWrapper::TppDsgExpWrapper(TADOConnection& conexao, TppDialogos dialogos)
    : fConexao(conexao), fDialogos(std::move(dialogos))
{
}

// Makes changes to the repository wait for one another, across connections. The lock lasts until
// the transaction ends, so it must be taken inside one and before the checks: otherwise two
// sessions could both find a name free and both store it.
void TppDsgExpWrapper::travar(TADOConnection& conexao)
{
    conexao.Execute("select pg_advisory_xact_lock(hashtext('quorinax: repositório de relatórios'))");
}

// Without a callback a notice is taken as read and a question is answered no, which stops the step
// it guards. Renames and moves ask with the lock held, so other changes wait while the callback
// runs.
TRespostaDialogo TppDsgExpWrapper::perguntar(const TDialogoRepositorio& d)
{
    if (fDialogos)
        return fDialogos(d);
    return d.botoes == TBotoesDialogo::Ok ? TRespostaDialogo::Ok : TRespostaDialogo::Nao;
}

// When several folders share the name, the lowest id wins. aFolderId may be null, and keeps its
// value when nothing is found.
bool TppDsgExpWrapper::LocateFolderRecord(const std::string& aFolderName, int aParentId, int* aFolderId)
{
    const std::string pai = texto(aParentId);
    const char* v[] = {aFolderName.c_str(), pai.c_str()};
    const TPgResult r = fConexao.executar("select id from grupos_relatorios where " + dobrado("nome") + " = " +
                                              dobrado("$1") + " and idGrupoPai = $2::integer order by id limit 1",
                                          2, v);
    if (r.linhas() == 0)
        return false;
    if (aFolderId)
        *aFolderId = inteiro(r, 0, 0);
    return true;
}

// A template is known by folder, kind and name together, so a report and a code module may share a
// name in one folder. The outputs may be null and stay untouched when nothing is found.
bool TppDsgExpWrapper::LocateItemRecord(const std::string& aItemName, int aItemType, int aFolderId, int* aItemId,
                                        bool* aSistema)
{
    const std::string pasta = texto(aFolderId), tipo = texto(aItemType);
    const char* v[] = {aItemName.c_str(), pasta.c_str(), tipo.c_str()};
    // A row without a kind was stored as a report.
    const TPgResult r = fConexao.executar("select id, sistema from relatorios where idGrupo = $2::integer and "
                                          "coalesce(tipo, 1) = $3::integer and " +
                                              dobrado("nome") + " = " + dobrado("$1") + " order by id limit 1",
                                          3, v);
    if (r.linhas() == 0)
        return false;
    if (aItemId)
        *aItemId = inteiro(r, 0, 0);
    if (aSistema)
        *aSistema = std::string_view(r.valor(0, 1)) == "1";
    return true;
}

std::string TppDsgExpWrapper::GetFolderName(int aFolderId)
{
    const std::string id = texto(aFolderId);
    const char* v[] = {id.c_str()};
    const TPgResult r = fConexao.executar("select nome from grupos_relatorios where id = $1::integer", 1, v);
    return r.linhas() ? r.valor(0, 0) : "";
}

// Answers kPastaNenhuma both for a missing folder and for one with a null parent. The changes
// below use it as the test that a folder exists; the root and the bin are told by their ids
// instead.
int TppDsgExpWrapper::GetParentId(int aFolderId)
{
    const std::string id = texto(aFolderId);
    const char* v[] = {id.c_str()};
    const TPgResult r = fConexao.executar("select idGrupoPai from grupos_relatorios where id = $1::integer", 1, v);
    return r.linhas() ? inteiro(r, 0, 0) : kPastaNenhuma;
}

bool TppDsgExpWrapper::PastaDeSistema(int aFolderId)
{
    const std::string id = texto(aFolderId);
    const char* v[] = {id.c_str()};
    const TPgResult r = fConexao.executar("select sistema from grupos_relatorios where id = $1::integer", 1, v);
    return r.linhas() && std::string_view(r.valor(0, 0)) == "1";
}

std::vector<TppFolderInfo> TppDsgExpWrapper::GetChildFolders(int aFolderId)
{
    const std::string id = texto(aFolderId);
    const char* v[] = {id.c_str()};
    const TPgResult r = fConexao.executar(
        "select nome, id, idGrupoPai from grupos_relatorios where idGrupoPai = $1::integer order by id", 1, v);
    std::vector<TppFolderInfo> lista;
    for (int l = 0; l < r.linhas(); ++l)
        lista.push_back({r.valor(l, 0), inteiro(r, l, 1), inteiro(r, l, 2)});
    return lista;
}

std::vector<TppFolderInfo> TppDsgExpWrapper::GetFolders()
{
    const TPgResult r = fConexao.executar("select nome, id, idGrupoPai from grupos_relatorios order by id");
    std::vector<TppFolderInfo> lista;
    for (int l = 0; l < r.linhas(); ++l)
        lista.push_back({r.valor(l, 0), inteiro(r, l, 1), inteiro(r, l, 2)});
    return lista;
}

// Appends the ancestors, nearest first, without the folder itself and without clearing aList. The
// walk also stops at an id without a row, so a root that has none is not listed: for folder 7
// under 3 under the root, aList gets 3 alone.
void TppDsgExpWrapper::GetParentFolders(int aFolderId, std::vector<TppFolderInfo>& aList)
{
    // A damaged tree (a cycle) must not make the walk endless: every folder is visited once at most.
    std::vector<int> vistos{aFolderId};
    int pai = GetParentId(aFolderId);
    while (pai != kPastaNenhuma)
    {
        for (int v : vistos)
            if (v == pai)
                return;
        vistos.push_back(pai);
        const std::string nome = GetFolderName(pai);
        const std::string id = texto(pai);
        const char* v[] = {id.c_str()};
        const TPgResult r = fConexao.executar("select idGrupoPai from grupos_relatorios where id = $1::integer", 1, v);
        if (r.linhas() == 0)
            return;
        const int avo = inteiro(r, 0, 0);
        aList.push_back({nome, pai, avo});
        pai = avo;
    }
}

// Kind 0 lists all kinds. A null kind counts as a report and a null size as 0; null dates leave
// Deleted or Modified at their default. System templates are included, marked by Sistema.
std::vector<TppItemInfo> TppDsgExpWrapper::GetItems(int aFolderId, int aItemType)
{
    const std::string pasta = texto(aFolderId), tipo = texto(aItemType);
    const char* v[] = {pasta.c_str(), tipo.c_str()};
    const TPgResult r =
        fConexao.executar("select " + emDias("dataExclusao") + ", idGrupo, id, " + emDias("dataAlteracao") +
                              ", nome, coalesce(tamanho, 0), coalesce(tipo, 1), sistema "
                              "from relatorios where idGrupo = $1::integer and ($2::integer = 0 or "
                              "coalesce(tipo, 1) = $2::integer) order by id",
                          2, v);
    std::vector<TppItemInfo> lista;
    for (int l = 0; l < r.linhas(); ++l)
    {
        TppItemInfo i;
        if (!r.nulo(l, 0))
            i.Deleted = TDateTime(std::atof(r.valor(l, 0)));
        i.FolderId = inteiro(r, l, 1);
        i.ItemId = inteiro(r, l, 2);
        if (!r.nulo(l, 3))
            i.Modified = TDateTime(std::atof(r.valor(l, 3)));
        i.Name = r.valor(l, 4);
        i.Size = inteiro(r, l, 5, 0);
        i.ItemType = inteiro(r, l, 6, kTipoRelatorio);
        i.Sistema = std::string_view(r.valor(l, 7)) == "1";
        lista.push_back(std::move(i));
    }
    return lista;
}

// A folder's own current name counts as taken too, which is why RenameFolder skips this test for a
// mere change of case.
bool TppDsgExpWrapper::ValidFolderName(int aParentId, const std::string& aFolderName)
{
    return !aFolderName.empty() && !LocateFolderRecord(aFolderName, aParentId);
}

bool TppDsgExpWrapper::ValidItemName(const std::string& aItemName, int aItemType, int aFolderId)
{
    return !aItemName.empty() && !LocateItemRecord(aItemName, aItemType, aFolderId);
}

// Gives "Nova Pasta", then "Nova Pasta (2)", "Nova Pasta (3)" and so on. The children are read
// once and compared in memory, and as they are finite the loop ends. The name is not reserved:
// AddFolder checks it again under the lock.
std::string TppDsgExpWrapper::GetNewFolderName(int aParentId)
{
    const std::vector<TppFolderInfo> filhas = GetChildFolders(aParentId);
    auto livre = [&](const std::string& nome) {
        for (const TppFolderInfo& f : filhas)
            if (minusculasAZ(f.Name) == minusculasAZ(nome))
                return false;
        return true;
    };
    const std::string padrao = "Nova Pasta";
    if (livre(padrao))
        return padrao;
    for (int n = 2;; ++n)
        if (const std::string nome = padrao + " (" + texto(n) + ")"; livre(nome))
            return nome;
}

// aFolderId is set to kPastaNenhuma first, so a refusal leaves no old id in it. Siblings may not
// share a name; the same name under another parent is allowed.
bool TppDsgExpWrapper::AddFolder(int aParentId, const std::string& aFolderName, int& aFolderId)
{
    aFolderId = kPastaNenhuma;
    TTransacao t(fConexao);
    travar(fConexao);
    // Only the root and existing folders hold folders; the bin never does.
    if (!ValidFolderName(aParentId, aFolderName) || aParentId == kPastaLixeira ||
        (aParentId != kPastaRaiz && GetParentId(aParentId) == kPastaNenhuma))
        return false;
    const std::string pai = texto(aParentId);
    const char* v[] = {aFolderName.c_str(), pai.c_str()};
    const char* kInserir = "insert into grupos_relatorios (nome, idGrupoPai) values ($1, $2::integer) returning id";
    TPgResult r = fConexao.executar(kInserir, 2, v);
    aFolderId = r.linhas() ? inteiro(r, 0, 0) : kPastaNenhuma;
    if (aFolderId == kPastaRaiz)
    {
        // The id 0 means the root: such a row is dropped and inserted once more.
        fConexao.Execute("delete from grupos_relatorios where id = 0");
        r = fConexao.executar(kInserir, 2, v);
        aFolderId = r.linhas() ? inteiro(r, 0, 0) : kPastaNenhuma;
    }
    t.confirmar();
    return aFolderId != kPastaNenhuma;
}

// A folder without a stored parent is refused. "Folha" to "FOLHA" goes straight to the update;
// "Folha" to "Ponto" must be free among the siblings, and an empty name is sent to the check to
// get its message.
bool TppDsgExpWrapper::RenameFolder(int aFolderId, const std::string& aNewName)
{
    TTransacao t(fConexao);
    travar(fConexao);
    const int pai = GetParentId(aFolderId);
    if (pai == kPastaNenhuma)
        return false;
    const std::string antigo = GetFolderName(aFolderId);
    // Changing only the case of its own name is not a collision.
    if (minusculasAZ(antigo) != minusculasAZ(aNewName) || aNewName.empty())
        if (!ConfirmRenameFolder(antigo, aNewName, pai))
            return false;
    const std::string id = texto(aFolderId);
    const char* v[] = {aNewName.c_str(), id.c_str()};
    fConexao.executar("update grupos_relatorios set nome = $1 where id = $2::integer", 2, v);
    t.confirmar();
    return true;
}

bool TppDsgExpWrapper::Rename(const std::string& aItemName, const std::string& aNewName, int aFolderId, int aItemType)
{
    TTransacao t(fConexao);
    travar(fConexao);
    int id = -1;
    if (!LocateItemRecord(aItemName, aItemType, aFolderId, &id))
        return false;
    if (minusculasAZ(aItemName) != minusculasAZ(aNewName) || aNewName.empty())
        if (!ConfirmRenameItem(aItemName, aNewName, aFolderId, aItemType))
            return false;
    const std::string sid = texto(id);
    const char* v[] = {aNewName.c_str(), sid.c_str()};
    fConexao.executar("update relatorios set nome = $1 where id = $2::integer", 2, v);
    t.confirmar();
    return true;
}

// Removes the row for good from whichever folder is named, and asks nothing: the caller has to
// confirm first.
bool TppDsgExpWrapper::Delete(const std::string& aItemName, int aItemType, int aFolderId)
{
    TTransacao t(fConexao);
    travar(fConexao);
    int id = -1;
    if (!LocateItemRecord(aItemName, aItemType, aFolderId, &id))
        return false;
    const std::string sid = texto(id);
    const char* v[] = {sid.c_str()};
    fConexao.executar("delete from relatorios where id = $1::integer", 1, v);
    t.confirmar();
    return true;
}

// Takes only the templates directly in the folder, system ones too; subfolders and the folder
// itself stay.
void TppDsgExpWrapper::DeleteItemsInFolder(int aFolderId)
{
    TTransacao t(fConexao);
    travar(fConexao);
    const std::string pasta = texto(aFolderId);
    const char* v[] = {pasta.c_str()};
    fConexao.executar("delete from relatorios where idGrupo = $1::integer", 1, v);
    t.confirmar();
}

bool TppDsgExpWrapper::DeleteFolder(int aFolderId)
{
    if (aFolderId == kPastaRaiz || aFolderId == kPastaLixeira)
        return false;
    TTransacao t(fConexao);
    travar(fConexao);
    const bool ok = DeleteFolderSemTrava(aFolderId);
    t.confirmar();
    return ok;
}

// Needs the caller's transaction and lock. Subfolders go first, then the templates, then the
// folder's row, so that none of them is left pointing at a deleted folder. Templates are deleted
// for good; to be kept they must be moved out before, as recycling does.
bool TppDsgExpWrapper::DeleteFolderSemTrava(int aFolderId)
{
    if (aFolderId == kPastaRaiz || aFolderId == kPastaLixeira)
        return false;
    // A folder stored as its own parent is its own child here, and would recurse without end.
    for (const TppFolderInfo& filha : GetChildFolders(aFolderId))
        if (filha.FolderId != aFolderId)
            DeleteFolderSemTrava(filha.FolderId);
    const std::string id = texto(aFolderId);
    const char* v[] = {id.c_str()};
    fConexao.executar("delete from relatorios where idGrupo = $1::integer", 1, v);
    fConexao.executar("delete from grupos_relatorios where id = $1::integer", 1, v);
    return true;
}

// Moves one template, first clearing a namesake of the same kind out of the destination. A system
// template there blocks the move with a notice; another is deleted after a yes, or without asking
// while FShowMessages is off. Into the bin the search is skipped, so several recycled templates
// may bear the same name.
bool TppDsgExpWrapper::MoveItemToFolder(const std::string& aItemName, int aItemType, int aNewFolderId, int aFolderId)
{
    if (!FRecyclingItems)
    {
        int colidente = -1;
        bool sistema = false;
        if (LocateItemRecord(aItemName, aItemType, aNewFolderId, &colidente, &sistema))
        {
            if (sistema)
            {
                perguntar(dialogoRelatorioSistemaMovido());
                return false;
            }
            const bool sim = !FShowMessages || perguntar(dialogoSubstituirItem(aItemName)) == TRespostaDialogo::Sim;
            if (!sim)
                return false;
            const std::string sid = texto(colidente);
            const char* v[] = {sid.c_str()};
            fConexao.executar("delete from relatorios where id = $1::integer", 1, v);
        }
    }
    int id = -1;
    if (!LocateItemRecord(aItemName, aItemType, aFolderId, &id))
        return false;
    const std::string sid = texto(id), pasta = texto(aNewFolderId);
    // The case has no else: a move that does not recycle sets dataExclusao to null, so a template
    // taken out of the bin loses its deletion time.
    const char* v[] = {sid.c_str(), pasta.c_str(), FRecyclingItems ? "1" : "0"};
    // Each recycled template keeps the time of its own move.
    fConexao.executar("update relatorios set idGrupo = $2::integer, dataExclusao = case when $3 = '1' then "
                      "localtimestamp(0) end where id = $1::integer",
                      3, v);
    return true;
}

// Replaces namesakes unasked, since the question about the folder has covered them, and puts the
// earlier setting back after. A template that cannot move does not stop the rest, but makes the
// answer false, so that a merge keeps the source folder.
bool TppDsgExpWrapper::MoveItemsToFolder(int aOldFolderId, int aNewFolderId)
{
    const bool antes = FShowMessages;
    FShowMessages = false;
    bool todos = true;
    for (const TppItemInfo& i : GetItems(aOldFolderId))
        if (!MoveItemToFolder(i.Name, i.ItemType, aNewFolderId, i.FolderId))
            todos = false;
    FShowMessages = antes;
    return todos;
}

bool TppDsgExpWrapper::MoveFoldersToFolder(int aOldFolderId, int aNewFolderId)
{
    bool todas = true;
    for (const TppFolderInfo& f : GetChildFolders(aOldFolderId))
        if (!MoveFolderToFolder(f.FolderId, aNewFolderId))
            todas = false;
    return todas;
}

// Moves a folder in one of three ways. Recycling dissolves it. Without a namesake at the
// destination a single update hangs it, content and all, under the new parent. With one, the two
// are merged: moving "RH" (5) onto "RH" (9) carries the content of 5 into 9 and then deletes 5.
bool TppDsgExpWrapper::MoveFolderToFolder(int aFolderId, int aNewParentId)
{
    const std::string nome = GetFolderName(aFolderId);
    if (FRecyclingItems)
    {
        // Recycling keeps the templates but not the folders: subfolders are dissolved first, then
        // this folder's own templates moved. The deletion comes last, since it would destroy
        // templates still inside.
        MoveFoldersToFolder(aFolderId, kPastaLixeira);
        MoveItemsToFolder(aFolderId, kPastaLixeira);
        DeleteFolderSemTrava(aFolderId);
        return true;
    }
    int colidente = kPastaNenhuma;
    if (!LocateFolderRecord(nome, aNewParentId, &colidente) && !nome.empty())
    {
        const std::string id = texto(aFolderId), pai = texto(aNewParentId);
        const char* v[] = {id.c_str(), pai.c_str()};
        return fConexao.executar("update grupos_relatorios set idGrupoPai = $2::integer where id = $1::integer", 2, v)
                   .afetadas() > 0;
    }
    // The namesake is the folder itself: it already stands under that parent.
    if (colidente == aFolderId)
        return false;
    // The question returns for each clashing subfolder further down until "yes to all" is
    // answered, which then holds for the rest of this move.
    if (!FYesToAll)
    {
        const TRespostaDialogo r = perguntar(dialogoSubstituirPasta(nome));
        if (r == TRespostaDialogo::SimParaTodos)
            FYesToAll = true;
        else if (r != TRespostaDialogo::Sim)
            return false;
    }
    const bool pastas = MoveFoldersToFolder(aFolderId, colidente);
    const bool itens = MoveItemsToFolder(aFolderId, colidente);
    // If anything was refused, the source folder stays with what is left in it; the answer is
    // still true, so what did move is confirmed.
    if (pastas && itens)
        DeleteFolderSemTrava(aFolderId);
    return true;
}

// Climbs from the possible descendant towards the root and looks for the folder on the way. A
// folder does not count as its own descendant.
bool TppDsgExpWrapper::EhDescendente(int aFolderId, int aPossivelDescendente)
{
    std::vector<TppFolderInfo> caminho;
    GetParentFolders(aPossivelDescendente, caminho);
    for (const TppFolderInfo& f : caminho)
        if (f.FolderId == aFolderId)
            return true;
    return false;
}

// mover runs before this returns, so the lambdas may capture the caller's locals by reference. The
// transaction belongs to the caller and is confirmed only when the move answers true.
bool TppDsgExpWrapper::moverConfirmando(TTransacao& t, bool reciclando, const std::function<bool()>& mover)
{
    // Recycling steers only this one move, also when it fails.
    struct Reciclagem
    {
        bool& f;
        ~Reciclagem() { f = false; }
    } guarda{FRecyclingItems};
    FRecyclingItems = reciclando;
    const bool ok = mover();
    if (ok)
        t.confirmar();
    return ok;
}

bool TppDsgExpWrapper::ChangeFolder(const std::string& aItemName, int aItemType, int aNewFolderId, int aFolderId)
{
    // A move into the same folder must stop here: MoveItemToFolder would find the template itself
    // as the namesake and could delete it.
    if (aNewFolderId == aFolderId)
    {
        perguntar(dialogoRejeitarMoverItem(aItemName));
        return false;
    }
    TTransacao t(fConexao);
    travar(fConexao);
    // Templates live in the root, the bin or an existing folder.
    if (aNewFolderId != kPastaRaiz && aNewFolderId != kPastaLixeira && GetParentId(aNewFolderId) == kPastaNenhuma)
        return false;
    FShowMessages = true;
    return moverConfirmando(t, aNewFolderId == kPastaLixeira,
                            [&] { return MoveItemToFolder(aItemName, aItemType, aNewFolderId, aFolderId); });
}

// Checks in turn that the folder is not its own target, that it is stored and neither root nor
// bin, and that a target other than those two exists and does not lie below it. Moving into the
// bin recycles the content and removes the folder.
bool TppDsgExpWrapper::ChangeParentFolder(int aFolderId, int aNewParentId)
{
    TTransacao t(fConexao);
    travar(fConexao);
    const std::string nome = GetFolderName(aFolderId);
    if (aFolderId == aNewParentId)
    {
        perguntar(dialogoRejeitarMoverPasta(nome));
        return false;
    }
    if (aFolderId == kPastaRaiz || aFolderId == kPastaLixeira || GetParentId(aFolderId) == kPastaNenhuma)
        return false;
    if (aNewParentId != kPastaRaiz && aNewParentId != kPastaLixeira)
    {
        if (GetParentId(aNewParentId) == kPastaNenhuma)
            return false;
        // Under one of its own descendants the folder would be cut off from the root.
        if (EhDescendente(aFolderId, aNewParentId))
        {
            perguntar(dialogoPastaEmSubpasta(nome));
            return false;
        }
    }
    // An earlier "yes to all" must not answer for this move.
    FYesToAll = false;
    return moverConfirmando(t, aNewParentId == kPastaLixeira,
                            [&] { return MoveFolderToFolder(aFolderId, aNewParentId); });
}

// --- questions -----------------------------------------------------------------------------------------------------

// An empty list asks nothing and answers no; one entry asks about it by name, several by their count.
bool TppDsgExpWrapper::confirmarLista(const std::vector<std::string>& nomes,
                                      TDialogoRepositorio (*um)(const std::string&), TDialogoRepositorio (*varios)(int))
{
    if (nomes.empty())
        return false;
    const TDialogoRepositorio d = nomes.size() == 1 ? um(nomes.front()) : varios(static_cast<int>(nomes.size()));
    return perguntar(d) == TRespostaDialogo::Sim;
}

bool TppDsgExpWrapper::ConfirmDeleteItem(const std::string& nome)
{
    return perguntar(dialogoExcluirItem(nome)) == TRespostaDialogo::Sim;
}

bool TppDsgExpWrapper::ConfirmDeleteItems(const std::vector<std::string>& nomes)
{
    return confirmarLista(nomes, dialogoExcluirItem, dialogoExcluirItens);
}

bool TppDsgExpWrapper::ConfirmDeleteFolder(const std::string& nome)
{
    return perguntar(dialogoExcluirPasta(nome)) == TRespostaDialogo::Sim;
}

bool TppDsgExpWrapper::ConfirmDeleteFolders(const std::vector<std::string>& nomes)
{
    return confirmarLista(nomes, dialogoExcluirPasta, dialogoExcluirPastas);
}

bool TppDsgExpWrapper::ConfirmRecycleItem(const std::string& nome)
{
    return perguntar(dialogoReciclarItem(nome)) == TRespostaDialogo::Sim;
}

// The wording follows the selection: one entry is asked about by name, as folder or template, and
// several folders alone get the folder text. A mix counts everything as items, so two folders and
// a report ask about "estes 3 itens".
bool TppDsgExpWrapper::ConfirmRecycleItems(const std::vector<std::pair<std::string, int>>& entradas)
{
    if (entradas.empty())
        return false;
    if (entradas.size() == 1)
        return entradas.front().second == kTipoPasta ? ConfirmDeleteFolder(entradas.front().first)
                                                     : ConfirmRecycleItem(entradas.front().first);
    std::vector<std::string> nomes;
    bool soPastas = true;
    for (const auto& [nome, tipo] : entradas)
    {
        nomes.push_back(nome);
        soPastas = soPastas && tipo == kTipoPasta;
    }
    if (soPastas)
        return ConfirmDeleteFolders(nomes);
    return perguntar(dialogoReciclarItens(static_cast<int>(entradas.size()))) == TRespostaDialogo::Sim;
}

// Answers true without asking when the name is free; otherwise shows the reason and answers false,
// whatever the reply to the notice.
bool TppDsgExpWrapper::ConfirmRenameFolder(const std::string& nomeAntigo, const std::string& novoNome, int aParentId)
{
    if (ValidFolderName(aParentId, novoNome))
        return true;
    perguntar(dialogoRenomearPasta(nomeAntigo, novoNome));
    return false;
}

bool TppDsgExpWrapper::ConfirmRenameItem(const std::string& nomeAntigo, const std::string& novoNome, int aFolderId,
                                         int aItemType)
{
    if (ValidItemName(novoNome, aItemType, aFolderId))
        return true;
    perguntar(dialogoRenomearItem(nomeAntigo, novoNome));
    return false;
}
