#pragma once
// The search windows of the résumé steps (positions and families of positions; skills, competences and languages):
// a dialog with a search box, "Pesquisar" and a list of a catalogue's items (each entry the item's name, its code
// kept on the server, so that the browser names an entry and never a code), and the buttons "Selecionar" and
// "Cancelar". A search matches its text literally anywhere in the name, ignoring case ("%" and "_" are no
// wildcards); the entries come by name.
#include "IWControls.h"

#include <string>

class TIWBootstrapModalRH;
class TIWEditRH;
class TIWLinkRH;
class TIWListboxRH;
class TWebModelo;

// What a window is: its controls' names, layout, title and message, the catalogue it searches, and its look.
struct TNomesJanela
{
    const char* janela;
    const char* layout;
    const char* titulo;
    const char* mensagem;
    const char* lista;
    const char* pesquisa;
    const char* lnkPesquisar;
    // The catalogue: its table and its code and name columns (the program's own names, never the browser's).
    const char* tabela;
    const char* campoCodigo;
    const char* campoNome;
    // The catalogue steps' look: an icon-only primary search button beside the box, Enter in the box searching, and
    // the list opening on its first entry without an empty line above it. Otherwise "Pesquisar" shows its caption
    // and no entry is chosen until the user picks one.
    bool compacta = false;
};

struct TJanelaPesquisa
{
    TIWBootstrapModalRH* janela = nullptr;
    TIWEditRH* pesquisa = nullptr;
    TIWLinkRH* lnkPesquisar = nullptr;
    TIWListboxRH* lista = nullptr;

    // Lists the catalogue's items whose name holds the search box's text (all of them for an empty text).
    void pesquisar();
    // The search box emptied, the whole catalogue listed and the window shown.
    void abrir();
    // The code of the entry chosen ("" when none).
    std::string escolhido() const;

    std::string tabela, campoCodigo, campoNome;
    bool primeiraEntrada = false;
};

// Creates the window on the page: "Pesquisar" runs `pesquisar`, "Selecionar" runs `selecionar`, "Cancelar" closes it.
TJanelaPesquisa criarJanelaPesquisa(TWebModelo& pagina, const TNomesJanela& nomes, TNotifyEvent pesquisar,
                                    TNotifyEvent selecionar);
