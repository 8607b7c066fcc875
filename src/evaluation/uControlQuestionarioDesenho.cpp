// The engine's drawing: the layout regions around the questions (the portal's form markup: header, fieldset, section,
// small and label elements with fixed classes), the page counters, the footer with its buttons, the clearing between
// pages and the thank-you message.
#include "IWAppForm.h"
#include "IWApplication.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "Texto.h"
#include "uControlQuestionario.h"
#include "uRespostasAnonimas.h"

TIWRegion* TControlQuestionario::regiao(TIWControl* pai, const std::string& nome, const std::string& tag,
                                        const std::string& classe)
{
    auto* r = criar<TIWRegion>(nome);
    r->OnHTMLTag = [tag, classe](TIWControl*, TIWHTMLTag& t) {
        t.RemoveParam("class");
        t.RemoveParam("style");
        t.SetTagName(tag);
        if (tag == "br")
        {
            t.ClearParams();
            t.ClearContents();
        }
        else if (tag == "div" && classe.empty())
            t.ClearParams();
        t.AddClass(classe);
    };
    r->SetParent(pai);
    return r;
}

void TControlQuestionario::recalcularPaginacao()
{
    if (tipoQuebra == qpSemQuebra)
    {
        numPagina = 1;
        totalPaginas = 1;
    }
    else
    {
        numPagina = adicionarCategoria + 1;
        totalPaginas = std::max(1, static_cast<int>(categorias.size()));
    }
    atualizarPaginacao(numPagina, totalPaginas);
}

void TControlQuestionario::atualizarPaginacao(int numero, int total)
{
    const std::string texto = "Página " + std::to_string(numero) + " de " + std::to_string(total);
    if (lblPaginacao)
        lblPaginacao->Caption = texto;
    if (lblPaginacaoMobile)
        lblPaginacaoMobile->Caption = texto;
}

TIWRegion* TControlQuestionario::getContainerControl(const TControls& p)
{
    if (!p.objControl)
        return nullptr;
    const std::string nome = "R" + p.objControl->Name() + "Aux";
    switch (p.tipo)
    {
    case 'A':
        return regiao(nullptr, nome, "label", "textarea");
    case 'N':
        return regiao(nullptr, nome, "label", "input number-range-input");
    case 'V':
        return regiao(nullptr, nome, "label", "input input-custom");
    default:
        return nullptr;
    }
}

void TControlQuestionario::desenharQuestionario()
{
    for (size_t ic = 0; ic < categorias.size(); ++ic)
    {
        if (tipoQuebra != qpSemQuebra && static_cast<int>(ic) != adicionarCategoria)
            continue;
        TCategorias& cat = categorias[ic];
        const std::string nomeCat = cat.nome->Name();
        if (fMostrarCategoria && !cat.resultadoFinal)
        {
            TIWRegion* header = regiao(region, "R" + nomeCat, "header", "form-header");
            if (ic == 0 || tipoQuebra == qpCategoria)
            {
                TIWRegion* em = regiao(header, "R" + lblPaginacaoMobile->Name(), "em", "visible-xs pagination-xs");
                lblPaginacaoMobile->SetParent(em);
                regiao(header, "Rbr_" + lblPaginacaoMobile->Name(), "br", "");
            }
            cat.nome->SetParent(header);
        }
        TIWRegion* fieldset =
            regiao(region, "Rfds_" + nomeCat, "fieldset", cat.resultadoFinal ? "resultado-container" : "");
        for (size_t ip = 0; ip < cat.perguntas.size(); ++ip)
        {
            TControls& p = cat.perguntas[ip];
            if (p.resultadoFinal)
            {
                TIWRegion* secao = regiao(fieldset, "Rsct_" + nomeCat + std::to_string(ip), "section", "");
                TIWRegion* plano = regiao(secao, "R" + p.objControl->Name(), "div", "");
                p.objControl->SetParent(plano);
                if (p.conceito)
                {
                    TIWRegion* small = regiao(secao, "R" + p.conceito->Name(), "small",
                                              CSS_CONCEITO_PERGUNTA + " " + CSS_CONCEITO_RESULTADO);
                    p.conceito->SetParent(small);
                }
                regiao(secao, "Rbr_" + nomeCat + std::to_string(ip), "br", "");
                if (p.aux)
                {
                    TIWRegion* secao2 = regiao(fieldset, "Rsct_" + p.aux->Name(), "section", "no-space-underneath");
                    TIWRegion* rotulo =
                        regiao(secao2, "R" + p.aux->Name(), "label", "label question-label resultado-final");
                    TIWRegion* small = regiao(rotulo, "R" + p.aux->Name() + "_small", "small", "");
                    p.aux->SetParent(small);
                }
                continue;
            }
            if (p.numPergunta.empty())
            {
                p.numPergunta = (fMostrarCategoria ? std::to_string(ip + 1) : std::to_string(++numPergunta)) + ".";
                if (p.objControl)
                    p.pergunta->Caption = p.numPergunta + " " + p.textoPergunta;
            }
            TIWRegion* secao = regiao(fieldset, "Rsct_" + nomeCat + std::to_string(ip), "section", "");
            TIWRegion* plano = regiao(secao, "R" + p.pergunta->Name(), "div", "");
            p.pergunta->SetParent(plano);
            if (p.descPergunta)
            {
                TIWRegion* small = regiao(secao, "R" + p.descPergunta->Name(), "small", CSS_DESCPERGUNTA);
                p.descPergunta->SetParent(small);
            }
            if (p.aux)
            {
                regiao(secao, "Rbr_" + p.aux->Name(), "br", "");
                TIWRegion* small = regiao(secao, "R" + p.aux->Name(), "small", CSS_AUXILIAR_PERGUNTA);
                p.aux->SetParent(small);
            }
            if (!p.objControl)
                continue;
            TIWRegion* linha = regiao(secao, "Rdiv_per_" + nomeCat + std::to_string(ip), "div", "row");
            if (p.tipo == 'M' || p.tipo == 'O')
            {
                p.objControl->SetParent(linha);
                continue;
            }
            TIWRegion* container =
                regiao(linha, "R" + p.objControl->Name(), "div",
                       p.tipo == 'A' ? "col col-12 margin-top-5 textarea-container"
                                     : "col col-12 margin-top-5 input-container");
            TIWRegion* invol = getContainerControl(p);
            if (invol)
            {
                invol->SetParent(container);
                p.objControl->SetParent(invol);
            }
            else
                p.objControl->SetParent(container);
            if (p.tipo == 'N' && p.conceito)
            {
                TIWRegion* small = regiao(invol ? invol : container, "R" + p.conceito->Name(), "small",
                                          CSS_CONCEITO_PERGUNTA);
                p.conceito->SetParent(small);
            }
        }
    }
    carregarRodape();
}

void TControlQuestionario::liberarBotoes()
{
    // The buttons are kept and only taken out of the footer: the one clicked is running its own handler.
    for (TIWLinkRH* l : {lnkConcluir, lnkProximo, lnkVoltar, lnkCancelar})
        if (l)
            l->SetParent(nullptr);
    regionRodape = regiao(region, "R" + CSS_ID_RODAPE, "footer", "form-footer");
}

TIWLinkRH* TControlQuestionario::botaoDoRodape(const std::string& nome, const std::string& texto,
                                               const std::string& classe, void (TControlQuestionario::*acao)())
{
    TIWLinkRH* l = getBotao(nome, false);
    if (!l)
    {
        l = criar<TIWLinkRH>(nome);
        l->Caption = texto;
        l->Css = classe;
        l->OnClick = [this, acao](TIWControl*) { (this->*acao)(); };
    }
    l->SetParent(regionRodape);
    return l;
}

bool TControlQuestionario::regiaoDoDesenho(const std::string& nome) const
{
    return nome.size() > fPrefixoNomes.size() && nome.compare(0, fPrefixoNomes.size(), fPrefixoNomes) == 0 &&
           nome[fPrefixoNomes.size()] == 'R';
}

bool TControlQuestionario::ultimaPagina() const
{
    return tipoQuebra == qpSemQuebra || adicionarCategoria >= static_cast<int>(categorias.size()) - 1;
}

void TControlQuestionario::carregarRodape()
{
    liberarBotoes();
    if (ultimaPagina() && !metaNaoAferida)
        lnkConcluir = botaoDoRodape("lnkConcluir", "Concluir", CSS_BOTAO_AZUL, &TControlQuestionario::clickConcluir);
    if (tipoQuebra != qpSemQuebra)
    {
        if (!ultimaPagina())
            lnkProximo = botaoDoRodape("lnkProximo", "Próximo", CSS_BOTAO_BRANCO, &TControlQuestionario::clickProximo);
        if (adicionarCategoria > 0)
            lnkVoltar =
                botaoDoRodape("lnkVoltarPagina", "Voltar", CSS_BOTAO_BRANCO, &TControlQuestionario::clickVoltar);
    }
    if (!formOrigem.empty())
    {
        lnkCancelar = botaoDoRodape("lnkCancelar", "Cancelar", CSS_BOTAO_BRANCO, &TControlQuestionario::clickCancelar);
        lnkCancelar->ConfirmationText = "Deseja realmente cancelar? Todas as respostas desta página serão perdidas.";
    }
    if (questionarioAnonimo())
    {
        if (!lblRodapeAnonimo)
            lblRodapeAnonimo =
                criarDica("lblRodapeAnonimo", "Ao concluir, as respostas serão definitivas, não podendo ser alteradas.");
        lblRodapeAnonimo->SetParent(regionRodape);
        // The answers wait in the portal for others' before they are written, and a portal that stops abruptly
        // meanwhile loses them: the respondent is told when they are written and what a survey open again means.
        if (!lblAvisoAnonimato)
            lblAvisoAnonimato = criarDica("lblAvisoAnonimato",
                                          "Para manter o anonimato, suas respostas ficam guardadas no portal e são "
                                          "gravadas junto com as de outros participantes: " +
                                              TRespostasAnonimas::quandoGravadas() +
                                              ". Se a pesquisa voltar a aparecer em aberto, elas não foram gravadas: "
                                              "responda-a novamente.",
                                          true);
        lblAvisoAnonimato->SetParent(regionRodape);
    }
}

void TControlQuestionario::removerControladores(TIWControl* alvo)
{
    if (!alvo)
        return;
    const std::vector<TIWControl*> filhos = alvo->Children();
    for (auto it = filhos.rbegin(); it != filhos.rend(); ++it)
    {
        TIWControl* filho = *it;
        filho->SetParent(nullptr);
        // Layout regions go; labels, answer controls and check-box regions stay for the next drawing.
        if (filho->IsContainer() && regiaoDoDesenho(filho->Name()) && dynamic_cast<TIWRegion*>(filho))
        {
            removerControladores(filho);
            if (filho == regionRodape)
                regionRodape = nullptr;
            form().FreeComponent(filho);
        }
    }
}

void TControlQuestionario::mostrarFormularioConcluido()
{
    TIWRegion* centro = regiao(region, "Rconclusao", "center", "center-box");
    TIWRegion* linha = regiao(centro, "Rconclusao_row", "div", "row");
    TIWRegion* conteudo = regiao(linha, "Rconclusao_cont", "div", "col-xs-12 col-sm-12 col-md-12 col-lg-12");
    TIWRegion* rotulo = regiao(conteudo, "Rconclusao_label", "label", "label-mensagem");
    if (!lblConclusao)
        lblConclusao =
            criarDica("lblConclusao", "Obrigado pela sua cooperação, o questionário foi concluído com sucesso!");
    lblConclusao->SetParent(rotulo);
    if (fRetidas)
    {
        TIWRegion* nota = regiao(conteudo, "Rconclusao_retidas", "p", "help-block");
        if (!lblRespostasRetidas)
            lblRespostasRetidas = criarDica("lblRespostasRetidas",
                                            "Suas respostas ficam guardadas no portal até serem gravadas junto com as "
                                            "de outros participantes: " +
                                                TRespostasAnonimas::quandoGravadas() + ".");
        lblRespostasRetidas->SetParent(nota);
    }
}

void TControlQuestionario::clickConcluir()
{
    if (!Salvar())
        return;
    // The page the engine leaves for is shown: created alone it left the session on no page at all.
    if (!formDestino.empty())
    {
        formInstance = CreateWebForm(formDestino);
        formInstance->Show();
        return;
    }
    removerControladores(region);
    mostrarFormularioConcluido();
}

void TControlQuestionario::clickProximo()
{
    if (!Salvar())
        return;
    removerControladores(region);
    adicionarCategoria = std::min(adicionarCategoria + 1, static_cast<int>(categorias.size()) - 1);
    recalcularPaginacao();
    desenharQuestionario();
    atualizarResultado();
}

void TControlQuestionario::clickVoltar()
{
    if (!salvarSemValidacao())
        return;
    removerControladores(region);
    adicionarCategoria = std::max(0, adicionarCategoria - 1);
    recalcularPaginacao();
    desenharQuestionario();
    atualizarResultado();
}

void TControlQuestionario::clickCancelar()
{
    if (!formOrigem.empty())
    {
        formInstance = CreateWebForm(formOrigem);
        formInstance->Show();
    }
}
