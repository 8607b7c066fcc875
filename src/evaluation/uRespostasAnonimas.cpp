#include "uRespostasAnonimas.h"

#include "ADOQuery.h"
#include "ApiUtil.h"
#include "CustomQuery.h"
#include "Formatacao.h"
#include "RespostasRetidas.h"
#include "Texto.h"
#include "Transacao.h"
#include "uConnection.h"
#include "uIniFile.h"
#include "uPoolConexao.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>

namespace
{
std::mt19937_64 sorteador()
{
    std::random_device fonte;
    return std::mt19937_64((uint64_t{fonte()} << 32) | fonte());
}

// The people as an array literal, for one statement over all of them.
std::string lista(const std::vector<int>& pessoas)
{
    std::string texto = "{";
    for (int p : pessoas)
        texto += (texto.size() > 1 ? "," : "") + std::to_string(p);
    return texto + "}";
}

// The [web] settings of the holder, read from the connection file again only when the file changed.
struct TAjustes
{
    int minimo = 5;
    std::chrono::seconds intervaloPrazos{60};
};

TAjustes ajustes()
{
    static std::mutex trava;
    static std::filesystem::path lido;
    static std::filesystem::file_time_type versao;
    static TAjustes guardados;
    const std::filesystem::path arquivo = CONNECTION_FILE();
    std::error_code erro;
    const auto agora = std::filesystem::last_write_time(arquivo, erro);
    std::lock_guard t(trava);
    if (!erro && arquivo == lido && agora == versao)
        return guardados;
    const TIniFile ini(arquivo);
    const auto inteiro = [&ini](const char* chave, int padrao) {
        return static_cast<int>(std::clamp<int64_t>(
            StrToIntDef(ini.ReadString("web", chave, std::to_string(padrao)), padrao), 1, 24 * 60 * 60));
    };
    guardados = {inteiro("respostasPorLoteAnonimo", 5), std::chrono::seconds(inteiro("intervaloPrazos", 60))};
    if (!erro)
        lido = arquivo, versao = agora;
    return guardados;
}

std::string pessoas(size_t n)
{
    return std::to_string(n) + (n == 1 ? " participante" : " participantes");
}
} // namespace

TRespostasAnonimas& TRespostasAnonimas::processo()
{
    static TRespostasAnonimas instancia;
    return instancia;
}

TRespostasAnonimas::TRespostasAnonimas() = default;

TRespostasAnonimas::~TRespostasAnonimas()
{
    if (fVigia.joinable())
    {
        fVigia.request_stop();
        fVigia.join();
    }
}

int TRespostasAnonimas::minimo()
{
    return ajustes().minimo;
}

std::string TRespostasAnonimas::quandoGravadas()
{
    const int n = minimo();
    return "quando " + pessoas(static_cast<size_t>(n)) + (n == 1 ? " tiver" : " tiverem") +
           " respondido, quando a pesquisa for finalizada ou quando o portal for encerrado";
}

TADOConnection& TRespostasAnonimas::conexao()
{
    if (fConexao && fConexao->Connected())
        return *fConexao;
    auto nova = std::make_unique<TADOConnection>();
    // The pool's settings, without a connection of the pool: the caller may hold none and must not wait for one, and
    // the watcher and the stop belong to no browser session.
    if (!wPoolConexao().conectarAvulsa(*nova))
        throw EPoolConexao("Não há conexão com o banco de dados para guardar as respostas da pesquisa");
    fConexao = std::move(nova);
    retravar();
    return *fConexao;
}

void TRespostasAnonimas::retravar()
{
    // A connection that dropped took the locks of the answers held with it: they are taken again on the new one. A
    // person whose lock another process holds now answered there, and his answers held here are dropped.
    for (auto lote = fLotes.begin(); lote != fLotes.end();)
    {
        std::erase_if(lote->second.respondentes,
                      [&](const TRespondente& r) { return !travar(lote->second.pesquisa, r.idPessoa); });
        lote = lote->second.respondentes.empty() ? fLotes.erase(lote) : std::next(lote);
    }
}

template <typename F> auto TRespostasAnonimas::comConexao(F usar)
{
    try
    {
        return usar();
    }
    catch (const EDatabaseError&)
    {
        // The server dropped the link (a restart, an ended backend): once more on a new connection, which takes the
        // held answers' locks again.
        if (!fConexao || fConexao->Connected())
            throw;
        return usar();
    }
}

TDateTime TRespostasAnonimas::agora()
{
    return comConexao([this] {
        TADOQuery q(&conexao());
        q.setSQL("select localtimestamp");
        q.Open();
        return q.Fields(0).AsDateTime();
    });
}

bool TRespostasAnonimas::encerrada(const TPesquisaAnonima& pesquisa)
{
    if (pesquisa.tabelaCadastro.empty())
        return false;
    return comConexao([&] {
        TADOQuery q(&conexao());
        q.setSQL("select status from " + pesquisa.tabelaCadastro + " where id = :pesquisa");
        q.ParamByName("pesquisa").setValue(Variant(int64_t{pesquisa.idPesquisa}));
        q.Open();
        // Finished or cancelled, or gone: nobody will answer it any more. A deadline, which HR moves both ways, ends
        // nothing.
        if (q.IsEmpty())
            return true;
        const std::string status = Trim(q.Fields(0).AsString());
        return status == "F" || status == "C";
    });
}

void TRespostasAnonimas::fecharSemRetidas()
{
    // Nothing held, no lock to keep: the connection goes, and with it anything its session might still hold.
    if (fLotes.empty())
        fConexao.reset();
}

bool TRespostasAnonimas::travar(const TPesquisaAnonima& pesquisa, int idPessoa)
{
    TADOQuery q(&conexao());
    q.setSQL("select pg_try_advisory_lock(" + sqlChaveRespostasRetidas(pesquisa.tabelaAnonimo, ":pesquisa", ":pessoa") +
             ")");
    q.ParamByName("pesquisa").setValue(Variant(int64_t{pesquisa.idPesquisa}));
    q.ParamByName("pessoa").setValue(Variant(int64_t{idPessoa}));
    q.Open();
    return q.Fields(0).AsBoolean();
}

void TRespostasAnonimas::destravar(const TPesquisaAnonima& pesquisa, const std::vector<int>& pessoas)
{
    if (pessoas.empty() || !fConexao || !fConexao->Connected())
        return;
    TADOQuery q(fConexao.get());
    q.setSQL("select count(pg_advisory_unlock(" + sqlChaveRespostasRetidas(pesquisa.tabelaAnonimo, ":pesquisa", "p") +
             ")) from unnest(cast(:pessoas as int[])) p");
    q.ParamByName("pesquisa").setValue(Variant(int64_t{pesquisa.idPesquisa}));
    q.ParamByName("pessoas").setValue(Variant(lista(pessoas)));
    q.Open();
}

bool TRespostasAnonimas::retidaEmAlgumProcesso(const std::string& tabelaAnonimo, int idPesquisa, int idPessoa)
{
    TExADOQuery q;
    q.setSQL("select count(*) where " + sqlRespostasRetidas(tabelaAnonimo, ":pesquisa", ":pessoa"));
    q.ParamByName("pesquisa").setValue(Variant(int64_t{idPesquisa}));
    q.ParamByName("pessoa").setValue(Variant(int64_t{idPessoa}));
    q.Open();
    return q.Fields(0).AsInteger() > 0;
}

TRespostasAnonimas::TDesfecho TRespostasAnonimas::reter(const TPesquisaAnonima& pesquisa, int idPessoa,
                                                        std::vector<TRespostaRetida> respostas, TDateTime hoje)
{
    const int minimoLote = minimo();
    std::lock_guard trava(fTrava);
    const auto retido = fLotes.find(pesquisa.idPesquisa);
    // The lock is the session's and a session takes its own lock again: another tab of this process is refused here.
    if (retido != fLotes.end() && std::any_of(retido->second.respondentes.begin(), retido->second.respondentes.end(),
                                              [idPessoa](const TRespondente& r) { return r.idPessoa == idPessoa; }))
        return TDesfecho::jaRespondida;
    bool travado = false;
    try
    {
        if (!(travado = comConexao([&] { return travar(pesquisa, idPessoa); })))
        {
            fecharSemRetidas();
            return TDesfecho::jaRespondida;
        }
        // Read under the lock: a process that wrote his answers marked him before it let his lock go.
        TADOQuery q(&conexao());
        q.setSQL("select (select count(*) from " + pesquisa.tabelaAnonimo + " where " + pesquisa.campoPesquisa +
                 " = :pesquisa and idPessoa = :pessoa and " + pesquisa.campoStatusAnonimo +
                 " = 3) respondida, (select count(*) from " + pesquisa.tabelaMatriz + " where " +
                 pesquisa.campoPesquisa + " = :pesquisa and " + pesquisa.campoStatusMatriz + " = 1) livres");
        q.ParamByName("pesquisa").setValue(Variant(int64_t{pesquisa.idPesquisa}));
        q.ParamByName("pessoa").setValue(Variant(int64_t{idPessoa}));
        q.Open();
        // Looked up again: a connection taken anew may have dropped answers held before.
        const auto lote = fLotes.find(pesquisa.idPesquisa);
        const size_t jaRetidas = lote == fLotes.end() ? 0 : lote->second.respondentes.size();
        TDesfecho recusa = TDesfecho::retida;
        if (q.FieldByName("respondida").AsInteger() > 0)
            recusa = TDesfecho::jaRespondida;
        else if (q.FieldByName("livres").AsInteger() <= static_cast<int64_t>(jaRetidas))
            recusa = TDesfecho::semMatriz;
        if (recusa != TDesfecho::retida)
        {
            destravar(pesquisa, {idPessoa});
            fecharSemRetidas();
            return recusa;
        }
    }
    catch (...)
    {
        if (travado)
        {
            try
            {
                destravar(pesquisa, {idPessoa});
            }
            catch (const std::exception&)
            {
                fConexao.reset(); // closing it frees the lock
            }
        }
        fecharSemRetidas();
        throw;
    }
    TLote& lote = fLotes[pesquisa.idPesquisa];
    lote.pesquisa = pesquisa;
    lote.respondentes.push_back({idPessoa, std::move(respostas)});
    if (!fVigia.joinable())
        fVigia = std::jthread([this](std::stop_token parar) { vigiarPrazos(parar); });
    if (static_cast<int>(lote.respondentes.size()) < minimoLote)
        return TDesfecho::retida;
    try
    {
        gravarLote(pesquisa.idPesquisa, hoje);
    }
    catch (const std::exception& e)
    {
        // His answers stay held with the others', written by a later answer, the survey's end or the stop.
        std::cerr << "quorinax: as respostas retidas da pesquisa " << pesquisa.idPesquisa
                  << " não foram gravadas agora: " << e.what() << std::endl;
        return TDesfecho::retida;
    }
    return TDesfecho::gravada;
}

void TRespostasAnonimas::gravarLote(int idPesquisa, TDateTime hoje)
{
    TLote& lote = fLotes.at(idPesquisa);
    const TPesquisaAnonima& p = lote.pesquisa;
    TADOConnection& c = conexao();
    auto sorte = sorteador();
    // Neither the order in which the people answered nor their order by person: the rows go in a drawn order, each
    // respondent's answers on a free matrix row drawn as well.
    std::vector<TRespondente*> ordem;
    for (TRespondente& r : lote.respondentes)
        ordem.push_back(&r);
    std::shuffle(ordem.begin(), ordem.end(), sorte);
    std::vector<int> gravados;
    {
        TTransacao transacao(c);
        TADOQuery livres(&c);
        livres.setSQL("select id from " + p.tabelaMatriz + " where " + p.campoPesquisa + " = :pesquisa and " +
                      p.campoStatusMatriz + " = 1 for update skip locked");
        livres.ParamByName("pesquisa").setValue(Variant(int64_t{idPesquisa}));
        livres.Open();
        std::vector<int> matrizes;
        for (livres.First(); !livres.Eof(); livres.Next())
            matrizes.push_back(static_cast<int>(livres.Fields(0).AsInteger()));
        std::shuffle(matrizes.begin(), matrizes.end(), sorte);
        // A person answered elsewhere while this process's lock on him was lost with its connection: his answers held
        // here are not written again.
        std::vector<int> todas;
        for (const TRespondente* r : ordem)
            todas.push_back(r->idPessoa);
        TADOQuery respondidas(&c);
        respondidas.setSQL("select idPessoa from " + p.tabelaAnonimo + " where " + p.campoPesquisa +
                           " = :pesquisa and " + p.campoStatusAnonimo +
                           " = 3 and idPessoa = any(cast(:pessoas as int[]))");
        respondidas.ParamByName("pesquisa").setValue(Variant(int64_t{idPesquisa}));
        respondidas.ParamByName("pessoas").setValue(Variant(lista(todas)));
        respondidas.Open();
        for (respondidas.First(); !respondidas.Eof(); respondidas.Next())
            std::erase_if(
                ordem, [id = respondidas.Fields(0).AsInteger()](const TRespondente* r) { return r->idPessoa == id; });
        TADOQuery marcar(&c);
        marcar.setSQL("update " + p.tabelaMatriz + " set " + p.campoStatusMatriz +
                      " = 3, dataResposta = :data where id = :id");
        TADOQuery inserir(&c);
        inserir.setSQL("insert into " + p.tabelaRespostas +
                       " (idMatriz, idPergunta, aberta, valor, idOpcObjetiva, idOpcMultipla) values (:matriz, "
                       ":pergunta, :aberta, :valor, :objetiva, :multipla)");
        // A respondent left without a free row (another process took the last ones) is not marked: he finds the
        // survey open again.
        for (size_t i = 0; i < ordem.size() && i < matrizes.size(); ++i)
        {
            marcar.ParamByName("data").setValue(Variant(DateOf(hoje)));
            marcar.ParamByName("id").setValue(Variant(int64_t{matrizes[i]}));
            marcar.ExecSQL();
            for (const TRespostaRetida& r : ordem[i]->respostas)
            {
                inserir.ParamByName("matriz").setValue(Variant(int64_t{matrizes[i]}));
                inserir.ParamByName("pergunta").setValue(r.idPergunta);
                inserir.ParamByName("aberta").setValue(r.aberta);
                inserir.ParamByName("valor").setValue(r.valor);
                inserir.ParamByName("objetiva").setValue(r.idOpcObjetiva);
                inserir.ParamByName("multipla").setValue(r.idOpcMultipla);
                inserir.ExecSQL();
            }
            gravados.push_back(ordem[i]->idPessoa);
        }
        // Every respondent's row of the survey is written again, in the order of the people, those of earlier
        // batches included; the people written now are marked only here. No row of theirs was touched before, so
        // neither a dead row version nor a log record of this transaction names one of them.
        TADOQuery regravar(&c);
        regravar.setSQL("with anteriores as (delete from " + p.tabelaAnonimo + " where " + p.campoPesquisa +
                        " = :pesquisa returning idPessoa, " + p.campoStatusAnonimo +
                        " as status, dataResposta), novos as (select distinct unnest(cast(:pessoas as int[])) "
                        "idPessoa) insert into " +
                        p.tabelaAnonimo + " (" + p.campoPesquisa + ", idPessoa, " + p.campoStatusAnonimo +
                        ", dataResposta) select :pesquisa, coalesce(a.idPessoa, n.idPessoa), case when n.idPessoa "
                        "is null then a.status else 3 end, a.dataResposta from anteriores a full join novos n on "
                        "n.idPessoa = a.idPessoa order by 2");
        regravar.ParamByName("pesquisa").setValue(Variant(int64_t{idPesquisa}));
        regravar.ParamByName("pessoas").setValue(Variant(lista(gravados)));
        regravar.ExecSQL();
        transacao.confirmar();
    }
    std::vector<int> pessoas;
    for (const TRespondente& r : lote.respondentes)
        pessoas.push_back(r.idPessoa);
    const TPesquisaAnonima pesquisa = p;
    fLotes.erase(idPesquisa);
    try
    {
        destravar(pesquisa, pessoas);
    }
    catch (const std::exception&)
    {
        fConexao.reset(); // closing it frees the locks
    }
    fecharSemRetidas();
}

template <typename F>
void TRespostasAnonimas::gravarEscolhidas(F escolher, std::optional<TDateTime> hoje, bool parando)
{
    std::lock_guard trava(fTrava);
    // A failure is said once per survey and error while the watcher retries it; at the stop the answers are lost.
    const auto relatar = [&](int id, const std::string& erro) {
        const std::string retidas = pessoas(fLotes.at(id).respondentes.size());
        if (parando)
            std::cerr << "quorinax: as respostas de " << retidas << " retidas para a pesquisa " << id
                      << " foram perdidas ao encerrar o portal: " << erro << std::endl;
        else if (auto [relatada, nova] = fFalhasRelatadas.try_emplace(id, erro); nova || relatada->second != erro)
        {
            relatada->second = erro;
            std::cerr << "quorinax: as respostas de " << retidas << " retidas para a pesquisa " << id
                      << " não foram gravadas; o portal tenta de novo a cada " << ajustes().intervaloPrazos.count()
                      << " s e ao encerrar: " << erro << std::endl;
        }
    };
    std::vector<int> escolhidas;
    try
    {
        if (!hoje && !fLotes.empty())
            hoje = agora();
        for (const auto& [id, lote] : fLotes)
            if (escolher(lote))
                escolhidas.push_back(id);
    }
    catch (const std::exception& e)
    {
        // Without the database's clock or the surveys' status nothing is chosen; a stop tries every survey all the same.
        escolhidas.clear();
        for (const auto& [id, lote] : fLotes)
            if (parando)
                escolhidas.push_back(id);
            else
                relatar(id, e.what());
        if (!parando)
            return;
    }
    for (int id : escolhidas)
        try
        {
            gravarLote(id, hoje.value_or(Now()));
            if (fFalhasRelatadas.erase(id))
                std::cerr << "quorinax: as respostas retidas da pesquisa " << id << " foram gravadas." << std::endl;
        }
        catch (const std::exception& e)
        {
            relatar(id, e.what());
        }
}

void TRespostasAnonimas::gravarTodas()
{
    if (fVigia.joinable())
    {
        fVigia.request_stop();
        fVigia.join();
    }
    gravarEscolhidas([](const TLote&) { return true; }, std::nullopt, true);
}

void TRespostasAnonimas::gravarEncerradas(std::optional<TDateTime> hoje)
{
    gravarEscolhidas([this](const TLote& lote) { return encerrada(lote.pesquisa); }, hoje, false);
}

void TRespostasAnonimas::vigiarPrazos(std::stop_token parar)
{
    std::mutex espera;
    while (!parar.stop_requested())
    {
        {
            std::unique_lock t(espera);
            fAcordar.wait_for(t, parar, ajustes().intervaloPrazos, [] { return false; });
        }
        if (parar.stop_requested())
            return;
        gravarEncerradas();
    }
}
