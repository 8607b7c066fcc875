// The monthly classification of a DIRF run: each payroll movement of a registration feeds the DIRF identifiers of the
// groups its event belongs to, month by month, with the break rows of private pension and alimony, the health plans,
// the profit sharing and the complementary information beside them.
#include "ADOQuery.h"
#include "Formatacao.h"
#include "LarguraTexto.h"
#include "Texto.h"
#include "Util.h"
#include "uDirfAdapter.h"
#include "uGeracaoDirf.h"

#include <algorithm>

namespace
{
// March gives "mes03" and 13 gives "mes13", the column for the thirteenth salary.
std::string campoMes(int mes)
{
    return "mes" + StrZero(mes, 2);
}

// Membership of an event in a group is a text test over the group's comma-separated codes, as the payroll module
// has always read it.
bool contem(const std::string& texto, const std::string& evento)
{
    // An empty event must be refused here, because find reports an empty text as present in any
    // group.
    return !evento.empty() && texto.find(evento) != std::string::npos;
}

// The dataset that owns the field must already be in edit or insert state, and the caller posts
// it.
void somar(TField& campo, Currency valor)
{
    campo.setAsCurrency(campo.AsCurrency() + valor);
}

// Filled with blanks on the left up to `tamanho` characters; a longer text stays whole.
std::string preencherEsquerda(const std::string& texto, int tamanho)
{
    return AjustarLargura(texto, tamanho, TPreenchimento::AEsquerda, TExcessoLargura::Manter);
}

// The first row of the person (field idPessoa) whose event field holds the event, padding aside.
bool localizarEvento(TDataSet& q, int64_t idPessoa, const std::string& campoEvento, const std::string& evento)
{
    // Rows of one person must be adjacent. On success the cursor stays on the matching row, from
    // which addRegistroQuebra then reads the beneficiary or fund.
    if (!q.Locate("idPessoa", Variant(idPessoa)))
        return false;
    for (; !q.Eof() && q.FieldByName("idPessoa").AsInteger() == idPessoa; q.Next())
        if (Trim(q.FieldByName(campoEvento).AsString()) == evento)
            return true;
    return false;
}

// Identifiers that addDeducaoSimplificada looks up as direct rows; amounts held as child values
// are added there separately.
const char* const DEDUCOES[] = {"RTPP", "RTFA", "RTPA", "RTPO", "RTDP"};
} // namespace

bool TGeracaoDirf::ehGrupo(const std::string& codigo, const std::string& evento) const
{
    return contem(grupo(codigo), evento);
}

// Adds to, replaces or reduces one month's cell in the row for revenue code, CPF and identifier,
// creating the row at first use. The month runs from 1 to 13. "+" adds, "=" replaces and anything
// else subtracts. With plr the row goes under COD_RECEITA_PLR instead of the collaborator's code.
void TGeracaoDirf::AddValor(const std::string& identificador, int mes, const std::string& operacao, Currency valor,
                            bool plr, int qtdMeses)
{
    const std::string codigo = plr ? COD_RECEITA_PLR : codReceitaColaborador;
    const std::string chave = codigo + ";" + cpfColaborador + ";" + identificador;
    TDataSet& v = tmpGeracaoValores;
    if (v.Locate("chaveRecCpfIdent", Variant(chave)))
        v.Edit();
    else
    {
        v.Append();
        v.FieldByName("chaveRecCpf").setAsString(codigo + ";" + cpfColaborador);
        v.FieldByName("chaveRecCpfIdent").setAsString(chave);
        v.FieldByName("cpf").setAsString(cpfColaborador);
        v.FieldByName("codReceita").setAsString(codigo);
        v.FieldByName("identificador").setAsString(identificador);
    }
    TField& celula = v.FieldByName(campoMes(mes));
    if (operacao == "+")
        somar(celula, valor);
    else if (operacao == "=")
        celula.setAsCurrency(valor);
    else
        somar(celula, -valor);
    // Only additions to taxable income carry a number of months. A given count replaces the stored
    // one, while a missing count becomes 1 only if none is stored: after a 5, a movement without a
    // count leaves 5.
    if (operacao == "+" && identificador == "RTRT")
    {
        TField& meses = v.FieldByName("qtdMeses" + StrZero(mes, 2));
        if (qtdMeses >= 1)
            meses.setAsInteger(qtdMeses);
        else if (meses.AsInteger() <= 0)
            meses.setAsInteger(1);
    }
    v.Post();
}

// Walks the movements of the person on the current remunerados row and spreads each over the
// groups its event belongs to; one event may feed several. cpfColaborador and
// codReceitaColaborador must be set before the call. The yearly totals, valoresPensao and
// dependenteDD13 are added to without being cleared here, so they must be ready for this
// collaborator.
void TGeracaoDirf::GerarValoresColaborador(int64_t /*idPessoa*/)
{
    const int64_t idPessoa = remunerados->FieldByName("id").AsInteger();
    const bool pensionistas = adapter.getTipoGeracao() == "P";
    // For a pensioner the alimony groups are the income itself; for other collaborators the same
    // groups are a deduction, handled further down.
    const std::string grupoMensal = pensionistas ? "11" : "01";
    const std::string grupo13 = pensionistas ? "12" : "02";
    const bool rra = codReceitaColaborador == COD_RECEITA_RRA;
    const bool conferencia = emitirDirfConferencia;
    auto& conf = valorColaboradorDIRF;
    // Mirrors an amount into the conference arrays, which count from zero: January goes to slot 0
    // and month 13 to slot 12.
    auto conferir = [&](TValoresMensaisDirf& a, int mes, Currency valor) {
        if (conferencia)
            a.valores[static_cast<size_t>(mes - 1)] += valor;
    };

    // Zero means no transfer limit. It stays zero when the entry date is empty or lies in another
    // calendar year.
    int mesTransferencia = 0, anoTransferencia = 0;
    const TDateTime transferencia = remunerados->FieldByName("dataTransferenciaEntrada").AsDateTime();
    if (!remunerados->FieldByName("dataTransferenciaEntrada").IsNull() &&
        IntToStr(YearOf(transferencia)) == anoCalendario)
    {
        mesTransferencia = MonthOf(transferencia);
        anoTransferencia = YearOf(transferencia);
    }

    // Dependants' events already deducted, by event and month.
    std::vector<std::pair<std::string, int>> deduzidos;
    // Event and month together form the key, so the same event can be deducted again in another
    // month.
    auto deduzido = [&](const std::string& evento, int mes) {
        return std::find(deduzidos.begin(), deduzidos.end(), std::make_pair(evento, mes)) != deduzidos.end();
    };

    TADOQuery& m = *movimentoCalculadoDirf;
    const std::string campoBusca = pensionistas ? "idPensionista" : "idPessoa";
    int ultimoMes = 0;
    // The loop ends at the first row of another person, so the query must keep each person's
    // movements together.
    if (m.Locate(campoBusca, Variant(idPessoa)))
        for (; !m.Eof() && m.FieldByName(campoBusca).AsInteger() == idPessoa; m.Next())
        {
            if (IntToStr(m.FieldByName("ano").AsInteger()) != anoCalendario)
                continue;
            // A run under COD_RECEITA_RRA takes only rows flagged rra, and a run under another
            // code takes only the rest, so no movement counts in both.
            if ((m.FieldByName("rra").AsString() == "1") != rra)
                continue;
            // Event codes are fixed-width columns: compare them without the padding.
            const std::string evento = Trim(m.FieldByName("evento").AsString());
            const std::string processo = m.FieldByName("processo").AsString();
            // binary_search needs chavesDuplicadas sorted and its keys built exactly as
            // person;event;month. Only "cfo" rows can be dropped as duplicates.
            if (processo == "cfo" && std::binary_search(chavesDuplicadas.begin(), chavesDuplicadas.end(),
                                                        IntToStr(m.FieldByName("idPessoa").AsInteger()) + ";" + evento +
                                                            ";" + IntToStr(m.FieldByName("mes").AsInteger())))
                continue;
            // The thirteenth payroll is treated as month 13 whatever month its row carries. That
            // value fails the monthly test below, so such rows skip the groups meant for months 1
            // to 12.
            int mes = processo == "f13" ? 13 : static_cast<int>(m.FieldByName("mes").AsInteger());
            const int mesProcesso = processo == "f13" ? 13 : static_cast<int>(m.FieldByName("mesProcesso").AsInteger());
            // The month's taxable income restarts when the month changes, which needs the rows
            // ordered by month. Month 13 neither clears the sum nor becomes the last month seen,
            // so a thirteenth row between two May rows does not break May's sum.
            if (mes != ultimoMes && mes != 13)
            {
                totalRendimentoTributavelMes = Currency();
                ultimoMes = mes;
            }
            const int anoProcesso = static_cast<int>(m.FieldByName("anoProcesso").AsInteger());
            // With a transfer in June, a payroll processed in May of that year or in any earlier
            // year is left out, while June itself counts. The process month decides, not the month
            // the movement refers to.
            if (mesTransferencia > 0 &&
                ((anoProcesso == anoTransferencia && mesProcesso < mesTransferencia) || anoProcesso < anoTransferencia))
                continue;
            // Rows found by idPensionista count for the pensioner only through the alimony groups.
            if (pensionistas && !ehGrupo("11", evento) && !ehGrupo("12", evento))
                continue;

            const Currency valor = m.FieldByName("valor").AsCurrency();
            const std::string tipo = m.FieldByName("tipo").AsString();
            const std::string subTipo = m.FieldByName("subTipo").AsString();
            // General sign rule, used by the exempt income groups below. Taxable income has its
            // own wider rule, and most deductions ignore the sign.
            const bool subtrai = tipo == "D" || (tipo == "I" && subTipo == "D");
            const std::string sinal = subtrai ? "-" : "+";
            const Currency comSinal = subtrai ? -valor : valor;
            auto mensal = [&] { return mes >= 1 && mes <= 12; };
            // The thirteenth-salary groups go to column 13, except under COD_RECEITA_RRA, where
            // the amount stays in the row's own month.
            auto mes13 = [&] { return rra ? mes : 13; };

            // Taxable income.
            if (ehGrupo(grupoMensal, evento) && mensal())
            {
                if (pensionistas)
                {
                    AddValor("RTRT", mes, "+", valor);
                    totalRendimentoTributavel += valor;
                    totalRendimentoTributavelMes += valor;
                }
                else
                {
                    // Wider than the general sign: REDN and D65N reduce income whatever their
                    // type, and so does type B with subtype D. A REDN movement of 200.00 lowers
                    // RTRT by 200.00 even when the general sign is "+".
                    const bool desconto = tipo == "D" || evento == "REDN" || evento == "D65N" ||
                                          ((tipo == "I" || tipo == "B") && subTipo == "D");
                    const Currency v = desconto ? -valor : valor;
                    AddValor("RTRT", mes, desconto ? "-" : "+", valor, false,
                             desconto ? 0 : static_cast<int>(m.FieldByName("qtdMeses").AsInteger()));
                    totalRendimentoTributavel += v;
                    totalRendimentoTributavelMes += v;
                    conferir(conf.rendTributavel, mes, v);
                }
            }
            // No month test here: a thirteenth-salary event may be paid in an ordinary payroll and
            // still belongs to the thirteenth column.
            if (ehGrupo(grupo13, evento))
            {
                // The thirteenth has its own reducing events, RED3 and D653, and type B gets no
                // special treatment.
                const bool desconto = !pensionistas && (tipo == "D" || evento == "RED3" || evento == "D653" ||
                                                        (tipo == "I" && subTipo == "D"));
                const Currency v = desconto ? -valor : valor;
                AddValor("RTRT", mes13(), desconto ? "-" : "+", valor);
                totalRendimentoTributavel += v;
                totalRendimentoTributavelMes += v;
                if (!pensionistas)
                    conferir(conf.rendTributavel, mes13(), v);
            }
            // Tax withheld and official social security.
            if (ehGrupo("05", evento) && mensal())
            {
                AddValor("RTIRF", mes, "+", valor);
                totalImpostoRendaRetido += valor;
                conferir(conf.irrf, mes, valor);
            }
            if (ehGrupo("06", evento))
            {
                AddValor("RTIRF", mes13(), "+", valor);
                totalImpostoRendaRetido += valor;
                conferir(conf.irrf, mes13(), valor);
            }
            if (ehGrupo("07", evento) && mensal())
            {
                AddValor("RTPO", mes, "+", valor);
                totalPrevidenciaOficial += valor;
                conferir(conf.prevOficial, mes, valor);
            }
            if (ehGrupo("08", evento))
            {
                AddValor("RTPO", mes13(), "+", valor);
                totalPrevidenciaOficial += valor;
                conferir(conf.prevOficial, mes13(), valor);
            }
            // Dependants: one deduction per event and month, and only in a month with taxable income.
            if (ehGrupo("09", evento) && mensal() && totalRendimentoTributavelMes > Currency())
            {
                // DDFE and DDNO share one key, so a month holding both is deducted once, by
                // whichever comes first.
                const std::string codigo = evento == "DDFE" ? "DDNO" : evento;
                // A DD event without a positive amount is passed over without being marked, so a
                // later row with a real amount can still count in that month.
                const bool ignorado = codigo.rfind("DD", 0) == 0 && valor <= Currency();
                if (!ignorado && !deduzido(codigo, mes))
                {
                    deduzidos.emplace_back(codigo, mes);
                    AddValor("RTDP", mes, "+", valor);
                    totalDependente += valor;
                    conferir(conf.dependente, mes, valor);
                }
            }
            if (ehGrupo("10", evento))
            {
                // A thirteenth-salary dependants' event paid outside the 13th payroll counts in the month before.
                const int mesLinha = static_cast<int>(m.FieldByName("mes").AsInteger());
                // An f13 or December row gives 12, and a November row outside f13 gives 10. This
                // month serves as the key of the duplicate check; the amount itself goes to column
                // 13.
                mes = processo == "f13" ? 12 : (mesLinha == 12 ? 12 : mesLinha - 1);
                const bool dd = evento.rfind("DD", 0) == 0;
                if (!(dd && valor <= Currency()) && !deduzido(evento, mes))
                {
                    if (dd)
                    {
                        // For DD events the largest amount of the year wins instead of the sum.
                        // After 150.00, a 180.00 sets the cell to 180.00 and raises the total by
                        // 30.00; a later 170.00 changes nothing.
                        if (valor > dependenteDD13)
                        {
                            // The search is by event alone, so an existing entry moves to the new
                            // month instead of gaining a second one.
                            auto it = std::find_if(deduzidos.begin(), deduzidos.end(),
                                                   [&](const auto& d) { return d.first == evento; });
                            if (it != deduzidos.end())
                                it->second = mes;
                            else
                                deduzidos.emplace_back(evento, mes);
                            AddValor("RTDP", 13, "=", valor);
                            totalDependente += valor - dependenteDD13;
                            if (conferencia)
                                conf.dependente.valores[12] += valor - dependenteDD13;
                            dependenteDD13 = valor;
                        }
                    }
                    else
                    {
                        // Other thirteenth-salary dependants' events do add up, once per event and
                        // month.
                        deduzidos.emplace_back(evento, mes);
                        AddValor("RTDP", 13, "+", valor);
                        totalDependente += valor;
                        conferir(conf.dependente, 13, valor);
                    }
                }
            }
            // Private-pension fund totals.
            if ((ehGrupo("13", evento) || rra) && qrBenPrevComplementar)
                somarPrevComplementar(evento, valor);
            // Alimony.
            if (!pensionistas && ((ehGrupo("11", evento) && mensal()) || ehGrupo("12", evento)))
            {
                // An event of both groups counts once, in its own month when that is 1 to 12;
                // otherwise it goes to the thirteenth.
                const int mesPensao = ehGrupo("11", evento) && mensal() ? mes : mes13();
                // An empty key means no beneficiary was found for the event. The amount then stays
                // out of the child values and the totals alike, which keeps the two in agreement.
                const std::string chave = addRegistroQuebra("INFPA", evento, idPessoa);
                if (!chave.empty())
                {
                    addValorFilho("RTPA", mesPensao, chave, valor);
                    totalPensao += valor;
                    // Summed by event for GerarInformacoesPensionistas, which must therefore run
                    // after this loop.
                    valoresPensao.add(evento, valor);
                    conferir(conf.pensao, mesPensao, valor);
                }
            }
            // Private pension and individual retirement fund.
            for (const auto& [mensalGrupo, anualGrupo, filho] :
                 {std::tuple{"13", "14", "RTPP"}, std::tuple{"19", "20", "RTFA"}})
                if ((ehGrupo(mensalGrupo, evento) && mensal()) || ehGrupo(anualGrupo, evento))
                {
                    const int mesPrev = ehGrupo(mensalGrupo, evento) && mensal() ? mes : mes13();
                    const std::string chave = addRegistroQuebra("INFPC", evento, idPessoa);
                    if (!chave.empty())
                    {
                        addValorFilho(filho, mesPrev, chave, valor);
                        (std::string(filho) == "RTPP" ? totalPrevidenciaPrivada : totalFAPI) += valor;
                        conferir(conf.prevPrivada, mesPrev, valor);
                    }
                }
            // Judicial compensation tax.
            if (ehGrupo("15", evento) && mensal())
                AddValor("CJAA", mes, "+", valor);
            if (ehGrupo("16", evento))
                AddValor("CJAA", 13, "+", valor);
            if (ehGrupo("17", evento) && mensal())
                AddValor("CJAC", mes, "+", valor);
            if (ehGrupo("18", evento))
                AddValor("CJAC", 13, "+", valor);
            // Exempt income in the row's month.
            if (ehGrupo("C2", evento))
                AddValor("RIDAC", mes, sinal, valor);
            if (ehGrupo("C6", evento))
                AddValor("RIIRP", mes, sinal, valor);
            if (ehGrupo("AP", evento))
                AddValor("RIAP", mes, sinal, valor);
            if (ehGrupo("C1", evento))
            {
                AddValor("RIMOG", mes, sinal, valor);
                totalRendimentoMolestia += comSinal;
            }
            if (ehGrupo("PI", evento))
            {
                AddValor("RIP65", mes, sinal, valor);
                totalRenParcela65Anos += comSinal;
            }
            // Shares the identifier RIP65 with group PI but is fixed to column 13, so both parts
            // stand in one row.
            if (ehGrupo("P3", evento))
            {
                AddValor("RIP65", 13, sinal, valor);
                totalRenParcela65Anos += comSinal;
            }
            if (ehGrupo("BM", evento))
                AddValor("RIBMR", mes, "+", valor);
            if (adapter.getPessoaJuridica())
            {
                if (ehGrupo("C4", evento))
                    totalRenLucroDividendoPJ += valor;
                if (ehGrupo("C5", evento))
                    totalRenValorPagoTitular += valor;
            }
            // No monthly cell is written, only the yearly total and the list of event names. A
            // name already contained in the list is not added again.
            if (ehGrupo("OU", evento))
            {
                totalRenOutrosRendimentos += valor;
                const std::string nome = m.FieldByName("nome").AsString();
                if (descricaoVerbasOutrosRendimentos.find(nome) == std::string::npos)
                    descricaoVerbasOutrosRendimentos += " " + nome;
            }
            if (ehGrupo("TE", evento))
                totalOutrosTribExclusiva += valor;
            if (ehGrupo("PS", evento))
                planoSaudeMovimento(idPessoa, mes, valor);
            if (ehGrupo("DJ", evento) && mensal())
            {
                AddValor("DAJUD", mes, "+", valor);
                conferir(conf.despJudiciais, mes, valor);
            }
            // Profit sharing: the group codes are matched without regard to case.
            const std::string eventoMaiusculo = UpperCase(evento);
            if (contem(UpperCase(grupo("PL")), eventoMaiusculo))
            {
                AddColaboradorPLR();
                // The plr flag files the amount under COD_RECEITA_PLR, apart from the RTRT row of
                // any other revenue code the collaborator has.
                AddValor("RTRT", mes, sinal, valor, true);
                totalReceitaPLR += valor;
            }
            if (contem(UpperCase(grupo("IP")), eventoMaiusculo))
            {
                AddColaboradorPLR();
                AddValor("RTIRF", mes, "+", valor, true);
                totalReceitaPLRImpostoRenda += valor;
            }
            if (contem(UpperCase(grupo("PA")), eventoMaiusculo))
            {
                AddColaboradorPLR();
                // Alimony on profit sharing goes straight to the RTPA row with no break row per
                // beneficiary. It still enters valoresPensao, so the text about the pensioners can
                // name the amount.
                AddValor("RTPA", mes, "+", valor, true);
                valoresPensao.add(evento, valor);
                totalReceitaPLRPensaoAlimenticia += valor;
            }
            if (ehGrupo("CA", evento))
                AddValor("RICAP", mes, "+", valor);
            if (ehGrupo("IC", evento) && codReceitaColaborador != COD_RECEITA_PLR)
                informacaoComplementar(valor);
        }

    // Must follow the movements: a plan with payments already has its row by now, so the
    // reimbursement adds nothing to it and does not mark it as reimbursement only.
    addPlanosApenasComReembolso(idPessoa);
    // Comes last because it compares complete monthly income with complete deductions; any value
    // added later would be missed.
    if (codReceitaColaborador == COD_RECEITA_NORMAL || codReceitaColaborador == COD_RECEITA_AUTONOMOS ||
        codReceitaColaborador == COD_RECEITA_APOSENTADOS)
        addDeducaoSimplificada(codReceitaColaborador);
}

// Grants the simplified deduction month by month where it beats the real deductions, writing RTDS.
// Since the value is set and not added, a second run over the same values leaves the same result.
void TGeracaoDirf::addDeducaoSimplificada(const std::string& codReceita)
{
    TDataSet& v = tmpGeracaoValores;
    const std::string prefixo = codReceita + ";" + cpfColaborador + ";";
    if (!v.Locate("chaveRecCpfIdent", Variant(prefixo + "RTRT")))
        return;
    // The income is copied while the cursor is on the RTRT row, because the searches that follow
    // move it.
    const TValoresMensaisDirf rendimento = GetValorMensalBeneficiario(v);
    TValoresMensaisDirf deducoesMes;
    auto somarLinha = [&](TDataSet& ds) {
        for (int m = 0; m < 13; ++m)
            deducoesMes.valores[static_cast<size_t>(m)] += ds.FieldByName(campoMes(m + 1)).AsCurrency();
    };
    // An identifier without a row counts as zero deduction.
    for (const char* identificador : DEDUCOES)
        if (v.Locate("chaveRecCpfIdent", Variant(prefixo + identificador)))
            somarLinha(v);
    // Private pension, retirement fund and alimony are held as child values under their break rows; they are
    // deductions of the month as much as the direct rows, or the simplified deduction would be granted wrongly.
    std::vector<std::string> chavesPai;
    // The key functions read the current row, so each key must be taken during this walk, while
    // the cursor is on its break row.
    for (v.First(); !v.Eof(); v.Next())
        if (v.FieldByName("codReceita").AsString() == codReceita && v.FieldByName("cpf").AsString() == cpfColaborador)
        {
            const std::string identificador = v.FieldByName("identificador").AsString();
            if (identificador == "INFPC")
                chavesPai.push_back(GetChavePrevComplementar());
            else if (identificador == "INFPA")
                chavesPai.push_back(GetChavePensaoAlimenticia());
        }
    // Walking the children and not the keys counts each child once, even if two break rows gave
    // the same key.
    TDataSet& f = tmpValoresFilhos;
    for (f.First(); !f.Eof(); f.Next())
        if (std::find(chavesPai.begin(), chavesPai.end(), f.FieldByName("chavePai").AsString()) != chavesPai.end())
            somarLinha(f);

    for (int m = 1; m <= 13; ++m)
    {
        const size_t i = static_cast<size_t>(m - 1);
        // fDeducoes is indexed by the month number itself, while the monthly arrays start at zero.
        // The thirteenth uses December's figure.
        const Currency d = fDeducoes[static_cast<size_t>(m == 13 ? 12 : m)];
        const Currency deducao = deducoesMes.valores[i];
        // With a simplified amount of 500.00, deductions of 300.00 and income of 3000.00, 500
        // exceeds 300 and is below 2700, so it is granted. With deductions of 600.00 the first
        // test fails; with income of 700.00 the second does, as only 400.00 remains.
        if (d > deducao && d < rendimento.valores[i] - deducao)
        {
            AddValor("RTDS", m, "=", d);
            if (emitirDirfConferencia)
                valorColaboradorDIRF.deducaoSimp.valores[i] = d;
        }
    }
}

// Builds the parent key of a fund's child values from the current row, which must be an INFPC
// break row. addRegistroQuebra and addDeducaoSimplificada both depend on getting the same text for
// the same row.
std::string TGeracaoDirf::GetChavePrevComplementar()
{
    TDataSet& v = tmpGeracaoValores;
    if (!v.Active())
        return {};
    return v.FieldByName("chaveRecCpfIdent").AsString() + ";" + v.FieldByName("fundoCNPJ").AsString();
}

std::string TGeracaoDirf::GetChavePensaoAlimenticia()
{
    TDataSet& v = tmpGeracaoValores;
    if (!v.Active())
        return {};
    const std::string cpf = v.FieldByName("pensaoCPF").AsString();
    // The CPF identifies the beneficiary, and the name stands in when there is none, matching the
    // search in addRegistroQuebra. A change in one must be made in the other, or amounts would
    // hang under the wrong parent.
    return v.FieldByName("chaveRecCpfIdent").AsString() + ";" +
           (cpf.empty() ? Trim(v.FieldByName("pensaoNome").AsString()) : cpf);
}

// Finds or creates the break row of a fund (INFPC) or alimony beneficiary (INFPA) and returns the
// key under which addValorFilho stores the amounts. The row carries no monthly amount itself. An
// empty result tells the caller to leave the amount out.
std::string TGeracaoDirf::addRegistroQuebra(const std::string& identificador, const std::string& evento,
                                            int64_t idPessoa)
{
    const bool previdencia = identificador == "INFPC";
    TADOQuery* origem = previdencia ? qrBenPrevComplementar.get() : eventosPensionistas.get();
    // A query that was not created counts as not found. On success its cursor stays on the source
    // row, which supplies all the fields below.
    const bool achou = origem && localizarEvento(*origem, idPessoa, previdencia ? "eventoCalculo" : "evento", evento);
    if (!achou)
    {
        // Only a missing pension fund raises a notice; missing alimony data is passed over
        // silently.
        if (previdencia)
            AddCritica(TTipoCritica::tcAviso, "Previdência especial não encontrada para o evento " + evento,
                       remunerados.get());
        return {};
    }
    const std::string chave = codReceitaColaborador + ";" + cpfColaborador + ";" + identificador;
    TDataSet& v = tmpGeracaoValores;
    bool existe;
    // All funds of a collaborator share the same chaveRecCpfIdent, so the registration is needed
    // to tell their rows apart.
    if (previdencia)
        existe = v.Locate("chaveRecCpfIdent;fundoCNPJ",
                          {Variant(chave), Variant(origem->FieldByName("numInscricao").AsString())});
    else
    {
        const std::string cpf = origem->FieldByName("cpf").AsString();
        const std::string nome = Trim(origem->FieldByName("nome").AsString());
        // Without a CPF the beneficiary is matched by name. The notice does not stop the booking:
        // the row is still created and the amount counted.
        if (!Trim(cpf).empty())
            existe = v.Locate("chaveRecCpfIdent;pensaoCPF", {Variant(chave), Variant(cpf)});
        else
        {
            AddCritica(TTipoCritica::tcAviso,
                       "CPF do pensionista " + origem->FieldByName("nome").AsString() +
                           " não foi informado. O mesmo é obrigatório para a DIRF quando idade igual ou superior a "
                           "18 anos.",
                       remunerados.get());
            existe = v.Locate("chaveRecCpfIdent;pensaoNome", {Variant(chave), Variant(nome)});
        }
    }
    if (!existe)
    {
        v.Append();
        v.FieldByName("chaveRecCpf").setAsString(codReceitaColaborador + ";" + cpfColaborador);
        v.FieldByName("chaveRecCpfIdent").setAsString(chave);
        v.FieldByName("cpf").setAsString(cpfColaborador);
        v.FieldByName("codReceita").setAsString(codReceitaColaborador);
        v.FieldByName("identificador").setAsString(identificador);
        if (previdencia)
        {
            v.FieldByName("fundoCNPJ").setAsString(origem->FieldByName("numInscricao").AsString());
            v.FieldByName("fundoNome").setAsString(origem->FieldByName("nome").AsString());
        }
        else
        {
            v.FieldByName("pensaoCPF").setAsString(origem->FieldByName("cpf").AsString());
            v.FieldByName("pensaoDtNascimento").setValue(origem->FieldByName("dataNascimento").Value());
            // Stored trimmed because the search by name above uses the trimmed text; padding would
            // make every movement create another row.
            v.FieldByName("pensaoNome").setAsString(Trim(origem->FieldByName("nome").AsString()));
            v.FieldByName("pensaoDependencia").setAsString(Trim(origem->FieldByName("grauParentesco").AsString()));
        }
        v.Post();
    }
    // Either the search or the Post has left the break row current, and the key is read from it.
    return previdencia ? GetChavePrevComplementar() : GetChavePensaoAlimenticia();
}

// One row per parent key and identifier, with a column per month, so repeated movements of a month
// add up in the same cell.
void TGeracaoDirf::addValorFilho(const std::string& identificador, int mes, const std::string& chavePai, Currency valor)
{
    TDataSet& f = tmpValoresFilhos;
    if (f.Locate("chavePai;identificador", {Variant(chavePai), Variant(identificador)}))
        f.Edit();
    else
    {
        f.Append();
        f.FieldByName("chavePai").setAsString(chavePai);
        f.FieldByName("identificador").setAsString(identificador);
    }
    somar(f.FieldByName(campoMes(mes)), valor);
    f.Post();
}

// Keeps a yearly total per CPF, fund registration and revenue code, independent of the monthly
// child values. An event with no fund for this CPF is ignored here.
void TGeracaoDirf::somarPrevComplementar(const std::string& evento, Currency valor)
{
    TADOQuery& p = *qrBenPrevComplementar;
    const std::string chave = cpfColaborador + ";" + evento;
    if (!p.Locate("chave", Variant(chave)))
        return;
    TDataSet& b = tmpBenPrevComplementar;
    // An event may be tied to several fund rows; those of one key must be adjacent for the loop to
    // reach them all.
    for (; !p.Eof() && p.FieldByName("chave").AsString() == chave; p.Next())
    {
        const std::string inscricao = p.FieldByName("numInscricao").AsString();
        const std::string chaveFundo = cpfColaborador + ";" + inscricao + ";" + codReceitaColaborador;
        if (b.Locate("chave", Variant(chaveFundo)))
        {
            b.Edit();
            somar(b.FieldByName("valor"), valor);
        }
        else
        {
            b.Append();
            b.FieldByName("cpf").setAsString(cpfColaborador);
            b.FieldByName("fornecedor").setAsString(p.FieldByName("nome").AsString());
            b.FieldByName("inscricao").setAsString(inscricao);
            b.FieldByName("valor").setAsCurrency(valor);
            b.FieldByName("chave").setAsString(chaveFundo);
            b.FieldByName("codReceita").setAsString(codReceitaColaborador);
        }
        b.Post();
    }
}

// An event that was not paid gives zero, which is why the callers only use results above zero.
Currency TGeracaoDirf::GetTotalPago(const std::string& evento)
{
    const int i = valoresPensao.indexOf(evento);
    return i < 0 ? Currency() : valoresPensao.itemOf(i).value;
}

// Writes the alimony paid to each pensioner into two texts, a short one and a complete one. The
// amounts come from valoresPensao, so GerarValoresColaborador must have run for this collaborator.
void TGeracaoDirf::GerarInformacoesPensionistas(int64_t idPessoa)
{
    const std::string pensao = grupo("11"), pensao13 = grupo("12");
    if (Trim(pensao).empty() && Trim(pensao13).empty())
        return;
    TADOQuery& q = *eventosPensionistas;
    if (!q.Locate("idPessoa", Variant(idPessoa)))
        return;
    // The separator keeps the last code of one group and the first of the next from joining into a
    // text that matches some other event.
    const std::string ambos = pensao + "_" + pensao13;
    int64_t pensionista = 0;
    Currency valorPensao, descAdiant, valorPensao13, descAdiant13, valorPensaoPLR;
    std::string cabecalho, cabecalhoCompleto;

    // The pensioner's heading is held back until the first amount is written and then cleared, so
    // a pensioner without amounts leaves no heading. Only the complete text starts a new line for
    // each one.
    auto acrescentar = [&](const std::string& texto) {
        if (!cabecalho.empty())
        {
            cInformacoesPensionistas += " " + Trim(cabecalho);
            cInformacoesPensionistasCompleta += "\r" + cabecalhoCompleto;
            cabecalho.clear();
            cabecalhoCompleto.clear();
        }
        cInformacoesPensionistas += " " + Trim(texto);
        cInformacoesPensionistasCompleta += " " + Trim(texto);
    };
    // Writes the amounts above zero in a fixed order and clears them all, ready for the next
    // pensioner. An amount of 1234.50 takes seven characters and gets one leading blank, with a
    // point as decimal mark.
    auto escrever = [&] {
        const std::pair<const char*, Currency*> valores[] = {{"Pens. ", &valorPensao},
                                                             {"Pens. Adiant.", &descAdiant},
                                                             {"Pens. 13 ", &valorPensao13},
                                                             {"Pens. 13 Adiant.", &descAdiant13},
                                                             {"Pens. PLR", &valorPensaoPLR}};
        for (const auto& [rotulo, valor] : valores)
        {
            if (*valor > Currency())
                // Padded to eight characters and never cut: a cut would drop the leading digits of large amounts.
                acrescentar(rotulo + StringReplace(preencherEsquerda(FormatCurr("####0.00", *valor), 8), ",", "."));
            *valor = Currency();
        }
    };

    for (; !q.Eof() && q.FieldByName("idPessoa").AsInteger() == idPessoa; q.Next())
    {
        // A new id closes the previous pensioner. The amounts must be written before the heading
        // is replaced, or they would appear under the wrong name. The first time there is nothing
        // to write.
        if (q.FieldByName("id").AsInteger() != pensionista)
        {
            escrever();
            pensionista = q.FieldByName("id").AsInteger();
            const std::string nome = q.FieldByName("nome").AsString();
            const std::string cpf = q.FieldByName("cpf").AsString();
            // The short text cuts the name to 15 characters, while the complete one keeps it
            // whole.
            cabecalho = Trim(Copy(nome, 1, 15)) + " CPF: " + cpf;
            cabecalhoCompleto = Trim(nome) + " CPF: " + cpf;
        }
        const std::string evento = Trim(q.FieldByName("evento").AsString());
        if (contem(ambos, evento))
        {
            const Currency v = GetTotalPago(evento);
            // An event found in both groups is reported as monthly alimony, since group 11 is
            // tested first.
            if (v > Currency())
                (contem(pensao, evento) ? valorPensao : valorPensao13) += v;
        }
        if (ehGrupo("PA", evento))
        {
            const Currency v = GetTotalPago(evento);
            if (v > Currency())
                (contem(pensao, evento) ? valorPensao : valorPensaoPLR) += v;
        }
        const std::string desconto = Trim(q.FieldByName("eventoDescAdiant").AsString());
        if (contem(ambos, desconto))
        {
            const Currency v = GetTotalPago(desconto);
            // Whether an advance belongs to the month or to the thirteenth follows from the row's
            // main event, not from the advance event.
            if (v > Currency())
                (contem(pensao, evento) ? descAdiant : descAdiant13) += v;
        }
    }
    // No further id change follows the last pensioner, so the amounts still held are written here.
    escrever();
}

// Sums the amounts by CPF, revenue code and event. Event and name come from the current movement
// row, so it must be called from within the movement loop.
void TGeracaoDirf::informacaoComplementar(Currency valor)
{
    TADOQuery& m = *movimentoCalculadoDirf;
    const std::string evento = Trim(m.FieldByName("evento").AsString());
    const std::string chave = cpfColaborador + ";" + codReceitaColaborador + ";" + evento;
    TDataSet& ic = tmpInformacoesComplementares;
    if (ic.Locate("chave", Variant(chave)))
        ic.Edit();
    else
    {
        ic.Append();
        ic.FieldByName("cpf").setAsString(cpfColaborador);
        ic.FieldByName("codReceita").setAsString(codReceitaColaborador);
        ic.FieldByName("chave").setAsString(chave);
        ic.FieldByName("evento").setAsString(evento);
        // The name is taken from the first movement of the event; later ones only add to the
        // value.
        ic.FieldByName("nomeEvento").setAsString(m.FieldByName("nome").AsString());
    }
    somar(ic.FieldByName("valor"), valor);
    ic.Post();
}
