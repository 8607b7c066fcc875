/*
 * Holds the editing rules of one vacation or recess plan, the row of a person for a payroll month
 * and year. AbrirPlanejamento reads that row and leaves it in edit or insert state; the setters
 * write to it, and the private helpers of working days and acquisition periods feed on the person
 * data that CarregarPessoa loads. Messages and questions go out through the form, which is also
 * told to refresh after changes. To save, ValidarInformacoes fills the error and warning lists,
 * ProcessarInformacoes stamps the row and Gravar posts it, which closes it to further setters.
 */
#include "uPlanejamentoFeriasRecessoCadastro.h"

#include "ApiUtil.h"
#include "Constantes.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "FuncoesFolha.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uCompetenciaFolha.h"
#include "uFeriadosPeriodo.h"
#include "uPoolConexao.h"
#include "uRegimeEmpresa.h"

#include <algorithm>
#include <cmath>

// With abono, two thirds of the days count: 30 gives 20, and 20 gives 13.33.
double TDadosOriginais::GetDiasGozo(bool abono) const
{
    if (!abono)
        return diasGozo;
    // Two thirds, rounded to cents with halves away from zero.
    return std::round(diasGozo * 2.0 / 3.0 * 100.0) / 100.0;
}

// Stores its arguments and reads nothing from the database; the plan row does not exist until
// AbrirPlanejamento runs, and until then the getters answer zero dates and zero days.
TPlanejamentoFeriasRecessoCadastro::TPlanejamentoFeriasRecessoCadastro(IFormPlanejamento& form, int idPessoa, int nMes,
                                                                       int nAno, int idGestor, bool periodoBloqueado,
                                                                       bool habilitarMensagens)
    : form(form), fPeriodoBloqueado(periodoBloqueado), fHabilitarMensagens(habilitarMensagens), fIDPessoa(idPessoa),
      fIdGestor(idGestor), fMes(nMes), fAno(nAno)
{
}

TPlanejamentoFeriasRecessoCadastro::~TPlanejamentoFeriasRecessoCadastro() = default;

// Takes the day from the database server's clock, not the local machine's, and drops the time so
// that it compares equal to other plain dates.
TDateTime TPlanejamentoFeriasRecessoCadastro::hoje()
{
    return DateOf(getDataHoraServidor());
}

// Uses the plan query directly, so it must have been created first; callers get there through
// vazio, through IsPlanejamentoAberto or after AbrirPlanejamento has built the query.
TField& TPlanejamentoFeriasRecessoCadastro::campo(const char* nome) const
{
    return fQrPlanejamento->FieldByName(nome);
}

// Answers true as well when there is no query, when it is closed or when it has no row, so the
// getters can be called at any time, before a plan is opened too.
bool TPlanejamentoFeriasRecessoCadastro::vazio(const char* nome) const
{
    // A row being appended holds its values before the data set counts it.
    if (!fQrPlanejamento || !fQrPlanejamento->Active() || (fQrPlanejamento->IsEmpty() && !IsInserindo()))
        return true;
    return campo(nome).IsNull();
}

// A null or unreachable field becomes the zero date, which the rest of the code tests with value()
// <= 0 to mean "not informed".
TDateTime TPlanejamentoFeriasRecessoCadastro::dataCampo(const char* nome) const
{
    return vazio(nome) ? TDateTime() : DateOf(campo(nome).AsDateTime());
}

// Mirrors dataCampo: a zero or negative date is stored as null, and the time part is dropped.
// Nothing is written unless the row is in edit or insert state, so a plan that was opened blocked
// ignores the setters.
void TPlanejamentoFeriasRecessoCadastro::setDataCampo(const char* nome, TDateTime data)
{
    if (!IsPlanejamentoAberto())
        return;
    if (data.value() <= 0)
        campo(nome).Clear();
    else
        campo(nome).setAsDateTime(DateOf(data));
}

// The gate of the setters, of ProcessarInformacoes and of Gravar: true between Edit or Append and
// the Post that ends them.
bool TPlanejamentoFeriasRecessoCadastro::IsPlanejamentoAberto() const
{
    return fQrPlanejamento &&
           (fQrPlanejamento->State() == TDataSetState::dsEdit || fQrPlanejamento->State() == TDataSetState::dsInsert);
}

bool TPlanejamentoFeriasRecessoCadastro::IsInserindo() const
{
    return fQrPlanejamento && fQrPlanejamento->State() == TDataSetState::dsInsert;
}

// The notice column has a different name from one plan table to another, so it is read through the
// name given to AbrirPlanejamento.
TDateTime TPlanejamentoFeriasRecessoCadastro::GetDataAviso() const
{
    return dataCampo(fCampoAviso.c_str());
}
TDateTime TPlanejamentoFeriasRecessoCadastro::GetDataInicioGozo() const
{
    return dataCampo("dataInicioGozo");
}
TDateTime TPlanejamentoFeriasRecessoCadastro::GetDataRetorno() const
{
    return dataCampo("dataRetorno");
}
TDateTime TPlanejamentoFeriasRecessoCadastro::GetDataInicioAquisicao() const
{
    return dataCampo("dataInicioAquisicao");
}
TDateTime TPlanejamentoFeriasRecessoCadastro::GetDataFimAquisicao() const
{
    return dataCampo("dataFimAquisicao");
}
TRotulosPlanejamento TPlanejamentoFeriasRecessoCadastro::GetRotulos() const
{
    int faltas = 0;
    // The test on idPessoa comes first because it also covers a missing query; FindField then
    // covers a plan table that has no numFaltas column, which would make the field access fail.
    if (!vazio("idPessoa") && fQrPlanejamento->FindField("numFaltas") && !vazio("numFaltas"))
        faltas = static_cast<int>(campo("numFaltas").AsInteger());
    return RotulosPlanejamento(infoPeriodoAnt, GetDataInicioAquisicao(), GetDataFimAquisicao(), faltas, EhFerias());
}

// Builds the labels from plain values, without touching the query or the form. A date that is not
// set gives an empty text, and the absences are shown for vacations alone.
TRotulosPlanejamento RotulosPlanejamento(const TInformacoesPeriodo& anterior, TDateTime inicioAquisicao,
                                         TDateTime fimAquisicao, int faltas, bool ferias)
{
    const auto data = [](TDateTime d) { return d.value() > 0 ? FormatDateTime("dd/mm/yyyy", d) : std::string(); };
    const std::string sep = ferias ? "  à  " : "  a  ";
    TRotulosPlanejamento r;
    r.dataInicioAquisicaoAnt = data(anterior.dataInicioAquisicao);
    r.dataFimAquisicaoAnt = data(anterior.dataFimAquisicao);
    // The sentence about the previous period needs both dates; with one missing it stays empty,
    // while the single dates keep their own labels.
    if (!r.dataInicioAquisicaoAnt.empty() && !r.dataFimAquisicaoAnt.empty())
        r.ultimoPeriodoAquisitivo = "De  " + r.dataInicioAquisicaoAnt + sep + r.dataFimAquisicaoAnt;
    r.dataInicioGozoAnt = data(anterior.dataInicioGozo);
    r.dataFimGozoAnt = data(anterior.dataFimGozo);
    r.numDiasGozoAnt = anterior.numDiasGozo > 0 ? FormatFloat("0.##", anterior.numDiasGozo) : std::string();
    // Needs both dates and a day count above zero, for example "De  01/07/2023  à  20/07/2023  -
    // 20 dias" for a vacation.
    if (!r.dataInicioGozoAnt.empty() && !r.dataFimGozoAnt.empty() && !r.numDiasGozoAnt.empty())
        r.ultimoGozo = "De  " + r.dataInicioGozoAnt + sep + r.dataFimGozoAnt + "  -  " + r.numDiasGozoAnt + " dias";
    r.inicioAquisicao = data(inicioAquisicao);
    r.fimAquisicao = data(fimAquisicao);
    if (ferias && faltas > 0)
        r.faltas = std::to_string(faltas);
    // One date is enough here, unlike the labels of the previous period. With 2 absences a
    // vacation reads "De  01/01/2023  à  31/12/2023 - 2 faltas"; with 1 it ends in " - 1 falta".
    if (!r.inicioAquisicao.empty() || !r.fimAquisicao.empty())
    {
        r.planejamento = "De  " + r.inicioAquisicao + sep + r.fimAquisicao;
        if (!r.faltas.empty())
            r.planejamento += faltas == 1 ? " - 1 falta" : " - " + r.faltas + " faltas";
    }
    return r;
}

// Cuts any fraction, so 13.33 days count as 13 here; ValidarComum reads the field itself where the
// fraction matters.
int TPlanejamentoFeriasRecessoCadastro::GetDiasGozo() const
{
    return vazio("numDiasGozo") ? 0 : static_cast<int>(campo("numDiasGozo").AsFloat());
}

void TPlanejamentoFeriasRecessoCadastro::SetIdPessoa(int idPessoa)
{
    FeedPlanejamento(idPessoa);
}

// Clears the fields before the new id is stored, so LimparCampos still runs with the former person
// in fIDPessoa.
void TPlanejamentoFeriasRecessoCadastro::FeedPlanejamento(int idPessoa)
{
    LimparCampos();
    fIDPessoa = idPessoa;
}

void TPlanejamentoFeriasRecessoCadastro::SetDiasGozo(int numDias)
{
    if (IsPlanejamentoAberto())
        campo("numDiasGozo").setAsCurrency(Currency(numDias));
}

void TPlanejamentoFeriasRecessoCadastro::SetDataAviso(TDateTime dataAviso)
{
    setDataCampo(fCampoAviso.c_str(), dataAviso);
    form.AjustarInfoForms();
}

void TPlanejamentoFeriasRecessoCadastro::SetDataInicioGozo(TDateTime data)
{
    setDataCampo("dataInicioGozo", data);
}

// Stores the date first and asks afterwards, so the chosen date stays in the row while the
// question is pending. Without processarInfos it only writes, with neither the working day check
// nor the form refresh.
void TPlanejamentoFeriasRecessoCadastro::SetDataRetorno(TDateTime dataRetorno, bool processarInfos)
{
    setDataCampo("dataRetorno", dataRetorno);
    if (!processarInfos)
        return;
    if (dataRetorno.value() > 0 && !ChecarDataUtil(dataRetorno))
    {
        const std::string pergunta = MsgRequestPortal(dataRetorno);
        if (!pergunta.empty() && fHabilitarMensagens)
            ConfirmacaoDataRetorno(pergunta);
    }
    form.AjustarInfoForms();
}

// Moves the plan to another payroll month. The new start date must be in the row before
// RecalcularPeriodos runs, because that method compares it with the start kept at opening to
// decide whether the periods need to be set up again.
void TPlanejamentoFeriasRecessoCadastro::SetProcessamentoGozo(int mes, int ano, bool considerarAdt13)
{
    if (!IsPlanejamentoAberto())
        return;
    fMes = mes;
    fAno = ano;
    // The adiantamento13 column is not taken for granted in the plan table, hence the FindField
    // before writing "0" for a December plan.
    if (mes == 12 && considerarAdt13 && fQrPlanejamento->FindField("adiantamento13"))
        campo("adiantamento13").setAsString("0");
    // A new plan's start follows the payroll month only when the month or the year changes.
    if (IsInserindo() && mes > 0)
    {
        // The year of the start comes from the row's own ano field, then from the open payroll
        // competence, then from the server's date.
        int anoInicio = campo("ano").AsInteger() > 0 ? static_cast<int>(campo("ano").AsInteger()) : 0;
        if (anoInicio <= 0)
        {
            TCompetenciaFolha* competencia = getCompetenciaFolha();
            anoInicio = competencia ? competencia->getAno() : YearOf(hoje());
        }
        const TDateTime inicio = GetDataInicioGozo();
        // With month 4 of 2024, a start of 10/03/2024 becomes 01/04/2024, while 10/04/2024 is
        // kept, so a day already chosen inside the month is not lost.
        if (inicio.value() <= 0 || MonthOf(inicio) != mes || YearOf(inicio) != anoInicio)
            setDataCampo("dataInicioGozo", EncodeDate(anoInicio, mes, 1));
    }
    form.AjustarInfoForms();
    RecalcularPeriodos();
    ProcessarAvos();
}

// Skips the work when start and days equal the values kept by AbrirPlanejamento and a return date
// exists. An empty return date forces the setup even when nothing else changed.
void TPlanejamentoFeriasRecessoCadastro::RecalcularPeriodos()
{
    if (GetDataInicioGozo() == dtInicioGozo_atual && GetDiasGozo() == static_cast<int>(diasGozo_atual) &&
        GetDataRetorno().value() > 0)
        return;
    ConfigurarPeriodos(false);
}

// ---- the person's working days

bool TPlanejamentoFeriasRecessoCadastro::ValidarDataUtil(TDateTime data)
{
    data = DateOf(data);
    const auto anotar = [&](const std::string& motivo) {
        const std::string linha = DateToStr(data) + " - " + motivo;
        if (std::find(fDtInvalidas.begin(), fDtInvalidas.end(), linha) == fDtInvalidas.end())
            fDtInvalidas.push_back(linha);
    };
    if (const std::string fds = SabadoDomingo(data); !fds.empty())
    {
        anotar(fds);
        return false;
    }
    if (const std::string folga = EhFolgaColaborador(data); !folga.empty())
    {
        anotar(folga);
        return false;
    }
    TFeriadosPeriodo feriados(data, data);
    TFeriado* feriado = nullptr;
    // A union id of zero or less means the person has none and is passed as -1.
    if (feriados.isFeriado(data, infoColaborador.uf, infoColaborador.codmunicipio,
                           infoColaborador.idSindicato > 0 ? infoColaborador.idSindicato : -1, feriado))
    {
        anotar(feriado ? feriado->nomeFeriado : std::string());
        return false;
    }
    return true;
}

// Starts a fresh list of reasons for a single date; ValidarDataUtil alone would add to those of
// earlier checks.
bool TPlanejamentoFeriasRecessoCadastro::ChecarDataUtil(TDateTime data)
{
    fDtInvalidas.clear();
    return ValidarDataUtil(data);
}

// Looks up the person's time mirror for that day and answers the reason for not working, or empty
// when there is no row or the day is worked. A movement on the day is reported ahead of the
// schedule's own day off.
std::string TPlanejamentoFeriasRecessoCadastro::EhFolgaColaborador(TDateTime data)
{
    TQueryBuilder b("pt_espelhoPonto", "e");
    b.setFields("h.horarioFolga, h.horario, t.descricaoResumida");
    b.addLeftJoin("horarioTrabalho", "h", "h.id = e.prog_idHorario");
    b.addLeftJoin("tabela_movimentacoes", "t", "t.codigo = e.codMovimentacao");
    b.addWhere("e.idPessoa = :P0 and e.dataPonto = :P1");
    b.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
    b.setParameter(1, Variant(DateOf(data)), TFieldType::ftDate);
    b.setLimit(1);
    auto q = b.CreateQuery(true);
    if (q->IsEmpty())
        return "";
    if (!q->FieldByName("descricaoResumida").IsNull())
        return q->FieldByName("descricaoResumida").AsString();
    if (Trim(q->FieldByName("horarioFolga").AsString()) == "1")
        return q->FieldByName("horario").AsString();
    return "";
}

// Finds the first working day from the date on, the date itself included. It reads the mirror
// first and falls back to testing day by day with ValidarDataUtil. With configPeriodo a moved date
// is turned into a question to the user instead of being answered at once.
TDateTime TPlanejamentoFeriasRecessoCadastro::GetProxDataUtil(TDateTime data, bool configPeriodo)
{
    data = DateOf(data);
    // Collects the reason of every refused day from the start on, after clearing the list. The cap
    // on the steps keeps the loop finite if no day is ever accepted.
    const auto passo = [&](TDateTime de) {
        fDtInvalidas.clear();
        TDateTime d = de;
        for (int i = 0; i < 3660 && !ValidarDataUtil(d); ++i)
            d = IncDay(d);
        return d;
    };
    TQueryBuilder b("pt_espelhoPonto", "e");
    b.setFields("e.dataPonto, h.horarioFolga");
    b.addLeftJoin("horarioTrabalho", "h", "h.id = e.prog_idHorario");
    b.addWhere("e.idPessoa = :P0 and e.dataPonto >= :P1");
    b.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
    b.setParameter(1, Variant(data), TFieldType::ftDate);
    b.setOrderBy("e.dataPonto");
    b.setLimit(6);
    auto q = b.CreateQuery(true);
    // The mirror speaks only for the days it holds: its rows count while they follow one another from the asked date
    // on. A mirror that starts later (or has a gap) says nothing about the days before, which are stepped through, so
    // a return in a month without mirror rows is never moved to the first day the mirror happens to hold.
    TDateTime dia = data;
    // Compares the current row with the expected day, so a missing day ends the run just as the
    // end of the rows does.
    const auto seguido = [&] { return !q->Eof() && DateOf(q->FieldByName("dataPonto").AsDateTime()) == dia; };
    const auto folga = [&] { return Trim(q->FieldByName("horarioFolga").AsString()) == "1"; };
    TDateTime resultado;
    if (!seguido() || !folga())
        resultado = passo(data);
    else
    {
        // With days off on the 5th, 6th and 7th and a "0" row on the 8th, the loop stops at the
        // 8th and that day is the answer. The ValidarDataUtil call serves to note each day's
        // reason; its result is not used.
        while (seguido() && folga())
        {
            ValidarDataUtil(dia);
            q->Next();
            dia = IncDay(dia);
        }
        // If the rows run out, leave a gap or carry another mark after the days off, the search
        // starts again from the asked date, day by day.
        if (seguido() && Trim(q->FieldByName("horarioFolga").AsString()) == "0")
            resultado = dia;
        else
            resultado = passo(data);
    }
    // The original date is answered while the user decides, and also when messages are disabled
    // and no question is put. When MsgRequestPortal has no text, which is the case without avos,
    // the moved date goes back directly.
    if (configPeriodo && resultado != data)
    {
        const std::string pergunta = MsgRequestPortal(data);
        if (!pergunta.empty())
        {
            if (fHabilitarMensagens)
                ConfirmacaoDataRetorno(pergunta);
            return data;
        }
    }
    return resultado;
}

// Expects a date already found not to be a working day: what is neither weekend nor day off is
// worded as a holiday. An empty answer means there is nothing to ask.
std::string TPlanejamentoFeriasRecessoCadastro::MsgRequestPortal(TDateTime data)
{
    if (!TemAvos())
        return "";
    data = DateOf(data);
    const std::string d = FormatDateTime("dd/mm/yyyy", data);
    // Passing false matters, since with true GetProxDataUtil would call this method again for the
    // same date.
    const TDateTime proximo = GetProxDataUtil(data, false);
    const std::string n = "(" + FormatDateTime("dd/mm/yyyy", proximo) + " - " + FormatDateTime("dddd", proximo) + ")";
    std::string texto;
    if (const std::string fds = SabadoDomingo(data); !fds.empty())
        texto = "A data de retorno (" + d + ") calculada é um " + fds;
    else if (const std::string folga = EhFolgaColaborador(data); !folga.empty())
        texto = "A data de retorno calculada (" + d + ") equivale a: " + folga;
    else
        texto = "A data de retorno (" + d + ") calculada é um feriado";
    return texto + "\nAlterar para o próximo dia útil " + n + "?";
}

// The answer to the question is not read here, so the callers carry on with the date they had.
void TPlanejamentoFeriasRecessoCadastro::ConfirmacaoDataRetorno(const std::string& mensagem)
{
    form.Perguntar(TPerguntaPlanejamento::DataRetorno, {mensagem});
}

// Tells whether an acquisition period still has days to plan: the balance plus the days taken,
// less the days planned, must be above zero. With a balance of 10, 20 taken and 20 planned, 10
// remain and it answers true; with 30 planned nothing remains and it answers false. Both queries
// are optional and count as zero when not loaded.
bool TPlanejamentoFeriasRecessoCadastro::ChecarPeriodo(double saldo, TDateTime dataInicioAquisicao)
{
    double planejados = 0;
    if (qrPlanejamentos)
    {
        bool achou = false;
        for (qrPlanejamentos->First(); !qrPlanejamentos->Eof(); qrPlanejamentos->Next())
        {
            const bool mesmo =
                DateOf(qrPlanejamentos->FieldByName("dataInicioAquisicao").AsDateTime()) == DateOf(dataInicioAquisicao);
            // Stops at the first row of another period once the wanted one was met, which relies
            // on the rows of a period lying together in the query.
            if (achou && !mesmo)
                break;
            if (mesmo)
            {
                achou = true;
                planejados += qrPlanejamentos->FieldByName("numDiasGozo").AsFloat();
            }
        }
    }
    if (saldo <= 0)
        return true;
    double gozados = 0;
    if (qrDiasGozo)
        for (qrDiasGozo->First(); !qrDiasGozo->Eof(); qrDiasGozo->Next())
            if (DateOf(qrDiasGozo->FieldByName("dataInicioAquisicao").AsDateTime()) == DateOf(dataInicioAquisicao))
            {
                gozados = qrDiasGozo->FieldByName("numDiasGozados").AsFloat();
                break;
            }
    return saldo + gozados - planejados > 0;
}

// ---- opening and loading

void TPlanejamentoFeriasRecessoCadastro::AbrirPlanejamento(const std::string& tabela,
                                                           const std::string& tabelaProcessada,
                                                           const std::string& aviso)
{
    fCampoAviso = aviso;
    TQueryBuilder b(tabela);
    b.addWhere("idPessoa = :P0 and mes = :P1 and ano = :P2");
    for (int i = 0; const int v : {fIDPessoa, fMes, fAno})
        b.setParameter(i++, Variant(int64_t{v}), TFieldType::ftInteger);
    fQrPlanejamento = b.CreateQuery(true);
    const bool existe = !fQrPlanejamento->IsEmpty();
    if (existe)
    {
        // The processed rows are matched by the month and year of the competence their payroll
        // process belongs to, not by their vacation dates.
        TQueryBuilder p(tabelaProcessada, "t");
        p.setFields("t.*");
        p.addLeftJoin("fp_processos", "p", "p.id = t.idProcesso");
        p.addLeftJoin("competencias", "c", "c.id = p.idCompetencia");
        p.addWhere("c.mes = :P0 and c.ano = :P1 and t.idPessoa = :P2");
        for (int i = 0; const int v : {fMes, fAno, fIDPessoa})
            p.setParameter(i++, Variant(int64_t{v}), TFieldType::ftInteger);
        qrFeriasRecesso = p.CreateQuery(true);
    }
    TCompetenciaFolha* competencia = getCompetenciaFolha();
    // Returns before Edit or Append, so the row stays closed and the setters have no effect.
    if (!competencia || !competencia->isDefined())
    {
        form.HabilitarCampos(false);
        form.MostrarExcluir(false);
        if (fHabilitarMensagens)
            form.Alerta("Antes de fazer um planejamento é necessário fazer a abertura do período!",
                        "Inclusão inválida");
        return;
    }
    if (existe)
    {
        // Reads the row the query stands on after opening, so it has to come before Processado,
        // which moves that cursor. The block applies to vacations, not to recesses.
        const bool bloqueada = EhFerias() && qrFeriasRecesso && !qrFeriasRecesso->IsEmpty() &&
                               Trim(qrFeriasRecesso->FieldByName("bloqueada").AsString()) == "1";
        if (bloqueada)
        {
            form.HabilitarCampos(false);
            form.MostrarExcluir(false);
            if (fHabilitarMensagens)
                form.Alerta("As férias foram bloqueadas e isso impede que sejam feitas alterações",
                            "Planejamento férias");
        }
        else
        {
            form.HabilitarCampos(true);
            // Deletion is offered when the period is not blocked and payroll has not processed
            // this same plan.
            form.MostrarExcluir(!fPeriodoBloqueado && !Processado());
            fQrPlanejamento->Edit();
        }
        // Keeps the month and year the row was read with; SetProcessamentoGozo later changes fMes
        // and fAno but leaves these two as they are.
        fMesGravado = fMes = static_cast<int>(campo("mes").AsInteger());
        fAnoGravado = fAno = static_cast<int>(campo("ano").AsInteger());
        FeedPlanejamento(fIDPessoa);
    }
    else
    {
        fQrPlanejamento->Append();
        // A month or year below 1 means none was chosen, and the open competence supplies it; fMes
        // and fAno are then read back so that they agree with the row.
        campo("mes").setAsInteger(fMes >= 1 ? fMes : competencia->getMes());
        campo("ano").setAsInteger(fAno >= 1 ? fAno : competencia->getAno());
        fMes = static_cast<int>(campo("mes").AsInteger());
        fAno = static_cast<int>(campo("ano").AsInteger());
        if (fIDPessoa > 0)
            campo("idPessoa").setAsInteger(fIDPessoa);
        LimparCampos();
    }
    // The starting point for RecalcularPeriodos, taken last so that it reflects the row after the
    // fields were cleared or filled.
    dtInicioGozo_atual = GetDataInicioGozo();
    diasGozo_atual = GetDiasGozo();
}

// A processed row counts as this plan when both the acquisition start and the vacation start
// match. It walks the query, so the cursor does not stay where it was; without a query the answer
// is false.
bool TPlanejamentoFeriasRecessoCadastro::Processado() const
{
    if (!qrFeriasRecesso)
        return false;
    for (qrFeriasRecesso->First(); !qrFeriasRecesso->Eof(); qrFeriasRecesso->Next())
        if (DateOf(qrFeriasRecesso->FieldByName("dataInicioAquisicao").AsDateTime()) == GetDataInicioAquisicao() &&
            DateOf(qrFeriasRecesso->FieldByName("dataInicioGozo").AsDateTime()) == GetDataInicioGozo())
            return true;
    return false;
}

// Loads the person's details and the latest processed vacation or recess. Both records are reset
// before they are filled, so a person without rows does not keep the data of the one loaded
// before.
void TPlanejamentoFeriasRecessoCadastro::CarregarPessoa(const std::string& tabelaProcessada)
{
    TQueryBuilder b("pessoas", "p");
    b.setFields("p.nome, p.inativo, p.dataAdmissao, p.codCargo, p.idSindicato, c.nome as nomeCargo, "
                "p.codDepartamento, d.nome as nomeDepartamento, d.codMunicipio as codMunicDepart, d.end_uf as "
                "endUfDepart, h.codMunicipio as codMunicHierarquia, h.end_uf as endUfHierarquia");
    b.addLeftJoin("cargos", "c", "c.codigo = p.codCargo");
    b.addLeftJoin("departamentos", "d", "d.codigo = p.codDepartamento");
    b.addLeftJoin("hierarquias", "h", "p.codHierarquia = h.codigo");
    b.addWhere("p.id = :P0");
    b.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
    auto q = b.CreateQuery(true);
    infoColaborador = {};
    if (!q->IsEmpty())
    {
        const auto s = [&](const char* c) { return q->FieldByName(c).AsString(); };
        infoColaborador.nome = s("nome");
        infoColaborador.codCargo = s("codCargo");
        infoColaborador.nomeCargo = s("nomeCargo");
        // The mask is applied when both mask and code exist; otherwise the raw code is shown.
        infoColaborador.codDepartamento = MASK_DEPARTAMENTO().empty() || s("codDepartamento").empty()
                                              ? s("codDepartamento")
                                              : FormatMaskText(MASK_DEPARTAMENTO(), s("codDepartamento"));
        infoColaborador.nomeDepartamento = s("nomeDepartamento");
        infoColaborador.dataAdmissao = q->FieldByName("dataAdmissao").AsDateTime();
        infoColaborador.idSindicato = static_cast<int>(q->FieldByName("idSindicato").AsInteger());
        // The department's municipality wins and the hierarchy's fills in when it is blank; the
        // state follows the same rule on its own. ValidarDataUtil uses both to find local
        // holidays.
        infoColaborador.codmunicipio =
            Trim(s("codMunicDepart")).empty() ? s("codMunicHierarquia") : s("codMunicDepart");
        infoColaborador.uf = Trim(s("endUfDepart")).empty() ? s("endUfHierarquia") : s("endUfDepart");
    }
    TQueryBuilder u(tabelaProcessada, "t");
    u.setFields("t.dataInicioAquisicao, t.dataFimAquisicao, t.dataInicioGozo, t.dataFimGozo, t.numDiasGozo");
    u.addWhere("t.idPessoa = :P0");
    u.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
    // With the limit of one row this picks the newest acquisition period and, within it, the
    // newest start of vacation.
    u.setOrderBy("t.dataInicioAquisicao desc, t.dataInicioGozo desc, t.dataFimAquisicao, t.dataFimGozo");
    u.setLimit(1);
    auto ultima = u.CreateQuery(true);
    infoPeriodoAnt = {};
    if (!ultima->IsEmpty())
    {
        const auto dt = [&](const char* c) {
            return ultima->FieldByName(c).IsNull() ? TDateTime() : DateOf(ultima->FieldByName(c).AsDateTime());
        };
        infoPeriodoAnt.dataInicioAquisicao = dt("dataInicioAquisicao");
        infoPeriodoAnt.dataFimAquisicao = dt("dataFimAquisicao");
        infoPeriodoAnt.dataInicioGozo = dt("dataInicioGozo");
        infoPeriodoAnt.dataFimGozo = dt("dataFimGozo");
        infoPeriodoAnt.numDiasGozo = ultima->FieldByName("numDiasGozo").AsFloat();
    }
}

// Gathers the person's movements in the whole month of fMes and fAno, for example 01/02/2024 to
// 29/02/2024, one per line. Both must form a valid month, which the callers check first because
// EncodeDate needs it.
void TPlanejamentoFeriasRecessoCadastro::movimentacoesMes(std::string& texto, bool& demitido) const
{
    TConexaoLease conexao = wPoolConexao().obter(false);
    const TDateTime inicio = EncodeDate(fAno, fMes, 1);
    TRecMovimentacoes m = movimentacoesColaboradorPeriodo(*conexao, fIDPessoa, "", inicio,
                                                          EncodeDate(fAno, fMes, DaysInAMonth(fAno, fMes)));
    demitido = m.demitido;
    texto.clear();
    if (m.movimentacoes)
        for (int i = 0; i < m.movimentacoes->Count(); ++i)
            texto += (texto.empty() ? "" : "\n") + m.movimentacoes->Strings(i);
}

// Uses the month and year in the row, not fMes and fAno; when they do not form a valid month the
// start date is left as it was.
void TPlanejamentoFeriasRecessoCadastro::InicioNoPrimeiroDia()
{
    const int mes = static_cast<int>(campo("mes").AsInteger()), ano = static_cast<int>(campo("ano").AsInteger());
    if (mes >= 1 && mes <= 12 && ano > 0)
        campo("dataInicioGozo").setAsDateTime(EncodeDate(ano, mes, 1));
}

// Sets the month up to which avos are counted: the plan's own month, or twelve months after the
// end of the acquisition period in the first planned row. An end of 31/03/2024 gives March 2025.
void TPlanejamentoFeriasRecessoCadastro::LimiteAvos()
{
    mesAvos = fMes;
    anoAvos = fAno;
    if (!qrPlanejamentos || qrPlanejamentos->IsEmpty())
        return;
    qrPlanejamentos->First();
    if (qrPlanejamentos->FieldByName("dataFimAquisicao").IsNull())
        return;
    const TDateTime limite = IncMonth(qrPlanejamentos->FieldByName("dataFimAquisicao").AsDateTime(), 12);
    mesAvos = MonthOf(limite);
    anoAvos = YearOf(limite);
}

// Answers the acquisition start of the first planned row when that row's payroll month comes
// before the current plan's, else the zero date. For a plan of 5/2024, a first row of 2/2024 gives
// its date and one of 5/2024 gives none.
TDateTime TPlanejamentoFeriasRecessoCadastro::LimiarPeriodos() const
{
    if (!qrPlanejamentos || qrPlanejamentos->IsEmpty())
        return TDateTime();
    qrPlanejamentos->First();
    const int ano = static_cast<int>(qrPlanejamentos->FieldByName("ano").AsInteger());
    const int mes = static_cast<int>(qrPlanejamentos->FieldByName("mes").AsInteger());
    if (ano < fAno || (ano == fAno && mes < fMes))
        return DateOf(qrPlanejamentos->FieldByName("dataInicioAquisicao").AsDateTime());
    return TDateTime();
}

// Checks the competence, the month and the message switch before querying, since without them
// there is nothing to ask. A dismissal is not treated apart here; ValidarComum turns it into an
// error.
void TPlanejamentoFeriasRecessoCadastro::PerguntarMovimentacoes(const std::string& sujeito)
{
    TCompetenciaFolha* competencia = getCompetenciaFolha();
    if (!competencia || !competencia->isDefined() || fMes < 1 || fMes > 12 || fAno < 1 || !fHabilitarMensagens)
        return;
    std::string texto;
    bool demitido = false;
    movimentacoesMes(texto, demitido);
    if (texto.empty())
        return;
    form.Perguntar(TPerguntaPlanejamento::Movimentacoes, {sujeito + " esteve ou está nas seguintes movimentações: \n " +
                                                          texto + " \n Continuar mesmo assim?"});
}

// ---- validation and posting

void TPlanejamentoFeriasRecessoCadastro::ValidarComum()
{
    erros.clear();
    avisos.clear();
    const auto erro = [&](const char* m) { erros.emplace_back(m); };
    const auto aviso = [&](const char* m) { avisos.emplace_back(m); };
    const int mes = vazio("mes") ? 0 : static_cast<int>(campo("mes").AsInteger());
    const int ano = vazio("ano") ? 0 : static_cast<int>(campo("ano").AsInteger());
    const TDateTime inicio = GetDataInicioGozo(), fimAquisicao = GetDataFimAquisicao(), aviso_ = GetDataAviso(),
                    retorno = GetDataRetorno();
    const int dias = GetDiasGozo();
    if (fIDPessoa <= 0)
        erro("Colaborador não selecionado ou inválido");
    if (mes == 0)
        erro("Mês para incluir na folha não informado");
    if (ano <= 0)
        erro("Ano não informado ou inválido");
    // Compares year and month, not days: a period ending 15/06/2024 warns for a plan of 5/2024 but
    // not for one of 6/2024.
    if (ano > 0 && fimAquisicao.value() > 0 &&
        (ano < YearOf(fimAquisicao) || (ano == YearOf(fimAquisicao) && mes < MonthOf(fimAquisicao))))
        aviso("Final da aquisição está maior que o mês de processamento");
    // Compares the stored amount rather than GetDiasGozo, whose truncation would let 30.5 pass as
    // 30. The accepted range is 1 to 30, both included.
    if (vazio("numDiasGozo") || campo("numDiasGozo").AsCurrency() < Currency(1) ||
        campo("numDiasGozo").AsCurrency() > Currency(30))
        erro("Dias de gozo inválido");
    // Companies under the public regime may start the vacation in a month other than the payroll
    // month.
    if (mes > 0 && ano > 0 && (MonthOf(inicio) != mes || YearOf(inicio) != ano) && !getRegimeEmpresa().isPublica())
        erro("O Período para processamento não corresponde com o início do gozo");
    if (YearOf(inicio) < ano)
        erro(EhFerias() ? "Data de início das férias não pode ser menor que o ano de referência"
                        : "Data de início do recesso não pode ser menor que o ano de referência");
    if (GetDataInicioAquisicao().value() <= 0)
        erro("Data início de aquisição não informada");
    if (fimAquisicao.value() <= 0)
        erro("Data fim de aquisição não informada");
    if (fimAquisicao.value() > 0 && fimAquisicao >= inicio)
        aviso("Data início do gozo anterior ou igual ao fim do período aquisitivo");
    if (aviso_.value() <= 0)
        erro("Data do aviso não informada");
    if (inicio.value() > 0 && inicio <= aviso_)
        erro("Data do aviso deve ser menor que a data de início do gozo");
    // A notice on 01/03 with a start on 30/03 warns, while a start on 31/03, exactly 30 days
    // later, does not. A start on or before the notice is left to the error above.
    if (inicio > aviso_ && aviso_.value() > 0 && inicio < IncDay(aviso_, 30))
        aviso("Data do aviso menor que 30 dias para o início do gozo");
    if (retorno.value() <= 0)
        erro("Data de retorno não informada");
    // The last day off is the start plus days less one: 20 days from 01/07 end on 20/07, so a
    // return on 20/07 is refused and one on 21/07 accepted.
    if (inicio.value() > 0 && dias > 0 && retorno <= IncDay(inicio, dias - 1))
        erro("Data de retorno não pode estar dentro do período de gozo");
    encontrouPeriodo = true;
    if (TemAvos())
    {
        ProcessarAvos();
        encontrouPeriodo = GetIndexPeriodoAquisitivo(GetDataInicioAquisicao()) == -1;
        if (encontrouPeriodo)
            aviso("Não encontrado o período aquisitivo informado");
    }
    if (fIDPessoa > 0 && mes > 0 && ano > 0)
    {
        std::string texto;
        bool demitido = false;
        // movimentacoesMes reads the month from fMes and fAno, so the values of the row are put
        // there for the call and the former ones restored afterwards.
        const int mesAnterior = fMes, anoAnterior = fAno;
        fMes = mes;
        fAno = ano;
        movimentacoesMes(texto, demitido);
        fMes = mesAnterior;
        fAno = anoAnterior;
        if (demitido)
            erro("Colaborador está com movimentação definitiva (demitido) para o mês/ano de processamento");
    }
    {
        TQueryBuilder b("pessoas", "p");
        b.setFields("p.dataNascimento");
        b.addWhere("p.id = :P0");
        b.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
        auto q = b.CreateQuery(true);
        // Keeps the birth date and age for later use and raises no message here; a missing person
        // or birth date gives the zero date and age 0.
        dataNascColaborador = q->IsEmpty() || q->Fields(0).IsNull() ? TDateTime() : q->Fields(0).AsDateTime();
        idadeColaborador = dataNascColaborador.value() > 0 ? Idade(dataNascColaborador) : 0;
    }
    {
        TQueryBuilder b("rescisoes_aviso", "r");
        b.setFields("r.idPessoa");
        b.addWhere("r.idPessoa = :P0 and r.status = 'A'");
        b.setParameter(0, Variant(int64_t{fIDPessoa}), TFieldType::ftInteger);
        b.setLimit(1);
        if (!b.CreateQuery(true)->IsEmpty())
            aviso("Colaborador com aviso prévio cadastrado");
    }
}

// True means there is something to show, an error or a warning; the caller tells them apart by the
// two lists.
bool TPlanejamentoFeriasRecessoCadastro::ValidarInformacoes()
{
    ValidarComum();
    return !erros.empty() || !avisos.empty();
}

// Fills the fields that the user does not type and must run before Gravar, because after the post
// the row is closed and this method does nothing.
void TPlanejamentoFeriasRecessoCadastro::ProcessarInformacoes()
{
    if (!IsPlanejamentoAberto())
        return;
    // No manager is stored as null rather than as zero.
    if (fIdGestor < 1)
        campo("idGestor").Clear();
    else
        campo("idGestor").setAsInteger(fIdGestor);
    campo("dataHoraPlanejamento").setAsDateTime(getDataHoraServidor());
    campo("mes").setAsInteger(fMes);
}

// Posts the row without looking at erros, so the caller has to validate first; with no row open it
// does nothing.
void TPlanejamentoFeriasRecessoCadastro::Gravar()
{
    if (IsPlanejamentoAberto())
        fQrPlanejamento->Post();
}
