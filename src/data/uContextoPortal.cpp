#include "uContextoPortal.h"

#include "uExceptions.h"
#include "uPoolConexao.h"

#include <atomic>
#include <cstdio>

namespace
{
IContextoPortal contextoPadrao;
std::atomic<IContextoPortal*> instalado{nullptr};
} // namespace

bool IContextoPortal::emRequisicao()
{
    return false;
}

std::string IContextoPortal::getChaveSessao()
{
    return {};
}

// Without a portal nothing can tell a session ended, so nothing bound to one is taken from it.
bool IContextoPortal::sessaoValida(const std::string& /*chave*/)
{
    return true;
}

TUsuarioSessao IContextoPortal::getAtualUser()
{
    return {};
}

TUsuarioSessao IContextoPortal::getMaxLevelUser()
{
    return {};
}

std::string IContextoPortal::getSiglaModuloAtual()
{
    return "RH";
}

ICompetencia* IContextoPortal::getCompetenciaFolha(bool /*criar*/)
{
    return nullptr;
}

void IContextoPortal::setCompetenciaFolha(ICompetencia* /*competencia*/) {}

ICompetencia* IContextoPortal::getCompetenciaPonto(bool /*criar*/)
{
    return nullptr;
}

void IContextoPortal::setCompetenciaPonto(ICompetencia* /*competencia*/) {}

ICompetencia* IContextoPortal::getCompetenciaModulo(bool criar)
{
    return getSiglaModuloAtual() == "PTE" ? getCompetenciaPonto(criar) : getCompetenciaFolha(criar);
}

// A command's notices go to its error output, in one write so lines of parallel threads do not mix.
void IContextoPortal::avisar(const TAviso& aviso)
{
    const std::string linha = aviso.titulo + ": " + aviso.texto + "\n";
    std::fwrite(linha.data(), 1, linha.size(), stderr);
}

void IContextoPortal::auditarEnvioLote(const std::string& /*rotina*/) {}

TDateTime IContextoPortal::getDataHoraServidor()
{
    return wPoolConexao().getDataHora(true);
}

TDateTime IContextoPortal::getDataServidorMostrada()
{
    return DateOf(wPoolConexao().getDataHoraLida());
}

IContextoPortal& contextoPortal()
{
    IContextoPortal* contexto = instalado.load(std::memory_order_acquire);
    return contexto ? *contexto : contextoPadrao;
}

TInstalacaoContextoPortal::TInstalacaoContextoPortal(IContextoPortal& contexto) : fContexto(contexto)
{
    IContextoPortal* nenhum = nullptr;
    if (!instalado.compare_exchange_strong(nenhum, &contexto, std::memory_order_acq_rel))
        throw EBaseException("Já existe um contexto do portal instalado neste processo.");
}

TInstalacaoContextoPortal::~TInstalacaoContextoPortal()
{
    IContextoPortal* esperado = &fContexto;
    instalado.compare_exchange_strong(esperado, nullptr, std::memory_order_acq_rel);
}
