#pragma once
// The manager's goals of one status: those he is responsible for and those aimed at a member of his teams, with
// their scope, period, values and achievement band. A goal's name opens it on the measurement page; "Incluir meta"
// opens that page for a new goal. The status chosen follows the manager through the session.
#include "wModeloHomeGestor.h"

#include <memory>
#include <optional>

class TExADOQuery;
class TField;
class TFaixasIndicadores;
class TIWComboboxRH;
class TIWDBGridRH;
class TIWLinkRH;
class TStrings;
struct TIWGridCell;

class TWebHomeGestorMetas : public TWebModeloHomeGestor
{
public:
    explicit TWebHomeGestorMetas(TIWApplication& app);
    ~TWebHomeGestorMetas() override;

    void IWAppFormCreate() override;

    void setDados();
    void cmbStatusMetaChange();
    void lnkIncluirClick();
    void linkMetaClick(TIWControl* sender);

    TIWDBGridRH* dbgColaboradoresMetas;
    TIWComboboxRH* cmbStatusMeta;
    std::unique_ptr<TDataSource> dsMetas;
    TIWLinkRH* lnkIncluir;
    std::unique_ptr<TStrings> tiposStatus;

protected:
    TGuardaPagina guarda() const override;

private:
    void dbgColaboradoresMetasRenderCell(TIWGridCell& cell, int aRow, int aCol);
    std::string descAbrangencia();
    std::string descAtingido();

    std::unique_ptr<TExADOQuery> qryMetas;
    // The fields the cells read, found by name once per list opened instead of at every cell.
    struct TCamposLista
    {
        TField *status = nullptr, *tipoAbrangencia = nullptr, *codIndicador = nullptr, *valorAferido = nullptr,
               *valorMeta = nullptr, *id = nullptr, *nome = nullptr, *dataInicial = nullptr, *dataFinal = nullptr,
               *nomeCargo = nullptr, *nomeDepartamento = nullptr, *nomeHierarquia = nullptr, *nomeEquipe = nullptr,
               *nomeColaborador = nullptr;
    };
    std::optional<TCamposLista> campos;
    const TCamposLista& camposLista();
    // The texts of the row being drawn, which several of its cells show: worked out once per row.
    struct TLinhaMeta
    {
        int linha = -1;
        std::string status, abrangencia, atingido;
    } linhaMeta;
    std::unique_ptr<TFaixasIndicadores> faixas;
};
