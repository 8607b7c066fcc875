#include "uDemoPonto.h"

#include "uDemo.h"
#include "uDemoGravador.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct THorarioDemo
{
    const char* nome;
    std::array<const char*, 4> batidas; // entry, break exit, break return, exit; nullptr: none
    const char* carga;
    const char* intervalo1; // "P": a pre-marked break
};

TDateTime hhmm(const char* texto)
{
    return EncodeTime((texto[0] - '0') * 10 + texto[1] - '0', (texto[3] - '0') * 10 + texto[4] - '0', 0);
}

// Schedules: the day off (id 0), office hours, office hours with a pre-marked break, a night shift, and the intern's
// day: six hours of activity at most, thirty a week (Lei 11.788/2008, art. 10, II), around the same lunch break.
constexpr THorarioDemo HORARIOS[] = {
    {"Comercial 08:00 às 17:00", {"08:00", "12:00", "13:00", "17:00"}, "08:00", "I"},
    {"Comercial pré-assinalado", {"08:00", "12:00", "13:00", "17:00"}, "08:00", "P"},
    {"Noturno 22:00 às 06:00", {"22:00", "02:00", "03:00", "06:00"}, "07:00", "I"},
    {"Estágio 08:00 às 15:00", {"08:00", "12:00", "13:00", "15:00"}, "06:00", "I"},
};

// How a person's day goes, from the person's index and the day's: most days punctual within a few minutes, with a
// late entry, a missing exit, overtime above two hours, a short break or an absence now and then.
struct TDiaDemo
{
    bool ausente = false;
    int atraso = 0; // minutes late at the entry
    bool semSaida = false;
    int extra = 0; // minutes after the exit
    bool intervaloCurto = false;
};

TDiaDemo comoFoiODia(size_t pessoa, int dia)
{
    const auto p = static_cast<int>(pessoa);
    TDiaDemo d;
    d.ausente = (p * 5 + dia) % 29 == 7;
    d.atraso = (p + dia) % 9 == 0 ? 25 : 0;
    d.semSaida = (p * 7 + dia) % 23 == 5;
    d.extra = (p + 2 * dia) % 13 == 0 ? 140 : 0;
    d.intervaloCurto = (p + 3 * dia) % 17 == 0;
    return d;
}

// What the work-scale roster shows in this month's fourth week besides the scales (the holiday on its Friday): two
// members of the logistics team at an external training class on Monday and Tuesday, an absence of a production
// member launched on Wednesday (a day off launched over it is refused) and another one's external periodic exam on
// Thursday. Each goes to the last member, in the generator's order, who has no movement on its days; the absence
// keeps its member off the clock.
void gravarSemanaEquipeDemo(TGravador& g, const TEmpresaDemo& e, const std::vector<int>& ids, TDateTime segunda,
                            TDateTime hoje, TAgendaDemo& fora)
{
    std::vector<int> producao, logistica;
    for (size_t i = 0; i < e.pessoas.size(); ++i)
    {
        const TPessoaDemo& p = e.pessoas[i];
        if (p.tipo == 'F' && !p.rescisao && !p.gestor && (p.equipe == 0 || p.equipe == 1))
            (p.equipe == 0 ? producao : logistica).push_back(ids[i]);
    }
    std::vector<int> usados;
    const auto livre = [&](const std::vector<int>& equipe, TDateTime inicio, TDateTime fim) {
        for (auto it = equipe.rbegin(); it != equipe.rend(); ++it)
            if (std::find(usados.begin(), usados.end(), *it) == usados.end() && fora.livre(*it, inicio, fim))
            {
                usados.push_back(*it);
                return *it;
            }
        return 0;
    };

    const TDateTime oito = EncodeTime(8, 0, 0), dezessete = EncodeTime(17, 0, 0);
    g.inserir("tre_tabela_entidades", {{"codigo", "002"},
                                       {"nome", "Centro de Formação Logística Demonstração"},
                                       {"tipoInscricao", "1"},
                                       {"numInscricao", cnpjComDigitos(45678123, 1)}});
    const int instrutor =
        g.inserir("tre_tabela_instrutores",
                  {{"nome", "Instrutor Externo da Demonstração"}, {"codEntidade", "002"}, {"status", "A"}}, "id");
    g.inserir("tre_tabela_cursos", {{"codigo", "0002"},
                                    {"nome", "Operação segura de empilhadeiras"},
                                    {"cargaHoraria", 16},
                                    {"tipoNatureza", "E"},
                                    {"status", "A"}});
    const int turma = g.inserir("treinamentos",
                                {{"nome", "Operação de empilhadeiras - turma externa"},
                                 {"codCurso", "0002"},
                                 {"codEntidade", "002"},
                                 {"dataInicio", segunda},
                                 {"dataFim", segunda + 1},
                                 {"horaInicio", oito},
                                 {"cargaHorariaTotal", 16},
                                 {"tipoNatureza", "E"},
                                 {"status", segunda + 1 < hoje ? "F" : "P"}},
                                "id");
    for (const auto& [dia, descricao] :
         {std::pair{segunda, "Normas e inspeção do equipamento"}, std::pair{segunda + 1, "Prática supervisionada"}})
        g.inserir("treinamento_aulas", {{"idTreinamento", turma},
                                        {"dataAula", dia},
                                        {"horaInicio", oito},
                                        {"horaFim", dezessete},
                                        {"descricaoAula", descricao},
                                        {"idInstrutor", instrutor}});
    for (int k = 0; k < 2; ++k)
        if (const int pessoa = livre(logistica, segunda, segunda + 1))
            g.inserir("treinamento_participantes", {{"idTreinamento", turma}, {"idPessoa", pessoa}});

    const TDateTime quarta = segunda + 2, quinta = segunda + 3;
    if (const int pessoa = livre(producao, quarta, quarta))
    {
        g.inserir("pt_ausencias", {{"idPessoa", pessoa},
                                   {"dataInicio", quarta},
                                   {"dataFim", quarta},
                                   {"dataCadastro", std::min(quarta, hoje) - 2},
                                   {"idHorario", 0}});
        fora.marcar(pessoa, quarta, quarta);
    }
    if (const int pessoa = livre(producao, quinta, quinta))
        g.inserir("smt_agenda", {{"idPessoa", pessoa},
                                 {"tipoagenda", "E"},
                                 {"codSituacaoSmt", "1"},
                                 {"dataCadastro", std::min(quinta, hoje) - 7},
                                 {"dataAgenda", quinta},
                                 {"horaInicial", EncodeTime(9, 0, 0)},
                                 {"horaFinal", EncodeTime(10, 0, 0)},
                                 {"localExame", "Clínica de Saúde Ocupacional Demonstração"}});
}

int idCompetencia(TADOConnection& conexao, TGravador& g, int ano, int mes)
{
    const std::string a = std::to_string(ano), m = std::to_string(mes);
    const char* valores[] = {a.c_str(), m.c_str()};
    const TPgResult r =
        conexao.executar("select id from competencias where ano = $1::integer and mes = $2::integer", 2, valores);
    if (r.linhas() > 0)
        return static_cast<int>(StrToInt(r.valor(0, 0)));
    return g.inserir("competencias", {{"ano", ano}, {"mes", mes}}, "id");
}
struct TFeriadoFixo
{
    const char* nome;
    int dia, mes;
};

constexpr TFeriadoFixo FERIADOS_NACIONAIS_FIXOS[] = {{"Confraternização Universal", 1, 1},
                                                     {"Tiradentes", 21, 4},
                                                     {"Dia do Trabalho", 1, 5},
                                                     {"Independência do Brasil", 7, 9},
                                                     {"Nossa Senhora Aparecida", 12, 10},
                                                     {"Finados", 2, 11},
                                                     {"Proclamação da República", 15, 11},
                                                     {"Dia Nacional de Zumbi e da Consciência Negra", 20, 11},
                                                     {"Natal", 25, 12}};

// Easter Sunday of the Gregorian calendar (the anonymous algorithm published in Nature in 1876).
TDateTime domingoDePascoa(int ano)
{
    const int a = ano % 19, b = ano / 100, c = ano % 100, d = b / 4, e = b % 4, f = (b + 8) / 25;
    const int g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    const int mes = (h + l - 7 * m + 114) / 31, dia = (h + l - 7 * m + 114) % 31 + 1;
    return EncodeDate(ano, mes, dia);
}

// The holidays that move with Easter: Carnival's Monday and Tuesday, Good Friday and Corpus Christi.
std::vector<std::pair<const char*, TDateTime>> feriadosMoveis(int ano)
{
    const TDateTime pascoa = domingoDePascoa(ano);
    return {{"Carnaval", pascoa - 48},
            {"Carnaval", pascoa - 47},
            {"Paixão de Cristo", pascoa - 2},
            {"Corpus Christi", pascoa + 60}};
}

bool feriadoNacional(TDateTime dia)
{
    for (const auto& [nome, d, m] : FERIADOS_NACIONAIS_FIXOS)
        if (DayOf(dia) == d && MonthOf(dia) == m)
            return true;
    for (const auto& [nome, movel] : feriadosMoveis(YearOf(dia)))
        if (DateOf(movel) == DateOf(dia))
            return true;
    return false;
}

} // namespace

std::vector<std::pair<std::string, TDateTime>> feriadosEmpresaDemo(TDateTime hoje)
{
    const TDateTime inicioMes = DateOf(StartOfTheMonth(hoje));
    // A company day on a weekday of last month, a municipal one on the Friday of this month's fourth week (the
    // roster's weeks start on Monday; the fourth one lies wholly inside the month, whatever its first day), and a
    // saint's day on a Monday three months ahead, where vacations may still be planned. None falls on a national
    // holiday: a day already off would carry two names.
    TDateTime empresa = IncMonth(inicioMes, -1) + 14;
    while (DayOfTheWeek(empresa) > 5 || feriadoNacional(empresa))
        empresa = empresa + 1;
    // The Friday a week earlier when the fourth week's is a national one: that week keeps its Friday off anyway.
    TDateTime municipio = inicioMes + 7 * 3 - (DayOfTheWeek(inicioMes) - 1) + 4;
    while (feriadoNacional(municipio))
        municipio = municipio - 7;
    TDateTime padroeiro = IncMonth(inicioMes, 3) + 9;
    while (DayOfTheWeek(padroeiro) != 1 || feriadoNacional(padroeiro))
        padroeiro = padroeiro + 1;
    return {{"Dia da Empresa (demonstração)", empresa},
            {"Aniversário do município (demonstração)", municipio},
            {"Dia do padroeiro (demonstração)", padroeiro}};
}

void gravarRelogioDemo(TADOConnection& conexao, TGravador& g, const TEmpresaDemo& e, const std::vector<int>& ids,
                       TDateTime hoje)
{
    const TDateTime inicioMes = DateOf(StartOfTheMonth(hoje));
    const TDateTime inicioAnterior = IncMonth(inicioMes, -1);
    const TDateTime fimMes = DateOf(EndOfTheMonth(hoje));

    // Schedules and scales.
    g.inserir("horariotrabalho", {{"ID", 0}, {"horario", "Folga"}, {"horarioFolga", "1"}});
    std::vector<int> horarios;
    for (const THorarioDemo& h : HORARIOS)
        horarios.push_back(g.inserir("horariotrabalho",
                                     {{"horario", h.nome},
                                      {"horarioFolga", "0"},
                                      {"entrada", hhmm(h.batidas[0])},
                                      {"interv_entrada", hhmm(h.batidas[1])},
                                      {"interv_saida", hhmm(h.batidas[2])},
                                      {"saida", hhmm(h.batidas[3])},
                                      {"entrada1", hhmm(h.batidas[0])},
                                      {"saida1", hhmm(h.batidas[1])},
                                      {"entrada2", hhmm(h.batidas[2])},
                                      {"saida2", hhmm(h.batidas[3])},
                                      {"intervalo1", h.intervalo1},
                                      // The break as the profiles print it after "Intervalo:".
                                      {"intervalo", std::string(h.batidas[1]) + " às " + h.batidas[2]},
                                      {"duracaoIntervalo", EncodeTime(1, 0, 0)},
                                      {"ch_diaria", hhmm(h.carga)}},
                                     "ID"));
    // Workloads: a month's hours, a week's, and the month's rest days' (a sixth of the month).
    const auto carga = [&](const char* descricao, int mensal, int semanal, const char* dsr) {
        return g.inserir("cargahoraria",
                         {{"descricao", descricao},
                          {"ch_mensal", Currency::fromInt(mensal)},
                          {"ch_semanal", Currency::fromInt(semanal)},
                          {"ch_dsr", Currency::fromDecimalText(dsr)}},
                         "ID");
    };
    const int cargaComercial = carga("44 horas semanais", 220, 44, "36.67");
    const int cargaNoturna = carga("42 horas semanais noturno", 210, 42, "35");
    // The internship's 30 hours a week (Lei 11.788/2008, art. 10, II).
    const int cargaEstagio = carga("30 horas semanais estágio", 150, 30, "25");
    const TDateTime vigencia = IncMonth(inicioMes, -24);
    const auto escala = [&](const char* codigo, const char* nome, const char* tipo, std::vector<int> formacao) {
        g.inserir("pt_escalas", {{"codigo", codigo},
                                 {"nome", nome},
                                 {"status", "A"},
                                 {"dataVigenciaInicio", vigencia},
                                 {"usaTabelaFeriado", "S"},
                                 {"tipoEscala", tipo}});
        for (size_t i = 0; i < formacao.size(); ++i)
            g.inserir("pt_escalas_formacao",
                      {{"codEscala", codigo}, {"idHorario", formacao[i]}, {"ordem", static_cast<int>(i + 1)}});
    };
    // Weekly scales list Monday to Sunday; the rotating one counts its cycle from each assignment's start.
    const int h1 = horarios[0], hp = horarios[1], hn = horarios[2], he = horarios[3];
    escala("SEMC", "Semanal comercial", "S", {h1, h1, h1, h1, h1, 0, 0});
    escala("SEMP", "Semanal com intervalo pré-assinalado", "S", {hp, hp, hp, hp, hp, 0, 0});
    escala("REVN", "Revezamento noturno 3x1", "T", {hn, hn, hn, 0});
    escala("SEME", "Semanal de estágio", "S", {he, he, he, he, he, 0, 0});

    // The payroll events the time clock sends.
    const struct
    {
        const char* codigo;
        const char* nome;
        const char* tipo;
        const char* referencia;
    } eventos[] = {{"PT01", "Horas extras 50%", "V", "H"},
                   {"PT02", "Horas extras 100%", "V", "H"},
                   {"PT03", "Adicional noturno", "V", "H"},
                   {"PT04", "Faltas", "D", "D"},
                   {"PT05", "Atrasos", "D", "H"},
                   {"PT06", "Horas trabalhadas", "V", "H"},
                   {"PT07", "Crédito em banco de horas", "V", "H"},
                   {"PT08", "Débito em banco de horas", "D", "H"}};
    for (const auto& ev : eventos)
        g.inserir("fp_eventos", {{"codigo", ev.codigo},
                                 {"nome", ev.nome},
                                 {"tipo", ev.tipo},
                                 {"referencia", ev.referencia},
                                 {"basePrevSocial", "S"},
                                 {"baseIRRF", "S"},
                                 {"baseFGTS", "11"}});

    // Punch groups: fixed hours with tolerances, limits and the night window; and a flexible one.
    const auto grupo = [&](const char* nome, const char* tipo) {
        return g.inserir("pt_grupos_batimentos",
                         {{"nome", nome},
                          {"controlaPonto", "S"},
                          {"controlaAcesso", "N"},
                          {"geraEventoFolha", "S"},
                          {"eventoHoraTrab", "PT06"},
                          {"eventoFalta", "PT04"},
                          {"eventoAtraso", "PT05"},
                          {"bh_eventoCredito", "PT07"},
                          {"bh_eventoDebito", "PT08"},
                          {"controleIntervalo", "S"},
                          {"interv_tipo", "0"},
                          {"interv_qtdHoras", EncodeTime(1, 0, 0)},
                          {"bh_ativo", "N"},
                          {"bh_saldoFerias", "N"},
                          {"tipoGrupo", tipo},
                          {"carencia_extra", EncodeTime(0, 10, 0)},
                          {"carencia_atraso", EncodeTime(0, 10, 0)},
                          {"toleranciaRepeticao", EncodeTime(0, 5, 0)},
                          {"extra_limiteDiario", EncodeTime(2, 0, 0)},
                          {"limiteExtraDiario", EncodeTime(2, 0, 0)},
                          {"limiteAtrasoDiario", EncodeTime(0, 30, 0)},
                          {"adicNoturno_inicio", EncodeTime(22, 0, 0)},
                          {"adicNoturno_fim", EncodeTime(5, 0, 0)},
                          {"adicNoturno_carencia", EncodeTime(0, 5, 0)},
                          {"adicNoturno_calc_valor", "S"},
                          // The reduced night hour's factor, 60 / 52.5 to the column's five places.
                          {"adicNoturno_valorHora", 1.14286},
                          {"carencia_regra", "1"}},
                         "id");
    };
    const int grupos[] = {grupo("Horário fixo", "N"), grupo("Horário flexível", "F")};
    // Overtime: the first two hours of a working day at 50%, the rest at 100%, rest days and holidays all at 100%;
    // the night premium in one band a kind of day.
    for (const int idGrupo : grupos)
    {
        const auto faixa = [&](const char* tipo, TDateTime horas, const char* evento, const char* coeficiente) {
            g.inserir("pt_faixas_extra", {{"idGrupoBatimento", idGrupo},
                                          {"qtdHoras", horas},
                                          {"evento", evento},
                                          {"evento_diurno_hor", evento},
                                          {"tipoFaixa", tipo},
                                          {"coeficienteHE", Currency::fromDecimalText(coeficiente)},
                                          {"coeficienteHEPagto", Currency::fromDecimalText(coeficiente)}});
        };
        faixa("N", EncodeTime(2, 0, 0), "PT01", "1.5");
        faixa("N", EncodeTime(10, 0, 0), "PT02", "2");
        for (const char* tipo : {"S", "D", "R", "F"})
            faixa(tipo, EncodeTime(12, 0, 0), "PT02", "2");
        // The night workers' rota takes in weekends and holidays: every kind of day has its night band.
        for (const char* tipo : {"N", "S", "D", "R", "F"})
            g.inserir("pt_faixas_adicNoturno", {{"idGrupoBatimento", idGrupo},
                                                {"qtdHoras", EncodeTime(10, 0, 0)},
                                                {"evento", "PT03"},
                                                {"tipoFaixa", tipo}});
    }

    // Last month closed, this month open; both released on the portal.
    struct TPeriodoDemo
    {
        int grupo, id;
        TDateTime inicio;
        bool fechado;
    };
    std::vector<TPeriodoDemo> periodos;
    for (const int idGrupo : grupos)
        for (const TDateTime inicio : {inicioAnterior, inicioMes})
        {
            const int competencia = idCompetencia(conexao, g, YearOf(inicio), MonthOf(inicio));
            const bool fechado = inicio < inicioMes;
            const int id = g.inserir("pt_periodos",
                                     {{"dataInicio", inicio},
                                      {"dataFim", DateOf(EndOfTheMonth(inicio))},
                                      {"fechado", fechado ? "1" : "0"},
                                      {"idCompetencia", competencia},
                                      {"idCompetenciaFolha", competencia},
                                      {"processado", fechado ? "1" : "0"},
                                      {"idGrupoBatimento", idGrupo},
                                      {"bloqueado", "0"},
                                      {"liberadoPortal", "1"},
                                      {"liberadoAssinatura", "1"}},
                                     "id");
            periodos.push_back({idGrupo, id, inicio, fechado});
        }

    // The country's holidays: the fixed ones recur every year (no year), the ones that follow Easter are written for
    // the years around the demo's months (its payroll goes 14 months back, its plans a year ahead).
    for (const auto& [nome, dia, mes] : FERIADOS_NACIONAIS_FIXOS)
        g.inserir("tabela_feriados", {{"nome", nome}, {"dia", dia}, {"mes", mes}});
    for (int ano = YearOf(hoje) - 2; ano <= YearOf(hoje) + 1; ++ano)
        for (const auto& [nome, dia] : feriadosMoveis(ano))
            g.inserir("tabela_feriados",
                      {{"nome", nome}, {"dia", DayOf(dia)}, {"mes", MonthOf(dia)}, {"ano", YearOf(dia)}});
    const std::vector<std::pair<std::string, TDateTime>> feriados = feriadosEmpresaDemo(hoje);
    for (const auto& [nome, dia] : feriados)
        g.inserir("tabela_feriados",
                  {{"nome", nome}, {"dia", DayOf(dia)}, {"mes", MonthOf(dia)}, {"ano", YearOf(dia)}});
    const TDateTime quartaSemana = inicioMes + 7 * 3 - (DayOfTheWeek(inicioMes) - 1);
    const auto ehFeriado = [&](TDateTime dia) {
        for (const auto& f : feriados)
            if (f.second == dia)
                return true;
        return feriadoNacional(dia);
    };

    // One justification type per action, all offered on the portal.
    const std::pair<const char*, const char*> justificativas[] = {{"A", "Atestado médico"},
                                                                  {"AF", "Compensação de horário flexível"},
                                                                  {"CBH", "Crédito em banco de horas"},
                                                                  {"DBH", "Débito em banco de horas"},
                                                                  {"D", "Falta sem justificativa"},
                                                                  {"NHE", "Hora extra não autorizada"},
                                                                  {"PHE", "Hora extra autorizada"}};
    for (const auto& [acao, nome] : justificativas)
        g.inserir("pt_tabela_justificativas",
                  {{"nome", nome}, {"acaoJustificativa", acao}, {"liberadoPortal", "1"}, {"incideAbsenteismo", "0"}});

    // The union's hour bank, open for six months, with three months of movements of the first people of the fixed
    // group; the oldest credit was paid.
    const int sindicato = static_cast<int>(StrToInt(conexao.executar("select min(id) from sindicatos").valor(0, 0)));
    conexao.executar("update sindicatos set bancoHoras = 'S'");
    const int banco = g.inserir("pt_bancosHoras",
                                {{"idSindicato", sindicato},
                                 {"nome", "Banco de horas do sindicato"},
                                 {"dataInicio", IncMonth(inicioMes, -6)},
                                 {"status", "A"},
                                 {"bh_formaEnvio_extra", "H"},
                                 {"bh_eventoCredito", "PT07"},
                                 {"bh_eventoDebito", "PT08"}},
                                "id");
    int noBanco = 0;

    // A three-day medical leave of the second person of the fixed group, last month: no schedule on its days.
    g.inserir("tabela_situacoes", {{"codigo", "LM"}, {"descricao", "Licença médica"}});
    g.inserir("tabela_movimentacoes", {{"codigo", "LM"},
                                       {"descricaoResumida", "Licença médica"},
                                       {"descricaoCompleta", "Afastamento por licença médica de até 15 dias"},
                                       {"codSituacao", "LM"},
                                       {"caracteristica", "A"},
                                       {"influenciaPonto", "1"},
                                       {"ausenciaProgramado", "1"}});
    TDateTime inicioLicenca = inicioAnterior + 6;
    while (DayOfTheWeek(inicioLicenca) != 1)
        inicioLicenca = inicioLicenca + 1;
    int emLicenca = 0;

    // Nobody punches on a day that a vacation, a leave or a recess takes off the clock.
    TAgendaDemo fora(conexao, true);
    gravarSemanaEquipeDemo(g, e, ids, quartaSemana, hoje, fora);

    // Last month's payslip carries the night premium and the whole days missed that its closed mirror shows.
    const std::string anoAnterior = std::to_string(YearOf(inicioAnterior)),
                      mesAnterior = std::to_string(MonthOf(inicioAnterior));
    const char* competenciaAnterior[] = {anoAnterior.c_str(), mesAnterior.c_str()};
    const TPgResult folhaAnterior = conexao.executar(
        "select pr.id from fp_processos pr join competencias c on c.id = pr.idCompetencia where c.ano = $1::integer "
        "and c.mes = $2::integer and pr.processo = 'fol' and pr.calculado = '1'",
        2, competenciaAnterior);
    const int idFolhaAnterior = folhaAnterior.linhas() ? static_cast<int>(StrToInt(folhaAnterior.valor(0, 0))) : 0;

    // The working people with a badge: a group, a scale and their punches up to yesterday.
    const TPgResult pessoas = conexao.executar("select id, cracha from pessoas where cracha is not null order by id");
    for (int linha = 0; linha < pessoas.linhas(); ++linha)
    {
        const int id = static_cast<int>(StrToInt(pessoas.valor(linha, 0)));
        const std::string cracha = pessoas.valor(linha, 1);
        size_t i = 0;
        while (i < ids.size() && ids[i] != id)
            ++i;
        if (i == ids.size())
            continue;
        const TPessoaDemo& p = e.pessoas[i];
        const int idGrupo = grupos[i % 5 == 4 ? 1 : 0];
        const bool estagiario = p.tipo == 'E';
        const char* codEscala = estagiario ? "SEME" : i % 6 == 5 ? "REVN" : i % 6 == 4 ? "SEMP" : "SEMC";
        const TDateTime desde = DateOf(p.admissao);
        g.inserir("pt_grupos_batimentos_pessoas",
                  {{"idPessoa", id}, {"idGrupoBatimento", idGrupo}, {"dataInicio", desde}});
        g.inserir("pt_pessoas_escalas", {{"idPessoa", id}, {"codEscala", codEscala}, {"dataInicio", desde}});
        for (const TPeriodoDemo& pe : periodos)
            if (pe.grupo == idGrupo)
                g.inserir("pt_periodos_pessoas", {{"idPessoa", id},
                                                  {"idPeriodo", pe.id},
                                                  {"processado", pe.fechado ? "1" : "0"},
                                                  {"bloqueado", "0"},
                                                  {"enviadoFolha", "0"}});

        if (idGrupo == grupos[0] && noBanco < 4)
        {
            ++noBanco;
            const std::string texto = std::to_string(id);
            const char* valor = texto.c_str();
            conexao.executar("update pessoas set bancoHoras = '1' where id = $1::integer", 1, &valor);
            for (int mes = -3; mes <= -1; ++mes)
            {
                const TDateTime base = IncMonth(inicioMes, mes);
                const auto movimento = [&](TDateTime data, const char* tipo, const char* horas, bool pago) {
                    g.inserir("pt_bh_movimentacoes",
                              {{"dataBanco", data},
                               {"idPessoa", id},
                               {"qtdHoras", Currency::fromDecimalText(horas)},
                               {"qtdHorasReais", Currency::fromDecimalText(horas)},
                               {"qtdHorasPagas", pago ? Currency::fromDecimalText(horas) : Currency()},
                               {"coeficiente", Currency::fromInt(1)},
                               {"tipoMovimentacao", tipo},
                               {"dataValidade", IncMonth(data, 6)},
                               {"tipoDia", "N"},
                               {"idBancoHoras", banco},
                               {"dataPagamento", pago ? Variant(DateOf(EndOfTheMonth(data))) : Variant::Null()}});
                };
                movimento(base + 9, "C", "2.5", mes == -3);
                movimento(base + 19, "D", "-1", false);
            }
        }
        const bool licenca = idGrupo == grupos[0] && ++emLicenca == 2;
        if (licenca)
        {
            g.inserir("pessoas_movimentacoes", {{"idPessoa", id},
                                                {"codSituacao", "LM"},
                                                {"codMovimentacao", "LM"},
                                                {"dataInicial", inicioLicenca},
                                                {"dataFinal", inicioLicenca + 2}});
            fora.marcar(id, inicioLicenca, inicioLicenca + 2);
        }
        const bool noturno = codEscala == std::string("REVN");
        {
            const std::string carga = std::to_string(noturno      ? cargaNoturna
                                                     : estagiario ? cargaEstagio
                                                                  : cargaComercial);
            const std::string horario = std::to_string(noturno                            ? hn
                                                       : estagiario                       ? he
                                                       : codEscala == std::string("SEMP") ? hp
                                                                                          : h1);
            const std::string texto = std::to_string(id);
            const char* valores[] = {carga.c_str(), horario.c_str(), texto.c_str()};
            conexao.executar("update pessoas set idCargaHoraria = $1::integer, idHorarioTrabalho = $2::integer "
                             "where id = $3::integer",
                             3, valores);
        }
        const THorarioDemo& h = HORARIOS[noturno ? 2 : estagiario ? 3 : 0];
        // The printed production employee missed a whole working day of last month, whatever the date the demo is
        // loaded on: his closed mirror always has an absence to show and to filter by.
        bool faltaDoMesAnterior = p.papel == "Colaborador (equipe Produção)";
        int faltasAnterior = 0;
        double minutosNoturnosAnterior = 0;
        for (TDateTime dia = std::max(inicioAnterior, desde); dia < hoje && dia <= fimMes; dia = dia + 1)
        {
            const int n = static_cast<int>(dia - inicioAnterior);
            const bool trabalha = noturno ? static_cast<int>(dia - desde) % 4 != 3 : DayOfTheWeek(dia) <= 5;
            if (!trabalha || ehFeriado(dia) || !fora.livre(id, dia, dia))
                continue;
            TDiaDemo d = comoFoiODia(i, n);
            // The intern's day never runs past its six hours: no overtime, no break cut short.
            if (estagiario)
                d.extra = 0, d.intervaloCurto = false;
            if (d.ausente)
            {
                faltaDoMesAnterior = faltaDoMesAnterior && dia >= inicioMes;
                faltasAnterior += dia < inicioMes;
                continue;
            }
            if (faltaDoMesAnterior && n >= 2 && dia < inicioMes)
            {
                faltaDoMesAnterior = false;
                ++faltasAnterior;
                continue;
            }
            const int jitter = static_cast<int>((i * 31 + static_cast<size_t>(n) * 17) % 11) - 5;
            std::array<double, 4> minutos{};
            for (size_t k = 0; k < 4; ++k)
            {
                minutos[k] = hhmm(h.batidas[k]).value() * 24 * 60;
                if (noturno && k > 0)
                    minutos[k] += 24 * 60; // after midnight
            }
            minutos[0] += jitter + d.atraso;
            minutos[1] += (jitter + 7) % 4;
            // An intern back from the break a little late rather than early, so that his punches add up to six hours
            // at most.
            minutos[2] += d.intervaloCurto ? -35
                          : estagiario     ? std::max((jitter + 7) % 4, (jitter + 9) % 5)
                                           : (jitter + 9) % 5;
            minutos[3] += jitter + d.extra;
            // The night window, 22:00 to 05:00, within each pair of punches (a pair without its exit counts none),
            // in reduced minutes: the clock's times the group's factor, whole minutes a day as the mirror keeps them.
            if (dia < inicioMes)
            {
                double relogio = 0;
                for (size_t k = 0; k < 4; k += 2)
                    if (k < 2 || !d.semSaida)
                        relogio += std::max(0.0, std::min(minutos[k + 1], 29.0 * 60) - std::max(minutos[k], 22.0 * 60));
                minutosNoturnosAnterior += std::floor(std::round(relogio) * 1.14286);
            }
            for (size_t k = 0; k < 4; ++k)
            {
                if (k == 3 && d.semSaida)
                    continue;
                const TDateTime momento = dia + minutos[k] / (24 * 60);
                if (momento >= hoje)
                    continue;
                g.inserir("pt_batimentos", {{"numCracha", cracha},
                                            {"idPessoa", id},
                                            {"dataBatimento", DateOf(momento)},
                                            {"horaBatimento", TimeOf(momento)},
                                            {"info_usuario", "0"}});
            }
        }
        // Employees only: the premium is 20 % of the hour (the salary over the monthly workload) on the reduced night
        // hours, the absence a thirtieth of the salary a day.
        if (idFolhaAnterior && p.tipo == 'F')
        {
            const double horas = std::round(minutosNoturnosAnterior / 60 * 100) / 100;
            const double salario = p.remuneracao.toDouble();
            const auto lancar = [&](const char* evento, double referencia, double valor) {
                g.inserir("fp_calculado", {{"idProcesso", idFolhaAnterior},
                                           {"idPessoa", id},
                                           {"evento", evento},
                                           {"origem", "fol"},
                                           {"referencia", Currency::fromDouble(referencia)},
                                           {"valor", Currency::fromDouble(std::round(valor * 100) / 100)}});
            };
            if (horas > 0)
                lancar("PT03", horas, salario / (noturno ? 210 : 220) * 0.2 * horas);
            if (faltasAnterior > 0)
                lancar("PT04", faltasAnterior, salario / 30 * faltasAnterior);
        }
    }

    // Each month's debit works off part of that month's credit, as the bank's own compensation would have done.
    const std::string textoBanco = std::to_string(banco);
    const char* idBanco = textoBanco.c_str();
    conexao.executar("call pck_kv9_ponto.compensarBHById($1::numeric)", 1, &idBanco);
}
