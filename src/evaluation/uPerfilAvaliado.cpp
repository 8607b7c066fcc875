#include "uPerfilAvaliado.h"

#include "CustomQuery.h"
#include "DataSet.h"
#include "IWDBImageRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "wConstantes.h"
#include "wModelo.h"

std::string juntarCadastroAvaliacao()
{
    return "left join niveis_alcadas n on n.codigo = p.codNivelAlcada "
           "left join hierarquias h on h.codigo = p.codHierarquia "
           "left join departamentos d on d.codigo = p.codDepartamento "
           "left join cargos c on c.codigo = p.codCargo";
}

bool temResultadoFinal(int idAvaliacao, int idPessoa)
{
    TExADOQuery q;
    q.setSQL("select 1 from aval_resultadoFinal r join avaliacoes_desempenho av on av.id = r.idAvaliacao "
             "where r.idAvaliacao = :avaliacao and r.idPessoa = :pessoa and av.status = 'F'");
    q.ParamByName("avaliacao").setValue(Variant(int64_t{idAvaliacao}));
    q.ParamByName("pessoa").setValue(Variant(int64_t{idPessoa}));
    q.Open();
    return !q.IsEmpty();
}

TIWLinkRH* criarLinkVoltar(TWebModelo& pagina, TNotifyEvent click)
{
    return criarBotao(pagina, "lnkVoltar", "Voltar", "btn btn-default btn-back", "fa fa-reply", TIconPosition::ipLeft,
                      std::move(click));
}

TPerfilAvaliado::TPerfilAvaliado(TWebModelo& pagina) : dsDadosAvaliado(std::make_unique<TDataSource>())
{
    // The profile is a region of its own, laid out by its template wherever the page's template places it.
    auto* regiao = pagina.Create<TIWRegion>("regionPerfilAvaliado");
    auto* processador = regiao->Create<TIWTemplateProcessorHTMLRH>("ProcessorregionPerfilAvaliado");
    processador->Template = "regionPerfilAvaliado.html";
    regiao->TemplateProcessor = processador;
    const auto rotulo = [regiao](const char* nome) { return regiao->Create<TIWLabelRH>(nome); };
    lblNome = rotulo("lblNome");
    lblHierarquia = rotulo("lblHierarquia");
    lblDepartamento = rotulo("lblDepartamento");
    lblCargo = rotulo("lblCargo");
    lblDataAdmissao = rotulo("lblDataAdmissao");
    lblNivelAlcada = rotulo("lblNivelAlcada");
    imgColabAval = regiao->Create<TIWDBImageRH>("imgColabAval");
    imgColabAval->DataSource = dsDadosAvaliado.get();
    imgColabAval->DataField = "foto";
    imgColabAval->Css = "profile-img";
    imgColabAval->AltText = "Foto do avaliado";
    imgColabAval->BlankImageURL = URL_BASE() + "/files/img/avatars/placeholder-user-big.png";
}

TPerfilAvaliado::~TPerfilAvaliado()
{
    dsDadosAvaliado->DataSet = nullptr;
}

void TPerfilAvaliado::consultarDadosAvaliado(int idPessoa)
{
    dsDadosAvaliado->DataSet = nullptr;
    auto q = std::make_unique<TExADOQuery>();
    q->setSQL("select p.nome, p.dataAdmissao, h.nome as hierarquia, d.nome as departamento, c.nome as cargo, "
              "n.nome as nivelAlcada, pf.foto from pessoas p "
              "left join pessoas_fotos pf on pf.idPessoa = p.id " +
              juntarCadastroAvaliacao() + " where p.id = :pessoa");
    q->ParamByName("pessoa").setValue(Variant(int64_t{idPessoa}));
    q->Open();
    q->FieldByName("dataAdmissao").DisplayFormat = "dd/mm/yyyy";
    dadosAvaliado = std::move(q);
    dsDadosAvaliado->DataSet = dadosAvaliado.get();
    TExADOQuery& d = *dadosAvaliado;
    const bool linha = !d.IsEmpty();
    const auto texto = [&](const char* campo) { return linha ? d.FieldByName(campo).DisplayText() : std::string(); };
    lblNome->Caption = texto("nome");
    lblHierarquia->Caption = texto("hierarquia");
    lblDepartamento->Caption = texto("departamento");
    lblCargo->Caption = texto("cargo");
    lblDataAdmissao->Caption = texto("dataAdmissao");
    lblNivelAlcada->Caption = linha && d.FieldByName("nivelAlcada").IsNull() ? "Não definido" : texto("nivelAlcada");
    imgColabAval->Visible = linha;
}

TDataSet* TPerfilAvaliado::getDadosAvaliado() const
{
    return dadosAvaliado.get();
}
