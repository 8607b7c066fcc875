#include "uProgramas.h"

#include "Texto.h"

#include <algorithm>

namespace
{

TLeitorModulos& leitorModulos()
{
    static TLeitorModulos leitor;
    return leitor;
}

bool menor(const std::string& a, const std::string& b)
{
    return CompareText(a, b) < 0;
}

} // namespace

void registrarLeitorModulos(TLeitorModulos leitor)
{
    leitorModulos() = std::move(leitor);
}

std::string TProgramas::getNomeModulo(const std::string& siglaModulo) const
{
    for (const auto& modulo : MODULOS)
        if (siglaModulo == modulo.codigo)
            return modulo.nome;
    return {};
}

bool TProgramas::temModuloAtivo(const std::string& siglaModulo) const
{
    return std::binary_search(fModulosAtivos.begin(), fModulosAtivos.end(), siglaModulo, menor);
}

void TProgramas::addModuloAtivo(const std::string& siglaModulo)
{
    auto it = std::lower_bound(fModulosAtivos.begin(), fModulosAtivos.end(), siglaModulo, menor);
    if (it == fModulosAtivos.end() || !SameText(*it, siglaModulo))
        fModulosAtivos.insert(it, siglaModulo);
}

void TProgramas::carregarModulosAtivos()
{
    carregarModulosAtivos(leitorModulos() ? leitorModulos()() : std::vector<TLinhaModulo>{});
}

void TProgramas::carregarModulosAtivos(const std::vector<TLinhaModulo>& linhas)
{
    fModulosAtivos.clear();
    addModuloAtivo("RH");
    for (const auto& linha : linhas)
        if (linha.ativo == "1")
            addModuloAtivo(linha.codigo);
}

void TProgramas::checarModulosAtivos()
{
    carregarModulosAtivos();
    setModuloAtual(getSiglaModuloAtual());
}
