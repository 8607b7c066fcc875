#pragma once
// The demo company's goals and course-interest requests. Goals: a progressive and a regressive indicator with their
// band sets, and the manager's goals planned, measured and closed, for his team, a department and his members, with
// managers allowed to delete goals. Course interest: courses with classes and institutions and one without classes,
// requests of the members in every status (one entered by the manager), the three notice templates and two extra
// addresses (the demo has no SMTP server, so a saved request says that its notice did not go).
#include "DateTime.h"
#include "uDemoGravador.h"

#include <string>
#include <vector>

// `membros`: active members of the manager's first team; `equipe` that team; `codDepartamento` the first member's.
void gravarMetasDemo(TGravador& g, TADOConnection& conexao, int gestor, int equipe, const std::vector<int>& membros,
                     const std::string& codDepartamento, TDateTime hoje);

// `membros` as above: the first is the printed employee of the production team.
void gravarCursosInteresseDemo(TGravador& g, TADOConnection& conexao, int gestor, const std::vector<int>& membros,
                               TDateTime hoje);
