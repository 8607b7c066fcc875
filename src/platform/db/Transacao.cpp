#include "Transacao.h"

namespace
{
// A transaction begun on a link the server dropped while the connection lay idle (a server restart, an idle timeout)
// begins again on a new session: nothing had been done on the old one.
int comecar(TADOConnection& conexao)
{
    try
    {
        return conexao.BeginTrans();
    }
    catch (const EDatabaseError& e)
    {
        if (conexao.nivelTransacao() > 0 || !conexao.linkPerdido(e))
            throw;
    }
    conexao.Close();
    conexao.Open();
    return conexao.BeginTrans();
}
} // namespace

TTransacao::TTransacao(TADOConnection& conexao) : fConexao(conexao), fNivel(comecar(conexao)) {}

TTransacao::~TTransacao()
{
    if (!fAberta)
        return;
    try
    {
        desfazer();
    }
    catch (...)
    {
        // A destructor may run while another exception unwinds, and the rollback fails only when the link is gone or
        // the session cannot go on: desfazer has then closed the connection, which ends the server's transaction and
        // lets the next use reconnect. The caller's own error, if any, is the one worth reporting.
    }
}

void TTransacao::confirmar()
{
    if (!fAberta)
        throw EDatabaseError("A transação já foi encerrada.", "25000");
    const int nivel = fConexao.nivelTransacao();
    if (nivel < fNivel)
    {
        fAberta = false;
        throw EDatabaseError("A transação foi perdida antes de ser confirmada: a conexão com o banco de dados caiu e "
                             "nada foi gravado.",
                             "08006");
    }
    if (nivel > fNivel)
        throw EDatabaseError("A transação não pode ser confirmada com uma transação interna ainda aberta.", "25000");
    fAberta = false;
    fConexao.CommitTrans();
}

void TTransacao::reverter()
{
    if (fAberta)
        desfazer();
}

void TTransacao::desfazer()
{
    fAberta = false;
    try
    {
        // Inner levels someone left open go too: they hold part of this transaction's work.
        while (fConexao.nivelTransacao() >= fNivel)
            fConexao.RollbackTrans();
    }
    catch (...)
    {
        // Whatever the server still has open cannot be trusted to be undone; ending the session undoes it for sure,
        // and leaves the connection at level 0 so that no later commit believes it still has work to keep.
        fConexao.Close();
        throw;
    }
}
