// The employee's benefit pages on a small company: the employee (1, admitted in March 2015, department "01" of
// company "01"), an intern (2), a statutory servant (3) and a colleague (4) whose movements must never show. The offer
// rules are checked on a fixed date through the calculation functions; the pages as the employee's browser gets them.
#include "CustomQuery.h"
#include "DataSet.h"
#include "DateTime.h"
#include "IWApplication.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoTeste.h"
#include "uBeneficiosColaborador.h"

#include <gtest/gtest.h>

namespace
{

class BeneficiosColaboradorDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        registrarRotasTeste();
        conexao->Execute(
            "insert into hierarquias (codigo, nome) values ('01', 'Matriz'), ('02', 'Filial');"
            "insert into departamentos (codigo, nome) values ('01', 'Produção'), ('02', 'Comercial');"
            "insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf, codHierarquia, codDepartamento, "
            "dataAdmissao) values "
            "(1, '1', 'MARIANA FERREIRA SOUZA', 'F', '0', '52998224725', '01', '01', '2015-03-10'), "
            "(2, '2', 'ESTELA ESTAGIARIA', 'E', '0', '39053344705', '01', '01', '2020-01-01'), "
            "(3, '3', 'SAULO ESTATUTARIO', 'S', '0', '71428793860', '01', '01', '2020-01-01'), "
            "(4, '4', 'BRUNO COLEGA LIMA', 'F', '0', '11144477735', '01', '01', '2010-01-01');"
            // True for everybody; false for everybody; a number; a Boolean that never sets its result; a broken text.
            "insert into formulas (codigo, nome, idUsuarioCadastro, dataCadastro, tipoRetorno, formula) values "
            "('VERD', 'Verdadeira', 1, current_date, 'B', 'resultado := colaborador.id > 0'), "
            "('FALS', 'Falsa', 1, current_date, 'B', 'resultado := colaborador.id > 100000'), "
            "('NUME', 'Numérica', 1, current_date, 'N', 'resultado := 0'), "
            "('SEMR', 'Sem resultado', 1, current_date, 'B', 'x := 1'), "
            "('QUEB', 'Quebrada', 1, current_date, 'B', 'resultado := := (');"
            "insert into competencias (id, ano, mes) values (1, 2015, 2), (2, 2015, 3), (3, 2015, 4), (4, 2026, 1);");
        loginTeste() = {1, "MARIANA FERREIRA SOUZA", "52998224725", {"beneficios"}};
    }

    // A benefit in force since 2020; `extra` are more "column = value" pairs.
    void beneficio(const std::string& codigo, const std::string& extra = "")
    {
        const std::string colunas = "codigo, nome, tipoBeneficio, dataInicioVigencia, benFuncionario, benTitular" +
                                    (extra.empty() ? "" : ", " + extra.substr(0, extra.find('=')));
        const std::string valores = "'" + codigo + "', 'Benefício " + codigo + "', 'VA', '2020-01-01', '1', '1'" +
                                    (extra.empty() ? "" : ", " + extra.substr(extra.find('=') + 1));
        conexao->Execute("insert into beneficios (" + colunas + ") values (" + valores + ")");
    }

    std::vector<std::string> oferecidos(int32_t id, const std::string& tipo, TDateTime hoje)
    {
        std::vector<std::string> codigos;
        NavegadorSessao().executar([&] {
            TPerfilBeneficio perfil;
            perfil.id = id;
            perfil.codHierarquia = "01";
            perfil.codDepartamento = "01";
            perfil.tipoPessoa = tipo;
            const std::unique_ptr<TExADOQuery> q = abrirBeneficiosOferecidos(perfil, hoje);
            aplicarFormulasConcessao(*q, id);
            for (q->First(); !q->Eof(); q->Next())
                codigos.push_back(Trim(q->FieldByName("codigo").AsString()));
        });
        return codigos;
    }
};

TEST_F(BeneficiosColaboradorDb, TheOfferFollowsPlaceValidityKindHoldingAndFormula)
{
    beneficio("LIV");
    beneficio("HOJ", "dataFimVigencia='2026-12-15'");
    beneficio("ONT", "dataFimVigencia='2026-12-14'");
    beneficio("DEP", "codDepartamento='02'");
    beneficio("EMP", "codHierarquia='02'");
    beneficio("MAT", "codHierarquia='01'");
    beneficio("EST", "benEstagiario='1'");
    conexao->Execute("update beneficios set benFuncionario = '0' where codigo = 'EST'");
    beneficio("VER", "codFormulaConcessao='VERD'");
    beneficio("FAL", "codFormulaConcessao='FALS'");
    beneficio("NUM", "codFormulaConcessao='NUME'");
    beneficio("SEM", "codFormulaConcessao='SEMR'");
    beneficio("QUE", "codFormulaConcessao='QUEB'");
    // Held, with a true formula: never offered again.
    beneficio("TEM", "codFormulaConcessao='VERD'");
    conexao->Execute("insert into pessoas_beneficios (idPessoa, codBeneficio, dataInicio) values (1, 'TEM', "
                     "'2021-01-01')");

    const TDateTime hoje = EncodeDate(2026, 12, 15);
    using V = std::vector<std::string>;
    EXPECT_EQ(oferecidos(1, "F", hoje), (V{"HOJ", "LIV", "MAT", "NUM", "VER"}));
    // The intern gets only what is flagged for interns; the statutory servant everything of his place and validity.
    EXPECT_EQ(oferecidos(2, "E", hoje), (V{"EST"}));
    EXPECT_EQ(oferecidos(3, "S", hoje), (V{"EST", "HOJ", "LIV", "MAT", "NUM", "TEM", "VER"}));
    // The day after, the benefit that ended "today" is gone too.
    EXPECT_EQ(oferecidos(1, "F", hoje + 1), (V{"LIV", "MAT", "NUM", "VER"}));
}

TEST_F(BeneficiosColaboradorDb, TheEmployeeSeesHisBenefitsAndTheMovementsOfTheChosenMonth)
{
    beneficio("VT1");
    beneficio("VA1");
    // Only the person, the date and the values matter here: the payroll process a movement belongs to is let go.
    conexao->Execute(
        "alter table ben_movimentacao_mensal drop constraint fk_ben_movimentacao_mensal_idprocesso;"
        "update portal_configuracao set exibirBeneficiosEmpresa = '0';"
        "insert into pessoas_beneficios (idPessoa, codBeneficio, dataInicio, matriculaExterna) values "
        "(1, 'VT1', '2015-03-10', 'EXT-77'), (4, 'VA1', '2015-03-10', 'EXT-COLEGA');"
        "insert into ben_movimentacao_mensal (idPessoa, codBeneficio, dataMovimentacao, codigoServico, numParcela, "
        "totalParcelas, valorColaborador, valorContraPartida, valorTotal, complemento) values "
        "(1, 'VT1', '2015-04-30', 'SRV-9', 1, 3, 1234.5, 10, 1244.5, 'abril <b>'), "
        "(1, 'VT1', '2015-05-01', 'SRV-MAIO', 1, 1, 1, 1, 2, 'maio'), "
        "(4, 'VA1', '2015-04-15', 'SRV-COLEGA', 1, 1, 9876.54, 0, 9876.54, 'colega')");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TwebHomeColaboradorListaBeneficios"), "aberta");
    const std::string pagina = b.get();
    EXPECT_NE(pagina.find("EXT-77"), std::string::npos) << pagina;
    EXPECT_EQ(pagina.find("EXT-COLEGA"), std::string::npos);
    // The colleague's benefit is offered to her (she holds only VT1), in the tab the installation hides.
    EXPECT_NE(pagina.find("Benefício VA1"), std::string::npos);
    EXPECT_NE(pagina.find("$(\"#abaBenEmpresa\").hide();"), std::string::npos);
    // Competences from her admission on, the latest first and chosen.
    const size_t janeiro = pagina.find("Janeiro/2026"), abril = pagina.find("Abril/2015"),
                 marco = pagina.find("Março/2015");
    ASSERT_NE(janeiro, std::string::npos) << pagina;
    EXPECT_LT(janeiro, abril);
    EXPECT_LT(abril, marco);
    EXPECT_EQ(pagina.find("Fevereiro/2015"), std::string::npos);

    // January 2026 has no movement: the message, and the page stays.
    const std::string vazio = b.evento("LNKVERMOVIMENTACAO").body;
    EXPECT_NE(vazio.find("Não houve movimentação nesta competência"), std::string::npos) << vazio;

    // April 2015 (the second item) stays chosen through the re-render its change causes.
    const std::string escolhido = b.evento("CMBCOMPETENCIACOLAB", "change", {{"CMBCOMPETENCIACOLAB", "1"}}).body;
    EXPECT_NE(escolhido.find("selected>Abril/2015"), std::string::npos) << escolhido;
    b.evento("LNKVERMOVIMENTACAO", "click", {{"CMBCOMPETENCIACOLAB", "1"}});
    const std::string movimentos = b.get();
    EXPECT_NE(movimentos.find("1.234,50"), std::string::npos) << movimentos;
    EXPECT_NE(movimentos.find("abril &lt;b&gt;"), std::string::npos);
    EXPECT_EQ(movimentos.find("SRV-MAIO"), std::string::npos);
    EXPECT_EQ(movimentos.find("9.876,54"), std::string::npos);

    // "Voltar" leads back to the list, April still there to choose.
    b.evento("LNKVOLTAR");
    const std::string volta = b.get();
    EXPECT_NE(volta.find("id=\"CMBCOMPETENCIACOLAB\""), std::string::npos) << volta;
}

// Every render labels each offered benefit's row; the labels of the render before go, and nothing else of the page.
TEST_F(BeneficiosColaboradorDb, RenderingTheListAgainAndAgainKeepsThePageTheSameSize)
{
    beneficio("VT1");
    beneficio("VA1");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("colaborador"), "logado");
    ASSERT_EQ(b.abrir("TwebHomeColaboradorListaBeneficios"), "aberta");
    const auto componentes = [&b] {
        size_t n = 0;
        b.executar([&n] { n = WebApplication()->ActiveForm()->Components().size(); });
        return n;
    };
    ASSERT_NE(b.get().find("Benefício VA1"), std::string::npos);
    const size_t depoisDoPrimeiro = componentes();
    for (int i = 0; i < 3; ++i)
    {
        const std::string pagina = b.get();
        ASSERT_NE(pagina.find("Benefício VA1"), std::string::npos);
        ASSERT_NE(pagina.find("Benefício VT1"), std::string::npos);
    }
    EXPECT_EQ(componentes(), depoisDoPrimeiro);
    // The month choice survives, and the list still leads to the movements.
    const std::string escolhido = b.evento("CMBCOMPETENCIACOLAB", "change", {{"CMBCOMPETENCIACOLAB", "1"}}).body;
    EXPECT_NE(escolhido.find("selected>Abril/2015"), std::string::npos) << escolhido;
    EXPECT_EQ(componentes(), depoisDoPrimeiro);
}

} // namespace
