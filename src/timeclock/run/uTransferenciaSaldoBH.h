#pragma once
// The hour-bank balance transfers that close a person's run, after the day loop and inside the run's transaction:
// on a change of union, the balance still open in the old union's bank moves to the new union's bank; on a move to
// another registration of the same person without charge, the old registration's movements are copied to the new
// one and the old bank is zeroed. Each answers the line the run adds to its warnings, with what kept a transfer
// from happening attached, or nothing when there is nothing to report.
#include "DateTime.h"
#include "uPontoProgramado.h"

#include <optional>
#include <string>

class TADOConnection;
class TDataSet;

// What the transfer without charge reads of the person row of the run.
struct TPessoaTransferenciaBH
{
    int id = 0;
    std::string cpf;
    std::optional<TDateTime> dataMovimentacao; // the person's latest movement
    std::string caracteristica;                // of that movement
    std::string codSefip;
};

// The facts above from the run's `pessoas` row on which the data set stands.
TPessoaTransferenciaBH lerPessoaTransferenciaBH(TDataSet& pessoas);

// Moves the open balance of each union change of the person inside the range (dates only) to the new union's bank.
std::optional<TLinhaCritica> procSaldoTransferenciaSindicato(TADOConnection& conexao, int idPessoa,
                                                             TDateTime dataInicio, TDateTime dataFim);

// Copies the movements of a registration ended by a transfer without charge (characteristic "R", code "N1" or "N2")
// to the registration of the same CPF that starts on that date, and zeroes the old bank.
std::optional<TLinhaCritica> procSaldoTransferenciaSemOnus(TADOConnection& conexao,
                                                           const TPessoaTransferenciaBH& pessoa, TDateTime dataInicio,
                                                           TDateTime dataFim);
