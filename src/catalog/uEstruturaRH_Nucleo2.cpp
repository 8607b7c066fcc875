// People sub-tables, the audit log and the system variables.
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"

using namespace decl;

// Adds to the same catalog the tables that hang off a person, then the change log, the stored
// variables and the text report settings. Each block passes a constant column array through a Tab
// chain and keeps the result of add in a class member. The person tables refer to pessoas by name,
// and that table is not built here. Three parent and child pairs depend on block order: courses
// and their attachments, log entries and their details, filters and their keys. The use of
// tfCascade differs between links, so check it before changing how rows are deleted.
void TEstruturaRH::montarNucleoSubtabelasPessoas()
{
    // fEstrutura must already be set, because it is dereferenced before any table is built.
    TDatabase& db = *fEstrutura;
    // pessoas_competencias
    {
        // The columns are spelled IdPessoa and IdCompetencia while the chain writes idPessoa and
        // idCompetencia, so the two match when case is ignored. Several blocks below do the same.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("IdPessoa", tcInt, NN, "Id colaborador"),
            C("IdCompetencia", tcInt, NN, "Id tab competências"),
            C("dataInicio", tcDate, "Data de início"),
        };
        // The index name is idPessoa plus the table name, cut at 26 characters: 8 + 20 would give
        // 28, so the last two letters are dropped. Longer table names below are cut in the same
        // way.
        pessoas_competencias = Tab(db, "pessoas_competencias", "Colaboradores - Competências").campos(c).fk("idPessoa", "pessoas", "id").fk("idCompetencia", "tabela_competencias", "ID").idx("idPessoa", "idPessoapessoas_competenci").log("pessoas_competencias").add();
    }
    // pessoas_habilidades
    {
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("IdPessoa", tcInt, NN, "Id colaborador"),
            C("IdHabilidade", tcInt, NN, "Id tab habilidades"),
            C("dataInicio", tcDate, "Data de início"),
        };
        pessoas_habilidades = Tab(db, "pessoas_habilidades", "Colaboradores - Habilidades").campos(c).fk("idPessoa", "pessoas", "id").fk("idHabilidade", "tabela_Habilidades", "ID").idx("idPessoa", "idPessoapessoas_habilidade").log("pessoas_habilidades").add();
    }
    // pessoas_idiomas
    {
        // nivel is required but has neither a default nor a value list, so the inserting code
        // decides its value.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("IdPessoa", tcInt, NN, "Id colaborador"),
            C("IdIdioma", tcInt, NN, "Id tab idiomas"),
            C("nivel", tcInt, NN, "Nível Idioma"),
            C("dataInicio", tcDate, "Data de início"),
        };
        // Here the index name fits whole: 8 + 15 = 23 characters.
        pessoas_idiomas = Tab(db, "pessoas_idiomas", "Colaboradores - Idiomas").campos(c).fk("idPessoa", "pessoas", "id").fk("idIdioma", "tabela_Idiomas", "ID").idx("idPessoa", "idPessoapessoas_idiomas").log("pessoas_idiomas").add();
    }
    // pessoas_caracteristicas
    {
        // IdCaracteristica refers to tabela_Caracteristicas, as the chain below shows, not to the
        // language table. peso keeps two decimals.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("IdPessoa", tcInt, NN, "Id colaborador"),
            C("IdCaracteristica", tcInt, NN, "Id tab idiomas"),
            C("peso", tcDecimal, 13, 2, "Peso percentual da característica"),
        };
        // The log name stops at 20 characters, the longest used in this method, so it lacks the
        // last three letters of the table name.
        pessoas_caracteristicas = Tab(db, "pessoas_caracteristicas", "Colaboradores - Características").campos(c).fk("idPessoa", "pessoas", "id").fk("idCaracteristica", "tabela_Caracteristicas", "ID").idx("idPessoa", "idPessoapessoas_caracteris").log("pessoas_caracteristi").add();
    }
    // pessoas_experiencias
    {
        // Entry and exit have no day, and month and year are separate numbers. Compare years
        // first: 12/2019 comes before 3/2020 although 12 is greater than 3.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("idPessoa", tcInt, NN, "Id do colaborador"),
            C("nomeEmpresa", tcVarchar, 70, NN, "Nome da empresa"),
            C("entradaMes", tcInt, "Mês de entrada"),
            C("entradaAno", tcInt, "Ano de entrada"),
            C("saidaMes", tcInt, "Mês de saída"),
            C("saidaAno", tcInt, "Ano de saída"),
            C("codCargo", tcChar, 4, "Código do cargo"),
            C("nomeCargo", tcVarchar, 30, "Nome do cargo"),
            C("atividadesExercidas", tcText, "Atividades Exerc. pelo colaborador"),
            C("paisempresa", tcVarchar, 100, "País da empresa"),
        };
        // codCargo is optional but, when filled, has to exist in cargos. A job title with no such
        // code can go in nomeCargo alone.
        pessoas_experiencias = Tab(db, "pessoas_experiencias", "Tabela de experiências profissionais do colaborador").campos(c).fk("idPessoa", "pessoas", "ID").fk("codCargo", "cargos", "codigo").idx("idPessoa", "idPessoapessoas_experienci").log("pessoas_experiencias").add();
    }
    // pessoas_cursos
    {
        // paiscurso is checked against the putPaises list instead of being linked to
        // tabela_paises, so a new country has to be added to that list.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("IdPessoa", tcInt, NN, "Id colaborador"),
            C("nome", tcVarchar, 100, NN, "Nome curso"),
            C("dataInicio", tcDate, "Dt Inicial curso"),
            C("dataTermino", tcDate, "Dt final curso"),
            C("nivelCurso", tcInt, NN, "Nível curso").chk("chk_pessoas_cursos_NivelCurso").list(putNivelCurso),
            C("idEscolaridadeTermino", tcInt, "Id esc ao término"),
            C("idCursoFormacao", tcInt, "Id curso formação"),
            C("paiscurso", tcVarchar, 100, "País do curso").chk("chk_pessoas_cursos_PaisCurso").list(putPaises),
        };
        // This has to stay above the attachments block, which refers to the ID created here.
        pessoas_cursos = Tab(db, "pessoas_cursos", "Colaboradores - Cursos").campos(c).fk("idPessoa", "pessoas", "id").fk("idEscolaridadeTermino", "tabela_grauescolaridades", "ID").fk("idCursoFormacao", "tabela_cursosFormacao", "ID").idx("idPessoa", "idPessoapessoas_cursos").log("pessoas_cursos").add();
    }
    // pessoas_cursosFormacao_anexos
    {
        // There is no person column: the owner is found through the course. dataAnexo has no
        // default, so the insert must supply the date.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("idPessoa_cursoFormacao", tcInt, NN, "ID curso formação da pessoa"),
            C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
            C("dataAnexo", tcDate, NN, "Data de inclusão"),
            C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
            C("arquivoAnexo", tcBlob, NN, "Arquivo"),
        };
        // With tfCascade, an operation on a course carries down to its attachments. The course's
        // own link to pessoas does not pass that option.
        pessoas_cursosFormacao_anexos = Tab(db, "pessoas_cursosFormacao_anexos", "Colaboradores - Anexos dos Cursos").campos(c).fk("idPessoa_cursoFormacao", "pessoas_cursos", "ID", tfCascade).semLog().add();
    }
    // pessoas_fotos
    {
        static constexpr Col c[] = {
            C("IdPessoa", tcInt, NN, "ID colaborador"),
            C("foto", tcBlob, "Foto colaborador"),
        };
        // idPessoa is both key and link, so a person has at most one photo row, and a new photo
        // replaces the old one by update.
        pessoas_fotos = Tab(db, "pessoas_fotos", "Colaboradores - Fotos").campos(c).pk("idPessoa").fk("idPessoa", "pessoas", "ID").semLog().add();
    }
    // pessoas_dependentes
    {
        // Flags come in two types: salarioFamilia and impostoRenda are integers, while invalido,
        // cursando and guardaJudicial are one-character text. All five default to 0, but code has
        // to compare the first two with a number and the others with text.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("matricula", tcVarchar, 32, "Matrícula da certidão"),
            C("IDPessoa", tcInt, NN, "ID colaborador"),
            C("nome", tcVarchar, 40, NN, "Nome dependente"),
            C("sexo", tcChar, 1, "Sexo dependente"),
            C("cpf", tcVarchar, 11, "CPF dependente"),
            C("grauParentesco", tcChar, 1, "Grau parentesco dependente"),
            C("dataNascimento", tcDate, "Dt nasc  dependente"),
            C("localNascimento", tcVarchar, 50, "Local nasc dependente"),
            C("cartorio_nome", tcVarchar, 50, "Cartório dependente"),
            C("cartorio_numeroRegistro", tcVarchar, 7, "Núm registro dependente"),
            C("cartorio_numeroLivro", tcVarchar, 5, "Núm livro dependente"),
            C("cartorio_numeroFolha", tcVarchar, 5, "Núm folha dependente"),
            C("invalido", tcChar, 1, NN, "Dependente inválido").def("0"),
            C("salarioFamilia", tcInt, NN, "Dependente salário familia").def("0"),
            C("impostoRenda", tcInt, NN, "Dependente iR").def("0"),
            C("dataEntrada", tcDate, "Dt entrada dependente"),
            C("dataVacina", tcDate, "Dt vacina dependente"),
            C("dataDeclaracaoEscolar", tcDate, "Dt declaração escolar"),
            C("dataBaixaSalarioFamilia", tcDate, "Dt  baixa SF"),
            C("dataBaixaImpostoRenda", tcDate, "Dt baixa IR"),
            C("idEscolaridade", tcInt, "ID escolaridade dependente"),
            C("cursando", tcChar, 1, NN, "Cursando para verificacao de universitário").def("0"),
            C("guardaJudicial", tcChar, 1, NN, "Guarda judicial").def("0"),
            C("dataAlteracao", tcDate, "Dt alteração dependente"),
            C("nomePai", tcVarchar, 70, "Nome Pai dependente"),
            C("nomeMae", tcVarchar, 70, "Nome Mãe dependente"),
            C("tipoDependente", tcVarchar, 2, "Tipo Dependente eSocial"),
            C("descTipo", tcVarchar, 100, "Descrição da dependência"),
            C("IDpensionista", tcInt, "ID tab pensionista"),
        };
        // Dependents pass tfCascade on their link to the person, which courses, languages and
        // photos do not. IDpensionista has no link in this chain.
        pessoas_dependentes = Tab(db, "pessoas_dependentes", "Colaboradores - Dependentes").campos(c).fk("IDPessoa", "pessoas", "ID", tfCascade).fk("idEscolaridade", "tabela_grauescolaridades", "ID").idx("idPessoa", "idPessoapessoas_dependente").log("pessoas_dependentes").add();
    }
    // pessoas_anexos
    {
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("idPessoa", tcInt, NN, "ID pessoa"),
            C("nomeAnexo", tcVarchar, 100, NN, "Nome do arquivo"),
            C("dataAnexo", tcDate, NN, "Data de inclusão"),
            C("usuarioAnexo", tcVarchar, 50, NN, "Usuário"),
            C("arquivoAnexo", tcBlob, NN, "Arquivo"),
        };
        // The columns match those of the course attachments, but these rows belong to the person
        // directly and follow it through tfCascade.
        pessoas_anexos = Tab(db, "pessoas_anexos", "Tabela de arquivos anexos").campos(c).fk("idPessoa", "pessoas", "ID", tfCascade).idx("idPessoa", "idPessoapessoas_anexos").semLog().add();
    }
    // log_ocorrencias
    {
        // chave is text so that it can hold a key of whatever type the logged table uses. dataHora
        // fills itself when the insert leaves it out.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("usuario", tcVarchar, 70, "Usuário"),
            C("dataHora", tcTimeStamp, NN, "Data da ocorrência").def("NOW"),
            C("operacao", tcVarchar, 50, "Operação executada"),
            C("sistema", tcVarchar, 70, "Sistema"),
            C("tabela", tcVarchar, 64, "Tabela"),
            C("chave", tcVarchar, 255, "Chave"),
            C("formulario", tcVarchar, 100, "Formulário"),
            C("versao", tcVarchar, 70, "Versão da ocorrência"),
            C("maquina", tcVarchar, 70, "Nome da máquina"),
            C("ip", tcVarchar, 70, "ip da máquina"),
        };
        // Each column except ID has its own index, so a search by any one of them is supported,
        // but each new entry has to update all ten. semLog also keeps the log from recording
        // itself: otherwise one entry would call for another without end.
        log_ocorrencias = Tab(db, "log_ocorrencias", "Tabela Log sistema").campos(c).idx("usuario", "IDX_log_ocorr_usuario").idx("dataHora", "IDX_log_ocorr_dataHora").idx("operacao", "IDX_log_ocorr_operacao").idx("sistema", "IDX_log_ocorr_sistema").idx("tabela", "IDX_log_ocorr_tabela").idx("chave", "IDX_log_ocorr_chave").idx("formulario", "IDX_log_ocorr_formulario").idx("versao", "IDX_log_ocorr_versao").idx("maquina", "IDX_log_ocorr_maquina").idx("ip", "IDX_log_ocorr_ip").semLog().add();
    }
    // cs_tabela_motivos
    {
        // The two flags have opposite defaults: a new reason counts for automatic promotion but
        // not as a collective agreement.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("nome", tcVarchar, 70, NN, "Descrição"),
            C("base_promocao_automatica", tcChar, 1, NN, "Base para promoção automática").def("1").chk("chk_cs_tab_moti_base_prom").list(putSimNao),
            C("dissidioColetivo", tcChar, 1, NN, "Motivo da alteração salarial é referente a dissídio coletivo").def("0").chk("chk_cs_tab_moti_dissidio").list(putSimNao),
        };
        cs_tabela_motivos = Tab(db, "cs_tabela_motivos", "Tabela de Motivos").campos(c).log("cs_tabela_motivos").add();
    }
    // log_detalhes
    {
        // There is one row per changed field, so an edit of three fields gives one log entry and
        // three details. Both values are limited to 255 characters, less than a tcText column can
        // hold.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("idLog", tcInt, NN, "ID do Log"),
            C("campo", tcVarchar, 64, "Campo modificado"),
            C("valorAntigo", tcVarchar, 255, "Valor anterior"),
            C("valorNovo", tcVarchar, 255, "Novo valor"),
        };
        // Details follow their log entry through tfCascade. This is the one idx call in the method
        // that passes no index name.
        log_detalhes = Tab(db, "log_detalhes", "Itens das ocorrências").campos(c).fk("idLog", "log_ocorrencias", "Id", tfCascade).idx("idLog").semLog().add();
    }
    // pessoas_registroAlteracao
    {
        // Old and new values are text of up to 25 characters whatever their real type, and tipo is
        // needed to tell what they stand for.
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID"),
            C("IdPessoa", tcInt, NN, "ID colaborador"),
            C("tipo", tcChar, 1, NN, "Tipo alteração"),
            C("valorAnterior", tcVarchar, 25, "Valor anterior"),
            C("valorAnterior2", tcVarchar, 25, "Valor anterior 2"),
            C("valorAtual", tcVarchar, 25, "Valor atual"),
            C("matriculaAtual", tcVarchar, 25, "Matricula atual"),
            C("dataAlteracao", tcDate, NN, "Dt alteração"),
        };
        pessoas_registroAlteracao = Tab(db, "pessoas_registroAlteracao", "Colaboradores - Alterações").campos(c).fk("idPessoa", "pessoas", "ID").idx("idPessoa", "idPessoapessoas_registroal").log("pessoas_registroalte").add();
    }
    // variaveis
    {
        // valor is plain text for every variable, so the code that reads it has to convert it to a
        // number, date or flag.
        static constexpr Col c[] = {
            C("aplicativo", tcVarchar, 20, NN, "Aplicativo"),
            C("modulo", tcVarchar, 20, NN, "Módulo"),
            C("rotina", tcVarchar, 100, NN, "Rotina"),
            C("variavel", tcVarchar, 100, NN, "Variável"),
            C("valor", tcText, "Valor"),
        };
        // All four columns form the key, so the same variavel name may be reused in another
        // routine or module without conflict.
        variaveis = Tab(db, "variaveis", "Tabela Variáveis do sistema").campos(c).pk("aplicativo, modulo, rotina, variavel").semLog().add();
    }
    // variaveis_usuario
    {
        static constexpr Col c[] = {
            C("aplicativo", tcVarchar, 20, NN, "Aplicativo"),
            C("modulo", tcVarchar, 20, NN, "Módulo"),
            C("rotina", tcVarchar, 100, NN, "Rotina"),
            C("variavel", tcVarchar, 100, NN, "Variável"),
            C("idUsuario", tcInt, NN, "id do usuário"),
            C("valor", tcText, "Valor"),
        };
        // Adding idUsuario to the key gives each user a separate value: users 7 and 8 can each
        // have a row for the same variable. The link does not pass tfCascade, unlike the one in
        // variaveis_filtros.
        variaveis_usuario = Tab(db, "variaveis_usuario", "Tabela variáveis do sistema por usuário").campos(c).pk("aplicativo, modulo, rotina, variavel, idUsuario").fk("idUsuario", "usuarios", "id").semLog().add();
    }
    // variaveis_filtros
    {
        // visivelParaTodos is an integer, yet it uses putSimNao, the list that the one-character
        // flags use too, so that list has to suit both types.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("modulo", tcVarchar, 20, NN, "Módulo"),
            C("rotina", tcVarchar, 100, NN, "Rotina"),
            C("nome", tcVarchar, 50, NN, "Nome das variáveis"),
            C("idUsuario", tcInt, NN, "ID do usuário"),
            C("idGrupoUsuario", tcInt, "ID do grupo de usuários"),
            C("visivelParaTodos", tcInt, NN, "Visibilidade para todos").def("0").chk("chk_var_filtros_visivelPTodos").list(putSimNao),
        };
        // Both links pass tfCascade, so an operation on the group reaches its filters as well as
        // one on the user. The group may be left empty.
        variaveis_filtros = Tab(db, "variaveis_filtros", "Tabela de variáveis de filtros do sistema").campos(c).fk("idUsuario", "usuarios", "id", tfCascade).fk("idGrupoUsuario", "grupos_usuario", "id", tfCascade).semLog().add();
    }
    // variaveis_filtros_comp
    {
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("idVariaveisFiltro", tcInt, NN, "ID do filtro"),
            C("chave", tcVarchar, 50, NN, "Chave"),
            C("valor", tcText, "Valor"),
        };
        // The cascade has two levels: from a user or group to its filters, and from each filter to
        // the keys stored here.
        variaveis_filtros_comp = Tab(db, "variaveis_filtros_comp", "Tabela de chaves das variáveis").campos(c).fk("idVariaveisFiltro", "variaveis_filtros", "id", tfCascade).semLog().add();
    }
    // parametrosrelatorios
    {
        static constexpr Col c[] = {
            C("relatorio", tcChar, 3, NN, "Relatório"),
            C("variavel", tcVarchar, 40, NN, "Variável"),
            C("linha", tcInt, NN, "Linha").def("0"),
            C("coluna", tcInt, NN, "Coluna").def("0"),
        };
        // linha and coluna are not in the key, so a variable has one position per report. Printing
        // it in two places would need a second variable name.
        parametrosrelatorios = Tab(db, "parametrosrelatorios", "Tabela Parâm relatórios modo texto").campos(c).pk("relatorio, variavel").log("parametrosrelatorios").add();
    }
    // custom_textos
    {
        static constexpr Col c[] = {
            C("ID", tcAutoInt, "ID mensagem"),
            C("modulo", tcVarchar, 100, NN, "Modulo mensagem"),
            C("valor", tcText, "Valor mensagem"),
        };
        // modulo is not unique, so one module may own several messages, and ID is what tells them
        // apart.
        custom_textos = Tab(db, "custom_textos", "Tabela mensagens customizadas").campos(c).log("custom_textos").add();
    }
}
