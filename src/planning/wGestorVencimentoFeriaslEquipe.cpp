#include "wGestorVencimentoFeriaslEquipe.h"

#include "DataSet.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "uApiCommonsFP.h"
#include "wFuncoesWeb.h"

TWebGestorVencimentoFeriaslEquipe::TWebGestorVencimentoFeriaslEquipe(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsFerias(std::make_unique<TDataSource>())
{
    Title = "Colaboradores com direito a férias";
    processor->Template = "webGestorVencimentoFeriaslEquipe.html";
    dbgVencimentos = Create<TIWDBGridRH>("dbgVencimentos");
    dbgVencimentos->Css = "table table-striped table-bordered table-hover";
    dbgVencimentos->DataSource = dsFerias.get();
    dbgVencimentos->Columns = {{"idPessoa", "Código", {}},
                               {"matricula", "Matrícula", {}},
                               {"nome", "Nome", {}},
                               {"dataadmissao", "Admitido em", {}},
                               {"inicioperiodoaquisitivo", "Início período aquisitivo", {}},
                               {"FimPeriodoAquisitivo", "Fim período", {}},
                               {"avos", "Avos", {}},
                               {"status", "Gozo parcial", {}}};
    dbgVencimentos->OnHTMLHeadCol = [](int c, TIWHTMLTag& tag) {
        if (c <= 3)
            tag.AddClass("text-left");
        else if (c == 6)
            tag.AddClass("text-right");
    };
    dbgVencimentos->OnRenderCell = [](TIWGridCell& cell, int, int c) {
        if (c == 6)
            cell.Css = "text-right";
    };
}

TWebGestorVencimentoFeriaslEquipe::~TWebGestorVencimentoFeriaslEquipe()
{
    dsFerias->DataSet = nullptr;
}

TGuardaPagina TWebGestorVencimentoFeriaslEquipe::guarda() const
{
    return {aGestor, "ferias_a_vencer_equipe", false};
}

void TWebGestorVencimentoFeriaslEquipe::IWAppFormCreate()
{
    TWebModeloHomeGestor::IWAppFormCreate();
}

void TWebGestorVencimentoFeriaslEquipe::CarregarColaboradores()
{
    dsFerias->DataSet = nullptr;
    ferias = TApiCommonsFP::getColaboradoresVencimentoFerias(idGestor());
    for (const char* campo : {"DataAdmissao", "InicioPeriodoAquisitivo", "FimPeriodoAquisitivo"})
        if (TField* f = ferias->FindField(campo))
            f->DisplayFormat = "dd/mm/yyyy";
    dsFerias->DataSet = ferias.get();
}

void TWebGestorVencimentoFeriaslEquipe::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    const bool temLinhas = ferias && !ferias->IsEmpty();
    dbgVencimentos->Visible = temLinhas;
    if (!temLinhas)
        AddToInitProc("fieldsetControl('semInformacao');");
}
