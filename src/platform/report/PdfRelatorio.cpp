#include "PdfRelatorio.h"

#include "ExpressaoRelatorio.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <memory>
#include <pango/pangocairo.h>

namespace
{
constexpr double kPontosPorMm = 72.0 / 25.4;

struct TLiberaCairo
{
    void operator()(cairo_t* c) const { cairo_destroy(c); }
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct TLiberaGObject
{
    void operator()(void* o) const { g_object_unref(o); }
};
struct TLiberaFonte
{
    void operator()(PangoFontDescription* f) const { pango_font_description_free(f); }
};

std::unique_ptr<PangoFontDescription, TLiberaFonte> descricaoFonte(TFonteRelatorio fonte, double tamanho, bool negrito)
{
    std::unique_ptr<PangoFontDescription, TLiberaFonte> d(pango_font_description_new());
    pango_font_description_set_family(d.get(),
                                      fonte == TFonteRelatorio::frMono ? "DejaVu Sans Mono" : "Liberation Sans");
    pango_font_description_set_weight(d.get(), negrito ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(d.get(), tamanho * PANGO_SCALE);
    return d;
}

// Layouts made on a context of their own, with hinting off, measure alike whatever surface draws them later. Glyphs
// keep their exact advances: rounded to whole points, as pango does by default for screens, small print came out
// squeezed at one size and widely spaced at the next.
std::unique_ptr<PangoLayout, TLiberaGObject> novoLayout(cairo_t* cr)
{
    std::unique_ptr<PangoLayout, TLiberaGObject> layout(pango_cairo_create_layout(cr));
    pango_context_set_round_glyph_positions(pango_layout_get_context(layout.get()), FALSE);
    cairo_font_options_t* opcoes = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(opcoes, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opcoes, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), opcoes);
    cairo_font_options_destroy(opcoes);
    pango_layout_context_changed(layout.get());
    return layout;
}

// One measuring context per thread: pango's font maps are per thread, and prints run on many.
struct TContextoMedida
{
    std::unique_ptr<cairo_surface_t, TLiberaCairo> superficie{cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)};
    std::unique_ptr<cairo_t, TLiberaCairo> cr{cairo_create(superficie.get())};
    std::unique_ptr<PangoLayout, TLiberaGObject> layout{novoLayout(cr.get())};
};

cairo_status_t escreverEmTexto(void* destino, const unsigned char* dados, unsigned int tamanho)
{
    static_cast<std::string*>(destino)->append(reinterpret_cast<const char*>(dados), tamanho);
    return CAIRO_STATUS_SUCCESS;
}

struct TLeituraPng
{
    const std::string* dados;
    size_t pos = 0;
};

cairo_status_t lerPng(void* origem, unsigned char* dados, unsigned int tamanho)
{
    auto* l = static_cast<TLeituraPng*>(origem);
    if (l->pos + tamanho > l->dados->size())
        return CAIRO_STATUS_READ_ERROR;
    std::copy_n(l->dados->data() + l->pos, tamanho, dados);
    l->pos += tamanho;
    return CAIRO_STATUS_SUCCESS;
}

void desenharTexto(cairo_t* cr, PangoLayout* layout, const TItemExibicao& it)
{
    auto fonte = descricaoFonte(it.fonte, it.tamanho, it.negrito);
    pango_layout_set_font_description(layout, fonte.get());
    pango_layout_set_text(layout, it.texto.data(), static_cast<int>(it.texto.size()));
    int largura = 0;
    pango_layout_get_size(layout, &largura, nullptr);
    const double w = static_cast<double>(largura) / PANGO_SCALE;
    const double caixa = it.largura * kPontosPorMm;
    double x = it.x * kPontosPorMm;
    if (it.alinhamento == TAlinhamento::taDireita)
        x += caixa - w;
    else if (it.alinhamento == TAlinhamento::taCentro)
        x += (caixa - w) / 2;
    // Text never spills out of its box sideways, as the banded designer's labels do not. Only a text wider than its
    // box is clipped: a clip path per text costs every page its bytes, and a text that fits draws the same without.
    const bool transborda = it.largura > 0 && w > caixa;
    if (transborda)
    {
        cairo_save(cr);
        cairo_rectangle(cr, it.x * kPontosPorMm, -1e5, caixa, 2e5);
        cairo_clip(cr);
    }
    cairo_move_to(cr, x, it.y * kPontosPorMm);
    pango_cairo_show_layout(cr, layout);
    if (transborda)
        cairo_restore(cr);
}

void desenharImagem(cairo_t* cr, const TItemExibicao& it)
{
    if (!it.imagem || it.imagem->empty())
        return;
    TLeituraPng leitura{it.imagem.get()};
    std::unique_ptr<cairo_surface_t, TLiberaCairo> img(cairo_image_surface_create_from_png_stream(lerPng, &leitura));
    if (cairo_surface_status(img.get()) != CAIRO_STATUS_SUCCESS)
        throw ERelatorio("Imagem do relatório não é um PNG válido");
    const double w = cairo_image_surface_get_width(img.get()), h = cairo_image_surface_get_height(img.get());
    if (w <= 0 || h <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, it.x * kPontosPorMm, it.y * kPontosPorMm);
    cairo_scale(cr, it.largura * kPontosPorMm / w, it.altura * kPontosPorMm / h);
    cairo_set_source_surface(cr, img.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}
} // namespace

double TMedidorPango::largura(const std::string& texto, TFonteRelatorio fonte, double tamanho, bool negrito) const
{
    thread_local TContextoMedida ctx;
    // Sizes are in points; the layout works in the surface's units, which here are points too.
    auto d = descricaoFonte(fonte, tamanho, negrito);
    pango_layout_set_font_description(ctx.layout.get(), d.get());
    pango_layout_set_text(ctx.layout.get(), texto.data(), static_cast<int>(texto.size()));
    int w = 0, h = 0;
    pango_layout_get_size(ctx.layout.get(), &w, &h);
    return static_cast<double>(w) / PANGO_SCALE / kPontosPorMm;
}

std::string gerarPdf(const TListaExibicao& lista)
{
    std::string saida;
    {
        std::unique_ptr<cairo_surface_t, TLiberaCairo> sup(cairo_pdf_surface_create_for_stream(
            escreverEmTexto, &saida, lista.larguraPagina * kPontosPorMm, lista.alturaPagina * kPontosPorMm));
        std::unique_ptr<cairo_t, TLiberaCairo> cr(cairo_create(sup.get()));
        auto layout = novoLayout(cr.get());
        for (const auto& pagina : lista.paginas)
        {
            for (const auto& it : pagina.itens)
            {
                cairo_set_source_rgb(cr.get(), 0, 0, 0);
                switch (it.tipo)
                {
                case TTipoItem::tiTexto:
                    desenharTexto(cr.get(), layout.get(), it);
                    break;
                case TTipoItem::tiLinha:
                    cairo_set_line_width(cr.get(), it.espessura * kPontosPorMm);
                    cairo_move_to(cr.get(), it.x * kPontosPorMm, it.y * kPontosPorMm);
                    cairo_line_to(cr.get(), (it.x + it.largura) * kPontosPorMm, (it.y + it.altura) * kPontosPorMm);
                    cairo_stroke(cr.get());
                    break;
                case TTipoItem::tiCaixa:
                    cairo_set_line_width(cr.get(), it.espessura * kPontosPorMm);
                    cairo_rectangle(cr.get(), it.x * kPontosPorMm, it.y * kPontosPorMm, it.largura * kPontosPorMm,
                                    it.altura * kPontosPorMm);
                    cairo_stroke(cr.get());
                    break;
                case TTipoItem::tiImagem:
                    desenharImagem(cr.get(), it);
                    break;
                }
            }
            cairo_show_page(cr.get());
        }
        cr.reset();
        cairo_surface_finish(sup.get());
        if (cairo_surface_status(sup.get()) != CAIRO_STATUS_SUCCESS)
            throw ERelatorio("Falha ao gerar o PDF do relatório");
    }
    return saida;
}
