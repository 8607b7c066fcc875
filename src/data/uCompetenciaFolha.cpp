/*
 * Ties the competence to payroll: open rows are looked up in fp_processos, and the portal session
 * points to one such object. Each constructor registers the object before loading, but only if the
 * session has none, and the destructor withdraws it only if it is still the registered one. A
 * short-lived competence therefore leaves the session's own in place.
 */
#include "uCompetenciaFolha.h"

#include "uContextoPortal.h"

TCompetenciaFolha::TCompetenciaFolha(bool atualizaCompetencia, bool /*enviaMessage*/)
    : TCompetenciaFolha(TCarregar{0}, atualizaCompetencia)
{
}

TCompetenciaFolha::TCompetenciaFolha(TCarregar carregar, bool atualizaCompetencia)
    : fAtualizaCompetencia(atualizaCompetencia)
{
    ocuparSessao();
    setCompetencia(carregar.idCompetencia);
}

TCompetenciaFolha::TCompetenciaFolha(TCarregarComHistorico carregar) : fAtualizaCompetencia(false)
{
    ocuparSessao();
    carregarComHistorico(carregar.idCompetencia, carregar.processos, "fp_processos", carregar.conexao);
}

void TCompetenciaFolha::ocuparSessao()
{
    if (IContextoPortal& sessao = contextoPortal(); !sessao.getCompetenciaFolha(false))
        sessao.setCompetenciaFolha(this);
}

TCompetenciaFolha::~TCompetenciaFolha()
{
    if (IContextoPortal& sessao = contextoPortal(); sessao.getCompetenciaFolha(false) == this)
        sessao.setCompetenciaFolha(nullptr);
}

void TCompetenciaFolha::setCompetencia(int32_t idCompetencia)
{
    // The condition begins with "and" because carregar adds it after its own test for open rows. A
    // group of 0 or less sets no filter.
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
    return dynamic_cast<TCompetenciaFolha*>(contextoPortal().getCompetenciaFolha(true));
}
