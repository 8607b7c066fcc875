#pragma once
// The employee's read-only list of the plans the manager (or the personnel department) made for him that have not
// turned into an actual vacation or recess yet. The vacation and the recess pages are twins: each gives its plan
// statement, its extra columns and its style sheet.
#include "wModeloHomeColaborador.h"

#include <memory>
#include <string>
#include <vector>

class TExADOQuery;
class TIWDBGridRH;
class TQueryBuilder;
struct TIWGridCell;

// The employee's vacation plans of this month or later that no vacation took up (a cancelled plan always shows), and
// his recess plans whose acquisition start no recess has yet.
std::unique_ptr<TQueryBuilder> consultaFeriasPlanejadas(int32_t idPessoa, TDateTime hoje);
std::unique_ptr<TQueryBuilder> consultaRecessosPlanejados(int32_t idPessoa);

class TWebListaPlanejamentoColaborador : public TWebModeloHomeColaborador
{
public:
    TWebListaPlanejamentoColaborador(TIWApplication& app, bool ferias);
    ~TWebListaPlanejamentoColaborador() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    // The planner's name: "(DP)" for a plan of the personnel department, empty when the list has no rows.
    static std::string txtGestor(const std::string& nome, bool nulo, bool temLinhas);
    // 1 "Sim", 0 "Não", anything else empty.
    static std::string txtSimNao(const std::string& valor);
    // "C" "Cancelado", anything else "Ativo".
    static std::string txtStatus(const std::string& valor);

    TIWDBGridRH* gridPlanejamento;

protected:
    std::string pontoAcesso() const override { return "ferias_Planejamento"; }
    // The plans of the employee, built by the page.
    virtual std::unique_ptr<TQueryBuilder> consulta(int32_t idPessoa, TDateTime hoje) const = 0;

private:
    void gridPlanejamentoRenderCell(TIWGridCell& cell, int aRow, int aCol);
    std::string textoCampo(const char* campo) const;

    bool fFerias;
    std::unique_ptr<TDataSource> dsPlanejamento;
    std::unique_ptr<TExADOQuery> planos;
};

class TWebHomeColaboradorPlanejamentoFeriasLista : public TWebListaPlanejamentoColaborador
{
public:
    explicit TWebHomeColaboradorPlanejamentoFeriasLista(TIWApplication& app)
        : TWebListaPlanejamentoColaborador(app, true)
    {
    }

protected:
    std::unique_ptr<TQueryBuilder> consulta(int32_t idPessoa, TDateTime hoje) const override;
};

class TWebHomeColaboradorPlanejamentoRecessoLista : public TWebListaPlanejamentoColaborador
{
public:
    explicit TWebHomeColaboradorPlanejamentoRecessoLista(TIWApplication& app)
        : TWebListaPlanejamentoColaborador(app, false)
    {
    }

protected:
    std::unique_ptr<TQueryBuilder> consulta(int32_t idPessoa, TDateTime hoje) const override;
};
