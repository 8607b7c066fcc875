#include "uAberturaJustificativa.h"

#include "IWApplication.h"
#include "wModelo.h"

void abrirJustificativaPonto(const TIWAppForm& origem, int idPeriodo, int idPessoa,
                             const std::string& codIrregularidade, TDateTime inicio, TDateTime fim, TDateTime dia,
                             bool permitirGestorJustificar)
{
    const TIWFormClass* classe = TIWFormRegistry::Find("TWebHomeGestorJustificativaPonto");
    if (!classe)
        return;
    TIWAppForm* pagina = CreateWebForm(*classe);
    if (auto* justificativa = dynamic_cast<IJustificativaPonto*>(pagina))
        justificativa->setParametros(idPeriodo, idPessoa, codIrregularidade, inicio, fim, dia,
                                     permitirGestorJustificar);
    if (auto* modelo = dynamic_cast<TWebModeloLogado*>(pagina))
        modelo->setClasseRetorno(TIWFormRegistry::Find(origem.ClassName()));
    pagina->Show();
}
