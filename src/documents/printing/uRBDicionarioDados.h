#pragma once
// The data dictionary of the desktop report designer: friendly table names, the columns of each table with their
// types, and ready-made joins, built from the schema catalogue's module lists as three in-memory data sets.
#include "DataSet.h"

#include <memory>

class TDatabase;

class TRBDicionarioDados
{
public:
    // Built from the catalogue as it stands; getInstance keeps one for the process.
    explicit TRBDicionarioDados(const TDatabase& db);

    // The process's dictionary, built from the catalogue on first use (two first calls at once build one).
    static TRBDicionarioDados& getInstance();
    static void releaseInstance();

    TDataSet& getTabelas() { return tmpTabelas; }
    TDataSet& getCampos() { return tmpCamposTabela; }
    TDataSet& getJuncoes() { return tmpJoins; }

private:
    TDataSet tmpTabelas;
    TDataSet tmpCamposTabela;
    TDataSet tmpJoins;
};
