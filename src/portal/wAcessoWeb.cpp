#include "wAcessoWeb.h"

#include "wControleAcessoBanco.h"

#include <stdexcept>
#include <typeindex>

namespace
{

std::mutex gMutexDeclarados;

} // namespace

TAcessoWeb::TAcessoWeb() = default;

TAcessoWeb::TAcessoWeb(const std::string& codVisao)
    : FCodVisao(codVisao), FCtrlAcessoBanco(std::make_unique<TControleAcessoBancoWeb>(codVisao))
{
}

TAcessoWeb::~TAcessoWeb() = default;

bool TAcessoWeb::temAcesso(const std::string& nomePontoAcesso) const
{
    if (nomePontoAcesso.empty() || !FCtrlAcessoBanco)
        return false;
    return FCtrlAcessoBanco->TemAcesso(nomePontoAcesso, "ACE");
}

const std::vector<std::string>* TAcessoWeb::getAcessosValidos() const
{
    return FAcessosValidos.get();
}

const TPontoAcesso* TAcessoWeb::getPontoAcesso(const std::string& nomePontoAcesso) const
{
    if (FPontosAcessos)
        for (const auto& ponto : FPontosAcessos->pontos)
            if (ponto->getNome() == nomePontoAcesso)
                return ponto.get();
    return nullptr;
}

std::vector<const TPontoAcesso*> TAcessoWeb::getPontoAcessos() const
{
    std::vector<const TPontoAcesso*> pontos;
    if (FPontosAcessos)
        for (const auto& ponto : FPontosAcessos->pontos)
            pontos.push_back(ponto.get());
    return pontos;
}

void TAcessoWeb::gravarTodasOperacoes(const std::string& codModulo)
{
    (void)codModulo;
    if (FCtrlAcessoBanco)
        FCtrlAcessoBanco->GravarAcesso(getPontoAcessos(), "0");
    montarAcessosValidos();
}

void TAcessoWeb::setCodVisao(const std::string& codVisao)
{
    FCodVisao = codVisao;
    if (FCtrlAcessoBanco)
        FCtrlAcessoBanco->setCodVisao(codVisao);
}

void TAcessoWeb::addDefault(TPontoAcesso& pontoAcesso)
{
    pontoAcesso.addOperacao(TOperacao("ACE", "Acesso"));
}

void TAcessoWeb::declararPontos()
{
    // The declarations of every view class, kept for the process's life: the views of a class point into them.
    static std::map<std::type_index, std::shared_ptr<const TPontosDeclarados>> declarados;
    std::lock_guard lock(gMutexDeclarados);
    std::shared_ptr<const TPontosDeclarados>& daClasse = declarados[std::type_index(typeid(*this))];
    std::shared_ptr<TPontosDeclarados> novos;
    if (!daClasse)
        novos = std::make_shared<TPontosDeclarados>();
    FDeclarando = novos.get();
    FPontosAcessos = novos ? novos : daClasse;
    FProximoPonto = 0;
    montarAcesso();
    FDeclarando = nullptr;
    if (novos)
        daClasse = FPontosAcessos;
}

TPontoAcesso* TAcessoWeb::addPontoAcesso(std::unique_ptr<TPontoAcesso> pontoAcesso)
{
    if (!FProprios)
    {
        auto proprios = std::make_shared<TPontosDeclarados>();
        if (FPontosAcessos)
            for (const auto& ponto : FPontosAcessos->pontos)
                proprios->pontos.push_back(std::make_unique<TPontoAcesso>(*ponto));
        FProprios = proprios.get();
        FPontosAcessos = std::move(proprios);
    }
    FProprios->pontos.push_back(std::move(pontoAcesso));
    return FProprios->pontos.back().get();
}

TPontoAcesso* TAcessoWeb::novoPonto(const std::string& nome, const std::string& nomePai, const std::string& descricao)
{
    if (FDeclarando)
    {
        auto ponto = std::make_unique<TPontoAcesso>(nome, nomePai, descricao);
        addDefault(*ponto);
        FDeclarando->pontos.push_back(std::move(ponto));
        return FDeclarando->pontos.back().get();
    }
    // A view of a class declared before declares the same points in the same order.
    if (!FPontosAcessos || FProximoPonto >= FPontosAcessos->pontos.size() ||
        FPontosAcessos->pontos[FProximoPonto]->getNome() != nome)
        throw std::logic_error("A visão " + FCodVisao + " declarou o ponto de acesso " + nome + " fora de ordem.");
    return FPontosAcessos->pontos[FProximoPonto++].get();
}

// The allowed rows were read before the synchronisation, so the rows it just added (all "0") change nothing here.
void TAcessoWeb::montarAcessosValidos()
{
    static TUltimoCompartilhado<std::vector<std::string>> ultimos;
    std::vector<std::string> validos = FAcessosValidos ? *FAcessosValidos : std::vector<std::string>();
    // Every point is checked: the person's blocks are read once for all of them.
    struct TBloqueiosLidos
    {
        TControleAcessoBancoWeb* controle;
        ~TBloqueiosLidos()
        {
            if (controle)
                controle->esquecerBloqueios();
        }
    } lidos{FCtrlAcessoBanco.get()};
    if (lidos.controle)
        lidos.controle->lerBloqueios();
    for (const TPontoAcesso* ponto : getPontoAcessos())
        if (temAcesso(ponto->getNome()))
            validos.push_back(ponto->getNome());
    FAcessosValidos = ultimos.compartilhar(FCodVisao, std::move(validos));
}
