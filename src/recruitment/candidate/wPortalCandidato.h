#pragma once
// The candidates' entry page: a candidate with a résumé logs in with CPF and password; a newcomer types the CPF only
// and starts the résumé. After a login it goes back to the "/cand/" shortcut that asked for it, or to the candidate
// home. Registering the pages also registers the "/cand/" shortcuts.
#include "wModelo.h"

class TIWEditRH;
class TIWImage;
class TIWRadioButtonRH;

class TWebPortalCandidato : public TWebModeloNaoLogado
{
public:
    explicit TWebPortalCandidato(TIWApplication& app);
    ~TWebPortalCandidato() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    void controlaCheck();
    void lnkLoginClick();

    TIWRadioButtonRH* rdbCadastrado;
    TIWRadioButtonRH* rdbNaoCadastrado;
    TIWEditRH* txtUsuarioCandidato;
    TIWEditRH* txtSenhaCandidato;
    TIWLinkRH* lnkLogin;
    TIWLinkRH* lnkEsqueceuSenha;
    TIWLinkRH* lnkVoltar;
    TIWImage* imgLogoKV9;

protected:
    TGuardaPagina guarda() const override;

private:
    void cadastrar(const std::string& cpf);
    std::string campoFocado;
};

// Registers the "/cand/" shortcuts with the framework (once per process).
void registrarAtalhosCandidato();
