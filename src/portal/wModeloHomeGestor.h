#pragma once
// The base of every page of the manager area: the manager's own record for the page header, his teams with their
// head counts for the pages with a team filter, and the manager side menu. Every manager page needs the manager
// login, and a manager view that allows at least one access point.
#include "wModelo.h"

#include <memory>
#include <string>
#include <vector>

class TDataSet;
class TIWComboboxRH;
class TQueryBuilder;
class TField;
class TWebMenu;

class TWebModeloHomeGestor : public TWebModeloPessoas
{
public:
    explicit TWebModeloHomeGestor(TIWApplication& app);
    ~TWebModeloHomeGestor() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void CheckAccess() override;
    // Once the page is drawn: lets go of the data sets it reads again on its next render or event, so that an idle
    // session holds little. The manager's record goes here; pages add theirs.
    virtual void soltarDados();

    void CarregarEquipes();
    virtual void CarregarColaboradores() {}
    // "012 - Vendas (1 Colaborador)": the team's code, name and head count.
    static void textEquipesFiltro(TField& sender, std::string& text, bool displayText);
    // Builds the side menu once per page, with its badge count (without it, for an event that only needs its links: a
    // later call that asks for it builds it again).
    void setMenu(bool contagens = true);

    // The person id of the logged-in manager (0 without a manager login).
    int32_t idGestor() const;
    // The manager's user object, where the choices that follow him from page to page live.
    TWebUser* usuarioGestor() const;
    // Whether the person is, now, an active member of one of the manager's teams.
    bool membroDoGestor(int32_t idPessoa) const;
    // The team filter of a page: the manager's teams as the combo's items (their ids in `ids`), the team the manager
    // chose last selected when it is still his; answers that team (0: all).
    int32_t preencherFiltroEquipes(TIWComboboxRH& combo, std::vector<int32_t>& ids) const;
    // The team of the filter's item becomes the manager's choice (0 for none, or for a team that is not his).
    void escolherEquipe(const TIWComboboxRH& combo, const std::vector<int32_t>& ids);

    std::unique_ptr<TDataSource> DataSource1;
    std::unique_ptr<TDataSource> dsEquipesFiltro;

protected:
    TGuardaPagina guarda() const override;
    // The manager's members as selecionarMembrosGestor gives them, their ids only: the source (alias "m") of
    // `consulta`, which joins pessoas as "p".
    int selecionarMembros(TQueryBuilder& membros, TQueryBuilder& consulta, int marcador, int32_t idEquipe = 0) const;
    // Whether the team is one of the manager's teams with at least one counted member.
    bool equipeDoGestor(int32_t idEquipe) const;
    void refazerControles() override;

private:
    void ligarFotoUsuario();
    void abrir(const std::string& classe);
    // The manager's record as the page header shows it (DataSource1).
    void abrirGestor();

    std::unique_ptr<TDataSet> qryGestor;
    std::unique_ptr<TDataSet> qryEquipes;
    std::unique_ptr<TWebMenu> fMenuPortal;
};

// The tables a person's record ("p" of pessoas) shows its codes' names from: hierarchy, department, position,
// function, union, photo, education, payment group and level of authority, under the aliases h, d, c, f, s, pf, tg,
// gp and n.
void juntarCadastroPessoa(TQueryBuilder& builder);

// Whether a page is of the manager area, for the report viewer to pick the manager's viewer.
bool isPaginaGestor(const TIWAppForm& pagina);
