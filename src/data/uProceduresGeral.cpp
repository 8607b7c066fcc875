#include "uProceduresGeral.h"

TProceduresGeral::TProceduresGeral(TADOConnection* conexao, std::string instancia)
    : fConexao(conexao), ADOStoredProcedure(conexao), qrComando(conexao), nomeInstancia(std::move(instancia)),
      conectado(conexao != nullptr)
{
}

void TProceduresGeral::executeProcedure()
{
    ADOStoredProcedure.ExecProc();
}

std::string TProceduresGeral::getNomeInstancia(bool addPackage)
{
    return addPackage ? nomeInstancia + getNomePackage() : nomeInstancia;
}

void TProceduresGeral::setProcedureAtual(const std::string& nome, const std::string& package)
{
    if (!package.empty())
        fProcedureAtual = nomeInstancia + package + "." + nome;
    else if (!nomeInstancia.empty())
        fProcedureAtual = nomeInstancia + getNomePackage() + "." + nome;
    else
    {
        const std::string pacote = getNomePackage();
        fProcedureAtual = pacote.empty() ? nome : pacote + "." + nome;
    }
    ADOStoredProcedure.setProcedureName(fProcedureAtual);
}

void TProceduresGeral::mensagemErroPadrao(int nErro)
{
    ADOStoredProcedure.setProcedureName(getNomeInstancia(false) + "PCK_MRV_UTILS.GETERROR");
    TParams& p = ADOStoredProcedure.Parameters();
    p.Clear();
    p.CreateParam("p_nError", TFieldType::ftInteger, TParamDirection::pdOutput);
    p.CreateParam("p_sParams", TFieldType::ftString, TParamDirection::pdOutput, 2000);
    p.CreateParam("p_sContext", TFieldType::ftString, TParamDirection::pdOutput, 2000);
    p.CreateParam("p_nErrorOra", TFieldType::ftInteger, TParamDirection::pdOutput);
    p.CreateParam("p_sErrorMsg", TFieldType::ftString, TParamDirection::pdOutput, 2000);
    ADOStoredProcedure.ExecProc();
    erros.push_back("Package: " + fProcedureAtual);
    erros.push_back("Erro: " + std::to_string(nErro));
    erros.push_back("Parâmetros: " + p.ParamByName("p_sParams").Value().asString());
    erros.push_back("Contexto: " + p.ParamByName("p_sContext").Value().asString());
    const Variant& oracle = p.ParamByName("p_nErrorOra").Value();
    erros.push_back("Erro Oracle: " + std::to_string(oracle.isNullOrEmpty() ? 0 : oracle.asInteger()));
    erros.push_back("Mensagem de erro: " + p.ParamByName("p_sErrorMsg").Value().asString());
    erros.push_back(std::string(103, '-'));
}
