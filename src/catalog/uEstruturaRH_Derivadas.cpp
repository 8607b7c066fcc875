// Tables derived from tables declared earlier: the history twins, the load tables, the evaluation and survey copies
// of the questionnaire models, the auxiliary people tables and the temporary tables. A copy takes its source's
// columns as they stand when the copy is made.
#include "Texto.h"
#include "uDeclaracao.h"
#include "uEstruturaRH.h"
#include "uListas.h"
#include "uTabelasHistoricas.h"

using namespace decl;

// Walks TABELAS_HISTORICAS and builds one twin for each source found in the catalogue, made of the
// source's columns plus the period and process that the copied row belongs to. aplicarCampoCustom
// uses the same list later to keep a twin level with custom columns, so a pair added to that list
// takes part in both.
void TEstruturaRH::montarTabelasHistoricas()
{
    TDatabase& db = *fEstrutura;
    for (const auto& entrada : TABELAS_HISTORICAS)
    {
        // The list may write names in mixed case, so they are lowered for the lookup. A source
        // that is not in the catalogue gets no twin, and the loop goes on.
        const TTabela* origem = db.getTabela(LowerCase(entrada.tabelaOriginal));
        if (!origem)
            continue;
        auto hist = std::make_unique<TTabela>(LowerCase(entrada.tabelaHistorica),
                                              "Histórico de " + entrada.tabelaOriginal);
        // The source's columns go in first and the three hist_ columns follow, so a source must
        // not have columns with those names itself.
        hist->addCampos(origem->getCampos(), false, true);
        hist->addCampo(std::make_unique<TCampo>("hist_ano", "Ano", tcInt, tcNotNull));
        hist->addCampo(std::make_unique<TCampo>("hist_mes", "Mês", tcInt, tcNotNull));
        hist->addCampo(std::make_unique<TCampo>("hist_processo", "Processo", tcVarchar, 5, tcNotNull));
        // The key starts with the period and the process, then takes the source's own key. A
        // source keyed by id gives hist_ano, hist_mes, hist_processo, id, so the same id can be
        // kept once for each year, month and process.
        std::vector<std::string> chave = {"hist_ano", "hist_mes", "hist_processo"};
        for (const TCampo* c : origem->getPrimaryKey())
            chave.push_back(c->getNome(false));
        // A source without a declared key falls back to id, which means that such a table must
        // have a column of that name for the twin's key to be valid.
        if (origem->getPrimaryKey().empty())
            chave.push_back("id");
        // The key names columns, so it is set once both the copied columns and the hist_ columns
        // are in place.
        hist->setPrimaryKeyTabelaHistorica(chave);
        hist->enableLog(false);
        // The catalogue takes over the table here and hist is empty afterwards, so further
        // settings have to go above this line.
        db.addTabela(std::move(hist));
    }

    // Unlike the twins, this table is written out column by column. It holds the masks in force in
    // a given month, and it has an ID of its own in place of the three-part history prefix.
    static constexpr Col c[] = {
        C("ID", tcAutoInt, "ID"),
        C("mes", tcInt, NN, "Mês"),
        C("ano", tcInt, NN, "Ano"),
        C("mascaraDepartamento", tcVarchar, 25, NN, "Máscara departamento").def("999.999.999.9999"),
        C("mascaraCentroCusto", tcVarchar, 25, NN, "Máscara do centro de custo").def("99"),
        C("mascaraContaContabil", tcVarchar, 25, "Máscara da conta contábil"),
    };
    // The unique rule on ano and mes allows one row of settings per month: a second row for month
    // 5 of the same year is refused, while month 5 of the next year is accepted.
    hist_configuracoes = Tab(db, "hist_configuracoes", "Histórico de configurações")
                             .campos(c)
                             .unq("ano, mes")
                             .semLog()
                             .add();
}

// Each block first checks that its source tables are declared, and then copies them or refers to
// them. The carga_ tables come first, then the aval_ and pesq_ copies of the questionnaire tables,
// whose blocks depend on one another and must keep their order. Columns that montarCamposExtras
// adds to a source later do not reach copies made here, unless a custom row names the copy itself.
void TEstruturaRH::montarPosEstrutura()
{
    TDatabase& db = *fEstrutura;
    // The lookup runs afresh at each call, so it also sees the tables that earlier blocks of this
    // method have just added. The questionnaire copies below rely on this.
    auto T = [&db](const char* nome) { return db.getTabela(nome); };
    // carga_cargos
    if (T("cargos"))
    {
        // This block and the next do not call setPosicaoModulo, so they work with the module
        // position that the preceding steps left behind. Moving them below a later block would
        // change that position.
        carga_cargos = Tab(db, "carga_cargos", "Carga - Cargos").copiar(T("cargos")).semLog().add();
    }
    // carga_funcoes
    if (T("funcoes"))
    {
        carga_funcoes = Tab(db, "carga_funcoes", "Carga  - Funcoes").copiar(T("funcoes")).semLog().add();
    }
    // carga_ferias
    if (T("ferias"))
    {
        // These three columns describe a collaborator by hierarchy, code and type, so a loaded row
        // can say whom it concerns without the internal id. The same trio returns in the other
        // load tables that hang on a person.
        static constexpr Col c[] = {
            C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
            C("codigo", tcVarchar, 6, "Cód colaborador"),
            C("tipoPessoa", tcChar, 1, "Tipo colaborador"),
        };
        // The position is set before the table is added and holds until the next call. As the
        // blocks alternate between FP and RH, a block that is moved or inserted should set its
        // own.
        db.setPosicaoModulo("FP");
        carga_ferias = Tab(db, "carga_ferias", "Carga - Férias").copiar(T("ferias")).campos(c).camposNulos().semLog().add();
    }
    // carga_departamentos
    if (T("departamentos"))
    {
        db.setPosicaoModulo("RH");
        carga_departamentos = Tab(db, "carga_departamentos", "Carga - Departamentos").copiar(T("departamentos")).semLog().add();
    }
    // carga_pessoas
    if (T("pessoas"))
    {
        db.setPosicaoModulo("RH");
        // The people table needs no extra identifying columns: it already has codHierarquia and
        // tipoPessoa, which the workflow trigger on pessoas also reads.
        carga_pessoas = Tab(db, "carga_pessoas", "Carga - Colaboradores").copiar(T("pessoas")).semLog().add();
    }
    // carga_dependentes
    if (T("pessoas_dependentes"))
    {
        // A dependant belongs to a collaborator, so the load row carries the collaborator's codes
        // next to the dependant's own columns.
        static constexpr Col c[] = {
            C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
            C("codigo", tcVarchar, 6, "Cód colaborador"),
            C("tipoPessoa", tcChar, 1, "Tipo colaborador"),
        };
        db.setPosicaoModulo("RH");
        carga_dependentes = Tab(db, "carga_dependentes", "Carga - Dependentes").copiar(T("pessoas_dependentes")).campos(c).semLog().add();
    }
    // carga_movimentacoes
    if (T("pessoas_movimentacoes"))
    {
        // The three codes point to the collaborator being moved. They are declared without NN, so
        // the table accepts a row in which they are still empty.
        static constexpr Col c[] = {
            C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
            C("codigo", tcVarchar, 6, "Cód colaborador"),
            C("tipoPessoa", tcChar, 1, "Tipo colaborador"),
        };
        db.setPosicaoModulo("RH");
        carga_movimentacoes = Tab(db, "carga_movimentacoes", "Carga - Movimentações de colaboradores").copiar(T("pessoas_movimentacoes")).campos(c).semLog().add();
    }
    // carga_eventos_fixos
    if (T("fp_eventos_fixos"))
    {
        // The load table declares its own Evento of eight characters, the same width as
        // eventoExterno in carga_eventos_de_para, whereas the internal event code there has four.
        // That leaves room for a code from another system, still to be translated.
        static constexpr Col c[] = {
            C("Evento", tcChar, 8, "Código do evento"),
            C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
            C("codigo", tcVarchar, 6, "Cód colaborador"),
            C("tipoPessoa", tcChar, 1, "Tipo colaborador"),
        };
        db.setPosicaoModulo("FP");
        // The call to copiar names evento, the column that the list c declares again with its own
        // type. If a column is redeclared in c, the two places have to be kept in step.
        carga_eventos_fixos = Tab(db, "carga_eventos_fixos", "Carga - Eventos fixos").copiar(T("fp_eventos_fixos"), "evento").campos(c).camposNulos().semLog().add();
    }
    // carga_eventos_fixos_mensal
    if (T("fp_eventos_fixos"))
    {
        // The monthly variant has the same source and guard as the block above, so the two tables
        // are declared together or not at all. It adds the collaborator's name and CPF to the
        // identifying codes.
        static constexpr Col c[] = {
            C("Evento", tcChar, 8, "Código do evento"),
            C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
            C("codigo", tcVarchar, 6, "Cód colaborador"),
            C("tipoPessoa", tcChar, 1, "Tipo colaborador"),
            C("nome", tcVarchar, 70, "Nome do colaborador"),
            C("cpfPessoa", tcVarchar, 11, "CPF do colaborador"),
        };
        db.setPosicaoModulo("FP");
        carga_eventos_fixos_mensal = Tab(db, "carga_eventos_fixos_mensal", "Carga - Eventos fixos mensal").copiar(T("fp_eventos_fixos"), "evento").campos(c).camposNulos().semLog().add();
    }
    // carga_eventos_extras
    if (T("fp_eventos_extras"))
    {
        // No Evento is declared here and copiar is called without a second argument, so the event
        // column, unlike in the two fixed-event tables, is not redefined. The CPF offers another
        // way to identify the person besides the codes.
        static constexpr Col c[] = {
            C("codigo", tcVarchar, 6, "Cód colaborador"),
            C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
            C("tipoPessoa", tcChar, 1, "Tipo colaborador"),
            C("cpfPessoa", tcVarchar, 11, "CPF do colaborador"),
        };
        db.setPosicaoModulo("RH");
        carga_eventos_extras = Tab(db, "carga_eventos_extras", "Carga - Eventos extras").copiar(T("fp_eventos_extras")).campos(c).semLog().add();
    }
    // carga_calculado
    if (T("fp_calculado"))
    {
        // The period is given as plain month and year columns, so a loaded row can state its
        // payroll month directly, for example mes 3 and ano 2020, alongside the event and the
        // collaborator's codes.
        static constexpr Col c[] = {
            C("Evento", tcChar, 8, "Código do evento"),
            C("mes", tcInt, "Mês de Competência"),
            C("ano", tcInt, "Ano de Competência"),
            C("codigo", tcVarchar, 6, "Código da Pessoa"),
            C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
            C("tipoPessoa", tcChar, 1, "Tipo colaborador"),
        };
        db.setPosicaoModulo("FP");
        // As with the fixed events, evento is named in copiar because c brings its own
        // eight-character version.
        carga_calculado = Tab(db, "carga_calculado", "Carga - Movimento calculado").copiar(T("fp_calculado"), "evento").campos(c).camposNulos().semLog().add();
    }
    // carga_sindicatos
    if (T("sindicatos"))
    {
        db.setPosicaoModulo("RH");
        // A plain copy: a union is not tied to a collaborator, so there is nothing to add to the
        // source's columns.
        carga_sindicatos = Tab(db, "carga_sindicatos", "Carga - Sindicatos").copiar(T("sindicatos")).semLog().add();
    }
    // carga_eventos
    if (T("fp_eventos"))
    {
        db.setPosicaoModulo("FP");
        // The event table itself is loaded as it stands. The translation between external and
        // internal codes has a table of its own, carga_eventos_de_para, further down.
        carga_eventos = Tab(db, "carga_eventos", "Carga - Eventos").copiar(T("fp_eventos")).semLog().add();
    }
    // carga_registroAlteracao
    if (T("pessoas_registroAlteracao"))
    {
        // The change records refer to a person, so the collaborator's codes are added here too, as
        // in the dependants' table.
        static constexpr Col c[] = {
            C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
            C("codigo", tcVarchar, 6, "Cód colaborador"),
            C("tipoPessoa", tcChar, 1, "Tipo colaborador"),
        };
        db.setPosicaoModulo("RH");
        // Table names are passed in the mixed case in which they were declared, and the guard and
        // the copy have to use the same spelling so that both reach the same table.
        carga_registroAlteracao = Tab(db, "carga_registroAlteracao", "Carga - Alterações de colaboradores").copiar(T("pessoas_registroAlteracao")).campos(c).semLog().add();
    }
    // carga_alteracaosalario
    if (T("func_AlteracaoSalario"))
    {
        // A salary change is loaded against a collaborator described by codes. The copied columns
        // hold the change itself, and these three say whose it is.
        static constexpr Col c[] = {
            C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
            C("codigo", tcVarchar, 6, "Cód colaborador"),
            C("tipoPessoa", tcChar, 1, "Tipo colaborador"),
        };
        db.setPosicaoModulo("FP");
        carga_alteracaosalario = Tab(db, "carga_alteracaosalario", "Carga - Alterações Salariais").copiar(T("func_AlteracaoSalario")).campos(c).semLog().add();
    }
    // carga_agencias
    if (T("agencias"))
    {
        db.setPosicaoModulo("RH");
        // Bank branches stand on their own like the unions, so the copy gets no further columns.
        carga_agencias = Tab(db, "carga_agencias", "Carga - Agências Bancárias").copiar(T("agencias")).semLog().add();
    }
    // carga_pensionistas
    if (T("func_pensionistas"))
    {
        // The codes describe the collaborator, not the pensioner, whose own data comes with the
        // columns copied from func_pensionistas.
        static constexpr Col c[] = {
            C("codHierarquia", tcVarchar, 15, "Código da hierarquia"),
            C("codigo", tcVarchar, 6, "Cód colaborador"),
            C("tipoPessoa", tcChar, 1, "Tipo colaborador"),
        };
        db.setPosicaoModulo("FP");
        carga_pensionistas = Tab(db, "carga_pensionistas", "Carga - Pensionistas").copiar(T("func_pensionistas")).campos(c).semLog().add();
    }
    // carga_eventos_de_para
    if (T("fp_eventos"))
    {
        // This table is not a copy; it pairs an external event code of up to eight characters with
        // the internal one of four. An external code 00001234 could, for instance, be paired with
        // the internal 0101. Both sides are mandatory, since half a pair translates nothing.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("evento", tcChar, 4, NN, "Cód evento interno"),
            C("eventoExterno", tcVarchar, 8, NN, "Cód evento externo"),
        };
        db.setPosicaoModulo("FP");
        // The guard on fp_eventos is there for the foreign key, as no columns are taken from that
        // table. The key is declared with tfCascade, so the pairs follow the event they refer to.
        carga_eventos_de_para = Tab(db, "carga_eventos_de_para", "Carga - Defin. eventos de-para").campos(c).fk("evento", "fp_eventos", "codigo", tfCascade).semLog().add();
    }
    // carga_candidatos
    if (T("candidatos"))
    {
        static constexpr Col c[] = {
            C("operacao", tcChar, 1, "Operação").def("I"),
        };
        db.setPosicaoModulo("SEL");
        carga_candidatos = Tab(db, "carga_candidatos", "Carga - Candidatos").copiar(T("candidatos")).campos(c).camposNulos().semLog().add();
    }
    // carga_cand_habilidades
    if (T("cand_habilidades"))
    {
        // The candidate is given by CPF and the skill by name, so a row can be loaded before the
        // internal ids of either are known.
        static constexpr Col c[] = {
            C("cpf", tcVarchar, 11, "CPF do candidato"),
            C("nomeHabilidade", tcVarchar, 50, "Nome da Habilidade"),
        };
        db.setPosicaoModulo("SEL");
        carga_cand_habilidades = Tab(db, "carga_cand_habilidades", "Carga - Habilidades dos candidatos").copiar(T("cand_habilidades")).campos(c).camposNulos().semLog().add();
    }
    // carga_cand_idiomas
    if (T("cand_idiomas"))
    {
        // The language is given by name and the candidate by CPF, as for the skills, with the
        // addition of the operation that defaults to I.
        static constexpr Col c[] = {
            C("cpf", tcVarchar, 11, "CPF do candidato"),
            C("nomeIdioma", tcVarchar, 50, "Nome do idioma"),
            C("operacao", tcChar, 1, "Operação").def("I"),
        };
        db.setPosicaoModulo("SEL");
        carga_cand_idiomas = Tab(db, "carga_cand_idiomas", "Carga - Idiomas").copiar(T("cand_idiomas")).campos(c).camposNulos().semLog().add();
    }
    // carga_cand_cursos
    if (T("cand_cursos"))
    {
        // The CPF alone is added: it ties the course to its candidate, and the course's own data
        // comes from the copied columns.
        static constexpr Col c[] = {
            C("cpf", tcVarchar, 11, "CPF do candidato"),
        };
        db.setPosicaoModulo("SEL");
        carga_cand_cursos = Tab(db, "carga_cand_cursos", "Carga - Cursos").copiar(T("cand_cursos")).campos(c).camposNulos().semLog().add();
    }
    // carga_cand_cargospretendidos
    if (T("cand_cargospretendidos"))
    {
        // Here the CPF is joined by the operation but not by a name for the position, so the
        // position is described by whatever columns the source has.
        static constexpr Col c[] = {
            C("cpf", tcVarchar, 11, "CPF do candidato"),
            C("operacao", tcChar, 1, "Operação").def("I"),
        };
        db.setPosicaoModulo("SEL");
        carga_cand_cargospretendidos = Tab(db, "carga_cand_cargospretendidos", "Carga - Cargos pretendidos dos candidatos").copiar(T("cand_cargospretendidos")).campos(c).camposNulos().semLog().add();
    }
    // carga_cand_experiencias
    if (T("cand_experiencias"))
    {
        // The load table sets its own limit of 150 characters for the activities, so a longer text
        // has to be shortened before it is loaded.
        static constexpr Col c[] = {
            C("cpf", tcVarchar, 11, "CPF do candidato"),
            C("atividadesExercidas", tcVarchar, 150, "Atividades Exerc. pelo candidato"),
        };
        db.setPosicaoModulo("SEL");
        // The column redeclared in c is named in copiar in lower case, although c spells it
        // atividadesExercidas. The two refer to the same column, so renaming one means renaming
        // the other.
        carga_cand_experiencias = Tab(db, "carga_cand_experiencias", "Carga - Experiências profissionais do candidato").copiar(T("cand_experiencias"), "atividadesexercidas").campos(c).camposNulos().semLog().add();
    }
    // carga_cand_fotos
    if (T("cand_fotos"))
    {
        // Written out instead of copied: a row holds the path of a picture, up to 250 characters,
        // together with the candidate's CPF. The guard on cand_fotos ties this table to the
        // presence of the table it feeds, though no columns come from it.
        static constexpr Col c[] = {
            C("id", tcAutoInt, "ID"),
            C("cpf", tcVarchar, 11, "CPF do candidato"),
            C("caminho", tcVarchar, 250, "Foto do candidato"),
            C("operacao", tcChar, 1, "Operação").def("I"),
        };
        db.setPosicaoModulo("SEL");
        carga_cand_fotos = Tab(db, "carga_cand_fotos", "Carga - Fotos dos candidatos").campos(c).semLog().add();
    }
    // carga_cand_competencias
    if (T("cand_competencias"))
    {
        // The competence is described by name and by a one-letter type, and the candidate by CPF,
        // so the row does not depend on internal ids.
        static constexpr Col c[] = {
            C("cpf", tcVarchar, 11, "CPF do candidato"),
            C("nomeCompetencia", tcVarchar, 50, "Nome da competência do candidato"),
            C("tipoCompetencia", tcChar, 1, "Tipo competência"),
        };
        db.setPosicaoModulo("SEL");
        carga_cand_competencias = Tab(db, "carga_cand_competencias", "Carga - Competencias dos candidatos").copiar(T("cand_competencias")).campos(c).camposNulos().semLog().add();
    }
    // aval_categorias
    if (T("quest_categorias") && T("avaliacoes_desempenho"))
    {
        // The copy belongs to one evaluation instead of to a questionnaire model: codquestionario
        // is named in copiar and idAvaliacao is the link declared here. This lets the model change
        // later without touching evaluations already made from it.
        static constexpr Col c[] = {
            C("idAvaliacao", tcInt, "Id da avaliação"),
        };
        db.setPosicaoModulo("GPE");
        // The foreign key explains the second half of the guard, since avaliacoes_desempenho has
        // to be declared for idAvaliacao to refer to it.
        aval_categorias = Tab(db, "aval_categorias", "Avaliações - Categorias").copiar(T("quest_categorias"), "codquestionario").campos(c).fk("idAvaliacao", "avaliacoes_desempenho", "id").log("aval_categorias").add();
    }
    // aval_perguntas
    if (T("quest_perguntas") && T("aval_categorias"))
    {
        // Both columns are nullable, so a question may be tied to a particular person or goal, or
        // to neither.
        static constexpr Col c[] = {
            C("idAvaliado", tcInt, "Id do colaborador avaliado "),
            C("idMeta", tcInt, "Id da meta"),
        };
        db.setPosicaoModulo("GPE");
        // The guard tests aval_categorias, which the previous block declares. If
        // avaliacoes_desempenho is missing, that table is skipped, then this one, then its options
        // and answers, so the group disappears as a whole instead of being left with broken
        // references. idCategoria comes with the copied columns and is pointed at the evaluation's
        // categories, not at the model's.
        aval_perguntas = Tab(db, "aval_perguntas", "Avaliações - Perguntas").copiar(T("quest_perguntas")).campos(c).fk("idCategoria", "aval_categorias", "id").fk("idAvaliado", "pessoas", "id").fk("idMeta", "gpe_metas", "id").idx("idAvaliado", "idAvaliadoaval_perguntas").log("aval_perguntas").add();
    }
    // aval_perguntasOpcoes
    if (T("quest_perguntasOpcoes") && T("aval_perguntas"))
    {
        db.setPosicaoModulo("GPE");
        // The copied idPergunta is tied to the evaluation's questions, so an option cannot refer
        // to a question of the model.
        aval_perguntasOpcoes = Tab(db, "aval_perguntasOpcoes", "Avaliações - Opções das Perguntas").copiar(T("quest_perguntasOpcoes")).fk("idPergunta", "aval_perguntas", "id").log("aval_perguntasopcoes").add();
    }
    // aval_respostas
    if (T("quest_respostas") && T("aval_perguntas") && T("aval_perguntasOpcoes") && T("avaliacao_matriz_pessoas"))
    {
        db.setPosicaoModulo("GPE");
        // An answer can point to an option in two ways, through idOpcObjetiva or idOpcMultipla,
        // and both keys lead to the same options table. The key on idMatriz links the answer to
        // its row in avaliacao_matriz_pessoas, which is why that table is part of the guard.
        aval_respostas = Tab(db, "aval_respostas", "Avaliações - Respostas das Perguntas").copiar(T("quest_respostas")).fk("idPergunta", "aval_perguntas", "id").fk("idMatriz", "avaliacao_matriz_pessoas", "id").fk("idOpcObjetiva", "aval_perguntasOpcoes", "id").fk("idOpcMultipla", "aval_perguntasOpcoes", "id").log("aval_respostas").add();
    }
    // pesq_categorias
    if (T("quest_categorias") && T("pesquisas"))
    {
        // From here the same models are copied a second time for surveys. Each copy follows the
        // evaluation block of the same kind, with idPesquisa in the place of idAvaliacao, so a
        // change to one family usually has to be weighed for the other.
        static constexpr Col c[] = {
            C("idPesquisa", tcInt, "Id da pesquisa"),
        };
        db.setPosicaoModulo("GPE");
        pesq_categorias = Tab(db, "pesq_categorias", "Pesquisas - Clima Organizacional").copiar(T("quest_categorias"), "codquestionario").campos(c).fk("idPesquisa", "pesquisas", "id").log("pesq_categorias").add();
    }
    // pesq_perguntas
    if (T("quest_perguntas") && T("pesq_categorias"))
    {
        db.setPosicaoModulo("GPE");
        // Survey questions get no idAvaliado or idMeta, unlike aval_perguntas, so the category is
        // their one declared reference.
        pesq_perguntas = Tab(db, "pesq_perguntas", "Pesquisas - Perguntas").copiar(T("quest_perguntas")).fk("idCategoria", "pesq_categorias", "id").log("pesq_perguntas").add();
    }
    // pesq_perguntasOpcoes
    if (T("quest_perguntasOpcoes") && T("pesq_perguntas"))
    {
        db.setPosicaoModulo("GPE");
        // The options refer to the survey's own questions. As with the evaluations, a missing
        // pesq_perguntas makes this block and the answers drop out.
        pesq_perguntasOpcoes = Tab(db, "pesq_perguntasOpcoes", "Pesquisas - Opções das Perguntas").copiar(T("quest_perguntasOpcoes")).fk("idPergunta", "pesq_perguntas", "id").log("pesq_perguntasopcoes").add();
    }
    // pesq_respostas
    if (T("quest_respostas") && T("pesq_perguntas") && T("pesq_perguntasOpcoes") && T("pesq_clima_matriz_pessoas"))
    {
        db.setPosicaoModulo("GPE");
        // The four keys mirror those of aval_respostas, but idMatriz leads to
        // pesq_clima_matriz_pessoas. All the tables named in the keys are checked by the guard.
        pesq_respostas = Tab(db, "pesq_respostas", "Pesquisas - Respostas das Perguntas").copiar(T("quest_respostas")).fk("idPergunta", "pesq_perguntas", "id").fk("idMatriz", "pesq_clima_matriz_pessoas", "id").fk("idOpcObjetiva", "pesq_perguntasOpcoes", "id").fk("idOpcMultipla", "pesq_perguntasOpcoes", "id").log("pesq_respostas").add();
    }
    // aval_perguntasCompetencias
    if (T("quest_perguntasCompetencias") && T("aval_perguntas") && T("tabela_competencias"))
    {
        db.setPosicaoModulo("GPE");
        // The name given to log is the table name in lower case, cut to its first 20 characters:
        // aval_perguntasCompetencias has 26 and becomes aval_perguntascompet. The habilidades and
        // idiomas tables below follow the same pattern, so a new name should be checked for
        // clashes after the cut.
        aval_perguntasCompetencias = Tab(db, "aval_perguntasCompetencias", "Avaliações - Competências das respostas").copiar(T("quest_perguntasCompetencias")).fk("idPergunta", "aval_perguntas", "id").fk("idCompetencia", "tabela_competencias", "id").log("aval_perguntascompet").add();
    }
    // aval_perguntasHabilidades
    if (T("quest_perguntasHabilidades") && T("aval_perguntas") && T("tabela_Habilidades"))
    {
        db.setPosicaoModulo("GPE");
        // The link table is copied from the model and tied on one side to the evaluation's
        // questions and on the other to the shared list of skills, which is not copied.
        aval_perguntasHabilidades = Tab(db, "aval_perguntasHabilidades", "Avaliações - Habilidades das respostas").copiar(T("quest_perguntasHabilidades")).fk("idPergunta", "aval_perguntas", "id").fk("idHabilidade", "tabela_Habilidades", "ID").log("aval_perguntashabili").add();
    }
    // aval_perguntasIdiomas
    if (T("quest_perguntasIdiomas") && T("aval_perguntas") && T("tabela_Idiomas"))
    {
        db.setPosicaoModulo("GPE");
        // Built like the skills table, with idIdioma leading to the shared list of languages. The
        // guard asks for both ends of the link as well as the source.
        aval_perguntasIdiomas = Tab(db, "aval_perguntasIdiomas", "Avaliações - Idiomas das respostas").copiar(T("quest_perguntasIdiomas")).fk("idPergunta", "aval_perguntas", "id").fk("idIdioma", "tabela_Idiomas", "ID").log("aval_perguntasidioma").add();
    }
}

// Declares three tables of identical shape for collaborators with an employment bond: initial
// registration, change of personal data and change of contract. Each holds the columns of pessoas
// followed by listaA, so a column added to that list appears in all three.
void TEstruturaRH::montarTabelasAuxPessoas()
{
    // The list gathers values that would otherwise have to be fetched from related records, such
    // as country, union, working hours, department address and previous employer, so one row can
    // hold them beside the person's own columns. Columns with a list accept the values of that
    // list, and a new code has to be added there first. Names must not repeat a column of pessoas,
    // which is copied into the same table.
    static constexpr Col listaA[] = {
        C("paisNascto", tcChar, 3, "País de nascimento do colaborador"),
        C("paisNac", tcChar, 3, "País da nacionalidade do colaborador"),
        C("paisResid", tcChar, 3, "País da nacionalidade do colaborador"),
        C("mesReajuste", tcInt, "Mês reajuste sindicato").chk("chk_sindicatos_mesReajuste").list(putMeses),
        C("cnpjSindCategProf", tcVarchar, 14, "CNPJ do sindicato representativo da categoria"),
        C("qtdHrsSem", tcDecimal, 10, 2, "Horas semanal").def("0.00"),
        C("tpJornada", tcChar, 2, "Tipo de jornada").chk("chk_horariotrabalho_tpJorn").list(putTiposJornada),
        C("dscTpJorn", tcChar, 50, "Descrição do tipo de jornada"),
        C("cnpjSindTrab", tcVarchar, 14, "CNPJ do sindicato que o colab. é filiado"),
        C("grauInstr", tcVarchar, 2, "Cód do grau de instrução do colaborador").chk("chk_tabela_grauEsc_codESocial").list(put_eSocial_grau_instrucao),
        C("grupopagamento_tipofolha", tcVarchar, 2, " Grupo de Pagamento - Tipo Pagamento"),
        C("hipLeg", tcChar, 1, "Hipótese legal para contratação de trabalhador temporário").chk("chk_hipotese_trab_temp").list(putHipoteseTrabTremp),
        C("justContr", tcVarchar, 999, "Justificativa da hipótese legal para contratação de trabalho temporário"),
        C("tpInclContr", tcChar, 1, "Tipo de inclusão de contrato de trabalho temporário").chk("chk_tipocont_trab_temp").list(putTipoIncContratoTemp),
        C("tipoContratoTrab", tcChar, 1, "Tipo de contrato").def("N").chk("chk_pess_contra_trab_tipo").list(putTipoContratoTrabalho),
        C("dtTerm", tcDate, "Data de término do contrato de trabalho"),
        C("clauAssec", tcChar, 1, "Utilizar cláusula assecuratória de direito recíproco").def("0").chk("chk_pess_contra_trab_clauAsse").list(putSimNao),
        C("objDet", tcVarchar, 255, "Objeto determinante da contratação por prazo determinado"),
        C("tmpParc", tcChar, 1, "Tipo de contrato em tempo parcial").def("0").chk("chk_tipocont_temp_parcial").list(put_eSocial_tipo_contrato_tempoParcial),
        C("tipoInscContratante", tcVarchar, 1, "Tipo de inscrição do contratante trabalhador temporário").chk("chk_contr_tipoInscContrat").list(putInscricaoESocialCheck),
        C("numInscContratante", tcVarchar, 14, "Número de inscrição do contratante trabalhador temporário"),
        C("tipoInscEstabelecimento", tcVarchar, 1, "Tipo de inscrição do estabelecimento trabalhador temporário").chk("chk_contr_tipoInscContrat").list(putInscricaoESocialCheck),
        C("numInscEstabelecimento", tcVarchar, 14, "Número de inscrição do estabelecimento trabalhador temporário"),
        C("tipoInscContraAprendiz", tcVarchar, 1, "Tipo de inscrição do contratante do aprendiz"),
        C("numInscContraAprendiz", tcVarchar, 14, "Número de inscrição do contratante do aprendiz"),
        C("justprortrabtemporario", tcVarchar, 999, "Justificativa da prorrogação da contratação de trabalho temporário"),
        C("dtIniAfast", tcDate, "Data de afastamento do colaborador"),
        C("codMotAfast", tcVarchar, 2, "Código do motivo do afastamento "),
        C("tpInscEmpregAnt", tcVarchar, 1, "Tipo de inscrição do empregador anterior"),
        C("cnpjEmpregAnt", tcVarchar, 14, "Cnpj do empregador anterior "),
        C("matricAnt", tcVarchar, 30, "Matrícula do trabalhador no empregador anterior "),
        C("obsSucessaoVinc", tcVarchar, 255, "Observações "),
        C("deptotpLograd", tcVarchar, 3, "Tipo de logradouro"),
        C("deptodscLograd", tcVarchar, 50, "Descrição do logradouro "),
        C("deptonrLograd", tcVarchar, 6, "Número "),
        C("deptocomplemento", tcVarchar, 50, "Complemento "),
        C("deptobairro", tcVarchar, 50, "Bairro "),
        C("deptocep", tcVarchar, 8, "Cep "),
        C("deptocodMunic", tcVarchar, 6, "Código do município "),
        C("deptouf", tcVarchar, 2, "Uf "),
        C("idPessoaSubstituto", tcInt, "Código do colaborador que está sendo substituído "),
        C("aprIndModalidade", tcVarchar, 1, "Indicativo de modalidade"),
        C("aprCnpjEntQual", tcVarchar, 14, "CNPJ da entidade qualificadora"),
        C("aprCnpjPrat", tcVarchar, 14, "CNPJ do estabelecimento das realizações práticas"),
    };
    // This step relies on the member pessoas instead of a lookup by name, so the step that
    // declares the people table must have set it. If it is null, none of the three tables is
    // declared and their members are not assigned.
    if (!pessoas)
        return;
    TDatabase& db = *fEstrutura;
    // The copy is taken while the constructor runs, before custom columns are applied. A custom
    // column of pessoas therefore does not arrive here by itself.
    pessoas_cadastro_ini_vinc = Tab(db, "pessoas_cadastro_ini_vinc", "Cadastro inicial de colaboradores com vínculo")
                                    .copiar(pessoas).campos(listaA).semLog().add();
    pessoas_cadastro_alt_vinc =
        Tab(db, "pessoas_cadastro_alt_vinc", "Altearção de dados cadastrais de colaboradores com vínculo")
            .copiar(pessoas).campos(listaA).semLog().add();
    pessoas_contrato_alt_vinc =
        Tab(db, "pessoas_contrato_alt_vinc", "Altearção de dados do contrato de trabalho de colaboradores com vínculo")
            .copiar(pessoas).campos(listaA).semLog().add();
}

// The counterpart for collaborators without an employment bond, with two tables instead of three:
// initial registration and change of contract. Both share listaB, so they keep the same shape.
void TEstruturaRH::montarTabelasAuxPessoasSemVinculo()
{
    // Two blocks of eight columns describe a teaching institution and an integration agent, told
    // apart by the endings _InstEnsino and _AgeIntegracao; a column added to one block normally
    // needs its partner in the other. The country columns are varchar here but char in listaA, so
    // their types differ between the two groups of tables.
    static constexpr Col listaB[] = {
        C("cnpj_InstEnsino", tcVarchar, 14, "Cnpj da Instituição de Ensino"),
        C("nome_InstEnsino", tcVarchar, 100, "Razão Social"),
        C("logradouro_InstEnsino", tcVarchar, 80, "Logradouro Instituição de Ensino"),
        C("numeroLogra_InstEnsino", tcVarchar, 10, "Número do Logradoro"),
        C("bairro_InstEnsino", tcVarchar, 60, "Bairro Intituição Ensino"),
        C("cep_InstEnsino", tcVarchar, 8, "Cep Intituição Ensino"),
        C("codMunicipio_InstEnsino", tcVarchar, 6, "Código Município Intituição Ensino"),
        C("uf_InstEnsino", tcVarchar, 2, "UF Intituição Ensino"),
        C("cnpj_AgeIntegracao", tcVarchar, 14, "Cnpj da Instituição de Ensino"),
        C("nome_AgeIntegracao", tcVarchar, 100, "Razão Social"),
        C("logradouro_AgeIntegracao", tcVarchar, 80, "Logradouro Instituição de Ensino"),
        C("numeroLogra_AgeIntegracao", tcVarchar, 10, "Número do Logradoro"),
        C("bairro_AgeIntegracao", tcVarchar, 60, "Bairro Intituição Ensino"),
        C("cep_AgeIntegracao", tcVarchar, 8, "Cep Intituição Ensino"),
        C("codMunicipio_AgeIntegracao", tcVarchar, 6, "Código Município Intituição Ensino"),
        C("uf_AgeIntegracao", tcVarchar, 2, "UF Intituição Ensino"),
        C("grupopagamento_tipofolha", tcVarchar, 2, " Grupo de Pagamento - Tipo Pagamento"),
        C("paisNascto", tcVarchar, 3, "País de nascimento do colaborador"),
        C("paisNac", tcVarchar, 3, "País da nacionalidade do colaborador"),
        C("paisResid", tcVarchar, 3, "País da nacionalidade do colaborador"),
        C("grauInstr", tcVarchar, 2, "Escolaridade colaborador"),
        C("dtIniAfast", tcDate, "Data de afastamento do colaborador"),
        C("codMotAfast", tcVarchar, 2, "Código do motivo do afastamento "),
    };
    // The same condition as in the method above: without pessoas there is nothing to copy, and the
    // method leaves its two members as they were.
    if (!pessoas)
        return;
    TDatabase& db = *fEstrutura;
    // The table is called pessoas_cadastro_ini_sv while the member ends in sem_vinc, so a lookup
    // by name has to use the shorter form. This table names a log, whereas the contract table
    // below is declared with semLog.
    pessoas_cadastro_ini_sem_vinc =
        Tab(db, "pessoas_cadastro_ini_sv", "Cadastro inicial de colaboradores sem vínculo")
            .copiar(pessoas).campos(listaB).log("pessoas_cad_ini_sv").add();
    pessoas_contrato_alt_svinc =
        Tab(db, "pessoas_contrato_alt_sv", "Alteração de dados do contrato de trabalho de colaboradores sem vínculo")
            .copiar(pessoas).campos(listaB).semLog().add();
}

// Runs the two people groups first and then copies the dependants. The groups are checked
// separately: a missing pessoas does not stop the dependants' tables, and a missing
// pessoas_dependentes does not undo the people tables.
void TEstruturaRH::montarEstruturaAuxiliarPessoas()
{
    montarTabelasAuxPessoas();
    montarTabelasAuxPessoasSemVinculo();
    if (!pessoas_dependentes)
        return;
    TDatabase& db = *fEstrutura;
    // The three dependants' copies take the source's columns without additions and differ in
    // purpose alone: inclusion, change, and inclusion for people without a bond. Each has a log
    // name of its own, shorter than the table name, and these must stay distinct.
    pessoas_dependentes_inc = Tab(db, "pessoas_dependentes_inc", "Inculsão dos dependentes do colaborador")
                                  .copiar(pessoas_dependentes).log("pessoas_dep_inc_v").add();
    pessoas_dependentes_alt = Tab(db, "pessoas_dependentes_alt", "Alteração dos dependentes do colaborador")
                                  .copiar(pessoas_dependentes).log("pessoas_dep_alt_v").add();
    // The suffix sv marks the variant for people without a bond, in the table name as well as in
    // the log name.
    pessoas_dependentes_inc_sv =
        Tab(db, "pessoas_dependentes_inc_sv", "Inclusão dos dependentes do colaborador sem vínculo")
            .copiar(pessoas_dependentes).log("pessoas_dep_inc_sv").add();
}

// Called at the end of montarCamposExtras and not by the constructor, so these tables do not exist
// in a catalogue that has only been constructed. The first three are copies of payroll tables, and
// the others are written out here. Each passes true as the last argument of Tab, which the
// permanent tables of this file do not.
void TEstruturaRH::montarTabelasTemporarias()
{
    TDatabase& db = *fEstrutura;
    // Returns null when the source is not declared, so the member that receives the result is null
    // too and has to be checked before use. The source is looked up at this moment, after the
    // custom columns have been added to it.
    auto copia = [&](const char* nome, const char* descricao, const char* origem) {
        const TTabela* fonte = db.getTabela(origem);
        return fonte ? Tab(db, nome, descricao, true).copiar(fonte).semLog().add() : nullptr;
    };
    fp_pag_movimentacoes_tmp = copia("fp_pag_movimentacoes_tmp",
                                     "Remessa de arquivo para o banco - ( Tabela Temporária )", "fp_pag_movimentacoes");
    fp_pag_recibos_tmp = copia("fp_pag_recibos_tmp",
                               "Recibos de pagamentos ( Cabeçalho ) - ( Tabela Temporária )", "fp_pag_recibos");
    // By now fp_aber_movimentacoes also holds the columns of pessoas that montarCamposExtras
    // added, so the temporary copy includes them. Run earlier, this line would give a narrower
    // table than its source.
    fp_aber_movimentacoes_tmp =
        copia("fp_aber_movimentacoes_tmp",
              "Remessa de arquivo de abertura de conta para o banco - ( Tabela Temporária )", "fp_aber_movimentacoes");
    {
        // One row sums up one compared table: the name is mandatory, while the three counters may
        // stay null, so a reader has to treat a null count separately from zero.
        static constexpr Col c[] = {
            C("tabela", tcVarchar, 64, NN, "Nome da tabela"),
            C("descricao", tcVarchar, 64, "Descrição da tabela"),
            C("qtdeInclusoes", tcInt, "Quantidade de inclusões da tabela"),
            C("qtdeExclusoes", tcInt, "Quantidade de exclusões da tabela"),
            C("qtdeAlteracoes", tcInt, "Quantidade de alterações da tabela"),
        };
        comparativo_tabelas_tmp = Tab(db, "comparativo_tabelas_tmp", "Tabelas do comparativo histórico", true).campos(c).semLog().add();
    }
    {
        // The event alone is mandatory. The record key may be null, which leaves room for a
        // finding that concerns no particular record, and chave_subcadastro can point to a child
        // record below the main one.
        static constexpr Col c[] = {
            C("chave", tcVarchar, 20, "Identificador do registro"),
            C("evento", tcVarchar, 6, NN, "Evento eSocial"),
            C("descricao", tcVarchar, 255, "Descrição da crítica"),
            C("tabela_kv9", tcVarchar, 100, "Tabela KV9"),
            C("chave_subcadastro", tcVarchar, 20, " ID do Subcadastro"),
        };
        criticas_eSocial_tmp = Tab(db, "criticas_esocial_tmp", "Críticas do eSocial", true).campos(c).semLog().add();
    }
    {
        // The table has a row for a changed field rather than for a changed record, with the old
        // and new value side by side. If one record changes in two fields, that takes two rows
        // with the same key. The key is held as column names in chaveCampos and as contents in
        // chaveValores. Each value has room for 400 characters, so longer contents have to be
        // shortened before they are written.
        static constexpr Col c[] = {
            C("tabela", tcVarchar, 64, NN, "Nome da tabela"),
            C("tipo", tcChar, 1, "Tipo de modificação realizada"),
            C("chave", tcVarchar, 400, "Chave de identificação do registro"),
            C("campo", tcVarchar, 30, "Nome do campo de ocorrência da modificação"),
            C("chaveCampos", tcVarchar, 400, "Campos que compõem a chave do registro"),
            C("chaveValores", tcVarchar, 400, "Conteúdo da chave do registro"),
            C("descricao", tcVarchar, 100, "Descrição do campo de ocorrência da modificação"),
            C("valorAnterior", tcVarchar, 400, "Valor antigo à ocorrência da modificação"),
            C("valorAtual", tcVarchar, 400, "Valor novo à ocorrência da modificação"),
        };
        comparativo_campos_tmp = Tab(db, "comparativo_campos_tmp", "Tabela dos campos do comparativo histórico", true).campos(c).semLog().add();
    }
    {
        static constexpr Col c[] = {
            C("contexto", tcVarchar, 255, NN, "Identificação do contexto"),
            C("conteudo", tcVarchar, 255, "Conteúdo do contexto"),
        };
        // The result of add is not kept in a member, here or for the last table, so other code has
        // to reach these two through their names.
        Tab(db, "contextos_kv9", "Tabela de contextos do KV9", true).campos(c).semLog().add();
    }
    {
        // Start and end of a cession share one table and are told apart by tipo. idCessaoInicio is
        // nullable because it refers to a starting cession, which a row for a start does not need,
        // and dataOcrInicial is nullable because a new record has no date from before a change.
        static constexpr Col c[] = {
            C("operacao", tcChar, 1, NN, "identificação da operação"),
            C("dataOcrInicial", tcDate, "Data da ocorrência antes da alteração"),
            C("id", tcInt, NN, "Identificador do registro"),
            C("idPessoa", tcInt, NN, "Identificador do contrato"),
            C("tipo", tcChar, 1, NN, "Tipo da ocorrência da cessão (início ou término)"),
            C("idCessaoInicio", tcInt, "ID da cessão de início"),
            C("dataOcorrencia", tcDate, NN, "Data da ocorrência da cessão (início ou término)"),
        };
        // Neither a key nor a unique rule is declared, so the same cession can appear in more than
        // one row, for example once for each operation carried out on it.
        Tab(db, "cessoes_movimentacoes_tmp", "Cessões que irão gerar movimentações", true).campos(c).semLog().add();
    }
}
