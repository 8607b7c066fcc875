// The status rules of a goal as the goal page applies them to what the manager typed: which blocks each move and each
// save runs, their limits and the texts that are not numbers or dates.
#include "uMetas.h"

#include <gtest/gtest.h>

namespace
{
// A progressive goal with every field filled and valid.
TCamposMeta metaValida()
{
    TCamposMeta c;
    c.status = smAferido;
    c.indicadorSelecionado = true;
    c.tipoIndicador = tbTipoProgressivo;
    c.dataInicial = "01/03/2026";
    c.dataFinal = "31/03/2026";
    c.dataAfericao = "15/03/2026";
    c.abrangenciaEscolhida = "Vendas";
    c.valorMeta = "100,00";
    c.valorAferido = "85,00";
    c.abrangencia = 3;
    c.codigoAbrangencia = "10";
    c.idGestor = 1;
    c.hoje = EncodeDate(2026, 3, 20);
    return c;
}

TEST(RegrasMeta, blocosLimitesEConversoes)
{
    struct Caso
    {
        const char* nome;
        void (*mudar)(TCamposMeta&);
        int status;
        bool salvar;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {"válida, aferida e salva", [](TCamposMeta&) {}, smAferido, true, ""},
        {"Planejado: nenhuma regra", [](TCamposMeta& c) { c = TCamposMeta(); }, smPlanejado, false, ""},
        {"sem indicador", [](TCamposMeta& c) { c.indicadorSelecionado = false; }, smAferido, false,
         "Indicador não informado."},
        {"início igual ao fim", [](TCamposMeta& c) { c.dataFinal = c.dataInicial; }, smAferido, false, ""},
        {"fim um dia antes", [](TCamposMeta& c) { c.dataFinal = "28/02/2026"; }, smAferido, false,
         "Data final não pode ser menor que a data inicial."},
        {"cinco anos menos um dia",
         [](TCamposMeta& c) {
             c.dataInicial = "01/01/2026";
             c.dataFinal = "31/12/2030";
         },
         smAferido, false, ""},
        {"cinco anos",
         [](TCamposMeta& c) {
             c.dataInicial = "01/01/2026";
             c.dataFinal = "01/01/2031";
         },
         smAferido, false, "O período da meta não pode passar de 5 anos."},
        {"de 1900 a 2099",
         [](TCamposMeta& c) {
             c.dataInicial = "01/01/1900";
             c.dataFinal = "31/12/2099";
         },
         smAferido, true, "O período da meta não pode passar de 5 anos."},
        {"de 01/01/1900 a 31/12/1900, salva planejada",
         [](TCamposMeta& c) {
             c.dataInicial = "01/01/1900";
             c.dataFinal = "31/12/1900";
         },
         smPlanejado, true,
         "Data final não pode ser anterior a 20/03/2021: a meta não pode ter terminado há mais de 5 anos."},
        {"terminada há 5 anos e um dia",
         [](TCamposMeta& c) {
             c.dataInicial = "01/03/2021";
             c.dataFinal = "19/03/2021";
         },
         smAferido, false,
         "Data final não pode ser anterior a 20/03/2021: a meta não pode ter terminado há mais de 5 anos."},
        {"terminada há 5 anos",
         [](TCamposMeta& c) {
             c.dataInicial = "01/03/2021";
             c.dataFinal = "20/03/2021";
             c.dataAfericao = "20/03/2021";
         },
         smAferido, false, ""},
        {"data que não existe", [](TCamposMeta& c) { c.dataInicial = "31/02/2026"; }, smAferido, false,
         "Data inicial inválida: 31/02/2026."},
        {"alvo trocado e não escolhido", [](TCamposMeta& c) { c.abrangenciaEscolhida = " "; }, smAferido, false,
         "Abrangência não informada."},
        {"meta 999999,99", [](TCamposMeta& c) { c.valorMeta = "999.999,99"; }, smAferido, true, ""},
        {"meta 1.000.000,00", [](TCamposMeta& c) { c.valorMeta = "1.000.000,00"; }, smAferido, true,
         "Valor de meta superior ao permitido"},
        {"meta zero progressiva", [](TCamposMeta& c) { c.valorMeta = "0,00"; }, smAferido, false,
         "Valor de meta informado não pode ser igual ou menor que zero"},
        {"meta que não é número", [](TCamposMeta& c) { c.valorMeta = "12x"; }, smAferido, false,
         "Valor da meta inválido: 12x."},
        // The move to "Aferido" does not look at the measurement.
        {"Aferido sem aferição",
         [](TCamposMeta& c) {
             c.dataAfericao = "";
             c.valorAferido = "";
         },
         smAferido, false, ""},
        {"Fechado sem data", [](TCamposMeta& c) { c.dataAfericao = ""; }, smFechado, false,
         "Data da aferição não informada."},
        {"aferição igual ao início", [](TCamposMeta& c) { c.dataAfericao = c.dataInicial; }, smFechado, false, ""},
        {"aferição depois do fim", [](TCamposMeta& c) { c.dataAfericao = "30/04/2026"; }, smFechado, true, ""},
        {"aferição antes do início, fechando", [](TCamposMeta& c) { c.dataAfericao = "28/02/2026"; }, smFechado, false,
         "Data da aferição não pode ser menor que a data inical da meta."},
        {"aferição antes do início, salvando", [](TCamposMeta& c) { c.dataAfericao = "28/02/2026"; }, smAferido, true,
         "Data da aferição não pode ser menor que a data inicial da meta."},
        {"salvar aferida sem valor", [](TCamposMeta& c) { c.valorAferido = ""; }, smAferido, true,
         "Valor aferido não informado."},
        {"valor aferido negativo", [](TCamposMeta& c) { c.valorAferido = "-1,00"; }, smFechado, false,
         "Valor atingido não pode ser negativo"},
        {"planejada sem valor aferido", [](TCamposMeta& c) { c.valorAferido = ""; }, smPlanejado, true, ""},
        {"planejada sem data de aferição", [](TCamposMeta& c) { c.dataAfericao = ""; }, smPlanejado, true,
         "Data da aferição não informada."},
        {"regressiva na referência",
         [](TCamposMeta& c) {
             c.tipoIndicador = tbTipoRegressivo;
             c.valorMeta = "0,00";
             c.valorReferencia = Currency::fromDecimalText("50");
             c.valorAferido = "50,00";
         },
         smFechado, false, ""},
        {"regressiva um centavo acima",
         [](TCamposMeta& c) {
             c.tipoIndicador = tbTipoRegressivo;
             c.valorMeta = "0,00";
             c.valorReferencia = Currency::fromDecimalText("50");
             c.valorAferido = "50,01";
         },
         smAferido, true, "Valor aferido não pode ser maior que o valor da meta.(Valor referência)"},
        {"individual no próprio gestor",
         [](TCamposMeta& c) {
             c.abrangencia = 4;
             c.codigoAbrangencia = "1";
         },
         smAferido, false, "Colaborador aferido não pode ser igual ao gestor da meta"},
    };
    for (const Caso& caso : casos)
    {
        TCamposMeta c = metaValida();
        caso.mudar(c);
        EXPECT_EQ(validarStatusMeta(c, caso.status, caso.salvar), caso.esperado) << caso.nome;
    }
}

TEST(RegrasMeta, valoresDigitados)
{
    Currency v;
    EXPECT_TRUE(lerValorMeta("1.234,50", v));
    EXPECT_EQ(v, Currency::fromDecimalText("1234.5"));
    for (const char* texto : {"", "abc", "1e5", "12,3,4"})
        EXPECT_FALSE(lerValorMeta(texto, v)) << texto;
}
} // namespace
