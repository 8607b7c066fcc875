// The manager's justification page on the demo company as the browser drives it: a member's absent day opened as the
// mirror pages open it, a launch with a remark that recalculates the day, the refusals with their headings, the
// manager's own justifications against another manager's, and nothing done for a person outside his teams.
#include "IWApplication.h"
#include "IWHTMLTag.h"
#include "LinkGrade.h"
#include "support/JustificativasDiaDb.h"
#include "support/PaginaPontoDb.h"
#include "uCalculoPonto.h"
#include "uDemo.h"
#include "uPoolConexao.h"
#include "wHomeGestorJustificativaPonto.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{

constexpr int kGestor = 3;

// Manager 3 of the demo (loaded for 15/03/2024) and a member of his team on office hours who missed a whole weekday
// of early March; the member's March is calculated before each test, as the mirror pages would show it.
class JustificativaPontoDb : public PaginaPontoDb
{
protected:
    void SetUp() override
    {
        PaginaPontoDb::SetUp();
        if (HasFatalFailure())
            return;
        TOpcoesDemo opcoes;
        opcoes.hoje = EncodeDate(2024, 3, 15);
        carregarDemo(*conexao, opcoes);
        // No daily limit here: the tests launch whole days.
        conexao->Execute("update portal_configuracao set qtdHorasJustificativas = null, justificarGestor = '0'");
        const TDiaSemBatidaDemo escolhido = diaSemBatidaDemo(*conexao);
        ASSERT_GT(escolhido.membro, 0);
        membro = escolhido.membro;
        dia = escolhido.dia;
        diaTexto = dia.substr(8, 2) + "/" + dia.substr(5, 2) + "/" + dia.substr(0, 4);
        periodo = escolhido.periodo;
        abono = um("select id from pt_tabela_justificativas where acaojustificativa = 'A' order by id limit 1");
        loginTeste() = {kGestor,
                        um("select nome from pessoas where id = 3"),
                        um("select cpf from pessoas where id = 3"),
                        {"espelho_ponto_equipe"}};
        NavegadorSessao b = entrar("gestor");
        b.executar([this] {
            TConexaoLease c = wPoolConexao().obter(false);
            TCalculoPonto calculo(*c, periodo, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
            calculo.setColaborador(membro);
            calculo.setIndividual(true);
            calculo.SetForcarPeriodoAtual(false);
            calculo.processar();
        });
        ASSERT_EQ(falta(), "08:00");
    }

    // The page on a person's day, handed over as the team mirror hands it.
    std::string abrirDia(NavegadorSessao& b, int pessoa)
    {
        EXPECT_EQ(b.abrir("TWebHomeGestorJustificativaPonto"), "aberta");
        b.executar([&] {
            auto* pagina = dynamic_cast<TWebHomeGestorJustificativaPonto*>(WebApplication()->ActiveForm());
            ASSERT_NE(pagina, nullptr);
            pagina->setParametros(periodo, pessoa, "", EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31),
                                  StrToDate(diaTexto), false);
        });
        return b.get();
    }
    // The option value of the type in the page's list.
    static std::string opcao(const std::string& pagina, const std::string& nome)
    {
        std::smatch m;
        EXPECT_TRUE(std::regex_search(pagina, m, std::regex("<option value=\"([0-9]+)\"[^>]*>" + nome + "</option>")))
            << nome;
        return m.size() > 1 ? m[1].str() : std::string("-1");
    }
    std::string lancar(NavegadorSessao& b, const std::string& pagina,
                       const std::vector<std::pair<std::string, std::string>>& campos)
    {
        return depoisDe(b, b.evento("LNKLANCAR", "click", campos, pagina));
    }
    // The grid link of that caption in the row that shows the remark, with whether it is disabled.
    static std::pair<std::string, bool> linkDaLinha(const std::string& pagina, const std::string& observacao,
                                                    const std::string& caption)
    {
        const size_t linha = pagina.find(observacao);
        if (linha == std::string::npos)
            return {};
        const std::string resto = pagina.substr(linha, pagina.find("</tr>", linha) - linha);
        const std::string link = link_grade::linkQueContem(resto, caption);
        if (link.empty())
            return {};
        return {link, link_grade::aberturaDoLink(resto, link).find("disabled") != std::string::npos};
    }

    std::string doDia(const std::string& expressao, const std::string& tabela = "pt_espelhoponto",
                      const std::string& coluna = "dataponto")
    {
        return textoDoDia(*conexao, membro, dia, expressao, tabela, coluna);
    }
    std::string justificativas() { return justificativasDoDia(*conexao, membro, dia); }
    std::string falta() { return doDia("coalesce(to_char(qtdhorasfalta, 'HH24:MI'), '-')"); }
    void inserirJustificativa(int id, int gestor, const std::string& horas, const std::string& observacao)
    {
        conexao->Execute("insert into pt_justificativas (id, idpessoa, idjustificativa, idpessoaorigem, "
                         "dataespelhoponto, datacadastro, qtdhorasabonofalta, qtdhorasabonofaltacoeficiente, "
                         "observacao) values (" +
                         std::to_string(id) + ", " + std::to_string(membro) + ", " + abono + ", " +
                         std::to_string(gestor) + ", '" + dia + "', '2024-03-15', '1899-12-30 " + horas +
                         "', '1899-12-30 " + horas + "', '" + observacao + "')");
    }
    // Two people outside manager 3's teams become a manager and his member.
    std::pair<std::string, std::string> outraEquipe()
    {
        const TPgResult r = conexao->executar(
            "select p.id from pessoas p where p.tipoPessoa = 'F' and p.inativo = '0' and p.id <> 3 and not exists "
            "(select 1 from equipes_v e where e.id = p.id and e.idgestor = 3) order by p.id limit 2");
        EXPECT_EQ(r.linhas(), 2);
        if (r.linhas() < 2)
            return {};
        conexao->Execute("insert into gpe_equipes (id, codigo, nome) values (990, '990', 'Outra equipe')");
        conexao->Execute("insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (" +
                         std::string(r.valor(0, 0)) + ", 990, 0)");
        conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (" + std::string(r.valor(1, 0)) +
                         ", 990)");
        return {r.valor(0, 0), r.valor(1, 0)};
    }
    static bool diaEscolhido(const std::string& pagina, const std::string& diaTexto)
    {
        return std::regex_search(pagina, std::regex("<option value=\"[0-9]+\" selected>" + diaTexto));
    }
    static bool alerta(const std::string& pagina, const std::string& mensagem)
    {
        return pagina.find("qx.mensagem(" + JavaScriptString(mensagem) + ",") != std::string::npos;
    }

    int membro = 0, periodo = 0;
    std::string dia, diaTexto, abono;
};

TEST_F(JustificativaPontoDb, ALaunchWithARemarkRecalculatesTheDayAndShowsItJustified)
{
    NavegadorSessao b = entrar("gestor");
    std::string pagina = abrirDia(b, membro);
    EXPECT_TRUE(diaEscolhido(pagina, diaTexto)) << pagina;
    EXPECT_NE(pagina.find("fieldsetControl(\"lancamentoSemInformacao\")"), std::string::npos);
    EXPECT_EQ(pagina.find("Justificado"), std::string::npos);
    // The day opens with the caption the page is created with; a launch, which clears the fields, reads "Nenhum...".
    EXPECT_NE(pagina.find("<em>Nenhuma...</em>"), std::string::npos) << pagina;

    const std::string tipo = opcao(pagina, "Atestado médico");
    pagina = depoisDe(b, b.evento("CMBJUSTIFICATIVAS", "change", {{"CMBJUSTIFICATIVAS", tipo}}, pagina));
    EXPECT_NE(pagina.find("<em>Abono</em>"), std::string::npos);
    EXPECT_NE(pagina.find("name=\"TXTQTDHORASREAIS\" value=\"08:00\""), std::string::npos) << pagina;

    // Typing answers with the two fields' values only: the weighted one stays empty until the fifth character.
    const auto tecla = [&](const std::string& texto) {
        return b
            .evento("TXTQTDHORASREAIS", "keypress",
                    {{"qx_async", "1"}, {"TXTQTDHORASREAIS", texto}, {"CMBJUSTIFICATIVAS", tipo}}, pagina)
            .body;
    };
    EXPECT_EQ(tecla("04:3_"), "{\"script\":\"qx.valor(\\\"TXTQTDHORASCOEFICIENTE\\\", \\\"\\\");\\n\"}");
    EXPECT_EQ(tecla("04:30"), "{\"script\":\"qx.valor(\\\"TXTQTDHORASREAIS\\\", \\\"04:30\\\");\\nqx.valor("
                              "\\\"TXTQTDHORASCOEFICIENTE\\\", \\\"04:30\\\");\\n\"}");

    pagina = lancar(b, pagina,
                    {{"CMBJUSTIFICATIVAS", tipo},
                     {"TXTQTDHORASREAIS", "08:00"},
                     {"TXTQTDHORASCOEFICIENTE", "08:00"},
                     {"TXTOBSERVACAO", "Atestado de consulta"}});
    EXPECT_EQ(pagina.find("qx.mensagem("), std::string::npos) << pagina;
    EXPECT_EQ(justificativas(), "08:00/08:00/3/Atestado de consulta");
    EXPECT_EQ(falta(), "-") << "the day is recalculated";
    EXPECT_NE(pagina.find("Justificado"), std::string::npos);
    EXPECT_NE(pagina.find("Atestado de consulta"), std::string::npos);
    EXPECT_EQ(pagina.find("fieldsetControl(\"lancamentoSemInformacao\")"), std::string::npos);
    // The fields are clear for the next launch.
    EXPECT_NE(pagina.find("name=\"TXTOBSERVACAO\" value=\"\""), std::string::npos);
    EXPECT_NE(pagina.find("<em>Nenhum...</em>"), std::string::npos);
    EXPECT_EQ(um("select count(*) from controle_processamento"), "0");
}

TEST_F(JustificativaPontoDb, ARefusedLaunchNamesItsMessagesUnderOneHeadingAndWritesNothing)
{
    NavegadorSessao b = entrar("gestor");
    const std::string pagina = abrirDia(b, membro);
    const std::string tipo = opcao(pagina, "Atestado médico");
    const struct
    {
        std::vector<std::pair<std::string, std::string>> campos;
        const char* mensagem;
    } casos[] = {
        {{{"CMBJUSTIFICATIVAS", tipo}, {"TXTQTDHORASREAIS", "01:00"}, {"TXTQTDHORASCOEFICIENTE", "01:00"}},
         "O seguinte erro foi encontrado: \nA observação não foi informada;\n"},
        // The list emptied without its change event reaching the server launches no type either.
        {{{"CMBJUSTIFICATIVAS", "-1"}, {"TXTOBSERVACAO", "Sem tipo"}},
         "O seguinte erro foi encontrado: \nJustificativa não informada;\n"},
        {{{"CMBJUSTIFICATIVAS", "-1"}, {"TXTOBSERVACAO", ""}},
         "Erros foram encontrados: \nJustificativa não informada;\nA observação não foi informada;\n"},
    };
    for (const auto& c : casos)
    {
        SCOPED_TRACE(c.mensagem);
        std::string atual = b.get();
        if (c.campos.front().second != "-1")
            atual = depoisDe(b, b.evento("CMBJUSTIFICATIVAS", "change", {c.campos.front()}, atual));
        const std::string depois = lancar(b, atual, c.campos);
        EXPECT_TRUE(alerta(depois, c.mensagem)) << depois;
    }
    EXPECT_EQ(justificativas(), "");
    EXPECT_EQ(falta(), "08:00");
}

TEST_F(JustificativaPontoDb, AClosedPeriodRefusesTheLaunchOnTheServer)
{
    NavegadorSessao b = entrar("gestor");
    std::string pagina = abrirDia(b, membro);
    const std::string tipo = opcao(pagina, "Atestado médico");
    pagina = depoisDe(b, b.evento("CMBJUSTIFICATIVAS", "change", {{"CMBJUSTIFICATIVAS", tipo}}, pagina));
    // Closed after the page showed the day.
    conexao->Execute("update pt_periodos set fechado = '1' where id = " + std::to_string(periodo));
    pagina = lancar(b, pagina,
                    {{"CMBJUSTIFICATIVAS", tipo},
                     {"TXTQTDHORASREAIS", "08:00"},
                     {"TXTQTDHORASCOEFICIENTE", "08:00"},
                     {"TXTOBSERVACAO", "Atestado"}});
    EXPECT_TRUE(alerta(pagina, "O seguinte erro foi encontrado: \nO período de ponto do dia " + diaTexto +
                                   " está fechado ou bloqueado para o colaborador;\n"))
        << pagina;
    EXPECT_EQ(justificativas(), "");
}

TEST_F(JustificativaPontoDb, OnlyTheManagersOwnJustificationsCanBeEditedOrDeleted)
{
    // Another manager excused an hour of the day before.
    const std::string outro = outraEquipe().first;
    ASSERT_FALSE(outro.empty());
    inserirJustificativa(900001, std::stoi(outro), "01:00", "Lançada por outro gestor");
    inserirJustificativa(900002, kGestor, "02:00", "Lançada por mim");
    NavegadorSessao b = entrar("gestor");
    std::string pagina = abrirDia(b, membro);

    const auto [editarOutro, editarOutroDesligado] = linkDaLinha(pagina, "Lançada por outro gestor", "Editar");
    const auto [excluirOutro, excluirOutroDesligado] = linkDaLinha(pagina, "Lançada por outro gestor", "Excluir");
    const auto [editarMeu, editarMeuDesligado] = linkDaLinha(pagina, "Lançada por mim", "Editar");
    ASSERT_FALSE(editarOutro.empty() || excluirOutro.empty() || editarMeu.empty()) << pagina;
    EXPECT_TRUE(editarOutroDesligado);
    EXPECT_TRUE(excluirOutroDesligado);
    EXPECT_FALSE(editarMeuDesligado);
    EXPECT_NE(pagina.find("\"confirm\":\"Confirma apagar esta justificativa?\""), std::string::npos);

    // Forged clicks on the disabled links change nothing.
    pagina = depoisDe(b, b.evento(excluirOutro, "click", {}, pagina));
    pagina = depoisDe(b, b.evento(editarOutro, "click", {}, pagina));
    EXPECT_EQ(pagina.find("name=\"TXTOBSERVACAO\" value=\"Lançada por outro gestor\""), std::string::npos);
    EXPECT_EQ(justificativas(), "01:00/01:00/" + outro + "/Lançada por outro gestor 02:00/02:00/3/Lançada por mim");

    // The own one is edited in place (every render names the grid's links anew).
    pagina = depoisDe(b, b.evento(linkDaLinha(pagina, "Lançada por mim", "Editar").first, "click", {}, pagina));
    EXPECT_NE(pagina.find("name=\"TXTOBSERVACAO\" value=\"Lançada por mim\""), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("Salvar"), std::string::npos);
    const std::string tipo = opcao(pagina, "Atestado médico");
    pagina = lancar(b, pagina,
                    {{"CMBJUSTIFICATIVAS", tipo},
                     {"TXTQTDHORASREAIS", "03:00"},
                     {"TXTQTDHORASCOEFICIENTE", "03:00"},
                     {"TXTOBSERVACAO", "Corrigida por mim"}});
    EXPECT_EQ(pagina.find("qx.mensagem("), std::string::npos) << pagina;
    EXPECT_EQ(justificativas(), "01:00/01:00/" + outro + "/Lançada por outro gestor 03:00/03:00/3/Corrigida por mim");
    EXPECT_EQ(falta(), "04:00");

    // And deleted; the other manager's stays.
    const auto [excluirMeu, excluirMeuDesligado] = linkDaLinha(pagina, "Corrigida por mim", "Excluir");
    ASSERT_FALSE(excluirMeu.empty()) << pagina;
    EXPECT_FALSE(excluirMeuDesligado);
    pagina = depoisDe(b, b.evento(excluirMeu, "click", {}, pagina));
    EXPECT_EQ(pagina.find("qx.mensagem("), std::string::npos) << pagina;
    EXPECT_EQ(justificativas(), "01:00/01:00/" + outro + "/Lançada por outro gestor");
    EXPECT_EQ(falta(), "07:00");
}

TEST_F(JustificativaPontoDb, NobodyOutsideTheManagersTeamsIsShownOrJustified)
{
    const std::string estranho = outraEquipe().second;
    ASSERT_FALSE(estranho.empty());
    const std::string linhas = um("select count(*) from pt_justificativas");
    NavegadorSessao b = entrar("gestor");
    std::string pagina = abrirDia(b, std::stoi(estranho));
    EXPECT_EQ(pagina.find(um("select nome from pessoas where id = " + estranho)), std::string::npos);
    EXPECT_FALSE(diaEscolhido(pagina, diaTexto));
    pagina = lancar(b, pagina, {{"TXTOBSERVACAO", "Forjada"}});
    EXPECT_TRUE(alerta(pagina, "Escolha o colaborador e o dia a justificar.")) << pagina;
    // A member index the list never offered chooses nobody.
    pagina = depoisDe(b, b.evento("CMBPESSOAS", "change", {{"CMBPESSOAS", "999"}}, pagina));
    pagina = lancar(b, pagina, {{"TXTOBSERVACAO", "Forjada"}});
    EXPECT_EQ(um("select count(*) from pt_justificativas"), linhas);

    // The manager himself, while the setting does not let managers justify their own days: not chosen, not launched.
    pagina = abrirDia(b, 3);
    EXPECT_FALSE(diaEscolhido(pagina, diaTexto));
    pagina = lancar(b, pagina, {{"TXTOBSERVACAO", "Para si"}});
    EXPECT_EQ(um("select count(*) from pt_justificativas"), linhas);

    // The member's page refuses every event once he has left the manager's teams.
    pagina = abrirDia(b, membro);
    conexao->Execute("delete from gpe_equipes_pessoas where idpessoa = " + std::to_string(membro));
    pagina = lancar(b, pagina,
                    {{"CMBJUSTIFICATIVAS", opcao(pagina, "Atestado médico")},
                     {"TXTQTDHORASREAIS", "08:00"},
                     {"TXTQTDHORASCOEFICIENTE", "08:00"},
                     {"TXTOBSERVACAO", "Depois de sair da equipe"}});
    EXPECT_TRUE(alerta(pagina, "Você não tem permissão para acessar essa funcionalidade")) << pagina;
    EXPECT_EQ(um("select count(*) from pt_justificativas"), linhas);

    // Either opening page's access point lets a manager in; another point alone does not.
    const struct
    {
        const char* ponto;
        bool abre;
    } pontos[] = {{"irregularidades_equipe", true}, {"espelho_ponto_equipe", true}, {"perfil_equipe_gestor", false}};
    for (const auto& p : pontos)
    {
        loginTeste().pontos = {p.ponto};
        NavegadorSessao s = entrar("gestor");
        EXPECT_EQ(s.abrir("TWebHomeGestorJustificativaPonto") == "aberta", p.abre) << p.ponto;
    }
}

} // namespace
