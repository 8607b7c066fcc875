#pragma once
// The mirror rows of a calculation run, as the run reads and edits them: the rows of each person found without
// reading the others, and the new days a run lays down kept in memory and written together, in one statement per
// person instead of one per day. The mirror is read in person and day order and neither filtered nor given an index
// order, so its rows stay in the order they were read and added.
#include "CustomQuery.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

class TEspelhoCalculo : public TExADOQuery
{
public:
    TEspelhoCalculo();

    // Keeps each posted new row whose values the data set can predict the table's answer for (as deferred updates
    // do), until gravarInsercoes writes the kept rows in one statement, in the order they were posted, and takes back
    // what the table answered (the identity above all). Until then a kept row has no id. Any other insert, an edit of
    // a kept row, gravarPendentes through the run (gravarEspelho), closing and reopening write them first; deleting a
    // kept row drops it.
    void setInsercoesAdiadas(bool adiar) { fAdiarInsercoes = adiar; }
    // Room for n rows more than it holds: a run that lays every person's days in it then adds them without moving
    // the rows it holds to a larger block (and touching fresh memory) each time the block fills.
    void reservarLinhasNovas(size_t n) { reservarLinhas(static_cast<size_t>(RecordCount()) + n); }
    void gravarInsercoes();
    void descartarInsercoes() { fInsercoes.clear(); }
    // The rows written so far by kept inserts.
    int64_t linhasInseridasJuntas() const { return fInseridasJuntas; }
    // The record numbers (RecNo) of the person's rows, in order; the cursor does not move.
    std::vector<int> recNosDaPessoa(int64_t idPessoa);

    void Close() override;

protected:
    void abrirDados() override;
    void gravarRegistro() override;
    void excluirRegistro() override;

private:
    // Keeps the values of the row being posted (the fields it gives added to `campos`), or answers false when the
    // data set cannot predict the table's answer for them.
    bool guardarInsercao(std::vector<int>& campos);
    // Writes the kept inserts and keeps what the table answered for aplicarRetornos.
    void escreverInsercoes();
    int recNoDaLinha(size_t linha) const;
    // Whether the column fills itself when an insert leaves it out (a default or an identity).
    bool temPadrao(TADOConnection& c, const std::string& coluna);
    TPgOid oidTabela(TADOConnection& c);
    // Puts what the table answered into the stored rows, moving the cursor through them and back; for the row being
    // edited, into the edit.
    void aplicarRetornos();
    void depoisDoPost();

    // Per stored row kept for an insert, the fields it gives.
    std::map<size_t, std::vector<int>> fInsercoes;
    // Per stored row written by a kept insert and not yet given what the table answered, those values.
    std::map<size_t, std::vector<std::pair<int, Variant>>> fRetornos;
    std::vector<int> fCamposNovaLinha;
    bool fInserindo = false;
    bool fGuardando = false;
    bool fRegravando = false;
    bool fAdiarInsercoes = false;
    bool fIndiceFeito = false;
    int64_t fInseridasJuntas = 0;
    std::optional<TPgOid> fOid;
    std::optional<std::vector<std::string>> fColunasComPadrao;
    // The stored rows of each person, ascending, and the stored rows deleted, ascending.
    std::unordered_map<int64_t, std::vector<size_t>> fPorPessoa;
    std::vector<size_t> fExcluidas;
};
