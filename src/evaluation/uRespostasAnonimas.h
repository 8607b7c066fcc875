#pragma once
// The answers of anonymous surveys, held by the process until they can reach the database together with those of
// other respondents: nothing written at the moment a person answers (a row, a row version, a transaction id, a log
// record) may say what he answered. A survey's held answers are written, all in one transaction and in an order drawn
// at random, once at least `minimo()` respondents of it are held (the key `respostasPorLoteAnonimo` of the [web]
// section of WebConfig.ini, 5 when absent), once the survey is over (finished or cancelled, looked at every
// `intervaloPrazos` seconds of that section, 60 when absent), or when the portal stops cleanly. A passed deadline
// writes nothing: HR may move it back and forth, and a batch written at each pass would name its few people. A batch
// written at the survey's end or at the stop may hold a single person's answers; they are written all the same,
// since losing them is worse.
//
// While a person's answers are held, a PostgreSQL advisory lock on (survey, person) says so to every process: it
// leaves no row and no log record. The locks live on one connection of the holder's own, outside the pool: a pooled
// connection goes to whoever borrows it next and may be closed by the pool when idle, which would carry or drop the
// locks with it. That connection is opened when the first answer is held and closed once nothing is; a process that
// dies takes its locks and its held answers with it, and those people find the survey open again. The holder's
// connection is used under the holder's own lock and never waits for a pooled connection; the watcher of the
// surveys' ends and the stop, which run outside any request, read the clock and the surveys through it too.
#include "ADOConnection.h"
#include "DateTime.h"
#include "Variant.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// One row of the answers table, as the questionnaire engine filled it: null where the row has no value.
struct TRespostaRetida
{
    Variant idPergunta, aberta, valor, idOpcObjetiva, idOpcMultipla;
};

// Where a survey's answers go: the matrix of free rows, the answers table and the table of respondents, with their
// columns; the survey's own table (its `id` and `status`).
struct TPesquisaAnonima
{
    int idPesquisa = 0;
    std::string tabelaCadastro, tabelaMatriz, tabelaRespostas, tabelaAnonimo;
    std::string campoPesquisa, campoStatusMatriz, campoStatusAnonimo;
};

class TRespostasAnonimas
{
public:
    enum class TDesfecho
    {
        retida,       // held until others answer
        gravada,      // written now, with those held before
        jaRespondida, // the person answered already, or his answers are held here or by another process
        semMatriz     // no free matrix row is left for one more respondent
    };

    // The process's holder.
    static TRespostasAnonimas& processo();

    TRespostasAnonimas();
    ~TRespostasAnonimas();
    TRespostasAnonimas(const TRespostasAnonimas&) = delete;
    TRespostasAnonimas& operator=(const TRespostasAnonimas&) = delete;

    // Holds a person's answers (`hoje`: the date the matrix rows take when written). The person's lock is taken
    // first; his answers are written with the others' when the survey reaches its minimum.
    TDesfecho reter(const TPesquisaAnonima& pesquisa, int idPessoa, std::vector<TRespostaRetida> respostas,
                    TDateTime hoje);
    // True while some process holds the person's answers to the survey: read from the server's lock table through
    // the pool, without taking the lock.
    static bool retidaEmAlgumProcesso(const std::string& tabelaAnonimo, int idPesquisa, int idPessoa);
    // Writes everything held (a clean stop); a survey that cannot be written is reported on standard error.
    void gravarTodas();
    // Writes the held answers of the surveys that are over: finished or cancelled, whatever their deadline says
    // (`hoje`, the date the matrix rows take: the database's clock when absent). A survey that cannot be written stays
    // held and is tried again; its failure is reported once.
    void gravarEncerradas(std::optional<TDateTime> hoje = std::nullopt);
    static int minimo();
    // When held answers reach the database, as the survey's page tells the respondent.
    static std::string quandoGravadas();

private:
    struct TRespondente
    {
        int idPessoa = 0;
        std::vector<TRespostaRetida> respostas;
    };
    struct TLote
    {
        TPesquisaAnonima pesquisa;
        std::vector<TRespondente> respondentes;
    };

    TADOConnection& conexao();
    TDateTime agora();
    bool encerrada(const TPesquisaAnonima& pesquisa);
    void retravar();
    template <typename F> auto comConexao(F usar);
    void fecharSemRetidas();
    bool travar(const TPesquisaAnonima& pesquisa, int idPessoa);
    void destravar(const TPesquisaAnonima& pesquisa, const std::vector<int>& pessoas);
    void gravarLote(int idPesquisa, TDateTime hoje);
    // Writes and forgets every survey `escolher` picks (given its batch), by the clock `hoje` or the database's,
    // reporting a failure instead of raising it.
    template <typename F> void gravarEscolhidas(F escolher, std::optional<TDateTime> hoje, bool parando);
    void vigiarPrazos(std::stop_token parar);

    mutable std::mutex fTrava;
    std::map<int, TLote> fLotes;
    // The failure last reported for each survey whose answers the watcher could not write: said once, not every turn.
    std::map<int, std::string> fFalhasRelatadas;
    std::unique_ptr<TADOConnection> fConexao;
    std::condition_variable_any fAcordar;
    std::jthread fVigia;
};
