#include "uWebControlAttributes.h"

#include "CustomQuery.h"
#include "DataDigitada.h"
#include "Formatacao.h"
#include "IWAppForm.h"
#include "IWComboboxRH.h"
#include "IWEditRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWServer.h"
#include "Log.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "TextoExibicao.h"
#include "Transacao.h"
#include "Util.h"
#include "uLookupCheckBoxs.h"
#include "uPoolConexao.h"
#include "wFuncoesWeb.h"
#include "wModelo.h"

#include <algorithm>

namespace
{

constexpr const char* kFormulario = "TWebControlAttributes";

int32_t inteiro(const TField& f)
{
    return f.IsNull() ? 0 : static_cast<int32_t>(f.AsInteger());
}

bool contemSemCaixa(const std::vector<std::string>& lista, const std::string& valor)
{
    return std::any_of(lista.begin(), lista.end(), [&](const std::string& v) { return AnsiSameText(v, valor); });
}

// A generated region: its element carries its name as id and the class given.
void marcarRegiao(TIWRegion& r, const std::string& css)
{
    r.OnHTMLTag = [css](TIWControl* sender, TIWHTMLTag& tag) {
        tag.ClearParams();
        tag.AddStringParam("id", sender->Name());
        tag.AddStringParam("class", css);
    };
}

} // namespace

std::string tituloAtributo(const std::string& nome, bool obrigatorio)
{
    return Maiusculas(Copy(nome, 1, 1)) + AnsiLowerCase(Copy(nome, 2, Length(nome))) + (obrigatorio ? " *" : "");
}

// One entry.

TWebControlAttributes::TControls::TControls(TIWAppForm& form, int32_t id, char tipo, bool obrigatorio)
    : id(id), typeControl(tipo), required(obrigatorio), fForm(form)
{
}

TWebControlAttributes::TControls::~TControls()
{
    // The label and the control go with the entry (a check-box group frees its boxes and region with itself).
    if (addOn)
        fForm.FreeComponent(addOn);
    if (checks)
        fForm.FreeComponent(checks);
    else if (objControl)
        fForm.FreeComponent(objControl);
    if (objTitle)
        fForm.FreeComponent(objTitle);
}

std::vector<std::string> TWebControlAttributes::TControls::valores() const
{
    switch (typeControl)
    {
    case 'M':
        return checks ? checks->getResult() : std::vector<std::string>{};
    case 'C':
        return {Trim(static_cast<const TIWMemoRH*>(objControl)->Text)};
    case 'D':
        // As typed, without the mask's placeholders: a mask left unfilled is a blank date.
        return {lerDataDigitada(static_cast<const TIWEditRH*>(objControl)->Text).texto};
    case 'V':
        return {static_cast<const TIWEditRH*>(objControl)->Text};
    case 'O': {
        const auto* combo = static_cast<const TIWComboboxRH*>(objControl);
        return {combo->ItemIndex >= 0 ? combo->Text() : std::string()};
    }
    default:
        return {};
    }
}

// The form.

TWebControlAttributes::TWebControlAttributes(TIWAppForm& AOwner, int32_t idCandidate, TIWRegion* region)
    : formOwner(&AOwner), region(region), idCandidate(idCandidate)
{
}

TWebControlAttributes::~TWebControlAttributes()
{
    clearControls();
}

void TWebControlAttributes::readAnswers()
{
    fRespostas.clear();
    TQueryBuilder b("cand_atributos_valores");
    b.setFields("idAtributo, valorAtributo");
    b.addWhere("idCandidato = :P0");
    b.setParameter(0, Variant(static_cast<int64_t>(idCandidate)), TFieldType::ftInteger);
    b.setOrderBy("id");
    const std::unique_ptr<TExADOQuery> q = b.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
        fRespostas.emplace_back(inteiro(q->FieldByName("idAtributo")), Trim(q->FieldByName("valorAtributo").AsString()));
}

std::vector<std::string> TWebControlAttributes::getValue(int32_t idAtributo) const
{
    std::vector<std::string> valores;
    for (const auto& [id, valor] : fRespostas)
        if (id == idAtributo)
            valores.push_back(valor);
    return valores;
}

std::vector<TWebControlAttributes::TOpcao> TWebControlAttributes::getOptions(int32_t idAtributo) const
{
    std::vector<TOpcao> opcoes;
    TQueryBuilder b("sel_atributos_opcoes");
    b.setFields("id, descricaoOpcao");
    b.addWhere("idAtributo = :P0");
    b.setParameter(0, Variant(static_cast<int64_t>(idAtributo)), TFieldType::ftInteger);
    b.setOrderBy("id");
    const std::unique_ptr<TExADOQuery> q = b.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
        opcoes.push_back({inteiro(q->FieldByName("id")), Trim(q->FieldByName("descricaoOpcao").AsString())});
    return opcoes;
}

void TWebControlAttributes::load()
{
    clearControls();
    if (idCandidate <= 0)
        return;
    readAnswers();
    const auto adicionar = [this](TExADOQuery& q) {
        for (q.First(); !q.Eof(); q.Next())
        {
            const int32_t id = inteiro(q.FieldByName("idAtributo"));
            if (id == 0)
                continue;
            const std::string tipo = Trim(q.FieldByName("tipo").AsString());
            addControl(id, Trim(q.FieldByName("nomeAtributo").AsString()),
                       Trim(q.FieldByName("obrigatorio").AsString()) == "1", tipo.empty() ? ' ' : tipo[0],
                       Trim(q.FieldByName("descricao").AsString()));
        }
    };
    // The attributes of the candidate's desired positions, once each however many of his positions they serve.
    TQueryBuilder cargos("cand_cargospretendidos", "cp");
    cargos.setFields("ta.id idAtributo, ta.obrigatorio, ta.descricao, ta.nome nomeAtributo, ta.tipo");
    cargos.addLeftJoin("sel_atributos_cargos", "ac", "ac.codcargo = cp.codcargo");
    cargos.addLeftJoin("sel_tabela_atributos", "ta", "ta.id = ac.idatributo");
    cargos.addWhere("cp.idcandidato = :P0");
    cargos.setParameter(0, Variant(static_cast<int64_t>(idCandidate)), TFieldType::ftInteger);
    cargos.setGroupBy("ta.id, ta.obrigatorio, ta.descricao, ta.nome, ta.tipo");
    cargos.setOrderBy("ta.nome, ta.id");
    adicionar(*cargos.CreateQuery(true));
    // Then those of no position, by name.
    TQueryBuilder livres("sel_tabela_atributos", "ta");
    livres.setFields("ta.id idAtributo, ta.obrigatorio, ta.descricao, ta.nome nomeAtributo, ta.tipo");
    livres.addWhere("not exists (select codcargo from sel_atributos_cargos ac where ac.idatributo = ta.id)");
    livres.setOrderBy("ta.nome, ta.id");
    adicionar(*livres.CreateQuery(true));
}

void TWebControlAttributes::addControl(int32_t id, const std::string& title, bool obrigatorio, char tipo,
                                       const std::string& help)
{
    auto c = std::make_unique<TControls>(*formOwner, id, tipo, obrigatorio);
    c->objTitle = createHeader(*c, title, help);
    createControl(*c);
    aControls.push_back(std::move(c));
}

TIWLabelRH* TWebControlAttributes::createHeader(TControls& c, const std::string& title, const std::string& help)
{
    auto* l = formOwner->Create<TIWLabelRH>("lbl" + std::to_string(c.id));
    l->Css = "control-label";
    l->Caption = tituloAtributo(title, c.required);
    if (!help.empty())
    {
        l->Hint = help;
        l->ShowHint = true;
    }
    return l;
}

void TWebControlAttributes::createControl(TControls& c)
{
    const std::string nome = "ctrl" + std::to_string(c.id);
    const std::vector<std::string> guardados = getValue(c.id);
    const std::string primeiro = guardados.empty() ? std::string() : guardados.front();
    // The label names the input for assistive technology.
    const std::string rotulo = "aria-labelledby=" + UpperCase("lbl" + std::to_string(c.id));
    switch (c.typeControl)
    {
    case 'C': {
        auto* memo = formOwner->Create<TIWMemoRH>(nome);
        memo->Css = "form-control";
        memo->ExtraTagParams.push_back("style=overflow-y: scroll");
        memo->ExtraTagParams.push_back("maxlength=250");
        memo->Text = primeiro;
        c.objControl = memo;
        break;
    }
    case 'D':
    case 'V': {
        auto* edit = formOwner->Create<TIWEditRH>(nome);
        edit->MaxLength = c.typeControl == 'D' ? 10 : 250;
        edit->Text = primeiro;
        if (c.typeControl == 'D')
        {
            edit->Css = "form-control datepicker mask-data";
            c.addOn = criarBotao(*formOwner, nome + "_addon", "", "input-group-addon", "fa fa-calendar",
                                 TIconPosition::ipOnly);
            c.addOn->ExtraTagParams.push_back("aria-hidden=true");
            c.addOn->ExtraTagParams.push_back("tabindex=-1");
        }
        else
        {
            edit->Css = "form-control";
            edit->ExtraTagParams.push_back("style=text-align: right");
            edit->ExtraTagParams.push_back("onkeyup=justNumbers(this)");
        }
        c.objControl = edit;
        break;
    }
    case 'O': {
        auto* combo = formOwner->Create<TIWComboboxRH>(nome);
        combo->Css = "form-control";
        combo->NoSelectionText.clear();
        combo->RequireSelection = true;
        if (!c.required)
            combo->AddItem("");
        for (const TOpcao& opcao : getOptions(c.id))
            combo->AddItem(opcao.texto);
        combo->ItemIndex = combo->Items.empty() ? -1 : 0;
        for (int i = 0; i < static_cast<int>(combo->Items.size()); ++i)
            if (!primeiro.empty() && AnsiSameText(combo->Items[static_cast<size_t>(i)], primeiro))
            {
                combo->ItemIndex = i;
                break;
            }
        c.objControl = combo;
        break;
    }
    case 'M': {
        auto* checks = formOwner->Create<TLookupCheckboxs>(nome);
        checks->setCssContainer("control-input");
        checks->setCssRegionCheck("checkbox");
        for (const TOpcao& opcao : getOptions(c.id))
            checks->add(opcao.id, opcao.texto, contemSemCaixa(guardados, opcao.texto));
        checks->draw(true);
        c.checks = checks;
        c.objControl = checks->getRegion();
        break;
    }
    default:
        return;
    }
    c.objControl->TabOrder = lastTabOrder++;
    if (c.typeControl != 'M')
        c.objControl->ExtraTagParams.push_back(rotulo);
}

TIWRegion* TWebControlAttributes::createRegion(const std::string& nome, const std::string& css, TIWControl* pai)
{
    auto* r = formOwner->Create<TIWRegion>(nome);
    marcarRegiao(*r, css);
    r->SetParent(pai);
    fRegioes.push_back(r);
    return r;
}

void TWebControlAttributes::draw()
{
    if (!region)
        return;
    TIWRegion* linha = nullptr;
    for (size_t i = 0; i < aControls.size(); ++i)
    {
        TControls& c = *aControls[i];
        const std::string base = "R" + c.objTitle->Name();
        if (i % 2 == 0)
            linha = createRegion(base + "_row", "row", region);
        TIWRegion* coluna = createRegion(base + "_col", "col-xs-12 col-sm-6 col-dm-6 col-lg-6", linha);
        TIWRegion* grupo = createRegion(base + "_group", "form-group", coluna);
        c.objTitle->SetParent(grupo);
        if (!c.objControl)
            continue;
        if (c.typeControl == 'D')
        {
            TIWRegion* entrada = createRegion(base + "_input_group", "input-group", grupo);
            c.objControl->SetParent(entrada);
            c.addOn->SetParent(entrada);
        }
        else if (c.typeControl == 'M')
            c.objControl->SetParent(grupo);
        else
            c.objControl->SetParent(createRegion(base + "_control", "control-input", grupo));
    }
}

std::vector<std::string> TWebControlAttributes::criticalFound() const
{
    std::vector<std::string> mensagens;
    for (const auto& p : aControls)
    {
        const TControls& c = *p;
        if (!c.objControl)
            continue;
        const std::vector<std::string> v = c.valores();
        const std::string texto = v.empty() ? std::string() : v.front();
        if (c.required)
        {
            bool vazio = false;
            switch (c.typeControl)
            {
            case 'M':
                vazio = v.empty();
                break;
            case 'C':
                vazio = Trim(StrTran(static_cast<const TIWMemoRH*>(c.objControl)->Text, "\r\n", "  ")).empty();
                break;
            default:
                vazio = texto.empty();
            }
            if (vazio)
                mensagens.push_back("Valor não informado para o campo: " + c.objTitle->Caption);
        }
        if (c.typeControl == 'D' && lerDataDigitada(texto).estado == TEstadoDataDigitada::Invalida)
            mensagens.push_back("Data inválida para o campo: " + c.objTitle->Caption);
    }
    return mensagens;
}

void TWebControlAttributes::refresh()
{
    for (const auto& c : aControls)
        if (c->checks)
            c->checks->refresh();
}

void TWebControlAttributes::gravar(const TControls& c)
{
    const std::vector<std::string> valores = c.valores();
    // The candidate's stored rows of the attribute; for a multiple choice, those of one option (any case).
    const auto abrir = [&](const std::string* valor) {
        TQueryBuilder b("cand_atributos_valores");
        std::string where = "idCandidato = :P0 and idAtributo = :P1";
        b.setParameter(0, Variant(static_cast<int64_t>(idCandidate)), TFieldType::ftInteger);
        b.setParameter(1, Variant(static_cast<int64_t>(c.id)), TFieldType::ftInteger);
        if (valor)
        {
            where += " and upper(valorAtributo) = upper(:P2)";
            b.setParameter(2, Variant(Trim(*valor)), TFieldType::ftString);
        }
        b.addWhere(where);
        b.setOrderBy("id");
        return b.CreateQuery(true);
    };
    if (c.typeControl == 'M')
    {
        // The stored options no longer ticked go.
        const auto q = abrir(nullptr);
        const TLog log(q.get(), "", kFormulario);
        q->First();
        while (!q->Eof())
        {
            if (!contemSemCaixa(valores, Trim(q->FieldByName("valorAtributo").AsString())))
                q->Delete();
            else
                q->Next();
        }
    }
    for (const std::string& valor : valores)
    {
        const auto q = abrir(c.typeControl == 'M' ? &valor : nullptr);
        // Declared after the query, so that it lets go of the query first, whatever happens.
        const TLog log(q.get(), "", kFormulario);
        if (!Trim(valor).empty())
        {
            if (q->IsEmpty())
                q->Append();
            else
            {
                q->First();
                q->Edit();
            }
            q->FieldByName("idCandidato").setAsInteger(idCandidate);
            q->FieldByName("idAtributo").setAsInteger(c.id);
            q->FieldByName("valorAtributo").setAsString(Trim(valor));
            q->Post();
        }
        else if (!q->IsEmpty())
        {
            q->First();
            q->Delete();
        }
    }
}

bool TWebControlAttributes::save()
{
    if (idCandidate <= 0)
        return false;
    std::string erro;
    {
        // Every answer is written on this connection, in one transaction.
        TConexaoLease conexao = wPoolConexao().obter(false);
        try
        {
            TTransacao transacao(*conexao);
            for (const auto& c : aControls)
                if (c->objControl)
                    gravar(*c);
            transacao.confirmar();
        }
        catch (const std::exception& e)
        {
            erro = TIWServer::UserErrorMessage(e, "gravação dos atributos do candidato");
        }
    }
    if (erro.empty())
    {
        readAnswers();
        return true;
    }
    UserMessage(erro, "Erro");
    return false;
}

void TWebControlAttributes::clearControls()
{
    // The controls leave their regions before the regions go; then the entries free their controls.
    for (const auto& c : aControls)
    {
        for (TIWControl* ctrl : {static_cast<TIWControl*>(c->objTitle), c->objControl,
                                 static_cast<TIWControl*>(c->addOn)})
            if (ctrl)
                ctrl->SetParent(nullptr);
    }
    for (auto it = fRegioes.rbegin(); it != fRegioes.rend(); ++it)
        formOwner->FreeComponent(*it);
    fRegioes.clear();
    aControls.clear();
    lastTabOrder = 0;
}
