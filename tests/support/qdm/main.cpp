// The workflow server's stand-in as a program, for the demo and the browser tests:
//   qdm_standin --fixture ARQUIVO [--porta N]
// It listens on 127.0.0.1, prints "pronto PORTA" once it does and runs until it gets SIGINT or SIGTERM.
#include "ServidorQdm.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

int main(int argc, char** argv)
{
    std::string arquivo;
    int porta = 0;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (!std::strcmp(argv[i], "--fixture"))
            arquivo = argv[i + 1];
        else if (!std::strcmp(argv[i], "--porta"))
            porta = std::atoi(argv[i + 1]);
    }
    std::ifstream f(arquivo);
    if (arquivo.empty() || !f)
    {
        std::cerr << "uso: qdm_standin --fixture ARQUIVO [--porta N]\n";
        return 2;
    }
    const nlohmann::json fixture = nlohmann::json::parse(f, nullptr, false);
    if (fixture.is_discarded())
    {
        std::cerr << "qdm_standin: a fixture não é um JSON válido\n";
        return 2;
    }
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    TServidorQdm servidor(fixture);
    try
    {
        porta = servidor.iniciar(porta);
    }
    catch (const std::exception& e)
    {
        std::cerr << "qdm_standin: " << e.what() << "\n";
        return 1;
    }
    std::cout << "pronto " << porta << std::endl;
    int sinal = 0;
    sigwait(&sinais, &sinal);
    servidor.parar();
    return 0;
}
