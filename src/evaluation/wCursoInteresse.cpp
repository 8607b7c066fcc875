#include "wCursoInteresse.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataDigitada.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWComboboxRH.h"
#include "IWDBComboboxGroupRH.h"
#include "IWDBGridsRH.h"
#include "IWEditRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoesBanco.h"
#include "uDrawPopUpGrid.h"
#include "uListas.h"
#include "uThreadEmailLote.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

#include <map>

namespace
{
// The active members of the manager's teams, never himself.
const char* const kMembrosGestor =
    "select ev.id from equipes_v ev where ev.idGestor = :gestor and ev.id <> ev.idGestor and ev.inativo <> '1'";

const char* const kSemEmail = "Confirma as informações do curso de interesse ?";

// Without the SMTP settings no notice is queued. A deletion waits for them; a new or changed request is already
// written when the notice is prepared, so the user is told that it was kept and that its notice did not go. The
// settings are kept in the suite's basic registrations, which a manager or HR can reach and an employee cannot: he is
// told whom to ask.
std::string textoSmtpInvalida(bool gestor)
{
    return gestor
               ? "Configuração SMTP inválida. Verifique as configurações em cadastros básicos (servidor SMTP, porta e "
                 "e-mail do remetente) e tente novamente."
               : "Configuração SMTP inválida. Peça ao departamento de Recursos Humanos que configure o envio de "
                 "e-mails e tente novamente.";
}

std::string textoGravadoSemAviso(bool gestor)
{
    return std::string("O curso de interesse foi gravado, mas o e-mail de aviso não foi enviado: configuração SMTP "
                       "inválida. ") +
           (gestor ? "Verifique as configurações em cadastros básicos (servidor SMTP, porta e e-mail do remetente)."
                   : "Avise o departamento de Recursos Humanos.");
}

std::string textoOuNulo(const TField& f)
{
    return f.IsNull() ? std::string() : Trim(f.AsString());
}

Variant nuloSeVazio(const std::string& texto)
{
    return Trim(texto).empty() ? Variant::Null() : Variant(Trim(texto));
}

std::string dataTexto(const TField& f)
{
    return f.IsNull() ? std::string() : DateToStr(f.AsDateTime());
}

int indiceDe(const std::vector<std::string>& codigos, const std::string& codigo)
{
    if (codigo.empty())
        return -1;
    for (size_t i = 0; i + 1 < codigos.size(); ++i)
        if (codigos[i] == codigo)
            return static_cast<int>(i);
    return -1;
}

bool ultimo(const TIWComboboxRH* c)
{
    return c->ItemIndex >= 0 && c->ItemIndex == static_cast<int>(c->Items.size()) - 1;
}

bool catalogo(const TIWComboboxRH* c)
{
    return c->ItemIndex >= 0 && !ultimo(c);
}
} // namespace

int validarInsUpd(const TValoresCursoInteresse& v)
{
    if (v.codCurso.empty() && v.nomeCurso.empty())
        return 1;
    if (v.idTreinamento.empty() && v.nomeTreinamento.empty())
        return 3;
    if (v.codEntidade.empty() && v.nomeEntidade.empty())
        return 2;
    // A missing date counts as the earliest: a missing start or end never fails.
    if (v.melhorDataFim && v.melhorDataInicio && *v.melhorDataFim < *v.melhorDataInicio)
        return 4;
    return 0;
}

std::string getErro(int codigo)
{
    switch (codigo)
    {
    case 1:
        return "Curso não informado.";
    case 2:
        return "Entidade não informada.";
    case 3:
        return "Turma não informada.";
    case 4:
        return "Data inicial não pode ser maior que a data final.";
    default:
        return {};
    }
}

std::string descricaoStatusCursoInteresse(const std::string& status)
{
    static const std::map<std::string, std::string> textos = {
        {"A", "Atendida"}, {"G", "Aguardando análise"}, {"N", "Nova"}, {"T", "Não atendida"}};
    const auto it = textos.find(Trim(status));
    return it == textos.end() ? std::string() : it->second;
}

bool enviarAvisoCursoInteresse(const std::string& rotina, const std::string& operacao, int32_t idPessoa,
                               int64_t idCursoInteresse)
{
    // The request's fields; nine of them take the catalogue's value where the request stores none.
    static const std::map<std::string, std::string> doCatalogo = {
        {"cinomecurso", "(select nome from tre_tabela_cursos where codigo = ci.codCurso)"},
        {"cinometreinamento", "(select nome from treinamentos where id = ci.idtreinamentos)"},
        {"cinomeentidade", "(select nome from tre_tabela_entidades where codigo = ci.codEntidade)"},
        {"cimelhordatainicio", "(select dataInicio from treinamentos where id = ci.idtreinamentos)"},
        {"cimelhordatafim", "(select dataFim from treinamentos where id = ci.idtreinamentos)"},
        {"cisolicitantenome", "(select nome from pessoas where id = ci.idPessoaCadastro)"},
        {"cisolicitantedepartamento", "(select d2.nome from pessoas p2 join departamentos d2 on d2.codigo = "
                                      "p2.codDepartamento where p2.id = ci.idPessoaCadastro)"},
        {"cisolicitantecargo",
         "(select c2.nome from pessoas p2 join cargos c2 on c2.codigo = p2.codCargo where p2.id = "
         "ci.idPessoaCadastro)"},
        {"ciemailsolicitante", "(select emailEmpresa from pessoas where id = ci.idPessoaCadastro)"},
    };
    std::vector<std::string> itens;
    const std::string todos = AdicionaTodosOsCamposTag("web_req_cursosInteresse", "ci");
    for (size_t de = 0, ate; de < todos.size(); de = ate + 2)
    {
        ate = todos.find(", ", de);
        ate = ate == std::string::npos ? todos.size() : ate;
        itens.push_back(todos.substr(de, ate - de));
    }
    std::string camposCurso;
    for (const std::string& item : itens)
    {
        const size_t espaco = item.find(' ');
        const std::string coluna = item.substr(0, espaco),
                          nome = espaco == std::string::npos ? "" : item.substr(espaco + 1);
        const auto it = doCatalogo.find(LowerCase(nome));
        camposCurso += (camposCurso.empty() ? "" : ", ") +
                       (it == doCatalogo.end() ? item : "coalesce(" + coluna + ", " + it->second + ") " + nome);
    }
    TExADOQuery aviso;
    aviso.setSQL("select p.email, p.emailEmpresa, c.nome as pNomeCargo, d.nome as pNomeDepartamento, h.nome as "
                 "pNomeHierarquia, " +
                 AdicionaTodosOsCamposTag("pessoas", "p") + ", " + camposCurso +
                 " from pessoas p left join hierarquias h on h.codigo = p.codHierarquia left join departamentos d on "
                 "d.codigo = p.codDepartamento left join cargos c on c.codigo = p.codCargo left join "
                 "web_req_cursosInteresse ci on ci.idPessoaInteresse = p.id where p.id = :pessoa and ci.id = :curso");
    aviso.ParamByName("pessoa").setValue(Variant(idPessoa));
    aviso.ParamByName("curso").setValue(Variant(idCursoInteresse));
    aviso.Open();
    if (aviso.IsEmpty())
    {
        UserMessage("Não foi localizado nenhum usuário com e-mail informado", "Aviso");
        return true;
    }
    const char* coluna = operacao == "I"   ? "codEmailCursoInclusao"
                         : operacao == "A" ? "codEmailCursoAlteracao"
                                           : "codEmailCursoExclusao";
    const std::string modelo = Trim(getDadoTabela("portal_configuracao", coluna).asString());
    if (!ConfiguracaoSMTPValida())
        return false;
    TStrings destinatarios;
    {
        TExADOQuery ce;
        ce.setSQL("select CE.emailCursosInteresse from portal_configuracao_Curso_Int CE order by CE.id");
        ce.Open();
        for (ce.First(); !ce.Eof(); ce.Next())
            destinatarios.Add(Trim(ce.FieldByName("emailCursosInteresse").AsString()) + ";");
    }
    // The batch sender stops the previous batch first, which may need a connection: nothing here holds one.
    std::shared_ptr<TThreadEmailLote> envio = getThreadEmailLote();
    envio->adicionarAlias("pessoas", "p");
    envio->adicionarAlias("curso", "ci");
    envio->adicionarAlias("PORTAL_CONFIGURACAO_CURSO_INT", "ce");
    envio->setModeloEmail(modelo);
    envio->setRotina(rotina);
    envio->setDataSet(aviso);
    envio->enviar("ciemailsolicitante", true, &destinatarios);
    return true;
}

TCursoInteresse::TCursoInteresse(TWebModelo& pagina, bool gestor) : fPagina(pagina), fGestor(gestor)
{
    qryCursoInteresse = std::make_unique<TExADOQuery>();
    qryCursoInteresse->setSQL("select codigo, nome from tre_tabela_cursos order by nome");
    qryCursoInteresse->Open();
    qryTreinamento = std::make_unique<TExADOQuery>();
    qryTreinamento->setSQL(
        "select id, codCurso, codEntidade, nome, dataInicio, dataFim from treinamentos order by codcurso, nome");
    qryTreinamento->Open();
    qryEntidade = std::make_unique<TExADOQuery>();
    qryEntidade->setSQL("select codigo, nome from tre_tabela_entidades order by codigo");
    qryEntidade->Open();
    TExADOQuery config;
    config.setSQL("select codEmailCursoInclusao, codEmailCursoAlteracao, codEmailCursoExclusao from "
                  "portal_configuracao");
    config.Open();
    if (!config.IsEmpty())
    {
        fEmailInclusao = textoOuNulo(config.FieldByName("codEmailCursoInclusao"));
        fEmailAlteracao = textoOuNulo(config.FieldByName("codEmailCursoAlteracao"));
        fEmailExclusao = textoOuNulo(config.FieldByName("codEmailCursoExclusao"));
    }
}

TCursoInteresse::~TCursoInteresse() = default;

int32_t TCursoInteresse::idLogado() const
{
    const TUserSession* s = dynamic_cast<TUserSession*>(fPagina.Application().Data());
    const TWebUser* u = s ? s->getWebUser(fGestor ? aGestor : aColaborador) : nullptr;
    return u ? u->getIdPessoa() : 0;
}

void TCursoInteresse::consultar(int32_t idPessoa)
{
    consultarGestor(-idPessoa);
}

void TCursoInteresse::consultarGestor(int32_t idGestor)
{
    // A negative id is one person's list (consultar); otherwise the manager's members'.
    dataSetMatriz = std::make_unique<TExADOQuery>();
    dataSetMatriz->setSQL(
        std::string("select wc.*, p1.nome as nome_colaborador, p2.nome as nome_gestor, c.nome as nome_curso, t.nome "
                    "as nome_treinamento, e.nome as nome_entidade, concat(c.nome, wc.nomeCurso) as nomeCursoConsol, "
                    "concat(t.nome, wc.nomeTreinamento) as nomeTreinamentoConsol, concat(e.nome, wc.nomeEntidade) as "
                    "nomeEntidadeConsol from web_req_cursosInteresse wc "
                    "left join pessoas p1 on p1.id = wc.idPessoaInteresse "
                    "left join pessoas p2 on p2.id = wc.idPessoaCadastro "
                    "left join tre_tabela_cursos c on c.codigo = wc.codCurso "
                    "left join treinamentos t on t.id = wc.idtreinamentos "
                    "left join tre_tabela_entidades e on e.codigo = wc.codEntidade where ") +
        (idGestor < 0 ? "wc.idPessoaInteresse = :pessoa"
                      : std::string("wc.idPessoaInteresse in (") + kMembrosGestor + ")") +
        " order by wc.dataHoraCadastro desc");
    if (idGestor < 0)
        dataSetMatriz->ParamByName("pessoa").setValue(Variant(-idGestor));
    else
        dataSetMatriz->ParamByName("gestor").setValue(Variant(idGestor));
    dataSetMatriz->Open();
    dataSetMatriz->FieldByName("dataHoraCadastro").DisplayFormat = "dd/mm/yyyy";
    for (const char* campo : {"melhorDataInicio", "melhorDataFim"})
        dataSetMatriz->FieldByName(campo).DisplayFormat = "dd/mm/yyyy";
}

TDataSet* TCursoInteresse::getDataSetMatriz() const
{
    return dataSetMatriz.get();
}

std::string TCursoInteresse::getDescricaoStatusAtual() const
{
    if (!dataSetMatriz || dataSetMatriz->IsEmpty())
        return {};
    return descricaoStatusCursoInteresse(dataSetMatriz->FieldByName("status").AsString());
}

std::unique_ptr<TExADOQuery> TCursoInteresse::getConsultaSolicitante(int32_t idPessoa)
{
    auto q = std::make_unique<TExADOQuery>();
    q->setSQL("select p.id, p.nome, d.nome as departamento, c.nome as cargo, h.nome as empresa from pessoas p "
              "left join hierarquias h on p.codhierarquia = h.codigo left join departamentos d on p.coddepartamento "
              "= d.codigo left join cargos c on p.codCargo = c.codigo where p.id = :P0");
    q->ParamByName("P0").setValue(Variant(idPessoa));
    q->Open();
    return q;
}

std::string TCursoInteresse::getCodEntidade(const std::string& idTreinamento) const
{
    if (idTreinamento.empty() || !qryTreinamento->Locate("id", Variant(StrToIntDef(idTreinamento, 0))))
        return {};
    return textoOuNulo(qryTreinamento->FieldByName("codEntidade"));
}

void TCursoInteresse::prepararGrade(TIWDBGridRH& grade, std::function<void(TIWControl*)> abrir)
{
    fAbrir = std::move(abrir);
    grade.Css = "table table-striped table-bordered table-hover";
    grade.Columns = {{"", "", {}},
                     {"", "Data Cadastro", {}},
                     {"", "Status", {}},
                     {"", "Curso", {}},
                     {"nomeTreinamentoConsol", "Turma", {}},
                     {"nomeEntidadeConsol", "Entidade", {}},
                     {"melhorDataInicio", fGestor ? "Data início" : "Data Início", {}},
                     {"melhorDataFim", "Data Fim", {}},
                     {fGestor ? "nome_colaborador" : "nome_gestor", fGestor ? "Colaborador" : "Solicitante", {}}};
    grade.OnRenderCell = [this](TIWGridCell& c, int r, int col) { dbgRenderCell(c, r, col); };
    const bool gestor = fGestor;
    grade.OnHTMLHeadCol = [gestor](int col, TIWHTMLTag& tag) {
        tag.AddStringParam("data-class", "expand");
        if (col == 0)
            tag.AddClass("visible-xs");
        else if (col == 1 || col == 2 || col == 4 || col == 5 || col == 8 || (col == 7 && !gestor))
            tag.AddClass("hidden-xs");
    };
}

void TCursoInteresse::dbgRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    const bool oculta = aCol == 1 || aCol == 2 || aCol == 4 || aCol == 5 || aCol == 8 || (aCol == 7 && !fGestor);
    cell.Css = aCol == 0 ? "visible-xs btn-container" : oculta ? "hidden-xs" : "";
    if (aRow == 0 || !dataSetMatriz || dataSetMatriz->IsEmpty())
        return;
    TDataSet& ds = *dataSetMatriz;
    switch (aCol)
    {
    case 0: {
        TDrawPopUpGrid popup(true);
        if (fGestor)
        {
            popup.addInfo("Data Cadastro", DateTimeToStr(ds.FieldByName("dataHoraCadastro").AsDateTime()));
            popup.addInfo("Status", getDescricaoStatusAtual());
        }
        else
        {
            popup.addInfo("Status", getDescricaoStatusAtual());
            popup.addInfo("Data Cadastro", ds.FieldByName("dataHoraCadastro").DisplayText());
        }
        popup.addInfo("Turma", ds.FieldByName("nomeTreinamentoConsol").AsString());
        popup.addInfo("Entidade", ds.FieldByName("nomeEntidadeConsol").AsString());
        if (!fGestor)
            popup.addInfo("Data Fim", ds.FieldByName("melhorDataFim").DisplayText());
        popup.addInfo("Solicitante", ds.FieldByName(fGestor ? "nome_colaborador" : "nome_gestor").AsString());
        cell.Markup = popup.getHTML(false);
        break;
    }
    case 1:
        cell.Text = ds.FieldByName("dataHoraCadastro").DisplayText();
        break;
    case 2:
        cell.Text = getDescricaoStatusAtual();
        break;
    case 3: {
        cell.Link = TIWGridLink{.Hint = ds.FieldByName("id").AsString(),
                                .Caption = ds.FieldByName("nomeCursoConsol").AsString(),
                                .OnClick = fAbrir};
        break;
    }
    default:
        break;
    }
}

// The request page.

void TCursoInteresse::criarControles()
{
    TWebModelo& p = fPagina;
    auto edit = [&p](const char* nome, int tamanho) {
        auto* e = p.Create<TIWEditRH>(nome);
        e->Css = "form-control";
        e->MaxLength = tamanho;
        return e;
    };
    auto combo = [&p](const char* nome, std::function<void()> mudou) {
        auto* c = p.Create<TIWComboboxRH>(nome);
        c->Css = "form-control";
        c->RequireSelection = false;
        if (mudou)
            c->OnChange = [mudou](TIWControl*) { mudou(); };
        return c;
    };
    txtCurso = edit("txtCurso", 200);
    txtTreinamento = edit("txtTreinamento", 200);
    txtEntidade = edit("txtEntidade", 200);
    txtDataIni = edit("txtDataIni", 10);
    txtDataFim = edit("txtDataFim", 10);
    txtMotivo = p.Create<TIWMemoRH>("txtMotivo");
    txtMotivo->Css = "form-control";
    cmbStatus = combo("cmbStatus", {});
    cmbLookUpCurso = combo("cmbLookUpCurso", [this] { setHabilitaCurso(); });
    cmbLookUpTreinamento = combo("cmbLookUpTreinamento", [this] { setHabilitaTreinamento(); });
    cmbLookUpEntidade = combo("cmbLookUpEntidade", [this] { fConfirmacaoPendente.clear(); });
    lblNomeSolicitante = p.Create<TIWLabelRH>("lblNomeSolicitante");
    lblEmpresaSolicitante = p.Create<TIWLabelRH>("lblEmpresaSolicitante");
    lblDepartSolicitante = p.Create<TIWLabelRH>("lblDepartSolicitante");
    lblCargoSolicitante = p.Create<TIWLabelRH>("lblCargoSolicitante");
    lnkSalvar = criarBotao(p, "lnkSalvar", "Salvar", "pull-left btn btn-primary", {}, TIconPosition::ipLeft,
                           [this](TIWControl*) { salvarClick(); });
    lnkExcluir = criarBotao(p, "lnkExcluir", "Excluir", "pull-right btn btn-danger", {}, TIconPosition::ipLeft,
                            [this](TIWControl*) { excluirClick(); });
    lnkCancelar = criarBotao(p, "lnkCancelar", "Cancelar", "pull-left btn btn-default", {}, TIconPosition::ipLeft,
                             [this](TIWControl*) { voltarLista(); });
    lnkVoltar = criarBotao(p, "lnkVoltar", "Voltar", "btn btn-default btn-back", "fa fa-reply", TIconPosition::ipLeft,
                           [this](TIWControl*) { voltarLista(); });
    if (fGestor)
    {
        cmbLookUpColaborador = p.Create<TIWDBComboboxGroupRH>("cmbLookUpColaborador");
        cmbLookUpColaborador->Css = "form-control";
        cmbLookUpColaborador->RequireSelection = false;
        putPessoasEquipe(cmbLookUpColaborador, false, false, {}, {}, 0);
    }
    else
    {
        txtColaborador = edit("txtColaborador", 0);
        txtColaborador->Enabled = false;
    }
    for (TIWComboboxRH* c : {cmbStatus, cmbLookUpCurso, cmbLookUpTreinamento, cmbLookUpEntidade})
        c->NoSelectionText.clear();
    cmbStatus->Enabled = false;
    for (TIWEditRH* d : {txtDataIni, txtDataFim})
    {
        d->Css.clear();
        addMask(d, fGestor ? "form-control datepicker mask-data" : "form-control datepicker mask-data input-date");
    }
    TStrings status;
    putStatusCursoInteresse(status);
    for (int i = 0; i < status.Count(); ++i)
        cmbStatus->Items.push_back(status.Strings(i));
    TWebModelo::freeItemsLista(&status);
    putCurso();
    putTreinamento({});
    putEntidade();
    fRequisicao = std::make_unique<TExADOQuery>();
    fRequisicao->setSQL("select * from web_req_cursosInteresse where id = :id");
}

void TCursoInteresse::putCurso()
{
    cmbLookUpCurso->Items.clear();
    codigosCurso.clear();
    for (qryCursoInteresse->First(); !qryCursoInteresse->Eof(); qryCursoInteresse->Next())
    {
        codigosCurso.push_back(Trim(qryCursoInteresse->FieldByName("codigo").AsString()));
        cmbLookUpCurso->Items.push_back(qryCursoInteresse->FieldByName("nome").AsString());
    }
    codigosCurso.emplace_back();
    cmbLookUpCurso->Items.push_back("Outro curso");
}

void TCursoInteresse::putTreinamento(const std::string& codCurso)
{
    cmbLookUpTreinamento->Items.clear();
    codigosTreinamento.clear();
    fUltimoCurso = codCurso;
    if (!codCurso.empty())
        for (qryTreinamento->First(); !qryTreinamento->Eof(); qryTreinamento->Next())
        {
            if (Trim(qryTreinamento->FieldByName("codCurso").AsString()) != codCurso)
                continue;
            const auto data = [&](const char* campo) {
                const TField& f = qryTreinamento->FieldByName(campo);
                return f.IsNull() ? std::string() : DateTimeToStr(f.AsDateTime());
            };
            codigosTreinamento.push_back(Trim(qryTreinamento->FieldByName("id").AsString()));
            cmbLookUpTreinamento->Items.push_back(qryTreinamento->FieldByName("nome").AsString() + " de " +
                                                  data("dataInicio") + " a " + data("dataFim"));
        }
    codigosTreinamento.emplace_back();
    cmbLookUpTreinamento->Items.push_back("Outra turma");
    cmbLookUpTreinamento->ItemIndex = -1;
}

void TCursoInteresse::putEntidade()
{
    cmbLookUpEntidade->Items.clear();
    codigosEntidade.clear();
    for (qryEntidade->First(); !qryEntidade->Eof(); qryEntidade->Next())
    {
        codigosEntidade.push_back(Trim(qryEntidade->FieldByName("codigo").AsString()));
        cmbLookUpEntidade->Items.push_back(qryEntidade->FieldByName("nome").AsString());
    }
    codigosEntidade.emplace_back();
    cmbLookUpEntidade->Items.push_back("Outra entidade");
}

void TCursoInteresse::setHabilitaCurso()
{
    fConfirmacaoPendente.clear();
    const std::string codigo =
        catalogo(cmbLookUpCurso) ? codigosCurso[static_cast<size_t>(cmbLookUpCurso->ItemIndex)] : std::string();
    putTreinamento(codigo);
    cmbLookUpEntidade->ItemIndex = -1;
    if (!ultimo(cmbLookUpCurso))
        txtCurso->Text.clear();
}

void TCursoInteresse::setHabilitaTreinamento()
{
    fConfirmacaoPendente.clear();
    cmbLookUpEntidade->ItemIndex = -1;
    if (catalogo(cmbLookUpTreinamento))
    {
        // A class whose institution is catalogued brings it.
        const std::string entidade =
            getCodEntidade(codigosTreinamento[static_cast<size_t>(cmbLookUpTreinamento->ItemIndex)]);
        cmbLookUpEntidade->ItemIndex = indiceDe(codigosEntidade, entidade);
    }
}

bool TCursoInteresse::editavel() const
{
    if (fIdCursoInteresse.empty())
        return true;
    return fRequisicao && !fRequisicao->IsEmpty() &&
           fRequisicao->FieldByName("idPessoaCadastro").AsInteger() == idLogado() &&
           Trim(fRequisicao->FieldByName("status").AsString()) == "N";
}

void TCursoInteresse::habilitar()
{
    const bool pode = editavel();
    const bool curso = cmbLookUpCurso->ItemIndex >= 0;
    const bool turmaCatalogo = catalogo(cmbLookUpTreinamento);
    // A catalogued class with a catalogued institution locks the institution.
    const bool entidadeDaTurma =
        turmaCatalogo && catalogo(cmbLookUpEntidade) &&
        getCodEntidade(codigosTreinamento[static_cast<size_t>(cmbLookUpTreinamento->ItemIndex)]) ==
            codigosEntidade[static_cast<size_t>(cmbLookUpEntidade->ItemIndex)];
    cmbLookUpCurso->Enabled = pode;
    txtCurso->Enabled = pode && ultimo(cmbLookUpCurso);
    cmbLookUpTreinamento->Enabled = pode && curso;
    txtTreinamento->Enabled = pode && ultimo(cmbLookUpTreinamento);
    cmbLookUpEntidade->Enabled = pode && curso && !entidadeDaTurma;
    txtEntidade->Enabled = cmbLookUpEntidade->Enabled && ultimo(cmbLookUpEntidade);
    const bool datas = pode && !turmaCatalogo && (ultimo(cmbLookUpTreinamento) || ultimo(cmbLookUpEntidade));
    txtDataIni->Enabled = datas;
    txtDataFim->Enabled = datas;
    txtMotivo->Enabled = pode;
    for (TIWEditRH* e : {txtCurso, txtTreinamento, txtEntidade})
        if (!e->Enabled)
            e->Text.clear();
    if (!datas)
    {
        txtDataIni->Text.clear();
        txtDataFim->Text.clear();
    }
    if (cmbLookUpColaborador)
        cmbLookUpColaborador->Enabled = fIdCursoInteresse.empty();
}

void TCursoInteresse::novo()
{
    fIdCursoInteresse.clear();
    fRequisicao->ParamByName("id").setValue(Variant(0));
    fRequisicao->Open();
    cmbStatus->ItemIndex = 0;
    cmbLookUpCurso->ItemIndex = -1;
    putTreinamento({});
    cmbLookUpEntidade->ItemIndex = -1;
    lnkExcluir->Visible = false;
}

bool TCursoInteresse::membroPermitido(int32_t idPessoa) const
{
    if (idPessoa <= 0)
        return false;
    if (!fGestor)
        return idPessoa == idLogado();
    TExADOQuery q;
    q.setSQL(std::string("select 1 from (") + kMembrosGestor + ") m where m.id = :pessoa");
    q.ParamByName("gestor").setValue(Variant(idLogado()));
    q.ParamByName("pessoa").setValue(Variant(idPessoa));
    q.Open();
    return !q.IsEmpty();
}

bool TCursoInteresse::setCursoAlteraExclui(const std::string& id)
{
    fRequisicao->Close();
    fRequisicao->ParamByName("id").setValue(Variant(StrToIntDef(id, 0)));
    fRequisicao->Open();
    // Only a request the page may hold: the employee's own, the manager's members'.
    if (fRequisicao->IsEmpty() ||
        !membroPermitido(static_cast<int32_t>(fRequisicao->FieldByName("idPessoaInteresse").AsInteger())))
    {
        UserMessage("Erro ao tentar alterar/excluir curso.", "Erro");
        return false;
    }
    TDataSet& r = *fRequisicao;
    fIdCursoInteresse = Trim(r.FieldByName("id").AsString());
    const int status = [&] {
        const std::string s = Trim(r.FieldByName("status").AsString());
        for (int i = 0; i < static_cast<int>(cmbStatus->Items.size()); ++i)
            if (descricaoStatusCursoInteresse(s) == cmbStatus->Items[static_cast<size_t>(i)])
                return i;
        return -1;
    }();
    cmbStatus->ItemIndex = status;
    const std::string codCurso = textoOuNulo(r.FieldByName("codCurso"));
    cmbLookUpCurso->ItemIndex =
        codCurso.empty() ? static_cast<int>(codigosCurso.size()) - 1 : indiceDe(codigosCurso, codCurso);
    putTreinamento(codCurso);
    const std::string idTreinamento = textoOuNulo(r.FieldByName("idtreinamentos"));
    if (!idTreinamento.empty())
        cmbLookUpTreinamento->ItemIndex = indiceDe(codigosTreinamento, idTreinamento);
    else if (codCurso.empty() || !r.FieldByName("nomeTreinamento").IsNull())
        cmbLookUpTreinamento->ItemIndex = static_cast<int>(codigosTreinamento.size()) - 1;
    const std::string codEntidade = textoOuNulo(r.FieldByName("codEntidade"));
    if (!codEntidade.empty())
        cmbLookUpEntidade->ItemIndex = indiceDe(codigosEntidade, codEntidade);
    else if (!r.FieldByName("nomeEntidade").IsNull())
        cmbLookUpEntidade->ItemIndex = static_cast<int>(codigosEntidade.size()) - 1;
    else
        cmbLookUpEntidade->ItemIndex = -1;
    txtCurso->Text = textoOuNulo(r.FieldByName("nomeCurso"));
    txtTreinamento->Text = textoOuNulo(r.FieldByName("nomeTreinamento"));
    txtEntidade->Text = textoOuNulo(r.FieldByName("nomeEntidade"));
    txtDataIni->Text = dataTexto(r.FieldByName("melhorDataInicio"));
    txtDataFim->Text = dataTexto(r.FieldByName("melhorDataFim"));
    txtMotivo->Text = r.FieldByName("motivo").AsString();
    if (cmbLookUpColaborador)
        cmbLookUpColaborador->ItemIndex =
            cmbLookUpColaborador->getItemIndice(r.FieldByName("idPessoaInteresse").AsString());
    lnkExcluir->Visible = editavel();
    lnkCancelar->Visible = true;
    return true;
}

void TCursoInteresse::render()
{
    const bool nova = fIdCursoInteresse.empty();
    const int32_t solicitante =
        nova ? idLogado() : static_cast<int32_t>(fRequisicao->FieldByName("idPessoaCadastro").AsInteger());
    const auto q = getConsultaSolicitante(solicitante);
    if (!q->IsEmpty())
    {
        lblNomeSolicitante->Caption = q->FieldByName("nome").AsString();
        lblEmpresaSolicitante->Caption = q->FieldByName("empresa").AsString();
        lblDepartSolicitante->Caption = q->FieldByName("departamento").AsString();
        lblCargoSolicitante->Caption = q->FieldByName("cargo").AsString();
    }
    if (txtColaborador)
    {
        const auto eu = getConsultaSolicitante(idLogado());
        txtColaborador->Text = eu->IsEmpty() ? std::string() : eu->FieldByName("nome").AsString();
    }
    if (nova)
    {
        cmbStatus->ItemIndex = 0;
        if (!fGestor)
            fPagina.addReadyLine("fieldsetControl('header-inclusao');");
    }
    habilitar();
}

bool TCursoInteresse::lerValores(TValoresCursoInteresse& v) const
{
    v = {};
    if (catalogo(cmbLookUpCurso))
        v.codCurso = codigosCurso[static_cast<size_t>(cmbLookUpCurso->ItemIndex)];
    else if (ultimo(cmbLookUpCurso))
        v.nomeCurso = Trim(txtCurso->Text);
    if (catalogo(cmbLookUpTreinamento))
        v.idTreinamento = codigosTreinamento[static_cast<size_t>(cmbLookUpTreinamento->ItemIndex)];
    else if (ultimo(cmbLookUpTreinamento))
        v.nomeTreinamento = Trim(txtTreinamento->Text);
    if (catalogo(cmbLookUpEntidade))
        v.codEntidade = codigosEntidade[static_cast<size_t>(cmbLookUpEntidade->ItemIndex)];
    else if (ultimo(cmbLookUpEntidade))
        v.nomeEntidade = Trim(txtEntidade->Text);
    if (!txtDataIni->Enabled)
        return true;
    for (const auto& [edit, destino, nome] : {std::tuple{txtDataIni, &v.melhorDataInicio, "Data inicial"},
                                              std::tuple{txtDataFim, &v.melhorDataFim, "Data final"}})
    {
        const TDataDigitada d = lerDataDigitada(edit->Text);
        if (d.estado == TEstadoDataDigitada::Invalida)
        {
            UserMessage(std::string(nome) + " inválida: " + d.texto + ".", "Atenção");
            return false;
        }
        if (d.valida())
            *destino = d.data;
    }
    return true;
}

bool TCursoInteresse::validar(TValoresCursoInteresse& v)
{
    std::string erro;
    if (fGestor && fIdCursoInteresse.empty() &&
        (cmbLookUpColaborador->ItemIndex < 0 ||
         StrToIntDef(cmbLookUpColaborador->getItemCodigo(cmbLookUpColaborador->ItemIndex), 0) <= 0))
        erro = "Selecione colaborador do curso interesse";
    else if (!catalogo(cmbLookUpCurso) && Trim(txtCurso->Text).empty())
        erro = "Curso não informado.";
    else if (!catalogo(cmbLookUpTreinamento) && Trim(txtTreinamento->Text).empty())
        erro = "Turma não informada.";
    else if (!catalogo(cmbLookUpEntidade) && Trim(txtEntidade->Text).empty())
        erro = "Entidade não informada.";
    if (!erro.empty())
    {
        UserMessage(erro, "Atenção");
        return false;
    }
    if (!lerValores(v))
        return false;
    if (const int codigo = validarInsUpd(v); codigo != 0)
    {
        UserMessage(getErro(codigo), "Atenção");
        return false;
    }
    return true;
}

bool TCursoInteresse::podeAlterar(int64_t id) const
{
    TExADOQuery q;
    q.setSQL("select idPessoaCadastro, idPessoaInteresse, status from web_req_cursosInteresse where id = :id");
    q.ParamByName("id").setValue(Variant(id));
    q.Open();
    return !q.IsEmpty() && q.FieldByName("idPessoaCadastro").AsInteger() == idLogado() &&
           Trim(q.FieldByName("status").AsString()) == "N" &&
           membroPermitido(static_cast<int32_t>(q.FieldByName("idPessoaInteresse").AsInteger()));
}

void TCursoInteresse::pedirConfirmacao(const std::string& texto, std::function<void()> aoConfirmar)
{
    fPagina.Perguntar({texto}, [aoConfirmar = std::move(aoConfirmar)](TIWResposta r) {
        if (r == TIWResposta::Sim)
            aoConfirmar();
    });
}

void TCursoInteresse::salvarClick()
{
    fConfirmacaoPendente.clear();
    // A request the person may not change is left as it is.
    if (!editavel())
    {
        voltarLista();
        return;
    }
    TValoresCursoInteresse v;
    if (!validar(v))
        return;
    const bool nova = fIdCursoInteresse.empty();
    const std::string& modelo = nova ? fEmailInclusao : fEmailAlteracao;
    const std::string texto =
        modelo.empty() ? kSemEmail
                       : std::string("Confirma as informações do curso de interesse ? Será enviado um e-mail "
                                     "comunicando a ") +
                             (nova ? "inclusão" : "alteração") + " do registro.";
    fConfirmacaoPendente = nova ? "I" : "A";
    pedirConfirmacao(texto, [this, nova] { confirmarGravacao(nova); });
}

void TCursoInteresse::confirmarGravacao(bool inclusao)
{
    const std::string pedida = fConfirmacaoPendente;
    fConfirmacaoPendente.clear();
    if (pedida != (inclusao ? "I" : "A") || inclusao != fIdCursoInteresse.empty())
        return;
    TValoresCursoInteresse v;
    if (!validar(v))
        return;
    TDataSet& r = *fRequisicao;
    if (inclusao)
    {
        const auto idPessoa = static_cast<int32_t>(
            fGestor ? StrToIntDef(cmbLookUpColaborador->getItemCodigo(cmbLookUpColaborador->ItemIndex), 0)
                    : idLogado());
        if (!membroPermitido(idPessoa))
        {
            UserMessage("Selecione colaborador do curso interesse", "Atenção");
            return;
        }
        r.Append();
        r.FieldByName("idPessoaInteresse").setValue(Variant(idPessoa));
        r.FieldByName("idPessoaCadastro").setValue(Variant(idLogado()));
        r.FieldByName("dataHoraCadastro").setValue(Variant(getDataHoraServidor()));
        r.FieldByName("status").setValue(Variant("N"));
    }
    else
    {
        if (!podeAlterar(StrToIntDef(fIdCursoInteresse, 0)))
        {
            UserMessage("Erro ao tentar alterar/excluir curso.", "Erro");
            return;
        }
        r.Edit();
    }
    r.FieldByName("codCurso").setValue(nuloSeVazio(v.codCurso));
    r.FieldByName("nomeCurso").setValue(nuloSeVazio(v.nomeCurso));
    r.FieldByName("idtreinamentos")
        .setValue(v.idTreinamento.empty() ? Variant::Null() : Variant(StrToIntDef(v.idTreinamento, 0)));
    r.FieldByName("nomeTreinamento").setValue(nuloSeVazio(v.nomeTreinamento));
    r.FieldByName("codEntidade").setValue(nuloSeVazio(v.codEntidade));
    r.FieldByName("nomeEntidade").setValue(nuloSeVazio(v.nomeEntidade));
    r.FieldByName("melhorDataInicio").setValue(v.melhorDataInicio ? Variant(*v.melhorDataInicio) : Variant::Null());
    r.FieldByName("melhorDataFim").setValue(v.melhorDataFim ? Variant(*v.melhorDataFim) : Variant::Null());
    r.FieldByName("motivo").setValue(nuloSeVazio(txtMotivo->Text));
    r.Post();
    fIdCursoInteresse = Trim(r.FieldByName("id").AsString());
    const std::string& modelo = inclusao ? fEmailInclusao : fEmailAlteracao;
    if (!modelo.empty() &&
        !enviarAvisoCursoInteresse(
            inclusao ? "MODELO_EMAIL_CURSOS_INTERESSE_INCLUSAO" : "MODELO_EMAIL_CURSOS_INTERESSE_ALTERACAO",
            inclusao ? "I" : "A", static_cast<int32_t>(r.FieldByName("idPessoaInteresse").AsInteger()),
            StrToIntDef(fIdCursoInteresse, 0)))
        UserMessage(textoGravadoSemAviso(fGestor), "Aviso");
    voltarLista();
}

void TCursoInteresse::excluirClick()
{
    fConfirmacaoPendente.clear();
    if (fIdCursoInteresse.empty())
        return;
    if (fGestor && fRequisicao->FieldByName("idPessoaCadastro").AsInteger() != idLogado())
    {
        UserMessage("O gestor só pode excluir Cursos de Interesse inseridos por ele.", "Atenção");
        return;
    }
    if (!editavel())
        return;
    fConfirmacaoPendente = "E";
    pedirConfirmacao(fEmailExclusao.empty() ? "Confirma a exclusão do curso de interesse ?"
                                            : "Confirma a exclusão do curso de interesse ? Será enviado um e-mail "
                                              "comunicando a exclusão do registro.",
                     [this] { confirmarExclusao(); });
}

void TCursoInteresse::confirmarExclusao()
{
    const std::string pedida = fConfirmacaoPendente;
    fConfirmacaoPendente.clear();
    const int64_t id = StrToIntDef(fIdCursoInteresse, 0);
    if (pedida != "E" || id <= 0 || !podeAlterar(id))
        return;
    if (!fEmailExclusao.empty() &&
        !enviarAvisoCursoInteresse("MODELO_EMAIL_CURSOS_INTERESSE_EXCLUSAO", "E",
                                   static_cast<int32_t>(fRequisicao->FieldByName("idPessoaInteresse").AsInteger()), id))
    {
        UserMessage(textoSmtpInvalida(fGestor), "Aviso");
        return;
    }
    SQL("Delete From web_req_cursosInteresse Where id = :id", Variant(id));
    voltarLista();
}

void abrirCursoInteresse(bool gestor, const std::string& id)
{
    const std::string lista = gestor ? "TWebHomeGestorCursosInteresse" : "TWebHomeColaboradorCursosInteresse";
    TIWAppForm* pagina =
        CreateWebForm(gestor ? "TWebHomeGestorCursosInteresseDetalhe" : "TWebHomeColaboradorCursosInteresseDetalhe");
    auto* detalhe = dynamic_cast<IPaginaCursoInteresse*>(pagina);
    if (!detalhe)
        return;
    static_cast<TWebModeloLogado*>(pagina)->setClasseRetorno(TIWFormRegistry::Find(lista));
    if (id.empty())
        detalhe->getCursoInteresse().novo();
    else if (!detalhe->getCursoInteresse().setCursoAlteraExclui(id))
    {
        CreateWebForm(lista)->Show();
        return;
    }
    pagina->Show();
}

std::string TCursoInteresse::classeLista() const
{
    return fGestor ? "TWebHomeGestorCursosInteresse" : "TWebHomeColaboradorCursosInteresse";
}

void TCursoInteresse::voltarLista()
{
    fConfirmacaoPendente.clear();
    if (fRequisicao && fRequisicao->Active() && fRequisicao->State() != TDataSetState::dsBrowse)
        fRequisicao->Cancel();
    CreateWebForm(classeLista())->Show();
}
