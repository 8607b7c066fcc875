#pragma once
// The demo company's selection processes: processes of every scope and state, on and off the portal, with and
// without a requisition, a position family with its requirements, benefits and authority level, an extra column of
// the processes shown on the portal, the requisition's contacts and the enrolment notice.
#include "DateTime.h"

#include <functional>
#include <string>
#include <vector>

struct TCandidatoDemo;
struct TEmpresaDemo;
struct TLoginDemo;

class TADOConnection;
class TGravador;

struct TProcessosDemo
{
    int aberto = 0;  // open to every candidate, with a paid requisition: the printed candidate is enrolled in it
    int fechado = 0; // closed: the printed candidate was enrolled in it
};

// `responsavel` leads the processes; `contatos` receive the requisition's notices (the second has no work address).
TProcessosDemo gravarSelecaoDemo(TADOConnection& conexao, TGravador& g, int responsavel,
                                 const std::vector<int>& contatos, TDateTime hoje);

// The printed candidate's résumé: the mandatory fields of the candidate's form, street types, geographic areas, and
// his photo (an 89 x 112 bitmap), address type and area, profile, presentation, availability and an attached PDF.
void gravarCurriculoDemo(TADOConnection& conexao, TGravador& g, int candidato, const std::string& nome);

// The printed candidate's catalogue lists and extra attributes: his skills, competences and languages picked from the
// company's catalogues, the attributes HR defines (one of each type, mandatory or not, some tied to production and
// driving positions, with their options) under the installation's title for them, and his answers.
void gravarListasCurriculoDemo(TADOConnection& conexao, TGravador& g, int candidato, TDateTime hoje);

// A candidate hired through the open process, completing his admission: his person row of kind "C" (some admission
// fields still empty), two dependants, a pensioner paid through a bank agency, and a photo; the banks and agencies the
// pensioners' accounts name; the process's responsible gets company and personal e-mails. Answers the person id.
int gravarAdmissaoDemo(TADOConnection& conexao, TGravador& g, int candidato, const TCandidatoDemo& c, int processo,
                       int responsavel, TDateTime hoje);

// The recruitment area: the selection processes; the printed candidate, enrolled in an open one and in a closed one,
// with his résumé; an employee of the logistics team who is also an internal candidate; and the candidate hired
// through the open process, completing his admission. `escolaridade` is the printed candidate's schooling level; the
// two candidates' logins, with passwords from `gerarSenha`, go into `logins`.
void gravarRecrutamentoDemo(TADOConnection& conexao, TGravador& g, const TEmpresaDemo& e, const std::vector<int>& ids,
                            int escolaridade, const std::function<std::string()>& gerarSenha, TDateTime hoje,
                            std::vector<TLoginDemo>& logins);
