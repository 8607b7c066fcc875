// The data layer as a whole against a plain libpq model: random sequences of a query's operations (open, locate,
// move, edit and post, append, delete, close, kept updates written), single statements and statements sent together,
// a table change between two prepared runs (from the session itself or from another) and a connection the server ends
// mid-sequence, run side by side on a table of generated rows. The data layer prepares what it runs often, keeps
// posts of a deferring query in memory and reads batches in one round trip; the model runs every statement plainly
// and writes every post at once. Both must answer the same and leave the same rows.
//
// Each sequence has its seed; a failure prints it with the operations that led there. QX_SEMENTE=S runs from seed S,
// QX_SEQUENCIAS=N runs N sequences (QX_SEMENTE=S QX_SEQUENCIAS=1 replays one failure).
#include "ADOQuery.h"
#include "Formatacao.h"
#include "PgTeste.h"
#include "PgValores.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr int SEQUENCIAS = 200;
constexpr int OPERACOES = 30;
// Enough rows for a query over every group to find its repeated keys through the data set's index.
constexpr int LINHAS = 72;

using TValor = std::optional<std::string>; // a value as text; nothing for NULL
using TLinha = std::vector<TValor>;

// A value as the data layer writes it: empty text is NULL, dates in whole seconds.
TValor textoDoValor(const Variant& v)
{
    std::string t;
    return EscreverValorPg(v, t) ? TValor(t) : std::nullopt;
}

std::string mostrar(const TLinha& l)
{
    std::string s = "(";
    for (const TValor& v : l)
        s += (s.size() > 1 ? ", " : "") + (v ? *v : std::string("null"));
    return s + ")";
}

std::string mostrar(const std::vector<TLinha>& linhas)
{
    std::string s;
    for (const TLinha& l : linhas)
        s += mostrar(l) + " ";
    return s;
}

// One answer of the model: its rows read back through the data layer's value types, so both sides compare in one
// form; or the failure.
struct TResposta
{
    bool ok = false;
    std::string erro;
    std::vector<std::string> colunas;
    std::vector<TLinha> linhas;
    int64_t afetadas = 0;
};

class TModelo
{
public:
    explicit TModelo(PGconn* c) : fConn(c) {}
    TModelo(const TModelo&) = delete;
    TModelo& operator=(const TModelo&) = delete;
    ~TModelo() { PQfinish(fConn); }

    TResposta executar(const std::string& sql, const std::vector<TValor>& valores = {})
    {
        std::vector<const char*> p;
        for (const TValor& v : valores)
            p.push_back(v ? v->c_str() : nullptr);
        PGresult* r =
            PQexecParams(fConn, sql.c_str(), static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
        TResposta resposta;
        const auto st = PQresultStatus(r);
        resposta.ok = st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK;
        if (!resposta.ok)
            resposta.erro = PQresultErrorMessage(r);
        for (int c = 0; c < PQnfields(r); ++c)
            resposta.colunas.push_back(PQfname(r, c));
        for (int l = 0; l < PQntuples(r); ++l)
        {
            TLinha linha;
            for (int c = 0; c < PQnfields(r); ++c)
                linha.push_back(PQgetisnull(r, l, c)
                                    ? std::nullopt
                                    : textoDoValor(LerValorPg(PQgetvalue(r, l, c), PQgetlength(r, l, c), PQftype(r, c),
                                                              TipoDoCampo(PQftype(r, c), true))));
            resposta.linhas.push_back(std::move(linha));
        }
        if (resposta.ok && *PQcmdTuples(r))
            resposta.afetadas = std::stoll(PQcmdTuples(r));
        PQclear(r);
        return resposta;
    }

private:
    PGconn* fConn;
};

// The rows of a data set in its visible order; the cursor is left where it was.
std::vector<TLinha> linhasDoDataSet(TDataSet& d)
{
    std::vector<TLinha> linhas;
    const int atual = d.RecNo();
    for (int k = 1; k <= d.RecordCount(); ++k)
    {
        d.setRecNo(k);
        TLinha l;
        for (int c = 0; c < d.FieldCount(); ++c)
            l.push_back(textoDoValor(d.Fields(c).Value()));
        linhas.push_back(std::move(l));
    }
    d.setRecNo(atual);
    return linhas;
}

// The statements of a sequence's own: the query's, the single reads and writes, and the texts sent together. Written
// with the data layer's ":name" markers; the model gets "$k" ones.
const std::string SQL_CONSULTA = "select i.* from item i cross join generate_series(1, :copias) d "
                                 "where i.grupo = :grupo or :grupo = 0 order by i.id, d";
const std::string SQL_CONSULTA_MODELO = "select i.* from item i cross join generate_series(1, $1::int) d "
                                        "where i.grupo = $2::int or $2::int = 0 order by i.id, d";
struct TLeitura
{
    std::string sql;
    std::string sqlModelo;
};
// Reads by one group. The last names the session's search path: a text that may change the session makes the data
// layer forget what it prepared, in the middle of a batch too.
const std::vector<TLeitura> LEITURAS = {
    {"select count(*), coalesce(sum(qtd), 0) from item where grupo = :grupo",
     "select count(*), coalesce(sum(qtd), 0) from item where grupo = $1::int"},
    {"select id, nome, hora from item where grupo = :grupo order by id",
     "select id, nome, hora from item where grupo = $1::int order by id"},
    {"select max(hora), min(nome) from item where grupo <> :grupo",
     "select max(hora), min(nome) from item where grupo <> $1::int"},
    {"select current_setting('search_path') <> '' as caminho, count(*) from item where grupo = :grupo",
     "select current_setting('search_path') <> '' as caminho, count(*) from item where grupo = $1::int"},
};
const std::string SQL_ESCRITA = "update item set qtd = coalesce(qtd, 0) + 1 where grupo = :grupo";
const std::string SQL_ESCRITA_MODELO = "update item set qtd = coalesce(qtd, 0) + 1 where grupo = $1::int";

// The editable columns, by position in item's row.
enum TColuna
{
    cId = 0,
    cGrupo = 1,
    cNome = 2,
    cQtd = 3,
    cHora = 4
};
const char* const NOMES_COLUNAS[] = {"id", "grupo", "nome", "qtd", "hora"};

class TSequencia
{
public:
    TSequencia(uint32_t semente, TADOConnection& conexao, TADOConnection& admin, TModelo& modelo,
               const std::string& esquema)
        : fSorteio(semente), fConexao(conexao), fAdmin(admin), fModelo(modelo), fTabela(esquema + ".item")
    {
    }

    // Runs the sequence; answers what went wrong, or nothing.
    std::optional<std::string> rodar()
    {
        try
        {
            criarTabelas();
            fConsulta = std::make_unique<TADOQuery>(&fConexao);
            fConsulta->setTabelaAtualizacao({"item", {"id"}, ""});
            // A session the server ends costs the read after it a pause before it connects again: one sequence in
            // ten has one.
            const int matarEm = sortear(0, 9) == 0 ? sortear(1, OPERACOES - 2) : -1;
            bool depoisDeMatar = false;
            abrir(sortear(0, 3), sortear(1, 2), sortear(0, 1) == 1);
            for (int k = 0; k < OPERACOES && !fFalha; ++k)
            {
                if (k == matarEm)
                    depoisDeMatar = matar();
                else if (depoisDeMatar)
                {
                    // The next step reads: a write on a lost session fails by design, a read must not (it runs
                    // again on a new session).
                    if (sortear(0, 2) == 0)
                        abrir(fGrupo, fCopias, fAdiar);
                    else
                        juntas(true);
                    depoisDeMatar = false;
                }
                else
                    operacaoSorteada();
                if (!fFalha)
                    conferirDataSet();
            }
            if (!fFalha)
                fechar();
        }
        catch (const std::exception& e)
        {
            falhar(std::string("exceção inesperada: ") + e.what());
        }
        if (!fFalha)
            return std::nullopt;
        std::string s = *fFalha + "\noperações:";
        for (const std::string& o : fOperacoes)
            s += "\n  " + o;
        return s;
    }

private:
    void operacaoSorteada()
    {
        const int op = sortear(0, 99);
        if (op < 8)
            abrir(sortear(0, 3), sortear(1, 2), sortear(0, 1) == 1);
        else if (op < 18)
            localizar();
        else if (op < 26)
            mover();
        else if (op < 46)
            editar();
        else if (op < 53)
            incluir();
        else if (op < 59)
            excluir();
        else if (op < 65)
            fechar();
        else if (op < 77)
            avulsa();
        else if (op < 87)
            juntas();
        else if (op < 89)
            juntasComRecusada();
        else if (op < 93)
            mudarTabela();
        else
            gravarPendentes();
    }

    int sortear(int a, int b) { return std::uniform_int_distribution<int>(a, b)(fSorteio); }

    void registrar(const std::string& o) { fOperacoes.push_back(o); }
    void falhar(const std::string& motivo)
    {
        if (!fFalha)
            fFalha = motivo;
    }
    void conferir(bool ok, const std::string& motivo)
    {
        if (!ok)
            falhar(motivo);
    }

    // Values as the model binds them and as the data layer's fields take them.
    TValor nomeSorteado()
    {
        static const char* const nomes[] = {"ana", "bia", "caio", "davi", "eva", "fabio", "gil", "helena"};
        switch (sortear(0, 9))
        {
        case 0:
            return std::nullopt;
        case 1:
            return std::string("nome-comprido"); // 13 characters: the column refuses it
        default:
            return std::string(nomes[sortear(0, 7)]) + std::to_string(sortear(0, 9));
        }
    }
    TValor qtdSorteada() { return sortear(0, 8) == 0 ? std::nullopt : TValor(std::to_string(sortear(0, 50))); }
    TValor horaSorteada()
    {
        if (sortear(0, 8) == 0)
            return std::nullopt;
        return TimestampPg(EncodeDateTime(2024, 3, sortear(1, 28), sortear(0, 23), sortear(0, 59), sortear(0, 59)));
    }
    static Variant comoVariant(TColuna coluna, const TValor& v)
    {
        if (!v)
            return Variant::Null();
        if (coluna == cHora)
            return Variant(LerValorPg(v->c_str(), static_cast<int>(v->size()), PgOid::Timestamp, TFieldType::ftDateTime)
                               .asDateTime());
        if (coluna == cNome)
            return Variant(*v);
        return Variant(static_cast<int64_t>(std::stoll(*v)));
    }

    void criarTabelas()
    {
        const auto criar = [](const std::string& tabela) {
            return "create table " + tabela +
                   " (id int primary key, grupo int, nome varchar(12), qtd int, hora timestamp(0))";
        };
        // From another session: the data layer's connection keeps what it prepared on the tables of earlier sequences.
        fAdmin.Execute("drop table if exists " + fTabela + "; " + criar(fTabela));
        fModelo.executar("drop table if exists item");
        const TResposta r = fModelo.executar(criar("item"));
        conferir(r.ok, "o modelo não criou a tabela: " + r.erro);
        // The rows go in one statement on each side.
        std::vector<TValor> valores;
        std::string linhas;
        for (int id = 1; id <= LINHAS; ++id)
        {
            TValor nome = nomeSorteado();
            if (nome && nome->size() > 12)
                nome.reset();
            for (TValor& v :
                 TLinha{std::to_string(id), std::to_string(sortear(1, 3)), nome, qtdSorteada(), horaSorteada()})
                valores.push_back(std::move(v));
            const size_t p = valores.size() - 4;
            linhas += (id > 1 ? ", ($" : "($") + std::to_string(p) + "::int, $" + std::to_string(p + 1) + "::int, $" +
                      std::to_string(p + 2) + ", $" + std::to_string(p + 3) + "::int, $" + std::to_string(p + 4) +
                      "::timestamp)";
        }
        const auto inserir = [&](const std::string& tabela) {
            return "insert into " + tabela + " (id, grupo, nome, qtd, hora) values " + linhas;
        };
        std::vector<const char*> p;
        for (const TValor& v : valores)
            p.push_back(v ? v->c_str() : nullptr);
        fAdmin.executar(inserir(fTabela), static_cast<int>(p.size()), p.data());
        conferir(fModelo.executar(inserir("item"), valores).ok, "o modelo não inseriu as linhas");
        fProximoId = LINHAS + 1;
    }

    // ---- the query and the model's copy of it

    void abrir(int grupo, int copias, bool adiar)
    {
        registrar("abrir grupo=" + std::to_string(grupo) + " copias=" + std::to_string(copias) +
                  (adiar ? " adiando" : ""));
        fConsulta->setSQL(SQL_CONSULTA); // closes, writing what was kept
        fConsulta->ParamByName("copias").setValue(Variant(copias));
        fConsulta->ParamByName("grupo").setValue(Variant(grupo));
        fConsulta->setAtualizacoesAdiadas(adiar);
        fConsulta->Open();
        const TResposta r = fModelo.executar(SQL_CONSULTA_MODELO, {std::to_string(copias), std::to_string(grupo)});
        conferir(r.ok, "o modelo não abriu a consulta: " + r.erro);
        fAberta = true;
        fGrupo = grupo;
        fCopias = copias;
        fAdiar = adiar;
        fLinhas = r.linhas;
        fColunas = r.colunas;
        fGuardadas.clear();
        fLinhaArmazenada.clear();
        for (size_t k = 0; k < fLinhas.size(); ++k)
            fLinhaArmazenada.push_back(k);
        fArmazenadas = fLinhas.size();
        fPos = 0;
    }

    void fechar()
    {
        registrar("fechar");
        fConsulta->Close();
        fAberta = false;
        fGuardadas.clear();
        conferirTabelas();
    }

    void gravarPendentes()
    {
        registrar("gravar pendentes");
        fConsulta->gravarPendentes();
        fGuardadas.clear();
        conferirTabelas();
    }

    void localizar()
    {
        if (!fAberta)
            return;
        const TColuna coluna = std::vector<TColuna>{cId, cNome, cQtd}[static_cast<size_t>(sortear(0, 2))];
        TValor valor;
        if (!fLinhas.empty() && sortear(0, 3) > 0)
            valor = fLinhas[static_cast<size_t>(sortear(0, static_cast<int>(fLinhas.size()) - 1))][coluna];
        else
            valor = coluna == cNome ? nomeSorteado() : TValor(std::to_string(sortear(0, 60)));
        if (!valor)
            return;
        registrar(std::string("localizar ") + NOMES_COLUNAS[coluna] + "=" + *valor);
        const bool achou = fConsulta->Locate(NOMES_COLUNAS[coluna], comoVariant(coluna, valor));
        size_t k = 0;
        while (k < fLinhas.size() && fLinhas[k][coluna] != valor)
            ++k;
        conferir(achou == (k < fLinhas.size()), "Locate respondeu " + std::to_string(achou));
        if (k < fLinhas.size())
            fPos = k;
    }

    void mover()
    {
        if (!fAberta)
            return;
        if (sortear(0, 2) == 0)
        {
            registrar("primeiro");
            fConsulta->First();
            fPos = 0;
            return;
        }
        registrar("próximo");
        fConsulta->Next();
        if (fPos + 1 < fLinhas.size())
            ++fPos;
    }

    // The key of a stored row of the query.
    const TValor& chave(size_t armazenada) const
    {
        for (size_t k = 0; k < fLinhas.size(); ++k)
            if (fLinhaArmazenada[k] == armazenada)
                return fLinhas[k][cId];
        static const TValor nenhuma;
        return nenhuma;
    }

    void editar()
    {
        if (!fAberta || fLinhas.empty())
            return;
        std::vector<std::pair<TColuna, TValor>> mudancas;
        for (const TColuna c : {cNome, cQtd, cHora})
            if (sortear(0, 1) == 1)
                mudancas.emplace_back(c, c == cNome ? nomeSorteado() : c == cQtd ? qtdSorteada() : horaSorteada());
        if (mudancas.empty())
            mudancas.emplace_back(cQtd, qtdSorteada());
        std::string descricao = "editar id=" + fLinhas[fPos][cId].value_or("null");
        for (const auto& [c, v] : mudancas)
            descricao += std::string(" ") + NOMES_COLUNAS[c] + "=" + v.value_or("null");
        registrar(descricao);

        bool falhou = false;
        fConsulta->Edit();
        for (const auto& [c, v] : mudancas)
            fConsulta->FieldByName(NOMES_COLUNAS[c]).setValue(comoVariant(c, v));
        try
        {
            fConsulta->Post();
        }
        catch (const EDatabaseError&)
        {
            falhou = true;
            fConsulta->Cancel();
        }

        // The model writes at once.
        std::string sets;
        std::vector<TValor> valores;
        for (const auto& [c, v] : mudancas)
        {
            valores.push_back(v);
            sets +=
                (sets.empty() ? "" : ", ") + std::string(NOMES_COLUNAS[c]) + " = $" + std::to_string(valores.size());
        }
        valores.push_back(fLinhas[fPos][cId]);
        const TResposta r = fModelo.executar("update item set " + sets + " where id = $" +
                                                 std::to_string(valores.size()) + "::int returning *",
                                             valores);
        const bool modeloFalhou = !r.ok || r.linhas.size() != 1;
        conferir(falhou == modeloFalhou, std::string("a gravação ") + (falhou ? "falhou" : "passou") + " e no modelo " +
                                             (modeloFalhou ? "falhou: " + r.erro : "passou"));
        if (modeloFalhou)
            return;
        // What the row shows afterwards: a post written at once reads the table's row back; a kept one shows what
        // was typed. A deferring query keeps a post unless another stored row of the same key has kept changes,
        // which then go to the table first and this post at once.
        const size_t armazenada = fLinhaArmazenada[fPos];
        bool outraGuarda = false;
        for (size_t g : fGuardadas)
            outraGuarda = outraGuarda || (g != armazenada && chave(g) == fLinhas[fPos][cId]);
        if (fAdiar && !outraGuarda)
        {
            for (const auto& [c, v] : mudancas)
                fLinhas[fPos][c] = v;
            fGuardadas.insert(armazenada);
        }
        else
        {
            if (outraGuarda)
                fGuardadas.clear();
            fLinhas[fPos] = r.linhas[0];
        }
        // A query that reads a row twice is edited on both copies now and then, in either order.
        if (fCopias > 1 && sortear(0, 1) == 1)
            editarOutraCopia();
    }

    void editarOutraCopia()
    {
        for (size_t k = 0; k < fLinhas.size(); ++k)
            if (k != fPos && fLinhas[k][cId] == fLinhas[fPos][cId])
            {
                registrar("para a linha " + std::to_string(k + 1));
                if (k == fPos + 1)
                    fConsulta->Next();
                else if (k + 1 == fPos)
                    fConsulta->Prior();
                else
                    fConsulta->setRecNo(static_cast<int>(k) + 1);
                fPos = k;
                editar();
                return;
            }
    }

    void incluir()
    {
        if (!fAberta)
            return;
        const TLinha nova{std::to_string(fProximoId++), std::to_string(sortear(1, 3)), nomeSorteado(), qtdSorteada(),
                          horaSorteada()};
        registrar("incluir " + mostrar(nova));
        bool falhou = false;
        fConsulta->Append();
        for (const TColuna c : {cId, cGrupo, cNome, cQtd, cHora})
            fConsulta->FieldByName(NOMES_COLUNAS[c]).setValue(comoVariant(c, nova[c]));
        try
        {
            fConsulta->Post();
        }
        catch (const EDatabaseError&)
        {
            falhou = true;
            fConsulta->Cancel();
        }
        const TResposta r = fModelo.executar(
            "insert into item (id, grupo, nome, qtd, hora) values ($1, $2, $3, $4, $5) returning *", nova);
        conferir(falhou == !r.ok, std::string("a inclusão ") + (falhou ? "falhou" : "passou") + " e no modelo " +
                                      (r.ok ? "passou" : "falhou: " + r.erro));
        if (!r.ok)
            return;
        fLinhas.push_back(r.linhas[0]);
        fLinhaArmazenada.push_back(fArmazenadas++); // a deleted row keeps its stored place
        fPos = fLinhas.size() - 1;
    }

    // Only on a query without copies: a copy left in the data set would keep a change for a row no longer there.
    void excluir()
    {
        if (!fAberta || fLinhas.empty() || fCopias > 1)
            return;
        registrar("excluir id=" + fLinhas[fPos][cId].value_or("null"));
        fConsulta->Delete();
        const TResposta r = fModelo.executar("delete from item where id = $1::int", {fLinhas[fPos][cId]});
        conferir(r.ok && r.afetadas == 1, "o modelo não excluiu: " + r.erro);
        fGuardadas.erase(fLinhaArmazenada[fPos]);
        fLinhas.erase(fLinhas.begin() + static_cast<long>(fPos));
        fLinhaArmazenada.erase(fLinhaArmazenada.begin() + static_cast<long>(fPos));
        if (fPos >= fLinhas.size() && fPos > 0)
            --fPos;
    }

    // ---- statements beside the query. The query's kept changes go first: a statement reads or writes the table,
    // and kept changes are for a data set edited before anyone reads the table again.

    void escreverGuardadas()
    {
        if (fConsulta->linhasPendentes() == 0)
            return;
        fConsulta->gravarPendentes();
        fGuardadas.clear();
    }

    void avulsa()
    {
        escreverGuardadas();
        const int grupo = sortear(1, 3);
        if (sortear(0, 3) == 0)
        {
            registrar("escrita avulsa grupo=" + std::to_string(grupo));
            TADOQuery q(&fConexao);
            q.setSQL(SQL_ESCRITA);
            q.ParamByName("grupo").setValue(Variant(grupo));
            const int64_t afetadas = q.ExecSQL();
            const TResposta r = fModelo.executar(SQL_ESCRITA_MODELO, {std::to_string(grupo)});
            conferir(r.ok && r.afetadas == afetadas, "a escrita avulsa afetou " + std::to_string(afetadas) +
                                                         " linhas e no modelo " + std::to_string(r.afetadas));
            conferirTabelas();
            return;
        }
        const TLeitura& l = LEITURAS[static_cast<size_t>(sortear(0, static_cast<int>(LEITURAS.size()) - 1))];
        registrar("leitura avulsa grupo=" + std::to_string(grupo) + ": " + l.sql);
        TADOQuery q(&fConexao);
        q.setSQL(l.sql);
        q.ParamByName("grupo").setValue(Variant(grupo));
        q.Open();
        conferirResposta(q, fModelo.executar(l.sqlModelo, {std::to_string(grupo)}), "a leitura avulsa");
    }

    // Reads sent together in one round trip, as a page opens its queries.
    void juntas(bool depoisDeMatar = false)
    {
        escreverGuardadas();
        std::vector<std::unique_ptr<TADOQuery>> consultas;
        std::vector<TADOQuery*> lista;
        std::vector<std::pair<const TLeitura*, int>> leituras;
        std::string descricao = "juntas:";
        for (int k = sortear(2, 4); k > 0; --k)
        {
            const TLeitura& l = LEITURAS[static_cast<size_t>(sortear(0, static_cast<int>(LEITURAS.size()) - 1))];
            const int grupo = sortear(1, 3);
            auto q = std::make_unique<TADOQuery>(&fConexao);
            q->setSQL(l.sql);
            q->ParamByName("grupo").setValue(Variant(grupo));
            lista.push_back(q.get());
            consultas.push_back(std::move(q));
            leituras.emplace_back(&l, grupo);
            descricao += " [" + l.sql + " grupo=" + std::to_string(grupo) + "]";
        }
        registrar(descricao);
        int enviadas = 0;
        // A closed connection opens again at its first statement: the reads then go one by one.
        const bool conectada = fConexao.Connected();
        fConexao.setObservador([&](const std::string&, int, const char* const*) { ++enviadas; });
        TADOQuery::abrirJuntas(fConexao, lista);
        fConexao.setObservador(nullptr);
        // Reads that all go well go once each: a read run again alone means the batch failed. After the server ended
        // the session the batch fails by design and each read runs again on a new one.
        if (conectada && !depoisDeMatar)
            conferir(enviadas == static_cast<int>(lista.size()), std::to_string(lista.size()) +
                                                                     " leituras juntas chegaram ao servidor em " +
                                                                     std::to_string(enviadas) + " instruções");
        for (size_t k = 0; k < lista.size() && !fFalha; ++k)
            conferirResposta(*lista[k],
                             fModelo.executar(leituras[k].first->sqlModelo, {std::to_string(leituras[k].second)}),
                             "a leitura " + std::to_string(k + 1) + " das juntas");
    }

    // Statements sent together where the client library refuses the last (more values than the protocol carries)
    // after the others already went into the pipeline: the call fails, and the connection must serve what follows.
    void juntasComRecusada()
    {
        escreverGuardadas();
        registrar("juntas com uma instrução que não se envia");
        static const std::string lida = "select count(*) from item";
        // Names the search path, so that the data layer never prepares it (preparing would refuse it first).
        static const std::string recusada =
            "select count(*) from item where current_setting('search_path') <> '' and $65536::int is null";
        static const std::vector<const char*> nulos(65536, nullptr);
        const std::vector<TADOConnection::TInstrucaoJunta> instrucoes{{&lida, 0, nullptr, nullptr, false},
                                                                      {&recusada, 65536, nulos.data(), nullptr, false}};
        bool falhou = false;
        try
        {
            fConexao.executarJuntas(instrucoes);
        }
        catch (const EDatabaseError&)
        {
            falhou = true;
        }
        conferir(falhou, "as instruções juntas passaram com uma que não se envia");
    }

    // A column added or dropped between two runs of statements the session has prepared: from the session itself, or
    // from another, which the session learns of only when a prepared statement's result no longer fits. An open query
    // is opened again on the new row shape.
    void mudarTabela()
    {
        escreverGuardadas();
        std::string mudanca;
        if (fColunaExtra > 0 && sortear(0, 1) == 0)
            mudanca = " drop column x" + std::to_string(fColunaExtra--);
        else
        {
            ++fColunaExtra;
            mudanca = " add column x" + std::to_string(fColunaExtra) + " int default " + std::to_string(fColunaExtra);
        }
        const bool propria = sortear(0, 1) == 0;
        registrar("alter table item" + mudanca + (propria ? " (pela própria sessão)" : " (por outra sessão)"));
        if (propria)
            fConexao.Execute("alter table item" + mudanca);
        else
            fAdmin.Execute("alter table " + fTabela + mudanca);
        conferir(fModelo.executar("alter table item" + mudanca).ok, "o modelo não mudou a tabela");
        if (fAberta)
            abrir(fGrupo, fCopias, fAdiar);
    }

    // The server ends the data layer's session; kept changes go first, since a write on a lost session fails by
    // design. Waits until the backend is gone.
    bool matar()
    {
        escreverGuardadas();
        const int pid = fConexao.backendPid();
        if (pid == 0)
            return false;
        registrar("o servidor encerra a sessão");
        const std::string p = std::to_string(pid);
        const char* v[] = {p.c_str()};
        const TPgResult r = fAdmin.executar("select pg_terminate_backend($1::int, 60000)", 1, v);
        conferir(r.linhas() == 1 && std::string(r.valor(0, 0)) == "t", "a sessão não foi encerrada");
        return true;
    }

    // ---- comparisons

    void conferirResposta(TADOQuery& q, const TResposta& r, const std::string& o)
    {
        if (!r.ok)
        {
            falhar(o + " falhou no modelo: " + r.erro);
            return;
        }
        const std::vector<TLinha> nossas = linhasDoDataSet(q);
        conferir(nossas == r.linhas, o + " respondeu " + mostrar(nossas) + "; o modelo, " + mostrar(r.linhas));
    }

    void conferirDataSet()
    {
        if (!fAberta || fFalha)
            return;
        conferir(fConsulta->FieldCount() == static_cast<int>(fColunas.size()),
                 "a consulta tem " + std::to_string(fConsulta->FieldCount()) + " colunas; o modelo, " +
                     std::to_string(fColunas.size()));
        const std::vector<TLinha> nossas = linhasDoDataSet(*fConsulta);
        conferir(nossas == fLinhas, "a consulta mostra " + mostrar(nossas) + "; o modelo, " + mostrar(fLinhas));
        if (!fLinhas.empty())
            conferir(fConsulta->RecNo() == static_cast<int>(fPos) + 1,
                     "a consulta está na linha " + std::to_string(fConsulta->RecNo()) + "; o modelo, na " +
                         std::to_string(fPos + 1));
    }

    // The tables, when the query keeps nothing (the model wrote every post at once).
    void conferirTabelas()
    {
        if (fFalha || fConsulta->linhasPendentes() > 0)
            return;
        const TPgResult nossa = fAdmin.executar("select * from " + fTabela + " order by id");
        std::vector<TLinha> linhas;
        for (int l = 0; l < nossa.linhas(); ++l)
        {
            TLinha linha;
            for (int c = 0; c < nossa.colunas(); ++c)
                linha.push_back(nossa.nulo(l, c) ? std::nullopt
                                                 : textoDoValor(LerValorPg(nossa.valor(l, c), nossa.tamanho(l, c),
                                                                           nossa.tipoColuna(c),
                                                                           TipoDoCampo(nossa.tipoColuna(c), true))));
            linhas.push_back(std::move(linha));
        }
        const TResposta modelo = fModelo.executar("select * from item order by id");
        conferir(linhas == modelo.linhas,
                 "a tabela tem " + mostrar(linhas) + "; a do modelo, " + mostrar(modelo.linhas));
    }

    std::mt19937 fSorteio;
    TADOConnection& fConexao;
    TADOConnection& fAdmin;
    TModelo& fModelo;
    std::string fTabela; // the data layer's table, as another session names it
    std::unique_ptr<TADOQuery> fConsulta;
    std::vector<std::string> fOperacoes;
    std::optional<std::string> fFalha;
    int fProximoId = 0;
    int fColunaExtra = 0;

    // The model's copy of the query: its rows in visible order, the data set's stored row of each, the cursor and the
    // stored rows whose posts the data layer keeps.
    bool fAberta = false;
    int fGrupo = 0;
    int fCopias = 1;
    bool fAdiar = false;
    std::vector<std::string> fColunas;
    std::vector<TLinha> fLinhas;
    std::vector<size_t> fLinhaArmazenada;
    size_t fArmazenadas = 0;
    size_t fPos = 0;
    std::set<size_t> fGuardadas;
};

class DiferencialDadosDb : public PgTeste
{
protected:
    void SetUp() override
    {
        PgTeste::SetUp();
        if (HasFatalFailure())
            return;
        esquemaModelo = esquema + "_modelo";
        admin->Execute("create schema " + esquemaModelo);
    }
    void TearDown() override
    {
        if (admin && !esquemaModelo.empty())
            admin->Execute("drop schema if exists " + esquemaModelo + " cascade");
        PgTeste::TearDown();
    }

    std::unique_ptr<TModelo> conectarModelo()
    {
        const TParametrosConexao p = parametros(esquemaModelo);
        const char* chaves[] = {"host", "port", "dbname", "user", nullptr};
        const char* valores[] = {p.servidor.empty() ? nullptr : p.servidor.c_str(),
                                 p.porta.empty() ? nullptr : p.porta.c_str(), p.database.c_str(), p.usuario.c_str(),
                                 nullptr};
        PGconn* c = PQconnectdbParams(chaves, valores, 0);
        if (PQstatus(c) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(c));
        PQsetNoticeProcessor(
            c, [](void*, const char*) {}, nullptr);
        PQclear(PQexec(c, ("set search_path to " + esquemaModelo +
                           ", public; set TimeZone to 'America/Sao_Paulo'; set DateStyle to ISO")
                              .c_str()));
        return std::make_unique<TModelo>(c);
    }

    std::string esquemaModelo;
};

} // namespace

TEST_F(DiferencialDadosDb, SequenciasSorteadasDeixamAsMesmasLinhasERespostasQueOModelo)
{
    const std::string texto = variavelAmbiente("QX_SEMENTE");
    const uint32_t base = texto.empty() ? std::random_device{}() : static_cast<uint32_t>(std::stoul(texto));
    const std::string qtd = variavelAmbiente("QX_SEQUENCIAS");
    const int sequencias = qtd.empty() ? SEQUENCIAS : std::stoi(qtd);
    auto conexao = conectar();
    auto modelo = conectarModelo();
    for (int k = 0; k < sequencias; ++k)
    {
        const uint32_t semente = base + static_cast<uint32_t>(k);
        TSequencia sequencia(semente, *conexao, *admin, *modelo, esquema);
        if (const auto falha = sequencia.rodar())
        {
            ADD_FAILURE() << "semente " << semente << " (QX_SEMENTE=" << semente
                          << " QX_SEQUENCIAS=1 repete esta sequência): " << *falha;
            return;
        }
    }
}
