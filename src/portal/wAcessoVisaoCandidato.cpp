#include "wAcessoVisaoCandidato.h"

TAcessoVisaoCandidato::TAcessoVisaoCandidato() : TAcessoWeb("CAN")
{
    declararPontos();
}

void TAcessoVisaoCandidato::montarAcesso()
{
    editar_curriculo = novoPonto("editar_curriculo", "", "SEL: Editar Currículo");
    complementar_cadastro = novoPonto("complementar_cadastro", "", "SEL: Complementar Cadastro");
    processos_seletivos = novoPonto("processos_seletivos", "", "SEL: Processos Seletivos Ativos");
    processos_candidato = novoPonto("processos_candidato", "", "SEL: Processos Seletivos do Candidato");
    cadastro_Endereco_contato = novoPonto("cadastro_Endereco_contato", "editar_curriculo", "Endereço/Contato");
    cadastro_cursos_formacao = novoPonto("cadastro_cursos_formacao", "editar_curriculo", "Cursos e Formação");
    cadastro_experiencias_prof =
        novoPonto("cadastro_experiencias_prof", "editar_curriculo", "Experiência Profissional");
    cadastro_pretencao_cargo = novoPonto("cadastro_pretencao_cargo", "editar_curriculo", "Pretensões e Cargos");
    cadastro_atributos = novoPonto("cadastro_atributos", "editar_curriculo", "Outros Atributos");
    cadastro_habilidades = novoPonto("cadastro_habilidades", "editar_curriculo", "Habilidades");
    cadastro_competencias = novoPonto("cadastro_competencias", "editar_curriculo", "Competências");
    cadastro_idiomas = novoPonto("cadastro_idiomas", "editar_curriculo", "Idiomas");
    cadastro_disponibilidade = novoPonto("cadastro_disponibilidade", "editar_curriculo", "Disponibilidade");
    cadastro_perfil_apresentacao = novoPonto("cadastro_perfil_apresentacao", "editar_curriculo", "Perfil/Apresentação");
    cadastro_curriculo = novoPonto("cadastro_curriculo", "editar_curriculo", "Currículo");
    complemento_endereco_contato =
        novoPonto("complemento_endereco_contato", "complementar_cadastro", "Endereço/Contato");
    complemento_docs_filiacao = novoPonto("complemento_docs_filiacao", "complementar_cadastro", "Documentos");
    complemento_dependetes = novoPonto("complemento_dependetes", "complementar_cadastro", "Dependentes");
    complemento_pensionistas = novoPonto("complemento_pensionistas", "complementar_cadastro", "Pensionistas");
}
