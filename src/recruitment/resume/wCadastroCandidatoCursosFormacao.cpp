#include "wCadastroCandidatoCursosFormacao.h"

#include "ADOConnection.h"
#include "ApiUtil.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWEditRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "uConnection.h"
#include "uListas.h"
#include "wFuncoesWeb.h"

namespace
{

constexpr const char* kRotina = "FormCursoCandidato";

// The level list's description of a code.
std::string descricaoNivel(const std::string& codigo)
{
    static const std::map<std::string, std::string> niveis = [] {
        std::map<std::string, std::string> m;
        TStrings lista;
        putNivelCurso(lista);
        for (int i = 0; i < lista.Count(); ++i)
            if (const TItemBase* item = lista.Objects(i))
                m.emplace(Trim(item->getCodigo()), item->getNome());
        freeListItems(&lista);
        return m;
    }();
    const auto it = niveis.find(Trim(codigo));
    return it == niveis.end() ? std::string() : it->second;
}

} // namespace

TWebCadastroCandidatoCursosFormacao::TWebCadastroCandidatoCursosFormacao(TIWApplication& app)
    : TPassoListaCandidato(app, "cand_cursos")
{
    processor->Template = "webCadastroCandidatoCursosFormacao.html";
    txtNome = caixa("txtNome", "Nome da instituição", 100, "inst_nome", 0);
    cmbEstado = combo("cmbEstado", "inst_uf", 1);
    cmbNivel = combo("cmbNivel", "", 2);
    cmbNivel->OnChange = [this](TIWControl*) { cmbNivelAsyncChange(); };
    cmbFormacaoAcademica = combo("cmbFormacaoAcademica", "", 3);
    cmbFormacaoAcademica->OnChange = [this](TIWControl*) { cmbFormacaoAcademicaAsyncChange(); };
    txtNomeCursoFormacao = caixa("txtNomeCursoFormacao", "", 100, "", 4);
    criarPeriodo(8, 9, 10, 11);
    cmbPais->TabOrder = 5;
    cmbPais->OnChange = [this](TIWControl*) { cmbPaisAsyncChange(); };
    txtCidade = caixa("txtCidade", "Cidade", 40, "inst_cidade", 6);
    lnkAdicionar->TabOrder = 12;
    lnkAdicionar->OnClick = [this](TIWControl*) { lnkAdicionarClick(); };
    criarRotulos({
        {"lblNome", "Nome da instituição", "inst_nome"},
        {"lblEstado", "Estado", "inst_uf"},
        {"lblNivel", "Nível", ""},
        {"lblNomeCursoFormacao", "Outros", ""},
        {"lblPais", "País", ""},
        {"lblCidade", "Cidade", "inst_cidade"},
        {"lblEntrada", "Início", ""},
        {"lblSaida", "Término", ""},
    });
    lblFormacaoAcademica = Create<TIWLabelRH>("lblFormacaoAcademica");
    lblFormacaoAcademica->Caption = "Formação acadêmica";
    lblFormacaoAcademica->Hint = "idcursoformacao";
    criarGrade("dbgCursos",
               {{"", "", ""},
                {"inst_nome", "Curso(s)", ""},
                {"", "Mês/Ano Início", ""},
                {"", "Mês/Ano Saída", ""},
                {"", "Formação", ""},
                {"", "Nível", ""},
                {"", "Tempo do curso", ""},
                {"", "Duração", ""},
                {"", "Editar", ""},
                {"", "Excluir", ""}},
               [this](TIWGridCell& c, int r, int col) { dbgCursosRenderCell(c, r, col); });
}

void TWebCadastroCandidatoCursosFormacao::IWAppFormCreate()
{
    reloadRotinaCamposObrigatorios(kRotina);
    addCssExtraHeader(this, "candidatoCadastroCursosFormacao.css");
    TPassoListaCandidato::IWAppFormCreate();
}

void TWebCadastroCandidatoCursosFormacao::load()
{
    erro = txtNome;
    preencherCombo(cmbPais, putPais);
    TConexaoLease lease = getConnection();
    const char* valores[] = {kRotina};
    fFormacaoObrigatoria = lease
                               ->executar("select 1 from camposobrigatorios where rotina = $1 and "
                                          "lower(campo) = 'idcursoformacao' limit 1",
                                          1, valores)
                               .linhas() > 0;
}

void TWebCadastroCandidatoCursosFormacao::setup()
{
    carregarLista();
    preencherCombo(cmbEstado, putEstados);
    preencherCombo(cmbNivel, putNivelCurso);
    cmbNivel->ItemIndex = cmbNivel->Items.empty() ? -1 : 0;
    cmbNivelAsyncChange();
    selecionarBrasil();
}

void TWebCadastroCandidatoCursosFormacao::IWAppFormRender()
{
    // The level's formations, keeping the one selected.
    putFormacaoAcademica();
    habilitarOutros();
    lblFormacaoAcademica->Css = "obrigatorio";
    TPassoListaCandidato::IWAppFormRender();
}

void TWebCadastroCandidatoCursosFormacao::putFormacaoAcademica()
{
    const std::string nivel = codigoCombo(cmbNivel);
    if (nivel.empty())
        return;
    const std::string anterior = codigoCombo(cmbFormacaoAcademica);
    TStrings itens;
    {
        TConexaoLease lease = getConnection();
        const char* valores[] = {nivel.c_str()};
        const TPgResult r = lease->executar(
            "select id, nome from tabela_cursosformacao where nivel = $1::int order by nome, id", 1, valores);
        for (int i = 0; i < r.linhas(); ++i)
        {
            const std::string nome = Trim(r.valor(i, 1));
            itens.AddObject(nome, std::make_unique<TItem>(Trim(r.valor(i, 0)), nome));
        }
    }
    itens.AddObject(kOutros, std::make_unique<TItem>("0", kOutros));
    preencherCombo(cmbFormacaoAcademica, itens);
    freeListItems(&itens);
    selecionarCodigo(cmbFormacaoAcademica, anterior);
    cmbFormacaoAcademica->Enabled = true;
}

bool TWebCadastroCandidatoCursosFormacao::outrosSelecionado() const
{
    return cmbFormacaoAcademica->ItemIndex >= 0 && codigoCombo(cmbFormacaoAcademica) == "0";
}

void TWebCadastroCandidatoCursosFormacao::habilitarOutros()
{
    txtNomeCursoFormacao->Enabled = outrosSelecionado();
    if (!txtNomeCursoFormacao->Enabled)
        txtNomeCursoFormacao->Text.clear();
}

void TWebCadastroCandidatoCursosFormacao::cmbNivelAsyncChange()
{
    if (cmbNivel->ItemIndex < 0)
        return;
    cmbFormacaoAcademica->ItemIndex = -1;
    putFormacaoAcademica();
    habilitarOutros();
}

void TWebCadastroCandidatoCursosFormacao::cmbFormacaoAcademicaAsyncChange()
{
    habilitarOutros();
}

void TWebCadastroCandidatoCursosFormacao::cmbPaisAsyncChange()
{
    cmbEstado->Enabled = cmbPais->Text() == "Brasil";
    if (!cmbEstado->Enabled)
        cmbEstado->ItemIndex = -1;
}

std::vector<std::string> TWebCadastroCandidatoCursosFormacao::colunasGravadas() const
{
    return {"inst_nome", "inst_cidade", "inst_uf",   "entradaMes",      "entradaAno",       "saidaMes",
            "saidaAno",  "nivel",       "inst_pais", "idcursoformacao", "nomeCursoFormacao"};
}

void TWebCadastroCandidatoCursosFormacao::lnkAdicionarClick()
{
    // A foreign course has no state, whatever the browser sent.
    cmbPaisAsyncChange();
    habilitarOutros();
    TDataSet& m = linhaEditada();
    m.FieldByName("inst_nome").setAsString(textoDigitado(txtNome->Text, 100));
    m.FieldByName("inst_cidade").setAsString(textoDigitado(txtCidade->Text, 40));
    m.FieldByName("inst_pais").setAsString(cmbPais->Text());
    if (outrosSelecionado())
        m.FieldByName("idcursoformacao").Clear();
    else if (const std::string formacao = codigoCombo(cmbFormacaoAcademica); !formacao.empty())
        m.FieldByName("idcursoformacao").setAsInteger(std::stoll(formacao));
    m.FieldByName("nomecursoformacao").setAsString(textoDigitado(txtNomeCursoFormacao->Text, 100));
    if (const std::string nivel = codigoCombo(cmbNivel); !nivel.empty())
        m.FieldByName("nivel").setAsInteger(std::stoll(nivel));
    // No state selected is no state: a course moved abroad loses the one it had.
    const std::string uf = codigoCombo(cmbEstado);
    if (uf.empty())
        m.FieldByName("inst_uf").Clear();
    else
        m.FieldByName("inst_uf").setAsString(uf);
    if (!concluirLinhaPeriodo(validarCampos()))
        return;
    txtNome->Text.clear();
    txtCidade->Text.clear();
    limparPeriodo();
    txtNomeCursoFormacao->Text.clear();
    cmbNivel->ItemIndex = -1;
    cmbNivelAsyncChange();
    cmbEstado->ItemIndex = -1;
    cmbFormacaoAcademica->ItemIndex = -1;
    selecionarBrasil();
    cmbPaisAsyncChange();
    erro = txtNome;
}

bool TWebCadastroCandidatoCursosFormacao::validarCampos()
{
    std::string mensagem;
    if (!validarCamposObrigatorios("cand_cursos", mensagem, &lista.memoria(), "idCursoFormacao"))
        return falhar(mensagem);
    if (cmbNivel->ItemIndex < 0)
        return falhar("Nível não informado", cmbNivel);
    if (fFormacaoObrigatoria && cmbFormacaoAcademica->ItemIndex < 0)
        return falhar("Formação acadêmica não informada", cmbFormacaoAcademica);
    if (TIWEditRH* longa = caixaExcedida({txtNome, txtNomeCursoFormacao, txtCidade}))
        return falhar(mensagemTextoLongo(longa->MaxLength), longa);
    return validarPeriodoDigitado() && validarOrdemMeses();
}

void TWebCadastroCandidatoCursosFormacao::mostrarLinha()
{
    TDataSet& m = lista.memoria();
    auto texto = [&m](const char* campo) { return Trim(m.FieldByName(campo).AsString()); };
    txtNome->Text = texto("inst_nome");
    txtCidade->Text = texto("inst_cidade");
    mostrarPeriodo(m);
    selecionarCodigo(cmbNivel, texto("nivel"));
    selecionarCodigo(cmbEstado, texto("inst_uf"));
    selecionarPais(texto("inst_pais"));
    cmbPaisAsyncChange();
    cmbFormacaoAcademica->ItemIndex = -1;
    putFormacaoAcademica();
    if (m.FieldByName("idcursoformacao").IsNull() && !texto("nomecursoformacao").empty())
        selecionarCodigo(cmbFormacaoAcademica, "0");
    else
        selecionarCodigo(cmbFormacaoAcademica, texto("idcursoformacao"));
    habilitarOutros();
    if (txtNomeCursoFormacao->Enabled)
        txtNomeCursoFormacao->Text = texto("nomecursoformacao");
}

void TWebCadastroCandidatoCursosFormacao::lerNomesGrade()
{
    fNomesFormacao = lerNomes("select id::text, nome from tabela_cursosformacao where id::text = any($1::text[])",
                              valoresColuna(lista.memoria(), "idcursoformacao"));
}

std::string TWebCadastroCandidatoCursosFormacao::textNivelCurso()
{
    TDataSet& m = lista.memoria();
    return m.IsEmpty() ? std::string() : descricaoNivel(m.FieldByName("nivel").AsString());
}

std::string TWebCadastroCandidatoCursosFormacao::textNomeFormacao()
{
    TDataSet& m = lista.memoria();
    if (m.IsEmpty())
        return {};
    const std::string id = Trim(m.FieldByName("idcursoformacao").AsString());
    const std::string nome = Trim(m.FieldByName("nomecursoformacao").AsString());
    if (id.empty() && nome.empty())
        return kOutros;
    if (id.empty())
        return nome;
    if (!nome.empty())
        return {};
    const auto it = fNomesFormacao.find(id);
    return it == fNomesFormacao.end() ? std::string() : it->second;
}

std::string TWebCadastroCandidatoCursosFormacao::textTempoCurso()
{
    return textoTempoLinha();
}

void TWebCadastroCandidatoCursosFormacao::dbgCursosRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    static const char* const classes[] = {"visible-xs", "",          "hidden-xs",  "hidden-xs", "hidden-xs",
                                          "",           "hidden-xs", "visible-xs", "",          ""};
    cell.Css = classes[aCol];
    TDataSet& m = lista.memoria();
    if (aRow == 0 || m.IsEmpty())
        return;
    switch (aCol)
    {
    case 0:
        cell.Css = "visible-xs btn-container";
        cell.Markup = popupPeriodo(m, {{"Formação", Trim(m.FieldByName("nomecursoformacao").AsString())}});
        break;
    case 2:
        cell.Text = textoEntradaLinha();
        break;
    case 3:
        cell.Text = textoSaidaLinha();
        break;
    case 4:
        cell.Text = textNomeFormacao();
        break;
    case 5:
        cell.Text = textNivelCurso();
        break;
    case 6:
    case 7:
        cell.Text = textTempoCurso();
        break;
    case 8:
    case 9:
        celulaLink(cell, aCol == 8);
        break;
    default:
        break;
    }
}
