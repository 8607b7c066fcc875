#include "uDirfAdapter.h"

#include <gtest/gtest.h>

namespace
{
TEST(DirfAdapterPortal, singlePersonFilterWhenTheCpfIsNotChecked)
{
    TDirfAdapterPortal a;
    EXPECT_EQ(a.getFiltroExtra(), " and p.id =0"); // never set: selects nobody
    a.setIdPessoa(57);
    a.setCpfColab("52998224725");
    EXPECT_EQ(a.getFiltroExtra(), " and p.id =57");
    // An invalid CPF never reaches SQL, checked or not.
    a.setChecarRendimento(true);
    for (const char* cpf : {"00000000000", "", "5299822472X", "12345678900"})
    {
        a.setCpfColab(cpf);
        EXPECT_EQ(a.getFiltroExtra(), " and p.id =57") << cpf;
    }
}

TEST(DirfAdapterPortal, companyDeclarantUnlessTheRegistrationIsCei)
{
    const std::pair<const char*, bool> casos[] = {{"1", true}, {"3", true}, {"", true}, {"2", false}};
    for (const auto& [tipo, pj] : casos)
    {
        TDirfAdapterPortal a;
        a.setTipoInscricao(tipo);
        EXPECT_EQ(a.getPessoaJuridica(), pj) << tipo;
    }
}

TEST(DirfAdapterPortal, parameterDatasetBuiltOnceFromTheEstablishment)
{
    TDirfAdapterPortal centralizada;
    centralizada.setCentralizada(true);
    centralizada.setCodHierarquia("0102003");
    TDataSet& p = centralizada.getTabelaDirf();
    EXPECT_EQ(p.FieldByName("codHierarquia").AsString(), "01");
    EXPECT_EQ(p.FieldByName("matrizFilial").AsString(), "1");
    EXPECT_EQ(p.FieldByName("mostrarSemRendimento").AsString(), "1");
    EXPECT_EQ(p.FieldByName("indicadorPlanoSaudePJ").AsString(), "1");
    centralizada.setCodHierarquia("99");
    EXPECT_EQ(&centralizada.getTabelaDirf(), &p);
    EXPECT_EQ(p.FieldByName("codHierarquia").AsString(), "01");
    // The row stays editable for the caller.
    p.FieldByName("respNome").setAsString("Fulano");
    EXPECT_EQ(centralizada.getTabelaDirf().FieldByName("respNome").AsString(), "Fulano");

    TDirfAdapterPortal estabelecimento;
    estabelecimento.setCodHierarquia("0102003");
    EXPECT_EQ(estabelecimento.getTabelaDirf().FieldByName("codHierarquia").AsString(), "0102003");
    EXPECT_EQ(estabelecimento.getTabelaDirf().FieldByName("matrizFilial").AsString(), "0");

    EXPECT_FALSE(estabelecimento.getDirfConferencia());
    EXPECT_EQ(estabelecimento.getImpressaoConferencia(), nullptr);
    EXPECT_EQ(estabelecimento.getOrdenacao(), "");
    EXPECT_EQ(estabelecimento.getIdInGrupoPagamento(), "");
    EXPECT_EQ(estabelecimento.getTamanhoNivelDepartamento(), 0);
    EXPECT_TRUE(estabelecimento.getCondicaoGerarRegistroColaborador(Currency(), Currency()));
}
} // namespace
