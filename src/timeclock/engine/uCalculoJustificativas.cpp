/*
 * Applies the justifications registered for a person's day to that day's row. carregarConsultas
 * reads them once for the run into two sorted lists, and both processing methods find the day's
 * entries there by binary search, so the lists must be loaded before either runs.
 * processarJustificativas takes the entries one after the other, and each sees the columns, the
 * bank balance and the irregularity set as the previous one left them. It credits overtime to the
 * bank through CreditarHorasBH. The pre-processing method changes nothing but the worked hours
 * passed to it.
 */
#include "uCalculoJustificativas.h"

#include "ADOQuery.h"
#include "CustomQuery.h"
#include "Texto.h"
#include "Variant.h"
#include "uFuncoesPonto.h"

#include <algorithm>
#include <initializer_list>

namespace
{
// Hours are held as fractions of a day (1:30 is 0.0625), so sums and differences pick up tiny
// remainders. Comparing through HHMM keeps such a remainder from counting as time still owed or
// left over.
double mm(double valor)
{
    return HHMM(TDateTime(valor)).value();
}

double horas(const TField* f)
{
    return f->IsNull() ? 0.0 : f->AsDateTime().value();
}

// Writes the hours, or clears the column when they are not above 0 to the minute.
void gravarOuLimpar(TField* f, double valor)
{
    if (mm(valor) > 0)
        f->setAsDateTime(TDateTime(valor));
    else if (!f->IsNull())
        f->Clear();
}

// Each irregularity and the code that stands for it once justified.
constexpr std::pair<int, int> JUSTIFICADAS[] = {{8, 19}, {10, 21}, {5, 16},  {6, 17},  {3, 14}, {1, 12}, {2, 13},
                                                {4, 15}, {22, 23}, {28, 29}, {30, 31}, {9, 20}, {7, 18}, {26, 27}};

int justificada(int codigo)
{
    for (const auto& [de, para] : JUSTIFICADAS)
        if (de == codigo)
            return para;
    return codigo;
}
} // namespace

TCalculoJustificativas::~TCalculoJustificativas() = default;

bool TCalculoJustificativas::addIrregularidade(uint32_t& irregularidades, int irregularidade)
{
    // The shift needs a code from 0 to 31, the width of the set; any other value is undefined
    // behaviour.
    const uint32_t bit = uint32_t{1} << irregularidade;
    if (irregularidades & bit)
        return false;
    irregularidades |= bit;
    return true;
}

bool TCalculoJustificativas::removeIrregularidade(uint32_t& irregularidades, int irregularidade)
{
    const uint32_t bit = uint32_t{1} << irregularidade;
    if (!(irregularidades & bit))
        return false;
    irregularidades &= ~bit;
    return true;
}

void TCalculoJustificativas::addEvento(const std::string& evento, const std::string& referencia, TDateTime h)
{
    addEvento(evento, h);
    fEventosDet[evento] = referencia;
}

void TCalculoJustificativas::carregarConsultas()
{
    TCalculoEvento::carregarConsultas();
    const std::string base =
        " from pt_justificativas j left join pt_tabela_justificativas t on t.id=j.idJustificativa left join "
        "fp_eventos evd on evd.codigo = t.evento_dia left join fp_eventos evh on evh.codigo = t.evento_hora where "
        "j.dataEspelhoPonto >= :P0 and j.dataEspelhoPonto <= :P1" +
        (fIdPessoa > 0 ? " and j.idPessoa = " + std::to_string(fIdPessoa) : std::string());
    // Both lists in one read: a type without action belongs to both.
    TADOQuery q(&fConexao);
    // The order matters twice: primeiraDoDia searches by person and day, and entries of one day
    // are applied by ascending id. The left joins keep a justification whose type or events are
    // not found, with those columns null.
    q.setSQL("select j.idPessoa, j.dataEspelhoPonto, j.qtdHorasAbonoFalta, t.acaoJustificativa, t.evento_dia, "
             "t.evento_hora, evd.referencia as referencia_dia, evh.referencia as referencia_hora" +
             base + " order by j.idPessoa, j.dataEspelhoPonto, j.id");
    q.ParamByName("P0").setValue(Variant(fDataInicio));
    q.ParamByName("P1").setValue(Variant(fDataFim));
    q.Open();
    justificativas.clear();
    justificativasPreProc.clear();
    const auto texto = [&](const char* campo) { return Trim(q.FieldByName(campo).AsString()); };
    for (q.First(); !q.Eof(); q.Next())
    {
        const TJustificativa j{static_cast<int>(q.FieldByName("idPessoa").AsInteger()),
                               DateOf(q.FieldByName("dataEspelhoPonto").AsDateTime()),
                               horas(&q.FieldByName("qtdHorasAbonoFalta")),
                               texto("acaoJustificativa"),
                               texto("evento_dia"),
                               texto("evento_hora"),
                               texto("referencia_dia"),
                               texto("referencia_hora")};
        // An "AF" type goes only to the pre-processing list, so processarJustificativas never adds
        // its payroll events. One without action can add just its day event there, as no branch
        // gives it hours.
        if (j.acao != "AF")
            justificativas.push_back(j);
        if (j.acao == "AF" || j.acao.empty())
            justificativasPreProc.push_back(j);
    }
}

void TCalculoJustificativas::fecharConsultas()
{
    TCalculoEvento::fecharConsultas();
    justificativas.clear();
    justificativasPreProc.clear();
}

std::vector<TCalculoJustificativas::TJustificativa>::const_iterator
TCalculoJustificativas::primeiraDoDia(const std::vector<TJustificativa>& lista, int idPessoa, TDateTime dia)
{
    // Without an entry for the day this is the place where it would stand, possibly another day's
    // entry or the end, so callers test person and day before using each element.
    return std::lower_bound(lista.begin(), lista.end(), std::make_pair(idPessoa, dia),
                            [](const TJustificativa& j, const std::pair<int, TDateTime>& chave) {
                                return std::make_pair(j.idPessoa, j.data) < chave;
                            });
}

void TCalculoJustificativas::processarJustificativas(bool faltas, bool extras)
{
    const int idPessoa = static_cast<int>(espIdPessoa->AsInteger());
    const TDateTime dia = DateOf(espDataPonto->AsDateTime());
    bool trocou = false;
    uint32_t conjunto = 0;
    // With code 31 set the stored number is negative, and the cast brings the same 32 bits back.
    // The set is read again before each use because an earlier justification of the day may have
    // changed it.
    const auto lerConjunto = [&] { conjunto = static_cast<uint32_t>(espIrregularidade->AsInteger()); };
    // Swaps each listed code that is present for its justified partner and passes over the absent
    // ones. With only code 8 set, the value 256 becomes 524288, which is bit 19.
    const auto justificar = [&](std::initializer_list<int> codigos) {
        for (const int codigo : codigos)
            if (removeIrregularidade(conjunto, codigo))
            {
                addIrregularidade(conjunto, justificada(codigo));
                trocou = true;
            }
    };
    const auto gravarConjunto = [&] {
        if (trocou)
            espIrregularidade->setAsInteger(static_cast<int32_t>(conjunto));
    };
    const auto mudarSaldo = [&](double centesimal) {
        if (bancoAtual)
            saldoBanco(bancoAtual->id) += centesimal;
    };

    for (auto it = primeiraDoDia(justificativas, idPessoa, dia);
         it != justificativas.end() && it->idPessoa == idPessoa && it->data == dia; ++it)
    {
        const TJustificativa& j = *it;
        const bool ladoExtras = j.acao == "CBH" || j.acao == "PHE";
        // Only a call for a single side skips anything; with both flags equal, every justification
        // of the day goes through. "NHE" works on overtime yet runs with the absence side, since
        // just "CBH" and "PHE" count as the overtime side.
        if ((faltas && !extras && ladoExtras) || (extras && !faltas && !ladoExtras))
            continue;
        if (participaBH && (j.acao == "CBH" || j.acao == "DBH"))
            localizarBanco(fBancoHoras->getIdBancoHoras(idPessoa, dia), idPessoa);
        if (participaBH && bancoAtual)
            saldoBanco(bancoAtual->id);

        double horasEvento = 0;
        if (j.acao == "CBH" && participaBH)
        {
            const double creditar = std::min(j.horas, horas(espHorasExtras));
            horasEvento = creditar;
            if (extras && creditar > 0)
            {
                // The event carries what this justification credited, nothing when it credited nothing.
                HoraRealJustificada = TDateTime(0);
                // CreditarHorasBH leaves both outputs untouched when it credits nothing, so
                // without the reset they would still hold the hours of an earlier justification.
                HoraCoeficienteJustificada = TDateTime(0);
                CreditarHorasBH(TDateTime(creditar), HoraRealJustificada, HoraCoeficienteJustificada);
                horasEvento = HoraRealJustificada.value();
            }
        }
        else if (j.acao == "DBH" && participaBH)
        {
            TDateTime debitar(std::min(j.horas, horas(espHorasFalta)));
            limiteBancoHoras(debitar, "D", true);
            if (debitar.value() > 0)
            {
                // The sign is turned so that payments reported as negative become positive hours
                // to set against the debit. 3:00 to debit with 1:00 paid sends 2:00 to the bank,
                // while 1:00 with 2:00 paid sends nothing and still moves 1:00 from the absence
                // column to the debit column.
                const double pagas = -centesimalToTime(fBancoHoras->getPagamento(idPessoa, dia, "D")).value();
                bool aplicar = true;
                if (pagas != 0 && !(mm(debitar.value()) > mm(pagas)))
                    aplicar = true; // already paid: nothing is booked, the day still moves the hours
                else
                {
                    debitar = TDateTime(mm(debitar.value()) - mm(pagas));
                    aplicar = fBancoHoras->debitar(idPessoa, dia, getValidade(dia), debitar,
                                                   bancoAtual ? bancoAtual->eventoDebito : std::string(), getTipoDia(),
                                                   false, 0);
                }
                if (aplicar)
                {
                    const double falta = horas(espHorasFalta);
                    // An absence used up to the minute is cleared rather than set to 0, because
                    // the "A" branch reads a null column as nothing left to justify.
                    if (mm(falta) > mm(debitar.value()))
                        espHorasFalta->setAsDateTime(TDateTime(falta - debitar.value()));
                    else
                        espHorasFalta->Clear();
                    espDebito->setAsDateTime(TDateTime(horas(espDebito) + debitar.value()));
                    mudarSaldo(-timeToCentesimal(debitar));
                }
            }
            horasEvento = debitar.value();
        }
        else if (j.acao == "NHE")
        {
            // Overtime is struck off first, and only what the justification has left is taken from
            // the bank credit. 1:00 against 3:00 leaves 2:00 of overtime; 3:00 against 2:00
            // empties the column and asks the bank for 1:00 more. The event then gets the 2:00
            // plus the real hours the bank gave back.
            const double extrasDia = horas(espHorasExtras);
            if (mm(j.horas) < mm(extrasDia))
            {
                gravarOuLimpar(espHorasExtras, extrasDia - j.horas);
                horasEvento = j.horas;
            }
            else
            {
                horasEvento = extrasDia;
                espHorasExtras->Clear();
                if (participaBH && mm(extrasDia) < mm(j.horas))
                {
                    // Only this justification's weighted hours leave the balance and the day's credit.
                    TDateTime ponderadas;
                    const TDateTime reais =
                        fBancoHoras->removerCredito(idPessoa, dia, TDateTime(j.horas - extrasDia), ponderadas, false);
                    mudarSaldo(-timeToCentesimal(ponderadas));
                    gravarOuLimpar(espCredito, horas(espCredito) - ponderadas.value());
                    espCreditoReal->setAsDateTime(TDateTime(horas(espCreditoReal) - reais.value()));
                    horasEvento += reais.value();
                }
            }
            // Codes 9, 7 and 26 turn into 20, 18 and 27 only once neither overtime nor credit is
            // left.
            if (espHorasExtras->IsNull() && espCredito->IsNull())
            {
                lerConjunto();
                justificar({9, 7, 26});
                gravarConjunto();
            }
        }
        else if (j.acao == "PHE" && participaBH)
        {
            // The reverse of "CBH": real hours return to overtime, while the credit column gives
            // up weighted hours, the measure in which CreditarHorasBH entered them there.
            TDateTime ponderadas;
            const TDateTime reais = fBancoHoras->removerCredito(idPessoa, dia, TDateTime(j.horas), ponderadas, false);
            horasEvento = reais.value();
            mudarSaldo(-timeToCentesimal(ponderadas));
            gravarOuLimpar(espCredito, mm(horas(espCredito) - ponderadas.value()));
            espCreditoReal->setAsDateTime(TDateTime(horas(espCreditoReal) - reais.value()));
            espHorasExtras->setAsDateTime(TDateTime(horas(espHorasExtras) + reais.value()));
        }
        else if (j.acao == "A")
        {
            // With 8:00 of absence and code 8 set, a justification of 3:00 leaves 5:00, turns code
            // 8 into 19 and adds 10 for the rest. A second one of 5:00 then clears the column and,
            // if no debit stands either, turns 10 into 21. Hours beyond the absence go on to undo
            // bank debits.
            const double falta = horas(espHorasFalta);
            if (mm(j.horas) < mm(falta))
            {
                lerConjunto();
                espHorasFalta->setAsDateTime(TDateTime(falta - j.horas));
                justificar({8});
                addIrregularidade(conjunto, 10);
                gravarConjunto();
                horasEvento = j.horas;
            }
            else
            {
                horasEvento = falta;
                espHorasFalta->Clear();
                if (participaBH && mm(falta) < mm(j.horas))
                {
                    const TDateTime removidas = fBancoHoras->removerDebito(idPessoa, dia, TDateTime(j.horas - falta));
                    mudarSaldo(timeToCentesimal(removidas));
                    gravarOuLimpar(espDebito, horas(espDebito) - removidas.value());
                    horasEvento += removidas.value();
                }
                if (espHorasFalta->IsNull() && espDebito->IsNull())
                {
                    lerConjunto();
                    justificar({8, 10, 5, 6, 3, 1, 2, 4, 22, 28, 30});
                    gravarConjunto();
                }
            }
        }
        else if (j.acao == "D" && participaBH)
        {
            // The reverse of "DBH": only the hours the bank reports as removed leave the debit
            // column and come back as absence.
            const TDateTime removidas = fBancoHoras->removerDebito(idPessoa, dia, TDateTime(j.horas));
            horasEvento = removidas.value();
            mudarSaldo(timeToCentesimal(removidas));
            gravarOuLimpar(espDebito, horas(espDebito) - removidas.value());
            espHorasFalta->setAsDateTime(TDateTime(horas(espHorasFalta) + removidas.value()));
        }

        if (!j.eventoDia.empty())
            addEvento(j.eventoDia, j.referenciaDia, TDateTime(1));
        if (!j.eventoHora.empty() && horasEvento > 0)
            addEvento(j.eventoHora, j.referenciaHora, TDateTime(horasEvento));

        // Done after each justification, so that the null tests made for the next one do not meet
        // a column holding less than a minute.
        for (TField* f : {espHorasExtras, espCredito, espDebito})
            if (!f->IsNull() && !(mm(horas(f)) > 0))
                f->Clear();
    }
}

void TCalculoJustificativas::processarJustificativasPreProc(TDateTime horasFaltas, TDateTime& horasTrabalhadas)
{
    const int idPessoa = static_cast<int>(espIdPessoa->AsInteger());
    const TDateTime dia = DateOf(espDataPonto->AsDateTime());
    double faltas = horasFaltas.value();
    double trabalhadas = horasTrabalhadas.value();
    for (auto it = primeiraDoDia(justificativasPreProc, idPessoa, dia);
         it != justificativasPreProc.end() && it->idPessoa == idPessoa && it->data == dia; ++it)
    {
        if (it->acao != "AF")
            continue;
        // With 8:00 missing, a justification of 3:00 adds 3:00 and leaves 5:00; a second of 6:00
        // adds just those 5:00, so the worked hours never grow by more than the absence. One
        // without hours covers all that is still missing.
        if (mm(it->horas) < mm(faltas) && it->horas > 0)
        {
            trabalhadas = mm(it->horas) + mm(trabalhadas);
            faltas = mm(faltas) - mm(it->horas);
        }
        else
        {
            trabalhadas = mm(faltas) + mm(trabalhadas);
            faltas = 0;
        }
    }
    horasTrabalhadas = TDateTime(trabalhadas);
}

void TCalculoJustificativas::CreditarHorasBH(TDateTime QtdHoras, TDateTime& HoraRealCreditada,
                                             TDateTime& HoraCoeficienteCreditada)
{
    if (!(QtdHoras.value() > 0) || !participaBH || !fBancoHoras)
        return;
    const int idPessoa = static_cast<int>(espIdPessoa->AsInteger());
    const TDateTime dia = DateOf(espDataPonto->AsDateTime());
    const TTipoDia tipoDia = getTipoDia();
    const int idBH = fBancoHoras->getIdBancoHoras(idPessoa, dia);
    saldoBanco(idBH);
    if (!bancoAtual)
        return;
    const TDateTime validade = getValidade(dia);

    // A holiday, Sunday or rest day is kept out of the bank when its own exception is "1".
    // excecaoSemHorario lifts that block on a day with a filled espCargaHoraria: a Sunday with
    // both exceptions at "1" is credited if the column has a value and skipped if it is null.
    bool envia = true;
    if (tipoDia == tdFeriado && bancoAtual->excecaoFeriados == "1")
        envia = false;
    else if (tipoDia == tdDomingo && bancoAtual->excecaoDomingos == "1")
        envia = false;
    else if (tipoDia == tdRepouso && bancoAtual->excecaoFolgas == "1")
        envia = false;
    if (!envia && bancoAtual->excecaoSemHorario == "1" && !espCargaHoraria->IsNull())
        envia = true;
    if (!envia)
        return;

    THorasPorFaixas faixas;
    if (bancoAtual->formaEnvio == "E" || !bancoAtual->eventoCredito.empty())
    {
        if (bancoAtual->formaEnvio == "E" && !faixasBH)
            carregarFaixasBancoHoras();
        faixas = faixasExtras->getFaixas(grupoPessoa(), tipoDia, QtdHoras, TDateTime(horas(espHorasExtrasNoturnas)));
    }
    bool creditou = false;
    TDateTime reais;
    TDateTime ponderadas;
    // The outgoing hours follow from the band's real ones: 2:00 at an exit coefficient of 1.5
    // gives 3:00. creditou lives outside the lambda so that it carries over from band to band and
    // can be tested afterwards, before the day row is touched.
    percorrerFaixas(faixas, true, reais, ponderadas, [&](const THorasPorFaixa& f, TDateTime atuais, TDateTime r) {
        const TDateTime saida = HHMM(TDateTime(r.value() * f.coeficienteSaida));
        creditarFaixa(f, dia, validade, tipoDia, atuais, saida, r, creditou);
    });
    if (mm(ponderadas.value()) > 0 && creditou)
    {
        espCredito->setAsDateTime(TDateTime(horas(espCredito) + ponderadas.value()));
        espCreditoReal->setAsDateTime(TDateTime(horas(espCreditoReal) + reais.value()));
        if (mm(reais.value()) >= mm(QtdHoras.value()))
            gravarOuLimpar(espHorasExtras, horas(espHorasExtras) - reais.value());
        else
            gravarOuLimpar(espHorasExtras, QtdHoras.value() - reais.value());
        HoraCoeficienteCreditada = HHMM(ponderadas);
        HoraRealCreditada = HHMM(reais);
    }
    // Reached also when no band was credited, so the bank's warnings and errors are passed on in
    // that case too.
    for (const std::string& a : fBancoHoras->getAdvertencias())
        addAdvertencia(a);
    for (const std::string& e : fBancoHoras->getErros())
        addErro(e);
}
