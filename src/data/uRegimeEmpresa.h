#pragma once
// Whether the installation serves a public administration, a private company or a mixed one (a company with state
// participation). Value lists, payslip queries and vacation rules change their options and checks by it.
#include <memory>
#include <string>

enum TTipoRegimeEmpresa
{
    rePublica,
    rePrivada,
    reMista,
};

class TRegimeEmpresa
{
public:
    // Reads the regime from the database.
    TRegimeEmpresa();

    // The configured "P" makes the regime public whatever the legal natures say; otherwise a unit of legal nature 2038
    // or 2054 makes it mixed, and none private. A database that cannot be read counts as private.
    void ChecarRegimeEmpresa();

    bool isPublica() const { return fRegimeEmpresa == rePublica; }
    bool isMista() const { return fRegimeEmpresa == reMista; }
    bool isPublicaOuMista() const { return isPublica() || isMista(); }
    // " - Regime empresa pública", " - Regime empresa mista" or empty.
    std::string getDescPublica() const;

private:
    TTipoRegimeEmpresa fRegimeEmpresa = rePrivada;
};

// The process's regime, read once at pool start and kept until the server stops.
extern std::unique_ptr<TRegimeEmpresa> regimeEmpresa;

// The process's regime when it is known, else a reading of the database made now (and not kept).
TRegimeEmpresa getRegimeEmpresa();
