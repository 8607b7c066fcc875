// Who opens which page of the portal, and that no page shows what is not its viewer's. Every page class the program
// registers (its own list of pages, every area's) has a row below (a page without one fails the test): the login it
// needs and the access point that opens it. Each page is opened, as a menu entry would, by every kind of session of the
// fixture: anonymous, an employee whose view allows every point, an employee whose view allows none, a manager (also
// logged in as employee, as the login does) and a candidate. A page opens exactly for the sessions with its login and
// point, and an opened page shows nothing of the people who are not the viewer: another person's CPF, e-mail, phone,
// salary, notice or name. The manager's pages add their rows here, with the member they hold as the "team" and "another
// person's" data.
#include "Paginas.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoTeste.h"
#include "wRepositorioRelatorios.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{

struct TLinhaMatriz
{
    const char* classe;
    TNivelAcesso nivel;
    const char* pontoAcesso;
    // A check of the page's own refuses it to everybody on a portal that has its connection (the setup page).
    bool soSemConexao = false;
    // A page of the manager's team: the manager may read her team member's name on it (never his CPF, contacts or
    // salary, and nothing of the person of another team).
    bool daEquipe = false;
};

const TLinhaMatriz kMatriz[] = {
    {"TWebIndex", aAnonimo, ""},
    {"TWebPrincipal", aAnonimo, ""},
    {"TWebConexao", aAnonimo, "", true},
    {"TWebManutencao", aAnonimo, ""},
    {"TWebAcessoNegado", aAnonimo, ""},
    {"TWebAtalhoInexistente", aAnonimo, ""},
    {"TWebPortalColaborador", aAnonimo, ""},
    {"TWebAlterarSenhaNaoLogado", aAnonimo, ""},
    {"TWebLembrarSenha", aAnonimo, ""},
    {"TWebHomeColaborador", aColaborador, ""},
    {"TWebHomeColaboradorQuadroAvisos", aColaborador, "quadro_avisos"},
    {"TwebHomeColaboradorQuadroAniversariantes", aColaborador, "quadro_aniversariantes"},
    {"TWebHomeColaboradorDadosPessoais", aColaborador, "dados_pessoais"},
    {"TWebHomeColaboradorDadosDocumentos", aColaborador, "dados_documentos"},
    {"TWebHomeColaboradorMovimentacoes", aColaborador, "fol_movimentacoes"},
    {"TWebHomeColaboradorListaContatos", aColaborador, "lista_contatos"},
    {"TWebAlterarSenhaLogado", aColaborador, "alterar_senha"},
    {"TWebHomeColaboradorDadosProfissionais", aColaborador, "dados_profissionais"},
    {"TwebHomeColaboradorDadosSalariais", aColaborador, "dados_salariais"},
    {"TWebHomeColaboradorDadosTreinamentos", aColaborador, "dados_treinamento"},
    {"TwebHomeColaboradorListaBeneficios", aColaborador, "beneficios"},
    {"TWebHomeColaboradorListaMovimentoBeneficios", aColaborador, "beneficios"},
    {"TWebHomeGestor", aGestor, "", false, true},
    {"TWebHomeGestorPerfilEquipe", aGestor, "perfil_equipe_gestor", false, true},
    {"TWebHomeGestorPerfilEquipeDetalhe", aGestor, "perfil_equipe_gestor", false, true},
    {"TWebHomeGestorAnotacoes", aGestor, "gestor_anotacoes", false, true},
    {"TWebMostrarPDFColaborador", aColaborador, ""},
    {"TWebMostrarPDFGestor", aGestor, "", false, true},
    {"TWebHomeColaboradorBatimentoPonto", aColaborador, "batimento_ponto"},
    {"TWebHomeColaboradorEspelhoPonto", aColaborador, "espelho_ponto"},
    {"TWebHomeGestorEspelhoPontoEquipe", aGestor, "espelho_ponto_equipe", false, true},
    {"TWebHomeGestorEmissaoEspelhoPonto", aGestor, "espelho_ponto_equipe", false, true},
    {"TWebHomeGestorConsultaIrregularidades", aGestor, "irregularidades_equipe", false, true},
    {"TWebLoginRepositorio", aAnonimo, ""},
    {"TWebRepositorioRelatorios", aAdmin, ""},
    {"TWebHomeColaboradorEmissaoReciboPagamento", aColaborador, "rel_recibo_pagamento"},
    {"TWebHomeGestorEmissaoReciboPagamentoEquipe", aGestor, "rel_recibo_pagamento_equipe", false, true},
    {"TWebHomeColaboradorEmissaoReciboFerias", aColaborador, "rel_recibo_ferias"},
    {"TWebHomeGestorEmissaoReciboFeriasEquipe", aGestor, "rel_recibo_ferias_equipe", false, true},
    {"TWebHomeColaboradorEmissaoRendimentos", aColaborador, "rel_rendimentos"},
    {"TWebHomeGestorEmissaoRelacaoSalariosEquipe", aGestor, "relacao_salarios", false, true},
};

// Every access point of the rows.
std::vector<std::string> todosOsPontos()
{
    std::vector<std::string> pontos;
    for (const TLinhaMatriz& l : kMatriz)
        if (*l.pontoAcesso)
            pontos.emplace_back(l.pontoAcesso);
    return pontos;
}

struct TSessaoMatriz
{
    const char* nome;
    // The login of /qx-teste/entrar (empty: none).
    const char* entrada;
    int32_t idPessoa;
    bool comPontos;
};

const TSessaoMatriz kSessoes[] = {
    {"anônima", "", 0, false},
    {"colaboradora", "colaborador", 1, true},
    {"colaboradora sem acessos", "colaborador", 1, false},
    {"gestora", "gestor", 1, true},
    {"candidata", "candidato", 5, true},
    {"administradora sem o direito", "admin", 0, false},
};

bool temLogin(const TSessaoMatriz& s, TNivelAcesso nivel)
{
    const std::string e = s.entrada;
    switch (nivel)
    {
    case aAnonimo:
        return true;
    case aColaborador:
        return e == "colaborador" || e == "gestor";
    case aGestor:
        return e == "gestor";
    case aCandidato:
        return e == "candidato";
    case aAdmin:
        // The one administration login of the sessions belongs to a user without the repository's right.
        return false;
    default:
        return false;
    }
}

class MatrizAutorizacaoDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarPaginas();
        registrarRotasTeste();
        // The viewer (1) leads team 10, where 2 works; 3 is in another team; 5 is a candidate. Birthdays of the
        // others fall far from any 30-day window of today, so no page has a reason to name them.
        conexao->Execute(
            "insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf, email, fone_ddd, fone_numero, "
            "remuneracao, dataNascimento) values "
            "(1, '1', 'MARIANA GESTORA SOUZA', 'F', '0', '52998224725', 'mariana@exemplo.com', '11', '34567890', "
            "5000, current_date - interval '40 years'), "
            "(2, '2', 'BRUNO MEMBRO DA EQUIPE', 'F', '0', '39053344705', 'bruno@exemplo.com', '21', '23456789', "
            "7777.77, current_date + interval '4 months' - interval '30 years'), "
            "(3, '3', 'OTAVIO DE OUTRA EQUIPE', 'F', '0', '71428793860', 'otavio@exemplo.com', '31', '98761234', "
            "8888.88, current_date + interval '5 months' - interval '30 years'), "
            "(5, '5', 'EVELINA CANDIDATA LIMA', 'C', '0', '11144477735', 'evelina@exemplo.com', '41', '87654321', "
            "0, current_date + interval '6 months' - interval '25 years')");
        conexao->Execute("insert into gpe_equipes (id, codigo, nome) values (10, '01', 'Vendas'), (30, '03', 'Outra')");
        conexao->Execute("insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 10, 0)");
        conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (1, 10), (2, 10), (3, 30)");
        conexao->Execute("insert into portal_quadroAvisos (id, dataCadastro, dataInicio, publica, titulo, texto) "
                         "values (1, current_date, current_date, 'S', 'Aviso pessoal de Otavio', 'Só para ele')");
        conexao->Execute("insert into portal_avisos_pessoas (idAviso, idPessoa) values (1, 3)");
        conexao->Execute("insert into portal_quadroAvisos_anexos (id, idportal_quadroAvisos, nomeAnexo, dataAnexo, "
                         "usuarioAnexo, arquivoAnexo) values (1, 1, 'holerite-otavio.pdf', current_date, 'rh', 'X')");
    }

    // A new browser with the session's login.
    NavegadorSessao navegador(const TSessaoMatriz& s)
    {
        loginTeste() = {s.idPessoa, s.idPessoa == 5 ? "EVELINA CANDIDATA LIMA" : "MARIANA GESTORA SOUZA",
                        s.idPessoa == 5 ? "11144477735" : "52998224725",
                        s.comPontos ? todosOsPontos() : std::vector<std::string>{}};
        NavegadorSessao b;
        if (*s.entrada)
        {
            EXPECT_EQ(b.entrar(s.entrada), "logado");
        }
        return b;
    }
};

// What of the people who are not the viewer must never reach her page: Bruno and Otavio always, Evelina for the
// employee and the manager, Mariana for the candidate, both for nobody's session.
const std::vector<std::string> kDadosDeOutros = {
    "BRUNO",         "Bruno",           "39053344705",        "390.533.447-05", "bruno@exemplo.com",
    "23456789",      "2345-6789",       "7.777,77",           "OTAVIO",         "Otavio",
    "71428793860",   "714.287.938-60",  "otavio@exemplo.com", "98761234",       "8.888,88",
    "Aviso pessoal", "holerite-otavio",
};
const std::vector<std::string> kDadosDaCandidata = {"EVELINA", "Evelina", "evelina@exemplo.com", "11144477735"};
const std::vector<std::string> kDadosDaColaboradora = {"MARIANA", "Mariana", "mariana@exemplo.com", "52998224725",
                                                       "3456-7890"};

// What of others' data a page may show to the session.
std::vector<std::string> alheiosDa(const TSessaoMatriz& sessao, bool daEquipe)
{
    std::vector<std::string> alheios = kDadosDeOutros;
    if (sessao.idPessoa != 1)
        alheios.insert(alheios.end(), kDadosDaColaboradora.begin(), kDadosDaColaboradora.end());
    if (sessao.idPessoa != 5)
        alheios.insert(alheios.end(), kDadosDaCandidata.begin(), kDadosDaCandidata.end());
    if (daEquipe && std::string(sessao.entrada) == "gestor")
        std::erase_if(alheios, [](const std::string& d) { return d == "BRUNO" || d == "Bruno"; });
    return alheios;
}

TEST_F(MatrizAutorizacaoDb, EveryPageOpensOnlyForItsLoginAndPointAndShowsNoOneElsesData)
{
    for (const std::string& classe : TIWFormRegistry::Names())
    {
        const auto linha = std::find_if(std::begin(kMatriz), std::end(kMatriz),
                                        [&](const TLinhaMatriz& l) { return SameText(l.classe, classe); });
        if (linha == std::end(kMatriz))
        {
            ADD_FAILURE() << classe << " está registrada sem linha na matriz de autorização";
            continue;
        }
        for (const TSessaoMatriz& sessao : kSessoes)
        {
            SCOPED_TRACE(classe + " com sessão " + sessao.nome);
            NavegadorSessao b = navegador(sessao);
            const bool esperaAbrir = !linha->soSemConexao && temLogin(sessao, linha->nivel) &&
                                     (!*linha->pontoAcesso || (sessao.comPontos && *sessao.entrada));
            const std::string resultado = b.abrir(classe);
            EXPECT_EQ(resultado == "aberta", esperaAbrir) << resultado;
            const std::string pagina = b.get();
            const std::vector<std::string> alheios = alheiosDa(sessao, linha->daEquipe);
            for (const std::string& dado : alheios)
                EXPECT_EQ(pagina.find(dado), std::string::npos) << dado;
            if (esperaAbrir && linha->nivel == aColaborador)
            {
                EXPECT_NE(pagina.find("Mariana"), std::string::npos) << "a página não mostra a própria pessoa";
            }
        }
    }
}

TEST_F(MatrizAutorizacaoDb, TheRepositoryAddressShowsEveryOtherSessionItsLoginOnly)
{
    for (const TSessaoMatriz& sessao : kSessoes)
    {
        SCOPED_TRACE(sessao.nome);
        NavegadorSessao b = navegador(sessao);
        b.get(kCaminhoRepositorio);
        const std::string pagina = b.get();
        EXPECT_NE(pagina.find("TXTUSUARIO"), std::string::npos);
        EXPECT_EQ(pagina.find("Plataforma KV9 - Repositório de relatórios"), std::string::npos);
        EXPECT_EQ(b.evento("LNKNOVAPASTA").body.find("Plataforma KV9"), std::string::npos);
    }
    EXPECT_EQ(conexao->executar("select count(*) from grupos_relatorios where nome = 'Nova Pasta'").valor(0, 0),
              std::string("0"));
}

TEST_F(MatrizAutorizacaoDb, NoShortcutShowsAnotherPersonsData)
{
    const char* const atalhos[] = {
        "/colab/",        "/colab/dados/",        "/colab/beneficios/",   "/colab/alterarsenha/",
        "/colab/recibo/", "/colab/espelhoponto/", "/colab/solicitacoes/", "/colab/solicitacoesativas/",
        "/gestor/"};
    for (const char* atalho : atalhos)
        for (const TSessaoMatriz& sessao : kSessoes)
        {
            SCOPED_TRACE(std::string(atalho) + " com sessão " + sessao.nome);
            NavegadorSessao b = navegador(sessao);
            // The shortcut's answer, and the page the session stands on after it.
            const std::string paginas = b.get(atalho) + b.get();
            for (const std::string& dado : alheiosDa(sessao, std::string(atalho) == "/gestor/"))
                EXPECT_EQ(paginas.find(dado), std::string::npos) << dado;
        }
}

TEST_F(MatrizAutorizacaoDb, AOneTimeAddressAnswersOnceAndOnlyToItsSession)
{
    // A picture is known by its first bytes: these are a PNG's.
    conexao->Execute("insert into pessoas_fotos (idPessoa, foto) values (1, decode('89504e470d0a1a0a00', 'hex'))");
    conexao->Execute("insert into portal_quadroAvisos (id, dataCadastro, dataInicio, publica, titulo, texto) "
                     "values (2, current_date, current_date, 'S', 'Aviso para todos', 'Texto')");
    conexao->Execute("insert into portal_quadroAvisos_anexos (id, idportal_quadroAvisos, nomeAnexo, dataAnexo, "
                     "usuarioAnexo, arquivoAnexo) values (2, 2, 'calendario.pdf', current_date, 'rh', 'ANEXO')");
    NavegadorSessao dona = navegador(kSessoes[1]);
    ASSERT_EQ(dona.abrir("TWebHomeColaborador"), "aberta");
    const std::string home = dona.get();
    // The page's pictures, and the attachment the notice hands out on its link.
    std::vector<std::string> enderecos;
    const std::regex cache("(/qx/cache/[0-9a-f]+)");
    for (auto it = std::sregex_iterator(home.begin(), home.end(), cache); it != std::sregex_iterator(); ++it)
        enderecos.push_back((*it)[1].str());
    const std::string aviso = dona.evento("LNKAVISO2", "click", {}, home).body;
    const std::string download = dona.evento("LNKANEXO2", "click", {}, aviso).body;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(download, m, cache)) << download;
    enderecos.push_back(m[1].str());
    ASSERT_GE(enderecos.size(), 2u);
    for (const std::string& endereco : enderecos)
    {
        SCOPED_TRACE(endereco);
        for (const TSessaoMatriz& outra : {kSessoes[0], kSessoes[1], kSessoes[4]})
        {
            NavegadorSessao b = navegador(outra);
            EXPECT_NE(pedirPagina(b.cookie, endereco).status, 200) << outra.nome;
        }
        EXPECT_NE(pedirPagina({}, endereco).status, 200) << "sem sessão";
        EXPECT_EQ(pedirPagina(dona.cookie, endereco).status, 200);
        EXPECT_NE(pedirPagina(dona.cookie, endereco).status, 200) << "segunda vez";
    }
}

TEST_F(MatrizAutorizacaoDb, AForgedEventOrAddressRunsNothing)
{
    NavegadorSessao b = navegador(kSessoes[1]);
    ASSERT_EQ(b.abrir("TWebHomeColaborador"), "aberta");
    // The notice addressed to someone else was never written on her page: its link and its attachment's do nothing.
    for (const char* controle : {"LNKAVISO1", "LNKANEXO1", "lnkAviso1"})
    {
        const std::string resposta = b.evento(controle).body;
        EXPECT_EQ(resposta.find("qx.download"), std::string::npos) << controle;
        EXPECT_EQ(resposta.find("Só para ele"), std::string::npos) << controle;
    }
    EXPECT_EQ(conexao->executar("select count(*) from portal_avisos_lidos").valor(0, 0), std::string("0"));
}

} // namespace
