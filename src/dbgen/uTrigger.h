#pragma once
// An Oracle trigger held as data: its header parts and the lines that follow the header. The catalogue files these
// objects; the text is produced on request only.
#include <set>
#include <string>
#include <vector>

enum TEvento
{
    evCompound,
    evAfter,
    evBefore,
};

enum TAcoes
{
    acInsert,
    acUpdate,
    acDelete,
};
using TAcao = std::set<TAcoes>;

class TTrigger
{
public:
    TTrigger(std::string pNomeTrigger, std::string pTabela, TEvento pEvento, TAcao pAcao);
    virtual ~TTrigger() = default;

    void addSQL(const std::string& sql) { stringTrigger.push_back(sql); }

    const std::string& getNomeTrigger() const { return nomeTrigger; }
    const std::string& getTabela() const { return tabela; }
    TEvento getEvento() const { return evento; }
    const TAcao& getAcao() const { return acao; }
    void setNomeTrigger(const std::string& value) { nomeTrigger = value; }
    void setTabela(const std::string& value) { tabela = value; }
    void setEvento(TEvento value) { evento = value; }
    void setAcao(const TAcao& value) { acao = value; }

    // Every line followed by CRLF, the last one too.
    std::string getSql() const;
    std::string getTriggerCode() const;
    // The trigger as PostgreSQL: a trigger function of the trigger's name whose text is the lines (PL/pgSQL, from
    // DECLARE to END), and the row trigger that runs it. An after-row trigger runs when its statement ends, in the
    // order of the rows, so it also stands for a compound trigger whose row section only collects. Empty for a
    // trigger without lines.
    std::string getPostgresCode() const;

private:
    std::string nomeTrigger;
    std::string tabela;
    TEvento evento;
    TAcao acao;
    std::vector<std::string> stringTrigger;
};
