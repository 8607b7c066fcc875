#pragma once
// What the demo company's payslips print: the current month's payroll calculated and released while still open, a
// complementary payroll of last month, each person's events with coherent totals and bases in every calculated
// process (salary, pro-labore, services or internship grant by kind, social security, income tax), the receipt
// numbers, the messages of the payslip and receipts, the templates the portal prints them with, and the history
// twins of every closed process.
#include <string>

class TADOConnection;
class TGravador;

// SQL of the social security brackets the demo writes in tabela_inss, as the payroll reads them: the table of a
// competence is the latest one on or before it. `ano` and `mes` are SQL expressions of the competence (the aliases
// inss_t and inss_f are the subqueries' own).
// The ceiling of the contribution's base: the top of the last bracket.
std::string tetoInssDemo(const std::string& ano, const std::string& mes);
// An employee's contribution on `base`, progressive: each bracket's rate on the part of the base inside it, nothing
// above the ceiling, rounded to cents at the end.
std::string inssProgressivoDemo(const std::string& base, const std::string& ano, const std::string& mes);

// Runs inside the demo's transaction, after the people, the payroll months, the variable pay and the vacation
// receipts are written.
void gravarFolhaDemo(TADOConnection& conexao, TGravador& g, int grupo);
