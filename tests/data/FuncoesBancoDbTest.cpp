#include "ApiUtil.h"
#include "Util.h"
#include "funcoesBanco.h"
#include "support/ServicosTeste.h"

#include <gtest/gtest.h>

namespace
{
using FuncoesBancoDb = ServicosDb;
using Linhas = std::vector<std::string>;
} // namespace

TEST_F(FuncoesBancoDb, RegrasDeSenhaDaConfiguracaoDoPortal)
{
    std::string mensagem = "x";
    EXPECT_TRUE(validarSenhaPortal("", mensagem)); // no configuration row: every password
    EXPECT_EQ(mensagem, "");

    sql("insert into portal_configuracao (senha_tamanhoMin, senha_qtdMinNumero, senha_qtdMinCaracEsp) "
        "values (8, null, null)");
    EXPECT_FALSE(validarSenhaPortal("abc", mensagem));
    EXPECT_EQ(mensagem, "A senha deve conter um mínimo de 8 caracter(es)");

    sql("update portal_configuracao set senha_tamanhoMin = 0, senha_qtdMinNumero = 2, senha_qtdMinCaracEsp = 1");
    EXPECT_FALSE(validarSenhaPortal("abc1", mensagem));
    EXPECT_EQ(mensagem, "A senha deve conter um mínimo de 2 número(s) e 1 caracter(es) do tipo ()!@#$%^&*");
    EXPECT_TRUE(validarSenhaPortal("ab1@2", mensagem));
    EXPECT_EQ(mensagem, "");
}

TEST_F(FuncoesBancoDb, ValoresDeUmaTabela)
{
    sql("insert into tipo_logradouro values ('R', 'R.', 'Rua'), ('O''B', 'OB', 'Com apóstrofo');"
        "insert into configuracoes (mascaraDepartamento, SMTP_servidor) values ('9', 'smtp.exemplo.com.br');"
        "insert into camposObrigatorios (rotina, campo) values ('CANDIDATO', 'nome')");
    EXPECT_EQ(getTipoLogradouro("R", true), "R.");
    EXPECT_EQ(getTipoLogradouro("R", false), "Rua");
    EXPECT_EQ(getTipoLogradouro("O'B", false), "Com apóstrofo");
    EXPECT_EQ(getTipoLogradouro("X", false), "");

    EXPECT_EQ(getDadoTabela("tipo_logradouro", "codigo", "descricao", "O'B", false).asString(), "Com apóstrofo");
    EXPECT_EQ(getDadoTabela("tipo_logradouro", "codigo", "descricao", "nada", false).asString(), "");
    EXPECT_EQ(getDadoTabela("tabela_que_nao_existe", "codigo", "descricao", "", false).asString(), "");
    EXPECT_EQ(getDadoTabela("configuracoes", "SMTP_servidor").asString(), "smtp.exemplo.com.br");
    EXPECT_EQ(getDadoTabela("configuracoes", "SchemaProducao").asString(), "");

    EXPECT_TRUE(campoObrigatorio("CANDIDATO", "Nome"));
    EXPECT_FALSE(campoObrigatorio("CANDIDATO", "cpf"));

    EXPECT_FALSE(ConfiguracaoSMTPValida());
    sql("update configuracoes set SMTP_porta = 587, email_remetente = 'rh@exemplo.com.br'");
    EXPECT_TRUE(ConfiguracaoSMTPValida());
}

TEST_F(FuncoesBancoDb, ColunasDoCatalogo)
{
    EXPECT_EQ(AdicionaTodosOsCampos("Competencias", "c", false), "c.id, c.ano, c.mes");
    EXPECT_EQ(AdicionaTodosOsCamposTag("competencias", "competencia_da_folha_de_pagto"),
              "competencia_da_folha_de_pagto.id competencia_da_folha_de_pagtoi, competencia_da_folha_de_pagto.ano "
              "competencia_da_folha_de_pagtoa, competencia_da_folha_de_pagto.mes competencia_da_folha_de_pagtom");
    EXPECT_EQ(AdicionaTodosOsCampos("nao_existe", "x", true), "");
    const std::vector<TAviso> avisos = contexto.retirarAvisos();
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].titulo, "Banco de dados");
    EXPECT_EQ(avisos[0].texto, "Tabela ou View não existe na estrutura do banco de dados");

    EXPECT_EQ(getFieldsWithoutID("pessoas", "p"), "nome, apelido, observacao, foto");
}

TEST_F(FuncoesBancoDb, AvaliacoesDeUmaMeta)
{
    sql("insert into avaliacoes_desempenho (id, nome) overriding system value values (1, 'Anual'), (2, 'Semestral');"
        "insert into aval_categorias (id, idAvaliacao) overriding system value values (10, 1), (20, 2);"
        "insert into aval_perguntas (id, idCategoria, idMeta) overriding system value values (100, 10, 5),"
        " (101, 10, 5), (200, 20, 6);"
        "insert into aval_respostas (idPergunta, valor) values (100, 3), (101, null), (200, 4)");
    Linhas lista{"antiga"};
    EXPECT_TRUE(getStatusMetaVinculada(lista, 5));
    EXPECT_EQ(lista, (Linhas{"1 - Anual", "1 - Anual"}));
    EXPECT_FALSE(getStatusMetaVinculada(lista, 9));
    EXPECT_TRUE(lista.empty());

    EXPECT_TRUE(getStatusMetaRespondida(lista, 5));
    EXPECT_TRUE(getStatusMetaRespondida(lista, 6));
    EXPECT_EQ(lista, (Linhas{"1 - Anual", "2 - Semestral"}));
}

TEST_F(FuncoesBancoDb, AmbienteDoESocialERelogioDoServidor)
{
    EXPECT_EQ(GetTipoAmbienteSped(steSocial), "2");
    sql("insert into configuracoes (mascaraDepartamento, esocial_ambiente) values ('9', '1')");
    EXPECT_EQ(GetTipoAmbienteSped(steSocial), "3");
    sql("update configuracoes set esocial_ambiente = '3'");
    EXPECT_EQ(GetTipoAmbienteSped(stReinf), "1");
    sql("update configuracoes set esocial_ambiente = '4'");
    EXPECT_EQ(GetTipoAmbienteSped(steSocial), "2");

    EXPECT_EQ(getDataHoraServidor(), hoje);
    contexto.relogio = nullptr;
    const TDateTime servidor = getDataHoraServidor();
    EXPECT_LT(std::abs(servidor - TDateTime(std::stod(valor("select extract(epoch from localtimestamp - "
                                                            "'1899-12-30'::timestamp) / 86400")))),
              1.0 / 24 / 60);
}
