// Every input the fuzzer kept runs again in the ordinary build, so a fault it once reached stays covered.
#include "support/ImagemFuzz.h"
#include "support/ImagensTeste.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

TEST(ImagemCorpus, everyKeptInputEndsInAPictureOrItsRefusal)
{
    int lidos = 0;
    for (const auto& arquivo : std::filesystem::directory_iterator(std::filesystem::path(QX_TESTS_DIR) / "corpus"))
    {
        std::ifstream entrada(arquivo.path(), std::ios::binary);
        std::stringstream conteudo;
        conteudo << entrada.rdbuf();
        EXPECT_NO_THROW(exercitarImagem(conteudo.str())) << arquivo.path();
        ++lidos;
    }
    EXPECT_GE(lidos, 5);
}

// Each seed cut at every length and with single bytes changed through its header.
TEST(ImagemCorpus, cutAndAlteredPicturesEndInAPictureOrItsRefusal)
{
    using namespace imagens_teste;
    const std::string sementes[] = {png(7, 5), gif(6, 4), gravarJPEG(gradiente(16, 12), 80),
                                    gravarBMP24(gradiente(5, 3))};
    for (const std::string& s : sementes)
    {
        for (size_t n = 0; n <= s.size(); n += 1 + n / 16)
            EXPECT_NO_THROW(exercitarImagem(s.substr(0, n)));
        for (size_t i = 0; i < std::min<size_t>(s.size(), 64); ++i)
            for (unsigned char v : {0x00, 0x7F, 0xFF})
            {
                std::string alterada = s;
                alterada[i] = static_cast<char>(v);
                EXPECT_NO_THROW(exercitarImagem(alterada));
            }
    }
}
