#include "ComandoDb.h"

#include "ADOConnection.h"
#include "DataIso.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "PontoDemo.h"
#include "Texto.h"
#include "Transacao.h"
#include "uArquivoConexao.h"
#include "uConnection.h"
#include "uDemo.h"
#include "uExceptions.h"
#include "uIniFile.h"
#include "uSchemaBanco.h"
#include "wServerController.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

std::string ambiente(const char* nome, const char* padrao = "")
{
    const char* v = std::getenv(nome);
    return v && *v ? v : padrao;
}

int uso(std::ostream& saida = std::cerr, int codigo = 2)
{
    saida << "uso: quorinax db init|upgrade|demo|config [--schema NOME] [opções]\n"
             "  init [--config ARQUIVO]\n"
             "           cria todas as tabelas, chaves, índices e views num schema vazio\n"
             "  upgrade [--config ARQUIVO]\n"
             "           acrescenta o que falta (tabelas, colunas, índices, campos adicionais)\n"
             "           Com --config, a conexão e o schema vêm do arquivo de conexão do portal.\n"
             "  demo [--config ARQUIVO] [--producao]\n"
             "           carrega a empresa de demonstração num schema recém-criado e mostra os logins; todos\n"
             "           os logins vão para demo-logins-SCHEMA.txt, na pasta do arquivo de configuração, antes\n"
             "           de a carga ser confirmada. O banco fica classificado como de teste, ou de produção com\n"
             "           --producao\n"
             "  demo --ponto\n"
             "           só calcula de novo, até ontem, o ponto da empresa de demonstração já carregada:\n"
             "           termina o cálculo que a carga não terminou e leva aos espelhos os batimentos feitos\n"
             "           no portal desde então\n"
             "  config [--config ARQUIVO] [--nova-senha]\n"
             "           grava no arquivo de conexão do portal (WebConfig.ini) esta conexão e este schema; as\n"
             "           demais seções e chaves de um arquivo existente ficam como estão. Com um superusuário,\n"
             "           o arquivo recebe o usuário qx_SCHEMA, criado com uma senha aleatória; se ele já existe,\n"
             "           mantém a senha que o arquivo tem, ou recebe uma nova com --nova-senha\n"
             "A conexão vem de PGHOST, PGPORT, PGDATABASE, PGUSER e PGPASSWORD; o schema, de --schema ou "
             "PGSCHEMA. O arquivo de configuração fica, se não indicado, ao lado do programa.\n";
    return codigo;
}

// The schema commands print a line per object as they go, all in one transaction that an interruption leaves
// uncommitted (the server rolls it back when the connection drops): the last line says so, lest the ones before it
// read as work done.
void avisarInterrupcao(int)
{
    static const char aviso[] = "\nInterrompido: nenhuma alteração foi gravada no banco.\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, aviso, sizeof aviso - 1);
    _exit(130);
}

TDateTime hojeDoBanco(TADOConnection& conexao)
{
    return LerDataIso(conexao.executar("select to_char(current_date, 'YYYY-MM-DD')").valor(0, 0)).valor;
}

// One file per schema, so that loading a second schema beside the first never takes its passwords away. The schema
// name is spelled out byte by byte where it holds anything but lower-case letters, digits and "_": no name reaches
// another folder, and two names never share a file.
std::filesystem::path arquivoLoginsDemo(const std::filesystem::path& pasta, const std::string& esquema)
{
    std::string nome;
    for (const unsigned char c : esquema)
    {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
            nome += static_cast<char>(c);
        else
        {
            char codigo[4];
            std::snprintf(codigo, sizeof codigo, "%%%02X", c);
            nome += codigo;
        }
    }
    return pasta / ("demo-logins-" + nome + ".txt");
}

// The demo's time clock is calculated after its load has committed: an interruption then leaves the company loaded
// and must not leave the private connection file (it holds the password) behind. Only async-signal-safe calls here.
char gArquivoPrivado[4096];
char gPastaPrivada[4096];

void interromperCalculoPonto(int)
{
    if (gArquivoPrivado[0])
        ::unlink(gArquivoPrivado);
    if (gPastaPrivada[0])
        ::rmdir(gPastaPrivada);
    static const char aviso[] = "\nInterrompido: a empresa de demonstração foi carregada, mas o ponto não foi "
                                "calculado.\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, aviso, sizeof aviso - 1);
    _exit(130);
}

void copiarCaminho(char (&destino)[4096], const std::filesystem::path& caminho)
{
    const std::string texto = caminho.string();
    destino[0] = '\0';
    if (texto.size() < sizeof destino)
        std::memcpy(destino, texto.c_str(), texto.size() + 1);
}

// Calculates the loaded demo company's time clock as the portal does, on the portal's own start-up in the process.
int calcularPontoDaDemo(const TParametrosConexao& p)
{
    const auto inicio = std::chrono::steady_clock::now();
    try
    {
        std::cout << '\n';
        const TServidorSemWeb servidor(p);
        copiarCaminho(gArquivoPrivado, servidor.pasta() / "WebConfig.ini");
        copiarCaminho(gPastaPrivada, servidor.pasta());
        std::signal(SIGINT, interromperCalculoPonto);
        std::signal(SIGTERM, interromperCalculoPonto);
        calcularPontoDemo(std::cout, ::isatty(STDOUT_FILENO) != 0);
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    catch (const std::exception& e)
    {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::cout.flush();
        std::cerr << "Erro: " << e.what()
                  << "\nA empresa de demonstração foi carregada, mas o ponto não foi calculado.\n";
        return 1;
    }
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::cout << "Ponto calculado em " << FormatFloat("0.0", segundos) << " s.\n";
    return 0;
}

// Connects the demo commands to their schema; one that does not exist is refused, saying to create it and then
// `depois`.
void abrirEsquemaDemo(TADOConnection& conexao, const TParametrosConexao& p, const std::string& depois)
{
    conexao.setParametros(p);
    try
    {
        conexao.Open();
    }
    catch (const EEsquemaInvalido&)
    {
        throw EDemoRecusada("O schema " + p.esquema + " não existe; crie-o com \"quorinax db init\" " + depois);
    }
}

// `db demo --ponto`: the calculation of a load whose calculation did not end, on a schema that holds people.
int pontoDaDemo(const TParametrosConexao& p)
{
    TADOConnection conexao;
    abrirEsquemaDemo(conexao, p, "e carregue a empresa de demonstração com \"quorinax db demo\".");
    if (std::string(conexao.executar("select count(*) from pessoas").valor(0, 0)) == "0")
        throw EDemoRecusada("A empresa de demonstração não está carregada no schema " + p.esquema +
                            "; carregue-a com \"quorinax db demo\".");
    conexao.Close();
    return calcularPontoDaDemo(p);
}

int demo(const TParametrosConexao& p, const std::filesystem::path& configuracao, bool producao)
{
    TADOConnection conexao;
    abrirEsquemaDemo(conexao, p, "antes de carregar a empresa de demonstração.");
    TOpcoesDemo opcoes;
    opcoes.hoje = hojeDoBanco(conexao);
    opcoes.producao = producao;
    const std::filesystem::path arquivo = arquivoLoginsDemo(configuracao.parent_path(), p.esquema);
    bool gravado = false;
    // The passwords exist nowhere else: they are kept before the load commits, or the load does not happen.
    opcoes.antesDeConfirmar = [&](const TResultadoDemo& r) {
        try
        {
            // The short list first: scripts/demo prints the file up to the full list.
            gravarArquivoPrivado(arquivo, "Logins da empresa de demonstração (schema " + p.esquema + ", banco " +
                                              p.database +
                                              ").\nO login dos colaboradores e dos candidatos é o CPF, só os "
                                              "números.\nPara cadastrar um candidato novo, use em \"Não sou "
                                              "cadastrado\" o CPF " +
                                              r.cpfNovoCandidato + ".\n\n" +
                                              textoLoginsDemo(r.logins, true) + "\nTodos os logins:\n\n" +
                                              textoLoginsDemo(r.logins, false));
        }
        catch (const EBaseException& e)
        {
            throw EDemoRecusada(std::string(e.what()) + " Nada foi carregado: os logins não teriam onde ficar.");
        }
        gravado = true;
    };
    TResultadoDemo r;
    try
    {
        r = carregarDemo(conexao, opcoes);
    }
    catch (...)
    {
        // The commit itself failed after the file was written: its passwords open nothing.
        if (gravado)
        {
            std::error_code ignorado;
            std::filesystem::remove(arquivo, ignorado);
        }
        throw;
    }
    std::cout << "Empresa de demonstração carregada no schema " << p.esquema << ": " << r.pessoas
              << " pessoas e 1 candidato.\n"
              << "O login é o CPF, só os números. As senhas foram geradas agora e não ficam em nenhum outro lugar.\n"
              << "Para cadastrar um candidato novo, use em \"Não sou cadastrado\" o CPF " << r.cpfNovoCandidato
              << ".\n\n"
              << textoLoginsDemo(r.logins, true) << "\nTodos os " << r.logins.size() << " logins estão em "
              << arquivo.string() << ".\n";

    // The company is already committed: a failure of the calculation leaves it loaded, with its mirrors to be
    // calculated by "db demo --ponto".
    return calcularPontoDaDemo(p);
}

// The password of the installation's role as the connection file `arquivo` keeps it, when that file names the role on
// the same server and database; empty otherwise.
std::string senhaGuardada(const std::filesystem::path& arquivo, const TParametrosConexao& instalacao)
{
    std::error_code ec;
    if (!std::filesystem::exists(arquivo, ec))
        return "";
    try
    {
        std::string schema;
        const TParametrosConexao guardada = conexaoDoArquivo(arquivo, schema, false);
        if (guardada.usuario == instalacao.usuario && guardada.servidor == instalacao.servidor &&
            guardada.porta == instalacao.porta && guardada.database == instalacao.database)
            return guardada.senha;
    }
    catch (const EBaseException&)
    {
        // A file that does not read as a connection keeps no password to reuse; the caller says what to do.
    }
    return "";
}

// The portal connects with a role of its installation: a superuser given to `db config` (the administrator's own
// login, as a fresh cluster has) gives the installation a login role of its own, qx_SCHEMA, with just the rights the
// portal uses on its schema and on the schemas of the database packages it calls. A new role gets a random password;
// an existing one keeps its password, which the file being written must already hold (every other file of the
// installation keeps working), unless `novaSenha` asks for a new one.
TParametrosConexao papelDaInstalacao(const TParametrosConexao& p, const std::filesystem::path& arquivo, bool novaSenha)
{
    TADOConnection conexao;
    conexao.setParametros(p);
    try
    {
        conexao.Open();
    }
    catch (const EDatabaseError& e)
    {
        if (e.sqlState() != "08001")
            throw;
        // Whether the user is a superuser, who must not stay in the file, is only known to the server.
        throw EBaseException("Não foi possível conectar ao banco para conferir o usuário " + p.usuario + " (" +
                             e.what() + "); " + arquivo.string() +
                             " não foi alterado, pois sem o banco não há como saber se ele é um superusuário, que não "
                             "deve ficar no arquivo de conexão.");
    }
    if (std::string(conexao.executar("select rolsuper from pg_roles where rolname = current_user").valor(0, 0)) != "t")
        return p;
    // The grants below change the package schemas and routines every schema shares; two installations configured
    // at once, or one configured while another's schema is upgraded, would update the same catalogue rows.
    TTransacao transacao(conexao);
    travarObjetosCompartilhados(conexao);
    TParametrosConexao instalacao = p;
    instalacao.usuario = "qx_" + p.esquema;
    const std::string papel = QuotedIdent(instalacao.usuario);
    const std::string esquema = QuotedIdent(p.esquema);
    const char* nome[] = {instalacao.usuario.c_str()};
    const bool existe = conexao.executar("select 1 from pg_roles where rolname = $1", 1, nome).linhas() > 0;
    if (existe && !novaSenha)
    {
        instalacao.senha = senhaGuardada(arquivo, instalacao);
        if (instalacao.senha.empty())
            throw EBaseException("O usuário " + instalacao.usuario + " já existe, e " + arquivo.string() +
                                 " não tem a senha dele; para gerar uma nova, use --nova-senha (os arquivos de "
                                 "conexão com a senha atual deixam de conectar). O arquivo não foi alterado.");
        try
        {
            TADOConnection teste;
            teste.setParametros(instalacao);
            teste.Open();
        }
        catch (const EDatabaseError& e)
        {
            throw EBaseException("A senha do usuário " + instalacao.usuario + " guardada em " + arquivo.string() +
                                 " não conecta (" + e.what() + "); para gerar uma nova, use --nova-senha (os "
                                 "arquivos de conexão com a senha atual deixam de conectar). O arquivo não foi "
                                 "alterado.");
        }
    }
    else
        instalacao.senha = RandomHex(16);
    // The password is hexadecimal: nothing in it needs quoting.
    conexao.Execute(std::string(existe ? "ALTER" : "CREATE") + " ROLE " + papel + " LOGIN NOSUPERUSER NOCREATEDB " +
                    "NOCREATEROLE" + (existe && !novaSenha ? "" : " PASSWORD '" + instalacao.senha + "'"));
    conexao.Execute("GRANT CONNECT, TEMPORARY ON DATABASE " + QuotedIdent(p.database) + " TO " + papel);
    conexao.Execute("GRANT USAGE ON SCHEMA " + esquema + " TO " + papel);
    conexao.Execute("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " + esquema + " TO " + papel);
    conexao.Execute("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA " + esquema + " TO " + papel);
    conexao.Execute("ALTER DEFAULT PRIVILEGES IN SCHEMA " + esquema + " GRANT SELECT, INSERT, UPDATE, DELETE ON " +
                    "TABLES TO " + papel);
    conexao.Execute("ALTER DEFAULT PRIVILEGES IN SCHEMA " + esquema + " GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO " +
                    papel);
    const TPgResult rotinas = conexao.executar("select nspname from pg_namespace where nspname in ('oracle', 'public') "
                                               "or nspname like 'pck\\_%' order by nspname");
    std::vector<std::string> comRotinas{p.esquema};
    for (int i = 0; i < rotinas.linhas(); ++i)
        comRotinas.push_back(rotinas.valor(i, 0));
    for (const std::string& outro : comRotinas)
    {
        conexao.Execute("GRANT USAGE ON SCHEMA " + QuotedIdent(outro) + " TO " + papel);
        conexao.Execute("GRANT EXECUTE ON ALL ROUTINES IN SCHEMA " + QuotedIdent(outro) + " TO " + papel);
    }
    transacao.confirmar();
    if (existe && novaSenha)
        std::cout << "A senha do usuário " << instalacao.usuario
                  << " foi trocada: os arquivos de conexão com a senha anterior deixam de conectar.\n";
    else if (existe)
        std::cout << "O usuário " << instalacao.usuario << " já existia e continua com a mesma senha.\n";
    return instalacao;
}

int config(const TParametrosConexao& p, const std::filesystem::path& arquivo, bool novaSenha)
{
    // Without them the file would name no server and no port, and the portal would try this machine's default.
    if (p.servidor.empty() || p.porta.empty())
    {
        std::cerr << "Erro: defina PGHOST e PGPORT (e PGDATABASE, PGUSER, PGPASSWORD) com a conexão a gravar; "
                  << arquivo.string() << " não foi alterado.\n";
        return 2;
    }
    const TParametrosConexao instalacao = papelDaInstalacao(p, arquivo, novaSenha);
    gravarArquivoConexao(arquivo, instalacao);
    std::cout << "Conexão gravada em " << arquivo.string() << " (usuário " << instalacao.usuario << ").\n";
    return 0;
}

} // namespace

TParametrosConexao conexaoDoAmbiente()
{
    TParametrosConexao p;
    p.servidor = ambiente("PGHOST");
    p.porta = ambiente("PGPORT");
    p.database = ambiente("PGDATABASE", "quorinax");
    p.usuario = ambiente("PGUSER", "postgres");
    p.senha = ambiente("PGPASSWORD");
    return p;
}

// The installation's connection file (its first section), for the schema commands. The schema is not made current
// here: `db init` creates it.
TParametrosConexao conexaoDoArquivo(const std::filesystem::path& arquivo, std::string& schema, bool schemaDado)
{
    if (!std::filesystem::exists(arquivo))
        throw EConnectionException("Arquivo de conexão " + arquivo.string() + " não encontrado.");
    setConnectionFile(arquivo);
    const auto secoes = TIniFile(arquivo).ReadSections();
    if (secoes.empty())
        throw EConnectionException("O arquivo de conexão " + arquivo.string() + " não tem nenhuma seção.");
    TConnection definicao;
    definicao.loadConfig(Trim(secoes.front()));
    if (definicao.provider() != PROVEDOR_CONECTAVEL)
        throw EConnectionException("Provedor de banco de dados \"" + definicao.provider() + "\" não suportado.");
    TParametrosConexao p;
    p.servidor = definicao.server();
    p.porta = definicao.port();
    p.database = definicao.basedados();
    p.usuario = definicao.getUser();
    p.senha = definicao.password();
    if (!schemaDado)
        schema = definicao.getSchema();
    return p;
}

int comandoDb(int argc, char** argv)
{
    if (argc < 3)
        return uso();
    const std::string acao = argv[2];
    if (acao == "--help" || acao == "-h" || acao == "help")
        return uso(std::cout, 0);
    if (acao != "init" && acao != "upgrade" && acao != "demo" && acao != "config")
    {
        std::cerr << "db: ação desconhecida: " << acao << '\n';
        return uso();
    }
    std::string schema = ambiente("PGSCHEMA", "quorinax");
    std::filesystem::path configuracao = CONNECTION_FILE();
    bool producao = false, soPonto = false, configDada = false, schemaDado = false, novaSenha = false;
    for (int i = 3; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--schema" && i + 1 < argc)
        {
            schema = argv[++i];
            schemaDado = true;
        }
        else if (arg == "--config" && i + 1 < argc)
        {
            configuracao = std::filesystem::absolute(argv[++i]);
            configDada = true;
        }
        else if (arg == "--producao" && acao == "demo")
            producao = true;
        else if (arg == "--ponto" && acao == "demo")
            soPonto = true;
        else if (arg == "--nova-senha" && acao == "config")
            novaSenha = true;
        else
        {
            std::cerr << "db " << acao << ": opção desconhecida: " << arg << '\n';
            return uso();
        }
    }

    TParametrosConexao p = conexaoDoAmbiente();
    try
    {
        if (acao == "config")
        {
            p.esquema = LowerCase(Trim(schema));
            return config(p, configuracao, novaSenha);
        }
        if (acao == "demo")
        {
            p.esquema = LowerCase(Trim(schema));
            return soPonto ? pontoDaDemo(p) : demo(p, configuracao, producao);
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "Erro: " << e.what() << '\n';
        return 1;
    }

    try
    {
        if (configDada)
            p = conexaoDoArquivo(configuracao, schema, schemaDado);
        TADOConnection conexao;
        conexao.setParametros(p);
        conexao.Open();
        std::signal(SIGINT, avisarInterrupcao);
        std::signal(SIGTERM, avisarInterrupcao);
        const int n = montarSchemaBanco(conexao, schema, acao == "init", std::cout);
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::cout << (n ? std::to_string(n) + " alterações no schema " + schema
                        : "O schema " + schema + " já está atualizado")
                  << ".\n";
        return 0;
    }
    catch (const std::exception& e)
    {
        std::cout.flush();
        std::cerr << "Erro: " << e.what() << "\nNenhuma alteração foi gravada no banco.\n";
        return 1;
    }
}
