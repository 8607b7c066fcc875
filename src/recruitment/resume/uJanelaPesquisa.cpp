#include "uJanelaPesquisa.h"

#include "ADOConnection.h"
#include "IWEditRH.h"
#include "IWHTMLTag.h"
#include "IWLinkRH.h"
#include "IWListboxRH.h"
#include "IWModalRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "PgValores.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "uConnection.h"
#include "wFuncoesWeb.h"
#include "wModelo.h"

#include <cctype>
#include <stdexcept>

namespace
{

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
    // Checked here, once: a wrong name fails the page's creation, not a search.
    j.tabela = identificador(nomes.tabela);
    j.campoCodigo = identificador(nomes.campoCodigo);
    j.campoNome = identificador(nomes.campoNome);
    j.primeiraEntrada = nomes.compacta;
    j.janela =
        criarModal(pagina, nomes.janela,
                   {.modelo = nomes.layout, .titulo = nomes.titulo, .informacao = true, .aviso = nomes.mensagem});
    j.pesquisa = j.janela->Create<TIWEditRH>(nomes.pesquisa);
    j.pesquisa->Css = "form-control";
    j.pesquisa->PlaceHolder = "Localizar";
    j.lnkPesquisar = criarBotao(
        *j.janela, nomes.lnkPesquisar, "Pesquisar",
        nomes.compacta ? "no-space-underneath pull-right search-modal-btn-pesquisar input-sm btn btn-primary"
                       : "btn btn-default",
        "fa fa-search", nomes.compacta ? TIconPosition::ipOnly : TIconPosition::ipLeft, std::move(pesquisar));
    if (nomes.compacta)
    {
        // Enter in the search box searches (instead of posting the page).
        j.pesquisa->ExtraTagParams.push_back("onkeydown=if(event.keyCode==13){" + j.lnkPesquisar->HTMLName() +
                                             "_onclick();return false;}return true;");
    }
    j.lista = j.janela->Create<TIWListboxRH>(nomes.lista);
    j.lista->Css = "form-control";
    // With the first entry chosen on opening there is no empty line above the items.
    j.lista->RequireSelection = nomes.compacta;
    j.lista->NoSelectionText.clear();
    j.lista->OnHTMLTag = [](TIWControl*, TIWHTMLTag& tag) { RemoverAspasInvalidas(tag); };
    j.janela->addButton("Selecionar", "pull-left btn btn-primary", std::move(selecionar));
    TIWBootstrapModalRH* janela = j.janela;
    j.janela->addButton("Cancelar", "pull-left btn btn-default", [janela](TIWControl*) { janela->HideModal(); });
    return j;
}

void TJanelaPesquisa::pesquisar()
{
    const std::string procurado = Trim(pesquisa->Text);
    const std::string sql = "select " + campoCodigo + "::text, " + campoNome + " from " + tabela +
                            " where $1 = '' or strpos(lower(" + campoNome + "), lower($1)) > 0 order by " + campoNome +
                            ", " + campoCodigo;
    const char* valores[] = {procurado.c_str()};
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
    lista->ItemIndex = primeiraEntrada && r.linhas() > 0 ? 0 : -1;
}

void TJanelaPesquisa::abrir()
{
    pesquisa->Text.clear();
    pesquisar();
    janela->ShowModal();
}

std::string TJanelaPesquisa::escolhido() const
{
    const TItemBase* item = lista->ItemIndex >= 0 ? lista->Objects(lista->ItemIndex) : nullptr;
    return item ? Trim(item->getCodigo()) : std::string();
}
