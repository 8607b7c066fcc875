#include "uDemoMetas.h"

void gravarMetasDemo(TGravador& g, TADOConnection& conexao, int gestor, int equipe, const std::vector<int>& membros,
                     const std::string& codDepartamento, TDateTime hoje)
{
    if (!gestor || membros.size() < 3)
        return;
    conexao.executar("update portal_configuracao set gestorExcluiMetas = '1'");
    g.inserir("gpe_faixas", {{"codigo", "DESE"}, {"descricao", "Desempenho"}});
    g.inserir("gpe_faixas", {{"codigo", "REDU"}, {"descricao", "Redução"}});
    const auto faixa = [&](const char* conjunto, const char* nome, double inicio, double fim, double nota) {
        g.inserir("gpe_faixas_valores", {{"nome", nome},
                                         {"codFaixa", conjunto},
                                         {"percInicio", Currency::fromDouble(inicio)},
                                         {"percFim", Currency::fromDouble(fim)},
                                         {"nota", Currency::fromDouble(nota)}});
    };
    faixa("DESE", "Não atingiu", 0, 79.99, 2);
    faixa("DESE", "Atingiu parcialmente", 80, 99.99, 6);
    faixa("DESE", "Atingiu", 100, 1000, 10);
    faixa("REDU", "Acima do limite", -1000, 49.99, 3);
    faixa("REDU", "Dentro do limite", 50, 100, 10);
    g.inserir("gpe_indicadores", {{"codigo", "VEND"},
                                  {"codFaixa", "DESE"},
                                  {"nome", "Vendas realizadas"},
                                  {"descricao", "Valor vendido no período"},
                                  {"tipoIndicador", "P"},
                                  {"valorReferencia", Currency()}});
    g.inserir("gpe_indicadores", {{"codigo", "FALT"},
                                  {"codFaixa", "REDU"},
                                  {"nome", "Faltas da equipe"},
                                  {"descricao", "Faltas no período; quanto menos, melhor"},
                                  {"tipoIndicador", "R"},
                                  {"valorReferencia", Currency(20)}});
    const TDateTime inicio = StartOfTheMonth(hoje) - 60;
    const auto meta = [&](const char* indicador, const char* nome, const char* status, const char* escopo,
                          const TValoresLinha& alvo, int valorMeta, const Variant& aferido, int dias) {
        TValoresLinha campos = {{"nome", nome},
                                {"codIndicador", indicador},
                                {"descricao", std::string("Meta de demonstração: ") + nome},
                                {"dataInicial", inicio},
                                {"dataFinal", inicio + dias},
                                {"idResponsavelMeta", gestor},
                                {"valorMeta", Currency(valorMeta)},
                                {"valorAferido", aferido},
                                {"dataValorAferido", aferido.isNull() ? hoje : inicio + dias / 2},
                                {"idResponsavelAfericao", aferido.isNull() ? Variant::Null() : Variant(gestor)},
                                {"status", status},
                                {"tipoAbrangencia", escopo}};
        campos.insert(campos.end(), alvo.begin(), alvo.end());
        return g.inserir("gpe_metas", campos, "id");
    };
    meta("VEND", "Vendas realizadas", "P", "G", {{"idEquipe", equipe}}, 50000, Variant::Null(), 150);
    meta("FALT", "Faltas da equipe", "P", "D", {{"codDepartamentoMeta", codDepartamento}}, 0, Variant::Null(), 120);
    meta("VEND", "Vendas realizadas", "A", "I", {{"idPessoaMeta", membros[0]}}, 20000, Currency(17000), 90);
    meta("FALT", "Faltas da equipe", "A", "I", {{"idPessoaMeta", membros[1]}}, 0, Currency(4), 90);
    meta("VEND", "Vendas realizadas", "F", "I", {{"idPessoaMeta", membros[2]}}, 10000, Currency(12500), 45);
}
