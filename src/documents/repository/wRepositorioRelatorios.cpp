#include "wRepositorioRelatorios.h"

#include "ADOConnection.h"
#include "IWApplication.h"
#include "IWCheckboxRH.h"
#include "IWComboboxRH.h"
#include "IWControls.h"
#include "IWEditRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWModalRH.h"
#include "IWRenderContext.h"
#include "IWServer.h"
#include "IWTHTMLListRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "InterfaceProgramas.h"
#include "ModeloRelatorio.h"
#include "Texto.h"
#include "funcoes.h"
#include "uComandoRelatorio.h"
#include "uConnection.h"
#include "uExploradorRelatorios.h"
#include "uLoginRepositorio.h"
#include "uSalvarModelo.h"
#include "uVinculosRelatorio.h"
#include "uWebLogin.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

#include <fstream>
#include <sstream>
#include <utility>

// A block of markup the page builds at each render, with the controls it places in it.
class TBlocoRepositorio : public TIWControl
{
public:
    using TIWControl::TIWControl;
    std::function<std::unique_ptr<TIWHTMLTag>(TIWRenderContext&)> OnRender;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override
    {
        auto tag = NewTag("div");
        if (OnRender)
            tag->AddTag(OnRender(context));
        return tag;
    }
};

namespace
{
constexpr const char* kMsgSemLogin = "Requerido login no repositório de relatórios";
constexpr const char* kMsgPastaSistema = "Pasta de sistema não pode ser alterada, excluída nem movida";

// A question already answered is known by what it asks.
std::string chavePergunta(const TDialogoRepositorio& d)
{
    return d.titulo + '\n' + d.texto;
}

// Raised by the page's answerer for a question the user has not answered yet: the change stops, its transaction is
// rolled back, and the question is shown.
struct EPerguntaPendente
{
    TDialogoRepositorio dialogo;
};

// A name from the repository as a download's file name: no path separators, quotes or control characters.
std::string nomeArquivoSeguro(const std::string& nome)
{
    std::string s;
    for (unsigned char c : nome)
        s += (c < 32 || c == '/' || c == '\\' || c == '"' || c == ':' || c == 127) ? '_' : static_cast<char>(c);
    return Trim(s).empty() ? "relatorio" : s;
}

// Folder and template names are stored in columns of 100 characters; a longer one is refused before it reaches them.
// The boxes take any length: a browser's limit would cut a longer name without a word, and it would be saved cut.
constexpr int kTamanhoNome = 100;

bool nomeLongo(const std::string& nome)
{
    if (Length(nome) <= kTamanhoNome)
        return false;
    UserMessage("O nome pode ter no máximo " + std::to_string(kTamanhoNome) + " caracteres.", "Atenção");
    return true;
}

void aplanar(const std::vector<TNoPasta>& nos, int nivel, std::vector<std::tuple<std::string, int, int, bool>>& saida)
{
    for (const TNoPasta& n : nos)
    {
        saida.emplace_back(n.texto, n.idPasta, nivel, n.sistema);
        aplanar(n.filhos, nivel + 1, saida);
    }
}
} // namespace

// --- the login ------------------------------------------------------------------------------------------------------

TWebLoginRepositorio::TWebLoginRepositorio(TIWApplication& app) : TWebModeloNaoLogado(app)
{
    Title = "Repositório de relatórios";
    processor->Template = "webLoginRepositorio.html";
    txtUsuario = Create<TIWEditRH>("txtUsuario");
    txtUsuario->PlaceHolder = "Usuário";
    txtUsuario->Css = "form-control";
    txtSenha = Create<TIWEditRH>("txtSenha");
    txtSenha->PlaceHolder = "Senha";
    txtSenha->PasswordPrompt = true;
    txtSenha->InputType = "password";
    txtSenha->Css = "form-control";
    lnkEntrar = Create<TIWLinkRH>("lnkEntrar");
    lnkEntrar->Caption = "Entrar";
    lnkEntrar->Css = "btn btn-primary";
}

void TWebLoginRepositorio::IWAppFormCreate()
{
    TWebModeloNaoLogado::IWAppFormCreate();
    lnkEntrar->OnClick = [this](TIWControl*) { lnkEntrarClick(); };
}

void TWebLoginRepositorio::IWAppFormRender()
{
    TWebModeloNaoLogado::IWAppFormRender();
    txtSenha->Text.clear();
    AddReadyLine("$('#" + txtUsuario->HTMLName() + "').focus();");
    AddReadyLine("$('#" + txtSenha->HTMLName() +
                 "').on('keydown', function (e) { if (e.key === 'Enter') { e.preventDefault(); qx.click(" +
                 JavaScriptString(lnkEntrar->HTMLName()) + "); } });");
}

void TWebLoginRepositorio::lnkEntrarClick()
{
    bool ok = false;
    {
        TWebLogin servico("ADM", true);
        const std::string login = Trim(txtUsuario->Text), senha = txtSenha->Text;
        ok = servico.loginAdmin(
            login, senha, [&](TADOConnection& conexao) { return leituraUsuarioRepositorio(conexao, login, senha); },
            [&](TADOQuery& leitura) { return conferirUsuarioRepositorio(leitura, login, senha); },
            kMsgLoginRepositorio);
    }
    txtSenha->Text.clear();
    if (ok)
        CreateWebForm("TWebRepositorioRelatorios")->Show();
}

// --- the repository -------------------------------------------------------------------------------------------------

TWebRepositorioRelatorios::TWebRepositorioRelatorios(TIWApplication& app) : TwebModeloSemMenu(app)
{
    Title = "Repositório de relatórios";
    processor->Template = "webRepositorioRelatorios.html";
    lblTitulo = Create<TIWLabelRH>("lblTitulo");
    lblStatusItens = Create<TIWLabelRH>("lblStatusItens");
    lblStatusTamanho = Create<TIWLabelRH>("lblStatusTamanho");
    txtNome = Create<TIWEditRH>("txtNome");
    txtNome->Css = "form-control";
    txtNome->PlaceHolder = "Novo nome";
    cmbDestino = Create<TIWComboboxRH>("cmbDestino");
    cmbDestino->Css = "form-control";
    lnkNovaPasta = criarBotao(*this, "lnkNovaPasta", "Nova pasta", "btn btn-default", "fa fa-folder");
    lnkRenomear = criarBotao(*this, "lnkRenomear", "Renomear", "btn btn-default", "fa fa-pencil");
    lnkMover = criarBotao(*this, "lnkMover", "Mover para", "btn btn-default", "fa fa-share");
    lnkExcluir = criarBotao(*this, "lnkExcluir", "Excluir", "btn btn-danger", "fa fa-trash");
    lnkEsvaziar = criarBotao(*this, "lnkEsvaziar", "Esvaziar Lixeira", "btn btn-danger", "fa fa-trash-o");
    lnkBaixar = criarBotao(*this, "lnkBaixar", "Baixar modelo", "btn btn-default", "fa fa-download");
    upModelo = Create<TIWFileUpload>("upModelo");
    upModelo->Accept = ".json,application/json";
    cmbDocumento = Create<TIWComboboxRH>("cmbDocumento");
    cmbDocumento->Css = "form-control";
    cmbModulo = Create<TIWComboboxRH>("cmbModulo");
    cmbModulo->Css = "form-control";
    txtNomeModelo = Create<TIWEditRH>("txtNomeModelo");
    txtNomeModelo->Css = "form-control";
    txtNomeModelo->PlaceHolder = "Nome do relatório";
    lnkEnviar = criarBotao(*this, "lnkEnviar", "Enviar modelo", "btn btn-primary", "fa fa-upload");
    lnkSair = criarBotao(*this, "lnkSair", "Sair", "", "fa fa-sign-out");
    blocoArvore = Create<TBlocoRepositorio>("blocoArvore");
    blocoLista = Create<TBlocoRepositorio>("blocoLista");

    regionPergunta = criarModal(*this, "regionPergunta",
                                {.modelo = "regionRepositorioPergunta.html", .icone = "fa fa-question-circle"});
    lblPergunta = regionPergunta->Create<TIWLabelRH>("lblPergunta");
    lblPergunta->ExtraTagParams = {"style=white-space: pre-line"};
    for (int k = 1; k <= 4; ++k)
    {
        auto* l = Create<TIWLinkRH>("lnkColuna" + std::to_string(k));
        l->SetParent(nullptr);
        lnkColunas.push_back(l);
    }
}

TWebRepositorioRelatorios::~TWebRepositorioRelatorios() = default;

std::string TWebRepositorioRelatorios::usuario() const
{
    TUserSession* s = sessao();
    const TWebUser* u = s ? s->getWebUser(aAdmin) : nullptr;
    return u ? u->getLogin() : std::string();
}

void TWebRepositorioRelatorios::CheckAccess()
{
    TUserSession* s = sessao();
    if (!s || !s->isAcessivel(aAdmin))
        throw EIWAccessDenied(kMsgSemLogin, true);
    TConexaoLease conexao = getConnection();
    if (!direitoRepositorio(*conexao, usuario()))
        throw EIWAccessDenied(kMsgLoginRepositorio, true);
}

void TWebRepositorioRelatorios::IWAppFormCreate()
{
    TwebModeloSemMenu::IWAppFormCreate();
    addCssExtraHeader(this, "repositorioRelatorios.css");
    lnkNovaPasta->OnClick = [this](TIWControl*) { novaPasta(); };
    lnkRenomear->OnClick = [this](TIWControl*) { renomear(); };
    lnkMover->OnClick = [this](TIWControl*) { mover(); };
    lnkExcluir->OnClick = [this](TIWControl*) { excluir(); };
    lnkEsvaziar->OnClick = [this](TIWControl*) { esvaziar(); };
    lnkBaixar->OnClick = [this](TIWControl*) { baixar(); };
    lnkEnviar->OnClick = [this](TIWControl*) { enviar(); };
    lnkSair->OnClick = [this](TIWControl*) {
        if (TUserSession* s = sessao())
            s->efetuarLogout(aAdmin);
        CreateWebForm("TWebLoginRepositorio")->Show();
    };
    for (int k = 1; k <= 4; ++k)
        lnkColunas[static_cast<size_t>(k - 1)]->OnClick = [this, k](TIWControl*) {
            fSortMode = modoAposClique(fSortMode, k);
            recarregar();
        };
    const std::pair<const char*, TRespostaDialogo> respostas[] = {{"Sim", TRespostaDialogo::Sim},
                                                                  {"Sim para todos", TRespostaDialogo::SimParaTodos},
                                                                  {"Não", TRespostaDialogo::Nao},
                                                                  {"Cancelar", TRespostaDialogo::Cancelar}};
    for (const auto& [texto, r] : respostas)
        regionPergunta->addButton(texto, "btn btn-default", [this, r = r](TIWControl*) { responder(r); });
    blocoArvore->OnRender = [this](TIWRenderContext& c) { return renderArvore(c); };
    blocoLista->OnRender = [this](TIWRenderContext& c) { return renderLista(c); };
    // The entry shows the settings that choose the document's template; the item keeps the document's name.
    for (const std::string& d : documentosVinculados())
        cmbDocumento->AddItem(descricaoDocumentoRelatorio(d), std::make_unique<TItem>(d, d));
    std::vector<std::string> codigos;
    for (const TModulo& m : MODULOS)
        codigos.push_back(m.codigo);
    cmbModulo->Items = entradasModulo(codigos);
    cmbModulo->ItemIndex = 0;
    recarregar();
}

void TWebRepositorioRelatorios::IWAppFormRender()
{
    TwebModeloSemMenu::IWAppFormRender();
    const bool lixeira = fPasta == kPastaLixeira;
    lnkNovaPasta->Visible = !lixeira;
    lnkRenomear->Visible = !lixeira;
    lnkEsvaziar->Visible = lixeira;
    lnkBaixar->Visible = !lixeira;
    lnkMover->Caption = lixeira ? "Restaurar para" : "Mover para";
}

// --- reading the repository ----------------------------------------------------------------------------------------

void TWebRepositorioRelatorios::recarregar()
{
    const int destino = destinoEscolhido();
    TConexaoLease conexao = getConnection();
    TppDsgExpWrapper repositorio(*conexao);
    std::vector<std::tuple<std::string, int, int, bool>> plano;
    aplanar(montarArvorePastas(repositorio, kTodasOpcoesItem), 0, plano);
    fArvore.clear();
    bool achou = false;
    for (const auto& [texto, id, nivel, sistema] : plano)
    {
        fArvore.push_back({texto, id, nivel, sistema});
        achou = achou || id == fPasta;
    }
    // The folder shown may have gone meanwhile (moved to the bin by someone else): the list then shows "Todos".
    if (!achou)
        fPasta = kPastaRaiz;
    TppItemList lista(repositorio);
    lista.SetSortMode(fSortMode);
    lista.SetFolderId(fPasta);
    fEntradas = lista.Entradas();
    lblTitulo->Caption = tituloConteudo(caminhoTitulo(repositorio, fPasta));
    lblStatusItens->Caption = std::to_string(lista.SelectionCount()) + " itens";
    lblStatusTamanho->Caption = lista.SelectionSize() == 0 ? "0 bytes" : textoTamanho(lista.SelectionSize());
    const std::vector<std::string> legendas = legendasColunas(fSortMode);
    for (size_t k = 0; k < lnkColunas.size(); ++k)
        lnkColunas[k]->Caption = legendas[k];
    // Destinations of a move: every folder but the bin, by position in this list; the folder chosen stays chosen.
    cmbDestino->Items.clear();
    cmbDestino->ItemIndex = -1;
    for (const TNoPlano& n : fArvore)
        if (n.id != kPastaLixeira)
        {
            if (n.id == destino)
                cmbDestino->ItemIndex = static_cast<int>(cmbDestino->Items.size());
            // Non-breaking spaces, so the browser keeps the indentation of the tree.
            std::string recuo;
            for (int i = 0; i < n.nivel * 2; ++i)
                recuo += "\u00a0";
            cmbDestino->Items.push_back(recuo + n.texto);
        }
    for (size_t i = 0; i < chkEntradas.size(); ++i)
        chkEntradas[i]->Checked = false;
}

int TWebRepositorioRelatorios::destinoEscolhido() const
{
    int k = 0;
    for (const TNoPlano& n : fArvore)
        if (n.id != kPastaLixeira && k++ == cmbDestino->ItemIndex)
            return n.id;
    return kPastaNenhuma;
}

void TWebRepositorioRelatorios::abrirPasta(int id)
{
    fPasta = id;
    recarregar();
}

TIWLinkRH* TWebRepositorioRelatorios::linkLinha(std::vector<TIWLinkRH*>& links, const std::string& prefixo, size_t i)
{
    // Row controls are kept and reused by position: a click names a position of the rows the page rendered last.
    while (links.size() <= i)
    {
        const size_t posicao = links.size();
        const bool arvore = prefixo == "lnkPasta";
        auto* l = criarBotao(*this, prefixo + std::to_string(posicao), "", "", {}, TIconPosition::ipLeft,
                             [this, posicao, arvore](TIWControl*) {
                                 if (arvore && posicao < fArvore.size())
                                     abrirPasta(fArvore[posicao].id);
                                 else if (!arvore && posicao < fEntradas.size() && fEntradas[posicao].pasta())
                                     abrirPasta(fEntradas[posicao].Data);
                             });
        l->SetParent(nullptr);
        links.push_back(l);
    }
    return links[i];
}

std::unique_ptr<TIWHTMLTag> TWebRepositorioRelatorios::renderArvore(TIWRenderContext& context)
{
    auto ul = std::make_unique<TIWHTMLTag>("ul");
    ul->AddStringParam("class", "list-unstyled qx-arvore-pastas");
    for (size_t i = 0; i < fArvore.size(); ++i)
    {
        const TNoPlano& n = fArvore[i];
        TIWLinkRH* l = linkLinha(lnkPastas, "lnkPasta", i);
        l->Caption = n.texto;
        l->trocarIcone(n.id == kPastaLixeira ? "fa fa-trash"
                       : n.id == fPasta      ? "fa fa-folder-open"
                       : n.sistema           ? "fa fa-folder text-warning"
                                             : "fa fa-folder");
        l->Css = n.id == fPasta ? "qx-pasta-atual" : "";
        auto& li = ul->AddTag("li");
        li.AddStringParam("style", "padding-left: " + std::to_string(n.nivel * 18) + "px");
        if (auto tag = renderControl(*l, context))
            li.AddTag(std::move(tag));
    }
    return ul;
}

std::unique_ptr<TIWHTMLTag> TWebRepositorioRelatorios::renderLista(TIWRenderContext& context)
{
    auto tabela = std::make_unique<TIWHTMLTag>("table");
    tabela->AddStringParam("class", "table table-condensed table-hover qx-itens-repositorio");
    tabela->AddStringParam("id", "tabelaItens");
    auto& cabeca = tabela->AddTag("thead").AddTag("tr");
    cabeca.AddTag("th");
    for (TIWLinkRH* l : lnkColunas)
        if (auto tag = renderControl(*l, context))
            cabeca.AddTag("th").AddTag(std::move(tag));
    auto& corpo = tabela->AddTag("tbody");
    for (size_t i = 0; i < fEntradas.size(); ++i)
    {
        const TEntradaLista& e = fEntradas[i];
        while (chkEntradas.size() <= i)
        {
            auto* c = Create<TIWCheckboxRH>("chkEntrada" + std::to_string(chkEntradas.size()));
            c->SetParent(nullptr);
            chkEntradas.push_back(c);
        }
        auto& tr = corpo.AddTag("tr");
        if (auto tag = renderControl(*chkEntradas[i], context))
            tr.AddTag("td").AddTag(std::move(tag));
        auto& nome = tr.AddTag("td");
        const char* icone = e.pasta() ? (e.Icone == kIconePastaSistema ? "fa fa-folder text-warning" : "fa fa-folder")
                            : e.Icone == kIconeRelatorioSistema ? "fa fa-file-text text-warning"
                            : e.tipo() == kTipoRelatorio        ? "fa fa-file-text-o"
                                                                : "fa fa-file-code-o";
        if (e.pasta())
        {
            TIWLinkRH* l = linkLinha(lnkEntradas, "lnkEntrada", i);
            l->Caption = e.Caption;
            l->trocarIcone(icone);
            if (auto tag = renderControl(*l, context))
                nome.AddTag(std::move(tag));
        }
        else
        {
            nome.AddTag("i").AddStringParam("class", icone);
            nome.AddText(" " + e.Caption);
        }
        tr.AddTag("td").AddText(e.Tamanho);
        tr.AddTag("td").AddText(e.Tipo);
        tr.AddTag("td").AddText(e.Modificado);
    }
    return tabela;
}

// --- changes -------------------------------------------------------------------------------------------------------

std::vector<TEntradaLista> TWebRepositorioRelatorios::selecaoMarcada() const
{
    std::vector<TEntradaLista> selecao;
    for (size_t i = 0; i < fEntradas.size() && i < chkEntradas.size(); ++i)
        if (chkEntradas[i]->Checked)
            selecao.push_back(fEntradas[i]);
    return selecao;
}

bool TWebRepositorioRelatorios::recusarSistema(const std::vector<TEntradaLista>& selecao)
{
    for (const TEntradaLista& e : selecao)
    {
        if (e.Icone == kIconeRelatorioSistema)
        {
            UserMessage(dialogoRelatorioSistemaMovido().texto, "Atenção");
            return true;
        }
        if (e.Icone == kIconePastaSistema)
        {
            UserMessage(kMsgPastaSistema, "Atenção");
            return true;
        }
    }
    return false;
}

void TWebRepositorioRelatorios::iniciar(TAcao acao)
{
    fAcao = std::move(acao);
    fRespostas.clear();
    executar();
}

void TWebRepositorioRelatorios::executar()
{
    std::vector<TDialogoRepositorio> avisos;
    std::optional<TDialogoRepositorio> pergunta;
    {
        TConexaoLease conexao = getConnection();
        TppDsgExpWrapper repositorio(*conexao, [&](const TDialogoRepositorio& d) {
            if (d.erro || d.botoes == TBotoesDialogo::Ok)
            {
                avisos.push_back(d);
                return TRespostaDialogo::Ok;
            }
            if (const auto it = fRespostas.find(chavePergunta(d)); it != fRespostas.end())
                return it->second;
            throw EPerguntaPendente{d};
        });
        TppItemList lista(repositorio);
        lista.SetSortMode(fSortMode);
        lista.SetFolderId(fPasta);
        // The entries chosen are found again by name, kind and folder: what an earlier run already moved is no
        // longer in this folder and drops out.
        std::vector<int> posicoes;
        for (const TEntradaLista& s : fSelecao)
            for (size_t i = 0; i < lista.Entradas().size(); ++i)
            {
                const TEntradaLista& e = lista.Entradas()[i];
                if (e.Caption == s.Caption && e.tipo() == s.tipo() && e.Data == s.Data)
                    posicoes.push_back(static_cast<int>(i));
            }
        lista.Selecionar(posicoes);
        try
        {
            fAcao(repositorio, lista);
        }
        catch (const EPerguntaPendente& p)
        {
            pergunta = p.dialogo;
        }
    }
    if (pergunta)
    {
        regionPergunta->Caption = pergunta->titulo;
        lblPergunta->Caption = pergunta->texto;
        // Sim, Sim para todos, Não, Cancelar: the buttons the question offers.
        const bool oferecidos[] = {true, pergunta->botoes == TBotoesDialogo::SimNaoCancelarTodos, true,
                                   pergunta->botoes != TBotoesDialogo::SimNao};
        for (int i = 0; i < 4; ++i)
            if (TModalButton* b = regionPergunta->getButton(i))
            {
                b->enabled = oferecidos[i];
                b->link->Enabled = oferecidos[i];
                b->css = std::string(i == 0 ? "btn btn-primary" : "btn btn-default") + (oferecidos[i] ? "" : " hidden");
            }
        fChavePergunta = chavePergunta(*pergunta);
        regionPergunta->ShowModal();
        return;
    }
    fAcao = nullptr;
    fSelecao.clear();
    fRespostas.clear();
    regionPergunta->HideModal();
    std::string texto;
    for (const TDialogoRepositorio& a : avisos)
        texto += (texto.empty() ? "" : "\n") + a.texto;
    if (!texto.empty())
        UserMessage(texto, avisos.front().titulo);
    recarregar();
}

void TWebRepositorioRelatorios::responder(TRespostaDialogo resposta)
{
    regionPergunta->HideModal();
    if (!fAcao || fChavePergunta.empty())
        return;
    fRespostas[std::exchange(fChavePergunta, {})] = resposta;
    executar();
}

void TWebRepositorioRelatorios::novaPasta()
{
    if (fPasta == kPastaLixeira)
        return;
    {
        TConexaoLease conexao = getConnection();
        TppDsgExpWrapper repositorio(*conexao);
        if (!(opcoesPasta(repositorio, fPasta) & foAllowNew))
        {
            UserMessage(kMsgPastaSistema, "Atenção");
            return;
        }
    }
    const std::string digitado = Trim(txtNome->Text);
    if (nomeLongo(digitado))
        return;
    fSelecao.clear();
    iniciar([this, digitado](TppDsgExpWrapper& repositorio, TppItemList&) {
        const std::string nome = digitado.empty() ? repositorio.GetNewFolderName(fPasta) : digitado;
        int id = kPastaNenhuma;
        if (!repositorio.AddFolder(fPasta, nome, id))
            repositorio.perguntar(
                {"Nova pasta",
                 "Não é possível criar a pasta '" + nome + "': Já existe uma pasta com o nome especificado.",
                 TBotoesDialogo::Ok, true});
    });
    txtNome->Text.clear();
}

void TWebRepositorioRelatorios::renomear()
{
    const std::vector<TEntradaLista> selecao = selecaoMarcada();
    if (selecao.size() != 1)
    {
        UserMessage("Marque um item para renomear.", "Atenção");
        return;
    }
    if (recusarSistema(selecao))
        return;
    const std::string novo = Trim(txtNome->Text);
    if (nomeLongo(novo))
        return;
    fSelecao = selecao;
    iniciar([novo, alvo = selecao.front()](TppDsgExpWrapper&, TppItemList& lista) {
        for (size_t i = 0; i < lista.Entradas().size(); ++i)
        {
            const TEntradaLista& e = lista.Entradas()[i];
            if (e.Caption == alvo.Caption && e.tipo() == alvo.tipo() && e.Data == alvo.Data)
            {
                lista.RenomearEntrada(static_cast<int>(i), novo);
                return;
            }
        }
    });
    txtNome->Text.clear();
}

void TWebRepositorioRelatorios::mover()
{
    const std::vector<TEntradaLista> selecao = selecaoMarcada();
    if (selecao.empty())
    {
        UserMessage("Marque os itens que deseja mover.", "Atenção");
        return;
    }
    if (recusarSistema(selecao))
        return;
    const int destino = destinoEscolhido();
    if (destino == kPastaNenhuma)
    {
        UserMessage("Escolha a pasta de destino.", "Atenção");
        return;
    }
    fSelecao = selecao;
    iniciar([destino](TppDsgExpWrapper&, TppItemList& lista) { lista.MoveSelectionToFolder(destino); });
}

void TWebRepositorioRelatorios::excluir()
{
    const std::vector<TEntradaLista> selecao = selecaoMarcada();
    if (selecao.empty())
    {
        UserMessage("Marque os itens que deseja excluir.", "Atenção");
        return;
    }
    if (recusarSistema(selecao))
        return;
    fSelecao = selecao;
    iniciar([](TppDsgExpWrapper&, TppItemList& lista) { lista.DeleteSelection(); });
}

void TWebRepositorioRelatorios::esvaziar()
{
    if (fPasta != kPastaLixeira)
        return;
    fSelecao.clear();
    iniciar([](TppDsgExpWrapper&, TppItemList& lista) { lista.EmptyRecycleBin(); });
}

void TWebRepositorioRelatorios::baixar()
{
    const std::vector<TEntradaLista> selecao = selecaoMarcada();
    if (selecao.size() != 1 || selecao.front().pasta())
    {
        UserMessage("Marque um relatório para baixar.", "Atenção");
        return;
    }
    const TEntradaLista& e = selecao.front();
    // Code and data modules are kept and moved, never opened.
    if (e.tipo() != kTipoRelatorio)
    {
        UserMessage("O item " + e.Caption + " não é um relatório e não pode ser baixado.", "Atenção");
        return;
    }
    TConexaoLease conexao = getConnection();
    TppDsgExpWrapper repositorio(*conexao);
    int id = -1;
    std::optional<std::string> dados;
    if (repositorio.LocateItemRecord(e.Caption, kTipoRelatorio, e.Data, &id))
        dados = lerModeloRepositorio(*conexao, id);
    if (!dados)
    {
        UserMessage("O relatório " + e.Caption + " não tem modelo gravado.", "Atenção");
        return;
    }
    const std::string arquivo = Application().NewCacheFile(".json");
    {
        std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
        out.write(dados->data(), static_cast<std::streamsize>(dados->size()));
    }
    Application().SendFile(arquivo, nomeArquivoSeguro(e.Caption) + ".json", "application/json");
}

void TWebRepositorioRelatorios::enviar()
{
    if (fPasta == kPastaLixeira)
    {
        UserMessage("Não é possível enviar um modelo para a Lixeira.", "Atenção");
        return;
    }
    if (!upModelo->HasFile())
    {
        UserMessage("Escolha o arquivo do modelo.", "Atenção");
        return;
    }
    // The size is checked before the file is read: a template is never larger than the report engine loads.
    if (upModelo->Size() > kTamanhoMaximoModelo)
    {
        UserMessage("O modelo excede o tamanho máximo de " + std::to_string(kTamanhoMaximoModelo / 1024) +
                        " KB e não foi enviado.",
                    "Atenção");
        return;
    }
    const TItemBase* escolhido = cmbDocumento->Objects(cmbDocumento->ItemIndex);
    const std::string documento = escolhido ? escolhido->getCodigo() : std::string();
    if (documento.empty())
    {
        UserMessage("Escolha o documento a que o modelo se destina.", "Atenção");
        return;
    }
    const std::string nome = Trim(txtNomeModelo->Text);
    if (nome.empty())
    {
        UserMessage("Informe o nome do relatório.", "Atenção");
        return;
    }
    if (nomeLongo(nome))
        return;
    std::string texto;
    {
        std::ifstream in(upModelo->FilePath(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        texto = s.str();
    }
    if (texto.empty())
    {
        UserMessage("O arquivo enviado está vazio.", "Atenção");
        return;
    }
    const std::vector<std::string> faltas = faltasModelo(texto, documento);
    if (!faltas.empty())
    {
        std::string mensagem;
        for (const std::string& f : faltas)
            mensagem += f + "\n";
        UserMessage(mensagem + "O modelo não foi enviado.", "Atenção");
        return;
    }
    TModeloSalvo modelo;
    modelo.nome = nome;
    modelo.idGrupo = fPasta;
    modelo.dados = texto;
    modelo.modulo = cmbModulo->ItemIndex > 0 ? GetSiglaModulo(cmbModulo->Text()) : std::string();
    modelo.usuario = usuario();
    modelo.nomeArquivo = nomeArquivoModeloRelatorio(documento);
    fSelecao.clear();
    iniciar([modelo](TppDsgExpWrapper& repositorio, TppItemList&) {
        bool sistema = false;
        if (repositorio.LocateItemRecord(modelo.nome, kTipoRelatorio, modelo.idGrupo, nullptr, &sistema))
        {
            if (sistema)
            {
                repositorio.perguntar({"Salvar", kMsgSubstituirSistema, TBotoesDialogo::Ok, true});
                return;
            }
            if (repositorio.perguntar(dialogoSubstituirExistente(modelo.nome)) != TRespostaDialogo::Sim)
                return;
        }
        switch (salvarModeloRepositorio(repositorio.conexao(), modelo))
        {
        case TResultadoSalvar::SistemaRecusado:
            repositorio.perguntar({"Salvar", kMsgSubstituirSistema, TBotoesDialogo::Ok, true});
            break;
        case TResultadoSalvar::Vazio:
            break;
        case TResultadoSalvar::Inserido:
        case TResultadoSalvar::Atualizado:
            repositorio.perguntar({"Salvar", "Modelo enviado: " + modelo.nome + ".", TBotoesDialogo::Ok, false});
            break;
        }
    });
    txtNomeModelo->Text.clear();
}

// --- registration --------------------------------------------------------------------------------------------------

void registrarPaginasRepositorio()
{
    TIWFormRegistry::Register<TWebLoginRepositorio>("TWebLoginRepositorio");
    TIWFormRegistry::Register<TWebRepositorioRelatorios>("TWebRepositorioRelatorios");
    static const bool registrado = [] {
        TIWServer::RegisterContentHandler(kCaminhoRepositorio,
                                          [](TIWApplication& app, const TIWRequest&, TIWResponse&) {
                                              auto* s = dynamic_cast<TUserSession*>(app.Data());
                                              if (s && s->isAcessivel(aAdmin))
                                              {
                                                  try
                                                  {
                                                      CreateWebForm("TWebRepositorioRelatorios")->Show();
                                                      return true;
                                                  }
                                                  catch (const EIWAccessDenied&)
                                                  {
                                                      // The right was taken away since the login: the login page asks
                                                      // again.
                                                      s->efetuarLogout(aAdmin);
                                                  }
                                              }
                                              CreateWebForm("TWebLoginRepositorio")->Show();
                                              return true;
                                          });
        return true;
    }();
    (void)registrado;
}
