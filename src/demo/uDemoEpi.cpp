#include "uDemoEpi.h"

void gravarEpiDemo(TGravador& g, int gestor, const std::vector<int>& membros, const std::string& codCargo,
                   const std::string& codDepartamento, TDateTime hoje)
{
    if (!gestor || membros.size() < 3)
        return;
    // The ERP link on; stock is the portal's own. The attribute sends the member's code with each item.
    g.inserir("smt_parametros", {{"integra_epi_almoxarifado", "1"},
                                 {"integra_epi_utilizar_estoque", "0"},
                                 {"integra_epi_atendido_morvanta", "0"},
                                 {"codDepositoPadrao", "09"},
                                 {"codRequisitantePadrao", "RQ0001"},
                                 {"codAplicacao", "APL001"},
                                 {"codNDO", "NDO001"},
                                 {"codAtributo1", "MATRIC"},
                                 {"campoAtributo1", "codigo"}});
    const int maos = g.inserir("epi_grupos", {{"nome", "Proteção das mãos"}}, "id");
    const int auditiva = g.inserir("epi_grupos", {{"nome", "Proteção auditiva"}}, "id");
    const int geral = g.inserir("epi_grupos", {{"nome", "Uso geral"}}, "id");
    g.inserir("epi_grupos_cargos", {{"idGrupo", maos}, {"codCargo", codCargo}});
    g.inserir("epi_grupos_departamentos", {{"idGrupo", auditiva}, {"codDepartamento", codDepartamento}});
    const int fabricante = g.inserir("epi_Fabricantes", {{"nome", "Protege Demonstração S.A."}}, "id");
    const auto item = [&](const char* nome, const char* unidade, const char* produto, int grupo, const char* modelo) {
        return g.inserir("epi_itens",
                         {{"idGrupo", grupo},
                          {"nome", nome},
                          {"unidade", unidade},
                          {"codProduto", produto ? Variant(produto) : Variant::Null()},
                          {"modelo", modelo},
                          {"especificacao", std::string("CA demonstração de ") + nome},
                          {"dataCadastro", hoje - 400},
                          {"idFabricante", fabricante}},
                         "id");
    };
    const int luva = item("Luva nitrílica", "PAR", "P-LUVA-01", maos, "LN-200");
    const int protetor = item("Protetor auricular plug", "UN", "P-PROT-02", auditiva, "PA-15");
    const int oculos = item("Óculos de segurança incolor", "UN", "P-OCUL-03", geral, "OS-1");
    const int capacete = item("Capacete classe B", "UN", nullptr, geral, "CB-3");
    // Warehouses: the company's with its ERP depot, one of no company without a depot (the default depot serves
    // it), and the works site's.
    g.inserir("smt_almoxarifados", {{"codigo", "001"},
                                    {"descricao", "Almoxarifado Central"},
                                    {"codHierarquia", "01"},
                                    {"int_codAlmoxarifado", "01"}});
    g.inserir("smt_almoxarifados", {{"codigo", "002"}, {"descricao", "Almoxarifado Sumaré"}});
    g.inserir("smt_almoxarifados", {{"codigo", "003"},
                                    {"descricao", "Almoxarifado da Obra"},
                                    {"codHierarquia", "01"},
                                    {"int_codAlmoxarifado", "03"}});
    const auto saldo = [&](int epi, const char* almox, int quantidade) {
        g.inserir("epi_itens_saldos", {{"idEpi", epi}, {"codAlmoxarifado", almox}, {"quantidade", quantidade}});
    };
    saldo(luva, "001", 50); // one warehouse: chosen at once
    saldo(protetor, "001", 30);
    saldo(protetor, "002", 20);
    saldo(oculos, "001", 15);
    saldo(oculos, "003", 5);
    saldo(capacete, "001", 10);

    struct TItem
    {
        int epi;
        const char* almox;
        int qtd;
        const char* erro;
        const char* descricao;
    };
    const auto requisicao = [&](int pessoa, const char* nome, int dias, const char* codigo, const char* erro,
                                const char* descricao, std::initializer_list<TItem> itens) {
        const int id = g.inserir("smt_epi_requisicoes",
                                 {{"nome", nome},
                                  {"dataRequisicao", hoje - dias},
                                  {"observacoes", "Entregar no início do turno."},
                                  {"codErroMrv", erro},
                                  {"descErroMrv", descricao ? Variant(descricao) : Variant::Null()},
                                  {"codRequisicaoMrv", codigo ? Variant(codigo) : Variant::Null()},
                                  {"idPessoa", pessoa},
                                  {"idRequisitante", gestor},
                                  {"codAplicacao", "APL001"}},
                                 "id");
        for (const TItem& i : itens)
            g.inserir("smt_epi_requisicoes_itens",
                      {{"qtdRequisitada", i.qtd},
                       {"codErroMrv", i.erro},
                       {"descErroMrv", i.descricao ? Variant(i.descricao) : Variant::Null()},
                       {"idRequisicao", id},
                       {"idEPI", i.epi},
                       {"codAlmoxarifado", i.almox}});
        return id;
    };
    requisicao(membros[0], "Reposição de luvas", 2, nullptr, "0", nullptr, {{luva, "001", 2, "0", nullptr}});
    // Sent to the ERP as requisitions 00000001 and 00000002 (scripts/demo makes them on the ERP's side).
    requisicao(membros[1], "EPIs de admissão", 20, "00000001", "0", nullptr,
               {{luva, "001", 2, "0", nullptr}, {protetor, "001", 4, "0", nullptr}});
    const int atendida = requisicao(membros[2], "Protetores da linha 2", 40, "00000002", "0", nullptr,
                                    {{protetor, "001", 10, "0", nullptr}});
    const char* recusa = "Produto bloqueado para requisição.";
    requisicao(membros[0], "Óculos de reposição", 5, nullptr, "120", recusa,
               {{oculos, "003", 1, "120", recusa}, {luva, "001", 1, "0", nullptr}});

    // The attended request's delivery, by the company's safety technician.
    const int funcao = g.inserir("smt_funcoes", {{"nome", "Técnico de segurança"}}, "id");
    const int tecnico =
        g.inserir("smt_profissionais", {{"nome", "Técnico de Segurança Demo"}, {"idFuncaoSmt", funcao}}, "id");
    g.inserir("epi_movimentacao", {{"idPessoa", membros[2]},
                                   {"idItem", protetor},
                                   {"quantidade", 10},
                                   {"dataEntrega", hoje - 38},
                                   {"dataCadastro", hoje - 38},
                                   {"idResponsavel", tecnico},
                                   {"codAlmoxarifado", "001"},
                                   {"mrv_codRequisicao", "00000002"},
                                   {"idRequisicao", atendida}});
}
