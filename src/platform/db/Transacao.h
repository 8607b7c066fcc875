#pragma once
// A transaction that cannot be left open: it begins when made, commits only when told to, and rolls back when it goes
// out of scope unconfirmed (an exception, an early return). Inside another transaction on the same connection it is a
// savepoint, so rolling it back undoes only its own work and keeps the outer one's.
#include "ADOConnection.h"

class TTransacao
{
public:
    explicit TTransacao(TADOConnection& conexao);
    ~TTransacao();
    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;

    // Commits (releases the savepoint when nested). Raises EDatabaseError when the transaction is no longer the
    // connection's open one: the link dropped and took the work with it, or an inner level was left open.
    void confirmar();
    // Undoes the work now, for reads that must leave nothing behind; the destructor then has nothing to do.
    void reverter();

private:
    void desfazer();

    TADOConnection& fConexao;
    int fNivel; // the connection's transaction level this one opened (1 at the top, deeper for savepoints)
    bool fAberta = true;
};
