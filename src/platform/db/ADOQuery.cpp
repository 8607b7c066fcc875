#include "ADOQuery.h"

#include "ValoresGuardados.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <libpq-fe.h>
#include <optional>
#include <thread>
#include <utility>

namespace
{

// A run of values whose first N sit in the object itself; past N they all move to the heap. Contiguous either way.
template <typename T, size_t N> class TSequenciaCurta
{
public:
    void push_back(T v)
    {
        if (fFora.empty() && fN < N)
        {
            fAqui[fN++] = std::move(v);
            return;
        }
        if (fFora.empty())
        {
            fFora.reserve(2 * N);
            std::move(fAqui.begin(), fAqui.begin() + static_cast<std::ptrdiff_t>(fN), std::back_inserter(fFora));
        }
        fFora.push_back(std::move(v));
        ++fN;
    }
    T* data() { return fFora.empty() ? fAqui.data() : fFora.data(); }
    T& operator[](size_t i) { return data()[i]; }
    size_t size() const { return fN; }
    void clear()
    {
        fFora.clear();
        fN = 0;
    }

private:
    std::array<T, N> fAqui{};
    std::vector<T> fFora;
    size_t fN = 0;
};

// The text values and types of one call, kept alive while libpq reads them. A statement's first few values cost no
// allocation. The pointers handed to libpq point into the object: it is not moved once they were taken.
struct TVinculo
{
    static constexpr size_t kNoObjeto = 8;
    TSequenciaCurta<std::string, kNoObjeto> textos;
    TSequenciaCurta<char, kNoObjeto> temValor;
    TSequenciaCurta<TPgOid, kNoObjeto> tipos;
    TSequenciaCurta<const char*, kNoObjeto> valores;

    void incluir(const Variant& v, bool bytea = false)
    {
        std::string t;
        const bool tem = EscreverValorPg(v, t, bytea);
        textos.push_back(std::move(t));
        temValor.push_back(tem);
        tipos.push_back(tem ? OidDoParametro(v) : 0);
    }
    // Answers the "$k" of the value.
    std::string add(const Variant& v, bool bytea = false)
    {
        incluir(v, bytea);
        return "$" + std::to_string(textos.size());
    }
    const char* const* ponteiros()
    {
        valores.clear();
        for (size_t i = 0; i < textos.size(); ++i)
            valores.push_back(temValor[i] ? textos[i].c_str() : nullptr);
        return valores.data();
    }
    int n() const { return static_cast<int>(textos.size()); }
};

// The values of the statement's distinct parameters: a name written twice takes the first value given to it.
void vincularParametros(const TSqlComParametros& pg, const TParams& params, TVinculo& v)
{
    TSequenciaCurta<const Variant*, TVinculo::kNoObjeto> escolhidos;
    for (int i = 0; i < pg.quantidade; ++i)
        escolhidos.push_back(nullptr);
    for (size_t i = 0; i < pg.posicoes.size() && i < static_cast<size_t>(params.Count()); ++i)
    {
        const auto pos = static_cast<size_t>(pg.posicoes[i]);
        const Variant& valor = params[static_cast<int>(i)].Value();
        if (!escolhidos[pos] || (escolhidos[pos]->isEmpty() && !valor.isEmpty()))
            escolhidos[pos] = &valor;
    }
    static const Variant vazio;
    for (size_t i = 0; i < escolhidos.size(); ++i)
        v.incluir(escolhidos[i] ? *escolhidos[i] : vazio);
}

size_t caracteres(const std::string& s)
{
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Why the column refuses the value, or empty when it takes it. The checks are those a column's declaration makes on
// assignment: length of text, digits of numbers, range of integers.
std::string recusa(const TFieldDef& d, const Variant& v)
{
    if (v.isNullOrEmpty())
        return {};
    switch (d.oid)
    {
    case PgOid::Varchar:
    case PgOid::Bpchar: {
        const int limite = TamanhoDoCampo(d.oid, d.typmod);
        if (limite > 0 && caracteres(v.asString()) > static_cast<size_t>(limite))
            return "valor é muito longo para o tipo " +
                   std::string(d.oid == PgOid::Varchar ? "character varying(" : "character(") + std::to_string(limite) +
                   ")";
        return {};
    }
    case PgOid::Numeric: {
        if (d.typmod < 4)
            return {};
        const int precisao = ((d.typmod - 4) >> 16) & 0xFFFF;
        const int escala = (d.typmod - 4) & 0xFFFF;
        double inteiro = 0;
        if (v.tipo() == TVarType::varCurrency)
            inteiro = static_cast<double>(std::llabs(v.asCurrency().raw() / Currency::kEscala));
        else
            inteiro = std::floor(std::fabs(v.asDouble()));
        if (inteiro >= std::pow(10.0, precisao - escala))
            return "estouro de campo numérico";
        return {};
    }
    case PgOid::Int2:
    case PgOid::Int4: {
        const int64_t i = v.asInteger();
        const int64_t limite = d.oid == PgOid::Int2 ? 32767 : 2147483647;
        if (i > limite || i < -limite - 1)
            return std::string(d.oid == PgOid::Int2 ? "smallint" : "inteiro") + " fora do intervalo";
        return {};
    }
    default:
        return {};
    }
}

// The key columns a target finds its rows by.
std::vector<std::string> colunasChave(const TTabelaAtualizacao& alvo)
{
    std::vector<std::string> chaves = alvo.chaves;
    if (chaves.empty() && !alvo.identidade.empty())
        chaves.push_back(alvo.identidade);
    if (chaves.empty())
        throw EDatabaseError("A tabela " + alvo.tabela + " não tem chave para localizar o registro");
    return chaves;
}

// "key = $k AND ..." over the values the keys had when the edit started.
std::string condicaoChaves(TADOQuery& q, const TTabelaAtualizacao& alvo, TVinculo& v)
{
    std::string onde;
    for (const auto& nomeChave : colunasChave(alvo))
    {
        TField* f = q.FindField(nomeChave);
        if (!f)
            throw EDatabaseError("A consulta não traz o campo chave " + nomeChave + " da tabela " + alvo.tabela);
        const Variant& original = q.valorOriginal(f->Index());
        onde += onde.empty() ? "" : " AND ";
        onde += QuotedIdent(f->FieldName()) + (original.isNullOrEmpty() ? " IS NULL" : " = " + v.add(original));
    }
    return onde;
}

} // namespace

// ---- TConexaoLease --------------------------------------------------------------------------------------------------

TConexaoLease::TConexaoLease(TConexaoLease&& o) noexcept
    : fConexao(std::exchange(o.fConexao, nullptr)), fDevolver(std::move(o.fDevolver))
{
}

TConexaoLease& TConexaoLease::operator=(TConexaoLease&& o) noexcept
{
    if (this != &o)
    {
        liberar();
        fConexao = std::exchange(o.fConexao, nullptr);
        fDevolver = std::move(o.fDevolver);
    }
    return *this;
}

void TConexaoLease::liberar()
{
    if (auto* c = std::exchange(fConexao, nullptr); c && fDevolver)
        fDevolver(c);
}

// ---- TADOQuery ------------------------------------------------------------------------------------------------------

void TADOQuery::setSQL(const std::string& sql)
{
    Close();
    fSQL = sql;
    fPg = ParseSQLParamsGuardado(fSQL);
    fParams.ParseSQL(fPg->nomes);
}

const TSqlComParametros& TADOQuery::pg() const
{
    static const TSqlComParametros semTexto;
    return fPg ? *fPg : semTexto;
}

void TADOQuery::Close()
{
    try
    {
        gravarPendentes();
    }
    catch (...)
    {
        TDataSet::Close();
        throw;
    }
    TDataSet::Close();
}

void TADOQuery::addSQL(const std::string& linha)
{
    setSQL(fSQL.empty() ? linha : fSQL + "\n" + linha);
}

TConexaoLease TADOQuery::obterConexao()
{
    if (fConexao)
        return TConexaoLease(fConexao, nullptr);
    if (fFornecedor)
        return fFornecedor();
    throw EDatabaseError("Conexão não informada para a consulta");
}

TPgResult TADOQuery::executarComRetentativa(TADOConnection& c, const std::string& sql, int n,
                                            const char* const* valores, const TPgOid* tipos, bool planoGenerico)
{
    try
    {
        return c.executar(sql, n, valores, tipos, planoGenerico);
    }
    catch (const EDatabaseError& e)
    {
        // A lost link is retried on a new session: twice quietly, then once more letting the failure through. Inside
        // a transaction the work done so far is gone with the old session, so the failure goes to the caller.
        if (!c.linkPerdido(e) || c.nivelTransacao() > 0)
            throw;
    }
    auto pausa = [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); };
    for (int tentativa = 0; tentativa < 2; ++tentativa)
    {
        pausa();
        try
        {
            c.Close();
            c.Open();
            return c.executar(sql, n, valores, tipos, planoGenerico);
        }
        catch (const std::exception&)
        {
            // swallowed: the last attempt below reports the failure
        }
    }
    pausa();
    c.Close();
    c.Open();
    return c.executar(sql, n, valores, tipos, planoGenerico);
}

void TADOQuery::abrirJuntas(TADOConnection& conexao, const std::vector<TADOQuery*>& consultas)
{
    std::vector<TADOQuery*> juntas;
    for (TADOQuery* q : consultas)
        if (q && !q->Active() && q->fConexao == &conexao)
        {
            q->gravarPendentes();
            juntas.push_back(q);
        }
    if (juntas.size() > 1 && conexao.podeExecutarJuntas())
    {
        std::vector<TVinculo> vinculos(juntas.size());
        std::vector<TADOConnection::TInstrucaoJunta> instrucoes;
        for (size_t k = 0; k < juntas.size(); ++k)
        {
            TADOQuery& q = *juntas[k];
            TVinculo& v = vinculos[k];
            vincularParametros(q.pg(), q.fParams, v);
            instrucoes.push_back({&q.pg().sql, v.n(), v.ponteiros(), v.tipos.data(), q.fPlanoGenerico});
        }
        std::vector<TPgResult> respostas;
        try
        {
            respostas = conexao.executarJuntas(instrucoes);
        }
        catch (const EDatabaseError&)
        {
            // Each query below runs its statement alone, where a lost link is retried and a failure is reported.
        }
        for (size_t k = 0; k < respostas.size() && k < juntas.size(); ++k)
            if (respostas[k].get() && PQresultStatus(respostas[k].get()) == PGRES_TUPLES_OK)
                juntas[k]->fPronto = std::move(respostas[k]);
    }
    for (TADOQuery* q : consultas)
        if (q)
            q->Open();
}

void TADOQuery::abrirDados()
{
    // Filling the data set again renumbers its rows: what is kept goes to the table first.
    gravarPendentes();
    if (fPronto.get())
    {
        const TPgResult r = std::move(fPronto);
        fPronto = TPgResult();
        preencher(r);
        return;
    }
    TConexaoLease lease = obterConexao();
    TVinculo v;
    vincularParametros(pg(), fParams, v);
    const TPgResult r = executarComRetentativa(*lease, pg().sql, v.n(), v.ponteiros(), v.tipos.data(), fPlanoGenerico);
    lease.liberar();
    preencher(r);
}

namespace
{
// The field definitions of an answer's columns.
std::vector<TFieldDef> definicoesDoResultado(const TPgResult& r, bool bcd)
{
    std::vector<TFieldDef> defs(static_cast<size_t>(r.colunas()));
    for (int c = 0; c < r.colunas(); ++c)
    {
        TFieldDef& d = defs[static_cast<size_t>(c)];
        d.nome = r.nomeColuna(c);
        d.oid = r.tipoColuna(c);
        d.typmod = r.modColuna(c);
        d.tabelaOid = r.tabelaColuna(c);
        d.tipo = TipoDoCampo(d.oid, bcd);
        d.tamanho = TamanhoDoCampo(d.oid, d.typmod);
        if (d.oid == PgOid::Numeric && d.typmod >= 4)
            d.tamanho = (d.typmod - 4) & 0xFFFF;
    }
    return defs;
}

// Whether the shape fits the answer: all that definicoesDoResultado would make of it, or, for the shape kept with the
// prepared statement that gave the answer (`daPreparada`), only what may differ from one run of it to the next. That
// shape was made of an answer of the same statement, and the server never changes the columns of a statement it
// prepared (their names, types and type modifiers: it refuses to run the statement instead); what may differ is the
// numeric setting, which decides the fields' types, and the tables the columns come from (a table dropped and made
// again with the same columns has another number, and the statement runs on the new one). Run on every answer, it
// reads the answer's columns from libpq directly.
bool formaServe(const TFormaDataSet* forma, const TPgResult& r, bool bcd, bool daPreparada)
{
    const pg_result* res = r.get();
    const int nc = res ? PQnfields(res) : 0;
    if (!forma || forma->quantidade() != static_cast<size_t>(nc))
        return false;
    const TFieldDef* d = forma->definicoes().data();
    for (int c = 0; c < nc; ++c, ++d)
    {
        if (d->tipo != TipoDoCampo(d->oid, bcd) || d->tabelaOid != PQftable(res, c))
            return false;
        if (!daPreparada && (d->oid != PQftype(res, c) || d->typmod != PQfmod(res, c) || d->nome != PQfname(res, c)))
            return false;
    }
    return true;
}
} // namespace

void TADOQuery::preencher(const TPgResult& r)
{
    // The answers of one statement have the same columns: the shape the query has from its last open, or the one
    // kept with the prepared statement, serves again; a new one is made only when neither fits the answer.
    std::shared_ptr<const TFormaDataSet> f = forma();
    if (!formaServe(f.get(), r, fBCD, false))
    {
        TFormaGuardada* guardada = r.formaGuardada();
        f = guardada ? guardada->ler() : nullptr;
        if (!formaServe(f.get(), r, fBCD, true))
        {
            f = std::make_shared<const TFormaDataSet>(definicoesDoResultado(r, fBCD));
            if (guardada)
                guardada->guardar(f);
        }
    }
    definirCampos(f);
    limparLinhas();
    const std::vector<TFieldDef>& defs = f->definicoes();
    const pg_result* res = r.get();
    const int nc = r.colunas();
    const int nl = r.linhas();
    reservarLinhas(static_cast<size_t>(nl));
    for (int l = 0; l < nl; ++l)
    {
        for (int c = 0; c < nc; ++c)
        {
            const TFieldDef& d = defs[static_cast<size_t>(c)];
            adicionarValor(PQgetisnull(res, l, c)
                               ? Variant::Null()
                               : LerValorPg(PQgetvalue(res, l, c), PQgetlength(res, l, c), d.oid, d.tipo));
        }
        fecharLinha();
    }
}

int64_t TADOQuery::ExecSQL()
{
    TConexaoLease lease = obterConexao();
    TVinculo v;
    vincularParametros(pg(), fParams, v);
    fAfetadas = lease->executar(pg().sql, v.n(), v.ponteiros(), v.tipos.data()).afetadas();
    return fAfetadas;
}

TPgOid TADOQuery::oidTabela(TADOConnection& c)
{
    if (!fOidTabela)
    {
        const char* v[] = {fAlvo->tabela.c_str()};
        const TPgResult r = c.executar("select coalesce(to_regclass($1)::oid, 0)", 1, v);
        fOidTabela = r.linhas() ? static_cast<TPgOid>(std::stoul(r.valor(0, 0))) : 0;
    }
    return *fOidTabela;
}

void TADOQuery::verificarValoresRecusados()
{
    for (int campo : camposModificados())
    {
        const TFieldDef& d = Fields(campo).definicao();
        const std::string motivo = recusa(d, bufferEdicao()[static_cast<size_t>(campo)]);
        if (motivo.empty())
            continue;
        // The save stops at the first refused field; the file keeps the one line of the last save that met one.
        const std::string linha = "Campo " + d.nome + ". Erro: " + motivo;
        std::ofstream(ARQUIVO_ERRO_CAMPO, std::ios::trunc) << linha << '\n';
        throw EDatabaseError(motivo, "22001", d.nome);
    }
}

void TADOQuery::copiarRetorno(const TPgResult& r)
{
    if (r.linhas() == 0)
        return;
    auto& buffer = bufferEdicao();
    for (int c = 0; c < r.colunas(); ++c)
        if (TField* f = FindField(r.nomeColuna(c)))
            buffer[static_cast<size_t>(f->Index())] =
                r.nulo(0, c) ? Variant::Null()
                             : LerValorPg(r.valor(0, c), r.tamanho(0, c), r.tipoColuna(c), f->DataType());
}

void TADOQuery::gravarRegistro()
{
    if (!fAlvo)
        resolverTabelaAtualizacao();
    if (!fAlvo)
        throw EDatabaseError("Não foi possível determinar a tabela de atualização da consulta");
    verificarValoresRecusados();

    TConexaoLease lease = obterConexao();
    const TPgOid oid = oidTabela(*lease);
    // Only the columns that came from the target table are written; expressions and joined columns are not.
    auto daTabela = [&](const TField& f) { return oid == 0 || f.definicao().tabelaOid == oid; };

    const bool insercao = State() == TDataSetState::dsInsert;
    bool outraLinhaGuarda = false;
    if (!insercao && fAdiar && adiarAtualizacao(oid, outraLinhaGuarda))
        return;
    // A row written at once takes back what the table answers for every column: its kept changes go first, and so do
    // those another stored row of the same key kept, which would otherwise be written over this one later.
    if (!insercao && (outraLinhaGuarda || fPendentes.count(linhaCorrente())))
        gravarPendentes(*lease);
    TVinculo v;
    std::string colunas, marcas, sets;
    for (int campo : camposModificados())
    {
        TField& f = Fields(campo);
        if (!daTabela(f))
            continue;
        const Variant& valor = bufferEdicao()[static_cast<size_t>(campo)];
        const bool bytea = f.definicao().oid == PgOid::Bytea;
        if (insercao)
        {
            if (valor.isNullOrEmpty())
                continue;
            colunas += (colunas.empty() ? "" : ", ") + QuotedIdent(f.FieldName());
            marcas += (marcas.empty() ? "" : ", ") + v.add(valor, bytea);
        }
        else
            sets += (sets.empty() ? "" : ", ") + QuotedIdent(f.FieldName()) + " = " + v.add(valor, bytea);
    }

    std::string sql;
    if (insercao)
        sql = colunas.empty()
                  ? "INSERT INTO " + fAlvo->tabela + " DEFAULT VALUES RETURNING *"
                  : "INSERT INTO " + fAlvo->tabela + " (" + colunas + ") VALUES (" + marcas + ") RETURNING *";
    else
    {
        if (sets.empty())
            return;
        const std::string onde = condicaoChaves(*this, *fAlvo, v);
        sql = "UPDATE " + fAlvo->tabela + " SET " + sets + " WHERE " + onde + " RETURNING *";
    }
    const TPgResult r = lease->executar(sql, v.n(), v.ponteiros(), v.tipos.data());
    if (!insercao && r.linhas() == 0)
        throw EDatabaseError("Registro não localizado para atualização. Ele pode ter sido alterado ou excluído desde "
                             "a última leitura.");
    copiarRetorno(r);
}

void TADOQuery::excluirRegistro()
{
    if (!fAlvo)
        resolverTabelaAtualizacao();
    if (!fAlvo)
        throw EDatabaseError("Não foi possível determinar a tabela de atualização da consulta");
    if (const auto it = fPendentes.find(linhaCorrente()); it != fPendentes.end())
    {
        fChavesPendentes.erase(it->second.chave);
        fPendentes.erase(it);
    }
    TConexaoLease lease = obterConexao();
    TVinculo v;
    const std::string onde = condicaoChaves(*this, *fAlvo, v);
    if (lease->executar("DELETE FROM " + fAlvo->tabela + " WHERE " + onde, v.n(), v.ponteiros(), v.tipos.data())
            .afetadas() == 0)
        throw EDatabaseError("Registro não localizado para exclusão. Ele pode ter sido alterado ou excluído desde a "
                             "última leitura.");
}

bool TADOQuery::adiarAtualizacao(TPgOid oidTabela, bool& outraLinhaGuarda)
{
    const std::vector<std::string> nomesChave = colunasChave(*fAlvo);
    std::vector<int> chaves;
    std::string chave;
    for (const auto& nome : nomesChave)
    {
        TField* f = FindField(nome);
        if (!f || tipoDoArray(f->definicao().oid).empty())
            return false;
        std::string texto;
        if (!EscreverValorPg(valorOriginal(f->Index()), texto))
            return false;
        chaves.push_back(f->Index());
        chave += texto + '\x1f';
    }
    std::vector<std::pair<int, Variant>> respostas;
    for (int campo : camposModificados())
    {
        const TFieldDef& d = Fields(campo).definicao();
        if (oidTabela != 0 && d.tabelaOid != oidTabela)
            continue;
        if (std::find(chaves.begin(), chaves.end(), campo) != chaves.end())
            return false;
        std::optional<Variant> resposta = respostaDaColuna(bufferEdicao()[static_cast<size_t>(campo)], d);
        if (!resposta)
            return false;
        respostas.emplace_back(campo, std::move(*resposta));
    }
    if (respostas.empty())
        return true;
    const size_t linha = linhaCorrente();
    auto it = fPendentes.find(linha);
    if (it == fPendentes.end())
    {
        // Two stored rows of one key would meet the same table row in one statement; the second goes at once.
        if (!fChavesPendentes.insert(chave).second)
        {
            outraLinhaGuarda = true;
            return false;
        }
        it = fPendentes.emplace(linha, TPendente{{}, chave}).first;
    }
    for (auto& [campo, valor] : respostas)
    {
        bufferEdicao()[static_cast<size_t>(campo)] = std::move(valor);
        if (std::find(it->second.campos.begin(), it->second.campos.end(), campo) == it->second.campos.end())
            it->second.campos.push_back(campo);
    }
    return true;
}

void TADOQuery::gravarPendentes()
{
    if (fPendentes.empty())
        return;
    TConexaoLease lease = obterConexao();
    gravarPendentes(*lease);
}

void TADOQuery::gravarPendentes(TADOConnection& c)
{
    if (fPendentes.empty())
        return;
    // Taken out first: a failed write leaves nothing to be written again by a later call.
    const std::map<size_t, TPendente> pendentes = std::exchange(fPendentes, {});
    fChavesPendentes.clear();

    std::vector<int> colunas;
    for (const auto& [linha, p] : pendentes)
        colunas.insert(colunas.end(), p.campos.begin(), p.campos.end());
    std::sort(colunas.begin(), colunas.end());
    colunas.erase(std::unique(colunas.begin(), colunas.end()), colunas.end());
    std::vector<int> chaves;
    for (const auto& nome : colunasChave(*fAlvo))
        chaves.push_back(FieldByName(nome).Index());

    // One array per key column, and per changed column one of flags (changed in that row) and one of values.
    std::vector<std::string> arrays(chaves.size() + 2 * colunas.size(), "{");
    for (const auto& [linha, p] : pendentes)
    {
        const Variant* valores = valoresDaLinha(linha);
        for (size_t k = 0; k < chaves.size(); ++k)
            adicionarElemento(arrays[k], valores[chaves[k]]);
        for (size_t k = 0; k < colunas.size(); ++k)
        {
            const bool mudou = std::find(p.campos.begin(), p.campos.end(), colunas[k]) != p.campos.end();
            std::string& flags = arrays[chaves.size() + 2 * k];
            flags += flags.size() > 1 ? ",t" : "t";
            if (!mudou)
                flags.back() = 'f';
            adicionarElemento(arrays[chaves.size() + 2 * k + 1], mudou ? valores[colunas[k]] : Variant::Null());
        }
    }
    std::string sets, fontes, nomes, onde;
    int parametro = 0;
    const auto fonte = [&](const std::string& tipo, const std::string& nome) {
        fontes += (fontes.empty() ? "$" : ", $") + std::to_string(++parametro) + "::" + tipo;
        nomes += (nomes.empty() ? "" : ", ") + nome;
    };
    for (size_t k = 0; k < chaves.size(); ++k)
    {
        const TField& f = Fields(chaves[k]);
        fonte(tipoDoArray(f.definicao().oid), "k" + std::to_string(k));
        onde += (onde.empty() ? "t." : " AND t.") + QuotedIdent(f.FieldName()) + " = u.k" + std::to_string(k);
    }
    for (size_t k = 0; k < colunas.size(); ++k)
    {
        const TField& f = Fields(colunas[k]);
        const std::string n = std::to_string(k);
        fonte("boolean[]", "m" + n);
        fonte(tipoDoArray(f.definicao().oid), "v" + n);
        sets += (sets.empty() ? "" : ", ") + QuotedIdent(f.FieldName()) + " = CASE WHEN u.m" + n + " THEN u.v" + n +
                " ELSE t." + QuotedIdent(f.FieldName()) + " END";
    }
    for (std::string& a : arrays)
        a += '}';
    std::vector<const char*> valores;
    for (const std::string& a : arrays)
        valores.push_back(a.c_str());
    const std::string sql = "UPDATE " + fAlvo->tabela + " AS t SET " + sets + " FROM unnest(" + fontes + ") AS u(" +
                            nomes + ") WHERE " + onde;
    if (c.executar(sql, static_cast<int>(valores.size()), valores.data()).afetadas() !=
        static_cast<int64_t>(pendentes.size()))
        throw EDatabaseError("Registro não localizado para atualização. Ele pode ter sido alterado ou excluído desde "
                             "a última leitura.");
}

void TADOQuery::descartarPendentes()
{
    fPendentes.clear();
    fChavesPendentes.clear();
}

// ---- TADOStoredProc -------------------------------------------------------------------------------------------------

void TADOStoredProc::ExecProc()
{
    if (!fConexao)
        throw EDatabaseError("Conexão não informada para o procedimento " + fNome);
    // The name is the program's own text (package and procedure), never outside input; still, only a qualified
    // identifier may reach the statement.
    for (char c : fNome)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$'))
            throw EDatabaseError("Nome de procedimento inválido: " + fNome);
    TVinculo v;
    std::string args;
    for (const TParam& p : fParams)
    {
        if (p.Direction() == TParamDirection::pdReturnValue)
            continue;
        args += args.empty() ? "" : ", ";
        args += p.Direction() == TParamDirection::pdOutput ? std::string("NULL") : v.add(p.Value());
    }
    const TPgResult r = fConexao->executar("CALL " + fNome + "(" + args + ")", v.n(), v.ponteiros(), v.tipos.data());
    if (r.linhas() == 0)
        return;
    // The call's row holds the output parameters in the procedure's order; they are matched by position, as the
    // parameters were always bound.
    int c = 0;
    for (TParam& p : fParams)
    {
        if (p.Direction() == TParamDirection::pdInput || p.Direction() == TParamDirection::pdReturnValue)
            continue;
        if (c >= r.colunas())
            break;
        const TFieldType tipo =
            p.DataType() == TFieldType::ftUnknown ? TipoDoCampo(r.tipoColuna(c), true) : p.DataType();
        p.setValue(r.nulo(0, c) ? Variant::Null() : LerValorPg(r.valor(0, c), r.tamanho(0, c), r.tipoColuna(c), tipo));
        ++c;
    }
}
