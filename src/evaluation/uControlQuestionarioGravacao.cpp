// The engine's running result, the grade concepts while the respondent types, the required-answer check and the save:
// every answer of the save and the answer status are written in one transaction on the session's isolated connection.
// An anonymous survey's answers are not written at the save: they are held by the process and written later with
// other respondents' (uRespostasAnonimas.h), so that nothing the database keeps tells which answers came with whom.
#include "CustomQuery.h"
#include "IWAppForm.h"
#include "IWApplication.h"
#include "IWCheckboxRH.h"
#include "IWLabelRH.h"
#include "IWRadioGroupRH.h"
#include "Texto.h"
#include "Transacao.h"
#include "uControlQuestionario.h"
#include "uLookupCheckBoxs.h"
#include "uPoolConexao.h"
#include "uRespostasAnonimas.h"

#include "ApiUtil.h"
#include "Formatacao.h"
#include "IWHTMLTag.h"
#include "uContextoPortal.h"

#include <algorithm>

namespace
{
const char* const kSemMatrizLivre = "Não foi localizado nenhuma matriz disponível para resposta. Favor entrar em contato "
                                    "com o departamento responsável.";
const char* const kErroAoSalvar = "Ocorreu um erro ao tentar salvar o questionário.\r\nDescrição do erro: ";
const char* const kJaRespondida = "Esta pesquisa já foi respondida por você.";
const char* const kAvaliacaoJaRespondida = "Esta avaliação já foi respondida por você.";

// A save refused because the respondent's questionnaire was completed elsewhere (another tab or session): nothing of
// this save is kept, and the user is told so, not that an error happened.
class EQuestionarioRespondido : public EBaseException
{
public:
    using EBaseException::EBaseException;
};

std::string textoDe(TIWControl* c)
{
    if (auto* e = dynamic_cast<TIWEdit*>(c))
        return e->Text;
    if (auto* m = dynamic_cast<TIWMemo*>(c))
        return m->Text;
    if (auto* l = dynamic_cast<TIWLabel*>(c))
        return l->Caption;
    return {};
}

} // namespace

std::string TControlQuestionario::textoPontos(Currency valor, const std::string& forma)
{
    std::string texto = CurrToStr(valor);
    if (Trim(forma) == "T" && valor > Currency())
        texto += valor == Currency(1) ? " Ponto" : " Pontos";
    return texto;
}

bool TControlQuestionario::lerNumeroDigitado(char tipo, const std::string& texto, Currency& valor)
{
    const std::string t = Trim(texto);
    const auto digitos = [&t](size_t& i) {
        const size_t inicio = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i;
        return i - inicio;
    };
    // A value answers "how many" or "how much": never below zero, as a grade never is.
    size_t i = 0;
    // The column holds 11 digits before the comma and 2 after it.
    const size_t inteiros = digitos(i);
    if (inteiros == 0 || inteiros > 11)
        return false;
    if (i < t.size() && t[i] == ',')
    {
        const size_t decimais = digitos(++i);
        if (decimais == 0 || decimais > 2)
            return false;
    }
    if (i != t.size() || !TryStrToCurr(t, valor))
        return false;
    return tipo != 'N' || (valor >= Currency() && valor <= Currency(10));
}

std::string TControlQuestionario::textoPergunta(const TCategorias& c, const TControls& p) const
{
    std::string numero = p.numPergunta;
    if (!numero.empty() && numero.back() == '.')
        numero.pop_back();
    return tipoQuebra == qpSemQuebra ? "A pergunta de número " + numero + " da categoria " + c.textoNome
                                     : "A pergunta de número " + numero;
}

bool TControlQuestionario::validarNumeros(int indice)
{
    const TCategorias& c = categorias[static_cast<size_t>(indice)];
    for (const TControls& p : c.perguntas)
    {
        // A goal-linked grade is the band's, never typed.
        if (p.resultadoFinal || p.vinculoMeta || (p.tipo != 'N' && p.tipo != 'V'))
            continue;
        auto* edit = dynamic_cast<TIWEdit*>(p.objControl);
        Currency valor;
        if (!edit || Trim(edit->Text).empty() || lerNumeroDigitado(p.tipo, edit->Text, valor))
            continue;
        alerta(textoPergunta(c, p) + (p.tipo == 'N' ? " aceita somente uma nota de 0 a 10, com até duas casas após a "
                                                      "vírgula (ex.: 7,5)."
                                                    : " aceita somente um número maior ou igual a zero, com até duas "
                                                      "casas após a vírgula (ex.: 1234,56)."),
               "Alerta");
        focar(edit);
        return false;
    }
    return true;
}

void TControlQuestionario::atualizarResultado()
{
    resultado = Currency();
    respostasPerguntas.clear();
    bool notasDigitadas = true;
    for (const TCategorias& c : categorias)
        for (const TControls& p : c.perguntas)
        {
            if (p.resultadoFinal || !p.obrigatorio || !p.objControl)
                continue;
            if (p.tipo == 'N')
            {
                const std::string texto = Trim(textoDe(p.objControl));
                if (texto.empty())
                {
                    notasDigitadas = false;
                    continue;
                }
                Currency valor;
                if (!lerNumeroDigitado('N', texto, valor))
                    valor = Currency();
                respostasPerguntas.push_back({p.id, p.peso, valor});
            }
            else if (p.tipo == 'O' && p.geraNota)
            {
                auto* grupo = dynamic_cast<TIWRadioGroup*>(p.objControl);
                if (!grupo || grupo->ItemIndex < 0 || grupo->ItemIndex >= static_cast<int>(p.opcoes.size()))
                    continue;
                const TOpcaoPergunta& o = p.opcoes[static_cast<size_t>(grupo->ItemIndex)];
                if (o.getNota() >= Currency())
                    respostasPerguntas.push_back({p.id, o.getPeso(), o.getNota()});
            }
        }
    if (!respostasPerguntas.empty())
    {
        TMediaAvaliacaoColaborador media(prefixo, fCodQuestionario, idRegistro, textoCadastro("tipoCalculoMedia"),
                                         textoCadastro("tipoCalculoIndividual"), "");
        resultado = media.getMediaParcialColaborador(respostasPerguntas);
    }
    if (lblResultado)
        lblResultado->Caption = textoPontos(resultado, textoCadastro("tipoCalculoIndividual"));
    for (TCategorias& c : categorias)
        for (TControls& p : c.perguntas)
            if (p.resultadoFinal)
            {
                if (!lblConceitoResult)
                    lblConceitoResult = criarDica("lblConceitoResultado", "");
                p.conceito = lblConceitoResult;
                lblConceitoResult->Caption = getDescConceito(textoCadastro("codtabelaConceitoIndividual"), resultado);
            }
    if (lnkDetalhesResultado)
        form().AddToInitProc("visibilidadeComponente(" + JavaScriptString(UpperCase(lnkDetalhesResultado->Name())) +
                             ", " + (notasDigitadas ? "true" : "false") + ");");
    atualizarPaginacao(numPagina, totalPaginas);
}

void TControlQuestionario::mostrarConceitoDigitado(const std::string& nomeRotulo, const std::string& codConceito,
                                                   const std::string& texto)
{
    auto* rotulo = dynamic_cast<TIWLabel*>(form().ComponentByName(fPrefixoNomes + nomeRotulo));
    if (!rotulo)
        return;
    rotulo->Caption.clear();
    Currency valor;
    if (!codConceito.empty() && lerNumeroDigitado('N', texto, valor))
        rotulo->Caption = getDescConceito(codConceito, valor);
}

void TControlQuestionario::editConceitoAsyncExit(TIWControl* sender)
{
    auto* edit = dynamic_cast<TIWEdit*>(sender);
    if (!edit)
        return;
    // The grade stays as typed: one that is not a grade from 0 to 10 shows no concept and is refused by the save.
    atualizarResultado();
    mostrarConceitoDigitado("lblConceito" + Trim(edit->Name()), Trim(edit->Hint), Trim(edit->Text));
}

void TControlQuestionario::objetivaAsyncClick()
{
    atualizarResultado();
}

bool TControlQuestionario::validarCategoria(int indice)
{
    if (!validarNumeros(indice))
        return false;
    const TCategorias& c = categorias[static_cast<size_t>(indice)];
    for (const TControls& p : c.perguntas)
    {
        if (p.resultadoFinal || (!p.obrigatorio && !p.vinculoMeta))
            continue;
        bool ok = true;
        TIWControl* foco = p.objControl;
        switch (p.tipo)
        {
        case 'A':
        case 'V':
        case 'N':
            ok = !Trim(textoDe(p.objControl)).empty();
            break;
        case 'M':
            ok = false;
            foco = nullptr;
            if (p.checks)
                for (const TOpcaoPergunta& o : p.opcoes)
                    if (auto* box = p.checks->getCheckBox(o.getId()))
                    {
                        foco = foco ? foco : box;
                        ok = ok || box->Checked;
                    }
            break;
        case 'O': {
            auto* grupo = dynamic_cast<TIWRadioGroup*>(p.objControl);
            ok = grupo && grupo->ItemIndex >= 0;
            foco = nullptr;
            break;
        }
        default:
            break;
        }
        if (ok)
            continue;
        alerta(textoPergunta(c, p) + " deve ser respondida", "Alerta");
        focar(foco);
        return false;
    }
    return true;
}

bool TControlQuestionario::checarIntegridadeBanco()
{
    TExADOQuery q;
    std::string sql = "select (select count(*) from " + tabelaCadastro +
                      " where id = :registro and status = 'I' and datalimite >= :hoje) cadastro, (select count(*) "
                      "from " +
                      tabela(prefixo + "_categorias") + " where " + fCampoPesquisaCat + " = :registro2) categorias";
    if (!questionarioAnonimo())
        sql += ", (select count(*) from " + tabelaMatriz + " where id = :matriz and " + fCampoPesquisaCat +
               " = :registro3 and idPessoaAvaliador = :pessoa) matriz";
    q.setSQL(sql);
    q.ParamByName("registro").setValue(Variant(int64_t{idRegistro}));
    q.ParamByName("hoje").setValue(Variant(DateOf(getDataHoraServidor())));
    q.ParamByName("registro2").setValue(Variant(int64_t{idRegistro}));
    if (!questionarioAnonimo())
    {
        q.ParamByName("matriz").setValue(Variant(int64_t{idMatriz}));
        q.ParamByName("registro3").setValue(Variant(int64_t{idRegistro}));
        // A named questionnaire stores only on a matrix row of the session's own employee.
        q.ParamByName("pessoa").setValue(Variant(int64_t{contextoPortal().getAtualUser().id}));
    }
    q.Open();
    return q.FieldByName("cadastro").AsInteger() > 0 && q.FieldByName("categorias").AsInteger() > 0 &&
           (questionarioAnonimo() || q.FieldByName("matriz").AsInteger() > 0);
}

bool TControlQuestionario::Salvar()
{
    return gravar(true);
}

bool TControlQuestionario::salvarSemValidacao()
{
    return gravar(false);
}

bool TControlQuestionario::gravar(bool validar)
{
    // A number that cannot be kept as typed is refused even where the answers go unchecked ("Voltar").
    const auto aceita = [this, validar](int i) { return validar ? validarCategoria(i) : validarNumeros(i); };
    if (tipoQuebra == qpSemQuebra)
    {
        for (size_t i = 0; i < categorias.size(); ++i)
            if (!aceita(static_cast<int>(i)))
                return false;
    }
    else if (!categorias.empty() && !aceita(adicionarCategoria))
        return false;
    if (!checarIntegridadeBanco())
    {
        alerta("Este questionário foi alterado e não pode ser mais respondido. Favor entrar em contato com o "
               "departamento responsável.",
               "Aviso");
        return false;
    }
    if (questionarioAnonimo())
        return reterAnonimo(validar);
    // Every statement of the save runs on the session's isolated connection, in one transaction.
    TConexaoLease lease = wPoolConexao().obter(true);
    TADOConnection* conexao = lease.get();
    const int matrizAnterior = idMatriz;
    bool ok = true;
    std::string erro, respondido;
    try
    {
        TTransacao transacao(*conexao);
        auto* respostas = dynamic_cast<TADOQuery*>(qrRespostas.get());
        if (respostas)
            respostas->setConnection(conexao);
        recusarConcluidoEmOutraJanela(*conexao);
        if (tipoQuebra == qpSemQuebra)
        {
            for (size_t i = 0; i < categorias.size(); ++i)
                salvarCategoria(static_cast<int>(i));
        }
        else if (!categorias.empty())
            salvarCategoria(adicionarCategoria);
        gravarStatus(*conexao, validar);
        transacao.confirmar();
        if (respostas)
            respostas->setConnection(nullptr);
        if (fquestionarioRespondido)
            fStatusAoCarregar = 3;
    }
    catch (const EQuestionarioRespondido& e)
    {
        ok = false;
        respondido = e.what();
    }
    catch (const std::exception& e)
    {
        ok = false;
        erro = e.what();
    }
    lease = {};
    wPoolConexao().liberar(conexao, true);
    if (!ok)
    {
        // Nothing of this save stands: the answers shown again are those the database holds.
        idMatriz = matrizAnterior;
        fquestionarioRespondido = false;
        consultarRespostas();
        if (!respondido.empty())
            alerta(respondido, "Aviso");
        else
            alerta(std::string(kErroAoSalvar) + erro, "Aviso");
    }
    return ok;
}

int TControlQuestionario::statusMatriz(TADOQuery& q, bool travar)
{
    q.setSQL("select " + fCampoStatusResp + " from " + tabelaMatriz + " where id = :id" +
             (travar ? " for update" : ""));
    q.ParamByName("id").setValue(Variant(int64_t{idMatriz}));
    q.Open();
    return q.IsEmpty() ? 0 : static_cast<int>(q.Fields(0).AsInteger());
}

void TControlQuestionario::recusarConcluidoEmOutraJanela(TADOConnection& conexao)
{
    // A row completed by an earlier save of this page, or already completed when the page was loaded, takes the
    // answers again (the respondent changes them); one completed since the page was loaded was completed elsewhere,
    // and its answers stand.
    if (fCampoStatusResp.empty() || fStatusAoCarregar == 3)
        return;
    TADOQuery q(&conexao);
    if (statusMatriz(q, true) != 3)
        return;
    throw EQuestionarioRespondido(prefixo == "pesq" ? kJaRespondida : kAvaliacaoJaRespondida);
}

bool TControlQuestionario::salvarCategoria(int indice)
{
    const TCategorias& c = categorias[static_cast<size_t>(indice)];
    if (c.id == -1)
        return true;
    TDataSet& r = *qrRespostas;
    for (const TControls& p : c.perguntas)
    {
        if (!p.objControl || p.resultadoFinal)
            continue;
        if (p.tipo == 'M')
        {
            for (const TOpcaoPergunta& o : p.opcoes)
            {
                TIWCheckboxRH* box = p.checks ? p.checks->getCheckBox(o.getId()) : nullptr;
                if (!box)
                    continue;
                const bool existe =
                    r.Locate("idPergunta;idOpcMultipla", {Variant(int64_t{p.id}), Variant(int64_t{o.getId()})});
                if (!existe && box->Checked)
                {
                    r.Append();
                    r.FieldByName("idOpcMultipla").setAsInteger(o.getId());
                    r.FieldByName("idPergunta").setAsInteger(p.id);
                    r.FieldByName("idMatriz").setAsInteger(idMatriz);
                    r.Post();
                }
                else if (existe && !box->Checked)
                    r.Delete();
            }
            continue;
        }
        // One row per question: the multiple-choice rows of the same question carry an option and are not it.
        bool existe = false;
        for (r.First(); !r.Eof(); r.Next())
            if (r.FieldByName("idPergunta").AsInteger() == p.id && r.FieldByName("idOpcMultipla").IsNull())
            {
                existe = true;
                break;
            }
        if (existe)
            r.Edit();
        else
            r.Append();
        switch (p.tipo)
        {
        case 'A':
            r.FieldByName("aberta").setAsString(Trim(textoDe(p.objControl)));
            break;
        case 'N':
        case 'V': {
            Currency valor;
            if (lerNumeroDigitado(p.tipo, textoDe(p.objControl), valor))
                r.FieldByName("valor").setAsCurrency(valor);
            else
                r.FieldByName("valor").Clear();
            break;
        }
        case 'O':
            if (auto* grupo = dynamic_cast<TIWRadioGroup*>(p.objControl);
                grupo && grupo->ItemIndex >= 0 && grupo->ItemIndex < static_cast<int>(p.opcoes.size()))
                r.FieldByName("idOpcObjetiva").setAsInteger(p.opcoes[static_cast<size_t>(grupo->ItemIndex)].getId());
            break;
        default:
            break;
        }
        r.FieldByName("idPergunta").setAsInteger(p.id);
        r.FieldByName("idMatriz").setAsInteger(idMatriz);
        r.Post();
    }
    return true;
}

void TControlQuestionario::gravarStatus(TADOConnection& conexao, bool concluir)
{
    if (fCampoStatusResp.empty())
        return;
    const TDateTime agora = getDataHoraServidor();
    TADOQuery q(&conexao);
    q.setSQL("select " + fCampoStatusResp + " from " + tabelaMatriz + " where id = :id for update");
    q.ParamByName("id").setValue(Variant(int64_t{idMatriz}));
    q.Open();
    int status = q.IsEmpty() ? 0 : static_cast<int>(q.Fields(0).AsInteger());
    if (!q.IsEmpty() && status != 3)
    {
        // "Voltar" stores a page without completing the questionnaire, even from its last page.
        status = ultimaPagina() && concluir ? 3 : 2;
        TADOQuery u(&conexao);
        u.setSQL("update " + tabelaMatriz + " set " + fCampoStatusResp + " = :status" +
                 (status == 3 ? ", dataResposta = :data" : "") + " where id = :id");
        u.ParamByName("status").setValue(Variant(int64_t{status}));
        if (status == 3)
            u.ParamByName("data").setValue(Variant(agora));
        u.ParamByName("id").setValue(Variant(int64_t{idMatriz}));
        u.ExecSQL();
    }
    fquestionarioRespondido = status == 3;
}

bool TControlQuestionario::reterAnonimo(bool concluir)
{
    if (tipoQuebra == qpSemQuebra)
    {
        for (size_t i = 0; i < categorias.size(); ++i)
            salvarCategoria(static_cast<int>(i));
    }
    else if (!categorias.empty())
        salvarCategoria(adicionarCategoria);
    // The pages before the last (and "Voltar") keep their answers in memory; nothing leaves before the whole
    // questionnaire is concluded.
    if (!ultimaPagina() || !concluir)
        return true;
    std::vector<TRespostaRetida> respostas;
    TDataSet& r = *qrRespostas;
    const auto valor = [&r](const char* campo) { return r.FieldByName(campo).Value(); };
    for (r.First(); !r.Eof(); r.Next())
        respostas.push_back(
            {valor("idPergunta"), valor("aberta"), valor("valor"), valor("idOpcObjetiva"), valor("idOpcMultipla")});
    TPesquisaAnonima pesquisa;
    pesquisa.idPesquisa = idRegistro;
    pesquisa.tabelaCadastro = tabelaCadastro;
    pesquisa.tabelaMatriz = tabelaMatriz;
    pesquisa.tabelaRespostas = tabela(prefixo + "_respostas");
    pesquisa.tabelaAnonimo = tabelaAnonimo;
    pesquisa.campoPesquisa = fCampoPesquisaAnonimo;
    pesquisa.campoStatusMatriz = fCampoStatusResp.empty() ? "statusResposta" : fCampoStatusResp;
    pesquisa.campoStatusAnonimo = fCampoStatusAno;
    std::string erro;
    try
    {
        switch (TRespostasAnonimas::processo().reter(pesquisa, idPessoa, std::move(respostas), getDataHoraServidor()))
        {
        case TRespostasAnonimas::TDesfecho::retida:
            fRetidas = true;
            fquestionarioRespondido = true;
            return true;
        case TRespostasAnonimas::TDesfecho::gravada:
            fquestionarioRespondido = true;
            return true;
        case TRespostasAnonimas::TDesfecho::jaRespondida:
            alerta(kJaRespondida, "Aviso");
            return false;
        case TRespostasAnonimas::TDesfecho::semMatriz:
            erro = kSemMatrizLivre;
            break;
        }
    }
    catch (const std::exception& e)
    {
        erro = e.what();
    }
    alerta(std::string(kErroAoSalvar) + erro, "Aviso");
    return false;
}
