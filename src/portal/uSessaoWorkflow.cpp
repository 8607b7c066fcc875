#include "uSessaoWorkflow.h"

#include <mutex>

namespace
{
std::mutex trava;
TFabricaSessaoWorkflow& fabrica()
{
    static TFabricaSessaoWorkflow f;
    return f;
}
} // namespace

void registrarSessaoWorkflow(TFabricaSessaoWorkflow f)
{
    std::lock_guard lk(trava);
    fabrica() = std::move(f);
}

std::unique_ptr<ISessaoWorkflow> criarSessaoWorkflow(const std::string& emailPessoal, const std::string& emailProf,
                                                     const std::string& senha)
{
    TFabricaSessaoWorkflow f;
    {
        std::lock_guard lk(trava);
        f = fabrica();
    }
    return f ? f(emailPessoal, emailProf, senha) : nullptr;
}
