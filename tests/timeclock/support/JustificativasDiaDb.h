#pragma once
// One person's mirror day as the justification tests read it back from the database.
#include "ADOConnection.h"

#include <string>

// An expression over the day's rows of the table (by id, blank-separated; empty without rows).
inline std::string textoDoDia(TADOConnection& c, int pessoa, const std::string& dia, const std::string& expressao,
                              const std::string& tabela = "pt_espelhoponto", const std::string& coluna = "dataponto")
{
    return c
        .executar("select coalesce(string_agg(" + expressao + ", ' ' order by id), '') from " + tabela +
                  " where idpessoa = " + std::to_string(pessoa) + " and " + coluna + " = '" + dia + "'")
        .valor(0, 0);
}

// The day's justifications as "hours/weighted hours/manager/remark".
inline std::string justificativasDoDia(TADOConnection& c, int pessoa, const std::string& dia)
{
    return textoDoDia(c, pessoa, dia,
                      "to_char(qtdhorasabonofalta, 'HH24:MI') || '/' || coalesce(to_char("
                      "qtdhorasabonofaltacoeficiente, 'HH24:MI'), '-') || '/' || coalesce(idpessoaorigem::text, '-') "
                      "|| '/' || coalesce(observacao, '-')",
                      "pt_justificativas", "dataespelhoponto");
}
