#pragma once
// The report repository's administration pages under "/admin/relatorios/": the login of the suite's users whose group
// holds the repository's right, and the repository itself: the folder tree with the recycle bin, the contents of the
// folder shown as a sortable table, and the changes (new folder, rename, move, delete, restore, empty the bin, template
// upload and download). A question of the repository becomes a confirmation box; once answered, the change runs again
// from the start with every answer given so far, so nothing is left half done while the user reads the question.
#include "uListaItensRelatorio.h"
#include "wModelo.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TIWBootstrapModalRH;
class TIWCheckboxRH;
class TIWComboboxRH;
class TIWEditRH;
class TIWFileUpload;
class TIWLinkRH;

inline constexpr const char* kCaminhoRepositorio = "/admin/relatorios/";

class TWebLoginRepositorio : public TWebModeloNaoLogado
{
public:
    explicit TWebLoginRepositorio(TIWApplication& app);
    void IWAppFormCreate() override;
    void IWAppFormRender() override;

    TIWEditRH* txtUsuario;
    TIWEditRH* txtSenha;
    TIWLinkRH* lnkEntrar;

protected:
    TGuardaPagina guarda() const override { return {aAnonimo, {}, false}; }

private:
    void lnkEntrarClick();
};

class TBlocoRepositorio;

class TWebRepositorioRelatorios : public TwebModeloSemMenu
{
public:
    explicit TWebRepositorioRelatorios(TIWApplication& app);
    ~TWebRepositorioRelatorios() override;
    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    // The login and, at every request, that the user still holds the right.
    void CheckAccess() override;

    TIWLabelRH* lblTitulo;
    TIWLabelRH* lblStatusItens;
    TIWLabelRH* lblStatusTamanho;
    TIWEditRH* txtNome;
    TIWComboboxRH* cmbDestino;
    TIWLinkRH* lnkNovaPasta;
    TIWLinkRH* lnkRenomear;
    TIWLinkRH* lnkMover;
    TIWLinkRH* lnkExcluir;
    TIWLinkRH* lnkEsvaziar;
    TIWLinkRH* lnkBaixar;
    TIWFileUpload* upModelo;
    TIWComboboxRH* cmbDocumento;
    TIWComboboxRH* cmbModulo;
    TIWEditRH* txtNomeModelo;
    TIWLinkRH* lnkEnviar;
    TIWLinkRH* lnkSair;
    TIWBootstrapModalRH* regionPergunta;
    TIWLabelRH* lblPergunta;

protected:
    TGuardaPagina guarda() const override { return {aAdmin, {}, false}; }

private:
    // A change of the repository, run on the folder shown with the entries the user chose.
    using TAcao = std::function<void(TppDsgExpWrapper& repositorio, TppItemList& lista)>;
    struct TNoPlano
    {
        std::string texto;
        int id;
        int nivel;
        bool sistema;
    };

    void iniciar(TAcao acao);
    void executar();
    void responder(TRespostaDialogo resposta);
    void recarregar();
    void abrirPasta(int id);
    // The folder of the destination combo's choice; kPastaNenhuma when none.
    int destinoEscolhido() const;
    std::vector<TEntradaLista> selecaoMarcada() const;
    // Refuses, with its message, a selection that holds a system entry; answers whether it was refused.
    bool recusarSistema(const std::vector<TEntradaLista>& selecao);
    std::string usuario() const;

    void novaPasta();
    void renomear();
    void mover();
    void excluir();
    void esvaziar();
    void baixar();
    void enviar();

    std::unique_ptr<TIWHTMLTag> renderArvore(TIWRenderContext& context);
    std::unique_ptr<TIWHTMLTag> renderLista(TIWRenderContext& context);
    TIWLinkRH* linkLinha(std::vector<TIWLinkRH*>& links, const std::string& prefixo, size_t i);

    TBlocoRepositorio* blocoArvore;
    TBlocoRepositorio* blocoLista;
    std::vector<TIWLinkRH*> lnkPastas;
    std::vector<TIWLinkRH*> lnkEntradas;
    std::vector<TIWCheckboxRH*> chkEntradas;
    std::vector<TIWLinkRH*> lnkColunas;

    int fPasta = kPastaRaiz;
    int fSortMode = 1;
    std::vector<TNoPlano> fArvore;
    std::vector<TEntradaLista> fEntradas;
    // The change waiting for an answer, the entries it works on and the answers given, by question.
    TAcao fAcao;
    std::vector<TEntradaLista> fSelecao;
    std::map<std::string, TRespostaDialogo> fRespostas;
    std::string fChavePergunta;
};

// The pages and the address "/admin/relatorios/", which opens the repository for a session logged in with the right
// and its login page for any other.
void registrarPaginasRepositorio();
