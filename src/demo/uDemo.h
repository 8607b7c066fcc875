#pragma once
// The demo company that `quorinax db demo` loads: a fictional firm whose rows let every page of the portal show real
// work. The rows are generated in code from a fixed seed and the day of the load, so two loads on the same day give
// the same company; only the portal passwords differ, because they are drawn at load time from the system's random
// source and exist nowhere else.
#include "Currency.h"
#include "DateTime.h"
#include "uExceptions.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TADOConnection;

// The database cannot take the demo (it already holds people, or it has no schema yet).
class EDemoRecusada : public EBaseException
{
public:
    using EBaseException::EBaseException;
};

struct TDepartamentoDemo
{
    std::string codigo; // stored without the mask's dots
    std::string nome;
};

struct TCargoDemo
{
    std::string codigo;
    std::string nome;
    Currency salario; // the position's base; each person varies around it
};

struct TEquipeDemo
{
    std::string codigo;
    std::string nome;
    std::string codDepartamento;
};

struct TPessoaDemo
{
    char tipo = 'F'; // pessoas.tipoPessoa
    std::string codigo;
    std::string nome;
    std::string apelido;
    std::string sexo;
    std::string estadoCivil;
    std::string cpf;
    std::string email;
    std::string emailEmpresa;
    std::string celular;
    TDateTime nascimento;
    TDateTime admissao;
    std::optional<TDateTime> rescisao;
    std::string codCargo;
    std::string codDepartamento;
    int escolaridade = 0; // index into the schooling rows the loader writes
    Currency remuneracao;
    int estabelecimento = 0; // 0: head office, 1: branch
    std::string logradouro, numero, bairro, cidade, uf, cep;
    int equipe = -1;     // team the person belongs to, -1 for none
    bool gestor = false; // manages both teams
    std::string papel;   // how the login list introduces the person ("Gestor", "Estagiária"...)
};

struct TCandidatoDemo
{
    std::string nome, cpf, sexo, email, celular;
    TDateTime nascimento;
    std::string logradouro, numero, bairro, cidade, uf, cep;
};

struct TEmpresaDemo
{
    std::vector<TDepartamentoDemo> departamentos;
    std::vector<TCargoDemo> cargos;
    std::vector<TEquipeDemo> equipes;
    std::vector<TPessoaDemo> pessoas;
    TCandidatoDemo candidato;
    // A candidate hired through the open process, completing his admission.
    TCandidatoDemo contratado;
    // A CPF nobody has, to try a candidate's registration.
    std::string cpfNovoCandidato;
    std::string cnpjMatriz, cnpjFilial;
    // The payroll months, oldest first: {year, month}.
    std::vector<std::pair<int, int>> competencias;
};

// The company as of `hoje`: deterministic for a given day.
TEmpresaDemo gerarEmpresaDemo(TDateTime hoje);

// A CPF with correct check digits whose first nine digits come from `base` (taken modulo 10^9; a base whose nine
// digits are all equal is moved on, since such numbers are no CPF).
std::string cpfComDigitos(unsigned long long base);
// The same for a CNPJ: eight digits of root, four of branch.
std::string cnpjComDigitos(unsigned long root, unsigned branch);
// A PIS number with a correct check digit whose first ten digits come from `base` (taken modulo 10^10).
std::string pisComDigito(unsigned long long base);

// The password rules the demo configures (portal_configuracao): every generated password meets them, and a visitor who
// changes one meets them too.
inline constexpr int DEMO_SENHA_TAMANHO_MIN = 8;
inline constexpr int DEMO_SENHA_MIN_NUMEROS = 1;
inline constexpr int DEMO_SENHA_MIN_ESPECIAIS = 0;

// A portal password drawn from the system's random source: ten letters and digits, at least two digits, no easily
// confused characters.
std::string senhaAleatoriaDemo();

// The profile printed for the employee whose password was never changed (the first login asks for a new one).
inline constexpr const char* PERFIL_SENHA_PADRAO = "Colaborador (senha padrão)";

// The profile printed for the suite user who administers the report repository.
inline constexpr const char* PERFIL_ADMIN_RELATORIOS = "Administrador de relatórios";

struct TLoginDemo
{
    std::string perfil; // "Colaborador", "Gestor", "Candidato"...
    std::string nome;
    std::string login;
    std::string senha;
    bool destaque = false; // shown when the command prints the short list
};

struct TResultadoDemo;

struct TOpcoesDemo
{
    TDateTime hoje;        // the load's day (the database's clock)
    bool producao = false; // classify the database as production instead of test
    std::function<std::string()> gerarSenha = senhaAleatoriaDemo;
    // Called with the whole result just before the load commits; what it raises undoes the load. The command keeps
    // the passwords here, so a load whose passwords could not be kept never happens.
    std::function<void(const TResultadoDemo&)> antesDeConfirmar;
};

struct TResultadoDemo
{
    int pessoas = 0;
    std::vector<TLoginDemo> logins;
    // A CPF nobody has, for a new candidate's registration.
    std::string cpfNovoCandidato;
};

// Loads the company into the schema current on `conexao` (made by `db init`), in one transaction. Refuses with
// EDemoRecusada when the schema has no portal tables or already holds people.
TResultadoDemo carregarDemo(TADOConnection& conexao, const TOpcoesDemo& opcoes);

// The text the command prints and writes to the logins file: a header, then one line per login (all of them, or only
// the highlighted ones).
std::string textoLoginsDemo(const std::vector<TLoginDemo>& logins, bool apenasDestaques);
