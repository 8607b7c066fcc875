#pragma once
// The editing protocol of a wizard step that keeps several rows of one owner (a candidate's courses, experiences,
// positions, skills ...; a person's dependants): the owner's rows are copied into memory with a "tmpid" numbering
// them 1, 2, 3 ..., the grid adds, edits and deletes rows of the copy only, and the step's save writes the copy back
// to the table in one transaction: rows without an id are inserted, rows with one updated (inserted again when the
// table lost them), and the owner's stored rows no longer in the copy deleted. Leaving the step without its save
// leaves the table as it was. Every write names the owner: a row id kept in memory can only reach a row of that
// owner.
#include "DataSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TListaPasso
{
public:
    // `tabela` holds the rows, with the identity column "id" and the owner's column `colunaDono` (such as
    // "idCandidato"); both names are the caller's own, never the browser's.
    TListaPasso(std::string tabela, std::string colunaDono);

    // Copies the owner's stored rows (none for an owner of id 0 or less, as a new registration) into memory.
    void carregar(int32_t idDono);
    bool carregado() const { return fCarregado; }

    // The in-memory rows, as the grid shows them.
    TDataSet& memoria() { return fMemoria; }

    // Starts a new row at the end, numbered after the last, and answers its tmpid; the caller fills and posts it.
    int novo();
    // Puts the row of that tmpid in edit state; false when there is none.
    bool editar(int tmpid);
    // Deletes the row of that tmpid from memory only; false when there is none.
    bool excluir(int tmpid);
    // The row being changed by "Editar" (0 while adding).
    int IdEdit = 0;

    // Writes the copy back for the owner: `colunas` are the columns the step writes (the owner's column and "id"
    // are written by the protocol itself). Each in-memory row then carries its table id. Inside a transaction of the
    // caller's on the same connection, the writes are part of it.
    void gravar(int32_t idDono, const std::vector<std::string>& colunas);

    // From now on every row gravar inserts, changes or deletes leaves its occurrence in the audit log, written in the
    // same transaction under the form's name: "INC" with the new row's filled columns, "ALT" with the columns that
    // changed (none changed: no occurrence), "EXC" with the deleted row's columns.
    void auditar(std::string formulario) { fFormulario = std::move(formulario); }

private:
    std::string fTabela, fColunaDono, fFormulario;
    TDataSet fMemoria;
    bool fCarregado = false;
};
