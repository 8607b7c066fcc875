#pragma once
// A list result: a data set with the description of its shown columns (headers), the columns of the query's tables
// (the dictionary) and the query's filters, conditions, orderings and groupings, which an answer serialises into its
// list layout.
#include "DataSet.h"
#include "Tabela.h"
#include "uApiCommonsTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TTuvexItemHeader
{
public:
    TTuvexItemHeader(std::string pFieldID, std::string pFieldName, const TCampo* pCampo, std::string pTitulo)
        : fFieldID(std::move(pFieldID)), fFieldName(std::move(pFieldName)), fCampo(pCampo), fTitulo(std::move(pTitulo))
    {
    }
    const std::string& GetFieldID() const { return fFieldID; }
    const std::string& GetFieldName() const { return fFieldName; }
    const TCampo* GetCampo() const { return fCampo; }
    const std::string& GetTitulo() const { return fTitulo; }

private:
    std::string fFieldID, fFieldName;
    const TCampo* fCampo; // not owned
    std::string fTitulo;
};

// It owns what it holds: the data set handed to it, its header items and its dictionary's columns.
class TTuvexListDBResult
{
public:
    TDataSet* GetDataset() const { return fDataSet.get(); }
    void SetDataset(std::unique_ptr<TDataSet> v) { fDataSet = std::move(v); }
    const TTuvexItemList<TTuvexItemHeader>& GetHeader() const { return fHeader; }
    TTuvexItemList<TTuvexItemHeader>& Header() { return fHeader; }
    const TTuvexItemList<TCampo>& GetDicionario() const { return fDicionario; }
    TTuvexItemList<TCampo>& Dicionario() { return fDicionario; }
    const std::vector<std::string>& GetFiltros() const { return fFiltros; }
    void SetFiltros(std::vector<std::string> v) { fFiltros = std::move(v); }
    const std::vector<std::string>& GetCondicoes() const { return fCondicoes; }
    void SetCondicoes(std::vector<std::string> v) { fCondicoes = std::move(v); }
    const std::vector<std::string>& GetOrdenacao() const { return fOrdenacao; }
    void SetOrdenacao(std::vector<std::string> v) { fOrdenacao = std::move(v); }
    const std::vector<std::string>& GetAgrupamento() const { return fAgrupamento; }
    void SetAgrupamento(std::vector<std::string> v) { fAgrupamento = std::move(v); }
    uint16_t GetHistMes() const { return fHistMes; }
    uint16_t GetHistAno() const { return fHistAno; }
    const std::string& GetHistProcesso() const { return fHistProcesso; }
    void SetModoHistorico(uint16_t pMes, uint16_t pAno, const std::string& pProcesso)
    {
        fHistMes = pMes;
        fHistAno = pAno;
        fHistProcesso = pProcesso;
    }

    // Whether a header item's field id equals the id (both trimmed, without regard to case).
    bool ExistsFieldOnHeader(const std::string& AFieldID) const;
    // The names of every header item whose field id equals the real name, in list order.
    std::vector<std::string> GetFieldNameFromHeader(const std::string& ARealName) const;

private:
    TTuvexItemList<TCampo> fDicionario;
    TTuvexItemList<TTuvexItemHeader> fHeader;
    std::unique_ptr<TDataSet> fDataSet;
    std::vector<std::string> fFiltros, fCondicoes, fOrdenacao, fAgrupamento;
    uint16_t fHistMes = 0, fHistAno = 0;
    std::string fHistProcesso;
};
