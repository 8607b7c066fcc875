/*
 * Lays out a report: takes a checked template and the caller's datasets and returns pages of
 * positioned items in millimetres. Datasets, fields, parameters and detail links are bound first;
 * then the master rows are walked once, opening and closing groups where break values change. Each
 * band becomes a block with its own height and band-relative positions, and placing that block
 * decides the page breaks. Page headers, footers and aggregates evaluate their expressions on the
 * current dataset rows, so cursor moves and layout steps depend on each other's order. Page
 * numbers are filled in at the end, when the page count is known.
 */
#include "MotorRelatorio.h"

#include "Formatacao.h"
#include "Texto.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace
{
// A point is 1/72 inch and an inch is 25.4 mm: font sizes are in points, all positions in mm.
constexpr double kMmPorPonto = 25.4 / 72.0;

// The elapsed-hours mask "[hh]:nn": a duration (a time, or a number of days) as hours and minutes, the hours going
// past 24, as the time clock totals a month.
constexpr std::string_view kMascaraHorasDecorridas = "[hh]:nn";

// Rounds to whole minutes before splitting, so the minutes part stays below 60. 1.5 days is 2160
// minutes and gives "36:00"; -90 minutes gives "-01:30", the sign being written apart so that
// neither part carries its own. Null and non-numeric values count as zero.
std::string horasDecorridas(const Variant& v)
{
    const double dias = v.isNullOrEmpty()               ? 0.0
                        : v.tipo() == TVarType::varDate ? v.asDateTime().value()
                        : v.isNumeric()                 ? v.asDouble()
                                                        : 0.0;
    const long long minutos = std::llround(dias * 24 * 60);
    const long long m = minutos < 0 ? -minutos : minutos;
    char texto[32];
    std::snprintf(texto, sizeof texto, "%s%02lld:%02lld", minutos < 0 ? "-" : "", m / 60, m % 60);
    return texto;
}

// Picks the formatter by the value's type, with the mask's form deciding only for the remaining
// types.
std::string formatarComMascara(const Variant& v, const std::string& mascara)
{
    if (mascara.empty())
        return textoValorRelatorio(v);
    // Tested before the null check on purpose: an empty duration prints as "00:00", while any
    // other mask prints nothing for an empty value.
    if (mascara == kMascaraHorasDecorridas)
        return horasDecorridas(v);
    if (v.isNullOrEmpty())
        return {};
    switch (v.tipo())
    {
    case TVarType::varDate:
        return FormatDateTime(mascara, v.asDateTime());
    case TVarType::varInt64:
    case TVarType::varCurrency:
        return FormatCurr(mascara, v.asCurrency());
    case TVarType::varDouble:
        return FormatFloat(mascara, v.asDouble());
    default:
        break;
    }
    const std::string s = textoValorRelatorio(v);
    // Edit masks have sections ("000\.000\.000\-00;0;_"); a bare number mask formats a text holding a number.
    if (mascara.find(';') != std::string::npos || mascara.find('\\') != std::string::npos)
        return FormatMaskText(mascara, s);
    // The text goes through the number mask only when all of it parses as an amount; otherwise it
    // prints unchanged, mask ignored.
    Currency c;
    if (TryStrToCurr(s, c))
        return FormatCurr(mascara, c);
    return s;
}

// Totals keep the widest kind of their terms, so amounts add exactly. Times add as the durations they hold (the
// time clock's hours are times counted from day zero), and their total stays a time.
Variant somar(const Variant& total, const Variant& v)
{
    // A sum starts as the integer 0, so the first time value replaces that start with 0.0 days;
    // later ones add to the running time.
    if (!v.isNullOrEmpty() && v.tipo() == TVarType::varDate)
        return Variant(
            TDateTime((total.tipo() == TVarType::varDate ? total.asDateTime().value() : 0.0) + v.asDateTime().value()));
    // Nulls and texts leave the total as it was, so one empty row does not blank a sum.
    if (v.isNullOrEmpty() || !v.isNumeric())
        return total;
    if (total.isNullOrEmpty())
        return v;
    if (total.tipo() == TVarType::varInt64 && v.tipo() == TVarType::varInt64)
        return Variant(total.asInteger() + v.asInteger());
    if (total.tipo() != TVarType::varDouble && v.tipo() != TVarType::varDouble)
        return Variant(total.asCurrency() + v.asCurrency());
    return Variant(total.asDouble() + v.asDouble());
}

// Joins the link values into one lookup key. The separator after each value keeps neighbours
// apart: without it the pairs "1","23" and "12","3" would both give "123". Master and detail keys
// match only if both lists hold the link fields in the same order.
std::string chaveLinha(const std::vector<TField*>& campos)
{
    std::string k;
    for (const auto* f : campos)
    {
        k += textoValorRelatorio(f->Value());
        k += '\x1f';
    }
    return k;
}

// A band already rendered but not yet on a page. Item positions are relative to the band's corner
// until assentar shifts them, which lets the height be known before the page is chosen.
struct TBloco
{
    double altura = 0;
    bool novaPagina = false;       // a subreport band that starts a page of its own (only when it has rows to print)
    bool manterComProximo = false; // a heading: it goes to the next page with the block after it
    std::vector<TItemExibicao> itens;
    std::vector<size_t> numerados; // items whose text holds "{n}" or "{m}"
};

// One print run. It is also the value source for the template's expressions: avaliar(*this) reads
// fields and parameters through campo and parametro, so a result depends on the row each dataset
// stands on at that moment.
class TImpressao final : public TFonteValores
{
public:
    TImpressao(const TModeloRelatorio& m, const TDadosRelatorio& d, const TMedidorTexto& med) : fM(m), fD(d), fMed(med)
    {
        fLista.larguraPagina = m.larguraPagina;
        fLista.alturaPagina = m.alturaPagina;
    }

    // Meant to run once per object, since it binds into the members and moves the finished list
    // out at the end.
    TListaExibicao executar()
    {
        vincular();
        const TBandaModelo* detalhe = nullptr;
        std::vector<const TBandaModelo*> cabecalhos, rodapes;
        double alturaRodapePagina = 0;
        for (const auto& b : fM.bandas)
        {
            if (b.tipo == TTipoBanda::tbDetalhe)
                detalhe = &b;
            else if (b.tipo == TTipoBanda::tbCabecalhoGrupo)
                cabecalhos.push_back(&b);
            else if (b.tipo == TTipoBanda::tbRodapePagina)
                alturaRodapePagina += b.altura;
        }
        // A group footer belongs to the header whose break expression has the same text; a header
        // without one gets a null entry, so both lists share the same index.
        for (const auto* c : cabecalhos)
        {
            const TBandaModelo* rodape = nullptr;
            for (const auto& b : fM.bandas)
                if (b.tipo == TTipoBanda::tbRodapeGrupo && b.quebra->texto() == c->quebra->texto())
                    rodape = &b;
            rodapes.push_back(rodape);
        }
        // Footer space is reserved on every page, even where a footer's printIf turns it off. With
        // a height of 297, a bottom margin of 6.35 and footers of 10 mm, bands must end by 280.65.
        fLimite = fM.alturaPagina - fM.margens[2] - alturaRodapePagina;

        const int p = detalhe ? detalhe->pipeline : 0;
        TDataSet* ds = fDs[static_cast<size_t>(p)];
        const int n = detalhe && ds ? ds->RecordCount() : 0;
        // The datasets are put on their first row before the first page opens, because the page
        // header and title bands may already read fields.
        if (n > 0)
            irPara(p, 1);
        for (size_t i = 0; i < fDs.size(); ++i)
            if (fDs[i] && static_cast<int>(i) != p && fDs[i]->RecordCount() > 0)
                irPara(static_cast<int>(i), 1);

        novaPagina();
        colocarBandas(TTipoBanda::tbTitulo, {});

        std::vector<std::string> chaves(cabecalhos.size());
        std::vector<int> inicio(cabecalhos.size(), 1);
        // Closes groups from the innermost out to level ate, the reverse of the order they were
        // opened in. Each footer aggregates from its group's first row to ultima.
        auto fecharGrupos = [&](size_t ate, int ultima) {
            for (size_t k = cabecalhos.size(); k-- > ate;)
                if (rodapes[k])
                    colocarBanda(*rodapes[k], faixa(inicio[k], ultima), p);
        };
        for (int r = 1; r <= n; ++r)
        {
            irPara(p, r);
            size_t mudou = cabecalhos.size();
            std::vector<std::string> novas(cabecalhos.size());
            // mudou ends as the outermost level whose key changed, and every level inside it
            // restarts too. With keys (A,1) followed by (A,2) it is 1 and only the inner group
            // breaks; with (B,1) it is 0 and both do, although the inner key is equal.
            for (size_t k = 0; k < cabecalhos.size(); ++k)
            {
                novas[k] = textoValorRelatorio(cabecalhos[k]->quebra->avaliar(*this));
                if (mudou == cabecalhos.size() && (r == 1 || novas[k] != chaves[k]))
                    mudou = k;
            }
            if (r > 1 && mudou < cabecalhos.size())
            {
                // Footers belong to the group that just ended, so they must read its last row, not
                // the row that caused the break.
                irPara(p, r - 1);
                fecharGrupos(mudou, r - 1);
                irPara(p, r);
            }
            for (size_t k = mudou; k < cabecalhos.size(); ++k)
            {
                chaves[k] = novas[k];
                inicio[k] = r;
                // The first row never asks for a page, so the first group follows the title on the
                // page already open.
                if (r > 1 && quebraPagina(*cabecalhos[k]))
                    novaPaginaSeUsada();
                colocarBanda(*cabecalhos[k], {}, p);
            }
            imprimirDetalhe(*detalhe, r);
        }
        // Without rows no group was opened, so there is none to close. Title and summary bands are
        // still placed, the summary with an empty row list.
        if (n > 0)
            fecharGrupos(0, n);
        colocarBandas(TTipoBanda::tbSumario, faixa(1, n), p);
        // novaPagina closes only the page before the one it opens, so the last page gets its
        // footers here. Numbering must follow, as those footers may hold page numbers.
        fecharPagina();
        numerarPaginas();
        return std::move(fLista);
    }

    // A slot is a position in the template's field table, which vincular resolves in the same
    // order. A field of a pipeline with no dataset reads as null.
    Variant campo(int slot) const override
    {
        const TField* f = fCampos[static_cast<size_t>(slot)];
        return f ? f->Value() : Variant::Null();
    }

    Variant parametro(const std::string& nome) const override
    {
        const auto it = fParametros.find(UpperCase(nome));
        return it == fParametros.end() ? Variant::Null() : it->second;
    }

private:
    // Row numbers are 1-based and both ends are included; an end below the start gives an empty
    // list, as with (1, 0) for a report without rows.
    static std::vector<int> faixa(int de, int ate)
    {
        std::vector<int> r;
        for (int i = de; i <= ate; ++i)
            r.push_back(i);
        return r;
    }

    [[noreturn]] static void campoInexistente(const std::string& campo)
    {
        throw ERelatorio("O campo " + campo + " informado não existe na consulta criada para o relatório.");
    }

    // Resolves every name once, before anything is laid out, so a missing field stops the print
    // rather than leaving it half done. Pipelines with no dataset are accepted and their fields
    // read as null.
    void vincular()
    {
        fDs.assign(kPipelinesRelatorio, nullptr);
        for (size_t i = 0; i < fD.dataSets.size() && i < fDs.size(); ++i)
            fDs[i] = fD.dataSets[i];
        // Stored values go in first and the caller's overwrite them. Keys are upper-cased here and
        // in parametro, so both must use the same conversion.
        for (const auto& par : fM.parametros)
            fParametros[UpperCase(par.nome)] = par.valor;
        if (fD.parametros)
            for (const auto& item : *fD.parametros)
            {
                const auto* declarado = fM.parametro(item.Name());
                if (!declarado)
                    throw ERelatorio("TppParameterList.GetItemForName: No parameter named, " + item.Name() +
                                     ", exists");
                fParametros[UpperCase(declarado->nome)] = item.Value();
            }
        for (const auto& pl : fM.pipelines)
            if (TDataSet* ds = fDs[static_cast<size_t>(pl.indice)])
                for (const auto& c : pl.campos)
                    if (!ds->FindField(c))
                        campoInexistente(c);
        // Exactly one entry is pushed per reference, null ones included: skipping one would shift
        // every later slot to the wrong field.
        for (const auto& ref : fM.campos.referencias())
        {
            TDataSet* ds = fDs[static_cast<size_t>(indicePipeline(ref.pipeline))];
            TField* f = ds ? ds->FindField(ref.campo) : nullptr;
            if (ds && !f)
                campoInexistente(ref.campo);
            fCampos.push_back(f);
        }
        // Details are found by their link values once per print, not by a scan per master row.
        fIndices.resize(fDs.size());
        fLinhaAtual.assign(fDs.size(), 0);
        // Pipeline 0 is the master, so details start at 1 and the link for dataset k is at
        // vinculos[k - 1]. A dataset without a link gets no index, and linhasDetalhe then returns
        // all its rows.
        for (size_t k = 1; k < fDs.size(); ++k)
        {
            if (!fDs[k] || k - 1 >= fD.vinculos.size() || fD.vinculos[k - 1].empty())
                continue;
            std::vector<TField*> mestre, detalhe;
            for (const auto& c : camposVinculo(fD.vinculos[k - 1]))
            {
                // With no master dataset the master fields stay null; linhasDetalhe returns before
                // it would read them.
                TField* fm = fDs[0] ? fDs[0]->FindField(c) : nullptr;
                TField* fd = fDs[k]->FindField(c);
                if ((fDs[0] && !fm) || !fd)
                    campoInexistente(c);
                mestre.push_back(fm);
                detalhe.push_back(fd);
            }
            auto& indice = fIndices[k];
            indice.ativo = true;
            indice.mestre = mestre;
            // Rows are added in dataset order, so each key's list keeps the details in the order
            // the query gave them. This moves the cursor; executar sets it back to row 1
            // afterwards.
            for (int r = 1; r <= fDs[k]->RecordCount(); ++r)
            {
                fDs[k]->setRecNo(r);
                indice.linhas[chaveLinha(detalhe)].push_back(r);
            }
        }
    }

    // Once binding is done, cursor moves go through here so that fLinhaAtual agrees with the
    // dataset. agregar and colocarBanda rely on it to return to the right row.
    void irPara(int pipeline, int linha)
    {
        fDs[static_cast<size_t>(pipeline)]->setRecNo(linha);
        fLinhaAtual[static_cast<size_t>(pipeline)] = linha;
    }

    // Rows of a detail for the master row that pipeline 0 stands on now, so the master must be
    // positioned first. No dataset, no master rows or no matching key gives an empty list, and the
    // subreport is skipped.
    std::vector<int> linhasDetalhe(int pipeline)
    {
        TDataSet* ds = fDs[static_cast<size_t>(pipeline)];
        if (!ds)
            return {};
        const auto& indice = fIndices[static_cast<size_t>(pipeline)];
        if (!indice.ativo)
            return faixa(1, ds->RecordCount());
        if (!fDs[0] || fDs[0]->RecordCount() == 0)
            return {};
        const auto it = indice.linhas.find(chaveLinha(indice.mestre));
        return it == indice.linhas.end() ? std::vector<int>{} : it->second;
    }

    // A named parameter decides alone and the fixed flag is then not read; a null parameter means
    // no page break.
    bool quebraPagina(const TBandaModelo& b) const
    {
        if (!b.parametroNovaPagina.empty())
        {
            const Variant v = parametro(b.parametroNovaPagina);
            return !v.isNullOrEmpty() && v.asBool();
        }
        return b.novaPagina;
    }

    // A band without a condition prints; a condition that evaluates to null counts as false.
    bool imprime(const TBandaModelo& b) const
    {
        if (!b.imprimirSe)
            return true;
        const Variant v = b.imprimirSe->avaliar(*this);
        return !v.isNullOrEmpty() && v.asBool();
    }

    void imprimirDetalhe(const TBandaModelo& b, int linha)
    {
        if (!imprime(b))
            return;
        colocarComSubRelatorios(b, {}, b.pipeline, linha);
    }

    // The band, then the details of the master row it stands on, kept together when the band asks so.
    void colocarComSubRelatorios(const TBandaModelo& b, const std::vector<int>& linhasGrupo, int pipeline, int linha)
    {
        // Everything is rendered before anything is placed, since keeping the band together needs
        // the height of all its blocks, stretched memos included.
        std::vector<TBloco> blocos;
        blocos.push_back(renderizar(b, linhasGrupo, pipeline));
        for (const auto& sub : b.subRelatorios)
        {
            const auto linhas = linhasDetalhe(sub.pipeline);
            if (linhas.empty())
                continue;
            // The title reads the first detail row. The summary is rendered after the loop, so its
            // plain fields read the last row while its aggregates cover the whole list.
            irPara(sub.pipeline, linhas.front());
            for (const auto& sb : sub.bandas)
                if (sb.tipo == TTipoBanda::tbTitulo && imprime(sb))
                    blocos.push_back(renderizarSub(sb, {}, sub.pipeline));
            for (int r : linhas)
            {
                irPara(sub.pipeline, r);
                for (const auto& sb : sub.bandas)
                    if (sb.tipo == TTipoBanda::tbDetalhe && imprime(sb))
                        blocos.push_back(renderizarSub(sb, {}, sub.pipeline));
            }
            for (const auto& sb : sub.bandas)
                if (sb.tipo == TTipoBanda::tbSumario && imprime(sb))
                    blocos.push_back(renderizarSub(sb, linhas, sub.pipeline));
            // Puts the band's own pipeline back on its row, in case the subreport walked that same
            // pipeline, before the next subreport looks up its details.
            irPara(pipeline, linha);
        }
        // Moves to a new page only if the whole set fits on one. With fTopo 20 and fLimite 280
        // there are 260 mm: a set of 100 at fY 200 moves, while one of 270 starts where it is and
        // breaks between blocks.
        if (b.manterJunto)
        {
            double total = 0;
            for (const auto& bl : blocos)
                total += bl.altura;
            if (fY + total > fLimite && total <= fLimite - fTopo)
                novaPaginaSeUsada();
        }
        if (b.iniciarNovaPagina)
            novaPaginaSeUsada();
        for (size_t i = 0; i < blocos.size(); ++i)
        {
            // Looks one block ahead. At fY 265 with a limit of 280, a heading of 8 mm would fit
            // alone, but with a next block of 12 it reaches 285, so both move. If the next block
            // starts its own page, moving the heading would not keep them together.
            if (blocos[i].manterComProximo && i + 1 < blocos.size() && !blocos[i + 1].novaPagina)
            {
                const double juntos = blocos[i].altura + blocos[i + 1].altura;
                if (fUsada && fY + juntos > fLimite && juntos <= fLimite - fTopo)
                    novaPagina();
            }
            colocar(std::move(blocos[i]));
        }
    }

    void colocarBandas(TTipoBanda tipo, const std::vector<int>& linhas, int pipeline = 0)
    {
        for (const auto& b : fM.bandas)
            if (b.tipo == tipo)
                colocarBanda(b, linhas, pipeline);
    }

    void colocarBanda(const TBandaModelo& b, const std::vector<int>& linhas, int pipeline)
    {
        if (!imprime(b))
            return;
        colocarComSubRelatorios(b, linhas, pipeline, fLinhaAtual[static_cast<size_t>(pipeline)]);
    }

    // A sub-report band that starts a new page does so only when it prints, so a receipt without such details gets
    // no empty page.
    TBloco renderizarSub(const TBandaModelo& b, const std::vector<int>& linhas, int pipeline)
    {
        TBloco bl = renderizar(b, linhas, pipeline);
        bl.novaPagina = b.iniciarNovaPagina;
        return bl;
    }

    // Places one block whole; blocks are never split. The fUsada test lets a block taller than the
    // page go on an empty page and run past the limit, where breaking again would only add an
    // empty page.
    void colocar(TBloco bloco)
    {
        if (bloco.novaPagina)
            novaPaginaSeUsada();
        if (fUsada && fY + bloco.altura > fLimite)
            novaPagina();
        assentar(std::move(bloco), fY);
        fY += bloco.altura;
        fUsada = true;
    }

    // Turns band positions into page positions by adding the left margin and y. The caller
    // advances fY itself, since footers are placed without touching it.
    void assentar(TBloco bloco, double y)
    {
        auto& pagina = fLista.paginas.back();
        const size_t base = pagina.itens.size();
        for (auto& item : bloco.itens)
        {
            item.x += fM.margens[3];
            item.y += y;
            pagina.itens.push_back(std::move(item));
        }
        // Block indexes become page indexes by adding the items already there. Indexes are stored,
        // not pointers, because the page and item vectors keep growing.
        for (size_t i : bloco.numerados)
            fNumerados.push_back({fLista.paginas.size() - 1, base + i});
        bloco.itens.clear();
    }

    void novaPaginaSeUsada()
    {
        if (fUsada)
            novaPagina();
    }

    // Finishes the open page, then starts the next with its headers. The headers do not set
    // fUsada, so a page holding only headers counts as unused and a further page request leaves it
    // alone. Fields in headers and footers read the rows current at the moment of the break.
    void novaPagina()
    {
        if (!fLista.paginas.empty())
            fecharPagina();
        fLista.paginas.emplace_back();
        fTopo = fY = fM.margens[0];
        fUsada = false;
        for (const auto& b : fM.bandas)
            if (b.tipo == TTipoBanda::tbCabecalhoPagina && imprime(b))
            {
                TBloco bl = renderizar(b, {}, 0);
                const double altura = bl.altura;
                assentar(std::move(bl), fY);
                fY += altura;
            }
        // fTopo now lies below the headers, so fLimite - fTopo is the height left for bands on a
        // fresh page.
        fTopo = fY;
    }

    // Footers start at fLimite whatever the page holds. They advance by the template height, not
    // the rendered one, because executar reserved the space with that same height.
    void fecharPagina()
    {
        double y = fLimite;
        for (const auto& b : fM.bandas)
            if (b.tipo == TTipoBanda::tbRodapePagina && imprime(b))
            {
                TBloco bl = renderizar(b, {}, 0);
                const double altura = b.altura;
                assentar(std::move(bl), y);
                y += altura;
            }
    }

    // The second pass: page numbers and the page count are known only once every page is laid out.
    void numerarPaginas()
    {
        const std::string total = std::to_string(fLista.paginas.size());
        for (const auto& [pagina, item] : fNumerados)
        {
            auto& t = fLista.paginas[pagina].itens[item].texto;
            t = StringReplace(t, "{n}", std::to_string(pagina + 1), rfReplaceAll);
            t = StringReplace(t, "{m}", total, rfReplaceAll);
        }
    }

    // Splits at line breaks, then wraps at spaces. CR, LF and CRLF each count as one break and
    // empty lines are kept: "A\r\n\r\nB" gives three lines, and an empty text gives one empty
    // line.
    std::vector<std::string> quebrarLinhas(const std::string& texto, const TElementoModelo& el) const
    {
        std::vector<std::string> paragrafos;
        std::string atual;
        for (size_t i = 0; i < texto.size(); ++i)
        {
            const char c = texto[i];
            if (c == '\r' || c == '\n')
            {
                paragrafos.push_back(std::move(atual));
                atual.clear();
                if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n')
                    ++i;
            }
            else
                atual += c;
        }
        paragrafos.push_back(std::move(atual));
        std::vector<std::string> linhas;
        for (const auto& par : paragrafos)
        {
            std::string linha;
            bool temPalavra = false;
            size_t ini = 0;
            while (ini <= par.size())
            {
                // Single spaces separate words, so repeated spaces give empty words and survive
                // inside a line. A line's first word is accepted unmeasured: a word wider than the
                // element stays whole and overflows. A width of 0 turns wrapping off.
                size_t fim = par.find(' ', ini);
                if (fim == std::string::npos)
                    fim = par.size();
                const std::string palavra = par.substr(ini, fim - ini);
                const std::string tentativa = temPalavra ? linha + " " + palavra : palavra;
                if (temPalavra && el.largura > 0 &&
                    fMed.largura(tentativa, el.fonte, el.tamanhoFonte, el.negrito) > el.largura)
                {
                    linhas.push_back(std::move(linha));
                    linha = palavra;
                }
                else
                    linha = tentativa;
                temPalavra = true;
                ini = fim + 1;
            }
            linhas.push_back(std::move(linha));
        }
        return linhas;
    }

    // Copies position, size and font from the element. Lines, boxes and images start from it too,
    // with an empty text, and then change the type.
    TItemExibicao itemTexto(const TElementoModelo& el, std::string texto) const
    {
        TItemExibicao it;
        it.x = el.x;
        it.y = el.y;
        it.largura = el.largura;
        it.altura = el.altura;
        it.texto = std::move(texto);
        it.fonte = el.fonte;
        it.tamanho = el.tamanhoFonte;
        it.negrito = el.negrito;
        it.alinhamento = el.alinhamento;
        return it;
    }

    // Evaluates the element on each listed row and then returns to the row the band was on, so
    // elements after it still read the right data. For values 10, null and 5 a sum gives 15, a
    // count with an expression 2 and a count without one 3. An empty list gives 0.
    Variant agregar(const TElementoModelo& el, const std::vector<int>& linhas, int pipeline)
    {
        const int voltar = fLinhaAtual[static_cast<size_t>(pipeline)];
        Variant total = el.tipo == TTipoElemento::teSoma ? Variant(int64_t{0}) : Variant();
        int64_t contagem = 0;
        for (int r : linhas)
        {
            irPara(pipeline, r);
            if (el.tipo == TTipoElemento::teSoma)
                total = somar(total, el.expressao->avaliar(*this));
            else if (!el.expressao || !el.expressao->avaliar(*this).isNullOrEmpty())
                ++contagem;
        }
        // Zero means the pipeline was never positioned, so there is no row to go back to.
        if (voltar > 0)
            irPara(pipeline, voltar);
        return el.tipo == TTipoElemento::teSoma ? total : Variant(contagem);
    }

    // Evaluates a band's elements on the current rows into a block. linhas matters only to sums
    // and counts: bands given an empty list, such as group headers, show zero there.
    TBloco renderizar(const TBandaModelo& b, const std::vector<int>& linhas, int pipeline)
    {
        TBloco bl;
        bl.altura = b.altura;
        bl.manterComProximo = b.manterComProximo;
        for (const auto& el : b.elementos)
            switch (el.tipo)
            {
            case TTipoElemento::teTexto:
                bl.itens.push_back(itemTexto(el, el.texto));
                break;
            case TTipoElemento::teCampo:
            case TTipoElemento::teExpressao: {
                const int slot = el.expressao->slotCampoUnico();
                // A lone field without a mask prints with the dataset's own display format. A
                // mask, a larger expression or an unbound field goes through evaluation instead.
                TField* f = slot >= 0 ? fCampos[static_cast<size_t>(slot)] : nullptr;
                std::string t = f && el.mascara.empty() ? f->DisplayText()
                                                        : formatarComMascara(el.expressao->avaliar(*this), el.mascara);
                bl.itens.push_back(itemTexto(el, std::move(t)));
                break;
            }
            case TTipoElemento::teMemo:
            case TTipoElemento::teMemoMono: {
                const std::string texto = el.expressao ? textoValorRelatorio(el.expressao->avaliar(*this)) : el.texto;
                const double lh = alturaLinhaTexto(el.tamanhoFonte);
                const auto linhas = quebrarLinhas(texto, el);
                for (size_t i = 0; i < linhas.size(); ++i)
                {
                    const double y = el.y + static_cast<double>(i) * lh;
                    // Without stretch the band keeps its height and lines below it are not printed.
                    if (!b.esticar && y + lh > b.altura + 1e-9 && i > 0)
                        break;
                    TItemExibicao it = itemTexto(el, linhas[i]);
                    it.y = y;
                    it.altura = lh;
                    bl.itens.push_back(std::move(it));
                }
                // The band grows to its lowest memo and never shrinks. A memo at y 2 with five
                // lines of 3.81 mm ends at 21.05, so an 8 mm band becomes 21.05 mm high.
                if (b.esticar)
                    bl.altura =
                        std::max(bl.altura, el.y + std::max(el.altura, static_cast<double>(linhas.size()) * lh));
                break;
            }
            case TTipoElemento::teLinha:
            case TTipoElemento::teCaixa: {
                TItemExibicao it = itemTexto(el, {});
                it.tipo = el.tipo == TTipoElemento::teLinha ? TTipoItem::tiLinha : TTipoItem::tiCaixa;
                it.espessura = el.espessura;
                bl.itens.push_back(std::move(it));
                break;
            }
            case TTipoElemento::teImagem: {
                TItemExibicao it = itemTexto(el, {});
                it.tipo = TTipoItem::tiImagem;
                it.imagem = std::make_shared<const std::string>(el.expressao ? el.expressao->avaliar(*this).asString()
                                                                             : el.imagem);
                bl.itens.push_back(std::move(it));
                break;
            }
            case TTipoElemento::teNumeroPagina:
            case TTipoElemento::teTotalPaginas:
                // The index is taken before the push, so it is the one the new item will have.
                bl.numerados.push_back(bl.itens.size());
                bl.itens.push_back(itemTexto(el, el.texto));
                break;
            case TTipoElemento::teDataImpressao:
                // The date comes from the print data, not the clock, so all pages show the same
                // moment.
                bl.itens.push_back(
                    itemTexto(el, FormatDateTime(el.mascara.empty() ? "dd/mm/yyyy" : el.mascara, fD.dataImpressao)));
                break;
            case TTipoElemento::teSoma:
            case TTipoElemento::teContagem:
                bl.itens.push_back(itemTexto(el, formatarComMascara(agregar(el, linhas, pipeline), el.mascara)));
                break;
            }
        return bl;
    }

    // Detail rows grouped by link key. mestre holds the master's fields in the order used for the
    // detail's, so chaveLinha gives comparable keys. While ativo is false the dataset is unlinked.
    struct TIndiceDetalhe
    {
        bool ativo = false;
        std::vector<TField*> mestre;
        std::unordered_map<std::string, std::vector<int>> linhas;
    };

    // The inputs are held by reference and must outlive the run.
    const TModeloRelatorio& fM;
    const TDadosRelatorio& fD;
    const TMedidorTexto& fMed;
    TListaExibicao fLista;
    std::vector<TDataSet*> fDs;
    std::vector<TField*> fCampos;
    std::unordered_map<std::string, Variant> fParametros;
    std::vector<TIndiceDetalhe> fIndices;
    // Current 1-based row of each pipeline; 0 until irPara first moves it.
    std::vector<int> fLinhaAtual;
    std::vector<std::pair<size_t, size_t>> fNumerados;
    // Vertical positions in mm from the page top: where the next block goes, where bands start
    // below the page headers, and where the footers begin.
    double fY = 0, fTopo = 0, fLimite = 0;
    bool fUsada = false;
};

// Small negatives such as -0.001 print as "-0.00"; they are turned into "0.00" so that rounding
// noise does not change the dump.
std::string numeroDump(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b == std::string("-0.00") ? "0.00" : b;
}

// Quotes and backslashes are escaped, so a quote inside the text cannot be taken for its end: a"b
// becomes "a\"b".
std::string entreAspas(const std::string& s)
{
    std::string r = "\"";
    for (char c : s)
    {
        if (c == '"' || c == '\\')
            r += '\\';
        r += c;
    }
    return r + "\"";
}
} // namespace

// Line height is 1.2 times the font size, converted to mm: 9 points give 9 * 25.4 / 72 * 1.2 =
// 3.81.
double alturaLinhaTexto(double tamanho)
{
    return tamanho * kMmPorPonto * 1.2;
}

// A link without ";" is a single field name. Otherwise each name is ended by its own ";", so
// "A;B;" gives A and B.
std::vector<std::string> camposVinculo(const std::string& vinculo)
{
    if (vinculo.find(';') == std::string::npos)
        return {vinculo};
    std::vector<std::string> r;
    size_t ini = 0;
    for (size_t pv = vinculo.find(';'); pv != std::string::npos; pv = vinculo.find(';', ini))
    {
        r.push_back(vinculo.substr(ini, pv - ini));
        ini = pv + 1;
    }
    return r;
}

// The print moves the cursors of the caller's datasets and does not restore them.
TListaExibicao montarRelatorio(const TModeloRelatorio& modelo, const TDadosRelatorio& dados,
                               const TMedidorTexto& medidor)
{
    return TImpressao(modelo, dados, medidor).executar();
}

// Writes one line per page and one per item, in drawing order, with fixed two-decimal numbers, so
// two layouts can be compared as text. Images show only their byte count, 0 when there are none,
// so different pictures of equal size look the same here.
std::string TListaExibicao::dump() const
{
    std::string r;
    for (size_t p = 0; p < paginas.size(); ++p)
    {
        r += "page " + std::to_string(p + 1) + " " + numeroDump(larguraPagina) + "x" + numeroDump(alturaPagina) + "\n";
        for (const auto& it : paginas[p].itens)
        {
            const std::string caixa =
                numeroDump(it.x) + " " + numeroDump(it.y) + " " + numeroDump(it.largura) + " " + numeroDump(it.altura);
            switch (it.tipo)
            {
            case TTipoItem::tiTexto:
                r += "  text " + caixa + (it.fonte == TFonteRelatorio::frMono ? " mono " : " sans ") +
                     numeroDump(it.tamanho) + (it.negrito ? " bold" : "") +
                     (it.alinhamento == TAlinhamento::taCentro    ? " center "
                      : it.alinhamento == TAlinhamento::taDireita ? " right "
                                                                  : " left ") +
                     entreAspas(it.texto) + "\n";
                break;
            case TTipoItem::tiLinha:
                r += "  line " + caixa + " " + numeroDump(it.espessura) + "\n";
                break;
            case TTipoItem::tiCaixa:
                r += "  box " + caixa + " " + numeroDump(it.espessura) + "\n";
                break;
            case TTipoItem::tiImagem:
                r += "  image " + caixa + " " + std::to_string(it.imagem ? it.imagem->size() : 0) + " bytes\n";
                break;
            }
        }
    }
    return r;
}
