#include "wComplementarCadastroCandidatoPensionistas.h"

#include "CustomQuery.h"
#include "DataDigitada.h"
#include "Formatacao.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWEditRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Texto.h"
#include "Util.h"
#include "funcoes.h"
#include "uListaPasso.h"
#include "uListas.h"
#include "uProcessosCandidato.h"
#include "wCadastroCandidato.h"
#include "wFuncoesWeb.h"

namespace
{

const std::vector<std::string> kColunas = {
    "nome",        "sexo",           "cpf",           "end_logradouro",       "end_bairro",
    "end_cidade",  "end_uf",         "end_cep",       "fone_numero",          "fone_ddd",
    "celular_ddd", "celular_numero", "rg_numero",     "rg_orgao",             "contaCorrente_Numero",
    "contaCorrente_DV", "contaCorrente_Tipo", "tipoDesconto", "percentual", "dataNascimento",
    "idAgencia",
};

std::string dataTexto(const TField& f)
{
    return f.IsNull() ? std::string() : FormatDateTime("dd/mm/yyyy", f.AsDateTime());
}

void putBancos(TStrings& lista)
{
    TQueryBuilder builder("bancos");
    builder.setFields("codigo, nome");
    builder.setOrderBy("nome");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
    {
        const std::string nome = Trim(q->FieldByName("nome").AsString());
        lista.AddObject(nome, std::make_unique<TItem>(Trim(q->FieldByName("codigo").AsString()), nome));
    }
}

} // namespace

TWebComplementarCadastroCandidatoPensionistas::TWebComplementarCadastroCandidatoPensionistas(TIWApplication& app)
    : TWebComplementarCadastroCandidato(app)
{
    processor->Template = "webComplementarCadastroCandidatoPensionistas.html";
    lista = std::make_unique<TListaPasso>("func_pensionistas", "idPessoa");
    txtNome = caixa("txtNome", 40);
    txtcpf = caixa("txtcpf", 14);
    txtDataNascimento = caixa("txtDataNascimento", 10, "form-control datepicker mask-data");
    cmbSexo = combo("cmbSexo");
    txtLogradouro = caixa("txtLogradouro", 50);
    txtBairro = caixa("txtBairro", 50);
    txtCidade = caixa("txtCidade", 50);
    txtCep = caixa("txtCep", 10);
    cmbEstado = combo("cmbEstado");
    txtRGNumero = caixa("txtRGNumero", 13);
    txtRGOrgao = caixa("txtRGOrgao", 7);
    txtDDD = caixa("txtDDD", 2, "form-control input-phone-ddd");
    txtDDDCel = caixa("txtDDDCel", 2, "form-control input-phone-ddd");
    for (TIWEditRH* e : {txtRGNumero, txtDDD, txtDDDCel})
        e->ExtraTagParams = {"inputmode=numeric"};
    txtTelefone = caixa("txtTelefone", 9, "form-control input-phone");
    txtCelular = caixa("txtCelular", 9, "form-control input-phone");
    cmbLookUpBancos = combo("cmbLookUpBancos");
    cmbLookUpBancos->OnChange = [this](TIWControl*) { cmbLookUpBancosChange(); };
    cmbLookUpAgencias = combo("cmbLookUpAgencias");
    txtContaCorrente = caixa("txtContaCorrente", 9);
    txtDv = caixa("txtDv", 1);
    txtOperacao = caixa("txtOperacao", 5);
    lnkExcluirAgencia = Create<TIWLinkRH>("lnkExcluirAgencia");
    lnkExcluirAgencia->Caption = "Excluir Agência";
    lnkExcluirAgencia->Css = "btn btn-default btn-sm";
    lnkExcluirAgencia->OnClick = [this](TIWControl*) { lnkExcluirAgenciaClick(); };
    lnkAdicionar = criarBotao(*this, "lnkAdicionar", "Adicionar", "btn btn-primary", "fa fa-plus",
                              TIconPosition::ipLeft, [this](TIWControl*) { lnkAdicionarClick(); });
    dbgPensionistas =
        gradeLista("dbgPensionistas", {{"nome", "Nome"}, {"dataNascimento", "Data Nacimento"}, {"cpf", "CPF"}});
    dbgPensionistas->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
        dbgPensionistasRenderCell(cell, aRow, aCol);
    };
}

void TWebComplementarCadastroCandidatoPensionistas::load()
{
    erro = txtNome;
    preencherCombo(cmbSexo, putSexos);
    preencherCombo(cmbEstado, putEstados);
    lnkContinuar->Caption = lnkContinuar2->Caption = "Concluir";
    addMask(txtCep, "mask-cep");
    addMask(txtcpf, "mask-cpf");
}

void TWebComplementarCadastroCandidatoPensionistas::setup()
{
    const std::string banco = codigoCombo(cmbLookUpBancos);
    preencherCombo(cmbLookUpBancos, putBancos);
    selecionarCodigo(cmbLookUpBancos, banco);
    cmbLookUpAgencias->Enabled = !codigoCombo(cmbLookUpBancos).empty() && cmbLookUpAgencias->Items.size() > 0;
    carregarLista();
    TDataSet& m = lista->memoria();
    m.FieldByName("cpf").EditMask = "000\\.000\\.000\\-00;0;_";
    m.FieldByName("end_cep").EditMask = "00\\.000\\-000;0;_";
}

void TWebComplementarCadastroCandidatoPensionistas::carregarAgencias(const std::string& banco)
{
    TStrings agencias;
    if (!Trim(banco).empty())
    {
        TQueryBuilder builder("agencias");
        builder.setFields("id, codBanco, nome, codigo");
        builder.addWhere("codBanco = :P0");
        builder.setParameter(0, Variant(Trim(banco)), TFieldType::ftString);
        builder.setOrderBy("nome");
        const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
        for (q->First(); !q->Eof(); q->Next())
        {
            const std::string nome = Trim(q->FieldByName("nome").AsString());
            agencias.AddObject(nome, std::make_unique<TItem>(Trim(q->FieldByName("id").AsString()), nome));
        }
    }
    preencherCombo(cmbLookUpAgencias, agencias);
    freeListItems(&agencias);
    cmbLookUpAgencias->Enabled = cmbLookUpAgencias->Items.size() > 0;
}

void TWebComplementarCadastroCandidatoPensionistas::cmbLookUpBancosChange()
{
    carregarAgencias(codigoCombo(cmbLookUpBancos));
}

void TWebComplementarCadastroCandidatoPensionistas::lnkExcluirAgenciaClick()
{
    carregarAgencias({});
    cmbLookUpBancos->ItemIndex = -1;
    agenciaExcluida = true;
}

void TWebComplementarCadastroCandidatoPensionistas::dbgPensionistasRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    TDataSet& m = lista->memoria();
    const bool dados = aRow > 0 && !m.IsEmpty();
    const std::string nascimento = dados ? dataTexto(m.FieldByName("dataNascimento")) : std::string();
    if (dados && aCol == 2)
        cell.Text = nascimento;
    celulaLista(cell, aRow, aCol,
                {{"Nascimento", nascimento}, {"CPF", dados ? Trim(m.FieldByName("cpf").AsString()) : std::string()}});
}

void TWebComplementarCadastroCandidatoPensionistas::preencherControles(TDataSet& m)
{
    const auto texto = [&m](const char* campo) { return Trim(m.FieldByName(campo).AsString()); };
    txtNome->Text = texto("nome");
    txtcpf->Text = texto("cpf");
    txtBairro->Text = texto("end_bairro");
    txtCelular->Text = texto("celular_Numero");
    txtCep->Text = texto("end_cep");
    txtCidade->Text = texto("end_cidade");
    txtDDD->Text = texto("fone_DDD");
    txtDDDCel->Text = texto("celular_DDD");
    txtLogradouro->Text = texto("end_logradouro");
    txtRGNumero->Text = texto("rg_Numero");
    txtRGOrgao->Text = texto("rg_Orgao");
    txtTelefone->Text = texto("fone_Numero");
    txtContaCorrente->Text = texto("contacorrente_Numero");
    txtDv->Text = texto("contacorrente_DV");
    txtOperacao->Text = texto("contaCorrente_tipo");
    txtDataNascimento->Text = dataTexto(m.FieldByName("dataNascimento"));
    selecionarCodigo(cmbSexo, texto("sexo"));
    selecionarCodigo(cmbEstado, texto("end_uf"));
    agenciaExcluida = false;
    const TField& agencia = m.FieldByName("idAgencia");
    if (agencia.IsNull())
        return;
    // The agency's bank, then the bank's agencies with the row's agency selected.
    TQueryBuilder builder("agencias", "ag");
    builder.setFields("ag.id, ag.codBanco, b.codigo");
    builder.addLeftJoin("bancos", "b", "b.codigo = ag.codBanco");
    builder.addWhere("ag.id = :P0");
    builder.setParameter(0, Variant(agencia.AsInteger()), TFieldType::ftInteger);
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    const std::string banco = q->IsEmpty() ? std::string() : Trim(q->FieldByName("codigo").AsString());
    selecionarCodigo(cmbLookUpBancos, banco);
    carregarAgencias(banco);
    selecionarCodigo(cmbLookUpAgencias, agencia.AsString());
}

void TWebComplementarCadastroCandidatoPensionistas::limparControles()
{
    for (TIWEditRH* e : {txtNome, txtcpf, txtDataNascimento, txtLogradouro, txtBairro, txtCidade, txtCep, txtRGNumero,
                         txtRGOrgao, txtDDD, txtDDDCel, txtTelefone, txtCelular, txtContaCorrente, txtDv, txtOperacao})
        e->Text.clear();
    cmbSexo->ItemIndex = -1;
    cmbEstado->ItemIndex = -1;
    cmbLookUpBancos->ItemIndex = -1;
    carregarAgencias({});
    agenciaExcluida = false;
}

void TWebComplementarCadastroCandidatoPensionistas::lnkAdicionarClick()
{
    salvarTabelaTemp(IdEdit);
}

bool TWebComplementarCadastroCandidatoPensionistas::salvarTabelaTemp(int idEdit)
{
    IdEdit = idEdit;
    if (Trim(txtNome->Text).empty())
        return falhar("Nome não informado", txtNome);
    const std::string cpf = RetiraSimbolos(Trim(txtcpf->Text), "");
    if (!Trim(txtcpf->Text).empty() && !cpfValidoCandidato(cpf))
        return falhar("CPF inválido!", txtcpf);
    const std::string nascimento = Trim(txtDataNascimento->Text);
    if (!nascimento.empty() && !validaDataEdit(nascimento, "Data de nascimento"))
    {
        erro = txtDataNascimento;
        return false;
    }
    if (!txtDDD->Text.empty() && Utf8ParaU32(txtDDD->Text).size() < 2)
        return falhar("O DDD do telefone não é válido", txtDDD);
    if (!txtDDDCel->Text.empty() && Utf8ParaU32(txtDDDCel->Text).size() < 2)
        return falhar("O DDD do celular não é válido", txtDDDCel);
    const std::string agencia = codigoCombo(cmbLookUpAgencias);
    const bool manterAgencia = agenciaExcluida && agencia.empty();
    gravarLinha([&](TDataSet& m) {
        m.FieldByName("nome").setAsString(textoDigitado(txtNome->Text, 40));
        m.FieldByName("end_logradouro").setAsString(textoDigitado(txtLogradouro->Text, 50));
        m.FieldByName("end_bairro").setAsString(textoDigitado(txtBairro->Text, 50));
        m.FieldByName("end_cidade").setAsString(textoDigitado(txtCidade->Text, 50));
        m.FieldByName("rg_numero").setAsString(textoDigitado(txtRGNumero->Text, 13));
        m.FieldByName("rg_Orgao").setAsString(textoDigitado(txtRGOrgao->Text, 7));
        m.FieldByName("fone_ddd").setAsString(textoDigitado(txtDDD->Text, 2));
        m.FieldByName("celular_ddd").setAsString(textoDigitado(txtDDDCel->Text, 2));
        m.FieldByName("contacorrente_Numero").setAsString(textoDigitado(txtContaCorrente->Text, 9));
        m.FieldByName("contacorrente_DV").setAsString(textoDigitado(txtDv->Text, 1));
        m.FieldByName("contaCorrente_tipo").setAsString(textoDigitado(txtOperacao->Text, 5));
        m.FieldByName("cpf").setAsString(textoDigitado(cpf, 11));
        m.FieldByName("end_cep").setAsString(textoDigitado(RetiraSimbolos(Trim(txtCep->Text), ""), 8));
        m.FieldByName("fone_Numero").setAsString(textoDigitado(RetiraSimbolos(Trim(txtTelefone->Text), ""), 9));
        m.FieldByName("celular_numero").setAsString(textoDigitado(RetiraSimbolos(Trim(txtCelular->Text), ""), 9));
        if (nascimento.empty())
            m.FieldByName("dataNascimento").Clear();
        else
            m.FieldByName("dataNascimento").setAsDateTime(lerDataDigitada(nascimento).data);
        m.FieldByName("sexo").setAsString(codigoCombo(cmbSexo));
        m.FieldByName("end_uf").setAsString(codigoCombo(cmbEstado));
        // An agency key of 0 or none is stored as no agency; after "Excluir Agência" the row keeps its own.
        if (!manterAgencia)
        {
            if (StrToIntDef(agencia, 0) > 0)
                m.FieldByName("idAgencia").setAsInteger(StrToIntDef(agencia, 0));
            else
                m.FieldByName("idAgencia").Clear();
        }
    });
    limparControles();
    erro = txtNome;
    return true;
}

void TWebComplementarCadastroCandidatoPensionistas::SalvarPensionistasFuncionario()
{
    // A new pensioner takes the table's defaults for the discount it does not edit.
    TDataSet& m = lista->memoria();
    for (m.First(); !m.Eof(); m.Next())
        if (Trim(m.FieldByName("tipoDesconto").AsString()).empty() || m.FieldByName("percentual").IsNull())
        {
            m.Edit();
            if (Trim(m.FieldByName("tipoDesconto").AsString()).empty())
                m.FieldByName("tipoDesconto").setAsString("P");
            if (m.FieldByName("percentual").IsNull())
                m.FieldByName("percentual").setAsInteger(0);
            m.Post();
        }
    lista->gravar(idPessoa(), kColunas);
}
