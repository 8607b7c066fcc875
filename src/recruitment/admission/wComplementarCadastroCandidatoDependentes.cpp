#include "wComplementarCadastroCandidatoDependentes.h"

#include "ApiUtil.h"
#include "DataDigitada.h"
#include "Formatacao.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWEditRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "TStrings.h"
#include "Texto.h"
#include "TextoExibicao.h"
#include "Util.h"
#include "uComplementoCadastro.h"
#include "uFuncoesExtras.h"
#include "uListaPasso.h"
#include "uListas.h"
#include "uProcessosCandidato.h"
#include "wCadastroCandidato.h"
#include "wFuncoesWeb.h"

namespace
{

// The columns the step writes; the dates it does not edit go back as the list carries them.
const std::vector<std::string> kColunas = {
    "nome",          "cpf",           "grauParentesco", "localNascimento",         "cartorio_nome",
    "cartorio_numeroRegistro", "cartorio_numeroLivro", "cartorio_numeroFolha", "nomePai", "nomeMae",
    "sexo",          "dataNascimento", "idEscolaridade", "dataEntrada",             "dataVacina",
    "dataDeclaracaoEscolar", "dataBaixaSalarioFamilia", "dataBaixaImpostoRenda",
};

// The kinship codes of a child, a spouse, a parent, a grandparent and a partner.
constexpr const char* kFilho = "1";
constexpr const char* kEsposo = "2";
constexpr const char* kPais = "4";
constexpr const char* kAvos = "5";
constexpr const char* kCompanheiro = "6";
constexpr int kIdadeMinimaConjuge = 16;
// The least gap, in years, between a parent and a child: nobody becomes a parent younger than that.
constexpr int kAnosEntreGeracoes = 12;

std::string dataTexto(const TField& f)
{
    return f.IsNull() ? std::string() : FormatDateTime("dd/mm/yyyy", f.AsDateTime());
}

} // namespace

TWebComplementarCadastroCandidatoDependentes::TWebComplementarCadastroCandidatoDependentes(TIWApplication& app)
    : TWebComplementarCadastroCandidato(app)
{
    processor->Template = "webComplementarCadastroCandidatoDependentes.html";
    lista = std::make_unique<TListaPasso>("pessoas_dependentes", "idPessoa");
    txtNome = caixa("txtNome", 40);
    txtcpf = caixa("txtcpf", 14);
    txtDataNascimento = caixa("txtDataNascimento", 10, "form-control datepicker mask-data");
    cmbSexo = combo("cmbSexo");
    cmbGrauParentesco = combo("cmbGrauParentesco");
    txtLocalNascimento = caixa("txtLocalNascimento", 15);
    txtNomePai = caixa("txtNomePai", 70);
    txtNomeMae = caixa("txtNomeMae", 70);
    txtCartorio = caixa("txtCartorio", 15);
    txtNumeroRegistro = caixa("txtNumeroRegistro", 7);
    txtNumeroLivro = caixa("txtNumeroLivro", 5);
    txtNumeroFolha = caixa("txtNumeroFolha", 5);
    for (TIWEditRH* e : {txtNumeroRegistro, txtNumeroLivro, txtNumeroFolha})
        e->ExtraTagParams = {"inputmode=numeric"};
    cmbLookUpEscolaridade = combo("cmbLookUpEscolaridade");
    lnkAdicionar = criarBotao(*this, "lnkAdicionar", "Adicionar", "btn btn-primary", "fa fa-plus",
                              TIconPosition::ipLeft, [this](TIWControl*) { lnkAdicionarClick(); });
    dbgDependentes =
        gradeLista("dbgDependentes", {{"nome", "Nome"}, {"dataNascimento", "Nascimento"}, {"dataNascimento", "Idade"}});
    dbgDependentes->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
        dbgDependentesRenderCell(cell, aRow, aCol);
    };
}

void TWebComplementarCadastroCandidatoDependentes::load()
{
    erro = txtNome;
    preencherCombo(cmbGrauParentesco, putGrauParentesco);
    preencherCombo(cmbSexo, putSexos);
    addMask(txtcpf, "mask-cpf");
}

void TWebComplementarCadastroCandidatoDependentes::setup()
{
    TStrings escolaridades;
    putIdNome(escolaridades, "tabela_grauescolaridades", "ordem");
    const std::string escolhida = codigoCombo(cmbLookUpEscolaridade);
    preencherCombo(cmbLookUpEscolaridade, escolaridades);
    freeListItems(&escolaridades);
    selecionarCodigo(cmbLookUpEscolaridade, escolhida);
    carregarLista();
}

void TWebComplementarCadastroCandidatoDependentes::dbgDependentesRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    TDataSet& m = lista->memoria();
    const bool dados = aRow > 0 && !m.IsEmpty();
    const std::string nascimento = dados ? dataTexto(m.FieldByName("dataNascimento")) : std::string();
    const std::string idade =
        dados ? textIdadeDependente(m.FieldByName("dataNascimento"), getDataHoraServidor()) : std::string();
    if (dados && aCol == 2)
        cell.Text = nascimento;
    if (dados && aCol == 3)
        cell.Text = idade;
    celulaLista(cell, aRow, aCol, {{"Nascimento", nascimento}, {"Idade", idade}});
}

void TWebComplementarCadastroCandidatoDependentes::preencherControles(TDataSet& m)
{
    const auto texto = [&m](const char* campo) { return Trim(m.FieldByName(campo).AsString()); };
    txtNome->Text = texto("nome");
    txtcpf->Text = texto("cpf");
    txtLocalNascimento->Text = texto("localNascimento");
    txtNomePai->Text = texto("nomePai");
    txtNomeMae->Text = texto("nomeMae");
    txtCartorio->Text = texto("cartorio_nome");
    txtNumeroRegistro->Text = texto("cartorio_numeroRegistro");
    txtNumeroLivro->Text = texto("cartorio_numeroLivro");
    txtNumeroFolha->Text = texto("cartorio_numeroFolha");
    txtDataNascimento->Text = dataTexto(m.FieldByName("dataNascimento"));
    selecionarCodigo(cmbSexo, texto("sexo"));
    selecionarCodigo(cmbGrauParentesco, texto("grauParentesco"));
    if (!m.FieldByName("idEscolaridade").IsNull())
        selecionarCodigo(cmbLookUpEscolaridade, texto("idEscolaridade"));
}

void TWebComplementarCadastroCandidatoDependentes::limparControles()
{
    for (TIWEditRH* e : {txtNome, txtcpf, txtDataNascimento, txtLocalNascimento, txtNomePai, txtNomeMae, txtCartorio,
                         txtNumeroRegistro, txtNumeroLivro, txtNumeroFolha})
        e->Text.clear();
    cmbSexo->ItemIndex = -1;
    cmbGrauParentesco->ItemIndex = -1;
    cmbLookUpEscolaridade->ItemIndex = -1;
}

void TWebComplementarCadastroCandidatoDependentes::lnkAdicionarClick()
{
    salvarTabelaTemp(IdEdit);
}

bool TWebComplementarCadastroCandidatoDependentes::outroDependente(const std::function<bool(TDataSet&)>& igual)
{
    TDataSet& m = lista->memoria();
    for (m.First(); !m.Eof(); m.Next())
        if (m.FieldByName("tmpid").AsInteger() != IdEdit && igual(m))
            return true;
    return false;
}

std::string TWebComplementarCadastroCandidatoDependentes::conflitoComTitular(const std::string& grau,
                                                                             TDateTime nascimento,
                                                                             const std::string& cpf)
{
    TDataSet* titular = pessoa();
    if (!titular)
        return {};
    if (!cpf.empty() && Trim(titular->FieldByName("cpf").AsString()) == cpf)
        return "O CPF informado é o do próprio titular: informe o CPF do dependente";
    // The holder's birth date, when he gave it, orders the generations: a parent is at least 12 years older than
    // him, a child at least 12 years younger, a grandparent older.
    const TField& nascimentoTitular = titular->FieldByName("dataNascimento");
    if (nascimentoTitular.IsNull())
        return {};
    const TDateTime titularNasceu = DateOf(nascimentoTitular.AsDateTime());
    if (grau == kPais && DateOf(nascimento) > IncYear(titularNasceu, -kAnosEntreGeracoes))
        return "Pai ou mãe deve ter nascido pelo menos 12 anos antes do titular (" + dataTexto(nascimentoTitular) + ")";
    if (grau == kAvos && DateOf(nascimento) >= titularNasceu)
        return "Avô ou avó deve ter nascido antes do titular (" + dataTexto(nascimentoTitular) + ")";
    if (grau == kFilho && DateOf(nascimento) < IncYear(titularNasceu, kAnosEntreGeracoes))
        return "Filho(a) deve ter nascido pelo menos 12 anos depois do titular (" + dataTexto(nascimentoTitular) + ")";
    return {};
}

bool TWebComplementarCadastroCandidatoDependentes::salvarTabelaTemp(int idEdit)
{
    IdEdit = idEdit;
    const std::string cpf = RetiraSimbolos(Trim(txtcpf->Text), "");
    if (!Trim(txtcpf->Text).empty() && !cpfValidoCandidato(cpf))
        return falhar("CPF inválido!", txtcpf);
    if (Trim(txtNome->Text).empty())
        return falhar("Nome não informado", txtNome);
    if (codigoCombo(cmbGrauParentesco).empty())
        return falhar("Grau de parentesco não informado", cmbGrauParentesco);
    const std::string nascimento = Trim(txtDataNascimento->Text);
    if (nascimento.empty())
        return falhar("Data de nascimento não informada", txtDataNascimento);
    if (!validaDataEdit(nascimento, "Data de nascimento"))
    {
        erro = txtDataNascimento;
        return false;
    }
    // Marriage and a stable union are open from 16 years of age.
    if (const std::string grau = codigoCombo(cmbGrauParentesco);
        (grau == kEsposo || grau == kCompanheiro) && Idade(lerDataDigitada(nascimento).data) < kIdadeMinimaConjuge)
        return falhar("Esposo(a) ou companheiro(a) deve ter no mínimo 16 anos", txtDataNascimento);
    const std::string grau = codigoCombo(cmbGrauParentesco);
    const TDateTime dataNascimento = lerDataDigitada(nascimento).data;
    if (const std::string conflito = conflitoComTitular(grau, dataNascimento, cpf); !conflito.empty())
        return falhar(conflito, conflito.find("CPF") != std::string::npos ? txtcpf : txtDataNascimento);
    if (!cpf.empty() && outroDependente([&](TDataSet& m) { return Trim(m.FieldByName("cpf").AsString()) == cpf; }))
        return falhar("Este CPF já foi informado para outro dependente", txtcpf);
    // The same person twice: the same name, whatever its case and blanks, born on the same day.
    const std::string nome = Maiusculas(Trim(txtNome->Text));
    if (outroDependente([&](TDataSet& m) {
            return !m.FieldByName("dataNascimento").IsNull() &&
                   DateOf(m.FieldByName("dataNascimento").AsDateTime()) == DateOf(dataNascimento) &&
                   Maiusculas(Trim(m.FieldByName("nome").AsString())) == nome;
        }))
        return falhar("Este dependente já foi informado (mesmo nome e data de nascimento)", txtNome);
    if (TIWEditRH* longa = caixaExcedida({txtNome, txtLocalNascimento, txtNomePai, txtNomeMae, txtCartorio,
                                          txtNumeroRegistro, txtNumeroLivro, txtNumeroFolha}))
        return falhar(mensagemTextoLongo(longa->MaxLength), longa);
    gravarLinha([&](TDataSet& m) {
        m.FieldByName("nome").setAsString(textoDigitado(txtNome->Text, 40));
        m.FieldByName("localNascimento").setAsString(textoDigitado(txtLocalNascimento->Text, 15));
        m.FieldByName("nomePai").setAsString(textoDigitado(txtNomePai->Text, 70));
        m.FieldByName("nomeMae").setAsString(textoDigitado(txtNomeMae->Text, 70));
        m.FieldByName("cartorio_nome").setAsString(textoDigitado(txtCartorio->Text, 15));
        m.FieldByName("cartorio_numeroRegistro").setAsString(textoDigitado(txtNumeroRegistro->Text, 7));
        m.FieldByName("cartorio_numeroLivro").setAsString(textoDigitado(txtNumeroLivro->Text, 5));
        m.FieldByName("cartorio_numeroFolha").setAsString(textoDigitado(txtNumeroFolha->Text, 5));
        m.FieldByName("cpf").setAsString(textoDigitado(cpf, 11));
        m.FieldByName("dataNascimento").setAsDateTime(lerDataDigitada(nascimento).data);
        m.FieldByName("sexo").setAsString(codigoCombo(cmbSexo));
        m.FieldByName("grauParentesco").setAsString(codigoCombo(cmbGrauParentesco));
        if (const std::string escolaridade = codigoCombo(cmbLookUpEscolaridade); StrToIntDef(escolaridade, 0) > 0)
            m.FieldByName("idEscolaridade").setAsInteger(StrToIntDef(escolaridade, 0));
    });
    limparControles();
    erro = txtNome;
    return true;
}

void TWebComplementarCadastroCandidatoDependentes::SalvarDependentesFuncionario()
{
    // A dependant stored without a sex is recorded as "M".
    TDataSet& m = lista->memoria();
    for (m.First(); !m.Eof(); m.Next())
        if (Trim(m.FieldByName("sexo").AsString()).empty())
        {
            m.Edit();
            m.FieldByName("sexo").setAsString("M");
            m.Post();
        }
    lista->gravar(idPessoa(), kColunas);
}
