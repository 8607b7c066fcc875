#include "wCadastroCandidatoAtributos.h"

#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "Texto.h"
#include "uCurriculoCandidato.h"
#include "wFuncoesWeb.h"

TwebCadastroCandidatoAtributos::TwebCadastroCandidatoAtributos(TIWApplication& app) : TwebCadastroCandidato(app)
{
    processor->Template = "webCadastroCandidatoAtributos.html";
    lblAtributos = Create<TIWLabelRH>("lblAtributos");
    lblAtributos->Caption = "Outros Atributos";
    regiaoVolatil = Create<TIWRegion>("regiaoVolatil");
    regiaoVolatil->OnHTMLTag = [](TIWControl* sender, TIWHTMLTag& tag) {
        tag.ClearParams();
        tag.AddStringParam("class", UpperCase(sender->Name()) + "CSS");
        tag.AddStringParam("id", UpperCase(sender->Name()));
        tag.AddStringParam("style", "width: 100%; height: auto");
    };
}

TwebCadastroCandidatoAtributos::~TwebCadastroCandidatoAtributos() = default;

void TwebCadastroCandidatoAtributos::IWAppFormCreate()
{
    TwebCadastroCandidato::IWAppFormCreate();
    ctrlAtributo = std::make_unique<TWebControlAttributes>(*this, 0, regiaoVolatil);
    ctrlAtributo->setColumns(1);
    if (const std::string nome = nomeAtributosEspeciais(); !nome.empty())
        lblAtributos->Caption = nome;
    addCssExtraHeader(this, "candidatoCadastroInformacoesAdicionais.css");
}

void TwebCadastroCandidatoAtributos::Show()
{
    TwebCadastroCandidato::Show();
    if (!ctrlAtributo)
        return;
    ctrlAtributo->setIdCandidate(Id);
    ctrlAtributo->load();
    ctrlAtributo->draw();
}

void TwebCadastroCandidatoAtributos::IWAppFormRender()
{
    TwebCadastroCandidato::IWAppFormRender();
    if (!ctrlAtributo || ctrlAtributo->controlCount() == 0)
        AddReadyLine("fieldsetControl('msgNoAttribute');");
}

bool TwebCadastroCandidatoAtributos::validar()
{
    if (!ctrlAtributo)
        return true;
    const std::vector<std::string> criticas = ctrlAtributo->criticalFound();
    if (criticas.empty())
        return true;
    std::string texto = "Críticas encontradas:\r\n";
    for (const std::string& c : criticas)
        texto += c + "\r\n";
    UserMessage(texto, "Atenção");
    ctrlAtributo->refresh();
    return false;
}

void TwebCadastroCandidatoAtributos::salvar()
{
    TwebCadastroCandidato::salvar();
    // Answers the database refused stay in the controls, and the candidate on the step, to try again.
    if (salvou && ctrlAtributo && !ctrlAtributo->save())
        salvou = false;
}
