/*
 * Turns a day row's hours into sums per payroll event and writes them as rows of pt_calculado.
 * carregarConsultas clears the old rows and loads the groups' events, then for each person the
 * order is setPessoaProc, calcularEventos on each day row, and gravarEventos once at the end.
 * Between days the sums live in the fEventos lists, and gravar merges them into the calculado map,
 * which mirrors the table. Rows already in the table are updated at once, while new ones are
 * queued and inserted together.
 */
#include "uCalculoEventoPonto.h"

#include "ADOQuery.h"
#include "CustomQuery.h"
#include "Texto.h"
#include "Variant.h"
#include "uFuncoesPonto.h"

#include <cmath>

namespace
{
// Durations are fractions of a day held as doubles, so both sides of a comparison go through HHMM
// first. Otherwise a tiny rounding residue could count as a shortfall.
double mm(double valor)
{
    return HHMM(TDateTime(valor)).value();
}

// A null field reads as zero, so callers for whom null means something else test IsNull
// themselves.
double horas(const TField* f)
{
    return f->IsNull() ? 0.0 : f->AsDateTime().value();
}

std::string substituir(std::string texto, const std::string& nome)
{
    const size_t p = texto.find("%s");
    if (p != std::string::npos)
        texto.replace(p, 2, nome);
    return texto;
}
} // namespace

TCalculoEvento::~TCalculoEvento() = default;

std::string TCalculoEvento::getNomeDia(TTipoDia tipoDia)
{
    switch (tipoDia)
    {
    case tdSabado:
        return "Sábado";
    case tdDomingo:
        return "Domingo";
    case tdRepouso:
        return "Folga";
    case tdFeriado:
        return "Feriado";
    case tdNormal:
        break;
    }
    return "Normal";
}

// The delete must come before the select, or the old values would be loaded into calculado and the
// new sums added on top of them. It also matches idPessoaTurma, which removes rows written to a
// substitute on behalf of someone in the run.
void TCalculoEvento::carregarConsultas()
{
    TCalculoRefeicao::carregarConsultas();
    TADOQuery q(&fConexao);
    q.setSQL("delete from pt_calculado c using ( " + consultaGruposDoPeriodo(true) +
             " ) gb where c.idPeriodo = gb.idPeriodo and ( c.idPessoa = gb.idPessoa or c.idPessoaTurma = "
             "gb.idPessoa )");
    q.ExecSQL();

    q.setSQL("select id, idPessoa, evento, valor from pt_calculado where idPeriodo = :P0" +
             (fIdPessoa > 0 ? " and idPessoa = " + std::to_string(fIdPessoa) : std::string()));
    q.setEnableBCD(false);
    q.ParamByName("P0").setValue(Variant(fIDPeriodo));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        calculado.emplace(std::make_pair(static_cast<int>(q.FieldByName("idPessoa").AsInteger()),
                                         Trim(q.FieldByName("evento").AsString())),
                          std::make_pair(q.FieldByName("id").AsInteger(), q.FieldByName("valor").AsFloat()));

    faixasNoturnas = std::make_unique<TFaixasNoturnas>(fConexao, fIdPessoa > 0 ? grupoPessoa() : 0);

    // The left join keeps groups whose absence event is blank or unknown in fp_eventos.
    q.setSQL("select b.*, e.referencia as refEventoFalta from pt_grupos_batimentos b left join fp_eventos e on "
             "e.codigo = b.eventoFalta" +
             (fIdPessoa > 0 ? " where b.id = " + std::to_string(grupoPessoa()) : std::string()));
    q.Open();
    const auto texto = [&](const char* campo) { return Trim(q.FieldByName(campo).AsString()); };
    // The values are assigned by position and must follow the field order of TEventosGrupo. Nearly
    // all are strings, so a swapped pair would still compile.
    for (q.First(); !q.Eof(); q.Next())
        fEventosGrupos[static_cast<int>(q.FieldByName("id").AsInteger())] = {texto("eventoHoraTrab"),
                                                                             texto("eventoFalta"),
                                                                             texto("eventoAtraso"),
                                                                             texto("eventoHoraSobreAviso"),
                                                                             texto("eventoQtdDiasTrab"),
                                                                             texto("eventoQtdDiasFeriadoTrab"),
                                                                             UpperCase(texto("refEventoFalta")),
                                                                             texto("eventoHoraNormalDomingo"),
                                                                             texto("extrasHorasTrabalhadas") == "1"};
    espHorasAdicNoturno = &espelho->FieldByName("qtdHorasAdicNoturno");
    espHorasSobreaviso = &espelho->FieldByName("qtdHorasSobreaviso");
}

// Drops the previous person's sums, so gravarEventos has to run before the next person is set. The
// calculado map is kept, since it covers the whole run.
void TCalculoEvento::setPessoaProc(int idPessoa)
{
    TCalculoRefeicao::setPessoaProc(idPessoa);
    fEventos.clear();
    fEventosSobreAviso.clear();
    fEventosQtdTrab.clear();
    fEventosDet.clear();
}

// A group that was not loaded yields an entry with blank events, so callers need no null check.
const TCalculoEvento::TEventosGrupo& TCalculoEvento::eventosGrupo() const
{
    static const TEventosGrupo nenhum;
    const auto it = fEventosGrupos.find(grupoPessoa());
    return it == fEventosGrupos.end() ? nenhum : it->second;
}

// Only quantities kept in fEventos pass through here; on-call hours and day counts go straight to
// their own lists.
void TCalculoEvento::addEvento(const std::string& evento, TDateTime horasEvento)
{
    fEventos.add(evento, horasEvento);
}

std::string TCalculoEvento::eventoDaFaixa(const THorasPorFaixa& faixa, TTipoDia tipoDia) const
{
    // Normal and rest days use evento_de_folga, as do weekends and holidays with no workload or
    // with a band that has no scale event.
    const bool comEscala = (tipoDia == tdSabado || tipoDia == tdDomingo || tipoDia == tdFeriado) &&
                           !espCargaHoraria->IsNull() && !Trim(faixa.evento_com_escala).empty();
    return Trim(comEscala ? faixa.evento_com_escala : faixa.evento_de_folga);
}

void TCalculoEvento::lancarFaixas(const THorasPorFaixas& faixas, double horasDia, TTipoDia tipoDia,
                                  const std::string& erroFaixas)
{
    // With 3 h in the day and bands covering 2 h, the 2 h are added and the error is raised for
    // the day. With no bands nothing is added, and the error appears if the day has hours.
    double soma = 0;
    for (const THorasPorFaixa& f : faixas)
    {
        addEvento(eventoDaFaixa(f, tipoDia), f.horas);
        soma += f.horas.value();
    }
    // The covered part stays; the day type's bands are reported as missing or short.
    if (mm(horasDia) > mm(soma))
        addErro(substituir(erroFaixas, getNomeDia(tipoDia)));
}

void TCalculoEvento::calcularEventos()
{
    const TEventosGrupo& g = eventosGrupo();
    const double trab = horas(espHorasTrab);
    const double extras = horas(espHorasExtras);
    // For 10 h worked with 2 h overtime, the event gets 8 h, or the full 10 h when the group
    // counts overtime as worked hours.
    if (!espHorasTrab->IsNull() && !g.eventoHoraTrab.empty())
        addEvento(g.eventoHoraTrab, TDateTime(extras > 0 && !g.extrasHorasTrabalhadas ? trab - extras : trab));

    // The sum is keyed by person, not by event; gravarEventos looks the event up in the group.
    if (!espHorarioSobreaviso->IsNull() && horas(espHorasSobreaviso) > 0)
    {
        if (g.eventoHoraSobreAviso.empty())
            addErro("Evento de sobreaviso não informado no grupo de batimento");
        else
            fEventosSobreAviso.add(std::to_string(idPessoaProc), TDateTime(horas(espHorasSobreaviso)));
    }

    if (!espHorasFalta->IsNull())
    {
        const double falta = horas(espHorasFalta);
        // An absence shorter than the workload is lateness: 1:30 missing out of 8:00 goes to
        // eventoAtraso. Missing all 8:00 goes to eventoFalta, as 8 h when its reference is H and
        // otherwise as the number 1, meaning one day. A null workload counts as zero and so leads
        // to eventoFalta.
        if (mm(horas(espCargaHoraria)) > mm(falta))
        {
            if (g.eventoAtraso.empty())
                addErro("Evento de atraso não informado no grupo de batimento");
            else
                addEvento(g.eventoAtraso, TDateTime(falta));
        }
        else if (g.eventoFalta.empty())
            addErro("Evento de falta não informado no grupo de batimento");
        else
            addEvento(g.eventoFalta, TDateTime(g.refEventoFalta == "H" ? falta : 1.0));
    }

    const TTipoDia tipoDia = getTipoDia();
    // Night overtime alone is enough to look for bands, but the shortfall is measured against
    // espHorasExtras only.
    if (!espHorasExtras->IsNull() || !espHorasExtrasNoturnas->IsNull())
        lancarFaixas(faixasExtras->getFaixas(grupoPessoa(), tipoDia, TDateTime(extras),
                                             TDateTime(horas(espHorasExtrasNoturnas))),
                     extras, tipoDia, "Faixas de horas extras não definidas ou insuficientes para o tipo de dia %s");
    if (!espHorasAdicNoturno->IsNull())
    {
        const double noturno = horas(espHorasAdicNoturno);
        lancarFaixas(faixasNoturnas->getFaixas(grupoPessoa(), tipoDia, TDateTime(noturno), TDateTime(0)), noturno,
                     tipoDia, "Faixas de adicional noturno não definidas ou insuficientes para o tipo de dia %s");
    }

    // The test is for null, not zero, so a row holding zero worked hours still counts as a day.
    if (!espHorasTrab->IsNull())
    {
        if (!g.eventoQtdDiasTrab.empty())
            fEventosQtdTrab.add(g.eventoQtdDiasTrab, TDateTime(1));
        if (!espFeriado->IsNull() && !g.eventoQtdDiasFeriadoTrab.empty())
            fEventosQtdTrab.add(g.eventoQtdDiasFeriadoTrab, TDateTime(1));
    }

    if (!g.eventoHoraNormalDomingo.empty() && DayOfWeek(espDataPonto->AsDateTime()) == 1)
    {
        // The bank has already taken its credit out of the overtime, so both are subtracted: 8 h
        // worked, 1 h credited and 2 h overtime leave 5 h.
        const double normais = trab - horas(espCredito) - extras;
        if (normais > 0)
            addEvento(g.eventoHoraNormalDomingo, TDateTime(normais));
    }
}

// Adds to what the person and event already have, so writing the same sums twice would double
// them.
void TCalculoEvento::gravar(const std::string& evento, int idSubstituto, double quantidade)
{
    // Each part is rounded to four decimals before it is added, so 7.33333 enters as 7.3333.
    quantidade = std::round(quantidade * 10000) / 10000;
    const int pessoa = idSubstituto != 0 ? idSubstituto : idPessoaProc;
    const auto it = calculado.find({pessoa, evento});
    if (it != calculado.end())
    {
        it->second.second += quantidade;
        // A row still to be inserted takes the sum with it.
        if (it->second.first == 0)
            return;
        TADOQuery q(&fConexao);
        q.setSQL("update pt_calculado set valor = :valor where id = :id");
        q.ParamByName("valor").setValue(Variant(it->second.second));
        q.ParamByName("id").setValue(Variant(it->second.first));
        q.ExecSQL();
        return;
    }
    // Id 0 marks the row as pending. The queue holds only its key, and the value stays in
    // calculado, where later additions reach it before the insert.
    calculado.emplace(std::make_pair(pessoa, evento), std::make_pair(int64_t{0}, quantidade));
    fNovosCalculados.push_back({pessoa, idSubstituto != 0 ? idPessoaProc : 0, evento});
}

void TCalculoEvento::inserirCalculados()
{
    if (fNovosCalculados.empty())
        return;
    // One statement for the person's new rows, in the order they came; each row's key gives its id back.
    std::string sql = "insert into pt_calculado (idPeriodo, idPessoa, idPessoaTurma, evento, valor) values ";
    for (size_t i = 0; i < fNovosCalculados.size(); ++i)
    {
        // The row index is appended to the parameter names to keep them distinct within the single
        // statement.
        const std::string n = std::to_string(i);
        sql += (i ? ", (:periodo" : "(:periodo") + n + ", :pessoa" + n + ", :turma" + n + ", :evento" + n + ", :valor" +
               n + ")";
    }
    TADOQuery q(&fConexao);
    q.setSQL(sql + " returning id");
    for (size_t i = 0; i < fNovosCalculados.size(); ++i)
    {
        const TNovoCalculado& novo = fNovosCalculados[i];
        const std::string n = std::to_string(i);
        q.ParamByName("periodo" + n).setValue(Variant(fIDPeriodo));
        q.ParamByName("pessoa" + n).setValue(Variant(novo.pessoa));
        q.ParamByName("turma" + n).setValue(novo.turma != 0 ? Variant(novo.turma) : Variant::Null());
        q.ParamByName("evento" + n).setValue(Variant(novo.evento));
        q.ParamByName("valor" + n).setValue(Variant(calculado.at({novo.pessoa, novo.evento}).second));
    }
    // Opened rather than executed because the returning clause produces a result set.
    q.Open();
    // The ids come back in the order of the rows given.
    size_t i = 0;
    for (q.First(); !q.Eof() && i < fNovosCalculados.size(); q.Next(), ++i)
    {
        const TNovoCalculado& novo = fNovosCalculados[i];
        // With a real id in place, later quantities for this key update the row instead of waiting
        // for an insert.
        calculado.at({novo.pessoa, novo.evento}).first = q.FieldByName("id").AsInteger();
    }
    // Without this, the next person's call would insert the same rows again.
    fNovosCalculados.clear();
}

void TCalculoEvento::gravarEventos()
{
    const TEventosGrupo& g = eventosGrupo();
    for (const auto& [evento, quantidade] : fEventos)
    {
        // A whole-day absence counted in days is written as days unless its event is paid by the hour.
        const bool faltaEmDias = evento == g.eventoFalta && g.refEventoFalta != "H";
        const auto det = fEventosDet.find(evento);
        const bool emDias = faltaEmDias || (det != fEventosDet.end() && UpperCase(det->second) == "D");
        // Day counts are written as they are, so 1 stays 1; passing them through the conversion
        // would treat them as a time of 24 hours. Times become decimal hours, 8:30 giving 8.5.
        gravar(evento, 0, emDias ? quantidade.value() : timeToCentesimal(quantidade));
    }
    for (const auto& [pessoa, quantidade] : fEventosSobreAviso)
        gravar(g.eventoHoraSobreAviso, 0, timeToCentesimal(quantidade));
    for (const auto& [evento, quantidade] : fEventosQtdTrab)
        gravar(evento, 0, quantidade.value());
    // Comes last because the three loops above fill the queue it empties.
    inserirCalculados();
}
