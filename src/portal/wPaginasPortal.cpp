#include "wPaginasPortal.h"

#include "IWServer.h"
#include "wAcessoNegado.h"
#include "wAlterarSenhaLogado.h"
#include "wAlterarSenhaNaoLogado.h"
#include "wAtalhoInexistente.h"
#include "wConexao.h"
#include "wHomeColaborador.h"
#include "wHomeColaboradorDadosPessoais.h"
#include "wHomeColaboradorDadosProfissionais.h"
#include "wHomeColaboradorListaBeneficios.h"
#include "wHomeColaboradorListaContatos.h"
#include "wHomeColaboradorListaMovimentosBeneficios.h"
#include "wHomeColaboradorQuadroAniversariantes.h"
#include "wHomeColaboradorQuadroAvisos.h"
#include "wHomeGestor.h"
#include "wHomeGestorAnotacoes.h"
#include "wHomeGestorPerfilEquipe.h"
#include "wHomeGestorPerfilEquipeDetalhe.h"
#include "wIndex.h"
#include "wLembrarSenha.h"
#include "wManutencao.h"
#include "wPortalColaborador.h"
#include "wPrincipal.h"
#include "wRedirecionamento.h"

void registrarPaginasPortal()
{
    TIWFormRegistry::Register<TWebIndex>("TWebIndex");
    TIWFormRegistry::Register<TWebPrincipal>("TWebPrincipal");
    TIWFormRegistry::Register<TWebConexao>("TWebConexao");
    TIWFormRegistry::Register<TWebManutencao>("TWebManutencao");
    TIWFormRegistry::Register<TWebAcessoNegado>("TWebAcessoNegado");
    TIWFormRegistry::Register<TWebAtalhoInexistente>("TWebAtalhoInexistente");
    TIWFormRegistry::Register<TWebPortalColaborador>("TWebPortalColaborador");
    TIWFormRegistry::Register<TWebAlterarSenhaNaoLogado>("TWebAlterarSenhaNaoLogado");
    TIWFormRegistry::Register<TWebLembrarSenha>("TWebLembrarSenha");
    TIWFormRegistry::Register<TWebHomeColaborador>("TWebHomeColaborador");
    TIWFormRegistry::Register<TWebHomeColaboradorQuadroAvisos>("TWebHomeColaboradorQuadroAvisos");
    TIWFormRegistry::Register<TwebHomeColaboradorQuadroAniversariantes>("TwebHomeColaboradorQuadroAniversariantes");
    TIWFormRegistry::Register<TWebHomeColaboradorDadosPessoais>("TWebHomeColaboradorDadosPessoais");
    TIWFormRegistry::Register<TWebHomeColaboradorDadosDocumentos>("TWebHomeColaboradorDadosDocumentos");
    TIWFormRegistry::Register<TWebHomeColaboradorMovimentacoes>("TWebHomeColaboradorMovimentacoes");
    TIWFormRegistry::Register<TWebHomeColaboradorListaContatos>("TWebHomeColaboradorListaContatos");
    TIWFormRegistry::Register<TWebHomeColaboradorDadosProfissionais>("TWebHomeColaboradorDadosProfissionais");
    TIWFormRegistry::Register<TwebHomeColaboradorDadosSalariais>("TwebHomeColaboradorDadosSalariais");
    TIWFormRegistry::Register<TWebHomeColaboradorDadosTreinamentos>("TWebHomeColaboradorDadosTreinamentos");
    TIWFormRegistry::Register<TWebAlterarSenhaLogado>("TWebAlterarSenhaLogado");
    TIWFormRegistry::Register<TwebHomeColaboradorListaBeneficios>("TwebHomeColaboradorListaBeneficios");
    TIWFormRegistry::Register<TWebHomeColaboradorListaMovimentoBeneficios>(
        "TWebHomeColaboradorListaMovimentoBeneficios");
    registrarAtalhosPortal();
    registrarLinkSenha();
    TIWFormRegistry::Register<TWebHomeGestor>("TWebHomeGestor");
    TIWFormRegistry::Register<TWebHomeGestorPerfilEquipe>("TWebHomeGestorPerfilEquipe");
    TIWFormRegistry::Register<TWebHomeGestorPerfilEquipeDetalhe>("TWebHomeGestorPerfilEquipeDetalhe");
    TIWFormRegistry::Register<TWebHomeGestorAnotacoes>("TWebHomeGestorAnotacoes");
    TIWServer::SetMainForm("TWebIndex");
}
