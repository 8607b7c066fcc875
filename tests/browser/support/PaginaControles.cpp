// The test build's control page: the portal's own controls on one page, fed from data sets held in memory, for the
// browser tests of their markup, scripts and events.
#include "DataDigitada.h"
#include "DataSet.h"
#include "Formatacao.h"
#include "IWDBComboboxGroupRH.h"
#include "IWDBGridsRH.h"
#include "IWEditRH.h"
#include "IWFileUploaderRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWListboxRH.h"
#include "IWModalRH.h"
#include "IWTHTMLListRH.h"
#include "IWTemplateProcessor.h"
#include "uDrawPopUpGrid.h"
#include "wModelo.h"

#include <string>
#include <vector>

namespace
{

// One row of the fixed sample data. The texts are pointers to string literals, which last as long
// as the program, so the table needs no copies.
struct TPessoaTeste
{
    int matricula;
    const char* nome;
    const char* observacao;
};

// Four people, of whom the grid shows three: the fourth row's link exists on the page but is never written.
const TPessoaTeste kPessoas[] = {
    {1001, "Ana", "Sem observações"},
    {1002, "Bia <b>", "<img src=x onerror=alert(1)>"},
    {1003, "Caio", "Férias em março"},
    {1004, "Davi", "Fora da página"},
};

// The constructor builds every control once, then the page only reacts to events. Most handlers
// write their outcome into lblValor, so a test reads one label after each action. The handlers
// capture this and look the members up when they fire, so a handler may name a control that is
// created further down.
class TPaginaControles : public TWebModelo
{
public:
    explicit TPaginaControles(TIWApplication& app) : TWebModelo(app)
    {
        Title = "Controles";
        processor->MasterTemplate = "default-no-menu.html";
        // Created first because it is the one pointer member without an initial value: before this
        // line it must not be read.
        lblValor = Create<TIWLabelRH>("lblValor");
        lblValor->Caption = "Nada ainda";

        criarGrade();
        criarLista();
        criarModal();
        criarCombo();

        // The handler covers a submit with and without a file: a.txt of 12 bytes gives "Recebido
        // a.txt: 12 bytes", no file gives "Nenhum arquivo".
        upArquivo = Create<TIWFileUploaderRH>("upArquivo");
        upArquivo->AutoPost = true;
        upArquivo->setOnSubmit([this](TIWControl*) {
            lblValor->Caption = upArquivo->HasFile() ? "Recebido " + upArquivo->FileName() + ": " +
                                                           std::to_string(upArquivo->Size()) + " bytes"
                                                     : "Nenhum arquivo";
        });

        criarData();

        // Hidden, yet with a working handler: should a click ever reach it, the label changes to
        // "Oculto clicado", which a test can tell apart from nothing happening.
        auto* oculto = Create<TIWLinkRH>("lnkOculto");
        oculto->Caption = "Oculto";
        oculto->Visible = false;
        oculto->OnClick = [this](TIWControl*) { lblValor->Caption = "Oculto clicado"; };
    }

private:
    // Fills the data set, derives one link and one note per row from it, and only then sets up the
    // grid, whose cell handlers index those two lists.
    void criarGrade()
    {
        dsPessoas.addFieldDef("matricula", TFieldType::ftInteger);
        dsPessoas.addFieldDef("nome", TFieldType::ftString, 60);
        dsPessoas.addFieldDef("observacao", TFieldType::ftString, 200);
        dsPessoas.CreateDataSet();
        for (const auto& p : kPessoas)
        {
            dsPessoas.Append();
            dsPessoas.FieldByName("matricula").setAsInteger(p.matricula);
            dsPessoas.FieldByName("nome").setAsString(p.nome);
            dsPessoas.FieldByName("observacao").setAsString(p.observacao);
            dsPessoas.Post();
        }
        // One link per row of the data set; the key it stands for stays here, the browser only names the link.
        for (dsPessoas.First(); !dsPessoas.Eof(); dsPessoas.Next())
        {
            // Copied out of the data set because the cursor moves on: a handler that read the
            // fields at click time would not find its own row. The first link keeps "Ana" and 1001
            // and shows "Matrícula de Ana: 1001".
            const std::string nome = dsPessoas.FieldByName("nome").AsString();
            const int matricula = dsPessoas.FieldByName("matricula").AsInteger();
            linksLinha.push_back(TIWGridLink{.Caption = nome, .OnClick = [this, nome, matricula](TIWControl*) {
                                                 lblValor->Caption =
                                                     "Matrícula de " + nome + ": " + std::to_string(matricula);
                                             }});
            // Pushed in the same pass as the link, so the same index in both lists means the same
            // person.
            observacoes.push_back(dsPessoas.FieldByName("observacao").AsString());
        }

        dbgPessoas = Create<TIWDBGridRH>("dbgPessoas");
        dbgPessoas->Css = "table";
        dbgPessoas->DataSource = &fonte;
        dbgPessoas->GenerateCellID = true;
        dbgPessoas->RowLimit = 3;
        dbgPessoas->Columns = {{"nome", "Nome", ""}, {"", "Informações", ""}};
        // Data rows count from 1 here and the list from 0, so row 3 takes entry 2, Caio. Row 0 has
        // no link, and without the test its index would wrap round to a huge number.
        dbgPessoas->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
            if (aRow > 0 && aCol == 0)
                cell.Link = linksLinha[static_cast<size_t>(aRow - 1)];
        };
        // Adds the note's popup to the second column only; the first keeps what the grid drew,
        // with the link set above.
        dbgPessoas->OnHTMLDrawCell = [this](int aRow, int aCol, TIWHTMLTag& td) {
            if (aCol != 1)
                return;
            TDrawPopUpGrid popup(true);
            popup.addInfo("Observação", observacoes[static_cast<size_t>(aRow - 1)]);
            td.AddTag(popup.getHTMLObj());
        };
    }

    // Builds two entries whose content is a link control instead of a text.
    void criarLista()
    {
        lstItens = Create<TTIWHTMLListRH>("lstItens");
        for (int i = 1; i <= 2; ++i)
        {
            auto* link = Create<TIWLinkRH>("lnkItem" + std::to_string(i));
            // Taken off the page that created it before the list entry receives it as its control.
            link->SetParent(nullptr);
            link->Caption = "Item " + std::to_string(i);
            // The number is captured by value, since the loop variable is gone by the time of a
            // click; the second link shows "Item 2 escolhido".
            link->OnClick = [this, i](TIWControl*) { lblValor->Caption = "Item " + std::to_string(i) + " escolhido"; };
            lstItens->addParent("", false)->control = link;
        }
        // Deliberately does nothing, so the rows stay as built above.
        lstItens->OnRenderRow = [](TItemList&, int) {};
    }

    // The opening link belongs to the page, while the controls inside the dialog are created
    // through mdlDetalhe and so belong to it.
    void criarModal()
    {
        auto* abrir = Create<TIWLinkRH>("lnkAbrirModal");
        abrir->Caption = "Abrir diálogo";
        abrir->OnClick = [this](TIWControl*) { mdlDetalhe->ShowModal(); };

        mdlDetalhe = Create<TIWBootstrapModalRH>("mdlDetalhe");
        mdlDetalhe->TemplateProcessor = mdlDetalhe->Create<TIWTemplateProcessorHTML>("processorModal");
        mdlDetalhe->Caption = "Detalhe";
        mdlDetalhe->addButton("Fechar");
        // Reads the date field created at the end of this method, which exists by the time the
        // dialog can close. A typed 01/02/2024 gives "Diálogo fechado com 01/02/2024"; an empty
        // field leaves out the second part.
        mdlDetalhe->OnCloseModal = [this](TIWControl*) {
            lblValor->Caption =
                "Diálogo fechado" + (txtDataDialogo->Text.empty() ? "" : " com " + txtDataDialogo->Text);
        };

        auto* contar = mdlDetalhe->Create<TIWLinkRH>("lnkContar");
        contar->Caption = "Contar";
        // Raised before it is shown, so the first click gives "Contagem 1". The count lives in the
        // page and nothing resets it, so it goes on when the dialog is closed and opened again.
        contar->OnClick = [this](TIWControl*) { lblContagem->Caption = "Contagem " + std::to_string(++contagem); };
        lblContagem = mdlDetalhe->Create<TIWLabelRH>("lblContagem");
        // Long enough to scroll: the selected option is far below the ten lines the list shows.
        auto* lista = mdlDetalhe->Create<TIWListboxRH>("lstOpcoes");
        for (int i = 1; i <= 40; ++i)
            lista->Items.push_back("Opção " + std::to_string(i));
        // Counted from 0 while the captions start at 1, so this selects "Opção 31".
        lista->ItemIndex = 30;
        // A date typed into the dialog, under the mask the portal's date fields have.
        txtDataDialogo = mdlDetalhe->Create<TIWEditRH>("txtDataDialogo");
        txtDataDialogo->Css = "form-control mask-data";
    }

    // A date field with the calendar and the mask of the portal's date fields: what the server read of it is shown,
    // and emptying it brings a message, as a vacation entry does. A message whose lines are joined as the portal's
    // warnings are.
    void criarData()
    {
        txtData = Create<TIWEditRH>("txtData");
        txtData->Css = "form-control datepicker mask-data";
        // A blank date brings the message and still falls through to the label, which is set in
        // either case: with the date as read back, or with the text that was not accepted.
        txtData->OnChange = [this](TIWControl*) {
            const TDataDigitada lida = lerDataDigitada(txtData->Text);
            if (lida.estado == TEstadoDataDigitada::Vazia)
                UserMessage("A data ficou em branco.", "Atenção");
            lblValor->Caption = lida.valida() ? "Data lida " + DateToStr(lida.data) : "Data não lida: " + lida.texto;
        };
        auto* avisos = Create<TIWLinkRH>("lnkAvisos");
        avisos->Caption = "Avisos";
        // Both kinds of line break appear in one text, a line feed and a lone carriage return, so
        // the three lines test each of them.
        avisos->OnClick = [](TIWControl*) { UserMessage("Erro um\nErro dois\rAviso um", "Erro"); };
    }

    // Fills the groups first, then the people, whose third value is the code of their group.
    void criarCombo()
    {
        dsGrupos.addFieldDef("codigo", TFieldType::ftString, 10);
        dsGrupos.addFieldDef("nome", TFieldType::ftString, 60);
        dsGrupos.CreateDataSet();
        for (auto [codigo, nome] : {std::pair{"N", "Equipe Norte"}, std::pair{"S", "Equipe Sul"}})
        {
            dsGrupos.Append();
            dsGrupos.FieldByName("codigo").setAsString(codigo);
            dsGrupos.FieldByName("nome").setAsString(nome);
            dsGrupos.Post();
        }
        cmbPessoa = Create<TIWDBComboboxGroupRH>("cmbPessoa");
        // The combo keeps a pointer to the page's own data set, which therefore has to be a member
        // and not a local of this method.
        cmbPessoa->GroupOptions().DataSource.DataSet = &dsGrupos;
        cmbPessoa->GroupOptions().FieldLink = "codigo";
        cmbPessoa->GroupOptions().FieldName = "nome";
        // Ana and Davi share group S but are not added next to each other, and Bia has no group,
        // so the order of adding alone does not give the grouping.
        cmbPessoa->addItem("21", "Ana", "S");
        cmbPessoa->addItem("22", "Bia", "");
        cmbPessoa->addItem("23", "Caio", "N");
        cmbPessoa->addItem("24", "Davi", "S");
        cmbPessoa->OnChange = [this](TIWControl*) { lblValor->Caption = "Pessoa " + cmbPessoa->getItemCodigo(0); };
    }

    TDataSet dsPessoas;
    // Holds the address of dsPessoas; declared after it, it is destroyed first.
    TDataSource fonte{&dsPessoas};
    TDataSet dsGrupos;
    TIWLabelRH* lblValor;
    TIWDBGridRH* dbgPessoas = nullptr;
    // Entry n belongs to row n + 1 of the grid, as in observacoes. Both hold all four people
    // although the grid shows three.
    std::vector<TIWGridLink> linksLinha;
    std::vector<std::string> observacoes;
    TTIWHTMLListRH* lstItens = nullptr;
    TIWBootstrapModalRH* mdlDetalhe = nullptr;
    TIWLabelRH* lblContagem = nullptr;
    TIWEditRH* txtDataDialogo = nullptr;
    TIWEditRH* txtData = nullptr;
    int contagem = 0;
    TIWDBComboboxGroupRH* cmbPessoa = nullptr;
    TIWFileUploaderRH* upArquivo = nullptr;
};

} // namespace

// The page class is local to this file, so this function is how the rest of the program makes it
// available, under its registered name.
void registrarPaginaControles()
{
    TIWFormRegistry::Register<TPaginaControles>("TPaginaControles");
}
