#pragma once
// The suite's modules and the registry that says which are switched on in this installation and which is current.
// Callers use the registry through IProgramas (programasI), never through the concrete class, which the portal
// creates at start-up; layers below the portal read it here.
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
    virtual std::string getNomeModuloAtual() const = 0;
    virtual std::string getSiglaModuloAtual() const = 0;
    virtual void setModuloAtual(const std::string& siglaModulo) = 0;
    virtual std::string getNomeModulo(const std::string& siglaModulo) const = 0;
    virtual bool temModuloAtivo(const std::string& siglaModulo) const = 0;
};

// The process's registry; null before the server controller creates it.
extern IProgramas* programasI;
