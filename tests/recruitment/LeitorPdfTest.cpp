// What the PDF reader makes of the files a candidate may attach, and the bounds it runs in: poppler's pdfinfo on real
// and broken PDFs, then stand-ins for it (scripts put first in PATH) that show its limits, a report too long to read
// and a reader that is missing.
#include "PdfTeste.h"
#include "uExceptions.h"
#include "uLeitorPdf.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

class LeitorPdf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pasta = std::filesystem::temp_directory_path() / ("qx-leitor-pdf-" + std::to_string(getpid()));
        std::filesystem::create_directories(pasta);
        path = std::getenv("PATH") ? std::getenv("PATH") : "";
    }
    void TearDown() override
    {
        setenv("PATH", path.c_str(), 1);
        std::filesystem::remove_all(pasta);
    }
    std::string arquivo(const std::string& nome, const std::string& bytes) const
    {
        const std::filesystem::path p = pasta / nome;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    // A stand-in for pdfinfo, found before the real one.
    void leitorFalso(const std::string& script) const
    {
        const std::filesystem::path bin = pasta / "bin";
        std::filesystem::create_directories(bin);
        std::ofstream(bin / "pdfinfo") << "#!/bin/sh\n" << script << "\n";
        std::filesystem::permissions(bin / "pdfinfo", std::filesystem::perms::owner_all);
        setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    }

    std::filesystem::path pasta;
    std::string path;
};

TEST_F(LeitorPdf, CountsThePagesOfWhatAReaderOpensAndNothingOfTheRest)
{
    struct Caso
    {
        const char* nome;
        std::string bytes;
        std::optional<int> paginas;
    };
    const Caso casos[] = {
        {"uma.pdf", pdfTeste(2048), 1},
        {"tres.pdf", pdfTeste(4096, 3), 3},
        {"-opcao.pdf", pdfTeste(2048), 1},
        {"sem-paginas.pdf", pdfTeste(2048, 0), std::nullopt},
        {"stub.pdf", "%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\n%%EOF\n      ", std::nullopt},
        {"cortado.pdf", pdfTeste(4096).substr(0, 3000), std::nullopt},
        {"texto.pdf", "apenas texto", std::nullopt},
    };
    // Relative names, from the folder: one that starts with "-" is read as a file, not as an option of the reader.
    const std::filesystem::path antes = std::filesystem::current_path();
    std::filesystem::current_path(pasta);
    for (const Caso& c : casos)
    {
        arquivo(c.nome, c.bytes);
        EXPECT_EQ(paginasPdf(c.nome), c.paginas) << c.nome;
    }
    EXPECT_EQ(paginasPdf((pasta / "uma.pdf").string()), 1);
    EXPECT_FALSE(paginasPdf("nao-existe.pdf").has_value());
    std::filesystem::current_path(antes);
}

TEST_F(LeitorPdf, TheReaderRunsWithinItsBoundsAndItsReportIsReadUpToItsLimit)
{
    const std::string pdf = arquivo("uma.pdf", pdfTeste(2048));
    // Its processor seconds, its address space and no file to write, reported as its page count; what it says on its
    // error output is not read.
    leitorFalso("echo 'Pages: 999' >&2; echo \"Pages: $(ulimit -t)\"");
    EXPECT_EQ(paginasPdf(pdf), kSegundosCpuLeitorPdf);
    leitorFalso("echo \"Pages: $(( $(ulimit -v) / 1024 ))\"");
    EXPECT_EQ(paginasPdf(pdf), static_cast<int>(kMemoriaLeitorPdf >> 20));
    leitorFalso("echo \"Pages: $(ulimit -f)\"");
    EXPECT_EQ(paginasPdf(pdf), 0);
    // A report longer than is read stops the reader and opens nothing; one just under the limit is read.
    leitorFalso("while :; do echo 'Pages: 1'; done");
    EXPECT_FALSE(paginasPdf(pdf).has_value());
    leitorFalso("echo 'Pages: 2'; head -c " + std::to_string(kMaxRelatorioLeitorPdf - 100) + " /dev/zero | tr '\\0' x");
    EXPECT_EQ(paginasPdf(pdf), 2);
    // A reader that fails opens nothing; one that cannot be found is the server's fault, said as such.
    leitorFalso("echo 'Pages: 1'; exit 1");
    EXPECT_FALSE(paginasPdf(pdf).has_value());
    setenv("PATH", (pasta / "vazia").string().c_str(), 1);
    EXPECT_THROW(paginasPdf(pdf), EBaseException);
}

} // namespace
