#pragma once
// The container of everything the schema catalogue declares: tables (found by name), views, triggers, stored
// procedures, scheduler jobs, user-defined types and the getters of the suite's package texts. It also records, module
// by module, which tables, views, triggers and procedures each module declared.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Tabela.h"
#include "View.h"
#include "uJob.h"
#include "uPackage.h"
#include "uStoredMethod.h"
#include "uTrigger.h"

// The eSocial trigger generators need the catalogue themselves, so they live above it; the container keeps them
// through this view of them and reads nothing but their name.
class ITriggerESocial
{
public:
    virtual ~ITriggerESocial() = default;
    virtual std::string GetNomeTrigger() const = 0;
};

struct TType
{
    std::string name;
    std::string definition;
};

struct TTabelasModulos
{
    std::string NomeModulo;
    std::vector<std::string> tabelas;
    std::vector<std::string> views;
    std::vector<std::string> triggers;
    std::vector<std::string> procedures;
};

// Whether the workflow integration is on; the application-information code registers the real check at start-up.
// Without one the integration counts as off.
using TIntegrarQDM = bool (*)();
void registrarIntegrarQDM(TIntegrarQDM funcao);
bool integracaoQDMLigada();

class TDatabase
{
public:
    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    void addModulo(const std::string& modulo);
    // An unknown code keeps the current section.
    void setPosicaoModulo(const std::string& sigla);

    // The container takes every registered object over and frees it with itself.
    TTabela* addTabela(std::unique_ptr<TTabela> tabela);
    TView* addView(std::unique_ptr<TView> pView);
    TTrigger* addTrigger(std::unique_ptr<TTrigger> pTrigger);
    ITriggerESocial* AddTriggerESocial(std::unique_ptr<ITriggerESocial> pTrigger);
    TStoredProcedure* addStoredProcedure(std::unique_ptr<TStoredProcedure> pStoredProcedure);
    TJob* addJob(std::unique_ptr<TJob> pJob);
    void addType(const std::string& name, const std::string& definition);

    // Lookups lower-case the name asked for; none when it is not registered.
    TTabela* getTabela(const std::string& tabela) const;
    TView* getView(const std::string& view) const;

    const std::vector<std::unique_ptr<TTabela>>& getTabelas() const { return fTabelas; }
    const std::vector<std::unique_ptr<TView>>& getViews() const { return fViews; }
    const std::vector<std::unique_ptr<TTrigger>>& getTriggers() const { return fTriggers; }
    const std::vector<std::unique_ptr<ITriggerESocial>>& getTriggersESocial() const { return fTriggersESocial; }
    const std::vector<std::unique_ptr<TStoredProcedure>>& getStoredProcedures() const { return fStoredProcedures; }
    const std::vector<std::unique_ptr<TJob>>& getJobs() const { return fJobs; }
    const std::vector<TType>& getTypes() const { return fTypes; }

    void LoadPackages();
    const std::map<std::string, TGetPackage>& Packages() const { return fPackages; }

    // This container's module sections, in the order they were opened.
    const std::vector<TTabelasModulos>& getModulos() const { return fModulos; }

private:
    TTabelasModulos& moduloAtual(const std::string& objeto);

    std::unordered_map<std::string, TTabela*> fTabDicionario;
    std::vector<std::unique_ptr<TTabela>> fTabelas;
    std::vector<std::unique_ptr<TView>> fViews;
    std::vector<std::unique_ptr<TTrigger>> fTriggers;
    std::vector<std::unique_ptr<ITriggerESocial>> fTriggersESocial;
    std::vector<std::unique_ptr<TStoredProcedure>> fStoredProcedures;
    std::vector<TTabelasModulos> fModulos;
    int posicaoModulo = 0;
    std::map<std::string, TGetPackage> fPackages;
    std::vector<TType> fTypes;
    std::vector<std::unique_ptr<TJob>> fJobs;
};
