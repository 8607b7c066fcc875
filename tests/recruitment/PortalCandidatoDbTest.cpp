// The candidate area as a browser goes through it, on a small selection: the external candidate JOAO (1), an open
// process with a requisition and one closed, and the menu's view. The résumé's first page is not in the program yet:
// a stand-in of its class tells which page was asked for and what it was given.
#include "CustomQuery.h"
#include "IWApplication.h"
#include "support/CandidatoDb.h"
#include "wModeloHomeCandidato.h"
#include "wPortalColaborador.h"
#include "wRedirecionamento.h"

#include <algorithm>

namespace
{

// Stands in for the résumé's first page: it shows its name and what it was given.
class TCurriculoTeste : public TWebModeloNaoLogado, public IInicioCurriculo, public IPaginaCandidato
{
public:
    explicit TCurriculoTeste(TIWApplication& app) : TWebModeloNaoLogado(app) {}
    void iniciarCurriculo(const std::string& cpf, TDateTime) override { fCpf = cpf; }
    void setIdCandidato(int32_t id) override { fCpf = "id " + std::to_string(id); }
    void IWAppFormRender() override
    {
        TWebModeloNaoLogado::IWAppFormRender();
        AddToInitProc("/* página do currículo: " + fCpf + " */");
    }

protected:
    TGuardaPagina guarda() const override { return {aAnonimo, {}, false}; }

private:
    std::string fCpf;
};

class PortalCandidatoDb : public CandidatoDb
{
protected:
    void SetUp() override
    {
        CandidatoDb::SetUp();
        if (HasFatalFailure())
            return;
        // The stand-in takes the place of the résumé's first page the registration put in.
        TIWFormRegistry::Register<TCurriculoTeste>(kClasseCurriculo);
        conexao->Execute(
            "insert into portal_visao_acessos (codVisao, rotina, operacao, acesso) values "
            "('CAN', 'editar_curriculo', 'ACE', '1'), ('CAN', 'processos_seletivos', 'ACE', '1'), "
            "('CAN', 'processos_candidato', 'ACE', '1');"
            "insert into sel_tabela_motivos (id, nome) values (1, 'Aumento de quadro');"
            "insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf) values "
            "(20, '20', 'ANA RESPONSAVEL', 'F', '0', '71428793860');"
            "insert into sel_requisicoes (id, idPessoaRequisitante, dataRequisicao, idMotivo, tipoContratacao, "
            "qtdVagas, valorRemuneracao) values (1, 20, '2026-11-02', 1, 'F', 3, 0);"
            "insert into candidatos (id, nome, cpf, dataCadastro, status, sinalizado, emailPessoal, portal_senha) "
            "values (1, 'JOAO EXTERNO SILVA', '52998224725', current_date, 'P', '0', 'joao@casa.example', " +
            QuotedStr(embaralhar("Senha@123")) +
            ");"
            "insert into sel_processos (id, nome, tipo, status, dataInicio, dataFim, disponivelPortal, "
            "entradaCandPortal, idRequisicao, idPessoaResponsavel, obs) values "
            "(1, 'Operador de empilhadeira', 'G', 'A', '2026-11-10', '2026-12-30', '1', '1', 1, 20, "
            "'Linha um\nLinha <dois>'), "
            "(2, 'Processo encerrado', 'G', 'F', '2026-10-01', '2026-10-30', '1', '1', null, null, null)");
    }
};

TEST_F(PortalCandidatoDb, AnInvalidCpfStopsBothPathsAndARegisteredOneIsNotRegisteredAgain)
{
    entrarNoPortal();
    ASSERT_TRUE(mostra("Digite o CPF")) << b.ultima.body;
    // An invalid CPF is refused before any statement about candidates or logins reaches the database, on the login
    // path and on the new-résumé path; the same watch sees the valid CPF's lookup, bound as 11 digits.
    std::vector<std::string> lidas;
    // The statements that went alone, each opening a round trip of its own.
    std::vector<std::string> sozinhas;
    setObservadorInstrucoesProcesso(
        [&lidas, &sozinhas](const std::string& sql, int n, const char* const* valores, bool comAnterior) {
            std::string texto = sql;
            for (int i = 0; i < n; ++i)
                texto += std::string(" | ") + (valores[i] ? valores[i] : "<null>");
            lidas.push_back(LowerCase(texto));
            if (!comAnterior)
                sozinhas.push_back(lidas.back());
        });
    const auto com = [&lidas](std::initializer_list<const char*> trechos) {
        return std::count_if(lidas.begin(), lidas.end(), [trechos](const std::string& l) {
            return std::any_of(trechos.begin(), trechos.end(),
                               [&l](const char* t) { return l.find(t) != std::string::npos; });
        });
    };
    const auto sobreCandidatos = [&com] { return com({"candidatos", "pessoas", "11111111112", "52998224724"}); };
    login("111.111.111-12", "Senha@123");
    EXPECT_TRUE(alerta("CPF inválido!"));
    EXPECT_EQ(sobreCandidatos(), 0);
    b.evento("RDBNAOCADASTRADO", {{"cadastros", "RDBNAOCADASTRADO"}});
    EXPECT_TRUE(mostra(">Cadastrar<")) << b.ultima.body;
    login("529.982.247-24", "", true);
    EXPECT_TRUE(alerta("CPF inválido!"));
    EXPECT_EQ(sobreCandidatos(), 0);
    lidas.clear();
    sozinhas.clear();
    login("529.982.247-25", "ignorada", true);
    setObservadorInstrucoesProcesso(nullptr);
    EXPECT_GT(com({"52998224725"}), 0) << "a consulta do CPF válido não foi vista";
    // The lookup rides in the round trip of the address's count: neither has one of its own.
    EXPECT_EQ(std::count_if(sozinhas.begin(), sozinhas.end(),
                            [](const std::string& l) {
                                return l.find("52998224725") != std::string::npos ||
                                       l.find("portal_tentativas_login") != std::string::npos;
                            }),
              1)
        << "the count and the lookup took more than one round trip";
    EXPECT_EQ(com({"529.982.247-25"}), 0);
    EXPECT_TRUE(alerta("O CPF já está cadastrado!"));
    EXPECT_FALSE(mostra("529.982.247-25"));
    // A new CPF starts the résumé with the CPF as 11 digits; the password typed before is not read.
    login("714.287.938-60", "qualquer", true);
    EXPECT_TRUE(mostra("página do currículo: 71428793860")) << b.ultima.body;
}

TEST_F(PortalCandidatoDb, TheLookupOfRegisteredCpfsCountsAgainstTheAddress)
{
    b.peer = "192.0.2.10";
    entrarNoPortal();
    b.evento("RDBNAOCADASTRADO", {{"cadastros", "RDBNAOCADASTRADO"}});
    for (size_t i = 0; i < TTentativasLogin::LIMITE_ENDERECO; ++i)
        login("529.982.247-25", "", true);
    EXPECT_TRUE(alerta("O CPF já está cadastrado!"));
    login("529.982.247-25", "", true);
    EXPECT_TRUE(alerta(MSG_MUITAS_TENTATIVAS));
    EXPECT_FALSE(alerta("O CPF já está cadastrado!"));
}

TEST_F(PortalCandidatoDb, ThePrintedCandidateLogsInSeesHisProcessesAndEnrolsWithAReferral)
{
    entrarComo("529.982.247-25", "Senha@123");
    ASSERT_TRUE(mostra("Operador de empilhadeira")) << b.ultima.body;
    EXPECT_FALSE(mostra("Processo encerrado"));
    EXPECT_TRUE(mostra("Processos ativos")) << "o menu com o contador";
    EXPECT_TRUE(mostra("529.982.247-25"));
    const std::string processo = link_grade::linkQueContem(b.ultima.body, "Operador de empilhadeira");
    ASSERT_FALSE(processo.empty()) << b.ultima.body;
    b.evento(processo);
    ASSERT_TRUE(mostra("Inscrever-se no processo")) << b.ultima.body;
    // The observation is data: escaped, its line breaks kept.
    EXPECT_TRUE(mostra("Linha um\nLinha &lt;dois&gt;")) << b.ultima.body;
    b.evento("LNKPARTICIPARPROCESSO");
    ASSERT_TRUE(mostra("TXTINDICACAO")) << b.ultima.body;
    // The box takes 70 characters; a longer name posted is refused, not cut, and nothing is written.
    b.evento("LNKPARTICIPARPROCESSO", {{"TXTINDICACAO", std::string(71, 'M')}});
    EXPECT_TRUE(alerta("O nome de quem indicou excede o limite de 70 caracteres")) << b.ultima.body;
    EXPECT_TRUE(mostra("TXTINDICACAO"));
    EXPECT_EQ(valor("select count(*) from cand_processos"), "0");
    b.evento("LNKPARTICIPARPROCESSO", {{"TXTINDICACAO", "  Maria Indicadora "}});
    EXPECT_TRUE(alerta("Inscrição realizada com sucesso!")) << b.ultima.body;
    EXPECT_TRUE(mostra("Você já está inscrito neste processo. Sua inscrição foi realizada em: ")) << b.ultima.body;
    EXPECT_FALSE(mostra("Inscrever-se no processo"));
    EXPECT_EQ(valor("select count(*) || '/' || max(nomeIndicacao) || '/' || max(formaInscricao) from cand_processos"),
              "1/Maria Indicadora/C");
    // "Voltar" returns to the home it came from.
    b.evento("LNKVOLTAR");
    EXPECT_TRUE(mostra("Processos seletivos abertos")) << b.ultima.body;
}

// An employee address opened by a logged-in candidate shows the employee login; his own address leaves it.
TEST_F(PortalCandidatoDb, ACandidateWhoOpensAnEmployeeAddressStaysACandidate)
{
    entrarComo("529.982.247-25", "Senha@123");
    ASSERT_TRUE(mostra("Processos seletivos abertos")) << b.ultima.body;
    b.abrir("/colab/");
    ASSERT_TRUE(mostra("TXTUSUARIOCOLABORADOR")) << b.ultima.body;
    b.abrir("/cand/");
    EXPECT_FALSE(mostra("TXTUSUARIOCOLABORADOR")) << b.ultima.body;
    EXPECT_TRUE(mostra("Processos seletivos abertos")) << b.ultima.body;
    b.abrir("/");
    EXPECT_TRUE(mostra("Processos seletivos abertos")) << b.ultima.body;
}

TEST_F(PortalCandidatoDb, AShortcutOpenedLoggedOutReturnsAfterTheLoginAndABlankOneOpensTheHome)
{
    b.abrir("/cand/");
    ASSERT_TRUE(mostra("Digite o CPF")) << b.ultima.body;
    login("52998224725", "Senha@123");
    EXPECT_TRUE(mostra("window.location.assign(" + JavaScriptString("/cand/") + ")")) << b.ultima.body;
    b.abrir("/cand/");
    EXPECT_TRUE(mostra("Processos seletivos abertos")) << b.ultima.body;

    // A stored shortcut path made of blanks is no path: the login opens the home.
    registrarRotasTeste();
    NavegadorSessao sessao;
    sessao.executar([] {
        TUserSession* s = UserSession();
        ASSERT_NE(s, nullptr);
        gravarPathAtalho(*s, "   ");
        EXPECT_FALSE(irParaAtalhoPendente(*s));
    });
}

TEST_F(PortalCandidatoDb, ACandidateWhoseRowVanishedIsLoggedOutAtTheNextClick)
{
    entrarComo("529.982.247-25", "Senha@123");
    ASSERT_TRUE(mostra("Operador de empilhadeira")) << b.ultima.body;
    const std::string processo = link_grade::linkQueContem(b.ultima.body, "Operador de empilhadeira");
    conexao->Execute("delete from candidatos where id = 1");
    b.evento(processo);
    EXPECT_TRUE(alerta(kCandidatoPerdido)) << b.ultima.body;
    EXPECT_TRUE(mostra("Portal do Candidato"));
    EXPECT_FALSE(mostra("Inscrever-se no processo"));
}

TEST_F(PortalCandidatoDb, TheMenuDropsTheProcessEntryAndItsBadgeWhenTheViewDeniesIt)
{
    conexao->Execute("update portal_visao_acessos set acesso = '0' where rotina = 'processos_seletivos'");
    entrarComo("529.982.247-25", "Senha@123");
    ASSERT_TRUE(mostra("Home Candidato")) << b.ultima.body;
    EXPECT_FALSE(mostra("Processos ativos"));
    EXPECT_TRUE(mostra("Seleção"));
    EXPECT_TRUE(mostra("Meus processos"));
    // The résumé entry is there for an external candidate.
    EXPECT_TRUE(mostra("Editar currículo"));
}

} // namespace
