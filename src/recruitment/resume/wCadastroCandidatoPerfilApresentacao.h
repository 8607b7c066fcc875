#pragma once
// The résumé's profile step: the candidate's profile and presentation texts.
#include "wCadastroCandidato.h"

class TIWMemoRH;

class TwebCadastroCandidatoPerfilApresentacao : public TwebCadastroCandidato
{
public:
    explicit TwebCadastroCandidatoPerfilApresentacao(TIWApplication& app);

    void getup() override;
    void load() override;
    void setup() override;

    TIWMemoRH* txtDescPerfil;
    TIWMemoRH* txtDescApresentacao;

protected:
    std::string pontoAcessoPasso() const override { return "cadastro_perfil_apresentacao"; }
};
