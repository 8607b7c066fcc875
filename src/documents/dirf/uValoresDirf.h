#pragma once
// The income statement's values: one row per beneficiary and withholding code, with the paying source, the
// beneficiary, the yearly amounts of each box, the monthly amounts and the complementary-information text, built from
// a finished DIRF run. Profit-sharing rows are gathered apart and merged into the person's salaried row at the end.
#include "Currency.h"
#include "DataSet.h"

#include <memory>
#include <set>
#include <string>

class TADOConnection;
class TDirfAdapterAbstract;
class TGeracaoDirf;
class THierarquia;
class TStrings;

class TValoresDirf
{
public:
    TValoresDirf(TDirfAdapterAbstract& dirfAbstract, TGeracaoDirf& dirf, TADOConnection& conexao);
    ~TValoresDirf();
    TValoresDirf(const TValoresDirf&) = delete;
    TValoresDirf& operator=(const TValoresDirf&) = delete;

    void processarTabela();
    // The statement dataset, sorted as the adapter asks; it stays the instance's.
    TDataSet& getDatasetValores();
    TDataSet& getDatasetPLR() { return fDataSetPLR; }

private:
    void aplicarValor(TDataSet& alvo, bool rra, Currency& totalAbonoPecuniario);
    void informacoesComplementares(TDataSet& alvo, bool novo, Currency totalAbonoPecuniario);
    void processarPLR();

    TGeracaoDirf& fDirf;
    TDirfAdapterAbstract& fDirfAbstract;
    TADOConnection& fConexao;
    TDataSet fDataSetValores;
    TDataSet fDataSetPLR;
    std::set<std::string> eventosPlanoSaude;
};

// The fields of a statement row, in their order, on an empty dataset (also what a statement template may read).
void definirCamposValoresDirf(TDataSet& ds);

// "123.456.789-09" of the last eleven characters of a CPF.
std::string formatarCpfDirf(const std::string& cpf);
