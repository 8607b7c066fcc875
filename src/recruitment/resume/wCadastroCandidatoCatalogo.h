#pragma once
// The résumé's catalogue steps: skills, competences and languages. Each keeps a list of items the candidate picks
// from a catalogue table in a search window ("Selecionar" adds the chosen item, a button per grid row deletes one);
// the list is edited in memory and written to the candidate's table when the step saves. The window's entries and
// the grid's buttons are resolved against what the page rendered: the browser names an entry or a row, never an id
// of the catalogue or of the table.
#include "DataSet.h"
#include "uJanelaPesquisa.h"
#include "uListaPasso.h"
#include "wCadastroCandidato.h"

#include <map>
#include <string>
#include <vector>

class TIWDBGridRH;
struct TIWGridCell;

// What sets one catalogue step apart from the others.
struct TPassoCatalogo
{
    const char* pontoAcesso;
    const char* modelo;       // the step's page template
    const char* tabela;       // the candidate's table
    const char* colunaItem;   // its column naming the catalogue item
    const char* catalogo;     // the catalogue table (id, nome)
    const char* chave;        // the in-memory column a grid row's delete button names
    const char* nomeLink;     // the step's link opening the window, and its caption
    const char* textoLink;
    const char* nomeJanela;   // the window, its layout, title and message
    const char* modeloJanela;
    const char* tituloJanela;
    const char* mensagemJanela;
    const char* nomeLista;    // the window's list of catalogue items (the search window of uJanelaPesquisa)
    const char* itemFaltando; // "Selecionar" without an entry
    const char* itemRepetido; // "Selecionar" with an item already listed
    const char* css;
    std::vector<const char*> titulos; // the grid's columns; the last holds the delete button
};

class TwebCadastroCandidatoCatalogo : public TwebCadastroCandidato
{
public:
    TwebCadastroCandidatoCatalogo(TIWApplication& app, const TPassoCatalogo& passo);
    ~TwebCadastroCandidatoCatalogo() override;

    void IWAppFormCreate() override;
    void IWAppFormRender() override;
    void load() override;
    void setup() override;
    void salvar() override;

    // The step's link: the whole catalogue in the window, opened.
    void lnkSelecionarClick();
    void lnkPesquisarAsyncClick();
    // "Selecionar": the window's entry added to the list, or the reason it is not, the window opened again.
    void adicionar();
    // A grid row's delete button: the row of that key leaves the list.
    void excluir(TIWControl* sender);

    // The in-memory list as the grid shows it.
    TDataSet& memoria() { return lista.memoria(); }

    TIWLinkRH* lnkSelecionar;
    TJanelaPesquisa busca;
    TIWDBGridRH* grid;

    bool MontarQuery = false;
    bool mostrarPopUp = false;

protected:
    std::string pontoAcessoPasso() const override { return fPasso.pontoAcesso; }
    // The step's checks before an item is added (the item's id known); false after showing the message.
    virtual bool podeAdicionar() { return true; }
    // The step's columns of the new row, besides the item.
    virtual void preencherLinha(TDataSet&) {}
    // The columns the copy-back writes, besides the candidate.
    virtual std::vector<std::string> colunasGravadas() const { return {fPasso.colunaItem}; }
    // The text of a grid cell of the current row (the columns before the button's).
    virtual std::string textoCelula(int coluna);
    // The name of the current row's item, from the catalogue read for this render.
    std::string nomeItem();
    // Runs after the window listed the catalogue's entries.
    virtual void depoisDeListar() {}
    // The catalogue's other columns the grid shows, read with the names (id to values by column).
    virtual std::vector<std::string> colunasCatalogo() const { return {}; }
    std::string valorCatalogo(const std::string& coluna);
    // The copy-back: the list written to the candidate's table (stored rows no longer listed deleted); a failure
    // keeps the candidate on the step with the error.
    void gravarLista();

    const TPassoCatalogo& fPasso;
    TListaPasso lista;
    TDataSource dsLista;

private:
    void renderCell(TIWGridCell& cell, int aRow, int aCol);
    void lerCatalogo();
    // The catalogue as read for the render: id to its columns.
    std::map<int32_t, std::map<std::string, std::string>> fCatalogo;
};

class TWebCadastroCandidatoHabilidades : public TwebCadastroCandidatoCatalogo
{
public:
    explicit TWebCadastroCandidatoHabilidades(TIWApplication& app);
    void adicionarHabilidade() { adicionar(); }
    void lnkGridClickHabilidades(TIWControl* sender) { excluir(sender); }
    void SalvarHabilidades();
};

class TwebCadastroCandidatoCompetencias : public TwebCadastroCandidatoCatalogo
{
public:
    explicit TwebCadastroCandidatoCompetencias(TIWApplication& app);
    void adicionarCompetencia() { adicionar(); }
    void lnkGridClick(TIWControl* sender) { excluir(sender); }
    void SalvarCompetencias();

protected:
    std::string textoCelula(int coluna) override;
    std::vector<std::string> colunasCatalogo() const override { return {"tipoCompetencia"}; }
};

class TwebCadastroCandidatoIdiomas : public TwebCadastroCandidatoCatalogo
{
public:
    explicit TwebCadastroCandidatoIdiomas(TIWApplication& app);
    void load() override;
    void adicionarIdioma() { adicionar(); }
    void lnkGridClickIdiomas(TIWControl* sender) { excluir(sender); }
    void SalvarIdiomas();

    TIWComboboxRH* cmbNivelIdioma;

protected:
    bool podeAdicionar() override;
    void preencherLinha(TDataSet& linha) override;
    std::vector<std::string> colunasGravadas() const override { return {"idIdioma", "nivel"}; }
    std::string textoCelula(int coluna) override;
    void depoisDeListar() override;
};
