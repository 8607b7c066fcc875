#pragma once
// The query class of every statement the system's own code runs, and `SQL`, which runs a statement that returns no
// rows on a pooled connection and gives the connection back at once.
//
// Without a connection of its own, a query borrows one from the pool for each open, write or command and hands it
// back when the step ends. Written-back changes go to the table the columns came from, found in the catalogue (its
// primary key and identity column), unless the caller names the target.
#include "ADOQuery.h"

#include <memory>
#include <string>
#include <vector>

class TExADOQuery : public TADOQuery
{
public:
    TExADOQuery();
    explicit TExADOQuery(TADOConnection* conexao);

    // A connection lent to this query until its first open, when the lent connection is handed back and later steps
    // borrow from the pool (the query builder's connection of a query created unopened).
    void reservarAteAbrir(TADOConnection* conexao, std::shared_ptr<void> reserva);

protected:
    void abrirDados() override;
    void resolverTabelaAtualizacao() override;

private:
    std::shared_ptr<void> fReserva;
};

// The field data type of a parameter given a value of this variant type.
TFieldType varTypeToDataType(TVarType tipo);

// Runs `instrucao` with no parameters, a single value for the first parameter, or values by position. Extra values
// are ignored; parameters without one stay unbound (NULL). The pooled connection goes back in every case.
void SQL(const std::string& instrucao);
void SQL(const std::string& instrucao, const Variant& parametro);
void SQL(const std::string& instrucao, const std::vector<Variant>& parametros);
