#pragma once
// The candidate area as a browser goes through it: the base of the fixtures of the entry page, the résumé wizard and
// the admission complement. It registers the recruitment pages, clears the login attempts counted before and after
// each test, and reads the page shown by the test's browser `b`: texts, alerts, link ids and combo box options.
#include "LinkGrade.h"
#include "ObservadorProcesso.h"
#include "support/NavegadorTeste.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoTeste.h"
#include "uEncrypt.h"
#include "wPaginasRecrutamento.h"
#include "wTentativasLogin.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>

// A password as the candidate and person rows store it.
inline std::string embaralhar(const std::string& s)
{
    return AnsiParaUtf8(Criptografar(Utf8ParaAnsi(s), getChaveCripto()));
}

class CandidatoDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarPaginasRecrutamento();
        TTentativasLogin::instancia().limpar();
    }

    void TearDown() override
    {
        // A test that watched the statements and stopped half-way leaves no observer behind.
        setObservadorInstrucoesProcesso(nullptr);
        TTentativasLogin::instancia().limpar();
        ServidorPortalDb::TearDown();
    }

    // The external candidates JOAO (1, CPF 529.982.247-25, password "Senha@123") and MARIA (2, CPF 390.533.447-05,
    // password "Maria@123"), both of the status given ("P" registered, "A" being admitted).
    void joaoEMaria(const std::string& status)
    {
        conexao->Execute(
            "insert into candidatos (id, nome, cpf, dataCadastro, status, sinalizado, emailPessoal, portal_senha) "
            "values (1, 'JOAO EXTERNO SILVA', '52998224725', '2026-01-05', " +
            QuotedStr(status) + ", '0', 'joao@casa.example', " + QuotedStr(embaralhar("Senha@123")) +
            "), (2, 'MARIA OUTRA', '39053344705', '2026-01-06', " + QuotedStr(status) +
            ", '0', 'maria@casa.example', " + QuotedStr(embaralhar("Maria@123")) + ")");
    }

    bool mostra(const std::string& texto) const { return b.ultima.body.find(texto) != std::string::npos; }
    bool alerta(const std::string& texto) const { return mostra("qx.mensagem(" + JavaScriptString(texto) + ","); }
    // The first column of the first row the SQL answers ("<null>" for none or NULL).
    std::string valor(const std::string& sql)
    {
        const TPgResult r = conexao->executar(sql);
        return r.linhas() == 0 || r.nulo(0, 0) ? "<null>" : r.valor(0, 0);
    }
    // The HTML id of the menu's link whose text (a regular expression) is `texto` on the page shown (a step of a wizard,
    // a menu entry); a grid's links are found through link_grade.
    std::string link(const std::string& texto) const
    {
        std::smatch m;
        const std::regex r("id=\"([A-Za-z0-9_]+)\"[^>]*>(\\s*<[^>]*>)*\\s*" + texto + "\\s*<");
        return std::regex_search(b.ultima.body, m, r) ? m[1].str() : std::string();
    }
    // The value of the option of that text in the page's combo box.
    std::string opcao(const std::string& combo, const std::string& texto) const
    {
        std::smatch m;
        const std::regex r("name=\"" + combo + "\"[^]*?<option value=\"([0-9]+)\"[^>]*>" + texto + "<");
        return std::regex_search(b.ultima.body, m, r) ? m[1].str() : std::string();
    }

    // From the start page to the candidates' entry page.
    void entrarNoPortal()
    {
        b.abrir("/");
        b.evento("LNKPORTALCANDIDATO");
    }
    // "Login" (or "Cadastrar") on the entry page; the radio button the browser has checked is posted with it.
    void login(const std::string& cpf, const std::string& senha, bool naoCadastrado = false)
    {
        b.evento("LNKLOGIN", {{"TXTUSUARIOCANDIDATO", cpf},
                              {"TXTSENHACANDIDATO", senha},
                              {"cadastros", naoCadastrado ? "RDBNAOCADASTRADO" : "RDBCADASTRADO"}});
    }

    // From the start page, logged in on the entry page.
    void entrarComo(const std::string& cpf, const std::string& senha)
    {
        entrarNoPortal();
        login(cpf, senha);
    }

    NavegadorTeste b;
};
