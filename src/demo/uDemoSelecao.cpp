#include "uDemoSelecao.h"

#include "ADOConnection.h"
#include "Formatacao.h"
#include "Imagem.h"
#include "PgValores.h"
#include "Texto.h"
#include "uDemo.h"
#include "uDemoCursosCargos.h"
#include "uDemoGravador.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace
{

int primeiro(TADOConnection& conexao, const std::string& sql)
{
    const TPgResult r = conexao.executar(sql);
    return r.linhas() == 0 || r.nulo(0, 0) ? 0 : std::stoi(r.valor(0, 0));
}

// A face on a blue background, as a candidate's photo is stored: through a JPEG of quality 100, as a 24-bit bitmap.
std::string fotoDemo()
{
    TImagemRGB foto;
    foto.largura = 89;
    foto.altura = 112;
    foto.pixels.resize(89 * 112 * 3);
    for (int y = 0; y < foto.altura; ++y)
        for (int x = 0; x < foto.largura; ++x)
        {
            uint8_t* p = foto.linha(y) + x * 3;
            const int dxRosto = x - 44, dyRosto = y - 45, dxCorpo = x - 44, dyCorpo = y - 125;
            const bool rosto = dxRosto * dxRosto * 4 + dyRosto * dyRosto * 3 < 1500;
            const bool corpo = dxCorpo * dxCorpo + dyCorpo * dyCorpo < 1900;
            p[0] = rosto ? 236 : corpo ? 60 : 70;
            p[1] = rosto ? 188 : corpo ? 90 : 130;
            p[2] = rosto ? 160 : corpo ? 60 : 190;
        }
    return gravarBMP24(lerJPEG(gravarJPEG(foto, 100), 89 * 112));
}

// A one-page PDF with a line of text.
std::string pdfDemo(const std::string& titulo)
{
    const std::string conteudo = "BT /F1 18 Tf 72 760 Td (" + titulo + ") Tj ET";
    std::vector<std::string> objetos = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> "
        ">> >>",
        "<< /Length " + std::to_string(conteudo.size()) + " >>\nstream\n" + conteudo + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> posicoes;
    for (size_t i = 0; i < objetos.size(); ++i)
    {
        posicoes.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t p : posicoes)
    {
        char linha[24];
        std::snprintf(linha, sizeof linha, "%010zu 00000 n \n", p);
        pdf += linha;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string bytea(const std::string& bytes)
{
    std::string texto;
    EscreverValorPg(Variant(bytes), texto, true);
    return texto;
}

} // namespace

void gravarCurriculoDemo(TADOConnection& conexao, TGravador& g, int candidato, const std::string& nome)
{
    for (const char* campo : {"datanascimento", "sexo", "end_cidade"})
        g.inserir("camposObrigatorios", {{"rotina", "FormCandidato"}, {"campo", campo}});
    const std::pair<const char*, const char*> tipos[] = {{"R", "Rua"},       {"AV", "Avenida"}, {"AL", "Alameda"},
                                                         {"TV", "Travessa"}, {"PC", "Praça"},   {"ROD", "Rodovia"}};
    for (const auto& [codigo, descricao] : tipos)
        g.inserir("tipo_logradouro", {{"codigo", codigo}, {"sigla", codigo}, {"descricao", descricao}});
    int area = 0;
    const std::pair<const char*, const char*> areas[] = {
        {"Região Metropolitana de Campinas", "SP"}, {"Capital paulista", "SP"}, {"Sul de Minas", "MG"}};
    for (const auto& [nomeArea, uf] : areas)
    {
        const int id = g.inserir("tabela_areasGeograficas", {{"nome", nomeArea}, {"uf", uf}}, "id");
        if (!area)
            area = id;
    }
    const std::string id = std::to_string(candidato), idArea = std::to_string(area);
    const char* valores[] = {id.c_str(), idArea.c_str()};
    conexao.executar(
        "update candidatos set end_tipoLogradouro = 'R', idAreaGeografica = $2::int, fone_ddd = '19', "
        "fone_numero = '32345678', localNascimento = 'Campinas', ufOrigem = 'SP', estadoCivil = '1', "
        "descPerfil = 'Operadora de máquinas com cinco anos de linha de produção; organizada e atenta à segurança.', "
        "descApresentacao = 'Procuro uma vaga na produção, de preferência no turno da manhã. Tenho curso técnico em "
        "mecatrônica em andamento.', possuiCarro = 'N', possuiHabilitacao = 'S', disp_periodoIntegral = 'S', "
        "disp_periodoNoturno = 'N', disp_meioPeriodo = 'N', disp_outroPeriodo = 'N', disp_outraCidade = 'S', "
        "disp_outroEstado = 'N', disp_outroPais = 'N' where id = $1::int",
        2, valores);
    const std::string foto = bytea(fotoDemo());
    const char* fotoValores[] = {id.c_str(), foto.c_str()};
    conexao.executar("insert into cand_fotos (idcandidato, foto) values ($1::int, $2::bytea)", 2, fotoValores);
    const std::string primeiroNome = nome.substr(0, nome.find(' '));
    const std::string arquivo = "curriculo-" + LowerCase(primeiroNome) + ".pdf";
    const std::string pdf = bytea(pdfDemo("Curriculo de " + primeiroNome));
    const char* anexoValores[] = {id.c_str(), arquivo.c_str(), pdf.c_str()};
    conexao.executar("insert into cand_curriculo (idcandidato, nomearquivo, curriculo) values ($1::int, $2, $3::bytea)",
                     3, anexoValores);
}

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
        // A closed process ended a month ago, its stages closed one after the other within it; the others run on,
        // their screening under way and their interview still to come.
        const bool fechado = std::string_view(p.status) == "F";
        const TDateTime inicio = hoje - p.diasAtras;
        const TDateTime fim = fechado ? hoje - 30 : hoje + 40;
        const TDateTime fimTriagem = fechado ? hoje - (p.diasAtras + 30) / 2 : hoje + 20;
        const int id = g.inserir("sel_processos",
                                 {{"nome", p.nome},
                                  {"tipo", p.tipo},
                                  {"status", p.status},
                                  {"dataInicio", inicio},
                                  {"dataFim", fim},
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
                                     {"dataInicio", inicio},
                                     {"dataFim", fimTriagem},
                                     {"peso", 1},
                                     {"idPessoaResponsavel", responsavel},
                                     {"idProcesso", id},
                                     {"status", fechado     ? "F"
                                                : *p.limite ? p.limite
                                                            : "A"},
                                     {"ordem", 1}},
                                    "id");
        g.inserir("sel_proc_etapas", {{"nome", "Entrevista"},
                                      {"obrigatoria", "S"},
                                      {"dataInicio", fimTriagem + 1},
                                      {"dataFim", fechado ? fim : hoje + 30},
                                      {"peso", 2},
                                      {"idPessoaResponsavel", responsavel},
                                      {"idProcesso", id},
                                      {"status", fechado ? "F" : "N"},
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
        if (fechado)
            r.fechado = id;
    }
    return r;
}

void gravarListasCurriculoDemo(TADOConnection& conexao, TGravador& g, int candidato, TDateTime hoje)
{
    const auto idDe = [&](const char* tabela, const char* nome) {
        const char* valores[] = {nome};
        const TPgResult r = conexao.executar(std::string("select id from ") + tabela + " where nome = $1", 1, valores);
        return r.linhas() == 0 ? 0 : std::stoi(r.valor(0, 0));
    };
    for (const char* nome : {"Operação de empilhadeira", "Leitura de desenho técnico"})
        g.inserir("cand_habilidades", {{"idCandidato", candidato}, {"idHabilidade", idDe("tabela_habilidades", nome)}});
    for (const char* nome : {"Trabalho em equipe", "Organização", "Controle de estoque"})
        g.inserir("cand_competencias",
                  {{"idCandidato", candidato}, {"idCompetencia", idDe("tabela_competencias", nome)}});
    g.inserir("cand_idiomas",
              {{"idCandidato", candidato}, {"idIdioma", idDe("tabela_idiomas", "Inglês")}, {"nivel", 2}});

    g.inserir("sel_configuracoes", {{"nomeAtributosEspeciais", "Informações adicionais"}});
    struct TAtributo
    {
        const char* nome;
        const char* tipo;
        const char* obrigatorio;
        const char* descricao;
        std::vector<const char*> opcoes;
        std::vector<const char*> cargos;
        std::vector<const char*> respostas;
    };
    const std::string disponivel = FormatDateTime("dd/mm/yyyy", hoje + 30);
    const TAtributo atributos[] = {
        {"CATEGORIA DA CNH",
         "O",
         "1",
         "A categoria da sua carteira de habilitação",
         {"A", "B", "C", "D", "E"},
         {"0004", "0013"},
         {"B"}},
        {"EQUIPAMENTOS QUE OPERA",
         "M",
         "0",
         "As máquinas da linha que já operou",
         {"Prensa", "Torno CNC", "Empilhadeira"},
         {"0003", "0004"},
         {"Empilhadeira"}},
        {"TURNOS DISPONÍVEIS",
         "M",
         "0",
         "Os turnos em que pode trabalhar",
         {"Manhã", "Tarde", "Noite"},
         {},
         {"Manhã", "Tarde"}},
        {"DATA DE DISPONIBILIDADE", "D", "1", "A partir de quando pode começar", {}, {}, {disponivel.c_str()}},
        {"PRETENSÃO POR HORA", "V", "0", "O valor por hora que pretende receber", {}, {}, {}},
        {"OBSERVAÇÕES",
         "C",
         "0",
         "O que mais quiser contar",
         {},
         {},
         {"Tenho disponibilidade para horas extras aos sábados."}},
        {"TAMANHO DO UNIFORME", "O", "0", "", {"P", "M", "G", "GG"}, {}, {}},
    };
    for (const TAtributo& a : atributos)
    {
        const int id = g.inserir("sel_tabela_atributos",
                                 {{"nome", a.nome},
                                  {"tipo", a.tipo},
                                  {"obrigatorio", a.obrigatorio},
                                  {"descricao", *a.descricao ? Variant(a.descricao) : Variant::Null()}},
                                 "id");
        for (const char* opcao : a.opcoes)
            g.inserir("sel_atributos_opcoes", {{"idAtributo", id}, {"descricaoOpcao", opcao}});
        for (const char* cargo : a.cargos)
            g.inserir("sel_atributos_cargos", {{"idAtributo", id}, {"codCargo", cargo}});
        for (const char* resposta : a.respostas)
            g.inserir("cand_atributos_valores",
                      {{"idCandidato", candidato}, {"idAtributo", id}, {"valorAtributo", resposta}});
    }
}

int gravarAdmissaoDemo(TADOConnection& conexao, TGravador& g, int candidato, const TCandidatoDemo& c, int processo,
                       int responsavel, TDateTime hoje)
{
    const std::pair<const char*, const char*> bancos[] = {{"001", "Banco do Brasil"},
                                                          {"104", "Caixa Econômica Federal"},
                                                          {"237", "Banco Bradesco"},
                                                          {"341", "Itaú Unibanco"}};
    int agenciaPensao = 0;
    for (const auto& [codigo, nome] : bancos)
    {
        g.inserir("bancos", {{"codigo", codigo}, {"nome", nome}});
        const std::pair<const char*, const char*> agencias[] = {{"0012", "Centro - Campinas"}, {"3301", "Cambuí"}};
        for (const auto& [numero, nomeAgencia] : agencias)
        {
            const int id = g.inserir("agencias",
                                     {{"codBanco", codigo},
                                      {"codigo", numero},
                                      {"nome", nomeAgencia},
                                      {"end_cidade", "Campinas"},
                                      {"end_uf", "SP"}},
                                     "id");
            if (!agenciaPensao)
                agenciaPensao = id;
        }
    }
    const std::string idResponsavel = std::to_string(responsavel);
    const char* r[] = {idResponsavel.c_str()};
    conexao.executar("update pessoas set emailEmpresa = coalesce(emailEmpresa, 'selecao@demo.example'), email = "
                     "coalesce(email, 'selecao.pessoal@email.example') where id = $1::int",
                     1, r);

    const int pessoa = g.inserir("pessoas",
                                 {{"tipoPessoa", "C"},
                                  {"codigo", "C00001"},
                                  {"nome", c.nome},
                                  {"cpf", c.cpf},
                                  {"sexo", c.sexo},
                                  {"dataNascimento", c.nascimento},
                                  {"email", c.email},
                                  {"celular_DDD", "19"},
                                  {"celular_Numero", c.celular},
                                  {"end_logradouro", c.logradouro},
                                  {"end_numero", c.numero},
                                  {"end_bairro", c.bairro},
                                  {"end_cidade", "Campinas"},
                                  {"end_uf", "SP"},
                                  {"end_cep", c.cep},
                                  {"estadoCivil", "2"},
                                  {"naturalidade", "Campinas"},
                                  {"ufOrigem", "SP"},
                                  {"rg_Numero", "287654321"},
                                  {"rg_Orgao", "SSP"},
                                  {"rg_uf", "SP"},
                                  {"nomeMae", "Maria Aparecida da Silva"},
                                  {"idCandidato", candidato},
                                  {"idProcessoSelecao", processo},
                                  {"inativo", "0"}},
                                 "id");
    g.inserir("pessoas_dependentes", {{"IDPessoa", pessoa},
                                      {"nome", "Lucas " + c.nome.substr(c.nome.rfind(' ') + 1)},
                                      {"sexo", "M"},
                                      {"grauParentesco", "1"},
                                      {"dataNascimento", IncMonth(hoje, -12 * 6 - 3)},
                                      {"localNascimento", "Campinas"}});
    g.inserir("pessoas_dependentes", {{"IDPessoa", pessoa},
                                      {"nome", "Ana " + c.nome.substr(c.nome.rfind(' ') + 1)},
                                      {"sexo", "F"},
                                      {"grauParentesco", "2"},
                                      {"dataNascimento", IncMonth(hoje, -12 * 31 - 7)},
                                      {"localNascimento", "Jundiaí"}});
    g.inserir("func_pensionistas", {{"idPessoa", pessoa},
                                    {"nome", "Beatriz Moraes"},
                                    {"sexo", "F"},
                                    {"dataNascimento", IncMonth(hoje, -12 * 12)},
                                    {"end_cidade", "Campinas"},
                                    {"end_uf", "SP"},
                                    {"idAgencia", agenciaPensao},
                                    {"contaCorrente_Numero", "45678"},
                                    {"contaCorrente_DV", "9"},
                                    {"tipoDesconto", "P"},
                                    {"percentual", 20.0}});
    const std::string id = std::to_string(pessoa), foto = bytea(fotoDemo());
    const char* fotoValores[] = {id.c_str(), foto.c_str()};
    conexao.executar("insert into pessoas_fotos (idpessoa, foto) values ($1::int, $2::bytea)", 2, fotoValores);
    return pessoa;
}

void gravarRecrutamentoDemo(TADOConnection& conexao, TGravador& g, const TEmpresaDemo& e, const std::vector<int>& ids,
                            int escolaridade, const std::function<std::string()>& gerarSenha, TDateTime hoje,
                            std::vector<TLoginDemo>& logins)
{
    int responsavel = ids.front();
    for (size_t i = 0; i < e.pessoas.size(); ++i)
        if (e.pessoas[i].codCargo == "0009")
        {
            responsavel = ids[i];
            break;
        }
    std::vector<int> contatos;
    for (bool comEmail : {true, false})
        for (size_t i = 0; i < e.pessoas.size(); ++i)
            if (e.pessoas[i].emailEmpresa.empty() != comEmail && ids[i] != responsavel &&
                e.pessoas[i].papel != std::string("Desligado"))
            {
                contatos.push_back(ids[i]);
                break;
            }
    const TProcessosDemo selecao = gravarSelecaoDemo(conexao, g, responsavel, contatos, hoje);
    const TCandidatoDemo& c = e.candidato;
    const std::string senhaCandidato = gerarSenha();
    const int candidato = g.inserir("candidatos",
                                    {{"nome", c.nome},
                                     {"cpf", c.cpf},
                                     {"sexo", c.sexo},
                                     {"dataNascimento", c.nascimento},
                                     {"dataCadastro", hoje - 15},
                                     {"formaInscricao", "C"},
                                     {"emailPessoal", c.email},
                                     {"celular_DDD", "19"},
                                     {"celular_Numero", c.celular},
                                     {"end_logradouro", c.logradouro},
                                     {"end_numero", c.numero},
                                     {"end_bairro", c.bairro},
                                     {"end_cidade", c.cidade},
                                     {"end_uf", c.uf},
                                     {"end_cep", c.cep},
                                     {"idEscolaridade", escolaridade},
                                     {"status", "P"},
                                     {"portal_senha", senhaArmazenada(senhaCandidato)},
                                     {"dataAlteracao", hoje - 15}},
                                    "id");
    g.inserir("cand_processos", {{"idCandidato", candidato},
                                 {"idProcesso", selecao.aberto},
                                 {"status", "P"},
                                 {"formaInscricao", "C"},
                                 {"inscricaoDataHora", hoje - 12 + 10.5 / 24}});
    g.inserir("cand_processos", {{"idCandidato", candidato},
                                 {"idProcesso", selecao.fechado},
                                 {"status", "R"},
                                 {"formaInscricao", "C"},
                                 {"inscricaoDataHora", hoje - 80 + 15.25 / 24}});
    for (size_t i = 0; i < e.pessoas.size(); ++i)
        if (e.pessoas[i].papel == std::string("Colaborador (equipe Logística)"))
        {
            g.inserir("candidatos", {{"nome", e.pessoas[i].nome},
                                     {"cpf", e.pessoas[i].cpf},
                                     {"dataCadastro", hoje - 40},
                                     {"formaInscricao", "C"},
                                     {"status", "B"},
                                     {"idPessoaInterna", ids[i]},
                                     {"dataAlteracao", hoje - 40}});
            break;
        }
    gravarCurriculoDemo(conexao, g, candidato, c.nome);
    gravarListasCurriculoDemo(conexao, g, candidato, hoje);
    gravarCursosCargosDemo(conexao, g, candidato);
    logins.push_back({"Candidato", c.nome, c.cpf, senhaCandidato, true});

    // The candidate hired through the open process, completing his admission.
    const TCandidatoDemo& k = e.contratado;
    const std::string senhaContratado = gerarSenha();
    const int contratado = g.inserir("candidatos",
                                     {{"nome", k.nome},
                                      {"cpf", k.cpf},
                                      {"sexo", k.sexo},
                                      {"dataNascimento", k.nascimento},
                                      {"dataCadastro", hoje - 60},
                                      {"formaInscricao", "C"},
                                      {"emailPessoal", k.email},
                                      {"status", "A"},
                                      {"portal_senha", senhaArmazenada(senhaContratado)},
                                      {"dataAlteracao", hoje - 20}},
                                     "id");
    g.inserir("cand_processos", {{"idCandidato", contratado},
                                 {"idProcesso", selecao.aberto},
                                 {"status", "S"},
                                 {"formaInscricao", "C"},
                                 {"inscricaoDataHora", hoje - 18 + 9.0 / 24}});
    gravarAdmissaoDemo(conexao, g, contratado, k, selecao.aberto, responsavel, hoje);
    logins.push_back({"Candidato contratado", k.nome, k.cpf, senhaContratado, true});
}
