#include "Util.h"
#include "funcoesBanco.h"
#include "Formatacao.h"
#include "uDemo.h"
#include "uDemoPonto.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{

const TDateTime HOJE = EncodeDate(2024, 3, 15);

TEST(Demo, DocumentosGeradosTemDigitosVerificadoresCorretos)
{
    EXPECT_EQ(cpfComDigitos(123456789), "12345678909");
    EXPECT_EQ(cnpjComDigitos(11222333, 1), "11222333000181");
    // A PIS keeps leading zeros and only the base's last ten digits.
    EXPECT_EQ(pisComDigito(1203450000), "12034500000");
    EXPECT_EQ(pisComDigito(1), "00000000019");
    EXPECT_EQ(pisComDigito(12345678901), "23456789013");
    // Nine equal digits are no CPF even with the right check digits; the generator moves past them.
    for (unsigned long long base : {0ULL, 111111111ULL, 999999999ULL, 1ULL, 987654321ULL, 1234567890123ULL})
    {
        const std::string cpf = cpfComDigitos(base);
        EXPECT_EQ(cpf.size(), 11u) << base;
        EXPECT_TRUE(validarCPF(cpf)) << base << " -> " << cpf;
    }
}

TEST(Demo, AEmpresaEDeterministicaParaOMesmoDia)
{
    const TEmpresaDemo a = gerarEmpresaDemo(HOJE);
    const TEmpresaDemo b = gerarEmpresaDemo(HOJE);
    ASSERT_EQ(a.pessoas.size(), b.pessoas.size());
    for (size_t i = 0; i < a.pessoas.size(); ++i)
    {
        EXPECT_EQ(a.pessoas[i].nome, b.pessoas[i].nome);
        EXPECT_EQ(a.pessoas[i].cpf, b.pessoas[i].cpf);
        EXPECT_EQ(a.pessoas[i].remuneracao, b.pessoas[i].remuneracao);
        EXPECT_EQ(a.pessoas[i].nascimento, b.pessoas[i].nascimento);
    }
    EXPECT_EQ(a.candidato.cpf, b.candidato.cpf);
    EXPECT_EQ(a.cnpjMatriz, b.cnpjMatriz);
}

TEST(Demo, TemGenteDeTodoTipoComDocumentosUnicosEValidos)
{
    const TEmpresaDemo e = gerarEmpresaDemo(HOJE);
    EXPECT_GE(e.pessoas.size(), 55u);
    EXPECT_LE(e.pessoas.size(), 65u);

    std::map<char, int> porTipo;
    std::set<std::string> cpfs{e.candidato.cpf}, matriculas, departamentos, cargos;
    for (const auto& d : e.departamentos)
        departamentos.insert(d.codigo);
    for (const auto& c : e.cargos)
        cargos.insert(c.codigo);
    int gestores = 0, desligados = 0, comEquipe[2] = {0, 0}, aniversariantes = 0;
    for (const TPessoaDemo& p : e.pessoas)
    {
        ++porTipo[p.tipo];
        EXPECT_TRUE(validarCPF(p.cpf)) << p.nome;
        EXPECT_TRUE(cpfs.insert(p.cpf).second) << "CPF repetido: " << p.cpf;
        EXPECT_TRUE(matriculas.insert(std::string(1, p.tipo) + p.codigo).second) << p.codigo;
        EXPECT_TRUE(departamentos.count(p.codDepartamento)) << p.codDepartamento;
        EXPECT_TRUE(p.codCargo.empty() || cargos.count(p.codCargo)) << p.codCargo;
        EXPECT_GT(p.remuneracao, Currency()) << p.nome;
        EXPECT_LT(p.nascimento, p.admissao) << p.nome;
        EXPECT_LE(p.admissao, HOJE) << p.nome;
        EXPECT_LE(p.nome.size(), 70u);
        EXPECT_LE(p.email.size(), 60u);
        gestores += p.gestor;
        desligados += p.rescisao.has_value();
        if (p.equipe >= 0)
            ++comEquipe[p.equipe];
        aniversariantes += MonthOf(p.nascimento) == 3;
    }
    EXPECT_TRUE(validarCPF(e.candidato.cpf));
    for (char tipo : std::string("FEDSTPRA"))
        EXPECT_GT(porTipo[tipo], 0) << "nenhuma pessoa do tipo " << tipo;
    EXPECT_EQ(gestores, 1);
    EXPECT_EQ(desligados, 1);
    EXPECT_GT(comEquipe[0], 3);
    EXPECT_GT(comEquipe[1], 3);
    EXPECT_GT(aniversariantes, 2);
}

TEST(Demo, CatorzeCompetenciasSeguidasAteOMesCorrente)
{
    const TEmpresaDemo e = gerarEmpresaDemo(HOJE);
    ASSERT_EQ(e.competencias.size(), 14u);
    EXPECT_EQ(e.competencias.front(), std::make_pair(2023, 2));
    EXPECT_EQ(e.competencias.back(), std::make_pair(2024, 3));
    for (size_t i = 1; i < e.competencias.size(); ++i)
    {
        const auto [ano, mes] = e.competencias[i - 1];
        EXPECT_EQ(e.competencias[i], mes == 12 ? std::make_pair(ano + 1, 1) : std::make_pair(ano, mes + 1));
    }
}

TEST(Demo, SenhasAleatoriasSeguemARegraDoPortal)
{
    std::set<std::string> vistas;
    for (int i = 0; i < 200; ++i)
    {
        const std::string s = senhaAleatoriaDemo();
        ASSERT_EQ(s.size(), 10u);
        int numeros = 0;
        for (char ch : s)
        {
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << s;
            EXPECT_EQ(std::string("0O1lI").find(ch), std::string::npos) << s;
            numeros += ch >= '0' && ch <= '9';
        }
        EXPECT_GE(numeros, 2) << s;
        std::string mensagem;
        EXPECT_TRUE(
            validarSenhaPortal(s, DEMO_SENHA_TAMANHO_MIN, DEMO_SENHA_MIN_NUMEROS, DEMO_SENHA_MIN_ESPECIAIS, mensagem))
            << s << ": " << mensagem;
        vistas.insert(s);
    }
    EXPECT_EQ(vistas.size(), 200u);
}

TEST(Demo, ListaCurtaMostraSoOsDestaques)
{
    const std::vector<TLoginDemo> logins = {{"Gestor", "Ana", "11111111111", "abc", true},
                                            {"Colaborador", "Bruno", "22222222222", "def", false}};
    const std::string curta = textoLoginsDemo(logins, true);
    const std::string toda = textoLoginsDemo(logins, false);
    EXPECT_NE(curta.find("11111111111"), std::string::npos);
    EXPECT_EQ(curta.find("22222222222"), std::string::npos);
    EXPECT_NE(toda.find("22222222222   def"), std::string::npos);
}

// The company's own holidays by the day of the load: a company day last month, the city's anniversary on the Friday
// of this month's fourth week, a saint's Monday three months ahead; one that would fall on a national holiday moves
// (Christmas and the Republic on a weekday, Our Lady Aparecida on a Monday).
TEST(Demo, OsFeriadosDaEmpresaNaoCaemNumFeriadoNacional)
{
    const struct
    {
        TDateTime hoje;
        const char* esperado;
    } casos[] = {
        {EncodeDate(2024, 3, 15), "15/02/2024 22/03/2024 10/06/2024"},
        {EncodeDate(2026, 12, 17), "16/11/2026 18/12/2026 15/03/2027"},
        {EncodeDate(2027, 12, 10), "16/11/2027 24/12/2027 13/03/2028"},
        {EncodeDate(2026, 7, 15), "15/06/2026 24/07/2026 19/10/2026"},
    };
    for (const auto& caso : casos)
    {
        std::string datas;
        for (const auto& [nome, dia] : feriadosEmpresaDemo(caso.hoje))
            datas += (datas.empty() ? "" : " ") + FormatDateTime("dd/mm/yyyy", dia);
        EXPECT_EQ(datas, caso.esperado) << FormatDateTime("dd/mm/yyyy", caso.hoje);
    }
}

} // namespace
