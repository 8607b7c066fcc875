#pragma once
// What the employee's benefit pages read, without HTML: the benefits he holds, the company's benefits offered to him
// (the fixed filters, then each benefit's concession formula), the competences since his admission and his monthly
// benefit movements. "Today" is the caller's; every value is bound.
#include "DateTime.h"

#include <cstdint>
#include <memory>
#include <string>

class TDataSet;
class TExADOQuery;

// What of the employee's record the offer rules read.
struct TPerfilBeneficio
{
    int32_t id = 0;
    std::string codHierarquia;
    std::string codDepartamento;
    std::string tipoPessoa;
};

// The benefits the person holds: pessoas_beneficios' columns and the benefit's "nome".
std::unique_ptr<TExADOQuery> abrirBeneficiosColaborador(int32_t idPessoa);

// The benefits offered to the person, ordered by code: of his company and department (or of none), in force today,
// for his kind of person, not held by him. Column "formulaconcessao" holds the text of the benefit's concession
// formula when it names a Boolean formula (null otherwise); "descTipo", "descTitular" and "descDependente" are empty
// columns for the caller's descriptions.
std::unique_ptr<TExADOQuery> abrirBeneficiosOferecidos(const TPerfilBeneficio& perfil, TDateTime hoje);

// Evaluates a Boolean concession formula for the person's record (table "pessoas", current row). The errors of the
// formula language propagate.
bool verificaFormula(const std::string& formula, TDataSet& pessoa);

// Hides (by the data set's filter) the offered benefits whose concession formula answers false for the person. A
// formula that cannot be parsed or evaluated leaves its benefit unoffered and is logged with its code; the other
// benefits stay offered.
void aplicarFormulasConcessao(TExADOQuery& oferecidos, int32_t idPessoa);

// The competences from that month on (fields id, ano, mes), latest first; all of them when the year is 0.
std::unique_ptr<TExADOQuery> abrirCompetenciasDesde(int ano, int mes);

// The person's benefit movements dated in that month, by date and benefit.
std::unique_ptr<TExADOQuery> abrirMovimentosBeneficios(int32_t idPessoa, int ano, int mes);
