#include "wHomeColaboradorPesquisaClima.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWEditRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWModalRH.h"
#include "IWTemplateProcessor.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "Texto.h"
#include "uControlQuestionario.h"
#include "uListas.h"
#include "uRespostasAnonimas.h"
#include "wAvaliacaoDesempenho.h"
#include "wFuncoesWeb.h"

std::vector<std::string> codigosDoFiltro(const std::string& filtro)
{
    std::vector<std::string> codigos;
    size_t inicio = 0;
    while (inicio <= filtro.size())
    {
        const size_t fim = std::min(filtro.find(',', inicio), filtro.size());
        std::string codigo;
        for (char ch : filtro.substr(inicio, fim - inicio))
            if (ch != '\'' && ch != '"')
                codigo += ch;
        codigo = Trim(codigo);
        if (!codigo.empty())
            codigos.push_back(codigo);
        inicio = fim + 1;
    }
    return codigos;
}

TWebHomeColaboradorPesquisaClima::TWebHomeColaboradorPesquisaClima(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsFiltros(std::make_unique<TDataSource>())
{
    Title = "Pesquisa de clima";
    processor->Template = "webHomeColaboradorPesquisaClima.html";
    cmbPesquisas = Create<TIWComboboxRH>("cmbPesquisas");
    cmbPesquisas->Css = "form-control";
    cmbPesquisas->NoSelectionText.clear();
    cmbPesquisas->OnChange = [this](TIWControl*) { cmbPesquisasChange(); };
    lblPesquisa = Create<TIWLabelRH>("lblPesquisa");
    txtDescricao = Create<TIWMemoRH>("txtDescricao");
    txtDescricao->ReadOnly = true;
    txtDescricao->Css = "form-control";
    txtDescricao->Visible = false;
    txtDescricao->ExtraTagParams.push_back("aria-label=Descrição da pesquisa");
    lblDataLimite = Create<TIWLabelRH>("lblDataLimite");
    lblDataLimite->Visible = false;
    lblTipoPesquisa = Create<TIWLabelRH>("lblTipoPesquisa");
    lblTipoPesquisa->Visible = false;
    lblPaginacao = Create<TIWLabelRH>("lblPaginacao");
    regionFiltros = criarModal(*this, "regionFiltros", {.modelo = "regionPesquisaFiltros.html", .fechar = true});
    lblTituloFiltro = regionFiltros->Create<TIWLabelRH>("lblTituloFiltro");
    lblIconeFiltro = regionFiltros->Create<TIWLabelRH>("lblIconeFiltro");
    lblIconeFiltro->Css = "widget-icon widget-icon-avisos";
    lblIconeFiltro->OnHTMLTag = [this](TIWControl*, TIWHTMLTag& tag) {
        tag.ClearParams();
        tag.ClearContents();
        tag.SetTagName("i");
        tag.AddClass(lblIconeFiltro->Caption);
        tag.AddStringParam("aria-hidden", "true");
    };
    gridFiltros = regionFiltros->Create<TIWDBGridRH>("gridFiltros");
    gridFiltros->Css = "scroll-auto table table-striped table-bordered table-hover";
    gridFiltros->DataSource = dsFiltros.get();
    gridFiltros->Columns = {{"codigo", "Código", ""}, {"nome", "Nome", ""}};
    gridFiltros->OnHTMLHeadCol = [](int c, TIWHTMLTag& tag) {
        if (c == 0)
            tag.AddStringParam("width", "40");
    };
    const struct
    {
        const char* coluna;
        const char* tabela;
        const char* rotulo;
        const char* link;
    } definicoes[] = {{"filtroHierarquia", "hierarquias", "lblHierarquia", "lnkHierarquia"},
                      {"filtroDepartamento", "departamentos", "lblDepartamento", "lnkDepartamento"},
                      {"filtroCargo", "cargos", "lblCargo", "lnkCargo"},
                      {"filtroFuncao", "funcoes", "lblFuncao", "lnkFuncao"}};
    for (const auto& d : definicoes)
    {
        auto* rotulo = Create<TIWLabelRH>(d.rotulo);
        rotulo->Visible = false;
        auto* link = Create<TIWLinkRH>(d.link);
        link->Visible = false;
        const int indice = static_cast<int>(filtros.size());
        link->OnClick = [this, indice](TIWControl*) { mostrarFiltro(indice); };
        filtros.push_back({d.coluna, d.tabela, rotulo, link, {}});
    }
}

TWebHomeColaboradorPesquisaClima::~TWebHomeColaboradorPesquisaClima()
{
    dsFiltros->DataSet = nullptr;
    pesquisa.reset();
}

void TWebHomeColaboradorPesquisaClima::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    limparAbrangencia();
    putPesquisas();
    addCssExtraHeader(this, "colaboradorQuestPesquisaClima.css");
    addCssExtraHeader(this, "questionario.css");
}

void TWebHomeColaboradorPesquisaClima::putPesquisas()
{
    TExADOQuery q;
    q.setSQL("select pq.id, pq.nome, pq.dataLimite from pesquisas pq "
             "left join pesq_clima_matriz_pessoas m on m.idPesquisa = pq.id "
             "left join pesq_clima_anon an on an.idPesquisa = pq.id "
             "where (m.idPessoaAvaliador = :pessoa or m.idPessoaAvaliador is null) "
             "and (an.idPessoa = :pessoa or an.idPessoa is null) and pq.status = 'I' and pq.dataLimite >= :hoje "
             "group by pq.id, pq.nome, pq.dataLimite order by pq.dataLimite, pq.nome");
    q.ParamByName("pessoa").setValue(Variant(int64_t{idColaborador()}));
    q.ParamByName("hoje").setValue(Variant(DateOf(getDataHoraServidor())));
    q.Open();
    cmbPesquisas->Clear();
    idsPesquisas.clear();
    for (q.First(); !q.Eof(); q.Next())
    {
        idsPesquisas.push_back(static_cast<int>(q.FieldByName("id").AsInteger()));
        cmbPesquisas->AddItem(textoComDataLimite(q.FieldByName("nome").AsString(), q, true));
    }
    if (idsPesquisas.size() == 1)
    {
        cmbPesquisas->ItemIndex = 0;
        consultarPesquisas(idsPesquisas.front());
    }
}

void TWebHomeColaboradorPesquisaClima::cmbPesquisasChange()
{
    const int i = cmbPesquisas->ItemIndex;
    if (i >= 0 && i < static_cast<int>(idsPesquisas.size()))
        consultarPesquisas(idsPesquisas[static_cast<size_t>(i)]);
}

void TWebHomeColaboradorPesquisaClima::consultarPesquisas(int idPesquisa)
{
    // Only a survey the page listed for the employee.
    if (std::find(idsPesquisas.begin(), idsPesquisas.end(), idPesquisa) == idsPesquisas.end())
        return;
    pesquisa.reset();
    const int pessoa = idColaborador();
    auto q = std::make_unique<TExADOQuery>();
    q->setSQL("select pq.*, pq.anonima as descTipoPesquisa from pesquisas pq where pq.id = :id");
    q->ParamByName("id").setValue(Variant(int64_t{idPesquisa}));
    q->Open();
    q->FieldByName("dataLimite").DisplayFormat = "dd/mm/yyyy";
    qrPesquisa = std::move(q);
    TExADOQuery& p = *qrPesquisa;
    lblPesquisa->Caption = p.FieldByName("nome").AsString();
    txtDescricao->Text = p.FieldByName("descricao").AsString();
    lblDataLimite->Caption = p.FieldByName("dataLimite").DisplayText();
    lblTipoPesquisa->Caption = descricaoLista(putFormaIdentificacao, Trim(p.FieldByName("anonima").AsString()));
    lblDataLimite->Visible = true;
    lblTipoPesquisa->Visible = true;
    consultarAbrangencia();

    const bool anonima = Trim(p.FieldByName("anonima").AsString()) == "A";
    const auto motor = [&](int idMatriz) {
        auto m = std::make_unique<TControlQuestionario>(idPesquisa, idMatriz, "pesquisas", "pesq_clima_matriz_pessoas",
                                                        "pesq", "idPesquisa", "codQuestionario", *this);
        m->setLabelPaginacao(lblPaginacao);
        return m;
    };
    if (anonima)
    {
        TExADOQuery respondida;
        respondida.setSQL("select 1 from pesq_clima_anon where idPesquisa = :pesquisa and idPessoa = :pessoa and "
                          "statusResposta = 3");
        respondida.ParamByName("pesquisa").setValue(Variant(int64_t{idPesquisa}));
        respondida.ParamByName("pessoa").setValue(Variant(int64_t{pessoa}));
        respondida.Open();
        // Answers held by a process of the portal, not written yet, are answers given: another tab or process
        // shows the survey concluded too.
        const bool retida =
            respondida.IsEmpty() && TRespostasAnonimas::retidaEmAlgumProcesso("pesq_clima_anon", idPesquisa, pessoa);
        if (!respondida.IsEmpty() || retida)
        {
            pesquisa = motor(0);
            if (retida)
                pesquisa->setRespostasRetidas();
            pesquisa->mostrarFormularioConcluido();
            return;
        }
    }
    TExADOQuery matriz;
    // A named survey's row is the employee's; an anonymous one takes any free row, drawn at random (the engine takes
    // a free row again, locked, when it saves).
    matriz.setSQL(anonima ? "select id from pesq_clima_matriz_pessoas where idPesquisa = :pesquisa and statusResposta "
                            "= 1 order by random() limit 1"
                          : "select id from pesq_clima_matriz_pessoas where idPesquisa = :pesquisa and "
                            "idPessoaAvaliador = :pessoa order by id limit 1");
    matriz.ParamByName("pesquisa").setValue(Variant(int64_t{idPesquisa}));
    if (!anonima)
        matriz.ParamByName("pessoa").setValue(Variant(int64_t{pessoa}));
    matriz.Open();
    pesquisa = motor(matriz.IsEmpty() ? 0 : static_cast<int>(matriz.Fields(0).AsInteger()));
    pesquisa->setFormOrigemClass("TWebHomeColaborador");
    pesquisa->setCampoStatusResposta("statusResposta");
    if (anonima)
    {
        pesquisa->setQuestAnonimo("pesq_clima_anon", "idPesquisa", "statusResposta", pessoa);
        pesquisa->setTipoQuebra(qpSemQuebra);
    }
    else
        pesquisa->setTipoQuebra(qpCategoria);
    pesquisa->carregarControles();
}

void TWebHomeColaboradorPesquisaClima::limparAbrangencia()
{
    for (TFiltro& f : filtros)
    {
        f.rotulo->Caption.clear();
        f.rotulo->Visible = false;
        f.link->Caption.clear();
        f.link->Visible = false;
        f.linhas.clear();
    }
}

void TWebHomeColaboradorPesquisaClima::consultarAbrangencia()
{
    limparAbrangencia();
    static const char* const textosLink[] = {"Visualizar lista de Empresas", "Visualizar lista de departamentos",
                                             "Visualizar lista de cargos", "Visualizar lista de funções"};
    for (size_t i = 0; i < filtros.size(); ++i)
    {
        TFiltro& f = filtros[i];
        TField& campo = qrPesquisa->FieldByName(f.coluna);
        if (campo.IsNull())
        {
            f.rotulo->Caption = "Todos";
            f.rotulo->Visible = true;
            continue;
        }
        const std::vector<std::string> codigos = codigosDoFiltro(campo.AsString());
        if (!codigos.empty())
        {
            // The codes are bound, one marker each; the table is one of this page's four.
            std::string marcadores;
            for (size_t k = 0; k < codigos.size(); ++k)
                marcadores += (k ? ", :c" : ":c") + std::to_string(k);
            TExADOQuery q;
            q.setSQL(std::string("select codigo, nome from ") + f.tabela + " where codigo in (" + marcadores +
                     ") order by codigo");
            for (size_t k = 0; k < codigos.size(); ++k)
                q.ParamByName("c" + std::to_string(k)).setValue(Variant(codigos[k]));
            q.Open();
            for (q.First(); !q.Eof(); q.Next())
                f.linhas.emplace_back(q.Fields(0).AsString(), q.Fields(1).AsString());
        }
        if (f.linhas.size() == 1)
        {
            f.rotulo->Caption = f.linhas.front().first + " - " + f.linhas.front().second;
            f.rotulo->Visible = true;
        }
        else
        {
            f.link->Caption = textosLink[i];
            f.link->Visible = true;
        }
    }
}

void TWebHomeColaboradorPesquisaClima::mostrarFiltro(int indice)
{
    static const char* const legendas[][3] = {{"Hierarquias", "Lista de hierarquias", "fa fa-sitemap"},
                                              {"Departamentos", "Lista de departamentos", "fa fa-th-large"},
                                              {"Cargos", "Lista de cargos", "fa fa-briefcase"},
                                              {"Funções", "Lista de funções", "fa fa-gears"}};
    if (indice < 0 || indice >= static_cast<int>(filtros.size()))
        return;
    dsFiltros->DataSet = nullptr;
    auto d = std::make_unique<TDataSet>();
    d->addFieldDef("codigo", TFieldType::ftString, 20);
    d->addFieldDef("nome", TFieldType::ftString, 100);
    d->CreateDataSet();
    for (const auto& [codigo, nome] : filtros[static_cast<size_t>(indice)].linhas)
    {
        d->Append();
        d->FieldByName("codigo").setAsString(codigo);
        d->FieldByName("nome").setAsString(nome);
        d->Post();
    }
    d->First();
    dataSetDados = std::move(d);
    dsFiltros->DataSet = dataSetDados.get();
    regionFiltros->Caption = legendas[indice][0];
    lblTituloFiltro->Caption = legendas[indice][1];
    lblIconeFiltro->Caption = legendas[indice][2];
    regionFiltros->ShowModal();
}

void TWebHomeColaboradorPesquisaClima::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    if (!qrPesquisa)
    {
        if (idsPesquisas.empty())
            AddToInitProc("fieldsetControl('semInformacao');");
        return;
    }
    if (!qrPesquisa->IsEmpty())
        AddToInitProc("fieldsetControl('questionario');");
    if (!qrPesquisa->IsEmpty() && !qrPesquisa->FieldByName("descricao").IsNull())
    {
        txtDescricao->Visible = true;
        AddToInitProc("fieldsetControl('pesquisaDescricao');");
    }
}
