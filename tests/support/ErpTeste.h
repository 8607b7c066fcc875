#pragma once
// The ERP stand-in (tests/support/erp/morvanta.sql) in a database of its own with a login of its own, as the portal
// reaches a real one: the payroll parameters name its host, login and password, never the portal's schema.
#include "ADOConnection.h"
#include "PgTeste.h"
#include "Texto.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#ifndef QX_ERP_SQL
#error "QX_ERP_SQL names the stand-in's script"
#endif

class ErpTeste
{
public:
    // The stand-in's text: `esquema` holds its tables (the prefix, or the login's own schema), `prefixoPacotes` goes
    // before each package schema's name.
    static std::string script(const std::string& esquema, const std::string& prefixoPacotes)
    {
        std::ifstream in(QX_ERP_SQL);
        std::stringstream s;
        s << in.rdbuf();
        std::string t = s.str();
        auto trocar = [&t](const std::string& de, const std::string& para) {
            for (size_t p = t.find(de); p != std::string::npos; p = t.find(de, p + para.size()))
                t.replace(p, de.size(), para);
        };
        trocar("@ESQ@", esquema);
        trocar("@PCK@", prefixoPacotes);
        return t;
    }

    // Creates the database `nome` and the login of the same name, and loads the stand-in into it under the prefix
    // (none: the login's own schema).
    void criar(TADOConnection& admin, const std::string& nome, const std::string& prefixo = "")
    {
        banco = login = nome;
        admin.Execute("drop database if exists " + banco + " with (force)");
        admin.Execute("drop role if exists " + login);
        admin.Execute("create role " + login + " login password '" + senha + "'");
        admin.Execute("create database " + banco + " owner " + login);
        conexao = conectar();
        conexao->Execute(
            script(prefixo.empty() ? login : LowerCase(prefixo), prefixo.empty() ? "" : LowerCase(prefixo) + "_"));
    }

    void remover(TADOConnection& admin)
    {
        if (banco.empty())
            return;
        conexao.reset();
        admin.Execute("drop database if exists " + banco + " with (force)");
        admin.Execute("drop role if exists " + login);
        banco.clear();
    }

    // "host:port/database", as mrv_Host names it.
    std::string host() const
    {
        const TParametrosConexao p = parametrosPgTeste("");
        return p.servidor + ":" + p.porta + "/" + banco;
    }

    std::unique_ptr<TADOConnection> conectar() const
    {
        TParametrosConexao p = parametrosPgTeste("");
        p.database = banco;
        p.usuario = login;
        p.senha = senha;
        auto c = std::make_unique<TADOConnection>();
        c->setParametros(p);
        c->Open();
        return c;
    }

    // The first value of a query on the ERP's database ("" for none or null).
    std::string valor(const std::string& sql) const
    {
        TPgResult r = conexao->executar(sql);
        return r.linhas() == 0 || r.nulo(0, 0) ? "" : r.valor(0, 0);
    }

    std::string banco, login, senha = "senha-do-erp";
    std::unique_ptr<TADOConnection> conexao;
};
