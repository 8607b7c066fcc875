#pragma once
// Expansion of the free texts that HR writes for payslips and receipts: placeholders between "<" and ">", matched
// without regard to case, for system constants of the competence, the logged-in user, an establishment filter,
// columns of a query named by table, variables bound to dataset fields and caller-given values. A replacement's own
// text is never searched again for the same placeholder.
#include "DateTime.h"
#include "Variant.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class ICompetencia;
class TDataSet;
class TField;

// What the system constants read. The portal's session gives them (`contextoConstantes`); tests give their own.
struct TContextoConstantes
{
    TDateTime agora;
    // The competence of the session's module; none leaves the competence constants empty.
    ICompetencia* competencia = nullptr;
    // The user and the establishments he may see. The portal keeps no such user object for these texts, so its
    // texts get empty user constants and a filter that lets every establishment through.
    std::string usuarioNome;
    std::string usuarioGrupo;
    std::vector<std::string> hierarquias;
};

TContextoConstantes contextoConstantes();

// A placeholder text (such as "<colaborador.nome>") and the field it reads; null: registered without a field.
using TListaVariaveis = std::map<std::string, TField*>;

std::string ConverteConstantes(const std::string& Texto, const TContextoConstantes& contexto);
std::string ConverteConstantes(const std::string& Texto);

// The establishment condition that "<filtroHierarquia[alias]>" stands for.
std::string filtroHierarquia(const std::string& alias, const std::vector<std::string>& hierarquias);

// Query form: the constants, then "<table.column>" for every column of the named catalogue tables (and of the tables
// their foreign keys reach, two levels deep) from the query's column of that name.
std::string ConverteTexto(TDataSet& Query, const std::string& Texto, const std::vector<std::string>& Tabelas,
                          const TContextoConstantes& contexto);
std::string ConverteTexto(TDataSet& Query, const std::string& Texto, const std::vector<std::string>& Tabelas);

// Variable form: the constants, then every variable of the list from its field.
std::string ConverteTexto(const std::string& Texto, const TListaVariaveis& listaVariaveis,
                          const TContextoConstantes& contexto);
std::string ConverteTexto(const std::string& Texto, const TListaVariaveis& listaVariaveis);
// Only the variables, without the constants.
std::string converteVariaveisLista(const std::string& Texto, const TListaVariaveis& listaVariaveis);

// A variable's marker and the same in lower case, made once for texts converted many times.
struct TMarcadorVariavel
{
    std::string marcador;
    std::string minusculo;
};
// The same over markers in the order of TListaVariaveis: `campo(i)` gives the field of the i-th marker (null: blanks)
// and is asked only for the markers the text holds.
std::string converteVariaveisLista(const std::string& Texto, const std::vector<TMarcadorVariavel>& marcadores,
                                   const std::function<TField*(size_t)>& campo);

// Each variable, in order, replaced by the value of the same position (missing values are empty text).
std::string ConverteVariaveis(const std::vector<std::string>& Variaveis, const std::vector<Variant>& Valores,
                              const std::string& Texto);
