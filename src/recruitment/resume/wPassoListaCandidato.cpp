#include "wPassoListaCandidato.h"

#include "ADOConnection.h"
#include "ApiUtil.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWEditRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWServer.h"
#include "Texto.h"
#include "funcoes.h"
#include "uConnection.h"
#include "uDrawPopUpGrid.h"
#include "wFuncoesWeb.h"

#include <cstdlib>

namespace
{

// A text array of the keys for a bound parameter.
std::string arrayTexto(const std::vector<std::string>& chaves)
{
    std::string a = "{";
    for (const std::string& c : chaves)
    {
        if (a.size() > 1)
            a += ',';
        a += '"';
        for (char ch : c)
        {
            if (ch == '"' || ch == '\\')
                a += '\\';
            a += ch;
        }
        a += '"';
    }
    return a + "}";
}

} // namespace

std::map<std::string, std::string> lerNomes(const std::string& sql, const std::vector<std::string>& chaves)
{
    std::map<std::string, std::string> nomes;
    if (chaves.empty())
        return nomes;
    const std::string valor = arrayTexto(chaves);
    const char* valores[] = {valor.c_str()};
    TPgResult r;
    {
        TConexaoLease lease = getConnection();
        r = lease->executar(sql, 1, valores);
    }
    for (int i = 0; i < r.linhas(); ++i)
        nomes.emplace(Trim(r.valor(i, 0)), Trim(r.valor(i, 1)));
    return nomes;
}

std::vector<std::string> valoresColuna(TDataSet& ds, const std::string& coluna)
{
    std::vector<std::string> valores;
    if (!ds.Active())
        return valores;
    for (ds.First(); !ds.Eof(); ds.Next())
    {
        const std::string v = Trim(ds.FieldByName(coluna).AsString());
        if (!v.empty() && std::find(valores.begin(), valores.end(), v) == valores.end())
            valores.push_back(v);
    }
    ds.First();
    return valores;
}

void selecionarTexto(TIWComboboxRH* combo, const std::string& texto)
{
    combo->ItemIndex = -1;
    for (int i = 0; i < static_cast<int>(combo->Items.size()); ++i)
        if (combo->ItemText(i) == texto)
        {
            combo->ItemIndex = i;
            return;
        }
}

TPassoListaCandidato::TPassoListaCandidato(TIWApplication& app, const char* tabela)
    : TwebCadastroCandidato(app), lista(tabela, "idCandidato")
{
    dsLista.DataSet = &lista.memoria();
    lnkAdicionar = Create<TIWLinkRH>("lnkAdicionar");
    lnkAdicionar->Caption = "Adicionar";
    lnkAdicionar->Css = "pull-left btn btn-primary footer-btn-salvar";
}

TPassoListaCandidato::~TPassoListaCandidato()
{
    dsLista.DataSet = nullptr;
}

void TPassoListaCandidato::carregarLista()
{
    if (!lista.carregado())
        lista.carregar(Id);
}

void TPassoListaCandidato::IWAppFormRender()
{
    if (lista.carregado())
    {
        hojeGrade = getDataHoraServidor();
        lerNomesGrade();
    }
    TwebCadastroCandidato::IWAppFormRender();
}

void TPassoListaCandidato::salvar()
{
    // A write of the list that failed before left the candidate's row posted: it is saved again with the list.
    candidato();
    TwebCadastroCandidato::salvar();
    if (!salvou || !lista.carregado())
        return;
    try
    {
        lista.gravar(Id, colunasGravadas());
    }
    catch (const EBaseException& e)
    {
        salvou = false;
        UserMessage("Erro no cadastro: as informações deste passo não foram gravadas.\n\rErro ocorrido: " +
                        TIWServer::UserErrorMessage(e, "cadastro em " + ClassName()),
                    "Erro no cadastro", 16);
    }
}

TIWDBGridRH* TPassoListaCandidato::criarGrade(const char* nome, std::vector<TIWDBGridColumn> colunas,
                                              std::function<void(TIWGridCell& cell, int aRow, int aCol)> desenhar)
{
    grade = Create<TIWDBGridRH>(nome);
    grade->Css = "table table-striped table-bordered table-hover";
    grade->DataSource = &dsLista;
    grade->Columns = std::move(colunas);
    grade->OnRenderCell = std::move(desenhar);
    grade->OnHTMLHeadCol = [](int, TIWHTMLTag& tag) { tag.AddStringParam("data-class", "expand"); };
    return grade;
}

TIWGridLink TPassoListaCandidato::linkEditar(const std::string& chave)
{
    return {.Hint = chave,
            .Css = "btn btn-default",
            .OnClick = [this](TIWControl* s) { lnkGridEditar(s); },
            .Icon = {"fa fa-pencil-square-o", TIconPosition::ipOnly},
            .Attributes = {{"title", "Editar"}, {"aria-label", "Editar"}}};
}

TIWGridLink TPassoListaCandidato::linkExcluir(const std::string& chave)
{
    return {.Hint = chave,
            .Css = "btn btn-danger",
            .Confirmation = "Confirmar exclusão de registro?",
            .OnClick = [this](TIWControl* s) { lnkGridClick(s); },
            .Icon = {"fa fa-trash-o", TIconPosition::ipOnly},
            .Attributes = {{"title", "Excluir"}, {"aria-label", "Excluir"}}};
}

void TPassoListaCandidato::celulaLink(TIWGridCell& cell, bool editar)
{
    cell.Css = "btn-container";
    const std::string tmpid = Trim(lista.memoria().FieldByName("tmpid").AsString());
    if (!tmpid.empty() && tmpid != "0")
        cell.Link = editar ? linkEditar(tmpid) : linkExcluir(tmpid);
}

void TPassoListaCandidato::modoAdicionar()
{
    lnkAdicionar->Caption = "Adicionar";
    lista.IdEdit = 0;
}

void TPassoListaCandidato::lnkGridEditar(TIWControl* sender)
{
    if (!sender || !lista.carregado())
        return;
    const int tmpid = std::atoi(sender->Hint.c_str());
    TDataSet& m = lista.memoria();
    if (tmpid <= 0 || !m.Locate("tmpid", Variant(static_cast<int64_t>(tmpid))))
        return;
    lnkAdicionar->Caption = "Salvar";
    lista.IdEdit = tmpid;
    mostrarLinha();
}

void TPassoListaCandidato::lnkGridClick(TIWControl* sender)
{
    if (!sender || !lista.carregado())
        return;
    const int tmpid = std::atoi(sender->Hint.c_str());
    const bool editada = tmpid == lista.IdEdit;
    if (lista.excluir(tmpid) && editada)
        modoAdicionar();
}

TDataSet& TPassoListaCandidato::linhaEditada()
{
    carregarLista();
    if (lista.IdEdit == 0 || !lista.editar(lista.IdEdit))
    {
        lista.IdEdit = 0;
        lista.novo();
    }
    return lista.memoria();
}

bool TPassoListaCandidato::concluirLinha(bool valida)
{
    TDataSet& m = lista.memoria();
    if (!valida)
    {
        m.Cancel();
        return false;
    }
    m.Post();
    modoAdicionar();
    return true;
}

bool TPassoListaCandidato::concluirLinhaPeriodo(bool valida)
{
    if (valida)
        escreverPeriodo(lista.memoria());
    return concluirLinha(valida);
}

void TPassoListaCandidato::criarRotulos(std::initializer_list<std::array<const char*, 3>> rotulos)
{
    for (const auto& r : rotulos)
    {
        auto* l = Create<TIWLabelRH>(r[0]);
        l->Caption = r[1];
        l->Hint = r[2];
    }
}

std::string TPassoListaCandidato::textoEntradaLinha()
{
    TDataSet& m = lista.memoria();
    return m.IsEmpty() ? std::string()
                       : textoMesAno(m.FieldByName("entradaMes").AsString(), m.FieldByName("entradaAno").AsString());
}

std::string TPassoListaCandidato::textoSaidaLinha()
{
    TDataSet& m = lista.memoria();
    return m.IsEmpty() ? std::string()
                       : textoSaida(m.FieldByName("saidaMes").AsString(), m.FieldByName("saidaAno").AsString());
}

std::string TPassoListaCandidato::textoTempoLinha()
{
    TDataSet& m = lista.memoria();
    if (m.IsEmpty())
        return {};
    const TPeriodoDigitado p = periodoDaLinha(m);
    return textoTempo(p.entradaMes, p.entradaAno, p.saidaMes, p.saidaAno, hojeGrade);
}

void TPassoListaCandidato::criarPeriodo(int ordemMesEntrada, int ordemAnoEntrada, int ordemMesSaida, int ordemAnoSaida)
{
    txtMesEntrada = caixa("txtMesEntrada", "Mês", 2, "", ordemMesEntrada);
    txtAnoEntrada = caixa("txtAnoEntrada", "Ano", 4, "", ordemAnoEntrada);
    txtMesSaida = caixa("txtMesSaida", "Mês", 2, "", ordemMesSaida);
    txtAnoSaida = caixa("txtAnoSaida", "Ano", 4, "", ordemAnoSaida);
    for (TIWEditRH* e : {txtMesEntrada, txtAnoEntrada, txtMesSaida, txtAnoSaida})
        e->InputType = "text";
    cmbPais = combo("cmbPais", "");
}

TPeriodoDigitado TPassoListaCandidato::periodoDigitado() const
{
    return {Trim(txtMesEntrada->Text), Trim(txtAnoEntrada->Text), Trim(txtMesSaida->Text), Trim(txtAnoSaida->Text)};
}

void TPassoListaCandidato::escreverPeriodo(TDataSet& ds) const
{
    const TPeriodoDigitado p = periodoDigitado();
    const std::pair<const char*, const std::string*> campos[] = {{"entradaMes", &p.entradaMes},
                                                                 {"entradaAno", &p.entradaAno},
                                                                 {"saidaMes", &p.saidaMes},
                                                                 {"saidaAno", &p.saidaAno}};
    for (const auto& [campo, texto] : campos)
        if (texto->empty())
            ds.FieldByName(campo).Clear();
        else
            ds.FieldByName(campo).setAsInteger(std::atoi(texto->c_str()));
}

void TPassoListaCandidato::mostrarPeriodo(TDataSet& ds)
{
    txtMesEntrada->Text = Trim(ds.FieldByName("entradaMes").AsString());
    txtAnoEntrada->Text = Trim(ds.FieldByName("entradaAno").AsString());
    txtMesSaida->Text = Trim(ds.FieldByName("saidaMes").AsString());
    txtAnoSaida->Text = Trim(ds.FieldByName("saidaAno").AsString());
}

void TPassoListaCandidato::limparPeriodo()
{
    for (TIWEditRH* e : {txtMesEntrada, txtAnoEntrada, txtMesSaida, txtAnoSaida})
        e->Text.clear();
}

TIWControl* TPassoListaCandidato::caixaPeriodo(TCaixaPeriodo c) const
{
    switch (c)
    {
    case TCaixaPeriodo::entradaMes:
        return txtMesEntrada;
    case TCaixaPeriodo::entradaAno:
        return txtAnoEntrada;
    case TCaixaPeriodo::saidaMes:
        return txtMesSaida;
    case TCaixaPeriodo::saidaAno:
        return txtAnoSaida;
    }
    return nullptr;
}

bool TPassoListaCandidato::validarPeriodoDigitado()
{
    if (const auto f = validarPeriodo(periodoDigitado(), getDataHoraServidor()))
        return falhar(f->mensagem, caixaPeriodo(f->caixa));
    return true;
}

bool TPassoListaCandidato::validarOrdemMeses()
{
    if (const auto f = ordemMeses(periodoDigitado()))
        return falhar(f->mensagem, caixaPeriodo(f->caixa));
    return true;
}

void TPassoListaCandidato::selecionarPais(const std::string& nome)
{
    selecionarTexto(cmbPais, nome);
}

std::string TPassoListaCandidato::popupPeriodo(TDataSet& ds,
                                               const std::vector<std::pair<std::string, std::string>>& mais)
{
    auto texto = [&ds](const char* campo) { return Trim(ds.FieldByName(campo).AsString()); };
    TDrawPopUpGrid popup(true);
    popup.addInfo("Mês/Ano início", texto("entradaMes") + "/" + texto("entradaAno"));
    popup.addInfo("Mês/Ano saída", texto("saidaMes") + "/" + texto("saidaAno"));
    for (const auto& [titulo, valor] : mais)
        popup.addInfo(titulo, valor);
    return popup.getHTML(false);
}
