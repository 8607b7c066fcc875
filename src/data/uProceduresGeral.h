#pragma once
// The base of the classes that call the database's stored procedures: one stored-procedure object on a given
// connection, the qualified procedure name (optional schema prefix, package, procedure), and the error and warning
// lines gathered for the caller to show. A subclass names its package and has one method per procedure.
#include "ADOQuery.h"

#include <string>
#include <vector>

class TProceduresGeral
{
public:
    // `nomeInstancia` is the prefix put before package names, its trailing "." included (empty: none).
    TProceduresGeral(TADOConnection* conexao, std::string nomeInstancia);
    virtual ~TProceduresGeral() = default;

    virtual void executeProcedure();
    // Appends the suite's standard error report (PCK_MRV_UTILS.GETERROR) to the error lines.
    virtual void mensagemErroPadrao(int nErro);
    virtual std::string getNomePackage() = 0;

    void setProcedureAtual(const std::string& nome, const std::string& package);
    const std::string& getProcedureAtual() const { return fProcedureAtual; }
    std::string getNomeInstancia(bool addPackage);
    TADOStoredProc& getProcedure() { return ADOStoredProcedure; }
    TParams& getParameters() { return ADOStoredProcedure.Parameters(); }
    std::vector<std::string>& getErros() { return erros; }
    std::vector<std::string>& getAdvertencias() { return advertencias; }
    bool isConectado() const { return conectado; }
    bool existsOcorrencias() const { return !erros.empty() || !advertencias.empty(); }

protected:
    TADOConnection* fConexao;
    std::string fProcedureAtual;
    TADOStoredProc ADOStoredProcedure;
    TADOQuery qrComando;
    std::string nomeInstancia;
    bool conectado;
    std::vector<std::string> erros;
    std::vector<std::string> advertencias;
};
