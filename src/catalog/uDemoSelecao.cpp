#include "uDemoSelecao.h"

#include "ADOConnection.h"
#include "uDemoGravador.h"

#include <string>

namespace
{

int primeiro(TADOConnection& conexao, const std::string& sql)
{
    const TPgResult r = conexao.executar(sql);
    return r.linhas() == 0 || r.nulo(0, 0) ? 0 : std::stoi(r.valor(0, 0));
}

} // namespace

TProcessosDemo gravarSelecaoDemo(TADOConnection& conexao, TGravador& g, int responsavel,
                                 const std::vector<int>& contatos, TDateTime hoje)
{
    // The production family: its positions, its requirements and a default authority level of four digits.
    g.inserir("niveis_alcadas", {{"codigo", "0102"}, {"nome", "Coordenação de turno"}, {"status", "A"}});
    g.inserir("cs_familias_cargos",
              {{"codigo", "FPRO"},
               {"nome", "Produção"},
               {"descricao", "Cargos da linha de produção.\nDo operador ao supervisor de turno."}});
    conexao.executar("update cargos set codFamilia = 'FPRO' where codigo in ('0003', '0004')");
    conexao.executar("update cargos set codNivelAlcadaPadrao = '0102' where codigo = '0003'");
    g.inserir("ben_pacotes", {{"codigo", "OP"}, {"nome", "Pacote operacional"}});
    g.inserir("ben_pacote_beneficios", {{"codPacote", "OP"}, {"codBeneficio", "VT1"}});
    const int escolaridade = primeiro(conexao, "select id from tabela_grauescolaridades order by ordem limit 1");
    conexao.executar("update cargos set descricao = 'Opera as máquinas da linha.', descricaoCompleta = 'Opera e "
                     "ajusta as máquinas da linha de produção.\nZela pela segurança do posto.', descAtividades = "
                     "'Preparar a máquina; produzir; registrar as paradas.', descResponsabilidades = 'Qualidade do "
                     "lote produzido.', mesexperiencia = 6, codPacoteBeneficio = 'OP', idEscolaridadeMinima = " +
                     std::to_string(escolaridade) + " where codigo = '0004'");
    const int curso = g.inserir("tabela_cursosFormacao", {{"nome", "Técnico em Mecatrônica"}, {"nivel", 11}}, "ID");
    g.inserir("cargos_formacoes", {{"codcargo", "0004"}, {"idCursoFormacao", curso}, {"nivelObrig", 5}});
    const int competencia = primeiro(conexao, "select id from tabela_competencias order by id limit 1");
    const int habilidade = primeiro(conexao, "select id from tabela_habilidades order by id limit 1");
    const int idioma = primeiro(conexao, "select id from tabela_idiomas order by id limit 1");
    if (competencia)
    {
        g.inserir("cargo_competencias", {{"codCargo", "0004"}, {"idCompetencia", competencia}, {"nivelObrig", 9}});
        g.inserir("cs_fam_cargos_competencias",
                  {{"codFamilia", "FPRO"}, {"idCompetencia", competencia}, {"nivelObrig", 5}});
    }
    if (habilidade)
    {
        g.inserir("cargo_habilidades", {{"codCargo", "0004"}, {"idHabilidade", habilidade}, {"nivelObrig", 9}});
        g.inserir("cs_fam_cargos_habilidades",
                  {{"codFamilia", "FPRO"}, {"idHabilidade", habilidade}, {"nivelObrig", 1}});
    }
    if (idioma)
        g.inserir("cs_fam_cargos_Idiomas",
                  {{"codFamilia", "FPRO"}, {"idIdioma", idioma}, {"nivelMinimo", 1}, {"nivelObrig", 1}});

    // The requisitions: paid with a schedule, unpaid without one.
    const int motivo = g.inserir("sel_tabela_motivos", {{"nome", "Aumento de quadro"}}, "id");
    const int horario =
        primeiro(conexao, "select id from horariotrabalho where horarioFolga = '0' order by id limit 1");
    const int paga = g.inserir("sel_requisicoes",
                               {{"idPessoaRequisitante", responsavel},
                                {"dataRequisicao", hoje - 30},
                                {"idMotivo", motivo},
                                {"tipoContratacao", "F"},
                                {"qtdVagas", 3},
                                {"valorRemuneracao", 2850.0},
                                {"dataPrevAdmissao", hoje + 45},
                                {"idHorarioTrabalho", horario ? Variant(int64_t{horario}) : Variant::Null()},
                                {"codCargo", "0004"},
                                {"codFamiliaCargo", "FPRO"},
                                {"descricao", "Três vagas para o turno da manhã.\nInício previsto no próximo mês."}},
                               "id");
    const int semValor = g.inserir("sel_requisicoes",
                                   {{"idPessoaRequisitante", responsavel},
                                    {"dataRequisicao", hoje - 10},
                                    {"idMotivo", motivo},
                                    {"tipoContratacao", "E"},
                                    {"qtdVagas", 1},
                                    {"valorRemuneracao", 0.0},
                                    {"codFamiliaCargo", "FPRO"}},
                                   "id");
    for (int contato : contatos)
        g.inserir("sel_requisicoes_emails", {{"idRequisicao", paga}, {"idPessoa", contato}});

    // The notice of an enrolment, to the requisition's contacts.
    g.inserir("modelo_emails",
              {{"codigo", "AVIN"},
               {"nome", "Aviso de inscrição pelo portal"},
               {"rotina", "PROCESSO_SELETIVO_AVISO_INSCRICAO_CANDIDATO_PORTAL"},
               {"assunto", "Nova inscrição em <sel_processos.nome>"},
               {"texto", "Olá, <pessoas.nome>!\n\n<candidatos.nome> inscreveu-se pelo portal no processo "
                         "<sel_processos.nome> (<sel_processos.status>), indicado por <candidatos.nomeindicacao>."}});

    // An extra column of the processes, shown in the vacancy dialog.
    conexao.executar("alter table sel_processos add column if not exists turnoVaga varchar(30)");
    g.inserir("custom_campos", {{"nome", "turnoVaga"},
                                {"descricao", "Turno da vaga"},
                                {"tabela", "sel_processos"},
                                {"tipo", "B"},
                                {"tamanho", 30}});
    conexao.executar("update portal_configuracao set camposAdicionaisProcAtivos = '1', "
                     "camposAdicionaisProcCandidato = '1'");

    struct TProcesso
    {
        const char* nome;
        const char* tipo;
        const char* status;
        const char* portal;
        int requisicao;
        int diasAtras;
        // The limit stage's status ("" none).
        const char* limite;
    };
    const TProcesso processos[] = {
        {"Operador de Produção - turno da manhã", "G", "A", "1", paga, 20, "A"},
        {"Vendedor externo - região de Campinas", "E", "N", "1", 0, 5, ""},
        {"Estágio em Produção", "G", "N", "1", semValor, 3, ""},
        {"Supervisor de Produção - seleção interna", "I", "A", "1", 0, 8, ""},
        {"Conferente - inscrições encerradas", "G", "A", "1", 0, 30, "F"},
        {"Auxiliar de Logística - sem divulgação", "G", "A", "0", 0, 12, ""},
        {"Motorista - processo encerrado", "G", "F", "1", 0, 90, ""},
    };
    TProcessosDemo r;
    for (const TProcesso& p : processos)
    {
        const int id = g.inserir("sel_processos",
                                 {{"nome", p.nome},
                                  {"tipo", p.tipo},
                                  {"status", p.status},
                                  {"dataInicio", hoje - p.diasAtras},
                                  {"dataFim", hoje + 40},
                                  {"idPessoaResponsavel", responsavel},
                                  {"disponivelPortal", p.portal},
                                  {"entradaCandPortal", "1"},
                                  {"idRequisicao", p.requisicao ? Variant(int64_t{p.requisicao}) : Variant::Null()},
                                  {"codEmailAvisoPortal", p.requisicao == paga ? Variant("AVIN") : Variant::Null()},
                                  {"obs", "Processo seletivo da empresa de demonstração.\nTraga documento com foto "
                                          "às etapas presenciais."}},
                                 "id");
        const int etapa = g.inserir("sel_proc_etapas",
                                    {{"nome", "Triagem de currículos"},
                                     {"obrigatoria", "S"},
                                     {"dataInicio", hoje - p.diasAtras},
                                     {"dataFim", hoje + 20},
                                     {"peso", 1},
                                     {"idPessoaResponsavel", responsavel},
                                     {"idProcesso", id},
                                     {"status", *p.limite ? p.limite : "A"},
                                     {"ordem", 1}},
                                    "id");
        g.inserir("sel_proc_etapas", {{"nome", "Entrevista"},
                                      {"obrigatoria", "S"},
                                      {"dataInicio", hoje + 21},
                                      {"dataFim", hoje + 30},
                                      {"peso", 2},
                                      {"idPessoaResponsavel", responsavel},
                                      {"idProcesso", id},
                                      {"status", "N"},
                                      {"ordem", 2}});
        if (*p.limite)
            conexao.executar("update sel_processos set idEtapaLimitePortal = " + std::to_string(etapa) +
                             " where id = " + std::to_string(id));
        if (p.requisicao == paga)
        {
            conexao.executar("update sel_processos set turnoVaga = 'Manhã (06h às 14h)' where id = " +
                             std::to_string(id));
            r.aberto = id;
        }
        if (std::string(p.status) == "F")
            r.fechado = id;
    }
    return r;
}
