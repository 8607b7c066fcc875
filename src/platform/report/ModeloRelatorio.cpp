/*
 * Turns the JSON text of a report template into a compiled, read-only model, and compares a loaded
 * model with the data a report supplies. Loading parses the text under size and depth limits, then
 * a reader walks page, parameters, pipelines and bands, compiling the expressions as it meets
 * them. Parameters must be read before bands, because an expression may name only parameters
 * already in the model. The reader shares its current position among its methods so that messages
 * can point at the fault, and checks that need the whole template run after the last band. Loading
 * stops at the first problem with an exception, while the comparison with the binding gathers its
 * findings in a list.
 */
#include "ModeloRelatorio.h"

#include "Base64.h"
#include "Formatacao.h"
#include "Texto.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace
{
// Also serves as the table for the reverse lookup in tipoBanda, so the names here are the
// spellings a template must use. A kind listed in tipoBanda but lacking a case here would yield ""
// and so match a band that has no "kind".
const char* nomeTipoBanda(TTipoBanda t)
{
    switch (t)
    {
    case TTipoBanda::tbTitulo:
        return "title";
    case TTipoBanda::tbCabecalhoPagina:
        return "pageHeader";
    case TTipoBanda::tbRodapePagina:
        return "pageFooter";
    case TTipoBanda::tbDetalhe:
        return "detail";
    case TTipoBanda::tbCabecalhoGrupo:
        return "groupHeader";
    case TTipoBanda::tbRodapeGrupo:
        return "groupFooter";
    case TTipoBanda::tbSumario:
        return "summary";
    }
    return "";
}

// Finds the kind by comparing the text with the name of each listed kind, so a new kind must be
// added to this list as well as to the switch. The match is exact: "Detail" gives nullopt.
std::optional<TTipoBanda> tipoBanda(const std::string& s)
{
    for (auto t :
         {TTipoBanda::tbTitulo, TTipoBanda::tbCabecalhoPagina, TTipoBanda::tbRodapePagina, TTipoBanda::tbDetalhe,
          TTipoBanda::tbCabecalhoGrupo, TTipoBanda::tbRodapeGrupo, TTipoBanda::tbSumario})
        if (s == nomeTipoBanda(t))
            return t;
    return std::nullopt;
}

std::optional<TTipoElemento> tipoElemento(const std::string& s)
{
    // Comparing a std::string with the const char* compares contents, not pointers. The match is
    // case-sensitive, and a name not in the table gives nullopt, which lerElemento turns into an
    // error.
    static const std::pair<const char*, TTipoElemento> tabela[] = {{"text", TTipoElemento::teTexto},
                                                                   {"field", TTipoElemento::teCampo},
                                                                   {"expression", TTipoElemento::teExpressao},
                                                                   {"memo", TTipoElemento::teMemo},
                                                                   {"monoMemo", TTipoElemento::teMemoMono},
                                                                   {"line", TTipoElemento::teLinha},
                                                                   {"box", TTipoElemento::teCaixa},
                                                                   {"image", TTipoElemento::teImagem},
                                                                   {"pageNumber", TTipoElemento::teNumeroPagina},
                                                                   {"pageCount", TTipoElemento::teTotalPaginas},
                                                                   {"printDate", TTipoElemento::teDataImpressao},
                                                                   {"sum", TTipoElemento::teSoma},
                                                                   {"count", TTipoElemento::teContagem}};
    for (const auto& [n, t] : tabela)
        if (s == n)
            return t;
    return std::nullopt;
}

std::optional<TTipoValorRelatorio> tipoParametro(const std::string& s)
{
    // Both "date" and "datetime" become tvData, so later checks cannot tell them apart.
    static const std::pair<const char*, TTipoValorRelatorio> tabela[] = {
        {"string", TTipoValorRelatorio::tvTexto},   {"integer", TTipoValorRelatorio::tvInteiro},
        {"float", TTipoValorRelatorio::tvReal},     {"currency", TTipoValorRelatorio::tvMoeda},
        {"boolean", TTipoValorRelatorio::tvLogico}, {"date", TTipoValorRelatorio::tvData},
        {"datetime", TTipoValorRelatorio::tvData}};
    for (const auto& [n, t] : tabela)
        if (s == n)
            return t;
    return std::nullopt;
}

std::string decodificarImagem(const std::string& s)
{
    std::optional<std::string> bytes = decodificarBase64(s);
    if (!bytes)
        throw EModeloRelatorio("imagem com base64 inválido");
    return std::move(*bytes);
}

// Reads one template, keeping track of where it is so every message names the band and element at fault.
class TLeitor
{
public:
    // Holds references to the registry and the model, so both must outlive the reader. The
    // position, the element count and the detail pipeline start fresh with the object, hence one
    // reader per template.
    TLeitor(const TRegistroFuncoesRelatorio& funcoes, TModeloRelatorio& m) : fFuncoes(funcoes), fM(m) {}

    void ler(const json& raiz)
    {
        if (!raiz.is_object() || raiz.value("format", "") != "quorinax-report")
            throw EModeloRelatorio("Modelo de relatório em formato não suportado");
        // The integer test comes before get<int>(), which would throw the JSON library's own
        // exception on a text value. A version written 1.0 is refused, since it parses as a
        // floating-point number.
        if (!raiz.contains("version") || !raiz["version"].is_number_integer() || raiz["version"].get<int>() != 1)
            throw EModeloRelatorio("Modelo de relatório em formato não suportado");
        lerPagina(raiz.value("page", json::object()));
        for (const auto& p : lista(raiz, "parameters"))
            lerParametro(p);
        for (const auto& p : lista(raiz, "pipelines"))
            lerPipeline(p);
        const auto& bandas = lista(raiz, "bands");
        int n = 0;
        for (const auto& b : bandas)
        {
            // Counts from 1. lerBanda appends the kind once it is known, giving for example "banda
            // 2 (detail)", and verificarEstrutura rebuilds the same form from the band's index.
            fBanda = "banda " + std::to_string(++n);
            fM.bandas.push_back(lerBanda(b, nullptr));
        }
        // The checks that follow concern the whole template or set their own position, so the last
        // band read must not stay in their messages.
        fBanda.clear();
        verificarEstrutura();
    }

private:
    // Builds the place from whichever position parts are set, for example: Modelo de relatório
    // inválido (banda 2 (detail), elemento 3 "Total"): "x_mm" fora dos limites. With both parts
    // empty the parentheses are left out. The fixed beginning of the message matters: expressao
    // recognises an already placed error by it.
    [[noreturn]] void erro(const std::string& detalhe) const
    {
        std::string onde = fBanda;
        if (!fElemento.empty())
            onde += (onde.empty() ? "" : ", ") + fElemento;
        throw EModeloRelatorio("Modelo de relatório inválido" + (onde.empty() ? "" : " (" + onde + ")") + ": " +
                               detalhe);
    }

    // Returns a reference, either into the given object or to a static empty array, so callers can
    // loop over an absent list without a test. The object must outlive the loop. An explicit null
    // is not the same as an absent key: it is an error.
    const json& lista(const json& o, const char* chave)
    {
        static const json vazio = json::array();
        // The const operator[] of the JSON type has undefined behaviour on a missing key, so
        // presence is tested before each access, here and in the readers below.
        if (!o.contains(chave))
            return vazio;
        if (!o[chave].is_array())
            erro(std::string("\"") + chave + "\" deve ser uma lista");
        return o[chave];
    }

    // Reads a measure, accepting 0 to 10000 inclusive. The default is returned without a range
    // check. Callers with a narrower range, such as the font size, test it themselves afterwards.
    double numero(const json& o, const char* chave, double padrao)
    {
        if (!o.contains(chave))
            return padrao;
        if (!o[chave].is_number())
            erro(std::string("\"") + chave + "\" deve ser um número");
        const double v = o[chave].get<double>();
        if (v < 0 || v > 10000)
            erro(std::string("\"") + chave + "\" fora dos limites");
        return v;
    }

    // An absent key and an empty text both give "", so callers that require a value test for
    // empty.
    std::string texto(const json& o, const char* chave)
    {
        if (!o.contains(chave))
            return {};
        if (!o[chave].is_string())
            erro(std::string("\"") + chave + "\" deve ser um texto");
        return o[chave].get<std::string>();
    }

    bool logico(const json& o, const char* chave)
    {
        if (!o.contains(chave))
            return false;
        if (!o[chave].is_boolean())
            erro(std::string("\"") + chave + "\" deve ser true ou false");
        return o[chave].get<bool>();
    }

    // Turns a pipeline name into its zero-based index or raises the placed error, so the indexes
    // stored in the model are valid ones.
    int pipeline(const std::string& nome)
    {
        const int i = indicePipeline(nome);
        if (i < 0)
            erro("pipeline desconhecido \"" + nome + "\"");
        return i;
    }

    // Compiles one expression with bare field names belonging to the given pipeline. Compiling
    // also registers its fields in the table shared by the whole template, which
    // verificarEstrutura goes through at the end. The parameters it reads must already be
    // declared.
    std::shared_ptr<const TExpressao> expressao(const std::string& t, int pipelinePadrao)
    {
        if (Trim(t).empty())
            erro("expressão vazia");
        try
        {
            auto e = TExpressao::compilar(t, nomePipeline(pipelinePadrao), fFuncoes, fM.campos);
            for (const auto& p : e->parametros())
                if (!fM.parametro(p))
                    erro("parâmetro não declarado \"" + p + "\"");
            return e;
        }
        catch (const EModeloRelatorio& ex)
        {
            // The erro() call inside the try block is caught here too. Its message already carries
            // the position and is passed on untouched; a message from the compiler lacks it and is
            // wrapped with the band, the element and the expression text. Without this test the
            // prefix and position would appear twice.
            if (std::string_view(ex.what()).starts_with("Modelo de relatório inválido"))
                throw;
            erro(std::string("expressão \"") + t + "\": " + ex.what());
        }
    }

    void lerPagina(const json& p)
    {
        if (!p.is_object())
            erro("\"page\" deve ser um objeto");
        const std::string tamanho = p.value("size", "A4");
        if (tamanho != "A4")
            erro("tamanho de página não suportado \"" + tamanho + "\"");
        const std::string orientacao = p.value("orientation", "portrait");
        // The page starts with the model's default width and height, and landscape just exchanges
        // them.
        if (orientacao == "landscape")
            std::swap(fM.larguraPagina, fM.alturaPagina);
        else if (orientacao != "portrait")
            erro("orientação de página desconhecida \"" + orientacao + "\"");
        if (p.contains("margins_mm"))
        {
            const auto& m = p["margins_mm"];
            if (!m.is_array() || m.size() != 4)
                erro("\"margins_mm\" deve ter quatro números");
            for (size_t i = 0; i < 4; ++i)
            {
                // Each margin must lie between 0 and 100 mm inclusive. The type test comes first
                // because get<double>() throws on a value that is not a number.
                if (!m[i].is_number() || m[i].get<double>() < 0 || m[i].get<double>() > 100)
                    erro("\"margins_mm\" deve ter quatro números");
                fM.margens[i] = m[i].get<double>();
            }
        }
    }

    void lerParametro(const json& p)
    {
        if (!p.is_object())
            erro("parâmetro deve ser um objeto");
        TParametroModelo par;
        par.nome = texto(p, "name");
        if (par.nome.empty())
            erro("parâmetro sem nome");
        // The lookup ignores case, so "Empresa" and "empresa" count as the same parameter and the
        // second is refused.
        if (fM.parametro(par.nome))
            erro("parâmetro repetido \"" + par.nome + "\"");
        const auto tipo = tipoParametro(p.value("type", "string"));
        if (!tipo)
            erro("tipo desconhecido no parâmetro \"" + par.nome + "\"");
        par.tipo = *tipo;
        if (p.contains("value"))
        {
            const auto& v = p["value"];
            // The integer test must come before is_number(), which is true for integers too: 5 is
            // kept as int64_t and 5.0 as double. A null, list or object leaves the value as the
            // parameter was constructed. The value's kind is not compared with the declared type.
            if (v.is_boolean())
                par.valor = Variant(v.get<bool>());
            else if (v.is_number_integer())
                par.valor = Variant(v.get<int64_t>());
            else if (v.is_number())
                par.valor = Variant(v.get<double>());
            else if (v.is_string())
                par.valor = Variant(v.get<std::string>());
        }
        fM.parametros.push_back(std::move(par));
    }

    void lerPipeline(const json& p)
    {
        if (!p.is_object())
            erro("pipeline deve ser um objeto");
        TPipelineModelo pl;
        pl.indice = pipeline(texto(p, "name"));
        // An empty or absent field list declares nothing, and verificarEstrutura then accepts any
        // field of that pipeline.
        for (const auto& c : lista(p, "fields"))
        {
            if (!c.is_string())
                erro("campos do pipeline devem ser textos");
            pl.campos.push_back(c.get<std::string>());
        }
        fM.pipelines.push_back(std::move(pl));
    }

    // Reads a main band when sub is null, otherwise a band of that subreport, which reads the
    // subreport's pipeline. It calls itself for the bands of a subreport, and the recursion ends
    // there because a subreport's band may not hold subreports. The caller sets fBanda to the
    // band's number first.
    TBandaModelo lerBanda(const json& b, const TSubRelatorioModelo* sub)
    {
        if (!b.is_object())
            erro("banda deve ser um objeto");
        const std::string nomeTipo = texto(b, "kind");
        const auto tipo = tipoBanda(nomeTipo);
        if (!tipo)
            erro("tipo de banda desconhecido \"" + nomeTipo + "\"");
        fBanda += " (" + nomeTipo + ")";
        TBandaModelo banda;
        banda.tipo = *tipo;
        if (sub && banda.tipo != TTipoBanda::tbTitulo && banda.tipo != TTipoBanda::tbDetalhe &&
            banda.tipo != TTipoBanda::tbSumario)
            erro("um sub-relatório aceita só bandas title, detail e summary");
        banda.altura = numero(b, "height_mm", 0);
        banda.pipeline = sub ? sub->pipeline : 0;
        if (b.contains("pipeline"))
        {
            if (banda.tipo != TTipoBanda::tbDetalhe || sub)
                erro("só a banda detail principal escolhe seu pipeline");
            banda.pipeline = pipeline(texto(b, "pipeline"));
        }
        // Main bands other than detail take the pipeline of the last detail band read so far, or
        // index 0 (DBPipeline1) until one is read, so the order of bands in the template matters.
        // The pipeline must be settled before the expressions below, since their bare field names
        // are bound to it.
        if (banda.tipo != TTipoBanda::tbDetalhe && !sub)
            banda.pipeline = fPipelineDetalhe;
        if (banda.tipo == TTipoBanda::tbDetalhe && !sub)
            fPipelineDetalhe = banda.pipeline;
        banda.manterJunto = logico(b, "keepTogether");
        banda.iniciarNovaPagina = logico(b, "startNewPage");
        banda.manterComProximo = logico(b, "keepWithNext");
        banda.esticar = logico(b, "stretch");
        if (b.contains("printIf"))
            banda.imprimirSe = expressao(texto(b, "printIf"), banda.pipeline);
        if (banda.tipo == TTipoBanda::tbCabecalhoGrupo || banda.tipo == TTipoBanda::tbRodapeGrupo)
        {
            const std::string quebra = texto(b, "break");
            // An absent "break" arrives as an empty text, which expressao refuses, so a group band
            // cannot exist without a compiled break. verificarEstrutura relies on this when it
            // reads quebra without a null test.
            banda.quebra = expressao(quebra, banda.pipeline);
            if (b.contains("newPage"))
            {
                if (b["newPage"].is_boolean())
                    banda.novaPagina = b["newPage"].get<bool>();
                else
                {
                    const std::string np = texto(b, "newPage");
                    // Six is the length of "param:", so "param:Quebra" is looked up and stored as
                    // "Quebra". A value that is neither a flag nor a text has already been refused
                    // by texto().
                    if (!np.starts_with("param:") || !fM.parametro(np.substr(6)))
                        erro("\"newPage\" deve ser true, false ou \"param:\" com um parâmetro declarado");
                    banda.parametroNovaPagina = np.substr(6);
                }
            }
        }
        else if (b.contains("break") || b.contains("newPage"))
            erro("\"break\" e \"newPage\" só cabem em bandas de grupo");
        int n = 0;
        for (const auto& e : lista(b, "elements"))
        {
            fElemento = "elemento " + std::to_string(++n);
            // The counter belongs to the reader, not the band, so the limit covers the whole
            // template, subreports included.
            if (++fElementos > kElementosMaximosModelo)
                erro("o modelo passa de " + std::to_string(kElementosMaximosModelo) + " elementos");
            banda.elementos.push_back(lerElemento(e, banda, sub != nullptr));
        }
        // Without this, errors about the band's subreports would name its last element.
        fElemento.clear();
        const auto& subs = lista(b, "subreports");
        // A group band draws the details of its group's rows (totals of one receipt below its lines).
        const bool aceitaSub = banda.tipo == TTipoBanda::tbDetalhe || banda.tipo == TTipoBanda::tbCabecalhoGrupo ||
                               banda.tipo == TTipoBanda::tbRodapeGrupo;
        if (!subs.empty() && (sub || !aceitaSub))
            erro("sub-relatórios só cabem na banda detail principal e nas bandas de grupo");
        // Reading the inner bands overwrites fBanda, so the master's position is saved here, used
        // as the start of theirs and put back after each subreport.
        const std::string bandaMestre = fBanda;
        for (const auto& s : subs)
        {
            if (!s.is_object())
                erro("sub-relatório deve ser um objeto");
            TSubRelatorioModelo sr;
            sr.pipeline = pipeline(texto(s, "pipeline"));
            // The comparison uses the master band's final pipeline, inherited or chosen above.
            if (sr.pipeline == banda.pipeline)
                erro("o sub-relatório deve ler outro pipeline que não o da banda mestre");
            int k = 0;
            for (const auto& bs : lista(s, "bands"))
            {
                fBanda = bandaMestre + ", sub-relatório " + nomePipeline(sr.pipeline) + " banda " + std::to_string(++k);
                sr.bandas.push_back(lerBanda(bs, &sr));
            }
            fBanda = bandaMestre;
            banda.subRelatorios.push_back(std::move(sr));
        }
        return banda;
    }

    // Reads the properties common to the element types first, then what its type requires. The
    // band must already have its kind and pipeline, because field names are bound to that pipeline
    // and totals depend on the kind.
    TElementoModelo lerElemento(const json& e, const TBandaModelo& banda, bool emSub)
    {
        if (!e.is_object())
            erro("elemento deve ser um objeto");
        TElementoModelo el;
        el.nome = texto(e, "name");
        if (!el.nome.empty())
            fElemento += " \"" + el.nome + "\"";
        const std::string nomeTipo = texto(e, "type");
        const auto tipo = tipoElemento(nomeTipo);
        if (!tipo)
            erro("tipo de elemento desconhecido \"" + nomeTipo + "\"");
        el.tipo = *tipo;
        el.x = numero(e, "x_mm", 0);
        el.y = numero(e, "y_mm", 0);
        el.largura = numero(e, "width_mm", 0);
        el.altura = numero(e, "height_mm", 0);
        el.texto = texto(e, "text");
        el.mascara = texto(e, "mask");
        el.tamanhoFonte = numero(e, "size", 9);
        // Narrows the 0 to 10000 that numero allows to 1 to 200; a size of 0 passes there and is
        // stopped here.
        if (el.tamanhoFonte < 1 || el.tamanhoFonte > 200)
            erro("\"size\" fora dos limites");
        el.negrito = logico(e, "bold");
        el.espessura = numero(e, "thickness_mm", 0.2);
        const std::string alinhamento = e.value("align", "left");
        if (alinhamento == "center")
            el.alinhamento = TAlinhamento::taCentro;
        else if (alinhamento == "right")
            el.alinhamento = TAlinhamento::taDireita;
        else if (alinhamento != "left")
            erro("alinhamento desconhecido \"" + alinhamento + "\"");
        // A monoMemo is monospaced whatever its "font" says. For other types only the exact text
        // "mono" changes the font; another name is ignored without an error.
        if (el.tipo == TTipoElemento::teMemoMono || texto(e, "font") == "mono")
            el.fonte = TFonteRelatorio::frMono;
        const std::string campo = texto(e, "field");
        const std::string expr = texto(e, "expression");
        switch (el.tipo)
        {
        case TTipoElemento::teCampo:
            if (campo.empty())
                erro("elemento field sem \"field\"");
            // The field goes through the expression compiler like any other text, so a bare name
            // belongs to the band's pipeline and lands in the template's field table.
            el.expressao = expressao(campo, banda.pipeline);
            break;
        case TTipoElemento::teExpressao:
        case TTipoElemento::teSoma:
            el.expressao = expressao(expr, banda.pipeline);
            break;
        case TTipoElemento::teMemo:
        case TTipoElemento::teMemoMono:
        case TTipoElemento::teContagem:
            // When both are given, "field" wins and "expression" is ignored. With neither,
            // expressao stays null and the element is still accepted, so code using a memo or
            // count must allow for that.
            if (!campo.empty())
                el.expressao = expressao(campo, banda.pipeline);
            else if (!expr.empty())
                el.expressao = expressao(expr, banda.pipeline);
            break;
        case TTipoElemento::teImagem:
            if (!campo.empty())
                el.expressao = expressao(campo, banda.pipeline);
            else
                el.imagem = decodificarImagem(texto(e, "png_base64"));
            // Embedded bytes are read only when there is no "field", so an image ends up with one
            // source or the other.
            if (!el.expressao && el.imagem.empty())
                erro("imagem sem \"field\" nem \"png_base64\"");
            break;
        case TTipoElemento::teNumeroPagina:
            if (el.texto.empty())
                el.texto = "{n}";
            break;
        case TTipoElemento::teTotalPaginas:
            if (el.texto.empty())
                el.texto = "{m}";
            break;
        default:
            break;
        }
        if (el.tipo == TTipoElemento::teSoma || el.tipo == TTipoElemento::teContagem)
        {
            // Totals are allowed in the main group footers and in a summary, whether of the report
            // or of a subreport.
            const bool rodapeGrupo = banda.tipo == TTipoBanda::tbRodapeGrupo && !emSub;
            if (!rodapeGrupo && banda.tipo != TTipoBanda::tbSumario)
                erro("sum e count só cabem em groupFooter ou summary");
        }
        return el;
    }

    // Runs after all bands are read, because a group footer may be matched with a header anywhere
    // in the list and fields may come from any band. Only main bands are visited: lerBanda lets no
    // group band into a subreport.
    void verificarEstrutura()
    {
        int detalhes = 0;
        std::vector<std::string> grupos;
        for (const auto& b : fM.bandas)
        {
            if (b.tipo == TTipoBanda::tbDetalhe)
                ++detalhes;
            // A footer belongs to a header when the texts of their break expressions are equal
            // character for character, so two spellings of the same expression do not pair up.
            if (b.tipo == TTipoBanda::tbCabecalhoGrupo)
                grupos.push_back(b.quebra->texto());
        }
        if (detalhes > 1)
            erro("o modelo tem mais de uma banda detail");
        for (size_t i = 0; i < fM.bandas.size(); ++i)
        {
            const auto& b = fM.bandas[i];
            fBanda = "banda " + std::to_string(i + 1) + " (" + nomeTipoBanda(b.tipo) + ")";
            if ((b.tipo == TTipoBanda::tbCabecalhoGrupo || b.tipo == TTipoBanda::tbRodapeGrupo) && detalhes == 0)
                erro("banda de grupo sem banda detail");
            if (b.tipo == TTipoBanda::tbRodapeGrupo &&
                std::find(grupos.begin(), grupos.end(), b.quebra->texto()) == grupos.end())
                erro("groupFooter sem groupHeader de mesma quebra");
        }
        // The field table does not record which band used a field, so the errors below carry no
        // position.
        fBanda.clear();
        for (const auto& ref : fM.campos.referencias())
        {
            const int i = indicePipeline(ref.pipeline);
            if (i < 0)
                erro("campo \"" + ref.campo + "\" de pipeline desconhecido \"" + ref.pipeline + "\"");
            // Fields are checked only against pipelines that the template declares with at least
            // one field; a pipeline used without a declaration passes.
            for (const auto& pl : fM.pipelines)
                if (pl.indice == i && !pl.campos.empty() &&
                    std::none_of(pl.campos.begin(), pl.campos.end(),
                                 [&](const std::string& c) { return SameText(c, ref.campo); }))
                    erro("campo \"" + ref.campo + "\" não declarado em " + nomePipeline(i));
        }
    }

    const TRegistroFuncoesRelatorio& fFuncoes;
    TModeloRelatorio& fM;
    // Where reading currently stands, used by erro(). fElemento is empty outside the element loop,
    // and both must be kept up to date by whoever starts or finishes a part.
    std::string fBanda, fElemento;
    int fElementos = 0;
    // Zero-based pipeline of the latest main detail band, inherited by the main bands read after
    // it.
    int fPipelineDetalhe = 0;
};
} // namespace

// Returns a pointer into the parametros vector, or null if no name matches. Adding a parameter may
// move the vector's storage and invalidate the pointer.
const TParametroModelo* TModeloRelatorio::parametro(std::string_view nome) const
{
    for (const auto& p : parametros)
        if (SameText(p.nome, nome))
            return &p;
    return nullptr;
}

// Maps "DBPipeline1" to 0, "DBPipeline2" to 1 and so on up to kPipelinesRelatorio, with the prefix
// in any case. Anything else gives -1, including the bare prefix.
int indicePipeline(std::string_view nome)
{
    constexpr std::string_view prefixo = "DBPipeline";
    if (nome.size() <= prefixo.size() || !SameText(nome.substr(0, prefixo.size()), prefixo))
        return -1;
    int64_t n = 0;
    // Turning the number back into text and comparing accepts only the plain decimal spelling:
    // "DBPipeline03" parses as 3, but "3" differs from "03", so it is refused. Each pipeline thus
    // has a single number form.
    if (!TryStrToInt(nome.substr(prefixo.size()), n) || n < 1 || n > kPipelinesRelatorio ||
        std::to_string(n) != nome.substr(prefixo.size()))
        return -1;
    return static_cast<int>(n) - 1;
}

// Inverse of indicePipeline for valid indexes; the range is not checked here.
std::string nomePipeline(int indice)
{
    return "DBPipeline" + std::to_string(indice + 1);
}

std::shared_ptr<const TModeloRelatorio> carregarModeloRelatorio(std::string_view texto,
                                                                const TRegistroFuncoesRelatorio& funcoes)
{
    // Tested before parsing, so an oversized text costs no parsing work.
    if (texto.size() > kTamanhoMaximoModelo)
        throw EModeloRelatorio("Modelo de relatório inválido: o texto passa de 1 MB");
    json raiz;
    try
    {
        // The parser calls this for its events with the current depth; returning true keeps the
        // value. Throwing abandons the parse as soon as the limit is passed, before the rest of
        // the tree is built. The exception is not a json::exception, so the handler below does not
        // replace its message.
        raiz = json::parse(texto, [](int profundidade, json::parse_event_t, json&) {
            if (profundidade > kProfundidadeMaximaModelo)
                throw EModeloRelatorio("Modelo de relatório inválido: aninhamento profundo demais");
            return true;
        });
    }
    catch (const json::exception&)
    {
        throw EModeloRelatorio("Modelo de relatório em formato não suportado");
    }
    auto m = std::make_shared<TModeloRelatorio>();
    // The model is writable only while the reader fills it. It is returned as a pointer to const,
    // and if reading throws, the half-filled model is released with m.
    TLeitor(funcoes, *m).ler(raiz);
    return m;
}

// Returns the messages for all mismatches found, and an empty list when none is. It throws nothing
// of its own, so a user can be shown the whole list at once.
std::vector<std::string> verificarModeloContraVinculo(const TModeloRelatorio& modelo, const TDescricaoVinculo& vinculo)
{
    std::vector<std::string> erros;
    // A pipeline missing from the binding is said once, not once per field read from it.
    auto acrescentar = [&erros](std::string m) {
        if (std::find(erros.begin(), erros.end(), m) == erros.end())
            erros.push_back(std::move(m));
    };
    // Matches by index rather than by text, so differences of case in the binding's names do not
    // matter. The pointer leads into vinculo and is valid only while that object lives unchanged.
    auto pipelineVinculo = [&](int indice) -> const TDescricaoVinculo::TPipeline* {
        for (const auto& p : vinculo.pipelines)
            if (indicePipeline(p.nome) == indice)
                return &p;
        return nullptr;
    };
    for (const auto& ref : modelo.campos.referencias())
    {
        const auto* p = pipelineVinculo(indicePipeline(ref.pipeline));
        if (!p)
            acrescentar("O pipeline " + ref.pipeline + " não é fornecido a este relatório.");
        else if (std::none_of(p->campos.begin(), p->campos.end(),
                              [&](const std::string& c) { return SameText(c, ref.campo); }))
            acrescentar("O campo " + ref.campo + " não existe em " + p->nome + ".");
    }
    for (const auto& par : modelo.parametros)
    {
        const auto it = std::find_if(vinculo.parametros.begin(), vinculo.parametros.end(),
                                     [&](const auto& v) { return SameText(v.first, par.nome); });
        if (it == vinculo.parametros.end())
            acrescentar("O parâmetro " + par.nome + " não é fornecido a este relatório.");
        else if (it->second != par.tipo)
            acrescentar("O parâmetro " + par.nome + " tem tipo diferente do fornecido.");
    }
    // One level is enough, since lerBanda refuses subreports inside subreports. A pipeline with an
    // empty vinculo, or absent from the binding, gets the same message, because the subreport
    // could not be tied to its master's rows in either case.
    std::function<void(const std::vector<TBandaModelo>&)> subs = [&](const std::vector<TBandaModelo>& bandas) {
        for (const auto& b : bandas)
            for (const auto& s : b.subRelatorios)
            {
                const auto* p = pipelineVinculo(s.pipeline);
                if (!p || p->vinculo.empty())
                    acrescentar("O pipeline " + nomePipeline(s.pipeline) +
                                " não está ligado ao DBPipeline1 neste relatório.");
            }
    };
    subs(modelo.bandas);
    return erros;
}
