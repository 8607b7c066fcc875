#include "uCompetenciaFolha.h"

#include "uSessaoDados.h"

TCompetenciaFolha::TCompetenciaFolha(bool atualizaCompetencia, bool /*enviaMessage*/)
    : fAtualizaCompetencia(atualizaCompetencia)
{
    if (ISessaoDados* sessao = sessaoDaRequisicao(); sessao && !sessao->getCompetenciaFolha(false))
        sessao->setCompetenciaFolha(this);
    setCompetencia(0);
}

TCompetenciaFolha::~TCompetenciaFolha()
{
    if (ISessaoDados* sessao = sessaoDaRequisicao(); sessao && sessao->getCompetenciaFolha(false) == this)
        sessao->setCompetenciaFolha(nullptr);
}

void TCompetenciaFolha::setCompetencia(int32_t idCompetencia)
{
    carregar(idCompetencia, "fp_processos",
             fGrupoPagamento > 0 ? "and p.idGrupoPagamento = " + std::to_string(fGrupoPagamento) : "");
}

void TCompetenciaFolha::setGrupoPagamento(int32_t idGrupo)
{
    fGrupoPagamento = idGrupo;
    setCompetencia(getId());
}

bool TCompetenciaFolha::isCompetenciaAtual(TADOConnection* conexao)
{
    return temProcessoAberto("fp_processos", conexao);
}

TCompetenciaFolha* getCompetenciaFolha()
{
    ISessaoDados* sessao = sessaoDaRequisicao();
    return sessao ? dynamic_cast<TCompetenciaFolha*>(sessao->getCompetenciaFolha(true)) : nullptr;
}
