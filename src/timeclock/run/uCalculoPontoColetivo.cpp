#include "uCalculoPontoColetivo.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "DataSet.h"
#include "funcoesBanco.h"
#include "uCalculoPonto.h"
#include "uExceptionProcessoPonto.h"
#include "uPoolConexao.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <sched.h>
#include <thread>

namespace
{
// A connection of the run's own, with the pool's settings: the pool's are lent to requests, and the run may outlast
// many of them.
void abrirConexao(TADOConnection& conexao)
{
    if (!wPoolConexao().conectarAvulsa(conexao))
        throw EPoolConexao("Não há conexão com o banco de dados para o processamento do ponto");
}

// The database server's date and time, which every part takes as its own.
TDateTime dataHoraServidor(TADOConnection& conexao)
{
    TADOQuery q(&conexao);
    q.setSQL("select localtimestamp");
    q.Open();
    return q.Fields(0).AsDateTime();
}

// A part waits on another's row lock only if the other part is waiting for all parts to end: a lock that does not
// come in this time ends the parts, and the run goes again on one connection.
constexpr const char* ESPERA_TRAVA_PARTE = "set lock_timeout = '5s'";
constexpr const char* SQLSTATE_TRAVA = "55P03";
} // namespace

TCalculoPontoColetivo::TCalculoPontoColetivo(int idPeriodo, TDateTime dataInicio, TDateTime dataFim)
    : fIdPeriodo(idPeriodo), fDataInicio(dataInicio), fDataFim(dataFim)
{
    cpu_set_t nucleos;
    CPU_ZERO(&nucleos);
    if (sched_getaffinity(0, sizeof nucleos, &nucleos) == 0)
        fPartes = std::clamp(CPU_COUNT(&nucleos), 1, MAX_PARTES);
}

TCalculoPontoColetivo::~TCalculoPontoColetivo()
{
    encerrarThread();
}

void TCalculoPontoColetivo::setPartes(int partes)
{
    fPartes = std::clamp(partes, 1, MAX_PARTES);
}

void TCalculoPontoColetivo::Execute()
{
    try
    {
        if (fPartes <= 1 || !executarEmPartes())
            executarInteiro();
    }
    catch (const std::exception& e)
    {
        fFalha = e.what();
        if (fFalha.empty())
            fFalha = "Falha no processamento do ponto";
    }
}

void TCalculoPontoColetivo::executarInteiro()
{
    TADOConnection conexao;
    abrirConexao(conexao);
    TCalculoPonto calculo(conexao, fIdPeriodo, fDataInicio, fDataFim);
    if (OnProgress)
        calculo.setOnProgress(OnProgress);
    if (fUltimoDia)
        calculo.setUltimoDiaProcessado(*fUltimoDia);
    try
    {
        calculo.processar();
    }
    catch (...)
    {
        fErros = calculo.getErros();
        fAdvertencias = calculo.getAdvertencias();
        throw;
    }
    fErros = calculo.getErros();
    fAdvertencias = calculo.getAdvertencias();
}

bool TCalculoPontoColetivo::executarEmPartes()
{
    const int partes = fPartes;
    // The whole run holds the collective lock, as a run on one connection does.
    iniciarProcessamentoPonto(false, fIdPeriodo, 0);
    const std::string trava = "processamento_ponto_" + std::to_string(fIdPeriodo);
    struct TParte
    {
        TADOConnection conexao;
        std::unique_ptr<TCalculoPonto> calculo;
        std::string falha;
        bool travaOutraParte = false;
        bool falhaPropria = false;
        int feitos = 0;
        int total = 0;
    };
    std::vector<TParte> lista(static_cast<size_t>(partes));
    std::mutex mutex;
    std::condition_variable mudou;
    int prontas = 0;     // parts that did their work or failed
    bool falhou = false; // a part failed
    bool decidido = false;
    bool confirmar = false;
    const auto progresso = [&](size_t k, int feitos, int total) {
        std::lock_guard trava(mutex);
        lista[k].feitos = feitos;
        lista[k].total = total;
        int soma = 0, somaTotal = 0;
        for (const TParte& p : lista)
            soma += p.feitos, somaTotal += p.total;
        if (OnProgress)
            OnProgress(soma, somaTotal);
    };
    try
    {
        TADOConnection conexao;
        abrirConexao(conexao);
        const TDateTime servidor = dataHoraServidor(conexao);
        for (TParte& p : lista)
        {
            abrirConexao(p.conexao);
            p.conexao.Execute(ESPERA_TRAVA_PARTE);
        }
        std::vector<std::thread> threads;
        for (size_t k = 0; k < lista.size(); ++k)
            threads.emplace_back([&, k] {
                TParte& p = lista[k];
                try
                {
                    p.calculo = std::make_unique<TCalculoPonto>(p.conexao, fIdPeriodo, fDataInicio, fDataFim);
                    p.calculo->setOnProgress([&, k](int feitos, int total) { progresso(k, feitos, total); });
                    p.calculo->setParteColetiva(static_cast<int>(k), partes, servidor, [&] {
                        std::unique_lock trava(mutex);
                        ++prontas;
                        mudou.notify_all();
                        mudou.wait(trava, [&] { return decidido; });
                        return confirmar;
                    });
                    if (fUltimoDia)
                        p.calculo->setUltimoDiaProcessado(*fUltimoDia);
                    p.calculo->processar();
                }
                catch (const std::exception& e)
                {
                    const auto* banco = dynamic_cast<const EDatabaseError*>(&e);
                    std::lock_guard trava(mutex);
                    p.falha = e.what();
                    p.travaOutraParte = banco && banco->sqlState() == SQLSTATE_TRAVA;
                    if (!decidido)
                    {
                        // It failed before its work was done; a part that failed when told to undo its work was
                        // counted already.
                        falhou = true;
                        p.falhaPropria = true;
                        ++prontas;
                        mudou.notify_all();
                    }
                }
            });
        {
            std::unique_lock trava(mutex);
            mudou.wait(trava, [&] { return prontas == partes; });
            confirmar = !falhou;
            if (confirmar)
            {
                // The periods that a part found with review are marked by one part, inside its transaction.
                std::set<int> periodos;
                for (const TParte& p : lista)
                    periodos.insert(p.calculo->getPeriodosCritica().begin(), p.calculo->getPeriodosCritica().end());
                try
                {
                    for (const int id : periodos)
                        lista.front().conexao.executar("update pt_periodos set processadoCritica = '1' where id = " +
                                                       std::to_string(id));
                }
                catch (const std::exception& e)
                {
                    confirmar = false;
                    lista.front().falha = e.what();
                }
            }
            decidido = true;
            mudou.notify_all();
        }
        for (std::thread& t : threads)
            t.join();
    }
    catch (...)
    {
        finalizarProcessamento(trava);
        throw;
    }
    finalizarProcessamento(trava);

    if (std::any_of(lista.begin(), lista.end(), [](const TParte& p) { return p.travaOutraParte; }))
        return false; // two parts met on a row: the run goes again on one connection
    std::vector<const TCalculoPonto*> calculos;
    for (const TParte& p : lista)
        if (p.calculo)
            calculos.push_back(p.calculo.get());
    if (!falhou && confirmar)
    {
        juntarCriticas(calculos, lista.front().conexao);
        return true;
    }
    // The failure of the part that failed first, with its lists.
    const auto primeira = std::find_if(lista.begin(), lista.end(), [&](const TParte& p) { return p.falhaPropria; });
    const TParte& falha = primeira != lista.end() ? *primeira : lista.front();
    if (falha.calculo)
    {
        fErros = falha.calculo->getErros();
        fAdvertencias = falha.calculo->getAdvertencias();
    }
    throw EBaseException(falha.falha.empty() ? "Falha no processamento do ponto" : falha.falha);
}

void TCalculoPontoColetivo::juntarCriticas(const std::vector<const TCalculoPonto*>& calculos, TADOConnection& conexao)
{
    // Each person's lines, in the order the people would have been calculated on one connection, then what each
    // part added after its people.
    std::map<int, std::vector<std::pair<size_t, size_t>>> trechos; // person: (part, person's place in the part)
    std::string ids;
    for (size_t k = 0; k < calculos.size(); ++k)
    {
        const auto& lista = calculos[k]->getTrechos();
        for (size_t i = 0; i < lista.size(); ++i)
        {
            auto& daPessoa = trechos[lista[i].idPessoa];
            if (daPessoa.empty())
                ids += (ids.empty() ? "" : ",") + std::to_string(lista[i].idPessoa);
            daPessoa.emplace_back(k, i);
        }
    }
    std::vector<int> ordem;
    if (!trechos.empty())
    {
        const std::string coluna = calculos.front()->colunaOrdemPessoas();
        const std::string lista = "{" + ids + "}";
        const char* valores[] = {lista.c_str()};
        const TPgResult r = conexao.executar("select p.id from pessoas p where p.id = any( $1::int[] ) order by " +
                                                 (coluna.empty() ? std::string() : coluna + ", ") + "p.id",
                                             1, valores);
        for (int i = 0; i < r.linhas(); ++i)
            ordem.push_back(std::stoi(r.valor(i, 0)));
    }
    fErros.clear();
    fAdvertencias.clear();
    const auto copiar = [&](const TCalculoPonto& c, size_t de, size_t ate, size_t deAdv, size_t ateAdv) {
        fErros.insert(fErros.end(), c.getErros().begin() + static_cast<long>(de),
                      c.getErros().begin() + static_cast<long>(ate));
        fAdvertencias.insert(fAdvertencias.end(), c.getAdvertencias().begin() + static_cast<long>(deAdv),
                             c.getAdvertencias().begin() + static_cast<long>(ateAdv));
    };
    for (const int id : ordem)
        for (const auto& [k, i] : trechos[id])
        {
            const auto& lista = calculos[k]->getTrechos();
            copiar(*calculos[k], i ? lista[i - 1].fimErros : 0, lista[i].fimErros, i ? lista[i - 1].fimAdvertencias : 0,
                   lista[i].fimAdvertencias);
        }
    for (const TCalculoPonto* c : calculos)
    {
        const auto& lista = c->getTrechos();
        copiar(*c, lista.empty() ? 0 : lista.back().fimErros, c->getErros().size(),
               lista.empty() ? 0 : lista.back().fimAdvertencias, c->getAdvertencias().size());
    }
}
