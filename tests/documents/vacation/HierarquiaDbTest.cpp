#include "ContextoTeste.h"
#include "support/FeriasCatalogoLidoDb.h"
#include "uExceptions.h"
#include "uHierarquia.h"

#include <gtest/gtest.h>

namespace
{
// The payroll month the session stands in; earlier months are read from their copies.
class FolhaDeMarco : public ICompetencia
{
public:
    int getAno() const override { return 2024; }
    int getMes() const override { return 3; }
    bool isCompetenciaAtual(TADOConnection*) override { return true; }
    bool hasDadosHistoricos(const std::vector<std::string>*, TADOConnection*) override { return true; }
};

} // namespace

TEST_F(FeriasCatalogoLidoDb, hierarchyFindsTheNearestLevelWithARegistrationNumber)
{
    auto nivel = [&](const std::string& codigo, const std::string& inscricao) {
        inserir("hierarquias", {{"codigo", q(codigo)},
                                {"nome", q(" Nivel " + codigo + " ")},
                                {"numinscricao", inscricao.empty() ? "null" : q(inscricao)},
                                {"tipoinscricao", "'1'"}});
    };
    nivel("91", "11222333000181");
    nivel("9102", "");
    nivel("910202", "   "); // blanks are no registration number
    nivel("910203", "");
    EXPECT_EQ(THierarquia(*c, "910203").Codigo(), "91");
    EXPECT_EQ(THierarquia(*c, "910203").Nome(), "Nivel 91");

    c->Execute("update hierarquias set numinscricao = '22333444000150' where codigo in ('9102', '910202')");
    THierarquia h(*c, "910203");
    EXPECT_EQ(h.Codigo(), "910202"); // the first in descending order
    EXPECT_EQ(h.Quantidade(), 0);

    THierarquia nenhum(*c, "99");
    EXPECT_EQ(nenhum.Codigo(), "");
    EXPECT_EQ(nenhum.EnderecoCompleto(), "");
    EXPECT_THROW(THierarquia(*c, "91", "1a", "2024"), EConvertError);
}

TEST_F(FeriasCatalogoLidoDb, hierarchyReadsTheDecemberCopyForTheThirteenthSalaryAndFallsBackForRpps)
{
    const std::map<std::string, std::string> dezembro{
        {"hist_ano", "2023"}, {"hist_mes", "12"}, {"hist_processo", "'fol'"}};
    auto comMes = [&](std::map<std::string, std::string> v) {
        v.insert(dezembro.begin(), dezembro.end());
        return v;
    };
    inserir("hierarquias", {{"codigo", "'93'"},
                            {"nome", "'Atual'"},
                            {"numinscricao", "'11222333000181'"},
                            {"regimeproprioprevidencia", "'1'"}});
    inserir("hist_cargos", comMes({}));
    inserir("hist_hierarquias", comMes({{"codigo", "'93'"},
                                        {"nome", "'Em dezembro'"},
                                        {"numinscricao", "'11222333000181'"},
                                        {"regimeproprioprevidencia", "'1'"}}));
    inserir("hierarquias_rpps", {{"codhierarquia", "'93'"},
                                 {"tppublicoalvo", "'1'"},
                                 {"percente", "14"},
                                 {"percsegurado", "11"},
                                 {"percsuplementar", "2.5"}});

    FolhaDeMarco folha;
    ContextoTeste contexto;
    contexto.modulo = "FP";
    contexto.folha = &folha;
    TInstalacaoContextoPortal instalacao{contexto};

    THierarquia atual(*c, "93");
    EXPECT_EQ(atual.Nome(), "Atual");
    THierarquia decimo(*c, "93", "13", "2023");
    EXPECT_EQ(decimo.Nome(), "Em dezembro");
    // December's copy has no own-regime rows: today's stand for them.
    EXPECT_EQ(decimo.getPercentualEntePublico("1"), Currency(14));
    EXPECT_EQ(decimo.getPercentualSegurados("1"), Currency(11));
    EXPECT_EQ(decimo.getPercentualSuplementar("1"), Currency::fromRaw(25000));
    EXPECT_EQ(decimo.getPercentualSegurados("2"), Currency());

    inserir("hist_hierarquias_rpps", comMes({{"codhierarquia", "'93'"}, {"tppublicoalvo", "'1'"}, {"percente", "13"}}));
    EXPECT_EQ(THierarquia(*c, "93", "12", "2023").getPercentualEntePublico("1"), Currency(13));
}

TEST_F(FeriasCatalogoLidoDb, hierarchyFormatsRegistrationPhoneAndAddress)
{
    inserir("hierarquias", {{"codigo", "'94'"},
                            {"nome", "'Empresa'"},
                            {"numinscricao", "'11222333000181'"},
                            {"tipoinscricao", "'1'"},
                            {"end_logradouro", "'Rua das Flores'"},
                            {"end_numero", "'10'"},
                            {"end_complemento", "''"},
                            {"end_bairro", "null"},
                            {"end_cidade", "'São José'"},
                            {"end_uf", "'sc'"},
                            {"end_cep", "'88101000'"},
                            {"fone_numero", "'32221234'"},
                            {"codfpas", "'604'"},
                            {"aliqprevempresarural", "0"},
                            {"aliquotarat", "3"},
                            {"fatorfap", "0.5003"}});
    THierarquia h(*c, "94");
    EXPECT_EQ(h.InscricaoMascarada(), "11.222.333/0001-81");
    EXPECT_EQ(h.DescricaoInscricao(), "CNPJ: 11.222.333/0001-81");
    EXPECT_EQ(h.CepComMascara(), "88.101-000");
    EXPECT_EQ(h.FoneComMascara(), "3222-1234");
    EXPECT_EQ(h.EnderecoCompleto(), "Rua das Flores, Nº 10, SÃO JOSÉ, SC, CEP: 88.101-000");
    h.setEnderecoCompletoExcecoes({TOpcaoEndereco::oeCEP, TOpcaoEndereco::oeEstado});
    EXPECT_EQ(h.EnderecoCompleto(), "Rua das Flores, Nº 10, SÃO JOSÉ");
    EXPECT_FALSE(h.hasAtividadeRural());                          // rural FPAS with no rural rate
    EXPECT_EQ(h.AliquotaRatAjustado(), Currency::fromRaw(15009)); // 1.5009

    c->Execute("update hierarquias set tipoinscricao = '4', fone_numero = '3222123', aliqprevempresarural = 2.5 "
               "where codigo = '94'");
    THierarquia outro(*c, "94");
    EXPECT_EQ(outro.InscricaoMascarada(), "");
    EXPECT_EQ(outro.DescricaoInscricao(), "");
    EXPECT_EQ(outro.FoneComMascara(), "3222123"); // neither 8 nor 9 digits
    EXPECT_TRUE(outro.hasAtividadeRural());
}

TEST_F(FeriasCatalogoLidoDb, establishmentReplacesTheAddressPart)
{
    inserir("hierarquias", {{"codigo", "'96'"},
                            {"nome", "'Matriz'"},
                            {"numinscricao", "'11222333000181'"},
                            {"end_logradouro", "'Rua da Matriz'"},
                            {"codmunicipio", "'420540'"}});
    inserir("tabela_municipios",
            {{"codigo", "'999991'"}, {"codigodv", "'9999910'"}, {"nome", "'Joinville'"}, {"uf", "'SC'"}});
    inserir("estabelecimentos", {{"id", "9601"},
                                 {"end_logradouro", "'Av. Filial'"},
                                 {"end_numero", "'100'"},
                                 {"end_cep", "'89201000'"},
                                 {"codmunicipio", "'999991'"}});
    THierarquia h(*c, "96");
    h.SetEstabelecimento(9601);
    EXPECT_EQ(h.EnderecoCompleto(), "Av. Filial, Nº 100, JOINVILLE, SC, CEP: 89.201-000");
    EXPECT_EQ(h.CodigoMunicipio(), "420540"); // the employer's, unchanged
    h.SetEstabelecimento(9699);
    EXPECT_EQ(h.EnderecoCompleto(), "");
}
