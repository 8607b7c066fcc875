/*
 * Builds a search dialog on a page and fills its list from a table chosen by the caller.
 * criarJanelaPesquisa only creates the controls and hooks up the two handlers it is given, so the
 * list stays empty until pesquisarItens runs. Table and column names go into the SQL text through
 * identificador, while the typed text travels as a bound parameter.
 */
#include "uJanelaPesquisa.h"

#include "ADOConnection.h"
#include "IWEditRH.h"
#include "IWLinkRH.h"
#include "IWListboxRH.h"
#include "IWModalRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "PgValores.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "uConnection.h"
#include "wModelo.h"

#include <cctype>
#include <stdexcept>

namespace
{

// Folds the name to lower case before quoting it, because PostgreSQL compares quoted names
// exactly: "idCargo" reaches the column idcargo. A dot is refused like other punctuation, so a
// schema-qualified name throws.
std::string identificador(const std::string& nome)
{
    for (char c : nome)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            throw std::invalid_argument("nome inválido: " + nome);
    return QuotedIdent(LowerCase(nome));
}

} // namespace

TJanelaPesquisa criarJanelaPesquisa(TWebModelo& pagina, const TNomesJanela& nomes, TNotifyEvent pesquisar,
                                    TNotifyEvent selecionar)
{
    TJanelaPesquisa j;
    j.janela = pagina.Create<TIWBootstrapModalRH>(nomes.janela);
    auto* processador = j.janela->Create<TIWTemplateProcessorHTMLRH>(std::string("processor") + nomes.janela);
    processador->Template = nomes.layout;
    j.janela->TemplateProcessor = processador;
    j.janela->Caption = nomes.titulo;
    j.janela->Warnings.MsgType = TTypeMessage::tmInfo;
    j.janela->Warnings.MsgText = nomes.mensagem;
    j.pesquisa = j.janela->Create<TIWEditRH>(nomes.pesquisa);
    j.pesquisa->Css = "form-control";
    j.pesquisa->PlaceHolder = "Localizar";
    j.lnkPesquisar = j.janela->Create<TIWLinkRH>(nomes.lnkPesquisar);
    j.lnkPesquisar->Caption = "Pesquisar";
    j.lnkPesquisar->Css = "btn btn-default";
    j.lnkPesquisar->IconOptions.Css = "fa fa-search";
    j.lnkPesquisar->IconOptions.Position = TIconPosition::ipLeft;
    j.lnkPesquisar->OnClick = std::move(pesquisar);
    j.lista = j.janela->Create<TIWListboxRH>(nomes.lista);
    j.lista->Css = "form-control";
    j.lista->RequireSelection = false;
    j.lista->NoSelectionText.clear();
    j.janela->addButton("Selecionar", "pull-left btn btn-primary", std::move(selecionar));
    TIWBootstrapModalRH* janela = j.janela;
    // Captures the window pointer by value: j is a local, and a reference to it would dangle once
    // this function has returned.
    j.janela->addButton("Cancelar", "pull-left btn btn-default", [janela](TIWControl*) { janela->HideModal(); });
    return j;
}

void pesquisarItens(TIWListboxRH* lista, const std::string& tabela, const std::string& campoCodigo,
                    const std::string& campoNome, const std::string& texto)
{
    const std::string codigo = identificador(campoCodigo), nome = identificador(campoNome);
    const std::string procurado = Trim(texto);
    // An empty $1 makes the first condition true and lists every row. strpos knows no wildcards,
    // so % and _ in the text match only themselves. The code as second sort key keeps equal names
    // in a fixed order.
    const std::string sql = "select " + codigo + "::text, " + nome + " from " + identificador(tabela) +
                            " where $1 = '' or strpos(lower(" + nome + "), lower($1)) > 0 order by " + nome +
                            ", " + codigo;
    const char* valores[] = {procurado.c_str()};
    // Declared outside the block so that the rows outlive the lease, which ends before the list is
    // filled.
    TPgResult r;
    {
        TConexaoLease lease = getConnection();
        r = lease->executar(sql, 1, valores);
    }
    lista->Clear();
    lista->NoSelectionText.clear();
    for (int i = 0; i < r.linhas(); ++i)
    {
        const std::string n = Trim(r.valor(i, 1));
        lista->AddItem(n, std::make_unique<TItem>(Trim(r.valor(i, 0)), n));
    }
    lista->ItemIndex = -1;
}
