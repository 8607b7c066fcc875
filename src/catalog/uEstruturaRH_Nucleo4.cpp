// Competences, mandatory fields, reports and saved queries, access groups, work scales, the control panel and the
// questionnaire models.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

// Builds part of the database description held in fEstrutura, one table per braced block. A block
// lists its columns in a constant array, passes it through a Tab chain that adds keys, checks and
// log settings, and stores what add() returns in the member of the same name. Foreign keys name
// their target as text, and where that target is declared here, its block comes before the ones
// that refer to it. Only the two scale change tables differ: they copy their columns from
// pt_pessoas_escalas, so they depend on that member being set already.
void TEstruturaRH::montarNucleoRelatoriosQuestionarios()
{
    // fEstrutura is dereferenced straight away, so it must point to a live database description
    // before this method is called. Every Tab below receives this same reference.
    TDatabase& db = *fEstrutura;
    // competencias
    {
        // The braces let each table reuse the name c. Being static, the array outlives its block
        // and the call, so a description that points into it stays valid afterwards. Keep static
        // if you change the array, unless Tab is known to copy the entries.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID competência"),
            C("mes", tcInt, NN, "Mês competência").chk("chk_competencias_mes").list(putMeses),
            C("ano", tcInt, NN, "Ano competência"),
        };
        // The unique pair allows one row per month and year: month 3 of 2024 and month 3 of 2025
        // can both exist, but a second 3/2024 is refused. Neither column is unique alone.
        competencias = Tab(db, "competencias", "Tabela competências").campos(c).unq("mes, ano").log("competencias").add();
    }
    // tabela_faixasEtarias
    {
        // Both ages are required, so a band with no upper limit still has to be stored with an
        // explicit final age.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID faixa etária"),
            C("nome", tcVarchar, 70, NN, "Nome faixa etária"),
            C("idadeInicial", tcInt, NN, "Idade inicial faixa"),
            C("idadeFinal", tcInt, NN, "Idade final faixa"),
        };
        tabela_faixasEtarias = Tab(db, "tabela_faixasEtarias", "Tabela faixas etárias").campos(c).log("tabela_faixasetarias").add();
    }
    // camposObrigatorios
    {
        // A required field is recorded as a pair of texts, routine and field name. They are not
        // foreign keys, so renaming a routine or field elsewhere does not update the rows stored
        // here.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("rotina", tcVarchar, 100, NN, "Rotina campos obg"),
            C("campo", tcVarchar, 30, NN, "Campo obrigatório"),
        };
        camposObrigatorios = Tab(db, "camposObrigatorios", "Tabela campos obrigatorios").campos(c).log("camposobrigatorios").add();
    }
    // grupos_relatorios
    {
        // idGrupoPai can be null, which leaves room for groups at the top of the tree. The link to
        // the parent is a plain integer with no foreign key declared, so code that moves or
        // deletes groups cannot rely on this declaration to keep the tree whole.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID grupo rel"),
            C("nome", tcVarchar, 100, NN, "Nome grupo relatório"),
            C("sistema", tcChar, 1, NN, "Pasta do sistema").def("0"),
            C("idGrupoPai", tcInt, "ID grupo relat pai"),
        };
        grupos_relatorios = Tab(db, "grupos_relatorios", "Tabela grupos relatórios").campos(c).semLog().add();
    }
    // relatorios
    {
        // Only nome and the two flags are required besides the id. The report can therefore be
        // described by a file name, by the blob, by both or by neither, and readers have to cope
        // with a null in either. dataExclusao is nullable too, so a row can carry a deletion time
        // while it stays in the table and keeps its id for relatorios_salvos.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID relatório"),
            C("nomeArquivo", tcVarchar, 100, "Nome do relatório em arquivo"),
            C("sistema", tcChar, 1, NN, "Relatório de sistema").def("0"),
            C("mostraExplorador", tcChar, 1, NN, "Será exibido no explorador de relatórios").def("1"),
            C("formulario", tcVarchar, 100, "Classe do formulário"),
            C("usuarioAlteracao", tcVarchar, 50, "Nome relatório"),
            C("usuarioCriacao", tcVarchar, 50, "Nome relatório"),
            C("nome", tcVarchar, 100, NN, "Nome relatório"),
            C("idGrupo", tcInt, "ID grupo relatório"),
            C("dataAlteracao", tcTimeStamp, "Dt alteração relatório"),
            C("tamanho", tcInt, "Tamanho relatório"),
            C("dataExclusao", tcTimeStamp, "Dt exclusão relatório"),
            C("tipo", tcInt, "Tipo relatorio"),
            C("relatorio", tcBlob, "Dados relatório"),
            C("modulo", tcChar, 3, "Módulo do sistema"),
        };
        relatorios = Tab(db, "relatorios", "Tabela relatórios").campos(c).semLog().add();
    }
    // relatorios_salvos
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("idRelatorio", tcInt, NN, "ID relatório"),
            C("idUsuario", tcInt, NN, "ID do usuário criador"),
            C("nome", tcVarchar, 100, NN, "Nome relatório salvo"),
            C("relatorio", tcBlob, NN, "Relatório salvo"),
            C("restricao", tcChar, 1, NN, "Restrição").chk("chk_relatorios_salvos_restri").list(putRestricaoRBA),
            C("dataArquivamento", tcTimeStamp, NN, "Data do arquivamento").def("NOW"),
        };
        // A saved report needs both its source report and the user who created it. Neither key
        // asks for tfCascade, so this declaration does not request that saved copies go when a
        // report or user is deleted.
        relatorios_salvos = Tab(db, "relatorios_salvos", "Tabela relatórios salvos").campos(c).fk("idRelatorio", "relatorios", "id").fk("idUsuario", "usuarios", "id").semLog().add();
    }
    // consultas
    {
        // A query is stored in pieces, not as one statement: main table and alias here, with
        // fields, filter, grouping and ordering in separate columns that may be null. Code that
        // assembles the SQL must leave out the clause for a null piece.
        static constexpr Col c[] = {
            C("codigo", tcChar, 4, NN, "Cód consulta"),
            C("nome", tcVarchar, 50, NN, "Nome consulta"),
            C("tabela", tcVarchar, 30, NN, "Tabela consulta"),
            C("alias", tcVarchar, 5, NN, "Alias consulta"),
            C("sql_ordens", tcVarchar, 250, "Ordem da tabela"),
            C("sql_grupos", tcVarchar, 250, "Grupo da tabela"),
            C("sql_where", tcText, "Where da tabela"),
            C("sql_campos", tcText, "Campos da tabela"),
            C("sistema", tcChar, 1, NN, "Consulta de sistema").def("0"),
        };
        // The key is the four-character code, so it is given explicitly with pk. The tables in
        // this method that have a tcAutoInt column do not call pk; other tables refer to their id
        // column.
        consultas = Tab(db, "consultas", "Tabela consultas BD").campos(c).pk("codigo").semLog().add();
    }
    // consultas_join
    {
        // codConsulta repeats the type and size of consultas.codigo, tcChar of 4. Change both
        // together, or the foreign key joins columns of different shapes.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codConsulta", tcChar, 4, NN, "Cód consulta"),
            C("tabela", tcVarchar, 30, NN, "Tabela do join"),
            C("alias", tcVarchar, 5, NN, "Alias"),
            C("sql_join", tcVarchar, 250, NN, "Cláusula on do join"),
        };
        // tfCascade ties the joins to their query: deleting a consultas row takes its joins with
        // it, since a join condition has no use without the main table and alias it refers to.
        consultas_join = Tab(db, "consultas_join", "Tabela consultas DB (joins)").campos(c).fk("codConsulta", "consultas", "codigo", tfCascade).semLog().add();
    }
    // grupos_usuario_hierarq
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("idGrupo", tcInt, NN, "ID grupo usuários"),
            C("codHierarquia", tcVarchar, 15, NN, "Cód empresa"),
        };
        // A group can be given a given company code once, but the same code may appear under other
        // groups. Cascade is set on the group side only, so deleting a group drops its access
        // rows, while the key to hierarquias asks for no such thing. The log name is the table
        // name cut to 20 characters; the other long names here follow the same pattern, in lower
        // case.
        grupos_usuario_hierarq = Tab(db, "grupos_usuario_hierarq", "Grupo usuário (empresas acesso)").campos(c).fk("idGrupo", "grupos_usuario", "id", tfCascade).fk("codHierarquia", "hierarquias", "codigo").unq("idGrupo, codHierarquia").log("grupos_usuario_hiera").add();
    }
    // grupos_usuario_depart
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("idGrupo", tcInt, NN, "ID grupo usuário"),
            C("codDepartamento", tcVarchar, 13, NN, "Cód depto"),
        };
        // Same pattern as the company access above: one row per group and department, removed with
        // the group. The 13-character code must keep the size used for departments in pt_escalas.
        grupos_usuario_depart = Tab(db, "grupos_usuario_depart", "Grupo usuário (depto acesso)").campos(c).fk("idGrupo", "grupos_usuario", "id", tfCascade).fk("codDepartamento", "departamentos", "codigo").unq("idGrupo, codDepartamento").log("grupos_usuario_depar").add();
    }
    // custom_campos
    {
        // tabela and tipo are limited to the values in their lists, so supporting another table or
        // field type means extending putTabelasControladas or putTipoCampo as well. Size,
        // precision and default may be null, as not every type needs them.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID campo adic"),
            C("nome", tcVarchar, 30, NN, "Nome campo adic"),
            C("descricao", tcVarchar, 50, NN, "Descrição campo adic"),
            C("tabela", tcVarchar, 30, NN, "Tabela campo adic").chk("chk_custom_campos_tabela").list(putTabelasControladas),
            C("tipo", tcChar, 1, NN, "Tipo campo adic").chk("chk_custom_campos_tipo").list(putTipoCampo),
            C("tamanho", tcInt, "Tamanho campo adic"),
            C("valorDefault", tcVarchar, 25, "Valor default campo adic"),
            C("Precisao", tcInt, "Precisão campo adic"),
        };
        custom_campos = Tab(db, "custom_campos", "Tabela campos adicionais").campos(c).log("custom_campos").add();
    }
    // pt_escalas
    {
        // The start date is required and the end date is not, so a scale can be stored with no
        // end; date filters must treat a null dataVigenciaFim separately, because comparing with
        // null is never true in SQL. usaTabelaFeriado uses putSimNaoAlfa, not the putSimNao list
        // of the questionnaire flags, so the two sets of codes should not be mixed.
        static constexpr Col c[] = {
            C("codigo", tcChar, 4, NN, "Código"),
            C("nome", tcVarchar, 70, NN, "Descrição"),
            C("status", tcChar, 1, NN, "Status").chk("chk_pt_escalas_status").list(putStatus),
            C("dataVigenciaInicio", tcDate, NN, "Data de início"),
            C("dataVigenciaFim", tcDate, "Data finalização"),
            C("ciclos", tcInt, "Ciclos"),
            C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
            C("codDepartamento", tcVarchar, 13, "Código do departamento"),
            C("usaTabelaFeriado", tcChar, 1, NN, "Flag de feriado").chk("chk_pt_escalas_usaTabFer").list(putSimNaoAlfa),
            C("tipoEscala", tcChar, 1, NN, "Tipo da escala").chk("chk_pt_escalas_tipoEscala").list(putTipoEscala),
            C("dataAlteracao", tcTimeStamp, NN, "Data de alteração").def("NOW"),
        };
        // Company and department can both be null, and a null passes a foreign key, so a scale
        // need not belong to either. When a code is given, it has to exist in its table.
        pt_escalas = Tab(db, "pt_escalas", "Tabela de definição de escalas").campos(c).pk("codigo").fk("codDepartamento", "departamentos", "codigo").fk("codHierarquia", "hierarquias", "codigo").log("pt_escalas").add();
    }
    // pt_escalas_formacao
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codEscala", tcChar, 4, NN, "Código da escala"),
            C("idHorario", tcInt, NN, "Id do horário"),
            C("ordem", tcInt, NN, "Ordem de lançamento"),
        };
        // The schedules of a scale are one row each, sequenced by ordem. No unique key covers the
        // pair, so the same schedule can recur in a scale, for example at positions 1 and 3. Sort
        // by ordem when reading, as SQL promises no row order without it.
        pt_escalas_formacao = Tab(db, "pt_escalas_formacao", "Formação da escala").campos(c).fk("idHorario", "horariotrabalho", "id").fk("codEscala", "pt_escalas", "codigo").log("pt_escalas_formacao").add();
    }
    // pt_pessoas_escalas
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "id"),
            C("idPessoa", tcInt, NN, "Id da pessoa"),
            C("codEscala", tcChar, 4, NN, "Código da escala"),
            C("dataInicio", tcDate, NN, "Data de inicio"),
            C("dataAlteracao", tcTimeStamp, NN, "Data de alteração").def("NOW"),
        };
        // The unique key includes the start date, so a person can return to the same scale later:
        // person 7 on scale 0001 from 1 March and again from 1 April gives two valid rows, while
        // repeating the 1 March row fails. Two different scales starting on the same day also
        // pass. There is no end date, so when a scale stops applying has to be worked out from
        // other data.
        pt_pessoas_escalas = Tab(db, "pt_pessoas_escalas", "Lançamento de escalas").campos(c).fk("idPessoa", "pessoas", "ID").fk("codEscala", "pt_escalas", "codigo").idx("idPessoa", "idPessoapt_pessoas_escalas").unq("idPessoa, codEscala, dataInicio").log("pt_pessoas_escalas").add();
    }
    // The change forms of a person's scale keep the scale's columns as they are now.
    {
        // Here the Tab is a named variable because ClonarTabela needs its table in the middle of
        // the chain. The copy reads pt_pessoas_escalas through the member, so this block must stay
        // after the one that assigns it; otherwise getNome() is called on a pointer not yet set. A
        // column added to the source array reaches both change tables without edits here.
        Tab t(db, "pt_pessoas_escalas_inc", "Inculsão da escala de trabalho");
        ClonarTabela(pt_pessoas_escalas->getNome(), t.tabela());
        // The log names of the two change tables are chosen by hand and do not follow the
        // 20-character cut used for the other long names.
        pt_pessoas_escalas_inc = t.log("pessoas_esc_inc_v").add();
    }
    {
        Tab t(db, "pt_pessoas_escalas_alt", "Alteração da escala de trabalho");
        ClonarTabela(pt_pessoas_escalas->getNome(), t.tabela());
        pt_pessoas_escalas_alt = t.log("pessoas_esc_alt_v").add();
    }
    // painel_web_favoritos
    {
        // idGrupoUsuario and idUsuario can both be null, so a favourite may be tied to a group, to
        // a user, to both or to neither. idUsuarioCadastro is a separate link to the same usuarios
        // table; joins that need both users must alias it twice.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "id"),
            C("codigo", tcChar, 3, "Codigo do dado padrão"),
            C("nome", tcVarchar, 50, NN, "Nome do favorito"),
            C("url_favorito", tcVarchar, 250, NN, "Url do site favorito"),
            C("idGrupoUsuario", tcInt, "id do grupo de usuário"),
            C("idUsuario", tcInt, "id do usuário"),
            C("idUsuarioCadastro", tcInt, "id do usuário Cadastro"),
            C("sistema", tcChar, 1, NN, "Sistema"),
        };
        painel_web_favoritos = Tab(db, "painel_web_favoritos", "Favoritos do navegador do Painel").campos(c).fk("idGrupoUsuario", "grupos_usuario", "id", tfCascade).fk("idUsuario", "usuarios", "id").fk("idUsuarioCadastro", "usuarios", "id").semLog().add();
    }
    // painel_calendario
    {
        // Only the day is required; month and year may be null. Day 25 with month 12 and no year
        // is a valid row, and so is day 10 alone, so code that builds a date must handle missing
        // parts. Priority falls back to 5 when an insert leaves it out.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "id"),
            C("codigo", tcChar, 3, "Codigo do dado padrão"),
            C("nome", tcVarchar, 100, NN, "Nome do evento"),
            C("descricao", tcText, "Descrição do evento"),
            C("dia", tcInt, NN, "Dia do evento"),
            C("mes", tcInt, "Mês do evento"),
            C("ano", tcInt, "Ano do evento"),
            C("repete_quantidade", tcInt, "Qtd. de repetição do evento"),
            C("repete_frequencia", tcChar, 1, "Frequencia de repetição do evento"),
            C("prioridade", tcInt, NN, "Prioridade do evento").def("5"),
            C("formulario_sistema", tcVarchar, 100, "Formulario relacionado ao evento"),
            C("idGrupoUsuario", tcInt, "Id do grupo de usuário"),
            C("idUsuario", tcInt, "Id do usuário"),
            C("idUsuarioCadastro", tcInt, "Id do usuário Cadastro"),
            C("referenciaExterna", tcVarchar, 20, "Referência externa (integrações)"),
            C("sistema", tcChar, 1, NN, "Sistema"),
        };
        painel_calendario = Tab(db, "painel_calendario", "Tabela do calendario do painel de controle ").campos(c).fk("idGrupoUsuario", "grupos_usuario", "id", tfCascade).fk("idUsuario", "usuarios", "id").fk("idUsuarioCadastro", "usuarios", "id").log("painel_calendario").add();
    }
    // painel_calendario_modulos
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("idCalendario", tcInt, NN, "ID notificação"),
            C("modulo", tcVarchar, 3, NN, "Módulo da notificação"),
        };
        // The cascades chain: deleting a user group removes its painel_calendario rows, and each
        // of those removes its module rows here.
        painel_calendario_modulos = Tab(db, "painel_calendario_modulos", "PC - Modulos do calendario").campos(c).fk("idCalendario", "painel_calendario", "id", tfCascade).log("painel_calendario_mo").add();
    }
    // painel_grupos_notificacoes
    {
        // Declared ahead of painel_notificacoes, whose required idGrupoPai points to it. These
        // groups classify notifications and are unrelated to grupos_usuario, which the same table
        // reaches through idGrupoUsuario.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codigo", tcChar, 3, "Código do grupo"),
            C("nome", tcVarchar, 30, NN, "Nome do grupo"),
            C("ativo", tcChar, 1, NN, "Situação do grupo"),
        };
        painel_grupos_notificacoes = Tab(db, "painel_grupos_notificacoes", "PC - Grupos de Notificações").campos(c).log("painel_grupos_notifi").add();
    }
    // painel_notificacoes
    {
        // consultaSql holds the statement as text and is required, so a notification cannot be
        // saved without one. qtdAlerta is nullable: a null means no threshold was given, which is
        // different from a threshold of 0.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codigo", tcChar, 3, "Código da notificação"),
            C("nome", tcVarchar, 50, NN, "Nome da notificação"),
            C("ativo", tcChar, 1, NN, "Situação da notificação"),
            C("consultaSql", tcText, NN, "Consulta SQL"),
            C("idUsuario", tcInt, "ID do usuário"),
            C("idGrupoUsuario", tcInt, "ID grupo usuário"),
            C("idUsuarioCadastro", tcInt, "ID usuário cadastro"),
            C("sistema", tcChar, 1, NN, "Sistema"),
            C("idGrupoPai", tcInt, NN, "Grupo pai"),
            C("qtdAlerta", tcInt, "Quantidade para destacar notificação"),
        };
        painel_notificacoes = Tab(db, "painel_notificacoes", "PC - Notificações").campos(c).fk("idUsuario", "usuarios", "id").fk("idGrupoUsuario", "grupos_usuario", "id", tfCascade).fk("idGrupoPai", "painel_grupos_notificacoes", "id").log("painel_notificacoes").add();
    }
    // painel_notificacoes_modulos
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("idNotificacao", tcInt, NN, "ID notificação"),
            C("modulo", tcVarchar, 3, NN, "Módulo da notificação"),
        };
        // Unlike painel_calendario_modulos, this key does not ask for tfCascade, so removal of the
        // module rows is not requested along with their notification. The log name differs from
        // that of painel_notificacoes only by its final underscore, the result of the cut at 20
        // characters.
        painel_notificacoes_modulos = Tab(db, "painel_notificacoes_modulos", "PC - Modulos das notificações").campos(c).fk("idNotificacao", "painel_notificacoes", "id").log("painel_notificacoes_").add();
    }
    // fp_arquivo_vt_pessoas
    {
        // Everything except the id may be null, and idpessoa has no foreign key, so a row is a
        // loose copy of the person's data and does not follow later changes to it. The sizes leave
        // no room for punctuation: a CPF has 11 digits and a CEP 8, so both must be stripped
        // before saving. valorDiario has four digits with two decimals, which gives a top value of
        // 99.99.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Id"),
            C("cpf", tcVarchar, 11, "CPF colaborador"),
            C("idpessoa", tcInt, "ID colaborador"),
            C("tipoPessoa", tcChar, 1, "Tipo colaborador"),
            C("matricula", tcVarchar, 6, "Cód colaborador"),
            C("dataNascimento", tcDate, "Dt nascimento colaborador"),
            C("nome", tcVarchar, 70, "Nome colaborador"),
            C("nomeMae", tcVarchar, 50, "Nome Mãe colaborador"),
            C("valorDiario", tcDecimal, 4, 2, "Valor de uso diario"),
            C("qtdDias", tcInt, 2, "Quantidade de dias"),
            C("end_uf", tcChar, 2, "UF colaborador"),
            C("end_logradouro", tcVarchar, 50, "End. logradouro colaborador"),
            C("end_numero", tcVarchar, 6, "End. núm colaborador"),
            C("end_cep", tcVarchar, 8, "CEP colaborador"),
            C("end_complemento", tcVarchar, 50, "End. complemento colaborador"),
            C("end_bairro", tcVarchar, 50, "Bairro colaborador"),
            C("end_cidade", tcVarchar, 50, "Cidade colaborador"),
            C("rg_Numero", tcVarchar, 13, "RG número colaborador"),
        };
        fp_arquivo_vt_pessoas = Tab(db, "fp_arquivo_vt_pessoas", "Integração Vale transportes - pessoas").campos(c).semLog().add();
    }
    // fp_arquivo_vt_itens
    {
        // There is no id, key or foreign key, and every column may be null. The same CPF can
        // appear on several rows, for instance with different daily values, so cpf alone does not
        // identify a row. It matches the 11 characters of fp_arquivo_vt_pessoas.
        static constexpr Col c[] = {
            C("cpf", tcVarchar, 11, "CPF colaborador"),
            C("qtdDias", tcInt, 2, "Quantidade de dias"),
            C("valorDiario", tcDecimal, 4, 2, "Valor de uso diario"),
            C("nome", tcVarchar, 70, "Nome colaborador"),
        };
        fp_arquivo_vt_itens = Tab(db, "fp_arquivo_vt_itens", "Integração Vale transportes - Itens").campos(c).semLog().add();
    }
    // plano_contas
    {
        static constexpr Col c[] = {
            C("ano", tcInt, NN, "Ano do plano de contas").def("2008"),
            C("codigo", tcVarchar, 25, NN, "Código do plano de contas"),
            C("nome", tcVarchar, 50, NN, "Nome do plano de contas"),
            C("natureza", tcChar, 1, NN, "Natureza"),
        };
        // The key pairs code with year, so each year can hold its own version of an account: the
        // same code may exist for 2008 and for 2009. A lookup by code alone can return several
        // rows. An insert that omits the year lands in 2008 through the column default.
        plano_contas = Tab(db, "plano_contas", "Cadastro de plano de contas").campos(c).pk("codigo, ano").log("plano_contas").add();
    }
    // tabela_conceitos
    {
        static constexpr Col c[] = {
            C("codigo", tcChar, 2, NN, "Código"),
            C("nome", tcVarchar, 50, NN, "Nome"),
            C("tipo", tcChar, 1, "Tipo do conceito - (N)ota, (P)ergunta, (A)mbas").def("N").chk("chk_tabela_conceitos_tipo").list(putTipoConceito),
        };
        tabela_conceitos = Tab(db, "tabela_conceitos", "Tabela de Conceitos").campos(c).pk("codigo").log("tabela_conceitos").add();
    }
    // conceitos_notas
    {
        // Each row is a grade range within a concept table, with both limits required and two
        // decimals kept. Ranges that meet should be compared at that scale: 6.99 and 7.00 are
        // neighbours, with nothing storable between them.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Id"),
            C("codTabelaConceito", tcChar, 2, NN, "Código da tabela de conceitos"),
            C("notaMin", tcDecimal, 9, 2, NN, "Nota Mínima"),
            C("notaMax", tcDecimal, 9, 2, NN, "Nota Máxima"),
            C("nome", tcVarchar, 50, NN, "Nome"),
            C("descricao", tcVarchar, 250, "Descrição"),
            C("conceito", tcChar, 1, NN, "Conceito").def("A").chk("chk_conceitos_notas_conceito").list(putConceitoNota),
        };
        conceitos_notas = Tab(db, "conceitos_notas", "Conceitos - Notas").campos(c).fk("codTabelaConceito", "tabela_conceitos", "codigo").log("conceitos_notas").add();
    }
    // modelo_questionarios
    {
        // situacao and modelo both default to A but draw on different lists, so the letter has a
        // separate meaning in each; in modelo it is Avaliação. An insert that sets neither
        // therefore creates an assessment, not a questionnaire or a test.
        static constexpr Col c[] = {
            C("codigo", tcChar, 3, NN, "Código"),
            C("nome", tcVarchar, 50, NN, "Nome"),
            C("descricao", tcText, "Descrição"),
            C("situacao", tcChar, 1, NN, "Situação").def("A").chk("chk_modelo_quest_situacao").list(putSituacoesQuestionario),
            C("modelo", tcChar, 1, NN, "Modelo - (Q) Questionário (A) Avaliação (P) Prova").def("A").chk("chk_modelo_quest_modelo").list(putModelosQuestionario),
            C("verValorPergunta", tcChar, 1, NN, "Ver valor das perguntas do tipo Nota").def("0").chk("chk_modelo_quest_verValPerg").list(putSimNao),
        };
        modelo_questionarios = Tab(db, "modelo_questionarios", "Modelos de Questionários").campos(c).pk("codigo").log("modelo_questionarios").add();
    }
    // quest_categorias
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Id"),
            C("codQuestionario", tcChar, 3, NN, "Cód questionário"),
            C("nome", tcVarchar, 60, NN, "Nome"),
            C("ordem", tcInt, NN, "Ordem"),
        };
        // Model, category, question and option form a chain of required keys, so rows are inserted
        // in that order. None of these keys uses tfCascade; code that deletes a model cannot count
        // on this declaration to clear the levels below it.
        quest_categorias = Tab(db, "quest_categorias", "Questionários - Categorias").campos(c).fk("codQuestionario", "modelo_questionarios", "codigo").log("quest_categorias").add();
    }
    // quest_perguntas
    {
        // peso keeps four decimals and valor two, so a third of a point survives as 0.3333 in the
        // weight but only as 0.33 in the value. vinculoMetasInd and gerarNota have a default of 0
        // but are not marked NN, so an explicit null is possible and must be read apart from 0 and
        // 1.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Id"),
            C("idCategoria", tcInt, NN, "Id da categoria"),
            C("pergunta", tcVarchar, 250, NN, "Pergunta"),
            C("descricao", tcText, "Desc detalhada pergunta"),
            C("tipoPergunta", tcChar, 1, NN, "Tipo de Pergunta").chk("chk_quest_perg_tipoPergunta").list(putTipoPerguntas),
            C("ordem", tcInt, NN, "Ordem"),
            C("obrigatoria", tcChar, 1, NN, "Resposta obrigatória").def("1").chk("chk_quest_perg_obrigatoria").list(putSimNao),
            C("peso", tcDecimal, 11, 4, "Peso"),
            C("valor", tcDecimal, 9, 2, "Valor da pergunta"),
            C("codConceito", tcChar, 2, "Código da tabela de conceitos"),
            C("vinculoMetasInd", tcChar, 1, "Pergunta vinculada as metas individuais").def("0").chk("chk_quest_perg_vinMetInd").list(putSimNao),
            C("codIndicador", tcVarchar, 4, "Codigo indicador selecionado para a abrangência das metas"),
            C("gerarNota", tcChar, 1, "Gerar nota a partir das opções de resposta").def("0").chk("chk_quest_perg_gerarNota").list(putSimNao),
        };
        // codConceito may be null, so a question without a concept table passes the key.
        // codIndicador has no foreign key declared, so its code is not checked against another
        // table here.
        quest_perguntas = Tab(db, "quest_perguntas", "Questionários - Perguntas das Categorias").campos(c).fk("idCategoria", "quest_categorias", "id").fk("codConceito", "tabela_conceitos", "codigo").log("quest_perguntas").add();
    }
    // quest_perguntasOpcoes
    {
        // The correct-answer flag sits on each option, and nothing here limits a question to one
        // flagged row, so several options can be marked. ordem defaults to 0, which makes options
        // saved without an order tie; add a second sort column such as id for a stable sequence.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Id"),
            C("idPergunta", tcInt, NN, "Id da pergunta"),
            C("nome", tcVarchar, 500, "Nome"),
            C("peso", tcDecimal, 11, 4, "Peso"),
            C("correta", tcChar, 1, NN, "Opção correta").def("0").chk("chk_quest_pergOpcoes_correta").list(putSimNao),
            C("ordem", tcInt, NN, "Ordem").def("0"),
            C("valor", tcDecimal, 9, 2, "Valor correto da opção"),
            C("nota", tcDecimal, 5, 2, "Nota gerada pela opção").def("0.00"),
        };
        quest_perguntasOpcoes = Tab(db, "quest_perguntasOpcoes", "Questionários - Opções das Perguntas").campos(c).fk("idPergunta", "quest_perguntas", "id").log("quest_perguntasopcoe").add();
    }
    // quest_perguntasCompetencias
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Id"),
            C("idPergunta", tcInt, NN, "Id da pergunta"),
            C("idCompetencia", tcInt, NN, "Id tab competências"),
        };
        // This links questions to tabela_competencias, which is not the competencias table
        // declared at the top: that one holds months and years. No unique key covers the pair, so
        // joining through this table can repeat a question if the same link is saved twice.
        quest_perguntasCompetencias = Tab(db, "quest_perguntasCompetencias", "Questionários - Competências das Perguntas").campos(c).fk("idPergunta", "quest_perguntas", "id").fk("idCompetencia", "tabela_competencias", "id").log("quest_perguntascompe").add();
    }
    // quest_perguntasHabilidades
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Id"),
            C("idPergunta", tcInt, NN, "Id da pergunta"),
            C("idHabilidade", tcInt, NN, "Id tab habilidades"),
        };
        // A question can have many skills and a skill many questions, one row per link. Both ids
        // are required, so the question and the skill must exist before the link is inserted.
        quest_perguntasHabilidades = Tab(db, "quest_perguntasHabilidades", "Questionários - Habilidades das Perguntas").campos(c).fk("idPergunta", "quest_perguntas", "id").fk("idHabilidade", "tabela_Habilidades", "ID").log("quest_perguntashabil").add();
    }
    // quest_perguntasIdiomas
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Id"),
            C("idPergunta", tcInt, NN, "Id da pergunta"),
            C("IdIdioma", tcInt, NN, "Id tab idiomas"),
        };
        // Deleting a question has to take this table into account along with its options,
        // competences and skills: all four point to quest_perguntas, and none asks for tfCascade.
        quest_perguntasIdiomas = Tab(db, "quest_perguntasIdiomas", "Questionários - Habilidades das Perguntas").campos(c).fk("idPergunta", "quest_perguntas", "id").fk("idIdioma", "tabela_Idiomas", "ID").log("quest_perguntasidiom").add();
    }
}
