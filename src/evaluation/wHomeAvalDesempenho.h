#pragma once
// The page on which an evaluator answers the questionnaire of one pair of a performance evaluation, beside the
// evaluee's profile; a user who is also logged in as the evaluee's manager sees, when the evaluation allows it, the
// other evaluators' results, the consolidated final result and pop-ups with their answers or the result per question.
// The page opens only a pair of an open evaluation whose evaluator is the session's employee.
#include "wModeloHomeColaborador.h"
#include "wModeloHomeGestor.h"

#include <memory>
#include <string>

class TAvaliado;
class TControlQuestionarioAvaliacao;
class TIWBootstrapModalRH;
class TIWDBGridRH;
class TIWLabelRH;
class TIWLinkRH;
class TIWRegion;
class TPerfilAvaliado;

// A page that takes back the evaluation its list had chosen.
class ISelecaoAvaliacao
{
public:
    virtual ~ISelecaoAvaliacao() = default;
    virtual void setAvaliacao(int id) = 0;
};

class IRespostaAvalDesempenho
{
public:
    virtual ~IRespostaAvalDesempenho() = default;
    virtual TWebModeloLogado& pagina() = 0;
    // The pair as the list hands it over; a pair that is not the session's employee's to answer now is dropped.
    virtual void setPropriedades(int idAvaliacao, int idMatriz, bool resultados, const std::string& nomeAvaliacao,
                                 int idAvaliado) = 0;
};

template <class Base> class TRespostaAvalDesempenho : public Base, public IRespostaAvalDesempenho
{
public:
    explicit TRespostaAvalDesempenho(TIWApplication& app);
    ~TRespostaAvalDesempenho() override;

    void IWAppFormRender() override;
    TWebModeloLogado& pagina() override { return *this; }
    void setPropriedades(int idAvaliacao, int idMatriz, bool resultados, const std::string& nomeAvaliacao,
                         int idAvaliado) override;
    void lnkVoltarClick();
    TControlQuestionarioAvaliacao* questionario() const { return avaliacao.get(); }
    TAvaliado* avaliado() const { return dadosAvaliado.get(); }

    TIWLabelRH* lblAvaliacao;
    TIWLinkRH* lnkVoltar;
    TIWDBGridRH* grdResultados;
    TIWLabelRH* lblResultadoFinal;
    TIWLabelRH* lblDescResultadoFinal;
    TIWLabelRH* lblDescConceitoResultadoFinal;
    TIWLinkRH* lnkDetalhesResultado;
    TIWLabelRH* lblPaginacao;
    TIWBootstrapModalRH* modalResultado;
    TIWRegion* resultadoCorpo;
    TIWLabelRH *lblNomeAvaliador, *lblHierarquiaAvaliador, *lblDepartamentoAvaliador, *lblCargoAvaliador,
        *lblNivelAlcadaAvaliador;

protected:
    virtual const char* classeLista() const = 0;
    int idColaboradorSessao() const;
    int idGestorSessao() const;
    void montarResultados();

    int idAvaliacao = 0;
    int idMatriz = 0;
    int idAvaliado = 0;
    bool gestorResultado = false;
    std::unique_ptr<TDataSource> dsResultados;
    std::unique_ptr<TPerfilAvaliado> perfil;
    std::unique_ptr<TAvaliado> dadosAvaliado;
    std::unique_ptr<TControlQuestionarioAvaliacao> avaliacao;
};

class TWebHomeColaboradorAvalDesempenho : public TRespostaAvalDesempenho<TWebModeloHomeColaborador>
{
public:
    explicit TWebHomeColaboradorAvalDesempenho(TIWApplication& app);

protected:
    std::string pontoAcesso() const override { return "aval_desempenho"; }
    const char* classeLista() const override { return "TWebHomeColaboradorAvalDesempenhoLista"; }
};

class TWebHomeGestorAvalDesempenho : public TRespostaAvalDesempenho<TWebModeloHomeGestor>
{
public:
    explicit TWebHomeGestorAvalDesempenho(TIWApplication& app);

protected:
    TGuardaPagina guarda() const override { return {aGestor, "aval_desempenho", false}; }
    const char* classeLista() const override { return "TWebHomeGestorAvalDesempenhoLista"; }
};
