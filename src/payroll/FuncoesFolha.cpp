/*
 * Turns payroll records and dates into the texts, queries and in-memory tables that other payroll
 * code works with. The movement functions form one chain: a query selects the movements that
 * overlap a period, a second function turns the current row into a line of text, and a third walks
 * the rows, collects those lines and notes an open dismissal. The remaining functions stand alone:
 * a length of service in words, two sets of field definitions and a test of a day against fixed
 * periods. No state is kept between calls.
 */
#include "FuncoesFolha.h"

#include "ADOQuery.h"
#include "funcoes.h"

#include <cstdio>

// Lets the calendar do the division, so months count with their real lengths from January 1900 on.
// 31 days land on 31/01/1900 and give "00 A 01 M"; 30 days land on 30/01 and give an empty text;
// 400 days land on 04/02/1901 and give "01 A 01 M".
std::string diasParaAnoMesExtenso(int dias)
{
    if (dias < 1)
        return "";
    // Day zero of the date system is 30/12/1899, so the date `dias` + 1 days after it counts years from 1900.
    int ano = 0, mes = 0, dia = 0;
    DecodeDate(TDateTime(static_cast<double>(dias) + 1), ano, mes, dia);
    // The month reached counts only when its last day is reached; otherwise it is still running
    // and is taken off.
    if (dia < DaysInAMonth(ano, mes))
        --mes;
    else if (mes == 12)
    {
        // 31 December completes the twelfth month, which is carried into the year: 365 days give
        // "01 A 00 M", not "00 A 12 M".
        ++ano;
        mes = 0;
    }
    ano -= 1900;
    if (ano == 0 && mes == 0)
        return "";
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.2d A %.2d M", ano, mes);
    return texto;
}

std::unique_ptr<TADOQuery> getConsultaMovColaboradorPeriodo(TADOConnection& conexao, int idColaborador,
                                                            const std::string& caracteristica, bool todosColaboradores,
                                                            bool executarConsulta, TDateTime dtInicio, TDateTime dtFim)
{
    auto q = std::make_unique<TADOQuery>(&conexao);
    std::string sql = "select t.codigo, t.descricaoResumida, t.caracteristica, m.dataInicial, m.dataFinal, m.idpessoa"
                      " from pessoas_movimentacoes m"
                      " left join tabela_movimentacoes t on t.codigo=m.codMovimentacao"
                      " left join tabela_situacoes s on s.codigo=t.codSituacao where";
    // Only whether `caracteristica` is empty matters here; its text is not compared with anything.
    // Any non-empty value leaves out the movements of characteristic R and T.
    if (!caracteristica.empty())
        sql += " t.caracteristica not in ( 'R', 'T' ) and";
    // Movements whose situation is '00', or that have no situation, pass only with characteristic
    // G or E. The date test accepts a movement inside the period, an open one begun by the
    // period's end, or one that overlaps it: for 01/03 to 31/03, a movement from 20/02 to 05/03
    // passes by the last branch.
    sql += " ( s.codigo <> '00' or t.caracteristica in ('G','E') ) and"
           " (( m.dataInicial >=:P0 and m.dataFinal <=:P1 ) or"
           " ( m.dataInicial <=:P2 and m.dataFinal is null ) or"
           " ( m.dataInicial <=:P3 and m.dataFinal >=:P4 ))";
    // P5 exists in the statement only for a single person, so the binding below must depend on the
    // same flag. The single-person query has no ordering.
    sql += todosColaboradores ? " order by m.idPessoa" : " and m.idPessoa=:P5";
    q->setSQL(sql);
    if (executarConsulta)
    {
        // P0 and P4 are compared with the period's start, P1, P2 and P3 with its end; a change to
        // the date test must keep this pairing.
        for (const char* p : {"P0", "P4"})
            q->ParamByName(p).setValue(Variant(dtInicio));
        for (const char* p : {"P1", "P2", "P3"})
            q->ParamByName(p).setValue(Variant(dtFim));
        if (!todosColaboradores)
            q->ParamByName("P5").setValue(Variant(int64_t{idColaborador}));
    }
    q->Open();
    return q;
}

// Reads the current row without moving the cursor, so the caller must be positioned on a record. A
// null `dataFinal` selects the "Em:" form.
std::string getDescMovimentacoes(TDataSet& movimentacoes)
{
    TField& inicial = movimentacoes.FieldByName("dataInicial");
    TField& final = movimentacoes.FieldByName("dataFinal");
    std::string linha = movimentacoes.FieldByName("codigo").AsString() + " - " +
                        movimentacoes.FieldByName("descricaoResumida").AsString();
    if (final.IsNull())
        return linha + " Em: " + inicial.DisplayText();
    return linha + " De: " + inicial.DisplayText() + " a " + final.DisplayText();
}

// `demitido` can become true only with an empty `caracteristica`, because a non-empty one makes
// the query drop the R and T rows tested here.
TRecMovimentacoes movimentacoesColaboradorPeriodo(TADOConnection& conexao, int idColaborador,
                                                  const std::string& caracteristica, TDateTime dtInicio,
                                                  TDateTime dtFim)
{
    TRecMovimentacoes r;
    auto q = getConsultaMovColaboradorPeriodo(conexao, idColaborador, caracteristica, false, true, dtInicio, dtFim);
    for (q->First(); !q->Eof(); q->Next())
    {
        // Created at the first row, so callers must test the pointer before reading the list.
        if (!r.movimentacoes)
            r.movimentacoes = std::make_unique<TStrings>();
        const std::string car = q->FieldByName("caracteristica").AsString();
        const std::string linha = getDescMovimentacoes(*q);
        r.movimentacoes->AddObject(linha, std::make_unique<TItem>(car, linha));
        if ((car == "R" || car == "T") && q->FieldByName("dataFinal").IsNull())
            r.demitido = true;
    }
    return r;
}

// Adds definitions only; creating the data set is left to the caller.
void CriarCamposParametrosDirf(TDataSet& dataset)
{
    struct TCampo
    {
        const char* nome;
        TFieldType tipo;
        // Length in characters for strings; 0 for the date and currency fields, which take none.
        int tamanho;
    };
    constexpr TFieldType S = TFieldType::ftString;
    constexpr TFieldType D = TFieldType::ftDate;
    static constexpr TCampo campos[] = {
        {"codHierarquia", S, 15},
        {"ultimoDiretorio", S, 200},
        {"respNome", S, 50},
        {"respDDD", S, 2},
        {"respTelefone", S, 9},
        {"respEmail", S, 50},
        {"respRamal", S, 6},
        {"respFax", S, 9},
        {"respCpfPeranteCnpj", S, 11},
        {"respCpf", S, 11},
        {"tipoDeclaracao", S, 1},
        {"numeroRecibo", S, 12},
        {"rendimentoAcima", TFieldType::ftCurrency, 0},
        {"matrizFilial", S, 1},
        {"mostrarSemRendimento", S, 1},
        {"dispensaIn119", S, 1},
        {"acimaAbaixo", S, 1},
        {"apenasTeveRetencao", S, 1},
        {"cpfPessoaFisica", S, 11},
        {"naturezaDeclarante", S, 1},
        {"declaracaoExtincao", S, 1},
        {"encerramentoEspolio", S, 1},
        {"indicadorSocioOstensivo", S, 1},
        {"dataEventoPJ", D, 0},
        {"dataEventoPF", D, 0},
        {"eventoPessoaFisica", S, 1},
        {"titularServicos", S, 1},
        {"indicadorPlanoSaudePF", S, 1},
        {"indicadorPlanoSaudePJ", S, 1},
        {"indicadorEntidadeImuneIsenta", S, 1},
        {"dataObito", D, 0},
        {"CPFInventariante", S, 11},
        {"NomeInventariante", S, 60},
        {"situacaoEspolio", S, 1},
        {"declaranteFalecido", S, 1},
    };
    for (const TCampo& c : campos)
        dataset.addFieldDef(c.nome, c.tipo, c.tamanho);
}

// With `tfOutros` the `idFerias` column does not exist, so code shared by both purposes must not
// read it unconditionally.
std::unique_ptr<TDataSet> getTabelaTmpResumoFaltas(TFinalidadeTMP finalidade)
{
    auto d = std::make_unique<TDataSet>();
    if (finalidade == tfFerias)
        d->addFieldDef("idFerias", TFieldType::ftInteger);
    d->addFieldDef("idPessoa", TFieldType::ftInteger);
    d->addFieldDef("idPerAquisitivo", TFieldType::ftInteger);
    d->addFieldDef("descPeriodo", TFieldType::ftString, 100);
    d->addFieldDef("evento", TFieldType::ftString, 6);
    d->addFieldDef("nomeEvento", TFieldType::ftString, 100);
    d->addFieldDef("dtInicioPeriodo", TFieldType::ftDateTime);
    d->addFieldDef("dtFimPeriodo", TFieldType::ftDateTime);
    d->addFieldDef("totalJust", TFieldType::ftInteger);
    d->addFieldDef("total", TFieldType::ftInteger);
    // Numbered pairs, `qtdFaltas1` with `mes1` up to `qtdFaltas13` with `mes13`; readers build the
    // same names from the index.
    for (int n = 1; n <= 13; ++n)
    {
        d->addFieldDef("qtdFaltas" + std::to_string(n), TFieldType::ftCurrency);
        d->addFieldDef("mes" + std::to_string(n), TFieldType::ftString, 10);
    }
    // The columns must all be defined before this call, which builds the table from them.
    d->CreateDataSet();
    d->setIndexFieldNames("idPessoa;dtInicioPeriodo");
    return d;
}

bool isEmPeriodoCalamidade(TDateTime data)
{
    // Drops the time, so 31/08/2020 18:00 still counts as the last day of the first period.
    const TDateTime dia = DateOf(data);
    const TDateTime inicio2021 = EncodeDate(2021, 4, 28);
    // The second period ends 120 days after its start, on 26/08/2021, which makes 121 days with
    // both ends counted.
    return (dia >= EncodeDate(2020, 3, 22) && dia <= EncodeDate(2020, 8, 31)) ||
           (dia >= inicio2021 && dia <= IncDay(inicio2021, 120));
}
