// quorinax: the one program of the portal. Each command is a verb on the command line.
#include "ComandoDb.h"
#include "ComandoRelatorio.h"
#include "Serve.h"
#include "uAplicacao.h"

#include <iostream>
#include <string_view>

namespace
{

constexpr const char* kUso = "uso: quorinax <comando>\n"
                             "  version            mostra a versão\n"
                             "  db init|upgrade    cria ou completa o schema do banco\n"
                             "  db demo            carrega a empresa de demonstração\n"
                             "  db config          grava o WebConfig.ini da conexão\n"
                             "  report listar|exportar|importar|validar|dicionario\n"
                             "                     o repositório de modelos de relatório\n"
                             "  serve [--config ARQUIVO] [--port N]\n"
                             "                     atende o portal por HTTP\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << kUso;
        return 2;
    }
    std::string_view command = argv[1];
    if (command == "--help" || command == "-h" || command == "help")
    {
        std::cout << kUso;
        return 0;
    }
    if (command == "version" || command == "--version")
    {
        std::cout << getApplicationVersion() << '\n';
        return 0;
    }
    if (command == "db")
        return comandoDb(argc, argv);
    if (command == "report")
        return comandoRelatorio(argc, argv);
    if (command == "serve")
        return runServe(argc, argv);
    std::cerr << "quorinax: comando desconhecido: " << command << "\n" << kUso;
    return 2;
}
