#pragma once
// The résumé wizard as a browser goes through it, on a small fixture: the external candidates JOAO (1) and MARIA (2)
// and the candidate view's rows each test allows.
#include "IWPrivateFile.h"
#include "IWApplication.h"
#include "support/NavegadorTeste.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoTeste.h"
#include "uEncrypt.h"
#include "wPaginasRecrutamento.h"
#include "wTentativasLogin.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <regex>

inline std::string embaralhar(const std::string& s)
{
    return AnsiParaUtf8(Criptografar(Utf8ParaAnsi(s), getChaveCripto()));
}

class CurriculoDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarPaginasRecrutamento();
        TTentativasLogin::instancia().limpar();
        conexao->Execute(
            "insert into candidatos (id, nome, cpf, dataCadastro, status, sinalizado, emailPessoal, portal_senha, "
            "fone_ddd, deficiente) values "
            "(1, 'JOAO EXTERNO SILVA', '52998224725', '2026-01-05', 'P', '0', 'joao@casa.example', " +
            QuotedStr(embaralhar("Senha@123")) +
            ", '  ', 'fv'), "
            "(2, 'MARIA OUTRA', '39053344705', '2026-01-06', 'P', '0', 'maria@casa.example', " +
            QuotedStr(embaralhar("Maria@123")) +
            ", '41', null);"
            "select setval(pg_get_serial_sequence('candidatos', 'id'), 10);");
    }

    void TearDown() override
    {
        TTentativasLogin::instancia().limpar();
        ServidorPortalDb::TearDown();
    }

    void permitir(std::initializer_list<const char*> pontos)
    {
        std::string sql = "insert into portal_visao_acessos (codVisao, rotina, operacao, acesso) values "
                          "('CAN', 'editar_curriculo', 'ACE', '1')";
        for (const char* p : pontos)
            sql += std::string(", ('CAN', '") + p + "', 'ACE', '1')";
        conexao->Execute(sql);
    }

    bool mostra(const std::string& texto) const { return b.ultima.body.find(texto) != std::string::npos; }
    bool alerta(const std::string& texto) const { return mostra("qx.mensagem(" + JavaScriptString(texto) + ","); }
    std::string valor(const std::string& sql)
    {
        const TPgResult r = conexao->executar(sql);
        return r.linhas() == 0 || r.nulo(0, 0) ? "<null>" : r.valor(0, 0);
    }
    // The HTML id of the link whose text is `texto` on the page shown.
    std::string link(const std::string& texto) const
    {
        std::smatch m;
        const std::regex r("id=\"([A-Z0-9_]+)\"[^>]*>(\\s*<[^>]*>)*\\s*" + texto + "\\s*<");
        return std::regex_search(b.ultima.body, m, r) ? m[1].str() : std::string();
    }
    // The value of the option of that text in the page's combo box.
    std::string opcao(const std::string& combo, const std::string& texto) const
    {
        std::smatch m;
        const std::regex r("name=\"" + combo + "\"[^]*?<option value=\"([0-9]+)\"[^>]*>" + texto + "<");
        return std::regex_search(b.ultima.body, m, r) ? m[1].str() : std::string();
    }
    // Which page is shown, by a control only that page has.
    std::string pagina() const
    {
        // The courses' step has a TXTNOME of its own: the list steps come first.
        const std::pair<const char*, const char*> marcas[] = {
            {"CMBFORMACAOACADEMICA", "Cursos"}, {"TXTNOMEEMPRESA", "Experiencias"}, {"TXTPRETENCAOSALARIAL", "Pretensoes"},
            {"TXTNOME", "DadosPessoais"},     {"TXTLOGRADOURO", "Endereco"},  {"TXTDESCPERFIL", "Perfil"},
            {"CKBPOSSUICARRO", "Disponibilidade"}, {"TXTUSUARIOCANDIDATO", "Entrada"}, {"ABRIRARQUIVO", "Curriculo"},
            {"LNKSELECIONARHAB\"", "Habilidades"}, {"LNKSELECIONARIDI\"", "Idiomas"},
            {"LNKSELECIONAR\"", "Competencias"}, {"REGIAOVOLATIL\"", "Atributos"},
        };
        for (const auto& [marca, nome] : marcas)
            if (mostra("id=\"" + std::string(marca)))
                return nome;
        return "?";
    }

    void entrar()
    {
        b.abrir("/");
        b.evento("LNKPORTALCANDIDATO");
    }
    void login(const std::string& cpf, const std::string& senha, bool naoCadastrado = false)
    {
        b.evento("LNKLOGIN", {{"TXTUSUARIOCANDIDATO", cpf},
                              {"TXTSENHACANDIDATO", senha},
                              {"cadastros", naoCadastrado ? "RDBNAOCADASTRADO" : "RDBCADASTRADO"}});
    }
    // JOAO logged in, on the first step of his résumé.
    void editarJoao()
    {
        entrar();
        login("529.982.247-25", "Senha@123");
        b.abrir("/cand/curriculo/");
        ASSERT_EQ(pagina(), "DadosPessoais") << b.ultima.body;
    }

    // The page's uploader sends a file, as its script posts it after the choice.
    void enviar(const std::string& nome, const std::string& bytes, uint64_t tamanhoDeclarado = 0)
    {
        const std::string pastaEnvios = (pasta / "envios").string();
        std::filesystem::create_directories(pastaEnvios);
        TIWUploadedFile arquivo;
        arquivo.fileName = nome;
        arquivo.contentType = "application/octet-stream";
        arquivo.file = std::make_shared<TIWPrivateFile>(pastaEnvios, ".tmp");
        arquivo.file->Write(bytes.data(), bytes.size());
        arquivo.file->Close();
        arquivo.size = tamanhoDeclarado ? tamanhoDeclarado : bytes.size();
        b.evento("ABRIRARQUIVOLNKAUX", {}, {{"ABRIRARQUIVO", arquivo}});
    }
    void proximoJoao()
    {
        b.evento("LNKCONTINUAR", {{"TXTNOME", "JOAO EXTERNO SILVA"}, {"TXTEMAILPESSOA", "joao@casa.example"}});
    }

    NavegadorTeste b;
};
