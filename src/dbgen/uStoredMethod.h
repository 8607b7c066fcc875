#pragma once
// Stored procedures and functions held as data: a name, an optional transaction clause and three lists of lines
// (parameters, declarations, body). Packages write them into their texts; on their own they give the stand-alone
// "CREATE OR REPLACE" text.
#include <string>
#include <vector>

class TStoredMethod
{
public:
    TStoredMethod(const std::string& pNomeMetodo, bool quebrarLinhas);
    virtual ~TStoredMethod() = default;

    void setNome(const std::string& nomeProcedure) { nomeMetodo = nomeProcedure; }
    const std::string& getNome() const { return nomeMetodo; }
    void setTransacao(const std::string& value) { transacao = value; }
    const std::string& getTransacao() const { return transacao; }

    void addParametros(const std::string& parametros) { stringParametros.push_back(parametros); }
    void addVariaveis(const std::string& variaveis) { stringVariaveis.push_back(variaveis); }
    void addSQL(const std::string& sql) { stringMetodo.push_back(sql); }

    virtual const std::vector<std::string>& getStringParametros() const { return stringParametros; }
    virtual const std::vector<std::string>& getStringVariaveis() const { return stringVariaveis; }
    virtual const std::vector<std::string>& getStringSql() const { return stringMetodo; }

    // The parameter lines back to back: a line meant for the stand-alone text carries its own separating comma.
    std::string getParametros() const;
    std::string getVariaveis() const;
    std::string getSql() const;
    static std::string formatarLinhas(const std::vector<std::string>& aStrings);

    virtual std::string GetMethodCode() const = 0;
    // The routine as a PostgreSQL function or procedure of the schema `esquema`: the parameter lines joined by ", "
    // (each line holds whole parameters, as in a package), the declaration lines under DECLARE and the body lines as
    // written, which are PL/pgSQL. A transaction clause has no PostgreSQL form and is left out: every routine joins
    // its caller's transaction.
    std::string GetPostgresCode(const std::string& esquema) const;

protected:
    // "FUNCTION" or "PROCEDURE", and what follows the parameter list.
    virtual std::string tipoPostgres() const = 0;
    virtual std::string retornoPostgres() const { return ""; }
    std::string textoMetodo(const std::string& cabecalho, const std::string& fechamentoAssinatura) const;

private:
    std::string juntar(const std::vector<std::string>& linhas) const;

    std::string nomeMetodo;
    std::string transacao;
    std::vector<std::string> stringParametros;
    std::vector<std::string> stringVariaveis;
    std::vector<std::string> stringMetodo;
    bool fQuebrarLinhas;
};

class TStoredProcedure : public TStoredMethod
{
public:
    using TStoredMethod::TStoredMethod;
    std::string GetMethodCode() const override;

protected:
    std::string tipoPostgres() const override { return "PROCEDURE"; }
};

class TStoredFunction : public TStoredMethod
{
public:
    using TStoredMethod::TStoredMethod;
    void setReturnType(const std::string& returnType) { sReturnType = returnType; }
    const std::string& getReturnType() const { return sReturnType; }
    std::string GetMethodCode() const override;

protected:
    std::string tipoPostgres() const override { return "FUNCTION"; }
    std::string retornoPostgres() const override { return " RETURNS " + sReturnType; }

private:
    std::string sReturnType;
};
