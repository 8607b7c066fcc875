// Questionnaire answers, salary tables and their steps, salary batches, e-mail and processing control.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

// Declares further tables in the same catalogue object: questionnaire answers, salary tables with
// their steps, salary and working-time batches with their items, billing, e-mail, portal login
// support, processing control and transfers. Each block passes a constant column array through a
// Tab chain that ends in add(), and all results but one are kept in members. Parents come before
// the tables that refer to them: salary table before steps, batch before items. Items hold old and
// new values side by side, so a change can be traced per person. Tables marked semLog hold
// short-lived or control data; the others name a log.
void TEstruturaRH::montarEstrutura2()
{
    // As in the other builders, fEstrutura must already point to a catalogue when this runs.
    TDatabase& db = *fEstrutura;
    // quest_respostas
    {
        // Number, objective option, open text and multiple-choice option each have their own
        // nullable column, so one table holds answers of every kind. Nothing here demands that
        // exactly one be filled; a reader has to know the kind of question to pick the column.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Id"),
            C("idPergunta", tcInt, NN, "Id da pergunta"),
            C("idMatriz", tcInt, NN, "Id da matriz"),
            C("valor", tcDecimal, 13, 2, "Valor"),
            C("idOpcObjetiva", tcInt, "Id Perg Objetiva"),
            C("aberta", tcText, "Aberta"),
            C("idOpcMultipla", tcInt, "Id Perg Mult Escolha"),
        };
        // The question, matrix and option ids have no foreign keys, so deleting a question is
        // neither blocked by its answers nor passed on to them.
        quest_respostas = Tab(db, "quest_respostas", "Questionários - Modelo de Respostas").campos(c).log("quest_respostas").add();
    }
    // cs_tabela_salarios
    {
        // Flags here use two codings: aplicavel_a_todas takes letters and starts at "S", while
        // other tables use "0" with putSimNao. status, tipoSalario and the two automatic-promotion
        // flags are NN without a default, so each insert must supply them. numMaxSteps has no
        // upper check, yet the steps table below offers only 20 value columns.
        static constexpr Col c[] = {
            C("codigo", tcChar, 4, NN, "Código"),
            C("nome", tcVarchar, 70, NN, "Nome da tabela salarial"),
            C("status", tcChar, 1, NN, "Status da tabela").chk("chk_cs_tbl_sal_status").list(putStatus),
            C("codHierarquia", tcVarchar, 15, "Código da Hierarquia"),
            C("cidade", tcVarchar, 25, "Cidade"),
            C("uf", tcChar, 2, "Estado").chk("chk_cs_tbl_sal_uf").list(putEstados),
            C("promocao_hor_numMeses", tcInt, "Promoção horizontal por meses"),
            C("promocao_ver_numMeses", tcInt, "Promoção vertical por meses"),
            C("promocao_hor_automatica", tcChar, 1, NN, "Promoção horizontal automática"),
            C("promocao_ver_automatica", tcChar, 1, NN, "Promoção vertical automática"),
            C("aplicavel_a_todas", tcChar, 1, NN, "Aplicável à todas as alterações").def("S").chk("chk_cs_tbl_sal_apli_a_todas").list(putSimNaoAlfa),
            C("numMaxSteps", tcInt, NN, "Número máximo de STEPs"),
            C("fator_step", tcDecimal, 9, 2, "Step"),
            C("tipoSalario", tcChar, 1, NN, "Tipo do Salário").chk("chk_cs_tbl_sal_tipoSalario").list(putTipoSalario),
            C("promocao_hor_idMotivo", tcInt, "Motivo (Progressão por tempo horizontal)").chk("chk_cs_tbl_sal_pro_hor_idMot").list(putSimNaoAlfa),
            C("promocao_ver_idMotivo", tcInt, "Motivo (Progressão por tempo vertical)").chk("chk_cs_tbl_sal_pro_ver_idMot").list(putSimNaoAlfa),
            C("merito_hor_idMotivo", tcInt, "Motivo (Progressão por mérito horizontal)"),
            C("merito_ver_idMotivo", tcInt, "Motivo (Progressão por mérito vertical)"),
            C("tipoTabela", tcChar, 1, "Tipo da tabela salarial").chk("chk_cs_tbl_sal_tipoTabela").list(putTipoTabela),
            C("dataUltimoReajuste", tcDate, "Data do último reajuste"),
            C("qtdMinRegrasHorizontais", tcInt, "Qtd mínima de regras horizontais"),
            C("qtdMinRegrasVerticais", tcInt, "Qtd mínima de regras verticais"),
        };
        // codigo is the key the steps refer to, so changing its type or length means changing
        // codTabelaSalario as well. The linked columns are nullable, and a null is not checked
        // against the parent table: a salary table may exist without a hierarchy.
        cs_tabela_salarios = Tab(db, "cs_tabela_salarios", "Tabela Salarial").campos(c).pk("codigo").fk("codHierarquia", "hierarquias", "codigo").fk("promocao_hor_idMotivo", "cs_tabela_motivos", "id").fk("promocao_ver_idMotivo", "cs_tabela_motivos", "id").log("cs_tabela_salarios").add();
    }
    // cs_salarios_steps
    {
        // One row is one salary range, with its steps laid out as columns instead of rows. All 20
        // are nullable, so a table with 8 steps can leave valor_step9 onwards empty. Going beyond
        // 20 needs new columns here and in the code that reads them by name. ordem gives the
        // sequence but is not unique, so two ranges may share a position.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codTabelaSalario", tcChar, 4, NN, "Código da tabela salarial"),
            C("ordem", tcInt, NN, "Ordem"),
            C("valor_step1", tcDecimal, 13, 2, "Step 1"),
            C("valor_step2", tcDecimal, 13, 2, "Step 2"),
            C("valor_step3", tcDecimal, 13, 2, "Step 3"),
            C("valor_step4", tcDecimal, 13, 2, "Step 4"),
            C("valor_step5", tcDecimal, 13, 2, "Step 5"),
            C("valor_step6", tcDecimal, 13, 2, "Step 6"),
            C("valor_step7", tcDecimal, 13, 2, "Step 7"),
            C("valor_step8", tcDecimal, 13, 2, "Step 8"),
            C("valor_step9", tcDecimal, 13, 2, "Step 9"),
            C("valor_step10", tcDecimal, 13, 2, "Step 10"),
            C("valor_step11", tcDecimal, 13, 2, "Step 11"),
            C("valor_step12", tcDecimal, 13, 2, "Step 12"),
            C("valor_step13", tcDecimal, 13, 2, "Step 13"),
            C("valor_step14", tcDecimal, 13, 2, "Step 14"),
            C("valor_step15", tcDecimal, 13, 2, "Step 15"),
            C("valor_step16", tcDecimal, 13, 2, "Step 16"),
            C("valor_step17", tcDecimal, 13, 2, "Step 17"),
            C("valor_step18", tcDecimal, 13, 2, "Step 18"),
            C("valor_step19", tcDecimal, 13, 2, "Step 19"),
            C("valor_step20", tcDecimal, 13, 2, "Step 20"),
        };
        // Unlike the eSocial children, this key is declared without tfCascade, so do not count on
        // the steps vanishing with their salary table; remove them first.
        cs_salarios_steps = Tab(db, "cs_salarios_steps", "Tabela de faixas salariais").campos(c).fk("codTabelaSalario", "cs_tabela_salarios", "codigo").log("cs_salarios_steps").add();
    }
    // fp_lote_reajusteSalarial
    {
        // percentual and valor are both NN with zero defaults, and tipoReajuste says which one
        // counts. A 5 percent batch holds "P", 5.0000 in percentual and 0.0000 in valor, so a zero
        // in the unused column is no error. mes and ano may be null, whereas the base and
        // competence periods are required and have no default. The filters are kept as text, so
        // nothing ties them to the rows they select. aplicado starts at "0", with dataAplicado
        // null.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("nomeLote", tcVarchar, 100, NN, "Nome do lote de reajuste salarial"),
            C("filtroHierarquia", tcText, "Filtros hierarquias"),
            C("filtroDepartamentos", tcText, "Filtros departamentos"),
            C("filtroSindicato", tcText, "Filtros sindicatos"),
            C("filtroCargo", tcText, "Filtros cargos"),
            C("filtroFuncao", tcText, "Filtros funcções"),
            C("filtroGrupoPagamento", tcText, "Filtros grupos de pagamentos"),
            C("filtroTipoColaboradores", tcVarchar, 30, "Filtro tipo pessoas"),
            C("idFiltro", tcInt, "ID do filtro personalizado"),
            C("mes", tcInt, "Mês competência"),
            C("ano", tcInt, "Ano competência"),
            C("tipoReajuste", tcChar, 1, NN, "Tipo do reajuste salarial( P - Percentual, V - Valor )").def("P").chk("chk_fp_lote_reajSal_tpReaj").list(putTipoReajusteLote),
            C("percentual", tcDecimal, 15, 4, NN, "Percentual para reajuste").def("0.0000"),
            C("valor", tcDecimal, 15, 4, NN, "Valor para reajuste").def("0.0000"),
            C("pisoSalarial", tcDecimal, 15, 4, NN, "Piso salarial definido").def("0.0000"),
            C("reajustarSobreSalarioAtual", tcChar, 1, NN, "Reajustar sobre o salário atual").def("0").chk("chk_fp_lote_reajSal_reaSobSalA").list(putSimNao),
            C("reajustarIntegral", tcChar, 1, NN, "Reajustar Integral").def("0").chk("chk_fp_lote_reajSal_reajInt").list(putSimNao),
            C("arredondarValores", tcChar, 1, NN, "Arredondar valores calculados").def("0").chk("chk_fp_lote_reajSal_arredVal").list(putSimNao),
            C("valorArredondamento", tcDecimal, 10, 2, NN, "Valor para arredondamento").def("0.00"),
            C("mesDatabase", tcInt, NN, "Mês data base para reajuste").chk("chk_fp_lote_reajSal_mesDtbase").list(putMeses),
            C("anoDatabase", tcInt, NN, "Ano data base para reajuste"),
            C("mesCompetencia", tcInt, NN, "Mês de competência aplicado").chk("chk_fp_lote_reajSal_mesComp").list(putMeses),
            C("anoCompetencia", tcInt, NN, "Ano de competência aplicado"),
            C("dataAlteracao", tcDate, "Data de alteração do reajuste salarial"),
            C("idMotivo", tcInt, NN, "ID do motivo"),
            C("aplicado", tcChar, 1, NN, "Lote já foi aplicado").def("0"),
            C("dataAplicado", tcDate, "Data de quando foi aplicado"),
            C("descAlteracao", tcText, "Descrição da alteração ou do instrumento que gerou (esocial)"),
            C("dataEfeitoAlteracao", tcDate, "Data de efeito da alteração (eSocial)"),
            C("dataAlteracaoContrato", tcDate, "Data de alteração do contrato (eSocial)"),
            C("reducaoSalarial", tcChar, 1, NN, "Redução salarial").def("0"),
        };
        // The log name is the table name in lower case cut to 20 characters, which is why it ends
        // in "sala". The two names must not be assumed equal when one is derived from the other.
        fp_lote_reajusteSalarial = Tab(db, "fp_lote_reajusteSalarial", "Tabela de lote de reajuste salarial").campos(c).fk("idFiltro", "filtros", "id").fk("idMotivo", "cs_tabela_motivos", "id").log("fp_lote_reajustesala").add();
    }
    // fp_lote_itens_reajSal
    {
        // The salary before the change stays beside the new one, so the effect of a batch can be
        // read without recalculating it: 2000.0000 raised by 5 percent is kept as 2000.0000 and
        // 2100.0000. usuarioIncluiu and usuarioAlterou start at "0" and mark rows a user added or
        // edited, which a recalculation would need to tell from the rest.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("idPessoa", tcInt, NN, "ID da pessoa do reajuste"),
            C("idLoteReajusteSalarial", tcInt, NN, "ID do lote do reajuste"),
            C("salarioAnterior", tcDecimal, 15, 4, NN, "Salário anterior ao reajuste").def("0.0000"),
            C("salarioNovo", tcDecimal, 15, 4, NN, "Novo salário do colaborador").def("0.0000"),
            C("salarioDatabase", tcDecimal, 15, 4, NN, "Salário base para reajuste").def("0.0000"),
            C("usuarioIncluiu", tcChar, 1, NN, "Usuário incluiu o registro de reajuste").def("0"),
            C("usuarioAlterou", tcChar, 1, NN, "Usuário alterou o registro de reajuste").def("0"),
        };
        // Person and batch together are not unique, so the writer must avoid listing someone twice
        // in one batch. The index covers searches by person only; its name is given explicitly and
        // is not built from the table name in full.
        fp_lote_itens_reajSal = Tab(db, "fp_lote_itens_reajSal", "Tabela de itens do lote de reajuste salarial").campos(c).fk("idPessoa", "pessoas", "id").fk("idLoteReajusteSalarial", "fp_lote_reajusteSalarial", "id").idx("idPessoa", "idPessoafp_lote_itens_reaj").log("fp_lote_itens_reajsa").add();
    }
    // fp_lote_MP936
    {
        // percentualreducao is an integer, so 25 can be stored but 12.5 cannot. diasDuracao is
        // required, while diasProrrogacao stays null for a batch that was not extended.
        // descAlteracao is limited to 150 characters, whereas the salary batch above keeps the
        // same kind of text without that limit, so text copied from there may be too long.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("nomeLote", tcVarchar, 100, NN, "Nome do lote de reajuste salarial"),
            C("filtroHierarquia", tcText, "Filtros hierarquias"),
            C("filtroDepartamentos", tcText, "Filtros departamentos"),
            C("filtroSindicato", tcText, "Filtros sindicatos"),
            C("filtroCargo", tcText, "Filtros cargos"),
            C("filtroFuncao", tcText, "Filtros funcções"),
            C("filtroGrupoPagamento", tcText, "Filtros grupos de pagamentos"),
            C("filtroTipoColaboradores", tcVarchar, 30, "Filtro tipo pessoas"),
            C("idFiltro", tcInt, "ID do filtro personalizado"),
            C("idMotivo", tcInt, "ID do motivo do retorno da alteração salarial"),
            C("idMotivoRetorno", tcInt, "ID do motivo da alteração salarial"),
            C("percentualreducao", tcInt, "Percentual de redução da carga horária"),
            C("tipoAdesao", tcInt, NN, "Tipo Adesão"),
            C("dataAcordo", tcDate, "Data em que o acordo foi firmado"),
            C("dataAlteracao", tcDate, "Data de alteração do reajuste salarial"),
            C("diasDuracao", tcInt, NN, "Dias de duração do acordo"),
            C("diasProrrogacao", tcInt, "Dias de prorrogação do lote"),
            C("descAlteracao", tcVarchar, 150, "Descrição da alteração ou do instrumento que gerou (esocial)"),
            C("aplicado", tcChar, 1, NN, "Indica se o lote foi aplicado").def("0"),
            C("ajudaCompensatoria", tcChar, 1, NN, "A empresa irá pagar a ajuda compensatória").def("0"),
        };
        fp_lote_MP936 = Tab(db, "fp_lote_MP936", "Tabela de lote de redução da jornada de trabalho").campos(c).fk("idFiltro", "filtros", "id").fk("idMotivo", "cs_tabela_motivos", "id").log("fp_lote_MP936").add();
    }
    // fp_lote_itens_MP936
    {
        // Workload, schedule and shift are held as old and new pairs, which gives a return to the
        // former conditions something to restore from. Start date and extension are kept per
        // person, so one item may differ from its batch. cancelado and retornado are nullable
        // integers without a default: a null has to be read as not set, and a test for zero alone
        // misses it.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("idPessoa", tcInt, NN, "ID da pessoa do reajuste"),
            C("idLoteMP936", tcInt, NN, "ID do lote do reajuste"),
            C("salarioAnterior", tcDecimal, 15, 4, "Salário anterior ao reajuste").def("0.0000"),
            C("salarioNovo", tcDecimal, 15, 4, "Novo salário do colaborador").def("0.0000"),
            C("cargaHorariaAnterior", tcDecimal, 10, 2, "carga horária anterior").def("0.00"),
            C("cargaHorariaNova", tcDecimal, 10, 2, "carga horária nova").def("0.00"),
            C("idCargaHorariaAnt", tcInt, "ID da carga horária anterior"),
            C("idCargaHorariaNova", tcInt, "ID da carga horária nova"),
            C("idHorarioAnt", tcInt, "ID do horário anterior"),
            C("idHorarioNovo", tcInt, "ID do horário novo"),
            C("idEscalaAnt", tcVarchar, 4, "ID da escala anterior"),
            C("idEscalaNova", tcVarchar, 4, "ID da escala nova"),
            C("dataInicio", tcDate, "Data do início do acordo"),
            C("dataAntecipacao", tcDate, "Data de antecipacao"),
            C("diasProrrogacao", tcInt, "Dias de prorrogação"),
            C("cancelado", tcInt, "Flag que indica cancelamento"),
            C("retornado", tcInt, "Flag que indica retorno do colaborador"),
        };
        // cargahoraria and horariotrabalho are each referenced twice, once for the old and once
        // for the new value, so a row in use on either side counts as referenced. All four columns
        // are nullable, and an item that changes only the workload can leave the schedule ids
        // empty. The shift codes carry no foreign key.
        fp_lote_itens_MP936 = Tab(db, "fp_lote_itens_MP936", "Tabela de itens do lote de reajuste salarial").campos(c).fk("idPessoa", "pessoas", "id").fk("idLoteMP936", "fp_lote_MP936", "id").fk("idCargaHorariaNova", "cargahoraria", "id").fk("idCargaHorariaAnt", "cargahoraria", "id").fk("idHorarioNovo", "horariotrabalho", "id").fk("idHorarioAnt", "horariotrabalho", "id").idx("idPessoa", "idPessoafploteitensMP936").log("fp_lote_itens_MP936").add();
    }
    // hierarquias_faturamento
    {
        // The percentage is on a scale of 0 to 100, not a fraction: the default 100.00 means all
        // revenue is benefited, and 25.0000 on a valorFaturamento of 200000.00 stands for
        // 50000.00. Month and year are integers here, unlike the text columns of the eSocial
        // calculation tables.
        static constexpr Col c[] = {
            C("mes", tcInt, NN, "Mes faturamento"),
            C("ano", tcInt, NN, "Ano"),
            C("codHierarquia", tcVarchar, 15, NN, "Código da hierarquia da empresa"),
            C("valorFaturamento", tcDecimal, 15, 2, NN, "Valor de faturamento").def("0.00"),
            C("percReceitasBeneficiadas", tcDecimal, 8, 4, NN, "Percentual de receitas beneficiadas").def("100.00"),
        };
        // No key spans mes, ano and codHierarquia, so keeping one row per company and month is up
        // to the writer; a sum over the table would count a repeated month twice. The log name is
        // again the table name cut to 20 characters.
        hierarquias_faturamento = Tab(db, "hierarquias_faturamento", "Faturamento das hierarquias").campos(c).fk("codHierarquia", "hierarquias", "codigo").log("hierarquias_faturame").add();
    }
    // modelo_emails
    {
        // The four-character code is the primary key, so templates are addressed by code and not
        // by a generated id. CC and CCO may be null and share the 255-character limit with the
        // queue below, so their values fit there unchanged.
        static constexpr Col c[] = {
            C("codigo", tcChar, 4, NN, "Código do modelo"),
            C("nome", tcVarchar, 255, NN, "Nome do modelo"),
            C("CC", tcVarchar, 255, "Com cópia"),
            C("CCO", tcVarchar, 255, "Com cópia oculta"),
            C("rotina", tcVarchar, 255, NN, "Nome da rotina"),
            C("assunto", tcVarchar, 255, NN, "Assunto do modelo"),
            C("texto", tcText, NN, "Texto do modelo"),
            C("codigoSistema", tcChar, 4, "modelo incluido pelo sistema"),
        };
        modelo_emails = Tab(db, "modelo_emails", "Modelos de e-mails").campos(c).pk("codigo").log("modelo_emails").add();
    }
    // email_lote
    {
        // Subject, text and copies are stored in full with no reference to a template, so editing
        // a template leaves queued messages as they are. numeroTentativas starts at 1, not 0,
        // which matters to any limit compared with it. Start and sending time are separate and
        // nullable, so a message that was begun but not sent can be told from one not yet touched.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "id do e-mail"),
            C("destinatario", tcVarchar, 255, NN, "Nome do modelo"),
            C("assunto", tcVarchar, 255, NN, "Assunto do modelo"),
            C("CC", tcVarchar, 255, "Com cópia"),
            C("CCO", tcVarchar, 255, "Com cópia oculta"),
            C("texto", tcText, NN, "Texto do modelo"),
            C("dataEnvio", tcTimeStamp, "Data do envio"),
            C("inicioEnvio", tcTimeStamp, "Inicio do envio"),
            C("detalhe", tcVarchar, 1000, "informação do envio"),
            C("numeroTentativas", tcInt, NN, "Nº de tentativas").def("1"),
            C("status", tcChar, 1, NN, "Situação do e-mail").def("P"),
            C("rotina", tcVarchar, 255, NN, "Nome da rotina"),
        };
        // No index is declared on status, so picking out the rows still at the initial "P" reads
        // the whole table, and the cost grows with the sent messages kept in it.
        email_lote = Tab(db, "email_lote", "Tabela de lotes de e-mails").campos(c).log("email_lote").add();
    }
    // portal_tokens_senha: the one-time links of the password reminder. Only the token's SHA-256 digest is kept; a
    // link opens the change page until it is used or expires.
    {
        // tipoUsuario decides which kind of record idUsuario points to, so no single foreign key
        // fits and both must be compared: id 15 may be an employee and also a candidate. A SHA-256
        // digest has 32 bytes, written as 64 hexadecimal digits, so the fixed-length column is
        // always filled. usado and dataExpiracao are independent, and a link has to pass both
        // tests.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID do link"),
            C("tipoUsuario", tcChar, 3, NN, "Tipo do usuário (COL colaborador, CAN candidato)"),
            C("idUsuario", tcInt, NN, "ID da pessoa ou do candidato"),
            C("digest", tcChar, 64, NN, "SHA-256 do código do link"),
            C("dataExpiracao", tcTimeStamp, NN, "Validade do link"),
            C("usado", tcChar, 1, NN, "Link já usado").def("0"),
        };
        // The unique rule on digest lets a lookup by digest return at most one row, and it also
        // gives that lookup an index to use.
        portal_tokens_senha = Tab(db, "portal_tokens_senha", "Links de redefinição de senha do portal").campos(c).unq("digest").semLog().add();
    }
    // portal_tentativas_login: the login attempts of the last minutes, one row per attempt and key (the typed login,
    // the client address), shared by every portal process on the database. A key is kept as the SHA-256 digest of
    // its kind and text, so the table holds nothing that was typed.
    {
        // Three attempts from one address with three different logins give six rows: the address
        // key counts 3, each login key 1. There is no column for the outcome, so a row alone does
        // not say whether the attempt succeeded.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID da tentativa"),
            C("chave", tcChar, 64, NN, "SHA-256 do login ou do endereço"),
            C("momento", tcTimeStamp, NN, "Data e hora da tentativa"),
        };
        // The first index fits a count for one key since a given moment: equality on chave, then a
        // range on momento. Removing old rows for all keys filters on momento alone, which the
        // first index cannot serve because chave leads it; hence the second. This is the one table
        // of the method whose result is not kept in a member.
        Tab(db, "portal_tentativas_login", "Tentativas de login do portal").campos(c).idx("chave, momento", "IDX_portal_tentativas_chave").idx("momento", "IDX_portal_tentativas_momento").semLog().add();
    }
    // controle_processamento
    {
        // Apart from rotina, all columns are nullable, so a routine's row can remain with no
        // current owner. A process number is unique only within one machine, so the owner must be
        // identified by nomeComputador and processo together.
        static constexpr Col c[] = {
            C("rotina", tcVarchar, 100, NN, "Rotina"),
            C("nomeComputador", tcVarchar, 150, "Nome do computador que está processando"),
            C("processo", tcInt, "Processo do computador que está processando"),
            C("usuario", tcVarchar, 70, "Nome do usuário que está processando"),
            C("dataHoraProcesso", tcTimeStamp, "Data e hora do ínicio processamento"),
        };
        // With rotina as primary key there is one row per routine. If two processes try to insert
        // the same routine, the second gets a duplicate-key error, which lets the row serve as a
        // mark that the routine is taken.
        controle_processamento = Tab(db, "controle_processamento", "Tabela de controle dos processamentos").campos(c).pk("rotina").semLog().add();
    }
    // pessoas_transferencias
    {
        // The 14 characters of cnpjEmpresaOrigem hold the digits alone; the punctuated form takes
        // 18 and does not fit. tpInscEmpresaOrigem says how to read that number and starts at "1".
        // matriculaOrigem is text, so leading zeros and letters survive.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Identificador do registro"),
            C("idPessoa", tcInt, NN, "Id. atual da pessoa"),
            C("idPessoaOrigem", tcInt, "Id. da empresa de origem"),
            C("matriculaOrigem", tcVarchar, 30, NN, "Matrículoa de origem da pessoa"),
            C("tpInscEmpresaOrigem", tcVarchar, 1, NN, "Tipo de inscrição da empresa de origem").def("1"),
            C("cnpjEmpresaOrigem", tcVarchar, 14, NN, "CNPJ da empresa de origem"),
            C("dataAdmissao", tcDate, NN, "Data de admissão na empresa"),
            C("observacao", tcVarchar, 255, "Observações adicionais"),
        };
        // The log name is shortened by hand and is not the 20-character cut used above, so it
        // cannot be worked out from the table name. idPessoa has no foreign key, and the existence
        // of the person must be ensured by the writer.
        pessoas_transferencias = Tab(db, "pessoas_transferencias", "Relação de pessoas x transferências").campos(c).log("pessoas_transf").add();
    }
}
