// The employee's income statements: the released years since admission in which a registration of the employee's CPF
// had payroll income, one row per registration (or per company when statements are centralised), and the print of a
// row: the statement's PDF with its boxes, the issued-document log and the viewer.
#include "../portal/support/ServidorPortalDb.h"
#include "../portal/support/SessaoTeste.h"
#include "DataSet.h"
#include "IWApplication.h"
#include "LinhaTeste.h"
#include "LinkGrade.h"
#include "SaidaComando.h"
#include "wHomeColaboradorEmissaoReciboRendimento.h"
#include "wPaginasDocumentos.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <tuple>

namespace
{

class ComprovanteRendimentosDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarPaginasDocumentos();
        registrarRotasTeste();
        loginTeste() = {1, "MARIANA FERREIRA SOUZA", "52998224725", {"rel_rendimentos"}};
        // The company 01 with two establishments; Mariana (1, admitted in 2023) has a second registration (4) in the
        // other establishment, Otavio (3) is someone else.
        for (const auto& [codigo, nome, inscricao] :
             {std::tuple{"01", "Empresa Exemplo", "11222333000181"},
              std::tuple{"0101", "Loja Centro", "11222333000181"}, std::tuple{"0102", "Loja Norte", "11222333000262"}})
            linha("hierarquias",
                  {{"codigo", q(codigo)}, {"nome", q(nome)}, {"numinscricao", q(inscricao)}, {"tipoinscricao", "'1'"}});
        for (const auto& [id, tipo, cpf, nome, hierarquia, retencao] :
             {std::tuple{"1", "F", "52998224725", "MARIANA FERREIRA SOUZA", "0101", "0561"},
              std::tuple{"4", "A", "52998224725", "MARIANA FERREIRA SOUZA", "0102", "0588"},
              std::tuple{"3", "F", "71428793860", "OTAVIO DA FILIAL", "0101", "0561"}})
            linha("pessoas", {{"id", id},
                              {"codigo", q(id)},
                              {"nome", q(nome)},
                              {"tipopessoa", q(tipo)},
                              {"inativo", "'0'"},
                              {"cpf", q(cpf)},
                              {"codhierarquia", q(hierarquia)},
                              {"dataadmissao", "'2023-03-01'"},
                              {"codretencao", q(retencao)}});
        for (const auto& [rotina, variavel, valor] :
             {std::tuple{"DIRF", "01", "0SAL"}, std::tuple{"DIRF", "05", "IRRF"}, std::tuple{"DIRF", "07", "INSS"},
              std::tuple{"DIRF", "PL", "PLR"}, std::tuple{"DIRF", "IP", "IRPL"}})
            linha("variaveis", {{"aplicativo", "'KV9'"},
                                {"modulo", "'FOLHA'"},
                                {"rotina", q(rotina)},
                                {"variavel", q(variavel)},
                                {"valor", q(valor)}});
        linha("variaveis", {{"aplicativo", "'RH'"},
                            {"modulo", "'FOLHA'"},
                            {"rotina", "'FORMDIRF'"},
                            {"variavel", "'RESPNOME'"},
                            {"valor", "'Carlos Antônio Responsável'"}});
        for (const auto& [codigo, tipo] : {std::pair{"0SAL", "V"}, std::pair{"IRRF", "D"}, std::pair{"INSS", "D"},
                                           std::pair{"PLR", "V"}, std::pair{"IRPL", "D"}})
            linha("fp_eventos", {{"codigo", q(codigo)},
                                 {"nome", q(std::string("Evento ") + codigo)},
                                 {"tipo", q(tipo)},
                                 {"subtipo", "'V'"},
                                 {"codesocialirrf", "'11'"}});
        linha("tabela_irrf", {{"id", "1"}, {"ano", "2023"}, {"mes", "5"}});
        linha("tabela_irrf_faixas", {{"id", "1"}, {"idirrf", "1"}, {"faixa", "2112"}, {"aliquota", "0"}});
        linha("tabela_irrf_faixas", {{"id", "2"}, {"idirrf", "1"}, {"faixa", "99999"}, {"aliquota", "27.5"}});
        // Released: 2025, 2024 and 2022 (before admission); 2023 is not released.
        for (const auto& [ano, disponivel] :
             {std::pair{"2025", "1"}, std::pair{"2024", "1"}, std::pair{"2023", "0"}, std::pair{"2022", "1"}})
            linha("portal_dirf", {{"ano", q(ano)}, {"disponivel", q(disponivel)}});
        int processo = 100;
        for (const int ano : {2022, 2023, 2024, 2025})
        {
            const std::string id = std::to_string(++processo), a = std::to_string(ano);
            linha("competencias", {{"id", id}, {"ano", a}, {"mes", "6"}});
            linha("fp_processos", {{"id", id},
                                   {"idcompetencia", id},
                                   {"processo", "'fol'"},
                                   {"datapagamento", q(a + "-06-28")},
                                   {"regimecaixa", "'0'"},
                                   {"rra", "'0'"}});
            movimento(1, id, "0SAL", "4321.00");
            movimento(1, id, "INSS", "400.00");
            movimento(1, id, "IRRF", "123.45");
            movimento(3, id, "0SAL", "8888.88");
        }
        movimento(4, "104", "0SAL", "1500.00");
        movimento(1, "104", "PLR", "1000.00");
        movimento(1, "104", "IRPL", "50.00");
    }
    static std::string q(const std::string& s) { return "'" + s + "'"; }
    void linha(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*conexao, esquema, tabela, valores);
    }
    void movimento(int idPessoa, const std::string& idProcesso, const char* evento, const char* valor)
    {
        linha("fp_calculado", {{"idpessoa", std::to_string(idPessoa)},
                               {"idprocesso", idProcesso},
                               {"evento", q(evento)},
                               {"valor", valor},
                               {"tpprocorigem", "'fol'"}});
    }
    void configurarModelo(bool centralizada = false)
    {
        conexao->Execute("update portal_configuracao set idModeloCompRendimentos = (select id from relatorios where "
                         "nomeArquivo = 'RptComprovanteRendimentos'), comprovanteCentralizada = '" +
                         std::string(centralizada ? "1" : "0") + "'");
    }
    struct TLinha
    {
        int64_t id, idPessoa;
        std::string descricao, ano, codHierarquia, descHierarquia, respNome, codRetencao;
        bool operator==(const TLinha&) const = default;
        friend std::ostream& operator<<(std::ostream& o, const TLinha& l)
        {
            return o << l.id << "|" << l.idPessoa << "|" << l.descricao << "|" << l.ano << "|" << l.codHierarquia << "|"
                     << l.descHierarquia << "|" << l.respNome << "|" << l.codRetencao;
        }
    };
    // The list of the page the session shows.
    std::vector<TLinha> lista(NavegadorSessao& b)
    {
        std::vector<TLinha> linhas;
        b.executar([&] {
            auto* p = dynamic_cast<TWebHomeColaboradorEmissaoRendimentos*>(WebApplication()->ActiveForm());
            if (!p)
                return;
            TDataSet& r = p->rendimentos();
            for (r.First(); !r.Eof(); r.Next())
            {
                auto t = [&r](const char* c) { return r.FieldByName(c).AsString(); };
                linhas.push_back({r.FieldByName("id").AsInteger(), r.FieldByName("idPessoa").AsInteger(),
                                  t("descricao"), t("anoCalendario"), t("codHierarquia"), t("descHierarquia"),
                                  t("respNome"), t("codRetencao")});
            }
        });
        return linhas;
    }
    // The grid link of the row whose caption holds the text.
    static std::string linkDaLinha(const std::string& pagina, const std::string& descricao)
    {
        return link_grade::linkQueMostra(pagina, descricao);
    }
    // The text of the PDFs printed so far under the portal's cache folder.
    std::string textoPdfs()
    {
        std::string texto;
        for (const auto& e : std::filesystem::recursive_directory_iterator(pasta))
            if (e.path().extension() == ".pdf")
                texto += saidaComando("pdftotext -layout -enc UTF-8 '" + e.path().string() + "' -");
        return texto;
    }
};

TEST_F(ComprovanteRendimentosDb, ListsReleasedYearsSinceAdmissionOnePerRegistrationOrPerCompany)
{
    configurarModelo();
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeColaboradorEmissaoRendimentos"), "aberta");
    // Most recent year first, the registrations by person kind, the ids running across years; 2023 is not released
    // and 2022 comes before admission.
    const std::vector<TLinha> esperadas = {
        {1, 4, "Informe IRPF 2025(Autônomo)", "2025", "0102", "0102 - Loja Norte", "Carlos Antônio Responsável",
         "0588"},
        {2, 1, "Informe IRPF 2025(Assalariado)", "2025", "0101", "0101 - Loja Centro", "Carlos Antônio Responsável",
         "0561"},
        {3, 1, "Informe IRPF 2024(Assalariado)", "2024", "0101", "0101 - Loja Centro", "Carlos Antônio Responsável",
         "0561"},
    };
    EXPECT_EQ(lista(b), esperadas);
    const std::string pagina = b.get();
    EXPECT_NE(pagina.find("Informe IRPF 2025(Autônomo)"), std::string::npos);
    EXPECT_EQ(pagina.find("2022"), std::string::npos);
    EXPECT_EQ(pagina.find("OTAVIO"), std::string::npos);
    EXPECT_NE(linkDaLinha(pagina, "Informe IRPF 2024"), "");

    // Centralised, one row per company and year, under the company's code; without a configured name, the
    // establishment's name answers for the responsible person.
    configurarModelo(true);
    conexao->Execute("delete from variaveis where rotina = 'FORMDIRF'");
    ASSERT_EQ(b.abrir("TWebHomeColaboradorEmissaoRendimentos"), "aberta");
    const std::vector<TLinha> centralizadas = {
        {1, 4, "Informe IRPF 2025(Autônomo)", "2025", "01", "01 - Empresa Exemplo", "Loja Norte", "0588"},
        {2, 1, "Informe IRPF 2024(Assalariado)", "2024", "01", "01 - Empresa Exemplo", "Loja Centro", "0561"},
    };
    EXPECT_EQ(lista(b), centralizadas);
}

TEST_F(ComprovanteRendimentosDb, PrintsTheStatementLogsItOnceAndOpensTheViewer)
{
    configurarModelo();
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeColaboradorEmissaoRendimentos"), "aberta");
    std::string pagina = b.get();
    const std::string link = linkDaLinha(pagina, "Informe IRPF 2025(Assalariado)");
    ASSERT_NE(link, "");
    b.evento(link, "click", {}, pagina);
    EXPECT_NE(b.get().find("Comprovante de rendimentos"), std::string::npos);

    const std::string texto = textoPdfs();
    for (const char* esperado :
         {"Comprovante de Rendimentos Pagos e de", "Exercício de 2026", "Ano-calendário de 2025",
          "MARIANA FERREIRA SOUZA", "529.982.247-25", "Loja Centro", "4.321,00", "400,00", "123,45", "950,00",
          "Carlos Antônio Responsável", "Participação nos Lucros ou Resultados (PLR)"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    EXPECT_EQ(texto.find("OTAVIO"), std::string::npos);
    EXPECT_EQ(texto.find("8.888,88"), std::string::npos);

    // Printing the same year again leaves one log row for the person and year.
    ASSERT_EQ(b.abrir("TWebHomeColaboradorEmissaoRendimentos"), "aberta");
    pagina = b.get();
    b.evento(linkDaLinha(pagina, "Informe IRPF 2025(Assalariado)"), "click", {}, pagina);
    EXPECT_EQ(
        conexao->executar("select idPessoa || '/' || rotina || '/' || chave from log_emissao_comprovantes").valor(0, 0),
        std::string("1/INFREN/2025"));
    EXPECT_EQ(conexao->executar("select count(*) from log_emissao_comprovantes").valor(0, 0), std::string("1"));
}

TEST_F(ComprovanteRendimentosDb, WithoutATemplateTheLinksAreDisabledAndNothingPrints)
{
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeColaboradorEmissaoRendimentos"), "aberta");
    const std::string pagina = b.get();
    EXPECT_NE(pagina.find("Não foi definido nenhum modelo para impressão do comprovante de rendimentos nas "
                          "configurações do portal."),
              std::string::npos);
    const std::string link = linkDaLinha(pagina, "Informe IRPF 2025(Assalariado)");
    ASSERT_NE(link, "");
    b.evento(link, "click", {}, pagina);
    EXPECT_EQ(conexao->executar("select count(*) from log_emissao_comprovantes").valor(0, 0), std::string("0"));

    // Nothing released at all: the grid gives way to the no-information area.
    conexao->Execute("delete from portal_dirf");
    ASSERT_EQ(b.abrir("TWebHomeColaboradorEmissaoRendimentos"), "aberta");
    const std::string vazia = b.get();
    EXPECT_NE(vazia.find("fieldsetControl('semInformacao')"), std::string::npos);
    EXPECT_EQ(vazia.find("id=\"DBGANOS\""), std::string::npos);
}

} // namespace
