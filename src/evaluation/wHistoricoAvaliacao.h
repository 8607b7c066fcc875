#pragma once
// Finished performance evaluations. The employee's history: the evaluations in which he evaluated others (the pairs
// he answered in full, with his result for each) and his own final results; the manager's result history: a team
// member's profile and final results. A name or an evaluation opens the read-only viewer of that pair or result, which
// opens only what its viewer may see: a pair he answered or his own result; for the manager, a member of his teams.
#include "wHomeAvalDesempenho.h"
#include "wModeloHomeColaborador.h"
#include "uResultadoAvaliador.h"
#include "wModeloHomeGestor.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TAvaliacaoDesempenho;
class TDataSet;
class TExADOQuery;
class TIWComboboxRH;
class TIWDBComboboxGroupRH;
class TIWDBGridRH;
class TIWHTMLTag;
class TIWLabelRH;
class TIWLinkRH;
class TPerfilAvaliado;
class TVisualizarQuestionario;
struct TIWGridCell;

// A person's final results in finished evaluations, newest first, for a grid of columns "Avaliação" (a link),
// "Forma de avaliação", "Finalizada em", "Resultado" and "Forma de cálculo".
class TResultadosFinais
{
public:
    explicit TResultadosFinais(TWebModelo& owner) : owner(owner) {}
    void consultar(int idPessoa);
    TDataSet* dados() const;
    // Stands on the result of that evaluation, when it is listed.
    bool localizar(int idAvaliacao) const;
    void configurarGrade(TIWDBGridRH& grade, TDataSource& fonte, TNotifyEvent click);

private:
    TWebModelo& owner;
    std::unique_ptr<TExADOQuery> qrResultados;
    TTabelaConceitos conceitos;
};

class TWebHomeColaboradorHistoricoAvaliacao : public TWebModeloHomeColaborador, public ISelecaoAvaliacao
{
public:
    explicit TWebHomeColaboradorHistoricoAvaliacao(TIWApplication& app);
    ~TWebHomeColaboradorHistoricoAvaliacao() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void setAvaliacao(int id) override { idAvaliacao = id; }
    void cmbAvalParticipacaoChange();
    void eventoClick(TIWControl* sender);
    void resultadoClick(TIWControl* sender);

    TIWComboboxRH* cmbAvalParticipacao;
    TIWDBGridRH* dbgAvaliacoesRespondidas;
    TIWDBGridRH* dbgResultados;

protected:
    std::string pontoAcesso() const override { return "historico_avaliacao"; }

private:
    void consultarMatrizAvaliacao(int id);
    void eventoRenderCell(TIWGridCell& cell, int aRow, int aCol);

    int idAvaliacao = 0;
    std::vector<int> idsAvaliacoes;
    std::unique_ptr<TExADOQuery> qrMatriz;
    std::map<int, TResultadoAvaliador> resultados;
    TTabelaConceitos conceitos;
    TResultadosFinais resultadosFinais;
    std::unique_ptr<TDataSource> dsMatriz;
    std::unique_ptr<TDataSource> dsResultados;
};

class TWebHomeGestorHistResultAvaliacao : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorHistResultAvaliacao(TIWApplication& app);
    ~TWebHomeGestorHistResultAvaliacao() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void cmbPessoasChange();
    void resultadoClick(TIWControl* sender);

    TIWDBComboboxGroupRH* cmbPessoas;
    TIWDBGridRH* dbgResultados;

protected:
    TGuardaPagina guarda() const override { return {aGestor, "hist_result_avaliacao", false}; }

private:
    void carregar(int idPessoa);

    int idPessoaEquipe = 0;
    bool jaProcessou = false;
    TResultadosFinais resultadosFinais;
    std::unique_ptr<TPerfilAvaliado> perfil;
    std::unique_ptr<TDataSource> dsResultados;
};

// The read-only viewers of a finished evaluation: the employee's (the answers he gave one evaluee, or his own final
// result) and the manager's (a member's final result).
template <class Base> class TVisualizarHistAvaliacao : public Base
{
public:
    explicit TVisualizarHistAvaliacao(TIWApplication& app);
    ~TVisualizarHistAvaliacao() override;

    void IWAppFormRender() override;
    void lnkVoltarClick();

    TIWLabelRH* lblAvaliacao;
    TIWLinkRH* lnkVoltar;

protected:
    virtual const char* classeHistorico() const = 0;
    // Creates the view of the pair or result handed over.
    virtual std::unique_ptr<TVisualizarQuestionario> criarVisao() = 0;
    // The evaluee's final result combined over every evaluator.
    std::unique_ptr<TVisualizarQuestionario> visaoResultadoFinal(bool visaoGestor);

    int idAvaliacao = 0;
    int idMatriz = 0;
    int idAvaliado = 0;
    bool exibirRespAbertas = false;
    std::unique_ptr<TPerfilAvaliado> perfil;
    std::unique_ptr<TVisualizarQuestionario> avaliacao;
};

class TWebHomeColaboradorVisualizarHistAvaliacao : public TVisualizarHistAvaliacao<TWebModeloHomeColaborador>
{
public:
    explicit TWebHomeColaboradorVisualizarHistAvaliacao(TIWApplication& app);
    ~TWebHomeColaboradorVisualizarHistAvaliacao() override;

    // Answers mode (resultadoFinal false): a pair the employee answered in full; result mode: his own final result.
    // Anything else is dropped.
    void setPropriedades(int idAvaliacao, int idAvaliacaoResp, int idMatriz, int idAvaliado,
                         const std::string& nomeAvaliacao, bool exibirRespAbertas, bool resultadoFinal);
    int getIdAvaliacaoResp() const { return idAvaliacaoResp; }

protected:
    std::string pontoAcesso() const override { return "historico_avaliacao"; }
    const char* classeHistorico() const override { return "TWebHomeColaboradorHistoricoAvaliacao"; }
    std::unique_ptr<TVisualizarQuestionario> criarVisao() override;

private:
    bool resultadoFinal = false;
    int idAvaliacaoResp = 0;
};

class TWebHomeGestorVisualizarHistAvaliacao : public TVisualizarHistAvaliacao<TWebModeloHomeGestor>
{
public:
    explicit TWebHomeGestorVisualizarHistAvaliacao(TIWApplication& app);

    // A finished evaluation's final result of a member of the manager's teams; anything else is dropped.
    void setPropriedades(int idAvaliacao, int idMatriz, bool exibirRespAbertas, const std::string& nomeAvaliacao,
                         int idAvaliado);

protected:
    TGuardaPagina guarda() const override { return {aGestor, "hist_result_avaliacao", false}; }
    const char* classeHistorico() const override { return "TWebHomeGestorHistResultAvaliacao"; }
    std::unique_ptr<TVisualizarQuestionario> criarVisao() override;
};
