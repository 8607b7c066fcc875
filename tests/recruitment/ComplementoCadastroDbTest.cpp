// The admission complement as a browser goes through it, on a small fixture: JOAO (candidate 1, person 10) was hired
// through process 1, whose responsible is RITA (person 20); MARIA (candidate 2, person 11) was hired too; PEDRO
// (candidate 3) has no person row.
#include "ApiUtil.h"
#include "CustomQuery.h"
#include "Formatacao.h"
#include "SmtpSink.h"
#include "support/CandidatoDb.h"
#include "uComplementoCadastro.h"
#include "uInicializacao.h"

namespace
{

class ComplementoCadastroDb : public CandidatoDb
{
protected:
    void SetUp() override
    {
        CandidatoDb::SetUp();
        if (HasFatalFailure())
            return;
        joaoEMaria("A");
        conexao->Execute(
            "insert into candidatos (id, nome, cpf, dataCadastro, status, sinalizado, portal_senha) values "
            "(3, 'PEDRO SEM PESSOA', '11144477735', '2026-01-06', 'P', '0', " +
            QuotedStr(embaralhar("Pedro@123")) + ")");
        conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo, email, emailEmpresa) values "
                         "(20, '20', 'RITA RESPONSAVEL', 'F', '0', 'rita@casa.example', 'rita@empresa.example')");
        conexao->Execute("insert into sel_processos (id, nome, tipo, status, dataInicio, idPessoaResponsavel) values "
                         "(1, 'Operador', 'G', 'F', '2026-01-01', 20)");
        conexao->Execute(
            "insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf, idCandidato, idProcessoSelecao) values "
            "(10, 'C10', 'JOAO EXTERNO SILVA', 'C', '0', '52998224725', 1, 1), "
            "(11, 'C11', 'MARIA OUTRA', 'C', '0', '39053344705', 2, 1)");
        std::string sql = "insert into portal_visao_acessos (codVisao, rotina, operacao, acesso) values "
                          "('CAN', 'complementar_cadastro', 'ACE', '1')";
        for (const char* p : {"complemento_endereco_contato", "complemento_docs_filiacao", "complemento_dependetes",
                              "complemento_pensionistas"})
            sql += std::string(", ('CAN', '") + p + "', 'ACE', '1')";
        conexao->Execute(sql);
    }

    void TearDown() override
    {
        setTipoBancoSchema(tbTeste);
        CandidatoDb::TearDown();
    }

    // The ids of the page's links of that class, in the page's order.
    std::vector<std::string> links(const std::string& classe) const
    {
        return link_grade::linksCom(b.ultima.body, "class=\"" + classe + "\"");
    }
    std::string pagina() const
    {
        const std::pair<const char*, const char*> marcas[] = {
            {"name=\"TXTNATURAL\"", "DadosPessoais"}, {"name=\"TXTEMAILPESSOAL\"", "Endereco"},
            {"name=\"TXTHABVALIDADE\"", "Documentos"}, {"name=\"CMBGRAUPARENTESCO\"", "Dependentes"},
            {"name=\"CMBLOOKUPBANCOS\"", "Pensionistas"},
        };
        for (const auto& [marca, nome] : marcas)
            if (mostra(marca))
                return nome;
        return "?";
    }

    void abrirJoao(const std::string& passo = "")
    {
        entrarComo("529.982.247-25", "Senha@123");
        b.abrir("/cand/complemento/");
        ASSERT_EQ(pagina(), "DadosPessoais") << b.ultima.body;
        // A step of the menu saves the first one before it opens.
        if (!passo.empty())
            b.evento(link(passo), {{"TXTNOME", "JOAO EXTERNO SILVA"}, {"CMBSEXO", opcao("CMBSEXO", "Masculino")}});
    }
    // "Próximo" on the first step, with its mandatory fields.
    void proximoDadosPessoais()
    {
        b.evento("LNKCONTINUAR", {{"TXTNOME", "JOAO EXTERNO SILVA"}, {"CMBSEXO", opcao("CMBSEXO", "Masculino")}});
    }
    std::string auditoria(const std::string& tabela)
    {
        return valor("select string_agg(operacao || ':' || formulario, ',' order by id) from log_ocorrencias "
                     "where tabela = '" +
                     tabela + "'");
    }
};

// Every checklist column of the person row filled; `vazios` then empties some.
void preencherTudo(TADOConnection& c, const std::string& vazios = "")
{
    c.Execute("insert into bancos (codigo, nome) values ('001', 'Banco do Brasil');"
              "insert into agencias (id, codBanco, codigo, nome) values (5, '001', '0012', 'Centro')");
    c.Execute("update pessoas set datanascimento = '1990-01-02', naturalidade = 'Campinas', estadoCivil = '1', "
              "ufOrigem = 'SP', idPaisNacionalidade = null, racaCor = '2', fatorRh = '+', tipoSanguineo = 'A', "
              "end_logradouro = 'Rua A', end_numero = '1', end_complemento = 'casa', end_cep = '13000000', "
              "end_bairro = 'Centro', end_cidade = 'Campinas', end_uf = 'SP', fone_ddd = '19', fone_numero = "
              "'32345678', celular_ddd = '19', celular_numero = '987654321', email = 'joao@casa.example', "
              "rg_numero = '1', rg_Orgao = 'SSP', rg_dataEmissao = '2000-01-01', rg_uf = 'SP', ctps_numero = '1', "
              "ctps_serie = '1', ctps_Uf = 'SP', ctps_DataEmissao = '2000-01-01', eleitor_Numero = '1', "
              "eleitor_Zona = '1', eleitor_Secao = '1', eleitor_Municipio = 'Campinas', habilitacao_Numero = '1', "
              "habilitacao_Categoria = 'B', habilitacao_dataEmissao = '2000-01-01', habilitacao_dataValidade = "
              "'2030-01-01', habilitacao_dataprimeira = '2000-01-01', conselho_Sigla = 'CRA', conselho_Numero = "
              "'1', nomePai = 'Pai', nomeMae = 'Mae', representante_nome = 'Rep', representante_ctps_numero = '1', "
              "representante_ctps_serie = '1', idAgencia = 5, contacorrente_numero = '1', ContaCorrente_dv = '1', "
              "Contacorrente_tipo = '1' where id = 10");
    c.Execute("update pessoas set idPaisNacionalidade = (select min(id) from tabela_paises) where id = 10");
    if (!vazios.empty())
        c.Execute("update pessoas set " + vazios + " where id = 10");
}

TEST_F(ComplementoCadastroDb, TheChecklistBodyListsTheEmptyFieldsBySection)
{
    conexao->Execute("insert into tabela_paises (nome) values ('Brasil')");
    preencherTudo(*conexao);
    registrarRotasTeste();
    NavegadorSessao sessao;
    const auto corpo = [&] {
        std::string texto;
        sessao.executar([&] { texto = corpoEmailComplemento(*abrirPessoaAdmissao(1), "JOAO EXTERNO SILVA "); });
        return texto;
    };
    EXPECT_EQ(corpo(), "Complemento de cadastro\n\nO candidato JOAO EXTERNO SILVA  complementou o cadastro. Todos os "
                       "campos foram preenchidos.\n");
    const std::string cabecalho = "Complemento de cadastro\n\nO candidato JOAO EXTERNO SILVA  complementou o "
                                  "cadastro, segue a lista dos itens não cadastrados.\n\n";
    // Only the bank fields: no other section's title; an agency of 0 is none, as a null one is.
    conexao->Execute("update pessoas set idAgencia = null, contacorrente_numero = '  ', ContaCorrente_dv = null, "
                     "Contacorrente_tipo = null where id = 10");
    const std::string bancarias = "Informações Bancárias:\n\n Bancárias - Agência\n\r\n Bancárias - Conta corrente\n\r\n "
                                  "Bancárias - Dígito\n\r\n Bancárias - Tipo de conta\n\r\n\n";
    EXPECT_EQ(corpo(), cabecalho + bancarias);
    // An agency key of 0, as rows written by the desktop programs may hold.
    conexao->Execute("do $$ declare n text; begin select conname into n from pg_constraint where conrelid = "
                     "'pessoas'::regclass and contype = 'f' and pg_get_constraintdef(oid) ilike '%(idagencia)%' "
                     "limit 1; execute 'alter table pessoas drop constraint ' || quote_ident(n); end $$");
    conexao->Execute("update pessoas set idAgencia = 0 where id = 10");
    EXPECT_EQ(corpo(), cabecalho + bancarias);
    // A mixed row: one field of each of the first two sections, blanks counting as empty.
    conexao->Execute("update pessoas set idAgencia = 5, contacorrente_numero = '1', ContaCorrente_dv = '1', "
                     "Contacorrente_tipo = '1', end_cep = '   ', nomeMae = null, habilitacao_dataValidade = null "
                     "where id = 10");
    EXPECT_EQ(corpo(), cabecalho + "Dados Pessoais:\n\n Endereço - Cep\n\r\n\nDocumentos / Filiação:\n\n Carteira "
                                   "nacional de habilitação (CNH) - Data de validade\n\r\n Filiação - Nome da mãe\n\r\n\n");
}

TEST_F(ComplementoCadastroDb, TheCompletionMailLeavesOnlyFromProductionToAValidResponsible)
{
    SmtpSink sink;
    conexao->Execute("insert into configuracoes (id, SMTP_servidor, SMTP_porta, SMTP_requerAutenticacao) values (1, "
                     "'127.0.0.1', " +
                     std::to_string(sink.porta()) + ", '0')");
    registrarRotasTeste();
    NavegadorSessao sessao;
    const auto enviar = [&](const std::string& nome) {
        TEnvioComplemento r;
        sessao.executar([&] { r = enviarEmailComplemento(*abrirPessoaAdmissao(1), nome); });
        return r;
    };
    // On a test database nothing leaves, and the sender says why.
    TEnvioComplemento r = enviar("JOAO EXTERNO SILVA");
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.motivo, "A base atual do sistema não é de produção.");
    setTipoBancoSchema(tbProducao);
    r = enviar(" JOAO \"EXTERNO\"\r\nSILVA ");
    EXPECT_TRUE(r.enviado) << r.motivo;
    ASSERT_EQ(sink.quantidade(), 1u);
    const TMensagemRecebida m = sink.mensagens()[0];
    EXPECT_EQ(sink::cabecalho(m.dados, "Subject"), "Quorinax - Complemento de cadastro");
    EXPECT_EQ(m.rcptTo, std::vector<std::string>{"<rita@empresa.example>"});
    EXPECT_EQ(m.mailFrom, "<rita@casa.example>");
    EXPECT_EQ(sink::cabecalho(m.dados, "From"), "\"JOAO EXTERNOSILVA\" <rita@casa.example>");
    EXPECT_EQ(remetenteComplemento(" JOAO \"EXTERNO\"\r\nSILVA ", " rita@casa.example "),
              "\"JOAO EXTERNOSILVA\"<rita@casa.example>");
    // An invalid address of the responsible, and a person without a process, send nothing.
    conexao->Execute("update pessoas set emailEmpresa = 'rita@' where id = 20");
    EXPECT_FALSE(enviar("JOAO").enviado);
    conexao->Execute("update pessoas set emailEmpresa = 'rita@empresa.example', email = 'x\"@y' where id = 20");
    EXPECT_FALSE(enviar("JOAO").enviado);
    conexao->Execute("update pessoas set email = 'rita@casa.example', idProcessoSelecao = null where id = 10");
    EXPECT_FALSE(enviar("JOAO").enviado);
    EXPECT_EQ(sink.quantidade(), 1u);
}

TEST_F(ComplementoCadastroDb, ConcludingShowsTheShortAlertWithoutMailAndTheLongOneWithIt)
{
    SmtpSink sink;
    conexao->Execute("insert into configuracoes (id, SMTP_servidor, SMTP_porta, SMTP_requerAutenticacao) values (1, "
                     "'127.0.0.1', " +
                     std::to_string(sink.porta()) + ", '0')");
    conexao->Execute("delete from portal_visao_acessos where rotina <> 'complementar_cadastro'");
    abrirJoao();
    // Only the first step: its "Próximo" concludes.
    EXPECT_TRUE(mostra("Concluir"));
    proximoDadosPessoais();
    EXPECT_TRUE(alerta("Seu cadastro foi complementado com sucesso")) << b.ultima.body;
    EXPECT_EQ(sink.quantidade(), 0u);
    setTipoBancoSchema(tbProducao);
    b.abrir("/cand/complemento/");
    proximoDadosPessoais();
    EXPECT_TRUE(alerta("Seu cadastro foi complementado com sucesso e um email foi enviado ao responsável"))
        << b.ultima.body;
    ASSERT_EQ(sink.quantidade(), 1u);
}

// The documents' dates in the order the step checks them.
TEST_F(ComplementoCadastroDb, DocumentDatesAreCheckedInOrder)
{
    std::string hoje, limite, depois;
    registrarRotasTeste();
    NavegadorSessao sessao;
    sessao.executar([&] {
        const TDateTime h = DateOf(getDataHoraServidor());
        hoje = FormatDateTime("dd/mm/yyyy", h);
        limite = FormatDateTime("dd/mm/yyyy", limiteValidadeCNH(h));
        depois = FormatDateTime("dd/mm/yyyy", limiteValidadeCNH(h) + 1);
    });
    struct Caso
    {
        std::map<std::string, std::string> campos;
        std::string mensagem; // empty: accepted
    };
    const std::vector<Caso> casos = {
        {{{"TXTHABVALIDADE", "31/12/1965"}}, "Data de validade da CNH inválida"},
        {{{"TXTHABVALIDADE", limite}}, ""},
        {{{"TXTHABVALIDADE", depois}}, "Data de validade da CNH inválida"},
        {{{"TXTHABVALIDADE", "01/01/1966"}}, ""},
        {{{"TXTHABVALIDADE", "1/1/2030"}}, "1/1/2030 não é uma data válida"},
        {{{"TXTHABDATAEMISSAO", "10/10/2020"}, {"TXTHABVALIDADE", "10/10/2020"}}, ""},
        {{{"TXTHABDATAEMISSAO", "10/10/2020"}, {"TXTHABVALIDADE", "09/10/2020"}},
         "Data de validade da CNH não pode ser menor que a data de emissão"},
        {{{"TXTHABDATAEMISSAO", "10/10/2020"}, {"TXTHABDATAPRI", "11/10/2020"}},
         "Data de emissão da CNH não pode ser menor que a data da 1ª Habilitação"},
        {{{"TXTHABDATAEMISSAO", "10/10/2020"}, {"TXTHABDATAPRI", "10/10/2020"}}, ""},
        {{{"TXTDATAEMISSAO", "01/01/2999"}}, "Data de emissão da identidade não pode ser maior que a data atual"},
        {{{"TXTCTPSDATAEMISSAO", "31/02/2020"}}, "31/02/2020 não é uma data válida"},
        {{{"TXTHABDATAPRI", hoje}}, ""},
    };
    abrirJoao("Documentos");
    ASSERT_EQ(pagina(), "Documentos") << b.ultima.body;
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.campos.begin()->second + " " + c.mensagem);
        std::map<std::string, std::string> campos = {{"TXTHABVALIDADE", ""},   {"TXTHABDATAEMISSAO", ""},
                                                     {"TXTHABDATAPRI", ""},    {"TXTDATAEMISSAO", ""},
                                                     {"TXTCTPSDATAEMISSAO", ""}};
        for (const auto& [k, v] : c.campos)
            campos[k] = v;
        b.evento("LNKCONTINUAR", campos);
        if (c.mensagem.empty())
        {
            EXPECT_EQ(pagina(), "Dependentes") << b.ultima.body.substr(0, 200);
            b.evento("LNKVOLTAR");
            ASSERT_EQ(pagina(), "Documentos");
        }
        else
        {
            EXPECT_TRUE(alerta(c.mensagem));
            EXPECT_EQ(pagina(), "Documentos");
        }
    }
    // An emptied date is stored as null; the texts are stored trimmed.
    b.evento("LNKCONTINUAR", {{"TXTHABVALIDADE", ""}, {"TXTHABDATAEMISSAO", ""}, {"TXTHABDATAPRI", "02/03/2004"},
                              {"TXTNOMEPAI", "  Jose  "}});
    EXPECT_EQ(valor("select coalesce(habilitacao_dataValidade::text, '<null>') || '|' || "
                    "habilitacao_dataprimeira::date::text || '|' || nomePai from pessoas where id = 10"),
              "<null>|2004-03-02|Jose");
    EXPECT_NE(auditoria("pessoas").find("ALT:TWebComplementarCadastroCandidatoDocsFiliacao"), std::string::npos);
}

// Beside the holder's birth date (02/01/1990): no document issued before it, no first driving licence before his
// 18th birthday; and a PIS/PASEP whose check digit matches. A refused step writes nothing.
TEST_F(ComplementoCadastroDb, DocumentsStandBesideTheHoldersBirthAndThePisByItsCheckDigit)
{
    conexao->Execute("update pessoas set dataNascimento = '1990-01-02' where id = 10");
    const std::string antesDoNascimento = " não pode ser anterior ao nascimento do titular (02/01/1990)";
    const std::string menorDe18 = "Data da 1ª habilitação não pode ser anterior aos 18 anos do titular (02/01/2008)";
    struct Caso
    {
        std::map<std::string, std::string> campos;
        std::string mensagem, foco; // empty: accepted
    };
    const std::vector<Caso> casos = {
        {{{"TXTDATAEMISSAO", "01/01/1990"}}, "Data de emissão da identidade" + antesDoNascimento, "TXTDATAEMISSAO"},
        {{{"TXTCTPSDATAEMISSAO", "15/06/1985"}}, "Data de emissão da CTPS" + antesDoNascimento, "TXTCTPSDATAEMISSAO"},
        {{{"TXTHABDATAEMISSAO", "01/01/1989"}}, "Data de emissão da CNH" + antesDoNascimento, "TXTHABDATAEMISSAO"},
        {{{"TXTDATAEMISSAO", "02/01/1990"}}, "", ""},
        {{{"TXTHABDATAPRI", "01/01/2008"}, {"TXTHABDATAEMISSAO", "01/01/2008"}}, menorDe18, "TXTHABDATAPRI"},
        {{{"TXTHABDATAPRI", "02/01/2006"}}, menorDe18, "TXTHABDATAPRI"},
        {{{"TXTHABDATAPRI", "02/01/2008"}, {"TXTHABDATAEMISSAO", "02/01/2008"}}, "", ""},
        {{{"TXTPIS", "12345678918"}}, "PIS/PASEP inválido: o dígito verificador não confere com o número", "TXTPIS"},
        {{{"TXTPIS", "00000000000"}}, "PIS/PASEP inválido: o dígito verificador não confere com o número", "TXTPIS"},
        {{{"TXTPIS", "1234567891"}}, "PIS/PASEP deve ter 11 dígitos", "TXTPIS"},
        {{{"TXTPIS", "1234567891x"}}, "PIS/PASEP deve ter 11 dígitos", "TXTPIS"},
        {{{"TXTPIS", "12345678919"}}, "", ""},
        {{{"TXTPIS", ""}}, "", ""},
    };
    const std::string gravado = "select coalesce(nullif(pis, ''), '-') || '|' || coalesce(rg_dataEmissao::date::text, "
                                "'-') || '|' || coalesce(habilitacao_dataprimeira::date::text, '-') from pessoas "
                                "where id = 10";
    abrirJoao("Documentos");
    ASSERT_EQ(pagina(), "Documentos") << b.ultima.body;
    std::string ultimoGravado = valor(gravado);
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.campos.begin()->second + " " + c.mensagem);
        std::map<std::string, std::string> campos = {{"TXTDATAEMISSAO", "10/05/2008"}, {"TXTCTPSDATAEMISSAO", ""},
                                                     {"TXTHABDATAEMISSAO", ""},        {"TXTHABDATAPRI", ""},
                                                     {"TXTHABVALIDADE", ""},           {"TXTPIS", "17000000005"}};
        for (const auto& [k, v] : c.campos)
            campos[k] = v;
        b.evento("LNKCONTINUAR", campos);
        if (c.mensagem.empty())
        {
            EXPECT_EQ(pagina(), "Dependentes") << b.ultima.body.substr(0, 200);
            const auto iso = [](const std::string& data) {
                return data.empty() ? "-" : data.substr(6, 4) + "-" + data.substr(3, 2) + "-" + data.substr(0, 2);
            };
            ultimoGravado = valor(gravado);
            EXPECT_EQ(ultimoGravado, (campos["TXTPIS"].empty() ? "-" : campos["TXTPIS"]) + "|" +
                                         iso(campos["TXTDATAEMISSAO"]) + "|" + iso(campos["TXTHABDATAPRI"]));
            b.evento("LNKVOLTAR");
            ASSERT_EQ(pagina(), "Documentos");
        }
        else
        {
            EXPECT_TRUE(alerta(c.mensagem)) << b.ultima.body.substr(0, 300);
            EXPECT_TRUE(mostra("$(\"#" + c.foco + "\").focus();")) << c.foco;
            EXPECT_EQ(pagina(), "Documentos");
            EXPECT_EQ(valor(gravado), ultimoGravado);
        }
    }
}

// The list protocol on the dependants: tmpids after the stored rows, the save writes the copy back with its audit
// rows, and leaving by another link writes nothing.
TEST_F(ComplementoCadastroDb, DependantsAreKeptInMemoryAndWrittenWithTheirAuditByTheStepsSave)
{
    conexao->Execute(
        "insert into pessoas_dependentes (id, idPessoa, nome, sexo, grauParentesco, dataNascimento, dataEntrada, "
        "dataVacina) values (1, 10, 'ANA', 'F', '1', '2015-01-01', '2020-02-03', '2021-04-05'), (2, 10, 'BIA', 'F', "
        "'1', '2016-01-01', null, null), (3, 10, 'CAIO', 'M', '1', '2017-01-01', null, null), (4, 11, 'DE MARIA', "
        "'F', '1', '2018-01-01', null, null);"
        "select setval(pg_get_serial_sequence('pessoas_dependentes', 'id'), 10)");
    abrirJoao("Dependentes");
    ASSERT_EQ(pagina(), "Dependentes") << b.ultima.body;
    EXPECT_FALSE(mostra("DE MARIA"));
    const std::string filho = opcao("CMBGRAUPARENTESCO", "1 - Filho\\(a\\)");
    ASSERT_FALSE(filho.empty()) << b.ultima.body;
    struct Caso
    {
        std::map<std::string, std::string> campos;
        std::string mensagem;
    };
    const std::vector<Caso> recusados = {
        {{{"TXTCPF", "000.000.000-00"}, {"TXTNOME", "X"}}, "CPF inválido!"},
        {{{"TXTNOME", " "}}, "Nome não informado"},
        {{{"TXTNOME", "X"}, {"CMBGRAUPARENTESCO", ""}}, "Grau de parentesco não informado"},
        {{{"TXTNOME", "X"}, {"TXTDATANASCIMENTO", ""}}, "Data de nascimento não informada"},
        {{{"TXTNOME", "X"}, {"TXTDATANASCIMENTO", "01/01/2999"}},
         "Data de nascimento não pode ser maior que a data atual"},
    };
    for (const Caso& c : recusados)
    {
        std::map<std::string, std::string> campos = {
            {"CMBGRAUPARENTESCO", filho}, {"TXTDATANASCIMENTO", "01/01/2020"}, {"TXTCPF", ""}};
        for (const auto& [k, v] : c.campos)
            campos[k] = v;
        b.evento("LNKADICIONAR", campos);
        EXPECT_TRUE(alerta(c.mensagem)) << c.mensagem;
    }
    // Two rows added, one of them with a valid CPF typed with its punctuation and no sex.
    b.evento("LNKADICIONAR", {{"TXTNOME", "DUDA"}, {"CMBGRAUPARENTESCO", filho}, {"TXTDATANASCIMENTO", "01/01/2020"},
                              {"TXTCPF", "390.533.447-05"}});
    b.evento("LNKADICIONAR", {{"TXTNOME", "EDU"}, {"CMBGRAUPARENTESCO", filho}, {"TXTDATANASCIMENTO", "02/01/2020"},
                              {"TXTCPF", ""}, {"CMBSEXO", opcao("CMBSEXO", "Masculino")}});
    std::vector<std::string> excluir = links("btn btn-danger");
    ASSERT_EQ(excluir.size(), 5u) << b.ultima.body;
    EXPECT_EQ(valor("select count(*) from pessoas_dependentes where idPessoa = 10"), "3");
    // BIA (tmpid 2) deleted and an edit of ANA; then the candidate tab: nothing is written.
    b.evento(excluir[1]);
    std::vector<std::string> editar = links("btn btn-default");
    b.evento(editar[0]);
    EXPECT_TRUE(mostra("value=\"ANA\""));
    b.evento("LNKADICIONAR", {{"TXTNOME", "ANA MARIA"}, {"CMBGRAUPARENTESCO", filho}, {"TXTDATANASCIMENTO",
                                                                                       "01/01/2015"}});
    b.evento("LNKCANDIDATO");
    EXPECT_EQ(valor("select string_agg(nome, ',' order by id) from pessoas_dependentes where idPessoa = 10"),
              "ANA,BIA,CAIO");
    // Again, and left by "Próximo": written, with the carried dates, the default sex and the audit.
    b.abrir("/cand/complemento/");
    b.evento(link("Dependentes"), {{"TXTNOME", "JOAO EXTERNO SILVA"}, {"CMBSEXO", opcao("CMBSEXO", "Masculino")}});
    b.evento("LNKADICIONAR", {{"TXTNOME", "DUDA"}, {"CMBGRAUPARENTESCO", filho}, {"TXTDATANASCIMENTO", "01/01/2020"},
                              {"TXTCPF", "390.533.447-05"}});
    excluir = links("btn btn-danger");
    b.evento(excluir[1]);
    editar = links("btn btn-default");
    b.evento(editar[0]);
    b.evento("LNKADICIONAR", {{"TXTNOME", "ANA MARIA"}, {"CMBGRAUPARENTESCO", filho}, {"TXTDATANASCIMENTO",
                                                                                       "01/01/2015"}});
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(pagina(), "Pensionistas");
    EXPECT_EQ(valor("select string_agg(nome || ':' || coalesce(sexo, '') || ':' || coalesce(cpf, '') || ':' || "
                    "coalesce(dataEntrada::date::text, '') || ':' || coalesce(dataVacina::date::text, ''), ',' order "
                    "by id) from pessoas_dependentes where idPessoa = 10"),
              "ANA MARIA:F::2020-02-03:2021-04-05,CAIO:M:::,DUDA:M:39053344705::");
    EXPECT_EQ(valor("select nome from pessoas_dependentes where idPessoa = 11"), "DE MARIA");
    EXPECT_EQ(auditoria("pessoas_dependentes"), "ALT:TWebComplementarCadastroCandidatoDependentes,"
                                                "INC:TWebComplementarCadastroCandidatoDependentes,"
                                                "EXC:TWebComplementarCadastroCandidatoDependentes");
}

// A dependant must be possible beside the holder (JOAO, born on 02/01/1990): a spouse or partner is 16 or older, a
// parent was born at least 12 years before him and a child at least 12 years after him, a grandparent before him,
// nobody carries his own CPF, a CPF belongs to one dependant of the list and the same person (name and birth date) is
// listed once. Each row is checked as it is added,
// and only the accepted ones reach the table when the step saves.
TEST_F(ComplementoCadastroDb, DependantsRefuseRowsThatCannotStandBesideTheHolder)
{
    conexao->Execute("update pessoas set dataNascimento = '1990-01-02' where id = 10;"
                     "insert into pessoas_dependentes (id, idPessoa, nome, sexo, grauParentesco, dataNascimento, cpf) "
                     "values (1, 10, 'ANA', 'F', '1', '2015-01-01', '39053344705');"
                     "select setval(pg_get_serial_sequence('pessoas_dependentes', 'id'), 10)");
    abrirJoao("Dependentes");
    ASSERT_EQ(pagina(), "Dependentes") << b.ultima.body;
    const std::string filho = opcao("CMBGRAUPARENTESCO", "1 - Filho\\(a\\)");
    const std::string esposo = opcao("CMBGRAUPARENTESCO", "2 - Esposo\\(a\\)");
    const std::string pais = opcao("CMBGRAUPARENTESCO", "4 - Pais");
    const std::string avos = opcao("CMBGRAUPARENTESCO", "5 - Avós");
    const std::string companheiro = opcao("CMBGRAUPARENTESCO", "6 - Companheiro\\(a\\)");
    ASSERT_FALSE(filho.empty() || esposo.empty() || pais.empty() || avos.empty() || companheiro.empty())
        << b.ultima.body;
    const auto haAnos = [&](int anos, int dias = 0) {
        return valor("select to_char((current_date - interval '" + std::to_string(anos) + " years')::date + " +
                     std::to_string(dias) + ", 'DD/MM/YYYY')");
    };
    const std::string jovem = "Esposo(a) ou companheiro(a) deve ter no mínimo 16 anos";
    const std::string repetido = "Este CPF já foi informado para outro dependente";
    const std::string paiDepois = "Pai ou mãe deve ter nascido pelo menos 12 anos antes do titular (02/01/1990)";
    const std::string filhoAntes = "Filho(a) deve ter nascido pelo menos 12 anos depois do titular (02/01/1990)";
    const std::string mesmaPessoa = "Este dependente já foi informado (mesmo nome e data de nascimento)";
    struct Caso
    {
        std::string nome, grau, nascimento, cpf;
        std::string mensagem; // empty: accepted
    };
    const std::vector<Caso> casos = {
        {"ESPOSA CRIANCA", esposo, haAnos(7), "", jovem},
        {"COMPANHEIRA QUASE", companheiro, haAnos(16, 1), "", jovem},
        {"FILHO REPETIDO", filho, haAnos(7), "390.533.447-05", repetido},
        {"FILHO CPF FALSO", filho, haAnos(7), "111.111.111-11", "CPF inválido!"},
        {"ESPOSA COM O CPF DELE", esposo, "10/10/1991", "529.982.247-25",
         "O CPF informado é o do próprio titular: informe o CPF do dependente"},
        {"PAI MENINO", pais, haAnos(11), "", paiDepois},
        {"MAE GEMEA", pais, "02/01/1990", "", paiDepois},
        {"AVO NOVO", avos, "01/01/2000", "", "Avô ou avó deve ter nascido antes do titular (02/01/1990)"},
        {"FILHO MAIS VELHO", filho, "01/01/1980", "", filhoAntes},
        {"FILHO DO MESMO DIA", filho, "02/01/1990", "", filhoAntes},
        {"PAI 16 MESES MAIS VELHO", pais, "02/09/1988", "", paiDepois},
        {"PAI 12 ANOS MENOS UM DIA", pais, "03/01/1978", "", paiDepois},
        {"FILHO 7 MESES MAIS NOVO", filho, "02/08/1990", "", filhoAntes},
        {"FILHO 12 ANOS MENOS UM DIA", filho, "01/01/2002", "", filhoAntes},
        {"PAI 12 ANOS", pais, "02/01/1978", "", ""},
        {"FILHA 12 ANOS", filho, "02/01/2002", "", ""},
        {"ESPOSA", esposo, haAnos(16), "123.456.789-09", ""},
        {"MAE", pais, "03/03/1960", "", ""},
        {"FILHO", filho, haAnos(7), "111.444.777-35", ""},
        {"FILHO DE NOVO", filho, haAnos(5), "111.444.777-35", repetido},
        {" filho ", filho, haAnos(7), "", mesmaPessoa},
        {"FILHO", filho, haAnos(6), "", ""},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.nome + " " + c.nascimento);
        b.evento("LNKADICIONAR", {{"TXTNOME", c.nome},
                                  {"CMBGRAUPARENTESCO", c.grau},
                                  {"TXTDATANASCIMENTO", c.nascimento},
                                  {"TXTCPF", c.cpf}});
        if (c.mensagem.empty())
            EXPECT_FALSE(mostra("qx.mensagem(")) << b.ultima.body.substr(0, 300);
        else
            EXPECT_TRUE(alerta(c.mensagem)) << b.ultima.body.substr(0, 300);
    }
    // ANA edited keeps her own CPF, name and birth date: they are no other dependant's.
    b.evento(links("btn btn-default")[0]);
    ASSERT_TRUE(mostra("value=\"ANA\""));
    b.evento("LNKADICIONAR", {{"TXTNOME", "ANA CLARA"},
                              {"CMBGRAUPARENTESCO", filho},
                              {"TXTDATANASCIMENTO", "01/01/2015"},
                              {"TXTCPF", "390.533.447-05"}});
    EXPECT_FALSE(mostra("qx.mensagem(")) << b.ultima.body.substr(0, 300);
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(pagina(), "Pensionistas");
    EXPECT_EQ(valor("select string_agg(nome || ':' || grauParentesco || ':' || coalesce(cpf, ''), ',' order by id) "
                    "from pessoas_dependentes where idPessoa = 10"),
              "ANA CLARA:1:39053344705,PAI 12 ANOS:4:,FILHA 12 ANOS:1:,ESPOSA:2:12345678909,MAE:4:,FILHO:1:11144477735,"
              "FILHO:1:");
}

TEST_F(ComplementoCadastroDb, AddedRowsFollowTheStoredOnesInTheListsNumbering)
{
    conexao->Execute("insert into pessoas_dependentes (idPessoa, nome, grauParentesco) values (10, 'A', '1'), "
                     "(10, 'B', '1'), (10, 'C', '1')");
    abrirJoao("Dependentes");
    const std::string filho = opcao("CMBGRAUPARENTESCO", "1 - Filho\\(a\\)");
    for (const char* nome : {"D", "E"})
        b.evento("LNKADICIONAR", {{"TXTNOME", nome}, {"CMBGRAUPARENTESCO", filho}, {"TXTDATANASCIMENTO", "01/01/2020"}});
    // The buttons carry the tmpids 1 to 5 in order; deleting the fourth removes only D.
    ASSERT_EQ(links("btn btn-danger").size(), 5u);
    b.evento(links("btn btn-danger")[3]);
    EXPECT_FALSE(mostra(">D<"));
    EXPECT_TRUE(mostra(">E<"));
    b.evento("LNKADICIONAR", {{"TXTNOME", "F"}, {"CMBGRAUPARENTESCO", filho}, {"TXTDATANASCIMENTO", "01/01/2020"}});
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(valor("select string_agg(nome, ',' order by id) from pessoas_dependentes"), "A,B,C,E,F");
}

TEST_F(ComplementoCadastroDb, TheAgeTextCountsWholeYears)
{
    TDataSet d;
    d.addFieldDef("dataNascimento", TFieldType::ftDateTime);
    d.CreateDataSet();
    const TDateTime hoje = EncodeDate(2026, 12, 15);
    const std::pair<TDateTime, std::string> casos[] = {
        {EncodeDate(2016, 12, 15), "10 ano(s)"},
        {EncodeDate(2016, 12, 16), "9 ano(s)"},
        {EncodeDate(2026, 3, 1), "0 ano(s)"},
    };
    for (const auto& [nascimento, texto] : casos)
    {
        d.Append();
        d.FieldByName("dataNascimento").setAsDateTime(nascimento);
        d.Post();
        EXPECT_EQ(textIdadeDependente(d.FieldByName("dataNascimento"), hoje), texto);
    }
    d.Append();
    d.Post();
    EXPECT_EQ(textIdadeDependente(d.FieldByName("dataNascimento"), hoje), "");
}

TEST_F(ComplementoCadastroDb, PensionersNeedOnlyANameAndKeepTheirAgencyDiscountAndPercentage)
{
    conexao->Execute("insert into bancos (codigo, nome) values ('001', 'Banco do Brasil'), ('237', 'Bradesco');"
                     "insert into agencias (id, codBanco, codigo, nome) values (5, '001', '0012', 'Centro'), "
                     "(6, '001', '0013', 'Cambui'), (7, '237', '0001', 'Bradesco Sul')");
    conexao->Execute("insert into func_pensionistas (id, idPessoa, nome, idAgencia, tipoDesconto, percentual) values "
                     "(1, 10, 'PENSIONISTA ANTIGA', 6, 'V', 12.5);"
                     "select setval(pg_get_serial_sequence('func_pensionistas', 'id'), 10)");
    abrirJoao("Pensionistas");
    ASSERT_EQ(pagina(), "Pensionistas") << b.ultima.body;
    // Only the name: accepted, with no agency.
    b.evento("LNKADICIONAR", {{"TXTNOME", "NOVA"}});
    EXPECT_TRUE(mostra(">NOVA<")) << b.ultima.body;
    // Editing the stored one shows its agency's bank and that bank's agencies, the agency chosen.
    b.evento(links("btn btn-default")[0]);
    EXPECT_TRUE(std::regex_search(b.ultima.body, std::regex("selected[^>]*>Banco do Brasil<|>Banco do Brasil<")));
    EXPECT_TRUE(mostra(">Centro<"));
    EXPECT_FALSE(mostra(">Bradesco Sul<"));
    // "Excluir Agência" then "Salvar": the agency stays.
    b.evento("LNKEXCLUIRAGENCIA", {{"TXTNOME", "PENSIONISTA ANTIGA"}});
    b.evento("LNKADICIONAR", {{"TXTNOME", "PENSIONISTA ANTIGA"}, {"TXTCPF", "390.533.447-05"}});
    b.evento("LNKCONTINUAR");
    EXPECT_TRUE(alerta("Seu cadastro foi complementado com sucesso")) << b.ultima.body;
    EXPECT_EQ(valor("select string_agg(nome || ':' || coalesce(idAgencia::text, '<null>') || ':' || tipoDesconto || ':' "
                    "|| percentual || ':' || coalesce(cpf, ''), ',' order by id) from func_pensionistas"),
              "PENSIONISTA ANTIGA:6:V:12.50:39053344705,NOVA:<null>:P:0.00:");
    EXPECT_NE(auditoria("func_pensionistas").find("INC:TWebComplementarCadastroCandidatoPensionistas"),
              std::string::npos);
}

TEST_F(ComplementoCadastroDb, PersonalDataShowsTheRowAndNeverWritesTheCpf)
{
    conexao->Execute("update pessoas set nome = '', datanascimento = '1990-05-06 13:00', naturalidade = 'Campinas' "
                     "where id = 10");
    abrirJoao();
    // Every control shows the row, the name empty.
    EXPECT_TRUE(mostra("value=\"06/05/1990\"")) << b.ultima.body;
    EXPECT_TRUE(mostra("value=\"Campinas\""));
    b.evento("LNKCONTINUAR", {{"TXTNOME", "JOAO NOVO"}, {"CMBSEXO", ""}});
    EXPECT_TRUE(alerta("Sexo não informado"));
    b.evento("LNKCONTINUAR", {{"TXTNOME", "JOAO NOVO"},
                              {"CMBSEXO", opcao("CMBSEXO", "Masculino")},
                              {"TXTCPF", "39053344705"},
                              {"TXTDATANASCIMENTO", ""}});
    EXPECT_EQ(pagina(), "Endereco") << b.ultima.body;
    EXPECT_EQ(valor("select nome || '|' || cpf || '|' || coalesce(datanascimento::text, '<null>') || '|' || sexo || "
                    "'|' || naturalidade from pessoas where id = 10"),
              "JOAO NOVO|52998224725|<null>|M|Campinas");
    EXPECT_EQ(valor("select nome from pessoas where id = 11"), "MARIA OUTRA");
    // "Home candidato" never saves.
    b.abrir("/cand/complemento/");
    b.evento("LNKVOLTAR", {{"TXTNOME", "OUTRO NOME"}, {"CMBSEXO", opcao("CMBSEXO", "Masculino")}});
    EXPECT_EQ(valor("select nome from pessoas where id = 10"), "JOAO NOVO");
}

TEST_F(ComplementoCadastroDb, AddressKeepsDigitsAndOffersTheStatesAreas)
{
    conexao->Execute("insert into tabela_areasGeograficas (id, nome, cidade, uf) values (1, 'Metropolitana', "
                     "'Campinas', 'SP'), (2, 'Sul', '', 'MG'), (3, 'Sem estado', null, null)");
    conexao->Execute("update pessoas set fone_ddd = '  ', end_uf = 'SP', idAreaGeografica = 1 where id = 10");
    abrirJoao("Endereço/Contato");
    ASSERT_EQ(pagina(), "Endereco") << b.ultima.body;
    EXPECT_TRUE(mostra(">Metropolitana ( Cid.:Campinas )<"));
    EXPECT_FALSE(mostra(">Sul<"));
    EXPECT_FALSE(mostra(">Sem estado<"));
    b.evento("LNKCONTINUAR", {{"TXTDDD", "1"}});
    EXPECT_TRUE(alerta("O DDD do telefone não é válido"));
    b.evento("LNKCONTINUAR", {{"TXTDDD", ""}, {"TXTEMAILPESSOAL", "joao@"}});
    EXPECT_TRUE(alerta("E-mail inválido"));
    b.evento("LNKCONTINUAR", {{"TXTDDD", ""}, {"TXTEMAILPESSOAL", "   "}, {"TXTCEP", "01310-100"}});
    EXPECT_EQ(pagina(), "Documentos") << b.ultima.body;
    EXPECT_EQ(valor("select coalesce(fone_ddd, '<null>') || '|' || coalesce(email, '<null>') || '|' || end_cep || '|' "
                    "|| idAreaGeografica from pessoas where id = 10"),
              "<null>|<null>|01310100|1");
}

TEST_F(ComplementoCadastroDb, OnlyACandidateBeingAdmittedReachesTheStepsAndOnlyHisOwnRow)
{
    // PEDRO has no person row: the menu hides the entry, the shortcut and the pages refuse him.
    entrarComo("111.444.777-35", "Pedro@123");
    EXPECT_FALSE(mostra("Completar cadastro"));
    b.abrir("/cand/complemento/");
    EXPECT_EQ(pagina(), "?");
    // MARIA sees hers and never JOAO's.
    b = NavegadorTeste();
    entrarComo("390.533.447-05", "Maria@123");
    EXPECT_TRUE(mostra("Completar cadastro"));
    b.abrir("/cand/complemento/");
    ASSERT_EQ(pagina(), "DadosPessoais");
    EXPECT_TRUE(mostra("value=\"MARIA OUTRA\""));
    EXPECT_FALSE(mostra("JOAO"));
    // A row of another kind is no admission.
    conexao->Execute("update pessoas set tipoPessoa = 'F' where id = 11");
    b.evento("LNKCONTINUAR", {{"TXTNOME", "MARIA ALTERADA"}, {"CMBSEXO", opcao("CMBSEXO", "Feminino")}});
    EXPECT_EQ(valor("select nome from pessoas where id = 11"), "MARIA OUTRA");
}

// A save whose last write fails (here the audit row of a deletion) leaves nothing of the step written: not the rows
// inserted or changed before it, nor their audit rows; the step stays open with the list as edited.
TEST_F(ComplementoCadastroDb, AFailedSaveWritesNothingOfTheStep)
{
    conexao->Execute("insert into pessoas_dependentes (idPessoa, nome, grauParentesco) values (10, 'A', '1'), "
                     "(10, 'B', '1')");
    conexao->Execute("create function recusar_exclusao() returns trigger language plpgsql as $$ begin if new.operacao "
                     "= 'EXC' then raise exception 'auditoria indisponível'; end if; return new; end $$; create "
                     "trigger recusar_exclusao before insert on log_ocorrencias for each row execute function "
                     "recusar_exclusao()");
    abrirJoao("Dependentes");
    const std::string filho = opcao("CMBGRAUPARENTESCO", "1 - Filho\\(a\\)");
    b.evento("LNKADICIONAR", {{"TXTNOME", "C"}, {"CMBGRAUPARENTESCO", filho}, {"TXTDATANASCIMENTO", "01/01/2020"}});
    b.evento(links("btn btn-danger")[0]);
    b.evento("LNKCONTINUAR");
    EXPECT_TRUE(mostra("Erro no cadastro")) << b.ultima.body.substr(0, 300);
    EXPECT_EQ(pagina(), "Dependentes");
    EXPECT_EQ(valor("select string_agg(nome, ',' order by id) from pessoas_dependentes where idPessoa = 10"), "A,B");
    EXPECT_EQ(auditoria("pessoas_dependentes"), "<null>");
    // Once the audit log takes it again, the same list is written whole.
    conexao->Execute("drop trigger recusar_exclusao on log_ocorrencias");
    b.evento("LNKCONTINUAR");
    EXPECT_EQ(pagina(), "Pensionistas");
    EXPECT_EQ(valor("select string_agg(nome, ',' order by id) from pessoas_dependentes where idPessoa = 10"), "B,C");
}

} // namespace
