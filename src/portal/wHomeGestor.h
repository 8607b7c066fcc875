#pragma once
// The manager's start page: his own header and his team members, each once, in name order, ten at a time.
#include "wModeloHomeGestor.h"

#include <map>
#include <memory>

class TIWDBImageRH;
class TIWDBLabelRH;
class TIWDrawDbListRH;
class TIWHTMLTag;
class TIWLabelRH;
class TIWLinkRH;
class TIWRenderContext;
class TStrings;

class TWebHomeGestor : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestor(TIWApplication& app);
    ~TWebHomeGestor() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void soltarDados() override;
    void RequestFinished() override;

    void dbgEquipeDrawRow(TIWHTMLTag& tag, TIWRenderContext& context);
    void lnkMostrarMaisClick();
    void lnkMostrarTodosClick();
    void lnkGridEditar(TIWControl* sender);
    void getNivel();
    // The situation of each member shown, by person id.
    void carregarSituacoes();

    std::unique_ptr<TDataSource> dsEquipe;
    TIWDBLabelRH* lblDepartamento;
    TIWLabelRH* lblNivel;
    TIWDBLabelRH* lblCargo;
    TIWDBLabelRH* lblDataAdmissao;
    TIWDBImageRH* imgGestor;
    TIWLabelRH* lblCountEquipe;
    TIWLinkRH* lnkMostrarMais;
    TIWLinkRH* lnkImgCoverGestor;
    TIWLabelRH* lblPrimeiroNome;
    TIWLabelRH* lblSegundoNome;
    TIWDrawDbListRH* dbgEquipe;
    TIWLinkRH* lnkMostrarTodos;

    int fPaginaEquipe = 0;
    int fTotalPaginas = 0;

protected:
    TGuardaPagina guarda() const override;
    void soltarControles() override;
    void refazerControles() override;

private:
    // The controls refazerControles makes again: made by the constructor, given their settings by the create handler.
    void criarControlesHome();
    void ligarControlesHome();

    std::unique_ptr<TStrings> tiposPessoa;
    std::unique_ptr<TDataSet> qryEquipe;
    std::map<int32_t, std::string> situacoes;
};
