#include "CatalogoTeste.h"

namespace
{
std::unique_ptr<TTabela> tabela(const std::string& nome, const std::string& trigger)
{
    auto t = std::make_unique<TTabela>(nome, "Tabela " + nome);
    t->setTriggerLog(trigger);
    return t;
}
} // namespace

std::unique_ptr<TEstruturaAbstract> criarCatalogoTeste()
{
    auto estrutura = std::make_unique<TEstruturaAbstract>();
    TDatabase& db = *estrutura->fEstrutura;
    db.addModulo("RH");

    auto competencias = tabela("competencias", "tr_log_competencias");
    competencias->addCampo(std::make_unique<TCampo>("id", "Código", tcAutoInt));
    competencias->addCampo(std::make_unique<TCampo>("ano", "Ano", tcInt, 4, tcNotNull));
    competencias->addCampo(std::make_unique<TCampo>("mes", "Mês", tcInt, 2, tcNotNull));
    db.addTabela(std::move(competencias));

    auto pessoas = tabela("pessoas", "tr_log_pessoas");
    pessoas->addCampo(std::make_unique<TCampo>("id", "Código", tcAutoInt));
    pessoas->addCampo(std::make_unique<TCampo>("nome", "Nome", tcVarchar, 100, tcNotNull));
    pessoas->addCampo(std::make_unique<TCampo>("tipoPessoa", "Tipo de pessoa", tcChar, 1));
    pessoas->addCampo(std::make_unique<TCampo>("idCargo", "Cargo", tcInt));
    pessoas->addCampo(std::make_unique<TCampo>("dataAdmissao", "Admissão", tcDate));
    db.addTabela(std::move(pessoas));

    auto cargos = tabela("cargos", "tr_log_cargos");
    cargos->addCampo(std::make_unique<TCampo>("id", "Código", tcAutoInt));
    cargos->addCampo(std::make_unique<TCampo>("nome", "Nome", tcVarchar, 60));
    db.addTabela(std::move(cargos));

    auto contatos = tabela("contatos", "tr_log_contatos");
    contatos->addCampo(std::make_unique<TCampo>("idPessoa", "Pessoa", tcInt, tcNotNull));
    contatos->addCampo(std::make_unique<TCampo>("email", "E-mail", tcVarchar, 120));
    contatos->setPrimaryKey(std::vector<std::string>{"idPessoa"});
    db.addTabela(std::move(contatos));

    db.addModulo("FP");
    auto processos = tabela("fp_processos", "tr_log_fp_processos");
    processos->addCampo(std::make_unique<TCampo>("id", "Código", tcAutoInt));
    processos->addCampo(std::make_unique<TCampo>("idCompetencia", "Competência", tcInt));
    processos->addCampo(std::make_unique<TCampo>("fechado", "Fechado", tcChar, 1));
    processos->addCampo(std::make_unique<TCampo>("idGrupoPagamento", "Grupo de pagamento", tcInt));
    processos->addCampo(std::make_unique<TCampo>("dataPagamento", "Pagamento", tcDate));
    processos->addForeignKey({"idCompetencia"}, db.getTabela("competencias"), {"id"});
    db.addTabela(std::move(processos));

    auto eventos = tabela("fp_eventos", "tr_log_fp_eventos");
    eventos->addCampo(std::make_unique<TCampo>("id", "Código", tcAutoInt));
    eventos->addCampo(std::make_unique<TCampo>("descricao", "Descrição", tcVarchar, 60));
    db.addTabela(std::move(eventos));

    db.setPosicaoModulo("RH");
    auto funcionarios = std::make_unique<TView>("funcionarios", "Funcionários", db.getTabela("pessoas"), "p");
    funcionarios->addWhere("tipoPessoa='F'");
    funcionarios->addFields(db.getTabela("pessoas"), {});
    db.addView(std::move(funcionarios));
    return estrutura;
}

void instalarCatalogoTeste()
{
    dbStruct.reset();
    dbStruct = criarCatalogoTeste();
}
