#pragma once
// The search windows of the résumé steps: a dialog with a search box, "Pesquisar" and a list of a catalogue's items
// (each entry the item's name, its code kept on the server), and the buttons "Selecionar" and "Cancelar". A search
// matches its text literally anywhere in the name, ignoring case.
#include "IWControls.h"

#include <string>

class TIWBootstrapModalRH;
class TIWEditRH;
class TIWLinkRH;
class TIWListboxRH;
class TWebModelo;

struct TJanelaPesquisa
{
    TIWBootstrapModalRH* janela = nullptr;
    TIWEditRH* pesquisa = nullptr;
    TIWLinkRH* lnkPesquisar = nullptr;
    TIWListboxRH* lista = nullptr;
};

struct TNomesJanela
{
    const char* janela;
    const char* layout;
    const char* titulo;
    const char* mensagem;
    const char* lista;
    const char* pesquisa;
    const char* lnkPesquisar;
};

TJanelaPesquisa criarJanelaPesquisa(TWebModelo& pagina, const TNomesJanela& nomes, TNotifyEvent pesquisar,
                                    TNotifyEvent selecionar);

// Fills the list with the rows of `tabela` whose name holds the text (all of them for an empty text), by name:
// entries show `campoNome` and keep `campoCodigo`. Both column names are the caller's own.
void pesquisarItens(TIWListboxRH* lista, const std::string& tabela, const std::string& campoCodigo,
                    const std::string& campoNome, const std::string& texto);
