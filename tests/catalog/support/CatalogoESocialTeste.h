#pragma once
// A catalogue of one HR table that feeds an eSocial event, and generators that answer the environment questions
// without a database, for the tests of the eSocial trigger texts.
#include "Database.h"
#include "TriggerESocial.h"

#include <memory>
#include <string>

// contratos_teste_esocial: id (key), nome, descricao (text), esocial_status, origem_cadastro.
inline std::unique_ptr<TDatabase> catalogoESocialTeste()
{
    auto db = std::make_unique<TDatabase>();
    db->addModulo("RH");
    auto tabela = std::make_unique<TTabela>("contratos_teste_esocial", "");
    tabela->setTriggerLog("tr_contratos_log");
    tabela->addCampo(std::make_unique<TCampo>("id", "ID", tcAutoInt));
    tabela->addCampo(std::make_unique<TCampo>("nome", "Nome", tcVarchar, 60));
    tabela->addCampo(std::make_unique<TCampo>("descricao", "Descrição", tcText));
    tabela->addCampo(std::make_unique<TCampo>("esocial_status", "Status", tcInt));
    tabela->addCampo(std::make_unique<TCampo>("origem_cadastro", "Origem", tcVarchar, 3));
    tabela->setPrimaryKey(std::vector<std::string>{"id"});
    db->addTabela(std::move(tabela));
    return db;
}

template <class TBase> class TGeradorTeste : public TBase
{
public:
    using TBase::TBase;
    bool isProducaoRestrita() const override { return restrita; }
    bool restrita = false;

protected:
    std::string tipoAmbienteSped() const override { return "2"; }
};

// nome goes to nome_esocial cut to 10 characters on insert and update; descricao to desc_esocial whole, on insert
// and update, and marks deletes.
template <class TBase = TTriggerESocial>
std::unique_ptr<TGeradorTeste<TBase>> geradorESocialTeste(const TDatabase& catalogo, const std::string& versao)
{
    auto gerador =
        std::make_unique<TGeradorTeste<TBase>>("contratos_teste_esocial", "S-1000", versao, "s1000_teste", &catalogo);
    std::vector<std::unique_ptr<TDePara>> nome;
    nome.push_back(std::make_unique<TDePara>("nome_esocial", taInsert));
    nome.push_back(std::make_unique<TDePara>("nome_esocial", taUpdate));
    gerador->AddCampo("nome", 10)->AddDePara(std::move(nome));
    std::vector<std::unique_ptr<TDePara>> descricao;
    descricao.push_back(std::make_unique<TDePara>("desc_esocial", taInsert));
    descricao.push_back(std::make_unique<TDePara>("desc_esocial", taUpdate));
    descricao.push_back(std::make_unique<TDePara>("desc_esocial", taDelete));
    gerador->AddCampo("descricao", -1)->AddDePara(std::move(descricao));
    return gerador;
}
