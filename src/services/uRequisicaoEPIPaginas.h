#pragma once
// What the manager's three EPI request pages share: the request being edited (its header and the in-memory item
// list, carried from the detail page to the item page and back), the ERP badge of a request or an item, and the
// alert that shows an operation's errors and messages.
#include "DataSet.h"
#include "DateTime.h"
#include "IWDBGridsRH.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TApiAbstractBusiness;
class TWebModeloHomeGestor;

// One item of the request being edited; a new item (never stored) has a temporary id and `novo`.
struct TItemRequisicaoEPI
{
    int id = 0;
    bool novo = false;
    int qtdRequisitada = 0;
    std::string complementoProduto, observacoes, codErroMrv = "0", descErroMrv;
    int idEPI = 0;
    std::string codAlmoxarifado;
};

struct TRequisicaoEPIEmEdicao
{
    int idPessoa = 0;
    int idRequisicao = 0; // 0: a new request
    std::string nome, dataRequisicao /* dd/mm/yyyy */, codAplicacao, observacoes, codRequisicaoMrv;
    bool atendida = false;
    bool epiIntegrado = false, estoqueIntegrado = false;
    std::vector<TItemRequisicaoEPI> itens;

    // The items as the operations read them: an array of objects with the nine members in column order; a new
    // item's id goes empty.
    std::string itensJson() const;
    // The temporary id of a new item: one above the largest id of the list.
    int proximoIdTemporario() const;
};

// The employee's and the request's switches: the EPI link and ERP stock (smt_parametros).
void lerChavesEPI(bool& epiIntegrado, bool& estoqueIntegrado);

// The ERP badge: an anchor with the icon and, as its tooltip, the text (escaped for the tooltip's HTML and again for
// the attribute).
std::string badgeIntegracao(const std::string& icone, const std::string& texto);

// The grid links of a request or item row: its name, opening it, and the delete button (asking first); the row's
// id rides in the link's hint, never in the page.
TIWGridLink linkAbrirLinha(const std::string& id, const std::string& nome, std::function<void(TIWControl*)> click);
TIWGridLink linkExcluirLinha(const std::string& id, std::function<void(TIWControl*)> click);

// The striped grid of requests or items: two columns for the row's badges, the row's name (a link) under
// `tituloNome`, the data columns, and the delete button; its columns fold on small screens.
class TWebModelo;
TIWDBGridRH* gradeLinhasEPI(TWebModelo& pagina, const std::string& nome, TDataSource* dados,
                            const std::string& tituloNome, const std::vector<TIWDBGridColumn>& colunas,
                            std::function<void(TIWGridCell& celula, int linha, int coluna)> desenhar);

// The buttons of a request's or an item's form: "Salvar", "Cancelar" (back, as "Voltar" is) and "Voltar".
struct TBotoesFormularioEPI
{
    TIWLinkRH* salvar;
    TIWLinkRH* cancelar;
    TIWLinkRH* voltar;
};
TBotoesFormularioEPI botoesFormularioEPI(TWebModelo& pagina, const TNotifyEvent& salvar, const TNotifyEvent& voltar);

// The errors, then the messages, of the operation's answer as "code: text" lines, in one alert titled "Atenção"
// when there is any; `falha`, when given, ends it (what stopped the run unexpectedly).
void mostrarRetorno(TApiAbstractBusiness& operacao, const std::string& falha = "");
// Runs the operation (`soItens`: only its item validation). A run stopped by the operation's validation leaves its
// answer to say why; any other failure is logged under an incident code, and the text the person may read of it is
// answered (empty when the run got through or stopped on validation).
std::string executarOperacaoEPI(TApiAbstractBusiness& operacao, bool soItens);

// A request of the manager (0: a new one) for a member of his teams, as its detail page edits it; refuses, before the
// calling page is left, a member who is not his or a request he did not make.
TRequisicaoEPIEmEdicao lerRequisicaoEPI(TWebModeloHomeGestor& pagina, int idPessoa, int idRequisicao);

// The refusal of anything the page did not offer.
[[noreturn]] void recusarAcessoEPI();
