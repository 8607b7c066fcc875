// The repository's rules on the real tables: names per parent without regard to case, the fixed folders, the recycle
// bin, replacing and merging with a system report in the way, the subtree move, the item list over the database and
// the bookkeeping of a save. Each test works inside a transaction that it rolls back.
#include "CatalogoTeste.h"
#include "EsquemaLido.h"
#include "PgTeste.h"
#include "Texto.h"
#include "uComandoRelatorio.h"
#include "uEncrypt.h"
#include "uExploradorRelatorios.h"
#include "uLoginRepositorio.h"
#include "uSalvarModelo.h"
#include "uVinculosRelatorio.h"

#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <latch>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace
{
// Runs a test on one connection with an open transaction. The repository under test, the insert
// helpers and the queries that check the result all use that connection, so they see each other's
// uncommitted rows and the rollback in TearDown removes them together. Dialogs never reach a user:
// the callback given to the repository records them in mostrados and answers from respostas.
class RepositorioBase : public PgTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Catalogo); }

    void SetUp() override
    {
        PgTeste::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be checked
        // here before a connection is opened.
        if (HasFatalFailure())
            return;
        c = conectar();
        c->BeginTrans();
        // The cases build their own tree: the templates the installer ships go for the test's transaction.
        c->Execute("delete from relatorios");
        c->Execute("delete from grupos_relatorios");
        // Each dialog is recorded before it is answered. One with only an Ok button takes nothing
        // from the queue; the others take the next queued answer, and Sim once the queue is empty.
        // With respostas = {Nao} the first question is declined and a second one accepted, so a
        // test queues only the answers that differ from Sim.
        repo = std::make_unique<TppDsgExpWrapper>(*c, [this](const TDialogoRepositorio& d) {
            mostrados.push_back(d);
            if (d.botoes == TBotoesDialogo::Ok)
                return TRespostaDialogo::Ok;
            if (respostas.empty())
                return TRespostaDialogo::Sim;
            const TRespostaDialogo r = respostas.front();
            respostas.pop_front();
            return r;
        });
    }
    void TearDown() override
    {
        // The repository was built on *c, so it goes before the connection. c is still null when
        // SetUp stopped early, hence the check before the rollback.
        repo.reset();
        if (c && c->InTransaction())
            c->RollbackTrans();
        c.reset();
        PgTeste::TearDown();
    }

    // First column of the first row as text. No row and a null value both give "<null>", so
    // neither can pass for an empty string.
    std::string um(const std::string& sql)
    {
        const TPgResult r = c->executar(sql);
        return r.linhas() && !r.nulo(0, 0) ? r.valor(0, 0) : "<null>";
    }
    // Inserts the row directly, without the name and place checks of AddFolder, so a test can set
    // up system folders and names that clash. Returns the new id.
    int pasta(const std::string& nome, int pai = kPastaRaiz, bool sistema = false)
    {
        // The parameter array holds bare pointers, so the converted number needs a named string
        // that lives until the query has run.
        const std::string p = std::to_string(pai);
        const char* v[] = {nome.c_str(), p.c_str(), sistema ? "1" : "0"};
        return std::atoi(c->executar("insert into grupos_relatorios (nome, idGrupoPai, sistema) values ($1, "
                                     "$2::integer, $3) returning id",
                                     3, v)
                             .valor(0, 0));
    }
    // tamanho is stored as given and has nothing to do with the content, which is just the name in
    // UTF-8. Size tests can therefore ask for 1500 without building 1500 bytes. Like pasta(), it
    // skips the repository's checks and can put an item straight into the bin.
    int item(const std::string& nome, int grupo, bool sistema = false, int tamanho = 10, int tipo = kTipoRelatorio)
    {
        const std::string g = std::to_string(grupo), t = std::to_string(tamanho), k = std::to_string(tipo);
        const char* v[] = {nome.c_str(), g.c_str(), sistema ? "1" : "0", t.c_str(), k.c_str()};
        return std::atoi(c->executar("insert into relatorios (nome, idGrupo, sistema, tamanho, tipo, relatorio, "
                                     "dataAlteracao) values ($1::text, $2::integer, $3, $4::integer, $5::integer, "
                                     "convert_to($1::text, 'UTF8'), localtimestamp(0)) returning id",
                                     5, v)
                             .valor(0, 0));
    }
    // The folder id as text, so it is compared with std::to_string or with a literal: "-2" is the
    // recycle bin and "0" the root.
    std::string grupoDe(int idItem)
    {
        return um("select idGrupo from relatorios where id = " + std::to_string(idItem));
    }
    // All dialogs since mostrados was last cleared, one "title: text" per entry. Tests search it
    // for a fragment; a test that expects a dialog to be absent has to count the earlier ones too.
    std::string textos() const
    {
        std::string t;
        for (const auto& d : mostrados)
            t += d.titulo + ": " + d.texto + "\n";
        return t;
    }

    std::unique_ptr<TADOConnection> c;
    std::unique_ptr<TppDsgExpWrapper> repo;
    std::vector<TDialogoRepositorio> mostrados;
    std::deque<TRespostaDialogo> respostas;
};

// The empty subclasses add no behaviour; they give each group of tests its own suite name over the
// same fixture.
class RepositorioDb : public RepositorioBase
{
};
class ListaItensDb : public RepositorioBase
{
};
class SalvarModeloDb : public RepositorioBase
{
};

// Two administrators at once need committed rows and connections of their own: a private schema.
class RepositorioConcorrenciaDb : public PgTeste
{
protected:
    static void SetUpTestSuite() { CatalogoTeste::instalar(); }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }
};
} // namespace

// Two threads, each with its own connection and repository, create the same folder name under the
// root. Exactly one must succeed, and the loser must get a plain false, not an exception. The race
// is run ten times with a fresh name, because a single round could pass by lucky timing.
TEST_F(RepositorioConcorrenciaDb, TwoAdministratorsCreatingOneNameAtOnceGetOneFolder)
{
    montarEsquemaLido(*admin, esquema, TEsquemaLido::Catalogo);
    // Used only to count afterwards. It opens no transaction, so each count sees what the threads
    // have committed by then.
    auto c = conectar();
    const auto responder = [](const TDialogoRepositorio&) { return TRespostaDialogo::Ok; };
    for (int rodada = 0; rodada < 10; ++rodada)
    {
        const std::string nome = "Modelos " + std::to_string(rodada);
        bool criou[2] = {false, false};
        std::string erros[2];
        // Both threads connect first and then wait here for each other, so the time taken to
        // connect does not separate the two AddFolder calls.
        std::latch largada(2);
        std::vector<std::thread> administradores;
        for (int k = 0; k < 2; ++k)
            administradores.emplace_back([&, k] {
                // An exception leaving a thread function would end the whole test program, so its
                // text is kept and checked after the join.
                try
                {
                    auto conexao = conectar();
                    TppDsgExpWrapper repositorio(*conexao, responder);
                    int id = 0;
                    largada.arrive_and_wait();
                    // The second spells the name in other capitals: still the same name.
                    criou[k] = repositorio.AddFolder(kPastaRaiz, k == 0 ? nome : UpperCase(nome), id);
                }
                catch (const std::exception& e)
                {
                    erros[k] = e.what();
                }
            });
        for (auto& t : administradores)
            t.join();
        EXPECT_EQ(erros[0] + erros[1], "") << nome;
        EXPECT_NE(criou[0], criou[1]) << nome;
        const std::string n = std::to_string(rodada);
        const char* v[] = {n.c_str()};
        // lower() makes both spellings count: "Modelos 3" and "MODELOS 3" each match 'modelos 3',
        // so a duplicate in other capitals would give 2.
        EXPECT_EQ(std::string(c->executar("select count(*) from grupos_relatorios where idGrupoPai = 0 and "
                                          "lower(nome) = 'modelos ' || $1",
                                          1, v)
                                  .valor(0, 0)),
                  "1")
            << nome;
    }
}

TEST_F(RepositorioDb, NamesAreUniquePerParentWithoutRegardToCase)
{
    const int recibos = pasta("Recibos");
    const int outra = pasta("Outra");
    pasta("Gestão", recibos);
    item("Recibo", recibos);
    // "gestão" is refused beside "Gestão" because only the plain letter G differs, while "GESTÃO"
    // passes because à and ã count as different letters. "Recibos" is free under outra, since
    // names are compared within one parent, and an empty name is never valid.
    struct Caso
    {
        int pai;
        std::string nome;
        bool valido;
    } casos[] = {
        {kPastaRaiz, "RECIBOS", false}, {kPastaRaiz, "recibos", false}, {outra, "Recibos", true},
        {recibos, "GESTÃO", true}, // accented letters compare as they stand
        {recibos, "gestão", false},     {kPastaRaiz, "", false},        {kPastaRaiz, "Novos", true},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(repo->ValidFolderName(k.pai, k.nome), k.valido) << k.nome << " em " << k.pai;

    // For an item, the clash depends on name, kind and folder together; changing the kind or the
    // folder frees the name.
    EXPECT_FALSE(repo->ValidItemName("RECIBO", kTipoRelatorio, recibos));
    EXPECT_TRUE(repo->ValidItemName("RECIBO", kTipoModuloCodigo, recibos)); // another kind does not collide
    EXPECT_TRUE(repo->ValidItemName("Recibo", kTipoRelatorio, outra));

    int id = 0;
    // id starts at 0, so finding kPastaNenhuma afterwards shows that a refused call overwrites it
    // instead of leaving it alone.
    EXPECT_FALSE(repo->AddFolder(kPastaRaiz, "OUTRA", id));
    EXPECT_EQ(id, kPastaNenhuma);
    EXPECT_FALSE(repo->AddFolder(kPastaLixeira, "Na lixeira", id)); // the bin never holds folders
    ASSERT_TRUE(repo->AddFolder(recibos, "Nova", id));
    EXPECT_EQ(repo->GetParentId(id), recibos);

    // Renames check the name inside the same lock: a taken name shows the error and changes nothing.
    EXPECT_FALSE(repo->RenameFolder(outra, "recibos"));
    EXPECT_NE(textos().find("Não é possível renomear 'Outra': Já existe uma pasta com o nome especificado."),
              std::string::npos);
    EXPECT_TRUE(repo->RenameFolder(outra, "OUTRA")); // its own name in other capitals is no collision
    EXPECT_EQ(repo->GetFolderName(outra), "OUTRA");
    item("Holerite", recibos);
    EXPECT_FALSE(repo->Rename("Holerite", "recibo", recibos, kTipoRelatorio));
    EXPECT_FALSE(repo->Rename("Holerite", "", recibos, kTipoRelatorio));
    EXPECT_NE(textos().find("Você deve digitar um nome para o item."), std::string::npos);
    // The item to rename is also looked up without regard to case: "holerite" finds the row stored
    // as "Holerite".
    EXPECT_TRUE(repo->Rename("holerite", "Contracheque", recibos, kTipoRelatorio));
}

// The first proposal carries no number and counting starts at 2. With the plain name, (2) and (3)
// taken, the last one in capitals, the next proposal is (4).
TEST_F(RepositorioDb, NewFolderNameSkipsTakenNamesIgnoringCase)
{
    const int p = pasta("Pai");
    EXPECT_EQ(repo->GetNewFolderName(p), "Nova Pasta");
    pasta("Nova Pasta", p);
    pasta("Nova Pasta (2)", p);
    pasta("NOVA PASTA (3)", p);
    EXPECT_EQ(repo->GetNewFolderName(p), "Nova Pasta (4)");
}

// The folder A is an ordinary destination, so a refused move can only be due to the fixed folder
// being moved. A under the root and the item in the bin then show that the refused calls removed
// nothing inside either folder.
TEST_F(RepositorioDb, RootAndBinAreNeverDeletedNorMoved)
{
    const int a = pasta("A");
    const int r = item("No lixo", kPastaLixeira);
    for (int fixa : {kPastaRaiz, kPastaLixeira})
    {
        EXPECT_FALSE(repo->DeleteFolder(fixa));
        EXPECT_FALSE(repo->ChangeParentFolder(fixa, a));
    }
    EXPECT_EQ(um("select count(*) from grupos_relatorios where id = " + std::to_string(a)), "1");
    EXPECT_EQ(grupoDe(r), "-2");
}

// Moving a folder to the bin does not keep the tree. The folder rows of the whole subtree are
// deleted and the items of every level land directly in the bin with a deletion time. Restoring is
// therefore an ordinary move of one item into a folder that exists now, not a return to its old
// place. Questions on the way are answered with Sim, as none is queued.
TEST_F(RepositorioDb, RecyclingASubtreeAndRestoringFromTheBin)
{
    const int a = pasta("A");
    const int b = pasta("B", a);
    const int cc = pasta("C", b);
    const int ia = item("Em A", a), ib = item("Em B", b), ic = item("Em C", cc);
    // Lies outside the recycled subtree and must stay at the root.
    const int fora = item("Fora", kPastaRaiz);

    ASSERT_TRUE(repo->ChangeParentFolder(a, kPastaLixeira));
    EXPECT_EQ(um("select count(*) from grupos_relatorios where id in (" + std::to_string(a) + "," + std::to_string(b) +
                 "," + std::to_string(cc) + ")"),
              "0");
    for (int i : {ia, ib, ic})
    {
        EXPECT_EQ(grupoDe(i), "-2");
        EXPECT_EQ(um("select dataExclusao is not null from relatorios where id = " + std::to_string(i)), "t");
    }
    EXPECT_EQ(grupoDe(fora), "0");

    // Restoring: out of the bin the deletion time is cleared.
    const int destino = pasta("Restaurados");
    // The destination comes before the source in this call; swapped, it would look for the item in
    // the wrong folder.
    ASSERT_TRUE(repo->ChangeFolder("em b", kTipoRelatorio, destino, kPastaLixeira));
    EXPECT_EQ(grupoDe(ib), std::to_string(destino));
    EXPECT_EQ(um("select dataExclusao is null from relatorios where id = " + std::to_string(ib)), "t");

    // An item moved onto its own folder is rejected with the move error.
    EXPECT_FALSE(repo->ChangeFolder("Em B", kTipoRelatorio, destino, destino));
    EXPECT_NE(textos().find("A pasta de destino é igual à pasta de origem."), std::string::npos);
}

// Moves "Recibo" into a folder that already holds "RECIBO". Only Sim on a user item goes through.
// In the system case Sim is queued as well, so the refusal comes from the item in the way and not
// from the answer.
TEST_F(RepositorioDb, ReplaceAndMergeWithSystemReportsInTheWay)
{
    struct Caso
    {
        const char* nome;
        bool sistema;
        TRespostaDialogo resposta;
        bool moveu;
        const char* texto; // expected among the dialogs shown
    } casos[] = {
        {"usuário, sim", false, TRespostaDialogo::Sim, true, "Esta pasta já contém um item chamado 'Recibo'."},
        {"usuário, não", false, TRespostaDialogo::Nao, false, "Você deseja substituir o item existente?"},
        {"usuário, cancelar", false, TRespostaDialogo::Cancelar, false, "Confirmar Substituição de Item"},
        {"sistema", true, TRespostaDialogo::Sim, false, "Relatório de sistema não pode ser alterado nem substituído"},
    };
    for (const Caso& k : casos)
    {
        SCOPED_TRACE(k.nome);
        // Emptied for each case, or the text of an earlier case could satisfy the search at the
        // end.
        mostrados.clear();
        respostas = {k.resposta};
        const int origem = pasta(std::string("Origem ") + k.nome), destino = pasta(std::string("Destino ") + k.nome);
        const int movido = item("Recibo", origem);
        const int existente = item("RECIBO", destino, k.sistema);
        EXPECT_EQ(repo->ChangeFolder("Recibo", kTipoRelatorio, destino, origem), k.moveu);
        EXPECT_EQ(grupoDe(movido), std::to_string(k.moveu ? destino : origem));
        // Replacing deletes the row that was in the way, while the moved item keeps its own id. A
        // refused move leaves both rows where they were.
        EXPECT_EQ(um("select count(*) from relatorios where id = " + std::to_string(existente)), k.moveu ? "0" : "1");
        EXPECT_NE(textos().find(k.texto), std::string::npos) << textos();
    }
}

// Moving a folder to a parent that has one of the same name merges the two after a single
// question. Items then move one by one: Holerite replaces its namesake, Novo just moves, and
// Férias stays behind because a system report holds its name. The call still returns true, so
// success does not mean that the source folder is gone.
TEST_F(RepositorioDb, FolderMergeReplacesWithoutAskingButKeepsTheSourceForASystemReport)
{
    const int destino = pasta("Destino");
    const int alvo = pasta("Mensal", destino);
    item("Holerite", alvo);
    const int sistemaAlvo = item("Férias", alvo, true);

    const int origem = pasta("Mensal");
    const int h = item("Holerite", origem), f = item("Férias", origem), n = item("Novo", origem);
    respostas = {TRespostaDialogo::Sim}; // the merge question
    ASSERT_TRUE(repo->ChangeParentFolder(origem, destino));
    EXPECT_EQ(textos().find("Confirmar Substituição de Item"), std::string::npos) << textos();
    EXPECT_NE(textos().find("Esta pasta já contém uma pasta chamada 'Mensal'."), std::string::npos);
    EXPECT_EQ(grupoDe(h), std::to_string(alvo));
    EXPECT_EQ(grupoDe(n), std::to_string(alvo));
    EXPECT_EQ(grupoDe(f), std::to_string(origem)); // the system report was in the way
    EXPECT_EQ(grupoDe(sistemaAlvo), std::to_string(alvo));
    EXPECT_EQ(repo->GetParentId(origem), kPastaRaiz); // kept, since not all moved

    // Declining the merge leaves the folder where it was.
    const int outra = pasta("Mensal", pasta("Terceira"));
    respostas = {TRespostaDialogo::Nao};
    EXPECT_FALSE(repo->ChangeParentFolder(outra, destino));
    EXPECT_NE(repo->GetParentId(outra), destino);
}

// With A > B > C, moving A into C would cut the branch off from the root. The check has to follow
// the whole chain of parents: C is two levels below A, so looking at the direct parent alone would
// miss it.
TEST_F(RepositorioDb, FolderIntoItsOwnSubtreeOrOntoItselfIsRefused)
{
    const int a = pasta("A");
    const int b = pasta("B", a);
    const int cc = pasta("C", b);
    EXPECT_FALSE(repo->ChangeParentFolder(a, cc));
    EXPECT_FALSE(repo->ChangeParentFolder(a, b));
    EXPECT_FALSE(repo->ChangeParentFolder(a, a));
    EXPECT_EQ(repo->GetParentId(a), kPastaRaiz);
    EXPECT_NE(textos().find("Não é possível mover 'A': A pasta de destino é uma subpasta da pasta de origem."),
              std::string::npos);
    EXPECT_NE(textos().find("Não é possível mover 'A': A pasta de destino é igual à pasta de origem."),
              std::string::npos);
    // The other way round is an ordinary move.
    EXPECT_TRUE(repo->ChangeParentFolder(cc, kPastaRaiz));
    // The path of a folder leaves out both the folder itself and the root, so B directly under A
    // gives just one entry.
    std::vector<TppFolderInfo> caminho;
    repo->GetParentFolders(b, caminho);
    ASSERT_EQ(caminho.size(), 1u);
    EXPECT_EQ(caminho[0].Name, "A");
}

// Covers the item list on real rows: what it counts with and without a selection, the order of its
// entries, and the icon and kind shown for system entries.
TEST_F(ListaItensDb, FoldersFirstAndTheSortModesOverTheDatabase)
{
    const int p = pasta("Pai");
    pasta("zeta", p);
    pasta("Alfa", p, true);
    item("b", p, false, 1500);
    item("a", p, false, 1000);
    item("c", p, false, 999);
    item("Sistema", p, true, 10, kTipoModuloCodigo);

    TppItemList lista(*repo);
    lista.SetFolderId(p);
    EXPECT_EQ(lista.SelectionCount(), 4); // the templates listed; folders are not counted
    // With nothing selected, the size adds the stored bytes exactly, here 3509. The sum for a
    // selection further down works differently.
    EXPECT_EQ(lista.SelectionSize(), 1500 + 1000 + 999 + 10);
    // Whatever the sort mode or its sign, the two folders have to stay in front of the items.
    for (int modo : {1, -1, 2, -2, 3, -3, 4, -4, 0})
    {
        lista.SetSortMode(modo);
        EXPECT_TRUE(lista.Entradas()[0].pasta() && lista.Entradas()[1].pasta()) << modo;
    }
    lista.SetSortMode(2);
    std::vector<std::string> ordem;
    for (const auto& e : lista.Entradas())
        ordem.push_back(e.Caption + "=" + e.Tamanho);
    // The size is shown in whole units of 1000 bytes, cut off: 999 gives 0KB, while 1000 and 1500
    // both give 1KB. The order follows the shown value and then the name, so c with 999 bytes
    // comes before Sistema with 10. Folders show no size.
    EXPECT_EQ(ordem, (std::vector<std::string>{"Alfa=", "zeta=", "c=0KB", "Sistema=0KB", "a=1KB", "b=1KB"}));
    EXPECT_EQ(lista.Entradas()[0].Icone, kIconePastaSistema);
    // A system code module shows the system-report icon and counts as a report.
    EXPECT_EQ(lista.Entradas()[3].Icone, kIconeRelatorioSistema);
    EXPECT_EQ(lista.Entradas()[3].tipo(), kTipoRelatorio);

    // The indexes refer to the current order, so these are the folder Alfa and the items a and b.
    // A selection does count folders, hence 3. Its size adds the shown kilobytes, 1 + 1 = 2000,
    // and not the 2500 bytes stored. A mixed selection contains folders without being all folders.
    lista.Selecionar({0, 4, 5});
    EXPECT_EQ(lista.SelectionCount(), 3);
    EXPECT_EQ(lista.SelectionSize(), 2000);
    EXPECT_TRUE(lista.FoldersInSelection());
    EXPECT_FALSE(lista.AllFolders());
}

// The same call does two things depending on the folder listed: in an ordinary folder it sends the
// entries to the bin, inside the bin it removes the rows for good. Either way one question covers
// the whole selection.
TEST_F(ListaItensDb, DeleteSelectionRecyclesOutsideAndDeletesInsideTheBin)
{
    const int p = pasta("Pai");
    pasta("F1", p);
    pasta("F2", p);
    const int t = item("T", p);
    TppItemList lista(*repo);
    lista.SetFolderId(p);
    lista.Selecionar({0, 1, 2});
    respostas = {TRespostaDialogo::Nao};
    EXPECT_FALSE(lista.DeleteSelection());
    EXPECT_EQ(lista.Entradas().size(), 3u);
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_EQ(mostrados[0].texto, "Você tem certeza que deseja enviar estes 3 itens para a Lixeira ?");

    // The queued Nao has been used up, so this time the question gets the default Sim.
    lista.Selecionar({0, 1, 2});
    ASSERT_TRUE(lista.DeleteSelection());
    EXPECT_TRUE(lista.Entradas().empty());
    // F1 and F2 were folders and leave nothing in the bin, so T is the only entry that the list
    // below can show.
    EXPECT_EQ(grupoDe(t), "-2");

    TppItemList lixeira(*repo);
    lixeira.SetFolderId(kPastaLixeira);
    EXPECT_FALSE(lixeira.RenomearEntrada(0, "Outro")); // no renaming inside the bin
    mostrados.clear();
    lixeira.Selecionar({0});
    ASSERT_TRUE(lixeira.DeleteSelection());
    // A single entry is asked about by name, while several are asked about by their number, as
    // above.
    EXPECT_EQ(mostrados.at(0).texto, "Você tem certeza que deseja excluir 'T'?");
    EXPECT_EQ(um("select count(*) from relatorios where id = " + std::to_string(t)), "0");

    mostrados.clear();
    // Makes sure that the bin has no rows, so the missing question below can only come from its
    // being empty.
    c->Execute("delete from relatorios where idGrupo = -2");
    EXPECT_FALSE(lixeira.EmptyRecycleBin()); // an empty bin asks nothing
    EXPECT_TRUE(mostrados.empty());
}

// Takes one template through insert, update, a refused system report and an empty save, checking
// the columns that each outcome writes or leaves alone.
TEST_F(SalvarModeloDb, BookkeepingOnInsertAndUpdateAndSystemReportsUntouched)
{
    const int p = pasta("Modelos");
    std::string bytes = "{\"format\":\"quorinax-report\"}";
    // The zero byte is added as a char, since appending a string literal would stop at it.
    // Together with \xff, which is not valid UTF-8, it shows up a save or read that treats the
    // template as text or cuts it at the first zero.
    bytes += '\0';
    bytes += "\xff\x01";
    TModeloSalvo m{"Holerite", p, kTipoRelatorio, bytes, "FP", "", "holerite.json", "ana"};
    int id = -1;
    ASSERT_EQ(salvarModeloRepositorio(*c, m, &id), TResultadoSalvar::Inserido);
    const std::string sid = std::to_string(id);
    EXPECT_EQ(um("select usuarioCriacao || '/' || usuarioAlteracao || '/' || modulo || '/' || tamanho || '/' || "
                 "nomeArquivo || '/' || sistema || mostraExplorador from relatorios where id = " +
                 sid),
              "ana/ana/FP/" + std::to_string(bytes.size()) + "/holerite.json/01");
    EXPECT_EQ(lerModeloRepositorio(*c, id), bytes);

    m.usuario = "bruno";
    // On an update the two empty fields differ: an empty modulo is stored as null, while an empty
    // nomeArquivo keeps the name already there. The creating user and the stored spelling
    // "Holerite" stay, usuarioAlteracao becomes bruno, and the size is 2, the length of "{}".
    m.modulo = "";
    m.nomeArquivo = "";
    m.dados = "{}";
    m.nome = "HOLERITE"; // the same row, found without regard to case
    int id2 = -1;
    ASSERT_EQ(salvarModeloRepositorio(*c, m, &id2), TResultadoSalvar::Atualizado);
    EXPECT_EQ(id2, id);
    EXPECT_EQ(um("select usuarioCriacao || '/' || usuarioAlteracao || '/' || coalesce(modulo, 'NULL') || '/' || "
                 "tamanho || '/' || nomeArquivo || '/' || nome from relatorios where id = " +
                 sid),
              "ana/bruno/NULL/2/holerite.json/Holerite");

    // A system report keeps its template and bookkeeping.
    const int s = item("Recibo oficial", p, true, 77);
    // One string over content, size, change time and user, taken before and after. The coalesce
    // matters because item() does not set the user: one null would make the whole concatenation
    // null, um() would return "<null>" both times, and the comparison would prove nothing.
    const std::string antes = um("select md5(relatorio) || tamanho || dataAlteracao || coalesce(usuarioAlteracao, '') "
                                 "from relatorios where id = " +
                                 std::to_string(s));
    m.nome = "recibo oficial";
    EXPECT_EQ(salvarModeloRepositorio(*c, m), TResultadoSalvar::SistemaRecusado);
    EXPECT_EQ(um("select md5(relatorio) || tamanho || dataAlteracao || coalesce(usuarioAlteracao, '') from relatorios "
                 "where id = " +
                 std::to_string(s)),
              antes);

    // A template without bytes is turned away before anything is written, so no row may appear
    // under the new name.
    m.dados.clear();
    m.nome = "Vazio";
    EXPECT_EQ(salvarModeloRepositorio(*c, m), TResultadoSalvar::Vazio);
    EXPECT_EQ(um("select count(*) from relatorios where nome = 'Vazio'"), "0");
}

// The flag tells opening (false) from saving (true). Opening needs a name that exists in the list
// for the given kind; saving accepts a free name, asks before replacing a user item and refuses a
// system one.
TEST_F(SalvarModeloDb, OpenAndSaveChecksOfTheDialog)
{
    const int p = pasta("Modelos");
    item("Recibo", p);
    item("Oficial", p, true);
    item("Modulo", p, false, 10, kTipoModuloCodigo);
    TppItemList lista(*repo);
    lista.SetFolderId(p);

    EXPECT_FALSE(confirmarFechamento(*repo, lista, false, "", kTipoRelatorio));
    EXPECT_TRUE(confirmarFechamento(*repo, lista, false, "recibo", kTipoRelatorio));
    EXPECT_FALSE(confirmarFechamento(*repo, lista, false, "Outro", kTipoRelatorio));
    EXPECT_EQ(mostrados.back().texto, "Item não encontrado: Outro");
    EXPECT_TRUE(confirmarFechamento(*repo, lista, true, "Modulo", kTipoRelatorio)); // another kind is no collision

    mostrados.clear();
    // Only the first question is declined. The second call with the same name finds the queue
    // empty, gets Sim and may close.
    respostas = {TRespostaDialogo::Nao};
    EXPECT_FALSE(confirmarFechamento(*repo, lista, true, "recibo", kTipoRelatorio));
    EXPECT_EQ(mostrados.back().texto, "recibo já existe.\nVocê deseja substituir?");
    EXPECT_TRUE(confirmarFechamento(*repo, lista, true, "recibo", kTipoRelatorio));
    // The default answer would be Sim, so this refusal shows that a system report cannot be
    // confirmed away.
    EXPECT_FALSE(confirmarFechamento(*repo, lista, true, "OFICIAL", kTipoRelatorio));
    EXPECT_EQ(mostrados.back().texto, "Não é possível substituir um relatório do sistema");
}

namespace
{
// Runs the import, export and login functions on the fixture's connection, so the rows they write
// vanish with the rollback. Files are outside the transaction, which is why this class makes and
// removes a folder of its own.
class ComandoRelatorioDb : public RepositorioBase
{
protected:
    void SetUp() override
    {
        // The base goes first: it prepares the connection and the test's transaction, and it may
        // have failed.
        RepositorioBase::SetUp();
        TDescricaoVinculo v;
        v.pipelines.push_back({"DBPipeline1", {"nome"}, {}});
        registrarVinculoRelatorio("TESTE_IMPORTAR", v);
        // The schema name and the process id together keep the folder apart from those of other
        // runs.
        pastaArquivos = std::filesystem::temp_directory_path() / ("qx_importar_" + esquema + std::to_string(getpid()));
        std::filesystem::create_directories(pastaArquivos);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(pastaArquivos);
        RepositorioBase::TearDown();
    }
    // Reads in binary and through stream buffer iterators, which skip no white space, so the
    // result can be compared byte for byte.
    static std::string ler(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // A user of the suite in a group, with the repository's right when asked.
    void usuario(const std::string& login, const std::string& senha, bool direito, const std::string& status = "A")
    {
        // Each user gets a group of their own, because the right is stored per group and must not
        // spread to the other users.
        const std::string grupo =
            c->executar("insert into grupos_usuario (nome) values ('Grupo " + login + "') returning id").valor(0, 0);
        // The password is converted to ANSI before it is encrypted, and the result goes back to
        // UTF-8 for the column. The login has to match this form, and a password with Ç tests
        // that, since such a letter has different bytes in the two encodings.
        const std::string gravada = AnsiParaUtf8(Criptografar(Utf8ParaAnsi(senha), getChaveCripto()));
        const char* v[] = {login.c_str(), grupo.c_str(), gravada.c_str(), status.c_str()};
        c->executar("insert into usuarios (nome, usuario, idGrupo, senha, status) values ($1, $1, $2::integer, $3, $4)",
                    4, v);
        // Without the right, the group still gets an access row, but for another routine. A login
        // that only looked for some access row would wrongly let the user in.
        const char* a[] = {grupo.c_str(), direito ? "repositorio_relatorios" : "outra_rotina"};
        c->executar("insert into grupos_acessos (idGrupo, rotina, operacao, codModulo, acesso) values ($1::integer, "
                    "$2, 'ACE', 'GR', '1')",
                    2, a);
    }
    std::filesystem::path pastaArquivos;
    std::ostringstream saida, erro;
};
} // namespace

// A template must come out of the database exactly as it went in, also after a second import that
// replaces it. The refusals on the way, an unknown folder, an existing name, a system report, a
// code module and a missing id, all return 1.
TEST_F(ComandoRelatorioDb, ExportThenImportGivesTheSameBytes)
{
    const int p = pasta("Portal");
    pasta("Cópias", p);
    // Bytes a text conversion would change: a carriage return, a tab, accents and no final line break.
    const std::string original =
        "{\"format\":\"quorinax-report\",\"version\":1,\r\n\t\"bands\":[{\"kind\":\"detail\","
        "\"height_mm\":5,\"elements\":[{\"x_mm\":0,\"y_mm\":0,"
        "\"width_mm\":50,\"height_mm\":5,\"type\":\"expression\",\"expression\":\"'Çé ' + nome\"}]}]}";
    const auto arquivo = pastaArquivos / "original.json";
    std::ofstream(arquivo, std::ios::binary) << original;
    // The folder is given as a path of names. "portal" finds "Portal", but "CÓPIAS" does not find
    // "Cópias", because Ó and ó count as different letters. The first import fails on that step
    // alone.
    TOpcoesImportar o{arquivo, "teste_importar", "portal/CÓPIAS", "Holerite", "Folha de pagamento", false};
    ASSERT_EQ(importarRelatorio(*c, o, "admin", saida, erro), 1) << "a folder name compares accents as they stand";
    SCOPED_TRACE(erro.str());
    EXPECT_NE(erro.str().find("Pasta não encontrada: portal/CÓPIAS"), std::string::npos);
    o.pasta = "portal/Cópias";
    ASSERT_EQ(importarRelatorio(*c, o, "admin", saida, erro), 0) << erro.str();
    const std::string id = um("select id from relatorios where nome = 'Holerite'");
    // The module is given by its full name and stored as the code FP; the query joins it to the
    // creating user.
    EXPECT_EQ(um("select modulo || usuarioCriacao from relatorios where id = " + id), "FPadmin");

    const auto exportado = pastaArquivos / "exportado.json";
    ASSERT_EQ(exportarRelatorio(*c, std::stoi(id), exportado, saida, erro), 0) << erro.str();
    EXPECT_EQ(ler(exportado), original);
    // A second import of the exported file, replacing, stores the same bytes again.
    o.arquivo = exportado;
    EXPECT_EQ(importarRelatorio(*c, o, "admin", saida, erro), 1); // exists, no --substituir
    EXPECT_NE(erro.str().find("Holerite já existe. Use --substituir para substituí-lo."), std::string::npos);
    o.substituir = true;
    ASSERT_EQ(importarRelatorio(*c, o, "outro", saida, erro), 0) << erro.str();
    // Exporting by the first id still works, so replacing wrote to the existing row and did not
    // create another.
    ASSERT_EQ(exportarRelatorio(*c, std::stoi(id), exportado, saida, erro), 0);
    EXPECT_EQ(ler(exportado), original);

    // A shipped template is never replaced; code modules and missing ids are not exported.
    item("Oficial", p, true);
    // substituir is still true here, so the refusal is due to the system report and not to a
    // missing option.
    o.nome = "OFICIAL";
    o.pasta = "Portal";
    erro.str("");
    EXPECT_EQ(importarRelatorio(*c, o, "admin", saida, erro), 1);
    EXPECT_NE(erro.str().find("Não é possível substituir um relatório de sistema"), std::string::npos);
    const int modulo = item("Código", p, false, 10, kTipoModuloCodigo);
    EXPECT_EQ(exportarRelatorio(*c, modulo, exportado, saida, erro), 1);
    EXPECT_EQ(exportarRelatorio(*c, 999999, exportado, saida, erro), 1);
}

// A layout the printing tells apart by the template's file name is stored under the document's own spelling, as
// the page stores it, so a copy of the vertical payslip prints as the vertical one.
TEST_F(ComandoRelatorioDb, ImportStoresTheFileNameOfTheLayoutsToldApartByIt)
{
    TDescricaoVinculo v;
    v.pipelines.push_back({"DBPipeline1", {"nome"}, {}});
    // The flag after the id list marks a document whose layouts are told apart by file name. The
    // fixture registers TESTE_IMPORTAR without it, which makes that document the counterexample
    // below.
    registrarVinculoRelatorio("TesteLayout", v, {{"idModeloReciboPag"}, true});
    pasta("Cópias");
    const auto arquivo = pastaArquivos / "layout.json";
    std::ofstream(arquivo, std::ios::binary)
        << "{\"format\":\"quorinax-report\",\"version\":1,\"bands\":[{\"kind\":\"detail\",\"height_mm\":5,"
           "\"elements\":[{\"x_mm\":0,\"y_mm\":0,\"width_mm\":50,\"height_mm\":5,\"type\":\"expression\","
           "\"expression\":\"nome\"}]}]}";
    // The document is typed in capitals, yet the row must hold "TesteLayout" as registered, not
    // the spelling from the command.
    TOpcoesImportar o{arquivo, "TESTELAYOUT", "Cópias", "Layout", "", false};
    ASSERT_EQ(importarRelatorio(*c, o, "admin", saida, erro), 0) << erro.str();
    o.documento = "teste_importar";
    o.nome = "Sem layout";
    ASSERT_EQ(importarRelatorio(*c, o, "admin", saida, erro), 0) << erro.str();
    // The query reads the whole table, which works because SetUp emptied it. The coalesce is
    // needed since string_agg skips nulls: without it "Sem layout" would disappear from the result
    // instead of showing "-".
    EXPECT_EQ(um("select string_agg(nome || ':' || coalesce(nomeArquivo, '-'), ',' order by nome) from relatorios"),
              "Layout:TesteLayout,Sem layout:-");
}

// Of the three users only ana meets every condition; bia lacks the right and caio has status I.
// Unlike folder and item names, the login is compared with its case, so "ANA" with the correct
// password is refused, as is a password in which only Ç became ç.
TEST_F(ComandoRelatorioDb, LoginNeedsAnActiveUserThePasswordAndTheRight)
{
    usuario("ana", "s3nh@-Çerta", true);
    usuario("bia", "s3nh@", false);
    usuario("caio", "s3nh@", true, "I");
    EXPECT_EQ(autenticarUsuarioRepositorio(*c, "ana", "s3nh@-Çerta"), "ana");
    const std::pair<const char*, const char*> recusados[] = {
        {"ana", "s3nh@-çerta"}, {"ana", ""}, {"ANA", "s3nh@-Çerta"}, {"bia", "s3nh@"},
        {"caio", "s3nh@"},      {"", ""},    {"ninguem", "x"},
    };
    // Every refusal gives the same empty result, so a caller cannot tell from it which condition
    // failed.
    for (auto [login, senha] : recusados)
        EXPECT_EQ(autenticarUsuarioRepositorio(*c, login, senha), std::nullopt) << login << "/" << senha;
}

namespace
{
class ExploradorDb : public RepositorioBase
{
};

// Draws the tree as text, one folder per line, indented by two spaces per level and with " *"
// after system folders. Children follow their parent directly in the order received, so one
// comparison checks nesting, order and the system mark.
std::string desenhar(const std::vector<TNoPasta>& nos, int nivel = 0)
{
    std::string s;
    for (const TNoPasta& n : nos)
        s += std::string(static_cast<size_t>(nivel) * 2, ' ') + n.texto + (n.sistema ? " *" : "") + "\n" +
             desenhar(n.filhos, nivel + 1);
    return s;
}
} // namespace

TEST_F(ExploradorDb, TreeTitleAndTheOptionsSystemEntriesNarrow)
{
    const int portal = pasta("Portal", kPastaRaiz, true);
    const int copias = pasta("cópias", portal);
    pasta("Antigos", copias);
    pasta("Beta");
    // A folder whose parent is gone hangs under "Todos", in the order of Portuguese names ("Órfã" before "Portal").
    c->Execute("insert into grupos_relatorios (nome, idGrupoPai) values ('Órfã', 987654)");
    EXPECT_EQ(desenhar(montarArvorePastas(*repo, kTodasOpcoesItem)),
              "Todos\n  Beta\n  Órfã\n  Portal *\n    cópias\n      Antigos\nLixeira\n");
    EXPECT_EQ(montarArvorePastas(*repo, ioAllowDesign | ioAllowNew).size(), 1u) << "no bin without delete";

    EXPECT_EQ(tituloConteudo(caminhoTitulo(*repo, repo->GetChildFolders(copias).at(0).FolderId)),
              " Conteúdo de Portal\\cópias\\Antigos");
    EXPECT_EQ(caminhoTitulo(*repo, kPastaRaiz), "Todos");
    EXPECT_EQ(caminhoTitulo(*repo, kPastaLixeira), "Lixeira");

    // A system folder allows nothing, but that does not pass down: cópias lies inside it and keeps
    // every option.
    EXPECT_EQ(opcoesPasta(*repo, portal), 0u);
    EXPECT_EQ(opcoesPasta(*repo, copias), kTodasOpcoesPasta);
    EXPECT_EQ(opcoesPasta(*repo, kPastaRaiz), kTodasOpcoesPasta);
    item("Livre", portal);
    const int sis = item("Sistema", portal, true);
    const int form = item("Formulario", portal);
    // Both items get a form, but only one is a system report. This separates the two limits: the
    // form alone leaves 31, and being a system report cuts that to 3, so the narrower limit wins.
    c->Execute("update relatorios set formulario = 'TFrmRecibo' where id in (" + std::to_string(sis) + "," +
               std::to_string(form) + ")");
    EXPECT_EQ(opcoesItem(*c, "LIVRE", portal), kTodasOpcoesItem);
    EXPECT_EQ(opcoesItem(*c, "Sistema", portal), 3u);
    EXPECT_EQ(opcoesItem(*c, "Formulario", portal), 31u);
    // A name that is not in the folder is not narrowed at all and gets the full set of options.
    EXPECT_EQ(opcoesItem(*c, "Nenhum", portal), kTodasOpcoesItem);
}
