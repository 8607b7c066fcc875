#include "DateTime.h"
#include "uDirfRegistros.h"

#include <gtest/gtest.h>

namespace
{
TEST(DirfRegistros, declarationLineFirstAndRectifying)
{
    TDirfRegInformacao primeira;
    primeira.SetAnoCalendario("2025");
    EXPECT_EQ(primeira.ToString(), "DIRF|2026|2025|N||F4Q51M4|");

    TDirfRegInformacao retificadora(TConfiguracaoDirf{"2027", "ABC1234"});
    retificadora.SetAnoCalendario("2026");
    retificadora.SetDeclaracaoRetificadora(true);
    retificadora.SetNumeroRecibo("123");
    EXPECT_EQ(retificadora.ToString(), "DIRF|2027|2026|S|123         |ABC1234|");

    retificadora.SetNumeroRecibo("   ");
    EXPECT_EQ(retificadora.GetNumeroRecibo(), "");
}

TEST(DirfRegistros, responsiblePersonFieldFormats)
{
    TDirfRegResponsavel r;
    r.setCPF(" 123456789012 ");
    r.setNome("João  da Silva-Souza");
    r.setDDD("1");
    r.setFone(" 33334444 ");
    r.setRamal("  ");
    r.setFax(" 5555 ");
    r.setEmail(std::string(55, 'a') + "@x.com");
    EXPECT_EQ(r.getCPF(), "12345678901");
    EXPECT_EQ(r.getDDD(), "01");
    EXPECT_EQ(r.getEmail(), std::string(50, 'a'));
    EXPECT_EQ(r.ToString(), "RESPO|12345678901|" + r.getNome() + "|01|33334444||5555|" + std::string(50, 'a') + "|");
    EXPECT_EQ(r.getNome().find_first_of("-ã"), std::string::npos);

    r.setDDD("123");
    r.setEmail("   ");
    EXPECT_EQ(r.getDDD(), "12");
    EXPECT_EQ(r.getEmail(), "");
}

TEST(DirfRegistros, individualDeclarantLine)
{
    TDirfRegDeclaracaoPF pf;
    pf.setCPF("123");
    pf.setNome("MARIA");
    EXPECT_EQ(pf.ToString(), "DECPF|123        |MARIA|N|N|N|N|N|||N|||||");

    // Only -1 means "no date": day zero of the scale is a date; a death date of zero or less is none.
    pf.setDataEvento(TDateTime(0));
    pf.setDataObito(TDateTime(-5));
    pf.setEncerramentoEspolio(true);
    pf.setTipoEvento("1");
    pf.setDeclaranteFalecido(true);
    pf.setNomeInventariante("José, o Inventariante");
    pf.setCPFInventariante(" 98765432100 ");
    EXPECT_EQ(pf.ToString(), "DECPF|123        |MARIA|N|N|N|N|S|18991230|1|S|||98765432100|Jose o Inventariante|");

    pf.setDataObito(EncodeDate(2025, 3, 9));
    EXPECT_NE(pf.ToString().find("|S|20250309|"), std::string::npos);
}

TEST(DirfRegistros, companyDeclarantLine)
{
    TDirfRegDeclaracaoPJ pj;
    pj.SetCNPJ("12345678000199");
    pj.SetNome("Ação & Cia. Ltda");
    pj.SetNatureza("0");
    pj.SetCPFResponsavelPeranteCNPJ("12345678901");
    pj.SetPlanoAssistenciaSaude(true);
    EXPECT_EQ(pj.ToString(), "DECPJ|12345678000199|Acao Cia Ltda|0|12345678901|N|N|N|N|S|N|N|N||");

    pj.SetDeclaracaoExtincao(true);
    pj.SetDataEvento(EncodeDate(2025, 12, 1));
    pj.SetNome(std::string(200, 'x'));
    const std::string linha = pj.ToString();
    EXPECT_NE(linha.find("|" + std::string(150, 'x') + "|"), std::string::npos);
    EXPECT_EQ(linha.substr(linha.size() - 12), "|S|20251201|");
}
} // namespace
