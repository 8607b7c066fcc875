#include "FilaDecodificacao.h"

#include "PrioridadeThread.h"

#include <exception>

struct TFilaDecodificacao::TPedido
{
    const std::function<void()>* decodificar;
    std::exception_ptr erro;
    bool terminado = false;
};

TFilaDecodificacao::TFilaDecodificacao(size_t decodificadores, size_t maxNaFila, size_t maxPorEndereco)
    : fVagas(maxPorEndereco, maxNaFila)
{
    for (size_t i = 0; i < decodificadores; ++i)
        fThreads.emplace_back([this] { laco(); });
}

TFilaDecodificacao::~TFilaDecodificacao()
{
    {
        std::lock_guard lock(fMutex);
        fParar = true;
    }
    fChegou.notify_all();
    for (std::thread& t : fThreads)
        t.join();
}

bool TFilaDecodificacao::Executar(const std::string& endereco, const std::function<void()>& decodificar)
{
    TPedido pedido{&decodificar, nullptr};
    {
        std::unique_lock lock(fMutex);
        if (fParar)
            return false;
        const TVagasContadas::TVaga vaga = fVagas.Ocupar(endereco);
        if (!vaga)
            return false;
        fEsperando.push_back(&pedido);
        fChegou.notify_one();
        fTerminou.wait(lock, [&pedido] { return pedido.terminado; });
    }
    if (pedido.erro)
        std::rethrow_exception(pedido.erro);
    return true;
}

size_t TFilaDecodificacao::NaFila() const
{
    return fVagas.Ocupadas();
}

size_t TFilaDecodificacao::Esperando() const
{
    std::lock_guard lock(fMutex);
    return fEsperando.size();
}

void TFilaDecodificacao::laco()
{
    // The decoding takes only what the processor has left.
    rodarAbaixoDeTudo("qx-decodifica");
    std::unique_lock lock(fMutex);
    for (;;)
    {
        // Pictures already taken are decoded even once the queue stops: their senders are waiting for them.
        fChegou.wait(lock, [this] { return fParar || !fEsperando.empty(); });
        if (fEsperando.empty())
            return;
        TPedido* pedido = fEsperando.front();
        fEsperando.pop_front();
        lock.unlock();
        try
        {
            (*pedido->decodificar)();
        }
        catch (...)
        {
            // Whatever the decoding threw is the sender's, raised again on his thread.
            pedido->erro = std::current_exception();
        }
        lock.lock();
        pedido->terminado = true;
        fTerminou.notify_all();
    }
}

TFilaDecodificacao& FilaDecodificacao()
{
    static TFilaDecodificacao fila(kDecodificadoresFoto, kMaxFotosNaFila, kMaxFotosPorEndereco);
    return fila;
}
