#pragma once
// The demo company's catalogues for the résumé's courses, work experience and desired positions (formations of each
// level, position families, areas of interest, the mandatory fields of the course and experience forms) and the
// printed candidate's rows in those lists.
class TADOConnection;
class TGravador;

void gravarCursosCargosDemo(TADOConnection& conexao, TGravador& g, int candidato);
