#pragma once
#include "InterfaceProgramas.h"

#include <string>
#include <vector>

// One row of table modulos as the registry reads it: the module code and its "ativo" flag ("1" when on).
struct TLinhaModulo
{
    std::string codigo;
    std::string ativo;
};

class TProgramas : public IProgramas
{
public:
    TProgramas() = default;

    const std::vector<std::string>& getModulosAtivos() const override { return fModulosAtivos; }
    // Exact comparison: a code in lower case names no module.
    std::string getNomeModulo(const std::string& siglaModulo) const override;
    // Case is ignored.
    bool temModuloAtivo(const std::string& siglaModulo) const override;

    // Adds a code once (codes compared ignoring case), keeping the list sorted.
    void addModuloAtivo(const std::string& siglaModulo);
    // The core module "RH" is always active; then every row of modulos whose ativo is "1". A database error
    // reaches the caller.
    void carregarModulosAtivos();
    void carregarModulosAtivos(const std::vector<TLinhaModulo>& linhas);
    virtual void checarModulosAtivos();

private:
    std::vector<std::string> fModulosAtivos;
};
