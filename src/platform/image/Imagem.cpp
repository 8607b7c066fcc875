#include "Imagem.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <gif_lib.h>
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

namespace
{

constexpr const char* kIlegivel = "A imagem não pôde ser lida";

void verificarTamanho(uint64_t largura, uint64_t altura, uint64_t maxPixels)
{
    if (largura == 0 || altura == 0)
        throw EImagemInvalida(kIlegivel);
    if (largura > maxPixels || altura > maxPixels || largura * altura > maxPixels)
        throw EImagemGrande("A imagem tem " + std::to_string(largura) + " × " + std::to_string(altura) +
                            " pixels, mais que o permitido");
}

constexpr const char* kPesada = "A imagem exige mais memória ou processamento que o permitido";

// The declared size against the budget's pixels, and the decoded pixels (three bytes each, plus what the decoder
// keeps beside them) against its memory: both before the pixel buffer is allocated.
void verificarOrcamento(uint64_t largura, uint64_t altura, const TOrcamentoImagem& o, uint64_t bytesDecodificador = 0)
{
    verificarTamanho(largura, altura, o.maxPixels());
    const uint64_t bytes = largura * altura * 3;
    if (bytes > o.maxMemoria() || bytesDecodificador > o.maxMemoria() - bytes)
        throw EImagemGrande(kPesada);
}

void trabalhar(TOrcamentoImagem& o, uint64_t pixels)
{
    if (!o.trabalhar(pixels))
        throw EImagemGrande(kPesada);
}

TImagemRGB branca(int largura, int altura)
{
    TImagemRGB r;
    r.largura = largura;
    r.altura = altura;
    r.pixels.assign(static_cast<size_t>(largura) * static_cast<size_t>(altura) * 3, 255);
    return r;
}

// JPEG: the library's errors jump back to the reader, which raises them.

enum class TFalhaJpeg
{
    nenhuma,
    ilegivel,
    grande // over the budget's pixels, memory or work
};

struct TErroJpeg
{
    jpeg_error_mgr padrao;
    std::jmp_buf retorno;
    char mensagem[JMSG_LENGTH_MAX];
    TFalhaJpeg falha = TFalhaJpeg::nenhuma;
};

void sairErroJpeg(j_common_ptr info)
{
    auto* erro = reinterpret_cast<TErroJpeg*>(info->err);
    (*info->err->format_message)(info, erro->mensagem);
    // The memory manager refuses what passes max_memory_to_use: with no backing store, a whole-image buffer over it
    // ends in JERR_NO_BACKING_STORE.
    const int codigo = info->err->msg_code;
    erro->falha =
        codigo == JERR_OUT_OF_MEMORY || codigo == JERR_NO_BACKING_STORE ? TFalhaJpeg::grande : TFalhaJpeg::ilegivel;
    std::longjmp(erro->retorno, 1);
}

// A warning is corrupt data (a truncated file among them) and the picture is refused: at once, so that a file of
// broken scans costs no more than its first.
void avisoJpeg(j_common_ptr info, int nivel)
{
    if (nivel >= 0)
        return;
    auto* erro = reinterpret_cast<TErroJpeg*>(info->err);
    erro->falha = TFalhaJpeg::ilegivel;
    std::longjmp(erro->retorno, 1);
}

// Everything the reader allocates lives outside the jump: the jump only skips plain locals.
struct TLeituraJpeg
{
    jpeg_decompress_struct info{};
    TErroJpeg erro{};
    jpeg_progress_mgr progresso{};
    TOrcamentoImagem* orcamento = nullptr;
    // Whole-picture bands are counted while the scans are read in; rows once they are handed out.
    bool lendoLinhas = false;
    TImagemRGB imagem;
    bool criado = false;
};

void pararJpeg(TLeituraJpeg& l, TFalhaJpeg falha)
{
    l.erro.falha = falha;
    std::longjmp(l.erro.retorno, 1);
}

// Called before each band of a scan is read in: each counts as the whole width of the picture over one band of
// its rows, whatever the components the scan holds, and the scans are counted against their limit.
void progressoJpeg(j_common_ptr comum)
{
    auto* info = reinterpret_cast<j_decompress_ptr>(comum);
    auto& l = *static_cast<TLeituraJpeg*>(info->client_data);
    if (l.lendoLinhas)
        return;
    if (info->input_scan_number > kMaxVarredurasJpeg)
        pararJpeg(l, TFalhaJpeg::ilegivel);
    const uint64_t faixa = static_cast<uint64_t>(info->image_width) *
                           static_cast<uint64_t>(std::max(info->max_v_samp_factor, 1)) * DCTSIZE;
    if (!l.orcamento->trabalhar(faixa))
        pararJpeg(l, TFalhaJpeg::grande);
}

bool lerJpegBruto(TLeituraJpeg& l, std::string_view bytes, int minLargura, int minAltura)
{
    TOrcamentoImagem& o = *l.orcamento;
    l.info.err = jpeg_std_error(&l.erro.padrao);
    l.erro.padrao.error_exit = sairErroJpeg;
    l.erro.padrao.emit_message = avisoJpeg;
    if (setjmp(l.erro.retorno))
        return false;
    jpeg_create_decompress(&l.info);
    l.criado = true;
    l.info.client_data = &l;
    l.progresso.progress_monitor = progressoJpeg;
    l.info.progress = &l.progresso;
    jpeg_mem_src(&l.info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&l.info, TRUE);
    const uint64_t w = l.info.image_width, h = l.info.image_height;
    if (w == 0 || h == 0 || w > 65535 || h > 65535 || w * h > o.maxPixels())
    {
        if (w * h > o.maxPixels())
            l.erro.falha = TFalhaJpeg::grande;
        return false;
    }
    l.info.out_color_space = JCS_RGB;
    // The decoder scales by eighths while decoding; the largest reduction that keeps the size asked for.
    if (minLargura > 0 && minAltura > 0)
        for (unsigned denom = 8; denom > 1; denom /= 2)
            if (w / denom >= static_cast<uint64_t>(minLargura) && h / denom >= static_cast<uint64_t>(minAltura))
            {
                l.info.scale_num = 1;
                l.info.scale_denom = denom;
                break;
            }
    jpeg_calc_output_dimensions(&l.info);
    const uint64_t bytesSaida = static_cast<uint64_t>(l.info.output_width) * l.info.output_height * 3;
    if (bytesSaida > o.maxMemoria())
    {
        l.erro.falha = TFalhaJpeg::grande;
        return false;
    }
    // What the library may hold beside the pixels it hands out: a progressive picture's coefficients among them.
    if (o.maxMemoria() != TOrcamentoImagem::kSemLimite)
        l.info.mem->max_memory_to_use = static_cast<long>(std::min<uint64_t>(o.maxMemoria() - bytesSaida, LONG_MAX));
    jpeg_start_decompress(&l.info);
    if (l.info.output_components != 3)
        return false;
    l.lendoLinhas = true;
    l.imagem = branca(static_cast<int>(l.info.output_width), static_cast<int>(l.info.output_height));
    // Each row handed out stands for the source rows it was reduced from.
    const uint64_t porLinha = w * h / l.info.output_height;
    while (l.info.output_scanline < l.info.output_height)
    {
        if (!o.trabalhar(porLinha))
            pararJpeg(l, TFalhaJpeg::grande);
        JSAMPROW linha = l.imagem.linha(static_cast<int>(l.info.output_scanline));
        jpeg_read_scanlines(&l.info, &linha, 1);
    }
    jpeg_finish_decompress(&l.info);
    return true;
}

// PNG through the library's full reader, so that its own limits hold: the largest sides (checked on IHDR, before
// anything is decoded), the largest ancillary chunk and how many are kept. Composed on white; nothing after the
// pixels is read.

struct TFontePng
{
    std::string_view bytes;
    size_t pos = 0;
};

void lerBytesPng(png_structp png, png_bytep destino, size_t n)
{
    auto* fonte = static_cast<TFontePng*>(png_get_io_ptr(png));
    if (n > fonte->bytes.size() - fonte->pos)
        png_error(png, "fim do arquivo");
    std::memcpy(destino, fonte->bytes.data() + fonte->pos, n);
    fonte->pos += n;
}

void erroPng(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void avisoPng(png_structp, png_const_charp)
{
    // Warnings are benign by the library's own judgement (an unknown chunk, a doubtful gamma): the picture is read.
}

struct TLeituraPng
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    TFontePng fonte;
    TImagemRGB imagem;
    bool grande = false;

    ~TLeituraPng() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Ancillary chunks are read to compose the picture (its gamma, colour profile, transparency): a few, small.
constexpr png_alloc_size_t kMaxBlocoPng = 1 << 20;
constexpr png_uint_32 kMaxBlocosPng = 64;

bool lerPngBruto(TLeituraPng& l, TOrcamentoImagem& o)
{
    l.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, erroPng, avisoPng);
    if (!l.png)
        return false;
    l.info = png_create_info_struct(l.png);
    if (!l.info)
        return false;
    if (setjmp(png_jmpbuf(l.png)))
        return false;
    const auto lado = static_cast<png_uint_32>(std::min<uint64_t>(o.maxPixels(), PNG_USER_WIDTH_MAX));
    png_set_user_limits(l.png, lado, lado);
    png_set_chunk_malloc_max(l.png, std::min<png_alloc_size_t>(kMaxBlocoPng, o.maxMemoria()));
    png_set_chunk_cache_max(l.png, kMaxBlocosPng);
    png_set_read_fn(l.png, &l.fonte, lerBytesPng);
    png_read_info(l.png, l.info);
    const uint64_t w = png_get_image_width(l.png, l.info), h = png_get_image_height(l.png, l.info);
    const uint64_t bytesLinha = png_get_rowbytes(l.png, l.info);
    if (w == 0 || h == 0)
        return false;
    if (w * h > o.maxPixels() || w * h * 3 > o.maxMemoria() || bytesLinha * 2 > o.maxMemoria() - w * h * 3)
    {
        l.grande = true;
        return false;
    }
    png_set_expand(l.png);
    png_set_scale_16(l.png);
    png_set_gray_to_rgb(l.png);
    png_set_alpha_mode(l.png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_color_16 branco{0, 255, 255, 255, 255};
    png_set_background(l.png, &branco, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    const int passos = png_set_interlace_handling(l.png);
    png_read_update_info(l.png, l.info);
    if (png_get_rowbytes(l.png, l.info) != w * 3)
        return false;
    l.imagem = branca(static_cast<int>(w), static_cast<int>(h));
    for (int passo = 0; passo < passos; ++passo)
        for (int y = 0; y < static_cast<int>(h); ++y)
        {
            if (!o.trabalhar(w))
            {
                l.grande = true;
                return false;
            }
            png_read_row(l.png, l.imagem.linha(y), nullptr);
        }
    return true;
}

TImagemRGB lerPng(std::string_view bytes, TOrcamentoImagem& o)
{
    // The size stands in the first chunk, IHDR: checked before the library reads anything, so that a size over the
    // budget is told from a broken file.
    if (bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR")
    {
        const auto be32 = [&](size_t pos) {
            uint64_t v = 0;
            for (size_t i = 0; i < 4; ++i)
                v = v << 8 | static_cast<uint8_t>(bytes[pos + i]);
            return v;
        };
        verificarOrcamento(be32(16), be32(20), o);
    }
    TLeituraPng l;
    l.fonte.bytes = bytes;
    const bool ok = lerPngBruto(l, o);
    if (l.grande)
        throw EImagemGrande(kPesada);
    if (!ok)
        throw EImagemInvalida(kIlegivel);
    return std::move(l.imagem);
}

// GIF: the first frame over a white canvas of the logical screen.

struct TFonteGif
{
    std::string_view bytes;
    size_t pos = 0;
};

int lerBytesGif(GifFileType* gif, GifByteType* destino, int n)
{
    auto* fonte = static_cast<TFonteGif*>(gif->UserData);
    const size_t resto = fonte->bytes.size() - fonte->pos;
    const size_t k = std::min(resto, static_cast<size_t>(n > 0 ? n : 0));
    std::memcpy(destino, fonte->bytes.data() + fonte->pos, k);
    fonte->pos += k;
    return static_cast<int>(k);
}

struct TFecharGif
{
    void operator()(GifFileType* g) const
    {
        int erro = 0;
        DGifCloseFile(g, &erro);
    }
};

TImagemRGB lerGif(std::string_view bytes, TOrcamentoImagem& o)
{
    TFonteGif fonte{bytes};
    int erro = 0;
    std::unique_ptr<GifFileType, TFecharGif> gif(DGifOpen(&fonte, lerBytesGif, &erro));
    if (!gif)
        throw EImagemInvalida(kIlegivel);
    // The picture is the whole logical screen, whatever the size of the frame drawn on it: the screen is checked
    // against the budget before anything is allocated for it.
    verificarOrcamento(static_cast<uint64_t>(std::max(gif->SWidth, 0)),
                       static_cast<uint64_t>(std::max(gif->SHeight, 0)), o);
    int transparente = -1;
    for (;;)
    {
        GifRecordType tipo;
        if (DGifGetRecordType(gif.get(), &tipo) == GIF_ERROR || tipo == TERMINATE_RECORD_TYPE)
            throw EImagemInvalida(kIlegivel);
        if (tipo == EXTENSION_RECORD_TYPE)
        {
            int codigo = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif.get(), &codigo, &ext) == GIF_ERROR)
                throw EImagemInvalida(kIlegivel);
            if (codigo == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
                transparente = (ext[1] & 1) ? ext[4] : -1;
            while (ext)
                if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR)
                    throw EImagemInvalida(kIlegivel);
            continue;
        }
        if (tipo != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            throw EImagemInvalida(kIlegivel);
        const GifImageDesc& d = gif->Image;
        if (d.Width <= 0 || d.Height <= 0)
            throw EImagemInvalida(kIlegivel);
        verificarTamanho(static_cast<uint64_t>(d.Width), static_cast<uint64_t>(d.Height), o.maxPixels());
        const ColorMapObject* cores = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!cores || !cores->Colors)
            throw EImagemInvalida(kIlegivel);
        TImagemRGB r = branca(gif->SWidth, gif->SHeight);
        std::vector<GifPixelType> linha(static_cast<size_t>(d.Width));
        std::vector<int> ordem;
        if (d.Interlace)
        {
            static const int inicio[] = {0, 4, 2, 1}, passo[] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = inicio[p]; y < d.Height; y += passo[p])
                    ordem.push_back(y);
        }
        else
            for (int y = 0; y < d.Height; ++y)
                ordem.push_back(y);
        for (int y : ordem)
        {
            trabalhar(o, static_cast<uint64_t>(d.Width));
            if (DGifGetLine(gif.get(), linha.data(), d.Width) == GIF_ERROR)
                throw EImagemInvalida(kIlegivel);
            const int destinoY = d.Top + y;
            if (destinoY < 0 || destinoY >= r.altura)
                continue;
            uint8_t* saida = r.linha(destinoY);
            for (int x = 0; x < d.Width; ++x)
            {
                const int destinoX = d.Left + x;
                const int indice = linha[static_cast<size_t>(x)];
                if (destinoX < 0 || destinoX >= r.largura || indice == transparente)
                    continue;
                if (indice >= cores->ColorCount)
                    continue;
                const GifColorType& c = cores->Colors[indice];
                saida[destinoX * 3] = c.Red;
                saida[destinoX * 3 + 1] = c.Green;
                saida[destinoX * 3 + 2] = c.Blue;
            }
        }
        return r;
    }
}

// BMP: uncompressed 1, 4, 8, 24 and 32 bits per pixel, and 16 and 32 bits with their masks.

uint32_t le32(std::string_view b, size_t pos)
{
    if (pos + 4 > b.size())
        throw EImagemInvalida(kIlegivel);
    return static_cast<uint32_t>(static_cast<uint8_t>(b[pos])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[pos + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[pos + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[pos + 3])) << 24;
}

uint16_t le16(std::string_view b, size_t pos)
{
    if (pos + 2 > b.size())
        throw EImagemInvalida(kIlegivel);
    return static_cast<uint16_t>(static_cast<uint8_t>(b[pos]) | static_cast<uint8_t>(b[pos + 1]) << 8);
}

uint8_t canal(uint32_t valor, uint32_t mascara)
{
    if (mascara == 0)
        return 0;
    int deslocamento = 0;
    while (!((mascara >> deslocamento) & 1))
        ++deslocamento;
    const uint32_t m = mascara >> deslocamento;
    const uint32_t v = (valor >> deslocamento) & m;
    return static_cast<uint8_t>(static_cast<uint64_t>(v) * 255 / m);
}

TImagemRGB lerBmp(std::string_view b, TOrcamentoImagem& o)
{
    const uint32_t inicioPixels = le32(b, 10);
    const uint32_t cabecalho = le32(b, 14);
    if (cabecalho < 40 || cabecalho > 1024)
        throw EImagemInvalida(kIlegivel);
    const int32_t largura = static_cast<int32_t>(le32(b, 18));
    const int32_t alturaBruta = static_cast<int32_t>(le32(b, 22));
    const uint16_t bits = le16(b, 28);
    const uint32_t compressao = le32(b, 30);
    if (largura <= 0 || alturaBruta == 0 || alturaBruta == INT32_MIN)
        throw EImagemInvalida(kIlegivel);
    const bool deCimaParaBaixo = alturaBruta < 0;
    const int32_t altura = deCimaParaBaixo ? -alturaBruta : alturaBruta;
    verificarOrcamento(static_cast<uint64_t>(largura), static_cast<uint64_t>(altura), o);
    uint32_t mr = 0, mg = 0, mb = 0;
    if (compressao == 3 && (bits == 16 || bits == 32))
    {
        mr = le32(b, 14 + 40);
        mg = le32(b, 14 + 44);
        mb = le32(b, 14 + 48);
    }
    else if (compressao != 0)
        throw EImagemInvalida(kIlegivel);
    else if (bits == 16)
    {
        mr = 0x7C00;
        mg = 0x03E0;
        mb = 0x001F;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw EImagemInvalida(kIlegivel);
    std::vector<uint8_t> paleta;
    if (bits <= 8)
    {
        uint32_t cores = le32(b, 46);
        if (cores == 0 || cores > (1u << bits))
            cores = 1u << bits;
        const size_t inicio = 14 + cabecalho;
        if (inicio + cores * 4 > b.size())
            throw EImagemInvalida(kIlegivel);
        paleta.assign(b.begin() + static_cast<std::ptrdiff_t>(inicio),
                      b.begin() + static_cast<std::ptrdiff_t>(inicio + cores * 4));
    }
    const uint64_t bytesLinha = ((static_cast<uint64_t>(largura) * bits + 31) / 32) * 4;
    if (inicioPixels > b.size() || bytesLinha * static_cast<uint64_t>(altura) > b.size() - inicioPixels)
        throw EImagemInvalida(kIlegivel);
    trabalhar(o, static_cast<uint64_t>(largura) * static_cast<uint64_t>(altura));
    TImagemRGB r = branca(largura, altura);
    for (int32_t y = 0; y < altura; ++y)
    {
        const size_t origemY = static_cast<size_t>(deCimaParaBaixo ? y : altura - 1 - y);
        const auto* linha = reinterpret_cast<const uint8_t*>(b.data() + inicioPixels + origemY * bytesLinha);
        uint8_t* saida = r.linha(y);
        for (int32_t x = 0; x < largura; ++x)
        {
            uint8_t* p = saida + x * 3;
            if (bits <= 8)
            {
                const size_t bit = static_cast<size_t>(x) * bits;
                const unsigned indice = (linha[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (indice * 4 + 2 < paleta.size())
                {
                    p[0] = paleta[indice * 4 + 2];
                    p[1] = paleta[indice * 4 + 1];
                    p[2] = paleta[indice * 4];
                }
                else
                    p[0] = p[1] = p[2] = 0;
            }
            else if (bits == 24 || (bits == 32 && compressao == 0))
            {
                const uint8_t* q = linha + static_cast<size_t>(x) * (bits / 8);
                p[0] = q[2];
                p[1] = q[1];
                p[2] = q[0];
            }
            else
            {
                const uint8_t* q = linha + static_cast<size_t>(x) * (bits / 8);
                const uint32_t v = bits == 16 ? static_cast<uint32_t>(q[0] | q[1] << 8)
                                              : static_cast<uint32_t>(q[0] | q[1] << 8 | q[2] << 16) |
                                                    static_cast<uint32_t>(q[3]) << 24;
                p[0] = canal(v, mr);
                p[1] = canal(v, mg);
                p[2] = canal(v, mb);
            }
        }
    }
    return r;
}

} // namespace

TFormatoImagem formatoImagem(std::string_view b)
{
    if (b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a"))
        return TFormatoImagem::gif;
    if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8))
        return TFormatoImagem::png;
    if (b.size() >= 3 && b.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3))
        return TFormatoImagem::jpeg;
    if (b.size() >= 26 && b.substr(0, 2) == "BM")
        return TFormatoImagem::bmp;
    return TFormatoImagem::desconhecido;
}

TImagemRGB lerJPEG(std::string_view bytes, TOrcamentoImagem& orcamento, int minLargura, int minAltura)
{
    TLeituraJpeg l;
    l.orcamento = &orcamento;
    const bool ok = lerJpegBruto(l, bytes, minLargura, minAltura);
    if (l.criado)
        jpeg_destroy_decompress(&l.info);
    if (l.erro.falha == TFalhaJpeg::grande)
        throw EImagemGrande(kPesada);
    if (!ok)
        throw EImagemInvalida(kIlegivel);
    return std::move(l.imagem);
}

TImagemRGB lerJPEG(std::string_view bytes, uint64_t maxPixels, int minLargura, int minAltura)
{
    TOrcamentoImagem orcamento(maxPixels);
    return lerJPEG(bytes, orcamento, minLargura, minAltura);
}

TImagemRGB lerImagem(std::string_view bytes, TOrcamentoImagem& orcamento, int minLargura, int minAltura)
{
    switch (formatoImagem(bytes))
    {
    case TFormatoImagem::gif:
        return lerGif(bytes, orcamento);
    case TFormatoImagem::png:
        return lerPng(bytes, orcamento);
    case TFormatoImagem::jpeg:
        return lerJPEG(bytes, orcamento, minLargura, minAltura);
    case TFormatoImagem::bmp:
        return lerBmp(bytes, orcamento);
    default:
        throw EImagemInvalida(kIlegivel);
    }
}

TImagemRGB lerImagem(std::string_view bytes, uint64_t maxPixels, int minLargura, int minAltura)
{
    TOrcamentoImagem orcamento(maxPixels);
    return lerImagem(bytes, orcamento, minLargura, minAltura);
}

TImagemRGB esticarImagem(const TImagemRGB& origem, int largura, int altura)
{
    if (largura <= 0 || altura <= 0 || origem.largura <= 0 || origem.altura <= 0)
        throw EImagemInvalida("Tamanho de imagem inválido");
    TImagemRGB r = branca(largura, altura);
    const auto faixa = [](int i, int destino, int fonte, int& de, int& ate) {
        de = static_cast<int>(static_cast<int64_t>(i) * fonte / destino);
        ate = static_cast<int>(static_cast<int64_t>(i + 1) * fonte / destino);
        if (ate <= de)
            ate = de + 1;
    };
    for (int y = 0; y < altura; ++y)
    {
        int y0, y1;
        faixa(y, altura, origem.altura, y0, y1);
        uint8_t* saida = r.linha(y);
        for (int x = 0; x < largura; ++x)
        {
            int x0, x1;
            faixa(x, largura, origem.largura, x0, x1);
            uint64_t soma[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
            {
                const uint8_t* p = origem.linha(sy) + x0 * 3;
                for (int sx = x0; sx < x1; ++sx, p += 3)
                {
                    soma[0] += p[0];
                    soma[1] += p[1];
                    soma[2] += p[2];
                }
            }
            const uint64_t n = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
            for (int c = 0; c < 3; ++c)
                saida[x * 3 + c] = static_cast<uint8_t>((soma[c] + n / 2) / n);
        }
    }
    return r;
}

namespace
{

struct TEscritaJpeg
{
    jpeg_compress_struct info{};
    TErroJpeg erro{};
    unsigned char* saida = nullptr;
    unsigned long tamanho = 0;
    bool criado = false;
};

bool gravarJpegBruto(TEscritaJpeg& e, const TImagemRGB& imagem, int qualidade)
{
    e.info.err = jpeg_std_error(&e.erro.padrao);
    e.erro.padrao.error_exit = sairErroJpeg;
    e.erro.padrao.emit_message = avisoJpeg;
    if (setjmp(e.erro.retorno))
        return false;
    jpeg_create_compress(&e.info);
    e.criado = true;
    jpeg_mem_dest(&e.info, &e.saida, &e.tamanho);
    e.info.image_width = static_cast<JDIMENSION>(imagem.largura);
    e.info.image_height = static_cast<JDIMENSION>(imagem.altura);
    e.info.input_components = 3;
    e.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&e.info);
    jpeg_set_quality(&e.info, qualidade, TRUE);
    jpeg_start_compress(&e.info, TRUE);
    while (e.info.next_scanline < e.info.image_height)
    {
        auto* linha = const_cast<JSAMPROW>(imagem.linha(static_cast<int>(e.info.next_scanline)));
        jpeg_write_scanlines(&e.info, &linha, 1);
    }
    jpeg_finish_compress(&e.info);
    return true;
}

} // namespace

std::string gravarJPEG(const TImagemRGB& imagem, int qualidade)
{
    if (imagem.largura <= 0 || imagem.altura <= 0)
        throw EImagemInvalida("Imagem vazia");
    TEscritaJpeg e;
    const bool ok = gravarJpegBruto(e, imagem, std::clamp(qualidade, 1, 100));
    std::string r = ok && e.saida ? std::string(reinterpret_cast<const char*>(e.saida), e.tamanho) : std::string();
    if (e.criado)
        jpeg_destroy_compress(&e.info);
    std::free(e.saida);
    if (!ok)
        throw EImagemInvalida("A imagem não pôde ser gravada em JPEG");
    return r;
}

std::string gravarBMP24(const TImagemRGB& imagem)
{
    const uint32_t bytesLinha = ((static_cast<uint32_t>(imagem.largura) * 3 + 3) / 4) * 4;
    const uint32_t dados = bytesLinha * static_cast<uint32_t>(imagem.altura);
    const uint32_t total = 14 + 40 + dados;
    std::string r(total, '\0');
    auto por32 = [&r](size_t pos, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            r[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto por16 = [&r](size_t pos, uint16_t v) {
        r[pos] = static_cast<char>(v & 0xFF);
        r[pos + 1] = static_cast<char>(v >> 8);
    };
    r[0] = 'B';
    r[1] = 'M';
    por32(2, total);
    por32(10, 54);
    por32(14, 40);
    por32(18, static_cast<uint32_t>(imagem.largura));
    por32(22, static_cast<uint32_t>(imagem.altura));
    por16(26, 1);
    por16(28, 24);
    por32(34, dados);
    // 96 dpi, as pixels per metre.
    por32(38, 3780);
    por32(42, 3780);
    for (int y = 0; y < imagem.altura; ++y)
    {
        const uint8_t* p = imagem.linha(imagem.altura - 1 - y);
        char* saida = r.data() + 54 + static_cast<size_t>(y) * bytesLinha;
        for (int x = 0; x < imagem.largura; ++x)
        {
            saida[x * 3] = static_cast<char>(p[x * 3 + 2]);
            saida[x * 3 + 1] = static_cast<char>(p[x * 3 + 1]);
            saida[x * 3 + 2] = static_cast<char>(p[x * 3]);
        }
    }
    return r;
}
