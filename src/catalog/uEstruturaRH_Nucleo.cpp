// Core tables declared before the people table: holidays, functions, work schedules, lawsuits, companies, countries
// and tax allocations.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

// Fills the catalog held in fEstrutura with one table after another. Each block lays out its
// columns in a constant array, hands that array to a Tab chain that adds links, value rules and
// the log choice, and stores what add returns in a member of the class. Links name their targets
// by text, and a target built in this method comes before the tables that refer to it. Lawsuits
// and hierarchies refer to each other, so one of those links is attached once both exist. Other
// targets, such as usuarios, agencias and departamentos, are not built here.
void TEstruturaRH::montarNucleoFeriadosLotacoes()
{
    // fEstrutura is dereferenced at once, so it has to point to a live database object before this
    // method is called. Every block below works on that one object through db.
    TDatabase& db = *fEstrutura;
    // tabela_feriados
    {
        // The braces around each block let every table reuse the short name c for its own columns.
        // Because the array is static constexpr, whatever goes into a column entry, including
        // defaults and value lists, must be usable in a constant expression. An empty ano leaves
        // just a day and a month, such as 25 and 12, enough to describe a date that returns each
        // year. The city, state and union columns are optional too, so a holiday can be stored
        // without a local scope.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID feriado"),
            C("nome", tcVarchar, 50, NN, "Nome feriado"),
            C("dia", tcInt, NN, "Dia feriado"),
            C("mes", tcInt, NN, "Mes feriado"),
            C("ano", tcInt, "Ano feriado"),
            C("cidade", tcVarchar, 50, "Cidade feriado"),
            C("codMunicipio", tcVarchar, 6, "Cod município"),
            C("uf", tcChar, 2, "UF feriado").chk("chk_tabela_feriados_uf").list(putEstados),
            C("idSindicato", tcInt, "ID sindicato feriado"),
        };
        // The chain starts with campos and ends with add, whose result goes into the member; the
        // steps between them differ from table to table. Each chain that ends in add also picks
        // either log with a name or semLog, so a new table needs that choice made as well. Here
        // codMunicipio and the union id are optional links: an empty value refers to nothing,
        // while a filled one has to match a row in its target table.
        tabela_feriados = Tab(db, "tabela_feriados", "Tabela feriados").campos(c).fk("codMunicipio", "tabela_municipios", "codigo").fk("IdSindicato", "sindicatos", "ID").log("tabela_feriados").add();
    }
    // funcoes
    {
        // codigo is fixed-width text of 4. In a database that pads such columns, a code of 12 is
        // kept with two trailing blanks, which matters when it is compared with varchar text. The
        // status default of A has to be one of the values in putStatus, or rows that rely on the
        // default would break the check. Defaults are given as text even for numbers, as with the
        // 0 of esocial_status.
        static constexpr Col c[] = {
            C("codigo", tcChar, 4, NN, "Código da função"),
            C("codLegado", tcVarchar, 30, "Código legado eSocial da função"),
            C("nome", tcVarchar, 30, NN, "Nome da função"),
            C("idEscolaridadeMinima", tcInt, "ID escolaridade função"),
            C("descricao", tcText, "Descrição da função"),
            C("descricaoCompleta", tcText, "Descrição completa da função"),
            C("codNivelAlcadaPadrao", tcVarchar, 16, "Código de Alçada padrão"),
            C("descAtividades", tcText, "Descrição das atividades"),
            C("descResponsabilidades", tcText, "Descrição das responsabilidades"),
            C("status", tcChar, 1, NN, "Situação da Função").def("A").chk("chk_funcoes_status").list(putStatus),
            C("mesexperiencia", tcInt, "Exmperiência mínima (em meses)"),
            C("codFamilia", tcVarchar, 4, "Familia da Função"),
            C("numVagas", tcInt, "Número de vagas da Função"),
            C("qtdMinRegras", tcInt, "Quantidade mínima de regras"),
            C("codCBO", tcChar, 6, "Código do CBO"),
            C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
        };
        // The table is keyed by its own text code rather than by a generated number, so changing a
        // code affects whatever stores it. Both links are optional: a function may have no family
        // and no minimum schooling.
        funcoes = Tab(db, "funcoes", "Tabela funções").campos(c).pk("codigo").fk("codFamilia", "cs_familias_funcoes", "codigo").fk("idEscolaridadeMinima", "tabela_grauescolaridades", "ID").log("funcoes").add();
    }
    // horariotrabalho
    {
        // These are times of day with no date. A shift from 22:00 to 05:00 has a saida smaller
        // than its entrada, so code that computes its length must add 24 hours: 5 - 22 + 24 = 7.
        // ch_diaria and duracaoIntervalo use the same type for a duration. The numbered columns
        // give up to four entry and exit pairs, all optional, beside the single entrada and saida.
        // The NOW default of dataAlteracao applies when a row is inserted, so a later update has
        // to write the column itself.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID horário trab"),
            C("codLegado", tcVarchar, 30, "Código legado eSocial do horário"),
            C("entrada", tcTime, "Horário entrada"),
            C("saida", tcTime, "Horário saída"),
            C("interv_entrada", tcTime, "Hora entrada intervalo"),
            C("interv_saida", tcTime, "Hora saída intervalo"),
            C("ch_diaria", tcTime, "Carga horária diária"),
            C("horario", tcVarchar, 30, NN, "Descrição horário trab"),
            C("intervalo", tcVarchar, 30, "Desc Intervalo refeição"),
            C("descanso", tcVarchar, 25, "Desc descanso semanal"),
            C("complemento", tcVarchar, 30, "Complemento horário trab"),
            C("regimeRevezamento", tcVarchar, 30, "Revezamento horário trab"),
            C("entrada1", tcTime, "1ª Entrada"),
            C("saida1", tcTime, "1ª Saida"),
            C("entrada2", tcTime, "2ª Entrada"),
            C("saida2", tcTime, "2ª Saida"),
            C("entrada3", tcTime, "3ª Entrada"),
            C("saida3", tcTime, "3ª Saida"),
            C("entrada4", tcTime, "4ª Entrada"),
            C("saida4", tcTime, "4ª Saida"),
            C("intervalo1", tcChar, 1, "1º Intervalo"),
            C("intervalo2", tcChar, 1, "2º Intervalo"),
            C("intervalo3", tcChar, 1, "3º Intervalo"),
            C("duracaoIntervalo", tcTime, "Duração do intervalo"),
            C("horarioFolga", tcChar, 1, NN, "Tipo de horário").def("0").chk("chk_horariotrabalho_HoraFolga").list(putTipoHorario),
            C("tipoJornada", tcVarchar, 2, "Tipo de jornada"),
            C("descTipoJornada", tcChar, 50, "Descrição do tipo de jornada"),
            C("tipoIntervalo", tcChar, 1, "Tipo de intervalo").chk("chk_horariotrabalho_tpInter").list(putTiposIntervalo),
            C("status", tcChar, 1, NN, "Situação do horário").def("A").chk("chk_horariotrabalho_status").list(putStatus),
            C("flexibilidade", tcChar, 1, NN, "Permite Flexbilidade").def("0").chk("chk_horariotrabalho_flexib").list(putSimNao),
            C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
            C("dataAlteracao", tcTimeStamp, NN, "Data de alteração").def("NOW"),
        };
        // This is the one chain in the method that calls identificador, and it passes horario, the
        // required description, rather than the generated ID. Nothing in the chain makes horario
        // unique, so two schedules may carry the same description.
        HorarioTrabalho = Tab(db, "horariotrabalho", "Tabela horários trabalho").campos(c).log("horariotrabalho").identificador("horario").add();
    }
    // tabela_processos_judiciais
    {
        // codHierarquiaMatriz is 15 characters wide to hold a hierarquias codigo in full. The two
        // widths have to change together. The type and indicator columns name no value list here,
        // so the catalog does not restrict what they hold.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID do processo"),
            C("tipoProcesso", tcVarchar, 1, NN, "Tipo de processo"),
            C("numProcesso", tcVarchar, 21, NN, "Número do processo"),
            C("indDecisao", tcChar, 2, "Indicativo de decisão"),
            C("dataDecisao", tcDate, "Data da decisão"),
            C("indDeposito", tcChar, 1, "Indicativo de depósito do montante integral "),
            C("idVara", tcVarchar, 4, "Código de Identificação da Vara"),
            C("codMunicipio", tcVarchar, 6, "Código do município"),
            C("ufVara", tcChar, 2, "UF da Seção Judiciária"),
            C("indAutoria", tcChar, 1, "Indicativo de autoria"),
            C("codHierarquiaMatriz", tcVarchar, 15, "Código da hierarquia matriz"),
            C("indMateriaProcesso", tcVarchar, 2, "Indicativo da matéria do processo ou alvará judicial"),
            C("observacao", tcText, "Observações do processo"),
            C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
        };
        // codHierarquiaMatriz gets no link in this chain because hierarquias does not exist yet at
        // this point; the link follows right after the hierarquias block. The table has to come
        // first because both info_suspensao_exigibilidade and hierarquias refer to its id.
        tabela_processos_judiciais = Tab(db, "tabela_processos_judiciais", "Tabela de processos administrativos e judiciais").campos(c).fk("codMunicipio", "tabela_municipios", "codigo").semLog().add();
    }
    // info_suspensao_exigibilidade
    {
        // A suspension cannot stand alone: idProcesso is required, and one lawsuit may have
        // several suspension rows. indDeposito is checked against put_eSocial_sim_nao here, while
        // the column of the same name in the lawsuit table has no list. An empty indicator passes
        // an SQL check, so the lists limit filled values without making the column mandatory.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("idProcesso", tcInt, NN, "ID do Processo"),
            C("codSuspensao", tcVarchar, 14, "Código Suspensão"),
            C("indSuspensao", tcVarchar, 2, "Indicativo de Suspensão").chk("chk_adm_indsuspensao").list(put_eSocial_indicativo_suspensao_exigibilidade),
            C("dataDecisao", tcDate, "Data de decisão"),
            C("indDeposito", tcVarchar, 1, "Indicativo de depósito").chk("chk_adm_inddeposito").list(put_eSocial_sim_nao),
        };
        // tfCascade makes an operation on the parent lawsuit carry down to its suspension rows.
        // The link from lotacoes_processos to these rows does not pass that option, so consider
        // both levels before changing how lawsuits are removed. The log name is not the table
        // name, and whatever looks up this log has to use the spelling given here.
        info_suspensao_exigibilidade = Tab(db, "info_suspensao_exigibilidade", "Informações de suspensão de exigibilidade de tributos e FGTS").campos(c).fk("idProcesso", "tabela_processos_judiciais", "id", tfCascade).idx("idProcesso", "idProcessoInfoSuspExig").log("infomacao_susp_exig").add();
    }
    // kv9_siope_locais
    {
        // estado is required but names no value list, unlike the uf column of tabela_feriados and
        // end_uf of hierarquias, which are both checked against putEstados.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codigo", tcVarchar, 25, NN, "Código do local SIOPE"),
            C("nome", tcVarchar, 255, NN, "Nome do local SIOPE"),
            C("estado", tcChar, 2, NN, "Estado do código do local"),
        };
        // Rows are told apart by the generated id. The chain sets no uniqueness rule on codigo, so
        // a lookup by code should be ready for more than one match.
        kv9_siope_locais = Tab(db, "kv9_siope_locais", "Locais do SIOPE").campos(c).log("kv9_siope_locais").add();
    }
    // hierarquias
    {
        // Flags follow two conventions: those checked with putSimNao default to 0, while indEntEd
        // and indEtt use putSimNaoAlfa and default to N, so a comparison must use the right one.
        // The two numbers of a decimal are total digits and decimals: 6, 2 reaches 9999.99, and
        // fatorFAP with 7, 4 reaches 999.9999. Its default of 1.0000 is neutral, since a rate of
        // 2.00 times 1.0000 stays 2.00. Relief periods keep month and year apart, so compare years
        // first: 11/2023 precedes 2/2024 although 11 is greater than 2.
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 15, NN, "Cód empresa"),
            C("nome", tcVarchar, 115, NN, "Nome empresa (razão)"),
            C("idPessoa", tcInt, "ID pessoa responsável empresa"),
            C("end_logradouro", tcVarchar, 50, "Logradouro empresa"),
            C("end_complemento", tcVarchar, 50, "Complemento empresa"),
            C("end_cep", tcVarchar, 8, "CEP empresa"),
            C("end_numero", tcVarchar, 6, "Número empresa"),
            C("end_bairro", tcVarchar, 50, "Bairro empresa"),
            C("end_cidade", tcVarchar, 50, "Cidade empresa"),
            C("end_uf", tcChar, 2, "UF empresa").chk("chk_hierarquias_end_uf").list(putEstados),
            C("tipoInscricao", tcChar, 1, "Tipo inscrição empresa"),
            C("numInscricao", tcVarchar, 14, "Num Inscrição empresa"),
            C("numInscricaoCEI", tcVarchar, 12, "Num Inscrição CEI da empresa"),
            C("codNaturezaJuridica", tcVarchar, 5, "Código da Natureza Jurídica"),
            C("codMunicipio", tcVarchar, 6, "Cód município empresa"),
            C("codAtividadeEconomica", tcVarchar, 7, "Cód CNAE empresa"),
            C("optanteSimples", tcChar, 1, NN, "Cód opção SIMPLES empresa").def("1").chk("chk_hierarquias_optanteSim").list(putOpcaoSimples),
            C("microEmpresa", tcChar, 1, NN, "Micro empresa").def("0").chk("chk_hierarquias_microEmpresa").list(putSimNao),
            C("pequenoPorte", tcChar, 1, NN, "Empresa peq porte").def("0").chk("chk_hierarquias_pequenoPorte").list(putSimNao),
            C("nomeResponsavel", tcVarchar, 70, "Nome do responsável na empresa"),
            C("cpfResponsavel", tcVarchar, 11, "CPF do responsável na empresa"),
            C("fone_ddd", tcChar, 2, "DDD empresa"),
            C("fone_numero", tcVarchar, 9, "Fone empresa"),
            C("email", tcVarchar, 60, "E-mail empresa"),
            C("aliquotaRat", tcDecimal, 6, 2, "Alíquota RAT empresa").def("0.00"),
            C("fatorFAP", tcDecimal, 7, 4, NN, "Fator FAP sobre o RAT").def("1.0000"),
            C("aliquotaPrevEmpresa", tcDecimal, 6, 2, "Alíquota prev. empresa").def("0.00"),
            C("aliquotaOutEntidades", tcDecimal, 6, 2, "Alíquota out. entidades").def("0.00"),
            C("aliquotaOutEntTransp", tcDecimal, 6, 2, "Alíquota out. entidades transportadora").def("0.00"),
            C("aliquotaPis", tcDecimal, 6, 2, "Alíquota PIS").def("0.00"),
            C("ratAgNocivo15anos", tcDecimal, 6, 2, "Aposentadoria 15 anos").def("0.00"),
            C("ratAgNocivo20anos", tcDecimal, 6, 2, "Aposentadoria 20 anos").def("0.00"),
            C("ratAgNocivo25anos", tcDecimal, 6, 2, "Aposentadoria 25 anos").def("0.00"),
            C("aliquotaValorCooperativa", tcDecimal, 6, 2, "Alíquota de valores pagos às cooperativas").def("0.00"),
            C("aliquotaProducao", tcDecimal, 6, 2, "Alíquota de comercialiação de produção").def("0.00"),
            C("aliquotaDesportivoPatrocinio", tcDecimal, 6, 2, "Alíquota de eventos desportivo/patrocínio").def("0.00"),
            C("aliquotaAdicCooperativa15", tcDecimal, 6, 2, "Alíquota Adicional Aposentadoria - 15 anos").def("0.00"),
            C("aliquotaAdicCooperativa20", tcDecimal, 6, 2, "Alíquota Adicional Aposentadoria - 20 anos").def("0.00"),
            C("aliquotaAdicCooperativa25", tcDecimal, 6, 2, "Alíquota Adicional Aposentadoria - 25 anos").def("0.00"),
            C("codCentralizacao", tcChar, 1, "Cód centralização empresa").def("0").chk("chk_hierarquias_codCentral").list(putSefipOpcaoCentralizacao),
            C("codFPAS", tcVarchar, 3, "Cód FPAS empresa"),
            C("codOutrasEntidades", tcVarchar, 4, "Cód outras entidades"),
            C("codPagamentoGPS", tcVarchar, 4, "Cód pgto GPS empresa").chk("chk_hierarquias_codPagtoGPS").list(putSefipCodigoPagamento),
            C("isencaoFilantropia", tcDecimal, 6, 2, "% isenção filantropia").def("0.00"),
            C("idAgencia", tcInt, "ID agência empresa"),
            C("conta_numero", tcVarchar, 10, "Núm conta empresa"),
            C("conta_dv", tcChar, 1, "DV conta empresa"),
            C("nomeFantasia", tcVarchar, 50, "Nome empresa (fantasia)"),
            C("fax_ddd", tcChar, 2, "DDD fax empresa"),
            C("fax_numero", tcVarchar, 9, "Número fax empresa"),
            C("inscricaoEstadual", tcVarchar, 15, "Inscrição estadual empresa"),
            C("dataEncerramento", tcDate, "Data de encerramento das atividades"),
            C("numProprietarios", tcInt, "Número de proprietários").def("0"),
            C("participaPat", tcChar, 1, NN, "Participação no PAT").def("0").chk("chk_hierarquias_participaPat").list(putSimNao),
            C("prevFaturamento", tcChar, 1, NN, "Previdência empresa em cima do faturamento").def("0").chk("chk_hierarquias_prevFatura").list(putSimNao),
            C("aliquotaFaturamento", tcDecimal, 6, 2, "% sobre o faturamento (previdência empresa)").def("0.00"),
            C("codAtividadeEconomica_sefip", tcVarchar, 14, "Cód CNAE SEFIP"),
            C("classificacaoTributaria", tcVarchar, 2, "Classificação Tributária").chk("chk_hierarquias_classTrib").list(putClassificacaoTributaria),
            C("indCooperativa", tcVarchar, 1, "Identifica se a empresa é uma cooperativa").chk("chk_hierarquias_indCooper").list(putIndCooperativa),
            C("indConstrutora", tcVarchar, 1, "Identifica se a empresa é uma construtora").def("0").chk("chk_hierarquias_indConstru").list(putSimNao),
            C("idProcessoRAT", tcInt, "Identificação do processo judicial/administrativo que altera a alíquota do RAT"),
            C("idProcessoFAP", tcInt, "Identificação do processo judicial/administrativo que altera a alíquota do FAP"),
            C("isencao_Ministerio", tcVarchar, 8, "Identifica Ministério/Lei que concedeu certificado de isenção").chk("chk_hierarquias_isencao_Minist").list(putLeiMinisterioIsencao),
            C("isencao_Certificado", tcVarchar, 40, "Identifica o numero da certificado de isenção"),
            C("isencao_Data", tcDate, "Data de emissão certificado/publicação da lei de isenção"),
            C("isencao_Vencimento", tcDate, "Data de vencimento da certificado/publicação da lei de isenção"),
            C("isencao_NumProtocolo", tcVarchar, 40, "Identifica o numero do protocolo do pedido de renovação"),
            C("isencao_DataProtocolo", tcDate, "Data de vencimento da certificado/publicação da lei de isenção"),
            C("isencao_DataDOU", tcDate, "Data de publicação no diário oficial da união"),
            C("isencao_PagDOU", tcVarchar, 5, "Identifica página do DOU referente à publicação"),
            C("conta_tipo", tcVarchar, 1, "Identifica o tipo da conta bancária").chk("chk_hierarquias_conta_tipo").list(putTipoContaFgts),
            C("indAcordoIsencaoMulta", tcChar, 1, NN, "Existência de acordo internacional para isenção de multa").def("0").chk("chk_hierarquias_indAcoIseMul").list(putSimNao),
            C("indSocioOstensivo", tcChar, 1, NN, "Declarante sócio ostensivo em sociedade em conta de participação").def("0").chk("chk_hierarquias_indSocioOst").list(putSimNao),
            C("indSituacaoEspecial", tcChar, 1, "Situação Especial ").chk("chk_hierarquias_indSitEsp").list(PutSituacaoEspecialCNPJ),
            C("codSREP", tcChar, 2, "Sistema de controle de ponto eletrônico").chk("chk_hierarquias_codSREP").list(putSistemaPontoEletronicoCheck),
            C("codSIAFI", tcVarchar, 6, "Código do Sistema Integrado de Administração Financeira"),
            C("tipoEsfera", tcChar, 1, "Definição da Esfera").chk("chk_hierarquias_tipoEsfera").list(PutEsferaHierarquia),
            C("tipoPoder", tcChar, 1, "Definição do Poder").chk("chk_hierarquias_tipoPoder").list(PutPoderHierarquia),
            C("tipoEntidade", tcChar, 2, "Definição da Entidade").chk("chk_hierarquias_tpEnt").list(PutEntidadeHierarquia),
            C("regimeProprioPrevidencia", tcChar, 1, "Possui Regime Próprio de Previdência").def("0").chk("chk_hierarquias_regProPre").list(putSimNao),
            C("cert", tcBlob, "Arquivo do certificado digital"),
            C("cert_cnpj", tcVarchar, 14, "CNPJ do certificado digital"),
            C("cert_numeroserie", tcVarchar, 50, "Número de série do certificado digital"),
            C("cert_caminho", tcVarchar, 80, "Caminho do certificado digital"),
            C("cert_senha", tcVarchar, 50, "Senha do certificado digital"),
            C("cert_valido", tcInt, NN, "Status do certificado digital").def("0"),
            C("cert_razaoSocial", tcVarchar, 80, "Razao Social do certificado digital"),
            C("cert_validade", tcDate, "Data de validade do certificado digital"),
            C("indenteducativa", tcChar, 1, "Indicativo de entidade educativa"),
            C("indemptrabalhotemp", tcChar, 1, "Indicativo de empresa de trabalho temporário"),
            C("numeroregett", tcVarchar, 30, "Número do registro da empresa de trabalho temporário"),
            C("entefederativo", tcChar, 1, "Informação se o órgão público é o ente federativo responsável").def("N"),
            C("cnpjentefederativo", tcChar, 14, "Informação o cnpj do ente federativo responsável"),
            C("nomeentefederativo", tcVarchar, 70, "Nome do ente federativo"),
            C("ufentefederativo", tcChar, 2, "UF do ente federativo"),
            C("codmunentefederativo", tcChar, 7, "Código do município do ente federativo"),
            C("podersubteto", tcInt, "Código do poder que se refere ao subteto do órgão público"),
            C("valorsubteto", tcDecimal, 13, 2, "Valor do subteto para órgão público"),
            C("esocial_status", tcInt, NN, "Status do eSocial").def("0"),
            C("indEntEd", tcChar, 1, "Indicativo de entidade educativa sem fins lucrativos").def("N").chk("chk_indEntEd").list(putSimNaoAlfa),
            C("indEtt", tcChar, 1, "Indicativo de Empresa de Trabalho Temporário (Lei n° 6.019/1974)").def("N").chk("chk_indEtt").list(putSimNaoAlfa),
            C("nrRegEtt", tcInt, "Número do registro da Empresa de Trabalho Temporário no Ministério do Trabalho"),
            C("iniCompSemMovimento", tcVarchar, 6, "Competência a partir da qual não houve movimento"),
            C("data_Transf11096", tcDate, "Data da transformação em sociedade de fins lucrativos - Lei 11.096/2005"),
            C("indTribFolhaPisCofins", tcChar, 1, "Indicador de tributação sobre a folha de pagamento - PIS e COFINS"),
            C("indDesoneracao", tcVarchar, 1, "indicativo de desoneração da folha"),
            C("mesInicioDesoneracao", tcInt, "Mês início da desoneração").chk("chk_hierarquias_mesIniDes").list(putMeses),
            C("anoInicioDesoneracao", tcInt, "Ano início da desoneração"),
            C("mesFimDesoneracao", tcInt, "Mês fim da desoneração").chk("chk_hierarquias_mesFimDes").list(putMeses),
            C("anoFimDesoneracao", tcInt, "Ano fim da desoneração"),
            C("faseamento", tcChar, 1, "Fase de implantação do eSocial").chk("chk_hierarq_faseamento").list(PutAdesaoEmpregador),
            C("aliqPrevEmpresaRural", tcDecimal, 6, 2, "Alíquota prev. empresa (Ativ. Rural)"),
            C("indEscrituracao", tcChar, 1, "Indicativo de empresa obrigada a fazer ECD").def("0").chk("chk_hier_indescrituracao").list(put_indEscrituracao),
            C("protEnvioProdRestrita", tcVarchar, 40, "Protocolo de envio da produção restrita"),
            C("proxConsultaProdRestrita", tcTimeStamp, "Próxima consulta da produção restrita"),
            C("opcaoContribPrevRural", tcChar, 1, "Opção de tributação da contribuição previdenciária (produtor rural)"),
            C("intOnlineMrv", tcChar, 1, "Integração online com o Morvanta"),
            C("ctb_codEmpresa", tcVarchar, 3, "Cód empresa(Integração)"),
            C("ctb_codFilial", tcVarchar, 3, "Cód filial(Integração)"),
            C("ctb_codUnidade", tcVarchar, 3, "Cód unidade negócio(Integração contábil)"),
            C("fin_codUnidadeOrigem", tcVarchar, 3, "Cód unidade origem(Integração financeira)"),
            C("gatec_codEmpresa", tcChar, 2, "Cód empresa GAtec"),
            C("prev_codpatrocinadora", tcVarchar, 4, "Cód Patrocinadora na PETROS"),
            C("homologNet_inscricaoSindical", tcVarchar, 14, "HomologNet - Inscrição sindical"),
            C("homologNet_codigoSindical", tcVarchar, 15, "HomologNet - Código sindical"),
            C("homologNet_tipoInscTomador", tcChar, 1, "HomologNet - Tipo inscrição tomador"),
            C("homologNet_inscricaoTomador", tcVarchar, 14, "HomologNet - Tipo inscrição tomador"),
            C("eSocialUnificado", tcChar, 1, NN, "Identificação de eSocial centralizado pelo esquema principal").def("0"),
            C("esquemaPrincipal", tcVarchar, 30, "Esquema principal para envio centralizado eSocial"),
            C("codigoUG", tcVarchar, 10, "Código da Unidade Gestora"),
        };
        // idProcessoRAT and idProcessoFAP are separate links to the same lawsuit table, so one
        // company may cite two different cases, the same case twice or none. codmunentefederativo
        // has 7 characters against the 6 of codMunicipio, so its value does not fit there
        // unchanged, and it has no link. Check names in this method stay within 30 characters:
        // chk_hierarquias_ plus the full indAcordoIsencaoMulta would take 16 + 21 = 37, while the
        // shortened indAcoIseMul gives 16 + 12 = 28.
        hierarquias = Tab(db, "hierarquias", "Tabela hierarquias (empresas)").campos(c).pk("codigo").fk("codMunicipio", "tabela_municipios", "codigo").fk("idAgencia", "agencias", "ID").fk("idProcessoRAT", "tabela_processos_judiciais", "id").fk("idProcessoFAP", "tabela_processos_judiciais", "id").log("hierarquias").add();
    }
    // Closes the circle between the two tables. hierarquias already refers to lawsuits through
    // idProcessoRAT and idProcessoFAP, so neither table could be declared with all its links in
    // place before the other. The existing table is fetched by name and extended, without campos
    // or add because it is already in the catalog. Moving this line above either block would leave
    // one side of the link undeclared, and renaming the lawsuit table means changing the text used
    // here as well.
    Tab(db, db.getTabela("tabela_processos_judiciais")).fk("codHierarquiaMatriz", "hierarquias", "codigo");
    // hierarquias_logomarcas
    {
        // logomarca is optional, so a row may exist for a hierarchy with no image stored in it. A
        // reader has to handle both a missing row and an empty image.
        static constexpr Col c[] = {
            C("codHierarquia", tcVarchar, 15, NN, "Código da hierarquia"),
            C("logomarca", tcBlob, "Logomarca"),
        };
        // codHierarquia is the key and also the link to hierarquias, so a company has at most one
        // row here. Saving a new logo for a company that has one means updating its row, not
        // inserting another.
        hierarquias_logomarcas = Tab(db, "hierarquias_logomarcas", "Tabela de logomarca(s) da(s) hierarquia(s)").campos(c).pk("codHierarquia").fk("codHierarquia", "hierarquias", "codigo").semLog().add();
    }
    // unidades_negocio
    {
        // status has a value list but no default, unlike status in funcoes and horariotrabalho.
        // Code that inserts a business unit has to supply a value from putStatus itself.
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 8, NN, "Código"),
            C("nome", tcVarchar, 50, NN, "Nome do negócio"),
            C("status", tcChar, 1, NN, "Status").chk("chk_unidades_negocio_status").list(putStatus),
        };
        // The text code is the key and there is no generated id, so other data can refer to a
        // business unit just by its code of up to 8 characters.
        unidades_negocio = Tab(db, "unidades_negocio", "Unidades de negócios da empresa").campos(c).pk("codigo").log("unidades_negocio").add();
    }
    // orgao_origem
    {
        // The registration is split into a type and a number, and the number alone does not say
        // what kind it is. Both are optional, and nothing here forces them to be filled together.
        static constexpr Col c[] = {
            C("codigo", tcChar, 4, NN, "Código"),
            C("nome", tcVarchar, 50, NN, "Nome"),
            C("tipoInscricao", tcChar, 1, "Tipo inscrição empresa"),
            C("numInscricao", tcVarchar, 14, "Numero Inscrição empresa"),
            C("codUnidadeGestora", tcChar, 6, "Código da unidade gestora TCE"),
        };
        // The chain declares no links, so this block does not depend on the order of the others in
        // the method. Rows are keyed by the 4-character codigo.
        orgao_origem = Tab(db, "orgao_origem", "Órgão de origem").campos(c).pk("codigo").log("orgao_origem").add();
    }
    // tabela_paises
    {
        // One country carries a separate code for each outside use, and each may be empty.
        // cod_rais is 2 characters wide while the eSocial and NIS codes have 3, so the codes are
        // not interchangeable: a 3-character code would not fit in cod_rais.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "Identificação única do registro"),
            C("nome", tcVarchar, 50, NN, "Descrição do país"),
            C("cod_eSocial", tcVarchar, 3, "Código ESocial do país"),
            C("cod_nis", tcVarchar, 3, "Código NIS do país"),
            C("cod_rais", tcVarchar, 2, "Código RAIS do país"),
            C("siglaPetros", tcVarchar, 3, "Sigla relatório PETROS"),
        };
        // Nothing in this method links to this table, and its chain keeps no log. The country
        // codes have no uniqueness rule, so a lookup by cod_eSocial, for instance, is not
        // guaranteed a single row by the catalog.
        tabela_paises = Tab(db, "tabela_paises", "Tabela de países").campos(c).semLog().add();
    }
    // carreiras_publicas
    {
        // The law columns are optional, so a career can be recorded before its law is known.
        // tipoSituacaoGerada may stay empty too; once filled, it has to be a value from
        // PutSituacaoGeradaLeiCargo.
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 4, NN, "Código da Carreira"),
            C("codLegado", tcVarchar, 30, "Código legado eSocial da carreira"),
            C("nome", tcVarchar, 30, NN, "Descrição do carreira"),
            C("numeroLei", tcVarchar, 12, "Número da Lei"),
            C("dataLei", tcDate, "Data da Lei"),
            C("tipoSituacaoGerada", tcChar, 1, "Situação gerada pela Lei").chk("chk_carreira_publica_sitGerada").list(PutSituacaoGeradaLeiCargo),
            C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
        };
        // The check name uses the singular carreira_publica and so comes to exactly 30 characters;
        // with the plural table name it would be 32. Keep that in mind when naming another check
        // for this table.
        carreiras_publicas = Tab(db, "carreiras_publicas", "Tabela de Carreiras Públicas").campos(c).pk("codigo").log("carreiras_publicas").add();
    }
    // forma_ingressao
    {
        // codigo is entered by the user of the table rather than generated, so an insert has to
        // bring a code of up to 4 characters that is not yet in use.
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 4, NN, "Código da FormaIngressao"),
            C("nome", tcVarchar, 50, NN, "Descrição do FormaIngressao"),
        };
        // Keyed by codigo. The name has no uniqueness rule, so two codes may share the same
        // description.
        forma_ingressao = Tab(db, "forma_ingressao", "Tabela forma de ingressao").campos(c).pk("codigo").log("forma_ingressao").add();
    }
    // ged
    {
        // A document is read-only unless the insert says otherwise, since apenasLeitura defaults
        // to 1. disponibilidade has neither a default nor a value list, so the inserting code has
        // to choose its value. User and group are both required, which means a document cannot be
        // stored for a user without also naming a group.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("descricao", tcVarchar, 50, NN, "Descrição"),
            C("dataInclusao", tcTimeStamp, NN, "Data de inclusão").def("NOW"),
            C("disponibilidade", tcChar, 1, NN, "Disponibilidade"),
            C("apenasLeitura", tcChar, 1, NN, "Apenas leitura").def("1"),
            C("idUsuario", tcInt, NN, "ID usuário"),
            C("idGrupoUsuario", tcInt, NN, "ID do grupo de usuários"),
        };
        // Both links are plain, without tfCascade. This block has to stay ahead of ged_anexos,
        // whose rows point to the id created here.
        ged = Tab(db, "ged", "GED - Gestão Eletrônica de Documentos").campos(c).fk("idUsuario", "usuarios", "id").fk("idGrupoUsuario", "grupos_usuario", "id").log("ged").add();
    }
    // ged_anexos
    {
        // The file content is required, so an attachment cannot be saved first and filled in
        // later. nomeAnexo holds 50 characters here against 100 in pessoas_anexos, so a name
        // accepted there may be too long for this table.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("idGED", tcInt, NN, "ID do documento"),
            C("dataInclusao", tcTimeStamp, NN, "Data de inclusão").def("NOW"),
            C("nomeAnexo", tcVarchar, 50, NN, "Nome do arquivo"),
            C("arquivoAnexo", tcBlob, NN, "Arquivo"),
        };
        // The link to ged does not pass tfCascade, unlike the person attachments in
        // pessoas_anexos. Do not count on the attachments going away with their document; code
        // that deletes a document has to deal with these rows first.
        ged_anexos = Tab(db, "ged_anexos", "GED - Gestão Eletrônica de Documentos (Anexos)").campos(c).fk("idGED", "ged", "id").log("ged_anexos").add();
    }
    // ged_usuarios
    {
        // Each row pairs one document with one user, so giving three users access to a document
        // takes three rows.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("idGED", tcInt, NN, "ID do GED"),
            C("idUsuario", tcInt, NN, "ID do usuário"),
        };
        // The chain sets no uniqueness rule on the document and user pair, so the same pair may
        // appear twice. Code that counts users with access should count distinct ones.
        ged_usuarios = Tab(db, "ged_usuarios", "Tabela usuários com acesso ao GED").campos(c).fk("idUsuario", "usuarios", "id").log("ged_usuarios").add();
    }
    // hierarquias_rpps
    {
        // Ceiling and age of majority are each stored three times, once per branch of government,
        // so a reader has to pick the column that matches the branch. The percentages are 5, 2
        // decimals: 14.25 is stored exactly and the largest value is 999.99. They are optional,
        // and an empty percentage is not the same as 0.00.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codHierarquia", tcVarchar, 15, NN, "Código da hierarquia"),
            C("tpPublicoAlvo", tcChar, 1, NN, "Público alvo").chk("chk_hierarquias_rpps_tpPubAlv").list(PutPublicoAlvoRPPS),
            C("descSeguradoDif", tcChar, 50, "Informações referentes a lei para enquadramento dos segurados diferenciados"),
            C("percSegurado", tcDecimal, 5, 2, "Percentual de alíquota de contribuição do segurado ou beneficiário para o RPPS"),
            C("percEnte", tcDecimal, 5, 2, "Percentual de alíquota de contribuição normal do Ente Federativo para o RPPS"),
            C("percSuplementar", tcDecimal, 5, 2, "Percentual de alíquota de contribuição suplementar do Ente Federativo para o RPPS"),
            C("valExecutivo", tcDecimal, 14, 2, "Valor do subteto do Ente Federativo (Executivo)"),
            C("valLegislativo", tcDecimal, 14, 2, "Valor do subteto do Ente Federativo (Legislativo)"),
            C("valJudiciario", tcDecimal, 14, 2, "Valor do subteto do Ente Federativo (Judiciário)"),
            C("maiorIdadeExec", tcInt, 2, "Idade correspondente a maioridade dos dependentes para o Ente Federativo (Executivo)"),
            C("maiorIdadeLegis", tcInt, 2, "Idade correspondente a maioridade dos dependentes para o Ente Federativo (Legislativo)"),
            C("maiorIdadeJudic", tcInt, 2, "Idade correspondente a maioridade dos dependentes para o Ente Federativo (Judiciário)"),
        };
        // Rows have their own id and codHierarquia is a plain link, so one hierarchy may have
        // several rows, for example one for each tpPublicoAlvo. Nothing prevents two rows with the
        // same audience, so a reader should not assume a single match.
        hierarquias_rpps = Tab(db, "hierarquias_rpps", "Hierarquias RPPS").campos(c).fk("codHierarquia", "hierarquias", "codigo").log("hierarquias_rpps").add();
    }
    // lotacoes_tributarias
    {
        // Three registrations sit side by side, each as a type and a number: the allocation's own,
        // the contractor's in the ctt columns and the owner's in the prop columns. Keep each
        // number with its own type. fpas is required while the third-party codes are optional. No
        // column in this table names a value list, so tipo, the registration types and end_uf are
        // not restricted by the catalog.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codHierarquia", tcVarchar, 15, NN, "Código da hierarquia"),
            C("codigo", tcVarchar, 13, NN, "Código da lotação"),
            C("codLegado", tcVarchar, 30, "Código legado eSocial da lotação"),
            C("nome", tcVarchar, 50, NN, "Nome da lotação"),
            C("tipo", tcVarchar, 2, NN, "Tipo da lotação"),
            C("tipoInscricao", tcVarchar, 1, "Tipo de inscrição da lotação"),
            C("numInscricao", tcVarchar, 14, "Nº de inscrição da lotação"),
            C("fpas", tcVarchar, 3, NN, "Fundo da Previdência e Assistência Social"),
            C("codTerceiros", tcVarchar, 4, "Código combinado dos terceiros"),
            C("codTercSusp", tcVarchar, 4, "Código combinado dos terceiros com recolhimento suspenso"),
            C("cttTpInscricao", tcVarchar, 1, "Tipo de inscrição do contratante"),
            C("cttNumInscricao", tcVarchar, 14, "Nº de inscrição do contratante"),
            C("propTpInscricao", tcVarchar, 1, "Tipo de inscrição do proprietário do CNO"),
            C("propNumInscricao", tcVarchar, 14, "Nº de inscrição do proprietário do CNO"),
            C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
            C("numCei", tcVarchar, 14, "Nº do CEI"),
            C("razaoSocial", tcVarchar, 50, "Razão social do tomador/obra associado à lotação"),
            C("end_tipoLogradouro", tcVarchar, 4, "Endereço - Tipo Logradouro"),
            C("end_logradouro", tcVarchar, 50, "Endereço - Logradouro associado a lotação"),
            C("end_complemento", tcVarchar, 50, "Endereço - Complemento associado a lotação"),
            C("end_cep", tcVarchar, 8, "Endereço - CEP associado a lotação"),
            C("end_numero", tcVarchar, 6, "Endereço - Número associado a lotação"),
            C("end_bairro", tcVarchar, 50, "Endereço - Bairro associado a lotação"),
            C("end_cidade", tcVarchar, 50, "Endereço - Cidade associado a lotação"),
            C("end_uf", tcChar, 2, "Endereço - UF associado a lotação"),
            C("codMunicipio", tcVarchar, 6, "Código do município associado a lotação"),
            C("codPagamentoGPS", tcVarchar, 4, "Código de pagamento da GPS associado a lotação"),
            C("codRecolhimento", tcVarchar, 3, "Código de recolhimento associado a lotação"),
            C("codAtividadeEconomica", tcVarchar, 7, "Código da atividade econômica"),
        };
        // A code must be unique within its hierarchy, not across the table: code 001 may exist
        // under hierarchy 01 and again under 02, but not twice under 01. A lookup by codigo
        // therefore also needs codHierarquia. Other tables avoid the pair and store the generated
        // id as idLotacao. codMunicipio has no link here, unlike the column of that name in
        // hierarquias.
        lotacoes_tributarias = Tab(db, "lotacoes_tributarias", "Tabela de lotações tributárias").campos(c).fk("codHierarquia", "hierarquias", "codigo").unq("codHierarquia, codigo").log("lotacoes_tributarias").add();
    }
    // lotacoes_processos
    {
        // idProcInfo points to a suspension row, not to the lawsuit itself. To reach the lawsuit,
        // follow idProcInfo to info_suspensao_exigibilidade and from there idProcesso.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Identificação única do registro"),
            C("idLotacao", tcInt, NN, "ID da lotação tributária"),
            C("codTerceiros", tcVarchar, 4, NN, "Código de Terceiros"),
            C("idProcInfo", tcInt, NN, "ID da informação de suspensão do processo judicial"),
        };
        // The table is named lotacoes_processos although the member is
        // lotacoes_tributarias_processos, so lookups by text need the shorter name. The three
        // columns are unique together: allocation 5 with code 0001 and suspension 9 may appear
        // once, while the same allocation and code with suspension 10 is another valid row. Both
        // linked tables are built above, and this block has to stay below them.
        lotacoes_tributarias_processos = Tab(db, "lotacoes_processos", "Tabela dos processos das lotações tributárias").campos(c).fk("idLotacao", "lotacoes_tributarias", "id").fk("idProcInfo", "info_suspensao_exigibilidade", "id").unq("idLotacao, codTerceiros, idProcInfo").log("lotacoes_processos").add();
    }
    // departamentos_lotacoes
    {
        // This table says which tax allocation a department uses within a hierarchy. idLotacao is
        // required, so a department without an allocation has no row here instead of a row with an
        // empty value.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Identificação única do registro"),
            C("codHierarquia", tcVarchar, 30, NN, "Código da hierarquia"),
            C("codDepartamento", tcVarchar, 13, NN, "Código do departamento"),
            C("idLotacao", tcInt, NN, "ID da lotação tributária"),
        };
        // Of the tables with a generated id in this method, this is the one that also names its
        // key, and that key is the hierarchy and department pair. A department thus has one
        // allocation per hierarchy: if 01 and 0010 already point to allocation 5, moving them to 6
        // means updating that row, since a second one would repeat the key. The log name is
        // shortened to 15 characters from the 22 of the table name; no log name in this method is
        // longer than 20.
        departamentos_lotacoes = Tab(db, "departamentos_lotacoes", "Tabela lotações por departamentos").campos(c).pk("codHierarquia, codDepartamento").fk("codHierarquia", "hierarquias", "codigo").fk("codDepartamento", "departamentos", "codigo").fk("idLotacao", "lotacoes_tributarias", "id").log("depart_lotacoes").add();
    }
}
