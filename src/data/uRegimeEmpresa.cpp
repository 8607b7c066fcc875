#include "uRegimeEmpresa.h"

#include "CustomQuery.h"
#include "QueryBuilder.h"

#include <exception>

std::unique_ptr<TRegimeEmpresa> regimeEmpresa;

TRegimeEmpresa::TRegimeEmpresa()
{
    ChecarRegimeEmpresa();
}

void TRegimeEmpresa::ChecarRegimeEmpresa()
{
    fRegimeEmpresa = rePrivada;
    try
    {
        TQueryBuilder builder("configuracoes", "", true);
        builder.setFields("regimeEmpresa");
        builder.addFields("(SELECT count(1) FROM hierarquias WHERE codNaturezaJuridica in ('2038','2054') ) mista");
        const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
        if (q->IsEmpty())
            return;
        const TField& regime = q->FieldByName("regimeEmpresa");
        if (!regime.IsNull() && regime.AsString() == "P")
            fRegimeEmpresa = rePublica;
        else if (q->FieldByName("mista").AsInteger() > 0)
            fRegimeEmpresa = reMista;
    }
    catch (const std::exception&)
    {
        // No connection, table or column yet: the installation is taken as private, as before it was configured.
        fRegimeEmpresa = rePrivada;
    }
}

std::string TRegimeEmpresa::getDescPublica() const
{
    switch (fRegimeEmpresa)
    {
    case rePublica:
        return " - Regime empresa pública";
    case reMista:
        return " - Regime empresa mista";
    case rePrivada:
        break;
    }
    return "";
}

TRegimeEmpresa getRegimeEmpresa()
{
    return regimeEmpresa ? *regimeEmpresa : TRegimeEmpresa();
}
