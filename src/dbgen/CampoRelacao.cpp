/*
 * Holds the targets of one HR column, which accumulate over successive calls of AddDePara.
 */
#include "CampoRelacao.h"

#include "uExceptions.h"

TDePara::TDePara(std::string pCampoSped, TTipoAcaoBanco pTipoAcaoBanco)
    : fCampoSped(std::move(pCampoSped)), fTipoAcaoBanco(pTipoAcaoBanco)
{
}

TCampoRelacao::TCampoRelacao(std::string pCampoKV9, int pTamanhoSped)
    : fCampoKV9(std::move(pCampoKV9)), fTamanhoSped(pTamanhoSped)
{
}

void TCampoRelacao::AddDePara(std::vector<std::unique_ptr<TDePara>> pArrayCampos)
{
    // Checked before anything moves, so a refused call leaves the targets added earlier as they
    // were.
    if (pArrayCampos.empty())
        throw EDBStructureException("Erro na estrutura SPED: parâmetro não pode ser nulo.");
    for (auto& dePara : pArrayCampos)
        fDePara.push_back(std::move(dePara));
}
