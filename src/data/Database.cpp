/*
 * Registers the schema objects and owns them, while a parallel list of module sections records
 * their names. Start-up code opens a section with addModulo, and tables, views, triggers and
 * procedures registered afterwards are noted under the current one; jobs and types belong to no
 * section. The add methods hand back plain pointers that stay valid as long as the container
 * lives.
 */
#include "Database.h"

#include "Texto.h"
#include "uExceptions.h"
#include "uPackageCollection.h"

namespace
{
TIntegrarQDM funcaoIntegrarQDM = nullptr;
} // namespace

void registrarIntegrarQDM(TIntegrarQDM funcao)
{
    funcaoIntegrarQDM = funcao;
}

bool integracaoQDMLigada()
{
    // The pointer is tested first, so an unregistered check counts as off instead of being called.
    return funcaoIntegrarQDM && funcaoIntegrarQDM();
}

TDatabase::TDatabase()
{
    LoadPackages();
}

TDatabase::~TDatabase() = default;

void TDatabase::addModulo(const std::string& modulo)
{
    fModulos.push_back({modulo, {}, {}, {}, {}});
    // The new section becomes the current one: the third module opened gets index 2.
    posicaoModulo = static_cast<int>(fModulos.size()) - 1;
}

void TDatabase::setPosicaoModulo(const std::string& sigla)
{
    const auto& lista = fModulos;
    for (size_t i = 0; i < lista.size(); ++i)
        if (lista[i].NomeModulo == sigla)
        {
            posicaoModulo = static_cast<int>(i);
            return;
        }
}

TTabelasModulos& TDatabase::moduloAtual(const std::string& objeto)
{
    auto& lista = fModulos;
    // The position starts at 0, so this test also catches a registration made before the first
    // addModulo, when the list is empty.
    if (posicaoModulo < 0 || posicaoModulo >= static_cast<int>(lista.size()))
        throw EDBStructureException("Nenhum módulo aberto no catálogo para registrar \"" + objeto + "\".");
    return lista[posicaoModulo];
}

TTabela* TDatabase::addTabela(std::unique_ptr<TTabela> tabela)
{
    // Checked before anything is stored: a table with logging on must name its log trigger.
    if (tabela->logEnabled() && tabela->getTriggerLog().empty())
        throw EDBStructureException("Tabela " + tabela->getNome() + " possui trigger de log sem nome definido.");
    auto& modulo = moduloAtual(tabela->getNome());
    // Taken before the move, which leaves `tabela` empty.
    TTabela* registrada = tabela.get();
    fTabelas.push_back(std::move(tabela));
    modulo.tabelas.push_back(registrada->getNome());
    if (!fTabDicionario.emplace(registrada->getNome(), registrada).second)
        throw EDBStructureException("Tabela \"" + registrada->getNome() + "\" já registrada no catálogo.");
    return registrada;
}

TTabela* TDatabase::getTabela(const std::string& tabela) const
{
    // Only the name asked for is lower-cased; the key is the table's name as registered, so that
    // must be in lower case to be found.
    const auto it = fTabDicionario.find(LowerCase(tabela));
    return it == fTabDicionario.end() ? nullptr : it->second;
}

TView* TDatabase::addView(std::unique_ptr<TView> pView)
{
    auto& modulo = moduloAtual(pView->getNome());
    fViews.push_back(std::move(pView));
    modulo.views.push_back(fViews.back()->getNome());
    return fViews.back().get();
}

TView* TDatabase::getView(const std::string& view) const
{
    const std::string procurado = LowerCase(view);
    // Views have no dictionary, so they are searched in registration order and the first match
    // wins.
    for (const auto& v : fViews)
        if (v->getNome() == procurado)
            return v.get();
    return nullptr;
}

TTrigger* TDatabase::addTrigger(std::unique_ptr<TTrigger> pTrigger)
{
    auto& modulo = moduloAtual(pTrigger->getNomeTrigger());
    fTriggers.push_back(std::move(pTrigger));
    modulo.triggers.push_back(fTriggers.back()->getNomeTrigger());
    return fTriggers.back().get();
}

ITriggerESocial* TDatabase::AddTriggerESocial(std::unique_ptr<ITriggerESocial> pTrigger)
{
    // The name is copied while the parameter still owns the trigger; both the section check and
    // the list entry use it.
    const std::string nomeTrigger = pTrigger->GetNomeTrigger();
    auto& modulo = moduloAtual(nomeTrigger);
    fTriggersESocial.push_back(std::move(pTrigger));
    modulo.triggers.push_back(nomeTrigger);
    return fTriggersESocial.back().get();
}

TStoredProcedure* TDatabase::addStoredProcedure(std::unique_ptr<TStoredProcedure> pStoredProcedure)
{
    auto& modulo = moduloAtual(pStoredProcedure->getNome());
    fStoredProcedures.push_back(std::move(pStoredProcedure));
    modulo.procedures.push_back(fStoredProcedures.back()->getNome());
    return fStoredProcedures.back().get();
}

TJob* TDatabase::addJob(std::unique_ptr<TJob> pJob)
{
    fJobs.push_back(std::move(pJob));
    return fJobs.back().get();
}

void TDatabase::addType(const std::string& name, const std::string& definition)
{
    fTypes.push_back({name, definition});
}

void TDatabase::LoadPackages()
{
    // Only the getters' addresses are stored; no package text is produced here.
    fPackages["calculo"] = &TPackageCollection::GetPackageCalculo;
    // Asked when the packages are loaded, which the constructor does, so the check has to be
    // registered before the container is created for "qdm" to be listed.
    if (integracaoQDMLigada())
        fPackages["qdm"] = &TPackageCollection::GetPackageQDM;
    fPackages["ponto"] = &TPackageCollection::GetPackagePonto;
    fPackages["tuvex"] = &TPackageCollection::GetPackageTuvex;
    fPackages["esocial"] = &TPackageCollection::GetPackageESocial;
    fPackages["util"] = &TPackageCollection::getPackageUtil;
}
