#pragma once
// The employee view "COL": its access points, in the order the allowed list and the rows the synchronisation
// adds follow. Pages reach a point as a field of the view.
#include "wAcessoWeb.h"

class TAcessoVisaoColaborador : public TAcessoWeb
{
public:
    // Reads the view's allowed rows and declares its points.
    TAcessoVisaoColaborador();

    TPontoAcesso* dados_pessoais = nullptr;
    TPontoAcesso* dados_profissionais = nullptr;
    TPontoAcesso* dados_documentos = nullptr;
    TPontoAcesso* dados_salariais = nullptr;
    TPontoAcesso* dados_treinamento = nullptr;
    TPontoAcesso* beneficios = nullptr;
    TPontoAcesso* rel_rendimentos = nullptr;
    TPontoAcesso* rel_recibo_pagamento = nullptr;
    TPontoAcesso* fol_movimentacoes = nullptr;
    TPontoAcesso* rel_recibo_ferias = nullptr;
    TPontoAcesso* espelho_ponto = nullptr;
    TPontoAcesso* batimento_ponto = nullptr;
    TPontoAcesso* alterar_senha = nullptr;
    TPontoAcesso* lista_contatos = nullptr;
    TPontoAcesso* quadro_avisos = nullptr;
    TPontoAcesso* quadro_aniversariantes = nullptr;
    TPontoAcesso* ferias_Planejamento = nullptr;
    TPontoAcesso* aval_Desempenho = nullptr;
    TPontoAcesso* pesquisa_clima = nullptr;
    TPontoAcesso* historico_questionario = nullptr;
    TPontoAcesso* historico_avaliacao = nullptr;
    TPontoAcesso* cursos_interesse = nullptr;
    TPontoAcesso* qdm_solicitacao_fluxos = nullptr;
    TPontoAcesso* qdm_solicitacoes_ativas = nullptr;
    TPontoAcesso* qdm_minhas_solicitacoes = nullptr;

protected:
    void montarAcesso() override;
};
