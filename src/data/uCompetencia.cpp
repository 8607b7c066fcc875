/*
 * Holds one month of the calendar, loads it from the database and answers whether it has history
 * rows or an open process. Loads go through the setters, which drop the remembered answers when
 * id, month or year changes. carregarComHistorico reads both answers together with the month, so
 * that hasDadosHistoricos and temProcessoAberto can later reply without another query.
 */
#include "uCompetencia.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "funcoes.h"
#include "funcoesBanco.h"
#include "uTabelasHistoricas.h"

#include <cstdio>

void TCompetencia::esquecerRespostas()
{
    // fDadosHistoricos keeps its old value, which means nothing until this flag is true again.
    fHistoricoConsultado = false;
    fProcessoAbertoLido.reset();
}

void TCompetencia::setId(int32_t valor)
{
    if (valor != id)
        esquecerRespostas();
    id = valor;
}

void TCompetencia::setMes(uint8_t valor)
{
    if (valor != mes)
        esquecerRespostas();
    mes = valor;
}

void TCompetencia::setAno(uint16_t valor)
{
    if (valor != ano)
        esquecerRespostas();
    ano = valor;
}

void TCompetencia::setMesAno(uint8_t novoMes, uint16_t novoAno)
{
    setMes(novoMes);
    setAno(novoAno);
}

namespace
{
// Zero padding gives year and month a fixed width, so for four-digit years the order of the texts
// is the order of the months.
std::string anoMes(int ano, int mes)
{
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.4d%.2d", ano, mes);
    return texto;
}
} // namespace

std::string TCompetencia::getAnoMes() const
{
    return anoMes(ano, mes);
}

std::string TCompetencia::getAnoMesAnterior() const
{
    // Month 0, as in an undefined competence, is treated like January.
    return mes <= 1 ? anoMes(ano - 1, 12) : anoMes(ano, mes - 1);
}

TDateTime TCompetencia::getDataInicial() const
{
    return EncodeDate(ano, mes, 1);
}

TDateTime TCompetencia::getDataFinal() const
{
    // Built on the virtual getDataInicial, so a derived class that moves the start also moves the
    // month whose end is returned.
    return EndOfTheMonth(getDataInicial());
}

std::string TCompetencia::getDescricao() const
{
    if (mes < 1 || mes > 12)
        return "indefinida";
    return nomeMes(mes) + "/" + std::to_string(ano);
}

bool TCompetencia::isCompetenciaAtual(TADOConnection* /*conexao*/)
{
    return false;
}

bool TCompetencia::hasDadosHistoricos(const std::vector<std::string>* processos, TADOConnection* conexao)
{
    if (fHistoricoConsultado)
        return fDadosHistoricos;
    TExADOQuery q(conexao);
    q.addSQL("select count(*) qtd");
    q.addSQL("from " + TABELAS_HISTORICAS[0].tabelaHistorica);
    if (processos)
        q.addSQL("where " + getInWhere("hist_processo", icIn, *processos));
    else
        q.addSQL("where hist_processo = 'fol'");
    q.addSQL("and hist_ano = " + std::to_string(ano));
    q.addSQL("and hist_mes = " + std::to_string(mes));
    q.Open();
    fDadosHistoricos = q.FieldByName("qtd").AsInteger() > 0;
    // Set only after the query succeeded: if Open throws, the next call asks again.
    fHistoricoConsultado = true;
    return fDadosHistoricos;
}

void TCompetencia::carregar(int32_t idCompetencia, const std::string& tabelaProcessos, const std::string& condicaoExtra)
{
    fProcessoAbertoLido.reset(); // a load asks afresh
    std::unique_ptr<TExADOQuery> q;
    if (idCompetencia != 0)
    {
        TQueryBuilder builder("competencias");
        builder.addWhere("id=" + std::to_string(idCompetencia));
        q = builder.CreateQuery(true);
    }
    else
    {
        {
            TQueryBuilder builder(tabelaProcessos, "p");
            builder.setFields("c.Id, c.ano, c.mes");
            builder.addLeftJoin("competencias", "c", "c.id=p.idCompetencia");
            builder.addWhere("p.fechado='0'");
            if (!condicaoExtra.empty())
                builder.addWhere(condicaoExtra);
            // Several open rows of one month collapse into one, and the ordering puts the earliest
            // month first, where the cursor stands when the fields are read below.
            builder.setGroupBy("c.Id, c.ano, c.mes");
            builder.setOrderBy("c.ano, c.mes");
            q = builder.CreateQuery(true);
        }
        if (q->IsEmpty())
        {
            TQueryBuilder builder("competencias");
            builder.setOrderBy("ano, mes");
            q = builder.CreateQuery(true);
            int anoHoje = 0, mesHoje = 0, diaHoje = 0;
            DecodeDate(getDataHoraServidor(), anoHoje, mesHoje, diaHoje);
            // Locate leaves the cursor on today's month by the server's clock. If that month has
            // no row, the ordering makes Last the latest one: with 2023/11 and 2023/12 stored and
            // today in 2024/3, 2023/12 is loaded.
            if (!q->Locate("ano;mes", std::vector<Variant>{Variant(int64_t{anoHoje}), Variant(int64_t{mesHoje})}))
                q->Last();
        }
    }
    // Reached with no row when the given id does not exist or `competencias` is empty. Id 0 marks
    // the object as undefined.
    if (q->IsEmpty())
    {
        setId(0);
        setMesAno(0, 0);
        return;
    }
    setId(static_cast<int32_t>(q->FieldByName("id").AsInteger()));
    setMesAno(static_cast<uint8_t>(q->FieldByName("mes").AsInteger()),
              static_cast<uint16_t>(q->FieldByName("ano").AsInteger()));
}

void TCompetencia::carregarComHistorico(int32_t idCompetencia, const std::vector<std::string>* processos,
                                        const std::string& tabelaProcessos, TADOConnection& conexao)
{
    static const std::vector<std::string> folha{"fol"};
    TExADOQuery q(&conexao);
    // Both questions are subqueries tied to the row of `competencias`, so that row comes back even
    // when neither history nor an open process exists; joins could drop it or repeat it.
    q.addSQL("select c.id, c.ano, c.mes, case when exists (select 1 from " + TABELAS_HISTORICAS[0].tabelaHistorica +
             " h where " + getInWhere("h.hist_processo", icIn, processos ? *processos : folha) +
             " and h.hist_ano = c.ano and h.hist_mes = c.mes) then 1 else 0 end as comHistorico,");
    q.addSQL("case when exists (select 1 from " + tabelaProcessos +
             " p where p.idCompetencia = c.id and p.fechado = '0') then 1 else 0 end as processoAberto");
    q.addSQL("from competencias c where c.id = :id");
    q.ParamByName("id").setValue(Variant(int64_t{idCompetencia}));
    q.Open();
    if (q.IsEmpty())
    {
        setId(0);
        setMesAno(0, 0);
    }
    else
    {
        setId(static_cast<int32_t>(q.FieldByName("id").AsInteger()));
        setMesAno(static_cast<uint8_t>(q.FieldByName("mes").AsInteger()),
                  static_cast<uint16_t>(q.FieldByName("ano").AsInteger()));
    }
    // The answers must be stored after the setters ran, because a changed id, month or year makes
    // the setters forget them.
    fDadosHistoricos = !q.IsEmpty() && q.FieldByName("comHistorico").AsInteger() == 1;
    fHistoricoConsultado = true;
    // With no row nothing is stored here; temProcessoAberto replies for an undefined competence
    // before it looks at this value.
    if (!q.IsEmpty())
        fProcessoAbertoLido = q.FieldByName("processoAberto").AsInteger() == 1;
}

bool TCompetencia::temProcessoAberto(const std::string& tabelaProcessos, TADOConnection* conexao)
{
    if (!isDefined())
        return true;
    // This answer belongs to the table given to carregarComHistorico; tabelaProcessos and conexao
    // are not consulted here, so both calls must mean the same table.
    if (fProcessoAbertoLido)
        return *fProcessoAbertoLido;
    TQueryBuilder builder(tabelaProcessos, "p");
    if (conexao)
        builder.setConexaoInterna(conexao);
    builder.setFields("p.id");
    builder.addLeftJoin("competencias", "c", "c.id=p.idCompetencia");
    builder.addWhere("c.id = " + std::to_string(id));
    builder.addWhere("and p.fechado='0'");
    return !builder.CreateQuery(true)->IsEmpty();
}
