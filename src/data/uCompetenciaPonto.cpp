#include "uCompetenciaPonto.h"

#include "uContextoPortal.h"
#include "uInicializacao.h"

TCompetenciaPonto::TCompetenciaPonto(bool atualizaCompetencia) : fAtualizaCompetencia(atualizaCompetencia)
{
    if (IContextoPortal& sessao = contextoPortal(); !sessao.getCompetenciaPonto(false))
        sessao.setCompetenciaPonto(this);
    setCompetencia(0);
}

TCompetenciaPonto::~TCompetenciaPonto()
{
    if (IContextoPortal& sessao = contextoPortal(); sessao.getCompetenciaPonto(false) == this)
        sessao.setCompetenciaPonto(nullptr);
}

void TCompetenciaPonto::setCompetencia(int32_t idCompetencia)
{
    carregar(idCompetencia, "pt_periodos", "");
    // Pages of a past time-clock month read history rows; knowing now whether there are any saves each of them the
    // question.
    if (isDefined() && !isCompetenciaAtual(nullptr))
        hasDadosHistoricos(nullptr, nullptr);
    carregarMascaraDepartamento();
}

bool TCompetenciaPonto::isCompetenciaAtual(TADOConnection* conexao)
{
    return temProcessoAberto("pt_periodos", conexao);
}

TCompetenciaPonto* getCompetenciaPonto()
{
    return dynamic_cast<TCompetenciaPonto*>(contextoPortal().getCompetenciaPonto(true));
}
