#include "uProcessosCandidato.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWServer.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Tabela.h"
#include "Texto.h"
#include "Transacao.h"
#include "Util.h"
#include "funcoes.h"
#include "funcoesBanco.h"
#include "uConnection.h"
#include "uFuncoesExtras.h"
#include "uListas.h"
#include "uThreadEmailLote.h"
#include "wAcessoWeb.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace
{

void bindInteiro(TQueryBuilder& b, int indice, int64_t valor)
{
    b.setParameter(indice, Variant(valor), TFieldType::ftInteger);
}

void bindTexto(TQueryBuilder& b, int indice, const std::string& valor)
{
    b.setParameter(indice, Variant(valor), TFieldType::ftString);
}

std::string texto(TDataSet& ds, const char* campo)
{
    const TField* f = ds.IsEmpty() ? nullptr : ds.FindField(campo);
    return f ? f->AsString() : std::string();
}

bool nulo(TDataSet& ds, const char* campo)
{
    const TField* f = ds.IsEmpty() ? nullptr : ds.FindField(campo);
    return !f || f->IsNull();
}

int64_t inteiro(TDataSet& ds, const char* campo)
{
    TField* f = ds.IsEmpty() ? nullptr : ds.FindField(campo);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

std::string descricao(void (*lista)(TStrings&), const std::string& codigo)
{
    TStrings itens;
    lista(itens);
    std::string d = getDescricao(codigo, &itens);
    freeListItems(&itens);
    return d;
}

// The scope condition of the open processes: the menu's badge and both lists use it.
void condicoesProcessosAbertos(TQueryBuilder& b, int32_t idPessoa)
{
    b.addWhere("p.disponivelPortal = '1'");
    b.addWhere("and p.status in ('N', 'A')");
    b.addWhere(idPessoa <= 0 ? "and (p.tipo = 'E' or p.tipo = 'G')" : "and (p.tipo = 'I' or p.tipo = 'G')");
    b.setOrderBy("p.nome");
}

std::string data(TDataSet& ds, const char* campo)
{
    return nulo(ds, campo) ? std::string() : DateToStr(ds.FieldByName(campo).AsDateTime());
}

} // namespace

std::string cpfDigitado(const std::string& texto)
{
    return RetiraSimbolos(Trim(texto), "");
}

bool cpfValidoCandidato(const std::string& cpf)
{
    try
    {
        // Eleven equal digits pass the check digits but belong to nobody.
        return cpf.size() == 11 && cpf.find_first_not_of(cpf[0]) != std::string::npos && validarCPF(cpf);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

std::unique_ptr<TExADOQuery> consultaCpfCandidato(TADOConnection* conexao, const std::string& cpf)
{
    TQueryBuilder b("candidatos");
    b.setConexaoInterna(conexao);
    b.setFields("id, cpf");
    b.addWhere("cpf = :P0");
    bindTexto(b, 0, cpf);
    return b.CreateQuery(false);
}

bool cpfCandidatoCadastrado(const std::string& cpf)
{
    const std::unique_ptr<TExADOQuery> q = consultaCpfCandidato(nullptr, cpf);
    q->Open();
    return !q->IsEmpty();
}

std::unique_ptr<TExADOQuery> abrirProcessosAbertos(int32_t idPessoa, bool home)
{
    TQueryBuilder b("sel_processos", "p");
    b.setFields(std::string("p.id, p.nome, p.datainicio, p.status, ") + (home ? "p.idRequisicao, " : "") +
                "r.qtdVagas, " + (home ? "r.descricao, " : "") +
                "c.nome cargo_nome, fc.nome FAMILIACARGO_NOME, fc.codigo FAMILIACARGO_CODIGO, "
                // The position, or the family when the vacancy names only a family: the two run together otherwise.
                "coalesce(nullif(trim(c.nome), ''), fc.nome) nomeFamiliaCargo_Cargo, "
                "cast(null as varchar(60)) ProcStatus");
    b.addLeftJoin("sel_requisicoes", "r", "r.id = p.idRequisicao");
    b.addLeftJoin("cargos", "c", "c.codigo = r.codCargo");
    b.addLeftJoin("cs_familias_cargos", "fc", "fc.codigo = r.codFamiliaCargo");
    condicoesProcessosAbertos(b, idPessoa);
    return b.CreateQuery(true);
}

int contarProcessosAtivos(int32_t idPessoa)
{
    TQueryBuilder b("sel_processos", "p");
    b.setFields("count(*) total");
    condicoesProcessosAbertos(b, idPessoa);
    b.setOrderBy("");
    const std::unique_ptr<TExADOQuery> q = b.CreateQuery(true);
    return static_cast<int>(inteiro(*q, "total"));
}

bool candidatoExiste(int32_t idCandidato)
{
    if (idCandidato <= 0)
        return false;
    TQueryBuilder b("candidatos");
    b.setFields("id");
    b.addWhere("id = :P0");
    bindInteiro(b, 0, idCandidato);
    return !b.CreateQuery(true)->IsEmpty();
}

bool candidatoEmAdmissao(int32_t idCandidato)
{
    // The admission completes the candidate's person row of kind "C", whatever other rows name him.
    TQueryBuilder b("pessoas");
    b.setFields("id");
    b.addWhere("idcandidato = :P0");
    b.addWhere("and tipoPessoa = 'C'");
    bindInteiro(b, 0, idCandidato);
    return !b.CreateQuery(true)->IsEmpty();
}

TMenuCandidato gruposMenuCandidato(const TCandidatoSessao& candidato, const TAcessoWeb* visao)
{
    TMenuCandidato m;
    if (candidato.interno)
        return m;
    m.curriculo = true;
    const std::vector<std::string>* validos = visao ? visao->getAcessosValidos() : nullptr;
    bool concede = false;
    if (validos)
        for (const std::string& p : *validos)
            concede = concede || SameText(p, "complementar_cadastro");
    m.admissao = concede && candidatoEmAdmissao(candidato.idCandidato);
    return m;
}

std::unique_ptr<TExADOQuery> abrirCandidato(int32_t idCandidato)
{
    TQueryBuilder b("candidatos", "c");
    b.setFields("c.*, c.nome nome_cand, cf.foto, tg.nome grau_esco, ai.nome areaInteresse");
    b.addLeftJoin("cand_fotos", "cf", "cf.idcandidato = c.id");
    b.addLeftJoin("tabela_grauEscolaridades", "tg", "tg.id = c.idEscolaridade");
    b.addLeftJoin("sel_areas_interesse", "ai", "ai.codigo = c.codAreaInteresse");
    b.addWhere("c.id = :P0");
    bindInteiro(b, 0, idCandidato);
    return b.CreateQuery(true);
}

std::string cargosPretendidos(int32_t idCandidato)
{
    TQueryBuilder b("cand_cargospretendidos", "cp");
    b.setFields("c.nome");
    b.addLeftJoin("cargos", "c", "c.codigo = cp.codCargo");
    b.addWhere("cp.idcandidato = :P0");
    bindInteiro(b, 0, idCandidato);
    const std::unique_ptr<TExADOQuery> q = b.CreateQuery(true);
    std::string r;
    for (q->First(); !q->Eof(); q->Next())
        r += " " + q->FieldByName("nome").AsString() + "; ";
    return r;
}

std::unique_ptr<TExADOQuery> consultarDetalhesVaga(int32_t idRequisicao)
{
    TQueryBuilder b("sel_requisicoes", "s");
    b.setFields("s.dataRequisicao, s.qtdVagas, s.dataprevadmissao, s.valorRemuneracao, s.tipocontratacao, "
                "s.idhorariotrabalho, s.descricao, ht.entrada, ht.saida, ht.interv_entrada, ht.interv_saida, "
                "c.nome cargo_nome, f.nome funcao_nome, d.nome dep_nome, h.nome hierarquia_nome, "
                "gef.ordem ordem_grau_escol_funcao, gec.ordem ordem_grau_escol_cargo, gec.nome nome_escol_cargo, "
                "gef.nome nome_escol_funcao, fc.nome FAMILIACARGO_NOME, fc.codigo FAMILIACARGO_CODIGO, "
                "cast(null as varchar(60)) descTipoColab, cast(null as varchar(80)) descHorario");
    b.addLeftJoin("cargos", "c", "c.codigo = s.codcargo");
    b.addLeftJoin("funcoes", "f", "f.codigo = s.codfuncao");
    b.addLeftJoin("departamentos", "d", "d.codigo = s.coddepartamento");
    b.addLeftJoin("hierarquias", "h", "h.codigo = s.codhierarquia");
    b.addLeftJoin("horariotrabalho", "ht", "ht.id = s.idhorariotrabalho");
    b.addLeftJoin("tabela_grauescolaridades", "gec", "gec.id = c.idEscolaridadeMinima");
    b.addLeftJoin("tabela_grauescolaridades", "gef", "gef.id = f.idEscolaridadeMinima");
    b.addLeftJoin("cs_familias_cargos", "fc", "fc.codigo = s.codFamiliaCargo");
    b.addWhere("s.id = :P0");
    bindInteiro(b, 0, idRequisicao);
    return b.CreateQuery(true);
}

std::unique_ptr<TDataSet> consultaCamposAdicionaisProcesso(int32_t idRequisicao)
{
    TQueryBuilder campos("custom_campos", "c");
    campos.setFields("c.nome, c.descricao");
    campos.addWhere("c.tabela = 'sel_processos'");
    const std::unique_ptr<TExADOQuery> qCampos = campos.CreateQuery(true);

    // Only the names the catalogue knows as columns of sel_processos go into the statement's text.
    TQueryBuilder processos("sel_processos", "s");
    std::vector<std::string> nomes, descricoes;
    std::string lista;
    for (qCampos->First(); !qCampos->Eof(); qCampos->Next())
    {
        const std::string nome = Trim(qCampos->FieldByName("nome").AsString());
        const std::string desc = Trim(qCampos->FieldByName("descricao").AsString());
        if (nome.empty() || desc.empty())
            continue;
        const IField* campo = processos.getField(nome);
        if (!campo)
        {
            TIWServer::Log("campo adicional '" + nome + "' de sel_processos ignorado: não é coluna da tabela");
            continue;
        }
        nomes.push_back(campo->getNome(false));
        descricoes.push_back(qCampos->FieldByName("descricao").AsString());
        lista += (lista.empty() ? "" : ", ") + std::string("s.") + nomes.back();
    }

    auto resultado = std::make_unique<TDataSet>();
    resultado->addFieldDef("descricao", TFieldType::ftString, 50);
    resultado->addFieldDef("valor", TFieldType::ftString, 1000);
    resultado->CreateDataSet();
    if (nomes.empty())
        return resultado;

    processos.setFields(lista);
    processos.addWhere("s.idRequisicao = :P0");
    processos.setOrderBy("s.id");
    processos.setLimit(1);
    bindInteiro(processos, 0, idRequisicao);
    const std::unique_ptr<TExADOQuery> q = processos.CreateQuery(true);
    for (size_t i = 0; i < nomes.size(); ++i)
    {
        resultado->Append();
        resultado->FieldByName("descricao").setAsString(descricoes[i]);
        const TField* f = q->IsEmpty() ? nullptr : q->FindField(nomes[i]);
        resultado->FieldByName("valor").setAsString(f ? f->AsString() : std::string());
        resultado->Post();
    }
    resultado->First();
    return resultado;
}

bool ExibirCamposAdicionais(const std::string& coluna)
{
    TQueryBuilder b("portal_configuracao");
    const IField* campo = b.getField(coluna);
    if (!campo)
        return false;
    b.setFields(campo->getNome(false));
    b.setOrderBy("id");
    b.setLimit(1);
    const std::unique_ptr<TExADOQuery> q = b.CreateQuery(true);
    return !q->IsEmpty() && Trim(q->Fields(0).AsString()) == "1";
}

std::string textoHorario(TDataSet& vaga, bool naHome)
{
    if (inteiro(vaga, "idhorariotrabalho") == 0)
        return naHome ? "Não Informado" : "";
    const auto hora = [&](const char* campo) {
        return nulo(vaga, campo) ? std::string() : TimeToStr(vaga.FieldByName(campo).AsDateTime());
    };
    return hora("entrada") + " às " + hora("saida") + " Intervalo: " + hora("interv_entrada") + " às " +
           hora("interv_saida");
}

TTextosVaga textosVaga(TDataSet& vaga, bool naHome)
{
    TTextosVaga t;
    t.captionCargo = "Cargo:";
    if (vaga.IsEmpty())
        return t;
    t.descricao = texto(vaga, "descricao");
    const std::string escolFuncao = texto(vaga, "nome_escol_funcao");
    const std::string escolCargo = texto(vaga, "nome_escol_cargo");
    t.escolaridadeMinima =
        inteiro(vaga, "ordem_grau_escol_funcao") > inteiro(vaga, "ordem_grau_escol_cargo") ? escolFuncao : escolCargo;
    if (!texto(vaga, "cargo_nome").empty())
        t.cargo = texto(vaga, "cargo_nome");
    else if (!texto(vaga, "familiacargo_nome").empty())
    {
        t.captionCargo = "Família Cargo:";
        t.cargo = texto(vaga, "familiacargo_nome");
    }
    t.dataPrevAdmissao = data(vaga, "dataPrevAdmissao");
    t.departamento = texto(vaga, "dep_nome");
    t.funcao = texto(vaga, "funcao_nome");
    t.hierarquia = texto(vaga, "hierarquia_nome");
    t.tipoColaborador = descricao(putRegimeContratacao, Trim(texto(vaga, "tipoContratacao")));
    t.horario = textoHorario(vaga, naHome);
    const Currency valor = vaga.FieldByName("valorRemuneracao").AsCurrency();
    t.remuneracaoDefinida = !vaga.FieldByName("valorRemuneracao").IsNull() && valor != Currency();
    if (t.remuneracaoDefinida)
        t.remuneracao = CurrToStrF(valor, TFloatFormat::ffCurrency, 2);
    return t;
}

std::string textoNivelAlcada(const std::string& codigo, const std::string& nome)
{
    const std::string aparado = Trim(codigo);
    if (aparado.empty())
        return {};
    const std::string formatado = FormatMaskText("99\\.99\\.99\\.99\\.99\\.99\\.99\\.99;0; ", aparado);
    // The digits and the dots between their pairs: a pair adds a dot after the first.
    const double metade = static_cast<double>(codigo.size()) / 2.0;
    const size_t n = aparado.size() + static_cast<size_t>(std::nearbyint(metade)) - 1;
    return Copy(formatado, 1, static_cast<int>(n)) + " - " + nome;
}

namespace
{

// The process with its requisition, position, family, reason, schooling and responsible people; `inscricao` adds the
// candidate's enrolment time (the own-process detail), otherwise the family's description (the open-process detail).
void montarConsultaProcesso(TQueryBuilder& b, bool inscricao)
{
    b.setFields(std::string("p.*, r.codCargo, c.nome cargo_nome, c.idEscolaridadeMinima, c.descricao, "
                            "c.descricaoCompleta, c.descAtividades, c.descResponsabilidades, c.mesexperiencia, "
                            "c.codPacoteBeneficio, r.qtdVagas, m.nome motivo, e.nome escolaridade_nome, "
                            "pe.nome nome_responsavel, ") +
                (inscricao ? "cp.inscricaoDataHora, " : "") +
                "fc.nome FAMILIACARGO_NOME, fc.codigo FAMILIACARGO_CODIGO, " +
                (inscricao ? "" : "fc.descricao descricaoFamilia, ") + "sel.nome resp_terc");
    b.addLeftJoin("sel_requisicoes", "r", "r.id = p.idRequisicao");
    b.addLeftJoin("cargos", "c", "c.codigo = r.codCargo");
    b.addLeftJoin("sel_empresa_selecao", "sel", "p.idEmpresaSelecao = sel.id");
    b.addLeftJoin("cs_familias_cargos", "fc", "fc.codigo = r.codFamiliaCargo");
    b.addLeftJoin("sel_tabela_motivos", "m", "m.id = r.idMotivo");
    b.addLeftJoin("tabela_grauescolaridades", "e", "e.id = c.idEscolaridadeMinima");
    b.addLeftJoin("pessoas", "pe", "pe.id = p.idPessoaResponsavel");
    if (inscricao)
        b.addLeftJoin("cand_processos", "cp", "cp.idProcesso = p.id");
}

} // namespace

namespace
{
// On the connection given, closed; otherwise open.
std::unique_ptr<TExADOQuery> criarConsulta(TQueryBuilder& b, TADOConnection* juntas)
{
    if (!juntas)
        return b.CreateQuery(true);
    b.setConexaoInterna(juntas);
    return b.CreateQuery(false);
}
} // namespace

std::unique_ptr<TExADOQuery> consultarProcesso(int32_t idProcesso, TADOConnection* juntas)
{
    TQueryBuilder b("sel_processos", "p");
    montarConsultaProcesso(b, false);
    b.addWhere("p.id = :P0");
    bindInteiro(b, 0, idProcesso);
    return criarConsulta(b, juntas);
}

std::unique_ptr<TExADOQuery> consultarEtapas(int32_t idProcesso, TADOConnection* juntas)
{
    TQueryBuilder b("sel_proc_etapas", "e");
    b.setFields("e.id, e.nome, e.dataInicio, e.dataFim, e.ordem, e.status, p.nome nomeResponsavel, "
                "cast(null as varchar(60)) statusEtapa");
    b.addLeftJoin("pessoas", "p", "p.id = e.idPessoaResponsavel");
    b.addWhere("e.idProcesso = :P0");
    b.setOrderBy("e.ordem");
    bindInteiro(b, 0, idProcesso);
    return criarConsulta(b, juntas);
}

const char* fieldsetSecao(TSecaoProcesso secao)
{
    switch (secao)
    {
    case TSecaoProcesso::formacoesCargo:
        return "formacaoAcademica";
    case TSecaoProcesso::beneficiosCargo:
        return "beneficios";
    case TSecaoProcesso::competenciasCargo:
        return "competencias";
    case TSecaoProcesso::habilidadesCargo:
        return "habilidades";
    case TSecaoProcesso::competenciasFamilia:
        return "competenciasFamilia";
    case TSecaoProcesso::habilidadesFamilia:
        return "habilidadesFamilia";
    case TSecaoProcesso::idiomasFamilia:
        return "idiomasFamilia";
    case TSecaoProcesso::cargosFamilia:
        return "cargoDestaFamilia";
    }
    return "";
}

std::unique_ptr<TExADOQuery> abrirSecaoProcesso(TSecaoProcesso secao, const std::string& codigo, TADOConnection* juntas)
{
    struct TDefinicao
    {
        const char* tabela;
        const char* alias;
        const char* campos;
        const char* juncao;
        const char* aliasJuncao;
        const char* condicaoJuncao;
        const char* condicao;
        const char* ordem;
    };
    // The display columns are left empty for the page's descriptions.
    static const TDefinicao definicoes[] = {
        {"cargos_formacoes", "cf",
         "cf.codcargo, cf.idcursoformacao, cf.nivelObrig, tc.nome, cast(null as varchar(60)) descObrigatoriedade",
         "tabela_cursosformacao", "tc", "tc.id = cf.idcursoformacao", "cf.codcargo = :P0", "tc.nome"},
        {"ben_pacote_beneficios", "p",
         "b.codigo cod_beneficio, b.nome, b.tipoBeneficio, cast(null as varchar(60)) descTipoBeneficio", "beneficios",
         "b", "b.codigo = p.codBeneficio", "p.codPacote = :P0", ""},
        {"cargo_competencias", "c",
         "c.nivelObrig, t.tipoCompetencia, t.nome, cast(null as varchar(60)) descTipoCompetencia, "
         "cast(null as varchar(60)) descObrigatoriedade",
         "tabela_competencias", "t", "t.id = c.idCompetencia", "c.codCargo = :P0", ""},
        {"cargo_habilidades", "h", "h.nivelObrig, t.nome, cast(null as varchar(60)) descObrigatoriedade",
         "tabela_Habilidades", "t", "t.id = h.idHabilidade", "h.codCargo = :P0", ""},
        {"CS_FAM_CARGOS_COMPETENCIAS", "c",
         "c.nivelObrig, t.tipoCompetencia, t.nome, cast(null as varchar(60)) descTipoCompetencia, "
         "cast(null as varchar(60)) descObrigatoriedade",
         "tabela_competencias", "t", "t.id = c.idCompetencia", "c.CODFAMILIA = :P0", ""},
        {"CS_FAM_CARGOS_HABILIDADES", "h", "h.nivelObrig, t.nome, cast(null as varchar(60)) descObrigatoriedade",
         "tabela_Habilidades", "t", "t.id = h.idHabilidade", "h.CODFAMILIA = :P0", ""},
        {"CS_FAM_CARGOS_IDIOMAS", "h",
         "h.nivelObrig, h.NIVELMINIMO, t.nome, cast(null as varchar(60)) descObrigatoriedade, "
         "cast(null as varchar(60)) descNivelMinimoIdioma",
         "TABELA_IDIOMAS", "t", "t.id = h.IDIDIOMA", "h.CODFAMILIA = :P0", ""},
        {"cargos", "c",
         "c.codigo, c.nome, c.status, c.codCbo, c.codNivelAlcadaPadrao, n.nome nomeAlcada, c.codFamilia, "
         "cast(null as varchar(20)) descSituacao, cast(null as varchar(120)) descNivelAlcada",
         "niveis_alcadas", "n", "n.codigo = c.codNivelAlcadaPadrao", "c.codFamilia = :P0", "c.nome"},
    };
    const TDefinicao& d = definicoes[static_cast<size_t>(secao)];
    TQueryBuilder b(d.tabela, d.alias);
    b.setFields(d.campos);
    b.addLeftJoin(d.juncao, d.aliasJuncao, d.condicaoJuncao);
    b.addWhere(d.condicao);
    if (*d.ordem)
        b.setOrderBy(d.ordem);
    bindTexto(b, 0, codigo);
    return criarConsulta(b, juntas);
}

namespace
{

// Rule 1: an enrolment of the candidate in this process while it is still new or in progress.
std::string jaInscrito(int32_t idProcesso, int32_t idCandidato)
{
    TQueryBuilder b("cand_processos", "cp");
    b.setFields("cp.idProcesso, sp.nome, cp.inscricaoDataHora");
    b.addLeftJoin("sel_processos", "sp", "sp.id = cp.idProcesso");
    b.addWhere("sp.status in ('N', 'A') and cp.idCandidato = :P0 and cp.idProcesso = :P1");
    b.setOrderBy("cp.id");
    bindInteiro(b, 0, idCandidato);
    bindInteiro(b, 1, idProcesso);
    const std::unique_ptr<TExADOQuery> q = b.CreateQuery(true);
    if (q->IsEmpty())
        return {};
    std::string m = "Você já está inscrito neste processo.";
    if (!q->FieldByName("inscricaoDataHora").IsNull())
        m += " Sua inscrição foi realizada em: " + DateTimeToStr(q->FieldByName("inscricaoDataHora").AsDateTime());
    return m;
}

// Rule 2: the internal candidate is the process's responsible person, or one of a stage's or a requisition's.
bool verificarColabResp(TDataSet& processo, int32_t idProcesso, int32_t idPessoa)
{
    if (inteiro(processo, "idPessoaResponsavel") == idPessoa)
        return true;
    TQueryBuilder b("pessoas", "p");
    b.setFields("p.id");
    b.addLeftJoin("sel_proc_etapas", "e", "e.idPessoaResponsavel = p.id");
    b.addLeftJoin("sel_requisicoes", "r", "r.idPessoaRequisitante = p.id or r.idPessoaResponsavel = p.id");
    b.addWhere("e.idProcesso = :P0 and (e.idPessoaResponsavel = :P1 or r.idPessoaRequisitante = :P2 or "
               "r.idPessoaResponsavel = :P3)");
    b.setLimit(1);
    bindInteiro(b, 0, idProcesso);
    bindInteiro(b, 1, idPessoa);
    bindInteiro(b, 2, idPessoa);
    bindInteiro(b, 3, idPessoa);
    return !b.CreateQuery(true)->IsEmpty();
}

// Rule 3: no limit stage, or the limit stage is one of this process's and still new or in progress.
bool verificarEtapa(TDataSet& processo, int32_t idProcesso)
{
    const int64_t limite = inteiro(processo, "idEtapaLimitePortal");
    if (limite == 0)
        return true;
    TQueryBuilder b("sel_proc_etapas", "e");
    b.setFields("e.status");
    b.addWhere("e.idProcesso = :P0 and e.id = :P1");
    bindInteiro(b, 0, idProcesso);
    bindInteiro(b, 1, limite);
    const std::unique_ptr<TExADOQuery> q = b.CreateQuery(true);
    const std::string status = q->IsEmpty() ? std::string() : Trim(q->FieldByName("status").AsString());
    return status == "N" || status == "A";
}

// Rule 4: "E" only for external candidates, "I" only for internal ones; "G", any other letter and none pass.
bool verificarAbrangencia(TDataSet& processo, int32_t idPessoa)
{
    const std::string tipo = Trim(texto(processo, "tipo"));
    const char letra = tipo.empty() ? ' ' : tipo[0];
    if (letra == 'E')
        return idPessoa <= 0;
    if (letra == 'I')
        return idPessoa > 0;
    return true;
}

} // namespace

TValidacaoInscricao validarInscricao(TDataSet& processo, const TCandidatoSessao& candidato)
{
    TValidacaoInscricao r;
    if (processo.IsEmpty())
    {
        r.mensagem = "Você não pode se inscrever neste processo.";
        return r;
    }
    const int32_t idProcesso = static_cast<int32_t>(inteiro(processo, "id"));
    r.mensagem = jaInscrito(idProcesso, candidato.idCandidato);
    if (!r.mensagem.empty())
        return r;
    if (candidato.idPessoa > 0 && verificarColabResp(processo, idProcesso, candidato.idPessoa))
    {
        r.mensagem = "Você é um dos responsáveis pelo processo.";
        return r;
    }
    if (!verificarEtapa(processo, idProcesso))
    {
        r.mensagem = "O período para inscrição já foi encerrado.";
        return r;
    }
    if (!verificarAbrangencia(processo, candidato.idPessoa))
    {
        r.mensagem = "Você não pode se inscrever neste processo.";
        return r;
    }
    r.aceita = true;
    return r;
}

TControlesInscricao controlesInscricao(TDataSet& processo, const TCandidatoSessao& candidato)
{
    TControlesInscricao c;
    if (Trim(texto(processo, "entradaCandPortal")) != "1")
        return c;
    const TValidacaoInscricao v = validarInscricao(processo, candidato);
    if (v.aceita)
        c.podeInscrever = true;
    else
        c.aviso = v.mensagem;
    return c;
}

bool gravarInscricao(int32_t idCandidato, int32_t idProcesso, const std::string& indicacao, TDateTime agora)
{
    TConexaoLease lease = getConnection();
    TADOConnection& conexao = *lease;
    TTransacao transacao(conexao);
    const std::string candidato = std::to_string(idCandidato), processo = std::to_string(idProcesso);
    const char* chave[] = {candidato.c_str(), processo.c_str()};
    // Two clicks of the same candidate on the same process take turns here; the second finds the first's row.
    conexao.executar("select pg_advisory_xact_lock(hashtext('quorinax: inscrição ' || $1 || '/' || $2))", 2, chave);
    const TPgResult existente = conexao.executar(
        "select 1 from cand_processos where idCandidato = $1::int and idProcesso = $2::int limit 1", 2, chave);
    if (existente.linhas() > 0)
        return false;
    const std::string nome = Trim(indicacao);
    const std::string momento = FormatDateTime("yyyy-mm-dd hh:nn:ss", agora);
    const char* valores[] = {candidato.c_str(), processo.c_str(), momento.c_str(),
                             nome.empty() ? nullptr : nome.c_str()};
    conexao.executar("insert into cand_processos (idCandidato, idProcesso, formaInscricao, status, inscricaoDataHora, "
                     "nomeIndicacao) values ($1::int, $2::int, 'C', 'P', $3::timestamp, $4)",
                     4, valores);
    transacao.confirmar();
    return true;
}

int enviarAvisoInscricao(int32_t idCandidato, int32_t idProcesso)
{
    if (!ConfiguracaoSMTPValida())
        return 0;
    std::string modelo;
    {
        TQueryBuilder b("sel_processos");
        b.setFields("codEmailAvisoPortal");
        b.addWhere("id = :P0");
        bindInteiro(b, 0, idProcesso);
        const std::unique_ptr<TExADOQuery> q = b.CreateQuery(true);
        modelo = Trim(texto(*q, "codEmailAvisoPortal"));
    }
    if (modelo.empty())
        return 0;

    TQueryBuilder b("sel_processos", "sp");
    b.setFields("p.id, p.nome, p.emailEmpresa," + AdicionaTodosOsCamposTag("sel_processos", "sp") + "," +
                AdicionaTodosOsCamposTag("sel_requisicoes", "sr") + "," + AdicionaTodosOsCamposTag("pessoas", "p") +
                ", " + AdicionaTodosOsCamposTag("candidatos", "c") +
                ", cg.nome pNomeCargo, f.nome pNomeFuncao, d.nome pNomeDepartamento, h.nome pNomeHierarquia, "
                "cr.nome srNomeCargo, fr.nome srNomeFuncao, dr.nome srNomeDepartamento, hr.nome srNomeHierarquia, "
                "req.nome srnomeRequisitante, resp.nome srnomeResponsavel, req.id idRequisitante, resp.id "
                "idResponsavel, respp.nome spnomeResponsavel, ge.nome cnomeEscolaridade, ai.nome "
                "cnomeAreaInteresse, cp.inscricaodatahora cinscricaodatahora, cp.nomeindicacao cnomeindicacao, "
                "cp.status cstatuscandidatoprocesso");
    b.addLeftJoin("sel_requisicoes", "sr", "sr.id = sp.idRequisicao");
    b.addLeftJoin("sel_requisicoes_emails", "re", "sp.idRequisicao = re.idRequisicao");
    b.addLeftJoin("pessoas", "p", "p.id = re.idPessoa");
    b.addLeftJoin("cand_processos", "cp", "cp.idProcesso = sp.id");
    b.addLeftJoin("candidatos", "c", "c.id = cp.idCandidato");
    b.addLeftJoin("tabela_grauEscolaridades", "ge", "c.idEscolaridade = ge.id");
    b.addLeftJoin("sel_areas_interesse", "ai", "ai.codigo = c.codAreaInteresse");
    b.addLeftJoin("cargos", "cg", "cg.codigo = p.codCargo");
    b.addLeftJoin("funcoes", "f", "f.codigo = p.codFuncao");
    b.addLeftJoin("departamentos", "d", "d.codigo = p.codDepartamento");
    b.addLeftJoin("hierarquias", "h", "h.codigo = p.CodHierarquia");
    b.addLeftJoin("cargos", "cr", "cr.codigo = sr.codCargo");
    b.addLeftJoin("funcoes", "fr", "fr.codigo = sr.codFuncao");
    b.addLeftJoin("departamentos", "dr", "dr.codigo = sr.codDepartamento");
    b.addLeftJoin("hierarquias", "hr", "hr.codigo = sr.CodHierarquia");
    b.addLeftJoin("pessoas", "req", "req.id = sr.idPessoaRequisitante");
    b.addLeftJoin("pessoas", "resp", "resp.id = sr.idPessoaResponsavel");
    b.addLeftJoin("pessoas", "respp", "respp.id = sp.idPessoaResponsavel");
    b.addWhere("sp.id = :P0 and cp.idCandidato = :P1 and sp.status in ('N', 'A') and re.id is not null");
    b.setOrderBy("p.nome");
    bindInteiro(b, 0, idProcesso);
    bindInteiro(b, 1, idCandidato);
    std::unique_ptr<TExADOQuery> aviso = b.CreateQuery(true);
    if (aviso->IsEmpty())
        return 0;
    int destinatarios = 0;
    for (aviso->First(); !aviso->Eof(); aviso->Next())
        if (!Trim(aviso->FieldByName("emailEmpresa").AsString()).empty())
            ++destinatarios;

    // The batch sender stops the previous batch first, which may need a connection: nothing here holds one.
    std::shared_ptr<TThreadEmailLote> envio = getThreadEmailLote();
    for (const auto& [tabela, alias] : {std::pair{"pessoas", "p"},
                                        {"requisitantes", "p"},
                                        {"sel_processos", "sp"},
                                        {"sel_requisicoes", "sr"},
                                        {"cand_processos", "cp"},
                                        {"candidatos", "c"}})
        envio->adicionarAlias(tabela, alias);
    const auto valores = [&](const char* tag, void (*lista)(TStrings&)) {
        TStrings itens;
        lista(itens);
        envio->adicionarValoresTag(tag, itens);
        freeListItems(&itens);
    };
    valores("pSexo", putSexos);
    valores("cSexo", putSexos);
    valores("spStatus", putStatusProcessoSeletivo);
    valores("cStatus", putStatusCandidato);
    valores("cstatuscandidatoprocesso", putStatusCandidatoProcesso);
    envio->setModeloEmail(modelo);
    envio->setRotina("PROCESSO_SELETIVO_AVISO_INSCRICAO_CANDIDATO_PORTAL");
    envio->setDataSet(*aviso);
    aviso.reset();
    envio->enviar("EmailEmpresa", true);
    return destinatarios;
}

std::unique_ptr<TExADOQuery> abrirInscricoesCandidato(int32_t idCandidato)
{
    TQueryBuilder b("cand_processos", "cp");
    b.setFields("cp.status, sp.nome, sp.datainicio, sp.id, sp.status statusprocessos, "
                "cast(null as varchar(60)) CandStatus, cast(null as varchar(60)) SelStatus");
    b.addLeftJoin("sel_processos", "sp", "sp.id = cp.idprocesso");
    b.addWhere("cp.idCandidato = :P0");
    b.setOrderBy("cp.id");
    bindInteiro(b, 0, idCandidato);
    return b.CreateQuery(true);
}

std::unique_ptr<TExADOQuery> consultarProcessoCandidato(int32_t idProcesso, int32_t idCandidato)
{
    TQueryBuilder b("sel_processos", "p");
    montarConsultaProcesso(b, true);
    b.addWhere("p.id = :P0 and cp.idCandidato = :P1");
    b.setLimit(1);
    bindInteiro(b, 0, idProcesso);
    bindInteiro(b, 1, idCandidato);
    return b.CreateQuery(true);
}
