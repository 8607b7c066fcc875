#pragma once
// The base of the schema catalogue: it owns the container and the query builders that define builder-based views.
// The concrete catalogue derives from it and adds the user-defined columns once a connection exists.
#include <memory>
#include <string>
#include <vector>

#include "Database.h"

class TQueryBuilder;

class TEstruturaAbstract
{
public:
    TEstruturaAbstract();
    virtual ~TEstruturaAbstract();
    TEstruturaAbstract(const TEstruturaAbstract&) = delete;
    TEstruturaAbstract& operator=(const TEstruturaAbstract&) = delete;

    // Keeps the builder until the catalogue is freed and hands the same builder back.
    TQueryBuilder* addBuilder(std::unique_ptr<TQueryBuilder> builder);
    // Adds to `tabela` a clone of every column of the registered table `tabNome`; keys and indexes are not copied.
    void ClonarTabela(const std::string& tabNome, TTabela* tabela);
    virtual void montarCamposExtras() {}

    std::unique_ptr<TDatabase> fEstrutura;

private:
    std::vector<std::unique_ptr<TQueryBuilder>> fBuilders;
};

// The process-wide catalogue. It is replaced only while no request runs (at pool start) and read without locks.
extern std::unique_ptr<TEstruturaAbstract> dbStruct;
