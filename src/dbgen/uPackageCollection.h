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
    static std::unique_ptr<TStoredFunction> getValorTerceiros();
};
