#include "wAcessoVisaoGestor.h"

TAcessoVisaoGestor::TAcessoVisaoGestor() : TAcessoWeb("GES")
{
    declararPontos();
}

void TAcessoVisaoGestor::montarAcesso()
{
    gestor_anotacoes = novoPonto("gestor_anotacoes", "", "GPE: Anotações");
    metas_individuais_coletivas = novoPonto("metas_individuais_coletivas", "", "GPE: Metas individuais e coletivas");
    espelho_ponto_equipe = novoPonto("espelho_ponto_equipe", "", "PTE: Espelho ponto");
    irregularidades_equipe = novoPonto("irregularidades_equipe", "", "PTE: Irreg./Justificativas");
    aval_desempenho = novoPonto("aval_desempenho", "", "GPE: Avaliação de desempenho");
    planejamento_escala = novoPonto("planejamento_escala", "", "PTE: Planejamento de escala");
    cursos_interesse = novoPonto("cursos_interesse", "", "TRE: Cursos de interesse");
    requisicao_epi = novoPonto("requisicao_epi", "", "SMT: Requisição de EPI");
    perfil_equipe_gestor = novoPonto("perfil_equipe_gestor", "", "GPE: Perfil da equipe");
    peg_pessoais = novoPonto("peg_pessoais", "perfil_equipe_gestor", "Pessoais");
    peg_profissionais = novoPonto("peg_profissionais", "perfil_equipe_gestor", "Profissionais");
    peg_jornada_ponto = novoPonto("peg_jornada_ponto", "perfil_equipe_gestor", "Jornada/Ponto");
    peg_contratos = novoPonto("peg_contratos", "perfil_equipe_gestor", "Contratos");
    peg_movimentacoes = novoPonto("peg_movimentacoes", "perfil_equipe_gestor", "Movimentações");
    peg_beneficios = novoPonto("peg_beneficios", "perfil_equipe_gestor", "Benefícios");
    peg_cursos = novoPonto("peg_cursos", "perfil_equipe_gestor", "Cursos/Formação");
    peg_formacaohistorico = novoPonto("peg_formacaohistorico", "perfil_equipe_gestor", "Histórico de treinamentos");
    peg_experiencias_profissionais =
        novoPonto("peg_experiencias_profissionais", "perfil_equipe_gestor", "Experiências profissionais");
    peg_habilidades = novoPonto("peg_habilidades", "perfil_equipe_gestor", "Habilidades");
    peg_competencias = novoPonto("peg_competencias", "perfil_equipe_gestor", "Competências");
    peg_idiomas = novoPonto("peg_idiomas", "perfil_equipe_gestor", "Idiomas");
    peg_caract_personalidade =
        novoPonto("peg_caract_personalidade", "perfil_equipe_gestor", "Características da personalidade");
    historico_questionario = novoPonto("historico_questionario", "", "GPE: Histórico questionários");
    hist_result_avaliacao =
        novoPonto("hist_result_avaliacao", "historico_questionario", "GPE: Históricos Result. Avaliação");
    rel_recibo_pagamento_equipe = novoPonto("rel_recibo_pagamento_equipe", "", "FP: Recibo pagto. (equipe)");
    rel_recibo_ferias_equipe = novoPonto("rel_recibo_ferias_equipe", "", "FP: Recibo férias (equipe)");
    ferias_Planejamento_equipe = novoPonto("ferias_Planejamento_equipe", "", "WEB: Planejar férias da equipe");
    ferias_a_vencer_equipe = novoPonto("ferias_a_vencer_equipe", "", "WEB: Férias a vencer da equipe");
    relacao_salarios = novoPonto("relacao_salarios", "", "WEB: Relação de salários");
    planejamento_recesso = novoPonto("planejamento_recesso", "", "WEB: Planejamento de recesso");
}
