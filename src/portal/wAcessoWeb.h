#pragma once
// The access views a session holds (employee, manager, candidate) as the pages, menus and the page guard ask them.
//
// Everything a user can open is an access point of a view. The views declare their points in code; the installation
// allows points per view in portal_visao_acessos and blocks single points for single persons in
// portal_colaborador_bloqueio. A view made at login brings the table in line with its declared points and computes
// the allowed list once; blocks are read again on every check. A view that answers nothing (made with the default
// constructor) allows nothing.
//
// What is the same for every user of a view is held once by the process, not by each session: the declared points
// (made by the first view of its class) and, while they stay equal, the view's allowed rows and allowed list as the
// last login read them.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TControleAcessoBancoWeb;

// One operation of an access point. Every point of the portal has the single operation "ACE".
class TOperacao
{
public:
    TOperacao(std::string nome, std::string descricao) : FNome(std::move(nome)), FDescricao(std::move(descricao)) {}
    const std::string& getNome() const { return FNome; }
    const std::string& getDescricao() const { return FDescricao; }

private:
    std::string FNome;
    std::string FDescricao;
};

// One named feature of the portal that a view may allow.
class TPontoAcesso
{
public:
    TPontoAcesso(std::string nome, std::string nomePai = {}, std::string descricao = {})
        : FNome(std::move(nome)), FNomePai(std::move(nomePai)), FDescricao(std::move(descricao))
    {
    }
    const std::string& getNome() const { return FNome; }
    const std::string& getNomePai() const { return FNomePai; }
    const std::string& getDescricao() const { return FDescricao; }
    const std::vector<TOperacao>& getOperacoes() const { return FOperacao; }
    void addOperacao(TOperacao operacao) { FOperacao.push_back(std::move(operacao)); }

private:
    std::vector<TOperacao> FOperacao;
    std::string FNome;
    std::string FNomePai;
    std::string FDescricao;
};

// The last value made under each key, handed to whoever makes an equal one under the same key, so that equal values
// of many sessions are one; a different value takes the key's place (values handed out before stay as they are).
template <class T> class TUltimoCompartilhado
{
public:
    std::shared_ptr<const T> compartilhar(const std::string& chave, T valor)
    {
        std::lock_guard lock(fMutex);
        std::shared_ptr<const T>& ultimo = fUltimos[chave];
        if (!ultimo || *ultimo != valor)
            ultimo = std::make_shared<const T>(std::move(valor));
        return ultimo;
    }

private:
    std::mutex fMutex;
    std::map<std::string, std::shared_ptr<const T>> fUltimos;
};

class TAcessoWeb
{
public:
    // A view that allows nothing and reads nothing.
    TAcessoWeb();
    virtual ~TAcessoWeb();
    TAcessoWeb(const TAcessoWeb&) = delete;
    TAcessoWeb& operator=(const TAcessoWeb&) = delete;

    // Whether the view allows the point now (a block for the view's person counts at once); false for an empty name.
    virtual bool temAcesso(const std::string& nomePontoAcesso) const;
    bool temAcesso(const TPontoAcesso* ponto) const { return ponto && temAcesso(ponto->getNome()); }
    // The names of the allowed points, in declaration order; null before the view computed them.
    virtual const std::vector<std::string>* getAcessosValidos() const;
    // The declared point of exactly that name, or null.
    virtual const TPontoAcesso* getPontoAcesso(const std::string& nomePontoAcesso) const;
    // The declared points in declaration order.
    std::vector<const TPontoAcesso*> getPontoAcessos() const;

    // Brings the rights table in line with the declared points (new points are not allowed until an administrator
    // allows them), then computes the allowed list. Called once per view at login; the module code plays no part.
    void gravarTodasOperacoes(const std::string& codModulo = {});

    const std::string& getCodVisao() const { return FCodVisao; }
    void setCodVisao(const std::string& codVisao);
    // Group rights play no part in a view.
    void setIdGrupo(int idGrupo) { (void)idGrupo; }
    int getIdGrupo() const { return 0; }
    void LoadCustomReports() {}

    // Gives the point its single operation "ACE" ("Acesso").
    static void addDefault(TPontoAcesso& pontoAcesso);
    // Appends a point to the view, which owns it from then on: the view's points are its own from then on (a copy
    // of those its class declared, if any), the other views of the class keep theirs.
    TPontoAcesso* addPontoAcesso(std::unique_ptr<TPontoAcesso> pontoAcesso);

protected:
    // A view of that code, with the view's allowed rows read once from the table. The derived view declares its
    // points in its own constructor through declararPontos.
    explicit TAcessoWeb(const std::string& codVisao);
    virtual void montarAcesso() {}
    // Runs montarAcesso: the first view of its class makes the points, each later view of the class takes the same
    // points, in the same order, from novoPonto.
    void declararPontos();
    // Declares a point with the default operation and appends it (for a view of a class declared before: answers
    // that declaration's point).
    TPontoAcesso* novoPonto(const std::string& nome, const std::string& nomePai, const std::string& descricao);

private:
    struct TPontosDeclarados
    {
        std::vector<std::unique_ptr<TPontoAcesso>> pontos;
    };
    void montarAcessosValidos();

    std::string FCodVisao;
    std::unique_ptr<TControleAcessoBancoWeb> FCtrlAcessoBanco;
    std::shared_ptr<const TPontosDeclarados> FPontosAcessos;
    // While declararPontos makes the points of the first view of the class: where they go.
    TPontosDeclarados* FDeclarando = nullptr;
    // The view's own points, once addPontoAcesso gave it one.
    TPontosDeclarados* FProprios = nullptr;
    size_t FProximoPonto = 0;
    std::shared_ptr<const std::vector<std::string>> FAcessosValidos;
};
