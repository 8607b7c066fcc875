#pragma once
// The manager view "GES": its access points, in the order the allowed list and the rows the synchronisation
// adds follow. Pages reach a point as a field of the view.
#include "wAcessoWeb.h"

class TAcessoVisaoGestor : public TAcessoWeb
{
public:
    // Reads the view's allowed rows and declares its points.
    TAcessoVisaoGestor();

    TPontoAcesso* gestor_anotacoes = nullptr;
    TPontoAcesso* metas_individuais_coletivas = nullptr;
    TPontoAcesso* espelho_ponto_equipe = nullptr;
    TPontoAcesso* irregularidades_equipe = nullptr;
    TPontoAcesso* aval_desempenho = nullptr;
    TPontoAcesso* planejamento_escala = nullptr;
    TPontoAcesso* cursos_interesse = nullptr;
    TPontoAcesso* requisicao_epi = nullptr;
    TPontoAcesso* perfil_equipe_gestor = nullptr;
    TPontoAcesso* peg_pessoais = nullptr;
    TPontoAcesso* peg_profissionais = nullptr;
    TPontoAcesso* peg_jornada_ponto = nullptr;
    TPontoAcesso* peg_contratos = nullptr;
    TPontoAcesso* peg_movimentacoes = nullptr;
    TPontoAcesso* peg_beneficios = nullptr;
    TPontoAcesso* peg_cursos = nullptr;
    TPontoAcesso* peg_formacaohistorico = nullptr;
    TPontoAcesso* peg_experiencias_profissionais = nullptr;
    TPontoAcesso* peg_habilidades = nullptr;
    TPontoAcesso* peg_competencias = nullptr;
    TPontoAcesso* peg_idiomas = nullptr;
    TPontoAcesso* peg_caract_personalidade = nullptr;
    TPontoAcesso* historico_questionario = nullptr;
    TPontoAcesso* hist_result_avaliacao = nullptr;
    TPontoAcesso* rel_recibo_pagamento_equipe = nullptr;
    TPontoAcesso* rel_recibo_ferias_equipe = nullptr;
    TPontoAcesso* ferias_Planejamento_equipe = nullptr;
    TPontoAcesso* ferias_a_vencer_equipe = nullptr;
    TPontoAcesso* relacao_salarios = nullptr;
    TPontoAcesso* planejamento_recesso = nullptr;
    // Declared by the view and never filled: no page uses it.
    TPontoAcesso* peg_cursos_formacaohistorico = nullptr;

protected:
    void montarAcesso() override;
};
