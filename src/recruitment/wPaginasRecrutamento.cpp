/*
 * Ties the recruitment page classes to the text names under which the form registry knows them,
 * then tells the document viewer which pages count as manager or candidate pages. The work happens
 * in one function, which has to run before a page is looked up by one of these names. Some names
 * are literals and others come from shared constants or a function, so that other code can refer
 * to the same page without repeating its text.
 */
#include "wPaginasRecrutamento.h"

#include "IWAppForm.h"
#include "uEmissaoRelatorioPortal.h"
#include "wCadastroCandidatoAtributos.h"
#include "wCadastroCandidatoCatalogo.h"
#include "wCadastroCandidatoCurriculo.h"
#include "wCadastroCandidatoCursosFormacao.h"
#include "wCadastroCandidatoDadosPessoais.h"
#include "wCadastroCandidatoDisponibilidade.h"
#include "wCadastroCandidatoEnderecoContato.h"
#include "wCadastroCandidatoExperiencias.h"
#include "wCadastroCandidatoPerfilApresentacao.h"
#include "wComplementarCadastroCandidatoDadosPessoais.h"
#include "wComplementarCadastroCandidatoDependentes.h"
#include "wComplementarCadastroCandidatoDocsFiliacao.h"
#include "wComplementarCadastroCandidatoEnderecoContato.h"
#include "wComplementarCadastroCandidatoPensionistas.h"
#include "wCadastroCandidatoPretensoesCargos.h"
#include "wHomeCandidato.h"
#include "wHomeCandidatoDetalheProcesso.h"
#include "wModeloHomeGestor.h"
#include "wMostrarPDFCandidato.h"
#include "wPortalCandidato.h"

void registrarPaginasRecrutamento()
{
    // The text repeats the class name letter for letter. The prefixes vary between TWeb and Tweb,
    // so copy the spelling from the class when adding a page.
    TIWFormRegistry::Register<TWebPortalCandidato>("TWebPortalCandidato");
    TIWFormRegistry::Register<TWebHomeCandidato>("TWebHomeCandidato");
    TIWFormRegistry::Register<TWebHomeCandidatoListaProcesso>("TWebHomeCandidatoListaProcesso");
    TIWFormRegistry::Register<TWebHomeCandidatoDetalheProcesso>("TWebHomeCandidatoDetalheProcesso");
    TIWFormRegistry::Register<TWebHomeCandidatoParticiparProcesso>("TWebHomeCandidatoParticiparProcesso");
    TIWFormRegistry::Register<TWebHomeCandidatoProcessos>("TWebHomeCandidatoProcessos");
    TIWFormRegistry::Register<TWebHomeCandidatoDetalheProcessoCandidato>("TWebHomeCandidatoDetalheProcessoCandidato");
    // The résumé's steps.
    TIWFormRegistry::Register<TwebCadastroCandidatoDadosPessoais>(kClasseCurriculo);
    // Unlike the first step, registered through a constant, these go by literals: renaming a class
    // means changing its text here as well, since the compiler does not compare the two.
    TIWFormRegistry::Register<TwebCadastroCandidatoEnderecoContato>("TwebCadastroCandidatoEnderecoContato");
    TIWFormRegistry::Register<TwebCadastroCandidatoPerfilApresentacao>("TwebCadastroCandidatoPerfilApresentacao");
    TIWFormRegistry::Register<TWebCadastroCandidatoCursosFormacao>("TWebCadastroCandidatoCursosFormacao");
    TIWFormRegistry::Register<TwebCadastroCandidatoExperiencias>("TwebCadastroCandidatoExperiencias");
    TIWFormRegistry::Register<TwebCadastroCandidatoPretensoesCargos>("TwebCadastroCandidatoPretensoesCargos");
    TIWFormRegistry::Register<TwebCadastroCandidatoDisponibilidade>("TwebCadastroCandidatoDisponibilidade");
    TIWFormRegistry::Register<TwebCadastroCandidatoAtributos>("TwebCadastroCandidatoAtributos");
    TIWFormRegistry::Register<TWebCadastroCandidatoHabilidades>("TWebCadastroCandidatoHabilidades");
    TIWFormRegistry::Register<TwebCadastroCandidatoCompetencias>("TwebCadastroCandidatoCompetencias");
    TIWFormRegistry::Register<TwebCadastroCandidatoIdiomas>("TwebCadastroCandidatoIdiomas");
    TIWFormRegistry::Register<TWebCadastroCandidatoCurriculo>("TWebCadastroCandidatoCurriculo");
    // The admission complement's steps.
    TIWFormRegistry::Register<TWebComplementarCadastroCandidatoDadosPessoais>(kClasseComplemento);
    // Each step of this group takes its name from a constant, so changing the constant's value
    // changes the registration along with the other places that use it.
    TIWFormRegistry::Register<TWebComplementarCadastroCandidatoEnderecoContato>(kClasseComplementoEndereco);
    TIWFormRegistry::Register<TWebComplementarCadastroCandidatoDocsFiliacao>(kClasseComplementoDocumentos);
    TIWFormRegistry::Register<TWebComplementarCadastroCandidatoDependentes>(kClasseComplementoDependentes);
    TIWFormRegistry::Register<TWebComplementarCadastroCandidatoPensionistas>(kClasseComplementoPensionistas);
    // The name is computed from the user type, so code that asks nomePaginaVisualizador for the
    // candidate's viewer gets exactly the name registered here.
    TIWFormRegistry::Register<TWebMostrarPDFCandidato>(nomePaginaVisualizador(TUsuarioTipo::utCandidato));
    // Documents printed from a candidate page open in the candidate viewer.
    registrarBasesVisualizador(&isPaginaGestor, [](const TIWAppForm& p) {
        // The pointer form of dynamic_cast answers null for an unrelated page instead of throwing.
        // It also accepts classes derived from TWebModeloHomeCandidato, so a new page built on
        // that base counts as a candidate page without a change here.
        return dynamic_cast<const TWebModeloHomeCandidato*>(&p) != nullptr;
    });
    // Runs after the registrations above, so the page names are already known to the registry at
    // this point.
    registrarAtalhosCandidato();
}
