/*
 * Checks whether a person's entry into, removal from or exclusion from a punch group is allowed by
 * the periods, and records the change in the membership table and the pessoas record. The methods
 * share the object's fields: person, groups, dates, operation and the id lists that ValidarPeriodo
 * fills. For an entry, Inserir has to run before AtualizarDataFinal, which uses the id it stored.
 * SetNovoPeriodoPessoas is a separate path that loads a group's members and has Atualizar bring
 * each pessoas record into line.
 */
#include "uValidacaoLancamentoGrupoBatimento.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "CustomQuery.h"
#include "Formatacao.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Util.h"
#include "Variant.h"
#include "uExceptions.h"
#include "uSqlPonto.h"
#include "uSqlRels.h"

namespace
{
// The builder's statement (with the user's data-access restriction) on the object's connection, the named dates
// bound; opened by the caller.
std::unique_ptr<TExADOQuery> montar(TADOConnection& conexao, TQueryBuilder& b,
                                    const std::vector<std::pair<std::string, TDateTime>>& datas)
{
    auto q = std::make_unique<TExADOQuery>();
    q->setConnection(&conexao);
    q->setSQL(b.getInstruction());
    for (const auto& [nome, data] : datas)
        atribuirParametro(q->Parameters(), nome, Variant(data));
    return q;
}

std::unique_ptr<TExADOQuery> abrir(TADOConnection& conexao, TQueryBuilder& b,
                                   const std::vector<std::pair<std::string, TDateTime>>& datas)
{
    auto q = montar(conexao, b, datas);
    q->Open();
    return q;
}

std::string juntarIds(const std::vector<int>& ids)
{
    std::string r;
    for (int id : ids)
        r += (r.empty() ? "" : ",") + std::to_string(id);
    return r;
}

bool sim(TField& f)
{
    return Trim(f.AsString()) == "1";
}
} // namespace

TValidacaoLancamentoGrupoBatimento::TValidacaoLancamentoGrupoBatimento(TADOConnection& conexao, int pIDPessoa)
    : fConexao(conexao), idPessoa(pIDPessoa)
{
}

void TValidacaoLancamentoGrupoBatimento::SetIDGrupoBatimentoLancamento(const std::string& pID)
{
    if (!Trim(pID).empty())
        idGrupoBatimentoLancamento = static_cast<int>(StrToInt(Trim(pID)));
}

std::string TValidacaoLancamentoGrupoBatimento::GetIDsPeriodosProcessados() const
{
    return juntarIds(IDsPeriodosProcessados);
}
std::string TValidacaoLancamentoGrupoBatimento::GetIDsPeriodosPessoasProcessados() const
{
    return juntarIds(IDsColabsProcessados);
}

void TValidacaoLancamentoGrupoBatimento::SetObjGrupoBatimento(TDateTime dataReferencia)
{
    const auto q = consultaGrupoBatimento(dataReferencia);
    q->Open();
    lerObjGrupoBatimento(*q);
}

std::unique_ptr<TExADOQuery> TValidacaoLancamentoGrupoBatimento::consultaGrupoBatimento(TDateTime dataReferencia)
{
    TQueryBuilder b("pt_grupos_batimentos_pessoas", "gp", true);
    b.setFields("gp.idGrupoBatimento, gb.nome, gb.tipoGrupo");
    b.addLeftJoin("pt_grupos_batimentos", "gb", "gb.id = gp.idGrupoBatimento");
    b.addLeftJoin("pessoas", "p", "p.id = gp.idPessoa");
    // The membership is looked up at the later of reference and admission: with an admission on
    // 10/03, a reference of 01/03 finds the group of 10/03. A missing admission makes the date
    // null, the comparisons fail and no row comes back.
    const std::string ref = maiorData("cast( :pDataRef as date )", "p.dataAdmissao");
    b.addWhere("gp.idPessoa = " + std::to_string(idPessoa));
    b.addWhere("and gp.dataInicio <= " + ref);
    b.addWhere("and ( gp.dataFim is null or gp.dataFim >= " + ref + " )");
    b.setOrderBy("gp.idPessoa, gp.dataInicio");
    return montar(fConexao, b, {{"pDataRef", DateOf(dataReferencia)}});
}

void TValidacaoLancamentoGrupoBatimento::lerObjGrupoBatimento(TDataSet& q)
{
    // A fresh object each time, so a date without a membership does not keep the group read
    // before. Of several rows the one with the earliest dataInicio counts.
    oGrupoBatimento = std::make_unique<TGrupoBatimento>();
    if (!q.IsEmpty())
    {
        q.First();
        oGrupoBatimento->SetID(static_cast<int>(q.FieldByName("idGrupoBatimento").AsInteger()));
        oGrupoBatimento->SetNome(q.FieldByName("nome").AsString());
        oGrupoBatimento->SetTipo(q.FieldByName("tipoGrupo").AsString());
    }
}

namespace
{
// Expects the alias p for the membership table and a parameter P0. Start and end day both count,
// and a null dataFim means still open.
const char* const kCobreData = "(((cast( :P0 as date ) between p.dataInicio and p.dataFim) and (p.dataFim is not "
                               "null)) or ((cast( :P0 as date ) >= p.dataInicio) and (p.dataFim is null)))";
}

int TValidacaoLancamentoGrupoBatimento::GetIDGrupoBatimento(TDateTime dataReferencia)
{
    TADOQuery q(&fConexao);
    q.setSQL(std::string("select g.id from pt_grupos_batimentos_pessoas p left join pt_grupos_batimentos g on g.id = "
                         "p.idGrupoBatimento where p.idPessoa = ") +
             std::to_string(idPessoa) + " and " + kCobreData);
    atribuirParametro(q.Parameters(), "P0", Variant(DateOf(dataReferencia)));
    q.Open();
    // 0 stands for no membership and also for more than one on the same day, so overlapping
    // memberships give no arbitrary group.
    return q.RecordCount() == 1 ? static_cast<int>(q.FieldByName("id").AsInteger()) : 0;
}

// Unlike GetIDGrupoBatimento, this carries the user's data-access restriction and takes the first
// of several memberships, so the two can differ for the same day.
std::string TValidacaoLancamentoGrupoBatimento::GetNomeGrupoBatimento(TDateTime dataReferencia, bool mostrarID)
{
    TQueryBuilder b("pt_grupos_batimentos_pessoas", "p", true);
    b.setFields("g.id, g.nome");
    b.addLeftJoin("pt_grupos_batimentos", "g", "g.id = p.idGrupoBatimento");
    b.addWhere("p.idPessoa = " + std::to_string(idPessoa) + " and " + kCobreData);
    const auto q = abrir(fConexao, b, {{"P0", DateOf(dataReferencia)}});
    if (q->IsEmpty())
        return "";
    q->First();
    return mostrarID ? "ID: " + q->FieldByName("id").AsString() + " - " + q->FieldByName("nome").AsString()
                     : q->FieldByName("nome").AsString();
}

// An individual launch collects the text in erros, a collective one in avisos with a prefix; with
// another tipoLancamento the text is dropped.
void TValidacaoLancamentoGrupoBatimento::AddMensagem(const std::string& mensagem)
{
    if (tipoLancamento == tlIndividual)
        erros.push_back(mensagem);
    else if (tipoLancamento == tlColetivo)
        avisos.push_back("Colaborador não processado: " + mensagem);
}

// dataFim is held as text and parsed at each use. A removal cannot go on without a date, hence the
// exception; AtualizarGrupoBatimento parses it by itself for an exclusion, where having no date is
// a valid case.
TDateTime TValidacaoLancamentoGrupoBatimento::dataFimComoData() const
{
    TDateTime d;
    if (!TryStrToDate(Trim(dataFim), d))
        throw EKV9Exception("Data final inválida: " + dataFim);
    return DateOf(d);
}

// Works in two passes: first the periods that have a row for the person, then those of the group
// itself, so a period the person is not yet in is checked too. The first closed or blocked one
// ends the check with false. On success the lists hold the processed periods met on the way.
bool TValidacaoLancamentoGrupoBatimento::ValidarPeriodo(bool exibirMSG)
{
    IDsPeriodosProcessados.clear();
    IDsColabsProcessados.clear();
    std::string grupos;
    // An inclusion looks at the current group and the one being entered, an exclusion at the
    // current and the previous one; otherwise only the current group counts.
    if (tipoOperacao == toInclusao)
        grupos = "( " + std::to_string(idGrupoBatimentoAtual) + "," + std::to_string(idGrupoBatimentoLancamento) + " )";
    else if (tipoOperacao == toExclusao)
        grupos = "( " + std::to_string(idGrupoBatimentoAtual) + "," + std::to_string(idGrupoBatimentoAnterior) + " )";

    // Each refusal goes through here, so after a false both lists are empty instead of filled up
    // to the period that stopped the check.
    const auto recusar = [&](const std::string& mensagem) {
        if (exibirMSG)
            msgAlerta(mensagem);
        AddMensagem(mensagem);
        IDsPeriodosProcessados.clear();
        IDsColabsProcessados.clear();
        return false;
    };
    const std::string exclusao = std::string("Exclusão inválida!") + '\r';

    TQueryBuilder b("pt_periodos", "pr", true);
    b.setFields("pr.id pr_id, pr.fechado pr_fechado, pr.bloqueado pr_bloqueado, pr.processado pr_processado, "
                "p.nome p_nomePessoa, pe.id pe_id, pe.processado pe_processado, pe.bloqueado pe_bloqueado");
    b.addLeftJoin("pt_periodos_pessoas", "pe", "pe.idPeriodo = pr.id");
    b.addLeftJoin("pessoas", "p", "p.id = pe.idPessoa");
    b.addWhere("pe.idPessoa = " + std::to_string(idPessoa));
    b.addWhere(grupos.empty() ? "and pr.idGrupoBatimento = " + std::to_string(idGrupoBatimentoAtual)
                              : "and pr.idGrupoBatimento in " + grupos);
    TDateTime data = dataInicio;
    if (tipoOperacao == toInclusao)
        b.addWhere("and (cast( :P0 as date ) >= pr.dataInicio and cast( :P0 as date ) <= pr.dataFim)");
    else if (tipoOperacao == toRemocao)
    {
        // The comparison is strict: leaving on 31/03 does not touch a period that ends on 31/03,
        // while leaving on 30/03 does.
        b.addWhere("and (cast( :P0 as date ) < pr.dataFim)");
        data = dataFimComoData();
    }
    else
        b.addWhere("and (cast( :P0 as date ) <= pr.dataFim)");
    b.setOrderBy("pr.dataInicio");
    const auto q = abrir(fConexao, b, {{"P0", data}});
    for (q->First(); !q->Eof(); q->Next())
    {
        const std::string nome = q->FieldByName("p_nomePessoa").AsString() + " - ";
        if (sim(q->FieldByName("pr_fechado")) || sim(q->FieldByName("pr_bloqueado")))
            return recusar(
                nome + (tipoOperacao == toInclusao ? "Data da início encontra-se dentro um período fechado/bloqueado."
                        : tipoOperacao == toRemocao
                            ? "Data da remoção encontra-se dentro de um período fechado/bloqueado"
                            : exclusao + "Motivo: Existe um período do ponto fechado/bloqueado para este grupo de "
                                         "batimento."));
        if (sim(q->FieldByName("pe_bloqueado")))
            return recusar(
                nome + (tipoOperacao == toInclusao
                            ? "Não é possível realizar o lançamento pois o ponto do colaborador econtra-se bloqueado."
                        : tipoOperacao == toRemocao
                            ? "Não é possível realizar a remoção pois o ponto do colaborador econtra-se bloqueado."
                            : exclusao + "Motivo: O ponto do colaborador encontra-se bloqueado para este período neste "
                                         "grupo de batimentos."));
        // A row can add to both lists: this one takes ids of pt_periodos, the next ids of
        // pt_periodos_pessoas.
        if (sim(q->FieldByName("pr_processado")))
            IDsPeriodosProcessados.push_back(static_cast<int>(q->FieldByName("pr_id").AsInteger()));
        if (sim(q->FieldByName("pe_processado")))
            IDsColabsProcessados.push_back(static_cast<int>(q->FieldByName("pe_id").AsInteger()));
    }
    if (tipoOperacao == toExclusao)
        return true;

    // This query asks for no row of the person. A processed period met in the first pass is added
    // again, so IDsPeriodosProcessados can hold an id twice.
    TQueryBuilder b2("pt_periodos", "", true);
    b2.setFields("id, fechado, bloqueado, processado");
    b2.addWhere("idGrupoBatimento = " +
                std::to_string(tipoOperacao == toRemocao ? idGrupoBatimentoAtual : idGrupoBatimentoLancamento));
    if (tipoOperacao == toInclusao)
        b2.addWhere("and (cast( :P0 as date ) >= dataInicio and cast( :P0 as date ) <= dataFim)");
    else if (tipoOperacao == toRemocao)
        b2.addWhere("and (cast( :P0 as date ) < dataFim)");
    b2.setOrderBy("dataInicio");
    const auto q2 = abrir(fConexao, b2, {{"P0", data}});
    for (q2->First(); !q2->Eof(); q2->Next())
    {
        if (sim(q2->FieldByName("fechado")) || sim(q2->FieldByName("bloqueado")))
            return recusar(
                tipoOperacao == toInclusao  ? "Data da início encontra-se dentro em um período fechado/bloqueado."
                : tipoOperacao == toRemocao ? "Data da remoção encontra-se dentro de um período fechado/bloqueado"
                                            : "");
        if (sim(q2->FieldByName("processado")))
            IDsPeriodosProcessados.push_back(static_cast<int>(q2->FieldByName("id").AsInteger()));
    }
    return true;
}

void TValidacaoLancamentoGrupoBatimento::Inserir()
{
    TADOQuery q(&fConexao);
    q.setSQL("insert into pt_grupos_batimentos_pessoas (idPessoa, idGrupoBatimento, dataInicio) values (:p, :g, :d) "
             "returning id");
    q.ParamByName("p").setValue(Variant(static_cast<int64_t>(idPessoa)));
    q.ParamByName("g").setValue(Variant(static_cast<int64_t>(idGrupoBatimentoLancamento)));
    q.ParamByName("d").setValue(Variant(dataInicio));
    // The insert returns the new id, so it is opened like a query instead of executed.
    q.Open();
    idLancamento = static_cast<int>(q.FieldByName("id").AsInteger());
}

// Closes the person's open memberships: for a new one starting on 10/05 the others end on 09/05,
// and on a removal they end on dataFim itself. The new row is open as well, so its id has to be
// known and left out, or it would end before it begins.
void TValidacaoLancamentoGrupoBatimento::AtualizarDataFinal()
{
    TADOQuery q(&fConexao);
    std::string sql =
        "update pt_grupos_batimentos_pessoas p set dataFim = :d where p.idPessoa = " + std::to_string(idPessoa) +
        " and (p.dataFim is null)";
    if (tipoOperacao != toRemocao)
        sql += " and (p.id <> " + std::to_string(idLancamento) + ")";
    q.setSQL(sql);
    q.ParamByName("d").setValue(
        Variant(tipoOperacao == toRemocao ? dataFimComoData() : TDateTime(dataInicio.value() - 1)));
    q.ExecSQL();
}

// Without a processing origin, the pessoas record changes only if the event's date falls in the
// person's earliest open and unblocked period: with 01/05 to 31/05 open, an inclusion on 10/05 is
// written and one on 10/06 is not.
void TValidacaoLancamentoGrupoBatimento::AtualizarGrupoBatimento()
{
    const auto gravar = [&](int grupo) {
        TADOQuery u(&fConexao);
        u.setSQL("update pessoas set idGrupoBatimento = :g where id = " + std::to_string(idPessoa));
        // A group of 0 or less is stored as null; the type is set explicitly because a null does
        // not show one.
        u.ParamByName("g").setValue(grupo > 0 ? Variant(static_cast<int64_t>(grupo)) : Variant::Null());
        u.ParamByName("g").setDataType(TFieldType::ftInteger);
        u.ExecSQL();
    };
    // With a processing origin the group is written at once, without regard to periods or
    // tipoOperacao.
    if (origemProcessamento != opNenhuma)
    {
        gravar(idGrupoBatimentoAtual);
        return;
    }
    TADOQuery q(&fConexao);
    q.setSQL("select p.dataInicio, p.dataFim from pt_periodos p left join pt_periodos_pessoas pp on pp.idPeriodo = "
             "p.id where (p.fechado = '0') and (p.bloqueado = '0') and (pp.bloqueado = '0') and pp.idPessoa = "
             ":pIdPessoa order by p.dataInicio ASC limit 1");
    q.ParamByName("pIdPessoa").setValue(Variant(static_cast<int64_t>(idPessoa)));
    q.Open();
    TADOQuery pessoa(&fConexao);
    pessoa.setSQL("select id from pessoas where id = " + std::to_string(idPessoa));
    pessoa.Open();
    if (q.IsEmpty() || pessoa.RecordCount() != 1)
        return;
    const TDateTime ini = q.FieldByName("dataInicio").AsDateTime(), fim = q.FieldByName("dataFim").AsDateTime();
    const auto dentro = [&](TDateTime d) { return d >= ini && d <= fim; };
    if (tipoOperacao == toInclusao)
    {
        if (dentro(dataInicio))
            gravar(idGrupoBatimentoLancamento);
    }
    else if (tipoOperacao == toRemocao)
    {
        if (dentro(dataFimComoData()))
            gravar(idGrupoBatimentoAtual);
    }
    else if (tipoOperacao == toExclusao)
    {
        TDateTime d;
        // Text that is no date clears the person's group; with a date, the current group is
        // written only if that day lies in the open period.
        if (!TryStrToDate(Trim(dataFim), d))
            gravar(0);
        else if (dentro(DateOf(d)))
            gravar(idGrupoBatimentoAtual);
    }
}

// Loads the people who are in the group on pDataFim together with their group on the day after. An
// open membership simply goes on; for one with an end date, the group covering the next day is
// looked up. With pDataFim 31/05 and a membership in group 7 from 01/06, the future group is 7.
void TValidacaoLancamentoGrupoBatimento::SetNovoPeriodoPessoas(TDateTime pDataFim, int pIDGrupoBatimento,
                                                               TOrigemProcessamento pOrigemProc)
{
    dataFim = FormatDateTime("dd/mm/yyyy", pDataFim);
    idGrupoBatimentoAtual = pIDGrupoBatimento;
    origemProcessamento = pOrigemProc;
    TADOQuery q(&fConexao);
    q.setSQL("select gb1.idPessoa as id, p.idGrupoBatimento as idGrupoCadastro, case when gb1.dataFim is null then "
             "gb1.idGrupoBatimento else gb2.idGrupoBatimento end as idGrupoFuturo "
             "from pt_grupos_batimentos_pessoas gb1 left join pessoas p on p.id = gb1.idPessoa "
             "left join ( select gb.idPessoa, gb.idGrupoBatimento from pt_grupos_batimentos_pessoas gb where "
             "cast( :pDataFutura as date ) between gb.dataInicio and coalesce( gb.dataFim, cast( :pDataFutura as "
             "date ) ) ) gb2 on gb2.idPessoa = gb1.idPessoa "
             "where cast( :pDataFim as date ) between gb1.dataInicio and coalesce( gb1.dataFim, cast( :pDataFim as "
             "date ) ) and gb1.idGrupoBatimento = :pIdGrupoBatimento order by gb1.idPessoa");
    atribuirParametro(q.Parameters(), "pDataFutura", Variant(TDateTime(DateOf(pDataFim).value() + 1)));
    atribuirParametro(q.Parameters(), "pDataFim", Variant(DateOf(pDataFim)));
    q.ParamByName("pIdGrupoBatimento").setValue(Variant(static_cast<int64_t>(pIDGrupoBatimento)));
    q.Open();
    membros.clear();
    // The rows are all read before any update starts; -1 marks a person with no group on the next
    // day.
    for (q.First(); !q.Eof(); q.Next())
        membros.push_back({static_cast<int>(q.FieldByName("id").AsInteger()),
                           static_cast<int>(q.FieldByName("idGrupoCadastro").AsInteger()),
                           q.FieldByName("idGrupoFuturo").IsNull()
                               ? -1
                               : static_cast<int>(q.FieldByName("idGrupoFuturo").AsInteger())});
    Atualizar();
}

void TValidacaoLancamentoGrupoBatimento::Atualizar()
{
    // Kept in a local because the loop overwrites idGrupoBatimentoAtual, which may be the
    // reference itself.
    const int referencia = origemProcessamento == opNenhuma ? idGrupoBatimentoLancamento : idGrupoBatimentoAtual;
    // With reference 5, a future group 7 is passed on as 7. Without a future group, a person with
    // 5 in pessoas is left alone, while one with another group there gets 0, which gravar stores
    // as null.
    for (const auto& m : membros)
        if ((m.idGrupoFuturo >= 0 && m.idGrupoFuturo != referencia) || referencia != m.idGrupoCadastro)
        {
            // AtualizarGrupoBatimento works on the object's fields, so these two are replaced for
            // each member and keep the last one's values afterwards.
            idPessoa = m.idPessoa;
            idGrupoBatimentoAtual = m.idGrupoFuturo < 0 ? 0 : m.idGrupoFuturo;
            AtualizarGrupoBatimento();
        }
    membros.clear();
}
