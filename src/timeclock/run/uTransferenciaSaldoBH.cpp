/*
 * Moves the open balance of a person's hour bank to another bank, either when the person's union
 * changes or when the person leaves one registration and enters another under the same CPF. Both
 * routes read the candidates, check the banks' settings and collect notices, and write only when
 * the case at hand raised none. The writing copies the movements dated before the transfer to the
 * destination, then closes the origin on the day before with the opposite of its balance. Balances
 * travel as decimal text in minutes and are divided by 60 in SQL when they become centesimal
 * hours. The notices go back to the caller as one critical line, or nothing when there are none.
 */
#include "uTransferenciaSaldoBH.h"

#include "ADOQuery.h"
#include "Currency.h"
#include "Formatacao.h"
#include "Texto.h"
#include "Transacao.h"
#include "Variant.h"
#include "funcoesBanco.h"
#include "uBancoHoras.h"

#include <algorithm>

namespace
{
// A stored id written as text; anything but digits counts as none.
const char* const SQL_NUMERO = "case when trim(%s) ~ '^[0-9]+$' then trim(%s)::integer end";

// Gives the SQL expression for a text column, so a value such as "12" reads as 12 and "12a" or an
// empty text reads as NULL instead of failing the cast.
std::string numero(const std::string& coluna)
{
    std::string sql = SQL_NUMERO;
    // The template names the column twice, so the loop runs until no mark is left. The column text
    // must not contain "%s" itself, or the loop would not end.
    for (size_t p; (p = sql.find("%s")) != std::string::npos;)
        sql.replace(p, 2, coluna);
    return sql;
}

// The end of a movement's validity counted from its date by the bank's limit: months when "M", else days.
TDateTime validade(TDateTime data, const std::string& tipo, int quantidade)
{
    // Only "M" counts months; an empty or different type counts days. With a quantity of 2, 15/03
    // becomes 15/05 for "M" and 17/03 otherwise, and a quantity of 0 leaves the date as it is.
    return Trim(tipo) == "M" ? IncMonth(data, quantidade) : data + quantidade;
}

std::string textoData(TDateTime data)
{
    return Trim(FormatDateTime("dd/mm/yyyy", data));
}

// Keeps a blank event code out of the table as an empty string: it is stored as NULL, and other
// codes are stored trimmed.
Variant textoOuNulo(const std::string& texto)
{
    const std::string t = Trim(texto);
    return t.empty() ? Variant::Null() : Variant(t);
}

// The closing movement that zeroes a bank at the day before the transfer: `horas` (centesimal) in the three hour
// columns, credited when not below zero, else debited.
void inserirFechamento(TADOConnection& conexao, int idPessoa, int idBanco, TDateTime data, TDateTime fimValidade,
                       const std::string& horas, bool credito, const std::string& evento, const char* acerto,
                       bool coeficientes)
{
    TADOQuery q(&conexao);
    // The hours are bound as text and cast to numeric in the statement, so they do not pass
    // through a binary floating-point value. They carry their own sign: a debit holds negative
    // hours as well as type "D". Without `coeficientes` the two coefficient columns are left out
    // and take whatever the table gives by default.
    q.setSQL(std::string("insert into pt_bh_movimentacoes (idPessoa, idBancoHoras, dataBanco, dataValidade, qtdHoras, "
                         "qtdHorasReais, qtdHorasSaida, evento, eventoEntrada, tipoMovimentacao, tipoDia, "
                         "inclusaoManual, acertoSaldo") +
             (coeficientes ? ", coeficiente, coeficienteSaida" : "") +
             ") values (:pessoa, :banco, :data, :validade, :horas::numeric, :horas::numeric, :horas::numeric, "
             ":evento, :evento, :tipo, 'N', '0', :acerto" +
             (coeficientes ? ", 1, 1" : "") + ")");
    q.ParamByName("pessoa").setValue(Variant(idPessoa));
    // An id of 0 means that no bank was found, and is written as NULL rather than as a reference
    // to bank 0.
    q.ParamByName("banco").setValue(idBanco > 0 ? Variant(idBanco) : Variant::Null());
    q.ParamByName("data").setValue(Variant(DateOf(data)));
    q.ParamByName("validade").setValue(Variant(DateOf(fimValidade)));
    q.ParamByName("horas").setValue(Variant(horas));
    q.ParamByName("evento").setValue(textoOuNulo(evento));
    q.ParamByName("tipo").setValue(Variant(std::string(credito ? "C" : "D")));
    q.ParamByName("acerto").setValue(Variant(std::string(acerto)));
    q.ExecSQL();
}

// One union change with the bank in force on that day on each side. An id that is not above 0
// stands for a union or bank that was not found, and the caller tests for it before transferring.
struct TMudancaSindicato
{
    // The first day under the destination bank: the carried balance is dated on it and the origin
    // is closed on the day before.
    TDateTime data;
    int origem = 0, destino = 0;
    int idBancoOrigem = 0, idBancoDestino = 0;
    std::string eventoCredito, eventoDebito; // of the origin bank
    std::string limiteTipoOrigem, limiteTipoDestino;
    int limiteNumOrigem = 0, limiteNumDestino = 0;
    std::string statusDestino;
};

// Reads the changes of the period, both ends included, in order of day and id. The order matters
// when a person changes twice: what the first change puts in the middle bank is dated before the
// second change and so counts in the balance that the second one moves on.
std::vector<TMudancaSindicato> lerMudancas(TADOConnection& conexao, int idPessoa, TDateTime dataInicio,
                                           TDateTime dataFim)
{
    // Picks the bank whose validity covers the day of the change; an open end date counts as still
    // valid. When periods overlap, the latest start wins and then the highest id, and the limit of
    // one row keeps a change from appearing twice.
    const std::string banco = "select b.id, b.status, b.bh_eventoCredito, b.bh_eventoDebito, b.bh_limitePeriodo_tipo, "
                              "b.bh_limitePeriodo_num from pt_bancoshoras b where b.idSindicato = %s and b.dataInicio "
                              "<= c.dia and (b.dataFim is null or b.dataFim >= c.dia) order by b.dataInicio desc, "
                              "b.id desc limit 1";
    // Puts the union column into the bank query, once for the origin and once for the destination.
    // The lateral left joins keep a change whose bank is missing, so that it can be reported
    // instead of vanishing.
    const auto bancoDe = [&](const std::string& sindicato) {
        std::string sql = banco;
        sql.replace(sql.find("%s"), 2, sindicato);
        return sql;
    };
    // For changes that left union 3 and later union 5, with 8 as the current union, the rows read
    // 3 to 5 and 5 to 8. The next change is looked up without the period's limits, so a later one
    // outside the period still sets the destination. If its earlier value is not a number, the
    // destination becomes 0.
    TADOQuery q(&conexao);
    // The destination of a change is the union that the next change left, or the current one after the last.
    q.setSQL("with c as (select r.dataAlteracao::date dia, " + numero("r.valorAnterior") +
             " origem, case when nx.existe then coalesce(" + numero("nx.valorAnterior") +
             ", 0) else p.idSindicato end destino, r.id from pessoas_registroAlteracao r join pessoas p on p.id = "
             "r.idPessoa left join lateral (select true existe, n.valorAnterior from pessoas_registroAlteracao n "
             "where n.idPessoa = r.idPessoa and n.tipo = 'S' and (n.dataAlteracao > r.dataAlteracao or "
             "(n.dataAlteracao = r.dataAlteracao and n.id > r.id)) order by n.dataAlteracao, n.id limit 1) nx on "
             "true where r.idPessoa = :pessoa and r.tipo = 'S' and r.dataAlteracao::date between :inicio::date and "
             ":fim::date) select c.dia, c.origem, c.destino, bo.id idBancoOrigem, bo.bh_eventoCredito, "
             "bo.bh_eventoDebito, bo.bh_limitePeriodo_tipo limiteTipoOrigem, bo.bh_limitePeriodo_num "
             "limiteNumOrigem, bd.id idBancoDestino, bd.status statusDestino, bd.bh_limitePeriodo_tipo "
             "limiteTipoDestino, bd.bh_limitePeriodo_num limiteNumDestino from c left join lateral (" +
             bancoDe("c.origem") + ") bo on true left join lateral (" + bancoDe("c.destino") +
             ") bd on true order by c.dia, c.id");
    q.ParamByName("pessoa").setValue(Variant(idPessoa));
    q.ParamByName("inicio").setValue(Variant(DateOf(dataInicio)));
    q.ParamByName("fim").setValue(Variant(DateOf(dataFim)));
    q.Open();
    std::vector<TMudancaSindicato> mudancas;
    for (q.First(); !q.Eof(); q.Next())
    {
        TMudancaSindicato m;
        m.data = DateOf(q.FieldByName("dia").AsDateTime());
        m.origem = static_cast<int>(q.FieldByName("origem").AsInteger());
        m.destino = static_cast<int>(q.FieldByName("destino").AsInteger());
        m.idBancoOrigem = static_cast<int>(q.FieldByName("idBancoOrigem").AsInteger());
        m.eventoCredito = Trim(q.FieldByName("bh_eventoCredito").AsString());
        m.eventoDebito = Trim(q.FieldByName("bh_eventoDebito").AsString());
        m.limiteTipoOrigem = q.FieldByName("limiteTipoOrigem").AsString();
        m.limiteNumOrigem = static_cast<int>(q.FieldByName("limiteNumOrigem").AsInteger());
        m.idBancoDestino = static_cast<int>(q.FieldByName("idBancoDestino").AsInteger());
        m.statusDestino = Trim(q.FieldByName("statusDestino").AsString());
        m.limiteTipoDestino = q.FieldByName("limiteTipoDestino").AsString();
        m.limiteNumDestino = static_cast<int>(q.FieldByName("limiteNumDestino").AsInteger());
        mudancas.push_back(m);
    }
    return mudancas;
}

// The balance in minutes of the person's uncompensated movements of the bank before the date, less what was paid
// of the bank before it.
std::string saldoAntesDe(TADOConnection& conexao, int idPessoa, int idBanco, TDateTime data)
{
    TADOQuery q(&conexao);
    // The date limit is strict in both sums, so movements and payments on the day of the change
    // stay out. Paid hours are divided by the exit coefficient and multiplied by the entry one:
    // 2.00 hours paid at 1 and 1.5 take off 3.00 hours, which leaves 420 of 600 minutes. An exit
    // coefficient of 0 yields NULL, which the sum passes over.
    q.setSQL(
        "select (coalesce((select sum(pck_kv9_ponto.centesimalToMinute(coalesce(m.qtdHoras, 0))) from "
        "pt_bh_movimentacoes m where m.idPessoa = :pessoa and m.idBancoHoras = :banco and m.dataCompensacao is "
        "null and m.dataBanco < :data), 0) - coalesce((select sum(pck_kv9_ponto.centesimalToMinute(m.qtdHorasPagas "
        "/ nullif(m.coeficienteSaida, 0) * m.coeficiente)) from pt_bh_movimentacoes m where m.idPessoa = :pessoa "
        "and m.idBancoHoras = :banco and m.dataPagamento < :data), 0))::text saldo");
    q.ParamByName("pessoa").setValue(Variant(idPessoa));
    q.ParamByName("banco").setValue(Variant(idBanco));
    q.ParamByName("data").setValue(Variant(DateOf(data)));
    q.Open();
    return q.FieldByName("saldo").AsString();
}

// Compares by value and not by text, so "0" and "0.00" both count as no balance.
bool zero(const std::string& numeroSql)
{
    return Currency::fromDecimalText(numeroSql) == Currency();
}

// Carries one change that has passed the caller's checks: both banks must exist and the balance
// must not be zero. It opens the balance in the destination, closes the origin and then runs the
// compensations of both banks.
void transferirMudanca(TADOConnection& conexao, int idPessoa, const TMudancaSindicato& m, const std::string& saldo,
                       std::vector<std::string>& avisos)
{
    const TDateTime d = m.data;
    // The open balances before the change, by kind of movement, each net of its compensations with movements of the
    // same person and bank dated before the change, and of its payments.
    const std::string compensado =
        "coalesce((select sum(abs(pck_kv9_ponto.centesimalToMinute(c.qtdHoras))) from pt_bh_compensacoes c join "
        "pt_bh_movimentacoes o on o.id = c.%outro where c.%este = m.id and o.idPessoa = m.idPessoa and o.idBancoHoras "
        "= m.idBancoHoras and o.dataBanco < :data), 0)";
    // A movement can stand on either side of a compensation, so the subquery is built twice with
    // the two columns swapped and the results are added. Each mark occurs once in the template, so
    // one replacement of each is enough.
    const auto compensadoComo = [&](const char* este, const char* outro) {
        std::string sql = compensado;
        sql.replace(sql.find("%outro"), 6, outro);
        sql.replace(sql.find("%este"), 5, este);
        return sql;
    };
    TADOQuery q(&conexao);
    // Compensated minutes shrink a movement towards zero whatever its sign: -300 minutes with 120
    // compensated become -180. The rows are then summed by coefficient, type, day type, events and
    // manual flag, so the destination gets one movement for each combination. A group of 90
    // minutes at coefficient 1.5 is written as 1.5 hours and 1.0 real hour. The test for a
    // non-zero group looks at the sum before payments are taken off.
    q.setSQL("insert into pt_bh_movimentacoes (idPessoa, idBancoHoras, dataBanco, dataValidade, qtdHoras, "
             "qtdHorasSaida, qtdHorasReais, coeficiente, coeficienteSaida, evento, eventoEntrada, tipoMovimentacao, "
             "tipoDia, inclusaoManual, acertoSaldo) select :pessoa, :destino, :data, :validade, g.aberto / 60, "
             "g.aberto / 60, g.aberto / nullif(g.coeficiente, 0) / 60, g.coeficiente, 1, g.evento, g.eventoEntrada, "
             "g.tipoMovimentacao, g.tipoDia, g.inclusaoManual, '2' from (select m.coeficiente, m.tipoMovimentacao, "
             "m.tipoDia, m.evento, m.inclusaoManual, m.eventoEntrada, sum(x.liquido - x.pagos) aberto from "
             "pt_bh_movimentacoes m cross join lateral (select pck_kv9_ponto.centesimalToMinute(coalesce(m.qtdHoras, "
             "0)) - sign(coalesce(m.qtdHoras, 0)) * (" +
             compensadoComo("idCompensando", "idCompensado") + " + " + compensadoComo("idCompensado", "idCompensando") +
             ") liquido, coalesce(pck_kv9_ponto.centesimalToMinute(m.qtdHorasPagas), 0) pagos) x where m.idPessoa = "
             ":pessoa and m.idBancoHoras = :origem and m.dataBanco < :data and m.dataCompensacao is null group by "
             "m.coeficiente, m.tipoMovimentacao, m.tipoDia, m.evento, m.inclusaoManual, m.eventoEntrada having "
             "sum(x.liquido) <> 0) g order by g.tipoMovimentacao, g.coeficiente");
    q.ParamByName("pessoa").setValue(Variant(idPessoa));
    q.ParamByName("destino").setValue(Variant(m.idBancoDestino));
    q.ParamByName("origem").setValue(Variant(m.idBancoOrigem));
    q.ParamByName("data").setValue(Variant(d));
    // The carried hours get a new validity, counted from the change by the destination bank's
    // limit; the dates of the original movements are not kept.
    q.ParamByName("validade").setValue(Variant(validade(d, m.limiteTipoDestino, m.limiteNumDestino)));
    // This has to run before the origin is closed. The closing movement is dated the day before in
    // the same origin bank, so it would fall within this selection and be carried to the
    // destination too.
    q.ExecSQL();

    // The origin bank closes the day before with the opposite of its balance.
    const Currency minutos = Currency::fromDecimalText(saldo);
    TADOQuery h(&conexao);
    // The division is done on numeric values in the database: a balance of 150 minutes gives -2.5
    // hours.
    h.setSQL("select (-(:saldo::numeric) / 60)::text");
    h.ParamByName("saldo").setValue(Variant(saldo));
    h.Open();
    // The type follows the closing movement and not the balance: 150 minutes in favour are closed
    // by a debit of -2.5, and -90 minutes by a credit of 1.5. The event code is chosen by the same
    // test, so the two must stay in step.
    const bool credito = !(minutos > Currency());
    inserirFechamento(conexao, idPessoa, m.idBancoOrigem, d - 1, validade(d - 1, m.limiteTipoOrigem, m.limiteNumOrigem),
                      h.Fields(0).AsString(), credito, credito ? m.eventoCredito : m.eventoDebito, "2", true);

    // The compensations of both banks run after the new movements are in place, so that these take
    // part. The notice list is handed on as well and may have grown by the time the next change is
    // checked.
    TBancoHoras::processarCompensacoes(conexao, tcPorPessoa, idPessoa, m.idBancoOrigem, &avisos);
    TBancoHoras::processarCompensacoes(conexao, tcPorPessoa, idPessoa, m.idBancoDestino, &avisos);
}
} // namespace

// Takes the fields from the row on which the dataset stands, without moving it. A NULL movement
// date leaves the optional empty, which makes the registration transfer end at once.
TPessoaTransferenciaBH lerPessoaTransferenciaBH(TDataSet& pessoas)
{
    TPessoaTransferenciaBH p;
    p.id = static_cast<int>(pessoas.FieldByName("id").AsInteger());
    p.cpf = pessoas.FieldByName("cpf").AsString();
    if (!pessoas.FieldByName("dataMovimentacao").IsNull())
        p.dataMovimentacao = pessoas.FieldByName("dataMovimentacao").AsDateTime();
    p.caracteristica = pessoas.FieldByName("caracteristica").AsString();
    p.codSefip = pessoas.FieldByName("codSefip").AsString();
    return p;
}

// Handles each change by itself: one that raises notices is left untouched while the others are
// still transferred. A returned line therefore does not mean that nothing was written.
std::optional<TLinhaCritica> procSaldoTransferenciaSindicato(TADOConnection& conexao, int idPessoa,
                                                             TDateTime dataInicio, TDateTime dataFim)
{
    std::vector<std::string> avisos;
    for (const TMudancaSindicato& m : lerMudancas(conexao, idPessoa, dataInicio, dataFim))
    {
        const std::string data = textoData(m.data);
        // Marks where this change's notices begin. The list is shared by the whole period, and
        // testing it for emptiness would let one bad change block the ones after it.
        const size_t antes = avisos.size();
        // The checks do not stop at the first failure, so one run can report a missing origin and
        // a closed destination together. The bank checks require a union id above 0, which avoids
        // a second notice about the bank when the union itself is missing.
        if (m.origem <= 0)
            avisos.push_back(data + " - Não possuia sindicato de origem na transferência");
        if (m.destino <= 0)
            avisos.push_back(data + " - Não possui sindicato de destino na transferência");
        if (m.origem > 0 && m.idBancoOrigem <= 0)
            avisos.push_back(data + " - Sindicato de origem (ID: " + std::to_string(m.origem) +
                             ") não possui banco de horas definido");
        if (m.destino > 0 && m.idBancoDestino <= 0)
            avisos.push_back(data + " - Sindicato de destino (ID: " + std::to_string(m.destino) +
                             ") não possui banco de horas definido");
        if (m.idBancoDestino > 0 && m.statusDestino == "N")
            avisos.push_back(data + " - Banco de horas para o sindicato de destino (ID: " + std::to_string(m.destino) +
                             ") não está aberto");
        if (m.idBancoDestino > 0 && m.statusDestino == "F")
            avisos.push_back(data + " - Banco de horas para o sindicato de destino (ID: " + std::to_string(m.destino) +
                             ") está fechado");
        if (avisos.size() != antes || m.idBancoOrigem <= 0)
            continue;
        const std::string saldo = saldoAntesDe(conexao, idPessoa, m.idBancoOrigem, m.data);
        // The net balance decides: movements of +60 and -60 minutes give zero, and neither is
        // carried over.
        if (zero(saldo))
            continue;
        transferirMudanca(conexao, idPessoa, m, saldo, avisos);
    }
    if (avisos.empty())
        return std::nullopt;
    return TLinhaCritica{"Mudanças de sindicatos no período:", std::move(avisos)};
}

namespace
{
// A registration under the CPF, with its balance and the settings of its union's bank on the
// movement date. The flags record whether a setting was present, since the plain values cannot
// tell a NULL from 0.
struct TRegistroCpf
{
    int idPessoa = 0;
    bool rescisao = false, entrada = false; // ended on, started on the movement date
    std::string saldo;                      // minutes
    int idBancoHoras = 0;
    // The event flags come from the join with the event table, while the codes below come from the
    // bank row. A code set in the bank but absent from the event table therefore counts as not
    // defined.
    bool temSindicato = false, temEventoCredito = false, temEventoDebito = false;
    std::string eventoCredito, eventoDebito;
    bool temFormaEnvio = false, temLimiteTipo = false, temLimiteNum = false;
    std::string limiteTipo;
    int limiteNum = 0;
};

// Lists the registrations with this CPF that ended or started on the date. Those without an entry
// date come first and the latest entry last, an order on which the caller's choice of records
// depends.
std::vector<TRegistroCpf> lerRegistros(TADOConnection& conexao, const std::string& cpf, TDateTime data)
{
    TADOQuery q(&conexao);
    q.setSQL("select p.id idPessoa, p.dataRescisao::date = :data::date rescisao, p.dataTransferenciaEntrada::date = "
             ":data::date entrada, pck_kv9_ponto.getSaldoAtualBH(p.id, :data)::text saldoAtualBH, b.id idBancoHoras, "
             "b.idSindicato, b.bh_eventoDebito, ed.codigo eventoDebito, b.bh_eventoCredito, ec.codigo eventoCredito, "
             "b.bh_formaEnvio_extra, b.bh_limitePeriodo_tipo, b.bh_limitePeriodo_num from pessoas p left join lateral "
             "(select * from pt_bancoshoras x where x.idSindicato = p.idSindicato and x.dataInicio <= :data and "
             "(x.dataFim is null or x.dataFim >= :data) order by x.dataInicio desc, x.id desc limit 1) b on true left "
             "join fp_eventos ed on ed.codigo = b.bh_eventoDebito left join fp_eventos ec on ec.codigo = "
             "b.bh_eventoCredito where trim(p.cpf) = :cpf and (p.dataRescisao::date = :data::date or "
             "p.dataTransferenciaEntrada::date = :data::date) order by p.dataTransferenciaEntrada nulls first, p.id");
    q.ParamByName("cpf").setValue(Variant(Trim(cpf)));
    q.ParamByName("data").setValue(Variant(DateOf(data)));
    q.Open();
    std::vector<TRegistroCpf> registros;
    for (q.First(); !q.Eof(); q.Next())
    {
        TRegistroCpf r;
        r.idPessoa = static_cast<int>(q.FieldByName("idPessoa").AsInteger());
        // Comparing a NULL date in SQL gives NULL and not false, so the NULL test comes first and
        // a missing date counts as no match.
        r.rescisao = !q.FieldByName("rescisao").IsNull() && q.FieldByName("rescisao").AsBoolean();
        r.entrada = !q.FieldByName("entrada").IsNull() && q.FieldByName("entrada").AsBoolean();
        // A person for whom the database gives no balance is treated as having zero, which later
        // ends the transfer quietly.
        r.saldo = q.FieldByName("saldoAtualBH").IsNull() ? "0" : q.FieldByName("saldoAtualBH").AsString();
        r.idBancoHoras = static_cast<int>(q.FieldByName("idBancoHoras").AsInteger());
        r.temSindicato = !q.FieldByName("idSindicato").IsNull();
        r.temEventoCredito = !q.FieldByName("eventoCredito").IsNull();
        r.temEventoDebito = !q.FieldByName("eventoDebito").IsNull();
        r.eventoCredito = Trim(q.FieldByName("bh_eventoCredito").AsString());
        r.eventoDebito = Trim(q.FieldByName("bh_eventoDebito").AsString());
        r.temFormaEnvio = !Trim(q.FieldByName("bh_formaEnvio_extra").AsString()).empty();
        r.temLimiteTipo = !Trim(q.FieldByName("bh_limitePeriodo_tipo").AsString()).empty();
        r.temLimiteNum = !q.FieldByName("bh_limitePeriodo_num").IsNull();
        r.limiteTipo = q.FieldByName("bh_limitePeriodo_tipo").AsString();
        r.limiteNum = static_cast<int>(q.FieldByName("bh_limitePeriodo_num").AsInteger());
        registros.push_back(r);
    }
    return registros;
}
} // namespace

// Transfers the balance between two registrations of the same person. The destination's movements
// up to the day before the transfer are deleted and replaced by the origin's, whatever their
// source. An empty result covers both a finished transfer and a case that does not apply; only
// failed checks give a line.
std::optional<TLinhaCritica> procSaldoTransferenciaSemOnus(TADOConnection& conexao,
                                                           const TPessoaTransferenciaBH& pessoa, TDateTime dataInicio,
                                                           TDateTime dataFim)
{
    if (Trim(pessoa.cpf).empty() || !pessoa.dataMovimentacao)
        return std::nullopt;
    const TDateTime data = DateOf(*pessoa.dataMovimentacao);
    const std::string codigo = UpperCase(Trim(pessoa.codSefip));
    // The date limits are inclusive, and the codes are compared trimmed and in upper case, so "
    // n1" passes as "N1".
    if (data < DateOf(dataInicio) || data > DateOf(dataFim) || UpperCase(Trim(pessoa.caracteristica)) != "R" ||
        (codigo != "N1" && codigo != "N2"))
        return std::nullopt;

    std::vector<TRegistroCpf> registros;
    {
        // A registration list that cannot be read ends the transfer without a word; the savepoint keeps the failed
        // statement from taking the run's transaction down with it.
        TTransacao leitura(conexao);
        try
        {
            registros = lerRegistros(conexao, pessoa.cpf, data);
            leitura.confirmar();
        }
        catch (const std::exception&)
        {
            return std::nullopt;
        }
    }

    // These point into `registros`, which must stay alive and unchanged until the end of the
    // function.
    const TRegistroCpf* origem = nullptr;
    const TRegistroCpf* destino = nullptr;
    // The first match wins for each role, and one record may fill both if it ended and started on
    // the same date.
    for (const TRegistroCpf& r : registros)
    {
        if (r.rescisao && !origem)
            origem = &r;
        if (r.entrada && !destino)
            destino = &r;
    }
    // Without a registration that started on the date, the last one listed is checked in its
    // place, so that its bank's gaps are reported along with the missing destination. The fallback
    // is never written to.
    const TRegistroCpf* conferido = destino ? destino : (registros.empty() ? nullptr : &registros.back());
    std::vector<std::string> avisos;
    if (!conferido || conferido->idBancoHoras <= 0)
        avisos.push_back("Nenhum banco de horas para o colaborador de destino");
    else
    {
        if (!conferido->temSindicato)
            avisos.push_back("O sindicato do colaborador de destino não possui banco de horas associado");
        if (!conferido->temEventoCredito)
            avisos.push_back("Banco de horas do colaborador de destino não possui evento de crédito defindo");
        if (!conferido->temEventoDebito)
            avisos.push_back("Banco de horas do colaborador de destino não possui evento de débito defindo");
        if (!conferido->temFormaEnvio)
            avisos.push_back("Banco de horas do colaborador de destino não possui forma de envio definida");
        if (!conferido->temLimiteTipo)
            avisos.push_back("Banco de horas do colaborador de destino não possui tipo período para envio definido");
        if (!conferido->temLimiteNum)
            avisos.push_back("Banco de horas do colaborador de destino não possui quantidade para envio definida");
        if (!destino)
            avisos.push_back("Colaborador de destino não foi localizado para a transferência de saldo do banco de "
                             "horas");
    }
    // The 0 can appear only in the notice. A missing destination adds a notice on each path above,
    // so past the next test `destino` is set.
    const int idDestino = destino ? destino->idPessoa : 0;
    if (!avisos.empty())
        return TLinhaCritica{"Transferências de saldo não realizada para o colaborador de destino (ID: " +
                                 std::to_string(idDestino) + "): ",
                             std::move(avisos)};
    if (!origem || zero(origem->saldo))
        return std::nullopt;

    const TDateTime limite = data - 1;
    // Runs a statement with the destination and the last day to carry. The origin parameter is
    // bound only on request, because the delete statements do not have it.
    const auto executar = [&](const std::string& sql, bool comOrigem) {
        TADOQuery q(&conexao);
        q.setSQL(sql);
        q.ParamByName("pIdPessoa").setValue(Variant(idDestino));
        q.ParamByName("pDataLimite").setValue(Variant(limite));
        if (comOrigem)
            q.ParamByName("pIdOrigem").setValue(Variant(origem->idPessoa));
        q.ExecSQL();
    };
    // A copy from an earlier run is replaced, not added to.
    executar("delete from pt_bh_movimentacoes where idPessoa = :pIdPessoa and dataBanco <= :pDataLimite", false);
    // The list leaves out the id, so the copies do not repeat the ids of the origin's rows.
    const std::string colunas = getFieldsWithoutID("pt_bh_movimentacoes", "");
    std::string selecao;
    for (size_t inicio = 0; inicio < colunas.size();)
    {
        // After the last comma the search finds nothing and returns the largest size, which is cut
        // to the length of the list. The last name is then taken whole and the loop ends.
        const size_t fim = std::min(colunas.find(',', inicio), colunas.size());
        const std::string nome = Trim(colunas.substr(inicio, fim - inicio));
        // Replaces the person column by the destination's parameter and keeps the other names in
        // place: "idPessoa, dataBanco" becomes ":pIdPessoa, dataBanco". The order must match the
        // insert's column list, since SQL pairs the two by position.
        selecao += (selecao.empty() ? "" : ", ") + (LowerCase(nome) == "idpessoa" ? std::string(":pIdPessoa") : nome);
        inicio = fim + 1;
    }
    executar("insert into pt_bh_movimentacoes (" + colunas + ") select " + selecao +
                 " from pt_bh_movimentacoes where idPessoa = :pIdOrigem and dataBanco <= :pDataLimite order by id",
             true);

    TADOQuery h(&conexao);
    // Rounded to four decimals: 100 minutes become -1.6667 hours.
    h.setSQL("select round(-(:saldo::numeric) / 60, 4)::text");
    h.ParamByName("saldo").setValue(Variant(origem->saldo));
    h.Open();
    const std::string z = h.Fields(0).AsString();
    // The sign is already reversed here, so the test is on the closing hours: -1.5000 is a debit
    // and 1.5000 a credit.
    const bool credito = !(Currency::fromDecimalText(z) < Currency());
    // Written after the copy, so this run's closing stays with the origin. The mark "3" sets it
    // apart from the "2" of a union change, and the delete below relies on it.
    inserirFechamento(conexao, origem->idPessoa, origem->idBancoHoras, limite,
                      validade(limite, origem->limiteTipo, origem->limiteNum), z, credito,
                      credito ? origem->eventoCredito : origem->eventoDebito, "3", false);
    // A closing movement that an earlier run wrote to the origin came over with the copy.
    executar("delete from pt_bh_movimentacoes where idPessoa = :pIdPessoa and dataBanco = :pDataLimite and "
             "acertoSaldo = '3'",
             false);
    return std::nullopt;
}
