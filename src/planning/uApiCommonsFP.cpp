/*
 * Lists the team members of a manager who are close to completing a vacation entitlement. The
 * current payroll competence supplies the month, the year and the last day that the statement
 * filters by, and the rows are copied into a dataset that the caller owns.
 */
#include "uApiCommonsFP.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "Util.h"
#include "uApiCommonsDataSet.h"
#include "uCompetenciaFolha.h"
#include "uPoolConexao.h"

namespace
{
// The twelfths are payroll's, read as it left them; a vacation of the period with a balance left was partly taken.
const char* const SQL_VENCIMENTO_FERIAS =
    "select case when coalesce((select sum(coalesce(f.saldo, 0)) from ferias f where f.idPessoa = n.idPessoa and "
    "f.dataInicioAquisicao = n.InicioPeriodoAquisitivo and f.dataFimAquisicao = n.FimPeriodoAquisitivo), 0) > 0 then "
    "'SIM' end as status, n.idPessoa, n.matricula, n.nome, n.DataAdmissao, n.InicioPeriodoAquisitivo, "
    "n.FimPeriodoAquisitivo, n.AVOS, n.INICIOGOZO from (select distinct a.*, (select max(f.dataInicioGozo) from ferias "
    "f where f.idPessoa = a.idPessoa and f.dataInicioAquisicao = a.InicioPeriodoAquisitivo and f.dataFimAquisicao = "
    "a.FimPeriodoAquisitivo) as INICIOGOZO from (select ppa.idPessoa, p.codigo as matricula, p.nome, p.dataAdmissao "
    "as DataAdmissao, min(ppa.dataIni) as InicioPeriodoAquisitivo, min(ppa.dataIni) + interval '12 months' - "
    "interval '1 day' as FimPeriodoAquisitivo, sum(ppa.avos) as AVOS from pessoas_periodos_aquisitivos ppa left join "
    "pessoas p on p.id = ppa.idPessoa where p.inativo = '0' and ppa.mes = :mes and ppa.ano = :ano and p.tipoPessoa "
    "in ('F', 'S') and not exists (select 1 from pessoas_movimentacoes pm join tabela_movimentacoes tm on tm.codigo "
    "= pm.codMovimentacao where pm.idPessoa = p.id and tm.caracteristica = 'R' and pm.dataFinal is null and "
    "pm.dataInicial <= :ultimoDia) and p.id in (select ev.id from equipes_v ev where ev.idGestor = :gestor and ev.id "
    "<> ev.idGestor and ev.inativo <> '1') group by ppa.idPessoa, p.tipoPessoa, p.codigo, p.nome, p.dataAdmissao, "
    "p.inativo, ppa.mes, ppa.ano having sum(ppa.avos) >= 10) a) n order by n.AVOS desc, n.nome";
} // namespace

// The twelfths of a person's rows in the competence are added up, and the period starts at the
// earliest of their dates. It ends 12 months later less one day, so a start on 10/05/2022 gives
// 09/05/2023.
std::unique_ptr<TDataSet> TApiCommonsFP::getColaboradoresVencimentoFerias(int idGestor)
{
    TCompetenciaFolha competencia(TCompetenciaFolha::TCarregar{0});
    // Both the id and the month must be positive, because the month goes on to EncodeDate below.
    const bool aberta = competencia.getId() > 0 && competencia.getMes() > 0;
    TConexaoLease conexao = wPoolConexao().obter(false);
    TExADOQuery q(conexao.get());
    q.setSQL(SQL_VENCIMENTO_FERIAS);
    // Without an open competence the statement still runs, for a month that holds no twelfths.
    q.ParamByName("mes").setValue(Variant(aberta ? competencia.getMes() : 0));
    q.ParamByName("ano").setValue(Variant(aberta ? competencia.getAno() : 0));
    // A leave without an end hides the person only if it began by this day. For February 2023 it
    // is 28/02/2023.
    q.ParamByName("ultimoDia").setValue(
        Variant(aberta ? UltimoDiaDoMes(EncodeDate(competencia.getAno(), competencia.getMes(), 1)) : TDateTime()));
    q.ParamByName("gestor").setValue(Variant(idGestor));
    q.Open();
    auto copia = std::make_unique<TDataSet>();
    // The query and the leased connection both end with this method, so the caller is given a
    // separate dataset instead of the query.
    TDataSetCommons::CloneDataSet(q, *copia);
    return copia;
}
