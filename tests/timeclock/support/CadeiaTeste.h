#pragma once
// The chain's stages up to the punch fitting, driven for a test as the full run drives them.
#include "CustomQuery.h"
#include "DataSet.h"
#include "uAjusteBatimentos.h"

#include <gtest/gtest.h>

// The part of a full run that these stages serve: lay the person's days down, fit, then write every day.
class AjusteTeste : public TAjusteBatimentos
{
public:
    AjusteTeste(TADOConnection& c, TDateTime inicio, TDateTime fim, int idCompetenciaPonto, int idPeriodo)
        : TAjusteBatimentos(c, inicio, fim)
    {
        fIdCompetenciaPonto = idCompetenciaPonto;
        fIDPeriodo = idPeriodo;
    }
    void rodar()
    {
        carregarConsultas();
        for (pessoas->First(); !pessoas->Eof(); pessoas->Next())
        {
            setPessoaProc(static_cast<int>(pessoas->FieldByName("id").AsInteger()));
            ASSERT_TRUE(grupoBatimento->Locate("id", pessoas->FieldByName("idGrupoBatimento").Value()));
            definirLimitesCarencias();
            lancarPontoProgramado();
            ajustarBatimentos();
            for (espelho->First(); !espelho->Eof(); espelho->Next())
                if (espIdPessoa->AsInteger() == idPessoaProc)
                {
                    espelho->Edit();
                    gravarAjustesDia();
                    espelho->Post();
                }
        }
        fecharConsultas();
    }
};
