#pragma once
// The members that the module steps (payroll, health and safety, benefits, positions and salaries, time clock,
// people management, recruitment, training, public-sector export) set to the tables they declare.
class TTabela;

struct TMembrosModulos
{
};
