// ctest's setup and cleanup of a program's shared schema (see EsquemaLido.h):
//   qx_esquema_lido montar catalogo|demo NOME
//   qx_esquema_lido remover catalogo|demo NOME
#include "ADOConnection.h"
#include "EsquemaLido.h"
#include "PgTeste.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const std::string acao = argc == 4 ? argv[1] : "";
    const std::string tipo = argc == 4 ? argv[2] : "";
    if ((acao != "montar" && acao != "remover") || (tipo != "catalogo" && tipo != "demo"))
    {
        std::cerr << "uso: qx_esquema_lido montar|remover catalogo|demo NOME\n";
        return 2;
    }
    const std::string nome = argv[3];
    try
    {
        TADOConnection admin;
        admin.setParametros(parametrosPgTeste(""));
        admin.Open();
        if (acao == "remover")
            admin.Execute("drop schema if exists " + nome + " cascade");
        else
            montarEsquemaLido(admin, nome, tipo == "demo" ? TEsquemaLido::Demo : TEsquemaLido::Catalogo);
    }
    catch (const std::exception& e)
    {
        std::cerr << acao << " " << nome << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
