#include "ADOQuery.h"
#include "DbTypes.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "support/FeriasCatalogoLidoDb.h"
#include "uConsultaReciboFerias.h"
#include "uImpressaoFerias.h"

#include <gtest/gtest.h>

namespace
{
// One employee of group 9200 with an integral vacation (9201, March) and a split one (9202, from 31 January).
class ReciboFerias : public FeriasCatalogoLidoDb
{
protected:
    void SetUp() override
    {
        FeriasCatalogoLidoDb::SetUp();
        if (HasFatalFailure())
            return;
        c->Execute("delete from fp_parametros_gerais");
        inserir("fp_parametros_gerais", {{"exibirfaltasferias", "'0'"}});
        inserir("hierarquias", {{"codigo", "'95'"},
                                {"nome", "'Quorinax Ltda'"},
                                {"numinscricao", "'11222333000181'"},
                                {"end_logradouro", "'Rua A'"},
                                {"end_numero", "'5'"}});
        inserir("fp_grupos_pagamento", {{"id", "9200"}, {"nome", "'Mensal'"}});
        inserir("pessoas", {{"id", "9201"},
                            {"nome", "'Ana'"},
                            {"codigo", "'A1'"},
                            {"codhierarquia", "'95'"},
                            {"idgrupopagamento", "9200"},
                            {"dataadmissao", "'2023-01-02'"},
                            {"tipopessoa", "'F'"}});
        competencia(9201, 2024, 3, "0");
        competencia(9202, 2024, 1, "1");
        ferias(9201, 9201, "2024-03-04", "0", "2023-01-02");
        ferias(9202, 9202, "2024-01-31", "1", "2022-01-02");
        const char* eventos[][3] = {{"V1", "Férias", "V"},      {"V2", "Terço", "V"},     {"V3", "Abono", "V"},
                                    {"I1", "Base", "I"},        {"D1", "IRRF", "D"},      {"D2", "Pensão", "D"},
                                    {"PS", "INSS", "D"},        {"AD", "Adiant.", "D"},   {"PROV", "Total", "B"},
                                    {"DESC", "Descontos", "B"}, {"TLIQ", "Líquido", "B"}, {"ROV", "Outro", "B"}};
        for (const auto& e : eventos)
            inserir("fp_eventos", {{"codigo", q(e[0])}, {"nome", q(e[1])}, {"tipo", q(e[2])}});
        const std::pair<const char*, const char*> valores[] = {{"V1", "3000"},   {"V2", "1000"},  {"V3", "500"},
                                                               {"I1", "4500"},   {"D1", "300"},   {"D2", "200"},
                                                               {"PROV", "4500"}, {"DESC", "500"}, {"TLIQ", "4000"}};
        for (const auto& [e, v] : valores)
            evento(9201, e, v);
    }
    void competencia(int id, int ano, int mes, const char* fechado)
    {
        inserir("competencias",
                {{"id", std::to_string(id)}, {"ano", std::to_string(ano)}, {"mes", std::to_string(mes)}});
        inserir("fp_processos",
                {{"id", std::to_string(id)}, {"idcompetencia", std::to_string(id)}, {"fechado", q(fechado)}});
    }
    void ferias(int id, int processo, const char* gozo, const char* partido, const char* inicioAq)
    {
        inserir("ferias", {{"id", std::to_string(id)},
                           {"idpessoa", "9201"},
                           {"idprocesso", std::to_string(processo)},
                           {"tipoferias", "'N'"},
                           {"datainicioaquisicao", q(inicioAq)},
                           {"datafimaquisicao", "'2024-01-01'"},
                           {"datainiciogozo", q(gozo)},
                           {"numdiasgozo", "30"},
                           {"calculopartido", q(partido)},
                           {"mediagravada", "''"},
                           {"salariocompostomes", "3000"},
                           {"cargahorariames", "220"}});
    }
    void evento(int idFerias, const char* codigo, const char* valor, const char* mes1 = "0", const char* mes2 = "0",
                const char* mes3 = "0")
    {
        inserir("ferias_eventos", {{"idferias", std::to_string(idFerias)},
                                   {"evento", q(codigo)},
                                   {"valor", valor},
                                   {"referencia", "30"},
                                   {"valorprimeiromes", mes1},
                                   {"valorsegundomes", mes2},
                                   {"valorterceiromes", mes3},
                                   {"referenciaprimeiromes", "1"},
                                   {"referenciasegundomes", "2"},
                                   {"referenciaterceiromes", "3"}});
    }
    void individual(TConsultaReciboFerias& consulta, int idFerias)
    {
        consulta.setFeriasIndividual(true);
        consulta.setIdPessoa(9201);
        consulta.setIdFerias(idFerias);
    }

    std::unique_ptr<TDataSet> bases = TConsultaReciboFerias::criarDataSetBases();
    std::unique_ptr<TDataSet> recibo = std::make_unique<TDataSet>();
    std::unique_ptr<TDataSet> medias = TConsultaReciboFerias::criarDataSetFerias();
};
} // namespace

TEST_F(ReciboFerias, integralReceiptLinesTotalsAndAmountInWords)
{
    TConsultaReciboFerias consulta(*c, bases.get(), recibo.get(), medias.get(), false);
    consulta.setConversores([](const std::string& t) { return t + "!"; },
                            [](const std::string& t, TDataSet& d, const std::vector<std::string>& tabelas) {
                                return t + "/" + d.FieldByName("nome").AsString() + "/" + tabelas.at(0);
                            });
    inserir("custom_textos", {{"modulo", "'msgavisoferias'"}, {"valor", "'Aviso'"}});
    individual(consulta, 9201);
    consulta.executarConsulta(true);

    ASSERT_EQ(recibo->RecordCount(), 9);
    recibo->First();
    EXPECT_EQ(Trim(recibo->FieldByName("evento").AsString()), "D1"); // ordered by event
    EXPECT_EQ(recibo->FieldByName("nomeHierarquia").AsString(), "Quorinax Ltda");
    EXPECT_EQ(recibo->FieldByName("competencia").AsString(), "Março/2024"); // the open payroll month
    EXPECT_EQ(recibo->FieldByName("texto").AsString(), "Aviso!/Ana/ferias_planejamento");
    EXPECT_EQ(recibo->FieldByName("valorExtenso").AsString(), "Trezentos Reais");
    EXPECT_EQ(consulta.getInicioAquisicao(), EncodeDate(2023, 1, 2));

    ASSERT_EQ(bases->RecordCount(), 1);
    bases->First();
    EXPECT_EQ(bases->FieldByName("idFerias").AsInteger(), 9201);
    EXPECT_EQ(bases->FieldByName("valorProventos").AsCurrency(), Currency(4500));
    EXPECT_EQ(bases->FieldByName("valorDescontos").AsCurrency(), Currency(500));
    EXPECT_EQ(bases->FieldByName("valorLiquido").AsCurrency(), Currency(4000));
    EXPECT_EQ(bases->FieldByName("valorLiquidoExtenso").AsString(), "Quatro mil Reais");

    // Without absences summary nor averages there is nothing to demonstrate.
    EXPECT_TRUE(consulta.getDataSetDemonstrativo().IsEmpty());
    auto p = consulta.getParametrosPadrao();
    EXPECT_EQ(p->ParamByName("ppNomeHierarquia").Value().asString(), "Quorinax Ltda");
    EXPECT_EQ(p->ParamByName("ppEnderecoCompleto").Value().asString(), "Rua A, Nº 5");
    EXPECT_EQ(p->ParamByName("ppSimulacao").Value().asString(), "0");
    EXPECT_FALSE(p->ParamByName("ppImprimirDemonstrativos").Value().asBool());
    EXPECT_FALSE(p->ParamByName("ppImprimirAvisoPrevio").Value().asBool());
}

TEST_F(ReciboFerias, chosenIdsFilterTheLinesAndAnyTotalCodeMakesTheTotalsRow)
{
    evento(9202, "ROV", "7");
    const std::vector<std::string> ambos{"9201", "9202"};
    TConsultaReciboFerias consulta(*c, bases.get(), recibo.get(), medias.get(), true);
    consulta.setFeriasIndividual(true);
    consulta.setListIdFerias(&ambos);
    consulta.executarConsulta(true);
    EXPECT_EQ(recibo->RecordCount(), 10);
    ASSERT_TRUE(bases->Locate("idFerias", Variant(int64_t{9202})));
    EXPECT_TRUE(bases->FieldByName("valorLiquido").IsNull()); // "ROV" is found in the list of total codes
    EXPECT_TRUE(consulta.getParametrosPadrao()->ParamByName("ppImprimirAvisoPrevio").Value().asBool());

    // A selection by competence whose rows include a vacation left out of the list drops its lines.
    c->Execute("set session_replication_role = replica; update ferias set idprocesso = 9201 where id = 9202; set "
               "session_replication_role = origin");
    inserir("ferias_planejamento", {{"id", "9201"},
                                    {"idpessoa", "9201"},
                                    {"status", "'A'"},
                                    {"datainiciogozo", "'2024-03-04'"},
                                    {"datainicioaquisicao", "'2023-01-02'"},
                                    {"datafimaquisicao", "'2024-01-01'"}});
    const std::vector<std::string> so9201{"9201"};
    TConsultaReciboFerias porMes(*c, bases.get(), recibo.get(), medias.get(), false);
    porMes.setCompetencia("3", "2024");
    porMes.setListIdFerias(&so9201);
    porMes.executarConsulta(false);
    EXPECT_GT(recibo->RecordCount(), 0);
    for (recibo->First(); !recibo->Eof(); recibo->Next())
        EXPECT_EQ(recibo->FieldByName("idFerias").AsInteger(), 9201);
    EXPECT_FALSE(bases->Locate("idFerias", Variant(int64_t{9202})));
}

TEST_F(ReciboFerias, rangeFiltersFillTheLastCodeToTheColumnLength)
{
    TConsultaReciboFerias consulta(*c, bases.get(), recibo.get(), medias.get(), false);
    consulta.setCompetencia("3", "2024");
    consulta.setHierarquias("", "01");
    consulta.setCargos("C1", "");
    consulta.setDepartamentos("D1", "D9");
    const std::string sql = consulta.getBuilderPlanejamentos()->getInstruction();
    EXPECT_NE(sql.find("h.codigo = :hierfim"), std::string::npos);
    EXPECT_NE(sql.find("c.codigo = :cargoini"), std::string::npos);
    EXPECT_NE(sql.find("d.codigo >= :deptoini and d.codigo <= :deptofim"), std::string::npos);
    const auto& p = consulta.getParametrosPlanejamentos();
    const size_t tamanho = static_cast<size_t>(TQueryBuilder("hierarquias").getField("codigo")->getTamanho());
    EXPECT_EQ(p.at("hierfim").asString(), "01" + std::string(tamanho - 2, '0'));
    EXPECT_EQ(p.at("cargoini").asString(), "C1");
}

TEST_F(ReciboFerias, splitRowsCarryTheSecondAndThirdMonths)
{
    auto chave = [&](const char* c, const char* e) {
        inserir("fp_grupos_pagamento_eventos", {{"idgrupopagamento", "9200"}, {"chave", q(c)}, {"evento", q(e)}});
    };
    chave("ferias_inss_prox_mes", "I1"); // informative: the next month's social security is still to be determined
    chave("prevSocial_Ferias", "PS");
    chave("ferias_prox_mes", "AD");
    evento(9202, "V1", "1600", "1000", "500", "100");
    evento(9202, "PS", "110", "110", "55");
    evento(9202, "D1", "50", "50");
    evento(9202, "AD", "200", "200");

    TConsultaReciboFerias consulta(*c, bases.get(), recibo.get(), medias.get(), false);
    individual(consulta, 9202);
    consulta.executarConsultaPartidas();

    struct TLinha
    {
        const char* evento;
        TDateTime mesano;
        const char* segundoMes; // null: the second-month columns are empty
        Currency valorSegundo;
        Currency valorPrimeiro;
    };
    const TDateTime inicio = EncodeDate(2024, 1, 31);
    const TLinha esperadas[] = {{"V1", inicio, "Férias", Currency(500), Currency(1000)},
                                {"D1", inicio, nullptr, Currency(), Currency(50)},
                                {"PS", inicio, "INSS(a ser apurado)", Currency(), Currency(110)},
                                {"V1", EncodeDate(2024, 3, 1), "Férias", Currency(500), Currency(100)}};
    ASSERT_EQ(recibo->RecordCount(), 4); // the advance of next month's vacation is left off
    recibo->First();
    for (const TLinha& e : esperadas)
    {
        SCOPED_TRACE(e.evento);
        EXPECT_EQ(Trim(recibo->FieldByName("evento").AsString()), e.evento);
        EXPECT_EQ(recibo->FieldByName("mesano").AsDateTime(), e.mesano);
        EXPECT_EQ(recibo->FieldByName("valorprimeiromes").AsCurrency(), e.valorPrimeiro);
        if (e.mesano == inicio)
        {
            EXPECT_EQ(recibo->FieldByName("mesano2").AsDateTime(), EncodeDate(2024, 2, 1));
            EXPECT_EQ(recibo->FieldByName("nomeeventosegundomes").IsNull(), e.segundoMes == nullptr);
            if (e.segundoMes)
            {
                EXPECT_EQ(recibo->FieldByName("nomeeventosegundomes").AsString(), e.segundoMes);
                EXPECT_EQ(recibo->FieldByName("valorsegundomes").AsCurrency(), e.valorSegundo);
            }
        }
        recibo->Next();
    }

    bases->First();
    EXPECT_EQ(bases->FieldByName("valorProventos").AsCurrency(), Currency(1600));
    EXPECT_EQ(bases->FieldByName("valorDescontos").AsCurrency(), Currency(160));
    EXPECT_EQ(bases->FieldByName("valorLiqPrimeiroMes").AsCurrency(), Currency(840));
    EXPECT_EQ(bases->FieldByName("valorLiqSegundoMes").AsCurrency(), Currency(500)); // social security excluded
    EXPECT_EQ(bases->FieldByName("valorLiqTerceiroMes").AsCurrency(), Currency(100));
    EXPECT_EQ(bases->FieldByName("valorLiquido").AsCurrency(), Currency(1440));

    // With the social-security key of a deduction, that event is the one left off and none is to be determined.
    c->Execute("delete from fp_grupos_pagamento_eventos where idgrupopagamento = 9200");
    chave("ferias_inss_prox_mes", "PS");
    chave("ferias_prox_mes", "AD");
    TConsultaReciboFerias outra(*c, bases.get(), recibo.get(), medias.get(), false);
    individual(outra, 9202);
    outra.executarConsultaPartidas();
    std::vector<std::string> eventos;
    for (recibo->First(); !recibo->Eof(); recibo->Next())
        eventos.push_back(Trim(recibo->FieldByName("evento").AsString()));
    EXPECT_EQ(eventos, (std::vector<std::string>{"V1", "AD", "D1", "V1"}));
}

TEST_F(ReciboFerias, absencesSummaryWhenThePayrollCountAgrees)
{
    c->Execute("update fp_parametros_gerais set exibirfaltasferias = '1', computarsuspfermp936 = '0', "
               "apuracaofaltasponto = '0'");
    inserir("fp_eventos", {{"codigo", "'FAD'"}, {"referencia", "'D'"}, {"tipo", "'D'"}});
    inserir("fp_param_grupoeventos", {{"grupo", "'FA'"}, {"evento", "'FAD'"}});
    const int faltas[][3] = {{9211, 3, 4}, {9212, 4, 2}}; // process, month of 2023, days
    for (const auto& [id, mes, dias] : faltas)
    {
        competencia(id, 2023, mes, "1");
        inserir("fp_calculado", {{"idprocesso", std::to_string(id)},
                                 {"idpessoa", "9201"},
                                 {"evento", "'FAD'"},
                                 {"referencia", std::to_string(dias)},
                                 {"valor", "0"}});
    }
    auto resumo = [&](int numFaltas) {
        c->Execute("set session_replication_role = replica; update ferias set numfaltas = " +
                   std::to_string(numFaltas) + " where id = 9201; set session_replication_role = origin");
        auto consulta = std::make_unique<TConsultaReciboFerias>(*c, bases.get(), recibo.get(), medias.get(), false);
        individual(*consulta, 9201);
        consulta->executarConsulta(true);
        return consulta;
    };

    auto consulta = resumo(6);
    TDataSet& r = consulta->getDataSetResumoFaltas();
    ASSERT_EQ(r.RecordCount(), 1);
    r.First();
    EXPECT_EQ(r.FieldByName("descPeriodo").AsString(), "02/01/2023 a 01/01/2024");
    EXPECT_EQ(r.FieldByName("total").AsInteger(), 6);
    EXPECT_EQ(r.FieldByName("mes1").AsString(), "Mar/2023");
    EXPECT_EQ(r.FieldByName("qtdFaltas1").AsCurrency(), Currency(4));
    EXPECT_EQ(r.FieldByName("mes2").AsString(), "Abr/2023");
    EXPECT_EQ(r.FieldByName("mes3").AsString(), "*****");
    EXPECT_EQ(r.FieldByName("qtdFaltas13").AsCurrency(), Currency());
    EXPECT_EQ(consulta->getDataSetDemonstrativo().RecordCount(), 1);
    EXPECT_TRUE(consulta->getParametrosPadrao()->ParamByName("ppImprimirDemonstrativos").Value().asBool());

    // The receipt says otherwise: no summary.
    EXPECT_TRUE(resumo(5)->getDataSetResumoFaltas().IsEmpty());
}

TEST_F(ReciboFerias, templateOfTheReceiptFromThePortalConfiguration)
{
    c->Execute("delete from portal_configuracao");
    inserir("portal_configuracao", {{"idmodeloreciboferias", "71"}, {"idmodeloreciboferiaspartidas", "null"}});
    bool rearranjar = true;
    // Without a split template the split rows print on the integral one, as they come.
    EXPECT_EQ(idModeloReciboFerias(*c, TModeloReciboFerias::mrPartido, rearranjar), 71);
    EXPECT_FALSE(rearranjar);
    c->Execute("update portal_configuracao set idmodeloreciboferiaspartidas = 72");
    EXPECT_EQ(idModeloReciboFerias(*c, TModeloReciboFerias::mrPartido, rearranjar), 72);
    EXPECT_TRUE(rearranjar);
    EXPECT_EQ(idModeloReciboFerias(*c, TModeloReciboFerias::mrIntegral, rearranjar), 71);
    EXPECT_FALSE(rearranjar);
}
