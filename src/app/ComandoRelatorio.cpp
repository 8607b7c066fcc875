#include "ComandoRelatorio.h"

#include "ComandoDb.h"
#include "Formatacao.h"
#include "Texto.h"
#include "uComandoRelatorio.h"
#include "uConnection.h"
#include "uLoginRepositorio.h"
#include "uVinculosDocumentos.h"
#include "uVinculosPonto.h"
#include "uVinculosRelatorio.h"

#include <cstdlib>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace
{

int uso(std::ostream& saida = std::cerr, int codigo = 2)
{
    saida << "uso: quorinax report <ação> [--config ARQUIVO | --schema NOME] [--usuario LOGIN]\n"
             "  listar     lista pastas e relatórios do repositório\n"
             "  exportar ID ARQUIVO\n"
             "             grava o modelo do relatório ID no arquivo, byte a byte\n"
             "  importar ARQUIVO --documento D --pasta P --nome N [--modulo M] [--substituir]\n"
             "             confere o modelo com os dados do documento D e o grava na pasta P (caminho de\n"
             "             pastas a partir da raiz, separadas por \"/\")\n"
             "  validar ARQUIVO --documento D\n"
             "             mostra uma linha por divergência entre o modelo e os dados do documento D\n"
             "  dicionario mostra o dicionário de dados dos relatórios\n"
             "listar, exportar e importar pedem o login de um usuário do sistema com acesso ao repositório;\n"
             "a senha é lida sem eco do terminal ou, fora dele, da primeira linha da entrada padrão.\n"
             "documentos (D), com as configurações do portal que escolhem o seu modelo:\n";
    for (const std::string& d : documentosVinculados())
        saida << "  " << descricaoDocumentoRelatorio(d) << '\n';
    return codigo;
}

std::string lerLinha()
{
    std::string linha;
    std::getline(std::cin, linha);
    if (!linha.empty() && linha.back() == '\r')
        linha.pop_back();
    return linha;
}

// The password is never an argument, where other users of the machine could read it.
std::string lerSenha()
{
    if (!isatty(STDIN_FILENO))
        return lerLinha();
    std::cerr << "Senha: " << std::flush;
    termios antes{};
    tcgetattr(STDIN_FILENO, &antes);
    termios semEco = antes;
    semEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &semEco);
    const std::string senha = lerLinha();
    tcsetattr(STDIN_FILENO, TCSANOW, &antes);
    std::cerr << '\n';
    return senha;
}

} // namespace

int comandoRelatorio(int argc, char** argv)
{
    // The documents' bindings, which the portal registers with its pages, are what templates are checked against.
    registrarVinculosDocumentos();
    registrarVinculosPonto();
    if (argc < 3)
        return uso();
    const std::string acao = argv[2];
    if (acao == "--help" || acao == "-h" || acao == "help")
        return uso(std::cout, 0);
    std::vector<std::string> posicionais;
    TOpcoesImportar opcoes;
    std::string usuario, schema;
    std::filesystem::path configuracao;
    bool schemaDado = false;
    for (int i = 3; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool temValor = i + 1 < argc;
        if (arg == "--documento" && temValor)
            opcoes.documento = argv[++i];
        else if (arg == "--pasta" && temValor)
            opcoes.pasta = argv[++i];
        else if (arg == "--nome" && temValor)
            opcoes.nome = argv[++i];
        else if (arg == "--modulo" && temValor)
            opcoes.modulo = argv[++i];
        else if (arg == "--substituir")
            opcoes.substituir = true;
        else if (arg == "--usuario" && temValor)
            usuario = argv[++i];
        else if (arg == "--config" && temValor)
            configuracao = std::filesystem::absolute(argv[++i]);
        else if (arg == "--schema" && temValor)
        {
            schema = argv[++i];
            schemaDado = true;
        }
        else if (!arg.empty() && arg[0] == '-')
        {
            std::cerr << "report " << acao << ": opção desconhecida: " << arg << '\n';
            return uso();
        }
        else
            posicionais.push_back(arg);
    }

    try
    {
        if (acao == "validar")
        {
            if (posicionais.size() != 1 || opcoes.documento.empty())
                return uso();
            return validarRelatorio(posicionais[0], opcoes.documento, std::cout, std::cerr);
        }
        if (acao == "dicionario")
            return posicionais.empty() ? imprimirDicionario(std::cout) : uso();
        const bool listar = acao == "listar", exportar = acao == "exportar", importar = acao == "importar";
        if (!listar && !exportar && !importar)
        {
            std::cerr << "report: ação desconhecida: " << acao << '\n';
            return uso();
        }
        if ((listar && !posicionais.empty()) || (exportar && posicionais.size() != 2) ||
            (importar && (posicionais.size() != 1 || opcoes.documento.empty() || opcoes.nome.empty())))
            return uso();
        int64_t id = 0;
        if (exportar && (!TryStrToInt(posicionais[0], id) || id <= 0 || id > INT32_MAX))
        {
            std::cerr << "Código de relatório inválido: " << posicionais[0] << '\n';
            return 2;
        }

        // The installation's connection file, or with --schema alone the PG* variables as `db` takes them.
        TParametrosConexao p = conexaoDoAmbiente();
        if (!configuracao.empty() || !schemaDado)
            p = conexaoDoArquivo(configuracao.empty() ? CONNECTION_FILE() : configuracao, schema, schemaDado);
        p.esquema = Trim(schema);
        TADOConnection conexao;
        conexao.setParametros(p);
        conexao.Open();

        if (usuario.empty())
        {
            std::cerr << "Usuário: " << std::flush;
            usuario = lerLinha();
        }
        const std::string senha = lerSenha();
        const std::optional<std::string> login = autenticarUsuarioRepositorio(conexao, usuario, senha);
        if (!login)
        {
            std::cerr << kMsgLoginRepositorio << ".\n";
            return 1;
        }
        if (listar)
            return listarRelatorios(conexao, std::cout);
        if (exportar)
            return exportarRelatorio(conexao, static_cast<int>(id), posicionais[1], std::cout, std::cerr);
        opcoes.arquivo = posicionais[0];
        return importarRelatorio(conexao, opcoes, *login, std::cout, std::cerr);
    }
    catch (const std::exception& e)
    {
        std::cerr << "Erro: " << e.what() << '\n';
        return 1;
    }
}
