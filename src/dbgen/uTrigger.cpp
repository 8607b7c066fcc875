#include "uTrigger.h"

#include "Texto.h"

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
