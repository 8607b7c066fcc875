// Test-only entries of the demo company for the browser tests and the load bench: "/teste/gestor" logs the manager of
// two teams in, with a manager view that allows every point of the manager pages and the team's time-clock pages,
// and opens the manager home;
// "/teste/colaborador" logs the first active member of the production team in as employee, with the points of the
// home's boards and badges and the time-clock mirror, and opens the employee home; "/teste/sem-workflow" takes the
// workflow's points out of the logged-in employee's view and opens the employee home (the load bench's home without
// them).
#include "../../portal/support/SessaoGestor.h"
#include "CustomQuery.h"
#include "IWApplication.h"
#include "IWServer.h"
#include "QueryBuilder.h"
#include "wAcessoVisaoColaborador.h"
#include "wUserSession.h"

namespace
{
bool doWorkflow(const std::string& ponto)
{
    return ponto.rfind("qdm_", 0) == 0;
}

// The employee's view as the login builds it, with every point but the workflow's answered as it answers it.
class TVisaoSemWorkflow : public TAcessoWeb
{
public:
    TVisaoSemWorkflow()
    {
        fVisao.gravarTodasOperacoes();
        for (const TPontoAcesso* p : fVisao.getPontoAcessos())
            if (!doWorkflow(p->getNome()))
            {
                auto copia = std::make_unique<TPontoAcesso>(p->getNome(), p->getNomePai(), p->getDescricao());
                for (const TOperacao& o : p->getOperacoes())
                    copia->addOperacao(o);
                addPontoAcesso(std::move(copia));
            }
        if (const auto* validos = fVisao.getAcessosValidos())
            for (const std::string& p : *validos)
                if (!doWorkflow(p))
                    fValidos.push_back(p);
    }
    bool temAcesso(const std::string& nome) const override { return !doWorkflow(nome) && fVisao.temAcesso(nome); }
    const std::vector<std::string>* getAcessosValidos() const override { return &fValidos; }

private:
    TAcessoVisaoColaborador fVisao;
    std::vector<std::string> fValidos;
};
} // namespace

void registrarPaginasGestorTeste()
{
    TIWServer::RegisterContentHandler("/teste/gestor", [](TIWApplication& app, const TIWRequest&, TIWResponse&) {
        auto* s = dynamic_cast<TUserSession*>(app.Data());
        if (!s)
            return false;
        TQueryBuilder builder("gpe_equipes_gestores", "g");
        builder.setFields("g.idPessoa, p.nome");
        builder.addLeftJoin("pessoas", "p", "p.id = g.idPessoa");
        builder.setGroupBy("g.idPessoa, p.nome");
        builder.addHaving("count(*) > 1");
        const auto q = builder.CreateQuery(true);
        if (q->IsEmpty())
            return false;
        const auto id = static_cast<int32_t>(q->FieldByName("idPessoa").AsInteger());
        for (const auto& [nivel, texto] : {std::pair{aColaborador, "aColaborador"}, std::pair{aGestor, "aGestor"}})
        {
            auto u = std::make_unique<TWebUser>();
            u->setId(id);
            u->setNivel(texto);
            u->setNome(q->FieldByName("nome").AsString());
            s->setUserAccess(nivel, std::move(u));
        }
        s->setAcessoColaborador(std::make_unique<TAcessoTeste>(std::vector<std::string>{"dados"}));
        auto pontos = sessao_gestor::todosPontosGestor();
        pontos.insert(pontos.end(), {"espelho_ponto_equipe", "irregularidades_equipe"});
        s->setAcessoGestor(std::make_unique<TAcessoTeste>(std::move(pontos)));
        s->setAtualUser(aGestor);
        app.CreateForm(*TIWFormRegistry::Find("TWebHomeGestor"))->Show();
        return true;
    });
    TIWServer::RegisterContentHandler("/teste/colaborador", [](TIWApplication& app, const TIWRequest&, TIWResponse&) {
        auto* s = dynamic_cast<TUserSession*>(app.Data());
        if (!s)
            return false;
        TQueryBuilder builder("pessoas", "p");
        builder.setFields("p.id, p.nome");
        builder.addWhere("p.inativo = '0' and p.tipoPessoa = 'F' and p.id in (select ep.idPessoa from "
                         "gpe_equipes_pessoas ep join gpe_equipes e on e.id = ep.idEquipe where e.codigo = '01')");
        builder.setOrderBy("p.id");
        const auto q = builder.CreateQuery(true);
        if (q->IsEmpty())
            return false;
        auto u = std::make_unique<TWebUser>();
        u->setId(static_cast<int32_t>(q->FieldByName("id").AsInteger()));
        u->setNivel("aColaborador");
        u->setNome(q->FieldByName("nome").AsString());
        s->setUserAccess(aColaborador, std::move(u));
        s->setAcessoColaborador(std::make_unique<TAcessoTeste>(
            std::vector<std::string>{"quadro_avisos", "quadro_aniversariantes", "dados_pessoais", "beneficios",
                                     "ferias_Planejamento", "espelho_ponto"}));
        s->setAtualUser(aColaborador);
        app.CreateForm(*TIWFormRegistry::Find("TWebHomeColaborador"))->Show();
        return true;
    });
    TIWServer::RegisterContentHandler("/teste/sem-workflow", [](TIWApplication& app, const TIWRequest&, TIWResponse&) {
        auto* s = dynamic_cast<TUserSession*>(app.Data());
        if (!s || !s->getWebUser(aColaborador))
            return false;
        s->setAcessoColaborador(std::make_unique<TVisaoSemWorkflow>());
        s->setAtualUser(aColaborador);
        app.CreateForm(*TIWFormRegistry::Find("TWebHomeColaborador"))->Show();
        return true;
    });
}
