#include "uConsultaBancoHoras.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "Variant.h"
#include "funcoesBanco.h"
#include "uContextoPortal.h"
#include "uExceptions.h"
#include "uSqlRels.h"

namespace
{
void exigirLiterais(const std::string& lista)
{
    if (!listaLiteraisValida(lista))
        throw EKV9Exception("Lista de códigos inválida: " + lista);
}

std::string minutos(const std::string& expr)
{
    return "pck_kv9_ponto.centesimalToMinute( " + expr + " )";
}

std::string somaSe(const std::string& condicao, const std::string& valor)
{
    return "sum( case when " + condicao + " then " + minutos("coalesce( " + valor + ", 0 )") + " else 0 end )";
}

std::string texto(const std::string& expr)
{
    return "pck_kv9_ponto.minutesToTimeString( " + expr + " )";
}
} // namespace

TConsultaBancoHoras::TConsultaBancoHoras(TADOConnection& conexao, std::vector<std::string> idsBancoHoras,
                                         TDateTime dataInicio, TDateTime dataFim, TDateTime dataValidade)
    : fConexao(conexao), fIdsBancoHoras(std::move(idsBancoHoras)), fDataInicio(DateOf(dataInicio)),
      fDataFim(dataFim.isZero() ? contextoPortal().getDataHoraServidor() : DateOf(dataFim)),
      fDataValidade(DateOf(dataValidade))
{
}

TConsultaBancoHoras::TConsultaBancoHoras(TADOConnection& conexao, int idBancoHoras, TDateTime dataInicio,
                                         TDateTime dataFim, TDateTime dataValidade)
    : TConsultaBancoHoras(conexao, std::vector<std::string>{std::to_string(idBancoHoras)}, dataInicio, dataFim,
                          dataValidade)
{
}

std::unique_ptr<TConsultaBancoHoras> TConsultaBancoHoras::doBanco(TADOConnection& conexao, int idBancoHoras)
{
    TADOQuery q(&conexao);
    q.setSQL("select dataInicio, dataFim from pt_bancosHoras where id = :id");
    q.ParamByName("id").setValue(Variant(static_cast<int64_t>(idBancoHoras)));
    q.Open();
    if (q.IsEmpty())
        throw EKV9Exception("Banco de horas ID " + std::to_string(idBancoHoras) + " inexistente");
    return std::make_unique<TConsultaBancoHoras>(conexao, idBancoHoras, q.FieldByName("dataInicio").AsDateTime(),
                                                 q.FieldByName("dataFim").AsDateTime());
}

void TConsultaBancoHoras::setHierarquia(const std::string& inicial, const std::string& final)
{
    fHierarquiaInicial = inicial;
    fHierarquiaFinal = final;
}
void TConsultaBancoHoras::setHierarquiasIn(const std::string& codigos)
{
    exigirLiterais(codigos);
    fHierarquiasIn = codigos;
}
void TConsultaBancoHoras::setDepartamento(const std::string& inicial, const std::string& final)
{
    fDepartamentoInicial = inicial;
    fDepartamentoFinal = final;
}
void TConsultaBancoHoras::setDepartamentosIn(const std::string& codigos)
{
    exigirLiterais(codigos);
    fDepartamentosIn = codigos;
}
void TConsultaBancoHoras::setCargos(const std::string& inicial, const std::string& final)
{
    fCargoInicial = inicial;
    fCargoFinal = final;
}
void TConsultaBancoHoras::setCargosIn(const std::string& codigos)
{
    exigirLiterais(codigos);
    fCargosIn = codigos;
}
void TConsultaBancoHoras::setTiposPessoa(const std::string& tipos)
{
    exigirLiterais(tipos);
    fTiposPessoa = tipos;
}
void TConsultaBancoHoras::setGruposBatimentoIn(const std::string& ids)
{
    if (!listaInteirosValida(ids))
        throw EKV9Exception("Lista de grupos de batimento inválida: " + ids);
    fGruposBatimentoIn = ids;
}
void TConsultaBancoHoras::setEventoIn(const std::string& codigos)
{
    exigirLiterais(codigos);
    fEventosIn = codigos;
}
void TConsultaBancoHoras::setTipoDiaIn(const std::string& tipos)
{
    exigirLiterais(tipos);
    fTipoDiaIn = tipos;
}
void TConsultaBancoHoras::setDataReferencia(TDateTime data)
{
    fDataReferencia = DateOf(data);
}

// A range with both ends is between them; with only the first end it is an equality; with only the second end it
// filters nothing. An in-list wins over the range.
void TConsultaBancoHoras::faixa(std::vector<std::string>& conds, const std::string& coluna, const std::string& in,
                                const std::string& inicial, const std::string& final)
{
    const std::string lista = Trim(in), ini = Trim(inicial), fim = Trim(final);
    if (!lista.empty())
        conds.push_back(coluna + " in(" + lista + ")");
    else if (!ini.empty() && !fim.empty())
    {
        conds.push_back(coluna + " >= " + QuotedStr(ini));
        conds.push_back(coluna + " <= " + QuotedStr(fim));
    }
    else if (!ini.empty())
        conds.push_back(coluna + " = " + QuotedStr(ini));
}

void TConsultaBancoHoras::setWheresPessoas(TQueryBuilder& b, bool apenasAtivos)
{
    std::vector<std::string> conds;
    conds.push_back(apenasAtivos ? "(pe.inativo = '0')" : "(pe.inativo = '0' or mov.qtdHoras is not null)");
    if (fIdPessoa > 0)
        conds.push_back("pe.id = " + std::to_string(fIdPessoa));
    else
    {
        faixa(conds, "pe.codHierarquia", fHierarquiasIn, fHierarquiaInicial, fHierarquiaFinal);
        faixa(conds, "pe.codDepartamento", fDepartamentosIn, fDepartamentoInicial, fDepartamentoFinal);
        faixa(conds, "pe.codCargo", fCargosIn, fCargoInicial, fCargoFinal);
        if (!Trim(fTiposPessoa).empty())
            conds.push_back("pe.tipoPessoa in(" + Trim(fTiposPessoa) + ")");
        if (!Trim(fGruposBatimentoIn).empty())
            conds.push_back("gb.idGrupoBatimento in(" + Trim(fGruposBatimentoIn) + ")");
        else if (fIdGrupoBatimento > 0)
            conds.push_back("gb.idGrupoBatimento = " + std::to_string(fIdGrupoBatimento));
        if (fFunctionExtraWhere)
        {
            const std::string extra = Trim(fFunctionExtraWhere("pe", 0, b, true));
            if (!extra.empty())
                conds.push_back(extra);
        }
        if (!Trim(fFiltroExtra).empty())
            conds.push_back("(" + Trim(fFiltroExtra) + ")");
    }
    for (const auto& cnd : conds)
        b.addWhere(addAnd(b) + cnd);
}

void TConsultaBancoHoras::setWhereMovimentacao(TQueryBuilder& b, bool filtrarDataBanco, bool filtrarBanco)
{
    if (filtrarBanco)
        b.addWhere(addAnd(b) + (ExistsFiltroBH() ? getInWhere("mov.idBancoHoras", icIn, fIdsBancoHoras)
                                                 : std::string("mov.idBancoHoras = 0")));
    if (filtrarDataBanco)
        b.addWhere(addAnd(b) + (fDataFim.isZero() ? std::string("mov.dataBanco >= :D0")
                                                  : std::string("mov.dataBanco between :D0 and :D1")));
    if (!fDataValidade.isZero())
        b.addWhere(addAnd(b) + "mov.dataValidade <= :DV");
    if (!Trim(fEventosIn).empty())
        b.addWhere(addAnd(b) + "mov.eventoEntrada in(" + Trim(fEventosIn) + ")");
    else if (!Trim(fEvento).empty())
        b.addWhere(addAnd(b) + "mov.eventoEntrada = " + QuotedStr(Trim(fEvento)));
    if (!Trim(fTipoMovimentacao).empty())
        b.addWhere(addAnd(b) + "mov.tipoMovimentacao = " + QuotedStr(Trim(fTipoMovimentacao)));
    if (!Trim(fTipoDiaIn).empty())
        b.addWhere(addAnd(b) + "mov.tipoDia in(" + Trim(fTipoDiaIn) + ")");
    if (!fDataReferencia.isZero())
    {
        if (fFiltrarVencidos)
            b.addWhere(addAnd(b) + "mov.dataValidade <= :DR");
        else if (fQtdDiasVencer > 0)
            b.addWhere(addAnd(b) + "( (mov.dataValidade > :DR) and ( (mov.dataValidade - :DR) = " +
                       std::to_string(fQtdDiasVencer) + ") )");
    }
}

// The punch-group filters name the membership in force on the movement's day.
void TConsultaBancoHoras::joinGrupo(TQueryBuilder& b) const
{
    if (!Trim(fGruposBatimentoIn).empty() || fIdGrupoBatimento > 0)
        b.addLeftJoin("pt_grupos_batimentos_pessoas", "gb",
                      "gb.idPessoa = pe.id and gb.dataInicio <= mov.dataBanco and ( gb.dataFim is null or "
                      "gb.dataFim >= mov.dataBanco )");
}

std::unique_ptr<TExADOQuery> TConsultaBancoHoras::getQueryResumoPagtoFolha(TTipoResumoExtrato tipoResumo,
                                                                           const std::string& aliasCampoChave)
{
    std::string chave;
    switch (tipoResumo)
    {
    case TTipoResumoExtrato::treColaborador:
        chave = "pe.id";
        break;
    case TTipoResumoExtrato::treDepartamento:
        chave = "substr(pe.codDepartamento, 1, " + std::to_string(fTamanhoDepartamento) + ")";
        break;
    case TTipoResumoExtrato::treHierarquia:
        chave = "pe.codHierarquia";
        break;
    case TTipoResumoExtrato::treBancoHoras:
        chave = "mov.idBancoHoras";
        break;
    }
    TQueryBuilder b("pt_bh_movimentacoes", "mov");
    b.setConexaoInterna(&fConexao);
    b.addLeftJoin("fp_processos", "fp", "fp.id = mov.idProcessoPagto");
    b.addLeftJoin("competencias", "co", "co.id = fp.idCompetencia");
    b.addLeftJoin("pessoas", "pe", "pe.id = mov.idPessoa");
    joinGrupo(b);
    b.setFields(chave + " " + aliasCampoChave + ", co.ano anoFolha, co.mes mesFolha, sum( " +
                minutos("( mov.qtdhoraspagas / case when mov.coeficientesaida = 0 then 1 else mov.coeficientesaida "
                        "end ) * mov.coeficiente") +
                " ) qtdHorasPagar, sum( " + minutos("mov.qtdhoraspagas") + " ) qtdHorasPagas");
    setWheresPessoas(b, false);
    setWhereMovimentacao(b, fPagamentoFuturo, true);
    b.addWhere(addAnd(b) + (fPagamentoFuturo ? std::string("mov.dataPagamento > :D1")
                                             : std::string("mov.dataPagamento between :D0 and :D1")));
    b.setGroupBy(chave + ", co.ano, co.mes");
    b.setOrderBy(chave + ", co.ano, co.mes");
    return abrir(b.getInstruction());
}

std::unique_ptr<TExADOQuery> TConsultaBancoHoras::getQueryExtratoSinteticoResumido()
{
    TQueryBuilder b("pt_bh_movimentacoes", "mov");
    b.setConexaoInterna(&fConexao);
    b.addLeftJoin("pessoas", "pe", "pe.id = mov.idPessoa");
    joinGrupo(b);

    const std::string antes = "mov.dataBanco < :D0", pagoAntes = "mov.dataPagamento < :D0",
                      noPeriodo = "mov.dataBanco between :D0 and :D1", ateFim = "mov.dataBanco <= :D1",
                      pagoAteFim = "mov.dataPagamento <= :D1";
    const std::string saldoInicial =
        "( " + somaSe(antes, "mov.qtdHoras") + " - " + somaSe(pagoAntes, "mov.qtdHorasPagas") + " )";
    const std::string cred = somaSe("mov.tipoMovimentacao = upper( 'C' ) and " + noPeriodo, "mov.qtdHoras");
    const std::string deb = somaSe("mov.tipoMovimentacao = upper( 'D' ) and " + noPeriodo, "mov.qtdHoras");
    const std::string pagto = somaSe(pagoAteFim, "mov.qtdHorasPagas");
    // The payment text reads the payments of movements booked in the period, not those paid by its end: the
    // statements have always shown it so.
    const std::string txtPagto = somaSe(noPeriodo, "mov.qtdHorasPagas");
    const std::string saldoFinal =
        "( " + somaSe(ateFim, "mov.qtdHoras") + " - " + somaSe(pagoAteFim, "mov.qtdHorasPagas") + " )";
    b.setFields("mov.idPessoa, mov.idBancoHoras, " + saldoInicial + " as qtdSaldoInicial, " + texto(saldoInicial) +
                " as txtSaldoInicial, " + cred + " as qtdHorasCred, " + texto(cred) + " as txtHorasCred, " + deb +
                " as qtdHorasDeb, " + texto(deb) + " as txtHorasDeb, " + pagto + " as qtdHorasPagto, " +
                texto(txtPagto) + " as txtHorasPagto, " + saldoFinal + " as qtdSaldoFinal, " + texto(saldoFinal) +
                " as txtSaldoFinal");
    setWheresPessoas(b, false);
    setWhereMovimentacao(b, false, true);
    b.addWhere(addAnd(b) + "mov.dataCompensacao is null");
    b.setGroupBy("mov.idPessoa, mov.idBancoHoras");

    return abrir(b.getInstruction());
}

std::unique_ptr<TExADOQuery> TConsultaBancoHoras::abrir(const std::string& sql)
{
    auto q = std::make_unique<TExADOQuery>();
    q->setConnection(&fConexao);
    q->setEnableBCD(false);
    q->setSQL(sql);
    atribuirParametro(q->Parameters(), "D0", Variant(fDataInicio));
    atribuirParametro(q->Parameters(), "D1", Variant(fDataFim));
    atribuirParametro(q->Parameters(), "DV", Variant(fDataValidade));
    atribuirParametro(q->Parameters(), "DR", Variant(fDataReferencia));
    q->Open();
    return q;
}

std::string TConsultaBancoHoras::whereExtratoBH()
{
    std::vector<std::string> conds;
    if (fIdPessoa > 0)
        conds.push_back("pe.id = " + std::to_string(fIdPessoa));
    else
    {
        faixa(conds, "pe.codHierarquia", fHierarquiasIn, fHierarquiaInicial, fHierarquiaFinal);
        faixa(conds, "pe.codDepartamento", fDepartamentosIn, fDepartamentoInicial, fDepartamentoFinal);
        faixa(conds, "pe.codCargo", fCargosIn, fCargoInicial, fCargoFinal);
        if (!Trim(fTiposPessoa).empty())
            conds.push_back("pe.tipoPessoa in(" + Trim(fTiposPessoa) + " )");
        if (!Trim(fFiltroExtra).empty())
            conds.push_back("( " + Trim(fFiltroExtra) + " )");
    }
    std::string w;
    for (const auto& cnd : conds)
        w += (w.empty() ? "" : " and ") + cnd;
    return w;
}

std::string TConsultaBancoHoras::whereExtrato(const std::string& a)
{
    if (!ExistsFiltroBH())
        return "";
    std::string w = "( ( " + a + ".idBancoHoras is null and ( select sum( " + minutos("qtdHoras") +
                    " ) from pt_bh_movimentacoes where idPessoa = " + a + ".idPessoa and " +
                    getInWhere("idBancoHoras", icIn, fIdsBancoHoras) +
                    " and dataBanco < :D0 ) <> 0 and pe.idSindicato in ( select bh.idSindicato from pt_bancosHoras "
                    "bh where " +
                    getInWhere("bh.id", icIn, fIdsBancoHoras) +
                    " and bh.dataInicio <= :D1 and ( bh.dataFim >= :D0 or bh.dataFim is null ) ) ) or " +
                    getInWhere(a + ".idBancoHoras", icIn, fIdsBancoHoras) + " )";
    if (!fDataValidade.isZero())
        w += " and " + a + ".dataValidade <= :DV";
    return w;
}

// Business unit, department, person, as the statements show and order them.
std::string TConsultaBancoHoras::camposPessoa() const
{
    const std::string n = std::to_string(fTamanhoDepartamento);
    return "pe.id idPessoa, pe.codigo, pe.nome, pe.remuneracao, pe.tipoSalario, substr( pe.codDepartamento, 1, " + n +
           ") departamento, dp.nome as nomeDepartamento, pe.codHierarquia, hi.nome as nomeHierarquia, "
           "hi.tipoInscricao as tipoInscricao, hi.numInscricao as numInscricao, hi.end_logradouro as "
           "end_rua_hierarq, hi.end_numero as end_numero_hierarq, hi.end_bairro as end_bairro_hierar, hi.end_cidade "
           "as end_cidade_hierarq, hi.end_uf as end_uf_hierarq, hi.end_cep as end_cep_hierarq, ch.ch_mensal, "
           "ch.ch_semanal, ch.ch_dsr";
}

std::string TConsultaBancoHoras::ordemPessoas() const
{
    std::string o = "pe.codHierarquia, ";
    if (fAgruparDepartamentos)
        o += "substr(pe.codDepartamento, 1, " + std::to_string(fTamanhoDepartamento) + "), ";
    o += fTipoOrdenacao == TTipoOrdenacao::toPorId       ? "pe.id"
         : fTipoOrdenacao == TTipoOrdenacao::toPorCodigo ? "pe.codigo"
                                                         : "pe.nome";
    return o;
}

std::unique_ptr<TExADOQuery> TConsultaBancoHoras::getQueryExtratoSintetico(bool pResumido)
{
    const bool comGrupo = !Trim(fGruposBatimentoIn).empty() || fIdGrupoBatimento > 0;
    const std::string pagoComCoef = minutos(
        "( coalesce( bh.qtdhoraspagas, 0 ) / case when bh.coeficientesaida = 0 then 1 else bh.coeficientesaida end ) "
        "* bh.coeficiente");
    // Every movement with its part in the period.
    std::string base =
        "select bh.id, bh.idPessoa, bh.idBancoHoras, bh.dataBanco, bh.tipoMovimentacao, bh.dataValidade, bh.evento, "
        "bh.tipoDia, bh.inclusaoManual, bh.coeficiente, bh.coeficienteSaida, bh.eventoEntrada, bh.dataPagamento, "
        "bh.idProcessoPagto, bh.acertoSaldo, " +
        std::string(comGrupo ? "gb.idgrupobatimento, " : "") +
        "case when bh.dataCompensacao is null and bh.tipoMovimentacao = 'C' and bh.dataBanco between :D0 and :D1 "
        "then " +
        minutos("bh.qtdHoras") +
        " else 0 end as qtdHorasCred, case when bh.dataCompensacao is null and bh.tipoMovimentacao = 'D' and "
        "bh.dataBanco between :D0 and :D1 then " +
        minutos("bh.qtdHoras") + " else 0 end as qtdHorasDeb, case when bh.dataPagamento between :D0 and :D1 then " +
        pagoComCoef +
        " else 0 end as qtdHorasPagto, case when bh.dataBanco between :D0 and :D1 and bh.dataPagamento > :D1 then 1 "
        "else 0 end as IsPagtoFuturo, case when bh.dataBanco between :D0 and :D1 and bh.dataPagamento > :D1 then " +
        pagoComCoef +
        " else 0 end as qtdHorasPagtoFut from pt_bh_movimentacoes bh left join pessoas pe on pe.id = bh.idPessoa";
    std::vector<std::string> conds;
    if (comGrupo)
    {
        base += " left join pt_grupos_batimentos_pessoas gb on gb.idPessoa = bh.idPessoa and ( ( gb.dataFim is null "
                "and bh.dataBanco >= gb.dataInicio ) or ( bh.dataBanco between gb.dataInicio and gb.dataFim ) )";
        conds.push_back(!Trim(fGruposBatimentoIn).empty()
                            ? "gb.idGrupoBatimento in( " + Trim(fGruposBatimentoIn) + " )"
                            : "gb.idGrupoBatimento = " + std::to_string(fIdGrupoBatimento));
    }
    if (const std::string w = whereExtrato("bh"); !w.empty())
        conds.push_back(w);
    for (size_t i = 0; i < conds.size(); ++i)
        base += (i == 0 ? " where " : " and ") + conds[i];

    // Per person (per group and person with a group, plus the bank with one chosen).
    const std::string chave = std::string(comGrupo ? "sint.idgrupobatimento, " : "") + "sint.idPessoa" +
                              (ExistsFiltroBH() ? ", sint.idBancoHoras" : "");
    const std::string entrada = "coalesce( ps.dataTransferenciaEntrada, ps.dataAdmissao )";
    const std::string desde =
        "case when " + entrada + " is null then null else greatest( cast( :D0 as date ), " + entrada + " ) end";
    const std::string doBanco = ExistsFiltroBH() ? " and sub.idBancoHoras = sint.idBancoHoras" : "";
    const std::string meio =
        "select " + chave +
        ", sum( sint.qtdHorasCred ) qtdHorasCred, sum( sint.qtdHorasDeb ) qtdHorasDeb, "
        "sum( sint.qtdHorasPagto ) qtdHorasPagto, max( sint.IsPagtoFuturo ) isPagtoFuturo, "
        "sum( sint.qtdHorasPagtoFut ) qtdHorasPagtoFut, ( select coalesce( sum( case when sub.dataBanco < " +
        desde + " then " + minutos("sub.qtdHoras") +
        " else 0 end ), 0 ) - coalesce( sum( case when sub.dataPagamento < " + desde + " then " +
        minutos("( coalesce( sub.qtdhoraspagas, 0 ) / case when sub.coeficientesaida = 0 then 1 else "
                "sub.coeficientesaida end ) * sub.coeficiente") +
        " else 0 end ), 0 ) from pt_bh_movimentacoes sub left join pessoas ps on ps.id = sub.idPessoa where "
        "sub.idPessoa = sint.idPessoa and sub.dataCompensacao is null" +
        doBanco + " ) qtdSaldoInicial from ( " + base + " ) sint group by " + chave;

    const std::string saldos =
        "mov.qtdSaldoInicial, " + texto("mov.qtdSaldoInicial") + " txtSaldoInicial, mov.qtdHorasCred, " +
        texto("mov.qtdHorasCred") + " txtHorasCred, mov.qtdHorasDeb, " + texto("mov.qtdHorasDeb") +
        " txtHorasDeb, mov.qtdHorasPagto, " + texto("mov.qtdHorasPagto") +
        " txtHorasPagto, ( mov.qtdSaldoInicial + mov.qtdHorasCred + mov.qtdHorasDeb - mov.qtdHorasPagto ) as "
        "qtdSaldoFinal, " +
        texto("( mov.qtdSaldoInicial + mov.qtdHorasCred + mov.qtdHorasDeb - mov.qtdHorasPagto )") + " txtSaldoFinal";
    std::string sql = "select " +
                      (pResumido ? "mov.idPessoa, " + saldos
                                 : camposPessoa() + ", " + (ExistsFiltroBH() ? "mov.idBancoHoras, " : "") + saldos +
                                       ", mov.isPagtoFuturo, mov.qtdHorasPagtoFut, " + texto("mov.qtdHorasPagtoFut") +
                                       " txtHorasPagtoFut") +
                      " from pessoas pe join ( " + meio +
                      " ) mov on mov.idPessoa = pe.id left join departamentos dp on dp.codigo = substr( "
                      "pe.codDepartamento, 1, " +
                      std::to_string(fTamanhoDepartamento) +
                      ") left join hierarquias hi on hi.codigo = pe.codHierarquia left join cargaHoraria ch on ch.id "
                      "= pe.idCargaHoraria where ( abs( mov.qtdSaldoInicial ) + abs( mov.qtdHorasCred ) + abs( "
                      "mov.qtdHorasDeb ) ) > 0";
    if (const std::string w = whereExtratoBH(); !w.empty())
        sql += " and " + w;
    sql += " order by " + (pResumido ? std::string("mov.idPessoa") : ordemPessoas());
    auto q = abrir(sql);
    q->setReadOnly(true);
    return q;
}
