#include "wHomeGestorPerfilEquipeDetalhe.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DateTime.h"
#include "Formatacao.h"
#include "FuncoesFolha.h"
#include "IWApplication.h"
#include "IWDBGridsRH.h"
#include "IWDBImageRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "OrdemNomes.h"
#include "QueryBuilder.h"
#include "Util.h"
#include "funcoes.h"
#include "uDrawPopUpGrid.h"
#include "uListas.h"
#include "wConstantes.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace
{

const char* const kCssGrade = "table table-striped table-bordered table-hover";
const char* const kCssGradeBeneficio = "scroll-auto table table-striped table-bordered table-hover";

// The tabs with the access point that shows them and their elements in the template.
struct TAba
{
    const char* ponto;
    std::vector<const char*> ids;
};
const TAba kAbas[] = {
    {"peg_pessoais", {"abaPessoais2", "abaPessoais3"}},
    {"peg_profissionais", {"abaProfissional"}},
    {"peg_jornada_ponto", {"abaJornadaPonto"}},
    {"peg_contratos", {"abaContratos"}},
    {"peg_movimentacoes", {"abaMovimentacoes"}},
    {"peg_beneficios", {"abaBeneficios"}},
    {"peg_cursos", {"abaCursos"}},
    {"peg_formacaohistorico", {"abaHistTreinamento"}},
    {"peg_experiencias_profissionais", {"abaExpProf"}},
    {"peg_habilidades", {"abaHabilidades"}},
    {"peg_competencias", {"abaCompetencias"}},
    {"peg_idiomas", {"abaIdiomas"}},
    {"peg_caract_personalidade", {"abaCaractPersonal"}},
};

// The data labels of the member's record, by the tab whose data they show.
struct TRotulo
{
    const char* nome;
    const char* campo;
    const char* ponto;
};
const TRotulo kRotulos[] = {
    {"lblNome", "colaborador_nome", "peg_pessoais"},
    {"lblApelido", "apelido", "peg_pessoais"},
    {"lblDataNascimento", "datanascimento", "peg_pessoais"},
    {"lblEscolaridade", "grau_nome", "peg_pessoais"},
    {"lblLogradouro", "end_logradouro", "peg_pessoais"},
    {"lblCidade", "end_cidade", "peg_pessoais"},
    {"lblBairro", "end_bairro", "peg_pessoais"},
    {"lblNumero", "end_numero", "peg_pessoais"},
    {"lblCep", "end_cep", "peg_pessoais"},
    {"lblEmailPessoal", "email", "peg_pessoais"},
    {"lblEmailProfissional", "emailempresa", "peg_pessoais"},
    {"lblComplemento", "end_complemento", "peg_pessoais"},
    {"lblRamal", "ramal", "peg_pessoais"},
    {"lblDataIngresso", "dataAdmissao", "peg_profissionais"},
    {"lblCargoDesc", "cargo_nome", "peg_profissionais"},
    {"lblFuncaoDesc", "func_nome", "peg_profissionais"},
    {"lblHierarquiaEmpresarialDesc", "hiera_nome", "peg_profissionais"},
    {"lblHierarquiaFuncionalDesc", "nome_nivel_alcada", "peg_profissionais"},
    {"lblDepartamentoDesc", "depart_nome", "peg_profissionais"},
    {"lblUnidadeNegocioDesc", "nome_unid_neg", "peg_profissionais"},
    {"lblStep", "numerostep", "peg_profissionais"},
    {"lblCodTabelaSalario", "codTabelaSalario", "peg_profissionais"},
    {"tblNomeTabelaSal", "nome_tabela_sal", "peg_profissionais"},
    {"lblMatricula", "colaborador_matricula", "peg_profissionais"},
    {"lblCracha", "cracha", "peg_jornada_ponto"},
    {"lblNivelAcesso", "nome_ponto_na", "peg_jornada_ponto"},
};

// A grid column: title, field and whether small screens hide it.
struct TColuna
{
    const char* titulo;
    const char* campo;
    bool ocultaXs;
};

// A line of a grid's small-screen pop-up: title and the field it repeats; whole numbers show 0 for nothing.
struct TLinhaPopup
{
    const char* titulo;
    const char* campo;
    bool inteiro = false;
};

using TTextoVirtual = std::function<std::string(TDataSet&)>;

// The value list's name for the code of the field; empty when the code is not in the list.
TTextoVirtual nomeNaLista(void (*put)(TStrings&), const char* campo)
{
    auto lista = std::make_shared<TStrings>();
    put(*lista);
    return [lista, campo = std::string(campo)](TDataSet& ds) {
        return getDescricao(ds.FieldByName(campo).AsString(), lista.get());
    };
}

} // namespace

// One history list: where it reads, what it shows and which access point lets the manager see it.
struct TWebHomeGestorPerfilEquipeDetalhe::THistorico
{
    const char* grade;
    const char* ponto;
    const char* semInformacao;
    const char* tabela;
    const char* alias;
    const char* campos;
    std::vector<std::array<const char*, 3>> juncoes;
    const char* condicao;
    const char* ordem;
    std::vector<TColuna> colunas;
    std::vector<TLinhaPopup> popup;
    bool beneficio = false;
    std::vector<std::pair<const char*, TTextoVirtual>> virtuais = {};
};

TWebHomeGestorPerfilEquipeDetalhe::TWebHomeGestorPerfilEquipeDetalhe(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsColaborador(std::make_unique<TDataSource>()),
      dsProfGestor(std::make_unique<TDataSource>())
{
    Title = "Perfil do colaborador";
    processor->Template = "webHomeGestorPerfilEquipeDetalhe.html";
    imgColaborador = Create<TIWDBImageRH>("imgColaborador");
    imgColaborador->DataSource = dsColaborador.get();
    imgColaborador->DataField = "foto";
    imgColaborador->Css = "profile-img";
    imgColaborador->AltText = "Foto do colaborador";
    for (const TRotulo& r : kRotulos)
        rotulos.push_back(rotulo(r.nome, r.campo));
    lblEstadoCivil = Create<TIWLabelRH>("lblEstadoCivil");
    lblHorarioTrabalho = Create<TIWLabelRH>("lblHorarioTrabalho");
    lblGrupoBatimento = Create<TIWLabelRH>("lblGrupoBatimento");
    lblTelefone = Create<TIWLabelRH>("lblTelefone");
    lblCelular = Create<TIWLabelRH>("lblCelular");
    lblRemuneracao = Create<TIWLabelRH>("lblRemuneracao");
    lnkVoltar = criarBotao(*this, "lnkVoltar", "Voltar", "btn btn-default btn-back", "fa fa-reply",
                           TIconPosition::ipLeft, [this](TIWControl*) { lnkVoltarClick(); });
    dbgProfGestor = Create<TIWDBGridRH>("dbgProfGestor");
    dbgProfGestor->Css = kCssGrade;
    dbgProfGestor->DataSource = dsProfGestor.get();
    dbgProfGestor->Columns = {{"nome", "Nome", {}}, {"descNivelAlcada", "Alçada", {}}};
    dbgProfGestor->OnHTMLHeadCol = [](int, TIWHTMLTag& tag) { tag.AddStringParam("data-class", "expand"); };
    for (const char* nome :
         {"dbgContrato", "dbgMovimentacao", "dbgBeneficio", "dbgBeneficioHistorico", "dbgCursoForm",
          "dbgHistoricoTreinamento", "dbgExpProf", "dbgHabilidade", "dbgCompetencia", "dbgIdioma", "dbgCaracteristica"})
    {
        auto* g = Create<TIWDBGridRH>(nome);
        fontes[nome] = std::make_unique<TDataSource>();
        g->DataSource = fontes[nome].get();
        grades[nome] = g;
    }
}

TWebHomeGestorPerfilEquipeDetalhe::~TWebHomeGestorPerfilEquipeDetalhe()
{
    for (auto& [nome, fonte] : fontes)
        fonte->DataSet = nullptr;
}

TIWDBLabelRH* TWebHomeGestorPerfilEquipeDetalhe::rotulo(const std::string& nome, const std::string& campo)
{
    auto* l = Create<TIWDBLabelRH>(nome);
    l->DataSource = dsColaborador.get();
    l->DataField = campo;
    return l;
}

TIWDBGridRH* TWebHomeGestorPerfilEquipeDetalhe::grade(const std::string& nome) const
{
    const auto it = grades.find(nome);
    return it == grades.end() ? nullptr : it->second;
}

TGuardaPagina TWebHomeGestorPerfilEquipeDetalhe::guarda() const
{
    return {aGestor, "perfil_equipe_gestor", true};
}

int32_t TWebHomeGestorPerfilEquipeDetalhe::membroGuardado() const
{
    return static_cast<int32_t>(StrToIntDef(idColaborador, 0));
}

void TWebHomeGestorPerfilEquipeDetalhe::setIdPessoa(const std::string& id)
{
    idColaborador = id;
}

void TWebHomeGestorPerfilEquipeDetalhe::IWAppFormCreate()
{
    TWebModeloHomeGestor::IWAppFormCreate();
    addCssExtraHeader(this, "user-profile-header.css");
    addCssExtraHeader(this, "gestorEquipeDetalhes.css");
    imgColaborador->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-big.png";
}

void TWebHomeGestorPerfilEquipeDetalhe::lnkVoltarClick()
{
    retornar();
}

bool TWebHomeGestorPerfilEquipeDetalhe::podeVer(const std::string& ponto) const
{
    TUserSession* s = sessao();
    const TAcessoWeb* visao = s ? s->getAcessosGestor() : nullptr;
    return visao && visao->temAcesso(ponto);
}

void TWebHomeGestorPerfilEquipeDetalhe::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    lnkVoltar->Visible = getClasseRetorno() != nullptr;
    // The page never shows anybody outside the manager's teams, whatever id it was handed.
    const int32_t membro = membroGuardado();
    const bool doGestor = membroDoGestor(membro);
    for (const TAba& aba : kAbas)
        if (!podeVer(aba.ponto))
            for (const char* id : aba.ids)
                addReadyLine("$('#" + std::string(id) + "').hide();");

    const bool pessoais = podeVer("peg_pessoais");
    const bool profissionais = podeVer("peg_profissionais");
    const bool jornada = podeVer("peg_jornada_ponto");
    dsColaborador->DataSet = nullptr;
    dsProfGestor->DataSet = nullptr;
    for (TIWLabelRH* l :
         {lblEstadoCivil, lblHorarioTrabalho, lblGrupoBatimento, lblTelefone, lblCelular, lblRemuneracao})
        l->Caption.clear();
    if (doGestor && (pessoais || profissionais || jornada))
        MontarAbaPessoa();
    // The labels of a tab the view does not allow read nothing.
    for (size_t i = 0; i < rotulos.size(); ++i)
        rotulos[i]->DataSource = podeVer(kRotulos[i].ponto) ? dsColaborador.get() : nullptr;
    imgColaborador->DataSource = pessoais ? dsColaborador.get() : nullptr;
    if (!pessoais)
        lblEstadoCivil->Caption.clear(), lblTelefone->Caption.clear(), lblCelular->Caption.clear();
    if (!jornada)
        lblHorarioTrabalho->Caption.clear(), lblGrupoBatimento->Caption.clear();
    if (doGestor && profissionais)
        MontarAbaLotacao();
    dbgProfGestor->Visible = dsProfGestor->DataSet && !dsProfGestor->DataSet->IsEmpty();
    if (dbgProfGestor->Visible)
        addReadyLine("$('#semInformacaoGestores').hide();");

    static const std::vector<THistorico> historicos = [] {
        std::vector<THistorico> h;
        h.push_back({"dbgContrato",
                     "peg_contratos",
                     "semInformacaoContratos",
                     "pessoas_contratos_trabalho",
                     "x",
                     "x.*, cast(null as varchar(60)) descTipoContrato",
                     {},
                     "x.idPessoa = :P0",
                     "x.dataInicial desc",
                     {{"", "", false},
                      {"Tipo do contrato", "descTipoContrato", false},
                      {"Data início", "datainicial", false},
                      {"Data fim", "datafinal", false},
                      {"Prazo", "prazo", true},
                      {"Dias prorrog.", "diasProrrogacao", true},
                      {"Data final prorrog.", "dataFinalProrrogacao", true}},
                     {{"Prazo", "prazo", true},
                      {"Dias prorrogação", "diasProrrogacao", true},
                      {"Data final prorrogação", "dataFinalProrrogacao"}},
                     false,
                     {{"descTipoContrato", nomeNaLista(putTipoContratoTrabalho, "tipo")}}});
        h.push_back({"dbgMovimentacao",
                     "peg_movimentacoes",
                     "semInformacaoMovimentacoes",
                     "pessoas_movimentacoes",
                     "m",
                     "s.codigo, s.descricao, t.descricaoResumida, m.dataInicial, m.dataFinal, "
                     "substr(m.observacao, 1, 100) observacao, coalesce(s.descricao, '') || '(' || "
                     "coalesce(t.descricaoResumida, '') || ')' descMovimentacao",
                     {{"tabela_situacoes", "s", "s.codigo = m.codSituacao"},
                      {"tabela_movimentacoes", "t", "t.codigo = m.codMovimentacao"}},
                     "m.idPessoa = :P0",
                     "m.dataInicial desc",
                     {{"", "", false},
                      {"Descrição", "descMovimentacao", true},
                      {"Data inicial", "dataInicial", false},
                      {"Data Final", "dataFinal", false},
                      {"Observação", "observacao", true}},
                     {{"Descrição", "descMovimentacao"}, {"Observação", "observacao"}}});
        h.push_back({"dbgBeneficio",
                     "peg_beneficios",
                     "semInformacaoBeneficios",
                     "pessoas_beneficios",
                     "x",
                     "x.*, b.nome",
                     {{"beneficios", "b", "b.codigo = x.codBeneficio"}},
                     "x.idPessoa = :P0",
                     "b.nome",
                     {{"", "", false},
                      {"Benefício", "nome", false},
                      {"Data início", "dataInicio", false},
                      {"Data fim", "dataFim", true},
                      {"Matrícula externa", "matriculaExterna", true}},
                     {{"Data fim", "dataFim"}, {"Matrícula externa", "matriculaExterna"}},
                     true});
        h.push_back(
            {"dbgBeneficioHistorico",
             "peg_beneficios",
             "semInformacaoBeneficiosHistorico",
             "ben_pessoas_historico",
             "x",
             "x.codBeneficio, b.nome, x.dataMovimentacao, x.tipoMovimentacao, h.nome nomeHistorico, "
             "case x.tipoMovimentacao when 'I' then 'Inclusão' when 'A' then 'Alteração' "
             "when 'E' then 'Exclusão' else '' end descTipoMovimentacao",
             {{"beneficios", "b", "b.codigo = x.codBeneficio"}, {"ben_tabela_historicos", "h", "h.id = x.idHistorico"}},
             "x.idPessoa = :P0",
             "x.codBeneficio, x.dataMovimentacao desc",
             {{"", "", false},
              {"Benefício", "nome", false},
              {"Dt. movimentação", "datamovimentacao", false},
              {"Tipo mov.", "descTipoMovimentacao", true},
              {"Histórico", "nomeHistorico", true}},
             {{"Histórico", "nomeHistorico"}, {"Tipo mov.", "descTipoMovimentacao"}},
             true});
        h.push_back({"dbgCursoForm",
                     "peg_cursos",
                     "semInformacaoCursos",
                     "pessoas_cursos",
                     "x",
                     "x.*, cast(null as varchar(60)) descNivelEscolaridade",
                     {},
                     "x.idPessoa = :P0",
                     "x.dataInicio desc",
                     {{"", "", false},
                      {"Curso", "nome", false},
                      {"País", "paiscurso", true},
                      {"Data de início", "dataInicio", false},
                      {"Data término", "dataTermino", false},
                      {"Nível", "descNivelEscolaridade", true}},
                     {{"País", "paiscurso"}, {"Nível", "descNivelEscolaridade"}},
                     false,
                     {{"descNivelEscolaridade", nomeNaLista(putNivelCurso, "nivelCurso")}}});
        h.push_back({"dbgHistoricoTreinamento",
                     "peg_formacaohistorico",
                     "semInformacaoTreinamento",
                     "treinamentos",
                     "t",
                     "p.aprovado, p.nota, t.dataInicio, t.dataFim, t.nome",
                     {{"treinamento_participantes", "p", "p.idTreinamento = t.id"}},
                     "p.idPessoa = :P0",
                     "t.dataInicio desc",
                     {{"", "", false},
                      {"Nome", "nome", false},
                      {"Data início", "datainicio", false},
                      {"Data fim", "datafim", true},
                      {"Nota", "nota", true}},
                     {{"Data fim", "datafim"}, {"Nota", "nota"}}});
        h.push_back(
            {"dbgExpProf",
             "peg_experiencias_profissionais",
             "semInformacaoExperiencias",
             "pessoas_experiencias",
             "x",
             "x.*, coalesce(c.nome, x.nomeCargo) descCargo, cast(null as varchar(20)) entrada, "
             "cast(null as varchar(20)) saida, cast(null as varchar(40)) tempoExperiencia",
             {{"cargos", "c", "c.codigo = x.codCargo"}},
             "x.idPessoa = :P0",
             "x.entradaAno desc, x.entradaMes desc",
             {{"", "", false},
              {"Empresa(s)", "nomeEmpresa", true},
              {"Cargo exercido", "descCargo", false},
              {"Mês/Ano entrada", "entrada", false},
              {"Mês/Ano saída", "saida", false},
              {"Tempo de Experiência", "tempoExperiencia", true}},
             {{"Empresa", "nomeEmpresa"}, {"Tempo de experiência", "tempoExperiencia"}},
             false,
             {{"entrada",
               [](TDataSet& ds) {
                   return ds.FieldByName("entradaMes").AsString() + "/" + ds.FieldByName("entradaAno").AsString();
               }},
              {"saida",
               [](TDataSet& ds) {
                   if (ds.FieldByName("saidaMes").AsInteger() == 0 && ds.FieldByName("saidaAno").AsInteger() == 0)
                       return std::string();
                   return ds.FieldByName("saidaMes").AsString() + "/" + ds.FieldByName("saidaAno").AsString();
               }},
              {"tempoExperiencia", [](TDataSet& ds) {
                   if (ds.FieldByName("entradaMes").IsNull())
                       return std::string();
                   TDateTime inicio, fim;
                   const int sm = static_cast<int>(ds.FieldByName("saidaMes").AsInteger());
                   const int sa = static_cast<int>(ds.FieldByName("saidaAno").AsInteger());
                   if (!TryEncodeDate(static_cast<int>(ds.FieldByName("entradaAno").AsInteger()),
                                      static_cast<int>(ds.FieldByName("entradaMes").AsInteger()), 1, inicio))
                       return std::string();
                   if (sm <= 0 && sa <= 0)
                       fim = DateOf(getDataHoraServidor());
                   else if (!TryEncodeDate(sa, sm, 1, fim))
                       return std::string();
                   return textTempoExperiencia(inicio, fim);
               }}}});
        h.push_back({"dbgHabilidade",
                     "peg_habilidades",
                     "semInformacaoHabilidades",
                     "pessoas_habilidades",
                     "x",
                     "x.*, th.nome descHabilidade, cast(null as varchar(60)) descHabilidadeEmissao, "
                     "pa.dataAdmissao admissaoMembro",
                     {{"tabela_habilidades", "th", "th.id = x.idHabilidade"}, {"pessoas", "pa", "pa.id = x.idPessoa"}},
                     "x.idPessoa = :P0",
                     "th.nome",
                     {{"Habilidade", "descHabilidade", false}, {"Adquirido em", "descHabilidadeEmissao", false}},
                     {}});
        h.push_back(
            {"dbgCompetencia",
             "peg_competencias",
             "semInformacaoCompetencias",
             "pessoas_competencias",
             "x",
             "x.*, tc.nome descCompetencia, tc.tipoCompetencia tipoDaCompetencia, "
             "cast(null as varchar(60)) descTipoCompetencia, cast(null as varchar(60)) descCompetenciaEmissao, "
             "pa.dataAdmissao admissaoMembro",
             {{"tabela_competencias", "tc", "tc.id = x.idCompetencia"}, {"pessoas", "pa", "pa.id = x.idPessoa"}},
             "x.idPessoa = :P0",
             "tc.nome",
             {{"Competências", "descCompetencia", false},
              {"Tipo", "descTipoCompetencia", false},
              {"Adquirido em", "descCompetenciaEmissao", false}},
             {},
             false,
             {{"descTipoCompetencia", nomeNaLista(putTipoCompetencia, "tipoDaCompetencia")}}});
        h.push_back({"dbgIdioma",
                     "peg_idiomas",
                     "semInformacaoIdiomas",
                     "pessoas_idiomas",
                     "x",
                     "x.*, ti.nome descIdioma, cast(null as varchar(60)) descNivel",
                     {{"tabela_idiomas", "ti", "ti.id = x.idIdioma"}},
                     "x.idPessoa = :P0",
                     "ti.nome",
                     {{"Idiomas", "descIdioma", false}, {"Nível", "descNivel", false}},
                     {},
                     false,
                     {{"descNivel", nomeNaLista(putNivelIdioma, "nivel")}}});
        h.push_back({"dbgCaracteristica",
                     "peg_caract_personalidade",
                     "semInformacaoPersonalidade",
                     "pessoas_caracteristicas",
                     "x",
                     "x.*, tc.nome descCaracteristicas",
                     {{"tabela_caracteristicas", "tc", "tc.id = x.idCaracteristica"}},
                     "x.idPessoa = :P0",
                     "tc.nome",
                     {{"Características", "descCaracteristicas", false}, {"Peso (%)", "peso", false}},
                     {}});
        // Skills and competencies say whether they came before or after the member's admission.
        const TTextoVirtual emissao = [](TDataSet& ds) {
            TField& inicio = ds.FieldByName("dataInicio");
            TField& admissao = ds.FieldByName("admissaoMembro");
            if (inicio.IsNull() || admissao.IsNull())
                return std::string();
            if (DateOf(admissao.AsDateTime()) >= DateOf(inicio.AsDateTime()))
                return std::string("Anterior a data de emissão");
            return "Posterior a data de emissão:" + DateToStr(inicio.AsDateTime());
        };
        h[7].virtuais.push_back({"descHabilidadeEmissao", emissao});
        h[8].virtuais.push_back({"descCompetenciaEmissao", emissao});
        return h;
    }();
    for (const THistorico& h : historicos)
    {
        TIWDBGridRH* g = grade(h.grade);
        fontes[h.grade]->DataSet = nullptr;
        consultas.erase(h.grade);
        if (doGestor && podeVer(h.ponto))
            montarHistorico(h);
        g->Visible = fontes[h.grade]->DataSet && !fontes[h.grade]->DataSet->IsEmpty();
        if (g->Visible)
            addReadyLine("$('#" + std::string(h.semInformacao) + "').hide();");
    }

    // The salary leaves the server only when the portal's configuration allows it.
    TQueryBuilder configuracao("portal_configuracao");
    configuracao.setFields("permitirVisualizarSalario");
    const auto cfg = configuracao.CreateQuery(true);
    const bool salario = !cfg->IsEmpty() && cfg->FieldByName("permitirVisualizarSalario").AsString() == "1";
    if (salario && profissionais && dsColaborador->DataSet && !dsColaborador->DataSet->IsEmpty())
    {
        lblRemuneracao->Caption =
            FormatFloat("###,###,##0.00", dsColaborador->DataSet->FieldByName("remuneracao").AsFloat());
        addReadyLine("fieldsetControl('remuneracao');");
    }
    else
        lblRemuneracao->Caption.clear();
}

void TWebHomeGestorPerfilEquipeDetalhe::montarHistorico(const THistorico& h)
{
    TQueryBuilder builder(h.tabela, h.alias);
    builder.setFields(h.campos);
    for (const auto& j : h.juncoes)
        builder.addLeftJoin(j[0], j[1], j[2]);
    builder.addWhere(h.condicao);
    builder.setParameter(0, Variant(StrToIntDef(idColaborador, 0)), TFieldType::ftInteger);
    builder.setOrderBy(h.ordem);
    std::unique_ptr<TDataSet> q = builder.CreateQuery(true);
    for (int i = 0; i < q->FieldCount(); ++i)
        if (q->Fields(i).DataType() == TFieldType::ftDate || q->Fields(i).DataType() == TFieldType::ftDateTime)
            q->Fields(i).DisplayFormat = "dd/mm/yyyy";
    for (const auto& [campo, texto] : h.virtuais)
        q->FieldByName(campo).OnGetText = [texto](TField& f, std::string& t, bool) {
            t = f.DataSet().IsEmpty() ? std::string() : texto(f.DataSet());
        };
    TIWDBGridRH* g = grade(h.grade);
    g->Css = h.beneficio ? kCssGradeBeneficio : kCssGrade;
    g->Columns.clear();
    for (const TColuna& c : h.colunas)
        g->Columns.push_back({c.campo, c.titulo, {}});
    const bool comPopup = !h.popup.empty();
    std::vector<int> ocultas;
    for (size_t i = 0; i < h.colunas.size(); ++i)
        if (h.colunas[i].ocultaXs)
            ocultas.push_back(static_cast<int>(i));
    g->OnHTMLHeadCol = [comPopup, ocultas, beneficio = h.beneficio](int aCol, TIWHTMLTag& tag) {
        tag.AddStringParam("data-class", "expand");
        if (comPopup && aCol == 0)
            tag.AddClass(beneficio ? "btn-container visible-xs" : "visible-xs");
        else if (std::find(ocultas.begin(), ocultas.end(), aCol) != ocultas.end())
            tag.AddClass("hidden-xs");
    };
    TDataSet* ds = q.get();
    // A row's pop-up is the theme's own markup (every text escaped), built while its row is current and put straight
    // into the row's first cell: a control per row cost an id, a page component and a second copy of the markup for
    // every row of a long history.
    auto popups = std::make_shared<std::vector<std::unique_ptr<TIWHTMLTag>>>();
    g->OnRenderCell = [comPopup, ocultas, ds, popups, popup = h.popup, beneficio = h.beneficio](TIWGridCell& cell,
                                                                                                int aRow, int aCol) {
        if (aRow == 0)
            return;
        if (comPopup && aCol == 0)
        {
            cell.Css = beneficio ? "visible-xs btn-container" : "visible-xs btn-container info-container";
            TDrawPopUpGrid p(true);
            for (const TLinhaPopup& l : popup)
            {
                TField& f = ds->FieldByName(l.campo);
                p.addInfo(l.titulo, l.inteiro ? std::to_string(f.AsInteger()) : f.DisplayText());
            }
            if (popups->size() <= static_cast<size_t>(aRow))
                popups->resize(static_cast<size_t>(aRow) + 1);
            (*popups)[static_cast<size_t>(aRow)] = p.getHTMLObj();
        }
        else if (std::find(ocultas.begin(), ocultas.end(), aCol) != ocultas.end())
            cell.Css = "hidden-xs";
    };
    g->OnHTMLDrawCell = [popups](int aRow, int aCol, TIWHTMLTag& td) {
        if (aCol == 0 && static_cast<size_t>(aRow) < popups->size() && (*popups)[static_cast<size_t>(aRow)])
            td.AddTag(std::move((*popups)[static_cast<size_t>(aRow)]));
    };
    fontes[h.grade]->DataSet = q.get();
    consultas[h.grade] = std::move(q);
}

void TWebHomeGestorPerfilEquipeDetalhe::MontarAbaPessoa()
{
    TQueryBuilder builder("pessoas", "p");
    builder.setFields(
        "pf.foto, p.*, h.nome hiera_nome, n.nome nome_nivel_alcada, d.nome depart_nome, p.codigo "
        "colaborador_matricula, "
        "p.nome colaborador_nome, tg.nome grau_nome, c.nome cargo_nome, h.tipoInscricao, f.nome func_nome, "
        "s.nome nome_sindicato, gp.nome nome_grupo_pagamento, na.nome nome_ponto_na, ht.entrada, ht.saida, "
        "ht.horario, ht.intervalo, extract(year from p.dataAdmissao) anopessoa, "
        "extract(month from p.dataAdmissao) mespessoa, u.nome nome_unid_neg, p.id idPessoa, "
        "ts.nome nome_tabela_sal");
    juntarCadastroPessoa(builder);
    builder.addLeftJoin("unidades_negocio", "u", "u.codigo = p.codUnidadeNegocio");
    builder.addLeftJoin("pt_tabela_niveisAcesso", "na", "na.id = p.ponto_nivelAcesso");
    builder.addLeftJoin("horarioTrabalho", "ht", "ht.id = p.idHorarioTrabalho");
    builder.addLeftJoin("cs_tabela_salarios", "ts", "ts.codigo = p.codTabelaSalario");
    builder.addWhere("p.id = :P0");
    builder.setParameter(0, Variant(StrToIntDef(idColaborador, 0)), TFieldType::ftInteger);
    qryColaborador = builder.CreateQuery(true);
    for (int i = 0; i < qryColaborador->FieldCount(); ++i)
        if (qryColaborador->Fields(i).DataType() == TFieldType::ftDate ||
            qryColaborador->Fields(i).DataType() == TFieldType::ftDateTime)
            qryColaborador->Fields(i).DisplayFormat = "dd/mm/yyyy";
    qryColaborador->FieldByName("end_cep").EditMask = "00\\.000\\-000;0;_";
    dsColaborador->DataSet = qryColaborador.get();
    if (qryColaborador->IsEmpty())
        return;
    TDataSet& p = *qryColaborador;
    TStrings estados;
    putEstadoCivil(estados);
    lblEstadoCivil->Caption = getDescricao(p.FieldByName("estadocivil").AsString(), &estados);
    lblHorarioTrabalho->Caption = getHorarioTrabalho();
    TQueryBuilder grupo("pt_grupos_batimentos_pessoas", "gbp");
    grupo.setFields("g.nome");
    grupo.addLeftJoin("pt_grupos_batimentos", "g", "g.id = gbp.idGrupoBatimento");
    grupo.addWhere("gbp.idPessoa = :P0 and gbp.dataInicio <= :P1 and (gbp.dataFim is null or gbp.dataFim >= :P2)");
    grupo.setParameter(0, Variant(p.FieldByName("idPessoa").AsInteger()), TFieldType::ftInteger);
    grupo.setParameter(1, Variant(DateOf(getDataHoraServidor())), TFieldType::ftDate);
    grupo.setParameter(2, Variant(DateOf(getDataHoraServidor())), TFieldType::ftDate);
    grupo.setOrderBy("gbp.dataInicio desc");
    grupo.setLimit(1);
    const auto g = grupo.CreateQuery(true);
    lblGrupoBatimento->Caption = g->IsEmpty() ? std::string() : g->FieldByName("nome").AsString();
    lblTelefone->Caption =
        formatTelefone(p.FieldByName("fone_ddd").AsString(), p.FieldByName("fone_numero").AsString());
    lblCelular->Caption =
        formatTelefone(p.FieldByName("celular_ddd").AsString(), p.FieldByName("celular_numero").AsString());
}

std::string TWebHomeGestorPerfilEquipeDetalhe::getHorarioTrabalho()
{
    TDataSet* p = dsColaborador->DataSet;
    if (!p || p->IsEmpty())
        return {};
    TField& entrada = p->FieldByName("entrada");
    TField& saida = p->FieldByName("saida");
    if (entrada.IsNull() && saida.IsNull())
        return {};
    return p->FieldByName("horario").AsString() + ":  Horário " + FormatDateTime("hh:nn", entrada.AsDateTime()) +
           " às " + FormatDateTime("hh:nn", saida.AsDateTime()) +
           "   Intervalo: " + p->FieldByName("intervalo").AsString();
}

void TWebHomeGestorPerfilEquipeDetalhe::MontarAbaLotacao()
{
    TQueryBuilder builder("equipes_v", "gd");
    builder.setFields(
        "p.nome nome, p.codNivelAlcada alcada, n.nome nomeNivel, cast(null as varchar(120)) descNivelAlcada");
    builder.addLeftJoin("pessoas", "p", "p.id = gd.idGestor");
    builder.addLeftJoin("niveis_alcadas", "n", "n.codigo = p.codNivelAlcada");
    builder.addWhere("gd.id = :P0 and gd.idGestor is not null");
    builder.setParameter(0, Variant(StrToIntDef(idColaborador, 0)), TFieldType::ftInteger);
    builder.setOrderBy(ordemNome("p.nome"));
    qryProfGestor = builder.CreateQuery(true);
    qryProfGestor->FieldByName("descNivelAlcada").OnGetText = [](TField& f, std::string& t, bool) {
        TDataSet& ds = f.DataSet();
        t = ds.IsEmpty() || Trim(ds.FieldByName("alcada").AsString()).empty()
                ? std::string()
                : textNivelAlcada(ds.FieldByName("alcada").AsString(), ds.FieldByName("nomeNivel").AsString());
    };
    dsProfGestor->DataSet = qryProfGestor.get();
}

std::string TWebHomeGestorPerfilEquipeDetalhe::textNivelAlcada(const std::string& codigo, const std::string& nome)
{
    const std::string c = Trim(codigo);
    if (c.empty())
        return {};
    std::string pares;
    for (size_t i = 0; i < c.size(); ++i)
    {
        if (i > 0 && i % 2 == 0)
            pares += '.';
        pares += c[i];
    }
    return pares + " - " + nome;
}

std::string TWebHomeGestorPerfilEquipeDetalhe::textTempoExperiencia(TDateTime inicio, TDateTime fim)
{
    const int dias = static_cast<int>(fim - inicio);
    const std::string extenso = diasParaAnoMesExtenso(dias);
    int anos = 0, meses = 0;
    if (extenso.empty() || std::sscanf(extenso.c_str(), "%d A %d M", &anos, &meses) != 2)
        return {};
    char texto[64] = {};
    const char* const ano = anos == 1 ? "Ano" : "Anos";
    const char* const mes = meses == 1 ? "Mês" : "Meses";
    if (anos == 0 && meses == 0)
        return {};
    if (anos == 0)
        std::snprintf(texto, sizeof texto, "%.2d %s", meses, mes);
    else if (meses == 0)
        std::snprintf(texto, sizeof texto, "%.2d %s", anos, ano);
    else
        std::snprintf(texto, sizeof texto, "%.2d %s e %.2d %s", anos, ano, meses, mes);
    return texto;
}

void abrirPerfilMembro(TWebModeloHomeGestor& pagina, int32_t idMembro)
{
    // Checked before the profile replaces the calling page, so a refusal leaves the caller where it was.
    if (!pagina.membroDoGestor(idMembro))
        throw EIWAccessDenied("Você não tem permissão para acessar essa funcionalidade", false);
    auto* perfil = static_cast<TWebHomeGestorPerfilEquipeDetalhe*>(CreateWebForm("TWebHomeGestorPerfilEquipeDetalhe"));
    perfil->setClasseRetorno(TIWFormRegistry::Find("TWebHomeGestorPerfilEquipe"));
    perfil->setIdPessoa(std::to_string(idMembro));
    perfil->Show();
}
