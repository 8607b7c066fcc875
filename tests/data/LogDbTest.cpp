#include "ApiUtil.h"
#include "CustomQuery.h"
#include "Log.h"
#include "ObservadorProcesso.h"
#include "Transacao.h"
#include "support/ServicosTeste.h"

#include <gtest/gtest.h>

namespace
{
class LogDb : public ServicosDb
{
protected:
    void SetUp() override
    {
        ServicosDb::SetUp();
        if (HasFatalFailure())
            return;
        contexto.maxNivel = {"ana", "Ana Lima", 7};
    }

    std::unique_ptr<TExADOQuery> consulta(const std::string& texto)
    {
        auto q = std::make_unique<TExADOQuery>();
        q->setSQL(texto);
        q->Open();
        return q;
    }

    // "operacao tabela chave usuario" of each occurrence, in order.
    std::vector<std::string> ocorrencias()
    {
        const TPgResult r = c->executar("select operacao || ' ' || coalesce(tabela, '') || ' ' || coalesce(chave, '') "
                                        "|| ' ' || coalesce(usuario, '') from log_ocorrencias order by id");
        std::vector<std::string> linhas;
        for (int i = 0; i < r.linhas(); ++i)
            linhas.push_back(r.valor(i, 0));
        return linhas;
    }

    // "campo: antigo -> novo" of the last occurrence's details, NULL shown as "-".
    std::vector<std::string> detalhes()
    {
        const TPgResult r = c->executar("select campo || ': ' || coalesce(valorAntigo, '-') || ' -> ' || "
                                        "coalesce(valorNovo, '-') from log_detalhes "
                                        "where idLog = (select max(id) from log_ocorrencias) order by id");
        std::vector<std::string> linhas;
        for (int i = 0; i < r.linhas(); ++i)
            linhas.push_back(r.valor(i, 0));
        return linhas;
    }
};

using Linhas = std::vector<std::string>;
} // namespace

TEST_F(LogDb, InclusaoAlteracaoEExclusaoDeUmaConsultaLigada)
{
    auto q = consulta("select * from pessoas");
    int antesDoLog = 0;
    q->BeforePost.add([&](TDataSet&) { ++antesDoLog; });
    TLog log(q.get(), "", "TWebCadastroPessoa");

    const std::string longo(300, 'x');
    q->Append();
    q->FieldByName("nome").setAsString("Joana d'Arc");
    q->FieldByName("apelido").setAsString("   ");
    q->FieldByName("observacao").setAsString(longo);
    q->FieldByName("foto").setAsString("binário");
    q->Post();
    const std::string id = q->FieldByName("id").AsString();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(ocorrencias(), Linhas{"INC pessoas " + id + " Ana Lima"});
    // Blank and blob fields are left out; apostrophes stay; long values are cut to 252 characters and "...".
    EXPECT_EQ(detalhes(), (Linhas{"nome: - -> Joana d'Arc", "observacao: - -> " + std::string(252, 'x') + "..."}));
    EXPECT_EQ(valor("select sistema || ' ' || versao || ' ' || formulario from log_ocorrencias"),
              "Quorinax 19.2.1 TWebCadastroPessoa");

    // An edit that changes nothing writes nothing.
    q->Edit();
    q->FieldByName("nome").setAsString("Joana d'Arc");
    q->Post();
    EXPECT_EQ(ocorrencias().size(), 1u);

    q->Edit();
    q->FieldByName("nome").setAsString("Joana Darc");
    q->FieldByName("foto").setAsString("outra");
    q->Post();
    EXPECT_EQ(ocorrencias().back(), "ALT pessoas " + id + " Ana Lima");
    EXPECT_EQ(detalhes(), Linhas{"nome: Joana d'Arc -> Joana Darc"});

    q->Delete();
    EXPECT_EQ(ocorrencias().back(), "EXC pessoas " + id + " Ana Lima");
    EXPECT_EQ(detalhes(), (Linhas{"id: " + id + " -> -", "nome: Joana Darc -> -", "apelido:     -> -",
                                  "observacao: " + std::string(252, 'x') + "... -> -", "foto: outra -> -"}));

    // The same query goes on being classified: a delete, then an insert.
    q->Append();
    q->FieldByName("nome").setAsString("Bia");
    q->Post();
    EXPECT_EQ(ocorrencias().back().rfind("INC pessoas ", 0), 0u);
    EXPECT_EQ(detalhes(), Linhas{"nome: - -> Bia"});

    // The handler the query had still runs first.
    EXPECT_EQ(antesDoLog, 4);

    // The server's own name and address, never the browser's.
    EXPECT_EQ(valor("select count(*) from log_ocorrencias where maquina = '" + getNomeComputador() +
                    "' and ip ~ '^[0-9]{1,3}(\\.[0-9]{1,3}){3}$'"),
              "4");
}

TEST_F(LogDb, EventosDaConsultaVoltamQuandoOLogSai)
{
    auto q = consulta("select * from pessoas");
    int depois = 0;
    q->AfterPost.add([&](TDataSet&) { ++depois; });
    {
        TLog log(q.get(), "", "Tela");
        q->Append();
        q->FieldByName("nome").setAsString("Ana");
        q->Post();
        EXPECT_EQ(depois, 1);
    }
    q->Append();
    q->FieldByName("nome").setAsString("Bia");
    q->Post();
    EXPECT_EQ(depois, 2);
    EXPECT_EQ(ocorrencias().size(), 1u);
}

TEST_F(LogDb, MatriculaEEventoSempreVaoParaOLog)
{
    sql("insert into fp_lancamentos (matricula, Evento, valor) values ('00123', 45, 10)");
    auto q = consulta("select * from fp_lancamentos");
    TLog log(q.get(), " ", "Lancamentos");
    q->Edit();
    q->FieldByName("valor").setAsCurrency(Currency::fromDouble(10));
    q->Post();
    EXPECT_EQ(ocorrencias(), Linhas{"ALT fp_lancamentos 1 Ana Lima"});
    EXPECT_EQ(detalhes(), (Linhas{"matricula: 00123 -> 00123", "evento: 45 -> 45"}));
}

TEST_F(LogDb, TabelaVemDoCatalogoENaoDoPrimeiroFrom)
{
    auto q = consulta("select p.* from (select 1 as um) from_primeiro, pessoas p");
    TLog log(q.get(), "", "Tela");
    q->Append();
    q->FieldByName("nome").setAsString("Ana");
    q->Post();
    EXPECT_EQ(ocorrencias().front().substr(0, 12), "INC pessoas ");
}

TEST_F(LogDb, OperacaoDadaNaCriacao)
{
    auto q = consulta("select * from pessoas");
    TLog log(q.get(), "Importação", "Tela");
    for (const char* nome : {"Ana", "Bia"})
    {
        q->Append();
        q->FieldByName("nome").setAsString(nome);
        q->Post();
    }
    // Neither "INC", "ALT" nor "EXC": the occurrence alone, at every post.
    EXPECT_EQ(ocorrencias().size(), 2u);
    EXPECT_EQ(ocorrencias().back().rfind("Importação pessoas ", 0), 0u);
    EXPECT_TRUE(detalhes().empty());
}

TEST_F(LogDb, OcorrenciaExplicita)
{
    TLog log("EXC", "TLancamentoJustificativa", "pt_justificativas", "15");
    log.addDetalhe("", "", "");
    log.addDetalhe(std::string(70, 'c'), "Ana d'Ávila", "Justif.: Atestado");
    EXPECT_EQ(log.getQtdOcorrencias(), 1);
    size_t instrucoes = 0;
    // The statements that write the log (the pool may check its connection first).
    setObservadorInstrucoesProcesso([&instrucoes](const std::string& sql, int, const char* const*, bool) {
        instrucoes += sql.find("log_") != std::string::npos;
    });
    const bool gravou = log.gravarOcorrencias();
    setObservadorInstrucoesProcesso(nullptr);
    ASSERT_TRUE(gravou);
    EXPECT_EQ(instrucoes, 1u) << "the occurrence and its lines in one statement";
    EXPECT_EQ(log.getQtdOcorrencias(), 0);
    EXPECT_EQ(ocorrencias(), Linhas{"EXC pt_justificativas 15 7"});
    EXPECT_EQ(detalhes(), Linhas{std::string(64, 'c') + ": Ana d'Ávila -> Justif.: Atestado"});

    // Nobody logged in, on the caller's connection.
    contexto.maxNivel = {};
    TLog login("Login", "Acesso ao Portal KV9", "", "");
    login.addDetalheHoraOcorrencia("Data de login");
    ASSERT_TRUE(login.gravarOcorrencias(c.get()));
    EXPECT_EQ(ocorrencias().back(), "Login   ");
    EXPECT_EQ(valor("select count(*) from log_detalhes d join log_ocorrencias o on o.id = d.idlog where d.campo = "
                    "'Data de login' and d.valorNovo = to_char(o.dataHora, 'DD/MM/YYYY HH24:MI:SS')"),
              "1")
        << "the line of the occurrence's time holds the time the database gave it";
}

TEST_F(LogDb, SenhasETokensNuncaVaoParaOLog)
{
    auto q = consulta("select * from acessos");
    TLog log(q.get(), "", "TWebAlteraSenha");
    q->Append();
    q->FieldByName("login").setAsString("ana");
    q->FieldByName("portal_senha").setAsString("segredo1");
    q->Post();
    const std::string id = q->FieldByName("id").AsString();
    EXPECT_EQ(detalhes(), (Linhas{"login: - -> ana", "portal_senha: - -> ***"}));
    q->Edit();
    q->FieldByName("portal_senha").setAsString("segredo2");
    q->Post();
    EXPECT_EQ(detalhes(), Linhas{"portal_senha: *** -> ***"});
    q->Delete();
    EXPECT_EQ(detalhes(), (Linhas{"id: " + id + " -> -", "login: ana -> -", "portal_senha: *** -> -"}));

    TLog explicito("ALT", "TWebConfiguracoes", "configuracoes", "1");
    explicito.addDetalhe("SMTP_senha", "antiga", "nova");
    explicito.addDetalhe("pluxee_token", "", "abc");
    ASSERT_TRUE(explicito.gravarOcorrencias());
    EXPECT_EQ(detalhes(), (Linhas{"SMTP_senha: *** -> ***", "pluxee_token: - -> ***"}));
    EXPECT_EQ(valor("select count(*) from log_detalhes where valorAntigo like 'segredo%' or valorNovo like "
                    "'segredo%' or valorNovo in ('nova', 'abc')"),
              "0");
}

TEST_F(LogDb, FalhaNaOcorrenciaExplicitaChegaAoChamador)
{
    TLog log("ALT", "Tela", "pessoas", "1");
    log.addDetalhe("nome", "a", "b");
    log.addDetalhe("observacao", "", std::string(300, 'y'));
    EXPECT_FALSE(log.gravarOcorrencias());
    EXPECT_NE(log.getMensagemErro().find("255"), std::string::npos) << log.getMensagemErro();
    // What was written stays.
    EXPECT_EQ(ocorrencias().size(), 1u);
    EXPECT_EQ(detalhes(), Linhas{"nome: a -> b"});

    // Inside the caller's transaction the caller hears the line's own reason, not that its transaction is lost.
    {
        TTransacao transacao(*c);
        TLog emTransacao("ALT", "Tela", "pessoas", "2");
        emTransacao.addDetalhe("observacao", "", std::string(300, 'y'));
        EXPECT_FALSE(emTransacao.gravarOcorrencias(c.get()));
        EXPECT_NE(emTransacao.getMensagemErro().find("255"), std::string::npos) << emTransacao.getMensagemErro();
    }
    EXPECT_EQ(ocorrencias().size(), 1u);
}
