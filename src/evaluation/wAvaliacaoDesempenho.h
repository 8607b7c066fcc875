#pragma once
// The performance evaluations an evaluator answers: the open evaluations in which he has people to evaluate, and the
// matrix of one of them (the pairs he evaluates, with their answer status and his running result), drawn in the list
// pages' grid. The evaluator is always the person of the session's employee login; a grid link names a pair of this
// list only.
#include "IWComponent.h"
#include "uResultadoAvaliador.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TDataSet;
class TExADOQuery;
class TIWHTMLTag;
class TWebModelo;
struct TIWGridCell;

// An entry of a list of evaluations or surveys: the registration's id and its text.
using TListaCadastros = std::vector<std::pair<int, std::string>>;

// "nome - Data Limite: dd/mm/yyyy" (the name alone without a deadline or when not asked for).
std::string textoComDataLimite(const std::string& nome, TDataSet& linha, bool exibirDataLimite);
// The badge of a person of a pair: "U" self-evaluation, "G" manager, "X" employee.
std::string badgeAvaliacao(const std::string& tipo, const std::string& containerClass = "");
// The relation of a pair: the evaluator's badge, an arrow and the evaluee's badge.
std::string relacaoAvaliacao(bool avaliadorGestor, bool avaliadoGestor);

class TAvaliacaoDesempenho
{
public:
    TAvaliacaoDesempenho(int idAvaliador, TWebModelo* owner);
    ~TAvaliacaoDesempenho();

    // The evaluations open today with a pair of the evaluator, by deadline and name.
    TListaCadastros getAvaliacoes(bool exibirDataLimite = true) const;
    // The evaluator's pairs in one evaluation, unanswered first (an evaluation not offered to him has none).
    void consultarAvaliacao(int idAvaliacao);
    TDataSet* getDataSetMatriz() const;
    int getIdAvaliacao() const { return idAvaliacaoSel; }
    // Finds the pair among the listed ones (the data set then stands on it).
    bool localizarMatriz(int idMatriz) const;
    std::string getTextoAutoAvaliacao() const;
    std::string getNomeAvaliacao() const;
    bool exibirResultado() const { return fExibirResultadoAvaliacao; }

    void setEventoClickGrid(TNotifyEvent click) { eventoClick = std::move(click); }
    void setidAvaliador(int id) { idAvaliador = id; }

    void eventoRenderCell(TIWGridCell& cell, int aRow, int aCol);
    void eventoRenderHeadCol(int aCol, TIWHTMLTag& tag);
    // The running result of the current pair.
    std::string textResultadoAval();

private:
    int idAvaliador;
    int idAvaliacaoSel = 0;
    TWebModelo* owner;
    TNotifyEvent eventoClick;
    std::unique_ptr<TExADOQuery> dataSetMatriz;
    std::unique_ptr<std::map<int, TResultadoAvaliador>> resultados;
    TTabelaConceitos conceitos;
    bool fExibirResultadoAvaliacao = false;
};

class TControlQuestionario;
class TControlQuestionarioAvaliacao;
class TIWBootstrapModalRH;
class TIWLabelRH;
class TIWRegion;

// The other evaluators of an evaluee in one evaluation, as a manager who evaluates him sees them on the answer page:
// one row each with his status and result (the same rule as the lists), the flags of what the evaluation lets a
// manager see, and the pop-ups with one evaluator's answers or the result per question.
class TAvaliado
{
public:
    TAvaliado(int idAvaliado, TWebModelo* owner);
    ~TAvaliado();

    // idGestor: the logged-in manager, whose own row is left out. The modal and its region take the pop-ups.
    void consultarResultadosAvaliado(int idAvaliacao, int idMatriz, int idGestor, TIWBootstrapModalRH& modal,
                                     TIWRegion& regiao);
    TDataSet* getDataSetResultados() const;
    bool verResultadosAvaliadores() const { return gestorResultado; }
    bool verReulstadoFinal() const { return gestorResultadoFinal; }
    bool verDetalheResultadoFinal() const { return gestorDetalheResultadoFinal; }
    // "Resultado parcial" while some other evaluator of the evaluation has not finished, "Resultado final" after.
    const std::string& descResultadoFinal() const { return fDescResultadoFinal; }

    void setAvaliacao(TControlQuestionario* avaliacao) { avaliacaoAvaliador = avaliacao; }
    void setLabelsInfoAvaliador(TIWLabelRH* nome, TIWLabelRH* hierarquia, TIWLabelRH* nivel, TIWLabelRH* cargo,
                                TIWLabelRH* departamento);
    void setLabelPaginacao(TIWLabelRH* lbl) { lblPaginacao = lbl; }

    void eventoRenderCell(TIWGridCell& cell, int aRow, int aCol);
    void eventoRenderHeadCol(int aCol, TIWHTMLTag& tag);
    void clickVisualizarQuestionario(TIWControl* sender);
    void clickDetalhesResultados();
    void fecharVisualizacao();

private:
    int idAvaliado;
    int idMatrizAvaliador = 0;
    int idAvaliacao = 0;
    int idGestor = 0;
    TWebModelo* owner;
    std::unique_ptr<TDataSet> tmpResultados;
    std::unique_ptr<TControlQuestionario> avaliacao;
    TIWRegion* regionResultado = nullptr;
    TIWBootstrapModalRH* modalResultado = nullptr;
    bool gestorDetalhesResultado = false, gestorResultadoFinal = false, gestorDetalheResultadoFinal = false,
         gestorResultado = false, gestorExibirResultado = false;
    TControlQuestionario* avaliacaoAvaliador = nullptr;
    TIWLabelRH *lblNomeAval = nullptr, *lblHierarquiaAval = nullptr, *lblDepartamentoAval = nullptr,
               *lblCargoAval = nullptr, *lblNivelAval = nullptr, *lblPaginacao = nullptr;
    std::string fDescResultadoFinal;
    TTabelaConceitos conceitos;
};
