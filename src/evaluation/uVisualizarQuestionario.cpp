#include "uVisualizarQuestionario.h"

#include "DataSet.h"
#include "Formatacao.h"
#include "IWAppForm.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"

void TVisualizarQuestionario::addPergunta(TControls& p, int, const TDadosPergunta& d)
{
    const std::string descricaoMeta = prepararPergunta(p, d, true);
    if (p.tipo != 'N')
        return;
    fMostrarResultado = true;
    if (!p.objControl)
        return;
    if (p.vinculoMeta)
    {
        p.conceito = criarDica("lblDescMeta" + p.objControl->Name(), descricaoMeta);
        return;
    }
    // The concept of the grade shown, in the registration's individual table.
    Currency nota;
    if (auto* l = dynamic_cast<TIWLabel*>(p.objControl); l && lerDecimal(l->Caption, nota))
        p.conceito = criarDica("lblConceito" + p.objControl->Name(),
                               getDescConceito(textoCadastro("codtabelaConceitoIndividual"), nota));
}

TIWControl* TVisualizarQuestionario::createControl(TControls& p, bool)
{
    if (p.tipo == 'M' || p.tipo == 'O')
        return TControlQuestionario::createControl(p, false);
    const std::string nome = "ctrlResp" + std::to_string(p.id);
    const bool respondida = localizarResposta(p.id);
    if (p.tipo == 'A')
    {
        auto* texto = criar<TIWLabelRH>(nome);
        texto->Caption = respondida ? qrRespostas->FieldByName("aberta").AsString() : "";
        texto->RawText = fAbertasHTML;
        return texto;
    }
    if ((p.tipo == 'N' || p.tipo == 'V') && respondida)
    {
        auto* valor = criar<TIWLabelRH>(nome);
        const TField& campo = qrRespostas->FieldByName("valor");
        valor->Caption = campo.IsNull() ? "" : CurrToStr(campo.AsCurrency());
        return valor;
    }
    return nullptr;
}

TIWRegion* TVisualizarQuestionario::getContainerControl(const TControls& p)
{
    if (!p.objControl)
        return nullptr;
    const std::string nome = "R" + p.objControl->Name() + "Aux";
    if (p.tipo == 'A')
        return regiao(nullptr, nome, "label", "textarea");
    if (p.tipo == 'N' || p.tipo == 'V')
        return regiao(nullptr, nome, "label",
                      p.conceito ? "value-disabled value-with-side-note pull-left" : "value-disabled");
    return nullptr;
}

void TVisualizarQuestionario::carregarRodape()
{
    liberarBotoes();
    if (tipoQuebra == qpSemQuebra)
        return;
    if (!ultimaPagina())
        lnkProximo = botaoDoRodape("lnkProximo", "Próximo", CSS_BOTAO_AZUL, &TControlQuestionario::clickProximo);
    if (adicionarCategoria > 0)
        lnkVoltar = botaoDoRodape("lnkVoltarPagina", "Voltar", CSS_BOTAO_BRANCO, &TControlQuestionario::clickVoltar);
}
