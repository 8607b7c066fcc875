#pragma once
// The vocabulary shared by connections, statements and data sets: field types, parameters, and the database error.
#include "Texto.h"
#include "Variant.h"
#include "uExceptions.h"

#include <string>
#include <vector>

enum class TFieldType
{
    ftUnknown,
    ftString,
    ftInteger,
    ftLargeint,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBlob,
    ftMemo,
    ftAutoInc
};

enum class TParamDirection
{
    pdInput,
    pdOutput,
    pdInputOutput,
    pdReturnValue
};

// An error the database server or its client library reported. The SQLSTATE (five characters, empty when the client
// library failed before the server answered) lets callers tell a lost link (class 08) from a refused statement.
// Its text names tables, columns and statements, so it is never shown to the user as it is (even the data layer's own
// texts of this class speak of data sets and keys, not of what the user did).
class EDatabaseError : public EBaseException
{
public:
    EDatabaseError(const std::string& msg, std::string sqlState = {}, std::string coluna = {})
        : EBaseException(msg, TOrigemMensagem::omExterna), fSqlState(std::move(sqlState)), fColuna(std::move(coluna))
    {
    }
    const std::string& sqlState() const { return fSqlState; }
    // The column the server named in the error (a NOT NULL violation names one), else empty.
    const std::string& coluna() const { return fColuna; }

private:
    std::string fSqlState;
    std::string fColuna;
};

class TParam
{
public:
    explicit TParam(std::string nome = {}, TParamDirection direcao = TParamDirection::pdInput)
        : fNome(std::move(nome)), fDirecao(direcao)
    {
    }

    const std::string& Name() const { return fNome; }
    const Variant& Value() const { return fValor; }
    void setValue(Variant v) { fValor = std::move(v); }
    TFieldType DataType() const { return fTipo; }
    void setDataType(TFieldType t) { fTipo = t; }
    TParamDirection Direction() const { return fDirecao; }
    void setDirection(TParamDirection d) { fDirecao = d; }
    int Size() const { return fTamanho; }
    void setSize(int tamanho) { fTamanho = tamanho; }
    void Clear() { fValor = Variant(); }

private:
    std::string fNome;
    Variant fValor;
    TFieldType fTipo = TFieldType::ftUnknown;
    TParamDirection fDirecao;
    int fTamanho = 0;
};

// The parameters of a statement, one per occurrence of a marker, in order of appearance.
class TParams
{
public:
    int Count() const { return static_cast<int>(fItens.size()); }
    TParam& operator[](int i) { return fItens.at(static_cast<size_t>(i)); }
    const TParam& operator[](int i) const { return fItens.at(static_cast<size_t>(i)); }
    // Names are matched without regard to case; ParamByName raises when the name is missing.
    TParam* FindParam(const std::string& nome);
    TParam& ParamByName(const std::string& nome);
    TParam& CreateParam(const std::string& nome, TFieldType tipo, TParamDirection direcao, int tamanho = 0);
    void Clear() { fItens.clear(); }
    // Rebuilds the list from the statement's markers, keeping the values already given to names that remain.
    void ParseSQL(const std::vector<std::string>& nomes);

    auto begin() { return fItens.begin(); }
    auto end() { return fItens.end(); }
    auto begin() const { return fItens.begin(); }
    auto end() const { return fItens.end(); }

private:
    std::vector<TParam> fItens;
};
