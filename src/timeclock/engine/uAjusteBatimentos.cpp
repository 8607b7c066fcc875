/*
 * Fits one person's raw punches to the eight slots a day of an in-memory program, then writes the
 * result to the mirror rows. carregarConsultas assigns punches to people and deletes earlier
 * pre-marked ones before it opens the punch list. For each person, startProgramado sizes the
 * program, setDiaProgramado lays down each day, ajustarBatimentos runs the fitting, and
 * gravarAjustesDia writes each day and inserts the pre-marked punches its schedule permits. The
 * stages share programacao, batimentosAjustados (punches that must not be fitted again) and
 * batimentosIgnorados, so they have to run in that order.
 */
#include "uAjusteBatimentos.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "DbTypes.h"
#include "Texto.h"
#include "Transacao.h"
#include "uConstantesPonto.h"
#include "uFuncoesPonto.h"

#include <cfloat>
#include <cmath>

namespace
{
constexpr TDateTime ZERO{};

// The unset mark is the integer 1 that definirLimitesCarencias stores for a Null column. The type
// is tested before the value, so only an integer counts as the mark.
bool naoDefinido(const TValorLimite& limite)
{
    return limite.tipo() == TVarType::varInt64 && limite.asInteger() == 1;
}

// Whole minutes as an integer, so that limits compare exactly. A time is a fraction of a day (10
// min is 0.00694...), and rounding after the multiplication removes the floating error.
int64_t minutos(TDateTime t)
{
    return std::llround(HHMM(t).value() * MinsPerDay);
}

// The state of one person's fitting.
class TAjustador
{
public:
    TAjustador(TProgramacao& p, TControleIgnorado& ignorados) : prog(p), slots(p.ajustes()), ign(ignorados) {}

    // Walks the punches once. n is the first slot still open to the next punch; procurar moves it
    // to the chosen slot, the punch is written there, and n steps past it. The walk ends when no
    // slot is left.
    void executar(const std::vector<TBatimentoBruto>& batimentos, TDateTime fimEfetivo, const TValorLimite& repeticao,
                  const std::set<int64_t>& ajustados)
    {
        const int ultimo = static_cast<int>(slots.size()) - 1;
        const int projetado = prog.diasDoPeriodo();
        for (const TBatimentoBruto& b : batimentos)
        {
            if (n > ultimo)
                break;
            batimento = b.momento;
            // Beyond the person's last day a punch is considered only up to ten hours after the
            // later of the last punch and the projected day's slot 6. With that slot at 18:00 and
            // no later punch, 04:00 is still examined and 04:01 ends the walk, since the list is
            // in time order.
            if (DateOf(batimento) > fimEfetivo)
            {
                const TAjuste& p1 = prog.slot(projetado, 0);
                const TDateTime referencia = std::max(ultBatimento, prog.slot(projetado, 6).programado);
                if (p1.ficticio || batimento - referencia > centesimalToTime(10).value())
                    break;
            }
            // The mirror already holds this punch. It takes no slot, but it becomes the reference
            // for the repetition and order tests of the punches after it.
            if (ajustados.count(chaveBatimento(batimento)))
            {
                ultBatimento = batimento;
                continue;
            }
            // Before the first placed punch ultBatimento is zero, so the difference is the whole
            // date value and no tolerance of minutes covers it. The order test needs the explicit
            // zero check only to state the same case.
            if (menorIgualLimite(repeticao, TDateTime(batimento - ultBatimento)) ||
                (!ultBatimento.isZero() && batimento < ultBatimento))
            {
                ign.pushIgnorado(batimento, b.infoUsuario);
                continue;
            }
            // procurar reports through ignorado and n. A punch that lands on the projected day is
            // dropped without being written or marked ignored, and n stays there, because that day
            // belongs to no mirror row of this range.
            ignorado = false;
            procurar(b.infoUsuario);
            if (ignorado || n > ultimo || slots[static_cast<size_t>(n)].diaProjetado)
                continue;
            TAjuste& s = slots[static_cast<size_t>(n)];
            s.realizado = batimento;
            s.incluidoPeloUsuario = b.infoUsuario;
            ultBatimento = batimento;
            ++n;
        }
    }

private:
    TAjuste& at(int i) { return slots[static_cast<size_t>(i)]; }
    TDiaAjuste& diaDe(int i) { return prog.dias()[static_cast<size_t>(at(i).dia)]; }

    // Distance in days from the current punch to slot i's time, bent in two cases so that plain
    // comparison in procurar gives the wanted winner. It depends on the current candidate, so the
    // same slot can give another value later in the same search.
    double distanciaTempo(int i)
    {
        const TAjuste& s = at(i);
        const double simples = std::fabs(batimento - s.programado);
        if (s.ficticio && !s.folgaComHorario && !ultBatimento.isZero())
        {
            // A fictitious slot never beats a real slot of its own day.
            if (nProvavel >= 0 && !at(nProvavel).ficticio && at(nProvavel).dia == s.dia)
                return menorDistancia;
            return simples;
        }
        if (s.posicao == 0 && nProvavel >= 0)
        {
            const TAjuste& c = at(nProvavel);
            // The real day's first slot wins over a day off's.
            if (c.posicao == 0 && c.dia != s.dia && c.ficticio && !c.folgaComHorario &&
                DateOf(batimento) == DateOf(s.programado) && simples > menorDistancia)
                return std::fabs(menorDistancia - centesimalToTime(0.01).value());
        }
        return simples;
    }

    // The punches from the new n back move one slot down, until one lands in an empty slot.
    void pullBatimentosAjustados(int i)
    {
        --n;
        TAjuste& alvo = at(n);
        TDateTime movendo = alvo.realizado;
        bool usuario = alvo.incluidoPeloUsuario;
        alvo.realizado = ZERO;
        alvo.incluidoPeloUsuario = false;
        for (int k = n; !movendo.isZero() && k > 0;)
        {
            --k;
            TAjuste& s = at(k);
            std::swap(s.realizado, movendo);
            std::swap(s.incluidoPeloUsuario, usuario);
        }
        --diaDe(i).buracos;
    }

    // Chooses the slot for the current punch, walking forward from n while the distance shrinks.
    // With slots at 08:00, 12:00, 13:00 and 17:00 and n at 0, a punch at 12:05 is 4 h 05 from slot
    // 0 and 5 min from slot 1, so n moves to 1 and one hole is counted; slot 2 is 55 min away and
    // ends the search. The caller then writes the punch in slot n.
    void procurar(bool infoUsuario)
    {
        nProvavel = -1;
        menorDistancia = DBL_MAX;
        int saltos = 0;
        const int ultimo = static_cast<int>(slots.size()) - 1;
        for (int i = n; i <= ultimo; ++i)
        {
            TAjuste& s = at(i);
            // A slot already filled from the mirror is a fixed point: punches before it cannot go
            // behind it, nor later ones before it. Holes in front of it are forgotten, since
            // shifting punches to close them is no longer wanted.
            if (s.ajustado)
            {
                ultBatimento = s.realizado;
                diaDe(i).buracos = 0;
                // The punch belongs before the fixed one. If a candidate was found on the way it
                // keeps that slot; if none was, no free slot precedes the fixed punch and it is
                // ignored.
                if (batimento < s.realizado)
                {
                    if (nProvavel < 0)
                    {
                        ign.pushIgnorado(batimento, infoUsuario);
                        ignorado = true;
                    }
                    break;
                }
                // The punch comes after the fixed one, so candidates before it are void and the
                // search starts afresh behind it.
                nProvavel = -1;
                menorDistancia = DBL_MAX;
                saltos = 0;
                continue;
            }
            const double d = distanciaTempo(i);
            if (d < menorDistancia)
            {
                // n is still the previous candidate here. A nearer slot of another day is refused
                // when the punch falls on the candidate day's own date, so a late punch is not
                // taken by the next day's first slot.
                if (s.dia != at(n).dia)
                {
                    saltos = 0;
                    if (DateOf(batimento) == diaDe(n).dataReferencia)
                        break;
                }
                // The first candidate skips nothing. Each later move leaves the former candidate's
                // slot empty behind it, which counts as a hole that pullBatimentosAjustados can
                // use.
                if (saltos > 0)
                    ++diaDe(i).buracos;
                n = i;
                nProvavel = i;
                menorDistancia = d;
                ++saltos;
                continue;
            }
            // With a hole behind, the slot before the candidate may suit better even though it is
            // taken. Continuing the example with n at 2, a punch at 12:10 is 50 min from 13:00 but
            // 10 min from 12:00, so 12:05 is pulled down to the 08:00 slot and 12:10 takes the
            // 12:00 one.
            if (n > 0 && nProvavel > 0 && diaDe(i).buracos > 0)
            {
                const int anterior = nProvavel - 1;
                const double da = distanciaTempo(anterior);
                const TAjuste& a = at(anterior);
                // On a tie the earlier slot wins only if it is empty or if the punch it holds lies
                // farther from its time than the current one.
                if (da < menorDistancia ||
                    (da == menorDistancia && (a.realizado.isZero() || std::fabs(a.realizado - a.programado) > da)))
                {
                    pullBatimentosAjustados(i);
                    break;
                }
            }
            // Slots lie in time order, so the first farther one ends the search. Equal distances
            // go on, which carries it across fictitious slots that share one time.
            if (d > menorDistancia)
                break;
        }
        depoisDaFolga();
    }

    // After a day off without times: holes left on it are closed, and the next day's first punch starts its slot 1.
    void depoisDaFolga()
    {
        const int ultimo = static_cast<int>(slots.size()) - 1;
        if (n <= 0 || n > ultimo)
            return;
        const int d = at(n).dia;
        const TAjuste& primeiro = prog.slot(d, 0);
        if (!primeiro.ficticio || primeiro.folgaComHorario)
            return;
        TDiaAjuste& dia = prog.dias()[static_cast<size_t>(d)];
        // Slots on a day off without times are projections, so distance says little about which
        // one is right. The punch goes back to the first empty slot up to the chosen one, and the
        // day fills from the front.
        if (dia.buracos > 0)
        {
            for (int k = 0; k <= at(n).posicao; ++k)
                if (prog.slot(d, k).realizado.isZero())
                {
                    n = 8 * d + k;
                    break;
                }
            dia.buracos = 0;
        }
        if (DateOf(batimento) != dia.dataReferencia + 1 || 8 * (d + 1) > ultimo)
            return;
        // Even positions open a stretch of work and odd ones close it. A punch on the following
        // date that would open one, or that comes half a day or more after the last, starts the
        // next day. After 22:00 in slot 0, a punch at 05:00 is 7 h later at position 1 and stays
        // as the exit.
        const int posicao = at(n).posicao;
        const TDateTime intervalo = TimeOf(TDateTime(batimento - ultBatimento));
        // The 1e-9 of a day absorbs floating error, so a gap of exactly twelve hours counts as
        // half a day.
        if (posicao == 0 || (!ultBatimento.isZero() && intervalo.value() >= 0.5 - 1e-9) || posicao == 2 ||
            posicao == 4 || posicao == 6)
            n = 8 * (d + 1);
    }

    TProgramacao& prog;
    std::vector<TAjuste>& slots;
    TControleIgnorado& ign;
    // Index over the whole range, 8 * day + position. Between punches it is the next slot to fill;
    // during a search it is the candidate.
    int n = 0;
    // The candidate of the running search, or -1 while there is none. Unlike n it tells a found
    // slot from a mere starting point.
    int nProvavel = -1;
    double menorDistancia = DBL_MAX;
    TDateTime batimento;
    // Last punch placed, or met already in the mirror; zero before the first one.
    TDateTime ultBatimento;
    bool ignorado = false;
};
} // namespace

// With a limit of 00:10, a value of 10 min 40 s is cut to 10 and does not exceed it, while 11 min
// does. Zero and negative values never exceed, even when the limit is unset.
bool superaLimite(const TValorLimite& limite, TDateTime valor)
{
    const int64_t v = minutos(valor);
    if (v <= 0)
        return false;
    if (limite.isNullOrEmpty() || naoDefinido(limite))
        return true;
    return v > minutos(limite.asDateTime());
}

// An unset or Null limit answers false, so a group without a repetition tolerance has no punch set
// aside as a repeat.
bool menorIgualLimite(const TValorLimite& limite, TDateTime valor)
{
    const int64_t v = minutos(valor);
    if (v <= 0 || limite.isNullOrEmpty() || naoDefinido(limite))
        return false;
    return v <= minutos(limite.asDateTime());
}

bool igualOuSuperaLimite(const TValorLimite& limite, TDateTime valor)
{
    const int64_t v = minutos(valor);
    if (v <= 0)
        return false;
    // Null is tested before the unset mark because the two part here: one minute reaches a Null
    // limit, while an unset one takes 1440.
    if (limite.isNullOrEmpty())
        return true;
    // The unset 1 reads as one day here.
    return v >= (naoDefinido(limite) ? int64_t{24 * 60} : minutos(limite.asDateTime()));
}

// Rounding to whole seconds gives one key to the same moment however it was computed, as date plus
// time or read from a single field. Day 45000 at 08:00 gives 45000 * 86400 + 28800 = 3888028800.
int64_t chaveBatimento(TDateTime momento)
{
    return std::llround(momento.value() * SecsPerDay);
}

// Seven days give 8 day records and 64 slots: days 0 to 6 are the range and index 7 is the
// projected day. Whatever was there before is discarded.
void TProgramacao::iniciar(int dias)
{
    fDias.assign(static_cast<size_t>(dias + 1), TDiaAjuste{});
    fAjustes.assign(static_cast<size_t>(8 * (dias + 1)), TAjuste{});
}

// A day and a half after the day's first real slot up to the given position, or after that
// position's own projection if none is real. setDia uses it as an upper bound when it carries
// times over to a day off.
TDateTime TProgramacao::projetadoNaoFicticio(int dia, int posicao) const
{
    for (int k = 0; k <= posicao; ++k)
    {
        const TAjuste& s = fAjustes[static_cast<size_t>(8 * dia + k)];
        if (!s.ficticio)
            return s.programado + 1.5;
    }
    return fAjustes[static_cast<size_t>(8 * dia + posicao)].programado + 1.5;
}

// Lays down the slots of one day. Days must come in ascending order, because a day off without
// times copies from the day before, and the last day is the source of the projected one.
void TProgramacao::setDia(int d, const TDiaProgramado& e)
{
    if (d < 0 || d >= diasDoPeriodo())
        return;
    TDiaAjuste& dia = fDias[static_cast<size_t>(d)];
    dia = {e.idEspelho, DateOf(e.dia), TimeOf(e.duracaoIntervalo), 0};

    const std::array<TDateTime, 8> projecao = programarSlots(e.dia, e.horario, false);
    // The latest time laid so far, starting at midnight. If it is still midnight after the loop,
    // the day got no usable time and the block below makes up its projections.
    TDateTime maior = DateOf(e.dia);
    for (int k = 0; k < 8; ++k)
    {
        TAjuste& s = slot(d, k);
        s = TAjuste{};
        s.dia = d;
        s.posicao = k;
        s.folga = e.folga;
        if (!e.programado[static_cast<size_t>(k)])
        {
            s.ficticio = true;
            // A day off whose schedule still states a time keeps that time as its projection, and
            // folgaComHorario lets the fitting treat the slot much like a real one.
            if (e.folga && e.horario[static_cast<size_t>(k)].informado)
            {
                s.programado = projecao[static_cast<size_t>(k)];
                s.folgaComHorario = true;
                maior = s.programado;
            }
            else
            {
                // A slot without a time repeats the one laid before it. With only 08:00 and 12:00
                // programmed, slots 2 to 7 all stand at 12:00.
                s.programado = maior;
                s.folgaComHorario = e.folga && k > 0 && slot(d, 0).folgaComHorario;
            }
        }
        else
        {
            s.programado = *e.programado[static_cast<size_t>(k)];
            maior = s.programado;
        }
        // Interval codes cover pairs of slots: positions 1 and 2 use code 0, 3 and 4 code 1, 5 and
        // 6 code 2. Positions 0 and 7 are the day's outer ends and border no interval.
        if (k >= 1 && k <= 6)
        {
            const std::string& codigo = e.intervalos[static_cast<size_t>((k - 1) / 2)];
            s.preAssinalado = codigo == "P";
            s.intervalo = codigo == "P" || codigo == "I";
            s.descanso = codigo == "D";
        }
        if (e.realizado[static_cast<size_t>(k)])
        {
            s.realizado = *e.realizado[static_cast<size_t>(k)];
            // Makes the slot a fixed point for procurar.
            s.ajustado = true;
        }
    }

    if (maior == DateOf(e.dia))
    {
        bool temHorario = false;
        for (const auto& h : e.horario)
            temHorario = temHorario || h.informado;
        for (int k = 7; k >= 0; --k)
        {
            TAjuste& s = slot(d, k);
            s.ficticio = true;
            // Slots at midnight move to noon when there is no earlier day to copy or the day is
            // not a bare day off.
            if (!e.folga || temHorario || d == 0)
                s.programado = s.programado + 0.5;
            else if (k == 0)
                s.programado = slot(d - 1, 0).programado + 1;
            else
                s.programado = std::min(projetadoNaoFicticio(d - 1, k), slot(d - 1, k).programado + 1);
        }
    }

    // The projected day repeats the last day's times one day later, without punches. It draws the
    // next day's punches away from the last real slots, which would otherwise take them.
    if (d == diasDoPeriodo() - 1)
    {
        const int p = diasDoPeriodo();
        fDias[static_cast<size_t>(p)] = {0, dia.dataReferencia + 1, dia.duracaoIntervalo, 0};
        for (int k = 0; k < 8; ++k)
        {
            const TAjuste& origem = slot(d, k);
            TAjuste& s = slot(p, k);
            s = TAjuste{};
            s.dia = p;
            s.posicao = k;
            s.ajustado = origem.ajustado;
            s.folga = origem.folga;
            s.incluidoPeloUsuario = origem.incluidoPeloUsuario;
            s.intervalo = origem.intervalo;
            s.preAssinalado = origem.preAssinalado;
            s.programado = origem.programado + 1;
            s.diaProjetado = true;
        }
    }
}

// The ignored list is emptied even when there is no program, so nothing of the previous person
// remains. The fitting state lives in a temporary and starts anew on each call.
void ajustarMarcacoes(TProgramacao& programacao, const std::vector<TBatimentoBruto>& batimentos, TDateTime fimEfetivo,
                      const TValorLimite& repeticao, const std::set<int64_t>& ajustados, TControleIgnorado& ignorados)
{
    ignorados.Clear();
    if (programacao.vazia())
        return;
    TAjustador(programacao, ignorados).executar(batimentos, fimEfetivo, repeticao, ajustados);
}

// The closing punch is looked for beyond pre-marked slots, which are still empty when tested. For
// position 2, slot 3 must hold a punch; if slot 3 is itself pre-marked, slot 5 serves, and if slot
// 5 is pre-marked, slot 7 does.
bool slotPreAssinalavel(int posicao, const std::array<bool, 8>& R, const std::array<bool, 8>& P)
{
    // Positions count from 0: slot k of the mirror is position k - 1.
    switch (posicao)
    {
    case 1:
        return R[0];
    case 2:
        return (!P[3] && R[3]) || (P[3] && R[5]) || (P[5] && R[7]);
    case 3:
        return R[2];
    case 4:
        return (!P[5] && R[5]) || (P[5] && R[7]);
    case 5:
        return R[4];
    case 6:
        return R[7];
    default:
        return false;
    }
}

TAjusteBatimentos::TAjusteBatimentos(TADOConnection& conexao, TDateTime dataInicio, TDateTime dataFim)
    : TPontoProgramado(conexao, dataInicio, dataFim), batimentosIgnorados(dataInicio, dataFim)
{
}

TAjusteBatimentos::~TAjusteBatimentos() = default;

// The order matters: the provisional badges are read before punches are assigned through them, and
// assignment and deletion both change pt_batimentos before the punch list is opened from it.
void TAjusteBatimentos::carregarConsultas()
{
    TPontoProgramado::carregarConsultas();

    // Mirror rows of the day before the period, which the mirror of the period does not hold;
    // ultimosBatimentosAjustados takes the punches already used there.
    ultimoBatimento = novaConsulta("select * from pt_espelhoPonto where dataPonto = :P0" +
                                   (fIdPessoa > 0 ? " and idPessoa = " + std::to_string(fIdPessoa) : ""));
    ultimoBatimento->ParamByName("P0").setValue(Variant(fDataInicio - 1));
    ultimoBatimento->Open();

    carregarCrachasProvisorios(fDataInicio - 1, fDataFim + 1);
    associarBatimentoColaborador();
    excluirBatimentosPreAssinalados();

    // The afternoon of the day before the period and the day after it come too: night shifts reach over.
    batimentos =
        novaConsulta("select * from pt_batimentos where ( ( dataBatimento >= :P0 and dataBatimento <= "
                     ":P1 ) or ( ( dataBatimento = :P2 and horaBatimento >= :P3 ) or "
                     "( dataBatimento = :P4 ) ) )" +
                     (fIdPessoa > 0 ? " and idPessoa = " + std::to_string(fIdPessoa) : filtroParte("idPessoa")) +
                     " and info_usuario <> '2' order by idPessoa, dataBatimento, horaBatimento");
    batimentos->ParamByName("P0").setValue(Variant(fDataInicio));
    batimentos->ParamByName("P1").setValue(Variant(fDataFim));
    batimentos->ParamByName("P2").setValue(Variant(fDataInicio - 1));
    // Noon, applied only to the day before the period.
    batimentos->ParamByName("P3").setValue(Variant(centesimalToTime(12)));
    batimentos->ParamByName("P4").setValue(Variant(fDataFim + 1));
    batimentos->Open();
    // Field pointers are kept to spare a lookup by name for each punch. They belong to this query,
    // so fecharConsultas clears them.
    batIdPessoa = &batimentos->FieldByName("idPessoa");
    batData = &batimentos->FieldByName("dataBatimento");
    batHora = &batimentos->FieldByName("horaBatimento");
    batInfo = &batimentos->FieldByName("info_usuario");

    std::string sql = "select b.*, e.referencia refEventoFalta from pt_grupos_batimentos b "
                      "left join fp_eventos e on e.codigo=b.eventoFalta";
    // For a single person only their own group is read, with id 0 when the person was not found.
    // It relies on pessoas standing on that person's row.
    if (fIdPessoa > 0)
        sql += " where b.id=" +
               std::to_string(pessoas->IsEmpty() ? 0 : pessoas->FieldByName("idGrupoBatimento").AsInteger());
    grupoBatimento = novaConsulta(sql + " order by b.id");
    grupoBatimento->Open();
}

void TAjusteBatimentos::fecharConsultas()
{
    ultimoBatimento.reset();
    grupoBatimento.reset();
    batimentoAssinalado.reset();
    batIdPessoa = batData = batHora = batInfo = nullptr;
    TPontoProgramado::fecharConsultas();
}

// Reads the row on which pessoas stands, so the caller must have placed it. Letters other than C,
// F and P fall back to the registration code.
std::string TAjusteBatimentos::identificadorPessoa()
{
    const char* coluna = "codigo";
    switch (fIdentificador)
    {
    case 'C':
        coluna = "cracha";
        break;
    case 'F':
        coluna = "cpf";
        break;
    case 'P':
        coluna = "pis";
        break;
    default:
        break;
    }
    return Trim(pessoas->FieldByName(coluna).AsString());
}

// Gives punches their person by badge number, one day beyond the period on both sides. Each
// person's own identifier is applied first and their provisional badges after it. Leaves pessoas
// on its first row once the updates have run.
void TAjusteBatimentos::associarBatimentoColaborador()
{
    const TDateTime inicio = fDataInicio - 1;
    const TDateTime fim = fDataFim + 1;
    {
        TExADOQuery sonda(&fConexao);
        sonda.setSQL("select 1 total from pt_batimentos where idPessoa is null and ( dataBatimento >= :P0 and "
                     "dataBatimento <= :P1 ) limit 1");
        sonda.ParamByName("P0").setValue(Variant(inicio));
        sonda.ParamByName("P1").setValue(Variant(fim));
        sonda.Open();
        // With no punch lacking a person the updates for each one are skipped, including those for
        // provisional badges.
        if (sonda.IsEmpty())
            return;
    }
    TExADOQuery atualizar(&fConexao);
    const std::string base =
        "update pt_batimentos set idpessoa=:P0 where numCracha = :P1 and dataBatimento >= :P2 and dataBatimento <= :P3";
    TField& cracha = crachasProvisorios->FieldByName("numCracha");
    TField& donoCracha = crachasProvisorios->FieldByName("idPessoa");
    for (pessoas->First(); !pessoas->Eof(); pessoas->Next())
    {
        const int64_t id = pessoas->FieldByName("id").AsInteger();
        atualizar.setSQL(base);
        atualizar.ParamByName("P0").setValue(Variant(id));
        atualizar.ParamByName("P1").setValue(Variant(identificadorPessoa()));
        atualizar.ParamByName("P2").setValue(Variant(inicio));
        atualizar.ParamByName("P3").setValue(Variant(fim));
        atualizar.ExecSQL();
        // A provisional badge's punches in its window belong to its holder, whoever held them before.
        atualizar.setSQL(base + " and horaBatimento >= :P4 and horaBatimento <= :P5");
        for (crachasProvisorios->First(); !crachasProvisorios->Eof(); crachasProvisorios->Next())
        {
            if (donoCracha.AsInteger() != id)
                continue;
            atualizar.ParamByName("P0").setValue(Variant(id));
            atualizar.ParamByName("P1").setValue(Variant(cracha.AsString()));
            // The badge's window is clipped to the range: one held from 20 May to 3 June, in a
            // range starting 31 May, updates 31 May to 3 June. The hours are compared apart from
            // the date, so they apply on each day of the window.
            atualizar.ParamByName("P2").setValue(
                Variant(std::max(DateOf(crachasProvisorios->FieldByName("dataInicio").AsDateTime()), inicio)));
            atualizar.ParamByName("P3").setValue(
                Variant(std::min(DateOf(crachasProvisorios->FieldByName("dataFim").AsDateTime()), fim)));
            atualizar.ParamByName("P4").setValue(crachasProvisorios->FieldByName("horaInicio").Value());
            atualizar.ParamByName("P5").setValue(crachasProvisorios->FieldByName("horaFim").Value());
            atualizar.ExecSQL();
        }
    }
    pessoas->First();
}

// Removes the punches marked '2', the mark inserirBatimentoPreAssinalado writes, within each
// person's group dates. gravarAjustesDia then creates them again from the current schedule.
void TAjusteBatimentos::excluirBatimentosPreAssinalados()
{
    // One statement: run as such, a text run again (the same person recalculated) is planned once.
    fConexao.executar("delete from pt_batimentos where id in(    select bat.id from ( " +
                      getConsultaGruposBatimentos(true, idCompetenciaPonto()) +
                      " ) gb left join pt_batimentos bat on bat.idPessoa = gb.idPessoa "
                      "and bat.dataBatimento between gb.dataInicio and gb.dataFim "
                      "where bat.id is not null and bat.info_usuario = '2'  )");
}

// Builds the controls in a local value and replaces the old ones at the end, so nothing of the
// previous group survives. The limit not read here, abonoMensal, stays Null.
void TAjusteBatimentos::definirLimitesCarencias()
{
    TExADOQuery& g = *grupoBatimento;
    // A Null column becomes the integer mark 1, while a stored 00:00 stays a time, so a tolerance
    // of zero remains distinct from none.
    const auto tolerancia = [&](const char* coluna) {
        TField& f = g.FieldByName(coluna);
        return f.IsNull() ? TValorLimite(int64_t{1}) : TValorLimite(HHMM(f.AsDateTime()));
    };
    const auto sim = [&](const char* coluna, const char* valor) { return g.FieldByName(coluna).AsString() == valor; };
    TControles c;
    const std::string regra = Trim(g.FieldByName("carencia_regra").AsString());
    c.carencia.regra = regra.empty() ? "1" : regra;
    c.carencia.extra = tolerancia("carencia_extra");
    c.carencia.atraso = tolerancia("carencia_atraso");
    c.carencia.adicional = tolerancia("adicNoturno_carencia");
    c.carencia.repeticao = tolerancia("toleranciaRepeticao");
    c.limite.extraRegular = tolerancia("extra_limiteDiario");
    c.limite.atrasoDiario = tolerancia("limiteAtrasoDiario");
    c.limite.extraDiario = tolerancia("limiteExtraDiario");
    c.processarPonto = sim("controlaPonto", "S");
    c.calcularEventos = sim("geraEventoFolha", "S");
    c.horarioFlexivel = sim("tipoGrupo", "F");
    c.controlaIntervalo = sim("controleIntervalo", "S");
    c.controlaRefeicao = sim("controlaRefeicao", "S");
    // Both interval options count only when the group controls intervals, so controlaIntervalo has
    // to be set before them.
    c.intervaloFlexivel = c.controlaIntervalo && sim("interv_tipo", "1");
    c.extraIntervalo = c.controlaIntervalo && sim("interv_geraExtra", "S");
    c.domingoExtra = sim("contaDomingoExtra", "S");
    c.aplicarRedutorHENoturna = sim("aplicarRedutorHENoturno", "1");
    c.calcularHoraNoturnaReduzida = sim("adicNoturno_calc_valor", "S");
    // Left empty, the factor would multiply every night hour and every night overtime by zero.
    TField& fator = g.FieldByName("adicNoturno_valorHora");
    c.coeficienteHoraNoturna =
        fator.IsNull() || fator.AsFloat() <= 0 ? FATOR_HORA_NOTURNA_REDUZIDA : fator.AsFloat();
    controles = std::move(c);
}

void TAjusteBatimentos::adicionarRealizados(TDataSet& linha)
{
    for (const auto coluna : ESP_REALIZADO)
    {
        TField& f = linha.FieldByName(std::string(coluna));
        if (!f.IsNull())
            batimentosAjustados.insert(chaveBatimento(f.AsDateTime()));
    }
}

// Collects the punches held by the mirror rows just outside the person's range. An exit at 06:00
// on the first day may already close the night shift of the day before, and without its key here
// it would be fitted a second time.
void TAjusteBatimentos::ultimosBatimentosAjustados()
{
    batimentosAjustados.clear();
    const Variant pessoa(int64_t{idPessoaProc});
    // Locate moves the cursor of espelho, which the caller is using; the record number is restored
    // at the end.
    const int atual = espelho->IsEmpty() ? 0 : espelho->RecNo();
    if (fInicioPeriodoColaborador != fDataInicio)
    {
        if (espelho->Locate("idPessoa;dataPonto", {pessoa, Variant(fInicioPeriodoColaborador - 1)}))
            adicionarRealizados(*espelho);
    }
    else if (ultimoBatimento->Locate("idPessoa", pessoa))
        adicionarRealizados(*ultimoBatimento);
    // A row after the range exists in espelho only when the person's range ends before the period
    // does.
    if (fFimPeriodoColaborador < fDataFim &&
        espelho->Locate("idPessoa;dataPonto", {pessoa, Variant(fFimPeriodoColaborador + 1)}))
        adicionarRealizados(*espelho);
    if (atual > 0)
        espelho->setRecNo(atual);
}

// Both ends count, so the 1st to the 30th is 29 + 1 = 30 days. Without programmed days the program
// is left empty, which the later steps test before doing anything.
void TAjusteBatimentos::startProgramado(bool temProgramado)
{
    ultimosBatimentosAjustados();
    if (temProgramado)
        programacao.iniciar(static_cast<int>(std::llround(fFimPeriodoColaborador - fInicioPeriodoColaborador)) + 1);
    else
        programacao = TProgramacao{};
}

void TAjusteBatimentos::analisaBatimentoAjustado(TField* batimento, TField* marca)
{
    if (marca->AsString().empty() || batimento->IsNull())
        return;
    const TDateTime momento = batimento->AsDateTime();
    // Pre-marked punches ('2') are left out of batimentos, so a mirror punch marked "P" normally
    // finds no match here. It is cleared, and its slot is open again for gravarAjustesDia.
    const bool existe =
        batimentos->Locate("idPessoa;dataBatimento;horaBatimento",
                           {Variant(int64_t{idPessoaProc}), Variant(DateOf(momento)), Variant(TimeOf(momento))});
    if (existe)
    {
        // The key keeps the fitting from giving the same raw punch another slot.
        batimentosAjustados.insert(chaveBatimento(momento));
        return;
    }
    // The raw punch was deleted: the mirror no longer shows it.
    espelho->Edit();
    batimento->Clear();
    marca->Clear();
    espelho->Post();
}

void TAjusteBatimentos::setDiaProgramado(TField* interv1, TField* interv2, TField* interv3, TField* duracao)
{
    if (programacao.vazia())
        return;
    const TDateTime dia = DateOf(espDataPonto->AsDateTime());
    const int d = static_cast<int>(std::llround(dia - fInicioPeriodoColaborador));
    TDiaProgramado e;
    e.idEspelho = espelho->FieldByName("id").AsInteger();
    e.dia = dia;
    e.folga = forHorarioFolga->AsString() == "1";
    e.intervalos = {Trim(interv1->AsString()), Trim(interv2->AsString()), Trim(interv3->AsString())};
    TField& intervaloGrupo = grupoBatimento->FieldByName("interv_qtdHoras");
    // The day's own interval length comes first, then the group's, then zero.
    e.duracaoIntervalo = !duracao->IsNull()         ? duracao->AsDateTime()
                         : !intervaloGrupo.IsNull() ? intervaloGrupo.AsDateTime()
                                                    : TDateTime{};
    for (size_t k = 0; k < 8; ++k)
    {
        if (!forHorario[k]->IsNull())
            e.horario[k] = {true, TimeOf(forHorario[k]->AsDateTime())};
        if (!espProgramado[k]->IsNull())
            e.programado[k] = espProgramado[k]->AsDateTime();
        // Must run before the field is read, because it may clear it.
        analisaBatimentoAjustado(espRealizado[k], espRealizadoUsr[k]);
        if (!espRealizado[k]->IsNull())
            e.realizado[k] = espRealizado[k]->AsDateTime();
    }
    // Punches shown as ignored are checked the same way: those that still exist keep their column
    // and are not fitted again.
    for (size_t k = 0; k < 6; ++k)
        analisaBatimentoAjustado(espIgnorado[k], espIgnoradoUsr[k]);
    programacao.setDia(d, e);
}

void TAjusteBatimentos::ajustarBatimentos()
{
    batimentosIgnorados.Clear();
    if (programacao.vazia())
        return;
    std::vector<TBatimentoBruto> lista;
    // The query is sorted by person, so one person's punches are consecutive and the loop ends at
    // the first row of another. Days before the person's start are skipped; those after the end
    // pass on, for the fitting decides how far to go.
    if (batimentos->Locate("idPessoa", Variant(int64_t{idPessoaProc})))
        for (; !batimentos->Eof() && batIdPessoa->AsInteger() == idPessoaProc; batimentos->Next())
        {
            const TDateTime data = DateOf(batData->AsDateTime());
            if (data < fInicioPeriodoColaborador)
                continue;
            lista.push_back(
                {TDateTime(data.value() + TimeOf(batHora->AsDateTime()).value()), batInfo->AsString() == "1"});
        }
    ajustarMarcacoes(programacao, lista, fFimPeriodoColaborador, controles.carencia.repeticao, batimentosAjustados,
                     batimentosIgnorados);
}

// A provisional badge number takes precedence over the person's own identifier. Without either it
// adds a warning naming the missing number and inserts nothing.
bool TAjusteBatimentos::inserirBatimentoPreAssinalado(TDateTime programado)
{
    std::string cracha;
    if (crachasProvisorios && crachasProvisorios->Locate("idPessoa", Variant(int64_t{idPessoaProc})))
        cracha = crachasProvisorios->FieldByName("numCracha").AsString();
    else
        cracha = identificadorPessoa();
    if (Trim(cracha).empty())
    {
        switch (fIdentificador)
        {
        case 'C':
            addAdvertencia("Batimento pré-assinalado não inserido, pois o colaborador não possui um número de Crachá");
            break;
        case 'F':
            addAdvertencia("Batimento pré-assinalado não inserido, pois o colaborador não possui um número de CPF");
            break;
        case 'P':
            addAdvertencia("Batimento pré-assinalado não inserido, pois o colaborador não possui um número de PIS");
            break;
        default:
            addAdvertencia("Batimento pré-assinalado não inserido, pois o colaborador não possui uma Matrícula");
            break;
        }
        return false;
    }
    // The statement is created at the first insert and used again until fecharConsultas drops it.
    if (!batimentoAssinalado)
        // The punch may exist already (a concurrent run, a rerun): that counts as inserted.
        batimentoAssinalado = novaConsulta("insert into pt_batimentos(numCracha,idPessoa,dataBatimento,"
                                           "horaBatimento,info_usuario) values (:P0, :P1, :P2, :P3, '2') "
                                           "on conflict do nothing");
    batimentoAssinalado->ParamByName("P0").setValue(Variant(cracha));
    batimentoAssinalado->ParamByName("P1").setValue(Variant(int64_t{idPessoaProc}));
    batimentoAssinalado->ParamByName("P2").setValue(Variant(DateOf(programado)));
    batimentoAssinalado->ParamByName("P3").setValue(Variant(TimeOf(programado)));
    batimentoAssinalado->ExecSQL();
    return true;
}

void TAjusteBatimentos::gravarAjustesDia()
{
    if (programacao.vazia())
        return;
    const TDateTime dia = DateOf(espDataPonto->AsDateTime());
    const int d = static_cast<int>(std::llround(dia - fInicioPeriodoColaborador));
    if (d < 0 || d >= programacao.diasDoPeriodo())
        return;

    // Only empty columns take an ignored punch, and those filled earlier are kept. hasIgnorado is
    // asked before each round, so popIgnorado has a punch to give; what exceeds the six columns is
    // not written.
    for (size_t k = 0; k < 6 && batimentosIgnorados.hasIgnorado(dia); ++k)
    {
        if (!espIgnorado[k]->IsNull())
            continue;
        const std::optional<TMarcacao> m = batimentosIgnorados.popIgnorado(dia);
        espIgnorado[k]->setAsDateTime(m->hora);
        if (m->infoUsuario)
            espIgnoradoUsr[k]->setAsString("I");
    }

    // Taken before the loop, as a pre-marked slot depends on slots after it as well as before.
    std::array<bool, 8> R{}, P{};
    for (int k = 0; k < 8; ++k)
    {
        R[static_cast<size_t>(k)] = !programacao.slot(d, k).realizado.isZero();
        P[static_cast<size_t>(k)] = programacao.slot(d, k).preAssinalado;
    }
    // Ascending order matters, since each insert updates R for the next test. With punches only in
    // slots 0 and 7 and slots 1 to 6 pre-marked, slot 2 passes through slot 7, slot 3 then passes
    // through slot 2, and all six are filled.
    for (int k = 0; k < 8; ++k)
    {
        TAjuste& s = programacao.slot(d, k);
        const auto i = static_cast<size_t>(k);
        if (!s.realizado.isZero())
        {
            espRealizado[i]->setAsDateTime(s.realizado);
            // Slots taken from the mirror do not carry this flag, so their existing mark is left
            // as it is.
            if (s.incluidoPeloUsuario)
                espRealizadoUsr[i]->setAsString("I");
            continue;
        }
        if (!s.preAssinalado || !slotPreAssinalavel(k, R, P))
            continue;
        try
        {
            // A failure costs this punch only, not the day nor the run's transaction.
            TTransacao pontoDeSalvamento(fConexao);
            if (!inserirBatimentoPreAssinalado(s.programado))
                continue;
            pontoDeSalvamento.confirmar();
            // Program and mirror change only after the insert is confirmed, so when the insert
            // fails the slot stays empty in both and the loop goes on with the next one.
            s.realizado = s.programado;
            R[i] = true;
            espRealizado[i]->setAsDateTime(s.programado);
            espRealizadoUsr[i]->setAsString("P");
        }
        catch (const EDatabaseError&)
        {
        }
    }
}
