// The free text of the statement's last box: other exempt income, health plans with their dependants and
// reimbursements, informative events, alimony pensioners, medical-residency grants and private-pension funds. Lines
// are separated by a carriage return alone; columns are fixed-width for a monospaced area.
#include "ADOQuery.h"
#include "Formatacao.h"
#include "LarguraTexto.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uGeracaoDirf.h"
#include "uValoresDirf.h"

#include <map>

namespace
{
const std::string CR = "\r";
const std::string cMoeda = "R$";
// The backslashes make dots, slash and dash literal characters, so the stored number is expected
// to hold digits alone.
constexpr const char* MASCARA_CPF = "000\\.000\\.000\\-00;0;_";
constexpr const char* MASCARA_CNPJ = "00\\.000\\.000\\/0000\\-00;0;_";

// Amounts for running text, with grouped thousands and two decimals; zero shows both decimals as
// well.
std::string valor(Currency v)
{
    return FormatCurr("###,###,##0.00", v);
}

// Filled with blanks on the left up to `tamanho`; a longer amount stays whole rather than lose digits.
std::string preencherEsquerda(const std::string& texto, int tamanho)
{
    return AjustarLargura(texto, tamanho, TPreenchimento::AEsquerda, TExcessoLargura::Manter);
}

// Puts one blank line between blocks: the first CR ends the previous line, the second leaves the
// gap. The first block gets none, so the text does not start with blank lines.
void acrescentarBloco(std::string& texto, const std::string& bloco)
{
    if (!texto.empty())
        texto += CR + CR;
    texto += bloco;
}

// The widths 18, 44, 20 and 21 and the gaps between them must equal those in linhaReembolso,
// otherwise titles and amounts no longer line up.
std::string cabecalhoReembolsos()
{
    return "    " + PadR("CPF/CNPJ", 18, " ") + " " + PadR("Nome/Nome empresarial", 44, " ") + " " +
           PadL("Valor ano calendário", 20, " ") + "   " + PadL("Valor anos anteriores", 21, " ") + CR;
}

std::string linhaReembolso(TDataSet& r)
{
    // Type "0" is a person and takes the CPF mask; any other type is formatted as a CNPJ. The
    // longer of the two takes 18 characters, which is the column width.
    const std::string inscricao =
        FormatMaskText(r.FieldByName("tipoInscricaoPrestador").AsString() == "0" ? MASCARA_CPF : MASCARA_CNPJ,
                       r.FieldByName("inscricaoPrestador").AsString());
    return "    " + PadR(inscricao, 18, " ") + " " + PadR(Trim(r.FieldByName("nomePrestador").AsString()), 44, " ") +
           " " + PadL(formatMoeda(r.FieldByName("valorAtual").AsCurrency()), 20, " ") + "   " +
           PadL(formatMoeda(r.FieldByName("valorAnterior").AsCurrency()), 21, " ") + CR;
}
} // namespace

// Builds the text in a fixed order of sections and stores it in the row, which the caller has open
// and posts afterwards. Health plans must be handled before the informative events, because they
// record which events have already been reported.
void TValoresDirf::informacoesComplementares(TDataSet& alvo, bool novo, Currency totalAbonoPecuniario)
{
    TDataSet& colaborador = fDirf.DataSetColaboradores();
    const std::string cpf = colaborador.FieldByName("cpf").AsString();
    const std::string codReceita = colaborador.FieldByName("codReceita").AsString();
    // Starts from what the row already holds, so cumulative income joined to an earlier row adds
    // to that text instead of replacing it.
    std::string texto = alvo.FieldByName("informacoesComplementares").AsString();
    TDataSet& planos = fDirf.DataSetPlanoSaude();
    // The answer governs two sections, and the cursor is left on the person's first plan.
    const bool temPlano = planos.Locate("cpf;codReceita", {Variant(cpf), Variant(codReceita)});

    // Other exempt income, written only beside health plans.
    if (temPlano)
    {
        std::string linhas = totalAbonoPecuniario > Currency()
                                 ? "- Abono pecuniário: " + cMoeda + " " + valor(totalAbonoPecuniario)
                                 : std::string();
        const std::string outros = colaborador.FieldByName("descOutrosRenIsentos").AsString();
        if (!linhas.empty() && !outros.empty())
            linhas += CR + "- " + outros + ": " + cMoeda + " " +
                      valor(colaborador.FieldByName("totalOutrosRenIsentos").AsCurrency());
        if (!linhas.empty())
            acrescentarBloco(texto, "Rendimentos isentos outros: " + CR + linhas);
    }

    // Health plans.
    if (temPlano && planos.Locate("cpf;codReceita", {Variant(cpf), Variant(codReceita)}))
    {
        std::string bloco = "Pagamentos a plano de saúde:" + CR;
        bool listouReembolso = false;
        TDataSet& dependentes = fDirf.DataSetPlanoSaudeDep();
        TDataSet* reembolsos = fDirf.DataSetReembolsoPlanoSaude();
        // Walks on from the located row while person and code stay the same, so it needs the plans
        // of one beneficiary to be adjacent.
        for (; !planos.Eof() && planos.FieldByName("cpf").AsString() == cpf &&
               planos.FieldByName("codReceita").AsString() == codReceita;
             planos.Next())
        {
            const std::string inscricao = planos.FieldByName("inscricaoPlano").AsString();
            bloco += CR + "    Operadora: " + FormatMaskText(MASCARA_CNPJ, inscricao) + " - " +
                     planos.FieldByName("nomePlano").AsString() + CR +
                     "    Valor pago no ano referente ao titular: " + cMoeda + " " +
                     valor(planos.FieldByName("valorTitular").AsCurrency()) + CR;
            // Dependants are matched by holder and plan, so a person with two plans gets a
            // separate list under each. The heading appears only when there is at least one.
            if (dependentes.Locate("cpfColaborador;inscricaoPlano", {Variant(cpf), Variant(inscricao)}))
            {
                bloco += "    Valor pago no ano referente aos dependentes:" + CR + "    " + PadR("CPF", 15, " ") +
                         PadR("Nome", 60, " ") + "Valor" + CR;
                for (; !dependentes.Eof() && dependentes.FieldByName("cpfColaborador").AsString() == cpf &&
                       dependentes.FieldByName("inscricaoPlano").AsString() == inscricao;
                     dependentes.Next())
                {
                    const std::string cpfDep = Trim(dependentes.FieldByName("cpf").AsString());
                    // A dependant without a CPF gets 15 blanks in its place, which keeps the name
                    // in its column and avoids printing an empty mask.
                    bloco +=
                        "    " +
                        (cpfDep.empty() ? std::string(15, ' ') : PadR(FormatMaskText(MASCARA_CPF, cpfDep), 15, " ")) +
                        PadR(dependentes.FieldByName("nome").AsString(), 60, " ") + cMoeda + " " +
                        valor(dependentes.FieldByName("valor").AsCurrency()) + CR;
                }
            }
            bloco += CR;

            const int64_t idPessoa = planos.FieldByName("idPessoa").AsInteger();
            // The reimbursement dataset is optional, hence the null test before the search. It is
            // keyed by person id, unlike the plans and dependants, which go by CPF.
            if (reembolsos && reembolsos->Locate("inscricaoPlano;idPessoa", {Variant(inscricao), Variant(idPessoa)}))
            {
                TDataSet& r = *reembolsos;
                listouReembolso = true;
                bool tituloDependentes = true;
                // Tests end of data first, since the fields may be read only on a valid row. Both
                // loop levels use it, so the inner ones cannot run into another plan or person.
                auto mesmoPlano = [&] {
                    return !r.Eof() && r.FieldByName("inscricaoPlano").AsString() == inscricao &&
                           r.FieldByName("idPessoa").AsInteger() == idPessoa;
                };
                // Each pass consumes at least one row, so the loop ends. Rows T, T, D7, D7, D9
                // give one holder table with two lines, then the dependants' title once, then a
                // table for 7 with two lines and one for 9 with one.
                while (mesmoPlano())
                {
                    const std::string tipo = r.FieldByName("tipoBeneficiario").AsString();
                    if (tipo == "T")
                    {
                        bloco +=
                            CR + "    Reembolsos do plano de saúde referentes ao titular" + CR + cabecalhoReembolsos();
                        for (; mesmoPlano() && r.FieldByName("tipoBeneficiario").AsString() == "T"; r.Next())
                            bloco += linhaReembolso(r);
                    }
                    else if (tipo == "D")
                    {
                        // The title is written once for a plan, while the name and column headings
                        // are repeated for each run of one dependant.
                        if (tituloDependentes)
                        {
                            bloco += CR + "    Reembolsos do plano de saúde referentes aos dependentes" + CR;
                            tituloDependentes = false;
                        }
                        const int64_t dependente = r.FieldByName("idBeneficiario").AsInteger();
                        bloco += "    Dependente: " +
                                 FormatMaskText(MASCARA_CPF, r.FieldByName("cpfBeneficiario").AsString()) + " - " +
                                 r.FieldByName("nomeBeneficiario").AsString() + CR + cabecalhoReembolsos();
                        for (; mesmoPlano() && r.FieldByName("tipoBeneficiario").AsString() == "D" &&
                               r.FieldByName("idBeneficiario").AsInteger() == dependente;
                             r.Next())
                            bloco += linhaReembolso(r);
                    }
                    else
                        r.Next();
                }
            }
            // Remembers the event behind this plan so that the informative list below leaves it
            // out and the payment is not shown twice.
            eventosPlanoSaude.insert(planos.FieldByName("evento").AsString());
        }
        // The note is added once after all plans, however many of them had reimbursements.
        if (listouReembolso)
            bloco += CR +
                     "- Observação: reembolso de despesa médica recebido em ano-calendário posterior ao da despesa "
                     "realizada é rendimento tributável do ano em que foi recebido" +
                     CR;
        acrescentarBloco(texto, bloco);
    }

    // Other informative events, on one line.
    TDataSet& informativos = fDirf.DataSetInfoComplementares();
    // Relies on the order by CPF and code that processarTabela sets before its loop. The events
    // follow one another on a single line, each closed by a semicolon.
    if (informativos.Locate("cpf;codReceita", {Variant(cpf), Variant(codReceita)}))
    {
        if (!texto.empty())
            texto += CR + CR;
        for (; !informativos.Eof() && informativos.FieldByName("cpf").AsString() == cpf &&
               informativos.FieldByName("codReceita").AsString() == codReceita;
             informativos.Next())
        {
            const Currency v = informativos.FieldByName("valor").AsCurrency();
            // Zero and negative values are skipped, as are events already covered by the health
            // plans.
            if (v > Currency() && !eventosPlanoSaude.count(informativos.FieldByName("evento").AsString()))
                texto += PadR(informativos.FieldByName("nomeEvento").AsString(), 20, " ") +
                         StringReplace(preencherEsquerda(FormatCurr("####0.00", v), 8), ",", ".") + "; ";
        }
    }

    const std::string pensionistas = colaborador.FieldByName("descInfoPensionistasCompleta").AsString();
    if (!pensionistas.empty())
        texto += "  " + pensionistas;

    // Filled by aplicarValor, so that must have run for this row. On a joined row the amount
    // includes what the earlier code brought.
    const Currency bolsa = alvo.FieldByName("bolsaMedicoResidente").AsCurrency();
    if (bolsa > Currency())
        texto += CR + "  Rendimentos isentos outros: " + CR +
                 "   - Bolsas de estudo pagos ou creditados aos médicos-residentes: " + FormatCurr("####0.00", bolsa);

    TDataSet& previdencia = fDirf.DataSetInfoPrevComplementar();
    // Funds are found by CPF alone, whatever the code. A reopened row already listed them when it
    // was created, so repeating the search there would print the same funds twice.
    if (novo && previdencia.Locate("cpf", Variant(cpf)))
    {
        std::map<std::string, Currency> fundos;
        // Rows of one fund are summed under its formatted number and name, so 100.00 and 250.00
        // become a single line of 350.00. The map also sorts the lines by that key.
        for (; !previdencia.Eof() && previdencia.FieldByName("cpf").AsString() == cpf; previdencia.Next())
            fundos[FormatMaskText(MASCARA_CNPJ, previdencia.FieldByName("inscricao").AsString()) + " " +
                   previdencia.FieldByName("fornecedor").AsString()] += previdencia.FieldByName("valor").AsCurrency();
        texto += CR + "Previdência complementar:" + CR;
        for (const auto& [chave, total] : fundos)
            texto += chave + " " + preencherEsquerda(FormatCurr("#,##0.00", total), 8) + CR;
    }
    alvo.FieldByName("informacoesComplementares").setAsString(texto);
}
