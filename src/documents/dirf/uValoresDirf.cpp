/*
 * Turns the beneficiaries and monthly amounts of a DIRF run into income-statement rows, one for a
 * person and withholding code, except that cumulative income can be folded into the person's
 * existing row. processarTabela drives the work: it appends or reopens a row, has aplicarValor
 * spread the value rows over annual and monthly fields, has informacoesComplementares write the
 * free text, then posts. Profit-sharing rows collect in a second dataset of identical layout,
 * which processarPLR merges after the loop. The steps share dataset cursors and index orders, so
 * their sequence matters, and getDatasetValores gives the complete result after processarTabela
 * has run.
 */
#include "uValoresDirf.h"

#include "ADOQuery.h"
#include "Formatacao.h"
#include "TStrings.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uDirfAdapter.h"
#include "uGeracaoDirf.h"
#include "uHierarquia.h"
#include "uListas.h"

namespace
{
// Stems of the monthly fields. A two-digit suffix from 01 to 13 completes the name, 13 being the
// thirteenth salary, which the annual boxes mostly keep apart from months 1 to 12.
constexpr const char* MENSAIS[] = {"rendimentosTributaveis",
                                   "previdenciaOficial",
                                   "previdenciaPrivada",
                                   "dependente",
                                   "pensao",
                                   "irrfPago",
                                   "deducao"};
// Must keep the same order as MENSAIS: processarPLR pairs the two arrays by index, so a name
// inserted or moved in one alone would add amounts to the wrong total.
constexpr const char* TOTAIS_PLR[] = {"rendimentosTributaveisPLR",
                                      "previdenciaOficialPLR",
                                      "previdenciaPrivadaPLR",
                                      "dependentePLR",
                                      "pensaoPLR",
                                      "irrfPagoPLR",
                                      "deducaoPLR"};
// Amounts set to zero when a row is first appended. A reopened row skips this, because it already
// holds sums that must survive.
constexpr const char* ZERADOS[] = {"rendimentosInclusiveFerias",
                                   "contribuicaoPrevidenciariaOficial",
                                   "contribuicaoPrevidenciariaPrivada",
                                   "pensaoAlimenticia",
                                   "impostoRetido",
                                   "g7_rendimentosInclusiveFeriasDecimo",
                                   "g7_despesasComAcaoJudicial",
                                   "g7_contribuicaoPrevidenciariaOficial",
                                   "g7_pensaoAlimenticia",
                                   "g7_impostoRetido",
                                   "g7_rendimentosIsentos",
                                   "valoresPagoTitular",
                                   "lucroDividendoApurado",
                                   "parcelaIsenta",
                                   "parcelaIsenta13",
                                   "jurosMora",
                                   "ajudaCusto",
                                   "pensaoProventosAposentadoria",
                                   "idenizacoesRescisao",
                                   "dependentes"};

// Gives the two-digit suffix shared by the statement's monthly fields and the source fields, so k
// = 3 reaches "rendimentosTributaveis03" and "mes03".
std::string mm(int k)
{
    return StrZero(k, 2);
}

} // namespace

// The order of the definitions is part of the contract: processarPLR copies rows by field
// position, which works because both datasets are laid out by this one function. New fields have
// to be defined before CreateDataSet at the end.
void definirCamposValoresDirf(TDataSet& ds)
{
    constexpr TFieldType S = TFieldType::ftString, C = TFieldType::ftCurrency;
    const std::pair<const char*, int> textos[] = {
        {"hierarquia_nome", 70},       {"hierarquia_inscricao", 20}, {"hierarquia_end_rua", 50},
        {"hierarquia_end_bairro", 50}, {"hierarquia_end_cep", 8},    {"hierarquia_end_cidade", 50},
        {"hierarquia_end_estado", 2},  {"hierarquia_telefone", 15},  {"resp_nome", 70},
        {"pessoa_receita", 4},         {"pessoa_natureza", 70},      {"pessoa_nome", 70},
        {"pessoa_codigo", 6},          {"pessoa_cpf", 15},           {"pessoa_departamento", 13}};
    for (const auto& [nome, tamanho] : textos)
        ds.addFieldDef(nome, S, tamanho);
    // The numeric person id is carried for reference, while pessoa_chave holds the text key that
    // processarTabela searches to find a row again.
    ds.addFieldDef("pessoa_id", TFieldType::ftInteger);
    ds.addFieldDef("pessoa_chave", S, 20);
    for (const char* nome :
         {"rendimentosInclusiveFerias", "contribuicaoPrevidenciariaOficial", "contribuicaoPrevidenciariaPrivada",
          "pensaoAlimenticia", "dependentes", "deducoes", "impostoRetido", "jurosMora", "parcelaIsenta",
          "parcelaIsenta13", "ajudaCusto", "pensaoProventosAposentadoria", "lucroDividendoApurado",
          "valoresPagoTitular", "idenizacoesRescisao", "outros_rendimentosisentos"})
        ds.addFieldDef(nome, C);
    ds.addFieldDef("descricao_outrosrendimentos", S, 70);
    for (const char* nome : {"outros_tribexclusiva", "decimoTerceiroSalario", "g7_rendimentosInclusiveFeriasDecimo",
                             "g7_despesasComAcaoJudicial", "g7_contribuicaoPrevidenciariaOficial",
                             "g7_pensaoAlimenticia", "g7_impostoRetido", "g7_rendimentosIsentos"})
        ds.addFieldDef(nome, C);
    ds.addFieldDef("g7_numeroProcesso", S, 20);
    ds.addFieldDef("g7_naturezaRendimento", S, 50);
    ds.addFieldDef("g7_quantidadeMeses", TFieldType::ftInteger);
    // A memo, since this text grows with the number of plans, dependants and reimbursements and
    // has no useful upper length.
    ds.addFieldDef("informacoesComplementares", TFieldType::ftMemo);
    ds.addFieldDef("bolsaMedicoResidente", C);
    // Seven stems times thirteen periods give 91 currency fields, grouped by month: all stems for
    // 01, then all for 02, and so on.
    for (int k = 1; k <= 13; ++k)
        for (const char* nome : MENSAIS)
            ds.addFieldDef(nome + mm(k), C);
    for (const char* nome : TOTAIS_PLR)
        ds.addFieldDef(nome, C);
    ds.CreateDataSet();
}

namespace
{
// Accumulates instead of assigning, so several source rows can feed one box and a reopened row
// keeps what it had. The callers put the row in edit or insert state first and post it later.
void somar(TDataSet& ds, const std::string& campo, Currency valor)
{
    TField& f = ds.FieldByName(campo);
    f.setAsCurrency(f.AsCurrency() + valor);
}
} // namespace

std::string formatarCpfDirf(const std::string& cpf)
{
    // Length and Copy count from 1, so a 14-character value starts at position 4: "00012345678909"
    // becomes "12345678909" and then "123.456.789-09". Eleven characters or fewer go to the mask
    // unchanged.
    const int n = Length(cpf);
    return FormatMaskText("000\\.000\\.000\\-00;0;_", n > 11 ? Copy(cpf, n - 10, 11) : cpf);
}

// Keeps references to all three arguments, so they must outlive this object. Both datasets get
// their layout here, which makes them ready for appending before processarTabela is called.
TValoresDirf::TValoresDirf(TDirfAdapterAbstract& dirfAbstract, TGeracaoDirf& dirf, TADOConnection& conexao)
    : fDirf(dirf), fDirfAbstract(dirfAbstract), fConexao(conexao)
{
    definirCamposValoresDirf(fDataSetValores);
    definirCamposValoresDirf(fDataSetPLR);
}

TValoresDirf::~TValoresDirf() = default;

TDataSet& TValoresDirf::getDatasetValores()
{
    // The order is applied on request because processarPLR clears the index when it finishes. The
    // reference returned is to the member itself, so a later change of index or cursor is seen by
    // whoever holds it.
    fDataSetValores.setIndexFieldNames(fDirfAbstract.getOrdenacao());
    return fDataSetValores;
}

// Makes one pass over the beneficiaries and leaves the finished rows in fDataSetValores. It
// appends to whatever the datasets already hold, with no clearing at the start.
void TValoresDirf::processarTabela()
{
    TStrings codigos;
    putCodigosRetencaoDirf(codigos);
    const bool pensionistas = fDirfAbstract.getTipoGeracao() == "P";
    // Alimony pensioners have a person as paying source, taken from the beneficiary row, so no
    // hierarchy is loaded. The pointer stays null in that mode and is dereferenced only in the
    // other branch.
    THierarquia* hierarquia = pensionistas ? nullptr : &fDirfAbstract.getHierarquia(fConexao);
    TDataSet& colaboradores = fDirf.DataSetColaboradores();
    TDataSet& valores = fDirf.DataSetValores();
    // This order puts one person's rows for one code next to each other. The loop below locates
    // the first and walks on until either value changes, so another order would end the walk early
    // and lose amounts.
    valores.setIndexFieldNames("cpf;codReceita");
    // The complementary text walks each beneficiary's rows as one run.
    fDirf.DataSetInfoComplementares().setIndexFieldNames("cpf;codReceita");
    // Pension rows are grouped by CPF alone, as the text builder reads them without looking at the
    // withholding code.
    fDirf.DataSetInfoPrevComplementar().setIndexFieldNames("cpf");
    // Remembers only the row just handled, so cumulative income can join an earlier row only when
    // the same CPF came immediately before it.
    std::string cpfAnt;

    for (colaboradores.First(); !colaboradores.Eof(); colaboradores.Next())
    {
        // The set holds the health-plan events of a single beneficiary. Left over from the
        // previous one, they would suppress this person's informative events.
        eventosPlanoSaude.clear();
        auto campo = [&](const char* nome) { return colaboradores.FieldByName(nome).AsString(); };
        const std::string codReceita = campo("codReceita");
        const std::string cpf = campo("cpf");
        const std::string cpfFormatado = formatarCpfDirf(cpf);
        // Profit sharing is kept out of the main dataset until the loop ends, when the matching
        // salaried row, if there is one, is sure to exist.
        TDataSet& alvo = codReceita == COD_RECEITA_PLR ? fDataSetPLR : fDataSetValores;

        // Cumulative income joins the person's own statement row.
        if (codReceita == COD_RECEITA_RRA && cpf == cpfAnt)
            for (const char* codigo : {"0561", "0588", "3533"})
                if (alvo.Locate("pessoa_chave", Variant(cpfFormatado + ";" + codigo)))
                {
                    alvo.Edit();
                    break;
                }
        // Post closes the row at the end of each pass, so edit state here can only come from the
        // search above.
        if (alvo.State() != TDataSetState::dsEdit)
            alvo.Append();
        // Declared inside the loop so that it starts at zero for each beneficiary. aplicarValor
        // adds to it, and both the description and the complementary text depend on it.
        Currency totalAbonoPecuniario;
        // Taken before any field is filled, because it decides two things: whether identity and
        // zeros are written, and later whether the pension funds are listed.
        const bool novo = alvo.State() == TDataSetState::dsInsert;
        if (novo)
        {
            auto set = [&](const char* nome, const std::string& v) { alvo.FieldByName(nome).setAsString(v); };
            if (pensionistas)
            {
                set("hierarquia_nome", campo("nomeFonte"));
                set("hierarquia_inscricao", formatarCpfDirf(campo("cpfFonte")));
                set("resp_nome", campo("nomeFonte"));
            }
            else
            {
                set("hierarquia_nome", hierarquia->Nome());
                set("hierarquia_inscricao", hierarquia->InscricaoMascarada());
                set("hierarquia_end_rua", hierarquia->Endereco());
                set("hierarquia_end_bairro", hierarquia->Bairro());
                set("hierarquia_end_cep", hierarquia->CEP());
                set("hierarquia_end_cidade", hierarquia->Cidade());
                set("hierarquia_end_estado", hierarquia->Estado());
                set("hierarquia_telefone", "(" + hierarquia->DDD() + ") " + hierarquia->Fone());
                set("resp_nome", fDirf.RegResponsavel() ? fDirf.RegResponsavel()->getNomeImpresso() : "");
            }
            set("pessoa_nome", campo("nome"));
            set("pessoa_cpf", cpfFormatado);
            set("pessoa_codigo", campo("codigo"));
            set("pessoa_departamento", Copy(campo("codDepartamento"), 1, fDirfAbstract.getTamanhoNivelDepartamento()));
            alvo.FieldByName("pessoa_id").setAsInteger(colaboradores.FieldByName("id").AsInteger());
            // The key has to match what the cumulative-income search builds: formatted CPF, a
            // semicolon and the code, as in "123.456.789-09;0561".
            if (pensionistas)
                set("pessoa_chave", cpfFormatado);
            else
            {
                set("pessoa_receita", codReceita);
                set("pessoa_natureza", codReceita + " - " + getDescricao(codReceita, &codigos));
                set("pessoa_chave", cpfFormatado + ";" + codReceita);
            }
            for (const char* nome : ZERADOS)
                alvo.FieldByName(nome).setAsCurrency(Currency());
            for (int k = 1; k <= 13; ++k)
                for (const char* nome : MENSAIS)
                    alvo.FieldByName(nome + mm(k)).setAsCurrency(Currency());
            for (const char* nome : TOTAIS_PLR)
                alvo.FieldByName(nome).setAsCurrency(Currency());
        }
        // Added, not assigned, because a reopened row already carries the totals of the person's
        // earlier code.
        somar(alvo, "valoresPagoTitular", colaboradores.FieldByName("totalValorPago").AsCurrency());
        somar(alvo, "lucroDividendoApurado", colaboradores.FieldByName("totalLucroDividendo").AsCurrency());

        // The key is code then CPF, the reverse of the index order. After the match the cursor
        // itself supplies the rows to aplicarValor, which reads the current one.
        if (valores.Locate("chaveRecCpf", Variant(codReceita + ";" + cpf)))
            for (; !valores.Eof() && valores.FieldByName("cpf").AsString() == cpf &&
                   valores.FieldByName("codReceita").AsString() == codReceita;
                 valores.Next())
                aplicarValor(alvo, codReceita == COD_RECEITA_RRA, totalAbonoPecuniario);

        // Net thirteenth salary, recomputed from the month 13 fields after all values are in. For
        // example, 5,000.00 taxable less 500.00 official pension and 300.00 tax gives 4,200.00.
        // Deductions larger than the income give zero, not a negative box.
        Currency decimo = alvo.FieldByName("rendimentosTributaveis13").AsCurrency();
        for (const char* nome : {"previdenciaOficial", "previdenciaPrivada", "dependente", "pensao", "irrfPago"})
            decimo -= alvo.FieldByName(std::string(nome) + "13").AsCurrency();
        alvo.FieldByName("decimoTerceiroSalario").setAsCurrency(decimo > Currency() ? decimo : Currency());
        somar(alvo, "outros_tribexclusiva", colaboradores.FieldByName("totalOutrosTribExclusiva").AsCurrency());

        // Names what makes up the other exempt income. The vacation bonus has no description in
        // the source row, so it is named here, with a comma only when another description follows.
        std::string descricao = totalAbonoPecuniario > Currency() ? "Abono pecuniário" : "";
        const std::string outros = campo("descOutrosRenIsentos");
        if (!descricao.empty() && !outros.empty())
            descricao += ", ";
        descricao += outros;
        alvo.FieldByName("descricao_outrosrendimentos")
            .setAsString(alvo.FieldByName("descricao_outrosrendimentos").AsString() + descricao);
        somar(alvo, "outros_rendimentosisentos", colaboradores.FieldByName("totalOutrosRenIsentos").AsCurrency());

        // Has to come after the values are applied, since it reads the medical-residency amount
        // from the row and takes the vacation bonus total, and before Post, since it writes a
        // field.
        informacoesComplementares(alvo, novo, totalAbonoPecuniario);
        alvo.Post();
        cpfAnt = cpf;
    }
    // Restores the default order of the run's dataset. Profit sharing can be merged only now, with
    // all salaried rows posted.
    valores.setIndexFieldNames("");
    processarPLR();
}

// Routes the current value row by its identifier; an unlisted identifier changes nothing. With rra
// set, several amounts go to the g7_ fields instead of the ordinary annual boxes, while the
// monthly fields are filled either way.
void TValoresDirf::aplicarValor(TDataSet& alvo, bool rra, Currency& totalAbonoPecuniario)
{
    TDataSet& v = fDirf.DataSetValores();
    const std::string id = v.FieldByName("identificador").AsString();
    auto m = [&](int k) { return v.FieldByName("mes" + mm(k)).AsCurrency(); };
    // Sums months 1 to `ate`: 12 leaves the thirteenth salary out, 13 includes it.
    auto soma = [&](int ate) {
        Currency t;
        for (int k = 1; k <= ate; ++k)
            t += m(k);
        return t;
    };
    // Child values under the current break row, field by field.
    auto filhos = [&](const std::string& chave, auto&& aplicar) {
        TDataSet& f = fDirf.DataSetValoresFilhos();
        if (!f.Locate("chavePai", Variant(chave)))
            return;
        for (; !f.Eof() && f.FieldByName("chavePai").AsString() == chave; f.Next())
            aplicar(f);
    };

    if (id == "RIP65")
    {
        // The thirteenth has its own exempt field, so months 1 to 12 and month 13 are split here
        // rather than summed together.
        somar(alvo, "parcelaIsenta", soma(12));
        somar(alvo, "parcelaIsenta13", m(13));
    }
    else if (id == "RIDAC")
        somar(alvo, "ajudaCusto", soma(13));
    else if (id == "RIIRP")
        somar(alvo, "idenizacoesRescisao", soma(13));
    else if (id == "RIMOG")
        somar(alvo, rra ? "g7_rendimentosIsentos" : "pensaoProventosAposentadoria", soma(13));
    else if (id == "RTRT")
        for (int k = 1; k <= 13; ++k)
        {
            somar(alvo, "rendimentosTributaveis" + mm(k), m(k));
            if (rra)
            {
                somar(alvo, "g7_rendimentosInclusiveFeriasDecimo", m(k));
                // Month counts add up over all thirteen periods: 2 in one and 3 in another give 5.
                TField& meses = alvo.FieldByName("g7_quantidadeMeses");
                meses.setAsInteger(meses.AsInteger() + v.FieldByName("qtdMeses" + mm(k)).AsInteger());
            }
            else if (k <= 12)
                somar(alvo, "rendimentosInclusiveFerias", m(k));
        }
    else if (id == "RTPO")
        for (int k = 1; k <= 13; ++k)
        {
            somar(alvo, "previdenciaOficial" + mm(k), m(k));
            if (rra)
                somar(alvo, "g7_contribuicaoPrevidenciariaOficial", m(k));
            else if (k <= 12)
                somar(alvo, "contribuicaoPrevidenciariaOficial", m(k));
        }
    else if (id == "INFPC")
        filhos(fDirf.GetChavePrevComplementar(), [&](TDataSet& f) {
            const std::string filho = UpperCase(f.FieldByName("identificador").AsString());
            if (filho != "RTPP" && filho != "RTFA")
                return;
            for (int k = 1; k <= 13; ++k)
            {
                const Currency c = f.FieldByName("mes" + mm(k)).AsCurrency();
                somar(alvo, "previdenciaPrivada" + mm(k), c);
                if (k <= 12)
                    somar(alvo, "contribuicaoPrevidenciariaPrivada", c);
            }
        });
    else if (id == "RTDP")
        for (int k = 1; k <= 13; ++k)
        {
            somar(alvo, "dependente" + mm(k), m(k));
            if (k <= 12)
                somar(alvo, "dependentes", m(k));
        }
    else if (id == "RTDS")
        for (int k = 1; k <= 13; ++k)
        {
            somar(alvo, "deducao" + mm(k), m(k));
            if (k <= 12)
                somar(alvo, "deducoes", m(k));
        }
    else if (id == "INFPA")
        filhos(fDirf.GetChavePensaoAlimenticia(), [&](TDataSet& f) {
            for (int k = 1; k <= 13; ++k)
            {
                const Currency c = f.FieldByName("mes" + mm(k)).AsCurrency();
                somar(alvo, "pensao" + mm(k), c);
                if (rra)
                    somar(alvo, "g7_pensaoAlimenticia", c);
                else if (k <= 12)
                    somar(alvo, "pensaoAlimenticia", c);
            }
        });
    else if (id == "RTIRF")
        for (int k = 1; k <= 13; ++k)
        {
            alvo.FieldByName("irrfPago" + mm(k)).setAsCurrency(m(k));
            if (rra)
                somar(alvo, "g7_impostoRetido", m(k));
            else if (k <= 12)
                somar(alvo, "impostoRetido", m(k));
        }
    else if (id == "RIAP")
    {
        // The bonus goes to two places: the exempt-income box here, and the caller's total, which
        // later gives it a name in the description and the text.
        somar(alvo, "outros_rendimentosisentos", soma(13));
        totalAbonoPecuniario += soma(13);
    }
    else if (id == "DAJUD")
    {
        somar(alvo, "g7_despesasComAcaoJudicial", soma(12));
        alvo.FieldByName("g7_naturezaRendimento").setAsString("RENDIMENTOS DECORRENTES DA JUSTICA DO TRABALHO");
    }
    else if (id == "RIBMR")
        somar(alvo, "bolsaMedicoResidente", soma(13));
}

// Merges profit sharing row by row into the main dataset. There are three outcomes: salary exists
// and its row is kept, a 0561 row without salary is overwritten, or no such row exists and one is
// appended.
void TValoresDirf::processarPLR()
{
    TDataSet& plr = fDataSetPLR;
    if (plr.IsEmpty())
        return;
    TStrings codigos;
    putCodigosRetencaoDirf(codigos);
    TDataSet& valores = fDataSetValores;
    valores.setIndexFieldNames("pessoa_cpf;pessoa_receita");
    plr.setIndexFieldNames("pessoa_cpf;pessoa_receita");
    // The amount is not known yet, so the sentence carries a marker that is replaced once the net
    // has been computed below.
    const std::string frase =
        "\rO total informado na linha 03 do quadro 05 já inclui o valor total pago a título de PLR correspondente a "
        "R$ [LIQUIDO_PLR]";
    // Copies by position, relying on the identical layout of both datasets. It overwrites the key
    // and code too, so the target row then identifies itself as profit sharing.
    auto copiar = [&] {
        for (int i = 0; i < plr.FieldCount(); ++i)
            valores.Fields(i).setValue(plr.Fields(i).Value());
    };
    for (plr.First(); !plr.Eof(); plr.Next())
    {
        std::string texto;
        // Looks for the salaried row by formatted CPF and code 0561. Other salaried codes do not
        // match and lead to a separate row.
        if (valores.Locate("pessoa_cpf;pessoa_receita", {plr.FieldByName("pessoa_cpf").Value(), Variant("0561")}))
        {
            valores.Edit();
            // Read before copiar can overwrite it. A positive amount means the row must keep its
            // salary, and the text then explains both incomes ahead of the existing notes.
            const Currency salario = valores.FieldByName("rendimentosInclusiveFerias").AsCurrency();
            if (salario > Currency())
                texto = "Os rendimentos seguintes estão informados na linha 01, quadro 03 e/ou linha 03, quadro 05:\r"
                        " - Rendimentos do trabalho assalariado: R$ " +
                        FormatCurr("###,###,##0.00", salario) +
                        "\r - Participação nos Lucros ou Resultados (PLR): R$ [BRUTO_PLR]\r\r" +
                        valores.FieldByName("informacoesComplementares").AsString();
            else
            {
                copiar();
                texto = valores.FieldByName("informacoesComplementares").AsString();
                // The copied annual income is cleared because profit sharing is reported as
                // exclusively taxed income, not in the ordinary taxable box.
                valores.FieldByName("rendimentosInclusiveFerias").setAsCurrency(Currency());
                valores.FieldByName("outros_tribexclusiva").setAsCurrency(Currency());
                valores.FieldByName("pessoa_natureza")
                    .setAsString(COD_RECEITA_PLR + " - " + getDescricao(COD_RECEITA_PLR, &codigos));
            }
            texto += frase;
        }
        else
        {
            valores.Append();
            copiar();
            texto = valores.FieldByName("informacoesComplementares").AsString() + frase;
            valores.FieldByName("rendimentosInclusiveFerias").setAsCurrency(Currency());
        }
        valores.FieldByName("informacoesComplementares").setAsString(texto);

        // somar accumulates, so the totals must start from zero before the months are added.
        for (const char* nome : TOTAIS_PLR)
            valores.FieldByName(nome).setAsCurrency(Currency());
        for (int k = 1; k <= 13; ++k)
            for (size_t i = 0; i < 6; ++i) // the monthly deductions do not reduce the net
                somar(valores, TOTAIS_PLR[i], plr.FieldByName(MENSAIS[i] + mm(k)).AsCurrency());
        // For 10,000.00 received and 800.00 withheld the net is 9,200.00. deducaoPLR is still zero
        // here, because the loop above stops before index 6.
        const Currency liquido = valores.FieldByName("rendimentosTributaveisPLR").AsCurrency() -
                                 valores.FieldByName("deducaoPLR").AsCurrency() -
                                 valores.FieldByName("irrfPagoPLR").AsCurrency();
        valores.FieldByName("outros_tribexclusiva").setAsCurrency(liquido);
        // Box 05, line 03 informs the net, and so does the summary line.
        const std::string valor = FormatCurr("###,###,##0.00", liquido);
        // Read back from the field, which already holds whichever text the branches above built. A
        // text without the salary summary has no second marker, and that replacement then changes
        // nothing.
        texto = StringReplace(valores.FieldByName("informacoesComplementares").AsString(), "[LIQUIDO_PLR]", valor,
                              rfReplaceAll);
        texto = StringReplace(texto, "[BRUTO_PLR]", valor, rfReplaceAll);
        valores.FieldByName("informacoesComplementares").setAsString(texto);
        valores.Post();
    }
    // Drops the working order and goes back to the first row, so a reader does not start where the
    // merge stopped.
    valores.setIndexFieldNames("");
    valores.First();
}
