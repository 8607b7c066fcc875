/*
 * Holds new rows back in memory and writes them to the table together. A post passes through
 * gravarRegistro, which decides whether the row can wait, and then depoisDoPost, which notes it in
 * fInsercoes. escreverInsercoes later sends the waiting rows and collects the table's answer in
 * fRetornos, and aplicarRetornos puts that answer into the rows once the dataset is browsing.
 * Waiting rows, answers, deletions and the per-person index all refer to rows by stored line,
 * which recNoDaLinha turns into a record number.
 */
#include "uEspelhoCalculo.h"

#include "ADOConnection.h"
#include "DataSet.h"
#include "ValoresGuardados.h"

#include <algorithm>
#include <cctype>

TEspelhoCalculo::TEspelhoCalculo()
{
    AfterPost.add([this](TDataSet&) { depoisDoPost(); });
}

TPgOid TEspelhoCalculo::oidTabela(TADOConnection& c)
{
    // Asked once and then kept. A name the server cannot resolve gives 0, and guardarInsercao then
    // skips its check that a column belongs to the table. The update table must already be
    // resolved here.
    if (!fOid)
    {
        const char* v[] = {tabelaAtualizacao()->tabela.c_str()};
        const TPgResult r = c.executar("select coalesce(to_regclass($1)::oid, 0)", 1, v);
        fOid = r.linhas() ? static_cast<TPgOid>(std::stoul(r.valor(0, 0))) : 0;
    }
    return *fOid;
}

bool TEspelhoCalculo::temPadrao(TADOConnection& c, const std::string& coluna)
{
    if (!fColunasComPadrao)
    {
        const std::string oid = std::to_string(oidTabela(c));
        const char* v[] = {oid.c_str()};
        const TPgResult r = c.executar("select lower(attname) from pg_attribute where attrelid = $1::oid and "
                                       "attnum > 0 and not attisdropped and ( atthasdef or attidentity <> '' or "
                                       "attgenerated <> '' )",
                                       1, v);
        // Filled even when no column qualifies, so an empty answer is remembered too and the query
        // is not repeated.
        fColunasComPadrao.emplace();
        for (int i = 0; i < r.linhas(); ++i)
            fColunasComPadrao->push_back(r.valor(i, 0));
    }
    std::string nome = coluna;
    for (char& ch : nome)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return std::find(fColunasComPadrao->begin(), fColunasComPadrao->end(), nome) != fColunasComPadrao->end();
}

void TEspelhoCalculo::abrirDados()
{
    // The rows are read again: what the table answered need not be put back.
    escreverInsercoes();
    // These all hold stored lines of the rows being dropped, so they mean nothing for the rows
    // about to be read.
    fInsercoes.clear();
    fRetornos.clear();
    fPorPessoa.clear();
    fExcluidas.clear();
    fIndiceFeito = false;
    TExADOQuery::abrirDados();
}

void TEspelhoCalculo::Close()
{
    try
    {
        escreverInsercoes();
    }
    catch (...)
    {
        // A failed write must still close the dataset before the error goes on; the answers go
        // too, as their rows no longer exist.
        fRetornos.clear();
        TExADOQuery::Close();
        throw;
    }
    fRetornos.clear();
    TExADOQuery::Close();
}

bool TEspelhoCalculo::guardarInsercao(std::vector<int>& campos)
{
    if (!tabelaAtualizacao())
        resolverTabelaAtualizacao();
    if (!tabelaAtualizacao())
        return false;
    TConexaoLease lease = obterConexao();
    const TPgOid oid = oidTabela(*lease);
    // Converted values are gathered here and reach the edit buffer only after every column has
    // passed. A refusal halfway thus leaves the buffer as it was, and the caller can still write
    // the row at once.
    std::vector<std::pair<int, Variant>> respostas;
    for (int campo : camposModificados())
    {
        const TFieldDef& d = Fields(campo).definicao();
        const Variant& valor = bufferEdicao()[static_cast<size_t>(campo)];
        // As the insert written at once: the table's own columns, and of them those given a value; an edit of a kept
        // row that empties a column that fills itself cannot be kept.
        if (oid != 0 && d.tabelaOid != oid)
            continue;
        if (valor.isNullOrEmpty())
        {
            if (State() == TDataSetState::dsEdit && temPadrao(*lease, d.nome))
                return false;
            continue;
        }
        // The rows are sent as one array per column, so a type without an array form cannot wait.
        if (tipoDoArray(d.oid).empty())
            return false;
        std::optional<Variant> resposta = respostaDaColuna(valor, d);
        if (!resposta)
            return false;
        respostas.emplace_back(campo, std::move(*resposta));
    }
    for (auto& [campo, valor] : respostas)
    {
        bufferEdicao()[static_cast<size_t>(campo)] = std::move(valor);
        if (std::find(campos.begin(), campos.end(), campo) == campos.end())
            campos.push_back(campo);
    }
    return true;
}

void TEspelhoCalculo::gravarRegistro()
{
    if (fRegravando)
        return; // what the table answered, put back in memory
    if (State() == TDataSetState::dsInsert)
    {
        fInserindo = true;
        fCamposNovaLinha.clear();
        try
        {
            // A row without any given column is not kept either, since the joint insert needs a
            // column list.
            if (fAdiarInsercoes && guardarInsercao(fCamposNovaLinha) && !fCamposNovaLinha.empty())
            {
                fGuardando = true;
                return;
            }
            // The kept rows go first, so that the identities follow the order of the posts; what the table answered
            // for them is put back after this post.
            escreverInsercoes();
            TExADOQuery::gravarRegistro();
        }
        catch (...)
        {
            fInserindo = fGuardando = false;
            throw;
        }
        return;
    }
    if (const auto it = fInsercoes.find(linhaCorrente()); it != fInsercoes.end())
    {
        // The edit of a row not yet written goes with its insert.
        std::vector<int> campos = it->second;
        // Works on a copy, so a refusal leaves the column list of the waiting insert unchanged.
        if (!guardarInsercao(campos))
            throw EDatabaseError("Alteração de um dia do espelho ainda não gravado com valores que o cálculo não "
                                 "pode guardar.");
        it->second = std::move(campos);
        return;
    }
    TExADOQuery::gravarRegistro();
}

void TEspelhoCalculo::depoisDoPost()
{
    // aplicarRetornos posts rows itself; without this check each of those posts would come back
    // into it.
    if (fRegravando)
        return;
    if (fInserindo)
    {
        fInserindo = false;
        const size_t linha = linhaCorrente();
        if (fGuardando)
            fInsercoes.emplace(linha, std::move(fCamposNovaLinha));
        fGuardando = false;
        if (fIndiceFeito)
            if (TField* pessoa = FindField("idPessoa"); pessoa && !pessoa->IsNull())
                fPorPessoa[pessoa->AsInteger()].push_back(linha);
    }
    aplicarRetornos();
}

void TEspelhoCalculo::excluirRegistro()
{
    const size_t linha = linhaCorrente();
    TField* pessoa = FindField("idPessoa");
    const int64_t idPessoa = pessoa ? pessoa->AsInteger() : 0;
    // A kept insert never reached the table.
    if (!fInsercoes.erase(linha))
        TExADOQuery::excluirRegistro();
    fRetornos.erase(linha);
    // Kept sorted, because recNoDaLinha counts the deletions before a line by binary search.
    fExcluidas.insert(std::lower_bound(fExcluidas.begin(), fExcluidas.end(), linha), linha);
    if (const auto it = fPorPessoa.find(idPessoa); fIndiceFeito && it != fPorPessoa.end())
        std::erase(it->second, linha);
}

int TEspelhoCalculo::recNoDaLinha(size_t linha) const
{
    const auto antes = std::lower_bound(fExcluidas.begin(), fExcluidas.end(), linha) - fExcluidas.begin();
    return static_cast<int>(linha) + 1 - static_cast<int>(antes);
}

std::vector<int> TEspelhoCalculo::recNosDaPessoa(int64_t idPessoa)
{
    std::vector<int> recNos;
    TField& pessoa = FieldByName("idPessoa");
    if (Filtered() || !IndexFieldNames().empty())
    {
        // Rows out of their stored order: each is read.
        const int atual = RecNo();
        for (First(); !Eof(); Next())
            if (pessoa.AsInteger() == idPessoa)
                recNos.push_back(RecNo());
        setRecNo(atual);
        return recNos;
    }
    // Built by one pass over all rows and then kept up to date by posts and deletions. It stores
    // lines rather than record numbers, so a deletion does not shift the remaining entries.
    if (!fIndiceFeito)
    {
        const int atual = RecNo();
        for (First(); !Eof(); Next())
            if (!pessoa.IsNull())
                fPorPessoa[pessoa.AsInteger()].push_back(linhaCorrente());
        setRecNo(atual);
        fIndiceFeito = true;
    }
    if (const auto it = fPorPessoa.find(idPessoa); it != fPorPessoa.end())
        for (const size_t linha : it->second)
            recNos.push_back(recNoDaLinha(linha));
    return recNos;
}

void TEspelhoCalculo::gravarInsercoes()
{
    escreverInsercoes();
    aplicarRetornos();
}

void TEspelhoCalculo::escreverInsercoes()
{
    if (fInsercoes.empty())
        return;
    // Taken out first: a failed write leaves nothing to be written again by a later call.
    const std::map<size_t, std::vector<int>> insercoes = std::exchange(fInsercoes, {});
    TConexaoLease lease = obterConexao();
    TADOConnection& c = *lease;
    std::vector<int> colunas;
    for (const auto& [linha, campos] : insercoes)
        colunas.insert(colunas.end(), campos.begin(), campos.end());
    std::sort(colunas.begin(), colunas.end());
    colunas.erase(std::unique(colunas.begin(), colunas.end()), colunas.end());
    // A row that leaves out a column filling itself cannot send it as null: such rows go in runs of rows that give
    // the same columns, still in the order of the posts.
    bool umaVez = true;
    // One statement is enough when every self-filling column in use is given by all rows.
    // Otherwise, with column 2 filling itself and rows giving {1,2}, {1,2}, {1}, {1,2}, three
    // batches result: the first two rows, the third and the fourth.
    for (int coluna : colunas)
        if (temPadrao(c, Fields(coluna).FieldName()))
            for (const auto& [linha, campos] : insercoes)
                umaVez = umaVez && std::find(campos.begin(), campos.end(), coluna) != campos.end();
    std::vector<std::vector<size_t>> lotes;
    const std::vector<int>* camposDoLote = nullptr;
    for (const auto& [linha, campos] : insercoes)
    {
        if (lotes.empty() || (!umaVez && campos != *camposDoLote))
            lotes.emplace_back();
        lotes.back().push_back(linha);
        camposDoLote = &campos;
    }
    for (const std::vector<size_t>& lote : lotes)
    {
        const std::vector<int>& dados = umaVez ? colunas : insercoes.at(lote.front());
        std::vector<std::string> arrays(dados.size(), "{");
        for (const size_t linha : lote)
        {
            const std::vector<int>& campos = insercoes.at(linha);
            const Variant* valores = valoresDaLinha(linha);
            // Null stands in for a column the row did not give. In a single statement this happens
            // only to columns that do not fill themselves, where leaving them out would store null
            // as well.
            for (size_t k = 0; k < dados.size(); ++k)
                adicionarElemento(arrays[k], std::find(campos.begin(), campos.end(), dados[k]) != campos.end()
                                                 ? valores[dados[k]]
                                                 : Variant::Null());
        }
        std::string nomes, fontes, selecao, apelidos;
        for (size_t k = 0; k < dados.size(); ++k)
        {
            // For columns a and b this builds: insert into the table (a, b) select u.v1, u.v2 from
            // unnest($1, $2) with ordinality as u(v1, v2, n), ordered by u.n. The number of
            // parameters depends on the columns alone, not on the rows.
            const TField& f = Fields(dados[k]);
            const std::string n = std::to_string(k + 1);
            nomes += (k ? ", " : "") + QuotedIdent(f.FieldName());
            fontes += (k ? ", $" : "$") + n + "::" + tipoDoArray(f.definicao().oid);
            selecao += (k ? ", u.v" : "u.v") + n;
            apelidos += "v" + n + ", ";
        }
        std::vector<const char*> valores;
        for (std::string& a : arrays)
        {
            // The brace is added before the pointer is taken, since growing a string can move its
            // characters.
            a += '}';
            valores.push_back(a.c_str());
        }
        const TPgResult r = c.executar("INSERT INTO " + tabelaAtualizacao()->tabela + " (" + nomes + ") SELECT " +
                                           selecao + " FROM unnest(" + fontes + ") WITH ORDINALITY AS u(" + apelidos +
                                           "n) ORDER BY u.n RETURNING *",
                                       static_cast<int>(valores.size()), valores.data());
        if (r.linhas() != static_cast<int>(lote.size()))
            throw EDatabaseError("A inclusão dos dias do espelho não retornou uma linha por dia incluído.");
        fInseridasJuntas += r.linhas();
        std::vector<TField*> destino;
        for (int coluna = 0; coluna < r.colunas(); ++coluna)
            destino.push_back(FindField(r.nomeColuna(coluna)));
        // Answer row i belongs to the batch's line i, which is why the insert is ordered by
        // position and the count checked above. Answer columns the dataset does not have are
        // passed over.
        for (size_t i = 0; i < lote.size(); ++i)
        {
            auto& retorno = fRetornos[lote[i]];
            const int l = static_cast<int>(i);
            for (int coluna = 0; coluna < r.colunas(); ++coluna)
                if (TField* f = destino[static_cast<size_t>(coluna)])
                    retorno.emplace_back(f->Index(), r.nulo(l, coluna)
                                                         ? Variant::Null()
                                                         : LerValorPg(r.valor(l, coluna), r.tamanho(l, coluna),
                                                                      r.tipoColuna(coluna), f->DataType()));
        }
    }
}

void TEspelhoCalculo::aplicarRetornos()
{
    // Putting values back moves the cursor and edits rows, so it waits until no edit is open;
    // until then the answers stay in fRetornos.
    if (fRetornos.empty() || State() != TDataSetState::dsBrowse || IsEmpty())
        return;
    const std::map<size_t, std::vector<std::pair<int, Variant>>> retornos = std::exchange(fRetornos, {});
    const int atual = RecNo();
    const bool eof = Eof();
    // While this is set, gravarRegistro sends nothing to the table, so the posts below change only
    // the rows in memory.
    fRegravando = true;
    try
    {
        for (const auto& [linha, valores] : retornos)
        {
            setRecNo(recNoDaLinha(linha));
            Edit();
            for (const auto& [campo, valor] : valores)
                Fields(campo).setValue(valor);
            Post();
        }
    }
    catch (...)
    {
        fRegravando = false;
        throw;
    }
    fRegravando = false;
    setRecNo(atual);
    // setRecNo lands on a record and so loses the end-of-data state; a step forward from the last
    // record restores it for a caller that is looping.
    if (eof)
        Next();
}
