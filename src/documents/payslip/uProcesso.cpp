/*
 * Loads one payroll process into memory and derives the values that callers would otherwise
 * recompute. The constructors by id and by payment group build a condition and pass it to one
 * shared query, whose first row goes through the same field-copying step as a dataset supplied by
 * the caller. That step also works out the previous month and looks up the competence of the
 * payment date. The text functions at the end work on the loaded values and do not touch the
 * database.
 */
#include "uProcesso.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "TextoExibicao.h"
#include "uExceptions.h"

#include <cctype>
#include <cstdio>

namespace
{
// An exact text comparison, which lets one column feed several flags: rateado gives one flag for
// "1" and another for "2".
bool flag(TDataSet& ds, const char* campo, const char* digito)
{
    return ds.FieldByName(campo).AsString() == digito;
}
} // namespace

TProcesso::TProcesso(TDataSet& dataSet, TADOConnection& conexao)
{
    setPropriedades(dataSet, conexao);
}

TProcesso::TProcesso(int idProcesso, TADOConnection& conexao)
{
    // No order is given because the id condition is meant to pick a single row.
    ler("p.id = :P0", "", conexao, idProcesso);
}

TProcesso::TProcesso(int idGrupoPagamento, TProcessoGrupoPagamento tipoMovimentacao, TADOConnection& conexao)
{
    // Only the exact code 'fol' qualifies, so advances, 13th-salary and complementary runs of the
    // group are passed over.
    std::string condicoes = "p.idGrupoPagamento = :P0 and p.processo = 'fol'";
    switch (tipoMovimentacao)
    {
    case tmUltimoCalculado:
        condicoes += " and p.calculado = '1'";
        break;
    case tmUltimoAberto:
        condicoes += " and p.fechado = '0'";
        break;
    case tmUltimoFechado:
        condicoes += " and p.fechado = '1'";
        break;
    }
    // The latest competence; within it the earliest start date.
    ler(condicoes, "c.ano desc, c.mes desc, p.dataInicio", conexao, idGrupoPagamento);
}

// Runs the process statement with chave bound to :P0, so the condition must use that placeholder.
// When several rows match, only the first is read, which makes the order decide the result.
void TProcesso::ler(const std::string& condicoes, const std::string& ordem, TADOConnection& conexao, int chave)
{
    TQueryBuilder builder("fp_processos", "p", true);
    builder.setConexaoInterna(&conexao);
    builder.setFields("p.*, c.mes, c.ano, g.nome, g.tipoFolha");
    // Left joins keep a process that has no competence or group row; an inner join would report it
    // as nonexistent.
    builder.addLeftJoin("competencias", "c", "c.id = p.idCompetencia");
    builder.addLeftJoin("fp_grupos_pagamento", "g", "g.id = p.idGrupoPagamento");
    builder.addWhere(condicoes);
    builder.setParameter(0, Variant(int64_t{chave}), TFieldType::ftInteger);
    if (!ordem.empty())
        builder.setOrderBy(ordem);
    const auto q = builder.CreateQuery(true);
    // The values are copied into members here, while the query is still open; nothing refers to it
    // after the return.
    setPropriedades(*q, conexao);
}

void TProcesso::setPropriedades(TDataSet& ds, TADOConnection& conexao)
{
    // Checked before the first assignment, so a failed reload leaves the earlier contents of the
    // object unchanged.
    if (ds.IsEmpty())
        throw EBaseException("Processo inexistente");
    pId = static_cast<int>(ds.FieldByName("id").AsInteger());
    pMes = static_cast<uint8_t>(ds.FieldByName("mes").AsInteger());
    pAno = static_cast<uint16_t>(ds.FieldByName("ano").AsInteger());
    pDataCalculo = ds.FieldByName("dataCalculo").AsDateTime();
    // January steps back into the year before: 1/2024 gives 12/2023, while 3/2024 gives 2/2024.
    if (pMes < 2)
    {
        pMesAnt = 12;
        pAnoAnt = static_cast<uint16_t>(pAno - 1);
    }
    else
    {
        pMesAnt = static_cast<uint8_t>(pMes - 1);
        pAnoAnt = pAno;
    }
    pInicio = ds.FieldByName("dataInicio").AsDateTime();
    pFim = ds.FieldByName("dataFim").AsDateTime();
    pDataPagamento = ds.FieldByName("dataPagamento").AsDateTime();
    pFechado = flag(ds, "fechado", "1");
    pRateado = flag(ds, "rateado", "1");
    pRateadoAlterado = flag(ds, "rateado", "2");
    pCalculado = flag(ds, "calculado", "1");
    pAlterado = flag(ds, "alterado", "1");
    pBloqueado = flag(ds, "bloqueado", "1");
    pTipoFolhaComplementar = ds.FieldByName("tipoFolhaComplementar").AsString();
    pProcesso = ds.FieldByName("processo").AsString();
    // Copy counts from 1, so this takes the first three characters, the same part that the
    // description text is chosen by.
    pProcessoPredominante = Copy(pProcesso, 1, 3);
    pGrupoNome = ds.FieldByName("nome").AsString();
    pCertificado = ds.FieldByName("certificado").AsString();
    pIdCompetencia = static_cast<int>(ds.FieldByName("idCompetencia").AsInteger());
    pUltimoProcesso = flag(ds, "processoFinal", "1");
    pIdGrupoPagamento = static_cast<int>(ds.FieldByName("idGrupoPagamento").AsInteger());
    pTipoFolha = ds.FieldByName("tipoFolha").AsString();
    pComplementoDescricao = ds.FieldByName("complemento").AsString();
    pCalcAdt13 = flag(ds, "calcAdt13Fol", "1");
    pRRA = flag(ds, "rra", "1");
    pPagamentoParcial = flag(ds, "pagamentoParcial", "1");
    // A partial payment that points to no other process is the origin; one with idProcPagamento
    // filled refers to another run.
    pPagamentoParcialOrigem = pPagamentoParcial && ds.FieldByName("idProcPagamento").IsNull();
    pPercPagamentoParcial = ds.FieldByName("percPagamento").AsCurrency();
    pIdProcPagamento = static_cast<int>(ds.FieldByName("idProcPagamento").AsInteger());
    // Reset first because the object can be loaded again. It stays 0 when there is no payment date
    // or no competence row for that month.
    pIdCompetenciaPagto = 0;
    // A default TDateTime is the zero date and stands for a date that was not filled in.
    if (pDataPagamento > TDateTime())
    {
        TQueryBuilder builder("competencias");
        builder.setConexaoInterna(&conexao);
        builder.setFields("id");
        builder.addWhere("mes = :P0 and ano = :P1");
        builder.setParameter(0, Variant(int64_t{MonthOf(pDataPagamento)}), TFieldType::ftInteger);
        builder.setParameter(1, Variant(int64_t{YearOf(pDataPagamento)}), TFieldType::ftInteger);
        const auto q = builder.CreateQuery(true);
        if (!q->IsEmpty())
            pIdCompetenciaPagto = static_cast<int>(q->FieldByName("id").AsInteger());
    }
    pApuracaoPontoAutomatica = flag(ds, "indPeriodoPonto", "1");
    pApuracaoPontoInicio = ds.FieldByName("dtInicioPonto").AsDateTime();
    pApuracaoPontoFim = ds.FieldByName("dtFimPonto").AsDateTime();
}

std::string TProcesso::getMesExtenso() const
{
    // The range check also guards the array index on the next step.
    if (pMes < 1 || pMes > 12)
        return "";
    const std::string nome = NomesMesesLongos[pMes];
    return Maiusculas(Copy(nome, 1, 1)) + Copy(nome, 2, Length(nome));
}

namespace
{
// The padded month makes results with four-digit years sort as text in time order: "202312" comes
// before "202401".
std::string anoMes(int ano, int mes)
{
    char s[16];
    std::snprintf(s, sizeof s, "%d%.2d", ano, mes);
    return s;
}
} // namespace

std::string TProcesso::getAnoMes() const
{
    return anoMes(pAno, pMes);
}

std::string TProcesso::getAnoMesAnt() const
{
    return anoMes(pAnoAnt, pMesAnt);
}

// Looks the code up inside one comma-separated text. The empty check is needed because find
// reports an empty string at position 0, which would make every ordinary sheet match.
bool TProcesso::isDissidio() const
{
    return !pTipoFolhaComplementar.empty() &&
           std::string("DS,AA,BB,CC,DD,EE,FF,GG,HH,II").find(pTipoFolhaComplementar) != std::string::npos;
}

std::string TProcesso::getDescricaoProcesso() const
{
    // The leading :: picks the free function; without it the member of the same name would hide it
    // and the call would not compile.
    return ::getDescricaoProcesso(pProcesso, pTipoFolha, pComplementoDescricao, pCalcAdt13);
}

// Only the first three characters of the code count. The order of the tests matters: the weekly
// and fortnightly cases look at tipoFolha and must come before the plain "fol" case, so "fol" with
// "S" reads "Folha semanal" and with any type other than "S" or "Q" reads "Folha mensal".
std::string getDescricaoProcesso(const std::string& codProcesso, const std::string& tipoFolha,
                                 const std::string& complemento, bool calcAdt13)
{
    const std::string cod = codProcesso.size() > 3 ? codProcesso.substr(0, 3) : codProcesso;
    const char* const adt13 = " + Adt. 13° Sal.";
    std::string texto;
    if (cod == "adt")
        texto = "Adiantamento";
    else if (cod == "sem" || (tipoFolha == "S" && cod == "fol"))
        texto = std::string("Folha semanal") + (calcAdt13 && cod == "fol" ? adt13 : "");
    else if (cod == "qui" || (tipoFolha == "Q" && cod == "fol"))
        texto = std::string("Folha quinzenal") + (calcAdt13 && cod == "fol" ? adt13 : "");
    else if (cod == "fol")
        texto = std::string("Folha mensal") + (calcAdt13 ? adt13 : "");
    else if (cod == "a13")
        texto = "Adiant. de 13° Salário";
    else if (cod == "f13")
        texto = "13° Salário";
    else if (cod == "cfo")
        texto = "Folha complementar";
    else if (cod == "c13")
        texto = "Complemento 13° Salário";
    // Added for any code; an unknown one has no text of its own, so only this part remains.
    if (!complemento.empty())
        texto += " (" + complemento + ")";
    return texto;
}
