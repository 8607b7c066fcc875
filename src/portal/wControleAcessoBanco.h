#pragma once
// Rights read from the database: the suite's group rights (grupos_acessos, grupos_usuario), and the portal's view
// rights (portal_visao_acessos with the person blocks of portal_colaborador_bloqueio) that every access view asks.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class TExADOQuery;
class TPontoAcesso;

// Rights of a group of the suite's users. The portal calls none of these.
class TControleAcessoBanco
{
public:
    explicit TControleAcessoBanco(int32_t idGrupo);
    virtual ~TControleAcessoBanco();
    TControleAcessoBanco(const TControleAcessoBanco&) = delete;
    TControleAcessoBanco& operator=(const TControleAcessoBanco&) = delete;

    int32_t GetIdGrupo() const { return FIdGrupo; }
    void SetIdGrupo(int32_t idGrupo) { FIdGrupo = idGrupo; }

    // The group's rows of one point; the caller owns the open query.
    virtual std::unique_ptr<TExADOQuery> DataSetAcesso(const std::string& Chave);
    // A group id of 0 or less is the master group, which may do everything.
    virtual bool TemAcesso(const std::string& Chave, const std::string& Operacao);
    // Adds the rows of the points and operations the group lacks in the module, with the group's default access.
    virtual void GravarAcesso(const std::string& CodModulo, const std::vector<const TPontoAcesso*>& PontoAcesso,
                              const std::string& Acesso);
    // Allows every point to the group.
    virtual void DefinirAcessoMaster();
    // The group's default access, "1" when the group or the column is missing.
    std::string GetAcessoDefault();

protected:
    int32_t FIdGrupo = 0;
    std::string FCodModulo;
};

// The rights of one access view: its allowed rows as read once at creation, and the blocks of the view's person read
// on every check.
class TControleAcessoBancoWeb : public TControleAcessoBanco
{
public:
    explicit TControleAcessoBancoWeb(std::string codVisao);

    // An empty view code allows everything; a block of the view's person refuses; otherwise the allowed rows decide,
    // names and operations compared without regard to case.
    bool TemAcesso(const std::string& Chave, const std::string& Operacao) override;
    using TControleAcessoBanco::GravarAcesso;
    // Brings the view's rows in line with the declared points: rows of points no longer declared go, points not yet
    // stored are added with `Acesso`, a stored sub-point without its parent gets it. Names match without regard to
    // case, as the check compares them. Two logins that synchronise the same view at once take turns.
    void GravarAcesso(const std::vector<const TPontoAcesso*>& PontoAcesso, const std::string& Acesso);
    // The view's rows of one point; the caller owns the open query.
    std::unique_ptr<TExADOQuery> DataSetAcesso(const std::string& Chave) override;
    // Allows every point of the view.
    void DefinirAcessoMaster() override;

    // The blocks of the view's person read in one statement and kept until esquecerBloqueios, for a run of checks
    // that needs them all (a view's valid points at a login); outside one, each check reads its block.
    void lerBloqueios();
    void esquecerBloqueios() { fBloqueios.reset(); }

    const std::string& getCodVisao() const { return FCodVisao; }
    void setCodVisao(const std::string& codVisao) { FCodVisao = codVisao; }

private:
    void carregarAcessosWeb();
    // The person whose blocks apply to the view: the employee of the session for "COL" and "GES", the internal
    // candidate's person for "CAN"; 0 (nobody) for an external candidate or outside a session.
    int32_t pessoaDaVisao() const;

    std::string FCodVisao;
    // The allowed rows as (operation, point), in lower case; the same rows read by other logins of the view are one.
    std::shared_ptr<const std::set<std::pair<std::string, std::string>>> fAcessos;
    // The person and the points blocked for them, while a run of checks holds them.
    std::optional<std::pair<int32_t, std::set<std::string>>> fBloqueios;
};
