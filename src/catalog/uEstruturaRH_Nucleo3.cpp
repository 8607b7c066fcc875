// Establishments, work contracts, vacation planning, movements and medical certificates.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

// Declares, in dependency order, the tables for establishments, contracts, vacation plans,
// movements and certificates, and keeps each new table in a member of the class. Each block pairs
// a column array with a Tab chain that adds keys, indexes and a log name, then calls add().
// Foreign keys name their target as text, so a misspelled table or column still compiles. The
// pessoas member is read here but not assigned, so it must be set before this method runs. The
// first tables take whatever module position the caller left in the database object.
void TEstruturaRH::montarNucleoEstabelecimentos()
{
    // fEstrutura is dereferenced without a test, so it must already point to the database object
    // on entry. The reference gives the Tab chains and the module position calls below the same
    // object to work on.
    TDatabase& db = *fEstrutura;
    // tabela_estabelecimentos_ensino
    {
        // The array is static constexpr, so its entries stay at a valid address after the block
        // ends and an entry that is not a constant expression stops the build. The surrounding
        // braces let each block reuse the name c. Sizes count stored characters: end_cep holds 8,
        // enough for 12345678 but not for 12345-678, so the mask has to come off before saving.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("nome", tcVarchar, 100, NN, "Nome do Fabricante"),
            C("tipoInscricao", tcChar, 1, "Tipo de Inscrição"),
            C("numInscricao", tcVarchar, 20, "Número de Inscrição do Fabricante"),
            C("end_Logradouro", tcVarchar, 50, "Endereço"),
            C("end_numero", tcVarchar, 10, "Número"),
            C("end_complemento", tcVarchar, 50, "Complemento"),
            C("end_cep", tcVarchar, 8, "CEP"),
            C("end_bairro", tcVarchar, 50, "Bairro"),
            C("end_cidade", tcVarchar, 50, "Cidade"),
            C("end_uf", tcChar, 2, "Estado").chk("chk_tbl_estab_ens_end_uf").list(putEstados),
            C("end_pais", tcVarchar, 30, "País"),
            C("fone1_ddd", tcChar, 2, "DDD Telefone"),
            C("fone1_numero", tcVarchar, 9, "Número do Telefone"),
            C("fone2_ddd", tcChar, 2, "DDD Telefone"),
            C("fone2_numero", tcVarchar, 9, "Número do Telefone"),
            C("codmunicipio", tcVarchar, 6, "Código do Município"),
            C("fone_codPais", tcVarchar, 5, "Código Telefônico do País"),
        };
        // The table comes first because estabelecimentos_entidades_edu and
        // pessoas_contratos_trabalho both point to its id. The log name is the table name cut to
        // 20 characters; no log name in this method is longer than that. codmunicipio carries no
        // foreign key, unlike codMunicipio in estabelecimentos, so the catalogue does not tie it
        // to tabela_municipios.
        tabela_estabelecimentos_ensino = Tab(db, "tabela_estabelecimentos_ensino", "Tabela de estabelecimentos de ensino").campos(c).log("tabela_estabelecimen").add();
    }
    // estabelecimentos
    {
        // Defaults are text and match each column's scale: "0.00" for two decimals, "0.0000" for
        // four. fatorFAP starts at 1.0000 because it is a multiplier: a rate of 3.00 times 1.0000
        // stays 3.00, whereas a zero default would wipe it out. Check names must stay distinct and
        // short; chk_estab_indSubstPatronalObra is already 30 characters long, the longest length
        // used in this method.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codDepartamento", tcVarchar, 13, "Código do departamento"),
            C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
            C("nome", tcVarchar, 120, "Nome do estabelecimento"),
            C("tipoInscricao", tcChar, 1, NN, "Tipo de inscrição do estabelecimento"),
            C("numInscricao", tcVarchar, 14, NN, "Número de inscrição do estabelecimento"),
            C("tipoCEI", tcVarchar, 1, "Tipo de CEI (CNO ou CAEPF)").chk("chk_estabelecimento_tipoCEI").list(PutTipoCEI),
            C("cnpjResponsavel", tcVarchar, 14, "CNPJ do responsável pela obra"),
            C("codAtividadeEconomica", tcVarchar, 7, "Código da atividade econômica"),
            C("tipoCAEPF", tcVarchar, 1, "Tipo de CAEPF").chk("chk_estab_tipoCAEPF").list(put_eSocial_tipo_CAEPF),
            C("indSubstPatronalObra", tcVarchar, 1, "Indicativo de substituição da contribuição patronal de obra").chk("chk_estab_indSubstPatronalObra").list(put_eSocial_SubstPatrObra),
            C("tipoControlePonto", tcVarchar, 1, "Tipo de sistema de controle de ponto").chk("chk_estab_tipoControlePonto").list(put_eSocial_registro_ponto),
            C("aliquotaRat", tcDecimal, 6, 2, "Alíquota RAT").def("0.00"),
            C("aliquotaRatAjuste", tcDecimal, 7, 4, "Alíquota ajuste RAT").def("0.0000"),
            C("fatorFAP", tcDecimal, 7, 4, NN, "Fator FAP sobre o RAT").def("1.0000"),
            C("idProcessoRAT", tcInt, "Identificação do processo judicial/administrativo que altera a alíquota do RAT"),
            C("idCodSuspensaoRAT", tcInt, "Identificação do código de suspensão do processo judicial/administrativo que altera a alíquota do RAT"),
            C("idProcessoFAP", tcInt, "Identificação do processo judicial/administrativo que altera a alíquota do FAP"),
            C("idCodSuspensaoFAP", tcInt, "Identificação do código de suspensão do processo judicial/administrativo que altera o FAP"),
            C("contrataPCD", tcChar, 1, "Indicativo de contratação de pessoa com deficiência").chk("chk_estab_contrataPCD").list(Put_eSocial_PCD),
            C("idProcessoPCD", tcInt, "Identificação do processo judicial/administrativo para contratação de PCD"),
            C("contrataAprendiz", tcChar, 1, "Indicativo de contratação de aprendiz").chk("chk_estab_contrataAprendiz").list(Put_eSocial_contratacao_aprendiz),
            C("contrataAprendizEntEdu", tcChar, 1, "Realiza a contratação de aprendiz por intermédio de entidade educativa").chk("chk_estab_contrataAprEntEdu").list(putSimNaoAlfa),
            C("idProcessoAprendiz", tcInt, "Identificação do processo judicial/administrativo para contratação de aprendiz"),
            C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
            C("numinscricaocei", tcVarchar, 12, "Código Específico do INSS"),
            C("intOnlineMrv", tcChar, 1, "Integração online com o Morvanta"),
            C("ctb_codEmpresa", tcVarchar, 3, "Cód empresa(Integração)"),
            C("ctb_codFilial", tcVarchar, 3, "Cód filial(Integração)"),
            C("ctb_codUnidade", tcVarchar, 3, "Cód unidade negócio(Integração contábil)"),
            C("fin_codUnidadeOrigem", tcVarchar, 3, "Cód unidade origem(Integração financeira)"),
            C("gatec_codEmpresa", tcChar, 2, "Cód empresa GAtec"),
            C("siafic_codCliente", tcVarchar, 19, "Cód do cliente Siafic"),
            C("siafic_codCalculo", tcVarchar, 19, "Cód do cálculo Siafic"),
            C("siafic_elemento", tcChar, 2, "Elemento - Código definido pela STN"),
            C("siafic_detalhamento", tcChar, 2, "Detalhamento - Código definido pela STN"),
            C("enviarRAT", tcVarchar, 1, NN, "Indicador de envio da alíquota ao eSocial").def("0"),
            C("enviarFAP", tcVarchar, 1, NN, "Indicador de envio da alíquota ao eSocial").def("0"),
            C("end_logradouro", tcVarchar, 50, "Logradouro"),
            C("end_complemento", tcVarchar, 50, "Complemento"),
            C("end_cep", tcVarchar, 8, "CEP"),
            C("end_numero", tcVarchar, 6, "Número"),
            C("end_bairro", tcVarchar, 50, "Bairro"),
            C("codMunicipio", tcVarchar, 6, "Cód município"),
        };
        // Four columns lead to tabela_processos_judiciais and two to info_suspensao_exigibilidade.
        // For RAT and for FAP the process and its suspension code are separate keys, so each is
        // checked alone and the declaration does not test that the code belongs to the chosen
        // process. All the key columns here are optional, so an establishment can be saved with no
        // department, hierarchy, process or municipality.
        estabelecimentos = Tab(db, "estabelecimentos", "Tabela de Estabelecimentos, Obras ou Unidades de Órgãos Públicos").campos(c).fk("codDepartamento", "departamentos", "codigo").fk("codHierarquia", "hierarquias", "codigo").fk("idProcessoRAT", "tabela_processos_judiciais", "id").fk("idCodSuspensaoRAT", "info_suspensao_exigibilidade", "id").fk("idProcessoFAP", "tabela_processos_judiciais", "id").fk("idCodSuspensaoFAP", "info_suspensao_exigibilidade", "id").fk("idProcessoPCD", "tabela_processos_judiciais", "id").fk("idProcessoAprendiz", "tabela_processos_judiciais", "id").fk("codMunicipio", "tabela_municipios", "codigo").log("estabelecimentos").add();
    }
    // addition to pessoas
    {
        // This single column is kept apart from the main declaration of pessoas because its
        // foreign key needs estabelecimentos, which is declared just above. It is nullable, so
        // people can exist without an establishment and rows already stored need no value.
        static constexpr Col c[] = {
            C("idEstabelecimento", tcInt, "Cód do estabelecimento do colaborador"),
        };
        // Passing the existing pessoas member instead of a name and description extends that table
        // rather than declaring a new one. For that reason the chain has no add() and no log name,
        // and its result is not stored. Moving this block above estabelecimentos would make the
        // key name a table not yet declared.
        Tab(db, pessoas).campos(c).fk("idEstabelecimento", "estabelecimentos", "id");
    }
    // estabelecimentos_entidades_edu
    {
        // Each row joins one establishment to one teaching institution, so an establishment
        // working with three institutions has three rows. Both ids are NN because a row with only
        // one side would link nothing.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("idEstabelecimento", tcInt, NN, "ID do Estabelecimento, Obra ou Unidade de Órgão Público"),
            C("idEstabelecimentoEnsino", tcInt, NN, "ID da Instituição de Ensino"),
        };
        // The two similar column names lead to different tables: idEstabelecimento to the
        // employer's estabelecimentos, idEstabelecimentoEnsino to tabela_estabelecimentos_ensino.
        // No unique rule covers the pair, so a reader of this table cannot rely on finding a given
        // pair only once.
        estabelecimentos_entidades_edu = Tab(db, "estabelecimentos_entidades_edu", "Tabela de Entidades Educativas dos Estabelecimentos, Obras ou Unidades de Órgãos Públicos").campos(c).fk("idEstabelecimento", "estabelecimentos", "id").fk("idEstabelecimentoEnsino", "tabela_estabelecimentos_ensino", "id").log("estab_entidades_edu").add();
    }
    // tabela_contratosTrabalho
    {
        // These rows are the contract templates. cabecalho is required while rodape may stay
        // empty, so text assembled from a template has to cope with a missing footer. The type is
        // checked against putTipoContratoTrabalho, the same list that pessoas_contratos_trabalho
        // uses for tipo; changing that list therefore affects templates and signed contracts
        // together.
        static constexpr Col c[] = {
            C("codigo", tcChar, 2, NN, "Cód contrato trab"),
            C("nome", tcVarchar, 100, NN, "Nome contrato trab"),
            C("tipoContrato", tcChar, 1, NN, "Tipo contrato trab").chk("chk_tabela_contrTrab_tpContr").list(putTipoContratoTrabalho),
            C("status", tcChar, 1, NN, "Status contrato trab").chk("chk_tabela_contrTrab_status").list(putStatus),
            C("cabecalho", tcText, NN, "Cabeçalho contrato trab"),
            C("rodape", tcText, "Rodapé contrato trab"),
        };
        // The key is the two-character codigo entered with the row, not a generated number, so
        // pk() names it explicitly. Clauses and employee contracts store this code, which means
        // that changing a code touches the rows that refer to it, and their columns must keep the
        // same tcChar 2 type.
        tabela_contratosTrabalho = Tab(db, "tabela_contratosTrabalho", "Tabela contratos trabalho").campos(c).pk("codigo").log("tabela_contratostrab").add();
    }
    // tabela_contratos_clausulas
    {
        // numero gives the clause its number within the template, separately from the generated
        // id, so clauses can be renumbered without changing their identity. titulo and texto are
        // both optional; code that prints a clause must accept either one being NULL.
        static constexpr Col c[] = {
            C("id", tcAutoInt, NN, "ID clausula"),
            C("codContrato", tcChar, 2, NN, "Cód contrato trabalho"),
            C("numero", tcInt, NN, "Núm clausula"),
            C("titulo", tcVarchar, 70, "Título clausula"),
            C("texto", tcText, "Texto clausula"),
        };
        // The template must exist before its clauses are stored, since codContrato is required and
        // points to it. The key is declared without tfCascade, unlike the one from
        // pessoas_contratos_horarios to its contract, so removal of a template is not declared to
        // take its clauses along.
        tabela_contratos_clausulas = Tab(db, "tabela_contratos_clausulas", "Tabela contratos trabalho (cláusulas)").campos(c).fk("codContrato", "tabela_contratosTrabalho", "codigo").log("tabela_contratos_cla").add();
    }
    // pessoas_contratos_trabalho
    {
        // One wide row serves ordinary, temporary and apprentice contracts, so the columns that
        // belong to one kind are nullable and the catalogue does not enforce which of them go
        // together. prazo, dataFinal, diasProrrogacao and dataFinalProrrogacao are stored side by
        // side and none is computed here from another, so a change to one leaves the rest as they
        // were. contratoVigente defaults to "0": a new contract counts as current only when the
        // writer sets "1", and no rule here limits a person to one current row.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("idPessoa", tcInt, NN, "Id da pessoa"),
            C("dataInicial", tcDate, NN, "Data de início"),
            C("dataFinal", tcDate, "Data de término"),
            C("prazo", tcInt, "Prazo"),
            C("horasExcedentes", tcInt, NN, "Horas excedentes").def("0"),
            C("acrescimo", tcDecimal, 13, 2, NN, "Acréscimo").def("0.00"),
            C("diasProrrogacao", tcInt, NN, "Dias de prorrogação").def("0"),
            C("diasSuspensaoContratual", tcInt, "Dias de suspensão contratual").def("0"),
            C("tipo", tcChar, 1, NN, "Tipo de contrato").def("N").chk("chk_pess_contra_trab_tipo").list(putTipoContratoTrabalho),
            C("codModeloContrato", tcChar, 2, "Código do modelo do contrato a ser impresso"),
            C("dataFinalProrrogacao", tcDate, "Data final da prorrogação"),
            C("idEstabelecimento", tcInt, "Id do estabelecimento"),
            C("descricao_horario", tcVarchar, 2000, "Descrição da jornada de trabalho"),
            C("jornada_semanal_empresa", tcInt, "Jornada de trabalho semanal"),
            C("jornada_semanal_aprendizagem", tcInt, "Jornada de aprendizagem semanal"),
            C("jornada_diaria_empresa", tcInt, "Jornada de trabalho diária"),
            C("jornada_diaria_aprendizagem", tcInt, "Jornada de aprendizagem diária"),
            C("hora_inicio_trabalho", tcTime, "Horário de ínicio do trabalho"),
            C("hora_fim_trabalho", tcTime, "Horário de término do trabalho"),
            C("hora_inicio_Aprendizagem", tcTime, "Horário de ínicio da aprendizagem"),
            C("hora_fim_Aprendizagem", tcTime, "Horário de término da aprendizagem"),
            C("clausula_assecuratoria", tcChar, 1, NN, "Utilizar cláusula assecuratória de direito recíproco").def("0").chk("chk_pess_contra_trab_clauAsse").list(putSimNao),
            C("tipoHorario", tcChar, 1, "Tipo da definição de horário (D = Diário, S = semanal e O = outro)").def("D").chk("chk_pess_contra_trab_tipoHora").list(putTipoHorarioContrato),
            C("teletrabalho", tcChar, 1, "Indicador de teletrabalho").def("0").chk("chk_pess_contra_trab_teletrab").list(putSimNao),
            C("hiplegtrabtemporario", tcChar, 1, "Hipótese legal para contratação de trabalhador temporário").chk("chk_hipotese_trab_temp").list(putHipoteseTrabTremp),
            C("tipoInclusaoContrato", tcChar, 1, "Tipo de inclusão de contrato de trabalho temporário").chk("chk_tipocont_trab_temp").list(putTipoIncContratoTemp),
            C("justtrabtemporario", tcVarchar, 999, "Justificativa da hipótese legal para contratação de trabalho temporário"),
            C("justprortrabtemporario", tcVarchar, 999, "Justificativa da prorrogação da contratação de trabalho temporário"),
            C("tempoParcial", tcChar, 1, "Tipo de contrato em tempo parcial").def("0").chk("chk_tipocont_temp_parcial").list(put_eSocial_tipo_contrato_tempoParcial),
            C("tipoInscContratante", tcVarchar, 1, "Tipo de inscrição do contratante trabalhador temporário").chk("chk_contr_tipoInscContrat").list(putInscricaoESocialCheck),
            C("numInscContratante", tcVarchar, 14, "Número de inscrição do contratante trabalhador temporário"),
            C("tipoInscEstabelecimento", tcVarchar, 1, "Tipo de inscrição do estabelecimento trabalhador temporário").chk("chk_contr_tipoInscEstab").list(putInscricaoESocialCheck),
            C("numInscEstabelecimento", tcVarchar, 14, "Número de inscrição do estabelecimento trabalhador temporário"),
            C("contratoVigente", tcChar, 1, NN, "Identificador para informar se o contrato está vigente").def("0").chk("chk_contr_vigente").list(putSimNao),
            C("tipoInscContraAprendiz", tcVarchar, 1, "Tipo de inscrição do contratante do aprendiz").chk("chk_contr_tipoInscContApren").list(putInscricaoESocialCheck),
            C("numInscContraAprendiz", tcVarchar, 14, "Número de inscrição do contratante do aprendiz"),
            C("idPessoaSubstituto", tcInt, "Id da pessoa substituto"),
            C("objDeterminante", tcVarchar, 255, "Objeto determinante da contratação por prazo determinado"),
            C("codConv", tcVarchar, 25, "Código da convocação"),
            C("dataPrevPgto", tcDate, "Data prevista para pagamento"),
            C("idHorario", tcInt, "Horário de tabalho"),
            C("descJornada", tcVarchar, 999, "Descrição da jornada"),
            C("indLocal", tcChar, 1, "Indicativo da localidade"),
            C("end_tipoLogradouro", tcVarchar, 3, "Tipo de logradouro"),
            C("end_logradouro", tcVarchar, 80, "End. logradouro"),
            C("end_numero", tcVarchar, 10, "End. número"),
            C("end_cep", tcVarchar, 8, "CEP"),
            C("end_complemento", tcVarchar, 30, "End. complemento"),
            C("end_bairro", tcVarchar, 60, "Bairro colaborador"),
            C("codMunicipio", tcVarchar, 6, "Código do município"),
            C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
            C("origem_cadastro", tcVarchar, 3, "Origem do cadastro"),
            C("aprIndModalidade", tcVarchar, 1, "Indicativo de modalidade"),
            C("aprCnpjEntQual", tcVarchar, 14, "CNPJ da entidade qualificadora"),
            C("aprCnpjPrat", tcVarchar, 14, "CNPJ do estabelecimento das realizações práticas"),
        };
        // idEstabelecimento points to tabela_estabelecimentos_ensino here, while the column of the
        // same name in pessoas points to estabelecimentos; joining it to the wrong table would
        // match unrelated rows with equal ids. idPessoaSubstituto has no foreign key in this
        // table, though pessoas_movimentacoes declares one for its own. The index on idPessoa
        // supports finding a person's contracts, and its name joins column and table so that it
        // differs from the idPessoa indexes of other tables.
        pessoas_contratos_trabalho = Tab(db, "pessoas_contratos_trabalho", "Contratos de trabalho do colaborador").campos(c).fk("idPessoa", "pessoas", "id").fk("idEstabelecimento", "tabela_estabelecimentos_ensino", "id").fk("codModeloContrato", "tabela_contratosTrabalho", "codigo").fk("idHorario", "horariotrabalho", "id").fk("codMunicipio", "tabela_municipios", "codigo").idx("idPessoa", "idPessoapessoas_contratos").log("pessoas_contratos_tr").add();
    }
    // pessoas_contratos_horarios
    {
        // Each row covers one weekday at one place. A contract with Monday at the company and
        // Tuesday in training has two rows, "1" with "E" and "2" with "A". Entry 08:00, break
        // 12:00 to 13:00 and exit 17:00 give eight hours of work. The break columns may be NULL
        // for a day without a pause, so a calculation must handle that before subtracting.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("idContrato", tcInt, NN, "Id do contrato"),
            C("diaSemana", tcVarchar, 1, NN, "Dia da semana do horário (1 = seg, 2=ter, etc)").def("1").chk("chk_pess_contr_hora_diaSemana").list(putDiasSemanaCompleto),
            C("hora_entrada", tcTime, NN, "Horário de entrada"),
            C("interv_entrada", tcTime, "Horário de entrada do intervalo"),
            C("interv_saida", tcTime, "Horário de saída do intervalo"),
            C("hora_saida", tcTime, NN, "Horário de saída"),
            C("localHorario", tcVarchar, 1, NN, "Local do horário (E = Empresa, A = Aprendizagem)").def("E").chk("chk_pess_contr_hora_localHora").list(putLocalHorario),
        };
        // tfCascade makes these rows part of their contract: deleting the contract deletes its
        // hours, so no schedule is left pointing to a contract that is gone. The contract itself
        // has to be stored first, because idContrato is NN.
        pessoas_contratos_horarios = Tab(db, "pessoas_contratos_horarios", "Horários do Contrato de trabalho do menor aprendiz").campos(c).fk("idContrato", "pessoas_contratos_trabalho", "id", tfCascade).log("pessoas_contratos_ho").add();
    }
    // ferias_planejamento
    {
        // Several values come in pairs, one in use and one with the suffix Ori that holds the
        // system's figure, so an adjusted plan can still be compared with what was calculated. If
        // the system gives 30.00 days and the plan is changed to 20.00, numDiasGozo holds 20.00
        // and numDiasGozoOri can keep 30.00. The pairs differ on missing values: numFaltasOri is
        // NN and starts at 0, while numDiasGozoOri and dataInicioGozoOri may be NULL, which means
        // no system value rather than zero.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Id"),
            C("idPessoa", tcInt, NN, "Id colaborador"),
            C("mes", tcInt, NN, "Mês planej férias").chk("chk_ferias_plan_mes").list(putMeses),
            C("ano", tcInt, NN, "Ano planej férias"),
            C("numFaltas", tcInt, NN, "Faltas do período").def("0"),
            C("numFaltasOri", tcInt, NN, "Faltas do período(Sistema)").def("0"),
            C("numDiasGozo", tcDecimal, 17, 2, NN, "Dias gozo planej férias").def("0.00"),
            C("numDiasGozoOri", tcDecimal, 17, 2, "Dias gozo planej férias(Sistema)"),
            C("adiantamento13", tcChar, 1, NN, "Adiantamento do 13º planej férias").chk("chk_ferias_plan_adiantamento13").list(putSimNao),
            C("prorrogaPgAdicional", tcChar, 1, NN, "Indica se o pagamento do adicional de férias será prorrogado").def("0"),
            C("dataInicioAquisicao", tcDate, "Início per aquisitivo"),
            C("dataFimAquisicao", tcDate, "Fim per aquisitivo"),
            C("dataInicioGozo", tcDate, "Dt início gozo planej férias"),
            C("dataInicioGozoOri", tcDate, "Dt início gozo planej férias(Sistema)"),
            C("dataAvisoFerias", tcDate, "Dt aviso planej férias"),
            C("dataReciboFerias", tcDate, "Dt recibo planej férias"),
            C("dataRetorno", tcDate, "Dt retorno planej férias"),
            C("abonoPecuniario", tcChar, 1, NN, "Abono pecuniário planej férias").def("0").chk("chk_ferias_plan_abonoPecun").list(putSimNao),
            C("idGestor", tcInt, "Id do gestor"),
            C("dataHoraPlanejamento", tcTimeStamp, "Data do planejamento"),
            C("status", tcChar, 1, "Status do planejamento").def("A").chk("chk_ferias_plan_status").list(putStatusPlanejamento),
            C("diasAbonoPecuniario", tcDecimal, 3, 1, "Dias convertidos em abono pecuniário"),
        };
        // The unique rule takes both columns in one string, so it covers the pair: a person can
        // have plans starting on 10 January and 1 July, but not two starting on the same day.
        // dataInicioGozo is nullable, and how undated plans of one person count against the rule
        // depends on the database engine. idPessoa and idGestor both lead to pessoas, so a query
        // that needs both names must join that table twice under different aliases.
        ferias_Planejamento = Tab(db, "ferias_planejamento", "Colaboradores - Planejamento férias").campos(c).fk("idPessoa", "pessoas", "id").fk("idGestor", "pessoas", "id").unq("idPessoa, dataInicioGozo").idx("idPessoa", "idPessoaferias_planejament").idx("idGestor", "idGestorferias_planejament").log("ferias_planejamento").add();
    }
    // tabela_situacoes
    {
        // sistema separates the situations the system itself relies on from those added later, and
        // its default "0" puts a new row in the second group. The code is a tcVarchar of 2, a type
        // repeated in each codSituacao column that refers to it; widening it here means widening
        // those as well.
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 2, NN, "Cód situação"),
            C("descricao", tcVarchar, 30, NN, "Descrição situação"),
            C("sistema", tcChar, 1, NN, "Situação de sistema").def("0"),
        };
        // Declared before the movement tables because tabela_movimentacoes,
        // pessoas_movimentacao_coletiva and pessoas_movimentacoes each have a key to this codigo.
        // As codSituacao is NN in all three, at least one situation must be stored before any
        // movement type can be.
        tabela_situacoes = Tab(db, "tabela_situacoes", "Tabela situações").campos(c).pk("codigo").log("tabela_situacoes").add();
    }
    // tabela_movimentacoes
    {
        // Each row holds the rules for one kind of movement, mostly as "0" or "1" flags. Defaults
        // matter when a type is added with few fields filled in: it pays no salary and counts no
        // service time, yet keeps transport and meal vouchers, since those two start at "1".
        // remuEspecificaRestrita uses its own list and starts at "S", so it cannot be read as a
        // yes or no flag. Limits such as caracSusp_prazo and perdeFeriasPrazo mean nothing without
        // their type column: 6 may be days or months.
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 2, NN, "Cód tab movimentação"),
            C("descricaoResumida", tcVarchar, 30, NN, "Desc resumida movimentação"),
            C("descricaoCompleta", tcVarchar, 200, NN, "Desc completa movimentação"),
            C("codSituacao", tcVarchar, 2, NN, "Cód situação movimentação"),
            C("remuEspecificaRecebe", tcChar, 1, NN, "Recebe remuneração específica").def("0"),
            C("remuEspecificaAposRemuParcial", tcChar, 1, "Recebe remuneração após remun. parcial").def("0").chk("chk_tbl_movto_remEspApoRemPar").list(putSimNao),
            C("remuEspecificaRestrita", tcChar, 1, "Recebe remuneração restrita").def("S").chk("chk_tbl_movto_remEspRes").list(putReceberRemuderacao),
            C("remuEspecificaDias", tcInt, "Dias de remuneração específica"),
            C("remuEspecificaMesesConcessao", tcInt, "Núm. de meses para concessão da remuneração específica"),
            C("caracteristica", tcChar, 1, "Característica da movimentação").def("O").chk("chk_tbl_movto_caract").list(putMovimentacao_Caracteristica),
            C("recebeRemuneracao", tcChar, 1, NN, "Receberá remuneração").def("0").chk("chk_tbl_movto_recebeRemu").list(putSimNao),
            C("contaTempoServico", tcChar, 1, NN, "Conta tempo serviço").def("0").chk("chk_tbl_movto_contaTempoServ").list(putSimNao),
            C("codSefip", tcVarchar, 2, "Cód SEFIP").chk("chk_tabela_movto_codSefip").list(putCodSefip),
            C("codHomologNet", tcVarchar, 3, "Cód HomologNet"),
            C("recebeValeTransporte", tcChar, 1, NN, "Indica se o colaborador recebe vale transporte").def("1").chk("chk_tbl_movto_recebeVT").list(putSimNao),
            C("recebeValeRefeicao", tcChar, 1, NN, "Indica se o colaborador recebe vale refeição").def("1").chk("chk_tbl_movto_recebeVR").list(putSimNao),
            C("remuneracaoParcial", tcChar, 1, "Remuneração parcial").def("0").chk("chk_tbl_movto_remuneraParc").list(putSimNao),
            C("diasRemuneracao", tcInt, "Dias remunerados"),
            C("recolhimentoFGTS", tcChar, 1, "Recolhimento de FGTS").def("0").chk("chk_tbl_movto_recolhFGTS").list(putSimNao),
            C("recolhimentoPrevidencia", tcChar, 1, "Recolhimento da Previdência").def("0").chk("chk_tbl_movto_recolhPrev").list(putSimNao),
            C("remuneracaoInterfere", tcChar, 1, NN, "Interfere na remuneração").def("1").chk("chk_tbl_movto_remuneInter").list(putSimNao),
            C("permiteColisao", tcChar, 1, "Permite colisão").def("0").chk("chk_tbl_movto_permColisao").list(putSimNao),
            C("estabilidadeAdquire", tcChar, 1, "Adquire estabilidade").def("0").chk("chk_tbl_movto_estabAdquire").list(putSimNao),
            C("estabilidadeMesesAdquirir", tcInt, "Meses para aquisição estab."),
            C("estabilidadeMesesDuracao", tcInt, "Meses com estabilidade"),
            C("estabilidadeAPartir", tcChar, 1, NN, "A partir de quando começa a estabilidade").def("R").chk("chk_tbl_movto_estabAPartir").list(putEstabilidadeAPartir),
            C("recebeSalarioFamilia", tcChar, 1, "Recebe salário família").def("0").chk("chk_tbl_movto_recSalFam").list(putSimNao),
            C("numeroMaximoDias", tcInt, "Dias máximo"),
            C("numeroMinimoDias", tcInt, "Dias mínimo"),
            C("numeroPadraoDias", tcInt, "Dias padrão"),
            C("caracSusp", tcChar, 1, "Caracteriza suspensão do contrato").def("0").chk("chk_tbl_movto_caracSusp").list(putSimNao),
            C("caracSusp_prazo", tcInt, "Prazo em dias/meses para caracterização da suspensão de contrato"),
            C("caracSusp_tipoPrazo", tcChar, 1, "Tipo do prazo para caracterização da suspensão de contrato").chk("chk_tbl_movto_carSus_tpPra").list(putMovimentacao_PerdaFeriasPrazoForma),
            C("perdeFerias", tcChar, 1, "Perde direito a férias").def("0").chk("chk_tbl_movto_perdeFerias").list(putSimNao),
            C("perdeFeriasPrazo", tcInt, "Prazo para perder férias"),
            C("perdeFeriasTipoPrazo", tcChar, 1, "Tipo prazo p/perder férias").chk("chk_tbl_movto_perdeFerTpPrazo").list(putMovimentacao_PerdaFeriasPrazoForma),
            C("perdeFeriasTipoContagem", tcChar, 1, "Tipo de contagem prazo férias").chk("chk_tbl_movto_perdeFerTpCont").list(putMovimentacao_PerdaFeriasContagem),
            C("perdeDecimo", tcChar, 1, "Perde direito ao décimo").def("0").chk("chk_tbl_movto_perdeDecimo").list(putSimNao),
            C("influenciaPonto", tcChar, 1, "Indicador de influencia no ponto").def("0").chk("chk_tbl_movto_infPonto").list(putSimNao),
            C("ausenciaProgramado", tcChar, 1, "Indicador de ausência de ponto programado").def("0").chk("chk_tbl_movto_ausenProg").list(putSimNao),
            C("inativarColaborador", tcChar, 1, "Inativar o colaborador de imediato").def("0").chk("chk_tbl_movto_inatColab").list(putSimNao),
            C("incideAbsenteismo", tcChar, 1, NN, "Incide para grau de absenteísmo").def("0").chk("chk_tbl_movto_incidAbsent").list(putSimNao),
            C("impRegistroEmpregado", tcChar, 1, NN, "Indica se a movimentação será impressa no registro de empregados").def("0"),
            C("pub_atoPessoalEntrada", tcChar, 2, "Tipo de ato pessoal (Entrada)").chk("chk_tbl_movto_pub_atoPesEnt").list(putAtoPessoal),
            C("pub_atoPessoalSaida", tcChar, 2, "Tipo de ato pessoal (Saída)").chk("chk_tbl_movto_pub_atoPesSai").list(putAtoPessoal),
            C("pub_atoPessoalEntrada2017", tcVarchar, 3, "Tipo de ato pessoal 2016/2017 (Entrada)"),
            C("pub_atoPessoalSaida2017", tcVarchar, 3, "Tipo de ato pessoal 2016/2017 (Saída)"),
            C("codESocial", tcVarchar, 2, "Código de motivo de desligamento no eSocial"),
        };
        // codSituacao gives each movement type its situation, so the situation has to exist first.
        // A default must also be a value its check list accepts; if an entry such as "O" for
        // caracteristica or "R" for estabilidadeAPartir were dropped from its list, inserts that
        // leave the column out would begin to fail.
        tabela_movimentacoes = Tab(db, "tabela_movimentacoes", "Tabela movimentações").campos(c).pk("codigo").fk("codSituacao", "tabela_situacoes", "codigo").log("tabela_movimentacoes").add();
    }
    // pessoas_movimentacao_coletiva
    {
        // This is the shared header of a movement applied to a group; the people are not listed
        // here but in pessoas_movimentacoes, whose rows point back through idMovimentacaoColetiva.
        // Dates, hours and day counts exist in both tables, so an edit to the header does not by
        // itself change the individual rows.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("nome", tcVarchar, 30, "Nome geral da movimentação coletiva"),
            C("codSituacao", tcVarchar, 2, NN, "Cód situação"),
            C("codMovimentacao", tcVarchar, 2, NN, "Cód tab movimentação"),
            C("dataInicial", tcDate, NN, "Dt Inicial movimentação"),
            C("dataFinal", tcDate, "Dt final movimentação"),
            C("qtdHoras", tcDecimal, 9, 2, "Qtd. de horas movimentação"),
            C("qtdDiasMesSaida", tcInt, NN, "Dias mês saída").def("0"),
            C("qtdDiasMesRetorno", tcInt, NN, "Dias mês retorno").def("0"),
        };
        // It stands between tabela_movimentacoes, which it refers to, and pessoas_movimentacoes,
        // which refers to it. Its log name is the table name cut at 20 characters,
        // pessoas_movimentacao, and differs from the log name of pessoas_movimentacoes only in the
        // last letter, so take care not to swap the two.
        pessoas_movimentacao_coletiva = Tab(db, "pessoas_movimentacao_coletiva", "Movimentações coletiva").campos(c).fk("codMovimentacao", "tabela_movimentacoes", "codigo").fk("codSituacao", "tabela_situacoes", "codigo").log("pessoas_movimentacao").add();
    }
    // pessoas_movimentacoes
    {
        // dataFinal is optional, so a leave can be recorded before its end is known and date
        // comparisons have to allow for NULL. qtdHoras is a decimal rather than a time, so it can
        // hold a total above 24 hours. The two automatic dates use different words, "sysdate" for
        // the tcDate dataInclusao and "NOW" for the tcTimeStamp dataAlteracao. Both are defaults
        // and act on insert only; a later update must write dataAlteracao itself for it to change.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("idPessoa", tcInt, NN, "Id colaborador"),
            C("codSituacao", tcVarchar, 2, NN, "Cód situação"),
            C("dataInicial", tcDate, NN, "Dt Inicial movimentação"),
            C("dataFinal", tcDate, "Dt final movimentação"),
            C("observacao", tcText, "Observação movimentação"),
            C("codCid", tcVarchar, 4, "Cód CID movimentação"),
            C("codMovimentacao", tcVarchar, 2, NN, "Cód tab movimentação"),
            C("exameRetorno", tcChar, 1, NN, "Realizar exame retorno").def("0").chk("chk_pessoas_movto_ExaRet").list(putSimNao),
            C("qtdHoras", tcDecimal, 9, 2, "Qtd. de horas movimentação"),
            C("idMovimentacaoColetiva", tcInt, "ID de Movimentação coletiva"),
            C("idMovimentacaoOrigem", tcInt, "ID da Movimentação origem"),
            C("qtdDiasMesSaida", tcInt, NN, "Dias mês saída").def("0"),
            C("qtdDiasMesRetorno", tcInt, NN, "Dias mês retorno").def("0"),
            C("origem", tcVarchar, 30, "Origem da movimentação"),
            C("dataInclusao", tcDate, "Data de inclusão da movimentação").def("sysdate"),
            C("idPessoaSubstituto", tcInt, "ID do colaborador substituto"),
            C("informadoUsuario", tcChar, 1, NN, "Iformações de dias digitado pelo usuário").def("0"),
            C("molestiaGrave", tcChar, 1, "Movimentação refere-se a moléstia grave").def("0").chk("chk_pessoas_movto_molestiaGra").list(putSimNao),
            C("tipoAcidenteTransito", tcChar, 1, "Tipo de acidente de trânsito").chk("chk_pessoas_movto_tpAcidTrans").list(put_eSocial_tipo_acidente_transito),
            C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
            C("origem_cadastro", tcVarchar, 3, "Origem do cadastro"),
            C("cnpjCessaoRequisicao", tcVarchar, 14, "CNPJ do órgão/entidade para o qual o colaborador foi cedido/requisitado"),
            C("onusCessaoRequisicao", tcChar, 1, "Ônus da cessão/requisição").chk("chk_pessoas_movto_onus_cessao").list(Put_eSocial_onus_cessao),
            C("cnpjSindicato", tcVarchar, 14, "CNPJ do sindicato no qual o colaborador exercerá o mandato"),
            C("onusRemuneracao", tcChar, 1, "Ônus da remuneração").chk("chk_pessoas_movto_onusRemuner").list(Put_eSocial_onus_remuneracao),
            C("cnpjMandEletivo", tcVarchar, 14, "CNPJ do órgão no qual o trabalhador exercerá o mandato eletivo"),
            C("indRemunCargo", tcChar, 1, "Indicar se o servidor optou pela remuneração do cargo efetivo"),
            C("origemRetificacao", tcChar, 1, "Origem da retificação").chk("chk_pessoas_movto_oriAlteraca").list(Put_eSocial_origem_alteracao),
            C("tipoProcessoRetificacao", tcChar, 1, "Tipo de processo administrativo/judicial da retificação").chk("chk_pessoas_movto_tipoProcess").list(Put_eSocial_tipo_processo_2),
            C("numProcessoRetificacao", tcVarchar, 21, "Número do processo administrativo/judicial da retificação"),
            C("importado", tcChar, 1, NN, "Identificação de informação importada").def("0"),
            C("numero_processo", tcVarchar, 23, "número do processo do requerimento bolsa do trabalhador"),
            C("carga_horaria", tcInt, 3, "carga horária mínima do curso em horas"),
            C("percentual_carga", tcInt, 3, "percentual de cursos ou laboratórios"),
            C("integrado_layoff", tcChar, 1, NN, "Identificação de informação integrada para o LayOff").def("0"),
            C("data_exp_layoff", tcDate, "Data de Exportação do movimento para o Layoff"),
            C("dataAlteracao", tcTimeStamp, NN, "Data de alteração").def("NOW"),
        };
        // idMovimentacaoColetiva is nullable because a movement may be entered for one person
        // alone. codMovimentacao and codSituacao have separate keys, so each code is checked by
        // itself and not as a pair. idMovimentacaoOrigem carries no key, so the catalogue does not
        // guarantee that the movement it names still exists. Both person columns are indexed,
        // which supports searching by the absent employee as well as by the substitute.
        pessoas_movimentacoes = Tab(db, "pessoas_movimentacoes", "Colaboradores - Movimentações").campos(c).fk("idMovimentacaoColetiva", "pessoas_movimentacao_coletiva", "id").fk("idPessoa", "pessoas", "id").fk("idPessoaSubstituto", "pessoas", "id").fk("codMovimentacao", "tabela_movimentacoes", "codigo").fk("codSituacao", "tabela_situacoes", "codigo").fk("codCID", "tabela_cid", "codigo").idx("idPessoa", "idPessoapessoas_movimentac").idx("idPessoaSubstituto", "idPessoaSubstitutopessoas").log("pessoas_movimentacoe").add();
    }
    // pessoas_movimentacoes_anexos
    {
        // The file itself is stored in the row as a required blob, with its name, date and user
        // also NN, so an attachment cannot be saved first and filled in later. Queries that only
        // list attachments should name their columns, because selecting everything also loads the
        // file contents.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("idpessoas_movimentacoes", tcInt, NN, "ID da Movimentação Colaborador"),
            C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
            C("dataAnexo", tcDate, NN, "Data de inclusão"),
            C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
            C("arquivoAnexo", tcBlob, NN, "Arquivo"),
        };
        // The cascade removes the attachments together with their movement, so deleting a movement
        // also destroys its stored files. semLog() takes the place of a log name; in this method
        // only the two attachment tables use it, and both carry a blob.
        pessoas_movimentacoes_anexos = Tab(db, "pessoas_movimentacoes_anexos", "Tabela de dias Movimentação Colaborador em mês diferente de 30 dias e mês comercial").campos(c).fk("idpessoas_movimentacoes", "pessoas_movimentacoes", "ID", tfCascade).idx("idpessoas_movimentacoes", "idpessoas_movPessoas_movi").semLog().add();
    }
    // Filed under the health-and-safety module once it exists; before its own step runs it keeps the current one.
    db.setPosicaoModulo("SMT");
    // smt_estab_saude
    {
        // Declared in this method, although it belongs to another module, because
        // pessoas_atestados below needs it as a key target. codCNES is required and limited to 7
        // characters, so it must be stored without separators or padding.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codCNES", tcVarchar, 7, NN, "Código da unidade de atendimento"),
            C("nome", tcVarchar, 60, NN, "Nome da unidade de atendimento"),
            C("codMunicipio", tcVarchar, 6, "Cód município"),
            C("formaContato", tcVarchar, 100, "Forma de contato"),
            C("email", tcVarchar, 60, "Endereço eletrônico (e-mail)"),
        };
        // The numeric id is what certificates refer to, while the unique rule keeps one row for
        // each codCNES. An import should therefore look a unit up by its code and reuse the id,
        // since a second insert with the same code is rejected.
        smt_estab_saude = Tab(db, "smt_estab_saude", "Tabela de estabelecimentos de saúde").campos(c).fk("codMunicipio", "tabela_municipios", "codigo").unq("codCNES", "smt_estsau_codCNES").log("smt_cat_estsau").add();
    }
    // smt_tabela_lesoes
    {
        // nome is required but codigo is not, so an injury can be registered by name alone. Code
        // that matches on codigo has to allow for rows where it is NULL.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID lesão"),
            C("codigo", tcVarchar, 9, "Código da lesão"),
            C("nome", tcVarchar, 255, NN, "Nome lesão"),
        };
        // This is the last table placed under the "SMT" position. The unique rule stops two
        // injuries from sharing a code, and the generated id keeps references from certificates
        // intact if a code is corrected later.
        smt_tabela_lesoes = Tab(db, "smt_tabela_lesoes", "Tabela lesões").campos(c).unq("codigo", "smt_tables_codigo").log("smt_tabela_lesoes").add();
    }
    // The module position is state held by the database object and applies to the declarations
    // that follow it. Without this reset the certificate tables below would be declared under the
    // position chosen for the two health tables. Anything added for "SMT" has to go above this
    // line.
    db.setPosicaoModulo("RH");
    // pessoas_atestados
    {
        // A certificate can cover days or just hours, so qtdDias and qtdHoras are both optional,
        // as is dataFinal. A consultation lasting part of a day can fill qtdHoras and leave
        // qtdDias NULL, which is different from zero days. ocUF is checked against the same
        // putEstados list as end_uf in tabela_estabelecimentos_ensino; NULL passes a SQL check
        // constraint, so the list does not make the state mandatory.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("idPessoa", tcInt, NN, "Id colaborador"),
            C("dataInicial", tcDate, NN, "Dt inicial atestado"),
            C("dataFinal", tcDate, "Dt final atestado"),
            C("qtdHoras", tcDecimal, 9, 2, "Qtd. horas atestado"),
            C("localAtendimento", tcVarchar, 100, "Local atendimento atestado"),
            C("dataAtendimento", tcDate, "Dt atendimento atestado"),
            C("horaAtendimento", tcTime, "Hora atendimento atestado"),
            C("qtdDias", tcInt, "Qtd. dias atestado"),
            C("internacao", tcChar, 1, NN, "Houve internação atestado").def("0").chk("chk_pessoas_atest_interna").list(putSimNao),
            C("afastadoTrabalho", tcChar, 1, NN, "Houve afastamento atestado").def("0").chk("chk_pessoas_atest_AfastTrab").list(putSimNao),
            C("diagnostico", tcVarchar, 250, "Diagnóstico atestado"),
            C("codCid", tcVarchar, 4, "Cód CID atestado"),
            C("medico_nome", tcVarchar, 50, "Nome médico atestado"),
            C("medico_crm", tcVarchar, 10, "CRM médico atestado"),
            C("idMovimentacao", tcInt, "id movimentação"),
            C("idEstabSaude", tcInt, "ID do estabelecimento de saúde"),
            C("ocTipo", tcChar, 1, "Tipo do conselho"),
            C("ocUF", tcChar, 2, "Estado do conselho").chk("chk_pessoas_atest_ocUF").list(putEstados),
            C("idLesao", tcInt, "ID da natureza da lesão"),
            C("descLesao", tcVarchar, 200, "Descrição complementar da lesão"),
            C("observacao", tcVarchar, 255, "Observações"),
            C("importado", tcChar, 1, NN, "Identificação de informação importada").def("0"),
        };
        // Five keys meet here, which is why the table follows the movements, health units and
        // injuries. Only idPessoa is required, so a certificate may be entered before any leave
        // exists and linked afterwards. The key on idMovimentacao has no tfCascade: a certificate
        // is a record in its own right and is not declared to vanish with the movement. The index
        // on that column supports finding the certificates of one movement.
        pessoas_atestados = Tab(db, "pessoas_atestados", "Colaboradores - Atestados médicos").campos(c).fk("idPessoa", "pessoas", "id").fk("codCID", "tabela_cid", "codigo").fk("idMovimentacao", "pessoas_movimentacoes", "id").fk("idEstabSaude", "smt_estab_saude", "id").fk("idLesao", "smt_tabela_lesoes", "id").idx("idPessoa", "idPessoapessoas_atestados").idx("idMovimentacao", "idMovimentacaopessoas_ate").log("pessoas_atestados").add();
    }
    // pessoas_atestados_anexos
    {
        // The layout matches pessoas_movimentacoes_anexos apart from the parent column, so code
        // that handles attachments can treat both alike if it takes the table and parent column as
        // parameters. A change to the name or user size in one should be made in the other to keep
        // that true.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "id"),
            C("idpessoas_atestados", tcInt, NN, "id do atestado do Colaborador"),
            C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
            C("dataAnexo", tcDate, NN, "Data de inclusão"),
            C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
            C("arquivoAnexo", tcBlob, NN, "Arquivo"),
        };
        // Files follow their certificate through tfCascade. Since certificates are not cascaded
        // from movements, deleting a movement does not reach these files; only deleting the
        // certificate does.
        pessoas_atestados_anexos = Tab(db, "pessoas_atestados_anexos", "Tabela de anexos com os atestados dos colaboradores").campos(c).fk("idpessoas_atestados", "pessoas_atestados", "ID", tfCascade).semLog().add();
    }
    // pessoas_moviment_atestados
    {
        // This table lets one leave be backed by several certificates and one certificate serve
        // several leaves, which the single idMovimentacao column in pessoas_atestados cannot
        // express. A leave extended twice, with a new certificate each time, would have three rows
        // here: the first certificate and two more.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("idPessoaMovimentacao", tcInt, NN, "ID da movimentação do colaborador"),
            C("idPessoaAtestado", tcInt, NN, "ID do atestado médico do colaborador"),
        };
        // Both keys cascade, so deleting either the movement or the certificate removes the link
        // row but leaves the record on the other side in place. This link is independent of
        // pessoas_atestados.idMovimentacao: writing one does not fill in the other, and a query on
        // only one of them may miss certificates recorded through the other. It comes last because
        // both of its parents have to be declared first.
        pessoas_moviment_atestados = Tab(db, "pessoas_moviment_atestados", "Atestados médicos referentes aos afastamentos temporários dos colaboradores").campos(c).fk("idPessoaMovimentacao", "pessoas_movimentacoes", "id", tfCascade).fk("idPessoaAtestado", "pessoas_atestados", "id", tfCascade).log("pessoas_mov_atest").add();
    }
}
