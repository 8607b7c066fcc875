#include "funcoesBanco.h"

#include "CustomQuery.h"
#include "Texto.h"
#include "Util.h"
#include "uEstruturaAbstract.h"

#include <cstdio>
#include <nlohmann/json.hpp>

void fecharDataSet(std::unique_ptr<TDataSet>& dataSet)
{
    if (!dataSet)
        return;
    dataSet->Close();
    dataSet.reset();
}

bool campoObrigatorio(const std::string& rotina, const std::string& campo)
{
    TQueryBuilder builder("camposobrigatorios");
    builder.addWhere("rotina = " + QuotedStr(rotina));
    builder.addWhere("and campo = " + QuotedStr(LowerCase(campo)));
    return !builder.CreateQuery(true)->IsEmpty();
}

std::string AdicionaTodosOsCampos(const std::string& ptabela, const std::string& palias, bool campoAlias)
{
    try
    {
        if (!dbStruct)
            throw EBaseException("Tabela ou View não existe na estrutura do banco de dados");
        const TDatabase& db = *dbStruct->fEstrutura;
        std::vector<std::string> nomes;
        if (const TTabela* tabela = db.getTabela(LowerCase(ptabela)))
        {
            for (const TCampo* campo : tabela->getCampos())
                nomes.push_back(campo->getNome(false));
        }
        else if (const TView* view = db.getView(LowerCase(ptabela)))
        {
            for (const TFieldExp& grupo : view->getFields())
                for (const IField* campo : grupo.fields)
                    nomes.push_back(campo->getNome(false));
        }
        else
            throw EBaseException("Tabela ou View não existe na estrutura do banco de dados");

        std::string lista;
        for (const std::string& nome : nomes)
        {
            if (!lista.empty())
                lista += ", ";
            lista += palias + "." + nome;
            // Oracle's identifiers end at 30 characters.
            if (campoAlias)
                lista += " " + Copy(palias + nome, 1, 30);
        }
        return lista;
    }
    catch (const std::exception& e)
    {
        msgErro(e.what(), "Banco de dados");
        return "";
    }
}

std::string AdicionaTodosOsCamposTag(const std::string& ptabela, const std::string& palias)
{
    return AdicionaTodosOsCampos(ptabela, palias, true);
}

namespace
{
Variant primeiroValor(TQueryBuilder& builder)
{
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    if (q->IsEmpty() || q->Fields(0).IsNull())
        return Variant(std::string());
    return q->Fields(0).Value();
}
} // namespace

Variant getDadoTabela(const std::string& tabela, const std::string& campoChave, const std::string& campoRetorno,
                      const std::string& valor, bool lHistorico)
{
    if (tabela.empty() || campoChave.empty() || campoRetorno.empty() || valor.empty())
        return Variant(std::string());
    TQueryBuilder builder(tabela);
    builder.setFields(campoRetorno);
    builder.addWhere(campoChave + " = " + QuotedStr(valor));
    builder.setModoHistorico(lHistorico);
    return primeiroValor(builder);
}

Variant getDadoTabela(const std::string& tabela, const std::string& campoRetorno)
{
    if (tabela.empty() || campoRetorno.empty())
        return Variant(std::string());
    TQueryBuilder builder(tabela);
    builder.setFields(campoRetorno);
    return primeiroValor(builder);
}

std::string getTipoLogradouro(const std::string& value, bool retornaSigla)
{
    TQueryBuilder builder("tipo_logradouro");
    builder.addWhere("codigo = " + QuotedStr(value));
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    if (q->IsEmpty())
        return "";
    return q->FieldByName(retornaSigla ? "sigla" : "descricao").AsString();
}

std::string getFieldsWithoutID(const std::string& tabela, const std::string& /*alias*/)
{
    const TTabela* t = dbStruct ? dbStruct->fEstrutura->getTabela(tabela) : nullptr;
    if (!t)
        throw EArgumentoInvalido("Tabela " + tabela + " não existe na estrutura do banco de dados");
    std::string lista;
    for (const TCampo* campo : t->getCampos())
    {
        const std::string nome = campo->getNome(true);
        if (nome == "id")
            continue;
        lista += (lista.empty() ? "" : ", ") + nome;
    }
    return lista;
}

std::string getInWhere(const std::string& campo, TInClause inClause, const std::vector<std::string>& valores)
{
    if (valores.empty())
        return inClause == icIn ? "( 1=0 )" : "( 1=1 )";
    // Oracle accepts at most 1000 values in one list.
    constexpr size_t porLista = 999;
    std::string texto = "( ";
    for (size_t i = 0; i < valores.size(); ++i)
    {
        if (i % porLista != 0)
        {
            texto += ", " + QuotedStr(valores[i]);
            continue;
        }
        if (i > 0)
            texto += inClause == icNotIn ? " ) and " : " ) or ";
        texto += campo + (inClause == icNotIn ? " not" : "") + " in ( " + QuotedStr(valores[i]);
    }
    return texto + " ) )";
}

std::string addAnd(const TQueryBuilder& builder)
{
    return Trim(builder.getWhere()).empty() ? "" : "and ";
}

bool ConfiguracaoSMTPValida()
{
    TQueryBuilder builder("configuracoes");
    builder.setFields("SMTP_servidor, SMTP_porta, SMTP_requerAutenticacao, SMTP_requerAutSSL, SMTP_usuario, "
                      "SMTP_senha, Proxy_utiliza, Proxy_servidor, Proxy_porta, email_remetente, qtdEmailsLote, "
                      "tempoEmailsLote");
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    if (q->IsEmpty())
        return false;
    return !q->FieldByName("SMTP_servidor").AsString().empty() && !q->FieldByName("SMTP_porta").AsString().empty() &&
           !q->FieldByName("email_remetente").AsString().empty();
}

namespace
{
bool listarAvaliacoes(TQueryBuilder& builder, std::vector<std::string>& lista)
{
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    for (q->First(); !q->Eof(); q->Next())
        lista.push_back(q->FieldByName("idAvaliacao").AsString() + " - " + q->FieldByName("nome").AsString());
    return !q->IsEmpty();
}
} // namespace

bool getStatusMetaVinculada(std::vector<std::string>& lista, int idMeta)
{
    lista.clear();
    TQueryBuilder builder("aval_perguntas", "p");
    builder.setFields("d.id idAvaliacao, d.nome");
    builder.addLeftJoin("aval_categorias", "c", "p.idCategoria = c.id");
    builder.addLeftJoin("avaliacoes_desempenho", "d", "c.idAvaliacao = d.id");
    builder.addWhere("p.idMeta =" + std::to_string(idMeta));
    return listarAvaliacoes(builder, lista);
}

bool getStatusMetaRespondida(std::vector<std::string>& lista, int idMeta)
{
    TQueryBuilder builder("aval_respostas", "r");
    builder.setFields("d.id idAvaliacao, d.nome");
    builder.addLeftJoin("aval_perguntas", "p", "p.id = r.idPergunta");
    builder.addLeftJoin("aval_categorias", "c", "p.idCategoria = c.id");
    builder.addLeftJoin("avaliacoes_desempenho", "d", "c.idAvaliacao = d.id");
    builder.addWhere("idMeta =" + std::to_string(idMeta));
    builder.addWhere("and r.valor is not null");
    return listarAvaliacoes(builder, lista);
}

std::string DataSetToJsonString(TDataSet* pDataSet)
{
    if (!pDataSet || !pDataSet->Active())
        return "";
    const bool editando = pDataSet->State() == TDataSetState::dsEdit || pDataSet->State() == TDataSetState::dsInsert;
    if (!editando && pDataSet->IsEmpty())
        return "";
    nlohmann::ordered_json registros = nlohmann::ordered_json::array();
    auto registroAtual = [&] {
        nlohmann::ordered_json registro = nlohmann::ordered_json::object();
        for (int i = 0; i < pDataSet->FieldCount(); ++i)
        {
            const TField& campo = pDataSet->Fields(i);
            switch (campo.DataType())
            {
            case TFieldType::ftInteger:
            case TFieldType::ftAutoInc:
                registro[campo.FieldName()] = campo.AsInteger();
                break;
            case TFieldType::ftBoolean:
                registro[campo.FieldName()] = campo.AsBoolean();
                break;
            default:
                registro[campo.FieldName()] = campo.AsString();
                break;
            }
        }
        registros.push_back(std::move(registro));
    };
    if (editando)
        registroAtual();
    else
        for (pDataSet->First(); !pDataSet->Eof(); pDataSet->Next())
            registroAtual();
    return registros.dump();
}

bool validarSenhaPortal(const std::string& senha, std::string& mensagem)
{
    mensagem.clear();
    int tamanhoMin = 0, qtdMinNumero = 0, qtdMinCaracEsp = 0;
    {
        TExADOQuery q;
        q.setSQL("select senha_tamanhoMin, senha_qtdMinNumero, senha_qtdMinCaracEsp from portal_configuracao");
        q.Open();
        if (!q.IsEmpty())
        {
            tamanhoMin = static_cast<int>(q.Fields(0).AsInteger());
            qtdMinNumero = static_cast<int>(q.Fields(1).AsInteger());
            qtdMinCaracEsp = static_cast<int>(q.Fields(2).AsInteger());
        }
    }
    return validarSenhaPortal(senha, tamanhoMin, qtdMinNumero, qtdMinCaracEsp, mensagem);
}

bool validarSenhaPortal(const std::string& senha, int tamanhoMin, int qtdMinNumero, int qtdMinCaracEsp,
                        std::string& mensagem)
{
    static constexpr std::string_view especiais = "()!@#$%^&*";
    mensagem.clear();
    if (tamanhoMin == 0 && qtdMinNumero == 0 && qtdMinCaracEsp == 0)
        return true;
    char texto[256];
    if (tamanhoMin > 0 && Length(senha) < tamanhoMin)
    {
        std::snprintf(texto, sizeof texto, "A senha deve conter um mínimo de %d caracter(es)", tamanhoMin);
        mensagem = texto;
        return false;
    }
    int numeros = 0, caracEsp = 0;
    for (const char c : senha)
    {
        if (qtdMinNumero > 0 && c >= '0' && c <= '9')
            ++numeros;
        if (qtdMinCaracEsp > 0 && especiais.find(c) != std::string_view::npos)
            ++caracEsp;
    }
    const bool faltaNumero = qtdMinNumero > 0 && numeros < qtdMinNumero;
    const bool faltaEspecial = qtdMinCaracEsp > 0 && caracEsp < qtdMinCaracEsp;
    if (qtdMinNumero > 0 && qtdMinCaracEsp > 0 && (faltaNumero || faltaEspecial))
        std::snprintf(texto, sizeof texto, "A senha deve conter um mínimo de %d número(s) e %d caracter(es) do tipo %s",
                      qtdMinNumero, qtdMinCaracEsp, especiais.data());
    else if (faltaNumero)
        std::snprintf(texto, sizeof texto, "A senha deve conter um mínimo de %d número(s)", qtdMinNumero);
    else if (faltaEspecial)
        std::snprintf(texto, sizeof texto, "A senha deve conter um mínimo de %d caracter(es) do tipo %s",
                      qtdMinCaracEsp, especiais.data());
    else
        return true;
    mensagem = texto;
    return false;
}
