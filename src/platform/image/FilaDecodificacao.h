#pragma once
// The decoding of pictures sent from outside, on threads of its own below the normal priority. One sent picture may
// cost its whole budget of work, seconds of a core; decoded on the workers that received them, a few at once took the
// processor from every page being rendered. Here the worker that received a picture waits for its decoding while the
// other workers keep the processor, and the waiting is bounded: a picture that finds the queue full, or its client
// address's share of it taken, is refused at once, and the person sends it again.
#include "VagasContadas.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TFilaDecodificacao
{
public:
    // `decodificadores` pictures are decoded at once; at most `maxNaFila` in all are being decoded or waiting, and at
    // most `maxPorEndereco` of those come from one client address.
    TFilaDecodificacao(size_t decodificadores, size_t maxNaFila, size_t maxPorEndereco);
    ~TFilaDecodificacao();
    TFilaDecodificacao(const TFilaDecodificacao&) = delete;
    TFilaDecodificacao& operator=(const TFilaDecodificacao&) = delete;

    // Runs `decodificar` on one of the queue's threads and waits until it ends, passing on what it throws; false,
    // without running it, when the queue is full or the address already has its share in it.
    bool Executar(const std::string& endereco, const std::function<void()>& decodificar);

    // Pictures taken and not finished yet, and those of them still waiting for a thread.
    size_t NaFila() const;
    size_t Esperando() const;

private:
    struct TPedido;
    void laco();

    TVagasContadas fVagas;
    mutable std::mutex fMutex;
    std::condition_variable fChegou;
    std::condition_variable fTerminou;
    std::deque<TPedido*> fEsperando;
    bool fParar = false;
    std::vector<std::thread> fThreads;
};

// The process's queue for photos, and for the check of the PDFs candidates attach (whose reader runs in a process of
// its own, waited for here): one at a time, three more waiting, two from one address (as many as the files one
// address may be sending at once).
inline constexpr size_t kDecodificadoresFoto = 1;
inline constexpr size_t kMaxFotosNaFila = 4;
inline constexpr size_t kMaxFotosPorEndereco = 2;
TFilaDecodificacao& FilaDecodificacao();
