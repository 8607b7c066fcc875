#include "uSessaoDados.h"

#include "uCompetenciaFolha.h"
#include "uCompetenciaHistorico.h"
#include "uCompetenciaPonto.h"

#include <atomic>

namespace
{
std::atomic<ISessaoDados*> sessaoDados{nullptr};

// The query builder's history mode sees the session's competences through its own interface.
class TContextoCompetenciasSessao : public IContextoCompetencias
{
public:
    std::string getSiglaModuloAtual() override
    {
        ISessaoDados* s = getSessaoDados();
        return s ? s->getSiglaModuloAtual() : "";
    }
    ICompetencia* getCompetenciaFolha() override { return ::getCompetenciaFolha(); }
    ICompetencia* getCompetenciaPonto() override { return ::getCompetenciaPonto(); }
};
TContextoCompetenciasSessao contextoCompetencias;
} // namespace

void registrarSessaoDados(ISessaoDados* sessao)
{
    sessaoDados = sessao;
    registrarContextoCompetencias(sessao ? &contextoCompetencias : nullptr);
}

ISessaoDados* getSessaoDados()
{
    return sessaoDados;
}

ISessaoDados* sessaoDaRequisicao()
{
    ISessaoDados* s = sessaoDados;
    return s && s->emRequisicao() ? s : nullptr;
}
