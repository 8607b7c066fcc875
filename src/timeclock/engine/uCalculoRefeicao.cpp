/*
 * Turns access punches into meal records. The first processarRefeicoes call loads the punches,
 * meal windows and recorded meals for the whole run; each call then walks the current person's
 * punches, looks for a window of the person's group that holds each one and inserts the meal. The
 * set of recorded meals is shared by all calls and decides whether a meal is new, so it has to
 * match the table before the first insert.
 */
#include "uCalculoRefeicao.h"

#include "ADOQuery.h"
#include "CustomQuery.h"
#include "Texto.h"
#include "Variant.h"
#include "uCompetenciaPonto.h"

#include <algorithm>
#include <cmath>

TCalculoRefeicao::TCalculoRefeicao(TADOConnection& conexao, int idPeriodo, TDateTime dataInicio, TDateTime dataFim)
    : TCalculoBancoHoras(conexao, dataInicio, dataFim)
{
    fIDPeriodo = idPeriodo;
    // The run's period fixes the clock competence whose periods it loads.
    if (idPeriodo > 0)
    {
        TADOQuery q(&fConexao);
        q.setSQL("select idCompetencia from pt_periodos where id = :P0");
        q.ParamByName("P0").setValue(Variant(idPeriodo));
        q.Open();
        if (!q.IsEmpty())
            fIdCompetenciaPonto = static_cast<int>(q.FieldByName("idCompetencia").AsInteger());
    }
}

TCalculoRefeicao::~TCalculoRefeicao() = default;

void TCalculoRefeicao::carregarRefeicoes()
{
    fRefeicoesCarregadas = true;
    TADOQuery q(&fConexao);
    // The delete must come before the meals are read into the set. Read first, the deleted meals
    // would still count as recorded, and incluirRefeicao would refuse to insert them again.
    q.setSQL("delete from pt_movim_refeicao r using ( " + consultaGruposDoPeriodo(true) +
             " ) gb where r.idPessoa = gb.idPessoa and r.dataRefeicao between gb.dataInicio and gb.dataFim");
    q.ExecSQL();

    const std::string pessoa = fIdPessoa > 0 ? " and idPessoa = " + std::to_string(fIdPessoa) : "";
    q.setSQL("select idPeriodo, idPessoa, idRefeicao, dataRefeicao from pt_movim_refeicao where dataRefeicao >= :P0 "
             "and dataRefeicao <= :P1" +
             pessoa);
    q.ParamByName("P0").setValue(Variant(fDataInicio));
    q.ParamByName("P1").setValue(Variant(fDataFim));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        refeicoes.emplace(static_cast<int>(q.FieldByName("idPeriodo").AsInteger()),
                          static_cast<int>(q.FieldByName("idPessoa").AsInteger()),
                          static_cast<int>(q.FieldByName("idRefeicao").AsInteger()),
                          DateOf(q.FieldByName("dataRefeicao").AsDateTime()).value());

    // A window across midnight takes the punches after midnight too, so the day after the period is read as well.
    q.setSQL("select idPessoa, dataBatimento, horaBatimento from pt_acessos where origem in ('2','3') and "
             "dataBatimento >= :P0 and dataBatimento <= :P1" +
             pessoa + " order by idPessoa, dataBatimento, horaBatimento");
    q.ParamByName("P0").setValue(Variant(fDataInicio));
    q.ParamByName("P1").setValue(Variant(IncDay(fDataFim, 1)));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        acessos.push_back({static_cast<int>(q.FieldByName("idPessoa").AsInteger()),
                           DateOf(q.FieldByName("dataBatimento").AsDateTime()),
                           TimeOf(q.FieldByName("horaBatimento").AsDateTime())});

    std::string sql = "select gr.idGrupoBatimento, gr.idRefeicao, hr.horaInicial, hr.horaFinal, hr.valorRefeicao, "
                      "hr.formaDesconto, hr.desconto from pt_grupos_refeicoes gr left join pt_horarios_refeicoes hr "
                      "on gr.idrefeicao = hr.id";
    if (fIdPessoa > 0)
        sql += " where gr.idGrupoBatimento = " + std::to_string(grupoPessoa());
    // Within a group the windows come by start time, and horarioRefeicao takes the first that
    // fits, so where windows overlap the one listed first wins.
    q.setSQL(sql + " order by gr.idGrupoBatimento, hr.horaInicial");
    q.setEnableBCD(false);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        horariosRefeicoes.push_back(
            {static_cast<int>(q.FieldByName("idGrupoBatimento").AsInteger()),
             static_cast<int>(q.FieldByName("idRefeicao").AsInteger()),
             TimeOf(q.FieldByName("horaInicial").AsDateTime()), TimeOf(q.FieldByName("horaFinal").AsDateTime()),
             q.FieldByName("valorRefeicao").AsFloat(), Trim(q.FieldByName("formaDesconto").AsString()),
             q.FieldByName("desconto").AsFloat()});
}

const TCalculoRefeicao::TJanelaRefeicao* TCalculoRefeicao::horarioRefeicao(const TAcesso& acesso, int idGrupo,
                                                                           TDateTime& diaJanela) const
{
    // Day plus time gives one number on a continuous scale, which lets a window run past midnight.
    // For a window from 22:00 to 02:00, a punch at 01:00 on the 11th misses the one starting on
    // the 11th, but fits the one from the 10th at 22:00 to the 11th at 02:00, so the meal's day is
    // the 10th. Both ends of a window count as inside.
    const double momento = acesso.data.value() + acesso.hora.value();
    for (const TJanelaRefeicao& j : horariosRefeicoes)
    {
        if (j.idGrupoBatimento != idGrupo)
            continue;
        const bool cruzaMeiaNoite = j.horaFinal < j.horaInicial;
        // The window of the punch's day, and for a window across midnight also the one begun the day before.
        for (int volta = 0; volta <= (cruzaMeiaNoite ? 1 : 0); ++volta)
        {
            const TDateTime dia = IncDay(acesso.data, -volta);
            const double inicio = dia.value() + j.horaInicial.value();
            const double fim = dia.value() + j.horaFinal.value() + (cruzaMeiaNoite ? 1 : 0);
            if (inicio <= momento && momento <= fim)
            {
                diaJanela = dia;
                return &j;
            }
        }
    }
    return nullptr;
}

void TCalculoRefeicao::incluirRefeicao(int idPeriodo, const TJanelaRefeicao& janela, TDateTime dia)
{
    // A failed emplace means the meal is already recorded: several punches in one window on one
    // day give a single meal. The day can serve as a floating-point key because it is always a
    // whole day without a time part.
    if (!refeicoes.emplace(idPeriodo, idPessoaProc, janela.idRefeicao, dia.value()).second)
        return;
    // With "P" the discount is a percentage of the meal's value, rounded to four decimals: 3.33 on
    // a value of 12.35 is 0.411255 and becomes 0.4113. With any other form it is stored as it
    // stands.
    double desconto = janela.desconto;
    if (desconto > 0 && janela.formaDesconto == "P")
        desconto = std::round(desconto / 100 * janela.valorRefeicao * 10000) / 10000;
    TADOQuery q(&fConexao);
    q.setSQL("insert into pt_movim_refeicao (idPeriodo, idPessoa, idRefeicao, dataRefeicao, valor, desconto) values "
             "(:periodo, :pessoa, :refeicao, :data, :valor, :desconto)");
    q.ParamByName("periodo").setValue(Variant(idPeriodo));
    q.ParamByName("pessoa").setValue(Variant(idPessoaProc));
    q.ParamByName("refeicao").setValue(Variant(janela.idRefeicao));
    q.ParamByName("data").setValue(Variant(dia));
    q.ParamByName("valor").setValue(Variant(janela.valorRefeicao));
    q.ParamByName("desconto").setValue(Variant(desconto));
    q.ExecSQL();
}

void TCalculoRefeicao::processarRefeicoes()
{
    if (!fRefeicoesCarregadas)
        carregarRefeicoes();
    // The run's own period wins. Without one, the period is looked up by the person's punch group,
    // loading the competence's periods if that has not been done yet; when nothing is found the
    // meals are recorded under period 0.
    int idPeriodo = fIDPeriodo;
    if (idPeriodo < 1 && !periodos)
        if (TCompetenciaPonto* competencia = getCompetenciaPonto())
            carregarPeriodos(competencia->getId());
    if (idPeriodo < 1 && periodos && periodos->Locate("idGrupoBatimento", Variant(grupoPessoa())))
        idPeriodo = static_cast<int>(periodos->FieldByName("id").AsInteger());
    if (idPeriodo < 1)
        idPeriodo = 0;
    if (!pessoas || !pessoas->Locate("id", Variant(idPessoaProc)))
        return;
    const TField& inicioGB = pessoas->FieldByName("dataInicioGB");
    const TField& fimGB = pessoas->FieldByName("dataFimGB");
    // Relies on the punches having been read in order of person.
    const auto primeiro = std::lower_bound(acessos.begin(), acessos.end(), idPessoaProc,
                                           [](const TAcesso& a, int id) { return a.idPessoa < id; });
    for (auto it = primeiro; it != acessos.end() && it->idPessoa == idPessoaProc; ++it)
    {
        // The punch's own day must lie within the person's stay in the group, both ends included.
        // A missing start rules out every punch, while a missing end leaves the stay open.
        if (inicioGB.IsNull() || DateOf(inicioGB.AsDateTime()) > it->data ||
            (!fimGB.IsNull() && DateOf(fimGB.AsDateTime()) < it->data))
            continue;
        TDateTime dia;
        const TJanelaRefeicao* janela = horarioRefeicao(*it, grupoPessoa(), dia);
        // A punch after midnight of the period's last day belongs to it only through a window begun that day.
        if (janela && dia >= fDataInicio && dia <= fDataFim)
            incluirRefeicao(idPeriodo, *janela, dia);
    }
}
