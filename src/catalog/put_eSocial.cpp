// The eSocial and fiscal-return value lists; most show the code before the description.
#include "uListas.h"
#include "uListasOpcoes.h"

// Fills a caller's list with the codes and descriptions of one eSocial or fiscal field per
// function, from constant tables added in table order. Apart from PutAdesaoEmpregador, the
// functions ask for the code together with the description. Where a blank choice is offered,
// adicionarBranco runs before adicionarOpcoes, so the blank comes first. No function here clears
// the list itself or checks whether it already has entries. The codes are strings, and their gaps
// and leading zeros are part of the value.
void put_eSocial_sim_nao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"S", "Sim"}, {"N", "Não"}};

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void Put_eSocial_tipo_processo_2(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Administrativo"},
        {"2", "Judicial"},
        {"3", "Número de Benefício (NB) do INSS"},
    };

    // The blank has to be added before the table to head the list. It stands for no choice made,
    // which none of the three codes can express.
    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_tipo_CAEPF(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Contribuinte Individual"},
        {"2", "Produtor Rural"},
        {"3", "Segurado Especial"},
    };

    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_SubstPatrObra(TStrings& lista)
{
    // The two texts differ by a single "Não" in the middle; the code shown in front helps to tell
    // them apart.
    static constexpr TOpcao opcoes[] = {
        {"1", "Contribuição Patronal Substituída"},
        {"2", "Contribuição Patronal Não Substituída"},
    };

    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_registro_ponto(TStrings& lista)
{
    // "0" is a real answer, saying that no time recording is used. The blank added below is a
    // different state, in which nothing has been chosen yet.
    static constexpr TOpcao opcoes[] = {
        {"0", "Não utiliza"},
        {"1", "Manual"},
        {"2", "Mecânico"},
        {"3", "Eletrônico (portaria MTE 1.510/2009)"},
        {"4", "Não eletrônico alternativo (art. 1° da Portaria MTE 373/2011)"},
        {"5", "Eletrônico alternativo ( art. 2° da Portaria MTE 373/2011)"},
        {"6", "Eletrônico Outros"},
    };

    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void Put_eSocial_contratacao_aprendiz(TStrings& lista)
{
    // "Obrigado" is "2" in this list but "9" in Put_eSocial_PCD, where "2" means a suspended
    // obligation. The first two codes agree in both lists, so a mix-up would show up only in the
    // later ones.
    static constexpr TOpcao opcoes[] = {
        {"0", "Dispensado de acordo com a lei"},
        {"1", "Dispensado, mesmo que parcialmente, em virtude de processo judicial"},
        {"2", "Obrigado"},
    };

    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void Put_eSocial_PCD(TStrings& lista)
{
    // Not interchangeable with the apprentice list above: the obligation is "9" here, and "2" is
    // the case suspended under a Termo de Compromisso.
    static constexpr TOpcao opcoes[] = {
        {"0", "Dispensado de acordo com a lei"},
        {"1", "Dispensado, mesmo que parcialmente, em virtude de processo judicial"},
        {"2",
         "Com exigibilidade suspensa, mesmo que parcialmente em virtude de Termo de Compromisso firmado com o MTE"},
        {"9", "Obrigado"},
    };

    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_indicativo_suspensao_exigibilidade(TStrings& lista)
{
    // The codes have two characters, so "01" does not equal "1" and a number must be padded before
    // it is compared. They also have gaps: "05" is followed by "08", and "14" by "90" and then
    // "92". The absence of a suspension has its own code, "92", and the list has no blank entry.
    static constexpr TOpcao opcoes[] = {
        {"01", "Liminar em Mandado de Segurança"},
        {"02", "Depósito Judicial do Montante Integral"},
        {"03", "Depósito Administrativo do Montante Integral"},
        {"04", "Antecipação de Tutela"},
        {"05", "Liminar em Medida Cautelar"},
        {"08", "Sentença em Mandado de Segurança Favorável ao Contribuinte"},
        {"09", "Sentença em Ação Ordinária Favorável ao Contribuinte e Confirmada pelo TRF"},
        {"10", "Acórdão do TRF Favorável ao Contribuinte"},
        {"11", "Acórdão do STJ em Recurso Especial Favorável ao Contribuinte"},
        {"12", "Acórdão do STF em Recurso Extraordinário Favorável ao Contribuinte"},
        {"13", "Sentença 1ª instância não transitada em julgado com efeito suspensivo"},
        {"14", "Contestação Administrativa FAP"},
        {"90", "Decisão Definitiva a favor do contribuinte"},
        {"92", "Sem suspensão da exigibilidade"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_natureza_atividade(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Trabalho Urbano"}, {"2", "Trabalho Rural"}};

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_Indicativo_Numero_Fiscal(TStrings& lista)
{
    // "2" and "3" are both cases without a NIF, but for different reasons: the beneficiary is
    // exempt, or the country does not require one. A test for a missing number has to cover both.
    static constexpr TOpcao opcoes[] = {
        {"1", "Beneficiário com NIF"},
        {"2", "Beneficiário dispensado do NIF"},
        {"3", "País não exige NIF"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_indicativo_substituicao_patronal(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Integralmente substituída"}, {"2", "Parcialmente substituída"}};

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_grau_instrucao(TStrings& lista)
{
    // The leading zero keeps text order equal to level order: "09" sorts before "10", whereas "9"
    // would sort after it. The text of "02" is two adjacent literals that the compiler joins, so
    // the space that ends the first one is needed to keep "ter" and "frequentado" apart.
    static constexpr TOpcao opcoes[] = {
        {"01", "Analfabeto, inclusive o que, embora tenha recebido instrução, não se alfabetizou"},
        {"02", "Até o 5º ano incompleto do Ensino Fundamental (antiga 4ª série) ou que se tenha alfabetizado sem ter "
               "frequentado escola regular"},
        {"03", "5º ano completo do Ensino Fundamental"},
        {"04", "Do 6º ao 9º ano do Ensino Fundamental incompleto (antiga 5ª a 8ª série)"},
        {"05", "Ensino Fundamental Completo"},
        {"06", "Ensino Médio incompleto"},
        {"07", "Ensino Médio completo"},
        {"08", "Educação Superior incompleta"},
        {"09", "Educação Superior completa"},
        {"10", "Pós-Graduação completa"},
        {"11", "Mestrado completo"},
        {"12", "Doutorado completo"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_tipo_regime_previdenciario(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Regime Geral da Previdência Social - RGPS"},
        {"2", "Regime Próprio de Previdência Social - RPPS"},
        {"3", "Regime de Previdência Social no Exterior"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_tipo_admissao(TStrings& lista)
{
    // The transfers are "2" to "5" and "7". "6", a change of CPF, lies between them, so a range
    // test from "2" to "7" would wrongly count it as a transfer.
    static constexpr TOpcao opcoes[] = {
        {"1", "Admissão"},
        {"2", "Transferência de empresa do mesmo grupo econômico"},
        {"3", "Transferência de empresa consorciada ou de consórcio"},
        {"4", "Transferência por motivo de sucessão, incorporação, cisão ou fusão"},
        {"5", "Transferência do empregado doméstico para outro representante da mesma unidade familiar"},
        {"6", "Mudança de CPF"},
        {"7", "Transferência quando a empresa sucedida é considerada inapta por inexistência de fato"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_indicativo_admissao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Normal"},
        {"2", "Decorrente de Ação Fiscal"},
        {"3", "Decorrente de Decisão Judicial"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_tipo_jornada_empregado(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Submetidos a Horário de Trabalho (Cap. II da CLT)"},
        {"2", "Atividade Externa especificada no Inciso I do Art. 62 da CLT"},
        {"3", "Funções especificadas no Inciso II do Art. 62 da CLT"},
        {"4", "Teletrabalho previsto no Inciso III do Art. 62 da CLT"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_motivo_alteracao_cargo_funcao(TStrings& lista)
{
    // The codes jump from "3" to "8". "9" states that nothing was changed, so that case is chosen
    // explicitly and the list has no blank entry.
    static constexpr TOpcao opcoes[] = {
        {"1", "Promoção"}, {"2", "Readaptação"}, {"3", "Aproveitamento"}, {"8", "Outro"}, {"9", "Não alterado"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_tipo_acidente_transito(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"1", "Atropelamento"}, {"2", "Colisão"}, {"3", "Outros"}};

    // The blank precedes the three kinds, so "Atropelamento" is not the first entry and the kind
    // can stay unchosen.
    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void Put_eSocial_onus_cessao(TStrings& lista)
{
    // "3" means that both sides bear the cost. Code that asks whether the Cedente pays has to
    // accept "1" and "3", and for the Cessionário "2" and "3".
    static constexpr TOpcao opcoes[] = {
        {"1", "Ônus do Cedente"},
        {"2", "Ônus do Cessionário"},
        {"3", "Cedente e Cessionário"},
    };

    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void Put_eSocial_onus_remuneracao(TStrings& lista)
{
    // As with the cession costs, "3" is the shared case: the employer pays a part and the union
    // the difference, so neither "1" nor "2" covers every payment by that party.
    static constexpr TOpcao opcoes[] = {
        {"1", "Apenas do Empregador"},
        {"2", "Apenas do Sindicato"},
        {"3", "Parte do Empregador, sendo a diferença e/ou complementação salarial paga pelo Sindicato"},
    };

    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void Put_eSocial_origem_alteracao(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"1", "Por iniciativa do empregador"},
        {"2", "Revisão Administrativa"},
        {"3", "Determinação Judicial"},
    };

    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_Natureza_Estagio(TStrings& lista)
{
    // The code for "Obrigatório" is the capital letter O, not the digit zero that several other
    // lists of this file use.
    static constexpr TOpcao opcoes[] = {{"O", "Obrigatório"}, {"N", "Não Obrigatório"}};

    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_nivel_estagio(TStrings& lista)
{
    // After "4" the codes continue with "8" and "9", so the last two rows cannot be found by
    // counting.
    static constexpr TOpcao opcoes[] = {
        {"1", "Fundamental"}, {"2", "Médio"},    {"3", "Formação Profissional"},
        {"4", "Superior"},    {"8", "Especial"}, {"9", "Mãe social (Lei 7644, de 1987)"},
    };

    adicionarBranco(lista);
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_eSocial_tipo_contrato_tempoParcial(TStrings& lista)
{
    // The code does not grow with the limit: "1" is 25 hours, "2" is 30 and "3" is 26. Comparing
    // codes to find the longer week would rank 26 above 30. A contract that is not part-time has
    // the explicit code "0", so there is no blank entry.
    static constexpr TOpcao opcoes[] = {
        {"0", "Não é contrato em tempo parcial"},
        {"1", "Limitado a 25 horas semanais"},
        {"2", "Limitado a 30 horas semanais"},
        {"3", "Limitado a 26 horas semanais"},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void PutAdesaoEmpregador(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {
        {"0", "Não adesão"},         {"1", "Adesão ao 1º grupo"}, {"2", "Adesão ao 2º grupo"},
        {"3", "Adesão ao 3º grupo"}, {"4", "Adesão ao 4º grupo"},
    };

    // Leaves out the text argument that the other lists of this file pass. The descriptions
    // already name the group, as "1" does with "1º grupo".
    adicionarOpcoes(lista, opcoes);
}

void putTipoInformacaoProtocolo(TStrings& lista)
{
    static constexpr TOpcao opcoes[] = {{"INC", "Inclusão"}, {"ALT", "Alteração"}, {"EXC", "Exclusão"}};

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_sped_controlador_status(TStrings& lista)
{
    // The codes do not rank the outcome. "3", "6" and "X" are failures and "5" is the successful
    // validation, so a test such as "5 or higher" would let the failure "6" through. "X" is not a
    // digit, so the status has to be handled as text and not converted to a number.
    static constexpr TOpcao opcoes[] = {
        {"0", "Evento ainda não entrou em fila para envio."},
        {"1", "Evento foi adicionado em lote para envio ao eSocial."},
        {"2", "Evento protocolado com sucesso pelo eSocial."},
        {"3", "Falha ao tentar enviar evento ao eSocial."},
        {"4", "Evento aguardando processamento do eSocial."},
        {"5", "Evento validado com sucesso"},
        {"6", "Falha ao validar evento ao eSocial."},
        {"X", "Falha ao adicionar elemento ao XML."},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_sped_xml_operacao(TStrings& lista)
{
    // These codes name a kind of XML and are unrelated to the event statuses above: "2" is a
    // protocol query here, but an event with a protocol there.
    static constexpr TOpcao opcoes[] = {
        {"1", "XML de envio do lote."}, {"2", "XML de consulta de protocolo."}, {"3", "XML de protocolo."},
        {"4", "XML de recibo."},        {"5", "XML de consulta do retorno."},
    };

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

void put_indEscrituracao(TStrings& lista)
{
    // "0" is a definite "not obliged", so it must not be read as a missing value.
    static constexpr TOpcao opcoes[] = {{"0", "Não obrigada à ECD"}, {"1", "Obrigada à ECD"}};

    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}

// The categories of employees, casual workers, public servants and union leaders: the groups 1 to 4 of the eSocial
// table. The first description ends with a blank, as stored.
void put_eSocial_Categoria_Funcionario(TStrings& lista)
{
    // The first digit is the group, and the rows are in ascending order with gaps, such as "108"
    // to "111" and "401" to "410". Long texts are split into adjacent literals that the compiler
    // joins; the space ending the first part keeps the words apart, as in "multa " and
    // "rescisória". "107" and "108" differ by just "sem" and "com", so take care when editing
    // either.
    static constexpr TOpcao opcoes[] = {
        {"101",
         "Empregado - Geral, inclusive o empregado público da administração direta ou indireta contratado pela CLT. "},
        {"102", "Empregado - Trabalhador Rural por Pequeno Prazo da Lei 11.718/2008"},
        {"103", "Empregado - Aprendiz"},
        {"104", "Empregado - Doméstico"},
        {"105", "Empregado - contrato a termo firmado nos termos da Lei 9601/98"},
        {"106", "Trabalhador temporário - Contrato nos termos da Lei 6.019/1974"},
        {"107", "Empregado - Contrato de trabalho Verde e Amarelo - sem acordo para antecipação mensal da multa "
                "rescisória do FGTS"},
        {"108", "Empregado - Contrato de trabalho Verde e Amarelo - com acordo para antecipação mensal da multa "
                "rescisória do FGTS"},
        {"111", "Empregado - contrato de trabalho intermitente"},
        {"201", "Trabalhador Avulso Portuário"},
        {"202", "Trabalhador Avulso Não Portuário"},
        {"301", "Servidor público titular de cargo efetivo, magistrado, ministro de Tribunal de Contas, conselheiro de "
                "Tribunal de Contas e membro do Ministério Público"},
        {"302", "Servidor público ocupante de cargo exclusivo em comissão"},
        {"303", "Exercente de mandato eletivo"},
        {"304", "Servidor público exercente de mandato eletivo, inclusive com exercício de cargo em comissão"},
        {"305", "Servidor público indicado para conselho ou órgão deliberativo, na condição de representante do "
                "governo, órgão ou entidade da administração pública"},
        {"306", "Servidor público contratado por tempo determinado, sujeito a regime administrativo especial definido "
                "em lei própria"},
        {"307", "Militar dos Estados e Distrito Federal"},
        {"308", "Conscrito"},
        {"309", "Agente público - Outros"},
        {"310", "Servidor público eventual"},
        {"311", "Ministros, juízes, procuradores, promotores ou oficiais de justiça à disposição da Justiça Eleitoral"},
        {"312", "Auxiliar local"},
        {"313", "Servidor público exercente de atividade de instrutoria, curso ou concurso, convocado para pareceres "
                "técnicos, depoimentos, aditância no exterior ou demais atividades vinculadas ao regime próprio"},
        {"314", "Militar das Forças Armadas"},
        {"401", "Dirigente sindical - Informação prestada pelo sindicato"},
        {"410",
         "Trabalhador cedido/exercício em outro órgão/juiz auxiliar - Informação prestada pelo cessionário/destino"},
    };

    // With the code in the text, near-identical descriptions such as "107" and "108" can be told
    // apart by their number.
    adicionarOpcoes(lista, opcoes, TTextoOpcao::CodigoDescricao);
}
