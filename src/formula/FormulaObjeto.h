#pragma once
#include <map>
#include <string>

#include "Variant.h"

// The column kinds of the catalogue as far as a formula needs them: the value a field reads as when its data set is
// not bound or the field is null.
enum class TTipoCampoFormula
{
    texto,   // char, varchar, text, long text: the empty text
    inteiro, // the integer kinds: 0
    data,    // date, time, timestamp: the date 0
    blob,    // null
    decimal, // the decimal 0
    outro,   // nothing (the empty value)
};

Variant valueByFieldType(TTipoCampoFormula tipo);

// The columns of an object's catalogue table, by lower-case name.
struct TTabelaFormula
{
    std::string nome;
    std::map<std::string, TTipoCampoFormula> colunas;
};

// The rows a formula object shows, positioned on a current row. Values come in the formula's kinds: text, integer,
// decimal (Currency) and date; a NULL is the null value; a field the rows do not have raises the data layer's error.
class IDadosFormula
{
  public:
    virtual ~IDadosFormula() = default;
    virtual Variant valor(const std::string& campo) const = 0;
    // Positions on the first row whose column equals the value; false (position undefined) when there is none.
    virtual bool localizar(const std::string& campo, const Variant& valor) = 0;
    // Moves to the next row; false past the last.
    virtual bool proximo() = 0;
};

// A formula object: its fields read the current row of `query` as `objeto.campo`.
struct TObjectSupport
{
    std::string nome;
    IDadosFormula* query = nullptr; // not owned; absent until a caller binds it
    TTabelaFormula table;
    bool supportRelation = false; // can be walked with "PERCORRA"
    std::string keyField;
    // For an iterable object: the parent object and its column whose current value selects this object's rows. The
    // parent's rows are read when the loop runs, so binding the parent to other rows later is seen.
    const TObjectSupport* foreignObject = nullptr;
    std::string foreignField;
};
