#pragma once
// The résumé wizard as a browser goes through it, on a small fixture: the external candidates JOAO (1) and MARIA (2)
// and the candidate view's rows each test allows.
#include "CandidatoDb.h"
#include "IWApplication.h"
#include "IWPrivateFile.h"

#include <filesystem>

class CurriculoDb : public CandidatoDb
{
protected:
    void SetUp() override
    {
        CandidatoDb::SetUp();
        if (HasFatalFailure())
            return;
        joaoEMaria("P");
        // JOAO's DDD of two blanks and disability letters in lower case, which his personal data step must read.
        conexao->Execute("update candidatos set fone_ddd = '  ', deficiente = 'fv' where id = 1;"
                         "update candidatos set fone_ddd = '41' where id = 2;"
                         "select setval(pg_get_serial_sequence('candidatos', 'id'), 10);");
    }

    void permitir(std::initializer_list<const char*> pontos)
    {
        std::string sql = "insert into portal_visao_acessos (codVisao, rotina, operacao, acesso) values "
                          "('CAN', 'editar_curriculo', 'ACE', '1')";
        for (const char* p : pontos)
            sql += std::string(", ('CAN', '") + p + "', 'ACE', '1')";
        conexao->Execute(sql);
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

    // JOAO logged in, on the first step of his résumé.
    void editarJoao()
    {
        entrarComo("529.982.247-25", "Senha@123");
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
};
