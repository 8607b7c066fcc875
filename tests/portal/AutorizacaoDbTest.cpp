// Who may open the landing page and what it shows them. The page takes no key from the browser (no person, team or
// record is chosen by the request), so the "own", "team" and "other person's data" cases of the other pages come down
// here to the page opened with each kind of session: whoever is logged in, it shows the same boxes and nothing of any
// person, neither the logged-in user's own data, nor a team member's, nor anyone else's.
#include "IWApplication.h"
#include "support/PedidoTeste.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoGestor.h"
#include "wUserSession.h"

#include <gtest/gtest.h>
#include <string_view>

namespace
{

constexpr std::string_view kEntrar = "/entrar-teste/";

// The user of a session of one kind: the people of the fixture rows below.
std::unique_ptr<TWebUser> usuario(int32_t id, const std::string& nivel, const std::string& nome, const std::string& cpf)
{
    auto u = std::make_unique<TWebUser>();
    u->setId(id);
    u->setIdPessoa(id);
    u->setNivel(nivel);
    u->setNome(nome);
    u->setApelido(nome.substr(0, nome.find(' ')));
    u->setCpf(cpf);
    return u;
}

// Puts into the request's session the login named after the prefix, as a login page would, and answers whether the
// session now holds a login. Registered once for the whole program: the server keeps its handlers across starts.
void registrarEntradaTeste()
{
    static const bool registrado = [] {
        TIWServer::RegisterContentHandler(
            std::string(kEntrar), [](TIWApplication& app, const TIWRequest& request, TIWResponse& response) {
                auto* s = dynamic_cast<TUserSession*>(app.Data());
                const std::string tipo = request.path.substr(kEntrar.size());
                if (!s)
                    return false;
                if (tipo == "colaborador" || tipo == "gestor")
                {
                    s->setUserAccess(aColaborador, usuario(1, "aColaborador", "MARIANA GESTORA SOUZA", "52998224725"));
                    s->setAtualUser(aColaborador);
                }
                if (tipo == "gestor")
                {
                    s->setUserAccess(aGestor, usuario(1, "aGestor", "MARIANA GESTORA SOUZA", "52998224725"));
                    s->setAtualUser(aGestor);
                }
                if (tipo == "candidato")
                {
                    s->setUserAccess(aCandidato, usuario(5, "aCandidato", "EVELINA CANDIDATA LIMA", "11144477735"));
                    s->setAtualUser(aCandidato);
                }
                response.body = s->getMaxLevelUser() > aAnonimo ? "logado" : "anonimo";
                return true;
            });
        return true;
    }();
    (void)registrado;
}

// Opens the page of the class named after the prefix in the request's session, as a page of the portal would; answers
// "recusada" when the page's guard refuses the session.
void registrarAberturaTeste()
{
    static const bool registrado = [] {
        TIWServer::RegisterContentHandler(
            "/abrir-teste/", [](TIWApplication&, const TIWRequest& request, TIWResponse& response) {
                try
                {
                    CreateWebForm(request.path.substr(std::string("/abrir-teste/").size()))->Show();
                }
                catch (const EIWAccessDenied&)
                {
                    response.body = "recusada";
                }
                return true;
            });
        return true;
    }();
    (void)registrado;
}

class AutorizacaoDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarEntradaTeste();
        registrarAberturaTeste();
        // The manager (1) leads team 10, where 2 works; 3 is in nobody's team of hers; 5 is a candidate.
        conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf) values "
                         "(1, '1', 'MARIANA GESTORA SOUZA', 'F', '0', '52998224725'), "
                         "(2, '2', 'BRUNO MEMBRO DA EQUIPE', 'F', '0', '39053344705'), "
                         "(3, '3', 'OTAVIO DE OUTRA EQUIPE', 'F', '0', '71428793860'), "
                         "(5, '5', 'EVELINA CANDIDATA LIMA', 'C', '0', '11144477735')");
        conexao->Execute("insert into gpe_equipes (id, codigo, nome) values (10, '01', 'Vendas'), (30, '03', 'Outra')");
        conexao->Execute("insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 10, 0)");
        conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (1, 10), (2, 10), (3, 30)");
        conexao->Execute("insert into portal_visao_acessos (codVisao, rotina, acesso) values "
                         "('COL','dados','1'),('GES','equipe','1'),('CAN','curriculo','1')");
    }

    // The landing page as a browser gets it once its session holds a login of that kind (none: anonymous).
    std::string paginaComSessao(const std::string& tipo)
    {
        const TIWResponse nova = pedirPagina();
        EXPECT_EQ(nova.cookies.size(), 1u);
        if (nova.cookies.empty())
            return {};
        const std::string cookie = nova.cookies[0].value;
        EXPECT_EQ(pedirPagina(cookie, std::string(kEntrar) + tipo).body, tipo == "anonimo" ? "anonimo" : "logado");
        const TIWResponse response = pedirPagina(cookie);
        EXPECT_EQ(response.status, 200) << response.body;
        return response.body;
    }
};

// What of the page says which boxes it offers.
std::string caixas(const std::string& pagina)
{
    std::string saida;
    for (const char* marca : {"id=\"box-colab\"", "id=\"box-cand\"", ">Portal do Colaborador<", ">Portal do Candidato<",
                              "fieldsetControl('box-colab');", "fieldsetControl('box-cand');"})
        saida += std::string(marca) + (pagina.find(marca) != std::string::npos ? ": sim\n" : ": não\n");
    return saida;
}

TEST_F(AutorizacaoDb, TheLandingPageShowsTheSameBoxesAndNoPersonsDataToEveryKindOfSession)
{
    const std::string anonima = paginaComSessao("anonimo");
    const std::string esperadas = caixas(anonima);
    ASSERT_NE(anonima.find("fieldsetControl('box-colab');"), std::string::npos) << anonima;
    ASSERT_NE(anonima.find("fieldsetControl('box-cand');"), std::string::npos) << anonima;

    // Every person of the fixture rows: the logged-in user's own, a member of the manager's team, someone in
    // another team and a candidate.
    const char* const dadosPessoais[] = {
        "MARIANA",        "Mariana",     "GESTORA SOUZA",  "52998224725", "529.982.247-25", "BRUNO",
        "Bruno",          "39053344705", "390.533.447-05", "OTAVIO",      "Otavio",         "71428793860",
        "714.287.938-60", "EVELINA",     "Evelina",        "11144477735", "111.444.777-35",
    };
    struct Caso
    {
        const char* sessao;
        const char* descricao;
    };
    const Caso casos[] = {
        {"anonimo", "no login"},
        {"colaborador", "an employee, whose own person is one of the rows"},
        {"gestor", "a manager, with a member in her team and a person outside it"},
        {"candidato", "a candidate"},
    };
    for (const Caso& caso : casos)
    {
        SCOPED_TRACE(caso.descricao);
        const std::string pagina = paginaComSessao(caso.sessao);
        EXPECT_EQ(caixas(pagina), esperadas);
        for (const char* dado : dadosPessoais)
            EXPECT_EQ(pagina.find(dado), std::string::npos) << dado << " in\n" << pagina;
    }
}

// The entry pages a browser meets before and around the login: none needs a login, none reads a person's data, and
// the setup page is refused to every session once the connection file exists.
TEST_F(AutorizacaoDb, TheEntryPagesOpenForEveryKindOfSessionWithoutAnyPersonsData)
{
    struct Pagina
    {
        const char* classe;
        const char* marca;
    };
    const Pagina paginas[] = {
        {"TWebPortalColaborador", "Digite seu nome de usuário"},
        {"TWebLembrarSenha", "Esqueceu sua senha?"},
        {"TWebAlterarSenhaNaoLogado", "Cadastrar nova senha"},
        {"TWebAcessoNegado", "Acesso negado"},
        {"TWebAtalhoInexistente", "Endereço não encontrado"},
        {"TWebManutencao", "O Quorinax encontra-se em manutenção."},
        {"TWebConexao", nullptr},
    };
    // The header of the pages without a menu greets the logged-in user by nickname; nothing else of anybody shows.
    const char* const dadosPessoais[] = {"MARIANA", "GESTORA", "52998224725", "BRUNO",      "Bruno",
                                         "OTAVIO",  "EVELINA", "LIMA",        "11144477735"};
    for (const char* sessao : {"anonimo", "colaborador", "gestor", "candidato"})
        for (const Pagina& p : paginas)
        {
            SCOPED_TRACE(std::string(sessao) + " " + p.classe);
            const TIWResponse nova = pedirPagina();
            ASSERT_EQ(nova.cookies.size(), 1u);
            const std::string cookie = nova.cookies[0].value;
            pedirPagina(cookie, std::string(kEntrar) + sessao);
            const TIWResponse aberta = pedirPagina(cookie, std::string("/abrir-teste/") + p.classe);
            if (!p.marca)
            {
                EXPECT_EQ(aberta.body, "recusada");
                continue;
            }
            const std::string pagina = pedirPagina(cookie).body;
            EXPECT_NE(pagina.find(p.marca), std::string::npos) << pagina;
            for (const char* dado : dadosPessoais)
                EXPECT_EQ(pagina.find(dado), std::string::npos) << dado << " in\n" << pagina;
        }
}

// The manager pages with each kind of session, and with the manager's own data, a member of her team and another
// person's: only the manager opens them, and she sees her team's member and nobody outside her teams.
TEST_F(AutorizacaoDb, ManagerPagesOpenOnlyForTheManagerAndShowOnlyHerTeam)
{
    sessao_gestor::registrar();
    sessao_gestor::pontosGestor() = sessao_gestor::todosPontosGestor();
    const std::string semLogin = "recusado: Requerido login no módulo [Gestão de pessoas]";
    const std::string semPermissao = "recusado: Você não tem permissão para acessar essa funcionalidade";
    struct Caso
    {
        std::string caminho;
        std::string resposta;
        // Whether the page the session then shows names the member of her team (Bruno).
        bool mostraMembro;
    };
    const std::vector<std::string> paginas = {"TWebHomeGestor", "TWebHomeGestorPerfilEquipe", "TWebHomeGestorAnotacoes",
                                              "TWebHomeGestorPerfilEquipeDetalhe/2", "abrir-perfil/2"};
    std::vector<Caso> casos;
    for (const std::string& pagina : paginas)
    {
        casos.push_back({"anonimo/0/" + pagina, semLogin, false});
        casos.push_back({"colaborador/1/" + pagina, semLogin, false});
        casos.push_back({"colaborador/2/" + pagina, semLogin, false});
        casos.push_back({"candidato/5/" + pagina, semLogin, false});
        casos.push_back({"semvisao/1/" + pagina, semPermissao, false});
        casos.push_back({"gestor/1/" + pagina, "aberto", true});
    }
    // Another person's profile, another team's member's or her own, is refused and her team's list stays; opened
    // directly it shows nobody.
    for (const char* id : {"3", "5", "1"})
    {
        casos.push_back({std::string("gestor/1/abrir-perfil/") + id, semPermissao, true});
        casos.push_back({std::string("gestor/1/TWebHomeGestorPerfilEquipeDetalhe/") + id, "aberto", false});
    }
    // A member of another manager's team sees nothing of her team as a manager.
    casos.push_back({"gestor/3/TWebHomeGestor", "aberto", false});
    casos.push_back({"gestor/3/abrir-perfil/2", semPermissao, false});
    for (const Caso& caso : casos)
    {
        SCOPED_TRACE(caso.caminho);
        std::string corpo;
        const std::string cookie = sessao_gestor::abrir(caso.caminho, corpo);
        EXPECT_EQ(corpo, caso.resposta);
        const std::string pagina = pedirPagina(cookie).body;
        EXPECT_EQ(pagina.find("BRUNO MEMBRO DA EQUIPE") != std::string::npos, caso.mostraMembro) << pagina;
        for (const char* fora : {"OTAVIO", "EVELINA", "71428793860", "11144477735"})
            EXPECT_EQ(pagina.find(fora), std::string::npos) << fora;
    }
}

} // namespace
