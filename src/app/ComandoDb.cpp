#include "ComandoDb.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "ADOConnection.h"
#include "uSchemaBanco.h"

namespace
{

std::string ambiente(const char* nome, const char* padrao = "")
{
    const char* v = std::getenv(nome);
    return v && *v ? v : padrao;
}

int uso()
{
    std::cerr << "uso: quorinax db init|upgrade [--schema NOME]\n"
                 "  init     cria todas as tabelas, chaves, índices e views num schema vazio\n"
                 "  upgrade  acrescenta o que falta (tabelas, colunas, índices, campos adicionais)\n"
                 "A conexão vem de PGHOST, PGPORT, PGDATABASE, PGUSER e PGPASSWORD; o schema, de --schema ou "
                 "PGSCHEMA.\n";
    return 2;
}

} // namespace

int comandoDb(int argc, char** argv)
{
    if (argc < 3)
        return uso();
    const std::string acao = argv[2];
    if (acao != "init" && acao != "upgrade")
        return uso();
    std::string schema = ambiente("PGSCHEMA", "quorinax");
    for (int i = 3; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--schema" && i + 1 < argc)
            schema = argv[++i];
        else
            return uso();
    }

    TParametrosConexao p;
    p.servidor = ambiente("PGHOST");
    p.porta = ambiente("PGPORT");
    p.database = ambiente("PGDATABASE", "quorinax");
    p.usuario = ambiente("PGUSER", "postgres");
    p.senha = ambiente("PGPASSWORD");
    try
    {
        TADOConnection conexao;
        conexao.setParametros(p);
        conexao.Open();
        const int n = montarSchemaBanco(conexao, schema, acao == "init", std::cout);
        std::cout << (n ? std::to_string(n) + " alterações no schema " + schema : "O schema " + schema +
                                                                                      " já está atualizado")
                  << ".\n";
        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << "Erro: " << e.what() << '\n';
        return 1;
    }
}
