#include "uProgramas.h"

#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "Texto.h"

#include <algorithm>

namespace
{

bool menor(const std::string& a, const std::string& b)
{
    return CompareText(a, b) < 0;
}

} // namespace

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
    TQueryBuilder builder("modulos");
    std::unique_ptr<TExADOQuery> modulos = builder.CreateQuery(true);
    std::vector<TLinhaModulo> linhas;
    for (modulos->First(); !modulos->Eof(); modulos->Next())
        linhas.push_back({modulos->FieldByName("codigo").AsString(), modulos->FieldByName("ativo").AsString()});
    carregarModulosAtivos(linhas);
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
}
