// A test-only entry for the browser tests of the manager pages: "/teste/gestor" logs the demo company's manager of
// two teams in, with a manager view that allows every point of the manager pages, and opens the manager home, as the
// login page will once it exists.
#include "../../portal/support/SessaoGestor.h"
#include "CustomQuery.h"
#include "IWApplication.h"
#include "IWServer.h"
#include "QueryBuilder.h"
#include "wUserSession.h"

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
        s->setAcessoGestor(std::make_unique<TAcessoTeste>(sessao_gestor::todosPontosGestor()));
        s->setAtualUser(aGestor);
        app.CreateForm(*TIWFormRegistry::Find("TWebHomeGestor"))->Show();
        return true;
    });
}
