#include "wComplementarCadastroCandidatoDocsFiliacao.h"

#include "ApiUtil.h"
#include "DataDigitada.h"
#include "Formatacao.h"
#include "IWComboboxRH.h"
#include "IWEditRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "Texto.h"
#include "Util.h"
#include "uComplementoCadastro.h"
#include "uListas.h"
#include "wCadastroCandidato.h"
#include "wFuncoesWeb.h"

namespace
{

using TPagina = TWebComplementarCadastroCandidatoDocsFiliacao;

// The age from which a driving licence is given.
constexpr int kIdadeMinimaHabilitacao = 18;

enum class TTipoCampo
{
    Texto,
    Digitos,
    Data,
};

struct TCampoDocumento
{
    TIWEditRH* TPagina::*controle;
    const char* nome;
    const char* coluna;
    int maximo;
    TTipoCampo tipo;
};

const TCampoDocumento kCampos[] = {
    {&TPagina::txtNumero, "txtNumero", "rg_numero", 13, TTipoCampo::Digitos},
    {&TPagina::txtorgao, "txtorgao", "rg_Orgao", 7, TTipoCampo::Texto},
    {&TPagina::txtDataEmissao, "txtDataEmissao", "rg_dataEmissao", 10, TTipoCampo::Data},
    {&TPagina::txtCTPSnumero, "txtCTPSnumero", "ctps_numero", 8, TTipoCampo::Digitos},
    {&TPagina::txtCTPSSerie, "txtCTPSSerie", "ctps_serie", 5, TTipoCampo::Texto},
    {&TPagina::txtCTPSDataEmissao, "txtCTPSDataEmissao", "ctps_DataEmissao", 10, TTipoCampo::Data},
    {&TPagina::txtTituloNumero, "txtTituloNumero", "eleitor_Numero", 13, TTipoCampo::Digitos},
    {&TPagina::txtTituloZona, "txtTituloZona", "eleitor_Zona", 5, TTipoCampo::Texto},
    {&TPagina::txtTituloSecao, "txtTituloSecao", "eleitor_Secao", 4, TTipoCampo::Texto},
    {&TPagina::txtTituloMunicipio, "txtTituloMunicipio", "eleitor_Municipio", 25, TTipoCampo::Texto},
    {&TPagina::txtHabNumero, "txtHabNumero", "habilitacao_Numero", 15, TTipoCampo::Digitos},
    {&TPagina::txtHabCategoria, "txtHabCategoria", "habilitacao_Categoria", 5, TTipoCampo::Texto},
    {&TPagina::txtHabDataEmissao, "txtHabDataEmissao", "habilitacao_dataEmissao", 10, TTipoCampo::Data},
    {&TPagina::txtHabValidade, "txtHabValidade", "habilitacao_dataValidade", 10, TTipoCampo::Data},
    {&TPagina::txtHabDataPri, "txtHabDataPri", "habilitacao_dataprimeira", 10, TTipoCampo::Data},
    {&TPagina::txtConselhoSigla, "txtConselhoSigla", "conselho_Sigla", 10, TTipoCampo::Texto},
    {&TPagina::txtConselhoNumero, "txtConselhoNumero", "conselho_Numero", 12, TTipoCampo::Digitos},
    {&TPagina::txtNomePai, "txtNomePai", "nomePai", 50, TTipoCampo::Texto},
    {&TPagina::txtNomeMae, "txtNomeMae", "nomeMae", 50, TTipoCampo::Texto},
    {&TPagina::txtRepresentanteNome, "txtRepresentanteNome", "representante_nome", 70, TTipoCampo::Texto},
    {&TPagina::txtRepresentanteCtpsNumero, "txtRepresentanteCtpsNumero", "representante_ctps_numero", 8,
     TTipoCampo::Digitos},
    {&TPagina::txtRepresentanteCtpsSerie, "txtRepresentanteCtpsSerie", "representante_ctps_serie", 5,
     TTipoCampo::Texto},
    {&TPagina::txtPis, "txtPis", "pis", 11, TTipoCampo::Texto},
    {&TPagina::txtReservista, "txtReservista", "reservista_numero", 15, TTipoCampo::Texto},
};

} // namespace

TWebComplementarCadastroCandidatoDocsFiliacao::TWebComplementarCadastroCandidatoDocsFiliacao(TIWApplication& app)
    : TWebComplementarCadastroCandidato(app)
{
    processor->Template = "webComplementarCadastroCandidatoDocsFiliacao.html";
    for (const TCampoDocumento& c : kCampos)
    {
        this->*c.controle = caixa(c.nome, c.maximo);
        if (c.tipo == TTipoCampo::Digitos)
            (this->*c.controle)->ExtraTagParams = {"inputmode=numeric"};
    }
    cmbEstadoRG = combo("cmbEstadoRG");
    cmbEstadoCtps = combo("cmbEstadoCtps");
}

void TWebComplementarCadastroCandidatoDocsFiliacao::load()
{
    erro = txtNumero;
    preencherCombo(cmbEstadoRG, putEstados);
    preencherCombo(cmbEstadoCtps, putEstados);
    for (const TCampoDocumento& c : kCampos)
        if (c.tipo == TTipoCampo::Data)
            (this->*c.controle)->Css = "form-control datepicker mask-data";
}

void TWebComplementarCadastroCandidatoDocsFiliacao::setup()
{
    TDataSet* ds = DataSource1.DataSet;
    if (!ds || ds->IsEmpty())
        return;
    for (const TCampoDocumento& c : kCampos)
    {
        const TField& f = ds->FieldByName(c.coluna);
        if (c.tipo == TTipoCampo::Data)
            (this->*c.controle)->Text = f.IsNull() ? std::string() : FormatDateTime("dd/mm/yyyy", f.AsDateTime());
        else
            (this->*c.controle)->Text = Trim(f.AsString());
    }
    selecionarCodigo(cmbEstadoRG, ds->FieldByName("rg_uf").AsString());
    selecionarCodigo(cmbEstadoCtps, ds->FieldByName("ctps_Uf").AsString());
}

bool TWebComplementarCadastroCandidatoDocsFiliacao::validar()
{
    const std::pair<TIWEditRH*, const char*> emissoes[] = {
        {txtDataEmissao, "Data de emissão da identidade"},
        {txtCTPSDataEmissao, "Data de emissão da CTPS"},
        {txtHabDataEmissao, "Data de emissão da CNH"},
        {txtHabDataPri, "Data da 1ª habilitação"},
    };
    for (const auto& [controle, rotulo] : emissoes)
        if (const std::string data = Trim(controle->Text); !data.empty() && !validaDataEdit(data, rotulo))
        {
            erro = controle;
            return false;
        }
    const TDataDigitada validade = lerDataDigitada(txtHabValidade->Text);
    const TDataDigitada emissao = lerDataDigitada(txtHabDataEmissao->Text);
    const TDataDigitada primeira = lerDataDigitada(txtHabDataPri->Text);
    if (validade.estado != TEstadoDataDigitada::Vazia)
    {
        // A text that is not a whole date (fewer than ten characters among them) is refused as no date.
        if (!validade.valida())
            return falhar(validade.texto + " não é uma data válida", txtHabValidade);
        const TDateTime hoje = DateOf(getDataHoraServidor());
        if (validade.data < EncodeDate(1966, 1, 1) || validade.data > limiteValidadeCNH(hoje))
            return falhar("Data de validade da CNH inválida", txtHabValidade);
        if (emissao.valida() && validade.data < emissao.data)
            return falhar("Data de validade da CNH não pode ser menor que a data de emissão", txtHabValidade);
    }
    if (emissao.valida() && primeira.valida() && emissao.data < primeira.data)
        return falhar("Data de emissão da CNH não pode ser menor que a data da 1ª Habilitação", txtHabDataEmissao);
    if (!validarDatasDoTitular())
        return false;
    if (const std::string pis = Trim(txtPis->Text); !pis.empty())
    {
        if (pis.size() != 11 || pis.find_first_not_of("0123456789") != std::string::npos)
            return falhar("PIS/PASEP deve ter 11 dígitos", txtPis);
        if (!validarPIS(pis))
            return falhar("PIS/PASEP inválido: o dígito verificador não confere com o número", txtPis);
    }
    return true;
}

bool TWebComplementarCadastroCandidatoDocsFiliacao::validarDatasDoTitular()
{
    TDataSet* titular = pessoa();
    if (!titular || titular->FieldByName("dataNascimento").IsNull())
        return true;
    const TDateTime nasceu = DateOf(titular->FieldByName("dataNascimento").AsDateTime());
    const std::string nascimento = FormatDateTime("dd/mm/yyyy", nasceu);
    // No document is issued before its holder is born.
    const std::pair<TIWEditRH*, const char*> emissoes[] = {
        {txtDataEmissao, "Data de emissão da identidade"},
        {txtCTPSDataEmissao, "Data de emissão da CTPS"},
        {txtHabDataEmissao, "Data de emissão da CNH"},
    };
    for (const auto& [controle, rotulo] : emissoes)
        if (const TDataDigitada d = lerDataDigitada(controle->Text); d.valida() && d.data < nasceu)
            return falhar(std::string(rotulo) + " não pode ser anterior ao nascimento do titular (" + nascimento + ")",
                          controle);
    // A first driving licence is given from the age of 18.
    const TDateTime dezoitoAnos = IncYear(nasceu, kIdadeMinimaHabilitacao);
    if (const TDataDigitada d = lerDataDigitada(txtHabDataPri->Text); d.valida() && d.data < dezoitoAnos)
        return falhar("Data da 1ª habilitação não pode ser anterior aos 18 anos do titular (" +
                          FormatDateTime("dd/mm/yyyy", dezoitoAnos) + ")",
                      txtHabDataPri);
    return true;
}

void TWebComplementarCadastroCandidatoDocsFiliacao::salvar()
{
    if (TDataSet* ds = pessoa())
    {
        for (const TCampoDocumento& c : kCampos)
        {
            TField& f = ds->FieldByName(c.coluna);
            if (c.tipo != TTipoCampo::Data)
            {
                f.setAsString(textoDigitado((this->*c.controle)->Text, c.maximo));
                continue;
            }
            const TDataDigitada d = lerDataDigitada((this->*c.controle)->Text);
            if (d.valida())
                f.setAsDateTime(d.data);
            else
                f.Clear();
        }
        ds->FieldByName("rg_uf").setAsString(codigoCombo(cmbEstadoRG));
        ds->FieldByName("ctps_Uf").setAsString(codigoCombo(cmbEstadoCtps));
    }
    TWebComplementarCadastroCandidato::salvar();
}
