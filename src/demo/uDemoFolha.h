#pragma once
// What the demo company's payslips print: the current month's payroll calculated and released while still open, a
// complementary payroll of last month, each person's events with coherent totals and bases in every calculated
// process (salary, pro-labore, services or internship grant by kind, the night premium and absences the time clock
// sends, social security by the tables of the competence, income tax by those of the month it is paid), the receipt
// numbers, the messages of the payslip and receipts, the templates the portal prints them with, and the history twins
// of every closed process.
#include <string>

class TADOConnection;
class TGravador;

// SQL of the social security brackets the demo writes in tabela_inss, as the payroll reads them: the table of a
// competence is the latest one on or before it. `ano` and `mes` are SQL expressions of the competence (the aliases
// inss_t and inss_f are the subqueries' own).
// The ceiling of the contribution's base: the top of the last bracket.
std::string tetoInssDemo(const std::string& ano, const std::string& mes);
// An employee's contribution on `base`, progressive: each bracket's rate on the part of the base inside it, cut to
// the cent as the payroll's own calculation does (the official contribution at the 2026 ceiling is R$ 988,07),
// nothing above the ceiling.
std::string inssProgressivoDemo(const std::string& base, const std::string& ano, const std::string& mes);

// The monthly income-tax tables the demo's payroll reads, in tabela_irrf; the table of a month is the latest one on or
// before it. Income tax is withheld by the table of the month the income is paid (cash basis), so the month given to
// the functions below is the payment's.
void gravarTabelasIrrfDemo(TGravador& g);
// SQL of the simplified monthly discount in force in a month (0 before May 2023).
std::string descontoSimplificadoDemo(const std::string& ano, const std::string& mes);
// SQL of the income-tax base: `rendimento` less the larger of `deducoes` and, on monthly income (`mensal`), the
// simplified discount of the month.
std::string baseIrrfDemo(const std::string& rendimento, const std::string& deducoes, const std::string& ano,
                         const std::string& mes, bool mensal);
// SQL of the income tax withheld on `rendimento` by the table of the month, with the reduction of monthly income
// in force from January 2026 (the 13th salary, not `mensal`, is taxed by the table alone). The aliases irrf_* are the
// subqueries' own.
std::string irrfDemo(const std::string& rendimento, const std::string& deducoes, const std::string& ano,
                     const std::string& mes, bool mensal);

// SQL of the income tax withheld on a profit share (`valor`) paid in the month, by its own exclusive table.
std::string irrfPlrDemo(const std::string& valor, const std::string& ano, const std::string& mes);

// The payroll's events and each person's earnings. Runs inside the demo's transaction, after the people, the payroll
// months, the variable pay and the vacation receipts are written.
void gravarFolhaDemo(TADOConnection& conexao, int grupo);
// The deductions, bases and totals of every receipt, on whatever earnings were written before it (the payroll's and
// the income statement's), the receipt numbers, the payment dates of the results and the history twins of every
// closed process.
void fecharFolhaDemo(TADOConnection& conexao, TGravador& g);
