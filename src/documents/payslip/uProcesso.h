/*
 * Holds a snapshot of one payroll run that is read from the database once and then used without
 * further queries. Loading fills the stored columns together with values derived from them, such
 * as the previous month, the short process code and the payment competence. The setters change
 * single members afterwards, so a caller who alters a source value must also set what depends on
 * it. The free function gives the same description to code that has the process columns but no
 * object.
 */
#pragma once
// One payroll process run (a row of fp_processos with its competence and payment group) and the display text of a
// process code that every payslip list shows.
#include "Currency.h"
#include "DateTime.h"

#include <cstdint>
#include <string>

class TADOConnection;
class TDataSet;

// Which monthly sheet of a payment group the group constructor takes.
enum TProcessoGrupoPagamento
{
    // The conditions overlap: a calculated sheet may be open or closed, and this choice does not
    // look at which.
    tmUltimoCalculado,
    // Tests only that the sheet is not closed; it may or may not be calculated.
    tmUltimoAberto,
    tmUltimoFechado,
};

// Copyable value object: it keeps no reference to the dataset or the connection it was loaded
// from.
class TProcesso
{
public:
    // An empty record (Id 0).
    TProcesso() = default;
    // From the current row of a dataset shaped as the process statement; an empty dataset raises "Processo
    // inexistente". The dataset stays the caller's.
    explicit TProcesso(TDataSet& dataSet, TADOConnection& conexao);
    // Raises "Processo inexistente" when no row has the id.
    TProcesso(int idProcesso, TADOConnection& conexao);
    // Takes the latest competence of the group and, within it, the earliest start date. Raises the
    // same error when no sheet meets the condition.
    TProcesso(int idGrupoPagamento, TProcessoGrupoPagamento tipoMovimentacao, TADOConnection& conexao);

    // Replaces every member from the current row, including those changed by setters, without
    // moving the dataset. The connection serves only to look up the competence of the payment
    // date.
    void setPropriedades(TDataSet& dataSet, TADOConnection& conexao);

    int Id() const { return pId; }
    int Mes() const { return pMes; }
    int Ano() const { return pAno; }
    // December for a January process; AnoAnt is then one year less than Ano, so the two belong
    // together.
    int MesAnt() const { return pMesAnt; }
    int AnoAnt() const { return pAnoAnt; }
    TDateTime DataInicio() const { return pInicio; }
    TDateTime DataCalculo() const { return pDataCalculo; }
    const std::string& TipoFolhaComplementar() const { return pTipoFolhaComplementar; }
    TDateTime DataFim() const { return pFim; }
    TDateTime DataPagamento() const { return pDataPagamento; }
    const std::string& Processo() const { return pProcesso; }
    // The first three characters of Processo as it was when loaded.
    const std::string& ProcessoPredominante() const { return pProcessoPredominante; }
    const std::string& GrupoNome() const { return pGrupoNome; }
    bool Fechado() const { return pFechado; }
    bool Calculado() const { return pCalculado; }
    // Rateado and RateadoAlterado are read from one column, "1" and "2", so after a load at most
    // one of them is true.
    bool Rateado() const { return pRateado; }
    bool RateadoAlterado() const { return pRateadoAlterado; }
    bool Alterado() const { return pAlterado; }
    bool Bloqueado() const { return pBloqueado; }
    int IdCompetencia() const { return pIdCompetencia; }
    // The competence of the month in which payment falls, which can differ from IdCompetencia: a
    // March sheet paid on 5 April gives April's id. It is 0 when no such row was found.
    int IdCompetenciaPagto() const { return pIdCompetenciaPagto; }
    int IdGrupoPagamento() const { return pIdGrupoPagamento; }
    int IdProcPagamento() const { return pIdProcPagamento; }
    const std::string& Certificado() const { return pCertificado; }
    const std::string& TipoFolha() const { return pTipoFolha; }
    bool ApuracaoPontoAutomatica() const { return pApuracaoPontoAutomatica; }
    TDateTime ApuracaoPontoInicio() const { return pApuracaoPontoInicio; }
    TDateTime ApuracaoPontoFim() const { return pApuracaoPontoFim; }
    bool isRRA() const { return pRRA; }

    // Plain stores: none recomputes a derived field.
    void setId(int v) { pId = v; }
    // Narrowed to eight bits. After loading 1/2024, setMes(5) still leaves 12/2023 as the previous
    // month.
    void setMes(int v) { pMes = static_cast<uint8_t>(v); }
    void setAno(int v) { pAno = static_cast<uint16_t>(v); }
    void setMesAnt(int v) { pMesAnt = static_cast<uint8_t>(v); }
    void setAnoAnt(int v) { pAnoAnt = static_cast<uint16_t>(v); }
    void setDataInicio(TDateTime v) { pInicio = v; }
    void setDataCalculo(TDateTime v) { pDataCalculo = v; }
    void setTipoFolhaComplementar(const std::string& v) { pTipoFolhaComplementar = v; }
    void setDataFim(TDateTime v) { pFim = v; }
    void setDataPagamento(TDateTime v) { pDataPagamento = v; }
    // Leaves ProcessoPredominante as it was, while getDescricaoProcesso follows the new code at
    // once.
    void setProcesso(const std::string& v) { pProcesso = v; }
    void setProcessoPredominante(const std::string& v) { pProcessoPredominante = v; }
    void setGrupoNome(const std::string& v) { pGrupoNome = v; }
    void setFechado(bool v) { pFechado = v; }
    void setCalculado(bool v) { pCalculado = v; }
    void setRateado(bool v) { pRateado = v; }
    void setRateadoAlterado(bool v) { pRateadoAlterado = v; }
    void setAlterado(bool v) { pAlterado = v; }
    void setBloqueado(bool v) { pBloqueado = v; }
    void setIdCompetencia(int v) { pIdCompetencia = v; }
    void setIdCompetenciaPagto(int v) { pIdCompetenciaPagto = v; }
    void setIdGrupoPagamento(int v) { pIdGrupoPagamento = v; }
    void setCertificado(const std::string& v) { pCertificado = v; }
    void setTipoFolha(const std::string& v) { pTipoFolha = v; }
    void SetApuracaoPontoAutomatica(bool v) { pApuracaoPontoAutomatica = v; }
    void SetApuracaoPontoInicio(TDateTime v) { pApuracaoPontoInicio = v; }
    void SetApuracaoPontoFim(TDateTime v) { pApuracaoPontoFim = v; }

    // "Março" for month 3; empty outside 1..12 (a process without a competence row has month 0).
    std::string getMesExtenso() const;
    // Year and two-digit month: "202403".
    std::string getAnoMes() const;
    // For January 2024 this is "202312".
    std::string getAnoMesAnt() const;
    // Read from the row even when isPagamentoParcial is false.
    Currency getPercPagamentoParcial() const { return pPercPagamentoParcial; }
    bool isUltimoProcesso() const { return pUltimoProcesso; }
    bool isPagamentoParcial() const { return pPagamentoParcial; }
    // True for a partial payment whose row names no other process in idProcPagamento.
    bool isPagamentoParcialOrigem() const { return pPagamentoParcialOrigem; }
    bool calcularAdt13() const { return pCalcAdt13; }
    // A collective-agreement sheet.
    bool isDissidio() const;
    // Passes the loaded code, sheet type, complement and 13th-salary flag to the free function, so
    // both give the same wording.
    std::string getDescricaoProcesso() const;

private:
    // Shared by the two querying constructors. The condition refers to chave as :P0, and an empty
    // ordem means no sorting.
    void ler(const std::string& condicoes, const std::string& ordem, TADOConnection& conexao, int chave);

    // Zero until a row has been loaded or setId is called.
    int pId = 0;
    int pIdCompetencia = 0;
    int pIdCompetenciaPagto = 0;
    int pIdGrupoPagamento = 0;
    uint8_t pMes = 0;
    uint16_t pAno = 0;
    // Derived from pMes and pAno on loading, not read from a column.
    uint8_t pMesAnt = 0;
    uint16_t pAnoAnt = 0;
    TDateTime pInicio;
    TDateTime pFim;
    // Left at the zero date when there is none, which also skips the payment competence lookup.
    TDateTime pDataPagamento;
    TDateTime pDataCalculo;
    std::string pProcesso;
    std::string pProcessoPredominante;
    std::string pGrupoNome;
    bool pFechado = false;
    bool pRateado = false;
    bool pRateadoAlterado = false;
    bool pCalculado = false;
    bool pAlterado = false;
    bool pBloqueado = false;
    bool pUltimoProcesso = false;
    // Has no accessor; it is seen only in parentheses at the end of the description.
    std::string pComplementoDescricao;
    std::string pTipoFolhaComplementar;
    std::string pCertificado;
    std::string pTipoFolha;
    bool pCalcAdt13 = false;
    bool pRRA = false;
    bool pPagamentoParcial = false;
    // Derived on loading from pPagamentoParcial and a null idProcPagamento.
    bool pPagamentoParcialOrigem = false;
    int pIdProcPagamento = 0;
    Currency pPercPagamentoParcial;
    bool pApuracaoPontoAutomatica = false;
    TDateTime pApuracaoPontoInicio;
    TDateTime pApuracaoPontoFim;
};

// The display text of a process: "Folha mensal", "Folha semanal + Adt. 13° Sal.", "Adiantamento (x)" ...
std::string getDescricaoProcesso(const std::string& codProcesso, const std::string& tipoFolha,
                                 const std::string& complemento, bool calcAdt13);
