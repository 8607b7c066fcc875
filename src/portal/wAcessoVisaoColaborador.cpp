#include "wAcessoVisaoColaborador.h"

TAcessoVisaoColaborador::TAcessoVisaoColaborador() : TAcessoWeb("COL")
{
    declararPontos();
}

void TAcessoVisaoColaborador::montarAcesso()
{
    dados_pessoais = novoPonto("dados_pessoais", "", "GPE: Dados pessoais");
    dados_profissionais = novoPonto("dados_profissionais", "", "GPE: Dados profissionais");
    dados_documentos = novoPonto("dados_documentos", "", "GPE: Dados Documentos");
    dados_salariais = novoPonto("dados_salariais", "", "GPE: Dados salariais");
    dados_treinamento = novoPonto("dados_treinamento", "", "GPE: Dados treinamentos");
    beneficios = novoPonto("beneficios", "", "BEN: Benefícios");
    rel_rendimentos = novoPonto("rel_rendimentos", "", "FP: Comprovante de rendimentos");
    rel_recibo_pagamento = novoPonto("rel_recibo_pagamento", "", "FP: Recibo de pagamento");
    fol_movimentacoes = novoPonto("fol_movimentacoes", "", "FP: Movimentações");
    rel_recibo_ferias = novoPonto("rel_recibo_ferias", "", "FP: Recibo de férias");
    espelho_ponto = novoPonto("espelho_ponto", "", "PTE: Espelho de ponto");
    batimento_ponto = novoPonto("batimento_ponto", "", "PTE: Batimento de ponto");
    alterar_senha = novoPonto("alterar_senha", "", "WEB: Alterar senha");
    lista_contatos = novoPonto("lista_contatos", "", "WEB: Lista de contatos");
    quadro_avisos = novoPonto("quadro_avisos", "", "WEB: Quadro de avisos");
    quadro_aniversariantes = novoPonto("quadro_aniversariantes", "", "WEB: Quadro de aniversariantes");
    ferias_Planejamento = novoPonto("ferias_Planejamento", "", "WEB: Férias/Recesso planejado");
    aval_Desempenho = novoPonto("aval_desempenho", "", "GPE: Avaliação de desempenho");
    pesquisa_clima = novoPonto("pesquisa_clima", "", "GPE: Pesquisa de clima organizacional");
    historico_questionario = novoPonto("historico_questionario", "", "GPE: Histórico questionários");
    historico_avaliacao = novoPonto("historico_avaliacao", "historico_questionario", "GPE: Histórico avaliações");
    cursos_interesse = novoPonto("cursos_interesse", "", "WEB: Cursos de interesse");
    qdm_solicitacao_fluxos = novoPonto("qdm_solicitacao_fluxos", "", "QDM: Solicitações/Fluxos");
    qdm_solicitacoes_ativas =
        novoPonto("qdm_solicitacoes_ativas", "qdm_solicitacao_fluxos", "QDM: Solicitações ativas");
    qdm_minhas_solicitacoes =
        novoPonto("qdm_minhas_solicitacoes", "qdm_solicitacao_fluxos", "QDM: Minhas solicitações");
}
