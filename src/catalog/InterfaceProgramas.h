#pragma once
// The suite's modules and the registry that says which are switched on in this installation. The portal owns the
// registry from its start-up to its shut-down; which module a person works in belongs to their session.
#include <string>
#include <vector>

struct TModulo
{
    const char* codigo;
    const char* nome;
};

inline constexpr TModulo MODULOS[] = {
    {"GPE", "Gestão de pessoas"},
    {"FP", "Folha de pagamento"},
    {"SMT", "Segurança e medicina do trabalho"},
    {"CS", "Cargos e salários"},
    {"PTE", "Ponto eletrônico"},
    {"SEL", "Recrutamento e seleção"},
    {"BEN", "Gestão de benefício"},
    {"TRE", "Treinamento e Desenvolvimento"},
    {"GR", "Formatador de relatórios"},
    {"RH", "Cadastros básicos"},
};

class IProgramas
{
public:
    virtual ~IProgramas() = default;
    // The registry's own list of active codes, sorted.
    virtual const std::vector<std::string>& getModulosAtivos() const = 0;
    virtual std::string getNomeModulo(const std::string& siglaModulo) const = 0;
    virtual bool temModuloAtivo(const std::string& siglaModulo) const = 0;
};
