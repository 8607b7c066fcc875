#pragma once
// The base of every page of the employee area: the logged-in employee's own record (always the person of the
// session's employee login, never one the browser names), the employee profile tab and the employee side menu with
// its badges.
#include "uHomeColaborador.h"
#include "wModelo.h"

#include <functional>
#include <memory>
#include <optional>

class TDataSource;
class TIWDBImageRH;
class TExADOQuery;
class TWebMenu;

class TStrings;

// The text of a field of the record (empty for an empty data set or a field it does not have).
std::string textoCampo(TExADOQuery& q, const std::string& nome);
// The description of a code in a value list, the list's items freed afterwards.
std::string descricaoLista(const std::function<void(TStrings&)>& lista, const std::string& codigo);

class TWebModeloHomeColaborador : public TWebModeloPessoas
{
public:
    explicit TWebModeloHomeColaborador(TIWApplication& app);
    void CheckAccess() override;
    ~TWebModeloHomeColaborador() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    // Once the page is drawn: lets go of the data sets it reads again on its next render or event, so that an idle
    // session holds little. The record goes here; pages add theirs.
    virtual void soltarDados();

    // Builds the side menu once per page, with its badge counts (without them, for an event that only needs its
    // links: a later call that asks for them builds it again).
    void setMenu(bool contagens = true);
    // The badge counts are worked out at the page's first render and kept for its later ones and its events (a few
    // numbers an idle page holds): drawing the same page again asks the database nothing for them. What the page does
    // that changes one (a notice read) forgets them, and the next render counts them again; a page opened counts
    // them anew.
    void esquecerContagens() { fContagens.reset(); }
    int contarAvisosNaoLidos();
    int ContarFeriasPlanejadas();
    int ContarRecessosPlanejados();
    // The employee's active workflow tasks (the session's count; 0 on any failure).
    int contarSolicitacoesAtivas();

    // The employee record (the columns of camposColaborador) and what of it the notices and birthday rules need. The
    // page lets go of it once a request is over and reads it again when a render or an event asks for it.
    TExADOQuery& colaborador() const;
    TLotacaoColaborador lotacao() const;
    int32_t idColaborador() const;
    // Given a connection, the record's query is made on it and left closed, for TADOQuery::abrirJuntas.
    void reabrirColaborador(TADOConnection* conexao = nullptr);
    // The record and the server's clock, those of them the request has yet to read, in one round trip.
    void lerColaboradorEDataHora();
    TWebMenu* menu() const { return fMenuPortal.get(); }

    TDataSource* DataSource1;

protected:
    // Every employee page needs the employee login and, unless it is the home, its own access point.
    TGuardaPagina guarda() const override;
    virtual std::string pontoAcesso() const { return {}; }
    // The columns of the employee record the page reads, over pessoas "p" and the tables of its codes' names (see
    // reabrirColaborador): by default those of the profile header, the menu and the home; the pages of the employee's
    // own data ask for the whole record (camposCadastroCompleto).
    virtual std::string camposColaborador() const;
    static std::string camposCadastroCompleto();
    void refazerControles() override;
    // Opens the page of that class (nothing when it is not in the program).
    void abrirPagina(const std::string& nomeClasse);
    // The unread notices when the page lists them itself for this render (the home lists exactly those): the menu's
    // badge takes that count, always as fresh as the list, instead of asking for it.
    virtual std::optional<int> avisosNaoLidosListados() const { return std::nullopt; }

private:
    void ligarFotoUsuario();

    std::unique_ptr<TDataSource> fDataSource;
    mutable std::unique_ptr<TExADOQuery> qryColaborador;
    std::unique_ptr<TWebMenu> fMenuPortal;
    struct TContagensMenu
    {
        int avisos = 0, avaliacoes = 0, pesquisas = 0, ferias = 0, recessos = 0, solicitacoes = 0;
    };
    std::optional<TContagensMenu> fContagens;
};
