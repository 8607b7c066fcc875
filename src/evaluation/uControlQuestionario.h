#pragma once
// The questionnaire engine. Evaluations ("aval" tables) and climate surveys ("pesq" tables) are questionnaires kept in
// the database: categories, questions and options of one registration (an evaluation or a survey), answered by one
// respondent on a matrix row. The engine draws the questionnaire into a region of the page that creates it, fills it
// with the respondent's stored answers, pages it, keeps a running result and the grade concepts up to date, checks
// the required answers and stores them in one transaction; an anonymous survey stores them on a free matrix row drawn
// at random, so that nobody can tie them to the respondent.
//
// How a page uses it: create it with the registration, the matrix row and the family's names, call the setters, then
// carregarControles; the engine's buttons ("Concluir", "Próximo", "Voltar", "Cancelar") do the rest. Every key stays
// on the server: answers are read back from the controls the engine drew (options by the ids it loaded), and the
// matrix row and the registration are the ones the page gave. The page owns the engine; the engine's controls belong
// to the page and are released by the engine when it goes.
//
// The read-only view, the evaluation result view and the evaluation questionnaire with its final result derive from
// it and replace the virtual operations.
#include "Currency.h"
#include "DateTime.h"
#include "IWAppForm.h"
#include "uMediaAvaliacaoColaborador.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

class TADOConnection;
class TADOQuery;
class TDataSet;
class TExADOQuery;
class TIWAppForm;
class TIWControl;
class TIWHTMLTag;
class TIWLabelRH;
class TIWLinkRH;
class TIWRegion;
class TLookupCheckboxs;
class TStrings;

// How the questionnaire is paged: one page per category, pages of a fixed number of questions (categories hidden),
// or everything on one page.
enum TTipoQuebra
{
    qpCategoria,
    qpNumeroQuestoes,
    qpSemQuebra,
};

// One option of an objective or multiple-choice question; a nota of -1 is an option without a grade.
class TOpcaoPergunta
{
public:
    TOpcaoPergunta(int id, Currency peso, Currency nota, std::string nome)
        : id(id), nota(nota), peso(peso), nome(std::move(nome))
    {
    }
    int getId() const { return id; }
    Currency getNota() const { return nota; }
    Currency getPeso() const { return peso; }
    const std::string& getNome() const { return nome; }
    void setId(int valor) { id = valor; }
    void setNota(Currency valor) { nota = valor; }
    void setPeso(Currency valor) { peso = valor; }
    void setNome(std::string valor) { nome = std::move(valor); }

private:
    int id;
    Currency nota;
    Currency peso;
    std::string nome;
};

// An option as a control shows it: its display text (markup when the question shows grades) and the option.
struct TOpcaoExibida
{
    std::string texto;
    bool html = false;
    TOpcaoPergunta opcao;
};
using TListaOpcoes = std::vector<TOpcaoExibida>;

// One rendered question.
struct TControls
{
    int id = 0;
    int idCategoria = 0;
    std::string numPergunta; // display number, such as "3."
    std::string textoPergunta;
    TIWLabelRH* pergunta = nullptr;
    TIWLabelRH* descPergunta = nullptr;
    TIWControl* objControl = nullptr;
    bool obrigatorio = false;
    TIWLabelRH* aux = nullptr;
    TIWLabelRH* conceito = nullptr;
    char tipo = 0;
    Currency peso;
    bool resultadoFinal = false;
    bool vinculoMeta = false;
    int idMeta = 0;
    bool geraNota = false;
    std::string codConceito;
    // The options the control shows, in its order (objective: the radio group's items; multiple choice: the boxes).
    std::vector<TOpcaoPergunta> opcoes;
    TLookupCheckboxs* checks = nullptr;
};

struct TCategorias
{
    int id = 0; // -1: the result category; paging by question count: the position
    TIWLabelRH* nome = nullptr;
    std::string textoNome;
    int ordem = 0;
    std::vector<TControls> perguntas;
    bool resultadoFinal = false;
};

struct TRespOpcoes
{
    int idPergunta = 0;
    int idOpcao = 0;
};
using TIdsRespostasMultipla = std::vector<TRespOpcoes>;
using TIdsRespostasObjetivas = std::vector<TRespOpcoes>;

// A question row as the questions table gives it.
struct TDadosPergunta
{
    int id = 0;
    int idCategoria = 0;
    std::string pergunta;
    std::string descricao;
    char tipo = 0;
    Currency peso;
    bool obrigatorio = false;
    Currency valor;
    std::string codConceito;
    bool geraNota = false;
    int idMeta = 0;
};

class TControlQuestionario
{
public:
    // idRegistro: the evaluation or survey; idMatriz: the respondent's matrix row; the tables and the registration's
    // key column of the family ("aval": avaliacoes_desempenho, avaliacao_matriz_pessoas, "idAvaliacao"; "pesq":
    // pesquisas, pesq_clima_matriz_pessoas, "idPesquisa"); campoModeloQuest: the registration's model column;
    // owner: the container the questionnaire is drawn into (the page or one of its regions).
    TControlQuestionario(int idRegistro, int idMatriz, std::string tabelaCadastro, std::string tabelaMatriz,
                         std::string tabelaPrefixo, std::string campoPesquisaCategoria, std::string campoModeloQuest,
                         TIWControl& owner);
    virtual ~TControlQuestionario();
    TControlQuestionario(const TControlQuestionario&) = delete;
    TControlQuestionario& operator=(const TControlQuestionario&) = delete;

    // Setters, called before carregarControles.
    void setQuestAnonimo(std::string tabelaAnonimo, std::string campoPesquisa, std::string campoStatus, int idPessoa);
    void setTipoQuebra(TTipoQuebra tipo, int numeroQuestoes = 0);
    void setTabelaPrefixo(std::string prefixo);
    void setFormOrigemClass(std::string formClass) { formOrigem = std::move(formClass); }
    void setFormDestinoClass(std::string formClass) { formDestino = std::move(formClass); }
    void setIdMatriz(int id) { idMatriz = id; }
    void setCampoStatusResposta(std::string campo) { fCampoStatusResp = std::move(campo); }
    void setResultadoFinal(bool resultado) { ResultadoFinal = resultado; }
    void setExibirRespAbertas(bool exibir) { ExibirRespAbertas = exibir; }
    void setNaoAdicionarPergDecimal() { naoAdicionarPergDecimal = true; }
    void setLinkDetalhes(TIWControl* lnkDetalhes) { lnkDetalhesResultado = lnkDetalhes; }
    void setLabelPaginacao(TIWLabelRH* lbl);
    void setIdAvaliado(int idAvaliado) { fIdAvaliado = idAvaliado; }

    // Loads and draws everything.
    void carregarControles();
    // Draws the thank-you message (also for a respondent who already answered an anonymous survey), and, while his
    // anonymous answers are held by the portal, when they will be written.
    void mostrarFormularioConcluido();
    // The respondent's anonymous answers are held by the portal, not written yet.
    void setRespostasRetidas() { fRetidas = true; }

    TIWAppForm* getFormInstance() const { return formInstance; }
    bool questionarioAnonimo() const { return !tabelaAnonimo.empty() && !fCampoPesquisaAnonimo.empty(); }
    bool questionarioRespondido() const { return fquestionarioRespondido; }
    Currency getResultado() const { return resultado; }
    const TRespostasPerguntas& getValoresRespostas() const { return respostasPerguntas; }
    TIdsRespostasMultipla getIdsMultipla() const;
    TIdsRespostasObjetivas getIdsObjetiva() const;
    int getNumeroPagina() const { return numPagina; }
    int getTotalPaginas() const { return totalPaginas; }
    bool GetExibirNotasMedia() const { return fExibirNotasMedia; }
    int getIdMatriz() const { return idMatriz; }
    bool getMetaNaoAferida() const { return metaNaoAferida; }
    const std::vector<TCategorias>& getCategorias() const { return categorias; }
    // The form region the questionnaire is drawn in, and the footer's buttons (null while not drawn).
    TIWRegion* getRegion() const { return region; }
    // A footer button by name: one the footer shows, or (somenteVisivel false) one created before.
    TIWLinkRH* getBotao(const std::string& nome, bool somenteVisivel = true) const;

    // The concept of a grade in a concept table: "nome - descricao" of the first range holding it, "Fora da faixa
    // dos conceitos" when none does, empty for a table without ranges.
    std::string getDescConceito(const std::string& codTabela, Currency valor);

    // The stores of the buttons: validates (unless told not to), checks that the registration still takes answers and
    // writes in one transaction. False when nothing was written (the alert was shown).
    virtual bool Salvar();
    // What "Voltar" stores: the current page's answers without the required-answer check.
    virtual bool salvarSemValidacao();
    bool checarIntegridadeBanco();

    // Button and control handlers, as the browser's events run them.
    void clickConcluir();
    void clickProximo();
    void clickVoltar();
    void clickCancelar();
    void editConceitoAsyncExit(TIWControl* sender);
    void objetivaAsyncClick();

    // A result as the labels show it: the number, with " Pontos" (" Ponto" for 1) when the method is by points.
    static std::string textoPontos(Currency valor, const std::string& forma);
    // A typed decimal, read as the portal reads them: every "." dropped, a decimal comma.
    static bool lerDecimal(const std::string& texto, Currency& valor);

protected:
    virtual void addPergunta(TControls& pergunta, int indiceCategoria, const TDadosPergunta& dados);
    virtual void carregarRodape();
    virtual void carregarCss();
    virtual void atualizarResultado();
    virtual void atualizarPaginacao(int numero, int total);
    virtual void consultarRespostas();
    virtual void criarCategoria(int id, int ordem, const std::string& nome);
    virtual void criarCategoriaResultado();
    virtual bool validarCategoria(int indice);
    virtual bool salvarCategoria(int indice);
    virtual TIWControl* createControl(TControls& pergunta, bool enabled);
    // The wrapper region around an answer control; null for the kinds drawn without one.
    virtual TIWRegion* getContainerControl(const TControls& pergunta);

    void criarCategoriasPorNumero();
    // The footer anew (the earlier buttons released), and one of its buttons (made once, then put back in the footer).
    void liberarBotoes();
    TIWLinkRH* botaoDoRodape(const std::string& nome, const std::string& texto, const std::string& classe,
                             void (TControlQuestionario::*acao)());
    bool ultimaPagina() const;
    // A layout region of the drawing: its name, after the engine's prefix, starts with "R".
    bool regiaoDoDesenho(const std::string& nome) const;
    // The options of a question, with their display texts.
    TListaOpcoes getOptions(int idPergunta);
    void desenharQuestionario();
    void removerControladores(TIWControl* regiao);
    void recalcularPaginacao();
    void destruirControles();
    // The hint labels and the question label of the drawing's markup.
    TIWLabelRH* criarRotulo(const std::string& nome, const std::string& texto);
    // The deadline of the evaluation or survey (zero when it has none).
    TDateTime dataLimite() const;
    // A hint in italics; `linhaPropria` starts it on a line of its own, apart from the hint before it.
    TIWLabelRH* criarDica(const std::string& nome, const std::string& texto, bool linhaPropria = false);
    // A layout region of the drawing ("R" names), freed when the form region is cleared.
    TIWRegion* regiao(TIWControl* pai, const std::string& nome, const std::string& tag, const std::string& classe);
    // The stored answer of a question (the answer set stands on it), or false.
    bool localizarResposta(int idPergunta);
    // Places the result label's markup.
    void marcarResultado(TIWLabelRH& lbl);
    TIWAppForm& form() const { return *formOwner; }
    // A control of the page that the drawing places: created on the page, which would lay it out by itself, under
    // the engine's name prefix.
    template <class T> T* criar(const std::string& nome)
    {
        T* controle = form().Create<T>(fPrefixoNomes + nome);
        if constexpr (std::is_base_of_v<TIWControl, T>)
            controle->SetParent(nullptr);
        return controle;
    }
    void alerta(const std::string& mensagem, const std::string& titulo);
    void focar(TIWControl* controle);
    const std::string& campoCadastro(const std::string& campo);
    std::string textoCadastro(const std::string& campo);
    // A catalogue table's name, refused when the catalogue does not declare it.
    static std::string tabela(const std::string& nome);
    // The fields of a catalogue table, for an in-memory data set shaped as its rows.
    static void definirCamposDaTabela(TDataSet& ds, const std::string& nomeTabela);

    // A goal-linked question: its disabled control with the grade of the goal's band, and the text that describes the
    // measurement (empty when the goal is not among the individual goals, which leaves the question without control).
    std::string carregarMeta(TControls& pergunta);
    // What every kind of engine does first with a question row: the entry's fields, the question label (with the
    // disabled look when read-only), the description and the answer control; answers carregarMeta's text.
    std::string prepararPergunta(TControls& pergunta, const TDadosPergunta& dados, bool somenteLeitura);
    // A number typed in a grade ("N") or value ("V") box, read only when it can be kept as typed: digits with at most
    // two after a decimal comma, a leading minus sign for a value, a grade from 0 to 10. False for anything else,
    // blank included.
    static bool lerNumeroDigitado(char tipo, const std::string& texto, Currency& valor);
    // "A pergunta de número n", with " da categoria " and its name when every category is on the page.
    std::string textoPergunta(const TCategorias& c, const TControls& p) const;
    // Refuses, with an alert naming the question, a grade or value of the category that is neither blank nor a
    // number lerNumeroDigitado keeps.
    bool validarNumeros(int indice);
    bool gravar(bool validar);
    // An anonymous save: the answers of the pages go to memory, and the last page's hands them to the process's
    // holder, which writes them with other respondents' (uRespostasAnonimas.h).
    bool reterAnonimo(bool concluir);
    // The answer status of the matrix row, read with `q` (locked for the transaction when `travar`); 0 without a row.
    int statusMatriz(TADOQuery& q, bool travar);
    // Refuses the save of a named questionnaire whose row was completed since the page loaded it.
    void recusarConcluidoEmOutraJanela(TADOConnection& conexao);
    // concluir: a validated save, which completes the questionnaire on its last page.
    void gravarStatus(TADOConnection& conexao, bool concluir);

    bool metaNaoAferida = false;
    int numeroQuestoes = 0;
    int numPergunta = 0;
    int idPessoa = 0;
    bool fMostrarCategoria = true;
    bool fMostrarNota = false;
    bool fquestionarioRespondido = false;
    // The answers the respondent just gave are held by the portal.
    bool fRetidas = false;
    TIWAppForm* formOwner = nullptr;
    TIWControl* fContainer = nullptr;
    // What the names of the engine's controls start with: empty when the engine is drawn on the page itself, the
    // region's name and "_" when it is drawn into a region of the page (a pop-up beside another engine drawn on the
    // page), so that the two never share an element id, a field name or an event target.
    std::string fPrefixoNomes;
    std::string formOrigem;
    std::string formDestino;
    TIWLabelRH* lblRodapeAnonimo = nullptr;
    TIWLabelRH* lblAvisoAnonimato = nullptr;
    TIWLabelRH* lblConclusao = nullptr;
    TIWLabelRH* lblRespostasRetidas = nullptr;
    TIWAppForm* formInstance = nullptr;
    std::unique_ptr<TStrings> tipoCalculoResult;
    TIWControl* lnkDetalhesResultado = nullptr;
    int numPagina = 1;
    int totalPaginas = 1;
    TIWLabelRH* lblPaginacao = nullptr;
    TIWLabelRH* lblPaginacaoMobile = nullptr;
    bool fExibirNotasMedia = true;
    std::string prefixo;
    std::string tabelaCadastro;
    std::string tabelaMatriz;
    std::string tabelaAnonimo;
    std::string fCampoPesquisaAnonimo;
    std::string fCampoStatusResp = "statusResposta";
    std::string fCampoStatusAno;
    std::string fCampoPesquisaCat;
    std::string fCampoModeloQuest;
    std::string fCodQuestionario;
    Currency resultado;
    int adicionarCategoria = 0;
    int idMatriz = 0;
    int idRegistro = 0;
    int fIdAvaliado = 0;
    std::vector<TCategorias> categorias;
    TTipoQuebra tipoQuebra = qpSemQuebra;
    TIWLinkRH* lnkConcluir = nullptr;
    TIWLinkRH* lnkProximo = nullptr;
    TIWLinkRH* lnkVoltar = nullptr;
    TIWLinkRH* lnkCancelar = nullptr;
    TIWRegion* region = nullptr;
    TIWRegion* regionRodape = nullptr;
    // The respondent's stored answers (the result view's combined rows are an in-memory table).
    std::unique_ptr<TDataSet> qrRespostas;
    std::unique_ptr<TExADOQuery> qrCadastro;
    std::unique_ptr<TExADOQuery> qrConceitoNotas;
    std::unique_ptr<TExADOQuery> qrMetas;
    std::unique_ptr<TExADOQuery> qrFaixasMetas;
    // The questions and options of the registration, read once per load.
    std::unique_ptr<TExADOQuery> qrPerguntas;
    std::unique_ptr<TExADOQuery> qrOpcoes;
    // The matrix row's answer status when the page loaded it (named questionnaires).
    int fStatusAoCarregar = 0;
    bool fMostrarResultado = false;
    bool ExibirRespAbertas = false;
    bool naoAdicionarPergDecimal = false;
    bool adicionarApenasPegNotaObr = false;
    bool ResultadoFinal = false;
    std::string descResultado = "Resultado";
    std::string tipoCalculoResultado = "tipoCalculoIndividual";
    TRespostasPerguntas respostasPerguntas;
    TIWLabelRH* lblResultado = nullptr;
    TIWLabelRH* lblConceitoResult = nullptr;
    std::string CSS_ID_CORPO, CSS_ID_RODAPE, CSS_AUXILIAR_PERGUNTA, CSS_DESCPERGUNTA, CSS_CONCEITO_PERGUNTA,
        CSS_CONCEITO_RESULTADO, CSS_BOTAO_AZUL, CSS_BOTAO_BRANCO;

private:
    void criarPerguntaDaLinha(int indiceCategoria, TDataSet& linha);
    void carregarMetas();
    void mostrarConceitoDigitado(const std::string& nomeRotulo, const std::string& codConceito,
                                 const std::string& texto);
};
