// The catalogue's views. They are declared after the user-defined columns, so a view over all columns of a table
// takes those too. The database's own view texts are written by the schema generator.
#include "QueryBuilder.h"
#include "uEstruturaRH.h"

namespace
{

struct TVisaoPessoa
{
    const char* nome;
    const char* descricao;
    const char* tipo;
};

constexpr TVisaoPessoa VISOES_PESSOAS[] = {
    {"funcionarios", "Funcionários", "F"},     {"estagiarios", "Estagiários", "E"},
    {"diretores", "Diretores", "D"},           {"autonomos", "Autônomos", "A"},
    {"estatutarios", "Estatutário / Servidor", "S"}, {"aposentados", "Servidor Aposentado", "T"},
    {"pensionistas", "Pensionista ", "P"},     {"terceiros", "Terceiro ", "R"},
    {"candidatos_v", "Candidato ", "C"},
};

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

void TEstruturaRH::MontarViewsPosCamposExtras()
{
    TDatabase& db = *fEstrutura;
    db.setPosicaoModulo("RH");

    TView** membros[] = {&funcionarios, &estagiarios, &diretores, &autonomos, &estatutarios,
                         &aposentados,  &pensionistas, &terceiros, &candidatos_v};
    TView** membrosHist[] = {&hist_funcionarios, &hist_estagiarios,  &hist_diretores,
                             &hist_autonomos,    &hist_estatutarios, &hist_aposentados,
                             &hist_pensionistas, &hist_terceiros,    &hist_candidatos};
    auto declarar = [&db](const TVisaoPessoa& v, TTabela* base) {
        auto view = std::make_unique<TView>(v.nome, v.descricao, base, "f");
        view->addFields(base, {});
        view->addWhere(std::string("tipoPessoa='") + v.tipo + "'");
        return db.addView(std::move(view));
    };
    if (pessoas)
        for (size_t i = 0; i < std::size(VISOES_PESSOAS); ++i)
            *membros[i] = declarar(VISOES_PESSOAS[i], pessoas);

    montarViewsConsultas();

    if (TTabela* hist = db.getTabela("hist_pessoas"))
        for (size_t i = 0; i < std::size(VISOES_HISTORICO); ++i)
            *membrosHist[i] = declarar(VISOES_HISTORICO[i], hist);

    montarViewsBancoHoras();
}

void TEstruturaRH::montarViewsConsultas() {}
void TEstruturaRH::montarViewsBancoHoras() {}
