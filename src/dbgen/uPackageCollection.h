#pragma once
// The suite's six database packages, each built by a class-level getter of the shape TGetPackage. Every call builds a
// fresh package that the caller owns. The routines' lines are PL/pgSQL: the package's PostgreSQL text is what
// `db init` and `db upgrade` install.
#include "uLinhasSql.h"
#include "uPackage.h"

#include <memory>
#include <string>

class TPackageCollection
{
public:
    TPackageCollection() = delete;

    static std::unique_ptr<TPackage> GetPackageCalculo();
    static std::unique_ptr<TPackage> GetPackageQDM();
    static std::unique_ptr<TPackage> GetPackagePonto();
    static std::unique_ptr<TPackage> GetPackageTuvex();
    static std::unique_ptr<TPackage> GetPackageESocial();
    static std::unique_ptr<TPackage> getPackageUtil();

private:
    // The audit-detail procedure of one operation ("U": lgu, else lgd) and value type.
    static std::unique_ptr<TStoredProcedure> getLg(const std::string& operacao, const std::string& tipo);
    static std::unique_ptr<TStoredFunction> getNomeMes();
    static std::unique_ptr<TStoredFunction> getDiasAfastMesmoMotivo();

    static void SetAjustarEventosFGTS(TStoredProcedure& procedure);
    static void SetAjustarEventosRAT(TStoredProcedure& procedure);
    static void SetAjustarEventosPIS(TStoredProcedure& procedure);
    static void SetAjustarEventosPOE(TStoredProcedure& procedure);
    static void SetAjustarEventosPEM(TStoredProcedure& procedure);
    static void SetAjustarEventosRPPSEnte(TStoredProcedure& procedure);
    static void SetAjustarEventosRPPSSuplementar(TStoredProcedure& procedure);
    static std::unique_ptr<TStoredFunction> getAliquotaTerceiros();

    // The eSocial package's error types and routines.
    static void carregarTiposErro(TPackage& pacote);
    static std::unique_ptr<TStoredFunction> GetDataFaseamentoHierarquia();
    static std::unique_ptr<TStoredProcedure> InsertOrUpdateProtocolo();
    static std::unique_ptr<TStoredProcedure> copiarParaArquivo();
    static std::unique_ptr<TStoredProcedure> AddArchiveESocialInfo();
    static std::unique_ptr<TStoredProcedure> InsertMovimDesligTransf();
    // getInfoESocial when `info`, else getDadosRegistroEsocial.
    static std::unique_ptr<TStoredProcedure> getDadosRegistroEsocial(bool info);
    static std::unique_ptr<TStoredProcedure> setStatusEsocialCadastroBasico();
    static std::unique_ptr<TStoredFunction> listaAtribuicoes();
    static std::unique_ptr<TStoredFunction> ReplicarRetificacao_S2200();
    static std::unique_ptr<TStoredFunction> getEnviarEventoSST();
    static std::unique_ptr<TStoredFunction> getCodRetencaoIR();
    static std::unique_ptr<TStoredFunction> getSqlInfoEmpregador();
    static std::unique_ptr<TStoredFunction> getEsquemasUnificados();
    static std::unique_ptr<TStoredFunction> isDeveEnviarSexoDep();
    static std::unique_ptr<TStoredFunction> replicarDados();
    static std::unique_ptr<TStoredProcedure> alterarCPF();
    static std::unique_ptr<TStoredFunction> getValorTerceiros();
};
