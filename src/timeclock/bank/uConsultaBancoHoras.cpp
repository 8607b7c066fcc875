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

std::unique_ptr<TExADOQuery> TConsultaBancoHoras::getQueryExtratoSinteticoResumido()
{
    TQueryBuilder b("pt_bh_movimentacoes", "mov");
    b.setConexaoInterna(&fConexao);
    b.addLeftJoin("pessoas", "pe", "pe.id = mov.idPessoa");
    // The punch-group filters name the membership in force on the movement's day.
    if (!Trim(fGruposBatimentoIn).empty() || fIdGrupoBatimento > 0)
        b.addLeftJoin("pt_grupos_batimentos_pessoas", "gb",
                      "gb.idPessoa = pe.id and gb.dataInicio <= mov.dataBanco and ( gb.dataFim is null or "
                      "gb.dataFim >= mov.dataBanco )");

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

    auto q = std::make_unique<TExADOQuery>();
    q->setConnection(&fConexao);
    q->setEnableBCD(false);
    q->setSQL(b.getInstruction());
    atribuirParametro(q->Parameters(), "D0", Variant(fDataInicio));
    atribuirParametro(q->Parameters(), "D1", Variant(fDataFim));
    atribuirParametro(q->Parameters(), "DV", Variant(fDataValidade));
    atribuirParametro(q->Parameters(), "DR", Variant(fDataReferencia));
    q->Open();
    return q;
}
