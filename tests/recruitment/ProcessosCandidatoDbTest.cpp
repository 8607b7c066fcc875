// What the candidate area reads and writes, on a small selection: an external candidate (1) and an internal one (2,
// person 10), a requisition with a position, a family, a schedule and two contacts (20 with a work address, 21
// without), and processes of every scope and state. The functions run inside a portal request, as the pages call them.
#include "../support/SmtpSink.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoTeste.h"
#include "uEstruturaRH.h"
#include "uProcessosCandidato.h"
#include "uThreadEmailLote.h"

#include <gtest/gtest.h>
#include <set>

namespace
{

class ProcessosCandidatoDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarRotasTeste();
        conexao->Execute(
            "insert into tabela_grauescolaridades (id, nome, ordem, codCaged) values "
            "(1, 'Ensino médio', 5, '07'), (2, 'Superior completo', 9, '09'), (3, 'Técnico', 5, '08');"
            "insert into niveis_alcadas (codigo, nome, status) values ('0102', 'Coordenação', 'A');"
            "insert into cs_familias_cargos (codigo, nome) values ('FAM1', 'Operações');"
            "insert into cargos (codigo, nome, idEscolaridadeMinima, codFamilia, codNivelAlcadaPadrao) values "
            "('0001', 'Operador', 1, 'FAM1', '0102');"
            "insert into funcoes (codigo, nome, idEscolaridadeMinima) values ('0001', 'Operador I', 2), "
            "('0002', 'Auxiliar', 3);"
            "insert into horariotrabalho (id, horario, entrada, saida, interv_entrada, interv_saida) values "
            "(1, 'Comercial', '1899-12-30 08:00', '1899-12-30 17:00', '1899-12-30 12:00', '1899-12-30 13:00');"
            "insert into sel_tabela_motivos (id, nome) values (1, 'Aumento de quadro');"
            "insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf, emailEmpresa, sexo) values "
            "(10, '10', 'INTERNO CANDIDATO', 'F', '0', '39053344705', 'interno@empresa.example', 'M'), "
            "(20, '20', 'ANA CONTATO', 'F', '0', '71428793860', 'ana@empresa.example', 'F'), "
            "(21, '21', 'BRUNO SEM EMAIL', 'F', '0', '11144477735', null, 'M'), "
            "(22, '22', 'CARLA CONTATO', 'F', '0', '86288366757', 'carla@empresa.example', 'F');"
            "insert into candidatos (id, nome, cpf, dataCadastro, status, sinalizado, emailPessoal, sexo, "
            "idPessoaInterna) values "
            "(1, 'JOAO EXTERNO', '52998224725', current_date, 'P', '0', 'joao@casa.example', 'M', null), "
            "(2, 'INTERNO CANDIDATO', '39053344705', current_date, 'P', '0', 'interno@casa.example', 'M', 10);"
            "insert into sel_requisicoes (id, idPessoaRequisitante, dataRequisicao, idMotivo, tipoContratacao, "
            "qtdVagas, valorRemuneracao, idHorarioTrabalho, codCargo, codFuncao, codFamiliaCargo, descricao) values "
            "(1, 22, '2026-11-02', 1, 'F', 3, 2500.5, 1, '0001', '0001', 'FAM1', 'Operar as linhas'), "
            "(2, 22, '2026-11-03', 1, 'E', 1, 0, null, null, '0002', 'FAM1', null);"
            "insert into sel_requisicoes_emails (idRequisicao, idPessoa) values (1, 20), (1, 21), (1, 22);");
    }

    void TearDown() override
    {
        finalizar();
        setTipoBancoSchema(tbTeste);
        ServidorPortalDb::TearDown();
    }

    // A process; `extra` are more "coluna = valor" pairs, comma separated as in an update.
    int processo(const std::string& nome, const std::string& tipo, const std::string& status,
                 const std::string& disponivel = "1", const std::string& extra = "")
    {
        const TPgResult r = conexao->executar(
            "insert into sel_processos (nome, tipo, status, dataInicio, dataFim, disponivelPortal, entradaCandPortal) "
            "values ('" +
            nome + "', '" + tipo + "', '" + status + "', '2026-11-10', '2026-12-30', '" + disponivel +
            "', '1') returning id");
        const int id = std::stoi(r.valor(0, 0));
        if (!extra.empty())
            conexao->Execute("update sel_processos set " + extra + " where id = " + std::to_string(id));
        return id;
    }

    int etapa(int idProcesso, const std::string& status, int ordem = 1)
    {
        const TPgResult r = conexao->executar(
            "insert into sel_proc_etapas (nome, obrigatoria, dataInicio, dataFim, peso, idPessoaResponsavel, "
            "idProcesso, status, ordem) values ('Etapa " +
            std::to_string(ordem) +
            "', 'S', '2026-11-10', "
            "'2026-11-30', 1, 22, " +
            std::to_string(idProcesso) + ", '" + status + "', " + std::to_string(ordem) + ") returning id");
        return std::stoi(r.valor(0, 0));
    }

    std::string valor(const std::string& sql)
    {
        const TPgResult r = conexao->executar(sql);
        return r.linhas() == 0 || r.nulo(0, 0) ? "<null>" : r.valor(0, 0);
    }

    // Runs the code inside a portal request.
    void naRequisicao(const std::function<void()>& acao) { NavegadorSessao().executar(acao); }

    SmtpSink sink;
    static constexpr TCandidatoSessao kExterno{1, 0, false};
    static constexpr TCandidatoSessao kInterno{2, 10, true};
};

TEST_F(ProcessosCandidatoDb, TheCpfIsSearchedAsElevenDigits)
{
    EXPECT_EQ(cpfDigitado(" 529.982.247-25 "), "52998224725");
    EXPECT_TRUE(cpfValidoCandidato("52998224725"));
    for (const char* invalido : {"52998224724", "5299822472", "111.111.111-12", "abc", ""})
        EXPECT_FALSE(cpfValidoCandidato(cpfDigitado(invalido))) << invalido;
    naRequisicao([] {
        EXPECT_TRUE(cpfCandidatoCadastrado(cpfDigitado("529.982.247-25")));
        EXPECT_FALSE(cpfCandidatoCadastrado(cpfDigitado("714.287.938-60")));
        // The value is bound: a quote in it is only a character.
        EXPECT_FALSE(cpfCandidatoCadastrado("' or '1'='1"));
    });
}

TEST_F(ProcessosCandidatoDb, TheMenuGroupsFollowTheKindOfCandidateAndTheAdmissionRow)
{
    conexao->Execute("insert into candidatos (id, nome, cpf, dataCadastro, status, sinalizado) values "
                     "(3, 'ADMITIDO JA', '86288366757', current_date, 'A', '0'), "
                     "(4, 'EM ADMISSAO', '11144477735', current_date, 'S', '0');"
                     "insert into pessoas (id, codigo, nome, tipoPessoa, inativo, idCandidato) values "
                     "(30, '30', 'ADMITIDO JA', 'F', '0', 3), (31, '31', 'EM ADMISSAO', 'C', '0', 4), "
                     "(32, '32', 'INTERNO ADMISSAO', 'C', '0', 2)");
    TAcessoPontosTeste concede({"editar_curriculo", "complementar_cadastro", "processos_seletivos"});
    TAcessoPontosTeste nega({"editar_curriculo", "processos_seletivos"});
    struct Caso
    {
        const char* nome;
        TCandidatoSessao candidato;
        const TAcessoWeb* visao;
        bool curriculo, admissao;
    };
    const Caso casos[] = {
        {"interno, mesmo com pessoa de tipo C", {2, 10, true}, &concede, false, false},
        {"externo com pessoa de tipo C", {4, 0, false}, &concede, true, true},
        {"externo já admitido (outro tipo)", {3, 0, false}, &concede, true, false},
        {"externo sem pessoa", {1, 0, false}, &concede, true, false},
        {"visão que nega complementar_cadastro", {4, 0, false}, &nega, true, false},
        {"sem visão", {4, 0, false}, nullptr, true, false},
    };
    naRequisicao([&] {
        for (const Caso& c : casos)
        {
            const TMenuCandidato m = gruposMenuCandidato(c.candidato, c.visao);
            EXPECT_EQ(m.curriculo, c.curriculo) << c.nome;
            EXPECT_EQ(m.admissao, c.admissao) << c.nome;
        }
        EXPECT_TRUE(candidatoExiste(1));
        EXPECT_FALSE(candidatoExiste(99));
    });
}

TEST_F(ProcessosCandidatoDb, TheBadgeCountsExactlyTheListedProcessesOfEachScope)
{
    std::set<std::string> externos, internos;
    for (const char* tipo : {"E", "I", "G"})
        for (const char* status : {"N", "A", "F", "C", "S"})
            for (const char* disponivel : {"0", "1"})
            {
                const std::string nome = std::string(tipo) + status + disponivel;
                processo(nome, tipo, status, disponivel);
                const bool aberto = std::string("NA").find(status) != std::string::npos && disponivel[0] == '1';
                if (aberto && tipo[0] != 'I')
                    externos.insert(nome);
                if (aberto && tipo[0] != 'E')
                    internos.insert(nome);
            }
    naRequisicao([&] {
        for (const auto& [idPessoa, esperados] : {std::pair{0, externos}, {-1, externos}, {10, internos}})
        {
            SCOPED_TRACE(idPessoa);
            for (const bool home : {true, false})
            {
                const std::unique_ptr<TExADOQuery> q = abrirProcessosAbertos(idPessoa, home);
                std::vector<std::string> nomes;
                for (q->First(); !q->Eof(); q->Next())
                    nomes.push_back(q->FieldByName("nome").AsString());
                EXPECT_TRUE(std::is_sorted(nomes.begin(), nomes.end()));
                EXPECT_EQ(std::set<std::string>(nomes.begin(), nomes.end()), esperados);
                EXPECT_EQ(q->FindField("idRequisicao") != nullptr, home);
            }
            EXPECT_EQ(contarProcessosAtivos(idPessoa), static_cast<int>(esperados.size()));
        }
    });
}

TEST_F(ProcessosCandidatoDb, TheEnrolmentRulesStopAtTheFirstThatFails)
{
    const int semPortal = processo("Sem portal", "G", "A", "1", "entradaCandPortal = '0'");
    const int inscrito = processo("Inscrito", "G", "A");
    conexao->Execute("insert into cand_processos (idCandidato, idProcesso, status, formaInscricao, "
                     "inscricaoDataHora) values (1, " +
                     std::to_string(inscrito) +
                     ", 'P', 'C', "
                     "'2026-11-20 10:30:00'), (2, " +
                     std::to_string(inscrito) + ", 'P', 'C', null)");
    const int responsavel = processo("Responsável", "G", "A", "1", "idPessoaResponsavel = 10");
    const int encerrado = processo("Encerrado", "G", "A");
    conexao->Execute("update sel_processos set idEtapaLimitePortal = " + std::to_string(etapa(encerrado, "F")) +
                     " where id = " + std::to_string(encerrado));
    const int soExterno = processo("Só externos", "E", "A");
    const int livre = processo("Livre", "G", "N");
    struct Caso
    {
        int processo;
        TCandidatoSessao candidato;
        std::string aviso;
        bool link;
    };
    const std::vector<Caso> casos = {
        {semPortal, kExterno, "", false},
        {inscrito, kExterno, "Você já está inscrito neste processo. Sua inscrição foi realizada em: 20/11/2026 10:30",
         false},
        {inscrito, kInterno, "Você já está inscrito neste processo.", false},
        {responsavel, kInterno, "Você é um dos responsáveis pelo processo.", false},
        {encerrado, kExterno, "O período para inscrição já foi encerrado.", false},
        {soExterno, kInterno, "Você não pode se inscrever neste processo.", false},
        {livre, kExterno, "", true},
        {livre, kInterno, "", true},
    };
    naRequisicao([&] {
        for (const Caso& c : casos)
        {
            const std::unique_ptr<TExADOQuery> p = consultarProcesso(c.processo);
            const TControlesInscricao r = controlesInscricao(*p, c.candidato);
            EXPECT_EQ(r.aviso, c.aviso) << c.processo;
            EXPECT_EQ(r.podeInscrever, c.link) << c.processo;
        }
    });
}

TEST_F(ProcessosCandidatoDb, TheRulesReadOnlyWhatBelongsToTheirProcessAndCandidate)
{
    // An enrolment in a process that has since closed does not count as "already enrolled".
    const int fechado = processo("Fechado depois", "G", "F");
    conexao->Execute("insert into cand_processos (idCandidato, idProcesso, status, formaInscricao) values (1, " +
                     std::to_string(fechado) + ", 'P', 'C')");
    // A limit stage of another process, open there, fails here.
    const int outro = processo("Outro", "G", "A");
    const int etapaAberta = etapa(outro, "A");
    const int alheio = processo("Etapa alheia", "G", "A", "1", "idEtapaLimitePortal = " + std::to_string(etapaAberta));
    const int propria = processo("Etapa própria", "G", "A");
    conexao->Execute("update sel_processos set idEtapaLimitePortal = " + std::to_string(etapa(propria, "N")) +
                     " where id = " + std::to_string(propria));
    // Person 10 leads a stage of this process; the external candidate 1 is never asked about it, even when a person
    // id of 0 would match a row.
    const int etapaInterno = processo("Etapa do interno", "G", "A");
    conexao->Execute("insert into sel_proc_etapas (nome, obrigatoria, dataInicio, dataFim, peso, idPessoaResponsavel, "
                     "idProcesso, status) values ('Entrevista', 'S', '2026-11-10', '2026-11-30', 1, 10, " +
                     std::to_string(etapaInterno) + ", 'A')");
    const int semTipo = processo("Sem tipo", "G", "A");
    conexao->Execute("alter table sel_processos drop constraint if exists chk_sel_processos_tipo;"
                     "update sel_processos set tipo = ' ' where id = " +
                     std::to_string(semTipo));
    naRequisicao([&] {
        const auto aviso = [](int id, const TCandidatoSessao& c) {
            const std::unique_ptr<TExADOQuery> p = consultarProcesso(id);
            return validarInscricao(*p, c).mensagem;
        };
        EXPECT_EQ(aviso(fechado, kExterno), "");
        EXPECT_EQ(aviso(alheio, kExterno), "O período para inscrição já foi encerrado.");
        EXPECT_EQ(aviso(propria, kExterno), "");
        EXPECT_EQ(aviso(etapaInterno, kInterno), "Você é um dos responsáveis pelo processo.");
        EXPECT_EQ(aviso(etapaInterno, kExterno), "");
        EXPECT_EQ(aviso(semTipo, kExterno), "");
        EXPECT_EQ(aviso(semTipo, kInterno), "");
    });
}

TEST_F(ProcessosCandidatoDb, TheVacancyDialogTexts)
{
    naRequisicao([] {
        {
            // The function asks for more schooling (order 9) than the position (5): the function's wins.
            const std::unique_ptr<TExADOQuery> v = consultarDetalhesVaga(1);
            ASSERT_FALSE(v->IsEmpty());
            const TTextosVaga t = textosVaga(*v, true);
            EXPECT_EQ(t.escolaridadeMinima, "Superior completo");
            EXPECT_EQ(t.captionCargo, "Cargo:");
            EXPECT_EQ(t.cargo, "Operador");
            EXPECT_EQ(t.funcao, "Operador I");
            EXPECT_EQ(t.tipoColaborador, "Trabalhador em geral regido pela CLT");
            EXPECT_EQ(t.horario, "08:00 às 17:00 Intervalo: 12:00 às 13:00");
            EXPECT_TRUE(t.remuneracaoDefinida);
            EXPECT_NE(t.remuneracao.find("2.500,50"), std::string::npos) << t.remuneracao;
            EXPECT_EQ(t.descricao, "Operar as linhas");
        }
        {
            // No position: the family names it; paid 0; no schedule.
            const std::unique_ptr<TExADOQuery> v = consultarDetalhesVaga(2);
            const TTextosVaga home = textosVaga(*v, true), detalhe = textosVaga(*v, false);
            EXPECT_EQ(home.captionCargo, "Família Cargo:");
            EXPECT_EQ(home.cargo, "Operações");
            EXPECT_FALSE(home.remuneracaoDefinida);
            EXPECT_EQ(home.horario, "Não Informado");
            EXPECT_EQ(detalhe.horario, "");
            // A function of order 5 without a position (no order): the function's "Técnico".
            EXPECT_EQ(home.escolaridadeMinima, "Técnico");
        }
    });
    // A tie of orders goes to the position.
    conexao->Execute("update funcoes set idEscolaridadeMinima = 3 where codigo = '0001'");
    naRequisicao([] {
        const std::unique_ptr<TExADOQuery> v = consultarDetalhesVaga(1);
        EXPECT_EQ(textosVaga(*v, true).escolaridadeMinima, "Ensino médio");
    });
    EXPECT_EQ(textoNivelAlcada("0102", "Coordenação"), "01.02 - Coordenação");
    EXPECT_EQ(textoNivelAlcada("01", "Diretoria"), "01 - Diretoria");
    EXPECT_EQ(textoNivelAlcada("  ", "Nada"), "");
}

TEST_F(ProcessosCandidatoDb, TheExtraFieldsFollowTheSwitchAndTheCatalogue)
{
    conexao->Execute("alter table sel_processos add column nrVagaInterna varchar(20);"
                     "insert into custom_campos (nome, descricao, tabela, tipo, tamanho) values "
                     "('nrVagaInterna', 'Número da vaga', 'sel_processos', 'B', 20), "
                     "('semDescricao', ' ', 'sel_processos', 'B', 20), "
                     "('naoExiste', 'Coluna que o catálogo não tem', 'sel_processos', 'B', 20)");
    processo("Com extra", "G", "A", "1", "idRequisicao = 1, nrVagaInterna = 'V-77'");
    std::unique_ptr<TEstruturaAbstract> anterior = std::move(dbStruct);
    dbStruct = std::make_unique<TEstruturaRH>();
    static_cast<TEstruturaRH&>(*dbStruct).montarCamposExtras(
        std::vector<TCampoCustom>{{"nrVagaInterna", "B", "", "Número da vaga", "sel_processos", 20, 0}});
    naRequisicao([] {
        EXPECT_FALSE(ExibirCamposAdicionais("camposAdicionaisProcAtivos"));
        EXPECT_FALSE(ExibirCamposAdicionais("colunaQueNaoHa"));
    });
    conexao->Execute("update portal_configuracao set camposAdicionaisProcAtivos = '1'");
    naRequisicao([] {
        EXPECT_TRUE(ExibirCamposAdicionais("camposAdicionaisProcAtivos"));
        EXPECT_FALSE(ExibirCamposAdicionais("camposAdicionaisProcCandidato"));
        for (const auto& [requisicao, valor] : {std::pair{1, "V-77"}, {2, ""}})
        {
            const std::unique_ptr<TDataSet> extras = consultaCamposAdicionaisProcesso(requisicao);
            ASSERT_EQ(extras->RecordCount(), 1) << requisicao;
            extras->First();
            EXPECT_EQ(extras->FieldByName("descricao").AsString(), "Número da vaga");
            EXPECT_EQ(extras->FieldByName("valor").AsString(), valor);
        }
    });
    conexao->Execute("delete from portal_configuracao");
    naRequisicao([] { EXPECT_FALSE(ExibirCamposAdicionais("camposAdicionaisProcAtivos")); });
    dbStruct = std::move(anterior);
}

TEST_F(ProcessosCandidatoDb, AnEnrolmentWritesOneRowAndQueuesANoticePerContactWithAWorkAddress)
{
    conexao->Execute("insert into modelo_emails (codigo, nome, rotina, assunto, texto) values ('AVIS', 'Aviso', "
                     "'Outra rotina', 'Inscrição de <candidatos.nome>', 'Processo <sel_processos.nome> "
                     "(<sel_processos.status>), candidato <candidatos.nome>, <cand_processos.status>, indicado por "
                     "<cand_processos.nomeindicacao>')");
    conexao->Execute("insert into configuracoes (id, SMTP_servidor, SMTP_porta, SMTP_requerAutenticacao, "
                     "email_remetente, numeroTentativas) values (1, '127.0.0.1', " +
                     std::to_string(sink.porta()) + ", '0', 'rh@empresa.example', 1)");
    const int aberto = processo("Operador", "G", "A", "1", "idRequisicao = 1, codEmailAvisoPortal = 'AVIS'");
    const int semModelo = processo("Sem modelo", "G", "A", "1", "idRequisicao = 1");
    const TDateTime agora = EncodeDateTime(2026, 12, 15, 9, 41, 7);
    naRequisicao([&] {
        EXPECT_TRUE(gravarInscricao(1, aberto, "  Maria Indicadora  ", agora));
        // A second click finds the first's row and writes nothing.
        EXPECT_FALSE(gravarInscricao(1, aberto, "Outra", agora));
        EXPECT_TRUE(gravarInscricao(1, semModelo, "   ", agora));
        EXPECT_EQ(enviarAvisoInscricao(1, semModelo), 0);
        EXPECT_EQ(enviarAvisoInscricao(1, aberto), 2);
    });
    EXPECT_EQ(
        valor("select count(*) from cand_processos where idCandidato = 1 and idProcesso = " + std::to_string(aberto)),
        "1");
    EXPECT_EQ(valor("select formaInscricao || status || to_char(inscricaoDataHora, 'YYYY-MM-DD HH24:MI:SS') || "
                    "nomeIndicacao from cand_processos where idProcesso = " +
                    std::to_string(aberto)),
              "CP2026-12-15 09:41:07Maria Indicadora");
    EXPECT_EQ(valor("select coalesce(nomeIndicacao, '<vazio>') from cand_processos where idProcesso = " +
                    std::to_string(semModelo)),
              "<vazio>");
    finalizar();
    EXPECT_EQ(valor("select string_agg(destinatario, ',' order by destinatario) from email_lote where rotina = "
                    "'PROCESSO_SELETIVO_AVISO_INSCRICAO_CANDIDATO_PORTAL'"),
              "ana@empresa.example,carla@empresa.example");

    // A process closed between the detail and the confirmation gets the row, and nobody is told.
    const int fechando = processo("Fechando", "G", "A", "1", "idRequisicao = 1, codEmailAvisoPortal = 'AVIS'");
    conexao->Execute("update sel_processos set status = 'F' where id = " + std::to_string(fechando));
    naRequisicao([&] {
        EXPECT_TRUE(gravarInscricao(1, fechando, "", agora));
        EXPECT_EQ(enviarAvisoInscricao(1, fechando), 0);
    });
    EXPECT_EQ(valor("select count(*) from email_lote"), "2");
}

TEST_F(ProcessosCandidatoDb, OnProductionTheNoticeReachesTheMailServerWithItsTagsAndDescriptions)
{
    // The pool's start reads the kind of database: started first, it leaves the flag set here alone.
    naRequisicao([] {});
    setTipoBancoSchema(tbProducao);
    conexao->Execute(
        "insert into modelo_emails (codigo, nome, rotina, assunto, texto) values ('AVIS', 'Aviso', "
        "'Outra rotina', 'Inscrição', 'Processo <sel_processos.nome> (<sel_processos.status>), "
        "candidato <candidatos.nome> (<candidatos.sexo>), <candidatos.statuscandidatoprocesso>, indicado por "
        "<candidatos.nomeindicacao>')");
    conexao->Execute("insert into configuracoes (id, SMTP_servidor, SMTP_porta, SMTP_requerAutenticacao, "
                     "email_remetente, numeroTentativas) values (1, '127.0.0.1', " +
                     std::to_string(sink.porta()) + ", '0', 'rh@empresa.example', 1)");
    conexao->Execute("delete from sel_requisicoes_emails where idPessoa <> 20");
    const int aberto = processo("Operador", "G", "A", "1", "idRequisicao = 1, codEmailAvisoPortal = 'AVIS'");
    naRequisicao([&] {
        ASSERT_TRUE(gravarInscricao(1, aberto, "Maria", EncodeDateTime(2026, 12, 15, 9, 0, 0)));
        EXPECT_EQ(enviarAvisoInscricao(1, aberto), 1);
    });
    ASSERT_TRUE(sink.aguardar(1)) << valor("select status || ' ' || coalesce(detalhe, '') from email_lote");
    const TMensagemRecebida m = sink.mensagens().at(0);
    ASSERT_EQ(m.rcptTo.size(), 1u);
    EXPECT_NE(m.rcptTo[0].find("ana@empresa.example"), std::string::npos);
    const std::string texto = sink::decodificar64(m.dados.substr(m.dados.find("\r\n\r\n") + 4));
    EXPECT_NE(texto.find("Processo Operador (Em andamento), candidato JOAO EXTERNO (Masculino), Participando, "
                         "indicado por Maria"),
              std::string::npos)
        << texto;
    EXPECT_EQ(valor("select rotina from email_lote"), "PROCESSO_SELETIVO_AVISO_INSCRICAO_CANDIDATO_PORTAL");
}

TEST_F(ProcessosCandidatoDb, TheCandidateSeesOnlyHisOwnEnrolments)
{
    const int a = processo("Aberto", "G", "A"), f = processo("Fechado", "G", "F"),
              outro = processo("Do outro", "G", "A");
    conexao->Execute("insert into cand_processos (idCandidato, idProcesso, status, formaInscricao, inscricaoDataHora) "
                     "values (1, " +
                     std::to_string(a) + ", 'P', 'C', '2026-12-01 08:00'), (1, " + std::to_string(f) +
                     ", 'R', 'U', null), (2, " + std::to_string(outro) + ", 'P', 'C', null)");
    naRequisicao([&] {
        const std::unique_ptr<TExADOQuery> q = abrirInscricoesCandidato(1);
        std::vector<std::string> linhas;
        for (q->First(); !q->Eof(); q->Next())
            linhas.push_back(q->FieldByName("nome").AsString() + "/" + q->FieldByName("statusprocessos").AsString() +
                             "/" + q->FieldByName("status").AsString());
        EXPECT_EQ(linhas, (std::vector<std::string>{"Aberto/A/P", "Fechado/F/R"}));
        EXPECT_TRUE(abrirInscricoesCandidato(99)->IsEmpty());
        EXPECT_FALSE(consultarProcessoCandidato(a, 1)->IsEmpty());
        EXPECT_TRUE(consultarProcessoCandidato(outro, 1)->IsEmpty());
    });
}

} // namespace
