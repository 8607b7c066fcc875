// The catalogue's views. They are declared after the user-defined columns, so a view over all columns of a table
// takes those too. The database's own view texts are written by the schema generator.
#include <span>

#include "QueryBuilder.h"
#include "uEstruturaRH.h"

namespace
{

// One row of the two person-view tables below. A row carries only what differs between those
// views; the base table, the alias and the shape of the filter are common and live in the lambda
// of MontarViewsPosCamposExtras.
struct TVisaoPessoa
{
    // Name the view is declared under in the catalogue; in both tables it is also the name of the
    // member that receives the view.
    const char* nome;
    const char* descricao;
    // Code compared with tipoPessoa in the view's filter. It is pasted between single quotes as it
    // stands, with no escaping, so it must not contain a quote.
    const char* tipo;
};

// Row i is stored through entry i of membros in MontarViewsPosCamposExtras. Adding, removing or
// moving a row here needs the same change there: the loop takes its bound from this table, so an
// extra row would index past the end of membros.
constexpr TVisaoPessoa VISOES_PESSOAS[] = {
    {"funcionarios", "Funcionários", "F"},     {"estagiarios", "Estagiários", "E"},
    {"diretores", "Diretores", "D"},           {"autonomos", "Autônomos", "A"},
    {"estatutarios", "Estatutário / Servidor", "S"}, {"aposentados", "Servidor Aposentado", "T"},
    {"pensionistas", "Pensionista ", "P"},     {"terceiros", "Terceiro ", "R"},
    {"candidatos_v", "Candidato ", "C"},
};

// The history counterparts, with the same type codes in the same order as VISOES_PESSOAS. The rows
// pair by position with membrosHist, under the same rule of equal length and order.
constexpr TVisaoPessoa VISOES_HISTORICO[] = {
    {"hist_funcionarios", "Histórico de funcionários", "F"},
    {"hist_estagiarios", "Histórico de estagiários", "E"},
    {"hist_diretores", "Histórico de diretores", "D"},
    {"hist_autonomos", "Histórico de autônomos", "A"},
    {"hist_estatutarios", "Histórico de estatutários / Servidores", "S"},
    {"hist_aposentados", "Histórico de Servidor Aposentado", "T"},
    {"hist_pensionistas", "Histórico de Pensionista ", "P"},
    {"hist_terceiros", "Histórico de Terceiro ", "R"},
    {"hist_candidatos", "Histórico de Candidatos ", "C"},
};

} // namespace

// Declares the views in a fixed order: people, teams, people's history, then hours bank and
// eSocial. Each group is skipped when a table it depends on is not declared, and the TView members
// of a skipped group are not assigned here, so code using them must allow for a catalogue without
// those views.
void TEstruturaRH::MontarViewsPosCamposExtras()
{
    // fEstrutura is dereferenced at once, so the database structure must exist before this call.
    // The module position is set before the first addView.
    TDatabase& db = *fEstrutura;
    db.setPosicaoModulo("RH");

    // Addresses of the members rather than their values, so that the loop below can assign each
    // member through the array. The order must follow VISOES_PESSOAS: entry 0, funcionarios,
    // receives the view filtered by 'F'.
    TView** membros[] = {&funcionarios, &estagiarios, &diretores, &autonomos, &estatutarios,
                         &aposentados,  &pensionistas, &terceiros, &candidatos_v};
    // Same arrangement for the history views, in the order of VISOES_HISTORICO.
    TView** membrosHist[] = {&hist_funcionarios, &hist_estagiarios,  &hist_diretores,
                             &hist_autonomos,    &hist_estatutarios, &hist_aposentados,
                             &hist_pensionistas, &hist_terceiros,    &hist_candidatos};
    // Builds one filtered view over a whole table. It serves both pessoas and hist_pessoas, so
    // both need a tipoPessoa column. The database is captured by reference, which is enough
    // because the lambda is used only inside this method.
    auto declarar = [&db](const TVisaoPessoa& v, TTabela* base) {
        auto view = std::make_unique<TView>(v.nome, v.descricao, base, "f");
        // No column is named here: the empty list stands for all columns of the base table.
        view->addFields(base, {});
        // For the row "estagiarios" this gives tipoPessoa='E'. The first piece is made a
        // std::string because two plain character pointers cannot be joined with +.
        view->addWhere(std::string("tipoPessoa='") + v.tipo + "'");
        // Ownership of the view passes to the database structure; what comes back is the plain
        // pointer that the loops store in the members, which must not be deleted through them.
        return db.addView(std::move(view));
    };
    if (pessoas)
        for (size_t i = 0; i < std::size(VISOES_PESSOAS); ++i)
            *membros[i] = declarar(VISOES_PESSOAS[i], pessoas);

    // Called without a condition because the method makes its own checks, including the one on
    // pessoas.
    montarViewsConsultas();

    // The history table is looked up by name and does not depend on the test of pessoas above:
    // either group can be declared without the other.
    if (TTabela* hist = db.getTabela("hist_pessoas"))
        for (size_t i = 0; i < std::size(VISOES_HISTORICO); ++i)
            *membrosHist[i] = declarar(VISOES_HISTORICO[i], hist);

    montarViewsBancoHoras();
}

namespace
{

// One column of a view built on a query. declararView turns each row into a TFieldExpression, and
// the order of the rows is the order in which the fields are added to the view.
struct TCampoView
{
    // What the field reads, usually a column prefixed by the alias of the view. The prefix must
    // match the aliasView given to declararView with the same table, such as "compensacoes" or
    // "c".
    const char* expressao;
    // Name the column has in the view. It must be unique within the view, also when the same
    // expression appears twice, as in CAMPOS_EQUIPES.
    const char* alias;
    TTipo tipo;
    // Filled in for the character and decimal types; the integer and date rows give 0.
    int tamanho;
    // Other than 0 only in the decimal rows, for example 9 and 4 for the coefficients or 13 and 2
    // for an amount.
    int precisao;
    const char* descricao;
};

// A view whose rows come from a query of the catalogue; the database's text of it is written by hand in SQL.
TView* declararView(TEstruturaRH& rh, const char* nome, const char* descricao, const char* tabela, const char* alias,
                    const char* aliasView, std::span<const TCampoView> campos, TTabela* todasDe = nullptr)
{
    // The catalogue object takes ownership of the builder and returns a plain pointer to it. The
    // view is built on that pointer, so the builder must not be a local of this function, which
    // would destroy it on return.
    TQueryBuilder* builder = rh.addBuilder(std::make_unique<TQueryBuilder>(tabela, alias, true));
    // Two aliases are in play: alias names the table inside the query, while aliasView names the
    // query as the view sees it and is the prefix used in the field expressions.
    auto view = std::make_unique<TView>(nome, descricao, builder, aliasView);
    // The description is the last member of a row but the third argument of TFieldExpression, so
    // the members cannot simply be passed in their declared order.
    for (const TCampoView& c : campos)
        view->addFields(std::make_unique<TFieldExpression>(c.expressao, c.alias, c.descricao, c.tipo, c.tamanho,
                                                           c.precisao));
    // The whole table's columns come after the listed ones. Only equipes_v asks for this; the
    // other callers leave the default null and get just their listed fields.
    if (todasDe)
        view->addFields(todasDe, {});
    return rh.fEstrutura->addView(std::move(view));
}

// Two expressions appear twice under different aliases: equipes.idEquipe gives idEquipe and
// idEquipePessoa, and equipes.codEquipe gives codEquipe and codEquipePessoa. Some aliases also
// differ from their column, such as ordemEquipe, which the view shows as ordemGestor. The last row
// is the only expression without a prefix.
constexpr TCampoView CAMPOS_EQUIPES[] = {
        {"equipes.idGestor", "idGestor", tcInt, 0, 0, "ID do Gestor"},
        {"equipes.idEquipe", "idEquipe", tcInt, 0, 0, "ID da equipe do gestor"},
        {"equipes.ordemEquipe", "ordemGestor", tcInt, 0, 0, "Ordem de prioridade do gestor"},
        {"equipes.gestorSubNiveis", "gestorSubNiveis", tcChar, 1, 0, "Gestor da equipe dele e sub-níveis"},
        {"equipes.codEquipe", "codEquipe", tcVarchar, 13, 0, "Código da equipe"},
        {"equipes.nomeEquipe", "nomeEquipe", tcVarchar, 30, 0, "Nome da equipe do gestor"},
        {"equipes.codDepartamento", "codDepartamentoEquipe", tcVarchar, 13, 0, "Código do departamento vinculado à equipe"},
        {"equipes.idEquipe", "idEquipePessoa", tcInt, 0, 0, "ID da equipe do colaborador"},
        {"equipes.codEquipe", "codEquipePessoa", tcVarchar, 13, 0, "Código da equipe do colaborador"},
        {"id", "idPessoa", tcInt, 0, 0, "ID da pessoa da equipe"},
};

// Fields of extrato_bh_compensacoes_v. Payment data comes in two forms, the calculated one and a
// reference one whose alias carries Ref. By its own description, dataFiltro must be filtered by
// whoever queries the view.
constexpr TCampoView CAMPOS_EXTRATO[] = {
        {"compensacoes.id", "id", tcInt, 0, 0, "ID da Movimentação"},
        {"compensacoes.idPessoa", "idPessoa", tcInt, 0, 0, "ID do Colaborador"},
        {"compensacoes.idBancoHoras", "idBancoHoras", tcInt, 0, 0, "ID do Banco de Horas"},
        {"compensacoes.dataBanco", "dataBanco", tcDate, 0, 0, "Data da movimentação"},
        {"compensacoes.dataValidade", "dataValidade", tcDate, 0, 0, "Data de validade da movimentação"},
        {"compensacoes.tipoMovimentacao", "tipoMovimentacao", tcChar, 1, 0, "Código do tipo da movimentação"},
        {"compensacoes.txtTipoMovimentacao", "txtTipoMovimentacao", tcVarchar, 8, 0, "Descrição do tipo da movimentação"},
        {"compensacoes.dataPagamento", "dataPagamento", tcDate, 0, 0, "Data do pagamento da movimentação (calculada)"},
        {"compensacoes.dataPagtoRef", "dataPagtoRef", tcDate, 0, 0, "Data do pagamento da movimentação (apenas referência)"},
        {"compensacoes.dataFiltro", "dataFiltro", tcDate, 0, 0, "Data do filtro de pagamentos (obrigatório filtrar)"},
        {"compensacoes.idProcessoPagto", "idProcessoPagto", tcInt, 0, 0, "ID do período ponto do pagamento da movimentação"},
        {"compensacoes.qtdHoras", "qtdHoras", tcDecimal, 13, 12, "Qtd. Horas entrada da movimentação"},
        {"compensacoes.qtdHorasReais", "qtdHorasReais", tcDecimal, 13, 12, "Qtd. Horas originais da movimentação"},
        {"compensacoes.qtdHorasSaida", "qtdHorasSaida", tcDecimal, 13, 12, "Qtd. Horas saída da movimentação"},
        {"compensacoes.qtdHorasPagasBH", "qtdHorasPagasBH", tcDecimal, 13, 12, "Qtd. Horas reais que foram pagas em folha (coef. entrada)"},
        {"compensacoes.qtdHorasPagasFolha", "qtdHorasPagasFolha", tcDecimal, 13, 12, "Qtd. Horas pagas da movimentação (coef. saída)"},
        {"compensacoes.qtdHorasPagasBHRef", "qtdHorasPagasBHRef", tcDecimal, 13, 12, "Qtd. Horas reais que foram pagas em folha (coef. entrada) (ref)"},
        {"compensacoes.qtdHorasPagasFolhaRef", "qtdHorasPagasFolhaRef", tcDecimal, 13, 12, "Qtd. Horas pagas da movimentação (coef. saída) (ref)"},
        {"compensacoes.dataCompensando", "dataCompensando", tcDate, 0, 0, "Data que a movimentação compensou"},
        {"compensacoes.qtdHorasCompensando", "qtdHorasCompensando", tcDecimal, 13, 12, "Qtd. Horas que a movimentação compensou"},
        {"compensacoes.tipoCompensando", "tipoCompensando", tcChar, 1, 0, "Tipo de movimentação que compensou"},
        {"compensacoes.txtTipoCompensando", "txtTipoCompensando", tcVarchar, 8, 0, "Descrição do tipo de movimentação que compensou"},
        {"compensacoes.qtdHorasCompensadas", "qtdHorasCompensadas", tcDecimal, 13, 12, "Total de Horas compensadas da movimentação"},
        {"compensacoes.qtdSaldoAnterior", "qtdSaldoAnterior", tcDecimal, 13, 12, "Saldo anterior à movimentação"},
        {"compensacoes.qtdSaldoAtual", "qtdSaldoAtual", tcDecimal, 13, 12, "Saldo atual da movimentação"},
        {"compensacoes.tipoDia", "tipoDia", tcChar, 1, 0, "Tipo de Dia"},
        {"compensacoes.inclusaoManual", "inclusaoManual", tcInt, 0, 0, "Identificador de inclusão manual"},
        {"compensacoes.isRegistroPai", "isRegistroPai", tcInt, 0, 0, "Identificador do primeiro registro do dia"},
        {"compensacoes.isPagamento", "isPagamento", tcInt, 0, 0, "Identificador do registro de pagamento"},
};

// The same columns as CAMPOS_EXTRATO, with equal order, aliases, types and sizes, but read through
// the prefix extrato_multiplo. The two tables are kept alike by hand: a column added to one does
// not reach the other.
constexpr TCampoView CAMPOS_EXTRATO_MULTI[] = {
        {"extrato_multiplo.id", "id", tcInt, 0, 0, "ID da Movimentação"},
        {"extrato_multiplo.idPessoa", "idPessoa", tcInt, 0, 0, "ID do Colaborador"},
        {"extrato_multiplo.idBancoHoras", "idBancoHoras", tcInt, 0, 0, "ID do Banco de horas"},
        {"extrato_multiplo.dataBanco", "dataBanco", tcDate, 0, 0, "Data da movimentação"},
        {"extrato_multiplo.dataValidade", "dataValidade", tcDate, 0, 0, "Data de validade da movimentação"},
        {"extrato_multiplo.tipoMovimentacao", "tipoMovimentacao", tcChar, 1, 0, "Código do tipo da movimentação"},
        {"extrato_multiplo.txtTipoMovimentacao", "txtTipoMovimentacao", tcVarchar, 8, 0, "Descrição do tipo da movimentação"},
        {"extrato_multiplo.dataPagamento", "dataPagamento", tcDate, 0, 0, "Data do pagamento da movimentação (calculada)"},
        {"extrato_multiplo.dataPagtoRef", "dataPagtoRef", tcDate, 0, 0, "Data do pagamento da movimentação (apenas referência)"},
        {"extrato_multiplo.dataFiltro", "dataFiltro", tcDate, 0, 0, "Data do filtro de pagamentos (obrigatório filtrar)"},
        {"extrato_multiplo.idProcessoPagto", "idProcessoPagto", tcInt, 0, 0, "ID do período ponto do pagamento da movimentação"},
        {"extrato_multiplo.qtdHoras", "qtdHoras", tcDecimal, 13, 12, "Qtd. Horas entrada da movimentação"},
        {"extrato_multiplo.qtdHorasReais", "qtdHorasReais", tcDecimal, 13, 12, "Qtd. Horas originais da movimentação"},
        {"extrato_multiplo.qtdHorasSaida", "qtdHorasSaida", tcDecimal, 13, 12, "Qtd. Horas saída da movimentação"},
        {"extrato_multiplo.qtdHorasPagasBH", "qtdHorasPagasBH", tcDecimal, 13, 12, "Qtd. Horas reais que foram pagas em folha (coef. entrada)"},
        {"extrato_multiplo.qtdHorasPagasFolha", "qtdHorasPagasFolha", tcDecimal, 13, 12, "Qtd. Horas pagas da movimentação (coef. saída)"},
        {"extrato_multiplo.qtdHorasPagasBHRef", "qtdHorasPagasBHRef", tcDecimal, 13, 12, "Qtd. Horas reais que foram pagas em folha (coef. entrada) (ref)"},
        {"extrato_multiplo.qtdHorasPagasFolhaRef", "qtdHorasPagasFolhaRef", tcDecimal, 13, 12, "Qtd. Horas pagas da movimentação (coef. saída) (ref)"},
        {"extrato_multiplo.dataCompensando", "dataCompensando", tcDate, 0, 0, "Data que a movimentação compensou"},
        {"extrato_multiplo.qtdHorasCompensando", "qtdHorasCompensando", tcDecimal, 13, 12, "Qtd. Horas que a movimentação compensou"},
        {"extrato_multiplo.tipoCompensando", "tipoCompensando", tcChar, 1, 0, "Tipo de movimentação que compensou"},
        {"extrato_multiplo.txtTipoCompensando", "txtTipoCompensando", tcVarchar, 8, 0, "Descrição do tipo de movimentação que compensou"},
        {"extrato_multiplo.qtdHorasCompensadas", "qtdHorasCompensadas", tcDecimal, 13, 12, "Total de Horas compensadas da movimentação"},
        {"extrato_multiplo.qtdSaldoAnterior", "qtdSaldoAnterior", tcDecimal, 13, 12, "Saldo anterior à movimentação"},
        {"extrato_multiplo.qtdSaldoAtual", "qtdSaldoAtual", tcDecimal, 13, 12, "Saldo atual da movimentação"},
        {"extrato_multiplo.tipoDia", "tipoDia", tcChar, 1, 0, "Tipo de Dia"},
        {"extrato_multiplo.inclusaoManual", "inclusaoManual", tcInt, 0, 0, "Identificador de inclusão manual"},
        {"extrato_multiplo.isRegistroPai", "isRegistroPai", tcInt, 0, 0, "Identificador do primeiro registro do dia"},
        {"extrato_multiplo.isPagamento", "isPagamento", tcInt, 0, 0, "Identificador do registro de pagamento"},
};

// The variant by event. It adds the entry and exit events, their coefficients and qtdCompensacoes,
// and leaves out the reference payments, dataFiltro, the balances and the record flags. Code
// written for CAMPOS_EXTRATO therefore cannot assume that all its columns exist here.
constexpr TCampoView CAMPOS_EXTRATO_EVENTO[] = {
        {"compensacoes.id", "id", tcInt, 0, 0, "ID da Movimentação"},
        {"compensacoes.idPessoa", "idPessoa", tcInt, 0, 0, "ID do Colaborador"},
        {"compensacoes.idBancoHoras", "idBancoHoras", tcInt, 0, 0, "ID do Banco de Horas"},
        {"compensacoes.dataBanco", "dataBanco", tcDate, 0, 0, "Data da movimentação"},
        {"compensacoes.dataValidade", "dataValidade", tcDate, 0, 0, "Data de validade da movimentação"},
        {"compensacoes.tipoMovimentacao", "tipoMovimentacao", tcChar, 1, 0, "Código do tipo da movimentação"},
        {"compensacoes.txtTipoMovimentacao", "txtTipoMovimentacao", tcVarchar, 8, 0, "Descrição do tipo da movimentação"},
        {"compensacoes.dataPagamento", "dataPagamento", tcDate, 0, 0, "Data do pagamento da movimentação"},
        {"compensacoes.idProcessoPagto", "idProcessoPagto", tcInt, 0, 0, "ID do período ponto do pagamento da movimentação"},
        {"compensacoes.eventoEntrada", "eventoEntrada", tcChar, 4, 0, "Evento de entrada da movimentação"},
        {"compensacoes.eventoSaida", "eventoSaida", tcChar, 4, 0, "Evento para pagamento da movimentação"},
        {"compensacoes.coeficienteEntrada", "coeficienteEntrada", tcDecimal, 9, 4, "Coeficiente de entrada da movimentação"},
        {"compensacoes.coeficienteSaida", "coeficienteSaida", tcDecimal, 9, 4, "Coeficiente de saída da movimentação"},
        {"compensacoes.qtdHoras", "qtdHoras", tcDecimal, 13, 12, "Qtd. Horas entrada da movimentação"},
        {"compensacoes.qtdHorasReais", "qtdHorasReais", tcDecimal, 13, 12, "Qtd. Horas originais da movimentação"},
        {"compensacoes.qtdHorasSaida", "qtdHorasSaida", tcDecimal, 13, 12, "Qtd. Horas saída da movimentação"},
        {"compensacoes.qtdHorasCompensando", "qtdHorasCompensando", tcDecimal, 13, 12, "Qtd. Horas que a movimentação compensou"},
        {"compensacoes.qtdHorasCompensadas", "qtdHorasCompensadas", tcDecimal, 13, 12, "Total de Horas compensadas da movimentação"},
        {"compensacoes.qtdCompensacoes", "qtdCompensacoes", tcDecimal, 13, 12, "Total Geral de compensações da movimentação"},
        {"compensacoes.qtdHorasPagasBH", "qtdHorasPagasBH", tcDecimal, 13, 12, "Qtd. Horas pagas em folha (com coef. entrada)"},
        {"compensacoes.qtdHorasPagasFolha", "qtdHorasPagasFolha", tcDecimal, 13, 12, "Qtd. Horas pagas em folha (com coef. saída)"},
        {"compensacoes.tipoDia", "tipoDia", tcChar, 1, 0, "Tipo de Dia"},
};

// The prefix c is the view's alias in the call at the end of montarViewsBancoHoras, not an alias
// of the table, which that call leaves empty.
constexpr TCampoView CAMPOS_CALCULADO_ESOCIAL[] = {
        {"c.idProcesso", "idProcesso", tcInt, 0, 0, "ID Processo"},
        {"c.idPessoa", "idPessoa", tcInt, 0, 0, "ID Pessoa"},
        {"c.Evento", "Evento", tcChar, 4, 0, "Evento"},
        {"c.Referencia", "Referencia", tcDecimal, 13, 2, "Referência"},
        {"c.Valor", "Valor", tcDecimal, 13, 2, "Valor"},
        {"c.dtPagamento", "dtPagamento", tcDate, 0, 0, "Data pagamento"},
        {"c.provisao", "provisao", tcChar, 1, 0, "Indic. provisão"},
};

} // namespace

// The query builders resolve table names through the process-wide catalogue, so these views are declared only while
// this catalogue is the current one, and only when the module tables they read are declared.
void TEstruturaRH::montarViewsConsultas()
{
    TDatabase& db = *fEstrutura;
    // Returns silently, leaving equipes_v unassigned. The test of pessoas matters beyond the
    // lookup of tables: it is passed on as todasDe, where a null would not fail but would declare
    // the view without the person's columns.
    if (dbStruct.get() != this || !pessoas || !db.getTabela("gpe_equipes") || !db.getTabela("gpe_equipes_gestores") ||
        !db.getTabela("gpe_equipes_pessoas"))
        return;
    // Sets the position again, so this method does not depend on its caller for it.
    // montarViewsBancoHoras has no such call and works with the position already set.
    db.setPosicaoModulo("RH");
    // The resulting view has the ten fields of CAMPOS_EQUIPES first and then the columns of
    // pessoas.
    equipes_v = declararView(*this, "equipes_v", "Consulta de Equipes", "gpe_equipes_pessoas", "eqp", "equipes",
                             CAMPOS_EQUIPES, pessoas);
}

void TEstruturaRH::montarViewsBancoHoras()
{
    TDatabase& db = *fEstrutura;
    // Same condition as in montarViewsConsultas: for a catalogue that is not the current one,
    // neither group below is declared.
    if (dbStruct.get() != this)
        return;
    // The three statement views stand or fall together. Both tables are required, although the
    // builders are given only pt_bh_movimentacoes as their starting table.
    if (db.getTabela("pt_bh_movimentacoes") && db.getTabela("pt_bh_compensacoes"))
    {
        // Each of the three calls registers a builder of its own over the same table and alias;
        // what sets the views apart is the list of fields and the view alias, which must agree
        // with each other.
        extrato_bh_compensacoes_v =
            declararView(*this, "extrato_bh_compensacoes_v", "Extrato do banco de horas (com compensações)",
                         "pt_bh_movimentacoes", "mov", "compensacoes", CAMPOS_EXTRATO);
        extrato_multi_v = declararView(*this, "extrato_multi_v", "Extrato múltiplo do banco de horas (com compensações)",
                                       "pt_bh_movimentacoes", "mov", "extrato_multiplo", CAMPOS_EXTRATO_MULTI);
        extrato_bh_compensacoes_ev_v = declararView(
            *this, "extrato_bh_compensacoes_ev_v", "Extrato do banco de horas (com compensações, por evento)",
            "pt_bh_movimentacoes", "mov", "compensacoes", CAMPOS_EXTRATO_EVENTO);
    }
    // Independent of the hours bank: this view is declared even when those tables are absent. Its
    // pointer is not kept in a member, unlike the others, so later code has to find the view by
    // name.
    if (db.getTabela("fp_calculado") && db.getTabela("fp_calculado_esocial"))
        declararView(*this, "calculado_esocial_v", "Infornmações calculadas para o eSocial (view)", "fp_calculado",
                     "", "c", CAMPOS_CALCULADO_ESOCIAL);
}
