#pragma once
// The demo company's performance evaluations and climate surveys: questionnaire models (one that shows the options'
// grades), a concept table, a goal of the printed employee with its bands, an open 360° evaluation with
// self-evaluation, the manager and peers, evaluator weights, every manager flag on, a goal-linked question and some
// evaluators' answers, due in two weeks; two finished evaluations with answers and final results (one that shows the
// open answers to the evaluee); a named survey paged by category and an anonymous survey with free rows, respondent
// rows and scope filters of one and of several codes.
#include "DateTime.h"
#include "uDemoGravador.h"

#include <string>
#include <vector>

struct TPessoasAvaliacaoDemo
{
    int gestor = 0;
    // The printed employee and two peers of his team.
    int colaborador = 0;
    std::vector<int> pares;
    // Another employee, who has already answered the anonymous survey.
    int outro = 0;
    std::string codCargo;
    std::vector<std::string> codDepartamentos;
};

void gravarAvaliacaoDemo(TGravador& g, const TPessoasAvaliacaoDemo& p, TDateTime hoje);
