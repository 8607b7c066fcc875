// The engine's model and loading: the registration, the questions and options of its categories, the respondent's
// stored answers, the answer controls and their labels, the grade concepts and the goal-linked grades.
#include "uControlQuestionario.h"

#include "CustomQuery.h"
#include "Database.h"
#include "Formatacao.h"
#include "FuncoesMetas.h"
#include "IWHTMLTag.h"
#include "IWAppForm.h"
#include "IWEditRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWRadioGroupRH.h"
#include "QueryBuilder.h"
#include "Tabela.h"
#include "Texto.h"
#include "funcoes.h"
#include "uEstruturaAbstract.h"
#include "uListas.h"
#include "uLookupCheckBoxs.h"
#include "wModelo.h"

#include <algorithm>

namespace
{
TFieldType tipoDoCampo(TTipo tipo)
{
    switch (tipo)
    {
    case tcChar:
    case tcVarchar:
        return TFieldType::ftString;
    case tcText:
    case tcLongText:
        return TFieldType::ftMemo;
    case tcInt:
    case tcAutoInt:
        return TFieldType::ftInteger;
    case tcLongInt:
    case tcAutoLongInt:
        return TFieldType::ftLargeint;
    case tcDecimal:
        return TFieldType::ftBCD;
    case tcDate:
    case tcTime:
    case tcTimeStamp:
        return TFieldType::ftDateTime;
    default:
        return TFieldType::ftBlob;
    }
}

std::string texto(TDataSet& d, const char* campo)
{
    TField* f = d.FindField(campo);
    return f ? f->AsString() : std::string();
}

int inteiro(TDataSet& d, const char* campo)
{
    TField* f = d.FindField(campo);
    return f && !f->IsNull() ? static_cast<int>(f->AsInteger()) : 0;
}

Currency decimal(TDataSet& d, const char* campo)
{
    TField* f = d.FindField(campo);
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}
} // namespace

TControlQuestionario::TControlQuestionario(int idRegistro, int idMatriz, std::string tabelaCadastro,
                                           std::string tabelaMatriz, std::string tabelaPrefixo,
                                           std::string campoPesquisaCategoria, std::string campoModeloQuest,
                                           TIWControl& owner)
    : formOwner(owner.OwnerForm() ? owner.OwnerForm() : dynamic_cast<TIWAppForm*>(&owner)), fContainer(&owner),
      prefixo(std::move(tabelaPrefixo)), tabelaCadastro(tabela(tabelaCadastro)), tabelaMatriz(tabela(tabelaMatriz)),
      fCampoPesquisaCat(std::move(campoPesquisaCategoria)), fCampoModeloQuest(std::move(campoModeloQuest)),
      idMatriz(idMatriz), idRegistro(idRegistro)
{
    if (!formOwner)
        throw EBaseException("O questionário precisa de uma página para ser desenhado.");
    if (fContainer != formOwner)
        fPrefixoNomes = fContainer->Name() + "_";
    carregarCss();
    region = criar<TIWRegion>(CSS_ID_CORPO);
    region->OnHTMLTag = [](TIWControl* sender, TIWHTMLTag& tag) {
        // The page itself is the form the browser posts; a form inside it would be dropped by the browser, so the
        // questionnaire's form layout is a block with the form's class.
        tag.ClearParams();
        tag.SetTagName("div");
        tag.AddStringParam("id", sender->Name());
        tag.AddClass("tuvex-form");
    };
    region->SetParent(fContainer);
    lblPaginacaoMobile = criar<TIWLabelRH>("lblPaginacaoMobile");

    // The registration row with its questionnaire model, in one read.
    TQueryBuilder b(this->tabelaCadastro, "tc");
    b.setFields("tc.*, mq.modelo mq_modelo, mq.verValorPergunta mq_verValorPergunta");
    b.addLeftJoin("modelo_questionarios", "mq", "mq.codigo = tc." + fCampoModeloQuest);
    b.addWhere("tc.id = :id");
    b.setParameter(0, Variant(int64_t{idRegistro}), TFieldType::ftInteger);
    qrCadastro = b.CreateQuery(true);
    fCodQuestionario = Trim(textoCadastro("mq_modelo"));
    fMostrarNota = textoCadastro("mq_verValorPergunta") == "1";
    fExibirNotasMedia = !qrCadastro->FindField("gestorExibirNotasMedia") ||
                        Trim(textoCadastro("gestorExibirNotasMedia")) == "1";
}

TControlQuestionario::~TControlQuestionario()
{
    destruirControles();
}

std::string TControlQuestionario::tabela(const std::string& nome)
{
    if (!dbStruct || !dbStruct->fEstrutura || !dbStruct->fEstrutura->getTabela(nome))
        throw EBaseException("Tabela desconhecida do questionário: " + nome);
    return nome;
}

std::string TControlQuestionario::textoCadastro(const std::string& campo)
{
    if (!qrCadastro || qrCadastro->IsEmpty())
        return {};
    TField* f = qrCadastro->FindField(campo);
    return f ? f->AsString() : std::string();
}

void TControlQuestionario::carregarCss()
{
    CSS_ID_CORPO = "questCorpo";
    CSS_ID_RODAPE = "quest_resp_rodape";
    CSS_AUXILIAR_PERGUNTA = "label-note";
    CSS_DESCPERGUNTA = "label-explanation";
    CSS_CONCEITO_PERGUNTA = "label-explanation-aside";
    CSS_CONCEITO_RESULTADO = "field-resultado-description";
    CSS_BOTAO_AZUL = "pull-left btn btn-primary";
    CSS_BOTAO_BRANCO = "pull-left btn btn-default";
}

void TControlQuestionario::setQuestAnonimo(std::string tabelaAnonimo, std::string campoPesquisa,
                                           std::string campoStatus, int idPessoa)
{
    this->tabelaAnonimo = tabela(tabelaAnonimo);
    fCampoPesquisaAnonimo = std::move(campoPesquisa);
    fCampoStatusAno = std::move(campoStatus);
    this->idPessoa = idPessoa;
}

void TControlQuestionario::setTipoQuebra(TTipoQuebra tipo, int numeroQuestoes)
{
    tipoQuebra = tipo;
    if (tipo == qpNumeroQuestoes)
    {
        this->numeroQuestoes = std::max(1, numeroQuestoes);
        fMostrarCategoria = false;
    }
}

void TControlQuestionario::setTabelaPrefixo(std::string valor)
{
    prefixo = std::move(valor);
}

void TControlQuestionario::setLabelPaginacao(TIWLabelRH* lbl)
{
    lblPaginacao = lbl;
    atualizarPaginacao(1, 1);
}

void TControlQuestionario::definirCamposDaTabela(TDataSet& ds, const std::string& nomeTabela)
{
    for (const TCampo* campo : dbStruct->fEstrutura->getTabela(tabela(nomeTabela))->getCampos())
    {
        const TFieldType tipo = tipoDoCampo(campo->getTipo());
        ds.addFieldDef(campo->getNome(false), tipo, tipo == TFieldType::ftString ? campo->getTamanho() : 0);
    }
}

void TControlQuestionario::consultarRespostas()
{
    // An anonymous respondent's answers stay in memory until the process writes them with others' (no stored answer
    // is ever his to be shown again: the matrix row he is shown is any free one).
    if (questionarioAnonimo())
    {
        auto ds = std::make_unique<TDataSet>();
        definirCamposDaTabela(*ds, prefixo + "_respostas");
        ds->CreateDataSet();
        qrRespostas = std::move(ds);
        return;
    }
    TQueryBuilder b(tabela(prefixo + "_respostas"));
    b.addWhere("idMatriz = :matriz");
    b.setParameter(0, Variant(int64_t{idMatriz}), TFieldType::ftInteger);
    qrRespostas = b.CreateQuery(true);
}

void TControlQuestionario::carregarControles()
{
    consultarRespostas();
    if (!questionarioAnonimo() && !fCampoStatusResp.empty())
    {
        TExADOQuery q;
        fStatusAoCarregar = statusMatriz(q, false);
    }
    const std::string categoriasTab = tabela(prefixo + "_categorias");
    const std::string perguntasTab = tabela(prefixo + "_perguntas");

    // The options of every question of the registration, read once for all of them.
    {
        TQueryBuilder b(tabela(prefixo + "_perguntasopcoes"), "o");
        b.setFields("o.*, p.gerarNota");
        b.addLeftJoin(perguntasTab, "p", "p.id = o.idPergunta");
        b.addLeftJoin(categoriasTab, "c", "c.id = p.idCategoria");
        b.addWhere("c." + fCampoPesquisaCat + " = :registro");
        b.setOrderBy("o.idPergunta, o.ordem, o.id");
        b.setParameter(0, Variant(int64_t{idRegistro}), TFieldType::ftInteger);
        qrOpcoes = b.CreateQuery(true);
    }

    if (tipoQuebra == qpNumeroQuestoes)
        criarCategoriasPorNumero();
    else
    {
        // The questions of the registration's categories, read once and handed out per category.
        TQueryBuilder bp(perguntasTab, "p");
        bp.setFields("p.*");
        bp.addLeftJoin(categoriasTab, "c", "c.id = p.idCategoria");
        bp.addWhere("c." + fCampoPesquisaCat + " = :registro");
        bp.setOrderBy("p.idCategoria, p.ordem, p.pergunta, p.id");
        bp.setParameter(0, Variant(int64_t{idRegistro}), TFieldType::ftInteger);
        qrPerguntas = bp.CreateQuery(true);

        TQueryBuilder b(categoriasTab);
        b.setFields("id, ordem, nome");
        b.addWhere(fCampoPesquisaCat + " = :registro");
        b.setOrderBy("ordem, id");
        b.setParameter(0, Variant(int64_t{idRegistro}), TFieldType::ftInteger);
        const auto cats = b.CreateQuery(true);
        for (cats->First(); !cats->Eof(); cats->Next())
            criarCategoria(inteiro(*cats, "id"), inteiro(*cats, "ordem"), texto(*cats, "nome"));
    }
    recalcularPaginacao();
    if (fExibirNotasMedia)
    {
        if (fMostrarResultado)
            criarCategoriaResultado();
        else
            atualizarResultado();
    }
    desenharQuestionario();
    if (metaNaoAferida)
        alerta("Existem perguntas vinculadas às metas que ainda não foram aferidas, só é possível salvar a avaliação "
               "após a aferição.",
               "Aviso");
}

void TControlQuestionario::criarCategoria(int id, int ordem, const std::string& nome)
{
    // The category's questions: those not linked to goals and, for evaluations, not of one evaluated person; plus,
    // when an evaluated person is set, that person's own questions (such as those of the person's goals).
    std::vector<int> linhas;
    const bool aval = prefixo == "aval";
    for (qrPerguntas->First(); !qrPerguntas->Eof(); qrPerguntas->Next())
    {
        if (inteiro(*qrPerguntas, "idCategoria") != id)
            continue;
        const bool semVinculo = texto(*qrPerguntas, "vinculoMetasInd") == "0";
        bool entra = semVinculo && (!aval || inteiro(*qrPerguntas, "idAvaliado") == 0);
        if (aval && fIdAvaliado > 0 && inteiro(*qrPerguntas, "idAvaliado") == fIdAvaliado)
            entra = true;
        if (entra)
            linhas.push_back(qrPerguntas->RecNo());
    }
    if (ResultadoFinal && !linhas.empty())
    {
        bool todasAbertas = true;
        for (int n : linhas)
        {
            qrPerguntas->setRecNo(n);
            todasAbertas = todasAbertas && texto(*qrPerguntas, "tipoPergunta") == "A";
        }
        if (todasAbertas && !ExibirRespAbertas)
            return;
        qrPerguntas->setRecNo(linhas.front());
        if (texto(*qrPerguntas, "tipoPergunta") == "A")
        {
            TExADOQuery q;
            q.setSQL("select count(*) from aval_respostas r join aval_perguntas p on p.id = r.idPergunta join "
                     "avaliacao_matriz_pessoas m on m.id = r.idMatriz where m.idAvaliacao = :avaliacao and r.aberta "
                     "is not null and p.tipoPergunta = 'A' and m.idPessoaAvaliado = :avaliado");
            q.ParamByName("avaliacao").setValue(Variant(int64_t{idRegistro}));
            q.ParamByName("avaliado").setValue(Variant(int64_t{fIdAvaliado}));
            q.Open();
            if (q.Fields(0).AsInteger() == 0)
                return;
        }
    }
    TCategorias c;
    c.id = id;
    c.ordem = ordem;
    c.textoNome = nome;
    c.nome = criar<TIWLabelRH>("lblCat" + std::to_string(id));
    c.nome->Caption = nome;
    c.nome->OnHTMLTag = [](TIWControl* sender, TIWHTMLTag& tag) {
        tag.ClearParams();
        tag.SetTagName("b");
        tag.ClearContents();
        tag.AddText(Trim(static_cast<TIWLabelRH*>(sender)->Caption));
    };
    categorias.push_back(std::move(c));
    const int indice = static_cast<int>(categorias.size()) - 1;
    for (int n : linhas)
    {
        qrPerguntas->setRecNo(n);
        const std::string tipo = texto(*qrPerguntas, "tipoPergunta");
        if (tipo == "V" && naoAdicionarPergDecimal)
            continue;
        if (tipo == "N" && adicionarApenasPegNotaObr && texto(*qrPerguntas, "obrigatoria") == "0")
            continue;
        criarPerguntaDaLinha(indice, *qrPerguntas);
    }
}

void TControlQuestionario::criarPerguntaDaLinha(int indiceCategoria, TDataSet& linha)
{
    TDadosPergunta d;
    d.id = inteiro(linha, "id");
    d.idCategoria = inteiro(linha, "idCategoria");
    d.pergunta = texto(linha, "pergunta");
    d.descricao = texto(linha, "descricao");
    const std::string tipo = Trim(texto(linha, "tipoPergunta"));
    d.tipo = tipo.empty() ? 0 : tipo[0];
    d.peso = decimal(linha, "peso");
    d.obrigatorio = texto(linha, "obrigatoria") == "1";
    d.valor = decimal(linha, "valor");
    d.codConceito = texto(linha, "codConceito");
    d.geraNota = texto(linha, "gerarNota") == "1";
    d.idMeta = prefixo == "aval" ? inteiro(linha, "idMeta") : 0;
    if ((d.tipo == 'N' && d.obrigatorio) || (d.tipo == 'O' && d.geraNota))
        fMostrarResultado = true;
    TCategorias& c = categorias[static_cast<size_t>(indiceCategoria)];
    c.perguntas.emplace_back();
    addPergunta(c.perguntas.back(), indiceCategoria, d);
}

void TControlQuestionario::criarCategoriasPorNumero()
{
    // Pages of a fixed number of questions: the questions of every category in one run, categories hidden.
    TQueryBuilder b(tabela(prefixo + "_categorias"), "c");
    b.setFields("p.*");
    b.addLeftJoin(tabela(prefixo + "_perguntas"), "p", "c.id = p.idcategoria");
    b.addWhere("c." + fCampoPesquisaCat + " = :registro");
    b.setOrderBy("c.id, p.ordem, p.id");
    b.setParameter(0, Variant(int64_t{idRegistro}), TFieldType::ftInteger);
    qrPerguntas = b.CreateQuery(true);
    int contador = 0;
    for (qrPerguntas->First(); !qrPerguntas->Eof(); qrPerguntas->Next())
    {
        // A category without questions joins no question row.
        if (qrPerguntas->FieldByName("id").IsNull())
            continue;
        if (contador == 0)
        {
            TCategorias c;
            c.id = static_cast<int>(categorias.size());
            c.textoNome = "Categoria" + std::to_string(contador);
            c.nome = criar<TIWLabelRH>("lblCat" + std::to_string(c.id));
            c.nome->Caption = c.textoNome;
            categorias.push_back(std::move(c));
        }
        criarPerguntaDaLinha(static_cast<int>(categorias.size()) - 1, *qrPerguntas);
        if (++contador >= numeroQuestoes)
            contador = 0;
    }
}

TIWLabelRH* TControlQuestionario::criarRotulo(const std::string& nome, const std::string& texto)
{
    // The question label: a label element with the mandatory mark ("*" in its hint) and the disabled look ("d").
    auto* l = criar<TIWLabelRH>(nome);
    l->Caption = texto;
    l->OnHTMLTag = [](TIWControl* sender, TIWHTMLTag& tag) {
        tag.RemoveParam("class");
        tag.RemoveParam("style");
        tag.SetTagName("label");
        const bool desabilitado = sender->Hint.find('d') != std::string::npos;
        tag.AddClass(desabilitado ? "label question-label-disabled" : "label question-label");
        if (sender->Hint.find('*') != std::string::npos)
        {
            auto& marca = tag.AddTag("span");
            marca.AddClass("mandatory");
            marca.AddText("*");
        }
    };
    return l;
}

TDateTime TControlQuestionario::dataLimite() const
{
    const TField* limite = qrCadastro ? qrCadastro->FindField("dataLimite") : nullptr;
    return limite && !limite->IsNull() ? limite->AsDateTime() : TDateTime();
}

TIWLabelRH* TControlQuestionario::criarDica(const std::string& nome, const std::string& texto, bool linhaPropria)
{
    auto* l = criar<TIWLabelRH>(nome);
    l->Caption = texto;
    l->OnHTMLTag = [linhaPropria](TIWControl*, TIWHTMLTag& tag) {
        tag.RemoveParam("class");
        tag.RemoveParam("style");
        tag.SetTagName("em");
        if (linhaPropria)
            tag.AddClass("show");
    };
    return l;
}

void TControlQuestionario::carregarMetas()
{
    if (qrMetas)
        return;
    TQueryBuilder b("gpe_metas", "m");
    b.setFields("m.*, pe.nome nomeRespAfe, i.codFaixa");
    b.addLeftJoin("pessoas", "pe", "pe.id = m.idResponsavelAfericao");
    b.addLeftJoin("gpe_indicadores", "i", "i.codigo = m.codIndicador");
    b.addWhere("m.tipoAbrangencia = 'I'");
    qrMetas = b.CreateQuery(true);
    TQueryBuilder f("gpe_faixas_valores");
    f.setOrderBy("codFaixa, id");
    qrFaixasMetas = f.CreateQuery(true);
}

std::string TControlQuestionario::carregarMeta(TControls& p)
{
    carregarMetas();
    if (!qrMetas->Locate("id", Variant(int64_t{p.idMeta})))
        return {};
    p.objControl = createControl(p, false);
    auto* edit = dynamic_cast<TIWEdit*>(p.objControl);
    if (qrMetas->FieldByName("valorAferido").IsNull())
    {
        metaNaoAferida = true;
        if (edit)
            edit->Text.clear();
        return "A meta não foi aferida";
    }
    const std::string faixa = texto(*qrMetas, "codFaixa");
    qrFaixasMetas->setOnFilterRecord([faixa](TDataSet& ds) { return ds.FieldByName("codFaixa").AsString() == faixa; });
    qrFaixasMetas->setFiltered(true);
    const Currency aferido = decimal(*qrMetas, "valorAferido");
    const Currency percentual =
        getPercentualMeta(aferido, decimal(*qrMetas, "valorMeta"), texto(*qrMetas, "codIndicador"));
    if (edit)
        edit->Text = CurrToStr(getNotaMeta(percentual, *qrFaixasMetas));
    qrFaixasMetas->setFiltered(false);
    return "Nota referente ao valor da meta " + CurrToStr(aferido) + " aferido no dia " +
           DateToStr(qrMetas->FieldByName("dataValorAferido").AsDateTime()) + " por " + texto(*qrMetas, "nomeRespAfe");
}

std::string TControlQuestionario::prepararPergunta(TControls& p, const TDadosPergunta& d, bool somenteLeitura)
{
    p.id = d.id;
    p.idCategoria = d.idCategoria;
    p.textoPergunta = d.pergunta;
    p.pergunta = criarRotulo("lblPergunta" + std::to_string(d.id), d.pergunta);
    p.pergunta->Hint = std::string(somenteLeitura ? "d" : "") + (d.obrigatorio ? "*" : "");
    p.vinculoMeta = d.idMeta > 0;
    p.idMeta = d.idMeta;
    p.geraNota = d.geraNota;
    p.tipo = d.tipo;
    p.obrigatorio = d.obrigatorio;
    p.peso = d.peso;
    p.codConceito = Trim(d.codConceito);
    if (!d.descricao.empty())
        p.descPergunta = criarDica("lblDescPergunta" + std::to_string(d.id), d.descricao);
    if (p.vinculoMeta)
        return carregarMeta(p);
    p.objControl = createControl(p, !somenteLeitura);
    return {};
}

void TControlQuestionario::addPergunta(TControls& p, int indiceCategoria, const TDadosPergunta& d)
{
    const TCategorias& categoria = categorias[static_cast<size_t>(indiceCategoria)];
    const int indice = static_cast<int>(categoria.perguntas.size()) - 1;
    const std::string descricaoMeta = prepararPergunta(p, d, false);

    if (fMostrarNota && d.valor > Currency())
        p.pergunta->Caption = d.pergunta + " (" + CurrToStr(d.valor) + ")";
    p.textoPergunta = p.pergunta->Caption;

    std::string dica;
    switch (p.tipo)
    {
    case 'O':
        dica = "Marque apenas uma opção";
        break;
    case 'M':
        dica = "Marque uma ou mais opções";
        break;
    case 'N':
        dica = p.vinculoMeta ? "Nota referente ao valor aferido na meta do colaborador" : "Atribua uma nota de 0 a 10";
        break;
    case 'V':
        dica = "Utilize vírgula como separador decimal";
        break;
    default:
        break;
    }
    if (!dica.empty())
        p.aux = criarDica("lblAux" + std::to_string(categoria.id) + "_" + std::to_string(indice) + "_" +
                              std::to_string(d.id),
                          dica);

    if (p.tipo == 'N' && p.objControl)
    {
        if (p.vinculoMeta)
            p.conceito = criarDica("lblDescMeta" + p.objControl->Name(), descricaoMeta);
        else if (auto* edit = dynamic_cast<TIWEditRH*>(p.objControl))
        {
            p.conceito = criarDica("lblConceito" + edit->Name(), "");
            Currency nota;
            if (!p.codConceito.empty() && lerDecimal(edit->Text, nota))
                p.conceito->Caption = getDescConceito(p.codConceito, nota);
            edit->Hint = p.codConceito;
            edit->OnChange = [this](TIWControl* sender) { editConceitoAsyncExit(sender); };
        }
    }
    if (p.tipo == 'O' && p.geraNota)
        if (auto* grupo = dynamic_cast<TIWRadioGroupRH*>(p.objControl))
            grupo->OnClick = [this](TIWControl*) { objetivaAsyncClick(); };
}

bool TControlQuestionario::localizarResposta(int idPergunta)
{
    return qrRespostas && qrRespostas->Active() && qrRespostas->Locate("idPergunta", Variant(int64_t{idPergunta}));
}

TIWControl* TControlQuestionario::createControl(TControls& p, bool enabled)
{
    const std::string nome = "ctrl" + std::to_string(p.id);
    // The question's label names the answer for assistive technology (the wrappers around the inputs hold no text).
    const std::string rotulo = "aria-labelledby=" + UpperCase(fPrefixoNomes + "lblPergunta" + std::to_string(p.id));
    const bool respondida = localizarResposta(p.id);
    switch (p.tipo)
    {
    case 'A': {
        auto* memo = criar<TIWMemoRH>(nome);
        memo->Css = "custom-scroll textarea";
        memo->Rows = 3;
        memo->Enabled = enabled;
        memo->Text = respondida ? qrRespostas->FieldByName("aberta").AsString() : "";
        memo->ExtraTagParams.push_back(rotulo);
        return memo;
    }
    case 'M': {
        auto* checks = criar<TLookupCheckboxs>(nome);
        checks->setCssContainer("col col-12 margin-top-5");
        checks->setPrefixoNomes(fPrefixoNomes);
        for (const TOpcaoExibida& o : getOptions(p.id))
        {
            const bool marcada =
                qrRespostas && qrRespostas->Active() &&
                qrRespostas->Locate("idPergunta;idOpcMultipla",
                                    {Variant(int64_t{p.id}), Variant(int64_t{o.opcao.getId()})});
            checks->add(o.opcao.getId(), o.opcao.getNome(), marcada);
            p.opcoes.push_back(o.opcao);
        }
        checks->draw(true);
        checks->setEnabled(enabled);
        p.checks = checks;
        return checks->getRegion();
    }
    case 'N':
    case 'V': {
        auto* edit = criar<TIWEditRH>(nome);
        edit->MaxLength = p.tipo == 'N' ? 4 : 11;
        edit->Css = "form-control";
        edit->ExtraTagParams.push_back(p.tipo == 'N' ? "onkeyup=limitaValor(this, 0, 10)"
                                                     : "onkeyup=justNumbers(this)");
        edit->Enabled = enabled;
        edit->ExtraTagParams.push_back(rotulo);
        const TField* valor = respondida ? qrRespostas->FindField("valor") : nullptr;
        edit->Text = valor && !valor->IsNull() ? CurrToStr(valor->AsCurrency()) : "";
        return edit;
    }
    case 'O': {
        auto* grupo = criar<TIWRadioGroupRH>(nome);
        grupo->Css = "col col-12 margin-top-5";
        grupo->RawItems = true;
        grupo->ExtraTagParams.push_back("role=radiogroup");
        grupo->ExtraTagParams.push_back(rotulo);
        grupo->Enabled = enabled;
        const int escolhida = respondida ? inteiro(*qrRespostas, "idOpcObjetiva") : 0;
        for (TOpcaoExibida& o : getOptions(p.id))
        {
            grupo->Items.push_back(o.html ? o.texto : HTMLEncode(o.texto));
            if (escolhida != 0 && o.opcao.getId() == escolhida)
                grupo->ItemIndex = static_cast<int>(p.opcoes.size());
            p.opcoes.push_back(o.opcao);
        }
        return grupo;
    }
    default:
        return nullptr;
    }
}

TListaOpcoes TControlQuestionario::getOptions(int idPergunta)
{
    TListaOpcoes lista;
    if (!qrOpcoes)
        return lista;
    for (qrOpcoes->First(); !qrOpcoes->Eof(); qrOpcoes->Next())
    {
        if (inteiro(*qrOpcoes, "idPergunta") != idPergunta)
            continue;
        const bool semNota = qrOpcoes->FieldByName("nota").IsNull();
        TOpcaoPergunta opcao(inteiro(*qrOpcoes, "id"), decimal(*qrOpcoes, "peso"),
                             semNota ? Currency(-1) : decimal(*qrOpcoes, "nota"), texto(*qrOpcoes, "nome"));
        TOpcaoExibida exibida{opcao.getNome(), false, opcao};
        if (texto(*qrOpcoes, "gerarNota") == "1" && fExibirNotasMedia)
        {
            // The name is escaped here: the grade's markup goes with it as it stands.
            exibida.html = true;
            exibida.texto = HTMLEncode(opcao.getNome()) +
                            (semNota ? std::string(" <span style=\"font-size:75%\"> [sem nota] </span>")
                                     : " <span style=\"font-size:75%\"> [nota " +
                                           FormatCurr("########0.00", opcao.getNota()) + "] </span>");
        }
        lista.push_back(std::move(exibida));
    }
    return lista;
}

void TControlQuestionario::criarCategoriaResultado()
{
    if (!tipoCalculoResult)
    {
        tipoCalculoResult = std::make_unique<TStrings>();
        putFormaCalculoIndividual(*tipoCalculoResult);
    }
    TCategorias c;
    c.id = -1;
    c.resultadoFinal = true;
    c.textoNome = descResultado;
    c.nome = criar<TIWLabelRH>("lblCatResultadoFinal");
    c.nome->Caption = descResultado;
    TControls p;
    p.tipo = 'N';
    p.resultadoFinal = true;
    if (!lblResultado)
    {
        lblResultado = criar<TIWLabelRH>("lblResultado");
        lblResultado->Caption = "0";
        marcarResultado(*lblResultado);
    }
    p.objControl = lblResultado;
    const std::string metodo = Trim(textoCadastro("tipoCalculoIndividual"));
    p.aux = criarDica("lblAuxResultado", getDescricao(metodo, tipoCalculoResult.get()) + " (" +
                                             AnsiLowerCase(getDescricaoFormaCalculoIndividual(metodo)) + ").");
    c.perguntas.push_back(std::move(p));
    categorias.push_back(std::move(c));
    recalcularPaginacao();
    atualizarResultado();
}

void TControlQuestionario::marcarResultado(TIWLabelRH& lbl)
{
    lbl.OnHTMLTag = [](TIWControl* sender, TIWHTMLTag& tag) {
        tag.ClearParams();
        tag.AddStringParam("id", sender->HTMLName());
        tag.SetTagName("label");
        tag.AddClass("label question-label margin-top-20 field-resultado");
        tag.ClearContents();
        auto& resultados = tag.AddTag("span");
        resultados.AddClass("results");
        auto& negrito = resultados.AddTag("b");
        negrito.AddText("Resultado: ");
        auto& valor = negrito.AddTag("span");
        valor.AddClass("results-value");
        valor.AddText(static_cast<TIWLabelRH*>(sender)->Caption);
    };
}

std::string TControlQuestionario::getDescConceito(const std::string& codTabela, Currency valor)
{
    if (!qrConceitoNotas)
    {
        TQueryBuilder b("conceitos_notas");
        b.setOrderBy("codTabelaConceito, notaMin, id");
        qrConceitoNotas = b.CreateQuery(true);
    }
    const std::string codigo = Trim(codTabela);
    std::string resultadoTexto;
    bool existe = false;
    for (qrConceitoNotas->First(); !qrConceitoNotas->Eof(); qrConceitoNotas->Next())
    {
        if (Trim(texto(*qrConceitoNotas, "codTabelaConceito")) != codigo)
            continue;
        if (!existe)
        {
            existe = true;
            resultadoTexto = "Fora da faixa dos conceitos";
        }
        if (decimal(*qrConceitoNotas, "notaMin") <= valor && valor <= decimal(*qrConceitoNotas, "notaMax"))
        {
            const std::string descricao = Trim(texto(*qrConceitoNotas, "descricao"));
            return texto(*qrConceitoNotas, "nome") + (descricao.empty() ? "" : " - " + descricao);
        }
    }
    return resultadoTexto;
}

bool TControlQuestionario::lerDecimal(const std::string& texto, Currency& valor)
{
    const std::string limpo = StringReplace(Trim(texto), ".", "", true);
    return !limpo.empty() && TryStrToCurr(limpo, valor);
}

TIdsRespostasMultipla TControlQuestionario::getIdsMultipla() const
{
    TIdsRespostasMultipla ids;
    for (const TCategorias& c : categorias)
        for (const TControls& p : c.perguntas)
            if (p.tipo == 'M' && p.checks)
                for (const TOpcaoPergunta& o : p.opcoes)
                    if (auto* box = p.checks->getCheckBox(o.getId()); box && box->Checked)
                        ids.push_back({p.id, o.getId()});
    return ids;
}

TIdsRespostasObjetivas TControlQuestionario::getIdsObjetiva() const
{
    TIdsRespostasObjetivas ids;
    for (const TCategorias& c : categorias)
        for (const TControls& p : c.perguntas)
            if (auto* grupo = dynamic_cast<TIWRadioGroup*>(p.objControl); p.tipo == 'O' && grupo &&
                                                                         grupo->ItemIndex >= 0 &&
                                                                         grupo->ItemIndex < static_cast<int>(
                                                                                                p.opcoes.size()))
                ids.push_back({p.id, p.opcoes[static_cast<size_t>(grupo->ItemIndex)].getId()});
    return ids;
}

TIWLinkRH* TControlQuestionario::getBotao(const std::string& nome, bool somenteVisivel) const
{
    for (TIWLinkRH* l : {lnkConcluir, lnkProximo, lnkVoltar, lnkCancelar})
        if (l && l->Name() == fPrefixoNomes + nome && (!somenteVisivel || l->Parent()))
            return l;
    return nullptr;
}

void TControlQuestionario::alerta(const std::string& mensagem, const std::string& titulo)
{
    UserMessage(mensagem, titulo);
}

void TControlQuestionario::focar(TIWControl* controle)
{
    if (controle)
        form().AddToInitProc("var qxFoco = document.getElementById(" + JavaScriptString(controle->HTMLName()) +
                             "); if (qxFoco) qxFoco.focus();");
}

void TControlQuestionario::destruirControles()
{
    if (!formOwner)
        return;
    if (region)
        removerControladores(region);
    std::vector<TIWComponent*> soltar;
    for (TCategorias& c : categorias)
    {
        for (TControls& p : c.perguntas)
        {
            if (p.checks)
                soltar.push_back(p.checks);
            else if (p.objControl && p.objControl != lblResultado)
                soltar.push_back(p.objControl);
            for (TIWControl* l : {static_cast<TIWControl*>(p.pergunta), static_cast<TIWControl*>(p.descPergunta),
                                  static_cast<TIWControl*>(p.aux), static_cast<TIWControl*>(p.conceito)})
                if (l && l != lblConceitoResult)
                    soltar.push_back(l);
        }
        if (c.nome)
            soltar.push_back(c.nome);
    }
    for (TIWControl* c :
         {static_cast<TIWControl*>(region), static_cast<TIWControl*>(lnkConcluir), static_cast<TIWControl*>(lnkProximo),
          static_cast<TIWControl*>(lnkVoltar), static_cast<TIWControl*>(lnkCancelar),
          static_cast<TIWControl*>(lblRodapeAnonimo), static_cast<TIWControl*>(lblAvisoAnonimato),
          static_cast<TIWControl*>(lblConclusao), static_cast<TIWControl*>(lblPaginacaoMobile),
          static_cast<TIWControl*>(lblResultado), static_cast<TIWControl*>(lblConceitoResult)})
        if (c)
            soltar.push_back(c);
    for (TIWComponent* c : soltar)
        form().FreeComponent(c);
    categorias.clear();
    region = nullptr;
    lnkConcluir = lnkProximo = lnkVoltar = lnkCancelar = nullptr;
}
