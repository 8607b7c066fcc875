#pragma once
// The candidate view "CAN": its access points, in the order the allowed list and the rows the synchronisation
// adds follow. Pages reach a point as a field of the view.
#include "wAcessoWeb.h"

class TAcessoVisaoCandidato : public TAcessoWeb
{
public:
    // Reads the view's allowed rows and declares its points.
    TAcessoVisaoCandidato();

    TPontoAcesso* editar_curriculo = nullptr;
    TPontoAcesso* complementar_cadastro = nullptr;
    TPontoAcesso* processos_seletivos = nullptr;
    TPontoAcesso* processos_candidato = nullptr;
    TPontoAcesso* cadastro_Endereco_contato = nullptr;
    TPontoAcesso* cadastro_cursos_formacao = nullptr;
    TPontoAcesso* cadastro_experiencias_prof = nullptr;
    TPontoAcesso* cadastro_pretencao_cargo = nullptr;
    TPontoAcesso* cadastro_atributos = nullptr;
    TPontoAcesso* cadastro_habilidades = nullptr;
    TPontoAcesso* cadastro_competencias = nullptr;
    TPontoAcesso* cadastro_idiomas = nullptr;
    TPontoAcesso* cadastro_disponibilidade = nullptr;
    TPontoAcesso* cadastro_perfil_apresentacao = nullptr;
    TPontoAcesso* cadastro_curriculo = nullptr;
    TPontoAcesso* complemento_endereco_contato = nullptr;
    TPontoAcesso* complemento_docs_filiacao = nullptr;
    TPontoAcesso* complemento_dependetes = nullptr;
    TPontoAcesso* complemento_pensionistas = nullptr;
    // Declared by the view and never filled: no page uses it.
    TPontoAcesso* cadastro_dados_pessoais = nullptr;
    // Declared by the view and never filled: no page uses it.
    TPontoAcesso* complemento_dados_pessoais = nullptr;

protected:
    void montarAcesso() override;
};
