#pragma once
// What the demo company's payslips print: the current month's payroll calculated and released while still open, a
// complementary payroll of last month, each person's events with coherent totals and bases in every calculated
// process (salary, pro-labore, services or internship grant by kind, social security, income tax), the receipt
// numbers, the messages of the payslip and receipts, the templates the portal prints them with, and the history
// twins of every closed process.
class TADOConnection;
class TGravador;

// Runs inside the demo's transaction, after the people, the payroll months, the variable pay and the vacation
// receipts are written.
void gravarFolhaDemo(TADOConnection& conexao, TGravador& g, int grupo);
