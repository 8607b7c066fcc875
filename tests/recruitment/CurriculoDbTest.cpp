// The résumé wizard's frame and its personal-data, address, profile, availability and attachment steps.
#include "../platform/image/support/ImagensTeste.h"
#include "CustomQuery.h"
#include "FilaDecodificacao.h"
#include "IWPrivateFile.h"
#include "IWApplication.h"
#include "PdfTeste.h"
#include "support/CurriculoDb.h"
#include "support/NavegadorTeste.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoTeste.h"
#include "Texto.h"
#include "uAlterarSenha.h"
#include "uEncrypt.h"
#include "uCurriculoCandidato.h"
#include "uListaPasso.h"
#include "uTokenSenha.h"
#include "wCadastroCandidato.h"
#include "wLembrarSenha.h"
#include "wPaginasRecrutamento.h"
#include "wTentativasLogin.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <future>
#include <regex>
#include <thread>
#include <utility>

namespace
{

TEST_F(CurriculoDb, ANewcomerRegistersAndConcludesLoggedInAndLaterSavesStampTheChange)
{
    permitir({"cadastro_Endereco_contato"});
    entrarNoPortal();
    login("111.444.777-35", "", true);
    ASSERT_EQ(pagina(), "DadosPessoais") << b.ultima.body;
    EXPECT_TRUE(mostra("value=\"11144477735\""));
    // Nothing is written before the step is valid.
    b.evento("LNKCONTINUAR", {{"TXTNOME", "ANA NOVA"}, {"TXTEMAILPESSOA", "ana@casa.example"}});
    EXPECT_TRUE(alerta("Você deve definir uma senha")) << b.ultima.body;
    EXPECT_EQ(valor("select count(*) from candidatos where cpf = '11144477735'"), "0");

    b.evento("LNKCONTINUAR", {{"TXTNOME", "ANA NOVA"},
                              {"TXTEMAILPESSOA", "ana@casa.example"},
                              {"TXTSENHA", "Nova@123"},
                              {"TXTCONFIRMARSENHA", "Nova@123"}});
    EXPECT_EQ(pagina(), "Endereco") << b.ultima.body;
    EXPECT_EQ(valor("select nome || '|' || dataCadastro::date::text || '|' || status || '|' || formaInscricao || '|' || "
                    "dataAlteracao::date::text from candidatos where cpf = '11144477735'"),
              "ANA NOVA|" + valor("select current_date::text") + "|B|W|" + valor("select current_date::text"));
    EXPECT_EQ(valor("select portal_senha from candidatos where cpf = '11144477735'"), embaralhar("Nova@123"));

    // The address is the last step: "Concluir" logs the newcomer in and opens the home.
    EXPECT_TRUE(mostra("Concluir"));
    b.evento("LNKCONTINUAR", {{"TXTCEP", "80010-000"}});
    EXPECT_TRUE(alerta("Cadastro realizado com sucesso.")) << b.ultima.body;
    EXPECT_EQ(valor("select count(*) from candidatos where cpf = '11144477735'"), "1");
    EXPECT_EQ(valor("select end_cep from candidatos where cpf = '11144477735'"), "80010000");
    // Logged in now: the shortcut opens his own row to edit.
    conexao->Execute("update candidatos set dataAlteracao = '2026-01-01' where cpf = '11144477735'");
    b.abrir("/cand/curriculo/");
    ASSERT_EQ(pagina(), "DadosPessoais");
    EXPECT_TRUE(mostra("value=\"ANA NOVA\""));
    b.evento("LNKCONTINUAR", {{"TXTNOME", "ANA NOVA"}, {"TXTEMAILPESSOA", "ana@casa.example"}});
    EXPECT_EQ(valor("select dataAlteracao::date::text from candidatos where cpf = '11144477735'"),
              valor("select current_date::text"));
    // The empty password box kept the stored one.
    EXPECT_EQ(valor("select portal_senha from candidatos where cpf = '11144477735'"), embaralhar("Nova@123"));
}

// The session id a newcomer carried before his row existed stops working once the registration creates it.
TEST_F(CurriculoDb, ANewcomersRegistrationRenewsTheSessionIdWhenItCreatesHisRow)
{
    permitir({"cadastro_Endereco_contato"});
    entrarNoPortal();
    login("111.444.777-35", "", true);
    ASSERT_EQ(pagina(), "DadosPessoais") << b.ultima.body;
    const std::string antes = b.cookie;
    b.evento("LNKCONTINUAR", {{"TXTNOME", "ANA NOVA"},
                              {"TXTEMAILPESSOA", "ana@casa.example"},
                              {"TXTSENHA", "Nova@123"},
                              {"TXTCONFIRMARSENHA", "Nova@123"}});
    ASSERT_EQ(pagina(), "Endereco") << b.ultima.body;
    EXPECT_NE(b.cookie, antes);
    NavegadorTeste conhecido;
    conhecido.cookie = antes;
    conhecido.abrir("/cand/curriculo/");
    EXPECT_EQ(conhecido.ultima.body.find("ANA NOVA"), std::string::npos) << conhecido.ultima.body;
    EXPECT_EQ(conhecido.ultima.body.find("id=\"TXTLOGRADOURO"), std::string::npos);
    // The newcomer himself goes on where he was.
    b.evento("LNKCONTINUAR", {{"TXTCEP", "80010-000"}});
    EXPECT_TRUE(alerta("Cadastro realizado com sucesso.")) << b.ultima.body;
}

// A password changed on the personal-data step ends the candidate's other sessions, as a reset does; a save that
// leaves the password box empty ends none.
TEST_F(CurriculoDb, APasswordChangedOnThePersonalDataStepEndsHisOtherSessions)
{
    permitir({});
    entrarComo("529.982.247-25", "Senha@123");
    NavegadorTeste outra = std::exchange(b, NavegadorTeste{});
    outra.abrir("/cand/curriculo/");
    ASSERT_NE(outra.ultima.body.find("id=\"TXTNOME"), std::string::npos) << outra.ultima.body;

    editarJoao();
    proximoJoao();
    outra.abrir("/cand/curriculo/");
    EXPECT_NE(outra.ultima.body.find("id=\"TXTNOME"), std::string::npos) << "an untouched password ends nothing";

    b.abrir("/cand/curriculo/");
    b.evento("LNKCONTINUAR", {{"TXTNOME", "JOAO EXTERNO SILVA"},
                              {"TXTEMAILPESSOA", "joao@casa.example"},
                              {"TXTSENHA", "Outra@123"},
                              {"TXTCONFIRMARSENHA", "Outra@123"}});
    ASSERT_EQ(valor("select portal_senha from candidatos where id = 1"), embaralhar("Outra@123"));
    outra.abrir("/cand/curriculo/");
    EXPECT_EQ(outra.ultima.body.find("id=\"TXTNOME"), std::string::npos) << outra.ultima.body;
    EXPECT_NE(outra.ultima.body.find("id=\"TXTUSUARIOCANDIDATO"), std::string::npos) << outra.ultima.body;
    // The browser that changed it stays in.
    b.abrir("/cand/curriculo/");
    EXPECT_EQ(pagina(), "DadosPessoais") << b.ultima.body;
}

// The reset link's page refuses, as the résumé does, a password whose stored form does not fit the candidate's
// column, and leaves the link usable for a shorter one.
TEST_F(CurriculoDb, TheResetLinkRefusesACandidatePasswordTooLongForItsColumn)
{
    registrarLinkSenha();
    const std::string token = "0123456789abcdef0123456789abcdef";
    conexao->Execute("insert into portal_tokens_senha (digest, tipoUsuario, idUsuario, dataExpiracao, usado) values "
                     "(encode(sha256(convert_to('" +
                     token + "', 'UTF8')), 'hex'), 'CAN', 1, localtimestamp + interval '1 hour', '0')");
    b.abrir(std::string(scRaizSenha) + token);
    ASSERT_TRUE(mostra("Cadastrar nova senha")) << b.ultima.body;
    const std::string longa = "Abcdefgh@1234567890x";
    ASSERT_GT(Length(longa), maxCaracteresSenhaDoTipo("CAN"));
    b.evento("LNKSALVAR", {{"TXTSENHA", longa}, {"TXTCONFIRMARSENHA", longa}});
    EXPECT_TRUE(alerta("A senha deve ter no máximo 15 caracteres.")) << b.ultima.body;
    EXPECT_EQ(valor("select portal_senha from candidatos where id = 1"), embaralhar("Senha@123"));

    b.evento("LNKSALVAR", {{"TXTSENHA", "Curta@123"}, {"TXTCONFIRMARSENHA", "Curta@123"}});
    EXPECT_TRUE(alerta("Senha cadastrada com sucesso!")) << b.ultima.body;
    EXPECT_EQ(valor("select portal_senha from candidatos where id = 1"), embaralhar("Curta@123"));
}

TEST_F(CurriculoDb, ACpfRegisteredMeanwhileEndsTheRegistrationAndWritesNothing)
{
    entrarNoPortal();
    login("111.444.777-35", "", true);
    ASSERT_EQ(pagina(), "DadosPessoais");
    conexao->Execute("insert into candidatos (nome, cpf, dataCadastro, status, sinalizado) values "
                     "('OUTRA ABA', '11144477735', current_date, 'B', '0')");
    b.evento("LNKCONTINUAR", {{"TXTNOME", "ANA NOVA"},
                              {"TXTEMAILPESSOA", "ana@casa.example"},
                              {"TXTSENHA", "Nova@123"},
                              {"TXTCONFIRMARSENHA", "Nova@123"}});
    EXPECT_TRUE(alerta("O CPF já está cadastrado!")) << b.ultima.body;
    EXPECT_EQ(pagina(), "Entrada");
    EXPECT_EQ(valor("select string_agg(nome, ',') from candidatos where cpf = '11144477735'"), "OUTRA ABA");
    // The session no longer edits anything.
    b.abrir("/cand/curriculo/");
    EXPECT_NE(pagina(), "DadosPessoais");
}

// Which steps the view offers, and where "Próximo" and "Voltar" lead.
TEST_F(CurriculoDb, TheStepListFollowsTheView)
{
    struct Caso
    {
        std::vector<const char*> pontos;
        std::vector<std::string> passos;
    };
    const std::vector<Caso> casos = {
        {{"cadastro_Endereco_contato", "cadastro_perfil_apresentacao", "cadastro_disponibilidade",
          "cadastro_curriculo"},
         {"DadosPessoais", "Endereco", "Perfil", "Disponibilidade", "Curriculo"}},
        {{"cadastro_disponibilidade"}, {"DadosPessoais", "Disponibilidade"}},
        {{"cadastro_curriculo", "cadastro_perfil_apresentacao"}, {"DadosPessoais", "Perfil", "Curriculo"}},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.passos.back());
        conexao->Execute("delete from portal_visao_acessos");
        std::string sql = "insert into portal_visao_acessos (codVisao, rotina, operacao, acesso) values "
                          "('CAN', 'editar_curriculo', 'ACE', '1')";
        for (const char* p : c.pontos)
            sql += std::string(", ('CAN', '") + p + "', 'ACE', '1')";
        conexao->Execute(sql);
        b = NavegadorTeste();
        editarJoao();
        EXPECT_EQ(link("Endereço").empty(), c.passos[1] != "Endereco");
        for (size_t i = 1; i < c.passos.size(); ++i)
        {
            b.evento("LNKCONTINUAR");
            EXPECT_EQ(pagina(), c.passos[i]);
        }
        EXPECT_TRUE(mostra("Concluir"));
        b.evento("LNKVOLTAR");
        EXPECT_EQ(pagina(), c.passos[c.passos.size() - 2]);
        b.evento("LNKCONTINUAR");
        b.evento("LNKCONTINUAR");
        EXPECT_TRUE(alerta("Alterações realizadas com sucesso."));
    }
}

// The attributes step is offered only while attributes exist, under the configured title or the default.
TEST_F(CurriculoDb, TheAttributesTitleComesFromTheConfigurationOrTheDefault)
{
    registrarRotasTeste();
    NavegadorSessao sessao;
    std::string titulo;
    const auto ler = [&] {
        sessao.executar([&] { titulo = tituloPassoAtributos(); });
        return titulo;
    };
    EXPECT_EQ(ler(), "");
    conexao->Execute("insert into sel_tabela_atributos (tipo, obrigatorio, nome) values ('T', '0', 'CNH')");
    EXPECT_EQ(ler(), "Outros atributos");
    conexao->Execute("insert into sel_configuracoes (nomeAtributosEspeciais) values ('')");
    EXPECT_EQ(ler(), "Outros atributos");
    conexao->Execute("update sel_configuracoes set nomeAtributosEspeciais = 'Extras da vaga'");
    EXPECT_EQ(ler(), "Extras da vaga");
}

TEST_F(CurriculoDb, WithOnlyThePersonalDataAllowedProximoConcludesTheEdit)
{
    permitir({});
    editarJoao();
    EXPECT_TRUE(mostra("Concluir"));
    b.evento("LNKCONTINUAR", {{"TXTNOME", "JOAO EXTERNO SILVA"}, {"TXTEMAILPESSOA", "joao@casa.example"}});
    EXPECT_TRUE(alerta("Alterações realizadas com sucesso.")) << b.ultima.body;
    EXPECT_EQ(valor("select dataAlteracao::date::text from candidatos where id = 1"), valor("select current_date::text"));
}

// The first failing check names its message, in the order the step checks them.
TEST_F(CurriculoDb, PersonalDataRefusesWithTheFirstFailingMessage)
{
    permitir({});
    conexao->Execute("insert into camposObrigatorios (rotina, campo) values ('FormCandidato', 'sexo'), "
                     "('FormCandidato', 'fone_ddd')");
    const std::map<std::string, std::string> validos = {{"TXTNOME", "JOAO EXTERNO SILVA"},
                                                        {"TXTEMAILPESSOA", "joao@casa.example"},
                                                        {"TXTDDD", "41"},
                                                        {"TXTDATANASCIMENTO", ""},
                                                        {"TXTDDDCEL", ""},
                                                        {"TXTSENHA", ""},
                                                        {"TXTCONFIRMARSENHA", ""}};
    struct Caso
    {
        std::map<std::string, std::string> mudancas;
        std::string mensagem;
    };
    const std::vector<Caso> casos = {
        {{{"TXTNOME", "  "}}, "Nome não informado"},
        {{{"CMBSEXO", ""}}, "Sexo não informado"},
        {{{"TXTDDD", ""}, {"CMBSEXO", ""}}, "Sexo não informado"},
        {{{"TXTDDD", ""}}, "DDD não informado"},
        {{{"TXTDATANASCIMENTO", "31/02/2000"}}, "31/02/2000 não é uma data válida"},
        {{{"TXTDATANASCIMENTO", "01/01/2999"}}, "Data de nascimento não pode ser maior que a data atual"},
        {{{"TXTEMAILPESSOA", "joao@"}}, "E-mail inválido"},
        {{{"TXTEMAILPESSOA", " "}}, "E-mail não informado"},
        {{{"TXTDDD", "4"}}, "O DDD do telefone não é válido"},
        {{{"TXTDDDCEL", "4"}}, "O DDD do celular não é válido"},
        {{{"TXTSENHA", "Nova@123"}, {"TXTCONFIRMARSENHA", "Nova@124"}}, "As senhas informadas não estão corretas"},
        {{{"TXTSENHA", "UmaSenhaMuitoLonga20"}, {"TXTCONFIRMARSENHA", "UmaSenhaMuitoLonga20"}},
         "A senha deve ter no máximo 15 caracteres."},
        {{{"TXTDATANASCIMENTO", "01/01/2020"}},
         "O candidato deve ter pelo menos 14 anos, a idade mínima para trabalhar (como aprendiz). Confira a data de "
         "nascimento."},
    };
    editarJoao();
    const std::string masculino = opcao("CMBSEXO", "Masculino");
    ASSERT_FALSE(masculino.empty()) << b.ultima.body;
    // The password boxes take one character more than the column holds: a longer password meets the message.
    for (const char* caixa : {"TXTSENHA", "TXTCONFIRMARSENHA"})
    {
        std::smatch tag;
        ASSERT_TRUE(
            std::regex_search(b.ultima.body, tag, std::regex(std::string("<input[^>]*name=\"") + caixa + "\"[^>]*>")))
            << caixa;
        EXPECT_NE(tag.str().find("maxlength=\"16\""), std::string::npos) << tag.str();
    }
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.mensagem);
        std::map<std::string, std::string> campos = validos;
        campos["CMBSEXO"] = masculino;
        for (const auto& [k, v] : c.mudancas)
            campos[k] = v;
        b.evento("LNKCONTINUAR", campos);
        EXPECT_TRUE(alerta(c.mensagem)) << b.ultima.body.substr(b.ultima.body.find("qx.mensagem") == std::string::npos
                                                                      ? 0
                                                                      : b.ultima.body.find("qx.mensagem"),
                                                                  200);
        EXPECT_EQ(pagina(), "DadosPessoais");
    }
    EXPECT_EQ(valor("select dataAlteracao from candidatos where id = 1"), "<null>");
    EXPECT_EQ(valor("select portal_senha from candidatos where id = 1"), embaralhar("Senha@123"));
}

// A newcomer's personal data, each case on a registration of its own: refused with its message and nothing written,
// or accepted and stored as typed. The installation asks for passwords of 8 characters with a digit, and for the
// date of birth.
TEST_F(CurriculoDb, ARegistrationKeepsOnlyValidDataAndARefusedStepWritesNothing)
{
    permitir({"cadastro_Endereco_contato"});
    conexao->Execute("update portal_configuracao set senha_tamanhoMin = 8, senha_qtdMinNumero = 1, "
                     "senha_qtdMinCaracEsp = 0;"
                     "insert into camposObrigatorios (rotina, campo) values ('FormCandidato', 'datanascimento')");
    const std::string cpf = "11144477735";
    const auto novoRegistro = [&] {
        b = NavegadorTeste();
        entrarNoPortal();
        login("111.444.777-35", "", true);
        ASSERT_EQ(pagina(), "DadosPessoais") << b.ultima.body;
    };
    const std::map<std::string, std::string> validos = {{"TXTNOME", "ANA NOVA"},
                                                        {"TXTDATANASCIMENTO", "02/03/1990"},
                                                        {"TXTEMAILPESSOA", "ana@casa.example"},
                                                        {"TXTSENHA", "Nova1234"},
                                                        {"TXTCONFIRMARSENHA", "Nova1234"}};
    // Seventy characters of two bytes each fill the name's column; one more does not fit.
    const std::string nome70 = [] {
        std::string t;
        for (int i = 0; i < 70; ++i)
            t += "É";
        return t;
    }();
    const std::string email61 = std::string(48, 'a') + "@casa.example";
    ASSERT_EQ(email61.size(), 61u);
    const std::string longo = "O texto informado excede o limite de ";
    // Brazil's minimum working age is 14, as an apprentice: the day before the 14th birthday is too young.
    const auto haAnos = [&](int anos, int dias) {
        return valor("select to_char((current_date - interval '" + std::to_string(anos) + " years')::date + " +
                     std::to_string(dias) + ", 'DD/MM/YYYY')");
    };
    const std::string novoDemais =
        "O candidato deve ter pelo menos 14 anos, a idade mínima para trabalhar (como aprendiz). Confira a data de "
        "nascimento.";
    struct Caso
    {
        std::map<std::string, std::string> mudancas;
        std::string mensagem; // empty: accepted
    };
    const std::vector<Caso> casos = {
        {{{"TXTDATANASCIMENTO", "01/01/2020"}}, novoDemais},
        {{{"TXTDATANASCIMENTO", haAnos(14, 1)}}, novoDemais},
        {{{"TXTDATANASCIMENTO", haAnos(14, 0)}}, ""},
        {{{"TXTSENHA", "Nova12345678901"}, {"TXTCONFIRMARSENHA", "Nova12345678901"}}, ""},
        {{{"TXTSENHA", "Nova123456789012"}, {"TXTCONFIRMARSENHA", "Nova123456789012"}},
         "A senha deve ter no máximo 15 caracteres."},
        {{{"TXTSENHA", "Nova1234"}, {"TXTCONFIRMARSENHA", "Nova1235"}}, "As senhas informadas não estão corretas"},
        {{{"TXTSENHA", "Nova123"}, {"TXTCONFIRMARSENHA", "Nova123"}},
         "A senha deve conter um mínimo de 8 caracter(es)"},
        {{{"TXTSENHA", "abc"}, {"TXTCONFIRMARSENHA", "abc"}}, "A senha deve conter um mínimo de 8 caracter(es)"},
        {{{"TXTSENHA", "NovaSenha"}, {"TXTCONFIRMARSENHA", "NovaSenha"}},
         "A senha deve conter um mínimo de 1 número(s)"},
        {{{"TXTSENHA", ""}, {"TXTCONFIRMARSENHA", ""}}, "Você deve definir uma senha"},
        {{{"TXTDATANASCIMENTO", "31/02/1990"}}, "31/02/1990 não é uma data válida"},
        {{{"TXTDATANASCIMENTO", ""}}, "Data de nascimento não informado"},
        {{{"TXTEMAILPESSOA", "ana@"}}, "E-mail inválido"},
        {{{"TXTEMAILPESSOA", email61}}, longo + "60 caracteres"},
        {{{"TXTNOME", nome70 + "É"}}, longo + "70 caracteres"},
        {{{"TXTDDD", "419"}}, longo + "2 caracteres"},
        {{{"TXTDEFOBSERVACAO", std::string(256, 'x')}}, longo + "255 caracteres"},
        {{{"TXTNOME", nome70}, {"TXTEMAILPESSOA", std::string(47, 'a') + "@casa.example"}}, ""},
        {{}, ""},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.mensagem.empty() ? "aceito" : c.mensagem);
        conexao->Execute("delete from candidatos where cpf = '" + cpf + "'");
        novoRegistro();
        std::map<std::string, std::string> campos = validos;
        for (const auto& [k, v] : c.mudancas)
            campos[k] = v;
        b.evento("LNKCONTINUAR", campos);
        if (!c.mensagem.empty())
        {
            EXPECT_TRUE(alerta(c.mensagem)) << b.ultima.body.substr(0, 300);
            EXPECT_EQ(pagina(), "DadosPessoais");
            EXPECT_EQ(valor("select count(*) from candidatos where cpf = '" + cpf + "'"), "0");
            continue;
        }
        EXPECT_EQ(pagina(), "Endereco") << b.ultima.body.substr(0, 300);
        EXPECT_EQ(valor("select nome || '|' || emailPessoal || '|' || to_char(dataNascimento, 'DD/MM/YYYY') || "
                        "'|' || portal_senha from candidatos where cpf = '" +
                        cpf + "'"),
                  campos["TXTNOME"] + "|" + campos["TXTEMAILPESSOA"] + "|" + campos["TXTDATANASCIMENTO"] + "|" +
                      embaralhar(campos["TXTSENHA"]));
    }

    // Two different passwords refused, then both boxes emptied: the first is not taken as stored.
    conexao->Execute("delete from candidatos where cpf = '" + cpf + "'");
    novoRegistro();
    std::map<std::string, std::string> campos = validos;
    campos["TXTCONFIRMARSENHA"] = "Outra1234";
    b.evento("LNKCONTINUAR", campos);
    EXPECT_TRUE(alerta("As senhas informadas não estão corretas"));
    campos["TXTSENHA"] = campos["TXTCONFIRMARSENHA"] = "";
    b.evento("LNKCONTINUAR", campos);
    EXPECT_TRUE(alerta("Você deve definir uma senha")) << b.ultima.body.substr(0, 300);
    EXPECT_EQ(valor("select count(*) from candidatos where cpf = '" + cpf + "'"), "0");

    // A CPF of one repeated digit passes the check digits but is no CPF: the registration does not start.
    for (const char* invalido : {"111.111.111-11", "999.999.999-99", "000.000.000-00"})
    {
        b = NavegadorTeste();
        entrarNoPortal();
        login(invalido, "", true);
        EXPECT_TRUE(alerta("CPF inválido!")) << invalido;
        EXPECT_EQ(pagina(), "Entrada") << invalido;
    }
}

// The address refuses a CEP that is not eight digits and a text longer than its box, and writes nothing of the step.
TEST_F(CurriculoDb, TheAddressTakesOnlyAWholeCepAndTextsThatFit)
{
    permitir({"cadastro_Endereco_contato", "cadastro_perfil_apresentacao"});
    editarJoao();
    b.evento(link("Endereço"));
    ASSERT_EQ(pagina(), "Endereco") << b.ultima.body;
    struct Caso
    {
        std::map<std::string, std::string> campos;
        std::string mensagem;
    };
    const std::vector<Caso> recusados = {
        {{{"TXTCEP", "1301"}}, "CEP inválido: informe os 8 dígitos do CEP"},
        {{{"TXTCEP", "13010-0000"}}, "CEP inválido: informe os 8 dígitos do CEP"},
        {{{"TXTCEP", "1301A-000"}}, "CEP inválido: informe os 8 dígitos do CEP"},
        {{{"TXTCEP", "13010-000"}, {"TXTLOGRADOURO", std::string(51, 'R')}},
         "O texto informado excede o limite de 50 caracteres"},
        {{{"TXTCEP", "13010-000"}, {"TXTLOGRANUMERO", "1234567"}}, "O texto informado excede o limite de 6 caracteres"},
    };
    // The page shows what was typed: every case posts every box it checks.
    const std::map<std::string, std::string> validos = {
        {"TXTCEP", "13010-000"}, {"TXTLOGRADOURO", "Rua das Flores"}, {"TXTLOGRANUMERO", "12"}};
    for (const Caso& c : recusados)
    {
        std::map<std::string, std::string> campos = validos;
        for (const auto& [k, v] : c.campos)
            campos[k] = v;
        b.evento("LNKCONTINUAR", campos);
        EXPECT_TRUE(alerta(c.mensagem)) << c.mensagem;
        EXPECT_EQ(pagina(), "Endereco");
        EXPECT_EQ(valor("select coalesce(end_cep, '<vazio>') from candidatos where id = 1"), "<vazio>");
    }
    b.evento("LNKCONTINUAR", {{"TXTCEP", "13010-000"}, {"TXTLOGRADOURO", std::string(50, 'R')}, {"TXTLOGRANUMERO", "12"}});
    EXPECT_EQ(pagina(), "Perfil");
    EXPECT_EQ(valor("select end_cep || '|' || length(end_logradouro) from candidatos where id = 1"), "13010000|50");
}

TEST_F(CurriculoDb, DisabilityLettersAndDddsAsStoredAndAsTicked)
{
    permitir({});
    editarJoao();
    // Stored "fv": Física and Visual ticked, whatever the case; a DDD of two blanks shows empty.
    EXPECT_TRUE(std::regex_search(b.ultima.body, std::regex("name=\"CHKDEFFISICA\" value=\"on\" checked")))
        << b.ultima.body;
    EXPECT_TRUE(std::regex_search(b.ultima.body, std::regex("name=\"CHKDEFVISUAL\" value=\"on\" checked")));
    EXPECT_FALSE(std::regex_search(b.ultima.body, std::regex("name=\"CHKDEFMENTAL\" value=\"on\" checked")));
    EXPECT_TRUE(std::regex_search(b.ultima.body, std::regex("name=\"TXTDDD\"[^>]*value=\"\"")) ||
                !std::regex_search(b.ultima.body, std::regex("name=\"TXTDDD\"[^>]*value=")));
    struct Caso
    {
        std::vector<std::string> caixas;
        std::string gravado;
    };
    const std::vector<Caso> casos = {
        {{"CHKDEFVISUAL", "CHKDEFMENTAL"}, "VM"},
        {{"CHKDEFREABILITADO", "CHKDEFFISICA", "CHKDEFINTELECTUAL", "CHKDEFAUDITIVA"}, "FAIR"},
        {{}, "<null>"},
    };
    for (const Caso& c : casos)
    {
        b.abrir("/cand/curriculo/");
        std::map<std::string, std::string> campos = {{"TXTNOME", "JOAO EXTERNO SILVA"},
                                                     {"TXTEMAILPESSOA", "joao@casa.example"}};
        for (const auto& caixa : c.caixas)
            campos[caixa] = "on";
        b.evento("LNKCONTINUAR", campos);
        EXPECT_EQ(valor("select deficiente from candidatos where id = 1"), c.gravado);
    }
}

TEST_F(CurriculoDb, AddressAndAvailabilityAsStored)
{
    permitir({"cadastro_Endereco_contato", "cadastro_disponibilidade", "cadastro_perfil_apresentacao"});
    conexao->Execute("update candidatos set end_uf = 'XX', possuiCarro = null, disp_outroPais = 'S' where id = 1");
    editarJoao();
    b.evento(link("Endereço"));
    ASSERT_EQ(pagina(), "Endereco") << b.ultima.body;
    b.evento("LNKCONTINUAR", {{"TXTCEP", "80010-000"}, {"TXTLOGRADOURO", "  Rua das Flores "}});
    ASSERT_EQ(pagina(), "Perfil") << b.ultima.body;
    EXPECT_EQ(valor("select end_cep || '|' || end_logradouro || '|' || coalesce(end_uf, '<vazio>') from candidatos "
                    "where id = 1"),
              "80010000|Rua das Flores|<vazio>");
    b.evento("LNKCONTINUAR", {{"TXTDESCPERFIL", "   "}, {"TXTDESCAPRESENTACAO", " Olá\nmundo "}});
    ASSERT_EQ(pagina(), "Disponibilidade");
    EXPECT_TRUE(std::regex_search(b.ultima.body, std::regex("name=\"CKBOUTROPAIS\" value=\"on\" checked")));
    EXPECT_EQ(valor("select coalesce(descPerfil, '') || '|' || descApresentacao from candidatos where id = 1"),
              "|Olá\nmundo");
    b.evento("LNKCONTINUAR", {{"CKBPOSSUICARRO", "on"}});
    EXPECT_EQ(valor("select possuiCarro || possuiHabilitacao || disp_periodoIntegral || disp_outroPais from "
                    "candidatos where id = 1"),
              "SNNN");
}

// A candidate edits his own row only, whatever the browser sends.
TEST_F(CurriculoDb, StepsEditOnlyTheSessionsCandidate)
{
    permitir({});
    editarJoao();
    b.evento("LNKCONTINUAR",
             {{"TXTNOME", "JOAO ALTERADO"}, {"TXTEMAILPESSOA", "joao@casa.example"}, {"TXTCPF", "39053344705"}});
    EXPECT_EQ(valor("select nome || '|' || cpf from candidatos where id = 1"), "JOAO ALTERADO|52998224725");
    EXPECT_EQ(valor("select nome from candidatos where id = 2"), "MARIA OUTRA");
    // Without a login or a registration the steps are refused.
    NavegadorTeste anonimo;
    anonimo.abrir("/cand/curriculo/");
    EXPECT_EQ(anonimo.ultima.body.find("id=\"TXTNOME"), std::string::npos);
}

// The list protocol on a candidate's skills: the copy is edited in memory, the save inserts, updates and deletes.
TEST_F(CurriculoDb, TheListProtocolWritesTheCopyBackForItsOwnerOnly)
{
    conexao->Execute("insert into tabela_Habilidades (id, nome) values (1, 'Solda'), (2, 'Torno'), (3, 'Fresa');"
                     "insert into cand_habilidades (id, idCandidato, idHabilidade) values (1, 1, 1), (2, 1, 2), "
                     "(3, 2, 1);"
                     "select setval(pg_get_serial_sequence('cand_habilidades', 'id'), 10)");
    registrarRotasTeste();
    NavegadorSessao sessao;
    // The data layer runs inside a request of a session, as the pages call it.
    sessao.executar([&] {
        TListaPasso lista("cand_habilidades", "idCandidato");
        lista.carregar(1);
        TDataSet& m = lista.memoria();
        ASSERT_EQ(m.RecordCount(), 2);
        m.First();
        EXPECT_EQ(m.FieldByName("tmpid").AsInteger(), 1);
        // Deleted, added, changed; a row naming another candidate's id is written as a new row of this one.
        EXPECT_TRUE(lista.excluir(1));
        EXPECT_FALSE(lista.excluir(1));
        EXPECT_EQ(lista.novo(), 3);
        m.FieldByName("idHabilidade").setAsInteger(3);
        m.Post();
        ASSERT_TRUE(lista.editar(2));
        m.FieldByName("idHabilidade").setAsInteger(1);
        m.Post();
        lista.novo();
        m.FieldByName("idHabilidade").setAsInteger(2);
        m.FieldByName("id").setAsInteger(3);
        m.Post();
        EXPECT_EQ(valor("select string_agg(id || ':' || idHabilidade, ',' order by id) from cand_habilidades where "
                        "idCandidato = 1"),
                  "1:1,2:2");
        lista.gravar(1, {"idHabilidade"});
        EXPECT_EQ(valor("select string_agg(id || ':' || idHabilidade, ',' order by id) from cand_habilidades where "
                        "idCandidato = 1"),
                  "2:1,11:3,12:2");
        EXPECT_EQ(valor("select idCandidato || ':' || idHabilidade from cand_habilidades where id = 3"), "2:1");
        // The copy carries the new ids: a second save changes nothing.
        m.First();
        std::string ids;
        for (; !m.Eof(); m.Next())
            ids += m.FieldByName("id").AsString() + ",";
        EXPECT_EQ(ids, "2,11,12,");
        lista.gravar(1, {"idHabilidade"});
        EXPECT_EQ(valor("select count(*) from cand_habilidades"), "4");
        // A new candidate's copy starts empty.
        TListaPasso vazia("cand_habilidades", "idCandidato");
        vazia.carregar(0);
        EXPECT_TRUE(vazia.memoria().IsEmpty());
    });
}

// Every accepted picture is stored as an 89 × 112 bitmap of 24 bits; anything else is refused with its message and
// the stored photo stays.
TEST_F(CurriculoDb, APhotoIsCheckedByContentAndStoredAsASmallBitmap)
{
    using namespace imagens_teste;
    permitir({});
    const std::string jpeg = gravarJPEG(gradiente(4000, 3000), 90);
    const std::string bitmap = "30070:89:112:24:66:77";
    struct Caso
    {
        const char* nome;
        std::string bytes;
        const char* mensagem;
    };
    const std::vector<Caso> casos = {
        {"FOTO.PNG", png(300, 200), nullptr},
        {"foto.gif", gif(50, 50), nullptr},
        {"grande.jpg", jpeg, nullptr},
        {"foto.bmp", gravarBMP24(gradiente(120, 90)), nullptr},
        {"falsa.gif", "não sou uma imagem", "Só são permitidos arquivos com extensão: .gif, .png, .jpg, .jpeg, .bmp. "},
        {"cortada.jpg", jpeg.substr(0, jpeg.size() / 3),
         "Só são permitidos arquivos com extensão: .gif, .png, .jpg, .jpeg, .bmp. "},
        {"enorme.bmp", cabecalhoBmp(100'000, 100'000),
         "Não foi possível salvar o arquivo por que o tamanho excede o limite permitido"},
        {"foto.txt", png(10, 10), "Você deve selecionar um arquivo com extensão: .gif, .png, .jpg, .jpeg, .bmp."},
    };
    const std::string foto = "select length(foto) || ':' || get_byte(foto, 18) || ':' || get_byte(foto, 22) || ':' "
                             "|| get_byte(foto, 28) || ':' || get_byte(foto, 0) || ':' || get_byte(foto, 1) from "
                             "cand_fotos where idcandidato = 1";
    editarJoao();
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.nome);
        conexao->Execute("delete from cand_fotos");
        b.abrir("/cand/curriculo/");
        enviar(c.nome, c.bytes);
        if (c.mensagem)
        {
            EXPECT_TRUE(alerta(c.mensagem)) << b.ultima.body.substr(b.ultima.body.rfind("<script"));
        }
        proximoJoao();
        EXPECT_EQ(valor(foto), c.mensagem ? "<null>" : bitmap);
    }
    // The waiting uploads are gone, whatever the outcome.
    size_t restantes = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(pasta / "cache"))
        restantes += e.is_regular_file() && e.path().extension() != ".bmp" ? 1 : 0;
    EXPECT_EQ(restantes, 0u);
}

// A photo is decoded off the page's worker, one at a time: sent while the decoding queue is full, it is refused with
// a message that asks for it again and nothing is stored; sent while another is being decoded, it waits its turn and
// is stored like any other.
TEST_F(CurriculoDb, APhotoWaitsForTheDecodingQueueAndIsRefusedWhenTheQueueIsFull)
{
    permitir({});
    editarJoao();
    const std::string foto = "select coalesce(get_byte(foto, 18) || 'x' || get_byte(foto, 22), '<nenhuma>') from "
                             "(select 1) um left join cand_fotos on idcandidato = 1";
    TFilaDecodificacao& fila = FilaDecodificacao();
    // Pictures of other people, each held in the queue until `soltar` is set.
    struct TOcupacao
    {
        std::promise<void> soltar;
        std::vector<std::thread> envios;
        void soltarTodas()
        {
            soltar.set_value();
            for (std::thread& t : envios)
                t.join();
        }
    };
    const auto ocupar = [&fila](TOcupacao& o, size_t quantas) {
        const std::shared_future<void> solto = o.soltar.get_future().share();
        for (size_t i = 0; i < quantas; ++i)
        {
            o.envios.emplace_back([&fila, solto, i] {
                (void)fila.Executar("203.0.113." + std::to_string(i / 2 + 1), [solto] { solto.wait(); });
            });
            while (fila.NaFila() != i + 1)
                std::this_thread::yield();
        }
    };

    TOcupacao cheia;
    ocupar(cheia, kMaxFotosNaFila);
    enviar("foto.png", imagens_teste::png(40, 40));
    EXPECT_TRUE(alerta("O servidor está processando muitas fotos agora. Envie a foto novamente em instantes."))
        << b.ultima.body.substr(b.ultima.body.rfind("<script"));
    cheia.soltarTodas();
    proximoJoao();
    EXPECT_EQ(valor(foto), "<nenhuma>");

    b.abrir("/cand/curriculo/");
    TOcupacao ocupada;
    ocupar(ocupada, kMaxFotosNaFila - 1);
    std::thread envio([&] { enviar("foto.png", imagens_teste::png(40, 40)); });
    while (fila.Esperando() != kMaxFotosNaFila - 1)
        std::this_thread::yield();
    ocupada.soltarTodas();
    envio.join();
    EXPECT_FALSE(mostra("qx.mensagem(")) << b.ultima.body.substr(b.ultima.body.rfind("<script"));
    proximoJoao();
    EXPECT_EQ(valor(foto), "89x112");
}

// A picture of other proportions than the photo's is cut around its centre, never stretched: the red middle of a
// landscape or portrait picture with blue ends fills the stored bitmap from edge to edge.
TEST_F(CurriculoDb, APhotoKeepsItsProportionsCutAroundItsCentre)
{
    permitir({});
    // Red where `vermelho` says, blue elsewhere.
    const auto faixas = [](int largura, int altura, auto vermelho) {
        return imagens_teste::pintada(largura, altura, [&](int x, int y, uint8_t* p) {
            const bool v = vermelho(x, y);
            p[0] = v ? 220 : 0;
            p[1] = 0;
            p[2] = v ? 0 : 220;
        });
    };
    struct Caso
    {
        const char* nome;
        TImagemRGB imagem;
    };
    const std::vector<Caso> casos = {
        // 300 × 100: the cut is 79 columns wide, inside the red 100 to 200.
        {"paisagem.bmp", faixas(300, 100, [](int x, int) { return x >= 100 && x < 200; })},
        // 100 × 400: the cut is 126 rows high, inside the red 120 to 280.
        {"retrato.bmp", faixas(100, 400, [](int, int y) { return y >= 120 && y < 280; })},
    };
    // Red and blue of a pixel of the stored bitmap: rows bottom-up of 268 bytes (89 × 3 padded), blue-green-red.
    const auto pixel = [&](int x, int y) {
        const int base = 54 + (111 - y) * 268 + x * 3;
        return valor("select (get_byte(foto, " + std::to_string(base + 2) + ") > 180 and get_byte(foto, " +
                     std::to_string(base) + ") < 60)::text from cand_fotos where idcandidato = 1");
    };
    editarJoao();
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.nome);
        conexao->Execute("delete from cand_fotos");
        b.abrir("/cand/curriculo/");
        enviar(c.nome, gravarBMP24(c.imagem));
        proximoJoao();
        ASSERT_EQ(valor("select get_byte(foto, 18) || 'x' || get_byte(foto, 22) from cand_fotos"), "89x112");
        for (const auto& [x, y] : {std::pair{0, 0}, {88, 0}, {0, 111}, {88, 111}, {44, 56}})
            EXPECT_EQ(pixel(x, y), "true") << x << "," << y;
    }
}

TEST_F(CurriculoDb, RemovingThePhotoTakesEffectOnlyWhenTheStepSaves)
{
    permitir({});
    editarJoao();
    enviar("foto.png", imagens_teste::png(40, 40));
    proximoJoao();
    ASSERT_EQ(valor("select count(*) from cand_fotos where idcandidato = 1"), "1");
    // Removed, then the candidate tab: nothing is saved.
    b.abrir("/cand/curriculo/");
    b.evento("LNKEXCLUIRFOTO");
    b.evento("LNKCANDIDATO");
    EXPECT_EQ(valor("select count(*) from cand_fotos where idcandidato = 1"), "1");
    // Removed, then "Voltar": the step saves before it leaves.
    b.abrir("/cand/curriculo/");
    b.evento("LNKEXCLUIRFOTO");
    b.evento("LNKVOLTAR", {{"TXTNOME", "JOAO EXTERNO SILVA"}, {"TXTEMAILPESSOA", "joao@casa.example"}});
    EXPECT_EQ(valor("select count(*) from cand_fotos where idcandidato = 1"), "0");
}

// A step that neither sent nor removed a photo does not write the stored one back: the photo it read stays as the
// database has it (here changed behind its back), while a sent photo is written.
TEST_F(CurriculoDb, OnlyAPhotoSentOrRemovedIsWrittenWhenTheStepSaves)
{
    permitir({});
    editarJoao();
    enviar("foto.png", imagens_teste::png(40, 40));
    proximoJoao();
    const std::string tamanho = "select length(foto) from cand_fotos where idcandidato = 1";
    const std::string enviada = valor(tamanho);
    ASSERT_TRUE(enviada != "<null>" && enviada != "9") << enviada;
    b.abrir("/cand/curriculo/");
    conexao->Execute("update cand_fotos set foto = decode('89504e470d0a1a0a01', 'hex') where idcandidato = 1");
    proximoJoao();
    EXPECT_EQ(valor(tamanho), "9") << "the photo the step read is not written back";
    b.abrir("/cand/curriculo/");
    enviar("foto.png", imagens_teste::png(40, 40));
    proximoJoao();
    EXPECT_EQ(valor(tamanho), enviada);
}

// A photo whose write failed is still to be written: the next "Próximo" writes it, rather than leaving the stored
// photo as it was while the step goes on as if saved.
TEST_F(CurriculoDb, APhotoWhoseWriteFailedIsWrittenByTheNextSave)
{
    permitir({});
    editarJoao();
    conexao->Execute("create function recusar_foto() returns trigger language plpgsql as "
                     "$$ begin raise exception 'foto recusada'; end $$");
    conexao->Execute("create trigger recusar_foto before insert on cand_fotos for each row execute function recusar_foto()");
    enviar("foto.png", imagens_teste::png(40, 40));
    proximoJoao();
    ASSERT_EQ(valor("select count(*) from cand_fotos where idcandidato = 1"), "0");
    conexao->Execute("drop trigger recusar_foto on cand_fotos");
    conexao->Execute("drop function recusar_foto()");
    b.abrir("/cand/curriculo/");
    proximoJoao();
    EXPECT_EQ(valor("select count(*) from cand_fotos where idcandidato = 1"), "1");
}

// An attached résumé waits for the save in the session's private folder, not in the session's memory: the file is
// there as sent until the step saves it, and gone once it is written or removed.
TEST_F(CurriculoDb, TheAttachedResumeWaitsInTheSessionsFolderUntilTheStepSavesIt)
{
    permitir({"cadastro_curriculo"});
    const std::string pdf = pdfTeste(300'000);
    const auto guardados = [&] {
        std::vector<std::string> conteudos;
        for (const auto& e : std::filesystem::recursive_directory_iterator(pasta / "cache"))
            if (e.is_regular_file() && e.path().extension() != ".bmp")
                conteudos.push_back(lerArquivo(e.path().string()).value_or(""));
        return conteudos;
    };
    const auto abrirPasso = [&] {
        b.abrir("/cand/curriculo/");
        b.evento(link("Currículo\\(Anexo\\)"));
        ASSERT_EQ(pagina(), "Curriculo") << b.ultima.body;
    };
    editarJoao();
    abrirPasso();
    enviar("cv.pdf", pdf);
    EXPECT_TRUE(mostra("292,97 KB")) << b.ultima.body.substr(b.ultima.body.find("<main"));
    EXPECT_EQ(guardados(), std::vector<std::string>{pdf});
    EXPECT_EQ(valor("select count(*) from cand_curriculo where idCandidato = 1"), "0");
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(valor("select nomeArquivo || ':' || md5(curriculo) from cand_curriculo where idCandidato = 1"),
              "cv.pdf:" + valor("select md5(" + QuotedStr(pdf) + "::bytea)"));
    EXPECT_TRUE(guardados().empty());
    // Sent and removed in the same visit: nothing waits, nothing new is written.
    abrirPasso();
    enviar("outro.pdf", pdfTeste(2000));
    ASSERT_EQ(guardados().size(), 1u);
    const std::string excluir = link_grade::linkDaClasse(b.ultima.body, "class=\"btn btn-danger");
    ASSERT_FALSE(excluir.empty());
    b.evento(excluir);
    EXPECT_TRUE(guardados().empty());
}

TEST_F(CurriculoDb, TheAttachedResumeIsAPdfOfAtMostSixteenMebibytes)
{
    permitir({"cadastro_curriculo"});
    const auto pdf = [](size_t tamanho) { return pdfTeste(tamanho); };
    const std::string anexo = "select nomeArquivo || ':' || length(curriculo) from cand_curriculo where idCandidato = 1";
    editarJoao();
    const auto abrirPasso = [&] {
        b.abrir("/cand/curriculo/");
        b.evento(link("Currículo\\(Anexo\\)"));
        ASSERT_EQ(pagina(), "Curriculo") << b.ultima.body;
    };
    abrirPasso();
    // Exactly the limit is kept, and its size shows.
    enviar("limite.pdf", pdf(16'777'216));
    EXPECT_TRUE(mostra("16,00 MB")) << b.ultima.body.substr(b.ultima.body.find("<main"));
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(valor(anexo), "limite.pdf:16777216");
    // One byte more is refused (the server keeps no more than that of any upload, and says so) and changes nothing;
    // so is a text named ".pdf".
    abrirPasso();
    // With a document listed, the uploader's button asks before its chooser opens.
    const std::string pergunta = ", confirm: " + JavaScriptString("Já existe um arquivo anexado. Deseja sobrescrever?");
    EXPECT_TRUE(mostra(pergunta));
    enviar("grande.pdf", pdf(16'777'217));
    EXPECT_TRUE(mostra("excede o tamanho máximo permitido de 16 MB.")) << b.ultima.body.substr(b.ultima.body.rfind("<script"));
    enviar("texto.pdf", "apenas texto");
    EXPECT_TRUE(alerta("texto.pdf possui extensão inválida"));
    // A file that starts as a PDF but that a PDF reader cannot open, or opens without a page, is refused too.
    const std::pair<const char*, std::string> ilegiveis[] = {
        {"stub.pdf", "%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\n%%EOF\n      "},
        {"cortado.pdf", pdf(4096).substr(0, 3000)},
        {"vazio.pdf", pdfTeste(2048, 0)},
    };
    for (const auto& [nome, bytes] : ilegiveis)
    {
        enviar(nome, bytes);
        EXPECT_TRUE(alerta(std::string("O currículo anexado (") + nome +
                           ") não abre num leitor de PDF ou não tem nenhuma página: envie um arquivo PDF válido."))
            << nome;
    }
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(valor(anexo), "limite.pdf:16777216");
    // Removed and another sent in the same visit: the new one is written, its name cut to 100 characters.
    abrirPasso();
    b.evento(link_grade::linkDaClasse(b.ultima.body, "class=\"btn btn-danger"));
    EXPECT_FALSE(mostra(pergunta));
    const std::string nomeLongo = std::string(116, 'a') + ".pdf";
    enviar(nomeLongo, pdf(2048));
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(valor(anexo), std::string(100, 'a') + ":2048");
    // Removed and left with "Próximo": the stored row goes.
    abrirPasso();
    const std::string excluir = link_grade::linkDaClasse(b.ultima.body, "class=\"btn btn-danger");
    ASSERT_FALSE(excluir.empty());
    b.evento(excluir);
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(valor(anexo), "<null>");
}

} // namespace
