#include "uTrigger.h"

#include "Texto.h"
#include "uExceptions.h"

TTrigger::TTrigger(std::string pNomeTrigger, std::string pTabela, TEvento pEvento, TAcao pAcao)
    : nomeTrigger(std::move(pNomeTrigger)), tabela(std::move(pTabela)), evento(pEvento), acao(std::move(pAcao))
{
}

std::string TTrigger::getSql() const
{
    std::string texto;
    for (const auto& linha : stringTrigger)
        texto += linha + "\r\n";
    return texto;
}

std::string TTrigger::getTriggerCode() const
{
    std::string texto = "create or replace trigger " + nomeTrigger;
    switch (evento)
    {
    case evCompound:
        texto += " for ";
        break;
    case evAfter:
        texto += " after ";
        break;
    case evBefore:
        texto += " before ";
        break;
    }
    // The words follow a fixed order whatever order the set was built in.
    if (acao.count(acInsert))
        texto += "insert or ";
    if (acao.count(acUpdate))
        texto += "update or ";
    if (acao.count(acDelete))
        texto += "delete or ";
    // Dropping three characters of the trimmed text takes the trailing " or" away.
    texto = Trim(texto);
    texto.resize(texto.size() >= 3 ? texto.size() - 3 : 0);
    return texto + " on " + tabela + " " + getSql();
}

std::string TTrigger::getPostgresCode() const
{
    if (stringTrigger.empty())
        return "";
    const std::string tag = "$gatilho$";
    std::string corpo;
    for (const auto& linha : stringTrigger)
    {
        if (linha.find(tag) != std::string::npos)
            throw EBaseException("O trigger " + nomeTrigger + " contém o marcador " + tag + " no seu texto");
        corpo += linha + "\n";
    }
    std::string eventos;
    for (const TAcoes a : {acInsert, acUpdate, acDelete})
        if (acao.count(a))
            eventos += std::string(eventos.empty() ? "" : " OR ") +
                       (a == acInsert ? "INSERT" : a == acUpdate ? "UPDATE" : "DELETE");
    return "CREATE OR REPLACE FUNCTION " + nomeTrigger + "() RETURNS trigger LANGUAGE plpgsql AS " + tag + "\n" + corpo +
           tag + ";\nCREATE OR REPLACE TRIGGER " + nomeTrigger + (evento == evBefore ? " BEFORE " : " AFTER ") +
           eventos + " ON " + tabela + " FOR EACH ROW EXECUTE FUNCTION " + nomeTrigger + "();\n";
}
