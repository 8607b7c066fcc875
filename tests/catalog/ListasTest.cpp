/*
 * Checks the fixed option lists, which need no database. Each function fills a TStrings whose
 * items carry a code and a description beside the visible text; the helpers read these back as
 * code, name and text and the tests compare them. Most tests fix the exact codes, blanks and
 * leading zeros included, because a stored value finds its option by that code. The functions
 * differ in what they do with a list that already holds items: many append, some clear it first,
 * and the committee lists leave it alone.
 */
#include "support/EntradasLista.h"
#include "uListas.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Entradas = std::vector<TEntradaLista>;
using Textos = std::vector<std::string>;

// The contract every list keeps: it appends to what the list holds, one item per option carrying code and
// description, the text made as the list says.
TEST(Listas, AppendToWhatTheListHoldsWithOneItemPerOption)
{
    TStrings lista;
    lista.Add("já estava");
    putSimNao(lista);
    putSexos(lista);

    // The last value is false for the line added by hand: it has text but no option behind it. The
    // new items follow it in the order of the calls.
    EXPECT_EQ(entradas(lista), (Entradas{
                                   {"", "", "já estava", false},
                                   {"1", "Sim", "Sim"},
                                   {"0", "Não", "Não"},
                                   {"M", "Masculino", "Masculino"},
                                   {"F", "Feminino", "Feminino"},
                               }));
}

TEST(Listas, TextVariantsKeepTheBareCodeAndDescriptionInTheItem)
{
    // Code and name stay bare while the text joins them, so code that needs the value must read
    // the item and not split the text.
    EXPECT_EQ(preencher(put_eSocial_sim_nao), (Entradas{{"S", "Sim", "S - Sim"}, {"N", "Não", "N - Não"}}));
    EXPECT_EQ(preencher(putLeiMinisterioIsencao).front(), (TEntradaLista{"", "", ""}));
    EXPECT_EQ(preencher(putLeiMinisterioIsencao).at(1),
              (TEntradaLista{"CNAS", "Conselho Nacional de Assistência Social",
                             "CNAS - Conselho Nacional de Assistência Social"}));
    // This list joins code and description with a plain hyphen, without the spaces used in the
    // lists above.
    EXPECT_EQ(preencher(putVinculosDiretor),
              (Entradas{{"", "", ""},
                        {"80", "Diretor sem vínculo empregatício para a qual recolha FGTS",
                         "80-Diretor sem vínculo empregatício para a qual recolha FGTS"}}));
    // The lambda is there to pass the flag. With false the text leaves out the code that the Check
    // variant below puts in front.
    EXPECT_EQ(preencherCom([](TStrings& l) { putSistemaPontoEletronico(l, false); }).front().texto,
              "Somente para empresas sem vínculos (Rais Negativa)");
    EXPECT_EQ(preencher(putSistemaPontoEletronicoCheck).front().texto,
              "00 - Somente para empresas sem vínculos (Rais Negativa)");
}

TEST(Listas, CodesKeepLeadingZerosBlanksAndCase)
{
    // Codes are two characters wide, so A, B and O keep a trailing blank, while name and text do
    // not. Trimming the code would make it a different value.
    EXPECT_EQ(preencher(putTipoSanguineo), (Entradas{
                                               {"", "", ""},
                                               {"A ", "A", "A"},
                                               {"B ", "B", "B"},
                                               {"AB", "AB", "AB"},
                                               {"O ", "O", "O"},
                                           }));
    // The width of a blank code differs by list: two blanks here, three in the next one, none in
    // the exam list further down.
    EXPECT_EQ(preencher(putGrauParentescoPensionista).front(), (TEntradaLista{"  ", "", ""}));
    EXPECT_EQ(preencher(putOrigemIntegracaoContabil).front(), (TEntradaLista{"   ", "Todas", "Todas"}));
    EXPECT_EQ(preencher(putAutenticacaoModo), (Entradas{{"KV9", "KV9", "KV9"}, {"AD", "AD", "AD"}}));
    EXPECT_EQ(preencher(putSubTipoExameClinicoRelatorio).front(), (TEntradaLista{"", "", ""}));

    // Stored data holds both spellings, so both stay distinct options.
    TStrings lista;
    PutTipoDependenciaPensionista(lista);
    const Textos dependencia = codigos(lista);
    // A count of exactly 1 proves both that the spelling is present and that it is not repeated.
    for (const char* codigo : {"3", "03", "8", "08"})
        EXPECT_EQ(std::count(dependencia.begin(), dependencia.end(), codigo), 1) << codigo;
}

TEST(Listas, MonthsWithAndWithoutLeadingZero)
{
    const Textos semZero = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    const Textos comZero = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};

    TStrings lista;
    putMesesZero(lista, true);
    EXPECT_EQ(codigos(lista), comZero);
    // Position 2 is the third month, counting from zero.
    EXPECT_EQ(entradas(lista).at(2), (TEntradaLista{"03", "Março", "Março"}));

    lista.Clear();
    putMeses(lista);
    EXPECT_EQ(codigos(lista), semZero);

    lista.Clear();
    // The flag puts a blank item before January, so the list has 13 entries and each month moves
    // one place down.
    putMeses(lista, true);
    EXPECT_EQ(entradas(lista).front(), (TEntradaLista{"", "", ""}));
    Textos comBranco = semZero;
    comBranco.insert(comBranco.begin(), "");
    EXPECT_EQ(codigos(lista), comBranco);

    lista.Clear();
    putMesesCompetencia13(lista);
    // Twelve months and the thirteenth period. The check stops the test before back() could be
    // used on a list of the wrong size.
    ASSERT_EQ(lista.Count(), 13);
    EXPECT_EQ(entradas(lista).back(), (TEntradaLista{"13", "Competência 13", "Competência 13"}));
}

TEST(Listas, CountriesAreNumberedByPosition)
{
    const Entradas paises = preencher(putPaises);
    // 204 countries give the codes 0 to 203.
    ASSERT_EQ(paises.size(), 204u);
    EXPECT_EQ(paises.front(), (TEntradaLista{"0", "Abecásia", "Abecásia"}));
    EXPECT_EQ(paises.at(27), (TEntradaLista{"27", "Brasil", "Brasil"}));
    EXPECT_EQ(paises.back(), (TEntradaLista{"203", "Zimbabwe", "Zimbabwe"}));
    // The code is nothing but the position. A country inserted in the middle would renumber all
    // after it, and Brasil would no longer be 27.
    for (std::size_t i = 0; i < paises.size(); ++i)
        EXPECT_EQ(paises[i].codigo, std::to_string(i));
}

TEST(Listas, FlagsAddABlankItemOrChooseTheOptions)
{
    TStrings estados;
    putEstados(estados, true);
    // 27 states and the blank item in front.
    ASSERT_EQ(estados.Count(), 28);
    EXPECT_EQ(entradas(estados).front(), (TEntradaLista{"", "", ""}));
    // The blank takes position 0, so SP at 26 is the twenty-sixth of the 27 states.
    EXPECT_EQ(entradas(estados).at(26), (TEntradaLista{"SP", "São Paulo", "São Paulo"}));
    EXPECT_EQ(preencher(putEstados).size(), 27u);

    EXPECT_EQ(preencher(putStatus), (Entradas{{"A", "Ativo", "Ativo"}, {"I", "Inativo", "Inativo"}}));
    EXPECT_EQ(preencherCom([](TStrings& l) { putStatus(l, "F"); }),
              (Entradas{{"A", "Ativa", "Ativa"}, {"I", "Inativa", "Inativa"}}));

    EXPECT_EQ(preencher(putInscricaoESocial).size(), 2u);
    // The Check variant has the same two options with a blank before them, so a choice can be left
    // empty.
    EXPECT_EQ(preencher(putInscricaoESocialCheck),
              (Entradas{{"", "", ""}, {"1", "CNPJ", "CNPJ"}, {"2", "CPF", "CPF"}}));
    const Entradas resultadoFinal = preencher(putFormaCalculoResultadoFinal);
    EXPECT_EQ(resultadoFinal, (Entradas{{"S", "Média simples", "Média simples"},
                                        {"P", "Média ponderada", "Média ponderada"},
                                        {"T", "Por pontos", "Por pontos"}}));
    // Both lists must offer the same options, so a change to one of them needs the other to
    // follow.
    EXPECT_EQ(preencher(putFormaCalculoIndividual), resultadoFinal);
}

TEST(Listas, RetirementTypeStartsWithTheBareSeparator)
{
    const Entradas aposentadoria = preencher(putTipoAposentadoria);
    ASSERT_EQ(aposentadoria.size(), 5u);
    // Code and description are both empty here, but the separator is still written between them,
    // so the blank option shows as a bare hyphen with its spaces.
    EXPECT_EQ(aposentadoria.front(), (TEntradaLista{"", "", " - "}));
    EXPECT_EQ(aposentadoria.back().texto, "4 - Aposentadoria compulsória");
}

TEST(Listas, MovementCodesReplaceWhatTheListHeld)
{
    // Two items are put in beforehand. The expected result has just the four movement codes, so
    // this list clears what it finds instead of appending.
    TStrings lista;
    putSimNao(lista);
    putCodigosTipoMovimento(lista);
    EXPECT_EQ(textos(lista), (Textos{"01 - Inclusão", "02 - Alteração", "03 - Cancelamento", "04 - Exclusão"}));
}

TEST(Listas, PayrollProcessesByPayrollType)
{
    // These four close the result for each payroll type below; the type decides what comes before
    // them.
    const Textos fixos = {"cfo", "a13", "f13", "c13"};
    // Uses a new list on each call, so the results of different types do not mix.
    auto calculos = [](const std::string& tipo) {
        TStrings l;
        putCalculosEspecificos(l, tipo, false);
        return codigos(l);
    };
    // Takes its argument by value, so the fixed codes are appended to a copy that then becomes the
    // expected list.
    auto com = [&](Textos primeiros) {
        primeiros.insert(primeiros.end(), fixos.begin(), fixos.end());
        return primeiros;
    };
    EXPECT_EQ(calculos("M"), com({"fol"}));
    // An A payroll offers the monthly one as well, after its own.
    EXPECT_EQ(calculos("A"), com({"adt", "fol"}));
    EXPECT_EQ(calculos("Q"), com({"qui"}));
    EXPECT_EQ(calculos("S"), com({"sem"}));
    // An empty type is no filter: the first codes of all types are listed, each once.
    EXPECT_EQ(calculos(""), com({"adt", "fol", "qui", "sem"}));
    EXPECT_EQ(preencher(putCalculosEspecificos).at(1), (TEntradaLista{"fol", "Folha mensal", "Folha mensal"}));

    TStrings lista;
    putSimNao(lista);
    putCalculosEspecificos(lista, "M", false);
    // The two items held before, one code for M and the four fixed ones: 2 + 5 = 7.
    EXPECT_EQ(lista.Count(), 7);
    putCalculosEspecificos(lista, "M", true);
    // With true the list is emptied first, so just the five of this call remain.
    EXPECT_EQ(lista.Count(), 5);
}

TEST(Listas, AdmissionTypesAndVariableSalaryRules)
{
    EXPECT_EQ(preencher(putTiposAdmissao).size(), 5u);
    // The argument S widens the choice from 5 types to 13.
    EXPECT_EQ(preencherCom([](TStrings& l) { putTiposAdmissao(l, "S"); }).size(), 13u);

    TStrings ferias;
    putPesquisaSalarioVariavelFerias(ferias);
    // Code 2 comes before 1 on purpose of the list's order, so the position must not be taken for
    // the code.
    EXPECT_EQ(codigos(ferias), (Textos{"2", "1", "3", "4", "5"}));
    EXPECT_EQ(entradas(ferias).front().nome, "Nos meses do período aquisitivo");
    ferias.Clear();
    putPesquisaSalarioVariavelFerias(ferias, true);
    // The flag adds one more rule at the end and leaves the order of the others as it was.
    EXPECT_EQ(codigos(ferias), (Textos{"2", "1", "3", "4", "5", "6"}));

    EXPECT_EQ(preencher(putPesquisaSalarioVariavel).size(), 4u);
    EXPECT_EQ(preencher(PutPesquisaSalarioVariavelAcidenteTrabalho).front().nome,
              "Nos últimos meses antes do afastamento (padrão 6)");
}

TEST(Listas, SefipCollectionCodesFilteredByTakerAndGuide)
{
    auto sefip = [](bool tomador, bool emissaoGPS) {
        TStrings l;
        putSefipCodigoRecolhimento(l, tomador, emissaoGPS);
        return codigos(l);
    };
    // With a taker the list starts with a blank and has neither 115 nor 145. Asking for the guide
    // as well removes 317, 337 and 608, as the next line shows.
    EXPECT_EQ(sefip(true, true), (Textos{"", "130", "135", "150", "155", "211"}));
    EXPECT_EQ(sefip(true, false), (Textos{"", "130", "135", "150", "155", "211", "317", "337", "608"}));
    // Without a taker the blank is gone, and 115 and 145 are offered.
    EXPECT_EQ(sefip(false, true), (Textos{"115", "130", "135", "145", "150", "155", "211"}));
    EXPECT_EQ(sefip(false, false).size(), 18u);
    // Ties the variant without arguments to one pair of flags: taker on, guide off.
    EXPECT_EQ(preencher(putSefipCodigoRecolhimentoCheck),
              preencherCom([](TStrings& l) { putSefipCodigoRecolhimento(l, true, false); }));

    const Entradas comTomador = preencherCom([](TStrings& l) { putSefipCodigoRecolhimento(l, true, true); });
    EXPECT_EQ(comTomador.front(), (TEntradaLista{"", "", ""}));
    EXPECT_EQ(comTomador.back().texto, "211 - Declaração para à Previdência Social de Cooperativa de Trabalho");
}

TEST(Listas, FinancialIntegrationWithoutTheInformativeGuides)
{
    const Entradas todas = preencher(putOrigemIntegracaoFinanceira);
    ASSERT_EQ(todas.size(), 15u);
    // The code for all origins is three blanks, as wide as the codes fol or fer.
    EXPECT_EQ(todas.front(), (TEntradaLista{"   ", "Todas", "Todas"}));

    TStrings lista;
    putOrigemIntegracaoFinanceira(lista, false);
    // With false ten of the fifteen entries remain, the blank one among them.
    EXPECT_EQ(codigos(lista), (Textos{"   ", "fol", "fer", "res", "rec", "rnc", "tce", "rpa", "cse", "csp"}));
}

TEST(Listas, BondsMergedInTextOrder)
{
    const Entradas vinculos = preencher(putVinculos);
    ASSERT_EQ(vinculos.size(), 20u);
    EXPECT_EQ(vinculos.front(), (TEntradaLista{"", "", ""}));
    // 80 is the code putVinculosDiretor offers; here it has to be found inside the larger list.
    const auto oitenta = std::find_if(vinculos.begin(), vinculos.end(), [](auto& e) { return e.codigo == "80"; });
    ASSERT_NE(oitenta, vinculos.end());
    // Its neighbours are 75 and 90, so the entry was sorted into its place and not added at the
    // end. Reading both sides relies on 80 being neither first nor last.
    EXPECT_EQ((oitenta - 1)->codigo, "75");
    EXPECT_EQ((oitenta + 1)->codigo, "90");
    EXPECT_EQ(vinculos.at(1).texto, "10-Trabalhador urbano vinculado a pessoa jurídica");

    // A list that already holds entries keeps them ahead of the merged ones.
    TStrings lista;
    putSimNao(lista);
    putVinculos(lista);
    // Two entries held before and twenty merged ones. Sim still comes first, so the sorting does
    // not touch what was already there.
    EXPECT_EQ(lista.Count(), 22);
    EXPECT_EQ(lista.Strings(0), "Sim");
}

TEST(Listas, CategoriesCarryTheCodeInTheirDescription)
{
    const Entradas categorias = preencher(putCategoriasFuncionario);
    ASSERT_EQ(categorias.size(), 11u);
    // The description here already contains the code, so name and text are equal, unlike the lists
    // that keep the name bare.
    EXPECT_EQ(categorias.front(), (TEntradaLista{"01", "01 - Empregado", "01 - Empregado"}));
    EXPECT_EQ(preencher(putTodasCategorias).size(), 23u);

    const Entradas ocorrencias = preencher(putOcorrencias);
    // The blank code gets no prefix: the text is the description alone, while the next entry shows
    // 01 in front.
    EXPECT_EQ(ocorrencias.at(0), (TEntradaLista{"  ", "Trabalhador nunca esteve exposto a agente nocivo",
                                                "Trabalhador nunca esteve exposto a agente nocivo"}));
    EXPECT_EQ(ocorrencias.at(1).texto, "01 - Não exposto a agente nocivo (um vínculo empregatício)");
}

TEST(Listas, ESocialLists)
{
    const Entradas categorias = preencher(put_eSocial_Categoria_Funcionario);
    ASSERT_EQ(categorias.size(), 27u);
    EXPECT_EQ(categorias.front().codigo, "101");
    EXPECT_EQ(categorias.back().codigo, "410");
    // The description ends in a blank that belongs to the expected value; trimming the list's
    // texts would break this check.
    EXPECT_EQ(categorias.front().nome.back(), ' ');
    // Each category code must begin with 1, 2, 3 or 4; the failing code is printed.
    for (const TEntradaLista& e : categorias)
        EXPECT_NE(std::string("1234").find(e.codigo.front()), std::string::npos) << e.codigo;

    TStrings pcd;
    Put_eSocial_PCD(pcd);
    // The code 9 follows 2 directly, so these codes cannot be derived from the position.
    EXPECT_EQ(textos(pcd),
              (Textos{"", "0 - Dispensado de acordo com a lei",
                      "1 - Dispensado, mesmo que parcialmente, em virtude de processo judicial",
                      "2 - Com exigibilidade suspensa, mesmo que parcialmente em virtude de Termo de Compromisso "
                      "firmado com o MTE",
                      "9 - Obrigado"}));
    EXPECT_EQ(entradas(pcd).front(), (TEntradaLista{"", "", ""}));

    EXPECT_EQ(preencher(put_sped_controlador_status).back(),
              (TEntradaLista{"X", "Falha ao adicionar elemento ao XML.", "X - Falha ao adicionar elemento ao XML."}));
}

TEST(Listas, HealthAndSafetyLists)
{
    TStrings riscos;
    putTiposRiscos(riscos, true);
    ASSERT_EQ(riscos.Count(), 10);
    EXPECT_EQ(entradas(riscos).front(), (TEntradaLista{"", "", "Todos"}));
    EXPECT_EQ(preencher(putTiposRiscos).size(), 9u);

    TStrings situacoes;
    putSituacoesSmt(situacoes, true);
    // The flag narrows the six situations to three and keeps their codes, which therefore have
    // gaps.
    EXPECT_EQ(codigos(situacoes), (Textos{"0", "1", "4"}));
    EXPECT_EQ(preencher(putSituacoesSmt).size(), 6u);

    EXPECT_EQ(preencher(putResultadoExame),
              (Entradas{{"", "", ""}, {"1", "Normal", "Normal"}, {"2", "Alterado", "Alterado"}}));
    EXPECT_EQ(preencher(putResultadoCompleto).size(), 5u);
    EXPECT_EQ(preencher(putAmbienteTiposInscricoes).size(), 4u);
}

TEST(Listas, CommitteeListsFillOnlyAnEmptyList)
{
    EXPECT_EQ(preencher(putTipoMembro).size(), 12u);
    EXPECT_EQ(preencher(putPosicao).size(), 2u);

    TStrings lista;
    // One entry is enough to make both functions return without adding anything, so a second call
    // cannot duplicate their options.
    lista.Add("escolhido antes");
    putTipoMembro(lista);
    putPosicao(lista);
    EXPECT_EQ(lista.Count(), 1);
}

TEST(Listas, IrregularitiesEmptyTheListAndLeaveOutTheFilteredCodes)
{
    TStrings lista;
    putSimNao(lista);
    putIrregularidades(lista);
    // The two items put in before are gone: 17 is the size of the list itself.
    ASSERT_EQ(lista.Count(), 17);
    EXPECT_EQ(entradas(lista).front(), (TEntradaLista{"0", "Todas", "Todas"}));
    // The last of 17 entries has code 11, so the codes do not run with the position.
    EXPECT_EQ(entradas(lista).back(), (TEntradaLista{"11", "Não processado", "Não processado"}));

    putIrregularidades(lista, {"0", "11"});
    // Two codes left out of 17 give 15. The list still held the former 17, so the call must have
    // emptied it again.
    ASSERT_EQ(lista.Count(), 15);
    for (const TEntradaLista& e : entradas(lista))
    {
        EXPECT_NE(e.nome, "Todas");
        EXPECT_NE(e.nome, "Não processado");
    }

    // The comparison is exact: " 1" is not "1".
    putIrregularidades(lista, {" 1", "01"});
    // Neither spelling matches a code, so nothing is left out and the full 17 return.
    EXPECT_EQ(lista.Count(), 17);
}

TEST(Listas, TimeClockActionsStartWithNone)
{
    const Entradas acoes = preencher(putAcoes);
    ASSERT_EQ(acoes.size(), 8u);
    // The code is empty but the text is not: no action is shown as a word, not as a blank line.
    EXPECT_EQ(acoes.front(), (TEntradaLista{"", "Nenhum", "Nenhum"}));
}

TEST(Listas, ModuleAndApiProcessLists)
{
    EXPECT_EQ(preencher(putStatusProcessoSelet).front(), (TEntradaLista{"", "<Todos>", "<Todos>"}));
    // The sign is part of the code: +1 and -1 are texts to compare as they stand, and the current
    // period is 00, not 0.
    EXPECT_EQ(preencher(putFaixaCompetenciaBeneficio),
              (Entradas{{"-1", "Anterior", "Anterior"}, {"00", "Atual", "Atual"}, {"+1", "Posterior", "Posterior"}}));

    // The reverse of the other lists: the visible text is the number, and the name of the state
    // sits in the description.
    EXPECT_EQ(preencher(PutStatusProcAsync), (Entradas{
                                                 {"0", "psQueued", "0"},
                                                 {"1", "psRunning", "1"},
                                                 {"2", "psCanceled", "2"},
                                                 {"3", "psFinished", "3"},
                                                 {"4", "psError", "4"},
                                                 {"5", "psInterrupted", "5"},
                                             }));
}
