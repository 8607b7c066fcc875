// General tables: settings, tax tables, users and access rights, reference tables, file layouts, banks, positions,
// departments and unions. Everything declared later may point at them.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

// Builds the general part of the HR schema by describing tables in code and registering them in
// the TDatabase behind fEstrutura. Each block holds a constant array of columns, hands it to a Tab
// chain that adds keys, links and log settings, and stores the result of add() in a member of
// TEstruturaRH. Foreign keys name their target table and column as text, so parents are declared
// before the tables that point at them, and a renamed table must be changed in those strings too.
// ParteGeral ends by calling montarEstruturaSindicatos, which relies on the formulas table already
// being registered. fEstrutura must point to a live TDatabase before either method runs.
void TEstruturaRH::ParteGeral()
{
    // Binds a reference once, so the Tab calls below work on the same database object. The pointer
    // is dereferenced without a test, so a null fEstrutura is undefined behaviour here.
    TDatabase& db = *fEstrutura;
    // configuracao_contabil_anual
    {
        // The braces around each table let the name c be reused. Being static constexpr, the array
        // is built at compile time and outlives the block, so a pointer to it kept by the table
        // definition stays valid. The arguments of C run name, type, optional size and scale,
        // optional NN, then description; defaults are given as text even for numbers, as with 2008
        // here.
        static constexpr Col c[] = {
            C("ano", tcInt, NN, "Máscara contábil").def("2008"),
            C("mascaraContaContabil", tcVarchar, 25, NN, "mascara da conta contábil"),
        };
        // The year itself is the primary key, so there can be one row per year: a second row for
        // 2008 is refused. semLog takes the place of the log name that most other tables give.
        configuracao_contabil_anual = Tab(db, "configuracao_contabil_anual", "Configurações contábeis por ano").campos(c).pk("ano").semLog().add();
    }
    // bancoDados
    {
        // versao and versaoCriptografado are separate columns, so the schema version and the
        // version at which the data was encrypted can differ. Both accept null, and a reader must
        // cope with a row where only one is filled.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID banco dados"),
            C("versao", tcVarchar, 20, "Versão banco dados"),
            C("versaoCriptografado", tcVarchar, 20, "Versão em que o banco de dados está criptografado"),
            C("modulosCheck", tcInt, "Checagem de módulos ativos"),
            C("data_schema", tcDate, "Data de criação do schema"),
        };
        // There is no pk call: tables in this unit with a tcAutoInt column leave it out, and those
        // keyed by a code state it. Nothing here limits the table to one row either, so code that
        // reads the version must choose its row with care.
        bancoDados = Tab(db, "bancoDados", "Versão Banco dados").campos(c).log("bancodados").add();
    }
    // modulos
    {
        // ativo defaults to 0, so a module inserted without that field starts switched off and has
        // to be enabled explicitly.
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 3, NN, "Cód sistema"),
            C("nome", tcVarchar, 50, NN, "Nome sistema"),
            C("ativo", tcChar, 1, NN, "Módulo ativo").def("0"),
        };
        // The three-character codigo is the key. grupos_acessos.codModulo has the same type and
        // size but declares no foreign key to it, so removing a module does not touch the access
        // rows that carry its code.
        modulos = Tab(db, "modulos", "Tab. módulos sistema").campos(c).pk("codigo").log("modulos").add();
    }
    // tabela_Cbo
    {
        // codigo is required and is the key, while cbo2002 is a second, optional code of the same
        // length. A lookup by cbo2002 can therefore find no row, or several, since nothing makes
        // it unique.
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 6, NN, "Cód CBO"),
            C("cbo2002", tcVarchar, 6, "Código CBO 2002"),
            C("ocupacao", tcVarchar, 150, NN, "Ocupação CBO"),
            C("descricao", tcText, "Descrição família CBO"),
        };
        tabela_Cbo = Tab(db, "tabela_Cbo", "Tab. CBO").campos(c).pk("codigo").log("tabela_cbo").add();
    }
    // tabela_Cnae
    {
        static constexpr Col c[] = {
            C("Codigo", tcVarchar, 8, NN, "Cód CNAE"),
            C("Descricao", tcVarchar, 129, NN, "Descrição CNAE"),
        };
        // The key is written codigo while the column above is Codigo, so the match depends on
        // names being compared without regard to case. The same holds for other keys below, such
        // as idinss against idInss.
        tabela_Cnae = Tab(db, "tabela_Cnae", "Tabela CNAE").campos(c).pk("codigo").log("tabela_cnae").add();
    }
    // configuracoes
    {
        // The default department mask has 3 + 3 + 3 + 4 = 13 digits, exactly the size of
        // departamentos.codigo; with its dots it takes 16 of the 25 characters allowed here. A
        // mask with more digits would need a wider code column. Flags do not share one alphabet:
        // efetuaControleVagasDepto defaults to N, while the vagaDepto columns default to 0, so
        // they can't be tested alike. Ports are independent of the flags: turning on
        // SMTP_requerAutSSL leaves SMTP_porta at 25. With 100 mails per batch, 250 mails make
        // batches of 100, 100 and 50.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID config"),
            C("mascaraDepartamento", tcVarchar, 25, NN, "Máscara departamento").def("999.999.999.9999"),
            C("matriculaPorHierarquia", tcChar, 1, NN, "Matrículas por hierarquia").def("1"),
            C("regimeEmpresa", tcChar, 1, NN, "Regime da empresa").def("E"),
            C("efetuaControleVagasDepto", tcChar, 1, NN, "Efetua o controle de vagas por departamento").def("N"),
            C("SMTP_servidor", tcVarchar, 50, "Nome servidor de SMTP"),
            C("SMTP_porta", tcInt, "Número da porta do SMTP").def("25"),
            C("SMTP_requerAutenticacao", tcChar, 1, "Servidor Requer autenteicação").def("0"),
            C("SMTP_requerAutSSL", tcChar, 1, "Servidor Requer autenteicação SSL").def("0"),
            C("SMTP_usuario", tcVarchar, 60, "Nome do Usuário do SMTP"),
            C("SMTP_senha", tcVarchar, 50, "Senha do Usuário do SMTP"),
            C("Proxy_utiliza", tcChar, 1, "Servidor Requer autenteicação").def("0"),
            C("Proxy_servidor", tcVarchar, 50, "Senha do Usuário do SMTP"),
            C("Proxy_porta", tcInt, "Número da porta do Proxy").def("8080"),
            C("sessionTimeout", tcInt, NN, "Session timeout").def("0"),
            C("vagaDeptoFuncionario", tcChar, 1, "Controlar vagas ocupadas de departamento por funcionário").def("0"),
            C("vagaDeptoEstagiario", tcChar, 1, "Controlar vagas ocupadas de departamento por Estagiário").def("0"),
            C("vagaDeptoDiretor", tcChar, 1, "Controlar vagas ocupadas de departamento por Diretor").def("0"),
            C("vagaDeptoAutonomo", tcChar, 1, "Controlar vagas ocupadas de departamento por Autônomo").def("0"),
            C("vagaDeptoEstatutario", tcChar, 1, "Controlar vagas ocupadas de departamento por Estatutário").def("0"),
            C("vagaDeptoAposentado", tcChar, 1, "Controlar vagas ocupadas de departamento por Aposentado").def("0"),
            C("vagaDeptoPensionista", tcChar, 1, "Controlar vagas ocupadas de departamento por Pensionista").def("0"),
            C("email_remetente", tcVarchar, 60, "Email do remetente"),
            C("autenticacaoModo", tcVarchar, 3, NN, "Modo de autenticação").def("KV9").chk("chk_configuracoes_autentiModo").list(putAutenticacaoModo),
            C("ldapServidor", tcVarchar, 50, "Servidor LDAP"),
            C("ldapPorta", tcInt, "Porta LDAP").def("389"),
            C("ldapDiretorio", tcVarchar, 50, "Diretório LDAP"),
            C("qtdEmailsLote", tcInt, "Quantidade de e-mails por lote").def("100"),
            C("tempoEmailsLote", tcTime, "Tempo de espera para continuar o envio de e-mails"),
            C("numeroTentativas", tcInt, NN, "Nº de tentativas para enviar emails").def("1"),
            C("SchemaProducao", tcVarchar, 30, "Schema de produção"),
            C("LDAP_sem_senha", tcChar, 1, "Autenticação por LDAP sem requisição de senha").def("0").chk("chk_configuracoes_LDAP_senha").list(putSimNao),
            C("url_kv9tuvex", tcVarchar, 250, "Namespace para acesso a API do eSocial"),
            C("url_kv9esocial", tcVarchar, 250, "Namespace para acesso a KV9 eSocials"),
            C("token_system", tcVarchar, 250, "Token de sistema do KV9 Tuvex"),
            C("esocial_ambiente", tcChar, 1, "Ambiente do eSocial").chk("chk_configuracoes_ambesocial").list(putAmbienteControlador),
            C("habilitar_reabertura_periodo", tcChar, 1, "Possibilitar a reabertura de períodos").def("0"),
            C("ged_jpeg", tcChar, 1, "Anexar imagens exclusivamente em formato JPEG").def("0"),
        };
        // Only the log name is set after the columns, so no rule here keeps the settings to a
        // single row. Code that inserts a second row would leave readers to decide which one
        // counts.
        configuracoes = Tab(db, "configuracoes", "Tabela Config. sistema").campos(c).log("configuracoes").add();
    }
    // tabela_inss
    {
        // The percentages are decimal 5,2, which leaves three digits before the point and two
        // after, up to 999.99. They are required but have defaults, so a new month can be inserted
        // with just mes and ano. Two of those defaults are not zero: percCooperados starts at
        // 20.00 and percSestSenat at 2.50.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID tabela INSS"),
            C("mes", tcInt, NN, "Mes"),
            C("ano", tcInt, NN, "Ano"),
            C("percDiretores", tcDecimal, 5, 2, NN, "Perc diretores").def("0.00"),
            C("percAutonomos", tcDecimal, 5, 2, NN, "Perc autônomos").def("0.00"),
            C("percCarreteiros", tcDecimal, 5, 2, NN, "Perc carreteiros").def("0.00"),
            C("percCooperados", tcDecimal, 5, 2, NN, "Perc cooperados").def("20.00"),
            C("percSestSenat", tcDecimal, 5, 2, NN, "Perc SEST").def("2.50"),
            C("percSenat", tcDecimal, 5, 2, NN, "Perc SENAT").def("0.00"),
            C("valorminimoGPS", tcDecimal, 13, 2, NN, "Valor mín GPS").def("0.00"),
        };
        // One row per month: the unique key on ano and mes refuses a second row for, say, 2024 and
        // 3. The bands for that month live in tabela_inss_faixas and hang on the ID of this row.
        tabela_inss = Tab(db, "tabela_inss", "Tabela INSS").campos(c).unq("ano, mes").log("tabela_inss").add();
    }
    // tabela_inss_faixas
    {
        // Each row is one band, made of a salary value and its rate. No column gives the position
        // of a band, so a calculation that walks the bands has to sort them by faixa itself.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID faixa INSS"),
            C("idInss", tcInt, NN, "ID tabela INSS"),
            C("faixa", tcDecimal, 13, 2, NN, "Faixa salarial").def("0.00"),
            C("aliquota", tcDecimal, 13, 2, NN, "Alíquota").def("0.00"),
        };
        // The link to tabela_inss is declared with tfCascade, so bands follow their header row and
        // are not left without a month. There is no unique key on idInss and faixa, so the same
        // band can be entered twice for a month.
        tabela_inss_faixas = Tab(db, "tabela_inss_faixas", "Tabela faixas INSS").campos(c).fk("idinss", "tabela_inss", "ID", tfCascade).log("tabela_inss_faixas").add();
    }
    // tabela_rpps
    {
        // Top of a three-level set: a table here, its validity months in tabela_rpps_vigencias,
        // and under each month the bands and the family allowance. The two employer percentages
        // sit at this level, so they don't vary by month, and both may be null.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Id tabela"),
            C("descricao", tcVarchar, 50, NN, "Descrição da tabela"),
            C("percEnte", tcDecimal, 5, 2, "Percentual de alíquota de contribuição normal do Ente Federativo para o RPPS"),
            C("percSuplementar", tcDecimal, 5, 2, "Percentual de alíquota de contribuição suplementar do Ente Federativo para o RPPS"),
        };
        tabela_rpps = Tab(db, "tabela_rpps", "Tabela previdência RPPS").campos(c).log("tabela_rpps").add();
    }
    // tabela_rpps_vigencias
    {
        // formaCalculo defaults to S, the simple form according to its description, so a
        // progressive table has to be marked as such when it is created.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Id tabela"),
            C("mes", tcInt, NN, "Mes"),
            C("ano", tcInt, NN, "Ano"),
            C("formaCalculo", tcChar, 1, NN, "Forma de cálculo simples/progressivo").def("S"),
            C("idRPPS", tcInt, NN, "Id da tabela RPPS"),
        };
        // idRPPS is part of the unique key, so two different tables may both have a row for 2024
        // and 3, but one table can't have that month twice. The log name is shortened by hand to
        // tabela_rpps_vig, because the table name has 21 characters and no log name in this unit
        // goes beyond 20.
        tabela_rpps_vigencias = Tab(db, "tabela_rpps_vigencias", "Tabela de vigência das RPPS").campos(c).fk("idRPPS", "tabela_rpps", "id", tfCascade).unq("ano, mes, idRPPS").log("tabela_rpps_vig").add();
    }
    // tabela_rpps_faixas
    {
        // aliquota is decimal 5,2 here and 13,2 in the INSS and IRRF bands. Both keep two
        // decimals, so a rate such as 8.125 can't be held exactly in any of them.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Id tabela"),
            C("faixa", tcDecimal, 13, 2, NN, "Faixa salarial").def("0.00"),
            C("aliquota", tcDecimal, 5, 2, NN, "Alíquota").def("0.00"),
            C("idRPPSVigencia", tcInt, NN, "Id da tabela RPPS"),
        };
        // The parent is the validity month, not tabela_rpps itself. With tfCascade on both links,
        // removing a table reaches its months and through them these bands.
        tabela_rpps_faixas = Tab(db, "tabela_rpps_faixas", "Tabela de vigência das RPPS").campos(c).fk("idRPPSVigencia", "tabela_rpps_vigencias", "id", tfCascade).log("tabela_rpps_fx").add();
    }
    // tabela_rpps_abono_familia
    {
        // Same shape as the contribution bands, but the second figure is an amount of money and
        // not a rate, hence the wider 13,2 type.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "Id tabela"),
            C("faixa", tcDecimal, 13, 2, NN, "Faixa salarial").def("0.00"),
            C("valor", tcDecimal, 13, 2, NN, "Valor").def("0.00"),
            C("idRPPSVigencia", tcInt, NN, "Id da tabela RPPS"),
        };
        // Hangs on the same validity row as tabela_rpps_faixas. A new month therefore needs its
        // own rows in both tables, since nothing carries the values of the previous month over.
        tabela_rpps_abono_familia = Tab(db, "tabela_rpps_abono_familia", "Tabela de abono família das RPPS").campos(c).fk("idRPPSVigencia", "tabela_rpps_vigencias", "id", tfCascade).log("tabela_rpps_abof").add();
    }
    // tabela_irrf
    {
        // The month is checked against putMeses, which the INSS and RPPS tables do not do for
        // their own mes. tipo defaults to N and is part of the unique key, so a row saved without
        // it competes with the N table of that month.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID tabela IR"),
            C("mes", tcInt, NN, "Mes").def("1").chk("chk_tabela_irrf_mes").list(putMeses),
            C("ano", tcInt, NN, "Ano").def("2008"),
            C("tipo", tcChar, 1, NN, "tipo da tabela IRRF").def("N"),
            C("deducaoDependente", tcDecimal, 13, 2, NN, "Dedução por dependente").def("0.00"),
            C("arrecadacaoDispensada", tcDecimal, 13, 2, NN, "Arrecadação dispensada").def("10.00"),
            C("redutor65Anos", tcDecimal, 13, 2, NN, "Redutor de base para maiores de 65 anos").def("0.00"),
            C("redutorTranspCargas", tcDecimal, 13, 2, NN, "Redutor de base para transporte de cargas").def("0.00"),
            C("redutorTranspPessoas", tcDecimal, 13, 2, NN, "Redutor de base para transp. de passageiros").def("0.00"),
        };
        // Uniqueness covers tipo, ano and mes, so one month can hold several kinds of table.
        // dropIdx names the narrower index on ano and mes for removal: if a unique index on that
        // pair stayed in place, a second tipo for the same month would be refused.
        tabela_irrf = Tab(db, "tabela_irrf", "Tabela IR").campos(c).unq("tipo, ano, mes").dropIdx("ano, mes").log("tabela_irrf").add();
    }
    // tabela_irrf_Faixas
    {
        // deducao is stored per band beside the rate. That allows the usual shortcut for a
        // progressive tax, base times rate minus deduction: with a rate of 10.00 and a deduction
        // of 50.00, a base of 1000.00 gives 100.00 - 50.00 = 50.00.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID faixa IR"),
            C("idIrrf", tcInt, NN, "ID tabela IR"),
            C("faixa", tcDecimal, 13, 2, NN, "Faixa salarial").def("0.00"),
            C("aliquota", tcDecimal, 13, 2, NN, "Alíquota").def("0.00"),
            C("deducao", tcDecimal, 13, 2, NN, "Dedução").def("0.00"),
        };
        // Unlike the INSS bands, this link passes no tfCascade. Don't count on the bands going
        // away with their tabela_irrf row; delete them first.
        tabela_irrf_Faixas = Tab(db, "tabela_irrf_Faixas", "Tabela faixas IR").campos(c).fk("idirrf", "tabela_irrf", "ID").log("tabela_irrf_faixas").add();
    }
    // tabela_salariofamilia
    {
        // There is no header table here: each row carries its month, year, limit and amount
        // together. Faixa and Valor accept null although they default to 0.00, because a default
        // does not stop an explicit null.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID salário família"),
            C("mes", tcInt, NN, "Mes").def("3"),
            C("ano", tcInt, NN, "Ano").def("2008"),
            C("Faixa", tcDecimal, 13, 2, "Faixa salarial").def("0.00"),
            C("Valor", tcDecimal, 13, 2, "Valor").def("0.00"),
        };
        // No unique key is set on ano and mes. A month with two bands takes two rows with the same
        // pair, so a reader has to expect several rows and pick by Faixa. The log name drops the
        // last letter of the 21-character table name to stay at 20.
        tabela_salarioFamilia = Tab(db, "tabela_salariofamilia", "Tabela salário família").campos(c).log("tabela_salariofamili").add();
    }
    // grupos_usuario
    {
        // acessodefault gives the group a general rule, while grupos_acessos lists single
        // routines. It is required, defaults to 1 and must be one of the values in
        // putAcessoDefault.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID grupo usuário"),
            C("nome", tcVarchar, 50, NN, "Nome grupo usuário"),
            C("acessodefault", tcChar, 1, NN, "Restrição padrão de acesso do grupo").def("1").chk("chk_grupos_usuario_aceDefault").list(putAcessoDefault),
        };
        // Two tables depend on this one in different ways: grupos_acessos is linked with
        // tfCascade, usuarios without it. Access rows follow their group, but users should be
        // moved to another group before theirs is removed.
        grupos_usuario = Tab(db, "grupos_usuario", "Tabela grupos usuários").campos(c).log("grupos_usuario").add();
    }
    // grupos_acessos
    {
        // A right is identified by module, routine and operation together, all of them stored as
        // text. Renaming a routine in the program leaves the saved rows under the old name, so
        // they have to be updated with it.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID acesso"),
            C("idGrupo", tcInt, NN, "ID grupo usuário"),
            C("rotina", tcVarchar, 100, NN, "Rotina acesso"),
            C("acesso", tcChar, 1, NN, "Restrição acesso"),
            C("operacao", tcVarchar, 100, NN, "Operação acesso"),
            C("codModulo", tcVarchar, 3, NN, "Cód módulo sistema"),
        };
        // No unique key covers group, module, routine and operation, so this definition lets two
        // rows give different acesso values for the same operation. Code that saves rights has to
        // replace the existing row and not just add one.
        grupos_acessos = Tab(db, "grupos_acessos", "Tabela acessos sistema").campos(c).fk("idgrupo", "grupos_usuario", "id", tfCascade).log("grupos_acessos").add();
    }
    // portal_visao_acessos
    {
        // Routines form a tree through names: rotinaPai holds the name of the parent routine and
        // may be null, which leaves room for routines at the top. operacao is three fixed
        // characters here, against up to 100 in grupos_acessos, so the two can't be compared
        // directly.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID acesso"),
            C("rotina", tcVarchar, 100, NN, "Rotina acesso portal"),
            C("rotinaPai", tcVarchar, 100, "Rotina pai de acesso portal"),
            C("acesso", tcChar, 1, NN, "Restrição acesso portal"),
            C("codVisao", tcVarchar, 3, NN, "Código visões portal"),
            C("operacao", tcChar, 3, "Operação acesso portal"),
        };
        portal_visao_acessos = Tab(db, "portal_visao_acessos", "Tabela acessos portal web").campos(c).log("portal_visao_acessos").add();
    }
    // acessos_rotinas
    {
        // These rows describe the access points themselves and carry no group or user. descricao
        // allows 355 characters, more than the other varchar columns declared here.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID acesso"),
            C("pontoAcesso", tcVarchar, 100, NN, "Ponto de acesso"),
            C("operacao", tcVarchar, 100, NN, "Operação ponto de acesso"),
            C("descricao", tcVarchar, 355, NN, "Descricao ponto de acesso"),
            C("acao", tcVarchar, 100, NN, "Ação"),
        };
        // The pair pontoAcesso and operacao is unique, so the same point may appear once per
        // operation. Code that reloads the descriptions must update the existing pair, because a
        // plain insert would be refused.
        acessos_rotinas = Tab(db, "acessos_rotinas", "Tabela descricao de acessos sistema").campos(c).unq("pontoAcesso, operacao").log("acessos_rotinas").add();
    }
    // portal_colaborador_bloqueio
    {
        // A row blocks one routine for one person. idPessoa is required but has no foreign key in
        // this definition, so nothing declared here clears the rows when that person is deleted.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID acesso"),
            C("idPessoa", tcInt, NN, "ID pessoa"),
            C("rotina", tcVarchar, 100, NN, "Rotina acesso portal"),
            C("rotinaPai", tcVarchar, 100, "Torina pai de acesso portal"),
        };
        portal_colaborador_bloqueio = Tab(db, "portal_colaborador_bloqueio", "Tabela de bloqueios do colaborador no portal web").campos(c).log("portal_colaborador_b").add();
    }
    // usuarios
    {
        // idGrupo is required, so the group must be saved before its first user. status defaults
        // to A and is limited to putStatus, which lets an account be set aside without deleting it
        // and losing the filters linked to it.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID usuário"),
            C("nome", tcVarchar, 20, "Nome usuário"),
            C("usuario", tcVarchar, 20, "Login usuário"),
            C("idGrupo", tcInt, NN, "ID grupo usuário"),
            C("senha", tcVarchar, 25, "Senha usuário"),
            C("email", tcVarchar, 60, "E-mail do usuário"),
            C("usuIntegracao", tcVarchar, 50, "Usuário para integração"),
            C("usuIntSenha", tcVarchar, 50, "Senha do usuário para integração"),
            C("status", tcChar, 1, NN, "Situação do usuário").def("A").chk("chk_usuarios_status").list(putStatus),
        };
        // The login in usuario must be unique, but the column accepts null. Whether several users
        // without a login may coexist depends on how the database treats nulls in a unique key.
        usuarios = Tab(db, "usuarios", "Tabela usuários").campos(c).fk("idGrupo", "grupos_usuario", "id").unq("usuario").log("usuarios").add();
    }
    // relatorios_filtros
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID filtro"),
            C("modulo", tcVarchar, 5, NN, "Modulo"),
            C("rotina", tcVarchar, 100, NN, "Rotina filtro"),
            C("idusuario", tcInt, "ID usuário"),
            C("nome", tcVarchar, 200, "Nome do filtro"),
            C("frame", tcVarchar, 100, NN, "Nome do Frame"),
            C("valor", tcText, "Valor da variável"),
            C("tiposelecao", tcChar, 1, NN, "Selecao Unica(U), Intervalo(I) ou Multiplos(M)").def("U"),
        };
        // idusuario may be null, so a filter can exist without a user. When it is filled the user
        // must exist, and as no tfCascade is passed, a user's filters should be dealt with before
        // the user is deleted.
        relatorios_filtros = Tab(db, "relatorios_filtros", "Tabela filtros dos relatórios").campos(c).fk("idusuario", "usuarios", "id").log("relatorios_filtros").add();
    }
    // filtros
    {
        // Header of a custom filter, with conditions in filtro_campos and sorting in
        // filtro_ordens. restritoUsuario is required and has no default, so each insert must state
        // it. idUsuarioCadastro is also required, yet it isn't tied to usuarios by a foreign key.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID filtro"),
            C("aplicativo", tcVarchar, 20, NN, "Aplicativo filtro"),
            C("modulo", tcVarchar, 20, NN, "Módulo filtro"),
            C("rotina", tcVarchar, 100, NN, "Rotina filtro"),
            C("nome", tcVarchar, 100, NN, "Nome filtro"),
            C("limiteRegistros", tcInt, "Limite de registros"),
            C("idUsuarioCadastro", tcInt, NN, "ID usuário"),
            C("restritoUsuario", tcChar, 1, NN, "Restrito ao usuário").chk("chk_filtros_restUsuario").list(putSimNao),
        };
        filtros = Tab(db, "filtros", "Tabela filtros personalizados").campos(c).log("filtros").add();
    }
    // filtro_campos
    {
        // tabela and campo hold names as plain text, so renaming a table or column in the schema
        // does not reach the saved filters. The 30 characters are enough for the table names
        // declared here, the longest of which have 27.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID filtro campo"),
            C("idFiltro", tcInt, "ID filtro"),
            C("tabela", tcVarchar, 30, NN, "Tabela"),
            C("campo", tcVarchar, 30, NN, "Campo"),
            C("operador", tcChar, 1, NN, "Operador"),
            C("valor", tcVarchar, 100, "Valor"),
            C("conector", tcChar, 1, "Conector"),
            C("informado", tcChar, 1, "Informado pelo usuário"),
            C("ordem", tcInt, NN, "Tipo ordem"),
        };
        // idFiltro accepts null here but not in filtro_ordens. A condition saved without it passes
        // the foreign key yet belongs to no filter, and a query by filter will never find it.
        filtro_Campos = Tab(db, "filtro_campos", "Tabela filtros (campos)").campos(c).fk("idFiltro", "filtros", "id").log("filtro_campos").add();
    }
    // filtro_ordens
    {
        // ordem gives the position of the column in the sort and tipoOrdem its direction. Nothing
        // makes ordem unique within a filter, so two columns with the same number have no defined
        // sequence between them.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID filtro ordenação"),
            C("idFiltro", tcInt, NN, "ID filtro"),
            C("tabela", tcVarchar, 30, NN, "Tabela"),
            C("campo", tcVarchar, 30, NN, "Campo"),
            C("tipoOrdem", tcChar, 1, NN, "Tipo ordem"),
            C("ordem", tcInt, NN, "Ordem"),
        };
        filtro_Ordens = Tab(db, "filtro_ordens", "Tabela filtros (ordenação)").campos(c).fk("idFiltro", "filtros", "id").log("filtro_ordens").add();
    }
    // tabela_municipios
    {
        // codigo is the six-character code without the check digit; codigoDV adds that digit,
        // which makes seven. The codMunicipio columns further down are also six long, so a
        // seven-character code must lose its last digit before it is stored there.
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 6, NN, "Cód município"),
            C("codigoDV", tcVarchar, 7, "Cód município + DV"),
            C("nome", tcVarchar, 70, NN, "Nome município"),
            C("nomeEspecial", tcVarchar, 70, "Nome município s acentos"),
            C("UF", tcChar, 2, NN, "Cód UF município"),
            C("obs", tcVarchar, 70, "Observação município"),
            C("capital", tcChar, 1, "Capital UF"),
        };
        // Parent of tabela_areasGeograficas and departamentos, which both point at codigo. The
        // municipalities have to be loaded before rows there can carry a code.
        tabela_municipios = Tab(db, "tabela_municipios", "Tabela municípios").campos(c).pk("codigo").log("tabela_municipios").add();
    }
    // tabela_cursosFormacao
    {
        // nivel is an integer checked against putNivelCurso and has no default, so a course can't
        // be saved without choosing its level.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID curso"),
            C("nome", tcVarchar, 100, NN, "Nome curso"),
            C("nivel", tcInt, NN, "Nível curso").chk("chk_tabela_cursosForm_nivel").list(putNivelCurso),
        };
        tabela_cursosFormacao = Tab(db, "tabela_cursosFormacao", "Tabela cursos formação").campos(c).log("tabela_cursosformaca").add();
    }
    // tabela_cid
    {
        // Four characters hold a CID code only without its dot: A00.0 must be stored as A000,
        // since the dotted form takes five. Searches have to strip the dot in the same way.
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 4, NN, "Cód CID"),
            C("opc", tcChar, 1, "Classificação CID"),
            C("descricao", tcVarchar, 100, NN, "Descrição CID"),
            C("restricaosexo", tcVarchar, 1, "Restrição por sexo").def("5"),
        };
        tabela_Cid = Tab(db, "tabela_cid", "Tabela CID").campos(c).pk("codigo").log("tabela_cid").add();
    }
    // formulas
    {
        // The code is a fixed tcChar of 4. In SQL a shorter value in such a column is usually
        // padded with blanks, so comparisons made in program code should trim it or use four
        // characters throughout. The formula text is required, so an empty draft can't be saved as
        // null.
        static constexpr Col c[] = {
            C("codigo", tcChar, 4, NN, "Cod formula"),
            C("nome", tcVarchar, 70, NN, "Nome formula"),
            C("finalidade", tcChar, 2, NN, "Finalidade formula").def("CF"),
            C("idUsuarioCadastro", tcInt, NN, "ID usuário formula"),
            C("dataCadastro", tcDate, NN, "Dt cadastro formula"),
            C("tipoRetorno", tcChar, 1, NN, "Tipo retorno formula").chk("chk_formulas_tipoRetorno").list(putTipoRetornoFormula),
            C("formula", tcText, NN, "Texto formula"),
        };
        // sindicatos.codFormulaAvisoPrevio refers to this key with the same type and size. This
        // block must therefore stay ahead of the call at the end of the method that registers the
        // unions.
        formulas = Tab(db, "formulas", "Tabela Fórmulas sistema").campos(c).pk("codigo").log("formulas").add();
    }
    // tabela_grauescolaridades
    {
        // One row maps a schooling level to three outside code lists, each with its own check.
        // Only codCaged is required, so an export that uses codSagres or codESocial has to handle
        // null. ordem carries the ranking: IDs reflect the order of insertion and should not be
        // used to compare levels.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID escolaridade"),
            C("nome", tcVarchar, 50, NN, "Descrição escolaridade"),
            C("ordem", tcInt, NN, "Ordenação grau"),
            C("codCaged", tcChar, 2, NN, "Cód CAGED").chk("chk_tabela_grauEsc_codCaged").list(putEscolaridadesCaged),
            C("codSagres", tcChar, 1, "Cód SAGRES").chk("chk_tabela_grauEsc_codSagres").list(putEscolaridadesSagres),
            C("codESocial", tcChar, 2, "Cód eSocial").chk("chk_tabela_grauEsc_codESocial").list(put_eSocial_grau_instrucao),
        };
        tabela_grauEscolaridades = Tab(db, "tabela_grauescolaridades", "Tabela graus escolaridade").campos(c).log("tabela_grauescolarid").add();
    }
    // tabela_Idiomas
    {
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("Nome", tcVarchar, 50, NN, "Nome idioma"),
        };
        tabela_Idiomas = Tab(db, "tabela_Idiomas", "Tabela idiomas").campos(c).log("tabela_idiomas").add();
    }
    // tabela_Caracteristicas
    {
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("Nome", tcVarchar, 50, NN, "Nome característica pessoal"),
        };
        // Nome is unique here, which is not asked of tabela_Idiomas or tabela_Habilidades. An
        // import that may repeat names needs a lookup before it inserts.
        tabela_Caracteristicas = Tab(db, "tabela_Caracteristicas", "Tabela de características pessoais").campos(c).unq("Nome").log("tabela_caracteristic").add();
    }
    // tabela_areasGeograficas
    {
        // The place is held twice, as free text in cidade and uf and as a reference in
        // codMunicipio. Nothing here keeps them in step, so code that changes the municipality
        // should refresh the text as well.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID área"),
            C("nome", tcVarchar, 50, NN, "Nome área"),
            C("cidade", tcVarchar, 50, "Cidade área"),
            C("uf", tcChar, 2, "Estado área").chk("chk_tabela_areasGeograficas_uf").list(putEstados),
            C("codMunicipio", tcVarchar, 6, "Cód município"),
        };
        // codMunicipio may be null, so an area need not be tied to a municipality. A filled code
        // must exist in tabela_municipios.
        tabela_areasGeograficas = Tab(db, "tabela_areasGeograficas", "Tabela áreas geográficas").campos(c).fk("codMunicipio", "tabela_municipios", "codigo").log("tabela_areasgeografi").add();
    }
    // tabela_Habilidades
    {
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID habilidade"),
            C("Nome", tcVarchar, 50, NN, "Nome habilidade"),
            C("descricao", tcText, "Descrição da habilidade"),
        };
        tabela_Habilidades = Tab(db, "tabela_Habilidades", "Tabela habilidades pessoais").campos(c).log("tabela_habilidades").add();
    }
    // layouts
    {
        // Root of the file layouts: records hang on the layout, and fields, sort columns and break
        // columns hang on the records. separador may be null, as it only makes sense for some
        // layouts. processarHeaderSemDetalhe defaults to 0, so a header without detail lines is
        // not processed unless the layout asks for it.
        static constexpr Col c[] = {
            C("codigo", tcChar, 4, NN, "Cód layout"),
            C("nome", tcVarchar, 50, NN, "Nome layout"),
            C("tipo", tcChar, 1, NN, "Tipo layout").chk("chk_layouts_tipo").list(putTipoLayout),
            C("tipoCampo", tcChar, 1, NN, "Tipo campo"),
            C("separador", tcChar, 1, "Separador"),
            C("formula", tcText, "Fórmula validação"),
            C("tabela", tcVarchar, 30, "Tabela layout"),
            C("idFiltro", tcInt, "ID filtro tabela"),
            C("processarHeaderSemDetalhe", tcChar, 1, NN, "Processar registro Header sem o detalhe").def("0").chk("chk_layouts_procHeaderSemDet").list(putSimNao),
        };
        layouts = Tab(db, "layouts", "Tabela layouts").campos(c).pk("codigo").log("layouts").add();
    }
    // layouts_registros
    {
        // quebra_idRegistro holds the ID of the parent record and so nests records inside a
        // layout. It has no foreign key, so deleting a parent leaves its children with an ID that
        // no longer exists, and code that follows the chain must allow for that and for cycles.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID registro layout"),
            C("codLayout", tcChar, 4, NN, "Cód layout"),
            C("IdLayout", tcInt, "ID layout"),
            C("codigo", tcChar, 4, NN, "Cód registro layout"),
            C("ordem", tcInt, NN, "Ordem registro layout"),
            C("nome", tcVarchar, 50, NN, "Nome registro layout"),
            C("tipoGeracao", tcChar, 1, NN, "Tipo geração registro").chk("chk_layouts_reg_tipoGer").list(putTipoGeracao),
            C("tabela", tcVarchar, 30, NN, "Tabela registro layout"),
            C("formula", tcText, "Fórmula validação"),
            C("idFiltro", tcInt, "ID filtro personsalizado"),
            C("quebra_idRegistro", tcInt, "ID do registro Pai"),
            C("localizarRegistro", tcChar, 1, "Looocalizar registro").def("0"),
        };
        // The declared link to the layout is codLayout, four fixed characters like layouts.codigo.
        // Record codes are not unique within a layout here, so the related tables refer to a
        // record by its ID and not by its code.
        layouts_registros = Tab(db, "layouts_registros", "Tabela layouts (registros)").campos(c).fk("codLayout", "layouts", "codigo").log("layouts_registros").add();
    }
    // layouts_campos
    {
        // The columns from formula to tipoTotalizador feed different kinds of field, so most are
        // optional and tipo tells which ones matter. inicio, fim and tamanho are stored separately
        // and nothing forces them to agree, so an editor that changes one should recompute the
        // others. digitoInteiro has two characters and digitoDecimal one: 12 whole digits with 2
        // decimals fits as 12 and 2, but 10 decimals would not.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID campo layout"),
            C("IdRegistro", tcInt, NN, "ID registro layout"),
            C("ordem", tcInt, NN, "Ordem campo layout"),
            C("tabela", tcVarchar, 100, "Tabela campo layout"),
            C("campo", tcVarchar, 100, "Campo layout"),
            C("descricao", tcVarchar, 100, NN, "Descricao campo layout"),
            C("tamanho", tcInt, "Tamanho campo layout"),
            C("inicio", tcInt, "Início layout"),
            C("fim", tcInt, "Fim layout"),
            C("obrigatorio", tcChar, 1, NN, "Campo obrigatório").chk("chk_layouts_campos_obrig").list(putSimNao),
            C("tipo", tcChar, 1, NN, "Tipo campo layout").chk("chk_layouts_campos_tipo").list(putTipoLayoutRegistro),
            C("formato", tcChar, 1, NN, "Formato campo layout").chk("chk_layouts_campos_formato").list(putFormatoLayoutRegistro),
            C("alinhamento", tcChar, 1, "Alinhamento campo layout").chk("chk_layouts_campos_alinha").list(putAlinhamentoLayoutRegistro),
            C("preenchimentoVazio", tcChar, 1, "Preenche vazio"),
            C("digitoInteiro", tcChar, 2, "Dígito parte inteira"),
            C("digitoDecimal", tcChar, 1, "Dígito parte decimal"),
            C("zerarSequencialManual", tcChar, 1, "Zerar serquencial de registro manual").def("0").chk("chk_layouts_campos_zeraSeqMan").list(putSimNao),
            C("nomeSequencialManual", tcVarchar, 15, "Nome dado ao sequêncial do registro manual"),
            C("nomeTotalizador", tcVarchar, 15, "Nome dado ao totalizador do campo"),
            C("separadorMilhar", tcChar, 1, "Separador milhar"),
            C("separadorFracao", tcChar, 1, "Separador fração"),
            C("mascaraData", tcVarchar, 25, "Máscara data"),
            C("formula", tcText, "Fórmula campo layout"),
            C("valorFixo", tcVarchar, 100, "Valor fixo campo layout"),
            C("parametro", tcVarchar, 100, "Parâm campo layout"),
            C("tipoSequencial", tcChar, 1, "Tp sequencial campo layout").chk("chk_layouts_campos_tipoSeq").list(putTipoSequencialLayoutRegistro),
            C("tipoTotalizador", tcChar, 1, "Tipo de totalização campo/registro").chk("chk_layouts_campos_tipoTotal").list(putTipoTotalizadorLayoutRegistro),
            C("IdRegistroTotalizar", tcInt, "ID registro a totalizar"),
            C("naoIncSeqReg", tcChar, 1, "Não incrementar o sequencial do registro a cada quebra").chk("chk_layouts_campos_naoIncSeqRe").list(putSimNao),
        };
        // Two foreign keys lead to layouts_registros. IdRegistro is the record that owns the field
        // and is required; IdRegistroTotalizar is a record to be totalled and may be null. A
        // record can therefore be in use by fields of another record, which matters when it is
        // deleted.
        layouts_campos = Tab(db, "layouts_campos", "Tabela layouts (campos)").campos(c).fk("IdRegistro", "layouts_registros", "ID").fk("IdRegistroTotalizar", "layouts_registros", "ID").log("layouts_campos").add();
    }
    // layouts_registros_ordem
    {
        // campo names the sort column, ordem its place in the sort, and tipoOrdenacao the
        // direction, which defaults to A. Without rows here a record has no sort of its own.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID ordem registro"),
            C("IdRegistro", tcInt, NN, "ID registro layout"),
            C("campo", tcVarchar, 30, NN, "Campo ordenado"),
            C("ordem", tcInt, NN, "Ordenação registro layout"),
            C("tipoOrdenacao", tcChar, 1, NN, "Tipo ordem registro layout").def("A"),
        };
        // The log name keeps only the first two letters of ordem and that of the quebras table the
        // first two of quebras. Those letters are all that separate the two names, so a shorter
        // cut would make them equal.
        layouts_registros_ordem = Tab(db, "layouts_registros_ordem", "Tabela layout (ordem registros)").campos(c).fk("IdRegistro", "layouts_registros", "ID").log("layouts_registros_or").add();
    }
    // layouts_registros_quebras
    {
        // Each row pairs a column of this record with a column of the parent record, both
        // required. A parent with a key of two columns needs two rows, and the parent itself is
        // given by quebra_idRegistro in layouts_registros.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID quebra registro"),
            C("IdRegistro", tcInt, NN, "ID registro layout"),
            C("campo", tcVarchar, 30, NN, "Campo de agrupamento"),
            C("campoRegistroPai", tcVarchar, 30, NN, "Campo de pesquisa"),
        };
        layouts_registros_quebras = Tab(db, "layouts_registros_quebras", "Tabela layout (Agrupamento de registros)").campos(c).fk("IdRegistro", "layouts_registros", "ID").log("layouts_registros_qu").add();
    }
    // bancos
    {
        // The code is text, so leading zeros count: bank 001 has to be written with all three
        // characters. A number turned into text without padding would not match.
        static constexpr Col c[] = {
            C("Codigo", tcChar, 3, NN, "Cód banco"),
            C("digitoVerificador", tcChar, 1, "DV banco"),
            C("Nome", tcVarchar, 70, NN, "Nome banco"),
        };
        bancos = Tab(db, "bancos", "Tabela bancos").campos(c).pk("codigo").log("bancos").add();
    }
    // agencias
    {
        // Numbers are stored without punctuation because of their sizes: a CEP such as 01001-000
        // has nine characters with the hyphen and fits the eight here only as 01001000.
        // digitoObrigatorio defaults to 0, while digitoVerificador may be null, so turning the
        // flag on does not guarantee that a digit is present.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID agência"),
            C("codBanco", tcChar, 3, NN, "Cód banco"),
            C("codigo", tcVarchar, 4, NN, "Cód agência"),
            C("digitoVerificador", tcChar, 1, "DV agência"),
            C("nome", tcVarchar, 40, NN, "Nome agência"),
            C("end_logradouro", tcVarchar, 50, "End. logradouro agência"),
            C("end_numero", tcVarchar, 6, "End. núm agência"),
            C("end_complemento", tcVarchar, 50, "End. complemento agência"),
            C("end_bairro", tcVarchar, 50, "Bairro agência"),
            C("end_cidade", tcVarchar, 50, "Cidade agência"),
            C("end_uf", tcChar, 2, "UF agência").chk("chk_agencias_end_uf").list(putEstados),
            C("end_cep", tcVarchar, 8, "CEP agência"),
            C("fone_ddd", tcChar, 2, "DDD agência"),
            C("fone_numero", tcVarchar, 9, "Fone agência"),
            C("digitoObrigatorio", tcChar, 1, NN, "DV obrigatório na integração ").def("0").chk("chk_agencias_digObrig").list(putSimNao),
        };
        // Branch codes are unique within a bank, not overall: 0001 may exist for bank 001 and
        // again for bank 002. A search by codigo alone can return several rows, so codBanco must
        // go with it.
        agencias = Tab(db, "agencias", "Tabela agências").campos(c).fk("codBanco", "bancos", "codigo").unq("codBanco, codigo").log("agencias").add();
    }
    // tabela_competencias
    {
        // tipoCompetencia is required, checked against putTipoCompetencia and given no default, so
        // the kind must be chosen when the row is created.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("nome", tcVarchar, 50, NN, "Nome competência"),
            C("tipoCompetencia", tcChar, 1, NN, "Tipo competência").chk("chk_tabela_comp_tipoComp").list(putTipoCompetencia),
            C("descricao", tcText, "Descrição da competência"),
        };
        tabela_competencias = Tab(db, "tabela_competencias", "Tabela competências pessoais").campos(c).log("tabela_competencias").add();
    }
    // cargahoraria
    {
        // Hours allow two decimals, so decimal hours are rounded: 7 h 20 min becomes 7.33, and 30
        // times that is 219.90 and not 220. Take the monthly figure from ch_mensal instead of
        // building it from a daily one. The defaults are 0.00, so code that divides by any of
        // these must test for zero.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID carga horária"),
            C("descricao", tcVarchar, 25, NN, "Desc carga horária"),
            C("ch_mensal", tcDecimal, 10, 2, NN, "Horas mensal").def("0.00"),
            C("ch_semanal", tcDecimal, 10, 2, NN, "Horas semanal").def("0.00"),
            C("ch_dsr", tcDecimal, 10, 2, NN, "Horas DSR").def("0.00"),
        };
        cargaHoraria = Tab(db, "cargahoraria", "Tabela carga horária").campos(c).log("cargahoraria").add();
    }
    // niveis_alcadas
    {
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 16, NN, "Código do nível"),
            C("nome", tcVarchar, 50, NN, "Nome do nível"),
            C("status", tcChar, 1, NN, "Situação do nível").chk("chk_niveis_alcadas_status").list(putStatus),
        };
        // cargos.codNivelAlcadaPadrao points at this key, so the levels are registered first. That
        // column may be null, which means a position can be saved without a level.
        niveis_alcadas = Tab(db, "niveis_alcadas", "Níveis de alçada de decisão (hierarquia funcional)").campos(c).pk("codigo").log("niveis_alcadas").add();
    }
    // cs_familias_cargos
    {
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 4, NN, "Código"),
            C("nome", tcVarchar, 70, NN, "Nome da família do cargo"),
            C("descricao", tcText, "Descrição da família do cargo"),
        };
        // This key is shared by the three link tables below and by cargos. The link tables use
        // tfCascade and cargos does not, so a family's requirements follow it while the positions
        // that use it must be handled separately.
        cs_familias_cargos = Tab(db, "cs_familias_cargos", "Tabela de Famílias dos Cargos").campos(c).pk("codigo").log("cs_familias_cargos").add();
    }
    // cs_fam_cargos_habilidades
    {
        // A row ties one skill to one family and says how binding it is. nivelObrig is an integer
        // checked against putObrigatoriedade, unlike the yes or no flags elsewhere, which are
        // single characters.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codFamilia", tcVarchar, 4, NN, "Código da família"),
            C("idHabilidade", tcInt, NN, "ID da habilidade"),
            C("nivelObrig", tcInt, NN, "Obrigatoriedade").chk("chk_cs_fam_car_hab_nivelObrig").list(putObrigatoriedade),
        };
        // Both links carry tfCascade, so the row depends on the family and on the skill alike. No
        // unique key covers the pair, so the same skill can be added twice to a family with
        // different nivelObrig values unless the caller checks first.
        cs_fam_cargos_habilidades = Tab(db, "cs_fam_cargos_habilidades", "Habilidades atreladas as famílias dos cargos").campos(c).fk("codFamilia", "cs_familias_cargos", "codigo", tfCascade).fk("idHabilidade", "tabela_Habilidades", "id", tfCascade).log("cs_fam_cargos_habili").add();
    }
    // cs_fam_cargos_Idiomas
    {
        // Languages need two figures: nivelMinimo for how well the language must be known and
        // nivelObrig for whether it is demanded at all. Each has its own value list, so the
        // numbers of one mean nothing in the other.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codFamilia", tcVarchar, 4, NN, "Código da família"),
            C("idIdioma", tcInt, NN, "ID do idioma"),
            C("nivelMinimo", tcInt, NN, "Nível mínimo do idioma").chk("chk_cs_fam_car_idi_nivMin").list(putNivelIdioma),
            C("nivelObrig", tcInt, NN, "Obrigatoriedade").chk("chk_cs_fam_car_idio_nivelObrig").list(putObrigatoriedade),
        };
        // The check names above differ in idi and idio to keep within 30 characters:
        // chk_cs_fam_car_idio_nivelObrig has exactly 30, the longest length used in this unit. A
        // new constraint name should keep to that too.
        cs_fam_cargos_idiomas = Tab(db, "cs_fam_cargos_Idiomas", "Idiomas atrelados as famílias dos cargos").campos(c).fk("codFamilia", "cs_familias_cargos", "codigo", tfCascade).fk("idIdioma", "tabela_Idiomas", "id", tfCascade).log("cs_fam_cargos_idioma").add();
    }
    // cs_fam_cargos_competencias
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codFamilia", tcVarchar, 4, NN, "Código da família"),
            C("idCompetencia", tcInt, NN, "ID da competência"),
            C("nivelObrig", tcInt, NN, "Obrigatoriedade").chk("chk_cs_fam_car_com_nivelObrig").list(putObrigatoriedade),
        };
        // Points at tabela_competencias, registered earlier, and completes the three requirement
        // tables of a position family.
        cs_fam_cargos_competencias = Tab(db, "cs_fam_cargos_competencias", "Competências atreladas as famílias dos cargos").campos(c).fk("codFamilia", "cs_familias_cargos", "codigo", tfCascade).fk("idCompetencia", "tabela_competencias", "id", tfCascade).log("cs_fam_cargos_compet").add();
    }
    // cs_familias_funcoes
    {
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 4, NN, "Código"),
            C("nome", tcVarchar, 70, NN, "Nome da família da função"),
            C("descricao", tcText, "Descrição da família da função"),
        };
        // Families of functions have a table and a key of their own, so code 0001 may exist both
        // here and in cs_familias_cargos with different meanings. The codFamilia columns below
        // refer to this table, those above to the other.
        cs_familias_funcoes = Tab(db, "cs_familias_funcoes", "Tabela de Famílias das Funções").campos(c).pk("codigo").log("cs_familias_funcoes").add();
    }
    // cs_fam_funcoes_habilidades
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codFamilia", tcVarchar, 4, NN, "Código da família"),
            C("idHabilidade", tcInt, NN, "ID da habilidade"),
            C("nivelObrig", tcInt, NN, "Obrigatoriedade").chk("chk_cs_fam_fun_hab_nivelObrig").list(putObrigatoriedade),
        };
        // Mirrors cs_fam_cargos_habilidades with another parent. A change to the columns of one
        // usually has to be repeated in the other, as they share no definition.
        cs_fam_funcoes_habilidades = Tab(db, "cs_fam_funcoes_habilidades", "Habilidades atreladas as famílias das funções").campos(c).fk("codFamilia", "cs_familias_funcoes", "codigo", tfCascade).fk("idHabilidade", "tabela_Habilidades", "id", tfCascade).log("cs_fam_funcoes_habil").add();
    }
    // cs_fam_funcoes_Idiomas
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codFamilia", tcVarchar, 4, NN, "Código da família"),
            C("idIdioma", tcInt, NN, "ID do idioma"),
            C("nivelMinimo", tcInt, NN, "Nível mínimo do idioma").chk("chk_cs_fam_fun_idi_nivMin").list(putNivelIdioma),
            C("nivelObrig", tcInt, NN, "Obrigatoriedade").chk("chk_cs_fam_fun_idio_nivelObrig").list(putObrigatoriedade),
        };
        // Shares tabela_Idiomas with the position families, so removing a language reaches the
        // link rows on both sides through tfCascade.
        cs_fam_funcoes_idiomas = Tab(db, "cs_fam_funcoes_Idiomas", "Idiomas atrelados as famílias das funções").campos(c).fk("codFamilia", "cs_familias_funcoes", "codigo", tfCascade).fk("idIdioma", "tabela_Idiomas", "id", tfCascade).log("cs_fam_funcoes_idiom").add();
    }
    // cs_fam_funcoes_competencias
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("codFamilia", tcVarchar, 4, NN, "Código da família"),
            C("idCompetencia", tcInt, NN, "ID da competência"),
            C("nivelObrig", tcInt, NN, "Obrigatoriedade").chk("chk_cs_fam_fun_comp_nivelObrig").list(putObrigatoriedade),
        };
        // Shares tabela_competencias with the position families in the same way. The log name is
        // cut one letter earlier than its cargos twin, because funcoes is a letter longer than
        // cargos and both stop at 20.
        cs_fam_funcoes_competencias = Tab(db, "cs_fam_funcoes_competencias", "Competências atreladas as famílias das funções").campos(c).fk("codFamilia", "cs_familias_funcoes", "codigo", tfCascade).fk("idCompetencia", "tabela_competencias", "id", tfCascade).log("cs_fam_funcoes_compe").add();
    }
    // cargos
    {
        // codCbo has the length of tabela_Cbo.codigo but no foreign key, so an unknown code is not
        // refused here. status must be given or falls to A, while the legal attributes such as
        // tipoAcumulacao may be null and are checked only against their lists. esocial_status
        // starts at 0, so a new row always has a number to compare.
        static constexpr Col c[] = {
            C("codigo", tcChar, 4, NN, "Cód cargo"),
            C("codLegado", tcVarchar, 30, "Código legado eSocial do cargo"),
            C("nome", tcVarchar, 30, NN, "Desc cargo"),
            C("codCbo", tcChar, 6, "CBO cargo"),
            C("idEscolaridadeMinima", tcInt, "ID escolaridade"),
            C("descricao", tcText, "Desc resumida cargo"),
            C("descricaoCompleta", tcText, "Desc completa cargo"),
            C("numVagas", tcInt, "Núm. vagas cargo"),
            C("grauPontuacao", tcInt, "Pontuação cargo"),
            C("codNivelAlcadaPadrao", tcVarchar, 16, "Cód. de Alçada padrão"),
            C("descAtividades", tcText, "Desc. das atividades"),
            C("descResponsabilidades", tcText, "Desc. das responsabilidades"),
            C("status", tcChar, 1, NN, "Situação do Cargo").def("A").chk("chk_cargos_status").list(putStatus),
            C("codFamilia", tcVarchar, 4, "Familia do Cargo"),
            C("mesexperiencia", tcInt, "Exmperiência mínima (em meses)"),
            C("qtdMinRegras", tcInt, "Quantidade mínima de regras"),
            C("tipoAcumulacao", tcChar, 1, "Acumulação de cargos").chk("chk_cargos_tpAcumul").list(PutAcumulacaoCargo),
            C("tipoContagemTempoEspecial", tcChar, 1, "Contagem de tempo especial").chk("chk_cargos_contTempEsp").list(PutContagemTempoEspecialCargo),
            C("tipoSituacaoGerada", tcChar, 1, "Situação gerada pela Lei").chk("chk_cargos_sitGerada").list(PutSituacaoGeradaLeiCargo),
            C("dedicacaoExclusiva", tcChar, 1, "Dedicação exclusiva").def("0").chk("chk_cargos_dedicaExclu").list(putSimNao),
            C("numeroLei", tcVarchar, 12, "Número da lei"),
            C("dataLei", tcDate, "Data da Lei"),
            C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
            C("simboloCargo", tcVarchar, 10, "Símbolo de identificação do cargo"),
            C("atividadeLaboral", tcChar, 1, NN, "Atividade laboral exercida pelo empregado").def("T").chk("chk_cargos_ativ").list(PutAtividadeLaboral),
            C("tipoCargo", tcChar, 1, "Tipo de cargo"),
            C("habilitacaoLegal", tcChar, 1, "Habilitação legal"),
            C("pub_codCargoSagres", tcVarchar, 10, "Código do cargo migração Sagres"),
            C("pub_descCargoSagres", tcVarchar, 100, "descrição do cargo migração Sagres"),
        };
        // The three links for family, schooling and decision level are all optional columns, so a
        // position can be saved before they are known. The schooling link uses the row ID; to test
        // a person against the minimum, compare the ordem values of the two schooling rows, not
        // their IDs.
        cargos = Tab(db, "cargos", "Tabela cargos").campos(c).pk("codigo").fk("codFamilia", "cs_familias_cargos", "codigo").fk("idEscolaridadeMinima", "tabela_grauescolaridades", "id").fk("codNivelAlcadaPadrao", "niveis_alcadas", "codigo").log("cargos").add();
    }
    // tipo_logradouro
    {
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 3, NN, "Identificador do registro"),
            C("sigla", tcVarchar, 4, "Sigla do tipo de logradouro"),
            C("descricao", tcVarchar, 80, "Descrição do tipo de logradouro"),
        };
        // No pk call is made and no tcAutoInt column exists, unlike the other tables here.
        // Uniqueness of codigo comes from the idx call with tcUnique, so dropping that index would
        // let a code be repeated.
        tipo_logradouro = Tab(db, "tipo_logradouro", "Relação de tipos de logradouros").campos(c).idx("codigo", "", tcUnique, true).log("tipo_logradouro").add();
    }
    // departamentos
    {
        // codigo takes 13 characters, which matches the default mask in configuracoes only when
        // the dots are left out. inativo has the reverse sense of a status flag: the default 0
        // means the department is in use. The 14 characters of the registration numbers hold a
        // CNPJ or a CPF as digits only. dataAlteracao defaults to NOW, but a default acts on
        // insert alone, so it does not refresh the date on later updates.
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 13, NN, "Código do departamento"),
            C("nome", tcVarchar, 60, NN, "Nome do departamento"),
            C("razaoSocial", tcVarchar, 80, "Razão social do tomador/obra"),
            C("idPessoa", tcInt, "ID do colaborador responsável pelo departamento"),
            C("numVagas", tcInt, "Número de vagas do departamento"),
            C("end_tipoLogradouro", tcVarchar, 3, "Endereço - Tipo Logradouro"),
            C("end_logradouro", tcVarchar, 50, "Endereço - Logradouro do departamento"),
            C("end_complemento", tcVarchar, 50, "Endereço - Complemento do departamento"),
            C("end_cep", tcVarchar, 8, "Endereço - CEP do departamento"),
            C("end_numero", tcVarchar, 6, "Endereço - Número do departamento"),
            C("end_bairro", tcVarchar, 50, "Endereço - Bairro do departamento"),
            C("end_cidade", tcVarchar, 50, "Endereço - Cidade do departamento"),
            C("end_uf", tcChar, 2, "Endereço - UF do departamento").chk("chk_depto_end_uf").list(putEstados),
            C("tipoInscricao", tcChar, 1, "Tipo de inscrição do departamento"),
            C("numInscricao", tcVarchar, 14, "Número de inscrição do departamento"),
            C("codMunicipio", tcVarchar, 6, "Código do município do departamento"),
            C("sigla", tcVarchar, 10, "Sigla do departamento"),
            C("inativo", tcChar, 1, "Situação do departamento").def("0").chk("chk_depto_inativo").list(putSimNao),
            C("codPagamentoGPS", tcVarchar, 4, "Código de pagamento da GPS do departamento").chk("chk_depto_codPagamentoGPS").list(putSefipCodigoPagamento),
            C("codRecolhimento", tcVarchar, 3, "Código de recolhimento do departamento").chk("chk_depto_codRecolhimento").list(putSefipCodigoRecolhimentoCheck),
            C("contaAuxiliar_cred", tcVarchar, 14, "Conta auxiliar a crédito"),
            C("contaAuxiliar_deb", tcVarchar, 14, "Conta auxiliar a débito"),
            C("codAtividadeEconomica", tcVarchar, 7, "Código CNAE"),
            C("int_codProjeto", tcVarchar, 25, "Código do projeto de integração"),
            C("tipoLotacao", tcVarchar, 2, "Tipo de lotação").chk("chk_depto_tipoLotacao").list(PutTipoLotacao),
            C("tipoInscContratante", tcVarchar, 1, "Tipo de inscrição do contratante").chk("chk_depto_tipoInscContrat").list(putInscricaoESocialCheck),
            C("numInscContratante", tcVarchar, 14, "Número de inscrição do contratante"),
            C("tipoInscPropCNO", tcVarchar, 1, "Tipo de inscrição do proprietário do CNO").chk("chk_depto_numInscPropCNO").list(putInscricaoESocialCheck),
            C("numInscPropCNO", tcVarchar, 14, "Número de inscrição (CNPJ/CPF) do proprietário do CNO"),
            C("tipoCEI", tcVarchar, 1, "Tipo de CEI (CNO ou CAEPF)").chk("chk_depto_tipoCEI").list(PutTipoCEI),
            C("numInscCNOCAEPF", tcVarchar, 14, "Número do CNO ou CAEPF"),
            C("tomadorObra", tcVarchar, 1, "Tomador/Obra").chk("chk_depto_tomadorObra").list(PutTomadorObra),
            C("codFPAS", tcVarchar, 3, "Código FPAS"),
            C("codTerceiros", tcVarchar, 4, "Código de terceiros"),
            C("codTerceirosSuspenso", tcVarchar, 4, "Código combinado de terceiros (recolhimento suspenso)"),
            C("esocial_status", tcInt, 3, NN, "Código de status do eSocial").def("0"),
            C("siafic_elemento", tcChar, 2, "Elemento - Código definido pela STN"),
            C("siafic_detalhamento", tcChar, 2, "Detalhamento - Código definido pela STN"),
            C("dataAlteracao", tcTimeStamp, NN, "Data de alteração").def("NOW"),
        };
        // The municipality is the only link enforced here. idPessoa and end_tipoLogradouro are
        // plain values, so the person in charge or the street type may point to a row that is
        // gone, and joins on them should be outer joins.
        departamentos = Tab(db, "departamentos", "Tabela departamentos").campos(c).pk("codigo").fk("codMunicipio", "tabela_municipios", "codigo").log("departamentos").add();
    }
    // configuracao_qdm
    {
        // Integration of people is on by default while managers, groups and substitute movements
        // are off, so a new row exchanges people only until the rest is enabled. ativo also
        // defaults to 1, so adding a row does not switch off the one already active.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID config"),
            C("ativo", tcChar, 1, NN, "Definição de configuração ativa").def("1"),
            C("path_qdm", tcVarchar, 150, "Caminho do executável QDM Studio"),
            C("integra_pessoas", tcChar, 1, NN, "Permite integração de colaboradores").def("1"),
            C("integra_gestores", tcChar, 1, NN, "Permite integração de gestores").def("0"),
            C("integra_grupos", tcChar, 1, NN, "Permite integração de grupos").def("0"),
            C("integra_movSubstitutos", tcChar, 1, NN, "Permite integração da movimentação de substitutos").def("0"),
            C("tipo_intGruposUsuarios", tcChar, 1, NN, "Forma de integração de grupos de usuários").def("1"),
            C("tipo_pessoasIntegradas", tcVarchar, 10, "Tipos de colaboradores integrados (terceiros inclusos)"),
            C("utiliza_emailPessoal", tcChar, 1, NN, "Utilizar email pessoal no lugar do profissional").def("0"),
        };
        // Uses semLog, like the yearly accounting settings, and gives no log name. No unique key
        // limits the active rows, so code that activates one configuration must clear ativo on the
        // others.
        configuracao_qdm = Tab(db, "configuracao_qdm", "Configurações de integração KV9 x QDM").campos(c).semLog().add();
    }
    // Must stay after the formulas block, because the unions table refers to formulas.codigo.
    // Placed last, it finds all the general tables already registered.
    montarEstruturaSindicatos();
}

// Registers the unions table on its own, in the same way as the blocks of ParteGeral. It is kept
// as a separate method but is not independent: it assumes that formulas is already in the same
// TDatabase.
void TEstruturaRH::montarEstruturaSindicatos()
{
    // Takes its own reference, as the one in ParteGeral is local to that method. The same
    // condition applies: fEstrutura must not be null.
    TDatabase& db = *fEstrutura;
    // sindicatos
    {
        // adicionalFerias keeps eight decimals, leaving five digits before the point, so a third
        // written as a percentage is stored as 33.33333333 and loses little when multiplied by a
        // salary. bancoHoras is checked against putSimNaoAlfa and aplicarValorLiquidoMinimo
        // against putSimNao, so the two flags use different lists. valorLiquidoMinimo defaults to
        // 0.00, so turning the flag on without an amount sets a minimum of zero.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID sindicato"),
            C("numinscricao", tcVarchar, 14, NN, "Inscrição sindicato"),
            C("nome", tcVarchar, 60, NN, "Nome sindicato"),
            C("end_logradouro", tcVarchar, 50, "Logradouro sindicato"),
            C("end_numero", tcVarchar, 6, "Número sindicato"),
            C("end_complemento", tcVarchar, 50, "Complemento sindicato"),
            C("end_bairro", tcVarchar, 50, "Bairro sindicato"),
            C("end_cep", tcVarchar, 8, "CEP sindicato"),
            C("end_cidade", tcVarchar, 50, "Cidade sindicato"),
            C("end_uf", tcChar, 2, "UF sindicato").chk("chk_sindicatos_end_uf").list(putEstados),
            C("fone_DDD", tcChar, 2, "DDD sindicato"),
            C("fone_numero", tcVarchar, 9, "Fone sindicato"),
            C("codigoEntidade", tcVarchar, 15, "Cód entidade sindicato"),
            C("mesReajuste", tcInt, NN, "Mês reajuste sindicato").chk("chk_sindicatos_mesReajuste").list(putMeses),
            C("pisoSalarial", tcDecimal, 13, 2, "Piso salarial sindicato"),
            C("adicionalFerias", tcDecimal, 13, 8, "Adicional férias sindicato"),
            C("codFormulaAvisoPrevio", tcChar, 4, "Cód fórmula aviso prévio"),
            C("bancoHoras", tcChar, 1, "Banco horas sindicato").chk("chk_sindicatos_bancoHoras").list(putSimNaoAlfa),
            C("aplicarValorLiquidoMinimo", tcChar, 1, NN, "Aplicar valor líquido mínimo para a rescisão").def("0").chk("chk_sindicatos_apliValLiqMin").list(putSimNao),
            C("valorLiquidoMinimo", tcDecimal, 13, 2, "Valor líquido mínimo para a rescisão").def("0.00"),
        };
        // codFormulaAvisoPrevio may be null, so a union can do without a notice formula; a filled
        // code must exist in formulas. numinscricao has no unique key, so the same registration
        // can be entered twice.
        sindicatos = Tab(db, "sindicatos", "Tabela sindicatos").campos(c).fk("codFormulaAvisoPrevio", "formulas", "codigo").log("sindicatos").add();
    }
}
