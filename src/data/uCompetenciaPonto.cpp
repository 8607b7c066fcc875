#include "uCompetenciaPonto.h"

#include "uInicializacao.h"
#include "uSessaoDados.h"

TCompetenciaPonto::TCompetenciaPonto(bool atualizaCompetencia) : fAtualizaCompetencia(atualizaCompetencia)
{
    if (ISessaoDados* sessao = sessaoDaRequisicao(); sessao && !sessao->getCompetenciaPonto(false))
        sessao->setCompetenciaPonto(this);
    setCompetencia(0);
}

TCompetenciaPonto::~TCompetenciaPonto()
{
    if (ISessaoDados* sessao = sessaoDaRequisicao(); sessao && sessao->getCompetenciaPonto(false) == this)
        sessao->setCompetenciaPonto(nullptr);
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
    ISessaoDados* sessao = sessaoDaRequisicao();
    return sessao ? dynamic_cast<TCompetenciaPonto*>(sessao->getCompetenciaPonto(true)) : nullptr;
}
