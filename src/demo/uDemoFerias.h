#pragma once
// What the demo company's vacation receipts print: each taken vacation calculated in the payroll of the month its
// rest starts and released to the portal, with its events and totals, its planned vacation, the payment group's
// vacation event keys and the notice text; every vacation whose rest runs into another month split over its months,
// and one whose variable-pay averages are still to be computed.
class TADOConnection;
class TGravador;

// Runs inside the demo's transaction, after the vacations, the payroll months and the variable pay are written.
void gravarRecibosFeriasDemo(TADOConnection& conexao, TGravador& g, int grupo);
