// The demo company's people and structure, generated from a fixed seed. Every name, document number and address is
// made up: names are drawn from common given names and surnames, streets from a list of invented ones, and document
// numbers are random digits closed with correct check digits.
#include "Texto.h"
#include "Util.h"
#include "uDemo.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <random>
#include <set>
#include <sys/random.h>

namespace
{

// std::mt19937's sequence is fixed by the standard, unlike the library's distributions, so draws are taken modulo by
// hand: the same seed gives the same company with every compiler.
class TSorteio
{
public:
    explicit TSorteio(uint32_t semente) : fGerador(semente) {}
    uint32_t ate(uint32_t n) { return static_cast<uint32_t>(fGerador() % n); }
    template <class T, size_t N> const T& de(const std::array<T, N>& lista) { return lista[ate(N)]; }

private:
    std::mt19937 fGerador;
};

constexpr uint32_t SEMENTE = 20240611;

constexpr std::array<const char*, 30> NOMES_FEMININOS = {
    "Ana",      "Beatriz", "Camila",  "Daniela",  "Eduarda", "Fernanda", "Gabriela", "Helena",  "Isabela", "Juliana",
    "Larissa",  "Mariana", "Natália", "Patrícia", "Renata",  "Sabrina",  "Tatiane",  "Vanessa", "Yasmin",  "Letícia",
    "Priscila", "Aline",   "Bruna",   "Cláudia",  "Débora",  "Elaine",   "Flávia",   "Giovana", "Lívia",   "Rafaela"};
constexpr std::array<const char*, 30> NOMES_MASCULINOS = {
    "André",     "Bruno",   "Carlos", "Diego",  "Eduardo",  "Fábio",  "Gustavo", "Henrique", "Igor",     "João",
    "Leonardo",  "Marcelo", "Nelson", "Otávio", "Paulo",    "Rafael", "Sérgio",  "Thiago",   "Vinícius", "Wagner",
    "Alexandre", "Caio",    "Danilo", "Felipe", "Gilberto", "Hugo",   "Lucas",   "Mateus",   "Renato",   "Rodrigo"};
constexpr std::array<const char*, 36> SOBRENOMES = {
    "Almeida",  "Barbosa",    "Cardoso",  "Carvalho", "Castro",   "Correia", "Costa",   "Dias",    "Fernandes",
    "Ferreira", "Gomes",      "Lima",     "Lopes",    "Machado",  "Martins", "Melo",    "Mendes",  "Monteiro",
    "Moreira",  "Nascimento", "Nogueira", "Oliveira", "Pereira",  "Pinto",   "Ramos",   "Ribeiro", "Rocha",
    "Santos",   "Silva",      "Soares",   "Souza",    "Teixeira", "Vieira",  "Freitas", "Moura",   "Campos"};
constexpr std::array<const char*, 16> LOGRADOUROS = {"Rua das Acácias Azuis",
                                                     "Rua Pedra do Orvalho",
                                                     "Avenida dos Ipês Dourados",
                                                     "Rua Vale dos Colibris",
                                                     "Rua Alameda do Sabiá Laranjeira",
                                                     "Rua dos Girassóis Altos",
                                                     "Avenida Campo das Macieiras",
                                                     "Rua Serra Clara",
                                                     "Rua Riacho Manso",
                                                     "Rua Jardim das Hortênsias",
                                                     "Avenida Horizonte Sereno",
                                                     "Rua Travessa das Cerejeiras",
                                                     "Rua Bosque dos Jequitibás",
                                                     "Rua Lagoa das Garças",
                                                     "Avenida Ponte Velha do Moinho",
                                                     "Rua Chácara dos Pinhais"};
constexpr std::array<const char*, 10> BAIRROS = {
    "Jardim Primavera Demo", "Vila Aurora",          "Parque das Águas Claras", "Jardim Santa Demonstração",
    "Vila Esperança Nova",   "Recanto dos Pássaros", "Jardim Bela Vista Alta",  "Vila Sol Nascente",
    "Parque Monte Verde",    "Jardim Recreio Azul"};
// Real towns of the company's region; the streets and districts above are not theirs.
constexpr std::array<const char*, 4> CIDADES = {"Campinas", "Valinhos", "Sumaré", "Hortolândia"};

// The structure of the company, and which position each group of people holds.
struct TGrupo
{
    int quantidade;
    char tipo;
    const char* departamento;
    std::array<const char*, 3> cargos; // drawn in turn; the first is the group's main position
    int equipe;
    int estabelecimento;
    const char* papel;
};

constexpr TGrupo GRUPOS[] = {
    {2, 'D', "01", {"0001", "0001", "0001"}, -1, 0, "Diretor(a)"},
    {1, 'F', "02", {"0002", "0002", "0002"}, -1, 0, "Gestor (2 equipes)"},
    {14, 'F', "02001", {"0004", "0004", "0003"}, 0, 0, "Colaborador (equipe Produção)"},
    {10, 'F', "02002", {"0005", "0006", "0013"}, 1, 1, "Colaborador (equipe Logística)"},
    {1, 'E', "02002", {"0012", "0012", "0012"}, 1, 1, "Estagiário(a)"},
    {7, 'F', "01001", {"0008", "0007", "0008"}, -1, 0, "Colaborador (Administrativo)"},
    {5, 'F', "01002", {"0009", "0008", "0009"}, -1, 0, "Colaborador (Recursos Humanos)"},
    {14, 'F', "03001", {"0010", "0010", "0011"}, -1, 1, "Colaborador (Vendas)"},
    {1, 'F', "02001", {"0004", "0004", "0004"}, 0, 0, "Desligado"},
    {1, 'S', "01001", {"0008", "0008", "0008"}, -1, 0, "Servidor estatutário"},
    {1, 'T', "01001", {"0007", "0007", "0007"}, -1, 0, "Servidor aposentado"},
    {1, 'P', "01001", {"", "", ""}, -1, 0, "Pensionista"},
    {1, 'R', "03001", {"0014", "0014", "0014"}, -1, 1, "Terceiro"},
    {1, 'A', "01001", {"0014", "0014", "0014"}, -1, 0, "Autônomo"},
};

std::string digitos(TSorteio& s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i)
        r += static_cast<char>('0' + s.ate(10));
    return r;
}

// The modulo-11 check digit that CPF and CNPJ share; they differ only in the weights.
char digitoVerificador(const std::string& numeros, const std::vector<int>& pesos)
{
    int soma = 0;
    for (size_t i = 0; i < numeros.size(); ++i)
        soma += (numeros[i] - '0') * pesos[i];
    const int resto = soma % 11;
    return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

// A login, e-mail or nickname part: the name without accents, lower case.
std::string simples(const std::string& texto)
{
    return LowerCase(RetiraAcentos(texto));
}

TDateTime dia(int ano, int mes, int diaDoMes)
{
    return EncodeDate(ano, mes, std::min(diaDoMes, 28));
}

} // namespace

std::string cpfComDigitos(unsigned long long base)
{
    base %= 1000000000ULL;
    std::string n = std::to_string(base);
    n = std::string(9 - n.size(), '0') + n;
    if (n.find_first_not_of(n[0]) == std::string::npos)
        n[8] = static_cast<char>('0' + (n[8] - '0' + 1) % 10);
    n += digitoVerificador(n, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    n += digitoVerificador(n, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return n;
}

std::string pisComDigito(unsigned long long base)
{
    std::string n = std::to_string(base % 10000000000ULL);
    n = std::string(10 - n.size(), '0') + n;
    n += digitoVerificador(n, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return n;
}

std::string cnpjComDigitos(unsigned long root, unsigned branch)
{
    std::string r = std::to_string(root % 100000000UL);
    std::string f = std::to_string(branch % 10000U);
    std::string n = std::string(8 - r.size(), '0') + r + std::string(4 - f.size(), '0') + f;
    n += digitoVerificador(n, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    n += digitoVerificador(n, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return n;
}

std::string senhaAleatoriaDemo()
{
    // No 0/O, 1/l/I: the password is read off a terminal and typed by hand.
    static constexpr std::string_view simbolos = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    constexpr unsigned limite = 256 - 256 % simbolos.size();
    for (;;)
    {
        std::string senha;
        while (senha.size() < 10)
        {
            unsigned char bytes[32];
            size_t lidos = 0;
            while (lidos < sizeof bytes)
            {
                const ssize_t n = getrandom(bytes + lidos, sizeof bytes - lidos, 0);
                if (n < 0 && errno != EINTR)
                    throw EBaseException("Falha ao obter números aleatórios do sistema para as senhas.");
                lidos += n > 0 ? static_cast<size_t>(n) : 0;
            }
            for (unsigned char b : bytes)
                if (b < limite && senha.size() < 10)
                    senha += simbolos[b % simbolos.size()];
        }
        int numeros = 0;
        for (char ch : senha)
            numeros += ch >= '0' && ch <= '9';
        if (numeros >= 2 && numeros < 10)
            return senha;
    }
}

TEmpresaDemo gerarEmpresaDemo(TDateTime hoje)
{
    TSorteio s(SEMENTE);
    int anoHoje = 0, mesHoje = 0, diaHoje = 0;
    DecodeDate(hoje, anoHoje, mesHoje, diaHoje);

    TEmpresaDemo e;
    e.departamentos = {{"01", "Diretoria"},           {"01001", "Administrativo e Financeiro"},
                       {"01002", "Recursos Humanos"}, {"02", "Operações"},
                       {"02001", "Produção"},         {"02002", "Logística"},
                       {"03", "Comercial"},           {"03001", "Vendas"}};
    const auto reais = [](int64_t v) { return Currency::fromInt(v); };
    e.cargos = {{"0001", "Diretor", reais(28000)},
                {"0002", "Gerente de Operações", reais(16500)},
                {"0003", "Supervisor de Produção", reais(7200)},
                {"0004", "Operador de Produção", reais(2800)},
                {"0005", "Auxiliar de Logística", reais(2300)},
                {"0006", "Conferente", reais(2700)},
                {"0007", "Analista Financeiro", reais(6200)},
                {"0008", "Assistente Administrativo", reais(3100)},
                {"0009", "Analista de RH", reais(5800)},
                {"0010", "Vendedor", reais(3400)},
                {"0011", "Coordenador Comercial", reais(9800)},
                {"0012", "Estagiário", reais(1500)},
                {"0013", "Motorista", reais(3000)},
                {"0014", "Consultor Externo", reais(8000)}};
    e.equipes = {{"01", "Produção", "02001"}, {"02", "Logística", "02002"}};

    const unsigned long raizCnpj = 10000000UL + s.ate(89999999U);
    e.cnpjMatriz = cnpjComDigitos(raizCnpj, 1);
    e.cnpjFilial = cnpjComDigitos(raizCnpj, 2);

    std::set<std::string> cpfs, nomes, emails;
    const auto novoCpf = [&] {
        for (;;)
        {
            const std::string c =
                cpfComDigitos((static_cast<unsigned long long>(s.ate(100000)) << 15) ^ s.ate(1u << 30));
            if (cpfs.insert(c).second)
                return c;
        }
    };
    const auto novoNome = [&](bool feminino) {
        for (;;)
        {
            const std::string primeiro = feminino ? s.de(NOMES_FEMININOS) : s.de(NOMES_MASCULINOS);
            const std::string meio = s.de(SOBRENOMES);
            const std::string ultimo = s.de(SOBRENOMES);
            if (meio == ultimo)
                continue;
            const std::string nome = primeiro + " " + meio + " " + ultimo;
            if (nomes.insert(nome).second)
                return nome;
        }
    };
    const auto endereco = [&](auto& alvo) {
        alvo.logradouro = s.de(LOGRADOUROS);
        alvo.numero = std::to_string(10 + s.ate(1990));
        alvo.bairro = s.de(BAIRROS);
        alvo.cidade = s.de(CIDADES);
        alvo.uf = "SP";
        alvo.cep = "130" + digitos(s, 5);
    };

    std::map<char, int> sequencia;
    int indice = 0;
    for (const TGrupo& g : GRUPOS)
        for (int i = 0; i < g.quantidade; ++i, ++indice)
        {
            TPessoaDemo p;
            p.tipo = g.tipo;
            p.codigo = StrZero(++sequencia[g.tipo], 6);
            const bool feminino = s.ate(2) == 0;
            p.sexo = feminino ? "F" : "M";
            p.nome = novoNome(feminino);
            const std::string primeiro = p.nome.substr(0, p.nome.find(' '));
            const std::string ultimo = p.nome.substr(p.nome.rfind(' ') + 1);
            p.apelido = primeiro;
            p.estadoCivil = std::string(1, "12224"[s.ate(5)]);
            p.cpf = novoCpf();
            std::string local = simples(primeiro) + "." + simples(ultimo);
            if (!emails.insert(local).second)
                local += std::to_string(indice);
            // A pensioner has no e-mail at all (the workflow pages tell him so), a retiree only a personal one.
            p.email = g.tipo == 'P' ? "" : local + "@email.example";
            p.emailEmpresa = g.tipo == 'P' || g.tipo == 'T' ? "" : local + "@quorinax-demo.example";
            p.celular = "9" + digitos(s, 8);
            p.codDepartamento = g.departamento;
            p.codCargo = g.cargos[i % 3];
            p.equipe = g.equipe;
            p.estabelecimento = g.estabelecimento;
            p.papel = g.papel;
            endereco(p);

            // Ages and years of service.
            int idade = 22 + static_cast<int>(s.ate(38));
            int anosCasa = 1 + static_cast<int>(s.ate(std::min(14, idade - 20)));
            const int mesNasc = 1 + static_cast<int>(s.ate(12));
            if (g.tipo == 'E')
                idade = 21, anosCasa = 0;
            if (g.tipo == 'T')
                idade = 66, anosCasa = 31;
            p.nascimento = dia(anoHoje - idade, mesNasc, 1 + static_cast<int>(s.ate(28)));
            // Seven people have their birthdays spread from yesterday to 23 days ahead, for the home page's five
            // and the birthday board's whole list.
            if (indice % 9 == 3)
            {
                const TDateTime aniversario = DateOf(hoje) - 1 + 4 * (indice / 9);
                const int mes = MonthOf(aniversario), diaMes = DayOf(aniversario);
                const int ano = anoHoje - idade;
                p.nascimento =
                    mes == 2 && diaMes == 29 && !IsLeapYear(ano) ? EncodeDate(ano, 3, 1) : EncodeDate(ano, mes, diaMes);
            }
            p.admissao = anosCasa == 0 ? IncMonth(StartOfTheMonth(hoje), -5)
                                       : dia(anoHoje - anosCasa, 1 + static_cast<int>(s.ate(12)),
                                             1 + static_cast<int>(s.ate(28)));
            p.escolaridade = g.tipo == 'E' ? 2 : static_cast<int>(s.ate(4));
            if (p.codCargo == "0001" || p.codCargo == "0002" || p.codCargo == "0007" || p.codCargo == "0009")
                p.escolaridade = 3;

            if (!p.codCargo.empty())
            {
                for (const TCargoDemo& c : e.cargos)
                    if (c.codigo == p.codCargo)
                        p.remuneracao = c.salario;
                // Around the position's base, in whole tens of reais.
                const int64_t variacao = static_cast<int64_t>(s.ate(21)) - 10;
                p.remuneracao = Currency::fromInt((p.remuneracao.raw() / 10000 * (100 + variacao) / 100) / 10 * 10);
            }
            if (g.tipo == 'P')
                p.remuneracao = Currency::fromInt(4200);
            if (g.tipo == 'T')
                p.remuneracao = Currency::fromInt(5100);

            if (std::string_view(g.papel) == "Desligado")
                p.rescisao = DateOf(hoje) - 75;
            p.gestor = std::string_view(g.papel).rfind("Gestor", 0) == 0;
            e.pessoas.push_back(p);
        }

    e.candidato.sexo = "F";
    e.candidato.nome = novoNome(true);
    e.candidato.cpf = novoCpf();
    e.candidato.email = simples(e.candidato.nome.substr(0, e.candidato.nome.find(' '))) + ".candidata@email.example";
    e.candidato.celular = "9" + digitos(s, 8);
    e.candidato.nascimento = dia(anoHoje - 27, 1 + static_cast<int>(s.ate(12)), 1 + static_cast<int>(s.ate(28)));
    endereco(e.candidato);
    e.contratado.sexo = "M";
    e.contratado.nome = novoNome(false);
    e.contratado.cpf = novoCpf();
    e.contratado.email = simples(e.contratado.nome.substr(0, e.contratado.nome.find(' '))) + ".contratado@email.example";
    e.contratado.celular = "9" + digitos(s, 8);
    e.contratado.nascimento = dia(anoHoje - 33, 1 + static_cast<int>(s.ate(12)), 1 + static_cast<int>(s.ate(28)));
    endereco(e.contratado);
    e.cpfNovoCandidato = novoCpf();

    TDateTime mes = IncMonth(StartOfTheMonth(hoje), -13);
    for (int i = 0; i < 14; ++i, mes = IncMonth(mes, 1))
        e.competencias.emplace_back(YearOf(mes), MonthOf(mes));
    return e;
}
